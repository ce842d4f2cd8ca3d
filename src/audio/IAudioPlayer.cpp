// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/IAudioPlayer.h"

IAudioPlayer::IAudioPlayer(QObject* parent)
    : QObject(parent)
{
}

IAudioPlayer::~IAudioPlayer() = default;

int IAudioPlayer::LeftLevel() const
{
    // Level() carries the left peak in the low 16 bits; the mask drops the right one.
    return static_cast<int>(Level() & 0xFFFFu);
}

int IAudioPlayer::RightLevel() const
{
    // The shift leaves the right peak, stored in the high word.
    return static_cast<int>(Level() >> 16);
}

QString IAudioPlayer::FormatDuration(qint64 ms)
{
    QString text;
    const qint64 minutes = ms / 60000;
    // Seconds within the minute: 125000 ms gives 2 minutes and 5 seconds, so "2分钟5秒".
    const qint64 seconds = (ms / 1000) % 60;
    // Zero parts are skipped, so 60000 ms gives "1分钟" and anything under a second gives empty
    // text.
    if (minutes > 0) {
        text += QString::number(minutes) + QStringLiteral("分钟");
    }
    if (seconds > 0) {
        text += QString::number(seconds) + QStringLiteral("秒");
    }
    return text;
}
