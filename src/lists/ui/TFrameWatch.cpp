// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TFrameWatch.h"

#include <QFile>

// With no log path set, no timer starts and the destructor returns at once, so an unwatched run
// pays only for one environment read.
TFrameWatch::TFrameWatch(QString what, QObject* parent)
    : QObject(parent)
    , m_what(std::move(what))
    , m_log(qEnvironmentVariable("CORVALA_FRAME_LOG"))
{
    if (m_log.isEmpty()) {
        return;
    }
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &TFrameWatch::tick);
    m_timer.start();
}

TFrameWatch::~TFrameWatch()
{
    if (m_log.isEmpty()) {
        return;
    }
    // One last tick measures the gap since the final timeout, so a freeze just before destruction
    // is still counted.
    tick();
    QFile f(m_log);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        f.write(QStringLiteral("%1 max_gap_ms=%2 over_100ms=%3 total_ms=%4\n")
                    .arg(m_what)
                    .arg(m_maxGap)
                    .arg(m_over100)
                    .arg(m_clock.elapsed())
                    .toUtf8());
    }
}

void TFrameWatch::tick()
{
    const qint64 now = m_clock.elapsed();
    // Timeouts at 10, 20 and 250 ms give gaps of 10, 10 and 230: the maximum becomes 230 and one
    // gap is over 100.
    const qint64 gap = now - m_last;
    m_last = now;
    m_maxGap = qMax(m_maxGap, gap);
    m_over100 += gap > 100 ? 1 : 0;
}
