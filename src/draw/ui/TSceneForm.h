// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"
#include "draw/task/IDrawView.h"
#include "draw/ui/TCustomSceneForm.h"
#include "draw/ui/TSceneEnvironment.h"
#include "render/TextTypes.h"
#include "render/ui/IPlaceholderSource.h"

#include <QImage>
#include <QRect>
#include <QTimer>

class ISceneHost;
class TDrawTask;
class TFont;
class QWidget;
struct TCurrentPrize;
struct TSystemSettings;

// Role: the draw window, the screen of the draw task (IDrawView). It creates
// the nine system elements on the scene panel, lays them out, applies the
// skin and the list settings, shows and hides them by the draw's state, and
// builds the winner texts. The task sets captions and list items through
// it, and its rolling timer runs the task's RollTick. It also gives the
// scene's text elements their placeholder values (IPlaceholderSource).
//
// Dialogs, message boxes, the winner window and the main window's buttons
// are not reachable from here (they are in the ui layer): those calls go to
// the ISceneHost the scene object hands over.
class TSceneForm
    : public TCustomSceneForm
    , public IDrawView
    , public IPlaceholderSource
{
    Q_OBJECT

public:
    // Font of the rolling list before the settings apply.
    static constexpr int kListFontSize = 40;
    // Names per prize in the winner texts of the designer's preview.
    static constexpr int kDesignWinnerLimit = 10;

    TSceneForm(QWidget* panel, const TSceneEnvironment& env, ISceneHost* host, QObject* parent = nullptr);
    ~TSceneForm() override;

    // The controller that runs on this window (owned by the scene object);
    // nullptr for a scene that only shows.
    void setTask(TDrawTask* task) { m_task = task; }
    TDrawTask* task() const { return m_task; }
    void setHost(ISceneHost* host) { m_host = host; }
    // The designer's scene: no winner-text database beyond ten names, no
    // prize font size, no repaint of custom texts.
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool on) { m_designMode = on; }

    // The draw state (dsReady without a task).
    TDrawState state() const;
    // The rectangle the list returns to when it is not widened.
    QRect normalListRect() const { return m_normalListRect; }
    void setNormalListRect(const QRect& rect) { m_normalListRect = rect; }
    // Whether the element at that position of "HideSceneObjects" shows now:
    // the window is active and the position is not "1".
    bool shownByRule(int hideDigit) const;
    // Widens or restores the list for the state and applies the covered rule
    // to the prize picture and name; with the current prize's figures.
    void ApplyListArea();
    // The list font from a stored font text over the skin's default; a size
    // above 0 replaces the size.
    TFont listFont(const QString& fontText, int size) const;
    // The timer that runs the draw task's rolling ticks.
    const QTimer& rollingTimer() const { return m_rollingTimer; }
    TCurrentPrize& currentPrize() const;
    // The caption placeholders of the scene's text elements: the titles of
    // the settings and the figures of the current prize.
    QString placeholderValue(const QString& name) const override;

    // TCustomSceneForm
    void setActive(bool active) override;
    void Layout() override;
    void ApplySkin() override;
    void OpenTask() override;
    void CloseTask() override;

    // Rebuilds WinnerText and WinnerText2 of the current prize from the
    // stored winners. False with the database's reason (the texts are then
    // left empty).
    bool BuildWinnerTexts(QString* error = nullptr);

    // IDrawView
    void setTitleCaption(const QString& text) override;
    void setPrizeTipsCaption(const QString& text) override;
    void setOperatTipsCaption(const QString& text) override;
    void setMainButtonCaption(const QString& text) override;
    void setPrizeNameCaption(const QString& text) override;
    void setPrizePicture(const QString& fileName) override;
    void setMainButtonHotTrack(bool on) override;
    void RefreshTextElements() override;
    void RefreshWinnerTexts() override;
    void setRolling(bool enabled, int intervalMs) override;
    void setListItems(const QList<TDrawListItem>& items) override;
    void setListPictureMode(bool on) override;
    void setListFont(const QString& fontText, int size) override;
    void setListFontSize(int size) override;
    void setListFormatNames(bool on) override;
    void UpdateOverlay(bool fast) override;
    void applyListArea(TDrawState state, int eachDraw) override;
    void taskOpened() override;
    void taskClosed() override;
    void showWinnerWindow() override;
    void PrintLastWinners() override;
    void playSound(const QString& fileName, bool loop, bool stopFirst) override;
    void stopSound() override;
    bool soundPlaying() const override;
    void beginWait() override;
    void endWait() override;
    void showMessage(const QString& text) override;
    bool confirm(const QString& text) override;
    bool askSampleData() override;
    int runRestartDialog() override;
    bool runAddedLotteryDialog(TAddedLotteryChoice* choice) override;
    bool runUndoDialog(const QList<TBatchWinner>& rows) override;

Q_SIGNALS:
    // A task opened or closed, or the winner window showed, outside design
    // mode: the custom elements' visibility follows.
    void SceneStateChanged();

private:
    void createElements(QWidget* panel);
    const TSystemSettings& settings() const;
    const TPrizes* prizes() const;
    // The current prize's entry in the prize list, nullptr when there is none.
    const TPrize* currentPrizeEntry() const;
    void setShownByRule(TAGraphicControl* element, int hideDigit);
    QString skinFile(const QString& fileName) const;
    void applyWidenedLook(bool widened);
    // The frame picture's pixels under the normal list rectangle, as shown
    // now (null without a visible frame picture).
    QImage frameListSurface();
    void limitPrizeNameWidth();

    TSceneEnvironment m_env;
    ISceneHost* m_host = nullptr;
    QWidget* m_panel = nullptr;
    TDrawTask* m_task = nullptr;
    bool m_designMode = false;
    QRect m_normalListRect;
    // A list without a background of its own gets a dark veil while it is
    // widened over the prize column; this remembers its fill colour.
    bool m_widenedVeil = false;
    // The skin's frame and its wide form (empty when the skin has none).
    QString m_framePicture;
    QString m_wideFramePicture;
    // frameListSurface() renders the frame once per look and place.
    struct TSurfaceKey
    {
        QRect frame;
        QRect list;
        QString picture;
        quint8 hue = 0;
        bool operator==(const TSurfaceKey&) const = default;
    };
    TSurfaceKey m_surfaceKey;
    QImage m_frameSurface;
    TColor m_unveiledFillColor = 0;
    QTimer m_rollingTimer;
    int m_waitDepth = 0;
};
