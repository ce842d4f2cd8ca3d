// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbTestFixture.h"

#include <QSqlDatabase>

using namespace Qt::StringLiterals;

namespace {

// Collects the shown numbers, which carry the invalid or supplementary marks.
QStringList numbersOf(const QList<TWinnerListRow>& rows)
{
    QStringList numbers;
    for (const TWinnerListRow& r : rows) {
        numbers << r.Number;
    }
    return numbers;
}

// Builds count zero-padded five-digit numbers, so 5000 becomes 05000. The padding keeps text order
// equal to numeric order.
QStringList makeNumbers(int count)
{
    QStringList numbers;
    numbers.reserve(count);
    for (int i = 0; i < count; ++i) {
        numbers << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    }
    return numbers;
}

} // namespace

TEST_F(DbTest, NextBatchStartsAtOneAndReusesAnUndoneBatch)
{
    int next = 0;
    // Batch numbers count per prize, and with nothing stored the next one is 1.
    ASSERT_TRUE(m_winners->nextBatchNo(0, &next));
    EXPECT_EQ(next, 1);

    addWinners(0, QStringLiteral("一等奖"), 1, {u"001"_s, u"002"_s});
    addWinners(1, QStringLiteral("二等奖"), 1, {u"003"_s});
    addWinners(0, QStringLiteral("一等奖"), 2, {u"004"_s}, true);
    // Prize 0 now has batches 1 and 2, so its next is 3, while prize 1 with only batch 1 gets 2.
    ASSERT_TRUE(m_winners->nextBatchNo(0, &next));
    EXPECT_EQ(next, 3);
    ASSERT_TRUE(m_winners->nextBatchNo(1, &next));
    EXPECT_EQ(next, 2);

    // The undo dialog lists the batch of the latest winner and removes it.
    QList<TBatchWinner> batch;
    // The latest winner is 004 of prize 0, batch 2, added as a supplementary draw, so its prize
    // text carries the supplementary prefix.
    ASSERT_TRUE(m_winners->latestBatch(&batch));
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch[0].PrizeID, 0);
    EXPECT_EQ(batch[0].BatchNo, 2);
    EXPECT_EQ(batch[0].Prize, u"(补抽)一等奖");
    EXPECT_EQ(batch[0].Number, u"004");
    // Deleting that batch lowers prize 0's highest batch to 1, so its next batch is 2 again.
    ASSERT_TRUE(m_winners->deleteBatch(batch[0].PrizeID, batch[0].BatchNo));
    ASSERT_TRUE(m_winners->nextBatchNo(0, &next));
    EXPECT_EQ(next, 2);

    // Now prize 1's batch is the latest: two rows of another prize's batch 1 stay out.
    ASSERT_TRUE(m_winners->latestBatch(&batch));
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch[0].Number, u"003");

    // With prize 0 emptied, its numbering restarts at 1. After all winners are deleted,
    // latestBatch succeeds with an empty list.
    ASSERT_TRUE(m_winners->deleteWinnersOfPrize(0));
    ASSERT_TRUE(m_winners->nextBatchNo(0, &next));
    EXPECT_EQ(next, 1);
    ASSERT_TRUE(m_winners->deleteAllWinners());
    ASSERT_TRUE(m_winners->latestBatch(&batch));
    EXPECT_TRUE(batch.isEmpty());
}

TEST_F(DbTest, RoundOfTenThousandIsCommittedAndVisibleToAnotherConnection)
{
    const QStringList numbers = makeNumbers(10000);
    // 10000 rows of one batch must share one batch number and one draw time.
    addWinners(2, QStringLiteral("三等奖"), 1, numbers, false, QStringLiteral("保温杯"));

    // Another connection sees the round: it was committed, not left pending.
    const QString otherName = connectionName() + u"-reader";
    {
        // A second connection to the same file sees only committed rows.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
        other.setDatabaseName(m_file);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*), min(BatchNo), max(BatchNo), count(DISTINCT DateTime) "
                                          "FROM winners WHERE PrizeID = 2")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 10000);
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toInt(), 1);
        EXPECT_EQ(q.value(3).toInt(), 1);
        // The query is finished and the connection closed before removeDatabase, which expects no
        // query still using it.
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(otherName);

    QList<TWinner> rows;
    // reportRows keeps insertion order here: the first and last rows match the input's first and
    // last numbers.
    ASSERT_TRUE(m_winners->reportRows(&rows));
    ASSERT_EQ(rows.size(), 10000);
    EXPECT_EQ(rows.first().Number, numbers.first());
    EXPECT_EQ(rows.last().Number, numbers.last());
    EXPECT_EQ(rows.first().DateTime, QDateTime(QDate(2024, 1, 20), QTime(19, 30, 5)));
    EXPECT_EQ(rows.first().PrizeName, u"保温杯");
    EXPECT_FALSE(rows.first().Invalid);
    EXPECT_FALSE(rows.first().Receive);
}

TEST_F(DbTest, FailureMidRoundStoresNothing)
{
    // A winner stored before the failing round must be the only row afterwards.
    addWinners(0, QStringLiteral("一等奖"), 1, {u"earlier"_s});
    // The engine refuses row 5001 of the round, as a full disk would.
    exec(QStringLiteral("CREATE TEMP TRIGGER refuse_one BEFORE INSERT ON winners WHEN NEW.Number = '05000' "
                        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    TWinnerBatch batch;
    batch.PrizeID = 1;
    batch.Prize = QStringLiteral("二等奖");
    TDbError error;
    // insertWinners must return the trigger's text as an Engine error and keep none of the 5000
    // rows it had inserted before it. The TEMP trigger exists only on this connection.
    EXPECT_FALSE(m_winners->insertWinners(batch, makeNumbers(10000), &error));
    EXPECT_EQ(error.code, TDbError::Engine);
    EXPECT_TRUE(error.message.contains(u"disk I/O error")) << error.message.toStdString();

    QList<TWinner> rows;
    ASSERT_TRUE(m_winners->reportRows(&rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Number, u"earlier");

    // The connection is usable afterwards: no transaction was left open.
    exec(QStringLiteral("DROP TRIGGER refuse_one"));
    // This succeeds only if the failed round left no transaction open. The same batch is reused
    // with one number.
    EXPECT_TRUE(m_winners->insertWinners(batch, {u"later"_s}, &error)) << error.message.toStdString();
}

TEST_F(DbTest, MissingDrawTimeTakesTheDatabaseLocalTime)
{
    // Without a DateTime the store sets the time itself. before and after bound it with a second
    // of slack on each side.
    TWinnerBatch batch;
    batch.Prize = QStringLiteral("一等奖");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(m_winners->insertWinners(batch, {u"001"_s}));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QList<TWinner> rows;
    ASSERT_TRUE(m_winners->reportRows(&rows));
    ASSERT_EQ(rows.size(), 1);
    ASSERT_TRUE(rows[0].DateTime.isValid());
    // before is rounded down to its whole second, as the stored time may hold no milliseconds.
    EXPECT_GE(rows[0].DateTime, before.addMSecs(-before.time().msec()));
    EXPECT_LE(rows[0].DateTime, after);
}

TEST_F(DbTest, WinnerListFlagsInvalidOverSupplementaryAndFilters)
{
    addCandidate(QStringLiteral("001"), 1, std::nullopt, QStringLiteral("张三"));
    // Three batches are stored: prize 1 batch 1, prize 0 batch 1, and prize 1 batch 2 drawn as
    // supplementary.
    addWinners(1, QStringLiteral("二等奖"), 1, {u"001"_s, u"002"_s});
    addWinners(0, QStringLiteral("一等奖"), 1, {u"003"_s});
    addWinners(1, QStringLiteral("二等奖"), 2, {u"004"_s, u"005"_s}, true);

    QList<TWinnerListRow> rows;
    ASSERT_TRUE(m_winners->winnerListRows({}, &rows));
    ASSERT_EQ(rows.size(), 5);
    // Prize order first, then as drawn.
    EXPECT_EQ(numbersOf(rows), (QStringList{u"003"_s, u"001"_s, u"002"_s, u"004(补抽)"_s, u"005(补抽)"_s}));
    // Memo comes from the candidate with the same number, and only 001 has one.
    EXPECT_EQ(rows[1].Memo, u"张三");

    ASSERT_TRUE(m_winners->setWinnerInvalid(rows[3].ID, true)); // supplementary and invalid
    ASSERT_TRUE(m_winners->setWinnerInvalid(rows[2].ID, true));
    ASSERT_TRUE(m_winners->setWinnerReceive(rows[1].ID, true));
    ASSERT_TRUE(m_winners->winnerListRows({}, &rows));
    // 002 shows the invalid mark. 004 is both supplementary and invalid and shows only the invalid
    // mark, while PlainNumber keeps the bare number.
    EXPECT_EQ(numbersOf(rows), (QStringList{u"003"_s, u"001"_s, u"002(作废)"_s, u"004(作废)"_s, u"005(补抽)"_s}));
    EXPECT_EQ(rows[3].PlainNumber, u"004");
    EXPECT_TRUE(rows[1].Receive);

    struct Case
    {
        TWinnerListFilter filter;
        QStringList expected;
    };
    TWinnerListFilter hideInvalid;
    // HideInvalid drops 002 and 004, HideReceived drops 001, and prize plus batch keeps only prize
    // 1, batch 2.
    hideInvalid.HideInvalid = true;
    TWinnerListFilter hideReceived;
    hideReceived.HideReceived = true;
    TWinnerListFilter prizeBatch;
    prizeBatch.Prize = QStringLiteral("二等奖");
    prizeBatch.BatchNo = 2;
    const Case cases[] = {
        {hideInvalid, {u"003"_s, u"001"_s, u"005(补抽)"_s}},
        {hideReceived, {u"003"_s, u"002(作废)"_s, u"004(作废)"_s, u"005(补抽)"_s}},
        {prizeBatch, {u"004(作废)"_s, u"005(补抽)"_s}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_winners->winnerListRows(c.filter, &rows));
        EXPECT_EQ(numbersOf(rows), c.expected);
    }

    // The export always leaves invalidated winners out; the prize name stays
    // clean, the supplementary and received marks have columns of their own.
    TExportTable table;
    // The invalid 004 is left out, so batch 2 exports only 005, with a tick in the supplementary
    // column.
    ASSERT_TRUE(m_winners->winnerExportTable(prizeBatch, &table));
    EXPECT_EQ(table.titles,
              (QStringList{u"奖项名称"_s, u"补抽"_s, u"奖品"_s, u"中奖者"_s, u"备注"_s, u"批次"_s, u"中奖时间"_s,
                           u"领奖"_s}));
    EXPECT_EQ(table.sheetName, u"中奖名单"_s);
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0][0].toString(), u"二等奖");
    EXPECT_EQ(table.rows[0][1].toString(), u"√");
    EXPECT_EQ(table.rows[0][3].toString(), u"005");

    // The full export holds 003, then 001 with a received tick in column 7, then 005 with a
    // supplementary tick. 002 and 004 are invalid and missing.
    ASSERT_TRUE(m_winners->winnerExportTable({}, &table));
    QStringList marks;
    for (const QVariantList& row : std::as_const(table.rows)) {
        marks << row[0].toString() + u'|' + row[1].toString() + u'|' + row[3].toString() + u'|' + row[7].toString();
    }
    EXPECT_EQ(marks, (QStringList{u"一等奖||003|"_s, u"二等奖||001|√"_s, u"二等奖|√|005|"_s}));
}

TEST_F(DbTest, PrizeTitleWithQuotesWorksInEveryStatementThatFiltersByIt)
{
    // The title mixes double and single quotes, a backslash and %1, so any statement that spliced
    // it into SQL text or passed it through QString::arg would alter or break it.
    const QString title = QStringLiteral("\"特别\"奖 'VIP' \\ %1");
    // The backslash path goes into Memo, not ImageFile, so images[0] has an empty image file.
    addCandidate(QStringLiteral("001"), 1, std::nullopt, QStringLiteral("C:\\pic\\1.png"));
    addWinners(0, QStringLiteral("一等奖"), 1, {u"009"_s});
    addWinners(3, title, 1, {u"001"_s, u"002"_s});
    addWinners(3, title, 2, {u"003"_s});

    QStringList numbers;
    // With false and 0, all three winners of the title come back; with true and 2, only batch 1's
    // 001 and 002 do.
    ASSERT_TRUE(m_winners->winnerNumbersOfPrize(title, false, 0, &numbers));
    EXPECT_EQ(numbers, (QStringList{u"001"_s, u"002"_s, u"003"_s}));
    ASSERT_TRUE(m_winners->winnerNumbersOfPrize(title, true, 2, &numbers));
    EXPECT_EQ(numbers, (QStringList{u"001"_s, u"002"_s}));
    // Only the latest prize's winners when asked: the first prize is not it.
    ASSERT_TRUE(m_winners->winnerNumbersOfPrize(u"一等奖"_s, true, 0, &numbers));
    EXPECT_TRUE(numbers.isEmpty());
    ASSERT_TRUE(m_winners->winnerNumbersOfPrize(u"一等奖"_s, false, 0, &numbers));
    EXPECT_EQ(numbers, (QStringList{u"009"_s}));

    QList<TWinnerImage> images;
    ASSERT_TRUE(m_winners->winnerImagesOfPrize(title, true, &images));
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0].ImageFile, QString());

    TWinnerListFilter filter;
    filter.Prize = title;
    QList<TWinnerListRow> rows;
    ASSERT_TRUE(m_winners->winnerListRows(filter, &rows));
    EXPECT_EQ(rows.size(), 3);
    TExportTable table;
    ASSERT_TRUE(m_winners->winnerExportTable(filter, &table));
    EXPECT_EQ(table.rows.size(), 3);

    std::optional<TPrizeBatch> latest;
    // The latest batch is the title's batch 2, with the title read back unchanged.
    ASSERT_TRUE(m_winners->latestPrizeBatch(&latest));
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->Prize, title);
    EXPECT_EQ(latest->BatchNo, 2);
}

TEST_F(DbTest, LastWinnersByModeForPrintAndExport)
{
    // Prize 1 batch 1 is stored first, then prize 0 batch 1 with an item, then prize 0 batch 2 as
    // a supplementary draw without an item.
    addCandidate(QStringLiteral("002"), 1, std::nullopt, QStringLiteral("李四"));
    addWinners(1, QStringLiteral("二等奖"), 1, {u"001"_s}, false, QStringLiteral("手机"));
    addWinners(0, QStringLiteral("一等奖"), 1, {u"002"_s}, false, QStringLiteral("电视"));
    addWinners(0, QStringLiteral("一等奖"), 2, {u"003"_s, u"004"_s}, true, QString());

    struct Case
    {
        int mode;
        QStringList printPrizes;
        QStringList printNumbers;
        QStringList exportPrizes;
    };
    // Mode 0 gives the latest batch, mode 1 the latest prize's batches, and mode 2 every winner
    // with the latest prize first. Print adds the item in parentheses after the prize and the
    // supplementary mark after the number; export puts that mark on the prize instead.
    const Case cases[] = {
        {0, {u"一等奖"_s, u"一等奖"_s}, {u"003(补抽)"_s, u"004(补抽)"_s}, {u"一等奖(补抽)"_s, u"一等奖(补抽)"_s}},
        {1,
         {u"一等奖 (电视)"_s, u"一等奖"_s, u"一等奖"_s},
         {u"002"_s, u"003(补抽)"_s, u"004(补抽)"_s},
         {u"一等奖"_s, u"一等奖(补抽)"_s, u"一等奖(补抽)"_s}},
        {2,
         {u"一等奖 (电视)"_s, u"一等奖"_s, u"一等奖"_s, u"二等奖 (手机)"_s},
         {u"002"_s, u"003(补抽)"_s, u"004(补抽)"_s, u"001"_s},
         {u"一等奖"_s, u"一等奖(补抽)"_s, u"一等奖(补抽)"_s, u"二等奖"_s}},
    };
    for (const Case& c : cases) {
        QList<TLastWinnerRow> print;
        QList<TLastWinnerRow> exported;
        ASSERT_TRUE(m_winners->lastWinnersForPrint(c.mode, &print));
        ASSERT_TRUE(m_winners->lastWinnersForExport(c.mode, &exported));
        QStringList printPrizes, printNumbers, exportPrizes, exportNumbers;
        for (const TLastWinnerRow& r : print) {
            printPrizes << r.Prize;
            printNumbers << r.Number;
        }
        for (const TLastWinnerRow& r : exported) {
            exportPrizes << r.Prize;
            exportNumbers << r.Number;
        }
        EXPECT_EQ(printPrizes, c.printPrizes) << "mode " << c.mode;
        EXPECT_EQ(printNumbers, c.printNumbers) << "mode " << c.mode;
        EXPECT_EQ(exportPrizes, c.exportPrizes) << "mode " << c.mode;
        // Export numbers are only counted here.
        EXPECT_EQ(exportNumbers.size(), c.printNumbers.size());
        if (c.mode == 2) {
            // In mode 2 the first exported row, 002, carries its candidate's memo.
            EXPECT_EQ(exported[0].Memo, u"李四");
        }
    }
}

TEST_F(DbTest, PrintShowsTheTitleWhenAnOldRowHasNoPrizeItem)
{
    addWinners(0, QStringLiteral("一等奖"), 1, {u"001"_s});
    // PrizeName is set to NULL by a raw update to mimic an old row. Print must then show the bare
    // title with no empty parentheses.
    exec(QStringLiteral("UPDATE winners SET PrizeName = NULL"));
    QList<TLastWinnerRow> rows;
    ASSERT_TRUE(m_winners->lastWinnersForPrint(2, &rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Prize, u"一等奖");
}
