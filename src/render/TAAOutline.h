// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TEnabledClass.h"
#include "TextTypes.h"

// Glyph outline; the pen is LineSize × 0.5 + 1 pixels wide. Hollow leaves the
// glyph interiors unfilled.
class TAAOutline : public TEnabledClass
{
    // Holds the outline settings of a text. The three properties are reachable by name through the
    // meta-object system, and the enabled flag comes from TEnabledClass. penWidth turns the stored
    // line size into the stroke width that the drawing code uses.
    Q_GADGET
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(quint8 LineSize READ lineSize WRITE setLineSize)
    Q_PROPERTY(bool Hollow READ hollow WRITE setHollow)

public:
    explicit TAAOutline(TNotifyEvent onChange = {});
    TAAOutline(const TAAOutline& other) = default;
    TAAOutline& operator=(const TAAOutline& other);

    bool Assign(const TNotifyClass& source, QString* error = nullptr) override;
    const char* className() const override;
    bool operator==(const TAAOutline& other) const;

    TColor color() const { return m_color; }
    void setColor(TColor color);
    quint8 lineSize() const { return m_lineSize; }
    void setLineSize(quint8 lineSize);
    bool hollow() const { return m_hollow; }
    void setHollow(bool hollow);

    // LineSize 0 gives 1.0 px, 1 gives 1.5 px and 4 gives 3.0 px; at most 128.5 px for 255.
    qreal penWidth() const { return m_lineSize * 0.5 + 1.0; }

private:
    TColor m_color = 255; // red
    quint8 m_lineSize = 1;
    bool m_hollow = false;
};
Q_DECLARE_METATYPE(TAAOutline)
