// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"
#include "lists/ImportRun.h"
#include "lists/TCandidateImporter.h"

#include <QString>

#include <functional>

// Appending a million candidates takes seconds: the rows go into the
// database on a worker thread with a connection of its own, while the window
// that asked keeps painting. The duplicate question is asked back on the
// calling thread and the worker waits for the answer.
namespace BackgroundImport {

// Feeds the rows to the importer, passing progress on (ImportRun's loops).
using TRows = std::function<void(TCandidateImporter& importer, const ImportRun::TProgress& progress)>;
// Called on the calling thread every kPollMs and once at the end with the
// last index the worker reached; false stops the import there.
using TPoll = std::function<bool(qsizetype done)>;

struct TOutcome
{
    QString summary; // the importer's, empty when nothing happened
    TDbError error; // the connection could not be opened, or an insert failed
    QList<char32_t> characters; // of the numbers stored, each once
};

// Runs rows on a worker thread through an importer on its own connection to
// databaseFile and returns once the worker has committed and let go. What
// was appended before a cancel or a failure stays, as with an importer on
// the calling thread.
TOutcome run(const QString& databaseFile, int groupId, TCandidateImporter::TDuplicates duplicates,
             const TCandidateImporter::TAskDuplicate& ask, const TRows& rows, const TPoll& poll);

constexpr int kPollMs = 40;

} // namespace BackgroundImport
