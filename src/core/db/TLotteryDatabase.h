// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

struct TDbStatistics
{
    int users = 0;
    int groups = 0;
    int winners = 0;
    int schemaVersion = 0;
};

// The lottery database (candidates, candidate lists, winners) on SQLite.
// Owns one named Qt SQL connection; the stores (TCandidateStore,
// TWinnerStore) run their statements on it. Opening creates a missing file
// with the schema, brings an older file up to date and guarantees the
// default list "默认名单" with Group_ID 1.
class TLotteryDatabase
{
public:
    // Version written to PRAGMA user_version. 0 is a file from before the
    // columns PrizeName, BatchNo, Receive (winners) and ZoneNo (users); 1
    // is a file from before the signins table.
    static constexpr int kSchemaVersion = 2;
    static constexpr int kDefaultGroupId = 1;
    // PRAGMA application_id of our files ("CRVL"). A file without it is
    // taken only when it already holds our three tables (a file from before
    // the mark, which is then marked) or nothing at all.
    static constexpr int kApplicationId = 0x4352564C;

    enum class TOpenMode {
        omReadWrite, // create or upgrade as needed
        omReadOnly, // inspection only: the file must exist and is not changed
    };

    explicit TLotteryDatabase(const QString& connectionName);
    ~TLotteryDatabase();
    TLotteryDatabase(const TLotteryDatabase&) = delete;
    TLotteryDatabase& operator=(const TLotteryDatabase&) = delete;

    bool open(const QString& file, QString* error, TOpenMode mode = TOpenMode::omReadWrite);
    void close();
    bool isOpen() const;

    QString fileName() const { return m_file; }
    QString connectionName() const { return m_connectionName; }
    // The connection; invalid or closed while the database is not open.
    QSqlDatabase connection() const;

    // Rebuilds the file (VACUUM) with the connection closed. The connection is
    // open again afterwards on every path; a failure is reported after that.
    bool CompactDatabase(QString* error);
    // Runs work with the connection closed and the write-ahead log folded
    // into the file (no "-wal" or "-shm" beside it), so the file can be
    // copied or replaced whole. The connection is open again afterwards on
    // every path, on whatever file is then at the same place. False when the
    // work or the reopening failed, with the reasons.
    bool RunWithConnectionClosed(const std::function<bool(QString* error)>& work, QString* error);

    bool statistics(TDbStatistics* out, QString* error) const;

    // The list every database has (Group_ID 1).
    static QString defaultGroupName();

private:
    bool openConnection(const QString& file, TOpenMode mode, QString* error);
    bool prepareSchema(QString* error);
    bool checkOwnership(const QString& file, QString* error);
    bool UpgradeSchema(QSqlDatabase& db, QString* error);

    QString m_connectionName;
    QString m_file;
};
