// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/TSceneEnvironment.h"

#include "core/TfrmPublic.h"

bool TSceneEnvironment::canDraw() const
{
    // All seven draw pieces must be present; lacking any single one, for example only the clock,
    // means no draw task.
    return draw.database && draw.prizes && draw.prizeFile && draw.settings && draw.historyLines && draw.clock
        && draw.random;
}

TSceneEnvironment TSceneEnvironment::fromDataModule(TfrmPublic& data, IAudioPlayer* audio, IClock& clock,
                                                    IRandomSource& random, TCurrentPrize* currentPrize)
{
    TSceneEnvironment env;
    // The draw part and its pointers come from TDrawEnvironment's own factory.
    env.draw = TDrawEnvironment::fromDataModule(data, clock, random, currentPrize);
    // The lambda captures data by reference, so skinFile must not be called after the data module
    // is destroyed.
    env.skinFile = [&data](const QString& fileName) { return data.SkinFile(fileName); };
    env.audio = audio;
    return env;
}
