// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TWinnerStore.h"
#include "core/prizes/TPrize.h"
#include "draw/task/IDrawView.h"

#include <QList>
#include <QPointer>

class QWidget;

// The task dialogs as the draw task asks for them (IDrawView's
// runRestartDialog, runAddedLotteryDialog and runUndoDialog): the draw
// window's view forwards those three calls here. Each call builds its dialog
// over the current prize list, centred on the owner, and returns the
// operator's choice; the task does the rest.
class TTaskDialogs
{
public:
    // prizes is the data module's list, which outlives this object; owner is
    // the main window.
    TTaskDialogs(const TPrizes& prizes, QWidget* owner);

    int runRestartDialog() const;
    bool runAddedLotteryDialog(TAddedLotteryChoice* choice) const;
    bool runUndoDialog(const QList<TBatchWinner>& rows) const;

private:
    const TPrizes& m_prizes;
    QPointer<QWidget> m_owner;
};
