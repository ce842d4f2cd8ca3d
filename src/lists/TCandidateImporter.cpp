// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TCandidateImporter.h"

#include "core/db/DbSupport.h"
#include "core/db/TLotteryDatabase.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>

TCandidateImporter::TCandidateImporter(const TLotteryDatabase& db, int groupId)
    : m_db(db)
    , m_groupId(groupId)
{
}

TCandidateImporter::~TCandidateImporter()
{
    // What was appended stays, also when the caller returns early.
    commitPending();
    m_insert.reset();
    restoreCache();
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

QString TCandidateImporter::summaryText(int imported, int kept, int removed, int tooLong, int memosCut)
{
    // Rows that only had their memo cut do not count here, so with nothing imported, kept, removed
    // or skipped the summary is empty.
    if (imported == 0 && kept == 0 && removed == 0 && tooLong == 0) {
        return {};
    }
    QString text = QStringLiteral("数据导入完成！本次导入%1条记录").arg(imported);
    if (kept > 0) {
        text += QStringLiteral("(其中重复记录%1条)").arg(kept);
    }
    if (removed > 0) {
        text += QStringLiteral("，去除%1条重复记录").arg(removed);
    }
    if (tooLong > 0) {
        text += QStringLiteral("，跳过%1条号码超过%2个字符的记录").arg(tooLong).arg(kMaxNumberLength);
    }
    if (memosCut > 0) {
        text += QStringLiteral("，%1条备注超过%2个字符已截断").arg(memosCut).arg(kMaxMemoLength);
    }
    text += u'。';
    return text;
}

QString TCandidateImporter::summary() const
{
    return summaryText(m_imported, m_kept, m_removed, m_tooLong, m_memosCut);
}

void TCandidateImporter::collect(QStringView number)
{
    // Every BMP code unit gets one flag in a table of 0x10000 entries, made on first use; other
    // characters go into the set.
    if (m_seenBmp.empty()) {
        m_seenBmp.resize(0x10000);
    }
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        if (!c.isSurrogate()) {
            m_seenBmp[c.unicode()] = true;
        } else if (c.isHighSurrogate() && i + 1 < number.size() && number.at(i + 1).isLowSurrogate()) {
            m_seenOther.insert(QChar::surrogateToUcs4(c, number.at(i + 1)));
            ++i;
        } else {
            // A lone surrogate stands for itself, as the font check takes it.
            m_seenOther.insert(c.unicode());
        }
    }
}

QList<char32_t> TCandidateImporter::characters() const
{
    QList<char32_t> out;
    for (size_t u = 0; u < m_seenBmp.size(); ++u) {
        if (m_seenBmp[u]) {
            out.append(char32_t(u));
        }
    }
    // The BMP flags come out in order, but the set is appended after them, so the whole list is
    // sorted.
    out.append(QList<char32_t>(m_seenOther.cbegin(), m_seenOther.cend()));
    std::sort(out.begin(), out.end());
    return out;
}

void TCandidateImporter::engineError()
{
    m_error.code = TDbError::Engine;
    // Without a handle there is no engine message, so a fixed text is used.
    m_error.message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("数据库操作失败");
}

bool TCandidateImporter::prepare()
{
    // The statement is prepared once and reused for every later row.
    if (m_insert) {
        return true;
    }
    if (!DbSupport::connection(m_db, &m_conn, &m_error)) {
        return false;
    }
    const QVariant handle = m_conn.driver()->handle();
    // The driver handle must be a QVariant of type "sqlite3*" holding a non-null pointer, which is
    // stored in m_handle inside the condition.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0
        || !(m_handle = *static_cast<sqlite3* const*>(handle.constData()))) {
        m_error.code = TDbError::NotOpen;
        m_error.message = QStringLiteral("抽奖数据库没有打开");
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, "INSERT INTO users (Number, Memo, Group_ID, ZoneNo) VALUES (?, ?, ?, ?)", -1,
                           &statement, nullptr)
        != SQLITE_OK) {
        engineError();
        sqlite3_finalize(statement);
        return false;
    }
    // The statement is owned from here on and finalized by sqlite3_finalize when released.
    m_insert = {statement, &sqlite3_finalize};
    // The four indexes of a big list outgrow the default 2 MB page cache
    // within a few thousand rows, and every batch would then write and read
    // its index pages again. The size is the connection's: it is put back.
    sqlite3_stmt* cache = nullptr;
    if (sqlite3_prepare_v2(m_handle, "PRAGMA cache_size", -1, &cache, nullptr) == SQLITE_OK
        && sqlite3_step(cache) == SQLITE_ROW) {
        // If the current size cannot be read, m_cacheSize stays 0 and restoreCache leaves the
        // connection alone.
        m_cacheSize = sqlite3_column_int(cache, 0);
        // A negative cache_size is in KiB, so -32768 asks for 32 MiB.
        sqlite3_exec(m_handle, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(cache);
    return true;
}

void TCandidateImporter::restoreCache()
{
    if (m_handle && m_cacheSize != 0) {
        const QByteArray pragma = "PRAGMA cache_size=" + QByteArray::number(m_cacheSize);
        sqlite3_exec(m_handle, pragma.constData(), nullptr, nullptr, nullptr);
        // Zeroing the saved size makes the second call (finish, then the destructor) do nothing.
        m_cacheSize = 0;
    }
}

bool TCandidateImporter::commitPending()
{
    if (!m_inTransaction) {
        return true;
    }
    // The state is cleared before committing, so a failed commit is not tried again; its batch is
    // rolled back and lost.
    m_inTransaction = false;
    m_pending = 0;
    if (!m_conn.commit()) {
        DbSupport::setSqlError(&m_error, m_conn.lastError());
        m_conn.rollback();
        return false;
    }
    return true;
}

bool TCandidateImporter::begin()
{
    if (m_inTransaction) {
        return true;
    }
    if (!m_conn.transaction()) {
        DbSupport::setSqlError(&m_error, m_conn.lastError());
        return false;
    }
    m_inTransaction = true;
    // A batch's age is measured from the start of its transaction.
    m_sinceCommit.start();
    return true;
}

TCandidateImporter::TInsert TCandidateImporter::insert(QStringView number, QStringView memo, std::optional<int> zoneNo)
{
    sqlite3_stmt* s = m_insert.get();
    // The texts are bound where they lie, as UTF-16; the statement is reset
    // before they go away.
    sqlite3_bind_text16(s, 1, number.utf16(), int(number.size() * 2), SQLITE_STATIC);
    if (memo.isEmpty()) {
        // An empty memo is stored as NULL, not as empty text.
        sqlite3_bind_null(s, 2);
    } else {
        sqlite3_bind_text16(s, 2, memo.utf16(), int(memo.size() * 2), SQLITE_STATIC);
    }
    sqlite3_bind_int(s, 3, m_groupId);
    if (zoneNo) {
        sqlite3_bind_int(s, 4, *zoneNo);
    } else {
        sqlite3_bind_null(s, 4);
    }
    const int rc = sqlite3_step(s);
    // The extended code is read right after the step, before the reset can change it.
    const int extended = sqlite3_extended_errcode(m_handle);
    TInsert result = TInsert::inAdded;
    if (rc != SQLITE_DONE) {
        // Qt turns on extended result codes; the primary code is the low byte.
        if ((rc & 0xFF) == SQLITE_CONSTRAINT && extended == SQLITE_CONSTRAINT_UNIQUE) {
            result = TInsert::inDuplicate;
        } else {
            engineError();
            result = TInsert::inFailed;
        }
    }
    // Every parameter is bound again for the next row.
    sqlite3_reset(s);
    return result;
}

bool TCandidateImporter::add(const QString& rawNumber, const QString& rawMemo, std::optional<int> zoneNo)
{
    // After a cancel or a failure, every further row is refused without touching the database.
    if (m_cancelled || m_failed) {
        return false;
    }
    // Views: most rows go into the database without a copy of their texts.
    const QStringView number = QStringView(rawNumber).trimmed();
    if (number.isEmpty()) {
        return true;
    }
    // Blank and too-long numbers are handled before the database is opened, so a list holding only
    // such numbers never opens a connection.
    if (number.size() > kMaxNumberLength) {
        ++m_tooLong;
        return true;
    }
    if (!prepare() || !begin()) {
        m_failed = true;
        return false;
    }
    QStringView memo = QStringView(rawMemo).trimmed();
    if (memo.size() > kMaxMemoLength) {
        // Cut on a character, not inside a surrogate pair.
        qsizetype cut = kMaxMemoLength;
        // If the last character kept would be a high surrogate, the cut moves one earlier so the
        // pair is dropped whole.
        if (memo.at(cut - 1).isHighSurrogate()) {
            --cut;
        }
        memo.truncate(cut);
        ++m_memosCut;
    }

    TInsert inserted = insert(number, memo, zoneNo);
    QString kept; // the number stored with its suffix
    if (inserted == TInsert::inDuplicate) {
        bool remove = false;
        switch (m_mode) {
        case TDuplicates::dpKeep:
            break;
        case TDuplicates::dpSkip:
            remove = true;
            break;
        case TDuplicates::dpAsk:
            // Once the operator has answered "remove all", the flag stays cleared and later
            // duplicates are removed without asking; with the flag set and no callback, duplicates
            // are kept.
            if (!m_askFlag) {
                remove = true;
            } else if (m_ask) {
                // The operator may take a while: what is appended so far is
                // written first.
                if (!commitPending()) {
                    m_failed = true;
                    return false;
                }
                const TAnswer answer = m_ask(number.toString());
                if (answer == TAnswer::anCancel) {
                    m_cancelled = true;
                    return false;
                }
                if (answer == TAnswer::anRemoveAll) {
                    m_askFlag = false;
                    remove = true;
                }
                // The transaction is reopened after every answer except cancel, whether the
                // duplicate is kept or removed.
                if (!begin()) {
                    m_failed = true;
                    return false;
                }
            }
            break;
        }
        if (remove) {
            ++m_removed;
            return true;
        }
        ++m_kept;
        // The suffix counts kept duplicates over the whole import, not per number: the third one
        // kept, of any number, gets "(重复3)".
        kept = QStringLiteral("%1(重复%2)").arg(number).arg(m_kept);
        inserted = insert(kept, memo, zoneNo);
        if (inserted != TInsert::inAdded) {
            // The count is undone when the suffixed insert fails; if that name already exists too,
            // the error names it.
            --m_kept;
            if (inserted == TInsert::inDuplicate) {
                m_error.code = TDbError::DuplicateNumber;
                m_error.message = QStringLiteral("抽奖名单已存在记录\"%1\"，不能重复！").arg(kept);
            }
        }
    }
    if (inserted != TInsert::inAdded) {
        m_failed = true;
        // Rows added before the failing one are still committed.
        commitPending();
        return false;
    }
    ++m_imported;
    if (m_collect) {
        // The text actually stored is collected, the suffixed name for a kept duplicate.
        collect(kept.isEmpty() ? number : QStringView(kept));
    }
    // A commit needs both kBatch pending rows and kCommitEveryMs elapsed, so a fast import keeps
    // growing its batch until the time has passed.
    if (++m_pending >= kBatch && m_sinceCommit.elapsed() >= kCommitEveryMs) {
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
    restoreCache();
    if (!ok) {
        m_failed = true;
    }
    // A cancel alone does not set m_failed, so finish still returns true after the operator
    // cancels.
    return ok && !m_failed;
}
