// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an enciphered settings file: loading must either succeed
// or report an error with nothing loaded, and never crash.
#include "storage/TIniFileEx.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TIniFileEx ini{QString()};
    const bool loaded = ini.loadData(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (loaded == ini.hasError() || (!loaded && !ini.ReadSections().isEmpty())) {
        std::abort();
    }
    for (const QString& section : ini.ReadSections()) {
        for (const QString& key : ini.ReadSection(section)) {
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadFloat(section, key, 0);
            (void)ini.ReadTime(section, key, {});
        }
    }
    (void)ini.PlainLines();
    return 0;
}
