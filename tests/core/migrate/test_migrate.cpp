// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "TestConfig.h"

#include "core/TAppPaths.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/migrate/TMdbMigrationSource.h"
#include "core/migrate/TProgramMigration.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawHistory.h"
#include "core/settings/TSettingKey.h"
#include "core/settings/TSystemSettings.h"
#include "draw/template/SceneTemplateFile.h"
#include "storage/PackFile.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ComponentStream;

namespace {

// Rows a test hands to the converter in place of an Access file.
class TFakeSource final : public IMigrationSource
{
public:
    // Holds the rows that ReadTables returns on each call.
    explicit TFakeSource(TLegacyTables tables)
        : m_tables(std::move(tables))
    {
    }
    // Never fails and leaves the error untouched; each call copies out the same tables.
    bool ReadTables(TLegacyTables* out, QString*) override
    {
        *out = m_tables;
        return true;
    }

private:
    TLegacyTables m_tables;
};

// The factory ignores the path it is given and builds a new fake source over its own copy of the
// tables on each call.
TMigrationOptions fakeOptions(const TLegacyTables& tables)
{
    TMigrationOptions options;
    options.openSource = [tables](const QString&, QString*) { return std::make_unique<TFakeSource>(tables); };
    return options;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, so callers can write into subfolders that do not exist
    // yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so comparisons fail with readable
    // output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Matches when the text occurs anywhere in a note's item or reason, and returns on the first
// match.
bool hasNote(const QList<TMigrationNote>& notes, const QString& part)
{
    for (const TMigrationNote& note : notes) {
        if (note.item.contains(part) || note.reason.contains(part)) {
            return true;
        }
    }
    return false;
}

// Lists 1 and 3, candidates with gaps in their ids, two numbers that are
// one number to the unique index, an empty number, and winners with every
// column.
TLegacyTables sampleTables()
{
    TLegacyTables t;
    // List ids 1 and 3 leave a gap at 2, so a migration that renumbered the lists would show.
    t.groups = {{1, QStringLiteral("员工")}, {3, QStringLiteral("嘉宾")}};
    // Positional fields: id, number, memo, an unused field, list id, and optional zone. Id 12
    // "a01" clashes with id 5 "A01", and id 13 is only spaces, so three of the five are imported:
    // 5, 9 and 20.
    t.users = {
        {5, QStringLiteral("A01"), QStringLiteral("技术部"), {}, 1, 2},
        {9, QStringLiteral("张三"), {}, {}, 3, std::nullopt},
        {12, QStringLiteral("a01"), {}, {}, 3, 1},
        {13, QStringLiteral("  "), {}, {}, 1, std::nullopt},
        {20, QStringLiteral("李四"), {}, {}, 3, 4},
    };
    TLegacyWinner w1;
    w1.ID = 7;
    w1.PrizeID = 0;
    w1.Prize = QStringLiteral("一等奖");
    w1.PrizeName = QStringLiteral("笔记本电脑");
    w1.Number = QStringLiteral("张三");
    w1.DateTime = QStringLiteral("2019-01-20 20:15:00");
    w1.BatchNo = 1;
    w1.Receive = true;
    // The second winner copies the first and changes only its id, number, flags and batch, so each
    // column is checked with two values.
    TLegacyWinner w2 = w1;
    w2.ID = 40;
    w2.Number = QStringLiteral("A01");
    w2.Added = true;
    w2.Invalid = true;
    w2.Receive = false;
    w2.BatchNo = 2;
    t.winners = {w1, w2};
    return t;
}

class MigrateTest : public ::testing::Test
{
protected:
    // The old folder gets a Data subfolder. The target is left absent so that the migration
    // creates it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_old = m_dir.path() + QStringLiteral("/抽奖软件");
        m_target = m_dir.path() + QStringLiteral("/new");
        QDir().mkpath(m_old + QStringLiteral("/Data"));
    }

    // A placeholder for the Access file; the fake source gives its rows.
    void addDatabase() { writeFile(m_old + QStringLiteral("/Data/Corvadata.mdb"), "placeholder"); }

    // Deleted with everything inside it at the end of each test.
    QTemporaryDir m_dir;
    QString m_old;
    QString m_target;
};

} // namespace

TEST(MdbMigrationSource, ReadsTheJetThreeAndJetFourFixtures)
{
    // Every .mdb file in the shared folder is read. Without any, the test skips instead of
    // failing.
    const QString folder = QStringLiteral(CORVALA_SHARED_TESTDATA "/mdb");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    if (files.isEmpty()) {
        GTEST_SKIP() << "no .mdb fixtures in " << folder.toStdString();
    }
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        TMdbMigrationSource source;
        QString error;
        ASSERT_TRUE(source.open(QDir(folder).filePath(name), &error)) << error.toStdString();
        ASSERT_FALSE(source.tableNames().isEmpty());
        qsizetype rowsSeen = 0;
        for (const QString& table : source.tableNames()) {
            QStringList columns;
            QList<QStringList> rows;
            ASSERT_TRUE(source.readTable(table, &columns, &rows, &error)) << error.toStdString();
            EXPECT_FALSE(columns.isEmpty());
            for (const QStringList& row : rows) {
                // Every row must have one value per column.
                ASSERT_EQ(row.size(), columns.size()) << table.toStdString();
            }
            rowsSeen += rows.size();
        }
        EXPECT_GT(rowsSeen, 0);
        // Neither is a lottery database: refused with the missing tables named.
        TLegacyTables tables;
        // ReadTables fails on a database that lacks the lottery tables, and its error must name
        // the winners table.
        EXPECT_FALSE(source.ReadTables(&tables, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("winners"))) << error.toStdString();
    }
}

TEST(MdbMigrationSource, RefusesAFileThatIsNoAccessDatabase)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Corvadata.mdb"));
    // 4096 bytes of one repeated value cannot open as a database; the error must carry the damage
    // message.
    writeFile(file, QByteArray(4096, '\x07'));
    TMdbMigrationSource source;
    QString error;
    EXPECT_FALSE(source.open(file, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("损坏"))) << error.toStdString();
}

// A database copied short (cut at 1.5 MB, not at a page end) once made the
// migration read for minutes into gigabytes of memory; it is refused at once.
TEST(MdbMigrationSource, RefusesADatabaseCutShort)
{
    QFile whole(QStringLiteral(CORVALA_SHARED_TESTDATA "/mdb/nwind.mdb"));
    if (!whole.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "shared fixture missing: " << whole.fileName().toStdString();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Corvadata.mdb"));
    // Writing only the first 1500000 bytes leaves the header intact but the body short.
    writeFile(file, whole.read(1500000));
    TMdbMigrationSource source;
    QString error;
    EXPECT_FALSE(source.open(file, &error));
    // The message must name the file, so the user knows which copy is short.
    EXPECT_TRUE(error.contains(QStringLiteral("截断")) && error.contains(file)) << error.toStdString();
}

TEST_F(MigrateTest, MapsTheThreeTablesWithTheirIdsAndReportsCollidingNumbers)
{
    addDatabase();
    // The fake source supplies the rows; the placeholder file only has to exist.
    const TMigrationReport report = MigrateProgramFolder(m_old, m_target, fakeOptions(sampleTables()));
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    // Two lists, three of five candidates, and both winners.
    EXPECT_EQ(report.lists, 2);
    EXPECT_EQ(report.candidates, 3);
    EXPECT_EQ(report.winners, 2);
    // "a01" is the same number as "A01" to the unique index: reported with
    // both ids, not merged; the empty number likewise.
    EXPECT_TRUE(hasNote(report.skipped, QStringLiteral("“a01”（编号12）")));
    EXPECT_TRUE(hasNote(report.skipped, QStringLiteral("与编号5的“A01”")));
    EXPECT_TRUE(hasNote(report.skipped, QStringLiteral("为空")));

    TLotteryDatabase db(QStringLiteral("migrate-check"));
    QString error;
    // The new database is opened at the path TAppPaths derives for the target folder.
    ASSERT_TRUE(db.open(TAppPaths::forFolder(m_target).DatabaseFile, &error)) << error.toStdString();
    TCandidateStore store(db);
    QList<TCandidateGroup> groups;
    ASSERT_TRUE(store.groups(&groups));
    ASSERT_EQ(groups.size(), 2);
    // List ids keep their old values 1 and 3 instead of being renumbered.
    EXPECT_EQ(groups[0].Group_ID, 1);
    EXPECT_EQ(groups[0].GroupName, QStringLiteral("员工"));
    EXPECT_EQ(groups[1].Group_ID, 3);
    QList<TCandidate> guests;
    ASSERT_TRUE(store.candidates(3, &guests));
    ASSERT_EQ(guests.size(), 2);
    // Guests come back in id order: 9 has no zone, and 20 keeps zone 4.
    EXPECT_EQ(guests[0].ID, 9);
    EXPECT_FALSE(guests[0].ZoneNo.has_value());
    EXPECT_EQ(guests[1].ID, 20);
    EXPECT_EQ(guests[1].ZoneNo, 4);
    QList<TCandidate> staff;
    ASSERT_TRUE(store.candidates(1, &staff));
    ASSERT_EQ(staff.size(), 1);
    // List 1 holds only id 5, because the blank number of id 13 was skipped.
    EXPECT_EQ(staff[0].Memo, QStringLiteral("技术部"));

    QSqlQuery q(db.connection());
    // Column indexes below follow this list: 0 ID, 1 Number, 2 PrizeName, 3 Added, 4 DateTime, 5
    // BatchNo, 6 Invalid, 7 Receive.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, Number, PrizeName, Added, DateTime, BatchNo, Invalid, Receive "
                                      "FROM winners ORDER BY ID")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 7);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("笔记本电脑"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2019-01-20 20:15:00"));
    // Receive true is stored as 1.
    EXPECT_EQ(q.value(7).toInt(), 1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 40);
    // The second winner: Added 1, BatchNo 2, Invalid 1, Receive 0.
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(5).toInt(), 2);
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toInt(), 0);

    // New rows continue after the old ids, and the draw continues the batches.
    TCandidate fresh;
    fresh.Number = QStringLiteral("王五");
    fresh.Group_ID = 3;
    ASSERT_TRUE(store.addCandidate(&fresh));
    // The highest old id is 20, so the next new candidate gets 21.
    EXPECT_EQ(fresh.ID, 21);
    int batch = 0;
    ASSERT_TRUE(TWinnerStore(db).nextBatchNo(0, &batch));
    // The highest migrated batch is 2, so the next batch is 3.
    EXPECT_EQ(batch, 3);
}

TEST_F(MigrateTest, AnOldFileWithoutTheLaterColumnsIsImportedWithEmptyValues)
{
    addDatabase();
    TLegacyTables old;
    // Only list 1 exists, while two users refer to list 8.
    old.groups = {{1, QStringLiteral("默认名单")}};
    // 002 and 003 belong to a list the file no longer has: kept, reported once.
    old.users = {{1, QStringLiteral("001"), {}, {}, 1, std::nullopt},
                 {2, QStringLiteral("002"), {}, {}, 8, std::nullopt},
                 {3, QStringLiteral("003"), {}, {}, 8, std::nullopt}};
    TLegacyWinner w;
    w.ID = 1;
    w.Prize = QStringLiteral("特等奖");
    w.Number = QStringLiteral("001");
    old.winners = {w};
    // The old file lacks these columns; each must be named in the changed notes.
    old.missingColumns = {QStringLiteral("users.ZoneNo"), QStringLiteral("winners.PrizeName"),
                          QStringLiteral("winners.BatchNo"), QStringLiteral("winners.Receive")};
    const TMigrationReport report = MigrateProgramFolder(m_old, m_target, fakeOptions(old));
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.candidates, 3);
    EXPECT_TRUE(hasNote(report.changed, QStringLiteral("2个候选人所属的名单不存在")));
    for (const QString& column : old.missingColumns) {
        EXPECT_TRUE(hasNote(report.changed, column)) << column.toStdString();
    }
    TLotteryDatabase db(QStringLiteral("migrate-old"));
    QString error;
    ASSERT_TRUE(db.open(TAppPaths::forFolder(m_target).DatabaseFile, &error));
    QSqlQuery q(db.connection());
    // The missing columns become an empty prize name, a NULL batch and Receive 0.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT PrizeName, BatchNo IS NULL, Receive FROM winners")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 0);
    int batch = 0;
    ASSERT_TRUE(TWinnerStore(db).nextBatchNo(0, &batch));
    // With no batch numbers stored, numbering starts at 1.
    EXPECT_EQ(batch, 1);
}

TEST_F(MigrateTest, WindowsPathsInsideTheOldFolderAreMappedOthersAreNot)
{
    // The file is stored as "media", but the expected result reads "Media". Letter case on disk
    // does not decide the mapped name.
    writeFile(m_old + QStringLiteral("/media/Custom/Top.PNG"), "png");
    writeFile(m_old + QStringLiteral("/Prize/p.png"), "png");
    // The application prefix ends with a slash, and a mapped result is this prefix plus the
    // relative tail.
    const QString app = QStringLiteral("/opt/lottery/");
    struct Case
    {
        const char* value;
        QString expected;
    };
    const Case cases[] = {
        {"D:\\抽奖软件\\Media\\Custom\\Top.PNG", app + QStringLiteral("Media/Custom/Top.PNG")},
        // Another drive and folder name, other letter case: the tail decides.
        {"E:\\Old\\MEDIA\\custom\\top.png", app + QStringLiteral("Media/Custom/Top.PNG")},
        {"d:\\抽奖软件\\", app},
        {"Prize\\p.png", app + QStringLiteral("Prize/p.png")},
        {"D:\\", QString()},
        {"D:\\照片\\p.png", QString()}, // a lone name is no proof of the old folder
        {"\\\\server\\share\\Prize\\missing.png", QString()},
        {"C:\\Windows\\notepad.exe", QString()},
        {"红色喜庆.jpg", QString()}, // a plain name is no path
    };
    for (const Case& c : cases) {
        // MapWindowsPath takes the old value, the old folder and the application prefix, and
        // returns an empty string for a path it will not map.
        EXPECT_EQ(MapWindowsPath(QString::fromUtf8(c.value), m_old, app), c.expected) << c.value;
    }
}

TEST_F(MigrateTest, SettingsPathsAreMappedOrReportedAndTheFilesStillLoad)
{
    // The picture must exist in the old folder so that it can be copied across.
    writeFile(m_old + QStringLiteral("/Media/Custom/top.png"), "png");
    {
        // The block writes and closes the settings file before the migration reads it.
        TIniFileEx config(m_old + QStringLiteral("/config.ini"));
        const QString general = TSettingKey::kGeneralSection.toString();
        config.WriteString(general, QStringLiteral("WinnerTopPicture"),
                           QStringLiteral("D:\\抽奖软件\\Media\\Custom\\top.png"));
        // A bare drive root maps to no folder; the check below expects the default export path in
        // its place.
        config.WriteString(general, QStringLiteral("AutoExportPath"), QStringLiteral("D:\\"));
        config.WriteString(general, QStringLiteral("MainTitle"), QStringLiteral("年会抽奖"));
        // A program path outside the old folder is kept as written, but listed as skipped.
        config.WriteString(TSettingKey::kSystemSection.toString(), QStringLiteral("ShortCutApplic"),
                           QStringLiteral("记事本=C:\\Windows\\notepad.exe"));
        ASSERT_TRUE(config.UpdateFile());
    }
    // Default options: no database source is given and no .mdb was placed, so only settings and
    // media are migrated.
    const TMigrationReport report = MigrateProgramFolder(m_old, m_target, {});
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.settingsFiles, 1);
    EXPECT_TRUE(hasNote(report.skipped, QStringLiteral("corvala.ini"))) << "a missing file is reported";
    EXPECT_TRUE(hasNote(report.skipped, QStringLiteral("ShortCutApplic")));

    const TAppPaths paths = TAppPaths::forFolder(m_target);
    const TIniFileEx config(paths.ConfigFile);
    ASSERT_FALSE(config.hasError()) << config.errorString().toStdString();
    const QString general = TSettingKey::kGeneralSection.toString();
    // The Windows path is rewritten to the same file under the new custom media folder.
    EXPECT_EQ(config.ReadString(general, QStringLiteral("WinnerTopPicture"), {}),
              paths.CustomMediaPath + QStringLiteral("top.png"));
    EXPECT_EQ(config.ReadString(general, QStringLiteral("AutoExportPath"), {}),
              TSystemSettings::DefaultAutoExportPath());
    EXPECT_EQ(config.ReadString(general, QStringLiteral("MainTitle"), {}), QStringLiteral("年会抽奖"));
    EXPECT_EQ(config.ReadString(TSettingKey::kSystemSection.toString(), QStringLiteral("ShortCutApplic"), {}),
              QStringLiteral("记事本=C:\\Windows\\notepad.exe"));
    // The mapped setting is only useful because the picture itself was copied.
    EXPECT_TRUE(QFile::exists(paths.CustomMediaPath + QStringLiteral("top.png")));
}

namespace {

// Builds one template element; properties default to none.
TComponent element(const char* className, const char* name, std::vector<TProperty> properties = {})
{
    TComponent c;
    c.className = className;
    c.name = name;
    c.properties = std::move(properties);
    return c;
}

// A template with a text, a class this program lacks and a property its
// text element lacks.
QByteArray templateWithStrangers()
{
    TSceneTemplateFile file;
    // One record for each of these nine names is written ahead of the panel.
    const char* system[] = {"FormImage",   "LabelTitle", "CloseButton",   "PrizeImage", "PrizeName",
                            "LotteryTips", "OperatTips", "TextImageList", "MainButton"};
    for (const char* name : system) {
        file.systemRecords.push_back(element("TBLabel", name, {{"Left", TValue::Integer(10)}}));
    }
    file.hasPanel = true;
    file.panel = element("TPanel", "ScenePanel", {{"Width", TValue::Integer(1024)}});
    // The title text keeps its caption but carries "Glow", which the test vocabulary rejects.
    file.panel.children.push_back(element(
        "TALabel", "Title", {{"Caption", TValue::String(QStringLiteral("年会"))}, {"Glow", TValue::Integer(3)}}));
    // TAFlash is unknown to the test vocabulary, so this element must be dropped.
    file.panel.children.push_back(element("TAFlash", "Flash1"));
    // The stacking order names the dropped element; migration must remove it from this list too.
    file.stacking = {QStringLiteral("FormImage"), QStringLiteral("Flash1"), QStringLiteral("Title")};
    return file.Serialize();
}

// Knows TALabel without the property "Glow".
class TTestVocabulary final : public ITemplateVocabulary
{
public:
    // Of the classes checked, only TALabel is known.
    bool knowsClass(const QByteArray& className) const override { return className == "TALabel"; }
    // Every property is known except "Glow", whatever the class.
    bool knowsProperty(const QByteArray&, const QByteArray& name) const override { return name != "Glow"; }
};

} // namespace

TEST_F(MigrateTest, TemplatesLoseWhatThisProgramLacksAndSayWhat)
{
    writeFile(m_old + QStringLiteral("/Template/年会"), templateWithStrangers());
    // A few bytes that do not make a whole template; migration must skip it and report it, not
    // fail.
    writeFile(m_old + QStringLiteral("/Template/坏模板"), "TPF0\x05");
    TTestVocabulary vocabulary;
    TMigrationOptions options;
    options.vocabulary = &vocabulary;
    const TMigrationReport report = MigrateProgramFolder(m_old, m_target, options);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    // Only the valid template counts.
    EXPECT_EQ(report.templates, 1);
    EXPECT_TRUE(hasNote(report.changed, QStringLiteral("Flash1（TAFlash）")));
    EXPECT_TRUE(hasNote(report.changed, QStringLiteral("Title（TALabel）的属性Glow")));
    EXPECT_TRUE(hasNote(report.skipped, QStringLiteral("Template/坏模板")));

    TSceneTemplateFile migrated;
    QString error;
    ASSERT_TRUE(TSceneTemplateFile::ReadFile(m_target + QStringLiteral("/Template/年会"), &migrated, &error))
        << error.toStdString();
    // Flash1 is gone, and only the title remains in the panel.
    ASSERT_EQ(migrated.panel.children.size(), 1u);
    const TComponent& title = migrated.panel.children.front();
    EXPECT_EQ(title.className, QByteArray("TALabel"));
    // Only the caption remains; "Glow" was removed.
    ASSERT_EQ(title.properties.size(), 1u);
    EXPECT_EQ(title.properties.front().value.toString(), QStringLiteral("年会"));
    // The stacking order loses the dropped Flash1 and keeps the rest in their order.
    EXPECT_EQ(migrated.stacking, (QStringList{QStringLiteral("FormImage"), QStringLiteral("Title")}));
    EXPECT_FALSE(QFile::exists(m_target + QStringLiteral("/Template/坏模板")));
}

TEST_F(MigrateTest, AFailureLeavesNoTargetAndNoStagingFolder)
{
    addDatabase();
    TMigrationOptions options;
    // The source fails to open and returns an error instead of a reader.
    options.openSource = [](const QString&, QString* error) -> std::unique_ptr<IMigrationSource> {
        *error = QStringLiteral("数据表users无法读取");
        return nullptr;
    };
    const TMigrationReport report = MigrateProgramFolder(m_old, m_target, options);
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.error.contains(QStringLiteral("users")));
    // The target folder must not exist after a failed run.
    EXPECT_FALSE(QFileInfo::exists(m_target));
    // Only the old folder remains in the temporary folder: no staging folder is left.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("抽奖软件")});
    // The report text must say that nothing was changed.
    EXPECT_TRUE(MigrationReportText(report).contains(QStringLiteral("未作任何改动")));
}

TEST_F(MigrateTest, AFolderInUseIsNotReplacedUnlessTheCallerHoldsItsLock)
{
    writeFile(m_target + QStringLiteral("/Data/Corvadata.db"), "in use");
    // Holding the Data folder's lock here stands for a running program using the target.
    TFolderLock running(m_target + QStringLiteral("/Data"));
    ASSERT_EQ(running.tryLock(), TFolderLock::TResult::Taken);
    TMigrationOptions options;
    options.replace = true;
    options.shippedFolder = m_dir.filePath(QStringLiteral("none"));
    // replace is set, but the lock is held by someone else, so the run must refuse.
    const TMigrationReport refused = MigrateProgramFolder(m_old, m_target, options);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    // The database in use keeps its bytes.
    EXPECT_EQ(readFile(m_target + QStringLiteral("/Data/Corvadata.db")), QByteArray("in use"));

    // The program's own import holds the lock itself and has closed its files.
    options.callerHoldsTargetLock = true;
    const TMigrationReport replaced = MigrateProgramFolder(m_old, m_target, options);
    ASSERT_TRUE(replaced.ok) << replaced.error.toStdString();
    // Replacing moves the old target into a backup folder, which still holds the old database.
    EXPECT_EQ(readFile(replaced.backup + QStringLiteral("/Data/Corvadata.db")), QByteArray("in use"));
    // The report text must give the backup's path.
    EXPECT_TRUE(MigrationReportText(replaced).contains(replaced.backup));
}

namespace {

TRun runMigrate(const QStringList& args)
{
    // Prepends the "migrate" subcommand to the arguments and runs the built command-line program.
    return RunProgram(QStringLiteral(CORVALA_CLI_PATH), QStringList{QStringLiteral("migrate")} + args, 60000);
}

} // namespace

TEST_F(MigrateTest, AnExistingTargetIsRefusedAndReplacedOnlyWithABackup)
{
    if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
        GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
    }
    {
        TIniFileEx config(m_old + QStringLiteral("/config.ini"));
        config.WriteString(TSettingKey::kGeneralSection.toString(), QStringLiteral("MainTitle"), QStringLiteral("新"));
        ASSERT_TRUE(config.UpdateFile());
    }
    // An existing target with its own settings.
    writeFile(m_target + QStringLiteral("/config.ini"), "old settings");

    const TRun refused = runMigrate({m_old, m_target});
    // Without --replace, the run exits with 1, names the option, and leaves the target alone.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--replace"))) << refused.err.toStdString();
    EXPECT_EQ(readFile(m_target + QStringLiteral("/config.ini")), QByteArray("old settings"));

    const TRun replaced = runMigrate({m_old, m_target, QStringLiteral("--replace")});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    // The backup sits beside the target and is named after it with a "backup-" suffix; exactly one
    // is made.
    const QStringList backups =
        QDir(m_dir.path()).entryList({QStringLiteral("new.backup-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(backups.size(), 1);
    // The program's output names the backup folder.
    EXPECT_TRUE(replaced.out.contains(backups.first())) << replaced.out.toStdString();
    EXPECT_EQ(readFile(m_dir.path() + u'/' + backups.first() + QStringLiteral("/config.ini")),
              QByteArray("old settings"));
    const TIniFileEx config(m_target + QStringLiteral("/config.ini"));
    // The target now holds the migrated settings, while the backup keeps the old ones.
    EXPECT_EQ(config.ReadString(TSettingKey::kGeneralSection.toString(), QStringLiteral("MainTitle"), {}),
              QStringLiteral("新"));
    // No database file was placed in this test, so the output reports it as missing.
    EXPECT_TRUE(replaced.out.contains(QStringLiteral("Data/Corvadata.mdb"))) << "the missing database is reported";
    // A database file is created even without one to migrate.
    EXPECT_TRUE(QFileInfo::exists(TAppPaths::forFolder(m_target).DatabaseFile));
    // The new folder has this program's own skins, as a first start would.
    const QStringList shippedSkins =
        QDir(QStringLiteral(CORVALA_RUN_DIR "/Skins")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The new folder's Skins entries must equal those of the built program's folder.
    EXPECT_EQ(QDir(m_target + QStringLiteral("/Skins")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              shippedSkins);

    // Without APPDIR the target is corvala-cli's own folder: never replaced.
    const TRun own = runMigrate({m_old});
    EXPECT_EQ(own.exitCode, 1);
    EXPECT_TRUE(own.err.contains(QStringLiteral("本程序所在的文件夹"))) << own.err.toStdString();
    EXPECT_TRUE(QFile::exists(QStringLiteral(CORVALA_CLI_PATH)));

    // A damaged Access file fails the whole run and changes nothing.
    writeFile(m_old + QStringLiteral("/Data/Corvadata.mdb"), QByteArray(4096, '\x07'));
    const QString other = m_dir.path() + QStringLiteral("/other");
    const TRun damaged = runMigrate({m_old, other});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("损坏"))) << damaged.err.toStdString();
    // A failed run into a new target must not create that target.
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(MigrateTest, AWholeFolderPackedWithGbkNamesMigratesAndThenDraws)
{
    if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
        GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
    }
    // The old folder, written by this program's own writers.
    addDatabase();
    writeFile(m_old + QStringLiteral("/Media/照片/张三.jpg"), "photo");
    writeFile(m_old + QStringLiteral("/Template/年会"), templateWithStrangers());
    {
        TIniFileEx config(m_old + QStringLiteral("/config.ini"));
        config.WriteString(TSettingKey::kGeneralSection.toString(), QStringLiteral("MainTitle"),
                           QStringLiteral("年会"));
        ASSERT_TRUE(config.UpdateFile());
        // The old file's prize agrees with its winners (two rows of 一等奖 at
        // position 0, one of them a supplementary draw), with a place left.
        TPrizes prizes(1);
        prizes[0].Prize = QStringLiteral("一等奖");
        prizes[0].Total = 3;
        prizes[0].Accumul = 2;
        prizes[0].EachDraw = 1;
        prizes[0].Group_ID = 3;
        TIniFileEx prizeFile(m_old + QStringLiteral("/prizes.cfg"));
        ASSERT_TRUE(SavePrizes(prizes, prizeFile));
        QStringList history;
        // One round for the prize at position 0 with a single winner, saved as the old history.
        TDrawHistory::AppendRound(history, QStringLiteral("一等奖"), 1, {QStringLiteral("张三")}, false,
                                  QDateTime(QDate(2019, 1, 20), QTime(20, 15)));
        QString error;
        ASSERT_TRUE(TDrawHistory::Save(history, m_old + QStringLiteral("/History.txt"), &error));
    }
    // The history must be stored in GBK; this is checked on the raw bytes.
    ASSERT_TRUE(readFile(m_old + QStringLiteral("/History.txt")).contains(TextCodec::toGbk(u"张三")));
    const QString pack = m_dir.path() + QStringLiteral("/old.xpz");
    QString error;
    // The member names use backslashes, as in the old program's packs.
    ASSERT_TRUE(PackFiles(m_old,
                          {QStringLiteral("config.ini"), QStringLiteral("prizes.cfg"), QStringLiteral("History.txt"),
                           QStringLiteral("Data\\Corvadata.mdb"), QStringLiteral("Media\\照片\\张三.jpg"),
                           QStringLiteral("Template\\年会")},
                          pack, &error))
        << error.toStdString();
    // The pack stores names in GBK, so the migration must decode them.
    ASSERT_TRUE(readFile(pack).contains(TextCodec::toGbk(u"Media\\照片\\张三.jpg")));

    TLegacyTables tables = sampleTables();
    // Candidate 9's photo lies inside the old folder and maps to the migrated media. Candidate
    // 20's photo lies elsewhere and is kept as written, but reported.
    tables.users[1].ImageFile = QStringLiteral("D:\\抽奖软件\\Media\\照片\\张三.jpg");
    tables.users[4].ImageFile = QStringLiteral("E:\\别处\\李四.jpg");
    // The migration source is the pack file itself, not a folder.
    const TMigrationReport report = MigrateProgramFolder(pack, m_target, fakeOptions(tables));
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.prizes, 1);
    EXPECT_EQ(report.templates, 1);
    EXPECT_EQ(report.historyLines, 4);
    EXPECT_TRUE(hasNote(report.skipped, QStringLiteral("E:\\别处\\李四.jpg")));
    EXPECT_TRUE(hasNote(report.changed, QStringLiteral("TAFlash")));
    // fakeOptions sets no vocabulary, so properties go unchecked. The report must say so even
    // though the unknown class was still reported.
    EXPECT_FALSE(report.templatePropertiesChecked);
    EXPECT_TRUE(MigrationReportText(report).contains(QStringLiteral("未逐一检查属性")));
    const TAppPaths paths = TAppPaths::forFolder(m_target);
    EXPECT_EQ(readFile(paths.MediaPath + QStringLiteral("照片/张三.jpg")), QByteArray("photo"));
    // Neither the unpacked pack nor the staging folder may remain beside the target.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("new.*")}, QDir::Dirs | QDir::NoDotAndDotDot), QStringList())
        << "no staging or unpack folder is left";
    {
        TLotteryDatabase db(QStringLiteral("migrate-photo"));
        ASSERT_TRUE(db.open(paths.DatabaseFile, &error));
        QList<TCandidate> guests;
        ASSERT_TRUE(TCandidateStore(db).candidates(3, &guests));
        ASSERT_EQ(guests.size(), 2);
        // The photo path is rewritten to the copied file in the new media folder.
        EXPECT_EQ(guests[0].ImageFile, paths.MediaPath + QStringLiteral("照片/张三.jpg"));
        EXPECT_EQ(guests[1].ImageFile, QStringLiteral("E:\\别处\\李四.jpg"));
    }

    // Prize 0 draws from list 3, which kept its id: of its two guests, 张三
    // already won in the old file, so the winner is 李四.
    const TRun draw = RunProgram(QStringLiteral(CORVALA_CLI_PATH),
                                 {QStringLiteral("draw"), m_target, QStringLiteral("--prize"), QStringLiteral("0"),
                                  QStringLiteral("--all"), QStringLiteral("--seed"), QStringLiteral("7")},
                                 60000);
    ASSERT_EQ(draw.exitCode, 0) << draw.err.toStdString() << draw.out.toStdString();
    EXPECT_TRUE(draw.out.contains(QStringLiteral("李四"))) << draw.out.toStdString();
    QStringList history;
    ASSERT_TRUE(TDrawHistory::Load(paths.HistoryFile, &history, &error));
    // History keeps its four migrated lines and gains at least one more.
    EXPECT_GT(history.size(), 4);
    EXPECT_TRUE(history.join(u'\n').contains(QStringLiteral("一等奖"))) << "the old rounds stay";
    // The newest line is the new round.
    EXPECT_TRUE(history.constLast().contains(QStringLiteral("李四"))) << "the new round follows them";

    // The old winners enter the draw log with the migration, so the folder
    // checks out after its first new round.
    const TRun verify = RunProgram(QStringLiteral(CORVALA_CLI_PATH), {QStringLiteral("verify"), m_target}, 60000);
    EXPECT_EQ(verify.exitCode, 0) << verify.err.toStdString() << verify.out.toStdString();
}
