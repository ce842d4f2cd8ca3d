// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>

class TCandidateImporter;
class TImportRowReader;
class TImportSource;
class TZoneColumn;
struct TImportSheet;

// The import loops shared by the list manager and corvala-cli.
namespace ImportRun {

// Gets the index just done (0-based line, 1-based row) and the total; false
// stops the import.
using TProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Text file lines: the delimiter from the first line, empty lines skipped.
// False when the import stopped early (cancelled, refused or progress).
bool importTextLines(const QStringList& lines, TCandidateImporter& importer, const TProgress& progress = {});

// Every row of the sheet through the row reader; with a zone column each
// candidate gets the zone of its row.
bool importSheetRows(const TImportSheet& sheet, const TImportRowReader& reader, TCandidateImporter& importer,
                     const TProgress& progress = {}, const TZoneColumn* zones = nullptr);

// The sheet to open on: the first whose first row has a non-empty first
// cell, or the last one tried. -1 with the error when no sheet can be read.
int firstUsableSheet(TImportSource& source, bool firstRowHeader, TImportSheet* out, QString* error);

// A sheet qualifies when it has a column and its first cell is not empty.
bool sheetQualifies(const TImportSheet& sheet);

} // namespace ImportRun
