// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/TSceneTemplateVocabulary.h"

#include "render/ui/SceneElementClasses.h"
#include "render/ui/TAGraphicControl.h"

#include <QMetaProperty>

namespace {

// The names a class stores, as TAGraphicControl::StoredProperties gives
// them for an element of the class.
QList<QByteArray> storedNames(const QMetaObject* meta)
{
    // The class info holds one comma-separated list, split as it stands with no trimming, so its
    // order is the stored order.
    const int info = meta->indexOfClassInfo("StoredProperties");
    if (info >= 0) {
        return QByteArray(meta->classInfo(info).value()).split(',');
    }
    QList<QByteArray> names;
    // Without that class info, every stored and writable property from TAGraphicControl's own
    // onwards is taken in declaration order, leaving out those of the base classes above it.
    for (int i = TAGraphicControl::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && property.isWritable()) {
            names << property.name();
        }
    }
    return names;
}

bool isGadget(QMetaType type)
{
    // Only a gadget with a meta-object can be stepped into by the next part of a dotted name.
    return (type.flags() & QMetaType::IsGadget) && type.metaObject();
}

} // namespace

bool TSceneTemplateVocabulary::knowsClass(const QByteArray& className) const
{
    // Both the general class check and the scene's element registry must accept the name.
    return TClassOnlyVocabulary().knowsClass(className)
        && SceneElementClasses::Find(QString::fromLatin1(className)) != nullptr;
}

bool TSceneTemplateVocabulary::knowsProperty(const QByteArray& className, const QByteArray& propertyName) const
{
    const QMetaObject* meta = SceneElementClasses::Find(QString::fromLatin1(className));
    if (!meta) {
        return false;
    }
    const QList<QByteArray> path = propertyName.split('.');
    // The first part decides whether the name is stored at all, and "Name" is refused even when
    // listed; for "Font.Size", "Font" must be in the stored names.
    if (path.first() == "Name" || !storedNames(meta).contains(path.first())) {
        return false;
    }
    for (qsizetype i = 0; i < path.size(); ++i) {
        const int index = meta->indexOfProperty(path.at(i).constData());
        if (index < 0) {
            return false;
        }
        const QMetaProperty property = meta->property(index);
        // Nested parts are not in the stored list, so each must itself be stored and writable.
        if (i > 0 && (!property.isStored() || !property.isWritable())) {
            return false;
        }
        if (i + 1 < path.size()) {
            if (!isGadget(property.metaType())) {
                return false;
            }
            // The next part is looked up among the gadget's own properties.
            meta = property.metaType().metaObject();
        }
    }
    return true;
}
