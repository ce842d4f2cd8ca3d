// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TTemplateFiles.h"

#include "core/TfrmPublic.h"
#include "storage/TAtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TemplateFiles {

namespace {

// Reads the whole source into memory before anything is written, so a source that cannot be opened
// or read stops here with the target untouched. Only the full byte array goes on to
// TAtomicFile::writeFile, which also supplies the error for a failed write. Messages name the
// source with native separators.
bool copyWhole(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("无法读取文件 \"%1\"：%2").arg(QDir::toNativeSeparators(source), in.errorString());
        }
        return false;
    }
    const QByteArray data = in.readAll();
    // readAll returns an empty array both for an empty file and for a failed read, so the device
    // error is checked; without it a failed read would be saved as an empty template.
    if (in.error() != QFileDevice::NoError) {
        if (error) {
            *error = QStringLiteral("无法读取文件 \"%1\"：%2").arg(QDir::toNativeSeparators(source), in.errorString());
        }
        return false;
    }
    return TAtomicFile::writeFile(target, data, error);
}

} // namespace

QStringList Names(const QString& folder)
{
    return TfrmPublic::ListFolderFiles(folder, 2);
}

// The checks run in order and the first that fails sets the message: blank (all spaces counts too,
// after trimmed), an exact case-sensitive match in names, then a separator, a dot or NUL. For
// example "  " gets the empty-name message, and "a.b" the character message.
bool CheckNewName(const QStringList& names, const QString& name, QString* message)
{
    QString why;
    if (name.trimmed().isEmpty()) {
        why = QStringLiteral("模板名称不能为空！");
    } else if (names.contains(name)) {
        why = QStringLiteral("模板名称\"") + name + QStringLiteral("\"已存在，不能重复！");
    } else if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u".." || name.contains(u'.')
               || name.contains(QChar(0))) {
        // A dot would give the file an extension and hide it from the list.
        why = QStringLiteral("模板名称\"") + name + QStringLiteral("\"不能包含“/”、“\\”或“.”！");
    }
    // The message is written on success too, so the caller gets an empty string and not a stale
    // reason.
    if (message) {
        *message = why;
    }
    return why.isEmpty();
}

// Paths are joined by plain concatenation, so folder must already end with a separator.
bool Copy(const QString& folder, const QString& from, const QString& to, QString* error)
{
    return copyWhole(folder + from, folder + to, error);
}

bool Rename(const QString& folder, const QString& from, const QString& to, QString* error)
{
    // QFile::rename refuses an existing target anyway; checking first gives the same
    // duplicate-name message as CheckNewName instead of a system error.
    if (QFileInfo::exists(folder + to)) {
        if (error) {
            *error = QStringLiteral("模板名称\"") + to + QStringLiteral("\"已存在，不能重复！");
        }
        return false;
    }
    QFile file(folder + from);
    if (!file.rename(folder + to)) {
        if (error) {
            *error = QStringLiteral("模板改名失败：%1").arg(file.errorString());
        }
        return false;
    }
    return true;
}

bool Remove(const QString& folder, const QString& name, QString* error)
{
    // On failure, QFile's errorString supplies the reason.
    QFile file(folder + name);
    if (!file.remove()) {
        if (error) {
            *error = QStringLiteral("删除模板失败：%1").arg(file.errorString());
        }
        return false;
    }
    return true;
}

bool ExportTo(const QString& folder, const QString& name, const QString& targetFile, QString* error)
{
    return copyWhole(folder + name, targetFile, error);
}

// Reuses copyWhole, so an unreadable source leaves the template as it was.
bool ImportFrom(const QString& sourceFile, const QString& folder, const QString& name, QString* error)
{
    return copyWhole(sourceFile, folder + name, error);
}

} // namespace TemplateFiles
