// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TWinnerStore.h"
#include "draw/task/TDrawState.h"

#include <QHash>
#include <QList>
#include <QString>

// A candidate as the rolling list shows it: the number (or name) and the
// picture file, empty for none.
struct TDrawListItem
{
    QString Text;
    QString PictureFile;

    bool operator==(const TDrawListItem&) const = default;
};

// What the supplementary-draw dialog collects.
struct TAddedLotteryChoice
{
    int PrizeIndex = 0;
    int AddedTotal = 0;
    int AddedEachDraw = 0;
    // Given to the dialog: invalidated winners per prize index, so that it
    // can count valid winners and offer the places they left open.
    QHash<int, int> InvalidByPrize;
};

// The draw task's screen: the draw window's system elements, its rolling
// timer, the sounds and the task dialogs. The draw window implements it;
// tests and corvala-cli use recording or silent views. The task calls it on
// the user-interface thread only and never expects a call back from inside a
// call, except RollTick from the timer.
class IDrawView
{
public:
    virtual ~IDrawView();

    // Captions of the system elements (already worded).
    virtual void setTitleCaption(const QString& text) = 0; // LabelTitle
    virtual void setPrizeTipsCaption(const QString& text) = 0; // LotteryTips
    virtual void setOperatTipsCaption(const QString& text) = 0; // OperatTips
    virtual void setMainButtonCaption(const QString& text) = 0;
    virtual void setPrizeNameCaption(const QString& text) = 0;
    // The prize picture file; empty for no picture.
    virtual void setPrizePicture(const QString& fileName) = 0;
    virtual void setMainButtonHotTrack(bool on) = 0;
    // Repaints the text elements whose captions show the current prize.
    virtual void RefreshTextElements() = 0;
    // Rebuilds WinnerText/WinnerText2 of the current prize, then repaints.
    virtual void RefreshWinnerTexts() = 0;

    // The rolling timer: while enabled it calls TDrawTask::RollTick every
    // intervalMs milliseconds.
    virtual void setRolling(bool enabled, int intervalMs) = 0;

    // The candidate list element.
    virtual void setListItems(const QList<TDrawListItem>& items) = 0;
    virtual void setListPictureMode(bool on) = 0;
    // The rolling font from its stored text; size above 0 replaces its size.
    virtual void setListFont(const QString& fontText, int size) = 0;
    virtual void setListFontSize(int size) = 0;
    virtual void setListFormatNames(bool on) = 0;
    virtual void UpdateOverlay(bool fast) = 0;
    // Widens or restores the list area for the state and the prize's per-round count.
    virtual void applyListArea(TDrawState state, int eachDraw) = 0;

    // Shows or hides the draw elements.
    virtual void setActive(bool active) = 0;
    // Around the main window: close the winner window, update the custom
    // elements' visibility, show or hide the draw buttons of the bottom bar.
    // Not called in design mode.
    virtual void taskOpened() = 0;
    virtual void taskClosed() = 0;
    // The winner window (the task is already closed).
    virtual void showWinnerWindow() = 0;
    // Prints the latest winners as the automatic print settings say.
    virtual void PrintLastWinners() = 0;

    // The one audio player. A missing file is skipped silently.
    virtual void playSound(const QString& fileName, bool loop, bool stopFirst) = 0;
    virtual void stopSound() = 0;
    virtual bool soundPlaying() const = 0;

    // The hourglass cursor; calls nest.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;

    // The shared message box (warning icon) and a yes/no question.
    virtual void showMessage(const QString& text) = 0;
    virtual bool confirm(const QString& text) = 0;

    // The tip dialog shown when no prize is set: true only when the operator
    // chose "生成抽奖演示数据".
    virtual bool askSampleData() = 0;
    // The restart dialog: -1 cancelled, 0 all prizes, k the k-th prize.
    virtual int runRestartDialog() = 0;
    // The supplementary-draw dialog; false when cancelled.
    virtual bool runAddedLotteryDialog(TAddedLotteryChoice* choice) = 0;
    // The undo dialog over the rows of the latest batch; true on OK.
    virtual bool runUndoDialog(const QList<TBatchWinner>& rows) = 0;
};
