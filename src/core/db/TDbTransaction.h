// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QSqlDatabase>
#include <QSqlError>

// A transaction that rolls back unless committed, so every early return of a
// multi-statement change leaves the database as it was.
class TDbTransaction
{
public:
    explicit TDbTransaction(QSqlDatabase db);
    ~TDbTransaction();
    TDbTransaction(const TDbTransaction&) = delete;
    TDbTransaction& operator=(const TDbTransaction&) = delete;

    bool isActive() const { return m_active; }
    // isActive(), or false with the reason in error.
    bool begun(TDbError* error) const;
    bool commit();
    // commit(), or false with the reason in error.
    bool commit(TDbError* error);
    void rollback();
    // Why begin or commit failed.
    const QSqlError& error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QSqlError m_error;
};
