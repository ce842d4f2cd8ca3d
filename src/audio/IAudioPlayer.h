// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/TPlayState.h"

#include <QObject>
#include <QString>

#include <array>

// The process's one audio player as the rest of the program sees it: one file
// at a time, once or looping, with volume, balance, a ten-band equaliser and
// a reverb that carry over to every new file, plus level and spectrum data for
// the displays. TBassPlay plays through GStreamer; TSilentAudioPlayer keeps
// the same state without making a sound, for widget and draw tests.
//
// Every call is made on the user-interface thread and returns at once; the
// player serves its back end from the Qt event loop.
class IAudioPlayer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBandCount = 10;
    // Equaliser band centres in Hz; each band is 18 semitones wide.
    static constexpr std::array<int, kBandCount> kBandCentres{80, 170, 320, 600, 1000, 3000, 6000, 12000, 14000, 16000};
    static constexpr double kBandWidthSemitones = 18.0;
    // Magnitudes handed out by GetFFT: the lower half of a 1024-sample FFT.
    static constexpr int kFftBins = 512;
    static constexpr int kFftSize = 1024;
    // Level() packs left and right peaks in this range.
    static constexpr int kMaxLevel = 32768;
    // Length of EffectText: two digits of reverb level, eight per band gain.
    static constexpr int kEffectTextLength = 2 + 8 * kBandCount;

    using TFftBuffer = std::array<float, kFftBins>;

    explicit IAudioPlayer(QObject* parent = nullptr);
    ~IAudioPlayer() override;

    // Opens the audio output. Without one the player still works silently and
    // OnInitMessage carries the text to show (once) to the operator.
    virtual bool Initialize() = 0;
    // The message of a failed initialisation, empty when the output opened.
    virtual QString InitMessage() const = 0;

    // Frees the current stream and plays fileName. A missing file returns
    // false and changes nothing; a file that is not audio leaves the player
    // stopped without a stream and returns false. A damaged file that looks
    // like audio is dropped the same way once decoding fails, followed by
    // OnStateChange.
    virtual bool Play(const QString& fileName, bool loop) = 0;
    virtual bool StopAndPlay(const QString& fileName, bool loop) = 0;
    // Continues a pause, or restarts a stopped stream from its beginning.
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual TPlayState State() const = 0;
    virtual bool IsPlaying() const = 0;
    // True once a file has been loaded and until it fails or another fails.
    virtual bool HasStream() const = 0;

    // Milliseconds; Position is 0 while stopped.
    virtual qint64 Length() const = 0;
    virtual qint64 Position() const = 0;
    virtual void SetPosition(qint64 ms) = 0;

    virtual double Volume() const = 0;
    virtual void SetVolume(double volume) = 0;
    virtual bool Muted() const = 0;
    virtual void SetMuted(bool on) = 0;
    virtual bool Looping() const = 0;
    virtual void SetLooping(bool on) = 0;
    virtual double Balance() const = 0;
    virtual void SetBalance(double balance) = 0;

    virtual bool Equalizer() const = 0;
    virtual void SetEqualizer(bool on) = 0;
    virtual int EqGain(int band) const = 0;
    virtual void SetEqGain(int band, int gain) = 0;
    virtual bool Reverb() const = 0;
    virtual void SetReverb(bool on) = 0;
    virtual int ReverbLevel() const = 0;
    virtual void SetReverbLevel(int level) = 0;

    // Peak of the sound being heard: left in the low word, right in the high
    // word, each 0 to kMaxLevel. 0 while nothing plays.
    virtual quint32 Level() const = 0;
    int LeftLevel() const;
    int RightLevel() const;
    // Spectrum of the sound being heard, linear magnitudes 0..1. Returns false
    // (and zeros) while nothing plays.
    virtual bool GetFFT(TFftBuffer& buffer) const = 0;

    // File name without folder of the current stream.
    virtual QString FileName() const = 0;
    // "频率:44khz 码率:192kbps 长度:3分钟5秒" for the current stream.
    virtual QString InfoText() const = 0;

    // The equaliser and reverb as the "SoundEffect" setting stores them.
    virtual QString EffectText() const = 0;
    virtual void SetEffectText(const QString& text) = 0;

    // "2分钟5秒"; empty below one second.
    static QString FormatDuration(qint64 ms);

Q_SIGNALS:
    // After every volume change.
    void OnVolumeChange();
    // After play, stop, pause, resume and loop changes, when a stream ends or
    // fails, and when a new stream's length becomes known.
    void OnStateChange();
    // At most once per player, when Initialize found no usable audio output.
    // The UI shows the text without stopping the operator (the main window's
    // bottom bar), since the player tries the output again at every sound.
    void OnInitMessage(const QString& text);
    // When an output missing at Initialize was found at a later sound (a
    // projector's HDMI sound plugged in after the start); InitMessage is
    // empty from then on.
    void OnOutputRestored();
};
