// SPDX-License-Identifier: GPL-3.0-or-later
// The draw window's elements, layout, skin, visibility rules, list area,
// winner texts and the template step.
#include "DrawWindowFixture.h"
#include "TestFonts.h"

#include "draw/task/IDrawCommands.h"
#include "draw/ui/ISceneTemplateReader.h"
#include "draw/ui/SceneGeometry.h"

#include <functional>

namespace {

// The checks measure text: one known face, whatever else is installed.
const ::testing::Environment* const kPinnedFont =
    ::testing::AddGlobalTestEnvironment(new TestFonts::TPinnedFontEnvironment);

// Turns edges into a QRect, taking right and bottom as exclusive. For example fromCorners(693,
// 215, 1740, 930) is x 693, y 215, width 1047, height 715.
QRect fromCorners(int left, int top, int right, int bottom)
{
    return {left, top, right - left, bottom - top};
}

// Stands in for the template codec: the callback plays the file's content.
class TFakeTemplateReader : public ISceneTemplateReader
{
public:
    // Records only the file name, not its folder, then hands the whole call to read. Its result
    // and error text become the reader's own.
    bool ReadTemplate(TSceneObject& scene, const QString& fileName, QString* error) override
    {
        files << QFileInfo(fileName).fileName();
        return read(scene, fileName, error);
    }

    // Must be set before a template loads: calling an empty std::function throws.
    std::function<bool(TSceneObject&, const QString&, QString*)> read;
    // One entry per template actually read, so a template that is missing and never read leaves no
    // entry.
    QStringList files;
};

} // namespace

// A scene built without LoadScene: the system elements exist on the panel, in a fixed order, all
// hidden.
TEST_F(DrawWindowTest, SystemElementsHaveTheirNamesOrderAndStartHidden)
{
    const QList<TAGraphicControl*> elements = scene().SystemElements();
    const QStringList names{
        QStringLiteral("FormImage"),  QStringLiteral("LabelTitle"),    QStringLiteral("CloseButton"),
        QStringLiteral("PrizeImage"), QStringLiteral("PrizeName"),     QStringLiteral("LotteryTips"),
        QStringLiteral("OperatTips"), QStringLiteral("TextImageList"), QStringLiteral("MainButton")};
    const QStringList cNames{QStringLiteral("抽奖窗体"), QStringLiteral("抽奖标题"),
                             QStringLiteral("关闭按钮"), QStringLiteral("奖品图片"),
                             QStringLiteral("奖品名称"), QStringLiteral("抽奖提示"),
                             QStringLiteral("操作提示"), QStringLiteral("抽奖文字图片显示区域"),
                             QStringLiteral("抽奖按钮")};
    // Exactly nine elements. The loop below relies on this order to pair each element with its two
    // names.
    ASSERT_EQ(elements.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(elements[i]->objectName(), names[i]);
        EXPECT_EQ(elements[i]->cName(), cNames[i]);
        // Every system element sits directly on the scene's panel.
        EXPECT_EQ(elements[i]->parentWidget(), scene().panel());
        EXPECT_TRUE(elements[i]->isHidden()) << names[i].toStdString();
    }
    EXPECT_TRUE(qobject_cast<TBImage*>(elements[0]) && qobject_cast<TBImage*>(elements[3]));
    EXPECT_TRUE(qobject_cast<TAButton*>(elements[2]) && qobject_cast<TAButton*>(elements[8]));
    EXPECT_TRUE(form().PrizeImage()->proportional() && form().PrizeImage()->stretch());
    EXPECT_TRUE(form().PrizeName()->autoSize());
    // Neither a system nor a custom element.
    EXPECT_FALSE(elements.contains(scene().background()));
    EXPECT_FALSE(scene().CustomElements().contains(scene().background()));
    // A new form is ready and inactive, so nothing shows until a task opens.
    EXPECT_EQ(form().state(), dsReady);
    EXPECT_FALSE(form().active());
}

// Without a template the default layout for the 1920 x 1080 host from SetUp applies; these are the
// expected pixel boxes.
TEST_F(DrawWindowTest, LayoutOfAFullHdSceneWithoutTemplate)
{
    scene().LoadScene();
    TSceneForm& f = form();
    // The frame is 1600 x 870, centred sideways ((1920 - 1600) / 2 = 160), with its top at 150.
    EXPECT_EQ(QRect(f.FrameLeft(), f.FrameTop(), f.FrameWidth(), f.FrameHeight()), QRect(160, 150, 1600, 870));
    EXPECT_EQ(f.FormImage()->geometry(), QRect(160, 150, 1600, 870));
    EXPECT_EQ(f.TextImageList()->geometry(), fromCorners(693, 215, 1740, 930));
    // Before any widening, the saved normal list box equals the list's actual box.
    EXPECT_EQ(f.normalListRect(), f.TextImageList()->geometry());
    EXPECT_EQ(f.MainButton()->geometry(), QRect(1570, 945, 151, 49));
    EXPECT_EQ(f.CloseButton()->geometry(), QRect(1664, 164, 46, 44));
    EXPECT_EQ(f.LabelTitle()->geometry(), QRect(250, 160, 1408, 52));
    EXPECT_EQ(f.PrizeName()->pos(), QPoint(190, 227));
    EXPECT_EQ(f.LotteryTips()->geometry(), QRect(190, 935, 600, 29));
    EXPECT_EQ(f.OperatTips()->geometry(), QRect(190, 964, 600, 29));
    EXPECT_EQ(f.PrizeImage()->geometry(), QRect(180, 300, 256, 256));
    EXPECT_EQ(scene().panel()->geometry(), QRect(0, 0, 1920, 1080));
}

// For each host size, the title must lie in the frame's title bar, scaled from its design size,
// clear of the corner ornament and of the close button.
TEST_F(DrawWindowTest, TitleStaysInsideTheFrameTitleBarAtEverySize)
{
    using Bar = SceneGeometry::TTitleBar;
    m_prizes = {prize(QStringLiteral("三等奖"), 5, 5)};
    for (const QSize size :
         {QSize(800, 600), QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
        m_host.resize(size);
        // Appearance is applied for each new size before the task opens. The task's title caption
        // is then checked.
        scene().ApplyAppearance(true);
        ASSERT_TRUE(scene().commands().OpenCurrentTask());
        TBLabel* title = form().LabelTitle();
        ASSERT_EQ(title->caption(), u"正在抽取三等奖");
        const QRect frame = form().FormImage()->geometry();
        // Scale factors from the title bar's design frame to the frame drawn. A frame twice the
        // design width gives sx = 2.
        const qreal sx = frame.width() / qreal(Bar::kDesignWidth);
        const qreal sy = frame.height() / qreal(Bar::kDesignHeight);
        const QRect box = title->geometry();
        const int w = size.width();
        // One pixel of slack on each side absorbs rounding of the scaled edges.
        EXPECT_GE(box.top(), frame.top() + Bar::kTop * sy - 1) << w;
        EXPECT_LE(box.top() + box.height(), frame.top() + (Bar::kTop + Bar::kHeight) * sy + 1) << w;
        EXPECT_GE(box.left(), frame.left() + Bar::kOrnament * sx - 1) << w << ": clear of the corner ornament";
        // The title box ends at or before the close button's left edge.
        EXPECT_LE(box.left() + box.width(), form().CloseButton()->x()) << w;
        // The glyphs drawn fit the box.
        const TBLabel::TFitted fitted = title->Fitted();
        EXPECT_EQ(fitted.text, title->caption()) << w;
        // Measured without width or height limits, so text that would only fit when wrapped fails
        // the width check below.
        const QSize ink = TAFont().MeasureText(title, fitted.text, fitted.font, 0, 0);
        EXPECT_LE(-fitted.font.height(), box.height() - 2 * title->border()) << w;
        EXPECT_LE(ink.width(), box.width()) << w;
        // The tip lines and the prize picture keep to their places too.
        for (const TBLabel* tips : {form().LotteryTips(), form().OperatTips()}) {
            EXPECT_LE(tips->x() + tips->width(), form().MainButton()->x()) << w;
        }
        const QRect picture = form().PrizeImage()->geometry();
        EXPECT_LE(picture.x() + picture.width(), form().normalListRect().left()) << w;
        EXPECT_LE(picture.y() + picture.height(), form().LotteryTips()->y()) << w;
        // Closes the task so the next size opens a new one from the ready state.
        scene().commands().CloseTask();
    }
}

// A long prize name and a twelve character title at two host sizes: texts are shrunk or wrapped to
// fit their boxes, and the skin font is kept when the text fits.
TEST_F(DrawWindowTest, LongPrizeNameAndTipsStayInsideTheirBoxes)
{
    const QString longName = QStringLiteral("华为MateBook X Pro 2024款 笔记本电脑（32GB+1TB）");
    const QString longTitle = QStringLiteral("年度杰出贡献特别奖一等奖");
    // Checks the test data itself: the title is twelve characters long.
    ASSERT_EQ(longTitle.size(), 12);
    TPrize p = prize(longTitle, 10, 5);
    p.PrizeName = longName;
    TPrize shortOne = prize(QStringLiteral("三等奖"), 10, 5);
    shortOne.PrizeName = QStringLiteral("手机");
    m_prizes = {p, shortOne};
    for (const QSize size : {QSize(1920, 1080), QSize(1024, 768)}) {
        m_host.resize(size);
        scene().ApplyAppearance(true);
        ASSERT_TRUE(scene().commands().OpenCurrentTask());
        // Index 0 is the long prize. The name label's caption carries text before the prize name,
        // so only its end is checked.
        scene().commands().ChoosePrize(0);
        TBLabel* name = form().PrizeName();
        ASSERT_TRUE(name->caption().endsWith(longName));
        const QRect list = form().normalListRect();
        EXPECT_LE(name->x() + name->width(), list.left()) << size.width() << ": the name stays on the prize panel";
        EXPECT_TRUE(name->Fitted().shrunk);
        // Whole at every size: shrunk or wrapped, never cut short with "…".
        const QString drawn = name->Fitted().text;
        // Line breaks and spaces are removed before comparing, since wrapping may break lines at
        // spaces.
        EXPECT_EQ(QString(drawn).remove(u'\n').remove(u' '), name->caption().remove(u' ')) << size.width();
        const QSize nameInk = TAFont().MeasureText(name, drawn, name->Fitted().font, 0, 0);
        EXPECT_LE(nameInk.width(), name->width()) << size.width();
        EXPECT_LE(nameInk.height(), name->height()) << size.width();

        for (TBLabel* tips : {form().LotteryTips(), form().OperatTips()}) {
            const TBLabel::TFitted fitted = tips->Fitted();
            // The width inside both borders; the drawn line must fit in it.
            const int room = tips->width() - 2 * tips->border();
            // One line that fits: measured without a width limit, no wrap.
            const QSize ink = TAFont().MeasureText(tips, fitted.text, fitted.font, 0, 0);
            EXPECT_LE(ink.width(), room) << tips->caption().toStdString();
            EXPECT_LE(ink.height(), tips->height())
                << tips->caption().toStdString() << " drawn as " << fitted.text.toStdString() << " at "
                << -fitted.font.height() << " in " << tips->width() << "x" << tips->height();
        }
        // The tip texts made for the long prize are too wide at both sizes and must be shrunk.
        EXPECT_TRUE(form().LotteryTips()->Fitted().shrunk) << form().LotteryTips()->caption().toStdString();

        // Texts that fit keep the skin's font.
        scene().commands().ChoosePrize(1);
        EXPECT_FALSE(name->Fitted().shrunk);
        EXPECT_EQ(name->Fitted().font.height(), name->textFont().height());
        // The skin's tip font was made for WenQuanYi's line height; Noto
        // CJK's taller line is shrunk to the box, as the long texts above.
        if (qEnvironmentVariable("CORVALA_TEST_FONT") != u"noto") {
            EXPECT_FALSE(form().LotteryTips()->Fitted().shrunk);
        }
        scene().commands().CloseTask();
    }
}

// A template made for a 1024 x 768 panel, loaded into a 1280 x 1024 host: the panel takes the host
// size and each element is scaled by 1.25 across and 1.333 down.
TEST_F(DrawWindowTest, TemplateDesignSizeIsScaledToTheHostForm)
{
    m_host.resize(1280, 1024);
    TFakeTemplateReader reader;
    TALabel* custom = nullptr;
    TALabel* autoSized = nullptr;
    QSize autoSize;
    // The fake reader plays the template: it sets the design panel size, places the main button
    // and adds two custom labels.
    reader.read = [&](TSceneObject& s, const QString&, QString*) {
        // A template designed at 1024 x 768.
        s.panel()->resize(1024, 768);
        s.sceneForm()->MainButton()->setGeometry(748, 633, 151, 49);
        custom = new TALabel(s.panel());
        custom->setGeometry(100, 100, 200, 50);
        autoSized = new TALabel(s.panel());
        autoSized->setCaption(QStringLiteral("自动大小"));
        autoSized->move(400, 300);
        autoSized->setAutoSize(true);
        // The size the label chose for its caption. Scaling must keep it, since an auto sized
        // label sizes itself.
        autoSize = autoSized->size();
        return true;
    };
    scene().setTemplateReader(&reader);
    scene().setTemplateName(QStringLiteral("经典"));
    // The template file must exist or no reader is called.
    touch(m_paths.TemplatePath + QStringLiteral("经典"));
    scene().LoadScene();

    ASSERT_EQ(reader.files, QStringList{QStringLiteral("经典")});
    ASSERT_TRUE(custom && autoSized);
    EXPECT_EQ(scene().panel()->size(), QSize(1280, 1024));
    // 100 * 1.25 = 125, 100 * 1.333 = 133.3 to 133, 200 * 1.25 = 250, 50 * 1.333 = 66.7 to 66:
    // fractions are dropped, not rounded.
    EXPECT_EQ(custom->geometry(), QRect(125, 133, 250, 66));
    // Only the position scales: 400 * 1.25 = 500 and 300 * 1.333 = 400, while the size stays its
    // own.
    EXPECT_EQ(autoSized->pos(), QPoint(500, 400));
    EXPECT_EQ(autoSized->size(), autoSize);
    // 151 x 49 scales to 188 x 65: moved right by half the growth, then as
    // wide as the picture's proportion gives at the new height.
    EXPECT_EQ(form().MainButton()->geometry(), QRect(935 + 18, 844, 200, 65));
    EXPECT_EQ(form().normalListRect(), form().TextImageList()->geometry());
}

// ScaledBounds on its own. The two flags pick a plain element, or, with the last one set, a button
// whose width follows its picture's shape.
TEST(SceneGeometryTest, ScalingRules)
{
    using SceneGeometry::ScaledBounds;
    const QSize from(1024, 768);
    const QSize to(1280, 1024);
    // Same numbers as in the template test: x and width by 1280/1024, y and height by 1024/768,
    // truncated.
    EXPECT_EQ(ScaledBounds(QRect(100, 100, 200, 50), from, to, false, false), QRect(125, 133, 250, 66));
    EXPECT_EQ(ScaledBounds(QRect(100, 100, 200, 50), from, from, false, false), QRect(100, 100, 200, 50));
    // Never wider or taller than the panel.
    EXPECT_EQ(ScaledBounds(QRect(0, 0, 1024, 900), from, to, false, false), QRect(0, 0, 1280, 1024));
    // Negative places truncate toward zero.
    EXPECT_EQ(ScaledBounds(QRect(-101, -101, 10, 10), from, to, false, false).topLeft(), QPoint(-126, -134));
    // A button that shrinks does not move sideways; its width follows the
    // new height: Round(100 * 30 / 40).
    EXPECT_EQ(ScaledBounds(QRect(200, 100, 100, 40), to, from, false, true), QRect(160, 75, 75, 30));
    // A button without height keeps its scaled width.
    EXPECT_EQ(ScaledBounds(QRect(0, 0, 100, 0), from, to, false, true), QRect(12, 0, 125, 0));
}

// Settings and a prize font size flow into the rolling timer, the list area's cell and text
// options, the skin hue and the skin picture files.
TEST_F(DrawWindowTest, ApplySkinSetsRollingIntervalAndListConfiguration)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 1, 1)};
    m_prizes[0].FontSize = 70;
    m_settings.RefreshSpeed = 50;
    m_settings.TextListAlpha = 30;
    m_settings.TextListColor = 0x123456;
    m_settings.TextListSpacing = 6;
    m_settings.CaptionVisible = false;
    m_settings.LotteryDispMode = 1;
    m_settings.TextListAlign = 1;
    m_settings.TextListLayout = 2;
    m_settings.TextListOffsetX = 3;
    m_settings.TextListOffsetY = 4;
    m_settings.ThemeSkinHue = -10;
    // With true the prize's own font size of 70 reaches the list; the designer call at the end
    // passes false.
    scene().ApplyAppearance(true);

    // The rolling timer's interval follows from RefreshSpeed 50.
    EXPECT_EQ(form().rollingTimer().interval(), 19);
    const TATextImageList* list = form().TextImageList();
    EXPECT_EQ(list->cellAlpha(), 30);
    EXPECT_EQ(list->cellColor(), 0x123456);
    EXPECT_EQ(list->spacing(), 6);
    EXPECT_FALSE(list->captionVisible());
    // LotteryDispMode 1 puts the list in picture mode. TextListAlign 1 gives left alignment and
    // TextListLayout 2 puts text at the bottom.
    EXPECT_TRUE(list->pictureMode());
    EXPECT_EQ(list->textAlignment(), taLeftJustify);
    EXPECT_EQ(list->textLayout(), tlBottom);
    EXPECT_EQ(list->textOffsetX(), 3);
    EXPECT_EQ(list->textOffsetY(), 4);
    EXPECT_EQ(list->textFont().size(), 70);
    EXPECT_EQ(list->textFont().name(), u"宋体");
    EXPECT_EQ(list->textFont().color(), 0xFFFFFF);
    // The frame and the main button share one hue, derived from ThemeSkinHue.
    EXPECT_EQ(form().FormImage()->hue(), 246);
    EXPECT_EQ(form().MainButton()->hue(), 246);
    EXPECT_TRUE(form().FormImage()->pictureName().endsWith(u"/Default/form.png"));
    EXPECT_TRUE(form().MainButton()->downFile().endsWith(u"/Default/Button3.png"));
    EXPECT_EQ(form().LotteryTips()->fillColor(), 0x0000FF);
    EXPECT_EQ(form().LotteryTips()->stratAlpha(), 40);
    EXPECT_EQ(form().LabelTitle()->textFont().size(), 25);

    // The designer shows the configured font, not a prize's own size.
    scene().setDesignMode(true);
    // In design mode the list shows the fixed kListFontSize, not the prize's 70.
    scene().ApplyAppearance(false);
    EXPECT_EQ(list->textFont().size(), TSceneForm::kListFontSize);
}

// The close button gets its picture only when the skin has a frame picture and the frame is not
// hidden by HideSceneObjects.
TEST_F(DrawWindowTest, CloseButtonPictureNeedsAVisibleFrame)
{
    m_skinsPath = m_paths.SkinsPath;
    const QString closeFile = m_paths.SkinsPath + QStringLiteral("Default/CloseButton1.png");
    scene().ApplyAppearance(false);
    // The skin folder was just created by ensureFolders and has no frame picture yet.
    EXPECT_TRUE(form().CloseButton()->normalFile().isEmpty()) << "no form.png in the skin";

    // A one byte placeholder: only its existence is checked, so it need not be a real image.
    touch(m_paths.SkinsPath + QStringLiteral("Default/form.png"));
    scene().ApplyAppearance(false);
    EXPECT_EQ(form().CloseButton()->normalFile(), closeFile);
    EXPECT_EQ(form().CloseButton()->downFile(), closeFile);

    m_settings.HideSceneObjects = QStringLiteral("1");
    scene().ApplyAppearance(false);
    // With the frame hidden the normal and pressed pictures are cleared, while the hover picture
    // remains set.
    EXPECT_TRUE(form().CloseButton()->normalFile().isEmpty());
    EXPECT_TRUE(form().CloseButton()->hoverFile().endsWith(u"CloseButton2.png"));
}

// Background modes set the stretch and fit options on a full panel picture. Picture names are
// looked up first in the media folder, then as given.
TEST_F(DrawWindowTest, BackgroundModesAndPictureLookup)
{
    struct Case
    {
        int mode;
        bool stretch;
        bool proportional;
        int fit;
    };
    // Modes 0, 2 and 3 all stretch. Mode 0 keeps no proportion and fits automatically; modes 2 and
    // 3 keep proportion and fit by width or by height.
    const QList<Case> cases{{0, true, false, TACustomImage::kFitAuto},
                            {2, true, true, TACustomImage::kFitWidth},
                            {3, true, true, TACustomImage::kFitHeight}};
    TBImage* bg = scene().background();
    for (const Case& c : cases) {
        scene().SetBackgroundMode(c.mode);
        EXPECT_EQ(bg->geometry(), QRect(0, 0, 1920, 1080));
        EXPECT_EQ(bg->stretch(), c.stretch) << c.mode;
        EXPECT_EQ(bg->proportional(), c.proportional) << c.mode;
        EXPECT_EQ(bg->fitMode(), c.fit) << c.mode;
        EXPECT_EQ(bg->fillColor(), 0x000080);
        EXPECT_EQ(bg->stratAlpha(), 100);
        EXPECT_EQ(bg->endAlpha(), 100);
    }
    // Mode 1 is the one mode that does not stretch.
    scene().SetBackgroundMode(1);
    EXPECT_FALSE(bg->stretch());

    const QString inMedia = m_paths.MediaPath + QStringLiteral("舞台.jpg");
    touch(inMedia);
    // A bare file name resolves to the media folder. The picture is shown and also handed to the
    // host as its backdrop.
    scene().setBackgroundPictureName(QStringLiteral("舞台.jpg"));
    scene().LoadBackground();
    EXPECT_FALSE(bg->isHidden());
    EXPECT_EQ(bg->pictureName(), inMedia);
    EXPECT_EQ(m_sceneHost.backdrop, inMedia);

    const QString elsewhere = m_dir.filePath(QStringLiteral("mine/自定.jpg"));
    touch(elsewhere);
    // A full path outside the media folder is used as given.
    scene().setBackgroundPictureName(elsewhere);
    scene().LoadBackground();
    EXPECT_EQ(bg->pictureName(), elsewhere);

    // A name found in neither place hides the background. The host keeps the last backdrop it was
    // given, since none is sent this time.
    scene().setBackgroundPictureName(QStringLiteral("没有.jpg"));
    scene().LoadBackground();
    EXPECT_TRUE(bg->isHidden());
    EXPECT_EQ(m_sceneHost.backdrop, elsewhere);
}

// --- list area -----------------------------------------------------------------

TEST_F(DrawWindowTest, ListAreaWidensByModeStateAndLock)
{
    // The list widens to the left over the prize column in some cases. The table below covers the
    // mode, display mode, draw state, number per draw and lock.
    m_prizes = {prize(QStringLiteral("一等奖"), 20, 9)};
    scene().LoadScene();
    // The form must be active for applyListArea to act.
    form().setActive(true);
    const QRect normal = fromCorners(693, 215, 1740, 930);
    const QRect wide = fromCorners(180, 215, 1740, 930);
    struct Case
    {
        int expand;
        int dispMode;
        TDrawState state;
        int eachDraw;
        bool locked;
        bool widened;
    };
    // With ExpandDisplayArea 0 the list widens only while rolling or continuing, from 9 per draw
    // in display mode 0 and from 3 in mode 1. Mode 1 widens while rolling even for one. Mode 2,
    // the ready state and a locked list never widen.
    const QList<Case> cases{
        {0, 0, dsRolling, 9, false, true},  {0, 0, dsRolling, 8, false, false}, {0, 0, dsContinue, 9, false, true},
        {0, 0, dsReady, 9, false, false},   {0, 1, dsRolling, 3, false, true},  {0, 1, dsRolling, 2, false, false},
        {1, 0, dsRolling, 1, false, true},  {1, 0, dsReady, 50, false, false},  {2, 0, dsRolling, 50, false, false},
        {1, 0, dsRolling, 50, true, false},
    };
    for (const Case& c : cases) {
        m_settings.ExpandDisplayArea = quint8(c.expand);
        m_settings.LotteryDispMode = quint8(c.dispMode);
        form().TextImageList()->setLocked(c.locked);
        // Each case is applied on top of the previous one, so narrowing back is tested as well as
        // widening.
        form().applyListArea(c.state, c.eachDraw);
        const QString what = QStringLiteral("expand %1 mode %2 state %3 each %4")
                                 .arg(c.expand)
                                 .arg(c.dispMode)
                                 .arg(int(c.state))
                                 .arg(c.eachDraw);
        EXPECT_EQ(form().TextImageList()->geometry(), c.widened ? wide : normal) << what.toStdString();
        // The prize picture and name lie under the wide list.
        EXPECT_EQ(form().PrizeImage()->isHidden(), c.widened) << what.toStdString();
        EXPECT_EQ(form().PrizeName()->isHidden(), c.widened) << what.toStdString();
    }
    // Widening never changes the saved normal box it returns to.
    EXPECT_EQ(form().normalListRect(), normal);
}

// When the list has no background of its own, widening puts a dark veil behind it; narrowing takes
// the veil off and restores the fill color.
TEST_F(DrawWindowTest, AWidenedListWithoutBackgroundIsVeiledOverThePrizeColumn)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 20, 9)};
    scene().LoadScene();
    form().setActive(true);
    TATextImageList* list = form().TextImageList();
    list->setFillColor(0x00FFFF);

    // Widened: both alphas become 60 and the fill becomes black. The earlier fill color is kept
    // for restoring.
    form().applyListArea(dsRolling, 9);
    EXPECT_EQ(list->stratAlpha(), 60);
    EXPECT_EQ(list->endAlpha(), 60);
    EXPECT_EQ(list->fillColor(), 0);
    form().applyListArea(dsContinue, 9); // still widened: veiled once, not twice
    // Narrowing restores alpha 0 and the fill color set before widening.
    form().applyListArea(dsReady, 9);
    EXPECT_EQ(list->stratAlpha(), 0);
    EXPECT_EQ(list->endAlpha(), 0);
    EXPECT_EQ(list->fillColor(), 0x00FFFF);

    // A background the template gave the list is its own choice.
    list->setStratAlpha(20);
    // A nonzero start alpha counts as a template background, so widening leaves all three values
    // as they were.
    form().applyListArea(dsRolling, 9);
    EXPECT_EQ(list->stratAlpha(), 20);
    EXPECT_EQ(list->endAlpha(), 0);
    EXPECT_EQ(list->fillColor(), 0x00FFFF);
}

// On widening, the frame picture becomes the skin's wide frame if there is one. Otherwise the list
// draws the skin's list panel, stretched, under itself. With the frame hidden, the dark veil is
// used.
TEST_F(DrawWindowTest, AWidenedListTakesTheSkinsWideFrameOrElseItsListPanel)
{
    // A frame picture like the shipped ones, in small: a light prize card in
    // the left third, the dark list panel beside it; the wide frame is dark
    // across.
    m_skinsPath = m_dir.filePath(QStringLiteral("skins/"));
    ASSERT_TRUE(QDir().mkpath(m_skinsPath + QStringLiteral("Default")));
    const QString formFile = m_skinsPath + QStringLiteral("Default/form.png");
    const QString wideFile = m_skinsPath + QStringLiteral("Default/formwide.png");
    // 160 x 87, one tenth of the 1600 x 870 frame. The light block at x 2..51, y 7..77 stands for
    // the prize card.
    QImage frame(160, 87, QImage::Format_RGB32);
    frame.fill(QColor(20, 30, 60));
    for (int y = 7; y < 78; ++y) {
        for (int x = 2; x < 52; ++x) {
            frame.setPixel(x, y, qRgb(240, 235, 220));
        }
    }
    ASSERT_TRUE(frame.save(formFile));
    QImage wide(160, 87, QImage::Format_RGB32);
    wide.fill(QColor(20, 30, 60));
    // The wide frame is dark all over.
    ASSERT_TRUE(wide.save(wideFile));

    m_prizes = {prize(QStringLiteral("一等奖"), 20, 9)};
    scene().LoadScene();
    // Loads the skin pictures from the folder written above, in place of the default skins path.
    form().ApplySkin();
    form().setActive(true);
    TBImage* formImage = form().FormImage();
    TATextImageList* list = form().TextImageList();

    // With a wide frame the frame picture is swapped, the list gets no surface and no veil.
    form().applyListArea(dsRolling, 9);
    EXPECT_EQ(formImage->pictureName(), wideFile);
    EXPECT_TRUE(list->surface().isNull());
    EXPECT_EQ(list->stratAlpha(), 0) << "no veil over the wide panel";
    form().applyListArea(dsReady, 9);
    EXPECT_EQ(formImage->pictureName(), formFile);

    // A skin without a wide frame: its list panel, stretched, lies under the
    // whole wide list; no grey veil over the card.
    ASSERT_TRUE(QFile::remove(wideFile));
    // Skin pictures are read again, so the removed wide frame is no longer found.
    form().ApplySkin();
    form().applyListArea(dsRolling, 9);
    EXPECT_EQ(formImage->pictureName(), formFile);
    // The list panel cut from the frame is sized to the normal list box.
    const QImage surface = list->surface();
    ASSERT_FALSE(surface.isNull());
    EXPECT_EQ(surface.size(), form().normalListRect().size());
    EXPECT_EQ(list->stratAlpha(), 0);
    const QImage shown = list->RenderToImage();
    // Three points: near the top left, a sixth of the way in (where the card would be) and near
    // the bottom right. All must be dark and fully opaque.
    for (const QPoint at : {QPoint(10, 10), QPoint(shown.width() / 6, shown.height() / 2),
                            QPoint(shown.width() - 10, shown.height() - 10)}) {
        const QRgb pixel = shown.pixel(at);
        EXPECT_LT(qRed(pixel), 60) << at.x() << "," << at.y() << ": the card does not show through";
        EXPECT_EQ(qAlpha(pixel), 255);
    }
    form().applyListArea(dsReady, 9);
    EXPECT_TRUE(list->surface().isNull());

    // With the frame hidden there is no card: only the old dark veil.
    m_settings.HideSceneObjects = QStringLiteral("1");
    // The frame is hidden, so no panel is cut and the veil's alpha of 60 returns.
    form().applyListArea(dsRolling, 9);
    EXPECT_TRUE(list->surface().isNull());
    EXPECT_EQ(list->stratAlpha(), 60);
    form().applyListArea(dsReady, 9);
    EXPECT_EQ(list->stratAlpha(), 0);
}

// CoveredBy grows the list by 10 pixels on each side; a box counts as covered only if it lies
// inside that grown list.
TEST(SceneGeometryTest, CoveredNeedsBothCornersInsideTheGrownList)
{
    const QRect list(100, 100, 200, 100); // grown: 90..310 x 90..210
    // Width 219 ends at 309, inside. Width 220 in the next line ends at 310, which counts as
    // outside.
    EXPECT_TRUE(SceneGeometry::CoveredBy(QRect(90, 90, 219, 119), list));
    EXPECT_FALSE(SceneGeometry::CoveredBy(QRect(90, 90, 220, 50), list)); // right edge is outside
    EXPECT_FALSE(SceneGeometry::CoveredBy(QRect(89, 100, 20, 20), list));
    EXPECT_FALSE(SceneGeometry::CoveredBy(QRect(0, 0, 400, 400), list));
}

// With no prizes, applyListArea does nothing, even when every other condition would widen the
// list.
TEST_F(DrawWindowTest, EmptyPrizeListLeavesTheListAlone)
{
    scene().LoadScene();
    form().setActive(true);
    m_settings.ExpandDisplayArea = 1;
    // Expand mode 1 while rolling would widen the list if there were a prize.
    form().applyListArea(dsRolling, 20);
    EXPECT_EQ(form().TextImageList()->geometry(), form().normalListRect());
}

// --- visibility ------------------------------------------------------------------

TEST_F(DrawWindowTest, HideDigitsKeepElementsHiddenWhileActive)
{
    // Ten candidates for a prize of five, so a draw can run.
    m_prizes = {prize(QStringLiteral("一等奖"), 5, 5)};
    addCandidates(10);
    // The seventh digit hides only the main button. The other system elements still show once a
    // task opens.
    m_settings.HideSceneObjects = QStringLiteral("0000001");
    scene().ApplyAppearance(true);
    ASSERT_TRUE(scene().commands().OpenCurrentTask());
    // Hidden even though the task is open and active.
    EXPECT_TRUE(form().MainButton()->isHidden());
    for (TAGraphicControl* element :
         {static_cast<TAGraphicControl*>(form().FormImage()), static_cast<TAGraphicControl*>(form().LabelTitle()),
          static_cast<TAGraphicControl*>(form().CloseButton()), static_cast<TAGraphicControl*>(form().LotteryTips()),
          static_cast<TAGraphicControl*>(form().OperatTips()), static_cast<TAGraphicControl*>(form().TextImageList()),
          static_cast<TAGraphicControl*>(form().PrizeName()), static_cast<TAGraphicControl*>(form().PrizeImage())}) {
        EXPECT_FALSE(element->isHidden()) << element->objectName().toStdString();
    }
    // The hot key alone runs the draw.
    scene().commands().PressMainButton();
    // PressMainButton acts without the hidden button: the draw starts rolling.
    EXPECT_EQ(scene().commands().State(), dsRolling);
    scene().ApplyAppearance(false);
    EXPECT_TRUE(form().MainButton()->isHidden());
    // The fixed clock moves on before the second press stops the roll.
    m_clock.advance(2);
    scene().commands().PressMainButton();
    EXPECT_NE(scene().commands().State(), dsRolling);
    EXPECT_TRUE(form().MainButton()->isHidden());

    // Now the frame, the prize picture and the title are hidden, while the prize name and the main
    // button show again.
    m_settings.HideSceneObjects = QStringLiteral("1011");
    scene().ApplyAppearance(false);
    EXPECT_TRUE(form().FormImage()->isHidden());
    EXPECT_TRUE(form().PrizeImage()->isHidden());
    EXPECT_TRUE(form().LabelTitle()->isHidden());
    EXPECT_FALSE(form().PrizeName()->isHidden());
    EXPECT_FALSE(form().MainButton()->isHidden());

    // Closing the task hides every system element, whatever the digits say.
    scene().commands().CloseTask();
    for (TAGraphicControl* element : scene().SystemElements()) {
        EXPECT_TRUE(element->isHidden()) << element->objectName().toStdString();
    }
}

// Each custom element's visibility condition is checked against two things: whether a task is open
// and whether the host's winner window is visible.
TEST_F(DrawWindowTest, CustomElementsFollowTaskAndWinnerWindow)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 5, 5)};
    addCandidates(10);
    scene().LoadScene();
    auto* onWinners = new TALabel(scene().panel());
    // Shown only with the winner window.
    onWinners->setVisibleCondition(vsShowWinner);
    auto* onTask = new TALabel(scene().panel());
    // Shown only while a task runs.
    onTask->setVisibleCondition(vcRunTask);
    auto* idle = new TALabel(scene().panel());
    // Shown when idle with no winner window; hidden while the winner window shows.
    idle->setVisibleCondition(vcUnTaskOrShowWinner);

    scene().UpdateCustomVisibility();
    EXPECT_TRUE(onWinners->isHidden());
    EXPECT_TRUE(onTask->isHidden());
    EXPECT_FALSE(idle->isHidden());

    // Setting the fake host's flag stands in for the winner window opening.
    m_sceneHost.winnerVisible = true;
    scene().UpdateCustomVisibility();
    EXPECT_FALSE(onWinners->isHidden());
    EXPECT_TRUE(idle->isHidden());

    // Opening a task closes the winner window; the task wins anyway.
    ASSERT_TRUE(scene().commands().OpenCurrentTask());
    EXPECT_FALSE(m_sceneHost.winnerVisible);
    EXPECT_TRUE(m_sceneHost.drawButtons);
    EXPECT_TRUE(onWinners->isHidden());
    EXPECT_FALSE(onTask->isHidden());
    // An open task keeps the winner-only label hidden even if the host says the winner window is
    // open.
    m_sceneHost.winnerVisible = true;
    scene().UpdateCustomVisibility();
    EXPECT_TRUE(onWinners->isHidden());

    // Showing the winner list closes the task.
    m_sceneHost.winnerVisible = false;
    // Shown through the host once, which deactivates the form and hides the draw buttons. The
    // custom labels follow the new state at once.
    scene().commands().ShowWinnerList();
    EXPECT_EQ(m_sceneHost.winnerWindows, 1);
    EXPECT_FALSE(form().active());
    EXPECT_FALSE(m_sceneHost.drawButtons);
    EXPECT_FALSE(onWinners->isHidden());
    EXPECT_TRUE(onTask->isHidden());

    // The designer's scene leaves them alone.
    scene().setDesignMode(true);
    m_sceneHost.winnerVisible = false;
    scene().UpdateCustomVisibility();
    EXPECT_FALSE(onWinners->isHidden());
}

// --- winner texts ------------------------------------------------------------------

class WinnerTextTest : public DrawWindowTest
{
protected:
    // Stores one batch of winners for the prize at index prizeId, under that prize's current
    // title, always as batch 1.
    void store(int prizeId, const QStringList& numbers)
    {
        TWinnerBatch batch;
        batch.PrizeID = prizeId;
        batch.Prize = m_prizes.at(prizeId).Prize;
        batch.BatchNo = 1;
        TDbError error;
        ASSERT_TRUE(TWinnerStore(*m_db).insertWinners(batch, numbers, &error)) << error.message.toStdString();
    }
};

TEST_F(WinnerTextTest, HeadersNumberingAndOrder)
{
    // The first prize is complete (2 of 2), the second has 1 of 3, the third has no winners and
    // does not appear in any text.
    m_prizes = {prize(QStringLiteral("一等奖"), 2, 2, 2), prize(QStringLiteral("二等奖"), 3, 3, 1),
                prize(QStringLiteral("三等奖"), 3, 3, 0)};
    store(0, {QStringLiteral("0001"), QStringLiteral("0002")});
    // The spaces in this number are dropped in the plain texts, where it shows as 1234.
    store(1, {QStringLiteral("12  34")});

    struct Case
    {
        std::function<void(TSystemSettings&)> configure;
        QString text;
        QString text2;
    };
    // Each case gives settings, the expected one line text and optionally the multi-line second
    // text. A null second text skips that check.
    const QList<Case> cases{
        {[](TSystemSettings& s) { s.LotteryOrder = 1; },
         QStringLiteral("一等奖中奖名单(2名): 0001 0002   二等奖中奖名单(1名): 1234   "),
         QStringLiteral("一等奖中奖名单(2名): \n0001\n0002\n\n二等奖中奖名单(1名): \n1234\n\n")},
        {[](TSystemSettings& s) { s.LotteryOrder = 0; },
         QStringLiteral("二等奖中奖名单(1名): 1234   一等奖中奖名单(2名): 0001 0002   "), QString()},
        {[](TSystemSettings& s) {
             s.LotteryOrder = 1;
             s.WinnerListRecNo = true;
             s.SceneTextOption = QStringLiteral("001");
         },
         QStringLiteral("一等奖抽中名单(2名): (1)0001 (2)0002   二等奖抽中名单(1名): (1)1234   "), QString()},
        {[](TSystemSettings& s) {
             s.LotteryOrder = 1;
             s.ReplaceEnabled = true;
             s.ReplaceStart = 2;
             s.ReplaceEnd = 3;
         },
         QStringLiteral("一等奖中奖名单(2名): 0**1 0**2   二等奖中奖名单(1名): 1** 34   "), QString()},
        {[](TSystemSettings& s) {
             s.LotteryOrder = 1;
             s.ReplaceEnabled = true;
             s.ReplaceStart = 2;
             s.ReplaceEnd = 3;
             s.WinnerListNotFormat = true;
         },
         QStringLiteral("一等奖中奖名单(2名): 0001 0002   二等奖中奖名单(1名): 1234   "), QString()},
        // Restricted to the prize of the latest winner: kind 1 always, kind 2
        // while a prize is unfinished.
        {[](TSystemSettings& s) {
             s.LotteryOrder = 1;
             s.WinnerListKind = 1;
         },
         QStringLiteral("二等奖中奖名单(1名): 1234   "), QString()},
        {[](TSystemSettings& s) {
             s.LotteryOrder = 1;
             s.WinnerListKind = 2;
         },
         QStringLiteral("二等奖中奖名单(1名): 1234   "), QString()},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Settings start from defaults in every case, so no option carries over from the case
        // before.
        m_settings = TSystemSettings();
        cases[i].configure(m_settings);
        QString error;
        ASSERT_TRUE(form().BuildWinnerTexts(&error)) << error.toStdString();
        EXPECT_EQ(m_current.WinnerText, cases[i].text) << "case " << i;
        if (!cases[i].text2.isNull()) {
            EXPECT_EQ(m_current.WinnerText2, cases[i].text2) << "case " << i;
        }
    }
}

// Invalid winners are left out and the count drops. In design mode at most ten winners are listed.
TEST_F(WinnerTextTest, InvalidWinnersAndDesignLimit)
{
    // Accumul 12 matches the twelve stored winners.
    m_prizes = {prize(QStringLiteral("一等奖"), 20, 20, 12)};
    QStringList numbers;
    for (int i = 1; i <= 12; ++i) {
        numbers << QStringLiteral("A%1").arg(i);
    }
    store(0, numbers);
    TDbError error;
    // Winner 1 is marked invalid; the text then starts at A2 and counts 11.
    ASSERT_TRUE(TWinnerStore(*m_db).setWinnerInvalid(1, true, &error));

    ASSERT_TRUE(form().BuildWinnerTexts());
    EXPECT_TRUE(m_current.WinnerText.startsWith(u"一等奖中奖名单(11名): A2 A3 "));
    EXPECT_FALSE(m_current.WinnerText.contains(u"A1 "));

    // The design scene lists ten winners, A2 to A11, while the count shown is 10.
    scene().setDesignMode(true);
    ASSERT_TRUE(form().BuildWinnerTexts());
    EXPECT_TRUE(m_current.WinnerText.startsWith(u"一等奖中奖名单(10名): A2 "));
    EXPECT_TRUE(m_current.WinnerText.endsWith(u" A11   "));

    // Without winners the texts are empty.
    m_prizes[0].Prize = QStringLiteral("特等奖");
    // The stored batch keeps the old title, so the renamed prize finds no winners and both texts
    // are cleared.
    ASSERT_TRUE(form().BuildWinnerTexts());
    EXPECT_TRUE(m_current.WinnerText.isEmpty());
    EXPECT_TRUE(m_current.WinnerText2.isEmpty());
}

// --- template step -----------------------------------------------------------------

TEST_F(DrawWindowTest, SceneWithoutTemplateShowsTheDefaultTitlesOnce)
{
    // Loading again must not add a second pair of default titles.
    scene().LoadScene();
    scene().LoadScene(); // a window move loads again: no pile-up
    const QList<TAGraphicControl*> custom = scene().CustomElements();
    // Only the main and sub titles, placed at the top across the full host width.
    ASSERT_EQ(custom.size(), 2);
    const auto* main = qobject_cast<TALabel*>(custom[0]);
    const auto* sub = qobject_cast<TALabel*>(custom[1]);
    ASSERT_TRUE(main && sub);
    EXPECT_EQ(main->objectName(), u"MainTitle");
    EXPECT_EQ(main->caption(), u"{主标题}");
    EXPECT_EQ(main->cName(), u"文字");
    EXPECT_EQ(main->geometry(), QRect(0, 40, 1920, 60));
    EXPECT_EQ(main->textFont().size(), 35);
    EXPECT_EQ(main->alignment(), taCenter);
    EXPECT_TRUE(main->effect().shadow().enabled());
    EXPECT_EQ(sub->objectName(), u"SubTitle");
    EXPECT_EQ(sub->caption(), u"{副标题}");
    EXPECT_EQ(sub->geometry(), QRect(0, 101, 1920, 50));
    EXPECT_EQ(sub->textFont().color(), 0x00FFFF);
    EXPECT_FALSE(main->isHidden());
}

// Loading a template replaces all custom elements from the one before. A template that does not
// exist brings back the default titles and system layout without calling the reader.
TEST_F(DrawWindowTest, TemplatesReplaceCustomElementsAndAMissingOneRestoresTheDefaults)
{
    TFakeTemplateReader reader;
    int customCount = 0;
    // Adds customCount labels, moves the title and sets its offset, then brings elements to the
    // front by name. An unknown name is passed in and nothing fails.
    reader.read = [&](TSceneObject& s, const QString&, QString*) {
        for (int i = 0; i < customCount; ++i) {
            auto* label = new TALabel(s.panel());
            label->setObjectName(QStringLiteral("Custom%1").arg(i));
        }
        s.sceneForm()->LabelTitle()->setGeometry(10, 10, 300, 40);
        s.sceneForm()->LabelTitle()->setOffset(7);
        s.BringToFrontByName({QStringLiteral("Custom0"), QStringLiteral("NoSuchElement")});
        return true;
    };
    scene().setTemplateReader(&reader);
    // Both template files exist; the third name used later does not.
    touch(m_paths.TemplatePath + QStringLiteral("十个"));
    touch(m_paths.TemplatePath + QStringLiteral("三个"));

    customCount = 10;
    scene().setTemplateName(QStringLiteral("十个"));
    scene().LoadScene();
    EXPECT_EQ(scene().CustomElements().size(), 10);
    // Ten custom elements after the first template, and no more than ten.
    EXPECT_TRUE(scene().hasDefaultSystemState());

    customCount = 3;
    scene().setTemplateName(QStringLiteral("三个"));
    scene().LoadScene();
    EXPECT_EQ(scene().CustomElements().size(), 3);
    // The second template's three labels replace the ten, and its title offset is applied.
    EXPECT_EQ(form().LabelTitle()->offset(), 7);

    // No such file: the default titles come back and the title returns to its default box and zero
    // offset.
    scene().setTemplateName(QStringLiteral("不存在"));
    scene().LoadScene();
    const QList<TAGraphicControl*> custom = scene().CustomElements();
    ASSERT_EQ(custom.size(), 2);
    EXPECT_EQ(custom[0]->objectName(), u"MainTitle");
    EXPECT_EQ(form().LabelTitle()->geometry(), QRect(250, 160, 1408, 52));
    EXPECT_EQ(form().LabelTitle()->offset(), 0);
    // Only the two existing templates reached the reader.
    EXPECT_EQ(reader.files.size(), 2);
}

// A reader that fails: the error is shown once, the template setting is cleared, and the default
// layout stays.
TEST_F(DrawWindowTest, DamagedTemplateIsReportedAndForgotten)
{
    TFakeTemplateReader reader;
    // Fails with its own error text, which appears inside the message shown.
    reader.read = [](TSceneObject&, const QString&, QString* error) {
        *error = QStringLiteral("坏的记录");
        return false;
    };
    scene().setTemplateReader(&reader);
    touch(m_paths.TemplatePath + QStringLiteral("坏模板"));
    // The setting is cleared below so the damaged template is not loaded again.
    m_settings.SceneTemplate = QStringLiteral("坏模板");
    scene().setTemplateName(QStringLiteral("坏模板"));
    scene().LoadScene();
    ASSERT_EQ(m_sceneHost.messages.size(), 1);
    EXPECT_EQ(m_sceneHost.messages[0],
              QStringLiteral("场景模板\"坏模板\"载入失败！请退出软件重新运行一次\n错误信息\"坏的记录\""));
    // Cleared in the settings object the scene was given.
    EXPECT_TRUE(m_settings.SceneTemplate.isEmpty());
    // The layout still stands.
    EXPECT_EQ(form().MainButton()->geometry(), QRect(1570, 945, 151, 49));
}

// A scene whose environment has no clock builds no draw task. Its commands refuse, yet the form
// can still be closed.
TEST_F(DrawWindowTest, ASceneWithoutATaskRefusesItsCommandsAndStillCloses)
{
    // A preview: no clock, so no draw task.
    TSceneEnvironment env = environment();
    // Built on its own, beside the fixture's scene, with everything else from the same
    // environment.
    env.draw.clock = nullptr;
    TSceneObject preview(&m_host, env);
    preview.setHost(&m_sceneHost);
    ASSERT_EQ(preview.task(), nullptr);
    IDrawCommands& commands = preview.commands();
    EXPECT_FALSE(commands.OpenCurrentTask());
    EXPECT_EQ(commands.State(), dsReady);
    EXPECT_EQ(commands.PrizeIndex(), -1);
    QString error;
    // The error text shown for any command that needs the task.
    EXPECT_FALSE(commands.AddTemporaryPrize(TPrize(), &error));
    EXPECT_EQ(error, u"抽奖任务不可用");
    // The close command still hides the draw window.
    preview.sceneForm()->OpenTask();
    ASSERT_TRUE(preview.sceneForm()->active());
    commands.CloseTask();
    EXPECT_FALSE(preview.sceneForm()->active());
}
