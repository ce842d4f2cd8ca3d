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
        {{prize(u"一等奖"_s, 10, 3), prize(u"二等奖"_s, 5, 5)},
         {all, u"第1批"_s, u"第2批"_s, u"第3批"_s, u"第4批"_s}},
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
