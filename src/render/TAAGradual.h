// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TEnabledClass.h"
#include "TextTypes.h"

// Two-colour gradient fill spanning the measured text box.
class TAAGradual : public TEnabledClass
{
    // Holds the gradient settings of a text. Q_GADGET and the four Q_PROPERTY entries let the
    // meta-object system read and write style, colours and reverse by name; the enabled flag comes
    // from TEnabledClass. Copy construction is member-wise, while copy assignment goes through
    // Assign. The declared metatype lets TAEffect expose the whole object as one property.
    Q_GADGET
    Q_PROPERTY(TextTypes::TGradualStyle Style READ style WRITE setStyle)
    Q_PROPERTY(TColor StartColor READ startColor WRITE setStartColor)
    Q_PROPERTY(TColor EndColor READ endColor WRITE setEndColor)
    Q_PROPERTY(bool Reverse READ reverse WRITE setReverse)

public:
    explicit TAAGradual(TNotifyEvent onChange = {});
    TAAGradual(const TAAGradual& other) = default;
    TAAGradual& operator=(const TAAGradual& other);

    bool Assign(const TNotifyClass& source, QString* error = nullptr) override;
    const char* className() const override;
    bool operator==(const TAAGradual& other) const;

    TGradualStyle style() const { return m_style; }
    void setStyle(TGradualStyle style);
    TColor startColor() const { return m_startColor; }
    void setStartColor(TColor color);
    TColor endColor() const { return m_endColor; }
    void setEndColor(TColor color);
    // When set, the drawing code swaps start and end colours before building the brush.
    bool reverse() const { return m_reverse; }
    void setReverse(bool reverse);

private:
    TGradualStyle m_style = gsHorizontal;
    TColor m_startColor = 4227327; // orange
    TColor m_endColor = 65535; // yellow
    bool m_reverse = false;
};
Q_DECLARE_METATYPE(TAAGradual)
