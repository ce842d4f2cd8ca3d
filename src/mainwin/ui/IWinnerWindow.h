// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

// The scrolling winner window as the main window and the scene use it.
class IWinnerWindow
{
public:
    virtual ~IWinnerWindow();

    virtual QWidget* widget() const = 0;
    virtual bool winnersShowing() const = 0;
    // Pixels the list has scrolled since it was shown.
    virtual int scrollOffset() const = 0;
    // Pauses a scrolling list, resumes a paused one.
    virtual void PauseWinners() = 0;
    // Shows the winners over the scene area (coordinates of the scene's host).
    virtual void ShowWinnerList(const QRect& sceneArea) = 0;
    virtual void CloseWinnerList() = 0;
    // Takes the settings again; a list that is showing is laid out anew.
    virtual void ReloadSettings() = 0;
};
