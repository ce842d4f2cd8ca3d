// SPDX-License-Identifier: GPL-3.0-or-later
#include "../mainwin_ui/MainWindowFixture.h"

#include "audio/ui/TfrmBassPlayer.h"
#include "mainwin/ui/TMainBottomBar.h"
#include "render/ui/TAButton.h"
#include "render/ui/TAPictureControl.h"
#include "render/ui/TBImage.h"

#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The player window as the program wires it to the main window.
class PlayerHookupTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Nothing to build when the base fixture skipped.
        if (IsSkipped()) {
            return;
        }
        createWindow();
        // The window is built over the fixture's player with the temporary folder as its start
        // folder, and attached to the main window only after the chooser is in place.
        playerWindow = std::make_unique<TfrmBassPlayer>(player.get(), files.path());
        // Replaces the file dialog: it counts calls and returns whatever nextFile holds.
        playerWindow->SetFileChooser([this](QWidget*, const QString&, const QString&) {
            ++chooserCalls;
            return nextFile;
        });
        window->AttachPlayerWindow(*playerWindow);
    }

    void TearDown() override
    {
        // Destroyed before the base TearDown, so the player window goes before the main window it
        // was attached to.
        playerWindow.reset();
        MainWindowFixture::TearDown();
    }

    QTemporaryDir files;
    std::unique_ptr<TfrmBassPlayer> playerWindow;
    QString nextFile;
    int chooserCalls = 0;
};

TEST_F(PlayerHookupTest, SoundButtonAndShowPlayerKeyShowTheWindow)
{
    TAButton* button = window->bottomBar()->playerButton();
    ASSERT_TRUE(button->isEnabled());
    ASSERT_FALSE(playerWindow->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(playerWindow->isVisible());
    // Showing also starts timer1 at kTimerInterval and places the window at kDesignPosition.
    EXPECT_TRUE(playerWindow->timer1().interval() == TfrmBassPlayer::kTimerInterval);
    EXPECT_EQ(playerWindow->pos(), TfrmBassPlayer::kDesignPosition);

    playerWindow->close();
    EXPECT_FALSE(playerWindow->isVisible());
    // Once closed, the ShowPlayer key action shows the window again.
    window->RunKeyAction(TMainKeyAction::ShowPlayer);
    EXPECT_TRUE(playerWindow->isVisible());
}

TEST_F(PlayerHookupTest, MusicOpenKeyPlaysAFileWithTheWindowHidden)
{
    nextFile = files.filePath(QStringLiteral("music.mp3"));
    QFile file(nextFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte is enough; the test expects the fixture's player to play it.
    file.write("x");
    file.close();
    // MusicOpen asks the chooser once and plays the chosen file without showing the window.
    window->RunKeyAction(TMainKeyAction::MusicOpen);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->FileName(), QStringLiteral("music.mp3"));
    EXPECT_FALSE(playerWindow->isVisible());
}

TEST_F(PlayerHookupTest, KeysPressedOnThePlayerReachTheMainWindow)
{
    playerWindow->ShowPlayer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(playerWindow.get()));
    // The shown player window is a key source, so Space pressed on it reaches the main window and
    // runs PressMainButton as the only task.
    EXPECT_TRUE(window->isKeySource(playerWindow.get()));
    pressKey(Qt::Key_Space, Qt::NoModifier, playerWindow.get());
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("PressMainButton")});
}

} // namespace

// Under a turned skin (the blue theme) the player turns with the bar, also
// while the options dialog previews a hue.
TEST_F(PlayerHookupTest, PlayerFollowsTheSkinsHue)
{
    const auto* skin = playerWindow->findChild<TBImage*>(QStringLiteral("imgSkin"));
    ASSERT_NE(skin, nullptr);
    if (skin->picture().isNull()) {
        GTEST_SKIP() << "the run folder has no player pictures; build corvala_media first";
    }
    EXPECT_EQ(playerWindow->hue(), data->settings().ThemeSkinHue);
    // A point 20 pixels down at the skin's horizontal centre, sampled before and after the hue
    // change.
    const QPoint redFrame(skin->width() / 2, 20);
    const QColor before = skin->picture().pixelColor(redFrame);
    data->settings().ThemeSkinHue = 160;
    // Changing ThemeSkinHue takes effect only through ApplySkin, which passes 160 on to the player
    // window and to every picture control in it.
    window->ApplySkin();
    EXPECT_EQ(playerWindow->hue(), 160);
    for (const TAPictureControl* control : playerWindow->findChildren<TAPictureControl*>()) {
        EXPECT_EQ(control->hue(), 160) << control->objectName().toStdString();
    }
    const QColor after = skin->picture().pixelColor(redFrame);
    // The pixel's HSV hue must move by more than 90 degrees, showing the picture itself was
    // recoloured and not just the stored hue.
    EXPECT_GT(std::abs(after.hsvHue() - before.hsvHue()), 90)
        << before.name().toStdString() << " -> " << after.name().toStdString();
}
