// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackFile.h"

#include "core/TextCodec.h"
#include "storage/FileLock.h"
#include "storage/FileFault.h"
#include "storage/TAtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include <unistd.h>

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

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
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).unicode() < 0x80 && path.at(0).isLetter()) {
        return false;
    }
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
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        return false;
    }
    *value = v;
    return true;
}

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

bool readDirectory(QFile& pack, QList<TPackEntry>* entries, qint64* contentStart, QString* error)
{
    const QString name = pack.fileName();
    const qint64 fileSize = pack.size();
    uchar lengthBytes[4];
    if (fileSize < 4 || pack.read(reinterpret_cast<char*>(lengthBytes), 4) != 4) {
        return fail(error, QStringLiteral("配置文件 %1 已损坏：文件太短").arg(name));
    }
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
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    entries->clear();
    const QString separator = QStringLiteral("| ");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString bad = QStringLiteral("配置文件 %1 已损坏：目录第 %2 行").arg(name).arg(i + 1);
        const qsizetype first = line.indexOf(separator);
        const qsizetype second = first < 0 ? -1 : line.indexOf(separator, first + 2);
        TPackEntry entry;
        if (second < 0 || !parseNumber(QStringView(line).sliced(first + 2, second - first - 2), &entry.offset)
            || !parseNumber(QStringView(line).sliced(second + 2), &entry.size)) {
            return fail(error, bad + QStringLiteral("格式错误"));
        }
        entry.path = line.first(first);
        if (!isSafeRelativePath(toSlashes(entry.path))) {
            return fail(error,
                        bad + QStringLiteral("的路径“%1”不是程序文件夹内的相对路径").arg(entry.path));
        }
        if (entry.offset < 0 || entry.size < 0 || *contentStart + entry.offset + entry.size > fileSize) {
            return fail(error, bad + QStringLiteral("的位置超出文件范围"));
        }
        entries->append(entry);
    }
    return true;
}

struct TStagedFile
{
    QString temporary;
    QString target;
};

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
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).absolutePath();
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
    return full == canonicalRoot || full.startsWith(canonicalRoot + u'/');
}

// Writes one entry beside its target under a name nobody else uses.
bool stageEntry(QFile& pack, qint64 start, qint64 size, const QString& target, QString* temporary,
                QString* error)
{
    const QFileInfo info(target);
    QFile file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(info.absolutePath() + u"/." + info.fileName() + u".unpack-"
                         + QString::number(QRandomGenerator::global()->generate(), 16));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            break;
        }
    }
    if (!file.isOpen()) {
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(target, file.errorString()));
    }
    *temporary = file.fileName();
    const auto write = [&file](const QByteArray& chunk) { return file.write(chunk) == chunk.size(); };
    const bool copied = copyRange(pack, start, size, write) && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!copied) {
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(target, file.errorString()));
    }
    return true;
}

} // namespace

bool PackFiles(const QString& baseFolder, const QStringList& relativePaths, const QString& targetFile,
               QString* error)
{
    if (relativePaths.isEmpty()) {
        return fail(error, QStringLiteral("没有要打包的文件"));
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
        const QString stored = QString(relative).replace(u'/', u'\\');
        if (!isSafeRelativePath(relative) || relative.contains(u'|') || relative.contains(u'\r')
            || relative.contains(u'\n') || TextCodec::fromGbk(TextCodec::toGbk(stored)) != stored) {
            return fail(error, QStringLiteral("无法打包路径“%1”").arg(path));
        }
        const QString source = base.isEmpty() ? relative : base + u'/' + relative;
        const QFileInfo info(source);
        if (!info.isFile()) {
            return fail(error, QStringLiteral("文件 %1 不存在").arg(source));
        }
        const qint64 size = info.size();
        if (size > std::numeric_limits<qint32>::max() || offset + size > std::numeric_limits<qint32>::max()) {
            return fail(error, QStringLiteral("配置文件不能超过 2 GB"));
        }
        directory += TextCodec::toGbk(stored) + "| " + QByteArray::number(offset) + "| " + QByteArray::number(size)
                     + "\r\n";
        sources.append(source);
        sizes.append(size);
        offset += size;
    }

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
        if (!in.open(QIODevice::ReadOnly) || !copyRange(in, 0, sizes.at(i), write) || !in.atEnd()) {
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
    return readDirectory(pack, entries, &contentStart, error);
}

bool UnpackFiles(const QString& packFile, const QString& targetFolder, QString* error)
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
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    QStringList newFolders;
    QSet<QString> plannedFolders;
    QSet<QString> plannedFiles;
    QList<qsizetype> toWrite;
    QStringList targets;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString relative = toSlashes(entries.at(i).path);
        const QString target = root + u'/' + relative;
        if (!staysInside(canonicalRoot, target)) {
            return fail(error, QStringLiteral("无法写入文件 %1：路径经由链接指向文件夹以外").arg(target));
        }
        const QString parent = QFileInfo(target).absolutePath();
        targets.append(target);
        const QFileInfo parentInfo(parent);
        if (!parentInfo.isDir() && !plannedFolders.contains(parent)) {
            const QString grandParent = QFileInfo(parent).absolutePath();
            if (parentInfo.exists() || plannedFiles.contains(parent)
                || !(QFileInfo(grandParent).isDir() || plannedFolders.contains(grandParent))) {
                return fail(error, QStringLiteral("无法创建文件夹 %1").arg(parent));
            }
            plannedFolders.insert(parent);
            newFolders.append(parent);
        }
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
            QFile::setPermissions(file.temporary, existing.permissions());
            const QByteArray backup = QFile::encodeName(file.temporary) + ".old";
            if (::link(entry.target.constData(), backup.constData()) != 0
                && !QFile::copy(file.target, QFile::decodeName(backup))) {
                rollBack();
                discardStaged(staged.sliced(i), createdFolders);
                removeBackups();
                return fail(error, QStringLiteral("无法写入文件 %1：无法保留原文件").arg(file.target));
            }
            entry.backup = backup;
        }
        const int injected = FileFault::check(FileFault::Op::Rename, entry.target);
        const int rc = injected ? -1
                                : ::rename(QFile::encodeName(file.temporary).constData(), entry.target.constData());
        const int err = injected ? injected : errno;
        if (rc != 0) {
            if (!entry.backup.isEmpty()) {
                ::unlink(entry.backup.constData());
            }
            rollBack();
            discardStaged(staged.sliced(i), createdFolders);
            return fail(error, QStringLiteral("无法写入文件 %1：%2")
                                   .arg(file.target, TAtomicFile::reasonText(err)));
        }
        replaced.append(entry);
    }
    removeBackups();
    return true;
}
