// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TWinnerStore.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// "撤销抽奖结果": lists the rows of the latest stored batch and asks whether
// to delete them. The caller deletes the batch when run() returns true.
class TfrmUndoLotteryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUndoLotteryDialog(const QList<TBatchWinner>& rows, QWidget* parent = nullptr);

    // Shows the dialog modally; true when the operator chose to delete.
    bool run();

    // The batch shown, taken from its first row: -1 and 0 without rows.
    int prizeIndex() const { return m_prizeIndex; }
    int batchNo() const { return m_batchNo; }
    int rowCount() const { return m_rowCount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* m_grid = nullptr;
    QLabel* m_lbCount = nullptr;
    QPushButton* m_btOk = nullptr;
    QPushButton* m_btCancel = nullptr;
    int m_prizeIndex = -1;
    int m_batchNo = 0;
    int m_rowCount = 0;
};
