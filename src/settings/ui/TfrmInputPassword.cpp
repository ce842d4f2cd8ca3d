// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmInputPassword.h"

#include "core/ui/TSharedDialogs.h"
#include "settings/ui/AccessDialogSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

TfrmInputPassword::TfrmInputPassword(TPasswordSource passwords, QWidget* parent)
    : QDialog(parent)
    , m_passwords(std::move(passwords))
{
    setObjectName(QStringLiteral("frmInputPassword"));
    setWindowTitle(QStringLiteral("密码验证"));
    AccessDialogSupport::NoSystemButtons(this);
    setModal(true);
    m_message = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, this); };

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbPrompt"));
    m_edit = AccessDialogSupport::MakePasswordEdit(QStringLiteral("edPassword"), this);
    std::tie(m_ok, m_cancel) = AccessDialogSupport::MakeOkCancel(this);

    AccessDialogSupport::LayOutPrompt(this, m_label, m_edit, m_ok, m_cancel);
    // Starts in the either-password mode, with its prompt text.
    setMode(TPasswordMode::pmEither);
}

void TfrmInputPassword::setMode(TPasswordMode mode)
{
    m_mode = mode;
    m_label->setText(mode == TPasswordMode::pmAdmin ? QStringLiteral("请输入系统管理密码：")
                                                    : QStringLiteral("请输入验证密码："));
}

bool TfrmInputPassword::AskPassword(TPasswordMode mode)
{
    setMode(mode);
    return exec() == QDialog::Accepted;
}

void TfrmInputPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reset on every show, so wrong entries never carry over from an earlier prompt.
    m_prompt.Reset();
    AccessDialogSupport::ClearAndFocus(m_edit);
}

void TfrmInputPassword::accept()
{
    const TPasswordPrompt::TOutcome outcome = m_prompt.Submit(m_passwords(), m_mode, m_edit->text());
    // The entry is cleared whatever the outcome.
    m_edit->setText(QString());
    switch (outcome) {
    case TPasswordPrompt::TOutcome::poAccepted:
        QDialog::accept();
        break;
    case TPasswordPrompt::TOutcome::poRetry:
        m_message(QStringLiteral("密码错误，请重新输入！"));
        AccessDialogSupport::ClearAndFocus(m_edit);
        break;
    case TPasswordPrompt::TOutcome::poRefused:
        m_message(QStringLiteral("密码错误，你无权登陆！"));
        // exec then returns kAbort (3), so AskPassword returns false, just as after Cancel, for
        // callers that only read the bool.
        done(kAbort);
        break;
    }
}
