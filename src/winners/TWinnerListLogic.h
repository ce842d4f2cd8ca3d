// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// The rules of the winner list manager that need no window: the batch
// choices, the group captions, the picture wall's layout and the paging of
// a printed history.
namespace TWinnerListLogic {

// "[全部]" then "第%d批" for 1..B, B being the most batches any prize has.
QStringList BatchChoices(const TPrizes& prizes);

// "%.2d) %s (中奖名额：%d名)" for a prize of the list; the plain number for
// a PrizeID beyond it.
QString GroupCaption(int prizeId, const TPrizes& prizes);

// One winner's cell or one prize's band on the picture wall.
struct TWallItem
{
    int Row = -1; // the winner's row in the walk, -1 for a band
    int PrizeID = 0; // the band's or the winner's prize
    QRect Rect;
};

struct TWallLayout
{
    int Width = 0;
    int Height = 0;
    int CellWidth = 0; // d
    int CellHeight = 0; // h
    QList<TWallItem> Items;
};

// Lays the winners (their PrizeIDs in walking order) out on a wall of the
// given width: a 20-pixel band per prize, then rows of up to five cells.
// The cell height follows the first picture's aspect (its size, invalid when
// it could not be read).
TWallLayout LayoutPictureWall(int width, const QList<int>& prizeIds, const QSize& firstPicture);

// How many lines each printed page of the history takes: lines start at
// y = margin and advance by the line step; a new page starts once y is
// beyond the page height - margin. The step is the printer's own line
// height: a fixed 30 pixels overlaps the lines on a 1200 dpi printer.
QList<int> HistoryPageLines(int lineCount, int pageHeight, int lineStep = 30, int margin = 100);

// The wall cut into slices [top, bottom) of at most sliceHeight pixels, one
// per printed page. Cuts fall between rows of pictures (a prize's band stays
// with its first row) wherever a slice holds a whole row; only a row higher
// than a page is cut through.
QList<std::pair<int, int>> WallPageSlices(const TWallLayout& wall, int sliceHeight);

} // namespace TWinnerListLogic
