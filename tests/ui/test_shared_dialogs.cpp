// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/TSharedDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SharedDialogs, PickedFileIsCopiedIntoTheFolderListedAndSelected)
{
    QTemporaryDir source;
    QTemporaryDir target;
    write(source.filePath(QStringLiteral("新奖品.png")), "new");
    write(target.filePath(QStringLiteral("新奖品.png")), "old");
    write(target.filePath(QStringLiteral("a.jpg")), "a");
    write(target.filePath(QStringLiteral("notes.txt")), "n");

    QComboBox combo;
    ASSERT_TRUE(TSharedDialogs::CopyIntoFolder(&combo, source.filePath(QStringLiteral("新奖品.png")), target.path(), 0));
    EXPECT_EQ(read(target.filePath(QStringLiteral("新奖品.png"))), QByteArray("new"));
    EXPECT_EQ(combo.count(), 2); // pictures only
    EXPECT_EQ(combo.currentText(), QStringLiteral("新奖品.png"));
    EXPECT_FALSE(QFile::exists(target.filePath(QStringLiteral("新奖品.png.part"))));
}

TEST(SharedDialogs, PickedSoundListsAfterTheDisabledChoice)
{
    QTemporaryDir source;
    QTemporaryDir target;
    write(source.filePath(QStringLiteral("鼓声.mp3")), "mp3");
    QComboBox combo;
    ASSERT_TRUE(TSharedDialogs::CopyIntoFolder(&combo, source.filePath(QStringLiteral("鼓声.mp3")), target.path(), 1));
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("[禁用]"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("鼓声.mp3"));
}

TEST(SharedDialogs, AFailedCopyKeepsTheOldFile)
{
    QTemporaryDir target;
    write(target.filePath(QStringLiteral("x.png")), "old");
    QComboBox combo;
    QString error;
    EXPECT_FALSE(TSharedDialogs::CopyIntoFolder(&combo, target.filePath(QStringLiteral("missing/x.png")), target.path(),
                                                0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(target.filePath(QStringLiteral("x.png"))), QByteArray("old"));
}

TEST(SharedDialogs, ListViewTextRoundTripDropsRowsWithoutCaption)
{
    QTreeWidget view;
    view.setColumnCount(2);
    TSharedDialogs::ListViewFromText(&view, QStringLiteral("F5=打开背景音乐\r\nCtrl+1=模板一\r\n\r\nnoequals\r\n"));
    ASSERT_EQ(view.topLevelItemCount(), 3);
    EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(view.topLevelItem(1)->text(1), QStringLiteral("模板一"));
    view.topLevelItem(2)->setText(0, QString());
    EXPECT_EQ(TSharedDialogs::ListViewToText(&view), QStringLiteral("F5=打开背景音乐\r\nCtrl+1=模板一\r\n"));
}

TEST(SharedDialogs, StandardButtonsSpeakChinese)
{
    QString error;
    ASSERT_TRUE(TSharedDialogs::InstallQtTranslations(&error)) << error.toStdString();
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("确定退出抽奖系统？"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}
