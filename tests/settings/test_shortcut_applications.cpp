// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IShortcutActions.h"
#include "settings/TShortcutApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each line has the form "action:argument=key". FromLine splits it into kind, argument and key
// text, and ToLine must give back the very same line for every row, including the unknown action.
TEST(ShortcutApplications, LinesReadBackWithTheirKindArgumentAndKey)
{
    struct Case
    {
        QString line;
        TShortcutKind kind;
        QString argument;
        QString keyText;
    };
    // "D:/图/bg.jpg" keeps its own ":", so only the first ":" ends the action. For the unknown
    // action the kind is skUnknown and the argument is empty, yet the key is still split off and
    // ToLine still returns the whole original line.
    const Case cases[] = {
        {QStringLiteral("更换模板:年会红=F5"), TShortcutKind::skTemplate, QStringLiteral("年会红"),
         QStringLiteral("F5")},
        {QStringLiteral("更换背景:D:/图/bg.jpg=Ctrl+F1"), TShortcutKind::skBackground, QStringLiteral("D:/图/bg.jpg"),
         QStringLiteral("Ctrl+F1")},
        {QStringLiteral("播放音乐:/m/a.mp3=Shift+F2"), TShortcutKind::skMusic, QStringLiteral("/m/a.mp3"),
         QStringLiteral("Shift+F2")},
        {QStringLiteral("循环播放音乐:/m/a.mp3=Shift+Ctrl+F12"), TShortcutKind::skMusicLoop, QStringLiteral("/m/a.mp3"),
         QStringLiteral("Shift+Ctrl+F12")},
        {QStringLiteral("打开文件:C:/a.ppt=F9"), TShortcutKind::skOpenFile, QStringLiteral("C:/a.ppt"),
         QStringLiteral("F9")},
        // A path with "=" keeps it: the key is after the last "=".
        {QStringLiteral("播放音乐:/m/x=y=z.mp3=F3"), TShortcutKind::skMusic, QStringLiteral("/m/x=y=z.mp3"),
         QStringLiteral("F3")},
        {QStringLiteral("关机:now=F4"), TShortcutKind::skUnknown, QString(), QStringLiteral("F4")},
    };
    for (const Case& c : cases) {
        const TShortcutApplication app = TShortcutApplication::FromLine(c.line);
        EXPECT_EQ(app.kind, c.kind) << c.line.toStdString();
        EXPECT_EQ(app.argument, c.argument) << c.line.toStdString();
        EXPECT_EQ(app.keyText, c.keyText) << c.line.toStdString();
        EXPECT_EQ(app.ToLine(), c.line);
    }
    // ActionText builds only the "action:argument" part, without "=key". The looping music kind
    // gets its own action word, different from plain music.
    EXPECT_EQ(TShortcutApplication::ActionText(TShortcutKind::skMusicLoop, QStringLiteral("/a.mp3")),
              QStringLiteral("循环播放音乐:/a.mp3"));
}

// The 48 texts are the 12 function keys in four blocks of 12: none, Ctrl, Shift, then Shift+Ctrl.
// So index 12 is Ctrl+F1, index 24 is Shift+F1 and index 47 is Shift+Ctrl+F12.
TEST(ShortcutApplications, TheFortyEightKeysConvertToHotKeys)
{
    const QStringList keys = ShortcutApplicationKeyTexts();
    ASSERT_EQ(keys.size(), 48);
    EXPECT_EQ(keys.first(), QStringLiteral("F1"));
    EXPECT_EQ(keys.at(12), QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(keys.at(24), QStringLiteral("Shift+F1"));
    EXPECT_EQ(keys.last(), QStringLiteral("Shift+Ctrl+F12"));
    EXPECT_EQ(TextToShortCut(keys.last()), TShortCut(scShift | scCtrl | 123));
    // The round trip text→code→text checks each text. The set reaching 48 members checks that no
    // two texts share one code.
    QSet<TShortCut> codes;
    for (const QString& key : keys) {
        EXPECT_EQ(ShortCutToText(TextToShortCut(key)), key);
        codes.insert(TextToShortCut(key));
    }
    EXPECT_EQ(codes.size(), 48);
}

// Records every action as one string, so a test can compare the whole ordered sequence of calls.
// `succeed` sets the return value of the three actions that report success.
class TRecordingActions : public IShortcutActions
{
public:
    QStringList calls;
    bool succeed = true;
    void SwitchTemplate(const QString& name) override { calls << QStringLiteral("template ") + name; }
    void SwitchBackground(const QString& file) override { calls << QStringLiteral("background ") + file; }
    bool PlayMusic(const QString& file, bool loop) override
    {
        calls << QStringLiteral("music %1 %2").arg(file).arg(loop);
        return succeed;
    }
    bool OpenDocument(const QString& file) override
    {
        calls << QStringLiteral("open ") + file;
        return succeed;
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        // The program and its arguments are joined with '|', so an empty argument list leaves a
        // trailing '|', as the F10 case "my prog|" expects.
        calls << QStringLiteral("start ") + program + u'|' + arguments.join(u'|');
        return succeed;
    }
    void ShowTip(const QString& text) override { calls << QStringLiteral("tip ") + text; }
};

// Creates empty files in a fresh temporary folder so that existence checks find them. The names
// with "=" and a space exercise the last-"=" key split and the handling of spaces in paths.
class ShortcutRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + u'/';
        for (const char* name : {"bg=1.jpg", "loop.mp3", "notes.pdf", "my prog"}) {
            QFile file(root + QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Only "my prog" gets owner execute permission. It is the one file that the F9 and F10
        // lines expect to be started as a program rather than opened.
        QFile::setPermissions(root + QStringLiteral("my prog"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir dir;
    QString root;
    TRecordingActions actions;
};

TEST_F(ShortcutRun, EachKindRunsItsActionForItsKeyOnly)
{
    // F7 and Ctrl+F7 name the same file, and only the action word decides the loop flag: 0 for
    // plain music, 1 for looping.
    const QStringList lines = {
        QStringLiteral("更换模板:年会红=F5"),
        QStringLiteral("更换背景:") + root + QStringLiteral("bg=1.jpg=F6"),
        QStringLiteral("循环播放音乐:") + root + QStringLiteral("loop.mp3=Ctrl+F7"),
        QStringLiteral("播放音乐:") + root + QStringLiteral("loop.mp3=F7"),
        QStringLiteral("打开文件:") + root + QStringLiteral("notes.pdf=F8"),
        QStringLiteral("打开文件:\"") + root + QStringLiteral("my prog\" --title \"a b\" it's=F9"),
        QStringLiteral("打开文件:") + root + QStringLiteral("my prog=F10"),
    };
    struct Case
    {
        const char* key;
        QString call;
    };
    // F9 shows the split of a quoted program path followed by arguments: "a b" in double quotes
    // stays one argument and the apostrophe in it's stays literal. F10 shows that an unquoted path
    // with a space, naming an executable file, is started with no arguments.
    const Case cases[] = {
        {"F5", QStringLiteral("template 年会红")},
        {"F6", QStringLiteral("background ") + root + QStringLiteral("bg=1.jpg")},
        {"Ctrl+F7", QStringLiteral("music ") + root + QStringLiteral("loop.mp3 1")},
        {"F7", QStringLiteral("music ") + root + QStringLiteral("loop.mp3 0")},
        {"F8", QStringLiteral("open ") + root + QStringLiteral("notes.pdf")},
        {"F9", QStringLiteral("start ") + root + QStringLiteral("my prog|--title|a b|it's")},
        {"F10", QStringLiteral("start ") + root + QStringLiteral("my prog|")},
    };
    for (const Case& c : cases) {
        actions.calls.clear();
        // RunShortcutApplication returns true when a line is bound to the key. The calls list is
        // cleared first, so each key must produce exactly its one call.
        EXPECT_TRUE(RunShortcutApplication(lines, TextToShortCut(QString::fromUtf8(c.key)), actions)) << c.key;
        EXPECT_EQ(actions.calls, QStringList{c.call}) << c.key;
    }
    actions.calls.clear();
    // F11 is bound to no line, so the result is false and no action runs.
    EXPECT_FALSE(RunShortcutApplication(lines, TextToShortCut(u"F11"), actions));
    EXPECT_TRUE(actions.calls.isEmpty());
}

// Every line bound to F2 is handled, in order. The missing music file gives a tip built with
// QDir::toNativeSeparators, the unknown action gives no call at all, the template switch runs, and
// the missing document gives a second tip.
TEST_F(ShortcutRun, MissingFilesAndFailuresGiveATipAndDuplicatesAllRun)
{
    const QString gone = root + QStringLiteral("gone.mp3");
    const QStringList lines = {
        QStringLiteral("播放音乐:") + gone + QStringLiteral("=F2"),
        QStringLiteral("未知:x=F2"),
        QStringLiteral("更换模板:甲=F2"),
        QStringLiteral("打开文件:") + root + QStringLiteral("My Docs/a b.ppt=F2"),
    };
    // The result is true because lines are bound to F2, even though two of them only produced
    // tips.
    EXPECT_TRUE(RunShortcutApplication(lines, TextToShortCut(u"F2"), actions));
    EXPECT_EQ(actions.calls,
              (QStringList{QStringLiteral("tip 文件\"") + QDir::toNativeSeparators(gone) + QStringLiteral("\"不存在！"),
                           QStringLiteral("template 甲"),
                           QStringLiteral("tip 文件\"") + QDir::toNativeSeparators(root)
                               + QStringLiteral("My Docs/a b.ppt\"不存在！")}));

    actions.calls.clear();
    // With every action failing, opening the existing file records the open call and then a second
    // call: the can't-open tip.
    actions.succeed = false;
    RunShortcutApplication({QStringLiteral("打开文件:") + root + QStringLiteral("notes.pdf=F3")}, TextToShortCut(u"F3"),
                           actions);
    ASSERT_EQ(actions.calls.size(), 2);
    EXPECT_TRUE(actions.calls.at(1).startsWith(QStringLiteral("tip 无法打开文件")));
}

// Only open-file lines that start a program are listed: the executable "my prog", the .exe and the
// upper-case .BAT paths (setup.exe need not exist), a quoted path followed by arguments even when
// it names a pdf, and a .desktop file. A plain pdf, a .docx and an .exe under another action are
// left out.
TEST_F(ShortcutRun, TellsWhichLinesStartPrograms)
{
    const QStringList lines = {
        QStringLiteral("打开文件:") + root + QStringLiteral("notes.pdf=F1"),
        QStringLiteral("打开文件:") + root + QStringLiteral("my prog=F2"),
        QStringLiteral("打开文件:C:/tools/setup.exe=F3"),
        QStringLiteral("打开文件:C:/x/run.BAT=F4"),
        QStringLiteral("打开文件:\"") + root + QStringLiteral("notes.pdf\" --print=F5"),
        QStringLiteral("播放音乐:C:/x/a.exe=F6"),
        QStringLiteral("更换模板:a.sh=F7"),
        QStringLiteral("打开文件:/home/x/start.desktop=F8"),
        QStringLiteral("打开文件:C:/x/report.docx=F9"),
    };
    EXPECT_EQ(ProgramStartingShortcuts(lines),
              (QStringList{lines.at(1), lines.at(2), lines.at(3), lines.at(4), lines.at(7)}));
}

} // namespace
