// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an .xls workbook read through FreeXL.
#include "lists/TXlsImportSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("input.xls"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TXlsImportSource source;
    QString error;
    if (!source.open(path, &error)) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    for (int i = 0; i < source.sheetNames().size(); ++i) {
        TImportSheet sheet;
        if (!source.readSheet(i, true, &sheet, &error) && error.isEmpty()) {
            std::abort();
        }
    }
    return 0;
}
