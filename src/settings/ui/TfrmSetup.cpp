// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TfrmSetup.h"

#include "core/TfrmPublic.h"
#include "core/db/TLotteryDatabase.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawAudit.h"
#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "core/ui/TWaitCursor.h"
#include "settings/TPrizeRows.h"
#include "settings/ui/IOptionsHost.h"
#include "settings/ui/TAdvancedOptionsPage.h"
#include "settings/ui/TConfigTransfer.h"
#include "settings/ui/TDrawOptionsPage.h"
#include "settings/ui/TExtraOptionsPage.h"
#include "settings/ui/TLookOptionsPage.h"
#include "settings/ui/TMusicOptionsPage.h"
#include "settings/ui/TPrizeOptionsPage.h"
#include "settings/ui/TWinnerOptionsPage.h"
#include "settings/ui/TfrmSceneOptionSetup.h"
#include "settings/ui/TfrmWinnerOptionSetup.h"
#include "signin/ui/TSignInOptionsPage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// The look the main window shows while the dialog is open, as it was when
// the dialog showed or last committed.
struct TfrmSetup::TLookState
{
    // ThemeSkin through SubTitle mirror the settings fields of the same name, while HotKeys holds
    // the shortcut list as the text from toText so that restoreLook can hand it back through
    // fromText.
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

namespace {

} // namespace

// The prompt hooks are filled in before any page or the transfer helper is built, so every page
// receives working defaults; setHooks, setFileChoosers and the other setters can replace them
// afterwards.
TfrmSetup::TfrmSetup(TfrmPublic& data, TOptionsServices services, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_services(std::move(services))
    , m_saved(std::make_unique<TLookState>())
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("系统选项设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Plain messages use the Information icon and are parented to this dialog, so they stay in
    // front of it.
    m_prompts.show = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Information, this); };
    m_prompts.reportViewer = [this](const QString& title, const QString& text) { ShowReport(this, title, text); };
    m_prompts.confirm = [this](const QString& text) {
        return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this);
    };
    m_prompts.input = [this](const QString& caption, const QString& prompt, QString& text) {
        return TSharedDialogs::InputText(caption, prompt, text, this);
    };
    // The default suffix follows the filter: a filter mentioning "xmb" gets "xmb" and any other
    // gets "xpz". Cancelling returns an empty string, which callers read as "no file".
    m_prompts.saveChooser = [this](const QString& caption, const QString& filter, const QString& proposed) {
        QFileDialog dialog(this, caption, proposed, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(filter.contains(QStringLiteral("xmb")) ? QStringLiteral("xmb") : QStringLiteral("xpz"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    m_prompts.openChooser = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    // This counts the screens Qt knows of right now; setScreenCount can replace it so a test can
    // pretend a second monitor.
    m_prompts.screenCount = []() { return int(QGuiApplication::screens().size()); };
    // An export first commits with TSender::Export, so the settings file is current but the main
    // window is not re-applied; the second callback reloads every page through LoadOptions.
    m_transfer = std::make_unique<TConfigTransfer>(
        m_data, m_services, m_prompts, [this]() { return CommitOptions(TSender::Export); },
        [this]() { LoadOptions(); });

    // Both option dialogs must exist before the pages, because the look, draw and winner pages are
    // given them at construction.
    m_sceneOptions = new TfrmSceneOptionSetup(this);
    m_winnerOptions = new TfrmWinnerOptionSetup(m_data.paths().CustomMediaPath, this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcOptions"));
    m_lookPage = new TLookOptionsPage(m_data, m_services, m_prompts, m_sceneOptions, this);
    m_tabs->addTab(m_lookPage, QStringLiteral("界面(&G)"));
    m_prizePage = new TPrizeOptionsPage(m_data, m_services, m_prompts, this);
    m_tabs->addTab(m_prizePage, QStringLiteral("奖项(&P)"));
    // The draw and winner pages reuse the look page's sceneShot, so the look page has to be built
    // first.
    m_drawPage = new TDrawOptionsPage(m_data, m_services, m_prompts, m_winnerOptions, m_lookPage->sceneShot(), this);
    m_tabs->addTab(m_drawPage, QStringLiteral("抽奖显示(&D)"));
    // The winner page is given storePages so it can collect every page's current controls into a
    // settings record of its own.
    m_winnerPage = new TWinnerOptionsPage(
        m_data, m_services, m_winnerOptions, m_lookPage->sceneShot(), [this](TSystemSettings& s) { storePages(s); },
        this);
    m_tabs->addTab(m_winnerPage, QStringLiteral("中奖显示(&W)"));
    m_musicPage = new TMusicOptionsPage(m_data, m_services, m_prompts, m_showPlayer, this);
    m_tabs->addTab(m_musicPage, QStringLiteral("音乐(&M)"));
    m_extraPage = new TExtraOptionsPage(m_prompts, this);
    m_tabs->addTab(m_extraPage, QStringLiteral("扩展功能(&E)"));
    m_signInPage = new TSignInOptionsPage(m_data, m_services.signIn, this);
    m_tabs->addTab(m_signInPage, QStringLiteral("签到(&Q)"));
    m_advancedPage = new TAdvancedOptionsPage(
        m_data, m_prompts, [this]() { ExportConfig(); }, [this]() { ImportConfig(); }, this);
    m_tabs->addTab(m_advancedPage, QStringLiteral("高级(&A)"));

    m_btOk = TDialogParts::MakeButton(TDialogParts::OkText(), QStringLiteral("btOk"), this);
    m_btCancel = TDialogParts::MakeButton(TDialogParts::CancelText(), QStringLiteral("btCancel"), this);
    m_btApply = TDialogParts::MakeButton(QStringLiteral("应用(&U)"), QStringLiteral("btApply"), this);
    m_btOk->setDefault(true);
    // OK closes the dialog only after a successful commit; on failure CommitOptions has already
    // shown why and the dialog stays open.
    connect(m_btOk, &QPushButton::clicked, this, [this]() {
        if (CommitOptions(TSender::Ok)) {
            accept();
        }
    });
    // Apply ignores the result because CommitOptions reports its own failures, and the dialog
    // stays open either way.
    connect(m_btApply, &QPushButton::clicked, this, [this]() { CommitOptions(TSender::Apply); });
    connect(m_btCancel, &QPushButton::clicked, this, &TfrmSetup::reject);
    // While LoadOptions runs, m_loading keeps tab switches from redrawing previews off half-loaded
    // pages; LoadOptions draws them itself once every page is loaded.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this]() {
        if (!m_loading) {
            m_lookPage->showScenePreview();
            m_drawPage->redrawRollPreview();
            m_winnerPage->redrawWinnerPreview();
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
}

// The destructor is defaulted here, where TLookState and TConfigTransfer are complete types, as
// their unique_ptr members need.
TfrmSetup::~TfrmSetup() = default;

// An empty viewer is ignored, so ShowReport stays the fallback.
void TfrmSetup::setReportViewer(TReportViewer viewer)
{
    if (viewer) {
        m_prompts.reportViewer = std::move(viewer);
    }
}

// Opens a modal window and returns only once it is closed.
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
    // Copy always takes the whole report, whatever the user had selected, because it selects all
    // first.
    QObject::connect(copy, &QPushButton::clicked, view, [view]() {
        view->selectAll();
        view->copy();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Roomy for a long report, never larger than the screen it opens on.
    QSize size(720, 520);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // On an 800×480 available area the limit is 720×432, so the window becomes 720×432; on any
        // area of at least 800×578 it keeps 720×520.
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    }
    dialog.resize(size);
    dialog.exec();
}

// A null argument leaves the matching hook unchanged.
void TfrmSetup::setHooks(TShow show, TConfirm confirm, TInput input)
{
    if (show) {
        m_prompts.show = std::move(show);
    }
    if (confirm) {
        m_prompts.confirm = std::move(confirm);
    }
    if (input) {
        m_prompts.input = std::move(input);
    }
}

void TfrmSetup::setFileChoosers(TSaveChooser save, TOpenChooser open)
{
    if (save) {
        m_prompts.saveChooser = std::move(save);
    }
    if (open) {
        m_prompts.openChooser = std::move(open);
    }
}

void TfrmSetup::ShowPrizePage()
{
    m_tabs->setCurrentWidget(m_prizePage);
}

// Snapshots the live look settings and hot keys so that Cancel can put them back. It is taken on
// each load and after each commit.
void TfrmSetup::rememberLook()
{
    const TSystemSettings& s = m_data.settings();
    m_saved->ThemeSkin = s.ThemeSkin;
    m_saved->ThemeSkinHue = s.ThemeSkinHue;
    m_saved->HideSceneObjects = s.HideSceneObjects;
    m_saved->SceneTextOption = s.SceneTextOption;
    m_saved->BackPictureMode = s.BackPictureMode;
    m_saved->MainTitle = s.MainTitle;
    m_saved->SubTitle = s.SubTitle;
    m_saved->HotKeys = m_data.shortCuts().toText();
    m_saved->ExpandMonitor = s.ExpandMonitor;
}

// The sign-in page loads first and the snapshot is taken before any page loads, so it records the
// settings as they stood when the dialog opened.
void TfrmSetup::LoadOptions()
{
    const TWaitCursor wait;
    m_loading = true;
    const TSystemSettings& s = m_data.settings();
    m_signInPage->Load();
    rememberLook();
    m_lookPage->load(s);
    m_prizePage->load(s);
    m_drawPage->load(s);
    m_winnerPage->load(s);
    m_musicPage->load(s);
    m_extraPage->load(s);
    m_advancedPage->load(s);
    m_loading = false;
    m_lookPage->redrawScenePreview();
    m_drawPage->redrawRollPreview();
    m_winnerPage->redrawWinnerPreview();
}

// The dialog is at most 1100×780 and fits the primary screen's free area with a margin; on a
// 1366×728 area it becomes 1100×688, centred. Every showing reloads all pages from the current
// settings.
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
    QTimer::singleShot(0, this, [this]() { redrawPreviews(); });
}

// Redraws the same three previews as a tab change does.
void TfrmSetup::redrawPreviews()
{
    m_lookPage->showScenePreview();
    m_drawPage->redrawRollPreview();
    m_winnerPage->redrawWinnerPreview();
}

// Each page writes only its own fields into s, so the order only matters if two pages write the
// same field.
void TfrmSetup::storePages(TSystemSettings& s) const
{
    m_lookPage->store(s);
    m_prizePage->store(s);
    m_drawPage->store(s);
    m_winnerPage->store(s);
    m_musicPage->store(s);
    m_extraPage->store(s);
    m_advancedPage->store(s);
}

// Validates the prize rows and checks them against the saved winners, then stores them and every
// page into the live settings. Unless exporting, it applies them to the main window, then saves.
bool TfrmSetup::CommitOptions(TSender sender)
{
    TPrizes prizes;
    QString error;
    // Rows that do not convert stop the commit before anything changes, and the prize page is
    // brought to the front so the bad row is visible.
    if (!PrizeRows::ToPrizes(m_prizePage->prizeRows(), &prizes, &error)) {
        m_prompts.show(error);
        m_tabs->setCurrentWidget(m_prizePage);
        return false;
    }
    // Winner rows know their prize by position and title: a prize moved,
    // removed or renamed after it was drawn, or a changed drawn count, would
    // hand its winners to another prize, and the next start would refuse the
    // file. Say so here, while the rows can still be put back.
    if (m_data.databaseOpen()) {
        QStringList problems;
        // This branch means the check itself could not run, not that a prize failed it; nothing is
        // stored in either case.
        if (!TDrawAudit::CheckPrizes(prizes, m_data.database()->connection(), &problems, &error)) {
            m_prompts.show(QStringLiteral("无法核对奖项与中奖记录，奖项没有保存：\n") + error);
            m_tabs->setCurrentWidget(m_prizePage);
            return false;
        }
        if (!problems.isEmpty()) {
            m_prompts.show(
                QStringLiteral("奖项设置与已保存的中奖记录不符，没有保存：\n") + problems.join(u'\n')
                + QStringLiteral("\n\n已抽取的奖项不能移动、删除或改名；请先在中奖名单管理中清除其中奖记录。"));
            m_tabs->setCurrentWidget(m_prizePage);
            return false;
        }
    }
    // The in-memory prizes and settings change only after every check has passed.
    m_data.prizes() = prizes;
    TSystemSettings& s = m_data.settings();
    storePages(s);
    // Export skips the host so that exporting does not re-apply the options to the main window; a
    // missing host skips it as well.
    if (sender != TSender::Export && m_services.host) {
        m_services.host->SetExpandMonitor(s.ExpandMonitor);
        m_services.host->ApplyOptions();
    }
    QStringList failures;
    // Both saves are attempted even when the first fails, and every error is gathered into one
    // message.
    if (!m_data.SaveSettings(&error)) {
        failures << error;
    }
    if (!m_data.SavePrizes(&error)) {
        failures << error;
    }
    // What is on screen now is what was saved: a later Cancel keeps it.
    rememberLook();
    // The advanced page hears of the commit after the settings have been saved.
    m_advancedPage->committed(s);
    // Sign-in data is committed after the settings and prizes are written, so its failure is
    // reported with them but does not undo them.
    if (QString signInError; !m_signInPage->Commit(&signInError)) {
        failures << signInError;
    }
    if (!failures.isEmpty()) {
        m_prompts.show(QStringLiteral("设置保存失败：\n") + failures.join(u'\n'));
        return false;
    }
    return true;
}

// Writes the snapshot back into the live settings and shortcut list, then has the host re-apply
// the skin and reload the scene so the main window matches again.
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
    if (m_services.host) {
        m_services.host->ApplySkin();
        m_services.host->ReloadScene();
    }
}

// Esc, the title-bar close and the Cancel button all land here, so each of them undoes the live
// look changes.
void TfrmSetup::reject()
{
    restoreLook();
    QDialog::reject();
}

// Runs for both accept and reject, so music preview playback stops and the scene shot is dropped
// however the dialog ends.
void TfrmSetup::done(int result)
{
    m_musicPage->stopPreview();
    m_lookPage->forgetSceneShot();
    QDialog::done(result);
}

// The transfer helper owns the file dialog and format; this method only forwards to it.
bool TfrmSetup::ExportConfig()
{
    return m_transfer->ExportConfig();
}

bool TfrmSetup::ImportConfig()
{
    return m_transfer->ImportConfig();
}
