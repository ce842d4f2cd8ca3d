// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/ui/TTemporaryPrize.h"

#include "core/prizes/TPrize.h"
#include "draw/task/IDrawCommands.h"
#include "prizes/ui/TfrmPrizeEdit.h"

bool AddTemporaryPrize(TfrmPrizeEdit& editor, IDrawCommands& draw, const TShowMessage& showMessage)
{
    draw.PauseRolling();
    // Rolling resumes (with fresh candidates) when the operator cancels; an
    // added prize opens the task at it instead.
    struct TResume
    {
        IDrawCommands& draw;
        ~TResume() { draw.ResumeRolling(); }
    } resume{draw};
    TPrize prize;
    if (!editor.RunTemporaryPrize(&prize)) {
        return false;
    }
    QString error;
    if (!draw.AddTemporaryPrize(prize, &error)) {
        showMessage(error);
        return false;
    }
    return true;
}
