// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TMenubar.h"

// A task menu item that looks unavailable while disabled: its caption is
// drawn grey, so the operator sees at once which commands do nothing. The
// item's hot key, when it has one, stands at its right edge, so the operator
// learns the keys from the menu itself.
class TMainMenuItem : public TMenubar
{
    Q_OBJECT

public:
    static constexpr TColor kDisabledColor = 0x808080;
    static constexpr int kKeyFontPoints = 11;
    // Between the caption and the key text, and after the key text.
    static constexpr int kKeyGap = 16;
    static constexpr int kRightMargin = 8;

    explicit TMainMenuItem(const QString& caption, QWidget* parent = nullptr);

    // The hot key's text ("Ctrl+O"); empty: the item has no key.
    QString keyText() const { return m_keyText; }
    void setKeyText(const QString& text);

    // The width that shows the caption and the key text whole.
    int preferredWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TFont keyFont() const;
    TColor textColor() const;

    QString m_keyText;
};
