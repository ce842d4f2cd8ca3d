// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/PrizeEditRules.h"

#include "core/db/TZoneFilter.h"

namespace PrizeEditRules {

// A non-positive total returns the default split with no text. Example: total 10, 3 per round
// gives q=3 and r=1, so 4 rounds, the first 3 of 3 places and the last of 1. Total 5, 3 per round
// gives q=1 and r=2, so 2 rounds of 3 and 2.
TRoundSplit SplitRounds(qint64 total, std::optional<qint64> eachDraw)
{
    TRoundSplit split;
    if (total <= 0) {
        return split;
    }
    if (!eachDraw || *eachDraw <= 0) {
        split.Explain = QStringLiteral("请填写每次抽取名额(1-%1)").arg(total);
        return split;
    }
    const qint64 e = *eachDraw;
    // Drawing everything at once only sets the text; Rounds keeps its default.
    if (e == total) {
        split.Explain = QStringLiteral("该奖项一次全部抽完");
        return split;
    }
    if (e == 1) {
        split.Rounds = int(total);
        split.Explain = QStringLiteral("该奖项分成 %1 次抽取，每次抽取一个名额").arg(total);
        return split;
    }
    const qint64 q = total / e;
    const qint64 r = total % e;
    if (r == 0) {
        split.Rounds = int(q);
        split.Explain = QStringLiteral("该奖项分成 %1 次抽取，每次抽取%2个名额").arg(q).arg(e);
    } else if (q == 0) {
        // More per round than in total: nothing to explain; the editor empties
        // the per-round box before such a prize can be stored.
    } else if (q == 1) {
        split.Rounds = 2;
        split.Explain = QStringLiteral("该奖项分成 2 次抽取，第一次抽取%1个名额 ，第二次抽取%2个名额").arg(e).arg(r);
    } else {
        split.Rounds = int(q + 1);
        split.Explain = QStringLiteral("该奖项分成 %1 次抽取，前 %2 次每次抽取%3个名额 ，最后一次抽取%4个名额")
                            .arg(q + 1)
                            .arg(q)
                            .arg(e)
                            .arg(r);
    }
    return split;
}

QStringList FilterComparisonItems()
{
    // Entry 0, the empty one, means no zone filter; entries 1..6 line up with the signs in
    // FilterText.
    return {QString(),
            QStringLiteral("＝(等于)"),
            QStringLiteral("≠(不等于)"),
            QStringLiteral("＞(大于)"),
            QStringLiteral("≥(大于或等于)"),
            QStringLiteral("＜(小于)"),
            QStringLiteral("≤(小于或等于)")};
}

QString FilterText(int index, const QString& value, const QString& defaultText)
{
    // Example: index 3 with "20" gives "区号＞20". Any index outside 1..6 returns defaultText.
    static const char16_t* const signs[] = {u"＝", u"≠", u"＞", u"≥", u"＜", u"≤"};
    if (index < 1 || index > 6) {
        return defaultText;
    }
    return QStringLiteral("区号") + QString::fromUtf16(signs[index - 1]) + value;
}

bool FilterCharAccepted(int index, QChar c)
{
    if (c.unicode() >= '0' && c.unicode() <= '9') {
        return true;
    }
    if (c == u' ') {
        return true;
    }
    // Commas, for lists of zones, are accepted only with "equal" (1) and "not equal" (2).
    return c == u',' && (index == 1 || index == 2);
}

TFilterCheck CheckFilter(int index, const QString& value)
{
    // Without a comparison there is nothing to check. A blank value counts as unfinished rather
    // than wrong, and a leading or trailing comma is refused before the zone parser runs.
    if (index < 1 || index > 6) {
        return TFilterCheck::fcOk;
    }
    if (value.trimmed().isEmpty()) {
        return TFilterCheck::fcIncomplete;
    }
    if (value.startsWith(u',') || value.endsWith(u',')) {
        return TFilterCheck::fcInvalid;
    }
    TZoneFilter parsed;
    TDbError error;
    return TZoneFilter::parse(index, value, &parsed, &error) ? TFilterCheck::fcOk : TFilterCheck::fcInvalid;
}

} // namespace PrizeEditRules
