// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessDialogSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace AccessDialogSupport {

void NoSystemButtons(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QLineEdit* MakePasswordEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setMinimumWidth(220);
    return edit;
}

QPushButton* MakeButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setMinimumWidth(90);
    return button;
}

void ClearAndFocus(QLineEdit* edit)
{
    // setText drops the undo history, so Ctrl+Z cannot bring the entry back.
    edit->setText(QString());
    edit->setFocus(Qt::OtherFocusReason);
}

} // namespace AccessDialogSupport
