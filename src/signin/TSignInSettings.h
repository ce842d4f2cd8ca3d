// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signin/SignInRules.h"

#include <QString>

struct TAppPaths;

// The guest sign-in settings of a program folder ("signin.ini" beside
// "config.ini"). The token is made once per event and kept, so a restart
// shows the same QR code.
struct TSignInSettings
{
    static constexpr int kDefaultPort = 8848;
    static constexpr int kDefaultGroupId = 1; // "默认名单"

    bool Enabled = false;
    int Group_ID = kDefaultGroupId;
    int Port = kDefaultPort;
    QString Bind; // empty: the machine's first LAN address
    TSignInMode Mode = TSignInMode::smName;
    QString Token; // 32 hexadecimal digits (128 bits)

    static QString FileName(const TAppPaths& paths);
    // Reads the file (a missing one gives the defaults). A settings object
    // without a token gets a new one; *tokenMade tells the caller to save.
    bool Load(const QString& file, QString* error, bool* tokenMade = nullptr);
    bool Save(const QString& file, QString* error) const;

    // 128 bits from the system's CSPRNG as 32 lowercase hex digits.
    static QString NewToken();
    static bool IsToken(const QString& text);
};
