// SPDX-License-Identifier: GPL-3.0-or-later
// What the caps on packs bound: reading the directory of a pack with the
// most entries, unpacking such a pack (every file staged, synced and renamed
// into place), and the start-up's walk of a program folder for the leftovers
// of a killed unpack.
#include "storage/PackFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

// A pack of count files of 64 bytes each, one after another.
QString makePack(const QTemporaryDir& dir, int count)
{
    QByteArray directory;
    QByteArray content;
    for (int i = 0; i < count; ++i) {
        directory += "Media\\p" + QByteArray::number(i) + ".png| " + QByteArray::number(i * 64) + "| 64\r\n";
        content += QByteArray(64, char('a' + i % 26));
    }
    uchar length[4];
    qToLittleEndian<quint32>(quint32(directory.size()), length);
    const QString name = dir.filePath(QStringLiteral("p.xpz"));
    QFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reinterpret_cast<const char*>(length), 4);
        file.write(directory + content);
    }
    return name;
}

void BM_ReadPackDirectory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pack = makePack(dir, int(state.range(0)));
    for (auto _ : state) {
        QList<TPackEntry> entries;
        benchmark::DoNotOptimize(ReadPackDirectory(pack, &entries));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPackDirectory)->Arg(300)->Arg(kMaxPackEntries)->Unit(benchmark::kMillisecond);

void BM_UnpackFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pack = makePack(dir, int(state.range(0)));
    const QString target = dir.filePath(QStringLiteral("app"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        state.ResumeTiming();
        if (!UnpackFiles(pack, target)) {
            state.SkipWithError("unpack failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnpackFiles)->Arg(300)->Arg(kMaxPackEntries)->Iterations(2)->Unit(benchmark::kMillisecond);

// A program folder of 5000 media files, none of them left over.
void BM_RemoveStaleUnpackFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    for (const char* sub : {"Media", "Prize", "Music/Start", "Template", "Data"}) {
        QDir().mkpath(dir.filePath(QString::fromLatin1(sub)));
    }
    for (int i = 0; i < 5000; ++i) {
        QFile file(dir.filePath(QStringLiteral("Media/p%1.png").arg(i)));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("x");
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(RemoveStaleUnpackFiles(dir.path()));
    }
}
BENCHMARK(BM_RemoveStaleUnpackFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
