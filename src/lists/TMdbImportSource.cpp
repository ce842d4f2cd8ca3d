// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TMdbImportSource.h"

// TMdbFile::open sets the fault on each failed path; NotMdb and Truncated get their own wording,
// and NoCatalog or any other fault falls to the default catalog message.
bool TMdbImportSource::open(const QString& path, QString* error)
{
    TMdbFile::OpenFault fault = TMdbFile::OpenFault::None;
    if (!m_file.open(path, &fault)) {
        switch (fault) {
        case TMdbFile::OpenFault::NotMdb:
            *error = QStringLiteral("文件已损坏或不是Access数据库(.mdb)");
            break;
        case TMdbFile::OpenFault::Truncated:
            *error = QStringLiteral("文件不完整（可能在复制或下载时被截断），已损坏，没有导入任何数据");
            break;
        default:
            *error = QStringLiteral("无法读取数据库的表目录，文件可能已损坏");
        }
        return false;
    }
    // A file whose catalog holds only system tables opens in TMdbFile, since those are counted but
    // not listed, and is refused here.
    if (m_file.tableNames().isEmpty()) {
        *error = QStringLiteral("数据库中没有数据表");
        return false;
    }
    return true;
}

// firstRowHeader goes unused because column names come from the table's definition, not from a
// row.
bool TMdbImportSource::readSheet(int index, bool, TImportSheet* out, QString* error)
{
    *out = {};
    const QStringList& tables = m_file.tableNames();
    if (index < 0 || index >= tables.size()) {
        *error = QStringLiteral("找不到数据表");
        return false;
    }
    QList<QStringList> rows;
    if (!m_file.readTable(tables.at(index), &out->columnNames, &rows, error)) {
        return false;
    }
    // A row ends at its last non-empty cell; the rest of it reads as empty.
    for (QStringList& row : rows) {
        // Example: ["a", "", "b", "", ""] becomes ["a", "", "b"], and a row with no text at all
        // becomes an empty list.
        while (!row.isEmpty() && row.constLast().isEmpty()) {
            row.removeLast();
        }
    }
    out->rows = std::move(rows);
    return true;
}
