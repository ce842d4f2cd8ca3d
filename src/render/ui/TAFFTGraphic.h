// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/IAudioPlayer.h"
#include "render/ui/TAGraphicControl.h"

#include <QPointer>
#include <QTime>

#include <array>
#include <functional>

// The spectrum of the sound being heard: thin white bars 4 pixels apart, each
// with a peak dash that sinks slowly, dimmed while the player pauses, and an
// optional clock.
//
// The owner's timer calls UpdateSpectrum() once per tick; the bars rise at
// once and sink by a fixed step per tick, so their speed does not depend on
// how often the element happens to be repainted.
class TAFFTGraphic : public TAGraphicControl
{
    Q_OBJECT
    Q_PROPERTY(bool ShowClock READ showClock WRITE setShowClock)

public:
    // The peak and level tables: 1 + (385 − 1) div 3 bars.
    static constexpr int kMaxBars = 129;
    static constexpr int kBarSpacing = 4;
    static constexpr int kBarWidth = 3;
    // Magnitudes (0..1) are turned into pixels by this factor.
    static constexpr double kLevelScale = 200.0;
    static constexpr int kPeakFall = 1;
    static constexpr int kBarFall = 3;

    using TClock = std::function<QTime()>;

    Q_INVOKABLE explicit TAFFTGraphic(QWidget* parent = nullptr);

    IAudioPlayer* player() const { return m_player; }
    void setPlayer(IAudioPlayer* player);
    bool showClock() const { return m_showClock; }
    void setShowClock(bool show);
    // The time the clock shows (tests fix it); the wall clock by default.
    void setClock(TClock clock);

    // Bars the element's width asks for, at most kMaxBars.
    int BarCount() const;
    int Peak(int bar) const;
    int Level(int bar) const;

    // Reads the player's spectrum and moves bars and peaks one tick; then
    // repaints. Nothing moves while the player neither plays nor pauses.
    void UpdateSpectrum();

protected:
    void Paint(QPainter& graphics) override;
    void MouseOverChanged() override;

private:
    bool playingOrPaused() const;

    QPointer<IAudioPlayer> m_player;
    bool m_showClock = false;
    TClock m_clock;
    IAudioPlayer::TFftBuffer m_samples{};
    std::array<int, kMaxBars> m_peaks{};
    std::array<int, kMaxBars> m_levels{};
};
