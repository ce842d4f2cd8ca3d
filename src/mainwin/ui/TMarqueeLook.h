// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/TextTypes.h"

#include <QString>

struct TSystemSettings;

// The winner list's copies of the settings, taken when the window shows or
// the options change, so a list being shown keeps one consistent look.
struct TMarqueeLook
{
    bool PictureMode = false; // "LotteryDispMode" 1: photos with captions
    TFont ListFont;
    TAEffect ListEffect;
    TFont TitleFont;
    TAEffect TitleEffect;
    TColor BackColor = 128;
    TColor TitleColor1 = 4227327;
    TColor TitleColor2 = 255;
    TColor ListColor1 = 0;
    TColor ListColor2 = 0;
    quint8 BackAlpha = 20;
    quint8 TitleAlpha = 80;
    quint8 ListAlpha1 = 10;
    quint8 ListAlpha2 = 3;
    quint8 TitleStyle = 1; // 0 left to right, 1 top to bottom, 2 left-centre-right, 3 top-centre-bottom
    quint8 ListStyle = 0; // 0 rows, 1 columns, 2 both alternate, 3 colour 1, 4 colour 2, 5 no fill
    quint8 ListAlign = 0; // 0 centre, 1 left, 2 right
    quint8 ListMaxCols = 5;
    int ImageWidth = 320; // 0: photos at their own width
    bool CaptionVisible = true;
    QString TopPicture; // full path; empty for none
    QString BottomPicture; // full path; empty for none

    // Fonts and effects missing from the settings take the program's
    // default looks. Pictures are looked up in customMediaPath.
    static TMarqueeLook FromSettings(const TSystemSettings& settings, const QString& customMediaPath);
};
