// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/template/ComponentStream.h"

#include "storage/TextCodec.h"

#include <QStringList>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace ComponentStream {

namespace {

constexpr char kSignature[] = "TPF0";

// Decides between the single-byte and UTF-16 encodings in TValue::String. Any code unit of 0x80 or
// more sends the text to UTF-16, and each half of a surrogate pair counts as such a unit.
bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

// The 80-bit x87 format: sign, 15-bit exponent (bias 16383), 64-bit
// mantissa with an explicit integer bit.
QByteArray toExtended(double value)
{
    QByteArray bytes(10, '\0');
    quint64 mantissa = 0;
    quint16 exponent = 0;
    const bool negative = std::signbit(value);
    // NaN is stored with the integer bit and the top fraction bit set, infinity with the integer
    // bit alone. fromExtended tells them apart by the fraction bits below the integer bit.
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (value != 0.0) {
        int e = 0;
        // frexp splits |value| into m times 2^e. Scaling m by 2^64 puts the mantissa in [2^63,
        // 2^64), so the integer bit is always bit 63 and the value fits quint64. For 1.0, m is 0.5
        // and e is 1, giving mantissa 0x8000000000000000 and biased exponent 16383.
        const double m = std::frexp(std::fabs(value), &e); // m in [0.5, 1)
        mantissa = quint64(std::ldexp(m, 64));
        // The format reads the mantissa as 1.xxx, one power of two above frexp's 0.xxx, hence e -
        // 1 before the bias.
        exponent = quint16(e - 1 + 16383);
    }
    // Taken from signbit, so -0.0 keeps its sign bit with zero exponent and mantissa.
    if (negative) {
        exponent |= 0x8000;
    }
    // The mantissa fills the first eight bytes and the sign and exponent the last two, both
    // little-endian.
    qToLittleEndian(mantissa, bytes.data());
    qToLittleEndian(exponent, bytes.data() + 8);
    return bytes;
}

double fromExtended(const QByteArray& bytes)
{
    if (bytes.size() != 10) {
        return 0.0;
    }
    const auto mantissa = qFromLittleEndian<quint64>(bytes.constData());
    const auto field = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const bool negative = (field & 0x8000) != 0;
    const int exponent = field & 0x7FFF;
    double value = 0.0;
    if (exponent == 0x7FFF) {
        // Shifting out the integer bit leaves only the fraction: zero means infinity, anything
        // else NaN.
        value =
            (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa != 0) {
        // The 64-bit mantissa is an integer with the binary point after bit 63, so 63 more comes
        // off the unbiased exponent. For example, 0x8000000000000000 with exponent 16383 gives
        // 2^63 times 2^-63 = 1.0. The conversion to double rounds to 53 significant bits.
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    }
    return negative ? -value : value;
}

void putShortString(QByteArray& out, const QByteArray& text)
{
    // Texts longer than kMaxShortString are cut to 255 bytes so the length fits the single length
    // byte.
    const QByteArray cut = text.left(kMaxShortString);
    out.append(char(quint8(cut.size())));
    out.append(cut);
}

template <typename T> void putInt(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    // Appends exactly sizeof(T) bytes in little-endian order, the layout readInt expects.
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void writeProperties(QByteArray& out, const std::vector<TProperty>& properties)
{
    // Each property is its short-string name followed by its tagged value.
    for (const TProperty& property : properties) {
        putShortString(out, property.name);
        WriteValue(out, property.value);
    }
    // The zero byte reads back as an empty name, which is how readProperties stops.
    out.append('\0');
}

void writeComponent(QByteArray& out, const TComponent& component)
{
    // Mirrors readComponent. The flags byte is written only when nonzero, and the child position
    // only when flag 0x02 is set.
    if (component.prefix != 0) {
        out.append(char(component.prefix));
        if (component.prefix & 0x02) {
            WriteValue(out, component.childPos);
        }
    }
    putShortString(out, component.className);
    putShortString(out, component.name);
    writeProperties(out, component.properties);
    for (const TComponent& child : component.children) {
        writeComponent(out, child);
    }
    // The zero byte ends the children list, matching the terminator readComponent peeks for.
    out.append('\0');
}

QString quoted(const QString& text)
{
    QString escaped = text;
    // A quote is doubled, and CR and LF leave the quotes as #13 and #10. So a'b, a newline, then c
    // becomes 'a''b'#10'c'.
    escaped.replace(u'\'', QStringLiteral("''"));
    escaped.replace(u'\r', QStringLiteral("'#13'"));
    escaped.replace(u'\n', QStringLiteral("'#10'"));
    return u'\'' + escaped + u'\'';
}

QString dumpProperties(const std::vector<TProperty>& properties, const QString& pad)
{
    QString text;
    for (const TProperty& property : properties) {
        // One "name = value" line per property, each prefixed with pad.
        text += pad + QString::fromLatin1(property.name) + QStringLiteral(" = ") + DumpValue(property.value) + u'\n';
    }
    return text;
}

} // namespace

// --- values ---------------------------------------------------------------------

TValue TValue::Integer(qint64 value)
{
    TValue v;
    v.integer = value;
    // Chooses the narrowest tag. 200 exceeds qint8's 127 but fits qint16, so it gets vaInt16,
    // while -128 stays vaInt8. The full value is kept in integer whichever tag is chosen.
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
        v.type = vaInt8;
    } else if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) {
        v.type = vaInt16;
    } else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        v.type = vaInt32;
    } else {
        v.type = vaInt64;
    }
    return v;
}

TValue TValue::Boolean(bool value)
{
    TValue v;
    v.type = value ? vaTrue : vaFalse;
    return v;
}

TValue TValue::Ident(const QByteArray& name)
{
    TValue v;
    v.type = vaIdent;
    v.data = name;
    return v;
}

TValue TValue::Set(std::vector<QByteArray> names)
{
    TValue v;
    v.type = vaSet;
    v.set = std::move(names);
    return v;
}

TValue TValue::String(const QString& text)
{
    TValue v;
    if (isAscii(text)) {
        // ASCII bytes decode identically under the GBK reading in toString, so the single-byte
        // form reads back unchanged. 256 ASCII characters already need vaLString.
        v.data = text.toLatin1();
        v.type = v.data.size() <= kMaxShortString ? vaString : vaLString;
    } else {
        v.type = vaWString;
        // Two bytes per UTF-16 code unit, little-endian, so data.size() is even for values built
        // here.
        v.data.resize(text.size() * 2);
        qToLittleEndian<quint16>(text.utf16(), text.size(), v.data.data());
    }
    return v;
}

TValue TValue::Binary(const QByteArray& bytes)
{
    TValue v;
    v.type = vaBinary;
    v.data = bytes;
    return v;
}

TValue TValue::Extended(double value)
{
    TValue v;
    v.type = vaExtended;
    v.data = toExtended(value);
    return v;
}

bool TValue::isInteger() const
{
    return type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64;
}

bool TValue::isString() const
{
    return type == vaString || type == vaLString || type == vaWString || type == vaUTF8String;
}

bool TValue::isFloat() const
{
    return type == vaExtended || type == vaDouble || type == vaSingle || type == vaDate || type == vaCurrency;
}

QString TValue::toString() const
{
    switch (type) {
    case vaString:
    case vaLString:
        // Short and long strings are taken as GBK bytes, while the UTF-8 tag is decoded as UTF-8.
        return TextCodec::fromGbk(data);
    case vaUTF8String:
        return QString::fromUtf8(data);
    case vaWString: {
        // One code unit per two bytes; an odd last byte is left out of the text.
        QString text(data.size() / 2, Qt::Uninitialized);
        qFromLittleEndian<quint16>(data.constData(), text.size(), text.data());
        return text;
    }
    default:
        return {};
    }
}

double TValue::toDouble() const
{
    switch (type) {
    case vaExtended:
        return fromExtended(data);
    case vaDouble:
    case vaDate:
        // Raw fields of the wrong size give 0.0 instead of being read. vaDate shares the double
        // layout and is returned as that number.
        return data.size() == 8 ? std::bit_cast<double>(qFromLittleEndian<quint64>(data.constData())) : 0.0;
    case vaSingle:
        return data.size() == 4 ? double(std::bit_cast<float>(qFromLittleEndian<quint32>(data.constData()))) : 0.0;
    case vaCurrency:
        // Currency is a 64-bit integer in ten-thousandths, so a stored 12345 gives 1.2345.
        return data.size() == 8 ? double(qFromLittleEndian<qint64>(data.constData())) / 10000.0 : 0.0;
    default:
        // Integer tags convert their value, while booleans, strings and the other tags give 0.0.
        return isInteger() ? double(integer) : 0.0;
    }
}

bool TValue::operator==(const TValue& other) const
{
    // Compares every field, including those the tag does not use, and compares floats by their raw
    // bytes.
    return type == other.type && integer == other.integer && data == other.data && set == other.set
        && list == other.list && items == other.items;
}

QString TComponent::nameText() const
{
    // The component name is stored as GBK bytes.
    return TextCodec::fromGbk(name);
}

// --- reader ---------------------------------------------------------------------

TReader::TReader(QByteArrayView data)
    : m_data(data)
{
}

bool TReader::fail(const QString& what)
{
    // Keeps only the first message, so the caller sees the innermost fault with the position where
    // it was detected. Always returns false so callers can write return fail(...).
    if (m_error.isEmpty()) {
        m_error = QStringLiteral("模板数据在第%1字节处有误：%2").arg(m_pos).arg(what);
    }
    return false;
}

bool TReader::need(qsizetype count)
{
    // Compares count with the bytes left rather than adding it to m_pos, so no sum can overflow. A
    // negative count also fails.
    if (count < 0 || count > m_data.size() - m_pos) {
        return fail(QStringLiteral("数据不完整（需要%1字节，只剩%2字节）").arg(count).arg(m_data.size() - m_pos));
    }
    return true;
}

bool TReader::readByte(quint8* value)
{
    if (!need(1)) {
        return false;
    }
    *value = quint8(m_data[m_pos++]);
    return true;
}

bool TReader::readShortString(QByteArray* text)
{
    quint8 length = 0;
    // A length byte (0 to 255) followed by that many bytes. An empty result is how property lists
    // and sets end.
    if (!readByte(&length) || !need(length)) {
        return false;
    }
    *text = m_data.sliced(m_pos, length).toByteArray();
    m_pos += length;
    return true;
}

bool TReader::readInt(int bytes, qint64* value)
{
    if (!need(bytes)) {
        return false;
    }
    const char* p = m_data.data() + m_pos;
    // Values are sign-extended little-endian. Any width other than 1, 2 or 4 is read as 8 bytes.
    switch (bytes) {
    case 1:
        *value = qint8(*p);
        break;
    case 2:
        *value = qFromLittleEndian<qint16>(p);
        break;
    case 4:
        *value = qFromLittleEndian<qint32>(p);
        break;
    default:
        *value = qFromLittleEndian<qint64>(p);
        break;
    }
    m_pos += bytes;
    return true;
}

// A 32-bit count of units of unit bytes that must fit in what is left.
bool TReader::readLength(qsizetype unit, qsizetype* length)
{
    qint64 count = 0;
    if (!readInt(4, &count)) {
        return false;
    }
    // Dividing the bytes left by unit before comparing avoids overflow in count times unit. With 7
    // bytes left and unit 2, at most 3 units pass, so the resulting length always fits the
    // remaining data.
    if (count < 0 || count > (m_data.size() - m_pos) / unit) {
        return fail(QStringLiteral("长度%1超出剩余数据").arg(count));
    }
    *length = qsizetype(count) * unit;
    return true;
}

bool TReader::ReadRecord(TComponent* component, QString* error)
{
    // Resets the error and the output, so repeated calls each start clean and continue at
    // position().
    m_error.clear();
    *component = TComponent();
    bool ok = need(4);
    // The signature is checked before it is consumed, so on a mismatch position() still points at
    // it.
    if (ok && m_data.sliced(m_pos, 4) != QByteArrayView(kSignature, 4)) {
        ok = fail(QStringLiteral("缺少记录标志TPF0"));
    }
    if (ok) {
        m_pos += 4;
        ok = readComponent(component, 0);
    }
    // error is filled only on failure and may be null.
    if (!ok && error) {
        *error = m_error;
    }
    return ok;
}

bool TReader::readComponent(TComponent* component, int depth)
{
    if (depth > kMaxDepth) {
        return fail(QStringLiteral("组件嵌套过深"));
    }
    if (!need(1)) {
        return false;
    }
    // Peeks without consuming. A byte with the high nibble set is a flags byte, anything else is
    // the class name's length, so a class name of 240 bytes or more cannot start a component.
    const auto first = quint8(m_data[m_pos]);
    if ((first & 0xF0) == 0xF0) {
        component->prefix = first;
        ++m_pos;
        if (first & 0x02) {
            if (!readValue(&component->childPos, depth + 1)) {
                return false;
            }
            // The position must be an 8-, 16- or 32-bit integer; a 64-bit one is refused.
            if (!component->childPos.isInteger() || component->childPos.type == vaInt64) {
                return fail(QStringLiteral("组件位置不是整数"));
            }
        }
    }
    if (!readShortString(&component->className)) {
        return false;
    }
    if (component->className.isEmpty()) {
        return fail(QStringLiteral("组件没有类名"));
    }
    if (!readShortString(&component->name) || !readProperties(&component->properties, depth)) {
        return false;
    }
    // Children follow until a zero byte. The terminator is only peeked, so a non-zero byte is left
    // for the child's own flags or class name.
    for (;;) {
        if (!need(1)) {
            return false;
        }
        if (m_data[m_pos] == '\0') {
            ++m_pos;
            return true;
        }
        component->children.emplace_back();
        if (!readComponent(&component->children.back(), depth + 1)) {
            return false;
        }
    }
}

bool TReader::readProperties(std::vector<TProperty>* properties, int depth)
{
    for (;;) {
        QByteArray name;
        if (!readShortString(&name)) {
            return false;
        }
        if (name.isEmpty()) {
            return true;
        }
        // Each entry is appended before its value is read, and the value is read in place.
        properties->push_back({name, {}});
        if (!readValue(&properties->back().value, depth + 1)) {
            return false;
        }
    }
}

bool TReader::readValue(TValue* value, int depth)
{
    quint8 tag = 0;
    if (!readByte(&tag)) {
        return false;
    }
    // Tags above vaDouble (21) are unknown. Stepping back makes the error position point at the
    // tag byte itself.
    if (tag > vaDouble) {
        --m_pos;
        return fail(QStringLiteral("未知的值类型%1").arg(tag));
    }
    return readValueOfType(TValueType(tag), value, depth);
}

bool TReader::readValueOfType(TValueType type, TValue* value, int depth)
{
    // The depth limit sits here because every value passes through this function, whether reached
    // from readValue or directly for collection orders.
    if (depth > kMaxDepth) {
        return fail(QStringLiteral("数据嵌套过深"));
    }
    value->type = type;
    qsizetype length = 0;
    switch (type) {
    case vaNull:
    case vaNil:
    case vaFalse:
    case vaTrue:
        return true;
    case vaInt8:
        return readInt(1, &value->integer);
    case vaInt16:
        return readInt(2, &value->integer);
    case vaInt32:
        return readInt(4, &value->integer);
    case vaInt64:
        return readInt(8, &value->integer);
    // Fixed-size and length-prefixed payloads only set length here. The shared tail after the
    // switch checks and copies that many raw bytes.
    case vaExtended:
        length = 10;
        break;
    case vaDouble:
    case vaDate:
    case vaCurrency:
        length = 8;
        break;
    case vaSingle:
        length = 4;
        break;
    case vaString:
    case vaIdent:
        return readShortString(&value->data);
    case vaLString:
    case vaUTF8String:
    case vaBinary:
        if (!readLength(1, &length)) {
            return false;
        }
        break;
    case vaWString:
        // Wide strings count UTF-16 units, so the byte length is twice the count.
        if (!readLength(2, &length)) {
            return false;
        }
        break;
    case vaSet:
        // Identifiers are read until an empty one.
        for (;;) {
            QByteArray name;
            if (!readShortString(&name)) {
                return false;
            }
            if (name.isEmpty()) {
                return true;
            }
            value->set.push_back(name);
        }
    case vaList:
        // Elements continue until a zero byte, which is also the vaNull tag, so a list cannot hold
        // a vaNull element. The zero is peeked, so a non-zero byte stays to be read as the
        // element's tag.
        for (;;) {
            if (!need(1)) {
                return false;
            }
            if (m_data[m_pos] == '\0') {
                ++m_pos;
                return true;
            }
            value->list.emplace_back();
            if (!readValue(&value->list.back(), depth + 1)) {
                return false;
            }
        }
    case vaCollection:
        // Each item may start with an 8- to 32-bit order value, then needs the vaList byte, then
        // properties ending in a zero. A vaNull byte where an item would start ends the
        // collection. For example, bytes 02 03 01 followed by properties give an item with order
        // 3.
        for (;;) {
            quint8 next = 0;
            if (!readByte(&next)) {
                return false;
            }
            if (next == vaNull) {
                return true;
            }
            TCollectionItem item;
            if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
                item.hasOrder = true;
                if (!readValueOfType(TValueType(next), &item.order, depth + 1) || !readByte(&next)) {
                    return false;
                }
            }
            if (next != vaList) {
                // Steps back so the error position points at the unexpected byte.
                --m_pos;
                return fail(QStringLiteral("集合项缺少开头标记"));
            }
            if (!readProperties(&item.properties, depth + 1)) {
                return false;
            }
            value->items.push_back(std::move(item));
        }
    }
    // Reached only by the fixed-size and length-prefixed tags, which set length above.
    if (!need(length)) {
        return false;
    }
    value->data = m_data.sliced(m_pos, length).toByteArray();
    m_pos += length;
    return true;
}

// --- writer ---------------------------------------------------------------------

void WriteValue(QByteArray& out, const TValue& value)
{
    // Writes the tag byte, then the payload in the layout readValueOfType expects. The tag decides
    // the integer width, and the value is cast to it.
    out.append(char(value.type));
    switch (value.type) {
    case vaInt8:
        putInt<qint8>(out, qint8(value.integer));
        break;
    case vaInt16:
        putInt<qint16>(out, qint16(value.integer));
        break;
    case vaInt32:
        putInt<qint32>(out, qint32(value.integer));
        break;
    case vaInt64:
        putInt<qint64>(out, value.integer);
        break;
    case vaString:
    case vaIdent:
        putShortString(out, value.data);
        break;
    case vaLString:
    case vaUTF8String:
    case vaBinary:
        putInt<qint32>(out, qint32(value.data.size()));
        out.append(value.data);
        break;
    case vaWString:
        // The count is in UTF-16 units, and an odd last byte is left out so the count and the
        // bytes agree.
        putInt<qint32>(out, qint32(value.data.size() / 2));
        out.append(value.data.left(value.data.size() / 2 * 2));
        break;
    case vaExtended:
    case vaDouble:
    case vaDate:
    case vaCurrency:
    case vaSingle:
        // Float payloads are written raw, so data must already hold the tag's byte count (10, 8 or
        // 4) to read back.
        out.append(value.data);
        break;
    case vaSet:
        for (const QByteArray& name : value.set) {
            putShortString(out, name);
        }
        out.append('\0');
        break;
    case vaList:
        for (const TValue& item : value.list) {
            WriteValue(out, item);
        }
        out.append('\0');
        break;
    case vaCollection:
        for (const TCollectionItem& item : value.items) {
            if (item.hasOrder) {
                // The order goes before the vaList marker, matching the reader, which looks for an
                // integer tag first.
                WriteValue(out, item.order);
            }
            out.append(char(vaList));
            writeProperties(out, item.properties);
        }
        // This zero is the vaNull byte that ends the collection.
        out.append('\0');
        break;
    case vaNull:
    case vaNil:
    case vaFalse:
    case vaTrue:
        break;
    }
}

void WriteRecord(QByteArray& out, const TComponent& component)
{
    // Only the four signature characters are written, then the component tree.
    out.append(kSignature, 4);
    writeComponent(out, component);
}

// --- text -----------------------------------------------------------------------

QString DumpValue(const TValue& value)
{
    switch (value.type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        return QString::number(value.integer);
    case vaExtended:
    case vaDouble:
    case vaSingle:
    case vaDate:
    case vaCurrency:
        // Seventeen significant digits let a double be read back exactly. Currency shows its
        // scaled value.
        return QString::number(value.toDouble(), 'g', 17);
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
        return quoted(value.toString());
    case vaIdent:
        // Identifiers are shown without quotes.
        return QString::fromLatin1(value.data);
    case vaFalse:
        return QStringLiteral("False");
    case vaTrue:
        return QStringLiteral("True");
    case vaNull:
        return QStringLiteral("Null");
    case vaNil:
        return QStringLiteral("nil");
    case vaBinary:
        // Binary is shown as uppercase hex in braces, two digits per byte.
        return u'{' + QString::fromLatin1(value.data.toHex().toUpper()) + u'}';
    case vaSet: {
        QStringList names;
        for (const QByteArray& name : value.set) {
            names << QString::fromLatin1(name);
        }
        return u'[' + names.join(QStringLiteral(", ")) + u']';
    }
    case vaList: {
        QStringList items;
        for (const TValue& item : value.list) {
            items << DumpValue(item);
        }
        return u'(' + items.join(u' ') + u')';
    }
    case vaCollection: {
        // A collection reads as "<", then per item " item", an optional "[order]", " name=value"
        // per property and " end", and finally " >".
        QString text = QStringLiteral("<");
        for (const TCollectionItem& item : value.items) {
            text += QStringLiteral(" item");
            if (item.hasOrder) {
                text += u'[' + DumpValue(item.order) + u']';
            }
            for (const TProperty& property : item.properties) {
                text += u' ' + QString::fromLatin1(property.name) + u'=' + DumpValue(property.value);
            }
            text += QStringLiteral(" end");
        }
        return text + QStringLiteral(" >");
    }
    }
    return {};
}

QString Dump(const TComponent& component, int indent)
{
    // Two spaces per level; properties are indented one level deeper than their object line.
    const QString pad(indent * 2, u' ');
    QString text = pad + QStringLiteral("object ") + component.nameText() + QStringLiteral(": ")
        + QString::fromLatin1(component.className) + u'\n';
    text += dumpProperties(component.properties, pad + QStringLiteral("  "));
    for (const TComponent& child : component.children) {
        text += Dump(child, indent + 1);
    }
    return text + pad + QStringLiteral("end\n");
}

} // namespace ComponentStream
