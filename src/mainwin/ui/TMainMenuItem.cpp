// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMainMenuItem.h"

#include "render/TAFont.h"

#include <QPainter>

TMainMenuItem::TMainMenuItem(const QString& caption, QWidget* parent)
    : TMenubar(caption, parent)
{
}

void TMainMenuItem::paintEvent(QPaintEvent* event)
{
    if (isEnabled() || isSeparator()) {
        TMenubar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    TFont font = itemFont();
    font.setColor(kDisabledColor);
    TAFont renderer(&painter);
    renderer.setAlignment(taLeftJustify);
    renderer.setLayout(tlCenter);
    renderer.setFormatFlags(renderer.formatFlags() | ffNoWrap);
    renderer.DrawText(painter, caption(), kTextLeft, 0, width() - kTextLeft, height(), font);
}
