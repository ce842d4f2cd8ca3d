// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/hotkeys/ShortCut.h"

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of shortcut application, in the order the editor offers them;
// music has a once and a looping form.
enum class TShortcutKind {
    skTemplate, // "更换模板:"
    skBackground, // "更换背景:"
    skMusic, // "播放音乐:"
    skMusicLoop, // "循环播放音乐:"
    skOpenFile, // "打开文件:"
    skUnknown, // an action text without a known prefix: ignored
};

// One line of the setting "ShortCutApplic": the action text (a prefix and
// its argument), "=", the key text ("F5", "Shift+Ctrl+F12").
struct TShortcutApplication
{
    TShortcutKind kind = TShortcutKind::skUnknown;
    QString argument;
    QString actionText;
    QString keyText;

    static QString Prefix(TShortcutKind kind);
    static QString ActionText(TShortcutKind kind, const QString& argument);
    // The key is everything after the last "=": key texts carry none, while
    // a path may ("D:/歌/a=b.mp3"). Lines without "=" in the path read as
    // they always did.
    static TShortcutApplication FromLine(const QString& line);
    QString ToLine() const { return actionText + u'=' + keyText; }
    TShortCut key() const { return TextToShortCut(keyText); }
};

// The 48 keys the editor offers: F1..F12, then with Ctrl, with Shift, with
// Shift and Ctrl.
QStringList ShortcutApplicationKeyTexts();

// The lines bound to a key, in list order (a hand-edited list may hold a key
// more than once; each of its lines runs).
QList<TShortcutApplication> ShortcutApplicationsForKey(const QStringList& lines, TShortCut key);

// How an "打开文件:" argument is run: a document goes to the desktop's
// handler, a program is started directly with its arguments (never through
// a shell).
struct TOpenTarget
{
    bool program = false;
    QString file;
    QStringList arguments;
};

// The argument names an existing file: that file alone. Otherwise, when it
// starts with a quoted path or a path followed by blanks, the first word is
// the program and the rest its arguments (quotes group, as on a command
// line). An executable file without a document suffix counts as a program.
TOpenTarget ResolveOpenTarget(const QString& argument);

// Whether the line can start a program when its key is pressed: an open-file
// line whose target is a program, has arguments, or has a suffix that some
// handler runs (scripts, installers, desktop entries). Lines arriving from
// outside are shown and confirmed before they become active.
bool ShortcutStartsProgram(const QString& line);
QStringList ProgramStartingShortcuts(const QStringList& lines);
