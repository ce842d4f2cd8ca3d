// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawStartup.h"

#include "core/TfrmPublic.h"
#include "draw/task/TDrawEnvironment.h"
#include "draw/task/TDrawTask.h"
#include "draw/task/TSodiumRandom.h"
#include "draw/task/TSystemClock.h"

namespace TDrawStartup {

bool Start(TfrmPublic& data)
{
    return data.Startup([](TfrmPublic& opened, QStringList* repaired, QString* error) {
        // Settling a round draws nothing: the clock and random source only
        // complete the environment.
        TSystemClock clock;
        TSodiumRandom random;
        return TDrawTask::RecoverInterruptedRound(TDrawEnvironment::fromDataModule(opened, clock, random, nullptr),
                                                  repaired, error);
    });
}

} // namespace TDrawStartup
