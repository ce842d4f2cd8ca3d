// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintKit.h"
#include "Pictures.h"
#include "TPictureSink.h"

using namespace PaintKit;

namespace {

// Each prize picture is a 512 x 512 square; all coordinates below are absolute within it.
constexpr int kSize = 512;

const QColor kGold(0xF2, 0xC9, 0x5C);
const QColor kGoldLight(0xFF, 0xEC, 0xAE);
const QColor kGoldDark(0xA8, 0x74, 0x18);
const QColor kRed(0xD0, 0x14, 0x24);
const QColor kRedLight(0xF0, 0x44, 0x4C);
const QColor kRedDark(0x7A, 0x02, 0x10);

// A soft floor shadow and a warm halo behind the object.
void stage(QPainter& p, qreal floorY, qreal width)
{
    // A warm halo centred 10 px above the canvas centre with a radius of 0.46 × 512 ≈ 235 px.
    glow(p, QPointF(kSize / 2.0, kSize / 2.0 - 10), kSize * 0.46, QColor(255, 214, 120, 70));
    // The shadow is a round radial gradient squashed vertically. The translate–scale–translate
    // keeps the line at floorY fixed while scaling the height to 16%, e.g. width 360 gives an
    // ellipse 180 px by 28.8 px in radius.
    QRadialGradient s(QPointF(kSize / 2.0, floorY), width / 2);
    s.setColorAt(0, QColor(0, 0, 0, 110));
    s.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(0, floorY);
    p.scale(1, 0.16);
    p.translate(0, -floorY);
    p.setPen(Qt::NoPen);
    p.setBrush(s);
    p.drawEllipse(QPointF(kSize / 2.0, floorY), width / 2, width / 2);
    p.restore();
}

// A highlight: a glow 2.2 × the size, then a thin star whose inner radius is 22% of its outer
// radius.
void sparkle(QPainter& p, const QPointF& c, qreal s)
{
    glow(p, c, s * 2.2, QColor(255, 245, 210, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 252, 235));
    p.drawPath(star(c, s, s * 0.22, -90));
}

// Layers are painted back to front: stage, box body, lid, the shadow under the lid, ribbons, bow
// loops and tails, knot, then sparkles.
QImage giftBox()
{
    QImage img = newImage(kSize, kSize);
    QPainter p(&img);
    prepare(p);
    // The floor at y 452 sits just below the box bottom at 448.
    stage(p, 452, 360);
    // Box body and lid.
    const QRectF body(116, 236, 280, 212);
    p.setPen(Qt::NoPen);
    // A horizontal gradient, dark at both edges and red across the middle, which makes the box
    // look rounded.
    QLinearGradient bg(body.topLeft(), body.topRight());
    bg.setColorAt(0, kRedDark);
    bg.setColorAt(0.3, kRed);
    bg.setColorAt(0.75, kRed);
    bg.setColorAt(1, kRedDark);
    p.setBrush(bg);
    p.drawRoundedRect(body, 6, 6);
    const QRectF lid(100, 186, 312, 60);
    glossyBody(p, lid, 8, kRedLight, kRed, kRedDark, kRedDark, 0, 0.35);
    // A shadow strip starting at the lid's bottom edge (186 + 60 = 246).
    p.fillRect(QRectF(116, 246, 280, 10), QColor(0, 0, 0, 60));
    // Ribbons.
    const auto ribbon = [&p](const QRectF& r) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, kGoldDark);
        g.setColorAt(0.45, kGoldLight);
        g.setColorAt(1, kGoldDark);
        p.fillRect(r, g);
    };
    // The vertical ribbon is centred on x 256 (234 + 22) and runs from the lid top to the box
    // bottom.
    ribbon(QRectF(234, 186, 44, 262));
    // The ribbon across the lid; a 1 px wide rect carries the vertical gradient.
    p.fillRect(QRectF(100, 202, 312, 26), vertical(QRectF(0, 202, 1, 26), {kGoldLight, kGold, kGoldDark}));
    // Bow: two loops and two tails.
    p.setPen(QPen(kGoldDark, 2));
    // side = −1 and 1 mirror the loops and tails about the centre line x 256.
    for (int side : {-1, 1}) {
        QPainterPath loop;
        loop.moveTo(256, 186);
        loop.cubicTo(256 + side * 40, 96, 256 + side * 140, 110, 256 + side * 96, 176);
        loop.cubicTo(256 + side * 80, 196, 256 + side * 30, 192, 256, 186);
        QLinearGradient g(QPointF(256, 100), QPointF(256, 190));
        g.setColorAt(0, kGoldLight);
        g.setColorAt(1, kGold);
        p.setBrush(g);
        p.drawPath(loop);
        QPainterPath tail;
        tail.moveTo(256, 190);
        tail.lineTo(256 + side * 60, 250);
        tail.lineTo(256 + side * 44, 256);
        tail.lineTo(256 + side * 54, 268);
        tail.lineTo(256 + side * 8, 196);
        tail.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(tail);
    }
    // The knot is drawn last so it hides the point where the loops and tails meet.
    glossyBody(p, QRectF(236, 168, 40, 34), 10, kGoldLight, kGold, kGoldDark, kGoldDark, 1.5, 0.4);
    sparkle(p, QPointF(382, 176), 16);
    sparkle(p, QPointF(136, 132), 11);
    sparkle(p, QPointF(420, 300), 9);
    return img;
}

QImage musicPlayer()
{
    QImage img = newImage(kSize, kSize);
    QPainter p(&img);
    prepare(p);
    stage(p, 470, 240);
    // A slim portable music player in champagne metal with a click wheel.
    const QRectF body(156, 56, 200, 400);
    // The champagne body is drawn first; the screen and wheel are layered on it.
    glossyBody(p, body, 30, QColor(0xF6, 0xF2, 0xEA), QColor(0xD8, 0xD2, 0xC6), QColor(0xA8, 0xA0, 0x94),
               QColor(0x8A, 0x84, 0x78), 2, 0.3);
    const QRectF screen(176, 80, 160, 140);
    p.setPen(QPen(QColor(0x30, 0x30, 0x34), 3));
    p.setBrush(vertical(screen, {QColor(0x2A, 0x6E, 0xD8), QColor(0x12, 0x2C, 0x6A)}));
    p.drawRoundedRect(screen, 8, 8);
    // Screen content: a note and a progress bar.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    // Two note heads whose stems, x 246–252 and 296–302, are joined at the top by the slanted
    // beam.
    p.drawEllipse(QPointF(236, 170), 14, 11);
    p.drawEllipse(QPointF(286, 160), 14, 11);
    p.drawRect(QRectF(246, 106, 6, 64));
    p.drawRect(QRectF(296, 96, 6, 64));
    QPainterPath beam;
    beam.moveTo(246, 106);
    beam.lineTo(302, 96);
    beam.lineTo(302, 110);
    beam.lineTo(246, 120);
    beam.closeSubpath();
    p.drawPath(beam);
    p.setBrush(QColor(255, 255, 255, 80));
    // The progress track is 128 px at alpha 80; the 76 px fill over it shows about 59% played.
    p.drawRoundedRect(QRectF(192, 198, 128, 6), 3, 3);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(QRectF(192, 198, 76, 6), 3, 3);
    // Screen gloss.
    QPainterPath gloss;
    // A triangular gloss over the upper left of the screen, from its top edge down the left side
    // to y 180.
    gloss.moveTo(176, 80);
    gloss.lineTo(336, 80);
    gloss.lineTo(176, 180);
    gloss.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(gloss);
    // Click wheel.
    const QPointF wc(256, 340);
    p.setPen(QPen(QColor(0xB8, 0xB2, 0xA6), 1.5));
    p.setBrush(
        vertical(QRectF(wc.x() - 72, wc.y() - 72, 144, 144), {QColor(0xFF, 0xFF, 0xFF), QColor(0xE6, 0xE2, 0xDA)}));
    p.drawEllipse(wc, 72, 72);
    p.setBrush(
        vertical(QRectF(wc.x() - 26, wc.y() - 26, 52, 52), {QColor(0xD8, 0xD2, 0xC6), QColor(0xF4, 0xF0, 0xE8)}));
    p.drawEllipse(wc, 26, 26);
    p.setFont(uiFont(15, true));
    p.setPen(QColor(0x8A, 0x84, 0x78));
    p.drawText(QRectF(wc.x() - 40, wc.y() - 66, 80, 26), Qt::AlignCenter, QStringLiteral("MENU"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x84, 0x78));
    // dir = 1 points the triangle right and −1 points it left. Pairs 6 px apart overlap into
    // double arrows.
    const auto triangle = [&p](const QPointF& c, qreal dir) {
        p.drawPolygon(QPolygonF({c + QPointF(dir * 6, 0), c + QPointF(-dir * 4, -6), c + QPointF(-dir * 4, 6)}));
    };
    triangle(wc + QPointF(50, 0), 1);
    triangle(wc + QPointF(56, 0), 1);
    triangle(wc + QPointF(-50, 0), -1);
    triangle(wc + QPointF(-56, 0), -1);
    // The play triangle and two pause bars at the bottom of the wheel.
    p.drawPolygon(QPolygonF({wc + QPointF(-7, 42), wc + QPointF(3, 49), wc + QPointF(-7, 56)}));
    p.drawRect(QRectF(wc.x() + 5, wc.y() + 42, 3, 14));
    p.drawRect(QRectF(wc.x() + 10, wc.y() + 42, 3, 14));
    sparkle(p, QPointF(350, 76), 14);
    sparkle(p, QPointF(150, 250), 9);
    return img;
}

QImage suitcase()
{
    QImage img = newImage(kSize, kSize);
    QPainter p(&img);
    prepare(p);
    stage(p, 470, 300);
    // Telescopic handle.
    p.setPen(Qt::NoPen);
    // One vertical gradient shades both handle rods.
    p.setBrush(vertical(QRectF(0, 40, 1, 100), {QColor(0xC8, 0xCC, 0xD2), QColor(0x80, 0x86, 0x90)}));
    p.drawRect(QRectF(206, 64, 12, 80));
    p.drawRect(QRectF(294, 64, 12, 80));
    glossyBody(p, QRectF(196, 44, 120, 28), 12, QColor(0x50, 0x50, 0x58), QColor(0x2A, 0x2A, 0x30),
               QColor(0x14, 0x14, 0x18), QColor(0x10, 0x10, 0x12), 1, 0.3);
    // Shell with ribs.
    const QRectF shell(132, 132, 248, 318);
    QLinearGradient sg(shell.topLeft(), shell.topRight());
    sg.setColorAt(0, kRedDark);
    sg.setColorAt(0.18, kRed);
    sg.setColorAt(0.5, kRedLight);
    sg.setColorAt(0.82, kRed);
    sg.setColorAt(1, kRedDark);
    p.setBrush(sg);
    p.drawRoundedRect(shell, 28, 28);
    p.setPen(QPen(QColor(0x5A, 0x00, 0x08, 150), 3));
    for (int i = 1; i <= 4; ++i) {
        // Ribs at fifths of the shell width: 132 + 248·i/5 gives 181.6, 231.2, 280.8 and 330.4.
        // The light lines are offset 3 px to the right as highlights.
        const qreal x = shell.left() + shell.width() * i / 5;
        p.drawLine(QPointF(x, shell.top() + 26), QPointF(x, shell.bottom() - 26));
    }
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    for (int i = 1; i <= 4; ++i) {
        const qreal x = shell.left() + shell.width() * i / 5 + 3;
        p.drawLine(QPointF(x, shell.top() + 26), QPointF(x, shell.bottom() - 26));
    }
    // Zip line and gold badge.
    p.setPen(QPen(QColor(0x30, 0x00, 0x04, 200), 4));
    p.drawLine(QPointF(shell.left() + 4, 214), QPointF(shell.right() - 4, 214));
    p.setPen(Qt::NoPen);
    glossyBody(p, QRectF(226, 176, 60, 24), 5, kGoldLight, kGold, kGoldDark, kGoldDark, 1, 0.4);
    // Wheels.
    for (qreal x : {166.0, 346.0}) {
        p.setBrush(QColor(0x20, 0x20, 0x24));
        p.drawRoundedRect(QRectF(x - 18, 444, 36, 14), 4, 4);
        p.setBrush(vertical(QRectF(0, 452, 1, 24), {QColor(0x60, 0x60, 0x68), QColor(0x18, 0x18, 0x1C)}));
        p.drawEllipse(QPointF(x, 462), 12, 12);
    }
    sparkle(p, QPointF(372, 150), 15);
    sparkle(p, QPointF(140, 300), 9);
    return img;
}

QImage usbDrive()
{
    QImage img = newImage(kSize, kSize);
    QPainter p(&img);
    prepare(p);
    stage(p, 440, 360);
    // The origin moves to the canvas centre and the drive is drawn tilted by −35°. The stage is
    // drawn before this so its shadow stays level.
    p.translate(256, 256);
    p.rotate(-35);
    // Metal connector with its two windows.
    const QRectF plug(-60, -250, 120, 118);
    p.setPen(QPen(QColor(0x70, 0x76, 0x80), 2));
    QLinearGradient mg(plug.topLeft(), plug.topRight());
    mg.setColorAt(0, QColor(0x9A, 0xA0, 0xAA));
    mg.setColorAt(0.45, QColor(0xF2, 0xF4, 0xF8));
    mg.setColorAt(1, QColor(0x8A, 0x90, 0x9A));
    p.setBrush(mg);
    p.drawRoundedRect(plug, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x44, 0x4C));
    p.drawRect(QRectF(-34, -228, 20, 20));
    p.drawRect(QRectF(14, -228, 20, 20));
    // Body: red with a gold band and a key-ring loop.
    const QRectF body(-86, -140, 172, 330);
    p.setPen(QPen(QColor(0xA0, 0xA4, 0xAC), 5));
    p.setBrush(Qt::NoBrush);
    // The key ring is drawn before the body so the body overlaps its top.
    p.drawEllipse(QPointF(0, 212), 26, 26);
    p.setPen(Qt::NoPen);
    QLinearGradient bg(body.topLeft(), body.topRight());
    bg.setColorAt(0, kRedDark);
    bg.setColorAt(0.3, kRedLight);
    bg.setColorAt(0.7, kRed);
    bg.setColorAt(1, kRedDark);
    p.setBrush(bg);
    p.drawRoundedRect(body, 30, 30);
    QLinearGradient gb(QPointF(-86, 0), QPointF(86, 0));
    gb.setColorAt(0, kGoldDark);
    gb.setColorAt(0.45, kGoldLight);
    gb.setColorAt(1, kGoldDark);
    // The gold band carries the capacity text, centred in the same rect.
    p.fillRect(QRectF(-86, -10, 172, 42), gb);
    p.setFont(uiFont(30, true));
    p.setPen(kRedDark);
    p.drawText(QRectF(-86, -10, 172, 42), Qt::AlignCenter, QStringLiteral("64GB"));
    p.setBrush(QColor(0x20, 0x20, 0x24));
    p.drawEllipse(QPointF(0, 160), 10, 10);
    // Resetting the transform places the sparkles upright in canvas pixels.
    p.resetTransform();
    sparkle(p, QPointF(400, 120), 16);
    sparkle(p, QPointF(120, 360), 10);
    return img;
}

} // namespace

// Paints each prize picture and hands it to the sink under its file name below Prize/; the gift
// box is saved under the bracketed name.
void writePrizePictures(TPictureSink& sink)
{
    sink.save(QStringLiteral("Prize/[默认图片].png"), giftBox());
    sink.save(QStringLiteral("Prize/苹果ipod.png"), musicPlayer());
    sink.save(QStringLiteral("Prize/行李包.png"), suitcase());
    sink.save(QStringLiteral("Prize/优盘.png"), usbDrive());
}
