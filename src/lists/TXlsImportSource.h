// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"

#include <QByteArray>
#include <QHash>

// Excel 97-2003 workbooks (.xls): the "Workbook" stream is taken out of the
// compound document with libgsf and its BIFF8 records are read here. Every
// length inside a record is checked against the bytes it has, so a crafted
// file is an error, never a read past the data.
class TXlsImportSource : public TImportSource
{
public:
    bool open(const QString& path, QString* error);
    // The workbook stream alone (the records, without the container).
    bool openStream(const QByteArray& stream, QString* error);

    bool isWorkbook() const override { return true; }
    QStringList sheetNames() const override { return m_sheetNames; }
    bool readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error) override;

    // Guards against hostile files: the largest stream we read, and the
    // largest number of cells a sheet may spread over.
    static constexpr qint64 kMaxStreamSize = 512LL * 1024 * 1024;
    static constexpr qint64 kMaxCells = 8'000'000;

private:
    bool readGlobals(QString* error);
    QString numberCellText(double value, quint16 xf) const;

    QByteArray m_stream;
    QStringList m_sheetNames;
    QList<quint32> m_sheetOffsets;
    QStringList m_sharedStrings;
    // Number format of each cell format (XF), and the date kind of the
    // formats the workbook defines itself.
    QList<quint16> m_xfFormats;
    QHash<quint16, int> m_formatKinds;
    bool m_date1904 = false;
    quint16 m_codePage = 1200;
};
