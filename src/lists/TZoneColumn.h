// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Zone numbers taken from one column of an import sheet, such as a
// department. A column of whole numbers (0 to 32767) gives them as they are;
// any other column numbers its texts in the order they first appear: the
// first department is zone 1, the next new one zone 2, and so on. Empty
// cells give no zone.
class TZoneColumn
{
public:
    struct TEntry
    {
        QString text;
        int zone = 0;
        qsizetype rows = 0;
    };

    // No column: no zones.
    TZoneColumn() = default;
    TZoneColumn(const TImportSheet& sheet, int column);

    bool isSet() const { return m_sheet != nullptr; }
    int column() const { return m_column; }
    // The column's values are the zone numbers themselves.
    bool numeric() const { return m_numeric; }
    std::optional<int> zoneOf(qsizetype row) const;
    // Each distinct value with its zone and how many rows have it, in the
    // order of first appearance.
    const QList<TEntry>& entries() const { return m_entries; }

    static constexpr int kMaxZone = 32767;

private:
    const TImportSheet* m_sheet = nullptr;
    int m_column = -1;
    bool m_numeric = false;
    QHash<QString, int> m_zones;
    QList<TEntry> m_entries;
};
