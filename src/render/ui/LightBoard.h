// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/AnimationTypes.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

// The geometry and colour pattern of a light board, free of any widget.
namespace LightBoard {

// Lamp count a board never exceeds.
constexpr int kMaxLamps = 1000;
// The text the text shapes show when the caption is empty.
QString DefaultText();

// Columns drawn: a static text widens the board so that every character
// has a lamp (within kMaxLamps).
int EffectiveCols(TLightShape shape, int cols, int rows, int textLength);

// The lamp rectangle of row r, column c.
QRectF Cell(int r, int c, int cols, int rows, QSize size, int border, int rowSpacing, int colSpacing);

// The colour offset k of a lamp; tmRandom has none (the caller draws one).
int ColorOffset(TTransformMode mode, int r, int c, int cols, int rows);

// The 1-based character of the text a text lamp shows; 0 for none.
int CharacterIndex(TLightShape shape, int r, int c, int cols, int rows, int boardCols, int textLength, int counter);

// The lamp outline in the cell; a text lamp takes its character and font.
QPainterPath LampPath(TLightShape shape, const QRectF& cell, const QString& character = {}, const QFont& font = {});
// The point the glow runs towards.
QPointF LampCentre(TLightShape shape, const QRectF& cell, const QPainterPath& path);

} // namespace LightBoard
