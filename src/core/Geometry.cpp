// SPDX-License-Identifier: GPL-3.0-or-later
#include "Geometry.h"

namespace Geometry {

QRect FitRect(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool keepAspect)
{
    if (!keepAspect || pictureWidth == 0 || pictureHeight == 0) {
        return QRect(0, 0, boxWidth, boxHeight);
    }
    const double ratio = double(pictureWidth) / double(pictureHeight);
    double w;
    double h;
    // A wider picture first fills the box's width, any other picture its height, and each shrinks
    // if the other side overflows. Example: 400x200 in a 100x100 box gives 100x50 at (0,25).
    if (pictureHeight < pictureWidth) {
        w = boxWidth;
        h = boxWidth / ratio;
        if (h > boxHeight) {
            w = ratio * boxHeight;
            h = boxHeight;
        }
    } else {
        w = ratio * boxHeight;
        h = boxHeight;
        if (w > boxWidth) {
            h = boxWidth / ratio;
            w = boxWidth;
        }
    }
    // Sizes are truncated before centring, so the offsets come from integer division of the
    // leftover space.
    const int iw = int(w);
    const int ih = int(h);
    return QRect((boxWidth - iw) / 2, (boxHeight - ih) / 2, iw, ih);
}

} // namespace Geometry
