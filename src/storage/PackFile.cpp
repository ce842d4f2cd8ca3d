// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackFile.h"

#include "storage/FileFault.h"
#include "storage/FileLock.h"
#include "storage/TAtomicFile.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The most bytes copyRange reads at once (1 MiB).
constexpr qint64 kCopyChunk = 1 << 20;

// Always returns false, so callers can write return fail(...).
bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// Folder paths may end with either separator; the program's own end with one.
QString withoutTrailingSeparators(const QString& folder)
{
    QString result = folder;
    // The size > 1 test keeps a lone "/" as it is, and "//" becomes "/".
    while (result.size() > 1 && (result.endsWith(u'/') || result.endsWith(u'\\'))) {
        result.chop(1);
    }
    return result;
}

// A stored path must stay below the folder it is unpacked into.
bool isSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)) || path.startsWith(u'/')) {
        return false;
    }
    // Rejects a drive prefix such as "C:"; only an ASCII letter followed by ':' is caught here.
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).unicode() < 0x80 && path.at(0).isLetter()) {
        return false;
    }
    // Splits on '/' only; callers run toSlashes first. Empty parts catch "a//b" and a trailing
    // slash.
    const QStringList parts = path.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..") {
            return false;
        }
    }
    return true;
}

QString toSlashes(QString path)
{
    return path.replace(u'\\', u'/');
}

bool parseNumber(QStringView text, qint32* value)
{
    bool ok = false;
    // Trims first, so " 12" is accepted. Only decimal numbers within int range pass, and *value is
    // unchanged on failure.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        return false;
    }
    *value = v;
    return true;
}

// Copies size bytes from start. An empty read, whether early end of file or an error, fails, and
// so does a false answer from write. Size 0 only seeks.
bool copyRange(QFile& from, qint64 start, qint64 size, const std::function<bool(const QByteArray&)>& write)
{
    if (!from.seek(start)) {
        return false;
    }
    QByteArray buffer;
    qint64 left = size;
    while (left > 0) {
        buffer = from.read(std::min(left, kCopyChunk));
        if (buffer.isEmpty() || !write(buffer)) {
            return false;
        }
        left -= buffer.size();
    }
    return true;
}

// Pack layout: a 4-byte little-endian directory length, then the directory as GBK lines "path|
// offset| size\r\n", then the contents. Offsets count from contentStart.
bool readDirectory(QFile& pack, QList<TPackEntry>* entries, qint64* contentStart, QString* error)
{
    const QString name = pack.fileName();
    const qint64 fileSize = pack.size();
    uchar lengthBytes[4];
    if (fileSize < 4 || pack.read(reinterpret_cast<char*>(lengthBytes), 4) != 4) {
        return fail(error, QStringLiteral("配置文件 %1 已损坏：文件太短").arg(name));
    }
    // quint32 widened to qint64 cannot be negative, and fileSize >= 4 keeps fileSize - 4
    // non-negative.
    const qint64 length = qFromLittleEndian<quint32>(lengthBytes);
    if (length > fileSize - 4) {
        return fail(error, QStringLiteral("配置文件 %1 已损坏：目录超出文件末尾").arg(name));
    }
    const QByteArray directory = pack.read(length);
    if (directory.size() != length) {
        return fail(error, QStringLiteral("无法读取配置文件 %1：%2").arg(name, pack.errorString()));
    }
    *contentStart = 4 + length;

    const QString text = TextCodec::fromGbk(directory);
    // A final CRLF leaves an empty last element, which is removed; an empty directory gives zero
    // entries. A lone '\n' stays inside its line.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    entries->clear();
    if (lines.size() > kMaxPackEntries) {
        return fail(error,
                    QStringLiteral("配置文件 %1 有 %2 个文件，超过了上限 %3 个")
                        .arg(name)
                        .arg(lines.size())
                        .arg(kMaxPackEntries));
    }
    const qint64 contentSize = fileSize - *contentStart;
    qint64 total = 0;
    const QString separator = QStringLiteral("| ");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString bad = QStringLiteral("配置文件 %1 已损坏：目录第 %2 行").arg(name).arg(i + 1);
        const qsizetype first = line.indexOf(separator);
        // Example: "a\\b.txt| 0| 12" gives path "a\\b.txt", offset 0 and size 12.
        const qsizetype second = first < 0 ? -1 : line.indexOf(separator, first + 2);
        TPackEntry entry;
        if (second < 0 || !parseNumber(QStringView(line).sliced(first + 2, second - first - 2), &entry.offset)
            || !parseNumber(QStringView(line).sliced(second + 2), &entry.size)) {
            return fail(error, bad + QStringLiteral("格式错误"));
        }
        entry.path = line.first(first);
        if (!isSafeRelativePath(toSlashes(entry.path))) {
            return fail(error, bad + QStringLiteral("的路径“%1”不是程序文件夹内的相对路径").arg(entry.path));
        }
        // The sum is taken in qint64 because contentStart is qint64, so two qint32 fields cannot
        // overflow it. Example: fileSize 100, contentStart 30, offset 60, size 15 gives 105 > 100
        // and fails.
        if (entry.offset < 0 || entry.size < 0 || *contentStart + entry.offset + entry.size > fileSize) {
            return fail(error, bad + QStringLiteral("的位置超出文件范围"));
        }
        // Packs hold each file's bytes once; entries sharing them would
        // unpack to many times the pack's size.
        total += entry.size;
        // This bounds only the total: entries may still overlap as long as their sizes add up to
        // no more than the contents.
        if (total > contentSize) {
            return fail(error,
                        QStringLiteral("配置文件 %1 已损坏：各文件的大小之和超过了文件中的内容（%2 字节）")
                            .arg(name)
                            .arg(contentSize));
        }
        entries->append(entry);
    }
    return true;
}

// A staged file: the temporary it was written to and the target it will be renamed over.
struct TStagedFile
{
    QString temporary;
    QString target;
};

// Removes the temporaries, then the folders newest first, so children go before their parents.
// rmdir leaves any folder that still holds other files.
void discardStaged(const QList<TStagedFile>& staged, const QStringList& createdFolders)
{
    for (const TStagedFile& file : staged) {
        QFile::remove(file.temporary);
    }
    for (auto it = createdFolders.crbegin(); it != createdFolders.crend(); ++it) {
        QDir().rmdir(*it);
    }
}

// True when the path, with every link in its existing part resolved, stays
// at or below the root (itself resolved). A link in the target folder that
// points elsewhere must not carry a file out of it.
bool staysInside(const QString& canonicalRoot, const QString& path)
{
    QString existing = path;
    QString rest;
    // Walks up to the nearest path that exists (or is a link) and collects the missing tail in
    // rest. Example: with root /r and a missing, /r/a/b.txt gives existing = /r and rest =
    // "/a/b.txt".
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).absolutePath();
        // Reached the top of the file system without finding anything that exists.
        if (parent == existing) {
            return false;
        }
        rest = u'/' + QFileInfo(existing).fileName() + rest;
        existing = parent;
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty()) {
        return false; // a dangling link
    }
    const QString full = resolved + rest;
    // The added '/' keeps /r2 from passing for the root /r.
    return full == canonicalRoot || full.startsWith(canonicalRoot + u'/');
}

// The step itself, or the injected failure in its place (errno set).
template <typename F> int guarded(FileFault::Op op, const QByteArray& path, F call)
{
    // With a hook answering non-zero, the real call is never made.
    if (const int injected = FileFault::check(op, path)) {
        errno = injected;
        return -1;
    }
    return call();
}

bool writeAll(int fd, const QByteArray& path, const QByteArray& data, int* err)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = guarded(FileFault::Op::Write, path, [&] { return int(::write(fd, p, size_t(left))); });
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            *err = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Writes one entry beside its target under a name nobody else uses. Every
// failing step is named by its reason, a full disk as "磁盘空间不足".
bool stageEntry(QFile& pack, qint64 start, qint64 size, const QString& target, QString* temporary, QString* error)
{
    const QFileInfo info(target);
    QByteArray name;
    int fd = -1;
    int err = EEXIST;
    // Tries up to 100 random names, stopping on success or on any error other than EEXIST. The
    // name ".<target>.unpack-<hex>" sits in the target's folder, so the later rename stays on one
    // file system, and RemoveStaleUnpackFiles matches it.
    for (int attempt = 0; attempt < 100 && fd < 0 && err == EEXIST; ++attempt) {
        name = QFile::encodeName(info.absolutePath() + u"/." + info.fileName() + u".unpack-"
                                 + QString::number(QRandomGenerator::global()->generate(), 16));
        fd = guarded(FileFault::Op::Create, name,
                     [&] { return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        err = fd < 0 ? errno : 0;
    }
    if (fd < 0) {
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(target, TAtomicFile::reasonText(err)));
    }
    *temporary = QFile::decodeName(name);
    bool readFailed = false;
    const auto write = [&](const QByteArray& chunk) { return writeAll(fd, name, chunk, &err); };
    err = 0;
    if (!copyRange(pack, start, size, write)) {
        // err still being 0 means no write failed, so the failure was reading the pack.
        readFailed = err == 0;
    } else if (guarded(FileFault::Op::Sync, name, [&] { return ::fsync(fd); }) != 0) {
        err = errno;
    }
    // Closed in any case; a failing close can still report a lost write.
    int closed = ::close(fd);
    if (const int injected = FileFault::check(FileFault::Op::Close, name)) {
        closed = -1;
        errno = injected;
    }
    // A close error is recorded only when nothing failed before it, so the first cause is the one
    // reported.
    if (closed != 0 && err == 0 && !readFailed) {
        err = errno;
    }
    if (readFailed) {
        return fail(error, QStringLiteral("无法读取配置文件 %1：%2").arg(pack.fileName(), pack.errorString()));
    }
    if (err != 0) {
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(target, TAtomicFile::reasonText(err)));
    }
    return true;
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A missing path has an empty canonical path and never matches.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

bool PackFiles(const QString& baseFolder, const QStringList& relativePaths, const QString& targetFile, QString* error)
{
    if (relativePaths.isEmpty()) {
        return fail(error, QStringLiteral("没有要打包的文件"));
    }
    // A pack that unpacking would refuse is never written.
    if (relativePaths.size() > kMaxPackEntries) {
        return fail(error,
                    QStringLiteral("配置文件最多只能有 %1 个文件，要打包的有 %2 个")
                        .arg(kMaxPackEntries)
                        .arg(relativePaths.size()));
    }
    if (!QFileInfo(QFileInfo(targetFile).absolutePath()).isDir()) {
        return fail(error, QStringLiteral("文件夹 %1 不存在").arg(QFileInfo(targetFile).absolutePath()));
    }
    const QString base = withoutTrailingSeparators(baseFolder);

    // The directory comes first, so the sizes are taken before the contents
    // are copied; a file that changes in between fails the pack below.
    QByteArray directory;
    QStringList sources;
    QList<qint64> sizes;
    qint64 offset = 0;
    for (const QString& path : relativePaths) {
        const QString relative = toSlashes(path);
        // Stored with backslashes; readers convert them back with toSlashes.
        const QString stored = QString(relative).replace(u'/', u'\\');
        // '|', CR and LF would break the directory lines, and the GBK round trip rejects
        // characters that GBK cannot hold.
        if (!isSafeRelativePath(relative) || relative.contains(u'|') || relative.contains(u'\r')
            || relative.contains(u'\n') || TextCodec::fromGbk(TextCodec::toGbk(stored)) != stored) {
            return fail(error, QStringLiteral("无法打包路径“%1”").arg(path));
        }
        // An empty base makes paths relative to the working folder.
        const QString source = base.isEmpty() ? relative : base + u'/' + relative;
        const QFileInfo info(source);
        if (!info.isFile()) {
            return fail(error, QStringLiteral("文件 %1 不存在").arg(source));
        }
        const qint64 size = info.size();
        // Offsets and sizes must fit qint32, because readDirectory parses them as such.
        if (size > std::numeric_limits<qint32>::max() || offset + size > std::numeric_limits<qint32>::max()) {
            return fail(error, QStringLiteral("配置文件不能超过 2 GB"));
        }
        // Offsets accumulate: files of 5 and 7 bytes are stored as "0| 5" and "5| 7".
        directory +=
            TextCodec::toGbk(stored) + "| " + QByteArray::number(offset) + "| " + QByteArray::number(size) + "\r\n";
        sources.append(source);
        sizes.append(size);
        offset += size;
    }

    // The target is replaced only by commit(); cancel() discards what was written.
    TAtomicFile out(targetFile);
    if (!out.open()) {
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(targetFile, out.errorString()));
    }
    uchar length[4];
    qToLittleEndian<quint32>(quint32(directory.size()), length);
    if (!out.write(QByteArrayView(reinterpret_cast<const char*>(length), 4)) || !out.write(directory)) {
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(targetFile, out.errorString()));
    }
    // Every write is checked: a full disk must not leave a short pack.
    const auto write = [&out](const QByteArray& chunk) { return out.write(chunk); };
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QFile in(sources.at(i));
        // A file that grew since its size was taken fails on atEnd(); one that shrank fails on
        // copyRange's empty read.
        if (!in.open(QIODevice::ReadOnly) || !copyRange(in, 0, sizes.at(i), write) || !in.atEnd()) {
            // A non-empty error from out is taken as the cause; otherwise the failure is put on
            // reading the source.
            const QString reason = out.errorString();
            out.cancel();
            if (!reason.isEmpty()) {
                return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(targetFile, reason));
            }
            return fail(error, QStringLiteral("无法读取文件 %1").arg(sources.at(i)));
        }
    }
    if (!out.commit()) {
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(targetFile, out.errorString()));
    }
    return true;
}

bool ReadPackDirectory(const QString& packFile, QList<TPackEntry>* entries, QString* error)
{
    QFile pack(packFile);
    if (!pack.open(QIODevice::ReadOnly)) {
        return fail(error, QStringLiteral("无法打开配置文件 %1：%2").arg(packFile, pack.errorString()));
    }
    qint64 contentStart = 0;
    // Only validates and lists the entries; contentStart is dropped.
    return readDirectory(pack, entries, &contentStart, error);
}

// Runs in phases: read the directory, plan every path without writing, create folders, stage each
// file as a temporary, then rename them in. Any failure undoes the earlier phases.
bool UnpackFiles(const QString& packFile, const QString& targetFolder, QString* error, const QStringList& refusedFiles)
{
    const QString folder = withoutTrailingSeparators(targetFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return fail(error, QStringLiteral("文件夹 %1 不存在").arg(targetFolder));
    }
    QFile pack(packFile);
    if (!QFileInfo(packFile).isFile() || !pack.open(QIODevice::ReadOnly)) {
        return fail(error, QStringLiteral("无法打开配置文件 %1").arg(packFile));
    }
    QList<TPackEntry> entries;
    qint64 contentStart = 0;
    if (!readDirectory(pack, &entries, &contentStart, error)) {
        return false;
    }

    // Plan every write before making any: the folders to create (one level
    // below an existing or planned folder) and the files to replace.
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The resolved root that staysInside compares each target against.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    QStringList newFolders;
    QSet<QString> plannedFolders;
    QSet<QString> plannedFiles;
    QList<qsizetype> toWrite;
    QStringList targets;
    QStringList refused;
    for (const QString& file : refusedFiles) {
        // Cleaned and with forward slashes, so they compare with the entry paths below.
        refused << QDir::cleanPath(toSlashes(file));
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString relative = toSlashes(entries.at(i).path);
        const QString target = root + u'/' + relative;
        for (const QString& file : std::as_const(refused)) {
            // Matches a refused file by name, ignoring case, or by the same canonical path on
            // disk.
            if (relative.compare(file, Qt::CaseInsensitive) == 0 || sameFile(target, root + u'/' + file)) {
                return fail(error,
                            QStringLiteral("配置文件 %1 含有“%2”：解包不会替换程序文件夹的%3，没有写入任何文件")
                                .arg(packFile, entries.at(i).path,
                                     file.endsWith(QStringLiteral(".lock")) ? QStringLiteral("锁文件")
                                                                            : QStringLiteral("抽奖数据库及其记录")));
            }
        }
        if (!staysInside(canonicalRoot, target)) {
            return fail(error, QStringLiteral("无法写入文件 %1：路径经由链接指向文件夹以外").arg(target));
        }
        const QString parent = QFileInfo(target).absolutePath();
        targets.append(target);
        const QFileInfo parentInfo(parent);
        // Only one missing level per entry: the grandparent must exist or be planned already.
        // Example: a/b/c.txt with no folder a fails unless an earlier entry such as a/x.txt
        // planned a.
        if (!parentInfo.isDir() && !plannedFolders.contains(parent)) {
            const QString grandParent = QFileInfo(parent).absolutePath();
            // Fails when the parent exists but is not a folder, or is planned as a file.
            if (parentInfo.exists() || plannedFiles.contains(parent)
                || !(QFileInfo(grandParent).isDir() || plannedFolders.contains(grandParent))) {
                return fail(error, QStringLiteral("无法创建文件夹 %1").arg(parent));
            }
            plannedFolders.insert(parent);
            newFolders.append(parent);
        }
        // A target may not replace an existing folder or one planned for an earlier entry.
        if (QFileInfo(target).isDir() || plannedFolders.contains(target)) {
            return fail(error, QStringLiteral("无法写入文件 %1：同名文件夹已存在").arg(target));
        }
        plannedFiles.insert(target);
        // A file that is open elsewhere (the database still in use) is left alone.
        if (!IsFileLocked(target)) {
            toWrite.append(i);
        }
    }

    QStringList createdFolders;
    QList<TStagedFile> staged;
    for (const QString& path : newFolders) {
        // Created in plan order, so each parent exists before its child.
        if (!QDir().mkdir(path)) {
            discardStaged(staged, createdFolders);
            return fail(error, QStringLiteral("无法创建文件夹 %1").arg(path));
        }
        createdFolders.append(path);
    }
    for (const qsizetype i : toWrite) {
        const TPackEntry& entry = entries.at(i);
        TStagedFile file{QString(), targets.at(i)};
        if (!stageEntry(pack, contentStart + entry.offset, entry.size, file.target, &file.temporary, error)) {
            // stageEntry may leave its temporary behind on failure.
            if (!file.temporary.isEmpty()) {
                QFile::remove(file.temporary);
            }
            discardStaged(staged, createdFolders);
            return false;
        }
        staged.append(file);
    }

    // Each replaced file keeps a second name until all renames are done, so
    // a failing rename can put every earlier target back: a failed unpack
    // changes nothing.
    struct TReplaced
    {
        QByteArray target;
        QByteArray backup; // empty when the target did not exist
    };
    QList<TReplaced> replaced;
    // Works in reverse order: new files are removed, and each backup is renamed back over its
    // target.
    const auto rollBack = [&]() {
        for (auto it = replaced.crbegin(); it != replaced.crend(); ++it) {
            if (it->backup.isEmpty()) {
                ::unlink(it->target.constData());
            } else {
                ::rename(it->backup.constData(), it->target.constData());
            }
        }
    };
    const auto removeBackups = [&]() {
        for (const TReplaced& r : replaced) {
            if (!r.backup.isEmpty()) {
                ::unlink(r.backup.constData());
            }
        }
    };
    for (qsizetype i = 0; i < staged.size(); ++i) {
        const TStagedFile& file = staged.at(i);
        const QFileInfo existing(file.target);
        TReplaced entry{QFile::encodeName(file.target), QByteArray()};
        if (existing.exists()) {
            // The replacement takes over the existing file's permissions before the rename.
            QFile::setPermissions(file.temporary, existing.permissions());
            // The temporary's name plus ".old", a form that RemoveStaleUnpackFiles also matches.
            const QByteArray backup = QFile::encodeName(file.temporary) + ".old";
            // A hard link keeps the original without copying it; a copy is the fallback when
            // linking fails.
            if (::link(entry.target.constData(), backup.constData()) != 0
                && !QFile::copy(file.target, QFile::decodeName(backup))) {
                rollBack();
                // Entries from i on are still temporaries; the earlier ones were already renamed
                // and are undone by rollBack.
                discardStaged(staged.sliced(i), createdFolders);
                removeBackups();
                return fail(error, QStringLiteral("无法写入文件 %1：无法保留原文件").arg(file.target));
            }
            entry.backup = backup;
        }
        const int injected = FileFault::check(FileFault::Op::Rename, entry.target);
        const int rc =
            injected ? -1 : ::rename(QFile::encodeName(file.temporary).constData(), entry.target.constData());
        // errno is read right after the rename, before later calls can change it.
        const int err = injected ? injected : errno;
        if (rc != 0) {
            // After a failed rename the target still holds the original, so its new backup is
            // simply dropped.
            if (!entry.backup.isEmpty()) {
                ::unlink(entry.backup.constData());
            }
            rollBack();
            discardStaged(staged.sliced(i), createdFolders);
            return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(file.target, TAtomicFile::reasonText(err)));
        }
        replaced.append(entry);
    }
    // Reached only when every rename has succeeded.
    removeBackups();
    return true;
}

int RemoveStaleUnpackFiles(const QString& folder)
{
    // The glob below only narrows the search; this pattern requires a leading dot, ".unpack-", 1
    // to 8 lowercase hex digits (a 32-bit value in base 16) and an optional ".old".
    static const QRegularExpression stale(QStringLiteral("^\\..+\\.unpack-[0-9a-f]{1,8}(\\.old)?$"));
    int removed = 0;
    QDirIterator it(folder, {QStringLiteral(".*.unpack-*")}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!stale.match(it.fileName()).hasMatch()) {
            continue;
        }
        const QByteArray name = QFile::encodeName(path);
        // A non-zero answer from the Remove hook skips the file; only files actually removed are
        // counted.
        if (FileFault::check(FileFault::Op::Remove, name) == 0 && ::unlink(name.constData()) == 0) {
            ++removed;
        }
    }
    return removed;
}
