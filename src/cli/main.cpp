// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCliRegistry.h"
#include "core/TAppPaths.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

std::vector<TCliCommand>& TCliRegistry::commands()
{
    static std::vector<TCliCommand> list;
    return list;
}

TCliRegistry::Registrar::Registrar(TCliCommand command)
{
    commands().push_back(std::move(command));
}

static void printHelp(QTextStream& out)
{
    out << "corvala-cli: scripting and inspection for corvala\n\nUsage:\n";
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h" || args.first() == u"help") {
        printHelp(out);
        return args.isEmpty() ? 2 : 0;
    }
    QString folderError;
    if (!TAppPaths::selectForProcess(args, &folderError)) {
        err << "corvala-cli: " << folderError << '\n';
        return 2;
    }
    if (args.isEmpty()) {
        printHelp(out);
        return 2;
    }
    const QString group = args.takeFirst();
    for (const TCliCommand& c : TCliRegistry::commands()) {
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
