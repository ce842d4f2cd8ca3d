// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/TWinnerListLogic.h"
#include "winners/ui/TGridReport.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace TWinnerListLogic;
using namespace Qt::StringLiterals;

namespace {

TPrize prize(const QString& title, int total, int each)
{
    TPrize p;
    p.Prize = title;
    p.Total = total;
    p.EachDraw = each;
    return p;
}

} // namespace

TEST(WinnerListLogic, BatchChoicesFollowTheLongestPrize)
{
    struct TCase
    {
        TPrizes prizes;
        QStringList expected;
    };
    const QString all = QStringLiteral("[全部]");
    const TCase cases[] = {
        {{prize(u"一等奖"_s, 10, 3), prize(u"二等奖"_s, 5, 5)}, {all, u"第1批"_s, u"第2批"_s, u"第3批"_s, u"第4批"_s}},
        {{}, {all}},
        // A prize without a per-round count adds no batches.
        {{prize(u"特等奖"_s, 8, 0), prize(u"三等奖"_s, 6, 3)}, {all, u"第1批"_s, u"第2批"_s}},
        {{prize(u"四等奖"_s, 1, 5)}, {all, u"第1批"_s}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(BatchChoices(c.prizes), c.expected);
    }
}

TEST(WinnerListLogic, GroupCaptionNamesThePrizeOrShowsTheNumber)
{
    const TPrizes prizes = {prize(u"一等奖"_s, 3, 1), prize(u"二等奖"_s, 12, 4)};
    EXPECT_EQ(GroupCaption(0, prizes), u"01) 一等奖 (中奖名额：3名)"_s);
    EXPECT_EQ(GroupCaption(1, prizes), u"02) 二等奖 (中奖名额：12名)"_s);
    EXPECT_EQ(GroupCaption(7, prizes), u"7"_s);
}

TEST(WinnerListLogic, SevenWinnersFillARowOfFiveAndARowOfTwo)
{
    // 505 wide: pitch 100, cells 95 wide; 2:1 pictures make them 47 high.
    const TWallLayout wall = LayoutPictureWall(505, {0, 0, 0, 0, 0, 0, 0, 1}, QSize(200, 100));
    EXPECT_EQ(wall.CellWidth, 95);
    EXPECT_EQ(wall.CellHeight, 47);
    QList<int> rowsOfTops;
    QMap<int, int> perTop;
    int bands = 0;
    for (const TWallItem& item : wall.Items) {
        if (item.Row < 0) {
            ++bands;
            EXPECT_EQ(item.Rect.height(), 20);
            continue;
        }
        perTop[item.Rect.top()] += 1;
    }
    EXPECT_EQ(bands, 2);
    EXPECT_EQ(perTop.values(), (QList<int>{5, 2, 1}));
    // Band at 5, first row at 30, second at 82, next band at 134, its row at 159.
    EXPECT_EQ(perTop.keys(), (QList<int>{30, 82, 159}));
    EXPECT_EQ(wall.Items.at(2).Rect.left(), 105);
    EXPECT_EQ(wall.Height, 159 + 47 + 5 + 10);
}

TEST(WinnerListLogic, UnreadableFirstPictureMakesSquareCells)
{
    const TWallLayout wall = LayoutPictureWall(505, {0}, QSize());
    EXPECT_EQ(wall.CellHeight, wall.CellWidth);
    EXPECT_EQ(LayoutPictureWall(505, {0}, QSize(1000, 1)).CellHeight, 95);
}

TEST(WinnerListLogic, HistoryPagesOnA3000PixelPage)
{
    EXPECT_EQ(HistoryPageLines(100, 3000), (QList<int>{94, 6}));
    EXPECT_EQ(HistoryPageLines(94, 3000), (QList<int>{94}));
    EXPECT_EQ(HistoryPageLines(0, 3000), (QList<int>{0}));
}

TEST(GridReport, ColumnsShareThePageByTheirScreenWidths)
{
    // 210 mm at 96 units per 26.5 mm.
    EXPECT_EQ(TGridReport::PageWidth(QPageSize::A4, QPageLayout::Portrait), 761);
    EXPECT_EQ(TGridReport::ColumnWidths({100, 300}, 760, false), (QList<int>{170, 510}));
    // The sequence column takes 30 first: 650 units shared.
    EXPECT_EQ(TGridReport::ColumnWidths({100, 300}, 760, true), (QList<int>{163, 488}));
}

TEST(WinnerListLogic, HistoryPagesFollowThePrintersLineHeight)
{
    // A 1200 dpi A4 page is 14031 pixels high; a 9 pt line takes about 180.
    // A 30-pixel step would put 464 lines on it, six on top of one another.
    const QList<int> pages = HistoryPageLines(200, 14031, 180, 472);
    EXPECT_EQ(pages, (QList<int>{73, 73, 54}));
    int total = 0;
    for (int n : pages) {
        total += n;
    }
    EXPECT_EQ(total, 200);
    // A step that is not positive still advances.
    EXPECT_EQ(HistoryPageLines(3, 1000, 0, 100).size(), 1);
}

TEST(WinnerListLogic, WallSlicesCutBetweenRowsAndKeepBandsWithTheirRow)
{
    // Two prizes of 12 and 3 winners on a wall 1000 wide: cells 194 x 194;
    // band at 5, rows at 30, 229, 428 (prize 0); band at 627, row at 652.
    QList<int> ids(12, 0);
    ids += QList<int>(3, 1);
    const TWallLayout wall = LayoutPictureWall(1000, ids, QSize());
    ASSERT_EQ(wall.CellHeight, 194);
    ASSERT_EQ(wall.Height, 861);

    struct Case
    {
        int slice;
        QList<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        // Everything on one page.
        {900, {{0, 861}}},
        // A page ends above the next row, not through it.
        {450, {{0, 428}, {428, 861}}},
        // The second prize's band goes over with its row.
        {640, {{0, 627}, {627, 861}}},
        // A row higher than a page is cut through.
        {100,
         {{0, 100},
          {100, 200},
          {200, 229},
          {229, 329},
          {329, 428},
          {428, 528},
          {528, 627},
          {627, 727},
          {727, 827},
          {827, 861}}},
    };
    for (const Case& c : cases) {
        const auto slices = WallPageSlices(wall, c.slice);
        EXPECT_EQ(slices, c.expected) << c.slice;
        // The slices cover the wall without gaps.
        ASSERT_FALSE(slices.isEmpty());
        EXPECT_EQ(slices.first().first, 0);
        EXPECT_EQ(slices.last().second, wall.Height);
        for (qsizetype i = 1; i < slices.size(); ++i) {
            EXPECT_EQ(slices.at(i).first, slices.at(i - 1).second);
        }
    }
}

TEST(GridReport, ColumnsTakeTheWidthTheirContentNeeds)
{
    using TGridReport::ContentWidths;
    struct Case
    {
        const char* what;
        QList<TColumnNeed> needs;
        QList<int> screen;
        qreal available;
        QList<qreal> expected;
    };
    const Case cases[] = {
        // Room to spare: every column its need, the rest shared by the
        // screen widths (1 : 3).
        {"fits", {{100, 60}, {200, 200}}, {50, 150}, 400, {125, 275}},
        // Too narrow for one line: the text column wraps towards two lines,
        // the number column keeps its width.
        {"wraps", {{300, 160}, {100, 100}}, {100, 100}, 330, {230, 100}},
        // Too narrow even for two lines: all shrink in proportion to their
        // narrowest.
        {"shrinks", {{300, 160}, {100, 100}}, {100, 100}, 130, {80, 50}},
    };
    for (const Case& c : cases) {
        const QList<qreal> widths = ContentWidths(c.needs, c.screen, c.available);
        ASSERT_EQ(widths.size(), c.expected.size()) << c.what;
        qreal sum = 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            EXPECT_NEAR(widths.at(i), c.expected.at(i), 1e-6) << c.what << " column " << i;
            sum += widths.at(i);
        }
        EXPECT_NEAR(sum, c.available, 1e-6) << c.what;
    }
    EXPECT_TRUE(ContentWidths({}, {}, 500).isEmpty());
}
