// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TLotteryDatabase.h"

#include "core/db/DbSupport.h"
#include "core/db/TDbTransaction.h"
#include "core/db/TDrawLog.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>

namespace {

// Both the main connection and the temporary compaction connection are created with this driver;
// if it is missing, openConnection reports that instead of an open error.
const QString kDriver = QStringLiteral("QSQLITE");
// Another program (a backup tool, a second corvala-cli) may hold the file
// briefly; wait for it rather than fail a winner insert.
const QString kConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

// Text columns compare without case, as the candidates' numbers and the prize
// titles always have: "A01" and "a01" are the same candidate.
const char* const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS users ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Number TEXT NOT NULL COLLATE NOCASE,"
    " Memo TEXT,"
    " ImageFile TEXT,"
    " Group_ID INTEGER,"
    " ZoneNo INTEGER DEFAULT NULL)",
    // AUTOINCREMENT so a deleted list's id is never given to a new list: the
    // prizes keep list ids in their file.
    "CREATE TABLE IF NOT EXISTS [Group] ("
    " Group_ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " GroupName TEXT)",
    "CREATE TABLE IF NOT EXISTS winners ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " PrizeID INTEGER,"
    " Prize TEXT COLLATE NOCASE,"
    " PrizeName VARCHAR(255),"
    " Number TEXT COLLATE NOCASE,"
    " Added INTEGER NOT NULL DEFAULT 0,"
    " DateTime TEXT,"
    " BatchNo INTEGER,"
    " Invalid INTEGER NOT NULL DEFAULT 0,"
    " Receive INTEGER NOT NULL DEFAULT 0)",
    // Guests who signed in, one row per candidate; Seq keeps arrival order.
    "CREATE TABLE IF NOT EXISTS signins ("
    " Seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " UserID INTEGER NOT NULL UNIQUE,"
    " Time TEXT NOT NULL,"
    " How TEXT NOT NULL)",
};

// These run after UpgradeSchema, because users_Group_ZoneNo needs the ZoneNo column that older
// files only get there. users_Number takes the column's NOCASE collation, so a file holding both
// "A01" and "a01" fails here and the whole schema transaction goes uncommitted.
const char* const kIndexStatements[] = {
    "CREATE UNIQUE INDEX IF NOT EXISTS users_Number ON users (Number)",
    "CREATE INDEX IF NOT EXISTS users_Group_ID ON users (Group_ID, ID)",
    // The list manager's grid sorts a list by number or zone on these.
    "CREATE INDEX IF NOT EXISTS users_Group_Number ON users (Group_ID, Number, ID)",
    "CREATE INDEX IF NOT EXISTS users_Group_ZoneNo ON users (Group_ID, ZoneNo, ID)",
    "CREATE INDEX IF NOT EXISTS winners_Number ON winners (Number)",
    "CREATE INDEX IF NOT EXISTS winners_PrizeID ON winners (PrizeID, ID)",
};

// One column an older file may lack, with the statement that adds it. Entries of the same table
// must stay next to each other, since UpgradeSchema rereads a table's columns only when the table
// name changes.
struct TMissingColumn
{
    const char* table;
    const char* column;
    const char* statement;
};

// Columns that files from older versions lack. Receive gets a default so the
// old rows read as "not received".
const TMissingColumn kUpgradeColumns[] = {
    {"winners", "PrizeName", "ALTER TABLE winners ADD COLUMN PrizeName VARCHAR(255)"},
    {"winners", "BatchNo", "ALTER TABLE winners ADD COLUMN BatchNo INTEGER"},
    {"winners", "Receive", "ALTER TABLE winners ADD COLUMN Receive INTEGER NOT NULL DEFAULT 0"},
    {"users", "ZoneNo", "ALTER TABLE users ADD COLUMN ZoneNo INTEGER DEFAULT NULL"},
};

// Runs one statement with no bound values. On failure it fills error (which may be null) with the
// driver's text naming the file, and returns false.
bool execStatement(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        if (error) {
            *error = QStringLiteral("抽奖数据库操作失败：%1")
                         .arg(DbSupport::errorText(query.lastError(), db.databaseName()));
        }
        return false;
    }
    return true;
}

// Takes the first column of the first row as an int. A statement that runs but returns no row also
// counts as a failure, with whatever error text the query then holds.
bool readInt(QSqlDatabase& db, const QString& sql, int* value, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) {
        if (error) {
            *error = QStringLiteral("抽奖数据库读取失败：%1")
                         .arg(DbSupport::errorText(query.lastError(), db.databaseName()));
        }
        return false;
    }
    *value = query.value(0).toInt();
    return true;
}

bool columnNames(QSqlDatabase& db, const QString& table, QStringList* names, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(") % table % u')')) {
        if (error) {
            *error = QStringLiteral("抽奖数据库读取失败：%1")
                         .arg(DbSupport::errorText(query.lastError(), db.databaseName()));
        }
        return false;
    }
    names->clear();
    while (query.next()) {
        names->append(query.value(1).toString());
    }
    return true;
}

} // namespace

TLotteryDatabase::TLotteryDatabase(const QString& connectionName)
    : m_connectionName(connectionName)
{
}

TLotteryDatabase::~TLotteryDatabase()
{
    close();
}

QString TLotteryDatabase::defaultGroupName()
{
    return QStringLiteral("默认名单");
}

// An unregistered name gives a default, invalid QSqlDatabase; the false argument fetches a
// registered one without trying to open it.
QSqlDatabase TLotteryDatabase::connection() const
{
    if (!QSqlDatabase::contains(m_connectionName)) {
        return {};
    }
    return QSqlDatabase::database(m_connectionName, false);
}

bool TLotteryDatabase::isOpen() const
{
    return connection().isOpen();
}

// Closing first means a failed open always leaves no connection and an empty file name, whatever
// was open before.
bool TLotteryDatabase::open(const QString& file, QString* error, TOpenMode mode)
{
    close();
    if (mode == TOpenMode::omReadOnly && !QFileInfo::exists(file)) {
        if (error) {
            *error = QStringLiteral("找不到抽奖数据库“%1”").arg(file);
        }
        return false;
    }
    // An empty file would open as an empty database and fail the table check below; checking the
    // size first gives the clearer message.
    if (mode == TOpenMode::omReadOnly && QFileInfo(file).size() == 0) {
        if (error) {
            *error = QStringLiteral("抽奖数据库“%1”是空文件（0 字节），其中没有任何中奖记录").arg(file);
        }
        return false;
    }
    if (!openConnection(file, mode, error)) {
        close();
        return false;
    }
    // Set before prepareSchema; each failure path below calls close(), which clears it again.
    m_file = file;
    if (mode == TOpenMode::omReadWrite) {
        if (!prepareSchema(error)) {
            close();
            return false;
        }
    } else {
        // Inspection neither creates nor upgrades anything, so it only requires all three tables.
        // Two of them are as foreign as none.
        QSqlDatabase db = connection();
        int tables = 0;
        if (!readInt(db,
                     QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                    "('users', 'Group', 'winners')"),
                     &tables, error)) {
            close();
            return false;
        }
        if (tables != 3) {
            if (error) {
                *error = QStringLiteral("“%1”不是抽奖数据库").arg(file);
            }
            close();
            return false;
        }
    }
    return true;
}

bool TLotteryDatabase::openConnection(const QString& file, TOpenMode mode, QString* error)
{
    // close() in open() has already removed any connection of this name, so no previous
    // registration is replaced here.
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, m_connectionName);
    if (!db.isValid()) {
        if (error) {
            *error = QStringLiteral("缺少SQLite数据库驱动，无法打开抽奖数据库");
        }
        return false;
    }
    db.setDatabaseName(file);
    QString options = kConnectOptions;
    if (mode == TOpenMode::omReadOnly) {
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        // SQLite reads a WAL database only beside its shared-memory index,
        // which it cannot create in a folder it may not write. Without a
        // "-wal" file there is no log to read and nobody writing there, so
        // the file is read as it stands.
        const QFileInfo info(file);
        if (!QFileInfo(info.absolutePath()).isWritable() && !QFileInfo::exists(file + QStringLiteral("-wal"))) {
            // The path becomes a percent-encoded file URL, so spaces and non-ASCII characters
            // survive, and the URI flag makes the driver parse it. immutable=1 tells SQLite the
            // file will not change, so it takes no locks and needs no shared-memory file.
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                               + QStringLiteral("?immutable=1"));
        }
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        if (error) {
            *error = QStringLiteral("无法打开抽奖数据库“%1”：%2").arg(file, DbSupport::errorText(db.lastError(), file));
        }
        return false;
    }
    // Before anything below changes the file.
    if (!checkOwnership(file, error)) {
        // The connection stays open on this failure; open() closes it.
        return false;
    }
    if (mode == TOpenMode::omReadOnly) {
        return true;
    }
    // WAL keeps readers and the writer apart; FULL makes every committed
    // round of winners survive a power cut.
    QString pragmaError;
    // The three run in order and stop at the first failure; the error carries only that
    // statement's text.
    if (!execStatement(db, QStringLiteral("PRAGMA journal_mode=WAL"), &pragmaError)
        || !execStatement(db, QStringLiteral("PRAGMA synchronous=FULL"), &pragmaError)
        || !execStatement(db, QStringLiteral("PRAGMA foreign_keys=OFF"), &pragmaError)) {
        if (error) {
            *error = QStringLiteral("无法打开抽奖数据库“%1”：%2").arg(file, pragmaError);
        }
        return false;
    }
    return true;
}

// Works only on an already open connection and changes nothing. It decides from the mark and the
// table names alone.
bool TLotteryDatabase::checkOwnership(const QString& file, QString* error)
{
    QSqlDatabase db = connection();
    int applicationId = 0;
    int ourTables = 0;
    int allTables = 0;
    if (!readInt(db, QStringLiteral("PRAGMA application_id"), &applicationId, error)
        || !readInt(db,
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                   "('users', 'Group', 'winners')"),
                    &ourTables, error)
        || !readInt(db,
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite\\_%' ESCAPE '\\'"),
                    &allTables, error)) {
        return false;
    }
    // Example: an unmarked file with users and winners but no Group gives ourTables 2 and
    // allTables 2, so it is refused. An unmarked file with only SQLite's own tables gives
    // allTables 0 and is taken. The ESCAPE clause makes the underscore literal, so only names
    // beginning "sqlite_" are left out.
    const bool ours = applicationId == kApplicationId || (applicationId == 0 && (ourTables == 3 || allTables == 0));
    if (!ours) {
        // Adding our tables to another program's file would change that file.
        if (error) {
            *error = QStringLiteral("“%1”是其他程序的数据库，不是抽奖数据库，未作任何更改。").arg(file);
        }
        return false;
    }
    return true;
}

// Every step runs in one transaction, and each early return skips the commit: tables, missing
// columns, draw log tables, indexes, marks, then the default list. An older file is therefore
// either fully brought up to date or not changed at all.
bool TLotteryDatabase::prepareSchema(QString* error)
{
    QSqlDatabase db = connection();
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        if (error) {
            *error = QStringLiteral("抽奖数据库操作失败：%1")
                         .arg(DbSupport::errorText(transaction.error(), db.databaseName()));
        }
        return false;
    }
    for (const char* sql : kCreateStatements) {
        if (!execStatement(db, QString::fromLatin1(sql), error)) {
            return false;
        }
    }
    // The draw log tables come after the upgrade and before the indexes, inside this same
    // transaction, so a first log entry for existing winners commits or fails together with the
    // schema.
    if (!UpgradeSchema(db, error) || !TDrawLog::PrepareTables(db, error)) {
        return false;
    }
    for (const char* sql : kIndexStatements) {
        if (!execStatement(db, QString::fromLatin1(sql), error)) {
            return false;
        }
    }
    int version = 0;
    if (!readInt(db, QStringLiteral("PRAGMA user_version"), &version, error)) {
        return false;
    }
    int applicationId = 0;
    if (!readInt(db, QStringLiteral("PRAGMA application_id"), &applicationId, error)) {
        return false;
    }
    // Only written when it differs. checkOwnership has already admitted the file, either marked or
    // unmarked with our tables or none.
    if (applicationId != kApplicationId
        && !execStatement(db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId), error)) {
        return false;
    }
    // A newer program's file keeps its version; its extra columns do not
    // disturb the statements of this one.
    if (version < kSchemaVersion
        && !execStatement(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), error)) {
        // A version that is equal or higher is left as it is.
        return false;
    }
    int groups = 0;
    if (!readInt(db, QStringLiteral("SELECT count(*) FROM [Group]"), &groups, error)) {
        return false;
    }
    // Only an empty table gets the default list, with its id given explicitly. A table that holds
    // other lists but no ID 1 is left as it is.
    if (groups <= 0) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO [Group] (GroupName, Group_ID) VALUES (?, ?)"));
        insert.addBindValue(defaultGroupName());
        insert.addBindValue(kDefaultGroupId);
        if (!insert.exec()) {
            if (error) {
                *error = QStringLiteral("抽奖数据库操作失败：%1")
                             .arg(DbSupport::errorText(insert.lastError(), db.databaseName()));
            }
            return false;
        }
    }
    if (!transaction.commit()) {
        if (error) {
            *error = QStringLiteral("抽奖数据库操作失败：%1")
                         .arg(DbSupport::errorText(transaction.error(), db.databaseName()));
        }
        return false;
    }
    return true;
}

bool TLotteryDatabase::UpgradeSchema(QSqlDatabase& db, QString* error)
{
    QString table;
    QStringList columns;
    for (const TMissingColumn& missing : kUpgradeColumns) {
        const QString name = QString::fromLatin1(missing.table);
        if (name != table) {
            table = name;
            if (!columnNames(db, table, &columns, error)) {
                return false;
            }
        }
        // A table that does not exist returns no columns, so its ALTER statement runs and reports
        // that table's error.
        if (!columns.contains(QString::fromLatin1(missing.column), Qt::CaseInsensitive)
            && !execStatement(db, QString::fromLatin1(missing.statement), error)) {
            return false;
        }
    }
    return true;
}

void TLotteryDatabase::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The handle lives in its own scope, so no copy held here is alive when removeDatabase
            // runs; Qt does not release a connection still in use.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_file.clear();
}

// Opens a second, separately named connection just for VACUUM. It uses only the busy timeout,
// because the journal mode stays set in the file itself. The main connection is then reopened
// read-write at the same path, whatever mode it had before.
bool TLotteryDatabase::CompactDatabase(QString* error)
{
    if (!isOpen()) {
        if (error) {
            *error = QStringLiteral("抽奖数据库没有打开");
        }
        return false;
    }
    const QString file = m_file;
    // Closing first drops every statement still prepared on the connection;
    // VACUUM refuses to run beside them.
    close();

    QString failure;
    const QString compactName = m_connectionName + QStringLiteral("-compact");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, compactName);
        db.setDatabaseName(file);
        db.setConnectOptions(kConnectOptions);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("VACUUM"))) {
                failure = query.lastError().text();
            } else {
                // This only runs after a successful VACUUM. Its result is not checked, so a failed
                // checkpoint does not count as a failed compaction.
                query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(compactName);

    QString reopenError;
    // Reopening is attempted even after a failed VACUUM, so the object is usable again. Both
    // reasons are joined by line feeds when both go wrong.
    const bool reopened = open(file, &reopenError);
    if (failure.isEmpty() && reopened) {
        return true;
    }
    if (error) {
        QStringList parts;
        if (!failure.isEmpty()) {
            parts << QStringLiteral("压缩抽奖数据库失败：%1").arg(failure);
        }
        if (!reopened) {
            parts << reopenError;
        }
        *error = parts.join(u'\n');
    }
    return false;
}

// The checkpoint result is not checked; the close that follows is what folds the log in. The
// work's failure is reported only when it wrote a reason.
bool TLotteryDatabase::RunWithConnectionClosed(const std::function<bool(QString*)>& work, QString* error)
{
    if (!isOpen()) {
        if (error) {
            *error = QStringLiteral("抽奖数据库没有打开");
        }
        return false;
    }
    const QString file = m_file;
    {
        QSqlDatabase db = connection();
        QSqlQuery query(db);
        // Closing the last connection folds the log in as well; the
        // checkpoint makes that so even when something keeps a reader open.
        query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        query.finish();
    }
    close();

    QString failure;
    const bool worked = work(&failure);

    QString reopenError;
    // Reopens read-write, so a replacement file at the same path is checked for ownership and
    // brought up to date like any other.
    const bool reopened = open(file, &reopenError);
    if (worked && reopened) {
        return true;
    }
    if (error) {
        QStringList parts;
        if (!worked && !failure.isEmpty()) {
            parts << failure;
        }
        if (!reopened) {
            parts << reopenError;
        }
        *error = parts.join(u'\n');
    }
    return false;
}

// All four counts are read into a local value first, so out is left untouched unless every read
// succeeds.
bool TLotteryDatabase::statistics(TDbStatistics* out, QString* error) const
{
    QSqlDatabase db = connection();
    if (!db.isOpen()) {
        if (error) {
            *error = QStringLiteral("抽奖数据库没有打开");
        }
        return false;
    }
    TDbStatistics s;
    if (!readInt(db, QStringLiteral("SELECT count(*) FROM users"), &s.users, error)
        || !readInt(db, QStringLiteral("SELECT count(*) FROM [Group]"), &s.groups, error)
        || !readInt(db, QStringLiteral("SELECT count(*) FROM winners"), &s.winners, error)
        || !readInt(db, QStringLiteral("PRAGMA user_version"), &s.schemaVersion, error)) {
        return false;
    }
    *out = s;
    return true;
}
