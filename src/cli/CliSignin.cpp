// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-cli signin-server and signins: the guest sign-in service without
// windows, and who has signed in.
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/TAppPaths.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/settings/TSystemSettings.h"
#include "signin/TSignInService.h"
#include "signin/TSignInSettings.h"
#include "signin/TSignInStore.h"
#include "storage/TFolderLock.h"

#include <QFileInfo>

#include <csignal>
#include <pthread.h>

namespace {

// Printed for unknown options and for more than one positional argument.
const char* const kServerUsage = "usage: corvala-cli signin-server [APPDIR] [--port N] [--bind ADDR] [--list NAME]\n"
                                 "           [--mode name|phone|open]\n";

// Succeeds only when exactly one candidate group has exactly this name, and then stores its
// Group_ID. Otherwise it writes the reason to err and returns false, and *groupId may already have
// been overwritten.
bool findGroup(const TLotteryDatabase& db, const QString& name, int* groupId, QTextStream& err)
{
    QList<TCandidateGroup> groups;
    TDbError error;
    if (!TCandidateStore(db).groups(&groups, &error)) {
        err << "corvala-cli signin-server: " << error.message << '\n';
        return false;
    }
    // Counting every match, rather than stopping at the first, lets a duplicated name be reported
    // instead of one group being picked silently.
    int found = 0;
    for (const TCandidateGroup& g : groups) {
        if (g.GroupName == name) {
            *groupId = g.Group_ID;
            ++found;
        }
    }
    if (found != 1) {
        err << "corvala-cli signin-server: "
            << (found == 0 ? QStringLiteral("no list named \"%1\" (see corvala-cli lists)").arg(name)
                           : QStringLiteral("%1 lists are named \"%2\"").arg(found).arg(name))
            << '\n';
        return false;
    }
    return true;
}

// Resolves and locks the program folder, checks the database and loads the sign-in settings. It
// then lays the command-line options over them, starts the service and blocks until SIGINT or
// SIGTERM. It returns 2 for usage errors, 1 for failures and 0 after a normal stop.
int runServer(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QString port;
    QString bind;
    QString list;
    QString mode;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Each of the four value options takes the following argument, and a repeated option keeps
        // its last value.
        QString* target = a == u"--port" ? &port
            : a == u"--bind"             ? &bind
            : a == u"--list"             ? &list
            : a == u"--mode"             ? &mode
                                         : nullptr;
        if (target) {
            if (i + 1 >= args.size()) {
                err << "corvala-cli signin-server: " << a << " needs a value\n";
                return 2;
            }
            *target = args.at(++i);
        } else if (a.startsWith(u"--")) {
            err << "corvala-cli signin-server: unknown option " << a << '\n' << kServerUsage;
            return 2;
        } else {
            positional << a;
        }
    }
    if (positional.size() > 1) {
        err << kServerUsage;
        return 2;
    }
    TAppPaths paths;
    if (!CliProgramPaths(positional, QStringLiteral("signin-server"), &paths, err)) {
        return 1;
    }
    std::unique_ptr<TFolderLock> folderLock;
    // The lock is held by folderLock until the function returns. If the data folder does not
    // exist, CliLockProgramFolder succeeds without taking a lock.
    if (!CliLockProgramFolder(paths.AppPath, QStringLiteral("signin-server"), &folderLock, err)) {
        return 1;
    }
    // The server never creates a database; it needs an existing file.
    if (!QFileInfo::exists(paths.DatabaseFile)) {
        err << "corvala-cli signin-server: no database at " << paths.DatabaseFile << " (run corvala-cli init first)\n";
        return 1;
    }
    if (CliDatabaseUnwritable(paths, QStringLiteral("signin-server"), err)) {
        return 1;
    }

    TSignInSettings settings;
    QString error;
    bool tokenMade = false;
    const QString settingsFile = TSignInSettings::FileName(paths);
    // tokenMade tells whether Load had to generate a new token.
    if (!settings.Load(settingsFile, &error, &tokenMade)) {
        err << "corvala-cli signin-server: " << error << '\n';
        return 1;
    }
    // The token is the event's: kept so every later start shows the same address.
    if (tokenMade && !settings.Save(settingsFile, &error)) {
        err << "corvala-cli signin-server: " << error << '\n';
        return 1;
    }
    TSignInServiceOptions options;
    options.DatabaseFile = paths.DatabaseFile;
    options.Token = settings.Token;
    options.Port = settings.Port;
    options.Bind = settings.Bind;
    options.Mode = settings.Mode;
    options.Group_ID = settings.Group_ID;
    // Command-line values override the saved settings for this run only, because options is never
    // written back to the settings file.
    if (!port.isEmpty()) {
        bool ok = false;
        options.Port = port.toInt(&ok);
        // Port 0 is accepted here along with 1 to 65535.
        if (!ok || options.Port < 0 || options.Port > 65535) {
            err << "corvala-cli signin-server: --port takes a number from 0 to 65535\n";
            return 2;
        }
    }
    if (!bind.isEmpty()) {
        options.Bind = bind;
    }
    if (!mode.isEmpty() && !SignInRules::ModeFromKey(mode, &options.Mode)) {
        err << "corvala-cli signin-server: --mode takes name, phone or open\n";
        return 2;
    }
    {
        // The scope closes this lookup connection before the service starts, and the service is
        // given only the file path.
        TLotteryDatabase db(QStringLiteral("corvala-cli-signin"));
        if (!db.open(paths.DatabaseFile, &error)) {
            err << "corvala-cli signin-server: " << error << '\n';
            return 1;
        }
        // --list replaces the saved Group_ID only when exactly one list carries that name.
        if (!list.isEmpty() && !findGroup(db, list, &options.Group_ID, err)) {
            return 1;
        }
    }
    TSystemSettings system;
    QString ignored;
    QTextStream quiet(&ignored);
    // Errors go to a discarded stream. Only the title is used, and a broken settings file does not
    // stop the server.
    CliLoadSettings(paths, QStringLiteral("signin-server"), system, quiet);
    options.Title = system.MainTitle;

    // The server's threads inherit this mask, so the two signals reach only
    // the sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    // The previous mask is kept so that it can be restored on both the failure path and the normal
    // stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

    TSignInService service;
    if (!service.start(options, &error)) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        err << "corvala-cli signin-server: " << error << '\n';
        return 1;
    }
    // Only the address goes to out, so the first line of stdout is the address; status messages go
    // to err.
    out << service.address() << '\n';
    out.flush();
    err << "corvala-cli signin-server: serving on " << service.hostPort() << " (Ctrl+C stops)\n";
    err.flush();
    int signal = 0;
    // Blocks until one of the two blocked signals is pending. Which signal arrived is not used.
    sigwait(&stopSignals, &signal);
    // The stats are read only after the service has stopped, so the figures are final.
    service.stop();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    const TSignInServiceStats stats = service.stats();
    err << "corvala-cli signin-server: stopped; " << stats.SignIns << " sign-ins, " << stats.Requests << " requests\n";
    return 0;
}

// Lists the signed-in candidates from a database opened read-only, one "number, time" line each.
// It takes at most one argument, and one that starts with -- is a usage error.
int runSignins(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(u"--"))) {
        err << "usage: corvala-cli signins [APPDIR]\n";
        return 2;
    }
    TAppPaths paths;
    if (!CliProgramPaths(args, QStringLiteral("signins"), &paths, err)) {
        return 1;
    }
    TLotteryDatabase db(QStringLiteral("corvala-cli-signins"));
    QString error;
    if (!db.open(paths.DatabaseFile, &error, TLotteryDatabase::TOpenMode::omReadOnly)) {
        err << "corvala-cli signins: " << error << '\n';
        return 1;
    }
    // A missing signins table is not an error: the output is empty and the exit code is 0.
    if (!db.connection().tables().contains(QStringLiteral("signins"))) {
        return 0; // a file from before sign-ins: nobody signed in
    }
    QList<TSignInRecord> records;
    TDbError dbError;
    if (!TSignInStore(db).signedIn(0, &records, &dbError)) {
        err << "corvala-cli signins: " << dbError.message << '\n';
        return 1;
    }
    // Oldest first, as they arrived.
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        out << it->Number << '\t' << it->Time << '\n';
    }
    return 0;
}

TCliRegistry::Registrar regServer({QStringLiteral("signin-server"),
                                   QStringLiteral("  corvala-cli signin-server [APPDIR] [--port N] [--bind ADDR] "
                                                  "[--list NAME] [--mode name|phone|open]\n"
                                                  "                                              serve the guest "
                                                  "sign-in page; prints its address first,\n"
                                                  "                                              stops on "
                                                  "SIGTERM/SIGINT\n"),
                                   &runServer});
TCliRegistry::Registrar regSignins({QStringLiteral("signins"),
                                    QStringLiteral("  corvala-cli signins [APPDIR]                signed-in "
                                                   "candidates: number, time\n"),
                                    &runSignins});

} // namespace
