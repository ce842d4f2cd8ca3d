// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a sample draw screen into a PNG:
//   corvala-scenedemo [OUT.png] [--app FOLDER] [--size WxH] [--window SECONDS]
// FOLDER is a program folder with Media/ and Skins/ (default: the build's).
// With --window the scene is shown as a real window for that many seconds
// with its marquees and light boards running (for screenshots on a real or
// virtual X screen); it prints the animated elements' rectangles first.

#include "core/TAppPaths.h"
#include "core/settings/TSystemSettings.h"
#include "draw/TCurrentPrize.h"
#include "render/TAFont.h"
#include "render/ui/IPlaceholderSource.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TALabel.h"
#include "render/ui/TAMarqueeText.h"
#include "render/ui/TATextControl.h"
#include "render/ui/TBLabel.h"
#include "render/ui/TMenubar.h"
#include "render/ui/TPNGMenu.h"

#if __has_include("render/ui/TAImage.h")
#include "render/ui/TAImage.h"
#define CORVALA_DEMO_HAS_IMAGE 1
#endif
#if __has_include("render/ui/TAButton.h")
#include "render/ui/TAButton.h"
#define CORVALA_DEMO_HAS_BUTTON 1
#endif

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kGold = 0x37AFD4;
constexpr TColor kDarkRed = 0x000080;

// The scene panel: the background scaled once into a cached pixmap.
class TDemoScene : public QWidget
{
public:
    // Scales the background once to the scene size, stretching it without keeping its aspect
    // ratio. If the file cannot be loaded, the image is null and the pixmap keeps its dark red
    // fill, so the scene still renders.
    TDemoScene(const QString& backgroundFile, QSize size)
    {
        resize(size);
        const QImage background(backgroundFile);
        m_background = QPixmap(size);
        m_background.fill(QColor(0x80, 0, 0));
        if (!background.isNull()) {
            QPainter painter(&m_background);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(), size), background);
        }
        // The paint event covers every pixel with the cached pixmap, so Qt need not clear the
        // widget before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // Only the exposed rectangle is copied. Source and target coordinates coincide because the
        // pixmap was made at the widget's size.
        painter.drawPixmap(event->rect(), m_background, event->rect());
    }

private:
    QPixmap m_background;
};

// The style defaults to fsBold, so each font made here without a style argument is bold.
TFont makeFont(const QString& face, int points, TColor color, int style = fsBold)
{
    TFont font;
    font.setName(face);
    font.setSize(points);
    font.setColor(color);
    font.setStyle(style);
    return font;
}

// AutoSize lets the couplet take its width from the caption, so the caller can place it by its
// measured width. Each couplet sits 150 px from the top.
TACouplets* makeCouplet(QWidget* scene, const QString& text, int left)
{
    auto* couplet = new TACouplets(scene);
    couplet->setTextFont(makeFont(QStringLiteral("楷体"), 30, kGold));
    TAEffect effect;
    effect.shadow().setEnabled(true);
    effect.shadow().setAlpha(60);
    effect.shadow().setOffsetX(2);
    effect.shadow().setOffsetY(2);
    couplet->setEffect(effect);
    couplet->setOutLineVisible(true);
    couplet->setOutLineColor(kGold);
    couplet->setCaption(text);
    couplet->setAutoSize(true);
    couplet->move(left, 150);
    return couplet;
}

// Fills, shadows and laces the marquee in one fixed look; only the area, text, roll mode and
// colour vary.
TAMarqueeText* makeMarquee(QWidget* scene, const QRect& area, const QString& text, TRollMode mode, TColor color)
{
    auto* marquee = new TAMarqueeText(scene);
    marquee->setGeometry(area);
    marquee->setTextFont(makeFont(QStringLiteral("黑体"), 22, color));
    TAEffect effect;
    effect.shadow().setEnabled(true);
    effect.shadow().setAlpha(70);
    effect.shadow().setOffsetX(2);
    effect.shadow().setOffsetY(2);
    marquee->setEffect(effect);
    marquee->setRollMode(mode);
    // Only the continuous left shift moves 2 px per tick; every other roll mode moves 1.
    marquee->setStep(mode == rdShiftLeft ? 2 : 1);
    marquee->setPageInterval(1);
    marquee->setFillColor(kDarkRed);
    marquee->setStratAlpha(60);
    marquee->setEndAlpha(20);
    marquee->setGradualStyle(gsVerCenter);
    TMarqueeLace lace;
    lace.setLaceStyle(lsStyle5);
    lace.setWidth(3);
    lace.setBeginColor(kGold);
    lace.setEndColor(kYellow);
    marquee->setMarqueeLace(lace);
    marquee->setCaption(text);
    return marquee;
}

TAColorLights* makeLights(QWidget* scene, const QRect& area, TLightShape shape, TTransformMode mode)
{
    auto* lights = new TAColorLights(scene);
    lights->setGeometry(area);
    lights->lightStyle().setLightShape(shape);
    lights->setTransformMode(mode);
    // Not a divisor of a second: successive screenshots catch new colours.
    lights->setTransInterval(170);
    return lights;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this must come first.
    // Offscreen lets the tool run without a display, and an explicitly set platform (for example
    // xcb with --window) is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TAFont::InstallFaceSubstitutions();

    QString out = QStringLiteral("scenedemo.png");
    QString appFolder = QStringLiteral(CORVALA_DEMO_RUN_DIR);
    QSize size(1280, 720);
    int windowSeconds = 0;
    // An argument is taken as an option only when a value follows it. Anything not consumed as an
    // option or its value becomes the output path, and the last such argument wins.
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--app" && i + 1 < args.size()) {
            appFolder = args[++i];
        } else if (args[i] == u"--window" && i + 1 < args.size()) {
            // toInt gives 0 for a non-numeric value, so a zero or unreadable value still opens the
            // window for 1 second.
            windowSeconds = std::max(1, args[++i].toInt());
        } else if (args[i] == u"--size" && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(u'x');
            // "800x600" splits into "800" and "600" and gives 800x600. A value such as "800" or
            // "0x600" fails the check and leaves 1280x720.
            if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0) {
                size = QSize(wh[0].toInt(), wh[1].toInt());
            }
        } else {
            out = args[i];
        }
    }

    const TAppPaths paths = TAppPaths::forFolder(appFolder);
    TPictureSource source;
    // The lambdas hold their own copy of paths, so the global picture source does not depend on
    // this local. Skin files resolve under Skins/Default/.
    source.systemFile = [paths](const QString& name) -> QString { return paths.SystemMediaPath + name; };
    source.skinFile = [paths](const QString& name) -> QString {
        return paths.SkinsPath + QStringLiteral("Default/") + name;
    };
    TAGraphicControl::SetPictureSource(source);

    TSystemSettings settings;
    // The demo prize is 5 places with 2 drawn and 3 remaining, which the placeholders in the
    // captions show.
    TCurrentPrize prize;
    prize.Prize = QStringLiteral("一等奖");
    prize.PrizeName = QStringLiteral("苹果ipod");
    prize.Total = 5;
    prize.Drawn = 2;
    prize.Remaining = 3;
    prize.RoundCount = 1;
    // This captures prize and settings by reference. It is declared before the scene, so it is
    // destroyed after the scene's child controls that point at it.
    const TPlaceholderFunction placeholders(
        [&prize, &settings](const QString& name) { return PlaceholderValueOf(prize, settings, name); });

    // A default-constructed TSystemSettings supplies the background name, resolved under the
    // folder's Media path.
    TDemoScene scene(paths.MediaPath + settings.BackgroundPicture, size);

    // Each control is a child of the scene, so Qt deletes it with the scene; none is deleted by
    // hand.
    auto* title = new TALabel(&scene);
    title->setGeometry(0, 40, size.width(), 60);
    title->setTextFont(makeFont(QStringLiteral("黑体"), 35, kWhite));
    TAEffect titleEffect;
    titleEffect.shadow().setEnabled(true);
    titleEffect.gradual().setEnabled(true);
    titleEffect.gradual().setStyle(gsVertical);
    titleEffect.gradual().setStartColor(kWhite);
    titleEffect.gradual().setEndColor(kYellow);
    titleEffect.outline().setEnabled(true);
    titleEffect.outline().setColor(kDarkRed);
    titleEffect.outline().setLineSize(3);
    title->setEffect(titleEffect);
    title->setAlignment(taCenter);
    // Braced names are resolved through the placeholder source, which is attached to every text
    // control further down.
    title->setCaption(QStringLiteral("{主标题}"));

    auto* subtitle = new TALabel(&scene);
    subtitle->setGeometry(0, 101, size.width(), 50);
    subtitle->setTextFont(makeFont(QStringLiteral("黑体"), 30, kYellow));
    TAEffect shadowOnly;
    shadowOnly.shadow().setEnabled(true);
    subtitle->setEffect(shadowOnly);
    subtitle->setAlignment(taCenter);
    subtitle->setCaption(QStringLiteral("{副标题}"));

    makeCouplet(&scene, QStringLiteral("五福临门迎新春"), 40);
    // The right couplet is created at x 0 because its width is known only after AutoSize. At 1280
    // px wide with a 60 px couplet, it moves to x 1180.
    TACouplets* right = makeCouplet(&scene, QStringLiteral("万事如意庆丰年"), 0);
    right->move(size.width() - 40 - right->width(), 150);

    auto* prizeLine = new TALabel(&scene);
    // This centres a 520 px band: at 1280 px wide it spans x 380 to 900.
    prizeLine->setGeometry(size.width() / 2 - 260, 200, 520, 56);
    prizeLine->setTextFont(makeFont(QStringLiteral("黑体"), 24, kWhite));
    prizeLine->setEffect(shadowOnly);
    prizeLine->setAlignment(taCenter);
    prizeLine->setFillColor(kDarkRed);
    prizeLine->setStratAlpha(70);
    prizeLine->setEndAlpha(10);
    prizeLine->setGradualStyle(gsRadial);
    prizeLine->setCaption(QStringLiteral("{奖项名称}：{奖品名称}  已抽 {已抽名额} / {中奖名额}"));

#ifdef CORVALA_DEMO_HAS_IMAGE
    auto* picture = new TAImage(&scene);
    picture->setGeometry(size.width() / 2 - 110, 280, 220, 220);
    picture->setStretch(true);
    picture->setProportional(true);
    picture->setPictureName(paths.PrizePath + prize.PrizeName + QStringLiteral(".png"));
#endif
#ifdef CORVALA_DEMO_HAS_BUTTON
    auto* button = new TAButton(&scene);
    button->setGeometry(size.width() / 2 - 75, size.height() - 110, 150, 38);
    button->setNormalFile(paths.SkinsPath + QStringLiteral("Default/Menubutton1.png"));
    button->setHoverFile(paths.SkinsPath + QStringLiteral("Default/Menubutton2.png"));
    button->setStretch(true);
    button->setTextFont(makeFont(QStringLiteral("宋体"), 14, kWhite));
    button->setText(QStringLiteral("开始抽奖"));
#endif

    // The animated elements: a lace-framed marquee across the top, a
    // page-by-page one above the button, and two light boards beside the
    // prize picture.
    QList<TAGraphicControl*> animated;
    // The list collects the elements that are printed in window mode and stepped before the still
    // picture.
    animated << makeMarquee(&scene, QRect(0, 0, size.width(), 40),
                            QStringLiteral("热烈欢迎各位来宾莅临年度盛典 · 祝大家新春快乐，万事如意，阖家幸福！"),
                            rdShiftLeft, kYellow);
    // Clear of the picture menu at the bottom left and of the prize picture.
    const int pageWidth = std::min(600, size.width() - 2 * 270);
    // The board fills the gap between 130 px from centre and 260 px further out, clamped to
    // 80..200. At 1280 px: 640 − 390 = 250, which clamps to 200; at 1024 px it is 122.
    const int boardWidth = std::clamp(size.width() / 2 - 130 - 260, 80, 200);
    animated << makeMarquee(
        &scene, QRect((size.width() - pageWidth) / 2, size.height() - 170, pageWidth, 50),
        QStringLiteral("{奖项名称}：{奖品名称}，共 {中奖名额} 名，已抽 {已抽名额} 名，还剩 {剩余名额} 名"),
        rdSubPageLeft, kWhite);
    // The board's right edge sits 130 px left of centre, 20 px clear of the 220 px prize picture;
    // the second board starts 130 px right of centre.
    animated << makeLights(&scene, QRect(size.width() / 2 - 130 - boardWidth, 280, boardWidth, 220), lsCircular,
                           tmAroundMid);
    TAColorLights* textLights =
        makeLights(&scene, QRect(size.width() / 2 + 130, 280, boardWidth, 220), lsStaticText, tmLeftDiagonal);
    textLights->setCols(2);
    textLights->setRows(2);
    textLights->setCaption(QStringLiteral("恭喜发财"));
    textLights->lightStyle().setFontName(QStringLiteral("黑体"));
    textLights->lightStyle().setStyle(fsBold);
    textLights->lightStyle().setBrightness(60);
    animated << textLights;

    auto* menu = new TPNGMenu(&scene);
    const char16_t* captions[] = {u"打开当前抽奖任务", u"重新开始抽奖任务",
                                  u"补抽中奖名额...",  u"增加临时奖项...",
                                  u"显示中奖名单",     u"-",
                                  u"系统选项设置",     u"抽奖名单管理",
                                  u"中奖名单管理",     u"-",
                                  u"帮助和支持",       u"锁定屏幕",
                                  u"退出系统"};
    for (const char16_t* caption : captions) {
        menu->AddItem(QString::fromUtf16(caption));
    }
    menu->ApplySkin();
    // Places the menu at the bottom left. raise() puts it above the sibling controls created
    // before it where they overlap.
    menu->move(5, size.height() - 41 - menu->height() + 3);
    menu->raise();

    // The text elements read the demo prize, as a scene's read its own.
    for (TATextControl* text : scene.findChildren<TATextControl*>()) {
        text->setPlaceholderSource(&placeholders);
    }
    // The scene is shown first so that mapToGlobal and the hover event act on real geometry.
    scene.show();
    // One item under the pointer, as while choosing.
    if (TMenubar* hovered = menu->Item(1)) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), hovered->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(hovered, &enter);
    }
    // Delivers the pending show, hover and paint events before the scene is printed or grabbed.
    QApplication::processEvents();

    if (windowSeconds > 0) {
        scene.setWindowTitle(QStringLiteral("corvala 场景演示"));
        scene.move(0, 0);
        QTextStream out(stdout);
        for (const TAGraphicControl* element : animated) {
            const QRect area = element->geometry();
            // Prints one line per animated element in the form "Class WxH+X+Y", for example
            // "TAMarqueeText 1280x40+0+0".
            out << element->metaObject()->className() << u' ' << area.width() << u'x' << area.height() << u'+'
                << area.x() << u'+' << area.y() << u'\n';
        }
        out.flush();
        // The application quits after the given seconds, so exec() returns and its code becomes
        // the exit status.
        QTimer::singleShot(windowSeconds * 1000, &app, &QCoreApplication::quit);
        return app.exec();
    }

    // A still picture: the marquees after a second of running.
    for (int i = 0; i < 100; ++i) {
        for (TAGraphicControl* element : animated) {
            if (auto* marquee = qobject_cast<TAMarqueeText*>(element)) {
                marquee->Tick();
            }
        }
    }
    // The light boards advance by a single step, so each board shows a colour state past its
    // initial one.
    for (TAGraphicControl* element : animated) {
        if (auto* lights = qobject_cast<TAColorLights*>(element)) {
            lights->Step();
        }
    }
    QApplication::processEvents();

    // grab() renders the scene and all its children into a pixmap, which also works on the
    // offscreen platform.
    const QImage image = scene.grab().toImage();
    // QImage picks the file format from the extension of out. A failed save prints the path and
    // exits with status 1.
    if (!image.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    // On success only the output path is printed, so a calling script can read it.
    QTextStream(stdout) << out << u'\n';
    return 0;
}
