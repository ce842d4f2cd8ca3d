// SPDX-License-Identifier: GPL-3.0-or-later
// The winner list manager on 100 000 winners (open, filter), its picture
// wall of 1 000 winners with photos, and 10 000 winners printed to PDF.
#include "core/TfrmPublic.h"
#include "core/db/TDbTransaction.h"
#include "core/db/TLotteryDatabase.h"
#include "draw/task/TDrawStartup.h"
#include "winners/report/TReportEngine.h"
#include "winners/ui/TWinnerListModel.h"
#include "winners/ui/TdlgPrintGuide.h"
#include "winners/ui/TfrmWinnerListEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Owns a temporary folder and the program data built over it; the database is filled in a single
// transaction when the object is constructed.
struct TWinners
{
    QTemporaryDir dir;
    std::unique_ptr<TfrmPublic> data;

    // count winners over ten prizes; with photos, each has its own file.
    TWinners(int count, bool photos)
    {
        data = std::make_unique<TfrmPublic>(dir.path());
        // Startup runs on the fresh folder before the prizes are assigned and the rows are
        // inserted.
        TDrawStartup::Start(*data);
        TPrizes prizes;
        for (int p = 0; p < 10; ++p) {
            TPrize prize;
            prize.Prize = QStringLiteral("奖项%1").arg(p + 1);
            prize.PrizeName = QStringLiteral("奖品%1").arg(p + 1);
            // Each of the ten prizes gets a tenth of the winners, drawn 100 at a time.
            prize.Total = count / 10;
            prize.EachDraw = 100;
            prizes << prize;
        }
        data->prizes() = prizes;
        // A single image is reused for every photo, refilled with a different hue for each winner:
        // winner 1 gets 37°, winner 10 gets 10°.
        QImage photo(240, 300, QImage::Format_RGB32);
        QSqlDatabase db = data->database()->connection();
        // One transaction wraps all the inserts and is committed after the loop.
        TDbTransaction t(db);
        QSqlQuery users(db);
        users.prepare(QStringLiteral("INSERT INTO users (Number, Memo, ImageFile, Group_ID) VALUES (?, ?, ?, 1)"));
        QSqlQuery winners(db);
        winners.prepare(QStringLiteral("INSERT INTO winners (PrizeID, Prize, PrizeName, Number, DateTime, BatchNo, "
                                       "Receive) VALUES (?, ?, ?, ?, '2026-12-31 20:00:00', ?, ?)"));
        for (int i = 0; i < count; ++i) {
            const QString number = QStringLiteral("W%1").arg(i, 6, 10, QChar(u'0'));
            QString file;
            if (photos) {
                file = dir.filePath(number + QStringLiteral(".jpg"));
                photo.fill(QColor::fromHsv(i * 37 % 360, 160, 200));
                photo.save(file, "JPG", 85);
            }
            users.addBindValue(number);
            users.addBindValue(QStringLiteral("部门%1").arg(i % 50));
            users.addBindValue(file);
            users.exec();
            // Maps winners evenly onto prizes 0..9. With 1000 winners, winner 250 goes to prize 2.
            const int prize = i * 10 / count;
            winners.addBindValue(prize);
            winners.addBindValue(prizes.at(prize).Prize);
            winners.addBindValue(prizes.at(prize).PrizeName);
            winners.addBindValue(number);
            // Batches of 100 inside each prize. With 100 000 winners, winner 12345 gives (12345 %
            // 10000) / 100 + 1 = 24.
            winners.addBindValue((i % (count / 10)) / 100 + 1);
            // Every third winner (i = 0, 3, 6, …) is marked as received.
            winners.addBindValue(i % 3 == 0 ? 1 : 0);
            winners.exec();
        }
        t.commit();
    }
};

// Built once, on the first call, and shared by the two benchmarks on 100 000 winners.
TWinners& hundredThousand()
{
    static TWinners w(100000, false);
    return w;
}

void BM_OpenManagerOn100000(benchmark::State& state)
{
    TWinners& w = hundredThousand();
    TfrmWinnerListEdit form(*w.data);
    form.resize(1100, 700);
    for (auto _ : state) {
        // Show: prize and batch lists, counts, first page, first paint.
        form.show();
        // repaint() paints synchronously, so the first paint falls inside the timed part.
        form.grid()->viewport()->repaint();
        QApplication::processEvents();
        // The count check and the hide are not timed; each iteration then starts from a hidden
        // form.
        state.PauseTiming();
        if (form.model()->winnerCount() != 100000) {
            state.SkipWithError("the winners did not open");
        }
        form.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenManagerOn100000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SwitchFilterOn100000(benchmark::State& state)
{
    TWinners& w = hundredThousand();
    TfrmWinnerListEdit form(*w.data);
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    bool hide = false;
    for (auto _ : state) {
        hide = !hide;
        // Toggles on every iteration, so each one applies a real filter change.
        form.hideReceivedBox()->setChecked(hide);
        form.grid()->viewport()->repaint();
    }
    // Reports the count left after the last toggle.
    state.counters["shown"] = form.model()->winnerCount();
}
BENCHMARK(BM_SwitchFilterOn100000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PictureWallOf1000(benchmark::State& state)
{
    // The 1000 photos are written once, on the first run of this benchmark.
    static TWinners w(1000, true);
    TfrmWinnerListEdit form(*w.data);
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.DrawPicture();
    }
    state.counters["height_px"] = form.picture().height();
}
BENCHMARK(BM_PictureWallOf1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Print10000ToPdf(benchmark::State& state)
{
    static TWinners w(10000, false);
    TfrmWinnerListEdit form(*w.data);
    form.show();
    QApplication::processEvents();
    form.groupBox()->setChecked(false);
    const QString file = QDir(w.dir.path()).filePath(QStringLiteral("list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // The wizard is rebuilt on every iteration, so the time includes building the report as
        // well as writing it.
        TdlgPrintGuide wizard(form.grid(), QStringLiteral("中奖名单"), w.dir.path());
        if (!wizard.BuildReport()) {
            state.SkipWithError("no report");
            break;
        }
        QString error;
        if (!wizard.engine()->writePdf(file, TReportPrintOptions(), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        pages = wizard.engine()->pageCount();
    }
    // The page count from the last iteration, together with the size of the PDF it wrote.
    state.counters["pages"] = pages;
    state.counters["pdf_KB"] = double(QFileInfo(file).size()) / 1024.0;
}
BENCHMARK(BM_Print10000ToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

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
