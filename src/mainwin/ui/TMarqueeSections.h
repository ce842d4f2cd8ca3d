// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"
#include "mainwin/ui/TMarqueeItem.h"

#include <QList>
#include <QString>

class TLotteryDatabase;
struct TSystemSettings;

// Reads the winner list's sections from the database: one per prize with
// valid winners, in prize-list order.
namespace TMarqueeSections {

// Shown as the only section when no prize has a winner to show.
QString EmptyListTitle();

// True while the winner view shows only the prize drawn last: after each
// prize ("WinnerListKind" 1), or after each prize until all are done (2).
bool LatestPrizeOnly(const TSystemSettings& settings, const TPrizes& prizes);

// The title bar text of a prize with count winners, as "WinnerTitleFormat"
// and "SceneTextOption" ask.
QString SectionTitle(const TPrize& prize, int count, const TSystemSettings& settings);

// The shown form of a winner's number: display format unless
// "WinnerListNotFormat", then "(n)" in front when "WinnerListRecNo".
QString SectionName(const QString& number, int recNo, const TSystemSettings& settings);

// Never returns an empty list on success. False with the reason when the
// database refused a query; then out is left unchanged.
bool Load(const TLotteryDatabase& database, const TPrizes& prizes, const TSystemSettings& settings,
          QList<TMarqueeItem>* out, QString* error = nullptr);

} // namespace TMarqueeSections
