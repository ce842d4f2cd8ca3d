// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TSystemClock.h"

// Returns local time, so values follow the computer's time zone.
QDateTime TSystemClock::now() const
{
    return QDateTime::currentDateTime();
}
