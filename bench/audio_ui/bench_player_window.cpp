// SPDX-License-Identifier: GPL-3.0-or-later
// One 70 ms tick of the shown player window while music plays: the timer's
// work (spectrum, play time, position bar, disc) and the repaint of what it
// changed, over the skin. Its share of one core is the time per tick / 70 ms.
//
// Reads the pictures from the run folder beside the bench folder, or from
// CORVALA_RUN_DIR when set: build corvala_media first.

#include "audio/TSilentAudioPlayer.h"
#include "audio/ui/TfrmBassPlayer.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TATrackBar.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A silent player with a spectrum that moves every tick, as music does.
class TMovingSpectrumPlayer : public TSilentAudioPlayer
{
public:
    bool GetFFT(TFftBuffer& buffer) const override
    {
        ++m_frame;
        for (size_t i = 0; i < buffer.size(); ++i) {
            const double wave = std::sin(double(i) * 0.37 + double(m_frame) * 0.9);
            buffer[i] = float(0.05 + 0.05 * wave * wave / (1.0 + double(i) * 0.02));
        }
        return true;
    }

private:
    mutable qint64 m_frame = 0;
};

void usePictures()
{
    const QString run =
        qEnvironmentVariable("CORVALA_RUN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../run"));
    TPictureSource source;
    source.systemFile = [run](const QString& name) -> QString {
        return run + QStringLiteral("/Media/Systems/") + name;
    };
    source.skinFile = [run](const QString& name) -> QString { return run + QStringLiteral("/Skins/Default/") + name; };
    TAGraphicControl::SetPictureSource(source);
}

void BM_ShownPlayerTick(benchmark::State& state)
{
    usePictures();
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("song.mp3"));
    QFile file(song);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(100000, 'x'));
    file.close();

    qint64 clock = 0;
    TMovingSpectrumPlayer player;
    player.SetClock([&clock]() { return clock; });
    player.SetStreamLength(10LL * 60 * 60 * 1000);
    TfrmBassPlayer window(&player);
    window.ShowPlayer();
    QApplication::processEvents();
    player.Play(song, true);
    if (window.skin()->picture().isNull()) {
        state.SkipWithError("no player pictures in the run folder");
        return;
    }
    // The timer is driven by hand here.
    window.timer1().stop();
    for (auto _ : state) {
        clock += TfrmBassPlayer::kTimerInterval;
        window.Timer1Timer();
        // What the tick marked dirty, painted now as the next frame would.
        window.spectrum()->repaint();
        window.playTime()->repaint();
        window.positionBar()->repaint();
        window.disc()->repaint();
    }
    // CPU time per tick as a percentage of the 70 ms between ticks.
    state.counters["core_share_pct"] =
        benchmark::Counter(double(state.iterations()) * (TfrmBassPlayer::kTimerInterval * 1e-3) / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShownPlayerTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
