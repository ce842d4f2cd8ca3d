// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/ui/TfrmWinnerListEdit.h"

#include "core/TfrmPublic.h"
#include "core/db/TLotteryDatabase.h"
#include "core/export/TExportTable.h"
#include "core/records/TDrawHistory.h"
#include "core/ui/TSharedDialogs.h"
#include "core/ui/TThumbnailDelegate.h"
#include "core/ui/TWaitCursor.h"
#include "render/ImageFile.h"
#include "storage/TAtomicFile.h"
#include "storage/TextCodec.h"
#include "winners/report/TPdfText.h"
#include "winners/ui/TWinnerListModel.h"
#include "winners/ui/TdlgPrintGuide.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTextLayout>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Drags the picture wall with the left mouse button.
class TDragScroller : public QObject
{
public:
    // The scroller is parented to the scroll area, so it is deleted with it. It filters the
    // picture label's mouse events.
    explicit TDragScroller(QScrollArea* area)
        : QObject(area)
        , m_area(area)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                // Global positions are used because the label moves under the cursor as it
                // scrolls, and local positions would shift with it.
                m_start = e->globalPosition().toPoint();
                // The scroll values at the press are the base that each move offsets from.
                m_scroll = QPoint(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
                m_dragging = true;
                w->setCursor(Qt::ClosedHandCursor);
                // Returning true consumes the press, so the label never sees it.
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                // The content follows the mouse: dragging 30 pixels right from a horizontal value
                // of 100 sets it to 70. The scroll bars clamp values outside their range.
                const QPoint d = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_start;
                m_area->horizontalScrollBar()->setValue(m_scroll.x() - d.x());
                m_area->verticalScrollBar()->setValue(m_scroll.y() - d.y());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                w->unsetCursor();
                return true;
            }
            break;
        default:
            break;
        }
        // Other buttons and all other events pass on untouched.
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* m_area;
    QPoint m_start;
    QPoint m_scroll;
    bool m_dragging = false;
};

// A tree of winners with a row indicator on its left, like the grid of the
// candidates who have not won: each winner's number within its prize when
// grouped, within the list otherwise.
class TNumberedTreeView : public QTreeView
{
public:
    // Width of the number column on the left of the viewport. The not-won grid's vertical header
    // has the same minimum width.
    static constexpr int kIndicatorWidth = 40;

    explicit TNumberedTreeView(QWidget* parent)
        : QTreeView(parent)
        , m_indicator(new QWidget(this))
    {
        m_indicator->setObjectName(QStringLiteral("rowIndicator"));
        // The tree filters its own indicator's events, so eventFilter below paints the numbers and
        // handles clicks on them.
        m_indicator->installEventFilter(this);
    }

    // The numbers drawn beside the visible rows, top to bottom (for tests).
    QStringList visibleNumbers() const
    {
        QStringList out;
        forEachVisibleRow([&](const QModelIndex&, const QRect&, const QString& text) { out << text; });
        return out;
    }

protected:
    void updateGeometries() override
    {
        QTreeView::updateGeometries();
        // The top margin is the header's height, or 0 when the header is hidden.
        const int top = header()->isHidden() ? 0 : header()->sizeHint().height();
        // Margins are set only when they differ, so repeated layout passes leave them alone.
        if (viewportMargins() != QMargins(kIndicatorWidth, top, 0, 0)) {
            setViewportMargins(kIndicatorWidth, top, 0, 0);
        }
        const QRect vg = viewport()->geometry();
        // With the viewport pushed right by the margin, the header is placed by hand above it, and
        // the indicator fills the left margin level with the viewport.
        header()->setGeometry(vg.left(), vg.top() - top, vg.width(), top);
        m_indicator->setGeometry(vg.left() - kIndicatorWidth, vg.top(), kIndicatorWidth, vg.height());
        m_indicator->update();
    }

    void scrollContentsBy(int dx, int dy) override
    {
        QTreeView::scrollContentsBy(dx, dy);
        // Scrolling moves the rows, so the numbers beside them are drawn again.
        m_indicator->update();
    }

    void rowsInserted(const QModelIndex& parent, int start, int end) override
    {
        QTreeView::rowsInserted(parent, start, end);
        m_indicator->update();
    }

    void reset() override
    {
        QTreeView::reset();
        m_indicator->update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_indicator && event->type() == QEvent::Paint) {
            QPainter p(m_indicator);
            // The background is the button colour, with a Mid-coloured separator on the
            // indicator's right edge.
            p.fillRect(m_indicator->rect(), palette().button());
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(m_indicator->width() - 1, 0, m_indicator->width() - 1, m_indicator->height());
            p.setPen(palette().color(QPalette::ButtonText));
            // Each number is right-aligned 5 pixels short of the separator, at its row's height.
            forEachVisibleRow([&](const QModelIndex&, const QRect& r, const QString& text) {
                p.drawText(QRect(0, r.top(), m_indicator->width() - 5, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                           text);
            });
            // Painting is handled fully here, and the event is consumed.
            return true;
        }
        if (watched == m_indicator && event->type() == QEvent::MouseButtonPress) {
            // A click on a number selects its row, as in the other grid.
            const auto* e = static_cast<QMouseEvent*>(event);
            // The indicator's top equals the viewport's, so the click's y is used directly as a
            // viewport y. x 1 picks the row at its left edge.
            const QModelIndex i = indexAt(QPoint(1, int(e->position().y())));
            if (i.isValid()) {
                setCurrentIndex(i);
            }
            // A press is consumed even when it hits no row.
            return true;
        }
        return QTreeView::eventFilter(watched, event);
    }

private:
    void forEachVisibleRow(const std::function<void(const QModelIndex&, const QRect&, const QString&)>& visit) const
    {
        // The walk starts at the top visible row and goes down with indexBelow, which enters
        // expanded children. It stops once a row starts below the viewport.
        QModelIndex i = indexAt(QPoint(1, 1));
        while (i.isValid()) {
            const QRect r = visualRect(i);
            if (r.top() > viewport()->height()) {
                break;
            }
            // Prize rows (those with winners under them) carry no number.
            if (i.parent().isValid() || !model()->hasChildren(i)) {
                // The number is the row within its parent: the third winner under a prize shows 3
                // when grouped. In a flat list, rows count from the top of the list.
                visit(i, r, QString::number(i.row() + 1));
            }
            i = indexBelow(i);
        }
    }

    QWidget* m_indicator;
};

// Widens the columns to what their titles and the rows in view need, and
// gives the room left over to the text columns, so texts are not cut beside
// empty space. Columns already wider than needed keep their room.
void fillWidth(QAbstractItemView* view, QHeaderView* header, const QList<int>& fitted, const QList<int>& growing,
               bool firstSpansGroups)
{
    const int available = view->viewport()->width();
    // A view that has no width yet is left alone.
    if (available <= 0) {
        return;
    }
    const QFontMetrics fm(header->font());
    QList<int> need(header->count(), 0);
    int total = 0;
    int growingTotal = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) {
            continue;
        }
        const QString title = view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Each column needs at least its title width plus 24 pixels.
        int w = fm.horizontalAdvance(title) + 24;
        const bool content = fitted.contains(c) || growing.contains(c);
        // Content columns also take the width their rows in view need, except the first column
        // when it spans prize rows.
        if (content && !(firstSpansGroups && c == 0)) {
            w = std::max(w, view->sizeHintForColumn(c));
        } else if (firstSpansGroups && c == 0) {
            // The prize captions span the row; the winners' prize names sit
            // one indentation in.
            if (auto* tree = qobject_cast<QTreeView*>(view)) {
                w += tree->indentation();
            }
        }
        // Content columns size to their need even when that is narrower than now. Other columns
        // never shrink below their current width.
        need[c] = std::max(w, content ? 0 : header->sectionSize(c));
        total += need[c];
        if (growing.contains(c)) {
            growingTotal += need[c];
        }
    }
    // This is the room left over. When the columns already exceed the viewport it is 0, and no
    // column grows.
    const int extra = std::max(0, available - total);
    int given = 0;
    int last = -1;
    // The last visible growing column will take whatever the rounding leaves.
    for (int c : growing) {
        if (!header->isSectionHidden(c)) {
            last = c;
        }
    }
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) {
            continue;
        }
        int w = need[c];
        // growingTotal > 0 keeps the division below from dividing by zero.
        if (growing.contains(c) && growingTotal > 0) {
            // Shares follow need. With 100 pixels extra and growing needs of 100 and 200, the
            // first gets 100*100/300 = 33 and the last gets 100-33 = 67, so all 100 are handed
            // out. qint64 keeps the product from overflowing.
            const int share = c == last ? extra - given : int(qint64(extra) * need[c] / growingTotal);
            given += share;
            w += share;
        }
        header->resizeSection(c, w);
    }
}

// Short lines fit the narrow column beside the history. Empty entries become blank lines when the
// lines are joined.
const char* const kHistoryNote[] = {"",
                                    "“重新开始抽奖任",
                                    "务”会删除当前中",
                                    "奖名单，并不影响",
                                    "中奖历史记录",
                                    "",
                                    "相反“清空历史记",
                                    "录”只会清除中奖",
                                    "历史记录，不会删",
                                    "除当前中奖名单。",
                                    "",
                                    "“中奖历史记录”",
                                    "只保留最近2000行",
                                    "的数据"};

// Turns a percentage into a 0..255 alpha, truncated: 40 gives 102 and 60 gives 153.
int alpha(int percent)
{
    return int(percent * 2.55);
}

void drawBandText(QPainter& p, const QRect& rect, const QString& text, const QColor& color)
{
    // A fixed 10-point font, so band text does not follow the dialog's font.
    QFont f(QStringLiteral("黑体"));
    f.setPointSize(10);
    p.setFont(f);
    p.setPen(color);
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

TfrmWinnerListEdit::TfrmWinnerListEdit(TfrmPublic& data, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
{
    setWindowTitle(QStringLiteral("中奖名单管理"));
    setModal(true);
    m_model = new TWinnerListModel(*data.database(), this);
    m_model->setPrizes(&data.prizes());
    m_notWon = new TNotWonModel(*data.database(), this);
    // Changes the model refuses come back here and are shown as a warning.
    connect(m_model, &TWinnerListModel::refused, this, [this](const QString& text) { message(text); });
    buildUi();
}

TfrmWinnerListEdit::~TfrmWinnerListEdit() = default;

void TfrmWinnerListEdit::buildUi()
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择奖项："), this));
    m_prizeBox = new QComboBox(this);
    m_prizeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_prizeBox->setMinimumWidth(120);
    top->addWidget(m_prizeBox);
    top->addWidget(new QLabel(QStringLiteral("批次："), this));
    m_batchBox = new QComboBox(this);
    m_batchBox->setMinimumWidth(80);
    top->addWidget(m_batchBox);
    m_groupBox = new QCheckBox(QStringLiteral("按奖项名称分组显示"), this);
    m_groupBox->setChecked(true);
    m_hideInvalid = new QCheckBox(QStringLiteral("不显示已作废记录"), this);
    m_hideReceived = new QCheckBox(QStringLiteral("不显示已领奖记录"), this);
    top->addWidget(m_groupBox);
    top->addWidget(m_hideInvalid);
    top->addWidget(m_hideReceived);
    top->addStretch(1);
    left->addLayout(top);

    // Pages are added in tab order (list, pictures, not won, history), because SetTab() shows the
    // page whose index equals the tab's.
    m_pages = new QStackedWidget(this);
    left->addWidget(m_pages, 1);

    const QString errorPicture = m_data.paths().SystemMediaPath + QStringLiteral("Error.png");
    m_grid = new TNumberedTreeView(this);
    m_grid->setObjectName(QStringLiteral("grdWinners"));
    m_grid->setModel(m_model);
    m_grid->setUniformRowHeights(true);
    m_grid->setAlternatingRowColors(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shift and Ctrl pick several winners for 领奖标记 and 作废 at once.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate draws thumbnails in the image column and is given Error.png from the system
    // media path.
    m_grid->setItemDelegate(
        new TThumbnailDelegate(TWinnerListModel::colImage, TWinnerListModel::colImage, errorPicture, m_grid));
    m_grid->header()->setStretchLastSection(false);
    // The model's widths come first, then the prize and time columns get their own. fitColumns()
    // later widens from these.
    for (int c = 0; c < TWinnerListModel::colCount; ++c) {
        m_grid->setColumnWidth(c, TWinnerListModel::columnWidth(c));
    }
    m_grid->setColumnWidth(TWinnerListModel::colPrize, 90 + 40);
    m_grid->setColumnWidth(TWinnerListModel::colDateTime, 150);
    m_pages->addWidget(m_grid);

    m_wallScroll = new QScrollArea(this);
    m_wall = new QLabel(m_wallScroll);
    m_wall->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_wallScroll->setWidget(m_wall);
    // Not resizable: the label keeps the picture's size and the scroll bars move over it.
    m_wallScroll->setWidgetResizable(false);
    // Drag scrolling is handled through the label's events.
    m_wall->installEventFilter(new TDragScroller(m_wallScroll));
    m_pages->addWidget(m_wallScroll);

    m_notWonGrid = new QTableView(this);
    m_notWonGrid->setObjectName(QStringLiteral("grdNotWon"));
    m_notWonGrid->setModel(m_notWon);
    m_notWonGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_notWonGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_notWonGrid->verticalHeader()->setMinimumWidth(40);
    m_notWonGrid->verticalHeader()->setDefaultSectionSize(24);
    m_notWonGrid->setItemDelegate(
        new TThumbnailDelegate(TNotWonModel::colImage, TNotWonModel::colImage, errorPicture, m_notWonGrid));
    for (int c = 0; c < TNotWonModel::colCount; ++c) {
        m_notWonGrid->setColumnWidth(c, TNotWonModel::columnWidth(c));
    }
    m_pages->addWidget(m_notWonGrid);

    auto* historyPage = new QWidget(this);
    auto* historyLayout = new QHBoxLayout(historyPage);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    m_history = new QPlainTextEdit(historyPage);
    m_history->setReadOnly(true);
    m_history->setLineWrapMode(QPlainTextEdit::NoWrap);
    historyLayout->addWidget(m_history, 1);
    auto* noteColumn = new QVBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("清空历史记录"), historyPage);
    connect(clear, &QPushButton::clicked, this, &TfrmWinnerListEdit::ClearHistory);
    m_buttons << clear;
    noteColumn->addWidget(clear);
    QStringList note;
    for (const char* line : kHistoryNote) {
        note << QString::fromUtf8(line);
    }
    auto* noteLabel = new QLabel(note.join(u'\n'), historyPage);
    noteColumn->addWidget(noteLabel);
    noteColumn->addStretch(1);
    historyLayout->addLayout(noteColumn);
    m_pages->addWidget(historyPage);

    m_tabs = new QTabBar(this);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->addTab(QStringLiteral(" 列表模式 "));
    m_tabs->addTab(QStringLiteral(" 图片模式 "));
    m_tabs->addTab(QStringLiteral("查看未中奖名单"));
    m_tabs->addTab(QStringLiteral("中奖历史记录"));
    m_tabs->setExpanding(false);
    left->addWidget(m_tabs);
    // The check code label is refreshed by updateButtons() and can be selected with the mouse for
    // copying.
    m_checkCode = new QLabel(this);
    m_checkCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_checkCode->setToolTip(QStringLiteral("抽奖日志的最新哈希，可用“corvala-cli verify”核对"));
    left->addWidget(m_checkCode);

    auto* bar = new QVBoxLayout;
    root->addLayout(bar);
    // Each button goes into m_buttons for button() lookups by caption, and is connected straight
    // to its member slot.
    auto addButton = [this, bar](const QString& caption, void (TfrmWinnerListEdit::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        m_buttons << b;
        return b;
    };
    m_invalidButton = addButton(QStringLiteral("名额作废"), &TfrmWinnerListEdit::InvalidateCurrent);
    m_restoreButton = addButton(QStringLiteral("取消作废"), &TfrmWinnerListEdit::RestoreCurrent);
    m_receiveButton = addButton(QStringLiteral("领奖标记"), &TfrmWinnerListEdit::ToggleReceived);
    bar->addSpacing(16);
    addButton(QStringLiteral("导出数据"), &TfrmWinnerListEdit::ExportData);
    addButton(QStringLiteral("打印"), &TfrmWinnerListEdit::PrintData);
    bar->addStretch(1);
    auto* exitButton = new QPushButton(QStringLiteral("退出"), this);
    exitButton->setAutoDefault(false);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(exitButton);
    m_buttons << exitButton;

    // A new prize resets the batch to its first entry. m_filling stops the batch box's own signal
    // from querying, so the pair causes one RunQuery().
    connect(m_prizeBox, &QComboBox::currentIndexChanged, this, [this]() {
        if (m_filling) {
            return;
        }
        m_filling = true;
        m_batchBox->setCurrentIndex(0);
        m_filling = false;
        RunQuery();
    });
    connect(m_batchBox, &QComboBox::currentIndexChanged, this, [this]() {
        if (!m_filling) {
            RunQuery();
        }
    });
    for (QCheckBox* box : {m_groupBox, m_hideInvalid, m_hideReceived}) {
        connect(box, &QCheckBox::toggled, this, [this]() {
            if (!m_filling) {
                RunQuery();
            }
        });
    }
    connect(m_tabs, &QTabBar::currentChanged, this, &TfrmWinnerListEdit::SetTab);
    // The grid's selection model exists because setModel() ran above.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmWinnerListEdit::updateButtons);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmWinnerListEdit::updateButtons);
    // Model changes from invalidating or receive marks refresh the buttons and the check code.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TfrmWinnerListEdit::updateButtons);
}

QPushButton* TfrmWinnerListEdit::button(const QString& caption) const
{
    // The match is on the exact caption text; nullptr when no button matches.
    for (QPushButton* b : m_buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

void TfrmWinnerListEdit::message(const QString& text)
{
    TSharedDialogs::ShowMsg(text, QMessageBox::Warning, this);
}

bool TfrmWinnerListEdit::confirm(const QString& text)
{
    return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this);
}

void TfrmWinnerListEdit::showEvent(QShowEvent* event)
{
    if (!m_sized) {
        // Large enough for the grid's columns, never beyond the screen.
        m_sized = true;
        // The sizing runs only on the first showing, on the parent's screen when there is a
        // parent.
        const QRect screen = (parentWidget() ? parentWidget()->screen() : this->screen())->availableGeometry();
        // A 1280x800 screen gives 1100x720, and a 1024x768 screen gives 921x691.
        resize(std::min(1100, screen.width() * 9 / 10), std::min(720, screen.height() * 9 / 10));
        move(screen.center() - rect().center());
    }
    QDialog::showEvent(event);
    // Each showing starts unchanged and reloads prizes, batches and rows, so changes made while
    // hidden show up.
    m_changed = false;
    fillPrizeBoxes();
    RunQuery();
    SetTab(m_tabs->currentIndex());
}

void TfrmWinnerListEdit::fillPrizeBoxes()
{
    // m_filling blocks the boxes' change handlers while they are refilled. The caller then runs
    // the single query.
    m_filling = true;
    m_prizeBox->clear();
    m_prizeBox->addItem(QStringLiteral("[全部奖项]"));
    for (const TPrize& p : m_data.prizes()) {
        m_prizeBox->addItem(p.Prize);
    }
    m_prizeBox->setCurrentIndex(0);
    m_batchBox->clear();
    m_batchBox->addItems(TWinnerListLogic::BatchChoices(m_data.prizes()));
    m_batchBox->setCurrentIndex(0);
    m_filling = false;
}

TWinnerListFilter TfrmWinnerListEdit::currentFilter() const
{
    TWinnerListFilter f;
    f.HideInvalid = m_hideInvalid->isChecked();
    f.HideReceived = m_hideReceived->isChecked();
    // Row 0 of each box is the "all" entry and sets no filter.
    if (m_prizeBox->currentIndex() > 0) {
        f.Prize = m_prizeBox->currentText();
    }
    if (m_batchBox->currentIndex() > 0) {
        // The batch row is used as its number, so row i of BatchChoices stands for batch i.
        f.BatchNo = m_batchBox->currentIndex();
    }
    return f;
}

void TfrmWinnerListEdit::RunQuery()
{
    const TWinnerListFilter f = currentFilter();
    // Grouping by prize applies only when all prizes are shown.
    const bool grouped = m_groupBox->isChecked() && !f.Prize;
    m_model->setFilter(f, grouped);
    if (grouped) {
        // Each top-level row is a prize group, and its caption spans all columns.
        for (int g = 0; g < m_model->rowCount(); ++g) {
            m_grid->setFirstColumnSpanned(g, {}, true);
        }
        m_grid->expandAll();
    }
    m_grid->setRootIsDecorated(grouped);
    // With invalid rows hidden, the invalid column is hidden too.
    m_grid->setColumnHidden(TWinnerListModel::colInvalid, f.HideInvalid);
    // Widths are fitted again because the rows in view have changed.
    fitColumns();
    const QModelIndex first = m_model->indexOfWinner(0);
    if (first.isValid()) {
        // The first winner alone, whatever keys are held.
        m_grid->selectionModel()->setCurrentIndex(first,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    updateButtons();
    // The wall is redrawn only when it is seen: now if the pictures tab is showing, otherwise when
    // that tab is opened.
    m_pictureStale = true;
    if (m_tabs->currentIndex() == tabPictures) {
        DrawPicture();
    } else if (m_tabs->currentIndex() == tabHistory) {
        showHistory();
    }
}

QString TfrmWinnerListEdit::checkCodeText() const
{
    QString head;
    TDbError headError;
    // The head is read from the log on each call. A read failure shows up in the label text, not
    // as a message box.
    if (!TWinnerStore(*m_data.database()).logHead(&head, &headError)) {
        return QStringLiteral("校验码：读取失败（%1）").arg(headError.message);
    }
    return QStringLiteral("校验码：") + (head.isEmpty() ? QStringLiteral("（抽奖日志为空）") : head);
}

QModelIndex TfrmWinnerListEdit::currentWinner() const
{
    const QModelIndex i = m_grid->currentIndex();
    // Group rows are not winners, so they give an invalid index.
    return i.isValid() && !m_model->isGroupRow(i) ? i : QModelIndex();
}

QStringList TfrmWinnerListEdit::rowNumbersShown() const
{
    return static_cast<const TNumberedTreeView*>(m_grid)->visibleNumbers();
}

QModelIndexList TfrmWinnerListEdit::selectedWinners() const
{
    // By cell, not by whole row: a hidden column is never selected.
    QModelIndexList out;
    QSet<QModelIndex> seen;
    for (const QModelIndex& cell : m_grid->selectionModel()->selectedIndexes()) {
        // Every selected cell of a row maps to the same column-0 index, and seen keeps one entry
        // per row.
        const QModelIndex i = cell.siblingAtColumn(0);
        if (!m_model->isGroupRow(i) && !seen.contains(i)) {
            seen.insert(i);
            out.append(i);
        }
    }
    // Grid order (prize, then row), whatever order the clicks came in.
    std::sort(out.begin(), out.end(), [](const QModelIndex& a, const QModelIndex& b) {
        // Flat rows have no parent and sort under -1, by row alone.
        const int pa = a.parent().isValid() ? a.parent().row() : -1;
        const int pb = b.parent().isValid() ? b.parent().row() : -1;
        return pa != pb ? pa < pb : a.row() < b.row();
    });
    // With nothing selected, the current winner counts, so the buttons still act on it.
    if (out.isEmpty() && currentWinner().isValid()) {
        out.append(currentWinner());
    }
    return out;
}

void TfrmWinnerListEdit::updateButtons()
{
    // Every change of a winner is a new log entry, so the head moves with it.
    m_checkCode->setText(checkCodeText());
    bool anyValid = false;
    bool anyInvalid = false;
    const QModelIndexList selected = selectedWinners();
    for (const QModelIndex& i : selected) {
        const TWinnerListRow row = m_model->winnerAt(i);
        // Rows with ID 0 enable neither button.
        anyValid = anyValid || (row.ID != 0 && !row.Invalid);
        anyInvalid = anyInvalid || (row.ID != 0 && row.Invalid);
    }
    m_invalidButton->setEnabled(anyValid);
    m_restoreButton->setEnabled(anyInvalid);
    m_receiveButton->setEnabled(!selected.isEmpty());
}

void TfrmWinnerListEdit::fitColumns()
{
    // The winner and the remark take most of the room left over.
    fillWidth(m_grid, m_grid->header(), {TWinnerListModel::colDateTime},
              {TWinnerListModel::colPrize, TWinnerListModel::colPrizeName, TWinnerListModel::colNumber,
               TWinnerListModel::colMemo},
              m_model->grouped());
    // The not-won grid has no group rows, so its first column never spans.
    fillWidth(m_notWonGrid, m_notWonGrid->horizontalHeader(), {},
              {TNotWonModel::colNumber, TNotWonModel::colMemo, TNotWonModel::colGroup}, false);
}

void TfrmWinnerListEdit::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitColumns();
}

void TfrmWinnerListEdit::SetTab(int tab)
{
    if (m_tabs->currentIndex() != tab) {
        m_tabs->setCurrentIndex(tab); // comes back here
        return;
    }
    m_pages->setCurrentIndex(tab);
    const bool list = tab == tabList;
    // The three marking buttons show only on the list tab, since they act on the grid's selection.
    m_invalidButton->setVisible(list);
    m_restoreButton->setVisible(list);
    m_receiveButton->setVisible(list);
    if (tab == tabPictures && m_pictureStale) {
        DrawPicture();
    } else if (tab == tabNotWon) {
        const TWaitCursor wait;
        // The not-won list reloads on every visit, under a busy cursor.
        m_notWon->reload();
    } else if (tab == tabHistory) {
        showHistory();
    }
}

void TfrmWinnerListEdit::setInvalid(bool invalid)
{
    // Only the selected winners whose state changes.
    QModelIndexList targets;
    QString number;
    for (const QModelIndex& i : selectedWinners()) {
        const TWinnerListRow row = m_model->winnerAt(i);
        // Only rows whose invalid flag differs are kept. number keeps the last such row's number,
        // for the question about a single row.
        if (row.ID != 0 && row.Invalid != invalid) {
            targets.append(i);
            number = row.Number;
        }
    }
    if (targets.isEmpty()) {
        return;
    }
    const QString action = invalid ? QStringLiteral("作废记录") : QStringLiteral("取消作废");
    // One target is named by its number; several are named by their count.
    const QString text = targets.size() == 1
        ? QStringLiteral("确认") + action + u'"' + number + u'"' + QStringLiteral("？")
        : QStringLiteral("确认%1：选中的%2个中奖名额？").arg(action).arg(targets.size());
    if (!confirm(text)) {
        return;
    }
    bool changed = false;
    // The loop stops at the first failure. Changes already made stay, and any of them marks the
    // dialog changed for done().
    for (const QModelIndex& index : std::as_const(targets)) {
        QString error;
        if (!m_model->setInvalid(index, invalid, &error)) {
            message(error);
            break;
        }
        changed = true;
    }
    if (!changed) {
        return;
    }
    m_changed = true;
    // With invalid rows hidden, the rows just invalidated must leave the list.
    if (invalid && m_hideInvalid->isChecked()) {
        RunQuery();
    }
    updateButtons();
}

void TfrmWinnerListEdit::InvalidateCurrent()
{
    setInvalid(true);
}

void TfrmWinnerListEdit::RestoreCurrent()
{
    setInvalid(false);
}

void TfrmWinnerListEdit::ToggleReceived()
{
    // Several winners: all are marked, unless all are marked already, then
    // all marks go after the question.
    const QModelIndexList selected = selectedWinners();
    // allReceived starts true, so an empty selection would read as all received. The empty check
    // right after returns first.
    bool allReceived = true;
    for (const QModelIndex& i : selected) {
        allReceived = allReceived && m_model->winnerAt(i).Receive;
    }
    if (selected.isEmpty()) {
        return;
    }
    // Only removing the marks asks first; adding them does not.
    if (allReceived && !confirm(QStringLiteral("确认取消已领奖标记？"))) {
        return;
    }
    for (const QModelIndex& index : selected) {
        // Rows already in the target state are skipped. When some are unmarked, only those get
        // marked; when all are marked, every mark is cleared.
        if (m_model->winnerAt(index).Receive != allReceived) {
            continue;
        }
        QString error;
        if (!m_model->setReceive(index, !allReceived, &error)) {
            message(error);
            break;
        }
    }
    updateButtons();
    // With received rows hidden, rows just marked must leave the list.
    if (m_hideReceived->isChecked()) {
        RunQuery();
    }
}

bool TfrmWinnerListEdit::exportTable(int tab, TExportTable* out, QString* error) const
{
    if (tab == tabNotWon) {
        // The not-won export takes the whole table. The winner export below follows the current
        // prize, batch and hide filters, not the grouping.
        return TNotWonModel::exportTable(*m_data.database(), out, error);
    }
    TDbError dbError;
    if (!TWinnerStore(*m_data.database()).winnerExportTable(currentFilter(), out, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    return true;
}

void TfrmWinnerListEdit::showHistory()
{
    QHash<QString, int> undone;
    QString error;
    // The marks go on a copy; HistoryLines itself is never marked.
    QStringList lines = m_data.HistoryLines;
    if (!m_data.database() || !m_data.databaseOpen()) {
        error = QStringLiteral("数据库未打开");
    }
    // Undone rounds are marked only when the database is open and their headers can be read.
    if (error.isEmpty() && TDrawHistory::UndoneHeaders(m_data.database()->connection(), &undone, &error)) {
        lines = TDrawHistory::MarkUndone(lines, undone);
    } else {
        // The rounds are still worth showing; the operator learns that the
        // marks are missing.
        lines.prepend(QStringLiteral("（无法读取抽奖日志，已撤销的轮次未标出：%1）").arg(error));
    }
    m_history->setPlainText(lines.join(u'\n'));
}

bool TfrmWinnerListEdit::savePicture(const QString& fileName, QString* error) const
{
    return ImageFile::SaveImageByExtension(m_picture, fileName, error);
}

bool TfrmWinnerListEdit::saveHistory(const QString& fileName, QString* error) const
{
    // In the program's code page and with its line ends, like History.txt
    // itself, so the export opens the same in the tools the history does.
    QString plain = m_history->toPlainText();
    // Every line, the last included, ends with CRLF. An empty history writes an empty file.
    if (!plain.isEmpty()) {
        plain.replace(u'\n', QStringLiteral("\r\n"));
        plain += QStringLiteral("\r\n");
    }
    const QByteArray text = TextCodec::toGbk(plain);
    // A full disk must not leave a short copy behind reported as saved.
    QString reason;
    bool inPlace = false;
    // The reason and inPlace from the write go into the message built by failureText.
    if (!TAtomicFile::writeFile(fileName, text, &reason, &inPlace)) {
        if (error) {
            *error = TAtomicFile::failureText(QStringLiteral("无法写入文件“%1”").arg(fileName), u'“' + fileName + u'”',
                                              reason, inPlace);
        }
        return false;
    }
    return true;
}

void TfrmWinnerListEdit::ExportData()
{
    const int tab = m_tabs->currentIndex();
    QString error;
    if (tab == tabList || tab == tabNotWon) {
        TExportTable table;
        if (!exportTable(tab, &table, &error)) {
            message(error);
            return;
        }
        TSharedDialogs::ExportQueryToFile(table, this);
        return;
    }
    const bool picture = tab == tabPictures;
    if (picture && m_pictureStale) {
        DrawPicture();
    }
    // Pictures default to 中奖名单.bmp and offer BMP or JPG; the history is saved as a text file.
    QFileDialog dialog(this, QStringLiteral("导出文件"), picture ? QStringLiteral("中奖名单.bmp") : QString(),
                       picture ? QStringLiteral("BMP文件(*.bmp);;JPG文件(*.jpg)") : QStringLiteral("文本文件(*.txt)"));
    TSharedDialogs::PrepareFileDialog(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString fileName = dialog.selectedFiles().constFirst();
    QString target = fileName;
    // A name typed without a suffix gets .bmp or .txt. The suffix also picks the picture's format
    // in savePicture().
    if (QFileInfo(target).suffix().isEmpty()) {
        target += picture ? QStringLiteral(".bmp") : QStringLiteral(".txt");
    }
    const bool ok = picture ? savePicture(target, &error) : saveHistory(target, &error);
    if (ok) {
        TSharedDialogs::ShowMsg(QStringLiteral("数据已导出到文件“%1”。").arg(target), QMessageBox::Information, this);
    } else {
        message(error);
    }
}

void TfrmWinnerListEdit::PrintData()
{
    const int tab = m_tabs->currentIndex();
    if (tab == tabList || tab == tabNotWon) {
        QAbstractItemView* grid = tab == tabList ? static_cast<QAbstractItemView*>(m_grid) : m_notWonGrid;
        const QString title = tab == tabList ? QStringLiteral("中奖名单") : QStringLiteral("未中奖名单");
        // The printed winners list can be held against "corvala-cli verify".
        const QString footer = tab == tabList ? checkCodeText() : QString();
        // When m_printGrid is set, it takes the place of the print wizard.
        if (m_printGrid) {
            m_printGrid(grid, title, footer);
        } else {
            // The wizard suggests PDF files in the application folder.
            TdlgPrintGuide::PrintGrid(grid, title, m_data.paths().AppPath, this, footer);
        }
        return;
    }
    // Pictures and history print without the wizard.
    directPrint(tab == tabPictures);
}

void TfrmWinnerListEdit::directPrint(bool picture)
{
    if (picture && m_pictureStale) {
        DrawPicture();
    }
    QString error;
    // With no printer installed, the operator is told so and then offered a PDF file instead.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        message(QStringLiteral("系统没有默认打印机，请先安装打印机"));
        // Without a printer the page can still go to a PDF file.
        const QString fileName = QFileDialog::getSaveFileName(
            this, QStringLiteral("保存为PDF文件"),
            (picture ? QStringLiteral("中奖名单") : QStringLiteral("中奖历史记录")) + QStringLiteral(".pdf"),
            QStringLiteral("PDF文件(*.pdf)"));
        if (fileName.isEmpty()) {
            return;
        }
        if (!printToPdf(picture, fileName, &error)) {
            message(error);
            return;
        }
        TSharedDialogs::ShowMsg(QStringLiteral("已保存为PDF：%1").arg(QDir::toNativeSeparators(fileName)),
                                QMessageBox::Information, this);
        return;
    }
    // The system print dialog chooses the printer and its options.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (!(picture ? printPicture(&printer, &error) : printHistory(&printer, &error))) {
        message(error);
        return;
    }
    // "Print to file" in the system dialog writes a PDF too.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && !TPdfText::RepairFile(printer.outputFileName(), &error)) {
        message(error);
    }
}

bool TfrmWinnerListEdit::printToPdf(bool picture, const QString& fileName, QString* error) const
{
    // Qt writes the file itself; it is repaired in place once complete.
    {
        // The enclosing braces end the printer's life before RepairFile opens the file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        printer.setCreator(QStringLiteral("朔弦全能抽奖软件"));
        if (!(picture ? printPicture(&printer, error) : printHistory(&printer, error))) {
            return false;
        }
    }
    return TPdfText::RepairFile(fileName, error);
}

namespace {

bool beginPrint(QPainter* painter, QPrinter* printer, QString* error)
{
    // Fails when the printer does not take the job, and the message names the printer.
    if (painter->begin(printer)) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("无法开始打印：打印机“%1”没有接受打印任务。").arg(printer->printerName());
    }
    return false;
}

bool endPrint(QPainter* painter, QString* error)
{
    // A failed end means the job did not finish.
    if (painter->end()) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("打印失败：打印任务没有完成。");
    }
    return false;
}

} // namespace

bool TfrmWinnerListEdit::printPicture(QPrinter* printer, QString* error) const
{
    // The painting runs inside TPdfText::Print, which is handed the printer and the error text.
    return TPdfText::Print(
        printer, [this](QPrinter* target, QString* why) { return paintPicture(target, why); }, error);
}

bool TfrmWinnerListEdit::printHistory(QPrinter* printer, QString* error) const
{
    return TPdfText::Print(
        printer, [this](QPrinter* target, QString* why) { return paintHistory(target, why); }, error);
}

bool TfrmWinnerListEdit::paintPicture(QPrinter* printer, QString* error) const
{
    QPainter p;
    if (!beginPrint(&p, printer, error)) {
        return false;
    }
    // The wall keeps its size on screen when the page is wide enough, and
    // shrinks to the page's width otherwise; what does not fit below goes
    // on as many pages as it takes, cut between rows of pictures.
    const qreal sx = printer->logicalDpiX() / qreal(logicalDpiX());
    // sx and sy turn screen pixels into printer pixels: a 600-dpi printer and a 96-dpi screen give
    // 6.25.
    const qreal sy = printer->logicalDpiY() / qreal(logicalDpiY());
    // The margin is 20 screen pixels, expressed in printer pixels.
    const qreal margin = 20 * sx;
    const qreal usableWidth = printer->width() - 2 * margin;
    const qreal usableHeight = printer->height() - 2 * margin;
    // The picture is never enlarged, and the max with 1 avoids dividing by zero for an empty
    // picture. A 2000-pixel wall at sx 6.25 needs 12500 printer pixels, so a 4600-pixel usable
    // width gives 0.368.
    const qreal scale = std::min(1.0, usableWidth / (std::max(m_picture.width(), 1) * sx));
    const qreal ax = sx * scale;
    const qreal ay = sy * scale;
    // The page height is converted into picture pixels. Each slice gives the top and bottom
    // picture rows for one page.
    const auto slices = TWinnerListLogic::WallPageSlices(m_wallLayout, int(usableHeight / ay));
    bool first = true;
    for (const auto& [top, bottom] : slices) {
        // Each slice after the first starts a new page. A failed new page ends the painter and
        // reports the failure.
        if (!first && !printer->newPage()) {
            p.end();
            if (error) {
                *error = QStringLiteral("打印新页失败。");
            }
            return false;
        }
        first = false;
        const QRect source(0, top, m_picture.width(), bottom - top);
        // Every slice is drawn from the page's top-left margin, scaled by ax and ay.
        const QRectF target(margin, margin, source.width() * ax, source.height() * ay);
        p.drawImage(target, m_picture, source);
    }
    return endPrint(&p, error);
}

bool TfrmWinnerListEdit::paintHistory(QPrinter* printer, QString* error) const
{
    QPainter p;
    if (!beginPrint(&p, printer, error)) {
        return false;
    }
    QFont font = this->font();
    // The history is drawn without text shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(font);
    // Lines step by the printer's own line height, so they never overlap
    // whatever its resolution; a line wider than the page wraps.
    const QFontMetricsF metrics(font, printer);
    const qreal dpi = printer->logicalDpiY();
    // Margins are 15 mm at the sides and 10 mm at the top and bottom, in printer pixels: at 600
    // dpi, 354 and 236.
    const int marginX = qRound(printer->logicalDpiX() * 15 / 25.4);
    const int marginY = qRound(dpi * 10 / 25.4);
    const qreal width = printer->width() - 2 * marginX;
    QStringList lines;
    // Each history line is wrapped to the printable width, and every wrapped piece becomes its own
    // printed line.
    for (const QString& line : m_history->toPlainText().split(u'\n')) {
        QTextLayout layout(line, font, printer);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            lines << line.mid(l.textStart(), l.textLength());
            any = true;
        }
        layout.endLayout();
        // A line that yields no layout line still takes a blank row, so empty lines keep their
        // spacing.
        if (!any) {
            lines << QString();
        }
    }
    // The line step is rounded up to whole pixels.
    const int step = qCeil(metrics.lineSpacing());
    // HistoryPageLines gives how many lines go on each page. next walks through the lines across
    // the pages in order.
    const QList<int> pages = TWinnerListLogic::HistoryPageLines(int(lines.size()), printer->height(), step, marginY);
    int next = 0;
    for (int pageIndex = 0; pageIndex < pages.size(); ++pageIndex) {
        if (pageIndex > 0 && !printer->newPage()) {
            p.end();
            if (error) {
                *error = QStringLiteral("打印新页失败。");
            }
            return false;
        }
        qreal y = marginY;
        for (int i = 0; i < pages.at(pageIndex); ++i, ++next) {
            // The baseline sits at y plus the ascent, so each line's top is at y.
            p.drawText(QPointF(marginX, y + metrics.ascent()), lines.at(next));
            y += step;
        }
    }
    return endPrint(&p, error);
}

void TfrmWinnerListEdit::ClearHistory()
{
    if (!confirm(QStringLiteral("确认清空所有中奖历史记录？(清空后当奖中奖名单数据还在)"))) {
        return;
    }
    // The view, the in-memory lines and the history file are all emptied; the winner list is
    // untouched.
    m_history->clear();
    m_data.HistoryLines.clear();
    QString error;
    if (!TDrawHistory::Save(m_data.HistoryLines, m_data.paths().HistoryFile, &error)) {
        message(error);
    }
}

void TfrmWinnerListEdit::DrawPicture()
{
    // The view scrolls back to the origin before the new wall replaces the old one.
    m_wallScroll->horizontalScrollBar()->setValue(0);
    m_wallScroll->verticalScrollBar()->setValue(0);
    const TWaitCursor wait;
    QList<TWinnerListRow> rows;
    QList<int> prizeIds;
    // Winners are collected in model order, and a wall item's Row indexes into rows.
    m_model->forEachWinner([&](const TWinnerListRow& r, int) {
        rows.append(r);
        prizeIds.append(r.PrizeID);
        return true;
    });
    QSize firstSize;
    // QImageReader reads only the first winner's picture size, to shape the cells. With no
    // winners, or no picture file, firstSize stays empty.
    if (!rows.isEmpty() && !rows.first().ImageFile.isEmpty()) {
        QImageReader reader(rows.first().ImageFile);
        reader.setAutoTransform(true);
        firstSize = reader.size();
    }
    // The wall is 25 pixels narrower than the scroll area, and at least 100 pixels wide.
    const int width = std::max(m_wallScroll->width() - 25, 100);
    m_wallLayout = TWinnerListLogic::LayoutPictureWall(width, prizeIds, firstSize);
    m_picture = QImage(m_wallLayout.Width, m_wallLayout.Height, QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    const TPrizes& prizes = m_data.prizes();
    const TSystemSettings& s = m_data.settings();
    // Captions show when LotteryDispMode is 0 or WinnerListCaptionVisible is set.
    const bool captions = s.LotteryDispMode == 0 || s.WinnerListCaptionVisible;
    const QSize cell(m_wallLayout.CellWidth, m_wallLayout.CellHeight);
    for (const TWinnerListLogic::TWallItem& item : m_wallLayout.Items) {
        // Items with a negative Row are prize bands. The prize name and total are drawn only when
        // PrizeID indexes a prize.
        if (item.Row < 0) {
            p.fillRect(item.Rect, QColor(0xFF, 0xA5, 0x00));
            if (item.PrizeID >= 0 && item.PrizeID < prizes.size()) {
                const TPrize& prize = prizes.at(item.PrizeID);
                drawBandText(p, item.Rect, QStringLiteral(" %1 (中奖名额 %2 名)").arg(prize.Prize).arg(prize.Total),
                             Qt::black);
            }
            continue;
        }
        const TWinnerListRow& r = rows.at(item.Row);
        if (!r.ImageFile.isEmpty()) {
            QImageReader reader(r.ImageFile);
            reader.setAutoTransform(true);
            // Each picture is scaled to the cell size while it is read. A picture that fails to
            // load leaves its cell blank.
            reader.setScaledSize(cell);
            const QImage img = reader.read();
            if (!img.isNull()) {
                p.drawImage(item.Rect, img);
            }
        }
        // A thin translucent frame drawn inside the cell's edge.
        p.setPen(QColor(0, 0, 0, alpha(40)));
        p.drawRect(item.Rect.adjusted(0, 0, -1, -1));
        if (captions) {
            // A 20-pixel caption band along the cell's bottom, tinted red for invalid winners.
            const QRect band(item.Rect.left(), item.Rect.bottom() - 19, item.Rect.width(), 20);
            p.fillRect(band, r.Invalid ? QColor(255, 0, 0, alpha(60)) : QColor(0, 0, 0, alpha(40)));
            drawBandText(p, band, r.Number, Qt::white);
        }
    }
    p.end();
    m_wall->setPixmap(QPixmap::fromImage(m_picture));
    m_wall->resize(m_picture.size());
    // The wall now matches the current query until RunQuery() marks it stale again.
    m_pictureStale = false;
}

void TfrmWinnerListEdit::done(int result)
{
    // The received box posts at once; nothing is pending here.
    if (m_changed && m_refresh) {
        // The refresh callback runs when the dialog closes, and only when winners were changed
        // while it was open.
        m_refresh();
    }
    m_changed = false;
    QDialog::done(result);
}
