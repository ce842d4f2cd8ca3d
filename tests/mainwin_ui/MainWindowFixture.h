// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/TSilentAudioPlayer.h"
#include "core/TfrmPublic.h"
#include "draw/task/IDrawCommands.h"
#include "mainwin/ui/IMainScene.h"
#include "mainwin/ui/IWinnerWindow.h"
#include "mainwin/ui/TfrmMain.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A scene that records the scene and draw operations the main window calls
// (it is its own draw commands, so both go to one list in call order).
class TRecordingScene
    : public IMainScene
    , public IDrawCommands
{
public:
    // Creates the scene panel as a child of host.
    explicit TRecordingScene(QWidget* host);
    ~TRecordingScene() override;

    // Every recorded scene and draw operation in call order, as its name followed by any argument.
    QStringList calls;
    // Set by OpenCurrentTask and cleared by CloseTask. It drives active() and State().
    bool isActive = false;
    // Returned by PrizeIndex(). The prize chooser checks the entry with this index.
    int prizeIndex = 0;
    // Read and written through templateName and setTemplateName; these calls are not recorded.
    QString sceneTemplate;
    QString backgroundPicture;
    QWidget* host = nullptr;
    // Installed by the main window. OpenCurrentTask and CloseTask call it, when set, with true or
    // false.
    std::function<void(bool)> drawButtons;

    QWidget* scenePanel() const override { return m_panel; }
    void setHostForm(QWidget* form) override;
    void LoadScene() override { calls << QStringLiteral("LoadScene"); }
    void ApplyAppearance(bool reload) override;
    void SwitchTemplate(const QString& name) override { calls << QStringLiteral("SwitchTemplate ") + name; }
    void SwitchBackground(const QString& file) override { calls << QStringLiteral("SwitchBackground ") + file; }
    QString templateName() const override { return sceneTemplate; }
    void setTemplateName(const QString& name) override { sceneTemplate = name; }
    void setBackgroundPictureName(const QString& name) override { backgroundPicture = name; }
    bool active() const override { return isActive; }
    // The scene is its own draw commands, so both interfaces log to the same calls list.
    IDrawCommands& draw() override { return *this; }
    // Only two states are modelled: ready while a task is active, closed otherwise.
    TDrawState State() const override { return isActive ? dsReady : dsClose; }
    int PrizeIndex() const override { return prizeIndex; }
    bool OpenCurrentTask() override;
    void RestartTask() override { calls << QStringLiteral("RestartTask"); }
    void AddedLottery() override { calls << QStringLiteral("AddedLottery"); }
    // Always refuses with an error text, so the window's failure path is the one exercised.
    bool AddTemporaryPrize(const TPrize&, QString* error) override
    {
        calls << QStringLiteral("AddTemporaryPrize");
        *error = QStringLiteral("抽奖任务不可用");
        return false;
    }
    void CloseTask() override;
    void PressMainButton() override { calls << QStringLiteral("PressMainButton"); }
    void PrevPrize() override { calls << QStringLiteral("PrevPrize"); }
    void NextPrize() override { calls << QStringLiteral("NextPrize"); }
    void ChoosePrize(int index) override { calls << QStringLiteral("ChoosePrize %1").arg(index); }
    void UndoLastRound() override { calls << QStringLiteral("UndoLastRound"); }
    void PrintLastWinners() override { calls << QStringLiteral("PrintLastWinners"); }
    void PauseRolling() override { calls << QStringLiteral("PauseRolling"); }
    void ResumeRolling() override { calls << QStringLiteral("ResumeRolling"); }
    void RefreshPrize() override { calls << QStringLiteral("RefreshPrize"); }
    void ShowWinnerList() override { calls << QStringLiteral("ShowWinnerList"); }
    // This and the next setters are no-ops and leave no entry in calls.
    void UpdateCustomVisibility() override { }
    void setWinnerWindow(IWinnerWindow*) override { }
    void CheckAutoStop() override { calls << QStringLiteral("CheckAutoStop"); }
    void setDrawButtonsHandler(std::function<void(bool)> handler) override { drawButtons = std::move(handler); }
    void setBackdropPictureHandler(std::function<void(const QString&)>) override { }

    // Only the task operations, without the scene loads.
    QStringList taskCalls() const;

private:
    // Owned by the scene, deleted in its destructor, and moved to a new form by setHostForm.
    QWidget* m_panel = nullptr;
};

// A winner window whose state the test sets.
class TRecordingWinnerWindow : public IWinnerWindow
{
public:
    // Operations the main window called on the winner window, in order.
    QStringList calls;
    // Set directly by tests and cleared by CloseWinnerList.
    bool showing = false;
    // Scroll position that the Space key compares with TfrmMain::kPauseAfterScroll.
    int offset = 0;

    // No widget exists behind this window; only the state getters and the recorded calls matter.
    QWidget* widget() const override { return nullptr; }
    bool winnersShowing() const override { return showing; }
    int scrollOffset() const override { return offset; }
    void PauseWinners() override { calls << QStringLiteral("PauseWinners"); }
    void ShowWinnerList(const QRect&) override { calls << QStringLiteral("ShowWinnerList"); }
    void CloseWinnerList() override;
    void ReloadSettings() override { calls << QStringLiteral("ReloadSettings"); }
};

// The main window over the build's run folder (pictures and skins) with a
// recording scene, a silent player and message boxes that only record.
class MainWindowFixture : public ::testing::Test
{
protected:
    // Skips the test when the run folder lacks skins. Otherwise it creates data and an initialized
    // silent player.
    void SetUp() override;
    void TearDown() override;

    // Creates the window; settings changes made before take effect.
    void createWindow();
    // Sends a press and a release of key to target, or to the main window when target is null.
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* target = nullptr);

    // Tests may replace data or player before createWindow, which binds the window to whichever is
    // current.
    std::unique_ptr<TfrmPublic> data;
    std::unique_ptr<TSilentAudioPlayer> player;
    std::unique_ptr<TfrmMain> window;
    // Owned by the window: null until createWindow and dangling once window is reset.
    TRecordingScene* scene = nullptr;
    // Handed to the window by address. It is a member, so it outlives the window that TearDown
    // resets first.
    TRecordingWinnerWindow winners;
    QStringList messages;
    QStringList questions;
    // Reply to every question hook call; false declines.
    bool answer = false;
};
