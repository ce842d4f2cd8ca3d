// SPDX-License-Identifier: GPL-3.0-or-later
#include "IShortcutActions.h"

#include "settings/TShortcutApplication.h"

#include <QDir>
#include <QFileInfo>

IShortcutActions::~IShortcutActions() = default;

namespace {

QString quoted(const QString& path)
{
    // The path gets the platform's separators and is wrapped in double quotes for the tip text.
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// Only a regular file passes; a directory or a missing path shows a tip naming it and returns
// false.
bool checkFile(const QString& file, IShortcutActions& actions)
{
    if (QFileInfo(file).isFile()) {
        return true;
    }
    actions.ShowTip(QStringLiteral("文件") + quoted(file) + QStringLiteral("不存在！"));
    return false;
}

} // namespace

bool RunShortcutApplication(const QStringList& lines, quint16 key, IShortcutActions& actions)
{
    // Only lines bound to this key come back, in list order; each one is handled on its own, so a
    // failed line does not stop the later ones.
    const QList<TShortcutApplication> apps = ShortcutApplicationsForKey(lines, key);
    for (const TShortcutApplication& app : apps) {
        switch (app.kind) {
        case TShortcutKind::skTemplate:
            // A template is a name, not a file, so it is passed on without a file check.
            actions.SwitchTemplate(app.argument);
            break;
        case TShortcutKind::skBackground:
            if (checkFile(app.argument, actions)) {
                actions.SwitchBackground(app.argument);
            }
            break;
        case TShortcutKind::skMusic:
        case TShortcutKind::skMusicLoop:
            // Thanks to short-circuiting, PlayMusic runs only for an existing file, and the
            // playback tip appears only when PlayMusic returns false; a missing file gets just the
            // tip from checkFile.
            if (checkFile(app.argument, actions)
                && !actions.PlayMusic(app.argument, app.kind == TShortcutKind::skMusicLoop)) {
                actions.ShowTip(QStringLiteral("无法播放音乐文件") + quoted(app.argument) + u'！');
            }
            break;
        case TShortcutKind::skOpenFile: {
            // For a command line with arguments, the file checked is its first word, not the whole
            // text.
            const TOpenTarget target = ResolveOpenTarget(app.argument);
            if (!checkFile(target.file, actions)) {
                break;
            }
            const bool ok = target.program ? actions.StartProgram(target.file, target.arguments)
                                           : actions.OpenDocument(target.file);
            if (!ok) {
                actions.ShowTip(QStringLiteral("无法打开文件") + quoted(target.file) + u'！');
            }
            break;
        }
        case TShortcutKind::skUnknown:
            break;
        }
    }
    // The result is true whenever some line was bound to the key, even if every action failed.
    return !apps.isEmpty();
}
