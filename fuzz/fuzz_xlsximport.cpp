// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an .xlsx workbook: every sheet is read; a refused file
// says why, and nothing crashes or runs away with memory.
#include "lists/TXlsxImportSource.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXlsxImportSource source;
    QString error;
    if (!source.openBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error)) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    for (int i = 0; i < source.sheetNames().size(); ++i) {
        for (const bool header : {true, false}) {
            TImportSheet sheet;
            if (!source.readSheet(i, header, &sheet, &error) && error.isEmpty()) {
                std::abort();
            }
        }
    }
    return 0;
}
