// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/ui/TTemporaryPrize.h"

#include "core/prizes/TPrize.h"
#include "mainwin/ui/IMainScene.h"
#include "prizes/ui/TfrmPrizeEdit.h"

bool AddTemporaryPrize(TfrmPrizeEdit& editor, IMainScene& scene, const TShowMessage& showMessage)
{
    scene.PauseRolling();
    // Rolling resumes (with fresh candidates) when the operator cancels; an
    // added prize opens the task at it instead.
    struct TResume
    {
        IMainScene& scene;
        ~TResume() { scene.ResumeRolling(); }
    } resume{scene};
    TPrize prize;
    if (!editor.RunTemporaryPrize(&prize)) {
        return false;
    }
    QString error;
    if (!scene.AddTemporaryPrize(prize, &error)) {
        showMessage(error);
        return false;
    }
    return true;
}
