// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "draw/task/TDrawJournal.h"
#include "storage/PackFile.h"
#include "storage/TFolderLock.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kUsage = QStringLiteral(
    "  corvala-cli pack list FILE                  directory of a configuration pack: path, offset, size\n"
    "  corvala-cli pack create OUT BASEDIR PATH... pack files below BASEDIR into OUT\n"
    "  corvala-cli pack extract FILE DIR           unpack into the existing folder DIR\n");

// The files of a program folder that only the program's own code writes:
// the database with its log and index, the folder lock and the draw's
// recovery note. A pack that replaced them would throw away every candidate
// and winner (the options dialog's import, which keeps a backup, is the one
// way to bring another database).
QStringList liveFilesOf(const QString& folder)
{
    const TAppPaths paths = TAppPaths::forFolder(folder);
    const QDir app(paths.AppPath);
    QStringList files;
    const QStringList live = {paths.DatabaseFile,
                              paths.DatabaseFile + QStringLiteral("-wal"),
                              paths.DatabaseFile + QStringLiteral("-shm"),
                              paths.DatabaseFile + QStringLiteral("-journal"),
                              TFolderLock::fileNameIn(paths.DataPath),
                              TDrawJournal::fileNameIn(paths.DataPath)};
    for (const QString& file : live) {
        files << app.relativeFilePath(file);
    }
    return files;
}

int runPack(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString command = args.value(0);
    QString error;
    if (command == u"list" && args.size() == 2) {
        QList<TPackEntry> entries;
        if (!ReadPackDirectory(args.at(1), &entries, &error)) {
            err << "corvala-cli: " << error << '\n';
            return 1;
        }
        for (const TPackEntry& entry : entries) {
            out << entry.path << '\t' << entry.offset << '\t' << entry.size << '\n';
        }
        return 0;
    }
    if (command == u"create" && args.size() >= 4) {
        if (!PackFiles(args.at(2), args.mid(3), args.at(1), &error)) {
            err << "corvala-cli: " << error << '\n';
            return 1;
        }
        return 0;
    }
    if (command == u"extract" && args.size() == 3) {
        // Unpacking into a program folder replaces its settings and prizes.
        std::unique_ptr<TFolderLock> lock;
        if (!CliLockProgramFolder(args.at(2), QStringLiteral("pack"), &lock, err)) {
            return 1;
        }
        const bool programFolder = QFileInfo(TAppPaths::forFolder(args.at(2)).DataPath).isDir();
        if (!UnpackFiles(args.at(1), args.at(2), &error, programFolder ? liveFilesOf(args.at(2)) : QStringList())) {
            err << "corvala-cli: " << error << '\n';
            return 1;
        }
        return 0;
    }
    err << "Usage:\n" << kUsage;
    return 2;
}

const TCliRegistry::Registrar kRegistrar({QStringLiteral("pack"), kUsage, &runPack});

} // namespace
