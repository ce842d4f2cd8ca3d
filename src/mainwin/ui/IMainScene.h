// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/TDrawState.h"

#include <QString>

#include <functional>

class IWinnerWindow;
class QWidget;
struct TPrize;

// The draw scene as the main window drives it: the panel it hosts, the
// scene loads, and the task operations its bar, menu and hot keys call.
class IMainScene
{
public:
    virtual ~IMainScene();

    // The panel that carries every element of the scene.
    virtual QWidget* scenePanel() const = 0;
    // Puts the panel on the form whose client area it fills.
    virtual void setHostForm(QWidget* form) = 0;
    // Sizes the panel to its host form and loads the template again.
    virtual void LoadScene() = 0;
    // Background and skin; with reload also LoadScene.
    virtual void ApplyAppearance(bool reload) = 0;
    // The shortcut applications' switches: the scene template (a name in
    // the template folder) or the background picture (a full path), each
    // followed by a reload. Neither touches the stored settings.
    virtual void SwitchTemplate(const QString& name) = 0;
    virtual void SwitchBackground(const QString& file) = 0;
    // The template (a file name in the template folder) and the background
    // picture that the next ApplyAppearance or LoadScene uses. The options
    // dialog and the shortcut applications change them; a template that
    // fails to load leaves the name empty.
    virtual QString templateName() const = 0;
    virtual void setTemplateName(const QString& name) = 0;
    virtual void setBackgroundPictureName(const QString& name) = 0;

    // The draw window's elements show and a task is open.
    virtual bool active() const = 0;
    virtual TDrawState State() const = 0;
    virtual int PrizeIndex() const = 0;

    virtual void OpenCurrentTask() = 0;
    virtual void RestartTask() = 0;
    virtual void AddedLottery() = 0;
    // Appends the prize to the prizes, saves them and opens the task at it;
    // false with the reason when it could not be saved. A scene without a
    // draw task refuses.
    virtual bool AddTemporaryPrize(const TPrize& prize, QString* error);
    virtual void CloseTask() = 0;
    virtual void PressMainButton() = 0;
    virtual void PrevPrize() = 0;
    virtual void NextPrize() = 0;
    virtual void ChoosePrize(int index) = 0;
    virtual void UndoLastRound() = 0;
    virtual void PrintLastWinners() = 0;
    virtual void PauseRolling() = 0;
    virtual void ResumeRolling() = 0;
    virtual void RefreshPrize() = 0;
    virtual void ShowWinnerList() = 0;
    // Shows or hides the custom elements that depend on the task and the
    // winner window.
    virtual void UpdateCustomVisibility() = 0;
    // The winner window the task shows after a prize or the whole draw.
    virtual void setWinnerWindow(IWinnerWindow* window) = 0;
    // Stops a rolling round when automatic stop is on and its time has come.
    virtual void CheckAutoStop() = 0;

    // The scene tells its main window when the draw buttons of the bottom
    // bar show (a task opened) or hide (it closed), and which picture the
    // backdrop behind a scene on the second monitor shows.
    virtual void setDrawButtonsHandler(std::function<void(bool visible)> handler) = 0;
    virtual void setBackdropPictureHandler(std::function<void(const QString& file)> handler) = 0;

    // The main window's message box and yes/no question, for the messages
    // the scene shows; the tip about a missing prize list is asked as a
    // question whose yes makes the sample data. Until set, the scene shows
    // its own boxes; an empty function keeps the current one.
    virtual void setMessageHooks(std::function<void(const QString&)> showMessage,
                                 std::function<bool(const QString&)> confirm);
};
