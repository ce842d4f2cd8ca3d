// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMarqueeLace.h"

#include <algorithm>

TMarqueeLace::TMarqueeLace(TNotifyEvent onChange)
    : TNotifyClass(std::move(onChange))
{
}

TMarqueeLace& TMarqueeLace::operator=(const TMarqueeLace& other)
{
    // Assign's result is ignored; if the base step fails, the lace fields keep their old values.
    Assign(other);
    return *this;
}

bool TMarqueeLace::Assign(const TNotifyClass& source, QString* error)
{
    if (!TNotifyClass::Assign(source, error)) {
        return false;
    }
    // Relies on source being a TMarqueeLace. Copying onto itself is harmless, so there is no self
    // check, and no notification is sent.
    const auto& s = static_cast<const TMarqueeLace&>(source);
    m_laceStyle = s.m_laceStyle;
    m_width = s.m_width;
    m_beginColor = s.m_beginColor;
    m_endColor = s.m_endColor;
    m_alpha = s.m_alpha;
    m_gradualMode = s.m_gradualMode;
    m_graduaWidth = s.m_graduaWidth;
    return true;
}

const char* TMarqueeLace::className() const
{
    return staticMetaObject.className();
}

bool TMarqueeLace::operator==(const TMarqueeLace& o) const
{
    return m_laceStyle == o.m_laceStyle && m_width == o.m_width && m_beginColor == o.m_beginColor
        && m_endColor == o.m_endColor && m_alpha == o.m_alpha && m_gradualMode == o.m_gradualMode
        && m_graduaWidth == o.m_graduaWidth;
}

QList<qreal> TMarqueeLace::DashPattern(TLaceStyle style)
{
    // Every list has even length, so dashes and gaps alternate. Example: lsStyle1 at width 2 gives
    // a 10 px dash and a 2 px gap, a period of 12 px.
    switch (style) {
    case lsStyle1:
        return {5, 1};
    case lsStyle2:
        return {3, 0.5, 3, 3};
    case lsStyle3:
        return {2, 0.5, 2, 0.5, 2, 2};
    case lsStyle4:
        return {1, 1};
    case lsStyle5:
        return {0.5, 1, 1.5, 1, 5, 2};
    case lsStyle6:
        return {1, 1, 5, 1, 1, 2};
    case lsStyle7:
        return {0.5, 1, 0.5, 1, 5, 1};
    default:
        return {};
    }
}

void TMarqueeLace::setLaceStyle(TLaceStyle style)
{
    m_laceStyle = style;
    Changed();
}

void TMarqueeLace::setWidth(quint8 width)
{
    // Example: 0 stores 1 and 25 stores kMaxWidth.
    m_width = std::clamp<quint8>(width, 1, kMaxWidth);
    Changed();
}

void TMarqueeLace::setBeginColor(TColor color)
{
    m_beginColor = color;
    Changed();
}

void TMarqueeLace::setEndColor(TColor color)
{
    m_endColor = color;
    Changed();
}

void TMarqueeLace::setAlpha(quint8 alpha)
{
    m_alpha = alpha;
    Changed();
}

void TMarqueeLace::setGradualMode(TGradualMode mode)
{
    m_gradualMode = mode;
    Changed();
}

void TMarqueeLace::setGraduaWidth(quint8 width)
{
    // Stored without a range check; 0 is accepted.
    m_graduaWidth = width;
    Changed();
}
