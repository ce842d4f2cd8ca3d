// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/report/TReportPageRange.h"

#include <QRegularExpression>

#include <algorithm>

bool TReportPageRange::parse(const QString& text, int pageCount, QList<int>* pages, QString* error)
{
    // Each comma-separated part is a number of up to six digits, optionally followed by a dash and
    // an optional end number, with spaces allowed around each piece.
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d{1,6})\\s*(?:(-)\\s*(\\d{1,6})?)?\\s*$"));
    // The list is cleared first, so on any failure the caller is left with an empty list.
    pages->clear();
    QString normalised = text;
    // Chinese input methods type full-width commas and dashes.
    normalised.replace(u'，', u',').replace(u'－', u'-').replace(u'—', u'-');
    // SkipEmptyParts drops the gaps in ",," and a trailing comma. Parts made only of spaces are
    // skipped next.
    const QStringList parts = normalised.split(u',', Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        if (p.trimmed().isEmpty()) {
            continue;
        }
        const QRegularExpressionMatch m = part.match(p);
        if (!m.hasMatch()) {
            if (error) {
                *error = QStringLiteral("页范围“%1”无效。").arg(text);
            }
            pages->clear();
            return false;
        }
        const int from = m.captured(1).toInt();
        int to = from;
        if (!m.captured(2).isEmpty()) {
            // An open end means pageCount. With 3 pages, "5-" gives to = 3, which is below from,
            // and is rejected.
            to = m.captured(3).isEmpty() ? pageCount : m.captured(3).toInt();
        }
        if (from < 1 || to < from) {
            if (error) {
                *error = QStringLiteral("页范围“%1”无效。").arg(text);
            }
            pages->clear();
            return false;
        }
        // Pages past pageCount are dropped without an error: "2-9" with 4 pages gives 2, 3, 4.
        // Repeats are skipped, so "3,1-3" gives 3, 1, 2.
        for (int page = from; page <= std::min(to, pageCount); ++page) {
            if (!pages->contains(page)) {
                pages->append(page);
            }
        }
    }
    // Empty or blank text succeeds with no pages.
    return true;
}
