// SPDX-License-Identifier: GPL-3.0-or-later
#include "TTextRenderCache.h"

#include "TextTypes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>

namespace {

// The layout and glyph caches count one per entry; the sprite cache counts bytes, as
// outlineSprite's cost shows.
constexpr qsizetype kDefaultLayouts = 16384;
constexpr qsizetype kDefaultGlyphs = 8192;
constexpr qsizetype kDefaultSpriteBytes = 48 * 1024 * 1024;
// The number of distinct raw fonts fontId hands out before it empties every cache.
constexpr int kMaxFontIds = 4096;
// Lines and columns get a sixth of the em as padding at each end, the way the
// stored layouts were designed.
constexpr qreal kPaddingEm = 1.0 / 6.0;
// Used as the line width when not wrapping and as the start value of the box-edge minimum
// searches.
constexpr qreal kUnlimited = 1.0e6;
// Vertical text stands in cells of a fixed share of the em, whatever the
// font's line metrics say: Noto CJK's tall Latin ascent would otherwise
// space the same ideographs a quarter further apart than WenQuanYi does.
constexpr qreal kVerticalCellEm = 1.1726;
// An ideograph's ink is centred this far above its baseline (measured alike
// in WenQuanYi, Noto CJK and HanaMin), so each cell centres its character.
constexpr qreal kIdeographCentreEm = 0.35;

// A paint device that only carries a resolution, so layouts come out the same
// whichever surface they are drawn on later.
const QPaintDevice* dpiDevice(int dpi)
{
    // One 1×1 image per DPI, kept for the life of the process and shared by all layouts at that
    // DPI.
    static QHash<int, QImage> devices;
    auto it = devices.find(dpi);
    if (it == devices.end()) {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // Example: 96 dpi gives 96 / 0.0254 = 3779.5, rounded to 3780 dots per metre.
        const int dotsPerMeter = qRound(dpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        it = devices.insert(dpi, image);
    }
    return &it.value();
}

qreal emPixels(const QFont& font, int dpi)
{
    // Point-sized fonts convert to pixels, so 9 pt at 96 dpi gives 12 px; pixel-sized fonts use
    // their pixel size as is.
    return font.pointSizeF() > 0 ? font.pointSizeF() * dpi / 72.0 : qreal(font.pixelSize());
}

QString withLineSeparators(const QString& text)
{
    QString result = text;
    // CRLF is replaced first so it becomes one separator rather than two; QTextLayout breaks lines
    // at U+2028 rather than at newline characters.
    result.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    result.replace(u'\n', QChar::LineSeparator);
    result.replace(u'\r', QChar::LineSeparator);
    return result;
}

} // namespace

size_t qHash(const TTextRenderCache::TLayoutKey& k, size_t seed)
{
    return qHashMulti(seed, k.text, k.font, k.dpi, k.width, k.height, k.formatFlags, k.alignment, k.layout);
}

size_t qHash(const TTextRenderCache::TSpriteKey& k, size_t seed)
{
    return qHashMulti(seed, k.fontId, k.glyph, k.color, k.penQuarters, k.quarterX, k.quarterY);
}

TTextRenderCache& TTextRenderCache::instance()
{
    // Built on first call and shared by all callers.
    static TTextRenderCache cache;
    return cache;
}

TTextRenderCache::TTextRenderCache()
{
    setLimits(kDefaultLayouts, kDefaultGlyphs, kDefaultSpriteBytes);
}

void TTextRenderCache::setLimits(qsizetype layouts, qsizetype glyphs, qsizetype spriteBytes)
{
    m_layouts.setMaxCost(layouts);
    m_glyphs.setMaxCost(glyphs);
    m_sprites.setMaxCost(spriteBytes);
}

void TTextRenderCache::clear()
{
    m_layouts.clear();
    m_glyphs.clear();
    m_sprites.clear();
    // Font ids go with the caches because glyph and sprite keys embed them.
    m_fontIds.clear();
}

int TTextRenderCache::fontId(const QRawFont& font)
{
    // Family, style name, pixel size, weight and style are joined with unit separators, so raw
    // fonts equal in all five share one id.
    const QString key = font.familyName() % u'\x1f' % font.styleName() % u'\x1f' % QString::number(font.pixelSize())
        % u'\x1f' % QString::number(font.weight()) % u'\x1f' % QString::number(int(font.style()));
    auto it = m_fontIds.constFind(key);
    if (it != m_fontIds.constEnd()) {
        return it.value();
    }
    if (m_fontIds.size() >= kMaxFontIds) {
        // Ids are only meaningful inside the caches: start all of them afresh.
        clear();
    }
    // Ids are dense from 0 in first-seen order.
    const int id = int(m_fontIds.size());
    m_fontIds.insert(key, id);
    return id;
}

TLaidOutText TTextRenderCache::layout(const TLayoutRequest& request)
{
    TLayoutKey key{request.text,   request.font,        request.dpi,       request.width,
                   request.height, request.formatFlags, request.alignment, request.layout};
    // A hit returns a copy of the cached layout.
    if (const TLaidOutText* cached = m_layouts.object(key)) {
        return *cached;
    }
    const qsizetype idsBefore = m_fontIds.size();
    TLaidOutText laid = buildLayout(request);
    // If fontId reached its cap during buildLayout, clear() emptied m_fontIds and the caches, so
    // runs laid out before the reset carry ids that now mean nothing; laying out once more gives
    // fresh ids.
    if (m_fontIds.size() < idsBefore) {
        // The font ids were reset while laying out; this layout's ids are stale.
        laid = buildLayout(request);
    }
    // Inserted at the default cost of one per layout.
    m_layouts.insert(std::move(key), new TLaidOutText(laid));
    return laid;
}

TLaidOutText TTextRenderCache::buildLayout(const TLayoutRequest& request)
{
    TLaidOutText out;
    // Empty text gives no runs and a null box; that result is cached like any other.
    if (request.text.isEmpty()) {
        return out;
    }
    // The font is bound to the DPI-only device so its metrics follow request.dpi rather than the
    // screen.
    QFont font(request.font, dpiDevice(request.dpi));
    if (request.formatFlags & ffDirectionVertical) {
        layoutVertical(request, font, out);
    } else {
        layoutHorizontal(request, font, out);
    }
    // Decorations are stripped from the runs because layoutHorizontal emits them as rectangles;
    // fontIds ends up with one entry per run, index for index.
    for (QGlyphRun& run : out.runs) {
        run.setUnderline(false);
        run.setStrikeOut(false);
        run.setOverline(false);
        out.fontIds.append(fontId(run.rawFont()));
    }
    return out;
}

void TTextRenderCache::layoutHorizontal(const TLayoutRequest& request, const QFont& font, TLaidOutText& out)
{
    const QPaintDevice* device = dpiDevice(request.dpi);
    const QFontMetricsF metrics(font, device);
    // Example: a 12 px em gives 2 px of padding at each end.
    const qreal pad = emPixels(request.font, request.dpi) * kPaddingEm;
    // Wrapping needs a width, and a width of 0 means unlimited.
    const bool wrap = request.width > 0 && !(request.formatFlags & ffNoWrap);
    const bool rightToLeft = request.formatFlags & ffDirectionRightToLeft;

    QTextLayout layout(withLineSeparators(request.text), font, device);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);

    QList<QTextLine> lines;
    qreal total = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        // Wrapped lines get the width minus both paddings, but at least 1 px so a very narrow box
        // still lays out.
        line.setLineWidth(wrap ? qMax<qreal>(request.width - 2 * pad, 1) : kUnlimited);
        // Lines are stacked from y = 0; the vertical offset is added later, once the total height
        // is known.
        line.setPosition(QPointF(0, total));
        total += line.height();
        widest = qMax(widest, line.naturalTextWidth());
        lines.append(line);
    }
    layout.endLayout();

    // The box is as wide as the widest line plus padding, even when the requested width is larger.
    const qreal boxWidth = widest + 2 * pad;
    const qreal areaWidth = request.width > 0 ? request.width : boxWidth;
    const qreal areaHeight = request.height > 0 ? request.height : total;
    qreal top = 0;
    // tlTop leaves top at 0. Example for tlCenter: an area of 100 with 40 of text gives top 30;
    // taller text gives a negative top.
    if (request.layout == tlCenter) {
        top = (areaHeight - total) / 2;
    } else if (request.layout == tlBottom) {
        top = areaHeight - total;
    }

    int alignment = request.alignment;
    // Under right-to-left, left and right justification swap, so they name the line's start and
    // end.
    if (rightToLeft && alignment != taCenter) {
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    }
    qreal boxLeft = kUnlimited;
    const qreal underline = metrics.underlinePos();
    const qreal strike = metrics.strikeOutPos();
    const qreal thickness = qMax<qreal>(metrics.lineWidth(), 1);
    for (QTextLine& line : lines) {
        const qreal natural = line.naturalTextWidth();
        qreal x = pad;
        if (alignment == taCenter) {
            // Centred lines use no padding.
            x = (areaWidth - natural) / 2;
        } else if (alignment == taRightJustify) {
            x = areaWidth - pad - natural;
        }
        line.setPosition(QPointF(x, top + line.y()));
        // boxLeft ends as the smallest line start minus padding, so the box follows the widest
        // line.
        boxLeft = qMin(boxLeft, x - pad);
        out.runs.append(line.glyphRuns());
        // line.y() already includes top, so the baseline is in area coordinates.
        const qreal baseline = line.y() + line.ascent();
        if (font.underline() && natural > 0) {
            // The underline spans the line's natural width, centred underlinePos below the
            // baseline; the strikeout below sits strikeOutPos above it, and both are at least 1 px
            // thick.
            out.decorations.append(QRectF(x, baseline + underline - thickness / 2, natural, thickness));
        }
        if (font.strikeOut() && natural > 0) {
            out.decorations.append(QRectF(x, baseline - strike - thickness / 2, natural, thickness));
        }
    }
    // Without lines boxLeft would still be kUnlimited, hence 0.
    out.box = QRectF(lines.isEmpty() ? 0 : boxLeft, top, boxWidth, total);
}

// Vertical text: the characters stand upright, top to bottom, in columns that
// follow one another left to right (right to left with the RTL flag).
void TTextRenderCache::layoutVertical(const TLayoutRequest& request, const QFont& font, TLaidOutText& out)
{
    const QPaintDevice* device = dpiDevice(request.dpi);
    const qreal em = emPixels(request.font, request.dpi);
    const qreal pad = em * kPaddingEm;
    // Square cells: a column is as wide as a character is tall.
    const qreal step = em * kVerticalCellEm;
    const qreal columnWidth = step;
    // Example: a 12 px em gives step 14.07 and baseline 7.04 + 4.2 = 11.24 from the cell top.
    const qreal baseline = step / 2 + em * kIdeographCentreEm;
    const bool wrap = request.height > 0 && !(request.formatFlags & ffNoWrap);
    // A column always has room for at least one cell, even when the height is below one step.
    const qreal room = wrap ? qMax<qreal>(request.height - 2 * pad, step) : kUnlimited;

    struct TCell
    {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal ascent = 0;
    };
    QList<QList<TCell>> columns(1);
    const QString text = withLineSeparators(request.text);
    // Walks grapheme clusters so a base character and its combining marks share one cell.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QString grapheme = text.mid(start, end - start);
        start = end;
        // A hard break starts a new column; consecutive breaks leave empty columns that still take
        // width.
        if (grapheme == QString(QChar::LineSeparator)) {
            columns.append(QList<TCell>());
            continue;
        }
        // Overflow starts a new column but never leaves one empty. Example: with room 50 and step
        // 14, three cells fit (42) and the fourth (56) wraps.
        if ((columns.last().size() + 1) * step > room && !columns.last().isEmpty()) {
            columns.append(QList<TCell>());
        }
        // Each grapheme is laid out alone to get its runs, width and ascent.
        QTextLayout cellLayout(grapheme, font, device);
        QTextOption option;
        option.setUseDesignMetrics(true);
        cellLayout.setTextOption(option);
        cellLayout.beginLayout();
        QTextLine line = cellLayout.createLine();
        line.setLineWidth(kUnlimited);
        cellLayout.endLayout();
        columns.last().append(TCell{line.glyphRuns(), line.naturalTextWidth(), line.ascent()});
    }

    qreal longest = 0;
    for (const QList<TCell>& column : columns) {
        longest = qMax(longest, column.size() * step);
    }
    // Every column counts toward the block width, empty ones included.
    const qreal blockWidth = columns.size() * columnWidth;
    const qreal areaWidth = request.width > 0 ? request.width : blockWidth;
    const qreal areaHeight = request.height > 0 ? request.height : longest + 2 * pad;
    qreal left = 0;
    // Here the roles swap: the layout places the column block horizontally, and the alignment
    // places each column vertically below.
    if (request.layout == tlCenter) {
        left = (areaWidth - blockWidth) / 2;
    } else if (request.layout == tlBottom) {
        left = areaWidth - blockWidth;
    }
    const bool rightToLeft = request.formatFlags & ffDirectionRightToLeft;
    qreal boxTop = kUnlimited;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        // Right-to-left mirrors the slots: the first column goes to the rightmost one.
        const qsizetype slot = rightToLeft ? columns.size() - 1 - c : c;
        const qreal columnX = left + slot * columnWidth;
        const qreal length = columns[c].size() * step;
        qreal y = pad;
        if (request.alignment == taCenter) {
            y = (areaHeight - length) / 2;
        } else if (request.alignment == taRightJustify) {
            y = areaHeight - pad - length;
        }
        boxTop = qMin(boxTop, y - pad);
        for (const TCell& cell : columns[c]) {
            // The cell is centred across the column, and the glyph's baseline moves from its own
            // ascent to the cell's shared baseline.
            const QPointF shift(columnX + (columnWidth - cell.width) / 2, y + baseline - cell.ascent);
            // Each run is taken by value so its positions can be shifted before appending.
            for (QGlyphRun run : cell.runs) {
                QList<QPointF> positions = run.positions();
                for (QPointF& p : positions) {
                    p += shift;
                }
                run.setPositions(positions);
                out.runs.append(run);
            }
            y += step;
        }
    }
    // The box top is the smallest column start minus padding; its height is the longest column
    // plus padding, whatever the alignment.
    out.box = QRectF(left, boxTop, blockWidth, longest + 2 * pad);
}

QPainterPath TTextRenderCache::glyphPath(int fontId, const QRawFont& font, quint32 glyph)
{
    // The font id fills the high 32 bits and the glyph index the low ones, so one glyph index in
    // two fonts gives two keys.
    const quint64 key = (quint64(quint32(fontId)) << 32) | glyph;
    if (const QPainterPath* cached = m_glyphs.object(key)) {
        return *cached;
    }
    QPainterPath path = font.pathForGlyph(glyph);
    // Font outlines are designed for the non-zero rule; overlapping contours
    // of CJK glyphs would otherwise show holes.
    path.setFillRule(Qt::WindingFill);
    m_glyphs.insert(key, new QPainterPath(path));
    return path;
}

TOutlineSprite TTextRenderCache::outlineSprite(int fontId, const QRawFont& font, quint32 glyph, QRgb color,
                                               qreal penWidth, int quarterX, int quarterY)
{
    // The pen width enters the key in quarter pixels: 1.05 and 1.1 both give 4, so they share the
    // sprite stroked with the first width asked for.
    TSpriteKey key{fontId, glyph, color, qRound(penWidth * 4), quarterX, quarterY};
    if (const TOutlineSprite* cached = m_sprites.object(key)) {
        return *cached;
    }
    TOutlineSprite sprite;
    // The glyph is shifted by its quarter-pixel phase so the sprite's antialiasing matches where
    // it lands.
    const QPainterPath path = glyphPath(fontId, font, glyph).translated(quarterX / 4.0, quarterY / 4.0);
    // An empty path, as for a space, leaves a null image, which is cached too.
    if (!path.isEmpty()) {
        // The bounds are grown by the full pen width on every side.
        const QRectF bounds = path.boundingRect().adjusted(-penWidth, -penWidth, penWidth, penWidth);
        // The offset is floored and the far edges ceiled, so the image covers the bounds in whole
        // pixels; the offset is the image's top-left relative to the glyph origin.
        sprite.offset = QPoint(int(std::floor(bounds.left())), int(std::floor(bounds.top())));
        const QSize size(int(std::ceil(bounds.right())) - sprite.offset.x(),
                         int(std::ceil(bounds.bottom())) - sprite.offset.y());
        sprite.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        sprite.image.fill(Qt::transparent);
        QPainter painter(&sprite.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-sprite.offset);
        QPen pen(QColor::fromRgba(color), penWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(path, pen);
    }
    // The cost is in bytes, with a floor of 64 so empty sprites still count toward the limit.
    const qsizetype cost = qMax<qsizetype>(sprite.image.sizeInBytes(), 64);
    m_sprites.insert(key, new TOutlineSprite(sprite), cost);
    return sprite;
}
