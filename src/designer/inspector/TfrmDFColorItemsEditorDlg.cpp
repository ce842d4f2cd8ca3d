// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmDFColorItemsEditorDlg.h"

#include "InspectorTables.h"
#include "core/ui/TDialogParts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Role under which each colour cell keeps its TColor; the delegate reads it to paint the swatch,
// and refresh and SetItemColor write it.
constexpr int kColorRole = Qt::UserRole + 1;

// A TColor keeps red in the lowest byte, green in the next and blue in the third, so 0x0000FF
// gives QColor(255, 0, 0) and 0xFF0000 gives QColor(0, 0, 255).
QColor toQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Inverse of toQColor; the QColor's alpha is dropped, so fromQColor(QColor(255, 0, 0)) is
// 0x0000FF.
TColor fromQColor(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// A 14×14 transparent pixmap with a gray-bordered square filled with the colour, used as the icon
// of each colour-list entry.
QIcon swatchIcon(TColor color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.setBrush(toQColor(color));
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

// Swatches in the colour column, a colour list and an opacity box as the
// in-place editors.
class TColorItemsDelegate : public QStyledItemDelegate
{
public:
    explicit TColorItemsDelegate(TfrmDFColorItemsEditorDlg* dialog)
        : QStyledItemDelegate(dialog)
        , m_dialog(dialog)
    {
    }

    // Only column 1 is drawn specially: the cell's background and selection without its text, then
    // a gray-bordered swatch inset from the cell rect.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != 1) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        // The cleared option is painted with no index, so the cell's own data is not applied again
        // over it.
        QStyledItemDelegate::paint(painter, plain, QModelIndex());
        painter->save();
        painter->setPen(Qt::gray);
        painter->setBrush(toQColor(TColor(index.data(kColorRole).toLongLong())));
        painter->drawRect(option.rect.adjusted(2, 2, -3, -3));
        painter->restore();
    }

    // Editors write straight into the dialog through SetItemColor and SetItemAlpha as the user
    // changes them; the table model holds no value they read back, which is why setEditorData and
    // setModelData do nothing.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int row = index.row();
        if (index.column() == 1) {
            auto* box = new QComboBox(parent);
            box->setObjectName(QStringLiteral("cbColor"));
            const TColor current = m_dialog->Items().Item(row).color();
            for (TColor color : TfrmDFColorItemsEditorDlg::PresetColors()) {
                box->addItem(swatchIcon(color), InspectorTables::ColorIdent(color), color);
            }
            // The last entry carries an invalid QVariant, which the activated handler takes as the
            // request to open the colour dialog.
            box->addItem(QStringLiteral("自定义颜色..."), QVariant());
            // A colour that is not a preset is put at the top of the list so the current value
            // stays shown and selectable.
            int at = box->findData(current);
            if (at < 0) {
                box->insertItem(0, swatchIcon(current), InspectorTables::ColorIdent(current), current);
                at = 0;
            }
            box->setCurrentIndex(at);
            // The row is captured when the editor is made, so the choice lands on that row even if
            // the current cell moves later.
            QObject::connect(box, &QComboBox::activated, m_dialog, [this, box, row](int chosen) {
                QVariant data = box->itemData(chosen);
                if (!data.isValid()) {
                    const QColor picked = QColorDialog::getColor(toQColor(m_dialog->Items().Item(row).color()),
                                                                 m_dialog, QStringLiteral("颜色"));
                    // Cancelling the colour dialog leaves the item's colour unchanged.
                    if (!picked.isValid()) {
                        return;
                    }
                    data = fromQColor(picked);
                }
                m_dialog->SetItemColor(row, TColor(data.toLongLong()));
            });
            return box;
        }
        if (index.column() == 2) {
            auto* spin = new QSpinBox(parent);
            spin->setObjectName(QStringLiteral("seAlpha"));
            spin->setRange(0, 100);
            spin->setValue(m_dialog->Items().Item(row).alpha());
            // Lets the dialog's eventFilter take the Up and Down keys from this box.
            spin->installEventFilter(m_dialog);
            QObject::connect(spin, &QSpinBox::valueChanged, m_dialog,
                             [this, row](int alpha) { m_dialog->SetItemAlpha(row, alpha); });
            return spin;
        }
        return nullptr;
    }

    // Left empty because the editors have already written each change through the dialog.
    void setEditorData(QWidget*, const QModelIndex&) const override { }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { }

private:
    TfrmDFColorItemsEditorDlg* m_dialog;
};

} // namespace

const QList<TColor>& TfrmDFColorItemsEditorDlg::PresetColors()
{
    static const QList<TColor> colors = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
        0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x4080FF, 0x8000FF, 0xC0DCC0, 0xF0CAA6,
    };
    return colors;
}

// The grid shows one row per item (number, colour, opacity); m_items is the data, and refresh
// rebuilds the cells from it.
TfrmDFColorItemsEditorDlg::TfrmDFColorItemsEditorDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDFColorItemsEditorDlg"));
    setWindowTitle(QStringLiteral("灯光颜色编辑器"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("sgColors"));
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("灯光颜色"), QStringLiteral("不透明度")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->resizeSection(0, 30);
    m_grid->horizontalHeader()->resizeSection(1, 80);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With CurrentChanged, moving to a cell opens its in-place editor at once, which AddItem and
    // the arrow-key handling rely on.
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
    m_grid->setItemDelegate(new TColorItemsDelegate(this));

    m_add = new QPushButton(QStringLiteral("添加(&A)"), this);
    m_add->setObjectName(QStringLiteral("btAdd"));
    m_delete = new QPushButton(QStringLiteral("删除(&D)"), this);
    m_delete->setObjectName(QStringLiteral("btDelete"));
    m_up = new QPushButton(QStringLiteral("上移(&P)"), this);
    m_up->setObjectName(QStringLiteral("btUp"));
    m_down = new QPushButton(QStringLiteral("下移(&N)"), this);
    m_down->setObjectName(QStringLiteral("btDown"));
    const auto [ok, cancel] = TDialogParts::MakeOkCancel(this, QStringLiteral("btOK"), QStringLiteral("btCancel"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_delete);
    side->addWidget(m_up);
    side->addWidget(m_down);
    side->addStretch(1);
    side->addWidget(ok);
    side->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);
    resize(380, 320);

    connect(m_add, &QPushButton::clicked, this, &TfrmDFColorItemsEditorDlg::AddItem);
    connect(m_delete, &QPushButton::clicked, this, &TfrmDFColorItemsEditorDlg::DeleteItem);
    connect(m_up, &QPushButton::clicked, this, [this]() { MoveItem(-1); });
    connect(m_down, &QPushButton::clicked, this, [this]() { MoveItem(1); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TfrmDFColorItemsEditorDlg::updateButtons);

    refresh();
}

// The arrow keys in the opacity box move through the rows instead.
bool TfrmDFColorItemsEditorDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down are consumed even at the first or last row, so the spin box never steps its
    // value on those keys.
    if (event->type() == QEvent::KeyPress && qobject_cast<QSpinBox*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int row = CurrentItem() + (key == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < m_items.Count()) {
                // Selecting column 2 of the next row opens its opacity box there through the
                // CurrentChanged trigger.
                SelectItem(row, 2);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Works on a copy of the items; selects the first colour cell, or nothing when the list is empty.
void TfrmDFColorItemsEditorDlg::SetItems(const TColorItems& items)
{
    m_items = items;
    refresh();
    SelectItem(m_items.isEmpty() ? -1 : 0, 1);
}

int TfrmDFColorItemsEditorDlg::CurrentItem() const
{
    return m_grid->currentRow();
}

void TfrmDFColorItemsEditorDlg::SelectItem(int index, int column)
{
    // Any index outside the items clears the current cell, which also disables every button that
    // needs a row.
    if (index < 0 || index >= m_items.Count()) {
        m_grid->setCurrentCell(-1, -1);
    } else {
        m_grid->setCurrentCell(index, column);
    }
    updateButtons();
}

// New items start white at the end of the list; selecting their colour cell opens the colour list,
// whose popup is shown only once the dialog is on screen.
void TfrmDFColorItemsEditorDlg::AddItem()
{
    TColorItem item;
    item.setColor(0xFFFFFF);
    m_items.Add(item);
    refresh();
    SelectItem(m_items.Count() - 1, 1);
    if (auto* box = m_grid->findChild<QComboBox*>(QStringLiteral("cbColor")); box && isVisible()) {
        box->showPopup();
    }
}

bool TfrmDFColorItemsEditorDlg::DeleteItem()
{
    const int row = CurrentItem();
    // Row 0 is never deleted, so a non-empty list keeps its first item. With three items, deleting
    // row 2 selects min(2, 1) = row 1.
    if (row < 1 || row >= m_items.Count()) {
        return false;
    }
    m_items.Delete(row);
    refresh();
    SelectItem(std::min(row, m_items.Count() - 1), 1);
    return true;
}

// Swaps the current item with the one step rows away, -1 up and 1 down; the selection follows the
// item.
bool TfrmDFColorItemsEditorDlg::MoveItem(int step)
{
    const int row = CurrentItem();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_items.Count()) {
        return false;
    }
    m_items.Exchange(row, target);
    refresh();
    // Keeps the current column unless it is the number column or none, then column 1.
    SelectItem(target, m_grid->currentColumn() < 1 ? 1 : m_grid->currentColumn());
    return true;
}

// Updates the item and its one cell without refresh, so the open editor stays in place.
void TfrmDFColorItemsEditorDlg::SetItemColor(int index, TColor color)
{
    if (index < 0 || index >= m_items.Count()) {
        return;
    }
    m_items.Item(index).setColor(color);
    if (QTableWidgetItem* cell = m_grid->item(index, 1)) {
        cell->setData(kColorRole, color);
        cell->setToolTip(InspectorTables::ColorIdent(color));
    }
}

void TfrmDFColorItemsEditorDlg::SetItemAlpha(int index, int alpha)
{
    if (index < 0 || index >= m_items.Count()) {
        return;
    }
    // The opacity is clamped to 0..100 before storing, so 150 is stored as 100.
    m_items.Item(index).setAlpha(quint8(std::clamp(alpha, 0, 100)));
    if (QTableWidgetItem* cell = m_grid->item(index, 2)) {
        cell->setText(QString::number(m_items.Item(index).alpha()));
    }
}

// Rebuilds every cell from m_items; called after each change to the list's length or order.
void TfrmDFColorItemsEditorDlg::refresh()
{
    // Drop any open in-place editor before the rows change under it.
    m_grid->setCurrentCell(-1, -1);
    m_grid->setRowCount(m_items.Count());
    for (int row = 0; row < m_items.Count(); ++row) {
        const TColorItem& item = m_items.Item(row);
        // Row numbers are padded to width three, so row 0 shows as "  1".
        auto* number = new QTableWidgetItem(QString::asprintf("%3d", row + 1));
        // Number cells are enabled only, so they can be neither selected nor edited.
        number->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, 0, number);
        auto* color = new QTableWidgetItem;
        color->setData(kColorRole, item.color());
        color->setToolTip(InspectorTables::ColorIdent(item.color()));
        m_grid->setItem(row, 1, color);
        m_grid->setItem(row, 2, new QTableWidgetItem(QString::number(item.alpha())));
    }
    updateButtons();
}

// Delete and Up need a row of at least 1, matching DeleteItem's guard; Down needs a row before the
// last.
void TfrmDFColorItemsEditorDlg::updateButtons()
{
    const int row = CurrentItem();
    const bool valid = row >= 0 && row < m_items.Count();
    m_delete->setEnabled(valid && row >= 1);
    m_up->setEnabled(valid && row >= 1);
    m_down->setEnabled(valid && row < m_items.Count() - 1);
}
