// SPDX-License-Identifier: GPL-3.0-or-later
#include "TGlyphCoverage.h"

#include <QFontMetrics>

namespace {

// Characters that draw nothing whatever the font: spaces, controls, format
// marks and variation selectors.
bool invisible(char32_t ucs4)
{
    if ((ucs4 >= 0xFE00 && ucs4 <= 0xFE0F) || (ucs4 >= 0xE0100 && ucs4 <= 0xE01EF)) {
        return true;
    }
    switch (QChar::category(ucs4)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// Calls f with each code point of the text; a lone surrogate is passed on
// as itself and finds no glyph.
template <typename F> bool everyCodePoint(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ucs4 = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!f(ucs4)) {
            return false;
        }
    }
    return true;
}

} // namespace

TGlyphCoverage::TGlyphCoverage(const QFont& font)
    : m_font(font)
{
}

bool TGlyphCoverage::drawable(char32_t ucs4)
{
    if (invisible(ucs4)) {
        return true;
    }
    const auto it = m_known.constFind(ucs4);
    if (it != m_known.constEnd()) {
        return it.value();
    }
    // The metrics ask the font's whole fallback chain, as drawing does.
    const bool found = QFontMetrics(m_font).inFontUcs4(ucs4);
    m_known.insert(ucs4, found);
    return found;
}

bool TGlyphCoverage::canDraw(QStringView text)
{
    return everyCodePoint(text, [this](char32_t ucs4) { return drawable(ucs4); });
}

QString TGlyphCoverage::undrawable(QStringView text)
{
    QString missing;
    everyCodePoint(text, [this, &missing](char32_t ucs4) {
        if (!drawable(ucs4)) {
            const QString one = QString::fromUcs4(&ucs4, 1);
            if (!missing.contains(one)) {
                missing += one;
            }
        }
        return true;
    });
    return missing;
}

QString TGlyphCoverage::countMessage(qsizetype names)
{
    return names > 0 ? QStringLiteral("%1 个名字含有无法显示的字符").arg(names) : QString();
}
