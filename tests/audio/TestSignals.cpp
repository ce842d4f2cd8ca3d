// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "audio/TAudioFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cmath>
#include <numbers>

namespace TestSignals {

// Makes short test sounds and waits for them to play. tones and silence give interleaved stereo
// floats at kRate. tinyModule builds a small tracker module in memory. writeFile saves either one
// into a folder. waitFor and runFor keep the Qt event loop running, so playback under test can
// move on while the test waits.
std::vector<float> tones(const std::vector<TTone>& parts, int ms)
{
    // The frame count rounds down. Both channels get the same summed value, so out holds two
    // floats per frame.
    const size_t frames = static_cast<size_t>(kRate) * static_cast<size_t>(ms) / 1000;
    std::vector<float> out(frames * 2, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        double v = 0.0;
        for (const TTone& t : parts) {
            v += t.amplitude * std::sin(2.0 * std::numbers::pi * t.hz * static_cast<double>(i) / kRate);
        }
        out[2 * i] = out[2 * i + 1] = static_cast<float>(v);
    }
    return out;
}

std::vector<float> silence(int ms)
{
    // Same frame count as tones, so silence(ms) and tones(parts, ms) come out equally long and can
    // be joined end to end.
    return std::vector<float>(static_cast<size_t>(kRate) * static_cast<size_t>(ms) / 1000 * 2, 0.0f);
}

QByteArray tinyModule()
{
    QByteArray mod(1084, '\0');
    mod.replace(0, 8, "corvala ");
    constexpr int kSampleBytes = 32; // one period of a sine
    // Sample 1: length and loop in words, volume 64, looped over its whole length.
    char* s1 = mod.data() + 20;
    s1[23] = kSampleBytes / 2;
    s1[25] = 64;
    s1[29] = kSampleBytes / 2;
    for (int i = 1; i < 31; ++i) {
        mod.data()[20 + i * 30 + 29] = 1; // unused samples: loop length 1 word
    }
    mod[950] = 1; // one position in the song
    mod[951] = 127; // restart byte
    mod.replace(1080, 4, "M.K.");

    QByteArray pattern(64 * 4 * 4, '\0');
    // Byte 0 holds the sample's high nibble and the period's top bits; byte 2 holds its low nibble
    // and the effect. For example, sample 1 with period 428 (0x1AC) packs to 0x01, 0xAC, 0x10,
    // param.
    auto cell = [&](int row, int channel, int sample, int period, int effect, int param) {
        char* c = pattern.data() + (row * 4 + channel) * 4;
        c[0] = static_cast<char>((sample & 0xF0) | (period >> 8));
        c[1] = static_cast<char>(period & 0xFF);
        c[2] = static_cast<char>(((sample & 0x0F) << 4) | effect);
        c[3] = static_cast<char>(param);
    };
    cell(0, 0, 1, 428, 0, 0); // C-2 on sample 1
    cell(0, 1, 0, 0, 0xF, 4); // 4 ticks a row: 80 ms
    cell(24, 1, 0, 0, 0xD, 0); // end after 25 rows: 2 s
    mod += pattern;
    for (int i = 0; i < kSampleBytes; ++i) {
        mod += static_cast<char>(std::lround(100.0 * std::sin(2.0 * std::numbers::pi * i / kSampleBytes)));
    }
    return mod;
}

QString writeFile(const QString& folder, const QString& name, const std::vector<float>& samples)
{
    const QString path = QDir(folder).filePath(name);
    // A name ending in .mod ignores samples and gets the fixed module. Any other name goes through
    // TAudioFileWriter in two channels. Either failure returns an empty path.
    if (name.endsWith(u".mod")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(tinyModule()) < 0) {
            return QString();
        }
        return path;
    }
    QString error;
    if (!TAudioFileWriter::Write(path, samples, kRate, 2, &error)) {
        qWarning("writing %s failed: %s", qUtf8Printable(path), qUtf8Printable(error));
        return QString();
    }
    return path;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // done is checked before the clock, so a condition that already holds returns true even with a
    // zero timeout.
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void runFor(int ms)
{
    // The condition never holds, so waitFor uses its whole time while events keep flowing.
    waitFor([] { return false; }, ms);
}

} // namespace TestSignals
