// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "audio/TBassPlay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace TestSignals;

namespace {

class Playback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_player.Initialize()) << qPrintable(m_player.InitMessage());
        QObject::connect(&m_player, &IAudioPlayer::OnStateChange, [this] { ++m_stateChanges; });
    }

    QString make(const QString& name, const std::vector<float>& samples)
    {
        const QString path = writeFile(m_dir.path(), name, samples);
        EXPECT_FALSE(path.isEmpty()) << qPrintable(name);
        return path;
    }

    bool waitForLength()
    {
        return waitFor([this] { return m_player.Length() > 0; }, 5000);
    }

    // Plays file and waits for the second OnStateChange, which tells that
    // the stream has started and its length and format are known.
    bool playAndWaitUntilReady(const QString& file, bool loop)
    {
        const int before = m_stateChanges;
        return m_player.Play(file, loop) && waitFor([&] { return m_stateChanges >= before + 2; }, 5000);
    }

    // Index of the largest magnitude once the spectrum has settled.
    int fftPeak()
    {
        IAudioPlayer::TFftBuffer fft{};
        runFor(400);
        if (!m_player.GetFFT(fft)) {
            return -1;
        }
        return static_cast<int>(std::max_element(fft.begin(), fft.end()) - fft.begin());
    }

    QTemporaryDir m_dir;
    TBassPlay m_player{nullptr, TAudioOutput::aoFakeRealtime};
    int m_stateChanges = 0;
};

// Every shipped format goes through the same states and seeks.
class PlaybackFormats
    : public Playback
    , public ::testing::WithParamInterface<const char*>
{
};

TEST_P(PlaybackFormats, PlaysSeeksPausesStopsAndEnds)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString file = make(name, tones({{440.0, 0.5}}, 2000));
    ASSERT_FALSE(file.isEmpty());

    ASSERT_TRUE(playAndWaitUntilReady(file, false)) << "never prerolled";
    EXPECT_EQ(m_player.State(), TPlayState::psPlaying);
    EXPECT_EQ(m_player.FileName(), name);
    EXPECT_NEAR(static_cast<double>(m_player.Length()), 2000.0, name.endsWith(u".mod") ? 300.0 : 30.0);
    // Module players render at their own rate.
    const QString rate = name.endsWith(u".mod") ? QStringLiteral("\\d+") : QStringLiteral("44");
    const QRegularExpression info(QStringLiteral("^频率:%1khz 码率:\\d+kbps 长度:2秒$").arg(rate));
    EXPECT_TRUE(info.match(m_player.InfoText()).hasMatch()) << qPrintable(m_player.InfoText());

    m_player.SetPosition(1000);
    runFor(200);
    EXPECT_GE(m_player.Position(), 1000);
    EXPECT_LE(m_player.Position(), 1500);

    m_player.Pause();
    EXPECT_EQ(m_player.State(), TPlayState::psPaused);
    const qint64 paused = m_player.Position();
    runFor(200);
    EXPECT_NEAR(static_cast<double>(m_player.Position()), static_cast<double>(paused), 20.0);
    EXPECT_EQ(m_player.Level(), 0u);

    m_player.Resume();
    EXPECT_TRUE(m_player.IsPlaying());
    m_player.Stop();
    EXPECT_EQ(m_player.State(), TPlayState::psStopped);
    EXPECT_EQ(m_player.Position(), 0);
    EXPECT_TRUE(m_player.HasStream());

    // Resuming a stopped stream starts it again and lets it run to its end.
    m_player.Resume();
    EXPECT_TRUE(m_player.IsPlaying());
    runFor(300);
    EXPECT_LT(m_player.Position(), 800);
    const int before = m_stateChanges;
    EXPECT_TRUE(waitFor([this] { return m_player.State() == TPlayState::psStopped; }, 4000));
    EXPECT_GT(m_stateChanges, before);
    EXPECT_EQ(m_player.Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, PlaybackFormats, ::testing::Values("tone.wav", "tone.ogg", "tone.mp3", "tone.mod"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

TEST_F(Playback, MidiPlaysWhereASynthesiserIsInstalled)
{
    // A format-0 file with one note; decoders need a sound font or patches.
    const QByteArray midi = QByteArray::fromHex("4d54686400000006000000010060"
                                                "4d54726b0000000d"
                                                "00903c6460803c0000ff2f00");
    const QString file = m_dir.filePath(QStringLiteral("note.mid"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(midi);
    out.close();
    m_player.Play(file, false);
    waitFor([this] { return m_player.Length() > 0 || !m_player.HasStream(); }, 3000);
    if (!m_player.HasStream()) {
        GTEST_SKIP() << "no MIDI synthesiser with instruments is installed";
    }
    EXPECT_TRUE(m_player.IsPlaying());
}

TEST_F(Playback, LoopingWrapsThePositionWithoutStopping)
{
    for (const char* name : {"loop.wav", "loop.mp3"}) {
        const QString file = make(QString::fromLatin1(name), tones({{330.0, 0.4}}, 1000));
        ASSERT_TRUE(m_player.Play(file, true));
        EXPECT_TRUE(m_player.Looping());
        ASSERT_TRUE(waitForLength());
        // MP3 too: the encoder's padding is trimmed, so a pass is exact.
        EXPECT_NEAR(static_cast<double>(m_player.Length()), 1000.0, 2.0) << name;

        qint64 highest = 0;
        bool wrapped = false;
        waitFor(
            [&] {
                const qint64 p = m_player.Position();
                wrapped = wrapped || (highest > 700 && p < highest - 400);
                highest = std::max(highest, p);
                return wrapped;
            },
            3000);
        EXPECT_TRUE(wrapped) << name;
        EXPECT_TRUE(m_player.IsPlaying()) << name;
        // The next pass starts with a seek, so the meter may read 0 for a moment.
        EXPECT_TRUE(waitFor([this] { return m_player.Level() > 0; }, 1000))
            << name << ": no sound after the loop point";
    }
}

TEST_F(Playback, LoopSwitchedOffLetsTheStreamEnd)
{
    ASSERT_TRUE(m_player.Play(make(QStringLiteral("short.wav"), tones({{330.0, 0.4}}, 600)), true));
    ASSERT_TRUE(waitForLength());
    m_player.SetLooping(false);
    EXPECT_TRUE(waitFor([this] { return m_player.State() == TPlayState::psStopped; }, 3000));
}

// The decoder reads ahead of the sink, so it runs dry well before the sound
// ends: a stop or a new file in that stretch meets the player while it is
// draining (and, when looping, queueing the next pass). None of them may hang.
TEST_F(Playback, StopsAndFileChangesWhileTheDecoderDrainsNeverHang)
{
    const QString file = make(QStringLiteral("drain.mp3"), tones({{440.0, 0.5}}, 500));
    ASSERT_FALSE(file.isEmpty());
    for (const bool loop : {false, true}) {
        for (int wait = 0; wait <= 500; wait += 25) {
            ASSERT_TRUE(m_player.Play(file, loop)) << wait;
            runFor(wait);
            if (wait % 50 == 0) {
                m_player.Stop();
                EXPECT_EQ(m_player.State(), TPlayState::psStopped) << wait;
                EXPECT_EQ(m_player.Position(), 0) << wait;
                EXPECT_TRUE(m_player.HasStream()) << wait;
            }
        }
    }
}

TEST_F(Playback, LevelFollowsTheSoundAndTheBalance)
{
    ASSERT_TRUE(m_player.Play(make(QStringLiteral("quiet.wav"), silence(1500)), false));
    runFor(400);
    EXPECT_EQ(m_player.Level(), 0u);

    ASSERT_TRUE(m_player.Play(make(QStringLiteral("tone.wav"), tones({{440.0, 0.5}}, 3000)), false));
    runFor(400);
    EXPECT_NEAR(m_player.LeftLevel(), 16384, 1200);
    EXPECT_NEAR(m_player.RightLevel(), 16384, 1200);

    m_player.SetBalance(-1.0);
    runFor(400);
    EXPECT_GT(m_player.LeftLevel(), 15000);
    EXPECT_LT(m_player.RightLevel(), 100);

    m_player.SetVolume(0.5);
    runFor(400);
    EXPECT_NEAR(m_player.LeftLevel(), 8192, 800);
}

TEST_F(Playback, SettingsCarryOverToTheNextFile)
{
    m_player.SetVolume(0.25);
    m_player.SetBalance(1.0);
    ASSERT_TRUE(m_player.Play(make(QStringLiteral("a.wav"), tones({{440.0, 0.8}}, 2000)), false));
    runFor(400);
    EXPECT_NEAR(m_player.RightLevel(), 0.8 * 0.25 * 32768, 600);
    EXPECT_LT(m_player.LeftLevel(), 100);
}

TEST_F(Playback, SpectrumPeaksAtTheToneAndFollowsTheEqualiser)
{
    // 1 kHz sits in bin 1000 / (44100 / 1024) = 23; 6 kHz in bin 139.
    m_player.SetEqualizer(true);
    ASSERT_TRUE(
        m_player.StopAndPlay(make(QStringLiteral("two.wav"), tones({{1000.0, 0.4}, {6000.0, 0.2}}, 4000)), false));
    EXPECT_EQ(fftPeak(), 23);

    m_player.SetEqGain(6, 12); // the 6 kHz band
    EXPECT_EQ(fftPeak(), 139);

    IAudioPlayer::TFftBuffer fft{};
    m_player.Stop();
    EXPECT_FALSE(m_player.GetFFT(fft));
    EXPECT_EQ(*std::max_element(fft.begin(), fft.end()), 0.0f);
}

TEST_F(Playback, ReverbLeavesATailAfterTheSoundStops)
{
    std::vector<float> burst = tones({{500.0, 0.6}}, 300);
    const std::vector<float> rest = silence(1500);
    burst.insert(burst.end(), rest.begin(), rest.end());
    const QString file = make(QStringLiteral("burst.wav"), burst);

    auto tailLevel = [&] {
        m_player.Play(file, false);
        runFor(600); // 300 ms after the burst
        return m_player.LeftLevel();
    };
    EXPECT_EQ(tailLevel(), 0);
    m_player.SetReverb(true);
    m_player.SetReverbLevel(32);
    EXPECT_GT(tailLevel(), 300);
}

TEST_F(Playback, MissingFileKeepsTheCurrentStreamPlaying)
{
    const QString file = make(QStringLiteral("a.wav"), tones({{440.0, 0.5}}, 2000));
    ASSERT_TRUE(m_player.Play(file, false));
    EXPECT_FALSE(m_player.StopAndPlay(m_dir.filePath(QStringLiteral("nirgends.mp3")), false));
    // StopAndPlay stops first; Play alone leaves the stream untouched.
    ASSERT_TRUE(m_player.Play(file, false));
    EXPECT_FALSE(m_player.Play(m_dir.filePath(QStringLiteral("nirgends.mp3")), false));
    EXPECT_TRUE(m_player.IsPlaying());
    EXPECT_EQ(m_player.FileName(), u"a.wav");
}

TEST_F(Playback, FilesThatAreNotAudioLeaveThePlayerStoppedWithoutStream)
{
    const QString text = m_dir.filePath(QStringLiteral("名单.mp3"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("Number\tName\n1001\t张三\n");
    t.close();
    // Looks like a tagged MP3 but holds no frames: fails only once decoding starts.
    const QString fake = m_dir.filePath(QStringLiteral("fake.mp3"));
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("494433030000000000") + QByteArray(4000, 'x'));
    f.close();

    const QString good = make(QStringLiteral("a.wav"), tones({{440.0, 0.5}}, 2000));
    ASSERT_TRUE(m_player.Play(good, true));
    EXPECT_FALSE(m_player.Play(text, true));
    EXPECT_FALSE(m_player.HasStream());
    EXPECT_EQ(m_player.State(), TPlayState::psStopped);
    EXPECT_TRUE(m_player.FileName().isEmpty());

    m_player.Play(fake, true);
    EXPECT_TRUE(waitFor([this] { return !m_player.HasStream(); }, 3000));
    EXPECT_EQ(m_player.State(), TPlayState::psStopped);
    // Still usable afterwards.
    EXPECT_TRUE(m_player.Play(good, false));
    EXPECT_TRUE(waitForLength());
}

// The stream plays at its own pace: a sink that swallowed it faster would
// spin a core and skip the music.
void expectPlaysAtTheStreamsPace(TBassPlay& player)
{
    ASSERT_TRUE(waitFor([&] { return player.Position() > 0; }, 3000));
    const qint64 start = player.Position();
    QElapsedTimer clock;
    clock.start();
    runFor(600);
    const qint64 played = player.Position() - start;
    EXPECT_LE(played, clock.elapsed() + 400) << "played " << played << " ms in " << clock.elapsed() << " ms";
    EXPECT_GT(played, 100);
}

TEST(PlaybackWithoutDevice, InitialisationReportsOnceAndThePlayerStillWorks)
{
    TBassPlay player;
    QStringList messages;
    QObject::connect(&player, &IAudioPlayer::OnInitMessage, [&](const QString& m) { messages << m; });
    if (player.Initialize()) {
        GTEST_SKIP() << "this machine has a sound device";
    }
    EXPECT_FALSE(player.Initialize());
    EXPECT_EQ(messages, QStringList{TBassPlay::noOutputMessage()});
    EXPECT_EQ(player.InitMessage(), TBassPlay::noOutputMessage());

    QTemporaryDir dir;
    const QString file = writeFile(dir.path(), QStringLiteral("a.wav"), tones({{440.0, 0.5}}, 1000));
    ASSERT_TRUE(player.Play(file, false));
    EXPECT_TRUE(waitFor([&] { return player.Position() > 200; }, 3000)) << "the silent sink runs in real time";
}

// A projector's sound plugged in after the start: the sound after it plays on
// the device, with the player's settings, and the notice is taken back. The
// probe stands in for the device; the sink it names is a real one.
TEST(PlaybackWithoutDevice, ADeviceThatAppearsLaterIsUsedAtTheNextSound)
{
    TBassPlay player;
    QByteArray device;
    int probes = 0;
    const TBassPlay::TDeviceProbe probe = [&] {
        ++probes;
        return device;
    };
    player.SetDeviceProbe(probe);
    QStringList messages;
    int restored = 0;
    QObject::connect(&player, &IAudioPlayer::OnInitMessage, [&](const QString& m) { messages << m; });
    QObject::connect(&player, &IAudioPlayer::OnOutputRestored, [&] { ++restored; });
    ASSERT_FALSE(player.Initialize());
    EXPECT_TRUE(player.DeviceMissing());
    EXPECT_EQ(messages, QStringList{TBassPlay::noOutputMessage()});
    player.SetVolume(0.5);

    QTemporaryDir dir;
    const QString file = writeFile(dir.path(), QStringLiteral("a.wav"), tones({{440.0, 4.0}}, 1000));
    struct TStep
    {
        const char* name;
        QByteArray device; // what the probe finds
        bool resetInterval; // as if kDeviceRetryMs had passed
        int probes; // probes so far after the sound
        bool missing;
    };
    const TStep steps[] = {
        {"a sound right after the start does not probe again", {}, false, 1, true},
        {"still no device", {}, true, 2, true},
        {"the device is there", "fakesink", true, 3, false},
        {"found once, never probed again", "fakesink", true, 3, false},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        device = step.device;
        if (step.resetInterval) {
            player.SetDeviceProbe(probe);
        }
        ASSERT_TRUE(player.Play(file, false));
        EXPECT_EQ(probes, step.probes);
        EXPECT_EQ(player.DeviceMissing(), step.missing);
        EXPECT_EQ(player.InitMessage().isEmpty(), !step.missing);
        EXPECT_EQ(restored, step.missing ? 0 : 1);
    }
    EXPECT_EQ(messages.size(), 1) << "the notice is never given twice";

    // The new chain plays at the stream's pace and carries the settings.
    expectPlaysAtTheStreamsPace(player);
    EXPECT_DOUBLE_EQ(player.Volume(), 0.5);
    EXPECT_TRUE(waitFor([&] { return player.LeftLevel() > 0; }, 2000)) << "the level of the new chain reports";
    player.Stop();
}

TEST(PlaybackOnTheChosenSink, KeepsTime)
{
    // Whatever this machine offers (a device or the silent fallback), the
    // stream plays at its own pace: a sink that swallows it faster would
    // spin a core and skip the music.
    TBassPlay player;
    player.Initialize();
    QTemporaryDir dir;
    const QString file = writeFile(dir.path(), QStringLiteral("long.wav"), tones({{440.0, 8.0}}, 1000));
    ASSERT_TRUE(player.Play(file, false));
    expectPlaysAtTheStreamsPace(player);
    player.Stop();
}

} // namespace
