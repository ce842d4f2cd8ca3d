// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// "文本编辑器": edits a caption or a list of lines, and inserts the caption
// placeholders ({主标题}, {中奖名单}, ...) that the draw screen fills in.
class TfrmStringsEditorDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmStringsEditorDlg(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    QStringList Lines() const;
    // The lines joined by CR LF, the way captions keep several lines.
    void SetText(const QString& text);
    QString Text() const;

    // Appends the selected placeholder, braces included, to the end of the
    // text; nothing when none is selected.
    void InsertPlaceholder();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateButtons();

    QPlainTextEdit* m_memo = nullptr;
    QTreeWidget* m_placeholders = nullptr;
    QPushButton* m_insert = nullptr;
};
