// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"
#include "settings/IShortcutActions.h"

#include <QObject>
#include <QPointer>

#include <functional>

class IAudioPlayer;
class IOptionsHost;
class QWidget;
class TfrmCheckPassword;
class TfrmInputLockPassword;
class TfrmInputPassword;
class TfrmPublic;

// The access dialogs of the running program, created once beside the main
// window: the password prompt behind every guarded command, the screen lock
// and the shortcut applications for keys no hot key claims. The program's
// wiring hands them to the main window (AttachAccessDialogs).
class TAccessDialogs
    : public QObject
    , public IShortcutActions
{
    Q_OBJECT

public:
    // mainWindow: the parent of the dialogs; host: the draw screen the
    // shortcut applications switch.
    TAccessDialogs(TfrmPublic& data, QWidget& mainWindow, IOptionsHost& host, IAudioPlayer* player);
    ~TAccessDialogs() override;

    TfrmInputPassword* inputPassword() const { return m_inputPassword; }
    TfrmCheckPassword* checkPassword() const { return m_checkPassword; }
    TfrmInputLockPassword* lockDialog() const { return m_lock; }

    // Every message and tip goes through here; tests record them.
    void setMessageFunc(TShowMessage func);
    // Starting a program; tests record instead.
    void setProgramStarter(std::function<bool(const QString&, const QStringList&)> starter);
    void setDocumentOpener(std::function<bool(const QString&)> opener);

    // Runs the shortcut application set on key; false when none is.
    bool RunShortcut(quint16 key);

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
    QWidget& m_main;
    IOptionsHost& m_host;
    QPointer<IAudioPlayer> m_player;
    TfrmInputPassword* m_inputPassword = nullptr;
    TfrmCheckPassword* m_checkPassword = nullptr;
    TfrmInputLockPassword* m_lock = nullptr;
    TShowMessage m_message;
    std::function<bool(const QString&, const QStringList&)> m_startProgram;
    std::function<bool(const QString&)> m_openDocument;
};
