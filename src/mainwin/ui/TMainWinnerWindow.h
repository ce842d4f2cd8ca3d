// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/ui/IWinnerWindow.h"

#include <QPointer>

// Only the pointer is used here, so a forward declaration is enough.
class TfrmMarqueeWinner;

// The program's winner window behind the main window's interface.
class TMainWinnerWindow : public IWinnerWindow
{
public:
    explicit TMainWinnerWindow(TfrmMarqueeWinner* window);

    QWidget* widget() const override;
    bool winnersShowing() const override;
    int scrollOffset() const override;
    void PauseWinners() override;
    void ShowWinnerList(const QRect& sceneArea) override;
    void CloseWinnerList() override;
    void ReloadSettings() override;

private:
    // Becomes null when the window is deleted. That lets each method check it before forwarding a
    // call.
    QPointer<TfrmMarqueeWinner> m_window;
};
