// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TImportRowReader.h"

TImportRowReader::TImportRowReader(const TImportSheet& sheet, QList<bool> checked, QString separator, bool align)
    : m_sheet(sheet)
    , m_checked(std::move(checked))
    , m_separator(std::move(separator))
    , m_align(align)
{
    if (m_align) {
        // The widths are measured once over the whole sheet, so every row pads a given column to
        // the same GBK byte width.
        m_widths = ImportSheets::columnWidths(sheet);
    }
}

void TImportRowReader::read(qsizetype row, QString* number, QString* memo) const
{
    // Both texts keep their buffers from row to row.
    number->resize(0);
    memo->resize(0);
    for (qsizetype c = 0; c < m_sheet.columnCount(); ++c) {
        const QStringView value = m_sheet.cellView(row, c);
        // A column past the end of the checked list counts as unchecked, so its value goes to the
        // remark.
        QString* target = m_checked.value(c) ? number : memo;
        // No separator goes before the first text of a target, but an empty value after a
        // non-empty one still adds a separator.
        if (!target->isEmpty()) {
            *target += m_separator;
        }
        *target += value;
        if (m_align) {
            const int pad = m_widths.value(c) - ImportSheets::ansiLength(value);
            if (pad > 0) {
                target->append(QString(pad, u' '));
            }
        }
    }
    *number = std::move(*number).trimmed();
    *memo = std::move(*memo).trimmed();
}
