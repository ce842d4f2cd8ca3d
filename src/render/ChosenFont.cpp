// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ChosenFont.h"
#include "render/TFont.h"

#include <QFont>

void TakeChosenFont(const QFont& chosen, TFont& font)
{
    font.setName(chosen.family());
    // pointSize is -1 for a font set in pixels; the program font then keeps its size.
    if (chosen.pointSize() > 0) {
        font.setSize(chosen.pointSize());
    }
    int style = 0;
    style |= chosen.bold() ? fsBold : 0;
    style |= chosen.italic() ? fsItalic : 0;
    style |= chosen.underline() ? fsUnderline : 0;
    style |= chosen.strikeOut() ? fsStrikeOut : 0;
    // The style word is built from these four flags only.
    font.setStyle(style);
}
