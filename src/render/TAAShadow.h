// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TEnabledClass.h"
#include "TextTypes.h"

// Drop shadow: a copy of the glyphs in its own colour and opacity, offset in
// the text's own coordinates.
class TAAShadow : public TEnabledClass
{
    // Holds the drop-shadow settings of a text, with colour, alpha and two offsets exposed as
    // properties by name. The enabled flag comes from TEnabledClass. Copy construction is
    // member-wise; assignment goes through Assign.
    Q_GADGET
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(quint8 Alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(quint8 OffsetX READ offsetX WRITE setOffsetX)
    Q_PROPERTY(quint8 OffsetY READ offsetY WRITE setOffsetY)

public:
    explicit TAAShadow(TNotifyEvent onChange = {});
    TAAShadow(const TAAShadow& other) = default;
    TAAShadow& operator=(const TAAShadow& other);

    bool Assign(const TNotifyClass& source, QString* error = nullptr) override;
    const char* className() const override;
    bool operator==(const TAAShadow& other) const;

    TColor color() const { return m_color; }
    void setColor(TColor color);
    quint8 alpha() const { return m_alpha; }
    void setAlpha(quint8 alpha);
    // Unsigned, so the shadow can only move 0–255 px right and down. Measuring adds offsetX to the
    // width and 0.9 × offsetY to the height.
    quint8 offsetX() const { return m_offsetX; }
    void setOffsetX(quint8 offsetX);
    quint8 offsetY() const { return m_offsetY; }
    void setOffsetY(quint8 offsetY);

private:
    TColor m_color = 0;
    quint8 m_alpha = 50;
    quint8 m_offsetX = 4;
    quint8 m_offsetY = 3;
};
Q_DECLARE_METATYPE(TAAShadow)
