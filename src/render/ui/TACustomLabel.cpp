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

QSize TACustomLabel::AutoSizeExtent()
{
    QString text = GetCaption();
    if (text.isEmpty()) {
        text = QStringLiteral("A");
    }
    PrepareRenderer(nullptr, textFont());
    const QSize measured = renderer().MeasureText(this, text, textFont(), 0, 0);
    const int frame = 2 * border();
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
        PrepareRenderer(&graphics, FittedFont());
        const int b = border();
        renderer().DrawText(GetCaption(), b + m_offset, b + m_offset, width() - 2 * b, height() - 2 * b);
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
