// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "core/hotkeys/TShortCutList.h"
#include "core/settings/TSystemSettings.h"
#include "draw/task/IClock.h"
#include "mainwin/ui/THelpWindow.h"
#include "mainwin/ui/TMainBottomBar.h"
#include "mainwin/ui/TMainMenuItem.h"
#include "mainwin/ui/TfrmExpandMonitor.h"
#include "periphery/ui/TfrmAbout.h"
#include "render/TFont.h"
#include "render/ui/TAButton.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TAImage.h"
#include "render/ui/TATrackBar.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"
#include "render/ui/TMenubar.h"
#include "render/ui/TPNGMenu.h"

#include "TestConfig.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>

namespace {

using Dialog = TfrmMain::TMainDialog;

// --- key order -----------------------------------------------------------

TEST_F(MainWindowFixture, SpaceDrivesTheRoundOnlyWhileNoWinnerListShows)
{
    createWindow();
    // With no task open and no winner list, Space goes straight to the scene's main button.
    pressKey(Qt::Key_Space);
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("PressMainButton")});

    // Showing but not scrolled far yet: the key is used up, nothing happens.
    scene->calls.clear();
    winners.showing = true;
    // An offset equal to kPauseAfterScroll is not past the threshold. The comparison is strict, so
    // only one more pauses the list.
    winners.offset = TfrmMain::kPauseAfterScroll;
    pressKey(Qt::Key_Space);
    // The key is consumed: neither the winner window nor the scene gets a call.
    EXPECT_TRUE(winners.calls.isEmpty());
    EXPECT_TRUE(scene->taskCalls().isEmpty());

    winners.offset = TfrmMain::kPauseAfterScroll + 1;
    pressKey(Qt::Key_Space);
    EXPECT_EQ(winners.calls, QStringList{QStringLiteral("PauseWinners")});
    EXPECT_TRUE(scene->taskCalls().isEmpty());
}

TEST_F(MainWindowFixture, EscClosesTheWinnerListThenTheTaskThenNothing)
{
    createWindow();
    // Opening the task directly on the scene marks it active without going through a key.
    scene->OpenCurrentTask();
    scene->calls.clear();
    winners.showing = true;

    pressKey(Qt::Key_Escape);
    // While the list shows, Esc goes to the winner window first. CloseWinnerList clears showing,
    // so the next Esc reaches the task.
    EXPECT_EQ(winners.calls, QStringList{QStringLiteral("CloseWinnerList")});
    EXPECT_TRUE(scene->taskCalls().isEmpty());

    pressKey(Qt::Key_Escape);
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("CloseTask")});

    pressKey(Qt::Key_Escape);
    // CloseTask cleared isActive, so a third Esc finds nothing to close and the log keeps one
    // entry.
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("CloseTask")}) << "no task open: Esc does nothing";
}

TEST_F(MainWindowFixture, EscThatClosesADialogOrPopupLeavesTheTaskOpen)
{
    createWindow();
    scene->OpenCurrentTask();
    scene->calls.clear();

    // The dialog closes on the press; the release comes to the main window.
    QDialog dialog(window.get());
    dialog.setModal(true);
    dialog.show();
    QTest::keyPress(&dialog, Qt::Key_Escape);
    // The dialog handled the press itself and closed.
    ASSERT_FALSE(dialog.isVisible());
    // A lone release on the main window must not act, because the window saw no matching press.
    QTest::keyRelease(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(scene->taskCalls().isEmpty());

    QMenu popup;
    popup.addAction(QStringLiteral("一等奖"));
    // The popup is placed over the main window; its Esc press is handled the same way as the
    // dialog's.
    popup.popup(window->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QTest::keyPress(&popup, Qt::Key_Escape);
    ASSERT_FALSE(popup.isVisible());
    QTest::keyRelease(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(scene->taskCalls().isEmpty());

    // Pressed and let go over the main window, Esc still closes the task.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("CloseTask")});
}

TEST_F(MainWindowFixture, PrizeKeysNeedAnOpenTask)
{
    createWindow();
    // No task yet, so the scene has not asked for the draw buttons.
    EXPECT_FALSE(window->bottomBar()->drawButtonsVisible());
    pressKey(Qt::Key_Left, Qt::ControlModifier);
    pressKey(Qt::Key_Right, Qt::ControlModifier);
    pressKey(Qt::Key_G, Qt::ControlModifier);
    // Prize keys, Ctrl+G included, do nothing while no task is open.
    EXPECT_TRUE(scene->taskCalls().isEmpty());

    pressKey(Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O reaches OpenCurrentTask, whose drawButtons callback shows the buttons.
    ASSERT_TRUE(window->bottomBar()->drawButtonsVisible()) << "the scene shows the draw buttons with the task";
    pressKey(Qt::Key_Left, Qt::ControlModifier);
    pressKey(Qt::Key_Right, Qt::ControlModifier);
    // Both prize keys now pass through, in the order they were pressed.
    EXPECT_EQ(
        scene->taskCalls(),
        (QStringList{QStringLiteral("OpenCurrentTask"), QStringLiteral("PrevPrize"), QStringLiteral("NextPrize")}));
}

TEST_F(MainWindowFixture, F1TogglesTheBarOnlyInItsMode)
{
    createWindow();
    TMainBottomBar* bar = window->bottomBar();
    ASSERT_TRUE(bar->isVisible());
    pressKey(Qt::Key_F1);
    EXPECT_TRUE(bar->isVisible()) << "HideTaskBar 0 keeps the bar";

    // The mode is read from the settings when the key arrives, so changing it needs no new window.
    data->settings().HideTaskBar = 2;
    pressKey(Qt::Key_F1);
    EXPECT_FALSE(bar->isVisible());
    pressKey(Qt::Key_F1);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MainWindowFixture, UnclaimedKeysGoToTheShortcutApplicationsAndKeysFromOtherWindowsArrive)
{
    createWindow();
    QList<TShortCut> offered;
    // The handler is offered keys that no main action claims; returning true reports the key as
    // used.
    window->SetShortcutHandler([&offered](TShortCut key) {
        offered << key;
        return true;
    });
    pressKey(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(offered, QList<TShortCut>{TShortCut(scCtrl | 'K')});
    EXPECT_TRUE(scene->taskCalls().isEmpty());

    // The second-monitor window forwards its keys; an unrelated window does not.
    window->expandMonitor()->show();
    // Space from the second-monitor window reaches the scene. The same key from an unrelated
    // top-level window does not, so only one PressMainButton is logged.
    pressKey(Qt::Key_Space, Qt::NoModifier, window->expandMonitor());
    QWidget stranger;
    stranger.show();
    pressKey(Qt::Key_Space, Qt::NoModifier, &stranger);
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("PressMainButton")});
}

TEST_F(MainWindowFixture, QuitKeyAsksFirst)
{
    createWindow();
    // The question hook answers no, so the window stays.
    answer = false;
    pressKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(questions, QStringList{QStringLiteral("确定退出抽奖系统？")});
    EXPECT_TRUE(window->isVisible());

    answer = true;
    // With a task open and the answer yes, exit hides the window and closes the task.
    scene->OpenCurrentTask();
    pressKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(scene->isActive) << "exit closes the task after the window";
}

TEST_F(MainWindowFixture, ExitWithExitPasswordNeedsAPasswordCheck)
{
    // Set before createWindow so the window starts with the exit check on.
    data->settings().ExitAuthenticate = true;
    createWindow();
    // With no password check installed, exit is refused.
    window->Exit();
    EXPECT_TRUE(window->isVisible()) << "no password dialog: the guard holds";

    bool accept = false;
    // The check is asked at user level, and its result decides whether exit goes ahead.
    window->SetPasswordCheck([&accept](TfrmMain::TPasswordLevel level) {
        EXPECT_EQ(level, TfrmMain::TPasswordLevel::User);
        return accept;
    });
    window->Exit();
    EXPECT_TRUE(window->isVisible());
    accept = true;
    window->Exit();
    EXPECT_FALSE(window->isVisible());
}

// --- menu and bar --------------------------------------------------------------

TEST_F(MainWindowFixture, TaskMenuHasItsItemsAndLaterDialogsStayDisabled)
{
    createWindow();
    TPNGMenu* menu = window->taskMenu();
    QStringList captions;
    // Item captions in menu order, with separators as dash items.
    for (int i = 0; i < menu->ItemCount(); ++i) {
        captions << menu->Item(i)->caption();
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("打开当前抽奖任务"), QStringLiteral("重新开始抽奖任务"),
                           QStringLiteral("补抽中奖名额..."), QStringLiteral("增加临时奖项..."),
                           QStringLiteral("显示中奖名单"), QStringLiteral("签到墙"), QStringLiteral("-"),
                           QStringLiteral("系统选项设置"), QStringLiteral("奖项设置"), QStringLiteral("抽奖名单管理"),
                           QStringLiteral("中奖名单管理"), QStringLiteral("-"), QStringLiteral("帮助和支持"),
                           QStringLiteral("关于本软件"), QStringLiteral("锁定屏幕"), QStringLiteral("退出系统")}));

    // Looks items up by caption, so a caption change breaks these checks.
    const auto enabled = [this](const char16_t* caption) {
        return window->menuItem(QString::fromUtf16(caption))->isEnabled();
    };
    EXPECT_TRUE(enabled(u"打开当前抽奖任务"));
    EXPECT_TRUE(enabled(u"帮助和支持"));
    EXPECT_TRUE(enabled(u"关于本软件"));
    // Items whose dialogs have no handler are disabled, and so is the sound player button.
    for (const char16_t* later :
         {u"增加临时奖项...", u"系统选项设置", u"奖项设置", u"抽奖名单管理", u"中奖名单管理", u"锁定屏幕", u"签到墙"}) {
        EXPECT_FALSE(enabled(later)) << QString::fromUtf16(later).toStdString();
    }
    EXPECT_FALSE(window->bottomBar()->playerButton()->isEnabled());

    // Their hot keys say why they do nothing.
    pressKey(Qt::Key_X, Qt::ControlModifier);
    pressKey(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("“系统选项设置”在此版本中不可用！"),
                           QStringLiteral("“锁定屏幕”在此版本中不可用！")}));
    messages.clear();

    int setupRuns = 0;
    // Installing a handler enables the item at once, and the hot key then runs it.
    window->SetDialogHandler(Dialog::Setup, [&setupRuns]() { ++setupRuns; });
    EXPECT_TRUE(enabled(u"系统选项设置"));
    pressKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(setupRuns, 1);

    // An administrator password without a way to ask for it disables the item.
    data->settings().AdminPassword = QStringLiteral("$argon2id$stored");
    window->UpdateMenuItems();
    EXPECT_FALSE(enabled(u"系统选项设置"));
    pressKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(setupRuns, 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("无法验证密码，此操作需要密码验证！")});
}

TEST_F(MainWindowFixture, MenuItemsShowTheirCurrentHotKeysWhole)
{
    createWindow();
    // Key text as the menu item displays it.
    const auto keyText = [this](const char16_t* caption) {
        return static_cast<TMainMenuItem*>(window->menuItem(QString::fromUtf16(caption)))->keyText();
    };
    const struct
    {
        const char16_t* caption;
        const char16_t* property;
    } keyed[] = {
        {u"打开当前抽奖任务", u"OpenTask"},    {u"重新开始抽奖任务", u"NewTask"},
        {u"补抽中奖名额...", u"AddedLottery"}, {u"增加临时奖项...", u"AddTempPrize"},
        {u"显示中奖名单", u"ShowWinners"},     {u"系统选项设置", u"Setup"},
        {u"抽奖名单管理", u"UserListEdit"},    {u"中奖名单管理", u"WinningListEdit"},
        {u"锁定屏幕", u"LockScreen"},          {u"退出系统", u"CloseSoft"},
    };
    // Each keyed item shows ShortCutToText of the live key in data's shortcut list, looked up by
    // property name. A cleared key would make the comparison empty, hence the assert.
    for (const auto& k : keyed) {
        const TShortCut key = data->shortCuts().value(TShortCutList::indexOf(QStringView(k.property)));
        ASSERT_NE(key, scNone) << QString::fromUtf16(k.property).toStdString();
        EXPECT_EQ(keyText(k.caption), ShortCutToText(key)) << QString::fromUtf16(k.caption).toStdString();
    }
    EXPECT_EQ(keyText(u"打开当前抽奖任务"), QStringLiteral("Ctrl+O"));
    // Items with no hot key show no key text.
    for (const char16_t* keyless : {u"奖项设置", u"帮助和支持", u"关于本软件"}) {
        EXPECT_TRUE(keyText(keyless).isEmpty()) << QString::fromUtf16(keyless).toStdString();
    }

    // A key changed in the options shows at the next opening of the menu,
    // and a long key text widens the menu instead of running into the caption.
    const int narrow = window->taskMenu()->width();
    // All three modifiers at once give the longest key text here; the expected text orders them
    // Shift, Ctrl, Alt.
    data->shortCuts().setOpenTask(TShortCut(scCtrl | scShift | scAlt | 0x2D));
    // The menu picks up the new key only when the menu button reopens it.
    QTest::mouseClick(window->bottomBar()->menuButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(keyText(u"打开当前抽奖任务"), QStringLiteral("Shift+Ctrl+Alt+Insert"));
    EXPECT_GT(window->taskMenu()->width(), narrow);
    // Every item must be at least as wide as it asks to be, so no key text overlaps its caption.
    for (int i = 0; i < window->taskMenu()->ItemCount(); ++i) {
        const auto* item = static_cast<TMainMenuItem*>(window->taskMenu()->Item(i));
        EXPECT_LE(item->preferredWidth(), item->width()) << item->caption().toStdString();
    }
}

TEST_F(MainWindowFixture, PrizeSetupItemOpensItsDialogBehindTheAdministratorPassword)
{
    createWindow();
    TMenubar* item = window->menuItem(QStringLiteral("奖项设置"));
    int runs = 0;
    // With a handler the item is enabled. Opening the menu and clicking the item runs the handler
    // once.
    window->SetDialogHandler(Dialog::PrizeSetup, [&runs]() { ++runs; });
    ASSERT_TRUE(item->isEnabled());
    QTest::mouseClick(window->bottomBar()->menuButton(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(runs, 1);

    int asked = 0;
    bool accept = false;
    // Prize setup asks at administrator level, and only once a password is set.
    window->SetPasswordCheck([&asked, &accept](TfrmMain::TPasswordLevel level) {
        EXPECT_EQ(level, TfrmMain::TPasswordLevel::Admin);
        ++asked;
        return accept;
    });
    data->settings().AdminPassword = QStringLiteral("$argon2id$stored");
    // Refused: the check is asked once and the handler does not run.
    window->PrizeSetup();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(runs, 1);
    accept = true;
    window->PrizeSetup();
    EXPECT_EQ(runs, 2);

    // An empty handler disables the item, and the direct call then shows the not-available
    // message.
    window->SetDialogHandler(Dialog::PrizeSetup, {});
    EXPECT_FALSE(item->isEnabled());
    window->PrizeSetup();
    EXPECT_EQ(messages.value(0), QStringLiteral("“奖项设置”在此版本中不可用！"));
}

TEST_F(MainWindowFixture, ListManagerRunsBetweenPauseAndResume)
{
    createWindow();
    // The dialog writes into the scene's own log so its place between the scene calls is visible.
    window->SetDialogHandler(Dialog::UserListEdit, [this]() { scene->calls << QStringLiteral("dialog"); });
    pressKey(Qt::Key_C, Qt::ControlModifier);
    // Rolling is paused before the list manager runs and resumed after it returns.
    EXPECT_EQ(scene->taskCalls(),
              (QStringList{QStringLiteral("PauseRolling"), QStringLiteral("dialog"), QStringLiteral("ResumeRolling")}));
}

TEST_F(MainWindowFixture, MenuButtonTogglesTheMenuAndClosesTheWinnerList)
{
    createWindow();
    TPNGMenu* menu = window->taskMenu();
    TAButton* button = window->bottomBar()->menuButton();
    // A showing winner list is closed when the menu opens.
    winners.showing = true;
    ASSERT_FALSE(menu->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(winners.calls, QStringList{QStringLiteral("CloseWinnerList")});
    EXPECT_EQ(menu->parentWidget(), scene->scenePanel()) << "the menu lies over the scene";
    // bottom() is inclusive, so +1 is the first row below the menu. That row lies 3 past window
    // height minus bar height, so the menu overlaps the bar's top by 3.
    EXPECT_EQ(menu->geometry().bottom() + 1, window->height() - TMainBottomBar::kHeight + 3);

    // A click elsewhere hides it; a click inside it does not.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    QTest::mouseClick(scene->scenePanel(), Qt::LeftButton, {}, QPoint(900, 100));
    EXPECT_FALSE(menu->isVisible());

    // Choosing an item hides the menu and runs the command.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    TMenubar* open = window->menuItem(QStringLiteral("打开当前抽奖任务"));
    // Clicking an item hides the menu and runs its command.
    QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(scene->taskCalls().contains(QStringLiteral("OpenCurrentTask")));
}

TEST_F(MainWindowFixture, BarControlsSitWhereTheLayoutPutsThem)
{
    createWindow();
    // Resized after creation, so the bar lays out its controls again for the new width.
    window->resize(1920, 1080);
    TMainBottomBar* bar = window->bottomBar();
    // The bar spans the full width at the bottom edge and is 41 high.
    EXPECT_EQ(bar->geometry(), QRect(0, 1080 - 41, 1920, 41));
    EXPECT_EQ(bar->menuButton()->geometry(), QRect(5, 2, 150, 38));
    // The left group sits at fixed offsets from the left edge. The right group is placed from the
    // right edge; for example, the window button is at 1880, 40 in from 1920.
    EXPECT_EQ(bar->prevButton()->geometry(), QRect(200, 5, 32, 32));
    EXPECT_EQ(bar->choiceButton()->pos(), QPoint(240, 5));
    EXPECT_EQ(bar->nextButton()->pos(), QPoint(280, 5));
    EXPECT_EQ(bar->undoButton()->pos(), QPoint(330, 5));
    EXPECT_EQ(bar->printButton()->pos(), QPoint(370, 5));
    EXPECT_EQ(bar->volumeBar()->geometry(), QRect(1640, 0, 60, 41));
    EXPECT_EQ(bar->muteImage()->geometry(), QRect(1710, 0, 40, 41));
    EXPECT_EQ(bar->playerButton()->geometry(), QRect(1750, 0, 40, 50));
    EXPECT_EQ(bar->spectrum()->geometry(), QRect(1800, 6, 72, 24));
    EXPECT_EQ(bar->windowButton()->pos(), QPoint(1880, 6));

    EXPECT_EQ(bar->prevButton()->hint(), QStringLiteral("上一奖项"));
    EXPECT_EQ(bar->choiceButton()->toolTip(), QStringLiteral("转到指定奖项"));
    // Normal and hover looks are two regions of one picture, starting at rows 0 and 33.
    EXPECT_EQ(bar->prevButton()->normalRect(), QRect(0, 0, 32, 32));
    EXPECT_EQ(bar->prevButton()->hoverRect(), QRect(0, 33, 32, 31));
    EXPECT_FALSE(bar->prevButton()->stretch());
    EXPECT_TRUE(bar->spectrum()->showClock());
    EXPECT_EQ(bar->volumeBar()->style(), TATrackBar::kStyleTicks);
    // Ten steps, matching volume positions 0 to 10 in the volume test.
    EXPECT_EQ(bar->volumeBar()->max(), 10);
}

// Without a sound device the show still starts at once: the notice sits in
// the bar's free stretch, whole, over nothing the operator needs, every key
// works, and a later sound that finds a device takes it away.
TEST_F(MainWindowFixture, AMissingSoundDeviceIsToldInTheBarWithoutStoppingTheKeys)
{
    // Replaces the fixture's player before the window exists, so the window binds to the player
    // without output.
    player = std::make_unique<TSilentAudioPlayer>();
    player->SetOutputAvailable(false);
    // Initialize reports the missing device by returning false.
    ASSERT_FALSE(player->Initialize());
    createWindow();
    TMainBottomBar* bar = window->bottomBar();
    QLabel* notice = bar->soundNoticeLabel();
    EXPECT_EQ(bar->soundNotice(), QStringLiteral("音频驱动初始化错误：没有可用的设备驱动程序。该设备可能已经在使用！"));
    // The failure shows only as the bar notice: there is no message hook call and no modal dialog.
    EXPECT_TRUE(messages.isEmpty()) << "no message box";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    struct TCase
    {
        QSize size;
        bool drawButtons;
    };
    // Two window sizes, each with and without the draw buttons, which take space on the left.
    const TCase cases[] = {{{1920, 1080}, false}, {{1920, 1080}, true}, {{1024, 768}, false}, {{1024, 768}, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << (c.drawButtons ? " with" : " without") << " buttons");
        window->resize(c.size);
        bar->setDrawButtonsVisible(c.drawButtons);
        ASSERT_TRUE(notice->isVisible());
        const QRect r = notice->geometry();
        EXPECT_TRUE(bar->rect().contains(r));
        // The notice must lie right of the menu button, right of the draw buttons when they show,
        // and left of the volume bar.
        EXPECT_GT(r.left(), bar->menuButton()->geometry().right());
        if (c.drawButtons) {
            EXPECT_GT(r.left(), bar->printButton()->geometry().right());
        }
        EXPECT_LT(r.right(), bar->volumeBar()->geometry().left());
        // heightForWidth at the label's own width must not exceed its height, so the wrapped text
        // is not cut off.
        EXPECT_LE(notice->heightForWidth(r.width()), r.height()) << "the whole text fits";
    }

    // Keys still reach the draw without sound.
    pressKey(Qt::Key_Space);
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("PressMainButton")}) << "the first key reaches the draw";

    QTemporaryDir dir;
    QFile music(dir.filePath(QStringLiteral("start.mp3")));
    ASSERT_TRUE(music.open(QIODevice::WriteOnly));
    music.close();
    // Play succeeds on the empty file, yet the notice stays while output is still unavailable.
    ASSERT_TRUE(player->Play(music.fileName(), false));
    EXPECT_EQ(bar->soundNotice(), QStringLiteral("音频驱动初始化错误：没有可用的设备驱动程序。该设备可能已经在使用！"))
        << "still no device";
    player->SetOutputAvailable(true);
    // Once output is available, the next Play clears the notice and hides the label.
    ASSERT_TRUE(player->Play(music.fileName(), false));
    EXPECT_TRUE(bar->soundNotice().isEmpty());
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(MainWindowFixture, HueTurnsTheSkinAndPicksTheCaptionColour)
{
    // Set before createWindow so the first skin uses it.
    data->settings().ThemeSkinHue = 29;
    createWindow();
    TMainBottomBar* bar = window->bottomBar();
    EXPECT_EQ(bar->menuButton()->textFont().color(), TColor(0xFFFFFF));
    EXPECT_EQ(bar->background()->hue(), 29);

    // Hue 29 gave white caption text and 30 gives black, so the switch lies between these two
    // values.
    data->settings().ThemeSkinHue = 30;
    // ApplySkin reads the hue again and passes it to the menu and the bar's controls.
    window->ApplySkin();
    EXPECT_EQ(bar->menuButton()->textFont().color(), TColor(0));
    EXPECT_EQ(window->taskMenu()->menuFont().color(), TColor(0));
    EXPECT_EQ(window->taskMenu()->hue(), 30);
    EXPECT_EQ(bar->volumeBar()->hue(), 30);
    EXPECT_EQ(bar->prevButton()->hue(), 30);
    EXPECT_EQ(bar->playerButton()->hue(), 0) << "the sound button keeps its colours";
}

// --- prize chooser -------------------------------------------------------------

TEST(PrizeChooserCaption, ShowsWhatIsLeft)
{
    // Arguments are the prize name, total places, winners drawn and, optionally, invalidated
    // winners. 5 places with 2 drawn leaves 3.
    EXPECT_EQ(TfrmMain::PrizeChooserCaption(QStringLiteral("一等奖"), 5, 2),
              QStringLiteral("一等奖 [共5名] (剩余3名)"));
    // Drawn equal to or above the total reads as finished.
    EXPECT_EQ(TfrmMain::PrizeChooserCaption(QStringLiteral("二等奖"), 4, 4), QStringLiteral("二等奖 [共4名] (已完成)"));
    // A supplementary draw leaves more drawn than the total.
    EXPECT_EQ(TfrmMain::PrizeChooserCaption(QStringLiteral("三等奖"), 4, 7), QStringLiteral("三等奖 [共4名] (已完成)"));
    // Invalidated winners leave places open and are counted apart.
    EXPECT_EQ(TfrmMain::PrizeChooserCaption(QStringLiteral("一等奖"), 3, 3, 1),
              QStringLiteral("一等奖 [共3名] (缺1名，2/3，作废1)"));
    // 4 drawn with 1 invalid gives 3 valid of 3, which reads as finished.
    EXPECT_EQ(TfrmMain::PrizeChooserCaption(QStringLiteral("一等奖"), 3, 4, 1),
              QStringLiteral("一等奖 [共3名] (已完成，3/3，作废1)"));
    // Below the total, the remaining count is total minus drawn (5 - 2 = 3), while the fraction
    // counts valid winners (2 - 1 = 1).
    EXPECT_EQ(TfrmMain::PrizeChooserCaption(QStringLiteral("二等奖"), 5, 2, 1),
              QStringLiteral("二等奖 [共5名] (剩余3名，1/5，作废1)"));
}

TEST_F(MainWindowFixture, PrizeChooserListsThePrizesAndChoosesOne)
{
    TPrize first;
    first.Prize = QStringLiteral("特等奖");
    first.Total = 1;
    TPrize second;
    second.Prize = QStringLiteral("A&B奖");
    second.Total = 3;
    // One of three drawn, so the caption shows 2 left.
    second.Accumul = 1;
    data->prizes() = {first, second};
    createWindow();
    // The entry with this index is the checked one.
    scene->prizeIndex = 1;

    // Builds the chooser's actions from data's prizes.
    window->PopupMenu1Popup();
    const QList<QAction*> actions = window->prizeChooser()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("特等奖 [共1名] (剩余1名)"));
    // The ampersand is doubled so the action shows it literally instead of turning it into a
    // mnemonic.
    EXPECT_EQ(actions[1]->text(), QStringLiteral("A&&B奖 [共3名] (剩余2名)")) << "no accelerator from the title";
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isChecked());

    // Triggering an action chooses that prize by its index.
    actions[0]->trigger();
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("ChoosePrize 0")});
}

// --- window, sound ---------------------------------------------------------------

TEST_F(MainWindowFixture, WindowModeSwitchesBetweenBorderAndFullScreen)
{
    createWindow();
    // The window starts in full-screen mode.
    EXPECT_FALSE(window->windowMode());
    pressKey(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(window->windowMode());
    EXPECT_TRUE(window->isVisible());
    window->SwitchWindowMode();
    EXPECT_FALSE(window->windowMode());
    // Leaving window mode fills the whole screen again.
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
}

TEST_F(MainWindowFixture, VolumeBarAndMuteFollowThePlayer)
{
    createWindow();
    TATrackBar* volume = window->bottomBar()->volumeBar();
    TAImage* mute = window->bottomBar()->muteImage();

    // Volume 0.0 to 1.0 maps onto positions 0 to 10: 0.3 shows as 3, and position 7 sets 0.7.
    player->SetVolume(0.3);
    EXPECT_EQ(volume->position(), 3);
    volume->setPosition(7);
    EXPECT_DOUBLE_EQ(player->Volume(), 0.7);

    // A volume between two steps shows rounded and stays as it is.
    player->SetVolume(0.75);
    // 0.75 rounds to position 8, yet showing it does not write 0.8 back to the player.
    EXPECT_EQ(volume->position(), 8);
    EXPECT_DOUBLE_EQ(player->Volume(), 0.75);

    // Clicking the mute picture mutes the player, swaps the picture and drops the bar to 0. Ctrl+S
    // toggles mute back off.
    QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(player->Muted());
    EXPECT_TRUE(mute->pictureName().endsWith(u"/muted.png"));
    EXPECT_EQ(volume->position(), 0);
    pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(player->Muted());
    EXPECT_TRUE(mute->pictureName().endsWith(u"/Sound.png"));

    player->SetVolume(0.3);
    // From 0.3 the steps go 0.2, 0.1, 0.0, and the fourth is held at 0.0 exactly.
    for (int i = 0; i < 4; ++i) {
        pressKey(Qt::Key_Down, Qt::ControlModifier);
    }
    EXPECT_EQ(player->Volume(), 0.0) << "steps land on zero, not just above it";
    EXPECT_TRUE(mute->pictureName().endsWith(u"/muted.png"));
    // Twelve steps up from zero go past ten and stop at 1.0.
    for (int i = 0; i < 12; ++i) {
        pressKey(Qt::Key_Up, Qt::ControlModifier);
    }
    EXPECT_DOUBLE_EQ(player->Volume(), 1.0);
    EXPECT_EQ(volume->position(), 10);
}

TEST_F(MainWindowFixture, MusicKeysDriveThePlayer)
{
    const QString music = QStringLiteral(CORVALA_RUN_DIR) + QStringLiteral("/Music/背景音乐1.mp3");
    // Skipped rather than failed when the shipped music file is absent.
    if (!QFileInfo::exists(music)) {
        GTEST_SKIP() << "no shipped music in the run folder";
    }
    createWindow();
    ASSERT_TRUE(player->Play(music, true));
    // Ctrl+Home toggles between pause and play, and Ctrl+End stops.
    pressKey(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(player->State(), TPlayState::psPaused);
    pressKey(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(player->IsPlaying());
    pressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(player->State(), TPlayState::psStopped);
}

// --- help, hosting, timer ----------------------------------------------------------

TEST_F(MainWindowFixture, HelpShowsItsFileInsideTheProgramOrSaysItIsMissing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An empty run folder, set before the window is created, so the window looks for help there.
    data = std::make_unique<TfrmPublic>(folder.path());
    createWindow();
    QList<QUrl> opened;
    window->SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    window->Help();
    // No help file: a message, and nothing is handed to the URL opener.
    EXPECT_EQ(messages, QStringList{QStringLiteral("找不到帮助文件！")});
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Help")));
    // HelpFile is the path in the folder's Help directory; opening it for writing and closing it
    // leaves an empty file.
    QFile file(window->HelpFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A file that holds nothing to show is reported, not shown empty.
    window->Help();
    // The empty file gives a second message, one that starts with the cannot-open text.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("无法打开帮助文件")));

    // Shown inside the program, whatever browser the machine has; links
    // between the pages stay inside, links out go to the opener.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One relative link to a second page and one absolute link out.
    file.write("<html><body><h1>使用帮助</h1><a href=\"keys.html\">热键</a>"
               "<a href=\"https://example.org/\">网站</a></body></html>");
    file.close();
    QFile keys(QFileInfo(window->HelpFile()).absolutePath() + QStringLiteral("/keys.html"));
    ASSERT_TRUE(keys.open(QIODevice::WriteOnly));
    keys.write("<html><body><h1>热键一览</h1></body></html>");
    keys.close();
    // With content, the help opens in the program's own window and no new message appears.
    window->Help();
    THelpWindow* help = window->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), u"帮助和支持");
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("使用帮助")));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(opened.isEmpty());
    // Emitting anchorClicked acts as a click, and the relative link loads in the same browser.
    Q_EMIT help->browser()->anchorClicked(QUrl(QStringLiteral("keys.html")));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("热键一览")));
    // The absolute link does not load inside; it reaches the opener once.
    Q_EMIT help->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
    help->close();
}

TEST_F(MainWindowFixture, AboutBoxShowsTheBuildsVersionAndEveryLibrarysLicence)
{
    createWindow();
    QTest::mouseClick(window->bottomBar()->menuButton(), Qt::LeftButton, {}, QPoint(10, 10));
    TMenubar* item = window->menuItem(QStringLiteral("关于本软件"));
    ASSERT_NE(item, nullptr);
    QString title, version;
    QStringList rows;
    // The click below opens the About box modally and blocks. This timer fires inside that
    // dialog's event loop, reads the dialog and closes it, so the click can return.
    QTimer::singleShot(0, [&]() {
        auto* about = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
        // The ASSERT returns only from the lambda; the checks after the click then fail on the
        // empty title.
        ASSERT_NE(about, nullptr) << "no About box is shown";
        title = about->windowTitle();
        version = about->findChild<QLabel*>(QStringLiteral("lbVersion"))->text();
        const QTableWidget* table = about->libraryTable();
        for (int row = 0; row < table->rowCount(); ++row) {
            // Columns 0 and 3 are joined as name|licence.
            rows << table->item(row, 0)->text() + u'|' + table->item(row, 3)->text();
        }
        about->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    });
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(title, QStringLiteral("关于"));
    EXPECT_TRUE(version.contains(QStringLiteral(CORVALA_EXPECTED_VERSION))) << version.toStdString();
    // Each listed library must appear. SQLite only has to be present; the loop below checks its
    // licence like every other row's.
    for (const char* library : {"Qt|LGPL-3.0", "GStreamer|LGPL-2.1-or-later", "libsodium|ISC", "SQLite|"}) {
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const QString& r) {
            return r.startsWith(QLatin1String(library));
        })) << library;
    }
    for (const QString& row : rows) {
        // A row ending in the separator has an empty licence column.
        EXPECT_FALSE(row.endsWith(u'|')) << "no licence for " << row.toStdString();
    }
    // Closing the box left no modal dialog behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowFixture, ShippedHelpFileIsInTheRunFolder)
{
    createWindow();
    // Relies on the real run folder the fixture was set up with.
    EXPECT_TRUE(QFileInfo::exists(window->HelpFile())) << window->HelpFile().toStdString();
}

TEST_F(MainWindowFixture, SceneMovesToTheSecondMonitorWindowAndBack)
{
    createWindow();
    TfrmExpandMonitor* monitor = window->expandMonitor();
    monitor->resize(800, 600);
    monitor->show();
    // The scene panel moves to the monitor window. The main window shows a backdrop and the task
    // menu moves onto it.
    window->HostScene(monitor);
    EXPECT_EQ(scene->scenePanel()->parentWidget(), monitor);
    EXPECT_TRUE(window->backdrop()->isVisible());
    EXPECT_EQ(window->taskMenu()->parentWidget(), window->backdrop());
    EXPECT_TRUE(window->bottomBar()->isVisible()) << "the bar stays in front of the backdrop";

    // Turning the second monitor off brings the panel back, hides the backdrop and its label, and
    // hides the monitor window.
    window->SetExpandMonitor(false);
    EXPECT_EQ(scene->scenePanel()->parentWidget(), window.get());
    EXPECT_FALSE(window->backdrop()->isVisible());
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_FALSE(window->backdropLabel()->isVisible());
}

TEST_F(MainWindowFixture, ResizeAndMoveLoadTheSceneAgain)
{
    createWindow();
    // Calls from window creation are dropped so the counts start at zero.
    scene->calls.clear();
    // A resize reloads the scene at once.
    window->resize(1000, 700);
    EXPECT_EQ(scene->calls.count(QStringLiteral("LoadScene")), 1);
    window->move(window->pos() + QPoint(10, 10));
    // The move event arrives only when events are processed; it reloads the scene a second time.
    QCoreApplication::processEvents();
    EXPECT_EQ(scene->calls.count(QStringLiteral("LoadScene")), 2);
}

TEST_F(MainWindowFixture, TimerRunsAutoStopAndLocksAfterAnIdleWait)
{
    struct TFakeClock : IClock
    {
        // Tests move this time forward by hand. The periods cross midnight, so the wait must hold
        // across a date change.
        QDateTime time = QDateTime(QDate(2026, 12, 31), QTime(23, 55));
        QDateTime now() const override { return time; }
    } clock;
    data->settings().AutoLockEnabled = true;
    data->settings().LockWaitTime = QTime(0, 10, 0);
    createWindow();
    window->SetClock(clock);
    // The timer ticks every 70 ms, but the test calls Timer1Timer directly instead of waiting.
    EXPECT_EQ(window->timer1()->interval(), 70);
    int locks = 0;
    // Counts locks, and each unlock spends 30 s of fake time.
    window->SetDialogHandler(Dialog::LockScreen, [&locks, &clock]() {
        ++locks;
        clock.time = clock.time.addSecs(30); // the operator takes a while to unlock
    });

    clock.time = clock.time.addSecs(9 * 60);
    // Activity is noted 9 min after the clock start, and a tick follows at once.
    window->NoteActivity();
    window->Timer1Timer();
    clock.time = clock.time.addSecs(60);
    window->Timer1Timer();
    EXPECT_EQ(locks, 0) << "activity during the period";
    // After these ticks with no new activity, the window reports idle.
    EXPECT_TRUE(window->userActivityIdle());
    // The clock is now 19 min 59 s after the start, one second short of ten minutes after the tick
    // at 10 min, so there is no lock.
    clock.time = clock.time.addSecs(9 * 60 + 59);
    window->Timer1Timer();
    EXPECT_EQ(locks, 0);
    clock.time = clock.time.addSecs(1);
    // At 20 min, ten minutes after that tick, the lock runs once.
    window->Timer1Timer();
    EXPECT_EQ(locks, 1);
    // The handler moved the clock 30 s. The last activity equals the time after the handler
    // returned, so the next wait starts after unlocking.
    EXPECT_EQ(window->lastActivityTime(), clock.time) << "unlocking starts a new period";
    // The ticks also asked the scene for its auto-stop check.
    EXPECT_TRUE(scene->calls.contains(QStringLiteral("CheckAutoStop")));

    // Key presses count as activity.
    QTest::keyPress(window.get(), Qt::Key_A);
    // A bare A, which is no default hot key, still clears the idle state.
    EXPECT_FALSE(window->userActivityIdle());
}

} // namespace
