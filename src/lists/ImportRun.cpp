// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ImportRun.h"

#include "lists/TCandidateImporter.h"
#include "lists/TImportRowReader.h"
#include "lists/TImportSource.h"
#include "lists/TZoneColumn.h"
#include "lists/TextImport.h"

namespace ImportRun {

bool importTextLines(const QStringList& lines, TCandidateImporter& importer, const TProgress& progress)
{
    // One delimiter is chosen for the whole file, so every line is split the same way.
    const QChar delimiter = TextImport::chooseDelimiter(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.isEmpty()) {
            const TextImport::TLine parsed = TextImport::parseLine(line, delimiter);
            if (!parsed.number.isEmpty() && !importer.add(parsed.number, parsed.memo)) {
                return false;
            }
        }
        // Progress is reported for every line, empty ones included, with the 0-based index; for 10
        // lines the last call is (9, 10).
        if (progress && !progress(i, lines.size())) {
            return false;
        }
    }
    return true;
}

bool importSheetRows(const TImportSheet& sheet, const TImportRowReader& reader, TCandidateImporter& importer,
                     const TProgress& progress, const TZoneColumn* zones)
{
    // A sheet without columns has nothing to read and counts as fully imported.
    if (sheet.columnCount() == 0) {
        return true;
    }
    QString number;
    QString memo;
    for (qsizetype r = 0; r < sheet.rowCount(); ++r) {
        // The reader fills the same two strings for each row, so their buffers are reused.
        reader.read(r, &number, &memo);
        if (!number.isEmpty() && !importer.add(number, memo, zones ? zones->zoneOf(r) : std::nullopt)) {
            return false;
        }
        // Rows are reported 1-based, so the last call for 50 rows is (50, 50).
        if (progress && !progress(r + 1, sheet.rowCount())) {
            return false;
        }
    }
    return true;
}

bool sheetQualifies(const TImportSheet& sheet)
{
    return sheet.columnCount() > 0 && !sheet.cell(0, 0).isEmpty();
}

int firstUsableSheet(TImportSource& source, bool firstRowHeader, TImportSheet* out, QString* error)
{
    const QStringList names = source.sheetNames();
    int last = -1;
    QString lastError;
    for (int i = 0; i < names.size(); ++i) {
        TImportSheet sheet;
        // An unreadable sheet is skipped; only the reason of the latest failure is kept.
        if (!source.readSheet(i, firstRowHeader, &sheet, &lastError)) {
            continue;
        }
        last = i;
        *out = std::move(sheet);
        if (sheetQualifies(*out)) {
            return i;
        }
    }
    // The error is set only when no sheet could be read at all.
    if (last < 0 && error) {
        *error = lastError;
    }
    return last;
}

} // namespace ImportRun
