// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The configuration pack (".xpz"): a little-endian uint32 length L, a GBK
// directory text of L bytes with one "path| offset| size" line per file (each
// ending CRLF, paths relative with backslashes, offsets counted from byte
// 4 + L), then the contents of the files one after another.
// What a pack may hold. A configuration has some hundreds of files; the caps
// keep a crafted directory from making an unpack run for minutes, and the
// contents from being written more than once over (entries that share
// their bytes).
constexpr int kMaxPackEntries = 10000;

struct TPackEntry
{
    QString path; // relative, as stored (backslashes)
    qint32 offset = 0;
    qint32 size = 0;
};

// Packs base folder + each relative path (either separator) into targetFile,
// replacing it atomically. Fails and writes nothing when the list is empty or
// longer than kMaxPackEntries,
// the target's folder does not exist, a listed file is missing or unreadable,
// a path cannot be stored safely, or the contents reach 2 GB.
bool PackFiles(const QString& baseFolder, const QStringList& relativePaths, const QString& targetFile,
               QString* error = nullptr);

// Reads and checks the directory of a pack: every line well formed, every path
// relative without ".." or a drive, every range inside the file, at most
// kMaxPackEntries entries whose sizes add up to no more than the file's
// content area.
bool ReadPackDirectory(const QString& packFile, QList<TPackEntry>* entries, QString* error = nullptr);

// Unpacks into targetFolder (which must exist; a trailing "/" or "\" is
// allowed). The whole directory is checked first, and every file is written
// beside its target before any target is replaced, so a failure leaves the
// folder as it was. A missing folder of a target is created, one level only.
// A target that IsFileLocked reports is skipped without an error. An entry
// whose target is one of refusedFiles (relative to the folder, either
// separator, any case) fails the whole unpack before anything is written.
// Write errors name their reason ("磁盘空间不足", ...).
bool UnpackFiles(const QString& packFile, const QString& targetFolder, QString* error = nullptr,
                 const QStringList& refusedFiles = {});

// Removes the files an interrupted unpack left below folder (hidden
// ".NAME.unpack-XXXXXXXX" and their ".old" twins); the number removed. Only
// safe while holding the program folder's lock.
int RemoveStaleUnpackFiles(const QString& folder);
