// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace Geometry {

// Places a picture of the given size in a box. Without keepAspect, or for a
// picture with a zero side, the whole box. Otherwise the largest rectangle of
// the picture's aspect that fits, centred; fractions are truncated.
QRect FitRect(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool keepAspect);

} // namespace Geometry
