// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QWidget;
class TAGraphicControl;
struct QMetaObject;

// The scene element classes by their stored class names ("TALabel",
// "TAMarqueeText", ...): scene templates name the class of every element
// they hold, and the reader makes them through this table. A class is
// listed only when it has a Q_INVOKABLE (QWidget* parent) constructor.
namespace SceneElementClasses {

// Every class, in a fixed order.
const QList<const QMetaObject*>& All();
// The class of that name; nullptr for a name that is not a scene element.
const QMetaObject* Find(const QString& className);
// A new element of that class on parent; nullptr for an unknown name.
TAGraphicControl* Create(const QString& className, QWidget* parent);

} // namespace SceneElementClasses
