// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"

#include "core/settings/SettingsFiles.h"
#include "core/settings/TSystemSettings.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>

TAppPaths CliProgramPaths(const QStringList& args)
{
    return TAppPaths::forFolder(args.isEmpty() ? TAppPaths::currentFolder() : args.first());
}

bool CliLoadSettings(const TAppPaths& paths, const QString& command, TSystemSettings& settings, QTextStream& err)
{
    const TIniFileEx system(paths.SystemFile);
    const TIniFileEx config(paths.ConfigFile);
    bool ok = true;
    for (const TIniFileEx* ini : {&system, &config}) {
        if (ini->hasError()) {
            err << "corvala-cli " << command << ": " << ini->fileName() << ": " << ini->errorString() << '\n';
            ok = false;
        }
    }
    LoadSettings(settings, system, config);
    return ok;
}
