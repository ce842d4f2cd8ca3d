// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct TExportTable;

// Writes the table to fileName in the format its extension names, compared
// without case: ".xls" (Excel 97-2003), ".xlsx" or ".txt" (tab-separated,
// GBK, no titles). Any other extension writes nothing and fails.
// The file is replaced atomically: on failure an existing file stays as it
// was and no temporary file is left behind. On failure error (when given)
// says why, in words for the user.
bool ExportTableToFile(const TExportTable& table, const QString& fileName, QString* error);
