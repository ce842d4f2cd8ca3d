// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TWinnerPresets.h"

#include "core/settings/TSystemSettings.h"

#include <array>

namespace WinnerPresets {

namespace {

// Title colours, opacity, gradient; entry colours, opacities, fill;
// outline, shadow; window back colour and opacity.
constexpr std::array<TWinnerPreset, kCount> kStyles = {{
    {0xBF, 0xBF, 100, 1, 0xE3, 0x202FF, 100, 100, 0, false, true, 0xFFFFFF, 0},
    {0xFFFF, 0x4080FF, 80, 1, 0xFF00FF, 0xFFFFFF, 40, 50, 2, true, false, 0xFFFFFF, 0},
    {0xFFFF, 0x4080FF, 80, 1, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, false, true, 0, 10},
    {0xFFFF, 0x4080FF, 0, 1, 0, 0, 10, 5, 0, false, true, 0xFF00FF, 35},
    {0xFFFF, 0x4080FF, 80, 1, 0, 0, 10, 5, 0, false, true, 0xFF, 40},
    {0xFF, 0xC4, 90, 1, 0xFFFFFF, 0xFFFFFF, 30, 20, 0, true, false, 0xFFFFFF, 0},
    {0xFF00, 0x8000, 90, 1, 0, 0xFFFFFF, 20, 20, 1, false, true, 0xFF8000, 70},
    {0x80, 0x80, 50, 1, 0x80FF, 0x80FF, 60, 35, 0, false, true, 0xFFFFFF, 0},
    {0x4080FF, 0xFF, 80, 1, 0, 0, 10, 3, 0, false, true, 0x80, 20},
    {0xBF, 0xFF, 90, 3, 0xFFFF, 0x80FF, 25, 100, 0, false, true, 0xFFFFFF, 0},
    {0x4080FF, 0xFF, 100, 1, 0xFF00, 0xFFFF, 30, 30, 2, false, true, 0xFFFFFF, 0},
    {0xFFFFFF, 0x808080, 60, 1, 0xFF0080, 0xFF00FF, 40, 40, 0, false, true, 0xFFFFFF, 0},
}};

} // namespace

// Index 0 is the prompt, so list index i (1..kCount) is "样式i" and can be passed to Style
// unchanged; the list holds kCount + 1 entries.
QStringList Choices()
{
    QStringList items{QStringLiteral("选择预设样式...")};
    for (int i = 1; i <= kCount; ++i) {
        items << QStringLiteral("样式%1").arg(i);
    }
    return items;
}

// Numbers outside 1..kCount are clamped rather than rejected: 0 or a negative number gives style
// 1, and 13 gives style 12. The result then drops by one for the zero-based table, so at() never
// throws. For example, Style(3) returns kStyles[2].
TWinnerPreset Style(int number)
{
    return kStyles.at(size_t(qBound(1, number, kCount) - 1));
}

// The initializer is positional and follows the field order of TWinnerPreset, as the kStyles rows
// do; swapping two settings here would silently assign one to the other's field. Because
// operator== is defaulted, the result can be compared with a Style(n) to find the preset the
// settings match.
TWinnerPreset FromSettings(const TSystemSettings& s, bool outline, bool shadow)
{
    return {s.WinnerTitleColor1,
            s.WinnerTitleColor2,
            s.WinnerTitleAlpha,
            s.WinnerTitleStyle,
            s.WinnerListColor1,
            s.WinnerListColor2,
            s.WinnerListAlpha1,
            s.WinnerListAlpha2,
            s.WinnerListStyle,
            outline,
            shadow,
            s.WinnerBackColor,
            s.WinnerBackAlpha};
}

} // namespace WinnerPresets
