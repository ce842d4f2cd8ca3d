// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TAEffect.h"
#include "render/TAFont.h"
#include "render/ui/TATextControl.h"

// A text element drawn with the effect font: effect set, alignment, layout
// and text direction.
class TAEffectText : public TATextControl
{
    Q_OBJECT
    Q_PROPERTY(TAEffect Effect READ effect WRITE setEffect)
    Q_PROPERTY(TextTypes::TAlignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(TextTypes::TTextLayout Layout READ textLayout WRITE setTextLayout)
    Q_PROPERTY(SceneTypes::TFormatDirection Direction READ direction WRITE setDirection)

public:
    explicit TAEffectText(QWidget* parent = nullptr);

    const TAEffect& effect() const { return m_effect; }
    virtual void setEffect(const TAEffect& effect);
    TAlignment alignment() const { return m_alignment; }
    virtual void setAlignment(TAlignment alignment);
    TTextLayout textLayout() const { return m_layout; }
    virtual void setTextLayout(TTextLayout layout);
    TFormatDirection direction() const { return m_direction; }
    virtual void setDirection(TFormatDirection direction);

    // The renderer, set up with this element's effect, alignment, layout and
    // direction (its canvas is set only while painting).
    const TAFont& renderer() const { return m_renderer; }

protected:
    // Copies the effect, alignment and layout into the renderer.
    void PrepareRenderer(QPainter* canvas, const TFont& font);
    TAFont& mutableRenderer() { return m_renderer; }

private:
    TAFont m_renderer;
    TAEffect m_effect;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlCenter;
    TFormatDirection m_direction = fdHorizontal;
};
