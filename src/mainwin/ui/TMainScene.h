// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/TCurrentPrize.h"
#include "draw/task/TSodiumRandom.h"
#include "draw/task/TSystemClock.h"
#include "draw/ui/ISceneHost.h"
#include "mainwin/ui/IMainScene.h"

#include <QPointer>

#include <memory>

class IAudioPlayer;
class TSceneObject;
class TTaskDialogs;
class TfrmPublic;

// The draw scene of the running program: the scene object with its draw
// task on the wall clock and the system's random source, and the windows
// around it (message boxes, task dialogs, winner window, printing, the main
// window's draw buttons and backdrop) that the scene asks for.
class TMainScene
    : public IMainScene
    , public ISceneHost
{
public:
    TMainScene(TfrmPublic& data, IAudioPlayer* player, QWidget* mainWindow);
    ~TMainScene() override;

    TSceneObject& sceneObject() const { return *m_scene; }

    // IMainScene
    QWidget* scenePanel() const override;
    void setHostForm(QWidget* form) override;
    void LoadScene() override;
    void ApplyAppearance(bool reload) override;
    void SwitchTemplate(const QString& name) override;
    void SwitchBackground(const QString& file) override;
    QString templateName() const override;
    void setTemplateName(const QString& name) override;
    void setBackgroundPictureName(const QString& name) override;
    bool active() const override;
    TDrawState State() const override;
    int PrizeIndex() const override;
    void OpenCurrentTask() override;
    void RestartTask() override;
    void AddedLottery() override;
    bool AddTemporaryPrize(const TPrize& prize, QString* error) override;
    void CloseTask() override;
    void PressMainButton() override;
    void PrevPrize() override;
    void NextPrize() override;
    void ChoosePrize(int index) override;
    void UndoLastRound() override;
    void PrintLastWinners() override;
    void PauseRolling() override;
    void ResumeRolling() override;
    void RefreshPrize() override;
    void ShowWinnerList() override;
    void UpdateCustomVisibility() override;
    void setWinnerWindow(IWinnerWindow* window) override;
    void CheckAutoStop() override;
    void setDrawButtonsHandler(std::function<void(bool)> handler) override;
    void setBackdropPictureHandler(std::function<void(const QString&)> handler) override;
    void setMessageHooks(std::function<void(const QString&)> showMessage,
                         std::function<bool(const QString&)> confirm) override;

    // ISceneHost
    void showMessage(const QString& text) override;
    bool confirm(const QString& text) override;
    bool askSampleData() override;
    int runRestartDialog() override;
    bool runAddedLotteryDialog(TAddedLotteryChoice* choice) override;
    bool runUndoDialog(const QList<TBatchWinner>& rows) override;
    void showWinnerWindow() override;
    void closeWinnerWindow() override;
    bool winnerWindowVisible() const override;
    void setDrawButtonsVisible(bool visible) override;
    void setBackdropPicture(const QString& fileName) override;

private:
    TfrmPublic& m_data;
    QPointer<QWidget> m_mainWindow;
    TSystemClock m_clock;
    TSodiumRandom m_random;
    TCurrentPrize m_currentPrize;
    bool m_installedPrize = false;
    std::unique_ptr<TTaskDialogs> m_dialogs;
    std::unique_ptr<TSceneObject> m_scene;
    IWinnerWindow* m_winnerWindow = nullptr;
    std::function<void(bool)> m_drawButtons;
    std::function<void(const QString&)> m_backdrop;
    std::function<void(const QString&)> m_showMessageHook;
    std::function<bool(const QString&)> m_confirmHook;
};
