// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "TestConfig.h"

#include "core/TAppPaths.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/prizes/PrizeFile.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every run goes through the draw subcommand, so the first element of args is taken as the program
// folder and the options follow it. The value 60000 is passed straight to RunProgram as its limit
// for the child process.
TRun runCli(const QStringList& args)
{
    return RunProgram(QStringLiteral(CORVALA_CLI_PATH), QStringList{QStringLiteral("draw")} + args, 60000);
}

// Keeps only lines that start with two spaces and drops those two characters, which is how the
// tests tell winner numbers apart from the round headers on standard output. Order is kept, so two
// runs can be compared line by line. Splitting is on '\n' alone, so any '\r' would stay on the end
// of a number.
QStringList winnerLines(const QString& out)
{
    QStringList numbers;
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("  "))) {
            numbers << line.mid(2);
        }
    }
    return numbers;
}

// A program folder with 30 candidates and two prizes.
class DrawCliTest : public ::testing::Test
{
protected:
    // Skipping here stops every test before any folder is built when the executable is absent.
    // Both folders get identical content, so a second folder can repeat a seeded draw from the
    // same start without seeing the first run's winners.
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
            GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
        }
        for (QTemporaryDir* dir : {&m_a, &m_b}) {
            makeProgramFolder(dir->path());
        }
    }

    // The database is closed before the prize file is written and before any CLI run, because the
    // CLI refuses a database that another program holds open (see the last test). Prize 0 allows 2
    // places at 1 per round; prize 1 allows 10 places at 4 per round.
    static void makeProgramFolder(const QString& folder)
    {
        const TAppPaths paths = TAppPaths::forFolder(folder);
        ASSERT_TRUE(paths.ensureFolders());
        {
            TLotteryDatabase db(QStringLiteral("cli-fixture"));
            QString error;
            ASSERT_TRUE(db.open(paths.DatabaseFile, &error)) << error.toStdString();
            QList<TCandidate> rows;
            for (int i = 1; i <= 30; ++i) {
                TCandidate c;
                // A field width of 3 padded with '0' turns 1 into N001 and 30 into N030, so every
                // number is distinct and they sort in creation order.
                c.Number = QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'));
                c.Group_ID = 1;
                rows << c;
            }
            int added = 0;
            ASSERT_TRUE(TCandidateStore(db).addCandidates(rows, &added));
            db.close();
        }
        TPrizes prizes(2);
        prizes[0].Prize = QStringLiteral("一等奖");
        prizes[0].Total = 2;
        prizes[0].EachDraw = 1;
        prizes[1].Prize = QStringLiteral("三等奖");
        prizes[1].Total = 10;
        prizes[1].EachDraw = 4;
        TIniFileEx file(paths.PrizeFile);
        ASSERT_TRUE(SavePrizes(prizes, file));
    }

    // Reads Accumul from the prize file on disk, so it shows what the CLI process saved rather
    // than anything held in this process. index must be within the loaded list, since at() is
    // used.
    static int accumul(const QString& folder, int index)
    {
        TIniFileEx file(TAppPaths::forFolder(folder).PrizeFile);
        TPrizes prizes;
        LoadPrizes(prizes, file);
        return prizes.at(index).Accumul;
    }

    QTemporaryDir m_a;
    QTemporaryDir m_b;
};

} // namespace

// Prize 1 has 10 places at 4 a round, so --all draws 4, 4 and then 2. The output therefore ends at
// round 3 with 2 winners, shows no round 4, prints 10 distinct numbers, and the file count reaches
// 10.
TEST_F(DrawCliTest, SeededDrawsAreReproducibleAndStoredLikeTheProgramDoes)
{
    const QStringList args = {QStringLiteral("--prize"), QStringLiteral("1"), QStringLiteral("--all"),
                              QStringLiteral("--seed"), QStringLiteral("42")};
    const TRun a = runCli(QStringList{m_a.path()} + args);
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    EXPECT_TRUE(a.err.contains(QStringLiteral("seed 42"))) << "a seeded run says so";
    EXPECT_TRUE(a.out.contains(QStringLiteral("Round 3, batch 3, 2 winners")));
    EXPECT_FALSE(a.out.contains(QStringLiteral("Round 4")));
    const QStringList winners = winnerLines(a.out);
    ASSERT_EQ(winners.size(), 10);
    EXPECT_EQ(QSet<QString>(winners.begin(), winners.end()).size(), 10);
    EXPECT_EQ(accumul(m_a.path(), 1), 10);

    // The second folder starts with the same candidates and prizes, so seed 42 must give the same
    // winners in the same order.
    const TRun b = runCli(QStringList{m_b.path()} + args);
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_EQ(winnerLines(b.out), winners);

    const TAppPaths paths = TAppPaths::forFolder(m_a.path());
    {
        TLotteryDatabase db(QStringLiteral("cli-check"));
        QString error;
        ASSERT_TRUE(db.open(paths.DatabaseFile, &error));
        // Rows for prize index 1, read in ID order, must equal the printed list, so the CLI stores
        // winners in the order it prints them.
        QSqlQuery q(db.connection());
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT Number FROM winners WHERE PrizeID = 1 AND Prize = '三等奖' ORDER BY ID")));
        QStringList stored;
        while (q.next()) {
            stored << q.value(0).toString();
        }
        EXPECT_EQ(stored, winners);
    }

    QFile history(paths.HistoryFile);
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    // The history file is decoded from GBK. Its header line names the prize, batch 3 and 2
    // winners, and the file ends with CRLF.
    const QString text = TextCodec::fromGbk(history.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(" 奖项名称:三等奖  批次:3  中奖人数:2  中奖时间:")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));

    // The prize is finished now.
    const TRun again = runCli(QStringList{m_a.path()} + args);
    // All 10 places are taken, so a third run with the same arguments exits with 1 and says why.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already finished"))) << again.err.toStdString();
}

// Prize 0 draws 1 per round, so --rounds 1 gives one winner and a stored count of 1. Without
// --seed, nothing about a seed is printed.
TEST_F(DrawCliTest, RoundsLimitTheRunAndBadArgumentsAreRefused)
{
    TRun run = runCli(
        {m_a.path(), QStringLiteral("--prize"), QStringLiteral("0"), QStringLiteral("--rounds"), QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(winnerLines(run.out).size(), 1);
    EXPECT_FALSE(run.err.contains(QStringLiteral("seed"))) << "the real source is quiet";
    EXPECT_EQ(accumul(m_a.path(), 0), 1);

    // Exit code 2 marks rejected arguments: no --prize at all, or --all combined with --rounds.
    EXPECT_EQ(runCli({m_a.path()}).exitCode, 2);
    EXPECT_EQ(runCli({m_a.path(), QStringLiteral("--prize"), QStringLiteral("0"), QStringLiteral("--all"),
                      QStringLiteral("--rounds"), QStringLiteral("2")})
                  .exitCode,
              2);
    // Only two prizes exist, so index 7 is refused with exit code 1 rather than 2.
    run = runCli({m_a.path(), QStringLiteral("--prize"), QStringLiteral("7")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("does not exist")));
}

TEST_F(DrawCliTest, RefusesADatabaseThatARunningProgramHolds)
{
    TLotteryDatabase db(QStringLiteral("cli-running-program"));
    QString error;
    // This process keeps the database open for the whole CLI run. The CLI must exit with 1 and
    // report it as in use, and the prize file must still hold 0 afterwards, so nothing was drawn.
    ASSERT_TRUE(db.open(TAppPaths::forFolder(m_a.path()).DatabaseFile, &error));
    const TRun run = runCli({m_a.path(), QStringLiteral("--prize"), QStringLiteral("0")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("in use"))) << run.err.toStdString();
    db.close();
    EXPECT_EQ(accumul(m_a.path(), 0), 0);
}
