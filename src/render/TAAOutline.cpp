// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAAOutline.h"

// Implements the outline settings. Assign copies the base state through TEnabledClass::Assign and
// then colour, line size and the hollow flag directly. Equality also compares the enabled state.
// Each setter calls Changed only when the value differs, so setting the current value stays quiet.
TAAOutline::TAAOutline(TNotifyEvent onChange)
    : TEnabledClass(std::move(onChange))
{
}

TAAOutline& TAAOutline::operator=(const TAAOutline& other)
{
    Assign(other);
    return *this;
}

bool TAAOutline::Assign(const TNotifyClass& source, QString* error)
{
    if (!TEnabledClass::Assign(source, error)) {
        return false;
    }
    // source must be a TAAOutline; the base Assign has already accepted it.
    const auto& s = static_cast<const TAAOutline&>(source);
    m_color = s.m_color;
    m_lineSize = s.m_lineSize;
    m_hollow = s.m_hollow;
    return true;
}

const char* TAAOutline::className() const
{
    return staticMetaObject.className();
}

bool TAAOutline::operator==(const TAAOutline& o) const
{
    return enabled() == o.enabled() && m_color == o.m_color && m_lineSize == o.m_lineSize && m_hollow == o.m_hollow;
}

void TAAOutline::setColor(TColor color)
{
    if (m_color != color) {
        m_color = color;
        Changed();
    }
}

void TAAOutline::setLineSize(quint8 lineSize)
{
    if (m_lineSize != lineSize) {
        m_lineSize = lineSize;
        Changed();
    }
}

void TAAOutline::setHollow(bool hollow)
{
    if (m_hollow != hollow) {
        m_hollow = hollow;
        Changed();
    }
}
