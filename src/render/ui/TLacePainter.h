// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TMarqueeLace.h"

#include <QImage>
#include <QRect>

#include <array>

class QPainter;

// Draws a marquee's lace: four dashed lines along a frame whose dashes run
// clockwise as the phase grows. A stroked dashed line with a gradient pen per
// 10 ms tick would cost more than the rest of the marquee, so each side keeps
// two images made once: its gradient-filled line and a dash "tape" one dash
// period longer than the side. A frame is the line masked by the window of
// the tape that the phase selects: two blits per side.
class TLacePainter
{
public:
    // frame: left, top as the rectangle's top-left; right = left + width,
    // bottom = top + height (the lines run inside it).
    void Paint(QPainter& graphics, const TMarqueeLace& lace, const QRect& frame, qreal phase);
    // How often the side images were rebuilt (tests).
    int buildCount() const { return m_buildCount; }

private:
    struct TSide
    {
        QRect area;
        bool vertical = false;
        int sign = 1; // dash offset = sign × phase
        QImage line;
        QImage tape;
        QImage scratch;
    };
    void build(const TMarqueeLace& lace, const QRect& frame);

    TMarqueeLace m_key;
    QRect m_frame;
    bool m_built = false;
    int m_period = 1; // whole pixels after which the dash tape repeats
    std::array<TSide, 4> m_sides;
    int m_buildCount = 0;
};
