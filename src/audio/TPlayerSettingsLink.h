// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class IAudioPlayer;
class TfrmPublic;
struct TSystemSettings;

// Keeps the player's volume and equaliser in step with the settings record:
// the stored effect goes to the player when the settings are loaded, and the
// player's volume and effect go back into the record before it is saved. It
// is a child of the data module, as the player is.
class TPlayerSettingsLink : public QObject
{
    Q_OBJECT

public:
    TPlayerSettingsLink(TfrmPublic& data, IAudioPlayer& player);

    // The volume a new session starts with: the stored one, but never below
    // 0.1, so the music cannot start inaudible.
    static float StartVolume(float storedVolume);

    static void ApplyToPlayer(const TSystemSettings& settings, IAudioPlayer& player);
    static void TakeFromPlayer(const IAudioPlayer& player, TSystemSettings& settings);

private:
    TfrmPublic& m_data;
    IAudioPlayer& m_player;
};
