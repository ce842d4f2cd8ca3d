// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmMain.h"

#include "audio/IAudioPlayer.h"
#include "audio/ui/TfrmBassPlayer.h"
#include "core/TfrmPublic.h"
#include "core/db/TWinnerStore.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/settings/TSystemSettings.h"
#include "core/ui/TSharedDialogs.h"
#include "draw/dialogs/TaskDialogSupport.h"
#include "draw/task/IDrawCommands.h"
#include "draw/task/TSystemClock.h"
#include "mainwin/ui/IMainScene.h"
#include "mainwin/ui/IWinnerWindow.h"
#include "mainwin/ui/TAppMessageFilter.h"
#include "mainwin/ui/THelpWindow.h"
#include "mainwin/ui/TMainBottomBar.h"
#include "mainwin/ui/TMainMenuItem.h"
#include "mainwin/ui/TMainSceneFactory.h"
#include "mainwin/ui/TMainWinnerWindow.h"
#include "mainwin/ui/TfrmExpandMonitor.h"
#include "mainwin/ui/TfrmMarqueeWinner.h"
#include "periphery/ui/TfrmAbout.h"
#include "render/ui/TAButton.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TAPictureControl.h"
#include "render/ui/TATrackBar.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"
#include "render/ui/TPNGMenu.h"
#include "settings/TAutoLock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Window background colour, set on the palette below. SetExpandMonitor later reads the palette's
// Window colour, so the second monitor is filled with the same colour.
const QColor kMaroon(0x80, 0x00, 0x00);
constexpr TColor kWhite = 0xFFFFFF;
constexpr int kFormFontPixels = 12;
constexpr int kBackdropLabelPoints = 40;
// The menu overlaps the bar by a few pixels, as if it grew out of it.
constexpr int kMenuOverlap = 3;
constexpr TShortCut kSignInWallKey = 0x78; // F9

// Quantised so that repeated steps land on exact tenths and zero really is
// silence (and shows as muted).
double stepVolume(double volume, double step)
{
    // Steps are rounded to thousandths before clamping. For example, 0.3 plus 0.1 gives 0.4
    // exactly, 0.1 minus 0.1 gives exactly 0.0, and 0.95 plus 0.1 gives 1.05, which clamps to 1.0.
    return std::clamp(std::round((volume + step) * 1000.0) / 1000.0, 0.0, 1.0);
}

} // namespace

// Construction follows a fixed order. The picture source and template folder are set before any
// picture control is built. The bar and menu exist before ApplySkin styles them. The scene is
// created after the skin and then hosted here. The application-wide filter and the timer start
// last, once everything they touch exists.
TfrmMain::TfrmMain(TfrmPublic& data, IAudioPlayer* player, TSceneFactory sceneFactory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_data(data)
    , m_player(player)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("朔弦全能抽奖软件"));
    setMinimumSize(kMinWidth, kMinHeight);
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPixelSize(kFormFontPixels);
    setFont(formFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kMaroon);
    setPalette(pal);
    setAutoFillBackground(true);
    // Pointer moves reach the message filter even over elements that do not
    // track the mouse themselves.
    setMouseTracking(true);

    // These are the default hooks. SetMessageHooks and SetUrlOpener replace them, but only with
    // non-empty functions, so a usable hook is always in place.
    m_showMessage = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, this); };
    m_confirm = [this](const QString& text) { return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this); };
    m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    m_systemClock = std::make_unique<TSystemClock>();
    // The auto-lock counts on the system clock until SetClock swaps in another clock.
    m_autoLock = std::make_unique<TAutoLock>(*m_systemClock);
    m_lockSuspended = false;

    // Scene elements and bar controls find their pictures in this program
    // folder and the chosen skin.
    const TAppPaths paths = m_data.paths();
    TPictureSource source;
    // The folder is captured by value, so later changes to the paths do not reach this lookup.
    source.systemFile = [folder = paths.SystemMediaPath](const QString& name) { return folder + name; };
    // This lookup holds a reference to the data module, which is why the destructor clears the
    // picture source.
    source.skinFile = [&data](const QString& name) { return data.SkinFile(name); };
    TAGraphicControl::SetPictureSource(source);
    TAPictureControl::SetTemplateFolder(paths.TemplatePath);

    buildBackdrop();
    m_bar = new TMainBottomBar(this);
    buildTaskMenu();
    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action carries the prize index that PopupMenu1Popup stored in its data.
    connect(m_popupMenu1, &QMenu::triggered, this, [this](QAction* action) {
        if (m_scene) {
            m_scene->draw().ChoosePrize(action->data().toInt());
        }
    });
    connectBar();

    m_expandMonitor = new TfrmExpandMonitor(this);
    // This only handles the second monitor. Resizes of this window reload the scene through
    // FormResize.
    connect(m_expandMonitor, &TfrmExpandMonitor::Resized, this, [this]() {
        if (m_scene && m_sceneHost == m_expandMonitor) {
            m_scene->LoadScene();
        }
    });

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kTimerInterval);
    connect(m_timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    ApplySkin();

    // A supplied factory wins over CreateMainScene. Either may yield null, and every later use of
    // the scene checks for that.
    m_scene = sceneFactory ? sceneFactory(this) : CreateMainScene(m_data, m_player, this);
    if (m_scene) {
        // The scene drives the bar's draw buttons and the backdrop picture through these two
        // handlers.
        m_scene->setDrawButtonsHandler([this](bool visible) { SetDrawButtonsVisible(visible); });
        m_scene->setBackdropPictureHandler([this](const QString& file) { SetBackdropPicture(file); });
    }
    // Hosting here reparents the menu onto the scene panel and hides the backdrop. The draw
    // buttons start hidden until the scene asks for them.
    HostScene(this);
    SetDrawButtonsVisible(false);
    if (m_scene) {
        m_scene->ApplyAppearance(false);
    }

    if (m_player) {
        m_bar->spectrum()->setPlayer(m_player);
        // The bar's position and mute look follow every volume change the player reports,
        // including changes made elsewhere.
        connect(m_player, &IAudioPlayer::OnVolumeChange, this, &TfrmMain::syncVolumeBar);
        syncVolumeBar();
        // A missing sound device is told in the bar, never in a box that
        // would take the first keys of the show; the notice goes when a
        // later sound finds the device.
        m_bar->setSoundNotice(m_player->InitMessage());
        connect(m_player, &IAudioPlayer::OnInitMessage, m_bar, &TMainBottomBar::setSoundNotice);
        connect(m_player, &IAudioPlayer::OnOutputRestored, m_bar, [this]() { m_bar->setSoundNotice(QString()); });
    }

    // The filter sees events for the whole application. The destructor removes it before anything
    // else goes.
    m_messageFilter = new TAppMessageFilter(*this, m_data.settings());
    qApp->installEventFilter(m_messageFilter);
    m_timer1->start();
    // This runs after the scene and handlers exist, so the menu's enabled states reflect them from
    // the start.
    UpdateMenuItems();
}

TfrmMain::~TfrmMain()
{
    // The filter and timer go first, so no input or tick reaches the scene while it is being
    // destroyed.
    qApp->removeEventFilter(m_messageFilter);
    m_timer1->stop();
    // The menu may sit on the scene panel, which goes with the scene.
    m_menu->setParent(this);
    // The scene is destroyed explicitly, before the shared picture lookups are cleared below.
    m_scene.reset();
    // The picture lookup points into this window's data module.
    TAGraphicControl::SetPictureSource({});
    TAPictureControl::SetTemplateFolder({});
}

void TfrmMain::buildBackdrop()
{
    m_backdrop = new QWidget(this);
    m_backdrop->setObjectName(QStringLiteral("pnlBackdrop"));
    m_backdrop->setAutoFillBackground(true);
    // The backdrop stays hidden until HostScene finds no scene here to cover it.
    m_backdrop->hide();
    m_backdropImage = new TBImage(m_backdrop);
    m_backdropImage->setObjectName(QStringLiteral("imgBackdrop"));
    m_backdropImage->setStretch(true);
    m_backdropImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A configured background that is missing on disk leaves the image empty, without an error.
    const QString background = m_data.paths().MediaPath + m_data.settings().BackgroundPicture;
    if (QFileInfo::exists(background)) {
        m_backdropImage->setPictureName(background);
    }
    m_backdropLabel = new TBLabel(m_backdrop);
    m_backdropLabel->setObjectName(QStringLiteral("lbExpandMonitor"));
    m_backdropLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    TFont font;
    font.setName(QStringLiteral("宋体"));
    font.setSize(kBackdropLabelPoints);
    font.setColor(kWhite);
    m_backdropLabel->setTextFont(font);
    m_backdropLabel->setAutoSize(true);
    m_backdropLabel->setCaption(QStringLiteral("[抽奖界面显示在扩展显示器中]"));
    // The label only appears while the expand-monitor mode is on. SetExpandMonitor shows and hides
    // it.
    m_backdropLabel->hide();
}

// A null slot suits items that are wired elsewhere or never clicked. A null key name means the
// item shows no key from the hot-key table.
TMenubar* TfrmMain::addMenuItem(const QString& caption, void (TfrmMain::*slot)(), const char* keyName)
{
    auto* item = new TMainMenuItem(caption, m_menu);
    m_menu->AddItem(item);
    if (slot) {
        connect(item, &TMenubar::Click, this, slot);
    }
    if (keyName) {
        // The item's hot-key table index is looked up once here. The QPointer lets updateMenuKeys
        // skip an item that has been destroyed.
        m_menuKeys.append({QPointer<TMainMenuItem>(item), TShortCutList::indexOf(QString::fromLatin1(keyName))});
    }
    return item;
}

void TfrmMain::buildTaskMenu()
{
    m_menu = new TPNGMenu(this);
    m_menu->setObjectName(QStringLiteral("TaskMenu"));
    addMenuItem(QStringLiteral("打开当前抽奖任务"), &TfrmMain::OpenCurrentTask, "OpenTask");
    addMenuItem(QStringLiteral("重新开始抽奖任务"), &TfrmMain::RestartTask, "NewTask");
    addMenuItem(QStringLiteral("补抽中奖名额..."), &TfrmMain::AddedLottery, "AddedLottery");
    addMenuItem(QStringLiteral("增加临时奖项..."), &TfrmMain::AddTempPrize, "AddTempPrize");
    addMenuItem(QStringLiteral("显示中奖名单"), &TfrmMain::ShowWinners, "ShowWinners");
    // The wall's key is fixed: it is not in the editable hot-key table.
    auto* wall = static_cast<TMainMenuItem*>(addMenuItem(QStringLiteral("签到墙"), nullptr));
    wall->setKeyText(ShortCutToText(kSignInWallKey));
    connect(wall, &TMenubar::Click, this, [this]() { runDialog(TMainDialog::SignInWall); });
    addMenuItem(QStringLiteral("-"), nullptr);
    addMenuItem(QStringLiteral("系统选项设置"), &TfrmMain::Setup, "Setup");
    // Prize setup, help and about are given no key name, so their key text is never filled from
    // the table.
    addMenuItem(QStringLiteral("奖项设置"), &TfrmMain::PrizeSetup);
    addMenuItem(QStringLiteral("抽奖名单管理"), &TfrmMain::UserListEdit, "UserListEdit");
    addMenuItem(QStringLiteral("中奖名单管理"), &TfrmMain::WinningListEdit, "WinningListEdit");
    addMenuItem(QStringLiteral("-"), nullptr);
    addMenuItem(QStringLiteral("帮助和支持"), &TfrmMain::Help);
    addMenuItem(QStringLiteral("关于本软件"), &TfrmMain::About);
    addMenuItem(QStringLiteral("锁定屏幕"), &TfrmMain::LockScreen, "LockScreen");
    addMenuItem(QStringLiteral("退出系统"), &TfrmMain::Exit, "CloseSoft");
    m_menu->hide();
}

void TfrmMain::updateMenuKeys()
{
    // Key texts are re-read from the current table on each call. Since UpdateMenuItems calls this,
    // edited hot keys show the next time the menu opens.
    for (const auto& [item, index] : std::as_const(m_menuKeys)) {
        if (item) {
            item->setKeyText(ShortCutToText(m_data.shortCuts().value(index)));
        }
    }
    // The menu grows until every caption and key shows whole; the skin
    // picture stretches with it.
    int width = TPNGMenu::kDefaultWidth;
    for (int i = 0; i < m_menu->ItemCount(); ++i) {
        if (const auto* item = qobject_cast<const TMainMenuItem*>(m_menu->Item(i))) {
            width = std::max(width, item->preferredWidth() + TPNGMenu::kItemWidthMargin);
        }
    }
    // The menu only resizes on an actual change, and its height is kept.
    if (width != m_menu->width()) {
        m_menu->resize(width, m_menu->height());
    }
}

void TfrmMain::connectBar()
{
    connect(m_bar->menuButton(), &TAButton::OnClick, this, &TfrmMain::ToggleTaskMenu);
    connect(m_bar->prevButton(), &TAButton::OnClick, this, &TfrmMain::PrevPrize);
    connect(m_bar->choiceButton(), &TAButton::OnClick, this, &TfrmMain::ChoosePrize);
    connect(m_bar->nextButton(), &TAButton::OnClick, this, &TfrmMain::NextPrize);
    connect(m_bar->undoButton(), &TAButton::OnClick, this, [this]() { RunKeyAction(TMainKeyAction::UndoWinners); });
    connect(m_bar->printButton(), &TAButton::OnClick, this, [this]() { RunKeyAction(TMainKeyAction::PrintWinners); });
    connect(m_bar->playerButton(), &TAButton::OnClick, this, [this]() { runDialog(TMainDialog::ShowPlayer); });
    connect(m_bar, &TMainBottomBar::MuteClick, this, &TfrmMain::ToggleMute);
    connect(m_bar->windowButton(), &TAButton::OnClick, this, &TfrmMain::SwitchWindowMode);
    connect(m_bar->volumeBar(), &TATrackBar::OnChange, this, [this]() {
        // The position maps to a volume by dividing by the step count. With 20 steps, position 13
        // gives 0.65. The flag stops syncVolumeBar's own moves from echoing back into the player.
        if (m_player && !m_syncingVolume) {
            m_player->SetVolume(m_bar->volumeBar()->position() / double(TMainBottomBar::kVolumeSteps));
        }
    });
}

bool TfrmMain::Start()
{
    // The window covers the primary screen. With no primary screen it keeps its current geometry.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        setGeometry(screen->geometry());
    }
    // The window is shown and activated before the login prompt, so the prompt has a visible
    // owner. A false return means the login check failed.
    show();
    raise();
    activateWindow();
    if (m_data.settings().LoginAuthenticate && !askPassword(TPasswordLevel::User)) {
        return false;
    }
    return true;
}

// This is a linear search returning the first item with an exactly equal caption, or null.
// UpdateMenuItems depends on its captions matching buildTaskMenu's captions character for
// character.
TMenubar* TfrmMain::menuItem(const QString& caption) const
{
    for (int i = 0; i < m_menu->ItemCount(); ++i) {
        if (TMenubar* item = m_menu->Item(i); item && item->caption() == caption) {
            return item;
        }
    }
    return nullptr;
}

void TfrmMain::SetWinnerWindow(IWinnerWindow* window)
{
    // The window keeps its own pointer and the scene's pointer in step.
    m_winnerWindow = window;
    if (m_scene) {
        m_scene->setWinnerWindow(window);
    }
}

void TfrmMain::AttachPlayerWindow(TfrmBassPlayer& player)
{
    // The player takes the current hue now and every later hue through SkinApplied.
    player.SetHue(skinHue());
    connect(this, &TfrmMain::SkinApplied, &player, &TfrmBassPlayer::SetHue);
    AddKeySource(&player);
    // Both handlers call the player by reference, so it must outlive them or they must be cleared
    // with an empty handler.
    SetDialogHandler(TMainDialog::ShowPlayer, [&player]() { player.ShowPlayer(); });
    SetDialogHandler(TMainDialog::MusicOpen, [&player]() { player.OpenMusicFile(); });
}

void TfrmMain::AttachWinnerWindow(TfrmMarqueeWinner* window)
{
    // The wrapper is set even when the window is null. In that case only the signal wiring below
    // is skipped.
    m_ownWinnerWindow = std::make_unique<TMainWinnerWindow>(window);
    SetWinnerWindow(m_ownWinnerWindow.get());
    if (!window) {
        return;
    }
    connect(window, &TfrmMarqueeWinner::failed, this, [this](const QString& message) { showMessage(message); });
    connect(window, &TfrmMarqueeWinner::winnerListClosed, this, [this]() {
        if (m_scene) {
            m_scene->UpdateCustomVisibility();
        }
    });
    connect(window, &TfrmMarqueeWinner::returnToTaskRequested, this, [this]() {
        // When the winner window asks to return to the task, the current task reopens and this
        // window takes focus again.
        OpenCurrentTask();
        activateWindow();
    });
}

void TfrmMain::SetDialogHandler(TMainDialog dialog, std::function<void()> handler)
{
    // An empty handler removes the dialog. Each change re-runs UpdateMenuItems, so the menu item
    // that depends on it is enabled or disabled at once.
    if (handler) {
        m_dialogs[dialog] = std::move(handler);
    } else {
        m_dialogs.erase(dialog);
    }
    UpdateMenuItems();
}

bool TfrmMain::hasDialogHandler(TMainDialog dialog) const
{
    return m_dialogs.count(dialog) > 0;
}

void TfrmMain::SetPasswordCheck(TPasswordCheck check)
{
    m_passwordCheck = std::move(check);
    UpdateMenuItems();
}

void TfrmMain::SetClock(IClock& clock)
{
    // A fresh auto-lock replaces the old one. Activity noted so far is dropped, and counting
    // starts on the new clock.
    m_autoLock = std::make_unique<TAutoLock>(clock);
}

void TfrmMain::SetShortcutHandler(std::function<bool(TShortCut)> handler)
{
    m_shortcutHandler = std::move(handler);
}

void TfrmMain::AddKeySource(QWidget* window)
{
    // Null windows and duplicates are ignored. QPointer entries become null if their window is
    // destroyed.
    if (window && !isKeySource(window)) {
        m_keySources.append(QPointer<QWidget>(window));
    }
}

bool TfrmMain::isKeySource(const QWidget* window) const
{
    if (!window) {
        return false;
    }
    // Key sources are this window, the expand monitor, the winner window's top-level window, and
    // every window added through AddKeySource.
    if (window == this || window == m_expandMonitor) {
        return true;
    }
    if (m_winnerWindow && m_winnerWindow->widget() && m_winnerWindow->widget()->window() == window) {
        return true;
    }
    return std::any_of(m_keySources.cbegin(), m_keySources.cend(),
                       [window](const QPointer<QWidget>& source) { return source == window; });
}

void TfrmMain::SetMessageHooks(TShowMessage showMessage, TConfirmQuestion confirm)
{
    // The scene receives the hooks exactly as passed, empty ones included. This window keeps its
    // previous hook whenever a new one is empty.
    if (m_scene) {
        // The scene's messages and questions (the draw's errors, the
        // sample-data tip) go the same way as the window's own.
        m_scene->setMessageHooks(showMessage, confirm);
    }
    if (showMessage) {
        m_showMessage = std::move(showMessage);
    }
    if (confirm) {
        m_confirm = std::move(confirm);
    }
}

void TfrmMain::SetUrlOpener(std::function<bool(const QUrl&)> opener)
{
    if (opener) {
        m_openUrl = std::move(opener);
    }
}

void TfrmMain::showMessage(const QString& text)
{
    m_showMessage(text);
}

bool TfrmMain::confirm(const QString& text)
{
    return m_confirm(text);
}

// --- keys -------------------------------------------------------------------

bool TfrmMain::winnerWindowShowing() const
{
    return m_winnerWindow && m_winnerWindow->winnersShowing();
}

void TfrmMain::FormKeyUp(TShortCut key)
{
    // How a key resolves depends on the hot-key table, whether the winner list is showing, and the
    // HideTaskBar setting.
    const TMainKeyAction action =
        ResolveMainKey(key, m_data.shortCuts(), winnerWindowShowing(), m_data.settings().HideTaskBar);
    // F9 opens the sign-in wall unless the hot-key table gave it a meaning.
    if (action == TMainKeyAction::None && key == kSignInWallKey && hasDialogHandler(TMainDialog::SignInWall)) {
        runDialog(TMainDialog::SignInWall);
        return;
    }
    if (action == TMainKeyAction::None) {
        // Keys with no action go to the outside shortcut handler, if there is one. Otherwise they
        // are dropped.
        if (m_shortcutHandler) {
            m_shortcutHandler(key);
        }
        return;
    }
    RunKeyAction(action);
}

void TfrmMain::RunKeyAction(TMainKeyAction action)
{
    switch (action) {
    case TMainKeyAction::None:
        break;
    case TMainKeyAction::ToggleBar:
        ToggleBottomBar();
        break;
    case TMainKeyAction::PauseWinners:
        // A pause is only honoured once the list has scrolled beyond kPauseAfterScroll.
        if (m_winnerWindow && m_winnerWindow->scrollOffset() > kPauseAfterScroll) {
            m_winnerWindow->PauseWinners();
        }
        break;
    case TMainKeyAction::CloseWinners:
        if (m_winnerWindow) {
            m_winnerWindow->CloseWinnerList();
        }
        break;
    case TMainKeyAction::MainButton:
        if (m_scene) {
            m_scene->draw().PressMainButton();
        }
        break;
    case TMainKeyAction::NewTask:
        RestartTask();
        break;
    case TMainKeyAction::OpenTask:
        OpenCurrentTask();
        break;
    case TMainKeyAction::AddedLottery:
        AddedLottery();
        break;
    case TMainKeyAction::AddTempPrize:
        AddTempPrize();
        break;
    case TMainKeyAction::CloseTask:
        // Closing the task needs an active scene. Otherwise the key does nothing.
        if (m_scene && m_scene->active()) {
            m_scene->draw().CloseTask();
        }
        break;
    case TMainKeyAction::ShowWinners:
        ShowWinners();
        break;
    case TMainKeyAction::Setup:
        Setup();
        break;
    case TMainKeyAction::UserListEdit:
        UserListEdit();
        break;
    case TMainKeyAction::WinningListEdit:
        WinningListEdit();
        break;
    case TMainKeyAction::Minimizate:
        // The second monitor is minimised too, so the scene does not stay up on its own.
        if (m_expandMonitor->isVisible()) {
            m_expandMonitor->showMinimized();
        }
        showMinimized();
        break;
    case TMainKeyAction::CloseSoft:
        // The exit key asks for confirmation first. The menu's exit item calls Exit directly
        // without asking.
        if (confirm(QStringLiteral("确定退出抽奖系统？"))) {
            Exit();
        }
        break;
    case TMainKeyAction::LockScreen:
        LockScreen();
        break;
    case TMainKeyAction::ShowPlayer:
        runDialog(TMainDialog::ShowPlayer);
        break;
    case TMainKeyAction::MusicOpen:
        runDialog(TMainDialog::MusicOpen);
        break;
    case TMainKeyAction::MusicPlayPause:
        if (m_player) {
            // One key toggles play and pause according to the player's current state.
            if (m_player->IsPlaying()) {
                m_player->Pause();
            } else {
                m_player->Resume();
            }
        }
        break;
    case TMainKeyAction::MusicStop:
        if (m_player) {
            m_player->Stop();
        }
        break;
    case TMainKeyAction::IncVolume:
        if (m_player) {
            // Both volume keys go through stepVolume, so repeated presses stay on exact steps and
            // stop at 0 and 1.
            m_player->SetVolume(stepVolume(m_player->Volume(), kVolumeStep));
        }
        break;
    case TMainKeyAction::DecVolume:
        if (m_player) {
            m_player->SetVolume(stepVolume(m_player->Volume(), -kVolumeStep));
        }
        break;
    case TMainKeyAction::Mute:
        ToggleMute();
        break;
    case TMainKeyAction::WindowMode:
        SwitchWindowMode();
        break;
    case TMainKeyAction::PrevPrize:
        PrevPrize();
        break;
    case TMainKeyAction::NextPrize:
        NextPrize();
        break;
    case TMainKeyAction::ChoicePrize:
        ChoosePrize();
        break;
    case TMainKeyAction::UndoWinners:
        if (m_scene) {
            m_scene->draw().UndoLastRound();
        }
        break;
    case TMainKeyAction::PrintWinners:
        if (m_scene) {
            m_scene->PrintLastWinners();
        }
        break;
    }
}

// --- layout, skin, hosting --------------------------------------------------

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The scene follows the window to whichever screen it now covers.
    if (isVisible()) {
        FormResize();
    }
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormResize();
    // Hot keys work from the first moment, without a click into the window;
    // the window system takes the request only once the window is mapped.
    QTimer::singleShot(0, this, [this]() {
        if (isVisible() && !QApplication::activeModalWidget()) {
            activateWindow();
        }
    });
}

void TfrmMain::FormResize()
{
    const int w = width();
    const int h = height();
    m_backdrop->setGeometry(0, 0, w, h);
    m_backdropImage->setGeometry(0, 0, w, h);
    // The bar spans the full width along the bottom edge and is raised above the scene.
    m_bar->setGeometry(0, h - TMainBottomBar::kHeight, w, TMainBottomBar::kHeight);
    m_bar->raise();
    m_backdropLabel->AdjustSize();
    // The label is centred. For example, a 400-by-60 label in a 1920-by-1080 window lands at (760,
    // 510).
    m_backdropLabel->move((w - m_backdropLabel->width()) / 2, (h - m_backdropLabel->height()) / 2);
    // The menu's bottom sits at the bar's top, lowered by the overlap. For example, with h = 1080,
    // a 60-pixel bar and a 300-pixel menu, its top is at 1080 - 60 - 300 + 3 = 723.
    m_menu->move(m_bar->menuButton()->x(), h - TMainBottomBar::kHeight - m_menu->height() + kMenuOverlap);
    // The scene loads at the size the window shows with, not before.
    if (m_scene && m_sceneHost == this && isVisible()) {
        m_scene->LoadScene();
    }
}

void TfrmMain::ApplySkin()
{
    const int hue = m_data.settings().ThemeSkinHue;
    m_bar->ApplySkin(hue);
    if (m_player) {
        // The mute look is set again after the skin, because the skin restyles the bar's buttons.
        m_bar->setMuted(m_player->Muted());
    }
    m_menu->ApplySkin();
    // The bar receives the raw hue, while the menu's hue is clamped to 0..255. A setting of 300
    // gives the menu 255.
    m_menu->SetHue(quint8(std::clamp(hue, 0, 255)));
    TFont menuFont = m_menu->menuFont();
    menuFont.setColor(TColor(TMainBottomBar::MenuCaptionColor(hue)));
    m_menu->setMenuFont(menuFont);
    m_bar->show();
    m_menu->raise();
    // The stored hue is what skinHue hands to a player window attached later. The signal reaches
    // those already attached.
    m_skinHue = hue;
    Q_EMIT SkinApplied(hue);
}

// Settings changes are pushed out in order: scene template, background and appearance, then the
// prize refresh, then the winner window, skin and menu states.
void TfrmMain::ApplyOptions()
{
    const TSystemSettings& s = m_data.settings();
    if (m_scene) {
        m_scene->setTemplateName(s.SceneTemplate);
        m_scene->setBackgroundPictureName(s.BackgroundPicture);
        m_scene->ApplyAppearance(true);
        // Reloads a winner window that is showing.
        m_scene->RefreshPrize();
    }
    // The winner window reloads its settings itself unless a scene exists and the list is showing.
    // In that case RefreshPrize above has already reloaded it.
    if (m_winnerWindow && !(m_scene && m_winnerWindow->winnersShowing())) {
        m_winnerWindow->ReloadSettings();
    }
    ApplySkin();
    UpdateMenuItems();
}

void TfrmMain::HostScene(QWidget* form)
{
    // The menu lives on the scene panel when the scene is hosted here. Otherwise it lives on the
    // backdrop, which is also where it goes when there is no scene.
    QWidget* menuParent = m_backdrop;
    if (m_scene) {
        m_scene->setHostForm(form);
        m_sceneHost = form;
        if (form == this) {
            menuParent = m_scene->scenePanel();
        }
    } else {
        // Without a scene the backdrop is all there is to show.
        m_sceneHost = nullptr;
    }
    if (m_menu->parentWidget() != menuParent) {
        // Reparenting happens only on a real change. The menu is hidden and re-raised right after
        // either way.
        m_menu->setParent(menuParent);
    }
    // The backdrop covers this window whenever the scene is elsewhere or missing.
    m_backdrop->setVisible(!m_scene || form != this);
    m_menu->hide();
    m_menu->raise();
    m_bar->raise();
    FormResize();
    // Another host must already be visible to load here. SetExpandMonitor therefore shows the
    // monitor window before hosting on it.
    if (m_scene && form != this && form->isVisible()) {
        m_scene->LoadScene();
    }
}

void TfrmMain::SetExpandMonitor(bool on)
{
    // The setting and the label change before the screen check. With no second screen or no scene,
    // the scene stays in this window.
    m_data.settings().ExpandMonitor = on;
    m_backdropLabel->setVisible(on);
    if (on) {
        QScreen* screen = TfrmExpandMonitor::SecondScreen();
        if (!screen || !m_scene) {
            return;
        }
        // The monitor window is shown first, so HostScene finds it visible and loads the scene on
        // it.
        m_expandMonitor->ShowOn(screen, palette().color(QPalette::Window));
        HostScene(m_expandMonitor);
    } else if (m_sceneHost && m_sceneHost != this) {
        // The scene returns to this window before the monitor window closes, so it is never left
        // on a closed window.
        HostScene(this);
        m_expandMonitor->close();
    }
}

bool TfrmMain::windowMode() const
{
    // A framed window counts as window mode. The frameless state is full-screen over the primary
    // screen.
    return !windowFlags().testFlag(Qt::FramelessWindowHint);
}

void TfrmMain::SwitchWindowMode()
{
    if (windowMode()) {
        setWindowFlag(Qt::FramelessWindowHint, true);
        // Changing window flags hides the widget. showNormal leaves the maximised state before the
        // geometry is set, and show() brings the window back.
        showNormal();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            setGeometry(screen->geometry());
        }
        show();
    } else {
        setWindowFlag(Qt::FramelessWindowHint, false);
        showMaximized();
    }
}

void TfrmMain::ToggleMute()
{
    if (!m_player) {
        return;
    }
    m_player->SetMuted(!m_player->Muted());
    // The bar reads the muted state back from the player rather than assuming the toggle took
    // effect.
    m_bar->setMuted(m_player->Muted());
}

void TfrmMain::syncVolumeBar()
{
    if (!m_player) {
        return;
    }
    // The bar shows the player's volume; moving it here must not set the
    // volume back to a rounded value.
    m_syncingVolume = true;
    // For example, with 20 steps a volume of 0.65 puts the bar at 13.
    m_bar->volumeBar()->setPosition(int(std::lround(m_player->Volume() * TMainBottomBar::kVolumeSteps)));
    m_syncingVolume = false;
    m_bar->setMuted(m_player->Muted());
}

void TfrmMain::ToggleTaskMenu()
{
    if (m_menu->isHidden()) {
        // Menu states and key texts are refreshed before each opening. Either way, a showing
        // winner list is closed.
        UpdateMenuItems();
        m_menu->show();
        m_menu->raise();
    } else {
        m_menu->hide();
    }
    if (m_winnerWindow) {
        m_winnerWindow->CloseWinnerList();
    }
}

void TfrmMain::ToggleBottomBar()
{
    // The bar's visibility flips. It is raised when shown so the scene does not cover it.
    m_bar->setVisible(m_bar->isHidden());
    if (!m_bar->isHidden()) {
        m_bar->raise();
    }
}

void TfrmMain::SetDrawButtonsVisible(bool visible)
{
    m_bar->setDrawButtonsVisible(visible);
}

void TfrmMain::SetBackdropPicture(const QString& file)
{
    m_backdropImage->setPictureName(file);
}

void TfrmMain::UpdateMenuItems()
{
    updateMenuKeys();
    const TSystemSettings& s = m_data.settings();
    const bool canAsk = bool(m_passwordCheck);
    const bool hasScene = bool(m_scene);
    // Items are found by caption. A caption with no matching item is silently skipped.
    const auto enable = [this](const char16_t* caption, bool on) {
        if (TMenubar* item = menuItem(QString::fromUtf16(caption))) {
            item->setEnabled(on);
        }
    };
    enable(u"打开当前抽奖任务", hasScene);
    // An item guarded by a password is enabled only when no password is asked for, or a password
    // check is set. This matches askPassword, which refuses when there is no check.
    enable(u"重新开始抽奖任务", hasScene && (!s.NewTaskAuthenticate || canAsk));
    enable(u"补抽中奖名额...", hasScene);
    enable(u"增加临时奖项...", hasScene && hasDialogHandler(TMainDialog::AddTempPrize));
    enable(u"显示中奖名单", hasScene);
    // Setup and prize setup need the admin password only when one is set.
    enable(u"系统选项设置", hasDialogHandler(TMainDialog::Setup) && (s.AdminPassword.isEmpty() || canAsk));
    enable(u"奖项设置", hasDialogHandler(TMainDialog::PrizeSetup) && (s.AdminPassword.isEmpty() || canAsk));
    // The user list is guarded only when both its flag is on and an admin password exists, the
    // same test UserListEdit applies.
    const bool listGuarded = s.UserListAuthenticate && !s.AdminPassword.isEmpty();
    enable(u"抽奖名单管理", hasDialogHandler(TMainDialog::UserListEdit) && (!listGuarded || canAsk));
    enable(u"中奖名单管理", hasDialogHandler(TMainDialog::WinningListEdit));
    enable(u"锁定屏幕", hasDialogHandler(TMainDialog::LockScreen));
    enable(u"签到墙", hasDialogHandler(TMainDialog::SignInWall));
    m_bar->playerButton()->setEnabled(hasDialogHandler(TMainDialog::ShowPlayer));
    // The player button's enabled flag and its drawn state both follow whether a player handler is
    // set.
    m_bar->playerButton()->setState(hasDialogHandler(TMainDialog::ShowPlayer) ? TAButton::bsUp : TAButton::bsDisabled);
}

// --- commands -----------------------------------------------------------------

bool TfrmMain::askPassword(TPasswordLevel level)
{
    // A guarded command never runs unguarded, and never fails without a word.
    if (!m_passwordCheck) {
        showMessage(QStringLiteral("无法验证密码，此操作需要密码验证！"));
        return false;
    }
    return m_passwordCheck(level);
}

void TfrmMain::runDialog(TMainDialog dialog)
{
    const auto it = m_dialogs.find(dialog);
    // A dialog with no handler is skipped without a message. Callers that must tell the user check
    // hasDialogHandler first.
    if (it != m_dialogs.end()) {
        // A copy: the handler may replace itself while it runs.
        const std::function<void()> handler = it->second;
        handler();
    }
}

void TfrmMain::OpenCurrentTask()
{
    if (m_scene) {
        m_scene->draw().OpenCurrentTask();
    }
}

void TfrmMain::RestartTask()
{
    if (!m_scene) {
        return;
    }
    // RestartTask asks for the user password only when the NewTaskAuthenticate setting requires
    // it.
    if (m_data.settings().NewTaskAuthenticate && !askPassword(TPasswordLevel::User)) {
        return;
    }
    m_scene->draw().RestartTask();
}

void TfrmMain::AddedLottery()
{
    if (m_scene) {
        m_scene->draw().AddedLottery();
    }
}

void TfrmMain::AddTempPrize()
{
    if (m_scene) {
        runDialog(TMainDialog::AddTempPrize);
    }
}

void TfrmMain::ShowWinners()
{
    // Asking for the winner list while it is already showing does nothing.
    if (m_scene && !winnerWindowShowing()) {
        m_scene->draw().ShowWinnerList();
    }
}

void TfrmMain::Setup()
{
    runSetup(TMainDialog::Setup, QStringLiteral("系统选项设置"));
}

void TfrmMain::PrizeSetup()
{
    runSetup(TMainDialog::PrizeSetup, QStringLiteral("奖项设置"));
}

// Without a handler the user is told the item is unavailable. With an admin password set, a failed
// check cancels the dialog.
void TfrmMain::runSetup(TMainDialog dialog, const QString& caption)
{
    if (!hasDialogHandler(dialog)) {
        showMessage(QStringLiteral("“%1”在此版本中不可用！").arg(caption));
        return;
    }
    if (!m_data.settings().AdminPassword.isEmpty() && !askPassword(TPasswordLevel::Admin)) {
        return;
    }
    runDialog(dialog);
    // The lock's wait may have changed: it counts from now.
    m_autoLock->Restart();
    // After OK and after cancel alike: the dialog may have previewed a skin.
    ApplySkin();
    UpdateMenuItems();
}

void TfrmMain::UserListEdit()
{
    if (!hasDialogHandler(TMainDialog::UserListEdit)) {
        showMessage(QStringLiteral("“抽奖名单管理”在此版本中不可用！"));
        return;
    }
    const TSystemSettings& s = m_data.settings();
    // The admin password is asked for under the same two conditions that UpdateMenuItems uses for
    // this item.
    if (s.UserListAuthenticate && !s.AdminPassword.isEmpty() && !askPassword(TPasswordLevel::Admin)) {
        return;
    }
    if (m_scene) {
        m_scene->draw().PauseRolling();
    }
    // Rolling resumes with fresh candidates even when the dialog fails.
    struct TResume
    {
        IMainScene* scene;
        ~TResume()
        {
            if (scene) {
                scene->draw().ResumeRolling();
            }
        }
    } resume{m_scene.get()};
    runDialog(TMainDialog::UserListEdit);
}

void TfrmMain::WinningListEdit()
{
    runDialog(TMainDialog::WinningListEdit);
}

void TfrmMain::LockScreen()
{
    if (!hasDialogHandler(TMainDialog::LockScreen)) {
        showMessage(QStringLiteral("“锁定屏幕”在此版本中不可用！"));
        return;
    }
    // No second lock from the timer while the first one is up.
    const bool suspended = m_lockSuspended;
    m_lockSuspended = true;
    runDialog(TMainDialog::LockScreen);
    m_lockSuspended = suspended;
    // The idle wait counts from the moment the lock closes.
    m_autoLock->Restart();
}

QString TfrmMain::HelpFile() const
{
    // The help path is joined directly onto AppPath, so AppPath must end with a separator.
    return m_data.paths().AppPath + QStringLiteral("Help/corvala.html");
}

void TfrmMain::Help()
{
    const QString file = HelpFile();
    if (!QFileInfo::exists(file)) {
        showMessage(QStringLiteral("找不到帮助文件！"));
        return;
    }
    // Shown inside the program: a machine on stage may have no web browser.
    if (!m_helpWindow) {
        // The help window is made once and reused. Its hooks call m_openUrl and showMessage when
        // they run, so a later SetUrlOpener or SetMessageHooks also applies to help.
        m_helpWindow = new THelpWindow(this);
        m_helpWindow->setExternalOpener([this](const QUrl& url) { return m_openUrl(url); });
        m_helpWindow->setMessageHook([this](const QString& text) { showMessage(text); });
    }
    if (!m_helpWindow->ShowFile(file)) {
        showMessage(QStringLiteral("无法打开帮助文件：%1").arg(QDir::toNativeSeparators(file)));
    }
}

void TfrmMain::About()
{
    // About runs as a modal dialog with its own event loop and is destroyed when it returns.
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::Exit()
{
    // close() returns false when closeEvent ignores the close, for example on a failed exit
    // password. The task is closed only after the window has really closed.
    if (close() && m_scene) {
        m_scene->draw().CloseTask();
    }
}

void TfrmMain::PrevPrize()
{
    // The prize keys obey the bar: while the scene keeps these buttons hidden, their keys do
    // nothing as well.
    if (m_scene && !m_bar->prevButton()->isHidden()) {
        m_scene->draw().PrevPrize();
    }
}

void TfrmMain::NextPrize()
{
    if (m_scene && !m_bar->nextButton()->isHidden()) {
        m_scene->draw().NextPrize();
    }
}

void TfrmMain::ChoosePrize()
{
    const TAButton* button = m_bar->choiceButton();
    if (!m_scene || button->isHidden()) {
        return;
    }
    // The prize menu is rebuilt from current data each time. With no prizes it stays empty and
    // nothing pops up.
    PopupMenu1Popup();
    if (m_popupMenu1->isEmpty()) {
        return;
    }
    // Opens upwards from the top of the bar, at the button's left edge.
    QPoint at = m_bar->mapToGlobal(QPoint(button->x(), 0));
    at.ry() -= m_popupMenu1->sizeHint().height();
    m_popupMenu1->popup(at);
}

// Places left are total minus drawn. For example, title "A", 5 places, 3 drawn and 0 invalidated
// gives "A [共5名] (剩余2名)". When drawn reaches the total, the finished state from TaskDialogSupport
// is appended instead.
QString TfrmMain::PrizeChooserCaption(const QString& title, int total, int accumul, int invalid)
{
    QString caption = QStringLiteral("%1 [共%2名]").arg(title).arg(total);
    TPrize prize;
    prize.Total = total;
    prize.Accumul = accumul;
    if (accumul < total) {
        caption += invalid > 0
            ? QStringLiteral(" (剩余%1名，%2)").arg(total - accumul).arg(prize.DrawnCountText(invalid))
            : QStringLiteral(" (剩余%1名)").arg(total - accumul);
    } else {
        caption += QStringLiteral(" (%1)").arg(TaskDialogSupport::FinishedPrizeState(prize, invalid));
    }
    return caption;
}

void TfrmMain::PopupMenu1Popup()
{
    m_popupMenu1->clear();
    // With no scene the index is -1, so no prize is checked.
    const int current = m_scene ? m_scene->draw().PrizeIndex() : -1;
    const TPrizes& prizes = m_data.prizes();
    // Invalidated winners count as open places here as everywhere.
    QHash<int, int> invalid;
    QString invalidError;
    // Invalidated counts are read only from an open database. On failure the map stays empty, so
    // every count is 0, and a disabled line shows the error.
    if (m_data.database() && m_data.databaseOpen()) {
        TDbError error;
        if (!TWinnerStore(*m_data.database()).invalidCountsByPrize(&invalid, &error)) {
            invalidError = error.message;
        }
    }
    for (int i = 0; i < prizes.size(); ++i) {
        const TPrize& prize = prizes.at(i);
        // "&" in a title is text, not a menu accelerator.
        QString caption = PrizeChooserCaption(prize.Prize, prize.Total, prize.Accumul, invalid.value(i));
        // For example, "R&D" becomes "R&&D", which the menu shows as "R&D".
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* action = m_popupMenu1->addAction(caption);
        action->setData(i);
        action->setCheckable(true);
        action->setChecked(i == current);
    }
    if (!invalidError.isEmpty()) {
        m_popupMenu1->addSeparator();
        m_popupMenu1->addAction(QStringLiteral("（作废名额读取失败：%1）").arg(invalidError))->setEnabled(false);
    }
}

// --- timer, activity, closing -------------------------------------------------

void TfrmMain::NoteActivity()
{
    // Activity lives only in the auto-lock, so SetClock's new lock starts with no activity noted.
    m_autoLock->NoteActivity();
}

bool TfrmMain::userActivityIdle() const
{
    return m_autoLock->idle();
}

QDateTime TfrmMain::lastActivityTime() const
{
    return m_autoLock->referenceTime();
}

void TfrmMain::Timer1Timer()
{
    // Each tick redraws the spectrum, lets the auto-lock decide whether the screen must lock, and
    // lets the draw check its auto-stop.
    m_bar->spectrum()->UpdateSpectrum();

    const TSystemSettings& s = m_data.settings();
    // The suspension flag is passed in, so while a lock dialog is up the timer never asks for a
    // second one.
    if (m_autoLock->Tick(s.AutoLockEnabled, s.LockWaitTime, m_lockSuspended)) {
        LockScreen();
    }

    if (m_scene) {
        m_scene->draw().CheckAutoStop();
    }
}

bool TfrmMain::FormCloseQuery()
{
    // A false return keeps the window open. closeEvent then ignores the close.
    if (m_data.settings().ExitAuthenticate) {
        return askPassword(TPasswordLevel::User);
    }
    return true;
}

void TfrmMain::FormClose()
{
    // The scene comes back here before the monitor window closes. The menu moves back onto this
    // window so it does not go with the scene panel.
    if (m_sceneHost && m_sceneHost != this) {
        HostScene(this);
    }
    m_expandMonitor->close();
    if (m_menu->parentWidget() != this) {
        m_menu->setParent(this);
        m_menu->hide();
    }
    m_timer1->stop();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Only a refused query stops the close. Otherwise cleanup runs before the event is accepted.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
