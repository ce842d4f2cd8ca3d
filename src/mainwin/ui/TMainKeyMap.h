// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/hotkeys/ShortCut.h"

class TShortCutList;

// What a released key asks the main window to do.
enum class TMainKeyAction {
    None, // no hot key: offered to the shortcut applications
    ToggleBar,
    PauseWinners,
    CloseWinners,
    MainButton,
    NewTask,
    OpenTask,
    AddedLottery,
    AddTempPrize,
    CloseTask,
    ShowWinners,
    Setup,
    UserListEdit,
    WinningListEdit,
    Minimizate,
    CloseSoft,
    LockScreen,
    ShowPlayer,
    MusicOpen,
    MusicPlayPause,
    MusicStop,
    IncVolume,
    DecVolume,
    Mute,
    WindowMode,
    PrevPrize,
    NextPrize,
    ChoicePrize,
    UndoWinners,
    PrintWinners
};

// The main window's key order: F1 for the bar (only with HideTaskBar 2),
// then the winner window's pair while that window shows, then the hot-key
// table in its fixed order; the first match wins. Keys shared by several
// actions (Space, Esc by default) therefore mean the winner window's action
// while it shows and the draw's action otherwise.
TMainKeyAction ResolveMainKey(TShortCut key, const TShortCutList& keys, bool winnerWindowVisible, int hideTaskBar);
