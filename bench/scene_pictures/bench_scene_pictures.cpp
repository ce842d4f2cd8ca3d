// SPDX-License-Identifier: GPL-3.0-or-later
// Paint costs of the picture elements: the draw window's frame picture
// stretched over a full-HD scene (from the cached scaling, against scaling on
// every paint), the start button with its caption, and one 70 ms tick of the
// player's spectrum. Run: build*/bench/bench_scene_pictures
#include "audio/TSilentAudioPlayer.h"
#include "render/ui/TAButton.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TBImage.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Function-local static created on the first call and shared by every benchmark, so the pictures
// written into it stay on disk until the program exits.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A skin-like picture: gradients and alpha, so scaling has real work to do.
QString makePicture(const QString& name, int width, int height)
{
    // Starts fully transparent so the area outside the rounded rectangle keeps zero alpha and the
    // scaler has alpha edges to blend.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(200, 30, 30, 220));
    gradient.setColorAt(1, QColor(250, 200, 60, 160));
    painter.setBrush(gradient);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRoundedRect(QRectF(2, 2, width - 4, height - 4), 20, 20);
    painter.end();
    // Written into the shared folder; the returned path is what the widgets below are given to
    // load.
    const QString path = folder().filePath(name);
    image.save(path, "PNG");
    return path;
}

// Each benchmark paints into one of these: premultiplied ARGB filled black, allocated once outside
// its timed loop.
QImage target(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

void BM_FramePicture(benchmark::State& state)
{
    // Registered as Arg(1) and then Arg(0), so the widget's own path is measured first and the
    // per-paint scaling second.
    const bool cached = state.range(0) != 0;
    const QString file = makePicture(QStringLiteral("form.png"), 1600, 870);
    TBImage frame;
    frame.resize(1600, 870);
    frame.setStretch(true);
    frame.setPictureName(file);
    QImage canvas = target(QSize(1920, 1080));
    // turn flips 0, 1, 0, 1 on each uncached iteration, so no two consecutive paints ask the
    // scaler for the same size.
    const QSize sizes[2] = {{1600, 870}, {1580, 860}};
    int turn = 0;
    for (auto _ : state) {
        if (!cached) {
            // What a paint costs when it scales the picture itself.
            const QImage scaled = frame.picture().scaled(sizes[turn], Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&canvas);
            // At offset (160, 150) the 1600x870 picture ends at (1760, 1020), inside the 1920x1080
            // canvas.
            painter.drawImage(QPoint(160, 150), scaled);
            turn ^= 1;
        } else {
            // The widget's own paint path, at the same offset; the label below calls this the
            // cached scaling.
            frame.render(&canvas, QPoint(160, 150));
        }
        // Keeps the writes into the canvas from being treated as unused and dropped.
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetLabel(cached ? "cached scaling" : "scaled per paint");
}
BENCHMARK(BM_FramePicture)->Arg(1)->Arg(0)->ArgName("cached")->Unit(benchmark::kMillisecond);

void BM_StartButton(benchmark::State& state)
{
    TAButton button;
    button.resize(151, 49);
    button.setNormalFile(makePicture(QStringLiteral("Button1.png"), 151, 49));
    button.setText(QStringLiteral("开始抽奖"));
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setSize(20);
    font.setColor(0xFFFFFF);
    button.setTextFont(font);
    // The canvas matches the button's 151x49 size, so each render covers exactly the button.
    QImage canvas = target(button.size());
    for (auto _ : state) {
        button.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_StartButton)->Unit(benchmark::kMicrosecond);

// A player that always reports playing and hands out fresh spectrum data, so every tick has bars
// to draw.
class TLoudPlayer : public TSilentAudioPlayer
{
public:
    TPlayState State() const override { return TPlayState::psPlaying; }
    bool IsPlaying() const override { return true; }
    bool GetFFT(TFftBuffer& buffer) const override
    {
        // Mutable because GetFFT is const; each call moves the phase by one step. Bin i gets 0.3 *
        // |sin((i + tick) * 0.37)|, which always lies in 0..0.3.
        ++m_tick;
        for (size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] = float(0.3 * std::abs(std::sin(double(i + m_tick) * 0.37)));
        }
        return true;
    }

private:
    mutable int m_tick = 0;
};

void BM_SpectrumTick(benchmark::State& state)
{
    TLoudPlayer player;
    TAFFTGraphic spectrum;
    // The width comes from the argument, 80 or 385 pixels, with a fixed height of 60.
    spectrum.resize(int(state.range(0)), 60);
    spectrum.setPlayer(&player);
    QImage canvas = target(spectrum.size());
    for (auto _ : state) {
        // One tick is both steps: fetch and update the bars, then paint them.
        spectrum.UpdateSpectrum();
        spectrum.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_SpectrumTick)->Arg(80)->Arg(385)->ArgName("width")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the widgets can be created and
    // painted without a display; a preset value is left untouched.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
