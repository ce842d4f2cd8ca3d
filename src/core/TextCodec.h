// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The program's files keep the code page of the Windows program they come
// from: GBK. GB18030 is its superset, so decoding with it never loses a byte
// that GBK wrote.
namespace TextCodec {

QByteArray toGbk(QStringView text);
QString fromGbk(QByteArrayView bytes);

// Text import: a BOM selects UTF-8 or UTF-16; without one, valid UTF-8 is
// taken as UTF-8 and anything else as GBK.
QString decodeImportedText(QByteArrayView bytes);

} // namespace TextCodec
