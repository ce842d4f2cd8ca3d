// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureTestUtil.h"

#include "render/ui/TAButton.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureTest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
// TColor keeps red in its low byte, so this is the red text that the caption test compares with
// kRed.
constexpr TColor kRedText = 0x0000FF;

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The template folder is set through the class, not through an instance, so TearDown
        // resets it to keep one test from reaching into the next.
        TAPictureControl::SetTemplateFolder(m_dir.filePath(QStringLiteral("Template")));
        m_normal = save(solid(8, 8, kRed), m_dir.path(), QStringLiteral("normal.png"));
        m_hover = save(solid(8, 8, kGreen), m_dir.path(), QStringLiteral("hover.png"));
        m_down = save(solid(8, 8, kBlue), m_dir.path(), QStringLiteral("down.png"));
    }
    void TearDown() override { TAPictureControl::SetTemplateFolder(QString()); }

    // A 40 × 40 button with the three looks in red, green and blue.
    void dress(TAButton& button, bool withHover = true, bool withDown = true)
    {
        // The 8 × 8 pictures are drawn over the 40 × 40 button, so the pixel at its centre shows
        // the current look.
        button.resize(40, 40);
        button.setNormalFile(m_normal);
        if (withHover) {
            button.setHoverFile(m_hover);
        }
        if (withDown) {
            button.setDownFile(m_down);
        }
    }

    static QColor centre(TAButton& button) { return colorAt(button.RenderToImage(), 20, 20); }

    QTemporaryDir m_dir;
    QString m_normal;
    QString m_hover;
    QString m_down;
};

TFont bigFont(TColor color)
{
    TFont font;
    font.setName(QStringLiteral("黑体"));
    // 53 is above the cap of 0.6 × 40 = 24 for a 40-pixel button, but below 0.6 × 200 = 120, so
    // only low buttons shrink the caption.
    font.setHeight(-53);
    font.setColor(color);
    return font;
}

} // namespace

TEST_F(ButtonTest, ShowsNormalHoverAndDownLooks)
{
    TAButton button;
    // The pointer goes enter, press, drag off, drag back, release, leave; each step must show red,
    // green or blue as shown below.
    dress(button);
    EXPECT_TRUE(sameColor(centre(button), kRed));
    enter(&button);
    EXPECT_EQ(button.CurrentFace(), TAButton::bfHover);
    EXPECT_TRUE(sameColor(centre(button), kGreen));
    press(&button, {20, 20});
    EXPECT_EQ(button.state(), TAButton::bsPressed);
    EXPECT_TRUE(sameColor(centre(button), kBlue));
    // Still held but dragged off the button: the pressed look goes away.
    move(&button, {60, 20});
    // While the button is still held outside, the face is the normal one, not hover.
    EXPECT_EQ(button.CurrentFace(), TAButton::bfNormal);
    move(&button, {20, 20});
    EXPECT_TRUE(sameColor(centre(button), kBlue));
    release(&button, {20, 20});
    EXPECT_EQ(button.state(), TAButton::bsUp);
    // Releasing over the button returns to the hover look, because the pointer never left.
    EXPECT_TRUE(sameColor(centre(button), kGreen));
    leave(&button);
    EXPECT_TRUE(sameColor(centre(button), kRed));
}

TEST_F(ButtonTest, MissingHoverAndDownFilesUseTheNormalPicture)
{
    TAButton button;
    dress(button, false, false);
    enter(&button);
    EXPECT_TRUE(sameColor(centre(button), kRed));
    press(&button, {20, 20});
    EXPECT_TRUE(sameColor(centre(button), kRed));

    // Without a normal picture the button draws nothing until hovered.
    TAButton faceless;
    faceless.resize(40, 40);
    faceless.setHoverFile(m_hover);
    // minAlpha 0 makes any non-transparent pixel count, so an empty box means nothing at all was
    // drawn.
    EXPECT_TRUE(inkBox(faceless.RenderToImage(), 0).isEmpty());
    enter(&faceless);
    EXPECT_TRUE(sameColor(centre(faceless), kGreen));
}

TEST_F(ButtonTest, CellsPickPartsOfOnePicture)
{
    // A 20 × 40 strip: red cell on top, green cell below.
    const QString strip =
        save(PictureTest::quadrants(20, 40, kRed, kRed, kGreen, kGreen), m_dir.path(), QStringLiteral("strip.png"));
    TAButton button;
    button.resize(40, 40);
    button.setNormalFile(strip);
    button.setHoverFile(strip);
    button.setNormalRect(TAButton::Cell(0, 0, 20, 20));
    button.setHoverRect(TAButton::Cell(0, 20, 20, 40));
    button.setDownRect(TAButton::Cell(0, 20, 20, 40));

    // Stretched over the button.
    QImage shot = button.RenderToImage();
    // Stretched, the 20 × 20 red cell covers the whole 40 × 40 button, so even (35, 35) is red.
    EXPECT_TRUE(sameColor(colorAt(shot, 35, 35), kRed));
    enter(&button);
    EXPECT_TRUE(sameColor(colorAt(button.RenderToImage(), 35, 35), kGreen));
    // The down look has no file of its own but keeps its own cell.
    press(&button, {5, 5});
    // Both files are the same strip, so whichever picture the down look borrows, green proves it
    // drew from its own lower cell.
    EXPECT_TRUE(sameColor(colorAt(button.RenderToImage(), 35, 35), kGreen));
    release(&button, {5, 5});
    leave(&button);

    // Without Stretch the cell keeps its size at the top-left corner.
    button.setStretch(false);
    shot = button.RenderToImage();
    EXPECT_TRUE(sameColor(colorAt(shot, 10, 10), kRed));
    // Unstretched, the 20 × 20 cell stays at the top-left corner and (30, 30) lies outside it.
    EXPECT_EQ(qAlpha(shot.pixel(30, 30)), 0);
    // Without a cell the whole picture at its own size.
    button.setNormalRect(QRect());
    shot = button.RenderToImage();
    EXPECT_TRUE(sameColor(colorAt(shot, 10, 30), kGreen));
    // The whole 20 × 40 strip at its own size: (10, 30) is in the green lower half and (30, 30) is
    // past its 20-pixel width.
    EXPECT_EQ(qAlpha(shot.pixel(30, 30)), 0);
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheShownButton)
{
    struct Case
    {
        const char* name;
        Qt::MouseButton button;
        QPoint releaseAt;
        bool hidden;
        bool disabled;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", Qt::LeftButton, {30, 30}, false, false, 1},
        {"release outside", Qt::LeftButton, {50, 30}, false, false, 0},
        {"right button", Qt::RightButton, {30, 30}, false, false, 0},
        {"hidden button", Qt::LeftButton, {30, 30}, true, false, 0},
        {"disabled button", Qt::LeftButton, {30, 30}, false, true, 0},
    };
    // Each case uses a fresh button; the press is always at (10, 10), inside, and only the release
    // point, the mouse button, visibility and enabled state vary; x = 50 is outside the 40-pixel
    // width.
    for (const Case& c : cases) {
        TAButton button;
        dress(button);
        if (c.hidden) {
            button.hide();
        }
        button.setEnabled(!c.disabled);
        // The spy counts OnClick emissions from here on, so only this press and release are
        // measured.
        QSignalSpy clicks(&button, &TAButton::OnClick);
        press(&button, {10, 10}, c.button);
        release(&button, c.releaseAt, c.button);
        EXPECT_EQ(clicks.count(), c.clicks) << c.name;
        EXPECT_EQ(button.state(), c.disabled ? TAButton::bsDisabled : TAButton::bsUp) << c.name;
    }
}

TEST_F(ButtonTest, DisablingShowsNormalPictureAndGreyText)
{
    TAButton button;
    dress(button);
    button.setEnabled(false);
    EXPECT_EQ(button.state(), TAButton::bsDisabled);
    // The enter event reaches the disabled button, but its face stays normal.
    enter(&button);
    EXPECT_EQ(button.CurrentFace(), TAButton::bfNormal);
    EXPECT_TRUE(sameColor(centre(button), kRed));
    button.setEnabled(true);
    EXPECT_EQ(button.state(), TAButton::bsUp);
    // Enabling again shows hover at once, since the pointer entered while the button was disabled.
    EXPECT_TRUE(sameColor(centre(button), kGreen));

    // The caption alone, so its colour can be read from the most opaque pixel.
    auto captionColour = [](const QImage& shot) {
        // The button has no pictures, so only caption pixels have ink; the most opaque one lies
        // inside a stroke, where antialiasing thins the colour least.
        const QPoint core = mostOpaque(shot);
        return colorAt(shot, core.x(), core.y());
    };
    TAButton caption;
    caption.resize(120, 40);
    caption.setText(QStringLiteral("开始"));
    caption.setTextFont(bigFont(kRedText));
    const QColor enabledText = captionColour(caption.RenderToImage());
    EXPECT_TRUE(sameColor(enabledText, kRed, 10)) << enabledText.name().toStdString();

    caption.setEnabled(false);
    const TColor greyText = caption.CaptionFont().color();
    EXPECT_NE(greyText, kRedText);
    // Equal low, middle and high bytes make the disabled caption colour a grey.
    EXPECT_EQ(greyText & 0xFF, (greyText >> 8) & 0xFF);
    EXPECT_EQ((greyText >> 8) & 0xFF, (greyText >> 16) & 0xFF);
    const QColor drawn = captionColour(caption.RenderToImage());
    EXPECT_GT(drawn.alpha(), 200);
    EXPECT_NEAR(drawn.red(), drawn.blue(), 8);
    EXPECT_NEAR(drawn.green(), drawn.blue(), 8);
}

TEST_F(ButtonTest, CaptionHeightIsCappedAtSixTenthsOfTheButton)
{
    TAButton low;
    low.resize(300, 40);
    low.setText(QStringLiteral("中"));
    low.setTextFont(bigFont(0xFFFFFF));
    // The cap is 0.6 × 40 = 24, kept negative like the configured height.
    EXPECT_EQ(low.CaptionFont().height(), -24);
    const QRect capped = inkBox(low.RenderToImage());
    ASSERT_FALSE(capped.isEmpty());
    EXPECT_LE(capped.height(), 25);
    // The glyph's ink is shorter than the font height, hence a range rather than an exact size.
    EXPECT_GE(capped.height(), 14);

    // A tall button leaves the font alone.
    TAButton tall;
    tall.resize(300, 200);
    tall.setText(QStringLiteral("中"));
    tall.setTextFont(bigFont(0xFFFFFF));
    EXPECT_EQ(tall.CaptionFont().height(), -53);
    EXPECT_GT(inkBox(tall.RenderToImage()).height(), 40);

    // 0.6 × 45 = 27; 0.6 × 49 = 29.4 → 29.
    low.resize(300, 45);
    EXPECT_EQ(low.CaptionFont().height(), -27);
    low.resize(300, 49);
    EXPECT_EQ(low.CaptionFont().height(), -29);
}

TEST_F(ButtonTest, PressedCaptionMovesOnePixel)
{
    TAButton button;
    button.resize(200, 60);
    button.setText(QStringLiteral("中"));
    button.setTextFont(bigFont(0xFFFFFF));
    const QRect up = inkBox(button.RenderToImage());
    press(&button, {100, 30});
    const QRect down = inkBox(button.RenderToImage());
    // Pressing shifts the caption one pixel right and one down; the top-left of the ink box shows
    // this.
    EXPECT_EQ(down.topLeft(), up.topLeft() + QPoint(1, 1));
}

TEST_F(ButtonTest, HueReloadsAllThreePictures)
{
    TAButton button;
    dress(button);
    // Each of the three pictures turns by the same amount: red becomes green, green becomes blue
    // and blue becomes red.
    button.setHue(85); // 120 degrees
    EXPECT_TRUE(sameColor(centre(button), kGreen));
    enter(&button);
    EXPECT_TRUE(sameColor(centre(button), kBlue));
    press(&button, {20, 20});
    EXPECT_TRUE(sameColor(centre(button), kRed));
}

TEST(ButtonProperties, StoredInOrderWithDefaults)
{
    TAButton button;
    // mid(12) matching exactly three names means 15 stored properties, with these three last.
    EXPECT_EQ(button.StoredProperties().mid(12),
              (QStringList{QStringLiteral("Font"), QStringLiteral("UserVisible"), QStringLiteral("Locked")}));
    EXPECT_EQ(button.size(), QSize(23, 23));
    EXPECT_TRUE(button.stretch());
    EXPECT_TRUE(button.hotTrack());
    EXPECT_EQ(button.state(), TAButton::bsUp);
    EXPECT_TRUE(button.IsDefaultValue("Font"));
    TFont font = button.textFont();
    font.setSize(20);
    // Setting through the property system with a TFont in a QVariant has to reach textFont and
    // clear the default flag.
    button.setProperty("Font", QVariant::fromValue(font));
    EXPECT_EQ(button.textFont().size(), 20);
    EXPECT_FALSE(button.IsDefaultValue("Font"));
}

TEST(ShippedSkin, MainButtonShowsTheSkinPictures)
{
    const QString run = runFolder();
    if (run.isEmpty()) {
        // An empty run folder means no skins to read, so the test is skipped rather than failed.
        GTEST_SKIP() << "the shipped skins are not built (target corvala_media)";
    }
    const QString skin = run + QStringLiteral("/Skins/Default/");
    const QImage up(skin + QStringLiteral("Button1.png"));
    const QImage hover(skin + QStringLiteral("Button2.png"));
    ASSERT_EQ(up.size(), QSize(151, 49));
    TAButton button;
    // The button has the picture's own 151 × 49 size, so stretching maps pixels one to one and
    // shot and file can be compared point by point.
    button.resize(151, 49);
    button.setNormalFile(skin + QStringLiteral("Button1.png"));
    button.setHoverFile(skin + QStringLiteral("Button2.png"));
    button.setDownFile(skin + QStringLiteral("Button3.png"));
    QImage shot = button.RenderToImage();
    for (const QPoint p : {QPoint(75, 24), QPoint(20, 10), QPoint(130, 40)}) {
        EXPECT_TRUE(sameColor(colorAt(shot, p.x(), p.y()), QColor::fromRgba(up.pixel(p)), 3));
    }
    enter(&button);
    shot = button.RenderToImage();
    EXPECT_TRUE(sameColor(colorAt(shot, 75, 24), QColor::fromRgba(hover.pixel(75, 24)), 3));
}
