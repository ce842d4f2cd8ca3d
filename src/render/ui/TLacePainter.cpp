// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLacePainter.h"

#include "render/ColorRules.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// The pen's gradient over (0, 0, period, w), repeated, with the triangular
// blend (begin, end at the middle, begin again).
QBrush laceBrush(const TMarqueeLace& lace, qreal penWidth, bool sideLine)
{
    // The gradient is at least one pixel long, so its repeat never has zero length.
    const qreal g = std::max<qreal>(1, lace.graduaWidth());
    const qreal w = penWidth;
    QLinearGradient gradient;
    // Side lines rotate the brush by this angle: a quarter turn for the plain modes and a half
    // turn for the diagonals.
    qreal turn = 90;
    switch (lace.gradualMode()) {
    case gmVertical:
        gradient = QLinearGradient(0, 0, 0, w);
        break;
    case gmLeftDiagonal:
        // The left diagonal blends along the line from the origin to ((g + w) / 2, (g + w) / 2).
        gradient = QLinearGradient(0, 0, (g + w) / 2, (g + w) / 2);
        turn = 180;
        break;
    case gmRightDiagonal:
        gradient = QLinearGradient(g, 0, g - (g + w) / 2, (g + w) / 2);
        turn = 180;
        break;
    default:
        gradient = QLinearGradient(0, 0, g, 0);
        break;
    }
    const QColor begin = ToQColor(lace.alpha(), lace.beginColor());
    const QColor end = ToQColor(lace.alpha(), lace.endColor());
    gradient.setColorAt(0, begin);
    gradient.setColorAt(0.5, end);
    // Begin at both ends and end in the middle let the repeated gradient join without a seam.
    gradient.setColorAt(1, begin);
    gradient.setSpread(QGradient::RepeatSpread);
    QBrush brush(gradient);
    if (sideLine) {
        // Only the left and right sides are rotated, so their blend follows the side's length.
        brush.setTransform(QTransform().rotate(turn));
    }
    return brush;
}

// One dash from a to b along the tape, w across; pointed ends for wide pens.
QPolygonF dashShape(qreal a, qreal b, qreal w, bool pointed, bool vertical)
{
    QPolygonF shape;
    if (pointed) {
        // The tip is limited to half the dash, so the two points never cross. Example: w = 4 on a
        // dash from 0 to 4 gives a tip of 2, which makes a diamond.
        const qreal tip = std::min(w / 2, (b - a) / 2);
        shape << QPointF(a, w / 2) << QPointF(a + tip, 0) << QPointF(b - tip, 0) << QPointF(b, w / 2)
              << QPointF(b - tip, w) << QPointF(a + tip, w);
    } else {
        shape << QPointF(a, 0) << QPointF(b, 0) << QPointF(b, w) << QPointF(a, w);
    }
    if (vertical) {
        for (QPointF& point : shape) {
            // Swapping x and y turns the same dash so it runs down a vertical side.
            point = QPointF(point.y(), point.x());
        }
    }
    return shape;
}

int positiveModulo(long long value, int period)
{
    // In C++ % keeps the sign of the dividend: -3 % 10 is -3, which becomes 7 here.
    const long long m = value % period;
    return int(m < 0 ? m + period : m);
}

} // namespace

void TLacePainter::build(const TMarqueeLace& lace, const QRect& frame)
{
    ++m_buildCount;
    m_key = lace;
    m_frame = frame;
    m_built = true;
    const int w = lace.width();
    const QList<qreal> pattern = TMarqueeLace::DashPattern(lace.laceStyle());
    qreal units = 0;
    for (qreal part : pattern) {
        units += part;
    }
    // The pattern is in halves of the pen width: twice its length in pixels
    // is whole, so whole-pixel phases always land on the tape.
    const qreal periodPixels = units * w;
    m_period = std::max(1, int(std::lround(periodPixels)));
    if (std::abs(periodPixels - m_period) > 1e-9) {
        // Example: 2.5 units at w = 3 give 7.5 pixels, which is not whole, so the period becomes
        // 15, two repeats of the pattern.
        m_period = std::max(1, int(std::lround(2 * periodPixels)));
    }
    const int left = frame.left();
    const int top = frame.top();
    const int right = frame.left() + frame.width();
    const int bottom = frame.top() + frame.height();
    // Top and right move the pattern with sign -1, bottom and left with +1. As the phase rises,
    // the dashes run right along the top, down the right, left along the bottom and up the left:
    // clockwise around the frame.
    m_sides[0] = TSide{QRect(left, top, right - left, w), false, -1, {}, {}, {}};
    m_sides[1] = TSide{QRect(left, bottom - w, right - left, w), false, 1, {}, {}, {}};
    m_sides[2] = TSide{QRect(left, top, w, bottom - top), true, 1, {}, {}, {}};
    m_sides[3] = TSide{QRect(right - w, top, w, bottom - top), true, -1, {}, {}, {}};

    for (TSide& side : m_sides) {
        // Sides with no area, and patterns with no parts, keep null images, which Paint skips.
        if (side.area.width() <= 0 || side.area.height() <= 0 || pattern.isEmpty()) {
            continue;
        }
        side.line = QImage(side.area.size(), QImage::Format_ARGB32_Premultiplied);
        side.line.fill(Qt::transparent);
        {
            QPainter painter(&side.line);
            // The gradient is filled in frame coordinates, so its pattern lines up where the sides
            // meet.
            painter.translate(-side.area.topLeft());
            painter.fillRect(side.area, laceBrush(lace, w, side.vertical));
        }
        const int length = side.vertical ? side.area.height() : side.area.width();
        // The tape is one period longer than the side, so a window starting anywhere in
        // 0..period-1 is still covered by dashes for the side's whole length.
        const int tapeLength = length + m_period;
        side.tape = side.vertical ? QImage(w, tapeLength, QImage::Format_ARGB32_Premultiplied)
                                  : QImage(tapeLength, w, QImage::Format_ARGB32_Premultiplied);
        side.tape.fill(Qt::transparent);
        QPainter painter(&side.tape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const bool pointed = w >= 3;
        // Even pattern entries are dashes and odd ones are gaps. Repeats are drawn every
        // periodPixels even when m_period spans two of them.
        for (qreal start = 0; start < tapeLength; start += periodPixels) {
            qreal at = start;
            for (qsizetype i = 0; i < pattern.size(); ++i) {
                const qreal next = at + pattern.at(i) * w;
                if (i % 2 == 0) {
                    painter.drawPolygon(dashShape(at, next, w, pointed, side.vertical));
                }
                at = next;
            }
        }
        painter.end();
        // The scratch image is allocated once here and overwritten by each paint.
        side.scratch = QImage(side.area.size(), QImage::Format_ARGB32_Premultiplied);
    }
}

void TLacePainter::Paint(QPainter& graphics, const TMarqueeLace& lace, const QRect& frame, qreal phase)
{
    if (lace.laceStyle() == lsNone) {
        return;
    }
    // The images are rebuilt only when the frame or any lace setting changed.
    if (!m_built || frame != m_frame || !(lace == m_key)) {
        build(lace, frame);
    }
    const int w = lace.width();
    for (TSide& side : m_sides) {
        if (side.line.isNull() || side.tape.isNull()) {
            continue;
        }
        // Dash offset in pixels: the pattern at distance s along the line is
        // the pattern at s + offset.
        const long long offset = std::llround(side.sign * phase * w);
        const int start = positiveModulo(offset, m_period);
        // Scratch and line share size and format, so a byte copy restores the unmasked gradient.
        std::copy_n(side.line.constBits(), side.line.sizeInBytes(), side.scratch.bits());
        QPainter mask(&side.scratch);
        // DestinationIn keeps the gradient only where the tape's dashes are opaque, scaled by
        // their alpha, so antialiased dash edges fade.
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        if (side.vertical) {
            mask.drawImage(QPoint(0, 0), side.tape, QRect(0, start, w, side.area.height()));
        } else {
            mask.drawImage(QPoint(0, 0), side.tape, QRect(start, 0, side.area.width(), w));
        }
        mask.end();
        graphics.drawImage(side.area.topLeft(), side.scratch);
    }
}
