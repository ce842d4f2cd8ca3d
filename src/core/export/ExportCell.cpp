// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportCell.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ExportCell {

namespace {

// Bounds for columnWidth, in the same units that textWidth counts.
constexpr int kMinColumnWidth = 9;
constexpr int kMaxColumnWidth = 60;

// Characters in these ranges count two columns. Surrogate halves lie above 0xD7FF, so a character
// outside the basic plane counts one for each half, two in all.
bool isWide(char16_t c)
{
    // CJK radicals to Hangul, CJK compatibility forms and full-width forms.
    return (c >= 0x2E80 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

// Gives the shortest text that reads back as the same double.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Returns the width of the widest line, counting wide characters as two. For example, "ab\n中文"
// gives max(2, 4) = 4.
int textWidth(QStringView text)
{
    int width = 0;
    int lineWidth = 0;
    for (QChar c : text) {
        if (c == u'\n') {
            width = std::max(width, lineWidth);
            lineWidth = 0;
            continue;
        }
        lineWidth += isWide(c.unicode()) ? 2 : 1;
    }
    return std::max(width, lineWidth);
}

// Gives days since 1899-12-30 plus the fraction of the day. For example, 1900-01-01 gives 2 − 1 =
// 1, 1900-03-01 gives 61, and noon adds 0.5. Dates outside 1900-01-01..9999-12-31 fail.
bool toExcelSerial(const QDate& date, const QTime& time, double* serial)
{
    static const QDate kEpoch(1899, 12, 30);
    static const QDate kFirst(1900, 1, 1);
    static const QDate kLast(9999, 12, 31);
    static const QDate kLeapBug(1900, 3, 1);
    if (!date.isValid() || date < kFirst || date > kLast) {
        return false;
    }
    double days = double(kEpoch.daysTo(date));
    if (date < kLeapBug) {
        // Excel counts a 1900-02-29 that never was; before it, serials are one lower.
        days -= 1;
    }
    // An invalid time, as classify passes for a QDate, leaves a whole day number.
    if (time.isValid()) {
        days += double(time.msecsSinceStartOfDay()) / 86400000.0;
    }
    *serial = days;
    return true;
}

// Null and invalid variants return the default-constructed Value unchanged.
Value classify(const QVariant& value)
{
    Value out;
    if (!value.isValid() || value.isNull()) {
        return out;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out.kind = Kind::ckBoolean;
        out.boolean = value.toBool();
        return out;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        out.kind = Kind::ckNumber;
        out.isInteger = true;
        out.integer = value.toLongLong();
        out.number = double(out.integer);
        return out;
    // Values above the qint64 maximum stay numbers only as doubles, which lose precision past
    // 2^53, and isInteger stays false.
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        out.kind = Kind::ckNumber;
        out.number = double(u);
        if (u <= qulonglong(std::numeric_limits<qint64>::max())) {
            out.isInteger = true;
            out.integer = qint64(u);
        }
        return out;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            // Neither file format can hold NaN or infinities as numbers.
            out.kind = Kind::ckText;
            out.text = numberText(d);
            return out;
        }
        out.kind = Kind::ckNumber;
        out.number = d;
        return out;
    }
    // A date-time that cannot become a serial, because it is invalid or out of range, is stored as
    // text instead.
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (toExcelSerial(dt.date(), dt.time(), &out.number)) {
            out.kind = Kind::ckDateTime;
        } else {
            out.kind = Kind::ckText;
            out.text = toText(value);
        }
        return out;
    }
    case QMetaType::QDate:
        if (toExcelSerial(value.toDate(), QTime(), &out.number)) {
            out.kind = Kind::ckDate;
        } else {
            out.kind = Kind::ckText;
            out.text = toText(value);
        }
        return out;
    // Any other type, such as a string, is stored as its text. One whose text is empty counts as
    // empty.
    default:
        out.text = toText(value);
        out.kind = out.text.isEmpty() ? Kind::ckEmpty : Kind::ckText;
        return out;
    }
}

QString toText(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// Cuts the text to limit UTF-16 units, or one fewer when the cut would split a surrogate pair. For
// example, with limit 31 and a high surrogate as the 31st unit, 30 units are kept. When the text
// is longer than limit, limit must be at least 1.
QString capCellText(const QString& text, int limit)
{
    if (text.size() <= limit) {
        return text;
    }
    qsizetype cut = limit;
    if (text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut);
}

int displayWidth(const Value& value)
{
    // True and False take at most 5 columns. Dates use the length of their format text, not of a
    // rendered value, which is why sizeof drops the terminating zero.
    switch (value.kind) {
    case Kind::ckEmpty:
        return 0;
    case Kind::ckNumber:
        return value.isInteger ? int(QString::number(value.integer).size()) : int(numberText(value.number).size());
    case Kind::ckBoolean:
        return 5;
    case Kind::ckDateTime:
        return int(sizeof(kDateTimeFormat) - 1);
    case Kind::ckDate:
        return int(sizeof(kDateFormat) - 1);
    case Kind::ckText:
        return textWidth(value.text);
    }
    return 0;
}

// Adds two for padding, then clamps. For example, a widest value of 3 gives 9, 40 gives 42, and
// 100 gives 60.
int columnWidth(int widestValue)
{
    return std::clamp(widestValue + 2, kMinColumnWidth, kMaxColumnWidth);
}

QString sheetName(const QString& wanted)
{
    QString name;
    for (QChar c : wanted) {
        if (!QStringView(u"[]:*?/\\").contains(c) && c.isPrint()) {
            name += c;
        }
    }
    name = capCellText(name.trimmed(), 31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

} // namespace ExportCell
