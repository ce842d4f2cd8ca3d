// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/TAppPaths.h"
#include "core/prizes/PrizeFile.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>

namespace {

// Prints each prize of the folder's prize file as one tab-separated row, with the prize's index as
// PrizeID, and then a count line. At most one argument, APPDIR, is accepted.
int runPrizes(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() > 1) {
        err << "usage: corvala-cli prizes [APPDIR]\n";
        return 2;
    }
    TAppPaths paths;
    if (!CliProgramPaths(args, QStringLiteral("prizes"), &paths, err)) {
        return 1;
    }
    const TIniFileEx prizeFile(paths.PrizeFile);
    // An unreadable prize file ends the command with 1 before the header is printed.
    if (prizeFile.hasError()) {
        err << "corvala-cli prizes: " << prizeFile.fileName() << ": " << prizeFile.errorString() << '\n';
        return 1;
    }
    TPrizes prizes;
    LoadPrizes(prizes, prizeFile);
    out << "PrizeID\tPrize\tPrizeName\tPictureName\tTotal\tAccumul\tRemaining\tEachDraw\tRounds\tFontSize\tGroup_ID"
           "\tFilterComp\tFilterValue\tDefaultList\tExcludeList\tDistributeList\n";
    for (qsizetype i = 0; i < prizes.size(); ++i) {
        const TPrize& p = prizes.at(i);
        // Remaining is clamped at zero, so Total 5 with Accumul 7 prints 0 rather than -2.
        // FilterComp is printed as its integer value, and the three lists are printed as their
        // sizes, not their contents.
        out << i << '\t' << p.Prize << '\t' << p.PrizeName << '\t' << p.PictureName << '\t' << p.Total << '\t'
            << p.Accumul << '\t' << qMax(0, p.Total - p.Accumul) << '\t' << p.EachDraw << '\t' << p.Rounds() << '\t'
            << p.FontSize << '\t' << p.Group_ID << '\t' << int(p.FilterComp) << '\t' << p.FilterValue << '\t'
            << p.DefaultList.size() << '\t' << p.ExcludeList.size() << '\t' << p.DistributeList.size() << '\n';
    }
    out << prizes.size() << " prizes\n";
    return 0;
}

const TCliRegistry::Registrar reg({QStringLiteral("prizes"),
                                   QStringLiteral("  corvala-cli prizes [APPDIR]       the prizes of prizes.cfg with "
                                                  "their figures\n"),
                                   &runPrizes});

} // namespace
