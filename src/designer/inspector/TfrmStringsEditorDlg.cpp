// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmStringsEditorDlg.h"

#include "InspectorTables.h"
#include "core/ui/TDialogParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

// A stay-on-top dialog showing the text above a fixed table of placeholders taken from
// InspectorTables. Selecting the first row at the end makes the insert button start enabled
// whenever the table has rows.
TfrmStringsEditorDlg::TfrmStringsEditorDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStringsEditorDlg"));
    setWindowTitle(QStringLiteral("文本编辑器"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(QStringLiteral("文本内容："), this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memText"));
    label->setBuddy(m_memo);

    auto* group = new QGroupBox(QStringLiteral("系统变量"), this);
    m_placeholders = new QTreeWidget(group);
    m_placeholders->setObjectName(QStringLiteral("lvPlaceholders"));
    m_placeholders->setRootIsDecorated(false);
    m_placeholders->setHeaderLabels({QStringLiteral("变量名"), QStringLiteral("变量说明")});
    m_placeholders->header()->resizeSection(0, 120);
    m_placeholders->header()->resizeSection(1, 250);
    for (const auto& [name, description] : InspectorTables::Placeholders()) {
        m_placeholders->addTopLevelItem(new QTreeWidgetItem({name, description}));
    }
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_placeholders);

    m_insert = new QPushButton(QStringLiteral("插入变量(&I)"), this);
    m_insert->setObjectName(QStringLiteral("btInsert"));
    const auto [ok, cancel] = TDialogParts::MakeOkCancel(this, QStringLiteral("btOK"), QStringLiteral("btCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_insert);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_memo, 1);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(520, 460);

    connect(m_insert, &QPushButton::clicked, this, &TfrmStringsEditorDlg::InsertPlaceholder);
    connect(m_placeholders, &QTreeWidget::itemDoubleClicked, this, &TfrmStringsEditorDlg::InsertPlaceholder);
    connect(m_placeholders, &QTreeWidget::itemSelectionChanged, this, &TfrmStringsEditorDlg::updateButtons);

    m_placeholders->setCurrentItem(m_placeholders->topLevelItem(0));
    updateButtons();
}

void TfrmStringsEditorDlg::SetLines(const QStringList& lines)
{
    // This is the reverse of Lines(). An empty list gives empty text, which Lines() returns as one
    // empty line.
    m_memo->setPlainText(lines.join(u'\n'));
}

QStringList TfrmStringsEditorDlg::Lines() const
{
    return m_memo->toPlainText().split(u'\n');
}

void TfrmStringsEditorDlg::SetText(const QString& text)
{
    QString plain = text;
    // "\r\n" is replaced before the lone '\r', otherwise each CRLF pair would turn into two line
    // breaks.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    m_memo->setPlainText(plain);
}

QString TfrmStringsEditorDlg::Text() const
{
    // Line breaks come back as CRLF whatever SetText received, so "a\rb" comes back as "a\r\nb".
    return Lines().join(QLatin1String("\r\n"));
}

void TfrmStringsEditorDlg::InsertPlaceholder()
{
    const QTreeWidgetItem* item = m_placeholders->currentItem();
    // Inserting needs a row that is both current and selected, which is the same test
    // updateButtons uses to enable the button.
    if (!item || !item->isSelected()) {
        return;
    }
    QTextCursor cursor = m_memo->textCursor();
    // The placeholder is always appended at the end of the text, not at the caret, and the caret
    // is then left just after it.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u'{' + item->text(0) + u'}');
    m_memo->setTextCursor(cursor);
    m_memo->setFocus();
}

void TfrmStringsEditorDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, all the text is selected so that typing replaces it, and the
    // table goes back to its first row.
    m_memo->selectAll();
    m_memo->setFocus();
    m_placeholders->setCurrentItem(m_placeholders->topLevelItem(0));
}

void TfrmStringsEditorDlg::updateButtons()
{
    const QTreeWidgetItem* item = m_placeholders->currentItem();
    m_insert->setEnabled(item && item->isSelected());
}
