// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a draw: "verify" recomputes the draw log's chain and holds it
// against the winners table (and, with the revealed seed, redoes every
// verifiable round); "log" prints the log.
#include "TCliRegistry.h"

#include "CliSupport.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "draw/task/TVerifiableDraw.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The positional APPDIR and the options of a command; false on anything
// unknown.
bool parseArgs(QStringList args, const QStringList& flags, const QStringList& valued, QStringList* positional,
               QHash<QString, QString>* options)
{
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
    return positional->size() <= 1;
}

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

int runVerify(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QHash<QString, QString> options;
    if (!parseArgs(args, {}, {QStringLiteral("--seed")}, &positional, &options)) {
        err << "usage: corvala-cli verify [APPDIR] [--seed HEX]\n";
        return 2;
    }
    QByteArray seed;
    if (options.contains(QStringLiteral("--seed"))) {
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
    const TDrawLogCheck check = TDrawLog::Verify(db.connection());
    out << "entries: " << check.Entries << '\n';
    out << "校验码 (head): " << (check.Head.isEmpty() ? QStringLiteral("-") : check.Head) << '\n';
    if (!check.Ok) {
        err << "corvala-cli verify: FAILED: " << check.Problem << '\n';
        return 1;
    }
    out << "chain and winners: OK\n";
    if (!seed.isEmpty()) {
        const TVerifiableDraw::TCheck rounds = TVerifiableDraw::VerifyRounds(db.connection(), seed);
        if (!rounds.Ok) {
            err << "corvala-cli verify: FAILED: " << rounds.Problem << '\n';
            return 1;
        }
        out << "commitment: " << TVerifiableDraw::Commitment(seed) << '\n';
        out << "verifiable rounds redone from the seed: " << rounds.Rounds << " OK\n";
    }
    return 0;
}

int runLog(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QHash<QString, QString> options;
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
            all.append(QJsonObject{{QStringLiteral("seq"), e.Seq},
                                   {QStringLiteral("time"), e.Time},
                                   {QStringLiteral("hash"), e.Hash},
                                   {QStringLiteral("event"), QJsonDocument::fromJson(e.Event).object()}});
        }
        out << QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
        return 0;
    }
    for (const TDrawLogEntry& e : std::as_const(entries)) {
        out << e.Seq << '\t' << e.Time << '\t' << e.Hash << '\t' << QString::fromUtf8(e.Event) << '\n';
    }
    out << entries.size() << " entries\n";
    return 0;
}

const TCliRegistry::Registrar verifyReg(
    {QStringLiteral("verify"),
     QStringLiteral("  corvala-cli verify [APPDIR] [--seed HEX]\n"
                    "                                  checks the draw log's hash chain against the winners and prints "
                    "its head (校验码);\n"
                    "                                  with the revealed seed also redoes every verifiable round\n"),
     &runVerify});

const TCliRegistry::Registrar logReg({QStringLiteral("log"),
                                      QStringLiteral("  corvala-cli log [APPDIR] [--json]\n"
                                                     "                                  prints the draw log\n"),
                                      &runLog});

} // namespace
