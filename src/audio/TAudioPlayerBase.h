// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/IAudioPlayer.h"

// The settings half of a player, shared by the real and the silent one so both
// follow the same rules: volume clamping and muting, a balance, equaliser and
// reverb that survive a change of file, and the "SoundEffect" text. Derived
// players push the values to their back end through the apply hooks.
class TAudioPlayerBase : public IAudioPlayer
{
    Q_OBJECT

public:
    static constexpr double kDefaultVolume = 1.0;
    static constexpr int kDefaultReverbLevel = 1;
    // The effect text keeps the level in two hex digits.
    static constexpr int kMaxStoredReverbLevel = 0xFF;

    explicit TAudioPlayerBase(QObject* parent = nullptr);

    bool StopAndPlay(const QString& fileName, bool loop) override;

    double Volume() const override;
    void SetVolume(double volume) override;
    bool Muted() const override;
    void SetMuted(bool on) override;
    double Balance() const override;
    void SetBalance(double balance) override;

    bool Equalizer() const override;
    void SetEqualizer(bool on) override;
    int EqGain(int band) const override;
    void SetEqGain(int band, int gain) override;
    bool Reverb() const override;
    void SetReverb(bool on) override;
    int ReverbLevel() const override;
    void SetReverbLevel(int level) override;

    QString EffectText() const override;
    void SetEffectText(const QString& text) override;

protected:
    // Hands the stored settings to a freshly loaded stream.
    void reapplySettings();

    virtual void applyVolume(double volume);
    virtual void applyBalance(double balance);
    // Puts every band to its stored gain (on) or to flat (off).
    virtual void applyEqualizer(bool on);
    virtual void applyEqGain(int band, int gain);
    virtual void applyReverb(bool on);
    virtual void applyReverbLevel(int level);

private:
    double m_volume = kDefaultVolume;
    double m_savedVolume = 0.0;
    double m_balance = 0.0;
    bool m_equalizer = false;
    std::array<int, kBandCount> m_gains{};
    bool m_reverb = false;
    int m_reverbLevel = kDefaultReverbLevel;
};
