// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/DrawAutoOutput.h"

#include "core/db/TWinnerStore.h"
#include "core/db/TWinnerTextExport.h"
#include "core/settings/TSystemSettings.h"

namespace DrawAutoOutput {

// For example, mode 1 with 0 remaining places is due, but with 2 it is not. The state only matters
// in mode 2, and remaining only in mode 1.
bool Due(int mode, int remaining, TDrawState state)
{
    switch (mode) {
    case 0:
        return true;
    case 1:
        return remaining <= 0;
    case 2:
        return state == dsAllWinners || state == dsClose;
    default:
        return false;
    }
}

QString ExportLastRound(const TLotteryDatabase& database, const TSystemSettings& settings, const QDateTime& when)
{
    // A new store over the database is made on each call. Nothing is kept between exports.
    const TWinnerStore winners(database);
    QString error;
    QString notice;
    if (!TWinnerTextExport::ExportLastWinners(winners, settings.AutoExportPath, settings.AutoExportMode, when, &error,
                                              nullptr, &notice)) {
        // On failure only the error text is returned and any notice is dropped. On success the
        // notice is returned, which may be empty.
        return error;
    }
    return notice;
}

} // namespace DrawAutoOutput
