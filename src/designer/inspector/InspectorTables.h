// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TextTypes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The fixed vocabulary of the object inspector: which properties it lists
// and under which captions, and the Chinese names of Boolean, colour and
// enumeration values. The grid reads the element classes through their
// meta-objects and looks every name up here, so no element class needs code
// of its own to appear in the inspector.
namespace InspectorTables {

struct TValueName
{
    QString identifier;
    QString shown;
};

// Caption of a listed property; empty when the property is not listed.
// Names compare without regard to case.
QString PropertyCaption(QByteArrayView name);
bool IsListed(QByteArrayView name);

// Whether the property holds a colour value (TColor is an int to the
// meta-object, so colour properties are known by name).
bool IsColorProperty(QByteArrayView name);

// The shown names of a value type, in table order: "Boolean", "TColor" or an
// enumeration's name ("TRollMode"). Empty for a type without names.
const QList<TValueName>& ValueNames(QByteArrayView typeName);
// Identifier -> shown name; the identifier itself when it has none.
QString ShownName(QByteArrayView typeName, const QString& identifier);
// Shown name -> identifier; any other text passes unchanged.
QString Identifier(QByteArrayView typeName, const QString& text);

// Colour values as identifiers: "$00BBGGRR" (negative system colours as
// "$FFxxxxxx"). Parsing accepts that form, "0x..." / "#RRGGBB" and decimal.
QString ColorIdent(TColor color);
// What the grid shows for a colour: its name when it has one, else "#RRGGBB"
// (a system colour with a flag in the high byte keeps its "$" form).
QString ColorText(TColor color);
bool ParseColor(const QString& text, TColor* color);

// The captions of the font style bits and their identifiers, bit 0 first.
QString StyleCaption(const QString& identifier);
// A set text ("[fsBold,fsItalic]") with its identifiers replaced by their
// captions.
QString SetText(const QStringList& identifiers, int bits);

// Hints shown in place of object values.
QString ObjectHint(QByteArrayView typeName);

// The font charsets offered for "Charset": identifier and value.
const QList<QPair<QString, int>>& Charsets();

// The placeholders the text editor offers, name (between the braces) and
// description, in order.
const QList<QPair<QString, QString>>& Placeholders();

} // namespace InspectorTables
