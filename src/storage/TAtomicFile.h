// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Replaces a file as a whole or not at all. The content goes into a
// temporary file beside the target ("name.~XXXXXX"); commit() checks that
// every byte was written and synced, renames the temporary file over the
// target and syncs the folder, so a full disk, an I/O error or a power cut
// leaves either the old file or the new one, never a short one. Any failure
// keeps the old file and removes the temporary one.
class TAtomicFile
{
public:
    explicit TAtomicFile(const QString& fileName);
    ~TAtomicFile(); // cancels an uncommitted write
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    bool open();
    // All bytes or false; after a failure every later call fails too.
    bool write(QByteArrayView data);
    bool commit();
    void cancel();

    QString fileName() const { return m_fileName; }
    // The reason of the first failure, in the operator's words.
    QString errorString() const { return m_error; }
    // After a failed commit(): the new content did replace the file, only the
    // folder sync that makes the rename survive a power cut failed. Telling
    // the operator "could not save" would then be wrong.
    bool inPlace() const { return m_inPlace; }

    // open + write + commit. On failure *error (optional) holds the reason;
    // when the new content is in place it says so ("已保存，但未能确认写入
    // 磁盘（...）") and *inPlace (optional) is set, so that a caller never
    // words it as a save that did not happen (see failureText).
    static bool writeFile(const QString& fileName, QByteArrayView data, QString* error, bool* inPlace = nullptr);

    // A caller's message for a failed writeFile: "<failed>：<reason>", or,
    // when the file already holds the new content, "<fileName> <reason>".
    static QString failureText(const QString& failed, const QString& fileName, const QString& reason, bool inPlace);

    // Removes the temporary files that a killed process left beside the
    // given files ("prizes.cfg.~Ab12Cd" beside "prizes.cfg"). Only safe while
    // holding the program folder's lock.
    static void RemoveStaleTemporaries(const QStringList& fileNames);

    // For a file another library wrote (closed): syncs it and, after it was
    // renamed into place, its folder. False with the reason on failure.
    static bool syncWrittenFile(const QString& fileName, QString* reason);
    static bool syncFolderOf(const QString& fileName, QString* reason);

    // The operator's words for an errno ("磁盘空间不足", ...).
    static QString reasonText(int errnoValue);

    // True when the disk holding path (a file or folder) has no room left:
    // for errors that do not carry their errno (a database engine's "disk I/O
    // error"), to tell a full disk from a failing one.
    static bool DiskIsFull(const QString& path);

private:
    bool fail(int errnoValue);

    QString m_fileName;
    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd = -1;
    bool m_failed = false;
    bool m_inPlace = false;
    QString m_error;
};
