// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

struct TExportTable;

// Excel 97-2003 workbooks (.xls): BIFF8 records with Unicode strings, one
// sheet "Sheet1" whose first row holds the titles.
namespace XlsExport {

// A BIFF8 sheet has 65536 rows (the titles take one) and 256 columns.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

// Longest cell text written. A string then never spans more than one
// CONTINUE record, which some readers need (FreeXL, which the export tests
// read our files back with, among them); Excel
// itself would take 32767. The program's texts are far shorter.
inline constexpr int kMaxCellText = 8221;

// The "Workbook" stream alone.
bool workbookStream(const TExportTable& table, QByteArray* stream, QString* error);

// The whole file: the stream inside an OLE2 compound document.
bool fileBytes(const TExportTable& table, QByteArray* bytes, QString* error);

} // namespace XlsExport
