// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TPlayerSettingsLink.h"
#include "audio/TSilentAudioPlayer.h"
#include "core/TfrmPublic.h"
#include "draw/task/TDrawStartup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// StartVolume keeps the stored volume between 0.1 and 1. 0.05 and 0 rise to 0.1, 2 falls to 1, and
// values in range pass through.
TEST(PlayerSettingsLink, StartVolumeNeverBelowATenth)
{
    const struct
    {
        float stored;
        float expected;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.1f, 0.1f}, {0.05f, 0.1f}, {0.0f, 0.1f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(TPlayerSettingsLink::StartVolume(c.stored), c.expected) << c.stored;
    }
}

TEST(PlayerSettingsLink, PlayerFollowsTheSettingsThroughLoadAndSave)
{
    QTemporaryDir dir;
    QString effect;
    {
        // The first session sets volume and band 4 on the player. Destroying its TfrmPublic at the
        // closing brace is what saves them to the folder.
        TfrmPublic data(dir.path());
        auto* player = new TSilentAudioPlayer(&data);
        new TPlayerSettingsLink(data, *player);
        ASSERT_TRUE(TDrawStartup::Start(data));
        EXPECT_FLOAT_EQ(float(player->Volume()), 1.0f);
        player->SetEqualizer(true);
        player->SetEqGain(4, 6.0);
        player->SetVolume(0.4);
        effect = player->EffectText();
        // 82 characters: two hex digits of reverb level plus ten bands of eight.
        ASSERT_EQ(effect.size(), 82);
    } // the exit saves the player's volume and effect

    TfrmPublic data(dir.path());
    auto* player = new TSilentAudioPlayer(&data);
    // The equaliser is on before the link loads, since band gains set while it is off are dropped.
    player->SetEqualizer(true);
    new TPlayerSettingsLink(data, *player);
    ASSERT_TRUE(TDrawStartup::Start(data));
    // The saved values come back both in the settings and in the player.
    EXPECT_NEAR(data.settings().SoundVolume, 0.4f, 1e-6);
    EXPECT_EQ(data.settings().SoundEffect, effect);
    EXPECT_NEAR(player->Volume(), 0.4, 1e-6);
    EXPECT_EQ(player->EffectText(), effect);
    EXPECT_NEAR(player->EqGain(4), 6.0, 1e-6);
}
