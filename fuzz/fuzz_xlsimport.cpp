// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an .xls workbook. A compound document goes through the
// whole reader (libgsf takes the stream out of the file); anything else is
// taken as the workbook stream itself, so the record reader gets the bulk of
// the runs.
#include "lists/TXlsImportSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void readAll(TXlsImportSource& source, bool opened, const QString& error)
{
    if (!opened) {
        if (error.isEmpty()) {
            std::abort();
        }
        return;
    }
    for (int i = 0; i < source.sheetNames().size(); ++i) {
        TImportSheet sheet;
        QString sheetError;
        if (!source.readSheet(i, i % 2 == 0, &sheet, &sheetError) && sheetError.isEmpty()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TXlsImportSource source;
    QString error;
    if (!bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        readAll(source, source.openStream(bytes, &error), error);
        return 0;
    }
    static QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("input.xls"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(bytes);
    }
    readAll(source, source.open(path, &error), error);
    return 0;
}
