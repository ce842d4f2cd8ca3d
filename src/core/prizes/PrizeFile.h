// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

#include <QString>
#include <QStringList>

class TIniFileEx;

// "prizes.cfg": one section per prize, named by its title, in the order of
// the prizes. A file that failed to load is never written over by these
// functions: the prizes it holds were not read, and saving would lose them.

// Fills prizes from the file in section order; missing keys take their
// defaults and FilterComp keeps the low byte of the stored number. When
// presetWinnerNames is given it is rebuilt from the prizes' DefaultLists.
void LoadPrizes(TPrizes& prizes, const TIniFileEx& prizeFile, QStringList* presetWinnerNames = nullptr);

// The DefaultList lines of every prize, in prize order.
QStringList BuildPresetWinnerNames(const TPrizes& prizes);

// Rebuilds the file from the prizes and writes it. Refuses (false, reason)
// when the file failed to load or when two titles differ only in case or not
// at all, since they would share one section and one of them would be lost.
bool SavePrizes(const TPrizes& prizes, TIniFileEx& prizeFile, QString* error = nullptr);

// Writes the file's in-memory content as it is.
bool FlushPrizeFile(TIniFileEx& prizeFile, QString* error = nullptr);

// The draw's counter update: sets Accumul in the record and in the prize's
// section and writes the file at once.
bool UpdatePrizeAccumul(TPrizes& prizes, qsizetype index, qint32 accumul, TIniFileEx& prizeFile,
                        QString* error = nullptr);

// The position of the prize with that title (compared as section names are,
// without regard to case), or -1.
qsizetype IndexOfPrize(const TPrizes& prizes, const QString& title);
