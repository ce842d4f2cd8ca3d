// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestSupport.h"

#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "winners/report/TReportEngine.h"
#include "winners/report/TWinnersReport.h"

#include <QDir>
#include <QFontDatabase>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A fixed print time passed to every call of PrintLastWinners, so the PDF name (its date and time
// part 20240120_201500) and the printed date line on each page come out the same on each run.
const QDateTime kPrintTime(QDate(2024, 1, 20), QTime(20, 15, 0));

// One table row as the test expects to read it back from the PDF; the strings are compared with
// the captured columns as they stand, while BatchNo is compared through QString::number.
struct TExpectedRow
{
    QString Time;
    QString Prize;
    int BatchNo;
    QString Number;
    QString Memo;
};

// Pads to three digits: number(7) gives "A007" and number(110) gives "A110". The row pattern in
// tableRows accepts exactly an A and three digits, so every number here must stay below 1000.
QString number(int n)
{
    return u"A%1"_s.arg(n, 3, 10, QChar(u'0'));
}

// A candidate's memo; every third has none.
QString memo(int n)
{
    // For n = 3 the memo is empty and for n = 4 it is 员工4. An empty memo leaves the last group of
    // the row pattern unmatched; its captured text is then an empty string, which compares equal
    // to the empty expected memo.
    return n % 3 == 0 ? QString() : u"员工%1"_s.arg(n);
}

// The table rows of a report as pdftotext lays them out:
// "  12   2024-01-20 19:30:05   一等奖   1   A012 员工12".
QList<QStringList> tableRows(const QString& pageText)
{
    // Built once. The groups are the sequence number, the timestamp, the prize text (non-greedy,
    // so a prize followed by its item in brackets stays one field), the batch, the number with an
    // optional supplementary suffix, and an optional memo without spaces. Title, heading and
    // footer lines do not match and are dropped.
    static const QRegularExpression row(
        u"^\\s*(\\d+)\\s+(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\s+(.+?)\\s+(\\d+)\\s+(A\\d{3}(?:\\(补抽\\))?)(?:\\s+(\\S+))?\\s*$"_s);
    QList<QStringList> rows;
    // pdftotext puts each table row on a line of its own, so the page is matched one line at a
    // time.
    for (const QString& line : pageText.split(u'\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch()) {
            rows.append({m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6)});
        }
    }
    return rows;
}

} // namespace

// 110 winners: the grand prize's first batch of 5, two batches of 50 of the
// first prize, and last a supplementary batch of 5 of the grand prize.
class WinnersReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder plays the program folder: the database goes under Data, and without
        // a printer the report's PDF is written here.
        ASSERT_TRUE(m_app.isValid());
        // The Data folder has to exist before the database file inside it is opened.
        ASSERT_TRUE(QDir(m_app.path()).mkpath(u"Data"_s));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The database object is given the name of the running test, which differs between the
        // tests of this fixture.
        m_db = std::make_unique<TLotteryDatabase>(QString::fromLatin1(info->name()));
        QString error;
        ASSERT_TRUE(m_db->open(m_app.filePath(u"Data/Corvadata.db"_s), &error)) << error.toStdString();
        // The store holds a reference to *m_db; m_db is declared before m_winners, so it is
        // destroyed after the store.
        m_winners = std::make_unique<TWinnerStore>(*m_db);

        TCandidateStore candidates(*m_db);
        QList<TCandidate> list;
        // Candidates A001 to A110 in group 1; the memos stored here are the same memo(n) values
        // that the expected rows use, so the report's memo column can be checked against them.
        for (int n = 1; n <= 110; ++n) {
            TCandidate c;
            c.Number = number(n);
            c.Memo = memo(n);
            c.Group_ID = 1;
            list.append(c);
        }
        int added = 0;
        TDbError dbError;
        ASSERT_TRUE(candidates.addCandidates(list, &added, &dbError)) << dbError.message.toStdString();

        // Numbers 1–5 form the grand prize's first batch, 6–55 and 56–105 the first prize's two
        // batches of 50, and 106–110 the grand prize's supplementary batch, drawn last at
        // 20:00:30.
        addBatch(0, u"特等奖"_s, u"笔记本电脑"_s, 1, false, 1, 5, QTime(19, 30, 5));
        addBatch(1, u"一等奖"_s, QString(), 1, false, 6, 55, QTime(19, 40, 0));
        addBatch(1, u"一等奖"_s, QString(), 2, false, 56, 105, QTime(19, 50, 0));
        addBatch(0, u"特等奖"_s, u"笔记本电脑"_s, 2, true, 106, 110, QTime(20, 0, 30));
    }

    // Stores one batch and at the same time appends its expected rows under the prize id, in draw
    // order, for expected() to pick from.
    void addBatch(int prizeId, const QString& prize, const QString& item, int batchNo, bool supplementary, int from,
                  int to, const QTime& time)
    {
        TWinnerBatch batch;
        batch.PrizeID = prizeId;
        batch.Prize = prize;
        batch.PrizeName = item;
        batch.BatchNo = batchNo;
        batch.Added = supplementary;
        batch.DateTime = QDateTime(QDate(2024, 1, 20), time);
        QStringList numbers;
        for (int n = from; n <= to; ++n) {
            numbers.append(number(n));
            // Gives "特等奖 (笔记本电脑)" when the batch names an item and just "一等奖" when it does not,
            // the form the report's prize column shows.
            const QString prizeText = item.isEmpty() ? prize : prize + u" (" + item + u')';
            // The time is formatted as the report prints it, and a supplementary batch's numbers
            // carry the "(补抽)" suffix, e.g. "A106(补抽)".
            m_expected[prizeId].append({batch.DateTime.toString(u"yyyy-MM-dd hh:mm:ss"_s), prizeText, batchNo,
                                        number(n) + (supplementary ? u"(补抽)"_s : QString()), memo(n)});
        }
        TDbError error;
        ASSERT_TRUE(m_winners->insertWinners(batch, numbers, &error)) << error.message.toStdString();
    }

    // Report rows in print order: by prize, then as drawn.
    QList<TExpectedRow> expected(int mode) const
    {
        // Mode 0 keeps the grand prize's rows without its first five, i.e. only the supplementary
        // batch drawn last; mode 1 keeps all ten grand-prize rows, since the last batch belongs to
        // that prize; any other mode gives all 110, grand prize first, then the first prize.
        const QList<TExpectedRow> grand = m_expected.value(0);
        if (mode == 0) {
            return grand.mid(5);
        }
        if (mode == 1) {
            return grand;
        }
        return grand + m_expected.value(1);
    }

    // Passes the fixed print time and the temporary program folder; a null printer makes the
    // report go to a PDF. The failure is only recorded here, so callers stop the test through
    // their own ASSERT on the result.
    bool print(int mode, QPrinter* printer, TPrintOutcome* outcome, int copies = 1)
    {
        QString error;
        const bool ok = TWinnersReport::PrintLastWinners(*m_winners, mode, copies, printer, m_app.path(), kPrintTime,
                                                         outcome, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }

    QTemporaryDir m_app;
    std::unique_ptr<TLotteryDatabase> m_db;
    std::unique_ptr<TWinnerStore> m_winners;
    // Expected rows keyed by prize id (0 grand prize, 1 first prize), each list in the order
    // addBatch was called.
    QHash<int, QList<TExpectedRow>> m_expected;
};

TEST_F(WinnersReportTest, WithoutPrinterAllWinnersGoToAPdfOfThreePagesInTheProgramFolder)
{
    REQUIRE_POPPLER();
    TPrintOutcome outcome;
    ASSERT_TRUE(print(TWinnerStore::lmAll, nullptr, &outcome));
    EXPECT_FALSE(outcome.Printed);
    EXPECT_EQ(outcome.Rows, 110);
    // 110 rows of the table spread over three pages.
    EXPECT_EQ(outcome.Pages, 3);
    // The PDF name is built from kPrintTime and sits directly in the program folder.
    EXPECT_EQ(outcome.PdfFile, QDir(m_app.path()).filePath(u"中奖名单_20240120_201500.pdf"_s));
    EXPECT_TRUE(QFileInfo::exists(outcome.PdfFile));
    EXPECT_TRUE(outcome.Message.contains(u"未找到打印机")) << outcome.Message.toStdString();
    EXPECT_TRUE(outcome.Message.contains(QDir::toNativeSeparators(outcome.PdfFile)));

    const QStringList pages = ReportTestSupport::pdfPages(outcome.PdfFile);
    ASSERT_EQ(pages.size(), 3);
    QString head;
    ASSERT_TRUE(m_winners->logHead(&head));
    // The head is read from the store and its length checked before it is looked for on each page.
    ASSERT_EQ(head.size(), 64);
    // The column titles are matched with any white space between them, since pdftotext spaces them
    // to fit the layout.
    static const QRegularExpression headings(u"序号\\s+中奖时间\\s+奖项名称\\s+批次\\s+中奖者\\s+备注"_s);
    QList<QStringList> rows;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString& text = pages.at(p);
        EXPECT_TRUE(text.contains(u"中奖名单")) << text.toStdString();
        EXPECT_TRUE(text.contains(u"打印日期:2024-01-20 20:15:00")) << text.toStdString();
        EXPECT_TRUE(text.contains(u"第%1页"_s.arg(p + 1))) << text.toStdString();
        // Every page carries the draw log's head, to hold against "corvala-cli verify".
        EXPECT_TRUE(text.contains(u"校验码："_s + head)) << text.toStdString();
        EXPECT_TRUE(headings.match(text).hasMatch()) << text.toStdString();
        // The title and the headings come before the page's first row.
        const QList<QStringList> pageRows = tableRows(text);
        ASSERT_FALSE(pageRows.isEmpty());
        // The heading's position in the page text comes before the first row's timestamp, so the
        // headings repeat above each page's rows.
        EXPECT_LT(text.indexOf(u"序号"), text.indexOf(pageRows.first().at(1)));
        rows += pageRows;
    }

    const QList<TExpectedRow> want = expected(TWinnerStore::lmAll);
    ASSERT_EQ(rows.size(), want.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList& row = rows.at(i);
        // The index runs over the rows of all pages together, so the sequence numbers must go on
        // from page to page (1 to 110) rather than start again.
        EXPECT_EQ(row.at(0), QString::number(i + 1));
        EXPECT_EQ(row.at(1), want.at(i).Time);
        EXPECT_EQ(row.at(2), want.at(i).Prize);
        EXPECT_EQ(row.at(3), QString::number(want.at(i).BatchNo));
        EXPECT_EQ(row.at(4), want.at(i).Number);
        EXPECT_EQ(row.at(5), want.at(i).Memo);
    }
}

TEST_F(WinnersReportTest, ModesSelectLatestBatchLatestPrizeOrAll)
{
    REQUIRE_POPPLER();
    // kPrintTime does not change, so the second and third PDFs here get numbered names beside the
    // first instead of replacing it.
    for (int mode : {TWinnerStore::lmLatestBatch, TWinnerStore::lmLatestPrize, TWinnerStore::lmAll}) {
        SCOPED_TRACE(mode);
        TPrintOutcome outcome;
        ASSERT_TRUE(print(mode, nullptr, &outcome));
        QStringList numbers;
        for (const QString& page : ReportTestSupport::pdfPages(outcome.PdfFile)) {
            for (const QStringList& row : tableRows(page)) {
                numbers.append(row.at(4));
            }
        }
        QStringList want;
        for (const TExpectedRow& row : expected(mode)) {
            want.append(row.Number);
        }
        EXPECT_EQ(numbers, want);
        // The outcome's row count matches the number of rows read from the PDF.
        EXPECT_EQ(outcome.Rows, want.size());
    }
}

TEST_F(WinnersReportTest, NoPrinterNeverOverwritesAnEarlierList)
{
    TPrintOutcome first;
    TPrintOutcome second;
    ASSERT_TRUE(print(TWinnerStore::lmLatestBatch, nullptr, &first));
    ASSERT_TRUE(print(TWinnerStore::lmLatestBatch, nullptr, &second));
    EXPECT_NE(first.PdfFile, second.PdfFile);
    // The second run with the same print time adds "_2" before the extension.
    EXPECT_EQ(QFileInfo(second.PdfFile).fileName(), u"中奖名单_20240120_201500_2.pdf");
    EXPECT_TRUE(QFileInfo::exists(first.PdfFile));
    EXPECT_TRUE(QFileInfo::exists(second.PdfFile));
    // Written atomically: no scratch files are left beside them.
    EXPECT_EQ(QDir(m_app.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(WinnersReportTest, PrinterGetsTheCopiesAndNoFileIsLeftInTheProgramFolder)
{
    REQUIRE_POPPLER();
    QTemporaryDir spool;
    ASSERT_TRUE(spool.isValid());
    // A high-resolution printer set to PDF output writes the job into its own temporary folder,
    // where it can be read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(spool.filePath(u"job.pdf"_s));

    TPrintOutcome outcome;
    // Two copies of a three-page report give six pages, with the page numbers running 1, 2, 3 and
    // again 1, 2, 3 (p % 3 + 1).
    ASSERT_TRUE(print(TWinnerStore::lmAll, &printer, &outcome, 2));
    EXPECT_TRUE(outcome.Printed);
    // Once the job goes to a printer, the outcome names no PDF, carries no message, and no PDF is
    // left in the program folder.
    EXPECT_TRUE(outcome.PdfFile.isEmpty());
    EXPECT_TRUE(outcome.Message.isEmpty());
    EXPECT_TRUE(QDir(m_app.path()).entryList({u"*.pdf"_s}, QDir::Files).isEmpty());

    const QStringList pages = ReportTestSupport::pdfPages(spool.filePath(u"job.pdf"_s));
    ASSERT_EQ(pages.size(), 6);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages.at(p).contains(u"第%1页"_s.arg(p % 3 + 1))) << p;
    }
}

TEST_F(WinnersReportTest, NothingToPrintWithoutWinners)
{
    TDbError error;
    // With the store emptied nothing is printed and no file written, yet the call succeeds and the
    // outcome carries a message.
    ASSERT_TRUE(m_winners->deleteAllWinners(&error));
    TPrintOutcome outcome;
    ASSERT_TRUE(print(TWinnerStore::lmAll, nullptr, &outcome));
    EXPECT_EQ(outcome.Rows, 0);
    EXPECT_FALSE(outcome.Printed);
    EXPECT_TRUE(outcome.PdfFile.isEmpty());
    EXPECT_FALSE(outcome.Message.isEmpty());
    EXPECT_TRUE(QDir(m_app.path()).entryList(QDir::Files).isEmpty());
}

TEST(WinnersReportLayout, DrawsTheCentredTitleAndTheFramedTableOnThePage)
{
    // One row of data laid out with the report's own layout, prepared without a printer.
    TReportTable data =
        TWinnersReport::Data({{u"一等奖"_s, 1, u"A001"_s, u"张三"_s, QDateTime(QDate(2024, 1, 20), QTime(19, 30, 5))}});
    TReportEngine engine(TWinnersReport::Layout(), &data);
    ASSERT_TRUE(engine.prepare(nullptr));
    // One pixel per unit.
    const QImage image = engine.renderImage(0, 25.4 * TReportUnits::kPerMm);

    // The table's outer lines at 32 and 728, on the heading row and the
    // first data row right under it (the data band follows the header).
    for (int y : {121, 139}) {
        // A grey below 160 counts as a drawn line at the frame's left (32) and right (728) edges;
        // x = 20, left of the frame, must stay near white.
        EXPECT_LT(qGray(image.pixel(32, y)), 160) << y;
        EXPECT_LT(qGray(image.pixel(728, y)), 160) << y;
        EXPECT_GT(qGray(image.pixel(20, y)), 240) << y;
    }
    EXPECT_LT(qGray(image.pixel(300, 130)), 160); // between heading and row
    EXPECT_GT(qGray(image.pixel(300, 160)), 240); // nothing under the one row

    // The title's ink is centred in its box (188..516) and inside its height.
    int left = image.width();
    int right = -1;
    // Finds the leftmost and rightmost dark pixels in the title's strip, y 44 to 79 and x 150 to
    // 559.
    for (int y = 44; y < 80; ++y) {
        for (int x = 150; x < 560; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GT(right, left);
    // (188 + 516) / 2 = 352 is the middle of the title box; the ink's middle may be off by up to 4
    // pixels.
    EXPECT_NEAR((left + right) / 2.0, 352, 4);
    EXPECT_GT(right - left, 80); // four characters of 22 points
}

TEST(WinnersReportLayout, SongFaceResolvesToAnInstalledChineseFace)
{
    // The requested Song name is resolved to an installed family, which must at least support
    // Simplified Chinese.
    const QString family = TReportEngine::resolvedFamily(u"宋体"_s);
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        << family.toStdString();
    // A Song (serif) face wins wherever one is installed.
    const QStringList families = QFontDatabase::families();
    // Only the first of these serif families that is installed is compared; the loop stops there.
    for (const QString& serif : {u"Noto Serif CJK SC"_s, u"Source Han Serif SC"_s, u"AR PL UMing CN"_s}) {
        if (families.contains(serif)) {
            EXPECT_EQ(family, serif);
            break;
        }
    }
}
