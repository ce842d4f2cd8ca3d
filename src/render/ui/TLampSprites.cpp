// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLampSprites.h"

#include "render/ColorRules.h"
#include "render/ui/LightBoard.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Room around the cell for the outline pen and anti-aliasing.
constexpr int kMargin = 2;
// Directions the ray distances to the outline are sampled in.
constexpr int kAngleBins = 1024;
// A board step stays fast however many characters a dynamic text has.
constexpr qsizetype kMaxSprites = 4096;

// Distances from the centre to the outline, per direction, ascending.
std::vector<std::vector<float>> outlineDistances(const QPainterPath& path, QPointF centre)
{
    // For each of the kAngleBins directions, collects every distance along the ray from the centre
    // at which the ray crosses an edge of any subpath polygon, then sorts them. A concave or
    // glyph-shaped outline can give one direction several crossings, and Render picks the nearest
    // one beyond a pixel.
    std::vector<std::vector<float>> bins(kAngleBins);
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    for (int k = 0; k < kAngleBins; ++k) {
        const qreal angle = 2 * M_PI * k / kAngleBins;
        const QPointF u(std::cos(angle), std::sin(angle));
        std::vector<float>& hits = bins[size_t(k)];
        for (const QPolygonF& polygon : polygons) {
            const qsizetype n = polygon.size();
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF a = polygon.at(i);
                // The modulo wraps the last point to the first, so the closing edge is tested even
                // when the polygon is not explicitly closed.
                const QPointF b = polygon.at((i + 1) % n);
                const QPointF v = b - a;
                // denom is the cross product of the ray direction u and the edge vector v. Near
                // zero, the ray runs parallel to the edge and there is no single crossing, so the
                // edge is skipped.
                const qreal denom = u.x() * v.y() - u.y() * v.x();
                if (std::abs(denom) < 1e-12) {
                    continue;
                }
                const QPointF w = a - centre;
                // Solves centre + t·u = a + s·v by Cramer's rule: t is the distance along the unit
                // ray and s the fraction along the edge. Example: centre (0,0), u=(1,0), edge
                // (3,-1)→(3,1): v=(0,2), denom=2, w=(3,-1), t=3, s=0.5.
                const qreal t = (w.x() * v.y() - w.y() * v.x()) / denom;
                const qreal s = (w.x() * u.y() - w.y() * u.x()) / denom;
                // Only crossings ahead of the centre and within the edge, endpoints included, are
                // kept. A ray through a shared vertex can therefore record the same distance
                // twice.
                if (t > 0 && s >= 0 && s <= 1) {
                    hits.push_back(float(t));
                }
            }
        }
        std::sort(hits.begin(), hits.end());
    }
    return bins;
}

struct TArgb
{
    qreal a, r, g, b;
};

// Converts through ToARGB into channels as reals from 0 to 255, so that mix can interpolate each
// channel linearly.
TArgb argbOf(quint8 alpha, TColor color)
{
    const QRgb rgb = ToARGB(alpha, color);
    return {qreal(qAlpha(rgb)), qreal(qRed(rgb)), qreal(qGreen(rgb)), qreal(qBlue(rgb))};
}

TArgb mix(const TArgb& x, const TArgb& y, qreal f)
{
    return {x.a + (y.a - x.a) * f, x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f};
}

} // namespace

void TLampSprites::setLook(const TLook& look)
{
    // Only a real change drops the cache, so repeated identical looks keep their rendered sprites.
    if (!(look == m_look)) {
        m_look = look;
        m_sprites.clear();
    }
}

const TLampSprite& TLampSprites::sprite(int itemIndex, char32_t character)
{
    // The item index goes in the high 32 bits and the code point in the low 32. Example: item 2
    // with 'A' (0x41) gives 0x0000000200000041.
    const quint64 key = (quint64(quint32(itemIndex)) << 32) | quint64(character);
    auto found = m_sprites.constFind(key);
    if (found != m_sprites.constEnd()) {
        return *found;
    }
    // Once the cap is reached, the whole cache is emptied rather than evicted entry by entry;
    // sprites are then rendered again on demand.
    if (m_sprites.size() >= kMaxSprites) {
        m_sprites.clear();
    }
    ++m_renders;
    // Character 0 means a plain shape lamp, which is rendered with an empty string.
    const QString text = character ? QString::fromUcs4(&character, 1) : QString();
    // itemIndex must be a valid palette index. insert returns the stored entry, so the returned
    // reference points into the hash.
    return *m_sprites.insert(key, Render(m_look, m_look.palette.at(itemIndex), text));
}

TLampSprite TLampSprites::Render(const TLook& look, const TColorItem& item, const QString& character)
{
    TLampSprite sprite;
    // A cell under one pixel in either direction gives an empty sprite: a null image and a zero
    // offset.
    if (look.cell.width() < 1 || look.cell.height() < 1) {
        return sprite;
    }
    const QRectF cell(QPointF(0, 0), look.cell);
    const QPainterPath path = LightBoard::LampPath(look.shape, cell, character, look.font);
    // No shape path and no cell frame means nothing to draw.
    if (path.isEmpty() && look.borderLineAlpha == 0) {
        return sprite;
    }
    QRectF bounds = path.boundingRect();
    if (look.borderLineAlpha > 0) {
        // The cell frame is drawn around the cell, so the bounds must include it; with an empty
        // path, the cell alone is the bounds.
        bounds = bounds.isEmpty() ? cell : bounds.united(cell);
    }
    // Adds kMargin on every side, then rounds outward to whole pixels. The offset is where the
    // image origin lies relative to the cell's top-left, and it is usually negative.
    const QRect area = bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin).toAlignedRect();
    sprite.offset = area.topLeft();
    sprite.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A failed allocation returns the offset with a null image.
    if (sprite.image.isNull()) {
        return sprite;
    }
    sprite.image.fill(Qt::transparent);
    // Moves path coordinates into image coordinates, so that area.topLeft() lands at (0,0).
    const QPointF shift(-area.left(), -area.top());

    if (!path.isEmpty()) {
        // Coverage of the shape, anti-aliased.
        QImage coverage(area.size(), QImage::Format_ARGB32_Premultiplied);
        coverage.fill(Qt::transparent);
        {
            QPainter painter(&coverage);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(shift);
            // Filled white, so only the alpha carries information; it is read below as per-pixel
            // shape coverage, including antialiased fractions at the edge.
            painter.fillPath(path, Qt::white);
        }
        const QPointF centre = LightBoard::LampCentre(look.shape, cell, path) + shift;
        const auto bins = outlineDistances(path.translated(shift), centre);
        // Position 0 at the outline, 1 at the centre: transparent edge
        // colour, the item's colour where the solid part begins, the centre
        // colour in the middle.
        const qreal solid = (100 - std::min<int>(look.brightness, 100)) / 100.0;
        // Alpha 0 makes the glow fade to transparent at the outline while keeping the item's hue.
        const TArgb edge = argbOf(0, item.color());
        const TArgb body = argbOf(item.alpha(), item.color());
        const TArgb middle = argbOf(item.alpha(), item.centerColor());
        // For each covered pixel, position runs from 0 at the outline to 1 at the centre. It is
        // taken from the pixel's distance and the first outline crossing beyond it in the same
        // direction.
        for (int y = 0; y < area.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(sprite.image.scanLine(y));
            for (int x = 0; x < area.width(); ++x) {
                const int cover = qAlpha(in[x]);
                if (cover == 0) {
                    continue;
                }
                const qreal dx = x + 0.5 - centre.x();
                const qreal dy = y + 0.5 - centre.y();
                const qreal d = std::hypot(dx, dy);
                qreal position = 1;
                // A pixel at the centre itself has no direction, so it keeps position 1, the
                // centre colour.
                if (d > 1e-6) {
                    qreal angle = std::atan2(dy, dx);
                    if (angle < 0) {
                        angle += 2 * M_PI;
                    }
                    // Rounds to the nearest bin, and the modulo wraps angles near 2π back to bin
                    // 0. Example: 3π/2 gives 0.75×1024 = 768.
                    const int bin = int(std::lround(angle / (2 * M_PI) * kAngleBins)) % kAngleBins;
                    const std::vector<float>& hits = bins[size_t(bin)];
                    // Example: d=3 and the next crossing at 12 give position 0.75. A pixel with no
                    // crossing beyond it, such as an antialiased fringe, gets 0, the edge colour.
                    const auto beyond = std::lower_bound(hits.begin(), hits.end(), float(d));
                    position = beyond == hits.end() ? 0 : std::max<qreal>(0, 1 - d / *beyond);
                }
                TArgb colour;
                // Example: brightness 30 gives solid 0.7, so positions 0..0.7 fade from edge to
                // body and 0.7..1 from body to centre colour. With brightness 0, solid is 1 and
                // the else branch never runs.
                if (position <= solid) {
                    colour = mix(edge, body, solid > 0 ? position / solid : 1);
                } else {
                    colour = mix(body, middle, (position - solid) / (1 - solid));
                }
                // Coverage scales the alpha at antialiased edges, and k premultiplies the channels
                // as the image format requires. Example: alpha 255, cover 128, red 200 gives alpha
                // 128 and red 100.
                const qreal alpha = colour.a * cover / 255.0;
                const qreal k = alpha / 255.0;
                out[x] = qRgba(int(std::lround(colour.r * k)), int(std::lround(colour.g * k)),
                               int(std::lround(colour.b * k)), int(std::lround(alpha)));
            }
        }
    }
    // The outline and the cell frame are stroked over the finished gradient with a 1-pixel pen in
    // the item's colour, using the look's outline or frame alpha.
    if (look.outLineAlpha > 0 || look.borderLineAlpha > 0) {
        QPainter painter(&sprite.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(shift);
        painter.setBrush(Qt::NoBrush);
        if (look.outLineAlpha > 0 && !path.isEmpty()) {
            painter.setPen(QPen(ToQColor(look.outLineAlpha, item.color()), 1));
            painter.drawPath(path);
        }
        if (look.borderLineAlpha > 0) {
            painter.setPen(QPen(ToQColor(look.borderLineAlpha, item.color()), 1));
            // The painter is translated, so the frame lands at the cell's place inside the larger
            // image.
            painter.drawRect(cell);
        }
    }
    return sprite;
}
