// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/TMemIniFile.h"

// The settings and prize files: an in-memory INI file whose every line is
// enciphered on disk with DES under the INI file key and written as upper-case
// hexadecimal. A line with a character that is not a hexadecimal digit fails
// the load with "Error: not a Hex String"; a line that does not decipher to
// "[section]" or "key=value" in valid text fails it as damaged.
class TIniFileEx : public TMemIniFile
{
public:
    explicit TIniFileEx(const QString& fileName);

    // The key every line is enciphered under. It is part of the file format:
    // it keeps the Windows program's value so that its files still open, and
    // only its first eight characters take part in the cipher.
    static constexpr char FileKey[] = "K4P2W8Q1R05M7HZT3YBN6J";

    // Removes all sections from memory, before a full rewrite.
    void ClearSections();

protected:
    bool SetLines(const QList<QByteArray>& lines, QString* error) override;
    QList<QByteArray> GetLines() const override;
};
