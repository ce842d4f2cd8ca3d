// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/migrate/TLegacyTables.h"
#include "lists/TMdbFile.h"

#include <QStringList>

// The old program's database file ("Corvadata.mdb", Jet 3 or Jet 4) read
// through mdbtools. The tables [Group], users and winners are found by name
// without regard to case, their columns likewise; a file without one of the
// tables is refused with the names of the missing ones.
class TMdbMigrationSource final : public IMigrationSource
{
public:
    TMdbMigrationSource() = default;
    ~TMdbMigrationSource() override = default;
    TMdbMigrationSource(const TMdbMigrationSource&) = delete;
    TMdbMigrationSource& operator=(const TMdbMigrationSource&) = delete;

    bool open(const QString& path, QString* error);
    // Every user table of the file.
    QStringList tableNames() const { return m_file.tableNames(); }
    // A whole table as text: column names, then one text per column and row
    // (empty for NULL). Yes/no columns read "1" or "0", dates
    // "yyyy-MM-dd hh:mm:ss".
    bool readTable(const QString& table, QStringList* columns, QList<QStringList>* rows, QString* error) const
    {
        return m_file.readTable(table, columns, rows, error);
    }

    bool ReadTables(TLegacyTables* out, QString* error) override;

private:
    TMdbFile m_file;
};
