// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

#include <QString>

class IRandomSource;
class TLotteryDatabase;

// The demonstration data a first start offers when there are no prizes:
// three prizes and, into an empty candidate list, a handful of random
// six-digit numbers.
namespace DrawSampleData {

constexpr int kCandidates = 30;

TPrizes Prizes();
// Adds kCandidates distinct numbers to the default group when the list is
// empty; does nothing otherwise. False with the database's reason.
bool InsertCandidates(TLotteryDatabase& database, IRandomSource& random, QString* error);

} // namespace DrawSampleData
