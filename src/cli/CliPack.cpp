// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "storage/PackFile.h"
#include "storage/TFolderLock.h"

namespace {

const QString kUsage = QStringLiteral(
    "  corvala-cli pack list FILE                  directory of a configuration pack: path, offset, size\n"
    "  corvala-cli pack create OUT BASEDIR PATH... pack files below BASEDIR into OUT\n"
    "  corvala-cli pack extract FILE DIR           unpack into the existing folder DIR\n");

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
        if (!UnpackFiles(args.at(1), args.at(2), &error)) {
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
