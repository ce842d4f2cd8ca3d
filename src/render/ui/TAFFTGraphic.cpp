// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAFFTGraphic.h"

#include "render/ColorRules.h"
#include "render/ui/ScenePaint.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// TColor keeps red in the low byte, so 0x00FFFF has red and green full and blue empty.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kYellow = 0x00FFFF;
constexpr int kClockPointSize = 11;

} // namespace

TAFFTGraphic::TAFFTGraphic(QWidget* parent)
    : TAGraphicControl(parent)
{
}

void TAFFTGraphic::setPlayer(IAudioPlayer* player)
{
    m_player = player;
    update();
}

void TAFFTGraphic::setShowClock(bool show)
{
    if (m_showClock != show) {
        m_showClock = show;
        update();
    }
}

void TAFFTGraphic::setClock(TClock clock)
{
    m_clock = std::move(clock);
    update();
}

int TAFFTGraphic::BarCount() const
{
    if (width() <= 0) {
        return 0;
    }
    // One bar per 3 pixels, rounded up: a width of 10 gives 4 bars, and 385 gives 129, the table
    // size. Bars are placed 4 pixels apart, so Paint stops at the first one past the right edge.
    return std::min(kMaxBars, (width() - 1) / 3 + 1);
}

int TAFFTGraphic::Peak(int bar) const
{
    // Out-of-range bars read as 0 instead of indexing outside the tables.
    return bar >= 0 && bar < kMaxBars ? m_peaks[bar] : 0;
}

int TAFFTGraphic::Level(int bar) const
{
    return bar >= 0 && bar < kMaxBars ? m_levels[bar] : 0;
}

bool TAFFTGraphic::playingOrPaused() const
{
    if (!m_player) {
        return false;
    }
    const TPlayState state = m_player->State();
    return state == TPlayState::psPlaying || state == TPlayState::psPaused;
}

void TAFFTGraphic::UpdateSpectrum()
{
    if (playingOrPaused()) {
        m_player->GetFFT(m_samples);
        const int h = height();
        const int bars = BarCount();
        for (int i = 0; i < bars; ++i) {
            // Bin 0 is the constant component; bar i shows bin i + 1.
            const double magnitude = std::abs(double(m_samples[size_t(i) + 1]));
            // A magnitude of 0.1 gives 20 pixels; the result is capped at the element's height so
            // a bar never rises above the top.
            const int level = int(std::min<double>(std::trunc(magnitude * kLevelScale), h));
            // Peaks rise at once and sink 1 pixel per tick, but never below 1, so the dash stays
            // on the bottom row. For example, a peak of 5 over a level of 2 becomes 4.
            m_peaks[i] = level > m_peaks[i] ? level : std::max(m_peaks[i] - kPeakFall, 1);
            // Bars sink 3 pixels per tick, down to 0, and so fall faster than their peak dashes.
            m_levels[i] = level > m_levels[i] ? level : std::max(m_levels[i] - kBarFall, 0);
        }
    }
    // Repaints on every tick, even when nothing plays, so the clock keeps advancing.
    update();
}

void TAFFTGraphic::Paint(QPainter& graphics)
{
    if (ScenePaint::ElementShown(*this) && userVisible()) {
        FillBackground(graphics);
        const bool paused = m_player && m_player->State() == TPlayState::psPaused;
        // A pause halves every alpha below: the peak's 90 becomes 45.
        const int d = paused ? 2 : 1;
        const int h = height();
        if (playingOrPaused()) {
            graphics.save();
            graphics.setRenderHint(QPainter::Antialiasing, false);
            const QColor peakColor = ToQColor(quint8(90 / d), kWhite);
            QLinearGradient barGradient(0, 0, 0, h);
            barGradient.setColorAt(0, ToQColor(quint8(80 / d), kWhite));
            barGradient.setColorAt(1, ToQColor(quint8(30 / d), kWhite));
            const QBrush barBrush(barGradient);
            const int bars = BarCount();
            for (int i = 0; i < bars; ++i) {
                const int x = kBarSpacing * i;
                if (x >= width()) {
                    break; // the rest lies beyond the right edge
                }
                // The peak dash is one pixel tall and is drawn even for a bar whose level is 0.
                graphics.fillRect(QRect(x, h - m_peaks[i], kBarWidth, 1), peakColor);
                if (m_levels[i] > 0) {
                    graphics.fillRect(QRect(x, h - m_levels[i], kBarWidth, m_levels[i]), barBrush);
                }
            }
            graphics.restore();
        }
        const bool playing = m_player && m_player->IsPlaying();
        // The clock shows while the pointer is over the element or whenever the player does not
        // report playing, including when there is no player.
        if (m_showClock && (mouseOver() || !playing)) {
            const QTime now = m_clock ? m_clock() : QTime::currentTime();
            graphics.save();
            graphics.setRenderHint(QPainter::TextAntialiasing, true);
            graphics.setRenderHint(QPainter::Antialiasing, true);
            QFont font = graphics.font();
            font.setPointSize(kClockPointSize);
            graphics.setFont(font);
            graphics.setPen(mouseOver() ? ToQColor(100, kYellow) : ToQColor(80, kWhite));
            graphics.drawText(QRect(0, 0, width(), h), Qt::AlignCenter, now.toString(QStringLiteral("hh:mm:ss")));
            graphics.restore();
        }
    }
    // The base class then draws the design-mode frame and badges on top.
    TAGraphicControl::Paint(graphics);
}

void TAFFTGraphic::MouseOverChanged()
{
    // The clock appears and changes colour with the pointer.
    update();
}
