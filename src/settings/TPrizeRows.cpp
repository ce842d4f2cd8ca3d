// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TPrizeRows.h"

#include <limits>
#include <optional>

namespace PrizeRows {

namespace {

// The text is trimmed and must convert to an int: " 12 " gives 12, while "1.5", "abc" or a number
// out of range gives nothing. An empty text gives 0 only when emptyIsZero is set.
std::optional<qint32> wholeNumber(const QString& text, bool emptyIsZero)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return emptyIsZero ? std::optional<qint32>(0) : std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QStringList VisibleCaptions()
{
    return {QStringLiteral("奖项名称"), QStringLiteral("中奖名额"), QStringLiteral("已抽取"),
            QStringLiteral("每次抽取"), QStringLiteral("奖品名称"), QStringLiteral("奖品图片")};
}

QString ColumnCaption(int column)
{
    static const QStringList hidden = {QStringLiteral("字体大小"), QStringLiteral("抽奖名单"),
                                       QStringLiteral("内定名单"), QStringLiteral("排除名单"),
                                       QStringLiteral("分配名单"), QStringLiteral("筛选条件"),
                                       QStringLiteral("筛选值"),   QStringLiteral("仅限已签到人员")};
    // Columns before colFontSize take the visible captions; the hidden list starts at colFontSize,
    // so colGroupId (index 7) maps to the second hidden name. Any column out of range gives an
    // empty caption.
    if (column >= 0 && column < colFontSize) {
        return VisibleCaptions().at(column);
    }
    return hidden.value(column - colFontSize);
}

QStringList FromPrize(const TPrize& prize)
{
    // The row is made colCount cells long up front, so each column index is valid before it is
    // assigned.
    QStringList row(colCount);
    row[colPrize] = prize.Prize;
    row[colTotal] = QString::number(prize.Total);
    row[colAccumul] = QString::number(prize.Accumul);
    row[colEachDraw] = QString::number(prize.EachDraw);
    row[colPrizeName] = prize.PrizeName;
    row[colPictureName] = prize.PictureName;
    row[colFontSize] = QString::number(prize.FontSize);
    row[colGroupId] = QString::number(prize.Group_ID);
    row[colDefaultList] = TPrize::LinesToText(prize.DefaultList);
    row[colExcludeList] = TPrize::LinesToText(prize.ExcludeList);
    row[colDistributeList] = TPrize::LinesToText(prize.DistributeList);
    row[colFilterComp] = QString::number(prize.FilterComp);
    row[colFilterValue] = prize.FilterValue;
    // The flag is written as "1" or "0"; ToPrizes takes only an exact "1" as true.
    row[colSignedInOnly] = prize.SignedInOnly ? QStringLiteral("1") : QStringLiteral("0");
    return row;
}

QString DrawnText(const QStringList& row, int invalid)
{
    const QString stored = row.value(colAccumul);
    // Without invalidated winners, the cell shows the stored text unchanged, even if that text is
    // not a number.
    if (invalid <= 0) {
        return stored;
    }
    const std::optional<qint32> total = wholeNumber(row.value(colTotal), false);
    const std::optional<qint32> accumul = wholeNumber(stored, true);
    // The place count must be a non-empty number, while an empty drawn count reads as 0. If either
    // check fails, the raw stored text is shown.
    if (!total || !accumul) {
        return stored;
    }
    // The temporary prize carries only the two counts that DrawnCountText reads.
    TPrize prize;
    prize.Total = *total;
    prize.Accumul = *accumul;
    return prize.DrawnCountText(invalid);
}

QString ListText(const QString& groupId, const QHash<int, QString>& listNames)
{
    // An empty id reads as 0, which means all lists; text that is not a number is shown as it was
    // stored.
    const std::optional<qint32> id = wholeNumber(groupId, true);
    if (!id) {
        return groupId;
    }
    if (*id == 0) {
        return QStringLiteral("[全部抽奖名单]");
    }
    const auto it = listNames.constFind(*id);
    // An id missing from the map is shown with a note, e.g. 5 gives "（名单5已不存在）".
    return it != listNames.constEnd() ? *it : QStringLiteral("（名单%1已不存在）").arg(*id);
}

bool ToPrizes(const QList<QStringList>& rows, TPrizes* prizes, QString* error)
{
    TPrizes built;
    // The prizes are built in a local list and moved into *prizes only after every row passes, so
    // a failure leaves *prizes as it was.
    built.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        std::optional<qint32> numbers[colCount];
        // Only "中奖名额" may not be empty; the other checked columns read empty as 0. The first bad
        // column of the first bad row ends the whole rebuild.
        for (const int column : {colTotal, colEachDraw, colFontSize, colGroupId, colFilterComp}) {
            numbers[column] = wholeNumber(row.value(column), column != colTotal);
            if (!numbers[column]) {
                if (error) {
                    *error = QStringLiteral("第%1个奖项“%2”的“%3”不是有效的数字：\"%4\"，设置没有保存。")
                                 .arg(r + 1)
                                 .arg(row.value(colPrize), ColumnCaption(column), row.value(column));
                }
                return false;
            }
        }
        // The filter type must lie in 0..6; this check also comes before the narrowing cast to
        // quint8 below.
        if (*numbers[colFilterComp] < 0 || *numbers[colFilterComp] > 6) {
            if (error) {
                *error = QStringLiteral("第%1个奖项“%2”的筛选条件无效：%3，设置没有保存。")
                             .arg(r + 1)
                             .arg(row.value(colPrize))
                             .arg(*numbers[colFilterComp]);
            }
            return false;
        }
        TPrize prize;
        prize.Prize = row.value(colPrize);
        prize.Total = *numbers[colTotal];
        // Unlike the checked columns, a drawn count that is not a number is not an error; it
        // silently becomes 0.
        prize.Accumul = wholeNumber(row.value(colAccumul), true).value_or(0);
        prize.EachDraw = *numbers[colEachDraw];
        prize.PrizeName = row.value(colPrizeName);
        prize.PictureName = row.value(colPictureName);
        prize.FontSize = *numbers[colFontSize];
        prize.Group_ID = *numbers[colGroupId];
        prize.DefaultList = TPrize::LinesFromText(row.value(colDefaultList));
        prize.ExcludeList = TPrize::LinesFromText(row.value(colExcludeList));
        prize.DistributeList = TPrize::LinesFromText(row.value(colDistributeList));
        prize.FilterComp = quint8(*numbers[colFilterComp]);
        // With no filter (0), any filter value left in the row is dropped.
        prize.FilterValue = prize.FilterComp == 0 ? QString() : row.value(colFilterValue);
        prize.SignedInOnly = row.value(colSignedInOnly) == u"1";
        built.append(prize);
    }
    *prizes = std::move(built);
    return true;
}

} // namespace PrizeRows
