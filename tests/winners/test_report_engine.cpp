// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestSupport.h"

#include "winners/report/TReportEngine.h"
#include "winners/report/TReportExpression.h"
#include "winners/report/TReportPageRange.h"
#include "winners/report/TReportTable.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed print time, so [DATE], [TIME] and [DATE TIME] expand to constant strings.
const QDateTime kPrintTime(QDate(2024, 1, 20), QTime(20, 15, 0));

// A text object with default settings apart from its bounds and text.
TReportObject textObject(const QRectF& bounds, const QString& text)
{
    TReportObject o;
    o.Bounds = bounds;
    o.Text = text;
    return o;
}

TReportBand band(TReportBandKind kind, qreal top, qreal height, const QList<TReportObject>& objects = {})
{
    TReportBand b;
    b.Kind = kind;
    b.Top = top;
    b.Height = height;
    b.Objects = objects;
    return b;
}

// A single "Name" column in which row i holds "行<i+1>", except that row longRow holds
// longTextAtRow. The default -1 matches no row.
TReportTable numberedRows(int count, const QString& longTextAtRow = {}, int longRow = -1)
{
    TReportTable table({u"Name"_s});
    for (int i = 0; i < count; ++i) {
        table.appendRow({i == longRow ? longTextAtRow : u"行%1"_s.arg(i + 1)});
    }
    return table;
}

// A4 portrait, 1075.9 units high. With these margins and bands a page holds
// 16 data rows of 50: 1075.9 - 30 - 40 - 100 - 60 = 845.9; the master
// footer of 50 no longer fits after 16 rows.
TReportLayout pagingLayout(bool withFooters)
{
    // Bands get indexes in append order: 0 page header, 1 master data, 2 master footer, 3 summary,
    // 4 page footer. Without footers, the page footer is index 2.
    TReportLayout layout;
    layout.Page.Margins = QMarginsF(20, 30, 20, 40);
    layout.Bands.append(band(TReportBandKind::btPageHeader, 0, 100,
                             {textObject(QRectF(20, 10, 300, 20), u"第[PAGE#]页/共[TOTALPAGES#]页"_s)}));
    layout.Bands.append(
        band(TReportBandKind::btMasterData, 100, 50, {textObject(QRectF(20, 100, 300, 20), u"[Name]"_s)}));
    if (withFooters) {
        layout.Bands.append(band(TReportBandKind::btMasterFooter, 150, 50));
        layout.Bands.append(band(TReportBandKind::btReportSummary, 180, 30));
    }
    layout.Bands.append(band(TReportBandKind::btPageFooter, 210, 60));
    return layout;
}

// A pixel counts as dark when its grey value is below 128.
bool isDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

TEST(ReportExpression, ReplacesVariablesAndFieldsOnce)
{
    // The table has six columns but the row gives five values. Missing stays unset and prints as
    // empty.
    TReportTable data({u"Prize"_s, u"BatchNo"_s, u"Flag"_s, u"Score"_s, u"When"_s, u"Missing"_s});
    data.appendRow({u"一等奖 [PAGE#]"_s, 0, true, 0.0, QDateTime(QDate(2024, 1, 20), QTime(19, 30, 5))});
    TReportContext context;
    context.Data = &data;
    context.Row = 0;
    context.Page = 2;
    context.TotalPages = 5;
    context.PrintTime = kPrintTime;

    // hideZeros prints the integer 0 and 0.0 as empty, while true still prints as √.
    const struct
    {
        QString text;
        QString expected;
        bool hideZeros;
    } cases[] = {
        {u"打印日期:[DATE TIME]"_s, u"打印日期:2024-01-20 20:15:00"_s, false},
        {u"[DATE]/[ time ]"_s, u"2024-01-20/20:15:00"_s, false},
        {u"第[PAGE#]页 共[TOTALPAGES#]页"_s, u"第2页 共5页"_s, false},
        {u"[LINE#]."_s, u"1."_s, false},
        // A value that looks like an expression prints as it is.
        {u"[prize]"_s, u"一等奖 [PAGE#]"_s, false},
        {u"[frDBDataSet1.\"Prize\"]"_s, u"一等奖 [PAGE#]"_s, false},
        {u"[BatchNo]|[Flag]|[Score]|[When]|[Missing]"_s, u"0|√|0|2024-01-20 19:30:05|"_s, false},
        {u"[BatchNo]|[Score]|[Flag]"_s, u"||√"_s, true},
        {TReportExpression::quote(u"名单[A]"_s), u"名单[A]"_s, false},
        {u"未闭合 [Prize"_s, u"未闭合 [Prize"_s, false},
    };
    // Field lookup ignores case ([prize]) and accepts a data set prefix with a quoted name. The
    // value's own "[PAGE#]" is printed, not expanded a second time.
    for (const auto& c : cases) {
        EXPECT_EQ(TReportExpression::evaluate(c.text, context, c.hideZeros), c.expected) << c.text.toStdString();
    }

    // Outside the data band there is no row: no line number, no field.
    context.Row = -1;
    // With Row -1, [LINE#] and [Prize] expand to nothing while [PAGE#] still gives 2.
    EXPECT_EQ(TReportExpression::evaluate(u"[LINE#][Prize]第[PAGE#]页"_s, context), u"第2页");
    // Only data fields are listed. Variables and the "[[x]" text are skipped, and Set."Memo"
    // yields Memo.
    EXPECT_EQ(TReportExpression::fieldNames(u"[LINE#] [Number] [Set.\"Memo\"] [DATE TIME] [[x]"_s),
              QStringList({u"Number"_s, u"Memo"_s}));
}

TEST(ReportPageRange, ParsesNumbersAndRanges)
{
    // The cases cover several rules. A full-width comma and spaces are accepted, and "5-" runs to
    // pageCount. Input order is kept and the repeated 3 in "3,1-4" is listed once. A range end
    // past pageCount is cut ("4-9" with 5 pages gives 4,5), and empty text succeeds with no pages.
    // A reversed range, page 0, a semicolon or letters fail and leave pages empty.
    const struct
    {
        QString text;
        int pageCount;
        bool ok;
        QList<int> pages;
    } cases[] = {
        {u"1,3,5-7"_s, 10, true, {1, 3, 5, 6, 7}},
        {u" 2 - 3 ， 1"_s, 10, true, {2, 3, 1}},
        {u"5-"_s, 7, true, {5, 6, 7}},
        {u"3,1-4"_s, 10, true, {3, 1, 2, 4}},
        {u"4-9"_s, 5, true, {4, 5}},
        {u""_s, 5, true, {}},
        {u"3-1"_s, 5, false, {}},
        {u"0"_s, 5, false, {}},
        {u"1;2"_s, 5, false, {}},
        {u"a-b"_s, 5, false, {}},
    };
    for (const auto& c : cases) {
        QList<int> pages;
        QString error;
        EXPECT_EQ(TReportPageRange::parse(c.text, c.pageCount, &pages, &error), c.ok) << c.text.toStdString();
        EXPECT_EQ(pages, c.pages) << c.text.toStdString();
        // The error text is filled in exactly when parsing fails.
        EXPECT_EQ(error.isEmpty(), c.ok) << c.text.toStdString();
    }
}

TEST(ReportEngine, PagesRowsBetweenHeaderAndFooterOnEveryPage)
{
    const qreal pageHeight = TReportUnits::pageSize(QPageSize::A4, QPageLayout::Portrait).height();
    // The page footer's top is the page height less the bottom margin of 40 and the footer height
    // of 60.
    const qreal footerTop = pageHeight - 40 - 60;
    const struct
    {
        int rows;
        QList<int> rowsPerPage;
        // With 40 rows: 16 rows of 50 take 800 ≤ 845.9, and a 17th would need 850. The third page
        // takes 8 rows plus footers of 50 and 30. With 32 rows, 16 rows plus the 50-unit master
        // footer is 850 > 845.9, so the footers go to a third page. With 0 rows, one page is still
        // made.
        bool footersAlone; // the master footer and summary moved to a page of their own
    } cases[] = {
        {40, {16, 16, 8}, false},
        {32, {16, 16, 0}, true},
        {0, {0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const TReportTable data = numberedRows(c.rows);
        TReportEngine engine(pagingLayout(true), &data);
        QString error;
        ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
        ASSERT_EQ(engine.pageCount(), c.rowsPerPage.size());
        int nextRow = 0;
        for (int page = 0; page < engine.pageCount(); ++page) {
            const QList<TReportPlacedBand> bands = engine.pageBands(page);
            ASSERT_GE(bands.size(), 2);
            EXPECT_EQ(bands.first().Band, 0);
            // The page header sits at the top margin of 30, so data starts at 30 + 100 = 130.
            EXPECT_DOUBLE_EQ(bands.first().Top, 30);
            EXPECT_EQ(bands.last().Band, 4);
            EXPECT_DOUBLE_EQ(bands.last().Top, footerTop);
            int rows = 0;
            qreal y = 130;
            // The middle bands are stacked without gaps, each starting where the one before ended.
            // Row numbers carry on from page to page.
            for (const TReportPlacedBand& b : bands.mid(1, bands.size() - 2)) {
                EXPECT_DOUBLE_EQ(b.Top, y);
                y += b.Height;
                if (b.Band == 1) {
                    EXPECT_EQ(b.Row, nextRow++);
                    ++rows;
                }
                EXPECT_LE(b.Top + b.Height, footerTop);
            }
            EXPECT_EQ(rows, c.rowsPerPage.at(page));
        }
        EXPECT_EQ(nextRow, c.rows);
        const QList<TReportPlacedBand> last = engine.pageBands(engine.pageCount() - 1);
        ASSERT_GE(last.size(), 4);
        // On the last page the master footer and summary are the two bands just before the page
        // footer. When they stand alone, the page holds only those and the two page bands.
        EXPECT_EQ(last.at(last.size() - 3).Band, 2);
        EXPECT_EQ(last.at(last.size() - 2).Band, 3);
        if (c.footersAlone) {
            EXPECT_EQ(last.size(), 4);
        }
    }
}

TEST(ReportEngine, StretchedRowGrowsAndCellsFramedToTheBottomFollow)
{
    TReportLayout layout;
    layout.Page.Margins = QMarginsF(0, 20, 0, 20);
    TReportObject wrapped = textObject(QRectF(100, 50, 60, 18), u"[Name]"_s);
    wrapped.Stretched = true;
    wrapped.FrameLines = flAll;
    TReportObject neighbour = textObject(QRectF(160, 50, 60, 18), QString());
    neighbour.FrameLines = flAll;
    TReportBand data = band(TReportBandKind::btMasterData, 50, 18, {wrapped, neighbour});
    data.Stretched = true;
    layout.Bands = {data};

    // Only row index 1 gets the long text, so of the three placed bands only the middle one may
    // grow.
    const TReportTable rows = numberedRows(3, u"一二三四五六七八九十一二三四五六七八九十"_s, 1);
    TReportEngine engine(layout, &rows);
    ASSERT_TRUE(engine.prepare(nullptr));
    const QList<TReportPlacedBand> bands = engine.pageBands(0);
    ASSERT_EQ(bands.size(), 3);
    EXPECT_DOUBLE_EQ(bands.at(0).Height, 18);
    // Twenty characters of 12 units do not fit 56 units: several lines.
    EXPECT_GT(bands.at(1).Height, 3 * 12);
    EXPECT_DOUBLE_EQ(bands.at(2).Top, bands.at(1).Top + bands.at(1).Height);
    EXPECT_DOUBLE_EQ(bands.at(2).Height, 18);

    // One pixel per unit: the neighbour's bottom line sits at the grown
    // row's bottom, not 18 units down.
    const QImage image = engine.renderImage(0, 25.4 * TReportUnits::kPerMm);
    // At one pixel per unit this is the grown row's bottom in pixels. x 190 lies inside the
    // neighbour (160 to 220), and the pixel above is allowed for rounding.
    const int bottom = qRound(bands.at(1).Top + bands.at(1).Height);
    EXPECT_TRUE(isDark(image, 190, bottom) || isDark(image, 190, bottom - 1));
    // Two units below where an unstretched 18-unit cell would end, there must be no line.
    EXPECT_FALSE(isDark(image, 190, qRound(bands.at(1).Top) + 18 + 2));
}

TEST(ReportEngine, PaintsUnitsOntoThePaperFromItsCorner)
{
    // The band prints at the top margin whatever its design position.
    TReportLayout layout;
    // The band's design top is 20, but it prints at the 200-unit top margin. The box therefore
    // spans y 200 to 250 and x 100 to 400.
    layout.Page.Margins = QMarginsF(0, 200, 0, 0);
    TReportObject box = textObject(QRectF(100, 20, 300, 50), QString());
    box.FrameLines = flLeft | flTop;
    box.FrameWidth = 1;
    layout.Bands = {band(TReportBandKind::btPageHeader, 20, 50, {box})};
    TReportEngine engine(layout, nullptr);
    ASSERT_TRUE(engine.prepare(nullptr));

    // At 92 dpi one unit is one pixel; A4 is 760.75 by 1075.9 units.
    const QImage image = engine.renderImage(0, 25.4 * TReportUnits::kPerMm);
    // 760.75 by 1075.9 units round up to 761 by 1076 pixels.
    EXPECT_EQ(image.size(), QSize(761, 1076));
    // (100, 225) lies on the left line and (250, 200) on the top line. (250, 225) is inside the
    // box, and (400, 225) is on its undrawn right edge.
    EXPECT_TRUE(isDark(image, 100, 225));
    EXPECT_TRUE(isDark(image, 250, 200));
    EXPECT_FALSE(isDark(image, 250, 225));
    EXPECT_FALSE(isDark(image, 400, 225)); // no right line asked for
}

TEST(ReportEngine, RefusesAFieldTheDataSetLacks)
{
    TReportLayout layout;
    // "[Nmae]" names no column of the data, so prepare must fail and mention it.
    layout.Bands = {band(TReportBandKind::btMasterData, 0, 18, {textObject(QRectF(0, 0, 100, 18), u"[Nmae]"_s)})};
    const TReportTable data = numberedRows(1);
    TReportEngine engine(layout, &data);
    QString error;
    EXPECT_FALSE(engine.prepare(&error));
    EXPECT_TRUE(error.contains(u"Nmae")) << error.toStdString();
}

TEST(ReportEngine, PrintsCopiesCollatedOrNotAndPageSelections)
{
    REQUIRE_POPPLER();
    // 20 rows at 16 per page give two pages.
    const TReportTable data = numberedRows(20); // two pages of 16 and 4
    TReportEngine engine(pagingLayout(false), &data);
    ASSERT_TRUE(engine.prepare(nullptr));
    ASSERT_EQ(engine.pageCount(), 2);

    const struct
    {
        int copies;
        bool collate;
        QList<int> pages;
        QStringList printed;
    } cases[] = {
        {2, true, {}, {u"1"_s, u"2"_s, u"1"_s, u"2"_s}},
        {2, false, {}, {u"1"_s, u"1"_s, u"2"_s, u"2"_s}},
        {1, true, {2, 9}, {u"2"_s}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = dir.filePath(u"print%1.pdf"_s.arg(++n));
        printer.setOutputFileName(file);
        TReportPrintOptions options;
        options.Copies = c.copies;
        options.Collate = c.collate;
        options.Pages = c.pages;
        QString error;
        ASSERT_TRUE(engine.print(&printer, options, &error)) << error.toStdString();
        QStringList printed;
        // Reads each printed page's number back from the header text "第N页/共2页".
        static const QRegularExpression pageNo(u"第(\\d+)页/共2页"_s);
        for (const QString& page : ReportTestSupport::pdfPages(file)) {
            printed.append(pageNo.match(page).captured(1));
        }
        EXPECT_EQ(printed, c.printed) << n;
    }

    TReportPrintOptions nothing;
    // Page 5 of a two-page report selects nothing. writePdf must then fail with an error and
    // create no file.
    nothing.Pages = {5};
    QString error;
    EXPECT_FALSE(engine.writePdf(dir.filePath(u"none.pdf"_s), nothing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"none.pdf"_s)));
}
