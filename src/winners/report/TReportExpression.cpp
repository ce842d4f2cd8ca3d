// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/report/TReportExpression.h"

#include "winners/report/IReportDataSet.h"

namespace {

// The kinds of bracketed name. A name that is not one of the known variables is a field, so a
// misspelt variable such as [PAGE] is looked up in the data set.
enum class TVariable {
    vaField,
    vaDate,
    vaTime,
    vaDateTime,
    vaPage,
    vaTotalPages,
    vaLine,
};

// Field values and the [DATE]/[TIME] variables share these formats, so a date prints the same way
// from either source.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("hh:mm:ss");

// Inner whitespace is collapsed and case is ignored: "[ date  time ]" becomes "DATE TIME" and is
// the date-time variable. Every name that matches nothing falls through to vaField.
TVariable variableOf(const QString& name)
{
    const QString n = name.simplified().toUpper();
    if (n == u"DATE") {
        return TVariable::vaDate;
    }
    if (n == u"TIME") {
        return TVariable::vaTime;
    }
    if (n == u"DATE TIME") {
        return TVariable::vaDateTime;
    }
    if (n == u"PAGE#") {
        return TVariable::vaPage;
    }
    if (n == u"TOTALPAGES#" || n == u"TOTALPAGES") {
        return TVariable::vaTotalPages;
    }
    if (n == u"LINE#") {
        return TVariable::vaLine;
    }
    return TVariable::vaField;
}

// [Prize], [ Prize ], [Set."Prize"] and ["Prize"] all name the field Prize.
QString fieldOf(const QString& name)
{
    // Only the text between the first pair of quotes counts: Set."Prize" gives Prize. A lone quote
    // with no closing one leaves the whole trimmed name, quote included.
    QString n = name.trimmed();
    const qsizetype quoteStart = n.indexOf(u'"');
    if (quoteStart >= 0) {
        const qsizetype quoteEnd = n.indexOf(u'"', quoteStart + 1);
        if (quoteEnd > quoteStart) {
            return n.mid(quoteStart + 1, quoteEnd - quoteStart - 1);
        }
    }
    return n;
}

// Calls onText for literal pieces and onName for bracketed names, in order.
template <typename TextFn, typename NameFn> void scan(const QString& text, TextFn onText, NameFn onName)
{
    // Trace for "a[[b[X]c": onText("a"), onText("["), onText("b"), onName("X"), onText("c").
    // onText can also get empty pieces, for example before a bracket at the very start.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype open = text.indexOf(u'[', i);
        if (open < 0) {
            onText(QStringView(text).mid(i));
            return;
        }
        onText(QStringView(text).mid(i, open - i));
        // The doubled bracket is tested before looking for ']', so "[[" never opens a name even
        // when a ']' follows later.
        if (open + 1 < n && text.at(open + 1) == u'[') {
            onText(u"[");
            i = open + 2;
            continue;
        }
        // The first ']' closes the name, and any '[' inside is kept: "[a[b]" gives the name "a[b".
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0) {
            // An unclosed bracket is just text.
            onText(QStringView(text).mid(open));
            return;
        }
        onName(text.mid(open + 1, close - open - 1));
        i = close + 1;
    }
}

} // namespace

QString TReportExpression::formatValue(const QVariant& value, bool hideZeros)
{
    // Invalid and null values print as nothing before the type is looked at, so hideZeros never
    // applies to them.
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(kDateFormat + u' ' + kTimeFormat);
    case QMetaType::QDate:
        return value.toDate().toString(kDateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(kTimeFormat);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("√") : QString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // All integer types are compared through toLongLong. hideZeros only affects integer and
        // floating-point values.
        if (hideZeros && value.toLongLong() == 0) {
            return {};
        }
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        if (hideZeros && value.toDouble() == 0.0) {
            return {};
        }
        // Fifteen significant digits in 'g' form: 0.1 prints "0.1", not a 17-digit form, and 1e20
        // prints "1e+20".
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QString TReportExpression::evaluate(const QString& text, const TReportContext& context, bool hideZeros)
{
    QString out;
    // The text's own length is only a starting capacity. Substituted values can make the result
    // longer or shorter.
    out.reserve(text.size());
    scan(
        text, [&](QStringView piece) { out += piece; },
        [&](const QString& name) {
            // Substituted values are appended to the output and never passed back through scan. A
            // value holding "[X]" therefore prints literally.
            switch (variableOf(name)) {
            case TVariable::vaDate:
                out += context.PrintTime.toString(kDateFormat);
                break;
            case TVariable::vaTime:
                out += context.PrintTime.toString(kTimeFormat);
                break;
            case TVariable::vaDateTime:
                out += context.PrintTime.toString(kDateFormat + u' ' + kTimeFormat);
                break;
            case TVariable::vaPage:
                out += QString::number(context.Page);
                break;
            case TVariable::vaTotalPages:
                out += QString::number(context.TotalPages);
                break;
            case TVariable::vaLine:
                // [LINE#] counts from 1: row 0 prints "1". Outside the data band Row is -1 and
                // nothing prints.
                if (context.Row >= 0) {
                    out += QString::number(context.Row + 1);
                }
                break;
            case TVariable::vaField:
                // Fields print only when there is a data set and a data row, so a field in a page
                // header or footer prints empty. The index from fieldIndex is passed to value()
                // unchecked.
                if (context.Data && context.Row >= 0) {
                    const int field = context.Data->fieldIndex(fieldOf(name));
                    out += formatValue(context.Data->value(context.Row, field), hideZeros);
                }
                break;
            }
        });
    return out;
}

QStringList TReportExpression::fieldNames(const QString& text)
{
    // The names come in text order, duplicates kept; variables are left out.
    QStringList names;
    scan(
        text, [](QStringView) {},
        [&](const QString& name) {
            if (variableOf(name) == TVariable::vaField) {
                names.append(fieldOf(name));
            }
        });
    return names;
}

QString TReportExpression::quote(const QString& text)
{
    // Only '[' needs doubling, because scan looks for ']' only after an opening bracket. "A[1]"
    // becomes "A[[1]", which evaluates back to "A[1]".
    QString out = text;
    return out.replace(u'[', QStringLiteral("[["));
}
