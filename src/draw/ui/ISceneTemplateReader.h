// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TSceneObject;

// Reads a scene template file into a scene: the nine system records into
// the existing system elements, the panel record (its design size and the
// custom elements it creates on the panel) and the stacking list, which it
// applies with TSceneObject::BringToFrontByName() and
// BringSystemButtonsToFront(). The template stream codec installs one with
// TSceneObject::setTemplateReader(); a scene without a reader treats every
// template as missing.
class ISceneTemplateReader
{
public:
    virtual ~ISceneTemplateReader();
    // False with the reason for a damaged file; what was read before the
    // fault stays.
    virtual bool ReadTemplate(TSceneObject& scene, const QString& fileName, QString* error) = 0;
};
