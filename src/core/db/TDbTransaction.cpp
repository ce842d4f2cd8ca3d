// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TDbTransaction.h"

#include "core/db/DbSupport.h"

TDbTransaction::TDbTransaction(QSqlDatabase db)
    : m_db(std::move(db))
{
    // If begin fails, m_active stays false: commit() then returns false and the destructor rolls
    // nothing back. The reason is kept for begun() and error().
    m_active = m_db.transaction();
    if (!m_active) {
        m_error = m_db.lastError();
    }
}

TDbTransaction::~TDbTransaction()
{
    // Undoes anything not committed. After a successful commit m_active is false, so this does
    // nothing.
    rollback();
}

bool TDbTransaction::commit()
{
    if (!m_active) {
        return false;
    }
    // A failed commit keeps its error and rolls back, so the object is never left active after
    // commit().
    if (!m_db.commit()) {
        m_error = m_db.lastError();
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void TDbTransaction::rollback()
{
    if (m_active) {
        m_db.rollback();
        m_active = false;
    }
}

bool TDbTransaction::begun(TDbError* error) const
{
    if (!m_active) {
        DbSupport::setSqlError(error, m_error);
    }
    return m_active;
}

bool TDbTransaction::commit(TDbError* error)
{
    if (commit()) {
        return true;
    }
    DbSupport::setSqlError(error, m_error);
    return false;
}
