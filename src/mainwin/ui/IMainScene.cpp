// SPDX-License-Identifier: GPL-3.0-or-later
#include "IMainScene.h"

IMainScene::~IMainScene() = default;

// The base drops both hooks, so a scene that does not override this keeps its own boxes.
void IMainScene::setMessageHooks(std::function<void(const QString&)>, std::function<bool(const QString&)>) { }
