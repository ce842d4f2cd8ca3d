// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringView>

// A hot key in the 16-bit form the settings files store: the Windows
// virtual-key code in the low byte, modifier bits above it. Stored tables
// from the original program keep working because the encoding never changes.
using TShortCut = quint16;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// "Shift+", "Ctrl+", "Alt+" (in that order) before the key's text, for
// example "Ctrl+O" or "空格键". Only the low byte and the three modifier bits
// count. A key without a text gives an empty text, modifiers or not.
QString ShortCutToText(TShortCut shortCut);

// The reverse: leading "Shift+", "Ctrl+" (or "^") and "Alt+" are taken off in
// any order and case, the rest is compared (ignoring case) with the text of
// every key code from 8 upwards; the first match wins. 0 when nothing matches
// or no key is left after the modifiers.
TShortCut TextToShortCut(QStringView text);

// The text of one virtual-key code without modifiers; empty when the code
// has none.
QString KeyCodeText(quint8 keyCode);

// A Qt key event's key and modifiers as a hot key: Shift, Ctrl and Alt become
// the modifier bits, the keypad flag (Qt::KeypadModifier) selects the numeric
// pad codes. Shifted symbols of the US layout ("!", ":", "?") map to the key
// that carries them, as Windows reports them. 0 for keys without a code.
TShortCut QtKeyToShortCut(QKeyCombination key);
TShortCut QtKeyToShortCut(int key, Qt::KeyboardModifiers modifiers);

// The Qt key, modifiers and keypad flag that produce a hot key; the key is
// Qt::Key_unknown when the code has no Qt key.
QKeyCombination ShortCutToQtKey(TShortCut shortCut);

// Every virtual-key code that has a text, in ascending order (the choices a
// key editor offers).
QList<quint8> NamedKeyCodes();
