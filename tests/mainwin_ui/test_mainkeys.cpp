// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/hotkeys/TShortCutList.h"
#include "mainwin/ui/TMainKeyMap.h"

#include <gtest/gtest.h>

namespace {

// Keys compare as plain TShortCut values, and a value with no modifier bit stands for the bare
// key.
constexpr TShortCut kSpace = 32;
constexpr TShortCut kEsc = 27;
constexpr TShortCut kF1 = 0x70;
constexpr TShortCut kCtrlO = scCtrl | 'O';
constexpr TShortCut kCtrlN = scCtrl | 'N';
constexpr TShortCut kCtrlK = scCtrl | 'K';
// Ctrl with 37 is the default PrevPrize key from the shortcut table.
constexpr TShortCut kCtrlLeft = scCtrl | 37;

// One call of ResolveMainKey with its inputs (key, winner window showing, HideTaskBar mode) and
// the action it must return.
struct TKeyCase
{
    const char* name;
    TShortCut key;
    bool winnerVisible;
    // Only mode 2 turns F1 into a hot key, as the F1 cases show.
    int hideTaskBar;
    TMainKeyAction expected;
};

class MainKeyOrder : public ::testing::TestWithParam<TKeyCase>
{
};

TEST_P(MainKeyOrder, FirstMatchWins)
{
    const TKeyCase& c = GetParam();
    const TShortCutList defaults;
    // Each case runs against a freshly built default list.
    EXPECT_EQ(ResolveMainKey(c.key, defaults, c.winnerVisible, c.hideTaskBar), c.expected) << c.name;
}

// Space and Esc each serve two actions, and winnerVisible decides which one applies. F1 in mode 2
// still wins with the winner list showing, so the bar toggle is checked before the winner pair.
INSTANTIATE_TEST_SUITE_P(
    Defaults, MainKeyOrder,
    ::testing::Values(TKeyCase{"space starts or stops the round", kSpace, false, 0, TMainKeyAction::MainButton},
                      TKeyCase{"space pauses the winner list", kSpace, true, 0, TMainKeyAction::PauseWinners},
                      TKeyCase{"esc closes the task", kEsc, false, 0, TMainKeyAction::CloseTask},
                      TKeyCase{"esc closes the winner list", kEsc, true, 0, TMainKeyAction::CloseWinners},
                      TKeyCase{"F1 toggles the bar in mode 2", kF1, false, 2, TMainKeyAction::ToggleBar},
                      TKeyCase{"F1 before the winner pair", kF1, true, 2, TMainKeyAction::ToggleBar},
                      TKeyCase{"F1 is no hot key otherwise", kF1, false, 1, TMainKeyAction::None},
                      TKeyCase{"ctrl+O opens the task", kCtrlO, true, 0, TMainKeyAction::OpenTask},
                      TKeyCase{"ctrl+left previous prize", kCtrlLeft, false, 0, TMainKeyAction::PrevPrize},
                      TKeyCase{"an unassigned key", kCtrlK, false, 0, TMainKeyAction::None},
                      TKeyCase{"no key at all", scNone, false, 2, TMainKeyAction::None}),
    [](const ::testing::TestParamInfo<TKeyCase>& info) { return std::to_string(info.index); });

TEST(MainKeyOrderTable, SharedKeyGoesToTheEarlierActionOfTheFixedOrder)
{
    // NewTask is consulted before OpenTask although the table declares it later.
    TShortCutList keys;
    // OpenTask now shares Ctrl+N with NewTask.
    keys.setOpenTask(kCtrlN);
    EXPECT_EQ(ResolveMainKey(kCtrlN, keys, false, 0), TMainKeyAction::NewTask);

    // The winner pair only counts while the winner window shows.
    keys.setPauseWinners(kCtrlN);
    EXPECT_EQ(ResolveMainKey(kCtrlN, keys, true, 0), TMainKeyAction::PauseWinners);
    EXPECT_EQ(ResolveMainKey(kCtrlN, keys, false, 0), TMainKeyAction::NewTask);
}

TEST(MainKeyOrderTable, ClearedHotKeyMatchesNothing)
{
    TShortCutList keys;
    // A key cleared to scNone must stop matching Space, and a pressed scNone must match no cleared
    // entry either.
    keys.setMainButton(scNone);
    EXPECT_EQ(ResolveMainKey(kSpace, keys, false, 0), TMainKeyAction::None);
    EXPECT_EQ(ResolveMainKey(scNone, keys, false, 0), TMainKeyAction::None);
}

} // namespace
