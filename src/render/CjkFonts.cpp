// SPDX-License-Identifier: GPL-3.0-or-later
#include "CjkFonts.h"

#include <QFont>

#include <utility>

const QStringList& CjkFallbackFamilies()
{
    // Noto CJK draws all of GB18030's Han characters up to Extension A and
    // part of B; WenQuanYi Micro Hei lacks Extension A; HanaMin fills in
    // Extension B and beyond.
    static const QStringList families = {QStringLiteral("Noto Sans CJK SC"),
                                         QStringLiteral("Source Han Sans SC"),
                                         QStringLiteral("WenQuanYi Micro Hei"),
                                         QStringLiteral("WenQuanYi Zen Hei"),
                                         QStringLiteral("Droid Sans Fallback"),
                                         QStringLiteral("HanaMinA"),
                                         QStringLiteral("HanaMinB")};
    return families;
}

void AddCjkFallbacks(QFont& font)
{
    QStringList families = font.families();
    if (families.isEmpty()) {
        families.append(font.family());
    }
    // Qt tries a family list in order before any substitutes, so the faces
    // a Windows name stands for ("宋体": the Song faces first) go in ahead
    // of the chain.
    QStringList chain;
    for (const QString& family : std::as_const(families)) {
        chain += QFont::substitutes(family);
    }
    chain += CjkFallbackFamilies();
    for (const QString& family : std::as_const(chain)) {
        if (!families.contains(family, Qt::CaseInsensitive)) {
            families.append(family);
        }
    }
    font.setFamilies(families);
}
