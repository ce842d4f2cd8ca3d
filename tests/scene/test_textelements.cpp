// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneTestSupport.h"

#include "core/settings/TSystemSettings.h"
#include "draw/TCurrentPrize.h"
#include "render/ColorRules.h"
#include "render/EffectText.h"
#include "render/ui/IPlaceholderSource.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TALabel.h"
#include "render/ui/TBLabel.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;

// Bold 黑体 font in the given colour, white by default. The fitting tests assert that 40 points
// gives height -53 and 9 points -12, a negative height being a size in pixels.
TFont makeFont(int points, TColor color = kWhite)
{
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setSize(points);
    font.setColor(color);
    font.setStyle(fsBold);
    return font;
}

// Opens the fitted font for the test.
class TFitProbe : public TALabel
{
public:
    using TALabel::FittedFont;
};

// A current prize and settings whose placeholder values the labels of one
// test read, as the draw window hands them to its elements.
class Captions : public ::testing::Test
{
protected:
    // Every placeholder is given a distinct value so each expansion can be recognised; RoundCount
    // and Remaining are both 3, so those two cases cannot be told apart.
    void SetUp() override
    {
        m_prize.Prize = QStringLiteral("一等奖");
        m_prize.PrizeName = QStringLiteral("笔记本电脑");
        m_prize.Total = 10;
        m_prize.RoundCount = 3;
        m_prize.Drawn = 7;
        m_prize.Remaining = 3;
        m_prize.WinnerText = QStringLiteral("001 002 003");
        m_prize.WinnerText2 = QStringLiteral("001\n002\n003");
        m_settings.MainTitle = QStringLiteral("年会");
        m_settings.SubTitle = QStringLiteral("抽奖仪式");
    }

    TCurrentPrize m_prize;
    TSystemSettings m_settings;
    // The lambda captures this and reads m_prize and m_settings at call time, so a change made in
    // a test body, such as clearing WinnerText, shows in the next GetCaption. Labels keep a
    // pointer to m_source, and the fixture outlives the labels made inside each test.
    TPlaceholderFunction m_source{
        [this](const QString& name) { return PlaceholderValueOf(m_prize, m_settings, name); }};
};

} // namespace

TEST_F(Captions, EveryPlaceholderIsFilledOutsideTheDesigner)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"{主标题}", u"年会"},          {u"{副标题}", u"抽奖仪式"},
        {u"{中奖名单}", u"001 002 003"}, {u"{中奖名单2}", u"001\n002\n003"},
        {u"{奖项名称}", u"一等奖"},      {u"{奖品名称}", u"笔记本电脑"},
        {u"{中奖名额}", u"10"},          {u"{本轮抽取名额}", u"3"},
        {u"{已抽名额}", u"7"},           {u"{剩余名额}", u"3"},
    };
    // Pins the number of placeholder names at ten, so adding one without a case here fails the
    // test.
    ASSERT_EQ(TATextControl::PlaceholderNames().size(), 10);
    TALabel label;
    label.setPlaceholderSource(&m_source);
    for (const auto& [token, value] : cases) {
        label.setCaption(QString::fromUtf16(token));
        EXPECT_EQ(label.GetCaption(), QString::fromUtf16(value)) << QString::fromUtf16(token).toStdString();
    }
    // Every occurrence, mixed with text and unknown braces.
    label.setCaption(QStringLiteral("{已抽名额}/{中奖名额} {未知} {已抽名额}"));
    EXPECT_EQ(label.GetCaption(), u"7/10 {未知} 7");
}

TEST_F(Captions, DrawnCountBetweenTwoCharactersAndLiteralInTheDesigner)
{
    TALabel label;
    label.setPlaceholderSource(&m_source);
    label.resize(300, 40);
    label.setTextFont(makeFont(14));
    label.setCaption(QStringLiteral("第{已抽名额}名"));
    EXPECT_EQ(label.GetCaption(), u"第7名");
    // The ink of the expanded three-character caption, for comparison with the design-mode render.
    const QRect runInk = InkBox(label.RenderToImage());

    label.setDesignMode(true);
    EXPECT_EQ(label.GetCaption(), u"第{已抽名额}名");
    EXPECT_EQ(label.caption(), u"第{已抽名额}名");
    // The literal token draws a much longer text.
    const QRect designInk = InkBox(label.RenderToImage(), 40, QRect(3, 3, 294, 34));
    EXPECT_GT(designInk.width(), runInk.width() * 2);
}

TEST_F(Captions, EmptyFlagFollowsTheExpandedCaption)
{
    // Clearing the prize field before the label is built makes {中奖名单} expand to an empty string.
    m_prize.WinnerText.clear();
    TALabel label;
    label.setPlaceholderSource(&m_source);
    label.setCaption(QStringLiteral("{中奖名单}"));
    EXPECT_TRUE(label.GetCaption().isEmpty());
    EXPECT_TRUE(label.captionEmpty());
    label.setDesignMode(true);
    // Called only for its side effect: in design mode the token stays literal, so the recomputed
    // caption and the empty flag are no longer empty.
    label.GetCaption();
    EXPECT_FALSE(label.captionEmpty());
}

TEST_F(Captions, EachElementReadsTheSourceItWasGiven)
{
    // This source answers only 主标题 and returns an empty string for every other name.
    const TPlaceholderFunction own(
        [](const QString& name) { return name == u"主标题" ? QStringLiteral("新标题") : QString(); });
    TALabel label;
    TALabel other;
    label.setCaption(QStringLiteral("{主标题}{副标题}"));
    // other copies the raw caption with its tokens, not an expanded text.
    other.setCaption(label.caption());
    // Without a source every placeholder reads empty.
    EXPECT_TRUE(label.GetCaption().isEmpty());
    label.setPlaceholderSource(&own);
    other.setPlaceholderSource(&m_source);
    // With its own source, the label gets the new title for 主标题 and nothing for 副标题.
    EXPECT_EQ(label.GetCaption(), u"新标题");
    EXPECT_EQ(other.GetCaption(), u"年会抽奖仪式");
}

TEST(FontFitting, FortyPointsInATwentyPixelLabelDrawFourteenPixelCharacters)
{
    // TFitProbe only makes the protected FittedFont callable; it draws as a plain TALabel.
    TFitProbe label;
    label.resize(200, 20);
    const TFont big = makeFont(40);
    ASSERT_EQ(big.height(), -53);
    label.setTextFont(big);
    // (20 - 2 × 1) × 0.8 = 14.4
    EXPECT_EQ(label.FittedFont().height(), -14);
    // Fitting yields a separate font; the element's own font keeps its -53 pixels.
    EXPECT_EQ(label.textFont().height(), -53) << "the element's own font stays";

    label.setCaption(QStringLiteral("田田"));
    const QRect ink = InkBox(label.RenderToImage());
    ASSERT_FALSE(ink.isNull());
    // With 14-pixel characters, ink between 10 and 16 pixels high allows for glyph bearings and
    // antialiasing.
    EXPECT_LE(ink.height(), 16);
    EXPECT_GE(ink.height(), 10);

    // A font that fits, and AutoSize, are left alone.
    label.setTextFont(makeFont(9));
    // At 9 points the font is 12 pixels, below the 14.4 that fits, so it is returned unchanged.
    EXPECT_EQ(label.FittedFont().height(), -12);
    label.setTextFont(big);
    label.setAutoSize(true);
    // With AutoSize on, the label grows to the text instead, so the full -53 font is kept.
    EXPECT_EQ(label.FittedFont().height(), -53);
}

TEST(FontFitting, DesignerGrowsTheElementForABiggerFont)
{
    TALabel label;
    label.resize(200, 20);
    label.setDesignMode(true);
    label.setTextFont(makeFont(40));
    // 53 / 0.8 = 66.25 → 66, plus the borders.
    EXPECT_EQ(label.height(), 68);

    TALabel running;
    running.resize(200, 20);
    running.setTextFont(makeFont(40));
    // Outside the designer a bigger font leaves the element's height as set.
    EXPECT_EQ(running.height(), 20);
}

TEST(AutoSize, LabelFollowsItsCaptionAndMeasuresAForNothing)
{
    TALabel label;
    label.setTextFont(makeFont(20));
    label.setBorder(3);
    TAFont measure;
    // An empty caption is measured as if it were "A", so an auto-sized empty label is not
    // zero-sized.
    const QSize a = measure.MeasureText(&label, QStringLiteral("A"), label.textFont(), 0, 0);
    label.setAutoSize(true);
    // Border 3 on each side adds 6 to both width and height.
    EXPECT_EQ(label.size(), a + QSize(6, 6));

    label.setCaption(QStringLiteral("恭喜发财万事如意"));
    const QSize text = measure.MeasureText(&label, label.caption(), label.textFont(), 0, 0);
    EXPECT_EQ(label.size(), text + QSize(6, 6));
    EXPECT_GT(label.width(), a.width() * 4);

    // The effect's shadow widens the measure.
    TAEffect shadowed;
    shadowed.shadow().setEnabled(true);
    label.setEffect(shadowed);
    // Enabling the shadow adds its X offset to the auto-sized width on top of the text and
    // borders.
    EXPECT_EQ(label.width(), text.width() + 6 + shadowed.shadow().offsetX());
}

TEST(FontFitting, WideTextsShrinkToTheFloorThenWrapAndFittingTextsStay)
{
    TBLabel label;
    label.resize(300, 60);
    label.setTextFont(makeFont(18));
    const int pixels = -label.textFont().height();
    TAFont measure;
    auto sizeOf = [&](const TBLabel::TFitted& f) { return measure.MeasureText(&label, f.text, f.font, 0, 0); };
    // The width and height left for text after a border on both sides.
    const int room = 300 - 2 * label.border();
    const int heightRoom = 60 - 2 * label.border();

    struct Case
    {
        const char* text;
        bool shrunk;
        int lines;
    };
    // Three lengths pick the three outcomes: a short text fits as it is, a longer one is shrunk
    // onto one line, and the longest is shrunk and wrapped onto two lines.
    for (const Case c : {Case{"三等奖名额10名", false, 1}, Case{"年度杰出贡献特别大奖名额10名", true, 1},
                         Case{"华为MateBook X Pro 2024款 笔记本电脑（32GB+1TB）年度杰出贡献特别大奖", true, 2}}) {
        label.setCaption(QString::fromUtf8(c.text));
        // With fitting off, Fitted returns the caption unchanged.
        label.setFitText(false);
        EXPECT_EQ(label.Fitted().text, label.caption()) << "off: drawn as it is";
        label.setFitText(true);
        const TBLabel::TFitted fitted = label.Fitted();
        EXPECT_EQ(fitted.shrunk, c.shrunk) << c.text;
        const QStringList lines = fitted.text.split(u'\n');
        EXPECT_EQ(lines.size(), c.lines) << c.text;
        EXPECT_EQ(fitted.wrapped, c.lines > 1) << c.text;
        // Each fitted result must fit both the width and the height left inside the borders.
        EXPECT_LE(sizeOf(fitted).width(), room) << c.text;
        EXPECT_LE(sizeOf(fitted).height(), heightRoom) << c.text;
        // Nothing is left out: the lines read as the caption (the spaces at
        // the breaks aside).
        EXPECT_FALSE(fitted.text.contains(QStringLiteral("…"))) << c.text;
        // Joining the lines and dropping every space must give back the caption without spaces, so
        // no text is lost at the breaks, though a space there may vanish.
        EXPECT_EQ(QString(lines.join(QString())).remove(u' '), label.caption().remove(u' ')) << c.text;
        if (c.lines == 1) {
            // A single-line result is never shrunk below kFitFloor times the original pixel size;
            // the int cast truncates that limit.
            EXPECT_GE(-fitted.font.height(), int(pixels * TBLabel::kFitFloor)) << c.text;
        }
        if (!c.shrunk) {
            EXPECT_EQ(fitted.font.height(), label.textFont().height());
        }
    }
    // A Latin word and the number in it stay whole on their line.
    label.setCaption(QStringLiteral("华为MateBook X Pro 2024款 笔记本电脑（32GB+1TB）年度杰出贡献特别大奖"));
    // A line starting with "ook" or "24" would mean MateBook or 2024 was split, and one starting
    // with "）" would mean the closing parenthesis was parted from the text before it.
    for (const QString& line : label.Fitted().text.split(u'\n')) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("ook")) || line.startsWith(QStringLiteral("24")))
            << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("）"))) << line.toStdString();
    }

    // A character outside the BMP is never cut in half, however long the text.
    label.setCaption(QStringLiteral("𠀀").repeated(60));
    const TBLabel::TFitted rare = label.Fitted();
    EXPECT_TRUE(rare.wrapped);
    EXPECT_EQ(QString(rare.text).remove(u'\n'), label.caption());
    for (const QString& line : rare.text.split(u'\n')) {
        EXPECT_FALSE(line.back().isHighSurrogate());
        EXPECT_FALSE(line.front().isLowSurrogate());
    }
    // However long the text, the font never goes below kFitMinPixels.
    EXPECT_GE(-rare.font.height(), TBLabel::kFitMinPixels);

    // Auto-size stops at its limit and fits the text into it.
    TBLabel name;
    name.setTextFont(makeFont(24));
    name.setAutoSize(true);
    name.setFitText(true);
    // Auto-size may widen the label only up to 400 pixels; a longer text is then fitted inside
    // that width.
    name.setMaxAutoWidth(400);
    name.setCaption(QStringLiteral("奖品:华为MateBook X Pro 2024款 笔记本电脑（32GB+1TB）"));
    EXPECT_LE(name.width(), 400);
    EXPECT_TRUE(name.Fitted().shrunk);
    // Narrower than the floor allows: two lines, the label grows downwards
    // to hold them.
    name.setMaxAutoWidth(260);
    EXPECT_LE(name.width(), 260);
    const TBLabel::TFitted wrapped = name.Fitted();
    EXPECT_TRUE(wrapped.wrapped);
    EXPECT_GE(wrapped.text.count(u'\n'), 1);
    // The number of lines is bounded by kFitMaxLines, so the newline count is at most one less.
    EXPECT_LE(wrapped.text.count(u'\n'), TBLabel::kFitMaxLines - 1);
    EXPECT_GE(-wrapped.font.height(), TBLabel::kFitMinPixels);
    const int oneLine = measure.MeasureText(&name, QStringLiteral("奖"), wrapped.font, 0, 0).height();
    // The height must hold at least two lines measured in the fitted font.
    EXPECT_GE(name.height(), 2 * oneLine - 2 * name.border());
    EXPECT_LE(measure.MeasureText(&name, wrapped.text, wrapped.font, 0, 0).width(), 260);
    name.setMaxAutoWidth(400);
    name.setCaption(QStringLiteral("奖品:手机"));
    // A short caption stays below the limit and keeps its font.
    EXPECT_LT(name.width(), 400);
    EXPECT_FALSE(name.Fitted().shrunk);
}

TEST(AutoSize, WaitsWhileLoadingAndAppliesAfterwards)
{
    TALabel label;
    label.resize(10, 10);
    // Between BeginLoading and Loaded, auto-size changes are held back; Loaded applies them once,
    // and the label grows from 10 to fit the caption.
    label.BeginLoading();
    label.setAutoSize(true);
    label.setCaption(QStringLiteral("加载中的文字"));
    EXPECT_EQ(label.size(), QSize(10, 10));
    label.Loaded();
    EXPECT_GT(label.width(), 40);
}

TEST(Couplets, DefaultsAndVerticalAllowance)
{
    TACouplets couplets;
    EXPECT_EQ(couplets.direction(), fdVertical);
    EXPECT_EQ(couplets.alignment(), taCenter);
    EXPECT_EQ(couplets.textLayout(), tlCenter);
    EXPECT_EQ(couplets.fillColor(), kRed);
    EXPECT_EQ(couplets.alpha(), 90);
    EXPECT_EQ(couplets.stratAlpha(), 90);
    EXPECT_EQ(couplets.endAlpha(), 90);
    // Border 10 on each side gives the 20 added to both width and height below.
    EXPECT_EQ(couplets.border(), 10);

    couplets.setTextFont(makeFont(24));
    couplets.setCaption(QStringLiteral("五福临门"));
    couplets.setAutoSize(true);
    TAFont vertical;
    vertical.setFormatFlags(ffDirectionVertical);
    const QSize text = vertical.MeasureText(&couplets, couplets.caption(), couplets.textFont(), 0, 0);
    EXPECT_GT(text.height(), text.width() * 2) << "measured as vertical text";
    // Vertical direction adds an extra 50 to the height beyond the 20 of the borders.
    EXPECT_EQ(couplets.size(), QSize(text.width() + 20, text.height() + 20 + 50));

    // The allowance belongs to the vertical direction only.
    couplets.setDirection(fdHorizontal);
    // The horizontal size is measured with the element's own renderer, and no extra 50 is added.
    const QSize across = couplets.renderer().MeasureText(&couplets, couplets.caption(), couplets.textFont(), 0, 0);
    EXPECT_EQ(couplets.size(), across + QSize(20, 20));
}

TEST(Couplets, AlphaSetsBackgroundAndOutlineOpacity)
{
    TACouplets couplets;
    couplets.resize(60, 200);
    // One alpha value sets both the start and end alpha of the background.
    couplets.setAlpha(60);
    EXPECT_EQ(couplets.stratAlpha(), 60);
    EXPECT_EQ(couplets.endAlpha(), 60);
    couplets.setOutLineVisible(true);
    couplets.setOutLineColor(0xFFFFFF);
    const QImage image = couplets.RenderToImage();
    // Background: red at 60 % (153 of 255).
    EXPECT_EQ(qAlpha(image.pixel(2, 100)), 153);
    EXPECT_EQ(ColorAt(image, 2, 100).red(), 255);
    // The outline frame at Border / 2 = 5, over the background.
    const QColor frame = ColorAt(image, 5, 100);
    // The white outline over the red background raises green above 100 and alpha above the
    // background's 153.
    EXPECT_GT(frame.green(), 100);
    EXPECT_GT(frame.alpha(), 153);
}

TEST(Label, TextStartsAtBorderPlusOffset)
{
    TALabel label;
    label.resize(200, 60);
    label.setTextFont(makeFont(20));
    label.setCaption(QStringLiteral("|"));
    label.setBorder(4);
    const QRect plain = InkBox(label.RenderToImage());
    label.setOffset(10);
    const QRect shifted = InkBox(label.RenderToImage());
    // The offset moves the text both right and down by the same amount.
    EXPECT_EQ(shifted.left() - plain.left(), 10);
    EXPECT_EQ(shifted.top() - plain.top(), 10);
    // Even without an offset the text starts no closer than the border of 4.
    EXPECT_GE(plain.left(), 4);
}

TEST(Persistence, EffectAndFontTravelAsGadgetsAndDefaultsAreKnown)
{
    TACouplets couplets;
    EXPECT_TRUE(couplets.IsDefaultValue("FillColor"));
    EXPECT_TRUE(couplets.IsDefaultValue("Alpha"));
    // Writing Alpha through the property system also sets the start alpha, the same as setAlpha.
    couplets.setProperty("Alpha", QVariant::fromValue<quint8>(40));
    EXPECT_FALSE(couplets.IsDefaultValue("Alpha"));
    EXPECT_EQ(couplets.stratAlpha(), 40);

    TAEffect effect;
    StringToEffect(effect, QStringLiteral("1000000FF0032000400030"));
    TALabel label;
    EXPECT_TRUE(label.IsDefaultValue("Effect"));
    ASSERT_TRUE(label.setProperty("Effect", QVariant::fromValue(effect)));
    // The effect is compared after converting both back to strings, so the round trip through the
    // property must keep every field the string form carries.
    EXPECT_EQ(EffectToString(label.property("Effect").value<TAEffect>()), EffectToString(effect));
    EXPECT_FALSE(label.IsDefaultValue("Effect"));

    ASSERT_TRUE(label.setProperty("Font", QVariant::fromValue(makeFont(30))));
    EXPECT_EQ(label.textFont().size(), 30);

    // A system label does not store its caption or visibility condition.
    TBLabel system;
    // A system label leaves Caption and VisibleCondition out of its stored properties but keeps
    // Font.
    EXPECT_FALSE(system.StoredProperties().contains(u"Caption"));
    EXPECT_FALSE(system.StoredProperties().contains(u"VisibleCondition"));
    EXPECT_TRUE(system.StoredProperties().contains(u"Font"));
}
