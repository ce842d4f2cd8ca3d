// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneTestSupport.h"

#include "render/ui/LightBoard.h"
#include "render/ui/SceneElementClasses.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TAMarqueeText.h"

#include <QMetaProperty>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace SceneTest;

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// The colour offsets of a whole board, row by row.
QList<QList<int>> offsets(TTransformMode mode, int rows, int cols)
{
    QList<QList<int>> table;
    for (int r = 0; r < rows; ++r) {
        QList<int> row;
        for (int c = 0; c < cols; ++c) {
            row << LightBoard::ColorOffset(mode, r, c, cols, rows);
        }
        table << row;
    }
    return table;
}

TEST(LightPattern, ColorOffsetsOfEveryMode)
{
    struct Case
    {
        TTransformMode mode;
        int rows;
        int cols;
        QList<QList<int>> expected;
    };
    // Simple cases show the rules: tmLeftRight gives the column, tmTopBottom the row,
    // tmLeftDiagonal row plus column. The Mid variants mirror about the centre, so 1 × 5 reads 0,
    // 1, 2, 1, 0, and the right-hand modes count down across each row.
    const Case cases[] = {
        {tmLeftRight, 2, 4, {{0, 1, 2, 3}, {0, 1, 2, 3}}},
        {tmTopBottom, 3, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {tmLeftDiagonal, 2, 3, {{0, 1, 2}, {1, 2, 3}}},
        {tmRightDiagonal, 2, 3, {{3, 2, 1}, {4, 3, 2}}},
        {tmLeftRightMid, 1, 5, {{0, 1, 2, 1, 0}}},
        {tmTopBottomMid, 4, 1, {{0}, {1}, {1}, {0}}},
        {tmLeftDiagMid, 2, 4, {{0, 1, 2, 1}, {1, 2, 3, 2}}},
        {tmRightDiagMid, 2, 4, {{4, 3, 2, 3}, {5, 4, 3, 4}}},
        // The rings of a 4 × 4 board change colour together.
        {tmAroundMid, 4, 4, {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}}},
        // Corners 0, centre 4.
        {tmDiagonalMid, 5, 5, {{0, 1, 2, 1, 0}, {1, 2, 3, 2, 1}, {2, 3, 4, 3, 2}, {1, 2, 3, 2, 1}, {0, 1, 2, 1, 0}}},
    };
    for (const Case& c : cases) {
        // The mode's number is streamed on failure, since the table alone does not say which case
        // failed.
        EXPECT_EQ(offsets(c.mode, c.rows, c.cols), c.expected) << "mode " << int(c.mode);
    }
}

TEST(LightPattern, TextLampsShowTheirCharacters)
{
    // A static text repeats when the board holds it twice; otherwise the
    // columns grow until every character has a lamp.
    EXPECT_EQ(LightBoard::EffectiveCols(lsStaticText, 4, 4, 4), 4);
    EXPECT_EQ(LightBoard::EffectiveCols(lsStaticText, 2, 1, 4), 4);
    // A very long static text is capped at kMaxLamps rather than growing the columns without
    // limit.
    EXPECT_EQ(LightBoard::EffectiveCols(lsStaticText, 1, 1, 5000), LightBoard::kMaxLamps);
    // Shapes other than static text keep the columns as set.
    EXPECT_EQ(LightBoard::EffectiveCols(lsCircular, 2, 1, 40), 2);
    QList<int> repeated;
    for (int lamp = 0; lamp < 16; ++lamp) {
        // Lamps are numbered row by row, so row lamp / 4 and column lamp % 4. Character indexes
        // start at 1, with 0 for a dark lamp.
        repeated << LightBoard::CharacterIndex(lsStaticText, lamp / 4, lamp % 4, 4, 4, 4, 4, 0);
    }
    EXPECT_EQ(repeated, (QList<int>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    // 5 characters on 3 × 3: shown once, the rest dark.
    QList<int> once;
    for (int lamp = 0; lamp < 9; ++lamp) {
        once << LightBoard::CharacterIndex(lsStaticText, lamp / 3, lamp % 3, 3, 3, 3, 5, 0);
    }
    // Repeating five characters needs 10 lamps and the 3 × 3 board has 9, so the text shows once
    // and the last four lamps stay dark.
    EXPECT_EQ(once, (QList<int>{1, 2, 3, 4, 5, 0, 0, 0, 0}));
}

// A light board on a scene panel.
class Lights : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scene panel is owned by the fixture; the lamps element is its child and is deleted
        // with it.
        m_scene = std::make_unique<QWidget>();
        m_scene->resize(800, 600);
        lights = new TAColorLights(m_scene.get());
        // A fixed seed makes the random transform mode give the same result on every run.
        lights->setRandomSeed(1);
        // Shown, so moves and resizes reach the element as on the stage.
        m_scene->show();
    }

    // The palette index the lamp shows at each of count renders.
    QList<int> itemsOverSteps(int lamp, int count)
    {
        QList<int> items;
        for (int i = 0; i < count; ++i) {
            // Stepping comes before reading, so the first entry is the index after one step.
            lights->Step();
            items << lights->lampItems().at(lamp);
        }
        return items;
    }

    std::unique_ptr<QWidget> m_scene;
    TAColorLights* lights = nullptr;
};

TEST_F(Lights, StoredRulesOfTheProperties)
{
    EXPECT_EQ(lights->size(), QSize(120, 120));
    EXPECT_EQ(lights->border(), 4);
    EXPECT_EQ(lights->colorItems().Count(), 5);
    EXPECT_EQ(lights->colorItems().Item(0).color(), kRed);
    // Zero columns are raised to 1.
    lights->setCols(0);
    EXPECT_EQ(lights->cols(), 1);
    lights->setCols(20);
    // A change that would make the lamp count too large is ignored as a whole: 20 × 100 = 2000 and
    // 51 × 50 = 2550 are refused, while 20 × 50 = 1000 is kept.
    lights->setRows(100); // 2000 lamps: ignored
    EXPECT_EQ(lights->rows(), 4);
    lights->setRows(50);
    EXPECT_EQ(lights->rows(), 50);
    lights->setCols(51); // 2550: ignored
    EXPECT_EQ(lights->cols(), 20);
    lights->setTransInterval(50);
    // Intervals below 100 are raised to 100, and brightness above 100 is capped at 100.
    EXPECT_EQ(lights->transInterval(), 100);
    lights->lightStyle().setBrightness(150);
    EXPECT_EQ(lights->lightStyle().brightness(), 100);
}

TEST_F(Lights, PhaseSequenceForwardAndReverse)
{
    // The k = 0 lamp of a left-to-right board with five colours: the first
    // step wraps the phase to 255, and 255 mod 5 = 0 again.
    EXPECT_EQ(itemsOverSteps(0, 8), (QList<int>{0, 0, 4, 3, 2, 1, 0, 4}));
    // Lamp k = 1 is one colour ahead: the colours move rightwards.
    lights->setReverseTrans(true);
    // Reversed, each step adds one to the phase, and lamp 1 shows the phase plus one, modulo the
    // five colours.
    const int phase = lights->phase();
    lights->Step();
    EXPECT_EQ(lights->lampItems().at(1), (phase + 1) % 5);
    EXPECT_EQ(lights->phase(), phase + 1);
    // Reversed, the phase runs 0..254.
    while (lights->phase() != 254) {
        lights->Step();
    }
    lights->Step();
    // In reverse the phase wraps from 254 back to 0.
    EXPECT_EQ(lights->phase(), 0);
}

TEST_F(Lights, TransformModeTakesEffectAtTheNextRender)
{
    lights->setTransformMode(tmAroundMid);
    lights->Render();
    const QList<int> items = lights->lampItems();
    // Outer ring one colour, inner 2 × 2 the next.
    for (int lamp : {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15}) {
        EXPECT_EQ(items.at(lamp), items.at(0)) << lamp;
    }
    for (int lamp : {5, 6, 9, 10}) {
        EXPECT_EQ(items.at(lamp), (items.at(0) + 1) % 5) << lamp;
    }
    lights->setTransformMode(tmRandom);
    // Random mode may give any colour, but each index stays within the five palette entries.
    for (int i = 0; i < 5; ++i) {
        lights->Render();
        for (int item : lights->lampItems()) {
            EXPECT_GE(item, 0);
            EXPECT_LT(item, 5);
        }
    }
}

TEST_F(Lights, FrameOnlyDrawsTheOuterRing)
{
    lights->setOnlyDisplayFrame(true);
    lights->Render();
    // Only the 12 lamps of the outer ring of the 4 × 4 board are lit; the inner 4 are skipped.
    EXPECT_EQ(lights->lampCount(), 12);
    // The inner lamps leave no pixels.
    const QRectF inner = LightBoard::Cell(1, 1, 4, 4, lights->size(), 4, 5, 5)
                             .united(LightBoard::Cell(2, 2, 4, 4, lights->size(), 4, 5, 5));
    // The inner area is shrunk by 2 pixels on each side so antialiased edges of the neighbouring
    // ring lamps do not count as ink.
    EXPECT_TRUE(InkBox(lights->board(), 0, inner.toRect().adjusted(2, 2, -2, -2)).isNull());
}

TEST_F(Lights, DynamicTextScrollsOffAndReentersFromTheLastLamp)
{
    lights->setCaption(QStringLiteral("发光文字"));
    lights->lightStyle().setLightShape(lsDynamicText);
    QList<int> counters;
    QList<int> lit;
    for (int i = 0; i < 7; ++i) {
        lights->Step();
        counters << lights->dynamicCounter();
        lit << lights->lampCount();
    }
    // The counter as the renders saw it: 0..3, then 4 wraps to -16.
    EXPECT_EQ(counters, (QList<int>{1, 2, 3, 4, -15, -14, -13}));
    EXPECT_EQ(lit, (QList<int>{4, 3, 2, 1, 0, 1, 2}));
    // At -13 only the last three lamps show.
    lights->Render();
    // The default board has 16 lamps, so at counter -13 the first 13 are dark (-1) and only the
    // last three show characters.
    EXPECT_EQ(lights->lampItems().mid(0, 13), QList<int>(13, -1));
}

TEST_F(Lights, EmptyPaletteAndZeroSizeDrawNothing)
{
    lights->setColorItems(TColorItems());
    lights->Step();
    EXPECT_EQ(lights->lampCount(), 0);
    // With no colours, nothing is lit and the board stays fully transparent.
    EXPECT_TRUE(FullyTransparent(lights->board()));
    lights->setColorItems(TColorItems::Defaults());
    lights->resize(0, 0);
    lights->Step();
    // A zero-sized element yields a null board rather than an empty image.
    EXPECT_TRUE(lights->board().isNull());
    lights->resize(6, 6); // border 4: negative cells
    lights->Step();
    // At 6 × 6 the border of 4 leaves cells of negative size, yet the board keeps the element's
    // size.
    EXPECT_EQ(lights->board().size(), QSize(6, 6));
}

TEST_F(Lights, LampsAreRenderedOncePerDistinctLook)
{
    lights->resize(600, 600);
    lights->setCols(30);
    lights->setRows(30);
    TColorItems palette;
    for (int i = 0; i < 8; ++i) {
        // Multiplying 0x010101 by 30i sets every channel to 30i, 0 to 210, so no byte carries into
        // the next and the eight colours are distinct greys.
        palette.Add(TColorItem(0x010101 * (i * 30), kWhite, 100));
    }
    lights->setColorItems(palette);
    lights->lightStyle().setLightShape(lsCircular);
    const int before = lights->sprites().renderCount();
    for (int i = 0; i < 20; ++i) {
        lights->Step();
    }
    EXPECT_EQ(lights->lampCount(), 900);
    // 900 lamps over 20 steps use only eight looks, so at most eight new sprite renders occur.
    EXPECT_LE(lights->sprites().renderCount() - before, 8);
    // A new look renders anew.
    lights->lightStyle().setBrightness(80);
    lights->Step();
    // After the brightness change the cache holds eight entries, not sixteen.
    EXPECT_EQ(lights->sprites().size(), 8);
}

TEST_F(Lights, GlowRunsFromTheCentreColourToATransparentEdge)
{
    lights->setCols(1);
    lights->setRows(1);
    lights->resize(108, 108); // one 95 × 95 cell at 6.5
    lights->setColorItems(TColorItems{TColorItem(kBlue, kWhite, 100)});
    // With the outline made invisible, only the glow itself is measured.
    lights->lightStyle().setOutLineAlpha(0);
    struct Case
    {
        TLightShape shape;
        QPoint inside; // between centre and outline
    };
    // Each shape gets a point between its centre and outline; the point differs because the shapes
    // reach the edge in different places.
    for (const Case c : {Case{lsRectangle, {30, 54}}, Case{lsCircular, {30, 54}}, Case{lsDiamond, {20, 54}},
                         Case{lsDiamonds, {54, 85}}, Case{lsHeart, {54, 85}}, Case{lsFiveStar, {54, 30}}}) {
        lights->lightStyle().setLightShape(c.shape);
        lights->lightStyle().setBrightness(30);
        lights->Render();
        const QImage& board = lights->board();
        const QRect ink = InkBox(board, 0);
        EXPECT_TRUE(QRect(4, 4, 100, 100).contains(ink)) << "shape " << int(c.shape);
        const QColor centre = ColorAt(board, 54, 56);
        EXPECT_GT(centre.alpha(), 240) << "shape " << int(c.shape);
        // The second colour is white, so the lamp centre is light in red as well even though the
        // lamp colour is blue.
        EXPECT_GT(centre.red(), 180) << "white centre, shape " << int(c.shape);
        const QColor mid = ColorAt(board, c.inside.x(), c.inside.y());
        // At brightness 30 the glow fades from the white centre towards the blue lamp colour.
        EXPECT_GT(mid.blue(), mid.red()) << "blue towards the edge, shape " << int(c.shape);
        // Full brightness makes the lamp solid up to the outline.
        lights->lightStyle().setBrightness(100);
        lights->Render();
        EXPECT_GT(ColorAt(lights->board(), c.inside.x(), c.inside.y()).alpha(), mid.alpha())
            << "shape " << int(c.shape);
    }
}

TEST_F(Lights, TextLampsAndTheStyleAreTheBoardsCaptionAndFont)
{
    lights->lightStyle().setCaption(QStringLiteral("福"));
    EXPECT_EQ(lights->caption(), QStringLiteral("福"));
    lights->lightStyle().setFontName(QStringLiteral("黑体"));
    lights->lightStyle().setStyle(fsBold);
    EXPECT_EQ(lights->textFont().name(), QStringLiteral("黑体"));
    EXPECT_EQ(lights->textFont().style(), int(fsBold));
    // lightStyle returns something that can be copied by value; the copy keeps 福 after the board's
    // caption changes.
    const TLightStyle copy = lights->lightStyle();
    lights->setCaption(QStringLiteral("春"));
    EXPECT_EQ(copy.caption(), QStringLiteral("福"));
    EXPECT_EQ(lights->lightStyle().caption(), QStringLiteral("春"));

    // An empty caption shows the default text.
    lights->setCaption(QString());
    lights->lightStyle().setLightShape(lsStaticText);
    lights->setCols(2);
    lights->setRows(1);
    // With an empty caption, a 2 × 1 static-text board grows to 4 columns, so the default text is
    // not empty.
    EXPECT_EQ(lights->EffectiveCols(), 4);
    lights->Render();
    EXPECT_EQ(lights->lampCount(), 4);
    EXPECT_FALSE(FullyTransparent(lights->board()));
}

TEST_F(Lights, ACharacterWiderThanItsLampIsMadeSmaller)
{
    lights->setCaption(QStringLiteral("福"));
    lights->lightStyle().setLightShape(lsStaticText);
    lights->setCols(1);
    lights->setRows(1);
    // The cell is only 35 pixels wide, so the character must shrink to stay within x 5 to 43 while
    // still being more than 20 wide.
    lights->resize(48, 208); // one 35 × 195 cell at (6.5, 6.5)
    lights->Render();
    const QRect ink = InkBox(lights->board(), 20);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 5);
    EXPECT_LE(ink.right(), 43);
    EXPECT_GT(ink.width(), 20);
}

// Every class the templates can name is made by its name, and the stored
// property lists name real, readable and writable properties.
TEST(SceneElementClasses, EveryStoredPropertyExists)
{
    QWidget parent;
    ASSERT_NE(SceneElementClasses::Find(QStringLiteral("TAMarqueeText")), nullptr);
    ASSERT_NE(SceneElementClasses::Find(QStringLiteral("TAColorLights")), nullptr);
    EXPECT_EQ(SceneElementClasses::Find(QStringLiteral("TNoSuchThing")), nullptr);
    // Only registered classes can be created; a real Qt class name that is not registered still
    // gives nullptr.
    EXPECT_EQ(SceneElementClasses::Create(QStringLiteral("QWidget"), &parent), nullptr);
    for (const QMetaObject* meta : SceneElementClasses::All()) {
        TAGraphicControl* element = SceneElementClasses::Create(QString::fromLatin1(meta->className()), &parent);
        ASSERT_NE(element, nullptr) << meta->className();
        EXPECT_EQ(element->parentWidget(), &parent);
        for (const QString& name : element->StoredProperties()) {
            // Stored names are looked up as Latin-1 property names; a missing one stops the test
            // for that class.
            const int index = meta->indexOfProperty(name.toLatin1().constData());
            ASSERT_GE(index, 0) << meta->className() << "." << name.toStdString();
            const QMetaProperty property = meta->property(index);
            EXPECT_TRUE(property.isWritable()) << meta->className() << "." << name.toStdString();
            EXPECT_TRUE(property.read(element).isValid()) << meta->className() << "." << name.toStdString();
        }
    }
    // A fresh animated element holds its defaults, nested values included.
    for (const char* name : {"TAMarqueeText", "TAColorLights"}) {
        TAGraphicControl* element = SceneElementClasses::Create(QString::fromLatin1(name), &parent);
        // Each stored property of a freshly created element must compare equal to its default.
        for (const QString& property : element->StoredProperties()) {
            EXPECT_TRUE(element->IsDefaultValue(property.toLatin1().constData()))
                << name << "." << property.toStdString();
        }
    }
}

TEST(SceneElementClasses, NestedValuesCompareWithTheirDefaults)
{
    QWidget parent;
    TAColorLights lights(&parent);
    TColorItems palette = lights.colorItems();
    // Swapping the first and last of the five default colours brings 0x00FF00 to the front.
    palette.Exchange(0, 4);
    EXPECT_EQ(palette.Item(0).color(), 0x00FF00);
    lights.setColorItems(palette);
    EXPECT_FALSE(lights.IsDefaultValue("ColorItems"));
    lights.lightStyle().setLightShape(lsHeart);
    EXPECT_FALSE(lights.IsDefaultValue("LightStyle"));
    // Written through the meta-object as a template reader would.
    EXPECT_TRUE(lights.setProperty("ColorItems", QVariant::fromValue(TColorItems::Defaults())));
    EXPECT_TRUE(lights.IsDefaultValue("ColorItems"));

    TAMarqueeText marquee(&parent);
    TMarqueeLace lace = marquee.marqueeLace();
    lace.setWidth(5);
    // The lace is changed on a copy and written back; RollMode, left untouched, keeps its default.
    EXPECT_TRUE(marquee.setProperty("MarqueeLace", QVariant::fromValue(lace)));
    EXPECT_EQ(marquee.marqueeLace().width(), 5);
    EXPECT_FALSE(marquee.IsDefaultValue("MarqueeLace"));
    EXPECT_TRUE(marquee.IsDefaultValue("RollMode"));
}

} // namespace
