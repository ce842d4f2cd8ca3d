// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/hotkeys/ShortCut.h"

#include <QLineEdit>

// One hot key of the options dialog, shown in the program's own key texts
// ("Ctrl+O", "空格键", "ESC键") that the help and the tips use. Pressing a
// key (with its modifiers) takes it; a key text typed or pasted ("Ctrl+空格键")
// is taken when editing ends; the clear button removes the key. A text that
// names no key is refused with a word and the key stays.
class THotKeyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit THotKeyEdit(QWidget* parent = nullptr);

    TShortCut key() const { return m_key; }
    // Shows the key without telling keyChanged.
    void setKey(TShortCut key);

Q_SIGNALS:
    // The operator chose another key (scNone: no key).
    void keyChanged(TShortCut key);
    // A typed text named no key.
    void refused(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void take(TShortCut key);
    void takeTypedText();

    TShortCut m_key = scNone;
    // Typed text waits for the end of editing; pressed keys are taken at once.
    bool m_typing = false;
};
