// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The program's files keep the code page of the Windows program they come
// from: GBK. They are read and written as GB18030, its superset: every text
// GBK can hold gets the very same bytes, and a character GBK lacks ("䶮", an
// emoji) is kept instead of turning into "?".
namespace TextCodec {

// GB18030 bytes; only a lone surrogate cannot be held (it becomes "?").
QByteArray toGbk(QStringView text);
// True when the text survives toGbk unchanged.
bool canEncode(QStringView text);
QString fromGbk(QByteArrayView bytes);

// Text import: a BOM selects UTF-8 or UTF-16; without one, valid UTF-8 is
// taken as UTF-8 and anything else as GBK.
QString decodeImportedText(QByteArrayView bytes);

} // namespace TextCodec
