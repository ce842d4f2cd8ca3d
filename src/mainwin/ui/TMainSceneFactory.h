// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class IAudioPlayer;
class IMainScene;
class QWidget;
class TfrmPublic;

// The draw scene the main window hosts; nullptr while the program has none.
std::unique_ptr<IMainScene> CreateMainScene(TfrmPublic& data, IAudioPlayer* player, QWidget* host);
