// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"

#include <QByteArray>

#include <memory>

// Excel 2007 workbooks (.xlsx): the zip is read with minizip from memory; the
// small parts (workbook, relations, styles) with QXmlStreamReader, the
// worksheets and shared strings scanned as they inflate.
// Only worksheets are listed, in workbook order.
class TXlsxImportSource : public TImportSource
{
public:
    bool open(const QString& path, QString* error);
    bool openBytes(const QByteArray& bytes, QString* error);

    bool isWorkbook() const override { return true; }
    QStringList sheetNames() const override { return m_sheetNames; }
    bool readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error) override;

    // Guards against hostile files: the largest part we unpack, the largest
    // packing ratio of a part above kRatioFloor bytes, and the largest
    // rectangle of cells (from A1 to the farthest cell) a sheet may span.
    static constexpr qint64 kMaxPartSize = 512LL * 1024 * 1024;
    static constexpr qint64 kRatioFloor = 4LL * 1024 * 1024;
    static constexpr qint64 kMaxRatio = 200;
    static constexpr qint64 kMaxCells = 8'000'000;

    // Whether a part may be inflated, by the sizes the zip declares for it.
    static bool declaredSizeAcceptable(qint64 uncompressed, qint64 compressed, qint64 limit);

private:
    // The date kind of each cell format, from xl/styles.xml.
    bool readStyles(const QByteArray& styles, QString* error);

    QByteArray m_bytes;
    QStringList m_sheetNames;
    QStringList m_sheetParts;
    std::shared_ptr<TImportTexts> m_sharedStrings = std::make_shared<TImportTexts>();
    QList<ImportSheets::TNumberKind> m_xfKinds;
    bool m_date1904 = false;
};
