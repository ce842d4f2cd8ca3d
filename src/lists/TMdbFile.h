// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An Access (.mdb) file read through mdbtools: its user tables, and any of
// them as text. Shared by the candidate import and the migration of an old
// program folder.
class TMdbFile
{
public:
    enum class OpenFault { None, NotMdb, NoCatalog };

    TMdbFile() = default;
    ~TMdbFile();
    TMdbFile(const TMdbFile&) = delete;
    TMdbFile& operator=(const TMdbFile&) = delete;

    // Jet 3 text is taken as GBK unless MDB_JET3_CHARSET says otherwise.
    // The caller words the fault for its own window.
    bool open(const QString& path, OpenFault* fault);
    bool isOpen() const { return m_mdb != nullptr; }
    // Every user table of the file.
    const QStringList& tableNames() const { return m_tables; }
    // A whole table as text: column names, then one text per column and row
    // (empty for NULL and for pictures or other binary values). Yes/no
    // columns read "1" or "0", dates "yyyy-MM-dd hh:mm:ss".
    bool readTable(const QString& table, QStringList* columns, QList<QStringList>* rows, QString* error) const;

private:
    void* m_mdb = nullptr; // MdbHandle*
    QStringList m_tables;
};
