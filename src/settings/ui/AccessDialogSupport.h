// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Look and parts the password dialogs share.
namespace AccessDialogSupport {

// Title bar without system buttons: the dialog closes by its own buttons.
void NoSystemButtons(QDialog* dialog);
// A masked field that never offers its text to the clipboard or an input
// method's memory.
QLineEdit* MakePasswordEdit(const QString& objectName, QWidget* parent);
// The least width of the password dialogs' buttons.
constexpr int kButtonWidth = 90;
// "确定(&O)" as btOK and "取消(&C)" as btCancel, accepting and rejecting.
std::pair<QPushButton*, QPushButton*> MakeOkCancel(QDialog* dialog);
// Clears the field's text and its undo history, then focuses it.
void ClearAndFocus(QLineEdit* edit);
// Lays a prompt dialog out: its text, the field, and OK/Cancel at the right.
// The dialog keeps the size its parts need.
void LayOutPrompt(QDialog* dialog, QLabel* label, QLineEdit* edit, QPushButton* ok, QPushButton* cancel);

} // namespace AccessDialogSupport
