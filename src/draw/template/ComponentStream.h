// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The binary component stream of scene templates: a "TPF0" signature, then
// one component with its class name, component name, (name, typed value)
// properties ended by an empty name and its children ended by an empty entry.
//
// The tree below keeps every value with the tag it was stored with, so a
// record read and written again gives the same bytes. Templates travel in
// configuration packs: the reader checks every length against the bytes
// left, caps the nesting depth and never allocates from an unchecked size.
namespace ComponentStream {

enum TValueType : quint8 {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Deeper nesting (components in components, lists in lists) is refused.
constexpr int kMaxDepth = 32;
// Identifiers, property names and short strings hold at most 255 bytes.
constexpr int kMaxShortString = 255;

struct TProperty;
struct TCollectionItem;

struct TValue
{
    TValueType type = vaNull;
    qint64 integer = 0; // vaInt8 .. vaInt64
    QByteArray data; // strings as stored, identifiers, binary, raw floats
    std::vector<QByteArray> set; // vaSet: the identifiers
    std::vector<TValue> list; // vaList
    std::vector<TCollectionItem> items; // vaCollection

    static TValue Integer(qint64 value); // the smallest tag that holds it
    static TValue Boolean(bool value);
    static TValue Ident(const QByteArray& name);
    static TValue Set(std::vector<QByteArray> names);
    // ASCII text as a short or long ANSI string, anything else as UTF-16.
    static TValue String(const QString& text);
    static TValue Binary(const QByteArray& bytes);
    static TValue Extended(double value);

    bool isInteger() const;
    bool isString() const;
    bool isFloat() const;
    bool isBoolean() const { return type == vaTrue || type == vaFalse; }
    // The text of any string tag (ANSI strings are GBK).
    QString toString() const;
    double toDouble() const;

    bool operator==(const TValue& other) const;
};

struct TProperty
{
    QByteArray name; // dotted for properties of nested objects ("Font.Name")
    TValue value;
    bool operator==(const TProperty& other) const = default;
};

struct TCollectionItem
{
    bool hasOrder = false; // an item may carry its index in front
    TValue order;
    std::vector<TProperty> properties;
    bool operator==(const TCollectionItem& other) const = default;
};

struct TComponent
{
    quint8 prefix = 0; // filer flags byte (0xF0 | flags), 0 when absent
    TValue childPos; // with the child-position flag
    QByteArray className;
    QByteArray name;
    std::vector<TProperty> properties;
    std::vector<TComponent> children;

    QString nameText() const;
    bool operator==(const TComponent& other) const = default;
};

// Reads records one after another from a block of bytes.
class TReader
{
public:
    explicit TReader(QByteArrayView data);

    // One record: the signature and one component with its children.
    bool ReadRecord(TComponent* component, QString* error);
    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    QByteArrayView rest() const { return m_data.sliced(m_pos); }

private:
    bool fail(const QString& what);
    bool need(qsizetype count);
    bool readByte(quint8* value);
    bool readShortString(QByteArray* text);
    bool readInt(int bytes, qint64* value);
    bool readLength(qsizetype unit, qsizetype* length);
    bool readComponent(TComponent* component, int depth);
    bool readValue(TValue* value, int depth);
    bool readValueOfType(TValueType type, TValue* value, int depth);
    bool readProperties(std::vector<TProperty>* properties, int depth);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    QString m_error;
};

// Appends one record (signature and component) to out.
void WriteRecord(QByteArray& out, const TComponent& component);
void WriteValue(QByteArray& out, const TValue& value);

// A readable text of a component tree: "object Name: Class", one property a
// line, nested components indented, "end".
QString Dump(const TComponent& component, int indent = 0);
QString DumpValue(const TValue& value);

} // namespace ComponentStream
