// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintKit.h"

#include <QRadialGradient>

#include <cmath>

namespace PaintKit {

QImage newImage(int width, int height)
{
    // Starts fully transparent, so only what is painted shows.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont uiFont(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // The size is rounded to whole pixels, with a minimum of 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // Each channel is interpolated linearly and clamped, so t outside 0..1 saturates. mix(black,
    // white, 0.5) gives 128 per channel, since 127.5 rounds up.
    const auto lerp = [t](int x, int y) { return qBound(0, qRound(x + (y - x) * t), 255); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QLinearGradient vertical(const QRectF& r, const QList<QColor>& colours)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const int n = int(colours.size());
    for (int i = 0; i < n; ++i) {
        // Stops are spread evenly: three colours land at 0, 0.5 and 1; a single colour sits at 0;
        // an empty list adds no stops.
        g.setColorAt(n == 1 ? 0.0 : qreal(i) / (n - 1), colours[i]);
    }
    return g;
}

void glossyBody(QPainter& p, const QRectF& r, qreal radius, const QColor& light, const QColor& base, const QColor& dark,
                const QColor& rim, qreal rimWidth, qreal gloss)
{
    p.save();
    QPainterPath body;
    body.addRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r, {light, base, dark}));
    p.drawPath(body);

    if (gloss > 0) {
        // The highlight covers the top 48% of the body, inset by the rim width plus 1 px on the
        // top, left and right.
        QRectF top = r.adjusted(rimWidth + 1, rimWidth + 1, -rimWidth - 1, 0);
        top.setHeight(r.height() * 0.48);
        QPainterPath shine;
        // The corner radius shrinks with the inset but never goes below 0.
        const qreal rr = qMax<qreal>(0, radius - rimWidth - 1);
        shine.addRoundedRect(top, rr, rr);
        // With gloss 0.4, the highlight fades from alpha 102 at its top to 16 at its bottom.
        p.setBrush(vertical(top, {QColor(255, 255, 255, int(255 * gloss)), QColor(255, 255, 255, int(40 * gloss))}));
        p.drawPath(shine);
    }
    if (rimWidth > 0) {
        const qreal h = rimWidth / 2;
        QPainterPath edge;
        // A pen is centred on its path, so insetting by half the rim width keeps the rim stroke
        // inside r.
        edge.addRoundedRect(r.adjusted(h, h, -h, -h), radius - h, radius - h);
        metalStroke(p, edge, r, rim.lighter(150), rim, rim.darker(160), rimWidth);
    }
    p.restore();
}

void metalStroke(QPainter& p, const QPainterPath& path, const QRectF& bounds, const QColor& light, const QColor& mid,
                 const QColor& dark, qreal width)
{
    p.save();
    // The second light stop at 55% puts a bright band just below the middle, giving a metallic
    // look.
    QLinearGradient g(bounds.topLeft(), bounds.bottomLeft());
    g.setColorAt(0.0, light);
    g.setColorAt(0.35, mid);
    g.setColorAt(0.55, light);
    g.setColorAt(1.0, dark);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void glow(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour)
{
    p.save();
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, colour);
    // Alpha falls to a third at 40% of the radius, then to zero at the edge.
    g.setColorAt(0.4, withAlpha(colour, colour.alpha() / 3));
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void shadowText(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& colour, int flags,
                const QColor& shadow)
{
    p.save();
    p.setFont(font);
    // The offset grows with the font, e.g. 2 px for 36 px text. A font sized in points reports
    // pixelSize −1, which gives the minimum of 1.
    const qreal d = qMax<qreal>(1, font.pixelSize() / 18.0);
    p.setPen(shadow);
    p.drawText(r.translated(d, d), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

void cloudCurl(QPainter& p, const QPointF& centre, qreal size, bool mirrored)
{
    // A spiral with a tail leading out of it makes the classic curl.
    p.save();
    p.translate(centre);
    if (mirrored) {
        p.scale(-1, 1);
    }
    QPainterPath path;
    const qreal r1 = size * 0.5;
    // An inward spiral of just over two turns.
    constexpr int kSteps = 90;
    for (int i = 0; i <= kSteps; ++i) {
        const qreal t = qreal(i) / kSteps;
        // Negative angles in y-down coordinates turn the spiral counter-clockwise on screen. The
        // radius shrinks from half the size to 22% of that over 2.2 turns.
        const qreal angle = -t * 2.2 * 2 * M_PI;
        const qreal r = r1 * (1.0 - 0.78 * t);
        const QPointF pt(r * std::cos(angle), r * std::sin(angle));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPainterPath tail;
    // The tail starts where the spiral starts, at (r1, 0), and sweeps out to the right and down to
    // (2.6·r1, 0.55·r1).
    tail.moveTo(r1, 0);
    tail.cubicTo(r1, r1 * 0.8, r1 * 1.8, r1 * 0.9, r1 * 2.6, r1 * 0.55);
    p.drawPath(tail);
    p.restore();
}

QPainterPath star(const QPointF& centre, qreal outer, qreal inner, qreal rotationDeg)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices 36° apart alternate between the outer and inner radius, giving five points.
        // A rotation of −90° points the first one straight up.
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(rotationDeg + i * 36.0);
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

} // namespace PaintKit
