// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/DrawSampleData.h"

#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "draw/task/IRandomSource.h"

#include <QSet>

namespace DrawSampleData {

TPrizes Prizes()
{
    // Each sample prize draws all its places in one round, because EachDraw is set to Total. The
    // first prize gets font size 70 and the others 0.
    const auto sample = [](const QString& title, const QString& name, const QString& picture, int total, int fontSize) {
        TPrize p;
        p.Prize = title;
        p.PrizeName = name;
        p.PictureName = picture;
        p.Total = total;
        p.EachDraw = total;
        p.FontSize = fontSize;
        return p;
    };
    return {sample(QStringLiteral("一等奖"), QStringLiteral("苹果ipod"), QStringLiteral("苹果ipod.png"), 1, 70),
            sample(QStringLiteral("二等奖"), QStringLiteral("行李包"), QStringLiteral("行李包.png"), 4, 0),
            sample(QStringLiteral("三等奖"), QStringLiteral("优盘1个"), QStringLiteral("优盘.png"), 10, 0)};
}

bool InsertCandidates(TLotteryDatabase& database, IRandomSource& random, QString* error)
{
    TCandidateStore store(database);
    TDbError dbError;
    int users = 0;
    // A failed count stops before anything is written and returns the store's message.
    if (!store.userCount(&users, &dbError)) {
        *error = dbError.message;
        return false;
    }
    // Any existing candidate skips the sample entirely, and success is still reported.
    if (users > 0) {
        return true;
    }
    // Numbers are unique in the table, so the sample draws distinct ones.
    QSet<QString> seen;
    QList<TCandidate> rows;
    // Duplicates are drawn again until kCandidates distinct numbers exist. There are a million
    // possible numbers for 30 places, so the loop ends.
    while (rows.size() < kCandidates) {
        // uniform(1000000) gives 0 to 999999, padded to six digits with leading zeros. For
        // example, 4217 becomes "004217".
        const QString number = QStringLiteral("%1").arg(random.uniform(1000000), 6, 10, QLatin1Char('0'));
        if (seen.contains(number)) {
            continue;
        }
        seen.insert(number);
        TCandidate c;
        c.Number = number;
        c.Group_ID = TLotteryDatabase::kDefaultGroupId;
        rows << c;
    }
    int added = 0;
    // All sample rows go in with one addCandidates call. A failure returns the database's message.
    if (!store.addCandidates(rows, &added, &dbError)) {
        *error = dbError.message;
        return false;
    }
    return true;
}

} // namespace DrawSampleData
