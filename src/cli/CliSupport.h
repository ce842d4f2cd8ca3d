// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TAppPaths.h"

#include <QStringList>
#include <QTextStream>

struct TSystemSettings;

// The program folder a command works on: the optional APPDIR argument, or the
// folder corvala-cli sits in (the build's run folder, an installed program's
// folder).
TAppPaths CliProgramPaths(const QStringList& args);

// Reads both settings files of the folder into settings, as the program does
// at start. Files that fail to load are reported on err under the command's
// name; false when any did (the settings then hold what could be read).
bool CliLoadSettings(const TAppPaths& paths, const QString& command, TSystemSettings& settings, QTextStream& err);
