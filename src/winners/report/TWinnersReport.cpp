// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/report/TWinnersReport.h"

#include "core/settings/TSystemSettings.h"
#include "winners/report/TReportEngine.h"
#include "winners/report/TReportExpression.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Sizes in report units: the height of a table row, the top of the heading row in the page header,
// and the top of the data band.
constexpr qreal kCellHeight = 18;
constexpr qreal kHeadingTop = 112;
constexpr qreal kDataTop = 172;
constexpr qreal kCellFontSize = 9;
constexpr qreal kFrameWidth = 0.5;

// One table column: its left edge and width in units, the heading caption, and the expression
// printed in each data row.
struct TColumn
{
    qreal Left;
    qreal Width;
    const char16_t* Heading;
    const char16_t* Cell;
    Qt::Alignment Alignment;
    bool Stretched; // long prize and winner texts wrap and the row grows
};

// The table of the stored layout: one heading cell in the page header and one
// data cell per row, all framed.
const TColumn kColumns[] = {
    {32, 32, u"序号", u"[LINE#]", Qt::AlignHCenter, false},
    {64, 116, u"中奖时间", u"[DateTime]", Qt::AlignHCenter, false},
    {180, 196, u"奖项名称", u"[Prize]", Qt::AlignLeft, true},
    {376, 32, u"批次", u"[BatchNo]", Qt::AlignHCenter, false},
    {408, 256, u"中奖者", u"[Number] [Memo]", Qt::AlignLeft, true},
    {664, 64, u"备注", u"", Qt::AlignHCenter, false},
};

// A table cell: one row high, 9 pt text, framed on all four sides with a half-unit line, and
// vertically centred whatever horizontal alignment is given.
TReportObject cell(qreal left, qreal top, qreal width, const QString& text, Qt::Alignment alignment)
{
    TReportObject o;
    o.Bounds = QRectF(left, top, width, kCellHeight);
    o.Text = text;
    o.Font.Size = kCellFontSize;
    o.Alignment = alignment | Qt::AlignVCenter;
    o.FrameLines = flAll;
    o.FrameWidth = kFrameWidth;
    // Keeps wrapped lines of a grown row off the frame lines.
    o.GapY = 1;
    return o;
}

// An unframed, non-wrapping single line of text, used for the title, the print date, the page
// number and the check code.
TReportObject label(const QRectF& bounds, const QString& text, qreal size, bool bold, Qt::Alignment alignment)
{
    TReportObject o;
    o.Bounds = bounds;
    o.Text = text;
    o.Font.Size = size;
    o.Font.Bold = bold;
    o.Alignment = alignment;
    o.WordWrap = false;
    return o;
}

} // namespace

QString TWinnersReport::Title()
{
    return QStringLiteral("中奖名单");
}

// The header band runs from 32 to 130, and its heading row at 112 + 18 ends exactly at its bottom.
// The columns span 32 to 728 (664 + 64), which matches the A4 width of about 760.8 less the
// 32-unit margins.
TReportLayout TWinnersReport::Layout(const QString& checkCode)
{
    TReportLayout layout;
    layout.Page.Paper = QPageSize::A4;
    layout.Page.Orientation = QPageLayout::Portrait;
    // The page header's design position is the top margin; the bottom
    // margin mirrors it.
    layout.Page.Margins = QMarginsF(32, 32, 32, 32);

    TReportBand header;
    header.Kind = TReportBandKind::btPageHeader;
    header.Top = 32;
    header.Height = 98;
    // The title is quoted so that a bracket in it prints as written.
    header.Objects.append(label(QRectF(188, 44, 328, 36), TReportExpression::quote(Title()), 22, true,
                                Qt::AlignHCenter | Qt::AlignVCenter));
    header.Objects.append(label(QRectF(32, 92, 252, 16), QStringLiteral("打印日期:[DATE TIME]"), 10, false,
                                Qt::AlignLeft | Qt::AlignVCenter));
    header.Objects.append(
        label(QRectF(592, 88, 132, 16), QStringLiteral("第[PAGE#]页"), 10, false, Qt::AlignRight | Qt::AlignVCenter));

    TReportBand data;
    data.Kind = TReportBandKind::btMasterData;
    data.Top = kDataTop;
    data.Height = kCellHeight;
    data.Stretched = true;

    // Each column puts a heading cell in the header and a value cell in the data band at the same
    // Left and Width, so the vertical frame lines meet. Only stretched columns wrap; the rest stay
    // on one line.
    for (const TColumn& c : kColumns) {
        TReportObject heading = cell(c.Left, kHeadingTop, c.Width, QString::fromUtf16(c.Heading), Qt::AlignHCenter);
        header.Objects.append(heading);
        TReportObject value = cell(c.Left, kDataTop, c.Width, QString::fromUtf16(c.Cell), c.Alignment);
        value.WordWrap = c.Stretched;
        value.Stretched = c.Stretched;
        data.Objects.append(value);
    }

    TReportBand footer;
    footer.Kind = TReportBandKind::btPageFooter;
    footer.Top = 228;
    footer.Height = 32;
    // Without a check code the footer band keeps its height but holds no object.
    if (!checkCode.isEmpty()) {
        // Anyone can hold the printed list against "corvala-cli verify".
        footer.Objects.append(label(QRectF(32, 236, 692, 16),
                                    TReportExpression::quote(QStringLiteral("校验码：") + checkCode), 9, false,
                                    Qt::AlignLeft | Qt::AlignVCenter));
    }

    // The bands go in the order header, data, footer.
    layout.Bands = {header, data, footer};
    return layout;
}

TReportTable TWinnersReport::Data(const QList<TLastWinnerRow>& rows)
{
    // The field order must match the order of values in appendRow below. The expressions in
    // kColumns look these names up ignoring case.
    TReportTable table({QStringLiteral("Prize"), QStringLiteral("BatchNo"), QStringLiteral("Number"),
                        QStringLiteral("Memo"), QStringLiteral("DateTime")});
    for (const TLastWinnerRow& row : rows) {
        table.appendRow({row.Prize, row.BatchNo, row.Number, row.Memo, row.DateTime});
    }
    return table;
}

std::unique_ptr<QPrinter> TWinnersReport::DefaultPrinter()
{
    // Without a default printer the first installed one is used, in HighResolution mode.
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty()) {
            return nullptr;
        }
        info = printers.first();
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

QString TWinnersReport::PdfFileName(const QString& folder, const QDateTime& time)
{
    const QDir dir(folder);
    // The name uses the print time to the second. When that name is taken, "_2" is tried, then
    // "_3", until a free name turns up.
    const QString base = Title() + u'_' + time.toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString path = dir.filePath(base + u".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(base + u'_' + QString::number(n) + u".pdf");
    }
    return path;
}

bool TWinnersReport::PrintLastWinners(const TWinnerStore& winners, const TSystemSettings& settings,
                                      const QString& appPath, TPrintOutcome* outcome, QString* error)
{
    // The printer may be nullptr, and the overload then goes straight to PDF. The invalid
    // QDateTime leaves the engine's time of prepare() in place.
    const std::unique_ptr<QPrinter> printer = DefaultPrinter();
    return PrintLastWinners(winners, settings.AutoPrintMode, settings.AutoPrintCopies, printer.get(), appPath,
                            QDateTime(), outcome, error);
}

bool TWinnersReport::PrintLastWinners(const TWinnerStore& winners, int mode, int copies, QPrinter* printer,
                                      const QString& appPath, const QDateTime& printTime, TPrintOutcome* outcome,
                                      QString* error)
{
    *outcome = TPrintOutcome();
    // The winners to print come from the store according to mode. A store error is returned before
    // anything is painted.
    QList<TLastWinnerRow> rows;
    TDbError dbError;
    if (!winners.lastWinnersForPrint(mode, &rows, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    outcome->Rows = int(rows.size());
    // No rows: the call succeeds with a message, and neither a page nor a PDF is made.
    if (rows.isEmpty()) {
        // A blank list is not worth the paper.
        outcome->Message = QStringLiteral("没有可打印的中奖名单。");
        return true;
    }

    QString head;
    // The log head becomes the check code in the footer. Failing to read it aborts the whole
    // print.
    if (!winners.logHead(&head, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    // The engine keeps only a pointer to data. Both live in this scope, so data outlives prepare()
    // and painting.
    const TReportTable data = Data(rows);
    TReportEngine engine(Layout(head), &data);
    // A valid printTime fixes [DATE]; otherwise prepare() stamps its own time.
    if (printTime.isValid()) {
        engine.setPrintTime(printTime);
    }
    // prepare() fails when a text names a field that Data does not have. Its error goes to the
    // caller as it is.
    if (!engine.prepare(error)) {
        return false;
    }
    outcome->Pages = engine.pageCount();

    TReportPrintOptions options;
    // A copies value of 0 or less still prints one copy.
    options.Copies = std::max(copies, 1);
    options.Collate = true;
    options.DocumentName = Title();

    QString printError;
    // A failed print falls through to the PDF path, with printError kept for the message.
    if (printer) {
        if (engine.print(printer, options, &printError)) {
            outcome->Printed = true;
            return true;
        }
    }

    // The list must not be lost with the printer: keep it as a file the
    // operator can print later.
    const QString file = PdfFileName(appPath, engine.printTime());
    // The PDF holds a single copy whatever the copy count was.
    options.Copies = 1;
    QString pdfError;
    if (!engine.writePdf(file, options, &pdfError)) {
        if (error) {
            *error = printError.isEmpty() ? pdfError : printError + u'\n' + pdfError;
        }
        return false;
    }
    outcome->PdfFile = file;
    const QString where = QDir::toNativeSeparators(file);
    // Printed stays false, but the call succeeds because the list is saved. The message says
    // whether the printer failed or was missing.
    outcome->Message = printer ? QStringLiteral("打印失败（%1），中奖名单已保存为PDF文件：\n%2").arg(printError, where)
                               : QStringLiteral("未找到打印机，中奖名单已保存为PDF文件：\n%1").arg(where);
    return true;
}
