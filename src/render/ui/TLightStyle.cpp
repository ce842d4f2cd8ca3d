// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLightStyle.h"

#include <algorithm>

ILightTextHost::~ILightTextHost() = default;

TLightStyle::TLightStyle(TNotifyEvent onChange)
    : TNotifyClass(std::move(onChange))
{
}

// Caption, font name and style are read through the getters, so copying a host-bound style
// captures the host's current values. m_host is not copied, so the copy holds those values itself.
TLightStyle::TLightStyle(const TLightStyle& other)
    : TNotifyClass(other)
    , m_lightShape(other.m_lightShape)
    , m_brightness(other.m_brightness)
    , m_outLineAlpha(other.m_outLineAlpha)
    , m_borderLineAlpha(other.m_borderLineAlpha)
    , m_caption(other.caption())
    , m_fontName(other.fontName())
    , m_style(other.style())
{
}

TLightStyle& TLightStyle::operator=(const TLightStyle& other)
{
    // The target keeps its own host; if it is bound, the text values are written into that host.
    // Assign's result is ignored.
    Assign(other);
    return *this;
}

bool TLightStyle::Assign(const TNotifyClass& source, QString* error)
{
    // The base part is assigned first; if that fails, none of this class's fields change.
    if (!TNotifyClass::Assign(source, error)) {
        return false;
    }
    // Self-assignment stops after the base step, so a bound style does not write its host's values
    // back into the host.
    if (&source == this) {
        return true;
    }
    // Relies on source being a TLightStyle.
    const auto& s = static_cast<const TLightStyle&>(source);
    m_lightShape = s.m_lightShape;
    m_brightness = s.m_brightness;
    m_outLineAlpha = s.m_outLineAlpha;
    m_borderLineAlpha = s.m_borderLineAlpha;
    // Read through the getters into locals, so a bound source supplies its host's values. Assign
    // itself calls no Changed.
    const QString caption = s.caption();
    const QString fontName = s.fontName();
    const int style = s.style();
    if (m_host) {
        m_host->setLightCaption(caption);
        m_host->setLightFontName(fontName);
        m_host->setLightFontStyle(style);
    } else {
        m_caption = caption;
        m_fontName = fontName;
        m_style = style;
    }
    return true;
}

const char* TLightStyle::className() const
{
    return staticMetaObject.className();
}

bool TLightStyle::operator==(const TLightStyle& o) const
{
    return m_lightShape == o.m_lightShape && m_brightness == o.m_brightness && m_outLineAlpha == o.m_outLineAlpha
        && m_borderLineAlpha == o.m_borderLineAlpha && caption() == o.caption() && fontName() == o.fontName()
        && style() == o.style();
}

void TLightStyle::setLightShape(TLightShape shape)
{
    if (m_lightShape != shape) {
        m_lightShape = shape;
        Changed();
    }
}

void TLightStyle::setBrightness(quint8 brightness)
{
    // Clamped before the comparison. Example: 150 stores 100 and notifies only if the value was
    // not already 100.
    brightness = std::min<quint8>(brightness, 100);
    if (m_brightness != brightness) {
        m_brightness = brightness;
        Changed();
    }
}

void TLightStyle::setOutLineAlpha(quint8 alpha)
{
    if (m_outLineAlpha != alpha) {
        m_outLineAlpha = alpha;
        Changed();
    }
}

void TLightStyle::setBorderLineAlpha(quint8 alpha)
{
    if (m_borderLineAlpha != alpha) {
        m_borderLineAlpha = alpha;
        Changed();
    }
}

QString TLightStyle::caption() const
{
    // These text values carry no change notification. While bound, they live only in the host, and
    // the local copy is left untouched.
    return m_host ? m_host->lightCaption() : m_caption;
}

void TLightStyle::setCaption(const QString& caption)
{
    if (m_host) {
        m_host->setLightCaption(caption);
    } else {
        m_caption = caption;
    }
}

QString TLightStyle::fontName() const
{
    return m_host ? m_host->lightFontName() : m_fontName;
}

void TLightStyle::setFontName(const QString& name)
{
    if (m_host) {
        m_host->setLightFontName(name);
    } else {
        m_fontName = name;
    }
}

int TLightStyle::style() const
{
    return m_host ? m_host->lightFontStyle() : m_style;
}

void TLightStyle::setStyle(int style)
{
    if (m_host) {
        m_host->setLightFontStyle(style);
    } else {
        m_style = style;
    }
}
