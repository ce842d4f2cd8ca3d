// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/TDrawEnvironment.h"

#include <QString>

#include <functional>

class IAudioPlayer;

// Everything a draw scene works on, none of it owned: the draw task's pieces
// (settings, prizes, database, paths, the current prize record, clock and
// random source), the skin lookup and the data module's audio player.
//
// A scene whose draw part is incomplete (no database, clock or random
// source, as in a preview) gets no draw task: it lays out and paints, and
// its task operations do nothing.
struct TSceneEnvironment
{
    TDrawEnvironment draw;
    // Maps a skin picture name ("form.png") to the current skin's file.
    std::function<QString(const QString& fileName)> skinFile;
    // Plays the draw's sounds; nullptr keeps the draw silent.
    IAudioPlayer* audio = nullptr;

    bool canDraw() const;

    // The running program's pieces from its data module.
    static TSceneEnvironment fromDataModule(TfrmPublic& data, IAudioPlayer* audio, IClock& clock, IRandomSource& random,
                                            TCurrentPrize* currentPrize);
};
