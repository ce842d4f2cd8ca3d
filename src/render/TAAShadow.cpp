// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAAShadow.h"

// Implements the shadow settings. Assign copies the base state and then colour, alpha and both
// offsets without notifying. Equality compares these together with the enabled state. Each setter
// reports through Changed only when its value differs.
TAAShadow::TAAShadow(TNotifyEvent onChange)
    : TEnabledClass(std::move(onChange))
{
}

TAAShadow& TAAShadow::operator=(const TAAShadow& other)
{
    Assign(other);
    return *this;
}

bool TAAShadow::Assign(const TNotifyClass& source, QString* error)
{
    if (!TEnabledClass::Assign(source, error)) {
        return false;
    }
    // source must be a TAAShadow; the base Assign has already accepted it.
    const auto& s = static_cast<const TAAShadow&>(source);
    m_color = s.m_color;
    m_alpha = s.m_alpha;
    m_offsetX = s.m_offsetX;
    m_offsetY = s.m_offsetY;
    return true;
}

const char* TAAShadow::className() const
{
    return staticMetaObject.className();
}

// Two shadows that are both disabled still differ if their colour, alpha or offsets differ.
bool TAAShadow::operator==(const TAAShadow& o) const
{
    return enabled() == o.enabled() && m_color == o.m_color && m_alpha == o.m_alpha && m_offsetX == o.m_offsetX
        && m_offsetY == o.m_offsetY;
}

void TAAShadow::setColor(TColor color)
{
    if (m_color != color) {
        m_color = color;
        Changed();
    }
}

void TAAShadow::setAlpha(quint8 alpha)
{
    if (m_alpha != alpha) {
        m_alpha = alpha;
        Changed();
    }
}

void TAAShadow::setOffsetX(quint8 offsetX)
{
    if (m_offsetX != offsetX) {
        m_offsetX = offsetX;
        Changed();
    }
}

void TAAShadow::setOffsetY(quint8 offsetY)
{
    if (m_offsetY != offsetY) {
        m_offsetY = offsetY;
        Changed();
    }
}
