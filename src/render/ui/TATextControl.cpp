// SPDX-License-Identifier: GPL-3.0-or-later
#include "TATextControl.h"

#include "core/settings/TSystemSettings.h"
#include "draw/TCurrentPrize.h"

#include <cmath>
#include <cstdlib>

namespace {

TATextControl::TPlaceholderSource& placeholderSource()
{
    static TATextControl::TPlaceholderSource source;
    return source;
}

QString defaultPlaceholderValue(const QString& name)
{
    if (name == u"主标题" || name == u"副标题") {
        const TSystemSettings* settings = SystemSettings();
        if (!settings) {
            return {};
        }
        return name == u"主标题" ? settings->MainTitle : settings->SubTitle;
    }
    const TCurrentPrize* prize = CurrentPrize();
    if (!prize) {
        return {};
    }
    if (name == u"中奖名单") {
        return prize->WinnerText;
    }
    if (name == u"中奖名单2") {
        return prize->WinnerText2;
    }
    if (name == u"奖项名称") {
        return prize->Prize;
    }
    if (name == u"奖品名称") {
        return prize->PrizeName;
    }
    if (name == u"中奖名额") {
        return QString::number(prize->Total);
    }
    if (name == u"本轮抽取名额") {
        return QString::number(prize->RoundCount);
    }
    if (name == u"已抽名额") {
        return QString::number(prize->Drawn);
    }
    if (name == u"剩余名额") {
        return QString::number(prize->Remaining);
    }
    return {};
}

// Nearest integer, halves to even, as the stored layouts were sized with.
int roundHalfEven(qreal value)
{
    return int(std::nearbyint(value));
}

} // namespace

TATextControl::TATextControl(QWidget* parent)
    : TAGraphicControl(parent)
{
    resize(kDefaultWidth, kDefaultHeight);
}

const QStringList& TATextControl::PlaceholderNames()
{
    static const QStringList names = {QStringLiteral("主标题"),   QStringLiteral("副标题"),
                                      QStringLiteral("中奖名单"), QStringLiteral("中奖名单2"),
                                      QStringLiteral("奖项名称"), QStringLiteral("奖品名称"),
                                      QStringLiteral("中奖名额"), QStringLiteral("本轮抽取名额"),
                                      QStringLiteral("已抽名额"), QStringLiteral("剩余名额")};
    return names;
}

void TATextControl::SetPlaceholderSource(TPlaceholderSource source)
{
    placeholderSource() = std::move(source);
}

QString TATextControl::PlaceholderValue(const QString& name)
{
    const TPlaceholderSource& source = placeholderSource();
    return source ? source(name) : defaultPlaceholderValue(name);
}

QString TATextControl::ExpandPlaceholders(const QString& text)
{
    if (!text.contains(u'{')) {
        return text;
    }
    QString result = text;
    for (const QString& name : PlaceholderNames()) {
        const QString token = u'{' + name + u'}';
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
    if (autoSize() || !designMode()) {
        return;
    }
    // A bigger font in the designer grows the element instead of being
    // squeezed into it.
    const int pixels = std::abs(m_font.height());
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
    if (room < std::abs(font.height())) {
        font.setHeight(-roundHalfEven(room));
    }
    return font;
}
