// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// Reading a big file (a workbook or a text file of a million rows) takes
// seconds: it runs on a worker thread while the window keeps painting. After
// half a second a progress window with 取消 appears over parent; 取消 sets
// the flag the work gets, and the window then says it is stopping until the
// work has returned.
namespace BackgroundRead {

using TWork = std::function<void(const std::atomic<bool>& stop)>;

// False when the operator cancelled (the work has returned either way).
bool run(QWidget* parent, const QString& text, const TWork& work);

// The delay before the progress window shows.
constexpr int kShowAfterMs = 500;

} // namespace BackgroundRead
