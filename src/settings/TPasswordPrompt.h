// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which stored passwords open a prompt.
enum class TPasswordMode {
    pmAdmin, // only the administrator ("system") password
    pmEither, // the administrator or the user password
};

// The two stored passwords (empty, an Argon2id hash, or a legacy plain value).
struct TStoredPasswords
{
    QString admin;
    QString user;

    bool bothEmpty() const { return admin.isEmpty() && user.isEmpty(); }
    // Whether the entry opens the mode: the administrator password always,
    // the user password only in pmEither.
    bool Accepts(TPasswordMode mode, const QString& entered) const;
};

// The wrong-entry count of the password prompt: three wrong entries refuse
// the operation. The counter starts again each time the prompt shows.
class TPasswordPrompt
{
public:
    static constexpr int kMaxWrongEntries = 3;

    enum class TOutcome {
        poAccepted,
        poRetry, // wrong, try again
        poRefused, // the last allowed wrong entry
    };

    void Reset() { m_wrongEntries = 0; }
    // Checks one entry; the caller clears its copy of the text afterwards.
    TOutcome Submit(const TStoredPasswords& passwords, TPasswordMode mode, const QString& entered);
    int wrongEntries() const { return m_wrongEntries; }

private:
    int m_wrongEntries = 0;
};
