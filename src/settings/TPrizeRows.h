// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The prize list of the options dialog keeps every prize as a row of texts:
// the six visible columns, then the hidden ones. The prizes are rebuilt from
// the rows only when the options are committed.
namespace PrizeRows {

enum TColumn {
    colPrize, // "奖项名称"
    colTotal, // "中奖名额"
    colAccumul, // "已抽取"
    colEachDraw, // "每次抽取"
    colPrizeName, // "奖品名称"
    colPictureName, // "奖品图片"
    colFontSize,
    colGroupId,
    colDefaultList,
    colExcludeList,
    colDistributeList,
    colFilterComp,
    colFilterValue,
    colSignedInOnly, // "1" when the prize draws only among those signed in
    colCount
};

// The captions of the visible columns.
QStringList VisibleCaptions();
// The caption of a column (hidden columns have their own names, for messages).
QString ColumnCaption(int column);

QStringList FromPrize(const TPrize& prize);

// What the "已抽取" cell shows: the stored count as it is, or, when winners
// of the prize were invalidated, the valid winners of the places and the
// invalidated ones ("3/3，作废1"). The stored count never changes for it.
QString DrawnText(const QStringList& row, int invalid);
// What the "抽奖名单" cell shows for a list id: "[全部抽奖名单]" for 0, the
// list's name, or the id with a note when no list has it (any more).
QString ListText(const QString& groupId, const QHash<int, QString>& listNames);

// Rebuilds the prizes in row order. Accumul reads as a number or 0 (an
// empty "已抽取" is a prize not yet drawn); every other numeric column must
// be a whole number (an empty "每次抽取" or "字体大小" is 0). A value that is
// not gives false, nothing in *prizes changes, and *error names the row (from
// 1), the column and the value.
bool ToPrizes(const QList<QStringList>& rows, TPrizes* prizes, QString* error);

} // namespace PrizeRows
