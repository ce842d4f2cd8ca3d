// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TAppPaths.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

struct TSystemSettings;
class TFolderLock;

// Why the default program folder (the user's data folder of an installed
// copy) could not be made ready; empty when it could. Set once at start.
void CliSetDefaultFolderError(const QString& error);

// The folder a command works on: the given one, or, when none is given, the
// folder corvala-cli sits in (the build's run folder, an installed program's
// folder) or the user's data folder. False, with the reason on err under the
// command's name, when the default is needed and cannot be used.
bool CliFolderOrDefault(const QString& given, const QString& command, QString* folder, QTextStream& err);

// The layout of the program folder named by the optional APPDIR argument
// (args holds at most that one), as CliFolderOrDefault chooses it.
bool CliProgramPaths(const QStringList& args, const QString& command, TAppPaths* paths, QTextStream& err);

// Reads both settings files of the folder into settings, as the program does
// at start. Files that fail to load are reported on err under the command's
// name; false when any did (the settings then hold what could be read).
bool CliLoadSettings(const TAppPaths& paths, const QString& command, TSystemSettings& settings, QTextStream& err);

// Takes the one-writer lock of the program folder a writing command changes,
// so it never runs beside the program or another writing command. A folder
// without "Data/" is no program folder and needs no lock. False, with the
// reason on err, when another one holds it or the folder is read-only.
// Temporary files a killed process left in the folder (beside its files, or
// of an interrupted pack extract) are removed once the lock is held.
bool CliLockProgramFolder(const QString& appFolder, const QString& command, std::unique_ptr<TFolderLock>* lock,
                          QTextStream& err);

// True, with the reason on err, when the database cannot be written by a
// command: a file (or its folder) that is read-only is named as such, a file
// that a running program holds as in use.
bool CliDatabaseUnwritable(const TAppPaths& paths, const QString& command, QTextStream& err);
