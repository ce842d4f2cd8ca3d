// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAEffect.h"

// Implements the effect set of one text. Each constructor ends by pointing the shadow, gradient
// and outline callbacks at this object's DoChange, so an edit made inside any sub-effect is
// reported as a change of the TAEffect. Assign copies the scalar fields directly and then assigns
// each sub-effect. The sub-effect setters always call Changed, whereas the scalar setters call it
// only when the value differs. Equality covers all seven members.
TAEffect::TAEffect(TNotifyEvent onChange)
    : TNotifyClass(std::move(onChange))
{
    wireSubEffects();
}

TAEffect::TAEffect(const TAEffect& other)
    : TNotifyClass(other)
    , m_shadow(other.m_shadow)
    , m_gradual(other.m_gradual)
    , m_outline(other.m_outline)
    , m_alpha(other.m_alpha)
    , m_angle(other.m_angle)
    , m_horzMirror(other.m_horzMirror)
    , m_vertMirror(other.m_vertMirror)
{
    // Done after the member copies so that the copied sub-effects report to this object.
    wireSubEffects();
}

TAEffect& TAEffect::operator=(const TAEffect& other)
{
    Assign(other);
    return *this;
}

void TAEffect::wireSubEffects()
{
    // The callbacks point at this object, so copies rewire their own.
    const TNotifyEvent forward = [this](TNotifyClass* sender) { DoChange(sender); };
    m_shadow.setOnChange(forward);
    m_gradual.setOnChange(forward);
    m_outline.setOnChange(forward);
}

bool TAEffect::Assign(const TNotifyClass& source, QString* error)
{
    if (!TNotifyClass::Assign(source, error)) {
        return false;
    }
    const auto& s = static_cast<const TAEffect&>(source);
    m_alpha = s.m_alpha;
    m_angle = s.m_angle;
    m_horzMirror = s.m_horzMirror;
    m_vertMirror = s.m_vertMirror;
    // The sub-effects are assigned after the scalars; their Assign results are not checked.
    m_shadow.Assign(s.m_shadow);
    m_gradual.Assign(s.m_gradual);
    m_outline.Assign(s.m_outline);
    return true;
}

const char* TAEffect::className() const
{
    return staticMetaObject.className();
}

bool TAEffect::operator==(const TAEffect& o) const
{
    // State kept in TNotifyClass does not take part in equality.
    return m_shadow == o.m_shadow && m_gradual == o.m_gradual && m_outline == o.m_outline && m_alpha == o.m_alpha
        && m_angle == o.m_angle && m_horzMirror == o.m_horzMirror && m_vertMirror == o.m_vertMirror;
}

void TAEffect::setShadow(const TAAShadow& shadow)
{
    // Changed is called even when the new sub-effect equals the current one.
    m_shadow.Assign(shadow);
    Changed();
}

void TAEffect::setGradual(const TAAGradual& gradual)
{
    m_gradual.Assign(gradual);
    Changed();
}

void TAEffect::setOutline(const TAAOutline& outline)
{
    m_outline.Assign(outline);
    Changed();
}

void TAEffect::setAlpha(quint8 alpha)
{
    if (m_alpha != alpha) {
        m_alpha = alpha;
        Changed();
    }
}

void TAEffect::setAngle(qint16 angle)
{
    if (m_angle != angle) {
        m_angle = angle;
        Changed();
    }
}

void TAEffect::setHorzMirror(bool mirror)
{
    if (m_horzMirror != mirror) {
        m_horzMirror = mirror;
        Changed();
    }
}

void TAEffect::setVertMirror(bool mirror)
{
    if (m_vertMirror != mirror) {
        m_vertMirror = mirror;
        Changed();
    }
}
