// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-cli draw: runs the real draw task headlessly against a program
// folder, storing winners, counts and history exactly as the program does.
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/TAppPaths.h"
#include "core/db/TLotteryDatabase.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawAudit.h"
#include "core/records/TDrawHistory.h"
#include "core/settings/SettingsFiles.h"
#include "core/settings/TSystemSettings.h"
#include "draw/task/TDrawTask.h"
#include "draw/task/TNullDrawView.h"
#include "draw/task/TSeededRandom.h"
#include "draw/task/TSodiumRandom.h"
#include "draw/task/TSystemClock.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <climits>
#include <memory>

namespace {

// Rolling ticks per round: the pool is already in a uniformly random order,
// so the length of the roll only changes which window is shown.
constexpr int kTicksPerRound = 5;

// No screen, no sound, no dialogs: messages go to stderr and every question
// is answered no.
class TConsoleDrawView : public TNullDrawView
{
public:
    explicit TConsoleDrawView(QTextStream& err)
        : m_err(err)
    {
    }

    void showMessage(const QString& text) override
    {
        if (!isNotice(text)) {
            ++m_failures;
        }
        m_err << "corvala-cli draw: " << text << '\n';
    }

    // Messages that tell of something that failed: every one but the notices
    // of a verifiable draw that went as planned. A script must not take a
    // run with any of them for a clean one.
    int failures() const { return m_failures; }

private:
    static bool isNotice(const QString& text)
    {
        return (text.startsWith(QStringLiteral("本场为可验证抽奖。")) && !text.contains(QStringLiteral("未能保存")))
            || text.startsWith(QStringLiteral("可验证抽奖的种子已公布"));
    }

    QTextStream& m_err;
    int m_failures = 0;
};

struct TDrawOptions
{
    QString appDir;
    int prize = -1;
    int rounds = 1; // -1: until the prize is finished
    bool seeded = false;
    quint64 seed = 0;
};

const char* const kUsage = "usage: corvala-cli draw [APPDIR] --prize N [--rounds R | --all] [--seed S]\n";

bool parseOptions(const QStringList& args, TDrawOptions* o, QTextStream& err)
{
    bool roundsGiven = false;
    bool all = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const auto value = [&](qlonglong minimum, qlonglong* out) {
            bool ok = false;
            if (i + 1 < args.size()) {
                *out = args.at(++i).toLongLong(&ok);
            }
            if (!ok || *out < minimum) {
                err << "corvala-cli draw: " << a << " needs a whole number of at least " << minimum << '\n';
                return false;
            }
            return true;
        };
        qlonglong n = 0;
        if (a == u"--prize") {
            if (!value(0, &n)) {
                return false;
            }
            o->prize = int(qMin(n, qlonglong(INT_MAX)));
        } else if (a == u"--rounds") {
            if (!value(1, &n)) {
                return false;
            }
            o->rounds = int(qMin(n, qlonglong(INT_MAX)));
            roundsGiven = true;
        } else if (a == u"--all") {
            all = true;
        } else if (a == u"--seed") {
            bool ok = false;
            if (i + 1 < args.size()) {
                o->seed = args.at(++i).toULongLong(&ok);
            }
            if (!ok) {
                err << "corvala-cli draw: --seed needs a whole number\n";
                return false;
            }
            o->seeded = true;
        } else if (a.startsWith(u"--") || !o->appDir.isEmpty()) {
            err << "corvala-cli draw: unexpected argument '" << a << "'\n" << kUsage;
            return false;
        } else {
            o->appDir = a;
        }
    }
    if (o->prize < 0 || (roundsGiven && all)) {
        err << kUsage;
        return false;
    }
    if (all) {
        o->rounds = -1;
    }
    return true;
}

int runDraw(const QStringList& args, QTextStream& out, QTextStream& err)
{
    TDrawOptions options;
    if (!parseOptions(args, &options, err)) {
        return 2;
    }
    if (!CliFolderOrDefault(options.appDir, QStringLiteral("draw"), &options.appDir, err)) {
        return 1;
    }
    const TAppPaths paths = TAppPaths::forFolder(options.appDir);
    if (!QFileInfo::exists(paths.DatabaseFile)) {
        err << "corvala-cli draw: no database at " << paths.DatabaseFile << '\n';
        return 1;
    }
    // The folder's one-writer lock first: it is what keeps two draws (or a
    // draw and the program) from both passing the checks below.
    std::unique_ptr<TFolderLock> folderLock;
    if (!CliLockProgramFolder(paths.AppPath, QStringLiteral("draw"), &folderLock, err)) {
        return 1;
    }
    if (CliDatabaseUnwritable(paths, QStringLiteral("draw"), err)) {
        return 1;
    }

    const TIniFileEx systemFile(paths.SystemFile);
    const TIniFileEx configFile(paths.ConfigFile);
    TIniFileEx prizeFile(paths.PrizeFile);
    for (const TIniFileEx* file : {&systemFile, &configFile, static_cast<const TIniFileEx*>(&prizeFile)}) {
        if (file->hasError()) {
            err << "corvala-cli draw: " << file->fileName() << ": " << file->errorString() << '\n';
            return 1;
        }
    }
    TSystemSettings settings;
    LoadSettings(settings, systemFile, configFile);
    // A script has no hasty hand to guard against.
    settings.StopMinInterva = 0;
    settings.ContinueMinInterval = 0;
    settings.AutoStopEnabled = false;
    TShortCutList shortCuts;
    shortCuts.fromText(settings.ShortCutList);
    TPrizes prizes;
    LoadPrizes(prizes, prizeFile);
    QStringList history;
    QString error;
    if (!TDrawHistory::Load(paths.HistoryFile, &history, &error)) {
        err << "corvala-cli draw: " << error << '\n';
        return 1;
    }

    TLotteryDatabase db(QStringLiteral("corvala-cli-draw"));
    if (!db.open(paths.DatabaseFile, &error)) {
        err << "corvala-cli draw: " << error << '\n';
        return 1;
    }

    std::unique_ptr<IRandomSource> random;
    if (options.seeded) {
        random = std::make_unique<TSeededRandom>(options.seed);
        err << "corvala-cli draw: deterministic random source (seed " << options.seed
            << "): for tests only, not for a real draw\n";
    } else {
        random = std::make_unique<TSodiumRandom>();
    }
    TSystemClock clock;
    TCurrentPrize current;
    TDrawEnvironment env;
    env.database = &db;
    env.prizes = &prizes;
    env.prizeFile = &prizeFile;
    env.settings = &settings;
    env.historyLines = &history;
    env.paths = paths;
    env.shortCuts = &shortCuts;
    env.currentPrize = &current;
    env.clock = &clock;
    env.random = random.get();

    QStringList repaired;
    if (!TDrawTask::RecoverInterruptedRound(env, &repaired, &error)) {
        err << "corvala-cli draw: " << error << '\n';
        return 1;
    }
    for (const QString& title : repaired) {
        err << "corvala-cli draw: repaired the drawn count of \"" << title << "\" after an interrupted round\n";
    }
    // What the recovery did not settle was changed outside the program; a
    // draw on it would store winners under another prize or beyond its places.
    QStringList mismatches;
    if (!TDrawAudit::CheckPrizes(prizes, db.connection(), &mismatches, &error)) {
        err << "corvala-cli draw: " << error << '\n';
        return 1;
    }
    if (!mismatches.isEmpty()) {
        err << "corvala-cli draw: " << paths.PrizeFile << " does not match the stored winners, nothing drawn:\n";
        for (const QString& m : std::as_const(mismatches)) {
            err << "  " << m << '\n';
        }
        return 1;
    }

    if (options.prize >= prizes.size()) {
        err << "corvala-cli draw: prize " << options.prize << " does not exist (" << prizes.size()
            << " prizes; see corvala-cli prizes)\n";
        return 1;
    }

    TConsoleDrawView view(err);
    TDrawTask task(env, view);
    task.OpenTask();
    task.SelectPrize(options.prize, false);
    const TPrize& prize = prizes.at(options.prize);
    out << "Prize " << options.prize << ' ' << prize.Prize << ": " << prize.Total << " places, " << prize.Accumul
        << " drawn\n";
    if (task.State() != dsReady) {
        err << "corvala-cli draw: prize " << options.prize << " is already finished\n";
        return 1;
    }

    int drawn = 0;
    int rc = 0;
    while (options.rounds < 0 || drawn < options.rounds) {
        if (task.State() == dsContinue) {
            task.MainButtonClick();
        }
        if (task.State() != dsReady) {
            break;
        }
        task.MainButtonClick();
        for (int i = 0; i < kTicksPerRound && task.State() == dsRolling; ++i) {
            task.RollTick();
        }
        if (task.State() != dsRolling) {
            err << "corvala-cli draw: " << task.listItems().value(0).Text << '\n';
            rc = 1;
            break;
        }
        const int failuresBefore = view.failures();
        task.MainButtonClick();
        if (task.State() == dsRolling) {
            // The store was refused and the view said why.
            rc = 1;
            break;
        }
        ++drawn;
        const TDrawRound& round = task.lastRound();
        out << "Round " << drawn << ", batch " << round.BatchNo << ", " << round.Numbers.size() << " winners\n";
        for (const QString& number : round.Numbers) {
            out << "  " << number << '\n';
        }
        if (view.failures() > failuresBefore) {
            rc = 1;
        }
    }
    out << "Prize " << options.prize << ' ' << prize.Prize << ": " << prize.Total << " places, " << prize.Accumul
        << " drawn\n";
    task.CloseTask();
    db.close();
    // Whatever failed on the way (the log entry of the opened task, a save
    // after a stored round, the seed's reveal) fails the run.
    return view.failures() > 0 ? 1 : rc;
}

const TCliRegistry::Registrar reg({QStringLiteral("draw"),
                                   QStringLiteral("  corvala-cli draw [APPDIR] --prize N [--rounds R | --all] "
                                                  "[--seed S]\n"
                                                  "                                    draws rounds of prize N "
                                                  "(0 = first) and stores the winners like the program\n"),
                                   &runDraw});

} // namespace
