// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QTime>

class IClock;

// The timing of the automatic screen lock. Every wait period the lock looks
// back: when no key press or pointer move came during the whole period, the
// screen locks; otherwise the activity mark is cleared for the next period.
// The screen thus locks between one and two wait periods after the last
// activity. Periods are measured between full date-times, so a wait that
// spans midnight counts like any other, and a clock set back re-arms the
// period instead of stalling it.
class TAutoLock
{
public:
    explicit TAutoLock(IClock& clock);

    // The reference time becomes now (start, options committed, unlocked).
    void Restart();
    // A key press or pointer move.
    void NoteActivity() { m_idle = false; }
    bool idle() const { return m_idle; }
    QDateTime referenceTime() const { return m_reference; }

    // One timer tick; true when the screen must lock now. Does nothing while
    // disabled or while the screen is already locked.
    bool Tick(bool enabled, QTime waitTime, bool locked);

    // The wait period of the setting "LockWaitTime" in milliseconds; an
    // invalid or zero time gives one minute, so the lock never fires on
    // every tick.
    static qint64 WaitMilliseconds(QTime waitTime);

private:
    IClock& m_clock;
    QDateTime m_reference;
    bool m_idle = true;
};
