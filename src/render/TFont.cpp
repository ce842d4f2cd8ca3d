// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFont.h"

#include <cstdlib>

// Example: mulDiv(-12, 72, 96) has product -864, magnitude (864 + 48) / 96 = 9, and the signs
// differ, so it returns -9.
int TFont::mulDiv(int a, int b, int c)
{
    if (c == 0) {
        return -1;
    }
    const qint64 product = qint64(a) * b;
    const qint64 magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return int(((product < 0) != (c < 0)) ? -magnitude : magnitude);
}

int TFont::size() const
{
    return -mulDiv(m_height, 72, m_pixelsPerInch);
}

void TFont::setSize(int points)
{
    // Example: setSize(9) at 96 ppi gives mulDiv(9, 96, 72) = 900 / 72 = 12, so Height becomes
    // -12, an em height in pixels.
    m_height = -mulDiv(points, m_pixelsPerInch, 72);
}

void TFont::setPixelsPerInch(int ppi)
{
    if (ppi > 0) {
        m_pixelsPerInch = ppi;
    }
}
