// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinnerWindowFixture.h"

#include "TestConfig.h"
#include "audio/TSilentAudioPlayer.h"
#include "core/db/TLotteryDatabase.h"
#include "mainwin/ui/TfrmMarqueeWinner.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

namespace {

int channelDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

// Fixture with a prepared music file, one prize with three winners and an 800x600 host. The window
// is sized to 50 % of its area, shifted by 10 and 20 pixels. m_window is declared last, so it is
// destroyed before the host and player it was given.
class MarqueeWindowTest : public WinnerWindowTest
{
protected:
    void SetUp() override
    {
        WinnerWindowTest::SetUp();
        // A failure in the base SetUp leaves m_data unusable, so nothing else may run.
        if (HasFatalFailure()) {
            return;
        }
        // An empty file is enough: the silent player only logs the path it is asked to play, and
        // the file only has to exist.
        QFile music(m_data->paths().MusicPath + QStringLiteral("背景音乐1.mp3"));
        ASSERT_TRUE(music.open(QIODevice::WriteOnly));
        music.close();
        settings().WinnerListWidthR = 50;
        settings().WinnerListHeightR = 50;
        settings().WinnerListX = 10;
        settings().WinnerListY = 20;
        addPrize(QStringLiteral("一等奖"), QStringLiteral("电视机"), 3, 3);
        addWinners(0, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")});
        m_host.resize(800, 600);
        m_host.show();
        // The host is resized and shown before the window is built, so the window's first
        // placement sees the final host size.
        m_window = std::make_unique<TfrmMarqueeWinner>(*m_data, &m_host, &m_player);
    }

    // Ticks until the window closes, the offset wraps or limit ticks passed.
    int tickUntilEnd(int limit = 100000)
    {
        // A tick ends the pass when the window hides (close modes) or the offset drops (loop mode
        // restarting at 0). The return counts that final tick, so one tick gives 1 and -1 means
        // the limit ran out.
        for (int i = 0; i < limit; ++i) {
            const int before = m_window->scrollOffset();
            m_window->tmrScrollTimer();
            if (m_window->isHidden() || m_window->scrollOffset() < before) {
                return i + 1;
            }
        }
        return -1;
    }

    // Grabbing the host renders its child windows too, so the pixel is what the viewer sees with
    // the window over the scene.
    QColor hostPixel(QPoint at) { return m_host.grab().toImage().pixelColor(at); }

    TTestHost m_host;
    TSilentAudioPlayer m_player;
    std::unique_ptr<TfrmMarqueeWinner> m_window;
};

TEST_F(MarqueeWindowTest, ShowsCentredOnTopWithMusicAndCloseStopsEverything)
{
    QWidget before(&m_host);
    QSignalSpy shown(m_window.get(), &TfrmMarqueeWinner::winnerListShown);
    QSignalSpy closed(m_window.get(), &TfrmMarqueeWinner::winnerListClosed);

    ASSERT_TRUE(m_window->ShowWinnerList());
    // 50 % of 800x600 is 400x300. Centring gives (800-400)/2=200 and (600-300)/2=150, then X=10
    // and Y=20 are added, giving 210,170.
    EXPECT_EQ(m_window->geometry(), QRect(200 + 10, 150 + 20, 400, 300));
    // The last child is painted last, so the window is on top. A sibling created afterwards must
    // not end up above it.
    EXPECT_EQ(m_host.children().last(), m_window.get()) << "above the scene's elements";
    QWidget after(&m_host);
    EXPECT_EQ(m_host.children().last(), m_window.get()) << "an element added later stays below";
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->scrolling());
    EXPECT_EQ(m_window->scrollOffset(), 0);
    EXPECT_EQ(m_window->list().width(), 400);
    // The list picture is the content plus a blank window height (300) above and below. At offset
    // 0 nothing is visible, and at the end the content has scrolled fully out.
    EXPECT_EQ(m_window->list().height(), m_window->list().contentHeight() + 600);
    EXPECT_EQ(shown.count(), 1);
    ASSERT_EQ(m_player.PlayLog().size(), 1);
    EXPECT_EQ(m_player.PlayLog().first(), QDir(m_data->paths().MusicPath).filePath(QStringLiteral("背景音乐1.mp3")));
    EXPECT_TRUE(m_player.IsPlaying());
    EXPECT_TRUE(m_player.Looping());

    m_window->CloseWinnerList();
    EXPECT_TRUE(m_window->isHidden());
    EXPECT_FALSE(m_window->scrolling());
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_EQ(m_window->list().height(), 0) << "the list picture is freed";
    EXPECT_EQ(closed.count(), 1);
    // A second close must not emit winnerListClosed again.
    m_window->CloseWinnerList();
    EXPECT_EQ(closed.count(), 1) << "closing a closed window does nothing";

    // Over a given scene area, with the music switched off.
    settings().WinnerMusic = QStringLiteral("[禁用]");
    ASSERT_TRUE(m_window->ShowWinnerList(QRect(100, 50, 400, 200)));
    // Inside the given area the 50 % size is 200x100. Centring gives 100+(400-200)/2=200 and
    // 50+(200-100)/2=100, then the 10 and 20 offsets are added.
    EXPECT_EQ(m_window->geometry(), QRect(100 + 100 + 10, 50 + 50 + 20, 200, 100));
    // The log stays at one entry: with music disabled nothing new is played.
    EXPECT_EQ(m_player.PlayLog().size(), 1);
}

TEST_F(MarqueeWindowTest, EachTickAdvancesByTheRollStep)
{
    ASSERT_TRUE(m_window->ShowWinnerList());
    struct Case
    {
        quint8 step;
        int advance;
    };
    // The step is clamped to 1..100: 0 still moves one pixel and 200 moves only 100.
    for (const Case c : {Case{3, 3}, Case{100, 100}, Case{0, 1}, Case{200, 100}}) {
        settings().WinnerListRollStep = c.step;
        const int before = m_window->scrollOffset();
        m_window->tmrScrollTimer();
        EXPECT_EQ(m_window->scrollOffset() - before, c.advance) << int(c.step);
    }
    // The real timer drives the same step.
    settings().WinnerListRollStep = 2;
    const int before = m_window->scrollOffset();
    // At a 10 ms interval, two ticks of step 2 should arrive well within the 2 s timeout. An even
    // difference shows every real tick used the step.
    EXPECT_EQ(m_window->tmrScroll().interval(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->scrollOffset() >= before + 4, 2000);
    EXPECT_EQ((m_window->scrollOffset() - before) % 2, 0);
}

TEST_F(MarqueeWindowTest, PauseActsOnlyAfterTheFirstTwentyPixels)
{
    settings().WinnerListRollStep = 1;
    ASSERT_TRUE(m_window->ShowWinnerList());
    for (int i = 0; i < 20; ++i) {
        m_window->tmrScrollTimer();
    }
    // With step 1, twenty ticks give offset 20. Pausing is refused there and accepted from 21
    // onward.
    EXPECT_EQ(m_window->scrollOffset(), 20);
    EXPECT_FALSE(m_window->PauseWinners());
    EXPECT_TRUE(m_window->scrolling());
    m_window->tmrScrollTimer();
    EXPECT_TRUE(m_window->PauseWinners());
    EXPECT_FALSE(m_window->scrolling());
    // A second pause call resumes, so PauseWinners toggles and reports true both ways.
    EXPECT_TRUE(m_window->PauseWinners());
    EXPECT_TRUE(m_window->scrolling());
}

TEST_F(MarqueeWindowTest, TopStopHaltsWhenTheListReachesTheWindowTop)
{
    settings().WinnerListTopSotp = true;
    settings().WinnerListRollStep = 7;
    ASSERT_TRUE(m_window->ShowWinnerList());
    // The content's top reaches the window top at offset == height, because of the blank lead-in.
    // With step 7 the halt lands in the last step before that, height-7 ≤ offset < height.
    const int height = m_window->height();
    int ticks = 0;
    // The tick cap keeps the loop finite if the halt never happens.
    while (m_window->scrolling() && ticks++ < 1000) {
        m_window->tmrScrollTimer();
    }
    EXPECT_GE(m_window->scrollOffset(), height - 7);
    EXPECT_LT(m_window->scrollOffset(), height);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->PauseWinners()) << "the pause key continues";
    EXPECT_TRUE(m_window->scrolling());
    m_window->tmrScrollTimer();
    // After resuming, the next tick must not halt again at the same place.
    EXPECT_TRUE(m_window->scrolling()) << "it halts once per pass";
}

TEST_F(MarqueeWindowTest, AtTheEndTheModeLoopsClosesOrReturnsToTheTask)
{
    settings().WinnerListRollStep = 50;
    struct Case
    {
        quint8 mode;
        bool visible;
        int returns;
    };
    // Mode 0 loops, mode 1 closes, mode 2 closes and also asks to return to the task. Each case
    // reopens the window after the previous case's close.
    for (const Case c : {Case{0, true, 0}, Case{1, false, 0}, Case{2, false, 1}}) {
        settings().WinnerListMode = c.mode;
        // The spy is created per case, so each count covers only that case.
        QSignalSpy back(m_window.get(), &TfrmMarqueeWinner::returnToTaskRequested);
        ASSERT_TRUE(m_window->ShowWinnerList());
        // The end offset is list height minus window height, which is the content height plus 300.
        const int end = m_window->list().height() - m_window->height();
        const int ticks = tickUntilEnd();
        // Ticks of 50 reach the end in ceil(end/50). For example, end 430 gives (430+49)/50 = 9.
        EXPECT_EQ(ticks, (end + 49) / 50) << int(c.mode);
        EXPECT_EQ(m_window->isVisible(), c.visible) << int(c.mode);
        EXPECT_EQ(back.count(), c.returns) << int(c.mode);
        if (c.visible) {
            EXPECT_EQ(m_window->scrollOffset(), 0);
            EXPECT_TRUE(m_window->scrolling());
        } else {
            EXPECT_FALSE(m_player.IsPlaying());
        }
        m_window->CloseWinnerList();
    }
}

TEST_F(MarqueeWindowTest, TheSceneShowsThroughWhereTheWindowIsTransparent)
{
    const QColor host(0, 0, 200);
    // The expected tint below puts 128 in red, so this value is read with red in its lowest byte.
    settings().WinnerBackColor = 0x000080; // dark red
    settings().WinnerBackAlpha = 20;
    settings().WinnerListRollStep = 1;
    ASSERT_TRUE(m_window->ShowWinnerList());
    const QRect box = m_window->geometry();
    const QPoint inside = box.center();

    // Before the first step the window is fully transparent.
    EXPECT_EQ(hostPixel(inside), host);

    // Then the tint lies over the scene: 20 % dark red over the host's blue.
    m_window->tmrScrollTimer();
    // a = 51. The red channel is 128*51/255 = 25 and blue is 200*204/255 = 160, so the expected
    // pixel is about (25,0,160). A tolerance of 2 absorbs rounding in the blend.
    const int a = 20 * 255 / 100;
    const QColor tinted((128 * a + 0 * (255 - a)) / 255, 0, (0 * a + 200 * (255 - a)) / 255);
    EXPECT_LE(channelDistance(hostPixel(inside), tinted), 2) << hostPixel(inside).name().toStdString();
    EXPECT_EQ(hostPixel(box.topLeft() - QPoint(5, 5)), host) << "outside the window the scene is untouched";

    // When the list's top reaches the window's top the title bar shows,
    // blended over the scene: orange to red at 80 %, with some blue left.
    settings().WinnerListRollStep = 100;
    // Big steps get within 100 pixels of the window height, then single steps stop exactly at
    // offset == height, where the list top meets the window top.
    while (m_window->scrollOffset() + 100 <= box.height()) {
        m_window->tmrScrollTimer();
    }
    settings().WinnerListRollStep = 1;
    while (m_window->scrollOffset() < box.height()) {
        m_window->tmrScrollTimer();
    }
    // (3,3) lies inside the title bar drawn at the top of the list.
    const QPoint titleBar = box.topLeft() + QPoint(3, 3);
    const QColor overBlue = hostPixel(titleBar);
    EXPECT_GT(overBlue.red(), 150) << overBlue.name().toStdString();
    // The same title bar over a green scene lets that green through.
    m_host.setColour(QColor(0, 200, 0));
    const QColor overGreen = hostPixel(titleBar);
    // The title bar is partly transparent. Over green, more green and less blue come through than
    // over blue.
    EXPECT_GT(overGreen.green(), overBlue.green() + 20) << overGreen.name().toStdString();
    EXPECT_LT(overGreen.blue(), overBlue.blue() - 20);
    m_host.setColour(host);

    // Without a tint, the rows below the short list are the scene itself.
    settings().WinnerBackAlpha = 0;
    m_window->ReloadSettings();
    // The content starts one window height down in the list picture. Its bottom on the host is
    // therefore the window top plus content height plus window height, minus the offset.
    const int listBottom = box.top() + m_window->list().contentHeight() + box.height() - m_window->scrollOffset();
    // Three names leave empty rows inside the window, so the sample point 5 pixels below the list
    // bottom is still inside the box.
    ASSERT_LT(listBottom + 5, box.bottom());
    EXPECT_EQ(hostPixel(QPoint(inside.x(), listBottom + 5)), host);
}

TEST_F(MarqueeWindowTest, DraggingMovesTheWindow)
{
    ASSERT_TRUE(m_window->ShowWinnerList());
    const QPoint start = m_window->pos();
    const QPoint grip(30, 30);
    const QPoint global = m_window->mapToGlobal(grip);
    auto send = [&](QEvent::Type type, QPoint offset, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // The local and global positions move together, so the drag delta is the offset from the
        // press point.
        QMouseEvent e(type, QPointF(grip + offset), QPointF(global + offset), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &e);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(-40, 25), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(-40, 25), Qt::LeftButton, Qt::NoButton);
    // The window ends at the last move's offset from the press, not at the sum of both moves.
    EXPECT_EQ(m_window->pos(), start + QPoint(-40, 25));
    send(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_window->pos(), start + QPoint(-40, 25)) << "moving without the button does nothing";
}

TEST_F(MarqueeWindowTest, KeysGoToTheMainWindowsHandler)
{
    ASSERT_TRUE(m_window->ShowWinnerList());
    QTest::keyRelease(m_window.get(), Qt::Key_Space);
    // While no slot is connected to keyReleased, the release is passed on to the host.
    EXPECT_EQ(m_host.releasedKeys, QList<int>{Qt::Key_Space}) << "unhandled keys reach the host";

    QList<int> forwarded;
    QObject::connect(m_window.get(), &TfrmMarqueeWinner::keyReleased, &m_host,
                     [&](QKeyEvent* event) { forwarded << event->key(); });
    QTest::keyRelease(m_window.get(), Qt::Key_Escape);
    EXPECT_EQ(forwarded, QList<int>{Qt::Key_Escape});
    // Once a slot is connected, keys go only through the signal, and the host gets nothing more.
    EXPECT_EQ(m_host.releasedKeys.size(), 1);
}

TEST_F(MarqueeWindowTest, SettingsChangesAndNewWinnersApplyOnReload)
{
    settings().WinnerListRollStep = 30;
    ASSERT_TRUE(m_window->ShowWinnerList());
    // Three winners fill three columns under the default column limit.
    EXPECT_EQ(m_window->list().sections().first().Columns, 3);
    m_window->tmrScrollTimer();

    settings().WinnerListMaxCols = 1;
    settings().WinnerTitleFormat = 3;
    settings().WinnerListWidthR = 100;
    addPrize(QStringLiteral("二等奖"), QString(), 1, 1);
    addWinners(1, {QStringLiteral("赵六")});
    m_window->ReloadSettings();
    ASSERT_EQ(m_window->list().sections().size(), 2);
    EXPECT_EQ(m_window->list().sections().first().Title, QStringLiteral("一等奖"));
    EXPECT_EQ(m_window->list().sections().first().Columns, 1);
    // Capping columns at 1 puts the three winners in three rows. Title format 3 makes the title
    // hold only the prize name.
    EXPECT_EQ(m_window->list().sections().first().Rows, 3);
    // 100 % width is 800 at x 0+10. The height and y stay at 300 and 170.
    EXPECT_EQ(m_window->geometry(), QRect(10, 170, 800, 300));
    EXPECT_EQ(m_window->list().width(), 800);
    EXPECT_EQ(m_window->scrollOffset(), 30) << "the list goes on where it was";

    // A resized host re-centres the window and rebuilds the list for its width.
    settings().WinnerListWidthR = 50;
    m_host.resize(1000, 600);
    // The host resize alone triggers the update: 50 % of 1000 is 500, centred at (1000-500)/2=250,
    // plus 10.
    EXPECT_EQ(m_window->geometry(), QRect(250 + 10, 170, 500, 300));
    EXPECT_EQ(m_window->list().width(), 500);
}

TEST_F(MarqueeWindowTest, ADatabaseErrorIsReportedAndNothingShows)
{
    QSignalSpy failed(m_window.get(), &TfrmMarqueeWinner::failed);
    // Closing the database makes the winner query fail when the window tries to load.
    m_data->database()->close();
    QString error;
    EXPECT_FALSE(m_window->ShowWinnerList(QRect(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(m_window->isHidden());
    EXPECT_FALSE(m_window->scrolling());
    // Nothing played: the failure happens before the music starts.
    EXPECT_TRUE(m_player.PlayLog().isEmpty());
}

// Renders the default look over the shipped red stage background; with
// CORVALA_SCREENSHOT_DIR set the picture is saved there to look at.
TEST_F(MarqueeWindowTest, DefaultLookOverTheStageBackground)
{
    const QImage background(QStringLiteral(CORVALA_RUN_DIR "/Media/红色喜庆.jpg"));
    if (background.isNull()) {
        GTEST_SKIP() << "the shipped backgrounds are not built (target corvala_media)";
    }
    settings().WinnerListWidthR = 80;
    settings().WinnerListHeightR = 60;
    settings().WinnerListX = 0;
    settings().WinnerListY = 30;
    addPrize(QStringLiteral("二等奖"), QStringLiteral("笔记本电脑"), 8, 8);
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        // Numbers pad to four digits: i*137 runs from 0000 to 0959.
        names << QStringLiteral("1380013%1").arg(i * 137, 4, 10, QChar(u'0'));
    }
    addWinners(1, names);
    m_host.setBackground(background);
    m_host.resize(1280, 720);
    ASSERT_TRUE(m_window->ShowWinnerList());
    settings().WinnerListRollStep = 10;
    // Scrolling 40 pixels past the window height brings the first rows of content into view.
    while (m_window->scrollOffset() < m_window->height() + 40) {
        m_window->tmrScrollTimer();
    }
    const QImage shot = m_host.grab().toImage();
    const QByteArray folder = qgetenv("CORVALA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("winner-window.png")));
    }
    // The window sits in the middle of the stage with the stage visible around it.
    const QRect box = m_window->geometry();
    // 80 % of 1280 is 1024, centred at 128. 60 % of 720 is 432, centred at 144 and moved down 30.
    EXPECT_EQ(box, QRect(128, 144 + 30, 1024, 432));
    const QImage plain = background.scaled(m_host.size()).convertToFormat(QImage::Format_RGB32);
    // Pixel (10,10) is outside the window, so it must match the plain scaled background.
    EXPECT_EQ(shot.pixelColor(10, 10), plain.pixelColor(10, 10));
    // The second section's white names stand out on their rows.
    int white = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // Every second column is sampled, which still counts well over 500 near-white pixels from
        // the names.
        for (int x = box.left(); x <= box.right(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            white += c.red() > 240 && c.green() > 240 && c.blue() > 240;
        }
    }
    EXPECT_GT(white, 500);
}
