// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAEffectText.h"

TAEffectText::TAEffectText(QWidget* parent)
    : TATextControl(parent)
{
    m_effect.setOwner(this);
}

void TAEffectText::setEffect(const TAEffect& effect)
{
    // Calls ContentChanged() even when passed its own effect, so an effect edited in place still
    // triggers a redraw; Assign is skipped only because copying onto itself is pointless.
    if (&effect != &m_effect) {
        m_effect.Assign(effect);
    }
    ContentChanged();
}

void TAEffectText::setAlignment(TAlignment alignment)
{
    if (m_alignment != alignment) {
        m_alignment = alignment;
        ContentChanged();
    }
}

void TAEffectText::setTextLayout(TTextLayout layout)
{
    if (m_layout != layout) {
        m_layout = layout;
        ContentChanged();
    }
}

void TAEffectText::setDirection(TFormatDirection direction)
{
    if (m_direction == direction) {
        return;
    }
    m_direction = direction;
    // Only the vertical bit of the renderer's format flags is toggled; the other flags are kept as
    // they are.
    quint32 flags = m_renderer.formatFlags();
    if (direction == fdVertical) {
        flags |= ffDirectionVertical;
    } else {
        flags &= ~quint32(ffDirectionVertical);
    }
    m_renderer.setFormatFlags(flags);
    ContentChanged();
}

// Direction is not copied here: setDirection already put it into the renderer's format flags,
// which persist between paints.
void TAEffectText::PrepareRenderer(QPainter* canvas, const TFont& font)
{
    m_renderer.setCanvas(canvas);
    m_renderer.setCanvasFont(font);
    m_renderer.setEffect(m_effect);
    m_renderer.setAlignment(m_alignment);
    m_renderer.setLayout(m_layout);
}
