// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMainMenuItem.h"

#include "render/TAFont.h"
#include "render/ui/TPNGMenu.h"

#include <QPainter>

// Draws one task menu item and the hot-key hint beside its caption. An enabled item lets TMenubar
// paint the caption; a disabled one paints the caption itself in kDisabledColor. Then, when the
// item has key text, the key text is drawn right-justified over the same area in keyFont, a
// kKeyFontPoints copy of the item font. preferredWidth adds up the same margins and measured
// widths, so a menu sized by it shows both texts whole. setKeyText repaints only when the text
// actually changes.
TMainMenuItem::TMainMenuItem(const QString& caption, QWidget* parent)
    : TMenubar(caption, parent)
{
}

void TMainMenuItem::setKeyText(const QString& text)
{
    if (m_keyText != text) {
        m_keyText = text;
        update();
    }
}

TFont TMainMenuItem::keyFont() const
{
    TFont font = itemFont();
    font.setSize(kKeyFontPoints);
    font.setStyle(0);
    font.setColor(textColor());
    return font;
}

TColor TMainMenuItem::textColor() const
{
    if (!isEnabled()) {
        return kDisabledColor;
    }
    const auto* owner = qobject_cast<const TPNGMenu*>(parentWidget());
    // Only a hovered item whose parent is a TPNGMenu takes that menu's font colour; any other
    // enabled item gets colour value 0.
    return hovered() && owner ? owner->menuFont().color() : TColor(0);
}

int TMainMenuItem::preferredWidth() const
{
    if (isSeparator()) {
        return 0;
    }
    TAFont renderer;
    renderer.setFormatFlags(renderer.formatFlags() | ffNoWrap);
    // For example, a 60 px caption and a 40 px key give kTextLeft + 60 + 8 + 16 + 40.
    int width = kTextLeft + renderer.MeasureText(this, caption(), itemFont(), 0, 0).width() + kRightMargin;
    if (!m_keyText.isEmpty()) {
        width += kKeyGap + renderer.MeasureText(this, m_keyText, keyFont(), 0, 0).width();
    }
    return width;
}

void TMainMenuItem::paintEvent(QPaintEvent* event)
{
    if (isSeparator()) {
        TMenubar::paintEvent(event);
        return;
    }
    if (isEnabled()) {
        TMenubar::paintEvent(event);
    } else {
        QPainter painter(this);
        TFont font = itemFont();
        font.setColor(kDisabledColor);
        TAFont renderer(&painter);
        renderer.setAlignment(taLeftJustify);
        renderer.setLayout(tlCenter);
        renderer.setFormatFlags(renderer.formatFlags() | ffNoWrap);
        renderer.DrawText(painter, caption(), kTextLeft, 0, width() - kTextLeft, height(), font);
    }
    if (m_keyText.isEmpty()) {
        return;
    }
    QPainter painter(this);
    TAFont renderer(&painter);
    renderer.setAlignment(taRightJustify);
    renderer.setLayout(tlCenter);
    renderer.setFormatFlags(renderer.formatFlags() | ffNoWrap);
    // The key box ends kRightMargin before the right edge, which is the margin preferredWidth
    // reserves after the key text.
    renderer.DrawText(painter, m_keyText, kTextLeft, 0, width() - kTextLeft - kRightMargin, height(), keyFont());
}
