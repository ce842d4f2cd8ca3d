// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QList>
#include <QString>
#include <QVariantList>

// A prize's zone filter (its FilterComp and FilterValue) checked and turned
// into integers, so the candidate queries bind the zone numbers instead of
// pasting the prize file's text into SQL.
class TZoneFilter
{
public:
    // FilterComp values: 0 none, 1 in list, 2 not in list (no zone passes),
    // 3 >, 4 >=, 5 <, 6 <=.
    enum Comparison {
        zcNone = 0,
        zcIn = 1,
        zcNotIn = 2,
        zcGreater = 3,
        zcGreaterOrEqual = 4,
        zcLess = 5,
        zcLessOrEqual = 6,
    };

    TZoneFilter() = default;

    // Lists ("1,2,5", blanks allowed) for 1 and 2, one whole number for 3..6.
    // The value is ignored without a comparison; a comparison the editor never
    // writes (above 6) filters nothing, as before. Anything else malformed is
    // an InvalidFilter error.
    static bool parse(int filterComp, const QString& filterValue, TZoneFilter* out, TDbError* error);

    Comparison comparison() const { return m_comparison; }
    const QList<int>& values() const { return m_values; }
    bool isActive() const { return m_comparison != zcNone; }

    // The condition on the column with '?' placeholders for bindValues(), or
    // an empty text when nothing is filtered.
    QString sqlCondition(const QString& column) const;
    QVariantList bindValues() const;

private:
    Comparison m_comparison = zcNone;
    QList<int> m_values;
};
