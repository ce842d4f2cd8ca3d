// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TImportSource.h"

#include "core/TextCodec.h"
#include "lists/TMdbImportSource.h"
#include "lists/TXlsImportSource.h"
#include "lists/TXlsxImportSource.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

QString TImportSheet::cell(qsizetype row, qsizetype column) const
{
    if (row < 0 || row >= rows.size()) {
        return {};
    }
    const QStringList& r = rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

TImportSource::~TImportSource() = default;

std::unique_ptr<TImportSource> TImportSource::open(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QString ext = info.suffix().toLower();
    std::unique_ptr<TImportSource> source;
    QString reason;
    if (!info.isFile()) {
        reason = QStringLiteral("文件不存在");
    } else if (ext == u"xlsx") {
        auto s = std::make_unique<TXlsxImportSource>();
        if (s->open(path, &reason)) {
            source = std::move(s);
        }
    } else if (ext == u"xls") {
        auto s = std::make_unique<TXlsImportSource>();
        if (s->open(path, &reason)) {
            source = std::move(s);
        }
    } else if (ext == u"mdb") {
        auto s = std::make_unique<TMdbImportSource>();
        if (s->open(path, &reason)) {
            source = std::move(s);
        }
    } else {
        reason = QStringLiteral("不支持的文件类型");
    }
    if (!source && error) {
        *error = QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
    }
    return source;
}

namespace ImportSheets {

void fromCells(QList<QStringList> cells, bool firstRowHeader, TImportSheet* out)
{
    const auto rowEmpty = [](const QStringList& r) {
        for (const QString& c : r) {
            if (!c.isEmpty()) {
                return false;
            }
        }
        return true;
    };
    while (!cells.isEmpty() && rowEmpty(cells.last())) {
        cells.removeLast();
    }
    qsizetype first = 0;
    while (first < cells.size() && rowEmpty(cells.at(first))) {
        ++first;
    }
    cells.remove(0, first);

    qsizetype firstColumn = -1;
    qsizetype columns = 0;
    for (QStringList& r : cells) {
        while (!r.isEmpty() && r.last().isEmpty()) {
            r.removeLast();
        }
        for (qsizetype c = 0; c < r.size(); ++c) {
            if (!r.at(c).isEmpty()) {
                if (firstColumn < 0 || c < firstColumn) {
                    firstColumn = c;
                }
                break;
            }
        }
        columns = qMax(columns, r.size());
    }
    if (firstColumn > 0) {
        for (QStringList& r : cells) {
            r.remove(0, qMin(firstColumn, r.size()));
        }
        columns -= firstColumn;
    }

    out->columnNames.clear();
    out->rows.clear();
    if (firstRowHeader && !cells.isEmpty()) {
        const QStringList header = cells.takeFirst();
        for (qsizetype c = 0; c < columns; ++c) {
            const QString title = c < header.size() ? header.at(c).trimmed() : QString();
            out->columnNames.append(title.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : title);
        }
    } else {
        for (qsizetype c = 0; c < columns; ++c) {
            out->columnNames.append(QStringLiteral("F%1").arg(c + 1));
        }
    }
    out->rows = std::move(cells);
}

QString numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 15);
}

int ansiLength(const QString& text)
{
    int n = 0;
    for (const QChar ch : text) {
        // Every non-ASCII character the Windows code page holds takes two
        // bytes; surrogate pairs (outside it) are counted per half.
        n += ch.unicode() < 0x80 ? 1 : 2;
    }
    return n;
}

QList<int> columnWidths(const TImportSheet& sheet)
{
    QList<int> widths(sheet.columnCount(), 0);
    for (const QStringList& r : sheet.rows) {
        for (qsizetype c = 0; c < r.size() && c < widths.size(); ++c) {
            widths[c] = qMax(widths[c], ansiLength(r.at(c)));
        }
    }
    return widths;
}

} // namespace ImportSheets
