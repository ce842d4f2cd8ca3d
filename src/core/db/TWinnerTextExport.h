// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

class TWinnerStore;

// The automatic text export of the latest winners ("中奖名单.txt"), written
// after a round when the settings ask for it.
class TWinnerTextExport
{
public:
    static QString baseFileName();

    // Writes the winners that the mode selects (0 the latest batch, 1 the
    // latest prize, 2 all) into the folder, in GB18030 (the GBK bytes for
    // every text GBK holds) with CRLF lines, replacing the file atomically.
    // An empty folder setting exports nothing; a missing folder is created
    // (one level); a locked file is skipped without an error. *writtenFile (optional) gets the path written, or stays empty.
    static bool ExportLastWinners(const TWinnerStore& winners, const QString& exportPath, int exportMode,
                                  const QDateTime& now, QString* error, QString* writtenFile = nullptr);

    // True when the file exists and cannot be opened for reading and writing,
    // or another program holds a lock on it.
    static bool isFileLockedForExport(const QString& path);
};
