// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/TFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString readOnlyMessage(const QString& folder)
{
    return QStringLiteral("程序文件夹“%1”是只读的，抽奖结果无法保存。请把程序复制到可以写入的位置后再运行。")
        .arg(folder);
}

} // namespace

TFolderLock::TFolderLock(const QString& dataFolder)
    : m_fileName(fileNameIn(dataFolder))
{
}

TFolderLock::~TFolderLock()
{
    unlock();
}

QString TFolderLock::fileNameIn(const QString& dataFolder)
{
    QString folder = dataFolder;
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder + QStringLiteral("corvala.lock");
}

TFolderLock::TResult TFolderLock::tryLock(QString* error)
{
    // A second call while the lock is held returns Taken at once and keeps the open descriptor, so
    // the file is never opened twice by one holder.
    if (m_fd >= 0) {
        return TResult::Taken;
    }
    // The program folder, the parent of Data, in native separators; it is only used in the
    // operator's messages.
    const QString folder = QDir::toNativeSeparators(QFileInfo(QFileInfo(m_fileName).absolutePath()).absolutePath());
    const QByteArray path = QFile::encodeName(m_fileName);
    // The lock lives in Data/; the program folder above it holds the
    // settings and prize files and must be writable as well.
    const QString dataFolder = QFileInfo(m_fileName).absolutePath();
    bool folderWritable = true;
    for (const QString& f : {dataFolder, QFileInfo(dataFolder).absolutePath()}) {
        // Only EROFS and EACCES mark a folder unwritable. Any other failure, such as a missing
        // folder, leaves folderWritable true so that open() reports the real error.
        if (::access(QFile::encodeName(f).constData(), W_OK) != 0 && (errno == EROFS || errno == EACCES)) {
            folderWritable = false;
        }
    }
    // The file is created if missing but not truncated, so the previous holder's process id stays
    // readable for holderPid() until this process takes the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        if (!folderWritable || err == EROFS) {
            if (error) {
                *error = readOnlyMessage(folder);
            }
            return TResult::ReadOnly;
        }
        if (error) {
            *error = QStringLiteral("无法打开锁文件“%1”：%2")
                         .arg(QDir::toNativeSeparators(m_fileName), QString::fromLocal8Bit(strerror(err)));
        }
        return TResult::Failed;
    }
    // LOCK_NB makes flock fail with EWOULDBLOCK at once when another open file holds the lock,
    // instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (error) {
                const qint64 pid = holderPid();
                *error = QStringLiteral("抽奖系统已经在使用这个程序文件夹（%1%2）。同一个文件夹同时只能运行一个抽奖系统"
                                        "或一个修改数据的命令，请使用已经运行的那一个。")
                             .arg(folder, pid > 0 ? QStringLiteral("，进程号 %1").arg(pid) : QString());
            }
            return TResult::HeldByOther;
        }
        if (error) {
            *error = QStringLiteral("无法锁定程序文件夹“%1”：%2").arg(folder, QString::fromLocal8Bit(strerror(err)));
        }
        return TResult::Failed;
    }
    m_fd = fd;
    // A holder whose folder is otherwise read-only could not save a thing.
    if (!folderWritable) {
        // The lock is dropped before reporting ReadOnly, so a process that cannot save never
        // blocks a copy that could.
        unlock();
        if (error) {
            *error = readOnlyMessage(folder);
        }
        return TResult::ReadOnly;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // The file is truncated before writing at offset 0, so "99\n" written over "12345\n" leaves no
    // stray digits. A failed write is ignored because the id only serves the message.
    if (::ftruncate(fd, 0) == 0) {
        (void)!::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    return TResult::Taken;
}

bool TFolderLock::isLocked() const
{
    return m_fd >= 0;
}

void TFolderLock::unlock()
{
    if (m_fd >= 0) {
        ::close(m_fd); // drops the lock; the file stays for the next holder
        m_fd = -1;
    }
}

qint64 TFolderLock::holderPid() const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // toLongLong gives 0 for an empty or non-numeric line, which callers read as "unknown".
    return file.readLine(32).trimmed().toLongLong();
}
