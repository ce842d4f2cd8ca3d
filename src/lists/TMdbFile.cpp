// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TMdbFile.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <glib.h>
// glib first: mdbtools.h uses its types without including it.
#include <mdbtools.h>

#include <cstdio>
#include <cstring>

struct TMdbFile::TEntry
{
    MdbCatalogEntry entry;
};

namespace {

MdbHandle* handle(void* p)
{
    return static_cast<MdbHandle*>(p);
}

// mdbtools reports what it cannot read by printing to stderr (a few things
// to stdout), once per row or cell: a damaged file made gigabytes of
// "mdb_col_to_string" warnings. While it runs on this thread, both go into a
// stream that drops them and only notes whether a read ran past the file's
// end. glibc lets a program assign stdout and stderr; nothing else prints
// while an import or a migration reads its file.
class TQuietLibrary
{
public:
    TQuietLibrary()
    {
        const cookie_io_functions_t calls{nullptr, &TQuietLibrary::write, nullptr, nullptr};
        m_stream = fopencookie(this, "w", calls);
        if (m_stream) {
            std::setvbuf(m_stream, nullptr, _IOLBF, 1024);
            m_out = stdout;
            m_err = stderr;
            stdout = m_stream;
            stderr = m_stream;
        }
    }
    ~TQuietLibrary()
    {
        if (m_stream) {
            stdout = m_out;
            stderr = m_err;
            std::fclose(m_stream);
        }
    }
    TQuietLibrary(const TQuietLibrary&) = delete;
    TQuietLibrary& operator=(const TQuietLibrary&) = delete;

    bool ranPastTheEnd()
    {
        if (m_stream) {
            std::fflush(m_stream);
        }
        return m_pastTheEnd;
    }

private:
    static ssize_t write(void* cookie, const char* data, size_t size)
    {
        auto* self = static_cast<TQuietLibrary*>(cookie);
        if (QByteArrayView(data, qsizetype(size)).contains("beyond EOF")) {
            self->m_pastTheEnd = true;
        }
        return ssize_t(size);
    }

    FILE* m_stream = nullptr;
    FILE* m_out = nullptr;
    FILE* m_err = nullptr;
    bool m_pastTheEnd = false;
};

// Rows, memory and time of one read against the limits.
class TReadBudget
{
public:
    explicit TReadBudget(const TMdbFile::TLimits& limits)
        : m_limits(limits)
    {
        m_clock.start();
    }

    // Counts a row of the given cells and text bytes; false once a limit is
    // passed, with the reason.
    bool take(qint64 cells, qint64 textBytes, const QString& table, QString* reason)
    {
        ++m_rows;
        // A row in a list: its list, a QString per cell, at most two bytes
        // of UTF-16 per byte of UTF-8.
        m_bytes += 64 + cells * qint64(sizeof(QString)) + 2 * textBytes;
        if (m_rows > m_limits.MaxRows || m_bytes > m_limits.MaxBytes) {
            *reason = QStringLiteral("数据表“%1”读出的行数或内容远超这个文件所能容纳的，文件已损坏").arg(table);
            return false;
        }
        // The clock is read every 256 rows: it costs more than a row.
        if ((m_rows & 0xFF) == 0 && m_clock.elapsed() > m_limits.MaxMillis) {
            *reason = QStringLiteral("读取数据表“%1”超过了%2秒，文件可能已损坏")
                          .arg(table)
                          .arg(m_limits.MaxMillis / 1000.0, 0, 'f', 1);
            return false;
        }
        return true;
    }
    bool timeLeft() const { return m_clock.elapsed() <= m_limits.MaxMillis; }

private:
    TMdbFile::TLimits m_limits;
    QElapsedTimer m_clock;
    qint64 m_rows = 0;
    qint64 m_bytes = 0;
};

} // namespace

TMdbFile::TLimits TMdbFile::TLimits::forFileSize(qint64 size)
{
    TLimits limits;
    limits.MaxRows = size / 4 + 64;
    limits.MaxBytes = 64 * size + (qint64(64) << 20);
    limits.MaxMillis = 5000 + 2000 * (size >> 20);
    return limits;
}

TMdbFile::TMdbFile() = default;

TMdbFile::~TMdbFile()
{
    if (m_mdb) {
        TQuietLibrary quiet;
        mdb_close(handle(m_mdb));
    }
}

bool TMdbFile::open(const QString& path, OpenFault* fault)
{
    // Jet 3 files keep text in the code page of the machine that wrote them:
    // the old program ran on Chinese Windows. Jet 4 files are Unicode.
    if (qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET")) {
        qputenv("MDB_JET3_CHARSET", "GBK");
    }
    const qint64 size = QFileInfo(path).size();
    m_limits = TLimits::forFileSize(size);
    TQuietLibrary quiet;
    const QByteArray name = QFile::encodeName(path);
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) {
        *fault = OpenFault::NotMdb;
        return false;
    }
    m_mdb = mdb;
    // Access writes whole pages: anything else was cut short (a copy that
    // stopped, a download that broke off).
    if (mdb->fmt->pg_size == 0 || size % mdb->fmt->pg_size != 0) {
        *fault = OpenFault::Truncated;
        return false;
    }
    m_pages = size / mdb->fmt->pg_size;
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");

    // The table list is MSysObjects (its definition on page 2), read here
    // rather than by mdb_read_catalog: that one also parses every object's
    // property block, and a damaged block made it allocate without end.
    // Properties are not needed: dates read in the one format set above.
    MdbCatalogEntry objects = {};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
    MdbTableDef* table = mdb_read_table(&objects);
    if (!table) {
        *fault = OpenFault::NoCatalog;
        return false;
    }
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(table, mdb_free_tabledef);
    std::vector<char> id(mdb->bind_size + 1, 0);
    std::vector<char> objectName(mdb->bind_size + 1, 0);
    std::vector<char> type(mdb->bind_size + 1, 0);
    std::vector<char> flags(mdb->bind_size + 1, 0);
    char idColumn[] = "Id";
    char nameColumn[] = "Name";
    char typeColumn[] = "Type";
    char flagsColumn[] = "Flags";
    if (!mdb_read_columns(table) || mdb_bind_column_by_name(table, idColumn, id.data(), nullptr) == -1
        || mdb_bind_column_by_name(table, nameColumn, objectName.data(), nullptr) == -1
        || mdb_bind_column_by_name(table, typeColumn, type.data(), nullptr) == -1
        || mdb_bind_column_by_name(table, flagsColumn, flags.data(), nullptr) == -1 || mdb_rewind_table(table) != 0) {
        *fault = OpenFault::NoCatalog;
        return false;
    }
    TReadBudget budget(m_limits);
    QString reason;
    qint64 objectRows = 0;
    while (mdb_fetch_row(table)) {
        ++objectRows;
        if (!budget.take(4, 0, QStringLiteral("MSysObjects"), &reason)) {
            *fault = OpenFault::NoCatalog;
            return false;
        }
        auto entry = std::make_unique<TEntry>();
        MdbCatalogEntry& e = entry->entry;
        e.mdb = mdb;
        e.object_type = std::atoi(type.data()) & 0x7F;
        e.table_pg = std::strtoul(id.data(), nullptr, 10) & 0x00FFFFFF;
        e.flags = int(std::strtol(flags.data(), nullptr, 10));
        std::snprintf(e.object_name, sizeof e.object_name, "%s", objectName.data());
        if (e.object_type == MDB_TABLE && !mdb_is_system_table(&e)) {
            m_tables.append(QString::fromUtf8(e.object_name));
            m_entries.push_back(std::move(entry));
        }
    }
    if (quiet.ranPastTheEnd() || !budget.timeLeft()) {
        *fault = OpenFault::Truncated;
        return false;
    }
    // Every Access file lists at least its own system tables.
    if (objectRows == 0) {
        *fault = OpenFault::NoCatalog;
        return false;
    }
    *fault = OpenFault::None;
    return true;
}

bool TMdbFile::readTable(const QString& tableName, QStringList* columnsOut, QList<QStringList>* rows,
                         QString* error) const
{
    columnsOut->clear();
    rows->clear();
    if (!m_mdb) {
        *error = QStringLiteral("数据库未打开");
        return false;
    }
    const qsizetype index = m_tables.indexOf(tableName);
    if (index < 0) {
        *error = QStringLiteral("找不到数据表“%1”").arg(tableName);
        return false;
    }
    TQuietLibrary quiet;
    const auto pastTheEnd = [&] {
        return QStringLiteral("数据表“%1”超出了文件末尾，文件不完整或已损坏").arg(tableName);
    };
    const auto refuse = [&](const QString& reason) {
        columnsOut->clear();
        rows->clear();
        *error = reason;
        return false;
    };
    MdbCatalogEntry& entry = m_entries.at(size_t(index))->entry;
    if (qint64(entry.table_pg) >= m_pages) {
        return refuse(pastTheEnd());
    }
    MdbTableDef* table = mdb_read_table(&entry);
    if (!table) {
        return refuse(quiet.ranPastTheEnd() ? pastTheEnd() : QStringLiteral("无法读取数据表“%1”").arg(tableName));
    }
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(table, mdb_free_tabledef);
    if (!mdb_read_columns(table) || mdb_rewind_table(table) != 0) {
        return refuse(QStringLiteral("无法读取数据表“%1”的列").arg(tableName));
    }
    const unsigned int columns = table->num_cols;
    const size_t bindSize = handle(m_mdb)->bind_size;
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(bindSize + 1, 0));
    std::vector<int> lengths(columns, 0);
    std::vector<bool> textual(columns, true);
    for (unsigned int c = 0; c < columns; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        columnsOut->append(QString::fromUtf8(col->name));
        // Pictures and other binary values carry no text anyone reads here.
        textual[c] = col->col_type != MDB_OLE && col->col_type != MDB_BINARY;
        mdb_bind_column(table, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    TReadBudget budget(m_limits);
    QString reason;
    while (mdb_fetch_row(table)) {
        QStringList row;
        row.reserve(columns);
        qint64 textBytes = 0;
        for (unsigned int c = 0; c < columns; ++c) {
            QString text;
            if (textual[c] && lengths[c] > 0) {
                const int length = qMin(lengths[c], int(bindSize));
                text = QString::fromUtf8(buffers[c].data(), length);
                textBytes += length;
            }
            row.append(text);
            buffers[c][0] = 0;
            lengths[c] = 0;
        }
        if (!budget.take(columns, textBytes, tableName, &reason)) {
            return refuse(reason);
        }
        rows->append(std::move(row));
    }
    // A page past the end reads as nothing: the table would come out short
    // without a word.
    if (quiet.ranPastTheEnd()) {
        return refuse(pastTheEnd());
    }
    if (!budget.timeLeft()) {
        return refuse(QStringLiteral("读取数据表“%1”超过了%2秒，文件可能已损坏")
                          .arg(tableName)
                          .arg(m_limits.MaxMillis / 1000.0, 0, 'f', 1));
    }
    return true;
}
