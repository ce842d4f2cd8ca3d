// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct TExportTable;

// Excel workbooks (.xlsx): one sheet "Sheet1", titles in the first row,
// numbers as numbers, dates as serials with a date format.
namespace XlsxExport {

// Writes straight to path (which the caller makes a temporary file).
bool writeFile(const TExportTable& table, const QString& path, QString* error);

} // namespace XlsxExport
