// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/report/TReportTable.h"

TReportTable::TReportTable(const QStringList& fields)
    : m_fields(fields)
{
}

// The row is stored as given, neither padded nor cut; value() handles rows that are short.
void TReportTable::appendRow(const QVariantList& values)
{
    m_rows.append(values);
}

int TReportTable::rowCount() const
{
    return int(m_rows.size());
}

// Matching ignores case and the first matching field wins. A name that is not found gives -1.
int TReportTable::fieldIndex(const QString& name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

// A row out of range, a negative field, or a field past the end of that row's values all give a
// null QVariant.
QVariant TReportTable::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0) {
        return {};
    }
    const QVariantList& values = m_rows.at(row);
    return field < values.size() ? values.at(field) : QVariant();
}
