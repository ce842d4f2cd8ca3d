// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmAddedLottery.h"

#include "core/ui/TDialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Messages go to the shared warning box over this dialog until setMessageFunc replaces it.
TfrmAddedLottery::TfrmAddedLottery(const TPrizes& prizes, QWidget* parent)
    : QDialog(parent)
    , m_prizes(prizes)
    , m_message(TaskDialogSupport::WarningBox(this))
{
    setObjectName(QStringLiteral("frmAddedLottery"));
    setWindowTitle(QStringLiteral("补抽中奖名额"));
    TaskDialogSupport::ApplyDialogFont(this);

    m_cbPrize = new QComboBox(this);
    m_cbPrize->setObjectName(QStringLiteral("cbPrize"));
    m_cbPrize->addItems(TaskDialogSupport::PrizeItems(prizes));
    // An empty prize list leaves no current item, so choice() then reports PrizeIndex -1.
    m_cbPrize->setCurrentIndex(prizes.isEmpty() ? -1 : 0);
    m_cbPrize->setMinimumWidth(200);

    m_edAddNumber = new QSpinBox(this);
    m_edAddNumber->setObjectName(QStringLiteral("edAddNumber"));
    // A supplementary draw asks for at least one winner and at most kMaxAddNumber (100).
    m_edAddNumber->setRange(1, kMaxAddNumber);
    m_edAddNumber->setValue(1);

    m_edAddEachDraw = new QSpinBox(this);
    m_edAddEachDraw->setObjectName(QStringLiteral("edAddEachDraw"));
    m_edAddEachDraw->setRange(0, kMaxEachDraw);
    m_edAddEachDraw->setValue(0);
    // Starts empty so that a single extra winner needs no per-round count.
    m_edAddEachDraw->clear();

    m_label3 = new QLabel(this);
    m_label3->setObjectName(QStringLiteral("Label3"));

    auto* lbPrize = new QLabel(QStringLiteral("补抽奖项："), this);
    lbPrize->setBuddy(m_cbPrize);
    auto* lbNumber = new QLabel(QStringLiteral("补抽名额："), this);
    lbNumber->setBuddy(m_edAddNumber);
    auto* lbEachDraw = new QLabel(QStringLiteral("每次抽取："), this);
    lbEachDraw->setBuddy(m_edAddEachDraw);
    auto* hint = new QLabel(QStringLiteral("提示：在“中奖名单管理”可以作废已中奖人员"), this);
    hint->setObjectName(QStringLiteral("Label4"));

    // OK checks the counts before it closes the dialog.
    m_btOK =
        TDialogParts::MakeButton(TDialogParts::OkText(), QStringLiteral("btOK"), this, TaskDialogSupport::kButtonWidth);
    m_btOK->setDefault(true);
    m_btCancel = TDialogParts::MakeButton(TDialogParts::CancelText(), QStringLiteral("btCancel"), this,
                                          TaskDialogSupport::kButtonWidth);
    connect(m_btOK, &QPushButton::clicked, this, &TfrmAddedLottery::btOKClick);
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Follow the editors' own text: QSpinBox reports no change while a field
    // is empty, yet an emptied per-round count must show the request again.
    for (QSpinBox* spin : {m_edAddNumber, m_edAddEachDraw}) {
        // findChild reaches the spin box's own line edit. An ordinary edit fires both signals,
        // which only sets the same label text twice.
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &TfrmAddedLottery::updateSplitText);
        connect(spin, &QSpinBox::valueChanged, this, &TfrmAddedLottery::updateSplitText);
    }

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(10);
    fields->addWidget(lbPrize, 0, 0);
    fields->addWidget(m_cbPrize, 0, 1, 1, 2);
    fields->addWidget(lbNumber, 1, 0);
    fields->addWidget(m_edAddNumber, 1, 1);
    fields->addWidget(lbEachDraw, 2, 0);
    fields->addWidget(m_edAddEachDraw, 2, 1);
    fields->addWidget(m_label3, 2, 2);
    fields->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btOK);
    buttons->addWidget(m_btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(hint);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // activated fires only when the operator picks an entry, not on setCurrentIndex, so
    // setInvalidCounts calls prizeChosen itself.
    connect(m_cbPrize, &QComboBox::activated, this, &TfrmAddedLottery::prizeChosen);

    // At this point the count is 1 and the per-round field is empty, so the label starts with the
    // request to fill in the per-round count.
    updateSplitText();
    TaskDialogSupport::FixDialogSize(this);
}

void TfrmAddedLottery::setInvalidCounts(const QHash<int, int>& invalidByPrize)
{
    m_invalid = invalidByPrize;
    // The entries are rebuilt from the live list so that they carry the invalidated counts and any
    // prize added since construction.
    m_cbPrize->clear();
    m_cbPrize->addItems(TaskDialogSupport::PrizeItems(m_prizes, m_invalid));
    // If no finished prize has open places, the first prize is selected (none for an empty list).
    // prizeChosen then leaves both counts unchanged.
    int first = m_prizes.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < m_prizes.size(); ++i) {
        const TPrize& prize = m_prizes.at(i);
        // An unfinished prize is drawn on, not supplemented.
        if (prize.Accumul >= prize.Total && prize.OpenPlaces(m_invalid.value(int(i))) > 0) {
            first = int(i);
            break;
        }
    }
    m_cbPrize->setCurrentIndex(first);
    prizeChosen(first);
}

void TfrmAddedLottery::prizeChosen(int index)
{
    // This guards against -1 from an empty list and against an index past the end of the list.
    if (index < 0 || index >= m_prizes.size()) {
        return;
    }
    const TPrize& prize = m_prizes.at(index);
    if (prize.Accumul < prize.Total) {
        return;
    }
    const int open = prize.OpenPlaces(m_invalid.value(index));
    if (open > 0) {
        // All open places in one round; the operator may still split them.
        const int count = qMin(open, kMaxAddNumber);
        m_edAddNumber->setValue(count);
        m_edAddEachDraw->setValue(count);
    }
}

void TfrmAddedLottery::setMessageFunc(TShowMessage func)
{
    m_message = std::move(func);
}

bool TfrmAddedLottery::run(TAddedLotteryChoice* choice)
{
    // The invalidated counts come in through the choice. On OK, *choice is replaced by a fresh
    // choice(), so any field that choice() does not set takes its default value.
    setInvalidCounts(choice->InvalidByPrize);
    m_cbPrize->setFocus();
    if (exec() != QDialog::Accepted) {
        return false;
    }
    *choice = this->choice();
    return true;
}

TAddedLotteryChoice TfrmAddedLottery::choice() const
{
    TAddedLotteryChoice result;
    result.PrizeIndex = m_cbPrize->currentIndex();
    result.AddedTotal = m_edAddNumber->value();
    result.AddedEachDraw = eachDrawValue();
    return result;
}

QString TfrmAddedLottery::SplitText(int addNumber, int eachDraw)
{
    if (eachDraw > 0) {
        // This is rounding-up division: 7 extra winners at 3 per round give (7-1)/3+1 = 3 rounds,
        // and 6 at 3 give 2.
        return QStringLiteral("(分成%1次抽取)").arg((addNumber - 1) / eachDraw + 1);
    }
    return QStringLiteral("(请填写每次抽取个数)");
}

bool TfrmAddedLottery::eachDrawEmpty() const
{
    // A field holding only spaces counts as empty, just like one with no text.
    return m_edAddEachDraw->cleanText().trimmed().isEmpty();
}

int TfrmAddedLottery::eachDrawValue() const
{
    // A field the operator emptied still holds its last value; it counts as 0.
    return eachDrawEmpty() ? 0 : m_edAddEachDraw->value();
}

void TfrmAddedLottery::updateSplitText()
{
    m_label3->setText(SplitText(m_edAddNumber->value(), eachDrawValue()));
}

void TfrmAddedLottery::btOKClick()
{
    // A single extra winner with the per-round field left empty is drawn in one round of 1, so the
    // operator need not fill it in.
    if (m_edAddNumber->value() == 1 && eachDrawEmpty()) {
        m_edAddEachDraw->setValue(1);
    }
    const int eachDraw = eachDrawValue();
    // An empty field and a typed 0 both read 0 here, so both get the warning and focus moves to
    // the per-round field.
    if (eachDraw <= 0) {
        m_message(QStringLiteral("请填写每次抽取个数！"));
        m_edAddEachDraw->setFocus();
        return;
    }
    // For example, 3 extra winners at 5 per round is refused. The dialog stays open and focus
    // stays where it was.
    if (eachDraw > m_edAddNumber->value()) {
        m_message(QStringLiteral("\"每次抽取个数\" 不能大于 \"补抽名额\"！"));
        return;
    }
    accept();
}
