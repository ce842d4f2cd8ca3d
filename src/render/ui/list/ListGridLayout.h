// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>

// The grid rules of the candidate display list, free of widgets so the draw
// screen and the tests share one definition.
namespace ListGridLayout {

struct TGridSize
{
    int Rows = 1;
    int Cols = 1;
    int cells() const { return Rows * Cols; }
    bool operator==(const TGridSize&) const = default;
};

// Outer margin of the grid on every side, pixels.
constexpr int kOuterMargin = 2;
// Above this many texts the font size follows the count.
constexpr int kFormulaFontCount = 500;
// Above this many texts the grid comes from the font height alone.
constexpr int kRowRuleCount = 1000;
// The shrinking loop stops at this size: below it there is nothing to read.
constexpr int kMinFontSize = 1;

// 4000 div count + 2 points, the font size of lists longer than 500 texts.
int FormulaFontSize(int count);

// A cell pair (rows, cols) holds count items without a wholly empty row or
// column: r × c >= n and r × c − n < min(r, c).
bool CoversWithoutEmptyLine(int rows, int cols, int count);

// Length of a text in the ANSI (GBK) code page: a Chinese character counts 2.
int AnsiLength(const QString& text);
// Index of the longest of the first count texts by ANSI length; the first
// one wins ties. -1 for none.
int LongestTextIndex(const QList<QString>& texts, int count);

// More than 1000 texts: Rows = height div round(1.5 × font pixel height),
// never below 1; Cols follow.
TGridSize RowRuleGrid(int count, int height, int fontPixelHeight);

// Measures the longest text at a font size in points; gives its width and
// height in pixels.
using TMeasure = std::function<QSizeF(int fontSize)>;

struct TTextGridResult
{
    TGridSize Grid;
    int FontSize = 0; // the size the texts are drawn with
    bool Fits = true; // false when even kMinFontSize had no eligible grid
    int Measures = 0; // how many sizes were tried
};

// The text-grid search: the grid whose cell shape is closest to the longest
// text's, shrinking the font by one point until some grid holds the texts.
// A pair with no more cells than the current choice is always taken, so the
// single column wins whenever the texts fit one above the other. When no
// size down to kMinFontSize fits (a list narrower than any text), the grid
// is chosen by shape alone and Fits is false; it always ends.
TTextGridResult SearchTextGrid(int count, QSize area, int offsetX, int offsetY, int fontSize, const TMeasure& measure);

// The picture-grid search: the grid with the largest cells whose shape stays
// within the aspect bounds (landscape first: width/height in 0.7..2.5,
// portrait first: 0.4..1.43), relaxed by 0.1 steps until some grid qualifies.
// Ties keep the first pair (fewer rows, then fewer columns).
TGridSize SearchPictureGrid(int count, QSize area, bool portraitFirst, int* relaxations = nullptr);

// Text cell k, filled column by column: the cell's rectangle without the
// spacing, in real pixels.
QRectF TextCellRect(int k, TGridSize grid, QSize area, int spacing);

// Picture cell k, filled row by row. Origin is the cell's top-left corner;
// Pitch the integer cell size (cw, ch); Box the filled rectangle
// (cw − spacing) × (ch − spacing) at the origin.
struct TPictureCell
{
    QPoint Origin;
    QSize Pitch;
    QRect Box;
};
TPictureCell PictureCell(int k, TGridSize grid, QSize area, int spacing);

// Where a picture of the given size goes in a cell: fitted into
// (cw − 5) × (ch − 5) keeping its aspect, centred on the cell. A picture
// without a size fills (cw − 5) × (ch − 5). Empty when nothing is left.
QRectF FittedPictureRect(QSize picture, const TPictureCell& cell);

} // namespace ListGridLayout
