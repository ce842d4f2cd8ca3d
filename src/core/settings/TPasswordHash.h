// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The stored form of the two passwords: empty for "no password" (which is a
// valid, empty password), otherwise an Argon2id hash string. A password
// written as plain text by an older version is still accepted until the next
// save stores it hashed. Passwords and hashes never go to a log or a console.
class TPasswordHash
{
public:
    // True for a hash string this class (or libsodium) wrote.
    static bool IsHash(const QString& stored);

    // The stored form of a password the user typed: empty stays empty,
    // anything else becomes a new salted hash. False (with the reason) only
    // when the hash cannot be made, e.g. out of memory.
    static bool MakeStored(const QString& password, QString* stored, QString* error = nullptr);

    // Whether the entered text matches the stored password. An empty stored
    // password matches only an empty entry.
    static bool Matches(const QString& stored, const QString& entered);

    // The stored form to write for a value as it was loaded: a legacy plain
    // value is hashed, an empty value or a hash is kept.
    static bool ToStorable(const QString& loaded, QString* stored, QString* error = nullptr);
};
