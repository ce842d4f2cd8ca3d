// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/template/ComponentStream.h"

#include <QString>

// A copied element travels as text on the system clipboard: a marker, then
// the element's template record (the same bytes a template file holds) in
// base64. A paste into another template, or another designer, reads it back
// through the template codec. Clipboard text comes from outside the program:
// it is checked like a template file before anything is made from it.
namespace DesignerClipboard {

inline constexpr const char* kMarker = "corvala-element:";

// The classes a paste may create: those a template may hold on its panel.
bool IsPastableClass(const QByteArray& className);

QString ToText(const ComponentStream::TComponent& record);
// False with the reason when text is no element record.
bool FromText(const QString& text, ComponentStream::TComponent* record, QString* error = nullptr);

// The system clipboard.
void Put(const ComponentStream::TComponent& record);
bool Take(ComponentStream::TComponent* record);

} // namespace DesignerClipboard
