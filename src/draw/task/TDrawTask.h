// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/TCurrentPrize.h"
#include "draw/task/DrawSampleData.h"
#include "draw/task/IDrawCommands.h"
#include "draw/task/IDrawView.h"
#include "draw/task/TCandidatePool.h"
#include "draw/task/TDrawEnvironment.h"
#include "draw/task/TDrawJournal.h"
#include "draw/task/TDrawState.h"
#include "draw/task/TSeedCommitment.h"
#include "draw/task/TWinnerRecorder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The round a stop stored last.
struct TDrawRound
{
    int PrizeIndex = -1;
    QString Prize;
    int BatchNo = 0;
    bool Added = false;
    QStringList Numbers; // in the order shown
};

// The draw task: the state machine that runs all prizes round by round and
// the candidate pool each round rolls through. It has no window: the main
// window calls its commands (IDrawCommands), the draw window its rolling
// ticks, and it shows what it asks through IDrawView; tests and corvala-cli
// drive it headlessly with their own views, clocks and random sources. Its
// texts come from DrawCaptions, the storing of winners from TWinnerRecorder
// and the verifiable draw's seed from TSeedCommitment.
//
// Winners are durable before the screen moves on: a stop stores the round
// (TWinnerRecorder: note, one transaction, drawn count, history) before it
// reports the round done.
class TDrawTask : public IDrawCommands
{
public:
    static constexpr int kSavingCaptionAbove = 100;
    static constexpr int kEmptyPoolFontSize = 45;
    static constexpr int kSampleCandidates = DrawSampleData::kCandidates;

    TDrawTask(const TDrawEnvironment& env, IDrawView& view);
    ~TDrawTask() override;
    TDrawTask(const TDrawTask&) = delete;
    TDrawTask& operator=(const TDrawTask&) = delete;

    // Repairs the prizes' drawn counts after a run that stopped between a
    // winner commit and the count's write; the data module calls it once at
    // start, after loading the prizes and opening the database.
    static bool RecoverInterruptedRound(const TDrawEnvironment& env, QStringList* repaired, QString* error);

    // --- figures -------------------------------------------------------
    TDrawState State() const override { return m_state; }
    int PrizeIndex() const override { return m_prizeIndex; }
    bool Added() const { return m_added; }
    bool active() const { return m_active; }
    bool designMode() const { return m_designMode; }
    // Design mode plays no sound and leaves the main window alone.
    void setDesignMode(bool on) { m_designMode = on; }
    // Moment of the last start or stop.
    QDateTime LastActionTime() const { return m_lastActionTime; }
    QDateTime AutoStopDeadline() const { return m_autoStopDeadline; }
    bool rollingEnabled() const { return m_rolling; }
    // Round(1000 / (RefreshSpeed + 2)) milliseconds.
    int RollingInterval() const;
    TCurrentPrize& currentPrize() { return *m_current; }
    const TCurrentPrize& currentPrize() const { return *m_current; }
    const QList<TDrawListItem>& listItems() const { return m_items; }
    const TCandidatePool& candidatePool() const { return m_pool; }
    const TDrawRound& lastRound() const { return m_lastRound; }

    // --- the draw window's operations -----------------------------------
    void SelectPrize(int index, bool added);
    void MainButtonClick();
    TDrawState StateAfterPrize() const;
    int NextPrizeIndex() const;
    int PrevPrizeIndex() const;
    // The prize the draw goes on with after the current one: the next prize
    // in draw order that still has places; -1 when none follows.
    int NextOpenPrizeIndex() const;
    int FirstOpenPrize() const;
    bool AllPrizesDone() const;
    QString TitleText() const;
    QString PrizeTipsText() const;
    void UpdateOperatTips();
    void UpdateMainButtonCaption();
    QString ApplyWording(const QString& text) const;
    void OpenTask();
    void CloseTask() override;

    // --- verifiable draw --------------------------------------------------
    // True while the rounds of this task are drawn from a committed seed.
    bool verifiableRounds() const { return m_commitment.active(); }
    // SHA-256 of the seed, shown and logged at task open; empty when off.
    const QString& commitment() const { return m_commitment.commitment(); }
    // Logs the seed and writes the verification file (its path in *file);
    // the task's later rounds need a new commitment. Done at task close.
    bool RevealSeed(QString* file, QString* error);

    // Reads and shuffles the prize's candidates. A database or filter error
    // is shown and leaves the pool closed.
    bool OpenCandidates(int prizeIndex);
    // The pool for the next round of the open prize: the one in memory less
    // the round's winners when it was opened for this prize under the same
    // filter, else read again.
    bool ContinueCandidates();
    void CloseCandidates();
    // The rolling timer's handler.
    void RollTick();
    // Stores the items on screen as one batch of the current prize: rows,
    // drawn count, history. False with the reason when the rows could not be
    // stored; then nothing changed.
    bool RecordWinners(QString* error);

    // --- the operator's commands (IDrawCommands) -------------------------
    bool EnsurePrizes();
    bool OpenCurrentTask() override;
    void RestartTask() override;
    void AddedLottery() override;
    // Appends a prize from the prize editor, saves the prize file and opens
    // the task at it. False with the reason when the file refuses the prize.
    bool AddTemporaryPrize(const TPrize& prize, QString* error) override;
    void UndoLastRound() override;
    void ChoosePrize(int index) override;
    void PrevPrize() override;
    void NextPrize() override;
    void PressMainButton() override;
    void PauseRolling() override;
    void ResumeRolling() override;
    void RefreshPrize() override;
    void ShowWinnerList() override;
    // For the main window's timer: stops the round when automatic stop is on
    // and its deadline has come.
    bool AutoStopDue() const;
    void CheckAutoStop() override;

    // --- data side of the task dialogs -----------------------------------
    // Clears the winners of one prize (index) or of all (-1) and sets their
    // drawn counts to 0.
    bool ClearWinners(int prizeIndex, QString* error);
    // Deletes the latest batch and lowers its prize's drawn count; reopens
    // the task when it is open. False when there is nothing to undo or the
    // database refused.
    bool UndoLastBatch(QString* error);
    // Makes a finished prize draw count more winners, eachDraw per round.
    bool StartAddedLottery(int prizeIndex, int count, int eachDraw, QString* error);

private:
    class TWaitCursor;

    TSystemSettings& settings() const { return *m_env.settings; }
    TPrizes& prizes() const { return *m_env.prizes; }
    QDateTime now() const;
    int sceneTextOption(int position) const;
    // Every change of state re-applies the list area, so the widened list of
    // a stopped round never outlives the round.
    void setState(TDrawState state);
    void setRolling(bool on);
    void setListItems(QList<TDrawListItem> items);
    void StopForPrizeChange();
    // Where the next-prize press goes: the next prize with places left.
    int nextPrizeToDraw() const;
    bool roundFailed(const QString& message);
    void callOffRound();
    void logTaskOpened();
    QString poolFilterText(const TPrize& prize) const;

    TDrawEnvironment m_env;
    IDrawView& m_view;
    TCurrentPrize m_ownCurrent;
    TCurrentPrize* m_current;

    TDrawState m_state = dsReady;
    int m_prizeIndex = 0;
    bool m_added = false;
    bool m_active = false;
    bool m_designMode = false;
    bool m_rolling = false;
    QDateTime m_lastActionTime;
    QDateTime m_autoStopDeadline;

    TCandidatePool m_pool;
    // The filter the pool was opened with, as text.
    QString m_poolFilter;
    QList<TDrawListItem> m_items;
    TDrawRound m_lastRound;

    // Stores and removes the winners, journal first.
    TWinnerRecorder m_recorder;
    // The verifiable draw's seed while its task is open, and the batch the
    // open pool's order was made for.
    TSeedCommitment m_commitment;
    int m_poolBatch = 0;
    // Where the window on screen starts in that order; -1 before a tick.
    qsizetype m_windowStart = -1;
    // Set by RecordWinners when the round must be drawn again, not retried.
    bool m_redrawRound = false;
};
