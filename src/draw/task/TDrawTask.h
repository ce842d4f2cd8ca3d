// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/TCurrentPrize.h"
#include "draw/task/IDrawView.h"
#include "draw/task/TCandidatePool.h"
#include "draw/task/TDrawEnvironment.h"
#include "draw/task/TDrawJournal.h"
#include "draw/task/TDrawState.h"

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

// The draw task: the state machine that runs all prizes round by round, the
// candidate pool each round rolls through, and the recording of each round's
// winners. It has no window: the draw window drives it through its operations
// and shows what it asks through IDrawView; tests and corvala-cli drive it
// headlessly with their own views, clocks and random sources.
//
// Winners are durable before the screen moves on: a stop commits the round's
// rows in one transaction, then writes the prize's drawn count, then the
// history, then reports the round done. A write-ahead note (TDrawJournal)
// covers a stop anywhere between the commit and the history, and a file that
// could not be written.
class TDrawTask
{
public:
    static constexpr int kSavingCaptionAbove = 100;
    static constexpr int kEmptyPoolFontSize = 45;
    static constexpr int kSampleCandidates = 30;

    TDrawTask(const TDrawEnvironment& env, IDrawView& view);
    ~TDrawTask();
    TDrawTask(const TDrawTask&) = delete;
    TDrawTask& operator=(const TDrawTask&) = delete;

    // Repairs the prizes' drawn counts after a run that stopped between a
    // winner commit and the count's write; the data module calls it once at
    // start, after loading the prizes and opening the database.
    static bool RecoverInterruptedRound(const TDrawEnvironment& env, QStringList* repaired, QString* error);

    // --- figures -------------------------------------------------------
    TDrawState State() const { return m_state; }
    int PrizeIndex() const { return m_prizeIndex; }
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
    void CloseTask();

    // --- verifiable draw --------------------------------------------------
    // True while the rounds of this task are drawn from a committed seed.
    bool verifiableRounds() const { return !m_seed.isEmpty(); }
    // SHA-256 of the seed, shown and logged at task open; empty when off.
    const QString& commitment() const { return m_commitment; }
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

    // --- the scene object's task operations ------------------------------
    bool EnsurePrizes();
    bool OpenCurrentTask();
    void RestartTask();
    void AddedLottery();
    // Appends a prize from the prize editor, saves the prize file and opens
    // the task at it. False with the reason when the file refuses the prize.
    bool AddTemporaryPrize(const TPrize& prize, QString* error);
    void UndoLastRound();
    void ChoosePrize(int index);
    void PrevPrize();
    void NextPrize();
    void PressMainButton();
    void PauseRolling();
    void ResumeRolling();
    void RefreshPrize();
    void ShowWinnerList();
    // For the main window's timer: stops the round when automatic stop is on
    // and its deadline has come.
    bool AutoStopDue() const;
    void CheckAutoStop();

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
    // A change of winner rows with the drawn counts that go with it.
    struct TCountChange
    {
        int PrizeIndex = 0;
        int RowsDelta = 0; // rows the change adds (negative: removes)
        bool ClearsRows = false; // the change removes all the prize's rows
        int AccumulAfter = 0;
    };
    // Runs the database change, then writes the counts and the round's
    // history block (when given), with the journal around all of it. False
    // (nothing changed) when the database change failed; a count or history
    // block that could not be written is reported in *warning and settled at
    // the next start.
    bool changeWinners(const QList<TCountChange>& changes, const std::function<bool(TDbError*)>& dbChange,
                       QString* error, QString* warning, const TDrawJournalRound* round = nullptr);
    bool insertSampleCandidates(QString* error);
    void logTaskOpened();
    void startCommitment();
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

    // The verifiable draw's secret while its task is open, and the batch
    // the open pool's order was made for.
    QByteArray m_seed;
    QString m_commitment;
    int m_poolBatch = 0;
    // Where the window on screen starts in that order; -1 before a tick.
    qsizetype m_windowStart = -1;
    // Set by RecordWinners when the round must be drawn again, not retried.
    bool m_redrawRound = false;
    int m_verifiedRounds = 0;
};
