// SPDX-License-Identifier: GPL-3.0-or-later
#include "TACustomLabel.h"

#include "render/ColorRules.h"

#include <QPainter>

TACustomLabel::TACustomLabel(QWidget* parent)
    : TAEffectText(parent)
{
}

void TACustomLabel::setOffset(int offset)
{
    if (m_offset != offset) {
        m_offset = offset;
        ContentChanged();
    }
}

void TACustomLabel::setOutLineVisible(bool visible)
{
    if (m_outLineVisible != visible) {
        m_outLineVisible = visible;
        ContentChanged();
    }
}

void TACustomLabel::setOutLineColor(TColor color)
{
    if (m_outLineColor != color) {
        m_outLineColor = color;
        ContentChanged();
    }
}

void TACustomLabel::setFitText(bool on)
{
    if (m_fitText != on) {
        m_fitText = on;
        ContentChanged();
    }
}

void TACustomLabel::setMaxAutoWidth(int pixels)
{
    pixels = qMax(pixels, 0);
    if (m_maxAutoWidth != pixels) {
        m_maxAutoWidth = pixels;
        ContentChanged();
    }
}

int TACustomLabel::measureWidth(const QString& text, const TFont& font)
{
    return renderer().MeasureText(this, text, font, 0, 0).width();
}

TACustomLabel::TFitted TACustomLabel::fitInto(const QString& text, const TFont& font, int room)
{
    TFitted fitted{font, text};
    if (text.isEmpty() || text.contains(u'\n') || room <= 0) {
        return fitted;
    }
    // An element of fixed size must hold the line's height too: faces differ
    // in line height (Noto CJK sets taller lines than WenQuanYi), and a
    // tip line that fits one face's box would be cut off in the other's.
    // The line may run into the frame (its box has space above and below
    // the ink), not past the element.
    const int roomHeight = autoSize() ? 0 : height();
    // The width with the effect's allowances; the height of the line box
    // alone, since a shadow a pixel or two below the line's descent space
    // cuts off no ink.
    const auto measure = [this, &text](const TFont& f) {
        return QSize(renderer().MeasureText(this, text, f, 0, 0).width(), TAFont().MeasureText(this, text, f, 0, 0).height());
    };
    const auto fits = [room, roomHeight](QSize s) {
        return s.width() <= room && (roomHeight <= 0 || s.height() <= roomHeight);
    };
    PrepareRenderer(nullptr, font);
    QSize extent = measure(font);
    if (fits(extent)) {
        return fitted;
    }
    // Shrink in proportion to the larger overflow, then step down until it
    // fits or the floor.
    const int pixels = qAbs(font.height());
    const int floor = qMin(pixels, qMax(kFitMinPixels, int(pixels * kFitFloor + 0.5)));
    int size = pixels;
    while (size > floor && !fits(extent)) {
        int next = size - 1;
        if (extent.width() > room) {
            next = qMin(next, int(qint64(size) * room / extent.width()));
        }
        if (roomHeight > 0 && extent.height() > roomHeight) {
            next = qMin(next, int(qint64(size) * roomHeight / extent.height()));
        }
        size = qMax(floor, next);
        fitted.font.setHeight(-size);
        extent = measure(fitted.font);
    }
    fitted.shrunk = true;
    if (extent.width() <= room) {
        return fitted;
    }
    // Still too wide at the floor: as many characters as fit, then "…".
    const QString ellipsis = QStringLiteral("…");
    int low = 0;
    int high = int(text.size());
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (measureWidth(text.left(mid) + ellipsis, fitted.font) <= room) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    // Never cut a surrogate pair in two.
    if (low > 0 && text.at(low - 1).isHighSurrogate()) {
        --low;
    }
    fitted.text = text.left(low) + ellipsis;
    fitted.elided = true;
    return fitted;
}

TACustomLabel::TFitted TACustomLabel::Fitted()
{
    const QString text = GetCaption();
    const TFont font = FittedFont();
    if (!m_fitText) {
        return {font, text};
    }
    const int inner = autoSize() ? m_maxAutoWidth : width();
    if (inner <= 0) {
        return {font, text};
    }
    return fitInto(text, font, inner - 2 * border() - m_offset);
}

QSize TACustomLabel::AutoSizeExtent()
{
    QString text = GetCaption();
    if (text.isEmpty()) {
        text = QStringLiteral("A");
    }
    PrepareRenderer(nullptr, textFont());
    QSize measured = renderer().MeasureText(this, text, textFont(), 0, 0);
    const int frame = 2 * border();
    if (m_fitText && m_maxAutoWidth > 0 && measured.width() + frame > m_maxAutoWidth) {
        const TFitted fitted = fitInto(text, textFont(), m_maxAutoWidth - frame - m_offset);
        PrepareRenderer(nullptr, fitted.font);
        measured = renderer().MeasureText(this, fitted.text, fitted.font, 0, 0);
        measured.setWidth(qMin(measured.width(), m_maxAutoWidth - frame));
    }
    int h = measured.height() + frame;
    if (direction() == fdVertical) {
        h += m_verticalAllowance;
    }
    return {measured.width() + frame, h};
}

void TACustomLabel::ContentChanged()
{
    if (autoSize() && !loading()) {
        const QSize extent = AutoSizeExtent();
        if (extent != size()) {
            resize(extent);
        }
    }
    update();
}

void TACustomLabel::AdjustSize()
{
    ContentChanged();
}

void TACustomLabel::Paint(QPainter& graphics)
{
    if (elementVisible() && userVisible()) {
        FillBackground(graphics);
        const TFitted fitted = Fitted();
        PrepareRenderer(&graphics, fitted.font);
        const int b = border();
        renderer().DrawText(fitted.text, b + m_offset, b + m_offset, width() - 2 * b, height() - 2 * b);
        mutableRenderer().setCanvas(nullptr);
        if (m_outLineVisible) {
            graphics.save();
            graphics.setRenderHint(QPainter::Antialiasing, false);
            graphics.setPen(QPen(ToQColor(stratAlpha(), m_outLineColor), 1));
            graphics.setBrush(Qt::NoBrush);
            graphics.drawRect(QRectF(b / 2.0, b / 2.0, width() - b, height() - b));
            graphics.restore();
        }
    }
    TAGraphicControl::Paint(graphics);
}
