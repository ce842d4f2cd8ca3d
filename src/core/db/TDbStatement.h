// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

class TLotteryDatabase;

// One statement on the program's database, so that a store method reads as
// its SQL and its values: the connection check, prepare, binding, execution
// and the error text are done here once. Every failure leaves its reason in
// error(), and in the caller's TDbError when one is given; no call fails
// without saying why.
class TDbStatement
{
public:
    // On the database's connection; a closed database fails at once with
    // NotOpen (isOpen() is false and every exec() fails).
    TDbStatement(const TLotteryDatabase& db, TDbError* error);
    // On a connection the caller holds, e.g. inside a transaction.
    TDbStatement(const QSqlDatabase& db, TDbError* error);
    TDbStatement(const TDbStatement&) = delete;
    TDbStatement& operator=(const TDbStatement&) = delete;

    bool isOpen() const { return m_query.has_value(); }
    QSqlDatabase& database() { return m_db; }

    // Prepares the statement and runs it with the values bound in order
    // ('?' placeholders).
    bool exec(const QString& sql, const QVariantList& values = {});
    // As exec(), and the statement must give a row, which is then current.
    bool execRow(const QString& sql, const QVariantList& values = {});
    // For one statement run many times: prepare once, then run() with each
    // set of values.
    bool prepare(const QString& sql);
    bool run(const QVariantList& values);

    bool next() { return m_query && m_query->next(); }
    // Lets go of the result rows before a commit.
    void finish();
    QVariant lastInsertId() const;

    // Columns of the current row; NULL reads back as empty text / 0 / false.
    QVariant value(int column) const;
    QString text(int column) const;
    int integer(int column) const;
    qint64 id(int column) const;
    bool boolean(int column) const;
    QDateTime dateTime(int column) const;

    // Records a failure found by the caller (a row that is gone, a refused
    // value) the same way as the statement's own; returns false.
    bool fail(TDbError::Code code, const QString& message);
    const TDbError& error() const { return m_error; }

private:
    bool failWithEngineError();

    QSqlDatabase m_db;
    std::optional<QSqlQuery> m_query;
    TDbError m_error;
    TDbError* m_out;
};
