// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class IReportDataSet;

// What an expression can refer to while a band prints.
struct TReportContext
{
    const IReportDataSet* Data = nullptr;
    int Row = -1; // data row, -1 outside the data band
    int Page = 1; // from 1
    int TotalPages = 1;
    QDateTime PrintTime;
};

// Texts of report objects: plain text with names in brackets. The names are
// the variables [DATE], [TIME], [DATE TIME], [PAGE#], [TOTALPAGES#] and
// [LINE#] (the data row's number from 1), any other name is a field of the
// data set ([Prize], or [Set."Prize"] as older layouts write it). "[[" is a
// literal "[". Values are put in once and never read as expressions again.
namespace TReportExpression {

QString evaluate(const QString& text, const TReportContext& context, bool hideZeros = false);

// The field names the text refers to, without the variables.
QStringList fieldNames(const QString& text);

// The text as it should print: brackets doubled, so a title or caption that
// contains "[" is never taken for an expression.
QString quote(const QString& text);

// How a field value prints: dates "yyyy-MM-dd", times "hh:mm:ss", true as
// "√" and false as nothing.
QString formatValue(const QVariant& value, bool hideZeros = false);

} // namespace TReportExpression
