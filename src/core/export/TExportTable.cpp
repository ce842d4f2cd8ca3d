// SPDX-License-Identifier: GPL-3.0-or-later
#include "TExportTable.h"

#include <QSqlQuery>
#include <QSqlRecord>

TExportTable TExportTable::fromQuery(QSqlQuery& query)
{
    TExportTable table;
    // The titles come from the record even when the query is inactive or not a select, so such a
    // query yields its columns with no rows.
    const QSqlRecord record = query.record();
    const int columns = record.count();
    table.titles.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        table.titles.append(record.fieldName(i));
    }
    if (!query.isActive() || !query.isSelect()) {
        return table;
    }
    // A forward-only query cannot go back, so it yields only the rows it has not yet delivered.
    if (query.at() != QSql::BeforeFirstRow && !query.isForwardOnly()) {
        query.seek(QSql::BeforeFirstRow);
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            row.append(query.value(i));
        }
        table.rows.append(std::move(row));
    }
    return table;
}
