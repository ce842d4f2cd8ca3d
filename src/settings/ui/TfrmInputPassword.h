// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"
#include "settings/TPasswordPrompt.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "密码验证": asks the administrator password, or either password, before a
// guarded command. Three wrong entries close it as a refusal (Abort). The
// entered text is cleared as soon as it was checked.
class TfrmInputPassword : public QDialog
{
    Q_OBJECT

public:
    // Result code of the third wrong entry, next to Accepted and Rejected.
    static constexpr int kAbort = 3;

    using TPasswordSource = std::function<TStoredPasswords()>;

    explicit TfrmInputPassword(TPasswordSource passwords, QWidget* parent = nullptr);

    // Shows the prompt in the mode; true only when it closes with OK.
    bool AskPassword(TPasswordMode mode);

    void setMode(TPasswordMode mode);
    TPasswordMode mode() const { return m_mode; }
    void setMessageFunc(TShowMessage func) { m_message = std::move(func); }
    int wrongEntries() const { return m_prompt.wrongEntries(); }

    QLineEdit* passwordEdit() const { return m_edit; }
    QLabel* promptLabel() const { return m_label; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPasswordSource m_passwords;
    TShowMessage m_message;
    TPasswordPrompt m_prompt;
    TPasswordMode m_mode = TPasswordMode::pmEither;
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
