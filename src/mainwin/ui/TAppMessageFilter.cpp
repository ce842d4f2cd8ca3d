// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAppMessageFilter.h"

#include "core/settings/TSystemSettings.h"
#include "mainwin/ui/TMainBottomBar.h"
#include "mainwin/ui/TfrmMain.h"
#include "render/ui/TAButton.h"
#include "render/ui/TPNGMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

TAppMessageFilter::TAppMessageFilter(TfrmMain& mainWindow, const TSystemSettings& settings)
    : QObject(&mainWindow)
    , m_main(mainWindow)
    , m_settings(settings)
{
}

bool TAppMessageFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        m_main.NoteActivity();
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || key->isAutoRepeat() || isModifierKey(key->key())) {
            break;
        }
        // Only a press that went to one of the program's key windows can
        // make a command of its release. Esc that closes a dialog or popup on
        // its press lets go over the main window: that release is no command.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()
            || !m_main.isKeySource(widget->window())) {
            m_pressedWith.remove(key->key());
        } else {
            m_pressedWith.insert(key->key(), key->modifiers());
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // A held key repeats no command; letting go of Shift, Ctrl or Alt
        // alone is no command.
        const int code = key->key();
        if (!widget || key->isAutoRepeat() || isModifierKey(code)) {
            break;
        }
        // The hot key is the combination as it was pressed: Ctrl is let go
        // a moment before the letter as often as after it.
        const auto pressed = m_pressedWith.constFind(code);
        if (pressed == m_pressedWith.cend()) {
            break;
        }
        const Qt::KeyboardModifiers modifiers = pressed.value();
        m_pressedWith.erase(pressed);
        // A modal dialog keeps its keys.
        if (QApplication::activeModalWidget() || !m_main.isKeySource(widget->window())) {
            break;
        }
        const TShortCut shortCut = QtKeyToShortCut(QKeyCombination(modifiers, Qt::Key(code)));
        if (shortCut == scNone) {
            break;
        }
        m_main.FormKeyUp(shortCut);
        // Handled once: the event does not travel on to the parents.
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            mousePressed(mouse->globalPosition());
        }
        break;
    }
    case QEvent::MouseMove: {
        m_main.NoteActivity();
        mouseMoved(static_cast<QMouseEvent*>(event)->globalPosition());
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TAppMessageFilter::isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

void TAppMessageFilter::mousePressed(const QPointF& globalPos)
{
    TPNGMenu* menu = m_main.taskMenu();
    if (!menu || !menu->isVisible()) {
        return;
    }
    const QPoint pos = globalPos.toPoint();
    if (QRect(menu->mapToGlobal(QPoint(0, 0)), menu->size()).contains(pos)) {
        return;
    }
    const TAButton* button = m_main.bottomBar()->menuButton();
    // The button toggles the menu itself.
    if (QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(pos)) {
        return;
    }
    menu->hide();
}

void TAppMessageFilter::mouseMoved(const QPointF& globalPos)
{
    if (m_settings.HideTaskBar != kBarFollowsPointer) {
        return;
    }
    TMainBottomBar* bar = m_main.bottomBar();
    const int y = m_main.mapFromGlobal(globalPos.toPoint()).y();
    if (y > m_main.height() - bar->height()) {
        bar->show();
        bar->raise();
    } else if (!m_main.taskMenu()->isVisible()) {
        bar->hide();
    }
}
