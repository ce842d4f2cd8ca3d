// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/hotkeys/ShortCut.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <array>

// The program's 28 configurable hot keys. Each is a property so that the
// options dialog's property inspector lists them by name, in declaration
// order, which is also the order of the stored text (setting "ShortCutList").
// Several actions may share a key; the main window decides which one wins.
class TShortCutList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TShortCut MainButton READ MainButton WRITE setMainButton)
    Q_PROPERTY(TShortCut OpenTask READ OpenTask WRITE setOpenTask)
    Q_PROPERTY(TShortCut NewTask READ NewTask WRITE setNewTask)
    Q_PROPERTY(TShortCut CloseTask READ CloseTask WRITE setCloseTask)
    Q_PROPERTY(TShortCut AddedLottery READ AddedLottery WRITE setAddedLottery)
    Q_PROPERTY(TShortCut AddTempPrize READ AddTempPrize WRITE setAddTempPrize)
    Q_PROPERTY(TShortCut UndoWinners READ UndoWinners WRITE setUndoWinners)
    Q_PROPERTY(TShortCut ShowWinners READ ShowWinners WRITE setShowWinners)
    Q_PROPERTY(TShortCut PauseWinners READ PauseWinners WRITE setPauseWinners)
    Q_PROPERTY(TShortCut CloseWinners READ CloseWinners WRITE setCloseWinners)
    Q_PROPERTY(TShortCut PrintWinners READ PrintWinners WRITE setPrintWinners)
    Q_PROPERTY(TShortCut Setup READ Setup WRITE setSetup)
    Q_PROPERTY(TShortCut UserListEdit READ UserListEdit WRITE setUserListEdit)
    Q_PROPERTY(TShortCut WinningListEdit READ WinningListEdit WRITE setWinningListEdit)
    Q_PROPERTY(TShortCut Minimizate READ Minimizate WRITE setMinimizate)
    Q_PROPERTY(TShortCut CloseSoft READ CloseSoft WRITE setCloseSoft)
    Q_PROPERTY(TShortCut LockScreen READ LockScreen WRITE setLockScreen)
    Q_PROPERTY(TShortCut ShowPlayer READ ShowPlayer WRITE setShowPlayer)
    Q_PROPERTY(TShortCut MusicOpen READ MusicOpen WRITE setMusicOpen)
    Q_PROPERTY(TShortCut MusicPlayPause READ MusicPlayPause WRITE setMusicPlayPause)
    Q_PROPERTY(TShortCut MusicStop READ MusicStop WRITE setMusicStop)
    Q_PROPERTY(TShortCut IncVolume READ IncVolume WRITE setIncVolume)
    Q_PROPERTY(TShortCut DecVolume READ DecVolume WRITE setDecVolume)
    Q_PROPERTY(TShortCut Mute READ Mute WRITE setMute)
    Q_PROPERTY(TShortCut WindowMode READ WindowMode WRITE setWindowMode)
    Q_PROPERTY(TShortCut PrevPrize READ PrevPrize WRITE setPrevPrize)
    Q_PROPERTY(TShortCut NextPrize READ NextPrize WRITE setNextPrize)
    Q_PROPERTY(TShortCut ChoicePrize READ ChoicePrize WRITE setChoicePrize)

public:
    static constexpr int kCount = 28;
    // Four hexadecimal digits per key.
    static constexpr int kTextLength = 4 * kCount;

    // Every key at its default.
    explicit TShortCutList(QObject* parent = nullptr);

    void Assign(const TShortCutList& source);
    bool operator==(const TShortCutList& other) const { return m_keys == other.m_keys; }
    bool operator!=(const TShortCutList& other) const { return !(*this == other); }

    // The stored form: each key as four upper-case hexadecimal digits, in
    // declaration order, 112 characters.
    QString toText() const;

    // Reads the stored form. A text of any other length than 112 characters
    // comes from another version of the table and is ignored: the keys stay
    // as they are and the result is true. A group that is not four
    // hexadecimal digits makes the whole text invalid: false with the reason,
    // and no key changes.
    bool fromText(QStringView text, QString* error = nullptr);

    // Keys by position in declaration order (0 to kCount - 1); out-of-range
    // positions read 0 and ignore writes.
    TShortCut value(int index) const;
    void setValue(int index, TShortCut key);

    // Declaration-order position of a property name; -1 when unknown.
    static int indexOf(QStringView propertyName);
    static QString propertyName(int index);
    // The caption that labels a key in the options dialog ("抽奖按钮").
    static QString caption(int index);
    // The caption of a property by name; empty for names that are no key.
    static QString caption(QStringView propertyName);
    static TShortCut defaultValue(int index);

    TShortCut MainButton() const { return m_keys[ixMainButton]; }
    void setMainButton(TShortCut key) { m_keys[ixMainButton] = key; }
    TShortCut OpenTask() const { return m_keys[ixOpenTask]; }
    void setOpenTask(TShortCut key) { m_keys[ixOpenTask] = key; }
    TShortCut NewTask() const { return m_keys[ixNewTask]; }
    void setNewTask(TShortCut key) { m_keys[ixNewTask] = key; }
    TShortCut CloseTask() const { return m_keys[ixCloseTask]; }
    void setCloseTask(TShortCut key) { m_keys[ixCloseTask] = key; }
    TShortCut AddedLottery() const { return m_keys[ixAddedLottery]; }
    void setAddedLottery(TShortCut key) { m_keys[ixAddedLottery] = key; }
    TShortCut AddTempPrize() const { return m_keys[ixAddTempPrize]; }
    void setAddTempPrize(TShortCut key) { m_keys[ixAddTempPrize] = key; }
    TShortCut UndoWinners() const { return m_keys[ixUndoWinners]; }
    void setUndoWinners(TShortCut key) { m_keys[ixUndoWinners] = key; }
    TShortCut ShowWinners() const { return m_keys[ixShowWinners]; }
    void setShowWinners(TShortCut key) { m_keys[ixShowWinners] = key; }
    TShortCut PauseWinners() const { return m_keys[ixPauseWinners]; }
    void setPauseWinners(TShortCut key) { m_keys[ixPauseWinners] = key; }
    TShortCut CloseWinners() const { return m_keys[ixCloseWinners]; }
    void setCloseWinners(TShortCut key) { m_keys[ixCloseWinners] = key; }
    TShortCut PrintWinners() const { return m_keys[ixPrintWinners]; }
    void setPrintWinners(TShortCut key) { m_keys[ixPrintWinners] = key; }
    TShortCut Setup() const { return m_keys[ixSetup]; }
    void setSetup(TShortCut key) { m_keys[ixSetup] = key; }
    TShortCut UserListEdit() const { return m_keys[ixUserListEdit]; }
    void setUserListEdit(TShortCut key) { m_keys[ixUserListEdit] = key; }
    TShortCut WinningListEdit() const { return m_keys[ixWinningListEdit]; }
    void setWinningListEdit(TShortCut key) { m_keys[ixWinningListEdit] = key; }
    TShortCut Minimizate() const { return m_keys[ixMinimizate]; }
    void setMinimizate(TShortCut key) { m_keys[ixMinimizate] = key; }
    TShortCut CloseSoft() const { return m_keys[ixCloseSoft]; }
    void setCloseSoft(TShortCut key) { m_keys[ixCloseSoft] = key; }
    TShortCut LockScreen() const { return m_keys[ixLockScreen]; }
    void setLockScreen(TShortCut key) { m_keys[ixLockScreen] = key; }
    TShortCut ShowPlayer() const { return m_keys[ixShowPlayer]; }
    void setShowPlayer(TShortCut key) { m_keys[ixShowPlayer] = key; }
    TShortCut MusicOpen() const { return m_keys[ixMusicOpen]; }
    void setMusicOpen(TShortCut key) { m_keys[ixMusicOpen] = key; }
    TShortCut MusicPlayPause() const { return m_keys[ixMusicPlayPause]; }
    void setMusicPlayPause(TShortCut key) { m_keys[ixMusicPlayPause] = key; }
    TShortCut MusicStop() const { return m_keys[ixMusicStop]; }
    void setMusicStop(TShortCut key) { m_keys[ixMusicStop] = key; }
    TShortCut IncVolume() const { return m_keys[ixIncVolume]; }
    void setIncVolume(TShortCut key) { m_keys[ixIncVolume] = key; }
    TShortCut DecVolume() const { return m_keys[ixDecVolume]; }
    void setDecVolume(TShortCut key) { m_keys[ixDecVolume] = key; }
    TShortCut Mute() const { return m_keys[ixMute]; }
    void setMute(TShortCut key) { m_keys[ixMute] = key; }
    TShortCut WindowMode() const { return m_keys[ixWindowMode]; }
    void setWindowMode(TShortCut key) { m_keys[ixWindowMode] = key; }
    TShortCut PrevPrize() const { return m_keys[ixPrevPrize]; }
    void setPrevPrize(TShortCut key) { m_keys[ixPrevPrize] = key; }
    TShortCut NextPrize() const { return m_keys[ixNextPrize]; }
    void setNextPrize(TShortCut key) { m_keys[ixNextPrize] = key; }
    TShortCut ChoicePrize() const { return m_keys[ixChoicePrize]; }
    void setChoicePrize(TShortCut key) { m_keys[ixChoicePrize] = key; }

private:
    enum : int {
        ixMainButton,
        ixOpenTask,
        ixNewTask,
        ixCloseTask,
        ixAddedLottery,
        ixAddTempPrize,
        ixUndoWinners,
        ixShowWinners,
        ixPauseWinners,
        ixCloseWinners,
        ixPrintWinners,
        ixSetup,
        ixUserListEdit,
        ixWinningListEdit,
        ixMinimizate,
        ixCloseSoft,
        ixLockScreen,
        ixShowPlayer,
        ixMusicOpen,
        ixMusicPlayPause,
        ixMusicStop,
        ixIncVolume,
        ixDecVolume,
        ixMute,
        ixWindowMode,
        ixPrevPrize,
        ixNextPrize,
        ixChoicePrize
    };

    std::array<TShortCut, kCount> m_keys;
};
