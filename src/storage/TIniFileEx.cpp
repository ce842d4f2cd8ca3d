// SPDX-License-Identifier: GPL-3.0-or-later
#include "TIniFileEx.h"

#include "core/BuiltinKeys.h"
#include "core/TextCodec.h"
#include "storage/DES.h"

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
    for (const QByteArray& line : lines) {
        if (!DES::DecipherHex(line, BuiltinKeys::IniFileKey, &bytes, error)) {
            return false;
        }
        plain.append(TextCodec::fromGbk(bytes));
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
        lines.append(DES::EncipherHex(TextCodec::toGbk(line), BuiltinKeys::IniFileKey));
    }
    return lines;
}
