// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/IDrawView.h"

#include <QList>
#include <QString>

// What the draw scene needs from the windows around it: the shared message
// boxes, the task dialogs, the winner window, the main window's draw buttons
// and backdrop, and printing. The scene library cannot show dialogs (they
// live in the ui layer), so the main window, the designer or a test hands
// the scene one of these. The defaults are what a host without that window
// does: messages go to the log, questions and dialogs are declined.
class ISceneHost
{
public:
    virtual ~ISceneHost();

    // The shared message box (title "提示", warning icon) and a yes/no question.
    virtual void showMessage(const QString& text);
    virtual bool confirm(const QString& text);

    // The task dialogs (see IDrawView for their answers).
    virtual bool askSampleData();
    virtual int runRestartDialog();
    virtual bool runAddedLotteryDialog(TAddedLotteryChoice* choice);
    virtual bool runUndoDialog(const QList<TBatchWinner>& rows);

    // The winner window.
    virtual void showWinnerWindow();
    virtual void closeWinnerWindow();
    virtual bool winnerWindowVisible() const;

    // The five draw buttons of the main window's bottom bar.
    virtual void setDrawButtonsVisible(bool visible);
    // The main window's backdrop shows the scene's background file too.
    virtual void setBackdropPicture(const QString& fileName);
    // The automatic print of the latest winners.
    virtual void PrintLastWinners();
};
