// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TMdbFile.h"

#include <QFile>

#include <glib.h>
// glib first: mdbtools.h uses its types without including it.
#include <mdbtools.h>

#include <memory>
#include <vector>

namespace {

MdbHandle* handle(void* p)
{
    return static_cast<MdbHandle*>(p);
}

} // namespace

TMdbFile::~TMdbFile()
{
    if (m_mdb) {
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
    const QByteArray name = QFile::encodeName(path);
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) {
        *fault = OpenFault::NotMdb;
        return false;
    }
    m_mdb = mdb;
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        *fault = OpenFault::NoCatalog;
        return false;
    }
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) {
            m_tables.append(QString::fromUtf8(entry->object_name));
        }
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
    const QByteArray name = tableName.toUtf8();
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(handle(m_mdb), name.constData());
    MdbTableDef* table = entry ? mdb_read_table(entry) : nullptr;
    if (!table) {
        *error = QStringLiteral("无法读取数据表“%1”").arg(tableName);
        return false;
    }
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(table, mdb_free_tabledef);
    if (!mdb_read_columns(table) || mdb_rewind_table(table) != 0) {
        *error = QStringLiteral("无法读取数据表“%1”的列").arg(tableName);
        return false;
    }
    const unsigned int columns = table->num_cols;
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(MDB_BIND_SIZE + 1, 0));
    std::vector<int> lengths(columns, 0);
    std::vector<bool> textual(columns, true);
    for (unsigned int c = 0; c < columns; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        columnsOut->append(QString::fromUtf8(col->name));
        // Pictures and other binary values carry no text anyone reads here.
        textual[c] = col->col_type != MDB_OLE && col->col_type != MDB_BINARY;
        mdb_bind_column(table, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    while (mdb_fetch_row(table)) {
        QStringList row;
        row.reserve(columns);
        for (unsigned int c = 0; c < columns; ++c) {
            QString text;
            if (textual[c] && lengths[c] > 0) {
                text = QString::fromUtf8(buffers[c].data(), qMin(lengths[c], int(MDB_BIND_SIZE)));
            }
            row.append(text);
            buffers[c][0] = 0;
            lengths[c] = 0;
        }
        rows->append(std::move(row));
    }
    return true;
}
