// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextTypes.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QRgb>

// Alphas are percentages 0..100 (above 100 counts as 100); the result is a
// 0xAARRGGBB value with A = alpha × 255 div 100.
QRgb ToARGB(quint8 alphaPercent, TColor color);
QColor ToQColor(quint8 alphaPercent, TColor color);

// Turns the hue of every pixel by shift × 360 / 255 degrees in place, with
// the integer arithmetic the stored skins were tuned with. Grey pixels and
// alpha stay as they are; shift 0 changes nothing.
void ShiftHue(QImage& picture, quint8 shift);

// The brush of a two-colour fill over box in a gradual style: along the
// style's direction from first to second (the centre styles back to first),
// the diagonals from corner to corner whatever the box's aspect. gsRadial has
// no linear form and runs like gsHorizontal here (a painter that can fill the
// rectangle-shaped radial does that itself); an empty box gives first alone.
QBrush GradientBrush(TextTypes::TGradualStyle style, const QColor& first, const QColor& second, const QRectF& box);

// The fill of a winner-list cell under a fill style (0 rows alternate,
// 1 columns alternate, 2 both, 3 all the first colour, 4 all the second,
// 5 and above no fill: an invalid colour).
QColor WinnerCellColor(quint8 style, int row, int column, const QColor& first, const QColor& second);
