// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>

class TfrmMain;
struct TSystemSettings;

// Watches every event the application dispatches on behalf of the main
// window: key releases of the program's windows go to FormKeyUp (with the
// modifiers held when the key went down; a release whose press went to a
// dialog, a popup or another window is dropped), a click outside the task menu
// hides it, the bottom bar follows the pointer under "HideTaskBar" 1, and
// key presses and pointer moves count as activity for the automatic screen
// lock.
class TAppMessageFilter : public QObject
{
    Q_OBJECT

public:
    // "自动隐藏(鼠标移入显示)"
    static constexpr int kBarFollowsPointer = 1;

    // settings: the program's, read for the bottom bar's hiding rule.
    TAppMessageFilter(TfrmMain& mainWindow, const TSystemSettings& settings);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isModifierKey(int key);
    void mousePressed(const QPointF& globalPos);
    void mouseMoved(const QPointF& globalPos);

    TfrmMain& m_main;
    const TSystemSettings& m_settings;
    // Modifiers held when each key now down was pressed in a key window.
    QHash<int, Qt::KeyboardModifiers> m_pressedWith;
};
