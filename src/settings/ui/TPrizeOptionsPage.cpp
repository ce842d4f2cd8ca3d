// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TPrizeOptionsPage.h"

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/settings/TSystemSettings.h"
#include "core/ui/TSharedDialogs.h"
#include "prizes/ui/TfrmPrizeAdvancedEdit.h"
#include "prizes/ui/TfrmPrizeEdit.h"
#include "settings/TPrizeRows.h"
#include "settings/ui/TOptionsControls.h"
#include "settings/ui/TPrizeListDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace OptionsControls;

TPrizeOptionsPage::TPrizeOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                                     QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_services(services)
    , m_prompts(prompts)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("奖项设置(请按奖品大小从上到下排序)"), this);
    auto* row = new QHBoxLayout(group);
    m_prizes = new QTreeWidget(group);
    m_prizes->setObjectName(QStringLiteral("lvPrizes"));
    m_prizes->setRootIsDecorated(false);
    m_prizes->setColumnCount(PrizeRows::colCount);
    // The captions from colFontSize on are appended after the visible ones, so hidden columns
    // still get a label.
    QStringList headers = PrizeRows::VisibleCaptions();
    for (int c = PrizeRows::colFontSize; c < PrizeRows::colCount; ++c) {
        headers << PrizeRows::ColumnCaption(c);
    }
    m_prizes->setHeaderLabels(headers);
    // Every column from colFontSize on is hidden except colGroupId; the hidden cells still hold
    // the row's texts, which prizeRows reads back for the commit.
    for (int c = PrizeRows::colFontSize; c < PrizeRows::colCount; ++c) {
        m_prizes->setColumnHidden(c, c != PrizeRows::colGroupId);
    }
    // The list a prize draws from stands beside its counts.
    m_prizes->header()->moveSection(m_prizes->header()->visualIndex(PrizeRows::colGroupId), PrizeRows::colEachDraw + 1);
    m_prizeCells = new TPrizeListDelegate(m_prizes);
    m_prizes->setItemDelegate(m_prizeCells);
    m_prizes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_prizes->header()->setStretchLastSection(false);
    // Rows can be dragged within the list; setRow removes ItemIsDropEnabled from each item so a
    // dragged row cannot land on another row and become its child, which prizeRows, reading only
    // top-level items, would miss.
    m_prizes->setDragDropMode(QAbstractItemView::InternalMove);
    m_prizes->setSelectionMode(QAbstractItemView::SingleSelection);
    // The note stays hidden until readPrizeListNames finds something to report.
    m_prizeNote = new QLabel(group);
    m_prizeNote->setObjectName(QStringLiteral("lbPrizeNote"));
    m_prizeNote->setWordWrap(true);
    m_prizeNote->hide();
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_prizes, 1);
    listColumn->addWidget(m_prizeNote);
    row->addLayout(listColumn, 1);
    auto* side = new QVBoxLayout;
    // Each entry gives the button's caption, its object name (which updatePrizeButtons looks up
    // through prizeButton) and the slot it triggers.
    const struct
    {
        const char16_t* text;
        const char* name;
        void (TPrizeOptionsPage::*slot)();
    } actions[] = {
        {u"新增(&N)", "btPrizeAdd", &TPrizeOptionsPage::AddPrize},
        {u"修改(&E)", "btPrizeEdit", &TPrizeOptionsPage::EditPrize},
        {u"删除(&D)", "btPrizeDelete", &TPrizeOptionsPage::DeletePrize},
        {u"清空", "btPrizeClear", &TPrizeOptionsPage::ClearPrizes},
    };
    for (const auto& a : actions) {
        auto* b = button(QString::fromUtf16(a.text), QString::fromLatin1(a.name), group);
        connect(b, &QPushButton::clicked, this, a.slot);
        side->addWidget(b);
    }
    auto* up = button(QStringLiteral("上移(&U)"), QStringLiteral("btPrizeUp"), group);
    auto* down = button(QStringLiteral("下移(&W)"), QStringLiteral("btPrizeDown"), group);
    // Up passes -1 and down passes 1 as the row offset MovePrize applies.
    connect(up, &QPushButton::clicked, this, [this]() { MovePrize(-1); });
    connect(down, &QPushButton::clicked, this, [this]() { MovePrize(1); });
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch(1);
    row->addLayout(side);
    layout->addWidget(group, 1);

    auto* form = new QFormLayout;
    // Index 0 draws from the later prizes first and index 1 from the front ones; store writes the
    // index as LotteryOrder.
    m_lotteryOrder =
        combo({QStringLiteral("从后面奖项开始抽奖(小奖->大奖)"), QStringLiteral("从前面奖项开始抽奖(大奖->小奖)")},
              QStringLiteral("cbLotteryOrder"), this);
    m_defaultPicture = combo({}, QStringLiteral("cbDefaultPicture"), this);
    auto* pick = button(QStringLiteral("自定图片"), QStringLiteral("btPickPrizePicture"), this);
    auto* picRow = new QHBoxLayout;
    picRow->addWidget(m_defaultPicture, 1);
    picRow->addWidget(pick);
    m_eachOnce = check(QStringLiteral("限制每人只能中奖一次"), QStringLiteral("cbEachWinningOnce"), this);
    m_verifiable = check(QStringLiteral("可验证抽奖（开始前公布承诺，结束后公布种子，任何人可复核）"),
                         QStringLiteral("cbVerifiableDraw"), this);
    m_verifiable->setToolTip(
        QStringLiteral("从下一次开始抽奖任务起生效；内定、排除和名额分配规则在此方式下不参与抽奖。"));
    form->addRow(QStringLiteral("设置抽奖顺序："), m_lotteryOrder);
    form->addRow(QStringLiteral("默认奖品图片："), picRow);
    form->addRow(m_eachOnce);
    form->addRow(m_verifiable);
    layout->addLayout(form);

    connect(pick, &QPushButton::clicked, this,
            [this]() { TSharedDialogs::PickPictureInto(m_defaultPicture, m_data.paths().PrizePath, window()); });
    connect(m_prizes, &QTreeWidget::itemSelectionChanged, this, &TPrizeOptionsPage::updatePrizeButtons);
    // A double click edits the current item, the one the click just made current.
    connect(m_prizes, &QTreeWidget::itemDoubleClicked, this, [this]() { EditPrize(); });
    // A drag reorders rows without changing the selection, so the up and down buttons are
    // refreshed when rows move.
    connect(m_prizes->model(), &QAbstractItemModel::rowsMoved, this, &TPrizeOptionsPage::updatePrizeButtons);
}

void TPrizeOptionsPage::load(const TSystemSettings& s)
{
    // The picture list is read again on each load, before the stored default picture is selected
    // in it.
    m_defaultPicture->clear();
    m_defaultPicture->addItems(TfrmPublic::ListFolderFiles(m_data.paths().PrizePath, 0));

    m_prizes->clear();
    QStringList prizeNotes;
    QHash<int, int> invalid;
    // Invalidated counts are read only from an open database; on failure the hash may stay empty
    // and the note warns that the cells show all drawn winners.
    if (TLotteryDatabase* db = m_data.database(); db && db->isOpen()) {
        TDbError dbError;
        if (!TWinnerStore(*db).invalidCountsByPrize(&invalid, &dbError)) {
            prizeNotes << QStringLiteral("作废名额读取失败，“已抽取”显示的是全部已抽人数：") + dbError.message;
        }
    }
    for (qsizetype i = 0; i < m_data.prizes().size(); ++i) {
        auto* item = new QTreeWidgetItem(m_prizes);
        setRow(item, PrizeRows::FromPrize(m_data.prizes().at(i)));
        // The count is keyed by the prize's index in the program's list; value() gives 0 for a
        // prize with none. Stored on the item, it follows the row when it moves.
        item->setData(PrizeRows::colAccumul, TPrizeListDelegate::kInvalidRole, invalid.value(int(i)));
    }
    // The invalid-count note is set first; readPrizeListNames then adds any list note and decides
    // whether the label is visible.
    m_prizeNote->setText(prizeNotes.join(u'\n'));
    readPrizeListNames();
    if (m_prizes->topLevelItemCount() > 0) {
        m_prizes->setCurrentItem(m_prizes->topLevelItem(0));
    }
    // The editor forgets its earlier choices and its advanced dialog takes the three stored
    // options; store reads them back from the same dialog.
    if (m_services.prizeEditor) {
        m_services.prizeEditor->ForgetChoices();
        m_services.prizeEditor->advancedDialog()->SetOptions(s.RandomDefaultList, s.SpecificSwitchMode,
                                                             s.AutoDelSpecificList);
    }
    // Any stored order above 1 falls back to index 1; for example, 3 selects the front-to-back
    // entry.
    m_lotteryOrder->setCurrentIndex(qMin(int(s.LotteryOrder), 1));
    TSharedDialogs::SelectComboItem(m_defaultPicture, s.DefaultPicture);
    m_eachOnce->setChecked(s.EachWinningOnce);
    m_verifiable->setChecked(s.VerifiableDraw);
    updatePrizeButtons();
}

void TPrizeOptionsPage::store(TSystemSettings& s) const
{
    // The combo always has its two items, so the index written is 0 or 1.
    s.LotteryOrder = quint8(m_lotteryOrder->currentIndex());
    s.DefaultPicture = m_defaultPicture->currentText();
    s.EachWinningOnce = m_eachOnce->isChecked();
    s.VerifiableDraw = m_verifiable->isChecked();
    // Without the prize editor the three advanced settings are left as they already were in s.
    if (m_services.prizeEditor) {
        const TfrmPrizeAdvancedEdit* advanced = m_services.prizeEditor->advancedDialog();
        s.RandomDefaultList = advanced->RandomDefaultList();
        s.SpecificSwitchMode = quint8(advanced->SpecificSwitchMode());
        s.AutoDelSpecificList = advanced->AutoDelSpecificList();
    }
}

void TPrizeOptionsPage::setRow(QTreeWidgetItem* item, const QStringList& row)
{
    for (int c = 0; c < PrizeRows::colCount; ++c) {
        // value() yields an empty text for any column the row lacks, so a short row leaves the
        // rest blank.
        item->setText(c, row.value(c));
    }
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
}

void TPrizeOptionsPage::readPrizeListNames()
{
    QHash<int, QString> names;
    QString failure;
    // Without an open database the delegate gets an empty map of list names.
    if (TLotteryDatabase* db = m_data.database(); db && db->isOpen()) {
        QList<TCandidateGroup> groups;
        TDbError dbError;
        if (TCandidateStore(*db).groups(&groups, &dbError)) {
            for (const TCandidateGroup& g : std::as_const(groups)) {
                names.insert(g.Group_ID, g.GroupName);
            }
        } else {
            failure = QStringLiteral("抽奖名单读取失败：") + dbError.message;
        }
    }
    m_prizeCells->setListNames(names);
    // The list note goes and comes with each reading; an invalid-count note
    // from the loading stays.
    QStringList notes = m_prizeNote->text().split(u'\n', Qt::SkipEmptyParts);
    notes.removeIf([](const QString& note) { return note.startsWith(QStringLiteral("抽奖名单读取失败")); });
    if (!failure.isEmpty()) {
        notes << failure;
    }
    m_prizeNote->setText(notes.join(u'\n'));
    m_prizeNote->setVisible(!notes.isEmpty());
    // Repaints the cells so the group column shows the newly read names.
    m_prizes->viewport()->update();
}

QList<QStringList> TPrizeOptionsPage::prizeRows() const
{
    QList<QStringList> rows;
    // Rows come out in their current order after moves and drags, each with all colCount logical
    // columns, hidden ones included.
    for (int r = 0; r < m_prizes->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = m_prizes->topLevelItem(r);
        QStringList row;
        for (int c = 0; c < PrizeRows::colCount; ++c) {
            row << item->text(c);
        }
        rows << row;
    }
    return rows;
}

QPushButton* TPrizeOptionsPage::prizeButton(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TPrizeOptionsPage::updatePrizeButtons()
{
    // Without a current item the row is -1. The current item may also be unselected, so both are
    // checked; with three rows and the last selected, up is enabled and down disabled.
    const int row = m_prizes->currentItem() ? m_prizes->indexOfTopLevelItem(m_prizes->currentItem()) : -1;
    const bool selected = row >= 0 && m_prizes->currentItem()->isSelected();
    prizeButton(QStringLiteral("btPrizeEdit"))->setEnabled(selected);
    prizeButton(QStringLiteral("btPrizeDelete"))->setEnabled(selected);
    prizeButton(QStringLiteral("btPrizeUp"))->setEnabled(selected && row > 0);
    prizeButton(QStringLiteral("btPrizeDown"))->setEnabled(selected && row < m_prizes->topLevelItemCount() - 1);
    prizeButton(QStringLiteral("btPrizeClear"))->setEnabled(m_prizes->topLevelItemCount() > 0);
}

bool TPrizeOptionsPage::runPrizeEditor(QStringList* row, int editedRow)
{
    TfrmPrizeEdit* editor = m_services.prizeEditor;
    if (!editor) {
        m_prompts.show(QStringLiteral("奖项编辑窗口不可用。"));
        return false;
    }
    QStringList titles;
    // The titles of all rows go to the editor together with the edited row's index; -1 means a new
    // prize.
    for (const QStringList& r : prizeRows()) {
        titles << r.value(PrizeRows::colPrize);
    }
    editor->RefreshGroups();
    editor->SetMode(editedRow < 0 ? TfrmPrizeEdit::TMode::NewPrize : TfrmPrizeEdit::TMode::ChangePrize, titles,
                    editedRow);
    TPrize prize;
    // A new prize starts from a default prize with Total set to 0. An edited one is parsed back
    // from its texts, and a parse error ends the edit with a message.
    if (editedRow < 0) {
        prize.Total = 0;
    } else {
        TPrizes one;
        QString error;
        if (!PrizeRows::ToPrizes({*row}, &one, &error)) {
            m_prompts.show(error);
            return false;
        }
        prize = one.first();
    }
    editor->LoadPrize(prize);
    if (editedRow < 0) {
        // A new prize starts with an empty per-draw field.
        editor->eachDrawEdit()->clear();
    }
    // On cancel *row is left unchanged and the caller keeps the old row.
    if (editor->exec() != QDialog::Accepted) {
        return false;
    }
    TPrize edited;
    editor->ReadPrize(&edited);
    *row = PrizeRows::FromPrize(edited);
    // The editor may have been the first to see a new list.
    readPrizeListNames();
    return true;
}

void TPrizeOptionsPage::AddPrize()
{
    QStringList row;
    if (!runPrizeEditor(&row, -1)) {
        return;
    }
    // The new row goes at the end of the list and becomes the current, visible row.
    auto* item = new QTreeWidgetItem(m_prizes);
    setRow(item, row);
    m_prizes->setCurrentItem(item);
    m_prizes->scrollToItem(item);
    updatePrizeButtons();
}

void TPrizeOptionsPage::EditPrize()
{
    QTreeWidgetItem* item = m_prizes->currentItem();
    if (!item) {
        return;
    }
    const int index = m_prizes->indexOfTopLevelItem(item);
    // The item is top-level, so its index is valid; the row is written back only when the editor
    // is accepted.
    QStringList row = prizeRows().value(index);
    if (runPrizeEditor(&row, index)) {
        setRow(item, row);
    }
}

void TPrizeOptionsPage::DeletePrize()
{
    QTreeWidgetItem* item = m_prizes->currentItem();
    if (!item) {
        return;
    }
    if (m_prompts.confirm(QStringLiteral("确定删除奖项 ") + quoted(item->text(PrizeRows::colPrize))
                          + QStringLiteral("？"))) {
        // Deleting the item removes it from the tree; the button states are then refreshed.
        delete item;
        updatePrizeButtons();
    }
}

void TPrizeOptionsPage::ClearPrizes()
{
    // The question is asked only when there are rows to clear.
    if (m_prizes->topLevelItemCount() > 0 && m_prompts.confirm(QStringLiteral("确定清空所有奖项？"))) {
        m_prizes->clear();
        updatePrizeButtons();
    }
}

void TPrizeOptionsPage::MovePrize(int delta)
{
    QTreeWidgetItem* item = m_prizes->currentItem();
    if (!item) {
        return;
    }
    const int from = m_prizes->indexOfTopLevelItem(item);
    const int to = from + delta;
    // Moves past either end are ignored, so up on the first row does nothing.
    if (to < 0 || to >= m_prizes->topLevelItemCount()) {
        return;
    }
    // The index is used after the item is taken out: for rows A, B, C, moving B down takes it (A,
    // C) and inserts it at 2 (A, C, B). The same item keeps its invalidated count, and the current
    // item is set again after the move.
    m_prizes->takeTopLevelItem(from);
    m_prizes->insertTopLevelItem(to, item);
    m_prizes->setCurrentItem(item);
    updatePrizeButtons();
}
