// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMainKeyMap.h"

#include "core/hotkeys/TShortCutList.h"

#include <utility>

namespace {

// The fixed toggle key for the bar; it is not looked up in the key list.
constexpr TShortCut kF1 = 0x70;
// "快捷键F1切换显示/隐藏"
constexpr int kBarFollowsF1 = 2;

} // namespace

// Checks in order: no key, the F1 toggle, the winner window keys, then the table. Under
// hideTaskBar 2, F1 toggles the bar even when a command is assigned to it.
TMainKeyAction ResolveMainKey(TShortCut key, const TShortCutList& keys, bool winnerWindowVisible, int hideTaskBar)
{
    // scNone never resolves, so it cannot match an unassigned entry.
    if (key == scNone) {
        return TMainKeyAction::None;
    }
    if (key == kF1 && hideTaskBar == kBarFollowsF1) {
        return TMainKeyAction::ToggleBar;
    }
    // Pause and close apply only while the winner window shows. They then take precedence over a
    // table command on the same key. While it is hidden, those keys fall through to the table.
    if (winnerWindowVisible) {
        if (key == keys.PauseWinners()) {
            return TMainKeyAction::PauseWinners;
        }
        if (key == keys.CloseWinners()) {
            return TMainKeyAction::CloseWinners;
        }
    }
    // The order in which the table is consulted; it differs from the
    // declaration order of the table.
    const std::pair<TShortCut, TMainKeyAction> table[] = {
        {keys.MainButton(), TMainKeyAction::MainButton},     {keys.NewTask(), TMainKeyAction::NewTask},
        {keys.OpenTask(), TMainKeyAction::OpenTask},         {keys.AddedLottery(), TMainKeyAction::AddedLottery},
        {keys.AddTempPrize(), TMainKeyAction::AddTempPrize}, {keys.CloseTask(), TMainKeyAction::CloseTask},
        {keys.ShowWinners(), TMainKeyAction::ShowWinners},   {keys.Setup(), TMainKeyAction::Setup},
        {keys.UserListEdit(), TMainKeyAction::UserListEdit}, {keys.WinningListEdit(), TMainKeyAction::WinningListEdit},
        {keys.Minimizate(), TMainKeyAction::Minimizate},     {keys.CloseSoft(), TMainKeyAction::CloseSoft},
        {keys.LockScreen(), TMainKeyAction::LockScreen},     {keys.ShowPlayer(), TMainKeyAction::ShowPlayer},
        {keys.MusicOpen(), TMainKeyAction::MusicOpen},       {keys.MusicPlayPause(), TMainKeyAction::MusicPlayPause},
        {keys.MusicStop(), TMainKeyAction::MusicStop},       {keys.IncVolume(), TMainKeyAction::IncVolume},
        {keys.DecVolume(), TMainKeyAction::DecVolume},       {keys.Mute(), TMainKeyAction::Mute},
        {keys.WindowMode(), TMainKeyAction::WindowMode},     {keys.PrevPrize(), TMainKeyAction::PrevPrize},
        {keys.NextPrize(), TMainKeyAction::NextPrize},       {keys.ChoicePrize(), TMainKeyAction::ChoicePrize},
        {keys.UndoWinners(), TMainKeyAction::UndoWinners},   {keys.PrintWinners(), TMainKeyAction::PrintWinners},
    };
    // The first match wins: a key given to both NewTask and Setup opens a new task, because
    // NewTask comes earlier in the table.
    for (const auto& [hotKey, action] : table) {
        if (hotKey != scNone && hotKey == key) {
            return action;
        }
    }
    // A key that no command has resolves to None.
    return TMainKeyAction::None;
}
