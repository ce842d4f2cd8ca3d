// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What went wrong in a database call. The code lets callers react to the
// cases they handle (a duplicate number, an empty number, a bad zone filter)
// without reading the message, which is meant for the user.
struct TDbError
{
    enum Code {
        None,
        NotOpen,
        Engine,
        DuplicateNumber,
        EmptyNumber,
        InvalidFilter,
    };

    Code code = None;
    QString message;
};
