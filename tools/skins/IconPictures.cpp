// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a red lantern-like badge with a gold rim and a gold
// star, drawn at each size so that small icons stay crisp.
#include "PaintKit.h"
#include "Pictures.h"
#include "TPictureSink.h"

using namespace PaintKit;

// Detail depends on the size. 24 px and below get a half-pixel margin and a weaker gloss; the glow
// and the star's outline start at 32 px and the confetti at 48 px. At 16 px: margin 0.5, body
// 15x15, corner radius 3.3, rim max(1, 0.72) = 1.
QImage paintIcon(int size)
{
    QImage img = newImage(size, size);
    QPainter p(&img);
    prepare(p);
    const qreal s = size;
    const qreal margin = s <= 24 ? 0.5 : s * 0.04;
    const QRectF body(margin, margin, s - 2 * margin, s - 2 * margin);
    const qreal radius = body.width() * 0.22;
    const qreal rim = qMax(1.0, s * 0.045);
    glossyBody(p, body, radius, QColor(0xF0, 0x4A, 0x3A), QColor(0xC8, 0x14, 0x14), QColor(0x7A, 0x06, 0x08),
               QColor(0xF5, 0xC8, 0x4B), rim, s <= 24 ? 0.25 : 0.4);
    const QPointF centre = body.center() + QPointF(0, s * 0.02);
    if (s >= 32) {
        glow(p, centre, s * 0.36, QColor(255, 230, 150, 110));
    }
    const QPainterPath starPath = star(centre, s * 0.34, s * 0.14, -90);
    // The gold runs from the star's top point to just above its lowest points, so the colour
    // change spans the star itself.
    QLinearGradient gold(0, centre.y() - s * 0.34, 0, centre.y() + s * 0.3);
    gold.setColorAt(0, QColor(0xFF, 0xF4, 0xB0));
    gold.setColorAt(0.5, QColor(0xFF, 0xD0, 0x3A));
    gold.setColorAt(1, QColor(0xD8, 0x90, 0x10));
    p.setPen(s >= 32 ? QPen(QColor(0x8A, 0x4A, 0x00), s * 0.012) : Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(starPath);
    if (s >= 48) {
        // Confetti around the star: the moment a winner is announced.
        const struct
        {
            qreal x, y, r;
            QColor c;
        } dots[] = {
            {0.22, 0.26, 0.035, QColor(0xFF, 0xE6, 0x80)},
            {0.78, 0.24, 0.03, QColor(0xFF, 0xFF, 0xFF)},
            {0.80, 0.74, 0.035, QColor(0xFF, 0xE6, 0x80)},
            {0.20, 0.76, 0.028, QColor(0xFF, 0xFF, 0xFF)},
        };
        p.setPen(Qt::NoPen);
        for (const auto& d : dots) {
            p.setBrush(d.c);
            p.drawPath(star(QPointF(d.x * s, d.y * s), d.r * s, d.r * s * 0.4, -90));
        }
    }
    return img;
}

const QList<int>& iconSizes()
{
    // The list is built once and shared by reference.
    static const QList<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

void writeIcons(TPictureSink& sink)
{
    for (int size : iconSizes()) {
        // Each size goes into the hicolor theme layout, for example
        // icons/hicolor/48x48/apps/corvala.png.
        sink.save(QStringLiteral("icons/hicolor/%1x%1/apps/corvala.png").arg(size), paintIcon(size));
    }
}
