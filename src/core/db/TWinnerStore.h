// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"
#include "core/export/TExportTable.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TLotteryDatabase;

// A stored winner (a row of winners), for the report.
struct TWinner
{
    qint64 ID = 0;
    int PrizeID = 0;
    QString Prize;
    QString PrizeName;
    QString Number;
    bool Added = false;
    QDateTime DateTime;
    int BatchNo = 0; // 0 for rows from before batches were numbered
    bool Invalid = false;
    bool Receive = false;
};

// What one round stores with each of its winners.
struct TWinnerBatch
{
    int PrizeID = 0; // the prize's position in the prize list
    QString Prize;
    QString PrizeName;
    bool Added = false; // supplementary draw
    int BatchNo = 1;
    QDateTime DateTime; // invalid: the database's local time
};

// A row of the latest batch, as the undo dialog lists it.
struct TBatchWinner
{
    int PrizeID = 0;
    int BatchNo = 0;
    QString Prize; // "(补抽)" + title for a supplementary winner
    QString Number;
};

struct TPrizeBatch
{
    QString Prize;
    int BatchNo = 0;
};

struct TWinnerImage
{
    QString Number;
    QString ImageFile;
};

// A row for the automatic print or text export of the latest winners.
struct TLastWinnerRow
{
    QString Prize;
    int BatchNo = 0;
    QString Number;
    QString Memo;
    QDateTime DateTime;
};

// A row of the winner list manager.
struct TWinnerListRow
{
    qint64 ID = 0;
    int PrizeID = 0;
    QString Prize;
    QString PrizeName;
    QString Number; // with "(作废)" or "(补抽)" appended
    QString PlainNumber; // the stored number
    bool Invalid = false;
    bool Receive = false;
    QString Memo;
    QString ImageFile;
    QDateTime DateTime;
    int BatchNo = 0;
};

struct TWinnerListFilter
{
    bool HideInvalid = false;
    bool HideReceived = false;
    std::optional<QString> Prize;
    std::optional<int> BatchNo;
};

// The statements on winners. Every call returns false with the error filled
// in when the database refuses it.
class TWinnerStore
{
public:
    // Which winners the automatic print and export take: 0 the latest batch of
    // the latest prize, 1 all of the latest prize, 2 all.
    enum LastWinnersMode {
        lmLatestBatch = 0,
        lmLatestPrize = 1,
        lmAll = 2,
    };

    explicit TWinnerStore(const TLotteryDatabase& db);

    // The batch after the prize's latest stored row (1 when it has none), so
    // an undone batch's number is used again.
    bool nextBatchNo(int prizeId, int* batchNo, TDbError* error = nullptr) const;
    // Stores a round: one row per number, in order, with its draw log entry
    // (logFields add what the caller knows of the round: pool, random
    // source), in one transaction that is committed before this returns true.
    // On failure nothing is stored.
    bool insertWinners(const TWinnerBatch& batch, const QStringList& numbers, TDbError* error = nullptr,
                       const QJsonObject& logFields = {});

    // The rows of the batch of the latest winner, in the order drawn.
    bool latestBatch(QList<TBatchWinner>* out, TDbError* error = nullptr) const;
    // The deleting and flag changes below write their draw log entry in the
    // same transaction.
    bool deleteBatch(int prizeId, int batchNo, TDbError* error = nullptr);
    bool deleteAllWinners(TDbError* error = nullptr);
    bool deleteWinnersOfPrize(int prizeId, TDbError* error = nullptr);

    // Valid winners of the prize title in the order drawn; latestPrizeOnly
    // keeps only those of the latest winner's prize; limit 0 is no limit.
    bool winnerNumbersOfPrize(const QString& prize, bool latestPrizeOnly, int limit, QStringList* out,
                              TDbError* error = nullptr) const;
    bool winnerImagesOfPrize(const QString& prize, bool latestPrizeOnly, QList<TWinnerImage>* out,
                             TDbError* error = nullptr) const;

    // Prize title and batch of the latest winner; no value without winners.
    bool latestPrizeBatch(std::optional<TPrizeBatch>* out, TDbError* error = nullptr) const;
    // Print: prize as "title (item)", number with "(补抽)" for supplementary winners.
    bool lastWinnersForPrint(int mode, QList<TLastWinnerRow>* out, TDbError* error = nullptr) const;
    // Text export: prize with "(补抽)" for supplementary winners, plain number.
    bool lastWinnersForExport(int mode, QList<TLastWinnerRow>* out, TDbError* error = nullptr) const;

    // Winner list manager, in prize order and within a prize as drawn.
    bool winnerListRows(const TWinnerListFilter& filter, QList<TWinnerListRow>* out, TDbError* error = nullptr) const;
    // The winner list export: invalidated winners are always left out.
    bool winnerExportTable(const TWinnerListFilter& filter, TExportTable* out, TDbError* error = nullptr) const;
    bool setWinnerInvalid(qint64 id, bool invalid, TDbError* error = nullptr);
    // Invalidated winners per prize index; prizes without any are left out.
    bool invalidCountsByPrize(QHash<int, int>* out, TDbError* error = nullptr) const;
    bool setWinnerReceive(qint64 id, bool receive, TDbError* error = nullptr);

    // The draw log's head ("校验码"); empty when the log is empty.
    bool logHead(QString* head, TDbError* error = nullptr) const;

    // Every winner row in ID order, for the report.
    bool reportRows(QList<TWinner>* out, TDbError* error = nullptr) const;

private:
    bool lastWinners(int mode, bool forPrint, QList<TLastWinnerRow>* out, TDbError* error) const;

    const TLotteryDatabase& m_db;
};
