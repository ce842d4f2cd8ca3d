// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExport.h"

#include "core/export/ExportCell.h"
#include "core/export/TExportTable.h"
#include "storage/TextCodec.h"

namespace TextExport {

namespace {

bool needsQuotes(const QString& text)
{
    for (QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'"') {
            return true;
        }
    }
    return false;
}

// Example: a"b is written as "a""b", with outer quotes and the inner quote doubled; text with no
// tab, line break or quote goes out unchanged.
void appendField(QString& out, const QString& text)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += u'"';
    for (QChar c : text) {
        if (c == u'"') {
            out += u'"';
        }
        out += c;
    }
    out += u'"';
}

} // namespace

QByteArray tabText(const TExportTable& table)
{
    const qsizetype columns = table.titles.size();
    QString text;
    for (const QVariantList& row : table.rows) {
        // The title count fixes the number of fields in every row. A short row still gets every
        // tab, with empty fields, and values past the last title are dropped.
        for (qsizetype c = 0; c < columns; ++c) {
            if (c > 0) {
                text += u'\t';
            }
            if (c < row.size()) {
                appendField(text, ExportCell::toText(row.at(c)));
            }
        }
        text += u"\r\n";
    }
    return TextCodec::toGbk(text);
}

} // namespace TextExport
