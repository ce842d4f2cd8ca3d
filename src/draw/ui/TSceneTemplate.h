// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/template/ComponentStream.h"
#include "draw/template/SceneTemplateFile.h"
#include "draw/ui/ISceneTemplateReader.h"

#include <QString>

#include <vector>

class QObject;
class TAGraphicControl;
class TSceneObject;

// Binds scene template records to the scene's elements through their
// Q_PROPERTYs: the stored names and order come from the class info
// "StoredProperties", nested objects (fonts, effects, laces, light styles)
// are written as dotted names, the colour-light palette as a collection,
// and a property that equals its value on a fresh element of the class is
// left out. Reading is strict: an unknown class, an unknown property or a
// value of the wrong type stops the load with a clear reason.
class TSceneTemplate final : public ISceneTemplateReader
{
public:
    // The class name of the panel record.
    static constexpr const char* kPanelClass = "TPanel";

    bool ReadTemplate(TSceneObject& scene, const QString& fileName, QString* error) override;

    // Applies a parsed file to the scene (whose custom elements are already
    // gone): the system records in order, the panel record with the custom
    // elements, the stacking list. Stops at the first fault; what was
    // applied before it stays.
    static bool Apply(TSceneObject& scene, const TSceneTemplateFile& file, QString* error);
    // The scene as a template, without changing it.
    static TSceneTemplateFile Capture(const TSceneObject& scene);
    static bool SaveTemplate(const TSceneObject& scene, const QString& fileName, QString* error);

    // One element's record; defaults is a fresh element of the same class
    // (nullptr: one is made for the call).
    static ComponentStream::TComponent ElementRecord(const TAGraphicControl& element,
                                                     const TAGraphicControl* defaults = nullptr);
    // Reads a record's properties into an element of the record's class.
    static bool ApplyRecord(TAGraphicControl& element, const ComponentStream::TComponent& record, QString* error);
};
