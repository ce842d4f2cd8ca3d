// SPDX-License-Identifier: GPL-3.0-or-later
#include "TTaskDialogs.h"

#include "TfrmAddedLottery.h"
#include "TfrmStartTaskDialog.h"
#include "TfrmUndoLotteryDialog.h"

#include <QWidget>

TTaskDialogs::TTaskDialogs(const TPrizes& prizes, QWidget* owner)
    : m_prizes(prizes)
    , m_owner(owner)
{
}

int TTaskDialogs::runRestartDialog() const
{
    // Each call builds a new dialog on the stack, so nothing carries over from one run to the
    // next. m_owner is a QPointer, so once the owner is destroyed the dialog gets a null parent.
    TfrmStartTaskDialog dialog(m_prizes, m_owner);
    return dialog.run();
}

bool TTaskDialogs::runAddedLotteryDialog(TAddedLotteryChoice* choice) const
{
    TfrmAddedLottery dialog(m_prizes, m_owner);
    return dialog.run(choice);
}

bool TTaskDialogs::runUndoDialog(const QList<TBatchWinner>& rows) const
{
    TfrmUndoLotteryDialog dialog(rows, m_owner);
    return dialog.run();
}
