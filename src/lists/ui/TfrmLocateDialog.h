// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;

// "查找": asks for the text to look for; the list manager searches with it.
class TfrmLocateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLocateDialog(QWidget* parent = nullptr);

    QString key() const;
    QLineEdit* edit() const { return m_edit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit;
};
