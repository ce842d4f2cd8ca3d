// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include "core/hotkeys/ShortCut.h"
#include "mainwin/ui/TMainKeyMap.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class THelpWindow;
class IAudioPlayer;
class IClock;
class TAutoLock;
class IMainScene;
class IWinnerWindow;
class QMenu;
class QTimer;
class TAppMessageFilter;
class TBImage;
class TfrmBassPlayer;
class TBLabel;
class TMainBottomBar;
class TMainMenuItem;
class TMenubar;
class TPNGMenu;
class TfrmExpandMonitor;
class TfrmMarqueeWinner;
class TfrmPublic;

// The program's main window: borderless over the whole primary screen, it
// hosts the draw scene, carries the bottom bar and the task menu, and routes
// every hot key of the program (FormKeyUp). With the second-monitor option
// the scene moves to TfrmExpandMonitor and this window shows a backdrop.
//
// Dialogs that belong to other parts of the program are installed with
// SetDialogHandler; until then their menu items are disabled and their hot
// keys do nothing. Password-guarded commands run only once a password check
// is installed.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinWidth = 450;
    static constexpr int kMinHeight = 300;
    static constexpr int kTimerInterval = 70;
    // The winner window's Space pauses only once its list has moved this far.
    static constexpr int kPauseAfterScroll = 20;
    static constexpr double kVolumeStep = 0.1;

    // Dialogs and windows other parts of the program provide.
    enum class TMainDialog {
        Setup, // "系统选项设置"
        UserListEdit, // "抽奖名单管理"
        WinningListEdit, // "中奖名单管理"
        LockScreen, // "锁定屏幕"
        AddTempPrize, // "增加临时奖项..."
        ShowPlayer, // the player window
        MusicOpen, // the player window's open-music action
        PrizeSetup, // "奖项设置": the options dialog on its prize page
        SignInWall, // "签到墙" (also F9)
    };
    enum class TPasswordLevel { User, Admin };
    using TSceneFactory = std::function<std::unique_ptr<IMainScene>(QWidget* host)>;
    using TPasswordCheck = std::function<bool(TPasswordLevel level)>;

    // Builds the window (FormCreate up to the scene's first appearance); the
    // scene comes from the factory, the real draw scene when none is given.
    // Start() shows it.
    TfrmMain(TfrmPublic& data, IAudioPlayer* player, TSceneFactory sceneFactory = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Shows the window over the primary screen, then asks the login password
    // when "LoginAuthenticate" is on. False: the program must end.
    bool Start();

    // --- parts, for the other windows and for tests ----------------------
    IMainScene* scene() const { return m_scene.get(); }
    TMainBottomBar* bottomBar() const { return m_bar; }
    TPNGMenu* taskMenu() const { return m_menu; }
    TMenubar* menuItem(const QString& caption) const;
    QWidget* backdrop() const { return m_backdrop; }
    TBLabel* backdropLabel() const { return m_backdropLabel; }
    QMenu* prizeChooser() const { return m_popupMenu1; }
    TfrmExpandMonitor* expandMonitor() const { return m_expandMonitor; }
    QTimer* timer1() const { return m_timer1; }

    // --- wiring of the other parts ---------------------------------------
    void SetWinnerWindow(IWinnerWindow* window);
    // The program's winner window (created once at start-up, beside this one).
    void AttachWinnerWindow(TfrmMarqueeWinner* window);
    // The player window: the sound button and the "ShowPlayer" key show it,
    // the "MusicOpen" key opens a file there, it takes the skin's hue, and
    // keys pressed there reach the hot keys.
    void AttachPlayerWindow(TfrmBassPlayer& player);
    void SetDialogHandler(TMainDialog dialog, std::function<void()> handler);
    bool hasDialogHandler(TMainDialog dialog) const;
    void SetPasswordCheck(TPasswordCheck check);
    // The clock of the idle lock (tests replay hours in a moment).
    void SetClock(IClock& clock);
    // The shortcut applications' turn for keys no hot key claims; true when
    // one took the key.
    void SetShortcutHandler(std::function<bool(TShortCut key)> handler);
    // Windows whose keys reach FormKeyUp (this window and the second-monitor
    // window always do).
    void AddKeySource(QWidget* window);
    bool isKeySource(const QWidget* window) const;

    // Message box, question and file opener; tests replace them.
    void SetMessageHooks(TShowMessage showMessage, TConfirmQuestion confirm);
    void SetUrlOpener(std::function<bool(const QUrl&)> opener);

    // --- operations --------------------------------------------------------
    // The key handler: bar toggle, winner window pair, hot keys, shortcut
    // applications, in that order.
    void FormKeyUp(TShortCut key);
    void RunKeyAction(TMainKeyAction action);

    void ApplySkin();
    // The hue the skin was last drawn with (the player follows it).
    int skinHue() const { return m_skinHue; }
    // After the options were committed or imported: the scene takes the
    // chosen template and background and loads again, the task refreshes
    // its prize, the winner window reads its settings, and the bar its skin.
    void ApplyOptions();
    // Puts the scene on form (this window or the second-monitor window).
    void HostScene(QWidget* form);
    QWidget* sceneHost() const { return m_sceneHost; }
    // The run-time second-monitor option (the options dialog switches it).
    void SetExpandMonitor(bool on);
    void SwitchWindowMode();
    bool windowMode() const;
    void ToggleMute();
    void ToggleTaskMenu();
    void ToggleBottomBar();
    // Refreshes which task menu items can run.
    void UpdateMenuItems();

    void OpenCurrentTask();
    void RestartTask();
    void AddedLottery();
    void AddTempPrize();
    void ShowWinners();
    void Setup();
    void PrizeSetup();
    void UserListEdit();
    void WinningListEdit();
    void LockScreen();
    void Help();
    void About();
    void Exit();
    void PrevPrize();
    void NextPrize();
    void ChoosePrize();
    void PopupMenu1Popup();
    // "%s [共%d名]" followed by " (剩余%d名)" or " (已完成)".
    // invalid: the prize's invalidated winners, which leave places open.
    static QString PrizeChooserCaption(const QString& title, int total, int accumul, int invalid = 0);
    // The help file beside the program.
    QString HelpFile() const;
    // The help window once Help() made it, else nullptr.
    THelpWindow* helpWindow() const { return m_helpWindow; }

    // The application message filter's parts.
    void NoteActivity();
    bool userActivityIdle() const;
    QDateTime lastActivityTime() const;
    void SetLockSuspended(bool suspended) { m_lockSuspended = suspended; }
    void Timer1Timer();

    // The draw buttons of the bar show exactly while a task is open.
    void SetDrawButtonsVisible(bool visible);
    void SetBackdropPicture(const QString& file);

Q_SIGNALS:
    // The skin was drawn again with this hue (options applied or previewed).
    void SkinApplied(int hue);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBackdrop();
    void buildTaskMenu();
    void connectBar();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    bool askPassword(TPasswordLevel level);
    void runDialog(TMainDialog dialog);
    void showMessage(const QString& text);
    bool confirm(const QString& text);
    bool winnerWindowShowing() const;
    void syncVolumeBar();
    // keyName: the hot-key table's property whose key the item shows.
    TMenubar* addMenuItem(const QString& caption, void (TfrmMain::*slot)(), const char* keyName = nullptr);
    void updateMenuKeys();
    void runSetup(TMainDialog dialog, const QString& caption);

    TfrmPublic& m_data;
    QPointer<IAudioPlayer> m_player;
    std::unique_ptr<IMainScene> m_scene;
    IWinnerWindow* m_winnerWindow = nullptr;
    std::unique_ptr<IWinnerWindow> m_ownWinnerWindow;

    QWidget* m_backdrop = nullptr;
    TBImage* m_backdropImage = nullptr;
    TBLabel* m_backdropLabel = nullptr;
    TMainBottomBar* m_bar = nullptr;
    TPNGMenu* m_menu = nullptr;
    // Menu items and the hot-key table position of the key each shows.
    QList<QPair<QPointer<TMainMenuItem>, int>> m_menuKeys;
    QMenu* m_popupMenu1 = nullptr;
    QTimer* m_timer1 = nullptr;
    TfrmExpandMonitor* m_expandMonitor = nullptr;
    TAppMessageFilter* m_messageFilter = nullptr;
    QWidget* m_sceneHost = nullptr;
    QList<QPointer<QWidget>> m_keySources;

    std::map<TMainDialog, std::function<void()>> m_dialogs;
    TPasswordCheck m_passwordCheck;
    std::function<bool(TShortCut)> m_shortcutHandler;
    TShowMessage m_showMessage;
    TConfirmQuestion m_confirm;
    std::function<bool(const QUrl&)> m_openUrl;
    THelpWindow* m_helpWindow = nullptr;

    std::unique_ptr<IClock> m_systemClock;
    std::unique_ptr<TAutoLock> m_autoLock;
    bool m_lockSuspended = false;
    bool m_syncingVolume = false;
    int m_skinHue = 0;
};
