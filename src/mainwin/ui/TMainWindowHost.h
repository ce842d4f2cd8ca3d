// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/IOptionsHost.h"

#include <QPixmap>

class IAudioPlayer;
class QString;
class TAccessDialogs;
class TfrmMain;
class TfrmPublic;

// The main window behind the options and access dialogs' view of it.
class TMainWindowHost final : public IOptionsHost
{
public:
    explicit TMainWindowHost(TfrmMain& main)
        : m_main(main)
    {
    }

    void ApplySkin() override;
    void ReloadScene() override;
    void SetExpandMonitor(bool on) override;
    void ApplyOptions() override;
    void SwitchTemplate(const QString& name) override;
    void SwitchBackground(const QString& file) override;

private:
    TfrmMain& m_main;
};

// The access dialogs answer the main window's password questions, lock its
// screen and run the keys no hot key claims.
void AttachAccessDialogs(TfrmMain& main, TAccessDialogs& access);

// The draw screen as a scene of the folder would show it with this template
// and background, for the options dialog; null when no scene could be made.
// failure: the scene's last complaint, if any.
QPixmap PaintScenePreview(TfrmPublic& data, IAudioPlayer* player, const QString& templateName,
                          const QString& background, QString* failure);
