// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the largest shipped scene template and applying it to a full-HD
// scene: the whole scene load (layout, template, scaling) that runs at start,
// on every window move and after every template switch. Goal: under 50 ms.
#include "draw/template/SceneTemplateFile.h"
#include "draw/ui/TSceneObject.h"
#include "draw/ui/TSceneTemplate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString largestTemplate()
{
    const QDir folder(QStringLiteral(CORVALA_BENCH_RUN_DIR "/Template"));
    QString largest;
    qint64 size = -1;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files)) {
        if (info.size() > size) {
            size = info.size();
            largest = info.fileName();
        }
    }
    return largest;
}

void BM_LoadLargestTemplateOnFullHdScene(benchmark::State& state)
{
    const QString name = largestTemplate();
    if (name.isEmpty()) {
        state.SkipWithError("no shipped templates in the run folder");
        return;
    }
    QWidget host;
    host.resize(1920, 1080);
    TSceneEnvironment env;
    env.draw.paths.TemplatePath = QStringLiteral(CORVALA_BENCH_RUN_DIR "/Template/");
    TSceneObject scene(&host, env);
    scene.setTemplateName(name);
    for (auto _ : state) {
        scene.LoadScene();
        benchmark::DoNotOptimize(scene.CustomElements().size());
    }
    state.SetLabel(name.toStdString());
}
BENCHMARK(BM_LoadLargestTemplateOnFullHdScene)->Unit(benchmark::kMillisecond);

// The codec alone: parse the file and write it again.
void BM_ParseAndWriteLargestTemplate(benchmark::State& state)
{
    QFile file(QStringLiteral(CORVALA_BENCH_RUN_DIR "/Template/") + largestTemplate());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no shipped templates in the run folder");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        TSceneTemplateFile parsed;
        QString error;
        benchmark::DoNotOptimize(parsed.Parse(bytes, &error));
        benchmark::DoNotOptimize(parsed.Serialize().size());
    }
}
BENCHMARK(BM_ParseAndWriteLargestTemplate)->Unit(benchmark::kMicrosecond);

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
