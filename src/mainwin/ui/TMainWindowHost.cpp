// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TMainWindowHost.h"

#include "core/TfrmPublic.h"
#include "mainwin/ui/IMainScene.h"
#include "mainwin/ui/TMainSceneFactory.h"
#include "mainwin/ui/TfrmMain.h"
#include "settings/ui/TAccessDialogs.h"
#include "settings/ui/TfrmInputLockPassword.h"
#include "settings/ui/TfrmInputPassword.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

void TMainWindowHost::ApplySkin()
{
    m_main.ApplySkin();
}

void TMainWindowHost::ReloadScene()
{
    // A main window without a scene skips the reload.
    if (IMainScene* scene = m_main.scene()) {
        scene->ApplyAppearance(true);
    }
}

void TMainWindowHost::SetExpandMonitor(bool on)
{
    m_main.SetExpandMonitor(on);
}

void TMainWindowHost::ApplyOptions()
{
    m_main.ApplyOptions();
}

void TMainWindowHost::SwitchTemplate(const QString& name)
{
    if (IMainScene* scene = m_main.scene()) {
        scene->SwitchTemplate(name);
    }
}

void TMainWindowHost::SwitchBackground(const QString& file)
{
    if (IMainScene* scene = m_main.scene()) {
        scene->SwitchBackground(file);
    }
}

// The lambdas keep raw pointers to the prompt and lock dialogs and a reference to access, so
// access must live as long as the main window can call them.
void AttachAccessDialogs(TfrmMain& main, TAccessDialogs& access)
{
    TfrmInputPassword* prompt = access.inputPassword();
    main.SetPasswordCheck([prompt](TfrmMain::TPasswordLevel level) {
        // The admin level asks for the admin password; every other level accepts either password.
        return prompt->AskPassword(level == TfrmMain::TPasswordLevel::Admin ? TPasswordMode::pmAdmin
                                                                            : TPasswordMode::pmEither);
    });
    TfrmInputLockPassword* lock = access.lockDialog();
    main.SetDialogHandler(TfrmMain::TMainDialog::LockScreen, [lock]() { lock->LockScreen(); });
    main.SetShortcutHandler([&access](TShortCut key) { return access.RunShortcut(key); });
}

// Builds a throwaway scene on a widget that is never shown, sized to the primary screen, or to
// 1920×1080 when there is none. It applies the template and background and grabs the panel into a
// pixmap.
QPixmap PaintScenePreview(TfrmPublic& data, IAudioPlayer* player, const QString& templateName,
                          const QString& background, QString* failure)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
    QWidget host;
    host.resize(screenSize);
    TSystemSettings& s = data.settings();
    // The preview must not change the template the program uses.
    const QString keptTemplate = s.SceneTemplate;
    QPixmap shot;
    {
        // The inner block destroys the scene before the template setting is restored, so anything
        // the scene wrote to it while alive is undone.
        std::unique_ptr<IMainScene> scene = CreateMainScene(data, player, &host);
        // With no scene, shot stays a null pixmap.
        if (scene) {
            // The scene's messages go to failure instead of a box, and every question is answered
            // no, so no dialog stops the preview.
            scene->setMessageHooks(
                [failure](const QString& text) {
                    if (failure) {
                        *failure = text;
                    }
                },
                [](const QString&) { return false; });
            scene->setHostForm(&host);
            scene->setTemplateName(templateName);
            scene->setBackgroundPictureName(background);
            scene->ApplyAppearance(true);
            // Where no picture covers it the draw screen shows the main
            // window's maroon.
            QPalette palette = scene->scenePanel()->palette();
            palette.setColor(QPalette::Window, QColor(0x80, 0, 0));
            scene->scenePanel()->setPalette(palette);
            scene->scenePanel()->setAutoFillBackground(true);
            shot = scene->scenePanel()->grab();
        }
    }
    // Puts back the template the program was using before the preview.
    s.SceneTemplate = keptTemplate;
    return shot;
}
