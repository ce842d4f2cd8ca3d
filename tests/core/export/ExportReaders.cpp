// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportReaders.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

#include <freexl.h>
#include <unzip.h>

#include <algorithm>

namespace {

// Reads spreadsheets back into TReadSheet so tests can check written cells through readers
// separate from the writing code. readXls walks every cell of the first worksheet through FreeXL.
// readXlsx opens the package with readZipEntry, takes sheet names from the workbook, texts from
// the shared-string table and date flags from the styles, then reads each c element of sheet1.xml.
// Both fill sheetNames, cells keyed by zero-based (row, column) and the row and column counts, and
// put any failure in error. Numbers in both are rendered by shortest, the shortest text that reads
// back as the same double.
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

TReadSheet readXls(const QString& path)
{
    TReadSheet sheet;
    const void* handle = nullptr;
    const QByteArray native = QFile::encodeName(path);
    int rc = freexl_open(native.constData(), &handle);
    // The handle may already be set when opening fails, so it is closed before returning.
    if (rc != FREEXL_OK) {
        sheet.error = QStringLiteral("freexl_open failed: %1").arg(rc);
        if (handle) {
            freexl_close(handle);
        }
        return sheet;
    }
    unsigned int count = 0;
    // Every sheet name is collected, but only sheet 0 is read below.
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) == FREEXL_OK && name) {
            sheet.sheetNames.append(QString::fromUtf8(name));
        }
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // A failure to select the first worksheet or to get its dimensions ends the read with an
    // error.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        sheet.error = QStringLiteral("no readable worksheet");
        freexl_close(handle);
        return sheet;
    }
    // Counts come from the sheet's dimensions, so empty trailing cells are counted, unlike
    // readXlsx, which counts only up to the last cell it keeps.
    sheet.rowCount = int(rows);
    sheet.columnCount = int(columns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(handle, r, c, &value);
            // One unreadable cell abandons the whole sheet, keeping only the cells read before it.
            if (rc != FREEXL_OK) {
                sheet.error = QStringLiteral("cell %1,%2 unreadable: %3").arg(r).arg(c).arg(rc);
                freexl_close(handle);
                return sheet;
            }
            TReadCell cell;
            switch (value.type) {
            case FREEXL_CELL_NULL:
                // Empty cells get no map entry, so cell() returns a default TReadCell of type
                // Empty for them.
                continue;
            case FREEXL_CELL_INT:
                cell.type = TReadCell::Type::Number;
                cell.number = value.value.int_value;
                // Integers are stored as doubles as well, so 42 reads back as number 42 with text
                // "42".
                cell.text = shortest(cell.number);
                break;
            case FREEXL_CELL_DOUBLE:
                cell.type = TReadCell::Type::Number;
                cell.number = value.value.double_value;
                cell.text = shortest(cell.number);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.type = TReadCell::Type::Text;
                cell.text = QString::fromUtf8(value.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.type = TReadCell::Type::Date;
                // FreeXL hands dates over as text, so no serial number is kept for them.
                cell.text = QString::fromUtf8(value.value.text_value);
                break;
            default:
                cell.type = TReadCell::Type::Text;
                // Unknown kinds become visible marker text, so a test comparing values fails on
                // them.
                cell.text = QStringLiteral("?type %1").arg(value.type);
                break;
            }
            sheet.cells.insert({int(r), int(c)}, cell);
        }
    }
    freexl_close(handle);
    return sheet;
}

QByteArray readZipEntry(const QString& zipPath, const char* entry)
{
    const QByteArray native = QFile::encodeName(zipPath);
    unzFile zip = unzOpen(native.constData());
    if (!zip) {
        return {};
    }
    QByteArray data;
    // The third argument 1 asks for a case-sensitive name match; when the entry is missing or
    // won't open, data stays empty.
    if (unzLocateFile(zip, entry, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[16384];
        int n;
        // Reads in 16 KiB chunks until unzReadCurrentFile returns 0 at the end or a negative error
        // code.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            data.append(buffer, n);
        }
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

namespace {

// All text of the <t> elements inside the current element (rich runs included).
QString collectText(QXmlStreamReader& xml)
{
    QString text;
    // Starts at 1 for the element the caller is inside; each nested non-t start adds a level and
    // each end tag removes one, so the loop stops after that element's own end. readElementText
    // consumes a t element's end tag, so t never changes the depth.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"t") {
                text += xml.readElementText();
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray& xmlText)
{
    QStringList strings;
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") {
            // Each si becomes one entry in order, so a cell's shared-string index selects it
            // directly.
            strings.append(collectText(xml));
        }
    }
    return strings;
}

// Style index -> whether its number format shows a date.
QList<bool> dateStyles(const QByteArray& xmlText)
{
    QMap<int, QString> formats;
    QList<bool> styles;
    QXmlStreamReader xml(xmlText);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            // Custom formats are recorded by id for the lookup made in each xf below.
            formats.insert(xml.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                           xml.attributes().value(QLatin1StringView("formatCode")).toString());
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value(QLatin1StringView("numFmtId")).toInt();
            const QString code = formats.value(id);
            // Each xf inside cellXfs appends one flag, so the list index is the style index named
            // by a cell's s attribute. Ids 14 through 22 count as dates, as does any custom code
            // containing yy: a format "yyyy-mm-dd" with id 164 marks its style as a date.
            styles.append((id >= 14 && id <= 22) || code.contains(u"yy"));
        }
    }
    return styles;
}

QPair<int, int> cellPosition(QStringView ref)
{
    int column = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref.at(i).isLetter()) {
        // Letters form a base-26 number with A as 1: for "AB12", A gives 1, then B gives
        // 1*26+2=28, and the digits give 12, so the result is (11, 27) once both are zero-based.
        column = column * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
    }
    return {ref.sliced(i).toInt() - 1, column - 1};
}

} // namespace

TReadSheet readXlsx(const QString& path)
{
    TReadSheet sheet;
    const QByteArray workbook = readZipEntry(path, "xl/workbook.xml");
    const QByteArray sheetXml = readZipEntry(path, "xl/worksheets/sheet1.xml");
    // Only these two entries are required; missing styles or shared strings give empty lists, so
    // no cell counts as a date and shared texts come out empty.
    if (workbook.isEmpty() || sheetXml.isEmpty()) {
        sheet.error = QStringLiteral("not an xlsx package");
        return sheet;
    }
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") {
                sheet.sheetNames.append(xml.attributes().value(QLatin1StringView("name")).toString());
            }
        }
    }
    const QStringList strings = sharedStrings(readZipEntry(path, "xl/sharedStrings.xml"));
    const QList<bool> dates = dateStyles(readZipEntry(path, "xl/styles.xml"));

    QXmlStreamReader xml(sheetXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"c") {
            continue;
        }
        const QPair<int, int> at = cellPosition(xml.attributes().value(QLatin1StringView("r")));
        const QString type = xml.attributes().value(QLatin1StringView("t")).toString();
        // A cell without an s attribute reads as style 0.
        const int style = xml.attributes().value(QLatin1StringView("s")).toInt();
        QString value;
        QString inlineText;
        // readNextStartElement walks only the children of c and stops at its end tag; children
        // other than v and is are skipped whole.
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                value = xml.readElementText();
            } else if (xml.name() == u"is") {
                inlineText = collectText(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
        TReadCell cell;
        if (type == u"s") {
            cell.type = TReadCell::Type::Text;
            // An index outside the table gives an empty string.
            cell.text = strings.value(value.toInt());
        } else if (type == u"inlineStr" || type == u"str") {
            cell.type = TReadCell::Type::Text;
            cell.text = type == u"str" ? value : inlineText;
        } else if (type == u"b") {
            cell.type = TReadCell::Type::Boolean;
            cell.text = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (!value.isEmpty()) {
            cell.number = value.toDouble();
            // An untyped cell with a value is a number, and its style decides whether it is a
            // date; a style index past the list counts as not a date.
            cell.type = dates.value(style) ? TReadCell::Type::Date : TReadCell::Type::Number;
            cell.text = shortest(cell.number);
        } else {
            // A cell with neither a known type nor a value is left out and doesn't widen the
            // counts.
            continue;
        }
        sheet.cells.insert(at, cell);
        // Counts grow to the furthest cell kept, one past its zero-based position.
        sheet.rowCount = std::max(sheet.rowCount, at.first + 1);
        sheet.columnCount = std::max(sheet.columnCount, at.second + 1);
    }
    if (xml.hasError()) {
        // A parse error keeps the cells read before it.
        sheet.error = xml.errorString();
    }
    return sheet;
}
