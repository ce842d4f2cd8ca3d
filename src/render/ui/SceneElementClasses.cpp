// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneElementClasses.h"

#include "render/ui/TAButton.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TAImage.h"
#include "render/ui/TALabel.h"
#include "render/ui/TAMarqueeText.h"
#include "render/ui/TATrackBar.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"
#include "render/ui/list/TATextImageList.h"

namespace SceneElementClasses {

const QList<const QMetaObject*>& All()
{
    // The table is built on the first call and lives for the rest of the program, so the returned
    // reference stays valid; Find searches it in this order.
    static const QList<const QMetaObject*> classes = {
        &TBLabel::staticMetaObject,       &TALabel::staticMetaObject,         &TACouplets::staticMetaObject,
        &TAMarqueeText::staticMetaObject, &TAColorLights::staticMetaObject,   &TBImage::staticMetaObject,
        &TAImage::staticMetaObject,       &TAButton::staticMetaObject,        &TATrackBar::staticMetaObject,
        &TAFFTGraphic::staticMetaObject,  &TATextImageList::staticMetaObject,
    };
    return classes;
}

const QMetaObject* Find(const QString& className)
{
    for (const QMetaObject* meta : All()) {
        // The comparison is an exact, case-sensitive match against the class name recorded in the
        // meta-object, and the first match wins.
        if (className == QLatin1StringView(meta->className())) {
            return meta;
        }
    }
    return nullptr;
}

TAGraphicControl* Create(const QString& className, QWidget* parent)
{
    const QMetaObject* meta = Find(className);
    if (!meta) {
        return nullptr;
    }
    // newInstance gives nullptr when the class has no invokable constructor that takes a QWidget*
    // parent.
    QObject* made = meta->newInstance(Q_ARG(QWidget*, parent));
    auto* element = qobject_cast<TAGraphicControl*>(made);
    // An object that is not a TAGraphicControl is deleted here, so the caller gets nullptr and
    // owns nothing.
    if (!element) {
        delete made;
    }
    return element;
}

} // namespace SceneElementClasses
