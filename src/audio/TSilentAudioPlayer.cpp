// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TSilentAudioPlayer.h"

#include "audio/TBassPlay.h"

#include <QFileInfo>

#include <algorithm>

TSilentAudioPlayer::TSilentAudioPlayer(QObject* parent)
    : TAudioPlayerBase(parent)
{
    // Without a test clock, now() reads this timer, which counts from construction.
    m_wallClock.start();
}

void TSilentAudioPlayer::SetClock(TClock clock)
{
    // The position is read on the old clock and rebased onto the new one, so swapping clocks never
    // makes the position jump.
    const qint64 position = Position();
    m_clock = std::move(clock);
    m_offset = position;
    m_startedAt = now();
}

void TSilentAudioPlayer::SetStreamLength(qint64 ms)
{
    // Values below 1 become 1, because Position takes it modulo and InfoText divides by it.
    m_streamLength = std::max<qint64>(ms, 1);
}

qint64 TSilentAudioPlayer::StreamLength() const
{
    return m_streamLength;
}

void TSilentAudioPlayer::SetOutputAvailable(bool available)
{
    m_outputAvailable = available;
}

QStringList TSilentAudioPlayer::PlayLog() const
{
    return m_playLog;
}

bool TSilentAudioPlayer::Initialize()
{
    if (m_outputAvailable) {
        return true;
    }
    m_initMessage = TBassPlay::noOutputMessage();
    // Each failing call sets InitMessage and returns false, but the signal is emitted once per
    // player.
    if (!m_initMessageShown) {
        m_initMessageShown = true;
        Q_EMIT OnInitMessage(m_initMessage);
    }
    return false;
}

QString TSilentAudioPlayer::InitMessage() const
{
    return m_initMessage;
}

bool TSilentAudioPlayer::Play(const QString& fileName, bool loop)
{
    if (!QFileInfo(fileName).isFile()) {
        return false;
    }
    // Like the real player, a sound tries a missing output again.
    if (m_outputAvailable && !m_initMessage.isEmpty()) {
        m_initMessage.clear();
        Q_EMIT OnOutputRestored();
    }
    m_filePath = QFileInfo(fileName).absoluteFilePath();
    m_hasStream = true;
    m_loop = loop;
    reapplySettings();
    m_offset = 0;
    m_startedAt = now();
    m_state = TPlayState::psPlaying;
    m_playLog.append(m_filePath);
    Q_EMIT OnStateChange();
    return true;
}

void TSilentAudioPlayer::Resume()
{
    if (m_hasStream) {
        // This uses State() rather than m_state, so a stream that ran out counts as stopped and
        // resumes from 0.
        const TPlayState state = State();
        if (state == TPlayState::psStopped) {
            m_offset = 0;
        }
        if (state == TPlayState::psStopped || state == TPlayState::psPaused) {
            m_startedAt = now();
            m_state = TPlayState::psPlaying;
        }
    }
    Q_EMIT OnStateChange();
}

void TSilentAudioPlayer::Stop()
{
    m_state = TPlayState::psStopped;
    m_offset = 0;
    Q_EMIT OnStateChange();
}

void TSilentAudioPlayer::Pause()
{
    if (State() == TPlayState::psPlaying) {
        // Position must be read while still playing, because once paused it just returns m_offset.
        m_offset = Position();
        m_state = TPlayState::psPaused;
    }
    Q_EMIT OnStateChange();
}

TPlayState TSilentAudioPlayer::State() const
{
    // There is no timer, so the end is derived on each call. m_state stays psPlaying, but a
    // non-looping stream reports stopped once its raw position reaches the length.
    if (m_state == TPlayState::psPlaying && reachedEnd()) {
        return TPlayState::psStopped;
    }
    return m_state;
}

bool TSilentAudioPlayer::IsPlaying() const
{
    return State() == TPlayState::psPlaying;
}

bool TSilentAudioPlayer::HasStream() const
{
    return m_hasStream;
}

qint64 TSilentAudioPlayer::Length() const
{
    return m_hasStream ? m_streamLength : 0;
}

qint64 TSilentAudioPlayer::Position() const
{
    switch (State()) {
    case TPlayState::psPlaying:
        // For example, with a length of 60000 and looping on, a raw position of 150000 gives
        // 30000.
        return m_loop ? rawPosition() % m_streamLength : std::min(rawPosition(), m_streamLength);
    case TPlayState::psPaused:
        return m_offset;
    default:
        return 0;
    }
}

void TSilentAudioPlayer::SetPosition(qint64 ms)
{
    const TPlayState state = State();
    // Seeking a stopped or finished stream is ignored. A paused seek stores the offset, which
    // Position then returns.
    if (!m_hasStream || state == TPlayState::psStopped) {
        return;
    }
    m_offset = std::clamp<qint64>(ms, 0, m_streamLength);
    m_startedAt = now();
}

bool TSilentAudioPlayer::Looping() const
{
    return m_hasStream && m_loop;
}

void TSilentAudioPlayer::SetLooping(bool on)
{
    // Leaving the loop rebases on the wrapped position. Without this, raw 150000 of 60000 would
    // end the stream at once; instead playing continues from 30000.
    if (m_state == TPlayState::psPlaying && !on) {
        // Keep the position inside the current pass when the loop is left.
        m_offset = Position();
        m_startedAt = now();
    }
    m_loop = on;
    Q_EMIT OnStateChange();
}

quint32 TSilentAudioPlayer::Level() const
{
    return 0;
}

bool TSilentAudioPlayer::GetFFT(TFftBuffer& buffer) const
{
    buffer.fill(0.0f);
    return false;
}

QString TSilentAudioPlayer::FileName() const
{
    return m_hasStream ? QFileInfo(m_filePath).fileName() : QString();
}

QString TSilentAudioPlayer::InfoText() const
{
    if (!m_hasStream) {
        return QString();
    }
    const qint64 bytes = QFileInfo(m_filePath).size();
    // One kbit is 125 bytes, so bytes / (seconds × 125) gives kbit/s. For example, 960000 bytes
    // over 60000 ms gives 960000 / 7500 = 128.
    const qint64 kbps = qRound64(static_cast<double>(bytes) / (static_cast<double>(m_streamLength) / 1000.0 * 125.0));
    return QStringLiteral("频率:%1khz 码率:%2kbps 长度:%3").arg(44).arg(kbps).arg(FormatDuration(m_streamLength));
}

qint64 TSilentAudioPlayer::now() const
{
    // A test clock, when set, replaces the wall clock.
    return m_clock ? m_clock() : m_wallClock.elapsed();
}

qint64 TSilentAudioPlayer::rawPosition() const
{
    return m_offset + now() - m_startedAt;
}

bool TSilentAudioPlayer::reachedEnd() const
{
    // A looping stream never reaches its end.
    return !m_loop && rawPosition() >= m_streamLength;
}
