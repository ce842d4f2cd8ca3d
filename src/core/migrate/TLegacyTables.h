// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

// The three tables of an old program's Access database, read as plain values.
// Ids are kept as stored: prizes.cfg names lists by Group_ID, and the
// winner rows keep their order by ID.
struct TLegacyGroup
{
    qint64 Group_ID = 0;
    QString GroupName;
};

struct TLegacyUser
{
    qint64 ID = 0;
    QString Number;
    QString Memo;
    QString ImageFile;
    qint64 Group_ID = 0;
    std::optional<int> ZoneNo;
};

struct TLegacyWinner
{
    qint64 ID = 0;
    int PrizeID = 0;
    QString Prize;
    QString PrizeName;
    QString Number;
    bool Added = false;
    QString DateTime; // "yyyy-MM-dd hh:mm:ss", empty when the row had none
    std::optional<int> BatchNo;
    bool Invalid = false;
    bool Receive = false;
};

struct TLegacyTables
{
    QList<TLegacyGroup> groups;
    QList<TLegacyUser> users;
    QList<TLegacyWinner> winners;
    // Files from before the later columns lack some of winners.PrizeName,
    // winners.BatchNo, winners.Receive and users.ZoneNo; named here as
    // "table.column".
    QStringList missingColumns;
    // Rows that could not be read as values (an id that is no number);
    // each text names the row and the reason.
    QStringList unreadableRows;
};

// Where the old tables come from: an Access file through mdbtools, or a
// test's rows.
class IMigrationSource
{
public:
    virtual ~IMigrationSource() = default;
    virtual bool ReadTables(TLegacyTables* out, QString* error) = 0;
};
