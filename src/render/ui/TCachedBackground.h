// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TextTypes.h"

#include <QImage>
#include <QSize>

class QPainter;
class TAGraphicControl;

// An element's translucent background rendered once and blitted by every
// paint of an animated element, instead of filling a gradient per tick.
class TCachedBackground
{
public:
    // Draws the element's background (nothing when it has none).
    void Paint(QPainter& graphics, const TAGraphicControl& element);

private:
    struct TKey
    {
        QSize size;
        TColor color = 0;
        quint8 startAlpha = 0;
        quint8 endAlpha = 0;
        TGradualStyle style = gsHorizontal;
        bool operator==(const TKey&) const = default;
    };
    TKey m_key;
    QImage m_image;
};
