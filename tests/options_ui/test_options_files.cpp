// SPDX-License-Identifier: GPL-3.0-or-later
// The options' file work without windows: prize rows, preset looks,
// template files and the configuration pack round trip.
#include "CliRun.h"
#include "TestConfig.h"
#include "draw/task/TDrawStartup.h"

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "core/migrate/TConfigPack.h"
#include "core/settings/TSystemSettings.h"
#include "render/EffectText.h"
#include "render/TAEffect.h"
#include "settings/TPrizeRows.h"
#include "settings/TTemplateFiles.h"
#include "settings/TWinnerPresets.h"
#include "storage/PackFile.h"
#include "storage/TIniFileEx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Converts a QString to std::string so gtest messages and SCOPED_TRACE can print the program's
// error text.
std::string s(const QString& t)
{
    return t.toStdString();
}

// Returns the whole file, or an empty QByteArray when it cannot be opened, so a missing file
// compares unequal to any non-empty expected content instead of aborting the test.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so callers can write straight into subfolders such as Data/ or
// Template/ of a fresh temporary folder; it succeeds only when every byte was written.
bool writeAll(const QString& file, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Every field holds a non-default value, so a round trip that drops or swaps a field shows up as
// an inequality; tests compare against a fresh call instead of a stored copy.
TPrize samplePrize()
{
    TPrize p;
    p.Prize = QStringLiteral("一等奖");
    p.PrizeName = QStringLiteral("笔记本电脑");
    p.PictureName = QStringLiteral("laptop.png");
    p.Total = 3;
    p.Accumul = 1;
    p.EachDraw = 2;
    p.FontSize = 48;
    p.Group_ID = 2;
    p.DefaultList = {QStringLiteral("000123=2"), QStringLiteral("000124=1")};
    p.ExcludeList = {QStringLiteral("000009=0")};
    p.DistributeList = {QStringLiteral("0000000300020001")};
    p.FilterComp = 1;
    p.FilterValue = QStringLiteral("1,2,5");
    return p;
}

TEST(OptionPrizeRows, RowsAndPrizesRoundTrip)
{
    // The second prize clears the filter and the default list, so the round trip covers both
    // filled and empty list and filter cells.
    TPrize second = samplePrize();
    second.Prize = QStringLiteral("二等奖");
    second.FilterComp = 0;
    second.FilterValue.clear();
    second.DefaultList.clear();
    const TPrizes prizes = {samplePrize(), second};
    QList<QStringList> rows;
    for (const TPrize& p : prizes) {
        rows << PrizeRows::FromPrize(p);
    }
    TPrizes back;
    QString error;
    ASSERT_TRUE(PrizeRows::ToPrizes(rows, &back, &error)) << s(error);
    // Relies on TPrize's operator== comparing every field that samplePrize sets, including the
    // three string lists.
    EXPECT_EQ(back, prizes);
}

TEST(OptionPrizeRows, ANonNumericCellNamesRowAndColumnAndChangesNothing)
{
    // Each case changes one cell of the second row only; an accepted case gives the number the
    // prize must end up with, and a rejected one gives text the error must contain.
    struct Case
    {
        int column;
        QString value;
        bool accepted;
        QString expectedInMessage; // with accepted: the value the prize gets
    };
    const Case cases[] = {
        {PrizeRows::colTotal, QStringLiteral("abc"), false, QStringLiteral("中奖名额")},
        {PrizeRows::colTotal, QString(), false, QStringLiteral("中奖名额")},
        {PrizeRows::colEachDraw, QStringLiteral("2x"), false, QStringLiteral("每次抽取")},
        {PrizeRows::colGroupId, QStringLiteral("1.5"), false, QStringLiteral("抽奖名单")},
        {PrizeRows::colFilterComp, QStringLiteral("9"), false, QStringLiteral("筛选条件")},
        // "已抽取" reads as a number or 0; an empty "每次抽取" is a prize not
        // yet split into rounds.
        {PrizeRows::colAccumul, QStringLiteral("x"), true, QStringLiteral("0")},
        {PrizeRows::colEachDraw, QString(), true, QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        // Two rows make the changed row the second one, so the error has to cite the position
        // "第2个奖项" rather than the first row.
        QList<QStringList> rows = {PrizeRows::FromPrize(samplePrize()), PrizeRows::FromPrize(samplePrize())};
        // Giving row two its own prize name shows that the message names the row that failed, not
        // the first row.
        rows[1][PrizeRows::colPrize] = QStringLiteral("三等奖");
        rows[1][c.column] = c.value;
        // out starts with one prize instead of empty, so a refused parse can be seen to leave the
        // caller's list as it was rather than clearing or half-filling it.
        TPrizes out = {samplePrize()};
        QString error;
        const bool ok = PrizeRows::ToPrizes(rows, &out, &error);
        // Labels each failure with the column caption and the tried value, since every case
        // otherwise reports the same line.
        SCOPED_TRACE(s(PrizeRows::ColumnCaption(c.column) + u' ' + c.value));
        ASSERT_EQ(ok, c.accepted);
        if (c.accepted) {
            ASSERT_EQ(out.size(), 2);
            // Only colAccumul and colEachDraw cases are accepted in the table, so the value is
            // read from one of those two fields; an accepted case on another column would need
            // this line extended.
            const qint32 value = c.column == PrizeRows::colAccumul ? out[1].Accumul : out[1].EachDraw;
            EXPECT_EQ(QString::number(value), c.expectedInMessage);
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("第2个奖项"))) << s(error);
            EXPECT_TRUE(error.contains(QStringLiteral("三等奖"))) << s(error);
            EXPECT_TRUE(error.contains(c.expectedInMessage)) << s(error);
            // The caller's prizes stay as they were.
            ASSERT_EQ(out.size(), 1);
            EXPECT_EQ(out[0], samplePrize());
        }
    }
}

TEST(OptionWinnerPresets, StyleNineIsTheDefaultWinnerLook)
{
    TSystemSettings defaults;
    // ApplyDefaultLooks fills the built-in look; the winner-list effect is stored as a string and
    // must be parsed to learn whether outline and shadow are on, since FromSettings takes those
    // two flags beside the settings.
    defaults.ApplyDefaultLooks();
    TAEffect effect;
    ASSERT_TRUE(StringToEffect(effect, defaults.WinnerListEffect));
    const TWinnerPreset look =
        WinnerPresets::FromSettings(defaults, effect.outline().enabled(), effect.shadow().enabled());
    // The default look must equal preset 9, and the Style(2) check shows the comparison does not
    // accept just any preset.
    EXPECT_EQ(WinnerPresets::Style(9), look);
    EXPECT_NE(WinnerPresets::Style(2), look);
    // The choice list holds one entry more than kCount and ends with the "样式12" caption.
    EXPECT_EQ(WinnerPresets::Choices().size(), WinnerPresets::kCount + 1);
    EXPECT_EQ(WinnerPresets::Choices().constLast(), QStringLiteral("样式12"));
}

TEST(OptionTemplates, NewNamesAreCheckedAndFilesChangeWhole)
{
    // The names a new template is checked against; "年会" is already taken, so reusing it must be
    // refused.
    const QStringList names = {QStringLiteral("模板样式01(经典)"), QStringLiteral("年会")};
    const struct
    {
        QString name;
        bool ok;
        QString message;
    } cases[] = {
        {QStringLiteral("年会"), false, QStringLiteral("模板名称\"年会\"已存在，不能重复！")},
        {QString(), false, QStringLiteral("模板名称不能为空！")},
        {QStringLiteral("../x"), false, QString()},
        {QStringLiteral("a.b"), false, QString()},
        {QStringLiteral("新模板"), true, QString()},
    };
    for (const auto& c : cases) {
        QString message;
        // The path-like names "../x" and "a.b" carry no expected text in the table, so for them
        // only the refusal and a non-empty message are checked.
        EXPECT_EQ(TemplateFiles::CheckNewName(names, c.name, &message), c.ok) << s(c.name);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(message, c.message);
        }
        // The message is empty exactly when the name is accepted, so every refusal must explain
        // itself.
        EXPECT_EQ(message.isEmpty(), c.ok) << s(c.name);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder ends with a slash, in the same way SetUp joins TAppPaths folders and file names
    // by plain concatenation.
    const QString folder = dir.path() + u'/';
    ASSERT_TRUE(writeAll(folder + QStringLiteral("年会"), "template-A"));
    ASSERT_TRUE(writeAll(folder + QStringLiteral("其它"), "template-B"));
    QString error;
    // Copy keeps the source and writes the new name with the same bytes.
    ASSERT_TRUE(TemplateFiles::Copy(folder, QStringLiteral("年会"), QStringLiteral("副本"), &error)) << s(error);
    EXPECT_EQ(readAll(folder + QStringLiteral("副本")), "template-A");
    // Renaming onto an existing template is refused and changes nothing.
    EXPECT_FALSE(TemplateFiles::Rename(folder, QStringLiteral("副本"), QStringLiteral("其它"), &error));
    EXPECT_EQ(readAll(folder + QStringLiteral("其它")), "template-B");
    ASSERT_TRUE(TemplateFiles::Rename(folder, QStringLiteral("副本"), QStringLiteral("改名"), &error)) << s(error);
    // A successful rename leaves no file under the old name.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("副本")));
    // An exported ".xmb" is the template file as it is, and imports back.
    const QString xmb = dir.path() + QStringLiteral("/out/年会.xmb");
    QDir().mkpath(dir.path() + QStringLiteral("/out"));
    // The export is a byte-for-byte copy of the template file, with the ".xmb" name given by the
    // caller.
    ASSERT_TRUE(TemplateFiles::ExportTo(folder, QStringLiteral("年会"), xmb, &error)) << s(error);
    EXPECT_EQ(readAll(xmb), "template-A");
    // Unlike Rename, ImportFrom overwrites an existing template of the same name.
    ASSERT_TRUE(TemplateFiles::ImportFrom(xmb, folder, QStringLiteral("其它"), &error)) << s(error);
    EXPECT_EQ(readAll(folder + QStringLiteral("其它")), "template-A");
    // Three templates remain: "年会", the overwritten "其它" and "改名", since the copy was renamed
    // away.
    EXPECT_EQ(TemplateFiles::Names(folder).size(), 3);
    // Importing from a file that does not exist fails and leaves the existing template's bytes in
    // place.
    EXPECT_FALSE(TemplateFiles::ImportFrom(folder + QStringLiteral("missing"), folder, QStringLiteral("其它"), &error));
    EXPECT_EQ(readAll(folder + QStringLiteral("其它")), "template-A");
}

// A started program folder with candidates, settings, prizes and media.
class OptionPack : public ::testing::Test
{
protected:
    // Builds a started source folder with five candidates in the default group, three changed
    // settings including a password, one prize, and one file in each of the template, media, prize
    // and start-music folders.
    void SetUp() override
    {
        ASSERT_TRUE(m_source.isValid());
        ASSERT_TRUE(m_target.isValid());
        source = std::make_unique<TfrmPublic>(m_source.path());
        ASSERT_TRUE(TDrawStartup::Start(*source)) << s(source->startupErrors().join(u'\n'));
        TCandidateStore store(*source->database());
        for (int i = 1; i <= 5; ++i) {
            TCandidate c;
            // The number is padded to three digits: i = 1 gives "A001" and i = 5 gives "A005".
            c.Number = QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'));
            c.Group_ID = TLotteryDatabase::kDefaultGroupId;
            ASSERT_TRUE(store.addCandidate(&c));
        }
        TSystemSettings& st = source->settings();
        st.MainTitle = QStringLiteral("导出的主标题");
        st.WinnerListMaxCols = 7;
        st.AdminPassword = QStringLiteral("secret");
        source->prizes() = {samplePrize()};
        QString error;
        // Both are written to disk, so the export, which packs the folder's files, sees them.
        ASSERT_TRUE(source->SaveSettings(&error)) << s(error);
        ASSERT_TRUE(source->SavePrizes(&error)) << s(error);
        const TAppPaths& p = source->paths();
        ASSERT_TRUE(writeAll(p.TemplatePath + QStringLiteral("年会模板"), "template-bytes"));
        ASSERT_TRUE(writeAll(p.MediaPath + QStringLiteral("背景.jpg"), "jpeg-bytes"));
        ASSERT_TRUE(writeAll(p.PrizePath + QStringLiteral("laptop.png"), "png-bytes"));
        ASSERT_TRUE(writeAll(p.StartMusicPath + QStringLiteral("go.mp3"), "mp3-bytes"));
    }

    // The target: a fresh folder made by "corvala-cli init", then started.
    bool startTarget()
    {
        // Returns false without touching target when the CLI binary is absent, so callers can
        // skip; a failed init or start is only an EXPECT, so the test still goes on and reports
        // further checks.
        if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
            return false;
        }
        // Waits up to 60000 ms for the init run to finish.
        const TRun run = RunProgram(QStringLiteral(CORVALA_CLI_PATH), {QStringLiteral("init"), m_target.path()}, 60000);
        EXPECT_EQ(run.exitCode, 0) << s(run.err);
        target = std::make_unique<TfrmPublic>(m_target.path());
        EXPECT_TRUE(TDrawStartup::Start(*target)) << s(target->startupErrors().join(u'\n'));
        return true;
    }

    // Counts rows of the Users table directly through SQL; -1 marks a failed query, kept apart
    // from the 0 of an empty table.
    static int candidateCount(TfrmPublic& data)
    {
        QSqlQuery q(data.database()->connection());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM Users")) && q.next() ? q.value(0).toInt() : -1;
    }

    QTemporaryDir m_source;
    QTemporaryDir m_target;
    std::unique_ptr<TfrmPublic> source;
    std::unique_ptr<TfrmPublic> target;
};

TEST_F(OptionPack, ExportThenImportReproducesTheConfigurationInAFreshFolder)
{
    const QString pack = m_source.path() + QStringLiteral("/event.xpz");
    QString error;
    ASSERT_TRUE(ConfigPack::ExportConfiguration(*source, pack, &error)) << s(error);
    // The connection is back and its log folded in while the file was copied.
    EXPECT_TRUE(source->databaseOpen());
    QList<TPackEntry> entries;
    // Reads only the pack's entry list; entry paths use backslashes as separators.
    ASSERT_TRUE(ReadPackDirectory(pack, &entries, &error)) << s(error);
    QStringList paths;
    for (const TPackEntry& e : entries) {
        paths << e.path;
    }
    // The database goes into the pack, but neither corvala.ini nor the database's -wal side file
    // does.
    EXPECT_TRUE(paths.contains(QStringLiteral("Data\\Corvadata.db"))) << s(paths.join(u' '));
    EXPECT_TRUE(paths.contains(QStringLiteral("Template\\年会模板")));
    EXPECT_TRUE(paths.contains(QStringLiteral("Music\\Start\\go.mp3")));
    EXPECT_FALSE(paths.contains(QStringLiteral("corvala.ini")));
    EXPECT_FALSE(paths.contains(QStringLiteral("Data\\Corvadata.db-wal")));

    // The export checks above run even without the CLI; only the import half is skipped.
    if (!startTarget()) {
        GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
    }
    // The target's config before the import, to compare with the copy kept in the backup folder.
    const QByteArray oldConfig = readAll(target->paths().ConfigFile);
    ConfigPack::TImportResult result;
    // An empty callback is passed for the confirmation question; result receives the backup folder
    // and any log warning.
    ASSERT_TRUE(ConfigPack::ImportConfiguration(*target, pack, {}, &result, &error)) << s(error);
    EXPECT_TRUE(target->databaseOpen());
    EXPECT_EQ(target->settings().MainTitle, QStringLiteral("导出的主标题"));
    EXPECT_EQ(target->settings().WinnerListMaxCols, 7);
    // Passwords do not travel.
    EXPECT_TRUE(target->settings().AdminPassword.isEmpty());
    ASSERT_EQ(target->prizes().size(), 1);
    EXPECT_EQ(target->prizes().at(0), samplePrize());
    // All five candidates added in SetUp must reach the target database.
    EXPECT_EQ(candidateCount(*target), 5);
    const TAppPaths& t = target->paths();
    EXPECT_EQ(readAll(t.TemplatePath + QStringLiteral("年会模板")), "template-bytes");
    EXPECT_EQ(readAll(t.MediaPath + QStringLiteral("背景.jpg")), "jpeg-bytes");
    EXPECT_EQ(readAll(t.PrizePath + QStringLiteral("laptop.png")), "png-bytes");
    EXPECT_EQ(readAll(t.StartMusicPath + QStringLiteral("go.mp3")), "mp3-bytes");
    // What the import replaced is kept in a dated folder under Data/Backup.
    ASSERT_TRUE(result.backupFolder.startsWith(t.DataPath + QStringLiteral("Backup/"))) << s(result.backupFolder);
    // The backup must hold the target's previous config.ini byte for byte and a copy of its
    // previous database file.
    EXPECT_EQ(readAll(result.backupFolder + QStringLiteral("config.ini")), oldConfig);
    EXPECT_TRUE(QFileInfo(result.backupFolder + QStringLiteral("Data/Corvadata.db")).isFile());

    // The imported database's draw log ends with the import and still checks
    // out.
    EXPECT_TRUE(result.logWarning.isEmpty()) << s(result.logWarning);
    QList<TDrawLogEntry> log;
    TDbError logError;
    // Reads the target's whole draw log; on failure logError carries the reason.
    ASSERT_TRUE(TDrawLog::Entries(target->database()->connection(), &log, &logError)) << s(logError.message);
    ASSERT_FALSE(log.isEmpty());
    // The last entry is JSON text naming the event and the pack by its file name alone, not its
    // full path.
    EXPECT_TRUE(log.last().Event.contains("\"event\":\"configuration import\"")) << log.last().Event.toStdString();
    EXPECT_TRUE(log.last().Event.contains("\"pack\":\"event.xpz\"")) << log.last().Event.toStdString();
    // Verify checks that the whole log, including the appended import entry, still passes.
    EXPECT_TRUE(TDrawLog::Verify(target->database()->connection()).Ok);
}

TEST_F(OptionPack, AnImportThatFailsHalfWayPutsTheOldFilesBack)
{
    if (!startTarget()) {
        GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
    }
    // A pack whose settings are fine but whose database is not one.
    QTemporaryDir staging;
    ASSERT_TRUE(staging.isValid());
    // The staging folder pairs the source's real config with a 4096-byte file of 'x' in place of
    // the database, plus a new template.
    ASSERT_TRUE(QFile::copy(source->paths().ConfigFile, staging.path() + QStringLiteral("/config.ini")));
    ASSERT_TRUE(writeAll(staging.path() + QStringLiteral("/Data/Corvadata.db"), QByteArray(4096, 'x')));
    ASSERT_TRUE(writeAll(staging.path() + QStringLiteral("/Template/新模板"), "new-template"));
    const QString pack = staging.path() + QStringLiteral("/bad.xpz");
    QString error;
    // PackFiles takes the folder and the entry names relative to it, written with backslashes.
    ASSERT_TRUE(PackFiles(
        staging.path(),
        {QStringLiteral("config.ini"), QStringLiteral("Data\\Corvadata.db"), QStringLiteral("Template\\新模板")}, pack,
        &error))
        << s(error);

    const TAppPaths& t = target->paths();
    const QByteArray configBefore = readAll(t.ConfigFile);
    const QString titleBefore = target->settings().MainTitle;
    const int candidatesBefore = candidateCount(*target);
    // A null result pointer is passed; the import must still fail and report through error.
    EXPECT_FALSE(ConfigPack::ImportConfiguration(*target, pack, {}, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(t.ConfigFile), configBefore);
    // The template from the pack must not be left behind in the target folder.
    EXPECT_FALSE(QFileInfo::exists(t.TemplatePath + QStringLiteral("新模板")));
    EXPECT_TRUE(target->databaseOpen());
    EXPECT_EQ(candidateCount(*target), candidatesBefore);
    // The database stays open with the same candidates, and the settings held in memory keep the
    // old title.
    EXPECT_EQ(target->settings().MainTitle, titleBefore);
}

// The plain import cannot take the Access file; the options dialog converts
// such a pack through ImportWindowsEraConfiguration instead.
TEST_F(OptionPack, APackWithTheWindowsEraDatabaseIsRefusedBeforeAnythingChanges)
{
    if (!startTarget()) {
        GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
    }
    QTemporaryDir staging;
    ASSERT_TRUE(staging.isValid());
    // A one-byte config and a Data/Corvadata.mdb file are all the pack needs to reach the refusal.
    ASSERT_TRUE(writeAll(staging.path() + QStringLiteral("/config.ini"), "x"));
    ASSERT_TRUE(writeAll(staging.path() + QStringLiteral("/Data/Corvadata.mdb"), "Standard Jet DB"));
    const QString pack = staging.path() + QStringLiteral("/old.xpz");
    QString error;
    ASSERT_TRUE(
        PackFiles(staging.path(), {QStringLiteral("config.ini"), QStringLiteral("Data\\Corvadata.mdb")}, pack, &error));
    const QByteArray configBefore = readAll(target->paths().ConfigFile);
    EXPECT_FALSE(ConfigPack::ImportConfiguration(*target, pack, {}, nullptr, &error));
    // The refusal names the .mdb file.
    EXPECT_TRUE(error.contains(QStringLiteral("Corvadata.mdb"))) << s(error);
    EXPECT_EQ(readAll(target->paths().ConfigFile), configBefore);
    // No Backup folder appears, so the refusal comes before the import starts saving the old
    // files.
    EXPECT_FALSE(QFileInfo::exists(target->paths().DataPath + QStringLiteral("Backup")));
}

TEST_F(OptionPack, ImportedShortcutsThatStartProgramsNeedAYes)
{
    if (!startTarget()) {
        GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
    }
    // One shortcut starts a program and one switches template; only the first must be put to the
    // callback.
    const QString program = QStringLiteral("打开文件:C:/tools/setup.exe=F3");
    const QString harmless = QStringLiteral("更换模板:年会模板=F5");
    source->ShortcutApplications = {harmless, program};
    QString error;
    ASSERT_TRUE(source->SaveSettings(&error));
    const QString pack = m_source.path() + QStringLiteral("/event.xpz");
    ASSERT_TRUE(ConfigPack::ExportConfiguration(*source, pack, &error)) << s(error);

    // Imports the same pack twice into the same target, first declining and then accepting, so
    // each pass checks one answer.
    for (const bool yes : {false, true}) {
        QStringList asked;
        ConfigPack::TImportResult result;
        ASSERT_TRUE(ConfigPack::ImportConfiguration(
            *target, pack,
            [&](const QStringList& lines) {
                asked = lines;
                return yes;
            },
            &result, &error))
            << s(error);
        // Only the program line is asked about; the template shortcut is kept without asking.
        EXPECT_EQ(asked, QStringList{program});
        const QStringList expected = yes ? QStringList{harmless, program} : QStringList{harmless};
        EXPECT_EQ(target->ShortcutApplications, expected);
        // A refusal is on disk too: the next start does not bring it back.
        TfrmPublic again(m_target.path());
        again.OpenSettingsFiles();
        again.LoadSettings();
        EXPECT_EQ(again.ShortcutApplications, expected);
    }
}

} // namespace
