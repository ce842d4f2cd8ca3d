// SPDX-License-Identifier: GPL-3.0-or-later
#include "LightBoard.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace LightBoard {

QString DefaultText()
{
    return QStringLiteral("发光文字");
}

// Both counts are first raised to at least 1, so a zero or negative setting still gives one column
// and one row, and the division below is safe.
int EffectiveCols(TLightShape shape, int cols, int rows, int textLength)
{
    cols = std::max(1, cols);
    rows = std::max(1, rows);
    if (shape != lsStaticText || textLength <= 0) {
        return cols;
    }
    // This is the number of columns that lets every character have a lamp, rounded up: 10
    // characters on 3 rows give 9 / 3 + 1 = 4. The widening never goes below the configured cols
    // and never goes above kMaxLamps / rows (333 with 3 rows).
    const int needed = (textLength - 1) / rows + 1;
    // A very long caption would ask for thousands of lamps.
    return std::max(cols, std::min(needed, std::max(1, kMaxLamps / rows)));
}

// Each cell is the inner area, with the border taken off both sides, split evenly. The lamp is
// inset by half the spacing on each side. For example, width 200, border 10 and 4 columns give cw
// 45; with colSpacing 6 the lamp of column c starts at c * 45 + 13 and is 39 wide. The abs keeps
// the size positive when the spacing is wider than the cell.
QRectF Cell(int r, int c, int cols, int rows, QSize size, int border, int rowSpacing, int colSpacing)
{
    const qreal cw = qreal(size.width() - 2 * border) / std::max(1, cols);
    const qreal ch = qreal(size.height() - 2 * border) / std::max(1, rows);
    return QRectF(c * cw + border + colSpacing / 2.0, r * ch + border + rowSpacing / 2.0, std::abs(cw - colSpacing),
                  std::abs(ch - rowSpacing));
}

int ColorOffset(TTransformMode mode, int r, int c, int cols, int rows)
{
    // dc and dr are the distances to the nearer edge, mirrored about the middle. Five columns give
    // dc 0, 1, 2, 1, 0, and four give 0, 1, 1, 0.
    const int hc = cols / 2;
    const int hr = rows / 2;
    const int dc = c < hc ? c : cols - c - 1;
    const int dr = r < hr ? r : rows - r - 1;
    switch (mode) {
    case tmLeftRight:
        return c;
    case tmTopBottom:
        return r;
    case tmLeftDiagonal:
        return r + c;
    case tmRightDiagonal:
        return cols - c + r;
    case tmLeftRightMid:
        return dc;
    case tmTopBottomMid:
        return dr;
    case tmLeftDiagMid:
        // The left half uses the left-diagonal offset and the right half the right-diagonal one,
        // so the pattern meets in a V at the middle; tmRightDiagMid swaps the halves.
        return c < hc ? r + c : cols - c + r;
    case tmRightDiagMid:
        return c < hc ? cols - c + r : r + c;
    case tmAroundMid:
        return std::min(dc, dr);
    case tmDiagonalMid:
        return dc + dr;
    // tmRandom and any unknown mode land here with offset 0.
    default:
        return 0;
    }
}

int CharacterIndex(TLightShape shape, int r, int c, int cols, int rows, int boardCols, int textLength, int counter)
{
    if (textLength <= 0) {
        return 0;
    }
    // b is the lamp's 1-based place in reading order, taken over cols, while the wrap test uses
    // boardCols.
    int b = r * cols + c + 1;
    if (shape == lsDynamicText) {
        // A dynamic text slides by counter and never wraps, so lamps that fall outside
        // 1..textLength stay dark (0).
        b += counter;
    } else if (shape == lsStaticText && rows * boardCols >= 2 * textLength) {
        // A static text repeats only when the board has at least twice as many lamps as
        // characters. With 3 characters on 2 rows of 3 columns, 6 >= 6, so the lamps show 1, 2, 3,
        // 1, 2, 3.
        b = (b - 1) % textLength + 1;
    }
    return (b < 1 || b > textLength) ? 0 : b;
}

QPainterPath LampPath(TLightShape shape, const QRectF& cell, const QString& character, const QFont& font)
{
    const qreal x = cell.x();
    const qreal y = cell.y();
    const qreal w = cell.width();
    const qreal h = cell.height();
    QPainterPath path;
    // Odd-even filling leaves holes where subpaths overlap, such as the inner openings of text
    // glyphs.
    path.setFillRule(Qt::OddEvenFill);
    switch (shape) {
    case lsRectangle:
        path.addRect(cell);
        break;
    case lsCircular:
        path.addEllipse(cell);
        break;
    case lsDiamond:
        path.addPolygon(QPolygonF({{x + w / 2, y}, {x, y + h / 2}, {x + w / 2, y + h}, {x + w, y + h / 2}}));
        path.closeSubpath();
        break;
    case lsDiamonds:
        // This is a gem outline: a flat top from a quarter to three quarters of the width, sides
        // that slope out to a quarter of the height, then lines down to a point at the bottom
        // centre.
        path.addPolygon(
            QPolygonF({{x + w / 4, y}, {x, y + h / 4}, {x + w / 2, y + h}, {x + w, y + h / 4}, {x + 3 * w / 4, y}}));
        path.closeSubpath();
        break;
    case lsHeart: {
        // The heart starts at its top notch and ends at its bottom point. Its control points lie
        // outside the cell (x - 0.4w and x + 1.4w), so the lobes can bulge past the cell's sides.
        const QPointF p1(x + 0.5 * w, y + 0.15 * h);
        path.moveTo(p1);
        path.cubicTo(QPointF(x + 0.1 * w, y - 0.1 * h), QPointF(x - 0.4 * w, y + 0.2 * h), QPointF(x + 0.5 * w, y + h));
        path.cubicTo(QPointF(x + 1.4 * w, y + 0.2 * h), QPointF(x + 0.9 * w, y - 0.1 * h), p1);
        path.closeSubpath();
        break;
    }
    case lsFiveStar: {
        // The centre sits below the middle (h / 1.8), and LampCentre uses the same point. The ten
        // vertices alternate between the outer radius and about 0.382 of it, 36 degrees apart,
        // starting at the top point.
        const QPointF centre(x + w / 2, y + h / 1.8);
        const qreal inner = 1 - (std::sqrt(5.0) - 1) / 2;
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal a = qDegreesToRadians(36.0 * i);
            const qreal f = (i % 2 == 0) ? 1.0 : inner;
            star << QPointF(centre.x() + std::sin(a) * w / 2 * f, centre.y() - std::cos(a) * h / 2 * f);
        }
        path.addPolygon(star);
        path.closeSubpath();
        break;
    }
    case lsStaticText:
    case lsDynamicText: {
        // An empty character or a cell with no height gives an empty path.
        if (character.isEmpty() || h <= 0) {
            break;
        }
        // The character is as tall as the cell; one that would then be
        // wider than its cell is made smaller instead of spilling over its
        // neighbours and being cut at the board's edge.
        QFont em = font;
        em.setPixelSize(std::max(1, int(std::lround(h))));
        qreal advance = QFontMetricsF(em).horizontalAdvance(character);
        if (advance > w && advance > 0) {
            // The size is scaled down by w / advance. For example, a 20-high, 10-wide cell with an
            // advance of 20 gives floor(20 * 10 / 20) = 10 pixels.
            em.setPixelSize(std::max(1, int(std::floor(h * w / advance))));
            advance = QFontMetricsF(em).horizontalAdvance(character);
        }
        const QFontMetricsF metrics(em);
        // The character is centred across the cell, and its baseline sits one ascent below the
        // cell's top.
        path.addText(QPointF(x + (w - advance) / 2, y + metrics.ascent()), em, character);
        break;
    }
    }
    return path;
}

QPointF LampCentre(TLightShape shape, const QRectF& cell, const QPainterPath& path)
{
    if (shape == lsFiveStar) {
        return QPointF(cell.x() + cell.width() / 2, cell.y() + cell.height() / 1.8);
    }
    if (shape == lsStaticText || shape == lsDynamicText) {
        return path.boundingRect().center();
    }
    return cell.center();
}

} // namespace LightBoard
