// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TfrmShortcutApplicEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The music file name holds "=" and a space. The three hooks record messages, record questions and
// answer them with `answer`, and make Browse return the music file whatever the type.
class ShortcutEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        music = dir.path() + QStringLiteral("/a=b 歌.mp3");
        QFile file(music);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        editor.setTemplateNames({QStringLiteral("年会红"), QStringLiteral("舞台")});
        editor.setHooks([this](const QString& text) { messages << text; },
                        [this](const QString& text) {
                            questions << text;
                            return answer;
                        },
                        [this](TfrmShortcutApplicEdit::TType) { return music; });
    }
    void choose(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }

    QTemporaryDir dir;
    QString music;
    TfrmShortcutApplicEdit editor;
    QStringList messages;
    QStringList questions;
    bool answer = true;
};

TEST_F(ShortcutEditor, AddsEachKindAndRefusesAUsedKey)
{
    editor.show();
    // With no type chosen, type 0 (atTemplate) is current, and the loop check stays hidden for
    // templates.
    EXPECT_EQ(editor.typeChoice()->currentIndex(), TfrmShortcutApplicEdit::atTemplate) << "type 0 when none chosen";
    EXPECT_FALSE(editor.loopCheck()->isVisible());
    EXPECT_EQ(editor.keyChoice()->count(), 48);

    choose(editor.templateChoice(), QStringLiteral("舞台"));
    choose(editor.keyChoice(), QStringLiteral("F5"));
    // After Add the key choice is cleared, index -1, ready for the next entry.
    editor.Add();
    EXPECT_EQ(editor.keyChoice()->currentIndex(), -1) << "the choices are cleared after adding";

    // Switching to music changes the argument label and shows the loop check. Browse then fills in
    // the music file through the hook.
    editor.setType(TfrmShortcutApplicEdit::atMusic);
    EXPECT_EQ(editor.argumentLabel()->text(), QStringLiteral("音乐文件："));
    EXPECT_TRUE(editor.loopCheck()->isVisible());
    editor.Browse();
    editor.loopCheck()->setChecked(true);
    choose(editor.keyChoice(), QStringLiteral("F5"));
    // F5 is already taken by the template line, so this Add is refused with a message and adds
    // nothing.
    editor.Add();
    EXPECT_EQ(messages, QStringList{QStringLiteral("快捷键\"F5\"已被使用，请选用其它快捷键！")});
    choose(editor.keyChoice(), QStringLiteral("Shift+Ctrl+F12"));
    editor.Add();

    // The checked loop box picks the looping music action word.
    EXPECT_EQ(editor.lines(),
              (QStringList{QStringLiteral("更换模板:舞台=F5"),
                           QStringLiteral("循环播放音乐:") + music + QStringLiteral("=Shift+Ctrl+F12")}));
    // A path with "=" reads back as it was written.
    TfrmShortcutApplicEdit again;
    // Reading the lines into a second editor gives them back unchanged, despite the "=" in the
    // path. Column 1 of the list holds the key text.
    again.setLines(editor.lines());
    EXPECT_EQ(again.lines(), editor.lines());
    EXPECT_EQ(again.list()->topLevelItem(1)->text(1), QStringLiteral("Shift+Ctrl+F12"));
}

TEST_F(ShortcutEditor, AddChecksInOrder)
{
    editor.show();
    struct Case
    {
        TfrmShortcutApplicEdit::TType type;
        QString file;
        QString key;
        QString message;
    };
    const QString gone = dir.path() + QStringLiteral("/gone.jpg");
    // Each row expects the first failed check's message: a missing choice for the type, then a
    // missing file, then a missing key. The open-file row with neither a file nor a key reports
    // the file, so the file is checked before the key.
    const Case cases[] = {
        {TfrmShortcutApplicEdit::atTemplate, QString(), QStringLiteral("F1"), QStringLiteral("请选择场景模板！")},
        {TfrmShortcutApplicEdit::atBackground, QString(), QStringLiteral("F1"), QStringLiteral("请选择图片文件！")},
        {TfrmShortcutApplicEdit::atMusic, QString(), QStringLiteral("F1"), QStringLiteral("请选择音乐文件！")},
        {TfrmShortcutApplicEdit::atOpenFile, QString(), QStringLiteral("F1"), QStringLiteral("请选择文件名！")},
        {TfrmShortcutApplicEdit::atBackground, gone, QStringLiteral("F1"),
         QStringLiteral("文件\"") + QDir::toNativeSeparators(gone) + QStringLiteral("\"不存在！")},
        {TfrmShortcutApplicEdit::atOpenFile, QString(), QString(), QStringLiteral("请选择文件名！")},
        {TfrmShortcutApplicEdit::atMusic, QStringLiteral("music"), QString(), QStringLiteral("请选择快捷键！")},
    };
    for (const Case& c : cases) {
        messages.clear();
        editor.setType(c.type);
        // The marker "music" stands for the fixture's existing file, so that row passes the file
        // checks and fails only on the key.
        editor.fileEdit()->setText(c.file == u"music" ? music : c.file);
        choose(editor.keyChoice(), c.key);
        editor.Add();
        EXPECT_EQ(messages, QStringList{c.message}) << c.message.toStdString();
    }
    EXPECT_EQ(editor.list()->topLevelItemCount(), 0);
}

TEST_F(ShortcutEditor, DeleteClearAndLeaving)
{
    editor.setLines({QStringLiteral("更换模板:甲=F1"), QStringLiteral("更换模板:乙=F2")});
    editor.show();
    editor.list()->clearSelection();
    // Deleting with no row selected only shows a message.
    editor.DeleteRow();
    EXPECT_EQ(messages, QStringList{QStringLiteral("请选择所要删除行！")});
    editor.list()->setCurrentItem(editor.list()->topLevelItem(0));
    editor.DeleteRow();
    EXPECT_EQ(editor.lines(), QStringList{QStringLiteral("更换模板:乙=F2")});
    answer = false;
    // ClearAll asks first; answering no keeps the remaining row.
    editor.ClearAll();
    EXPECT_EQ(editor.list()->topLevelItemCount(), 1);

    // A chosen file not yet added: leaving is asked first.
    editor.setType(TfrmShortcutApplicEdit::atMusic);
    editor.fileEdit()->setText(music);
    // A chosen but unadded file makes accept ask first. Answering no keeps the editor open, and
    // answering yes then accepts.
    editor.accept();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(questions.last(), QStringLiteral("当前快捷应用设置尚未加入列表中(请按\"加入\"按钮)，是否确定退出？"));
    answer = true;
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(ShortcutEditor, TheMusicPagePreselectsPlayMusic)
{
    QStringList lines = {QStringLiteral("更换模板:甲=F1")};
    int typeShown = -1;
    // A zero timer fires once Edit's modal loop runs. It reads the preselected type and rejects
    // the dialog.
    QTimer::singleShot(0, [&typeShown]() {
        auto* dialog = qobject_cast<TfrmShortcutApplicEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        typeShown = dialog->typeChoice()->currentIndex();
        dialog->reject();
    });
    // A rejected Edit returns false and leaves the lines unchanged.
    EXPECT_FALSE(TfrmShortcutApplicEdit::Edit(lines, {}, TfrmShortcutApplicEdit::atMusic));
    EXPECT_EQ(typeShown, TfrmShortcutApplicEdit::atMusic);
    EXPECT_EQ(lines, QStringList{QStringLiteral("更换模板:甲=F1")}) << "cancel changes nothing";
}

} // namespace
