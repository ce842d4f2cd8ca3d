// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportTableToFile.h"

#include "core/export/TExportTable.h"
#include "core/export/TextExport.h"
#include "core/export/XlsExport.h"
#include "core/export/XlsxExport.h"
#include "storage/TAtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
}

QString writeFailed(const QString& fileName, const QString& reason)
{
    return QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), reason);
}

// The file holds the export; only the folder sync after the rename failed.
QString unconfirmed(const QString& fileName, const QString& reason)
{
    return QStringLiteral("“%1”%2").arg(QDir::toNativeSeparators(fileName), reason);
}

bool saveBytes(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QString reason;
    bool inPlace = false;
    if (!TAtomicFile::writeFile(fileName, bytes, &reason, &inPlace)) {
        setError(error, inPlace ? unconfirmed(fileName, reason) : writeFailed(fileName, reason));
        return false;
    }
    return true;
}

// For libraries that insist on writing to a path: they write a temporary file
// in the target's folder, which then replaces the target in one rename.
template <typename Writer> bool writeThroughTemporaryFile(const QString& fileName, Writer writer, QString* error)
{
    const QFileInfo target(fileName);
    QTemporaryFile temporary(target.absoluteDir().filePath(u'.' + target.fileName() + u".XXXXXX"));
    if (!temporary.open()) {
        setError(error, writeFailed(fileName, temporary.errorString()));
        return false;
    }
    temporary.close();
    const QString temporaryName = temporary.fileName();
    QString reason;
    if (!writer(temporaryName, error)) {
        return false;
    }
    // The library closed the file; it must be on the disk before it
    // replaces anything.
    if (!TAtomicFile::syncWrittenFile(temporaryName, &reason)) {
        setError(error, writeFailed(fileName, reason));
        return false;
    }
    // A temporary file is private to its owner; the export should not be.
    const QFileDevice::Permissions permissions = target.exists()
        ? QFile::permissions(fileName)
        : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
           | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(temporaryName, permissions);
    if (std::rename(QFile::encodeName(temporaryName).constData(), QFile::encodeName(fileName).constData()) != 0) {
        setError(error, writeFailed(fileName, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    temporary.setAutoRemove(false);
    if (!TAtomicFile::syncFolderOf(fileName, &reason)) {
        setError(error, unconfirmed(fileName, QStringLiteral("已保存，但未能确认写入磁盘（%1）").arg(reason)));
        return false;
    }
    return true;
}

} // namespace

bool ExportTableToFile(const TExportTable& table, const QString& fileName, QString* error)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"txt") {
        return saveBytes(fileName, TextExport::tabText(table), error);
    }
    if (suffix == u"xls") {
        QByteArray bytes;
        return XlsExport::fileBytes(table, &bytes, error) && saveBytes(fileName, bytes, error);
    }
    if (suffix == u"xlsx") {
        return writeThroughTemporaryFile(
            fileName, [&table](const QString& path, QString* why) { return XlsxExport::writeFile(table, path, why); },
            error);
    }
    setError(error,
             QStringLiteral("不支持的导出文件类型“%1”，请导出为 .xls、.xlsx 或 .txt 文件。")
                 .arg(suffix.isEmpty() ? QStringLiteral("（无扩展名）") : u'.' + suffix));
    return false;
}
