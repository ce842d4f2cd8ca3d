// SPDX-License-Identifier: GPL-3.0-or-later
#include "TATextControl.h"

#include "render/ui/IPlaceholderSource.h"

#include <cmath>
#include <cstdlib>

namespace {

// Nearest integer, halves to even, as the stored layouts were sized with.
int roundHalfEven(qreal value)
{
    // Under the default rounding mode std::nearbyint sends halves to the even neighbour: 12.5
    // gives 12 and 13.5 gives 14.
    return int(std::nearbyint(value));
}

} // namespace

TATextControl::TATextControl(QWidget* parent)
    : TAGraphicControl(parent)
{
    // A new element starts at 100 by 20 pixels.
    resize(kDefaultWidth, kDefaultHeight);
}

const QStringList& TATextControl::PlaceholderNames()
{
    // ExpandPlaceholders replaces the tokens in this order over the text it has built so far, so a
    // value that itself holds a later name's token gets expanded as well.
    static const QStringList names = {QStringLiteral("主标题"),   QStringLiteral("副标题"),
                                      QStringLiteral("中奖名单"), QStringLiteral("中奖名单2"),
                                      QStringLiteral("奖项名称"), QStringLiteral("奖品名称"),
                                      QStringLiteral("中奖名额"), QStringLiteral("本轮抽取名额"),
                                      QStringLiteral("已抽名额"), QStringLiteral("剩余名额")};
    return names;
}

void TATextControl::setPlaceholderSource(const IPlaceholderSource* source)
{
    // Setting the same source again changes nothing. A new source calls ContentChanged so the
    // element can show the new values.
    if (m_placeholders != source) {
        m_placeholders = source;
        ContentChanged();
    }
}

QString TATextControl::PlaceholderValue(const QString& name) const
{
    return m_placeholders ? m_placeholders->placeholderValue(name) : QString();
}

QString TATextControl::ExpandPlaceholders(const QString& text) const
{
    // Text without any brace cannot hold a token, so it is returned without building a copy.
    if (!text.contains(u'{')) {
        return text;
    }
    QString result = text;
    for (const QString& name : PlaceholderNames()) {
        const QString token = u'{' + name + u'}';
        // Only the listed names are replaced; any other braced text stays literal, so "{主标题} {x}"
        // becomes the title's value followed by " {x}".
        if (result.contains(token)) {
            result.replace(token, PlaceholderValue(name));
        }
    }
    return result;
}

void TATextControl::setCaption(const QString& caption)
{
    if (m_caption != caption) {
        m_caption = caption;
        ContentChanged();
    }
}

QString TATextControl::GetCaption() const
{
    // m_captionEmpty is mutable, so this const read can record the result. captionEmpty reports
    // the outcome of the last call. A caption of only "{副标题}" with no source reads empty outside
    // the designer.
    const QString shown = designMode() ? m_caption : ExpandPlaceholders(m_caption);
    m_captionEmpty = shown.isEmpty();
    return shown;
}

void TATextControl::setBorder(quint8 border)
{
    if (m_border != border) {
        m_border = border;
        ContentChanged();
    }
}

void TATextControl::setTextFont(const TFont& font)
{
    if (m_font == font) {
        return;
    }
    m_font = font;
    ContentChanged();
    // Auto-sized elements, and elements outside the designer, keep their height; their paint fits
    // the font instead.
    if (autoSize() || !designMode()) {
        return;
    }
    // A bigger font in the designer grows the element instead of being
    // squeezed into it.
    const int pixels = std::abs(m_font.height());
    // Example: border 1, height 20, font height -20. The inner room is 18 * 0.8 = 14.4, which is
    // below 20, so the height becomes round(20 / 0.8) + 2 = 27.
    if ((height() - 2 * m_border) * kFontFill < pixels) {
        setHeight(roundHalfEven(pixels / kFontFill) + 2 * m_border);
    }
}

TFont TATextControl::FittedFont() const
{
    TFont font = m_font;
    if (autoSize()) {
        return font;
    }
    const qreal room = (height() - 2 * m_border) * kFontFill;
    // Example: height 20, border 1, font height 16. The room is 14.4, so the font is set to -14. A
    // fitted height is always stored negative.
    if (room < std::abs(font.height())) {
        font.setHeight(-roundHalfEven(room));
    }
    return font;
}
