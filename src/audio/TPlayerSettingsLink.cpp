// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPlayerSettingsLink.h"

#include "audio/IAudioPlayer.h"
#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"

#include <cmath>

// Parented to the data module, so the link and its two connections are destroyed with it.
TPlayerSettingsLink::TPlayerSettingsLink(TfrmPublic& data, IAudioPlayer& player)
    : QObject(&data)
    , m_data(data)
    , m_player(player)
{
    // The lambdas fetch m_data.settings() at each signal instead of keeping a reference, so every
    // load and save works on the current record.
    connect(&data, &TfrmPublic::SettingsLoaded, this, [this]() { ApplyToPlayer(m_data.settings(), m_player); });
    connect(&data, &TfrmPublic::AboutToSaveSettings, this, [this]() { TakeFromPlayer(m_player, m_data.settings()); });
}

float TPlayerSettingsLink::StartVolume(float storedVolume)
{
    // NaN fails every comparison, so it is tested first. For example, 0.05 or NaN gives 0.1, 1.7
    // gives 1.0 and 0.6 stays 0.6.
    if (std::isnan(storedVolume) || storedVolume <= 0.1f) {
        return 0.1f;
    }
    return std::min(storedVolume, 1.0f);
}

void TPlayerSettingsLink::ApplyToPlayer(const TSystemSettings& settings, IAudioPlayer& player)
{
    player.SetEffectText(settings.SoundEffect);
    player.SetVolume(StartVolume(settings.SoundVolume));
}

void TPlayerSettingsLink::TakeFromPlayer(const IAudioPlayer& player, TSystemSettings& settings)
{
    // The volume is stored as the player reports it; the 0.1..1 limits apply only when it is
    // loaded again.
    settings.SoundVolume = float(player.Volume());
    settings.SoundEffect = player.EffectText();
}
