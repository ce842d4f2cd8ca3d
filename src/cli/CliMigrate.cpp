// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/migrate/TProgramMigration.h"

namespace {

const QString kUsage = QStringLiteral(
    "  corvala-cli migrate SRC [APPDIR] [--replace]  bring an old program folder (or its .xpz pack) into APPDIR;\n"
    "                                               an existing APPDIR is kept as APPDIR.backup-DATE with --replace\n");

// Takes SRC and an optional APPDIR, with --replace as the only option. It returns 2 on bad usage,
// 1 when the folder can't be resolved or the migration fails, and 0 on success, with the report
// text printed to out.
int runMigrate(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    TMigrationOptions options;
    for (const QString& arg : args) {
        if (arg == u"--replace") {
            options.replace = true;
        } else if (arg.startsWith(u"--")) {
            err << "corvala-cli migrate: unknown option " << arg << '\n' << "Usage:\n" << kUsage;
            return 2;
        } else {
            positional << arg;
        }
    }
    // With only SRC given, the target comes from the default folder; three or more positional
    // arguments are a usage error.
    if (positional.isEmpty() || positional.size() > 2) {
        err << "Usage:\n" << kUsage;
        return 2;
    }
    TAppPaths target;
    // positional.mid(1) is empty when only SRC is given, so CliProgramPaths falls back to the
    // default folder.
    if (!CliProgramPaths(positional.mid(1), QStringLiteral("migrate"), &target, err)) {
        return 1;
    }
    const TMigrationReport report = MigrateProgramFolder(positional.first(), target.AppPath, options);
    if (!report.ok) {
        err << "corvala-cli migrate: " << MigrationReportText(report);
        return 1;
    }
    out << MigrationReportText(report);
    return 0;
}

const TCliRegistry::Registrar kRegistrar({QStringLiteral("migrate"), kUsage, &runMigrate});

} // namespace
