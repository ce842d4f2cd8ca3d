// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/ui/TdlgPrintGuide.h"

#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "core/ui/TWaitCursor.h"
#include "winners/report/TReportEngine.h"
#include "winners/report/TReportPageRange.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// --- page setup ------------------------------------------------------------------

TdlgPrintPageSetup::TdlgPrintPageSetup(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("页面设置"));
    auto* form = new QFormLayout(this);
    m_paper = new QComboBox(this);
    // Each entry's code is kept as item data, and store() turns the chosen item's code back into a
    // page size through PaperOfCode().
    for (const auto& e : PaperEntries()) {
        m_paper->addItem(e.first, e.second);
    }
    form->addRow(QStringLiteral("纸张："), m_paper);
    auto* orientation = new QGroupBox(QStringLiteral("方向"), this);
    auto* ol = new QHBoxLayout(orientation);
    m_portrait = new QRadioButton(QStringLiteral("纵向(&P)"), orientation);
    m_landscape = new QRadioButton(QStringLiteral("横向(&S)"), orientation);
    ol->addWidget(m_portrait);
    ol->addWidget(m_landscape);
    form->addRow(orientation);
    m_title = new QLineEdit(this);
    form->addRow(QStringLiteral("标题："), m_title);
    auto* fontRow = new QHBoxLayout;
    m_fontLabel = new QLabel(this);
    auto* fontButton = new QPushButton(QStringLiteral("选择字体(&A)"), this);
    fontRow->addWidget(m_fontLabel, 1);
    fontRow->addWidget(fontButton);
    form->addRow(QStringLiteral("字体："), fontRow);
    connect(fontButton, &QPushButton::clicked, this, [this]() {
        bool ok = false;
        // The font dialog opens on the current name, after TReportEngine::resolvedFamily, and on
        // the current size and boldness.
        QFont f(TReportEngine::resolvedFamily(m_font.Name));
        f.setPointSizeF(m_font.Size);
        f.setBold(m_font.Bold);
        const QFont chosen = QFontDialog::getFont(&ok, f, this, QStringLiteral("字体"));
        // On OK the chosen family, size, boldness and italics replace m_font, and the label shows
        // only name and size. On Cancel m_font stays as it was.
        if (ok) {
            m_font.Name = chosen.family();
            m_font.Size = chosen.pointSizeF();
            m_font.Bold = chosen.bold();
            m_font.Italic = chosen.italic();
            m_fontLabel->setText(QStringLiteral("%1 %2").arg(m_font.Name).arg(m_font.Size));
        }
    });
    // load() before exec() and store() after an accepted exec() carry the options in and out. The
    // dialog itself changes no options.
    form->addRow(TDialogParts::MakeOkCancelBox(this).box);
}

// Each pair is the caption shown and the code kept as item data. The constructor adds the combo
// rows in this order, so load() can use a position in this list as a combo row.
const QList<std::pair<QString, int>>& TdlgPrintPageSetup::PaperEntries()
{
    static const QList<std::pair<QString, int>> entries = {
        {QStringLiteral("A2  420 x 954 厘米"), 66}, {QStringLiteral("A3  297 x 420 厘米"), 8},
        {QStringLiteral("A4  210 x 297 厘米"), 9},  {QStringLiteral("A5  148 x 210 厘米"), 11},
        {QStringLiteral("B4  250 x 354 厘米"), 12}, {QStringLiteral("B5  182 x 257 厘米"), 13},
    };
    return entries;
}

// Code 9 and every code not listed fall to the default branch, so an unknown code prints on A4.
QPageSize::PageSizeId TdlgPrintPageSetup::PaperOfCode(int code)
{
    switch (code) {
    case 66:
        return QPageSize::A2;
    case 8:
        return QPageSize::A3;
    case 11:
        return QPageSize::A5;
    case 12:
        return QPageSize::B4;
    case 13:
        return QPageSize::B5;
    default:
        return QPageSize::A4;
    }
}

void TdlgPrintPageSetup::load(const TGridReportOptions& options)
{
    // Row 2 is the A4 entry. It stays chosen when no entry's page size equals options.Paper, and
    // when several entries match, the last one wins.
    int row = 2; // A4
    for (int i = 0; i < PaperEntries().size(); ++i) {
        if (PaperOfCode(PaperEntries().at(i).second) == options.Paper) {
            row = i;
        }
    }
    m_paper->setCurrentIndex(row);
    (options.Orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    m_title->setText(options.Title);
    // The font is copied, so the font dialog can change it without touching the options until
    // store().
    m_font = options.Font;
    m_fontLabel->setText(QStringLiteral("%1 %2").arg(m_font.Name).arg(m_font.Size));
}

void TdlgPrintPageSetup::store(TGridReportOptions* options) const
{
    // The code is read from the item data, not from the caption, so caption wording has no effect
    // on the page size.
    options->Paper = PaperOfCode(m_paper->currentData().toInt());
    options->Orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    options->Title = m_title->text();
    options->Font = m_font;
}

// --- preview -----------------------------------------------------------------------

TdlgPrintPreview::TdlgPrintPreview(const TReportEngine& engine, QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
{
    setWindowTitle(QStringLiteral("打印预览"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    // Each button goes into m_buttons so button() can find it by caption. autoDefault is off so
    // none of them becomes the dialog's default button for Enter.
    auto add = [this, bar](const QString& caption, std::function<void()> action) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(action));
        bar->addWidget(b);
        m_buttons << b;
        return b;
    };
    add(QStringLiteral("最前"), [this]() { setPage(0); });
    // setPage() clamps, so 上页 on the first page and 下页 on the last keep the page and only render
    // it again.
    add(QStringLiteral("上页"), [this]() { setPage(m_page - 1); });
    add(QStringLiteral("下页"), [this]() { setPage(m_page + 1); });
    add(QStringLiteral("最后"), [this]() { setPage(m_engine.pageCount() - 1); });
    add(QStringLiteral("放大"), [this]() {
        // The 1e-9 margin covers 0.1 steps that do not add up exactly in floating point. setZoom()
        // also clamps: from 9.95 a step gives 10.05, which becomes 10.
        if (m_zoom < 10.0 - 1e-9) {
            setZoom(m_zoom + 0.1);
        }
    });
    add(QStringLiteral("缩小"), [this]() {
        if (m_zoom > 0.1 + 1e-9) {
            setZoom(m_zoom - 0.1);
        }
    });
    m_zoomButton = new QToolButton(this);
    m_zoomButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_zoomButton->setMinimumWidth(80);
    auto* menu = new QMenu(m_zoomButton);
    // Each preset passes its own caption, so the button shows exactly "150%" and not a recomputed
    // value.
    for (int percent : {200, 150, 100, 75, 50, 25, 10}) {
        const QString caption = QStringLiteral("%1%").arg(percent);
        menu->addAction(caption, this, [this, percent, caption]() { setZoom(percent / 100.0, caption); });
    }
    menu->addAction(QStringLiteral("页宽"), this, [this]() { fitWidth(); });
    menu->addAction(QStringLiteral("全页"), this, [this]() { fitPage(); });
    menu->addAction(QStringLiteral("双页"), this, [this]() { twoPages(); });
    m_zoomButton->setMenu(menu);
    // Clicking the tool button itself, not its arrow, returns to 100% and ends any fit mode.
    connect(m_zoomButton, &QToolButton::clicked, this, [this]() { setZoom(1.0); });
    bar->addWidget(m_zoomButton);
    add(QStringLiteral("打印"), [this]() { Q_EMIT printRequested(); });
    add(QStringLiteral("关闭"), [this]() { accept(); });
    bar->addStretch(1);
    auto* pageLabel = new QLabel(this);
    // render() looks the page label up again by this object name.
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(pageLabel);

    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel(m_area);
    m_area->setWidget(m_view);
    root->addWidget(m_area, 1);
    setWindowState(Qt::WindowMaximized);
    resize(1000, 700);
    // The first page is rendered at 100% with no fit mode.
    setZoom(1.0);
}

QPushButton* TdlgPrintPreview::button(const QString& caption) const
{
    for (QPushButton* b : m_buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

QString TdlgPrintPreview::zoomText() const
{
    return m_zoomButton->text();
}

void TdlgPrintPreview::setPage(int page)
{
    // The page is clamped into 0..pageCount-1, and the max with 0 keeps the range valid for an
    // empty report. With 5 pages, 7 gives 4 and -1 gives 0.
    m_page = std::clamp(page, 0, std::max(m_engine.pageCount() - 1, 0));
    render();
}

void TdlgPrintPreview::setZoom(qreal zoom, const QString& caption)
{
    // A fixed zoom ends any fit mode, so later resizes keep this zoom.
    m_fit = 0;
    m_zoom = std::clamp(zoom, 0.1, 10.0);
    // Without a caption the text is the rounded percentage: 1.1 shows "110%".
    m_zoomButton->setText(caption.isEmpty() ? QStringLiteral("%1%").arg(qRound(m_zoom * 100)) : caption);
    render();
}

void TdlgPrintPreview::fitWidth()
{
    const QSizeF page = m_engine.layout().Page.size();
    // The zoom is the viewport width less 20 pixels of slack, divided by the page width, and never
    // below 0.1. An 820-pixel viewport and an 800-wide page give 1.0.
    m_zoom = std::max(0.1, (m_area->viewport()->width() - 20) / page.width());
    m_fit = 1;
    m_zoomButton->setText(QStringLiteral("页宽"));
    render();
}

void TdlgPrintPreview::fitPage()
{
    const QSizeF page = m_engine.layout().Page.size();
    // The smaller of the width and height ratios is taken, so the whole page fits both ways.
    m_zoom = std::max(0.1,
                      std::min((m_area->viewport()->width() - 20) / page.width(),
                               (m_area->viewport()->height() - 20) / page.height()));
    m_fit = 2;
    m_zoomButton->setText(QStringLiteral("全页"));
    render();
}

void TdlgPrintPreview::twoPages()
{
    const QSizeF page = m_engine.layout().Page.size();
    // Two pages side by side need twice the page width. The slack is 10 pixels more than
    // fitWidth's, the same as the gap render() leaves between the pages.
    m_zoom = std::max(0.1,
                      std::min((m_area->viewport()->width() - 30) / (2 * page.width()),
                               (m_area->viewport()->height() - 20) / page.height()));
    m_fit = 3;
    m_zoomButton->setText(QStringLiteral("双页"));
    render();
}

void TdlgPrintPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A fit mode follows the window, and its zoom is recomputed for the new viewport. A fixed zoom
    // (m_fit 0) stays as it is.
    if (m_fit == 1) {
        fitWidth();
    } else if (m_fit == 2) {
        fitPage();
    } else if (m_fit == 3) {
        twoPages();
    }
}

void TdlgPrintPreview::render()
{
    if (auto* label = findChild<QLabel*>(QStringLiteral("pageLabel"))) {
        // The label is updated before the empty-report return, so it also shows the count of an
        // empty report.
        label->setText(QStringLiteral("第 %1 / %2 页").arg(m_page + 1).arg(m_engine.pageCount()));
    }
    if (m_engine.pageCount() == 0) {
        m_view->clear();
        return;
    }
    // Report units are 96 per inch on screen.
    const qreal dpi = 96.0 * m_zoom;
    // The zoom scales the render resolution: at zoom 1.5 the page is rendered at 144 dpi.
    QImage image = m_engine.renderImage(m_page, dpi);
    // In two-page mode the following page is drawn to the right when there is one. On the last
    // page only that page is shown.
    if (m_fit == 3 && m_page + 1 < m_engine.pageCount()) {
        const QImage second = m_engine.renderImage(m_page + 1, dpi);
        // The canvas is both widths plus a 10-pixel gap, and as tall as the taller page. The Dark
        // fill shows in the gap and below a shorter page.
        QImage both(image.width() + second.width() + 10, std::max(image.height(), second.height()),
                    QImage::Format_RGB32);
        both.fill(palette().color(QPalette::Dark));
        QPainter p(&both);
        p.drawImage(0, 0, image);
        p.drawImage(image.width() + 10, 0, second);
        p.end();
        image = both;
    }
    m_view->setPixmap(QPixmap::fromImage(image));
    // Sizing the label to the image gives the scroll area its scroll range.
    m_view->resize(image.size());
}

// --- wizard ------------------------------------------------------------------------

TdlgPrintGuide::TdlgPrintGuide(const QAbstractItemView* grid, const QString& title, const QString& pdfFolder,
                               QWidget* parent)
    : QDialog(parent)
    , m_data(TGridDataSet::fromView(grid))
    , m_pdfFolder(pdfFolder)
{
    setWindowTitle(QStringLiteral("打印向导"));
    m_options.Title = title;
    m_options.RowHeight = 10;
    m_options.Font = TReportFont();

    auto* root = new QVBoxLayout(this);
    m_steps = new QStackedWidget(this);
    root->addWidget(m_steps, 1);

    auto* page1 = new QWidget(m_steps);
    auto* l1 = new QVBoxLayout(page1);
    l1->addWidget(new QLabel(QStringLiteral("定义须要打印的报表内容"), page1));
    auto* fieldsLabel = new QLabel(QStringLiteral("选择所要打印字段(&F)："), page1);
    l1->addWidget(fieldsLabel);
    m_fields = new QListWidget(page1);
    fieldsLabel->setBuddy(m_fields);
    // Icon mode with top-to-bottom flow and wrapping lays the field names out in columns of 150x24
    // cells. Adjust rewraps them when the list is resized, and Static keeps them from being
    // dragged.
    m_fields->setViewMode(QListView::IconMode);
    m_fields->setFlow(QListView::TopToBottom);
    m_fields->setWrapping(true);
    m_fields->setResizeMode(QListView::Adjust);
    m_fields->setGridSize(QSize(150, 24));
    m_fields->setMovement(QListView::Static);
    // The two actions added below appear in the list's context menu.
    m_fields->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* all = new QAction(QStringLiteral("全选(&A)"), m_fields);
    auto* none = new QAction(QStringLiteral("全不选(&N)"), m_fields);
    m_fields->addAction(all);
    m_fields->addAction(none);
    // Only enabled items change, so fields that cannot be printed stay unchecked.
    auto checkAll = [this](bool on) {
        for (int i = 0; i < m_fields->count(); ++i) {
            QListWidgetItem* item = m_fields->item(i);
            if (item->flags() & Qt::ItemIsEnabled) {
                item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            }
        }
    };
    connect(all, &QAction::triggered, this, [checkAll]() { checkAll(true); });
    connect(none, &QAction::triggered, this, [checkAll]() { checkAll(false); });
    // Items are added in column order, so an item's row is its column's index in m_data.
    // chosenColumns() relies on this when it hands rows to the report.
    for (const TGridColumn& c : m_data.columns()) {
        auto* item = new QListWidgetItem(c.Caption, m_fields);
        if (c.Printable) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        } else {
            // Without ItemIsEnabled the item shows greyed and cannot be toggled. checkAll and
            // chosenColumns() skip it as well.
            item->setFlags(Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    l1->addWidget(m_fields, 1);
    m_sequence = new QCheckBox(QStringLiteral("打印序号(&R)"), page1);
    m_sequence->setChecked(true);
    l1->addWidget(m_sequence);
    m_steps->addWidget(page1);

    auto* page2 = new QWidget(m_steps);
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(new QLabel(QStringLiteral("设置打印选项，完成打印"), page2));
    auto* form = new QFormLayout;
    m_printer = new QComboBox(page2);
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& p : printers) {
        m_printer->addItem(p.printerName());
    }
    // No printer on the machine: the report can still go to a file.
    m_printer->addItem(PdfEntry());
    const QString current = QPrinterInfo::defaultPrinterName();
    // An empty default printer name chooses row 0: the first printer, or the PDF entry when there
    // is no printer. A default name that is not in the list (findText gives -1) also falls to row
    // 0.
    m_printer->setCurrentIndex(current.isEmpty() ? 0 : std::max(m_printer->findText(current), 0));
    // Every control of the wizard has a letter of its own: Alt+P prints.
    auto* printerLabel = new QLabel(QStringLiteral("选择打印机(&I)："), page2);
    printerLabel->setBuddy(m_printer);
    form->addRow(printerLabel, m_printer);
    m_copies = new QSpinBox(page2);
    m_copies->setRange(1, 10000);
    m_copies->setValue(1);
    auto* copiesLabel = new QLabel(QStringLiteral("打印份数(&U)："), page2);
    copiesLabel->setBuddy(m_copies);
    form->addRow(copiesLabel, m_copies);
    l2->addLayout(form);
    auto* preview = new QPushButton(QStringLiteral("预览打印结果(&V)"), page2);
    preview->setAutoDefault(false);
    // Preview() builds the report first when no engine exists yet.
    connect(preview, &QPushButton::clicked, this, &TdlgPrintGuide::Preview);
    m_buttons << preview;
    l2->addWidget(preview, 0, Qt::AlignLeft);
    auto* range = new QGroupBox(QStringLiteral("页范围"), page2);
    auto* rl = new QGridLayout(range);
    m_allPages = new QRadioButton(QStringLiteral("全部页(&A)"), range);
    m_allPages->setChecked(true);
    m_pagesButton = new QRadioButton(QStringLiteral("页(&E)："), range);
    m_pagesEdit = new QLineEdit(range);
    rl->addWidget(m_allPages, 0, 0, 1, 2);
    rl->addWidget(m_pagesButton, 1, 0);
    rl->addWidget(m_pagesEdit, 1, 1);
    rl->addWidget(new QLabel(QStringLiteral("输入页号或页范围,逗号分隔. 例如：1,3,5-7"), range), 2, 0, 1, 2);
    // Typing a page list picks the 页 button. textEdited fires only for the operator's typing, not
    // for setText().
    connect(m_pagesEdit, &QLineEdit::textEdited, this, [this]() { m_pagesButton->setChecked(true); });
    connect(m_pagesButton, &QRadioButton::clicked, this, [this]() { m_pagesEdit->setFocus(); });
    l2->addWidget(range);
    l2->addStretch(1);
    m_steps->addWidget(page2);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    // Every wizard button goes into m_buttons, so button() can look it up by its caption, mnemonic
    // included.
    auto add = [this, buttons](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        m_buttons << b;
        return b;
    };
    connect(add(QStringLiteral("页面设置(&S)")), &QPushButton::clicked, this, &TdlgPrintGuide::PageSetup);
    buttons->addStretch(1);
    m_back = add(QStringLiteral("上一步(&B)"));
    m_next = add(QStringLiteral("下一步(&N)"));
    connect(add(QStringLiteral("取消(&C)")), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_back, &QPushButton::clicked, this, &TdlgPrintGuide::Back);
    connect(m_next, &QPushButton::clicked, this, &TdlgPrintGuide::Next);
    // Step 0 has no earlier step to go back to.
    m_back->setEnabled(false);
    resize(560, 400);
}

TdlgPrintGuide::~TdlgPrintGuide() = default;

void TdlgPrintGuide::PrintGrid(const QAbstractItemView* grid, const QString& title, const QString& pdfFolder,
                               QWidget* parent, const QString& footer)
{
    // The wizard lives on the stack, and exec() returns only after the operator closes it.
    TdlgPrintGuide wizard(grid, title, pdfFolder, parent);
    wizard.setFooter(footer);
    wizard.exec();
}

QPushButton* TdlgPrintGuide::button(const QString& caption) const
{
    // The comparison is exact, so the caption must include its & mnemonic. A caption that matches
    // no button gives nullptr.
    for (QPushButton* b : m_buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

int TdlgPrintGuide::step() const
{
    return m_steps->currentIndex();
}

QList<int> TdlgPrintGuide::chosenColumns() const
{
    QList<int> out;
    for (int i = 0; i < m_fields->count(); ++i) {
        const QListWidgetItem* item = m_fields->item(i);
        // Unprintable (disabled) items never count, even when checked.
        if ((item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Checked) {
            out << i;
        }
    }
    return out;
}

bool TdlgPrintGuide::BuildReport()
{
    const QList<int> chosen = chosenColumns();
    // With no field chosen, a warning is shown and no engine is built.
    if (chosen.isEmpty()) {
        TSharedDialogs::ShowMsg(QStringLiteral("请选择所要打印字段！"), QMessageBox::Warning, this);
        return false;
    }
    // The checkbox is read at each build, not when it is toggled.
    m_options.Sequence = m_sequence->isChecked();
    // Any previous engine is replaced. The engine is given a pointer to m_data, and m_engine is
    // declared after m_data, so the engine is destroyed first.
    m_engine = std::make_unique<TReportEngine>(TGridReport::Build(m_data, chosen, m_options), &m_data);
    QString error;
    TWaitCursor wait;
    const bool ok = m_engine->prepare(&error);
    // The busy cursor is released before any message box appears.
    wait.release();
    if (!ok) {
        TSharedDialogs::ShowMsg(error, QMessageBox::Warning, this);
        // Dropping the failed engine makes Preview() and Print() try the build again.
        m_engine.reset();
    }
    return ok;
}

void TdlgPrintGuide::Next()
{
    // On the second step the button reads 打印, so it prints instead of moving on.
    if (step() == 1) {
        Print();
        return;
    }
    // Each pass from step 0 rebuilds the report, so changed field choices take effect. A failed
    // build keeps the wizard on step 0.
    if (!BuildReport()) {
        return;
    }
    m_steps->setCurrentIndex(1);
    m_next->setText(QStringLiteral("打印(&P)"));
    m_back->setEnabled(true);
}

void TdlgPrintGuide::Back()
{
    // The built engine is kept. The next 下一步 replaces it.
    m_steps->setCurrentIndex(0);
    m_next->setText(QStringLiteral("下一步(&N)"));
    m_back->setEnabled(false);
}

void TdlgPrintGuide::PageSetup()
{
    TdlgPrintPageSetup setup(this);
    setup.load(m_options);
    if (setup.exec() != QDialog::Accepted) {
        return;
    }
    setup.store(&m_options);
    // On step 1 the report is rebuilt at once, so preview and print use the new paper,
    // orientation, title and font. On step 0 the next 下一步 rebuilds it anyway.
    if (step() == 1) {
        BuildReport();
    }
}

void TdlgPrintGuide::Preview()
{
    if (!m_engine && !BuildReport()) {
        return;
    }
    TdlgPrintPreview preview(*m_engine, this);
    // The preview is captured by reference and lives until exec() returns, which outlasts every
    // signal it sends. A successful Print() accepts the wizard, and then this closes the preview
    // as well.
    connect(&preview, &TdlgPrintPreview::printRequested, this, [this, &preview]() {
        if (Print()) {
            preview.accept();
        }
    });
    preview.exec();
}

bool TdlgPrintGuide::Print(const QString& pdfFile)
{
    // A report that was never built, or whose build failed, is built here. Print() returns false
    // if that build fails.
    if (!m_engine && !BuildReport()) {
        return false;
    }
    TReportPrintOptions options;
    options.Copies = m_copies->value();
    options.DocumentName = m_options.Title;
    // options.Pages is filled only when 页 is chosen and its text is not blank. Otherwise it is
    // passed on as constructed.
    if (m_pagesButton->isChecked() && !m_pagesEdit->text().trimmed().isEmpty()) {
        QString error;
        // The list is checked against the report's page count. A parse error is shown and nothing
        // prints.
        if (!TReportPageRange::parse(m_pagesEdit->text(), m_engine->pageCount(), &options.Pages, &error)) {
            TSharedDialogs::ShowMsg(error, QMessageBox::Warning, this);
            return false;
        }
        // A list that parses but yields no page is refused, and the message gives the report's
        // page count.
        if (options.Pages.isEmpty()) {
            TSharedDialogs::ShowMsg(QStringLiteral("报表共%1页，没有要打印的页。").arg(m_engine->pageCount()),
                                    QMessageBox::Warning, this);
            return false;
        }
    }
    QString error;
    // The PDF entry is recognised by its caption.
    if (m_printer->currentText() == PdfEntry()) {
        QString file = pdfFile;
        // A given pdfFile skips the save dialog. The suggested name is the title plus ".pdf"
        // inside m_pdfFolder, and cancelling the dialog returns false.
        if (file.isEmpty()) {
            file = QFileDialog::getSaveFileName(this, QStringLiteral("保存为PDF文件"),
                                                QDir(m_pdfFolder).filePath(m_options.Title + QStringLiteral(".pdf")),
                                                QStringLiteral("PDF文件(*.pdf)"));
            if (file.isEmpty()) {
                return false;
            }
        }
        if (!m_engine->writePdf(file, options, &error)) {
            TSharedDialogs::ShowMsg(error, QMessageBox::Warning, this);
            return false;
        }
        // The written file name is kept for lastPdfFile().
        m_lastPdf = file;
        TSharedDialogs::ShowMsg(QStringLiteral("已保存为PDF：%1").arg(QDir::toNativeSeparators(file)),
                                QMessageBox::Information, this);
        // Success closes the wizard as accepted, in this branch and in the printer branch.
        accept();
        return true;
    }
    // The printer is looked up by the name shown in the combo, at high resolution.
    QPrinter printer(QPrinterInfo::printerInfo(m_printer->currentText()), QPrinter::HighResolution);
    if (!m_engine->print(&printer, options, &error)) {
        TSharedDialogs::ShowMsg(error, QMessageBox::Warning, this);
        return false;
    }
    accept();
    return true;
}
