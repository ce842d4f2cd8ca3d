// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmUndoLotteryDialog.h"

#include "TaskDialogSupport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Column widths in pixels. The grid's fixed width below is their sum plus the row-indicator width,
// the frame and a vertical scroll bar.
constexpr int kPrizeWidth = 150;
constexpr int kBatchWidth = 30;
constexpr int kNumberWidth = 200;
constexpr int kIndicatorWidth = 40;
// The grid height is fixed, so a long batch scrolls vertically instead of growing the dialog.
constexpr int kGridHeight = 240;

// ItemIsEditable is left out of the flags, so cells can be selected but not edited. NoEditTriggers
// on the grid also blocks editing.
QTableWidgetItem* readOnlyItem(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

// Fills one grid row per winner with the prize name, batch number and winner. The rows are taken
// as one batch, so only the first row's PrizeID and BatchNo are kept.
TfrmUndoLotteryDialog::TfrmUndoLotteryDialog(const QList<TBatchWinner>& rows, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUndoLotteryDialog"));
    setWindowTitle(QStringLiteral("撤销抽奖结果"));
    TaskDialogSupport::ApplyDialogFont(this);

    auto* warning = new QLabel(QStringLiteral("执行此操作将撤消最后一轮抽奖结果(删除以下中奖记录)，不能恢复！"), this);
    warning->setObjectName(QStringLiteral("Label1"));

    // The row count is set from rows up front, so the setItem calls below fill cells that already
    // exist.
    m_grid = new QTableWidget(int(rows.size()), 3, this);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("奖项名称"), QStringLiteral("批次"), QStringLiteral("中奖者")});
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // With stretching off, the last column keeps its set width, which the fixed grid width counts
    // on.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setColumnWidth(0, kPrizeWidth);
    m_grid->setColumnWidth(1, kBatchWidth);
    m_grid->setColumnWidth(2, kNumberWidth);
    m_grid->verticalHeader()->setFixedWidth(kIndicatorWidth);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));
    // Room for every column and the indicator without a horizontal scroll bar.
    m_grid->setFixedSize(kIndicatorWidth + kPrizeWidth + kBatchWidth + kNumberWidth + 2 * m_grid->frameWidth()
                             + m_grid->verticalScrollBar()->sizeHint().width(),
                         kGridHeight);
    for (int row = 0; row < rows.size(); ++row) {
        const TBatchWinner& winner = rows.at(row);
        m_grid->setItem(row, 0, readOnlyItem(winner.Prize));
        m_grid->setItem(row, 1, readOnlyItem(QString::number(winner.BatchNo), Qt::AlignCenter));
        m_grid->setItem(row, 2, readOnlyItem(winner.Number));
    }

    // Without rows, the batch fields keep their defaults (-1, 0, count 0) and no current cell is
    // set. The label then reads 0 and OK is disabled below.
    if (!rows.isEmpty()) {
        m_prizeIndex = rows.first().PrizeID;
        m_batchNo = rows.first().BatchNo;
        m_rowCount = int(rows.size());
        // Makes the first row current, so the grid opens with a row selected.
        m_grid->setCurrentCell(0, 0);
    }

    m_lbCount = new QLabel(QStringLiteral("总行数：") + QString::number(m_rowCount), this);
    m_lbCount->setObjectName(QStringLiteral("Label2"));

    std::tie(m_btOk, m_btCancel) = TaskDialogSupport::MakeOkCancel(this);
    // OK is disabled for an empty batch. run() also checks m_rowCount, so an accepted empty dialog
    // still reports no deletion.
    m_btOk->setEnabled(m_rowCount > 0);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lbCount);
    bottom->addStretch(1);
    bottom->addWidget(m_btOk);
    bottom->addWidget(m_btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(warning);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    TaskDialogSupport::FixDialogSize(this);
}

bool TfrmUndoLotteryDialog::run()
{
    // Nothing to delete: the dialog still shows the empty grid, but OK cannot
    // report a deletion.
    return exec() == QDialog::Accepted && m_rowCount > 0;
}

// Focus is set after the base show handling, so the grid, not a button, takes the keyboard when
// the dialog appears.
void TfrmUndoLotteryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_grid->setFocus();
}
