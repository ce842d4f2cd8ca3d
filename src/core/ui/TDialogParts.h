// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

class QDialog;
class QWidget;

// Buttons every dialog of the program has, with their captions and
// accelerators in one place.
namespace TDialogParts {

QString OkText(); // "确定(&O)"
QString CancelText(); // "取消(&C)"

// A push button with an object name (tests and the real-window checks find
// buttons by it) and, when minimumWidth > 0, at least that width.
QPushButton* MakeButton(const QString& text, const QString& objectName, QWidget* parent, int minimumWidth = 0);

struct TOkCancel
{
    QPushButton* ok;
    QPushButton* cancel;
};

// "确定(&O)", the default button, accepting the dialog and "取消(&C)"
// rejecting it, for a dialog that lays them out itself. accept() and
// reject() are virtual: a dialog's own accept() runs.
TOkCancel MakeOkCancel(QDialog* dialog, const QString& okName, const QString& cancelName, int minimumWidth = 0);

struct TOkCancelBox
{
    QDialogButtonBox* box;
    QPushButton* ok;
    QPushButton* cancel;
};

// The same pair as a row in a button box (the platform's order).
TOkCancelBox MakeOkCancelBox(QDialog* dialog);

} // namespace TDialogParts
