// SPDX-License-Identifier: GPL-3.0-or-later
// The draw under faults: a full disk or an I/O error at each file step of a
// round, the process killed at each step and at random moments, and two
// copies on one program folder. After each trial the next start must show
// winner rows, drawn counts (Accumul) and History.txt in agreement.
#include "DrawTestFixture.h"
#include "TestConfig.h"
#include "draw/task/TDrawStartup.h"

#include "core/TfrmPublic.h"
#include "core/db/TDrawLog.h"
#include "core/db/TWinnerTextExport.h"
#include "core/records/TDrawHistory.h"
#include "draw/task/TDrawEnvironment.h"
#include "draw/task/TDrawJournal.h"
#include "storage/FileFault.h"
#include "storage/PackFile.h"
#include "storage/TAtomicFile.h"
#include "storage/TextCodec.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

using FileFault::Op;

namespace {

// What the hook does at the numbered file step (counted from 1).
struct TFaultPlan
{
    enum TMode {
        mNone,
        mFailOnce, // that step fails, the later ones work (a passing I/O error)
        mFailFrom, // that step and every later one fail (the disk is full)
        mKill, // the process dies at that step
    };
    TMode mode = mNone;
    int at = 0;
    int err = 0;
    QByteArray pathPart; // only steps on paths holding this count, when set
    int seen = 0;
};
TFaultPlan g_plan;

int faultHook(Op, const QByteArray& path)
{
    if (!g_plan.pathPart.isEmpty() && !path.contains(g_plan.pathPart)) {
        return 0;
    }
    const int step = ++g_plan.seen;
    switch (g_plan.mode) {
    case TFaultPlan::mFailOnce:
        return step == g_plan.at ? g_plan.err : 0;
    case TFaultPlan::mFailFrom:
        return step >= g_plan.at ? g_plan.err : 0;
    case TFaultPlan::mKill:
        if (step == g_plan.at) {
            ::raise(SIGKILL);
        }
        return 0;
    case TFaultPlan::mNone:
        break;
    }
    return 0;
}

void setPlan(TFaultPlan::TMode mode, int at = 0, int err = 0, const QByteArray& pathPart = {})
{
    g_plan = {};
    g_plan.mode = mode;
    g_plan.at = at;
    g_plan.err = err;
    g_plan.pathPart = pathPart;
    FileFault::setHook(mode == TFaultPlan::mNone ? nullptr : &faultHook);
}

// One start of the program on a folder, the way the program starts: the data
// module (lock, stale temporaries, settings, prizes, database, recovery) and
// the draw task over it.
class TProgram
{
public:
    explicit TProgram(const QString& folder, quint64 seed = QRandomGenerator::global()->generate64())
        : data(folder)
        , random(seed)
    {
        started = TDrawStartup::Start(data);
        if (started) {
            task = std::make_unique<TDrawTask>(TDrawEnvironment::fromDataModule(data, clock, random, &current), view);
        }
    }

    // Start, a few ticks, stop; after a stop the next round is readied first.
    void playRound(int prizeIndex)
    {
        if (task->PrizeIndex() != prizeIndex || !task->active()) {
            task->OpenTask();
            task->SelectPrize(prizeIndex, false);
        }
        if (task->State() == dsContinue) {
            clock.advance(1000);
            task->MainButtonClick();
        }
        if (task->State() != dsReady) {
            return;
        }
        task->MainButtonClick();
        for (int i = 0; i < 3; ++i) {
            clock.advanceMs(40);
            task->RollTick();
        }
        clock.advance(1000);
        task->MainButtonClick();
    }

    TfrmPublic data;
    bool started = false;
    TFakeClock clock;
    TSeededRandom random;
    TCurrentPrize current;
    TFakeDrawView view;
    std::unique_ptr<TDrawTask> task;
};

int queryInt(const TLotteryDatabase& db, const QString& sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return -1;
    }
    return q.value(0).toInt();
}

QString describe(const TFaultPlan& plan)
{
    return QStringLiteral("mode %1 at step %2 errno %3").arg(int(plan.mode)).arg(plan.at).arg(plan.err);
}

TPrize manyPlaces(const QString& title, int eachDraw)
{
    TPrize p;
    p.Prize = title;
    p.PrizeName = title + QStringLiteral("礼品");
    p.Total = 100000;
    p.EachDraw = eachDraw;
    return p;
}

// The exits under a full disk say that their saves failed, and every
// recovery names its prizes: expected here, hundreds of times.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtInfoMsg || (type == QtWarningMsg && text.startsWith(QStringLiteral("Saving the")))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

class DrawFaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setPlan(TFaultPlan::mNone);
        qInstallMessageHandler(&quietMessages);
    }
    void TearDown() override
    {
        setPlan(TFaultPlan::mNone);
        qInstallMessageHandler(nullptr);
    }

    // A program folder with two prizes of many places and 400 candidates.
    static void makeFolder(const QString& folder, bool eachWinningOnce = true)
    {
        TProgram p(folder);
        ASSERT_TRUE(p.started) << p.data.startupErrors().join(u'\n').toStdString();
        p.data.settings().EachWinningOnce = eachWinningOnce;
        p.data.prizes() = {manyPlaces(QStringLiteral("一等奖"), 3), manyPlaces(QStringLiteral("二等奖"), 2)};
        QString error;
        ASSERT_TRUE(p.data.SavePrizes(&error)) << error.toStdString();
        QList<TCandidate> rows;
        for (int i = 1; i <= 400; ++i) {
            TCandidate c;
            c.Number = QStringLiteral("李䶮%1").arg(i, 4, 10, QLatin1Char('0'));
            c.Group_ID = 1;
            rows << c;
        }
        int added = 0;
        TDbError dbError;
        ASSERT_TRUE(TCandidateStore(*p.data.database()).addCandidates(rows, &added, &dbError));
    }

    // The next start: every prize's count equals its rows, the latest round
    // is in History.txt (in memory and on disk), no note and no temporary
    // file is left, and no file came out short.
    static void expectConsistent(const QString& folder, const QString& trial)
    {
        setPlan(TFaultPlan::mNone);
        TProgram p(folder);
        ASSERT_TRUE(p.started) << trial.toStdString() << ": " << p.data.startupErrors().join(u'\n').toStdString();
        const TLotteryDatabase& db = *p.data.database();
        for (qsizetype i = 0; i < p.data.prizes().size(); ++i) {
            EXPECT_EQ(p.data.prizes().at(i).Accumul,
                      queryInt(db, QStringLiteral("SELECT COUNT(*) FROM winners WHERE PrizeID = %1").arg(i)))
                << trial.toStdString() << ": prize " << i;
        }
        EXPECT_EQ(p.data.prizes().size(), 2) << trial.toStdString() << ": prizes.cfg lost prizes";
        // No winner without its log entry, no entry without its winners.
        const TDrawLogCheck logCheck = TDrawLog::Verify(db.connection());
        EXPECT_TRUE(logCheck.Ok) << trial.toStdString() << ": " << logCheck.Problem.toStdString();
        if (p.data.settings().EachWinningOnce) {
            EXPECT_EQ(queryInt(db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT Number) FROM winners")), 0)
                << trial.toStdString() << ": a candidate won twice";
        }
        QSqlQuery latest(db.connection());
        ASSERT_TRUE(latest.exec(QStringLiteral("SELECT Prize, BatchNo, COUNT(*) FROM winners GROUP BY PrizeID, BatchNo "
                                               "ORDER BY MAX(ID) DESC LIMIT 1")));
        if (latest.next()) {
            const QString header = TDrawHistory::HeaderLine(latest.value(0).toString(), latest.value(1).toInt(),
                                                            latest.value(2).toInt(), QDateTime());
            QStringList onDisk;
            ASSERT_TRUE(TDrawHistory::Load(p.data.paths().HistoryFile, &onDisk, nullptr));
            for (const QStringList* lines :
                 {static_cast<const QStringList*>(&p.data.HistoryLines), static_cast<const QStringList*>(&onDisk)}) {
                const bool found = std::any_of(lines->cbegin(), lines->cend(),
                                               [&](const QString& line) { return line.startsWith(header); });
                EXPECT_TRUE(found) << trial.toStdString() << ": History.txt misses " << header.toStdString();
            }
        }
        EXPECT_FALSE(QFile::exists(TDrawJournal::fileNameIn(p.data.paths().DataPath))) << trial.toStdString();
        for (const QString& dir : {p.data.paths().AppPath, p.data.paths().DataPath}) {
            for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
                EXPECT_FALSE(QRegularExpression(QStringLiteral("\\.~[A-Za-z0-9]{6}$")).match(name).hasMatch())
                    << trial.toStdString() << ": left " << name.toStdString();
            }
        }
    }

    QTemporaryDir m_root{scratchFolderTemplate()};
};

// The file steps of one round in a folder that already has a round behind it.
int countRoundSteps(const QString& folder)
{
    TProgram p(folder);
    p.playRound(0);
    setPlan(TFaultPlan::mFailOnce, -1, 0);
    p.playRound(0);
    const int steps = g_plan.seen;
    setPlan(TFaultPlan::mNone);
    return steps;
}

} // namespace

TEST_F(DrawFaultsTest, AFullDiskOrAnIoErrorAtAnyStepOfARoundLosesNothing)
{
    const QString probe = m_root.filePath(QStringLiteral("probe"));
    makeFolder(probe);
    const int steps = countRoundSteps(probe);
    ASSERT_GE(steps, 18) << "journal, prizes.cfg and History.txt each take six steps";

    int trials = 0;
    for (const TFaultPlan::TMode mode : {TFaultPlan::mFailOnce, TFaultPlan::mFailFrom}) {
        for (const int err : {ENOSPC, EIO}) {
            for (int step = 1; step <= steps; ++step) {
                const QString folder = m_root.filePath(QStringLiteral("t%1").arg(++trials));
                makeFolder(folder);
                TFaultPlan plan;
                {
                    TProgram p(folder);
                    ASSERT_TRUE(p.started);
                    p.playRound(0);
                    ASSERT_TRUE(p.view.messages.isEmpty());
                    setPlan(mode, step, err);
                    plan = g_plan;
                    p.playRound(0);
                    // Every failure is told: a refused round or "saved, but".
                    EXPECT_FALSE(p.view.messages.isEmpty()) << describe(plan).toStdString();
                    // A full disk stays full through the exit's own saves.
                }
                setPlan(TFaultPlan::mNone);
                const QString trial = QStringLiteral("%1 (%2)").arg(trials).arg(describe(plan));
                // Nothing came out short: both files still load.
                TIniFileEx prizes(TAppPaths::forFolder(folder).PrizeFile);
                EXPECT_FALSE(prizes.hasError()) << trial.toStdString();
                EXPECT_EQ(prizes.ReadSections().size(), 2) << trial.toStdString();
                expectConsistent(folder, trial);
            }
        }
    }
    std::printf("[ faults   ] %d full-disk and I/O-error trials over %d file steps of a round\n", trials, steps);
}

TEST_F(DrawFaultsTest, AProcessKilledAtAnyStepOfARoundLeavesAConsistentFolder)
{
    const QString folder = m_root.filePath(QStringLiteral("killed"));
    makeFolder(folder);
    const int steps = countRoundSteps(folder);
    int killed = 0;
    for (int step = 1; step <= steps + 1; ++step) {
        for (const int prize : {0, 1}) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                TProgram p(folder);
                if (!p.started) {
                    ::_exit(3);
                }
                setPlan(TFaultPlan::mKill, step);
                p.playRound(prize);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(wasKilled || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "step " << step;
            EXPECT_EQ(wasKilled, step <= steps) << "step " << step;
            killed += wasKilled ? 1 : 0;
            expectConsistent(folder, QStringLiteral("killed at step %1 of prize %2").arg(step).arg(prize));
        }
    }
    std::printf("[ faults   ] %d runs killed at each of %d file steps\n", killed, steps);
}

TEST_F(DrawFaultsTest, AProcessKilledAtRandomMomentsLeavesAConsistentFolder)
{
    const QString folder = m_root.filePath(QStringLiteral("random"));
    // Rounds go on until the kill: candidates may win again here.
    makeFolder(folder, false);
    // The kill moments and the children's draws follow one seed; a failure
    // is replayed (as far as timing allows) with CORVALA_FAULT_SEED set to it.
    bool seeded = false;
    const quint64 seed = qEnvironmentVariable("CORVALA_FAULT_SEED").toULongLong(&seeded, 0);
    const quint64 runSeed = seeded ? seed : QRandomGenerator::global()->generate64();
    std::printf("[ faults   ] random kills with CORVALA_FAULT_SEED=%llu\n", static_cast<unsigned long long>(runSeed));
    std::fflush(stdout);
    QRandomGenerator moments(static_cast<quint32>(runSeed ^ (runSeed >> 32)));
    constexpr int kTrials = 150;
    int trials = 0;
    for (int trial = 0; trial < kTrials; ++trial, ++trials) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TProgram p(folder, runSeed + quint64(trial));
            if (!p.started) {
                ::_exit(3);
            }
            // Started (and recovered): from here on the kill falls into rounds.
            (void)!::write(ready[1], "r", 1);
            for (int round = 0;; ++round) {
                p.playRound(round % 7 == 3 ? 1 : 0);
                if (round % 11 == 5) {
                    QString error;
                    p.task->UndoLastBatch(&error);
                }
            }
        }
        ::close(ready[1]);
        // Every fifth kill may also fall into the start and its recovery.
        bool started = true;
        if (trial % 5 != 4) {
            char byte = 0;
            started = ::read(ready[0], &byte, 1) == 1;
        }
        ::close(ready[0]);
        ::usleep(useconds_t(moments.bounded(0, 25000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started && !WIFEXITED(status)) << "the child could not start: " << WEXITSTATUS(status);
        expectConsistent(folder, QStringLiteral("random kill %1 (CORVALA_FAULT_SEED=%2)").arg(trial).arg(runSeed));
        if (HasFailure()) {
            break;
        }
    }
    setPlan(TFaultPlan::mNone);
    TProgram last(folder);
    ASSERT_TRUE(last.started);
    const int rounds = queryInt(*last.data.database(),
                                QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT PrizeID, BatchNo FROM winners)"));
    std::printf("[ faults   ] %d runs killed at random moments, %d rounds stored in all\n", trials, rounds);
    EXPECT_GT(rounds, kTrials / 3) << "the kills should fall inside rounds, not only into the start";
}

// The first of two prizes is drawn while prizes.cfg cannot be written, then
// the second; both counts must be settled once the file can be written.
TEST_F(DrawFaultsTest, EveryUnsettledPrizeIsSettledNotOnlyTheLatest)
{
    const QString folder = m_root.filePath(QStringLiteral("pending"));
    makeFolder(folder);
    {
        TProgram p(folder);
        ASSERT_TRUE(p.started);
        setPlan(TFaultPlan::mFailFrom, 1, EIO, "prizes.cfg");
        p.playRound(0);
        p.playRound(0);
        p.playRound(1);
        EXPECT_EQ(p.view.messages.size(), 3);
        EXPECT_EQ(queryInt(*p.data.database(), QStringLiteral("SELECT COUNT(*) FROM winners")), 8);
    }
    setPlan(TFaultPlan::mNone);
    {
        // The file still says nothing was drawn.
        TIniFileEx prizes(TAppPaths::forFolder(folder).PrizeFile);
        EXPECT_EQ(prizes.ReadInteger(QStringLiteral("一等奖"), QStringLiteral("Accumul"), -1), 0);
        EXPECT_EQ(prizes.ReadInteger(QStringLiteral("二等奖"), QStringLiteral("Accumul"), -1), 0);
    }
    expectConsistent(folder, QStringLiteral("two pending prizes"));
    TProgram p(folder);
    EXPECT_EQ(p.data.prizes().at(0).Accumul, 6);
    EXPECT_EQ(p.data.prizes().at(1).Accumul, 2);
}

TEST_F(DrawFaultsTest, ASecondCopyOnTheFolderIsRefusedAndWritesNothing)
{
    const QString folder = m_root.filePath(QStringLiteral("two"));
    makeFolder(folder);
    auto first = std::make_unique<TProgram>(folder);
    ASSERT_TRUE(first->started);
    {
        TProgram second(folder);
        EXPECT_FALSE(second.started);
        EXPECT_FALSE(second.data.ownsFolder());
        EXPECT_TRUE(second.data.startupErrors().join(u'\n').contains(QStringLiteral("已经在使用")));
        first->playRound(0);
        // The second copy ends here; it must not write its stale counts.
    }
    TIniFileEx prizes(TAppPaths::forFolder(folder).PrizeFile);
    EXPECT_EQ(prizes.ReadInteger(QStringLiteral("一等奖"), QStringLiteral("Accumul"), -1), 3);

    // A writing command is refused while the program runs.
    QProcess cli;
    cli.start(QStringLiteral(CORVALA_CLI_PATH),
              {QStringLiteral("draw"), folder, QStringLiteral("--prize"), QStringLiteral("0")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("已经在使用")));
    cli.start(QStringLiteral(CORVALA_CLI_PATH),
              {QStringLiteral("ini"), QStringLiteral("set"), TAppPaths::forFolder(folder).ConfigFile,
               QStringLiteral("系统"), QStringLiteral("MainTitle"), QStringLiteral("x")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 1);
    const QString pack = m_root.filePath(QStringLiteral("settings.xpz"));
    ASSERT_TRUE(PackFiles(folder, {QStringLiteral("config.ini")}, pack));
    cli.start(QStringLiteral(CORVALA_CLI_PATH), {QStringLiteral("pack"), QStringLiteral("extract"), pack, folder});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("已经在使用")));
    first.reset();
    expectConsistent(folder, QStringLiteral("program and second copy"));
}

TEST_F(DrawFaultsTest, TwoDrawCommandsStartedTogetherNeverInterleave)
{
    const QString folder = m_root.filePath(QStringLiteral("clis"));
    makeFolder(folder);
    int refused = 0;
    constexpr int kPairs = 10;
    for (int pair = 0; pair < kPairs; ++pair) {
        QProcess a;
        QProcess b;
        const QStringList args = {QStringLiteral("draw"),     folder,
                                  QStringLiteral("--prize"),  QStringLiteral("0"),
                                  QStringLiteral("--rounds"), QStringLiteral("5")};
        a.start(QStringLiteral(CORVALA_CLI_PATH), args);
        b.start(QStringLiteral(CORVALA_CLI_PATH), args);
        ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
        for (QProcess* p : {&a, &b}) {
            const QString err = QString::fromUtf8(p->readAllStandardError());
            if (p->exitCode() != 0) {
                EXPECT_TRUE(err.contains(QStringLiteral("已经在使用"))) << err.toStdString();
                ++refused;
            }
        }
        expectConsistent(folder, QStringLiteral("two commands, pair %1").arg(pair));
    }
    std::printf("[ faults   ] %d pairs of draw commands, %d refused by the folder lock\n", kPairs, refused);
}

// Winners named with characters outside GBK reach History.txt and the text
// export as they are, not as "?".
TEST_F(DrawFaultsTest, NamesOutsideGbkReachHistoryAndExport)
{
    const QString folder = m_root.filePath(QStringLiteral("names"));
    makeFolder(folder);
    TProgram p(folder);
    ASSERT_TRUE(p.started);
    p.playRound(0);
    QFile history(p.data.paths().HistoryFile);
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    const QByteArray historyBytes = history.readAll();
    EXPECT_EQ(TextCodec::fromGbk(historyBytes).count(QStringLiteral("李䶮")), 3);
    EXPECT_FALSE(historyBytes.contains('?'));

    QString error;
    QString written;
    ASSERT_TRUE(TWinnerTextExport::ExportLastWinners(TWinnerStore(*p.data.database()),
                                                     m_root.filePath(QStringLiteral("out")), 0,
                                                     QDateTime::currentDateTime(), &error, &written))
        << error.toStdString();
    QFile exported(written);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray exportBytes = exported.readAll();
    EXPECT_EQ(TextCodec::fromGbk(exportBytes).count(QStringLiteral("李䶮")), 3);
    EXPECT_FALSE(exportBytes.contains('?'));
}
