// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TZoneFilter.h"
#include "core/prizes/PrizeFile.h"
#include "core/prizes/PrizeLists.h"
#include "core/prizes/TPrize.h"
#include "storage/TIniFileEx.h"

#include "TestConfig.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrizeFileTest : public ::testing::Test
{
protected:
    // Stops the test early when the temporary folder could not be made, because every helper
    // builds its path inside that folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("prizes.cfg")); }

    // Opens prizes.cfg afresh, as a restarted program would, and loads it into a new list; a
    // non-null preset receives the preset lines that LoadPrizes gathers. A read error is recorded
    // but loading still runs, so the caller sees what LoadPrizes makes of that state.
    TPrizes reload(QStringList* preset = nullptr) const
    {
        const TIniFileEx file(path());
        EXPECT_FALSE(file.hasError()) << file.errorString().toStdString();
        TPrizes prizes;
        LoadPrizes(prizes, file, preset);
        return prizes;
    }

    // Fails the test, with the message from SavePrizes, when the list cannot be written.
    void saveAll(const TPrizes& prizes) const
    {
        TIniFileEx file(path());
        QString error;
        ASSERT_TRUE(SavePrizes(prizes, file, &error)) << error.toStdString();
    }

    // Returns an empty array when the file cannot be opened, so tests can compare raw bytes
    // without checking first whether the file exists.
    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// Builds a prize whose item name is its title plus a fixed suffix; every field not set here keeps
// the TPrize default.
TPrize prize(const QString& title, int total, int eachDraw)
{
    TPrize p;
    p.Prize = title;
    p.PrizeName = title + QStringLiteral("奖品");
    p.Total = total;
    p.EachDraw = eachDraw;
    return p;
}

// The first prize moves every field away from its default and holds one line of each list format,
// so a key dropped on save or load makes the round trip differ. The second prize stays at its
// defaults, which shows that empty values are still written.
TPrizes threePrizes()
{
    TPrize first = prize(QStringLiteral("一等奖"), 1, 1);
    first.PictureName = QStringLiteral("苹果ipod.png");
    first.Accumul = 1;
    first.FontSize = 48;
    first.Group_ID = 3;
    first.DefaultList = {QStringLiteral("000123=2"), QStringLiteral("000777=1")};
    first.ExcludeList = {QStringLiteral("000999=0")};
    first.DistributeList = {QStringLiteral("0000000300020001")};
    first.FilterComp = 1;
    first.FilterValue = QStringLiteral("1,2,5");
    TPrize third = prize(QStringLiteral("三等奖"), 10, 5);
    third.DefaultList = {QStringLiteral("000456=1")};
    return {first, prize(QStringLiteral("二等奖"), 3, 1), third};
}

} // namespace

// Each test gets its own empty temporary folder, so prizes.cfg starts absent and no test can see
// another test's file.
TEST_F(PrizeFileTest, PrizesRoundTripInOrderWithTheirLists)
{
    const TPrizes saved = threePrizes();
    saveAll(saved);

    // The stale entry shows that LoadPrizes replaces the preset list instead of appending to it;
    // the expected list takes the DefaultList lines prize by prize, in file order.
    QStringList preset = {QStringLiteral("stale")};
    const TPrizes loaded = reload(&preset);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(preset,
              (QStringList{QStringLiteral("000123=2"), QStringLiteral("000777=1"), QStringLiteral("000456=1")}));

    const TIniFileEx file(path());
    // Sections follow the order of the list, and that order becomes each prize's index on load.
    EXPECT_EQ(file.ReadSections(),
              (QStringList{QStringLiteral("一等奖"), QStringLiteral("二等奖"), QStringLiteral("三等奖")}));
    // Even a prize with empty lists and zero figures gets all twelve keys, in this fixed order.
    EXPECT_EQ(
        file.ReadSection(QStringLiteral("二等奖")),
        (QStringList{QStringLiteral("PrizeName"), QStringLiteral("PictureName"), QStringLiteral("Total"),
                     QStringLiteral("Accumul"), QStringLiteral("EachDraw"), QStringLiteral("FontSize"),
                     QStringLiteral("Group_ID"), QStringLiteral("DefaultList"), QStringLiteral("ExcludeList"),
                     QStringLiteral("DistributeList"), QStringLiteral("FilterComp"), QStringLiteral("FilterValue")}));
}

// Each write creates its section, so the three prizes come back in the order their sections were
// first written, and each title is its section name.
TEST_F(PrizeFileTest, MissingKeysTakeDefaultsAndFilterCompKeepsOneByte)
{
    {
        TIniFileEx file(path());
        file.WriteString(QStringLiteral("特等奖"), QStringLiteral("PrizeName"), QStringLiteral("汽车"));
        file.WriteString(QStringLiteral("纪念奖"), QStringLiteral("FilterComp"), QStringLiteral("258"));
        file.WriteString(QStringLiteral("纪念奖"), QStringLiteral("Total"), QStringLiteral("abc"));
        file.WriteString(QStringLiteral("参与奖"), QStringLiteral("FilterComp"), QStringLiteral("-1"));
        ASSERT_TRUE(file.UpdateFile());
    }
    const TPrizes prizes = reload();
    ASSERT_EQ(prizes.size(), 3);
    const TPrize& p = prizes.at(0);
    EXPECT_EQ(p.Prize, u"特等奖");
    EXPECT_EQ(p.PrizeName, u"汽车");
    // A missing or unreadable Total reads as 1, while the other figures read as 0.
    EXPECT_EQ(p.Total, 1);
    EXPECT_EQ(p.Accumul, 0);
    EXPECT_EQ(p.EachDraw, 0);
    EXPECT_EQ(p.Group_ID, 0);
    EXPECT_EQ(p.FontSize, 0);
    EXPECT_TRUE(p.DefaultList.isEmpty());
    EXPECT_TRUE(p.ExcludeList.isEmpty());
    EXPECT_TRUE(p.DistributeList.isEmpty());
    EXPECT_EQ(p.FilterComp, 0);
    // FilterComp keeps only its low byte: 258 gives 258 - 256 = 2, and -1 gives 255.
    EXPECT_EQ(prizes.at(1).FilterComp, 2);
    EXPECT_EQ(prizes.at(1).Total, 1);
    EXPECT_EQ(prizes.at(2).FilterComp, 255);
}

TEST_F(PrizeFileTest, SavingAfterDeletingTheMiddlePrizeRewritesTheFile)
{
    TPrizes prizes = threePrizes();
    saveAll(prizes);
    prizes.removeAt(1);
    // The second save must drop the section that is no longer in the list; a save that only
    // overwrote sections would still load three prizes.
    saveAll(prizes);

    const TPrizes loaded = reload();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0).Prize, u"一等奖");
    EXPECT_EQ(loaded.at(1).Prize, u"三等奖");
    // IndexOfPrize looks a prize up by its title and gives -1 for a title that is absent.
    EXPECT_EQ(IndexOfPrize(loaded, QStringLiteral("三等奖")), 1);
    EXPECT_EQ(IndexOfPrize(loaded, QStringLiteral("二等奖")), -1);
}

TEST_F(PrizeFileTest, AccumulIsWrittenToDiskAtOnce)
{
    TPrizes prizes = threePrizes();
    saveAll(prizes);

    TIniFileEx file(path());
    TPrizes inMemory;
    LoadPrizes(inMemory, file);
    QString error;
    // The arguments are the list, the prize index, the new count and the file; one call changes
    // the in-memory record and writes the file.
    ASSERT_TRUE(UpdatePrizeAccumul(inMemory, 2, 5, file, &error)) << error.toStdString();
    EXPECT_EQ(inMemory.at(2).Accumul, 5);

    // Another reader (a restart after a crash) sees the new count.
    const TPrizes onDisk = reload();
    EXPECT_EQ(onDisk.at(2).Accumul, 5);
    EXPECT_EQ(onDisk.at(0).Accumul, 1);

    // Index 3 is past the end of the three-prize list, so the call fails.
    EXPECT_FALSE(UpdatePrizeAccumul(inMemory, 3, 1, file, &error));
}

TEST_F(PrizeFileTest, ADamagedFileIsNeverWrittenOver)
{
    QByteArray damaged = "this is not hexadecimal\r\n";
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    TIniFileEx file(path());
    // Text that is not hexadecimal cannot be read, and the file object keeps that error state.
    ASSERT_TRUE(file.hasError());
    TPrizes prizes;
    LoadPrizes(prizes, file);
    EXPECT_TRUE(prizes.isEmpty());

    QString error;
    // The error names the file, so the user knows which file is damaged.
    EXPECT_FALSE(SavePrizes(threePrizes(), file, &error));
    EXPECT_TRUE(error.contains(u"prizes.cfg")) << error.toStdString();
    EXPECT_FALSE(FlushPrizeFile(file, &error));

    // The draw's counter still moves in memory; only the file is protected.
    prizes = threePrizes();
    EXPECT_FALSE(UpdatePrizeAccumul(prizes, 0, 1, file, &error));
    EXPECT_EQ(prizes.at(0).Accumul, 1);

    // None of the calls above changed a byte of the file.
    EXPECT_EQ(fileBytes(), damaged);
}

TEST_F(PrizeFileTest, TitlesThatShareASectionAreRefused)
{
    saveAll(threePrizes());
    const QByteArray before = fileBytes();
    TIniFileEx file(path());
    // The two titles differ only in letter case, which makes them one section in the file; the
    // save is refused and the error names the later title.
    TPrizes prizes = {prize(QStringLiteral("Lucky奖"), 1, 1), prize(QStringLiteral("LUCKY奖"), 2, 1)};
    QString error;
    EXPECT_FALSE(SavePrizes(prizes, file, &error));
    EXPECT_TRUE(error.contains(u"LUCKY奖")) << error.toStdString();
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(PrizeFileTest, CliListsThePrizesWithTheirFigures)
{
    saveAll(threePrizes());
    QProcess cli;
    // The command-line tool is given the folder that holds prizes.cfg and lists the prizes it
    // finds there.
    cli.start(QStringLiteral(CORVALA_CLI_PATH), {QStringLiteral("prizes"), m_dir.path()});
    // A limit of thirty seconds keeps a hung tool from stalling the suite.
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n');
    // PrizeID, title, item, picture, Total, Accumul, Remaining, EachDraw, Rounds, ...
    EXPECT_TRUE(lines.contains(u"2\t三等奖\t三等奖奖品\t\t10\t0\t10\t5\t2\t0\t0\t0\t\t1\t0\t0"));
    // The output ends with a line that counts the prizes.
    EXPECT_TRUE(lines.contains(u"3 prizes"));
}

TEST(PrizeLists, ListTextUsesOneLinePerBreak)
{
    struct Case
    {
        QString text;
        QStringList lines;
    };
    // A break is CRLF, LF or a lone CR. A break at the very end adds no empty line, but two breaks
    // in a row keep an empty line between them, so "\r\n" alone gives one empty line.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TPrize::LinesFromText(c.text), c.lines) << c.text.toStdString();
    }
    // LinesToText ends every line with CRLF, the last line included, and an empty list gives empty
    // text.
    EXPECT_EQ(TPrize::LinesToText({QStringLiteral("a"), QStringLiteral("b")}), u"a\r\nb\r\n");
    EXPECT_TRUE(TPrize::LinesToText({}).isEmpty());
}

TEST(PrizeLists, PresetAndExcludedLines)
{
    EXPECT_EQ(PrizeLists::EncodeDefaultLine(QStringLiteral("000123"), 2), u"000123=2");
    const auto preset = PrizeLists::DecodeDefaultLine(QStringLiteral("000123=2"));
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->Number, u"000123");
    EXPECT_EQ(preset->Batch, 2);

    // The split falls at the last '=', so the number itself may contain '='.
    const auto odd = PrizeLists::DecodeDefaultLine(QStringLiteral("A=B=3"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Number, u"A=B");
    EXPECT_EQ(odd->Batch, 3);
    // A line without '=', or one whose batch is not a number, decodes to nothing.
    EXPECT_FALSE(PrizeLists::DecodeDefaultLine(QStringLiteral("000123")));
    EXPECT_FALSE(PrizeLists::DecodeDefaultLine(QStringLiteral("000123=x")));

    // An excluded line always carries batch 0, and ExcludeLineNumber returns the text before the
    // '='.
    EXPECT_EQ(PrizeLists::EncodeExcludeLine(QStringLiteral("张三")), u"张三=0");
    EXPECT_EQ(PrizeLists::ExcludeLineNumber(QStringLiteral("张三=0")), u"张三");
}

TEST(PrizeLists, DistributeLines)
{
    QString line;
    // The layout is the zone in 8 hex digits, then the quota and the batch in 4 digits each: {3,
    // 2, 1} gives 00000003, 0002 and 0001.
    ASSERT_TRUE(PrizeLists::EncodeDistributeLine({3, 2, 1}, &line));
    EXPECT_EQ(line, u"0000000300020001");
    // The zone -1 is written as its 32-bit two's complement, FFFFFFFF, and 0xFFFF is the largest
    // quota that fits in four digits.
    ASSERT_TRUE(PrizeLists::EncodeDistributeLine({-1, 0xFFFF, 12}, &line));
    EXPECT_EQ(line, u"FFFFFFFFFFFF000C");
    const auto negative = PrizeLists::DecodeDistributeLine(line);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->Zone, -1);
    EXPECT_EQ(negative->Quota, 0xFFFF);
    EXPECT_EQ(negative->Batch, 12);

    QString error;
    // 0x10000 needs five hex digits, so encoding fails with a message instead of spilling into the
    // batch field.
    EXPECT_FALSE(PrizeLists::EncodeDistributeLine({1, 0x10000, 1}, &line, &error));
    EXPECT_FALSE(error.isEmpty());

    // Lower-case hex digits are read too: 1a is 26 and 000b is 11.
    const auto rule = PrizeLists::DecodeDistributeLine(QStringLiteral("0000001a000b0002"));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->Zone, 26);
    EXPECT_EQ(rule->Quota, 11);
    EXPECT_EQ(rule->Batch, 2);

    // 14 characters or fewer are not decoded at all, and that is no error.
    error.clear();
    EXPECT_FALSE(PrizeLists::DecodeDistributeLine(QStringLiteral("00000003000200"), &error));
    EXPECT_TRUE(error.isEmpty());

    // 15 characters: the batch is read from what is there.
    const auto shortBatch = PrizeLists::DecodeDistributeLine(QStringLiteral("000000030002001"));
    ASSERT_TRUE(shortBatch);
    EXPECT_EQ(shortBatch->Batch, 1);

    // Z is not a hex digit, so decoding fails and reports why.
    EXPECT_FALSE(PrizeLists::DecodeDistributeLine(QStringLiteral("00000003000Z0001"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PrizeRecord, RoundsAndZoneFilter)
{
    // Rounds rounds up: 10 prizes at 3 per draw need 4 draws, since 3 draws give only 9.
    TPrize p = prize(QStringLiteral("一等奖"), 10, 3);
    EXPECT_EQ(p.Rounds(), 4);
    p.EachDraw = 0;
    // When nothing is drawn at a time, the count is 0 rather than a division by zero.
    EXPECT_EQ(p.Rounds(), 0);

    p.FilterComp = 1;
    p.FilterValue = QStringLiteral("1,2,5");
    TZoneFilter filter;
    // FilterValue is a comma-separated list of zone numbers, which is turned into integers.
    ASSERT_TRUE(p.ParseZoneFilter(&filter));
    EXPECT_EQ(filter.values(), (QList<int>{1, 2, 5}));

    // A value that is not a number never reaches a statement.
    p.FilterComp = 3;
    p.FilterValue = QStringLiteral("1 or 1=1");
    QString error;
    // ParseZoneFilter refuses this value because it is not a plain list of integers, and it writes
    // the reason.
    EXPECT_FALSE(p.ParseZoneFilter(&filter, &error));
    EXPECT_FALSE(error.isEmpty());
}
