// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAutoLock.h"

#include "draw/task/IClock.h"

namespace {
constexpr qint64 kFallbackWaitMs = 60 * 1000;
}

TAutoLock::TAutoLock(IClock& clock)
    : m_clock(clock)
    , m_reference(clock.now())
{
}

void TAutoLock::Restart()
{
    m_reference = m_clock.now();
}

qint64 TAutoLock::WaitMilliseconds(QTime waitTime)
{
    // The time of day becomes milliseconds since midnight, so 00:05:00 gives 300000; a negative
    // result cannot occur, and zero falls back to one minute.
    const qint64 ms = waitTime.isValid() ? QTime(0, 0).msecsTo(waitTime) : 0;
    return ms > 0 ? ms : kFallbackWaitMs;
}

bool TAutoLock::Tick(bool enabled, QTime waitTime, bool locked)
{
    if (!enabled || locked) {
        return false;
    }
    const QDateTime now = m_clock.now();
    const qint64 elapsed = m_reference.msecsTo(now);
    if (elapsed < 0) {
        // The clock went back: start the period again from here.
        m_reference = now;
        return false;
    }
    if (elapsed < WaitMilliseconds(waitTime)) {
        return false;
    }
    // The flag is read before it is reset. The lock fires only if nothing called NoteActivity
    // since the previous full period, and setting it to true starts watching the next period.
    const bool lock = m_idle;
    m_idle = true;
    m_reference = now;
    return lock;
}
