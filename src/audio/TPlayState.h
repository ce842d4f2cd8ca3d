// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Play state of the current stream. The ordinals are the ones the player
// window and stored scripts compare against, so they must not change.
enum class TPlayState : int {
    psUnknown = 0,
    psPlaying = 1,
    psStopped = 2,
    psPaused = 3,
    psStalled = 4,
};
