// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TDbStatement.h"

#include "core/db/DbSupport.h"
#include "core/db/TLotteryDatabase.h"

#include <QSqlError>

// Passes on the database's own connection, so both constructors share the same open check below.
TDbStatement::TDbStatement(const TLotteryDatabase& db, TDbError* error)
    : TDbStatement(db.connection(), error)
{
}

TDbStatement::TDbStatement(const QSqlDatabase& db, TDbError* error)
    : m_db(db)
    , m_out(error)
{
    // A closed or invalid connection leaves m_query empty; from then on prepare() and run() return
    // false, next() is false and the column readers give empty values.
    if (!m_db.isValid() || !m_db.isOpen()) {
        fail(TDbError::NotOpen, QStringLiteral("抽奖数据库没有打开"));
        return;
    }
    m_query.emplace(m_db);
    // Forward-only lets the engine hand rows over one by one without caching them for backward
    // moves; callers only ever step ahead with next().
    m_query->setForwardOnly(true);
}

bool TDbStatement::exec(const QString& sql, const QVariantList& values)
{
    // run() is skipped when prepare() fails, so the prepare error is the one recorded.
    return prepare(sql) && run(values);
}

bool TDbStatement::execRow(const QString& sql, const QVariantList& values)
{
    if (!exec(sql, values)) {
        return false;
    }
    if (!m_query->next()) {
        // A lost row says more than a bare false: the engine may have
        // stopped on an error, or the table holds less than the caller
        // expects.
        if (m_query->lastError().isValid()) {
            return failWithEngineError();
        }
        // No engine error and no row means the statement ran but matched nothing; this is reported
        // as Engine with its own message.
        return fail(TDbError::Engine, QStringLiteral("数据库没有返回结果"));
    }
    return true;
}

bool TDbStatement::prepare(const QString& sql)
{
    if (!m_query) {
        return false;
    }
    if (!m_query->prepare(sql)) {
        return failWithEngineError();
    }
    return true;
}

bool TDbStatement::run(const QVariantList& values)
{
    if (!m_query) {
        return false;
    }
    // Placeholders are positional: values[0] binds to the first '?', values[1] to the second, and
    // so on.
    for (qsizetype i = 0; i < values.size(); ++i) {
        m_query->bindValue(int(i), values.at(i));
    }
    if (!m_query->exec()) {
        return failWithEngineError();
    }
    return true;
}

void TDbStatement::finish()
{
    if (m_query) {
        m_query->finish();
    }
}

QVariant TDbStatement::lastInsertId() const
{
    return m_query ? m_query->lastInsertId() : QVariant();
}

QVariant TDbStatement::value(int column) const
{
    return m_query ? m_query->value(column) : QVariant();
}

QString TDbStatement::text(int column) const
{
    return value(column).toString();
}

int TDbStatement::integer(int column) const
{
    return value(column).toInt();
}

qint64 TDbStatement::id(int column) const
{
    return value(column).toLongLong();
}

bool TDbStatement::boolean(int column) const
{
    // Any non-zero integer reads as true; NULL, and text that does not convert to a number, read
    // as 0 and so as false.
    return value(column).toInt() != 0;
}

QDateTime TDbStatement::dateTime(int column) const
{
    return m_query ? DbSupport::dateTime(*m_query, column) : QDateTime();
}

bool TDbStatement::fail(TDbError::Code code, const QString& message)
{
    // The failure is kept in m_error even when the caller passed no pointer, so error() can still
    // report it.
    m_error.code = code;
    m_error.message = message;
    if (m_out) {
        *m_out = m_error;
    }
    return false;
}

bool TDbStatement::failWithEngineError()
{
    // The engine error goes through a local TDbError, so it reaches m_error and the caller's
    // pointer by the same path as a failure the caller found.
    TDbError error;
    DbSupport::setSqlError(&error, m_query->lastError());
    return fail(error.code, error.message);
}
