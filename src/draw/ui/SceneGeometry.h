// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

// The geometry rules of the draw window, in pixels of the scene panel. All
// divisions truncate toward zero, as the stored layouts were made; a
// rectangle's right and bottom here are left + width and top + height.
namespace SceneGeometry {

// The frame (FormImage) of a panel without template.
struct TFrame
{
    static constexpr int kTop = 150;
    int Left = 0;
    int Top = kTop;
    int Width = 0;
    int Height = 0;

    QRect rect() const { return {Left, Top, Width, Height}; }
};

TFrame FrameOf(QSize panel);

// The skin's frame picture is drawn for a 1600 x 870 frame and stretched to
// the frame: its title bar runs from 10 to 62 pixels down, and its top
// corner ornaments reach 90 pixels in from the sides.
struct TTitleBar
{
    static constexpr int kDesignWidth = 1600;
    static constexpr int kDesignHeight = 870;
    static constexpr int kTop = 10;
    static constexpr int kHeight = 52;
    static constexpr int kOrnament = 90;
    static constexpr int kMinInset = 30;
    static constexpr int kGap = 6;
};

// The title's bounds inside the stretched title bar, clear of the left
// ornament and ending before the close button (its left edge given). At a
// 1600 x 870 frame: 52 high at 10 below the frame's top.
QRect TitleRect(const TFrame& frame, int closeButtonLeft);

// An element's bounds scaled from the panel size `from` to `to`. Auto-sized
// elements keep their size; a button keeps the proportions of its picture
// and stays centred on the place its width grew to.
QRect ScaledBounds(const QRect& bounds, QSize from, QSize to, bool autoSize, bool button);

// The list area while a round runs: the normal rectangle's top and bottom,
// stretched sideways to 20 pixels inside the frame.
QRect WidenedListRect(const QRect& normal, const QRect& frame);

// Whether an element lies under the list: both its top-left and bottom-right
// corners inside the list grown by 10 pixels on every side.
bool CoveredBy(const QRect& element, const QRect& list);

} // namespace SceneGeometry
