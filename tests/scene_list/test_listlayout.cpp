// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ui/list/ListGridLayout.h"

#include <gtest/gtest.h>

using namespace ListGridLayout;

namespace {

TMeasure fixedText(double width, double height)
{
    return [=](int) { return QSizeF(width, height); };
}

} // namespace

struct TTextGridCase
{
    int count;
    QSize area;
    QSizeF text;
    TGridSize expected;
};

class TextGridExamples : public ::testing::TestWithParam<TTextGridCase>
{
};

TEST_P(TextGridExamples, PicksTheGridWithoutShrinking)
{
    const TTextGridCase& c = GetParam();
    const TTextGridResult result =
        SearchTextGrid(c.count, c.area, 0, 0, 20, fixedText(c.text.width(), c.text.height()));
    EXPECT_EQ(result.Grid, c.expected) << result.Grid.Rows << " x " << result.Grid.Cols;
    EXPECT_EQ(result.FontSize, 20);
    EXPECT_TRUE(result.Fits);
    EXPECT_EQ(result.Measures, 1);
}

INSTANTIATE_TEST_SUITE_P(ListGridLayout, TextGridExamples,
                         ::testing::Values(
                             // The single column wins whenever the texts fit one above the other.
                             TTextGridCase{6, {800, 400}, {100, 50}, {6, 1}},
                             TTextGridCase{7, {800, 400}, {100, 50}, {7, 1}},
                             // Ten rows of 50 are too low for 60-pixel texts.
                             TTextGridCase{10, {1000, 500}, {120, 60}, {5, 2}},
                             TTextGridCase{1, {300, 100}, {100, 50}, {1, 1}}));

TEST(ListGridLayout, NoRowOrColumnIsLeftWhollyEmpty)
{
    EXPECT_FALSE(CoversWithoutEmptyLine(1, 8, 7)); // one empty cell is not fewer than min(1, 8)
    EXPECT_FALSE(CoversWithoutEmptyLine(8, 1, 7));
    EXPECT_TRUE(CoversWithoutEmptyLine(2, 4, 7));
    EXPECT_TRUE(CoversWithoutEmptyLine(7, 1, 7));
    EXPECT_FALSE(CoversWithoutEmptyLine(2, 3, 7)); // too few cells
    EXPECT_FALSE(CoversWithoutEmptyLine(3, 4, 7)); // a whole row empty
}

TEST(ListGridLayout, OneTextShrinksUntilItFits)
{
    // A text of 10 × size by 2 × size pixels in 100 × 30: the width allows
    // 10s + 5 <= 100 (s <= 9), the height 2s <= 30.
    const TTextGridResult result =
        SearchTextGrid(1, {100, 30}, 0, 0, 20, [](int size) { return QSizeF(10.0 * size, 2.0 * size); });
    EXPECT_EQ(result.Grid, (TGridSize{1, 1}));
    EXPECT_EQ(result.FontSize, 9);
    EXPECT_TRUE(result.Fits);
    EXPECT_EQ(result.Measures, 12);
}

TEST(ListGridLayout, OffsetsNarrowTheCells)
{
    // 6 texts of 100 × 50 in 800 × 400 stand in one column; an inner margin
    // of 10 leaves 46 pixels per row, too low for one column.
    const TTextGridResult result = SearchTextGrid(6, {800, 400}, 0, 10, 20, fixedText(100, 50));
    EXPECT_EQ(result.Grid, (TGridSize{3, 2}));
}

TEST(ListGridLayout, ShrinkingMagnitudeOfANegativeSize)
{
    // A font stored with a cell height has a negative size; shrinking must
    // make it smaller, not larger.
    const TTextGridResult result =
        SearchTextGrid(1, {100, 30}, 0, 0, -20, [](int size) { return QSizeF(10.0 * size, 2.0 * size); });
    EXPECT_EQ(result.FontSize, 9);
}

TEST(ListGridLayout, ListTooSmallForAnyTextEnds)
{
    struct TCase
    {
        int count;
        QSize area;
    };
    for (const TCase& c : {TCase{5, {3, 500}}, TCase{1, {4, 4}}, TCase{1000, {0, 0}}, TCase{300, {1000, 1}}}) {
        const TTextGridResult result =
            SearchTextGrid(c.count, c.area, 0, 0, 72, [](int size) { return QSizeF(6.0 + size, 4.0 + size); });
        EXPECT_FALSE(result.Fits) << c.count;
        EXPECT_EQ(result.FontSize, kMinFontSize);
        EXPECT_LE(result.Measures, 72);
        EXPECT_TRUE(CoversWithoutEmptyLine(result.Grid.Rows, result.Grid.Cols, c.count))
            << result.Grid.Rows << " x " << result.Grid.Cols;
    }
    // A low, wide list keeps the shape closest to the texts: one row.
    const TTextGridResult wide = SearchTextGrid(4, {1000, 3}, 0, 0, 10, fixedText(50, 20));
    EXPECT_EQ(wide.Grid, (TGridSize{1, 4}));
}

TEST(ListGridLayout, LongListsSizeTheFontByCount)
{
    EXPECT_EQ(FormulaFontSize(600), 8);
    EXPECT_EQ(FormulaFontSize(1000), 6);
    EXPECT_EQ(FormulaFontSize(1500), 4);
    EXPECT_EQ(FormulaFontSize(5000), 2);
}

TEST(ListGridLayout, RowRuleAboveAThousandTexts)
{
    // 1500 texts at 4 points (5 pixels at 96 dpi): lines of round(7.5) = 8.
    EXPECT_EQ(RowRuleGrid(1500, 1000, 5), (TGridSize{125, 12}));
    EXPECT_EQ(RowRuleGrid(1500, 1000, -5), (TGridSize{125, 12}));
    // 10.5 rounds to 10 (halves to even).
    EXPECT_EQ(RowRuleGrid(2000, 100, 7), (TGridSize{10, 200}));
    // Lower than one and a half lines: still one row, never zero.
    EXPECT_EQ(RowRuleGrid(1500, 5, 5), (TGridSize{1, 1500}));
    EXPECT_EQ(RowRuleGrid(1500, 100, 0), (TGridSize{100, 15}));
}

TEST(ListGridLayout, LongestTextCountsAnsiBytes)
{
    EXPECT_EQ(AnsiLength(QStringLiteral("张三")), 4);
    EXPECT_EQ(AnsiLength(QStringLiteral("A01")), 3);
    const QList<QString> texts = {QStringLiteral("abcd"), QStringLiteral("张三"), QStringLiteral("李四五"),
                                  QStringLiteral("abcdefgh")};
    EXPECT_EQ(LongestTextIndex(texts, 2), 0); // a tie keeps the first
    EXPECT_EQ(LongestTextIndex(texts, 3), 2); // 6 bytes beat 4 characters
    EXPECT_EQ(LongestTextIndex(texts, 4), 3);
    EXPECT_EQ(LongestTextIndex(texts, 0), -1);
}

struct TPictureGridCase
{
    int count;
    QSize area;
    bool portrait;
    TGridSize expected;
    int relaxations;
};

class PictureGridExamples : public ::testing::TestWithParam<TPictureGridCase>
{
};

TEST_P(PictureGridExamples, PicksTheLargestCellsWithinTheBounds)
{
    const TPictureGridCase& c = GetParam();
    int relaxations = -1;
    EXPECT_EQ(SearchPictureGrid(c.count, c.area, c.portrait, &relaxations), c.expected);
    EXPECT_EQ(relaxations, c.relaxations);
}

INSTANTIATE_TEST_SUITE_P(ListGridLayout, PictureGridExamples,
                         ::testing::Values(TPictureGridCase{6, {800, 400}, false, {2, 3}, 0},
                                           TPictureGridCase{10, {1000, 500}, false, {2, 5}, 0},
                                           TPictureGridCase{12, {1200, 600}, false, {3, 4}, 0},
                                           // 800 × 200 is too wide for either bound until 0.2.
                                           TPictureGridCase{1, {800, 200}, false, {1, 1}, 2},
                                           TPictureGridCase{2, {800, 100}, false, {1, 2}, 2},
                                           // Portrait photos prefer tall cells: 1 × 4 of 200 × 400
                                           // instead of 2 × 2 of 400 × 200.
                                           TPictureGridCase{4, {800, 400}, false, {2, 2}, 0},
                                           TPictureGridCase{4, {800, 400}, true, {1, 4}, 0}));

TEST(ListGridLayout, TextCellsFillColumnByColumn)
{
    // 3 rows × 2 columns in 304 × 154: cells of 150 × 50 after the margin of 2.
    const TGridSize grid{3, 2};
    const QSize area(304, 154);
    EXPECT_EQ(TextCellRect(0, grid, area, 2), QRectF(3, 3, 148, 48));
    EXPECT_EQ(TextCellRect(1, grid, area, 2), QRectF(3, 53, 148, 48));
    EXPECT_EQ(TextCellRect(3, grid, area, 2), QRectF(153, 3, 148, 48));
    EXPECT_EQ(TextCellRect(5, grid, area, 0), QRectF(152, 102, 150, 50));
}

TEST(ListGridLayout, PictureCellsFillRowByRow)
{
    // 2 rows × 3 columns in 305 × 205: whole cells of 100 × 100.
    const TGridSize grid{2, 3};
    const QSize area(305, 205);
    const TPictureCell second = PictureCell(1, grid, area, 4);
    EXPECT_EQ(second.Origin, QPoint(102, 2));
    EXPECT_EQ(second.Pitch, QSize(100, 100));
    EXPECT_EQ(second.Box, QRect(102, 2, 96, 96));
    EXPECT_EQ(PictureCell(3, grid, area, 4).Origin, QPoint(2, 102));
}

TEST(ListGridLayout, PicturesFitIntoTheirCell)
{
    TPictureCell cell;
    cell.Origin = QPoint(10, 20);
    cell.Pitch = QSize(105, 105);
    // Wider than the cell: full width (cw − 5), height by aspect, centred.
    EXPECT_EQ(FittedPictureRect({800, 400}, cell), QRectF(12.5, 47.5, 100, 50));
    // Taller: full height.
    EXPECT_EQ(FittedPictureRect({300, 600}, cell), QRectF(37.5, 22.5, 50, 100));
    // Integer division as the cells are whole pixels: 100 × 333 div 1000.
    EXPECT_EQ(FittedPictureRect({1000, 333}, cell).size(), QSizeF(100, 33));
    // No size: the whole inner cell.
    EXPECT_EQ(FittedPictureRect({0, 0}, cell), QRectF(12.5, 22.5, 100, 100));
    // Cells too small for a picture draw none.
    cell.Pitch = QSize(5, 40);
    EXPECT_TRUE(FittedPictureRect({10, 10}, cell).isEmpty());
}
