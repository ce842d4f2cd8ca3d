// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintKit.h"
#include "Pictures.h"
#include "TPictureSink.h"

#include <cmath>

using namespace PaintKit;

namespace {

// Sizes the main window and the draw window give these pictures at 1920 x 1080,
// so the default scene shows them pixel for pixel.
constexpr int kFormWidth = 1600;
// Both form pictures use this size. paintForm places the list, prize column and ribbon relative to
// w and h, so those parts follow a change here, while the title band and corner ornaments keep
// fixed pixel positions from the top left.
constexpr int kFormHeight = 870;
// One picture of this size is painted for each of the three button states that writeSkin saves.
constexpr QSize kMainButton(151, 49);
constexpr QSize kCloseButton(46, 44);
constexpr QSize kMenuButton(150, 38);
constexpr QSize kMenu(265, 425);
constexpr QSize kMenuItem(221, 34);
// The groove inside this picture is 6 pixels tall and centred: (41 - 6) / 2 = 17.5 from the top.
constexpr QSize kTrack(60, 41);
constexpr QSize kThumb(12, 22);
// The main bar picture is this tall and a fixed 1920 wide, independent of kFormWidth.
constexpr int kBarHeight = 41;

// Draws in a local frame whose origin is the given corner; dx and dy of +1 or -1 mirror that
// frame, so the same coordinates serve every corner. For example, (w - 6, 6) with dx -1 makes x
// grow leftward from the top-right corner. The save/restore pair keeps the translate and scale
// from reaching later drawing.
void cornerOrnament(QPainter& p, const TSkinTheme& t, const QPointF& corner, int dx, int dy)
{
    p.save();
    p.translate(corner);
    p.scale(dx, dy);
    const QColor c = withAlpha(t.trimLight, 230);
    // Only these three ornament kinds draw anything; any other value leaves the corner plain.
    switch (t.ornament) {
    case TSkinTheme::orClouds: {
        p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
        cloudCurl(p, QPointF(26, 26), 26, false);
        p.setPen(QPen(withAlpha(t.trim, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
        cloudCurl(p, QPointF(60, 18), 14, false);
        cloudCurl(p, QPointF(18, 60), 14, true);
        break;
    }
    case TSkinTheme::orCircuit: {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Two nested L-shaped traces, each with a chamfered bend, end in the four dot nodes drawn
        // below.
        p.drawPolyline(QPolygonF({QPointF(10, 90), QPointF(10, 30), QPointF(30, 10), QPointF(110, 10)}));
        p.drawPolyline(QPolygonF({QPointF(20, 70), QPointF(20, 36), QPointF(36, 20), QPointF(80, 20)}));
        p.setBrush(c);
        for (const QPointF& node : {QPointF(10, 90), QPointF(110, 10), QPointF(20, 70), QPointF(80, 20)}) {
            p.drawEllipse(node, 3.5, 3.5);
        }
        glow(p, QPointF(30, 10), 14, withAlpha(t.trimLight, 120));
        break;
    }
    case TSkinTheme::orFiligree: {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: start 90 and span 90 give the quarter arc
        // from the top round to the left, facing the corner.
        p.drawArc(QRectF(8, 8, 70, 70), 90 * 16, 90 * 16);
        p.drawArc(QRectF(16, 16, 46, 46), 90 * 16, 90 * 16);
        p.setPen(QPen(withAlpha(t.trim, 220), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(43, 8), QPointF(120, 8));
        p.drawLine(QPointF(8, 43), QPointF(8, 120));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(star(QPointF(24, 24), 7, 3));
        p.drawEllipse(QPointF(124, 8), 3, 3);
        p.drawEllipse(QPointF(8, 124), 3, 3);
        break;
    }
    }
    p.restore();
}

// A faint texture over the body that gives each skin its character.
void bodyTexture(QPainter& p, const TSkinTheme& t, const QRectF& r)
{
    // The clip keeps every texture inside the rounded body, so the loops below can overrun the
    // rectangle freely.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 20, 20);
    p.setClipPath(clip);
    switch (t.ornament) {
    case TSkinTheme::orClouds: {
        // Soft rays from the top centre, like stage light.
        const QPointF origin(r.center().x(), r.top() - 40);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 36; ++i) {
            // The 36 rays are spread from 10 to about 166 degrees. Since y grows downward, all of
            // them point into the body. For example, i = 0 gives 10 degrees and i = 35 gives 10 +
            // 35 * 160 / 36 ≈ 165.6. Each ray is a 2.2-degree wedge.
            const qreal a0 = qDegreesToRadians(10 + i * 160.0 / 36);
            const qreal a1 = a0 + qDegreesToRadians(2.2);
            const qreal len = r.width();
            QPainterPath ray;
            ray.moveTo(origin);
            ray.lineTo(origin + QPointF(std::cos(a0) * len, std::sin(a0) * len));
            ray.lineTo(origin + QPointF(std::cos(a1) * len, std::sin(a1) * len));
            ray.closeSubpath();
            // The gradient reaches transparent at half the body width from the origin, so the rays
            // fade out well before their tips.
            QRadialGradient g(origin, len * 0.5);
            g.setColorAt(0, withAlpha(t.trimLight, 26));
            g.setColorAt(1, withAlpha(t.trimLight, 0));
            p.setBrush(g);
            p.drawPath(ray);
        }
        break;
    }
    case TSkinTheme::orCircuit: {
        // A fine hexagon grid.
        p.setPen(QPen(withAlpha(t.trimLight, 16), 1));
        const qreal s = 22;
        // A flat-topped hexagon with circumradius s is s√3 tall (≈ 38.1 for 22). Columns are 3s
        // apart, and a second hexagon is offset by (1.5s, h/2), so the two tile the area. Both
        // loops run one cell past the right and bottom edges so the clipped edges are still
        // covered.
        const qreal h = s * std::sqrt(3.0);
        for (qreal y = r.top(); y < r.bottom() + h; y += h) {
            for (qreal x = r.left(); x < r.right() + 3 * s; x += 3 * s) {
                for (const QPointF& c : {QPointF(x, y), QPointF(x + 1.5 * s, y + h / 2)}) {
                    QPolygonF hex;
                    for (int k = 0; k < 6; ++k) {
                        const qreal a = qDegreesToRadians(60.0 * k);
                        hex << c + QPointF(s * std::cos(a), s * std::sin(a));
                    }
                    p.drawPolygon(hex);
                }
            }
        }
        break;
    }
    case TSkinTheme::orFiligree: {
        // Thin diagonal damask lines.
        p.setPen(QPen(withAlpha(t.trimLight, 14), 1));
        for (qreal x = r.left() - r.height(); x < r.right(); x += 18) {
            p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
            p.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
        }
        break;
    }
    }
    p.restore();
}

// State 1 moves each of the three body colours one step brighter, and state 2 moves them one step
// darker. Any other state value paints the normal look.
QImage paintMainButton(const TSkinTheme& t, int state)
{
    // state: 0 normal, 1 hover, 2 pressed
    QImage img = newImage(kMainButton.width(), kMainButton.height());
    QPainter p(&img);
    prepare(p);
    // The 1.5-pixel inset leaves a margin inside the image around the rimmed body.
    const QRectF r(1.5, 1.5, img.width() - 3, img.height() - 3);
    QColor light = t.bright;
    QColor base = t.body;
    QColor dark = t.deep;
    if (state == 1) {
        light = t.bright.lighter(125);
        base = t.bright;
        dark = t.body;
    } else if (state == 2) {
        light = t.body;
        base = t.deep;
        dark = t.deep.darker(130);
    }
    if (state == 1) {
        // The glow is painted before the body, so the body covers its centre and only the halo
        // around the edge shows.
        glow(p, r.center(), r.width() * 0.6, withAlpha(t.trimLight, 60));
    }
    // A corner radius of half the height gives a pill shape. The hover state uses the lighter trim
    // for the rim, and the pressed state passes a much lower last argument (0.15 instead of 0.42).
    glossyBody(p, r, r.height() / 2, light, base, dark, state == 1 ? t.trimLight : t.trim, 2.5,
               state == 2 ? 0.15 : 0.42);
    // A thin inner line keeps the rim crisp when the picture is stretched.
    p.setPen(QPen(withAlpha(t.trimLight, state == 2 ? 60 : 110), 1));
    p.setBrush(Qt::NoBrush);
    // The radius shrinks by the same 4 pixels as the rectangle, so the inner line stays parallel
    // to the rim: 49 - 3 = 46 tall gives radius 23 outside and 19 inside.
    p.drawRoundedRect(r.adjusted(4, 4, -4, -4), r.height() / 2 - 4, r.height() / 2 - 4);
    return img;
}

QImage paintCloseButton(const TSkinTheme& t, bool hover)
{
    QImage img = newImage(kCloseButton.width(), kCloseButton.height());
    QPainter p(&img);
    prepare(p);
    // A 34-pixel circle centred in 46 x 44 starts at (6, 5).
    const qreal d = 34;
    const QRectF r((img.width() - d) / 2, (img.height() - d) / 2, d, d);
    if (hover) {
        glow(p, r.center(), 23, withAlpha(t.trimLight, 140));
    }
    glossyBody(p, r, d / 2, hover ? t.bright.lighter(120) : t.bright, hover ? t.bright : t.body, t.deep,
               hover ? t.trimLight : t.trim, 2.2, 0.35);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    // The cross arms run 7.5 pixels each way from the centre, so each diagonal spans 15 by 15
    // pixels.
    const qreal k = 7.5;
    p.drawLine(r.center() + QPointF(-k, -k), r.center() + QPointF(k, k));
    p.drawLine(r.center() + QPointF(k, -k), r.center() + QPointF(-k, k));
    return img;
}

QImage paintMenuButton(const TSkinTheme& t, bool hover)
{
    QImage img = newImage(kMenuButton.width(), kMenuButton.height());
    QPainter p(&img);
    prepare(p);
    // The body is 33 pixels tall inside the 38-pixel picture: 2.5 pixels are left above and below.
    const QRectF r(1.5, 2.5, img.width() - 3, img.height() - 5);
    glossyBody(p, r, 8, hover ? t.bright.lighter(118) : t.bright, hover ? t.bright : t.body, t.deep,
               hover ? t.trimLight : t.trim, 2, 0.38);
    // Three menu lines at the left edge; the caption is centred by the button.
    p.setPen(QPen(withAlpha(t.trimLight, 235), 2.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // The three lines sit at centre - 6, centre and centre + 6, each running from x 14 to 28.
        const qreal y = r.center().y() - 6 + 6 * i;
        p.drawLine(QPointF(14, y), QPointF(28, y));
    }
    return img;
}

QImage paintMainbar(const TSkinTheme& t)
{
    QImage img = newImage(1920, kBarHeight);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, img.width(), img.height());
    // The base fill is a three-stop vertical gradient darkening toward the bottom. The strips
    // below are painted over it in order.
    p.fillRect(r, vertical(r, {t.body, t.deep, t.deep.darker(140)}));
    // Light from above on the upper half and a bright metallic top edge.
    p.fillRect(QRectF(0, 2, r.width(), 18),
               vertical(QRectF(0, 2, 1, 18), {QColor(255, 255, 255, 46), QColor(255, 255, 255, 0)}));
    p.fillRect(QRectF(0, 0, r.width(), 2), vertical(QRectF(0, 0, 1, 2), {t.trimLight, t.trim}));
    p.fillRect(QRectF(0, 2, r.width(), 1), withAlpha(t.trimDark, 200));
    // The bottom row is darkened to separate the bar from whatever lies below it.
    p.fillRect(QRectF(0, r.height() - 1, r.width(), 1), withAlpha(Qt::black, 120));
    return img;
}

QImage paintMenu(const TSkinTheme& t)
{
    QImage img = newImage(kMenu.width(), kMenu.height());
    QPainter p(&img);
    prepare(p);
    // The 1-pixel inset keeps the outline, and the metal stroke drawn along it at the end, inside
    // the image.
    const QRectF r(1, 1, img.width() - 2, img.height() - 2);
    QPainterPath outline;
    outline.addRoundedRect(r, 10, 10);
    // The item column is light (idle captions are black), the side strip
    // carries the white vertical caption.
    p.setPen(Qt::NoPen);
    // The fill ends slightly blended toward the trim colour at the bottom.
    p.setBrush(vertical(r, {t.panel, mix(t.panel, t.trim, 0.18)}));
    p.drawPath(outline);
    // Clipping to the outline makes the square strip and stripes follow the rounded corners.
    p.save();
    p.setClipPath(outline);
    // The strip is 34 pixels wide, followed by a 2-pixel trim line at x 34 to 36.
    const QRectF strip(0, 0, 34, img.height());
    p.fillRect(strip, vertical(strip, {t.bright, t.body, t.deep}));
    // The gradient is laid out over the full strip height, so the line's colours run top to bottom
    // like the strip.
    p.fillRect(QRectF(34, 0, 2, img.height()), vertical(strip, {t.trimLight, t.trim, t.trimDark}));
    // Small ornaments at the ends of the strip.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(t.trimLight, 220));
    // The star is centred on the strip, 12 pixels above the bottom edge.
    p.drawPath(star(QPointF(17, img.height() - 12), 6, 2.6));
    // Faint stripes behind the items.
    p.setPen(QPen(withAlpha(t.trim, 40), 1));
    // The stripes are 34 pixels apart, the height of a menu item, starting at y 49 and stopping
    // before 413: eleven lines from 49 to 389. The 0.5 offset puts each 1-pixel line on a pixel
    // row so it stays sharp.
    for (int y = 15 + 34; y < img.height() - 12; y += 34) {
        p.drawLine(QPointF(46, y + 0.5), QPointF(img.width() - 16, y + 0.5));
    }
    // Restoring drops the clip before the metal stroke, so the rim is drawn on both sides of the
    // outline instead of only its inner half.
    p.restore();
    metalStroke(p, outline, r, t.trimLight, t.trim, t.trimDark, 2);
    return img;
}

QImage paintMenubar(const TSkinTheme& t)
{
    QImage img = newImage(kMenuItem.width(), kMenuItem.height());
    QPainter p(&img);
    prepare(p);
    const QRectF r(1, 2, img.width() - 2, img.height() - 4);
    glossyBody(p, r, 6, t.bright.lighter(110), t.bright, t.body, t.trim, 1.4, 0.30);
    // An accent at the left, where the caption starts at x = 20.
    p.setPen(Qt::NoPen);
    p.setBrush(t.trimLight);
    QPainterPath diamond;
    // The diamond is 8 wide and 10 tall, centred at x 10, so it ends at x 14, before the caption.
    const QPointF c(10, r.center().y());
    diamond.moveTo(c + QPointF(0, -5));
    diamond.lineTo(c + QPointF(4, 0));
    diamond.lineTo(c + QPointF(0, 5));
    diamond.lineTo(c + QPointF(-4, 0));
    diamond.closeSubpath();
    p.drawPath(diamond);
    return img;
}

QImage paintTrackBar(const TSkinTheme& t)
{
    QImage img = newImage(kTrack.width(), kTrack.height());
    QPainter p(&img);
    prepare(p);
    // The volume bar draws its tick marks over a 4-pixel band in the middle.
    const QRectF groove(2, (kTrack.height() - 6) / 2.0, kTrack.width() - 4, 6);
    p.setPen(QPen(withAlpha(t.trim, 200), 1));
    p.setBrush(vertical(groove, {QColor(0, 0, 0, 200), withAlpha(t.deep, 220)}));
    p.drawRoundedRect(groove, 3, 3);
    return img;
}

QImage paintThumb(const TSkinTheme& t)
{
    QImage img = newImage(kThumb.width(), kThumb.height());
    QPainter p(&img);
    prepare(p);
    const QRectF r(1, 1, img.width() - 2, img.height() - 2);
    // The thumb uses the trim colours for its body and a still darker rim.
    glossyBody(p, r, 4, t.trimLight, t.trim, t.trimDark, t.trimDark.darker(130), 1, 0.35);
    p.setPen(QPen(withAlpha(t.trimDark.darker(150), 200), 1));
    // Three grip lines run at centre - 3, centre and centre + 3, inset 3 pixels from each side of
    // the 10-pixel-wide body.
    for (int i = -1; i <= 1; ++i) {
        const qreal y = r.center().y() + i * 3;
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
    return img;
}

} // namespace

// Four themes are returned. The first two differ only in their folder, so the same look is written
// into two skin folders.
QList<TSkinTheme> shippedSkins()
{
    // The fields are given positionally, so the name, colours and ornament must follow
    // TSkinTheme's member order.
    const TSkinTheme red{QStringLiteral("Default"), QColor(0x5E, 0x00, 0x09), QColor(0xA5, 0x0F, 0x1E),
                         QColor(0xD8, 0x26, 0x2F),  QColor(0xE8, 0xB8, 0x4A), QColor(0xFF, 0xEA, 0xA6),
                         QColor(0x9A, 0x6A, 0x12),  QColor(0xFF, 0xF6, 0xE2), QColor(0x3A, 0x00, 0x06),
                         TSkinTheme::orClouds};
    TSkinTheme namedRed = red;
    // The red look also as a named skin, so it can be chosen back after
    // another one; its name sorts first among the shipped skins.
    namedRed.folder = QStringLiteral("中国红");
    const TSkinTheme blue{QStringLiteral("科技蓝"), QColor(0x04, 0x12, 0x2C), QColor(0x0B, 0x36, 0x74),
                          QColor(0x17, 0x67, 0xC6), QColor(0x4F, 0xCF, 0xFF), QColor(0xC8, 0xF4, 0xFF),
                          QColor(0x1A, 0x6E, 0x9A), QColor(0xEC, 0xF6, 0xFF), QColor(0x02, 0x0A, 0x1A),
                          TSkinTheme::orCircuit};
    const TSkinTheme gold{QStringLiteral("金色典雅"), QColor(0x26, 0x17, 0x07), QColor(0x55, 0x37, 0x12),
                          QColor(0x86, 0x5C, 0x22),   QColor(0xF0, 0xCB, 0x6E), QColor(0xFF, 0xF3, 0xC8),
                          QColor(0xA0, 0x78, 0x20),   QColor(0xFF, 0xF8, 0xE8), QColor(0x19, 0x10, 0x05),
                          TSkinTheme::orFiligree};
    // The unnamed default comes first in the list.
    return {red, namedRed, blue, gold};
}

QImage paintForm(const TSkinTheme& t, int w, int h, bool wide)
{
    // Layers are painted back to front: halo, body, glow, texture, title band, rule, prize column,
    // list, ribbon, and finally rims and ornaments. wide only removes the prize column and moves
    // the list's left edge.
    QImage img = newImage(w, h);
    QPainter p(&img);
    prepare(p);

    const QRectF outer(4, 4, w - 8, h - 8);
    QPainterPath outline;
    outline.addRoundedRect(outer, 24, 24);

    // A soft dark halo lifts the frame off any background.
    for (int i = 4; i >= 1; --i) {
        // The loop runs i = 4 down to 1. The widest pen (8 pixels) is the faintest (alpha 18) and
        // the narrowest (2 pixels) the darkest (alpha 72), so the halo darkens toward the frame
        // edge.
        p.setPen(QPen(QColor(0, 0, 0, 18 * (5 - i)), i * 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outer, 24, 24);
    }

    p.setPen(Qt::NoPen);
    p.setBrush(vertical(outer, {t.bright, t.body, t.body, t.deep}));
    p.drawPath(outline);
    p.save();
    p.setClipPath(outline);
    // The glow is centred at the top middle and clipped to the frame, so it only brightens the
    // body.
    glow(p, QPointF(w / 2.0, 10), w * 0.42, withAlpha(t.bright.lighter(130), 120));
    p.restore();
    // bodyTexture clips and restores on its own, so no save is needed around it here.
    bodyTexture(p, t, outer);

    // Title band: the draw title sits at y 10..62 across the frame.
    const QRectF band(outer.left() + 6, outer.top() + 6, outer.width() - 12, 58);
    p.save();
    p.setClipPath(outline);
    p.fillRect(band, vertical(band, {QColor(0, 0, 0, 0), QColor(0, 0, 0, 60)}));
    p.restore();
    const qreal lineY = 66;
    // The gradient is laid out over the full frame width and fades to clear at both ends, with the
    // lighter trim in the middle.
    QLinearGradient line(QPointF(outer.left(), 0), QPointF(outer.right(), 0));
    line.setColorAt(0, withAlpha(t.trim, 0));
    line.setColorAt(0.12, t.trim);
    line.setColorAt(0.5, t.trimLight);
    line.setColorAt(0.88, t.trim);
    line.setColorAt(1, withAlpha(t.trim, 0));
    p.fillRect(QRectF(outer.left() + 20, lineY, outer.width() - 40, 2), line);

    // Prize column: light so that the black prize name reads on it. The
    // wide frame, shown while the list is widened over the column, has none.
    if (!wide) {
        // With 1600 x 870, the column is about 505 wide and 700 tall, starting at (14, 74). It is
        // drawn as a shadow copy offset 3 pixels down, then the panel fill, then a metal rim.
        const QRectF prize(14, 74, w / 3.0 - 28, h - 74 - 96);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(prize.translated(0, 3), 14, 14);
        p.setBrush(vertical(prize, {t.panel, mix(t.panel, t.trim, 0.22)}));
        p.drawRoundedRect(prize, 14, 14);
        QPainterPath prizeEdge;
        prizeEdge.addRoundedRect(prize, 14, 14);
        metalStroke(p, prizeEdge, prize, t.trimLight, t.trim, t.trimDark, 2);
    }

    // The rolling list area: from a third of the width to 20 from the right,
    // 65 from the top to 90 above the bottom; in the wide frame from the
    // prize column's left edge.
    const qreal listLeft = wide ? 14.0 : w / 3.0;
    const QRectF list(listLeft, 65 + 8, w - 20 - listLeft, h - 90 - 65 - 8);
    QPainterPath listPath;
    listPath.addRoundedRect(list, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(list, {t.inset, mix(t.inset, t.body, 0.35), t.inset}));
    p.drawPath(listPath);
    p.save();
    p.setClipPath(listPath);
    glow(p, list.center(), list.width() * 0.55, withAlpha(t.body, 120));
    // A 16-pixel shadow at the top inside the list makes it look inset.
    p.fillRect(QRectF(list.left(), list.top(), list.width(), 16),
               vertical(QRectF(0, list.top(), 1, 16), {QColor(0, 0, 0, 120), QColor(0, 0, 0, 0)}));
    p.restore();
    metalStroke(p, listPath, list, t.trimLight, t.trim, t.trimDark, 2);

    // A light ribbon behind the second tip line (dark text by default).
    const QRectF ribbon(22, h - 57, 720, 30);
    QLinearGradient rg(ribbon.topLeft(), ribbon.topRight());
    rg.setColorAt(0, withAlpha(mix(t.panel, t.trim, 0.25), 130));
    rg.setColorAt(0.6, withAlpha(mix(t.panel, t.trim, 0.25), 60));
    rg.setColorAt(1, withAlpha(t.panel, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(rg);
    p.drawRoundedRect(ribbon, 6, 6);

    // Rims and corner ornaments last, over everything.
    metalStroke(p, outline, outer, t.trimLight, t.trim, t.trimDark, 6);
    p.setPen(QPen(withAlpha(t.trimLight, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(8, 8, -8, -8), 18, 18);
    // The same ornament is drawn at the top-left and, mirrored, at the top-right corner.
    cornerOrnament(p, t, QPointF(6, 6), 1, 1);
    cornerOrnament(p, t, QPointF(w - 6, 6), -1, 1);
    // The bottom corners stay plain: the tip lines start at the left edge.
    return img;
}

void writeSkin(TPictureSink& sink, const TSkinTheme& t)
{
    // Every picture goes into Skins/<folder>/ under a fixed file name. The loop below names state
    // 0 Button1.png, state 1 Button2.png and state 2 Button3.png.
    const QString dir = QStringLiteral("Skins/") + t.folder + u'/';
    sink.save(dir + QStringLiteral("form.png"), paintForm(t, kFormWidth, kFormHeight, false));
    sink.save(dir + QStringLiteral("formwide.png"), paintForm(t, kFormWidth, kFormHeight, true));
    for (int state = 0; state < 3; ++state) {
        sink.save(dir + QStringLiteral("Button%1.png").arg(state + 1), paintMainButton(t, state));
    }
    sink.save(dir + QStringLiteral("CloseButton1.png"), paintCloseButton(t, false));
    sink.save(dir + QStringLiteral("CloseButton2.png"), paintCloseButton(t, true));
    sink.save(dir + QStringLiteral("Menubutton1.png"), paintMenuButton(t, false));
    sink.save(dir + QStringLiteral("Menubutton2.png"), paintMenuButton(t, true));
    sink.save(dir + QStringLiteral("Mainbar.png"), paintMainbar(t));
    sink.save(dir + QStringLiteral("Menu.png"), paintMenu(t));
    sink.save(dir + QStringLiteral("Menubar.png"), paintMenubar(t));
    sink.save(dir + QStringLiteral("TrackBar.png"), paintTrackBar(t));
    sink.save(dir + QStringLiteral("TrackThumb.png"), paintThumb(t));
}
