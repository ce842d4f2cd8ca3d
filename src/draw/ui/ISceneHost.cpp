// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/ISceneHost.h"

#include <QtDebug>

ISceneHost::~ISceneHost() = default;

void ISceneHost::showMessage(const QString& text)
{
    // Without a window the text goes to the warning log, unquoted.
    qWarning().noquote() << text;
}

bool ISceneHost::confirm(const QString& text)
{
    qWarning().noquote() << text;
    // The question is logged and answered no.
    return false;
}

bool ISceneHost::askSampleData()
{
    return false;
}

int ISceneHost::runRestartDialog()
{
    // Nothing is shown; the caller gets -1.
    return -1;
}

bool ISceneHost::runAddedLotteryDialog(TAddedLotteryChoice* choice)
{
    Q_UNUSED(choice);
    // Declined without touching choice.
    return false;
}

bool ISceneHost::runUndoDialog(const QList<TBatchWinner>& rows)
{
    Q_UNUSED(rows);
    return false;
}

void ISceneHost::showWinnerWindow() { }

void ISceneHost::closeWinnerWindow() { }

bool ISceneHost::winnerWindowVisible() const
{
    return false;
}

void ISceneHost::setDrawButtonsVisible(bool visible)
{
    Q_UNUSED(visible);
}

void ISceneHost::setBackdropPicture(const QString& fileName)
{
    Q_UNUSED(fileName);
}

void ISceneHost::PrintLastWinners() { }
