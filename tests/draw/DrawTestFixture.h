// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TAppPaths.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/prizes/PrizeFile.h"
#include "core/settings/TSystemSettings.h"
#include "draw/task/IClock.h"
#include "draw/task/IDrawView.h"
#include "draw/task/TDrawTask.h"
#include "draw/task/TSeededRandom.h"
#include "storage/TIniFileEx.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// googletest picks this overload when it prints a QString in a failure message, so values show as
// quoted UTF-8 text instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Time stands still unless a test calls advance or advanceMs, so every guard interval the task
// measures is crossed exactly when the test decides.
class TFakeClock : public IClock
{
public:
    QDateTime now() const override { return m_now; }
    void advance(int seconds) { m_now = m_now.addSecs(seconds); }
    void advanceMs(int ms) { m_now = m_now.addMSecs(ms); }

    // Every test starts from the same instant and moves it only by the amounts it passes to
    // advance and advanceMs.
    QDateTime m_now{QDate(2024, 1, 20), QTime(19, 30, 0)};
};

// Records what the task shows and answers its dialogs from a script.
class TFakeDrawView : public IDrawView
{
public:
    void setTitleCaption(const QString& text) override { title = text; }
    void setPrizeTipsCaption(const QString& text) override { prizeTips = text; }
    // Besides the latest text, each caption is appended to a history, so a test can check the
    // order of tips shown across several state changes, not just the last one.
    void setOperatTipsCaption(const QString& text) override
    {
        operatTips = text;
        operatTipsHistory << text;
    }
    // Same pattern as the tips: mainButton is the current caption and mainButtonHistory keeps
    // every one in call order.
    void setMainButtonCaption(const QString& text) override
    {
        mainButton = text;
        mainButtonHistory << text;
    }
    void setPrizeNameCaption(const QString& text) override { prizeName = text; }
    void setPrizePicture(const QString& fileName) override { picture = fileName; }
    void setMainButtonHotTrack(bool on) override { hotTrack = on; }
    void RefreshTextElements() override { }
    // Counted rather than recorded, so a test can tell how many times the task asked for the
    // winner texts to be redrawn.
    void RefreshWinnerTexts() override { ++winnerTextRefreshes; }
    // Keeps the last on/off state and interval; a later call with enabled false still overwrites
    // the interval.
    void setRolling(bool enabled, int intervalMs) override
    {
        rolling = enabled;
        interval = intervalMs;
    }
    void setListItems(const QList<TDrawListItem>& list) override { items = list; }
    void setListPictureMode(bool on) override { pictureMode = on; }
    // The font name is dropped; both this and setListFontSize write the same field, so fontSize
    // holds whichever size was set last.
    void setListFont(const QString&, int size) override { fontSize = size; }
    void setListFontSize(int size) override { fontSize = size; }
    void setListFormatNames(bool) override { }
    void UpdateOverlay(bool) override { }
    void applyListArea(TDrawState, int) override { }
    void setActive(bool on) override { active = on; }
    void taskOpened() override { }
    void taskClosed() override { }
    void showWinnerWindow() override { ++winnerWindows; }
    void PrintLastWinners() override { ++prints; }
    // File names pile up in call order and the two flags are ignored; playing stays true until
    // stopSound, which is what soundPlaying then reports.
    void playSound(const QString& fileName, bool, bool) override
    {
        sounds << fileName;
        playing = true;
    }
    void stopSound() override { playing = false; }
    bool soundPlaying() const override { return playing; }
    // waitDepth is a net count: it returns to 0 only when every beginWait has a matching endWait,
    // and goes negative if endWait comes first.
    void beginWait() override { ++waitDepth; }
    void endWait() override { --waitDepth; }
    void showMessage(const QString& text) override { messages << text; }
    // The question text is recorded and the scripted confirmAnswer is returned, so a test can both
    // refuse a confirmation and check what was asked.
    bool confirm(const QString& text) override
    {
        questions << text;
        return confirmAnswer;
    }
    bool askSampleData() override
    {
        ++sampleQuestions;
        return sampleAnswer;
    }
    int runRestartDialog() override { return restartChoice; }
    // The InvalidByPrize map the task passed in is copied out first, because the next line
    // replaces the whole choice with the scripted addedChoice and would lose it.
    bool runAddedLotteryDialog(TAddedLotteryChoice* choice) override
    {
        addedInvalidGiven = choice->InvalidByPrize;
        *choice = addedChoice;
        return addedAnswer;
    }
    // Keeps the rows the task offered for undo, then answers with the scripted undoAnswer.
    bool runUndoDialog(const QList<TBatchWinner>& rows) override
    {
        undoRows = rows;
        return undoAnswer;
    }

    QString title, prizeTips, operatTips, mainButton, prizeName, picture;
    QStringList operatTipsHistory, mainButtonHistory, sounds, messages, questions;
    QList<TDrawListItem> items;
    bool hotTrack = true, rolling = false, pictureMode = false, active = false, playing = false;
    int interval = 0, fontSize = 0, winnerTextRefreshes = 0, winnerWindows = 0, prints = 0, waitDepth = 0;
    int sampleQuestions = 0;

    // By default every yes/no dialog answers yes; a test sets these fields before the task runs to
    // script a refusal.
    bool confirmAnswer = true, sampleAnswer = true, addedAnswer = true, undoAnswer = true;
    // Returned unchanged from runRestartDialog; tests that reach that dialog set the value they
    // need.
    int restartChoice = -1;
    TAddedLotteryChoice addedChoice;
    // Filled only by runAddedLotteryDialog, with what the task passed in before the scripted
    // answer replaced it.
    QHash<int, int> addedInvalidGiven;
    QList<TBatchWinner> undoRows;
};

// Whole tasks sync every stop to disk several times; on a memory file system
// those syncs cost nothing, so long statistical runs stay quick.
inline QString scratchFolderTemplate()
{
    // /dev/shm is used only when it exists as a writable folder; otherwise the system temp folder
    // takes its place.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable()) {
        // QTemporaryDir replaces the trailing XXXXXX with random characters, so parallel test runs
        // get separate folders.
        return QStringLiteral("/dev/shm/corvala-draw-XXXXXX");
    }
    return QDir::tempPath() + QStringLiteral("/corvala-draw-XXXXXX");
}

// A program folder with a database, a prize file and the task over them.
class DrawTest : public ::testing::Test
{
protected:
    // Each step depends on the one before: folders need the paths, the database file lives in
    // those folders. A failed ASSERT stops SetUp, and googletest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_paths = TAppPaths::forFolder(m_dir.path());
        ASSERT_TRUE(m_paths.ensureFolders());
        m_db = std::make_unique<TLotteryDatabase>(connectionName());
        QString error;
        ASSERT_TRUE(m_db->open(m_paths.DatabaseFile, &error)) << error.toStdString();
        m_prizeFile = std::make_unique<TIniFileEx>(m_paths.PrizeFile);
        // Tests start with this setting on; a test that needs it off must change it before the
        // first call to task().
        m_settings.EachWinningOnce = true;
    }

    // Built from suite and test name, for example "DrawTest.Foo" for test Foo of suite DrawTest,
    // so each test in the program passes a different name to its database.
    static QString connectionName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    }

    // The environment holds pointers into this fixture, so the task reads and changes the
    // fixture's own prizes, settings, history, current prize, clock and random source, and must
    // not outlive it.
    TDrawEnvironment environment()
    {
        TDrawEnvironment env;
        env.database = m_db.get();
        env.prizes = &m_prizes;
        env.prizeFile = m_prizeFile.get();
        env.settings = &m_settings;
        env.historyLines = &m_history;
        env.paths = m_paths;
        env.currentPrize = &m_current;
        env.clock = &m_clock;
        env.random = &m_random;
        return env;
    }

    // The task over the prizes given so far; they are saved to the file first.
    TDrawTask& task()
    {
        // The task is built once, on first use. The prizes are saved just before that, so prizes
        // added to m_prizes later are not in the prize file. EXPECT is used because a fatal ASSERT
        // needs a void function.
        if (!m_task) {
            QString error;
            EXPECT_TRUE(SavePrizes(m_prizes, *m_prizeFile, &error)) << error.toStdString();
            m_task = std::make_unique<TDrawTask>(environment(), m_view);
        }
        return *m_task;
    }

    // The gift name is the title plus a fixed suffix, and the accumulation count defaults to 0.
    static TPrize prize(const QString& title, int total, int eachDraw, int accumul = 0)
    {
        TPrize p;
        p.Prize = title;
        p.PrizeName = title + QStringLiteral("礼品");
        p.Total = total;
        p.EachDraw = eachDraw;
        p.Accumul = accumul;
        return p;
    }

    void addCandidates(int count, int groupId = 1, int firstNumber = 1)
    {
        QList<TCandidate> rows;
        for (int i = 0; i < count; ++i) {
            TCandidate c;
            // Numbers are zero-padded to four digits: firstNumber 1 and count 3 give "0001",
            // "0002", "0003". A number above 9999 keeps all its digits, because padding never
            // truncates.
            c.Number = QStringLiteral("%1").arg(firstNumber + i, 4, 10, QLatin1Char('0'));
            c.Group_ID = groupId;
            rows << c;
        }
        int added = 0;
        TDbError error;
        // The count of rows actually added is not checked; only the call's success is asserted.
        ASSERT_TRUE(TCandidateStore(*m_db).addCandidates(rows, &added, &error)) << error.message.toStdString();
    }

    // For setup statements; a failing statement stops the test and prints the driver's error text.
    void exec(const QString& sql)
    {
        QSqlQuery q(m_db->connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

    int queryInt(const QString& sql)
    {
        QSqlQuery q(m_db->connection());
        // On failure or with no row, the failure is recorded but the function still returns, and
        // value(0) of an unpositioned query gives an invalid QVariant, so the result is 0.
        EXPECT_TRUE(q.exec(sql) && q.next()) << q.lastError().text().toStdString();
        return q.value(0).toInt();
    }

    QStringList itemTexts() const
    {
        QStringList texts;
        // Reads m_task directly rather than calling task(), so the task must already have been
        // built.
        for (const TDrawListItem& item : m_task->listItems()) {
            texts << item.Text;
        }
        return texts;
    }

    // The numbers of the open pool in rolling order.
    QStringList poolNumbers()
    {
        QList<TDrawCandidate> all;
        const TCandidatePool& pool = task().candidatePool();
        // Peeking from 0 for count() entries copies the whole open pool, in the order the rolling
        // display walks it.
        EXPECT_TRUE(pool.peek(0, pool.count(), &all, nullptr));
        QStringList numbers;
        for (const TDrawCandidate& c : all) {
            numbers << c.Number;
        }
        return numbers;
    }

    // One round: start, a few ticks, stop. The clock moves past any guard.
    void playRound(int ticks = 3)
    {
        TDrawTask& t = task();
        ASSERT_EQ(t.State(), dsReady);
        t.MainButtonClick();
        ASSERT_EQ(t.State(), dsRolling);
        // Each tick first moves the clock 40 ms; the default 3 ticks add 120 ms before the stop.
        for (int i = 0; i < ticks; ++i) {
            m_clock.advanceMs(40);
            t.RollTick();
        }
        // advance takes seconds, so this jumps 1000 seconds ahead before the second click that
        // stops the roll.
        m_clock.advance(1000);
        t.MainButtonClick();
    }

    // Presses on after a stop until the next round is ready.
    void continueRound()
    {
        // The same 1000-second jump as in playRound comes before the click, so no time guard holds
        // the press back.
        m_clock.advance(1000);
        task().MainButtonClick();
    }

    // Declared first, so it is destroyed last: the task, prize file and database are all gone
    // before the folder holding their files is removed. In the same way, m_task, declared last, is
    // destroyed before the view and database it uses.
    QTemporaryDir m_dir{scratchFolderTemplate()};
    TAppPaths m_paths;
    std::unique_ptr<TLotteryDatabase> m_db;
    std::unique_ptr<TIniFileEx> m_prizeFile;
    TSystemSettings m_settings;
    TPrizes m_prizes;
    QStringList m_history;
    TCurrentPrize m_current;
    TFakeClock m_clock;
    // A fixed seed makes the pool order and the drawn winners the same on every run.
    TSeededRandom m_random{20240120};
    TFakeDrawView m_view;
    std::unique_ptr<TDrawTask> m_task;
};
