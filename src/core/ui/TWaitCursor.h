// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait cursor for the life of a command, restored on every path out of
// it (an early return or an exception included).
class TWaitCursor
{
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { release(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

    // Gives the cursor back before the end of the scope, e.g. before a
    // message box; later calls and the destructor do nothing more.
    void release()
    {
        if (m_held) {
            m_held = false;
            QGuiApplication::restoreOverrideCursor();
        }
    }

private:
    bool m_held = true;
};

// The normal cursor back while a long command asks the operator something,
// the wait cursor again when the question is answered.
class TWaitCursorPause
{
public:
    TWaitCursorPause() { QGuiApplication::restoreOverrideCursor(); }
    ~TWaitCursorPause() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    TWaitCursorPause(const TWaitCursorPause&) = delete;
    TWaitCursorPause& operator=(const TWaitCursorPause&) = delete;
};
