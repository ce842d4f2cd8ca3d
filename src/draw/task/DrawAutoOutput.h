// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/TDrawState.h"

#include <QDateTime>
#include <QString>

class TLotteryDatabase;
struct TSystemSettings;

// The automatic print and export after a stop.
namespace DrawAutoOutput {

// Whether it runs after this stop: mode 0 after every round, 1 when the
// prize is finished (remaining places <= 0), 2 when all prizes are (the
// state after the stop is a final one); any other mode never.
bool Due(int mode, int remaining, TDrawState state);

// Writes the last round's winners where the settings say; what to tell the
// operator: the error, the exporter's notice, or nothing.
QString ExportLastRound(const TLotteryDatabase& database, const TSystemSettings& settings, const QDateTime& when);

} // namespace DrawAutoOutput
