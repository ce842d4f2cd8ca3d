// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmXLSImportSetup.h"

#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "lists/ImportRun.h"
#include "lists/ui/BackgroundRead.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The chosen sheet as the preview grid's rows; checked columns are marked.
class TImportSheetModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Keeps only a pointer, so the sheet must stay alive while it is set; the reset makes the view
    // ask for row and column counts again.
    void setSheet(const TImportSheet* sheet)
    {
        beginResetModel();
        m_sheet = sheet;
        endResetModel();
    }
    // Holds one flag per sheet column, in column order, and repaints every cell; when there are no
    // rows nothing is emitted.
    void setChecked(QList<bool> checked)
    {
        m_checked = std::move(checked);
        if (rowCount() > 0) {
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: child indexes and the no-sheet state both give zero rows.
        return parent.isValid() || !m_sheet ? 0 : int(m_sheet->rowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !m_sheet ? 0 : int(m_sheet->columnCount());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_sheet || !index.isValid()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return m_sheet->cell(index.row(), index.column());
        }
        // Only sheets with more than one column get highlighting; QList::value() returns false for
        // columns beyond the flags, so those columns stay unmarked.
        const bool marked = m_sheet->columnCount() > 1 && m_checked.value(index.column());
        if (marked && role == Qt::BackgroundRole) {
            // Checked columns get a light background; the foreground is forced to black so the
            // text stays legible on it whatever the palette.
            return QColor(0xFF, 0xFF, 0xE1);
        }
        if (marked && role == Qt::ForegroundRole) {
            return QColor(Qt::black);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || !m_sheet) {
            return {};
        }
        if (orientation == Qt::Vertical) {
            // Row headers count from 1: section 0 shows "1".
            return QString::number(section + 1);
        }
        // value() yields an empty name for a column with no entry in columnNames.
        return m_sheet->columnNames.value(section);
    }

private:
    const TImportSheet* m_sheet = nullptr;
    QList<bool> m_checked;
};

// The zone check box, combo and map are children of m_zoneGroup, so hiding the group hides all
// three.
TfrmXLSImportSetup::TfrmXLSImportSetup(QWidget* parent)
    : QDialog(parent)
    , m_file(new QLabel(this))
    , m_sheets(new QComboBox(this))
    , m_header(new QCheckBox(QStringLiteral("第一行包含列标题"), this))
    , m_align(new QCheckBox(QStringLiteral("多列合并自动对齐排列"), this))
    , m_separator(new QLineEdit(QStringLiteral(" "), this))
    , m_columns(new QListWidget(this))
    , m_preview(new QTableView(this))
    , m_model(new TImportSheetModel(this))
    , m_rowCount(new QLabel(QStringLiteral("行数："), this))
    , m_zoneGroup(new QWidget(this))
    , m_zoneBox(new QCheckBox(QStringLiteral("从此列读取区号(&Z)："), m_zoneGroup))
    , m_zoneColumn(new QComboBox(m_zoneGroup))
    , m_zoneMap(new QListWidget(m_zoneGroup))
{
    setWindowTitle(QStringLiteral("导入抽奖数据"));
    setObjectName(QStringLiteral("TfrmXLSImportSetup"));
    m_sheets->setObjectName(QStringLiteral("cbxSheets"));
    m_columns->setObjectName(QStringLiteral("lstColumns"));
    m_preview->setObjectName(QStringLiteral("grdPreview"));
    m_header->setChecked(true);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_file->setWordWrap(true);
    m_sheets->setMinimumWidth(200);
    m_separator->setMaximumWidth(80);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("文件："), this), 0, 0);
    top->addWidget(m_file, 0, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("选择工作表："), this), 1, 0);
    top->addWidget(m_sheets, 1, 1);
    top->setColumnStretch(2, 1);

    auto* options = new QGroupBox(QStringLiteral("导入选项"), this);
    auto* optLayout = new QVBoxLayout(options);
    optLayout->addWidget(m_header);
    optLayout->addWidget(m_align);
    auto* sepRow = new QHBoxLayout;
    sepRow->addWidget(new QLabel(QStringLiteral("多列合并分隔符："), options));
    sepRow->addWidget(m_separator);
    sepRow->addStretch();
    optLayout->addLayout(sepRow);
    optLayout->addWidget(new QLabel(QStringLiteral("请选择需要在抽奖时显示的列："), options));
    optLayout->addWidget(m_columns, 1);
    auto* note = new QLabel(QStringLiteral("未选择的列将导入到“备注”栏中"), options);
    note->setStyleSheet(QStringLiteral("color: #0000C0;"));
    optLayout->addWidget(note);

    // Zones from a column: the mapping is shown before anything is imported.
    m_zoneBox->setObjectName(QStringLiteral("ckZoneColumn"));
    m_zoneColumn->setObjectName(QStringLiteral("cbxZoneColumn"));
    m_zoneMap->setObjectName(QStringLiteral("lstZoneMap"));
    m_zoneColumn->setEnabled(false);
    m_zoneColumn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_zoneColumn->setMinimumContentsLength(8);
    m_zoneMap->setMaximumHeight(96);
    m_zoneMap->setToolTip(
        QStringLiteral("文字按首次出现的顺序编为区号 1、2、3……；整数列直接作为区号；空白单元格不设区号"));
    auto* zoneLayout = new QVBoxLayout(m_zoneGroup);
    zoneLayout->setContentsMargins(0, 4, 0, 0);
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(m_zoneBox);
    zoneRow->addWidget(m_zoneColumn, 1);
    zoneLayout->addLayout(zoneRow);
    zoneLayout->addWidget(m_zoneMap);
    // The zone section stays hidden until setZoneColumnOffered(true).
    m_zoneGroup->hide();
    optLayout->addWidget(m_zoneGroup);
    connect(m_zoneBox, &QCheckBox::toggled, this, [this](bool on) {
        m_zoneColumn->setEnabled(on);
        showZoneMap();
    });
    connect(m_zoneColumn, &QComboBox::currentIndexChanged, this, [this]() { showZoneMap(); });
    options->setMinimumWidth(260);

    m_preview->setModel(m_model);
    m_preview->verticalHeader()->setMinimumWidth(40);
    m_preview->verticalHeader()->setDefaultSectionSize(22);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* middle = new QHBoxLayout;
    middle->addWidget(options);
    middle->addWidget(m_preview, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_rowCount);
    bottom->addStretch();
    bottom->addWidget(TDialogParts::MakeOkCancelBox(this).box);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(860, 520);

    // activated fires only on user choices, not on setCurrentIndex() in setFile(); picking the
    // sheet already loaded passes true so its column checks are kept.
    connect(m_sheets, &QComboBox::activated, this, [this](int index) { loadSheet(index, index == m_loaded); });
    // clicked, unlike toggled, fires only on user clicks; a header change rereads the current
    // sheet and keeps the checks.
    connect(m_header, &QCheckBox::clicked, this, [this]() { loadSheet(m_sheets->currentIndex(), true); });
    // Check-state changes reach the preview here; showSheet() blocks this signal while it rebuilds
    // the list.
    connect(m_columns, &QListWidget::itemChanged, this, [this]() { m_model->setChecked(checkedColumns()); });
}

TfrmXLSImportSetup::~TfrmXLSImportSetup() = default;

// Every earlier file, sheet and check list is dropped first, so a failed call leaves the dialog
// empty apart from the file name.
bool TfrmXLSImportSetup::setFile(const QString& path, QString* error)
{
    closeFile();
    m_file->setText(QDir::toNativeSeparators(path));
    // A workbook of a million rows takes a while: it is read off the window's
    // thread, so the list manager keeps painting and can cancel.
    const bool headerChecked = m_header->isChecked();
    std::unique_ptr<TImportSource> source;
    int first = -1;
    const bool finished = BackgroundRead::run(
        parentWidget() ? parentWidget() : this, QStringLiteral("正在读取“%1”……").arg(QFileInfo(path).fileName()),
        [&](const std::atomic<bool>& stop) {
            // Sources that are not workbooks are always read as having a header row, whatever the
            // box says.
            source = TImportSource::open(path, error);
            if (source && !stop) {
                // The stop flag belongs to this run, so it is set only around the sheet search and
                // cleared again before the job ends.
                source->setStopFlag(&stop);
                // The search writes the first usable sheet straight into m_sheet and returns its
                // index, or a negative value when there is none.
                first = ImportRun::firstUsableSheet(*source, headerChecked || !source->isWorkbook(), &m_sheet, error);
                source->setStopFlag(nullptr);
            }
        });
    // A false result is treated as a cancel: the stopped text replaces any message, and the source
    // read so far is discarded with the local pointer.
    if (!finished) {
        *error = TImportSource::stoppedText();
        closeFile();
        return false;
    }
    m_source = std::move(source);
    // The open failed; error was filled by TImportSource::open().
    if (!m_source) {
        return false;
    }
    m_header->setEnabled(m_source->isWorkbook());
    // Signals are blocked so listeners see no index change while the names are added.
    m_sheets->blockSignals(true);
    m_sheets->addItems(m_source->sheetNames());
    m_sheets->blockSignals(false);
    // No usable sheet: the whole file is dropped, including the sheet names just listed.
    if (first < 0) {
        closeFile();
        return false;
    }
    m_sheets->setCurrentIndex(first);
    m_loaded = first;
    // false: a new file starts with only its first column checked.
    showSheet(false);
    return true;
}

void TfrmXLSImportSetup::closeFile()
{
    // The model is detached before m_sheet is cleared, so the view never reads a sheet that is
    // being emptied.
    m_model->setSheet(nullptr);
    m_source.reset();
    m_sheet = {};
    m_loaded = -1;
    m_sheets->clear();
    m_columns->clear();
    m_rowCount->setText(QStringLiteral("行数："));
    m_zoneColumn->clear();
    m_zoneMap->clear();
}

void TfrmXLSImportSetup::loadSheet(int index, bool sameSheet)
{
    if (!m_source || index < 0) {
        return;
    }
    // The same header rule as in setFile(): a non-workbook always has a header row.
    const bool header = m_header->isChecked() || !m_source->isWorkbook();
    QString error;
    TImportSheet sheet;
    bool ok = false;
    TImportSource* source = m_source.get();
    const bool finished =
        BackgroundRead::run(this, QStringLiteral("正在读取工作表“%1”……").arg(m_sheets->itemText(index)),
                            [&](const std::atomic<bool>& stop) {
                                // The flag is cleared after the read so the shared source keeps no
                                // pointer to the flag of a finished run.
                                source->setStopFlag(&stop);
                                ok = source->readSheet(index, header, &sheet, &error);
                                source->setStopFlag(nullptr);
                            });
    if (!finished) {
        error = TImportSource::stoppedText();
    }
    // On a failure or cancel the sheet read so far, possibly empty, still replaces the old one and
    // is shown before the warning appears.
    m_sheet = std::move(sheet);
    m_loaded = index;
    showSheet(sameSheet);
    if (!ok || !finished) {
        TSharedDialogs::ShowMsg(error, QMessageBox::Warning, this);
    }
}

void TfrmXLSImportSetup::showSheet(bool keepChecks)
{
    m_model->setSheet(&m_sheet);
    m_rowCount->setText(QStringLiteral("总行数：%1").arg(m_sheet.rowCount()));

    // Reloading the same sheet keeps the checks; another sheet starts with
    // only its first column checked.
    const QList<bool> previous = checkedColumns();
    m_columns->blockSignals(true);
    m_columns->clear();
    for (qsizetype c = 0; c < m_sheet.columnCount(); ++c) {
        auto* item =
            new QListWidgetItem(QStringLiteral("第%1列(%2)").arg(c + 1).arg(m_sheet.columnNames.at(c)), m_columns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Reloading a three-column sheet with columns 1 and 3 checked keeps both; a new
        // four-column sheet checks only column 1.
        const bool on = keepChecks ? previous.value(c) : c == 0;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    m_columns->blockSignals(false);
    // Signals were blocked during the fill, so the preview gets the checks once, here.
    m_model->setChecked(checkedColumns());

    // The zone column keeps its place when the same sheet is read again.
    const int zoneColumn = m_zoneColumn->currentIndex();
    m_zoneColumn->blockSignals(true);
    m_zoneColumn->clear();
    for (qsizetype c = 0; c < m_sheet.columnCount(); ++c) {
        m_zoneColumn->addItem(QStringLiteral("第%1列(%2)").arg(c + 1).arg(m_sheet.columnNames.at(c)));
    }
    // Keeps the old zone column when the same sheet is read again and that index still exists;
    // otherwise it takes the first column, or -1 when the sheet has no columns.
    m_zoneColumn->setCurrentIndex(keepChecks && zoneColumn < m_zoneColumn->count() ? zoneColumn
                                      : m_zoneColumn->count() > 0                  ? 0
                                                                                   : -1);
    m_zoneColumn->blockSignals(false);
    // The map is rebuilt once, after the combo's signals are back on.
    showZoneMap();

    const int columns = int(m_sheet.columnCount());
    for (int c = 0; c < columns; ++c) {
        // A single column gets 300 px; with more columns each one gets 150 px.
        m_preview->setColumnWidth(c, columns == 1 ? 300 : 150);
    }
    m_preview->setFocus();
}

// List position equals sheet column, so the result lines up with the column flags
// TImportSheetModel expects.
QList<bool> TfrmXLSImportSetup::checkedColumns() const
{
    QList<bool> out;
    for (int i = 0; i < m_columns->count(); ++i) {
        out.append(m_columns->item(i)->checkState() == Qt::Checked);
    }
    return out;
}

QString TfrmXLSImportSetup::separator() const
{
    return m_separator->text();
}

bool TfrmXLSImportSetup::align() const
{
    return m_align->isChecked();
}

void TfrmXLSImportSetup::setZoneColumnOffered(bool offered)
{
    m_zoneGroup->setVisible(offered);
    if (!offered) {
        // Unchecking when hidden keeps an earlier choice from being applied to a file that is not
        // offered zones.
        m_zoneBox->setChecked(false);
    }
}

TZoneColumn TfrmXLSImportSetup::zoneColumn() const
{
    // isVisibleTo(this) checks the group itself even before the dialog is shown; a hidden group,
    // an unchecked box or an index outside the sheet's columns gives an unset column.
    if (!m_zoneGroup->isVisibleTo(this) || !m_zoneBox->isChecked() || m_zoneColumn->currentIndex() < 0
        || m_zoneColumn->currentIndex() >= m_sheet.columnCount()) {
        return {};
    }
    return TZoneColumn(m_sheet, m_zoneColumn->currentIndex());
}

void TfrmXLSImportSetup::showZoneMap()
{
    m_zoneMap->clear();
    if (!m_zoneBox->isChecked()) {
        m_zoneMap->addItem(QStringLiteral("不导入区号"));
        return;
    }
    const TZoneColumn zones = zoneColumn();
    if (!zones.isSet() || zones.entries().isEmpty()) {
        m_zoneMap->addItem(QStringLiteral("该列没有内容，不设区号"));
        return;
    }
    // Numeric columns get one heading line, then one line per zone with its number of rows.
    if (zones.numeric()) {
        m_zoneMap->addItem(QStringLiteral("该列为整数，直接作为区号"));
    }
    // A column of a hundred thousand different texts need not be listed whole.
    constexpr qsizetype kShown = 500;
    const QList<TZoneColumn::TEntry>& entries = zones.entries();
    // A column of 1200 distinct entries lists the first 500, then the total line reads "……共 1200
    // 项".
    for (qsizetype i = 0; i < entries.size() && i < kShown; ++i) {
        const TZoneColumn::TEntry& e = entries.at(i);
        m_zoneMap->addItem(zones.numeric()
                               ? QStringLiteral("区号 %1：%2 人").arg(e.zone).arg(e.rows)
                               : QStringLiteral("%1 → 区号 %2（%3 人）").arg(e.text).arg(e.zone).arg(e.rows));
    }
    if (entries.size() > kShown) {
        m_zoneMap->addItem(QStringLiteral("……共 %1 项").arg(entries.size()));
    }
}
