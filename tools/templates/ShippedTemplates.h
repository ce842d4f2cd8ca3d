// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

class TSceneObject;

// The scene templates shipped in Template/, each designed on a 1024 x 768
// scene whose draw window is laid out and skinned, the way the designer
// starts; the scene load scales them to the screen.
namespace ShippedTemplates {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;

struct TShippedTemplate
{
    QString name; // the file name in Template/
    std::function<void(TSceneObject& scene)> design;
};

const QList<TShippedTemplate>& All();

} // namespace ShippedTemplates
