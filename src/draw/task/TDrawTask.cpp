// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawTask.h"

#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/hotkeys/ShortCut.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/prizes/PrizeFile.h"
#include "core/settings/TSystemSettings.h"
#include "draw/task/DrawAutoOutput.h"
#include "draw/task/DrawSampleData.h"
#include "draw/task/IClock.h"
#include "draw/task/IRandomSource.h"
#include "draw/task/RandomShuffle.h"
#include "draw/task/TChaChaRandom.h"
#include "draw/task/TDrawCaptions.h"
#include "draw/task/TDrawJournal.h"
#include "draw/task/TVerifiableDraw.h"
#include "storage/TIniFileEx.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

bool isFile(const QString& path)
{
    // This is true only for an existing regular file, so a missing picture or a folder name falls
    // through to the next choice.
    return QFileInfo(path).isFile();
}

} // namespace

// Brackets a busy stretch: beginWait on construction and endWait on destruction, so every return
// path ends the wait exactly once. Copying is deleted, so no second endWait can happen.
class TDrawTask::TWaitCursor
{
public:
    explicit TWaitCursor(IDrawView& view)
        : m_view(view)
    {
        m_view.beginWait();
    }
    ~TWaitCursor() { m_view.endWait(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    IDrawView& m_view;
};

TDrawTask::TDrawTask(const TDrawEnvironment& env, IDrawView& view)
    : m_env(env)
    , m_view(view)
    , m_current(env.currentPrize ? env.currentPrize : &m_ownCurrent)
    , m_recorder(env)
    , m_commitment(*env.database, env.paths.DataPath)
{
    // m_current points at the environment's record when one is given, otherwise at the task's own;
    // shortCuts may be null too. Every other pointer must be set, which the assertion checks in
    // debug builds.
    Q_ASSERT(m_env.database && m_env.prizes && m_env.prizeFile && m_env.settings && m_env.historyLines && m_env.clock
             && m_env.random);
}

TDrawTask::~TDrawTask() = default;

bool TDrawTask::RecoverInterruptedRound(const TDrawEnvironment& env, QStringList* repaired, QString* error)
{
    // Static and needs no view: it only settles the journal in the data folder against the
    // environment's prizes, prize file, database and history.
    TDrawJournal journal(TDrawJournal::fileNameIn(env.paths.DataPath));
    return journal.Recover(*env.prizes, *env.prizeFile, *env.database, env.historyLines, env.paths.HistoryFile,
                           repaired, error);
}

QDateTime TDrawTask::now() const
{
    return m_env.clock->now();
}

int TDrawTask::RollingInterval() const
{
    return settings().RollingInterval();
}

int TDrawTask::sceneTextOption(int position) const
{
    return settings().SceneTextOptionAt(position).value_or(0);
}

void TDrawTask::setState(TDrawState state)
{
    // Every state change also resizes the list area, which depends on the current prize's round
    // size as well.
    m_state = state;
    m_view.applyListArea(m_state, m_current->EachDraw);
}

void TDrawTask::setRolling(bool on)
{
    m_rolling = on;
    // The interval is read from the settings each time, so a changed setting applies to the next
    // start or stop.
    m_view.setRolling(on, RollingInterval());
}

void TDrawTask::setListItems(QList<TDrawListItem> items)
{
    // m_items is also what RecordWinners stores, so the winners saved are exactly the list on
    // screen.
    m_items = std::move(items);
    m_view.setListItems(m_items);
}

// --- texts ---------------------------------------------------------------

QString TDrawTask::ApplyWording(const QString& text) const
{
    return DrawCaptions::ApplyWording(text, settings().NeutralWording());
}

QString TDrawTask::TitleText() const
{
    return DrawCaptions::Title(*m_current, m_added, sceneTextOption(TSystemSettings::stoTitleFormat));
}

QString TDrawTask::PrizeTipsText() const
{
    return DrawCaptions::PrizeTips(*m_current, m_added, settings().NeutralWording());
}

void TDrawTask::UpdateOperatTips()
{
    // Without a shortcut list, a default-constructed TShortCutList supplies the main key named in
    // the tips.
    const TShortCut key = m_env.shortCuts ? m_env.shortCuts->MainButton() : TShortCutList().MainButton();
    m_view.setOperatTipsCaption(
        DrawCaptions::OperatTips(m_state, *m_current, ShortCutToText(key), settings().NeutralWording()));
}

void TDrawTask::UpdateMainButtonCaption()
{
    m_view.setMainButtonCaption(DrawCaptions::MainButton(m_state, settings().NeutralWording()));
}

// --- prize sequence ------------------------------------------------------

TDrawState TDrawTask::StateAfterPrize() const
{
    // Only a prize with places left counts as following: stepping through
    // finished prizes one press at a time tells the audience nothing.
    if (NextOpenPrizeIndex() >= 0) {
        // WinnerListKind 1 or 2 shows each prize's winners before moving on. With no open prize
        // left, 3 closes the task and any other value shows all winners.
        const int kind = settings().WinnerListKind;
        return kind == 1 || kind == 2 ? dsPrizeWinners : dsNextPrize;
    }
    return settings().WinnerListKind == 3 ? dsClose : dsAllWinners;
}

int TDrawTask::NextPrizeIndex() const
{
    const int last = qMax(int(prizes().size()) - 1, 0);
    // LotteryOrder 0 draws from the last prize down to index 0; any other order goes upward. The
    // index is clamped, so at either end it stays put: 5 prizes, order 0 and index 0 give 0.
    return settings().LotteryOrder == 0 ? qMax(m_prizeIndex - 1, 0) : qMin(m_prizeIndex + 1, last);
}

int TDrawTask::nextPrizeToDraw() const
{
    // Prefers the next unfinished prize in draw order and, with none left, falls back to the plain
    // neighbour.
    const int open = NextOpenPrizeIndex();
    return open >= 0 ? open : NextPrizeIndex();
}

int TDrawTask::PrevPrizeIndex() const
{
    const int last = qMax(int(prizes().size()) - 1, 0);
    // The mirror of NextPrizeIndex: one step against the draw order, clamped at the ends.
    return settings().LotteryOrder == 0 ? qMin(m_prizeIndex + 1, last) : qMax(m_prizeIndex - 1, 0);
}

int TDrawTask::NextOpenPrizeIndex() const
{
    const int count = int(prizes().size());
    const int step = settings().LotteryOrder == 0 ? -1 : 1;
    // Scans from the neighbour to the end of the list in draw order without wrapping, and returns
    // -1 when every following prize is finished.
    for (int i = m_prizeIndex + step; i >= 0 && i < count; i += step) {
        if (prizes().at(i).Accumul < prizes().at(i).Total) {
            return i;
        }
    }
    return -1;
}

int TDrawTask::FirstOpenPrize() const
{
    const int count = int(prizes().size());
    if (settings().LotteryOrder == 0) {
        for (int i = count - 1; i >= 0; --i) {
            if (prizes().at(i).Accumul < prizes().at(i).Total) {
                return i;
            }
        }
    } else {
        for (int i = 0; i < count; ++i) {
            if (prizes().at(i).Accumul < prizes().at(i).Total) {
                return i;
            }
        }
    }
    // Returns 0 when no prize has places left or the list is empty.
    return 0;
}

bool TDrawTask::AllPrizesDone() const
{
    // An empty list counts as done.
    for (const TPrize& p : prizes()) {
        if (p.Accumul < p.Total) {
            return false;
        }
    }
    return true;
}

void TDrawTask::SelectPrize(int index, bool added)
{
    // With no prizes there is nothing to show, and the view and state stay as they were.
    if (prizes().isEmpty()) {
        return;
    }
    TWaitCursor wait(m_view);
    const int last = int(prizes().size()) - 1;
    // An index out of range is clamped to the nearest prize.
    index = qBound(0, index, last);
    m_prizeIndex = index;
    m_added = added;
    setRolling(false);

    const TPrize& prize = prizes().at(index);
    TCurrentPrize& cp = *m_current;
    cp.Prize = prize.Prize;
    cp.PrizeName = prize.PrizeName;
    cp.Total = prize.Total;
    cp.Drawn = prize.Accumul;
    // A round size below 1 is read as 1, so rounds are always counted with a size of at least 1.
    cp.EachDraw = qMax(prize.EachDraw, 1);
    if (added) {
        // A supplementary draw adds its places on top of what was drawn. Total 5, Accumul 5 and
        // AddedTotal 2 give Total 7 and Remaining 2, in rounds of AddedEachDraw. qMax keeps a
        // drawn count above Total from eating into the added places.
        cp.Total = qMax(cp.Total, cp.Drawn) + cp.AddedTotal;
        cp.EachDraw = qMax(cp.AddedEachDraw, 1);
    }
    cp.Remaining = cp.Total - cp.Drawn;
    // RoundCount is the coming round's size: Remaining 7 with EachDraw 3 gives 3, and Remaining 2
    // gives 2.
    cp.RoundCount = qMin(cp.Remaining, cp.EachDraw);

    m_view.setTitleCaption(TitleText());
    m_view.setPrizeTipsCaption(PrizeTipsText());

    const QString folder = m_env.paths.PrizePath;
    QString picture;
    // The prize's own picture comes first, then the default one; with neither found, the picture
    // is cleared.
    if (!prize.PictureName.isEmpty() && isFile(folder + prize.PictureName)) {
        picture = folder + prize.PictureName;
    } else if (!settings().DefaultPicture.isEmpty() && isFile(folder + settings().DefaultPicture)) {
        picture = folder + settings().DefaultPicture;
    }
    m_view.setPrizePicture(picture);

    m_view.setPrizeNameCaption(DrawCaptions::PrizeName(prize, settings().BriefPrizeName()));

    m_view.setListPictureMode(settings().LotteryDispMode == 1);
    // Clears the previous prize's list so its winners never show under this prize.
    setListItems({});
    m_view.UpdateOverlay(true);
    m_view.setListFont(settings().TextListFont, prize.FontSize > 0 ? prize.FontSize : 0);

    // Outside dsReady (rolling, or a round that has stopped) the pool and state are left alone. A
    // finished prize goes straight to the state that follows it.
    if (m_state == dsReady) {
        if (cp.Drawn < cp.Total) {
            // A pool opened ahead for another prize is not this prize's pool.
            if (m_pool.prizeIndex() != index) {
                OpenCandidates(index);
            }
        } else {
            setState(StateAfterPrize());
        }
    }
    // The prize's round size decides the list area as much as the state.
    m_view.applyListArea(m_state, cp.EachDraw);
    UpdateMainButtonCaption();
    UpdateOperatTips();
    m_view.RefreshTextElements();
}

// --- one round -----------------------------------------------------------

void TDrawTask::MainButtonClick()
{
    const QDateTime t = now();
    // A press that comes too soon after the last action is ignored. With StopMinInterva 3 and a
    // start at second 0, a stop at second 2 does nothing. ContinueMinInterval does the same for
    // moving on after a stop.
    if (m_state == dsRolling && settings().StopMinInterva > 0
        && t < m_lastActionTime.addSecs(settings().StopMinInterva)) {
        return;
    }
    if ((m_state == dsContinue || m_state == dsNextPrize) && settings().ContinueMinInterval > 0
        && t < m_lastActionTime.addSecs(settings().ContinueMinInterval)) {
        return;
    }

    TCurrentPrize& cp = *m_current;
    switch (m_state) {
    case dsReady: {
        // Guests may have signed in since this prize's pool was read.
        if (m_prizeIndex >= 0 && m_prizeIndex < prizes().size() && prizes().at(m_prizeIndex).SignedInOnly
            && !OpenCandidates(m_prizeIndex)) {
            // A failed read leaves the task ready, and the shared tail below still refreshes the
            // captions.
            break;
        }
        setState(dsRolling);
        setRolling(true);
        // AutoStopTime is a time of day read as a duration: 00:00:15 gives a deadline 15000 ms
        // after the start.
        m_autoStopDeadline = t.addMSecs(settings().AutoStopTime.msecsSinceStartOfDay());
        m_lastActionTime = t;
        if (!m_designMode) {
            m_view.playSound(m_env.paths.StartMusicPath + settings().StartMusic, true, true);
        }
        break;
    }
    case dsRolling: {
        if (!m_designMode) {
            m_view.playSound(m_env.paths.EndMusicPath + settings().EndMusic, false, true);
        }
        setRolling(false);
        m_lastActionTime = t;
        // Large rounds show the saving texts while storing; the captions are set again once the
        // outcome is known.
        if (cp.RoundCount > kSavingCaptionAbove) {
            m_view.setOperatTipsCaption(DrawCaptions::SavingTips());
            m_view.setMainButtonCaption(DrawCaptions::SavingButton());
        }
        TWaitCursor wait(m_view);
        // The final, full-quality picture of the stopped round.
        if (settings().LotteryDispMode == 1 || settings().WinnerListNotFormat) {
            if (settings().WinnerListNotFormat) {
                m_view.setListFormatNames(false);
            }
            m_view.UpdateOverlay(false);
            m_view.setListFormatNames(true);
        }
        // A stop before the first tick stores nothing: printing or exporting
        // then would hand out the previous round again.
        bool stored = false;
        if (m_prizeIndex >= 0 && m_prizeIndex < prizes().size()) {
            QString error;
            // Only a stop with items on screen counts as stored for printing and exporting. For an
            // empty list RecordWinners returns true without storing anything.
            stored = !m_items.isEmpty();
            // Cleared before each attempt; RecordWinners sets it only when the round must be
            // rolled again.
            m_redrawRound = false;
            if (!RecordWinners(&error)) {
                if (m_redrawRound) {
                    // The round cannot be stored as it was drawn: it is
                    // called off and rolled again.
                    callOffRound();
                    m_view.showMessage(error);
                    return;
                }
                // Nothing was stored: the round stays stopped on screen with
                // its winners, and the next press stores them again.
                roundFailed(error);
                return;
            }
            const TPrize& prize = prizes().at(m_prizeIndex);
            // The drawn count is taken from the prize after storing rather than added up here, so
            // the screen and the prize list agree.
            cp.Drawn = prize.Accumul;
            cp.Remaining = cp.Total - prize.Accumul;
            m_view.setPrizeTipsCaption(PrizeTipsText());
            if (cp.Remaining <= 0) {
                setState(StateAfterPrize());
            } else {
                setState(dsContinue);
                // The next round shrinks to what is left: Remaining 2 with EachDraw 3 gives 2.
                cp.RoundCount = qMin(cp.Remaining, cp.EachDraw);
            }
        } else {
            // The prize went away while rolling (options dialog): nothing to
            // store, and no round to stop again.
            setState(dsReady);
        }
        m_view.RefreshWinnerTexts();
        // DrawAutoOutput::Due decides from the mode, the places left and the new state whether
        // this stop triggers the output.
        if (stored && settings().AutoPrintEnabled
            && DrawAutoOutput::Due(settings().AutoPrintMode, cp.Remaining, m_state)) {
            m_view.PrintLastWinners();
        }
        if (stored && settings().AutoExportEnabled
            && DrawAutoOutput::Due(settings().AutoExportMode, cp.Remaining, m_state)) {
            const QString tell = DrawAutoOutput::ExportLastRound(*m_env.database, settings(), t);
            if (!tell.isEmpty()) {
                m_view.showMessage(tell);
            }
        }
        break;
    }
    case dsContinue:
        setState(dsReady);
        m_view.setTitleCaption(TitleText());
        setListItems({});
        m_view.UpdateOverlay(true);
        break;
    case dsNextPrize:
        setState(dsReady);
        setListItems({});
        m_view.UpdateOverlay(true);
        // Moves to the next unfinished prize in draw order, skipping finished prizes in between.
        SelectPrize(nextPrizeToDraw(), false);
        break;
    case dsPrizeWinners:
    case dsAllWinners:
        ShowWinnerList();
        // Returns before the shared tail, because ShowWinnerList closes the task.
        return;
    case dsClose:
        CloseTask();
        break;
    }

    // The shared tail: every case that breaks out of the switch ends here.
    m_view.applyListArea(m_state, cp.EachDraw);
    m_view.setMainButtonHotTrack(m_state != dsRolling);
    if (m_state == dsContinue) {
        // Prepares the pool for the next round right after the stop, while the winners are still
        // on screen.
        ContinueCandidates();
        // NotContinueState skips the pause between rounds: the task goes straight back to dsReady
        // with a new title.
        if (settings().NotContinueState) {
            setState(dsReady);
            m_view.setTitleCaption(TitleText());
        }
    } else if (m_state == dsNextPrize) {
        // Opens the next prize's pool ahead of time; SelectPrize keeps it because its index
        // matches.
        OpenCandidates(nextPrizeToDraw());
    }
    UpdateMainButtonCaption();
    UpdateOperatTips();
}

bool TDrawTask::roundFailed(const QString& message)
{
    // The state is still dsRolling after a failed store. The caption and message therefore name
    // the stop button, and the next press runs the store again, subject to StopMinInterva because
    // m_lastActionTime was already set.
    UpdateMainButtonCaption();
    UpdateOperatTips();
    m_view.showMessage(DrawCaptions::RoundNotSaved(m_state, message));
    return false;
}

bool TDrawTask::OpenCandidates(int prizeIndex)
{
    // Closing first and resetting m_windowStart means any failure below leaves no pool and no
    // window to record.
    m_pool.close();
    m_windowStart = -1;
    if (prizeIndex < 0 || prizeIndex >= prizes().size()) {
        return false;
    }
    TWaitCursor wait(m_view);
    const TPrize& prize = prizes().at(prizeIndex);
    TDrawFilter filter;
    filter.EachWinningOnce = settings().EachWinningOnce;
    filter.Group_ID = prize.Group_ID;
    filter.SignedInOnly = prize.SignedInOnly;
    QString filterError;
    if (!prize.ParseZoneFilter(&filter.Zone, &filterError)) {
        m_view.showMessage(QStringLiteral("奖项“%1”的区号筛选条件无效：%2").arg(prize.Prize, filterError));
        return false;
    }
    TDbError error;
    QStringList numbers;
    // The numbers themselves are read only for a verifiable round, which stores them with the
    // pool.
    if (!m_pool.read(*m_env.database, filter, prizeIndex, &error, verifiableRounds() ? &numbers : nullptr)) {
        m_view.showMessage(QStringLiteral("读取抽奖名单失败：") + error.message);
        return false;
    }
    if (verifiableRounds()) {
        // The order is fixed by the seed, the prize, the batch and the pool;
        // the pool is kept so the round can be redone after the reveal.
        int batch = 0;
        // The batch number is fetched now because the order is keyed to it; RecordWinners later
        // refuses the round if the batch has moved on.
        if (!TWinnerStore(*m_env.database).nextBatchNo(prizeIndex, &batch, &error)
            || !TVerifiableDraw::StorePool(m_env.database->connection(), m_pool.numbersHash(), numbers, &error)) {
            m_pool.close();
            m_view.showMessage(QStringLiteral("读取抽奖名单失败：") + error.message);
            return false;
        }
        // Every input of the key is known after the reveal, so the shuffle can be repeated from
        // the seed.
        TChaChaRandom random(TVerifiableDraw::RoundKey(m_commitment.seed(), prizeIndex, batch, m_pool.numbersHash()));
        m_pool.shuffle(random);
        m_poolBatch = batch;
    } else {
        m_pool.shuffle(*m_env.random);
    }
    // The filter text lets ContinueCandidates notice that the prize's filter changed since this
    // read.
    m_poolFilter = poolFilterText(prize);
    return true;
}

QString TDrawTask::poolFilterText(const TPrize& prize) const
{
    // The fields are joined by "|": the settings' EachWinningOnce, then the prize's group, filter
    // comparison, filter value and sign-in flag.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::number(settings().EachWinningOnce), QString::number(prize.Group_ID),
             QString::number(prize.FilterComp), prize.FilterValue, QString::number(prize.SignedInOnly));
}

bool TDrawTask::ContinueCandidates()
{
    if (m_prizeIndex < 0 || m_prizeIndex >= prizes().size()) {
        return false;
    }
    // A verifiable round's order belongs to its batch and pool: each round
    // reads its pool afresh; so does one among those present, who may have
    // signed in since.
    if (verifiableRounds() || prizes().at(m_prizeIndex).SignedInOnly || m_pool.prizeIndex() != m_prizeIndex
        || m_poolFilter != poolFilterText(prizes().at(m_prizeIndex))) {
        return OpenCandidates(m_prizeIndex);
    }
    // When EachWinningOnce is off, won stays empty, so this round's winners remain in the pool and
    // may be drawn again.
    QStringList won;
    if (settings().EachWinningOnce) {
        for (const TDrawListItem& item : std::as_const(m_items)) {
            // The winners table matches numbers without regard to ASCII case,
            // so "ab1" leaves out "AB1" too, which this pool may not have
            // read: such a round reads the pool again.
            if (std::any_of(item.Text.cbegin(), item.Text.cend(),
                            [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); })) {
                return OpenCandidates(m_prizeIndex);
            }
            won << item.Text;
        }
    }
    // Reuses the pool already read for the prize: the winners are taken out and the rest is
    // reshuffled.
    m_pool.takeOutAndReshuffle(won, *m_env.random);
    return true;
}

void TDrawTask::CloseCandidates()
{
    m_pool.close();
}

void TDrawTask::callOffRound()
{
    // A database or filter fault is not an empty list: the round is called
    // off, not the prize.
    setRolling(false);
    if (m_view.soundPlaying()) {
        m_view.stopSound();
    }
    setState(dsReady);
    setListItems({});
    m_view.UpdateOverlay(true);
    m_view.setMainButtonHotTrack(true);
    UpdateMainButtonCaption();
    UpdateOperatTips();
}

void TDrawTask::RollTick()
{
    // Ticks after a stop or a pause are ignored.
    if (m_state != dsRolling || !m_rolling) {
        return;
    }
    TCurrentPrize& cp = *m_current;
    // If the pool is not for the task's prize it is read again, and if that read fails the round
    // is called off.
    if (m_pool.prizeIndex() != m_prizeIndex && !OpenCandidates(m_prizeIndex)) {
        callOffRound();
        return;
    }
    // A round never asks for more than the pool holds: RoundCount 5 with 3 candidates left becomes
    // 3, which is also the number RecordWinners stores.
    cp.RoundCount = int(qMin(qsizetype(cp.RoundCount), m_pool.count()));
    // Where this window starts in the pool's order (nextWindow wraps a
    // position past the end to the start).
    const qsizetype windowStart = m_pool.position() < m_pool.count() ? m_pool.position() : 0;
    QList<TDrawCandidate> window;
    TDbError error;
    if (!m_pool.nextWindow(cp.RoundCount, &window, &error)) {
        m_pool.close();
        callOffRound();
        m_view.showMessage(QStringLiteral("读取抽奖名单失败：") + error.message);
        return;
    }
    QList<TDrawListItem> items;
    items.reserve(window.size());
    for (const TDrawCandidate& c : window) {
        items.append({c.Number, c.ImageFile});
    }
    // An empty window means nobody is left in the pool: rolling stops, the list shows the
    // empty-pool line, and the prize is treated as finished for moving on.
    if (items.isEmpty()) {
        setRolling(false);
        if (m_view.soundPlaying()) {
            m_view.stopSound();
        }
        m_view.setListFontSize(kEmptyPoolFontSize);
        const bool present =
            m_prizeIndex >= 0 && m_prizeIndex < prizes().size() && prizes().at(m_prizeIndex).SignedInOnly;
        setListItems({{DrawCaptions::EmptyPool(present), QString()}});
        setState(StateAfterPrize());
        if (m_state == dsNextPrize) {
            // As after a stop, the next prize's pool is opened ahead of time.
            OpenCandidates(nextPrizeToDraw());
        }
        UpdateMainButtonCaption();
        UpdateOperatTips();
        m_view.setListPictureMode(false);
    } else {
        // A verifiable round shows its window in the committed order, so
        // that the stop can record which window was on screen and anyone can
        // find the winners again from the seed.
        if (verifiableRounds()) {
            m_windowStart = windowStart;
        } else {
            // Other rounds shuffle the on-screen order on each tick, while the window itself still
            // comes from the pool.
            RandomShuffle(items, *m_env.random);
        }
        setListItems(std::move(items));
    }
    m_view.UpdateOverlay(true);
}

bool TDrawTask::RecordWinners(QString* error)
{
    // The winners are the texts on screen, in screen order.
    QStringList numbers;
    numbers.reserve(m_items.size());
    for (const TDrawListItem& item : m_items) {
        numbers << item.Text;
    }
    // A stop before the first tick has nothing on screen: no batch, no
    // history block.
    if (numbers.isEmpty()) {
        return true;
    }
    if (m_prizeIndex < 0 || m_prizeIndex >= prizes().size()) {
        if (error) {
            *error = QStringLiteral("奖项无效，请重新再试！");
        }
        return false;
    }
    const TPrize prize = prizes().at(m_prizeIndex);
    TWinnerStore store(*m_env.database);
    TWinnerBatch batch;
    batch.PrizeID = m_prizeIndex;
    batch.Prize = prize.Prize;
    batch.PrizeName = prize.PrizeName;
    batch.Added = m_added;
    batch.DateTime = now();
    TDbError dbError;
    // The batch number is taken from the database for this prize index before anything is stored.
    if (!store.nextBatchNo(m_prizeIndex, &batch.BatchNo, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    // Every round records the pool's hash, how many candidates were read, how many were left, and
    // the random source's kind.
    QJsonObject logFields{{QStringLiteral("poolHash"), m_pool.numbersHash()},
                          {QStringLiteral("poolSize"), qint64(m_pool.readCount())},
                          {QStringLiteral("poolLeft"), qint64(m_pool.count())},
                          {QStringLiteral("random"), m_env.random->kind()}};
    if (verifiableRounds()) {
        // The winners are the window of the round's order that was on screen
        // at the stop; the log records where that window starts.
        if (m_pool.prizeIndex() != m_prizeIndex || m_poolBatch != batch.BatchNo) {
            m_redrawRound = true;
            // The pool is read again for the new batch, so the next roll follows that batch's
            // order.
            OpenCandidates(m_prizeIndex);
            if (error) {
                *error = QStringLiteral("抽奖名单或批次已改变，这一轮没有保存，请重新抽取。");
            }
            return false;
        }
        QList<TDrawCandidate> window;
        if (m_windowStart < 0 || !m_pool.peek(m_windowStart, numbers.size(), &window, &dbError)) {
            // Only a round that never rolled since the pool was opened is called off. A failing
            // read leaves the round stopped, so the next press retries.
            m_redrawRound = m_windowStart < 0;
            if (error) {
                *error = dbError.message.isEmpty() ? QStringLiteral("这一轮没有滚动过，没有保存，请重新抽取。")
                                                   : dbError.message;
            }
            return false;
        }
        QStringList expected;
        for (const TDrawCandidate& c : std::as_const(window)) {
            expected << c.Number;
        }
        // A candidate deleted while rolling would leave a round that nobody
        // could redo from the seed.
        if (expected != numbers) {
            m_redrawRound = true;
            OpenCandidates(m_prizeIndex);
            if (error) {
                *error = QStringLiteral("抽奖名单在滚动中被修改，这一轮没有保存，请重新抽取。");
            }
            return false;
        }
        // Overrides the kind recorded above, because this order came from ChaCha20 and not from
        // the environment's source.
        logFields.insert(QStringLiteral("random"), QStringLiteral("chacha20"));
        logFields.insert(QStringLiteral("commitment"), m_commitment.commitment());
        logFields.insert(QStringLiteral("window"), qint64(m_windowStart));
    }
    QString warning;
    // On failure the commitment's round count and m_lastRound stay as they were.
    if (!m_recorder.StoreRound(batch, numbers, logFields, error, &warning)) {
        return false;
    }
    if (verifiableRounds()) {
        m_commitment.countRound();
    }
    // m_lastRound holds the stored round's index, title, batch, supplementary flag and numbers.
    m_lastRound = {m_prizeIndex, prize.Prize, batch.BatchNo, m_added, numbers};

    if (!warning.isEmpty()) {
        // The winners are stored; the operator should still know.
        m_view.showMessage(QStringLiteral("中奖数据已保存，但：\n") + warning);
    }
    return true;
}

// --- task operations ------------------------------------------------------

void TDrawTask::OpenTask()
{
    // Each open starts from a closed pool in dsReady, so the SelectPrize that follows reads the
    // pool afresh.
    m_active = true;
    m_view.setActive(true);
    setRolling(false);
    m_pool.close();
    setState(dsReady);
    m_view.setMainButtonHotTrack(true);
    // Design mode shows the window without logging, notifying or playing music.
    if (!m_designMode) {
        logTaskOpened();
        m_view.taskOpened();
        if (!settings().BackMusic.isEmpty()) {
            m_view.playSound(m_env.paths.MusicPath + settings().BackMusic, settings().BackMusicLoop, false);
        }
    }
}

void TDrawTask::CloseTask()
{
    // Read here because setState below overwrites the state.
    const bool wasRolling = m_state == dsRolling;
    m_active = false;
    m_view.setActive(false);
    setRolling(false);
    m_pool.close();
    setListItems({});
    if (!m_designMode) {
        m_view.taskClosed();
    }
    // Only the rolling sound is stopped; anything else that is playing continues.
    if (wasRolling && m_view.soundPlaying()) {
        m_view.stopSound();
    }
    setState(dsClose);
    // Closing a verifiable task reveals the seed, and the message tells how to redo every round
    // with it.
    if (verifiableRounds()) {
        QString file;
        QString error;
        const QString seedHex = QString::fromLatin1(m_commitment.seed().toHex());
        if (RevealSeed(&file, &error)) {
            m_view.showMessage(
                QStringLiteral("可验证抽奖的种子已公布：\n%1\n\n验证文件：%2\n任何人都可以用“corvala-cli "
                               "verify 程序文件夹 --seed 种子”重新计算每一轮。")
                    .arg(seedHex, file));
        } else {
            m_view.showMessage(QStringLiteral("公布可验证抽奖的种子时出错：\n") + error);
        }
    }
}

void TDrawTask::logTaskOpened()
{
    // The commitment is started first so that the log entry below can record it.
    if (settings().VerifiableDraw) {
        m_commitment.Start([this](const QString& text) { m_view.showMessage(text); });
    }
    QJsonObject data{{QStringLiteral("prizes"), qint64(prizes().size())},
                     {QStringLiteral("verifiable"), verifiableRounds()}};
    // The prize configuration the task runs on, as saved.
    QFile prizeFile(m_env.paths.PrizeFile);
    // An unreadable prize file only leaves prizesHash out of the entry.
    if (prizeFile.open(QIODevice::ReadOnly)) {
        data.insert(QStringLiteral("prizesHash"), TDrawLog::Sha256Hex(prizeFile.readAll()));
    }
    if (verifiableRounds()) {
        data.insert(QStringLiteral("commitment"), m_commitment.commitment());
    }
    TDbError error;
    // A log failure is reported but does not stop the task from opening.
    if (!TDrawLog::AppendAlone(m_env.database->connection(), {QStringLiteral("task opened"), data}, &error)) {
        m_view.showMessage(QStringLiteral("抽奖日志写入失败：") + error.message);
    }
}

bool TDrawTask::RevealSeed(QString* file, QString* error)
{
    // The commitment's state is compared across Reveal, so the pool is closed only when this call
    // ended the commitment.
    const bool wasActive = m_commitment.active();
    const bool revealed = m_commitment.Reveal(file, error);
    // Once the seed is in the log the pool's order is no longer secret.
    if (wasActive && !m_commitment.active()) {
        m_pool.close();
    }
    return revealed;
}

bool TDrawTask::EnsurePrizes()
{
    // A prize file that could not be read, or that contradicts the stored
    // winners, would put this task's winners under the wrong prize or beyond
    // its places (sample prizes in its stead would do the same).
    if (m_env.prizeFile->hasError()) {
        m_view.showMessage(QStringLiteral("奖项文件有误，不能开始抽奖：\n%1\n请修复奖项文件或从备份恢复后重新启动。")
                               .arg(m_env.prizeFile->errorString()));
        return false;
    }
    if (!prizes().isEmpty()) {
        return true;
    }
    // With no prizes the operator may take sample data. Failures to save it or to insert its
    // candidates are only reported, and the task opens on the prizes in memory.
    if (!m_view.askSampleData()) {
        return false;
    }
    TWaitCursor wait(m_view);
    prizes() = DrawSampleData::Prizes();
    QString error;
    if (!SavePrizes(prizes(), *m_env.prizeFile, &error)) {
        m_view.showMessage(error);
    }
    if (!DrawSampleData::InsertCandidates(*m_env.database, *m_env.random, &error)) {
        m_view.showMessage(error);
    }
    return true;
}

bool TDrawTask::OpenCurrentTask()
{
    if (!EnsurePrizes()) {
        return false;
    }
    OpenTask();
    // Opens at the first unfinished prize in draw order.
    SelectPrize(FirstOpenPrize(), false);
    return true;
}

bool TDrawTask::ClearWinners(int prizeIndex, QString* error)
{
    QString warning;
    // RestartTask passes -1 here for its "all prizes" choice.
    const bool ok = m_recorder.ClearWinners(prizeIndex, error, &warning);
    if (ok && !warning.isEmpty()) {
        m_view.showMessage(warning);
    }
    return ok;
}

void TDrawTask::RestartTask()
{
    if (!EnsurePrizes()) {
        return;
    }
    const int choice = m_view.runRestartDialog();
    // Choice 0 means every prize and 1 to n the prize at choice-1; a negative or larger choice
    // does nothing.
    if (choice < 0 || choice > prizes().size()) {
        return;
    }
    const QString what = choice == 0 ? QStringLiteral("所有奖项") : prizes().at(choice - 1).Prize;
    if (!m_view.confirm(QStringLiteral("执行此操作将清除\" ") + what
                        + QStringLiteral(" \"的中奖数据！并且不能恢复！是否继续？"))) {
        return;
    }
    TWaitCursor wait(m_view);
    QString error;
    if (!ClearWinners(choice - 1, &error)) {
        m_view.showMessage(error);
        return;
    }
    m_view.RefreshWinnerTexts();
    OpenTask();
    const int last = int(prizes().size()) - 1;
    // Reselects the cleared prize or, after clearing all, the first prize in draw order: index 0
    // for LotteryOrder 1, otherwise the last.
    SelectPrize(choice > 0 ? choice - 1 : (settings().LotteryOrder == 1 ? 0 : last), false);
}

bool TDrawTask::StartAddedLottery(int prizeIndex, int count, int eachDraw, QString* error)
{
    // error is written without a check, so callers must pass one.
    if (prizeIndex < 0 || prizeIndex >= prizes().size()) {
        *error = QStringLiteral("奖项无效，请重新再试！");
        return false;
    }
    const TPrize& prize = prizes().at(prizeIndex);
    // Supplementary places are offered only for a prize whose regular places are all drawn.
    if (prize.Accumul < prize.Total) {
        *error = u'"' + prize.Prize + QStringLiteral("\" 还没有抽取完毕，请抽完该奖项后再补抽！");
        return false;
    }
    OpenTask();
    // The added counts are set before SelectPrize, which reads them to size the draw.
    m_current->AddedTotal = count;
    m_current->AddedEachDraw = eachDraw;
    SelectPrize(prizeIndex, true);
    return true;
}

void TDrawTask::AddedLottery()
{
    if (!EnsurePrizes()) {
        return;
    }
    TAddedLotteryChoice choice;
    TDbError dbError;
    // Invalidated winners leave places to fill: the dialog offers them.
    if (!TWinnerStore(*m_env.database).invalidCountsByPrize(&choice.InvalidByPrize, &dbError)) {
        m_view.showMessage(QStringLiteral("读取作废名额失败：") + dbError.message);
    }
    // A failed read of invalidated places is reported, and the dialog still runs without them.
    if (!m_view.runAddedLotteryDialog(&choice)) {
        return;
    }
    QString error;
    if (!StartAddedLottery(choice.PrizeIndex, choice.AddedTotal, choice.AddedEachDraw, &error)) {
        m_view.showMessage(error);
    }
}

bool TDrawTask::AddTemporaryPrize(const TPrize& prize, QString* error)
{
    prizes().append(prize);
    // The prize is appended first so that SavePrizes writes it; on failure it is removed again,
    // keeping memory and file in step.
    if (!SavePrizes(prizes(), *m_env.prizeFile, error)) {
        prizes().removeLast();
        return false;
    }
    OpenTask();
    SelectPrize(int(prizes().size()) - 1, false);
    return true;
}

bool TDrawTask::UndoLastBatch(QString* error)
{
    QString warning;
    if (!m_recorder.UndoLastBatch(error, &warning)) {
        return false;
    }
    if (!warning.isEmpty()) {
        m_view.showMessage(warning);
    }
    // An open task is reopened so that its counts and pool reflect the undone batch.
    if (m_active) {
        OpenCurrentTask();
    }
    return true;
}

void TDrawTask::UndoLastRound()
{
    TWinnerStore store(*m_env.database);
    QList<TBatchWinner> rows;
    TDbError dbError;
    if (!store.latestBatch(&rows, &dbError)) {
        m_view.showMessage(dbError.message);
        return;
    }
    // Nothing is undone when the dialog is declined or there is no batch.
    if (!m_view.runUndoDialog(rows) || rows.isEmpty()) {
        return;
    }
    QString error;
    if (!UndoLastBatch(&error)) {
        m_view.showMessage(error);
        return;
    }
    m_view.RefreshWinnerTexts();
}

void TDrawTask::StopForPrizeChange()
{
    if (m_state == dsRolling && m_view.soundPlaying()) {
        m_view.stopSound();
    }
    // dsReady lets the following SelectPrize read the new prize's pool; the rolling timer is
    // stopped inside SelectPrize.
    setState(dsReady);
    m_pool.close();
}

void TDrawTask::ChoosePrize(int index)
{
    StopForPrizeChange();
    SelectPrize(index, false);
}

void TDrawTask::PrevPrize()
{
    StopForPrizeChange();
    SelectPrize(PrevPrizeIndex(), false);
}

void TDrawTask::NextPrize()
{
    StopForPrizeChange();
    SelectPrize(NextPrizeIndex(), false);
}

void TDrawTask::PressMainButton()
{
    // Ignored when no task is open.
    if (m_active) {
        MainButtonClick();
    }
}

void TDrawTask::PauseRolling()
{
    setRolling(false);
}

void TDrawTask::ResumeRolling()
{
    // The pool is closed before resuming, and rolling resumes only if the state is still
    // dsRolling.
    m_pool.close();
    if (m_state == dsRolling) {
        setRolling(true);
    }
}

void TDrawTask::RefreshPrize()
{
    if (!m_active) {
        return;
    }
    m_pool.close();
    // A rolling round keeps its prize. Otherwise the prize is shown again with its supplementary
    // flag kept.
    if (m_state != dsRolling && m_prizeIndex >= 0 && m_prizeIndex < prizes().size()) {
        SelectPrize(m_prizeIndex, m_added);
    }
}

void TDrawTask::ShowWinnerList()
{
    if (!EnsurePrizes()) {
        return;
    }
    if (m_active) {
        CloseTask();
    }
    m_view.showWinnerWindow();
}

bool TDrawTask::AutoStopDue() const
{
    // All four conditions must hold: auto stop on, the rolling state, the timer running and the
    // deadline reached. A paused roll is therefore never stopped automatically.
    return settings().AutoStopEnabled && m_state == dsRolling && m_rolling && now() >= m_autoStopDeadline;
}

void TDrawTask::CheckAutoStop()
{
    // Goes through PressMainButton, so an inactive task is skipped and the minimum stop interval
    // still applies.
    if (AutoStopDue()) {
        PressMainButton();
    }
}
