// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/TAppPaths.h"
#include "core/db/TLotteryDatabase.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Only "db info" with at most one folder argument is accepted; any other form prints the usage and
// exits with 1.
int runDb(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty() || args.first() != u"info" || args.size() > 2) {
        err << "usage: corvala-cli db info [APPDIR]\n";
        return 1;
    }
    QString appDir;
    if (!CliFolderOrDefault(args.value(1), QStringLiteral("db"), &appDir, err)) {
        return 1;
    }
    // The database path is fixed relative to the chosen folder and is not checked for existence
    // here; any problem with the file is reported by the read-only open below.
    const QString file = QDir(appDir).filePath(QStringLiteral("Data/Corvadata.db"));

    // Inspection never creates or upgrades the file.
    TLotteryDatabase db(QStringLiteral("corvala-cli-db"));
    QString error;
    TDbStatistics stats;
    // The statistics are read only after the open succeeds; whichever step fails fills error,
    // which is printed once, and the command exits with 1.
    if (!db.open(file, &error, TLotteryDatabase::TOpenMode::omReadOnly) || !db.statistics(&stats, &error)) {
        err << "corvala-cli db: " << error << '\n';
        return 1;
    }
    out << "file: " << QDir::toNativeSeparators(file) << '\n'
        << "users: " << stats.users << '\n'
        << "Group: " << stats.groups << '\n'
        << "winners: " << stats.winners << '\n'
        << "schema version: " << stats.schemaVersion << '\n';
    return 0;
}

// This static registrar adds the "db" command, its help text and runDb to the command table when
// the program starts.
TCliRegistry::Registrar
    reg({QStringLiteral("db"),
         QStringLiteral("  corvala-cli db info [APPDIR]                row counts and schema version "
                        "of Data/Corvadata.db\n"
                        "                                              (APPDIR defaults to the "
                        "folder of corvala-cli)\n"),
         &runDb});

} // namespace
