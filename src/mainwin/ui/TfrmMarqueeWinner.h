// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/ui/TMarqueeList.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

class IAudioPlayer;
class QKeyEvent;
class TfrmPublic;

// The winner window: the winners of every prize, section by section, scrolling
// upward over the draw scene while the winner music plays.
//
// It is a translucent child of the window that hosts the scene, not a
// top-level window: under X11 without a compositing manager a translucent
// top-level window shows black where it should be see-through, while a child
// blends over its parent. It stays above the host's other children and can
// be dragged anywhere on its surface. The list is painted once per show into
// one tall picture; each 10 ms tick only copies the visible part of it.
class TfrmMarqueeWinner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kScrollInterval = 10;
    // The pause key only acts once the list has moved this far.
    static constexpr int kPauseThreshold = 20;
    static constexpr int kMaxRollStep = 100;

    // host: the window that hosts the scene (becomes the parent). player may
    // be null: then no music plays.
    TfrmMarqueeWinner(TfrmPublic& dataModule, QWidget* host, IAudioPlayer* player);
    ~TfrmMarqueeWinner() override;

    // Shows the window centred over sceneArea (host coordinates; empty: the
    // whole host), sized and shifted by the "WinnerList..." settings, with the
    // winners read fresh from the database. False with the reason (also
    // signalled through failed) when the database refused; the window then
    // stays hidden.
    bool ShowWinnerList(const QRect& sceneArea = QRect(), QString* error = nullptr);
    // Closes the window when it is visible: stops scrolling, frees the list
    // picture and stops the audio player.
    void CloseWinnerList();
    // After the options changed: takes the settings again and, when visible,
    // lays out and rebuilds the list at the current scroll position.
    void ReloadSettings();
    // The pause key: toggles scrolling once the list moved more than
    // kPauseThreshold pixels, or resumes a list halted at the window's top.
    // True when it toggled.
    bool PauseWinners();

    bool scrolling() const { return m_tmrScroll.isActive(); }
    int scrollOffset() const { return m_scrollOffset; }
    const TMarqueeList& list() const { return m_list; }
    QTimer& tmrScroll() { return m_tmrScroll; }
    // The window's bounds for a scene area, by the settings.
    QRect BoundsFor(const QRect& sceneArea) const;

    // Paints the window's content for the current offset: the background
    // tint (once scrolling started) and the visible part of the list.
    void RenderFrame(QPainter& painter) const;

public Q_SLOTS:
    // One scroll step; the timer calls it every kScrollInterval ms.
    void tmrScrollTimer();

Q_SIGNALS:
    // Every key released on the window, for the main window's key handler.
    // While nothing is connected keys go on to the host instead.
    void keyReleased(QKeyEvent* event);
    void winnerListShown();
    void winnerListClosed();
    // "WinnerListMode" 2: the list has scrolled out and the window closed;
    // the task should reopen and the main window take the focus.
    void returnToTaskRequested();
    void failed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ReadSettings();
    bool Rebuild(QString* error);
    void ApplyBounds();
    void PlayWinnerMusic();

    TfrmPublic& m_data;
    QPointer<QWidget> m_host;
    QPointer<IAudioPlayer> m_player;
    QTimer m_tmrScroll;
    TMarqueeList m_list;
    QRect m_sceneArea; // empty: the whole host
    int m_scrollOffset = 0;
    bool m_haltedAtTop = false;
    bool m_building = false;
    bool m_dragging = false;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartPos;
};
