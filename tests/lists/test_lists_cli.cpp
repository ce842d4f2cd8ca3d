// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "TestConfig.h"

#include "core/export/TExportTable.h"
#include "core/export/XlsxExport.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test starts the built corvala-cli as a separate process through RunProgram, passing 120000
// as its limit, and checks the exit code and captured stdout/stderr that come back.
TRun runCli(const QStringList& args)
{
    return RunProgram(QStringLiteral(CORVALA_CLI_PATH), args, 120000);
}

class ListsCli : public ::testing::Test
{
protected:
    // Each test gets a fresh application folder created by "init --sample-prizes", so lists start
    // as a single empty list 1 named 默认名单, as the first and last checks expect.
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
            GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
        }
        ASSERT_TRUE(m_dir.isValid());
        m_app = m_dir.filePath(QStringLiteral("app"));
        const TRun init = runCli({QStringLiteral("init"), m_app, QStringLiteral("--sample-prizes")});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }

    // Holds the app folder and every generated input file; QTemporaryDir removes them when the
    // fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_app;
};

TEST_F(ListsCli, InitImportXlsxThenDrawFromIt)
{
    EXPECT_TRUE(QFile::exists(m_app + QStringLiteral("/Data/Corvadata.db")));
    TRun lists = runCli({QStringLiteral("lists"), m_app});
    ASSERT_EQ(lists.exitCode, 0) << lists.err.toStdString();
    // The lists command prints id, name and entry count separated by tabs, one line per list.
    EXPECT_EQ(lists.out.toStdString(), "1\t默认名单\t0\n");

    TExportTable table;
    table.titles = {QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门")};
    // Numbers 1001 to 1020 go in, and the extra row repeats 1001/员工1 with only the department
    // changed; with columns 1 and 2 imported, it is reported as a duplicate yet still counted,
    // giving 21 entries.
    for (int i = 1; i <= 20; ++i) {
        table.rows.append({1000 + i, QStringLiteral("员工%1").arg(i), QStringLiteral("销售部")});
    }
    table.rows.append({1001, QStringLiteral("员工1"), QStringLiteral("重复行")});
    const QString file = m_dir.filePath(QStringLiteral("名单.xlsx"));
    QString error;
    ASSERT_TRUE(XlsxExport::writeFile(table, file, &error)) << error.toStdString();

    // Columns 1 and 2 are joined with "-", producing entries such as "1001-员工1", which is what the
    // draw output is searched for below.
    const TRun import = runCli({QStringLiteral("import"), m_app, file, QStringLiteral("--list"),
                                QStringLiteral("默认名单"), QStringLiteral("--columns"), QStringLiteral("1,2"),
                                QStringLiteral("--separator"), QStringLiteral("-")});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    EXPECT_EQ(import.out.toStdString(), "数据导入完成！本次导入21条记录(其中重复记录1条)。\n");
    lists = runCli({QStringLiteral("lists"), m_app});
    EXPECT_EQ(lists.out.toStdString(), "1\t默认名单\t21\n");

    const TRun draw = runCli({QStringLiteral("draw"), m_app, QStringLiteral("--prize"), QStringLiteral("0"),
                              QStringLiteral("--rounds"), QStringLiteral("1")});
    ASSERT_EQ(draw.exitCode, 0) << draw.err.toStdString() << draw.out.toStdString();
    // Every imported number starts with 10, so any drawn entry printed after a two-space indent
    // matches "\n  10".
    EXPECT_TRUE(draw.out.contains(QStringLiteral("\n  10"))) << draw.out.toStdString();
    EXPECT_TRUE(draw.out.contains(QStringLiteral("-员工"))) << draw.out.toStdString();
}

TEST_F(ListsCli, TextImportSkipsDuplicatesAndGenerateAppendsARun)
{
    const QString file = m_dir.filePath(QStringLiteral("list.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is GBK with CRLF line ends; the second line has only two fields, and A1 appears
    // twice, so skip mode keeps 2 records and drops 1.
    f.write(TextCodec::toGbk(QStringLiteral("A1,张三,销售\r\nA2,李四\r\nA1,王五\r\n")));
    f.close();
    const TRun import = runCli({QStringLiteral("import"), m_app, file, QStringLiteral("--list"),
                                QStringLiteral("默认名单"), QStringLiteral("--duplicates"), QStringLiteral("skip")});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    EXPECT_EQ(import.out.toStdString(), "数据导入完成！本次导入2条记录，去除1条重复记录。\n");

    // From 1 to 20 with digit 4 excluded (4 and 14), 18 numbers are generated; padded to three
    // digits with prefix A they do not clash with A1 or A2, so the list reaches 2 + 18 = 20.
    const TRun gen =
        runCli({QStringLiteral("generate"), m_app, QStringLiteral("--list"), QStringLiteral("默认名单"),
                QStringLiteral("--from"), QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("20"),
                QStringLiteral("--digits"), QStringLiteral("3"), QStringLiteral("--prefix"), QStringLiteral("A"),
                QStringLiteral("--exclude"), QStringLiteral("4")});
    ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();
    EXPECT_EQ(gen.out.toStdString(), "generated 18 numbers into \"默认名单\"\n");
    const TRun lists = runCli({QStringLiteral("lists"), m_app});
    EXPECT_EQ(lists.out.toStdString(), "1\t默认名单\t20\n");
}

TEST_F(ListsCli, BadInputIsAClearErrorWithNonZeroExit)
{
    const QString missing = m_dir.filePath(QStringLiteral("none.xlsx"));
    const QString broken = m_dir.filePath(QStringLiteral("broken.xlsx"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes begin with the zip local-header signature but hold no archive, so the CLI must
    // report the file as damaged (损坏) rather than missing (不存在).
    f.write("PK\x03\x04 not really a zip");
    f.close();
    // Each case pairs a command line with a substring that must appear on stderr; the third case
    // omits --list and must yield the usage text.
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{QStringLiteral("import"), m_app, missing, QStringLiteral("--list"), QStringLiteral("默认名单")}, "不存在"},
        {{QStringLiteral("import"), m_app, broken, QStringLiteral("--list"), QStringLiteral("默认名单")}, "损坏"},
        {{QStringLiteral("import"), m_app, broken}, "usage"},
        {{QStringLiteral("generate"), m_app, QStringLiteral("--list"), QStringLiteral("无此名单"),
          QStringLiteral("--from"), QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("5")},
         "no list named"},
        {{QStringLiteral("generate"), m_app, QStringLiteral("--list"), QStringLiteral("默认名单"),
          QStringLiteral("--from"), QStringLiteral("5"), QStringLiteral("--to"), QStringLiteral("5")},
         "起始数和结束数不能相同"},
        {{QStringLiteral("generate"), m_app, QStringLiteral("--list"), QStringLiteral("默认名单"),
          QStringLiteral("--from"), QStringLiteral("9"), QStringLiteral("--to"), QStringLiteral("5")},
         "起始数不能大于结束数"},
        {{QStringLiteral("generate"), m_app, QStringLiteral("--list"), QStringLiteral("默认名单"),
          QStringLiteral("--from"), QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("5"),
          QStringLiteral("--exclude"), QStringLiteral("47")},
         "--exclude"},
        {{QStringLiteral("lists"), m_dir.filePath(QStringLiteral("nowhere"))}, "no database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const TRun run = runCli(c.args);
        EXPECT_NE(run.exitCode, 0);
        // A -1 exit code is also rejected, so only an ordinary nonzero exit from the CLI passes.
        EXPECT_NE(run.exitCode, -1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    // None of the failed commands may have added rows: the default list still holds 0 entries.
    const TRun lists = runCli({QStringLiteral("lists"), m_app});
    EXPECT_EQ(lists.out.toStdString(), "1\t默认名单\t0\n");
}

} // namespace
