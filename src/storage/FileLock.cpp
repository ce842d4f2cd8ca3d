// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileLock.h"

#include <QFile>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Reads the whole file in 4 KiB pieces. It stops at end of file or at the first read error,
// keeping what was read so far, and gives an empty result if the file will not open.
QByteArray readProcLocks()
{
    QByteArray data;
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return data;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}

// Looks the file up in the kernel's lock table. No value when the table
// cannot be read.
std::optional<bool> lockedInProcTable(const struct stat& st)
{
    const QByteArray table = readProcLocks();
    // An empty table also occurs when no locks exist at all; the caller then falls back to
    // lockedByQuery.
    if (table.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    // Builds the table's sixth field: major and minor in hex padded to two digits, then the inode
    // in decimal. Example: major 0xfe, minor 0, inode 5678 gives "fe:00:5678".
    const QByteArray device = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(quint64(st.st_ino));
    // "1: POSIX  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; waiting requests are
    // shown as "1: -> POSIX ..." and hold nothing.
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // After simplified(), field 0 is the index, 1 the type, 4 the pid and 5 the device and
        // inode.
        if (fields.size() < 6 || fields.at(1) == "->") {
            continue;
        }
        const QByteArray& type = fields.at(1);
        if (type != "POSIX" && type != "OFDLCK") {
            continue;
        }
        if (fields.at(5) != device) {
            continue;
        }
        // This process's own record locks never conflict with its own write lock.
        if (type == "POSIX" && fields.at(4) == self) {
            continue;
        }
        // Read and write locks both count, since either would conflict with a write lock.
        return true;
    }
    return false;
}

// An open failure counts as locked. l_len 0 covers the whole file, and a failing fcntl counts as
// unlocked.
bool lockedByQuery(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    struct flock query = {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    query.l_start = 0;
    query.l_len = 0;
#ifdef F_OFD_GETLK
    const int rc = ::fcntl(fd, F_OFD_GETLK, &query);
#else
    const int rc = ::fcntl(fd, F_GETLK, &query);
#endif
    ::close(fd);
    return rc == 0 && query.l_type != F_UNLCK;
}

} // namespace

bool IsFileLocked(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st = {};
    // A missing file or an empty name is never reported as locked; a folder or a file without
    // read-write access always is.
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0) {
        return false;
    }
    if (S_ISDIR(st.st_mode) || ::access(path.constData(), R_OK | W_OK) != 0) {
        return true;
    }
    if (const std::optional<bool> locked = lockedInProcTable(st)) {
        return *locked;
    }
    return lockedByQuery(path);
}
