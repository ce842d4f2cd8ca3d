// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>

// A text shaped and placed in its layout rectangle; coordinates are relative
// to the rectangle's top-left corner, glyph positions on the baseline.
struct TLaidOutText
{
    QList<QGlyphRun> runs;
    QList<int> fontIds; // per run, identifies the run's raw font in the caches
    QList<QRectF> decorations; // underline and strike-out bars
    QRectF box; // the measured text box, including the side padding
};

// A stroked glyph rendered once: blitted with its top-left at the glyph's
// whole-pixel origin plus offset.
struct TOutlineSprite
{
    QImage image;
    QPoint offset;
};

// Process-wide caches of the text renderer (user-interface thread only):
// laid-out texts, glyph outlines per (font, glyph), and outline sprites per
// (font, glyph, colour, pen width, sub-pixel position). All are LRU caches
// with a cap, so a long show does not grow memory without limit.
class TTextRenderCache
{
public:
    struct TLayoutRequest
    {
        QString text;
        QFont font;
        int dpi = 96;
        qreal width = 0; // 0: unlimited
        qreal height = 0; // 0: unlimited
        quint32 formatFlags = 0;
        int alignment = 0; // TAlignment
        int layout = 0; // TTextLayout
    };

    static TTextRenderCache& instance();

    TLaidOutText layout(const TLayoutRequest& request);
    QPainterPath glyphPath(int fontId, const QRawFont& font, quint32 glyph);
    // Sub-pixel positions are in quarter pixels (0..3).
    TOutlineSprite outlineSprite(int fontId, const QRawFont& font, quint32 glyph, QRgb color, qreal penWidth,
                                 int quarterX, int quarterY);

    void clear();
    // Caps: number of laid-out texts, number of glyph outlines, bytes of sprites.
    void setLimits(qsizetype layouts, qsizetype glyphs, qsizetype spriteBytes);
    qsizetype layoutCount() const { return m_layouts.size(); }
    qsizetype glyphCount() const { return m_glyphs.size(); }
    qsizetype spriteBytes() const { return m_sprites.totalCost(); }

private:
    TTextRenderCache();
    int fontId(const QRawFont& font);
    TLaidOutText buildLayout(const TLayoutRequest& request);
    void layoutHorizontal(const TLayoutRequest& request, const QFont& font, TLaidOutText& out);
    void layoutVertical(const TLayoutRequest& request, const QFont& font, TLaidOutText& out);

    struct TLayoutKey
    {
        QString text;
        QFont font;
        int dpi;
        qreal width;
        qreal height;
        quint32 formatFlags;
        int alignment;
        int layout;
        bool operator==(const TLayoutKey&) const = default;
    };
    friend size_t qHash(const TLayoutKey& key, size_t seed);

    struct TSpriteKey
    {
        int fontId;
        quint32 glyph;
        QRgb color;
        int penQuarters;
        int quarterX;
        int quarterY;
        bool operator==(const TSpriteKey&) const = default;
    };
    friend size_t qHash(const TSpriteKey& key, size_t seed);

    QCache<TLayoutKey, TLaidOutText> m_layouts;
    QCache<quint64, QPainterPath> m_glyphs;
    QCache<TSpriteKey, TOutlineSprite> m_sprites;
    QHash<QString, int> m_fontIds;
};
