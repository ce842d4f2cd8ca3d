// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TMarqueeLook.h"

#include "core/settings/TSystemSettings.h"
#include "render/EffectText.h"

namespace {

QString customPicture(const QString& folder, const QString& name)
{
    // An empty setting name means no picture, so it gives an empty path rather than the bare
    // folder; the folder and name are joined as they are, with no separator added.
    return name.isEmpty() ? QString() : folder + name;
}

} // namespace

TMarqueeLook TMarqueeLook::FromSettings(const TSystemSettings& settings, const QString& customMediaPath)
{
    // Works on a copy, so the defaults can be filled in without changing the caller's settings.
    TSystemSettings s = settings;
    s.ApplyDefaultLooks();

    TMarqueeLook look;
    // Any other display mode value shows names only.
    look.PictureMode = s.LotteryDispMode == 1;
    // A damaged text keeps what it could read; the list still shows.
    StringToFont(s.WinnerListFont, look.ListFont);
    StringToEffect(look.ListEffect, s.WinnerListEffect);
    StringToFont(s.WinnerTitleFont, look.TitleFont);
    StringToEffect(look.TitleEffect, s.WinnerTitleEffect);
    look.BackColor = s.WinnerBackColor;
    look.TitleColor1 = s.WinnerTitleColor1;
    look.TitleColor2 = s.WinnerTitleColor2;
    look.ListColor1 = s.WinnerListColor1;
    look.ListColor2 = s.WinnerListColor2;
    look.BackAlpha = s.WinnerBackAlpha;
    look.TitleAlpha = s.WinnerTitleAlpha;
    look.ListAlpha1 = s.WinnerListAlpha1;
    look.ListAlpha2 = s.WinnerListAlpha2;
    look.TitleStyle = s.WinnerTitleStyle;
    look.ListStyle = s.WinnerListStyle;
    look.ListAlign = s.WinnerListAlign;
    look.ListMaxCols = s.WinnerListMaxCols;
    look.ImageWidth = s.WinnerListImageWidth;
    look.CaptionVisible = s.WinnerListCaptionVisible;
    // Both pictures are looked up in the same custom media folder.
    look.TopPicture = customPicture(customMediaPath, s.WinnerTopPicture);
    look.BottomPicture = customPicture(customMediaPath, s.WinnerBottomPicture);
    return look;
}
