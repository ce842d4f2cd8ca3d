// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/IClock.h"
#include "settings/TAutoLock.h"

#include <gtest/gtest.h>

namespace {

class TFakeClock : public IClock
{
public:
    QDateTime time = QDateTime(QDate(2026, 12, 31), QTime(23, 40, 0));
    QDateTime now() const override { return time; }
};

constexpr qint64 kTickMs = 70;

// Runs the 70 ms timer for the given span; returns the minute (from the
// start) of the first lock, or -1.
double runFor(TFakeClock& clock, TAutoLock& lock, qint64 spanMs, qint64 activityEveryMs, qint64* startMs)
{
    for (qint64 t = 0; t < spanMs; t += kTickMs) {
        const qint64 at = *startMs + t;
        if (activityEveryMs > 0 && at % activityEveryMs < kTickMs && at > 0) {
            lock.NoteActivity();
        }
        clock.time = clock.time.addMSecs(kTickMs);
        if (lock.Tick(true, QTime(0, 10), false)) {
            *startMs = at + kTickMs;
            return double(at + kTickMs) / 60000.0;
        }
    }
    *startMs += spanMs;
    return -1;
}

TEST(AutoLock, ActivityEveryNineMinutesNeverLocksAcrossMidnight)
{
    TFakeClock clock;
    TAutoLock lock(clock);
    qint64 start = 0;
    // Two hours from 23:40, through midnight, a pointer move every 9 minutes.
    EXPECT_EQ(runFor(clock, lock, 2 * 60 * 60 * 1000, 9 * 60 * 1000, &start), -1);
}

TEST(AutoLock, TenIdleMinutesLockBetweenTheTenthAndTwentiethMinute)
{
    for (const int activityAtSecond : {1, 30, 299, 599}) {
        TFakeClock clock;
        TAutoLock lock(clock);
        // Activity once, shortly after the reference time, then nothing.
        clock.time = clock.time.addSecs(activityAtSecond);
        lock.NoteActivity();
        const QDateTime lastActivity = clock.time;
        double minute = -1;
        for (int i = 0; i < 30 * 60 * 1000 / kTickMs && minute < 0; ++i) {
            clock.time = clock.time.addMSecs(kTickMs);
            if (lock.Tick(true, QTime(0, 10), false)) {
                minute = lastActivity.msecsTo(clock.time) / 60000.0;
            }
        }
        EXPECT_GE(minute, 10.0) << activityAtSecond;
        EXPECT_LE(minute, 20.0) << activityAtSecond;
    }
}

TEST(AutoLock, OffLockedAndClockSetBackNeverLock)
{
    TFakeClock clock;
    TAutoLock lock(clock);
    clock.time = clock.time.addSecs(3600);
    EXPECT_FALSE(lock.Tick(false, QTime(0, 10), false));
    EXPECT_FALSE(lock.Tick(true, QTime(0, 10), true));
    EXPECT_TRUE(lock.Tick(true, QTime(0, 10), false));

    // The clock goes back a day: the period starts again instead of waiting
    // a day (or locking at once).
    lock.Restart();
    clock.time = clock.time.addDays(-1);
    EXPECT_FALSE(lock.Tick(true, QTime(0, 10), false));
    EXPECT_EQ(lock.referenceTime(), clock.time);
    clock.time = clock.time.addSecs(600);
    EXPECT_TRUE(lock.Tick(true, QTime(0, 10), false));
}

TEST(AutoLock, ZeroWaitFallsBackToAMinute)
{
    EXPECT_EQ(TAutoLock::WaitMilliseconds(QTime(0, 0)), 60000);
    EXPECT_EQ(TAutoLock::WaitMilliseconds(QTime()), 60000);
    EXPECT_EQ(TAutoLock::WaitMilliseconds(QTime(1, 2, 3)), 3723000);
}

} // namespace
