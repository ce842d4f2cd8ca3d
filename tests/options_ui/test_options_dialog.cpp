// SPDX-License-Identifier: GPL-3.0-or-later
// "系统选项设置" driven through its controls over a started program folder,
// with the main window on a recording scene.
#include "MainWindowFixture.h"
#include "draw/task/TDrawStartup.h"

#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/migrate/TProgramMigration.h"
#include "core/prizes/PrizeFile.h"
#include "core/settings/SettingsFiles.h"
#include "core/ui/TSharedDialogs.h"
#include "designer/inspector/TfrmDFFontEffectEditDlg.h"
#include "mainwin/ui/TMainWindowHost.h"
#include "mainwin/ui/TWinnerListPreview.h"
#include "prizes/ui/TfrmPrizeEdit.h"
#include "render/EffectText.h"
#include "settings/TPrizeRows.h"
#include "settings/TTemplateFiles.h"
#include "settings/ui/TAdvancedOptionsPage.h"
#include "settings/ui/TDrawOptionsPage.h"
#include "settings/ui/TExtraOptionsPage.h"
#include "settings/ui/THotKeyEdit.h"
#include "settings/ui/TLookOptionsPage.h"
#include "settings/ui/TMusicOptionsPage.h"
#include "settings/ui/TOptionsFontRow.h"
#include "settings/ui/TPrizeListDelegate.h"
#include "settings/ui/TPrizeOptionsPage.h"
#include "settings/ui/TTemplateManager.h"
#include "settings/ui/TWinnerOptionsPage.h"
#include "settings/ui/TfrmSceneOptionSetup.h"
#include "settings/ui/TfrmSetup.h"
#include "settings/ui/TfrmWinnerOptionSetup.h"
#include "storage/PackFile.h"
#include "storage/TIniFileEx.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

// Converts to a UTF-8 std::string so QString values can be streamed into gtest failure messages
// with <<.
std::string s(const QString& t)
{
    return t.toStdString();
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one in the byte-for-byte checks below.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A prize with the given title and total that draws one winner at a time; every other field keeps
// its default.
TPrize prize(const QString& title, int total)
{
    TPrize p;
    p.Prize = title;
    p.Total = total;
    p.EachDraw = 1;
    return p;
}

// Each test gets a fresh started folder in a temporary directory, three saved prizes, two template
// files, a main window over a recording scene, and a dialog whose message, question and prompt
// hooks write into the lists below instead of showing anything.
class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Everything below writes into this directory, so nothing may run if it could not be made.
        ASSERT_TRUE(m_dir.isValid());
        data = std::make_unique<TfrmPublic>(m_dir.path());
        // On failure the startup errors are printed one per line.
        ASSERT_TRUE(TDrawStartup::Start(*data)) << s(data->startupErrors().join(u'\n'));
        // Three known prizes with totals 1, 2 and 3; tests refer to them by position and by title.
        data->prizes() = {prize(QStringLiteral("一等奖"), 1), prize(QStringLiteral("二等奖"), 2),
                          prize(QStringLiteral("三等奖"), 3)};
        QString error;
        // Both files are written here so that later byte comparisons and reread() start from
        // content this fixture chose.
        ASSERT_TRUE(data->SavePrizes(&error)) << s(error);
        ASSERT_TRUE(data->SaveSettings(&error)) << s(error);
        // Two templates give the template box a choice; the naming test needs one name that is
        // taken and another that is selected.
        writeTemplate(QStringLiteral("年会"));
        writeTemplate(QStringLiteral("发布会"));

        player = std::make_unique<TSilentAudioPlayer>();
        player->Initialize();
        // The factory keeps a raw pointer to the scene it makes while the window takes ownership,
        // so scene is valid only as long as window is.
        window = std::make_unique<TfrmMain>(*data, player.get(), [this](QWidget* host) {
            auto made = std::make_unique<TRecordingScene>(host);
            scene = made.get();
            return made;
        });
        // The recording winner window lets tests see the ReloadSettings call that Apply makes.
        window->SetWinnerWindow(&winners);
        window->resize(1024, 768);
        editor = std::make_unique<TfrmPrizeEdit>(*data);
        host = std::make_unique<TMainWindowHost>(*window);
        // Built last, because the dialog needs the host, the prize editor and the player made
        // above.
        makeDialog();
    }

    // The dialog as the program builds it, with the designer, effect editor
    // or winner-list painter a test gives.
    void makeDialog(TOptionsServices given = {})
    {
        // The old dialog goes first, so only one dialog exists at a time and none outlives the
        // objects the new one is given.
        dialog.reset();
        // These four services always come from the fixture and overwrite whatever the test passed;
        // only the other services, such as designer, effectEditor or winnerListPainter, pass
        // through from the caller.
        given.host = host.get();
        given.prizeEditor = editor.get();
        given.player = player.get();
        // Scene previews are painted from the fixture's data and player; the painter can report a
        // failure through its out-parameter.
        given.scenePainter = [this](const QString& templateName, const QString& background, QString* failure) {
            return PaintScenePreview(*data, player.get(), templateName, background, failure);
        };
        dialog = std::make_unique<TfrmSetup>(*data, std::move(given));
        // The first hook records every message, the second records every question and answers with
        // the current value of answer, and the third records the caption and hands out queued
        // inputs first in, first out, returning false once none are left.
        dialog->setHooks([this](const QString& text) { messages << text; },
                         [this](const QString& text) {
                             questions << text;
                             return answer;
                         },
                         [this](const QString& caption, const QString&, QString& text) {
                             prompts << caption;
                             if (inputs.isEmpty()) {
                                 return false;
                             }
                             text = inputs.takeFirst();
                             return true;
                         });
        // The count is read from screens each time it is asked for, so a test can change screens
        // between showings.
        dialog->setScreenCount([this]() { return screens; });
    }

    // The dialog is destroyed before the host, prize editor and window it was given, and the
    // window before the data it was built on; the player and temporary directory go later, with
    // the fixture's members.
    void TearDown() override
    {
        dialog.reset();
        host.reset();
        editor.reset();
        window.reset();
        data.reset();
    }

    void writeTemplate(const QString& name)
    {
        // TemplatePath is joined by plain concatenation, so it has to end in a separator; the
        // "template <name>" body lets the copy test tell files apart by their bytes.
        QFile f(data->paths().TemplatePath + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("template " + name.toUtf8());
    }

    void open()
    {
        // Scene calls from earlier showings are dropped, so checks only see what this showing and
        // the steps after it cause.
        scene->calls.clear();
        dialog->show();
        // Waiting until the window is exposed means the dialog has finished showing before any
        // control is touched, and the next showing test relies on the controls having been read
        // back by then.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The settings as a fresh start would read them from the files.
    TSystemSettings reread() const
    {
        TSystemSettings fresh;
        const TIniFileEx system(data->paths().SystemFile);
        const TIniFileEx config(data->paths().ConfigFile);
        LoadSettings(fresh, system, config);
        return fresh;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmPublic> data;
    std::unique_ptr<TSilentAudioPlayer> player;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TfrmPrizeEdit> editor;
    std::unique_ptr<TMainWindowHost> host;
    std::unique_ptr<TfrmSetup> dialog;
    TRecordingScene* scene = nullptr;
    TRecordingWinnerWindow winners;
    QStringList messages;
    QStringList questions;
    QStringList prompts;
    QStringList inputs;
    bool answer = true;
    int screens = 1;
};

TEST_F(OptionsDialog, CancelPutsTheLookBackAndWritesNothing)
{
    // The copy, the config bytes and the key text are what Cancel must bring back.
    const TSystemSettings before = data->settings();
    const QByteArray configBefore = readAll(data->paths().ConfigFile);
    const QString keysBefore = data->shortCuts().toText();
    open();

    dialog->lookPage()->hueBar()->setValue(77);
    dialog->lookPage()->pictureModeBox()->setCurrentIndex(2);
    dialog->lookPage()->mainTitleEdit()->setText(QStringLiteral("临时主标题"));
    // setText alone does not emit editingFinished, and the live title change the next checks
    // expect only happens on that signal.
    Q_EMIT dialog->lookPage()->mainTitleEdit()->editingFinished();
    dialog->sceneOptions()->element(3)->setChecked(true);
    dialog->sceneOptions()->titleFormat()->setCurrentIndex(3);
    // The scene options are stored straight into the live record and a key is cleared in the
    // shared list, so Cancel has to undo changes made outside the look page as well.
    dialog->sceneOptions()->StoreInto(data->settings());
    data->shortCuts().setValue(0, scNone);
    // The live changes reached the settings record and the main window.
    EXPECT_EQ(data->settings().ThemeSkinHue, 77);
    EXPECT_EQ(data->settings().BackPictureMode, 2);
    EXPECT_EQ(data->settings().MainTitle, QStringLiteral("临时主标题"));
    // "ApplyAppearance 1" in the recorded calls shows that the live look changes reached the main
    // window before Cancel.
    EXPECT_TRUE(scene->calls.contains(QStringLiteral("ApplyAppearance 1")));

    dialog->cancelButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    const TSystemSettings& after = data->settings();
    EXPECT_EQ(after.ThemeSkinHue, before.ThemeSkinHue);
    EXPECT_EQ(after.BackPictureMode, before.BackPictureMode);
    EXPECT_EQ(after.MainTitle, before.MainTitle);
    EXPECT_EQ(after.HideSceneObjects, before.HideSceneObjects);
    EXPECT_EQ(after.SceneTextOption, before.SceneTextOption);
    EXPECT_EQ(data->shortCuts().toText(), keysBefore);
    // Cancel must leave the config file byte for byte as it was, and a fresh read must still find
    // the old title.
    EXPECT_EQ(readAll(data->paths().ConfigFile), configBefore);
    EXPECT_EQ(reread().MainTitle, before.MainTitle);
}

TEST_F(OptionsDialog, ApplyWritesAndStaysOpenOkWritesAndCloses)
{
    open();
    dialog->lookPage()->mainTitleEdit()->setText(QStringLiteral("应用后的标题"));
    // Apply writes without closing, so the same dialog stays visible for the checks that follow.
    dialog->applyButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(reread().MainTitle, QStringLiteral("应用后的标题"));
    // The main window took the options: template, reload, prize refresh.
    EXPECT_TRUE(scene->calls.contains(QStringLiteral("ApplyAppearance 1")));
    EXPECT_TRUE(scene->calls.contains(QStringLiteral("RefreshPrize")));
    EXPECT_TRUE(winners.calls.contains(QStringLiteral("ReloadSettings")));
    // The scene was given the template now held in the settings record.
    EXPECT_EQ(scene->sceneTemplate, data->settings().SceneTemplate);

    // Cancel after Apply keeps what was applied.
    dialog->cancelButton()->click();
    EXPECT_EQ(data->settings().MainTitle, QStringLiteral("应用后的标题"));

    // A second showing starts again from the applied state; OK then writes the new subtitle and
    // closes with Accepted.
    open();
    dialog->lookPage()->subTitleEdit()->setText(QStringLiteral("确定后的副标题"));
    dialog->okButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(reread().SubTitle, QStringLiteral("确定后的副标题"));
}

TEST_F(OptionsDialog, EveryPageRoundTripsThroughTheFiles)
{
    open();
    dialog->lookPage()->hideTaskBarBox()->setCurrentIndex(2);
    dialog->prizePage()->lotteryOrderBox()->setCurrentIndex(1);
    dialog->prizePage()->eachWinningOnceBox()->setChecked(false);
    // Index 1 of the display mode box is the picture mode whose side effect on TextListLayout is
    // checked below.
    dialog->drawPage()->dispModeBox()->setCurrentIndex(1);
    dialog->drawPage()->speedBar()->setValue(44);
    dialog->winnerPage()->winnerStyleBox()->setCurrentIndex(4);
    dialog->winnerPage()->winnerBackAlphaBox()->setValue(66);
    // Index 0 of this sound box is expected to store the "[禁用]" text into BackMusic.
    dialog->musicPage()->soundBox(3)->setCurrentIndex(0);
    dialog->extraPage()->autoPrintBox()->setChecked(true);
    dialog->extraPage()->printCopiesBox()->setValue(3);
    dialog->winnerOptions()->widthRatio()->setValue(55);
    dialog->winnerOptions()->offsetY()->setValue(-120);
    // These two boxes have no accessor and are found by object name, so renaming them in the
    // dialog breaks this test.
    dialog->findChild<QCheckBox*>(QStringLiteral("cbAuth2"))->setChecked(true);
    dialog->findChild<QCheckBox*>(QStringLiteral("cbVerifiableDraw"))->setChecked(true);
    dialog->okButton()->click();

    const TSystemSettings f = reread();
    EXPECT_EQ(f.HideTaskBar, 2);
    EXPECT_EQ(f.LotteryOrder, 1);
    EXPECT_FALSE(f.EachWinningOnce);
    EXPECT_EQ(f.LotteryDispMode, 1);
    // Picture mode puts the rolling text at the bottom.
    EXPECT_EQ(f.TextListLayout, 2);
    EXPECT_EQ(f.RefreshSpeed, 44);
    EXPECT_EQ(f.WinnerListStyle, 4);
    EXPECT_EQ(f.WinnerBackAlpha, 66);
    EXPECT_EQ(f.BackMusic, QStringLiteral("[禁用]"));
    EXPECT_TRUE(f.AutoPrintEnabled);
    EXPECT_EQ(f.AutoPrintCopies, 3);
    EXPECT_EQ(f.WinnerListWidthR, 55);
    EXPECT_EQ(f.WinnerListY, -120);
    EXPECT_TRUE(f.NewTaskAuthenticate);
    EXPECT_TRUE(f.VerifiableDraw);
    // Fonts and effects went out through the working copies unchanged.
    EXPECT_EQ(f.TextListFont, data->settings().TextListFont);
    EXPECT_EQ(f.WinnerTitleEffect, data->settings().WinnerTitleEffect);

    // The next showing reads them back into the controls.
    open();
    EXPECT_EQ(dialog->lookPage()->hideTaskBarBox()->currentIndex(), 2);
    EXPECT_EQ(dialog->drawPage()->speedBar()->value(), 44);
    EXPECT_EQ(dialog->winnerOptions()->widthRatio()->value(), 55);
    EXPECT_TRUE(dialog->extraPage()->autoPrintBox()->isChecked());
    // The copies box is enabled only while automatic printing is checked, and that state must
    // follow the value read back.
    EXPECT_TRUE(dialog->extraPage()->printCopiesBox()->isEnabled());
}

// A page stands alone: what it loads is what it stores, field by field, with
// no dialog around it; a kept password is never stored as the dots shown.
TEST_F(OptionsDialog, EachPageStoresWhatItLoaded)
{
    // Every value here differs from what the fixture stores, so a page that fails to load or to
    // store a field shows up as a mismatch.
    TSystemSettings loaded = data->settings();
    loaded.HideTaskBar = 1;
    loaded.MainTitle = QStringLiteral("单页主标题");
    loaded.LotteryOrder = 1;
    loaded.EachWinningOnce = false;
    loaded.RefreshSpeed = 33;
    loaded.TextListAlign = 2;
    loaded.ReplaceChar = QStringLiteral("#");
    loaded.TextListOffsetY = -15;
    loaded.WinnerListStyle = 4;
    loaded.WinnerBackAlpha = 45;
    loaded.WinnerListMaxCols = 3;
    // Flipped rather than set, so it differs from the stored value whatever that was.
    loaded.BackMusicLoop = !loaded.BackMusicLoop;
    loaded.AutoPrintEnabled = true;
    loaded.AutoPrintCopies = 7;
    loaded.StopMinInterva = 12;
    loaded.AutoLockEnabled = true;
    loaded.ExitAuthenticate = true;
    // A non-empty stored password; the advanced page must not copy it into the fresh record, which
    // is why the case list expects an empty string.
    loaded.AdminPassword = QStringLiteral("stored-form");

    // The pages are built on their own with empty services and only the two prompts they need,
    // without TfrmSetup around them; the parent widget holds them all.
    TOptionsServices services;
    TOptionsPrompts prompts;
    prompts.show = [this](const QString& text) { messages << text; };
    prompts.screenCount = []() { return 1; };
    QWidget parent;
    TfrmSceneOptionSetup sceneOptions(&parent);
    TfrmWinnerOptionSetup winnerOptions(data->paths().CustomMediaPath, &parent);
    // A null pixmap stands for "no scene picture" for the draw and winner pages.
    const QPixmap noScene;
    TLookOptionsPage look(*data, services, prompts, &sceneOptions, &parent);
    TPrizeOptionsPage prizes(*data, services, prompts, &parent);
    TDrawOptionsPage draw(*data, services, prompts, &winnerOptions, noScene, &parent);
    TWinnerOptionsPage winner(
        *data, services, &winnerOptions, noScene, [](TSystemSettings&) {}, &parent);
    // An empty function means these pages have no player window to open.
    const std::function<void()> noPlayerWindow;
    TMusicOptionsPage music(*data, services, prompts, noPlayerWindow, &parent);
    TExtraOptionsPage extra(prompts, &parent);
    TAdvancedOptionsPage advanced(*data, prompts, {}, {}, &parent);
    // Loaded from s, stored into a record that holds none of it.
    const auto roundTrip = [&loaded](auto& page) {
        page.load(loaded);
        TSystemSettings stored;
        page.store(stored);
        return stored;
    };
    const TSystemSettings fromLook = roundTrip(look);
    const TSystemSettings fromPrizes = roundTrip(prizes);
    const TSystemSettings fromDraw = roundTrip(draw);
    const TSystemSettings fromWinner = roundTrip(winner);
    const TSystemSettings fromMusic = roundTrip(music);
    const TSystemSettings fromExtra = roundTrip(extra);
    const TSystemSettings fromAdvanced = roundTrip(advanced);
    // Comparing through QVariant::toString lets ints, bools and strings share one table: an int
    // becomes its digits and a bool becomes "true" or "false".
    const struct
    {
        const char* field;
        QVariant stored;
        QVariant expected;
    } cases[] = {
        {"HideTaskBar", fromLook.HideTaskBar, 1},
        {"MainTitle", fromLook.MainTitle, QStringLiteral("单页主标题")},
        {"LotteryOrder", fromPrizes.LotteryOrder, 1},
        {"EachWinningOnce", fromPrizes.EachWinningOnce, false},
        {"RefreshSpeed", fromDraw.RefreshSpeed, 33},
        {"TextListAlign", fromDraw.TextListAlign, 2},
        {"ReplaceChar", fromDraw.ReplaceChar, QStringLiteral("#")},
        {"TextListOffsetY", fromDraw.TextListOffsetY, -15},
        {"TextListFont", fromDraw.TextListFont, loaded.TextListFont},
        {"WinnerListStyle", fromWinner.WinnerListStyle, 4},
        {"WinnerBackAlpha", fromWinner.WinnerBackAlpha, 45},
        {"WinnerListMaxCols", fromWinner.WinnerListMaxCols, 3},
        {"WinnerTitleEffect", fromWinner.WinnerTitleEffect, loaded.WinnerTitleEffect},
        {"BackMusicLoop", fromMusic.BackMusicLoop, loaded.BackMusicLoop},
        {"AutoPrintEnabled", fromExtra.AutoPrintEnabled, true},
        {"AutoPrintCopies", fromExtra.AutoPrintCopies, 7},
        {"StopMinInterva", fromExtra.StopMinInterva, 12},
        {"AutoLockEnabled", fromAdvanced.AutoLockEnabled, true},
        {"ExitAuthenticate", fromAdvanced.ExitAuthenticate, true},
        // Not typed over: the stored form stays where it is, never the dots.
        {"AdminPassword", fromAdvanced.AdminPassword, QString()},
    };
    // Each failure is tagged with the field name from the case.
    for (const auto& c : cases) {
        EXPECT_EQ(c.stored.toString(), c.expected.toString()) << c.field;
    }
    // Loading and storing must not raise any message on any page.
    EXPECT_TRUE(messages.isEmpty()) << s(messages.join(u'\n'));
}

TEST_F(OptionsDialog, MovingTheLastPrizeUpReordersThePrizeFile)
{
    open();
    QTreeWidget* list = dialog->prizePage()->prizeList();
    // The three prizes from SetUp, in their saved order.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->setCurrentItem(list->topLevelItem(2));
    // Down is disabled on the last row and becomes enabled once the row has moved up.
    EXPECT_FALSE(dialog->prizePage()->prizeButton(QStringLiteral("btPrizeDown"))->isEnabled());
    dialog->prizePage()->prizeButton(QStringLiteral("btPrizeUp"))->click();
    // The selection follows the moved row.
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("三等奖"));
    EXPECT_TRUE(dialog->prizePage()->prizeButton(QStringLiteral("btPrizeDown"))->isEnabled());
    // Nothing is written before the commit.
    EXPECT_EQ(data->prizes().at(1).Prize, QStringLiteral("二等奖"));
    dialog->okButton()->click();

    const TIniFileEx file(data->paths().PrizeFile);
    // The prize file keeps one section per prize title, in list order, so the section list shows
    // the new order.
    EXPECT_EQ(file.ReadSections(),
              (QStringList{QStringLiteral("一等奖"), QStringLiteral("三等奖"), QStringLiteral("二等奖")}));
    EXPECT_EQ(data->prizes().at(1).Prize, QStringLiteral("三等奖"));
}

TEST_F(OptionsDialog, ABadPrizeRowIsNamedAndNothingIsWritten)
{
    open();
    const QByteArray prizesBefore = readAll(data->paths().PrizeFile);
    const QByteArray configBefore = readAll(data->paths().ConfigFile);
    // A non-numeric total in the second row makes the whole commit fail.
    dialog->prizePage()->prizeList()->topLevelItem(1)->setText(PrizeRows::colTotal, QStringLiteral("十"));
    dialog->lookPage()->mainTitleEdit()->setText(QStringLiteral("不会保存"));
    dialog->okButton()->click();
    // The dialog stays open and shows exactly one message that names the row by its 1-based
    // position ("第2个奖项") and the column ("中奖名额").
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("第2个奖项"))) << s(messages.at(0));
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("中奖名额"))) << s(messages.at(0));
    // Neither the prize file nor the config file is written, not even the title typed on another
    // page, and the prize in memory keeps its total of 2.
    EXPECT_EQ(readAll(data->paths().PrizeFile), prizesBefore);
    EXPECT_EQ(readAll(data->paths().ConfigFile), configBefore);
    EXPECT_EQ(data->prizes().at(1).Total, 2);
}

// The drawn count must match the stored winners: a count typed over, like a
// prize moved after its draw, would hand winners to the wrong prize.
TEST_F(OptionsDialog, APrizeRowThatContradictsTheWinnersIsRefusedAndNothingIsWritten)
{
    open();
    const QByteArray prizesBefore = readAll(data->paths().PrizeFile);
    // The third prize has no winners stored, so a drawn count of 2 contradicts the database.
    dialog->prizePage()->prizeList()->topLevelItem(2)->setText(PrizeRows::colAccumul, QStringLiteral("2"));
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(messages.size(), 1);
    // The one message must contain "不符" and the prize's title; the file and the in-memory count of
    // 0 stay as they were.
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("不符"))) << s(messages.at(0));
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("三等奖"))) << s(messages.at(0));
    EXPECT_EQ(readAll(data->paths().PrizeFile), prizesBefore);
    EXPECT_EQ(data->prizes().at(2).Accumul, 0);
}

// The list shows what the draw will do: the valid winners when some were
// invalidated, and the list each prize draws from by name. The stored
// drawn count is what is saved, wherever the row moves.
TEST_F(OptionsDialog, PrizeRowsShowValidWinnersAndTheListByName)
{
    int sales = 0;
    // The new group's id comes back through sales; the third prize points at sales + 100, an id no
    // group has.
    ASSERT_TRUE(TCandidateStore(*data->database()).addGroup(QStringLiteral("销售部"), &sales));
    // Prize 0 gets four stored winners, one of them invalidated, against a total of 3: three valid
    // out of three plus one voided, shown as "3/3，作废1", while its saved count stays 4.
    data->prizes()[0].Total = 3;
    data->prizes()[0].Accumul = 4;
    data->prizes()[1].Accumul = 1;
    data->prizes()[1].Group_ID = sales;
    data->prizes()[2].Group_ID = sales + 100;
    QSqlQuery q(data->database()->connection());
    for (const auto& [prizeId, title, number, invalid] :
         {std::tuple{0, u"一等奖", u"0001", 0}, std::tuple{0, u"一等奖", u"0002", 1},
          std::tuple{0, u"一等奖", u"0003", 0}, std::tuple{0, u"一等奖", u"0004", 0},
          std::tuple{1, u"二等奖", u"0005", 0}}) {
        // arg(int) fills the lowest remaining placeholder, so the chain fills %1 with the prize
        // id, %2 and %3 with the title and number, and %4 with the invalid flag.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO winners (PrizeID, Prize, Number, BatchNo, Invalid) "
                                          "VALUES (%1, '%2', '%3', 1, %4)")
                               .arg(prizeId)
                               .arg(QString::fromUtf16(title), QString::fromUtf16(number))
                               .arg(invalid)))
            << s(q.lastError().text());
    }
    open();
    QTreeWidget* list = dialog->prizePage()->prizeList();
    // The displayed text comes from the list's cell delegate, which can differ from the item text
    // the file is written from.
    const auto shown = [this, list](int row, int column) {
        return dialog->prizePage()->prizeCells()->cellText(list->model()->index(row, column));
    };
    // The list column is shown, headed "抽奖名单", and sits visually right after the each-draw column.
    EXPECT_FALSE(list->isColumnHidden(PrizeRows::colGroupId));
    EXPECT_EQ(list->headerItem()->text(PrizeRows::colGroupId), QStringLiteral("抽奖名单"));
    EXPECT_EQ(list->header()->visualIndex(PrizeRows::colGroupId), PrizeRows::colEachDraw + 1);

    const struct
    {
        int row;
        const char16_t* drawn;
        const char16_t* listName;
    } cases[] = {
        {0, u"3/3，作废1", u"[全部抽奖名单]"},
        {1, u"1", u"销售部"},
        {2, u"0", u"（名单%1已不存在）"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.row, PrizeRows::colAccumul), QString::fromUtf16(c.drawn)) << c.row;
        EXPECT_EQ(shown(c.row, PrizeRows::colGroupId), QString::fromUtf16(c.listName).arg(sales + 100)) << c.row;
    }
    // The item itself still holds the stored count 4, which is what gets saved.
    EXPECT_EQ(list->topLevelItem(0)->text(PrizeRows::colAccumul), QStringLiteral("4"));
    EXPECT_TRUE(dialog->prizePage()->prizeNote()->isHidden());

    // The invalidated place travels with its row; the saved count stays 4.
    list->setCurrentItem(list->topLevelItem(0));
    // MovePrize(1) moves the selected row down one place; its display moves with it and the row
    // now at the top shows the second prize's single winner.
    dialog->prizePage()->MovePrize(1);
    EXPECT_EQ(list->topLevelItem(1)->text(PrizeRows::colPrize), QStringLiteral("一等奖"));
    EXPECT_EQ(shown(1, PrizeRows::colAccumul), QStringLiteral("3/3，作废1"));
    EXPECT_EQ(shown(0, PrizeRows::colAccumul), QStringLiteral("1"));
    // Moved back before OK, so the winners still match their prizes and the commit is accepted.
    dialog->prizePage()->MovePrize(-1);
    dialog->okButton()->click();
    EXPECT_FALSE(dialog->isVisible()) << s(messages.join(u'\n'));
    // The count 4 survives both in memory and in the file that LoadPrizes reads.
    EXPECT_EQ(data->prizes().at(0).Accumul, 4);
    TPrizes stored;
    LoadPrizes(stored, TIniFileEx(data->paths().PrizeFile));
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.at(0).Accumul, 4);
}

// The effect editor has its own font button: what is chosen there stays with
// the effect and reaches the settings.
TEST_F(OptionsDialog, AFontChosenInTheEffectEditorIsKept)
{
    TOptionsServices services;
    // The real effect editor is used, so its own font handling is what gets tested.
    services.effectEditor = &TfrmDFFontEffectEditDlg::Edit;
    makeDialog(std::move(services));
    open();
    bool edited = false;
    // A zero-delay timer fires once the modal editor's event loop is running; if no editor is the
    // active modal widget, edited stays false and the assertion below reports it.
    QTimer::singleShot(0, dialog.get(), [&edited]() {
        auto* editor = qobject_cast<TfrmDFFontEffectEditDlg*>(QApplication::activeModalWidget());
        if (!editor) {
            return;
        }
        QFont chosen(QStringLiteral("隶书"));
        chosen.setPointSize(30);
        // This call takes the place of picking a font with the editor's own font button.
        editor->ApplyChosenFont(chosen);
        editor->findChild<QCheckBox*>(QStringLiteral("cbOutline"))->setChecked(true);
        // OK closes the modal editor, which lets the click on btEffect0 return.
        editor->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
        edited = true;
    });
    // The click blocks until the modal editor has closed.
    dialog->findChild<QPushButton*>(QStringLiteral("btEffect0"))->click();
    ASSERT_TRUE(edited) << "the effect editor did not open";
    EXPECT_EQ(dialog->drawPage()->textFont()->font().name(), QStringLiteral("隶书"));
    EXPECT_EQ(dialog->drawPage()->textFont()->font().size(), 30);
    EXPECT_TRUE(dialog->drawPage()->textFont()->effect().outline().enabled());
    // The size box of the first font row follows the font the editor chose.
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cbFontSize0"))->currentText(), QStringLiteral("30"));

    dialog->okButton()->click();
    TFont saved;
    // The saved font is parsed back from its string form in the freshly read config.
    StringToFont(reread().TextListFont, saved);
    EXPECT_EQ(saved.name(), QStringLiteral("隶书"));
    EXPECT_EQ(saved.size(), 30);
}

// "编辑模板" designs over the background the dialog shows, saved or not.
TEST_F(OptionsDialog, TheDesignerOpensOnTheBackgroundJustChosen)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // A new picture in the media folder becomes a background the box can offer.
    ASSERT_TRUE(picture.save(data->paths().MediaPath + QStringLiteral("夜空.png")));
    QStringList launched;
    TOptionsServices services;
    // The designer only records "template|background" and returns false.
    services.designer = [&launched](QWidget*, const QString& name, const QString& background) {
        launched << name + u'|' + background;
        return false;
    };
    makeDialog(std::move(services));
    open();
    const QString saved = data->settings().BackgroundPicture;
    // The saved background must differ from the one chosen here, or the last check would prove
    // nothing.
    ASSERT_NE(saved, QStringLiteral("夜空.png"));
    TSharedDialogs::SelectComboItem(dialog->lookPage()->templateBox(), QStringLiteral("年会"));
    TSharedDialogs::SelectComboItem(dialog->lookPage()->backgroundBox(), QStringLiteral("夜空.png"));
    ASSERT_EQ(dialog->lookPage()->backgroundBox()->currentText(), QStringLiteral("夜空.png"));
    dialog->lookPage()->templates()->EditTemplate();
    // The name is queued before NewTemplate asks for it through the prompt hook.
    inputs = {QStringLiteral("新模板")};
    dialog->lookPage()->templates()->NewTemplate();
    EXPECT_EQ(launched, (QStringList{QStringLiteral("年会|夜空.png"), QStringLiteral("新模板|夜空.png")}));
    // Both launches used the chosen background, but the settings record still holds the saved one.
    EXPECT_EQ(data->settings().BackgroundPicture, saved) << "choosing is not saving";
}

// The winner list preview is drawn by the winner window's own painter: each
// cell fill style colours the cells the way the screen does (style 4 fills
// every cell with the second colour, it does not alternate).
TEST_F(OptionsDialog, WinnerPreviewFillsCellsAsTheWinnerWindowDoes)
{
    TOptionsServices services;
    // The real painter is used, so the preview is painted the same way as the winner window.
    services.winnerListPainter = &WinnerListPreview;
    makeDialog(std::move(services));
    open();
    // The event loop gets 50 ms before any control changes.
    QTest::qWait(50);
    const QColor first(0, 255, 0);
    const QColor second(255, 0, 255);
    // The colours are set as int properties on the buttons; each value matches one of the two
    // QColor values above, channel for channel.
    dialog->findChild<QPushButton*>(QStringLiteral("btListColour1"))->setProperty("colour", 0x00FF00);
    dialog->findChild<QPushButton*>(QStringLiteral("btListColour2"))->setProperty("colour", 0xFF00FF);
    // The alpha values and the single column are set so that painted cells can match the two
    // colours exactly, as the pixel counts require.
    dialog->findChild<QSpinBox*>(QStringLiteral("seListAlpha1"))->setValue(100);
    dialog->findChild<QSpinBox*>(QStringLiteral("seListAlpha2"))->setValue(100);
    dialog->findChild<QSpinBox*>(QStringLiteral("seMaxCols"))->setValue(1);
    const struct
    {
        int style;
        bool firstShown;
        bool secondShown;
    } cases[] = {{0, true, true}, {3, true, false}, {4, false, true}, {5, false, false}};
    for (const auto& c : cases) {
        // QComboBox only signals when its index changes, so another index is chosen first (1 for
        // style 0, 0 otherwise), making the case's style a real change that repaints the preview.
        dialog->winnerPage()->winnerStyleBox()->setCurrentIndex(c.style == 0 ? 1 : 0);
        dialog->winnerPage()->winnerStyleBox()->setCurrentIndex(c.style);
        const QImage shown = dialog->winnerPage()->winnerPreview()->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        int firstPixels = 0;
        int secondPixels = 0;
        for (int y = 0; y < shown.height(); ++y) {
            // Only the pixel column x = 3 is scanned, top to bottom, counting pixels exactly equal
            // to each colour.
            const QColor pixel = shown.pixelColor(3, y);
            firstPixels += pixel == first;
            secondPixels += pixel == second;
        }
        // Style 0 shows both colours, style 3 only the first, style 4 only the second and style 5
        // neither.
        EXPECT_EQ(firstPixels > 0, c.firstShown) << "style " << c.style << ": " << firstPixels;
        EXPECT_EQ(secondPixels > 0, c.secondShown) << "style " << c.style << ": " << secondPixels;
    }
}

// The hot keys read and take the program's own key texts, never Qt's names.
TEST_F(OptionsDialog, HotKeysShowAndTakeTheProgramsKeyTexts)
{
    open();
    QTableWidget* table = dialog->advancedPage()->hotKeyTable();
    // The edit widget sits in column 1 of the row that TShortCutList::indexOf gives for the
    // property name; the static_cast relies on that cell holding a THotKeyEdit.
    const auto edit = [table](const char16_t* property) {
        return static_cast<THotKeyEdit*>(table->cellWidget(TShortCutList::indexOf(QStringView(property)), 1));
    };
    const struct
    {
        const char16_t* property;
        const char16_t* text;
    } shownTexts[] = {
        {u"MainButton", u"空格键"},     {u"CloseTask", u"ESC键"},      {u"OpenTask", u"Ctrl+O"},
        {u"MusicOpen", u"Ctrl+Insert"}, {u"ShowPlayer", u"Ctrl+PgUp"}, {u"IncVolume", u"Ctrl+上键↑"},
    };
    for (const auto& t : shownTexts) {
        EXPECT_EQ(edit(t.property)->text(), QString::fromUtf16(t.text)) << s(QString::fromUtf16(t.property));
    }

    // A pressed key is taken at once, in the program's text.
    THotKeyEdit* open = edit(u"OpenTask");
    open->setFocus();
    // The key press is stored straight into the shared shortcut list, not only into the edit's
    // text.
    QTest::keyClick(open, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(open->text(), QStringLiteral("Shift+ESC键"));
    EXPECT_EQ(data->shortCuts().OpenTask(), TShortCut(scShift | 0x1B));
    // Tab is taken as a key as well, and the edit's own key() holds it.
    QTest::keyClick(open, Qt::Key_Tab);
    EXPECT_EQ(open->text(), QStringLiteral("制表键(Tab)"));
    EXPECT_EQ(open->key(), TShortCut(0x09));

    // A pasted name is read when editing ends; a wrong one is refused with a
    // word and the key stays.
    open->setText(QStringLiteral("ctrl+空格键"));
    Q_EMIT open->editingFinished();
    EXPECT_EQ(data->shortCuts().OpenTask(), TShortCut(scCtrl | 0x20));
    EXPECT_EQ(open->text(), QStringLiteral("Ctrl+空格键"));
    // An unknown name leaves the previous key in the list, puts its text back into the edit, and
    // raises one message quoting the refused text.
    open->setText(QStringLiteral("Ctrl+回车"));
    Q_EMIT open->editingFinished();
    EXPECT_EQ(data->shortCuts().OpenTask(), TShortCut(scCtrl | 0x20));
    EXPECT_EQ(open->text(), QStringLiteral("Ctrl+空格键"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("“Ctrl+回车”不是可用的按键名称"))) << s(messages.at(0));

    // The clear button's empty text: no key.
    open->clear();
    EXPECT_EQ(data->shortCuts().OpenTask(), scNone);
    dialog->okButton()->click();
    // Four characters from offset 4 of the saved key text must all be "0" after the clear.
    EXPECT_EQ(reread().ShortCutList.mid(4, 4), QStringLiteral("0000"));
}

TEST_F(OptionsDialog, DeletingAndClearingPrizesAsksFirst)
{
    open();
    QTreeWidget* list = dialog->prizePage()->prizeList();
    list->setCurrentItem(list->topLevelItem(0));
    // With a No answer the question is asked with the prize's title in quotes, and all three rows
    // stay.
    answer = false;
    dialog->prizePage()->DeletePrize();
    EXPECT_EQ(questions.value(0), QStringLiteral("确定删除奖项 \"一等奖\"？"));
    EXPECT_EQ(list->topLevelItemCount(), 3);
    answer = true;
    // With a Yes answer the row goes, and ClearPrizes asks its own question before emptying the
    // list.
    dialog->prizePage()->DeletePrize();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    dialog->prizePage()->ClearPrizes();
    EXPECT_EQ(questions.constLast(), QStringLiteral("确定清空所有奖项？"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // With no rows left, the edit button is disabled.
    EXPECT_FALSE(dialog->prizePage()->prizeButton(QStringLiteral("btPrizeEdit"))->isEnabled());
}

TEST_F(OptionsDialog, ATakenTemplateNameIsRefusedInEveryNamingPrompt)
{
    // A file for the import action to read; the second chooser below always returns it.
    const QString xmb = m_dir.path() + QStringLiteral("/in.xmb");
    {
        QFile f(xmb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("imported");
    }
    bool designerRan = false;
    TOptionsServices services;
    // The designer only notes that it was run; no refused name may reach it.
    services.designer = [&](QWidget*, const QString&, const QString&) {
        designerRan = true;
        return true;
    };
    makeDialog(std::move(services));
    dialog->setFileChoosers({}, [&](const QString&, const QString&) { return xmb; });
    open();
    // "发布会" is selected, so Copy and Rename act on it while the name "年会" belongs to another
    // template.
    TSharedDialogs::SelectComboItem(dialog->lookPage()->templateBox(), QStringLiteral("发布会"));
    const QStringList before = TemplateFiles::Names(data->paths().TemplatePath);
    const QString refusal = QStringLiteral("模板名称\"年会\"已存在，不能重复！");
    const struct
    {
        // Each entry pairs a manager action with the prompt caption it must use.
        void (TTemplateManager::*action)();
        QString caption;
    } prompts_[] = {
        {&TTemplateManager::NewTemplate, QStringLiteral("新建模板")},
        {&TTemplateManager::CopyTemplate, QStringLiteral("复制模板")},
        {&TTemplateManager::RenameTemplate, QStringLiteral("更改模板名称")},
        {&TTemplateManager::ImportAsNewTemplate, QStringLiteral("导入新建模板")},
    };
    for (const auto& p : prompts_) {
        messages.clear();
        prompts.clear();
        // Every action gets "年会" and must prompt exactly once with its caption and refuse with
        // exactly the one refusal message.
        inputs = {QStringLiteral("年会")};
        (dialog->lookPage()->templates()->*p.action)();
        EXPECT_EQ(prompts, QStringList{p.caption});
        EXPECT_EQ(messages, QStringList{refusal}) << s(p.caption);
    }
    EXPECT_FALSE(designerRan);
    // The template names are unchanged and "年会" keeps its bytes, so nothing was overwritten.
    EXPECT_EQ(TemplateFiles::Names(data->paths().TemplatePath), before);
    EXPECT_EQ(readAll(data->paths().TemplatePath + QStringLiteral("年会")), "template 年会");

    // A free name goes through: the copy is added and selected.
    messages.clear();
    // A free name is copied: the completion message shows, the copy is selected and holds the
    // source template's bytes.
    inputs = {QStringLiteral("发布会副本")};
    dialog->lookPage()->templates()->CopyTemplate();
    EXPECT_EQ(messages, QStringList{QStringLiteral("模板复制完成！")});
    EXPECT_EQ(dialog->lookPage()->templateBox()->currentText(), QStringLiteral("发布会副本"));
    EXPECT_EQ(readAll(data->paths().TemplatePath + QStringLiteral("发布会副本")), "template 发布会");
}

TEST_F(OptionsDialog, TheDesignerMenuSaysWhyWhenNoDesignerIsThere)
{
    // The default dialog has no designer service, so clicking the edit button shows one message
    // that mentions the scene designer.
    open();
    ASSERT_FALSE(dialog->lookPage()->templateBox()->currentText().isEmpty());
    EXPECT_TRUE(dialog->lookPage()->editTemplateButton()->isEnabled());
    dialog->lookPage()->editTemplateButton()->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("场景设计器"))) << s(messages.at(0));

    // Without a selection only "导入到新建模板" can run.
    dialog->lookPage()->templateBox()->setCurrentIndex(-1);
    EXPECT_FALSE(dialog->lookPage()->editTemplateButton()->isEnabled());
    QStringList enabled;
    for (QAction* action : dialog->lookPage()->templates()->menu()->actions()) {
        if (!action->isSeparator() && action->isEnabled()) {
            enabled << action->text();
        }
    }
    EXPECT_EQ(enabled, QStringList{QStringLiteral("导入到新建模板")});
}

TEST_F(OptionsDialog, TheExtendedMonitorBoxNeedsASecondMonitor)
{
    // Each count is set before showing and the dialog is cancelled afterwards, so each showing
    // reads its own screen count.
    for (const int count : {1, 2}) {
        screens = count;
        open();
        EXPECT_EQ(dialog->lookPage()->expandMonitorBox()->isEnabled(), count > 1) << count;
        dialog->cancelButton()->click();
    }
}

// --- configuration packs of the Windows-era program ------------------------------

// Rows handed to the converter in place of an Access file.
class TRowsSource final : public IMigrationSource
{
public:
    explicit TRowsSource(TLegacyTables tables)
        : m_tables(std::move(tables))
    {
    }
    // Each call copies the same tables into out and succeeds; the error out-parameter is left
    // untouched.
    bool ReadTables(TLegacyTables* out, QString*) override
    {
        *out = m_tables;
        return true;
    }

private:
    TLegacyTables m_tables;
};

TLegacyTables oldTables()
{
    // Two groups with ids 1 and 3, three users and one winner; the second user has a photo path
    // inside the old program folder's media folder.
    TLegacyTables t;
    t.groups = {{1, QStringLiteral("员工")}, {3, QStringLiteral("嘉宾")}};
    t.users = {
        {5, QStringLiteral("A01"), QStringLiteral("技术部"), {}, 1, 2},
        {9, QStringLiteral("张三"), {}, QStringLiteral("D:\\抽奖软件\\Media\\照片\\张三.jpg"), 3, std::nullopt},
        {20, QStringLiteral("李四"), {}, {}, 3, 4},
    };
    TLegacyWinner w;
    w.ID = 7;
    w.Prize = QStringLiteral("特等奖");
    w.PrizeName = QStringLiteral("汽车");
    w.Number = QStringLiteral("张三");
    w.DateTime = QStringLiteral("2019-01-20 20:15:00");
    w.BatchNo = 1;
    t.winners = {w};
    return t;
}

// Adds a folder for the old program, and a report viewer that records each report's title and
// text.
class WindowsEraImport : public OptionsDialog
{
protected:
    void SetUp() override
    {
        OptionsDialog::SetUp();
        ASSERT_TRUE(m_old.isValid());
        dialog->setReportViewer([this](const QString& title, const QString& text) {
            reportTitles << title;
            reports << text;
        });
    }

    // A pack of an old program folder, written by this program's own
    // writers: settings, one prize drawing from list 3, a photo, and the
    // Access database whose rows the test gives (or damaged bytes).
    QString writePack(const QByteArray& mdbBytes)
    {
        const QString root = m_old.path() + QStringLiteral("/old");
        TSystemSettings settings;
        settings.MainTitle = QStringLiteral("旧活动主标题");
        settings.AdminPassword = QStringLiteral("old-secret");
        // The file names the old program used; the settings are written by this program's own
        // SaveSettings into both files.
        TIniFileEx system(root + QStringLiteral("/corvala.ini"));
        TIniFileEx config(root + QStringLiteral("/config.ini"));
        QDir().mkpath(root + QStringLiteral("/Data"));
        QDir().mkpath(root + QStringLiteral("/Media"));
        QString error;
        EXPECT_TRUE(SaveSettings(settings, system, config, &error)) << s(error);
        TIniFileEx prizeFile(root + QStringLiteral("/prizes.cfg"));
        TPrize old = prize(QStringLiteral("特等奖"), 1);
        // Group 3 is one of the two groups in oldTables.
        old.Group_ID = 3;
        EXPECT_TRUE(SavePrizes({old}, prizeFile, &error)) << s(error);
        // Parent folders are made first, since the photo sits one level below Media.
        for (const auto& [name, bytes] : {std::pair{QStringLiteral("/Data/Corvadata.mdb"), mdbBytes},
                                          std::pair{QStringLiteral("/Media/旧背景.jpg"), QByteArray("old-jpeg")},
                                          std::pair{QStringLiteral("/Media/照片/张三.jpg"), QByteArray("photo")}}) {
            QDir().mkpath(QFileInfo(root + name).path());
            QFile f(root + name);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QString pack = m_old.path() + QStringLiteral("/旧配置.xpz");
        // The packed names use backslash separators, as the old program's folder would.
        EXPECT_TRUE(PackFiles(root,
                              {QStringLiteral("config.ini"), QStringLiteral("corvala.ini"),
                               QStringLiteral("prizes.cfg"), QStringLiteral("Data\\Corvadata.mdb"),
                               QStringLiteral("Media\\旧背景.jpg"), QStringLiteral("Media\\照片\\张三.jpg")},
                              pack, &error))
            << s(error);
        dialog->setFileChoosers({}, [pack](const QString&, const QString&) { return pack; });
        return pack;
    }

    // Returns -1 when the query fails or yields no row, so a missing table differs from an empty
    // one in a snapshot.
    int count(const QString& table) const
    {
        QSqlQuery q(data->database()->connection());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next() ? q.value(0).toInt() : -1;
    }

    // Everything an import may replace, to compare before and after.
    QList<QByteArray> snapshot() const
    {
        const TAppPaths& p = data->paths();
        return {readAll(p.ConfigFile),
                readAll(p.SystemFile),
                readAll(p.PrizeFile),
                QByteArray::number(count(QStringLiteral("Users"))),
                QByteArray::number(count(QStringLiteral("winners"))),
                readAll(p.MediaPath + QStringLiteral("旧背景.jpg"))};
    }

    QTemporaryDir m_old;
    QStringList reportTitles;
    QStringList reports;
};

TEST_F(WindowsEraImport, IsConvertedAfterOneQuestionWithABackupAndAReport)
{
    // These bytes are never read, because the migration source below supplies the rows.
    writePack("placeholder");
    // The factory is called with the database path and an error out-parameter, and returns the
    // source to convert from.
    dialog->setMigrationSource([](const QString&, QString*) { return std::make_unique<TRowsSource>(oldTables()); });
    const QByteArray configBefore = readAll(data->paths().ConfigFile);
    const QByteArray systemBefore = readAll(data->paths().SystemFile);
    open();
    scene->calls.clear();
    answer = true;

    // ImportConfig returns true on success after exactly one question, naming the database file
    // and the backup, with no message boxes.
    EXPECT_TRUE(dialog->ImportConfig());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.at(0).contains(QStringLiteral("Corvadata.mdb"))) << s(questions.at(0));
    EXPECT_TRUE(questions.at(0).contains(QStringLiteral("备份"))) << s(questions.at(0));
    EXPECT_TRUE(messages.isEmpty()) << s(messages.join(u'\n'));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reportTitles.at(0), QStringLiteral("旧版配置转换报告"));
    const QString& report = reports.at(0);
    // The report counts three candidates and one winner record, matching oldTables.
    EXPECT_TRUE(report.contains(QStringLiteral("候选人：3人"))) << s(report);
    EXPECT_TRUE(report.contains(QStringLiteral("中奖记录：1条"))) << s(report);

    // The old event is here: its settings, its prize, its lists and winners,
    // its pictures; the database is open again.
    EXPECT_TRUE(data->databaseOpen());
    EXPECT_EQ(data->settings().MainTitle, QStringLiteral("旧活动主标题"));
    ASSERT_EQ(data->prizes().size(), 1);
    EXPECT_EQ(data->prizes().at(0).Prize, QStringLiteral("特等奖"));
    // The prize keeps its group id 3, which matches a converted group.
    EXPECT_EQ(data->prizes().at(0).Group_ID, 3);
    EXPECT_EQ(count(QStringLiteral("Users")), 3);
    EXPECT_EQ(count(QStringLiteral("winners")), 1);
    EXPECT_EQ(readAll(data->paths().MediaPath + QStringLiteral("旧背景.jpg")), "old-jpeg");
    // A photo path of the old folder points at the photo's new place here,
    // not at the folder the pack was converted in.
    EXPECT_EQ(readAll(data->paths().MediaPath + QStringLiteral("照片/张三.jpg")), "photo");
    QSqlQuery photo(data->database()->connection());
    ASSERT_TRUE(photo.exec(QStringLiteral("SELECT ImageFile FROM users WHERE Number = '张三'")) && photo.next());
    // The stored photo path is rewritten to this folder's MediaPath plus the photo's relative
    // place.
    EXPECT_EQ(photo.value(0).toString(), data->paths().MediaPath + QStringLiteral("照片/张三.jpg"));
    // This computer's passwords stay.
    EXPECT_EQ(readAll(data->paths().SystemFile), systemBefore);
    EXPECT_TRUE(report.contains(QStringLiteral("corvala.ini"))) << s(report);

    // The replaced files are kept in the dated folder the report names.
    const QDir backups(data->paths().DataPath + QStringLiteral("Backup"));
    const QStringList dated = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(dated.size(), 1);
    const QString backup = backups.filePath(dated.at(0));
    EXPECT_TRUE(report.contains(QDir::toNativeSeparators(backup))) << s(report);
    EXPECT_EQ(readAll(backup + QStringLiteral("/config.ini")), configBefore);
    EXPECT_TRUE(QFileInfo(backup + QStringLiteral("/Data/Corvadata.db")).isFile());
    // No scratch folder is left behind, and the main window shows the import.
    EXPECT_TRUE(QDir(data->paths().DataPath).entryList({QStringLiteral("migrate-*")}, QDir::Dirs).isEmpty());
    EXPECT_TRUE(scene->calls.contains(QStringLiteral("RefreshPrize"))) << s(scene->calls.join(u' '));
}

TEST_F(WindowsEraImport, ANoOrAFailedConversionChangesNothingAndSaysWhy)
{
    // GivenRows uses oldTables, AccessReader leaves the dialog's own reader in place through an
    // empty factory, and FailingReader refuses with an error text.
    enum TSource { GivenRows, AccessReader, FailingReader };
    const struct
    {
        const char* name;
        bool yes;
        QByteArray mdb;
        TSource source;
        QString reason; // in the failure report; empty: nothing shown
    } cases[] = {
        {"answered No", false, "placeholder", GivenRows, {}},
        {"damaged Access file", true, QByteArray(4096, '\x07'), AccessReader, QStringLiteral("损坏")},
        {"unreadable tables", true, "placeholder", FailingReader, QStringLiteral("表 users 读不出")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pack is rewritten for each case with that case's database bytes.
        writePack(c.mdb);
        switch (c.source) {
        case GivenRows:
            dialog->setMigrationSource(
                [](const QString&, QString*) { return std::make_unique<TRowsSource>(oldTables()); });
            break;
        case AccessReader:
            dialog->setMigrationSource({});
            break;
        case FailingReader:
            // The factory reports the reason through its error out-parameter and returns no
            // source.
            dialog->setMigrationSource([](const QString&, QString* error) -> std::unique_ptr<IMigrationSource> {
                *error = QStringLiteral("表 users 读不出");
                return nullptr;
            });
            break;
        }
        // The state before the attempt; every case must leave the snapshot, the title and the open
        // database exactly as they were.
        const QList<QByteArray> before = snapshot();
        const QString titleBefore = data->settings().MainTitle;
        questions.clear();
        reports.clear();
        reportTitles.clear();
        answer = c.yes;

        EXPECT_FALSE(dialog->ImportConfig());
        // The question comes first in every case, so even the failing ones ask exactly once.
        EXPECT_EQ(questions.size(), 1);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(data->settings().MainTitle, titleBefore);
        EXPECT_TRUE(data->databaseOpen());
        // No Backup folder and no "migrate-*" folder may be left behind.
        EXPECT_FALSE(QFileInfo::exists(data->paths().DataPath + QStringLiteral("Backup")));
        EXPECT_TRUE(QDir(data->paths().DataPath).entryList({QStringLiteral("migrate-*")}, QDir::Dirs).isEmpty());
        // A No answer shows no report; a failure shows one report titled "旧版配置导入失败" that gives the
        // reason and says nothing was changed.
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(reports.isEmpty());
        } else {
            ASSERT_EQ(reports.size(), 1);
            EXPECT_EQ(reportTitles.at(0), QStringLiteral("旧版配置导入失败"));
            EXPECT_TRUE(reports.at(0).contains(c.reason)) << s(reports.at(0));
            EXPECT_TRUE(reports.at(0).contains(QStringLiteral("都没有改动"))) << s(reports.at(0));
        }
    }
}

} // namespace
