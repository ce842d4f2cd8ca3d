// SPDX-License-Identifier: GPL-3.0-or-later
#include "IMainScene.h"

IMainScene::~IMainScene() = default;

void IMainScene::setMessageHooks(std::function<void(const QString&)>, std::function<bool(const QString&)>) { }

bool IMainScene::AddTemporaryPrize(const TPrize&, QString* error)
{
    if (error) {
        *error = QStringLiteral("抽奖任务不可用");
    }
    return false;
}
