// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/migrate/TConfigPack.h"

#include "core/TfrmPublic.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "settings/TShortcutApplication.h"
#include "storage/TIniFileEx.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace ConfigPack {

namespace {

QString slashed(const QString& packPath)
{
    QString p = packPath;
    p.replace(u'\\', u'/');
    return p;
}

QString backslashed(const QString& path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    return p;
}

// Copies source to target through a temporary file beside the target, so the
// target is either the old file or the whole new one.
bool copyReplacing(const QString& source, const QString& target, QString* error)
{
    // The temporary name is the target plus ".~copy". A leftover from an earlier failed run is
    // removed first, because QFile::copy refuses an existing destination.
    const QString temp = target + QStringLiteral(".~copy");
    QFile::remove(temp);
    // QFile::copy creates no folders, so the target's parent folder is made first. A failure here
    // happens before any file is written.
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        if (error) {
            *error =
                QStringLiteral("无法创建文件夹 \"%1\"").arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        }
        return false;
    }
    QFile in(source);
    if (!in.copy(temp)) {
        if (error) {
            *error = QStringLiteral("无法复制文件 \"%1\"：%2").arg(QDir::toNativeSeparators(source), in.errorString());
        }
        QFile::remove(temp);
        return false;
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename would refuse. The
    // UTF-16 paths keep non-ASCII names intact. Until this step the old target stays untouched.
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        if (error) {
            *error = QStringLiteral("无法替换文件 \"%1\"：%2")
                         .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(ec.message()));
        }
        // On a failed rename the copied temporary is deleted, so no ".~copy" file stays beside the
        // target.
        QFile::remove(temp);
        return false;
    }
    return true;
}

QString newBackupFolder(const TAppPaths& paths)
{
    // The folder is named after the current time to the second, under DataPath's "Backup/" folder.
    const QString base = paths.DataPath + QStringLiteral("Backup/")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString folder = base;
    // Two imports within the same second would share a name. The first clash becomes base + "-2",
    // the next "-3", and so on, until the name is unused.
    for (int n = 2; QFileInfo::exists(folder); ++n) {
        folder = base + QStringLiteral("-%1").arg(n);
    }
    // The trailing slash lets callers append a relative path directly, as BackupFiles and
    // RestoreFiles do with backupFolder + path.
    return folder + u'/';
}

// Reports whether an ini file parses. A file that does not exist counts as readable, so an import
// that brings no such file is not refused. Only a parse error fails, and its message is prefixed
// with the file name.
bool readable(const QString& file, QString* error)
{
    if (!QFileInfo::exists(file)) {
        return true;
    }
    const TIniFileEx ini(file);
    if (ini.hasError()) {
        if (error) {
            *error = QStringLiteral("%1：%2").arg(QFileInfo(file).fileName(), ini.errorString());
        }
        return false;
    }
    return true;
}

} // namespace

QStringList ExportList(const TAppPaths& paths)
{
    // Builds the list from absolute paths made relative to AppPath, in backslash form. The three
    // single files come first, then each media, sound and template folder in the fixed order of
    // the folders table.
    QStringList list;
    const QDir app(paths.AppPath);
    // Any path that is not an existing regular file is silently left out, so a missing prize or
    // database file shortens the list instead of failing.
    auto addFile = [&](const QString& absolute) {
        if (QFileInfo(absolute).isFile()) {
            list << backslashed(app.relativeFilePath(absolute));
        }
    };
    addFile(paths.ConfigFile);
    addFile(paths.PrizeFile);
    addFile(paths.DatabaseFile);
    // The second field is passed unchanged to TfrmPublic::ListFolderFiles for that folder.
    const struct
    {
        QString folder;
        int kind;
    } folders[] = {
        {paths.MediaPath, 0},      {paths.CustomMediaPath, 0}, {paths.PrizePath, 0},    {paths.MusicPath, 1},
        {paths.StartMusicPath, 1}, {paths.EndMusicPath, 1},    {paths.TemplatePath, 2},
    };
    for (const auto& f : folders) {
        QStringList names = TfrmPublic::ListFolderFiles(f.folder, f.kind);
        // The names within each folder are sorted, so the same folder contents always give the
        // same list, whatever order the directory listing returned.
        names.sort();
        for (const QString& name : names) {
            addFile(f.folder + name);
        }
    }
    return list;
}

bool ExportConfiguration(TfrmPublic& data, const QString& packFile, QString* error)
{
    // The list is computed inside the lambda. That way it is taken while the database connection
    // is already closed.
    auto pack = [&](QString* why) { return PackFiles(data.paths().AppPath, ExportList(data.paths()), packFile, why); };
    TLotteryDatabase* db = data.database();
    // With an open connection the packing runs through RunWithConnectionClosed, so the database
    // file is read while no connection holds it. Without one it packs directly.
    if (db && db->isOpen()) {
        return db->RunWithConnectionClosed(pack, error);
    }
    return pack(error);
}

bool CheckImportable(const QList<TPackEntry>& entries, QString* error)
{
    // This test comes before the empty check, so a pack carrying the Windows-era database always
    // gets the message that points to conversion.
    if (CarriesWindowsEraDatabase(entries)) {
        if (error) {
            *error = QStringLiteral("此配置文件来自旧版本，其中的抽奖数据库 \"Data\\Corvadata.mdb\" "
                                    "需要先转换才能导入。本次没有导入任何内容。");
        }
        return false;
    }
    if (entries.isEmpty()) {
        if (error) {
            *error = QStringLiteral("配置文件中没有任何文件。");
        }
        return false;
    }
    return true;
}

bool BackupFiles(const QString& appPath, const QStringList& relativePaths, const QString& backupFolder,
                 QStringList* absent, QString* error)
{
    // The backup folder is created first. If that fails, nothing has been copied.
    if (!QDir().mkpath(backupFolder)) {
        if (error) {
            *error = QStringLiteral("无法创建备份文件夹 \"%1\"").arg(QDir::toNativeSeparators(backupFolder));
        }
        return false;
    }
    for (const QString& rel : relativePaths) {
        const QString path = slashed(rel);
        const QString source = appPath + path;
        // A path with no file is recorded in slash form and skipped. RestoreFiles later deletes
        // whatever the import put at that path.
        if (!QFileInfo(source).isFile()) {
            if (absent) {
                *absent << path;
            }
            continue;
        }
        // The first failed copy stops the backup. Files copied before it stay in backupFolder.
        if (!copyReplacing(source, backupFolder + path, error)) {
            return false;
        }
    }
    return true;
}

bool RestoreFiles(const QString& appPath, const QStringList& relativePaths, const QStringList& absent,
                  const QString& backupFolder, QString* error)
{
    QStringList failures;
    // Unlike BackupFiles, this loop does not stop at a failure. Every path is tried, and each
    // problem is collected so the operator sees them all.
    for (const QString& rel : relativePaths) {
        const QString path = slashed(rel);
        // The absent list holds slash-form paths as BackupFiles stored them, so rel is converted
        // before the lookup.
        if (absent.contains(path)) {
            const QString added = appPath + path;
            if (QFileInfo::exists(added) && !QFile::remove(added)) {
                failures << QStringLiteral("无法删除 \"%1\"").arg(QDir::toNativeSeparators(added));
            }
            continue;
        }
        QString why;
        // Each file comes back through copyReplacing. An interrupted restore therefore leaves
        // either the imported file or the whole original.
        if (!copyReplacing(backupFolder + path, appPath + path, &why)) {
            failures << why;
        }
    }
    if (!failures.isEmpty() && error) {
        *error = failures.join(u'\n');
    }
    // True only when every path was restored or removed. The messages are joined one per line.
    return failures.isEmpty();
}

bool CarriesWindowsEraDatabase(const QList<TPackEntry>& entries)
{
    for (const TPackEntry& entry : entries) {
        // Backslashes become slashes and case is ignored, so "data\CORVADATA.MDB" also counts as
        // the Windows-era database.
        if (slashed(entry.path).compare(QStringLiteral("Data/Corvadata.mdb"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

namespace {

// Backs up the files at relative (program-folder paths with slashes), lets
// putNew write the new ones, checks that the settings, the prizes and the
// database can be read, and puts the old files back when anything failed.
// Runs with the database connection closed.
bool replaceWithBackup(TfrmPublic& data, const QStringList& relative, const QString& backupFolder,
                       const std::function<bool(QString*)>& putNew, QString* error, bool* restoreFailed = nullptr)
{
    const TAppPaths& paths = data.paths();
    bool carriesDatabase = false;
    for (const QString& rel : relative) {
        // The database counts as carried only when some relative path joined to AppPath equals
        // DatabaseFile exactly as a string. Only then is it opened for the check below.
        carriesDatabase = carriesDatabase || paths.AppPath + rel == paths.DatabaseFile;
    }
    auto replace = [&](QString* why) {
        QStringList absent;
        // A failed backup aborts before putNew runs, so the program folder is unchanged and the
        // message says nothing was imported.
        if (!BackupFiles(paths.AppPath, relative, backupFolder, &absent, why)) {
            *why = QStringLiteral("备份现有配置失败，没有导入：") + *why;
            return false;
        }
        QString failure;
        bool ok = putNew(&failure);
        if (ok) {
            // Both the settings and prize files are checked after every replacement, even when the
            // pack did not carry them. A missing file passes, as readable allows.
            ok = readable(paths.ConfigFile, &failure) && readable(paths.PrizeFile, &failure);
        }
        if (ok && carriesDatabase) {
            // A separately named connection opens the new database file, because the program's own
            // connection is closed while this lambda runs. It is closed again at once.
            TLotteryDatabase check(QStringLiteral("corvala-import-check"));
            ok = check.open(paths.DatabaseFile, &failure);
            check.close();
        }
        if (ok) {
            return true;
        }
        QString restoreError;
        // The restore runs after any failure: unpacking, an unreadable ini file, or a database
        // that does not open. restoreFailed is set only when the restore itself failed, and the
        // message then names the backup folder holding the originals.
        if (!RestoreFiles(paths.AppPath, relative, absent, backupFolder, &restoreError)) {
            if (restoreFailed) {
                *restoreFailed = true;
            }
            *why = QStringLiteral("%1\n恢复原配置时出错：%2\n原文件保存在 \"%3\"")
                       .arg(failure, restoreError, QDir::toNativeSeparators(backupFolder));
        } else {
            *why = failure;
        }
        return false;
    };
    TLotteryDatabase* db = data.database();
    // This is the same closed-connection pattern as ExportConfiguration. With no open connection,
    // the replacement runs directly.
    return db && db->isOpen() ? db->RunWithConnectionClosed(replace, error) : replace(error);
}

// Records the import in the draw log of the database now in place, so the
// log tells that the event's lists and winners came from a pack. Returns a
// warning for the operator when that could not be written.
QString logImport(TfrmPublic& data, const QString& packFile, bool converted, const QString& backupFolder)
{
    TLotteryDatabase* db = data.database();
    // Without an open database there is nowhere to log, and the empty string means no warning.
    if (!db || !db->isOpen()) {
        return {};
    }
    QFile pack(packFile);
    QString packHash;
    // If the pack cannot be opened, packHash stays empty and the event is still logged with the
    // other fields.
    if (pack.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The whole pack file is streamed into the SHA-256 hash and recorded as lowercase hex.
        hash.addData(&pack);
        packHash = QString::fromLatin1(hash.result().toHex());
    }
    const QJsonObject event{{QStringLiteral("pack"), QFileInfo(packFile).fileName()},
                            {QStringLiteral("packHash"), packHash},
                            {QStringLiteral("converted"), converted},
                            {QStringLiteral("backup"), QFileInfo(backupFolder).fileName()}};
    TDbError logError;
    if (!TDrawLog::AppendAlone(db->connection(), {QStringLiteral("configuration import"), event}, &logError)) {
        // A logging failure only yields a warning. The import itself has already succeeded and is
        // not undone.
        return QStringLiteral("抽奖日志未能记录本次导入：%1").arg(logError.message);
    }
    return {};
}

// Reads the replaced files again and asks about shortcut applications that
// start programs.
bool reloadImported(TfrmPublic& data, const QString& packFile, bool converted, const QString& backupFolder,
                    const TConfirmPrograms& confirmPrograms, TImportResult* result, QString* error)
{
    // The replaced files are read in this order: settings files, settings, prizes, then the theme
    // skins built from them.
    data.OpenSettingsFiles();
    data.LoadSettings();
    data.LoadPrizes();
    data.RebuildThemeSkins();

    TImportResult local;
    local.backupFolder = backupFolder;
    // The log entry is written only after the reload, into the database that is now in place.
    local.logWarning = logImport(data, packFile, converted, backupFolder);
    const QStringList programs = ProgramStartingShortcuts(data.ShortcutApplications);
    // The programs are kept only when a callback exists and returns true. With no callback, or a
    // false answer, every listed line is dropped.
    if (!programs.isEmpty() && !(confirmPrograms && confirmPrograms(programs))) {
        for (const QString& line : programs) {
            // removeAll also drops duplicate copies of the same line.
            data.ShortcutApplications.removeAll(line);
        }
        local.droppedPrograms = programs;
        QString saveError;
        // The settings are saved only when lines were removed, so the declined programs do not
        // come back at the next start.
        if (!data.SaveSettings(&saveError)) {
            if (error) {
                *error = QStringLiteral("没有启用的快捷应用未能保存：%1").arg(saveError);
            }
            // The result is filled even when the save fails, so the caller still learns the backup
            // folder and which programs were dropped.
            if (result) {
                *result = local;
            }
            return false;
        }
    }
    if (result) {
        *result = local;
    }
    return true;
}

} // namespace

bool ImportConfiguration(TfrmPublic& data, const QString& packFile, const TConfirmPrograms& confirmPrograms,
                         TImportResult* result, QString* error)
{
    QList<TPackEntry> entries;
    // The pack's directory is read and checked before any file is touched. A pack carrying the
    // Windows-era database is refused here.
    if (!ReadPackDirectory(packFile, &entries, error) || !CheckImportable(entries, error)) {
        return false;
    }
    QStringList relative;
    // These slash-form paths are exactly the files that are backed up, replaced and, on failure,
    // restored.
    for (const TPackEntry& entry : entries) {
        relative << slashed(entry.path);
    }
    const QString backupFolder = newBackupFolder(data.paths());
    const QString appPath = data.paths().AppPath;
    if (!replaceWithBackup(
            data, relative, backupFolder, [&](QString* why) { return UnpackFiles(packFile, appPath, why); }, error)) {
        return false;
    }
    return reloadImported(data, packFile, false, backupFolder, confirmPrograms, result, error);
}

bool ImportWindowsEraConfiguration(TfrmPublic& data, const QString& packFile, TMigrationOptions options,
                                   const TConfirmPrograms& confirmPrograms, TImportResult* result,
                                   TMigrationReport* report, QString* error)
{
    const TAppPaths& paths = data.paths();
    TMigrationReport local;
    // out is the caller's report when one was passed, otherwise a local one. fail writes the
    // reason both there and to error.
    TMigrationReport& out = report ? *report : local;
    const auto fail = [&](const QString& why) {
        out.ok = false;
        out.error = why;
        if (error) {
            *error = why;
        }
        return false;
    };
    // Converted beside the live files, on the same disk, and removed at the
    // end. Nothing of the program folder changes until the conversion is
    // whole.
    QTemporaryDir scratch(paths.DataPath + QStringLiteral("migrate-XXXXXX"));
    // An empty "shipped" folder inside the scratch directory serves as the seed, so the converter
    // adds no shipped files of its own.
    const QString noShippedFiles = scratch.path() + QStringLiteral("/shipped");
    if (!scratch.isValid() || !QDir().mkpath(noShippedFiles)) {
        return fail(QStringLiteral("无法在 \"%1\" 中创建临时文件夹").arg(QDir::toNativeSeparators(paths.DataPath)));
    }
    // Only the old event's own files are taken: this program's shipped
    // pictures and templates are already here.
    options.shippedFolder = noShippedFiles;
    // Paths the converter rewrites, in settings and candidate photos, point at the live program
    // folder rather than at the scratch copy.
    options.finalAppDir = paths.AppPath;
    // The converted folder is new inside the scratch directory, so the converter never needs to
    // rename an existing folder.
    options.replace = false;
    const QString converted = scratch.path() + QStringLiteral("/converted");
    // The converter's report replaces out entirely. The skipped note added below is appended to
    // it.
    out = MigrateProgramFolder(packFile, converted, options);
    if (!out.ok) {
        return fail(out.error);
    }
    // The report names the live folder as target, because the converter's own target was the
    // scratch folder.
    out.target = QDir::toNativeSeparators(QDir::cleanPath(paths.AppPath));

    // Every converted file replaces its namesake here; the passwords of this
    // computer stay, as with any imported configuration.
    const QString systemName = QFileInfo(paths.SystemFile).fileName();
    QStringList relative;
    // Hidden files and subfolders are included. Relative paths come back in slash form, matching
    // what replaceWithBackup expects.
    QDirIterator it(converted, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(converted).relativeFilePath(it.next());
        // Only a root-level file can match, because a file in a subfolder has a relative path with
        // a folder in front of the name.
        if (rel.compare(systemName, Qt::CaseInsensitive) == 0) {
            out.skipped.append({systemName, QStringLiteral("密码与安全设置不随配置导入，本机的密码保持不变")});
            continue;
        }
        relative << rel;
    }
    // Sorting fixes the order of backup and copying.
    relative.sort();
    const QString backupFolder = newBackupFolder(paths);
    const QString appPath = paths.AppPath;
    QString why;
    bool restoreFailed = false;
    const bool replaced = replaceWithBackup(
        data, relative, backupFolder,
        [&](QString* copyError) {
            for (const QString& rel : std::as_const(relative)) {
                // The first failed copy stops the loop. replaceWithBackup then puts back every
                // file it backed up.
                if (!copyReplacing(converted + u'/' + rel, appPath + rel, copyError)) {
                    return false;
                }
            }
            return true;
        },
        &why, &restoreFailed);
    if (!replaced) {
        if (result) {
            result->backupFolder = backupFolder;
            // unchanged is true when the restore succeeded, so every file is as it was before the
            // import.
            result->unchanged = !restoreFailed;
        }
        return fail(why);
    }
    return reloadImported(data, packFile, true, backupFolder, confirmPrograms, result, error);
}

} // namespace ConfigPack
