// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCliRegistry.h"

#include "CliSupport.h"
#include "core/TAppPaths.h"

#include <algorithm>

// A function-local static, so registrars in other files can add to it during static
// initialisation, whatever their order.
std::vector<TCliCommand>& TCliRegistry::commands()
{
    static std::vector<TCliCommand> list;
    return list;
}

TCliRegistry::Registrar::Registrar(TCliCommand command)
{
    commands().push_back(std::move(command));
}

namespace {

void printHelp(QTextStream& out)
{
    out << "corvala-cli: scripting and inspection for corvala\n\nUsage:\n";
    // A copy is sorted by group name for the help text. The registered order, which run searches,
    // is left as it is.
    auto list = TCliRegistry::commands();
    std::sort(list.begin(), list.end(), [](const TCliCommand& a, const TCliCommand& b) { return a.group < b.group; });
    for (const TCliCommand& c : list) {
        out << c.usage;
        if (!c.usage.endsWith(u'\n')) {
            out << '\n';
        }
    }
    out << "  corvala-cli --help\n\n--appdir DIR before the command chooses the data folder (default: the\n"
           "program's folder when writable, else the user's data folder).\n";
}

bool namesAppDir(const QStringList& args)
{
    return std::any_of(args.cbegin(), args.cend(),
                       [](const QString& a) { return a == u"--appdir" || a.startsWith(u"--appdir="); });
}

} // namespace

int TCliRegistry::run(QStringList args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h" || args.first() == u"help") {
        printHelp(out);
        // No arguments at all is a usage error (2); an explicit help request succeeds (0).
        return args.isEmpty() ? 2 : 0;
    }
    QString folderError;
    const bool explicitFolder = namesAppDir(args);
    // Cleared first, so an error recorded by an earlier call in this process does not linger.
    CliSetDefaultFolderError(QString());
    if (!TAppPaths::selectForProcess(args, &folderError)) {
        if (explicitFolder) {
            err << "corvala-cli: " << folderError << '\n';
            return 2;
        }
        // The user's data folder cannot be made (no usable HOME): only a
        // command that has to fall back on it fails; one given its folder or
        // file runs as usual.
        CliSetDefaultFolderError(folderError);
    }
    // selectForProcess has removed --appdir and its folder, so the command line may now be empty.
    if (args.isEmpty()) {
        printHelp(out);
        return 2;
    }
    const QString group = args.takeFirst();
    // The first registered command with the group's name runs. Both streams are flushed before its
    // exit code is returned.
    for (const TCliCommand& c : commands()) {
        if (c.group == group) {
            const int rc = c.run(args, out, err);
            out.flush();
            err.flush();
            return rc;
        }
    }
    err << "corvala-cli: unknown command '" << group << "' (see --help)\n";
    return 2;
}
