// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// An Access (.mdb) file read through mdbtools: its user tables, and any of
// them as text. Shared by the candidate import and the migration of an old
// program folder.
//
// A damaged file must not run away with the machine: a file cut short once
// made mdbtools read for minutes, past 2 GB of memory, printing a warning per
// row. So every read is bounded by what a file of its size can hold (rows,
// memory, time), a file that is not whole pages or whose table runs past its
// end is refused, and the library's own printing is kept off the terminal.
class TMdbFile
{
public:
    enum class OpenFault { None, NotMdb, NoCatalog, Truncated };

    // What one read may take. A Jet row needs at least four bytes of its
    // page (its offset and its column count), so a file holds no more rows
    // than a quarter of its bytes; the text and cells read from it, kept as
    // QStrings, stay within a fixed multiple of its size; a whole table of a
    // healthy file reads in well under a second per megabyte.
    struct TLimits
    {
        qint64 MaxRows = 0;
        qint64 MaxBytes = 0; // cells and text in memory
        qint64 MaxMillis = 0;

        static TLimits forFileSize(qint64 size);
    };

    TMdbFile();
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
    // columns read "1" or "0", dates "yyyy-MM-dd hh:mm:ss". A table beyond
    // the limits or the file's end is refused with the reason, and no rows.
    bool readTable(const QString& table, QStringList* columns, QList<QStringList>* rows, QString* error) const;

    // The limits follow the file's size at open(); tests set smaller ones.
    const TLimits& limits() const { return m_limits; }
    void setLimits(const TLimits& limits) { m_limits = limits; }

private:
    struct TEntry;

    void* m_mdb = nullptr; // MdbHandle*
    std::vector<std::unique_ptr<TEntry>> m_entries;
    QStringList m_tables;
    TLimits m_limits;
    qint64 m_pages = 0;
};
