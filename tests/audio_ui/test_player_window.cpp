// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TPlayerSettingsLink.h"
#include "audio/TSilentAudioPlayer.h"
#include "audio/ui/TfrmBassPlayer.h"
#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"
#include "draw/task/TDrawStartup.h"
#include "render/ui/TAButton.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TATrackBar.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"

#include "TestConfig.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns text into std::string for gtest failure messages.
std::string s(const QString& text)
{
    return text.toStdString();
}

QString runFolder()
{
    // The run folder named by CORVALA_RUN_DIR from TestConfig.h, where the player pictures are
    // looked for.
    return QStringLiteral(CORVALA_RUN_DIR);
}

// Points every graphic control at the run folder: system pictures under Media/Systems, skin
// pictures under Skins/Default. The source is shared by all controls, so TearDown resets it to an
// empty one.
void usePictures(const QString& folder)
{
    TPictureSource source;
    source.systemFile = [folder](const QString& name) -> QString {
        return folder + QStringLiteral("/Media/Systems/") + name;
    };
    source.skinFile = [folder](const QString& name) -> QString {
        return folder + QStringLiteral("/Skins/Default/") + name;
    };
    TAGraphicControl::SetPictureSource(source);
}

// A player that can be put into the stalled state, which the silent player
// never reaches by itself.
class TStallingPlayer : public TSilentAudioPlayer
{
public:
    // When set, State reports psStalled whatever the silent player's own state is.
    bool stalled = false;
    // A stream played again tells its length only a moment after it starts.
    bool lengthKnown = true;
    // Only reads are overridden; Play, Pause and the rest keep the silent player's behaviour.
    TPlayState State() const override { return stalled ? TPlayState::psStalled : TSilentAudioPlayer::State(); }
    qint64 Length() const override { return lengthKnown ? TSilentAudioPlayer::Length() : 0; }
    QString InfoText() const override
    {
        // With the length unknown, the info text ends with an empty length, which the window must
        // not show.
        return lengthKnown ? TSilentAudioPlayer::InfoText() : QStringLiteral("频率:44khz 码率:0kbps 长度:");
    }
};

class PlayerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window takes its size and shape from Player_Skin.png, so every test here skips
        // without it.
        if (!QFile::exists(runFolder() + QStringLiteral("/Media/Systems/Player_Skin.png"))) {
            GTEST_SKIP() << "the run folder " CORVALA_RUN_DIR " has no player pictures; build corvala_media first";
        }
        usePictures(runFolder());
        player = std::make_unique<TStallingPlayer>();
        // The player reads the fixture's clock field. Tests move playback time by assigning clock
        // and then calling Timer1Timer themselves.
        player->SetClock([this]() { return clock; });
        // Equaliser on, so gains set from the window are kept.
        player->SetEqualizer(true);
        // 60 s unless a test sets another length before playing.
        player->SetStreamLength(60000);
        createWindow();
    }

    void TearDown() override
    {
        // The window was given a raw pointer to the player, so it is destroyed first.
        window.reset();
        player.reset();
        TAGraphicControl::SetPictureSource({});
    }

    void createWindow()
    {
        window = std::make_unique<TfrmBassPlayer>(player.get(), files.path());
        // Records each call as folder|filter and returns nextFile. An empty nextFile stands for a
        // cancelled dialog, as PlayPauseFollowsThePlayState shows.
        window->SetFileChooser([this](QWidget*, const QString& folder, const QString& filter) {
            chooserCalls << folder + u'|' + filter;
            return nextFile;
        });
        // Collects the texts the window reports, so tests can check them instead of a message box.
        window->SetMessageHook([this](const QString& text) { messages << text; });
    }

    QString makeFile(const QString& name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // The content does not matter: the silent player plays any file that exists.
        file.write(QByteArray(4000, 'x'));
        return path;
    }

    void showWindow()
    {
        window->ShowPlayer();
        // Clicks need a mapped window, so this waits until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Clicks at the button's centre in its own coordinates.
    void click(TAButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    void startPlaying(const QString& name = QStringLiteral("song.mp3"), bool loop = false)
    {
        ASSERT_TRUE(player->Play(makeFile(name), loop));
    }

    QTemporaryDir files;
    qint64 clock = 0;
    std::unique_ptr<TStallingPlayer> player;
    std::unique_ptr<TfrmBassPlayer> window;
    QString nextFile;
    QStringList chooserCalls;
    QStringList messages;
};

TEST(PlayerWindow, FormatPlayTime)
{
    const struct
    {
        qint64 ms;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {999, "00:00"},
        {59000, "00:59"},
        {61500, "01:01"},
        {(65 * 60 + 3) * 1000, "65:03"},
        {-4000, "00:00"},
        {(123 * 60 + 7) * 1000, "123:07"},
    };
    for (const auto& c : cases) {
        // Traced: 999 rounds down to 00:00 and 61500 to 01:01. Minutes go past 59 with no hour
        // field (65:03, 123:07), and a negative time shows 00:00.
        EXPECT_EQ(TfrmBassPlayer::FormatPlayTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
    }
}

TEST_F(PlayerWindowTest, WindowTakesTheSkinsSizeAndShape)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("播放器"));
    // The window is exactly as big as the skin picture.
    EXPECT_EQ(window->size(), window->skin()->picture().size());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRegion shape = window->mask();
    ASSERT_FALSE(shape.isEmpty());
    // The rounded corners are key colour and so outside; the body is inside.
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(window->width() - 1, window->height() - 1)));
    EXPECT_TRUE(shape.contains(QPoint(window->width() / 2, window->height() / 2)));
    const QImage skin = window->skin()->picture().convertToFormat(QImage::Format_RGB32);
    for (const QPoint& p : {QPoint(2, 2), QPoint(250, 150), QPoint(92, 272)}) {
        // The shape must follow the skin: pixels of the key colour qRgb(255, 0, 255) are outside,
        // all others inside.
        EXPECT_EQ(shape.contains(p), skin.pixel(p) != qRgb(255, 0, 255)) << p.x() << "," << p.y();
    }
    // One menu action per preset; the ninth, at index 8, is checked by its text.
    EXPECT_EQ(window->popupMenu1()->actions().size(), TfrmBassPlayer::kPresetCount);
    EXPECT_EQ(window->popupMenu1()->actions().at(8)->text(), QStringLiteral("重低音"));
    // Band bars sit about 23 pixels apart, starting at x 125.
    const int bandLefts[] = {125, 148, 171, 193, 216, 239, 262, 285, 307, 330};
    for (int band = 0; band < TfrmBassPlayer::kBandCount; ++band) {
        EXPECT_EQ(window->bandBar(band)->x(), bandLefts[band]);
    }
}

TEST_F(PlayerWindowTest, PresetsSetTheTenBandsExactly)
{
    showWindow();
    for (int row = 0; row < TfrmBassPlayer::kPresetCount; ++row) {
        // Triggering a row must set each bar's position, its hint and the player's gain to that
        // preset's value.
        window->popupMenu1()->actions().at(row)->trigger();
        const auto& gains = TfrmBassPlayer::EqPresets[size_t(row)].gains;
        for (int band = 0; band < TfrmBassPlayer::kBandCount; ++band) {
            EXPECT_EQ(window->bandBar(band)->position(), gains[size_t(band)]) << row << "/" << band;
            EXPECT_EQ(player->EqGain(band), gains[size_t(band)]) << row << "/" << band;
            EXPECT_EQ(window->bandBar(band)->hint(), QString::number(gains[size_t(band)]));
        }
    }
}

TEST_F(PlayerWindowTest, PresetSendsOnlyTheBandsThatChange)
{
    showWindow();
    // Starting from preset 0, applying preset 1 may emit OnChange only on bars whose gain differs,
    // so unchanged bands are not sent again.
    window->ApplyEqPreset(0);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int band = 0; band < TfrmBassPlayer::kBandCount; ++band) {
        spies.push_back(std::make_unique<QSignalSpy>(window->bandBar(band), &TATrackBar::OnChange));
    }
    window->ApplyEqPreset(1);
    const auto& from = TfrmBassPlayer::EqPresets[0].gains;
    const auto& to = TfrmBassPlayer::EqPresets[1].gains;
    for (int band = 0; band < TfrmBassPlayer::kBandCount; ++band) {
        EXPECT_EQ(spies[size_t(band)]->count(), from[size_t(band)] == to[size_t(band)] ? 0 : 1) << band;
    }
}

TEST_F(PlayerWindowTest, PresetsButtonPopsTheMenuAtTheButton)
{
    showWindow();
    click(window->presetsButton());
    ASSERT_TRUE(window->popupMenu1()->isVisible());
    // At the button's corner; the menu moves up when the screen ends below.
    EXPECT_EQ(window->popupMenu1()->x(), window->mapToGlobal(window->presetsButton()->pos()).x());
    window->popupMenu1()->hide();
}

TEST_F(PlayerWindowTest, BarsMoveThePlayer)
{
    showWindow();
    // Moving a bar sets the player's gain and shows the value as the bar's tooltip.
    window->bandBar(3)->setPosition(-7);
    EXPECT_EQ(player->EqGain(3), -7);
    EXPECT_EQ(window->bandBar(3)->toolTip(), QStringLiteral("-7"));
    // The bar keeps 40 within its range, so the player gets 12, the bar's top.
    window->bandBar(9)->setPosition(40); // kept within the bar
    EXPECT_EQ(player->EqGain(9), 12);

    // Balance positions -20 to 20 map linearly onto -1 to 1, so 10 gives 0.5.
    const struct
    {
        int position;
        double balance;
    } balances[] = {{-20, -1.0}, {10, 0.5}, {20, 1.0}, {0, 0.0}};
    for (const auto& c : balances) {
        window->balanceBar()->setPosition(c.position);
        EXPECT_DOUBLE_EQ(player->Balance(), c.balance) << c.position;
    }

    // The bar position is the reverb level. Any position above 0 turns reverb on; 0 turns it off.
    window->reverbBar()->setPosition(5);
    EXPECT_TRUE(player->Reverb());
    EXPECT_EQ(player->ReverbLevel(), 5);
    window->reverbBar()->setPosition(32);
    EXPECT_EQ(player->ReverbLevel(), 32);
    window->reverbBar()->setPosition(0);
    EXPECT_FALSE(player->Reverb());
}

TEST_F(PlayerWindowTest, VolumeButtonsStepAndStayWithinRange)
{
    showWindow();
    // Big enough to read and hit, and clear of every other button, so that
    // a click meant for the volume never opens a file or turns the loop.
    for (TAButton* volume : {window->volumeUpButton(), window->volumeDownButton()}) {
        EXPECT_GE(volume->width(), 50);
        EXPECT_GE(volume->height(), 20);
        for (TAButton* other : window->findChildren<TAButton*>()) {
            if (other != volume) {
                EXPECT_FALSE(volume->geometry().intersects(other->geometry()))
                    << s(volume->objectName()) << " / " << s(other->objectName());
            }
        }
    }
    for (TAButton* button :
         {window->volumeUpButton(), window->volumeDownButton(), window->loopButton(), window->openButton()}) {
        // childAt at each button's centre must return that button, so no other widget covers it.
        EXPECT_EQ(window->childAt(button->geometry().center()), button) << s(button->objectName());
    }
    player->SetVolume(0.5);
    // Each click steps 0.1: 0.5 rises to 0.6, then two clicks down give 0.4.
    click(window->volumeUpButton());
    EXPECT_NEAR(player->Volume(), 0.6, 1e-9);
    click(window->volumeDownButton());
    click(window->volumeDownButton());
    EXPECT_NEAR(player->Volume(), 0.4, 1e-9);

    // From 0.95 two clicks up stop at 1.0; from 0.05 one click down stops at 0.0.
    player->SetVolume(0.95);
    click(window->volumeUpButton());
    click(window->volumeUpButton());
    EXPECT_DOUBLE_EQ(player->Volume(), 1.0);
    player->SetVolume(0.05);
    click(window->volumeDownButton());
    EXPECT_DOUBLE_EQ(player->Volume(), 0.0);
}

// The options dialog is modal; the player it opens must still take clicks.
TEST_F(PlayerWindowTest, PlayerShownFromAModalDialogTakesClicks)
{
    QDialog dialog;
    dialog.resize(300, 200);
    player->SetVolume(0.5);
    double blockedVolume = -1;
    double freeVolume = -1;
    bool familyLeft = false;
    // Clicks come as the window system sends them, through the modal check.
    const auto clickVolumeUp = [this]() {
        TAButton* up = window->volumeUpButton();
        // The click goes to the window handle, so it passes Qt's modal blocking as a real click
        // would; a click sent to the widget directly would skip that check.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, up->mapTo(window.get(), up->rect().center()));
    };
    // Runs once dialog.exec has started its loop, so the dialog is modal while the clicks happen.
    QTimer::singleShot(0, &dialog, [&]() {
        window->ShowPlayer();
        clickVolumeUp();
        // A plain ShowPlayer leaves the window blocked by the dialog, so the volume should stay
        // 0.5.
        blockedVolume = player->Volume();
        // ShowPlayerOver ties the window to the dialog, so the next click gets through and raises
        // the volume to 0.6.
        window->ShowPlayerOver(&dialog);
        clickVolumeUp();
        freeVolume = player->Volume();
        dialog.accept();
        // After the dialog closes, the window must stay visible with its transient parent cleared.
        familyLeft = window->isVisible() && window->windowHandle()->transientParent() == nullptr;
    });
    dialog.exec();
    EXPECT_NEAR(blockedVolume, 0.5, 1e-9) << "an ordinary showing stays behind the modal dialog";
    EXPECT_NEAR(freeVolume, 0.6, 1e-9);
    EXPECT_TRUE(familyLeft) << "the player stays up on its own once the dialog closes";
}

TEST_F(PlayerWindowTest, ResetFlattensTheSoundButKeepsTheVolume)
{
    showWindow();
    player->SetVolume(0.7);
    window->ApplyEqPreset(3);
    window->reverbBar()->setPosition(9);
    window->balanceBar()->setPosition(-12);
    // Reset zeroes every band, reverb and balance but leaves the 0.7 volume.
    click(window->resetButton());
    for (int band = 0; band < TfrmBassPlayer::kBandCount; ++band) {
        EXPECT_EQ(player->EqGain(band), 0) << band;
    }
    EXPECT_FALSE(player->Reverb());
    EXPECT_EQ(window->reverbBar()->position(), 0);
    EXPECT_DOUBLE_EQ(player->Balance(), 0.0);
    EXPECT_NEAR(player->Volume(), 0.7, 1e-9);
}

TEST_F(PlayerWindowTest, PlayPauseFollowsThePlayState)
{
    showWindow();
    // Nothing loaded yet: the button asks for a file; cancelling changes nothing.
    click(window->playPauseButton());
    // The chooser opens in the window's start folder, and its filter includes *.mp3.
    ASSERT_EQ(chooserCalls.size(), 1);
    EXPECT_TRUE(chooserCalls[0].startsWith(files.path() + u'|'));
    EXPECT_TRUE(chooserCalls[0].contains(QStringLiteral("*.mp3")));
    EXPECT_FALSE(player->HasStream());

    // A non-Latin name, to check that the path reaches Play unchanged.
    nextFile = makeFile(QStringLiteral("第一首.mp3"));
    click(window->playPauseButton());
    ASSERT_EQ(player->PlayLog(), QStringList{nextFile});
    EXPECT_EQ(player->State(), TPlayState::psPlaying);

    click(window->playPauseButton());
    EXPECT_EQ(player->State(), TPlayState::psPaused);
    click(window->playPauseButton());
    EXPECT_EQ(player->State(), TPlayState::psPlaying);
    click(window->stopButton());
    EXPECT_EQ(player->State(), TPlayState::psStopped);
    // Stopped with a stream: play again from the start, no dialog.
    click(window->playPauseButton());
    EXPECT_EQ(player->State(), TPlayState::psPlaying);
    // Still 2: no dialog opened.
    EXPECT_EQ(chooserCalls.size(), 2);

    player->stalled = true;
    // While stalled, a click neither pauses the stream nor asks for a file; the player is back to
    // playing once unstalled.
    click(window->playPauseButton());
    player->stalled = false;
    EXPECT_EQ(player->State(), TPlayState::psPlaying);
    EXPECT_EQ(chooserCalls.size(), 2);
}

TEST_F(PlayerWindowTest, StateChangesUpdateTheDisplay)
{
    showWindow();
    player->SetStreamLength((75 * 60 + 30) * 1000);
    startPlaying(QStringLiteral("年会开场.mp3"));
    // While playing, the button shows the 50-pixel-square cell at column 50. Rows 0, 50 and 100
    // hold its normal, hover and pressed looks.
    EXPECT_EQ(window->playPauseButton()->normalRect(), TAButton::Cell(50, 0, 99, 49));
    EXPECT_EQ(window->playPauseButton()->hoverRect(), TAButton::Cell(50, 50, 99, 98));
    EXPECT_EQ(window->playPauseButton()->downRect(), TAButton::Cell(50, 100, 99, 149));
    EXPECT_EQ(window->stateLine()->text(), QStringLiteral("正在播放 年会开场.mp3"));
    EXPECT_EQ(window->infoLine()->text(), player->InfoText());
    // 75 min 30 s reads 75:30, with no hour field, and the position bar's maximum is the length in
    // ms.
    EXPECT_EQ(window->lengthLabel()->caption(), QStringLiteral("75:30"));
    EXPECT_TRUE(window->lengthLabel()->isVisible());
    EXPECT_TRUE(window->stateLine()->isVisible());
    EXPECT_TRUE(window->disc()->isVisible());
    EXPECT_TRUE(window->positionBar()->isEnabled());
    EXPECT_EQ(window->positionBar()->max(), (75 * 60 + 30) * 1000);
    EXPECT_TRUE(window->timer1().isActive());

    // On pause: the play cell at column 0, the timer stopped, the bar disabled and the disc still
    // shown.
    player->Pause();
    EXPECT_EQ(window->stateLine()->text(), QStringLiteral("暂停播放 年会开场.mp3"));
    EXPECT_EQ(window->playPauseButton()->normalRect(), TAButton::Cell(0, 0, 49, 49));
    EXPECT_TRUE(window->disc()->isVisible());
    EXPECT_FALSE(window->timer1().isActive());
    EXPECT_FALSE(window->positionBar()->isEnabled());

    // On stop: the labels and disc are hidden and the play time reads 00:00.
    player->Stop();
    EXPECT_FALSE(window->lengthLabel()->isVisible());
    EXPECT_FALSE(window->stateLine()->isVisible());
    EXPECT_FALSE(window->infoLine()->isVisible());
    EXPECT_FALSE(window->disc()->isVisible());
    EXPECT_EQ(window->playTime()->caption(), QStringLiteral("00:00"));
}

TEST_F(PlayerWindowTest, TimerShowsTimePositionAndTurnsTheDisc)
{
    showWindow();
    player->SetStreamLength(2 * 3600 * 1000);
    startPlaying();
    // 3 903 250 ms reads 65:03. The disc angle is (3903250 / 10) % 360 = 390325 % 360 = 85.
    clock = (65 * 60 + 3) * 1000 + 250;
    window->Timer1Timer();
    EXPECT_EQ(window->playTime()->caption(), QStringLiteral("65:03"));
    EXPECT_EQ(window->positionBar()->position(), clock);
    EXPECT_EQ(window->disc()->rotateAngle(), (clock / 10) % 360);
    // The two-hour length reads 120:00.
    EXPECT_EQ(window->lengthLabel()->caption(), QStringLiteral("120:00"));
}

TEST_F(PlayerWindowTest, ALengthKnownOnlyAfterTheStartIsShownOnTheNextTick)
{
    showWindow();
    player->SetStreamLength(3 * 60 * 1000 + 5000);
    // With the length unknown, Length reads 0, so the window shows --:-- and a reading notice
    // instead of the info text.
    player->lengthKnown = false;
    startPlaying(QStringLiteral("再来一次.mp3"));
    EXPECT_EQ(window->lengthLabel()->caption(), QStringLiteral("--:--"));
    EXPECT_EQ(window->infoLine()->text(), QStringLiteral("正在读取歌曲信息…"));

    player->lengthKnown = true;
    // The next tick finds the length: 185000 ms reads 03:05 and becomes the bar's maximum.
    window->Timer1Timer();
    EXPECT_EQ(window->lengthLabel()->caption(), QStringLiteral("03:05"));
    EXPECT_EQ(window->infoLine()->text(), player->InfoText());
    EXPECT_NE(window->infoLine()->text(), QStringLiteral("频率:44khz 码率:0kbps 长度:"));
    EXPECT_EQ(window->positionBar()->max(), 3 * 60 * 1000 + 5000);
}

TEST_F(PlayerWindowTest, AFileThatEndsStopsTheDisplayOnTheNextTick)
{
    showWindow();
    player->SetStreamLength(10000);
    startPlaying();
    clock = 4000;
    window->Timer1Timer();
    EXPECT_EQ(window->playTime()->caption(), QStringLiteral("00:04"));
    // 10500 is past the 10000 ms end with looping off, so the silent player has stopped and this
    // tick resets the whole display.
    clock = 10500;
    window->Timer1Timer();
    EXPECT_EQ(window->playTime()->caption(), QStringLiteral("00:00"));
    EXPECT_EQ(window->positionBar()->position(), 0);
    EXPECT_FALSE(window->positionBar()->isEnabled());
    EXPECT_FALSE(window->timer1().isActive());
    EXPECT_FALSE(window->lengthLabel()->isVisible());
    EXPECT_FALSE(window->stateLine()->isVisible());
    EXPECT_FALSE(window->disc()->isVisible());
}

TEST_F(PlayerWindowTest, DraggingThePositionBarSeeksOnRelease)
{
    showWindow();
    player->SetStreamLength(100000);
    startPlaying();
    clock = 1000;
    TATrackBar* bar = window->positionBar();
    // A press at three quarters of the bar's width gives a position above 60000 of 100000. The
    // timer stops, so ticks cannot move the bar while it is held.
    const QPoint point(bar->width() * 3 / 4, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, point);
    EXPECT_FALSE(window->timer1().isActive());
    // Dragging alone does not seek.
    EXPECT_EQ(player->Position(), 1000);
    const int target = bar->position();
    EXPECT_GT(target, 60000);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, point);
    // The seek happens on release, to the bar's position, and the timer starts again.
    EXPECT_EQ(player->Position(), target);
    EXPECT_TRUE(window->timer1().isActive());
}

TEST_F(PlayerWindowTest, LoopButtonTogglesTheStreamsLoop)
{
    showWindow();
    // Chosen before any file: the mark shows and the next file loops.
    click(window->loopButton());
    EXPECT_TRUE(window->loopMark()->isVisible());
    nextFile = makeFile(QStringLiteral("loop.mp3"));
    click(window->openButton());
    EXPECT_TRUE(player->Looping());
    EXPECT_TRUE(window->loopMark()->isVisible());

    click(window->loopButton());
    EXPECT_FALSE(player->Looping());
    EXPECT_FALSE(window->loopMark()->isVisible());
    // A new file takes the loop of the stream it replaces.
    nextFile = makeFile(QStringLiteral("next.mp3"));
    // next.mp3 takes the loop off from the stream it replaced; with the loop turned on again, the
    // following file loops.
    window->OpenMusicFile();
    EXPECT_FALSE(player->Looping());
    click(window->loopButton());
    window->OpenMusicFile();
    EXPECT_TRUE(player->Looping());
}

TEST_F(PlayerWindowTest, AFileThatCannotPlayIsReported)
{
    showWindow();
    // gone.mp3 is never created, so Play fails. One message with that prefix is sent and the
    // display stays stopped.
    nextFile = files.filePath(QStringLiteral("gone.mp3"));
    window->OpenMusicFile();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("无法播放文件：")));
    EXPECT_FALSE(window->timer1().isActive());
    EXPECT_FALSE(window->stateLine()->isVisible());
}

TEST_F(PlayerWindowTest, HiddenWindowNeitherListensNorPolls)
{
    showWindow();
    startPlaying();
    EXPECT_TRUE(window->listening());
    EXPECT_TRUE(window->timer1().isActive());
    // Closing hides the window and stops listening and polling, but the music keeps playing.
    click(window->closeButton());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->listening());
    EXPECT_FALSE(window->timer1().isActive());
    EXPECT_TRUE(player->IsPlaying());

    // While hidden, state changes leave the window alone.
    player->Pause();
    player->Resume();
    EXPECT_FALSE(window->timer1().isActive());
    // Music opened by the hot key while hidden plays; the window stays hidden.
    nextFile = makeFile(QStringLiteral("hotkey.mp3"));
    // Opened while hidden: the player switches files and the window stays hidden with its timer
    // off.
    window->OpenMusicFile();
    EXPECT_EQ(player->FileName(), QStringLiteral("hotkey.mp3"));
    EXPECT_FALSE(window->timer1().isActive());
    EXPECT_FALSE(window->isVisible());

    // Showing again starts listening and polling and refreshes the state line from the current
    // file, though the hidden changes were ignored.
    showWindow();
    EXPECT_TRUE(window->listening());
    EXPECT_TRUE(window->timer1().isActive());
    EXPECT_EQ(window->stateLine()->text(), QStringLiteral("正在播放 hotkey.mp3"));
}

TEST_F(PlayerWindowTest, ShowingReadsTheBandsAndReverbBack)
{
    // Set directly on the player before the window exists; the equaliser is already on from SetUp.
    player->SetEqGain(0, 6);
    player->SetEqGain(9, -40); // beyond the bar: shown at its end
    // A stored reverb level beyond the bar shows at its top and is applied.
    player->SetEffectText(QStringLiteral("28") + player->EffectText().mid(2));
    ASSERT_EQ(player->ReverbLevel(), 40);
    showWindow();
    EXPECT_EQ(window->bandBar(0)->position(), 6);
    EXPECT_EQ(window->bandBar(9)->position(), -12);
    // Level 40 shows at the bar's top, 32, and the player is then set to 32 as well.
    EXPECT_EQ(window->reverbBar()->position(), 32);
    EXPECT_TRUE(player->Reverb());
    EXPECT_EQ(player->ReverbLevel(), 32);
}

TEST_F(PlayerWindowTest, ShowingLeavesAReverbThatIsOffOff)
{
    // No stored effect: level 1 with the reverb off. Opening the window must
    // not change what the audience hears.
    ASSERT_FALSE(player->Reverb());
    showWindow();
    // The bar shows 0 and reverb stays off, so showing the window does not push level 1 to the
    // player.
    EXPECT_EQ(window->reverbBar()->position(), 0);
    EXPECT_FALSE(player->Reverb());
}

TEST_F(PlayerWindowTest, ChangesSurviveARestart)
{
    QTemporaryDir folder;
    // Each session builds its own TfrmPublic over the same folder and loads the settings through
    // startup. It then runs the step on a shown window, closes it, and calls Shutdown, which
    // saves.
    const auto session = [&folder](const std::function<void(TfrmBassPlayer&, IAudioPlayer&)>& step) {
        TfrmPublic data(folder.path());
        auto* sessionPlayer = new TSilentAudioPlayer(&data);
        sessionPlayer->SetEqualizer(true);
        new TPlayerSettingsLink(data, *sessionPlayer);
        ASSERT_TRUE(TDrawStartup::Start(data));
        TfrmBassPlayer playerWindow(sessionPlayer);
        playerWindow.ShowPlayer();
        step(playerWindow, *sessionPlayer);
        playerWindow.close();
        data.Shutdown();
    };
    session([](TfrmBassPlayer& w, IAudioPlayer&) {
        // Preset row 9, reverb 7, and one volume step down from the starting volume.
        w.popupMenu1()->actions().at(9)->trigger();
        w.reverbBar()->setPosition(7);
        w.PlayerButtonClick(w.volumeDownButton());
    });
    session([](TfrmBassPlayer& w, IAudioPlayer& p) {
        for (int band = 0; band < TfrmBassPlayer::kBandCount; ++band) {
            EXPECT_EQ(w.bandBar(band)->position(), TfrmBassPlayer::EqPresets[9].gains[size_t(band)]) << band;
        }
        EXPECT_EQ(w.reverbBar()->position(), 7);
        EXPECT_TRUE(p.Reverb());
        // 1.0 less one 0.1 step.
        EXPECT_NEAR(p.Volume(), 0.9, 1e-6);
        // Switched off now, and off it stays.
        w.reverbBar()->setPosition(0);
    });
    session([](TfrmBassPlayer& w, IAudioPlayer& p) {
        // The third session confirms that the reverb turned off in the second one was saved as
        // off.
        EXPECT_FALSE(p.Reverb());
        EXPECT_EQ(w.reverbBar()->position(), 0);
    });
}

} // namespace
