// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TfrmSetup.h"

#include "audio/IAudioPlayer.h"
#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/migrate/TConfigPack.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawAudit.h"
#include "core/ui/TSharedDialogs.h"
#include "draw/ui/TSceneTemplateVocabulary.h"
#include "mainwin/ui/IMainScene.h"
#include "mainwin/ui/TMainSceneFactory.h"
#include "mainwin/ui/TfrmMain.h"
#include "prizes/ui/TfrmPrizeAdvancedEdit.h"
#include "prizes/ui/TfrmPrizeEdit.h"
#include "render/ChosenFont.h"
#include "render/EffectText.h"
#include "render/TAEffect.h"
#include "render/TAFont.h"
#include "render/TFont.h"
#include "settings/TPrizeRows.h"
#include "settings/TTemplateFiles.h"
#include "settings/TWinnerPresets.h"
#include "settings/ui/THotKeyEdit.h"
#include "settings/ui/TOptionPreviews.h"
#include "settings/ui/TPrizeListDelegate.h"
#include "settings/ui/TfrmCheckPassword.h"
#include "settings/ui/TfrmSceneOptionSetup.h"
#include "settings/ui/TfrmShortcutApplicEdit.h"
#include "settings/ui/TfrmWinnerOptionSetup.h"
#include "signin/ui/TSignInOptionsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <variant>

namespace {

TfrmSetup::TDesignerLauncher& designerLauncher()
{
    static TfrmSetup::TDesignerLauncher launcher;
    return launcher;
}

TfrmSetup::TEffectEditor& effectEditor()
{
    static TfrmSetup::TEffectEditor editor;
    return editor;
}

TfrmSetup::TWinnerListPainter& winnerListPainter()
{
    static TfrmSetup::TWinnerListPainter painter;
    return painter;
}

constexpr int kTextFont = 0;
constexpr int kListFont = 1;
constexpr int kTitleFont = 2;

const QString kTemplateFilter = QStringLiteral("模板文件(*.xmb)");
const QString kConfigFilter = QStringLiteral("配置文件(*.xpz)");

QColor toQColor(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int fromQColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QSpinBox* spin(int low, int high, const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setObjectName(name);
    return box;
}

QComboBox* combo(const QStringList& items, const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setObjectName(name);
    return box;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* check(const QString& text, const QString& name, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

TAlignment alignmentOf(int setting)
{
    switch (setting) {
    case 1:
        return taLeftJustify;
    case 2:
        return taRightJustify;
    default:
        return taCenter;
    }
}

TTextLayout layoutOf(int setting)
{
    switch (setting) {
    case 1:
        return tlTop;
    case 2:
        return tlBottom;
    default:
        return tlCenter;
    }
}

// A row of controls, each text between them becoming a label, closed by a stretch.
QHBoxLayout* controlRow(QWidget* parent, std::initializer_list<std::variant<QWidget*, QString>> parts)
{
    auto* row = new QHBoxLayout;
    for (const auto& part : parts) {
        if (const auto* text = std::get_if<QString>(&part)) {
            row->addWidget(new QLabel(*text, parent));
        } else {
            row->addWidget(std::get<QWidget*>(part));
        }
    }
    row->addStretch(1);
    return row;
}

// The room a preview label has in its scroll area, less a margin.
QSize previewRoom(const QLabel* preview, const QSize& margin)
{
    const auto* scroll = qobject_cast<QScrollArea*>(preview->parentWidget()->parentWidget());
    return scroll ? scroll->viewport()->size() - margin : QSize(300, 100);
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Shadow and outline switches when no effect editor is installed.
bool basicEffectEditor(QWidget* parent, TAEffect& effect)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("字体特效"));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* shadow = new QCheckBox(QStringLiteral("阴影"), &dialog);
    shadow->setChecked(effect.shadow().enabled());
    auto* outline = new QCheckBox(QStringLiteral("描边"), &dialog);
    outline->setChecked(effect.outline().enabled());
    int outlineColour = effect.outline().color();
    auto* colour = new QPushButton(QStringLiteral("描边颜色..."), &dialog);
    QObject::connect(colour, &QPushButton::clicked, &dialog, [&]() {
        const QColor c = QColorDialog::getColor(toQColor(outlineColour), &dialog, QStringLiteral("描边颜色"));
        if (c.isValid()) {
            outlineColour = fromQColor(c);
        }
    });
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(shadow);
    layout->addWidget(outline);
    layout->addWidget(colour);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    effect.shadow().setEnabled(shadow->isChecked());
    effect.outline().setEnabled(outline->isChecked());
    effect.outline().setColor(outlineColour);
    return true;
}

} // namespace

// The look the main window shows while the dialog is open, as it was when
// the dialog showed.
struct TfrmSetup::TLookState
{
    quint8 ThemeSkin = 0;
    int ThemeSkinHue = 0;
    QString HideSceneObjects;
    QString SceneTextOption;
    quint8 BackPictureMode = 0;
    QString MainTitle;
    QString SubTitle;
    QString HotKeys;
    bool ExpandMonitor = false;
};

// The three working fonts and effects (rolling texts, entries, title).
struct TfrmSetup::TWidgets
{
    TFont fonts[3];
    TAEffect effects[3];
};

TfrmSetup::TfrmSetup(TfrmPublic& data, TfrmMain* mainWindow, TfrmPrizeEdit* prizeEditor, IAudioPlayer* player,
                     QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_main(mainWindow)
    , m_prizeEditor(prizeEditor)
    , m_player(player)
    , m_saved(std::make_unique<TLookState>())
    , m_work(std::make_unique<TWidgets>())
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("系统选项设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_show = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Information, this); };
    m_reportViewer = [this](const QString& title, const QString& text) { ShowReport(this, title, text); };
    m_confirm = [this](const QString& text) { return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this); };
    m_input = [this](const QString& caption, const QString& prompt, QString& text) {
        return TSharedDialogs::InputText(caption, prompt, text, this);
    };
    m_saveChooser = [this](const QString& caption, const QString& filter, const QString& proposed) {
        QFileDialog dialog(this, caption, proposed, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(filter.contains(QStringLiteral("xmb")) ? QStringLiteral("xmb") : QStringLiteral("xpz"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    m_openChooser = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    m_screenCount = []() { return int(QGuiApplication::screens().size()); };

    m_sceneOptions = new TfrmSceneOptionSetup(this);
    m_winnerOptions = new TfrmWinnerOptionSetup(m_data.paths().CustomMediaPath, this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcOptions"));
    m_tabs->addTab(buildLookPage(), QStringLiteral("界面(&G)"));
    m_tabs->addTab(buildPrizePage(), QStringLiteral("奖项(&P)"));
    m_tabs->addTab(buildDrawPage(), QStringLiteral("抽奖显示(&D)"));
    m_tabs->addTab(buildWinnerPage(), QStringLiteral("中奖显示(&W)"));
    m_tabs->addTab(buildMusicPage(), QStringLiteral("音乐(&M)"));
    m_tabs->addTab(buildExtraPage(), QStringLiteral("扩展功能(&E)"));
    m_signInPage = new TSignInOptionsPage(m_data, this);
    m_tabs->addTab(m_signInPage, QStringLiteral("签到(&Q)"));
    m_tabs->addTab(buildAdvancedPage(), QStringLiteral("高级(&A)"));

    m_btOk = button(QStringLiteral("确定(&O)"), QStringLiteral("btOk"), this);
    m_btCancel = button(QStringLiteral("取消(&C)"), QStringLiteral("btCancel"), this);
    m_btApply = button(QStringLiteral("应用(&U)"), QStringLiteral("btApply"), this);
    m_btOk->setDefault(true);
    connect(m_btOk, &QPushButton::clicked, this, [this]() {
        if (CommitOptions(TSender::Ok)) {
            accept();
        }
    });
    connect(m_btApply, &QPushButton::clicked, this, [this]() { CommitOptions(TSender::Apply); });
    connect(m_btCancel, &QPushButton::clicked, this, &TfrmSetup::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this]() {
        if (!m_loading) {
            showScenePreview();
            redrawRollPreview();
            redrawWinnerPreview();
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btOk);
    buttons->addWidget(m_btCancel);
    buttons->addWidget(m_btApply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    // Choices show whole: a combo box is as wide as its longest entry.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    m_playTimer = new QTimer(this);
    m_playTimer->setInterval(100);
    connect(m_playTimer, &QTimer::timeout, this, &TfrmSetup::updatePlayState);
}

TfrmSetup::~TfrmSetup() = default;

void TfrmSetup::SetDesignerLauncher(TDesignerLauncher launcher)
{
    designerLauncher() = std::move(launcher);
}

void TfrmSetup::SetWinnerListPainter(TWinnerListPainter painter)
{
    winnerListPainter() = std::move(painter);
}

void TfrmSetup::SetEffectEditor(TEffectEditor editor)
{
    effectEditor() = std::move(editor);
}

void TfrmSetup::setReportViewer(TReportViewer viewer)
{
    if (viewer) {
        m_reportViewer = std::move(viewer);
    }
}

void TfrmSetup::ShowReport(QWidget* parent, const QString& title, const QString& text)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QPlainTextEdit(&dialog);
    view->setObjectName(QStringLiteral("memReport"));
    view->setReadOnly(true);
    // Read and scrolled from the keyboard too (arrows, Page Down, Ctrl+End).
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setPlainText(text);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* copy = buttons->addButton(QStringLiteral("复制(&C)"), QDialogButtonBox::ActionRole);
    auto* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    QObject::connect(copy, &QPushButton::clicked, view, [view]() {
        view->selectAll();
        view->copy();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Roomy for a long report, never larger than the screen it opens on.
    QSize size(720, 520);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    }
    dialog.resize(size);
    dialog.exec();
}

void TfrmSetup::setHooks(TShow show, TConfirm confirm, TInput input)
{
    if (show) {
        m_show = std::move(show);
    }
    if (confirm) {
        m_confirm = std::move(confirm);
    }
    if (input) {
        m_input = std::move(input);
    }
}

void TfrmSetup::setFileChoosers(TSaveChooser save, TOpenChooser open)
{
    if (save) {
        m_saveChooser = std::move(save);
    }
    if (open) {
        m_openChooser = std::move(open);
    }
}

const TFont& TfrmSetup::workingFont(int which) const
{
    return m_work->fonts[qBound(0, which, 2)];
}

const TAEffect& TfrmSetup::workingEffect(int which) const
{
    return m_work->effects[qBound(0, which, 2)];
}

// ---------------------------------------------------------------- pages

QWidget* TfrmSetup::buildLookPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* look = new QGroupBox(QStringLiteral("外观"), page);
    auto* form = new QFormLayout(look);
    m_skin = combo({}, QStringLiteral("cbThemeSkin"), look);
    m_hue = new QSlider(Qt::Horizontal, look);
    m_hue->setObjectName(QStringLiteral("tbSkinHue"));
    m_hue->setRange(-128, 128);
    m_background = combo({}, QStringLiteral("cbBackground"), look);
    auto* pickBack = button(QStringLiteral("自定背景图片"), QStringLiteral("btPickBackground"), look);
    auto* backRow = new QHBoxLayout;
    backRow->addWidget(m_background, 1);
    backRow->addWidget(pickBack);
    m_pictureMode = combo({QStringLiteral("拉伸图像"), QStringLiteral("实际大小"), QStringLiteral("适合宽度"),
                           QStringLiteral("适合高度")},
                          QStringLiteral("cbPictureMode"), look);
    m_mainTitle = new QLineEdit(look);
    m_mainTitle->setObjectName(QStringLiteral("edMainTitle"));
    m_subTitle = new QLineEdit(look);
    m_subTitle->setObjectName(QStringLiteral("edSubTitle"));
    m_hideTaskBar = combo({QStringLiteral("不隐藏任务栏"), QStringLiteral("自动隐藏(鼠标移入显示)"),
                           QStringLiteral("快捷键F1切换显示/隐藏")},
                          QStringLiteral("cbHideTaskBar"), look);
    m_expandMonitor = check(QStringLiteral("在扩展显示器中分屏显示抽奖界面"), QStringLiteral("cbExpandMonitor"), look);
    auto* hideElements = button(QStringLiteral("隐藏界面元件"), QStringLiteral("btHideElements"), look);
    form->addRow(QStringLiteral("外观主题："), m_skin);
    form->addRow(QStringLiteral("颜色："), m_hue);
    form->addRow(QStringLiteral("背景图片："), backRow);
    form->addRow(QStringLiteral("图片缩放："), m_pictureMode);
    form->addRow(QStringLiteral("主标题："), m_mainTitle);
    form->addRow(QStringLiteral("副标题："), m_subTitle);
    form->addRow(QStringLiteral("隐藏任务栏："), m_hideTaskBar);
    form->addRow(m_expandMonitor);
    form->addRow(hideElements);

    auto* scene = new QGroupBox(QStringLiteral("场景"), page);
    auto* sceneLayout = new QVBoxLayout(scene);
    auto* templRow = new QHBoxLayout;
    m_template = combo({}, QStringLiteral("cbTemplate"), scene);
    templRow->addWidget(new QLabel(QStringLiteral("选择场景模板："), scene));
    templRow->addWidget(m_template, 1);
    auto* templButtons = new QHBoxLayout;
    m_btEditTemplate = button(QStringLiteral("编辑模板(&E)"), QStringLiteral("btEditTemplate"), scene);
    auto* newTemplate = button(QStringLiteral("新建模板"), QStringLiteral("btNewTemplate"), scene);
    auto* manage = button(QStringLiteral("模板管理"), QStringLiteral("btManageTemplates"), scene);
    templButtons->addWidget(m_btEditTemplate);
    templButtons->addWidget(newTemplate);
    templButtons->addWidget(manage);
    templButtons->addStretch(1);
    m_scenePreview = new QLabel(scene);
    m_scenePreview->setObjectName(QStringLiteral("imgScenePreview"));
    m_scenePreview->setMinimumSize(320, 200);
    m_scenePreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scenePreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sceneLayout->addLayout(templRow);
    sceneLayout->addLayout(templButtons);
    sceneLayout->addWidget(m_scenePreview, 1);

    m_templateMenu = new QMenu(this);
    m_templateMenu->setObjectName(QStringLiteral("pmTemplates"));
    m_templateMenu->addAction(QStringLiteral("复制模板"), this, &TfrmSetup::CopyTemplate);
    m_templateMenu->addAction(QStringLiteral("删除模板"), this, &TfrmSetup::DeleteTemplate);
    m_templateMenu->addAction(QStringLiteral("模板重命名"), this, &TfrmSetup::RenameTemplate);
    m_templateMenu->addAction(QStringLiteral("导出当前模板"), this, &TfrmSetup::ExportTemplate);
    m_templateMenu->addAction(QStringLiteral("导入到当前模板"), this, &TfrmSetup::ImportIntoCurrentTemplate);
    m_templateMenu->addSeparator();
    m_templateMenu->addAction(QStringLiteral("导入到新建模板"), this, &TfrmSetup::ImportAsNewTemplate);

    grid->addWidget(look, 0, 0);
    grid->addWidget(scene, 0, 1);
    grid->setColumnStretch(1, 1);

    connect(m_skin, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0) {
            m_data.settings().ThemeSkin = quint8(index);
            applyLookNow();
        }
    });
    connect(m_hue, &QSlider::valueChanged, this, [this](int value) {
        if (!m_loading) {
            m_data.settings().ThemeSkinHue = value;
            if (m_main) {
                m_main->ApplySkin();
            }
        }
    });
    connect(m_hue, &QSlider::sliderReleased, this, &TfrmSetup::redrawScenePreview);
    connect(m_background, &QComboBox::currentIndexChanged, this, &TfrmSetup::redrawScenePreview);
    connect(pickBack, &QPushButton::clicked, this, [this]() {
        if (TSharedDialogs::PickPictureInto(m_background, m_data.paths().MediaPath, this)) {
            redrawScenePreview();
        }
    });
    connect(m_pictureMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0) {
            m_data.settings().BackPictureMode = quint8(index);
            reloadMainScene();
            redrawScenePreview();
        }
    });
    for (QLineEdit* edit : {m_mainTitle, m_subTitle}) {
        connect(edit, &QLineEdit::editingFinished, this, [this]() {
            if (m_loading) {
                return;
            }
            TSystemSettings& s = m_data.settings();
            if (s.MainTitle != m_mainTitle->text() || s.SubTitle != m_subTitle->text()) {
                s.MainTitle = m_mainTitle->text();
                s.SubTitle = m_subTitle->text();
                reloadMainScene();
                redrawScenePreview();
            }
        });
    }
    connect(hideElements, &QPushButton::clicked, this, [this]() {
        m_sceneOptions->LoadFrom(m_data.settings());
        if (m_sceneOptions->exec() == QDialog::Accepted) {
            m_sceneOptions->StoreInto(m_data.settings());
            reloadMainScene();
            redrawScenePreview();
        }
    });
    connect(m_template, &QComboBox::currentIndexChanged, this, [this]() {
        updateTemplateActions();
        if (!m_loading) {
            redrawScenePreview();
        }
    });
    connect(m_btEditTemplate, &QPushButton::clicked, this, &TfrmSetup::EditTemplate);
    connect(newTemplate, &QPushButton::clicked, this, &TfrmSetup::NewTemplate);
    connect(manage, &QPushButton::clicked, this, [this, manage]() {
        updateTemplateActions();
        m_templateMenu->exec(manage->mapToGlobal(QPoint(0, manage->height())));
    });
    return page;
}

QWidget* TfrmSetup::buildPrizePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("奖项设置(请按奖品大小从上到下排序)"), page);
    auto* row = new QHBoxLayout(group);
    m_prizes = new QTreeWidget(group);
    m_prizes->setObjectName(QStringLiteral("lvPrizes"));
    m_prizes->setRootIsDecorated(false);
    m_prizes->setColumnCount(PrizeRows::colCount);
    QStringList headers = PrizeRows::VisibleCaptions();
    for (int c = PrizeRows::colFontSize; c < PrizeRows::colCount; ++c) {
        headers << PrizeRows::ColumnCaption(c);
    }
    m_prizes->setHeaderLabels(headers);
    for (int c = PrizeRows::colFontSize; c < PrizeRows::colCount; ++c) {
        m_prizes->setColumnHidden(c, c != PrizeRows::colGroupId);
    }
    // The list a prize draws from stands beside its counts.
    m_prizes->header()->moveSection(m_prizes->header()->visualIndex(PrizeRows::colGroupId), PrizeRows::colEachDraw + 1);
    m_prizeCells = new TPrizeListDelegate(m_prizes);
    m_prizes->setItemDelegate(m_prizeCells);
    m_prizes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_prizes->header()->setStretchLastSection(false);
    m_prizes->setDragDropMode(QAbstractItemView::InternalMove);
    m_prizes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_prizeNote = new QLabel(group);
    m_prizeNote->setObjectName(QStringLiteral("lbPrizeNote"));
    m_prizeNote->setWordWrap(true);
    m_prizeNote->hide();
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_prizes, 1);
    listColumn->addWidget(m_prizeNote);
    row->addLayout(listColumn, 1);
    auto* side = new QVBoxLayout;
    const struct
    {
        const char16_t* text;
        const char* name;
        void (TfrmSetup::*slot)();
    } actions[] = {
        {u"新增(&N)", "btPrizeAdd", &TfrmSetup::AddPrize},
        {u"修改(&E)", "btPrizeEdit", &TfrmSetup::EditPrize},
        {u"删除(&D)", "btPrizeDelete", &TfrmSetup::DeletePrize},
        {u"清空", "btPrizeClear", &TfrmSetup::ClearPrizes},
    };
    for (const auto& a : actions) {
        auto* b = button(QString::fromUtf16(a.text), QString::fromLatin1(a.name), group);
        connect(b, &QPushButton::clicked, this, a.slot);
        side->addWidget(b);
    }
    auto* up = button(QStringLiteral("上移(&U)"), QStringLiteral("btPrizeUp"), group);
    auto* down = button(QStringLiteral("下移(&W)"), QStringLiteral("btPrizeDown"), group);
    connect(up, &QPushButton::clicked, this, [this]() { MovePrize(-1); });
    connect(down, &QPushButton::clicked, this, [this]() { MovePrize(1); });
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch(1);
    row->addLayout(side);
    layout->addWidget(group, 1);

    auto* form = new QFormLayout;
    m_lotteryOrder =
        combo({QStringLiteral("从后面奖项开始抽奖(小奖->大奖)"), QStringLiteral("从前面奖项开始抽奖(大奖->小奖)")},
              QStringLiteral("cbLotteryOrder"), page);
    m_defaultPicture = combo({}, QStringLiteral("cbDefaultPicture"), page);
    auto* pick = button(QStringLiteral("自定图片"), QStringLiteral("btPickPrizePicture"), page);
    auto* picRow = new QHBoxLayout;
    picRow->addWidget(m_defaultPicture, 1);
    picRow->addWidget(pick);
    m_eachOnce = check(QStringLiteral("限制每人只能中奖一次"), QStringLiteral("cbEachWinningOnce"), page);
    m_verifiable = check(QStringLiteral("可验证抽奖（开始前公布承诺，结束后公布种子，任何人可复核）"),
                         QStringLiteral("cbVerifiableDraw"), page);
    m_verifiable->setToolTip(
        QStringLiteral("从下一次开始抽奖任务起生效；内定、排除和名额分配规则在此方式下不参与抽奖。"));
    form->addRow(QStringLiteral("设置抽奖顺序："), m_lotteryOrder);
    form->addRow(QStringLiteral("默认奖品图片："), picRow);
    form->addRow(m_eachOnce);
    form->addRow(m_verifiable);
    layout->addLayout(form);

    connect(pick, &QPushButton::clicked, this,
            [this]() { TSharedDialogs::PickPictureInto(m_defaultPicture, m_data.paths().PrizePath, this); });
    connect(m_prizes, &QTreeWidget::itemSelectionChanged, this, &TfrmSetup::updatePrizeButtons);
    connect(m_prizes, &QTreeWidget::itemDoubleClicked, this, [this]() { EditPrize(); });
    connect(m_prizes->model(), &QAbstractItemModel::rowsMoved, this, &TfrmSetup::updatePrizeButtons);
    return page;
}

QWidget* TfrmSetup::fontRow(int which, QComboBox** sizeBox, QPushButton** colour)
{
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* size = combo(TSharedDialogs::FontSizeItems(), QStringLiteral("cbFontSize%1").arg(which), row);
    size->setEditable(true);
    size->setToolTip(QStringLiteral("文字大小(4-200)"));
    auto* hint = button(QStringLiteral("?"), QStringLiteral("btSizeHint%1").arg(which), row);
    hint->setFixedWidth(28);
    auto* font = button(QStringLiteral("设置字体..."), QStringLiteral("btFont%1").arg(which), row);
    auto* effect = button(QStringLiteral("字体特效..."), QStringLiteral("btEffect%1").arg(which), row);
    auto* col = button(QString(), QStringLiteral("btFontColour%1").arg(which), row);
    col->setFixedWidth(48);
    h->addWidget(new QLabel(QStringLiteral("字体大小："), row));
    h->addWidget(size);
    if (which == kTextFont) {
        h->addWidget(hint);
    } else {
        hint->hide();
    }
    h->addWidget(font);
    h->addWidget(effect);
    h->addWidget(new QLabel(QStringLiteral("字体颜色："), row));
    h->addWidget(col);
    h->addStretch(1);
    connect(size, &QComboBox::currentTextChanged, this, [this, which](const QString& text) {
        if (!m_loading) {
            fontSizeTyped(which, text);
        }
    });
    connect(hint, &QPushButton::clicked, this, [this, size, hint]() {
        QToolTip::showText(hint->mapToGlobal(QPoint(0, hint->height())),
                           size->toolTip() + u'\n' + QStringLiteral("在奖项编辑中可以单独设置每个奖项的字体大小"),
                           hint);
    });
    connect(font, &QPushButton::clicked, this, [this, which]() { editFont(which); });
    connect(effect, &QPushButton::clicked, this, [this, which]() { editEffect(which); });
    connect(col, &QPushButton::clicked, this, [this, which, col]() {
        chooseColour(col);
        m_work->fonts[which].setColor(colourOf(col));
        which == kTextFont ? redrawRollPreview() : redrawWinnerPreview();
    });
    *sizeBox = size;
    *colour = col;
    return row;
}

QWidget* TfrmSetup::buildDrawPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* mode = new QGroupBox(QStringLiteral("抽奖方式"), page);
    auto* form = new QFormLayout(mode);
    m_dispMode = combo({QStringLiteral("文字(号码)抽奖模式"), QStringLiteral("图片(照片)抽奖模式")},
                       QStringLiteral("cbDispMode"), mode);
    m_speed = new QSlider(Qt::Horizontal, mode);
    m_speed->setObjectName(QStringLiteral("tbRefreshSpeed"));
    m_speed->setRange(0, 50);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(QStringLiteral("慢"), mode));
    speedRow->addWidget(m_speed, 1);
    speedRow->addWidget(new QLabel(QStringLiteral("快"), mode));
    m_expandArea = combo({QStringLiteral("自动最大化"), QStringLiteral("始终最大化"), QStringLiteral("禁止最大化")},
                         QStringLiteral("cbExpandArea"), mode);
    m_maxDisplay = spin(1, 32767, QStringLiteral("seMaxDisplay"), mode);
    m_maxDisplay->setToolTip(QStringLiteral("抽奖滚动时最多显示的名单数量，不限制中奖名额"));
    auto* explain = button(QStringLiteral("说明"), QStringLiteral("btMaxDisplayHint"), mode);
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(m_maxDisplay, 1);
    maxRow->addWidget(explain);
    m_captionVisible = check(QStringLiteral("在图片中显示文字"), QStringLiteral("cbCaptionVisible"), mode);
    form->addRow(QStringLiteral("抽奖模式："), m_dispMode);
    form->addRow(QStringLiteral("滚动速度："), speedRow);
    form->addRow(QStringLiteral("抽奖时最大化显示区域："), m_expandArea);
    form->addRow(QStringLiteral("限额滚动："), maxRow);
    form->addRow(m_captionVisible);

    auto* text = new QGroupBox(QStringLiteral("文字"), page);
    auto* textForm = new QFormLayout(text);
    textForm->addRow(fontRow(kTextFont, &m_textSize, &m_textColour));
    m_cellColour = button(QString(), QStringLiteral("btCellColour"), text);
    m_cellColour->setFixedWidth(48);
    m_cellAlpha = spin(0, 100, QStringLiteral("seCellAlpha"), text);
    m_cellSpacing = spin(0, 100, QStringLiteral("seCellSpacing"), text);
    textForm->addRow(QStringLiteral("背景颜色："),
                     controlRow(text,
                                {m_cellColour, QStringLiteral("不透明度："), m_cellAlpha, QStringLiteral("单元间距"),
                                 m_cellSpacing}));
    m_textAlign = combo({QStringLiteral("水平居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")},
                        QStringLiteral("cbTextAlign"), text);
    m_textLayout = combo({QStringLiteral("垂直居中"), QStringLiteral("上对齐"), QStringLiteral("下对齐")},
                         QStringLiteral("cbTextLayout"), text);
    m_offsetX = spin(-200, 200, QStringLiteral("seOffsetX"), text);
    m_offsetY = spin(-200, 200, QStringLiteral("seOffsetY"), text);
    textForm->addRow(QStringLiteral("水平对齐："),
                     controlRow(text, {m_textAlign, QStringLiteral("垂直对齐："), m_textLayout}));
    textForm->addRow(QStringLiteral("左右缩进："),
                     controlRow(text, {m_offsetX, QStringLiteral("上下缩进："), m_offsetY}));

    auto* format = new QGroupBox(QStringLiteral("显示格式(每个汉字占1位字符)"), page);
    auto* fgrid = new QGridLayout(format);
    m_replace = check(QStringLiteral("替换字符"), QStringLiteral("cbReplace"), format);
    m_replaceStart = spin(0, 50, QStringLiteral("seReplaceStart"), format);
    m_replaceEnd = spin(0, 50, QStringLiteral("seReplaceEnd"), format);
    m_replaceChar = new QLineEdit(format);
    m_replaceChar->setObjectName(QStringLiteral("edReplaceChar"));
    m_replaceChar->setMaxLength(1);
    m_replaceChar->setFixedWidth(40);
    m_intercept = check(QStringLiteral("截取字符"), QStringLiteral("cbIntercept"), format);
    m_interceptStart = spin(0, 50, QStringLiteral("seInterceptStart"), format);
    m_interceptEnd = spin(0, 50, QStringLiteral("seInterceptEnd"), format);
    m_notFormat = check(QStringLiteral("中奖后不格式化显示"), QStringLiteral("cbNotFormat"), format);
    fgrid->addWidget(m_replace, 0, 0);
    fgrid->addWidget(new QLabel(QStringLiteral("起始位："), format), 0, 1);
    fgrid->addWidget(m_replaceStart, 0, 2);
    fgrid->addWidget(new QLabel(QStringLiteral("结束位："), format), 0, 3);
    fgrid->addWidget(m_replaceEnd, 0, 4);
    fgrid->addWidget(new QLabel(QStringLiteral("替换成字符："), format), 0, 5);
    fgrid->addWidget(m_replaceChar, 0, 6);
    fgrid->addWidget(m_intercept, 1, 0);
    fgrid->addWidget(new QLabel(QStringLiteral("起始位："), format), 1, 1);
    fgrid->addWidget(m_interceptStart, 1, 2);
    fgrid->addWidget(new QLabel(QStringLiteral("结束位："), format), 1, 3);
    fgrid->addWidget(m_interceptEnd, 1, 4);
    fgrid->addWidget(m_notFormat, 2, 0, 1, 4);
    fgrid->setColumnStretch(7, 1);

    auto* preview = new QGroupBox(QStringLiteral("预览(右键更改文字)"), page);
    auto* pv = new QVBoxLayout(preview);
    auto* scroll = new QScrollArea(preview);
    scroll->setObjectName(QStringLiteral("sbRollPreview"));
    m_rollPreview = new QLabel;
    m_rollPreview->setObjectName(QStringLiteral("imgRollPreview"));
    m_rollPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    scroll->setWidget(m_rollPreview);
    scroll->setMinimumHeight(120);
    pv->addWidget(scroll);

    grid->addWidget(mode, 0, 0);
    grid->addWidget(text, 0, 1);
    grid->addWidget(format, 1, 0, 1, 2);
    grid->addWidget(preview, 2, 0, 1, 2);
    grid->setRowStretch(2, 1);

    connect(explain, &QPushButton::clicked, this, [this, explain]() {
        QToolTip::showText(explain->mapToGlobal(QPoint(0, explain->height())),
                           QStringLiteral("说明\n") + m_maxDisplay->toolTip(), explain);
    });
    connect(m_dispMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_captionVisible->setEnabled(index == 1);
        if (m_loading) {
            return;
        }
        m_textLayout->setCurrentIndex(index == 1 ? 2 : 0);
        redrawRollPreview();
    });
    connect(m_captionVisible, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && !m_loading) {
            m_winnerOptions->captionVisible()->setChecked(false);
        }
    });
    connect(m_cellColour, &QPushButton::clicked, this, [this]() {
        chooseColour(m_cellColour);
        redrawRollPreview();
    });
    for (QSpinBox* box : {m_cellAlpha, m_cellSpacing, m_replaceStart, m_replaceEnd, m_interceptStart, m_interceptEnd,
                          m_offsetX, m_offsetY}) {
        connect(box, &QSpinBox::valueChanged, this, &TfrmSetup::redrawRollPreview);
    }
    for (QComboBox* box : {m_textAlign, m_textLayout}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmSetup::redrawRollPreview);
    }
    for (QCheckBox* box : {m_replace, m_intercept}) {
        connect(box, &QCheckBox::toggled, this, &TfrmSetup::redrawRollPreview);
    }
    connect(m_replaceChar, &QLineEdit::textChanged, this, &TfrmSetup::redrawRollPreview);
    connect(m_rollPreview, &QWidget::customContextMenuRequested, this, [this]() {
        QString text = m_sampleText;
        if (m_input(QStringLiteral("更改文字"), QStringLiteral("请输入文字："), text) && !text.isEmpty()) {
            m_sampleText = text;
            redrawRollPreview();
        }
    });
    return page;
}

QWidget* TfrmSetup::buildWinnerPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* title = new QGroupBox(QStringLiteral("标题"), page);
    auto* tform = new QFormLayout(title);
    tform->addRow(fontRow(kTitleFont, &m_titleSize, &m_titleColour));
    m_titleBack1 = button(QString(), QStringLiteral("btTitleColour1"), title);
    m_titleBack2 = button(QString(), QStringLiteral("btTitleColour2"), title);
    m_titleAlpha = spin(0, 100, QStringLiteral("seTitleAlpha"), title);
    m_titleStyle = combo({QStringLiteral("从左到右"), QStringLiteral("从上到下"), QStringLiteral("左-中-右"),
                          QStringLiteral("上-中-下")},
                         QStringLiteral("cbTitleStyle"), title);
    tform->addRow(QStringLiteral("背景色起始："),
                  controlRow(title,
                             {m_titleBack1, QStringLiteral("结束："), m_titleBack2, QStringLiteral("不透明度："),
                              m_titleAlpha, QStringLiteral("渐变方式："), m_titleStyle}));

    auto* list = new QGroupBox(QStringLiteral("名单"), page);
    auto* lform = new QFormLayout(list);
    lform->addRow(fontRow(kListFont, &m_listSize, &m_listColour));
    m_listBack1 = button(QString(), QStringLiteral("btListColour1"), list);
    m_listBack2 = button(QString(), QStringLiteral("btListColour2"), list);
    m_listAlpha1 = spin(0, 100, QStringLiteral("seListAlpha1"), list);
    m_listAlpha2 = spin(0, 100, QStringLiteral("seListAlpha2"), list);
    lform->addRow(QStringLiteral("背景色(单)："),
                  controlRow(list,
                             {m_listBack1, QStringLiteral("不透明度："), m_listAlpha1, QStringLiteral("背景色(双)："),
                              m_listBack2, QStringLiteral("不透明度："), m_listAlpha2}));
    m_listStyle = combo({QStringLiteral("行间隔"), QStringLiteral("列间隔"), QStringLiteral("行列间隔"),
                         QStringLiteral("全部单色"), QStringLiteral("全部双色"), QStringLiteral("不填色")},
                        QStringLiteral("cbListStyle"), list);
    m_listAlign = combo({QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")},
                        QStringLiteral("cbListAlign"), list);
    m_recNo = check(QStringLiteral("显示名单序号"), QStringLiteral("cbRecNo"), list);
    m_maxCols = spin(1, 100, QStringLiteral("seMaxCols"), list);
    lform->addRow(QStringLiteral("填色方式："),
                  controlRow(list,
                             {m_listStyle, QStringLiteral("文本对齐："), m_listAlign, m_recNo,
                              QStringLiteral("限制每行显示个数："), m_maxCols}));
    m_backColour = button(QString(), QStringLiteral("btBackColour"), list);
    m_backAlpha = spin(0, 100, QStringLiteral("seBackAlpha"), list);
    lform->addRow(QStringLiteral("背景颜色："),
                  controlRow(list, {m_backColour, QStringLiteral("不透明度："), m_backAlpha}));

    auto* styles = new QHBoxLayout;
    m_preset = combo(WinnerPresets::Choices(), QStringLiteral("cbPreset"), page);
    auto* restore = button(QStringLiteral("恢复"), QStringLiteral("btPresetRestore"), page);
    auto* more = button(QStringLiteral("设置更多选项..."), QStringLiteral("btWinnerOptions"), page);
    styles->addWidget(m_preset);
    styles->addWidget(restore);
    styles->addStretch(1);
    styles->addWidget(more);

    auto* preview = new QGroupBox(QStringLiteral("预览"), page);
    auto* pv = new QVBoxLayout(preview);
    auto* scroll = new QScrollArea(preview);
    m_winnerPreview = new QLabel;
    m_winnerPreview->setObjectName(QStringLiteral("imgWinnerPreview"));
    scroll->setWidget(m_winnerPreview);
    scroll->setMinimumHeight(140);
    pv->addWidget(scroll);

    grid->addWidget(title, 0, 0);
    grid->addWidget(list, 1, 0);
    grid->addLayout(styles, 2, 0);
    grid->addWidget(preview, 3, 0);
    grid->setRowStretch(3, 1);

    for (QPushButton* b : {m_titleBack1, m_titleBack2, m_listBack1, m_listBack2, m_backColour}) {
        b->setFixedWidth(48);
        connect(b, &QPushButton::clicked, this, [this, b]() {
            chooseColour(b);
            redrawWinnerPreview();
        });
    }
    for (QSpinBox* box : {m_titleAlpha, m_listAlpha1, m_listAlpha2, m_maxCols, m_backAlpha}) {
        connect(box, &QSpinBox::valueChanged, this, &TfrmSetup::redrawWinnerPreview);
    }
    for (QComboBox* box : {m_titleStyle, m_listStyle, m_listAlign}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmSetup::redrawWinnerPreview);
    }
    connect(m_recNo, &QCheckBox::toggled, this, &TfrmSetup::redrawWinnerPreview);
    connect(m_preset, &QComboBox::activated, this, [this](int index) {
        if (index > 0) {
            ApplyPreset(index);
        }
    });
    connect(restore, &QPushButton::clicked, this, &TfrmSetup::RestorePreset);
    connect(more, &QPushButton::clicked, this, [this]() { m_winnerOptions->exec(); });
    return page;
}

QWidget* TfrmSetup::buildMusicPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("音乐"), page);
    auto* grid = new QGridLayout(group);
    const QString captions[4] = {QStringLiteral("开始抽奖音乐："), QStringLiteral("停止抽奖音乐："),
                                 QStringLiteral("中奖名单音乐："), QStringLiteral("背景音乐：")};
    for (int i = 0; i < 4; ++i) {
        m_sounds[i] = combo({}, QStringLiteral("cbSound%1").arg(i), group);
        auto* listen = button(QStringLiteral("试听"), QStringLiteral("btListen%1").arg(i), group);
        auto* pick = button(QStringLiteral("自定"), QStringLiteral("btPickSound%1").arg(i), group);
        grid->addWidget(new QLabel(captions[i], group), i, 0);
        grid->addWidget(m_sounds[i], i, 1);
        grid->addWidget(listen, i, 2);
        grid->addWidget(pick, i, 3);
        connect(listen, &QPushButton::clicked, this, [this, i]() { playPreview(i); });
        connect(pick, &QPushButton::clicked, this, [this, i]() {
            const TAppPaths& p = m_data.paths();
            const QString folders[4] = {p.StartMusicPath, p.EndMusicPath, p.MusicPath, p.MusicPath};
            TSharedDialogs::PickSoundInto(m_sounds[i], folders[i], this);
        });
    }
    m_backLoop = check(QStringLiteral("循环播放"), QStringLiteral("cbBackLoop"), group);
    grid->addWidget(m_backLoop, 3, 4);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);

    auto* player = new QGroupBox(QStringLiteral("试听"), page);
    auto* pgrid = new QGridLayout(player);
    m_playing = new QLabel(QStringLiteral("正在播放："), player);
    m_playing->setObjectName(QStringLiteral("lbPlaying"));
    m_btPlay = button(QStringLiteral("播放"), QStringLiteral("btPlay"), player);
    m_btPause = button(QStringLiteral("暂停"), QStringLiteral("btPause"), player);
    m_btStop = button(QStringLiteral("停止"), QStringLiteral("btStop"), player);
    m_position = new QSlider(Qt::Horizontal, player);
    m_position->setObjectName(QStringLiteral("tbPosition"));
    for (int i = 0; i < 2; ++i) {
        m_levels[i] = new QProgressBar(player);
        m_levels[i]->setRange(0, 32767);
        m_levels[i]->setTextVisible(false);
        m_levels[i]->setMaximumHeight(10);
    }
    pgrid->addWidget(m_playing, 0, 0, 1, 4);
    pgrid->addWidget(m_btPlay, 1, 0);
    pgrid->addWidget(m_btPause, 1, 1);
    pgrid->addWidget(m_btStop, 1, 2);
    pgrid->addWidget(m_position, 1, 3);
    pgrid->addWidget(m_levels[0], 2, 0, 1, 4);
    pgrid->addWidget(m_levels[1], 3, 0, 1, 4);
    pgrid->setColumnStretch(3, 1);
    layout->addWidget(player);

    auto* more = new QHBoxLayout;
    auto* sound = button(QStringLiteral("音响控制"), QStringLiteral("btSoundControl"), page);
    auto* shortcuts = button(QStringLiteral("设置快捷应用"), QStringLiteral("btMusicShortcuts"), page);
    more->addWidget(sound);
    more->addWidget(shortcuts);
    more->addStretch(1);
    layout->addLayout(more);
    layout->addStretch(1);

    connect(m_btPlay, &QPushButton::clicked, this, [this]() {
        if (m_player) {
            m_player->Resume();
            m_playTimer->start();
        }
    });
    connect(m_btPause, &QPushButton::clicked, this, [this]() {
        if (m_player) {
            m_player->Pause();
        }
        updatePlayState();
    });
    connect(m_btStop, &QPushButton::clicked, this, &TfrmSetup::stopPreview);
    connect(m_position, &QSlider::sliderReleased, this, [this]() {
        if (m_player) {
            m_player->SetPosition(m_position->value());
        }
    });
    connect(sound, &QPushButton::clicked, this, [this]() {
        if (m_showPlayer) {
            m_showPlayer();
        } else {
            m_show(QStringLiteral("“音响控制”窗口不可用：程序没有可用的播放器窗口。"));
        }
    });
    connect(shortcuts, &QPushButton::clicked, this, [this]() {
        TfrmShortcutApplicEdit::Edit(m_data.ShortcutApplications, TemplateFiles::Names(templateFolder()),
                                     TfrmShortcutApplicEdit::TType::atMusic, this);
    });
    return page;
}

QWidget* TfrmSetup::buildExtraPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    const QStringList when = {QStringLiteral("每轮抽奖后"), QStringLiteral("每个奖项抽完后"),
                              QStringLiteral("全部奖项抽完后")};

    auto* print = new QGroupBox(QStringLiteral("打印"), page);
    auto* pform = new QFormLayout(print);
    m_autoPrint = check(QStringLiteral("抽奖时自动打印中奖名单"), QStringLiteral("cbAutoPrint"), print);
    m_printMode = combo(when, QStringLiteral("cbPrintMode"), print);
    m_printCopies = spin(1, 1000, QStringLiteral("sePrintCopies"), print);
    pform->addRow(m_autoPrint);
    pform->addRow(QStringLiteral("名单打印方式："), m_printMode);
    pform->addRow(QStringLiteral("打印份数："), m_printCopies);

    auto* exportGroup = new QGroupBox(QStringLiteral("导出"), page);
    auto* eform = new QFormLayout(exportGroup);
    m_autoExport = check(QStringLiteral("抽奖时自动导出中奖名单"), QStringLiteral("cbAutoExport"), exportGroup);
    m_exportMode = combo(when, QStringLiteral("cbExportMode"), exportGroup);
    m_exportPath = new QLineEdit(exportGroup);
    m_exportPath->setObjectName(QStringLiteral("edExportPath"));
    m_btBrowse = button(QStringLiteral("浏览.."), QStringLiteral("btBrowse"), exportGroup);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_exportPath, 1);
    pathRow->addWidget(m_btBrowse);
    eform->addRow(m_autoExport);
    eform->addRow(QStringLiteral("名单导出方式："), m_exportMode);
    eform->addRow(QStringLiteral("设置导出文件保存位置："), pathRow);

    auto* stop = new QGroupBox(QStringLiteral("自动停止"), page);
    auto* sform = new QFormLayout(stop);
    m_autoStop = check(QStringLiteral("开始抽奖后自动停止滚动"), QStringLiteral("cbAutoStop"), stop);
    m_autoStopTime = new QTimeEdit(stop);
    m_autoStopTime->setObjectName(QStringLiteral("teAutoStop"));
    m_autoStopTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    sform->addRow(m_autoStop);
    sform->addRow(QStringLiteral("延时时间："), m_autoStopTime);

    auto* rounds = new QGroupBox(QStringLiteral("抽奖节奏"), page);
    auto* rgrid = new QGridLayout(rounds);
    m_notContinue =
        check(QStringLiteral("停止滚动后直接进入下一轮抽奖(不显示“继续”)"), QStringLiteral("cbNotContinue"), rounds);
    m_stopMin = spin(0, 1000, QStringLiteral("seStopMin"), rounds);
    m_continueMin = spin(0, 1000, QStringLiteral("seContinueMin"), rounds);
    rgrid->addWidget(m_notContinue, 0, 0, 1, 3);
    rgrid->addWidget(new QLabel(QStringLiteral("开始滚动后"), rounds), 1, 0);
    rgrid->addWidget(m_stopMin, 1, 1);
    rgrid->addWidget(new QLabel(QStringLiteral("秒内禁止停止"), rounds), 1, 2);
    rgrid->addWidget(new QLabel(QStringLiteral("停止滚动后"), rounds), 2, 0);
    rgrid->addWidget(m_continueMin, 2, 1);
    rgrid->addWidget(new QLabel(QStringLiteral("秒内禁止继续抽奖"), rounds), 2, 2);
    rgrid->setColumnStretch(3, 1);

    layout->addWidget(print);
    layout->addWidget(exportGroup);
    layout->addWidget(stop);
    layout->addWidget(rounds);
    layout->addStretch(1);

    for (QCheckBox* box : {m_autoPrint, m_autoExport, m_autoStop}) {
        connect(box, &QCheckBox::toggled, this, &TfrmSetup::updateAutoGroups);
    }
    connect(m_btBrowse, &QPushButton::clicked, this, [this]() {
        QString folder = m_exportPath->text();
        if (TSharedDialogs::BrowseFolder(QStringLiteral("请选择文件夹"), folder, this)) {
            m_exportPath->setText(folder);
        }
    });
    connect(m_exportPath, &QLineEdit::editingFinished, this, [this]() {
        if (m_exportPath->text().trimmed().isEmpty()) {
            m_exportPath->setText(TSystemSettings::DefaultAutoExportPath());
        }
        if (m_exportPath->isEnabled() && !QFileInfo(m_exportPath->text()).isDir()) {
            m_show(QStringLiteral("文件夹 ") + quoted(m_exportPath->text()) + QStringLiteral(" 不存在！"));
            m_exportPath->setFocus();
        }
    });
    return page;
}

QWidget* TfrmSetup::buildAdvancedPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* security = new QGroupBox(QStringLiteral("密码"), page);
    auto* sform = new QFormLayout(security);
    m_adminPassword = new QLineEdit(security);
    m_adminPassword->setObjectName(QStringLiteral("edAdminPassword"));
    m_userPassword = new QLineEdit(security);
    m_userPassword->setObjectName(QStringLiteral("edUserPassword"));
    for (QLineEdit* edit : {m_adminPassword, m_userPassword}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setPlaceholderText(QStringLiteral("(未设置)"));
    }
    m_autoLock = check(QStringLiteral("自动锁屏保护"), QStringLiteral("cbAutoLock"), security);
    m_lockWait = new QTimeEdit(security);
    m_lockWait->setObjectName(QStringLiteral("teLockWait"));
    m_lockWait->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(m_autoLock);
    lockRow->addWidget(new QLabel(QStringLiteral("等待时间："), security));
    lockRow->addWidget(m_lockWait);
    lockRow->addStretch(1);
    sform->addRow(QStringLiteral("系统密码："), m_adminPassword);
    sform->addRow(QStringLiteral("用户密码："), m_userPassword);
    sform->addRow(lockRow);
    const QString authCaptions[4] = {QStringLiteral("登陆系统时密码验证"), QStringLiteral("退出系统密码验证"),
                                     QStringLiteral("重新开始抽奖任务时密码验证"),
                                     QStringLiteral("打开抽奖名单管理时密码验证")};
    for (int i = 0; i < 4; ++i) {
        m_auth[i] = check(authCaptions[i], QStringLiteral("cbAuth%1").arg(i), security);
        sform->addRow(m_auth[i]);
    }
    m_hideAdvancedBt = check(QStringLiteral("隐藏设置按钮"), QStringLiteral("cbHidePrizeAdvancedBt"), security);
    m_hideAdvancedBt->hide();

    auto* keys = new QGroupBox(QStringLiteral("系统快捷键"), page);
    auto* kl = new QVBoxLayout(keys);
    m_hotKeys = new QTableWidget(TShortCutList::kCount, 2, keys);
    m_hotKeys->setObjectName(QStringLiteral("tbHotKeys"));
    m_hotKeys->setHorizontalHeaderLabels({QStringLiteral("功能"), QStringLiteral("快捷键")});
    m_hotKeys->verticalHeader()->hide();
    m_hotKeys->horizontalHeader()->resizeSection(0, 125);
    m_hotKeys->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        auto* caption = new QTableWidgetItem(TShortCutList::caption(i));
        caption->setFlags(Qt::ItemIsEnabled);
        m_hotKeys->setItem(i, 0, caption);
        auto* edit = new THotKeyEdit(m_hotKeys);
        edit->setObjectName(QStringLiteral("edHotKey%1").arg(i));
        m_hotKeys->setCellWidget(i, 1, edit);
        connect(edit, &THotKeyEdit::keyChanged, this, [this, i](TShortCut key) {
            if (!m_loading) {
                m_data.shortCuts().setValue(i, key);
            }
        });
        connect(edit, &THotKeyEdit::refused, this, [this](const QString& text) {
            m_show(QStringLiteral("“%1”不是可用的按键名称，快捷键没有改变。\n请直接按下要使用的按键组合，或输入如“Ctrl+"
                                  "O”、“空格键”、“ESC键”的名称。")
                       .arg(text));
        });
    }
    kl->addWidget(m_hotKeys);

    auto* tools = new QGroupBox(QStringLiteral("其它"), page);
    auto* tgrid = new QGridLayout(tools);
    auto* shortcutApps = button(QStringLiteral("设置(&T)..."), QStringLiteral("btShortcutApplic"), tools);
    auto* exportButton = button(QStringLiteral("导出(&E)"), QStringLiteral("btExportConfig"), tools);
    auto* importButton = button(QStringLiteral("导入(&I)"), QStringLiteral("btImportConfig"), tools);
    tgrid->addWidget(new QLabel(QStringLiteral("自定义快捷应用"), tools), 0, 0);
    tgrid->addWidget(shortcutApps, 0, 1);
    tgrid->addWidget(new QLabel(QStringLiteral("系统配置和数据备份"), tools), 1, 0);
    tgrid->addWidget(exportButton, 1, 1);
    tgrid->addWidget(importButton, 1, 2);
    tgrid->setColumnStretch(3, 1);

    grid->addWidget(security, 0, 0);
    grid->addWidget(tools, 1, 0);
    grid->addWidget(keys, 0, 1, 3, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    connect(m_autoLock, &QCheckBox::toggled, m_lockWait, &QWidget::setEnabled);
    connect(m_adminPassword, &QLineEdit::textEdited, this, [this]() { m_adminEdited = true; });
    connect(m_userPassword, &QLineEdit::textEdited, this, [this]() { m_userEdited = true; });
    for (QLineEdit* edit : {m_adminPassword, m_userPassword}) {
        connect(edit, &QLineEdit::returnPressed, this, [this]() { focusNextChild(); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit]() {
            const bool admin = edit == m_adminPassword;
            if (!(admin ? m_adminEdited : m_userEdited)) {
                return;
            }
            QString& remembered = admin ? m_adminOnEntry : m_userOnEntry;
            TfrmCheckPassword asker(this);
            if (TfrmCheckPassword::ConfirmPasswordChange(edit, remembered, asker.asker(), m_show)) {
                remembered = edit->text();
            }
        });
    }
    connect(shortcutApps, &QPushButton::clicked, this, [this]() {
        TfrmShortcutApplicEdit::Edit(m_data.ShortcutApplications, TemplateFiles::Names(templateFolder()),
                                     TfrmShortcutApplicEdit::TType::atTemplate, this);
    });
    connect(exportButton, &QPushButton::clicked, this, &TfrmSetup::exportClicked);
    connect(importButton, &QPushButton::clicked, this, &TfrmSetup::importClicked);
    return page;
}

// ---------------------------------------------------------------- loading

namespace {

// Shown in a password field while the stored password is kept; the stored
// form is never put into the field.
const QString kKeptPassword = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");

} // namespace

QString TfrmSetup::templateFolder() const
{
    return m_data.paths().TemplatePath;
}

QString TfrmSetup::currentTemplate() const
{
    return m_template->currentIndex() >= 0 ? m_template->currentText() : QString();
}

void TfrmSetup::fillTemplates(const QString& select)
{
    const bool wasLoading = m_loading;
    m_loading = true;
    QStringList names = TemplateFiles::Names(templateFolder());
    names.sort();
    m_template->clear();
    m_template->addItems(names);
    m_template->setCurrentIndex(m_template->findText(select));
    if (m_template->currentIndex() < 0 && m_template->count() > 0) {
        m_template->setCurrentIndex(0);
    }
    m_loading = wasLoading;
    updateTemplateActions();
}

void TfrmSetup::fillLists()
{
    const TAppPaths& p = m_data.paths();
    m_skin->clear();
    for (const TThemeSkin& skin : m_data.ThemeSkins()) {
        m_skin->addItem(skin.Name);
    }
    m_background->clear();
    m_background->addItems(TfrmPublic::ListFolderFiles(p.MediaPath, 0));
    m_defaultPicture->clear();
    m_defaultPicture->addItems(TfrmPublic::ListFolderFiles(p.PrizePath, 0));
    const QString folders[4] = {p.StartMusicPath, p.EndMusicPath, p.MusicPath, p.MusicPath};
    for (int i = 0; i < 4; ++i) {
        m_sounds[i]->clear();
        m_sounds[i]->addItems(TfrmPublic::ListSoundChoices(folders[i]));
    }
    m_winnerOptions->FillPictures();
}

void TfrmSetup::ShowPrizePage()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(m_prizes)) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
}

void TfrmSetup::LoadOptions()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_loading = true;
    TSystemSettings& s = m_data.settings();
    fillLists();
    fillTemplates(s.SceneTemplate);
    m_signInPage->Load();

    m_saved->ThemeSkin = s.ThemeSkin;
    m_saved->ThemeSkinHue = s.ThemeSkinHue;
    m_saved->HideSceneObjects = s.HideSceneObjects;
    m_saved->SceneTextOption = s.SceneTextOption;
    m_saved->BackPictureMode = s.BackPictureMode;
    m_saved->MainTitle = s.MainTitle;
    m_saved->SubTitle = s.SubTitle;
    m_saved->HotKeys = m_data.shortCuts().toText();
    m_saved->ExpandMonitor = s.ExpandMonitor;

    // look
    m_skin->setCurrentIndex(s.ThemeSkin < m_skin->count() ? int(s.ThemeSkin) : 0);
    m_hue->setValue(s.ThemeSkinHue);
    TSharedDialogs::SelectComboItem(m_background, s.BackgroundPicture);
    m_pictureMode->setCurrentIndex(qMin(int(s.BackPictureMode), 3));
    m_mainTitle->setText(s.MainTitle);
    m_subTitle->setText(s.SubTitle);
    m_hideTaskBar->setCurrentIndex(qMin(int(s.HideTaskBar), 2));
    m_expandMonitor->setEnabled(m_screenCount() > 1);
    m_expandMonitor->setChecked(s.ExpandMonitor);
    m_expandMonitor->setToolTip(m_expandMonitor->isEnabled() ? QString()
                                                             : QStringLiteral("只有一个显示器，不能分屏显示"));

    // prizes
    m_prizes->clear();
    QStringList prizeNotes;
    QHash<int, int> invalid;
    if (TLotteryDatabase* db = m_data.database(); db && db->isOpen()) {
        TDbError dbError;
        if (!TWinnerStore(*db).invalidCountsByPrize(&invalid, &dbError)) {
            prizeNotes << QStringLiteral("作废名额读取失败，“已抽取”显示的是全部已抽人数：") + dbError.message;
        }
    }
    for (qsizetype i = 0; i < m_data.prizes().size(); ++i) {
        auto* item = new QTreeWidgetItem(m_prizes);
        setRow(item, PrizeRows::FromPrize(m_data.prizes().at(i)));
        item->setData(PrizeRows::colAccumul, TPrizeListDelegate::kInvalidRole, invalid.value(int(i)));
    }
    m_prizeNote->setText(prizeNotes.join(u'\n'));
    readPrizeListNames();
    if (m_prizes->topLevelItemCount() > 0) {
        m_prizes->setCurrentItem(m_prizes->topLevelItem(0));
    }
    if (m_prizeEditor) {
        m_prizeEditor->ForgetChoices();
        m_prizeEditor->advancedDialog()->SetOptions(s.RandomDefaultList, s.SpecificSwitchMode, s.AutoDelSpecificList);
    }
    m_lotteryOrder->setCurrentIndex(qMin(int(s.LotteryOrder), 1));
    TSharedDialogs::SelectComboItem(m_defaultPicture, s.DefaultPicture);
    m_eachOnce->setChecked(s.EachWinningOnce);
    m_verifiable->setChecked(s.VerifiableDraw);

    // fonts and effects
    const QString fontTexts[3] = {s.TextListFont, s.WinnerListFont, s.WinnerTitleFont};
    const QString effectTexts[3] = {s.TextListEffect, s.WinnerListEffect, s.WinnerTitleEffect};
    QComboBox* sizes[3] = {m_textSize, m_listSize, m_titleSize};
    QPushButton* colours[3] = {m_textColour, m_listColour, m_titleColour};
    for (int i = 0; i < 3; ++i) {
        m_work->fonts[i] = TFont();
        StringToFont(fontTexts[i], m_work->fonts[i]);
        m_work->effects[i] = TAEffect();
        StringToEffect(m_work->effects[i], effectTexts[i]);
        sizes[i]->setEditText(QString::number(m_work->fonts[i].size()));
        TSharedDialogs::SelectComboItem(sizes[i], QString::number(m_work->fonts[i].size()));
        showColour(colours[i], m_work->fonts[i].color());
    }

    // draw display
    m_dispMode->setCurrentIndex(qMin(int(s.LotteryDispMode), 1));
    m_captionVisible->setEnabled(s.LotteryDispMode == 1);
    m_speed->setValue(s.RefreshSpeed);
    m_expandArea->setCurrentIndex(qMin(int(s.ExpandDisplayArea), 2));
    m_maxDisplay->setValue(s.MaxDisplayCount);
    m_captionVisible->setChecked(s.CaptionVisible);
    showColour(m_cellColour, s.TextListColor);
    m_cellAlpha->setValue(s.TextListAlpha);
    m_cellSpacing->setValue(s.TextListSpacing);
    m_replace->setChecked(s.ReplaceEnabled);
    m_replaceStart->setValue(s.ReplaceStart);
    m_replaceEnd->setValue(s.ReplaceEnd);
    m_replaceChar->setText(s.ReplaceChar.left(1));
    m_intercept->setChecked(s.InterceptEnabled);
    m_interceptStart->setValue(s.InterceptStart);
    m_interceptEnd->setValue(s.InterceptEnd);
    m_notFormat->setChecked(s.WinnerListNotFormat);
    m_textAlign->setCurrentIndex(qMin(int(s.TextListAlign), 2));
    m_textLayout->setCurrentIndex(qMin(int(s.TextListLayout), 2));
    m_offsetX->setValue(s.TextListOffsetX);
    m_offsetY->setValue(s.TextListOffsetY);

    // winner display
    // The effect switches are not controls of this page: they are loaded with the fonts above.
    showWinnerColours(WinnerPresets::FromSettings(s, false, false));
    m_listAlign->setCurrentIndex(qMin(int(s.WinnerListAlign), 2));
    m_recNo->setChecked(s.WinnerListRecNo);
    m_maxCols->setValue(s.WinnerListMaxCols);
    m_preset->setCurrentIndex(0);
    m_winnerOptions->LoadFrom(s);

    // music
    const QString sounds[4] = {s.StartMusic, s.EndMusic, s.WinnerMusic, s.BackMusic};
    for (int i = 0; i < 4; ++i) {
        TSharedDialogs::SelectComboItem(m_sounds[i], sounds[i]);
    }
    m_backLoop->setChecked(s.BackMusicLoop);
    m_btPlay->setEnabled(false);
    m_btPause->setEnabled(false);
    m_btStop->setEnabled(false);
    m_position->setEnabled(false);
    for (QProgressBar* level : m_levels) {
        level->setValue(0);
    }
    m_playing->setText(QStringLiteral("正在播放："));

    // extra functions
    m_autoPrint->setChecked(s.AutoPrintEnabled);
    m_printMode->setCurrentIndex(qMin(int(s.AutoPrintMode), 2));
    m_printCopies->setValue(s.AutoPrintCopies);
    m_autoExport->setChecked(s.AutoExportEnabled);
    m_exportMode->setCurrentIndex(qMin(int(s.AutoExportMode), 2));
    m_exportPath->setText(s.AutoExportPath);
    m_autoStop->setChecked(s.AutoStopEnabled);
    m_autoStopTime->setTime(s.AutoStopTime);
    m_notContinue->setChecked(s.NotContinueState);
    m_stopMin->setValue(s.StopMinInterva);
    m_continueMin->setValue(s.ContinueMinInterval);

    // advanced
    m_adminOnEntry = s.AdminPassword.isEmpty() ? QString() : kKeptPassword;
    m_userOnEntry = s.UserPassword.isEmpty() ? QString() : kKeptPassword;
    m_adminPassword->setText(m_adminOnEntry);
    m_userPassword->setText(m_userOnEntry);
    m_adminEdited = false;
    m_userEdited = false;
    m_autoLock->setChecked(s.AutoLockEnabled);
    m_lockWait->setTime(s.LockWaitTime);
    m_lockWait->setEnabled(s.AutoLockEnabled);
    const bool auth[4] = {s.LoginAuthenticate, s.ExitAuthenticate, s.NewTaskAuthenticate, s.UserListAuthenticate};
    for (int i = 0; i < 4; ++i) {
        m_auth[i]->setChecked(auth[i]);
    }
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        static_cast<THotKeyEdit*>(m_hotKeys->cellWidget(i, 1))->setKey(m_data.shortCuts().value(i));
    }
    m_hideAdvancedBt->setChecked(s.HidePrizeAdvancedBt);

    // the sample text of the rolling preview: the longest candidate number
    m_sampleText.clear();
    if (TLotteryDatabase* db = m_data.database(); db && db->isOpen()) {
        QSqlQuery query(db->connection());
        if (query.exec(QStringLiteral("SELECT Number FROM Users ORDER BY LENGTH(Number) DESC LIMIT 1"))
            && query.next()) {
            m_sampleText = query.value(0).toString();
        }
    }
    if (m_sampleText.isEmpty()) {
        m_sampleText = QStringLiteral("抽奖文字样式");
    }

    m_loading = false;
    updatePrizeButtons();
    updateAutoGroups();
    redrawScenePreview();
    redrawRollPreview();
    redrawWinnerPreview();
    QApplication::restoreOverrideCursor();
}

void TfrmSetup::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(qMin(1100, area.width() - 20), qMin(780, area.height() - 40));
        move(area.center() - rect().center());
    }
    LoadOptions();
    QDialog::showEvent(event);
    // The previews take the size of their frames, known once laid out.
    QTimer::singleShot(0, this, [this]() {
        showScenePreview();
        redrawRollPreview();
        redrawWinnerPreview();
    });
}

void TfrmSetup::showScenePreview()
{
    if (m_sceneShot.isNull()) {
        return;
    }
    m_scenePreview->setPixmap(
        m_sceneShot.scaled(m_scenePreview->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmSetup::storeControls(TSystemSettings& s) const
{
    s.ThemeSkin = quint8(qMax(0, m_skin->currentIndex()));
    s.ThemeSkinHue = m_hue->value();
    s.BackgroundPicture = m_background->currentText();
    s.BackPictureMode = quint8(m_pictureMode->currentIndex());
    s.MainTitle = m_mainTitle->text();
    s.SubTitle = m_subTitle->text();
    s.HideTaskBar = quint8(m_hideTaskBar->currentIndex());
    s.ExpandMonitor = m_expandMonitor->isEnabled() && m_expandMonitor->isChecked();
    s.SceneTemplate = currentTemplate();

    s.LotteryOrder = quint8(m_lotteryOrder->currentIndex());
    s.DefaultPicture = m_defaultPicture->currentText();
    s.EachWinningOnce = m_eachOnce->isChecked();
    s.VerifiableDraw = m_verifiable->isChecked();
    if (m_prizeEditor) {
        const TfrmPrizeAdvancedEdit* advanced = m_prizeEditor->advancedDialog();
        s.RandomDefaultList = advanced->RandomDefaultList();
        s.SpecificSwitchMode = quint8(advanced->SpecificSwitchMode());
        s.AutoDelSpecificList = advanced->AutoDelSpecificList();
    }

    s.LotteryDispMode = quint8(m_dispMode->currentIndex());
    s.RefreshSpeed = quint8(m_speed->value());
    s.ExpandDisplayArea = quint8(m_expandArea->currentIndex());
    s.MaxDisplayCount = m_maxDisplay->value();
    s.CaptionVisible = m_captionVisible->isChecked();
    s.TextListFont = FontToString(m_work->fonts[kTextFont]);
    s.TextListEffect = EffectToString(m_work->effects[kTextFont]);
    s.TextListColor = colourOf(m_cellColour);
    s.TextListAlpha = quint8(m_cellAlpha->value());
    s.TextListSpacing = quint8(m_cellSpacing->value());
    s.ReplaceEnabled = m_replace->isChecked();
    s.ReplaceStart = quint8(m_replaceStart->value());
    s.ReplaceEnd = quint8(m_replaceEnd->value());
    s.ReplaceChar = m_replaceChar->text();
    s.InterceptEnabled = m_intercept->isChecked();
    s.InterceptStart = quint8(m_interceptStart->value());
    s.InterceptEnd = quint8(m_interceptEnd->value());
    s.WinnerListNotFormat = m_notFormat->isChecked();
    s.TextListAlign = quint8(m_textAlign->currentIndex());
    s.TextListLayout = quint8(m_textLayout->currentIndex());
    s.TextListOffsetX = m_offsetX->value();
    s.TextListOffsetY = m_offsetY->value();

    s.WinnerTitleFont = FontToString(m_work->fonts[kTitleFont]);
    s.WinnerTitleEffect = EffectToString(m_work->effects[kTitleFont]);
    s.WinnerListFont = FontToString(m_work->fonts[kListFont]);
    s.WinnerListEffect = EffectToString(m_work->effects[kListFont]);
    s.WinnerTitleColor1 = colourOf(m_titleBack1);
    s.WinnerTitleColor2 = colourOf(m_titleBack2);
    s.WinnerTitleAlpha = quint8(m_titleAlpha->value());
    s.WinnerTitleStyle = quint8(m_titleStyle->currentIndex());
    s.WinnerListColor1 = colourOf(m_listBack1);
    s.WinnerListColor2 = colourOf(m_listBack2);
    s.WinnerListAlpha1 = quint8(m_listAlpha1->value());
    s.WinnerListAlpha2 = quint8(m_listAlpha2->value());
    s.WinnerListStyle = quint8(m_listStyle->currentIndex());
    s.WinnerListAlign = quint8(m_listAlign->currentIndex());
    s.WinnerListRecNo = m_recNo->isChecked();
    s.WinnerListMaxCols = quint8(m_maxCols->value());
    s.WinnerBackColor = colourOf(m_backColour);
    s.WinnerBackAlpha = quint8(m_backAlpha->value());
    m_winnerOptions->StoreInto(s);

    s.StartMusic = m_sounds[0]->currentText();
    s.EndMusic = m_sounds[1]->currentText();
    s.WinnerMusic = m_sounds[2]->currentText();
    s.BackMusic = m_sounds[3]->currentText();
    s.BackMusicLoop = m_backLoop->isChecked();

    s.AutoPrintEnabled = m_autoPrint->isChecked();
    s.AutoPrintMode = quint8(m_printMode->currentIndex());
    s.AutoPrintCopies = m_printCopies->value();
    s.AutoExportEnabled = m_autoExport->isChecked();
    s.AutoExportMode = quint8(m_exportMode->currentIndex());
    s.AutoExportPath =
        m_exportPath->text().trimmed().isEmpty() ? TSystemSettings::DefaultAutoExportPath() : m_exportPath->text();
    s.AutoStopEnabled = m_autoStop->isChecked();
    s.AutoStopTime = m_autoStopTime->time();
    s.NotContinueState = m_notContinue->isChecked();
    s.StopMinInterva = m_stopMin->value();
    s.ContinueMinInterval = m_continueMin->value();

    if (m_adminEdited && m_adminPassword->text() != kKeptPassword) {
        s.AdminPassword = m_adminPassword->text();
    }
    if (m_userEdited && m_userPassword->text() != kKeptPassword) {
        s.UserPassword = m_userPassword->text();
    }
    s.AutoLockEnabled = m_autoLock->isChecked();
    const QTime wait = m_lockWait->time();
    s.LockWaitTime = QTime(wait.hour(), wait.minute(), wait.second());
    s.LoginAuthenticate = m_auth[0]->isChecked();
    s.ExitAuthenticate = m_auth[1]->isChecked();
    s.NewTaskAuthenticate = m_auth[2]->isChecked();
    s.UserListAuthenticate = m_auth[3]->isChecked();
    s.HidePrizeAdvancedBt = m_hideAdvancedBt->isChecked();
}

bool TfrmSetup::CommitOptions(TSender sender)
{
    TPrizes prizes;
    QString error;
    if (!PrizeRows::ToPrizes(prizeRows(), &prizes, &error)) {
        m_show(error);
        m_tabs->setCurrentIndex(1);
        return false;
    }
    // Winner rows know their prize by position and title: a prize moved,
    // removed or renamed after it was drawn, or a changed drawn count, would
    // hand its winners to another prize, and the next start would refuse the
    // file. Say so here, while the rows can still be put back.
    if (m_data.databaseOpen()) {
        QStringList problems;
        if (!TDrawAudit::CheckPrizes(prizes, m_data.database()->connection(), &problems, &error)) {
            m_show(QStringLiteral("无法核对奖项与中奖记录，奖项没有保存：\n") + error);
            m_tabs->setCurrentIndex(1);
            return false;
        }
        if (!problems.isEmpty()) {
            m_show(QStringLiteral("奖项设置与已保存的中奖记录不符，没有保存：\n") + problems.join(u'\n')
                   + QStringLiteral("\n\n已抽取的奖项不能移动、删除或改名；请先在中奖名单管理中清除其中奖记录。"));
            m_tabs->setCurrentIndex(1);
            return false;
        }
    }
    m_data.prizes() = prizes;
    TSystemSettings& s = m_data.settings();
    storeControls(s);
    if (sender != TSender::Export && m_main) {
        m_main->SetExpandMonitor(s.ExpandMonitor);
        m_main->ApplyOptions();
    }
    QStringList failures;
    if (!m_data.SaveSettings(&error)) {
        failures << error;
    }
    if (!m_data.SavePrizes(&error)) {
        failures << error;
    }
    // What is on screen now is what was saved: a later Cancel keeps it.
    m_saved->ThemeSkin = s.ThemeSkin;
    m_saved->ThemeSkinHue = s.ThemeSkinHue;
    m_saved->HideSceneObjects = s.HideSceneObjects;
    m_saved->SceneTextOption = s.SceneTextOption;
    m_saved->BackPictureMode = s.BackPictureMode;
    m_saved->MainTitle = s.MainTitle;
    m_saved->SubTitle = s.SubTitle;
    m_saved->HotKeys = m_data.shortCuts().toText();
    m_saved->ExpandMonitor = s.ExpandMonitor;
    m_adminOnEntry = s.AdminPassword.isEmpty() ? QString() : kKeptPassword;
    m_userOnEntry = s.UserPassword.isEmpty() ? QString() : kKeptPassword;
    m_adminPassword->setText(m_adminOnEntry);
    m_userPassword->setText(m_userOnEntry);
    m_adminEdited = m_userEdited = false;
    if (QString signInError; !m_signInPage->Commit(&signInError)) {
        failures << signInError;
    }
    if (!failures.isEmpty()) {
        m_show(QStringLiteral("设置保存失败：\n") + failures.join(u'\n'));
        return false;
    }
    return true;
}

void TfrmSetup::applyLookNow()
{
    if (m_main) {
        m_main->ApplySkin();
    }
}

void TfrmSetup::reloadMainScene()
{
    if (m_main && m_main->scene()) {
        m_main->scene()->ApplyAppearance(true);
    }
}

void TfrmSetup::restoreLook()
{
    TSystemSettings& s = m_data.settings();
    s.ThemeSkin = m_saved->ThemeSkin;
    s.ThemeSkinHue = m_saved->ThemeSkinHue;
    s.HideSceneObjects = m_saved->HideSceneObjects;
    s.SceneTextOption = m_saved->SceneTextOption;
    s.BackPictureMode = m_saved->BackPictureMode;
    s.MainTitle = m_saved->MainTitle;
    s.SubTitle = m_saved->SubTitle;
    m_data.shortCuts().fromText(m_saved->HotKeys);
    applyLookNow();
    reloadMainScene();
}

void TfrmSetup::reject()
{
    restoreLook();
    QDialog::reject();
}

void TfrmSetup::done(int result)
{
    stopPreview();
    m_sceneShot = QPixmap();
    QDialog::done(result);
}

// ---------------------------------------------------------------- prizes

void TfrmSetup::setRow(QTreeWidgetItem* item, const QStringList& row)
{
    for (int c = 0; c < PrizeRows::colCount; ++c) {
        item->setText(c, row.value(c));
    }
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
}

void TfrmSetup::readPrizeListNames()
{
    QHash<int, QString> names;
    QString failure;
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
    m_prizes->viewport()->update();
}

QList<QStringList> TfrmSetup::prizeRows() const
{
    QList<QStringList> rows;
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

QPushButton* TfrmSetup::prizeButton(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TfrmSetup::updatePrizeButtons()
{
    const int row = m_prizes->currentItem() ? m_prizes->indexOfTopLevelItem(m_prizes->currentItem()) : -1;
    const bool selected = row >= 0 && m_prizes->currentItem()->isSelected();
    prizeButton(QStringLiteral("btPrizeEdit"))->setEnabled(selected);
    prizeButton(QStringLiteral("btPrizeDelete"))->setEnabled(selected);
    prizeButton(QStringLiteral("btPrizeUp"))->setEnabled(selected && row > 0);
    prizeButton(QStringLiteral("btPrizeDown"))->setEnabled(selected && row < m_prizes->topLevelItemCount() - 1);
    prizeButton(QStringLiteral("btPrizeClear"))->setEnabled(m_prizes->topLevelItemCount() > 0);
}

bool TfrmSetup::runPrizeEditor(QStringList* row, int editedRow)
{
    if (!m_prizeEditor) {
        m_show(QStringLiteral("奖项编辑窗口不可用。"));
        return false;
    }
    QStringList titles;
    for (const QStringList& r : prizeRows()) {
        titles << r.value(PrizeRows::colPrize);
    }
    m_prizeEditor->RefreshGroups();
    m_prizeEditor->SetMode(editedRow < 0 ? TfrmPrizeEdit::TMode::NewPrize : TfrmPrizeEdit::TMode::ChangePrize, titles,
                           editedRow);
    TPrize prize;
    if (editedRow < 0) {
        prize.Total = 0;
    } else {
        TPrizes one;
        QString error;
        if (!PrizeRows::ToPrizes({*row}, &one, &error)) {
            m_show(error);
            return false;
        }
        prize = one.first();
    }
    m_prizeEditor->LoadPrize(prize);
    if (editedRow < 0) {
        m_prizeEditor->eachDrawEdit()->clear();
    }
    if (m_prizeEditor->exec() != QDialog::Accepted) {
        return false;
    }
    TPrize edited;
    m_prizeEditor->ReadPrize(&edited);
    *row = PrizeRows::FromPrize(edited);
    // The editor may have been the first to see a new list.
    readPrizeListNames();
    return true;
}

void TfrmSetup::AddPrize()
{
    QStringList row;
    if (!runPrizeEditor(&row, -1)) {
        return;
    }
    auto* item = new QTreeWidgetItem(m_prizes);
    setRow(item, row);
    m_prizes->setCurrentItem(item);
    m_prizes->scrollToItem(item);
    updatePrizeButtons();
}

void TfrmSetup::EditPrize()
{
    QTreeWidgetItem* item = m_prizes->currentItem();
    if (!item) {
        return;
    }
    const int index = m_prizes->indexOfTopLevelItem(item);
    QStringList row = prizeRows().value(index);
    if (runPrizeEditor(&row, index)) {
        setRow(item, row);
    }
}

void TfrmSetup::DeletePrize()
{
    QTreeWidgetItem* item = m_prizes->currentItem();
    if (!item) {
        return;
    }
    if (m_confirm(QStringLiteral("确定删除奖项 ") + quoted(item->text(PrizeRows::colPrize)) + QStringLiteral("？"))) {
        delete item;
        updatePrizeButtons();
    }
}

void TfrmSetup::ClearPrizes()
{
    if (m_prizes->topLevelItemCount() > 0 && m_confirm(QStringLiteral("确定清空所有奖项？"))) {
        m_prizes->clear();
        updatePrizeButtons();
    }
}

void TfrmSetup::MovePrize(int delta)
{
    QTreeWidgetItem* item = m_prizes->currentItem();
    if (!item) {
        return;
    }
    const int from = m_prizes->indexOfTopLevelItem(item);
    const int to = from + delta;
    if (to < 0 || to >= m_prizes->topLevelItemCount()) {
        return;
    }
    m_prizes->takeTopLevelItem(from);
    m_prizes->insertTopLevelItem(to, item);
    m_prizes->setCurrentItem(item);
    updatePrizeButtons();
}

// ---------------------------------------------------------------- templates

void TfrmSetup::updateTemplateActions()
{
    const bool selected = !currentTemplate().isEmpty();
    m_btEditTemplate->setEnabled(selected);
    const QList<QAction*> actions = m_templateMenu->actions();
    for (int i = 0; i < actions.size() && i < 5; ++i) {
        actions[i]->setEnabled(selected);
    }
}

bool TfrmSetup::askNewTemplateName(const QString& caption, const QString& prompt, QString* name, const QString& initial)
{
    QString text = initial;
    if (!m_input(caption, prompt, text)) {
        return false;
    }
    text = text.trimmed();
    QStringList names;
    for (int i = 0; i < m_template->count(); ++i) {
        names << m_template->itemText(i);
    }
    if (!initial.isEmpty()) {
        if (text == initial) {
            return false;
        }
        names.removeAll(initial);
    }
    QString message;
    if (!TemplateFiles::CheckNewName(names, text, &message)) {
        m_show(message);
        return false;
    }
    *name = text;
    return true;
}

void TfrmSetup::EditTemplate()
{
    const QString name = currentTemplate();
    if (name.isEmpty()) {
        return;
    }
    if (!designerLauncher()) {
        m_show(QStringLiteral("场景设计器在此版本中不可用，无法编辑模板。"));
        return;
    }
    if (designerLauncher()(this, name, m_background->currentText())) {
        redrawScenePreview();
    }
}

void TfrmSetup::NewTemplate()
{
    if (!designerLauncher()) {
        m_show(QStringLiteral("场景设计器在此版本中不可用，无法新建模板。"));
        return;
    }
    QString name;
    if (!askNewTemplateName(QStringLiteral("新建模板"), QStringLiteral("新建模板名称："), &name)) {
        return;
    }
    if (designerLauncher()(this, name, m_background->currentText())) {
        fillTemplates(name);
        redrawScenePreview();
    }
}

void TfrmSetup::CopyTemplate()
{
    const QString from = currentTemplate();
    QString name;
    if (from.isEmpty()
        || !askNewTemplateName(QStringLiteral("复制模板"), QStringLiteral("复制到新模板名称："), &name)) {
        return;
    }
    QString error;
    if (!TemplateFiles::Copy(templateFolder(), from, name, &error)) {
        m_show(QStringLiteral("模板复制失败：") + error);
        return;
    }
    fillTemplates(name);
    redrawScenePreview();
    m_show(QStringLiteral("模板复制完成！"));
}

void TfrmSetup::DeleteTemplate()
{
    const QString name = currentTemplate();
    if (name.isEmpty() || !m_confirm(QStringLiteral("确定删除模板") + quoted(name) + QStringLiteral("？"))) {
        return;
    }
    QString error;
    if (!TemplateFiles::Remove(templateFolder(), name, &error)) {
        m_show(error);
        return;
    }
    fillTemplates(QString());
    redrawScenePreview();
}

void TfrmSetup::RenameTemplate()
{
    const QString from = currentTemplate();
    QString name;
    if (from.isEmpty()
        || !askNewTemplateName(QStringLiteral("更改模板名称"), QStringLiteral("将模板名称更名为："), &name, from)) {
        return;
    }
    QString error;
    if (!TemplateFiles::Rename(templateFolder(), from, name, &error)) {
        m_show(error);
        return;
    }
    fillTemplates(name);
    redrawScenePreview();
}

void TfrmSetup::ExportTemplate()
{
    const QString name = currentTemplate();
    if (name.isEmpty()) {
        return;
    }
    const QString file = m_saveChooser(QStringLiteral("导出模板"), kTemplateFilter, name + QStringLiteral(".xmb"));
    if (file.isEmpty()) {
        return;
    }
    QString error;
    if (!TemplateFiles::ExportTo(templateFolder(), name, file, &error)) {
        m_show(QStringLiteral("模板导出失败：") + error);
        return;
    }
    m_show(QStringLiteral("模板导出成功！"));
}

void TfrmSetup::ImportIntoCurrentTemplate()
{
    const QString name = currentTemplate();
    if (name.isEmpty()) {
        return;
    }
    const QString file = m_openChooser(QStringLiteral("导入模板"), kTemplateFilter);
    if (file.isEmpty()
        || !m_confirm(QStringLiteral("确定将文件导入到当前模板") + quoted(name)
                      + QStringLiteral("中？导入后原模板内容将被清除！"))) {
        return;
    }
    QString error;
    if (!TemplateFiles::ImportFrom(file, templateFolder(), name, &error)) {
        m_show(QStringLiteral("模板导入失败：") + error);
        return;
    }
    redrawScenePreview();
    m_show(QStringLiteral("模板导入成功！"));
}

void TfrmSetup::ImportAsNewTemplate()
{
    const QString file = m_openChooser(QStringLiteral("导入模板"), kTemplateFilter);
    QString name;
    if (file.isEmpty()
        || !askNewTemplateName(QStringLiteral("导入新建模板"), QStringLiteral("导入新建模板名称："), &name)) {
        return;
    }
    QString error;
    if (!TemplateFiles::ImportFrom(file, templateFolder(), name, &error)) {
        m_show(QStringLiteral("模板导入失败：") + error);
        return;
    }
    fillTemplates(name);
    redrawScenePreview();
    m_show(QStringLiteral("模板导入成功！"));
}

// ---------------------------------------------------------------- looks

void TfrmSetup::showColour(QPushButton* button, int colour)
{
    button->setProperty("colour", colour);
    QPixmap swatch(28, 14);
    swatch.fill(toQColor(colour));
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

int TfrmSetup::colourOf(const QPushButton* button)
{
    return button->property("colour").toInt();
}

QColor TfrmSetup::colourAt(const QPushButton* button, const QSpinBox* alpha)
{
    QColor colour = toQColor(colourOf(button));
    colour.setAlpha(alpha->value() * 255 / 100);
    return colour;
}

void TfrmSetup::chooseColour(QPushButton* button)
{
    const QColor c = QColorDialog::getColor(toQColor(colourOf(button)), this, QStringLiteral("颜色"));
    if (c.isValid()) {
        showColour(button, fromQColor(c));
    }
}

void TfrmSetup::fontSizeTyped(int which, const QString& text)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    if (ok && size >= 4 && size <= 200) {
        m_work->fonts[which].setSize(size);
        which == kTextFont ? redrawRollPreview() : redrawWinnerPreview();
    }
}

void TfrmSetup::editFont(int which)
{
    TFont& font = m_work->fonts[which];
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, TAFont::toQFont(font), this, QStringLiteral("字体"));
    if (!ok) {
        return;
    }
    TakeChosenFont(chosen, font);
    QComboBox* sizes[3] = {m_textSize, m_listSize, m_titleSize};
    m_loading = true;
    sizes[which]->setEditText(QString::number(font.size()));
    m_loading = false;
    which == kTextFont ? redrawRollPreview() : redrawWinnerPreview();
}

void TfrmSetup::editEffect(int which)
{
    TAEffect& effect = m_work->effects[which];
    TFont& font = m_work->fonts[which];
    const bool changed = effectEditor() ? effectEditor()(this, font, effect) : basicEffectEditor(this, effect);
    if (changed) {
        QComboBox* sizes[3] = {m_textSize, m_listSize, m_titleSize};
        QPushButton* colours[3] = {m_textColour, m_listColour, m_titleColour};
        m_loading = true;
        sizes[which]->setEditText(QString::number(font.size()));
        showColour(colours[which], font.color());
        m_loading = false;
        which == kTextFont ? redrawRollPreview() : redrawWinnerPreview();
    }
}

void TfrmSetup::ApplyPreset(int number)
{
    showPreset(WinnerPresets::Style(number), number);
}

void TfrmSetup::showWinnerColours(const TWinnerPreset& p)
{
    showColour(m_titleBack1, p.TitleColor1);
    showColour(m_titleBack2, p.TitleColor2);
    m_titleAlpha->setValue(p.TitleAlpha);
    m_titleStyle->setCurrentIndex(qMin(p.TitleStyle, 3));
    showColour(m_listBack1, p.ListColor1);
    showColour(m_listBack2, p.ListColor2);
    m_listAlpha1->setValue(p.ListAlpha1);
    m_listAlpha2->setValue(p.ListAlpha2);
    m_listStyle->setCurrentIndex(qMin(p.ListStyle, 5));
    showColour(m_backColour, p.BackColor);
    m_backAlpha->setValue(p.BackAlpha);
}

void TfrmSetup::showPreset(const TWinnerPreset& p, int presetIndex)
{
    m_loading = true;
    showWinnerColours(p);
    m_work->effects[kListFont].outline().setEnabled(p.Outline);
    m_work->effects[kListFont].shadow().setEnabled(p.Shadow);
    m_preset->setCurrentIndex(presetIndex);
    m_loading = false;
    redrawWinnerPreview();
}

void TfrmSetup::RestorePreset()
{
    const TSystemSettings& s = m_data.settings();
    TAEffect saved;
    StringToEffect(saved, s.WinnerListEffect);
    showPreset(WinnerPresets::FromSettings(s, saved.outline().enabled(), saved.shadow().enabled()), 0);
}

void TfrmSetup::updateAutoGroups()
{
    const bool print = m_autoPrint->isChecked();
    m_printMode->setEnabled(print);
    m_printCopies->setEnabled(print);
    const bool exporting = m_autoExport->isChecked();
    m_exportMode->setEnabled(exporting);
    m_exportPath->setEnabled(exporting);
    m_btBrowse->setEnabled(exporting);
    m_autoStopTime->setEnabled(m_autoStop->isChecked());
}

// ---------------------------------------------------------------- previews

void TfrmSetup::redrawScenePreview()
{
    if (m_loading) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
    QWidget host;
    host.resize(screenSize);
    TSystemSettings& s = m_data.settings();
    // The preview must not change the template the program uses.
    const QString keptTemplate = s.SceneTemplate;
    QString failure;
    {
        std::unique_ptr<IMainScene> scene = CreateMainScene(m_data, m_player, &host);
        if (scene) {
            scene->setMessageHooks([&failure](const QString& text) { failure = text; },
                                   [](const QString&) { return false; });
            scene->setHostForm(&host);
            scene->setTemplateName(currentTemplate());
            scene->setBackgroundPictureName(m_background->currentText());
            scene->ApplyAppearance(true);
            // Where no picture covers it the draw screen shows the main
            // window's maroon.
            QPalette palette = scene->scenePanel()->palette();
            palette.setColor(QPalette::Window, QColor(0x80, 0, 0));
            scene->scenePanel()->setPalette(palette);
            scene->scenePanel()->setAutoFillBackground(true);
            m_sceneShot = scene->scenePanel()->grab();
        }
    }
    s.SceneTemplate = keptTemplate;
    if (m_sceneShot.isNull()) {
        m_scenePreview->setText(QStringLiteral("无法生成场景预览"));
        return;
    }
    showScenePreview();
    m_scenePreview->setToolTip(failure);
}

QPixmap TfrmSetup::previewCanvas(const QSize& size) const
{
    // The scene as the audience sees it, or the draw screen's maroon before
    // it has been drawn.
    QPixmap pm(size);
    pm.fill(QColor(0x80, 0, 0));
    if (!m_sceneShot.isNull()) {
        QPainter bg(&pm);
        bg.drawPixmap(pm.rect(), m_sceneShot, QRect(QPoint(0, 0), m_sceneShot.size()));
    }
    return pm;
}

void TfrmSetup::redrawRollPreview()
{
    if (m_loading) {
        return;
    }
    TSystemSettings format = m_data.settings();
    format.ReplaceEnabled = m_replace->isChecked();
    format.ReplaceStart = quint8(m_replaceStart->value());
    format.ReplaceEnd = quint8(m_replaceEnd->value());
    format.ReplaceChar = m_replaceChar->text();
    format.InterceptEnabled = m_intercept->isChecked();
    format.InterceptStart = quint8(m_interceptStart->value());
    format.InterceptEnd = quint8(m_interceptEnd->value());
    const QString text = format.FormatDrawText(m_sampleText);

    OptionPreviews::TRollLook look;
    look.Font = m_work->fonts[kTextFont];
    look.Effect = m_work->effects[kTextFont];
    look.CellColor = colourOf(m_cellColour);
    look.CellAlpha = quint8(m_cellAlpha->value());
    look.Spacing = quint8(m_cellSpacing->value());
    look.Alignment = alignmentOf(m_textAlign->currentIndex());
    look.Layout = layoutOf(m_textLayout->currentIndex());
    look.OffsetX = m_offsetX->value();
    look.OffsetY = m_offsetY->value();
    // Room for the text at the chosen size: the display list shrinks a text
    // that does not fit, which is not what the preview is for.
    TAFont drawer;
    drawer.setEffect(look.Effect);
    const QSize measured = drawer.MeasureText(text, look.Font, 0, 0);
    const int spacing = look.Spacing;
    const QSize box = previewRoom(m_rollPreview, QSize(5, 5));
    const QSize size(qMax(measured.width() + 2 * spacing + 20 + qAbs(look.OffsetX), box.width()),
                     qMax(measured.height() + 2 * spacing + qAbs(look.OffsetY), box.height()));
    QPixmap pm = previewCanvas(size);
    QPainter p(&pm);
    OptionPreviews::PaintRoll(p, size, look, text);
    p.end();
    m_rollPreview->setPixmap(pm);
    m_rollPreview->resize(pm.size());
}

void TfrmSetup::redrawWinnerPreview()
{
    if (m_loading) {
        return;
    }
    const QString title = QStringLiteral("中奖名单标题");
    QStringList entries;
    for (int i = 1; i <= 4; ++i) {
        entries << (m_recNo->isChecked() ? QStringLiteral("(%1)%2").arg(i).arg(QStringLiteral("名单文字"))
                                         : QStringLiteral("名单文字"));
    }
    // The looks as the controls hold them now, through the winner window's
    // own reading of the settings.
    TSystemSettings shown = m_data.settings();
    storeControls(shown);
    if (!winnerListPainter()) {
        m_winnerPreview->setText(QStringLiteral("（此版本没有中奖名单预览）"));
        m_winnerPreview->adjustSize();
        return;
    }
    const QSize box = previewRoom(m_winnerPreview, QSize(21, 21));
    const QImage list = winnerListPainter()(shown, m_data.paths().CustomMediaPath, title, entries, box.width());
    QPixmap pm = previewCanvas(QSize(qMax(list.width(), box.width()), qMax(list.height(), box.height())));
    QPainter p(&pm);
    p.drawImage(0, 0, list);
    p.end();
    m_winnerPreview->setPixmap(pm);
    m_winnerPreview->resize(pm.size());
}

// ---------------------------------------------------------------- music

void TfrmSetup::playPreview(int row)
{
    if (!m_player) {
        m_show(QStringLiteral("没有可用的声音设备，无法试听。"));
        return;
    }
    const QString name = m_sounds[row]->currentText();
    if (name.isEmpty() || m_sounds[row]->currentIndex() == 0) {
        m_show(QStringLiteral("请先选择要试听的音乐。"));
        return;
    }
    const TAppPaths& p = m_data.paths();
    const QString folders[4] = {p.StartMusicPath, p.EndMusicPath, p.MusicPath, p.MusicPath};
    m_player->Stop();
    if (!m_player->Play(folders[row] + name, false)) {
        m_show(QStringLiteral("无法播放 ") + quoted(name));
        return;
    }
    m_playing->setText(QStringLiteral("正在播放：") + name);
    m_playTimer->start();
    updatePlayState();
}

void TfrmSetup::updatePlayState()
{
    if (!m_player) {
        return;
    }
    const bool playing = m_player->IsPlaying();
    const quint32 level = m_player->Level();
    m_levels[0]->setValue(playing ? int(level & 0x7FFF) : 0);
    m_levels[1]->setValue(playing ? int((level >> 16) & 0x7FFF) : 0);
    const qint64 length = m_player->Length();
    m_position->setRange(0, int(qMin<qint64>(length, INT_MAX)));
    if (!m_position->isSliderDown()) {
        m_position->setValue(int(qMin<qint64>(m_player->Position(), INT_MAX)));
    }
    m_btPlay->setEnabled(!playing && m_player->HasStream());
    m_btPause->setEnabled(playing);
    m_btStop->setEnabled(playing);
    m_position->setEnabled(playing);
    if (!playing) {
        m_playTimer->stop();
    }
}

void TfrmSetup::stopPreview()
{
    if (m_playTimer->isActive() && m_player) {
        m_player->Stop();
    }
    m_playTimer->stop();
    if (m_player) {
        updatePlayState();
    }
}

// ---------------------------------------------------------------- configuration

bool TfrmSetup::ExportConfig()
{
    const QString file = m_saveChooser(QStringLiteral("导出配置"), kConfigFilter, QString());
    if (file.isEmpty()) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!CommitOptions(TSender::Export)) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    QString error;
    const bool ok = ConfigPack::ExportConfiguration(m_data, file, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        m_show(QStringLiteral("配置文件导出失败！\n") + error);
        return false;
    }
    m_show(QStringLiteral("配置文件导出成功！"));
    return true;
}

bool TfrmSetup::ImportConfig()
{
    const QString file = m_openChooser(QStringLiteral("导入配置"), kConfigFilter);
    if (file.isEmpty()) {
        return false;
    }
    // A pack that cannot be read is named by the ordinary import below.
    QList<TPackEntry> entries;
    if (ReadPackDirectory(file, &entries, nullptr) && ConfigPack::CarriesWindowsEraDatabase(entries)) {
        return ImportWindowsEraConfig(file);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConfigPack::TImportResult result;
    QString error;
    const bool ok = ConfigPack::ImportConfiguration(
        m_data, file,
        [this](const QStringList& lines) {
            QApplication::restoreOverrideCursor();
            const bool keep = m_confirm(QStringLiteral("导入的配置中有以下快捷应用会启动程序：\n\n") + lines.join(u'\n')
                                        + QStringLiteral("\n\n确定启用这些快捷应用吗？选择“否”将删除它们。"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return keep;
        },
        &result, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        m_show(QStringLiteral("配置文件导入失败！\n") + error);
        // A refused import changed nothing; the controls still hold the edits.
        return false;
    }
    LoadOptions();
    // The imported settings are on disk; the main window shows them now.
    if (m_main) {
        m_main->ApplyOptions();
    }
    m_show(
        QStringLiteral("配置文件导入成功！\n原配置已备份到 \"%1\"").arg(QDir::toNativeSeparators(result.backupFolder))
        + (result.logWarning.isEmpty() ? QString() : u'\n' + result.logWarning));
    return true;
}

bool TfrmSetup::ImportWindowsEraConfig(const QString& packFile)
{
    if (!m_confirm(QStringLiteral(
            "所选配置文件来自旧版抽奖软件（含有旧版抽奖数据库 \"Data\\Corvadata.mdb\"）。\n\n"
            "导入时会先把它转换为本软件的格式，然后用转换后的旧数据替换本次活动的抽奖名单、中奖名单、"
            "系统设置、奖项设置、抽奖记录和场景模板，并导入其中的图片和音乐。"
            "被替换的文件会先备份到 \"Data\\Backup\" 下以日期命名的文件夹中；转换失败时不改动任何文件。\n\n"
            "确定转换并导入吗？"))) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TSceneTemplateVocabulary vocabulary;
    TMigrationOptions options;
    options.callerHoldsTargetLock = true;
    options.vocabulary = &vocabulary;
    options.openSource = m_migrationSource;
    ConfigPack::TImportResult result;
    TMigrationReport report;
    QString error;
    const bool ok = ConfigPack::ImportWindowsEraConfiguration(
        m_data, packFile, options,
        [this](const QStringList& lines) {
            QApplication::restoreOverrideCursor();
            const bool keep = m_confirm(QStringLiteral("导入的配置中有以下快捷应用会启动程序：\n\n") + lines.join(u'\n')
                                        + QStringLiteral("\n\n确定启用这些快捷应用吗？选择“否”将删除它们。"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return keep;
        },
        &result, &report, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        m_reportViewer(QStringLiteral("旧版配置导入失败"),
                       QStringLiteral("配置文件导入失败！\n") + error
                           + (result.unchanged
                                  ? QStringLiteral("\n\n本次活动的抽奖名单、中奖名单、设置、奖项和模板都没有改动。")
                                  : QString()));
        return false;
    }
    LoadOptions();
    if (m_main) {
        m_main->ApplyOptions();
    }
    m_reportViewer(QStringLiteral("旧版配置转换报告"),
                   QStringLiteral("配置文件导入成功！\n被替换的文件已备份到 \"%1\"\n\n")
                           .arg(QDir::toNativeSeparators(result.backupFolder))
                       + (result.logWarning.isEmpty() ? QString() : result.logWarning + QStringLiteral("\n\n"))
                       + MigrationReportText(report));
    return true;
}

void TfrmSetup::exportClicked()
{
    ExportConfig();
}

void TfrmSetup::importClicked()
{
    ImportConfig();
}
