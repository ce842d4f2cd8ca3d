// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbTestFixture.h"
#include "TestConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

QStringList columnsOf(QSqlDatabase db, const QString& table)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(") + table + u')');
    while (q.next()) {
        names << q.value(1).toString();
    }
    return names;
}

// Everything a reopen could change: the schema text, the version and the rows.
QStringList snapshot(QSqlDatabase db)
{
    // sqlite_master rows sorted by type and name capture every table and index with its CREATE
    // text, so any schema rewrite shows as a changed line.
    QStringList lines;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (q.next()) {
        lines << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
    }
    q.exec(QStringLiteral("PRAGMA user_version"));
    q.next();
    lines << QStringLiteral("version ") + q.value(0).toString();
    // [Group] is bracketed because GROUP is an SQL keyword. Rows are ordered by their first
    // column, so the comparison does not depend on scan order.
    for (const QString& table : {QStringLiteral("users"), QStringLiteral("[Group]"), QStringLiteral("winners")}) {
        q.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1"));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                // NULL is written as <null> so that it differs from an empty text.
                values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            }
            lines << table + u':' + values.join(u'|');
        }
    }
    return lines;
}

// An old file by hand: no PrizeName/BatchNo/Receive/ZoneNo, the prize item
// column in another letter case, an empty table of lists.
void writeOldSchemaFile(const QString& file)
{
    // A separate connection name keeps this writer apart from any database under test.
    const QString name = QStringLiteral("old-schema-writer");
    {
        // The QSqlDatabase handle and the query live inside this block, so they are gone before
        // removeDatabase, which Qt expects to be called with no handle still referring to the
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // prizename in lower case checks that the upgrade matches column names without regard to
        // case. [Group] is created but left empty, so the upgrade has to add the default list.
        const char* statements[] = {
            "CREATE TABLE users (ID INTEGER PRIMARY KEY AUTOINCREMENT, Number TEXT NOT NULL, Memo TEXT, "
            "ImageFile TEXT, Group_ID INTEGER)",
            "CREATE TABLE [Group] (Group_ID INTEGER PRIMARY KEY AUTOINCREMENT, GroupName TEXT)",
            "CREATE TABLE winners (ID INTEGER PRIMARY KEY AUTOINCREMENT, PrizeID INTEGER, Prize TEXT, "
            "prizename TEXT, Number TEXT, Added INTEGER, DateTime TEXT, Invalid INTEGER)",
            "INSERT INTO users (Number, Memo, Group_ID) VALUES ('001', '张三', 1), ('002', NULL, 1)",
            "INSERT INTO winners (PrizeID, Prize, prizename, Number, Added, DateTime, Invalid) "
            "VALUES (0, '一等奖', '电视', '001', 0, '2023-01-01 20:00:00', 0)",
        };
        for (const char* sql : statements) {
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// A fresh file must have one list with ID 1 and the default name, the current schema version, WAL
// journaling and every newer column.
TEST_F(DbTest, NewFileHasSchemaVersionWalAndOneDefaultList)
{
    EXPECT_TRUE(QFileInfo::exists(m_file));
    QList<TCandidateGroup> groups;
    ASSERT_TRUE(m_candidates->groups(&groups));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].Group_ID, 1);
    EXPECT_EQ(groups[0].GroupName, u"默认名单");

    TDbStatistics stats;
    QString error;
    ASSERT_TRUE(m_db->statistics(&stats, &error)) << error.toStdString();
    EXPECT_EQ(stats.schemaVersion, TLotteryDatabase::kSchemaVersion);
    EXPECT_EQ(stats.groups, 1);

    QSqlQuery q(m_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    EXPECT_EQ(q.value(0).toString(), u"wal");
    for (const char* column : {"PrizeName", "BatchNo", "Receive", "Invalid", "Added"}) {
        EXPECT_TRUE(columnsOf(m_db->connection(), QStringLiteral("winners")).contains(QString::fromLatin1(column)))
            << column;
    }
    EXPECT_TRUE(columnsOf(m_db->connection(), QStringLiteral("users")).contains(u"ZoneNo"_s));
}

TEST_F(DbTest, LaterListsGetHigherIdsNeverReused)
{
    int second = 0;
    int third = 0;
    // On a fresh file the default list holds ID 1, so the first added list gets 2.
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("销售部"), &second));
    EXPECT_EQ(second, 2);
    ASSERT_TRUE(m_candidates->deleteGroup(second));
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("技术部"), &third));
    // A prize still naming list 2 must not start drawing from the new list.
    EXPECT_EQ(third, 3);

    // Reopening keeps the lists and does not add another default list.
    QString error;
    // open is called again on the already open database for the same file. The two lists left are
    // the default list and list 3, and no second default list appears.
    ASSERT_TRUE(m_db->open(m_file, &error)) << error.toStdString();
    QList<TCandidateGroup> groups;
    ASSERT_TRUE(m_candidates->groups(&groups));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1].GroupName, u"技术部");
}

// Candidate 002 is removed together with its list, while 001 in list 1 stays, so the count over
// all lists is 1.
TEST_F(DbTest, DeletingAListDeletesItsCandidatesOnly)
{
    int other = 0;
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("销售部"), &other));
    addCandidate(QStringLiteral("001"), 1);
    addCandidate(QStringLiteral("002"), other);
    ASSERT_TRUE(m_candidates->deleteGroup(other));
    int count = 0;
    ASSERT_TRUE(m_candidates->userCount(&count));
    EXPECT_EQ(count, 1);
}

// No fixture here: the file is written by hand before TLotteryDatabase opens it, so the upgrade
// path runs instead of the creation path.
TEST(LotteryDatabaseUpgrade, OldFileGainsColumnsAndKeepsData)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.db"));
    writeOldSchemaFile(file);

    TLotteryDatabase db(QStringLiteral("upgrade"));
    QString error;
    // Opening upgrades the file in place: missing columns are added and the schema version is set,
    // while the existing rows stay.
    ASSERT_TRUE(db.open(file, &error)) << error.toStdString();

    const QStringList winnerColumns = columnsOf(db.connection(), QStringLiteral("winners"));
    EXPECT_TRUE(winnerColumns.contains(u"BatchNo"_s));
    EXPECT_TRUE(winnerColumns.contains(u"Receive"_s));
    // The lower-case column counts as present: no second one was added.
    EXPECT_EQ(winnerColumns.filter(QStringLiteral("prizename"), Qt::CaseInsensitive).size(), 1);
    EXPECT_TRUE(columnsOf(db.connection(), QStringLiteral("users")).contains(u"ZoneNo"_s));

    TDbStatistics stats;
    ASSERT_TRUE(db.statistics(&stats, &error));
    EXPECT_EQ(stats.schemaVersion, TLotteryDatabase::kSchemaVersion);
    // The two users and the one winner written by writeOldSchemaFile survive the upgrade.
    EXPECT_EQ(stats.users, 2);
    EXPECT_EQ(stats.winners, 1);

    // The empty table of lists gets the default list.
    TCandidateStore candidates(db);
    QList<TCandidateGroup> groups;
    ASSERT_TRUE(candidates.groups(&groups));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].Group_ID, 1);

    QList<TCandidate> rows;
    ASSERT_TRUE(candidates.candidates(1, &rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Memo, u"张三");
    // ZoneNo was added by the upgrade, so old rows hold NULL there, which reads as no value.
    EXPECT_FALSE(rows[0].ZoneNo.has_value());

    // The old winner: no batch (reads 0, so the prize's next batch is 1), not received.
    TWinnerStore winners(db);
    QList<TWinner> report;
    ASSERT_TRUE(winners.reportRows(&report));
    ASSERT_EQ(report.size(), 1);
    EXPECT_EQ(report[0].PrizeName, u"电视");
    EXPECT_EQ(report[0].BatchNo, 0);
    EXPECT_FALSE(report[0].Receive);
    int next = 0;
    ASSERT_TRUE(winners.nextBatchNo(0, &next));
    EXPECT_EQ(next, 1);
}

// Reopening a current file must not rewrite the schema, change the version or add rows such as a
// second default list. The snapshot compares all three.
TEST_F(DbTest, UpToDateFileIsLeftUnchangedByReopening)
{
    addCandidate(QStringLiteral("001"));
    addWinners(0, QStringLiteral("一等奖"), 1, {QStringLiteral("001")});
    const QStringList before = snapshot(m_db->connection());
    QString error;
    ASSERT_TRUE(m_db->open(m_file, &error)) << error.toStdString();
    EXPECT_EQ(snapshot(m_db->connection()), before);
}

TEST(LotteryDatabaseOpen, RefusesWhatIsNotADatabase)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' do not form an SQLite header, so open must fail, give a message and leave
    // the database closed.
    f.write(QByteArray(4096, 'x'));
    f.close();

    TLotteryDatabase db(QStringLiteral("garbage"));
    QString error;
    EXPECT_FALSE(db.open(garbage, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(db.isOpen());

    // Cleared so the second check cannot pass on the first message.
    error.clear();
    // A file inside a missing folder fails too, rather than the folder being created.
    EXPECT_FALSE(db.open(dir.filePath(QStringLiteral("missing/Corvadata.db")), &error));
    EXPECT_FALSE(error.isEmpty());

    // Inspection does not create a missing file.
    const QString missing = dir.filePath(QStringLiteral("none.db"));
    // Read-only mode on a missing file fails, and the next check shows no empty file was left
    // behind.
    EXPECT_FALSE(db.open(missing, &error, TLotteryDatabase::TOpenMode::omReadOnly));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(DbTest, DuplicateNumberIsRecognisableInEveryList)
{
    int other = 0;
    // A01 in list 1 blocks both A01 and a01 in the second list. The message quotes the number as
    // given, for example a01.
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("销售部"), &other));
    addCandidate(QStringLiteral("A01"), 1);

    // Numbers are unique over the whole table and compare without case.
    for (const QString& number : {QStringLiteral("A01"), QStringLiteral("a01")}) {
        TCandidate c;
        c.Number = number;
        c.Group_ID = other;
        TDbError error;
        EXPECT_FALSE(m_candidates->addCandidate(&c, &error));
        EXPECT_EQ(error.code, TDbError::DuplicateNumber) << number.toStdString();
        EXPECT_EQ(error.message, QStringLiteral("抽奖名单已存在记录\"%1\"，不能重复！").arg(number));
    }

    // A candidate whose Number was never set is refused with EmptyNumber rather than
    // DuplicateNumber.
    TCandidate empty;
    empty.Group_ID = 1;
    TDbError error;
    EXPECT_FALSE(m_candidates->addCandidate(&empty, &error));
    EXPECT_EQ(error.code, TDbError::EmptyNumber);

    // Editing another candidate onto the number is refused the same way.
    TCandidate second;
    // second is stored as A02 and then edited to A01, so updateCandidate meets a number held by
    // another row.
    second.ID = addCandidate(QStringLiteral("A02"));
    second.Number = QStringLiteral("A01");
    second.Group_ID = 1;
    EXPECT_FALSE(m_candidates->updateCandidate(second, &error));
    EXPECT_EQ(error.code, TDbError::DuplicateNumber);

    bool exists = false;
    // The lookup also compares without case: a01 finds A01.
    ASSERT_TRUE(m_candidates->numberExists(QStringLiteral("a01"), &exists));
    EXPECT_TRUE(exists);
}

TEST_F(DbTest, AddCandidatesKeepsRowsBeforeARefusedOne)
{
    // 003 exists before the batch 001, 002, 003, 004 is added. The first two are inserted, 003 is
    // refused, 004 is not stored, and added reports 2.
    addCandidate(QStringLiteral("003"));
    QList<TCandidate> batch;
    for (const char* n : {"001", "002", "003", "004"}) {
        TCandidate c;
        c.Number = QString::fromLatin1(n);
        c.Group_ID = 1;
        batch << c;
    }
    int added = -1;
    TDbError error;
    EXPECT_FALSE(m_candidates->addCandidates(batch, &added, &error));
    EXPECT_EQ(error.code, TDbError::DuplicateNumber);
    EXPECT_EQ(added, 2);
    QList<TCandidate> rows;
    ASSERT_TRUE(m_candidates->candidates(1, &rows));
    QStringList numbers;
    for (const TCandidate& c : rows) {
        numbers << c.Number;
    }
    // The expected order puts the earlier 003 first, followed by the batch rows in the order they
    // were added.
    EXPECT_EQ(numbers, (QStringList{u"003"_s, u"001"_s, u"002"_s}));
}

// One zone filter case: comp and value go to TZoneFilter::parse, and expected lists the numbers of
// list 1 that pass.
struct ZoneCase
{
    int comp;
    const char* value;
    QStringList expected; // numbers drawn, in ID order
};

TEST_F(DbTest, DrawCandidatesFollowListZoneAndEachWinningOnce)
{
    int other = 0;
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("销售部"), &other));
    // z1 to z3 carry zones 1 to 3 and none has no zone. other sits in the second list with zone 1,
    // so it never appears while Group_ID is 1.
    addCandidate(QStringLiteral("z1"), 1, 1);
    addCandidate(QStringLiteral("z2"), 1, 2);
    addCandidate(QStringLiteral("z3"), 1, 3);
    addCandidate(QStringLiteral("none"), 1);
    addCandidate(QStringLiteral("other"), other, 1);

    // Comparison 1 with "1,3" keeps z1 and z3, and spaces around the values are accepted.
    // Comparison 2 with "1,3" keeps z2 and none, so a missing zone counts as outside the list.
    // Comparisons 3 to 6, with 1 or 2, never keep none. Comparisons 0 and 9 ignore the value and
    // keep all four.
    const ZoneCase cases[] = {
        {0, "garbage is ignored without a comparison", {u"z1"_s, u"z2"_s, u"z3"_s, u"none"_s}},
        {1, "1,3", {u"z1"_s, u"z3"_s}},
        {1, " 1 , 3 ", {u"z1"_s, u"z3"_s}},
        {2, "1,3", {u"z2"_s, u"none"_s}},
        {3, "1", {u"z2"_s, u"z3"_s}},
        {4, "2", {u"z2"_s, u"z3"_s}},
        {5, "2", {u"z1"_s}},
        {6, "2", {u"z1"_s, u"z2"_s}},
        {9, "", {u"z1"_s, u"z2"_s, u"z3"_s, u"none"_s}},
    };
    for (const ZoneCase& c : cases) {
        TDrawFilter filter;
        filter.Group_ID = 1;
        TDbError error;
        ASSERT_TRUE(TZoneFilter::parse(c.comp, QString::fromUtf8(c.value), &filter.Zone, &error))
            << c.comp << " " << c.value;
        QList<TDrawCandidate> rows;
        ASSERT_TRUE(m_candidates->candidatesForDraw(filter, &rows, &error)) << error.message.toStdString();
        QStringList numbers;
        for (const TDrawCandidate& r : rows) {
            numbers << r.Number;
        }
        EXPECT_EQ(numbers, c.expected) << c.comp << " " << c.value;
    }

    // All lists; each winning once leaves out a winner even after invalidation.
    addWinners(0, QStringLiteral("一等奖"), 1, {QStringLiteral("z2")});
    QList<TWinnerListRow> winnerRows;
    ASSERT_TRUE(m_winners->winnerListRows({}, &winnerRows));
    ASSERT_EQ(winnerRows.size(), 1);
    ASSERT_TRUE(m_winners->setWinnerInvalid(winnerRows[0].ID, true));

    // A filter left at its defaults draws from every list: all five candidates.
    TDrawFilter all;
    QList<TDrawCandidate> rows;
    ASSERT_TRUE(m_candidates->candidatesForDraw(all, &rows));
    EXPECT_EQ(rows.size(), 5);
    all.EachWinningOnce = true;
    ASSERT_TRUE(m_candidates->candidatesForDraw(all, &rows));
    QStringList numbers;
    for (const TDrawCandidate& r : rows) {
        numbers << r.Number;
    }
    EXPECT_EQ(numbers, (QStringList{u"z1"_s, u"z3"_s, u"none"_s, u"other"_s}));
}

TEST(ZoneFilter, MalformedValuesAreErrorsNotSql)
{
    struct Bad
    {
        int comp;
        const char* value;
    };
    // Each bad value must be refused by parse with InvalidFilter and a message, instead of
    // reaching a statement. The cases are empty values, trailing or doubled commas, SQL text, two
    // values where comparison 3 takes one, a decimal, and a number beyond int range.
    const Bad cases[] = {
        {1, ""},    {1, "1,"},       {1, "1;DELETE FROM users"}, {2, "1,,2"}, {2, "1) OR (1=1"}, {3, ""}, {3, "1,2"},
        {4, "1.5"}, {5, "0 OR 1=1"}, {6, "99999999999"},
    };
    for (const Bad& c : cases) {
        TZoneFilter filter;
        TDbError error;
        EXPECT_FALSE(TZoneFilter::parse(c.comp, QString::fromLatin1(c.value), &filter, &error))
            << c.comp << " " << c.value;
        EXPECT_EQ(error.code, TDbError::InvalidFilter);
        EXPECT_FALSE(error.message.isEmpty());
    }
    // Negative zones parse, spaces are trimmed, and a null error pointer is accepted: "-1, 7"
    // gives {-1, 7}.
    TZoneFilter negative;
    ASSERT_TRUE(TZoneFilter::parse(1, QStringLiteral("-1, 7"), &negative, nullptr));
    EXPECT_EQ(negative.values(), (QList<int>{-1, 7}));
}

TEST_F(DbTest, PrizeCandidateNumbersUseListZeroAsAllLists)
{
    int other = 0;
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("销售部"), &other));
    addCandidate(QStringLiteral("001"), 1, 1);
    addCandidate(QStringLiteral("002"), other, 2);
    TZoneFilter zone;
    QStringList numbers;
    // List 0 means all lists, so both 001 (list 1, zone 1) and 002 (the other list, zone 2) are
    // returned.
    ASSERT_TRUE(m_candidates->prizeCandidateNumbers(0, zone, &numbers));
    EXPECT_EQ(numbers, (QStringList{u"001"_s, u"002"_s}));
    // Comparison 3 with 1 keeps only 002 (zone 2) across all lists. Limited to list 1, whose only
    // candidate has zone 1, nothing is left.
    ASSERT_TRUE(TZoneFilter::parse(3, QStringLiteral("1"), &zone, nullptr));
    ASSERT_TRUE(m_candidates->prizeCandidateNumbers(0, zone, &numbers));
    EXPECT_EQ(numbers, (QStringList{u"002"_s}));
    ASSERT_TRUE(m_candidates->prizeCandidateNumbers(1, zone, &numbers));
    EXPECT_TRUE(numbers.isEmpty());
}

TEST_F(DbTest, LongestNumberOnEmptyAndFilledTable)
{
    // Seeded with a value, so the test shows that an empty table resets the output to no value.
    std::optional<QString> longest = u"stale"_s;
    ASSERT_TRUE(m_candidates->longestNumber(&longest));
    EXPECT_FALSE(longest.has_value());

    addCandidate(QStringLiteral("12345"));
    addCandidate(QStringLiteral("张三丰的徒弟")); // 6 characters, 12 bytes
    addCandidate(QStringLiteral("ABCDEF"));
    ASSERT_TRUE(m_candidates->longestNumber(&longest));
    ASSERT_TRUE(longest.has_value());
    // Characters count, and the first of equally long numbers wins.
    EXPECT_EQ(*longest, u"张三丰的徒弟");
}

TEST_F(DbTest, MergeMemosAppendsMemoAndRefusesCollisionsWhole)
{
    addCandidate(QStringLiteral("001"), 1, std::nullopt, QStringLiteral("张三"));
    addCandidate(QStringLiteral("002"));
    // mergeMemos joins Number, a space and Memo, then clears Memo; a row without a memo keeps its
    // number.
    ASSERT_TRUE(m_candidates->mergeMemos(1));
    QList<TCandidate> rows;
    ASSERT_TRUE(m_candidates->candidates(1, &rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Number, u"001 张三");
    EXPECT_TRUE(rows[0].Memo.isEmpty());
    EXPECT_EQ(rows[1].Number, u"002");

    // "003 x" exists already: nothing of the list changes.
    addCandidate(QStringLiteral("003 x"));
    // Merging 003 with memo x would produce "003 x", which is already taken. The whole call
    // therefore fails, and 004 keeps its memo y as well.
    addCandidate(QStringLiteral("003"), 1, std::nullopt, QStringLiteral("x"));
    addCandidate(QStringLiteral("004"), 1, std::nullopt, QStringLiteral("y"));
    TDbError error;
    EXPECT_FALSE(m_candidates->mergeMemos(1, &error));
    EXPECT_EQ(error.code, TDbError::DuplicateNumber);
    ASSERT_TRUE(m_candidates->candidates(1, &rows));
    EXPECT_EQ(rows.last().Number, u"004");
    EXPECT_EQ(rows.last().Memo, u"y");
}

TEST_F(DbTest, ZoneRangeSetsAndClearsOnlyTheRowsOfTheList)
{
    int other = 0;
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("销售部"), &other));
    const qint64 a = addCandidate(QStringLiteral("001"));
    const qint64 b = addCandidate(QStringLiteral("002"), other);
    const qint64 c = addCandidate(QStringLiteral("003"));
    addCandidate(QStringLiteral("004"));
    // setZoneNoRange takes a list, a zone and an inclusive ID range. a to c covers 001 and 003 of
    // list 1; 002 lies inside the range but belongs to the other list, and 004 lies past c.
    ASSERT_TRUE(m_candidates->setZoneNoRange(1, 7, a, c));
    QList<TCandidate> rows;
    ASSERT_TRUE(m_candidates->candidates(1, &rows));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].ZoneNo, 7);
    EXPECT_EQ(rows[1].ZoneNo, 7);
    EXPECT_FALSE(rows[2].ZoneNo.has_value());
    ASSERT_TRUE(m_candidates->candidates(other, &rows));
    EXPECT_FALSE(rows[0].ZoneNo.has_value()) << b;

    // A range from a to a with no zone clears just 001.
    ASSERT_TRUE(m_candidates->setZoneNoRange(1, std::nullopt, a, a));
    ASSERT_TRUE(m_candidates->candidates(1, &rows));
    EXPECT_FALSE(rows[0].ZoneNo.has_value());
    EXPECT_EQ(rows[1].ZoneNo, 7);
}

TEST_F(DbTest, CandidatesWithoutWinCarryTheirListName)
{
    addCandidate(QStringLiteral("001"), 1, std::nullopt, QStringLiteral("张三"));
    addCandidate(QStringLiteral("002"));
    addWinners(0, QStringLiteral("一等奖"), 1, {QStringLiteral("001")});
    TExportTable table;
    // 001 has won, so only 002 remains, with an empty memo and its list's name in the third
    // column.
    ASSERT_TRUE(m_candidates->candidatesWithoutWinTable(&table));
    EXPECT_EQ(table.titles, (QStringList{u"抽奖号码(姓名)"_s, u"备注"_s, u"所属名单"_s}));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0], (QVariantList{u"002"_s, QString(), u"默认名单"_s}));
}

TEST_F(DbTest, CompactDatabaseKeepsDataAndLeavesConnectionOpen)
{
    QList<TCandidate> many;
    // 500 rows are added and then cleared, which leaves free space in the file before compaction.
    // The kept candidate and winner must survive it.
    for (int i = 0; i < 500; ++i) {
        TCandidate c;
        // Four-digit zero-padded numbers, 0000 to 0499, all distinct.
        c.Number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        c.Group_ID = 1;
        many << c;
    }
    ASSERT_TRUE(m_candidates->addCandidates(many, nullptr));
    ASSERT_TRUE(m_candidates->clearGroup(1));
    addCandidate(QStringLiteral("keep"));
    addWinners(0, QStringLiteral("一等奖"), 1, {QStringLiteral("keep")});

    QString error;
    // Compaction leaves the database open on the same file name.
    ASSERT_TRUE(m_db->CompactDatabase(&error)) << error.toStdString();
    EXPECT_TRUE(m_db->isOpen());
    EXPECT_EQ(m_db->fileName(), m_file);
    TDbStatistics stats;
    ASSERT_TRUE(m_db->statistics(&stats, &error));
    EXPECT_EQ(stats.users, 1);
    EXPECT_EQ(stats.winners, 1);
    // The stores work on the reopened connection.
    addCandidate(QStringLiteral("after"));

    // On a closed database compaction fails with a message.
    m_db->close();
    EXPECT_FALSE(m_db->CompactDatabase(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DbTest, ClosedDatabaseReportsNotOpen)
{
    // With the database closed, a store call fails with NotOpen.
    m_db->close();
    QList<TCandidateGroup> groups;
    TDbError error;
    EXPECT_FALSE(m_candidates->groups(&groups, &error));
    EXPECT_EQ(error.code, TDbError::NotOpen);
}

TEST_F(DbTest, CliDbInfoPrintsCountsAndFailsOnMissingFolder)
{
    const QString cli = QStringLiteral(CORVALA_CLI_PATH);
    // The test is skipped when the command-line tool's binary is absent at the configured path.
    if (!QFileInfo::exists(cli)) {
        GTEST_SKIP() << "corvala-cli is not built at " << cli.toStdString();
    }
    QTemporaryDir appDir;
    // The tool is given the folder that contains Data, where the file is created.
    ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("Data")));
    {
        // The block closes this connection before the tool opens the same file from another
        // process.
        TLotteryDatabase db(QStringLiteral("cli-fixture"));
        QString error;
        ASSERT_TRUE(db.open(appDir.filePath(QStringLiteral("Data/Corvadata.db")), &error));
        TCandidateStore store(db);
        TCandidate c;
        c.Number = QStringLiteral("001");
        c.Group_ID = 1;
        ASSERT_TRUE(store.addCandidate(&c));
    }
    QProcess p;
    // db info prints one count per table and the schema version on standard output. Each wait
    // allows 30 seconds.
    p.start(cli, {QStringLiteral("db"), QStringLiteral("info"), appDir.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(u"users: 1\n")) << out.toStdString();
    EXPECT_TRUE(out.contains(u"Group: 1\n")) << out.toStdString();
    EXPECT_TRUE(out.contains(u"winners: 0\n")) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("schema version: %1\n").arg(TLotteryDatabase::kSchemaVersion)))
        << out.toStdString();

    // A missing folder must give exit code 1 and text on standard error, and must not create the
    // file.
    p.start(cli, {QStringLiteral("db"), QStringLiteral("info"), m_dir.filePath(QStringLiteral("nowhere"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_FALSE(p.readAllStandardError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("nowhere/Data/Corvadata.db"))));
}
