// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TMdbImportSource.h"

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

TMdbImportSource::~TMdbImportSource()
{
    if (m_mdb) {
        mdb_close(handle(m_mdb));
    }
}

bool TMdbImportSource::open(const QString& path, QString* error)
{
    // Jet 3 files store text in the Windows code page of the machine that
    // wrote them; ours are Chinese. Jet 4 files are Unicode anyway.
    if (qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET")) {
        qputenv("MDB_JET3_CHARSET", "GBK");
    }
    const QByteArray name = QFile::encodeName(path);
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) {
        *error = QStringLiteral("文件已损坏或不是Access数据库(.mdb)");
        return false;
    }
    m_mdb = mdb;
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        *error = QStringLiteral("无法读取数据库的表目录，文件可能已损坏");
        return false;
    }
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) {
            m_tables.append(QString::fromUtf8(entry->object_name));
        }
    }
    if (m_tables.isEmpty()) {
        *error = QStringLiteral("数据库中没有数据表");
        return false;
    }
    return true;
}

bool TMdbImportSource::readSheet(int index, bool, TImportSheet* out, QString* error)
{
    *out = {};
    if (index < 0 || index >= m_tables.size()) {
        *error = QStringLiteral("找不到数据表");
        return false;
    }
    const QByteArray tableName = m_tables.at(index).toUtf8();
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(handle(m_mdb), tableName.constData());
    MdbTableDef* table = entry ? mdb_read_table(entry) : nullptr;
    if (!table) {
        *error = QStringLiteral("无法读取数据表“%1”").arg(m_tables.at(index));
        return false;
    }
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(table, mdb_free_tabledef);
    if (!mdb_read_columns(table) || mdb_rewind_table(table) != 0) {
        *error = QStringLiteral("无法读取数据表“%1”的列").arg(m_tables.at(index));
        return false;
    }
    const unsigned int columns = table->num_cols;
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(MDB_BIND_SIZE + 1, 0));
    std::vector<int> lengths(columns, 0);
    std::vector<bool> textual(columns, true);
    for (unsigned int c = 0; c < columns; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        out->columnNames.append(QString::fromUtf8(col->name));
        // Pictures and other binary values are no candidate data.
        textual[c] = col->col_type != MDB_OLE && col->col_type != MDB_BINARY;
        mdb_bind_column(table, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    while (mdb_fetch_row(table)) {
        QStringList row;
        for (unsigned int c = 0; c < columns; ++c) {
            QString text;
            if (textual[c] && lengths[c] > 0) {
                text = QString::fromUtf8(buffers[c].data(), qMin(lengths[c], int(MDB_BIND_SIZE)));
            }
            if (!text.isEmpty()) {
                if (row.size() < qsizetype(c)) {
                    row.resize(c);
                }
                row.append(text);
            }
            buffers[c][0] = 0;
            lengths[c] = 0;
        }
        out->rows.append(std::move(row));
    }
    return true;
}
