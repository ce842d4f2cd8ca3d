// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its data: its own folder when that is writable, the
// user's data folder seeded from the shipped media when it is not, or the
// folder named with --appdir.
#include "core/TAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Parent folders are created first, so one call can lay out a file deep in a tree that does not
// exist yet.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened reads as the text "<missing>" rather than as empty bytes, so a
// failed comparison shows a missing file apart from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A copy of the shipped media as the build or an installation lays it out.
void makeMedia(const QString& root)
{
    writeFile(root + QStringLiteral("/Media/Systems/bar.png"), "bar");
    writeFile(root + QStringLiteral("/Skins/Default/form.png"), "form");
    // The non-ASCII file names check that seeding copies such paths unchanged.
    writeFile(root + QStringLiteral("/Prize/优盘.png"), "prize");
    writeFile(root + QStringLiteral("/Music/Start/鼓声滚动.mp3"), "drum");
    writeFile(root + QStringLiteral("/Help/corvala.html"), "help");
    // Template is left empty on purpose: seeding is expected to recreate folders that hold no
    // files (checked through the user's Template folder in the seeding test).
    QDir().mkpath(root + QStringLiteral("/Template"));
}

} // namespace

TEST(DataFolderChoice, FollowsWritabilityInstalledMediaAndAppdir)
{
    QTemporaryDir tmp;
    // withMedia holds its own media copy, bareBin is an executable folder with nothing beside it,
    // share holds the installed media, user is the per-user folder and chosen is an --appdir
    // target with a non-ASCII name.
    const QString withMedia = tmp.filePath(QStringLiteral("portable"));
    const QString bareBin = tmp.filePath(QStringLiteral("usr/bin"));
    const QString share = tmp.filePath(QStringLiteral("usr/share/corvala"));
    const QString user = tmp.filePath(QStringLiteral("home/.local/share/corvala"));
    const QString chosen = tmp.filePath(QStringLiteral("events/年会2026"));
    makeMedia(withMedia);
    makeMedia(share);
    QDir().mkpath(bareBin);

    // program, installed and explicitFolder feed the inputs, writable is the answer every
    // writability probe gets, and mode, folder and seed are the expected result; an empty seed
    // means nothing is copied.
    struct Case
    {
        const char* what;
        QString program, installed, explicitFolder;
        bool writable;
        TFolderMode mode;
        QString folder, seed;
    };
    // The table pins the rules. A writable program folder stays portable unless the program folder
    // holds no media while installed media exists; that case is fmInstalled even when writable. A
    // read-only folder sends the data to the user folder, seeded from installed media, else from
    // the program folder. --appdir always wins, seeded the same way, but with no seed when it
    // names the program folder itself.
    const Case cases[] = {
        {"writable program folder: portable, as before",
         withMedia,
         share,
         {},
         true,
         TFolderMode::fmPortable,
         withMedia,
         {}},
        {"read-only program folder: the user's folder seeded from it",
         withMedia,
         {},
         {},
         false,
         TFolderMode::fmInstalled,
         user,
         withMedia},
        {"installed executable: the user's folder seeded from share/",
         bareBin,
         share,
         {},
         false,
         TFolderMode::fmInstalled,
         user,
         share},
        {"installed executable run by root still keeps /usr clean",
         bareBin,
         share,
         {},
         true,
         TFolderMode::fmInstalled,
         user,
         share},
        {"--appdir with an installed copy", bareBin, share, chosen, false, TFolderMode::fmExplicit, chosen, share},
        {"--appdir with a portable copy", withMedia, {}, chosen, true, TFolderMode::fmExplicit, chosen, withMedia},
        {"--appdir naming the program folder itself",
         withMedia,
         {},
         withMedia,
         true,
         TFolderMode::fmExplicit,
         withMedia,
         {}},
        {"bare writable folder without media: portable, as before",
         bareBin,
         {},
         {},
         true,
         TFolderMode::fmPortable,
         bareBin,
         {}},
        {"bare read-only folder without media: the user's folder, nothing to seed",
         bareBin,
         {},
         {},
         false,
         TFolderMode::fmInstalled,
         user,
         {}},
    };
    for (const Case& c : cases) {
        TDataFolderInputs in;
        in.programFolder = c.program;
        in.installedMediaFolder = c.installed;
        in.userFolder = user;
        in.explicitFolder = c.explicitFolder;
        // Writability is injected, so the cases need no real permission changes; the lambda
        // ignores the path and gives the case's flag for every folder asked about.
        in.isWritable = [&c](const QString&) { return c.writable; };
        const TDataFolderChoice choice = ChooseDataFolder(in);
        EXPECT_EQ(int(choice.mode), int(c.mode)) << c.what;
        // Expected folders are passed through QDir::cleanPath, so the chooser must return cleaned
        // paths.
        EXPECT_EQ(choice.folder, QDir::cleanPath(c.folder)) << c.what;
        EXPECT_EQ(choice.seedFolder, c.seed.isEmpty() ? QString() : QDir::cleanPath(c.seed)) << c.what;
    }
}

TEST(DataFolderChoice, WritabilityIsTriedNotGuessed)
{
    QTemporaryDir tmp;
    // An existing folder the test can write to must be reported writable.
    EXPECT_TRUE(IsWritableFolder(tmp.path()));
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(IsWritableFolder(tmp.filePath(QStringLiteral("missing"))));
    // The probe leaves nothing behind.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root: permission bits do not make a folder read-only";
    }
    const QString ro = tmp.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    // Owner read and execute only, so creating entries inside fails for a non-root user.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(IsWritableFolder(ro));
    // Write permission is given back so QTemporaryDir can delete the tree afterwards.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DataFolderSeeding, CopiesShippedMediaOnceAndKeepsTheUsersChanges)
{
    QTemporaryDir tmp;
    const QString share = tmp.filePath(QStringLiteral("share/corvala"));
    makeMedia(share);
    // Installed files are read-only; the user's copies must be editable.
    const QString sharedPrize = share + QStringLiteral("/Prize/优盘.png");
    // The source copy is made read-only so the test can require that the user's copy comes out
    // owner-writable.
    QFile::setPermissions(sharedPrize, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // A Data folder in the media must not reach the user folder.
    writeFile(share + QStringLiteral("/Data/should-not-be-copied"), "x");

    TDataFolderChoice choice;
    // The choice is built by hand, so only the seeding is exercised, not the folder choice.
    choice.mode = TFolderMode::fmInstalled;
    choice.folder = tmp.filePath(QStringLiteral("user/corvala"));
    choice.seedFolder = share;
    // What an interrupted first start left behind is redone.
    writeFile(choice.folder + QStringLiteral("/Skins.part/half.png"), "half");

    QString error;
    ASSERT_TRUE(SeedDataFolder(choice, &error)) << error.toStdString();
    const QString user = choice.folder;
    EXPECT_EQ(readFile(user + QStringLiteral("/Media/Systems/bar.png")), "bar");
    EXPECT_EQ(readFile(user + QStringLiteral("/Skins/Default/form.png")), "form");
    EXPECT_EQ(readFile(user + QStringLiteral("/Music/Start/鼓声滚动.mp3")), "drum");
    EXPECT_EQ(readFile(user + QStringLiteral("/Help/corvala.html")), "help");
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/Template")).isDir());
    // The leftover .part folder is removed, and none of its contents end up in the finished Skins
    // folder.
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/Skins.part")));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/Skins/half.png")));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/Data")));
    EXPECT_TRUE(QFile::permissions(user + QStringLiteral("/Prize/优盘.png")) & QFile::WriteOwner);

    // The user's changes survive the next start; a folder the user removed
    // entirely comes back.
    writeFile(user + QStringLiteral("/Prize/优盘.png"), "the user's own picture");
    // A single deleted file inside a folder that still exists stays deleted after the next seed,
    // unlike the Help folder removed as a whole.
    QFile::remove(user + QStringLiteral("/Media/Systems/bar.png"));
    QDir(user + QStringLiteral("/Help")).removeRecursively();
    ASSERT_TRUE(SeedDataFolder(choice, &error)) << error.toStdString();
    EXPECT_EQ(readFile(user + QStringLiteral("/Prize/优盘.png")), "the user's own picture");
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/Media/Systems/bar.png")));
    EXPECT_EQ(readFile(user + QStringLiteral("/Help/corvala.html")), "help");
}

TEST(DataFolderSeeding, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("file")), "x");
    TDataFolderChoice choice;
    // "file" is a plain file, so no folder can be created beneath it.
    choice.folder = tmp.filePath(QStringLiteral("file/sub"));
    QString error;
    EXPECT_FALSE(SeedDataFolder(choice, &error));
    // Only the fixed part of the message is matched, since the rest may name the path.
    EXPECT_TRUE(error.contains(QStringLiteral("无法写入数据文件夹"))) << error.toStdString();
}

TEST(DataFolderSeeding, AppdirArgumentIsTakenOutAndBecomesTheCurrentFolder)
{
    QTemporaryDir tmp;
    const QString event = tmp.filePath(QStringLiteral("event A"));
    // The current folder is process-wide state, so it is saved here and restored at the end for
    // the tests that follow.
    const QString before = TAppPaths::currentFolder();

    // The option and its value are taken out, while the other arguments keep their order.
    QStringList args = {QStringLiteral("settings"), QStringLiteral("--appdir"), event, QStringLiteral("x")};
    QString error;
    ASSERT_TRUE(TAppPaths::selectForProcess(args, &error)) << error.toStdString();
    EXPECT_EQ(args, (QStringList{QStringLiteral("settings"), QStringLiteral("x")}));
    EXPECT_EQ(TAppPaths::currentFolder(), QDir::cleanPath(event));
    // Selecting the folder also creates it.
    EXPECT_TRUE(QFileInfo(event).isDir());

    const QString other = tmp.filePath(QStringLiteral("event B"));
    // The value may also be attached to the option with "=".
    args = {QStringLiteral("--appdir=") + other};
    ASSERT_TRUE(TAppPaths::selectForProcess(args, &error)) << error.toStdString();
    EXPECT_TRUE(args.isEmpty());
    EXPECT_EQ(TAppPaths::currentFolder(), QDir::cleanPath(other));

    // A missing value, in either spelling, makes selection fail with a message.
    for (const QStringList& bad : {QStringList{QStringLiteral("--appdir")}, QStringList{QStringLiteral("--appdir=")}}) {
        args = bad;
        error.clear();
        EXPECT_FALSE(TAppPaths::selectForProcess(args, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    TAppPaths::setCurrentFolder(before == QCoreApplication::applicationDirPath() ? QString() : before);
}
