// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/TAudioPlayerBase.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>

// A player that makes no sound, for widget and draw tests: it keeps the file,
// state, loop flag and all settings like the real one, and lets its position
// run on a clock the test controls. Streams last StreamLength() ms.
class TSilentAudioPlayer : public TAudioPlayerBase
{
    Q_OBJECT

public:
    using TClock = std::function<qint64()>; // milliseconds, monotonic

    explicit TSilentAudioPlayer(QObject* parent = nullptr);

    // Replaces the wall clock, e.g. with a counter the test advances.
    void SetClock(TClock clock);
    void SetStreamLength(qint64 ms);
    qint64 StreamLength() const;
    // Makes Initialize report a missing output, as on a machine without sound;
    // made available again, the next Play finds it (OnOutputRestored).
    void SetOutputAvailable(bool available);
    // Full paths of every file that started playing, oldest first.
    QStringList PlayLog() const;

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

private:
    qint64 now() const;
    // Position before wrapping or clamping to the stream.
    qint64 rawPosition() const;
    bool reachedEnd() const;

    TClock m_clock;
    QElapsedTimer m_wallClock;
    qint64 m_streamLength = 60000;
    bool m_outputAvailable = true;
    QString m_initMessage;
    bool m_initMessageShown = false;
    QStringList m_playLog;

    QString m_filePath;
    bool m_hasStream = false;
    bool m_loop = false;
    TPlayState m_state = TPlayState::psStopped;
    // Playing: position = m_offset + now() - m_startedAt.
    qint64 m_startedAt = 0;
    qint64 m_offset = 0;
};
