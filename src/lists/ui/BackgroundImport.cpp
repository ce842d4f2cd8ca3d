// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/BackgroundImport.h"

#include "core/db/TLotteryDatabase.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace BackgroundImport {

TOutcome run(const QString& databaseFile, int groupId, TCandidateImporter::TDuplicates duplicates,
             const TCandidateImporter::TAskDuplicate& ask, const TRows& rows, const TPoll& poll)
{
    TOutcome outcome;
    // Holds the last row index the importer reported. It is written by the worker and read by the
    // timer on this thread.
    std::atomic<qsizetype> done{0};
    std::atomic<bool> stop{false};
    // Lives on this thread: the worker's questions are answered here, in the
    // event loop below.
    QObject asker;
    // When ask is empty, askHere stays empty as well, so the importer gets no question callback.
    TCandidateImporter::TAskDuplicate askHere;
    if (ask) {
        askHere = [&asker, &ask](const QString& number) {
            TCandidateImporter::TAnswer answer = TCandidateImporter::TAnswer::anCancel;
            // The worker blocks until this thread, running loop.exec below, has run the lambda.
            // That is why answer, ask and number can be captured by reference. If the lambda never
            // runs, the answer stays anCancel.
            QMetaObject::invokeMethod(
                &asker, [&answer, &ask, &number]() { answer = ask(number); }, Qt::BlockingQueuedConnection);
            return answer;
        };
    }

    const auto work = [&]() {
        // A Qt SQL connection serves only the thread that opened it.
        const QString connectionName = QStringLiteral("import-%1").arg(quintptr(&outcome), 0, 16);
        TLotteryDatabase db(connectionName);
        QString openError;
        if (!db.open(databaseFile, &openError)) {
            outcome.error.code = TDbError::NotOpen;
            outcome.error.message = openError;
            return;
        }
        TCandidateImporter importer(db, groupId);
        importer.setDuplicates(duplicates, askHere);
        importer.setCollectCharacters(true);
        // Returning false from the progress callback asks rows to stop after the current index.
        rows(importer, [&done, &stop](qsizetype i, qsizetype) {
            done.store(i, std::memory_order_relaxed);
            return !stop.load(std::memory_order_relaxed);
        });
        importer.finish();
        outcome.summary = importer.summary();
        outcome.error = importer.error();
        outcome.characters = importer.characters();
    };
    const std::unique_ptr<QThread> thread(QThread::create(work));

    QEventLoop loop;
    QTimer timer;
    timer.setInterval(kPollMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
        if (!poll(done.load(std::memory_order_relaxed))) {
            stop = true;
        }
    });
    // The finished signal is connected before start, so a worker that ends at once still quits the
    // loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    timer.start();
    loop.exec();
    // After the loop the worker is joined. Then one last poll reports the final index, as the
    // TPoll contract promises.
    thread->wait();
    timer.stop();
    poll(done.load());
    return outcome;
}

} // namespace BackgroundImport
