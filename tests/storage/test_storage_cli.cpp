// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "TestConfig.h"

#include "storage/TIniFileEx.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Runs the built corvala-cli and waits up to 30000 ms (30 s). A timeout or a crash leaves exitCode
// at -1, so every exit-code check below then fails.
TRun runCli(const QStringList& args)
{
    return RunProgram(QStringLiteral(CORVALA_CLI_PATH), args, 30000);
}

class StorageCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skips instead of failing when no program exists at CORVALA_CLI_PATH. RunAllTests then
        // reports the whole program as skipped, not passed.
        if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
            GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
        }
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Each test gets a fresh temporary folder that is removed with the fixture, so files written
    // by one test never reach another.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(StorageCliTest, IniDumpGetAndSet)
{
    const QString name = path(QStringLiteral("config.ini"));
    {
        // The block scope destroys the TIniFileEx before the CLI runs. UpdateFile must succeed so
        // the program has a written file to read.
        TIniFileEx ini(name);
        ini.WriteString(QStringLiteral("系统设置"), QStringLiteral("MainTitle"), QStringLiteral("年会"));
        ini.WriteString(QStringLiteral("系统设置"), QStringLiteral("List"), QStringLiteral("a\r\nb"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    TRun run = runCli({QStringLiteral("ini"), QStringLiteral("dump"), name});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The dump prints "[section]" and key=value lines ending in \n. The CR LF inside List's value
    // comes out as the four characters \r\n, which keeps each entry on one line.
    EXPECT_EQ(run.out, QStringLiteral("[系统设置]\nMainTitle=年会\nList=a\\r\\nb\n"));

    // The key is given as "maintitle" but the file holds "MainTitle", so get must match keys
    // regardless of case.
    run = runCli(
        {QStringLiteral("ini"), QStringLiteral("get"), name, QStringLiteral("系统设置"), QStringLiteral("maintitle")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("年会\n"));
    run = runCli(
        {QStringLiteral("ini"), QStringLiteral("get"), name, QStringLiteral("系统设置"), QStringLiteral("Missing")});
    // A missing key gives exit code 1 and nothing on standard output, so a caller can tell an
    // absent key from an empty value.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());

    run = runCli({QStringLiteral("ini"), QStringLiteral("set"), name, QStringLiteral("Sound"), QStringLiteral("Volume"),
                  QStringLiteral("80")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Reading the value back through TIniFileEx checks that set created both the new section and
    // the key in a form the library parses.
    EXPECT_EQ(TIniFileEx(name).ReadInteger(QStringLiteral("Sound"), QStringLiteral("Volume"), 0), 80);
}

// A text GBK cannot hold is stored as it is (GB18030): setting it twice
// changes the one section, and names the file syntax cannot hold are refused.
TEST_F(StorageCliTest, IniSetKeepsEveryCharacterOrRefuses)
{
    const QString name = path(QStringLiteral("config.ini"));
    // The first value holds a character outside the Basic Multilingual Plane. On the second pass
    // the value is replaced, and ReadSections must still list exactly one section, so set updates
    // the section instead of adding a copy.
    for (const QString& value : {QStringLiteral("李䶮 🎉"), QStringLiteral("李䶮的奖")}) {
        const TRun run = runCli({QStringLiteral("ini"), QStringLiteral("set"), name, QStringLiteral("奖项䶮"),
                                 QStringLiteral("Title"), value});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        TIniFileEx ini(name);
        EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("奖项䶮")});
        EXPECT_EQ(ini.ReadString(QStringLiteral("奖项䶮"), QStringLiteral("Title"), {}), value);
    }
    // Takes a snapshot of the file's lines before the refused sets, so the final check proves that
    // a refusal writes nothing.
    const QByteArray before = TIniFileEx(name).PlainLines().join(u'\n').toUtf8();
    // Three names the file syntax cannot hold: a section containing ']', a key containing '=', and
    // an empty key.
    for (const QStringList& names :
         {QStringList{QStringLiteral("A]B"), QStringLiteral("k")},
          QStringList{QStringLiteral("S"), QStringLiteral("k=v")}, QStringList{QStringLiteral("S"), QString()}}) {
        const TRun run =
            runCli({QStringLiteral("ini"), QStringLiteral("set"), name, names.at(0), names.at(1), QStringLiteral("x")});
        EXPECT_EQ(run.exitCode, 1) << names.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("cannot be stored"))) << run.err.toStdString();
    }
    EXPECT_EQ(TIniFileEx(name).PlainLines().join(u'\n').toUtf8(), before);
}

TEST_F(StorageCliTest, DamagedIniFileIsReportedAndLeftAlone)
{
    const QString name = path(QStringLiteral("config.ini"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A single line that is not in hex form. Both dump and set must exit with 1 and report the
    // parse error.
    file.write("NOT-HEX\r\n");
    file.close();
    for (const QStringList& args : {QStringList{QStringLiteral("ini"), QStringLiteral("dump"), name},
                                    QStringList{QStringLiteral("ini"), QStringLiteral("set"), name, QStringLiteral("S"),
                                                QStringLiteral("k"), QStringLiteral("v")}}) {
        const TRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(u"Error: not a Hex String")) << run.err.toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("NOT-HEX\r\n"));
    // The content is unchanged byte for byte, and no second file has appeared in the folder beside
    // config.ini.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("config.ini")}));
}

TEST_F(StorageCliTest, PackCreateListAndExtract)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("base/Data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("out"));
    QFile file(path(QStringLiteral("base/Data/x.db")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    const QString pack = path(QStringLiteral("export.xpz"));
    TRun run = runCli({QStringLiteral("pack"), QStringLiteral("create"), pack, path(QStringLiteral("base")),
                       QStringLiteral("Data/x.db")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = runCli({QStringLiteral("pack"), QStringLiteral("list"), pack});
    EXPECT_EQ(run.exitCode, 0);
    // Each list line gives the entry name with a backslash separator, then its start 0 and length
    // 5 ("12345"), separated by tabs.
    EXPECT_EQ(run.out, QStringLiteral("Data\\x.db\t0\t5\n"));
    run = runCli({QStringLiteral("pack"), QStringLiteral("extract"), pack, path(QStringLiteral("out"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out/Data/x.db"))));
}

TEST_F(StorageCliTest, ExtractRefusesAParentFolderEntry)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("out/inner"));
    // Two 2-byte entries over the content "okno": "ok" at 0 and "no" at 2. The second name starts
    // with ..\, which leads out of out/inner into out.
    const QByteArray directory("ok.txt| 0| 2\r\n..\\escaped.txt| 2| 2\r\n");
    uchar length[4];
    // The directory is preceded by its size as 4 little-endian bytes, the same layout rawPack
    // builds.
    qToLittleEndian<quint32>(quint32(directory.size()), length);
    const QString pack = path(QStringLiteral("evil.xpz"));
    QFile file(pack);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(length), 4);
    file.write(directory + "okno");
    file.close();

    const TRun run =
        runCli({QStringLiteral("pack"), QStringLiteral("extract"), pack, path(QStringLiteral("out/inner"))});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.err.isEmpty());
    // Even ok.txt, which comes first and is valid, must not be written; the test requires the
    // whole extraction to be refused.
    EXPECT_TRUE(QDir(path(QStringLiteral("out/inner"))).isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/escaped.txt"))));
}
