// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a configuration pack, unpacked into an empty folder:
// nothing may land outside that folder, and a refused pack leaves it empty.
#include "storage/PackFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir work;
    const QString pack = work.filePath(QStringLiteral("input.xpz"));
    const QString target = work.filePath(QStringLiteral("target"));
    {
        QFile file(pack);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir(target).removeRecursively();
    QDir().mkdir(target);

    QString error;
    const bool unpacked = UnpackFiles(pack, target, &error);
    if (!unpacked && !QDir(target).isEmpty()) {
        std::abort();
    }
    // Only the pack and the target folder may exist in the work folder.
    if (QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 2) {
        std::abort();
    }
    return 0;
}
