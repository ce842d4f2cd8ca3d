// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TOptionPreviews.h"

#include "mainwin/ui/TMarqueeList.h"
#include "render/ColorRules.h"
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

QImage WinnerList(const TMarqueeLook& look, const QString& title, const QStringList& names, int width)
{
    TMarqueeItem section;
    section.Title = title;
    section.Names = names;
    section.PictureFiles = QStringList(names.size());
    TMarqueeList list;
    list.setLook(look);
    list.Build({section}, width, 0);
    const int height = std::max(list.contentHeight(), 1);
    QImage image(list.width(), height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The window lays its background under the list as it scrolls.
    painter.fillRect(image.rect(), ToQColor(look.BackAlpha, look.BackColor));
    list.picture().drawPart(painter, 0, 0, height);
    return image;
}

} // namespace OptionPreviews
