// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QString>

#include <functional>

class IDrawCommands;
class IWinnerWindow;
class QWidget;

// The draw scene as the main window drives it: the panel it hosts, the
// scene loads and looks, the winner window and message hooks it is wired
// with, and the draw task's commands (draw()) that its bar, menu and hot
// keys call.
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
    // The operator's commands, straight to the draw task (commands that do
    // nothing for a scene without one).
    virtual IDrawCommands& draw() = 0;
    virtual void PrintLastWinners() = 0;
    // The prize on the draw window and a winner list on screen show the
    // changed settings, prizes or winners.
    virtual void RefreshPrize() = 0;
    // Shows or hides the custom elements that depend on the task and the
    // winner window.
    virtual void UpdateCustomVisibility() = 0;
    // The winner window the task shows after a prize or the whole draw.
    virtual void setWinnerWindow(IWinnerWindow* window) = 0;

    // The scene tells its main window when the draw buttons of the bottom
    // bar show (a task opened) or hide (it closed), and which picture the
    // backdrop behind a scene on the second monitor shows.
    virtual void setDrawButtonsHandler(std::function<void(bool visible)> handler) = 0;
    virtual void setBackdropPictureHandler(std::function<void(const QString& file)> handler) = 0;

    // The main window's message box and yes/no question, for the messages
    // the scene shows; the tip about a missing prize list is asked as a
    // question whose yes makes the sample data. Until set, the scene shows
    // its own boxes; an empty function keeps the current one.
    virtual void setMessageHooks(TShowMessage showMessage, TConfirmQuestion confirm);
};
