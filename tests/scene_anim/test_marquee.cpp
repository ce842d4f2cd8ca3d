// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneTestSupport.h"
#include "TestFonts.h"

#include "render/ui/IPlaceholderSource.h"
#include "render/ui/TAMarqueeText.h"
#include "render/ui/TMarqueeLace.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace SceneTest;

namespace {

// The checks measure text: one known face, whatever else is installed.
const ::testing::Environment* const kPinnedFont =
    ::testing::AddGlobalTestEnvironment(new TestFonts::TPinnedFontEnvironment);

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;

TFont bigFont(int pixels = 40)
{
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setHeight(-pixels);
    font.setColor(kWhite);
    font.setStyle(fsBold);
    return font;
}

// A marquee on a scene panel, with a clock the test moves.
class Marquee : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene = std::make_unique<QWidget>();
        m_scene->resize(800, 600);
        // Shown, so moves and resizes reach the element as on the stage.
        m_scene->show();
        marquee = make();
    }

    TAMarqueeText* make()
    {
        auto* made = new TAMarqueeText(m_scene.get());
        made->show();
        made->setClock([this] { return clock; });
        made->setGeometry(10, 10, 300, 60);
        TMarqueeLace none;
        none.setLaceStyle(lsNone);
        made->setMarqueeLace(none);
        made->setTextFont(bigFont());
        return made;
    }

    // Ticks until the position is at least target (or count runs out).
    void tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            marquee->Tick();
        }
    }

    QImage frame() { return marquee->RenderToImage(); }

    std::unique_ptr<QWidget> m_scene;
    TAMarqueeText* marquee = nullptr;
    qint64 clock = 1000;
};

TEST(MarqueeLace, SettersClampWidthAndAlwaysNotify)
{
    int notified = 0;
    TMarqueeLace lace([&notified](TNotifyClass*) { ++notified; });
    struct Case
    {
        int set;
        int stored;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{7, 7}, Case{20, 20}, Case{30, 20}, Case{255, 20}}) {
        lace.setWidth(quint8(c.set));
        EXPECT_EQ(lace.width(), c.stored) << "set " << c.set;
    }
    EXPECT_EQ(notified, 6);
    lace.setAlpha(lace.alpha()); // unchanged values notify too
    EXPECT_EQ(notified, 7);

    TMarqueeLace copy;
    copy.setBeginColor(kRed);
    copy.setGradualMode(gmLeftDiagonal);
    notified = 0;
    lace.Assign(copy);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(lace == copy);
    EXPECT_TRUE(TMarqueeLace::DashPattern(lsNone).isEmpty());
    EXPECT_EQ(TMarqueeLace::DashPattern(lsStyle5), (QList<qreal>{0.5, 1, 1.5, 1, 5, 2}));
}

TEST_F(Marquee, StepIsCappedByTheModeWhenSet)
{
    marquee->resize(100, 60);
    struct Case
    {
        TRollMode mode;
        int set;
        int stored;
    };
    const Case cases[] = {
        {rdShiftLeft, 200, 100}, {rdShiftUpward, 200, 60}, {rdSubPageUpward, 90, 60}, {rdSubPageLeft, 50, 20},
        {rdLeftRight, 200, 200}, {rdUpDown, 250, 250},     {rdShiftLeft, 0, 1},       {rdLeftRight, 0, 1},
    };
    for (const Case& c : cases) {
        marquee->setRollMode(c.mode);
        marquee->setStep(quint8(c.set));
        EXPECT_EQ(marquee->step(), c.stored) << "mode " << int(c.mode) << " step " << c.set;
    }
    marquee->setPageInterval(0);
    EXPECT_EQ(marquee->pageInterval(), 1);
}

TEST_F(Marquee, ShiftModesRestartOnceTheTextHasLeft)
{
    for (const TRollMode mode : {rdShiftLeft, rdShiftUpward}) {
        SCOPED_TRACE(int(mode));
        marquee = make();
        marquee->setRollMode(mode);
        marquee->setDirection(mode == rdShiftLeft ? fdHorizontal : fdVertical);
        marquee->setStep(2);
        marquee->setCaption(QStringLiteral("欢迎光临年会抽奖现场 %1").arg(int(mode)));
        const bool alongX = mode == rdShiftLeft;
        const int inner = alongX ? marquee->innerSize().width() : marquee->innerSize().height();
        const int text = alongX ? marquee->textExtent().width() : marquee->textExtent().height();
        ASSERT_EQ(inner, alongX ? 292 : 52);
        ASSERT_GT(text, inner);
        // The first preparation shows the beginning of the text at once.
        ASSERT_EQ(marquee->position(), inner);
        int ticks = 0;
        while (marquee->position() != 0 && ticks < 10000) {
            const int before = marquee->position();
            marquee->Tick();
            ++ticks;
            if (marquee->position() != 0) {
                EXPECT_EQ(marquee->position(), before + 2);
            } else {
                EXPECT_GE(before + 2, text + inner);
                EXPECT_LT(before, text + inner);
            }
        }
        EXPECT_EQ(marquee->position(), 0);
        // From blank the text enters at the far edge: after 20 ticks it
        // shows only in the last 40 pixels of the inner area.
        EXPECT_TRUE(InkBox(frame(), 0).isNull());
        tick(20);
        const QRect ink = InkBox(frame(), 60);
        ASSERT_FALSE(ink.isNull());
        if (alongX) {
            EXPECT_GE(ink.left(), 4 + 292 - 40);
            EXPECT_LT(ink.right(), 4 + 292);
        } else {
            EXPECT_GE(ink.top(), 4 + 52 - 40);
            EXPECT_LT(ink.bottom(), 4 + 52);
        }
    }
}

TEST_F(Marquee, PageModeRestsAtEachPageAndMovesFivePixelsPerStep)
{
    marquee->setRollMode(rdSubPageLeft);
    marquee->setStep(1);
    marquee->setPageInterval(3);
    marquee->setCaption(QStringLiteral("一等奖 二等奖 三等奖 四等奖 五等奖 六等奖 七等奖"));
    const int page = marquee->innerSize().width();
    const int text = marquee->textExtent().width();
    ASSERT_GT(text, 2 * page);
    ASSERT_EQ(marquee->position(), page);

    // The first page is already in view: the first step rests there.
    marquee->Tick();
    EXPECT_EQ(marquee->position(), page + 5);
    EXPECT_TRUE(marquee->paused());
    EXPECT_EQ(marquee->nextStop(), 2 * page);
    clock += 2999;
    tick(50);
    EXPECT_EQ(marquee->position(), page + 5);
    clock += 1;
    marquee->Tick(); // ends the rest
    EXPECT_FALSE(marquee->paused());
    marquee->Tick();
    EXPECT_EQ(marquee->position(), page + 10);

    // Then it runs on to the next page and rests again.
    int ticks = 0;
    while (!marquee->paused() && ticks++ < 1000) {
        marquee->Tick();
    }
    EXPECT_GE(marquee->position(), 2 * page);
    EXPECT_LT(marquee->position(), 2 * page + 5);
    EXPECT_EQ(marquee->nextStop(), 3 * page);

    // No rest once less than 0.6 of a page of text is left; the text
    // leaves and the cycle starts from blank.
    int rests = 0;
    ticks = 0;
    while (marquee->position() != 0 && ticks++ < 100000) {
        if (marquee->paused()) {
            ++rests;
            EXPECT_LT(marquee->position(), text + qRound(0.6 * page) + 5);
            clock += 3000;
        }
        marquee->Tick();
    }
    EXPECT_EQ(marquee->position(), 0);
    EXPECT_EQ(marquee->nextStop(), page);
    EXPECT_GE(rests, 1);
}

TEST_F(Marquee, LongPausesEndAfterTheirWholeLength)
{
    marquee->setRollMode(rdLeftRight);
    marquee->setPageInterval(60);
    marquee->setCaption(QStringLiteral("短"));
    marquee->Tick();
    ASSERT_TRUE(marquee->paused());
    clock += 59999;
    marquee->Tick();
    EXPECT_TRUE(marquee->paused());
    clock += 1;
    marquee->Tick();
    EXPECT_FALSE(marquee->paused());
}

TEST_F(Marquee, BackAndForthTurnsAndRestsAtBothAlignments)
{
    // A short text travels between the two alignments of its axis.
    for (const TRollMode mode : {rdLeftRight, rdUpDown}) {
        SCOPED_TRACE(int(mode));
        const bool alongX = mode == rdLeftRight;
        marquee = make();
        marquee->resize(300, 200);
        marquee->setRollMode(mode);
        marquee->setDirection(alongX ? fdHorizontal : fdVertical);
        marquee->setStep(4);
        marquee->setCaption(QStringLiteral("抽奖"));
        const int page = alongX ? marquee->innerSize().width() : marquee->innerSize().height();
        const int text = alongX ? marquee->textExtent().width() : marquee->textExtent().height();
        ASSERT_LT(text, page);
        auto near = [&](const QRect& ink) { return alongX ? ink.left() : ink.top(); };
        auto far = [&](const QRect& ink) { return alongX ? ink.right() : ink.bottom(); };
        // Starts at the near end.
        EXPECT_EQ(marquee->position(), page);
        EXPECT_NEAR(near(InkBox(frame(), 60)), 4, 12);

        marquee->Tick(); // past the near end: turn and rest
        EXPECT_TRUE(marquee->paused());
        EXPECT_FALSE(marquee->forward());
        const int turnedAt = marquee->position();
        clock += 2000;
        tick(10);
        EXPECT_EQ(marquee->position(), turnedAt);
        clock += 1000;
        marquee->Tick();
        EXPECT_FALSE(marquee->paused());

        int ticks = 0;
        while (!marquee->paused() && ticks++ < 1000) {
            marquee->Tick();
        }
        // Turned at the far end.
        EXPECT_LT(marquee->position(), text);
        EXPECT_GE(marquee->position(), text - 4);
        EXPECT_TRUE(marquee->forward());
        EXPECT_NEAR(far(InkBox(frame(), 60)), 4 + page, 12);
    }
}

TEST_F(Marquee, VerticalPagesMoveALineAtATimeForWrappedText)
{
    // Horizontal lines scrolling upwards page by page: Step pixels per tick.
    marquee->resize(200, 100);
    marquee->setRollMode(rdSubPageUpward);
    marquee->setStep(2);
    marquee->setPageInterval(1);
    marquee->setCaption(QStringLiteral("第一名 张三 第二名 李四 第三名 王五 第四名 赵六 第五名 孙七"));
    const int page = marquee->innerSize().height();
    ASSERT_GT(marquee->textExtent().height(), 2 * page);
    EXPECT_EQ(marquee->textExtent().width(), marquee->innerSize().width());
    marquee->Tick();
    EXPECT_EQ(marquee->position(), page + 2);
    EXPECT_TRUE(marquee->paused());
    clock += 1000;
    tick(2);
    EXPECT_EQ(marquee->position(), page + 4);
}

TEST_F(Marquee, EmptyCaptionDrawsNothingAndStaysAtZero)
{
    // The winner list before the first winner: no lace, no band, no text.
    TMarqueeLace lace;
    lace.setWidth(2);
    marquee->setMarqueeLace(lace);
    marquee->setFillColor(kRed);
    marquee->setStratAlpha(45);
    marquee->setEndAlpha(45);
    marquee->setCaption(QString());
    tick(30);
    EXPECT_EQ(marquee->position(), 0);
    EXPECT_TRUE(FullyTransparent(frame()));

    // Once there is a text, the band and the lace come back with it.
    marquee->setCaption(QStringLiteral("一等奖中奖名单(1名): 0001"));
    tick(30);
    const QImage shown = frame();
    EXPECT_FALSE(InkBox(shown, 60, QRect(0, 0, 300, 2)).isNull()) << "the lace along the top";
    EXPECT_GT(qAlpha(shown.pixel(150, 30)), 0) << "the band";

    // Emptied again (the winners were cleared): nothing again.
    marquee->setCaption(QString());
    tick(1);
    EXPECT_TRUE(FullyTransparent(frame()));

    // The designer keeps showing an empty marquee, or it could not be picked.
    marquee->setDesignMode(true);
    EXPECT_FALSE(InkBox(frame(), 60, QRect(0, 0, 300, 4)).isNull());
}

TEST_F(Marquee, ElementsSmallerThanTheirBorderRunWithoutText)
{
    for (const TRollMode mode : {rdShiftLeft, rdShiftUpward, rdSubPageLeft, rdSubPageUpward, rdLeftRight, rdUpDown}) {
        for (const QSize size : {QSize(0, 0), QSize(6, 6), QSize(300, 8)}) {
            marquee->resize(size);
            marquee->setRollMode(mode);
            marquee->setCaption(QStringLiteral("小 %1").arg(int(mode)));
            tick(50);
            clock += 5000;
            tick(50);
            EXPECT_TRUE(FullyTransparent(frame()))
                << "mode " << int(mode) << " size " << size.width() << "x" << size.height();
        }
    }
}

TEST_F(Marquee, CaptionChangeRendersTheStripOnce)
{
    marquee->setCaption(QStringLiteral("第一行"));
    const int renders = marquee->stripRenderCount();
    marquee->setCaption(QStringLiteral("第二行文字"));
    EXPECT_EQ(marquee->stripRenderCount(), renders + 1);
    tick(100);
    frame();
    EXPECT_EQ(marquee->stripRenderCount(), renders + 1);

    // A placeholder caption follows its value at the next tick.
    QString winners = QStringLiteral("张三");
    const TPlaceholderFunction source(
        [&winners](const QString& name) { return name == u"中奖名单" ? winners : QString(); });
    marquee->setPlaceholderSource(&source);
    marquee->setCaption(QStringLiteral("恭喜 {中奖名单}"));
    const int withPlaceholder = marquee->stripRenderCount();
    const int narrow = marquee->textExtent().width();
    tick(5);
    EXPECT_EQ(marquee->stripRenderCount(), withPlaceholder);
    winners = QStringLiteral("张三 李四 王五 赵六");
    tick(5);
    EXPECT_EQ(marquee->stripRenderCount(), withPlaceholder + 1);
    EXPECT_GT(marquee->textExtent().width(), narrow);
    marquee->setPlaceholderSource(nullptr);
}

TEST_F(Marquee, LaceDashesRunClockwise)
{
    TMarqueeLace lace;
    lace.setWidth(2);
    lace.setLaceStyle(lsStyle1); // dash 10, gap 2 pixels
    marquee->setMarqueeLace(lace);
    // A marquee without text draws no lace; the text stays inside the lace.
    marquee->setCaption(QStringLiteral("甲"));
    // The first gap start along each side (top and bottom left to right,
    // left and right top to bottom).
    auto gapStarts = [this]() {
        const QImage image = frame();
        auto firstGap = [&image](auto pixel, int length) {
            bool seenDash = false;
            for (int i = 20; i < length; ++i) {
                const bool dash = qAlpha(pixel(i)) > 128;
                if (dash) {
                    seenDash = true;
                } else if (seenDash) {
                    return i;
                }
            }
            return -1;
        };
        return std::array<int, 4>{
            firstGap([&](int x) { return image.pixel(x, 0); }, 300),
            firstGap([&](int x) { return image.pixel(x, 59); }, 300),
            firstGap([&](int y) { return image.pixel(0, y); }, 60),
            firstGap([&](int y) { return image.pixel(299, y); }, 60),
        };
    };
    const auto before = gapStarts();
    const int builds = marquee->laceBuildCount();
    marquee->Tick(); // phase + 1/2 pen width: one pixel
    EXPECT_DOUBLE_EQ(marquee->lacePhase(), 0.5);
    const auto after = gapStarts();
    // Top runs right, bottom left, left up, right down (a 12-pixel period).
    EXPECT_EQ((after[0] - before[0] + 12) % 12, 1);
    EXPECT_EQ((before[1] - after[1] + 12) % 12, 1);
    EXPECT_EQ((before[2] - after[2] + 12) % 12, 1);
    EXPECT_EQ((after[3] - before[3] + 12) % 12, 1);
    // Moving dashes reuse the lace's images.
    EXPECT_EQ(marquee->laceBuildCount(), builds);

    // The phase starts again after the perimeter.
    tick(2 * 2 * (300 + 60) - 1);
    EXPECT_DOUBLE_EQ(marquee->lacePhase(), 0.0);
}

TEST_F(Marquee, WideLacesHavePointedDashes)
{
    // A text inside, or the marquee would draw no lace at all.
    marquee->setCaption(QStringLiteral("甲"));
    struct Case
    {
        int width;
        bool pointed;
    };
    for (const Case c : {Case{2, false}, Case{3, true}, Case{6, true}}) {
        TMarqueeLace lace;
        lace.setLaceStyle(lsStyle1);
        lace.setWidth(quint8(c.width));
        marquee->setMarqueeLace(lace);
        const QImage image = frame();
        // A dash begins at x = 0 of the top line: its corner is cut when
        // pointed, while its middle is solid either way.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)) < 100, c.pointed) << "width " << c.width;
        EXPECT_GT(qAlpha(image.pixel(2 * c.width, c.width / 2)), 200) << "width " << c.width;
    }
}

TEST_F(Marquee, MovingReleasesTheOverlayAndTheNextTickMakesItAgain)
{
    marquee->setCaption(QStringLiteral("移动"));
    marquee->Tick();
    EXPECT_TRUE(marquee->overlayActive());
    marquee->move(100, 200);
    EXPECT_FALSE(marquee->overlayActive());
    marquee->Tick();
    EXPECT_TRUE(marquee->overlayActive());
    marquee->setUserVisible(false);
    EXPECT_FALSE(marquee->overlayActive());
    EXPECT_FALSE(marquee->timerRunning());
}

TEST_F(Marquee, TheDesignerAnimatesOnlyTheSelectedMarquee)
{
    marquee->setCaption(QStringLiteral("设计"));
    TAGraphicControl::SetSceneDesignMode(m_scene.get(), true);
    frame();
    EXPECT_FALSE(marquee->timerRunning());
    marquee->setSelected(true);
    frame();
    EXPECT_TRUE(marquee->timerRunning());
    marquee->setEnabled(false);
    EXPECT_FALSE(marquee->timerRunning());
}

TEST_F(Marquee, LongTextSpansTilesWithoutAGap)
{
    QString text;
    for (int i = 0; i < 120; ++i) {
        text += QStringLiteral("中奖 ");
    }
    marquee->resize(1000, 60);
    marquee->setCaption(text);
    ASSERT_GT(marquee->textExtent().width(), 2 * TAMarqueeText::kTileLength);
    marquee->setStep(250);
    // Walk the whole strip: every window in the text shows ink, and the
    // ink is continuous across a tile seam.
    int windows = 0;
    while (marquee->position() != 0) {
        const int p = marquee->position();
        if (p >= 992 && p <= marquee->textExtent().width()) {
            const QImage image = frame();
            EXPECT_FALSE(InkBox(image, 60).isNull()) << "at " << p;
            ++windows;
        }
        marquee->Tick();
    }
    EXPECT_GT(windows, 10);
}

} // namespace
