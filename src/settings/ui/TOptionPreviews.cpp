// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TOptionPreviews.h"

#include "render/ui/list/TATextImageList.h"

#include <QPainter>

namespace OptionPreviews {

void PaintRoll(QPainter& painter, const QSize& size, const TRollLook& look, const QString& text)
{
    // A hidden element of its own: nothing of it reaches the screen but
    // what it paints here.
    TATextImageList list;
    list.setTextFont(look.Font);
    list.setEffect(look.Effect);
    list.setCellColor(look.CellColor);
    list.setCellAlpha(look.CellAlpha);
    list.setSpacing(look.Spacing);
    list.setTextAlignment(look.Alignment);
    list.setTextLayout(look.Layout);
    list.setTextOffsetX(look.OffsetX);
    list.setTextOffsetY(look.OffsetY);
    // The caller formats the sample as the draw does.
    list.setFormatNames(false);
    list.resize(size);
    list.Add(text);
    list.PaintTo(painter);
}

} // namespace OptionPreviews
