// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The one-writer lock of a program folder: "Data/corvala.lock". The program
// and every corvala-cli command that writes take it before they read what
// they will write back, so two of them never interleave their prize counts,
// winner rows or settings. The lock is the kernel's (flock) on that file: taken
// atomically, and released by the kernel when its holder dies however it dies,
// so the lock a killed process leaves behind is simply taken over. The file
// itself holds the holder's process id, for the message.
class TFolderLock
{
public:
    enum class TResult {
        Taken,
        HeldByOther, // another copy of the program or a writing command runs
        ReadOnly, // the folder cannot be written at all
        Failed,
    };

    explicit TFolderLock(const QString& dataFolder);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    static QString fileNameIn(const QString& dataFolder);

    // Tries once, without waiting. On anything but Taken, *error (optional)
    // says why in the operator's words.
    TResult tryLock(QString* error = nullptr);
    bool isLocked() const;
    void unlock();

    // The process id recorded by the holder, or 0 when unknown.
    qint64 holderPid() const;

private:
    QString m_fileName;
    int m_fd = -1;
};
