// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmLocateDialog.h"

#include "core/ui/TDialogParts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The edit is created in the initializer list so it exists, already owned by the dialog, before
// the form layout takes it and places it beside its caption.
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
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(TDialogParts::MakeOkCancelBox(this).box);
}

QString TfrmLocateDialog::key() const
{
    // Returns the text exactly as typed, without trimming, so leading or trailing spaces become
    // part of the search key.
    return m_edit->text();
}

// The previous key stays in the edit between uses; selecting it on every show lets typing replace
// it while Enter searches for it again.
void TfrmLocateDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
    m_edit->selectAll();
}
