// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/IClock.h"

IClock::~IClock() = default;
