// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListGridLayout.h"

#include "storage/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ListGridLayout {

namespace {

// For a row count, the one column count that can cover the items without a
// wholly empty line: any more columns leave at least a row's worth empty.
int columnsFor(int rows, int count)
{
    return (count + rows - 1) / rows;
}

} // namespace

int FormulaFontSize(int count)
{
    return count > 0 ? 4000 / count + 2 : 0;
}

bool CoversWithoutEmptyLine(int rows, int cols, int count)
{
    const qint64 cells = qint64(rows) * cols;
    return rows > 0 && cols > 0 && cells >= count && cells - count < std::min(rows, cols);
}

int AnsiLength(const QString& text)
{
    return int(TextCodec::toGbk(text).size());
}

int LongestTextIndex(const QList<QString>& texts, int count)
{
    const int n = std::min<int>(count, int(texts.size()));
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < n; ++i) {
        const int length = AnsiLength(texts[i]);
        if (length > bestLength) {
            best = i;
            bestLength = length;
        }
    }
    return best;
}

TGridSize RowRuleGrid(int count, int height, int fontPixelHeight)
{
    if (count <= 0) {
        return {};
    }
    // Halves to even, as the stored layouts were made.
    const int lineHeight = std::max(1, int(std::nearbyint(std::abs(fontPixelHeight) * 1.5)));
    // A list lower than one and a half lines still shows one row.
    const int rows = std::max(1, height / lineHeight);
    return {rows, (count - 1) / rows + 1};
}

TTextGridResult SearchTextGrid(int count, QSize area, int offsetX, int offsetY, int fontSize, const TMeasure& measure)
{
    TTextGridResult result;
    // A positive stored height gives a negative size; shrinking works on the
    // magnitude, or the loop would grow the font for ever.
    result.FontSize = std::max(kMinFontSize, std::abs(fontSize));
    if (count <= 0) {
        return result;
    }
    const int n = count;
    const int w = std::max(0, area.width());
    const int h = std::max(0, area.height());
    double bestDifference = 100.0;
    qint64 bestCells = n;
    TGridSize grid;
    // The grid starts as 1 × 1, which already "covers" one item: whether a
    // pair was taken is what ends the search.
    bool found = false;
    auto cellWidth = [&](int cols) { return std::max(0.1, double(w / cols) - 2.0 * offsetX); };
    auto cellHeight = [&](int rows) { return std::max(0.1, double(h / rows) - 2.0 * offsetY); };

    double tw = 0;
    double th = 0.1;
    for (;;) {
        const QSizeF measured = measure ? measure(result.FontSize) : QSizeF();
        ++result.Measures;
        tw = measured.width();
        th = std::max(0.1, measured.height());
        for (int r = 1; r <= n; ++r) {
            const int c = columnsFor(r, n);
            if (!CoversWithoutEmptyLine(r, c, n)) {
                continue;
            }
            const double cw = cellWidth(c);
            const double ch = cellHeight(r);
            if (tw + 5 > cw || th > ch) {
                continue;
            }
            const double d = std::abs(cw / ch - tw / th);
            const qint64 cells = qint64(r) * c;
            if (d < bestDifference || cells <= bestCells) {
                bestDifference = d;
                bestCells = cells;
                grid = {r, c};
                found = true;
            }
        }
        if (found) {
            result.Grid = grid;
            return result;
        }
        if (result.FontSize <= kMinFontSize) {
            break;
        }
        --result.FontSize;
    }

    // Nothing fits even the smallest font: take the shape closest to the
    // text's so the cells are at least proportioned like it.
    result.Fits = false;
    double closest = std::numeric_limits<double>::max();
    for (int r = 1; r <= n; ++r) {
        const int c = columnsFor(r, n);
        if (!CoversWithoutEmptyLine(r, c, n)) {
            continue;
        }
        const double d = std::abs(cellWidth(c) / cellHeight(r) - tw / th);
        if (d < closest) {
            closest = d;
            grid = {r, c};
        }
    }
    result.Grid = grid;
    return result;
}

TGridSize SearchPictureGrid(int count, QSize area, bool portraitFirst, int* relaxations)
{
    TGridSize grid;
    if (relaxations) {
        *relaxations = 0;
    }
    if (count <= 0) {
        return grid;
    }
    const int n = count;
    const int w = area.width();
    const int h = area.height();
    double a = portraitFirst ? 0.4 : 0.7;
    double b = portraitFirst ? 0.7 : 0.4;
    qint64 bestArea = 0;
    // Once both bounds are below zero every pair qualifies, so this ends.
    for (;;) {
        for (int r = 1; r <= n; ++r) {
            const int c = columnsFor(r, n);
            if (!CoversWithoutEmptyLine(r, c, n)) {
                continue;
            }
            const int cw = std::max(1, w / c);
            const int ch = std::max(1, h / r);
            const qint64 cellArea = qint64(cw) * ch;
            if (double(cw) / ch > a && double(ch) / cw > b && cellArea > bestArea) {
                bestArea = cellArea;
                grid = {r, c};
            }
        }
        if (bestArea > 0) {
            return grid;
        }
        a -= 0.1;
        b -= 0.1;
        if (relaxations) {
            ++*relaxations;
        }
    }
}

QRectF TextCellRect(int k, TGridSize grid, QSize area, int spacing)
{
    const int rows = std::max(1, grid.Rows);
    const int cols = std::max(1, grid.Cols);
    const double cw = double(area.width() - 2 * kOuterMargin) / cols;
    const double ch = double(area.height() - 2 * kOuterMargin) / rows;
    const double inset = kOuterMargin + spacing / 2;
    return QRectF((k / rows) * cw + inset, (k % rows) * ch + inset, cw - spacing, ch - spacing);
}

TPictureCell PictureCell(int k, TGridSize grid, QSize area, int spacing)
{
    const int rows = std::max(1, grid.Rows);
    const int cols = std::max(1, grid.Cols);
    const int cw = (area.width() - 2 * kOuterMargin) / cols;
    const int ch = (area.height() - 2 * kOuterMargin) / rows;
    TPictureCell cell;
    cell.Origin = QPoint((k % cols) * cw + kOuterMargin, (k / cols) * ch + kOuterMargin);
    cell.Pitch = QSize(cw, ch);
    cell.Box = QRect(cell.Origin, QSize(cw - spacing, ch - spacing));
    return cell;
}

QRectF FittedPictureRect(QSize picture, const TPictureCell& cell)
{
    const int cw = cell.Pitch.width();
    const int ch = cell.Pitch.height();
    if (cw <= 5 || ch <= 5) {
        return {};
    }
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    qint64 dw = cw - 5;
    qint64 dh = ch - 5;
    if (pw > 0 && ph > 0) {
        if (double(pw) / double(ph) > double(cw) / double(ch)) {
            dh = ph * dw / pw;
        } else {
            dw = pw * dh / ph;
        }
    }
    if (dw <= 0 || dh <= 0) {
        return {};
    }
    return QRectF(cell.Origin.x() + (cw - dw) / 2.0, cell.Origin.y() + (ch - dh) / 2.0, double(dw), double(dh));
}

} // namespace ListGridLayout
