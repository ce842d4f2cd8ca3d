// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

// A result set ready to be written to a file: column titles and rows of
// values (null, integers, doubles, booleans, texts, dates and date-times).
// The titles fix the columns: a short row is padded with empty cells, values
// beyond the last title are not written.
struct TExportTable
{
    QStringList titles;
    QList<QVariantList> rows;
    // The worksheet's name in .xls and .xlsx files; "Sheet1" when empty.
    QString sheetName;

    // Titles are the query's column names (the aliases of its select list),
    // rows are every row the query still has to deliver. Call it right after
    // exec(); a scrollable query that was already read is rewound first.
    static TExportTable fromQuery(QSqlQuery& query);
};
