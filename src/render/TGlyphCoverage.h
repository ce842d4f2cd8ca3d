// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringView>

// Tells whether the installed fonts draw every character of a text in a
// given font, fallback faces included, so a name the projector would show as
// boxes ("李□") can be reported before the show instead. Answers are kept per
// character: a list of a million names touches only a few thousand of them.
class TGlyphCoverage
{
public:
    explicit TGlyphCoverage(const QFont& font);

    // True when every visible character of the text has a glyph.
    bool canDraw(QStringView text);
    // The characters that have none, each once, in text order.
    QString undrawable(QStringView text);

    // The operator's message for a count of names with such characters
    // (empty for none).
    static QString countMessage(qsizetype names);

private:
    bool drawable(char32_t ucs4);

    QFont m_font;
    QHash<char32_t, bool> m_known;
};
