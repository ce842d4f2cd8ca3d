// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneTestSupport.h"

#include "render/ColorRules.h"
#include "render/ui/TAGraphicControl.h"
#include "render/ui/TALabel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

// The low byte is red in this colour value; the opacity test reads red 255 back from this fill.
constexpr TColor kRed = 0x0000FF;

// Only FillBackground is painted, onto a transparent image the element's size, so frames, badges
// and text never reach the pixels checked.
QImage fillOf(const TAGraphicControl& element)
{
    QImage image(element.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    element.FillBackground(painter);
    return image;
}

} // namespace

TEST(VisibleCondition, TableOfStates)
{
    // Each row gives the expected visibility of one condition in the run-task, show-winner and
    // idle states.
    struct TRow
    {
        TVisibleCondition condition;
        bool runTask, showWinner, idle;
    };
    const TRow rows[] = {
        {vcAlways, true, true, true},
        {vcRunTask, true, false, false},
        {vsShowWinner, false, true, false},
        {vcTaskOrShowWinner, true, true, false},
        {vcUnRunTask, false, true, true},
        {vsUnShowWinner, true, false, true},
        {vcUnTaskOrShowWinner, false, false, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(int(row.condition));
        EXPECT_EQ(VisibleInState(row.condition, ssRunTask), row.runTask);
        EXPECT_EQ(VisibleInState(row.condition, ssShowWinner), row.showWinner);
        EXPECT_EQ(VisibleInState(row.condition, ssIdle), row.idle);
    }
    // The winner window only counts while no task runs.
    EXPECT_EQ(SceneStateOf(true, true), ssRunTask);
    EXPECT_EQ(SceneStateOf(false, true), ssShowWinner);
    EXPECT_EQ(SceneStateOf(false, false), ssIdle);

    // The element's own check uses its stored condition and must agree with the table row for
    // vsUnShowWinner.
    TALabel label;
    label.setVisibleCondition(vsUnShowWinner);
    EXPECT_TRUE(label.VisibleIn(ssIdle));
    EXPECT_FALSE(label.VisibleIn(ssShowWinner));
}

// Start and end alphas are left at their defaults, and the fill must stay empty for a strong
// colour under linear, radial and centre styles alike.
TEST(FillBackground, ZeroAlphasDrawNothingWhateverTheColour)
{
    for (TGradualStyle style : {gsHorizontal, gsRadial, gsVerCenter}) {
        TAGraphicControl element;
        element.resize(40, 30);
        element.setFillColor(kRed);
        element.setGradualStyle(style);
        EXPECT_TRUE(FullyTransparent(fillOf(element))) << int(style);
    }
}

TEST(FillBackground, OpacityRunsFromStartToEndAlongTheStyle)
{
    // Alphas at three points along the style's direction, for a start of
    // 0 % and an end of 100 %; the centre styles come back to the start.
    struct TCase
    {
        TGradualStyle style;
        QPoint points[3];
        int alphas[3];
    };
    const TCase cases[] = {
        {gsHorizontal, {{0, 50}, {50, 50}, {99, 50}}, {0, 128, 255}},
        {gsVertical, {{50, 0}, {50, 50}, {50, 99}}, {0, 128, 255}},
        {gsHorCenter, {{0, 50}, {50, 50}, {99, 50}}, {0, 255, 0}},
        {gsVerCenter, {{50, 0}, {50, 50}, {50, 99}}, {0, 255, 0}},
        {gsLeftDiagonal, {{0, 0}, {99, 0}, {99, 99}}, {0, 128, 255}},
        {gsRightDiagonal, {{99, 0}, {0, 0}, {0, 99}}, {0, 128, 255}},
        {gsRadial, {{50, 50}, {75, 50}, {0, 0}}, {0, 128, 255}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.style));
        TAGraphicControl element;
        element.resize(100, 100);
        element.setFillColor(kRed);
        element.setStratAlpha(0);
        element.setEndAlpha(100);
        element.setGradualStyle(c.style);
        const QImage image = fillOf(element);
        for (int i = 0; i < 3; ++i) {
            // A tolerance of 16 absorbs the gradient's rounding; 128 is the halfway point between
            // alpha 0 and 255.
            EXPECT_NEAR(qAlpha(image.pixel(c.points[i])), c.alphas[i], 16) << "point " << i;
        }
        // Always the one fill colour.
        const QColor strongest = ColorAt(image, c.points[1].x(), c.points[1].y());
        EXPECT_EQ(strongest.red(), 255);
        EXPECT_LT(strongest.green(), 8);
    }
}

// Start 100 and end 0 put full opacity at the centre and none at the corners.
TEST(FillBackground, RadialFollowsConcentricRectangles)
{
    TAGraphicControl element;
    element.resize(200, 100);
    element.setFillColor(kRed);
    element.setStratAlpha(100);
    element.setEndAlpha(0);
    element.setGradualStyle(gsRadial);
    const QImage image = fillOf(element);
    // Halfway to the side and halfway to the top lie on one rectangle.
    EXPECT_NEAR(qAlpha(image.pixel(150, 50)), qAlpha(image.pixel(100, 25)), 6);
    EXPECT_GT(qAlpha(image.pixel(100, 50)), 245);
    EXPECT_LT(qAlpha(image.pixel(199, 99)), 8);
}

// Redirects picture lookup to the run folder and loads the lock and Hide badges, skipping every
// test of the fixture when they are not shipped.
class Decoration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!UseRunFolderPictures(&why)) {
            GTEST_SKIP() << why.toStdString();
        }
        // Converted to ARGB32 so pixel() gives straight colour and alpha for the comparison in
        // badgeAt.
        m_lock = QImage(SystemPicture(QStringLiteral("lock.png"))).convertToFormat(QImage::Format_ARGB32);
        m_hide = QImage(SystemPicture(QStringLiteral("Hide.png"))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(m_lock.isNull());
        ASSERT_FALSE(m_hide.isNull());
    }

    // Whether the opaque pixels of the badge show at the place (the frame
    // covers the outermost pixel, so the badge's edge is left out).
    static bool badgeAt(const QImage& image, const QImage& badge, QPoint place)
    {
        int compared = 0;
        // A two-pixel margin on every side is skipped, since the frame paints over the badge's
        // outer edge.
        for (int y = 2; y < badge.height() - 2; ++y) {
            for (int x = 2; x < badge.width() - 2; ++x) {
                const QRgb want = badge.pixel(x, y);
                // Partly transparent badge pixels blend with whatever lies under them, so only
                // fully opaque ones are compared.
                if (qAlpha(want) != 255) {
                    continue;
                }
                // The render is unpremultiplied first so its colour compares directly with the
                // badge's straight colour, within 2 per channel.
                const QRgb got = qUnpremultiply(image.pixel(place.x() + x, place.y() + y));
                if (std::abs(qRed(got) - qRed(want)) > 2 || std::abs(qGreen(got) - qGreen(want)) > 2
                    || std::abs(qBlue(got) - qBlue(want)) > 2) {
                    return false;
                }
                ++compared;
            }
        }
        // More than 20 matched pixels are required so a badge with almost no opaque interior
        // cannot pass by default.
        return compared > 20;
    }

    QImage m_lock;
    QImage m_hide;
};

// The first badge slot is at (1,1) and the second at (34,1): a lock takes the first slot, and a
// hidden badge takes the first free one.
TEST_F(Decoration, BadgesSitAtTheirPlaces)
{
    ASSERT_NE(m_lock, m_hide) << "the two badges must differ for this test to mean anything";
    struct TCase
    {
        bool locked, userVisible;
        bool lockAtFirst, hideAtFirst, hideAtSecond;
    };
    const TCase cases[] = {
        {true, true, true, false, false},
        {false, false, false, true, false},
        {true, false, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "locked " << c.locked << " userVisible " << c.userVisible);
        TALabel label;
        label.resize(120, 60);
        label.setLocked(c.locked);
        label.setUserVisible(c.userVisible);
        label.setDesignMode(true);
        const QImage image = label.RenderToImage(Qt::black);
        EXPECT_EQ(badgeAt(image, m_lock, QPoint(1, 1)), c.lockAtFirst);
        EXPECT_EQ(badgeAt(image, m_hide, QPoint(1, 1)), c.hideAtFirst);
        EXPECT_EQ(badgeAt(image, m_hide, QPoint(34, 1)), c.hideAtSecond);
    }
}

// At run time a locked, hidden label paints nothing at all, even with a caption and 80 % opacity
// set.
TEST_F(Decoration, HiddenFromTheAudienceShowsNothingAtRunTime)
{
    TALabel label;
    label.resize(120, 60);
    label.setCaption(QStringLiteral("抽奖"));
    label.setStratAlpha(80);
    label.setEndAlpha(80);
    label.setLocked(true);
    label.setUserVisible(false);
    EXPECT_TRUE(FullyTransparent(label.RenderToImage()));

    // In the designer: frame and badges, still no background or text.
    label.setDesignMode(true);
    const QImage design = label.RenderToImage();
    EXPECT_FALSE(FullyTransparent(design));
    // A point inside the label, away from the frame and badges, must stay transparent, showing
    // neither background nor caption.
    EXPECT_EQ(qAlpha(design.pixel(60, 50)), 0);
}

TEST_F(Decoration, FrameIsDashedOrangeSolidWhenSelectedOrHovered)
{
    TALabel label;
    label.resize(100, 60);
    // Each call renders afresh and reads the x = 0 column, so it reflects the label's current
    // state.
    auto leftEdge = [&] {
        const QImage image = label.RenderToImage();
        QList<QColor> column;
        for (int y = 0; y < image.height(); ++y) {
            column << ColorAt(image, 0, y);
        }
        return column;
    };
    EXPECT_TRUE(FullyTransparent(label.RenderToImage())) << "no frame outside the designer";

    label.setDesignMode(true);
    const QList<QColor> dashed = leftEdge();
    // Opaque orange pixels and fully transparent gaps must both appear often along the edge for
    // the frame to count as dashed.
    const auto orange = std::count_if(dashed.begin(), dashed.end(), [](const QColor& c) {
        return c.alpha() == 255 && c.red() == 255 && c.green() == 128 && c.blue() == 64;
    });
    const auto gaps = std::count_if(dashed.begin(), dashed.end(), [](const QColor& c) { return c.alpha() == 0; });
    EXPECT_GT(orange, 10);
    EXPECT_GT(gaps, 5);

    // Sending the enter event directly sets the hover state without a real cursor.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&label, &enter);
    ASSERT_TRUE(label.mouseOver());
    for (const QColor& c : leftEdge()) {
        // The alpha 204 is 80 % of 255.
        EXPECT_EQ(c, QColor(255, 255, 0, 204)) << "solid yellow at 80 % under the mouse";
    }

    // Selection wins over hover: the edge turns white while the mouse is still over the label.
    label.setSelected(true);
    for (const QColor& c : leftEdge()) {
        EXPECT_EQ(c, QColor(Qt::white));
    }
    // Selected also shows outside the designer.
    label.setDesignMode(false);
    // A single point at mid-height of the 60-pixel edge is enough outside the designer.
    EXPECT_EQ(ColorAt(label.RenderToImage(), 0, 30), QColor(Qt::white));
}

namespace {

// An animated element: a green square as its overlay content.
class TAnimated : public TAGraphicControl
{
public:
    // Counts calls so the tests can tell when the overlay content is actually redrawn.
    int paints = 0;
    void PaintTo(QPainter& graphics) override
    {
        ++paints;
        graphics.fillRect(QRect(10, 10, 10, 10), Qt::green);
    }
};

} // namespace

TEST(Overlay, ShowsOnlyPaintToOutsideTheDesigner)
{
    TAnimated element;
    element.resize(60, 40);
    element.setStratAlpha(100);
    element.setEndAlpha(100);
    // Even with full alphas, nothing shows before the overlay exists.
    EXPECT_TRUE(FullyTransparent(element.RenderToImage())) << "no overlay yet: base paint only";

    element.CreateOverlay();
    const QImage overlay = element.RenderToImage();
    // One render outside the designer calls PaintTo exactly once.
    EXPECT_EQ(element.paints, 1);
    EXPECT_EQ(overlay.pixel(15, 15), QColor(Qt::green).rgba());
    // The ink box must be exactly the green square, proving the overlay replaces the background
    // and decoration.
    EXPECT_EQ(InkBox(overlay), QRect(10, 10, 10, 10)) << "no background, no decoration";

    // In the designer the element shows as an element, with its frame.
    element.setDesignMode(true);
    const QImage design = element.RenderToImage();
    // The count stays at 1: the designer render does not call PaintTo.
    EXPECT_EQ(element.paints, 1);
    // A pixel on the left edge carries the designer frame.
    EXPECT_NE(qAlpha(design.pixel(0, 20)), 0);
    element.setDesignMode(false);
    // After destroying the overlay, with design mode off, the element falls back to its empty base
    // paint.
    element.DestroyOverlay();
    EXPECT_TRUE(FullyTransparent(element.RenderToImage()));
}

TEST(Persistence, StoredPropertiesAreRealPropertiesInStoredOrder)
{
    TALabel label;
    const QStringList stored = label.StoredProperties();
    // The stored list has 28 names; the indices checked pin its order.
    ASSERT_EQ(stored.size(), 28);
    EXPECT_EQ(stored.first(), u"Name");
    EXPECT_EQ(stored.at(11), u"CName");
    EXPECT_EQ(stored.at(12), u"Caption");
    EXPECT_EQ(stored.last(), u"Locked");
    for (const QString& name : stored) {
        // Every stored name must resolve through the Qt meta-object, so setProperty can restore it
        // by that name.
        EXPECT_GE(label.metaObject()->indexOfProperty(name.toLatin1().constData()), 0) << name.toStdString();
    }
}

TEST(Persistence, PlatformPropertiesMoveTheWidget)
{
    TALabel label;
    // The Left, Top, Width and Height properties set the widget geometry, and Name sets the
    // objectName.
    label.setProperty("Left", 12);
    label.setProperty("Top", 7);
    label.setProperty("Width", 300);
    label.setProperty("Height", 45);
    label.setProperty("Name", QStringLiteral("Label1"));
    EXPECT_EQ(label.geometry(), QRect(12, 7, 300, 45));
    EXPECT_EQ(label.objectName(), u"Label1");
}

TEST(PictureSource, DefaultsLookBesideTheProgramAndTestsCanRedirect)
{
    // The picture source is static and shared by all elements; an empty one restores both default
    // lookups beside applicationDirPath.
    TAGraphicControl::SetPictureSource({});
    const QString app = QApplication::applicationDirPath();
    EXPECT_EQ(TAGraphicControl::SystemPictureFile(QStringLiteral("lock.png")), app + u"/Media/Systems/lock.png");
    EXPECT_EQ(TAGraphicControl::SkinPictureFile(QStringLiteral("Menu.png")), app + u"/Skins/Default/Menu.png");

    TPictureSource source;
    source.systemFile = [](const QString& name) -> QString { return u"/elsewhere/" + name; };
    TAGraphicControl::SetPictureSource(source);
    EXPECT_EQ(TAGraphicControl::SystemPictureFile(QStringLiteral("Hide.png")), u"/elsewhere/Hide.png");
    // The half not given keeps its default.
    EXPECT_EQ(TAGraphicControl::SkinPictureFile(QStringLiteral("Menu.png")), app + u"/Skins/Default/Menu.png");
    // Reset so later tests start from the default lookups again.
    TAGraphicControl::SetPictureSource({});
}
