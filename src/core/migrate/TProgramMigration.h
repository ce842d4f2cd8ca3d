// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/migrate/TLegacyTables.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TLotteryDatabase;

// Which scene element classes and stored properties this program knows. A
// template record of an unknown class, or a property the class does not
// store, is left out of a migrated template and reported by name.
class ITemplateVocabulary
{
public:
    virtual ~ITemplateVocabulary() = default;
    // Custom element classes a template may put on the scene panel.
    virtual bool knowsClass(const QByteArray& className) const = 0;
    // A stored property of the class; dotted for nested objects ("Font.Name").
    virtual bool knowsProperty(const QByteArray& className, const QByteArray& propertyName) const = 0;
    // False when knowsProperty takes every name unchecked.
    virtual bool checksProperties() const { return true; }
};

// Knows the custom element classes by name and takes every property: what
// a program without the scene layer (corvala-cli) can check.
class TClassOnlyVocabulary final : public ITemplateVocabulary
{
public:
    bool knowsClass(const QByteArray& className) const override;
    bool knowsProperty(const QByteArray&, const QByteArray&) const override { return true; }
    bool checksProperties() const override { return false; }
};

struct TMigrationOptions
{
    // Replace an existing target: it is first renamed to a dated backup
    // beside it ("<target>.backup-yyyyMMdd-HHmmss").
    bool replace = false;
    // The moment that names the backup; the current time when not set.
    QDateTime now;
    // A folder holding this program's shipped Media/, Skins/, Music/, ...:
    // they are copied in first, so the new folder has this program's own
    // pictures and templates, and the old files go on top. When empty, the
    // shipped media of the running program are taken, as a first start with
    // --appdir would.
    QString shippedFolder;
    // The caller (the running program's own import) already holds the
    // target's one-writer lock; otherwise an existing target is locked for
    // the run, so a program working in it is never pulled away.
    bool callerHoldsTargetLock = false;
    // Where the converted files will be used when that is not the target:
    // the running program's import converts into a scratch folder and copies
    // the result into its own folder. Windows paths in the settings and photo
    // paths in the database are mapped there. The target when empty.
    QString finalAppDir;
    // Templates are checked against this; TClassOnlyVocabulary when null.
    const ITemplateVocabulary* vocabulary = nullptr;
    // The database source; the program folder's "Data/Corvadata.mdb" through
    // mdbtools when not set. Tests give their own rows.
    std::function<std::unique_ptr<IMigrationSource>(const QString& mdbFile, QString* error)> openSource;
};

// An item left out or changed, with the reason in the operator's words.
struct TMigrationNote
{
    QString item;
    QString reason;
};

struct TMigrationReport
{
    bool ok = false;
    QString error; // why the migration failed; nothing was written then

    QString source;
    QString target;
    QString backup; // the replaced target's new name, empty when none

    int lists = 0;
    int candidates = 0;
    int winners = 0;
    int prizes = 0;
    int templates = 0;
    int settingsFiles = 0;
    int historyLines = 0;
    int files = 0; // pictures, music and other files copied
    // False when the templates' properties could not be checked (no scene
    // layer): the program then names any unknown property when it loads one.
    bool templatePropertiesChecked = true;

    QList<TMigrationNote> skipped; // not brought over
    QList<TMigrationNote> changed; // brought over with a change (a mapped path, a template without an element)
};

// Brings an old program folder (or a configuration pack ".xpz" of one) into
// targetAppDir as a program folder of this program: the Access database into
// Data/Corvadata.db with its ids, the settings files, prizes.cfg and
// History.txt checked by loading them, Windows paths inside the old folder
// mapped to the new one, templates checked element by element, and the
// pictures and music copied. Everything is written into a staging folder
// beside the target and renamed at the end (CommitMigration), so the target
// is whole or absent. An existing target is refused unless options.replace.
TMigrationReport MigrateProgramFolder(const QString& source, const QString& targetAppDir,
                                      const TMigrationOptions& options = {});

// Moves the finished staging folder into place. With replace, an existing
// target is first renamed to backupFolder; when the final rename fails, the
// backup is put back. False with the reason; the staging folder is left for
// the caller to remove.
bool CommitMigration(const QString& stagingFolder, const QString& targetFolder, const QString& backupFolder,
                     QString* error);

// The backup name of a replaced target.
QString MigrationBackupFolder(const QString& targetFolder, const QDateTime& now);

// Writes the three tables into an open database of this program in one
// transaction, ids preserved. newAppPath is where the old program folder
// now lives (photo paths inside the old folder are mapped into it);
// oldFolderName the old folder's own name. Counts and notes go to report.
bool ImportLegacyTables(const TLegacyTables& tables, TLotteryDatabase& db, const QString& newAppPath,
                        const QString& sourceFolder, TMigrationReport* report, QString* error);

// A Windows path from the old program's files mapped into the new folder:
// a drive-letter or UNC path whose tail names something inside the old
// folder (sourceFolder, looked up without regard to case) becomes that
// file's path under newAppPath; a relative path with backslashes likewise.
// Empty when the path points elsewhere.
QString MapWindowsPath(const QString& value, const QString& sourceFolder, const QString& newAppPath);
// True for "D:\...", "\\server\..." and other Windows-only paths.
bool IsWindowsPath(const QString& value);

// The report as the CLI prints it and a dialog shows it.
QString MigrationReportText(const TMigrationReport& report);
