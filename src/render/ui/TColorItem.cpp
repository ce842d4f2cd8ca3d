// SPDX-License-Identifier: GPL-3.0-or-later
#include "TColorItem.h"

// The values are stored as given; the alpha is not checked against any range.
TColorItem::TColorItem(TColor color, TColor centerColor, quint8 alpha)
    : m_color(color)
    , m_centerColor(centerColor)
    , m_alpha(alpha)
{
}
