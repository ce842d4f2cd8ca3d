// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"
#include "settings/TPasswordPrompt.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "屏幕保护": covers every screen, holds the keyboard and the pointer, and
// goes away only for the administrator or the user password (with both
// empty, for an empty entry). Esc, Alt+F4, the window manager's close and the
// program's hot keys do nothing while it shows; what runs underneath (a
// rolling draw, music) is left alone.
class TfrmInputLockPassword : public QDialog
{
    Q_OBJECT

public:
    using TPasswordSource = std::function<TStoredPasswords()>;

    explicit TfrmInputLockPassword(TPasswordSource passwords, QWidget* parent = nullptr);

    // Shows the lock modally; returns once it was unlocked.
    void LockScreen();
    bool locked() const { return m_locked; }

    void setMessageFunc(TShowMessage func) { m_message = std::move(func); }
    // Off for tests on the offscreen platform, which has no grabs.
    void setGrabInput(bool on) { m_grabInput = on; }

    QLineEdit* passwordEdit() const { return m_edit; }
    QLabel* hintLabel() const { return m_hint; }
    QPushButton* okButton() const { return m_ok; }

    // OK: unlocks for a matching password, else tells and clears the field.
    void accept() override;
    // Esc and every other way out are refused while locked.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void grabInput(bool on);
    void coverScreens();

    TPasswordSource m_passwords;
    TShowMessage m_message;
    QWidget* m_panel = nullptr;
    QLabel* m_hint = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_locked = false;
    bool m_unlocking = false;
    bool m_grabInput = true;
};
