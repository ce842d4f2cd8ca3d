// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifndef CORVALA_INSTALLED_MEDIA_RELATIVE
// The installed media folder, relative to the executable's folder; a build can define its own.
#define CORVALA_INSTALLED_MEDIA_RELATIVE "../share/corvala"
#endif

TAppPaths TAppPaths::forFolder(const QString& appFolder)
{
    TAppPaths p;
    // Made absolute and cleaned, with one trailing "/", so every path below is a plain
    // concatenation.
    QString app = QDir::cleanPath(QFileInfo(appFolder).absoluteFilePath());
    if (!app.endsWith(u'/')) {
        app += u'/';
    }
    p.AppPath = app;
    p.MediaPath = app + QStringLiteral("Media/");
    p.SystemMediaPath = p.MediaPath + QStringLiteral("Systems/");
    p.CustomMediaPath = p.MediaPath + QStringLiteral("Custom/");
    p.SkinsPath = app + QStringLiteral("Skins/");
    p.PrizePath = app + QStringLiteral("Prize/");
    p.TemplatePath = app + QStringLiteral("Template/");
    p.MusicPath = app + QStringLiteral("Music/");
    p.StartMusicPath = p.MusicPath + QStringLiteral("Start/");
    p.EndMusicPath = p.MusicPath + QStringLiteral("End/");
    p.DataPath = app + QStringLiteral("Data/");
    p.DatabaseFile = p.DataPath + QStringLiteral("Corvadata.db");
    p.HistoryFile = app + QStringLiteral("History.txt");
    p.SystemFile = app + QStringLiteral("corvala.ini");
    p.ConfigFile = app + QStringLiteral("config.ini");
    p.PrizeFile = app + QStringLiteral("prizes.cfg");
    return p;
}

bool TAppPaths::ensureFolders(QString* error) const
{
    // Skins also gets its "Default/" subfolder. mkpath creates any missing parents and succeeds
    // for folders that already exist.
    const QString folders[] = {MediaPath,    SystemMediaPath, CustomMediaPath, SkinsPath + QStringLiteral("Default/"),
                               PrizePath,    TemplatePath,    MusicPath,       StartMusicPath,
                               EndMusicPath, DataPath};
    for (const QString& f : folders) {
        // Stops at the first folder that cannot be made; the folders made before it stay.
        if (!QDir().mkpath(f)) {
            if (error) {
                *error = QStringLiteral("无法创建文件夹：%1").arg(f);
            }
            return false;
        }
    }
    return true;
}

QStringList TAppPaths::replacedFiles() const
{
    // The journal is the only file here that lives in Data/; the others sit directly in the
    // program folder.
    return {SystemFile, ConfigFile, PrizeFile, HistoryFile, DataPath + QStringLiteral("DrawJournal.txt")};
}

namespace {

// Empty until setCurrentFolder is called. A function-local static needs no initialisation order.
QString& currentFolderSetting()
{
    static QString folder;
    return folder;
}

// A folder holds a program layout when its shipped media are there.
bool holdsLayout(const QString& folder)
{
    // An empty path never counts, so an unset installed folder is never picked.
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/Media")).isDir();
}

bool copyTree(const QString& from, const QString& to, QString* error)
{
    // The error is written without a null check, so callers must pass an error string.
    if (!QDir().mkpath(to)) {
        *error = QStringLiteral("无法创建文件夹：%1").arg(to);
        return false;
    }
    // Walks every entry below from, hidden ones included. Each target keeps its path relative to
    // from.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + u'/' + source.relativeFilePath(info.filePath());
        if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("无法创建文件夹：%1").arg(target);
                return false;
            }
        } else if (!QFile::copy(info.filePath(), target)) {
            *error = QStringLiteral("无法复制文件：%1").arg(info.filePath());
            return false;
        }
        // Installed media are read-only; the user's copies must not be.
        QFile::setPermissions(target,
                              QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner
                                  | (info.isDir() ? QFile::ExeOwner : QFile::Permissions()));
    }
    return true;
}

} // namespace

QString TAppPaths::currentFolder()
{
    if (!currentFolderSetting().isEmpty()) {
        return currentFolderSetting();
    }
    // Without an application object there is no executable folder, so the result is empty.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void TAppPaths::setCurrentFolder(const QString& folder)
{
    currentFolderSetting() = folder;
}

const QStringList& ShippedFolders()
{
    static const QStringList folders = {QStringLiteral("Media"),    QStringLiteral("Skins"), QStringLiteral("Prize"),
                                        QStringLiteral("Template"), QStringLiteral("Music"), QStringLiteral("Help")};
    return folders;
}

bool IsWritableFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) {
        return false;
    }
    // The probe file is removed when it goes out of scope. Whether it opens is the whole test.
    QTemporaryFile probe(folder + QStringLiteral("/.corvala-write-test-XXXXXX"));
    return probe.open();
}

TDataFolderChoice ChooseDataFolder(const TDataFolderInputs& inputs)
{
    // A caller may pass its own writability check; otherwise the folder is probed on disk.
    const auto writable = inputs.isWritable ? inputs.isWritable : IsWritableFolder;
    const QString program = QDir::cleanPath(inputs.programFolder);
    const QString installed =
        inputs.installedMediaFolder.isEmpty() ? QString() : QDir::cleanPath(inputs.installedMediaFolder);
    // Where the shipped media of this copy are.
    QString media;
    // The program folder's own media take precedence over the installed ones.
    if (holdsLayout(program)) {
        media = program;
    } else if (holdsLayout(installed)) {
        media = installed;
    }

    TDataFolderChoice choice;
    if (!inputs.explicitFolder.isEmpty()) {
        choice.mode = TFolderMode::fmExplicit;
        choice.folder = QDir::cleanPath(QFileInfo(inputs.explicitFolder).absoluteFilePath());
        // No seed is set when the explicit folder is itself the media folder.
        choice.seedFolder = media == choice.folder ? QString() : media;
        return choice;
    }
    // Example: a writable build tree holding Media/ is used in place. The same tree on a read-only
    // medium falls through to the user's folder, seeded from it.
    if (media == program && writable(program)) {
        choice.mode = TFolderMode::fmPortable;
        choice.folder = program;
        return choice;
    }
    if (media.isEmpty() && writable(program)) {
        // A bare executable without its media: as before, the folders are
        // made beside it.
        choice.mode = TFolderMode::fmPortable;
        choice.folder = program;
        return choice;
    }
    // Reached when the program folder holds media but is read-only, when only the installed media
    // exist, or when there are no media and the program folder is read-only. In that last case
    // seedFolder is empty.
    choice.mode = TFolderMode::fmInstalled;
    choice.folder = QDir::cleanPath(inputs.userFolder);
    choice.seedFolder = media;
    return choice;
}

bool SeedDataFolder(const TDataFolderChoice& choice, QString* error)
{
    QString message;
    // The folder must exist and accept a test file before anything is copied into it.
    if (!QDir().mkpath(choice.folder) || !IsWritableFolder(choice.folder)) {
        message = QStringLiteral("无法写入数据文件夹：%1").arg(QDir::toNativeSeparators(choice.folder));
    } else if (!choice.seedFolder.isEmpty()) {
        for (const QString& name : ShippedFolders()) {
            const QString from = choice.seedFolder + u'/' + name;
            const QString to = choice.folder + u'/' + name;
            // A shipped folder missing from the seed is skipped. A folder the data folder already
            // holds is never touched, so the user's changes survive later starts.
            if (!QFileInfo(from).isDir() || QFileInfo::exists(to)) {
                continue;
            }
            const QString part = to + QStringLiteral(".part");
            // A leftover .part folder from an interrupted start is cleared first, since copying
            // does not overwrite.
            QDir(part).removeRecursively();
            if (!copyTree(from, part, &message)) {
                QDir(part).removeRecursively();
                // The first folder that fails stops the seeding. Folders already renamed into
                // place are skipped at the next start.
                break;
            }
            if (!QDir().rename(part, to)) {
                message = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(to));
                break;
            }
        }
    }
    if (!message.isEmpty()) {
        if (error) {
            *error = message;
        }
        return false;
    }
    return true;
}

bool TAppPaths::selectForProcess(QStringList& args, QString* error)
{
    TDataFolderInputs inputs;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--appdir") {
            // The folder must be the next argument and must not be empty.
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
                if (error) {
                    *error = QStringLiteral("--appdir 后面缺少文件夹");
                }
                return false;
            }
            inputs.explicitFolder = args.at(i + 1);
            // Removes both the option and its folder. Only the first --appdir is taken; any later
            // one stays in args.
            args.remove(i, 2);
            break;
        }
        if (a.startsWith(u"--appdir=")) {
            // 9 is the length of "--appdir=". The option is removed even when its value turns out
            // empty.
            inputs.explicitFolder = a.mid(9);
            args.remove(i);
            if (inputs.explicitFolder.isEmpty()) {
                if (error) {
                    *error = QStringLiteral("--appdir 后面缺少文件夹");
                }
                return false;
            }
            break;
        }
    }
    const QString program = QCoreApplication::applicationDirPath();
    inputs.programFolder = program;
    // The relative part is appended as it is; ChooseDataFolder cleans the path, which resolves its
    // "..".
    inputs.installedMediaFolder = program + QStringLiteral("/" CORVALA_INSTALLED_MEDIA_RELATIVE);
    // The same folder as QStandardPaths::AppDataLocation of the program
    // ("corvala"), whichever of the two executables asks.
    inputs.userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/corvala");
    const TDataFolderChoice choice = ChooseDataFolder(inputs);
    // The current folder is set only when seeding succeeds. Otherwise currentFolder still returns
    // the executable's folder.
    if (!SeedDataFolder(choice, error)) {
        return false;
    }
    setCurrentFolder(choice.folder);
    return true;
}
