// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TAEffect;
class TFont;

// The one-line texts that store an effect (62 hexadecimal characters) and a
// font (hexadecimal fields followed by the face name) in the settings files.

QString EffectToString(const TAEffect& effect);
// An empty text changes nothing; fields beyond the end of a short text read
// as 0. Each value goes through its setter, so changes notify. A piece that
// is not hexadecimal (or a gradient style out of range) stops the reading
// with an error; the fields before it keep their new values.
bool StringToEffect(TAEffect& effect, const QString& text, QString* error = nullptr);

QString FontToString(const TFont& font);
// A text of 32 characters or fewer changes nothing (and is not an error).
bool StringToFont(const QString& text, TFont& font, QString* error = nullptr);
