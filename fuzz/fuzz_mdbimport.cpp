// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an Access (.mdb) file, read as the candidate import
// reads it: every table, whole. mdbtools takes a path, so each input goes
// through a scratch file. A refusal must say why; nothing may run away (the
// reader's own limits, and libFuzzer's -timeout and -rss_limit_mb, check it).
// Start from the shared fixtures: -seed_inputs or a corpus folder with
// ../shared/testdata/mdb/*.mdb.
#include "lists/TMdbImportSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("input.mdb"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TMdbImportSource source;
    QString error;
    if (!source.open(path, &error)) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    for (int i = 0; i < source.sheetNames().size(); ++i) {
        TImportSheet sheet;
        QString sheetError;
        if (!source.readSheet(i, false, &sheet, &sheetError) && sheetError.isEmpty()) {
            std::abort();
        }
    }
    return 0;
}
