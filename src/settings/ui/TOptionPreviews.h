// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/TextTypes.h"

#include <QSize>
#include <QString>

class QPainter;

// The options dialog's rolling preview, drawn by the draw screen's own display
// list, so the preview never shows a look the screen does not have. (The
// winner-list preview comes from the winner window's side: the options
// dialog's winner list painter.)
namespace OptionPreviews {

// The rolling display's looks as the options dialog's controls hold them.
struct TRollLook
{
    TFont Font;
    TAEffect Effect;
    TColor CellColor = 0;
    quint8 CellAlpha = 0; // percent
    quint8 Spacing = 0;
    TAlignment Alignment = taCenter;
    TTextLayout Layout = tlCenter;
    int OffsetX = 0;
    int OffsetY = 0;
};

// One candidate text in one cell of the draw window's display list, painted
// over the whole of size.
void PaintRoll(QPainter& painter, const QSize& size, const TRollLook& look, const QString& text);

} // namespace OptionPreviews
