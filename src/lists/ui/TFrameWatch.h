// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

// Measures how long the window's event loop goes without a turn while it
// lives: a timer due every 10 ms notes each late tick. Set
// CORVALA_FRAME_LOG to a file to have an import log its longest freeze
// there (a line "<what> max_gap_ms=N over_100ms=K"); without it nothing runs.
class TFrameWatch : public QObject
{
public:
    explicit TFrameWatch(QString what, QObject* parent = nullptr);
    ~TFrameWatch() override;
    TFrameWatch(const TFrameWatch&) = delete;
    TFrameWatch& operator=(const TFrameWatch&) = delete;

    qint64 maxGapMs() const { return m_maxGap; }

private:
    void tick();

    QString m_what;
    QString m_log;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_maxGap = 0;
    int m_over100 = 0;
};
