// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAccessDialogs.h"

#include "audio/IAudioPlayer.h"
#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"
#include "core/ui/TSharedDialogs.h"
#include "settings/ui/IOptionsHost.h"
#include "settings/ui/TfrmCheckPassword.h"
#include "settings/ui/TfrmInputLockPassword.h"
#include "settings/ui/TfrmInputPassword.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QWidget>

// The QObject parent ties this object's lifetime to the main window, and the three dialogs are
// children of the main window as well. The passwords lambda is handed to the input and lock
// dialogs so that each question reads the current settings. The defaults show a warning box, start
// programs detached and open documents with the desktop handler; the setters below replace them.
TAccessDialogs::TAccessDialogs(TfrmPublic& data, QWidget& mainWindow, IOptionsHost& host, IAudioPlayer* player)
    : QObject(&mainWindow)
    , m_data(data)
    , m_main(mainWindow)
    , m_host(host)
    , m_player(player)
{
    // The stored forms are read at each question: the options may have
    // changed them since.
    const auto passwords = [this]() {
        const TSystemSettings& s = m_data.settings();
        return TStoredPasswords{s.AdminPassword, s.UserPassword};
    };
    m_inputPassword = new TfrmInputPassword(passwords, &m_main);
    m_checkPassword = new TfrmCheckPassword(&m_main);
    m_lock = new TfrmInputLockPassword(passwords, &m_main);
    m_message = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, &m_main); };
    m_startProgram = &TAccessDialogs::StartDetached;
    m_openDocument = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
}

TAccessDialogs::~TAccessDialogs() = default;

// RunShortcutApplication gets this object as its IShortcutActions, so each action in the matching
// lines returns through the overrides below. This puts the template check, the player and the
// replaceable starters on that path.
bool TAccessDialogs::RunShortcut(quint16 key)
{
    return RunShortcutApplication(m_data.ShortcutApplications, key, *this);
}

// The function is copied into this object and the input password dialog and moved only into the
// last receiver, the lock dialog, so moving it earlier would hand an empty function to the later
// ones. The check dialog does not receive it.
void TAccessDialogs::setMessageFunc(TShowMessage func)
{
    m_message = func;
    m_inputPassword->setMessageFunc(func);
    m_lock->setMessageFunc(std::move(func));
}

void TAccessDialogs::setProgramStarter(std::function<bool(const QString&, const QStringList&)> starter)
{
    m_startProgram = std::move(starter);
}

void TAccessDialogs::setDocumentOpener(std::function<bool(const QString&)> opener)
{
    m_openDocument = std::move(opener);
}

void TAccessDialogs::SwitchTemplate(const QString& name)
{
    // The scene quietly keeps its built-in look for a template it cannot
    // find; on stage the operator must know the key did nothing.
    if (!QFileInfo(m_data.paths().TemplatePath + name).isFile()) {
        ShowTip(QStringLiteral("场景模板\"") + name + QStringLiteral("\"不存在！"));
        return;
    }
    m_host.SwitchTemplate(name);
}

void TAccessDialogs::SwitchBackground(const QString& file)
{
    m_host.SwitchBackground(file);
}

bool TAccessDialogs::PlayMusic(const QString& file, bool loop)
{
    // m_player is a QPointer, so the result is false both when no player was given and when the
    // player has since been destroyed; StopAndPlay is never reached through a dangling pointer.
    return m_player && m_player->StopAndPlay(file, loop);
}

bool TAccessDialogs::OpenDocument(const QString& file)
{
    return m_openDocument(file);
}

bool TAccessDialogs::StartProgram(const QString& program, const QStringList& arguments)
{
    return m_startProgram(program, arguments);
}

void TAccessDialogs::ShowTip(const QString& text)
{
    m_message(text);
}

// Each call uses a fresh QProcess that is not kept: startDetached runs the program independently
// of this object and returns false when it cannot start. Arguments go as a list, with no command
// line to parse.
bool TAccessDialogs::StartDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The working directory is the program's own folder, so files the program opens by relative
    // path are looked up beside it.
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    return process.startDetached();
}
