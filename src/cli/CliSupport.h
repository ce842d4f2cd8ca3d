// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TAppPaths.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

struct TSystemSettings;
class TFolderLock;

// The program folder a command works on: the optional APPDIR argument, or the
// folder corvala-cli sits in (the build's run folder, an installed program's
// folder).
TAppPaths CliProgramPaths(const QStringList& args);

// Reads both settings files of the folder into settings, as the program does
// at start. Files that fail to load are reported on err under the command's
// name; false when any did (the settings then hold what could be read).
bool CliLoadSettings(const TAppPaths& paths, const QString& command, TSystemSettings& settings, QTextStream& err);

// Takes the one-writer lock of the program folder a writing command changes,
// so it never runs beside the program or another writing command. A folder
// without "Data/" is no program folder and needs no lock. False, with the
// reason on err, when another one holds it or the folder is read-only.
// Temporary files a killed process left beside the folder's files are
// removed once the lock is held.
bool CliLockProgramFolder(const QString& appFolder, const QString& command, std::unique_ptr<TFolderLock>* lock,
                          QTextStream& err);
