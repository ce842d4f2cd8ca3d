// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFonts.h"
#include "render/ColorRules.h"
#include "render/TAFont.h"
#include "render/TTextRenderCache.h"

#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// Colours are in TColor order with red in the low byte, so red is 0x0000FF and blue 0xFF0000.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

// Sets only face, point size, colour and style. The defaults give bold white 黑体, whose thick stems
// the solid-pixel checks depend on.
TFont makeFont(int points, const QString& face = QStringLiteral("黑体"), TColor color = kWhite, int style = fsBold)
{
    TFont font;
    font.setName(face);
    font.setSize(points);
    font.setColor(color);
    font.setStyle(style);
    return font;
}

// Premultiplied ARGB filled transparent, so any non-zero alpha afterwards was laid down by the
// renderer.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The image size is given separately from the text rectangle, so a rectangle smaller than the
// image can be tested.
QImage draw(const TAFont& renderer, const QString& text, const TFont& font, const QRectF& rect, QSize size)
{
    QImage image = blank(size.width(), size.height());
    QPainter painter(&image);
    renderer.DrawText(painter, text, rect.x(), rect.y(), rect.width(), rect.height(), font);
    return image;
}

// Bounding box of the pixels whose alpha exceeds a threshold.
QRect inkBox(const QImage& image, int minAlpha = 40)
{
    // Starts as a null rectangle that grows by uniting 1x1 rectangles. An image with no pixel
    // above the threshold gives an empty box, which tests check with isEmpty.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > minAlpha) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Straight colour of a pixel (undoing the premultiplication).
QColor colorAt(const QImage& image, int x, int y)
{
    // Needed because the images are premultiplied. A half-transparent pure blue reads as blue 127
    // with alpha 127 until it is undone to blue 255.
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

// Share of pixels whose channels differ by more than `tolerance`.
double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    // Both images are brought to one format so channels compare like with like. Only pixels inked
    // in at least one image count, so empty space does not dilute the share; two empty images give
    // 0.
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < pa.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < pa.width(); ++x) {
            if (qAlpha(la[x]) == 0 && qAlpha(lb[x]) == 0) {
                continue;
            }
            ++inked;
            // The largest difference among the four channels decides whether the pixel differs.
            const int d = std::max({std::abs(qAlpha(la[x]) - qAlpha(lb[x])), std::abs(qRed(la[x]) - qRed(lb[x])),
                                    std::abs(qGreen(la[x]) - qGreen(lb[x])), std::abs(qBlue(la[x]) - qBlue(lb[x]))});
            if (d > tolerance) {
                ++differing;
            }
        }
    }
    return inked ? double(differing) / inked : 0.0;
}

// Total alpha over the image, a measure of how much ink was laid down wherever it sits.
double inkSum(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qAlpha(image.pixel(x, y));
        }
    }
    return sum;
}

// Glyph rasterising may put a baseline on a whole pixel where a transformed
// path does not; comparing at a quarter of the size hides that half pixel.
QImage shrunk(const QImage& image)
{
    return image.scaled(image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class EffectFont : public ::testing::Test
{
protected:
    // Runs before every test. gtest builds a fresh fixture each time, so every test starts with a
    // default renderer and effect.
    void SetUp() override { TAFont::InstallFaceSubstitutions(); }
    TAFont renderer;
};

} // namespace

TEST_F(EffectFont, PlainTextMatchesAnAntialiasedStringTwoPixelsLower)
{
    renderer.setLayout(tlTop);
    const TFont font = makeFont(30, QStringLiteral("宋体"), kWhite, 0);
    const QImage ours = draw(renderer, QStringLiteral("Lottery 抽奖"), font, QRectF(10, 10, 380, 80), {400, 100});

    // The reference copies the renderer's placement by hand. 30 points at 96 pixels per inch is a
    // 40 px em, and the top moves from 10 to 12.
    QImage reference = blank(400, 100);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont qfont = TAFont::toQFont(font);
        painter.setFont(qfont);
        painter.setPen(Qt::white);
        const qreal pad = 40.0 / 6.0; // a sixth of the 40 px em on each side
        painter.drawText(QRectF(10 + pad, 12, 380, 80), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Lottery 抽奖"));
    }
    const QRect a = inkBox(ours);
    const QRect b = inkBox(reference);
    ASSERT_FALSE(a.isEmpty());
    // The right edge gets 2 px of slack, the others 1. Fewer than 5 % of inked pixels may differ
    // by more than 96 in any channel.
    EXPECT_NEAR(a.left(), b.left(), 1);
    EXPECT_NEAR(a.top(), b.top(), 1);
    EXPECT_NEAR(a.right(), b.right(), 2);
    EXPECT_NEAR(a.bottom(), b.bottom(), 1);
    EXPECT_LT(differingShare(ours, reference, 96), 0.05);
}

TEST_F(EffectFont, ShadowSitsAtItsOffsetInItsColourAndAlpha)
{
    const TFont font = makeFont(40, QStringLiteral("黑体"), kWhite);
    const QRectF rect(10, 10, 300, 80);
    const QImage plain = draw(renderer, QStringLiteral("888"), font, rect, {320, 100});

    renderer.effect().shadow().setEnabled(true);
    renderer.effect().shadow().setColor(kBlue);
    renderer.effect().shadow().setAlpha(50);
    renderer.effect().shadow().setOffsetX(4);
    renderer.effect().shadow().setOffsetY(3);
    const QImage shadowed = draw(renderer, QStringLiteral("888"), font, rect, {320, 100});

    const QRect textBox = inkBox(plain);
    const QRect allBox = inkBox(shadowed);
    // Both offsets are positive, so the shadow can only extend the box right and down. The
    // top-left corner must match the text alone.
    EXPECT_EQ(allBox.topLeft(), textBox.topLeft());
    EXPECT_NEAR(allBox.right(), textBox.right() + 4, 1);
    EXPECT_NEAR(allBox.bottom(), textBox.bottom() + 3, 1);

    // Where the text itself leaves the surface empty, a fully covered shadow
    // pixel is blue at half opacity (50 % → 127).
    int solidShadow = 0;
    // Only pixels the plain text left empty are inspected, so what shows there is shadow alone. A
    // peak near 127 shows it never exceeds its own opacity, and over 20 solid pixels rule out
    // stray edge pixels.
    int maxAlpha = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (qAlpha(plain.pixel(x, y)) != 0) {
                continue;
            }
            const QColor c = colorAt(shadowed, x, y);
            maxAlpha = std::max(maxAlpha, c.alpha());
            if (c.alpha() >= 126) {
                EXPECT_NEAR(c.blue(), 255, 3);
                EXPECT_LE(c.red(), 3);
                ++solidShadow;
            }
        }
    }
    EXPECT_NEAR(maxAlpha, 127, 1);
    EXPECT_GT(solidShadow, 20);
}

TEST_F(EffectFont, GradientRunsAcrossTheTextBox)
{
    const TFont font = makeFont(60, QStringLiteral("黑体"), kWhite);
    renderer.effect().gradual().setEnabled(true);
    renderer.effect().gradual().setStartColor(kRed);
    renderer.effect().gradual().setEndColor(kBlue);
    // A wide rectangle: the gradient spans the glyphs, not the rectangle.
    const QRectF rect(0, 0, 800, 100);

    struct Case
    {
        TGradualStyle style;
        bool reverse;
        bool leftRed;
        bool rightRed;
    };
    // Horizontal puts red at the left and reverse swaps the ends. gsHorCenter puts red at both
    // ends and blue in the middle.
    for (const Case& c : {Case{gsHorizontal, false, true, false}, Case{gsHorizontal, true, false, true},
                          Case{gsHorCenter, false, true, true}}) {
        renderer.effect().gradual().setStyle(c.style);
        renderer.effect().gradual().setReverse(c.reverse);
        const QImage image = draw(renderer, QStringLiteral("IIIIII"), font, rect, {800, 100});
        // A threshold of 250 keeps nearly opaque pixels only, so the box follows solid glyph ink
        // and not antialiased fringe.
        const QRect box = inkBox(image, 250);
        ASSERT_FALSE(box.isEmpty());
        const int y = box.center().y();
        // Walks along the middle row from a box edge in the given direction to the first fully
        // opaque pixel. Returns an invalid QColor if the row has none.
        auto solidAt = [&](int from, int step) {
            for (int x = from; x >= 0 && x < image.width(); x += step) {
                if (qAlpha(image.pixel(x, y)) == 255) {
                    return colorAt(image, x, y);
                }
            }
            return QColor();
        };
        const QColor left = solidAt(box.left(), 1);
        const QColor right = solidAt(box.right(), -1);
        EXPECT_EQ(left.red() > left.blue(), c.leftRed) << int(c.style) << left.name().toStdString();
        EXPECT_EQ(right.red() > right.blue(), c.rightRed) << int(c.style) << right.name().toStdString();
        // The ends must be clearly one colour, with red and blue at least 120 apart, not a
        // mixture.
        EXPECT_GT(std::abs(left.red() - left.blue()), 120);
        if (c.style == gsHorCenter) {
            const QColor middle = solidAt(box.center().x(), 1);
            EXPECT_GT(middle.blue(), middle.red());
        }
        // The whole rectangle is far wider than the text: the far right end
        // of the rectangle would be pure blue, the glyph box end is nearly so.
        EXPECT_LT(box.right(), 600);
    }
}

// Pixel runs along a row through the middle of a thick stem.
TEST_F(EffectFont, OutlineEdgesAndHollowInteriors)
{
    const TFont font = makeFont(90, QStringLiteral("黑体"), kWhite);
    const QRectF rect(0, 0, 200, 140);
    renderer.effect().outline().setEnabled(true);
    renderer.effect().outline().setColor(kGreen);
    renderer.effect().outline().setLineSize(4); // 3 px pen

    // Both pipelines must give the same edge colour and the same interior.
    for (bool exact : {false, true}) {
        renderer.setExactPipeline(exact);
        renderer.effect().outline().setHollow(false);
        const QImage filled = draw(renderer, QStringLiteral("I"), font, rect, {200, 140});
        const QRect box = inkBox(filled, 250);
        ASSERT_FALSE(box.isEmpty());
        const int y = box.center().y();
        // Steps in from the box's left edge past antialiased pixels to the first nearly opaque
        // one, the outer edge of the green outline.
        int edge = box.left();
        while (qAlpha(filled.pixel(edge, y)) < 250) {
            ++edge;
        }
        const QColor edgeColor = colorAt(filled, edge, y);
        EXPECT_GT(edgeColor.green(), 200) << exact;
        EXPECT_LT(edgeColor.red(), 60) << exact;
        const QColor centre = colorAt(filled, box.center().x(), y);
        // The stem is wide enough that its centre is untouched by the pen and keeps the pure white
        // fill.
        EXPECT_EQ(centre.rgba(), qRgba(255, 255, 255, 255)) << exact;

        renderer.effect().outline().setHollow(true);
        const QImage hollow = draw(renderer, QStringLiteral("I"), font, rect, {200, 140});
        EXPECT_EQ(qAlpha(hollow.pixel(box.center().x(), y)), 0) << exact;
        EXPECT_GT(colorAt(hollow, edge, y).green(), 200) << exact;
        // The white fill has red 255, so any inked pixel on this row with red above 100 means fill
        // leaked into the hollow glyph.
        for (int x = 0; x < hollow.width(); ++x) {
            const QColor c = colorAt(hollow, x, y);
            EXPECT_FALSE(c.alpha() > 0 && c.red() > 100) << "fill leaked at " << x;
        }
    }
}

TEST_F(EffectFont, HollowGradientPaintsTheOutlineWithTheGradient)
{
    const TFont font = makeFont(90, QStringLiteral("黑体"), kWhite);
    renderer.effect().outline().setEnabled(true);
    renderer.effect().outline().setHollow(true);
    renderer.effect().outline().setColor(kGreen);
    renderer.effect().outline().setLineSize(6);
    renderer.effect().gradual().setEnabled(true);
    renderer.effect().gradual().setStartColor(kRed);
    renderer.effect().gradual().setEndColor(kBlue);
    // Four stems spread the gradient, so the outermost stems sit near its opposite ends.
    const QImage image = draw(renderer, QStringLiteral("IIII"), font, QRectF(0, 0, 400, 140), {400, 140});
    const QRect box = inkBox(image, 250);
    const int y = box.center().y();
    // Finds the first and last nearly opaque pixels on the middle row, the outer edges of the
    // leftmost and rightmost outlines.
    int left = box.left();
    while (qAlpha(image.pixel(left, y)) < 250) {
        ++left;
    }
    int right = box.right();
    while (qAlpha(image.pixel(right, y)) < 250) {
        --right;
    }
    const QColor l = colorAt(image, left, y);
    const QColor r = colorAt(image, right, y);
    // With hollow and a gradient both on, the outline takes the gradient instead of its own green.
    EXPECT_GT(l.red(), l.blue());
    EXPECT_GT(r.blue(), r.red());
    EXPECT_LT(l.green(), 30); // not the outline colour
    int filled = 0;
    // Counts inked pixels across the row. Open stems must leave more than half of it empty.
    for (int x = box.left(); x <= box.right(); ++x) {
        filled += qAlpha(image.pixel(x, y)) > 0;
    }
    EXPECT_LT(filled, box.width() / 2); // stems are open inside
}

TEST_F(EffectFont, RotationTurnsTheBoxAboutTheRectangleCentre)
{
    // Centre alignment centres the text on the rectangle's centre at (200, 200), which is also the
    // point the rotation turns about.
    const TFont font = makeFont(30, QStringLiteral("黑体"), kWhite);
    renderer.setAlignment(taCenter);
    const QRectF rect(50, 50, 300, 300);
    const QImage plain = draw(renderer, QStringLiteral("一二三四五"), font, rect, {400, 400});
    renderer.effect().setAngle(90);
    const QImage turned = draw(renderer, QStringLiteral("一二三四五"), font, rect, {400, 400});
    const QRect a = inkBox(plain);
    const QRect b = inkBox(turned);
    // Five characters in a row are over three times wider than tall. After 90 degrees the
    // proportions swap, and the long side keeps its length within 2 px.
    EXPECT_GT(a.width(), 3 * a.height());
    EXPECT_GT(b.height(), 3 * b.width());
    EXPECT_NEAR(a.width(), b.height(), 2);
    // The text sits 2 px below the centre line; turned clockwise it sits 2 px left of it.
    EXPECT_NEAR(b.center().y(), 200, 2);
    EXPECT_NEAR(a.center().x(), 200, 2);
}

TEST_F(EffectFont, MirroringFlipsAboutTheRectangleCentre)
{
    const TFont font = makeFont(40, QStringLiteral("黑体"), kWhite);
    renderer.setAlignment(taLeftJustify);
    // The shadow makes the ink lopsided, so a mirrored drawing cannot match the unmirrored one by
    // chance.
    renderer.effect().shadow().setEnabled(true);
    const QRectF rect(0, 0, 300, 100); // the whole image, so flipping the image flips about its centre
    const QImage plain = draw(renderer, QStringLiteral("L7抽"), font, rect, {300, 100});

    renderer.effect().setHorzMirror(true);
    const QImage horizontal = draw(renderer, QStringLiteral("L7抽"), font, rect, {300, 100});
    // The result must match the plain drawing flipped, within 3 % at quarter size. It must also
    // differ from the unflipped drawing in over half its inked pixels, which proves a flip
    // happened.
    EXPECT_LT(differingShare(shrunk(horizontal), shrunk(plain.mirrored(true, false)), 40), 0.03);
    EXPECT_GT(differingShare(shrunk(horizontal), shrunk(plain), 40), 0.5);

    renderer.effect().setHorzMirror(false);
    renderer.effect().setVertMirror(true);
    const QImage vertical = draw(renderer, QStringLiteral("L7抽"), font, rect, {300, 100});
    EXPECT_LT(differingShare(shrunk(vertical), shrunk(plain.mirrored(false, true)), 40), 0.03);
}

TEST_F(EffectFont, ChineseFacesResolveToRealGlyphs)
{
    // Every face must map to glyphs for this text, including a name no system has, with the
    // substitutions installed in SetUp.
    for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("微软雅黑"),
                                QStringLiteral("Arial"), QStringLiteral("NoSuchFace")}) {
        TTextRenderCache::TLayoutRequest request;
        request.text = QStringLiteral("恭喜中奖 2024");
        request.font = TAFont::toQFont(makeFont(30, face));
        const TLaidOutText laid = TTextRenderCache::instance().layout(request);
        int glyphs = 0;
        for (const QGlyphRun& run : laid.runs) {
            for (quint32 index : run.glyphIndexes()) {
                EXPECT_NE(index, 0u) << face.toStdString(); // 0 is the missing-glyph box
                ++glyphs;
            }
        }
        EXPECT_GE(glyphs, 8) << face.toStdString();

        const QImage image = draw(renderer, request.text, makeFont(30, face), QRectF(0, 0, 300, 60), {300, 60});
        // Drawing must also lay real ink over more than half of the 300 px width.
        EXPECT_GT(inkBox(image).width(), 150) << face.toStdString();
    }
}

TEST_F(EffectFont, VerticalTextStacksCharactersInColumns)
{
    const TFont font = makeFont(30, QStringLiteral("黑体"), kWhite);
    renderer.setFormatFlags(ffDirectionVertical);
    renderer.setAlignment(taCenter);
    const QImage one = draw(renderer, QStringLiteral("恭喜发财"), font, QRectF(0, 0, 200, 300), {200, 300});
    const QRect column = inkBox(one);
    // Four characters stacked in one column give ink over three times taller than wide, centred on
    // the rectangle's 150 px middle within 6 px.
    EXPECT_GT(column.height(), 3 * column.width());
    EXPECT_NEAR(column.center().y(), 150, 6);

    // Limited in height, the characters wrap into a second column.
    const QImage two = draw(renderer, QStringLiteral("恭喜发财"), font, QRectF(0, 0, 200, 110), {200, 300});
    const QRect columns = inkBox(two);
    EXPECT_GT(columns.width(), column.width() * 3 / 2);
    EXPECT_LT(columns.height(), column.height() * 2 / 3);

    // A null device and zero limits measure without drawing, and the measured size keeps the tall
    // shape.
    const QSize measured = renderer.MeasureText(nullptr, QStringLiteral("恭喜发财"), font, 0, 0);
    EXPECT_GT(measured.height(), 3 * measured.width());
}

// Vertical cells come from the em, not from the font's line metrics: Noto
// CJK's tall ascent used to space the same characters a quarter further
// apart than WenQuanYi and set them lower in their cells.
TEST_F(EffectFont, VerticalTextSitsAlikeWithEitherFontSet)
{
    QList<QRect> inks;
    QList<QSize> sizes;
    QString reason;
    // The comparison needs both font sets; if either fails to load, GTEST_SKIP ends the test.
    for (const TestFonts::TKnownFont& known : {TestFonts::kWenQuanYi, TestFonts::kNotoSans}) {
        const QString family = TestFonts::load(known, &reason);
        if (family.isEmpty()) {
            GTEST_SKIP() << reason.toStdString();
        }
        const TFont font = makeFont(30, family, kWhite);
        renderer.setFormatFlags(ffDirectionVertical);
        renderer.setAlignment(taLeftJustify);
        const QString text = QStringLiteral("抽奖国一");
        inks << inkBox(draw(renderer, text, font, QRectF(0, 0, 200, 400), {200, 400}));
        sizes << renderer.MeasureText(nullptr, text, font, 0, 0);
    }
    SCOPED_TRACE(testing::Message() << "WenQuanYi " << inks[0].top() << "+" << inks[0].height() << ", Noto "
                                    << inks[1].top() << "+" << inks[1].height());
    // Both sets must place the column's top within 2 px and its bottom within 3 px. Measured sizes
    // must agree within 2 px.
    EXPECT_NEAR(inks[0].top(), inks[1].top(), 2);
    EXPECT_NEAR(inks[0].bottom(), inks[1].bottom(), 3);
    EXPECT_NEAR(sizes[0].height(), sizes[1].height(), 2);
    EXPECT_NEAR(sizes[0].width(), sizes[1].width(), 2);
}

TEST_F(EffectFont, MeasureAddsShadowAndOutlineAllowances)
{
    const TFont font = makeFont(40, QStringLiteral("黑体"), kWhite);
    const QImage device = blank(1, 1);
    // With no width or height limit, six digits come back as one line, wider than tall.
    const QSize plain = renderer.MeasureText(&device, QStringLiteral("123456"), font, 0, 0);
    EXPECT_GT(plain.width(), plain.height());

    renderer.effect().shadow().setEnabled(true); // offsets 4, 3
    renderer.effect().outline().setEnabled(true);
    const QSize both = renderer.MeasureText(&device, QStringLiteral("123456"), font, 0, 0);
    // Turning on the shadow, at offsets 4 and 3, and the default outline grows the measure by
    // exactly 6 in width and 4 in height.
    EXPECT_EQ(both.width() - plain.width(), 6);
    EXPECT_EQ(both.height() - plain.height(), 4);

    // Measurement does not change with the angle or with a thicker outline line.
    renderer.effect().setAngle(90);
    renderer.effect().outline().setLineSize(20);
    EXPECT_EQ(renderer.MeasureText(&device, QStringLiteral("123456"), font, 0, 0), both);

    // A width limit wraps the text onto more lines.
    const QSize wrapped = renderer.MeasureText(&device, QStringLiteral("123456 123456"), font, plain.width() + 10, 0);
    EXPECT_LE(wrapped.width(), plain.width() + 16);
    EXPECT_GT(wrapped.height(), 2 * plain.height() - 10);

    // The canvas forms measure with the canvas font.
    renderer.setCanvasFont(font);
    // TextWidth and TextHeight use the canvas font and the current effects. They must equal the
    // measure with shadow and outline.
    EXPECT_EQ(renderer.TextWidth(QStringLiteral("123456")), both.width());
    EXPECT_EQ(renderer.TextHeight(QStringLiteral("123456")), both.height());
}

// Each face puts its baseline at its own fraction of a pixel, so the two
// roads are compared with both font sets a Debian desktop may have.
TEST_F(EffectFont, FastRendererAgreesWithThePathPipeline)
{
    QStringList families;
    QString reason;
    for (const TestFonts::TKnownFont& known : {TestFonts::kWenQuanYi, TestFonts::kNotoSans}) {
        const QString family = TestFonts::load(known, &reason);
        if (!family.isEmpty()) {
            families << family;
        }
    }
    if (families.isEmpty()) {
        GTEST_SKIP() << reason.toStdString();
    }
    struct Case
    {
        // Small sizes, a hollow outline and a reduced overall alpha each get their own case.
        int points;
        bool hollow;
        quint8 alpha;
    };
    for (const Case& c :
         {Case{40, false, 100}, Case{20, false, 100}, Case{8, false, 100}, Case{40, true, 100}, Case{30, false, 60}}) {
        TAFont fast;
        fast.effect().shadow().setEnabled(true);
        fast.effect().gradual().setEnabled(!c.hollow);
        fast.effect().gradual().setStyle(gsVerCenter);
        fast.effect().outline().setEnabled(true);
        fast.effect().outline().setHollow(c.hollow);
        fast.effect().outline().setLineSize(2);
        fast.effect().setAlpha(c.alpha);
        fast.setAlignment(taCenter);
        // The exact renderer is a copy with the same effect settings, differing only in the
        // pipeline.
        TAFont exact = fast;
        exact.setExactPipeline(true);

        for (const QString& family : families) {
            const TFont font = makeFont(c.points, family, kWhite);
            for (const QString& text : {QStringLiteral("802517"), QStringLiteral("张三丰")}) {
                SCOPED_TRACE(family.toStdString());
                QImage a = blank(400, 100);
                QImage b = blank(400, 100);
                {
                    QPainter pa(&a);
                    QPainter pb(&b);
                    for (int i = 0; i < 3; ++i) {
                        // Fractional positions, as in a grid of cells.
                        const qreal y = 7.6 + i * 30.3;
                        // Three draws per image, at different fractional x and y, test both paths
                        // over several subpixel phases.
                        fast.DrawText(pa, text, 3.3 + i * 0.25, y, 390, 28 + c.points, font);
                        exact.DrawText(pb, text, 3.3 + i * 0.25, y, 390, 28 + c.points, font);
                    }
                }
                ASSERT_FALSE(inkBox(a).isEmpty());
                // The exact path's ink must lie within the fast path's box grown by one pixel on
                // each side. Total coverage must agree within 3 %.
                EXPECT_EQ(inkBox(a).adjusted(-1, -1, 1, 1).contains(inkBox(b)), true) << c.points;
                // Qt puts glyph baselines on whole pixels, the paths keep the
                // fraction: at 11 px that half pixel is most of every stroke.
                const double allowed = c.points >= 20 ? 0.02 : 0.2;
                EXPECT_LT(differingShare(a, b, 80), allowed) << c.points << " " << text.toStdString();
                EXPECT_NEAR(inkSum(a), inkSum(b), inkSum(b) * 0.03) << c.points << " " << text.toStdString();
            }
        }
    }
}

TEST_F(EffectFont, CachesStayWithinTheirLimits)
{
    TTextRenderCache& cache = TTextRenderCache::instance();
    // Clears the shared singleton and sets small limits: 50 layouts, 100 glyphs and 256 KiB of
    // sprites.
    cache.clear();
    cache.setLimits(50, 100, 256 * 1024);
    renderer.effect().outline().setEnabled(true);
    QImage image = blank(200, 60);
    QPainter painter(&image);
    // 400 different numbers at sizes from 10 to 39 points make far more entries than the limits
    // allow, so eviction has to run.
    for (int i = 0; i < 400; ++i) {
        const TFont font = makeFont(10 + i % 30, QStringLiteral("黑体"), kWhite);
        renderer.DrawText(painter, QString::number(100000 + i * 7919), 0, 0, 200, 60, font);
    }
    EXPECT_LE(cache.layoutCount(), 50);
    EXPECT_LE(cache.glyphCount(), 100);
    EXPECT_LE(cache.spriteBytes(), 256 * 1024);
    // A non-zero sprite total shows that the outlined text was cached at all.
    EXPECT_GT(cache.spriteBytes(), 0);
    painter.end();
    // The singleton outlives this test, so it is cleared and given larger limits before other
    // tests use it.
    cache.clear();
    cache.setLimits(16384, 8192, 48 * 1024 * 1024);
}

TEST_F(EffectFont, EmptyTextAndCanvasFormsDrawNothingWithoutASurface)
{
    // An empty string leaves no pixel with any alpha, even at threshold zero.
    const QImage image = draw(renderer, QString(), makeFont(30), QRectF(0, 0, 100, 50), {100, 50});
    EXPECT_TRUE(inkBox(image, 0).isEmpty());
    renderer.DrawText(QStringLiteral("x"), 0, 0, 10, 10); // no canvas: nothing, no crash

    QImage target = blank(100, 50);
    QPainter painter(&target);
    // Once a painter and a font are set as the canvas, the canvas form of DrawText draws.
    renderer.setCanvas(&painter);
    renderer.setCanvasFont(makeFont(20));
    renderer.DrawText(QStringLiteral("88"), 0, 0, 100, 50);
    painter.end();
    EXPECT_FALSE(inkBox(target).isEmpty());
}
