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
    // (one level); a locked file is skipped without an error. *writtenFile (optional) gets the path written, or stays
    // empty. A folder setting this machine cannot use as it is (a drive letter such as the Windows default "D:\\", or a
    // relative path that would land below whatever the working folder is) exports into DefaultFolder(); *notice then
    // says so, once per setting value and run.
    static bool ExportLastWinners(const TWinnerStore& winners, const QString& exportPath, int exportMode,
                                  const QDateTime& now, QString* error, QString* writtenFile = nullptr,
                                  QString* notice = nullptr);

    // The folder the setting names here, with the reason when it had to be
    // replaced by DefaultFolder() (empty when used as it is).
    static QString ExportFolder(const QString& exportPath, QString* replacedBecause = nullptr);
    // The user's documents folder (the program's own folder when there is
    // none).
    static QString DefaultFolder();

    // True when the file exists and cannot be opened for reading and writing,
    // or another program holds a lock on it.
    static bool isFileLockedForExport(const QString& path);
};
