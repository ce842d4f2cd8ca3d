// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// DES (FIPS 46-3) in electronic-codebook mode, as the settings files and the
// stored text constants use it. A key is a text whose first eight bytes form
// the DES key; a shorter one is padded with zero bytes.
namespace DES {

// The message every hexadecimal reader reports for a character outside
// 0-9, A-F, a-f.
inline constexpr char kNotHexError[] = "Error: not a Hex String";

// Pads the plain bytes with zero bytes to a multiple of 8 and enciphers each
// block on its own. An empty input gives an empty output.
QByteArray EncipherText(QByteArrayView plain, QByteArrayView key);

// Deciphers whole 8-byte blocks (a trailing partial block is ignored) and
// removes all zero bytes from the end.
QByteArray DecipherText(QByteArrayView cipher, QByteArrayView key);

// EncipherText, then two upper-case hexadecimal digits per byte (ASCII).
QByteArray EncipherHex(QByteArrayView plain, QByteArrayView key);

// Reads the text in pairs of hexadecimal digits (an odd last digit is
// ignored) and deciphers the bytes. Returns false with kNotHexError when a
// pair holds a character that is not a hexadecimal digit.
bool DecipherHex(QByteArrayView hex, QByteArrayView key, QByteArray* plain, QString* error = nullptr);

// The value of a run of hexadecimal digits (upper or lower case); an empty
// run is 0. ok is false for any other character or for more than 16 digits.
quint64 HexValue(QByteArrayView digits, bool* ok = nullptr);

// Deciphers one of the program's stored text constants (hexadecimal, enciphered
// with the owner's text-constant key) into text. An invalid constant gives an empty text.
QString DecipherConst(QByteArrayView hex, QByteArrayView key);

} // namespace DES
