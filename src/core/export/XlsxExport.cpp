// SPDX-License-Identifier: GPL-3.0-or-later
#include "XlsxExport.h"

#include "core/export/ExportCell.h"
#include "core/export/TExportTable.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>

namespace XlsxExport {

namespace {

// Row and column limits of the library's worksheet. The header row takes one of the rows, so data
// may fill only kMaxRows - 1 of them.
constexpr lxw_row_t kMaxRows = LXW_ROW_MAX;
constexpr lxw_col_t kMaxColumns = LXW_COL_MAX;

// Stores the message only when the caller passed somewhere to keep it. A null error pointer drops
// the text.
void setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
}

} // namespace

// Checks the table against the sheet limits, then creates the workbook, writes titles into row 0
// and each data row r into row r + 1, sizes every column, and closes the workbook. The first
// failure of any step gives false with a message.
bool writeFile(const TExportTable& table, const QString& path, QString* error)
{
    const qsizetype columns = table.titles.size();
    if (columns > qsizetype(kMaxColumns)) {
        setError(error, QStringLiteral("数据有 %1 列，超出 .xlsx 文件的 %2 列。").arg(columns).arg(kMaxColumns));
        return false;
    }
    // With a limit of 100 rows, 99 data rows pass and 100 fail, because the titles take row 0.
    if (table.rows.size() > qsizetype(kMaxRows) - 1) {
        setError(error,
                 QStringLiteral("数据有 %1 行，超出 .xlsx 文件的 %2 行。").arg(table.rows.size()).arg(kMaxRows - 1));
        return false;
    }

    lxw_workbook_options options = {};
    // With constant-memory mode off, the library keeps every cell in memory until the workbook is
    // closed instead of flushing finished rows.
    options.constant_memory = LXW_FALSE;
    const QByteArray nativePath = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new_opt(nativePath.constData(), &options);
    if (!workbook) {
        setError(error, QStringLiteral("无法创建 .xlsx 文件。"));
        return false;
    }
    const QByteArray sheetName = ExportCell::sheetName(table.sheetName).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.constData());
    // Closing here releases the workbook that was already created before returning.
    if (!sheet) {
        workbook_close(workbook);
        setError(error, QStringLiteral("无法创建工作表“%1”。").arg(QString::fromUtf8(sheetName)));
        return false;
    }
    // Both formats belong to the workbook, are created once, and are shared by every date cell.
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, ExportCell::kDateTimeFormat);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, ExportCell::kDateFormat);

    lxw_error failure = LXW_NO_ERROR;
    // Keeps only the first library error, so the message names what failed first.
    auto check = [&failure](lxw_error result) {
        if (result != LXW_NO_ERROR && failure == LXW_NO_ERROR) {
            failure = result;
        }
    };
    // Empty text writes nothing and leaves the cell blank. The UTF-8 temporary lives until the end
    // of the full expression, so its buffer is valid during the call.
    auto writeText = [&](lxw_row_t row, lxw_col_t column, const QString& text) {
        if (!text.isEmpty()) {
            check(worksheet_write_string(sheet, row, column, ExportCell::capCellText(text).toUtf8().constData(),
                                         nullptr));
        }
    };

    // Each column's width starts at its title's width and grows to the widest cell below it.
    QList<int> widths(columns, 0);
    for (qsizetype c = 0; c < columns; ++c) {
        writeText(0, lxw_col_t(c), table.titles.at(c));
        widths[c] = ExportCell::textWidth(table.titles.at(c));
    }
    using ExportCell::Kind;
    // Stops taking new rows once a write has failed. Cells already written still reach the file
    // when it is closed.
    for (qsizetype r = 0; r < table.rows.size() && failure == LXW_NO_ERROR; ++r) {
        const QVariantList& values = table.rows.at(r);
        const auto row = lxw_row_t(r + 1);
        // Values past the last title are dropped, and short rows leave their trailing cells blank.
        const qsizetype n = std::min(values.size(), columns);
        for (qsizetype c = 0; c < n; ++c) {
            const ExportCell::Value v = ExportCell::classify(values.at(c));
            const auto column = lxw_col_t(c);
            switch (v.kind) {
            case Kind::ckEmpty:
                break;
            case Kind::ckText:
                writeText(row, column, v.text);
                break;
            case Kind::ckBoolean:
                check(worksheet_write_boolean(sheet, row, column, v.boolean ? 1 : 0, nullptr));
                break;
            case Kind::ckNumber:
                check(worksheet_write_number(sheet, row, column, v.number, nullptr));
                break;
            // Date values arrive as serial numbers in v.number and show as dates only through the
            // attached format.
            case Kind::ckDateTime:
                check(worksheet_write_number(sheet, row, column, v.number, dateTimeFormat));
                break;
            case Kind::ckDate:
                check(worksheet_write_number(sheet, row, column, v.number, dateFormat));
                break;
            }
            // Every kind, empty included, goes through displayWidth, and the column keeps the
            // largest result.
            widths[c] = std::max(widths[c], ExportCell::displayWidth(v));
        }
    }
    for (qsizetype c = 0; c < columns; ++c) {
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), ExportCell::columnWidth(widths[c]), nullptr));
    }

    // Closing writes the file and frees the workbook, also after a failed cell.
    const lxw_error closed = workbook_close(workbook);
    // A close error is reported only when no earlier write failed, so the earliest failure is the
    // one named.
    if (failure == LXW_NO_ERROR) {
        failure = closed;
    }
    if (failure != LXW_NO_ERROR) {
        setError(error, QStringLiteral("无法写入 .xlsx 文件：%1").arg(QString::fromUtf8(lxw_strerror(failure))));
        return false;
    }
    return true;
}

} // namespace XlsxExport
