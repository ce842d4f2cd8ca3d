// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

// How one exported value is written, shared by the three file formats.
namespace ExportCell {

enum class Kind {
    ckEmpty, // null: no cell at all
    ckNumber,
    ckBoolean,
    ckDateTime, // Excel serial with a date-time format
    ckDate, // Excel serial with a date format
    ckText,
};

struct Value
{
    Kind kind = Kind::ckEmpty;
    double number = 0; // numbers and Excel serials
    bool isInteger = false; // the number came from an integer type
    qint64 integer = 0;
    bool boolean = false;
    QString text;
};

// Excel keeps at most this many UTF-16 units in one cell.
inline constexpr int kMaxCellText = 32767;

inline constexpr char kDateTimeFormat[] = "yyyy-mm-dd hh:mm:ss";
inline constexpr char kDateFormat[] = "yyyy-mm-dd";

Value classify(const QVariant& value);

// Days since 1899-12-30 with the time as a fraction, the serial of Excel's
// 1900 date system (including its phantom 1900-02-29). False for dates Excel
// cannot show (before 1900-01-01 or after 9999-12-31); those go out as text.
bool toExcelSerial(const QDate& date, const QTime& time, double* serial);

// Text for a text file or a cell that cannot hold the value natively.
QString toText(const QVariant& value);

// Text cut to a cell limit, never between the halves of a surrogate pair.
QString capCellText(const QString& text, int limit = kMaxCellText);

// Rough width in Excel character units: CJK and other wide characters count
// twice, so Chinese names get room. A multi-line text counts its longest line.
int textWidth(QStringView text);
int displayWidth(const Value& value);

// A worksheet name Excel accepts: "Sheet1" when empty, without the
// characters []:*?/\ and at most 31 characters long.
QString sheetName(const QString& wanted);

// Column width (in characters) for the widest value of a column, within sane bounds.
int columnWidth(int widestValue);

} // namespace ExportCell
