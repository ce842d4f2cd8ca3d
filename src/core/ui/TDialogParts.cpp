// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/TDialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace TDialogParts {

QString OkText()
{
    // "&O" makes O the accelerator, so Alt+O presses the button.
    return QStringLiteral("确定(&O)");
}

QString CancelText()
{
    return QStringLiteral("取消(&C)");
}

// The parent takes ownership of the button. The button is in no layout until the caller adds it.
QPushButton* MakeButton(const QString& text, const QString& objectName, QWidget* parent, int minimumWidth)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    if (minimumWidth > 0) {
        button->setMinimumWidth(minimumWidth);
    }
    return button;
}

TOkCancel MakeOkCancel(QDialog* dialog, const QString& okName, const QString& cancelName, int minimumWidth)
{
    const TOkCancel buttons{MakeButton(OkText(), okName, dialog, minimumWidth),
                            MakeButton(CancelText(), cancelName, dialog, minimumWidth)};
    // The default button is the one Enter presses.
    buttons.ok->setDefault(true);
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

TOkCancelBox MakeOkCancelBox(QDialog* dialog)
{
    // The box is parented to the dialog but placed in no layout, so the caller adds it. addButton
    // gives the box ownership of both buttons.
    auto* box = new QDialogButtonBox(dialog);
    const TOkCancelBox buttons{box, box->addButton(OkText(), QDialogButtonBox::AcceptRole),
                               box->addButton(CancelText(), QDialogButtonBox::RejectRole)};
    buttons.ok->setDefault(true);
    // The box emits accepted or rejected from the clicked button's role, so either button closes
    // the dialog through accept() or reject().
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace TDialogParts
