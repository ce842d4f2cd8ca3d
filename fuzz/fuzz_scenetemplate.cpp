// SPDX-License-Identifier: GPL-3.0-or-later
// Scene templates arrive in configuration packs: the reader must refuse
// any damage without crashing, and whatever it accepts must write back to
// the bytes it came from.
#include "draw/template/SceneTemplateFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TSceneTemplateFile file;
    QString error;
    if (file.Parse(bytes, &error)) {
        (void)file.Dump();
        // The stacking list is text: only the records must come back exactly.
        const QByteArray again = file.Serialize();
        TSceneTemplateFile reread;
        if (!reread.Parse(again, &error) || reread.systemRecords != file.systemRecords
            || !(reread.panel == file.panel)) {
            std::abort();
        }
    } else if (error.isEmpty()) {
        std::abort();
    }
    // Single records, as the codec meets them on their own.
    ComponentStream::TReader reader(bytes);
    ComponentStream::TComponent record;
    if (reader.ReadRecord(&record, &error)) {
        QByteArray out;
        ComponentStream::WriteRecord(out, record);
        if (out != bytes.first(reader.position())) {
            std::abort();
        }
    }
    return 0;
}
