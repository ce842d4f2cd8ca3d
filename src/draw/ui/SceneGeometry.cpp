// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/SceneGeometry.h"

#include "render/ui/ScenePaint.h"

#include <algorithm>

namespace SceneGeometry {

namespace {

// a × b div c in 64 bits, truncating toward zero; c is never 0 here.
int scale(int a, int b, int c)
{
    // Only the final quotient is narrowed back to int. For example, scale(10, 435, 870) computes
    // 4350 / 870 = 5.
    return int(qint64(a) * b / c);
}

// Windows' PtInRect: left and top inclusive, right and bottom exclusive.
bool pointIn(int x, int y, int left, int top, int right, int bottom)
{
    // CoveredBy uses this for both corners of an element, so a corner lying exactly on the grown
    // list's right or bottom edge counts as outside.
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

TFrame FrameOf(QSize panel)
{
    TFrame frame;
    // Takes five sixths of the panel's width and centres it, leaving Top at kTop. For a 1920 x
    // 1080 panel this gives Width 1600, Left 160 and Height 870, so the frame spans 150 to 1020
    // with 60 pixels left below it.
    frame.Width = panel.width() * 5 / 6;
    frame.Left = (panel.width() - frame.Width) / 2;
    frame.Height = panel.height() - 210;
    return frame;
}

QRect TitleRect(const TFrame& frame, int closeButtonLeft)
{
    using T = TTitleBar;
    // Clamped to at least 1, so a tiny or negative frame still scales to a positive,
    // non-degenerate bar.
    const int width = std::max(frame.Width, 1);
    const int height = std::max(frame.Height, 1);
    // At a frame half the design height (435), this gives top = Top + 10 × 435 / 870 = Top + 5,
    // and the bar is 52 × 435 / 870 = 26 high.
    const int top = frame.Top + scale(T::kTop, height, T::kDesignHeight);
    const int barHeight = std::max(scale(T::kHeight, height, T::kDesignHeight), 1);
    // The ornament inset scales with the frame but never drops below kMinInset. A width of 1600
    // gives 90; a width of 400 gives 22, which is raised to 30.
    const int left = frame.Left + std::max(T::kMinInset, scale(T::kOrnament, width, T::kDesignWidth));
    // Ends kGap pixels before the close button, but always at least 1 pixel past left, so the
    // title never gets zero or negative width.
    const int right = std::max(left + 1, closeButtonLeft - T::kGap);
    return {left, top, right - left, barHeight};
}

QRect ScaledBounds(const QRect& bounds, QSize from, QSize to, bool autoSize, bool button)
{
    // An unchanged size, or a source size with no area, returns the bounds untouched; this also
    // keeps both divisors positive.
    if (from == to || from.width() <= 0 || from.height() <= 0) {
        return bounds;
    }
    // The position scales with the panel. Going from 1600 to 1920 wide moves x 800 to 960.
    int left = scale(to.width(), bounds.x(), from.width());
    const int top = scale(to.height(), bounds.y(), from.height());
    int width = bounds.width();
    int height = bounds.height();
    // Non-auto-sized elements scale too, but never grow past the target panel's size.
    if (!autoSize) {
        width = std::min(scale(to.width(), bounds.width(), from.width()), to.width());
        height = std::min(scale(to.height(), bounds.height(), from.height()), to.height());
    }
    // Example: a 151 x 49 button going from 1600 x 870 to 1920 x 1044 scales to 181 x 58. Its left
    // moves by (181 − 151) / 2 = 15, then its width becomes round(151 × 58 / 49) = 179.
    if (button) {
        const int oldWidth = bounds.width();
        const int oldHeight = bounds.height();
        if (width > oldWidth) {
            left += (width - oldWidth) / 2;
        }
        // A button without height has no proportion to keep.
        if (oldHeight > 0) {
            width = ScenePaint::RoundHalfEven(double(oldWidth) * height / oldHeight);
        }
    }
    return {left, top, width, height};
}

QRect WidenedListRect(const QRect& normal, const QRect& frame)
{
    // Only ever widens: each side takes whichever is further out, the normal edge or 20 pixels
    // inside the frame. A frame at 160 that is 1600 wide gives 180 to 1740.
    const int left = std::min(normal.x(), frame.x() + 20);
    const int right = std::max(normal.x() + normal.width(), frame.x() + frame.width() - 20);
    return {left, normal.y(), right - left, normal.height()};
}

bool CoveredBy(const QRect& element, const QRect& list)
{
    // Example: list (100, 100, 200, 50) grows to x 90..310 and y 90..160. An element (95, 95, 210,
    // 60) has corners (95, 95) and (305, 155), so it is covered.
    const int left = list.x() - 10;
    const int top = list.y() - 10;
    const int right = list.x() + list.width() + 10;
    const int bottom = list.y() + list.height() + 10;
    const int x2 = element.x() + element.width();
    const int y2 = element.y() + element.height();
    return pointIn(element.x(), element.y(), left, top, right, bottom) && pointIn(x2, y2, left, top, right, bottom);
}

} // namespace SceneGeometry
