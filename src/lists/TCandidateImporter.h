// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TLotteryDatabase;
struct sqlite3;
struct sqlite3_stmt;

// Appends imported candidates to one list, handling numbers that the
// database already holds (in any list, including those appended earlier in
// the same import). The appends go in transactions of many rows; whatever
// was appended before a refusal or a cancel stays.
class TCandidateImporter
{
public:
    enum class TDuplicates {
        dpAsk, // ask for each duplicate until the user removes all
        dpKeep, // append with the "(重复N)" suffix
        dpSkip, // leave out
    };

    enum class TAnswer {
        anRemoveAll, // Yes: leave this and every later duplicate out
        anKeep, // No: append this one with a suffix
        anCancel, // end the import here
    };

    using TAskDuplicate = std::function<TAnswer(const QString& number)>;

    TCandidateImporter(const TLotteryDatabase& db, int groupId);
    ~TCandidateImporter();
    TCandidateImporter(const TCandidateImporter&) = delete;
    TCandidateImporter& operator=(const TCandidateImporter&) = delete;

    void setDuplicates(TDuplicates mode, TAskDuplicate ask = {});
    // Notes every character of the numbers stored from here on, each once,
    // so a caller can check a big import against the fonts without reading
    // the list back.
    void setCollectCharacters(bool on) { m_collect = on; }
    // The characters noted, in code point order.
    QList<char32_t> characters() const;

    // Adds one candidate (number and remark are trimmed; an empty number is
    // ignored, a number longer than kMaxNumberLength is left out and counted
    // in tooLong(), a remark longer than kMaxMemoLength is cut and counted in
    // memosCut()). The zone number, when given, is stored with it. False
    // when the import must stop: cancelled() or error().
    bool add(const QString& number, const QString& memo, std::optional<int> zoneNo = std::nullopt);
    // Writes what is pending; false with error() when the commit failed.
    bool finish();

    int imported() const { return m_imported; }
    int keptDuplicates() const { return m_kept; }
    int removed() const { return m_removed; }
    int tooLong() const { return m_tooLong; }
    int memosCut() const { return m_memosCut; }
    bool cancelled() const { return m_cancelled; }
    const TDbError& error() const { return m_error; }

    // "数据导入完成！本次导入…" or empty when nothing happened at all.
    QString summary() const;
    static QString summaryText(int imported, int kept, int removed, int tooLong = 0, int memosCut = 0);

    // The question asked for a duplicate.
    static QString duplicateQuestion(const QString& number);

    // Rows appended per transaction at least, and the time between two
    // commits: each commit waits for the disk, so a fast import makes few.
    static constexpr int kBatch = 5000;
    static constexpr int kCommitEveryMs = 500;
    // A stray file (one 64 MB line) must not become one giant candidate.
    static constexpr int kMaxNumberLength = 255;
    static constexpr int kMaxMemoLength = 2000;

private:
    enum class TInsert {
        inAdded,
        inDuplicate,
        inFailed,
    };

    bool prepare();
    void restoreCache();
    bool commitPending();
    bool begin();
    TInsert insert(QStringView number, QStringView memo, std::optional<int> zoneNo);
    void engineError();
    void collect(QStringView number);

    const TLotteryDatabase& m_db;
    int m_groupId;
    TDuplicates m_mode = TDuplicates::dpAsk;
    TAskDuplicate m_ask;
    bool m_askFlag = true;
    QSqlDatabase m_conn;
    // Straight on the engine: through QSqlQuery each value would become a
    // QVariant and the number would be looked up before it is inserted;
    // the unique index on Number finds the duplicate by the insert itself.
    sqlite3* m_handle = nullptr;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> m_insert{nullptr, nullptr};
    bool m_inTransaction = false;
    QElapsedTimer m_sinceCommit;
    int m_cacheSize = 0; // the connection's own, while the import runs
    int m_pending = 0;
    int m_imported = 0;
    int m_kept = 0;
    int m_removed = 0;
    int m_tooLong = 0;
    int m_memosCut = 0;
    bool m_cancelled = false;
    bool m_failed = false;
    bool m_collect = false;
    std::vector<bool> m_seenBmp; // by UTF-16 unit, surrogates left out
    QSet<char32_t> m_seenOther;
    TDbError m_error;
};
