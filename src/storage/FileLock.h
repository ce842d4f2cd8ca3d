// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// True only when the file exists and either cannot be opened for reading and
// writing, or another process holds a POSIX record lock (fcntl or
// open-file-description lock) that would conflict with a write lock on it, as
// SQLite's locks do. The check never opens the file when /proc/locks can be
// read: closing a descriptor would drop this process's own fcntl locks on it.
bool IsFileLocked(const QString& fileName);
