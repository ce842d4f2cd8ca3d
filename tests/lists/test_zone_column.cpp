// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ImportRun.h"
#include "lists/TCandidateImporter.h"
#include "lists/TImportRowReader.h"
#include "lists/TZoneColumn.h"

#include "DbTestFixture.h"

namespace {

using TRows = std::vector<std::vector<const char*>>;

// Builds a sheet with the columns 工号 and 部门 from UTF-8 rows; a row may be shorter than two cells.
TImportSheet sheet(const TRows& rows)
{
    TImportSheet s;
    s.columnNames = {QStringLiteral("工号"), QStringLiteral("部门")};
    QList<QStringList> texts;
    for (const auto& row : rows) {
        QStringList cells;
        for (const char* cell : row) {
            cells << QString::fromUtf8(cell);
        }
        texts.append(cells);
    }
    s.rows = TImportRows(texts);
    return s;
}

// zones holds the expected zone of each row in turn; entries holds the expected entries as
// "text=zone/rows", in the order entries() returns them.
struct TZoneCase
{
    const char* name;
    TRows rows;
    bool numeric;
    std::vector<std::optional<int>> zones; // per row
    std::vector<const char*> entries; // "text=zone/rows"
};

class ZoneColumn : public ::testing::TestWithParam<TZoneCase>
{
};

// The column is read from sheet column 1; zoneOf gives each row's zone, and each entry carries its
// text, its zone and the number of rows that have it.
TEST_P(ZoneColumn, GivesEachRowItsZone)
{
    const TZoneCase& c = GetParam();
    const TImportSheet s = sheet(c.rows);
    const TZoneColumn zones(s, 1);
    ASSERT_TRUE(zones.isSet());
    EXPECT_EQ(zones.numeric(), c.numeric);
    for (qsizetype r = 0; r < s.rowCount(); ++r) {
        EXPECT_EQ(zones.zoneOf(r), c.zones.at(size_t(r))) << "row " << r;
    }
    QStringList entries;
    for (const TZoneColumn::TEntry& e : zones.entries()) {
        entries << QStringLiteral("%1=%2/%3").arg(e.text).arg(e.zone).arg(e.rows);
    }
    QStringList expected;
    for (const char* e : c.entries) {
        expected << QString::fromUtf8(e);
    }
    EXPECT_EQ(entries.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// Texts are numbered from 1 in order of first appearance, and surrounding blanks are trimmed, so "
// 销售部 " joins 销售部. Empty or missing cells get no zone. When every cell is an in-range whole
// number, the number itself is the zone, and 0 is allowed.
const TZoneCase kZoneCases[] = {
    {"TextsInOrderOfFirstAppearance",
     {{"1", "销售部"}, {"2", "研发部"}, {"3", " 销售部 "}, {"4", ""}, {"5", "财务部"}, {"6", "研发部"}},
     false,
     {1, 2, 1, std::nullopt, 3, 2},
     {"销售部=1/2", "研发部=2/2", "财务部=3/1"}},
    {"WholeNumbersAreTheZones",
     {{"1", "7"}, {"2", "3"}, {"3", "7"}, {"4", "0"}},
     true,
     {7, 3, 7, 0},
     {"7=7/2", "3=3/1", "0=0/1"}},
    // One text among numbers numbers them all as texts; so does a number
    // out of the zone range.
    {"MixedColumnIsNumberedAsTexts", {{"1", "5"}, {"2", "五"}, {"3", "5"}}, false, {1, 2, 1}, {"5=1/2", "五=2/1"}},
    {"OutOfRangeNumbersAreTexts", {{"1", "40000"}, {"2", "-1"}}, false, {1, 2}, {"40000=1/1", "-1=2/1"}},
    {"EmptyColumnGivesNoZones", {{"1", ""}, {"2"}}, false, {std::nullopt, std::nullopt}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZoneColumn, ::testing::ValuesIn(kZoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneColumnUnset, GivesNoZone)
{
    // A default-built column is unset and gives no zone for any row.
    const TZoneColumn none;
    EXPECT_FALSE(none.isSet());
    EXPECT_EQ(none.zoneOf(0), std::nullopt);
}

class ZoneImport : public DbTest
{
};

// The zone goes with its row, also for a duplicate kept with its suffix;
// rows without a zone stay null.
TEST_F(ZoneImport, CandidatesGetTheZoneOfTheirRow)
{
    // The earlier "003" makes the sheet's third row a duplicate.
    addCandidate(QStringLiteral("003"));
    const TImportSheet s = sheet({{"001", "销售部"}, {"002", "研发部"}, {"003", "研发部"}, {"004", ""}});
    const TZoneColumn zones(s, 1);
    const TImportRowReader reader(s, {true, false}, QStringLiteral(" "), false);
    TCandidateImporter importer(*m_db, 1);
    // dpKeep still imports the duplicate, as "003(重复1)".
    importer.setDuplicates(TCandidateImporter::TDuplicates::dpKeep);
    // Passing zones gives each imported row the zone of its sheet row.
    ASSERT_TRUE(ImportRun::importSheetRows(s, reader, importer, {}, &zones));
    // finish comes before reading the list back.
    ASSERT_TRUE(importer.finish());
    QList<TCandidate> list;
    ASSERT_TRUE(m_candidates->candidates(1, &list));
    // One earlier candidate plus four sheet rows gives 5.
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.at(0).ZoneNo, std::nullopt); // the one already there
    EXPECT_EQ(list.at(1).Number, QStringLiteral("001"));
    EXPECT_EQ(list.at(1).ZoneNo, 1);
    EXPECT_EQ(list.at(2).ZoneNo, 2);
    EXPECT_EQ(list.at(3).Number, QStringLiteral("003(重复1)"));
    EXPECT_EQ(list.at(3).ZoneNo, 2);
    // Row "004" has an empty department, so its zone stays null.
    EXPECT_EQ(list.at(4).ZoneNo, std::nullopt);

    // Without a zone column nothing changes for the rows.
    TCandidateImporter plain(*m_db, 1);
    // add takes a number and a remark; without a zone column the new candidate gets no zone.
    ASSERT_TRUE(plain.add(QStringLiteral("010"), QString()));
    ASSERT_TRUE(plain.finish());
    ASSERT_TRUE(m_candidates->candidates(1, &list));
    EXPECT_EQ(list.last().ZoneNo, std::nullopt);
}

} // namespace
