// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmStartTaskDialog.h"

#include "TaskDialogSupport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <tuple>

// Builds the restart dialog: a warning icon beside the texts and the prize combo box, with OK and
// Cancel right-aligned below. The "[全部奖项]" entry is added before the prize items, so combo index k
// maps to prize index k - 1 and index 0 means all prizes.
TfrmStartTaskDialog::TfrmStartTaskDialog(const TPrizes& prizes, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStartTaskDialog"));
    setWindowTitle(QStringLiteral("重新开始抽奖任务"));
    TaskDialogSupport::ApplyDialogFont(this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgWarning"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* warning = new QLabel(QStringLiteral("执行此操作将清除您所选择奖项的中奖数据，不能恢复！"), this);
    warning->setObjectName(QStringLiteral("Label1"));
    auto* prompt = new QLabel(QStringLiteral("请选择需要重新抽取的奖项："), this);
    prompt->setObjectName(QStringLiteral("Label2"));

    m_cbPrize = new QComboBox(this);
    m_cbPrize->setObjectName(QStringLiteral("cbPrize"));
    m_cbPrize->addItem(QStringLiteral("[全部奖项]"));
    m_cbPrize->addItems(TaskDialogSupport::PrizeItems(prizes));
    // Starts on entry 0, so accepting without touching the list selects all prizes.
    m_cbPrize->setCurrentIndex(0);
    m_cbPrize->setMinimumWidth(260);
    prompt->setBuddy(m_cbPrize);

    std::tie(m_btOk, m_btCancel) = TaskDialogSupport::MakeOkCancel(this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(warning);
    texts->addSpacing(8);
    texts->addWidget(prompt);
    texts->addWidget(m_cbPrize);
    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btOk);
    buttons->addWidget(m_btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(body);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // Called last, once every widget and layout is in place.
    TaskDialogSupport::FixDialogSize(this);
}

int TfrmStartTaskDialog::run()
{
    // Focus goes to the combo box before exec(), so the arrow keys change the prize at once.
    m_cbPrize->setFocus();
    // exec() blocks until OK or Cancel. Any rejection, including closing the window, gives -1
    // whatever entry is selected.
    return exec() == QDialog::Accepted ? selectedIndex() : -1;
}

int TfrmStartTaskDialog::selectedIndex() const
{
    // The combo box always holds the "[全部奖项]" entry, so this is 0 or above.
    return m_cbPrize->currentIndex();
}
