// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/TSceneTemplate.h"

#include "draw/ui/TSceneObject.h"
#include "render/ui/SceneElementClasses.h"
#include "render/ui/TAGraphicControl.h"
#include "render/ui/TBImage.h"
#include "render/ui/TColorItems.h"

#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSet>
#include <QWidget>

#include <limits>
#include <memory>
#include <unordered_map>

using namespace ComponentStream;

namespace {

// The classes a template may create on the panel.
const QSet<QByteArray>& customClasses()
{
    // Apply checks a record's class against this list before SceneElementClasses::Create is asked
    // for an element.
    static const QSet<QByteArray> classes = {"TALabel",    "TAImage",       "TAButton",       "TAMarqueeText",
                                             "TACouplets", "TAColorLights", "TATextImageList"};
    return classes;
}

// Always returns false, so callers can write return setError(...) or ok || setError(...). A null
// error pointer is ignored.
bool setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// --- collections ------------------------------------------------------------------

// The colour-light palette is the one collection the elements have: its
// items are TColorItem gadgets.
bool isCollection(QMetaType type)
{
    return type == QMetaType::fromType<TColorItems>();
}

const QMetaObject* collectionItemMeta()
{
    return &TColorItem::staticMetaObject;
}

// --- sets -------------------------------------------------------------------------

// "Set:<property>" on the owning class names the bits of an integer stored as
// a set, bit 0 first.
QList<QByteArray> setNames(const QMetaObject* owner, const char* property)
{
    if (!owner) {
        return {};
    }
    // The class info key is "Set:" plus the property name, and its value is a comma list. For
    // example, "a,b,c" makes bit 0 a, bit 1 b and bit 2 c.
    const int info = owner->indexOfClassInfo(QByteArray(QByteArray("Set:") + property).constData());
    if (info < 0) {
        return {};
    }
    return QByteArray(owner->classInfo(info).value()).split(',');
}

bool isGadget(QMetaType type)
{
    // The colour-item collection is also a gadget type but is treated as a whole value, so it is
    // excluded here.
    return (type.flags() & QMetaType::IsGadget) && type.metaObject() && !isCollection(type);
}

// Both 64-bit types share the signed 64-bit range, because stored integers are compared as qint64.
// Any type not listed returns false, which convertLeaf reports as a type that cannot go into a
// template.
bool integerRange(QMetaType type, qint64* low, qint64* high)
{
    switch (type.id()) {
    case QMetaType::Int:
        *low = std::numeric_limits<int>::min();
        *high = std::numeric_limits<int>::max();
        return true;
    case QMetaType::UInt:
        *low = 0;
        *high = std::numeric_limits<uint>::max();
        return true;
    case QMetaType::Short:
        *low = std::numeric_limits<short>::min();
        *high = std::numeric_limits<short>::max();
        return true;
    case QMetaType::UShort:
        *low = 0;
        *high = std::numeric_limits<ushort>::max();
        return true;
    case QMetaType::Char:
    case QMetaType::SChar:
        *low = -128;
        *high = 127;
        return true;
    case QMetaType::UChar:
        *low = 0;
        *high = 255;
        return true;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        *low = std::numeric_limits<qint64>::min();
        *high = std::numeric_limits<qint64>::max();
        return true;
    default:
        return false;
    }
}

// --- writing ----------------------------------------------------------------------

TValue leafValue(const QMetaProperty& property, const QMetaObject* owner, const QVariant& value)
{
    const QMetaType type = property.metaType();
    // An enum is written as its key name. A value with no single key, such as combined flags, is
    // written as a plain integer.
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        const int number = value.toInt();
        if (const char* key = meta.valueToKey(number)) {
            return TValue::Ident(key);
        }
        return TValue::Integer(number);
    }
    const QList<QByteArray> bits = setNames(owner, property.name());
    if (!bits.isEmpty()) {
        std::vector<QByteArray> names;
        const qint64 number = value.toLongLong();
        // With names "a,b,c" and value 5, bits 0 and 2 are set, so the set {a,c} is written.
        for (qsizetype i = 0; i < bits.size(); ++i) {
            if (number & (qint64(1) << i)) {
                names.push_back(bits.at(i));
            }
        }
        return TValue::Set(std::move(names));
    }
    switch (type.id()) {
    case QMetaType::Bool:
        return TValue::Boolean(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return TValue::Extended(value.toDouble());
    case QMetaType::QString:
        return TValue::String(value.toString());
    case QMetaType::QByteArray:
        return TValue::Binary(value.toByteArray());
    // Every remaining type, including the unsigned and short integers, is written through
    // toLongLong.
    default:
        return TValue::Integer(value.toLongLong());
    }
}

// Declared ahead because writeGadget and writeProperty call each other for nested gadgets.
void writeProperty(std::vector<TProperty>& out, const QByteArray& name, const QMetaProperty& property,
                   const QMetaObject* owner, const QVariant& value, const QVariant& fresh, bool always);

void writeGadget(std::vector<TProperty>& out, const QByteArray& prefix, const QMetaObject* meta, const QVariant& value,
                 const QVariant& fresh, bool always)
{
    // Each stored, writable sub-property is written under the prefix, so nesting yields names like
    // "A.B.C". The defaults' sub-value is compared only when a default exists.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || !property.isWritable()) {
            continue;
        }
        const QVariant sub = property.readOnGadget(value.constData());
        const QVariant freshSub = fresh.isValid() ? property.readOnGadget(fresh.constData()) : QVariant();
        writeProperty(out, prefix + property.name(), property, meta, sub, freshSub, always);
    }
}

TValue collectionValue(const QVariant& value)
{
    TValue collection;
    collection.type = vaCollection;
    const TColorItems items = value.value<TColorItems>();
    const TColorItem blank;
    const QMetaObject* meta = collectionItemMeta();
    // Each item stores only the properties that differ from a default-constructed TColorItem.
    // Every item is pushed even when it stores nothing, so the item count survives and reading
    // fills omitted fields with defaults.
    for (const TColorItem& item : items.Items()) {
        TCollectionItem stored;
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.isStored() || !property.isWritable()) {
                continue;
            }
            const QVariant v = property.readOnGadget(&item);
            if (v != property.readOnGadget(&blank)) {
                stored.properties.push_back({property.name(), leafValue(property, meta, v)});
            }
        }
        collection.items.push_back(std::move(stored));
    }
    return collection;
}

void writeProperty(std::vector<TProperty>& out, const QByteArray& name, const QMetaProperty& property,
                   const QMetaObject* owner, const QVariant& value, const QVariant& fresh, bool always)
{
    const QMetaType type = property.metaType();
    // A collection is compared and written as one value. A gadget is never compared whole but
    // split into leaves, so only its changed leaves are stored unless always is set.
    if (isCollection(type)) {
        if (always || value != fresh) {
            out.push_back({name, collectionValue(value)});
        }
    } else if (isGadget(type)) {
        writeGadget(out, name + '.', type.metaObject(), value, fresh, always);
    } else if (always || value != fresh) {
        out.push_back({name, leafValue(property, owner, value)});
    }
}

QStringList alwaysStored(const QMetaObject* meta)
{
    // Properties listed here are written even when they equal the class default.
    const int info = meta->indexOfClassInfo("AlwaysStored");
    return info < 0 ? QStringList() : QString::fromLatin1(meta->classInfo(info).value()).split(u',');
}

// --- reading ----------------------------------------------------------------------

QString describe(const QByteArray& name, const QString& what)
{
    return QStringLiteral("属性%1%2").arg(QString::fromLatin1(name), what);
}

// This mirrors leafValue with type checks. An enum accepts a known key name, or an integer within
// int range that has a key. A set needs every member in the name list. Bool needs a boolean. Float
// and double also take integers. A byte array needs binary data. Other integer types are
// range-checked, so 300 for an unsigned char is rejected as out of range.
bool convertLeaf(const QMetaProperty& property, const QMetaObject* owner, const QByteArray& name, const TValue& value,
                 QVariant* out, QString* error)
{
    const QMetaType type = property.metaType();
    const QString wrongType = QStringLiteral("的值类型不对");
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        int number = 0;
        if (value.type == vaIdent) {
            bool ok = false;
            number = meta.keyToValue(value.data.constData(), &ok);
            if (!ok) {
                return setError(error,
                                describe(name, QStringLiteral("的取值%1未知").arg(QString::fromLatin1(value.data))));
            }
        } else if (value.isInteger() && value.integer >= std::numeric_limits<int>::min()
                   && value.integer <= std::numeric_limits<int>::max() && meta.valueToKey(int(value.integer))) {
            number = int(value.integer);
        } else {
            return setError(error, describe(name, wrongType));
        }
        QVariant v(number);
        if (!v.convert(type)) {
            return setError(error, describe(name, wrongType));
        }
        *out = v;
        return true;
    }
    const QList<QByteArray> bits = setNames(owner, property.name());
    if (!bits.isEmpty()) {
        if (value.type != vaSet) {
            return setError(error, describe(name, wrongType));
        }
        int number = 0;
        for (const QByteArray& member : value.set) {
            const qsizetype bit = bits.indexOf(member);
            if (bit < 0) {
                return setError(error, describe(name, QStringLiteral("的取值%1未知").arg(QString::fromLatin1(member))));
            }
            // Members {a,c} against names "a,b,c" give 1 | 4 = 5, the inverse of leafValue.
            number |= 1 << bit;
        }
        *out = QVariant(number);
        return out->convert(type) || setError(error, describe(name, wrongType));
    }
    switch (type.id()) {
    case QMetaType::Bool:
        if (!value.isBoolean()) {
            return setError(error, describe(name, wrongType));
        }
        *out = QVariant(value.type == vaTrue);
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        if (!value.isFloat() && !value.isInteger()) {
            return setError(error, describe(name, wrongType));
        }
        *out = QVariant(value.toDouble());
        return out->convert(type);
    case QMetaType::QString:
        if (!value.isString()) {
            return setError(error, describe(name, wrongType));
        }
        *out = QVariant(value.toString());
        return true;
    case QMetaType::QByteArray:
        if (value.type != vaBinary) {
            return setError(error, describe(name, wrongType));
        }
        *out = QVariant(value.data);
        return true;
    default:
        break;
    }
    qint64 low = 0;
    qint64 high = 0;
    if (!integerRange(type, &low, &high)) {
        return setError(error, describe(name, QStringLiteral("的类型不能存入模板")));
    }
    if (!value.isInteger()) {
        return setError(error, describe(name, wrongType));
    }
    if (value.integer < low || value.integer > high) {
        return setError(error, describe(name, QStringLiteral("的值%1超出范围").arg(value.integer)));
    }
    *out = QVariant(value.integer);
    return out->convert(type) || setError(error, describe(name, wrongType));
}

bool convertCollection(const QByteArray& name, const TValue& value, QVariant* out, QString* error)
{
    if (value.type != vaCollection) {
        return setError(error, describe(name, QStringLiteral("的值类型不对")));
    }
    const QMetaObject* meta = collectionItemMeta();
    TColorItems items;
    // Items are rebuilt in stored order, each starting from a default TColorItem, so properties
    // the writer omitted keep their defaults. A bad property name is reported as
    // "collection.property".
    for (const TCollectionItem& stored : value.items) {
        TColorItem item;
        for (const TProperty& property : stored.properties) {
            const int index = meta->indexOfProperty(property.name.constData());
            const QMetaProperty target = index >= 0 ? meta->property(index) : QMetaProperty();
            if (index < 0 || !target.isStored() || !target.isWritable()) {
                return setError(error, describe(name + '.' + property.name, QStringLiteral("未知")));
            }
            QVariant v;
            if (!convertLeaf(target, meta, name + '.' + property.name, property.value, &v, error)) {
                return false;
            }
            target.writeOnGadget(&item, v);
        }
        items.Add(item);
    }
    *out = QVariant::fromValue(items);
    return true;
}

// Sets path (the part after the top name) inside a gadget value.
bool applyPath(QVariant& gadget, const QMetaObject* meta, const QByteArray& fullName, QByteArrayView path,
               const TValue& value, QString* error)
{
    // Only the first segment of the path is resolved here. For "Effect.Shadow.Enabled" the caller
    // passes "Shadow.Enabled": Shadow is read out of the effect, the call recurses with "Enabled",
    // and the changed Shadow is written back into the effect.
    const qsizetype dot = path.indexOf('.');
    const QByteArray head = (dot < 0 ? path : path.first(dot)).toByteArray();
    const int index = meta->indexOfProperty(head.constData());
    const QMetaProperty property = index >= 0 ? meta->property(index) : QMetaProperty();
    if (index < 0 || !property.isStored() || !property.isWritable()) {
        return setError(error, describe(fullName, QStringLiteral("未知")));
    }
    const QMetaType type = property.metaType();
    QVariant converted;
    if (dot >= 0) {
        if (!isGadget(type)) {
            return setError(error, describe(fullName, QStringLiteral("未知")));
        }
        converted = property.readOnGadget(gadget.constData());
        if (!applyPath(converted, type.metaObject(), fullName, path.sliced(dot + 1), value, error)) {
            return false;
        }
    } else if (isCollection(type)) {
        if (!convertCollection(fullName, value, &converted, error)) {
            return false;
        }
    } else if (isGadget(type)) {
        return setError(error, describe(fullName, QStringLiteral("的值类型不对")));
    } else if (!convertLeaf(property, meta, fullName, value, &converted, error)) {
        return false;
    }
    property.writeOnGadget(gadget.data(), converted);
    return true;
}

bool applyProperties(TAGraphicControl& element, const std::vector<TProperty>& properties, QString* error)
{
    const QMetaObject* meta = element.metaObject();
    // Name is removed because the record's name goes through setObjectName, not through the
    // property list.
    QStringList allowed = element.StoredProperties();
    allowed.removeAll(QStringLiteral("Name"));

    // Dotted properties of one object come together: the object is read
    // once, changed and written back when the next name leaves it.
    QByteArray pendingName;
    QVariant pending;
    // Writes the pending gadget back to the element and clears it. It runs before any other
    // property is written, at the end, and before each error return, so dotted changes made so far
    // still reach the element.
    const auto flush = [&] {
        if (!pendingName.isEmpty()) {
            element.setProperty(pendingName.constData(), pending);
            pendingName.clear();
        }
    };

    for (const TProperty& stored : properties) {
        const qsizetype dot = stored.name.indexOf('.');
        const QByteArray top = dot < 0 ? stored.name : stored.name.left(dot);
        const int index = meta->indexOfProperty(top.constData());
        if (index < 0 || !allowed.contains(QString::fromLatin1(top))) {
            flush();
            return setError(error, describe(stored.name, QStringLiteral("未知")));
        }
        const QMetaProperty property = meta->property(index);
        const QMetaType type = property.metaType();
        if (dot >= 0) {
            if (!isGadget(type)) {
                flush();
                return setError(error, describe(stored.name, QStringLiteral("未知")));
            }
            // For "Font.Name", "Font.Size", "Left", Font is read once, changed twice and written
            // when "Left" arrives. If Font appears again later, it is read afresh from the
            // element, which already holds the written value.
            if (pendingName != top) {
                flush();
                pendingName = top;
                pending = property.read(&element);
            }
            if (!applyPath(pending, type.metaObject(), stored.name, QByteArrayView(stored.name).sliced(dot + 1),
                           stored.value, error)) {
                flush();
                return false;
            }
            continue;
        }
        // Flushing first keeps the element's write order the same as the record's order.
        flush();
        QVariant converted;
        if (isCollection(type)) {
            if (!convertCollection(stored.name, stored.value, &converted, error)) {
                return false;
            }
        } else if (isGadget(type)) {
            return setError(error, describe(stored.name, QStringLiteral("的值类型不对")));
        } else if (!convertLeaf(property, meta, stored.name, stored.value, &converted, error)) {
            return false;
        }
        property.write(&element, converted);
    }
    flush();
    return true;
}

QString recordError(const TComponent& record, const QString& why)
{
    return QStringLiteral("元素%1（%2）：%3").arg(record.nameText(), QString::fromLatin1(record.className), why);
}

} // namespace

// --- records ----------------------------------------------------------------------

TComponent TSceneTemplate::ElementRecord(const TAGraphicControl& element, const TAGraphicControl* defaults)
{
    // Without given defaults, a fresh instance of the element's class supplies them and the
    // unique_ptr deletes it. If no instance can be made, defaults stays null and every stored
    // property is written.
    std::unique_ptr<QObject> made;
    const QMetaObject* meta = element.metaObject();
    if (!defaults) {
        made.reset(meta->newInstance(nullptr));
        defaults = qobject_cast<const TAGraphicControl*>(made.get());
    }
    TComponent record;
    record.className = meta->className();
    record.name = element.objectName().toLatin1();
    const QStringList always = alwaysStored(meta);
    for (const QString& name : element.StoredProperties()) {
        // The name travels in record.name, not as a property.
        if (name == u"Name") {
            continue;
        }
        const QByteArray key = name.toLatin1();
        const int index = meta->indexOfProperty(key.constData());
        if (index < 0) {
            continue;
        }
        const QMetaProperty property = meta->property(index);
        const QVariant fresh = defaults ? property.read(defaults) : QVariant();
        writeProperty(record.properties, key, property, meta, property.read(&element), fresh,
                      always.contains(name) || !defaults);
    }
    return record;
}

bool TSceneTemplate::ApplyRecord(TAGraphicControl& element, const TComponent& record, QString* error)
{
    // BeginLoading and Loaded bracket the writes even when applying fails, so the element never
    // stays in loading state.
    element.BeginLoading();
    QString why;
    const bool ok = applyProperties(element, record.properties, &why);
    element.Loaded();
    return ok || setError(error, recordError(record, why));
}

// --- the whole scene --------------------------------------------------------------

bool TSceneTemplate::ReadTemplate(TSceneObject& scene, const QString& fileName, QString* error)
{
    TSceneTemplateFile file;
    QString parseError;
    // The parsed part is applied even when parsing failed. An apply error takes precedence; the
    // parse error is reported only when applying succeeded.
    const bool parsed = TSceneTemplateFile::ReadFile(fileName, &file, &parseError);
    QString applyError;
    if (!Apply(scene, file, &applyError)) {
        return setError(error, applyError);
    }
    return parsed || setError(error, parseError);
}

bool TSceneTemplate::Apply(TSceneObject& scene, const TSceneTemplateFile& file, QString* error)
{
    const QList<TAGraphicControl*>& system = scene.SystemElements();
    QSet<QString> names;
    // System records are matched to system elements by position. When the counts differ, the extra
    // records or extra elements are left alone.
    for (qsizetype i = 0; i < qsizetype(file.systemRecords.size()) && i < system.size(); ++i) {
        const TComponent& record = file.systemRecords.at(i);
        TAGraphicControl* element = system.at(i);
        // System names enter the set first, so no custom element may reuse one.
        names.insert(element->objectName());
        if (record.className != element->metaObject()->className() || record.nameText() != element->objectName()) {
            return setError(error,
                            QStringLiteral("第%1个系统元素记录应为%2（%3），却是%4（%5）")
                                .arg(i + 1)
                                .arg(element->objectName(), QString::fromLatin1(element->metaObject()->className()),
                                     record.nameText(), QString::fromLatin1(record.className)));
        }
        if (!record.children.empty()) {
            return setError(error, recordError(record, QStringLiteral("系统元素不能含有子元素")));
        }
        if (!ApplyRecord(*element, record, error)) {
            return false;
        }
    }
    // A file without a panel record changes only the system elements.
    if (!file.hasPanel) {
        return true;
    }

    const TComponent& panelRecord = file.panel;
    if (panelRecord.className != kPanelClass) {
        return setError(error,
                        QStringLiteral("场景面板记录的类名应为%1，却是%2")
                            .arg(QLatin1StringView(kPanelClass), QString::fromLatin1(panelRecord.className)));
    }
    QWidget* panel = scene.panel();
    QSize size = panel->size();
    for (const TProperty& property : panelRecord.properties) {
        const bool geometry = property.name == "Left" || property.name == "Top";
        const bool extent = property.name == "Width" || property.name == "Height";
        if (!geometry && !extent) {
            return setError(error, QStringLiteral("场景面板：") + describe(property.name, QStringLiteral("未知")));
        }
        // Left and Top are validated but never applied. Only Width and Height change the panel's
        // size.
        if (!property.value.isInteger() || property.value.integer < 0 || property.value.integer > 100000) {
            return setError(error, QStringLiteral("场景面板：") + describe(property.name, QStringLiteral("的值不对")));
        }
        if (property.name == "Width") {
            size.setWidth(int(property.value.integer));
        } else if (property.name == "Height") {
            size.setHeight(int(property.value.integer));
        }
    }
    // A zero width or height keeps the current size. The size set here is what LoadScene's
    // ScaleElements scales from.
    if (size.width() > 0 && size.height() > 0) {
        panel->resize(size);
    }

    for (const TComponent& record : panelRecord.children) {
        if (!customClasses().contains(record.className)) {
            return setError(error, recordError(record, QStringLiteral("不支持的元素类")));
        }
        if (!record.children.empty()) {
            return setError(error, recordError(record, QStringLiteral("元素不能含有子元素")));
        }
        const QString name = record.nameText();
        // Empty names are exempt from the duplicate check, so several unnamed elements may
        // coexist.
        if (!name.isEmpty() && names.contains(name)) {
            return setError(error, recordError(record, QStringLiteral("元素名称重复")));
        }
        names.insert(name);
        TAGraphicControl* element = SceneElementClasses::Create(QString::fromLatin1(record.className), panel);
        if (!element) {
            return setError(error, recordError(record, QStringLiteral("不支持的元素类")));
        }
        element->setObjectName(name);
        scene.AdoptElement(*element);
        element->setDesignMode(scene.designMode());
        if (!ApplyRecord(*element, record, error)) {
            // Only the failing element is deleted. Elements created before it stay on the panel
            // until the next LoadTemplate frees the custom elements.
            delete element;
            return false;
        }
        element->show();
    }

    // Stacking order is restored by name; the system buttons then go above everything and the
    // background below everything.
    scene.BringToFrontByName(file.stacking);
    scene.BringSystemButtonsToFront();
    scene.SendBackgroundToBack();
    return true;
}

TSceneTemplateFile TSceneTemplate::Capture(const TSceneObject& scene)
{
    TSceneTemplateFile file;
    // One fresh element per class gives the defaults.
    std::unordered_map<const QMetaObject*, std::unique_ptr<QObject>> fresh;
    const auto record = [&](const TAGraphicControl* element) {
        const QMetaObject* meta = element->metaObject();
        auto& made = fresh[meta];
        if (!made) {
            made.reset(meta->newInstance(nullptr));
        }
        const auto* defaults = qobject_cast<const TAGraphicControl*>(made.get());
        return ElementRecord(*element, defaults);
    };
    for (const TAGraphicControl* element : scene.SystemElements()) {
        file.systemRecords.push_back(record(element));
    }
    const QWidget* panel = scene.panel();
    file.panel.className = kPanelClass;
    file.panel.name = panel->objectName().toLatin1();
    // The panel's position and size are always written, so reading restores the size the elements
    // were designed at.
    file.panel.properties = {{"Left", TValue::Integer(panel->x())},
                             {"Top", TValue::Integer(panel->y())},
                             {"Width", TValue::Integer(panel->width())},
                             {"Height", TValue::Integer(panel->height())}};
    for (const TAGraphicControl* element : scene.CustomElements()) {
        file.panel.children.push_back(record(element));
    }
    file.hasPanel = true;
    // The stacking list covers every direct child except the background, system elements included,
    // in the panel's child order.
    const QList<TAGraphicControl*> all = panel->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly);
    for (const TAGraphicControl* element : all) {
        if (element != static_cast<const TAGraphicControl*>(scene.background())) {
            file.stacking << element->objectName();
        }
    }
    return file;
}

bool TSceneTemplate::SaveTemplate(const TSceneObject& scene, const QString& fileName, QString* error)
{
    // Capture, serialise and write the file in one step; the panel itself is not changed.
    return TSceneTemplateFile::WriteFile(fileName, Capture(scene).Serialize(), error);
}
