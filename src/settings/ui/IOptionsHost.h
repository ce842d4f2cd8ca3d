// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// The main window as the options and access dialogs reach it. The main window
// lives above them; it hands them this in its wiring (app/main.cpp), so
// nothing here names its class.
class IOptionsHost
{
public:
    virtual ~IOptionsHost() = default;

    // The skin and hue of the settings, shown at once.
    virtual void ApplySkin() = 0;
    // The scene reread from the settings (titles, picture mode, hidden
    // elements) while the dialog is open.
    virtual void ReloadScene() = 0;
    // The draw screen on the second monitor or not.
    virtual void SetExpandMonitor(bool on) = 0;
    // Everything the committed settings change on the main window.
    virtual void ApplyOptions() = 0;
    // What the shortcut applications do to the draw screen.
    virtual void SwitchTemplate(const QString& name) = 0;
    virtual void SwitchBackground(const QString& file) = 0;
};
