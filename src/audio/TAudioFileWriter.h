// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Writes generated sound to ".wav" (16-bit PCM), ".ogg" (Vorbis) or ".mp3"
// files, chosen by the file's suffix. MP3 files carry the encoder's delay and
// padding in their header, so a decoder that honours it (GStreamer's does)
// plays exactly the samples written and a loop has no gap. Used by the tool
// that makes the shipped sounds and by tests.
class TAudioFileWriter
{
public:
    // samples: interleaved, -1..1, channels per frame. The file is replaced
    // atomically. Returns false with a message in error.
    static bool Write(const QString& path, const std::vector<float>& samples, int sampleRate, int channels,
                      QString* error = nullptr);

    static QByteArray wavBytes(const std::vector<float>& samples, int sampleRate, int channels);
    // Prefixes an MP3 stream (as lamemp3enc writes it, without tags) with an
    // Info frame and its encoder delay and padding. Returns the input
    // unchanged when it is not such a stream.
    static QByteArray addGaplessInfo(const QByteArray& mp3, qint64 samplesPerChannel);
};
