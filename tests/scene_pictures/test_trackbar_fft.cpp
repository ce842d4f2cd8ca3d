// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureTestUtil.h"

#include "audio/TSilentAudioPlayer.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TATrackBar.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureTest;

namespace {

// A player whose state and spectrum the test sets.
class TFakeSpectrumPlayer : public TSilentAudioPlayer
{
public:
    TPlayState state = TPlayState::psStopped;
    TFftBuffer fft{};

    TPlayState State() const override { return state; }
    bool IsPlaying() const override { return state == TPlayState::psPlaying; }
    bool GetFFT(TFftBuffer& buffer) const override
    {
        buffer = fft;
        return state == TPlayState::psPlaying;
    }
};

} // namespace

TEST(TrackBarThumb, FollowsPositionBothWays)
{
    struct Case
    {
        bool vertical;
        QSize size;
        int min, max, position;
        int thumb;
    };
    // Default thumb 10 × 20.
    const Case cases[] = {
        {false, {110, 20}, 0, 100, 0, 0},
        {false, {110, 20}, 0, 100, 50, 50},
        {false, {110, 20}, 0, 100, 100, 100},
        {false, {110, 20}, -20, 20, 0, 50},
        // 5 / 2 × 1 = 2.5 rounds to even.
        {false, {15, 20}, 0, 2, 1, 2},
        // 7 / 2 × 1 = 3.5 rounds to even.
        {false, {17, 20}, 0, 2, 1, 4},
        // Vertical: Max at the top.
        {true, {15, 120}, 0, 100, 100, 0},
        {true, {15, 120}, 0, 100, 25, 75},
        {true, {15, 52}, -12, 12, 0, 16},
    };
    for (const Case& c : cases) {
        TATrackBar bar;
        bar.resize(c.size);
        bar.setVertical(c.vertical);
        bar.setMax(c.max);
        bar.setMin(c.min);
        bar.setPosition(c.position);
        bar.PositionToThumb();
        EXPECT_EQ(bar.thumbOffset(), c.thumb)
            << "vertical " << c.vertical << " " << c.min << ".." << c.max << " at " << c.position;
    }
}

TEST(TrackBarThumb, ResizeAndThumbPictureMoveTheThumb)
{
    QTemporaryDir dir;
    TATrackBar bar;
    bar.resize(110, 20);
    bar.setPosition(50);
    EXPECT_EQ(bar.thumbOffset(), 50);
    bar.resize(210, 20);
    EXPECT_EQ(bar.thumbOffset(), 100);
    // The thumb takes its picture's size.
    bar.setThumbFile(save(solid(20, 12, Qt::white), dir.path(), QStringLiteral("thumb.png")));
    EXPECT_EQ(bar.thumbSize(), QSize(20, 12));
    EXPECT_EQ(bar.thumbOffset(), 95);
    EXPECT_EQ(bar.ThumbRect(), QRect(95, 4, 20, 12));
}

TEST(TrackBarRange, MinEqualsMaxAndRefusedLimits)
{
    TATrackBar bar;
    bar.resize(110, 20);
    bar.setPosition(40);
    ASSERT_EQ(bar.thumbOffset(), 40);

    bar.setMax(-1); // below Min: refused
    EXPECT_EQ(bar.max(), 100);
    bar.setMin(101); // above Max: refused
    EXPECT_EQ(bar.min(), 0);

    // Min = Max is allowed but has no thumb place: the thumb stays put.
    bar.setMin(100);
    EXPECT_EQ(bar.min(), 100);
    EXPECT_EQ(bar.thumbOffset(), 40);
    bar.resize(300, 20);
    EXPECT_EQ(bar.thumbOffset(), 40);
    // Nor can a point be turned into a position.
    QSignalSpy changes(&bar, &TATrackBar::OnChange);
    press(&bar, {200, 10});
    EXPECT_EQ(changes.count(), 0);
}

TEST(TrackBarPosition, OnChangeRules)
{
    TATrackBar bar;
    bar.resize(110, 20);
    QSignalSpy changes(&bar, &TATrackBar::OnChange);

    bar.setPosition(0); // the value it holds
    EXPECT_EQ(changes.count(), 0);
    bar.setPosition(30);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(bar.thumbOffset(), 30);

    bar.setPosition(150); // kept within range
    EXPECT_EQ(bar.position(), 100);
    EXPECT_EQ(changes.count(), 2);
    // Beyond Max again while at Max: compared before clamping, so it fires.
    bar.setPosition(150);
    EXPECT_EQ(bar.position(), 100);
    EXPECT_EQ(changes.count(), 3);
    bar.setPosition(100);
    EXPECT_EQ(changes.count(), 3);

    bar.setPosition(-5);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(changes.count(), 4);

    // Changing the range does not move the position or report a change.
    bar.setMin(-10);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(changes.count(), 4);
}

TEST(TrackBarMouse, ClickJumpsAndDragFollows)
{
    TATrackBar bar;
    bar.resize(110, 20);
    QSignalSpy changes(&bar, &TATrackBar::OnChange);
    QSignalSpy downs(&bar, &TATrackBar::OnMouseDown);
    QSignalSpy ups(&bar, &TATrackBar::OnMouseUp);

    // Beside the thumb: jump so that the thumb centres on the point.
    press(&bar, {80, 10});
    EXPECT_FALSE(bar.dragging());
    EXPECT_EQ(bar.position(), 75);
    EXPECT_EQ(bar.thumbOffset(), 75);
    release(&bar, {80, 10});
    EXPECT_EQ(changes.count(), 1);

    // On the thumb: drag.
    press(&bar, {78, 10});
    EXPECT_TRUE(bar.dragging());
    EXPECT_EQ(bar.position(), 75);
    move(&bar, {40, 10});
    EXPECT_EQ(bar.position(), 35);
    move(&bar, {2, 10}); // kept within the bar
    EXPECT_EQ(bar.position(), 0);
    move(&bar, {300, 10}); // outside the bar: ignored
    EXPECT_EQ(bar.position(), 0);
    release(&bar, {300, 10});
    EXPECT_FALSE(bar.dragging());
    move(&bar, {60, 10}, Qt::NoButton);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(downs.count(), 2);
    EXPECT_EQ(ups.count(), 2);

    // Vertical: the top is Max.
    TATrackBar vertical;
    vertical.setVertical(true);
    vertical.resize(15, 120);
    vertical.setMin(-12);
    vertical.setMax(12);
    press(&vertical, {7, 10});
    EXPECT_EQ(vertical.position(), 12);
    press(&vertical, {7, 110});
    EXPECT_EQ(vertical.position(), -12);

    // A disabled bar ignores the mouse.
    TATrackBar disabled;
    disabled.resize(110, 20);
    disabled.setEnabled(false);
    press(&disabled, {80, 10});
    EXPECT_EQ(disabled.position(), 0);
}

TEST(TrackBarPaint, TickMarksAroundTheThumb)
{
    TATrackBar bar;
    bar.resize(100, 20);
    bar.setStyle(TATrackBar::kStyleTicks);
    bar.setPosition(50); // thumb left 45 (travel 90)
    ASSERT_EQ(bar.thumbOffset(), 45);
    const QImage shot = bar.RenderToImage();
    // Band 5..14; ticks from row 13 up to row 5 at x = 10, 20, ... 90.
    EXPECT_EQ(qAlpha(shot.pixel(40, 9)), 127);
    EXPECT_EQ(qAlpha(shot.pixel(50, 9)), 51);
    EXPECT_EQ(qAlpha(shot.pixel(40, 5)), 127);
    EXPECT_EQ(qAlpha(shot.pixel(40, 13)), 127);
    EXPECT_EQ(qAlpha(shot.pixel(40, 14)), 0);
    EXPECT_EQ(qAlpha(shot.pixel(40, 4)), 0);
    EXPECT_EQ(qAlpha(shot.pixel(45, 9)), 0);
}

TEST(TrackBarPaint, LevelBandPeaksAtTheThumb)
{
    TATrackBar bar;
    bar.resize(200, 18);
    bar.setMax(190);
    bar.setStyle(TATrackBar::kStyleLevel);
    bar.setTrackHeight(4);
    bar.setFillColor(0xFF0000);
    bar.setStratAlpha(0);
    bar.setEndAlpha(100);
    bar.setPosition(100); // thumb left 100
    QImage shot = bar.RenderToImage();
    const int row = 8; // band 7..10
    EXPECT_EQ(qAlpha(shot.pixel(99, 3)), 0);
    EXPECT_GT(qAlpha(shot.pixel(100, row)), 245);
    EXPECT_LT(qAlpha(shot.pixel(1, row)), 10);
    EXPECT_LT(qAlpha(shot.pixel(198, row)), 10);
    EXPECT_NEAR(qAlpha(shot.pixel(50, row)), 128, 8);
    EXPECT_TRUE(sameColor(colorAt(shot, 100, row), QColor(0, 0, 255), 3));

    // A thumb left that is a multiple of 30 shows the band solid.
    bar.setPosition(90);
    shot = bar.RenderToImage();
    EXPECT_GT(qAlpha(shot.pixel(1, row)), 245);
    EXPECT_GT(qAlpha(shot.pixel(198, row)), 245);

    // Disabled bars show no level.
    bar.setEnabled(false);
    EXPECT_TRUE(inkBox(bar.RenderToImage(), 0).isEmpty());
}

TEST(TrackBarPaint, ShippedPicturesDrawBarAndThumb)
{
    const QString run = runFolder();
    if (run.isEmpty()) {
        GTEST_SKIP() << "the shipped skins are not built (target corvala_media)";
    }
    const QString skin = run + QStringLiteral("/Skins/Default/");
    TATrackBar bar;
    bar.resize(120, 41);
    bar.setBackgroundFile(skin + QStringLiteral("TrackBar.png"));
    bar.setThumbFile(skin + QStringLiteral("TrackThumb.png"));
    const QImage thumb(skin + QStringLiteral("TrackThumb.png"));
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(bar.thumbSize(), thumb.size());
    bar.setPosition(100);
    const QRect place = bar.ThumbRect();
    EXPECT_EQ(place.right(), 119);
    const QImage shot = bar.RenderToImage(Qt::black);
    const QPoint inThumb(thumb.width() / 2, thumb.height() / 2);
    const QColor expected = QColor::fromRgba(thumb.pixel(inThumb));
    if (expected.alpha() == 255) {
        EXPECT_TRUE(sameColor(colorAt(shot, place.x() + inThumb.x(), place.y() + inThumb.y()), expected, 3));
    }
}

class SpectrumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spectrum.resize(385, 40);
        m_spectrum.setPlayer(&m_player);
        m_player.state = TPlayState::psPlaying;
    }

    void setAll(float magnitude) { m_player.fft.fill(magnitude); }

    TFakeSpectrumPlayer m_player;
    TAFFTGraphic m_spectrum;
};

TEST_F(SpectrumTest, Has129BarsFourPixelsApartClippedAtTheEdge)
{
    EXPECT_EQ(m_spectrum.BarCount(), 129);
    // Bin 0 (constant component) is skipped; bar i shows bin i + 1.
    m_player.fft[0] = 1.0f;
    for (int i = 1; i < IAudioPlayer::kFftBins; ++i) {
        m_player.fft[size_t(i)] = float(i % 30 + 1) / 200.0f + 0.001f;
    }
    m_spectrum.UpdateSpectrum();
    for (int i : {0, 1, 96, 128}) {
        EXPECT_EQ(m_spectrum.Level(i), (i + 1) % 30 + 1) << "bar " << i;
        EXPECT_EQ(m_spectrum.Peak(i), (i + 1) % 30 + 1) << "bar " << i;
    }
    EXPECT_EQ(m_spectrum.Level(129), 0);

    const QImage shot = m_spectrum.RenderToImage();
    const int h = 40;
    for (int i : {0, 1, 96}) {
        const int x = 4 * i;
        EXPECT_GT(qAlpha(shot.pixel(x, h - 1)), 0) << "bar " << i;
        if (x + 3 < shot.width()) {
            EXPECT_GT(qAlpha(shot.pixel(x + 2, h - 1)), 0) << "bar " << i;
            EXPECT_EQ(qAlpha(shot.pixel(x + 3, h - 1)), 0) << "gap after bar " << i;
        }
        // The bar reaches its level and no higher.
        const int level = m_spectrum.Level(i);
        EXPECT_GT(qAlpha(shot.pixel(x, h - level)), 0) << "bar " << i;
        EXPECT_EQ(qAlpha(shot.pixel(x, h - level - 1)), 0) << "bar " << i;
    }

    // Wider elements keep to the 129 bars the tables hold.
    m_spectrum.resize(1000, 40);
    EXPECT_EQ(m_spectrum.BarCount(), 129);
    m_spectrum.UpdateSpectrum();
    const QImage wide = m_spectrum.RenderToImage();
    EXPECT_GT(qAlpha(wide.pixel(4 * 128, h - 1)), 0);
    EXPECT_TRUE(inkBox(wide.copy(4 * 129, 0, 1000 - 4 * 129, h), 0).isEmpty());
    m_spectrum.resize(80, 20);
    EXPECT_EQ(m_spectrum.BarCount(), 27);
}

TEST_F(SpectrumTest, PeaksSinkOnePixelAndBarsThreePerTick)
{
    setAll(0.15f); // 30 pixels
    m_spectrum.UpdateSpectrum();
    EXPECT_EQ(m_spectrum.Peak(5), 30);
    EXPECT_EQ(m_spectrum.Level(5), 30);

    setAll(0.0f);
    std::vector<std::pair<int, int>> seen;
    for (int tick = 0; tick < 12; ++tick) {
        m_spectrum.UpdateSpectrum();
        seen.emplace_back(m_spectrum.Peak(5), m_spectrum.Level(5));
    }
    EXPECT_EQ(seen[0], std::make_pair(29, 27));
    EXPECT_EQ(seen[1], std::make_pair(28, 24));
    EXPECT_EQ(seen[9], std::make_pair(20, 0));
    EXPECT_EQ(seen[11], std::make_pair(18, 0));

    // A louder sound lifts both at once.
    setAll(0.1f);
    m_spectrum.UpdateSpectrum();
    EXPECT_EQ(m_spectrum.Peak(5), 20);
    EXPECT_EQ(m_spectrum.Level(5), 20);

    // Peaks rest on the bottom row, never below it.
    setAll(0.0f);
    for (int tick = 0; tick < 40; ++tick) {
        m_spectrum.UpdateSpectrum();
    }
    EXPECT_EQ(m_spectrum.Peak(5), 1);
    EXPECT_EQ(m_spectrum.Level(5), 0);

    // Levels never exceed the element's height.
    setAll(1.0f);
    m_spectrum.UpdateSpectrum();
    EXPECT_EQ(m_spectrum.Level(5), 40);
}

TEST_F(SpectrumTest, PausedDimsAndStoppedDrawsNoBars)
{
    setAll(0.1f); // 20 pixels
    m_spectrum.UpdateSpectrum();
    setAll(0.0f); // peak 19 above a bar of 17
    m_spectrum.UpdateSpectrum();
    const int peakRow = 40 - 19;
    QImage shot = m_spectrum.RenderToImage();
    EXPECT_EQ(qAlpha(shot.pixel(1, peakRow)), 229); // 90 percent
    EXPECT_EQ(qAlpha(shot.pixel(1, peakRow + 1)), 0);
    const int playingBar = qAlpha(shot.pixel(1, 39));
    EXPECT_NEAR(playingBar, 80, 6); // near 30 percent at the bottom

    m_player.state = TPlayState::psPaused;
    shot = m_spectrum.RenderToImage();
    EXPECT_EQ(qAlpha(shot.pixel(1, peakRow)), 114); // 45 percent
    EXPECT_NEAR(qAlpha(shot.pixel(1, 39)), 38, 6); // 15 percent

    // Stopped: nothing drawn and nothing moves.
    m_player.state = TPlayState::psStopped;
    EXPECT_TRUE(inkBox(m_spectrum.RenderToImage(), 0).isEmpty());
    m_spectrum.UpdateSpectrum();
    EXPECT_EQ(m_spectrum.Peak(1), 19);

    // Without a player there is nothing to show either.
    m_spectrum.setPlayer(nullptr);
    m_spectrum.UpdateSpectrum();
    EXPECT_TRUE(inkBox(m_spectrum.RenderToImage(), 0).isEmpty());
}

TEST_F(SpectrumTest, ClockShowsWhenIdleOrHovered)
{
    m_spectrum.resize(120, 30);
    m_spectrum.setShowClock(true);
    m_spectrum.setClock([] { return QTime(12, 34, 56); });

    // Playing without the pointer: bars only (silent: peaks on the bottom
    // row), no clock above them.
    m_spectrum.UpdateSpectrum();
    EXPECT_TRUE(inkBox(m_spectrum.RenderToImage().copy(0, 0, 120, 29), 0).isEmpty());

    // Stopped: the clock in white at 80 percent, centred.
    m_player.state = TPlayState::psStopped;
    QImage shot = m_spectrum.RenderToImage();
    const QRect text = inkBox(shot, 0);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.center().x(), 60, 3);
    EXPECT_NEAR(text.center().y(), 15, 3);
    // White at 80 percent: the glyph cores reach 204 and no further.
    EXPECT_TRUE(inkBox(shot, 205).isEmpty());
    EXPECT_FALSE(inkBox(shot, 200).isEmpty());
    const QColor core = colorAt(shot, mostOpaque(shot).x(), mostOpaque(shot).y());
    EXPECT_TRUE(sameColor(core, QColor(255, 255, 255, core.alpha()), 3));

    // Hovered while playing: the clock in yellow.
    m_player.state = TPlayState::psPlaying;
    enter(&m_spectrum);
    shot = m_spectrum.RenderToImage();
    bool yellow = false;
    for (int y = 0; y < shot.height() && !yellow; ++y) {
        for (int x = 0; x < shot.width() && !yellow; ++x) {
            const QColor c = colorAt(shot, x, y);
            yellow = c.alpha() > 250 && c.red() > 240 && c.green() > 240 && c.blue() < 20;
        }
    }
    EXPECT_TRUE(yellow);

    m_spectrum.setShowClock(false);
    m_player.state = TPlayState::psStopped;
    EXPECT_TRUE(inkBox(m_spectrum.RenderToImage(), 0).isEmpty());
}
