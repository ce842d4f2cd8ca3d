// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QScreen;

// The borderless window that carries the draw scene on a second monitor
// while the main window shows a backdrop. Its keys reach the main window's
// key handler through the application's key routing.
class TfrmExpandMonitor : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmExpandMonitor(QWidget* parent = nullptr);

    // The first monitor that is not the primary one; the first monitor when
    // every one reports primary; nullptr with fewer than two monitors.
    static QScreen* SecondScreen();

    // Covers the monitor: its work area's left and top with the monitor's
    // full width and height.
    void ShowOn(QScreen* screen, const QColor& color);

Q_SIGNALS:
    // The window's size changed: the scene on it must load again.
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
