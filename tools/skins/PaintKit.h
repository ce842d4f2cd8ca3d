// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

// Drawing helpers shared by the picture groups of corvala-skins.
namespace PaintKit {

// A transparent ARGB picture.
QImage newImage(int width, int height);

// A painter with anti-aliasing on, for the whole picture.
void prepare(QPainter& p);

// The program's Chinese UI font (WenQuanYi Micro Hei) at a pixel size.
QFont uiFont(qreal pixelSize, bool bold = true);

// Colour helpers.
QColor mix(const QColor& a, const QColor& b, qreal t);
QColor withAlpha(QColor c, int alpha);

// A vertical gradient over r through the given stops (evenly spaced).
QLinearGradient vertical(const QRectF& r, const QList<QColor>& colours);

// A rounded body filled with a vertical gradient light -> base -> dark, a rim
// of the given colour and width, and a soft gloss over its upper half.
void glossyBody(QPainter& p, const QRectF& r, qreal radius, const QColor& light, const QColor& base, const QColor& dark,
                const QColor& rim, qreal rimWidth, qreal gloss = 0.45);

// A gold-like rim: a stroked path with a vertical metallic gradient.
void metalStroke(QPainter& p, const QPainterPath& path, const QRectF& bounds, const QColor& light, const QColor& mid,
                 const QColor& dark, qreal width);

// Soft round glow (radial gradient from colour to transparent).
void glow(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour);

// Text centred in r with a soft dark shadow.
void shadowText(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& colour,
                int flags = Qt::AlignCenter, const QColor& shadow = QColor(0, 0, 0, 140));

// An auspicious-cloud curl (a spiral of arcs) at centre with the given size,
// stroked with the pen already set on the painter.
void cloudCurl(QPainter& p, const QPointF& centre, qreal size, bool mirrored);

// A five-pointed star path.
QPainterPath star(const QPointF& centre, qreal outer, qreal inner, qreal rotationDeg = -90);

} // namespace PaintKit
