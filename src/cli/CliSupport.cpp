// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"

#include "core/settings/SettingsFiles.h"
#include "core/settings/TSystemSettings.h"
#include "storage/TAtomicFile.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>
#include <QFileInfo>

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

bool CliLockProgramFolder(const QString& appFolder, const QString& command, std::unique_ptr<TFolderLock>* lock,
                          QTextStream& err)
{
    const TAppPaths paths = TAppPaths::forFolder(appFolder);
    if (!QFileInfo(paths.DataPath).isDir()) {
        return true;
    }
    *lock = std::make_unique<TFolderLock>(paths.DataPath);
    QString error;
    if ((*lock)->tryLock(&error) == TFolderLock::TResult::Taken) {
        TAtomicFile::RemoveStaleTemporaries(paths.replacedFiles());
        return true;
    }
    err << "corvala-cli " << command << ": " << error << '\n';
    return false;
}
