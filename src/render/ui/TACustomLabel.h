// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TAEffectText.h"

// The label behaviour shared by the system labels, the custom labels and the
// couplets: text offset, outline frame and auto-size.
class TACustomLabel : public TAEffectText
{
    Q_OBJECT
    Q_PROPERTY(int Offset READ offset WRITE setOffset)
    Q_PROPERTY(bool OutLineVisible READ outLineVisible WRITE setOutLineVisible)
    Q_PROPERTY(TColor OutLineColor READ outLineColor WRITE setOutLineColor)

public:
    explicit TACustomLabel(QWidget* parent = nullptr);

    // Shifts the text right and down, pixels.
    int offset() const { return m_offset; }
    virtual void setOffset(int offset);
    bool outLineVisible() const { return m_outLineVisible; }
    virtual void setOutLineVisible(bool visible);
    TColor outLineColor() const { return m_outLineColor; }
    virtual void setOutLineColor(TColor color);

    // Extra height auto-size gives a vertical text.
    int verticalAllowance() const { return m_verticalAllowance; }
    void setVerticalAllowance(int pixels) { m_verticalAllowance = pixels; }

    // The size auto-size gives the current caption, font and effect.
    QSize AutoSizeExtent();

    // Fitting (set by the draw window, never stored): a one-line text wider
    // than the element (or than the auto-size width limit) is drawn in a
    // smaller font, down to kFitFloor of its size. Beyond that it wraps onto
    // a second line (a third at most), shrinking further only as far as the
    // box's height needs, never below kFitMinPixels. Nothing is cut off with
    // "…": a name on stage must be read whole. A text that fits keeps its
    // font.
    static constexpr qreal kFitFloor = 0.6;
    static constexpr int kFitMinPixels = 10;
    static constexpr int kFitMaxLines = 3;
    bool fitText() const { return m_fitText; }
    void setFitText(bool on);
    // Widest auto-size may make the element while fitting; 0: no limit.
    int maxAutoWidth() const { return m_maxAutoWidth; }
    void setMaxAutoWidth(int pixels);
    // The font and text a paint draws now.
    struct TFitted
    {
        TFont font;
        QString text;
        bool shrunk = false;
        // Broken into lines (text holds the line feeds).
        bool wrapped = false;
    };
    TFitted Fitted();

    void ContentChanged() override;
    void AdjustSize() override;

protected:
    void Paint(QPainter& graphics) override;

private:
    int m_offset = 0;
    bool m_outLineVisible = false;
    TColor m_outLineColor = kBlack;
    int m_verticalAllowance = 0;
    bool m_fitText = false;
    int m_maxAutoWidth = 0;

    // The text fitted into the width; room is the width the text may take,
    // heightRoom the height wrapped lines may take (0: no limit).
    TFitted fitInto(const QString& text, const TFont& font, int room, int heightRoom);
    // The text in the given number of lines of about equal width, broken
    // where a reader expects a break.
    QString splitIntoLines(const QString& text, const TFont& font, int lines);
    int measureWidth(const QString& text, const TFont& font);
};
