// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a text list: decoded, split into lines and fields. A
// number or remark never keeps blanks at its ends.
#include "lists/TextImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = TextImport::lines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QChar delimiter = TextImport::chooseDelimiter(lines);
    for (const QString& line : lines) {
        const TextImport::TLine parsed = TextImport::parseLine(line, delimiter);
        for (const QString* text : {&parsed.number, &parsed.memo}) {
            if (!text->isEmpty() && (text->front().unicode() <= 0x20 || text->back().unicode() <= 0x20)) {
                std::abort();
            }
        }
    }
    return 0;
}
