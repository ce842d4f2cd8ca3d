// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPasswordPrompt.h"

#include "core/settings/TPasswordHash.h"

bool TStoredPasswords::Accepts(TPasswordMode mode, const QString& entered) const
{
    // The administrator password is tried first in every mode.
    if (TPasswordHash::Matches(admin, entered)) {
        return true;
    }
    return mode == TPasswordMode::pmEither && TPasswordHash::Matches(user, entered);
}

TPasswordPrompt::TOutcome TPasswordPrompt::Submit(const TStoredPasswords& passwords, TPasswordMode mode,
                                                  const QString& entered)
{
    if (passwords.Accepts(mode, entered)) {
        return TOutcome::poAccepted;
    }
    // An accepted entry leaves the count as it is; only Reset clears it.
    ++m_wrongEntries;
    if (m_wrongEntries >= kMaxWrongEntries) {
        // On the third wrong entry the count goes back to zero, so a prompt shown again without
        // Reset also starts from zero.
        m_wrongEntries = 0;
        return TOutcome::poRefused;
    }
    return TOutcome::poRetry;
}
