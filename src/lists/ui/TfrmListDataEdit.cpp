// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmListDataEdit.h"

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/export/TExportTable.h"
#include "core/ui/TSharedDialogs.h"
#include "core/ui/TThumbnailDelegate.h"
#include "core/ui/TWaitCursor.h"
#include "lists/ImportRun.h"
#include "lists/TCandidateImporter.h"
#include "lists/TImportRowReader.h"
#include "lists/TextImport.h"
#include "lists/ui/BackgroundImport.h"
#include "lists/ui/BackgroundRead.h"
#include "lists/ui/TCandidateTableModel.h"
#include "lists/ui/TFrameWatch.h"
#include "lists/ui/TfrmGenerateNumber.h"
#include "lists/ui/TfrmLocateDialog.h"
#include "lists/ui/TfrmPictureAdjustSize.h"
#include "lists/ui/TfrmPictureFormatConver.h"
#include "lists/ui/TfrmUpdateZoneNo.h"
#include "lists/ui/TfrmXLSImportSetup.h"
#include "render/ImageFile.h"
#include "render/TGlyphCoverage.h"
#include "signin/TSignInStore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The row-number column of a short list.
constexpr int kRowNumberMinWidth = 40;

// Thumbnails in the "图片" column; an ellipsis button on the "图片文件" cell.
class TCandidateDelegate : public TThumbnailDelegate
{
public:
    // The picture columns go to the thumbnail base; pickPicture is run by the ellipsis button of
    // the file cell's editor.
    TCandidateDelegate(const QString& errorPicture, std::function<void()> pickPicture, QObject* parent)
        : TThumbnailDelegate(TCandidateTableModel::colPicture, TCandidateTableModel::colImageFile, errorPicture, parent)
        , m_pickPicture(std::move(pickPicture))
    {
    }

    // Only the picture file column gets the composite editor; the others get the plain default of
    // QStyledItemDelegate.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != TCandidateTableModel::colImageFile) {
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        auto* editor = new QWidget(parent);
        auto* layout = new QHBoxLayout(editor);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* edit = new QLineEdit(editor);
        // The object name is how setEditorData and setModelData find the line edit inside the
        // composite editor.
        edit->setObjectName(QStringLiteral("edit"));
        auto* button = new QToolButton(editor);
        button->setText(QStringLiteral("…"));
        button->setToolTip(QStringLiteral("更换当前记录图片"));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        // Typing and focus go to the line edit, so the editor behaves like a plain text cell.
        editor->setFocusProxy(edit);
        // A copy of the callback is captured so the button's lambda does not reach back into the
        // delegate.
        const auto pick = m_pickPicture;
        QObject::connect(button, &QToolButton::clicked, editor, [pick]() { pick(); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Any other editor has no child named "edit" and falls through to the default handling.
        if (auto* edit = editor->findChild<QLineEdit*>(QStringLiteral("edit"))) {
            edit->setText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The edited text goes through the model's setData, where a refusal is reported by the
        // model's refused signal.
        if (auto* edit = editor->findChild<QLineEdit*>(QStringLiteral("edit"))) {
            model->setData(index, edit->text(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    std::function<void()> m_pickPicture;
};

// For example "D:/pics/Zhang.jpg" gives "Zhang", and "a.jpg.jpg" gives "a.jpg" since only the
// first ".jpg" is removed.
QString pictureNumber(const QString& file)
{
    // The file name without its folder and without the first occurrence of
    // its extension text (".jpg", compared with letter case).
    QString name = QFileInfo(file).fileName();
    const QString suffix = QFileInfo(file).suffix();
    if (!suffix.isEmpty()) {
        const qsizetype at = name.indexOf(u'.' + suffix);
        if (at >= 0) {
            name.remove(at, suffix.size() + 1);
        }
    }
    return name;
}

} // namespace

// The child dialogs are made once and kept for the window's life, so each keeps the values entered
// the last time it was open.
TfrmListDataEdit::TfrmListDataEdit(TfrmPublic& data, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_model(new TCandidateTableModel(*data.database(), this))
    , m_lists(new QTableWidget(this))
    , m_grid(new QTableView(this))
    , m_pictureButton(new QToolButton(this))
    , m_pictureMenu(new QMenu(this))
    , m_preview(new QLabel(this))
    , m_status(new QLabel(this))
    , m_counter(new QLabel(this))
    , m_undrawable(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_cancelButton(new QPushButton(QStringLiteral("取消"), this))
    , m_importSetup(new TfrmXLSImportSetup(this))
    , m_generate(new TfrmGenerateNumber(*data.database(), this))
    , m_zone(new TfrmUpdateZoneNo(*data.database(), this))
    , m_locate(new TfrmLocateDialog(this))
    , m_adjustSize(new TfrmPictureAdjustSize(this))
    , m_convert(new TfrmPictureFormatConver(this))
{
    // Imports made here may fill the zone number from a column of the sheet.
    m_importSetup->setZoneColumnOffered(true);
    setWindowTitle(QStringLiteral("抽奖名单管理"));
    setObjectName(QStringLiteral("TfrmListDataEdit"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_lists->setObjectName(QStringLiteral("grdLists"));
    m_grid->setObjectName(QStringLiteral("grdCandidates"));
    m_counter->setObjectName(QStringLiteral("lblCounter"));

    // Lists: one read-only column, whole rows selected; double-click renames in place.
    m_lists->setColumnCount(1);
    m_lists->setHorizontalHeaderLabels({QStringLiteral("抽奖名单组")});
    m_lists->horizontalHeader()->setStretchLastSection(true);
    m_lists->verticalHeader()->hide();
    m_lists->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lists->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lists->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_lists, &QTableWidget::itemSelectionChanged, this, &TfrmListDataEdit::listChanged);
    connect(m_lists, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
        // Editing is enabled only on a double-click; showEvent turns it off again, so the triggers
        // stay on until the next show.
        m_lists->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        m_lists->editItem(item);
    });
    // Filling the table also fires itemChanged; m_fillingLists keeps those calls from being taken
    // as renames.
    connect(m_lists, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_fillingLists) {
            return;
        }
        const int groupId = item->data(Qt::UserRole).toInt();
        const QString name = item->text().trimmed();
        TDbError error;
        if (name.isEmpty()) {
            // Back to the old name first: the notice must not find the cell
            // still being edited.
            reloadLists(groupId);
            notice(QStringLiteral("名单名称不能为空！"));
            return;
        }
        // On a refused name the table is re-read, which puts the stored name back into the cell.
        if (!TCandidateStore(*m_data.database()).renameGroup(groupId, name, &error)) {
            notice(error.message);
            reloadLists(groupId);
        }
    });

    // Candidates.
    m_grid->setModel(m_model);
    // The ellipsis button of the picture file cell runs ReplacePicture, which acts on the current
    // row.
    m_grid->setItemDelegate(new TCandidateDelegate(
        m_data.paths().SystemMediaPath + QStringLiteral("Error.png"), [this]() { ReplacePicture(); }, this));
    m_grid->verticalHeader()->setFixedWidth(kRowNumberMinWidth);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    // Fixed row heights let the view place any row without measuring the rows before it, which
    // matters for lists fetched page by page.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // The view's own sorting stays off; header clicks are handled below so the three-step cycle
    // and the SQL sort stay with the model.
    m_grid->setSortingEnabled(false);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setColumnWidth(TCandidateTableModel::colNumber, 160);
    m_grid->setColumnWidth(TCandidateTableModel::colMemo, 160);
    m_grid->setColumnWidth(TCandidateTableModel::colPicture, 48);
    m_grid->setColumnWidth(TCandidateTableModel::colImageFile, 170);
    m_grid->setColumnWidth(TCandidateTableModel::colZoneNo, 50);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setToolTip(
        QStringLiteral("单击列标题按该列排序，再次单击反向排序，第三次单击恢复录入顺序"));
    // Clicking column 1 sorts it ascending, a second click descending, a third returns to column
    // -1, insertion order, with the indicator hidden; clicking another column starts it ascending.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Every column sorts: ascending, then descending, then back to the
        // order the candidates were entered in.
        QHeaderView* header = m_grid->horizontalHeader();
        int column = section;
        Qt::SortOrder order = Qt::AscendingOrder;
        if (section == m_model->sortColumn()) {
            if (m_model->sortOrder() == Qt::AscendingOrder) {
                order = Qt::DescendingOrder;
            } else {
                column = -1;
            }
        }
        header->setSortIndicatorShown(column >= 0);
        if (column >= 0) {
            header->setSortIndicator(column, order);
        }
        TWaitCursor wait;
        m_model->sort(column, order);
    });
    connect(m_model, &TCandidateTableModel::refused, this, [this](const QString& message) { notice(message); });
    // During an import's reload the font check is skipped: it would read every number back, and
    // ImportFile decides itself whether a recount is needed.
    connect(m_model, &TCandidateTableModel::changed, this, [this]() {
        updateCounter();
        if (!m_importReload) {
            updateUndrawable();
        }
    });
    // A reset can change the row count and the current row, so the row number width, counter and
    // preview are all refreshed.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this]() {
        fitRowNumbers();
        updateCounter();
        updatePreview();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TfrmListDataEdit::fitRowNumbers);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TfrmListDataEdit::fitRowNumbers);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TfrmListDataEdit::updatePreview);
    // A new current row changes the "当前第N条" part of the counter and the picture shown.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this]() {
        updateCounter();
        updatePreview();
    });

    // Left pane: lists, picture button, preview and status line.
    m_pictureButton->setText(QStringLiteral("设置抽奖图片"));
    m_pictureButton->setMenu(m_pictureMenu);
    // The button opens the picture menu on a click instead of having a separate arrow.
    m_pictureButton->setPopupMode(QToolButton::InstantPopup);
    m_pictureButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pictureButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_preview->setObjectName(QStringLiteral("imgPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(160, 140);
    // Ignored sizes keep a large scaled pixmap from widening the label and pushing the splitter.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFrameShape(QFrame::StyledPanel);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_lists, 3);
    leftLayout->addWidget(m_pictureButton);
    leftLayout->addWidget(m_preview, 2);
    leftLayout->addWidget(m_status);

    // Bottom panel: the record counter, covered by the progress bar during
    // long work.
    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(4, 2, 4, 2);
    // The counter and the progress bar share the bottom row; beginProgress hides the one and shows
    // the other.
    bottomLayout->addWidget(m_counter, 1);
    // Names the projector would show as boxes are named before the show.
    m_undrawable->setObjectName(QStringLiteral("lblUndrawable"));
    m_undrawable->setStyleSheet(QStringLiteral("color: #C00000;"));
    m_undrawable->hide();
    bottomLayout->addWidget(m_undrawable);
    bottomLayout->addWidget(m_progress, 1);
    bottomLayout->addWidget(m_cancelButton);
    m_progress->hide();
    m_cancelButton->hide();
    m_cancelButton->setObjectName(QStringLiteral("btnCancelWork"));
    // The button only raises the flag; stepProgress and the import's progress callback read it and
    // stop the work.
    connect(m_cancelButton, &QPushButton::clicked, this, [this]() { m_cancelled = true; });

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(m_grid, 1);
    rightLayout->addWidget(bottom);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 780});

    // The menu bar and toolbars below look the menus up by object name and read m_dataActions, so
    // the menus must exist first.
    buildMenus();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    auto* menuBar = new QMenuBar(this);
    menuBar->addMenu(findChild<QMenu*>(QStringLiteral("mnuData")));
    menuBar->addMenu(findChild<QMenu*>(QStringLiteral("mnuGroups")));
    menuBar->addMenu(m_pictureMenu);
    menuBar->addMenu(findChild<QMenu*>(QStringLiteral("mnuSignIn")));
    layout->setMenuBar(menuBar);

    auto* listBar = new QToolBar(this);
    listBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The toolbar shares the menu's QAction objects, so disabling one disables both.
    for (QAction* a : findChild<QMenu*>(QStringLiteral("mnuGroups"))->actions()) {
        listBar->addAction(a);
    }
    auto* dataBar = new QToolBar(this);
    dataBar->setOrientation(Qt::Vertical);
    dataBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // m_dataActions has the exit action appended by buildMenus, so the vertical bar ends with it.
    for (QAction* a : m_dataActions) {
        dataBar->addAction(a);
        if (auto* w = dataBar->widgetForAction(a)) {
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    }

    auto* body = new QHBoxLayout;
    body->addWidget(splitter, 1);
    body->addWidget(dataBar);
    layout->addWidget(listBar);
    layout->addLayout(body, 1);
    resize(1000, 640);
}

TfrmListDataEdit::~TfrmListDataEdit() = default;

void TfrmListDataEdit::buildMenus()
{
    // Every action is a child of the window, which is how beginProgress finds all of them to lock.
    const auto make = [this](const QString& text, void (TfrmListDataEdit::*slot)()) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto* groups = new QMenu(QStringLiteral("名单组(&G)"), this);
    groups->setObjectName(QStringLiteral("mnuGroups"));
    groups->addAction(make(QStringLiteral("新建名单"), &TfrmListDataEdit::NewList));
    groups->addAction(make(QStringLiteral("删除名单"), &TfrmListDataEdit::DeleteList));
    groups->addAction(make(QStringLiteral("名单改名"), &TfrmListDataEdit::RenameList));

    m_dataActions = {
        make(QStringLiteral("新增记录"), &TfrmListDataEdit::AddRecord),
        make(QStringLiteral("删除记录"), &TfrmListDataEdit::DeleteRecord),
        make(QStringLiteral("清空数据"), &TfrmListDataEdit::ClearList),
        make(QStringLiteral("导入数据"), &TfrmListDataEdit::ImportData),
        make(QStringLiteral("生成号码"), &TfrmListDataEdit::GenerateNumbers),
        make(QStringLiteral("导出数据 "), &TfrmListDataEdit::ExportData),
        make(QStringLiteral("查找记录"), &TfrmListDataEdit::FindRecord),
        make(QStringLiteral("设置区号"), &TfrmListDataEdit::SetZoneNumbers),
        make(QStringLiteral("合并备注"), &TfrmListDataEdit::MergeMemos),
    };
    auto* exit = new QAction(QStringLiteral("退出"), this);
    connect(exit, &QAction::triggered, this, &QDialog::close);
    auto* dataMenu = new QMenu(QStringLiteral("数据(&D)"), this);
    dataMenu->setObjectName(QStringLiteral("mnuData"));
    dataMenu->addActions(m_dataActions);

    m_pictureMenu->setTitle(QStringLiteral("抽奖图片(&P)"));
    m_pictureMenu->setObjectName(QStringLiteral("mnuPictures"));
    // updatePictureMenu enables entries by index 3 and 4 (clear and save as), so this order must
    // stay in step with it.
    m_pictureActions = {
        make(QStringLiteral("导入抽奖图片文件"), &TfrmListDataEdit::ImportPictureFiles),
        make(QStringLiteral("导入抽奖图片文件夹"), &TfrmListDataEdit::ImportPictureFolder),
        make(QStringLiteral("更换当前记录图片"), &TfrmListDataEdit::ReplacePicture),
        make(QStringLiteral("清除当前记录图片"), &TfrmListDataEdit::ClearPicture),
        make(QStringLiteral("图片另存为"), &TfrmListDataEdit::SavePictureAs),
        make(QStringLiteral("调整图片大小"), &TfrmListDataEdit::ResizePictures),
        make(QStringLiteral("转换图片格式"), &TfrmListDataEdit::ConvertPictures),
    };
    m_pictureMenu->addActions({m_pictureActions[0], m_pictureActions[1]});
    m_pictureMenu->addSeparator();
    m_pictureMenu->addActions({m_pictureActions[2], m_pictureActions[3], m_pictureActions[4]});
    m_pictureMenu->addSeparator();
    m_pictureMenu->addActions({m_pictureActions[5], m_pictureActions[6]});
    // The enabled state of clear and save as is refreshed each time the menu opens.
    connect(m_pictureMenu, &QMenu::aboutToShow, this, &TfrmListDataEdit::updatePictureMenu);
    // Exit joins the list after the data menu got its actions, so it shows on the toolbar but not
    // in the data menu; the context menu skips it by text.
    m_dataActions.append(exit);

    auto* signIn = new QMenu(QStringLiteral("签到(&S)"), this);
    signIn->setObjectName(QStringLiteral("mnuSignIn"));
    signIn->addAction(make(QStringLiteral("为当前记录签到"), &TfrmListDataEdit::SignInRecord));
    signIn->addAction(make(QStringLiteral("取消当前记录的签到"), &TfrmListDataEdit::SignOutRecord));
    signIn->addSeparator();
    // The group is exclusive, so checking one filter unchecks the others; index i follows the
    // order of TPresence.
    auto* shown = new QActionGroup(this);
    const QString captions[] = {QStringLiteral("显示全部"), QStringLiteral("只显示已签到"),
                                QStringLiteral("只显示未签到")};
    for (int i = 0; i < 3; ++i) {
        QAction* a = signIn->addAction(captions[i]);
        a->setCheckable(true);
        a->setChecked(i == 0);
        shown->addAction(a);
        connect(a, &QAction::triggered, this, [this, i]() { SetPresenceFilter(i); });
    }

    // The context menu is built per request from the shared actions; its picture submenu is a new
    // menu, whose opening does not fire the picture menu's aboutToShow, so the enabled states are
    // refreshed by hand first.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        for (QAction* a : m_dataActions) {
            if (a->text() != u"退出") {
                menu.addAction(a);
            }
        }
        menu.addSeparator();
        updatePictureMenu();
        QMenu* pictures = menu.addMenu(QStringLiteral("抽奖图片"));
        pictures->addActions(m_pictureMenu->actions());
        menu.exec(m_grid->viewport()->mapToGlobal(pos));
    });
}

// --- state --------------------------------------------------------------------

int TfrmListDataEdit::currentGroupId() const
{
    // With no current row the item lookup gives null and the id is 0, which every command treats
    // as "no list chosen".
    const QTableWidgetItem* item = m_lists->item(m_lists->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int TfrmListDataEdit::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TfrmListDataEdit::selectRow(int row)
{
    // Out-of-range rows are ignored, so callers may pass rowCount() - 1 on an empty grid or a -1
    // from rowOfId.
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    const QModelIndex i = m_model->index(row, 0);
    m_grid->setCurrentIndex(i);
    // The current index alone does not select; the whole row is selected explicitly to match the
    // grid's row selection.
    m_grid->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void TfrmListDataEdit::selectList(int row)
{
    m_lists->selectRow(row);
}

void TfrmListDataEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_lists->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_progress->hide();
    m_cancelButton->hide();
    m_counter->show();
    // The first show of a run opens on the list used last time.
    reloadLists(currentGroupId() != 0 ? currentGroupId() : m_data.settings().LastGroupID);
}

// The kept row is the one with keepGroupId, else row 0: after DeleteList passes 0, the first list
// is selected.
void TfrmListDataEdit::reloadLists(int keepGroupId)
{
    QList<TCandidateGroup> groups;
    TDbError error;
    TCandidateStore(*m_data.database()).groups(&groups, &error);
    m_fillingLists = true;
    // Both the flag and the blocked signals keep the rebuild from firing renames or selection
    // changes midway.
    m_lists->blockSignals(true);
    m_lists->setRowCount(int(groups.size()));
    int keep = 0;
    for (int i = 0; i < groups.size(); ++i) {
        auto* item = new QTableWidgetItem(groups.at(i).GroupName);
        item->setData(Qt::UserRole, groups.at(i).Group_ID);
        m_lists->setItem(i, 0, item);
        if (groups.at(i).Group_ID == keepGroupId) {
            keep = i;
        }
    }
    m_lists->blockSignals(false);
    m_fillingLists = false;
    if (!groups.isEmpty()) {
        m_lists->setCurrentCell(keep, 0);
        m_lists->selectRow(keep);
    }
    // Called by hand because a selection on the same row emits nothing, and the model must follow
    // the rebuilt table either way.
    listChanged();
}

void TfrmListDataEdit::listChanged()
{
    if (m_fillingLists) {
        return;
    }
    const int groupId = currentGroupId();
    // Only a real list is remembered, so an empty table does not erase the saved choice.
    if (groupId != 0) {
        m_data.settings().LastGroupID = groupId;
    }
    TWaitCursor wait;
    m_model->setGroup(groupId);
    // The first row is made current so the counter and preview have a record to show.
    if (m_model->rowCount() > 0) {
        selectRow(0);
    }
    updateCounter();
    updatePreview();
}

void TfrmListDataEdit::updateCounter()
{
    const QString total = QStringLiteral("共%1条记录").arg(m_model->storedCount());
    const int row = currentRow();
    // Row 4 of a 120-record list reads "当前第5条/共120条记录"; the pending row is not stored, so it shows
    // as one past the total.
    m_counter->setText(row >= 0 ? QStringLiteral("当前第%1条/").arg(row + 1) + total : total);
}

// Walks every stored number, counts those the font cannot draw, and lists at most ten with their
// missing code points: a missing U+003A shows as "U+003A", and U+1F600 keeps its five digits.
void TfrmListDataEdit::updateUndrawable()
{
    // The grid shows the names in the windows' font, which falls back to the
    // same faces as the stage.
    TGlyphCoverage coverage(m_grid->font());
    qsizetype count = 0;
    QStringList examples;
    QString error;
    const bool read = m_model->visitNumbers(
        [&](const QString& number) {
            if (coverage.canDraw(number)) {
                return;
            }
            ++count;
            if (examples.size() < 10) {
                QStringList codes;
                const QString missing = coverage.undrawable(number);
                for (const char32_t ucs4 : missing.toUcs4()) {
                    codes.append(QStringLiteral("U+%1").arg(quint32(ucs4), 4, 16, QLatin1Char('0')).toUpper());
                }
                examples.append(QStringLiteral("%1（%2）").arg(number, codes.join(u' ')));
            }
        },
        &error);
    // When the numbers cannot be read, the label shows the failure with the database's words as
    // tooltip, and the count is taken as 0.
    if (!read) {
        m_undrawable->setText(QStringLiteral("无法检查名字能否显示"));
        m_undrawable->setToolTip(error);
        m_undrawable->show();
        m_undrawableCount = 0;
        return;
    }
    const QString message = TGlyphCoverage::countMessage(count);
    m_undrawable->setText(message);
    m_undrawable->setToolTip(examples.isEmpty() ? QString()
                                                : QStringLiteral("例如：\n") + examples.join(u'\n')
                                     + QStringLiteral("\n请安装含有这些字符的字体，或改用常见写法。"));
    // The count is kept so an import can tell how many undrawable names it added.
    m_undrawable->setVisible(count > 0);
    m_undrawableCount = count;
}

// Empties everything first, so every early return leaves no old picture, size or tooltip behind.
void TfrmListDataEdit::updatePreview()
{
    m_preview->clear();
    m_status->clear();
    m_preview->setToolTip(QString());
    // An empty size makes sizeCheck do nothing when the current record has no readable picture.
    m_previewSize = QSize();
    const int row = currentRow();
    const QString file = row >= 0 ? m_model->candidateAt(row).ImageFile : QString();
    if (file.isEmpty()) {
        m_preview->setText(QStringLiteral("(无图片)"));
        return;
    }
    if (!QFileInfo::exists(file)) {
        m_preview->setText(QStringLiteral("(图片文件不存在)"));
        return;
    }
    QImageReader reader(file);
    // The image is turned as its own orientation data asks before it is measured and shown.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_preview->setText(QStringLiteral("(图片文件无法读取)"));
        return;
    }
    m_previewSize = image.size();
    m_preview->setPixmap(QPixmap::fromImage(
        image.scaled(m_preview->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_status->setText(QStringLiteral("(图片宽度：%1  高度：%2)").arg(image.width()).arg(image.height()));
    m_preview->setToolTip(QStringLiteral("文件：") + file + u'\n' + m_status->text());
}

void TfrmListDataEdit::updatePictureMenu()
{
    const int row = currentRow();
    const bool hasPicture = row >= 0 && !m_model->candidateAt(row).ImageFile.isEmpty();
    // The pending row's candidateAt also carries its picture, so clearing and saving work on it
    // too.
    m_pictureActions[3]->setEnabled(hasPicture);
    m_pictureActions[4]->setEnabled(hasPicture);
}

bool TfrmListDataEdit::confirm(const QString& text)
{
    return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this);
}

void TfrmListDataEdit::notice(const QString& text)
{
    TSharedDialogs::ShowMsg(text, QMessageBox::Warning, this);
}

// Returns false only when the operator chooses to go back to the pending row's number; otherwise
// any pending row still without a number is dropped and it returns true.
bool TfrmListDataEdit::commitPendingEdit()
{
    // Moving the focus ends an open cell editor, so its text is written first.
    m_grid->setFocus();
    if (!m_model->hasPendingRow()) {
        return true;
    }
    // The pending row always sits just past the stored rows.
    const int row = m_model->storedCount();
    const TCandidate pending = m_model->candidateAt(row);
    if (pending.Number.isEmpty()
        && (!pending.Memo.trimmed().isEmpty() || !pending.ImageFile.isEmpty() || pending.ZoneNo.has_value())) {
        // A remark or a photo typed in is not dropped without a word.
        if (confirm(QStringLiteral("抽奖号码或姓名不能为空！") + u'\r'
                    + QStringLiteral("新记录已填写了备注、图片或区号，是否返回填写抽奖号码？（选“否”放弃这条记录）"))) {
            selectRow(row);
            m_grid->edit(m_model->index(row, TCandidateTableModel::colNumber));
            return false;
        }
    }
    // Checked again because finishing the editor may have given the row a number, and the model
    // stores a pending row once its number is set.
    if (m_model->hasPendingRow() && m_model->candidateAt(m_model->storedCount()).Number.isEmpty()) {
        m_model->cancelPendingRow();
    }
    return true;
}

void TfrmListDataEdit::closeEvent(QCloseEvent* event)
{
    // While busy, closing only asks the running work to stop; the window stays open.
    if (m_busy) {
        // Long work runs inside this window: stop it first.
        m_cancelled = true;
        event->ignore();
        return;
    }
    if (!commitPendingEdit()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmListDataEdit::reject()
{
    // Escape during long work stops the work instead of closing the window.
    if (m_busy) {
        m_cancelled = true;
        return;
    }
    if (!commitPendingEdit()) {
        return;
    }
    QDialog::reject();
}

// --- progress -----------------------------------------------------------------

void TfrmListDataEdit::beginProgress(qint64 total)
{
    // The step keeps the bar's range at about a hundred: total 12,345 gives a step of 123 and a
    // range of 0 to 100, while total 50 gives a step of 1 and a range of 0 to 50.
    m_busy = true;
    m_cancelled = false;
    m_progressStep = qMax<qint64>(1, total / 100);
    m_progress->setRange(0, int(total / m_progressStep));
    m_progress->setValue(0);
    m_counter->hide();
    m_progress->show();
    m_cancelButton->show();
    // Repaints of the grid are held back while the work changes rows under it.
    m_grid->setUpdatesEnabled(false);
    // The window stays live for the Cancel button, so no other command may
    // start meanwhile.
    m_lockedActions.clear();
    // Only actions that were enabled are disabled and remembered, so endProgress does not turn on
    // one that was off before.
    for (QAction* a : findChildren<QAction*>()) {
        if (a->isEnabled()) {
            a->setEnabled(false);
            m_lockedActions.append(a);
        }
    }
    m_lists->setEnabled(false);
    m_pictureButton->setEnabled(false);
    // The wait cursor lives until endProgress resets it.
    m_waitCursor.emplace();
    m_pump.start();
}

bool TfrmListDataEdit::stepProgress(qint64 i)
{
    // The bar moves only on multiples of the step, so it is set about a hundred times however long
    // the work is.
    if (i % m_progressStep == 0) {
        m_progress->setValue(int(i / m_progressStep));
    }
    if (m_pump.elapsed() > 40) {
        // Keeps the window painted and the Cancel button live.
        QApplication::processEvents();
        m_pump.restart();
    }
    // False tells the caller to stop; every loop here breaks on it.
    return !m_cancelled;
}

// Undoes beginProgress; each beginProgress must be paired with one call here, or the actions stay
// locked and the grid stops repainting.
void TfrmListDataEdit::endProgress()
{
    m_waitCursor.reset();
    for (QAction* a : std::as_const(m_lockedActions)) {
        a->setEnabled(true);
    }
    m_lockedActions.clear();
    m_lists->setEnabled(true);
    m_pictureButton->setEnabled(true);
    m_grid->setUpdatesEnabled(true);
    m_progress->hide();
    m_cancelButton->hide();
    m_counter->show();
    m_busy = false;
}

// --- lists --------------------------------------------------------------------

void TfrmListDataEdit::NewList()
{
    QString name;
    if (!TSharedDialogs::InputText(QStringLiteral("新建名单"), QStringLiteral("请输入新建名单名称："), name, this)) {
        return;
    }
    // The name is trimmed here; whether it is accepted is the store's decision, whose words are
    // shown as they are.
    name = name.trimmed();
    int groupId = 0;
    TDbError error;
    if (!TCandidateStore(*m_data.database()).addGroup(name, &groupId, &error)) {
        notice(error.message);
        return;
    }
    // The new list is selected, and its empty grid loaded.
    reloadLists(groupId);
    m_lists->setFocus();
}

void TfrmListDataEdit::RenameList()
{
    const int groupId = currentGroupId();
    if (groupId == 0) {
        return;
    }
    // The dialog starts from the current name.
    QString name = m_lists->item(m_lists->currentRow(), 0)->text();
    if (!TSharedDialogs::InputText(QStringLiteral("名单改名"), QStringLiteral("请输入名单名称："), name, this)) {
        return;
    }
    name = name.trimmed();
    TDbError error;
    if (!TCandidateStore(*m_data.database()).renameGroup(groupId, name, &error)) {
        notice(error.message);
    }
    // Re-read in both cases, so the table shows the name as stored.
    reloadLists(groupId);
}

void TfrmListDataEdit::DeleteList()
{
    const int groupId = currentGroupId();
    if (groupId == 0) {
        return;
    }
    // At least one list is kept, and a list with records must be cleared first; the model follows
    // the selection, so storedCount is the current list's.
    if (m_lists->rowCount() <= 1) {
        notice(QStringLiteral("至少要存在一个抽奖名单！"));
        return;
    }
    const QString name = m_lists->item(m_lists->currentRow(), 0)->text();
    if (m_model->storedCount() > 0) {
        notice(QStringLiteral("当前名单“%1”已存在数据，请先清空该名单内的数据后再删除！").arg(name));
        return;
    }
    if (!confirm(QStringLiteral("确认删除名单\"%1\"？").arg(name))) {
        return;
    }
    TDbError error;
    if (!TCandidateStore(*m_data.database()).deleteGroup(groupId, &error)) {
        notice(error.message);
    }
    // With 0 the first list is selected.
    reloadLists(0);
}

// --- candidates ---------------------------------------------------------------

void TfrmListDataEdit::AddRecord()
{
    if (currentGroupId() == 0) {
        notice(QStringLiteral("请先选择一个抽奖名单！"));
        return;
    }
    // The new row stays in the model only until it gets a number, when it is stored; the editor
    // opens on the number cell for that.
    m_model->appendPendingRow();
    const int row = m_model->rowCount() - 1;
    selectRow(row);
    m_grid->setFocus();
    m_grid->edit(m_model->index(row, TCandidateTableModel::colNumber));
}

void TfrmListDataEdit::DeleteRecord()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    // A pending row is not stored, so it is dropped without asking.
    if (m_model->isPendingRow(row)) {
        m_model->cancelPendingRow();
        return;
    }
    const TCandidate c = m_model->candidateAt(row);
    if (!confirm(QStringLiteral("确认删除记录\"%1\"？").arg(c.Number))) {
        return;
    }
    TDbError error;
    if (!TCandidateStore(*m_data.database()).deleteCandidate(c.ID, &error)) {
        notice(error.message);
    }
    m_model->reload();
    // The same position is kept, or the new last row: deleting row 9 of rows 0 to 9 selects row 8.
    selectRow(qMin(row, m_model->rowCount() - 1));
}

void TfrmListDataEdit::ClearList()
{
    const int groupId = currentGroupId();
    if (groupId == 0 || m_model->storedCount() == 0) {
        return;
    }
    const QString name = m_lists->item(m_lists->currentRow(), 0)->text();
    if (!confirm(QStringLiteral("确认清空名单“%1”的所有数据？").arg(name) + u'\r'
                 + QStringLiteral("注意：数据清空后将不能恢复，建议先将数据导出备份！"))) {
        return;
    }
    TDbError error;
    // The database is compacted only after a clear that went through, under the wait cursor.
    const bool cleared = TCandidateStore(*m_data.database()).clearGroup(groupId, &error);
    QString compactError;
    bool compacted = true;
    {
        TWaitCursor wait;
        if (cleared) {
            compacted = m_data.CompactDatabase(&compactError);
        }
        // The lists are re-read on failure too, so the grid shows what is stored.
        reloadLists(groupId);
    }
    // A refused clear is reported over a failed compaction, since the second ran only after the
    // first succeeded.
    if (!cleared) {
        notice(error.message);
    } else if (!compacted) {
        notice(compactError);
    }
}

void TfrmListDataEdit::ImportData()
{
    if (currentGroupId() == 0) {
        notice(QStringLiteral("请先选择一个抽奖名单！"));
        return;
    }
    QFileDialog dialog(this, QStringLiteral("导入数据"), m_lastFolder,
                       QStringLiteral("Excel/Access/文本文件(*.xls *.xlsx *.txt *.mdb);;Excel文件(*.xls *.xlsx);;"
                                      "Access文件(*.mdb);;文本文件(*.txt)"));
    TSharedDialogs::PrepareFileDialog(&dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString file = dialog.selectedFiles().constFirst();
    // The next file dialog, picture dialog or folder browse starts in this folder.
    m_lastFolder = QFileInfo(file).absolutePath();
    ImportFile(file);
}

void TfrmListDataEdit::ImportFile(const QString& path)
{
    // The watch lives until the import returns, so a log line covers the whole import, questions
    // included.
    const TFrameWatch frames(QStringLiteral("import"));
    const int groupId = currentGroupId();
    // Imports only append, so the names this import brought in with
    // undrawable characters are the difference of the two counts.
    const qsizetype undrawableBefore = m_undrawableCount;
    // Maps the duplicate question: Yes removes every copy, No keeps them, and any other answer
    // cancels the import.
    const auto ask = [this](const QString& number) {
        const auto answer = [&] {
            const TWaitCursorPause pause;
            return TSharedDialogs::AskMsg(TCandidateImporter::duplicateQuestion(number), this);
        }();
        switch (answer) {
        case TSharedDialogs::TAskResult::Yes:
            return TCandidateImporter::TAnswer::anRemoveAll;
        case TSharedDialogs::TAskResult::No:
            return TCandidateImporter::TAnswer::anKeep;
        default:
            return TCandidateImporter::TAnswer::anCancel;
        }
    };
    // The rows go in on a worker thread; this one shows how far it got and
    // takes the Cancel button.
    const auto insert = [&](qsizetype total, const BackgroundImport::TRows& rows) {
        beginProgress(total);
        const BackgroundImport::TOutcome outcome =
            BackgroundImport::run(m_data.database()->fileName(), groupId, TCandidateImporter::TDuplicates::dpAsk, ask,
                                  rows, [this](qsizetype done) {
                                      m_progress->setValue(int(done / m_progressStep));
                                      return !m_cancelled;
                                  });
        endProgress();
        return outcome;
    };

    BackgroundImport::TOutcome outcome;
    // The suffix is compared in lower case, so ".TXT" files are also read as text.
    if (QFileInfo(path).suffix().toLower() == u"txt") {
        QStringList lines;
        QString error;
        bool read = false;
        // Reading runs under BackgroundRead with a stop flag; false means the read was stopped
        // before it finished.
        const bool finished = BackgroundRead::run(
            this, QStringLiteral("正在读取“%1”……").arg(QFileInfo(path).fileName()),
            [&](const std::atomic<bool>& stop) { read = TextImport::readFile(path, &lines, &error, &stop); });
        if (!finished) {
            notice(TImportSource::stoppedText());
            return;
        }
        if (!read) {
            notice(QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
            return;
        }
        // The lines are held in memory and handed to the text import by reference for the whole
        // run.
        outcome = insert(lines.size(), [&lines](TCandidateImporter& importer, const ImportRun::TProgress& progress) {
            ImportRun::importTextLines(lines, importer, progress);
        });
    } else {
        QString error;
        // Other files go through the setup dialog, where the operator picks the sheet's columns,
        // separator, alignment and zone column.
        if (!m_importSetup->setFile(path, &error)) {
            notice(error);
            return;
        }
        if (m_importSetup->exec() == QDialog::Accepted) {
            const TImportSheet& sheet = m_importSetup->sheet();
            const TImportRowReader reader(sheet, m_importSetup->checkedColumns(), m_importSetup->separator(),
                                          m_importSetup->align());
            const TZoneColumn zones = m_importSetup->zoneColumn();
            // The zone column is passed only when one was chosen; otherwise null.
            outcome = insert(sheet.rowCount(), [&](TCandidateImporter& importer, const ImportRun::TProgress& progress) {
                ImportRun::importSheetRows(sheet, reader, importer, progress, zones.isSet() ? &zones : nullptr);
            });
        }
        // The file is closed whether the setup was accepted or not.
        m_importSetup->closeFile();
    }
    // The message is taken now, before the reload and the summary.
    const QString failure = outcome.error.code != TDbError::None ? outcome.error.message : QString();
    // Reading a million names back for the font check would stall the
    // window; an import only appends, so unless it brought a character no
    // font draws, the count stays as it was.
    m_importReload = true;
    m_model->reload();
    m_importReload = false;
    TGlyphCoverage coverage(m_grid->font());
    // The first undrawable character triggers one full recount; the rest need not be looked at.
    for (const char32_t c : std::as_const(outcome.characters)) {
        if (!coverage.canDraw(QString::fromUcs4(&c, 1))) {
            updateUndrawable();
            break;
        }
    }
    if (m_model->rowCount() > 0) {
        // Imports append, so in insertion order the last row is the last imported record.
        selectRow(m_model->rowCount() - 1);
    }
    if (!failure.isEmpty()) {
        notice(failure);
    }
    QString summary = outcome.summary;
    const QString undrawable = TGlyphCoverage::countMessage(m_undrawableCount - undrawableBefore);
    if (!undrawable.isEmpty()) {
        summary += (summary.isEmpty() ? QString() : QStringLiteral("\n")) + undrawable
            + QStringLiteral("，请看名单下方的提示。");
    }
    if (!summary.isEmpty()) {
        // A plain success is news, not a warning; names the stage cannot
        // draw are.
        TSharedDialogs::ShowMsg(summary, undrawable.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, this);
    }
}

void TfrmListDataEdit::fitRowNumbers()
{
    // The row numbers are as wide as the longest one: a list of a hundred
    // thousand names cut them to "1999" before. Widening a fixed header costs
    // nothing, where fitting it to its contents would measure every row.
    QHeaderView* header = m_grid->verticalHeader();
    // The widest number is as many zeros as the row count has digits: 100,000 rows give "000000";
    // an empty grid still measures one digit.
    const QString widest(QString::number(std::max(1, m_model->rowCount())).size(), u'0');
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    // The width is the text plus both header margins and 6 pixels, never below 40.
    header->setFixedWidth(std::max(kRowNumberMinWidth, header->fontMetrics().horizontalAdvance(widest) + margin));
}

void TfrmListDataEdit::GenerateNumbers()
{
    if (currentGroupId() == 0) {
        notice(QStringLiteral("请先选择一个抽奖名单！"));
        return;
    }
    // The dialog is reused, so its group is set anew before each showing.
    m_generate->setGroup(currentGroupId());
    m_generate->exec();
    // added() is reset on each show, so only this showing's numbers count; the last row is where
    // they were appended in insertion order.
    if (m_generate->added() > 0) {
        m_model->reload();
        selectRow(m_model->rowCount() - 1);
    }
}

void TfrmListDataEdit::ExportData()
{
    const int groupId = currentGroupId();
    if (groupId == 0) {
        return;
    }
    TExportTable table;
    TDbError error;
    {
        TWaitCursor wait;
        // The whole table is built under the wait cursor before the save dialog opens; a refusal
        // ends here with the store's words.
        if (!TCandidateStore(*m_data.database()).groupExportTable(groupId, &table, &error)) {
            notice(error.message);
            return;
        }
    }
    TSharedDialogs::ExportQueryToFile(table, this);
}

void TfrmListDataEdit::FindRecord()
{
    if (m_locate->exec() != QDialog::Accepted) {
        return;
    }
    int row = -1;
    {
        TWaitCursor wait;
        // Only the first match is found; searching again with the same key gives the same row.
        row = m_model->locate(m_locate->key());
    }
    if (row < 0) {
        notice(QStringLiteral("对不起，找不到符合条件记录!"));
        return;
    }
    selectRow(row);
}

void TfrmListDataEdit::SetZoneNumbers()
{
    if (m_model->storedCount() == 0) {
        notice(QStringLiteral("当前名单中没有记录，无法设置区号！"));
        return;
    }
    // The zone dialog works on the same model as the grid.
    m_zone->setList(m_model);
    if (m_zone->exec() == QDialog::Accepted) {
        const int row = currentRow();
        m_model->reload();
        // The same row index is reselected after the reload, not the same record.
        selectRow(row);
    }
}

void TfrmListDataEdit::MergeMemos()
{
    const int groupId = currentGroupId();
    if (groupId == 0) {
        return;
    }
    if (!confirm(QStringLiteral("执行此操作会将 \"备注\" 内容合并到第一列中，是否继续？"))) {
        return;
    }
    TDbError error;
    bool ok = false;
    {
        TWaitCursor wait;
        ok = TCandidateStore(*m_data.database()).mergeMemos(groupId, &error);
        // The grid is re-read even when the merge fails, so it shows what is stored.
        m_model->reload();
    }
    if (!ok) {
        notice(error.message);
    }
}

// --- sign-in ------------------------------------------------------------------

void TfrmListDataEdit::SignInRecord()
{
    const int row = currentRow();
    // The pending row has no ID yet, so it cannot sign in.
    if (row < 0 || m_model->isPendingRow(row)) {
        notice(QStringLiteral("请先选择要签到的记录"));
        return;
    }
    const TCandidate c = m_model->candidateAt(row);
    // The outcome tells a new sign-in from an earlier one, whose time is shown, and from a
    // failure.
    const TSignInAttempt a = TSignInStore(*m_data.database()).signInByHand(c.ID);
    if (a.Outcome == TSignInOutcome::soAlready) {
        notice(QStringLiteral("“%1”已于 %2 签到").arg(c.Number, a.Record.Time));
    } else if (a.Outcome != TSignInOutcome::soSignedIn) {
        notice(QStringLiteral("签到没有保存：%1").arg(a.Error));
    }
    m_model->reload();
    // The record is found again by ID because its row may have moved; with a presence filter it
    // may have left the grid, where rowOfId gives -1 and nothing is selected.
    selectRow(m_model->rowOfId(c.ID));
}

void TfrmListDataEdit::SignOutRecord()
{
    const int row = currentRow();
    if (row < 0 || m_model->isPendingRow(row)) {
        notice(QStringLiteral("请先选择要取消签到的记录"));
        return;
    }
    const TCandidate c = m_model->candidateAt(row);
    bool was = false;
    TDbError error;
    if (!TSignInStore(*m_data.database()).signOut(c.ID, &was, &error)) {
        notice(QStringLiteral("取消签到没有保存：%1").arg(error.message));
    } else if (!was) {
        notice(QStringLiteral("“%1”还没有签到").arg(c.Number));
    }
    m_model->reload();
    // Under "只显示已签到" the record leaves the grid, so the same position or the new last row is
    // selected.
    selectRow(qMin(row, m_model->rowCount() - 1));
}

void TfrmListDataEdit::SetPresenceFilter(int presence)
{
    // Out-of-range values are clamped to the three filters.
    m_model->setPresence(TCandidateTableModel::TPresence(std::clamp(presence, 0, 2)));
    // The filter actions follow the two sign-in actions and a separator, so filter 1 is the fifth
    // action of the menu.
    if (QMenu* menu = findChild<QMenu*>(QStringLiteral("mnuSignIn")); menu && menu->actions().size() > 3 + presence) {
        menu->actions().at(3 + presence)->setChecked(true);
    }
}

// --- pictures -----------------------------------------------------------------

bool TfrmListDataEdit::assignPicture(TCandidate& candidate, const QString& file) const
{
    if (candidate.Number.isEmpty()) {
        candidate.Number = pictureNumber(file);
    }
    candidate.ImageFile = file;
    return !candidate.Number.isEmpty();
}

void TfrmListDataEdit::ImportPictureFiles()
{
    if (currentGroupId() == 0) {
        notice(QStringLiteral("请先选择一个抽奖名单！"));
        return;
    }
    const QStringList files = TSharedDialogs::OpenPictureFiles(QStringLiteral("导入抽奖图片文件"), m_lastFolder, this);
    if (files.isEmpty()) {
        return;
    }
    // The next dialog starts in the folder of the first file chosen.
    m_lastFolder = QFileInfo(files.first()).absolutePath();
    AddPictureFiles(files);
}

void TfrmListDataEdit::ImportPictureFolder()
{
    if (currentGroupId() == 0) {
        notice(QStringLiteral("请先选择一个抽奖名单！"));
        return;
    }
    QString folder = m_lastFolder;
    if (!TSharedDialogs::BrowseFolder(QStringLiteral("请选择图片文件夹"), folder, this)) {
        return;
    }
    m_lastFolder = folder;
    // The folder gets a trailing slash so the listed names can be joined to it.
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    QStringList files;
    for (const QString& name : TfrmPublic::ListFolderFiles(folder, 0)) {
        files << folder + name;
    }
    if (files.isEmpty()) {
        notice(QStringLiteral("文件夹中没有图片文件！"));
        return;
    }
    AddPictureFiles(files);
}

void TfrmListDataEdit::AddPictureFiles(const QStringList& files)
{
    const int groupId = currentGroupId();
    TCandidateStore store(*m_data.database());
    TDbError error;
    bool ok = true;
    beginProgress(files.size());
    // In batches, each in one transaction; a refused number stops the batch.
    constexpr int kBatch = 500;
    QList<TCandidate> batch;
    for (qsizetype i = 0; i < files.size() && ok; ++i) {
        TCandidate c;
        c.Group_ID = groupId;
        assignPicture(c, files.at(i));
        batch.append(c);
        if (batch.size() >= kBatch || i + 1 == files.size()) {
            int added = 0;
            ok = store.addCandidates(batch, &added, &error);
            batch.clear();
        }
        // On Cancel the partly filled batch is still stored, so every file counted so far is kept.
        if (!stepProgress(i)) {
            if (!batch.isEmpty()) {
                int added = 0;
                ok = store.addCandidates(batch, &added, &error);
            }
            break;
        }
    }
    endProgress();
    m_model->reload();
    // The reload and selection run on failure too, so the grid shows whatever was stored.
    selectRow(m_model->rowCount() - 1);
    if (!ok) {
        notice(error.message);
        return;
    }
    // The size judged is the last row's picture, as measured by updatePreview when that row became
    // current.
    sizeCheck();
}

void TfrmListDataEdit::sizeCheck()
{
    // 640 by 480 asks to resize, 500 by 500 does not.
    if (m_previewSize.width() > 500 || m_previewSize.height() > 500) {
        if (confirm(QStringLiteral("当前加入的图片尺寸较大，建议缩小图片大小，是否立即对图片进行调整？"))) {
            ResizePictures();
        }
    }
}

void TfrmListDataEdit::ReplacePicture()
{
    if (currentGroupId() == 0) {
        notice(QStringLiteral("请先选择一个抽奖名单！"));
        return;
    }
    const QString file = TSharedDialogs::OpenPictureFile(QStringLiteral("更换当前记录图片"), m_lastFolder, this);
    if (file.isEmpty()) {
        return;
    }
    m_lastFolder = QFileInfo(file).absolutePath();
    int row = currentRow();
    // With no stored record and no pending row, a pending row is made so the picture becomes the
    // list's first record.
    if (m_model->storedCount() == 0 && !m_model->hasPendingRow()) {
        m_model->appendPendingRow();
        row = m_model->rowCount() - 1;
    }
    TCandidate c = m_model->candidateAt(row);
    assignPicture(c, file);
    QString error;
    if (m_model->isPendingRow(row)) {
        // The file is set before the number, because setting the number stores the pending row;
        // the number comes from the file name unless one was typed.
        if (!m_model->setField(row, TCandidateTableModel::colImageFile, c.ImageFile, &error)
            || !m_model->setField(row, TCandidateTableModel::colNumber, c.Number, &error)) {
            notice(error);
            return;
        }
        // The stored row is now the last one.
        row = m_model->rowCount() - 1;
    } else if (!m_model->setField(row, TCandidateTableModel::colImageFile, c.ImageFile, &error)) {
        notice(error);
        return;
    }
    selectRow(row);
    updatePreview();
    sizeCheck();
}

void TfrmListDataEdit::ClearPicture()
{
    const int row = currentRow();
    if (row < 0 || m_model->candidateAt(row).ImageFile.isEmpty()) {
        notice(QStringLiteral("当前记录没有图片！"));
        return;
    }
    if (!confirm(QStringLiteral("确认清除当前图片？"))) {
        return;
    }
    QString error;
    // An empty path clears the picture; the file itself stays on disk.
    if (!m_model->setField(row, TCandidateTableModel::colImageFile, QString(), &error)) {
        notice(error);
    }
    updatePreview();
}

void TfrmListDataEdit::SavePictureAs()
{
    const int row = currentRow();
    const TCandidate c = row >= 0 ? m_model->candidateAt(row) : TCandidate();
    if (c.ImageFile.isEmpty()) {
        notice(QStringLiteral("当前记录没有图片！"));
        return;
    }
    if (!QFileInfo::exists(c.ImageFile)) {
        notice(QStringLiteral("图片文件“%1”不存在！").arg(c.ImageFile));
        return;
    }
    const QString suffix = QFileInfo(c.ImageFile).suffix();
    // The proposed name is the record's number with the picture's own extension, in the last used
    // folder when there is one.
    QString proposed = (m_lastFolder.isEmpty() ? QString() : m_lastFolder + u'/') + c.Number;
    if (!suffix.isEmpty()) {
        proposed += u'.' + suffix;
    }
    const QString target = TSharedDialogs::SavePictureFile(QStringLiteral("图片另存为"), proposed, suffix, this);
    if (target.isEmpty()) {
        return;
    }
    // The picture is decoded and written again in the format the target's extension names, not
    // copied byte for byte.
    QImageReader reader(c.ImageFile);
    const QImage image = reader.read();
    QString error;
    if (image.isNull()) {
        notice(QStringLiteral("无法读取图片“%1”：%2").arg(c.ImageFile, reader.errorString()));
        return;
    }
    if (!ImageFile::SaveImageByExtension(image, target, &error)) {
        notice(error);
    }
}

void TfrmListDataEdit::ResizePictures()
{
    if (m_model->storedCount() == 0) {
        notice(QStringLiteral("当前名单中没有记录！"));
        return;
    }
    if (m_adjustSize->exec() != QDialog::Accepted) {
        return;
    }
    const bool percent = m_adjustSize->percentMode();
    const int w = m_adjustSize->boxWidth();
    const int h = m_adjustSize->boxHeight();
    const bool keep = m_adjustSize->keepAspect();
    // A percentage is passed only in percent mode; otherwise 0.
    const int pct = percent ? m_adjustSize->percent() : 0;
    m_preview->clear();
    // The preview and the pixmap cache are emptied so no picture is shown from its size before the
    // resize.
    QPixmapCache::clear();
    QString error;
    QStringList failures;
    const auto resize = [&](const QString& file) {
        // Records without a picture are skipped; each failure keeps the message the resize gave.
        if (!file.isEmpty() && !ImageFile::ResizePictureFile(file, w, h, keep, pct, &error)) {
            failures << error;
        }
    };
    if (!m_adjustSize->allPictures()) {
        const int row = currentRow();
        if (row >= 0) {
            TWaitCursor wait;
            resize(m_model->candidateAt(row).ImageFile);
        }
    } else {
        beginProgress(m_model->storedCount());
        m_model->forEachCandidate([&](const TCandidate& c, int index) {
            resize(c.ImageFile);
            // Progress counts from 1 so the last record fills the bar.
            return stepProgress(index + 1);
        });
        endProgress();
    }
    m_grid->viewport()->update();
    updatePreview();
    if (!failures.isEmpty()) {
        // At most the first five failures are shown.
        notice(failures.mid(0, 5).join(u'\n'));
        return;
    }
    TSharedDialogs::ShowMsg(QStringLiteral("图片调整成功！"), QMessageBox::Information, this);
}

void TfrmListDataEdit::ConvertPictures()
{
    if (m_model->storedCount() == 0) {
        notice(QStringLiteral("当前名单中没有记录！"));
        return;
    }
    if (m_convert->exec() != QDialog::Accepted) {
        return;
    }
    const QString target = m_convert->extension();
    // The records are read again afterwards; the operator stays on the same one.
    const int currentIndex = currentRow();
    // Held by ID, since the reload may put the record on another row.
    const qint64 currentId = currentIndex >= 0 ? m_model->candidateAt(currentIndex).ID : 0;
    m_preview->clear();
    QPixmapCache::clear();
    TCandidateStore store(*m_data.database());
    QStringList failures;
    beginProgress(m_model->storedCount());
    m_model->forEachCandidate([&](const TCandidate& c, int index) {
        const QFileInfo info(c.ImageFile);
        // Pictures already in the target format are skipped: the target includes its dot, so
        // ".JPG" against ".jpg" counts as the same.
        if (!c.ImageFile.isEmpty() && info.exists() && u'.' + info.suffix().toLower() != target) {
            const QImage image(c.ImageFile);
            // The new file keeps the folder and base name: "a.b.JPG" with target ".png" becomes
            // "a.b.png".
            const QString newPath = info.path() + u'/' + info.completeBaseName() + target;
            QString error;
            if (image.isNull()) {
                failures << QStringLiteral("无法读取图片“%1”").arg(c.ImageFile);
            } else if (!ImageFile::SaveImageByExtension(image, newPath, &error)) {
                failures << error;
            } else {
                // The record follows the new file before the old one goes.
                TCandidate changed = c;
                changed.ImageFile = newPath;
                TDbError dbError;
                if (store.updateCandidate(changed, &dbError)) {
                    // The old file is removed only after its record points at the new one, so a
                    // refused update leaves the record on a file that still exists.
                    QFile::remove(c.ImageFile);
                } else {
                    failures << dbError.message;
                }
            }
        }
        // The run also stops after 20 failures.
        return stepProgress(index + 1) && failures.size() < 20;
    });
    endProgress();
    m_model->reload();
    const int keep = currentId != 0 ? m_model->rowOfId(currentId) : -1;
    // The record is reselected by ID; if it is gone, the old position or the new last row is used.
    selectRow(keep >= 0 ? keep : qMin(currentIndex, m_model->rowCount() - 1));
    updatePreview();
    if (!failures.isEmpty()) {
        notice(failures.mid(0, 5).join(u'\n'));
        return;
    }
    TSharedDialogs::ShowMsg(QStringLiteral("图片格式转换成功！"), QMessageBox::Information, this);
}
