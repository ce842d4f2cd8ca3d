// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"

#include <QByteArray>

// Excel 2007 workbooks (.xlsx): the zip is read with minizip from memory, the
// parts with QXmlStreamReader. Only worksheets are listed, in workbook order.
class TXlsxImportSource : public TImportSource
{
public:
    bool open(const QString& path, QString* error);
    bool openBytes(const QByteArray& bytes, QString* error);

    bool isWorkbook() const override { return true; }
    QStringList sheetNames() const override { return m_sheetNames; }
    bool readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error) override;

    // Guards against hostile files: the largest part we unpack, and the
    // largest number of cells a sheet may spread over.
    static constexpr qint64 kMaxPartSize = 512LL * 1024 * 1024;
    static constexpr qint64 kMaxCells = 8'000'000;

private:
    // The date kind of each cell format, from xl/styles.xml.
    bool readStyles(const QByteArray& styles, QString* error);
    bool readPart(const QString& name, QByteArray* out, QString* error) const;

    QByteArray m_bytes;
    QStringList m_sheetNames;
    QStringList m_sheetParts;
    QStringList m_sharedStrings;
    QList<ImportSheets::TNumberKind> m_xfKinds;
    bool m_date1904 = false;
};
