// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"

#include "core/settings/SettingsFiles.h"
#include "core/settings/TSystemSettings.h"
#include "storage/FileLock.h"
#include "storage/PackFile.h"
#include "storage/TAtomicFile.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace {

// A function-local static holding the message set by CliSetDefaultFolderError. An empty message
// means the current folder may serve as the default.
QString& defaultFolderError()
{
    static QString error;
    return error;
}

// Why a file cannot be written, when the reason is its permissions or a
// read-only disk rather than another program; empty otherwise.
QString readOnlyReason(const QString& path)
{
    // Returns at once when the path is writable, so errno is only read after access has failed.
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0) {
        return {};
    }
    // Other errno values, such as ENOENT, give an empty reason, and the caller then goes on to its
    // other checks.
    return errno == EROFS || errno == EACCES || errno == EPERM ? TAtomicFile::reasonText(errno) : QString();
}

} // namespace

// A non-empty message makes every command that names no folder fail with it; an empty string
// restores the current-folder default.
void CliSetDefaultFolderError(const QString& error)
{
    defaultFolderError() = error;
}

// An explicitly given folder wins and is not checked here. Without one, the stored error (if any)
// fails the call, and otherwise the current folder is used.
bool CliFolderOrDefault(const QString& given, const QString& command, QString* folder, QTextStream& err)
{
    if (!given.isEmpty()) {
        *folder = given;
        return true;
    }
    if (!defaultFolderError().isEmpty()) {
        err << "corvala-cli " << command << ": " << defaultFolderError()
            << " (name the program folder as APPDIR or with --appdir DIR)\n";
        return false;
    }
    *folder = TAppPaths::currentFolder();
    return true;
}

// Only the first argument is read. args.value(0) gives an empty string for an empty list, so a
// missing argument means the default folder.
bool CliProgramPaths(const QStringList& args, const QString& command, TAppPaths* paths, QTextStream& err)
{
    QString folder;
    if (!CliFolderOrDefault(args.value(0), command, &folder, err)) {
        return false;
    }
    *paths = TAppPaths::forFolder(folder);
    return true;
}

// Both files are opened and both errors are reported, and LoadSettings runs anyway. The settings
// hold whatever could be read even when the result is false.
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

// A folder without a data directory returns true and leaves *lock empty, so callers go on
// unlocked. Stale temporaries and unpack leftovers are removed only after this process has taken
// the lock. Any other lock result writes the error and returns false, though *lock still holds the
// TFolderLock object.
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
        RemoveStaleUnpackFiles(paths.AppPath);
        return true;
    }
    err << "corvala-cli " << command << ": " << error << '\n';
    return false;
}

bool CliDatabaseUnwritable(const TAppPaths& paths, const QString& command, QTextStream& err)
{
    const QString file = paths.DatabaseFile;
    // Read-only first: such a file also fails the in-use check below, and
    // "in use by another program" would send the operator looking for one.
    for (const QString& path : {file, QFileInfo(file).absolutePath()}) {
        // Missing paths are skipped, so a database that does not exist yet is judged only by its
        // folder.
        if (!QFileInfo::exists(path)) {
            continue;
        }
        const QString reason = readOnlyReason(path);
        if (!reason.isEmpty()) {
            err << "corvala-cli " << command << ": the database cannot be written, "
                << (path == file ? "its file " : "its folder ") << QDir::toNativeSeparators(path)
                << " is read-only: " << reason << '\n';
            return true;
        }
    }
    // A running corvala holds SQLite's locks on the database (and on its
    // shared-memory index in WAL mode); writing beside it would race it.
    if (IsFileLocked(file) || IsFileLocked(file + QStringLiteral("-shm"))) {
        err << "corvala-cli " << command
            << ": the database is in use by another program (is corvala running?): " << file << '\n';
        return true;
    }
    return false;
}
