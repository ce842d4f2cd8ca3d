// SPDX-License-Identifier: GPL-3.0-or-later
#include "TShortcutApplication.h"

#include <QFileInfo>
#include <QProcess>

namespace {

struct TPrefix
{
    TShortcutKind kind;
    const char16_t* text;
};

// No prefix begins another, so the first match is the only one.
constexpr TPrefix kPrefixes[] = {
    {TShortcutKind::skTemplate, u"更换模板:"}, {TShortcutKind::skBackground, u"更换背景:"},
    {TShortcutKind::skMusic, u"播放音乐:"},    {TShortcutKind::skMusicLoop, u"循环播放音乐:"},
    {TShortcutKind::skOpenFile, u"打开文件:"},
};

// Suffixes a desktop handler or the system runs as code.
const QStringList& runnableSuffixes()
{
    static const QStringList suffixes = {
        QStringLiteral("exe"),     QStringLiteral("com"),  QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("msi"),     QStringLiteral("ps1"),  QStringLiteral("vbs"), QStringLiteral("vbe"),
        QStringLiteral("js"),      QStringLiteral("jse"),  QStringLiteral("wsf"), QStringLiteral("scr"),
        QStringLiteral("lnk"),     QStringLiteral("pif"),  QStringLiteral("hta"), QStringLiteral("jar"),
        QStringLiteral("sh"),      QStringLiteral("bash"), QStringLiteral("py"),  QStringLiteral("pl"),
        QStringLiteral("rb"),      QStringLiteral("run"),  QStringLiteral("bin"), QStringLiteral("appimage"),
        QStringLiteral("desktop"), QStringLiteral("deb"),  QStringLiteral("rpm"),
    };
    return suffixes;
}

bool isProgramFile(const QFileInfo& info)
{
    if (!info.isFile()) {
        return false;
    }
    const QString suffix = info.suffix().toLower();
    if (runnableSuffixes().contains(suffix)) {
        return true;
    }
    // Documents on shared drives often carry the execute bit; only a file
    // without a suffix is taken for a program by that bit alone.
    return suffix.isEmpty() && info.isExecutable();
}

} // namespace

QString TShortcutApplication::Prefix(TShortcutKind kind)
{
    for (const TPrefix& p : kPrefixes) {
        if (p.kind == kind) {
            return QString::fromUtf16(p.text);
        }
    }
    return {};
}

QString TShortcutApplication::ActionText(TShortcutKind kind, const QString& argument)
{
    return Prefix(kind) + argument;
}

TShortcutApplication TShortcutApplication::FromLine(const QString& line)
{
    TShortcutApplication app;
    const qsizetype eq = line.lastIndexOf(u'=');
    app.actionText = eq < 0 ? line : line.left(eq);
    app.keyText = eq < 0 ? QString() : line.mid(eq + 1);
    for (const TPrefix& p : kPrefixes) {
        const QString prefix = QString::fromUtf16(p.text);
        if (app.actionText.startsWith(prefix)) {
            app.kind = p.kind;
            app.argument = app.actionText.mid(prefix.size());
            break;
        }
    }
    return app;
}

QStringList ShortcutApplicationKeyTexts()
{
    QStringList keys;
    const QString modifiers[] = {QString(), QStringLiteral("Ctrl+"), QStringLiteral("Shift+"),
                                 QStringLiteral("Shift+Ctrl+")};
    for (const QString& modifier : modifiers) {
        for (int n = 1; n <= 12; ++n) {
            keys << modifier + u'F' + QString::number(n);
        }
    }
    return keys;
}

QList<TShortcutApplication> ShortcutApplicationsForKey(const QStringList& lines, TShortCut key)
{
    QList<TShortcutApplication> found;
    if (key == scNone) {
        return found;
    }
    for (const QString& line : lines) {
        TShortcutApplication app = TShortcutApplication::FromLine(line);
        if (app.kind != TShortcutKind::skUnknown && app.key() == key) {
            found << app;
        }
    }
    return found;
}

TOpenTarget ResolveOpenTarget(const QString& argument)
{
    TOpenTarget target;
    const QString trimmed = argument.trimmed();
    const QFileInfo whole(trimmed);
    if (whole.exists() || !(trimmed.startsWith(u'"') || trimmed.contains(u' '))) {
        target.file = trimmed;
        target.program = isProgramFile(whole);
        return target;
    }
    QStringList words = QProcess::splitCommand(trimmed);
    if (words.isEmpty()) {
        target.file = trimmed;
        return target;
    }
    if (!QFileInfo(words.first()).isFile()) {
        // Neither the whole text nor its first word is there: the tip names
        // what the operator bound.
        target.file = trimmed;
        return target;
    }
    target.file = words.takeFirst();
    target.arguments = words;
    // Arguments only make sense for a program; a document with words after
    // it is still started as given, with the words, never through a shell.
    target.program = true;
    return target;
}

bool ShortcutStartsProgram(const QString& line)
{
    const TShortcutApplication app = TShortcutApplication::FromLine(line);
    if (app.kind != TShortcutKind::skOpenFile) {
        return false;
    }
    const TOpenTarget target = ResolveOpenTarget(app.argument);
    if (target.program || !target.arguments.isEmpty()) {
        return true;
    }
    // A file not there yet is judged by its name alone.
    return runnableSuffixes().contains(QFileInfo(target.file).suffix().toLower());
}

QStringList ProgramStartingShortcuts(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines) {
        if (ShortcutStartsProgram(line)) {
            found << line;
        }
    }
    return found;
}
