// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/hotkeys/TShortCutList.h"
#include "draw/task/TDrawStartup.h"
#include "storage/TIniFileEx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Content defaults to empty, so the call can just create a placeholder file together with its
// parent folders.
void touch(const QString& path, const QByteArray& content = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Listings are compared after sorting, so the order the directory returns does not matter.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST(DataModule, FirstStartCreatesLayoutDatabaseAndDefaultList)
{
    QTemporaryDir dir;
    {
        TfrmPublic data(dir.path());
        ASSERT_TRUE(TDrawStartup::Start(data)) << data.startupErrors().join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Data/Corvadata.db"))));
        for (const char* folder :
             {"Media/Systems", "Media/Custom", "Skins/Default", "Prize", "Template", "Music/Start", "Music/End"}) {
            EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(folder))).isDir()) << folder;
        }
        TCandidateStore store(*data.database());
        QList<TCandidateGroup> groups;
        ASSERT_TRUE(store.groups(&groups));
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups.first().GroupName, QStringLiteral("默认名单"));
        // The one list created on a first start gets the ID 1.
        EXPECT_EQ(groups.first().Group_ID, 1);
        data.settings().MainTitle = QStringLiteral("年会抽奖");
        EXPECT_EQ(data.shortCuts().MainButton(), 0x20);
        data.shortCuts().setMainButton(0x4000 | 'M');
    }
    // The exit saved the settings; a second start sees them and still one list.
    TfrmPublic again(dir.path());
    ASSERT_TRUE(TDrawStartup::Start(again));
    EXPECT_EQ(again.settings().MainTitle, QStringLiteral("年会抽奖"));
    EXPECT_EQ(again.shortCuts().MainButton(), 0x4000 | 'M');
    QList<TCandidateGroup> groups;
    ASSERT_TRUE(TCandidateStore(*again.database()).groups(&groups));
    // The second start finds the existing list and does not add another default list.
    EXPECT_EQ(groups.size(), 1);
}

TEST(DataModule, DamagedSettingsFileIsReportedAndKept)
{
    QTemporaryDir dir;
    // The settings file is not hex text, so loading the settings fails.
    touch(dir.filePath(QStringLiteral("config.ini")), "NOT HEX AT ALL\r\n");
    {
        TfrmPublic data(dir.path());
        EXPECT_FALSE(TDrawStartup::Start(data));
        EXPECT_TRUE(data.startupErrors().join(u'\n').contains(QStringLiteral("Error: not a Hex String")));
        // The settings error does not stop the database from opening.
        EXPECT_TRUE(data.databaseOpen());
    }
    // Whatever the exit wrote, the user's damaged file survives somewhere.
    QStringList kept;
    // Every file in the folder is searched, because the test does not fix the name under which the
    // damaged content survives.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly) && f.readAll() == "NOT HEX AT ALL\r\n") {
            kept << name;
        }
    }
    EXPECT_FALSE(kept.isEmpty());
}

TEST(DataModule, SkinFileFallsBackToDefaultAndResetsTheChoice)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("Skins/Default/form.png")));
    touch(dir.filePath(QStringLiteral("Skins/Blue/form.png")));
    touch(dir.filePath(QStringLiteral("Skins/Gold/Button1.png")));
    TfrmPublic data(dir.path());
    ASSERT_TRUE(TDrawStartup::Start(data));
    // Two skins are listed, Blue and Gold; Default is not counted among them.
    ASSERT_EQ(data.ThemeSkins().size(), 2);
    const QString skins = dir.path() + QStringLiteral("/Skins/");

    // The order of ThemeSkins is not assumed, so Blue's index is looked up.
    const int blue = data.ThemeSkins().at(0).Name == u"Blue" ? 0 : 1;
    data.settings().ThemeSkin = quint8(blue);
    EXPECT_EQ(data.SkinFile(QStringLiteral("form.png")), skins + QStringLiteral("Blue/form.png"));
    // A file missing from the chosen skin resolves to the Default path even though
    // Default/Button1.png was never created, so the fallback does not check that the file exists.
    EXPECT_EQ(data.SkinFile(QStringLiteral("Button1.png")), skins + QStringLiteral("Default/Button1.png"));

    // Index 7 is past the two skins; asking for any file resets the setting to 0.
    data.settings().ThemeSkin = 7;
    data.SkinFile(QStringLiteral("form.png"));
    EXPECT_EQ(data.settings().ThemeSkin, 0);
}

TEST(DataModule, SkinFileWithOnlyTheDefaultSkin)
{
    QTemporaryDir dir;
    TfrmPublic data(dir.path());
    ASSERT_TRUE(TDrawStartup::Start(data));
    EXPECT_TRUE(data.ThemeSkins().isEmpty());
    EXPECT_EQ(data.SkinFile(QStringLiteral("Menu.png")), dir.path() + QStringLiteral("/Skins/Default/Menu.png"));
}

TEST(DataModule, FolderListingsByKind)
{
    QTemporaryDir dir;
    // Extensions are matched without regard to case: kind 0 lists pictures, kind 1 lists sounds
    // and kind 2 lists names with no extension.
    for (const char* name : {"a.JPG", "b.png", "c.txt", "d.Mp3", "e.wav", "f.ogg", "Template1", "noext", "g.mid"}) {
        touch(dir.filePath(QString::fromLatin1(name)));
    }
    // A folder named like a picture is left out of the file listings but shows up as a subfolder.
    QDir().mkpath(dir.filePath(QStringLiteral("sub.png")));
    EXPECT_EQ(sorted(TfrmPublic::ListFolderFiles(dir.path(), 0)),
              QStringList({QStringLiteral("a.JPG"), QStringLiteral("b.png")}));
    EXPECT_EQ(sorted(TfrmPublic::ListFolderFiles(dir.path(), 1)),
              QStringList({QStringLiteral("d.Mp3"), QStringLiteral("e.wav"), QStringLiteral("f.ogg"),
                           QStringLiteral("g.mid")}));
    EXPECT_EQ(sorted(TfrmPublic::ListFolderFiles(dir.path(), 2)),
              QStringList({QStringLiteral("Template1"), QStringLiteral("noext")}));
    const QStringList sounds = TfrmPublic::ListSoundChoices(dir.path());
    ASSERT_FALSE(sounds.isEmpty());
    EXPECT_EQ(sounds.first(), QStringLiteral("[禁用]"));
    // Five entries: the disable entry first, then the four sound files.
    EXPECT_EQ(sounds.size(), 5);
    EXPECT_EQ(TfrmPublic::ListSubfolders(dir.path()), QStringList({QStringLiteral("sub.png")}));
    EXPECT_EQ(TfrmPublic::RepeatText(QStringLiteral("-"), 3), QStringLiteral("---"));
}

TEST(DataModule, HistoryIsLoadedFromGbk)
{
    QTemporaryDir dir;
    QByteArray gbk("\xD2\xBB\xB5\xC8\xBD\xB1\r\nline2\r\n"); // 一等奖
    touch(dir.filePath(QStringLiteral("History.txt")), gbk);
    TfrmPublic data(dir.path());
    ASSERT_TRUE(TDrawStartup::Start(data));
    // Lines are split on CRLF, and the empty text after the last line break is not kept.
    EXPECT_EQ(data.HistoryLines, QStringList({QStringLiteral("一等奖"), QStringLiteral("line2")}));
}
