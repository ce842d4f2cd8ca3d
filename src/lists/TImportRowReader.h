// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"

#include <QList>
#include <QString>

// Turns a row of a sheet into a candidate: the checked columns make the
// number, the others the remark, each joined by the separator; aligned, every
// value is padded with blanks to its column's width in GBK bytes.
class TImportRowReader
{
public:
    TImportRowReader(const TImportSheet& sheet, QList<bool> checked, QString separator, bool align);

    void read(qsizetype row, QString* number, QString* memo) const;

private:
    const TImportSheet& m_sheet;
    QList<bool> m_checked;
    QString m_separator;
    bool m_align;
    QList<int> m_widths;
};
