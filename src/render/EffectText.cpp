// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectText.h"

#include "TAEffect.h"
#include "TFont.h"
#include "storage/TextCodec.h"

#include <functional>
#include <vector>

namespace {

QString hex(quint32 value, int width)
{
    // Upper-case hexadecimal left-padded with zeros; a value wider than width is not cut, e.g.
    // hex(0x1FF, 2) gives "1FF".
    return QString::number(value, 16).toUpper().rightJustified(width, u'0');
}

int hexDigit(QChar c)
{
    // Only ASCII hexadecimal digits count; -1 makes applyFields stop.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// One fixed-width field of a stored text, 1-based position; `apply` stores
// the value and may refuse it with an error text.
struct TField
{
    int position;
    int width;
    std::function<bool(quint32, QString*)> apply;
};

// Reads and applies the fields in order. A piece beyond the end of the text
// reads as 0; a piece that is not hexadecimal stops the reading.
bool applyFields(const QString& text, const std::vector<TField>& fields, QString* error)
{
    for (const TField& field : fields) {
        // Positions are 1-based; a field starting past the end reads an empty view and so 0, and
        // one cut by the end reads only the digits left, e.g. "A" in a width-4 field gives 10.
        const QStringView piece = QStringView(text).mid(qMin<qsizetype>(field.position - 1, text.size()), field.width);
        quint32 value = 0;
        for (QChar c : piece) {
            const int digit = hexDigit(c);
            if (digit < 0) {
                if (error) {
                    *error = QStringLiteral("'%1' is not a valid hexadecimal value").arg(piece);
                }
                return false;
            }
            // An 8-digit field fills the quint32 exactly.
            value = value * 16 + quint32(digit);
        }
        // A refusal or a bad digit stops the reading, but fields read before it have already been
        // applied to the target.
        if (!field.apply(value, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString EffectToString(const TAEffect& e)
{
    const TAAShadow& s = e.shadow();
    const TAAGradual& g = e.gradual();
    const TAAOutline& o = e.outline();
    // Fixed-width fields 62 characters long, in the order and at the positions StringToEffect
    // reads; flags are one digit 0 or 1, and the angle goes through quint16, so -90 is written
    // "FFA6".
    return hex(s.enabled(), 1) + hex(quint32(s.color()), 8) + hex(s.alpha(), 4) + hex(s.offsetX(), 4)
        + hex(s.offsetY(), 4) + hex(g.enabled(), 1) + hex(quint32(g.startColor()), 8) + hex(quint32(g.endColor()), 8)
        + hex(g.reverse(), 1) + hex(quint32(g.style()), 1) + hex(o.enabled(), 1) + hex(quint32(o.color()), 8)
        + hex(o.lineSize(), 2) + hex(o.hollow(), 1) + hex(e.alpha(), 4) + hex(quint16(e.angle()), 4)
        + hex(e.horzMirror(), 1) + hex(e.vertMirror(), 1);
}

bool StringToEffect(TAEffect& e, const QString& text, QString* error)
{
    // Empty text leaves the effect as it was and counts as success.
    if (text.isEmpty()) {
        return true;
    }
    TAAShadow& s = e.shadow();
    TAAGradual& g = e.gradual();
    TAAOutline& o = e.outline();
    // Each position and width must match the layout EffectToString writes.
    const std::vector<TField> fields = {
        {1, 1,
         [&](quint32 v, QString*) {
             s.setEnabled(v != 0);
             return true;
         }},
        {2, 8,
         [&](quint32 v, QString*) {
             s.setColor(TColor(v));
             return true;
         }},
        {10, 4,
         [&](quint32 v, QString*) {
             // The 4-digit field is kept as quint8, so values above 0xFF wrap: "0100" gives 0.
             s.setAlpha(quint8(v));
             return true;
         }},
        {14, 4,
         [&](quint32 v, QString*) {
             s.setOffsetX(quint8(v));
             return true;
         }},
        {18, 4,
         [&](quint32 v, QString*) {
             s.setOffsetY(quint8(v));
             return true;
         }},
        {22, 1,
         [&](quint32 v, QString*) {
             g.setEnabled(v != 0);
             return true;
         }},
        {23, 8,
         [&](quint32 v, QString*) {
             g.setStartColor(TColor(v));
             return true;
         }},
        {31, 8,
         [&](quint32 v, QString*) {
             g.setEndColor(TColor(v));
             return true;
         }},
        {39, 1,
         [&](quint32 v, QString*) {
             g.setReverse(v != 0);
             return true;
         }},
        {40, 1,
         [&](quint32 v, QString* err) {
             // Not a style: drawing with it would be undefined.
             if (v > quint32(gsRadial)) {
                 if (err) {
                     *err = QStringLiteral("gradient style %1 is out of range").arg(v);
                 }
                 return false;
             }
             g.setStyle(TGradualStyle(v));
             return true;
         }},
        {41, 1,
         [&](quint32 v, QString*) {
             o.setEnabled(v != 0);
             return true;
         }},
        {42, 8,
         [&](quint32 v, QString*) {
             o.setColor(TColor(v));
             return true;
         }},
        {50, 2,
         [&](quint32 v, QString*) {
             o.setLineSize(quint8(v));
             return true;
         }},
        {52, 1,
         [&](quint32 v, QString*) {
             o.setHollow(v != 0);
             return true;
         }},
        {53, 4,
         [&](quint32 v, QString*) {
             e.setAlpha(quint8(v));
             return true;
         }},
        {57, 4,
         [&](quint32 v, QString*) {
             // The round trip through quint16 restores negative angles: "FFA6" gives -90.
             e.setAngle(qint16(quint16(v)));
             return true;
         }},
        {61, 1,
         [&](quint32 v, QString*) {
             e.setHorzMirror(v != 0);
             return true;
         }},
        {62, 1,
         [&](quint32 v, QString*) {
             e.setVertMirror(v != 0);
             return true;
         }},
    };
    // Stops at the first bad field, leaving the earlier fields applied to e.
    return applyFields(text, fields, error);
}

QString FontToString(const TFont& f)
{
    // The GBK form is used only for its byte count; the name itself is written as Unicode text
    // after the header.
    const QByteArray face = TextCodec::toGbk(f.name());
    // Size is written in its 16-bit field even when negative, so the face name
    // always starts at position 33.
    return hex(quint32(f.color()), 8) + hex(quint32(f.height()), 8) + hex(quint16(f.size()), 4)
        + hex(quint16(f.pixelsPerInch()), 4) + hex(quint32(f.pitch()), 1) + hex(quint8(f.charset()), 2)
        + hex(quint32(f.style()), 1) + hex(quint16(face.size()), 4) + f.name();
}

bool StringToFont(const QString& text, TFont& f, QString* error)
{
    // Text with no characters past the 32-character header sets nothing and counts as success.
    if (text.size() <= 32) {
        return true;
    }
    quint32 storedSize = 0;
    const std::vector<TField> fields = {
        {1, 8,
         [&](quint32 v, QString*) {
             f.setColor(TColor(v));
             return true;
         }},
        {9, 8,
         [&](quint32 v, QString*) {
             // int() turns an 8-digit two's-complement value back into a negative height, e.g.
             // FFFFFFF0 gives -16.
             f.setHeight(int(v));
             return true;
         }},
        {17, 4,
         [&](quint32 v, QString*) {
             // The size waits for the pixels-per-inch field so both can be set, pixels per inch
             // first.
             storedSize = v;
             return true;
         }},
        // The stored point size wins, taken with the stored pixels per inch:
        // a font saved on a screen of another DPI keeps its size.
        {21, 4,
         [&](quint32 v, QString*) {
             f.setPixelsPerInch(int(v));
             // Through quint16 then qint16 a negative size comes back: FFF4 gives -12.
             f.setSize(qint16(quint16(storedSize)));
             return true;
         }},
        {25, 1,
         [&](quint32 v, QString*) {
             // A pitch above fpFixed falls back to fpDefault instead of being cast.
             f.setPitch(v <= quint32(fpFixed) ? TFontPitch(v) : fpDefault);
             return true;
         }},
        {26, 2,
         [&](quint32 v, QString*) {
             f.setCharset(int(v));
             return true;
         }},
        {28, 1,
         [&](quint32 v, QString*) {
             f.setStyle(int(v));
             return true;
         }},
        {29, 4,
         [&](quint32 v, QString*) {
             // The length counts bytes of the GBK code page, not characters.
             const QByteArray rest = TextCodec::toGbk(QStringView(text).mid(32));
             // The text after the header is encoded again and only the first v bytes are decoded;
             // a length longer than the tail takes all of it.
             f.setName(TextCodec::fromGbk(QByteArrayView(rest).first(qMin<qsizetype>(v, rest.size()))));
             return true;
         }},
    };
    return applyFields(text, fields, error);
}
