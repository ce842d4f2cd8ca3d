// SPDX-License-Identifier: GPL-3.0-or-later
// Fills a program folder for the stage checks:
//   corvala-stagedata APPDIR [CANDIDATES]
// Two prizes: a twelve-character title with a long item name drawn ten a
// round (the list widens), then "三等奖" drawn five a round; and CANDIDATES
// numbered candidates (default 200).

#include "core/TAppPaths.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/prizes/PrizeFile.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        err << "usage: corvala-stagedata APPDIR [CANDIDATES]\n";
        return 2;
    }
    const TAppPaths paths = TAppPaths::forFolder(args.at(0));
    if (!paths.ensureFolders()) {
        err << "cannot create the folders of " << args.at(0) << '\n';
        return 1;
    }
    TPrize first;
    first.Prize = QStringLiteral("年度杰出贡献特别奖一等奖");
    first.PrizeName = QStringLiteral("华为MateBook X Pro 2024款 笔记本电脑（32GB+1TB）");
    first.Total = 20;
    first.EachDraw = 10;
    TPrize second;
    second.Prize = QStringLiteral("三等奖");
    second.PrizeName = QStringLiteral("优盘1个");
    second.Total = 10;
    second.EachDraw = 5;
    TIniFileEx prizeFile(paths.PrizeFile);
    QString error;
    if (!SavePrizes({first, second}, prizeFile, &error)) {
        err << error << '\n';
        return 1;
    }
    TLotteryDatabase db(QStringLiteral("stagedata"));
    if (!db.open(paths.DatabaseFile, &error)) {
        err << error << '\n';
        return 1;
    }
    const int count = args.size() > 1 ? args.at(1).toInt() : 200;
    QList<TCandidate> rows;
    for (int i = 0; i < count; ++i) {
        TCandidate c;
        c.Number = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        c.Group_ID = TLotteryDatabase::kDefaultGroupId;
        rows << c;
    }
    int added = 0;
    TDbError dbError;
    if (!TCandidateStore(db).addCandidates(rows, &added, &dbError)) {
        err << dbError.message << '\n';
        return 1;
    }
    return 0;
}
