// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCurrentPrize.h"

namespace {
TCurrentPrize* g_currentPrize = nullptr;
}

TCurrentPrize* CurrentPrize()
{
    return g_currentPrize;
}

void InstallCurrentPrize(TCurrentPrize* prize)
{
    g_currentPrize = prize;
}
