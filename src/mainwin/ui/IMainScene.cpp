// SPDX-License-Identifier: GPL-3.0-or-later
#include "IMainScene.h"

IMainScene::~IMainScene() = default;
