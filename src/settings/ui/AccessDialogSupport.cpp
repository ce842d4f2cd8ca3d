// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessDialogSupport.h"

#include "core/ui/TDialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace AccessDialogSupport {

void NoSystemButtons(QDialog* dialog)
{
    // setWindowFlags replaces every flag. CustomizeWindowHint with only WindowTitleHint keeps the
    // title bar but drops the close, minimize and maximize buttons. Qt hides a visible window when
    // its flags change, so this belongs before the dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QLineEdit* MakePasswordEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    // With the input method off, typed text does not pass through an input method's composition
    // and memory.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // No context menu means no Copy or Paste entries on the field.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setMinimumWidth(220);
    return edit;
}

std::pair<QPushButton*, QPushButton*> MakeOkCancel(QDialog* dialog)
{
    // Fixes the object names and the shared kButtonWidth, so every password dialog's buttons can
    // be found and sized alike.
    const auto [ok, cancel] =
        TDialogParts::MakeOkCancel(dialog, QStringLiteral("btOK"), QStringLiteral("btCancel"), kButtonWidth);
    return {ok, cancel};
}

void ClearAndFocus(QLineEdit* edit)
{
    // setText drops the undo history, so Ctrl+Z cannot bring the entry back.
    edit->setText(QString());
    edit->setFocus(Qt::OtherFocusReason);
}

void LayOutPrompt(QDialog* dialog, QLabel* label, QLineEdit* edit, QPushButton* ok, QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Passing the dialog installs this layout on it; the nested button layout and the widgets are
    // reparented to the dialog with it.
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace AccessDialogSupport
