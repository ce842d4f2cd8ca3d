// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"
#include "lists/TMdbFile.h"

// Access databases (.mdb, Jet 3 and Jet 4) through mdbtools: every user
// table, read whole when chosen.
class TMdbImportSource : public TImportSource
{
public:
    TMdbImportSource() = default;
    ~TMdbImportSource() override = default;
    TMdbImportSource(const TMdbImportSource&) = delete;
    TMdbImportSource& operator=(const TMdbImportSource&) = delete;

    bool open(const QString& path, QString* error);

    bool isWorkbook() const override { return false; }
    QStringList sheetNames() const override { return m_file.tableNames(); }
    bool readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error) override;

private:
    TMdbFile m_file;
};
