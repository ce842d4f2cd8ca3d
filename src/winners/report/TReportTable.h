// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winners/report/IReportDataSet.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// A data set held in memory: named fields and rows of values.
class TReportTable : public IReportDataSet
{
public:
    TReportTable() = default;
    explicit TReportTable(const QStringList& fields);

    const QStringList& fields() const { return m_fields; }
    // A row with fewer values than fields has nulls in the rest.
    void appendRow(const QVariantList& values);

    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
