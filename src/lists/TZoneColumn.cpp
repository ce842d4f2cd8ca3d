// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TZoneColumn.h"

TZoneColumn::TZoneColumn(const TImportSheet& sheet, int column)
    : m_sheet(&sheet)
    , m_column(column)
{
    // Maps each trimmed text to its position in m_entries, so a repeated value only raises that
    // entry's row count.
    QHash<QString, qsizetype> index;
    bool numeric = true;
    for (qsizetype r = 0; r < sheet.rowCount(); ++r) {
        const QString value = sheet.cell(r, column).trimmed();
        if (value.isEmpty()) {
            continue;
        }
        const auto found = index.constFind(value);
        if (found != index.constEnd()) {
            ++m_entries[*found].rows;
            continue;
        }
        bool isNumber = false;
        const int n = value.toInt(&isNumber);
        // One distinct value that is not a whole number from 0 to kMaxZone, such as "Sales",
        // switches the whole column to first-appearance numbering.
        numeric = numeric && isNumber && n >= 0 && n <= kMaxZone;
        index.insert(value, m_entries.size());
        m_entries.append(TEntry{value, int(m_entries.size()) + 1, 1});
    }
    // A column with only empty cells has no entries, so it is not numeric.
    m_numeric = numeric && !m_entries.isEmpty();
    for (TEntry& e : m_entries) {
        if (m_numeric) {
            e.zone = e.text.toInt();
        }
        m_zones.insert(e.text, e.zone);
    }
}

std::optional<int> TZoneColumn::zoneOf(qsizetype row) const
{
    if (!m_sheet) {
        return std::nullopt;
    }
    // The cell is trimmed as in the constructor, so " 7" finds "7". An empty cell is never in the
    // map and gives no zone.
    const auto it = m_zones.constFind(m_sheet->cell(row, m_column).trimmed());
    if (it == m_zones.constEnd()) {
        return std::nullopt;
    }
    return *it;
}
