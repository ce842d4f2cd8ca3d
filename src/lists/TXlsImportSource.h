// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"

// Excel 97-2003 workbooks (.xls) through FreeXL.
class TXlsImportSource : public TImportSource
{
public:
    TXlsImportSource() = default;
    ~TXlsImportSource() override;
    TXlsImportSource(const TXlsImportSource&) = delete;
    TXlsImportSource& operator=(const TXlsImportSource&) = delete;

    bool open(const QString& path, QString* error);

    bool isWorkbook() const override { return true; }
    QStringList sheetNames() const override { return m_sheetNames; }
    bool readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error) override;

private:
    const void* m_handle = nullptr;
    QStringList m_sheetNames;
};
