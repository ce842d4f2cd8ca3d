// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFont;
class TFont;

// Takes the family, the point size (when the font has one) and the style of
// a font picked in a font dialog into a program font; its colour and the
// rest stay as they were.
void TakeChosenFont(const QFont& chosen, TFont& font);
