// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a draw: "verify" recomputes the draw log's chain and holds it
// against the winners table (and, with the revealed seed, redoes every
// verifiable round); "log" prints the log.
#include "TCliRegistry.h"

#include "CliSupport.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawAudit.h"
#include "core/records/TDrawHistory.h"
#include "draw/task/TDrawJournal.h"
#include "draw/task/TVerifiableDraw.h"
#include "storage/TIniFileEx.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// The positional APPDIR and the options of a command; false on anything
// unknown.
bool parseArgs(QStringList args, const QStringList& flags, const QStringList& valued, QStringList* positional,
               QHash<QString, QString>* options)
{
    // Options may come before or after APPDIR, and a repeated option overwrites the earlier value
    // in the hash. A valued option with nothing after it, or any other word starting with "--",
    // rejects the whole command line.
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (flags.contains(a)) {
            options->insert(a, QString());
        } else if (valued.contains(a)) {
            if (args.isEmpty()) {
                return false;
            }
            options->insert(a, args.takeFirst());
        } else if (a.startsWith(u"--")) {
            return false;
        } else {
            positional->append(a);
        }
    }
    // APPDIR is the only positional, so more than one is rejected; none means the default folder
    // that CliProgramPaths chooses.
    return positional->size() <= 1;
}

// Resolves the folder's layout from the optional APPDIR, then opens that folder's database. Each
// failure is reported under the command's name, and false is returned.
bool openDatabase(const QStringList& positional, const QString& command, TLotteryDatabase& db, QTextStream& err)
{
    TAppPaths paths;
    if (!CliProgramPaths(positional, command, &paths, err)) {
        return false;
    }
    QString error;
    // Inspection never creates or upgrades the file.
    if (!db.open(paths.DatabaseFile, &error, TLotteryDatabase::TOpenMode::omReadOnly)) {
        err << "corvala-cli " << command << ": " << error << '\n';
        return false;
    }
    return true;
}

// One named cross-check of the folder's files. An empty problems list means the check passed.
struct TFolderCheck
{
    QString name;
    QStringList problems;
};

// What the log alone cannot show: the prize file's counts and positions, the
// history file and the candidates and pools the rounds drew from.
QList<TFolderCheck> folderChecks(const TAppPaths& paths, const TLotteryDatabase& db)
{
    QList<TFolderCheck> checks;
    // Runs one check and records it whatever the outcome. A check that could not finish (it
    // returned false) adds its error as one more problem, so it is never shown as OK.
    const auto run = [&](const QString& name, const std::function<bool(QStringList*, QString*)>& check) {
        TFolderCheck c{name, {}};
        QString error;
        if (!check(&c.problems, &error)) {
            c.problems << error;
        }
        checks << c;
    };
    const QString prizeName = QFileInfo(paths.PrizeFile).fileName();
    run(prizeName + QStringLiteral(" against the winners"), [&](QStringList* problems, QString* error) {
        const TIniFileEx prizeFile(paths.PrizeFile);
        // A prize file that cannot be read is a finding of this check, not a failure to run it, so
        // its message goes to problems and the check returns true.
        if (prizeFile.hasError()) {
            problems->append(prizeFile.errorString());
            return true;
        }
        TPrizes prizes;
        LoadPrizes(prizes, prizeFile);
        return TDrawAudit::CheckPrizes(prizes, db.connection(), problems, error);
    });
    run(QFileInfo(paths.HistoryFile).fileName() + QStringLiteral(" against the log"),
        [&](QStringList* problems, QString* error) {
            QStringList lines;
            // A history file that fails to load ends this check with its error, which run then
            // records as the check's only problem.
            if (!TDrawHistory::Load(paths.HistoryFile, &lines, error)) {
                return false;
            }
            return TDrawAudit::CheckHistory(lines, db.connection(), problems, error);
        });
    run(QStringLiteral("candidates of the winners"), [&](QStringList* problems, QString* error) {
        return TDrawAudit::CheckWinnerCandidates(db.connection(), problems, error);
    });
    run(QStringLiteral("pools of verifiable rounds"), [&](QStringList* problems, QString* error) {
        return TDrawAudit::CheckPools(db.connection(), problems, error);
    });
    return checks;
}

int runVerify(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QHash<QString, QString> options;
    // verify takes no flags and one valued option, --seed.
    if (!parseArgs(args, {}, {QStringLiteral("--seed")}, &positional, &options)) {
        err << "usage: corvala-cli verify [APPDIR] [--seed HEX]\n";
        return 2;
    }
    QByteArray seed;
    if (options.contains(QStringLiteral("--seed"))) {
        // An empty result is taken as an unusable seed. The message asks for twice kSeedBytes hex
        // digits, two digits per byte.
        seed = TVerifiableDraw::ParseSeed(options.value(QStringLiteral("--seed")).trimmed());
        if (seed.isEmpty()) {
            err << "corvala-cli verify: the seed must be " << 2 * TVerifiableDraw::kSeedBytes << " hex digits\n";
            return 2;
        }
    }
    TLotteryDatabase db(QStringLiteral("corvala-cli-verify"));
    if (!openDatabase(positional, QStringLiteral("verify"), db, err)) {
        return 1;
    }
    // The chain check runs first. Its failure is reported but does not skip the folder checks, so
    // one run lists every fault found.
    const TDrawLogCheck check = TDrawLog::Verify(db.connection());
    out << "entries: " << check.Entries << '\n';
    // An empty log has no head and prints "-".
    out << "校验码 (head): " << (check.Head.isEmpty() ? QStringLiteral("-") : check.Head) << '\n';
    bool failed = !check.Ok;
    if (check.Ok) {
        out << "chain and winners: OK\n";
    } else {
        err << "corvala-cli verify: FAILED: " << check.Problem << '\n';
    }
    // The files beside the database hold the same draw in other words.
    TAppPaths paths;
    // The layout is resolved again from the same arguments, because openDatabase does not hand its
    // paths back.
    if (!CliProgramPaths(positional, QStringLiteral("verify"), &paths, err)) {
        return 1;
    }
    for (const TFolderCheck& c : folderChecks(paths, db)) {
        if (c.problems.isEmpty()) {
            out << c.name << ": OK\n";
            continue;
        }
        failed = true;
        for (const QString& p : c.problems) {
            err << "corvala-cli verify: FAILED: " << c.name << ": " << p << '\n';
        }
    }
    if (failed) {
        // The journal note only adds a hint to a failure; the exit code is 1 either way.
        if (QFileInfo::exists(TDrawJournal::fileNameIn(paths.DataPath))) {
            err << "corvala-cli verify: note: " << TDrawJournal::fileNameIn(paths.DataPath)
                << " holds a change the program has not settled yet (it does so at its next start)\n";
        }
        return 1;
    }
    // Rounds are redone from the seed only after the chain and every folder check have passed; any
    // failure above has already returned 1.
    if (!seed.isEmpty()) {
        const TVerifiableDraw::TCheck rounds = TVerifiableDraw::VerifyRounds(db.connection(), seed);
        if (!rounds.Ok) {
            err << "corvala-cli verify: FAILED: " << rounds.Problem << '\n';
            return 1;
        }
        // The commitment computed from the given seed is printed beside the number of rounds
        // redone.
        out << "commitment: " << TVerifiableDraw::Commitment(seed) << '\n';
        out << "verifiable rounds redone from the seed: " << rounds.Rounds << " OK\n";
    }
    return 0;
}

int runLog(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QHash<QString, QString> options;
    // log takes one flag, --json, and no valued option.
    if (!parseArgs(args, {QStringLiteral("--json")}, {}, &positional, &options)) {
        err << "usage: corvala-cli log [APPDIR] [--json]\n";
        return 2;
    }
    TLotteryDatabase db(QStringLiteral("corvala-cli-log"));
    if (!openDatabase(positional, QStringLiteral("log"), db, err)) {
        return 1;
    }
    QList<TDrawLogEntry> entries;
    TDbError error;
    if (!TDrawLog::Entries(db.connection(), &entries, &error)) {
        err << "corvala-cli log: " << error.message << '\n';
        return 1;
    }
    if (options.contains(QStringLiteral("--json"))) {
        QJsonArray all;
        for (const TDrawLogEntry& e : std::as_const(entries)) {
            // Each entry's stored event text is parsed back into JSON. Text that is not a JSON
            // object becomes an empty object in this output.
            all.append(QJsonObject{{QStringLiteral("seq"), e.Seq},
                                   {QStringLiteral("time"), e.Time},
                                   {QStringLiteral("hash"), e.Hash},
                                   {QStringLiteral("event"), QJsonDocument::fromJson(e.Event).object()}});
        }
        out << QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
        return 0;
    }
    // The plain form prints one tab-separated line per entry, with the event's raw text, and then
    // the entry count.
    for (const TDrawLogEntry& e : std::as_const(entries)) {
        out << e.Seq << '\t' << e.Time << '\t' << e.Hash << '\t' << QString::fromUtf8(e.Event) << '\n';
    }
    out << entries.size() << " entries\n";
    return 0;
}

// Both groups register during static initialisation, and their usage texts are printed by --help.
// verify's usage lines are wrapped to the help column.
const TCliRegistry::Registrar verifyReg(
    {QStringLiteral("verify"),
     QStringLiteral(
         "  corvala-cli verify [APPDIR] [--seed HEX]\n"
         "                                  checks the draw log's hash chain against the winners and prints "
         "its head (校验码),\n"
         "                                  prizes.cfg's counts, History.txt, the winners' candidates and the "
         "verifiable pools;\n"
         "                                  with the revealed seed also redoes every verifiable round\n"),
     &runVerify});

const TCliRegistry::Registrar logReg({QStringLiteral("log"),
                                      QStringLiteral("  corvala-cli log [APPDIR] [--json]\n"
                                                     "                                  prints the draw log\n"),
                                      &runLog});

} // namespace
