// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TextTypes.h"

#include <QMetaType>

// One colour of a light board's palette: the lamp's edge colour, its centre
// colour and the opacity of its glow.
class TColorItem
{
    Q_GADGET
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(TColor CenterColor READ centerColor WRITE setCenterColor)
    Q_PROPERTY(quint8 Alpha READ alpha WRITE setAlpha)

public:
    TColorItem() = default;
    TColorItem(TColor color, TColor centerColor, quint8 alpha);

    void Assign(const TColorItem& source) { *this = source; }
    bool operator==(const TColorItem& other) const = default;

    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }
    TColor centerColor() const { return m_centerColor; }
    void setCenterColor(TColor color) { m_centerColor = color; }
    // Percent.
    quint8 alpha() const { return m_alpha; }
    void setAlpha(quint8 alpha) { m_alpha = alpha; }

private:
    TColor m_color = 0;
    TColor m_centerColor = 0xFFFFFF;
    quint8 m_alpha = 100;
};
Q_DECLARE_METATYPE(TColorItem)
