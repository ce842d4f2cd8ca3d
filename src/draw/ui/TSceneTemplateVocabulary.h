// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/migrate/TProgramMigration.h"

// What the scene's template reader takes, read from the element classes'
// meta-objects: the custom classes the panel may hold, and per class the
// stored properties with the dotted names of their nested objects. A
// migrated template checked against it loads without an error.
class TSceneTemplateVocabulary final : public ITemplateVocabulary
{
public:
    bool knowsClass(const QByteArray& className) const override;
    bool knowsProperty(const QByteArray& className, const QByteArray& propertyName) const override;
};
