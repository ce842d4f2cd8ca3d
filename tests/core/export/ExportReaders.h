// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Independent readers for checking written spreadsheets: FreeXL for .xls,
// minizip and QXmlStreamReader for .xlsx.

// One cell as a reader saw it: a kind and the value as text.
struct TReadCell
{
    enum class Type {
        Empty,
        Number,
        Text,
        Boolean,
        Date, // a number shown with a date format
    };
    Type type = Type::Empty;
    QString text; // texts as written, numbers in shortest form, dates "yyyy-MM-dd[ hh:mm:ss]" (xls)
    double number = 0;
};

struct TReadSheet
{
    QString error; // empty when the file could be read
    QStringList sheetNames;
    int rowCount = 0;
    int columnCount = 0;
    QMap<QPair<int, int>, TReadCell> cells; // (row, column), zero-based

    TReadCell cell(int row, int column) const { return cells.value({row, column}); }
    QString text(int row, int column) const { return cell(row, column).text; }
};

TReadSheet readXls(const QString& path);
TReadSheet readXlsx(const QString& path);

// One member of a zip file, empty when missing.
QByteArray readZipEntry(const QString& zipPath, const char* entry);
