// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Enumerations of the animated scene elements (marquee text, colour lights).
// Their ordinals are stored in scene templates, so the order never changes;
// the names are streamed.
namespace AnimationTypes {
Q_NAMESPACE

// Dash pattern of a marquee's running border.
enum TLaceStyle : quint8 { lsNone, lsStyle1, lsStyle2, lsStyle3, lsStyle4, lsStyle5, lsStyle6, lsStyle7 };
Q_ENUM_NS(TLaceStyle)

// Direction of the lace pen's colour gradient.
enum TGradualMode : quint8 { gmHorizontal, gmVertical, gmLeftDiagonal, gmRightDiagonal };
Q_ENUM_NS(TGradualMode)

// How a marquee moves its text. The first, third and fifth are horizontal.
enum TRollMode : quint8 { rdShiftLeft, rdShiftUpward, rdSubPageLeft, rdSubPageUpward, rdLeftRight, rdUpDown };
Q_ENUM_NS(TRollMode)

enum TLightShape : quint8 {
    lsRectangle,
    lsCircular,
    lsDiamond,
    lsDiamonds,
    lsHeart,
    lsFiveStar,
    lsStaticText,
    lsDynamicText
};
Q_ENUM_NS(TLightShape)

// How the colour pattern of a light board is laid over its lamps.
enum TTransformMode : quint8 {
    tmLeftRight,
    tmTopBottom,
    tmLeftDiagonal,
    tmRightDiagonal,
    tmLeftRightMid,
    tmTopBottomMid,
    tmLeftDiagMid,
    tmRightDiagMid,
    tmAroundMid,
    tmDiagonalMid,
    tmRandom
};
Q_ENUM_NS(TTransformMode)

} // namespace AnimationTypes

using enum AnimationTypes::TLaceStyle;
using enum AnimationTypes::TGradualMode;
using enum AnimationTypes::TRollMode;
using enum AnimationTypes::TLightShape;
using enum AnimationTypes::TTransformMode;
using AnimationTypes::TGradualMode;
using AnimationTypes::TLaceStyle;
using AnimationTypes::TLightShape;
using AnimationTypes::TRollMode;
using AnimationTypes::TTransformMode;

// True for the modes that move along the horizontal axis.
constexpr bool IsHorizontalRollMode(TRollMode mode)
{
    return mode == rdShiftLeft || mode == rdSubPageLeft || mode == rdLeftRight;
}
