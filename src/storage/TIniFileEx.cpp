// SPDX-License-Identifier: GPL-3.0-or-later
#include "TIniFileEx.h"

#include "storage/DES.h"
#include "storage/TextCodec.h"

#include <QStringDecoder>

namespace {

// Every line this file type holds was written as "[section]" or
// "key=value". A line that deciphers to anything else (invalid text, control
// characters, no "=") was changed on disk: one wrong hexadecimal digit turns a
// whole 8-byte block into noise. Skipping it would drop a section and shift
// every later one, so the file counts as damaged instead.
bool isIniLine(QByteArrayView bytes, QString* text)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    *text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return false;
    }
    for (const QChar c : *text) {
        // Values may hold line breaks and tabs (multi-line lists).
        if (c.unicode() < 0x20 && c != u'\r' && c != u'\n' && c != u'\t') {
            return false;
        }
        if (c == QChar::ReplacementCharacter) {
            return false;
        }
    }
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';')) {
        return true;
    }
    if (trimmed.startsWith(u'[')) {
        return trimmed.endsWith(u']');
    }
    return trimmed.indexOf(u'=') > 0;
}

} // namespace

TIniFileEx::TIniFileEx(const QString& fileName)
    : TMemIniFile(fileName, TDeferLoad{})
{
    loadFile();
}

void TIniFileEx::ClearSections()
{
    clearSections();
}

bool TIniFileEx::SetLines(const QList<QByteArray>& lines, QString* error)
{
    QStringList plain;
    plain.reserve(lines.size());
    QByteArray bytes;
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (!DES::DecipherHex(line, FileKey, &bytes, error)) {
            return false;
        }
        // Whole blocks only; an empty line stays an empty line.
        if (line.trimmed().size() % 16 != 0 || !isIniLine(bytes, &text)) {
            if (error) {
                *error = QStringLiteral("第 %1 行已损坏").arg(i + 1);
            }
            return false;
        }
        plain.append(text);
    }
    setPlainLines(plain);
    return true;
}

QList<QByteArray> TIniFileEx::GetLines() const
{
    QList<QByteArray> lines;
    const QStringList plain = PlainLines();
    lines.reserve(plain.size());
    for (const QString& line : plain) {
        lines.append(DES::EncipherHex(TextCodec::toGbk(line), FileKey));
    }
    return lines;
}
