// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintKit.h"
#include "Pictures.h"
#include "TPictureSink.h"

#include <QRandomGenerator>

#include <cmath>

using namespace PaintKit;

namespace {

// All four backgrounds are painted at a fixed 1920x1080.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const QColor kGold(0xF2, 0xC9, 0x5C);
const QColor kGoldLight(0xFF, 0xEC, 0xAE);
const QColor kGoldDark(0xA8, 0x74, 0x18);

// An opaque RGB32 canvas on black, so partly transparent layers blend onto a solid base.
QImage canvas()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

void radialBase(QPainter& p, const QPointF& centre, const QColor& inner, const QColor& mid, const QColor& outer)
{
    // The radius is 1440 px. For the near-central centres used here, the farthest corner lies
    // about 0.8 of the way out (for festiveRed, about 1146 px), so the edges approach the outer
    // colour without fully reaching it.
    QRadialGradient g(centre, kWidth * 0.75);
    g.setColorAt(0, inner);
    g.setColorAt(0.55, mid);
    g.setColorAt(1, outer);
    p.fillRect(QRect(0, 0, kWidth, kHeight), g);
}

// Out-of-focus lights. The generator is seeded, so every build draws the
// same picture.
void bokeh(QPainter& p, quint32 seed, int count, const QList<QColor>& colours, qreal minR, qreal maxR,
           const QRectF& area)
{
    QRandomGenerator rng(seed);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(area.left() + rng.bounded(area.width()), area.top() + rng.bounded(area.height()));
        const qreal r = minR + rng.bounded(maxR - minR);
        // The colour index lies in [0, size). The list must not be empty.
        QColor col = colours[int(rng.bounded(int(colours.size())))];
        // Alpha falls in 30..119, so the discs vary from faint to moderately strong.
        col.setAlpha(30 + int(rng.bounded(90)));
        QRadialGradient g(c, r);
        // The disc is half as strong at its centre and full near its rim, then fades to nothing at
        // the edge, giving a brighter ring.
        g.setColorAt(0, withAlpha(col, col.alpha() / 2));
        g.setColorAt(0.85, col);
        g.setColorAt(1, withAlpha(col, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

// Draws count wedges evenly over spreadDeg from startDeg, each covering 45% of its slot. For
// festiveRed, 64 rays over 160° give 2.5° slots and 1.125° wedges. With y pointing down, angles
// from 10° to 170° fan downward from an origin above the top edge.
void rays(QPainter& p, const QPointF& origin, int count, const QColor& colour, qreal spreadDeg, qreal startDeg)
{
    p.save();
    p.setPen(Qt::NoPen);
    // 2304 px is longer than any distance across the canvas, so every wedge runs off the picture.
    const qreal len = kWidth * 1.2;
    for (int i = 0; i < count; ++i) {
        const qreal a0 = qDegreesToRadians(startDeg + i * spreadDeg / count);
        const qreal a1 = a0 + qDegreesToRadians(spreadDeg / count * 0.45);
        QPainterPath ray;
        ray.moveTo(origin);
        ray.lineTo(origin + QPointF(std::cos(a0) * len, std::sin(a0) * len));
        ray.lineTo(origin + QPointF(std::cos(a1) * len, std::sin(a1) * len));
        ray.closeSubpath();
        QRadialGradient g(origin, len * 0.7);
        g.setColorAt(0, colour);
        g.setColorAt(1, withAlpha(colour, 0));
        p.setBrush(g);
        p.drawPath(ray);
    }
    p.restore();
}

void firework(QPainter& p, const QPointF& c, qreal radius, const QColor& colour, quint32 seed)
{
    // Seeding per firework keeps each one's jitter fixed across builds.
    QRandomGenerator rng(seed);
    p.save();
    glow(p, c, radius * 0.5, withAlpha(colour, 90));
    const int spokes = 28;
    for (int i = 0; i < spokes; ++i) {
        // 28 spokes, each turned by up to 0.1 rad and 75–100% of the radius long. A spoke starts
        // at 20% of its length, fades in towards the tip and ends in a gold dot.
        const qreal a = 2 * M_PI * i / spokes + rng.bounded(0.1);
        const qreal len = radius * (0.75 + rng.bounded(0.25));
        const QPointF dir(std::cos(a), std::sin(a));
        QLinearGradient g(c + dir * len * 0.2, c + dir * len);
        g.setColorAt(0, withAlpha(colour, 0));
        g.setColorAt(1, withAlpha(colour, 220));
        p.setPen(QPen(QBrush(g), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + dir * len * 0.2, c + dir * len);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kGoldLight, 230));
        p.drawEllipse(c + dir * len, 2.6, 2.6);
    }
    p.restore();
}

void lantern(QPainter& p, const QPointF& top, qreal scale)
{
    // A round red palace lantern hanging on a cord, with gold caps and a
    // tassel.
    p.save();
    // The lantern is drawn in local units with the cord's top at the origin, so a scale of 0.6
    // shrinks the whole lantern, about 250 units tall, about the top point.
    p.translate(top);
    p.scale(scale, scale);
    p.setPen(QPen(kGoldDark, 2));
    p.drawLine(QPointF(0, 0), QPointF(0, 60));
    const QRectF body(-60, 70, 120, 100);
    glow(p, body.center(), 110, QColor(255, 80, 40, 70));
    QRadialGradient g(body.center() + QPointF(-18, -14), 80);
    g.setColorAt(0, QColor(0xFF, 0x6A, 0x3A));
    g.setColorAt(0.6, QColor(0xD8, 0x18, 0x1E));
    g.setColorAt(1, QColor(0x8A, 0x04, 0x0C));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(body);
    p.setPen(QPen(QColor(0xFF, 0xC0, 0x60, 140), 1.5));
    p.setBrush(Qt::NoBrush);
    // Ellipses at 35% and 70% of the body's width, plus the centre line, read as ribs.
    for (qreal k : {0.35, 0.7}) {
        p.drawEllipse(QRectF(-60 * k, 70, 120 * k, 100));
    }
    p.drawLine(QPointF(0, 70), QPointF(0, 170));
    const QRectF capTop(-28, 62, 56, 14);
    const QRectF capBottom(-28, 164, 56, 14);
    for (const QRectF& cap : {capTop, capBottom}) {
        glossyBody(p, cap, 3, kGoldLight, kGold, kGoldDark, kGoldDark, 1, 0.3);
    }
    // "福" on the lantern.
    p.setFont(uiFont(44, true));
    p.setPen(QColor(0xFF, 0xE0, 0x8A));
    p.drawText(body, Qt::AlignCenter, QStringLiteral("福"));
    p.setPen(QPen(kGold, 2));
    p.drawLine(QPointF(0, 178), QPointF(0, 196));
    // Nine strands fan out from 1.8-unit spacing at the top to 2.6 units at the bottom.
    for (int i = -4; i <= 4; ++i) {
        p.setPen(QPen(QColor(0xD8, 0x18, 0x1E), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(i * 1.8, 198), QPointF(i * 2.6, 250));
    }
    glossyBody(p, QRectF(-7, 192, 14, 10), 3, kGoldLight, kGold, kGoldDark, kGoldDark, 1, 0.2);
    p.restore();
}

void cloudBand(QPainter& p, qreal y, const QColor& colour, qreal size, quint32 seed)
{
    QRandomGenerator rng(seed);
    p.save();
    // The stroke width grows with the curl size: a 90 px curl gets a 7.5 px line.
    p.setPen(QPen(colour, size / 12, Qt::SolidLine, Qt::RoundCap));
    // Curls are 2.2 sizes apart, starting one size left of the canvas and ending one size past the
    // right edge, so the band has no gaps at the edges. Each is jittered and mirrored at random.
    for (qreal x = -size; x < kWidth + size; x += size * 2.2) {
        cloudCurl(p, QPointF(x + rng.bounded(size * 0.5), y + rng.bounded(size * 0.6)), size, rng.bounded(2) == 1);
    }
    p.restore();
}

QImage festiveRed()
{
    QImage img = canvas();
    QPainter p(&img);
    // Layer order matters: each later call paints over the earlier ones, and the vignette comes
    // last so it darkens everything.
    prepare(p);
    radialBase(p, QPointF(kWidth / 2.0, kHeight * 0.42), QColor(0xE2, 0x22, 0x2A), QColor(0x9C, 0x06, 0x14),
               QColor(0x48, 0x00, 0x08));
    rays(p, QPointF(kWidth / 2.0, -80), 64, QColor(0xFF, 0xD8, 0x80, 26), 160, 10);
    bokeh(p, 11, 140, {kGold, kGoldLight, QColor(0xFF, 0x9A, 0x3A)}, 6, 38, QRectF(0, 0, kWidth, kHeight));
    cloudBand(p, kHeight - 70, QColor(0xFF, 0xCC, 0x66, 70), 90, 5);
    cloudBand(p, kHeight - 150, QColor(0xFF, 0xCC, 0x66, 36), 70, 6);
    firework(p, QPointF(330, 90), 120, kGold, 1);
    firework(p, QPointF(1600, 80), 140, QColor(0xFF, 0xB0, 0x50), 2);
    firework(p, QPointF(960, 40), 80, kGoldLight, 3);
    // Lanterns in the side margins the draw frame leaves free.
    lantern(p, QPointF(80, 0), 1.0);
    lantern(p, QPointF(kWidth - 80, 0), 1.0);
    lantern(p, QPointF(60, 330), 0.6);
    lantern(p, QPointF(kWidth - 60, 330), 0.6);
    // A gentle vignette keeps the eye in the middle.
    QRadialGradient v(QPointF(kWidth / 2.0, kHeight / 2.0), kWidth * 0.7);
    // The vignette is clear within 60% of its 1344 px radius (about 806 px) and darkens towards
    // the corners.
    v.setColorAt(0.6, QColor(0, 0, 0, 0));
    v.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(img.rect(), v);
    return img;
}

QImage goldenGlory()
{
    QImage img = canvas();
    QPainter p(&img);
    prepare(p);
    radialBase(p, QPointF(kWidth / 2.0, kHeight * 0.35), QColor(0x6A, 0x46, 0x14), QColor(0x2A, 0x18, 0x06),
               QColor(0x0C, 0x06, 0x02));
    rays(p, QPointF(kWidth / 2.0, -120), 40, QColor(0xFF, 0xE2, 0x9A, 30), 150, 15);
    // Sweeping light ribbons.
    for (int i = 0; i < 4; ++i) {
        QPainterPath ribbon;
        // The four ribbons start at y 700, 760, 820 and 880, thicken from 3 to 9 px, and fade from
        // alpha 90 to 45.
        const qreal y0 = 700 + i * 60;
        ribbon.moveTo(-100, y0);
        ribbon.cubicTo(500, y0 - 260 + i * 30, 1300, y0 + 180 - i * 20, kWidth + 100, y0 - 200);
        QLinearGradient g(0, 0, kWidth, 0);
        g.setColorAt(0, withAlpha(kGold, 0));
        g.setColorAt(0.5, withAlpha(kGoldLight, 90 - i * 15));
        g.setColorAt(1, withAlpha(kGold, 0));
        p.setPen(QPen(QBrush(g), 3 + i * 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ribbon);
    }
    bokeh(p, 21, 110, {kGold, kGoldLight, QColor(0xE8, 0xA0, 0x40)}, 4, 34, QRectF(0, 0, kWidth, kHeight));
    // The sparkles use their own seed, so they do not shift when the bokeh count changes.
    QRandomGenerator rng(22);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const QPointF c(rng.bounded(double(kWidth)), rng.bounded(double(kHeight)));
        const qreal s = 3 + rng.bounded(7.0);
        glow(p, c, s * 3, QColor(255, 240, 200, 60));
        p.setBrush(QColor(255, 250, 230, 220));
        p.drawPath(star(c, s, s * 0.3, -90));
    }
    return img;
}

QImage techBlue()
{
    QImage img = canvas();
    QPainter p(&img);
    prepare(p);
    radialBase(p, QPointF(kWidth / 2.0, kHeight * 0.4), QColor(0x0E, 0x4E, 0xA8), QColor(0x04, 0x1E, 0x52),
               QColor(0x01, 0x06, 0x18));
    // A perspective floor grid below the horizon.
    const qreal horizon = kHeight * 0.62;
    p.save();
    p.setClipRect(QRectF(0, horizon, kWidth, kHeight - horizon));
    const QPointF vanish(kWidth / 2.0, horizon - 40);
    // 49 lines run from a vanishing point 40 px above the horizon to bottom-edge points 140 px
    // apart. The outermost, at ±3360 px, lie far outside the canvas, so the lines reach the side
    // edges; the clip hides them above the horizon.
    for (int i = -24; i <= 24; ++i) {
        QLinearGradient g(vanish, QPointF(vanish.x(), kHeight));
        g.setColorAt(0, QColor(0x4F, 0xCF, 0xFF, 0));
        g.setColorAt(1, QColor(0x4F, 0xCF, 0xFF, 110));
        p.setPen(QPen(QBrush(g), 1.4));
        p.drawLine(vanish, QPointF(kWidth / 2.0 + i * 140, kHeight));
    }
    for (int k = 1; k < 14; ++k) {
        // Squaring packs the cross lines near the horizon and spreads them toward the viewer. k=1
        // gives t≈0.005 and y≈672; k=13 gives t≈0.862 and y≈1023. Alpha rises with t from 20
        // toward 110.
        const qreal t = std::pow(k / 14.0, 2.0);
        const qreal y = horizon + t * (kHeight - horizon);
        p.setPen(QPen(QColor(0x4F, 0xCF, 0xFF, int(20 + 90 * t)), 1.2));
        p.drawLine(QPointF(0, y), QPointF(kWidth, y));
    }
    p.restore();
    glow(p, QPointF(kWidth / 2.0, horizon), 700, QColor(0x50, 0xC8, 0xFF, 70));
    p.fillRect(QRectF(0, horizon - 1, kWidth, 2), QColor(0xA0, 0xE8, 0xFF, 120));
    // Circuit traces in the upper corners.
    QRandomGenerator rng(31);
    // Side 0 is the left edge and side 1 the right. Each trace runs in from the canvas edge to x0,
    // steps 30 px down diagonally and ends in a dot.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 14; ++i) {
            const qreal x0 = side ? kWidth - 20 - rng.bounded(200.0) : 20 + rng.bounded(200.0);
            const qreal y0 = 40 + i * 42;
            const qreal dx = (side ? -1 : 1) * (60 + rng.bounded(160.0));
            QPolygonF trace({QPointF(side ? kWidth : 0, y0), QPointF(x0, y0), QPointF(x0 + dx * 0.4, y0 + 30),
                             QPointF(x0 + dx, y0 + 30)});
            p.setPen(QPen(QColor(0x4F, 0xCF, 0xFF, 70 + int(rng.bounded(80))), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(trace);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xC8, 0xF4, 0xFF, 200));
            p.drawEllipse(trace.last(), 3.5, 3.5);
        }
    }
    bokeh(p, 32, 120, {QColor(0x4F, 0xCF, 0xFF), QColor(0x9A, 0x7C, 0xFF), QColor(0xC8, 0xF4, 0xFF)}, 3, 26,
          QRectF(0, 0, kWidth, horizon));
    return img;
}

QImage springBlessing()
{
    QImage img = canvas();
    QPainter p(&img);
    prepare(p);
    radialBase(p, QPointF(kWidth / 2.0, kHeight / 2.0), QColor(0xD0, 0x18, 0x20), QColor(0xA0, 0x0A, 0x16),
               QColor(0x60, 0x02, 0x0A));
    // A tiled pattern of small clouds, faint like damask.
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x80, 26), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Rows are 90 px apart and columns 120 px apart, with odd rows shifted 60 px. Both loops run
    // one tile past the edge so the pattern has no gap at the right or bottom.
    for (int row = 0; row * 90 < kHeight + 90; ++row) {
        for (int col = 0; col * 120 < kWidth + 120; ++col) {
            cloudCurl(p, QPointF(col * 120 + (row % 2) * 60, row * 90), 34, (row + col) % 2 == 1);
        }
    }
    // Gold borders top and bottom with a bead line.
    for (const qreal y : {18.0, qreal(kHeight - 22)}) {
        // A gradient over a 4 px-high rectangle shades each border from light at its top to dark
        // at its bottom.
        p.fillRect(QRectF(0, y, kWidth, 4), vertical(QRectF(0, y, 1, 4), {kGoldLight, kGoldDark}));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kGold, 200));
        for (int x = 10; x < kWidth; x += 26) {
            p.drawEllipse(QPointF(x, y + 12 * (y < 100 ? 1 : -1)), 3, 3);
        }
    }
    // Plum branches in the lower corners.
    QRandomGenerator rng(41);
    for (int side = 0; side < 2; ++side) {
        p.save();
        // The right side mirrors the coordinate system, so the same branch path lands in the right
        // corner. The generator is not reseeded, so the blossoms differ between the two sides.
        if (side) {
            p.translate(kWidth, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(QColor(0x3A, 0x10, 0x0C, 230), 12, Qt::SolidLine, Qt::RoundCap));
        QPainterPath branch;
        branch.moveTo(-10, kHeight - 60);
        branch.cubicTo(80, kHeight - 160, 120, kHeight - 260, 230, kHeight - 330);
        p.setBrush(Qt::NoBrush);
        p.drawPath(branch);
        QPainterPath twig;
        twig.moveTo(110, kHeight - 200);
        twig.cubicTo(70, kHeight - 260, 60, kHeight - 300, 30, kHeight - 360);
        p.setPen(QPen(QColor(0x3A, 0x10, 0x0C, 220), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(twig);
        for (int i = 0; i < 30; ++i) {
            // t starts at 0.15, so no blossom sits on the branch's first 15%, where it enters from
            // beyond the edge. Every third blossom goes on the twig, and each is jittered by up to
            // ±18 px.
            const qreal t = 0.15 + rng.bounded(0.85);
            const QPainterPath& along = (i % 3 == 2) ? twig : branch;
            const QPointF c = along.pointAtPercent(t) + QPointF(rng.bounded(36.0) - 18, rng.bounded(36.0) - 18);
            const qreal r = 9 + rng.bounded(6.0);
            p.setPen(Qt::NoPen);
            // Five petals at 72° steps surround a gold centre.
            for (int k = 0; k < 5; ++k) {
                const qreal a = 2 * M_PI * k / 5;
                p.setBrush(QColor(0xFF, 0xE0, 0xE6, 235));
                p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * 0.6, r * 0.55, r * 0.55);
            }
            p.setBrush(kGold);
            p.drawEllipse(c, r * 0.25, r * 0.25);
        }
        p.restore();
    }
    bokeh(p, 42, 70, {kGold, kGoldLight}, 4, 22, QRectF(0, 0, kWidth, kHeight));
    return img;
}

} // namespace

void writeBackgrounds(TPictureSink& sink)
{
    // Paths are relative to the sink's output root.
    sink.save(QStringLiteral("Media/红色喜庆.jpg"), festiveRed());
    sink.save(QStringLiteral("Media/金色辉煌.jpg"), goldenGlory());
    sink.save(QStringLiteral("Media/科技之光.jpg"), techBlue());
    sink.save(QStringLiteral("Media/新春吉祥.jpg"), springBlessing());
}
