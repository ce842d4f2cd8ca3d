// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "输入密码": the second entry of a new password in the options.
class TfrmCheckPassword : public QDialog
{
    Q_OBJECT

public:
    // Runs the dialog; true and the second entry on OK. Tests put a scripted
    // answer in its place.
    using TAsk = std::function<bool(QString* second)>;

    explicit TfrmCheckPassword(QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Leaving a password field of the options: when its text is not empty and
    // differs from the text it had on entering, the password is asked again.
    // A mismatch ("两次密码输入不一致，请重新输入！") or a cancelled
    // confirmation clears the field and focuses it. True when the field keeps
    // its text.
    static bool ConfirmPasswordChange(QLineEdit* field, const QString& remembered, const TAsk& ask,
                                      const TShowMessage& message);
    // The real dialog as a TAsk.
    TAsk asker();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
