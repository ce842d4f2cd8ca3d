// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TImportRowReader.h"

TImportRowReader::TImportRowReader(const TImportSheet& sheet, QList<bool> checked, QString separator, bool align)
    : m_sheet(sheet)
    , m_checked(std::move(checked))
    , m_separator(std::move(separator))
    , m_align(align)
{
    if (m_align) {
        m_widths = ImportSheets::columnWidths(sheet);
    }
}

void TImportRowReader::read(qsizetype row, QString* number, QString* memo) const
{
    number->clear();
    memo->clear();
    for (qsizetype c = 0; c < m_sheet.columnCount(); ++c) {
        QString value = m_sheet.cell(row, c);
        if (m_align) {
            const int pad = m_widths.value(c) - ImportSheets::ansiLength(value);
            if (pad > 0) {
                value += QString(pad, u' ');
            }
        }
        QString* target = m_checked.value(c) ? number : memo;
        if (!target->isEmpty()) {
            *target += m_separator;
        }
        *target += value;
    }
    *number = number->trimmed();
    *memo = memo->trimmed();
}
