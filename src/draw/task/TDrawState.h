// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Where a draw task stands. The ordinals are those of the original program.
enum TDrawState : quint8 {
    dsReady = 0, // a round is ready to start
    dsRolling = 1, // candidates are rolling
    dsContinue = 2, // the round is stopped and the prize has rounds left
    dsNextPrize = 3, // the prize is finished; the next press moves on
    dsPrizeWinners = 4, // the prize is finished; the next press shows its winners
    dsAllWinners = 5, // all prizes are finished; the next press shows the winners
    dsClose = 6, // finished without a winner window, or no task open
};

// The main button's caption in that state, before the neutral wording.
QString DrawStateCaption(TDrawState state);
