// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"
#include "core/db/TZoneFilter.h"
#include "core/export/TExportTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TLotteryDatabase;

// A candidate list (a row of [Group]).
struct TCandidateGroup
{
    int Group_ID = 0;
    QString GroupName;
};

// A candidate (a row of users).
struct TCandidate
{
    qint64 ID = 0;
    QString Number;
    QString Memo;
    QString ImageFile;
    int Group_ID = 0;
    std::optional<int> ZoneNo;
};

// A candidate as the draw rolls it.
struct TDrawCandidate
{
    qint64 ID = 0;
    QString Number;
    QString ImageFile;
};

// Which candidates a prize draws from.
struct TDrawFilter
{
    bool EachWinningOnce = false; // leave out every number found in winners, invalidated or not
    int Group_ID = 0; // 0: all lists
    TZoneFilter Zone;
    bool SignedInOnly = false; // only candidates found in signins
};

// A candidate who has not won, with the name of their list.
struct TUnwonCandidate
{
    QString Number;
    QString Memo;
    QString ImageFile;
    QString GroupName;
};

// The statements on candidates and candidate lists. Every call returns false
// with the error filled in when the database refuses it.
class TCandidateStore
{
public:
    explicit TCandidateStore(const TLotteryDatabase& db);

    // Lists, in Group_ID order.
    bool groups(QList<TCandidateGroup>* out, TDbError* error = nullptr) const;
    bool addGroup(const QString& name, int* groupId, TDbError* error = nullptr);
    bool renameGroup(int groupId, const QString& name, TDbError* error = nullptr);
    // Deletes the list's candidates and the list together.
    bool deleteGroup(int groupId, TDbError* error = nullptr);

    bool userCount(int* count, TDbError* error = nullptr) const;
    bool candidateCount(int groupId, int* count, TDbError* error = nullptr) const;

    // The list's candidates in insertion (ID) order.
    bool candidates(int groupId, QList<TCandidate>* out, TDbError* error = nullptr) const;
    // Inserts the candidate and sets its ID. An empty number is EmptyNumber,
    // a number the table already holds (in any list) DuplicateNumber.
    bool addCandidate(TCandidate* candidate, TDbError* error = nullptr);
    // Appends many candidates in one transaction. Stops at the first refused
    // one, keeping those before it (as appending one by one would); *added
    // counts the kept ones.
    bool addCandidates(const QList<TCandidate>& candidates, int* added, TDbError* error = nullptr);
    bool updateCandidate(const TCandidate& candidate, TDbError* error = nullptr);
    bool deleteCandidate(qint64 id, TDbError* error = nullptr);
    bool numberExists(const QString& number, bool* exists, TDbError* error = nullptr) const;

    bool clearGroup(int groupId, TDbError* error = nullptr);
    // Appends " " + Memo to every number of the list that has a memo and
    // clears all memos of the list. All or nothing.
    bool mergeMemos(int groupId, TDbError* error = nullptr);
    // Sets (or clears, with no value) the zone of the list's rows whose ID
    // lies in [fromId, toId].
    bool setZoneNoRange(int groupId, std::optional<int> zoneNo, qint64 fromId, qint64 toId, TDbError* error = nullptr);

    // The candidates a round may draw, in ID order; the draw shuffles them.
    bool candidatesForDraw(const TDrawFilter& filter, QList<TDrawCandidate>* out, TDbError* error = nullptr) const;
    // Only the ids of candidatesForDraw, for pools too large to read whole.
    bool candidateIdsForDraw(const TDrawFilter& filter, QList<qint64>* out, TDbError* error = nullptr) const;
    // The same ids, with the hash of their numbers in that order (what the
    // draw log records of a pool); numbers receives the numbers when given.
    bool hashedCandidateIdsForDraw(const TDrawFilter& filter, QList<qint64>* out, QString* numbersHash,
                                   QStringList* numbers = nullptr, TDbError* error = nullptr) const;
    // Numbers a prize's list and zone filter admit (Group_ID 0: all lists), in ID order.
    bool prizeCandidateNumbers(int groupId, const TZoneFilter& zone, QStringList* out, TDbError* error = nullptr) const;
    // The longest number (in characters), or no value on an empty table.
    bool longestNumber(std::optional<QString>* out, TDbError* error = nullptr) const;

    // Candidates whose number never occurs in winners, in ID order.
    bool candidatesWithoutWin(QList<TUnwonCandidate>* out, TDbError* error = nullptr) const;

    // Export tables with the column titles the exports show.
    bool groupExportTable(int groupId, TExportTable* out, TDbError* error = nullptr) const;
    bool candidatesWithoutWinTable(TExportTable* out, TDbError* error = nullptr) const;

private:
    bool removeCandidatesOf(int groupId, const QString& logKind, bool dropList, TDbError* error);

    const TLotteryDatabase& m_db;
};
