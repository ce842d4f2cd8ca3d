// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ColorRules.h"
#include "render/EffectText.h"
#include "render/TAEffect.h"
#include "render/TFont.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

// Serialised form of a default-constructed TAEffect, as DefaultEffectRoundTrips checks. Other
// tests change single characters of it to reach one field, so its layout must match what
// EffectToString writes.
const QString kDefaultEffectText = QStringLiteral("0000000000032000400030004080FF0000FFFF000000000FF0100064000000");

// Counts change notifications. event() hands out a callback that captures this, so the counter
// must outlive every effect that holds the callback.
struct TCounter
{
    int count = 0;
    TNotifyEvent event()
    {
        return [this](TNotifyClass*) { ++count; };
    }
};

} // namespace

TEST(ColorRules, ToARGBScalesPercentAndSwapsToRgb)
{
    // TColor keeps red in the low byte. 4227327 is 0x4080FF, so 0xFF is red, 0x80 green and 0x40
    // blue, and ToARGB has to swap them into QRgb order.
    const TColor orange = 4227327; // R 255, G 128, B 64
    struct Case
    {
        quint8 alpha;
        int expected;
    };
    // Alpha is a percentage scaled to 0..255 and rounded down. 20 gives 20*255/100 = 51, 50 gives
    // 127.5 and so 127, and 150 is clamped to 255 rather than wrapping.
    for (const Case& c : {Case{0, 0}, Case{20, 51}, Case{50, 127}, Case{80, 204}, Case{100, 255}, Case{150, 255}}) {
        const QRgb argb = ToARGB(c.alpha, orange);
        EXPECT_EQ(qAlpha(argb), c.expected) << int(c.alpha);
        EXPECT_EQ(qRed(argb), 255);
        EXPECT_EQ(qGreen(argb), 128);
        EXPECT_EQ(qBlue(argb), 64);
    }
}

// The one rule the winner window and the options dialog's preview fill
// winner cells by: style 4 fills every cell with the second colour, it does
// not alternate; style 5 and above fill nothing.
TEST(ColorRules, WinnerCellColourFollowsTheFillStyle)
{
    const QColor first(0, 255, 0);
    const QColor second(255, 0, 255);
    const QColor none;
    const struct
    {
        quint8 style;
        QColor cells[2][2]; // [row][column]
    } cases[] = {
        {0, {{first, first}, {second, second}}},   {1, {{first, second}, {first, second}}},
        {2, {{first, second}, {second, first}}},   {3, {{first, first}, {first, first}}},
        {4, {{second, second}, {second, second}}}, {5, {{none, none}, {none, none}}},
        {200, {{none, none}, {none, none}}},
    };
    // Read by style, the table says: 0 colours by row, 1 by column, 2 as a checkerboard starting
    // with the first colour, and 3 uses only the first colour. The 200 row shows that large styles
    // fill nothing, like 5.
    for (const auto& c : cases) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                EXPECT_EQ(WinnerCellColor(c.style, row, column, first, second), c.cells[row][column])
                    << "style " << int(c.style) << " row " << row << " column " << column;
            }
        }
    }
}

TEST(TextTypes, AlignmentAndLayoutFromTheStoredNumber)
{
    // Both functions map 0 to centre, 1 to left or top and 2 to right or bottom. Out-of-range
    // settings such as 3 and -1 fall back to centre.
    const struct
    {
        int setting;
        TAlignment alignment;
        TTextLayout layout;
    } cases[] = {
        {0, taCenter, tlCenter}, {1, taLeftJustify, tlTop}, {2, taRightJustify, tlBottom},
        {3, taCenter, tlCenter}, {-1, taCenter, tlCenter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlignmentFromSetting(c.setting), c.alignment) << c.setting;
        EXPECT_EQ(LayoutFromSetting(c.setting), c.layout) << c.setting;
    }
}

TEST(EffectText, DefaultEffectRoundTrips)
{
    TAEffect effect;
    EXPECT_EQ(EffectToString(effect), kDefaultEffectText);

    // Each edited field is first moved off its default, mirror flag and alpha included. Equality
    // after parsing shows that StringToEffect overwrites every one of them rather than merging.
    TAEffect changed;
    changed.shadow().setEnabled(true);
    changed.gradual().setStyle(gsRadial);
    changed.outline().setLineSize(7);
    changed.setAlpha(20);
    changed.setHorzMirror(true);
    ASSERT_TRUE(StringToEffect(changed, kDefaultEffectText));
    EXPECT_TRUE(changed == TAEffect());
}

TEST(EffectText, SignedAngleAndSystemColoursKeepTheirWidth)
{
    TAEffect effect;
    // -90 is written as a 16-bit two's-complement field: 65536 - 90 = 65446 = 0xFFA6, the four
    // characters at offset 56. The shadow colour keeps its high bit and fills characters 1 to 8
    // unchanged, so the text stays 62 characters long.
    effect.setAngle(-90);
    effect.shadow().setColor(TColor(0x80000008)); // a system colour
    effect.outline().setColor(0x804000);
    effect.gradual().setStyle(gsRightDiagonal);
    const QString text = EffectToString(effect);
    ASSERT_EQ(text.size(), 62);
    EXPECT_EQ(text.mid(56, 4), u"FFA6");
    EXPECT_EQ(text.mid(1, 8), u"80000008");

    TAEffect back;
    // Lower-case hex must parse to the same effect. The sign of the angle must come back from
    // FFA6, not as 65446.
    ASSERT_TRUE(StringToEffect(back, text.toLower()));
    EXPECT_EQ(back.angle(), -90);
    EXPECT_TRUE(back == effect);
}

TEST(EffectText, ShortTextSetsTheRestToZero)
{
    TAEffect effect;
    // A one-character text sets only the first field, the shadow switch. Every later field is
    // reset to zero, not to its default, as the checks on shadow alpha and offsets show.
    ASSERT_TRUE(StringToEffect(effect, QStringLiteral("1")));
    EXPECT_TRUE(effect.shadow().enabled());
    EXPECT_EQ(effect.shadow().color(), 0);
    EXPECT_EQ(effect.shadow().alpha(), 0);
    EXPECT_EQ(effect.shadow().offsetX(), 0);
    EXPECT_EQ(effect.shadow().offsetY(), 0);
    EXPECT_FALSE(effect.gradual().enabled());
    EXPECT_EQ(effect.gradual().startColor(), 0);
    EXPECT_EQ(effect.gradual().endColor(), 0);
    EXPECT_FALSE(effect.outline().enabled());
    EXPECT_EQ(effect.outline().color(), 0);
    EXPECT_EQ(effect.outline().lineSize(), 0);
    EXPECT_EQ(effect.alpha(), 0);
    EXPECT_EQ(effect.angle(), 0);

    // An empty text leaves everything alone.
    TAEffect untouched;
    untouched.setAlpha(33);
    ASSERT_TRUE(StringToEffect(untouched, QString()));
    EXPECT_EQ(untouched.alpha(), 33);
}

TEST(EffectText, BadPieceStopsWithAnErrorKeepingEarlierFields)
{
    TAEffect effect;
    QString error;
    QString text = kDefaultEffectText;
    // Turning the shadow on in the first character proves that parsing read it before failing on
    // the alpha piece at characters 9 to 12.
    text[0] = u'1';
    text.replace(9, 4, QStringLiteral("00zz")); // shadow alpha
    EXPECT_FALSE(StringToEffect(effect, text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(effect.shadow().enabled()); // read before the bad piece
    EXPECT_EQ(effect.shadow().alpha(), 50); // not reached

    QString badStyle = kDefaultEffectText;
    // Character 39 holds the gradual style. 9 is not accepted there, so parsing fails and the
    // style keeps its default, gsHorizontal.
    badStyle[39] = u'9';
    TAEffect other;
    EXPECT_FALSE(StringToEffect(other, badStyle, &error));
    EXPECT_EQ(other.gradual().style(), gsHorizontal);
}

TEST(EffectNotify, DisabledSubEffectIsSilentAndSwitchingNotifiesOnce)
{
    TCounter counter;
    // The callback fires only for a visible change. Edits to a disabled sub-effect are silent, and
    // so is setting an unchanged value. Toggling Enabled counts either way.
    TAEffect effect(counter.event());

    effect.shadow().setColor(0xFF);
    effect.outline().setLineSize(5);
    EXPECT_EQ(counter.count, 0);

    effect.shadow().setEnabled(true);
    EXPECT_EQ(counter.count, 1);
    effect.shadow().setEnabled(true);
    EXPECT_EQ(counter.count, 1);
    effect.shadow().setColor(0xFF00);
    EXPECT_EQ(counter.count, 2);
    effect.shadow().setColor(0xFF00);
    EXPECT_EQ(counter.count, 2);
    effect.shadow().setEnabled(false);
    EXPECT_EQ(counter.count, 3);

    // Angle and alpha belong to the effect itself, so each one notifies whatever the sub-effects
    // are doing: 3 + 2 = 5.
    effect.setAngle(45);
    effect.setAlpha(10);
    EXPECT_EQ(counter.count, 5);

    TAEffect source;
    source.shadow().setEnabled(true);
    source.setAngle(-30);
    // Assign copies values without firing the callback, so the count stays at 5 although several
    // fields change.
    ASSERT_TRUE(effect.Assign(source));
    EXPECT_EQ(counter.count, 5);
    EXPECT_TRUE(effect == source);

    // Setting a whole sub-effect assigns it and tells once.
    effect.setGradual(TAAGradual());
    EXPECT_EQ(counter.count, 6);
}

TEST(EffectNotify, CopiesKeepValuesButNotTheCallback)
{
    TCounter original;
    TAEffect effect(original.event());
    effect.shadow().setEnabled(true);
    original.count = 0;

    // The copy carries values but not the owner's callback. After setOnChange only the second
    // counter hears changes, and the original's shadow keeps colour 0, so the two share no state.
    TAEffect copy(effect);
    EXPECT_TRUE(copy == effect);
    TCounter second;
    copy.setOnChange(second.event());
    copy.shadow().setColor(0x123456); // enabled in the copy: reaches the copy's owner only
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(original.count, 0);
    EXPECT_EQ(effect.shadow().color(), 0);
}

TEST(EffectNotify, AssignFromAnotherClassIsRefused)
{
    TAAShadow shadow;
    shadow.setAlpha(77);
    TAAGradual gradual;
    gradual.setEnabled(true);
    QString error;
    // Assign between different sub-effect classes returns false, names the source class in the
    // error and leaves the target's fields as they were. A whole effect refuses a shadow in the
    // same way.
    EXPECT_FALSE(shadow.Assign(gradual, &error));
    EXPECT_TRUE(error.contains(u"TAAGradual")) << error.toStdString();
    EXPECT_FALSE(shadow.enabled());
    EXPECT_EQ(shadow.alpha(), 77);

    TAEffect effect;
    EXPECT_FALSE(effect.Assign(shadow, &error));
}

TEST(EffectNotify, PropertiesAreReachableThroughTheMetaObject)
{
    TAEffect effect;
    effect.outline().setHollow(true);
    const QMetaObject& meta = TAEffect::staticMetaObject;
    // Sub-effects and the angle are exposed as gadget properties. Code driven by property names
    // can read Outline as a TAAOutline and write Angle from a QVariant holding a qint16.
    const QMetaProperty outline = meta.property(meta.indexOfProperty("Outline"));
    ASSERT_TRUE(outline.isValid());
    const TAAOutline read = outline.readOnGadget(&effect).value<TAAOutline>();
    EXPECT_TRUE(read.hollow());

    const QMetaObject& shadowMeta = TAAShadow::staticMetaObject;
    for (const char* name : {"Enabled", "Color", "Alpha", "OffsetX", "OffsetY"}) {
        EXPECT_GE(shadowMeta.indexOfProperty(name), 0) << name;
    }
    const QMetaProperty angle = meta.property(meta.indexOfProperty("Angle"));
    ASSERT_TRUE(angle.writeOnGadget(&effect, QVariant::fromValue<qint16>(-45)));
    EXPECT_EQ(effect.angle(), -45);
}

TEST(FontText, ArialExampleEncodesAndRoundTrips)
{
    TFont font;
    // At 96 pixels per inch a 40-point size gives a height of -40*96/72 = -53.33, stored as -53.
    // In the text that is FFCB, next to 0028 for the size and 0060 for the resolution. 0005 is the
    // length of Arial.
    font.setPixelsPerInch(96);
    font.setColor(0xFFFFFF);
    font.setSize(40);
    font.setCharset(1);
    font.setStyle(fsBold);
    font.setName(QStringLiteral("Arial"));
    EXPECT_EQ(font.height(), -53);
    const QString text = FontToString(font);
    EXPECT_EQ(text, u"00FFFFFFFFFFFFCB0028006000110005Arial");

    TFont back;
    ASSERT_TRUE(StringToFont(text, back));
    EXPECT_TRUE(back == font);
    EXPECT_EQ(back.size(), 40);
}

TEST(FontText, FaceLengthCountsGbkBytes)
{
    TFont font;
    // The face length counts GBK bytes. Each of these two characters takes two bytes, giving 0004.
    // The appended tail is ignored because only that many bytes are read as the name.
    font.setName(QStringLiteral("黑体"));
    const QString text = FontToString(font);
    EXPECT_EQ(text.mid(28, 4), u"0004");
    TFont back;
    back.setName(QStringLiteral("Arial"));
    ASSERT_TRUE(StringToFont(text + QStringLiteral("tail"), back));
    EXPECT_EQ(back.name(), u"黑体");
}

TEST(FontText, StoredSizeSurvivesAnotherScreenResolution)
{
    // Saved at 120 DPI, read on a 96 DPI machine: still 40 points.
    const QString saved = QStringLiteral("00FFFFFFFFFFFFBD0028007800110004") + QStringLiteral("宋体");
    // The size comes from the stored height and the stored resolution, not the local one: 67 * 72
    // / 120 = 40.2, so 40 points. The font takes on 120 pixels per inch, and re-encoding then
    // reading keeps 40.
    TFont font;
    ASSERT_EQ(font.pixelsPerInch(), 96);
    ASSERT_TRUE(StringToFont(saved, font));
    EXPECT_EQ(font.size(), 40);
    EXPECT_EQ(font.pixelsPerInch(), 120);
    EXPECT_EQ(font.height(), -67);
    EXPECT_EQ(font.name(), u"宋体");
    EXPECT_EQ(StringToFont(FontToString(font), font), true);
    EXPECT_EQ(font.size(), 40);
}

TEST(FontText, ShortOrBadTextsLeaveTheFontAlone)
{
    TFont font;
    font.setName(QStringLiteral("Arial"));
    const TFont before = font;
    // A text holding only the header, with no face name after it, is accepted and changes nothing.
    ASSERT_TRUE(StringToFont(QStringLiteral("00FFFFFFFFFFFFCB0028006000110005"), font)); // 32 characters
    EXPECT_TRUE(font == before);

    QString error;
    // The X in the size field stops parsing. The colour piece came first and has already become
    // 0xFF00FF; the name is never reached.
    EXPECT_FALSE(StringToFont(QStringLiteral("00FF00FFFFFFFFCB00X8006000110005Arial"), font, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(font.color(), 0xFF00FF); // set before the bad piece
    EXPECT_EQ(font.name(), u"Arial");

    // A zero resolution is not taken (it would divide by zero).
    ASSERT_TRUE(StringToFont(QStringLiteral("00FFFFFFFFFFFFCB0028000000110005Arial"), font));
    // The resolution stays 96, and the stored height -53 still gives 40 points at 96.
    EXPECT_EQ(font.pixelsPerInch(), 96);
    EXPECT_EQ(font.size(), 40);
}

TEST(ShiftHue, IntegerHueRotation)
{
    // Hue is shifted in steps where 255 makes a whole turn, so 85 is a third of a turn and pure
    // red becomes pure green.
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(128, 128, 128, 200));
    picture.setPixel(2, 0, qRgba(200, 120, 40, 90));
    picture.setPixel(3, 0, qRgba(10, 60, 230, 255));
    const QImage original = picture;

    // A zero shift must leave every pixel exactly as it was.
    ShiftHue(picture, 0);
    EXPECT_EQ(picture, original);

    ShiftHue(picture, 85); // +120 degrees
    EXPECT_EQ(picture.pixel(0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(picture.pixel(1, 0), original.pixel(1, 0)); // grey never changes
    EXPECT_EQ(qAlpha(picture.pixel(2, 0)), 90);

    QImage full = original;
    ShiftHue(full, 255); // a whole turn
    // After a whole turn, the largest and smallest channel of each pixel come back exactly. The
    // middle channel may drift through integer rounding, by up to 6.
    for (int x = 0; x < 4; ++x) {
        const QRgb a = original.pixel(x, 0);
        const QRgb b = full.pixel(x, 0);
        EXPECT_EQ(qAlpha(a), qAlpha(b));
        const int ca[] = {qRed(a), qGreen(a), qBlue(a)};
        const int cb[] = {qRed(b), qGreen(b), qBlue(b)};
        const int mx = *std::max_element(ca, ca + 3);
        const int mn = *std::min_element(ca, ca + 3);
        for (int c = 0; c < 3; ++c) {
            if (ca[c] == mx || ca[c] == mn) {
                EXPECT_EQ(cb[c], ca[c]) << x << "/" << c;
            } else {
                EXPECT_NEAR(cb[c], ca[c], 6) << x << "/" << c;
            }
        }
    }
}
