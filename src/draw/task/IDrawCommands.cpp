// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/IDrawCommands.h"

IDrawCommands::~IDrawCommands() = default;

// Adding a prize always fails here. The fixed message is written only when the caller passes an
// error pointer.
bool TIdleDrawCommands::AddTemporaryPrize(const TPrize&, QString* error)
{
    if (error) {
        *error = QStringLiteral("抽奖任务不可用");
    }
    return false;
}
