// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

struct TSystemSettings;

// The ready-made looks of the winner list ("样式1" .. "样式12"). Colours are
// system colour values (red in the low byte), opacities in percent.
struct TWinnerPreset
{
    int TitleColor1 = 0;
    int TitleColor2 = 0;
    int TitleAlpha = 0;
    int TitleStyle = 0;
    int ListColor1 = 0;
    int ListColor2 = 0;
    int ListAlpha1 = 0;
    int ListAlpha2 = 0;
    int ListStyle = 0;
    bool Outline = false;
    bool Shadow = false;
    int BackColor = 0;
    int BackAlpha = 0;

    bool operator==(const TWinnerPreset&) const = default;
};

namespace WinnerPresets {

constexpr int kCount = 12;
// "选择预设样式..." followed by "样式1" .. "样式12".
QStringList Choices();
// Style 1..kCount.
TWinnerPreset Style(int number);
// The same fields as the settings hold them; the outline and shadow switches
// come from the entries' effect, passed in already decoded.
TWinnerPreset FromSettings(const TSystemSettings& settings, bool outline, bool shadow);

} // namespace WinnerPresets
