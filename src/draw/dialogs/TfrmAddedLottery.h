// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TaskDialogSupport.h"
#include "core/prizes/TPrize.h"
#include "core/ui/TMessageHooks.h"
#include "draw/task/IDrawView.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "补抽中奖名额": the prize, count and per-round count of a supplementary
// draw. Whether the prize may be drawn again is the task's decision; this
// dialog only makes sure the two counts fit together.
class TfrmAddedLottery : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxAddNumber = 100;
    static constexpr int kMaxEachDraw = 32767;

    explicit TfrmAddedLottery(const TPrizes& prizes, QWidget* parent = nullptr);
    // It reads the live list (a temporary prize added later is offered), so
    // the list must outlive the dialog: no temporaries.
    TfrmAddedLottery(TPrizes&& prizes, QWidget* parent = nullptr) = delete;

    // Invalidated winners per prize index: the list then counts valid
    // winners, and the dialog starts at the first finished prize with places
    // open, asking for all of them in one round.
    void setInvalidCounts(const QHash<int, int>& invalidByPrize);

    // Where the validation messages go; the shared warning box by default.
    void setMessageFunc(TShowMessage func);

    // Shows the dialog modally; true and the choice on OK.
    bool run(TAddedLotteryChoice* choice);

    // The values the dialog holds now (an empty per-round count reads 0).
    TAddedLotteryChoice choice() const;

    // "(分成n次抽取)" for a positive per-round count, else the request to
    // fill it in.
    static QString SplitText(int addNumber, int eachDraw);

private:
    bool eachDrawEmpty() const;
    int eachDrawValue() const;
    void updateSplitText();
    void prizeChosen(int index);
    void btOKClick();

    const TPrizes& m_prizes;
    QHash<int, int> m_invalid;
    TShowMessage m_message;
    QComboBox* m_cbPrize = nullptr;
    QSpinBox* m_edAddNumber = nullptr;
    QSpinBox* m_edAddEachDraw = nullptr;
    QLabel* m_label3 = nullptr;
    QPushButton* m_btOK = nullptr;
    QPushButton* m_btCancel = nullptr;
};
