// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Enumerations of the text renderer. Their ordinals are stored (effect texts,
// scene templates), so the order never changes; the names are streamed.
namespace TextTypes {
Q_NAMESPACE

enum TGradualStyle : quint8 {
    gsHorizontal,
    gsVertical,
    gsHorCenter,
    gsVerCenter,
    gsLeftDiagonal,
    gsRightDiagonal,
    gsRadial
};
Q_ENUM_NS(TGradualStyle)

enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TTextLayout : quint8 { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)

enum TFontPitch : quint8 { fpDefault, fpVariable, fpFixed };
Q_ENUM_NS(TFontPitch)

// Font style bits, the layout the stored font texts use.
enum TFontStyleBit : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// String-format flags that the renderer honours.
enum TFormatFlag : quint32 {
    ffDirectionRightToLeft = 0x0001,
    ffDirectionVertical = 0x0002,
    ffNoWrap = 0x1000,
};

} // namespace TextTypes

using enum TextTypes::TGradualStyle;
using enum TextTypes::TAlignment;
using enum TextTypes::TTextLayout;
using enum TextTypes::TFontPitch;
using enum TextTypes::TFontStyleBit;
using enum TextTypes::TFormatFlag;
using TextTypes::TAlignment;
using TextTypes::TFontPitch;
using TextTypes::TGradualStyle;
using TextTypes::TTextLayout;

// Windows colour value: 0x00BBGGRR, system colours negative.
using TColor = qint32;

// The alignment and vertical layout a setting stores as a number (text list
// and winner list alike): 0 centre, 1 left or top, 2 right or bottom; any
// other number counts as centre.
constexpr TAlignment AlignmentFromSetting(int setting)
{
    return setting == 1 ? taLeftJustify : setting == 2 ? taRightJustify : taCenter;
}

constexpr TTextLayout LayoutFromSetting(int setting)
{
    return setting == 1 ? tlTop : setting == 2 ? tlBottom : tlCenter;
}
