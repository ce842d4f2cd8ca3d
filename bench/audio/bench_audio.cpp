// SPDX-License-Identifier: GPL-3.0-or-later
// What the player costs: decoding through the whole filter chain as fast as
// possible, and the level/spectrum polling of the player window (every 70 ms)
// while a file plays in real time.
#include "audio/TAudioFileWriter.h"
#include "audio/TBassPlay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <numbers>

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 30;

// Music-like test signal: a chord with a beat and some noise.
const QString& testFile(const QString& suffix)
{
    static QTemporaryDir dir;
    static QHash<QString, QString> files;
    if (!files.contains(suffix)) {
        std::vector<float> samples(static_cast<size_t>(kRate) * kSeconds * 2);
        std::uint32_t seed = 1;
        for (size_t i = 0; i < samples.size() / 2; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double beat = std::exp(-std::fmod(t, 0.5) * 8.0);
            seed = seed * 1664525u + 1013904223u;
            const double n = (seed >> 8) / double(1 << 24) - 0.5;
            double v = 0.0;
            for (double f : {220.0, 277.2, 329.6, 440.0}) {
                v += 0.12 * std::sin(2.0 * std::numbers::pi * f * t);
            }
            samples[2 * i] = static_cast<float>(v + 0.3 * beat * n);
            samples[2 * i + 1] = static_cast<float>(v - 0.3 * beat * n);
        }
        const QString path = dir.filePath(QStringLiteral("bench.") + suffix);
        TAudioFileWriter::Write(path, samples, kRate, 2);
        files.insert(suffix, path);
    }
    return files[suffix];
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Sleeps in the event loop until the stream has ended.
void waitForEnd(TBassPlay& player)
{
    QEventLoop loop;
    QObject::connect(&player, &IAudioPlayer::OnStateChange, &loop, [&] {
        if (player.State() == TPlayState::psStopped) {
            loop.quit();
        }
    });
    loop.exec();
}

// Decode, equalise, pan, reverb, level and spectrum at full speed.
void BM_FilterChainCpuPerAudioSecond(benchmark::State& state)
{
    const QString file = testFile(state.range(0) == 0 ? QStringLiteral("wav") : QStringLiteral("mp3"));
    TBassPlay player(nullptr, TAudioOutput::aoFakeFast);
    player.Initialize();
    player.SetEqualizer(true);
    player.SetEffectText(
        QStringLiteral("10000000040000000200000000FFFFFFFDFFFFFFFAFFFFFFFAFFFFFFFD000000000000000300000005"));
    player.SetBalance(0.3);
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        player.Play(file, false);
        waitForEnd(player);
        cpu += processCpuSeconds() - before;
    }
    state.counters["cpu_ms_per_audio_s"] = cpu * 1000.0 / (kSeconds * static_cast<double>(state.iterations()));
    state.SetLabel(state.range(0) == 0 ? "wav" : "mp3");
}
BENCHMARK(BM_FilterChainCpuPerAudioSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The player window's 70 ms timer: position, state, level and spectrum, plus
// the bus traffic that feeds them, measured on the GUI thread while a file
// plays in real time. Also reports the whole process for comparison.
void BM_PollingAt70ms(benchmark::State& state)
{
    const QString file = testFile(QStringLiteral("mp3"));
    TBassPlay player(nullptr, TAudioOutput::aoFakeRealtime);
    player.Initialize();
    constexpr int kPlayMs = 5000;
    double guiCpu = 0.0;
    double processCpu = 0.0;
    double wall = 0.0;
    double pollCpu = 0.0;
    int polls = 0;
    for (auto _ : state) {
        player.Play(file, false);
        QElapsedTimer timer;
        timer.start();
        const double gui0 = threadCpuSeconds();
        const double proc0 = processCpuSeconds();
        IAudioPlayer::TFftBuffer fft{};
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            const double p0 = threadCpuSeconds();
            benchmark::DoNotOptimize(player.Position());
            benchmark::DoNotOptimize(player.State());
            benchmark::DoNotOptimize(player.Level());
            benchmark::DoNotOptimize(player.GetFFT(fft));
            pollCpu += threadCpuSeconds() - p0;
            ++polls;
        });
        poll.start(70);
        QTimer::singleShot(kPlayMs, &loop, &QEventLoop::quit);
        loop.exec();
        guiCpu += threadCpuSeconds() - gui0;
        processCpu += processCpuSeconds() - proc0;
        wall += timer.elapsed() / 1000.0;
        player.Stop();
    }
    state.counters["gui_thread_core_pct"] = 100.0 * guiCpu / wall;
    state.counters["poll_calls_core_pct"] = 100.0 * pollCpu / wall;
    state.counters["us_per_poll"] = 1e6 * pollCpu / polls;
    state.counters["whole_player_core_pct"] = 100.0 * processCpu / wall;
}
BENCHMARK(BM_PollingAt70ms)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
