// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/ui/TMarqueeLook.h"
#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/TextTypes.h"

#include <QImage>
#include <QSize>
#include <QStringList>

class QPainter;

// The options dialog's previews, drawn by the painters the draw screen and
// the winner window use themselves, so a preview never shows a look the
// screen does not have.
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

// The winner window's list: one section (title bar and names) laid out for
// width on the window's background, as tall as it comes out.
QImage WinnerList(const TMarqueeLook& look, const QString& title, const QStringList& names, int width);

} // namespace OptionPreviews
