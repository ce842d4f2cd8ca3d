// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Small rules the picture elements, the button, the track bar and the
// spectrum share.
namespace ScenePaint {

// The element's own Visible flag: a child whose scene is not on screen yet
// still counts as shown, one that was hidden explicitly does not.
bool ElementShown(const QWidget& element);

// Round to the nearest integer, halves to even (the stored layouts were made
// with that rounding).
int RoundHalfEven(double value);

} // namespace ScenePaint
