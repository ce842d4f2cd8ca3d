// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

class TSceneObject;

// The scene templates shipped in Template/, each designed on a full-HD scene
// whose draw window is laid out and skinned, the way the designer starts.
namespace ShippedTemplates {

constexpr int kDesignWidth = 1920;
constexpr int kDesignHeight = 1080;

struct TShippedTemplate
{
    QString name; // the file name in Template/
    std::function<void(TSceneObject& scene)> design;
};

const QList<TShippedTemplate>& All();

} // namespace ShippedTemplates
