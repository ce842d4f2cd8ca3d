// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prizes/TPrize.h"

#include "core/db/TZoneFilter.h"

int TPrize::Rounds() const
{
    // A prize with EachDraw 0 or less, or with no winners, takes 0 rounds.
    if (EachDraw <= 0 || Total <= 0) {
        return 0;
    }
    // This is a ceiling division carried out in 64 bits, so Total + EachDraw - 1 cannot overflow.
    // For example, Total 10 and EachDraw 3 give 12 / 3 = 4.
    return int((qint64(Total) + EachDraw - 1) / EachDraw);
}

bool TPrize::ParseZoneFilter(TZoneFilter* out, QString* error) const
{
    TDbError dbError;
    // On failure only the message of the TDbError is passed on.
    if (!TZoneFilter::parse(FilterComp, FilterValue, out, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    return true;
}

int TPrize::ValidWinners(int invalid) const
{
    // A negative invalid count is treated as 0, and the result never drops below 0. For example,
    // Accumul 3 with 1 invalid gives 2.
    return qMax(Accumul - qMax(invalid, 0), 0);
}

int TPrize::OpenPlaces(int invalid) const
{
    // For example, Total 3, Accumul 3 and 1 invalid give 1 open place.
    return qMax(Total - ValidWinners(invalid), 0);
}

QString TPrize::DrawnCountText(int invalid) const
{
    QString text = QStringLiteral("%1/%2").arg(ValidWinners(invalid)).arg(Total);
    if (invalid > 0) {
        text += QStringLiteral("，作废%1").arg(invalid);
    }
    return text;
}

QString TPrize::LinesToText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line % u"\r\n";
    }
    return text;
}

QStringList TPrize::LinesFromText(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // A CR directly followed by an LF counts as one break, so "a\r\n\r\nb" gives "a", "",
            // "b", while "a\r\r" gives "a", "".
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                ++i;
            }
            start = i + 1;
        }
        ++i;
    }
    // Text after the last break becomes a final line, so "a\r\nb" gives "a", "b".
    if (start < n) {
        lines.append(text.mid(start));
    }
    return lines;
}
