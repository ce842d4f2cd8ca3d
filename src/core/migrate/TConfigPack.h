// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/migrate/TProgramMigration.h"
#include "storage/PackFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TAppPaths;
class TfrmPublic;

// A whole configuration as one pack file (".xpz"): the settings that travel
// ("config.ini", never "corvala.ini" with the passwords), the prizes, the
// candidate database, the pictures, the sounds and the scene templates.
namespace ConfigPack {

// The files a configuration export takes, relative to the program folder with
// the pack's backslashes, in a fixed order; files that do not exist are left
// out.
QStringList ExportList(const TAppPaths& paths);

// Packs ExportList into packFile with the database connection closed; the
// connection is open again afterwards, also after a failure.
bool ExportConfiguration(TfrmPublic& data, const QString& packFile, QString* error);

// The one place that decides whether a pack can be imported as it is. Packs
// that carry the Windows-era database "Data\Corvadata.mdb" are refused here:
// they go through ImportWindowsEraConfiguration, which converts them first.
bool CheckImportable(const QList<TPackEntry>& entries, QString* error);
// True when the pack holds the Windows-era database "Data\Corvadata.mdb".
bool CarriesWindowsEraDatabase(const QList<TPackEntry>& entries);

// Copies the existing files among relativePaths into backupFolder (created),
// keeping their relative paths; the paths that had no file are returned in
// absent, so a restore can remove what the import added.
bool BackupFiles(const QString& appPath, const QStringList& relativePaths, const QString& backupFolder,
                 QStringList* absent, QString* error);
// Puts the backed-up files back and removes the files listed as absent.
bool RestoreFiles(const QString& appPath, const QStringList& relativePaths, const QStringList& absent,
                  const QString& backupFolder, QString* error);

struct TImportResult
{
    QString backupFolder; // where the replaced files were kept
    QStringList droppedPrograms; // shortcut applications the user declined
    bool unchanged = true; // after a failure: every file is as it was
    QString logWarning; // after success: the draw log could not record the import
};
// Asked with the shortcut applications of the imported settings that start
// programs; true keeps them.
using TConfirmPrograms = std::function<bool(const QStringList& lines)>;

// Replaces the program folder's configuration with the pack's, then reads the
// settings and prizes again. The files it replaces are first copied into a
// dated folder under "Data/Backup/"; when unpacking fails or the new files
// cannot be read (settings, prizes, database) they are put back and nothing
// has changed. The database connection is closed meanwhile and open again
// afterwards on every path.
bool ImportConfiguration(TfrmPublic& data, const QString& packFile, const TConfirmPrograms& confirmPrograms,
                         TImportResult* result, QString* error);

// Converts a pack of the Windows-era program (with "Data\Corvadata.mdb") into
// a scratch folder under "Data/" and then replaces the program folder's lists,
// winners, settings ("config.ini"; the passwords in "corvala.ini" stay),
// prizes, draw record, templates and media with the converted files, with the
// same dated backup under "Data/Backup/" and the same restore on failure as
// ImportConfiguration. The running program's folder itself is never renamed.
// options.finalAppDir and options.shippedFolder are set here. report holds the
// converter's counts and notes, also after a failure.
bool ImportWindowsEraConfiguration(TfrmPublic& data, const QString& packFile, TMigrationOptions options,
                                   const TConfirmPrograms& confirmPrograms, TImportResult* result,
                                   TMigrationReport* report, QString* error);

} // namespace ConfigPack
