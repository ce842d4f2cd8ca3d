// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TXlsImportSource.h"

#include <QFile>

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace {

quint16 u16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b.at(at)) | (quint8(b.at(at + 1)) << 8));
}

// FreeXL trusts the container and the lengths inside records; a crafted
// file makes it read far past its buffers. The container is checked with
// libgsf first, and the records that carry text must hold what they claim.
bool checkWorkbook(const QString& path, QString* error)
{
    static std::once_flag gsfReady;
    std::call_once(gsfReady, [] { gsf_init(); });
    const QString damaged = QStringLiteral("文件已损坏或不是Excel 97-2003工作簿(.xls)");
    const QByteArray name = QFile::encodeName(path);
    GError* gerror = nullptr;
    GsfInput* input = gsf_input_stdio_new(name.constData(), &gerror);
    if (!input) {
        g_clear_error(&gerror);
        *error = QStringLiteral("文件不存在或无法打开");
        return false;
    }
    GsfInfile* ole = gsf_infile_msole_new(input, &gerror);
    g_object_unref(input);
    g_clear_error(&gerror);
    if (!ole) {
        *error = damaged;
        return false;
    }
    GsfInput* stream = gsf_infile_child_by_name(ole, "Workbook");
    if (!stream) {
        stream = gsf_infile_child_by_name(ole, "Book");
    }
    if (!stream) {
        // An encrypted workbook of a later Excel is a container without one.
        GsfInput* encrypted = gsf_infile_child_by_name(ole, "EncryptedPackage");
        *error = encrypted ? QStringLiteral("文件受密码保护（已加密），请在Excel中取消密码后再导入")
                           : QStringLiteral("文件中没有Excel 97-2003工作簿（.xls）");
        if (encrypted) {
            g_object_unref(encrypted);
        }
        g_object_unref(ole);
        return false;
    }
    const gsf_off_t size = gsf_input_size(stream);
    QByteArray bytes;
    bool ok = size > 0 && size < 512LL * 1024 * 1024;
    if (ok) {
        bytes.resize(qsizetype(size));
        ok = gsf_input_read(stream, size_t(size), reinterpret_cast<guint8*>(bytes.data())) != nullptr;
    }
    g_object_unref(stream);
    g_object_unref(ole);
    if (!ok) {
        *error = damaged;
        return false;
    }
    bool biff8 = false;
    qsizetype pos = 0;
    while (pos + 4 <= bytes.size()) {
        const quint16 type = u16(bytes, pos);
        const quint16 length = u16(bytes, pos + 2);
        const qsizetype body = pos + 4;
        if (body + length > bytes.size()) {
            // A truncated last record is padding in many writers' streams.
            break;
        }
        const auto fits = [&](qsizetype need) { return need <= length; };
        if (type == 0x0809 && length >= 2) {
            biff8 = u16(bytes, body) == 0x0600;
        } else if (type == 0x0085 && length >= 8) {
            // BOUNDSHEET: the sheet name.
            const int cch = quint8(bytes.at(body + 6));
            const bool wide = biff8 && (quint8(bytes.at(body + 7)) & 1);
            if (!fits((biff8 ? 8 : 7) + cch * (wide ? 2 : 1))) {
                *error = damaged;
                return false;
            }
        } else if ((type == 0x0204 || type == 0x00D6) && length >= 8) {
            // LABEL and RSTRING: a cell's text.
            const int cch = u16(bytes, body + 6);
            const bool wide = biff8 && length >= 9 && (quint8(bytes.at(body + 8)) & 1);
            if (!fits((biff8 ? 9 : 8) + cch * (wide ? 2 : 1))) {
                *error = damaged;
                return false;
            }
        } else if ((type == 0x0204 || type == 0x00D6 || type == 0x0085) && length < 8) {
            *error = damaged;
            return false;
        }
        pos = body + length;
    }
    return true;
}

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
    if (!checkWorkbook(path, error)) {
        return false;
    }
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
