// SPDX-License-Identifier: GPL-3.0-or-later
// A whole draw as the operator runs it on stage: the real main window over a
// fresh program folder, Ctrl+O to open the task, Space to start and stop
// every round of every prize, and Space once more for the winner window.
// Afterwards the winners table, the prize file, History.txt and the winner
// window must all tell the same story as the screen did.
#include "TestConfig.h"
#include "draw/task/TDrawStartup.h"

#include "audio/TSilentAudioPlayer.h"
#include "core/TAppPaths.h"
#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/prizes/PrizeFile.h"
#include "draw/task/TDrawTask.h"
#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneObject.h"
#include "mainwin/ui/TMainScene.h"
#include "mainwin/ui/TfrmMain.h"
#include "mainwin/ui/TfrmMarqueeWinner.h"
#include "render/ui/list/TATextImageList.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kSampleTip = QStringLiteral("当前奖项参数尚未设置，您可以选择以下操作：");

// One stopped round as the screen showed it.
struct TShownRound
{
    int PrizeIndex = -1;
    QString Prize;
    QStringList Numbers;
};

// A stored batch, rows in the order they were inserted.
struct TStoredBatch
{
    int PrizeID = -1;
    QString Prize;
    int BatchNo = 0;
    bool Added = false;
    QStringList Numbers;
};

QString runDir()
{
    return QStringLiteral(CORVALA_RUN_DIR);
}

bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) {
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target)) {
                return false;
            }
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// The rounds a whole task takes: prizes in draw order, each split into
// rounds of its per-round count (at least one) until its total is reached.
QList<QPair<int, int>> expectedRounds(const TPrizes& prizes, int lotteryOrder)
{
    QList<QPair<int, int>> rounds;
    for (int k = 0; k < prizes.size(); ++k) {
        const int index = lotteryOrder == 1 ? k : int(prizes.size()) - 1 - k;
        const TPrize& prize = prizes.at(index);
        const int each = std::max(prize.EachDraw, 1);
        for (int drawn = 0; drawn < prize.Total; drawn += each) {
            rounds.append({index, std::min(each, prize.Total - drawn)});
        }
    }
    return rounds;
}

class WholeDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(runDir() + QStringLiteral("/Skins/Default/form.png"))) {
            GTEST_SKIP() << "the run folder " CORVALA_RUN_DIR " has no skins; build corvala_media first";
        }
        ASSERT_TRUE(m_dir.isValid());
        // The shipped pictures, skins and music of a fresh installation; no
        // settings, prizes or database yet.
        for (const char* folder : {"Skins", "Media", "Prize", "Music", "Template", "Help"}) {
            const QString source = runDir() + u'/' + QLatin1String(folder);
            if (QFileInfo(source).isDir()) {
                ASSERT_TRUE(copyTree(source, m_dir.filePath(QLatin1String(folder)))) << folder;
            }
        }
        m_paths = TAppPaths::forFolder(m_dir.path());
    }

    void TearDown() override
    {
        m_modalGuard.stop();
        m_winners.reset();
        m_window.reset();
        if (m_data) {
            m_data->Shutdown();
        }
        m_data.reset();
        m_player.reset();
    }

    // main.cpp's start-up with a silent player and answering message hooks.
    void startProgram(const std::function<void(TSystemSettings&)>& adjust = {})
    {
        m_data = std::make_unique<TfrmPublic>(m_dir.path());
        ASSERT_TRUE(TDrawStartup::Start(*m_data)) << m_data->startupErrors().join(u'\n').toStdString();
        TSystemSettings& s = m_data->settings();
        s.StopMinInterva = 0;
        s.ContinueMinInterval = 0;
        if (adjust) {
            adjust(s);
        }
        m_player = std::make_unique<TSilentAudioPlayer>();
        m_player->Initialize();
        m_window = std::make_unique<TfrmMain>(*m_data, m_player.get());
        m_winners = std::make_unique<TfrmMarqueeWinner>(*m_data, m_window.get(), m_player.get());
        m_window->AttachWinnerWindow(m_winners.get());
        m_window->SetMessageHooks([this](const QString& text) { m_messages << text; },
                                  [this](const QString& text) {
                                      m_questions << text;
                                      return m_answer;
                                  });
        // A modal box that bypassed the hooks would wait for a click that
        // never comes; close it and fail instead of hanging.
        m_modalGuard.setInterval(100);
        QObject::connect(&m_modalGuard, &QTimer::timeout, m_window.get(), [this]() {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className() << " "
                              << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        m_modalGuard.start();
        ASSERT_TRUE(m_window->Start());
        m_window->setGeometry(0, 0, 1280, 720);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        auto* scene = dynamic_cast<TMainScene*>(m_window->scene());
        ASSERT_NE(scene, nullptr);
        m_scene = &scene->sceneObject();
        m_task = m_scene->task();
        ASSERT_NE(m_task, nullptr);
    }

    // Through the window system, as the keyboard delivers it: the window's
    // own routing (application filter, focus) decides who acts on it.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const TImageListItem& item : m_scene->sceneForm()->TextImageList()->Items()) {
            texts << item.Text;
        }
        return texts;
    }

    // Space for every round of every prize until all are drawn. onRolling
    // runs while a round rolls, before it is stopped.
    QList<TShownRound> drawEverything(const std::function<void(int roundCount)>& onRolling = {})
    {
        QList<TShownRound> rounds;
        for (int presses = 0; presses < 500; ++presses) {
            switch (m_task->State()) {
            case dsReady: {
                const int index = m_task->PrizeIndex();
                pressKey(Qt::Key_Space);
                if (m_task->State() != dsRolling) {
                    ADD_FAILURE() << "Space did not start the round of prize " << index;
                    return rounds;
                }
                // At least one tick, so there are candidates on screen.
                if (!QTest::qWaitFor([this]() { return !m_task->listItems().isEmpty(); }, 5000)) {
                    ADD_FAILURE() << "the round of prize " << index << " never rolled";
                    return rounds;
                }
                if (onRolling) {
                    onRolling(m_task->currentPrize().RoundCount);
                }
                pressKey(Qt::Key_Space);
                if (m_task->State() == dsRolling) {
                    ADD_FAILURE() << "Space did not stop the round of prize " << index;
                    return rounds;
                }
                // The stopped list stays on screen: these are the winners.
                rounds.append({index, m_data->prizes().at(index).Prize, shownTexts()});
                break;
            }
            case dsContinue:
            case dsNextPrize:
                pressKey(Qt::Key_Space);
                break;
            case dsAllWinners:
                return rounds;
            default:
                ADD_FAILURE() << "unexpected draw state " << int(m_task->State());
                return rounds;
            }
        }
        ADD_FAILURE() << "the task never finished";
        return rounds;
    }

    QList<TStoredBatch> storedBatches() const
    {
        QList<TStoredBatch> batches;
        QSqlQuery query(m_data->database()->connection());
        EXPECT_TRUE(
            query.exec(QStringLiteral("SELECT PrizeID, Prize, BatchNo, Added, Number FROM winners ORDER BY ID")));
        while (query.next()) {
            const int prizeId = query.value(0).toInt();
            const int batchNo = query.value(2).toInt();
            if (batches.isEmpty() || batches.constLast().PrizeID != prizeId || batches.constLast().BatchNo != batchNo) {
                batches.append({prizeId, query.value(1).toString(), batchNo, query.value(3).toBool(), {}});
            }
            batches.last().Numbers << query.value(4).toString();
        }
        return batches;
    }

    // The checks every finished draw must pass.
    void checkFinishedDraw(const QList<TShownRound>& shown, int lotteryOrder)
    {
        const TPrizes& prizes = m_data->prizes();

        // Rounds in draw order, each the size the prize asks for.
        const QList<QPair<int, int>> expected = expectedRounds(prizes, lotteryOrder);
        ASSERT_EQ(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].PrizeIndex, expected[i].first) << "round " << i;
            EXPECT_EQ(shown[i].Numbers.size(), expected[i].second) << "round " << i;
        }

        // The winners table holds exactly what the screen showed, batch by
        // batch, numbered 1.. per prize, every number once.
        const QList<TStoredBatch> batches = storedBatches();
        ASSERT_EQ(batches.size(), shown.size());
        QMap<int, int> lastBatch;
        QMap<int, int> perPrize;
        QSet<QString> seen;
        for (int i = 0; i < batches.size(); ++i) {
            const TStoredBatch& b = batches[i];
            EXPECT_EQ(b.PrizeID, shown[i].PrizeIndex) << "batch " << i;
            EXPECT_EQ(b.Prize, shown[i].Prize) << "batch " << i;
            EXPECT_EQ(b.Numbers, shown[i].Numbers) << "batch " << i;
            EXPECT_FALSE(b.Added);
            EXPECT_EQ(b.BatchNo, lastBatch.value(b.PrizeID) + 1) << "batch " << i;
            lastBatch[b.PrizeID] = b.BatchNo;
            perPrize[b.PrizeID] += int(b.Numbers.size());
            for (const QString& number : b.Numbers) {
                EXPECT_FALSE(seen.contains(number)) << number.toStdString() << " won twice";
                seen.insert(number);
            }
        }

        // Drawn counts in memory and, read back from disk, in prizes.cfg.
        TIniFileEx reread(m_paths.PrizeFile);
        ASSERT_FALSE(reread.hasError()) << reread.errorString().toStdString();
        TPrizes onDisk;
        LoadPrizes(onDisk, reread);
        ASSERT_EQ(onDisk.size(), prizes.size());
        for (int i = 0; i < prizes.size(); ++i) {
            EXPECT_EQ(perPrize.value(i), prizes[i].Total) << prizes[i].Prize.toStdString();
            EXPECT_EQ(prizes[i].Accumul, prizes[i].Total) << prizes[i].Prize.toStdString();
            EXPECT_EQ(onDisk[i].Prize, prizes[i].Prize);
            EXPECT_EQ(onDisk[i].Accumul, prizes[i].Total) << "prizes.cfg, " << prizes[i].Prize.toStdString();
        }

        checkHistory(batches);
    }

    // History.txt: GBK with CRLF; per round a rule, the header, a rule and
    // one line per winner.
    void checkHistory(const QList<TStoredBatch>& batches)
    {
        QFile file(m_paths.HistoryFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
        const QByteArray raw = file.readAll();
        EXPECT_TRUE(raw.contains(TextCodec::toGbk(QStringLiteral("奖项名称"))));
        EXPECT_FALSE(raw.contains(QStringLiteral("奖项名称").toUtf8())) << "History.txt is not in GBK";
        const QString text = TextCodec::fromGbk(raw);
        ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines.removeLast();
        EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n")));

        const QString rule(81, u'-');
        const QRegularExpression header(QStringLiteral(
            "^ 奖项名称:(.+)  批次:(\\d+)  中奖人数:(\\d+)  中奖时间:\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
        qsizetype pos = 0;
        for (const TStoredBatch& b : batches) {
            ASSERT_LE(pos + 3 + b.Numbers.size(), lines.size()) << "History.txt ends early";
            EXPECT_EQ(lines[pos], rule);
            const QRegularExpressionMatch m = header.match(lines[pos + 1]);
            ASSERT_TRUE(m.hasMatch()) << lines[pos + 1].toStdString();
            EXPECT_EQ(m.captured(1), b.Prize);
            EXPECT_EQ(m.captured(2).toInt(), b.BatchNo);
            EXPECT_EQ(m.captured(3).toInt(), b.Numbers.size());
            EXPECT_EQ(lines[pos + 2], rule);
            for (qsizetype i = 0; i < b.Numbers.size(); ++i) {
                EXPECT_EQ(lines[pos + 3 + i], u' ' + b.Numbers[i]);
            }
            pos += 3 + b.Numbers.size();
        }
        EXPECT_EQ(pos, lines.size()) << "History.txt has lines no round wrote";
    }

    // The last Space of the task: the winner window over the scene, every
    // prize a section with all its winners.
    void checkWinnerWindowAtEnd()
    {
        ASSERT_EQ(m_task->State(), dsAllWinners);
        EXPECT_FALSE(m_winners->isVisible());
        pressKey(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([this]() { return m_winners->isVisible(); }, 5000));
        EXPECT_FALSE(m_task->active()) << "the task stays open under the winner window";
        EXPECT_EQ(m_winners->parentWidget(), m_window.get());
        EXPECT_TRUE(m_window->rect().contains(m_winners->geometry()));
        const QList<TMarqueeItem>& sections = m_winners->list().sections();
        const TPrizes& prizes = m_data->prizes();
        ASSERT_EQ(sections.size(), prizes.size());
        int names = 0;
        int totals = 0;
        for (int i = 0; i < sections.size(); ++i) {
            names += sections[i].NameCount;
            totals += prizes[i].Total;
        }
        EXPECT_EQ(names, totals);
    }

    void saveShot(const QString& name)
    {
        const QString file = QStringLiteral(CORVALA_ACCEPTANCE_SHOTS "/") + name;
        EXPECT_TRUE(m_window->grab().save(file)) << file.toStdString();
    }

    QTemporaryDir m_dir;
    TAppPaths m_paths;
    std::unique_ptr<TfrmPublic> m_data;
    std::unique_ptr<TSilentAudioPlayer> m_player;
    std::unique_ptr<TfrmMain> m_window;
    std::unique_ptr<TfrmMarqueeWinner> m_winners;
    TSceneObject* m_scene = nullptr;
    TDrawTask* m_task = nullptr;
    QStringList m_messages;
    QStringList m_questions;
    bool m_answer = true;
    QTimer m_modalGuard;
};

// A fresh installation: Ctrl+O offers the sample data, the operator takes
// it and draws all three sample prizes, smallest first (the default order).
TEST_F(WholeDrawTest, SampleDataDrawnToTheEndFromTheKeyboard)
{
    startProgram();
    ASSERT_TRUE(m_data->prizes().isEmpty());
    EXPECT_FALSE(m_task->active());

    pressKey(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(m_questions, QStringList{kSampleTip});
    ASSERT_TRUE(m_task->active());
    ASSERT_EQ(m_data->prizes().size(), 3);
    int users = 0;
    ASSERT_TRUE(TCandidateStore(*m_data->database()).userCount(&users));
    EXPECT_EQ(users, TDrawTask::kSampleCandidates);
    EXPECT_EQ(m_task->PrizeIndex(), 2) << "the default order starts at the last prize";

    bool shot = false;
    const QList<TShownRound> rounds = drawEverything([this, &shot](int roundCount) {
        if (shot || roundCount < 10) {
            return;
        }
        // The list rolls: another window of candidates follows the first.
        const QList<TDrawListItem> first = m_task->listItems();
        EXPECT_TRUE(QTest::qWaitFor([&]() { return m_task->listItems() != first; }, 5000)) << "the list does not roll";
        saveShot(QStringLiteral("whole_draw_rolling.png"));
        shot = true;
    });
    EXPECT_TRUE(shot);
    checkFinishedDraw(rounds, 0);
    checkWinnerWindowAtEnd();

    // Scrolled in by a few steps of its own timer, for the picture.
    m_winners->tmrScroll().stop();
    while (m_winners->scrollOffset() < m_winners->height() * 3 / 4) {
        m_winners->tmrScrollTimer();
    }
    saveShot(QStringLiteral("whole_draw_winners.png"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
}

// Prizes that take several rounds, drawn biggest first, from a list exactly
// as long as all prizes together: the last round takes the last candidate,
// and with each number winning once nobody is drawn twice.
TEST_F(WholeDrawTest, SeveralRoundsPerPrizeInListOrder)
{
    ASSERT_TRUE(m_paths.ensureFolders());
    TPrizes prizes;
    const auto add = [&prizes](const QString& title, int total, int eachDraw) {
        TPrize p;
        p.Prize = title;
        p.PrizeName = title + QStringLiteral("礼品");
        p.Total = total;
        p.EachDraw = eachDraw;
        prizes << p;
    };
    add(QStringLiteral("特等奖"), 2, 1);
    add(QStringLiteral("一等奖"), 5, 2);
    add(QStringLiteral("幸运奖"), 3, 0); // no per-round count: one at a time
    {
        TIniFileEx prizeFile(m_paths.PrizeFile);
        QString error;
        ASSERT_TRUE(SavePrizes(prizes, prizeFile, &error)) << error.toStdString();
        TLotteryDatabase db(QStringLiteral("acceptance-seed"));
        ASSERT_TRUE(db.open(m_paths.DatabaseFile, &error)) << error.toStdString();
        QList<TCandidate> rows;
        for (int i = 1; i <= 10; ++i) {
            TCandidate c;
            c.Number = QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'));
            c.Group_ID = TLotteryDatabase::kDefaultGroupId;
            rows << c;
        }
        int added = 0;
        ASSERT_TRUE(TCandidateStore(db).addCandidates(rows, &added));
        ASSERT_EQ(added, 10);
        db.close();
    }

    startProgram([](TSystemSettings& s) {
        s.LotteryOrder = 1;
        s.EachWinningOnce = true;
    });
    ASSERT_EQ(m_data->prizes().size(), 3);

    pressKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(m_questions.isEmpty()) << "prizes exist: no sample data offered";
    ASSERT_TRUE(m_task->active());
    EXPECT_EQ(m_task->PrizeIndex(), 0);

    const QList<TShownRound> rounds = drawEverything();
    checkFinishedDraw(rounds, 1);
    QStringList everyone;
    for (const TShownRound& r : rounds) {
        everyone += r.Numbers;
    }
    everyone.sort();
    EXPECT_EQ(everyone.size(), 10);
    EXPECT_EQ(everyone.first(), u"A001");
    EXPECT_EQ(everyone.last(), u"A010");
    checkWinnerWindowAtEnd();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
}

// Ctrl+O let go in either order: whether Ctrl or the letter comes up first,
// it is the combination the operator pressed.
TEST_F(WholeDrawTest, HotKeyCountsAsPressedWhateverIsReleasedFirst)
{
    startProgram();
    m_answer = false;
    const auto send = [this](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(m_window.get(), &event);
    };
    // Ctrl first, as xdotool and many hands do.
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    send(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    send(QEvent::KeyRelease, Qt::Key_O, Qt::NoModifier);
    EXPECT_EQ(m_questions, QStringList{kSampleTip});
    // The letter first.
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    send(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(m_questions.size(), 2);
    // O alone is no hot key, even though Ctrl is down when it comes up.
    send(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier);
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(m_questions.size(), 2);
    // The tip declined: no prizes, no task.
    EXPECT_TRUE(m_data->prizes().isEmpty());
    EXPECT_FALSE(m_task->active());
}

} // namespace
