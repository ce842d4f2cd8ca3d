// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QString>

#include <functional>

class IDrawCommands;
class TfrmPrizeEdit;

// "增加临时奖项...": the prize editor collects a new prize while the rolling
// display waits; the scene appends it, saves the prizes and opens the task at
// it. A failure is shown with showMessage. True when the prize was added.
bool AddTemporaryPrize(TfrmPrizeEdit& editor, IDrawCommands& draw, const TShowMessage& showMessage);
