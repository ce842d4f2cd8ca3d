// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShippedTemplates.h"

#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneObject.h"
#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TALabel.h"
#include "render/ui/TAMarqueeText.h"
#include "render/ui/TBLabel.h"

#include <QWidget>

namespace ShippedTemplates {

namespace {

// Windows colour values: red in the low byte.
constexpr TColor rgb(int r, int g, int b)
{
    // Packs each channel into its own byte, red lowest. For example, rgb(255, 215, 0) gives 255 |
    // 215 << 8 = 0x00D7FF. Each channel must stay within 0 to 255, or it spills into the next
    // channel's byte.
    return TColor(r | (g << 8) | (b << 16));
}

constexpr TColor kWhite = rgb(255, 255, 255);
constexpr TColor kYellow = rgb(255, 255, 0);
constexpr TColor kGold = rgb(255, 215, 0);
constexpr TColor kDeepGold = rgb(205, 145, 20);
constexpr TColor kRed = rgb(220, 20, 30);
constexpr TColor kDarkRed = rgb(120, 0, 0);
constexpr TColor kCyan = rgb(0, 220, 255);
constexpr TColor kBlue = rgb(30, 90, 255);
constexpr TColor kNavy = rgb(0, 20, 80);

// Places are given on a full-HD screen and stored at the design size, the
// smallest screen the templates are made for: elements grow with a larger
// screen while fonts keep their size, so nothing is squeezed out.
QRect at(int x, int y, int w, int h)
{
    // Multiplies before dividing, so integer truncation happens only once. For example, at(160,
    // 38, 1600, 66) gives x = 163840 / 1920 = 85, y = 29184 / 1080 = 27, w = 853 and h = 46 on the
    // 1024 x 768 design. Dividing first would turn every coordinate below 1920 into zero.
    return {x * kDesignWidth / 1920, y * kDesignHeight / 1080, w * kDesignWidth / 1920, h * kDesignHeight / 1080};
}

// Builds the font value from scratch, and its style is bold unless the caller passes another one.
TFont font(const QString& face, int points, TColor color, int style = fsBold)
{
    TFont f;
    f.setName(face);
    f.setSize(points);
    f.setColor(color);
    f.setStyle(style);
    return f;
}

TALabel* title(TSceneObject& scene, const QString& name, const QString& caption, const TFont& f, const QRect& place)
{
    // Every element in this file is created on scene.panel(), the same parent the scene's own
    // titles and tips belong to.
    auto* label = new TALabel(scene.panel());
    label->setObjectName(name);
    label->setCName(QStringLiteral("文字"));
    label->setCaption(caption);
    label->setTextFont(f);
    label->setAlignment(taCenter);
    label->setGeometry(place);
    // Starts from a default effect with only the shadow on. gradualTitle reads this effect back
    // and adds to it, so the shadow survives there.
    TAEffect effect;
    effect.shadow().setEnabled(true);
    label->setEffect(effect);
    label->show();
    return label;
}

void gradualTitle(TALabel* label, TColor from, TColor to, TColor outline)
{
    // Works on a copy of the label's current effect, so the shadow turned on by title() stays. The
    // changed copy only takes hold through setEffect at the end, which is why this runs after
    // title().
    TAEffect effect = label->effect();
    effect.gradual().setEnabled(true);
    effect.gradual().setStyle(gsVertical);
    effect.gradual().setStartColor(from);
    effect.gradual().setEndColor(to);
    effect.outline().setEnabled(true);
    effect.outline().setColor(outline);
    effect.outline().setLineSize(2);
    label->setEffect(effect);
}

TAMarqueeText* winnerMarquee(TSceneObject& scene, const TFont& f, TLaceStyle lace, TColor laceFrom, TColor laceTo,
                             TColor fill)
{
    auto* marquee = new TAMarqueeText(scene.panel());
    marquee->setObjectName(QStringLiteral("WinnerMarquee"));
    marquee->setCName(QStringLiteral("中奖名单滚动"));
    marquee->setCaption(QStringLiteral("{中奖名单}"));
    marquee->setTextFont(f);
    // Along the top edge: the bottom bar of the main window covers the
    // bottom one.
    marquee->setGeometry(at(160, 2, 1600, 36));
    // Equal start and end alpha of 45 give the strip one even, light tint instead of a gradient.
    marquee->setFillColor(fill);
    marquee->setStratAlpha(45);
    marquee->setEndAlpha(45);
    // The lace comes back as a value, so the edits below reach the marquee only through
    // setMarqueeLace.
    TMarqueeLace border = marquee->marqueeLace();
    border.setLaceStyle(lace);
    border.setWidth(2);
    border.setBeginColor(laceFrom);
    border.setEndColor(laceTo);
    marquee->setMarqueeLace(border);
    marquee->show();
    return marquee;
}

TAColorLights* lights(TSceneObject& scene, const QString& name, const QRect& place, int cols, int rows,
                      const TColorItems& palette, TLightShape shape, TTransformMode mode)
{
    auto* board = new TAColorLights(scene.panel());
    board->setObjectName(name);
    board->setCName(QStringLiteral("彩灯"));
    board->setGeometry(place);
    // Rows and columns are stored as quint8, so callers keep them within 0 to 255; the templates
    // here use 7, 3, 2 and 24.
    board->setCols(quint8(cols));
    board->setRows(quint8(rows));
    board->setColorItems(palette);
    // Copies the board's style and changes only the shape, keeping its other style settings.
    TLightStyle style = board->lightStyle();
    style.setLightShape(shape);
    board->setLightStyle(style);
    board->setTransformMode(mode);
    board->show();
    return board;
}

TACouplets* couplet(TSceneObject& scene, const QString& name, const QString& text, int left)
{
    auto* c = new TACouplets(scene.panel());
    c->setObjectName(name);
    c->setCName(QStringLiteral("对联"));
    c->setCaption(text);
    c->setTextFont(font(QStringLiteral("黑体"), 32, kGold));
    c->setFillColor(kRed);
    // The two couplets sit at x 30 and 1790 with width 100, so the right one ends at 1890 and
    // leaves the same 30-pixel margin as the left one on the full-HD layout.
    c->setGeometry(at(left, 170, 100, 560));
    // Sized by its text, so a smaller screen moves it without squeezing
    // the characters out of their column.
    c->setAutoSize(true);
    c->show();
    return c;
}

// The tip lines sit at the bottom edge of the frame's light prize card and
// run on over the dark frame: only a band of their own, dark and nearly
// opaque along its whole length, keeps them readable from the back of a
// hall wherever a screen's size puts them.
void readableTips(TSceneObject& scene, TColor lotteryFill, TColor operatFill, TColor operatText)
{
    auto band = [](TBLabel* tips, TColor fill, TColor text) {
        // Takes the tips' own font and changes only its colour, so the face and size set elsewhere
        // are kept.
        TFont f = tips->textFont();
        f.setColor(text);
        tips->setTextFont(f);
        tips->setFillColor(fill);
        // A horizontal gradient from alpha 85 down to 75 keeps the band dark along its whole
        // length.
        tips->setGradualStyle(gsHorizontal);
        tips->setStratAlpha(85);
        tips->setEndAlpha(75);
    };
    // The lottery tips always get white text; only the operator tips take the caller's text
    // colour.
    band(scene.sceneForm()->LotteryTips(), lotteryFill, kWhite);
    band(scene.sceneForm()->OperatTips(), operatFill, operatText);
}

void classic(TSceneObject& scene)
{
    // The titles of a scene without template, and the winners running
    // along the bottom.
    scene.CreateDefaultTitles();
    // A pure black fill with a style-1 lace that is white at both ends, so the lace shows no
    // gradient.
    winnerMarquee(scene, font(QStringLiteral("黑体"), 14, kWhite), lsStyle1, kWhite, kWhite, rgb(0, 0, 0));
    readableTips(scene, kDarkRed, rgb(0, 0, 0), rgb(255, 240, 160));
}

void festiveRed(TSceneObject& scene)
{
    // The main title spans 38 to 104 on the full-HD layout: it starts just under the marquee (2 +
    // 36 = 38), and the subtitle starts where it ends (38 + 66 = 104).
    TALabel* main = title(scene, QStringLiteral("MainTitle"), QStringLiteral("{主标题}"),
                          font(QStringLiteral("黑体"), 28, kGold), at(160, 38, 1600, 66));
    gradualTitle(main, rgb(255, 240, 140), kDeepGold, kDarkRed);
    title(scene, QStringLiteral("SubTitle"), QStringLiteral("{副标题}"), font(QStringLiteral("黑体"), 20, kYellow),
          at(160, 104, 1600, 44));
    couplet(scene, QStringLiteral("CoupletLeft"), QStringLiteral("鸿运当头迎好运"), 30);
    couplet(scene, QStringLiteral("CoupletRight"), QStringLiteral("福星高照纳吉祥"), 1790);
    const TColorItems palette{TColorItem(kRed, kYellow, 100), TColorItem(kGold, kWhite, 100),
                              TColorItem(rgb(255, 90, 0), kYellow, 100)};
    // The two 7 x 7 boards at x 20 and 1780, each 120 wide, mirror each other with a 20-pixel
    // margin (1780 + 120 = 1900). Each board shows one static character set as its caption just
    // below.
    TAColorLights* left =
        lights(scene, QStringLiteral("LuckLeft"), at(20, 40, 120, 120), 7, 7, palette, lsStaticText, tmAroundMid);
    left->setCaption(QStringLiteral("福"));
    TAColorLights* right =
        lights(scene, QStringLiteral("LuckRight"), at(1780, 40, 120, 120), 7, 7, palette, lsStaticText, tmAroundMid);
    right->setCaption(QStringLiteral("喜"));
    winnerMarquee(scene, font(QStringLiteral("黑体"), 14, kYellow), lsStyle2, kGold, kRed, kDarkRed);
    readableTips(scene, kDarkRed, rgb(60, 0, 0), rgb(255, 236, 140));
}

void technologyBlue(TSceneObject& scene)
{
    TALabel* main = title(scene, QStringLiteral("MainTitle"), QStringLiteral("{主标题}"),
                          font(QStringLiteral("黑体"), 28, kCyan), at(160, 38, 1600, 66));
    gradualTitle(main, rgb(200, 250, 255), kCyan, kNavy);
    TALabel* sub = title(scene, QStringLiteral("SubTitle"), QStringLiteral("{副标题}"),
                         font(QStringLiteral("黑体"), 20, rgb(170, 220, 255)), at(160, 104, 1600, 44));
    // Behind the subtitle goes a vertical navy band that fades from alpha 0 at the top to 50 at
    // the bottom.
    sub->setFillColor(kNavy);
    sub->setStratAlpha(0);
    sub->setEndAlpha(50);
    sub->setGradualStyle(gsVertical);
    const TColorItems palette{TColorItem(kBlue, kCyan, 100), TColorItem(kCyan, kWhite, 100),
                              TColorItem(rgb(0, 60, 160), kBlue, 90)};
    // Tall, narrow columns of 2 x 24 round lights, 60 wide at x 40 and 1820, so both end 40 pixels
    // from their screen edge (1820 + 60 = 1880).
    lights(scene, QStringLiteral("BeamLeft"), at(40, 180, 60, 820), 2, 24, palette, lsCircular, tmTopBottomMid);
    lights(scene, QStringLiteral("BeamRight"), at(1820, 180, 60, 820), 2, 24, palette, lsCircular, tmTopBottomMid);
    winnerMarquee(scene, font(QStringLiteral("黑体"), 14, kCyan), lsStyle4, kCyan, kBlue, kNavy);
    readableTips(scene, kNavy, rgb(0, 10, 40), rgb(170, 220, 255));
}

void gold(TSceneObject& scene)
{
    TALabel* main = title(scene, QStringLiteral("MainTitle"), QStringLiteral("{主标题}"),
                          font(QStringLiteral("黑体"), 28, kGold), at(160, 38, 1600, 66));
    gradualTitle(main, rgb(255, 250, 200), kDeepGold, rgb(90, 50, 0));
    TALabel* sub = title(scene, QStringLiteral("SubTitle"), QStringLiteral("{副标题}"),
                         font(QStringLiteral("黑体"), 20, rgb(255, 236, 170)), at(160, 104, 1600, 44));
    // Of the four templates, only this one gives the subtitle a gradient and an outline as well.
    gradualTitle(sub, rgb(255, 245, 210), kGold, rgb(90, 50, 0));
    const TColorItems palette{TColorItem(kGold, kWhite, 100), TColorItem(kDeepGold, rgb(255, 240, 160), 100)};
    // A two-colour palette on 3 x 3 boards of five-pointed stars that change in random mode.
    lights(scene, QStringLiteral("StarsLeft"), at(30, 40, 120, 120), 3, 3, palette, lsFiveStar, tmRandom);
    lights(scene, QStringLiteral("StarsRight"), at(1770, 40, 120, 120), 3, 3, palette, lsFiveStar, tmRandom);
    winnerMarquee(scene, font(QStringLiteral("黑体"), 14, kGold), lsStyle3, kGold, kDeepGold, rgb(40, 25, 0));
    readableTips(scene, rgb(90, 50, 0), rgb(40, 25, 0), rgb(255, 236, 170));
}

} // namespace

const QList<TShippedTemplate>& All()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. The list order is the order main writes the files, and each name is
    // the file name under Template/.
    static const QList<TShippedTemplate> templates = {
        {QStringLiteral("模板样式01(经典)"), classic},
        {QStringLiteral("模板样式02(喜庆红)"), festiveRed},
        {QStringLiteral("模板样式03(科技蓝)"), technologyBlue},
        {QStringLiteral("模板样式04(金色)"), gold},
    };
    return templates;
}

} // namespace ShippedTemplates
