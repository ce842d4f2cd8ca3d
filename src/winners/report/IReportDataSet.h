// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

// The rows a report's data band prints, in print order. A grid model, a query
// result or a plain table can stand behind it.
class IReportDataSet
{
public:
    virtual ~IReportDataSet() = default;

    virtual int rowCount() const = 0;
    // Field names compare without case; -1 for an unknown field.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int field) const = 0;
};
