// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TAppPaths.h"
#include "core/prizes/TPrize.h"

#include <QStringList>

class IClock;
class IRandomSource;
class TIniFileEx;
class TLotteryDatabase;
class TShortCutList;
class TfrmPublic;
struct TCurrentPrize;
struct TSystemSettings;

// Everything a draw task works on. Nothing here is owned: the data module
// (or a test) keeps it alive for the task's life.
struct TDrawEnvironment
{
    TLotteryDatabase* database = nullptr;
    TPrizes* prizes = nullptr;
    TIniFileEx* prizeFile = nullptr;
    TSystemSettings* settings = nullptr;
    QStringList* historyLines = nullptr;
    TAppPaths paths;
    // The hot key named in the tips; nullptr reads as the default (Space).
    const TShortCutList* shortCuts = nullptr;
    // The record text elements read; nullptr gives the task a record of its own.
    TCurrentPrize* currentPrize = nullptr;
    IClock* clock = nullptr;
    IRandomSource* random = nullptr;

    // The running program's pieces, from its data module.
    static TDrawEnvironment fromDataModule(TfrmPublic& data, IClock& clock, IRandomSource& random,
                                           TCurrentPrize* currentPrize);
};
