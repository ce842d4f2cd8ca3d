// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/TAudioPlayerBase.h"

#include <QByteArray>

#include <functional>
#include <memory>

// Where TBassPlay sends its sound.
enum class TAudioOutput {
    aoDevice, // the default sound device; a silent real-time sink when there is none
    aoFakeRealtime, // no device, but the stream runs at playing speed (tests)
    aoFakeFast, // no device, as fast as the machine decodes (benchmarks)
};

// The process's audio player over GStreamer: playbin whose audio sink is the
// chain audioconvert ! equalizer-nbands ! audiopanorama ! freeverb ! volume !
// level ! spectrum ! device (or fakesink). A loop starts over with a seek
// when the stream ends; all state changes are made from one thread. Bus messages are handled from the Qt event loop, so
// the player must live in a thread that runs one (the GUI thread).
//
// Create it, connect OnInitMessage to the UI's message box, then call
// Initialize once; every other call works whether an output was found or not
// (before Initialize, Play returns false).
class TBassPlay : public TAudioPlayerBase
{
    Q_OBJECT

public:
    explicit TBassPlay(QObject* parent = nullptr, TAudioOutput output = TAudioOutput::aoDevice);
    ~TBassPlay() override;

    // Texts of the initialisation messages.
    static QString noOutputMessage();
    static QString backEndMissingMessage();

    TAudioOutput Output() const;

    // Which sink factory can play on the sound device now; empty when none.
    // The default tries pulsesink, pipewiresink and alsasink and keeps the
    // first that plays at the stream's pace. Without a device at Initialize
    // the player asks again at every sound (at most every kDeviceRetryMs),
    // so a device that appears later is used without a restart. Tests stand
    // in for a device that comes and goes.
    using TDeviceProbe = std::function<QByteArray()>;
    static constexpr qint64 kDeviceRetryMs = 2000;
    void SetDeviceProbe(TDeviceProbe probe);
    // True while the device was missing and sound goes to a silent sink.
    bool DeviceMissing() const;

    bool Initialize() override;
    QString InitMessage() const override;
    bool Play(const QString& fileName, bool loop) override;
    void Resume() override;
    void Stop() override;
    void Pause() override;
    TPlayState State() const override;
    bool IsPlaying() const override;
    bool HasStream() const override;
    qint64 Length() const override;
    qint64 Position() const override;
    void SetPosition(qint64 ms) override;
    bool Looping() const override;
    void SetLooping(bool on) override;
    quint32 Level() const override;
    bool GetFFT(TFftBuffer& buffer) const override;
    QString FileName() const override;
    QString InfoText() const override;

    // Reverb level (0..32 in the player window) to the freeverb wet share.
    static double reverbWetLevel(int level);
    // Bandwidth in Hz of an equaliser band around centreHz.
    static double bandWidthHz(double centreHz);

protected:
    void applyVolume(double volume) override;
    void applyBalance(double balance) override;
    void applyEqualizer(bool on) override;
    void applyEqGain(int band, int gain) override;
    void applyReverb(bool on) override;
    void applyReverbLevel(int level) override;

private:
    struct TPrivate;

    void drainBus();
    void freeStream();
    void reportInitMessage(const QString& text);
    // With the stream freed: looks for the device again and, when found,
    // puts it in place of the silent sink.
    void retryDevice();

    std::unique_ptr<TPrivate> d;
};
