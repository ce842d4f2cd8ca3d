// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TCandidateImporter.h"

#include "core/db/DbSupport.h"
#include "core/db/TLotteryDatabase.h"

#include <QSqlError>
#include <QVariant>

TCandidateImporter::TCandidateImporter(const TLotteryDatabase& db, int groupId)
    : m_db(db)
    , m_groupId(groupId)
{
}

TCandidateImporter::~TCandidateImporter()
{
    // What was appended stays, also when the caller returns early.
    commitPending();
}

void TCandidateImporter::setDuplicates(TDuplicates mode, TAskDuplicate ask)
{
    m_mode = mode;
    m_ask = std::move(ask);
}

QString TCandidateImporter::duplicateQuestion(const QString& number)
{
    return QStringLiteral("“%1”记录重复，是否去掉所有重复记录？").arg(number);
}

QString TCandidateImporter::summaryText(int imported, int kept, int removed)
{
    if (imported == 0 && kept == 0 && removed == 0) {
        return {};
    }
    QString text = QStringLiteral("数据导入完成！本次导入%1条记录").arg(imported);
    if (kept > 0) {
        text += QStringLiteral("(其中重复记录%1条)").arg(kept);
    }
    if (removed > 0) {
        text += QStringLiteral("，去除%1条重复记录").arg(removed);
    }
    text += u'。';
    return text;
}

QString TCandidateImporter::summary() const
{
    return summaryText(m_imported, m_kept, m_removed);
}

bool TCandidateImporter::prepare()
{
    if (m_insert) {
        return true;
    }
    if (!DbSupport::connection(m_db, &m_conn, &m_error)) {
        return false;
    }
    m_lookup = std::make_unique<QSqlQuery>(m_conn);
    m_insert = std::make_unique<QSqlQuery>(m_conn);
    if (!m_lookup->prepare(QStringLiteral("SELECT 1 FROM users WHERE Number = ? LIMIT 1"))
        || !m_insert->prepare(QStringLiteral("INSERT INTO users (Number, Memo, Group_ID) VALUES (?, ?, ?)"))) {
        DbSupport::setSqlError(&m_error, m_lookup->lastError().isValid() ? m_lookup->lastError()
                                                                         : m_insert->lastError());
        m_insert.reset();
        return false;
    }
    return true;
}

bool TCandidateImporter::commitPending()
{
    if (!m_inTransaction) {
        return true;
    }
    m_inTransaction = false;
    m_pending = 0;
    if (!m_conn.commit()) {
        DbSupport::setSqlError(&m_error, m_conn.lastError());
        m_conn.rollback();
        return false;
    }
    return true;
}

bool TCandidateImporter::add(const QString& rawNumber, const QString& rawMemo)
{
    if (m_cancelled || m_failed) {
        return false;
    }
    QString number = rawNumber.trimmed();
    if (number.isEmpty()) {
        return true;
    }
    if (!prepare()) {
        m_failed = true;
        return false;
    }
    if (!m_inTransaction) {
        if (!m_conn.transaction()) {
            DbSupport::setSqlError(&m_error, m_conn.lastError());
            m_failed = true;
            return false;
        }
        m_inTransaction = true;
    }

    m_lookup->bindValue(0, number);
    if (!m_lookup->exec()) {
        DbSupport::setSqlError(&m_error, m_lookup->lastError());
        m_failed = true;
        return false;
    }
    const bool exists = m_lookup->next();
    m_lookup->finish();

    if (exists) {
        bool remove = false;
        switch (m_mode) {
        case TDuplicates::dpKeep:
            break;
        case TDuplicates::dpSkip:
            remove = true;
            break;
        case TDuplicates::dpAsk:
            if (!m_askFlag) {
                remove = true;
            } else if (m_ask) {
                // The operator may take a while: what is appended so far is
                // written first.
                if (!commitPending()) {
                    m_failed = true;
                    return false;
                }
                const TAnswer answer = m_ask(number);
                if (answer == TAnswer::anCancel) {
                    m_cancelled = true;
                    return false;
                }
                if (answer == TAnswer::anRemoveAll) {
                    m_askFlag = false;
                    remove = true;
                }
                if (!m_conn.transaction()) {
                    DbSupport::setSqlError(&m_error, m_conn.lastError());
                    m_failed = true;
                    return false;
                }
                m_inTransaction = true;
            }
            break;
        }
        if (remove) {
            ++m_removed;
            return true;
        }
        ++m_kept;
        number = QStringLiteral("%1(重复%2)").arg(number).arg(m_kept);
    }

    const QString memo = rawMemo.trimmed();
    m_insert->bindValue(0, number);
    m_insert->bindValue(1, memo.isEmpty() ? QVariant() : QVariant(memo));
    m_insert->bindValue(2, m_groupId);
    if (!m_insert->exec()) {
        DbSupport::setSqlError(&m_error, m_insert->lastError());
        if (m_error.code == TDbError::DuplicateNumber) {
            m_error.message = QStringLiteral("抽奖名单已存在记录\"%1\"，不能重复！").arg(number);
        }
        if (exists) {
            --m_kept;
        }
        m_failed = true;
        commitPending();
        return false;
    }
    ++m_imported;
    if (++m_pending >= kBatch) {
        if (!commitPending()) {
            m_failed = true;
            return false;
        }
    }
    return true;
}

bool TCandidateImporter::finish()
{
    const bool ok = commitPending();
    if (!ok) {
        m_failed = true;
    }
    return ok && !m_failed;
}
