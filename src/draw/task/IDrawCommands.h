// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/TDrawState.h"

#include <QString>

struct TPrize;

// The draw as the operator drives it: the commands behind the main window's
// hot keys, menus and bottom bar, and the two figures those read back. The
// draw task implements it; the main window reaches it through its scene
// (IMainScene::draw), with no layer forwarding in between.
class IDrawCommands
{
public:
    virtual ~IDrawCommands();

    virtual TDrawState State() const = 0;
    // The prize on the draw window; -1 when there is none.
    virtual int PrizeIndex() const = 0;

    // Opens the task at the first prize with places left (after offering the
    // sample data when there are no prizes); false when it did not open.
    virtual bool OpenCurrentTask() = 0;
    virtual void RestartTask() = 0;
    virtual void AddedLottery() = 0;
    // Appends the prize to the prizes, saves them and opens the task at it;
    // false with the reason when it could not be saved.
    virtual bool AddTemporaryPrize(const TPrize& prize, QString* error) = 0;
    virtual void CloseTask() = 0;
    // The main button: start, stop, go on, next prize, winner list, close.
    virtual void PressMainButton() = 0;
    virtual void PrevPrize() = 0;
    virtual void NextPrize() = 0;
    virtual void ChoosePrize(int index) = 0;
    virtual void UndoLastRound() = 0;
    // A dialog that may change the candidates pauses the rolling; resuming
    // reads the candidates afresh.
    virtual void PauseRolling() = 0;
    virtual void ResumeRolling() = 0;
    // Shows the prize again after the options or the winners changed.
    virtual void RefreshPrize() = 0;
    virtual void ShowWinnerList() = 0;
    // Stops a rolling round when automatic stop is on and its time has come.
    virtual void CheckAutoStop() = 0;
};

// The commands of a scene without a draw task (a preview): they do nothing
// and the task figures read as ready at no prize.
class TIdleDrawCommands : public IDrawCommands
{
public:
    TDrawState State() const override { return dsReady; }
    int PrizeIndex() const override { return -1; }
    bool OpenCurrentTask() override { return false; }
    void RestartTask() override { }
    void AddedLottery() override { }
    bool AddTemporaryPrize(const TPrize& prize, QString* error) override;
    void CloseTask() override { }
    void PressMainButton() override { }
    void PrevPrize() override { }
    void NextPrize() override { }
    void ChoosePrize(int) override { }
    void UndoLastRound() override { }
    void PauseRolling() override { }
    void ResumeRolling() override { }
    void RefreshPrize() override { }
    void ShowWinnerList() override { }
    void CheckAutoStop() override { }
};
