// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAAGradual.h"

// Implements the gradient settings. Construction hands the change callback to TEnabledClass.
// Assign copies the base state through TEnabledClass::Assign and then the four fields directly,
// without notifying. Equality compares the enabled state and all four fields. Each setter calls
// Changed only when the value really differs.
TAAGradual::TAAGradual(TNotifyEvent onChange)
    : TEnabledClass(std::move(onChange))
{
}

TAAGradual& TAAGradual::operator=(const TAAGradual& other)
{
    Assign(other);
    return *this;
}

bool TAAGradual::Assign(const TNotifyClass& source, QString* error)
{
    if (!TEnabledClass::Assign(source, error)) {
        return false;
    }
    // source must be a TAAGradual; the base Assign has already accepted it.
    const auto& s = static_cast<const TAAGradual&>(source);
    m_style = s.m_style;
    m_startColor = s.m_startColor;
    m_endColor = s.m_endColor;
    m_reverse = s.m_reverse;
    return true;
}

const char* TAAGradual::className() const
{
    return staticMetaObject.className();
}

bool TAAGradual::operator==(const TAAGradual& o) const
{
    return enabled() == o.enabled() && m_style == o.m_style && m_startColor == o.m_startColor
        && m_endColor == o.m_endColor && m_reverse == o.m_reverse;
}

void TAAGradual::setStyle(TGradualStyle style)
{
    if (m_style != style) {
        m_style = style;
        Changed();
    }
}

void TAAGradual::setStartColor(TColor color)
{
    if (m_startColor != color) {
        m_startColor = color;
        Changed();
    }
}

void TAAGradual::setEndColor(TColor color)
{
    if (m_endColor != color) {
        m_endColor = color;
        Changed();
    }
}

void TAAGradual::setReverse(bool reverse)
{
    if (m_reverse != reverse) {
        m_reverse = reverse;
        Changed();
    }
}
