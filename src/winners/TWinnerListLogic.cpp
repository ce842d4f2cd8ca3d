// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/TWinnerListLogic.h"

#include <algorithm>

namespace TWinnerListLogic {

QStringList BatchChoices(const TPrizes& prizes)
{
    int batches = 0;
    for (const TPrize& p : prizes) {
        // A prize without a per-round count has no batches to offer.
        if (p.EachDraw > 0 && p.Total > 0) {
            // Rounds Total / EachDraw up: Total 10 and EachDraw 3 give (9 / 3) + 1 = 4 batches,
            // and the largest count over all prizes wins.
            batches = std::max(batches, int((qint64(p.Total) - 1) / p.EachDraw) + 1);
        }
    }
    // When no prize has batches, the list holds only the all-batches entry.
    QStringList out{QStringLiteral("[全部]")};
    for (int i = 1; i <= batches; ++i) {
        out << QStringLiteral("第%1批").arg(i);
    }
    return out;
}

QString GroupCaption(int prizeId, const TPrizes& prizes)
{
    // The number is 1-based and zero-padded: index 0 shows as "01" and index 11 as "12". An
    // out-of-range id shows as the bare id, not 1-based.
    if (prizeId < 0 || prizeId >= prizes.size()) {
        return QString::number(prizeId);
    }
    const TPrize& p = prizes.at(prizeId);
    return QStringLiteral("%1) %2 (中奖名额：%3名)")
        .arg(prizeId + 1, 2, 10, QLatin1Char('0'))
        .arg(p.Prize)
        .arg(p.Total);
}

TWallLayout LayoutPictureWall(int width, const QList<int>& prizeIds, const QSize& firstPicture)
{
    TWallLayout out;
    // The 35-pixel floor keeps the pitch at 6 or more and the cell at 1 or more. Example: width
    // 505 gives a pitch of 100 and a cell width of 95, and a 400x300 first picture then gives h =
    // 300 * 95 / 400 = 71.
    out.Width = std::max(width, 35);
    const int pitch = (out.Width - 5) / 5;
    const int d = std::max(pitch - 5, 1);
    int h = d;
    if (firstPicture.isValid() && firstPicture.width() > 0) {
        h = int(qint64(firstPicture.height()) * d / firstPicture.width());
        if (h < 1) {
            h = d;
        }
    }
    out.CellWidth = d;
    out.CellHeight = h;
    int y = 5;
    int i = 0;
    const int n = int(prizeIds.size());
    while (i < n) {
        const int prize = prizeIds.at(i);
        // Each new prize gets a 20-pixel band with Row -1, and its cells start 25 pixels lower.
        out.Items.append({-1, prize, QRect(0, y, out.Width, 20)});
        y += 25;
        while (i < n && prizeIds.at(i) == prize) {
            // Up to five cells a row. The loop stops at a change of PrizeID, so every prize starts
            // on a fresh row under its own band.
            for (int col = 0; col < 5 && i < n && prizeIds.at(i) == prize; ++col, ++i) {
                out.Items.append({i, prize, QRect(pitch * col + 5, y, d, h)});
            }
            y += h + 5;
        }
    }
    out.Height = y + 10;
    return out;
}

// Example: page height 1000, step 30 and margin 100 put y at 100 + 30n after n lines. y first
// passes 900 at n = 27 (910), so each page holds 27 lines.
QList<int> HistoryPageLines(int lineCount, int pageHeight, int lineStep, int margin)
{
    QList<int> pages;
    int onPage = 0;
    int y = margin;
    const int step = std::max(lineStep, 1);
    for (int i = 0; i < lineCount; ++i) {
        ++onPage;
        y += step;
        // The i + 1 < lineCount test keeps a page that fills exactly at the last line from leaving
        // an empty page after it.
        if (y > pageHeight - margin && i + 1 < lineCount) {
            pages << onPage;
            onPage = 0;
            y = margin;
        }
    }
    // Zero lines still give one page of zero lines, so a printout always has a page.
    if (onPage > 0 || pages.isEmpty()) {
        pages << onPage;
    }
    return pages;
}

QList<std::pair<int, int>> WallPageSlices(const TWallLayout& wall, int sliceHeight)
{
    // Where a page may end: above a prize's band, or above a row of
    // pictures that does not follow its band directly.
    QList<int> cuts;
    // The band's bottom plus its 5-pixel gap is where its first row starts; no cut is recorded
    // there, which keeps a band on the same page as its first row.
    int bandBottom = -1;
    for (const TWallItem& item : wall.Items) {
        const int top = item.Rect.top();
        if (item.Row < 0) {
            cuts << top;
            bandBottom = item.Rect.top() + 25;
        } else if (top != bandBottom) {
            cuts << top;
        }
    }
    // Cells of one row share a top, so the cut list is sorted and duplicates are removed.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    QList<std::pair<int, int>> slices;
    const int height = std::max(sliceHeight, 1);
    int top = 0;
    while (top < wall.Height) {
        const int limit = top + height;
        if (limit >= wall.Height) {
            slices.append({top, wall.Height});
            break;
        }
        int bottom = limit;
        for (auto it = cuts.crbegin(); it != cuts.crend(); ++it) {
            // The cut must lie more than 5 pixels below the slice top, so a slice can never end at
            // its own start. Example: height 1000 with cuts at 5, 600 and 1100 gives [0, 600) and
            // then a slice starting at 600. With no cut in range the slice ends at the limit and
            // cuts through a row.
            if (*it > top + 5 && *it <= limit) {
                bottom = *it;
                break;
            }
        }
        slices.append({top, bottom});
        top = bottom;
    }
    return slices;
}

} // namespace TWinnerListLogic
