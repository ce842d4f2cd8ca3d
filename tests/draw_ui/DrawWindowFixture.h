// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestConfig.h"

#include "audio/TSilentAudioPlayer.h"
#include "core/TAppPaths.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/prizes/PrizeFile.h"
#include "core/settings/TSystemSettings.h"
#include "draw/TCurrentPrize.h"
#include "draw/task/IClock.h"
#include "draw/task/TDrawTask.h"
#include "draw/task/TSeededRandom.h"
#include "draw/ui/ISceneHost.h"
#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneObject.h"
#include "render/TAFont.h"
#include "render/ui/TAButton.h"
#include "render/ui/TALabel.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"
#include "render/ui/list/TATextImageList.h"
#include "storage/TIniFileEx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets gtest print a QString in failure messages as quoted text, converted with toStdString,
// instead of as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Prints a QRect as its corner, then width x height, so a failed geometry check shows all four
// numbers.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

// A clock that only moves when a test calls advance, so timing inside the draw task is the same on
// every run.
class TFixedClock : public IClock
{
public:
    QDateTime now() const override { return m_now; }
    // Moves the fixed time forward by whole seconds. Tests call it between two presses of the main
    // button so the task sees time pass.
    void advance(int seconds) { m_now = m_now.addSecs(seconds); }

    // Every test starts from this same fixed moment.
    QDateTime m_now{QDate(2024, 1, 20), QTime(19, 30, 0)};
};

// The windows around the scene, recorded.
class TFakeSceneHost : public ISceneHost
{
public:
    // Each message shown to the user is appended in order, so tests can count the messages and
    // compare their exact text.
    void showMessage(const QString& text) override { messages << text; }
    // Records the question like a message and always answers yes, so any step that asks for
    // confirmation goes ahead.
    bool confirm(const QString& text) override
    {
        messages << text;
        return true;
    }
    // Counts every request to open the winner window and marks it open; tests also set
    // winnerVisible directly to imitate the window.
    void showWinnerWindow() override
    {
        winnerVisible = true;
        ++winnerWindows;
    }
    void closeWinnerWindow() override { winnerVisible = false; }
    bool winnerWindowVisible() const override { return winnerVisible; }
    void setDrawButtonsVisible(bool visible) override { drawButtons = visible; }
    void setBackdropPicture(const QString& fileName) override { backdrop = fileName; }

    // Texts from both showMessage and confirm, in call order.
    QStringList messages;
    QString backdrop;
    bool winnerVisible = false;
    bool drawButtons = false;
    // Grows once per showWinnerWindow call and is never reset, so a test sees how often the window
    // was asked for.
    int winnerWindows = 0;
};

// A program folder with its database, prize file and settings, the host
// form the scene fills, and the scene over them.
class DrawWindowTest : public ::testing::Test
{
protected:
    // Builds a fresh program folder under a temporary directory, opens its database file and prize
    // file, and sizes the host form. Any failed step stops the test.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_paths = TAppPaths::forFolder(m_dir.path());
        ASSERT_TRUE(m_paths.ensureFolders());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The database gets a name made of the suite and test names, so every test's name differs.
        m_db = std::make_unique<TLotteryDatabase>(QString::fromLatin1(info->test_suite_name()) + u'.'
                                                  + QString::fromLatin1(info->name()));
        QString error;
        ASSERT_TRUE(m_db->open(m_paths.DatabaseFile, &error)) << error.toStdString();
        m_prizeFile = std::make_unique<TIniFileEx>(m_paths.PrizeFile);
        // The layout expectations in the tests (frame at 160,150 sized 1600 x 870, for example)
        // hold for this host size.
        m_host.resize(1920, 1080);
    }

    // Destroys the scene before the fixture's other members go, while everything its environment
    // points to still exists.
    void TearDown() override { m_scene.reset(); }

    static QString runDir() { return QStringLiteral(CORVALA_RUN_DIR); }
    // True when the run folder holds the default skin's frame picture.
    static bool haveRunMedia() { return QFileInfo::exists(runDir() + QStringLiteral("/Skins/Default/form.png")); }

    // Points every part of the scene environment at a member of this fixture, so tests change
    // settings, prizes or the clock and the scene sees the change.
    TSceneEnvironment environment()
    {
        TSceneEnvironment env;
        env.draw.database = m_db.get();
        env.draw.prizes = &m_prizes;
        env.draw.prizeFile = m_prizeFile.get();
        env.draw.settings = &m_settings;
        env.draw.historyLines = &m_history;
        env.draw.paths = m_paths;
        env.draw.currentPrize = &m_current;
        env.draw.clock = &m_clock;
        env.draw.random = &m_random;
        // An empty m_skinsPath means the program folder's own skins folder. The lambda copies the
        // folder, so m_skinsPath must be set before the scene is first built.
        const QString skins = m_skinsPath.isEmpty() ? m_paths.SkinsPath : m_skinsPath;
        env.skinFile = [skins](const QString& name) -> QString { return skins + QStringLiteral("Default/") + name; };
        env.audio = &m_audio;
        return env;
    }

    // The scene over the prizes given so far (saved to the prize file first).
    TSceneObject& scene()
    {
        // Built once, on the first call. Prizes and skin folder set after that do not reach the
        // prize file or the skin lookup.
        if (!m_scene) {
            QString error;
            // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function
            // returning void.
            EXPECT_TRUE(SavePrizes(m_prizes, *m_prizeFile, &error)) << error.toStdString();
            m_scene = std::make_unique<TSceneObject>(&m_host, environment());
            m_scene->setHost(&m_sceneHost);
        }
        return *m_scene;
    }
    TSceneForm& form() { return *scene().sceneForm(); }

    // Builds a prize whose PrizeName is the title with a fixed suffix. Accumul gives how many of
    // its winners count as drawn already and defaults to none.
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

    void addCandidates(int count)
    {
        QList<TCandidate> rows;
        for (int i = 0; i < count; ++i) {
            TCandidate c;
            // Numbers are zero padded to four digits: the first candidate is 0001 and the tenth is
            // 0010. Every candidate is put in the default group.
            c.Number = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            c.Group_ID = TLotteryDatabase::kDefaultGroupId;
            rows << c;
        }
        int added = 0;
        TDbError error;
        ASSERT_TRUE(TCandidateStore(*m_db).addCandidates(rows, &added, &error)) << error.message.toStdString();
    }

    // Creates any missing parent folders and writes a single byte, enough for checks that only ask
    // whether the file exists.
    static void touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // The captions of the list area's items, in list order.
    QStringList listTexts()
    {
        QStringList texts;
        for (const TImageListItem& item : form().TextImageList()->Items()) {
            texts << item.Text;
        }
        return texts;
    }

    QTemporaryDir m_dir;
    TAppPaths m_paths;
    // A different skins folder for tests that write their own skin pictures.
    QString m_skinsPath;
    std::unique_ptr<TLotteryDatabase> m_db;
    std::unique_ptr<TIniFileEx> m_prizeFile;
    TSystemSettings m_settings;
    TPrizes m_prizes;
    QStringList m_history;
    TCurrentPrize m_current;
    TFixedClock m_clock;
    // A fixed seed, so the random draws repeat from run to run.
    TSeededRandom m_random{20240120};
    TSilentAudioPlayer m_audio;
    TFakeSceneHost m_sceneHost;
    QWidget m_host;
    // Declared last so it is destroyed first; TearDown has already reset it by then.
    std::unique_ptr<TSceneObject> m_scene;
};
