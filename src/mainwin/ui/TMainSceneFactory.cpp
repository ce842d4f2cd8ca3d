// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMainSceneFactory.h"

#include "mainwin/ui/TMainScene.h"

// Returns a new TMainScene over data, player and host; it never returns nullptr.
std::unique_ptr<IMainScene> CreateMainScene(TfrmPublic& data, IAudioPlayer* player, QWidget* host)
{
    return std::make_unique<TMainScene>(data, player, host);
}
