// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TXlsImportSource.h"

#include <QFile>

#include <freexl.h>

namespace {

QString freexlReason(int rc)
{
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或无法打开");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    case FREEXL_BIFF_OBFUSCATED:
        return QStringLiteral("文件受密码保护（已加密），请在Excel中取消密码后再导入");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件中没有Excel 97-2003工作簿（.xls）");
    default:
        return QStringLiteral("文件已损坏或不是Excel 97-2003工作簿(.xls)");
    }
}

} // namespace

TXlsImportSource::~TXlsImportSource()
{
    if (m_handle) {
        freexl_close(m_handle);
    }
}

bool TXlsImportSource::open(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    int rc = freexl_open(name.constData(), &m_handle);
    if (rc != FREEXL_OK) {
        if (m_handle) {
            freexl_close(m_handle);
            m_handle = nullptr;
        }
        *error = freexlReason(rc);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *error = freexlReason(FREEXL_BIFF_OBFUSCATED);
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = freexlReason(FREEXL_CRAFTED_FILE);
        return false;
    }
    for (unsigned int i = 0; i < count && i < 65536; ++i) {
        const char* sheet = nullptr;
        rc = freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &sheet);
        if (rc != FREEXL_OK) {
            *error = freexlReason(rc);
            return false;
        }
        m_sheetNames.append(QString::fromUtf8(sheet ? sheet : ""));
    }
    if (m_sheetNames.isEmpty()) {
        *error = QStringLiteral("工作簿中没有工作表");
        return false;
    }
    return true;
}

bool TXlsImportSource::readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error)
{
    *out = {};
    if (index < 0 || index >= m_sheetNames.size()) {
        *error = QStringLiteral("找不到工作表");
        return false;
    }
    int rc = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK) {
        rc = freexl_worksheet_dimensions(m_handle, &rows, &columns);
    }
    if (rc != FREEXL_OK) {
        *error = freexlReason(rc);
        return false;
    }
    QList<QStringList> cells;
    cells.reserve(qMin<unsigned int>(rows, 65536));
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v{};
            rc = freexl_get_cell_value(m_handle, r, c, &v);
            if (rc != FREEXL_OK) {
                *error = freexlReason(rc);
                return false;
            }
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT:
                text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = ImportSheets::numberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            default:
                break;
            }
            if (!text.isEmpty()) {
                if (row.size() < c) {
                    row.resize(c);
                }
                row.append(text);
            }
        }
        cells.append(std::move(row));
    }
    ImportSheets::fromCells(std::move(cells), firstRowHeader, out);
    return true;
}
