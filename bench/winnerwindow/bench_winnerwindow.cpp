// SPDX-License-Identifier: GPL-3.0-or-later
// The winner window on a full-HD scene: the window is 80 % × 60 % of it
// (1536 × 648). One scroll step renders the window's frame for the next
// offset: the tint and the visible part of the prebuilt list picture, blended
// over the scene behind it. Building the list is measured separately.

#include "core/settings/TSystemSettings.h"
#include "mainwin/ui/TMarqueeList.h"
#include "render/ColorRules.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWindowWidth = 1536;
constexpr int kWindowHeight = 648;

TMarqueeLook defaultLook(bool pictureMode = false)
{
    TSystemSettings settings;
    settings.LotteryDispMode = pictureMode ? 1 : 0;
    return TMarqueeLook::FromSettings(settings, QString());
}

// Ten prizes sharing count winners: mobile numbers, as events usually list.
QList<TMarqueeItem> sections(int count, const QStringList& photos = {})
{
    QList<TMarqueeItem> result;
    const int prizes = 10;
    for (int p = 0; p < prizes; ++p) {
        TMarqueeItem s;
        s.Title = QStringLiteral("第%1等奖%2名(奖品:纪念品)").arg(p + 1).arg(count / prizes);
        for (int i = 0; i < count / prizes; ++i) {
            s.Names << QStringLiteral("139%1").arg(p * 100000 + i, 8, 10, QChar(u'0'));
            s.PictureFiles << (photos.isEmpty() ? QString() : photos.at(i % photos.size()));
        }
        result << s;
    }
    return result;
}

const TMarqueeList& list10000()
{
    static TMarqueeList list;
    static const bool built = [] {
        list.setLook(defaultLook());
        list.Build(sections(10000), kWindowWidth, kWindowHeight);
        return true;
    }();
    (void)built;
    return list;
}

void renderStep(benchmark::State& state, bool withScene)
{
    const TMarqueeList& list = list10000();
    QImage scene(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    scene.fill(QColor(160, 20, 20));
    QImage frame(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    const QColor tint = ToQColor(list.look().BackAlpha, list.look().BackColor);
    int offset = kWindowHeight; // the list's top at the window's top
    for (auto _ : state) {
        QPainter p(&frame);
        if (withScene) {
            p.drawImage(0, 0, scene);
        }
        p.fillRect(frame.rect(), tint);
        list.picture().drawPart(p, 0, offset, kWindowHeight);
        p.end();
        offset = offset + 1 < list.height() - kWindowHeight ? offset + 1 : 0;
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["list_px_high"] = list.height();
    state.counters["picture_MB"] = double(list.picture().byteCount()) / (1024.0 * 1024.0);
}

void BM_ScrollStep10000Winners(benchmark::State& state)
{
    renderStep(state, false);
}
BENCHMARK(BM_ScrollStep10000Winners)->Unit(benchmark::kMicrosecond);

// The same step with the scene's cached background copied first, as the
// toolkit does for the area under a translucent child.
void BM_ScrollStepOverScene10000Winners(benchmark::State& state)
{
    renderStep(state, true);
}
BENCHMARK(BM_ScrollStepOverScene10000Winners)->Unit(benchmark::kMicrosecond);

void BM_BuildList(benchmark::State& state)
{
    const QList<TMarqueeItem> items = sections(int(state.range(0)));
    for (auto _ : state) {
        TMarqueeList list;
        list.setLook(defaultLook());
        list.Build(items, kWindowWidth, kWindowHeight);
        benchmark::DoNotOptimize(list.height());
    }
}
BENCHMARK(BM_BuildList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the operator waits for when the winner window opens: the list built
// and the first full page of names on screen.
void BM_ShowListFirstPage(benchmark::State& state)
{
    const QList<TMarqueeItem> items = sections(int(state.range(0)));
    QImage frame(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        TMarqueeList list;
        list.setLook(defaultLook());
        list.Build(items, kWindowWidth, kWindowHeight);
        QPainter p(&frame);
        list.picture().drawPart(p, 0, kWindowHeight, kWindowHeight);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.counters["picture_MB"] = double(list.picture().byteCount()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_ShowListFirstPage)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Photo mode: 500 winners with 1600 × 1200 JPEG photos, each decoded once at
// its shown size.
void BM_BuildListWithPhotos(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList photos;
    for (int i = 0; i < 20; ++i) {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 18, 160, 220));
        const QString file = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        photo.save(file, "JPG", 85);
        photos << file;
    }
    const QList<TMarqueeItem> items = sections(500, photos);
    for (auto _ : state) {
        TMarqueeList list;
        list.setLook(defaultLook(true));
        list.Build(items, kWindowWidth, kWindowHeight);
        benchmark::DoNotOptimize(list.height());
    }
}
BENCHMARK(BM_BuildListWithPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);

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
