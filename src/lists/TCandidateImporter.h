// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

class TLotteryDatabase;

// Appends imported candidates to one list, handling numbers that the
// database already holds (in any list, including those appended earlier in
// the same import). The appends go in transactions of many rows; whatever
// was appended before a refusal or a cancel stays.
class TCandidateImporter
{
public:
    enum class TDuplicates
    {
        dpAsk,  // ask for each duplicate until the user removes all
        dpKeep, // append with the "(重复N)" suffix
        dpSkip, // leave out
    };

    enum class TAnswer
    {
        anRemoveAll, // Yes: leave this and every later duplicate out
        anKeep,      // No: append this one with a suffix
        anCancel,    // end the import here
    };

    using TAskDuplicate = std::function<TAnswer(const QString& number)>;

    TCandidateImporter(const TLotteryDatabase& db, int groupId);
    ~TCandidateImporter();
    TCandidateImporter(const TCandidateImporter&) = delete;
    TCandidateImporter& operator=(const TCandidateImporter&) = delete;

    void setDuplicates(TDuplicates mode, TAskDuplicate ask = {});

    // Adds one candidate (number and remark are trimmed; an empty number is
    // ignored). False when the import must stop: cancelled() or error().
    bool add(const QString& number, const QString& memo);
    // Writes what is pending; false with error() when the commit failed.
    bool finish();

    int imported() const { return m_imported; }
    int keptDuplicates() const { return m_kept; }
    int removed() const { return m_removed; }
    bool cancelled() const { return m_cancelled; }
    const TDbError& error() const { return m_error; }

    // "数据导入完成！本次导入…" or empty when nothing happened at all.
    QString summary() const;
    static QString summaryText(int imported, int kept, int removed);

    // The question asked for a duplicate.
    static QString duplicateQuestion(const QString& number);

    // Rows appended per transaction.
    static constexpr int kBatch = 5000;

private:
    bool prepare();
    bool commitPending();

    const TLotteryDatabase& m_db;
    int m_groupId;
    TDuplicates m_mode = TDuplicates::dpAsk;
    TAskDuplicate m_ask;
    bool m_askFlag = true;
    QSqlDatabase m_conn;
    std::unique_ptr<QSqlQuery> m_lookup;
    std::unique_ptr<QSqlQuery> m_insert;
    bool m_inTransaction = false;
    int m_pending = 0;
    int m_imported = 0;
    int m_kept = 0;
    int m_removed = 0;
    bool m_cancelled = false;
    bool m_failed = false;
    TDbError m_error;
};
