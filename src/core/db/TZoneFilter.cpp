// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TZoneFilter.h"

#include <QStringList>

namespace {

// Trims blanks and reads a base-10 integer, so " 5 " gives 5. Blank text, and anything toInt
// rejects such as "5a", "1.0" or out-of-range values, returns false. *value is written even then.
bool parseWholeNumber(const QString& text, int* value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    bool ok = false;
    *value = trimmed.toInt(&ok, 10);
    return ok;
}

} // namespace

// A comparison outside 1..6, including 0 and negative values, yields an inactive filter and
// success without reading the value. The error is filled in only when one is passed, and *out is
// left untouched on failure.
bool TZoneFilter::parse(int filterComp, const QString& filterValue, TZoneFilter* out, TDbError* error)
{
    TZoneFilter filter;
    if (filterComp < zcIn || filterComp > zcLessOrEqual) {
        *out = filter;
        return true;
    }
    filter.m_comparison = static_cast<Comparison>(filterComp);
    if (filterComp == zcIn || filterComp == zcNotIn) {
        // Every comma-separated part must parse, so "1,,2" or a trailing comma fails. Duplicates
        // are kept as given.
        const QStringList parts = filterValue.split(u',');
        for (const QString& part : parts) {
            int value = 0;
            if (!parseWholeNumber(part, &value)) {
                if (error) {
                    error->code = TDbError::InvalidFilter;
                    error->message =
                        QStringLiteral("区号筛选条件“%1”无效，多个区号请用逗号分隔（如：“1,2,5”）").arg(filterValue);
                }
                return false;
            }
            filter.m_values.append(value);
        }
    } else {
        int value = 0;
        if (!parseWholeNumber(filterValue, &value)) {
            if (error) {
                error->code = TDbError::InvalidFilter;
                error->message = QStringLiteral("区号筛选条件“%1”无效，请输入一个整数").arg(filterValue);
            }
            return false;
        }
        filter.m_values.append(value);
    }
    *out = filter;
    return true;
}

QString TZoneFilter::sqlCondition(const QString& column) const
{
    switch (m_comparison) {
    case zcNone:
        return {};
    case zcIn:
    case zcNotIn: {
        QStringList marks;
        // One placeholder per value, in the same order that bindValues() returns the values.
        marks.fill(QStringLiteral("?"), m_values.size());
        const QString list = marks.join(u',');
        if (m_comparison == zcIn) {
            return column % u" IN (" % list % u')';
        }
        // NOT IN on its own drops rows whose zone is NULL, because SQL treats that comparison as
        // unknown; the OR keeps those rows. For example, values 1,2 give "(col NOT IN (?,?) OR col
        // IS NULL)".
        return u'(' % column % u" NOT IN (" % list % u") OR " % column % u" IS NULL)";
    }
    case zcGreater:
        return column % u" > ?";
    case zcGreaterOrEqual:
        return column % u" >= ?";
    case zcLess:
        return column % u" < ?";
    case zcLessOrEqual:
        return column % u" <= ?";
    }
    return {};
}

QVariantList TZoneFilter::bindValues() const
{
    QVariantList list;
    list.reserve(m_values.size());
    for (int v : m_values) {
        list.append(v);
    }
    return list;
}
