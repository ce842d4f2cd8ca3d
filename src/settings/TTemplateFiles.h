// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The scene templates as files of the template folder: one file per
// template, named after it, without an extension. An exported ".xmb" is a
// plain copy of such a file.
namespace TemplateFiles {

QStringList Names(const QString& folder);

// Whether name can be a new template: not empty, not already in names and
// usable as a file name of its own. False with the message to show.
bool CheckNewName(const QStringList& names, const QString& name, QString* message);

// Each leaves the folder as it was when it fails, with the reason in *error.
bool Copy(const QString& folder, const QString& from, const QString& to, QString* error);
bool Rename(const QString& folder, const QString& from, const QString& to, QString* error);
bool Remove(const QString& folder, const QString& name, QString* error);
bool ExportTo(const QString& folder, const QString& name, const QString& targetFile, QString* error);
// Copies the file over (or as) the template name, replacing it whole.
bool ImportFrom(const QString& sourceFile, const QString& folder, const QString& name, QString* error);

} // namespace TemplateFiles
