// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmUpdateZoneNo.h"

#include "core/db/TCandidateStore.h"
#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "core/ui/TWaitCursor.h"
#include "lists/ui/TCandidateTableModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The database is kept by reference, so it must outlive this dialog.
TfrmUpdateZoneNo::TfrmUpdateZoneNo(const TLotteryDatabase& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_start(new QSpinBox(this))
    , m_end(new QSpinBox(this))
    , m_zone(new QSpinBox(this))
    , m_clear(new QCheckBox(QStringLiteral("清除区号"), this))
{
    setWindowTitle(QStringLiteral("批量设置区号"));
    setObjectName(QStringLiteral("TfrmUpdateZoneNo"));
    auto* help = new QGroupBox(QStringLiteral("抽奖名单“区号”的使用说明"), this);
    auto* text =
        new QLabel(QStringLiteral("如果您需要为每个奖项分配不同的抽奖人员，您可以在抽奖名单中设置每个记录的“区号”"
                                  "(可以是任意数字)，然后在每个奖项中根据“区号”设置相应的筛选条件"
                                  "(例如：“区号 = 1, 3, 4”、“区号 > 3”、“区号 < 5”等)。"),
                   help);
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    auto* helpLayout = new QVBoxLayout(help);
    helpLayout->addWidget(text);

    auto* set = new QGroupBox(QStringLiteral("批量设置当前名单中的“区号”："), this);
    auto* grid = new QGridLayout(set);
    m_start->setObjectName(QStringLiteral("spnStart"));
    m_end->setObjectName(QStringLiteral("spnEnd"));
    m_zone->setObjectName(QStringLiteral("spnZone"));
    // Both row boxes are pinned to 1..1 until setList() sizes them to the list.
    m_start->setRange(1, 1);
    m_end->setRange(1, 1);
    m_zone->setRange(0, 32767);
    grid->addWidget(new QLabel(QStringLiteral("起始行："), set), 0, 0);
    grid->addWidget(m_start, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("结束行："), set), 0, 2);
    grid->addWidget(m_end, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("设置区号："), set), 1, 0);
    grid->addWidget(m_zone, 1, 1);
    grid->addWidget(m_clear, 1, 2, 1, 2);
    // While "clear" is checked the zone box is disabled, and accept() ignores its value.
    connect(m_clear, &QCheckBox::toggled, m_zone, [this](bool on) { m_zone->setEnabled(!on); });

    // The OK and Cancel buttons are kept so accept() can disable them while the update runs.
    const TDialogParts::TOkCancelBox buttons = TDialogParts::MakeOkCancelBox(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(set);
    layout->addWidget(buttons.box);
}

// The model is only borrowed; it must stay valid until the dialog closes.
void TfrmUpdateZoneNo::setList(TCandidateTableModel* model)
{
    m_model = model;
    // A null model or an empty list still gives a 1..1 range, so the boxes never get an empty
    // range; a list of 250 stored records gives 1..250, with start 1 and end 250.
    const int rows = qMax(1, model ? model->storedCount() : 1);
    m_start->setRange(1, rows);
    m_end->setRange(1, rows);
    m_start->setValue(1);
    m_end->setValue(rows);
    // The buttons are enabled again here in case an earlier accept() left them off.
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
}

void TfrmUpdateZoneNo::accept()
{
    // The order check comes first, so a reversed range is reported even when the list is empty.
    if (m_end->value() < m_start->value()) {
        TSharedDialogs::ShowMsg(QStringLiteral("起始行不能大于结束行！"), QMessageBox::Warning, this);
        return;
    }
    if (!m_model || m_model->storedCount() == 0) {
        TSharedDialogs::ShowMsg(QStringLiteral("当前名单中没有记录，无法设置区号！"), QMessageBox::Warning, this);
        return;
    }
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    TWaitCursor wait;
    // The boxes count rows from 1 and insertion rows from 0, so start 1 becomes insertion row 0;
    // the two rows are turned into record ids that bound the range in the store.
    const qint64 fromId = m_model->idAtInsertionRow(m_start->value() - 1);
    const qint64 toId = m_model->idAtInsertionRow(m_end->value() - 1);
    // An empty optional tells the store to clear the zone numbers instead of setting them.
    std::optional<int> zone;
    if (!m_clear->isChecked()) {
        zone = m_zone->value();
    }
    TDbError error;
    // Short-circuit: the store is not called unless both ids are positive, and in that case error
    // stays empty and the generic failure text is shown.
    const bool ok =
        fromId > 0 && toId > 0 && TCandidateStore(m_db).setZoneNoRange(m_model->groupId(), zone, fromId, toId, &error);
    // The wait cursor is released before any message box, so the message is not shown under the
    // busy cursor.
    wait.release();
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    if (!ok) {
        TSharedDialogs::ShowMsg(error.message.isEmpty() ? QStringLiteral("设置区号失败！") : error.message,
                                QMessageBox::Warning, this);
        return;
    }
    // Only success closes the dialog; after a failure it stays open with the user's values.
    QDialog::accept();
}
