// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// "重新开始抽奖任务": picks the prize (or all prizes) whose winners the
// restart clears.
class TfrmStartTaskDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmStartTaskDialog(const TPrizes& prizes, QWidget* parent = nullptr);

    // Shows the dialog modally: -1 when cancelled, otherwise the chosen entry,
    // 0 for "[全部奖项]" and k for the k-th prize (prize index k - 1).
    int run();

    // The entry chosen now, as run() would return it on OK.
    int selectedIndex() const;

private:
    QComboBox* m_cbPrize = nullptr;
    QPushButton* m_btOk = nullptr;
    QPushButton* m_btCancel = nullptr;
};
