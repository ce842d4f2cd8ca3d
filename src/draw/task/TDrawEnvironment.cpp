// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawEnvironment.h"

#include "core/TfrmPublic.h"

TDrawEnvironment TDrawEnvironment::fromDataModule(TfrmPublic& data, IClock& clock, IRandomSource& random,
                                                  TCurrentPrize* currentPrize)
{
    // The pointers go to the data module's own objects, so the task's changes to prizes, settings
    // and history lines land there; paths are copied. The clock, random source and currentPrize
    // must outlive the environment.
    TDrawEnvironment env;
    env.database = data.database();
    env.prizes = &data.prizes();
    env.prizeFile = data.PrizeIni();
    env.settings = &data.settings();
    env.historyLines = &data.HistoryLines;
    env.paths = data.paths();
    env.shortCuts = &data.shortCuts();
    env.currentPrize = currentPrize;
    env.clock = &clock;
    env.random = &random;
    return env;
}
