// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmLocateDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLocateDialog::TfrmLocateDialog(QWidget* parent)
    : QDialog(parent)
    , m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("查找"));
    setObjectName(QStringLiteral("TfrmLocateDialog"));
    m_edit->setObjectName(QStringLiteral("edtKey"));
    m_edit->setMinimumWidth(260);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("查找内容："), m_edit);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString TfrmLocateDialog::key() const
{
    return m_edit->text();
}

void TfrmLocateDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
    m_edit->selectAll();
}
