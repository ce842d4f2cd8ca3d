// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/TAtomicFile.h"

#include "storage/FileFault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using FileFault::Op;

namespace {

// The step itself, or the injected failure in its place.
template <typename F> int guarded(Op op, const QByteArray& path, F call)
{
    if (const int injected = FileFault::check(op, path)) {
        errno = injected;
        return -1;
    }
    return call();
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Makes a rename in the folder survive a power cut. File systems that cannot
// sync a folder say so with EINVAL; that is not an error of this write.
int syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int rc = guarded(Op::SyncFolder, folder, [&] { return ::fsync(fd); });
    const int err = rc == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return err;
}

const char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

TAtomicFile::TAtomicFile(const QString& fileName)
    : m_fileName(fileName)
{
    // A link is followed: the file it names is the one replaced.
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    m_target = QFile::encodeName(target);
}

TAtomicFile::~TAtomicFile()
{
    cancel();
}

QString TAtomicFile::reasonText(int errnoValue)
{
    QString text;
    switch (errnoValue) {
    case ENOSPC:
        text = QStringLiteral("磁盘空间不足");
        break;
    case EDQUOT:
        text = QStringLiteral("磁盘配额已用完");
        break;
    case EIO:
        text = QStringLiteral("磁盘读写错误");
        break;
    case EROFS:
        text = QStringLiteral("磁盘或文件夹是只读的");
        break;
    case EACCES:
    case EPERM:
        text = QStringLiteral("没有写入权限");
        break;
    default:
        return QString::fromLocal8Bit(std::strerror(errnoValue));
    }
    return text + QStringLiteral("（") + QString::fromLocal8Bit(std::strerror(errnoValue)) + QStringLiteral("）");
}

bool TAtomicFile::DiskIsFull(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (FileFault::check(Op::SpaceCheck, folder) != 0) {
        return true;
    }
    struct statvfs fs = {};
    if (::statvfs(folder.constData(), &fs) != 0) {
        return false;
    }
    // Less than a megabyte is full for a database: a page of its log or
    // its shared index no longer fits.
    constexpr unsigned long long kRoom = 1ULL << 20;
    return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kRoom;
}

bool TAtomicFile::fail(int errnoValue)
{
    if (!m_failed) {
        m_error = reasonText(errnoValue);
    }
    m_failed = true;
    cancel();
    return false;
}

bool TAtomicFile::open()
{
    cancel();
    m_failed = false;
    m_inPlace = false;
    m_error.clear();
    struct stat existing = {};
    const bool exists = ::stat(m_target.constData(), &existing) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = m_target + ".~";
        for (int i = 0; i < 6; ++i) {
            name += kSuffixChars[QRandomGenerator::global()->bounded(int(sizeof kSuffixChars - 1))];
        }
        const int fd = guarded(Op::Create, name,
                               [&] { return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return fail(errno);
        }
        m_fd = fd;
        m_temporary = name;
        // The replacement keeps the permissions of the file it replaces.
        if (exists) {
            (void)::fchmod(fd, existing.st_mode & 07777);
        }
        return true;
    }
    return fail(EEXIST);
}

bool TAtomicFile::write(QByteArrayView data)
{
    if (m_failed || m_fd < 0) {
        return m_failed ? false : fail(EBADF);
    }
    const char* p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const size_t chunk = size_t(qMin<qsizetype>(left, 1 << 30));
        const ssize_t n = guarded(Op::Write, m_temporary, [&] { return int(::write(m_fd, p, chunk)); });
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        if (n == 0) {
            return fail(ENOSPC);
        }
        p += n;
        left -= n;
    }
    return true;
}

bool TAtomicFile::commit()
{
    if (m_failed || m_fd < 0) {
        return m_failed ? false : fail(EBADF);
    }
    if (guarded(Op::Sync, m_temporary, [&] { return ::fsync(m_fd); }) != 0) {
        return fail(errno);
    }
    const int fd = m_fd;
    m_fd = -1;
    // A failing close can still report a lost delayed write.
    if (guarded(Op::Close, m_temporary, [&] { return ::close(fd); }) != 0) {
        return fail(errno);
    }
    if (guarded(Op::Rename, m_target, [&] { return ::rename(m_temporary.constData(), m_target.constData()); }) != 0) {
        return fail(errno);
    }
    m_temporary.clear();
    // The new content is in place; only its survival of a power cut is in
    // doubt when the folder cannot be synced, and the caller hears of it.
    if (const int err = syncFolder(folderOf(m_target))) {
        m_error = QStringLiteral("已保存，但未能确认写入磁盘（%1）").arg(reasonText(err));
        m_failed = true;
        m_inPlace = true;
        return false;
    }
    return true;
}

void TAtomicFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool TAtomicFile::writeFile(const QString& fileName, QByteArrayView data, QString* error, bool* inPlace)
{
    TAtomicFile file(fileName);
    const bool written = file.open() && file.write(data) && file.commit();
    if (inPlace) {
        *inPlace = file.inPlace();
    }
    if (!written && error) {
        *error = file.errorString();
    }
    return written;
}

QString TAtomicFile::failureText(const QString& failed, const QString& fileName, const QString& reason, bool inPlace)
{
    if (inPlace) {
        return fileName + u' ' + reason;
    }
    return failed + QStringLiteral("：") + reason;
}

bool TAtomicFile::syncWrittenFile(const QString& fileName, QString* reason)
{
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (guarded(Op::Sync, path, [&] { return ::fsync(fd); }) != 0) {
            err = errno;
        }
        ::close(fd);
    }
    if (err && reason) {
        *reason = reasonText(err);
    }
    return err == 0;
}

bool TAtomicFile::syncFolderOf(const QString& fileName, QString* reason)
{
    const int err = syncFolder(folderOf(QFile::encodeName(QFileInfo(fileName).absoluteFilePath())));
    if (err && reason) {
        *reason = reasonText(err);
    }
    return err == 0;
}

void TAtomicFile::RemoveStaleTemporaries(const QStringList& fileNames)
{
    for (const QString& fileName : fileNames) {
        const QFileInfo info(fileName);
        // Ours carry "~" before the six random characters. Earlier builds
        // wrote through QSaveFile ("prizes.cfg.Ab3xYz"); such a name is taken
        // only when it mixes digits and capitals as random ones do, so that
        // "prizes.cfg.backup" is never touched.
        const QString base = QRegularExpression::escape(info.fileName());
        const QRegularExpression ours(u'^' + base + QStringLiteral("\\.~[A-Za-z0-9]{6}$"));
        const QRegularExpression earlier(
            u'^' + base + QStringLiteral("\\.(?=[A-Za-z0-9]*[0-9])(?=[A-Za-z0-9]*[A-Z])[A-Za-z0-9]{6}$"));
        const QDir dir = info.absoluteDir();
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (ours.match(name).hasMatch() || earlier.match(name).hasMatch()) {
                const QByteArray path = QFile::encodeName(dir.filePath(name));
                if (FileFault::check(Op::Remove, path) == 0) {
                    ::unlink(path.constData());
                }
            }
        }
    }
}
