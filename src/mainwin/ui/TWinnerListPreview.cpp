// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TWinnerListPreview.h"

#include "core/settings/TSystemSettings.h"
#include "mainwin/ui/TMarqueeList.h"
#include "mainwin/ui/TMarqueeLook.h"
#include "render/ColorRules.h"

#include <QPainter>

#include <algorithm>

QImage WinnerListPreview(const TSystemSettings& settings, const QString& customMediaPath, const QString& title,
                         const QStringList& names, int width)
{
    TMarqueeLook look = TMarqueeLook::FromSettings(settings, customMediaPath);
    // The preview shows names only, whatever the display mode.
    look.PictureMode = false;
    look.TopPicture.clear();
    look.BottomPicture.clear();
    TMarqueeItem section;
    section.Title = title;
    section.Names = names;
    // One empty picture file per name keeps the two lists the same length.
    section.PictureFiles = QStringList(names.size());
    TMarqueeList list;
    list.setLook(look);
    // A window height of 0 leaves no transparent space above or below, so the picture is the
    // content alone.
    list.Build({section}, width, 0);
    // At least one row, so an empty content still makes a valid image.
    const int height = std::max(list.contentHeight(), 1);
    QImage image(list.width(), height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The window lays its background under the list as it scrolls.
    painter.fillRect(image.rect(), ToQColor(look.BackAlpha, look.BackColor));
    list.picture().drawPart(painter, 0, 0, height);
    return image;
}
