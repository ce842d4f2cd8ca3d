// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TAudioPlayerBase.h"

#include <algorithm>
#include <cmath>

TAudioPlayerBase::TAudioPlayerBase(QObject* parent)
    : IAudioPlayer(parent)
{
}

bool TAudioPlayerBase::StopAndPlay(const QString& fileName, bool loop)
{
    // Only a playing stream is stopped first; a paused one is replaced by Play directly.
    if (IsPlaying()) {
        Stop();
    }
    return Play(fileName, loop);
}

double TAudioPlayerBase::Volume() const
{
    return m_volume;
}

void TAudioPlayerBase::SetVolume(double volume)
{
    // Values outside 0..1 are clamped: -0.2 gives 0 and 1.5 gives 1. OnVolumeChange fires on every
    // call, even when the value stays the same.
    if (!(volume > 0.0)) { // also catches NaN
        volume = 0.0;
    } else if (volume > 1.0) {
        volume = 1.0;
    }
    m_volume = volume;
    applyVolume(volume);
    Q_EMIT OnVolumeChange();
}

bool TAudioPlayerBase::Muted() const
{
    return !(Volume() > 0.0);
}

void TAudioPlayerBase::SetMuted(bool on)
{
    if (on) {
        // A second mute in a row stores 0, so the later unmute falls back to 0.5.
        m_savedVolume = Volume();
        SetVolume(0.0);
    } else {
        // A volume this low would sound like a mute that did not lift.
        SetVolume(m_savedVolume <= 0.1 ? 0.5 : m_savedVolume);
    }
}

double TAudioPlayerBase::Balance() const
{
    return m_balance;
}

void TAudioPlayerBase::SetBalance(double balance)
{
    if (std::isnan(balance)) {
        balance = 0.0;
    }
    // Stored clamped to -1..1, so the getter and the back end see the same value.
    m_balance = std::clamp(balance, -1.0, 1.0);
    applyBalance(m_balance);
}

bool TAudioPlayerBase::Equalizer() const
{
    return m_equalizer;
}

void TAudioPlayerBase::SetEqualizer(bool on)
{
    // Switching off keeps the stored gains; applyEqualizer decides what the back end gets.
    m_equalizer = on;
    applyEqualizer(on);
}

int TAudioPlayerBase::EqGain(int band) const
{
    if (band < 0 || band >= kBandCount) {
        return 0;
    }
    return m_gains[static_cast<size_t>(band)];
}

void TAudioPlayerBase::SetEqGain(int band, int gain)
{
    // Gains sent while the equalizer is off are dropped, not stored, so SetEffectText only loads
    // band gains when the equalizer is already on.
    if (!m_equalizer || band < 0 || band >= kBandCount) {
        return;
    }
    m_gains[static_cast<size_t>(band)] = gain;
    applyEqGain(band, gain);
}

bool TAudioPlayerBase::Reverb() const
{
    return m_reverb;
}

void TAudioPlayerBase::SetReverb(bool on)
{
    // Turning on resends the stored level, because SetReverbLevel ignores calls while the reverb
    // is off.
    m_reverb = on;
    applyReverb(on);
    if (on) {
        applyReverbLevel(m_reverbLevel);
    }
}

int TAudioPlayerBase::ReverbLevel() const
{
    return m_reverbLevel;
}

void TAudioPlayerBase::SetReverbLevel(int level)
{
    if (!m_reverb) {
        return;
    }
    // Beyond two hex digits the stored effect text would lose its layout.
    m_reverbLevel = std::clamp(level, 0, kMaxStoredReverbLevel);
    applyReverbLevel(m_reverbLevel);
}

QString TAudioPlayerBase::EffectText() const
{
    // The level is written as 0 while the reverb is off, so that reading the
    // text back does not switch the reverb on.
    QString text = QStringLiteral("%1").arg(m_reverb ? m_reverbLevel : 0, 2, 16, QLatin1Char('0'));
    // Each band follows as 8 hex digits of its two's-complement bits: gain -3 becomes FFFFFFFD,
    // and a level of 16 with reverb on leads with 10.
    for (int gain : m_gains) {
        text += QStringLiteral("%1").arg(static_cast<quint32>(gain), 8, 16, QLatin1Char('0'));
    }
    return text.toUpper();
}

void TAudioPlayerBase::SetEffectText(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    bool ok = false;
    // The first two hex digits are the level; a text that does not start with them changes
    // nothing.
    const int level = QStringView(text).left(2).toInt(&ok, 16);
    if (!ok) {
        return;
    }
    // Zero switches the reverb off. A nonzero level switches it on first, since SetReverbLevel
    // would otherwise ignore it.
    if (level > 0) {
        SetReverb(true);
        SetReverbLevel(level);
    } else {
        SetReverb(false);
    }
    // A short text is read as far as its digits go.
    for (int band = 0; band < kBandCount; ++band) {
        const qsizetype from = 2 + 8 * band;
        if (from >= text.size()) {
            break;
        }
        const quint32 raw = QStringView(text).mid(from, 8).toUInt(&ok, 16);
        if (!ok) {
            break;
        }
        // Casting back to qint32 restores negative gains stored as FFFFFFxx.
        SetEqGain(band, static_cast<qint32>(raw));
    }
}

void TAudioPlayerBase::reapplySettings()
{
    // Pushes each stored value through its setter so the hooks reach a new stream; this also emits
    // OnVolumeChange.
    SetVolume(m_volume);
    SetBalance(m_balance);
    // An equalizer or reverb that is off is not resent.
    if (m_equalizer) {
        SetEqualizer(true);
    }
    if (m_reverb) {
        SetReverb(true);
    }
}

// The hooks do nothing here: the base only keeps the values, and a derived player overrides them
// to reach its back end.
void TAudioPlayerBase::applyVolume(double) { }

void TAudioPlayerBase::applyBalance(double) { }

void TAudioPlayerBase::applyEqualizer(bool) { }

void TAudioPlayerBase::applyEqGain(int, int) { }

void TAudioPlayerBase::applyReverb(bool) { }

void TAudioPlayerBase::applyReverbLevel(int) { }
