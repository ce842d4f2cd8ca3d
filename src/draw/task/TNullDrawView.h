// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/IDrawView.h"

// A screen that shows nothing, plays nothing and answers every question
// with no: for headless draws (corvala-cli, benchmarks). Subclasses override
// what they want to see, usually the messages.
class TNullDrawView : public IDrawView
{
public:
    // Every setter and notification below drops its argument, so a headless run keeps no view
    // state that could be read back.
    void setTitleCaption(const QString&) override { }
    void setPrizeTipsCaption(const QString&) override { }
    void setOperatTipsCaption(const QString&) override { }
    void setMainButtonCaption(const QString&) override { }
    void setPrizeNameCaption(const QString&) override { }
    void setPrizePicture(const QString&) override { }
    void setMainButtonHotTrack(bool) override { }
    void RefreshTextElements() override { }
    void RefreshWinnerTexts() override { }
    void setRolling(bool, int) override { }
    void setListItems(const QList<TDrawListItem>&) override { }
    void setListPictureMode(bool) override { }
    void setListFont(const QString&, int) override { }
    void setListFontSize(int) override { }
    void setListFormatNames(bool) override { }
    void UpdateOverlay(bool) override { }
    void applyListArea(TDrawState, int) override { }
    void setActive(bool) override { }
    void taskOpened() override { }
    void taskClosed() override { }
    void showWinnerWindow() override { }
    void PrintLastWinners() override { }
    void playSound(const QString&, bool, bool) override { }
    void stopSound() override { }
    // Reports that no sound is playing on every call.
    bool soundPlaying() const override { return false; }
    void beginWait() override { }
    void endWait() override { }
    void showMessage(const QString&) override { }
    // Declines every confirmation, so whatever waits on the operator's yes is answered no.
    bool confirm(const QString&) override { return false; }
    // The sample-data offer is always declined as well.
    bool askSampleData() override { return false; }
    // Returns -1 as the restart dialog's result, the same value on every call.
    int runRestartDialog() override { return -1; }
    // Leaves the choice it is pointed to untouched and reports the dialog as not accepted.
    bool runAddedLotteryDialog(TAddedLotteryChoice*) override { return false; }
    // Reports the undo dialog as declined, whatever batch winners it is given.
    bool runUndoDialog(const QList<TBatchWinner>&) override { return false; }
};
