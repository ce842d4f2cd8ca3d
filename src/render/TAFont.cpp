// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAFont.h"

#include "CjkFonts.h"
#include "ColorRules.h"
#include "TTextRenderCache.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QScreen>

#include <cmath>

namespace {

// The text is placed this much lower than the rectangle it is given.
constexpr qreal kTextLowering = 2.0;
// Draws and measures text with its effects. A TFont becomes a QFont; the last conversion is
// cached, and face substitutions are installed once. The layout comes from the shared
// TTextRenderCache through a request. DrawText turns and mirrors the painter about the text box,
// builds the text and shadow brushes, and then takes one of three roads: plain glyph runs when
// there is no outline and the text is upright; a fast road that draws runs and blits cached
// outline sprites at quarter-pixel positions; or an exact road that fills and strokes one painter
// path. MeasureText lays out left and top and adds room for the shadow and outline.
constexpr qreal kOutlineMiterLimit = 10.0;

// Both colours take the effect's alpha; the brush spans the box it is given.
QBrush gradientBrush(const TAAGradual& gradual, quint8 alpha, const QRectF& box)
{
    QColor first = ToQColor(alpha, gradual.startColor());
    QColor second = ToQColor(alpha, gradual.endColor());
    if (gradual.reverse()) {
        std::swap(first, second);
    }
    return GradientBrush(gradual.style(), first, second, box);
}

void drawRuns(QPainter& painter, const QPointF& origin, const TLaidOutText& laid, const QBrush& brush)
{
    // Glyph runs are coloured by the pen, so a pen made from the brush lets a gradient or solid
    // brush colour the glyphs.
    painter.setPen(QPen(brush, 0));
    for (const QGlyphRun& run : laid.runs) {
        painter.drawGlyphRun(origin, run);
    }
    // Decoration rectangles are filled with the same brush, offset by the origin.
    for (const QRectF& bar : laid.decorations) {
        painter.fillRect(bar.translated(origin), brush);
    }
}

// Builds one path from the cached glyph outlines, each moved to its glyph position, plus the
// decoration rectangles. WindingFill makes overlapping contours and bars fill as one shape instead
// of cancelling each other out.
QPainterPath textPath(const QPointF& origin, const TLaidOutText& laid)
{
    TTextRenderCache& cache = TTextRenderCache::instance();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i < laid.runs.size(); ++i) {
        const QGlyphRun& run = laid.runs[i];
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype j = 0; j < glyphs.size(); ++j) {
            // fontIds runs parallel to runs, one id for each run.
            path.addPath(cache.glyphPath(laid.fontIds[i], font, glyphs[j]).translated(origin + positions[j]));
        }
    }
    for (const QRectF& bar : laid.decorations) {
        path.addRect(bar.translated(origin));
    }
    return path;
}

// Miter joins keep corners sharp; a join longer than the limit, measured in pen widths, is cut
// off.
QPen outlinePen(const QBrush& brush, qreal width)
{
    QPen pen(brush, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(kOutlineMiterLimit);
    return pen;
}

// Whole pixel and quarter-pixel remainder of a device coordinate.
std::pair<qreal, int> quarterSplit(qreal value)
{
    // 10.6 gives (10, 2), since 0.6 × 4 = 2.4 rounds to 2. 10.9 rounds to quarter 4, which becomes
    // (11, 0).
    qreal whole = std::floor(value);
    int quarter = qRound((value - whole) * 4);
    if (quarter == 4) {
        whole += 1;
        quarter = 0;
    }
    return {whole, quarter};
}

// Draws a cached outline sprite for each glyph at whole device pixels. It only runs for upright
// text, so the world transform is a translation; that translation is added to each position and
// cleared while blitting. The sprite is chosen for the quarter-pixel remainder.
void blitOutlines(QPainter& painter, const QPointF& origin, const TLaidOutText& laid, QRgb color, qreal width)
{
    TTextRenderCache& cache = TTextRenderCache::instance();
    const QTransform world = painter.worldTransform();
    const QPointF shift(world.dx(), world.dy());
    painter.setWorldTransform(QTransform());
    for (qsizetype i = 0; i < laid.runs.size(); ++i) {
        const QGlyphRun& run = laid.runs[i];
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype j = 0; j < glyphs.size(); ++j) {
            const QPointF device = origin + positions[j] + shift;
            const auto [x, qx] = quarterSplit(device.x());
            const auto [y, qy] = quarterSplit(device.y());
            const TOutlineSprite sprite = cache.outlineSprite(laid.fontIds[i], font, glyphs[j], color, width, qx, qy);
            // A null sprite is skipped.
            if (!sprite.image.isNull()) {
                painter.drawImage(QPointF(x + sprite.offset.x(), y + sprite.offset.y()), sprite.image);
            }
        }
    }
    // The transform is restored first, so the bars are stroked in the same coordinates as the
    // fill.
    painter.setWorldTransform(world);
    for (const QRectF& bar : laid.decorations) {
        painter.strokePath(
            [&] {
                QPainterPath p;
                p.addRect(bar.translated(origin));
                return p;
            }(),
            outlinePen(QColor::fromRgba(color), width));
    }
}

} // namespace

TAFont::TAFont(QPainter* canvas)
    : m_canvas(canvas)
{
}

void TAFont::InstallFaceSubstitutions()
{
    // The static flag makes the body run once per process; later calls return at once.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // Installed faces first as the show machines have them (Noto CJK), then
    // what every machine of ours has (WenQuanYi).
    const QStringList serif = QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
                                          QStringLiteral("AR PL UMing CN")}
        + CjkFallbackFamilies();
    // For sans faces the fallback families come first.
    const QStringList sans = CjkFallbackFamilies() + QStringList{QStringLiteral("AR PL UMing CN")};
    const QStringList latinSans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   QStringLiteral("DejaVu Sans")};
    const QStringList latinSerif = {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                                    QStringLiteral("DejaVu Serif")};
    const QStringList latinMono = {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                   QStringLiteral("DejaVu Sans Mono")};
    const QStringList serifFaces = {
        QStringLiteral("宋体"),        QStringLiteral("SimSun"),     QStringLiteral("新宋体"),
        QStringLiteral("NSimSun"),     QStringLiteral("仿宋"),       QStringLiteral("FangSong"),
        QStringLiteral("仿宋_GB2312"), QStringLiteral("楷体"),       QStringLiteral("KaiTi"),
        QStringLiteral("楷体_GB2312"), QStringLiteral("隶书"),       QStringLiteral("LiSu"),
        QStringLiteral("华文宋体"),    QStringLiteral("STSong"),     QStringLiteral("华文中宋"),
        QStringLiteral("STZhongsong"), QStringLiteral("华文楷体"),   QStringLiteral("STKaiti"),
        QStringLiteral("华文仿宋"),    QStringLiteral("STFangsong"), QStringLiteral("华文行楷"),
        QStringLiteral("华文新魏"),    QStringLiteral("华文隶书"),   QStringLiteral("方正舒体")};
    const QStringList sansFaces = {QStringLiteral("黑体"),     QStringLiteral("SimHei"),
                                   QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                                   QStringLiteral("幼圆"),     QStringLiteral("YouYuan"),
                                   QStringLiteral("等线"),     QStringLiteral("DengXian"),
                                   QStringLiteral("华文细黑"), QStringLiteral("STXihei"),
                                   QStringLiteral("华文黑体"), QStringLiteral("STHeiti"),
                                   QStringLiteral("华文彩云"), QStringLiteral("华文琥珀"),
                                   QStringLiteral("方正姚体")};
    for (const QString& face : serifFaces) {
        QFont::insertSubstitutions(face, serif);
    }
    for (const QString& face : sansFaces) {
        QFont::insertSubstitutions(face, sans);
    }
    // Latin faces try Latin substitutes first and then the CJK list, for characters the Latin ones
    // lack.
    for (const char* face : {"Arial", "Tahoma", "Verdana", "MS Sans Serif", "Microsoft Sans Serif", "Segoe UI"}) {
        QFont::insertSubstitutions(QLatin1StringView(face), latinSans + sans);
    }
    for (const char* face : {"Times New Roman", "MS Serif"}) {
        QFont::insertSubstitutions(QLatin1StringView(face), latinSerif + serif);
    }
    QFont::insertSubstitutions(QStringLiteral("Courier New"), latinMono + sans);
}

QFont TAFont::toQFont(const TFont& font)
{
    InstallFaceSubstitutions();
    QFont result(font.name());
    // Characters the named face lacks (a rare name's Extension A character)
    // come from the CJK faces in a known order, not from whatever face the
    // system's matcher ranks first.
    AddCjkFallbacks(result);
    // A positive height (a cell height) gives a negative size; its magnitude
    // is the nearest meaningful size.
    result.setPointSizeF(std::abs(font.size()));
    result.setBold(font.bold());
    result.setItalic(font.italic());
    result.setUnderline(font.underline());
    result.setStrikeOut(font.strikeOut());
    // Unhinted, unkerned glyphs at their design advances: the stored layouts
    // were made with anti-aliased, not grid-fitted text.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

// A one-entry cache: the same TFont drawn again skips toQFont. The returned reference stays valid
// until a call with a different font replaces it.
const QFont& TAFont::qtFont(const TFont& font) const
{
    if (!m_hasLastFont || !(font == m_lastFont)) {
        m_lastFont = font;
        m_lastQtFont = toQFont(font);
        m_hasLastFont = true;
    }
    return m_lastQtFont;
}

// Falls back from the canvas device to the primary screen and then to TFont's default.
int TAFont::canvasDpi() const
{
    if (m_canvas && m_canvas->device()) {
        return m_canvas->device()->logicalDpiY();
    }
    if (QGuiApplication::instance() && QGuiApplication::primaryScreen()) {
        return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    }
    return TFont::kDefaultPixelsPerInch;
}

void TAFont::DrawText(QPainter& graphics, const QString& text, qreal x, qreal y, qreal width, qreal height,
                      const TFont& font) const
{
    // Empty text, size 0 or an inactive painter draws nothing.
    if (text.isEmpty() || font.size() == 0 || !graphics.isActive()) {
        return;
    }
    const TAAShadow& shadow = m_effect.shadow();
    const TAAGradual& gradual = m_effect.gradual();
    const TAAOutline& outline = m_effect.outline();

    TTextRenderCache::TLayoutRequest request;
    request.text = text;
    request.font = qtFont(font);
    request.dpi = graphics.device()->logicalDpiY();
    request.width = width;
    request.height = height;
    request.formatFlags = m_formatFlags;
    request.alignment = m_alignment;
    request.layout = m_layout;
    const TLaidOutText laid = TTextRenderCache::instance().layout(request);
    // Nothing laid out returns before save, so no restore is needed.
    if (laid.runs.isEmpty() && laid.decorations.isEmpty()) {
        return;
    }
    const QPointF origin(x, y + kTextLowering);

    // Every return after this point comes after restore, so the transforms and hints set here
    // never leak to the caller.
    graphics.save();
    graphics.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Rotation is about the centre of the box. The mirrors are set after it, so they act on the
    // text first and the turn follows.
    if (m_effect.angle() != 0) {
        const QPointF centre(x + width / 2, y + height / 2);
        graphics.translate(centre);
        graphics.rotate(m_effect.angle());
        graphics.translate(-centre);
    }
    if (m_effect.horzMirror()) {
        // Reflects about the box's vertical centre line: px = x maps to x + width, and px = x +
        // width maps to x.
        graphics.translate(2 * x + width, 0);
        graphics.scale(-1, 1);
    }
    if (m_effect.vertMirror()) {
        graphics.translate(0, 2 * y + height);
        graphics.scale(1, -1);
    }

    // The gradient spans the laid-out box moved to the origin; otherwise the solid font colour
    // takes the effect alpha.
    const QBrush textBrush = gradual.enabled() ? gradientBrush(gradual, m_effect.alpha(), laid.box.translated(origin))
                                               : QBrush(ToQColor(m_effect.alpha(), font.color()));
    const QBrush shadowBrush(ToQColor(shadow.alpha(), shadow.color()));
    // The offset is applied in text coordinates, so it turns and mirrors with the text.
    const QPointF shadowOffset(shadow.offsetX(), shadow.offsetY());

    // Glyph images are made for upright text on whole device pixels; a
    // turned, mirrored or scaled surface takes the glyph paths.
    const bool upright = qFuzzyCompare(graphics.device()->devicePixelRatioF(), 1.0)
        && graphics.worldTransform().type() <= QTransform::TxTranslate;
    // Shadow first, so the text is painted over it.
    if (!outline.enabled() && upright) {
        if (shadow.enabled()) {
            drawRuns(graphics, origin + shadowOffset, laid, shadowBrush);
        }
        drawRuns(graphics, origin, laid, textBrush);
        graphics.restore();
        return;
    }

    const qreal penWidth = outline.penWidth();
    // A hollow outline with a gradient strokes in the gradient brush, and only the path road does
    // that.
    const bool gradientOutline = outline.hollow() && gradual.enabled();
    // The sprite road needs an outline, upright text, m_exactPipeline off and no gradient outline.
    const bool fast = outline.enabled() && upright && !m_exactPipeline && !gradientOutline;

    // Qt's glyph cache puts baselines on whole pixels. Upright text puts its
    // sprites and paths there too, so fill and outline meet and a text sits
    // on the same baseline whichever road draws it: how far a face's ascent
    // is from a whole pixel differs from font to font.
    QPointF snapped = origin;
    if (upright && !laid.runs.isEmpty() && !laid.runs.first().positions().isEmpty()) {
        // For upright text the world transform is a translation, so dy is the device shift. A
        // baseline at 20.3 moves by -0.3; one at 20.6 moves by +0.4.
        const qreal baseline = origin.y() + laid.runs.first().positions().first().y() + graphics.worldTransform().dy();
        snapped.ry() += std::round(baseline) - baseline;
    }

    if (fast) {
        if (shadow.enabled()) {
            drawRuns(graphics, snapped + shadowOffset, laid, shadowBrush);
        }
        // A hollow outline leaves the fill out.
        if (!outline.hollow()) {
            drawRuns(graphics, snapped, laid, textBrush);
        }
        // The outline colour takes the effect alpha as one ARGB value for the sprite cache.
        blitOutlines(graphics, snapped, laid, ToARGB(m_effect.alpha(), outline.color()), penWidth);
    } else {
        const QPainterPath path = textPath(snapped, laid);
        if (shadow.enabled()) {
            // The painter moves instead of the path, so the one path serves the shadow, fill and
            // stroke.
            graphics.translate(shadowOffset);
            graphics.fillPath(path, shadowBrush);
            graphics.translate(-shadowOffset);
        }
        // The fill is left out only when the outline is enabled and hollow.
        if (!outline.enabled() || !outline.hollow()) {
            graphics.fillPath(path, textBrush);
        }
        if (outline.enabled()) {
            const QBrush penBrush = gradientOutline ? textBrush : QBrush(ToQColor(m_effect.alpha(), outline.color()));
            graphics.strokePath(path, outlinePen(penBrush, penWidth));
        }
    }
    graphics.restore();
}

void TAFont::DrawText(const QString& text, qreal x, qreal y, qreal width, qreal height) const
{
    if (m_canvas) {
        // Does nothing without a canvas; otherwise it uses m_canvasFont.
        DrawText(*m_canvas, text, x, y, width, height, m_canvasFont);
    }
}

// Always lays out left-aligned from the top, whatever the alignment and layout, so the size does
// not depend on placement.
QSize TAFont::MeasureText(const QPaintDevice* device, const QString& text, const TFont& font, qreal maxWidth,
                          qreal maxHeight) const
{
    TTextRenderCache::TLayoutRequest request;
    request.text = text;
    request.font = qtFont(font);
    request.dpi = device ? device->logicalDpiY() : canvasDpi();
    request.width = maxWidth;
    request.height = maxHeight;
    request.formatFlags = m_formatFlags;
    request.alignment = taLeftJustify;
    request.layout = tlTop;
    // A font of size 0 measures as an empty box, which gives 1 × 1 before the extras.
    const QRectF box = font.size() == 0 ? QRectF() : TTextRenderCache::instance().layout(request).box;

    // Halves go to even, as the stored element sizes were computed.
    int width = int(std::nearbyint(box.width())) + 1;
    int height = int(std::nearbyint(box.height())) + 1;
    const TAAShadow& shadow = m_effect.shadow();
    if (shadow.enabled()) {
        width += shadow.offsetX();
        // offsetY 3 adds int(2.7) = 2; offsetY 4 adds 3.
        height += int(shadow.offsetY() * 0.9);
    }
    if (m_effect.outline().enabled()) {
        // The outline adds 2 px each way whatever its line size.
        width += 2;
        height += 2;
    }
    return QSize(width, height);
}

QSize TAFont::MeasureText(const QString& text, const TFont& font, qreal maxWidth, qreal maxHeight) const
{
    return MeasureText(m_canvas ? m_canvas->device() : nullptr, text, font, maxWidth, maxHeight);
}

int TAFont::TextWidth(const QString& text) const
{
    return MeasureText(text, m_canvasFont, 0, 0).width();
}

int TAFont::TextHeight(const QString& text) const
{
    return MeasureText(text, m_canvasFont, 0, 0).height();
}
