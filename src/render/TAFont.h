// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TAEffect.h"
#include "TFont.h"
#include "TextTypes.h"

#include <QFont>
#include <QSize>
#include <QString>

class QPainter;
class QPaintDevice;

// Draws and measures a text with an effect set: shadow, gradient fill,
// outline (optionally hollow), opacity, rotation and mirroring. Owners copy
// their effect, alignment and layout into it right before drawing.
//
// Outlined text normally takes the fast road: glyph fills through Qt's glyph
// cache and outlines blitted from cached sprites of stroked glyphs. Where that
// would look different (hollow text with a gradient, a rotated, mirrored or
// scaled surface) it fills and strokes the glyph paths instead.
class TAFont
{
public:
    explicit TAFont(QPainter* canvas = nullptr);

    // Makes the Windows faces that stored settings name ("宋体", "黑体", ...)
    // resolve to installed CJK faces. Called once at start; harmless again.
    static void InstallFaceSubstitutions();
    // The Qt font for a stored font, at its point size.
    static QFont toQFont(const TFont& font);

    QPainter* canvas() const { return m_canvas; }
    void setCanvas(QPainter* canvas) { m_canvas = canvas; }
    // The font of the canvas forms (DrawText without a font, TextWidth, ...).
    const TFont& canvasFont() const { return m_canvasFont; }
    void setCanvasFont(const TFont& font) { m_canvasFont = font; }

    TAEffect& effect() { return m_effect; }
    const TAEffect& effect() const { return m_effect; }
    void setEffect(const TAEffect& effect) { m_effect.Assign(effect); }
    TAlignment alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment) { m_alignment = alignment; }
    TTextLayout layout() const { return m_layout; }
    void setLayout(TTextLayout layout) { m_layout = layout; }
    quint32 formatFlags() const { return m_formatFlags; }
    void setFormatFlags(quint32 flags) { m_formatFlags = flags; }

    // Always fill and stroke glyph paths (reference and comparison).
    bool exactPipeline() const { return m_exactPipeline; }
    void setExactPipeline(bool exact) { m_exactPipeline = exact; }

    void DrawText(QPainter& graphics, const QString& text, qreal x, qreal y, qreal width, qreal height,
                  const TFont& font) const;
    // On the canvas with the canvas font; nothing without a canvas.
    void DrawText(const QString& text, qreal x, qreal y, qreal width, qreal height) const;

    // Size of the text box plus one pixel, with the shadow and outline
    // allowances. A limit of 0 means unlimited; device only gives the DPI
    // (null: the screen's).
    QSize MeasureText(const QPaintDevice* device, const QString& text, const TFont& font, qreal maxWidth,
                      qreal maxHeight) const;
    QSize MeasureText(const QString& text, const TFont& font, qreal maxWidth, qreal maxHeight) const;
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

private:
    int canvasDpi() const;
    const QFont& qtFont(const TFont& font) const;

    QPainter* m_canvas = nullptr;
    TFont m_canvasFont;
    TAEffect m_effect;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlCenter;
    quint32 m_formatFlags = 0;
    bool m_exactPipeline = false;
    // The last font converted: owners draw many texts in one font.
    mutable TFont m_lastFont;
    mutable QFont m_lastQtFont;
    mutable bool m_hasLastFont = false;
};
