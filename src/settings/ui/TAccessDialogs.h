// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"
#include "settings/IShortcutActions.h"

#include <QObject>
#include <QPointer>

#include <functional>

class IAudioPlayer;
class TfrmCheckPassword;
class TfrmInputLockPassword;
class TfrmInputPassword;
class TfrmMain;
class TfrmPublic;

// The access dialogs of the running program, created once beside the main
// window: the password prompt behind every guarded command, the screen lock
// and the shortcut applications for keys no hot key claims.
class TAccessDialogs
    : public QObject
    , public IShortcutActions
{
    Q_OBJECT

public:
    TAccessDialogs(TfrmPublic& data, TfrmMain& mainWindow, IAudioPlayer* player);
    ~TAccessDialogs() override;

    TfrmInputPassword* inputPassword() const { return m_inputPassword; }
    TfrmCheckPassword* checkPassword() const { return m_checkPassword; }
    TfrmInputLockPassword* lockDialog() const { return m_lock; }

    // Every message and tip goes through here; tests record them.
    void setMessageFunc(TShowMessage func);
    // Starting a program; tests record instead.
    void setProgramStarter(std::function<bool(const QString&, const QStringList&)> starter);
    void setDocumentOpener(std::function<bool(const QString&)> opener);

    // IShortcutActions
    void SwitchTemplate(const QString& name) override;
    void SwitchBackground(const QString& file) override;
    bool PlayMusic(const QString& file, bool loop) override;
    bool OpenDocument(const QString& file) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    void ShowTip(const QString& text) override;

    // A program with its arguments, detached, never through a shell.
    static bool StartDetached(const QString& program, const QStringList& arguments);

private:
    TfrmPublic& m_data;
    TfrmMain& m_main;
    QPointer<IAudioPlayer> m_player;
    TfrmInputPassword* m_inputPassword = nullptr;
    TfrmCheckPassword* m_checkPassword = nullptr;
    TfrmInputLockPassword* m_lock = nullptr;
    TShowMessage m_message;
    std::function<bool(const QString&, const QStringList&)> m_startProgram;
    std::function<bool(const QString&)> m_openDocument;
};
