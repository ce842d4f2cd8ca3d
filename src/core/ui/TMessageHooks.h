// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// How a window speaks to the operator without owning a message box: the
// program passes the shared boxes, a test a recorder.

// Shows a text (a notice or a warning).
using TShowMessage = std::function<void(const QString& text)>;
// Asks a yes/no question; true for yes.
using TConfirmQuestion = std::function<bool(const QString& text)>;
