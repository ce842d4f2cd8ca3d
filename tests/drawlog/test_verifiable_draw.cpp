// SPDX-License-Identifier: GPL-3.0-or-later
// The verifiable draw: rounds follow from the committed seed and the pool,
// anyone can redo them after the reveal, and the draw stays uniform.
#include "CliRun.h"
#include "DrawTestFixture.h"
#include "TestConfig.h"

#include "core/db/TDrawLog.h"
#include "draw/task/TChaChaRandom.h"
#include "draw/task/TVerifiableDraw.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <sodium.h>

#include <algorithm>
#include <numeric>

namespace {

// Pearson's statistic against equal expected counts, and its upper 0.1 %
// point for 9 degrees of freedom.
double chiSquare(const QList<int>& counts)
{
    // Sums (c − expected)² / expected; for counts 210 and 190, expected is 200 and the sum is
    // 100/200 + 100/200 = 1.
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double expected = total / double(counts.size());
    double sum = 0;
    for (int c : counts) {
        sum += (c - expected) * (c - expected) / expected;
    }
    return sum;
}
constexpr double kChiSquare999Df9 = 27.877;

class VerifiableDrawTest : public DrawTest
{
protected:
    // Every test of this fixture draws verifiably.
    void SetUp() override
    {
        DrawTest::SetUp();
        m_settings.VerifiableDraw = true;
    }

    // Decodes every log entry's JSON and keeps, in log order, those whose event field equals kind.
    QList<QJsonObject> events(const QString& kind)
    {
        QList<TDrawLogEntry> all;
        EXPECT_TRUE(TDrawLog::Entries(m_db->connection(), &all, nullptr));
        QList<QJsonObject> out;
        for (const TDrawLogEntry& e : all) {
            const QJsonObject o = QJsonDocument::fromJson(e.Event).object();
            if (o.value(u"event").toString() == kind) {
                out << o;
            }
        }
        return out;
    }

    // Two prizes, 30 candidates, three rounds, then the task closes.
    QList<QStringList> drawThreeRounds()
    {
        // Prizes are drawn from the last: 二等奖's two in one round, then 一等奖's six in two rounds of
        // three, three rounds in all.
        m_prizes = {prize(QStringLiteral("一等奖"), 6, 3), prize(QStringLiteral("二等奖"), 2, 2)};
        addCandidates(30);
        TDrawTask& t = task();
        EXPECT_TRUE(t.OpenCurrentTask());
        QList<QStringList> rounds;
        for (int i = 0; i < 3; ++i) {
            playRound();
            rounds << t.lastRound().Numbers;
            EXPECT_EQ(t.lastRound().Numbers.size(), i == 0 ? 2 : 3) << "prizes are drawn from the last";
            EXPECT_EQ(itemTexts(), t.lastRound().Numbers) << "the winners are the items on screen";
            // Continue only between rounds; after the third, CloseTask ends the draw and writes
            // the reveal.
            if (i < 2) {
                continueRound();
            }
        }
        t.CloseTask();
        return rounds;
    }

    QByteArray revealedSeed()
    {
        const QList<QJsonObject> reveals = events(u"reveal"_qs);
        EXPECT_EQ(reveals.size(), 1);
        // Exactly one reveal is expected; none gives an empty seed, which every later check then
        // rejects.
        return reveals.isEmpty() ? QByteArray() : TVerifiableDraw::ParseSeed(reveals.first().value(u"seed").toString());
    }
};

TEST(VerifiableOrder, FollowsFromSeedPrizeBatchAndPoolOnly)
{
    // A fixed seed of repeated 0x11 bytes, so the order is reproducible.
    const QByteArray seed(TVerifiableDraw::kSeedBytes, '\x11');
    const QString pool = TDrawLog::NumbersHash({u"0001"_qs, u"0002"_qs});
    // The two numbers after the seed are the prize and the batch; sorting the result to 0..999
    // shows it is an order of the whole pool.
    const QList<qint32> order = TVerifiableDraw::RoundOrder(seed, 0, 1, pool, 1000);
    QList<qint32> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QList<qint32> identity(1000);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity) << "an order of the whole pool";
    // The same inputs give the same order again.
    EXPECT_EQ(TVerifiableDraw::RoundOrder(seed, 0, 1, pool, 1000), order);
    QByteArray otherSeed = seed;
    otherSeed[31] = '\x12';
    const QString otherPool = TDrawLog::NumbersHash({u"0001"_qs, u"0003"_qs});
    // Changing any one of seed, prize, batch or pool hash alone must change the order.
    for (const QList<qint32>& other :
         {TVerifiableDraw::RoundOrder(otherSeed, 0, 1, pool, 1000), TVerifiableDraw::RoundOrder(seed, 1, 1, pool, 1000),
          TVerifiableDraw::RoundOrder(seed, 0, 2, pool, 1000),
          TVerifiableDraw::RoundOrder(seed, 0, 1, otherPool, 1000)}) {
        EXPECT_NE(other, order);
    }

    // The stream is ChaCha20's: continuing past a refill gives the same words
    // as libsodium's one-shot stream of that length.
    const QByteArray key(TChaChaRandom::kKeyBytes, '\x42');
    TChaChaRandom random(key);
    // 3000 32-bit words, 12000 bytes of stream.
    QByteArray stream(4 * 3000, '\0');
    // A zero eight-byte nonce; the one-shot stream is compared word by word with the generator's
    // output.
    const unsigned char nonce[8] = {};
    crypto_stream_chacha20(reinterpret_cast<unsigned char*>(stream.data()), quint64(stream.size()), nonce,
                           reinterpret_cast<const unsigned char*>(key.constData()));
    for (int i = 0; i < 3000; ++i) {
        const quint32 expected = qFromLittleEndian<quint32>(stream.constData() + 4 * i);
        // uniform(0xFFFFFFFF) must equal the word modulo 0xFFFFFFFF, so every word except
        // 0xFFFFFFFF itself passes through unchanged.
        ASSERT_EQ(random.uniform(0xFFFFFFFFu), expected % 0xFFFFFFFFu) << "word " << i;
    }
}

TEST_F(VerifiableDrawTest, CommitsBeforeTheFirstRoundAndEveryRoundIsRedoneFromTheRevealedSeed)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 6, 3)};
    addCandidates(30);
    ASSERT_TRUE(task().OpenCurrentTask());
    // 64 characters, the length of a 32-byte digest in hex.
    const QString commitment = task().commitment();
    ASSERT_EQ(commitment.size(), 64);
    ASSERT_FALSE(m_view.messages.isEmpty());
    EXPECT_TRUE(m_view.messages.last().contains(commitment)) << "the commitment is shown before the first round";
    const QString seedFile = TVerifiableDraw::SeedFileIn(m_paths.DataPath);
    // Neither the group nor others may read the seed file.
    EXPECT_EQ(QFile::permissions(seedFile) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions())
        << "the secret is the owner's only";
    ASSERT_EQ(events(u"commitment"_qs).size(), 1);
    EXPECT_EQ(events(u"commitment"_qs).first().value(u"commitment").toString(), commitment);
    // Before the first round the log holds the commitment and no reveal.
    EXPECT_TRUE(events(u"reveal"_qs).isEmpty());

    playRound();
    continueRound();
    playRound();
    const QList<QJsonObject> rounds = events(u"round"_qs);
    ASSERT_EQ(rounds.size(), 2);
    for (const QJsonObject& r : rounds) {
        EXPECT_EQ(r.value(u"commitment").toString(), commitment);
        // Each round entry records the commitment it follows and the ChaCha20 source.
        EXPECT_EQ(r.value(u"random").toString(), u"chacha20"_qs);
    }

    task().CloseTask();
    const QByteArray seed = revealedSeed();
    // The revealed seed must hash to the commitment shown before the draw.
    ASSERT_EQ(TVerifiableDraw::Commitment(seed), commitment);
    // Closing removes the secret seed file and writes the verification file, which holds the seed
    // in hex.
    EXPECT_FALSE(QFile::exists(seedFile));
    const QString verificationFile = TVerifiableDraw::VerificationFileIn(m_paths.DataPath, commitment);
    QFile f(verificationFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the verification file is written at the reveal";
    EXPECT_EQ(QJsonDocument::fromJson(f.readAll()).object().value(u"seed").toString(),
              QString::fromLatin1(seed.toHex()));
    EXPECT_TRUE(m_view.messages.last().contains(QString::fromLatin1(seed.toHex())));

    // The chain checks first, then both rounds are redone from the seed.
    EXPECT_TRUE(TDrawLog::Verify(m_db->connection()).Ok);
    TVerifiableDraw::TCheck check = TVerifiableDraw::VerifyRounds(m_db->connection(), seed);
    EXPECT_TRUE(check.Ok) << check.Problem.toStdString();
    EXPECT_EQ(check.Rounds, 2);

    // Another seed has no commitment; a pool changed after the round no
    // longer matches its hash.
    QByteArray other = seed;
    // Flips the lowest bit of the first byte; that seed matches no commitment.
    other[0] = char(other[0] ^ 1);
    EXPECT_FALSE(TVerifiableDraw::VerifyRounds(m_db->connection(), other).Ok);
    QSqlQuery q(m_db->connection());
    // Pools are stored compressed; each has its 0030 swapped for 0031 and is recompressed under
    // its old Hash, so the stored hash no longer fits.
    ASSERT_TRUE(q.exec(u"SELECT Hash, Numbers FROM draw_pool"_qs));
    QList<QPair<QString, QByteArray>> pools;
    while (q.next()) {
        pools.append({q.value(0).toString(), q.value(1).toByteArray()});
    }
    ASSERT_FALSE(pools.isEmpty());
    for (const auto& [hash, blob] : pools) {
        QString numbers = QString::fromUtf8(qUncompress(blob));
        numbers.replace(u"0030"_qs, u"0031"_qs);
        QSqlQuery change(m_db->connection());
        ASSERT_TRUE(change.prepare(u"UPDATE draw_pool SET Numbers = ? WHERE Hash = ?"_qs));
        change.addBindValue(qCompress(numbers.toUtf8()));
        change.addBindValue(hash);
        ASSERT_TRUE(change.exec());
    }
    check = TVerifiableDraw::VerifyRounds(m_db->connection(), seed);
    EXPECT_FALSE(check.Ok);
    // BadSeq names the log entry whose pool failed, and the problem text mentions the hash.
    EXPECT_GT(check.BadSeq, 0);
    EXPECT_TRUE(check.Problem.contains(u"哈希"_qs)) << check.Problem.toStdString();
}

TEST_F(VerifiableDrawTest, WinnersThatDoNotFollowFromTheSeedFailTheCheck)
{
    drawThreeRounds();
    const QByteArray seed = revealedSeed();
    ASSERT_TRUE(TVerifiableDraw::VerifyRounds(m_db->connection(), seed).Ok);
    // A log rewritten with other winners (and a chain made to fit) still
    // fails the redo: the winners are not the recorded window of the order.
    QList<TDrawLogEntry> all;
    ASSERT_TRUE(TDrawLog::Entries(m_db->connection(), &all, nullptr));
    // The update trigger is dropped so entries can be rewritten.
    exec(u"DROP TRIGGER draw_log_no_update"_qs);
    QString previous = QString::fromLatin1(TDrawLog::kNoPrevious);
    qint64 changedSeq = 0;
    // Sets the first winner of the first round to 0099 and rehashes every entry from kNoPrevious
    // on, so the chain check passes and only the redo from the seed can catch it, at that round's
    // Seq.
    for (TDrawLogEntry& e : all) {
        QJsonObject o = QJsonDocument::fromJson(e.Event).object();
        if (changedSeq == 0 && o.value(u"event").toString() == u"round") {
            QJsonArray winners = o.value(u"winners").toArray();
            QJsonArray first = winners.at(0).toArray();
            first[1] = u"0099"_qs;
            winners[0] = first;
            o[u"winners"_qs] = winners;
            e.Event = TDrawLog::CanonicalJson(o);
            changedSeq = e.Seq;
        }
        e.Hash = TDrawLog::EntryHash(previous, e.Seq, e.Time, e.Event);
        previous = e.Hash;
        QSqlQuery q(m_db->connection());
        ASSERT_TRUE(q.prepare(u"UPDATE draw_log SET Event = ?, Hash = ? WHERE Seq = ?"_qs));
        q.addBindValue(e.Event);
        q.addBindValue(e.Hash);
        q.addBindValue(e.Seq);
        ASSERT_TRUE(q.exec());
    }
    const TVerifiableDraw::TCheck check = TVerifiableDraw::VerifyRounds(m_db->connection(), seed);
    EXPECT_FALSE(check.Ok);
    EXPECT_EQ(check.BadSeq, changedSeq) << check.Problem.toStdString();
}

// The same seed and pools give the same winners in another program folder;
// another seed gives others.
TEST_F(VerifiableDrawTest, TheSameSeedAndPoolsGiveTheSameWinners)
{
    // A fixed seed saved before the draw opens is used instead of a fresh one, as the reveal
    // shows.
    const QByteArray seed(TVerifiableDraw::kSeedBytes, '\x5a');
    // A seed left from an unfinished show is taken up again.
    ASSERT_TRUE(TVerifiableDraw::SaveSeed(TVerifiableDraw::SeedFileIn(m_paths.DataPath), seed, nullptr));
    const QList<QStringList> first = drawThreeRounds();
    EXPECT_EQ(revealedSeed(), seed);

    struct TOther
    {
        QByteArray seed;
        bool same;
    };
    QByteArray otherSeed = seed;
    // A seed differing in one byte must give other winners.
    otherSeed[5] = '\x00';
    for (const TOther& o : {TOther{seed, true}, TOther{otherSeed, false}}) {
        QTemporaryDir dir(scratchFolderTemplate());
        const TAppPaths paths = TAppPaths::forFolder(dir.path());
        ASSERT_TRUE(paths.ensureFolders());
        // A connection name apart from the fixture's, since both databases are open at once.
        TLotteryDatabase db(connectionName() + u"-other"_qs);
        ASSERT_TRUE(db.open(paths.DatabaseFile, nullptr));
        // A second task over the second folder, with a different local
        // random source: only the seed and the pools may matter.
        QList<TCandidate> rows;
        for (int i = 0; i < 30; ++i) {
            TCandidate c;
            // Numbers zero-padded to four digits, so candidate 7 becomes 0007.
            c.Number = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            c.Group_ID = 1;
            rows << c;
        }
        int added = 0;
        ASSERT_TRUE(TCandidateStore(db).addCandidates(rows, &added, nullptr));
        ASSERT_TRUE(TVerifiableDraw::SaveSeed(TVerifiableDraw::SeedFileIn(paths.DataPath), o.seed, nullptr));
        TPrizes prizes = {prize(QStringLiteral("一等奖"), 6, 3), prize(QStringLiteral("二等奖"), 2, 2)};
        TIniFileEx prizeFile(paths.PrizeFile);
        ASSERT_TRUE(SavePrizes(prizes, prizeFile, nullptr));
        // A local random source seeded 7; only the seed file and the pools may shape the winners.
        TSeededRandom random(7);
        TFakeClock clock;
        TFakeDrawView view;
        QStringList history;
        TCurrentPrize current;
        // Starts from the fixture's environment and replaces every folder-bound pointer with the
        // second folder's own objects.
        TDrawEnvironment env = environment();
        env.database = &db;
        env.prizes = &prizes;
        env.prizeFile = &prizeFile;
        env.historyLines = &history;
        env.paths = paths;
        env.currentPrize = &current;
        env.clock = &clock;
        env.random = &random;
        TDrawTask t(env, view);
        ASSERT_TRUE(t.OpenCurrentTask());
        QList<QStringList> rounds;
        for (int i = 0; i < 3; ++i) {
            // Start, three ticks of 40 ms, a second's wait, stop; then a second's wait and
            // continue between rounds.
            t.MainButtonClick();
            // Stopped at the same window as in the first folder: the stop
            // chooses the window, the seed and the pool its contents.
            for (int tick = 0; tick < 3; ++tick) {
                clock.advanceMs(40);
                t.RollTick();
            }
            clock.advance(1000);
            t.MainButtonClick();
            rounds << t.lastRound().Numbers;
            clock.advance(1000);
            if (i < 2) {
                t.MainButtonClick();
            }
        }
        if (o.same) {
            EXPECT_EQ(rounds, first);
        } else {
            EXPECT_NE(rounds, first);
        }
    }
}

// What the audience sees at the stop is what is stored: the windows walk the
// seeded order, the stop records the window on screen, and the redo from the
// seed finds exactly those winners, wrapping round the end of the order.
TEST_F(VerifiableDrawTest, TheWindowOnScreenAtTheStopIsTheRoundAndIsRedone)
{
    // Winners stay in the pool, so it keeps ten numbers in every round and the window arithmetic
    // holds.
    m_settings.EachWinningOnce = false;
    m_prizes = {prize(QStringLiteral("一等奖"), 100, 3)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    struct TCase
    {
        int ticks;
        int window; // where the window on screen starts in the order
    };
    // Rounds of 3 from a pool of 10: each tick moves 3 on, wrapping at 10.
    const TCase cases[] = {{1, 0}, {2, 3}, {4, 9}, {5, 2}};
    // The window starts at 3 × (ticks − 1) mod 10: 1 tick gives 0, 2 give 3, 4 give 9, 5 give 12
    // mod 10 = 2.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ticks);
        ASSERT_EQ(t.State(), dsReady);
        // The seeded order of the coming round, read while the task is ready.
        const QStringList order = poolNumbers();
        t.MainButtonClick();
        for (int i = 0; i < c.ticks; ++i) {
            m_clock.advanceMs(40);
            t.RollTick();
        }
        const QStringList onScreen = itemTexts();
        QStringList expected;
        for (int i = 0; i < 3; ++i) {
            // Wraps at the end of the order: a window starting at 9 shows positions 9, 0 and 1.
            expected << order.at((c.window + i) % order.size());
        }
        EXPECT_EQ(onScreen, expected) << "the windows walk the seeded order";
        m_clock.advance(1000);
        t.MainButtonClick();
        EXPECT_EQ(t.lastRound().Numbers, onScreen) << "the stop keeps what was on screen";
        EXPECT_EQ(itemTexts(), onScreen) << "nothing changes on screen at the stop";
        // The log's round entry stores where the stopped window starts, which the redo uses.
        EXPECT_EQ(events(u"round"_qs).last().value(u"window").toInt(), c.window);
        continueRound();
    }
    t.CloseTask();
    const TVerifiableDraw::TCheck check = TVerifiableDraw::VerifyRounds(m_db->connection(), revealedSeed());
    EXPECT_TRUE(check.Ok) << check.Problem.toStdString();
    EXPECT_EQ(check.Rounds, 4);
}

// A round whose list changed while it rolled cannot be redone from the seed:
// it is not stored, and the operator is told to draw it again.
TEST_F(VerifiableDrawTest, ACandidateDeletedWhileRollingCallsOffTheStore)
{
    // Ten candidates, one round of three.
    m_prizes = {prize(QStringLiteral("一等奖"), 3, 3)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    t.MainButtonClick();
    t.RollTick();
    // The first of the next window, not yet read from the list.
    const qint64 gone = t.candidatePool().order().at(3);
    exec(QStringLiteral("DELETE FROM users WHERE ID = %1").arg(gone));
    t.RollTick();
    ASSERT_EQ(itemTexts().size(), 2) << "the window shows who is left";
    m_clock.advance(1000);
    t.MainButtonClick();
    // The called-off round stores no winners, tells the operator to draw again and returns to
    // ready.
    EXPECT_EQ(queryInt(QStringLiteral("SELECT COUNT(*) FROM winners")), 0);
    ASSERT_FALSE(m_view.messages.isEmpty());
    EXPECT_TRUE(m_view.messages.last().contains(QStringLiteral("请重新抽取"))) << m_view.messages.last().toStdString();
    EXPECT_EQ(t.State(), dsReady) << "the round is called off, ready to roll again";
    // A full round afterwards stores three winners, and the redo still passes: the called-off
    // round left no entry that fails it.
    playRound();
    EXPECT_EQ(queryInt(QStringLiteral("SELECT COUNT(*) FROM winners")), 3);
    t.CloseTask();
    EXPECT_TRUE(TVerifiableDraw::VerifyRounds(m_db->connection(), revealedSeed()).Ok);
}

TEST_F(VerifiableDrawTest, OneWinnerOfTenIsUniformlyChosen)
{
    // 2000 single-winner rounds over ten candidates, about 200 wins each if uniform.
    constexpr int kRounds = 2000;
    m_settings.EachWinningOnce = false;
    m_prizes = {prize(QStringLiteral("幸运奖"), kRounds, 1)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    ASSERT_TRUE(t.verifiableRounds());
    QHash<QString, int> wins;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(t.State(), dsReady);
        t.MainButtonClick();
        t.RollTick();
        t.MainButtonClick();
        ASSERT_EQ(t.lastRound().Numbers.size(), 1);
        ++wins[t.lastRound().Numbers.first()];
        // After a stop the task either waits for continue or is already ready for the next roll.
        if (t.State() == dsContinue) {
            t.MainButtonClick();
        }
    }
    // All ten must win at least once, which also gives chiSquare ten counts, the 9 degrees of
    // freedom of the bound.
    ASSERT_EQ(wins.size(), 10);
    EXPECT_LT(chiSquare(wins.values()), kChiSquare999Df9);
}

TEST_F(VerifiableDrawTest, TheCommandLineChecksTheChainAndRedoesTheRounds)
{
    drawThreeRounds();
    const QString seedHex = QString::fromLatin1(revealedSeed().toHex());
    QString head;
    ASSERT_TRUE(TDrawLog::Head(m_db->connection(), &head, nullptr));
    const QString cli = QStringLiteral(CORVALA_CLI_PATH);

    // verify prints the chain's head hash.
    TRun run = RunProgram(cli, {u"verify"_qs, m_dir.path()}, 60000);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(head)) << run.out.toStdString();

    run = RunProgram(cli, {u"verify"_qs, m_dir.path(), u"--seed"_qs, seedHex}, 60000);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With the seed, verify redoes all three rounds.
    EXPECT_TRUE(run.out.contains(u"redone from the seed: 3 OK"_qs)) << run.out.toStdString();

    run = RunProgram(cli, {u"log"_qs, m_dir.path(), u"--json"_qs}, 60000);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // log --json prints one array element per entry, the last carrying the head hash.
    const QJsonArray entries = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QList<TDrawLogEntry> stored;
    ASSERT_TRUE(TDrawLog::Entries(m_db->connection(), &stored, nullptr));
    ASSERT_EQ(entries.size(), stored.size());
    EXPECT_EQ(entries.last().toObject().value(u"hash").toString(), head);

    struct TBad
    {
        QStringList args;
        int exitCode;
        const char* says;
    };
    QString otherSeed = seedHex;
    // Changes the first hex digit to a different one, a well-formed seed that fails the
    // commitment.
    otherSeed[0] = otherSeed[0] == u'0' ? u'1' : u'0';
    // Exit code 2 is for bad arguments, a short seed among them; 1 is for a failed check or a
    // folder that cannot be found.
    const TBad bad[] = {
        {{u"verify"_qs, m_dir.path(), u"--seed"_qs, u"12ab"_qs}, 2, "hex digits"},
        {{u"verify"_qs, m_dir.path(), u"--seed"_qs, otherSeed}, 1, "承诺"},
        {{u"verify"_qs, m_dir.path(), u"--bogus"_qs}, 2, "usage"},
        {{u"log"_qs, m_dir.path(), u"extra"_qs}, 2, "usage"},
        {{u"verify"_qs, m_dir.filePath(u"nowhere"_qs)}, 1, "找不到"},
    };
    for (const TBad& b : bad) {
        run = RunProgram(cli, b.args, 60000);
        EXPECT_EQ(run.exitCode, b.exitCode) << b.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(b.says))) << run.err.toStdString();
    }

    // A changed winner: the command fails and names the entry.
    exec(u"UPDATE winners SET Number = '0031' WHERE ID = 2"_qs);
    // With a stored winner changed, verify exits 1 and names the failing log entry.
    run = RunProgram(cli, {u"verify"_qs, m_dir.path()}, 60000);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"FAILED: 第 "_qs)) << run.err.toStdString();
}

} // namespace
