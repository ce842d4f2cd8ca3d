// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QGroupBox>

#include <functional>

class IAudioPlayer;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

// "试听" on the music page: plays one chosen sound through the program's
// player, with play, pause, stop, position and the two level bars.
class TMusicPreview : public QGroupBox
{
    Q_OBJECT

public:
    // show: the messages when nothing can be played.
    TMusicPreview(IAudioPlayer* player, TShowMessage show, QWidget* parent);

    // Plays file, named name on the label; says why not when it cannot.
    void play(const QString& file, const QString& name);
    // Stops what this preview started.
    void stop();
    // The controls as they are before anything plays.
    void reset();
    bool hasPlayer() const { return m_player != nullptr; }

private:
    void updatePlayState();

    IAudioPlayer* m_player;
    TShowMessage m_show;
    QPushButton* m_btPlay = nullptr;
    QPushButton* m_btPause = nullptr;
    QPushButton* m_btStop = nullptr;
    QSlider* m_position = nullptr;
    QProgressBar* m_levels[2] = {};
    QLabel* m_playing = nullptr;
    QTimer* m_playTimer = nullptr;
};
