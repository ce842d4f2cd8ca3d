// SPDX-License-Identifier: GPL-3.0-or-later
#include "../mainwin_ui/MainWindowFixture.h"

#include "audio/ui/TfrmBassPlayer.h"
#include "mainwin/ui/TMainBottomBar.h"
#include "render/ui/TAButton.h"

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
        if (IsSkipped()) {
            return;
        }
        createWindow();
        playerWindow = std::make_unique<TfrmBassPlayer>(player.get(), files.path());
        playerWindow->SetFileChooser([this](QWidget*, const QString&, const QString&) {
            ++chooserCalls;
            return nextFile;
        });
        playerWindow->AttachToMainWindow(*window);
    }

    void TearDown() override
    {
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
    EXPECT_TRUE(playerWindow->timer1().interval() == TfrmBassPlayer::kTimerInterval);
    EXPECT_EQ(playerWindow->pos(), TfrmBassPlayer::kDesignPosition);

    playerWindow->close();
    EXPECT_FALSE(playerWindow->isVisible());
    window->RunKeyAction(TMainKeyAction::ShowPlayer);
    EXPECT_TRUE(playerWindow->isVisible());
}

TEST_F(PlayerHookupTest, MusicOpenKeyPlaysAFileWithTheWindowHidden)
{
    nextFile = files.filePath(QStringLiteral("music.mp3"));
    QFile file(nextFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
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
    EXPECT_TRUE(window->isKeySource(playerWindow.get()));
    pressKey(Qt::Key_Space, Qt::NoModifier, playerWindow.get());
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("PressMainButton")});
}

} // namespace
