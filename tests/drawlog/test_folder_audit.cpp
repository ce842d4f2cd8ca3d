// SPDX-License-Identifier: GPL-3.0-or-later
// The folder's files against the database and the draw log: a prize file
// with a line missing, swapped sections or emptied is refused and named; an
// empty or missing database beside recorded winners is reported, not made
// anew; verify finds what changed outside the log and works on a read-only
// folder.
#include "CliRun.h"
#include "DrawTestFixture.h"
#include "TestConfig.h"
#include "draw/task/TDrawStartup.h"

#include "core/TfrmPublic.h"
#include "core/db/TDrawLog.h"
#include "core/records/TDrawAudit.h"
#include "core/records/TDrawHistory.h"
#include "draw/task/TDrawEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <functional>

#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an emptied one
// compare alike in the expectations below.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing, so restoring a shorter copy leaves no tail of an earlier edit; its
// ASSERTs end only this helper, so callers rely on HasFailure or later expectations to notice.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

// The helpers open the prize file afresh on each call, so every check reads what is on disk now,
// not what a task kept in memory.
class FolderAuditTest : public DrawTest
{
protected:
    // 二等奖 is drawn first (from the last), four at once, then 一等奖's two;
    // verifiable, so the pools are stored.
    void drawTwoPrizes()
    {
        // Verifiable rounds store their pools, which the pool check of the verify command needs
        // later.
        m_settings.VerifiableDraw = true;
        m_prizes = {prize(QStringLiteral("一等奖"), 2, 2), prize(QStringLiteral("二等奖"), 4, 4)};
        addCandidates(30);
        TDrawTask& t = task();
        ASSERT_TRUE(t.OpenCurrentTask());
        // The first round draws 二等奖's four at once; continueRound moves the task on to 一等奖, whose
        // two are drawn by the second playRound.
        playRound();
        continueRound();
        playRound();
        t.CloseTask();
        // PrizeID is the prize's index in the file, so 1 is 二等奖 with 4 winners and 0 is 一等奖 with
        // 2, six winner rows in all, the count later tests check is unchanged.
        ASSERT_EQ(queryInt(u"SELECT COUNT(*) FROM winners WHERE PrizeID = 1"_qs), 4);
        ASSERT_EQ(queryInt(u"SELECT COUNT(*) FROM winners WHERE PrizeID = 0"_qs), 2);
        // Destroys the fixture's task so the tests can rewrite the files and start their own
        // program state over the folder.
        m_task.reset();
    }

    TPrizes prizesOnDisk()
    {
        // A parse error is recorded as a test failure, but whatever LoadPrizes read is still
        // returned.
        const TIniFileEx file(m_paths.PrizeFile);
        EXPECT_FALSE(file.hasError()) << file.errorString().toStdString();
        TPrizes prizes;
        LoadPrizes(prizes, file);
        return prizes;
    }

    void savePrizesOnDisk(const TPrizes& prizes)
    {
        TIniFileEx file(m_paths.PrizeFile);
        QString error;
        ASSERT_TRUE(SavePrizes(prizes, file, &error)) << error.toStdString();
    }

    QStringList checkPrizes()
    {
        QStringList problems;
        QString error;
        // The call itself must succeed; what it finds wrong goes into problems, which stays empty
        // when the file agrees with the winners table.
        EXPECT_TRUE(TDrawAudit::CheckPrizes(prizesOnDisk(), m_db->connection(), &problems, &error))
            << error.toStdString();
        return problems;
    }

    // Runs the command-line program's verify over the whole test folder, allowing it 60 s.
    TRun verify() { return RunProgram(QStringLiteral(CORVALA_CLI_PATH), {u"verify"_qs, m_dir.path()}, 60000); }
};

// One crafted change to the prize file: a trace label, the edit applied through an ini handle, and
// texts the reports must contain.
struct TPrizeEdit
{
    const char* what;
    std::function<void(TIniFileEx&)> edit;
    const char* named; // every problem line names this
    // A fragment that both CheckPrizes' problems and the startup errors must contain.
    const char* says;
};

TEST_F(FolderAuditTest, APrizeFileThatContradictsTheWinnersIsRefusedAndNamed)
{
    drawTwoPrizes();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(checkPrizes(), QStringList()) << "the files as the draw left them agree";
    // The untouched bytes, so each edit below starts from the file the draw left, not from the
    // previous edit.
    const QByteArray original = readAll(m_paths.PrizeFile);

    // Removing 二等奖's Accumul reads as 0 drawn against 4 stored; setting 一等奖's to 1 stands against
    // 2 stored; the swap and the emptying are positional, so their named fragment is empty and
    // adds no requirement on a prize name.
    const TPrizeEdit edits[] = {
        {"the Accumul line of 二等奖 removed", [](TIniFileEx& f) { f.DeleteKey(u"二等奖"_qs, u"Accumul"_qs); },
         "二等奖", "已抽取 0 名，但中奖记录中有 4 名"},
        {"the two sections swapped",
         [](TIniFileEx& f) {
             TPrizes p;
             LoadPrizes(p, f);
             std::swap(p[0], p[1]);
             // An ASSERT inside the lambda returns from the lambda only; the later HasFailure-free
             // checks still run but the test is already marked failed.
             ASSERT_TRUE(SavePrizes(p, f));
         },
         "", "第 1 个奖项是“二等奖”，但这个位置的 2 名中奖者抽的是“一等奖”"},
        {"the file emptied", [](TIniFileEx& f) { f.ClearSections(); }, "", "奖项文件中没有第 2 个奖项"},
        {"一等奖 renamed",
         [](TIniFileEx& f) {
             TPrizes p;
             LoadPrizes(p, f);
             p[0].Prize = u"特等奖"_qs;
             ASSERT_TRUE(SavePrizes(p, f));
         },
         "特等奖", "抽的是“一等奖”"},
        {"一等奖's count raised", [](TIniFileEx& f) { f.WriteInteger(u"一等奖"_qs, u"Accumul"_qs, 1); }, "一等奖",
         "已抽取 1 名，但中奖记录中有 2 名"},
    };
    for (const TPrizeEdit& e : edits) {
        SCOPED_TRACE(e.what);
        // Restored first so each edit is judged alone against the drawn state.
        writeAll(m_paths.PrizeFile, original);
        {
            TIniFileEx file(m_paths.PrizeFile);
            e.edit(file);
            // UpdateFile writes the edit out; the handle's scope closes before checkPrizes reopens
            // the file.
            ASSERT_TRUE(file.UpdateFile());
        }
        // The edited bytes, kept to prove below that neither startup, the refused task nor its
        // undo rewrites the file.
        const QByteArray crafted = readAll(m_paths.PrizeFile);
        const QStringList problems = checkPrizes();
        ASSERT_FALSE(problems.isEmpty());
        EXPECT_TRUE(problems.join(u'\n').contains(QString::fromUtf8(e.says))) << problems.join(u'\n').toStdString();

        // The program says so at start, names the prize, and neither draws
        // on the file nor writes it, not even at exit.
        {
            TfrmPublic data(m_dir.path());
            // Startup fails yet leaves the database open: only the prize file is refused, marked
            // by hasError on its ini handle, which also makes SavePrizes fail.
            EXPECT_FALSE(TDrawStartup::Start(data));
            const QString errors = data.startupErrors().join(u'\n');
            EXPECT_TRUE(errors.contains(QString::fromUtf8(e.says))) << errors.toStdString();
            EXPECT_TRUE(errors.contains(QString::fromUtf8(e.named))) << errors.toStdString();
            EXPECT_TRUE(data.databaseOpen());
            ASSERT_TRUE(data.PrizeIni()->hasError());
            QString error;
            EXPECT_FALSE(data.SavePrizes(&error));
            EXPECT_TRUE(error.contains(u"与中奖记录不符"_qs)) << error.toStdString();

            TFakeClock clock;
            TSeededRandom random(7);
            TFakeDrawView view;
            // A task built from the refused data module must neither open, nor fall back to sample
            // prizes, nor undo, since an undo would write a drawn count back into the file.
            TDrawTask refused(TDrawEnvironment::fromDataModule(data, clock, random, nullptr), view);
            EXPECT_FALSE(refused.OpenCurrentTask());
            EXPECT_EQ(view.sampleQuestions, 0) << "no sample prizes in place of a refused file";
            ASSERT_EQ(view.messages.size(), 1);
            EXPECT_TRUE(view.messages.first().contains(u"不能开始抽奖"_qs)) << view.messages.first().toStdString();
            EXPECT_FALSE(refused.UndoLastBatch(&error)) << "an undo would write its count into the file";
            EXPECT_TRUE(error.contains(u"不能撤销"_qs)) << error.toStdString();
        }
        // Compared with the crafted bytes, not the original: nothing, not even the data module's
        // destruction at the end of the scope, wrote the file.
        EXPECT_EQ(readAll(m_paths.PrizeFile), crafted) << "the refused file is left as it was";
        // The six rows from drawTwoPrizes remain, so no round was drawn or undone.
        EXPECT_EQ(queryInt(u"SELECT COUNT(*) FROM winners"_qs), 6);
    }

    // A draw from the command line is refused the same way.
    writeAll(m_paths.PrizeFile, original);
    {
        TIniFileEx file(m_paths.PrizeFile);
        file.DeleteKey(u"二等奖"_qs, u"Accumul"_qs);
        ASSERT_TRUE(file.UpdateFile());
    }
    // Closed so the command can take the database; reopened right after for the queryInt below.
    m_db->close(); // the command refuses a database someone holds
    const TRun run =
        RunProgram(QStringLiteral(CORVALA_CLI_PATH), {u"draw"_qs, m_dir.path(), u"--prize"_qs, u"1"_qs}, 60000);
    QString error;
    ASSERT_TRUE(m_db->open(m_paths.DatabaseFile, &error)) << error.toStdString();
    // Exit code 1 marks a refused folder; the English stderr message must name the contradicting
    // prize.
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(u"does not match the stored winners"_qs)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"二等奖"_qs)) << run.err.toStdString();
    EXPECT_EQ(queryInt(u"SELECT COUNT(*) FROM winners"_qs), 6);

    // The original file starts cleanly again.
    writeAll(m_paths.PrizeFile, original);
    TfrmPublic data(m_dir.path());
    EXPECT_TRUE(TDrawStartup::Start(data)) << data.startupErrors().join(u'\n').toStdString();
}

TEST_F(FolderAuditTest, AnEmptyOrMissingDatabaseBesideRecordedWinnersIsReportedNotMadeAnew)
{
    drawTwoPrizes();
    ASSERT_FALSE(HasFailure());
    // Closed so the database and its neighbours can be removed and replaced underneath.
    m_db->close();
    const QByteArray prizes = readAll(m_paths.PrizeFile);
    const QByteArray history = readAll(m_paths.HistoryFile);
    // The draw's blocks must be in the history file, or the cases keeping it would test nothing.
    ASSERT_FALSE(history.isEmpty());

    // Each case pairs how the database is absent with which record files survive; an empty
    // expected text means nothing records a draw, so making a new database is right.
    struct TCase
    {
        const char* what;
        bool emptyFile; // else missing
        bool keepPrizes; // prizes.cfg with the drawn counts
        bool keepHistory;
        const char* says; // empty: nothing recorded, a new database is right
    };
    const TCase cases[] = {
        {"0-byte file, both files", true, true, true, "History.txt 中有 2 轮抽奖记录"},
        {"missing file, prizes only", false, true, false, "奖项文件记录已抽出 6 名中奖者"},
        {"0-byte file, history only", true, false, true, "History.txt 中有 2 轮"},
        {"0-byte file, nothing recorded", true, false, false, ""},
        {"missing file, nothing recorded", false, false, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The -wal and -shm files beside an SQLite database are removed too, so no leftover
        // journal brings the old data back.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(m_paths.DatabaseFile + QString::fromLatin1(suffix));
        }
        if (c.emptyFile) {
            writeAll(m_paths.DatabaseFile, {});
        }
        // Both record files are removed and only the ones the case keeps are written back, so
        // cases do not inherit each other's files.
        QFile::remove(m_paths.PrizeFile);
        QFile::remove(m_paths.HistoryFile);
        if (c.keepPrizes) {
            writeAll(m_paths.PrizeFile, prizes);
        }
        if (c.keepHistory) {
            writeAll(m_paths.HistoryFile, history);
        }
        // The expected text is non-empty exactly when startup must refuse.
        const bool refused = *c.says != 0;
        {
            TfrmPublic data(m_dir.path());
            // The result of Start and whether the database opened both follow from refused.
            EXPECT_EQ(TDrawStartup::Start(data), !refused) << data.startupErrors().join(u'\n').toStdString();
            EXPECT_EQ(data.databaseOpen(), !refused);
            if (refused) {
                const QString errors = data.startupErrors().join(u'\n');
                EXPECT_TRUE(errors.contains(QString::fromUtf8(c.says))) << errors.toStdString();
                // The errors must say which absence it was, an empty file or a missing one, and
                // that no new database was made.
                EXPECT_TRUE(errors.contains(c.emptyFile ? u"是空文件"_qs : u"不存在"_qs)) << errors.toStdString();
                EXPECT_TRUE(errors.contains(u"没有新建"_qs)) << errors.toStdString();
            }
        }
        if (refused) {
            // On a refusal nothing is created: a missing database stays missing, an empty one
            // stays 0 bytes, and the prize file keeps its bytes or stays absent.
            EXPECT_EQ(QFileInfo::exists(m_paths.DatabaseFile), c.emptyFile);
            EXPECT_EQ(QFileInfo(m_paths.DatabaseFile).size(), 0);
            EXPECT_EQ(readAll(m_paths.PrizeFile), c.keepPrizes ? prizes : QByteArray());
        } else {
            // With nothing recorded, startup makes a database, so its file is no longer 0 bytes.
            EXPECT_GT(QFileInfo(m_paths.DatabaseFile).size(), 0) << "a fresh folder gets its database";
        }
    }

    // verify and the inspection commands read an empty file as what it is.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(m_paths.DatabaseFile + QString::fromLatin1(suffix));
    }
    writeAll(m_paths.DatabaseFile, {});
    // Opening in read-only mode must fail on the 0-byte file and say it is empty, rather than
    // treat it as a new empty database.
    TLotteryDatabase readOnly(u"empty-read-only"_qs);
    QString error;
    EXPECT_FALSE(readOnly.open(m_paths.DatabaseFile, &error, TLotteryDatabase::TOpenMode::omReadOnly));
    EXPECT_TRUE(error.contains(u"空文件"_qs)) << error.toStdString();
    // verify exits 1 on the empty file and reports it on stderr.
    const TRun run = verify();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"空文件"_qs)) << run.err.toStdString();
}

TEST(HistoryRounds, BlocksAreReadBackAsWritten)
{
    // Two leftover number lines sit ahead of the first block; the parser must skip them, and they
    // are why the first round's Line comes out as 4.
    QStringList lines = {u" 0007"_qs, u" 0008"_qs}; // the tail of a block trimmed away
    const QDateTime when(QDate(2024, 1, 20), QTime(19, 30, 5));
    // Batch 2 with two numbers, one holding a space, and a title with spaces and a colon: each
    // must be read back whole.
    TDrawHistory::AppendRound(lines, u"二等奖  批次:9"_qs, 2, {u"0001"_qs, u"A 01"_qs}, false, when);
    // Written 61 s after the first, so its time reads 19:31:06 against 19:30:05, and it carries
    // the Added flag.
    TDrawHistory::AppendRound(lines, u"一等奖"_qs, 1, {u"0003"_qs}, true, when.addSecs(61));
    const QList<TDrawAudit::THistoryRound> rounds = TDrawAudit::HistoryRounds(lines);
    ASSERT_EQ(rounds.size(), 2);
    EXPECT_EQ(rounds[0].Prize, u"二等奖  批次:9"_qs) << "a title may hold anything";
    EXPECT_EQ(rounds[0].BatchNo, 2);
    EXPECT_EQ(rounds[0].Count, 2);
    EXPECT_EQ(rounds[0].Time, u"2024-01-20 19:30:05"_qs);
    EXPECT_EQ(rounds[0].Numbers, (QStringList{u"0001"_qs, u"A 01"_qs}));
    EXPECT_FALSE(rounds[0].Added);
    EXPECT_EQ(rounds[0].Line, 4);
    EXPECT_EQ(rounds[1].Numbers, QStringList{u"0003"_qs});
    EXPECT_TRUE(rounds[1].Added);
    EXPECT_EQ(rounds[1].Time, u"2024-01-20 19:31:06"_qs);
}

// A copy of a drawn folder, with its own connection, for one crafted change.
struct TFolderCopy
{
    TAppPaths paths;
    // Points at a connection owned by a scope in the test; valid only during the edit call.
    TLotteryDatabase* db = nullptr;

    // A failing statement fails the test, so an edit that did not happen cannot pass as one verify
    // missed.
    void exec(const QString& sql) const
    {
        QSqlQuery q(db->connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
};

// Copies recursively, hidden entries included; QFile::copy does not overwrite, so the target must
// not yet hold these names.
void copyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    for (const QFileInfo& fi : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + u'/' + fi.fileName();
        if (fi.isDir()) {
            ASSERT_TRUE(QDir().mkpath(target));
            copyFolder(fi.filePath(), target);
        } else {
            ASSERT_TRUE(QFile::copy(fi.filePath(), target)) << target.toStdString();
        }
    }
}

struct TFolderEdit
{
    // A crafted change made on a copy of the drawn folder, and the text verify must report; empty
    // means verify must pass.
    const char* what;
    std::function<void(const TFolderCopy&)> edit;
    const char* says; // empty: a change the log explains, verify passes
};

TEST_F(FolderAuditTest, VerifyFindsChangesMadeOutsideTheLog)
{
    drawTwoPrizes();
    ASSERT_FALSE(HasFailure());
    // Before any change, all four checks of verify pass on the drawn folder.
    TRun run = verify();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* check : {"prizes.cfg against the winners: OK", "History.txt against the log: OK",
                              "candidates of the winners: OK", "pools of verifiable rounds: OK"}) {
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(check))) << run.out.toStdString();
    }
    // The number of the first winner row by ID, reused by the edits that touch the history and the
    // candidates.
    const QString winner = [this] {
        QSqlQuery q(m_db->connection());
        EXPECT_TRUE(q.exec(u"SELECT Number FROM winners ORDER BY ID LIMIT 1"_qs) && q.next());
        return q.value(0).toString();
    }();
    // Closed so the folder is copied with no connection held and the history file can be read.
    m_db->close();
    QStringList history;
    QString error;
    ASSERT_TRUE(TDrawHistory::Load(m_paths.HistoryFile, &history, &error)) << error.toStdString();
    // Each winner appears in the history as its own line of a space and its number, which the
    // number edit below replaces.
    ASSERT_TRUE(history.contains(u' ' + winner)) << history.join(u'\n').toStdString();
    const auto saveHistory = [](const TFolderCopy& f, const QStringList& lines) {
        QString e;
        ASSERT_TRUE(TDrawHistory::Save(lines, f.paths.HistoryFile, &e)) << e.toStdString();
    };
    // Looks up the winner's users row in the copy, building the SQL from the winner's number.
    const auto candidateId = [&](const TFolderCopy& f) {
        QSqlQuery q(f.db->connection());
        EXPECT_TRUE(q.exec(u"SELECT ID FROM users WHERE Number = '"_qs + winner + u'\'') && q.next());
        return q.value(0).toLongLong();
    };

    const TFolderEdit edits[] = {
        {"the last round's log entry removed with its winner rows",
         [](const TFolderCopy& f) {
             // The log's delete trigger is dropped first so its rows can be removed at all.
             f.exec(u"DROP TRIGGER draw_log_no_delete"_qs);
             // PrizeID 0 is 一等奖, drawn in the last round, so its two winner rows go with that
             // round's log entries.
             f.exec(u"DELETE FROM winners WHERE PrizeID = 0"_qs);
             // The round and what followed it (the seed's reveal): the tail.
             f.exec(u"DELETE FROM draw_log WHERE Seq >= (SELECT MAX(Seq) FROM draw_log WHERE "
                    u"CAST(Event AS TEXT) LIKE '%\"event\":\"round\"%')"_qs);
         },
         "奖项“一等奖”记录已抽取 2 名，但中奖记录中有 0 名"},
        {"a drawn count changed in prizes.cfg",
         [](const TFolderCopy& f) {
             TIniFileEx file(f.paths.PrizeFile);
             // Three drawn against the four winner rows stored for 二等奖.
             file.WriteInteger(u"二等奖"_qs, u"Accumul"_qs, 3);
             ASSERT_TRUE(file.UpdateFile());
         },
         "奖项“二等奖”记录已抽取 3 名"},
        {"a number changed in History.txt",
         [&](const TFolderCopy& f) {
             // Replaces only the winner's line; every other line and block is kept, so verify must
             // pin the mismatch to that round.
             QStringList lines = history;
             lines[lines.indexOf(u' ' + winner)] = u" 9999"_qs;
             saveHistory(f, lines);
         },
         "的中奖者与抽奖日志第"},
        {"the last round's block removed from History.txt",
         [&](const TFolderCopy& f) {
             // Its rule, header, rule and winners: the last block is 2 + 3 lines.
             saveHistory(f, history.mid(0, history.size() - 5));
         },
         "不在 History.txt 中"},
        {"History.txt removed", [](const TFolderCopy& f) { ASSERT_TRUE(QFile::remove(f.paths.HistoryFile)); },
         "不在 History.txt 中"},
        {"a winner's candidate deleted behind the program's back",
         [&](const TFolderCopy& f) { f.exec(u"DELETE FROM users WHERE Number = '"_qs + winner + u'\''); },
         "已不在抽奖名单中"},
        {"the stored pools cleared", [](const TFolderCopy& f) { f.exec(u"DELETE FROM draw_pool"_qs); }, "抽奖池"},
        {"a winner's candidate deleted in the list manager",
         [&](const TFolderCopy& f) { ASSERT_TRUE(TCandidateStore(*f.db).deleteCandidate(candidateId(f))); }, ""},
        {"a winner's candidate renumbered in the list manager",
         [&](const TFolderCopy& f) {
             TCandidate c;
             c.ID = candidateId(f);
             c.Number = u"X"_qs + winner;
             c.Group_ID = 1;
             ASSERT_TRUE(TCandidateStore(*f.db).updateCandidate(c));
         },
         ""},
    };
    // Numbers the copies copy1, copy2 and so on inside the test folder.
    int n = 0;
    for (const TFolderEdit& e : edits) {
        SCOPED_TRACE(e.what);
        const QString folder = m_dir.filePath(u"copy%1"_qs.arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Earlier copies are skipped, so each copy holds the drawn folder only.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name.startsWith(u"copy"_qs)) {
                continue;
            }
            const QFileInfo fi(m_dir.filePath(name));
            if (fi.isDir()) {
                ASSERT_TRUE(QDir().mkpath(folder + u'/' + name));
                copyFolder(fi.filePath(), folder + u'/' + name);
            } else {
                ASSERT_TRUE(QFile::copy(fi.filePath(), folder + u'/' + name));
            }
        }
        TFolderCopy copy{TAppPaths::forFolder(folder), nullptr};
        {
            // A connection name unique to each copy; the database closes at the end of this scope,
            // before verify runs on the folder.
            TLotteryDatabase db(u"copy"_qs + QString::number(n));
            QString error;
            ASSERT_TRUE(db.open(copy.paths.DatabaseFile, &error)) << error.toStdString();
            copy.db = &db;
            e.edit(copy);
        }
        // Stops if an edit failed, since verify's verdict on an unapplied edit proves nothing.
        ASSERT_FALSE(HasFailure());
        run = RunProgram(QStringLiteral(CORVALA_CLI_PATH), {u"verify"_qs, folder}, 60000);
        // Deleting or renumbering through TCandidateStore is explained by the log, so verify must
        // pass; the same deletion by raw SQL must fail.
        if (*e.says == 0) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        } else {
            EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(e.says))) << run.err.toStdString();
        }
    }
}

TEST_F(FolderAuditTest, VerifyReadsAFolderItMayNotWrite)
{
    drawTwoPrizes();
    ASSERT_FALSE(HasFailure());
    m_db->close();
    // With no -wal left, the database can be read without writing a journal beside it.
    ASSERT_FALSE(QFileInfo::exists(m_paths.DatabaseFile + u"-wal"_qs)) << "the last connection folds the log in";
    // The super-user writes anywhere: the command then runs as nobody.
    QStringList command = {QStringLiteral(CORVALA_CLI_PATH)};
    // Root bypasses file permissions, so the command is run as uid and gid 65534 through setpriv;
    // without setpriv the test is skipped.
    if (geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_qs);
        if (setpriv.isEmpty()) {
            GTEST_SKIP() << "running as root without setpriv to drop the rights";
        }
        command =
            QStringList{setpriv, u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs, u"--"_qs} + command;
    }
    // Read and search for everyone, no write: what the folders keep while verify runs.
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
        | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), readable));
    ASSERT_TRUE(QFile::setPermissions(m_paths.DataPath, readable));
    // The three files become read-only for everyone.
    for (const QString& file : {m_paths.DatabaseFile, m_paths.PrizeFile, m_paths.HistoryFile}) {
        ASSERT_TRUE(
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    // A home the command may write, as any user has: its own data folder is
    // not what this test is about.
    QTemporaryDir home(scratchFolderTemplate());
    // The temporary home is writable by all, so the command, even as uid 65534, can keep its own
    // settings there.
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QFile::setPermissions(
        home.path(), readable | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    // QProcess is used directly so the command can carry the setpriv prefix and the changed
    // environment.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_qs, home.path());
    env.insert(u"XDG_DATA_HOME"_qs, home.path() + u"/.local/share"_qs);
    process.setProcessEnvironment(env);
    // takeFirst leaves the program to start and the rest of the prefix as its leading arguments,
    // followed by verify and the folder.
    process.start(command.takeFirst(), command + QStringList{u"verify"_qs, m_dir.path()});
    TRun run;
    // On a timeout or crash run keeps its default value.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run = {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
    }
    // Owner write is restored on both folders so the temporary folders can be removed afterwards.
    const QFileDevice::Permissions writable = readable | QFileDevice::WriteOwner;
    QFile::setPermissions(m_paths.DataPath, writable);
    QFile::setPermissions(m_dir.path(), writable);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"chain and winners: OK"_qs)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"History.txt against the log: OK"_qs)) << run.out.toStdString();
    // No -shm appeared, so reading wrote nothing beside the database.
    EXPECT_FALSE(QFileInfo::exists(m_paths.DatabaseFile + u"-shm"_qs)) << "nothing was written beside it";
}

} // namespace
