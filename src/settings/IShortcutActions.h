// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What a shortcut application can do to the program; the main window
// provides the real actions, tests record them.
class IShortcutActions
{
public:
    virtual ~IShortcutActions();

    // The draw scene's template name or background picture, then a reload.
    virtual void SwitchTemplate(const QString& name) = 0;
    virtual void SwitchBackground(const QString& file) = 0;
    virtual bool PlayMusic(const QString& file, bool loop) = 0;
    // The desktop's default handler for a document.
    virtual bool OpenDocument(const QString& file) = 0;
    // A program with its arguments, never through a shell.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
    // A short tip for the operator (a file gone since it was bound).
    virtual void ShowTip(const QString& text) = 0;
};

// Runs every line of the list bound to the key, in order; false when none
// was. A file that disappeared after it was bound, or a handler that fails,
// gives a tip instead of silence.
bool RunShortcutApplication(const QStringList& lines, quint16 key, IShortcutActions& actions);
