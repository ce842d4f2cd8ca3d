// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/IClock.h"

// The computer's clock.
class TSystemClock : public IClock
{
public:
    QDateTime now() const override;
};
