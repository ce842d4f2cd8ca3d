// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QString>

#include <functional>

class TLotteryDatabase;

// A run of numbers such as A001 … A020 for a list.
struct TNumberRun
{
    qint64 start = 1;
    qint64 end = 1;
    bool fixedDigits = true;
    int digits = 0; // at least this many digits, padded with zeros (0: no padding)
    QString prefix;
    QString suffix;
    QString excluded; // last digits to leave out, such as "4,7"

    static constexpr qint64 kMaxNumber = 2000000000;

    QString format(qint64 n) const;
    bool isExcluded(qint64 n) const;
    // "起始数和结束数不能相同！" and the like; empty when the run is valid.
    QString validate() const;
    // How many numbers the run gives.
    qint64 count() const;
};

namespace NumberGenerator {

// Whether the excluded-digits edit takes the key: single digits separated by
// commas. selectedAll judges the key as if the text were empty.
bool acceptsExcludedKey(const QString& text, bool selectedAll, QChar key);

// Appends the run to the list in transactions. progress gets the number just
// done and returns false to stop. A number the database already holds stops
// the run with DuplicateNumber; the numbers before it stay. *added counts the
// appended numbers.
bool generate(const TLotteryDatabase& db, int groupId, const TNumberRun& run, qint64* added, TDbError* error,
              const std::function<bool(qint64 n)>& progress = {});

} // namespace NumberGenerator
