// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TImportSource.h"

#include "storage/TextCodec.h"
#include "lists/TMdbImportSource.h"
#include "lists/TXlsImportSource.h"
#include "lists/TXlsxImportSource.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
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

QString TImportSource::stoppedText()
{
    return QStringLiteral("已取消读取文件");
}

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

TNumberKind builtInFormatKind(int id)
{
    if ((id >= 14 && id <= 17) || id == 27 || id == 28 || id == 29 || id == 30 || id == 31 || id == 36
        || (id >= 50 && id <= 54) || id == 57 || id == 58) {
        return TNumberKind::nkDate;
    }
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56) {
        return TNumberKind::nkTime;
    }
    return id == 22 ? TNumberKind::nkDateTime : TNumberKind::nkNumber;
}

TNumberKind formatCodeKind(QStringView code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = QChar::toLower(code[i].unicode());
        if (c == u';') {
            break; // the first section decides
        }
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped character, a padding or a fill character
        } else if (c == u'[') {
            // Elapsed time ([h], [mm], [ss]) is a time; colours, conditions
            // and locale tags are not.
            const qsizetype end = code.indexOf(u']', i + 1);
            const QStringView inner = code.sliced(i + 1, (end < 0 ? code.size() : end) - i - 1);
            if (!inner.isEmpty() && std::all_of(inner.begin(), inner.end(), [](QChar ch) {
                    const char16_t l = QChar::toLower(ch.unicode());
                    return l == u'h' || l == u'm' || l == u's';
                })) {
                time = true;
            }
            i = end < 0 ? code.size() : end;
        } else if (c == u'g' && code.sliced(i).startsWith(u"general", Qt::CaseInsensitive)) {
            i += 6;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u'a' && (code.sliced(i).startsWith(u"am/pm", Qt::CaseInsensitive))) {
            time = true;
            i += 4;
        } else if (c == u'0' || c == u'#' || c == u'?' || c == u'@') {
            // A digit placeholder or text: a number format, whatever follows.
            if (!date && !time && !month) {
                return TNumberKind::nkNumber;
            }
        }
    }
    // "m" is the month unless hours or seconds stand next to it.
    date = date || (month && !time);
    if (date && time) {
        return TNumberKind::nkDateTime;
    }
    return date ? TNumberKind::nkDate : time ? TNumberKind::nkTime : TNumberKind::nkNumber;
}

QString dateText(double serial, TNumberKind kind, bool date1904)
{
    // Excel's dates run from 1900-01-01 (1904-01-01) to 9999-12-31.
    if (kind == TNumberKind::nkNumber || !std::isfinite(serial) || serial < 0 || serial >= 2958466) {
        return numberText(serial);
    }
    qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    seconds %= 86400;
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // Excel counts 1900 as a leap year: day 60 is its 29 February.
        date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    }
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QChar(u'0'))
                             .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                             .arg(seconds % 60, 2, 10, QChar(u'0'));
    const QString day = !date1904 && days == 60 ? QStringLiteral("1900-02-29") : date.toString(u"yyyy-MM-dd");
    switch (kind) {
    case TNumberKind::nkTime:
        return time;
    case TNumberKind::nkDate:
        return day;
    default:
        return day + u' ' + time;
    }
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
