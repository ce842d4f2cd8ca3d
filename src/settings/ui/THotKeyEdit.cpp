// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/THotKeyEdit.h"

#include <QKeyEvent>

namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

} // namespace

THotKeyEdit::THotKeyEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    setPlaceholderText(QStringLiteral("按下快捷键"));
    setToolTip(QStringLiteral("按下要使用的按键组合，或输入按键名称（如“Ctrl+空格键”）；清除按钮取消快捷键"));
    // Text that changes by other means than a pressed key (pasted, typed
    // through the input method) is a key name to read when editing ends; the
    // clear button empties the text: no key.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) {
            m_typing = true;
        } else if (!m_typing) {
            take(scNone);
        }
    });
    connect(this, &QLineEdit::editingFinished, this, &THotKeyEdit::takeTypedText);
}

void THotKeyEdit::setKey(TShortCut key)
{
    m_key = key;
    m_typing = false;
    const QSignalBlocker block(this);
    setText(ShortCutToText(key));
}

void THotKeyEdit::take(TShortCut key)
{
    m_typing = false;
    const bool changed = key != m_key;
    m_key = key;
    {
        const QSignalBlocker block(this);
        setText(ShortCutToText(key));
    }
    if (changed) {
        Q_EMIT keyChanged(key);
    }
}

void THotKeyEdit::takeTypedText()
{
    if (!m_typing) {
        return;
    }
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        take(scNone);
        return;
    }
    const TShortCut key = TextToShortCut(typed);
    if (key == scNone) {
        // Back to the key it had: a wrong name never becomes "no key".
        take(m_key);
        Q_EMIT refused(typed);
        return;
    }
    take(key);
}

bool THotKeyEdit::event(QEvent* event)
{
    // Tab and Shift+Tab are keys of the table too, not a move to the next cell.
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    event->accept();
    if (isModifierKey(key) || key == Qt::Key_unknown) {
        return;
    }
    if (m_typing) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeTypedText();
            return;
        }
        if (key == Qt::Key_Escape) {
            take(m_key);
            return;
        }
        // Letters, digits and editing keys go on into the typed name.
        if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            QLineEdit::keyPressEvent(event);
            return;
        }
    }
    if (const TShortCut shortCut = QtKeyToShortCut(key, event->modifiers()); shortCut != scNone) {
        take(shortCut);
    }
}

void THotKeyEdit::focusOutEvent(QFocusEvent* event)
{
    takeTypedText();
    QLineEdit::focusOutEvent(event);
}
