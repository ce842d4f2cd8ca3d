// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMainWinnerWindow.h"

#include "mainwin/ui/TfrmMarqueeWinner.h"

// The window is held through a QPointer. Once it is deleted, every command does nothing and the
// queries return null, false or 0.
TMainWinnerWindow::TMainWinnerWindow(TfrmMarqueeWinner* window)
    : m_window(window)
{
}

QWidget* TMainWinnerWindow::widget() const
{
    return m_window.data();
}

bool TMainWinnerWindow::winnersShowing() const
{
    // The list counts as showing only while the window exists and is visible.
    return m_window && m_window->isVisible();
}

int TMainWinnerWindow::scrollOffset() const
{
    return m_window ? m_window->scrollOffset() : 0;
}

void TMainWinnerWindow::PauseWinners()
{
    if (m_window) {
        m_window->PauseWinners();
    }
}

void TMainWinnerWindow::ShowWinnerList(const QRect& sceneArea)
{
    if (m_window) {
        // The window failed to read the winners; it reports that itself.
        m_window->ShowWinnerList(sceneArea);
    }
}

void TMainWinnerWindow::CloseWinnerList()
{
    if (m_window) {
        m_window->CloseWinnerList();
    }
}

void TMainWinnerWindow::ReloadSettings()
{
    if (m_window) {
        m_window->ReloadSettings();
    }
}
