// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/report/TReportEngine.h"

#include "render/TAFont.h"
#include "winners/report/IReportDataSet.h"
#include "winners/report/TPdfText.h"
#include "winners/report/TReportExpression.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxCopies = 10000;
// Tolerance in report units for comparing edges. A band ending within 0.01 past the page limit
// still fits, and an object whose bottom is within 0.01 of its band's bottom counts as touching
// it.
constexpr qreal kEdgeTolerance = 0.01;

// Band heights are measured on a 96 dpi picture; painting later measures on
// the real device with the same sizes in units, so the two agree.
const QPaintDevice* measureDevice()
{
    // Built once, on the first call. 96 dpi becomes 96 / 0.0254 ≈ 3779.5 dots per meter, rounded
    // to 3780, so logicalDpiY reports 96 and deviceFont's scale factor is 72 / 96 = 0.75.
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(qRound(96 / 0.0254));
        img.setDotsPerMeterY(qRound(96 / 0.0254));
        return img;
    }();
    return &image;
}

// A font whose size, in the painter's report units, is the layout's point
// size on a 96 dpi screen, whatever the device's resolution.
QFont deviceFont(const TReportFont& f, const QPaintDevice* device)
{
    TAFont::InstallFaceSubstitutions();
    QFont font(f.Name);
    // A missing device, or one that reports no resolution, is treated as 96 dpi.
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    // Sizes below 1 point are raised to 1. Dividing by the device's dpi cancels the device's own
    // points-to-pixels conversion, so the same layout size covers the same number of report units
    // at 96 and at 600 dpi.
    font.setPointSizeF(std::max<qreal>(f.Size, 1) * TReportUnits::kPerPoint * 72.0 / dpi);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    // Unhinted glyphs keep the same advances on screen, paper and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Chinese and Latin need no shaping, and shaping swaps in glyphs that no
    // character maps to (Noto CJK's digits after Latin letters): in a PDF
    // their text was lost, "A012" read as "A".
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Every CRLF, LF and CR becomes QChar::LineSeparator, which QTextLayout breaks on inside a single
// paragraph. CRLF is replaced first so "a\r\nb" gives one break, not two.
QString layoutText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    out.replace(u'\n', QChar::LineSeparator);
    out.replace(u'\r', QChar::LineSeparator);
    return out;
}

// Breaks the text into lines of the width; returns the height of the lines.
qreal layoutLines(QTextLayout& layout, qreal width, bool wrap, Qt::Alignment alignment)
{
    // Only the horizontal alignment bits go into the option. Vertical alignment is applied by
    // renderObject, which offsets the drawing position.
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Design metrics keep line widths independent of the device's hinting, so measuring and
    // painting agree.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // Lines are stacked from y = 0, each directly below the last. The sum of their heights is the
    // block's height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A negative width, from gaps wider than the object, is laid out as zero.
        line.setLineWidth(std::max<qreal>(width, 0));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Lays out without wrapping at a width of 1e6, so only hard line breaks split the text. Returns
// the widest line.
qreal naturalWidth(const TReportObject& object, const QString& text, const QPaintDevice* device)
{
    QTextLayout layout(layoutText(text), deviceFont(object.Font, device), device);
    layoutLines(layout, 1e6, false, Qt::AlignLeft);
    qreal width = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
    }
    return width;
}

// Text wraps inside the object's width less GapX on both sides, and GapY is added above and below.
// Example: width 100 with GapX 2 wraps at 96.
qreal neededHeight(const TReportObject& object, const QString& text, const QPaintDevice* device)
{
    QTextLayout layout(layoutText(text), deviceFont(object.Font, device), device);
    return layoutLines(layout, object.Bounds.width() - 2 * object.GapX, object.WordWrap, object.Alignment)
        + 2 * object.GapY;
}

// Objects that touch the bottom of their band are stretched along with the band in renderPage.
bool endsAtBandBottom(const TReportBand& band, const TReportObject& object)
{
    return std::abs(object.Bounds.bottom() - (band.Top + band.Height)) < kEdgeTolerance;
}

// The error out-parameter is optional; null means the message is dropped.
void setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
}

} // namespace

// m_data may be null. prepare then places no data rows and fails if any object refers to a field.
TReportEngine::TReportEngine(TReportLayout layout, const IReportDataSet* data)
    : m_layout(std::move(layout))
    , m_data(data)
{
}

// A stretched band is as tall as its design height or its tallest stretched object, whichever is
// larger. Example: band top 100, height 20, object top 105 needing 30 gives 5 + 30 = 35.
qreal TReportEngine::bandHeight(const TReportBand& band, int row) const
{
    if (!band.Stretched) {
        return band.Height;
    }
    // row is -1 for bands that are not data rows, such as the header and summary.
    TReportContext context;
    context.Data = m_data;
    context.Row = row;
    context.PrintTime = m_printTime;
    qreal height = band.Height;
    for (const TReportObject& object : band.Objects) {
        if (object.Stretched) {
            const QString text = TReportExpression::evaluate(object.Text, context, object.HideZeros);
            height = std::max(height, object.Bounds.top() - band.Top + neededHeight(object, text, measureDevice()));
        }
    }
    return height;
}

bool TReportEngine::prepare(QString* error)
{
    m_pages.clear();
    // The print time is fixed on the first prepare with milliseconds dropped. Later prepares and
    // every page show the same time.
    if (!m_printTime.isValid()) {
        const QDateTime now = QDateTime::currentDateTime();
        m_printTime = now.addMSecs(-now.time().msec());
    }
    // Every field named in any band's text must exist in the data set. The first missing field
    // stops preparation with an error.
    for (const TReportBand& band : std::as_const(m_layout.Bands)) {
        for (const TReportObject& object : band.Objects) {
            for (const QString& field : TReportExpression::fieldNames(object.Text)) {
                if (!m_data || m_data->fieldIndex(field) < 0) {
                    setError(error, QStringLiteral("报表中的字段“%1”不存在。").arg(field));
                    return false;
                }
            }
        }
    }

    // Only the first band of each kind is used, and -1 means the layout has none.
    auto indexOf = [this](TReportBandKind kind) {
        const auto it = std::find_if(m_layout.Bands.cbegin(), m_layout.Bands.cend(),
                                     [kind](const TReportBand& b) { return b.Kind == kind; });
        return it == m_layout.Bands.cend() ? -1 : int(it - m_layout.Bands.cbegin());
    };
    const int header = indexOf(TReportBandKind::btPageHeader);
    const int data = indexOf(TReportBandKind::btMasterData);
    const int masterFooter = indexOf(TReportBandKind::btMasterFooter);
    const int summary = indexOf(TReportBandKind::btReportSummary);
    const int footer = indexOf(TReportBandKind::btPageFooter);

    const QSizeF page = m_layout.Page.size();
    const qreal top = m_layout.Page.Margins.top();
    // The footer's design height, not a stretched height, is reserved at the bottom of every page.
    const qreal footerHeight = footer >= 0 ? m_layout.Bands.at(footer).Height : 0;
    // limit is where the footer starts; body bands must end above it.
    const qreal limit = page.height() - m_layout.Page.Margins.bottom() - footerHeight;

    qreal y = top;
    bool pageHasBody = false;
    // A new page puts its header, with row -1, at the top margin, and body bands continue below
    // it.
    auto startPage = [&] {
        m_pages.append(QList<TReportPlacedBand>());
        y = top;
        pageHasBody = false;
        if (header >= 0) {
            const qreal h = bandHeight(m_layout.Bands.at(header), -1);
            m_pages.last().append({header, -1, y, h});
            y += h;
        }
    };
    // The footer is always placed at limit, so it sits at the same height on every page however
    // full the page is.
    auto finishPage = [&] {
        if (footer >= 0) {
            m_pages.last().append({footer, -1, limit, footerHeight});
        }
    };
    // A band that does not fit goes to the next page, unless the page holds
    // nothing but its header: a band higher than a page prints clipped
    // rather than forever moving on.
    auto place = [&](int band, int row) {
        const qreal h = bandHeight(m_layout.Bands.at(band), row);
        // Example: limit 1000, y 950, h 60. Since 1010 > 1000.01, the band moves to a new page,
        // but only if the current page already holds a body band.
        if (y + h > limit + kEdgeTolerance && pageHasBody) {
            finishPage();
            startPage();
        }
        m_pages.last().append({band, row, y, h});
        y += h;
        pageHasBody = true;
    };

    // A first page is always started, so an empty data set still yields one page with header and
    // footer.
    startPage();
    if (data >= 0 && m_data) {
        const int rows = m_data->rowCount();
        for (int row = 0; row < rows; ++row) {
            place(data, row);
        }
    }
    // The master footer and then the summary follow the last row, and each may move to a new page.
    if (masterFooter >= 0) {
        place(masterFooter, -1);
    }
    if (summary >= 0) {
        place(summary, -1);
    }
    finishPage();
    return true;
}

// An out-of-range page gives an empty list.
QList<TReportPlacedBand> TReportEngine::pageBands(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages.at(page) : QList<TReportPlacedBand>();
}

void TReportEngine::renderObject(QPainter* painter, const TReportObject& object, const QRectF& rect,
                                 const QString& text) const
{
    // Text is measured on the device being painted, using the same unit sizes as measureDevice, so
    // wrapping matches the heights from prepare.
    QPaintDevice* device = painter->device();
    QRectF r = rect;
    // AutoWidth only ever widens. Right-aligned text grows leftwards with its right edge fixed: a
    // 0..50 rect needing 70 becomes -20..50.
    if (object.AutoWidth) {
        const qreal natural = naturalWidth(object, text, device) + 2 * object.GapX;
        if (natural > r.width()) {
            if (object.Alignment & Qt::AlignRight) {
                r.setLeft(r.right() - natural);
            } else {
                r.setWidth(natural);
            }
        }
    }

    // Empty text draws nothing, but the frame is still drawn below.
    if (!text.isEmpty()) {
        QTextLayout layout(layoutText(text), deviceFont(object.Font, device), device);
        const qreal innerWidth = r.width() - 2 * object.GapX;
        const qreal textHeight = layoutLines(layout, innerWidth, object.WordWrap, object.Alignment);
        // Stretched objects grow downward to fit their text. Other objects keep their height, and
        // the clip cuts off the overflow.
        if (object.Stretched) {
            r.setHeight(std::max(r.height(), textHeight + 2 * object.GapY));
        }
        const QRectF inner = r.adjusted(object.GapX, object.GapY, -object.GapX, -object.GapY);
        qreal y = inner.top();
        // With AlignVCenter, text taller than the inner rectangle starts above it and is clipped
        // at both ends.
        if (object.Alignment & Qt::AlignVCenter) {
            y = inner.top() + (inner.height() - textHeight) / 2;
        } else if (object.Alignment & Qt::AlignBottom) {
            y = inner.bottom() - textHeight;
        }
        painter->save();
        // Text stays inside its object, as on the designer's page.
        painter->setClipRect(r, Qt::IntersectClip);
        painter->setPen(object.Font.Color);
        layout.draw(painter, QPointF(inner.left(), y));
        painter->restore();
    }

    if (object.FrameLines != flNone) {
        // At least one device pixel, so thin lines survive a screen preview.
        const qreal pixel = 1.0 / std::max<qreal>(painter->deviceTransform().m11(), 1e-6);
        QPen pen(object.FrameColor, std::max(object.FrameWidth, pixel));
        // Square caps extend each line by half the pen width, so adjacent sides meet at the
        // corners.
        pen.setCapStyle(Qt::SquareCap);
        painter->save();
        painter->setPen(pen);
        if (object.FrameLines & flLeft) {
            painter->drawLine(r.topLeft(), r.bottomLeft());
        }
        if (object.FrameLines & flTop) {
            painter->drawLine(r.topLeft(), r.topRight());
        }
        if (object.FrameLines & flRight) {
            painter->drawLine(r.topRight(), r.bottomRight());
        }
        if (object.FrameLines & flBottom) {
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter->restore();
    }
}

// Page numbers in expressions are 1-based, and the total comes from prepare's pages. Before
// prepare there are no pages and nothing is drawn.
void TReportEngine::renderPage(QPainter* painter, int page) const
{
    if (page < 0 || page >= m_pages.size()) {
        return;
    }
    TReportContext context;
    context.Data = m_data;
    context.Page = page + 1;
    context.TotalPages = int(m_pages.size());
    context.PrintTime = m_printTime;
    for (const TReportPlacedBand& placed : m_pages.at(page)) {
        const TReportBand& band = m_layout.Bands.at(placed.Band);
        context.Row = placed.Row;
        // growth is what stretching added to the band.
        const qreal growth = placed.Height - band.Height;
        for (const TReportObject& object : band.Objects) {
            QRectF rect = object.Bounds;
            // Each object keeps its offset from the band's design top, measured from where the
            // band was placed.
            rect.moveTop(placed.Top + object.Bounds.top() - band.Top);
            if (growth > 0 && endsAtBandBottom(band, object)) {
                rect.setHeight(rect.height() + growth);
            }
            // Text is evaluated per page with the band's row, so page numbers and totals are
            // correct on each page.
            renderObject(painter, object, rect, TReportExpression::evaluate(object.Text, context, object.HideZeros));
        }
    }
}

qreal TReportEngine::textWidth(const TReportFont& font, const QString& text)
{
    TReportObject object;
    object.Font = font;
    // Measured at 96 dpi, the same device prepare uses.
    return naturalWidth(object, text, measureDevice());
}

QString TReportEngine::resolvedFamily(const QString& face)
{
    TReportFont font;
    font.Name = face;
    // QFontInfo reports the family actually matched after substitutions, which may differ from
    // face.
    return QFontInfo(deviceFont(font, measureDevice())).family();
}

QImage TReportEngine::renderImage(int page, qreal dotsPerInch) const
{
    const QSizeF units = m_layout.Page.size();
    // Pixels per report unit: one inch is 25.4 × kPerMm units.
    const qreal scale = dotsPerInch / (25.4 * TReportUnits::kPerMm);
    // Rounded up so no part of the page is cut off at the right or bottom edge.
    QImage image(QSize(qCeil(units.width() * scale), qCeil(units.height() * scale)), QImage::Format_RGB32);
    // Matching the image's resolution to dotsPerInch gives deviceFont the right dpi for its size
    // conversion.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    // Format_RGB32 starts uninitialised, so the page is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    renderPage(&painter, page);
    return image;
}

bool TReportEngine::paint(QPagedPaintDevice* device, const TReportPrintOptions& options, int copiesToPaint,
                          QString* error) const
{
    QList<int> pages;
    // No page list means all pages. Listed pages are 1-based; pages out of range are dropped, and
    // duplicates print twice.
    if (options.Pages.isEmpty()) {
        for (int i = 0; i < m_pages.size(); ++i) {
            pages.append(i);
        }
    } else {
        for (int p : options.Pages) {
            if (p >= 1 && p <= m_pages.size()) {
                pages.append(p - 1);
            }
        }
    }
    if (pages.isEmpty()) {
        setError(error, QStringLiteral("没有可打印的页。"));
        return false;
    }
    // Collated: the whole report once per copy; otherwise every page as
    // many times as there are copies.
    QList<int> sequence;
    // Pages [0, 1] with 2 copies give 0, 1, 0, 1 collated and 0, 0, 1, 1 otherwise.
    if (options.Collate) {
        for (int c = 0; c < copiesToPaint; ++c) {
            sequence += pages;
        }
    } else {
        for (int p : std::as_const(pages)) {
            // Appends copiesToPaint repetitions of p at the end of the sequence.
            sequence.insert(sequence.size(), copiesToPaint, p);
        }
    }

    QPainter painter;
    // A failed begin is reported without painting anything.
    if (!painter.begin(device)) {
        setError(error, QStringLiteral("无法开始打印。"));
        return false;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPageLayout pageLayout = device->pageLayout();
    const int dpi = device->logicalDpiX();
    const QRect full = pageLayout.fullRectPixels(dpi);
    const QRect paintRect = pageLayout.paintRectPixels(dpi);
    const QSizeF units = m_layout.Page.size();
    bool first = true;
    for (int page : std::as_const(sequence)) {
        // A new page is started before every page except the first. A failure ends the painter
        // before returning.
        if (!first && !device->newPage()) {
            painter.end();
            setError(error, QStringLiteral("打印新页失败。"));
            return false;
        }
        first = false;
        painter.resetTransform();
        // Report units are measured from the paper's corner, not from the
        // device's printable area.
        painter.translate(full.left() - paintRect.left(), full.top() - paintRect.top());
        // Width and height are scaled separately, so the report's page fills the device's full
        // paper.
        painter.scale(full.width() / units.width(), full.height() / units.height());
        renderPage(&painter, page);
    }
    // end finishes the output, so its failure is reported even when every page painted.
    if (!painter.end()) {
        setError(error, QStringLiteral("打印失败。"));
        return false;
    }
    return true;
}

bool TReportEngine::print(QPrinter* printer, const TReportPrintOptions& options, QString* error) const
{
    // A full page puts the painter's origin at the paper's corner. The layout's paper size and
    // orientation replace the printer's settings.
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(m_layout.Page.Paper));
    printer->setPageOrientation(m_layout.Page.Orientation);
    if (!options.DocumentName.isEmpty()) {
        printer->setDocName(options.DocumentName);
    }
    // Copies are clamped to 1..kMaxCopies: 0 becomes 1 and 20000 becomes 10000.
    const int copies = std::clamp(options.Copies, 1, kMaxCopies);
    printer->setCopyCount(copies);
    printer->setCollateCopies(options.Collate);
    return TPdfText::Print(
        printer,
        [&](QPrinter* target, QString* why) {
            // Without a spooler that makes copies, every copy is painted.
            if (!paint(target, options, target->supportsMultipleCopies() ? 1 : copies, why)) {
                return false;
            }
            // A printer that writes a PDF file gets the same searchable text.
            if (target->outputFormat() == QPrinter::PdfFormat && !target->outputFileName().isEmpty()) {
                return TPdfText::RepairFile(target->outputFileName(), why);
            }
            return true;
        },
        error);
}

bool TReportEngine::writePdf(QIODevice* device, const TReportPrintOptions& options, QString* error) const
{
    // Written in memory first: the text layer is repaired before the file
    // sees a byte.
    QBuffer buffer;
    // The buffer holds the whole unrepaired PDF until Repair returns.
    buffer.open(QIODevice::WriteOnly);
    if (!writePdfRaw(&buffer, options, error)) {
        return false;
    }
    buffer.close();
    const QByteArray pdf = TPdfText::Repair(buffer.data());
    // A short write counts as a failure, and the device's error text is included in the message.
    if (device->write(pdf) != pdf.size()) {
        setError(error, QStringLiteral("无法写入PDF文件：%1").arg(device->errorString()));
        return false;
    }
    return true;
}

bool TReportEngine::writePdfRaw(QIODevice* device, const TReportPrintOptions& options, QString* error) const
{
    QPdfWriter writer(device);
    writer.setPageSize(QPageSize(m_layout.Page.Paper));
    writer.setPageOrientation(m_layout.Page.Orientation);
    // With zero margins the full rect and paint rect coincide, so paint applies no offset.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 600 dpi, deviceFont divides by 600, so fonts keep their unit size.
    writer.setResolution(600);
    writer.setTitle(options.DocumentName);
    writer.setCreator(QStringLiteral("朔弦全能抽奖软件"));
    // A PDF has no spooler to make copies, so every copy is painted into the file.
    return paint(&writer, options, std::clamp(options.Copies, 1, kMaxCopies), error);
}

bool TReportEngine::writePdf(const QString& fileName, const TReportPrintOptions& options, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("无法写入文件 %1：%2").arg(fileName, file.errorString()));
        return false;
    }
    if (!writePdf(&file, options, error)) {
        // Cancelling leaves any existing file at fileName untouched.
        file.cancelWriting();
        return false;
    }
    // commit() would rename a file whose last buffered bytes did not fit.
    if (!file.flush() || !file.commit()) {
        setError(error, QStringLiteral("无法写入文件 %1：%2").arg(fileName, file.errorString()));
        return false;
    }
    return true;
}
