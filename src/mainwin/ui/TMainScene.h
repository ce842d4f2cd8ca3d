// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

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

// Role: the running program's scene as the main window sees it (IMainScene)
// and the windows the scene asks for (ISceneHost). It builds the scene
// object over the data module with the wall clock, the system's random
// source and the current prize record, and answers the scene with message
// boxes, task dialogs, the winner window, printing and the main window's
// draw buttons and backdrop. It runs no draw itself: draw() is the task.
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
    IDrawCommands& draw() override;
    void PrintLastWinners() override;
    void RefreshPrize() override;
    void UpdateCustomVisibility() override;
    void setWinnerWindow(IWinnerWindow* window) override;
    void setDrawButtonsHandler(std::function<void(bool)> handler) override;
    void setBackdropPictureHandler(std::function<void(const QString&)> handler) override;
    void setMessageHooks(TShowMessage showMessage, TConfirmQuestion confirm) override;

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
    std::unique_ptr<TTaskDialogs> m_dialogs;
    std::unique_ptr<TSceneObject> m_scene;
    IWinnerWindow* m_winnerWindow = nullptr;
    std::function<void(bool)> m_drawButtons;
    std::function<void(const QString&)> m_backdrop;
    TShowMessage m_showMessageHook;
    TConfirmQuestion m_confirmHook;
};
