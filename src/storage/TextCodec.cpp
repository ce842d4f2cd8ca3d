// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextCodec {

QByteArray toGbk(QStringView text)
{
    // A stateless encoder, so each call starts from scratch and does not depend on text encoded
    // earlier.
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

bool canEncode(QStringView text)
{
    // The bytes are produced and thrown away only so that hasError() reflects this run; an
    // encoding that went wrong anywhere sets it.
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    (void)QByteArray(encoder.encode(text));
    return !encoder.hasError();
}

QString fromGbk(QByteArrayView bytes)
{
    // Bytes that are not valid GB18030 decode to replacement characters; nothing reports them as
    // an error.
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// Strict UTF-8 check: shortest forms only, no surrogates, nothing past U+10FFFF.
static bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The whole sequence must fit inside the data; a multi-byte sequence cut off at the end
        // fails the check.
        if (i + extra >= n) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // kMin rejects overlong forms: the bytes C0 80 decode to 0, which is below 0x80, so they
        // fail.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

QString decodeImportedText(QByteArrayView bytes)
{
    // A UTF-8 BOM is checked first and then dropped from the text; FF FE selects UTF-16
    // little-endian and FE FF big-endian.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(bytes.sliced(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(bytes.sliced(2));
    }
    // Pure ASCII passes as UTF-8, which gives the same text GB18030 would.
    if (isValidUtf8(bytes)) {
        return QString::fromUtf8(bytes);
    }
    return fromGbk(bytes);
}

} // namespace TextCodec
