// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prizes/ui/TPrizeDialogSupport.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "设置名单筛选条件": which candidates of the prize's list take part, by
// their zone number. There is no cancel: what the dialog shows when it closes
// is the filter. It refuses to close on a filter the draw could not use.
class TfrmPrizeFilterListEdit : public QDialog
{
    Q_OBJECT

public:
    // systemMediaPath: where the sample grid picture lies.
    explicit TfrmPrizeFilterListEdit(const QString& systemMediaPath, QWidget* parent = nullptr);

    void SetFilter(int comparison, const QString& value);
    int FilterComp() const;
    QString FilterValue() const;
    // The filter as the operator reads it, defaultText when there is none.
    QString FilterText(const QString& defaultText) const;

    void setMessageHooks(TShowMessage show, TConfirmQuestion confirm)
    {
        m_messages.setHooks(std::move(show), std::move(confirm));
    }

    QComboBox* comparisonBox() const { return m_comp; }
    QLineEdit* valueEdit() const { return m_value; }
    QLabel* filterLabel() const { return m_filterText; }
    QLabel* noteLabel() const { return m_note; }
    QPushButton* okButton() const { return m_ok; }

    // Runs the close checks; true when the dialog may close.
    bool CanClose();

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void comparisonChanged();
    void refreshText();

    TPrizeMessages m_messages;
    QComboBox* m_comp;
    QLineEdit* m_value;
    QLabel* m_note;
    QLabel* m_filterText;
    QPushButton* m_ok;
};
