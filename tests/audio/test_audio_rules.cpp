// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TBassPlay.h"
#include "audio/TSilentAudioPlayer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The settings rules hold for the real player and for the test double alike.
enum class TKind { Real, Silent };

class AudioRules : public ::testing::TestWithParam<TKind>
{
protected:
    // Each test body runs twice, once against TBassPlay and once against TSilentAudioPlayer, and
    // reaches both only through IAudioPlayer. Any rule checked here must therefore hold for both
    // players.
    void SetUp() override
    {
        if (GetParam() == TKind::Real) {
            // The real player gets no parent and the aoFakeFast output, so the settings rules can
            // be checked with no sound device.
            m_player = std::make_unique<TBassPlay>(nullptr, TAudioOutput::aoFakeFast);
        } else {
            m_player = std::make_unique<TSilentAudioPlayer>();
        }
        // The result is ignored: the rules under test are about settings and must hold whether or
        // not an output came up.
        m_player->Initialize();
    }

    std::unique_ptr<IAudioPlayer> m_player;
};

TEST_P(AudioRules, VolumeIsClampedAndEveryChangeIsReported)
{
    int changes = 0;
    // Counts OnVolumeChange emissions; the test expects one for each SetVolume call, clamped ones
    // included.
    QObject::connect(m_player.get(), &IAudioPlayer::OnVolumeChange, [&] { ++changes; });
    // Each case pairs an input with the volume read back. Above 1 clamps to 1, below 0 to 0, NaN
    // to 0, and a value in range is kept exactly.
    const struct
    {
        double in;
        double stored;
    } cases[] = {{1.3, 1.0}, {-0.2, 0.0}, {0.4, 0.4}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {1.0, 1.0}};
    for (const auto& c : cases) {
        m_player->SetVolume(c.in);
        EXPECT_DOUBLE_EQ(m_player->Volume(), c.stored) << "SetVolume " << c.in;
    }
    // The stored value runs 1.0, 0.0, 0.4, 0.0, 1.0, so every one of the five calls changes it and
    // five signals are expected.
    EXPECT_EQ(changes, 5);
}

TEST_P(AudioRules, UnmutingRestoresTheVolumeOrHalfWhenItWasTooLow)
{
    m_player->SetVolume(0.8);
    // Muting reads back as volume 0; unmuting brings back the 0.8 set before.
    m_player->SetMuted(true);
    EXPECT_TRUE(m_player->Muted());
    EXPECT_DOUBLE_EQ(m_player->Volume(), 0.0);
    m_player->SetMuted(false);
    EXPECT_DOUBLE_EQ(m_player->Volume(), 0.8);

    // 0.05 counts as too low here, so unmuting sets half volume instead of restoring it.
    m_player->SetVolume(0.05);
    m_player->SetMuted(true);
    m_player->SetMuted(false);
    EXPECT_DOUBLE_EQ(m_player->Volume(), 0.5);
    EXPECT_FALSE(m_player->Muted());
}

TEST_P(AudioRules, BandGainsAreIgnoredWhileTheEqualiserIsOff)
{
    // With the equaliser off the gain is dropped and band 3 keeps its initial 0.
    m_player->SetEqGain(3, 6);
    EXPECT_EQ(m_player->EqGain(3), 0);
    m_player->SetEqualizer(true);
    m_player->SetEqGain(3, 6);
    // Band 10 is past the ten bands 0 to 9; the call must leave band 3 alone.
    m_player->SetEqGain(10, 4); // no such band
    EXPECT_EQ(m_player->EqGain(3), 6);
    m_player->SetEqualizer(false);
    // Switching the equaliser off again freezes the gains: -2 is ignored and 6 stays.
    m_player->SetEqGain(3, -2);
    EXPECT_EQ(m_player->EqGain(3), 6);
}

TEST_P(AudioRules, EffectTextRoundTrips)
{
    m_player->SetEqualizer(true);
    // One gain per band, negatives included, so the encoding of negative numbers is covered.
    const int gains[] = {4, 2, 0, -3, -6, -6, -3, 0, 3, 5};
    for (int band = 0; band < IAudioPlayer::kBandCount; ++band) {
        m_player->SetEqGain(band, gains[band]);
    }
    m_player->SetReverb(true);
    m_player->SetReverbLevel(26);
    const QString text = m_player->EffectText();
    // Traced: the first two hex digits are the reverb level, 1A = 26. Each band then takes eight
    // hex digits as a 32-bit two's-complement value, so 4 is 00000004 and -3 is FFFFFFFD, giving 2
    // + 10 × 8 = 82 characters.
    EXPECT_EQ(text, u"1A000000040000000200000000FFFFFFFDFFFFFFFAFFFFFFFAFFFFFFFD000000000000000300000005");
    EXPECT_EQ(text.size(), IAudioPlayer::kEffectTextLength);

    // Decoding into a separate player shows the text alone carries the settings. Its equaliser is
    // switched on first because band gains are ignored while it is off.
    TSilentAudioPlayer other;
    other.SetEqualizer(true);
    other.SetEffectText(text);
    EXPECT_EQ(other.EffectText(), text);
    EXPECT_TRUE(other.Reverb());
    EXPECT_EQ(other.ReverbLevel(), 26);
    // Band 4 was encoded as FFFFFFFA, that is -6.
    EXPECT_EQ(other.EqGain(4), -6);
}

TEST_P(AudioRules, ReverbOffIsStoredAsLevelZeroAndReadBackOff)
{
    m_player->SetEqualizer(true);
    m_player->SetReverb(true);
    m_player->SetReverbLevel(9);
    // Turning reverb off writes level 00 into the text instead of keeping 9.
    m_player->SetReverb(false);
    EXPECT_TRUE(m_player->EffectText().startsWith(u"00"));

    m_player->SetReverb(true);
    // The reverse holds too: a text whose level is 00 reads back with reverb off, even though
    // reverb was on just before.
    m_player->SetEffectText(m_player->EffectText().replace(0, 2, QStringLiteral("00")));
    EXPECT_FALSE(m_player->Reverb());
}

TEST_P(AudioRules, ShortOrEmptyEffectTextsAreReadAsFarAsTheyGo)
{
    m_player->SetEqualizer(true);
    m_player->SetEqGain(0, 7);
    m_player->SetEqGain(5, 7);
    // An empty text changes nothing: band 0 keeps 7, and reverb stays off because it was never
    // turned on.
    m_player->SetEffectText(QString());
    EXPECT_EQ(m_player->EqGain(0), 7);
    EXPECT_FALSE(m_player->Reverb());

    // Level 3, band 0 = -1, band 1 from its four digits; band 5 untouched.
    m_player->SetEffectText(QStringLiteral("03FFFFFFFF0000"));
    // The 14 characters give level 03, then band 0 as FFFFFFFF = -1, then band 1 from the four
    // digits 0000, which read as 0.
    EXPECT_TRUE(m_player->Reverb());
    EXPECT_EQ(m_player->ReverbLevel(), 3);
    EXPECT_EQ(m_player->EqGain(0), -1);
    EXPECT_EQ(m_player->EqGain(1), 0);
    EXPECT_EQ(m_player->EqGain(5), 7);

    // Reading stops at the first group that is not hexadecimal.
    m_player->SetEffectText(QStringLiteral("0100000002ZZZZZZZZ00000004"));
    // Level 01, then band 0 = 2. ZZZZZZZZ in band 1's place halts reading, so the trailing
    // 00000004 never reaches band 2.
    EXPECT_EQ(m_player->EqGain(0), 2);
    EXPECT_EQ(m_player->EqGain(2), 0);
}

TEST_P(AudioRules, ReverbLevelStaysWithinTwoHexDigits)
{
    m_player->SetReverbLevel(5); // reverb off: ignored
    // While reverb is off the level stays at kDefaultReverbLevel.
    EXPECT_EQ(m_player->ReverbLevel(), TAudioPlayerBase::kDefaultReverbLevel);
    m_player->SetReverb(true);
    // 400 does not fit in two hex digits; the text shows FF and keeps its fixed length.
    m_player->SetReverbLevel(400);
    EXPECT_EQ(m_player->EffectText().left(2), u"FF");
    EXPECT_EQ(m_player->EffectText().size(), IAudioPlayer::kEffectTextLength);
}

TEST_P(AudioRules, MissingFileChangesNothing)
{
    QTemporaryDir dir;
    int changes = 0;
    // Counts OnStateChange to show that a failed Play emits nothing.
    QObject::connect(m_player.get(), &IAudioPlayer::OnStateChange, [&] { ++changes; });
    // A name in a fresh temporary folder, so the file cannot exist.
    EXPECT_FALSE(m_player->Play(dir.filePath(QStringLiteral("没有.mp3")), true));
    EXPECT_FALSE(m_player->HasStream());
    EXPECT_EQ(m_player->State(), TPlayState::psStopped);
    EXPECT_EQ(changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Players, AudioRules, ::testing::Values(TKind::Real, TKind::Silent), [](const auto& info) {
    // Names the two instances so test output shows which player failed.
    return info.param == TKind::Real ? std::string("Real") : std::string("Silent");
});

TEST(AudioText, FormatDuration)
{
    const struct
    {
        qint64 ms;
        const char16_t* text;
    } cases[] = {{125000, u"2分钟5秒"}, {60000, u"1分钟"}, {999, u""}, {1000, u"1秒"}, {3600000, u"60分钟"}, {0, u""}};
    for (const auto& c : cases) {
        EXPECT_EQ(IAudioPlayer::FormatDuration(c.ms), QString::fromUtf16(c.text)) << c.ms;
    }
}

// A band spans 0.75 octave on each side, 18 semitones in all, so at 1000 Hz the width is 1681.79 -
// 594.60 = 1087.19 Hz.
TEST(AudioMapping, BandWidthIsEighteenSemitonesAndReverbRunsDryToWet)
{
    // 1000 Hz: from 1000 / 2^0.75 to 1000 * 2^0.75.
    EXPECT_NEAR(TBassPlay::bandWidthHz(1000.0), 1681.79 - 594.60, 0.1);
    // Level 0 is fully dry, 32 is over half wet and 16 lies between. 255 gives the same wet level
    // as 32, so levels above 32 add no more reverb.
    EXPECT_DOUBLE_EQ(TBassPlay::reverbWetLevel(0), 0.0);
    EXPECT_GT(TBassPlay::reverbWetLevel(32), 0.5);
    EXPECT_LT(TBassPlay::reverbWetLevel(16), TBassPlay::reverbWetLevel(32));
    EXPECT_DOUBLE_EQ(TBassPlay::reverbWetLevel(255), TBassPlay::reverbWetLevel(32));
}

TEST(SilentPlayer, PositionFollowsTheInjectedClock)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.wav"));
    // An empty file is enough; SetStreamLength supplies the length the silent player reports.
    QFile(file).open(QIODevice::WriteOnly);
    qint64 now = 0;
    TSilentAudioPlayer player;
    // Position is derived from this clock, so the test moves time by assigning now.
    player.SetClock([&] { return now; });
    player.SetStreamLength(1000);

    ASSERT_TRUE(player.Play(file, true));
    // Looping, 1250 ms into a 1000 ms stream wraps to 1250 - 1000 = 250.
    now = 1250;
    EXPECT_EQ(player.Position(), 250); // wrapped
    player.Pause();
    // While paused, 3750 ms pass but the position holds at 250.
    now = 5000;
    EXPECT_EQ(player.State(), TPlayState::psPaused);
    EXPECT_EQ(player.Position(), 250);
    player.Resume();
    player.SetLooping(false);
    // Resumed at 5000 from 250, so 500 ms later reads 750.
    now = 5500;
    EXPECT_EQ(player.Position(), 750);
    // At 6000 the position would reach 1250, past the 1000 ms end. With looping off the stream is
    // stopped and the position returns to 0.
    now = 6000;
    EXPECT_EQ(player.State(), TPlayState::psStopped);
    EXPECT_EQ(player.Position(), 0);
    player.Resume(); // from the beginning
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Position(), 0);
    // Only the one Play call is logged: Resume adds no entry. FileName holds the bare name without
    // the folder.
    EXPECT_EQ(player.PlayLog(), QStringList{file});
    EXPECT_EQ(player.FileName(), u"a.wav");
}

} // namespace
