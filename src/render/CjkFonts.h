// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QFont;

// The CJK faces every text of the program falls back to, in order of
// preference; those not installed are skipped when a font is matched.
const QStringList& CjkFallbackFamilies();
// Appends the faces its own families stand for (QFont substitutes), then
// those faces, to the font's families.
void AddCjkFallbacks(QFont& font);
