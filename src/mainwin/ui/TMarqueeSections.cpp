// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TMarqueeSections.h"

#include "core/db/TWinnerStore.h"
#include "core/settings/TSystemSettings.h"

namespace TMarqueeSections {

QString EmptyListTitle()
{
    return QStringLiteral("当前中奖名单无记录");
}

bool LatestPrizeOnly(const TSystemSettings& settings, const TPrizes& prizes)
{
    // Kind 1 always shows only the latest prize.
    if (settings.WinnerListKind == 1) {
        return true;
    }
    if (settings.WinnerListKind != 2) {
        return false;
    }
    // Kind 2 stays on the latest prize while any prize still has fewer winners drawn than its
    // total. With no prizes, it gives false.
    for (const TPrize& prize : prizes) {
        if (prize.Accumul < prize.Total) {
            return true;
        }
    }
    return false;
}

QString SectionTitle(const TPrize& prize, int count, const TSystemSettings& settings)
{
    const int format = settings.WinnerTitleFormat;
    QString title = prize.Prize;
    // Formats 0 and 1 add the winner count; formats 0 and 2 add the prize name. Format 0 with
    // prize "一等奖", count 3 and prize name "电视" gives "一等奖3名(奖品:电视)". Other formats give the prize
    // alone.
    if (format == 0 || format == 1) {
        title += QString::number(count) + u"名";
    }
    if (!prize.PrizeName.isEmpty() && (format == 0 || format == 2)) {
        // A scene that words its captions briefly drops the "奖品:" label.
        title += settings.BriefPrizeName() ? QString(u"(" + prize.PrizeName + u")")
                                           : QString(u"(奖品:" + prize.PrizeName + u")");
    }
    return title;
}

QString SectionName(const QString& number, int recNo, const TSystemSettings& settings)
{
    const QString name = settings.WinnerListNotFormat ? number : settings.FormatDrawText(number);
    // With record numbers on, recNo 1 and name "A" give "(1)A".
    return settings.WinnerListRecNo ? QStringLiteral("(%1)%2").arg(recNo).arg(name) : name;
}

bool Load(const TLotteryDatabase& database, const TPrizes& prizes, const TSystemSettings& settings,
          QList<TMarqueeItem>* out, QString* error)
{
    const TWinnerStore store(database);
    const bool latestOnly = LatestPrizeOnly(settings, prizes);
    QList<TMarqueeItem> sections;
    for (const TPrize& prize : prizes) {
        QList<TWinnerImage> rows;
        TDbError dbError;
        // A failed query returns before out is written.
        if (!store.winnerImagesOfPrize(prize.Prize, latestOnly, &rows, &dbError)) {
            if (error) {
                *error = dbError.message;
            }
            return false;
        }
        // A prize with no winners to show gets no section.
        if (rows.isEmpty()) {
            continue;
        }
        TMarqueeItem section;
        section.Title = SectionTitle(prize, int(rows.size()), settings);
        section.Names.reserve(rows.size());
        section.PictureFiles.reserve(rows.size());
        int recNo = 0;
        for (const TWinnerImage& row : rows) {
            // Record numbers start at 1 in each section, and each name keeps its picture file at
            // the same index.
            section.Names.append(SectionName(row.Number, ++recNo, settings));
            section.PictureFiles.append(row.ImageFile);
        }
        section.NameCount = int(section.Names.size());
        sections.append(section);
    }
    if (sections.isEmpty()) {
        // The placeholder section has a title and no names.
        TMarqueeItem empty;
        empty.Title = EmptyListTitle();
        sections.append(empty);
    }
    *out = sections;
    return true;
}

} // namespace TMarqueeSections
