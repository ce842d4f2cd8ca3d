// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmCheckPassword.h"

#include "settings/ui/AccessDialogSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

// Confirms a changed password by a second entry. ConfirmPasswordChange compares a field with the
// text it held on entry and, only when the text has changed to something non-empty, calls ask for
// a repeat. asker supplies ask by running this dialog modally, then handing back its entry and
// clearing it.
TfrmCheckPassword::TfrmCheckPassword(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheckPassword"));
    setWindowTitle(QStringLiteral("输入密码"));
    AccessDialogSupport::NoSystemButtons(this);
    setModal(true);

    m_label = new QLabel(QStringLiteral("请再次输入密码："), this);
    m_edit = AccessDialogSupport::MakePasswordEdit(QStringLiteral("edPassword"), this);
    std::tie(m_ok, m_cancel) = AccessDialogSupport::MakeOkCancel(this);

    AccessDialogSupport::LayOutPrompt(this, m_label, m_edit, m_ok, m_cancel);
}

void TfrmCheckPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    AccessDialogSupport::ClearAndFocus(m_edit);
}

TfrmCheckPassword::TAsk TfrmCheckPassword::asker()
{
    // The entry is read and cleared even on Cancel, so typed text never stays in the dialog.
    return [this](QString* second) {
        const bool ok = exec() == QDialog::Accepted;
        *second = m_edit->text();
        m_edit->setText(QString());
        return ok;
    };
}

bool TfrmCheckPassword::ConfirmPasswordChange(QLineEdit* field, const QString& remembered, const TAsk& ask,
                                              const TShowMessage& message)
{
    const QString first = field->text();
    // A field that was emptied or left unchanged needs no confirmation.
    if (first.isEmpty() || first == remembered) {
        return true;
    }
    QString second;
    const bool ok = ask(&second);
    if (ok && second == first) {
        return true;
    }
    // A cancelled ask shows no message; a mismatch and a cancel both clear the field.
    if (ok) {
        message(QStringLiteral("两次密码输入不一致，请重新输入！"));
    }
    AccessDialogSupport::ClearAndFocus(field);
    return false;
}
