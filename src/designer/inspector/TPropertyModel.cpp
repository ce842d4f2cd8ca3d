// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPropertyModel.h"

#include "InspectorTables.h"
#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/ui/TColorItems.h"

#include <QColor>
#include <QWidget>

#include <algorithm>
#include <functional>

#include <limits>

using namespace InspectorTables;

// One node of the row tree. The root holds the top-level properties. number is the node's position
// among its parent's children; index() and parent() rely on it. path lists property names from the
// top-level property down, for example {"Font", "Color"}.
struct TPropertyModel::TRow
{
    TRow* parent = nullptr;
    std::vector<std::unique_ptr<TRow>> children;
    int number = 0;
    QList<QByteArray> path;
    QString caption;
    TPropertyKind kind = TPropertyKind::pkObject;
    // For a nested row, this is the property of the gadget type, not of the inspected object.
    QMetaProperty property; // invalid for set elements
    // Filled only for pkSet rows; element i stands for bit i.
    QStringList setNames; // the bit names of a set
    int bit = -1; // a set element's bit
};

namespace {

bool isQtOwnProperty(const QMetaProperty& property)
{
    // QWidget's own "width", "font", ... would otherwise match the captions,
    // which compare without regard to case.
    const QMetaObject* owner = property.enclosingMetaObject();
    // Only properties declared by QObject or QWidget themselves are skipped. Properties of any
    // subclass remain.
    return owner == &QObject::staticMetaObject || owner == &QWidget::staticMetaObject;
}

// A string is a font name when it is "Name" inside TFont (exact case), or any property called
// "FontName" in any case.
bool isFontName(const QMetaObject* owner, const QMetaProperty& property)
{
    const QByteArrayView name(property.name());
    return (owner == &TFont::staticMetaObject && name == "Name") || name.compare("FontName", Qt::CaseInsensitive) == 0;
}

// Reads the class info "Set:<property>" as a comma list of bit names. For example,
// "fsBold,fsItalic" gives two elements, bit 0 first; empty parts are dropped.
QStringList setNamesOf(const QMetaObject* owner, const QMetaProperty& property)
{
    const int info = owner->indexOfClassInfo(QByteArray(QByteArray("Set:") + property.name()).constData());
    if (info < 0) {
        return {};
    }
    return QString::fromLatin1(owner->classInfo(info).value()).split(u',', Qt::SkipEmptyParts);
}

// The names a class keeps in templates (its class info "StoredProperties");
// empty when it names none. A property inherited but not kept, such as the
// caption of a light board, would be lost on saving, so it is not shown.
QList<QByteArray> storedNames(const QMetaObject* meta)
{
    const int info = meta->indexOfClassInfo("StoredProperties");
    return info < 0 ? QList<QByteArray>() : QByteArray(meta->classInfo(info).value()).split(',');
}

// A class without a "StoredProperties" list shows all its listed properties.
bool shownOn(const QMetaObject* meta, const QByteArray& name)
{
    const QList<QByteArray> stored = storedNames(meta);
    return stored.isEmpty() || stored.contains(name);
}

// The order of the tests decides the kind. The three value types come before the gadget test, so a
// TFont is pkFont, not pkObject. A set is recognised by its class info only after the enumeration
// and Boolean tests. Anything not matched otherwise becomes pkInteger.
TPropertyKind kindOf(const QMetaObject* owner, const QMetaProperty& property)
{
    const QMetaType type = property.metaType();
    const QByteArrayView name(property.name());
    if (type == QMetaType::fromType<TFont>()) {
        return TPropertyKind::pkFont;
    }
    if (type == QMetaType::fromType<TAEffect>()) {
        return TPropertyKind::pkEffect;
    }
    if (type == QMetaType::fromType<TColorItems>()) {
        return TPropertyKind::pkColorItems;
    }
    if (type.flags() & QMetaType::IsGadget) {
        return TPropertyKind::pkObject;
    }
    if (property.isEnumType()) {
        return TPropertyKind::pkEnum;
    }
    if (type.id() == QMetaType::Bool) {
        return TPropertyKind::pkBoolean;
    }
    if (!setNamesOf(owner, property).isEmpty()) {
        return TPropertyKind::pkSet;
    }
    if (type.id() == QMetaType::QString) {
        if (isFontName(owner, property)) {
            return TPropertyKind::pkFontName;
        }
        if (name.compare("Caption", Qt::CaseInsensitive) == 0) {
            return TPropertyKind::pkCaption;
        }
        if (name.compare("PictureName", Qt::CaseInsensitive) == 0) {
            return TPropertyKind::pkFileName;
        }
        return TPropertyKind::pkString;
    }
    // TColor reaches the meta-object as an int, so colours can only be recognised by name.
    if (IsColorProperty(name)) {
        return TPropertyKind::pkColor;
    }
    if (name.compare("Charset", Qt::CaseInsensitive) == 0) {
        return TPropertyKind::pkCharset;
    }
    return TPropertyKind::pkInteger;
}

// Used by setValue to compare numbers by value, whatever integer type each side carries.
bool isNumeric(const QMetaType& type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

// These six kinds get the "..." button and the double-click dialog. pkColor is the only one that
// also has an editable in-place list.
bool TPropertyModel::HasDialog(TPropertyKind kind)
{
    return kind == TPropertyKind::pkFont || kind == TPropertyKind::pkEffect || kind == TPropertyKind::pkColorItems
        || kind == TPropertyKind::pkCaption || kind == TPropertyKind::pkFileName || kind == TPropertyKind::pkColor;
}

TPropertyModel::TPropertyModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<TRow>())
{
}

TPropertyModel::~TPropertyModel() = default;

// Long falls under the default 32-bit range, and ULong is treated like UInt. For example, UChar
// gives 0..255 and Short gives -32768..32767.
std::pair<qint64, qint64> TPropertyModel::IntegerRange(const QMetaType& type)
{
    switch (type.id()) {
    case QMetaType::UChar:
        return {0, 255};
    case QMetaType::Char:
    case QMetaType::SChar:
        return {-128, 127};
    case QMetaType::Short:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case QMetaType::UShort:
        return {0, std::numeric_limits<quint16>::max()};
    case QMetaType::UInt:
    case QMetaType::ULong:
        return {0, std::numeric_limits<quint32>::max()};
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    default:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

std::pair<qint64, qint64> TPropertyModel::integerRange(const QModelIndex& index) const
{
    const TRow* row = rowOf(index);
    // Set elements have no property of their own, so they get {0, 0}.
    return row && row->property.isValid() ? IntegerRange(row->property.metaType()) : std::pair<qint64, qint64>{0, 0};
}

// The model is reset: the old rows and their indexes are dropped, and the previous objects lose
// the destroyed connection made below. Without this, a reselected object would be connected twice.
// Null entries are skipped.
void TPropertyModel::SetObjects(const QList<QObject*>& objects)
{
    beginResetModel();
    for (const QPointer<QObject>& object : std::as_const(m_objects)) {
        if (object) {
            disconnect(object, &QObject::destroyed, this, nullptr);
        }
    }
    m_objects.clear();
    for (QObject* object : objects) {
        if (object) {
            m_objects.append(object);
            // An element deleted in the designer leaves the grid at once.
            connect(object, &QObject::destroyed, this, [this](QObject* gone) {
                QList<QObject*> rest;
                for (const QPointer<QObject>& kept : std::as_const(m_objects)) {
                    if (kept && kept.data() != gone) {
                        rest.append(kept.data());
                    }
                }
                SetObjects(rest);
            });
        }
    }
    m_root = std::make_unique<TRow>();
    if (!m_objects.isEmpty()) {
        // Rows are built from the class of the first object only. Each other object can then only
        // remove rows.
        buildRows(m_root.get(), m_objects.first()->metaObject(), {});
        // Several objects: only the properties every one of them has.
        auto& rows = m_root->children;
        // A top-level row is dropped when any object lacks the property, has it with another type,
        // or does not store it. Nested rows go with their parent. For example, a text element with
        // a picture element keeps only the properties both of them share.
        std::erase_if(rows, [this](const std::unique_ptr<TRow>& row) {
            for (const QPointer<QObject>& object : std::as_const(m_objects)) {
                const QMetaObject* meta = object->metaObject();
                const int index = meta->indexOfProperty(row->path.first().constData());
                if (index < 0 || meta->property(index).metaType() != row->property.metaType()
                    || !shownOn(meta, row->path.first())) {
                    return true;
                }
            }
            return false;
        });
        // Erasing leaves gaps in the numbering. number must equal the position again, or index()
        // and parent() would disagree.
        for (int i = 0; i < int(rows.size()); ++i) {
            rows[size_t(i)]->number = i;
        }
    }
    endResetModel();
}

// prefix is the path of the enclosing row and is empty at the top level. Rows keep the
// meta-object's property order.
void TPropertyModel::buildRows(TRow* parent, const QMetaObject* meta, const QList<QByteArray>& prefix)
{
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (isQtOwnProperty(property) || !property.isWritable()) {
            continue;
        }
        const TPropertyKind kind = kindOf(meta, property);
        const QByteArray name(property.name());
        // Font names skip the caption table check. The "StoredProperties" filter applies only at
        // the top level, because nested gadgets have their own meta-objects.
        if ((kind != TPropertyKind::pkFontName && !IsListed(name)) || (prefix.isEmpty() && !shownOn(meta, name))) {
            continue;
        }
        // A font's raw pixel height says what its size in points says, and
        // its Windows charset changes nothing in the drawing: both stay as
        // stored, only the points are offered.
        if (meta == &TFont::staticMetaObject && (name == "Height" || name == "Charset")) {
            continue;
        }
        auto row = std::make_unique<TRow>();
        row->parent = parent;
        row->number = int(parent->children.size());
        row->path = prefix;
        row->path.append(name);
        // Both TFont's "Name" and "FontName" take their caption from "FontName".
        row->caption = PropertyCaption(kind == TPropertyKind::pkFontName ? QByteArrayView("FontName") : name);
        row->kind = kind;
        row->property = property;
        // A set row gets one child per bit name. The children carry no property and are read and
        // written through the parent's path.
        if (kind == TPropertyKind::pkSet) {
            row->setNames = setNamesOf(meta, property);
            for (int bit = 0; bit < row->setNames.size(); ++bit) {
                auto element = std::make_unique<TRow>();
                element->parent = row.get();
                element->number = bit;
                element->path = row->path;
                element->path.append(row->setNames.at(bit).toLatin1());
                element->caption = StyleCaption(row->setNames.at(bit));
                element->kind = TPropertyKind::pkSetElement;
                element->bit = bit;
                row->children.push_back(std::move(element));
            }
        } else if (const QMetaObject* nested = property.metaType().metaObject(); nested
                   && (kind == TPropertyKind::pkObject || kind == TPropertyKind::pkFont
                       || kind == TPropertyKind::pkEffect)) {
            buildRows(row.get(), nested, row->path);
        }
        parent->children.push_back(std::move(row));
    }
}

// Destroyed objects are left out, so the result can be shorter than the list passed to SetObjects.
QList<QObject*> TPropertyModel::Objects() const
{
    QList<QObject*> out;
    for (const QPointer<QObject>& object : m_objects) {
        if (object) {
            out.append(object.data());
        }
    }
    return out;
}

void TPropertyModel::Refresh()
{
    announceAll();
}

// Announces every value cell at every level as changed. The tree's shape stays the same, so open
// editors and expanded rows remain.
void TPropertyModel::announceAll()
{
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        const int rows = rowCount(parent);
        if (rows == 0) {
            return;
        }
        Q_EMIT dataChanged(index(0, 1, parent), index(rows - 1, 1, parent));
        for (int i = 0; i < rows; ++i) {
            walk(index(i, 0, parent));
        }
    };
    walk({});
}

TPropertyModel::TRow* TPropertyModel::rowOf(const QModelIndex& index) const
{
    // internalPointer is the TRow. It stays valid only until the next SetObjects.
    return index.isValid() ? static_cast<TRow*>(index.internalPointer()) : nullptr;
}

TPropertyKind TPropertyModel::kind(const QModelIndex& index) const
{
    const TRow* row = rowOf(index);
    // An invalid index reads as pkObject, a kind that is not editable and has no dialog.
    return row ? row->kind : TPropertyKind::pkObject;
}

QByteArray TPropertyModel::propertyPath(const QModelIndex& index) const
{
    const TRow* row = rowOf(index);
    return row ? row->path.join('.') : QByteArray();
}

// Looks up a dotted path one level at a time, in any case. For example, "font.color" finds Font,
// then Color under it. A missing step gives an invalid index.
QModelIndex TPropertyModel::indexOf(const QByteArray& path, int column) const
{
    const QList<QByteArray> names = path.split('.');
    const TRow* level = m_root.get();
    const TRow* found = nullptr;
    for (const QByteArray& name : names) {
        found = nullptr;
        for (const auto& child : level->children) {
            if (child->path.last().compare(name, Qt::CaseInsensitive) == 0) {
                found = child.get();
                break;
            }
        }
        if (!found) {
            return {};
        }
        level = found;
    }
    return found ? createIndex(found->number, column, found) : QModelIndex();
}

// The first name is read from the QObject. Each following name is read from the gadget value
// before it. A name the gadget does not have makes the whole result invalid.
QVariant TPropertyModel::ReadPath(const QObject* object, const QList<QByteArray>& path)
{
    if (!object || path.isEmpty()) {
        return {};
    }
    QVariant value = object->property(path.first().constData());
    for (qsizetype i = 1; i < path.size() && value.isValid(); ++i) {
        const QMetaObject* meta = value.metaType().metaObject();
        const int index = meta ? meta->indexOfProperty(path.at(i).constData()) : -1;
        if (index < 0) {
            return {};
        }
        value = meta->property(index).readOnGadget(value.constData());
    }
    return value;
}

// The gadgets are values, so a nested property is written by rebuilding the chain. For Font.Color,
// chain is {font, color}; color is replaced, written into font, and font is set on the object.
bool TPropertyModel::WritePath(QObject* object, const QList<QByteArray>& path, const QVariant& value)
{
    if (!object || path.isEmpty()) {
        return false;
    }
    // Read the chain of nested values, replace the last and write each one
    // back into the one holding it, the outermost into the object.
    std::vector<QVariant> chain{object->property(path.first().constData())};
    std::vector<QMetaProperty> steps;
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QMetaObject* meta = chain.back().metaType().metaObject();
        const int index = meta ? meta->indexOfProperty(path.at(i).constData()) : -1;
        if (index < 0) {
            return false;
        }
        steps.push_back(meta->property(index));
        chain.push_back(steps.back().readOnGadget(chain.back().constData()));
    }
    chain.back() = value;
    // Works from the innermost holder outward. Any refused step aborts before the object is
    // touched.
    for (size_t i = chain.size() - 1; i > 0; --i) {
        if (!steps[i - 1].writeOnGadget(chain[i - 1].data(), chain[i])) {
            return false;
        }
    }
    return object->setProperty(path.first().constData(), chain.front());
}

// The value of the first object stands for all. A set element reads its parent's set and returns
// its own bit as a bool.
QVariant TPropertyModel::value(const QModelIndex& index) const
{
    const TRow* row = rowOf(index);
    const QList<QObject*> objects = Objects();
    if (!row || objects.isEmpty()) {
        return {};
    }
    if (row->kind == TPropertyKind::pkSetElement) {
        const int bits = ReadPath(objects.first(), row->parent->path).toInt();
        return bool(bits & (1 << row->bit));
    }
    return ReadPath(objects.first(), row->path);
}

// A single object always agrees with itself. QVariant equality decides whether objects agree.
bool TPropertyModel::sameOnAll(const TRow& row) const
{
    const QList<QObject*> objects = Objects();
    const QList<QByteArray>& path = row.kind == TPropertyKind::pkSetElement ? row.parent->path : row.path;
    const QVariant first = ReadPath(objects.value(0), path);
    for (qsizetype i = 1; i < objects.size(); ++i) {
        if (ReadPath(objects.at(i), path) != first) {
            return false;
        }
    }
    return true;
}

// The text shown in column 1. Font, effect and colour lists show a hint; nested groups show
// nothing.
QString TPropertyModel::displayText(const TRow& row) const
{
    const QModelIndex at = createIndex(row.number, 1, const_cast<TRow*>(&row));
    const QVariant v = value(at);
    switch (row.kind) {
    case TPropertyKind::pkFont:
    case TPropertyKind::pkEffect:
    case TPropertyKind::pkColorItems:
        return ObjectHint(row.property.metaType().name());
    case TPropertyKind::pkObject:
        return {};
    default:
        break;
    }
    // Differing values, or a path that cannot be read, show an empty cell. setModelData treats
    // that empty text as no edit.
    if (!v.isValid() || !sameOnAll(row)) {
        return {};
    }
    switch (row.kind) {
    case TPropertyKind::pkInteger:
        return QString::number(v.toLongLong());
    case TPropertyKind::pkBoolean:
    case TPropertyKind::pkSetElement:
        return ShownName("Boolean", v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    case TPropertyKind::pkEnum: {
        const QMetaEnum meta = row.property.enumerator();
        const char* key = meta.valueToKey(v.toInt());
        // An enumeration value with no key is shown as its number.
        return key ? ShownName(meta.enumName(), QString::fromLatin1(key)) : QString::number(v.toInt());
    }
    case TPropertyKind::pkColor:
        return ColorText(TColor(v.toLongLong()));
    case TPropertyKind::pkSet:
        return SetText(row.setNames, v.toInt());
    case TPropertyKind::pkCharset:
        for (const auto& [name, code] : Charsets()) {
            if (code == v.toInt()) {
                return name;
            }
        }
        return QString::number(v.toInt());
    case TPropertyKind::pkCaption: {
        // One line in the grid; the text editor shows every line.
        QString text = v.toString();
        // For example, "a\r\nb" shows as "a b". The value itself keeps its line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
        return text;
    }
    default:
        return v.toString();
    }
}

// Only the Font.Color row gets the note. It is added when any inspected object has an effect with
// an enabled gradient.
QString TPropertyModel::noteText(const TRow& row) const
{
    // A text's colour is not drawn while its effect paints a gradient.
    if (row.kind != TPropertyKind::pkColor || row.path != QList<QByteArray>{"Font", "Color"}) {
        return {};
    }
    for (const QObject* object : Objects()) {
        const QVariant effect = ReadPath(object, {"Effect"});
        if (effect.metaType() == QMetaType::fromType<TAEffect>() && effect.value<TAEffect>().gradual().enabled()) {
            return QStringLiteral("（被渐变色覆盖）");
        }
    }
    return {};
}

// The texts offered by the fixed lists, in table order. Kinds without a list get none.
QStringList TPropertyModel::pickList(const QModelIndex& index) const
{
    const TRow* row = rowOf(index);
    if (!row) {
        return {};
    }
    QStringList out;
    auto shownNames = [&out](QByteArrayView type) {
        for (const TValueName& name : ValueNames(type)) {
            out << name.shown;
        }
    };
    switch (row->kind) {
    case TPropertyKind::pkBoolean:
    case TPropertyKind::pkSetElement:
        shownNames("Boolean");
        break;
    case TPropertyKind::pkColor:
        shownNames("TColor");
        break;
    case TPropertyKind::pkEnum: {
        const QMetaEnum meta = row->property.enumerator();
        // An enumeration without names in the table offers its raw keys. Identifier() then passes
        // them through unchanged.
        if (ValueNames(meta.enumName()).isEmpty()) {
            for (int i = 0; i < meta.keyCount(); ++i) {
                out << QString::fromLatin1(meta.key(i));
            }
        } else {
            shownNames(meta.enumName());
        }
        break;
    }
    case TPropertyKind::pkCharset:
        for (const auto& entry : Charsets()) {
            out << entry.first;
        }
        break;
    default:
        break;
    }
    return out;
}

// Parses text typed or picked in an editor. On refusal it writes a user message through error,
// when error is given.
bool TPropertyModel::setValueText(const QModelIndex& index, const QString& text, QString* error)
{
    const TRow* row = rowOf(index);
    if (!row) {
        return false;
    }
    auto invalid = [&](const QString& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    const QString invalidValue = QStringLiteral("“%1”不是有效的%2。").arg(text, row->caption);
    switch (row->kind) {
    case TPropertyKind::pkInteger: {
        bool ok = false;
        // For example, "300" on a UChar row parses, but is refused as outside 0..255. Surrounding
        // spaces are ignored.
        const qint64 number = text.trimmed().toLongLong(&ok);
        const auto [low, high] = IntegerRange(row->property.metaType());
        if (!ok) {
            return invalid(invalidValue);
        }
        if (number < low || number > high) {
            return invalid(QStringLiteral("%1的值必须在 %2 到 %3 之间。").arg(row->caption).arg(low).arg(high));
        }
        return setValue(index, number);
    }
    case TPropertyKind::pkBoolean:
    case TPropertyKind::pkSetElement: {
        // A shown name becomes "True" or "False". Typing "true" in any case works as well.
        const QString ident = Identifier("Boolean", text.trimmed());
        if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return setValue(index, true);
        }
        if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return setValue(index, false);
        }
        return invalid(invalidValue);
    }
    case TPropertyKind::pkEnum: {
        const QMetaEnum meta = row->property.enumerator();
        const QString ident = Identifier(meta.enumName(), text.trimmed());
        bool ok = false;
        const int number = meta.keyToValue(ident.toLatin1().constData(), &ok);
        return ok ? setValue(index, number) : invalid(invalidValue);
    }
    case TPropertyKind::pkColor: {
        TColor color = 0;
        if (!ParseColor(Identifier("TColor", text.trimmed()), &color)) {
            return invalid(QStringLiteral("“%1”不是有效的颜色值。").arg(text));
        }
        return setValue(index, color);
    }
    case TPropertyKind::pkCharset: {
        // A charset name from the table, in any case, or any number from 0 to 255.
        for (const auto& [name, code] : Charsets()) {
            if (name.compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                return setValue(index, code);
            }
        }
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        return ok && code >= 0 && code <= 255 ? setValue(index, code) : invalid(invalidValue);
    }
    case TPropertyKind::pkString:
    case TPropertyKind::pkFontName:
    case TPropertyKind::pkCaption:
    case TPropertyKind::pkFileName:
        return setValue(index, text);
    default:
        // Objects, sets, fonts, effects and colour lists cannot take text.
        return invalid(QStringLiteral("%1请双击后在对话框中设置。").arg(row->caption));
    }
}

// Writes one value to every inspected object along the row's path. It also returns true when
// nothing needed to change.
bool TPropertyModel::setValue(const QModelIndex& index, const QVariant& value)
{
    const TRow* row = rowOf(index);
    const QList<QObject*> objects = Objects();
    if (!row || objects.isEmpty()) {
        return false;
    }
    const bool element = row->kind == TPropertyKind::pkSetElement;
    const QList<QByteArray>& path = element ? row->parent->path : row->path;

    // The value for one object; a set element toggles its bit in that
    // object's own set.
    auto valueFor = [&](const QObject* object) {
        if (!element) {
            return value;
        }
        const int bits = ReadPath(object, path).toInt();
        // For example, bits 0b01 with bit 1 set to true give 0b11. Each object keeps its other
        // bits.
        return QVariant(value.toBool() ? bits | (1 << row->bit) : bits & ~(1 << row->bit));
    };
    // Numbers and enumerations compare by 64-bit value, whatever type the given value carries.
    // Other values are converted to the current type first; a failed conversion counts as
    // different.
    auto holds = [&](const QObject* object, const QVariant& wanted) {
        const QVariant current = ReadPath(object, path);
        if (isNumeric(current.metaType()) || current.metaType().flags() & QMetaType::IsEnumeration) {
            return current.toLongLong() == wanted.toLongLong();
        }
        QVariant converted = wanted;
        return converted.convert(current.metaType()) && converted == current;
    };
    // Committing an editor without changing it is no edit.
    if (std::all_of(objects.cbegin(), objects.cend(), [&](const QObject* o) { return holds(o, valueFor(o)); })) {
        return true;
    }

    // BeforePropertyEdit fires once, before the first write. PropertyEdited fires per object with
    // the top-level name, even when that write failed. A failure does not stop the remaining
    // objects.
    Q_EMIT BeforePropertyEdit();
    bool ok = true;
    for (QObject* object : objects) {
        ok = WritePath(object, path, valueFor(object)) && ok;
        Q_EMIT PropertyEdited(object, path.first());
    }
    announceAll();
    return ok;
}

// Sets top-level properties by name on every object, without the no-change test or nested paths.
// All of them are announced after one BeforePropertyEdit.
void TPropertyModel::setObjectProperties(const QList<QPair<QByteArray, QVariant>>& values)
{
    const QList<QObject*> objects = Objects();
    if (objects.isEmpty() || values.isEmpty()) {
        return;
    }
    Q_EMIT BeforePropertyEdit();
    for (QObject* object : objects) {
        for (const auto& [name, value] : values) {
            object->setProperty(name.constData(), value);
            Q_EMIT PropertyEdited(object, name);
        }
    }
    announceAll();
}

// Both columns of a row carry the same TRow pointer.
QModelIndex TPropertyModel::index(int row, int column, const QModelIndex& parent) const
{
    const TRow* level = parent.isValid() ? rowOf(parent) : m_root.get();
    if (!level || row < 0 || row >= int(level->children.size()) || column < 0 || column > 1) {
        return {};
    }
    return createIndex(row, column, level->children[size_t(row)].get());
}

// Parents are always given in column 0. Top-level rows have no parent index.
QModelIndex TPropertyModel::parent(const QModelIndex& child) const
{
    const TRow* row = rowOf(child);
    if (!row || !row->parent || row->parent == m_root.get()) {
        return {};
    }
    return createIndex(row->parent->number, 0, row->parent);
}

int TPropertyModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, so the tree expands from the caption cell.
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    const TRow* level = parent.isValid() ? rowOf(parent) : m_root.get();
    return level ? int(level->children.size()) : 0;
}

int TPropertyModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant TPropertyModel::data(const QModelIndex& index, int role) const
{
    const TRow* row = rowOf(index);
    if (!row) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? row->caption : displayText(*row);
    case Qt::EditRole:
        return index.column() == 0 ? QVariant(row->caption) : value(index);
    case Qt::ToolTipRole:
        if (index.column() == 0) {
            // The caption's tooltip is the dotted property path, such as "Font.Color".
            return QString::fromLatin1(row->path.join('.'));
        }
        // The grid's short note, spelt out.
        return noteText(*row).isEmpty()
            ? displayText(*row)
            : displayText(*row) + QStringLiteral("（字体特效的渐变色生效中，此颜色不显示；关闭渐变后生效）");
    case kNoteRole:
        return index.column() == 1 ? QVariant(noteText(*row)) : QVariant();
    case Qt::DecorationRole:
        // The swatch is shown only when all objects share the colour, matching the empty text
        // shown otherwise.
        if (index.column() == 1 && row->kind == TPropertyKind::pkColor && sameOnAll(*row)) {
            const TColor color = TColor(value(index).toLongLong());
            return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        }
        return {};
    // The kind and the dotted name are exposed as extra roles for readers outside the grid.
    case kKindRole:
        return int(row->kind);
    case kNameRole:
        return row->path.join('.');
    default:
        return {};
    }
}

bool TPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the value column accepts edits. The value goes straight to setValue, without
    // setValueText's parsing or range checks.
    if (role != Qt::EditRole || index.column() != 1) {
        return false;
    }
    return setValue(index, value);
}

Qt::ItemFlags TPropertyModel::flags(const QModelIndex& index) const
{
    const TRow* row = rowOf(index);
    if (!row) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Groups and whole sets cannot be edited; set elements and the other kinds can.
    if (index.column() == 1 && row->kind != TPropertyKind::pkObject && row->kind != TPropertyKind::pkSet) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant TPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The header captions are the Chinese words for "property" and "value".
    return section == 0 ? QStringLiteral("属性") : QStringLiteral("值");
}
