// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Page numbers typed by the operator: numbers and ranges separated by
// commas, "1,3,5-7". "5-" runs to the last page.
namespace TReportPageRange {

// The pages in the order given, from 1, without repeats. Pages beyond
// pageCount are dropped. False with an error for text that is not a range.
bool parse(const QString& text, int pageCount, QList<int>* pages, QString* error);

} // namespace TReportPageRange
