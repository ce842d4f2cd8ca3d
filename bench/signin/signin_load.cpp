// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted runs against `corvala-cli signin-server` on loopback only; every
// loop is bounded in count and time and the run stops by itself.
//
//   signin_load CLI load     2 000 sign-ins from 50 clients (each its own
//                            127.0.0.x address, paced like phones), answer
//                            times, then none lost and none duplicated
//   signin_load CLI hostile  10 000 malformed or hostile requests with honest
//                            sign-ins in between; the server's memory
//   signin_load CLI kill     SIGKILL of the server during a burst; every
//                            sign-in answered "签到成功" must be stored
#include "TestHttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

// Path of the CLI, taken from the command line in main before any run starts.
QString g_cli;

// Waits up to 120 s. A timeout or a nonzero exit counts as failure and prints the child's stderr.
// Stdout is captured only when out is given, and only on success.
bool runCli(const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(g_cli, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "corvala-cli %s failed: %s\n", qPrintable(args.join(u' ')),
                     p.readAllStandardError().constData());
        return false;
    }
    if (out) {
        *out = QString::fromUtf8(p.readAllStandardOutput());
    }
    return true;
}

// A program folder with the numbers 0001..count in the default list.
bool makeFolder(const QString& app, int count)
{
    // && stops the chain, so generate runs only after init succeeded; four digits give the same
    // 0001-style numbers that number() builds.
    return runCli({QStringLiteral("init"), app})
        && runCli({QStringLiteral("generate"), app, QStringLiteral("--list"), QStringLiteral("默认名单"),
                   QStringLiteral("--from"), QStringLiteral("1"), QStringLiteral("--to"), QString::number(count),
                   QStringLiteral("--digits"), QStringLiteral("4")});
}

struct TServer
{
    QProcess process;
    THttpTarget target;
    QByteArray path;

    bool start(const QString& app)
    {
        // Port 0 lets the system pick a free port, and the server is bound to loopback.
        process.start(g_cli,
                      {QStringLiteral("signin-server"), app, QStringLiteral("--port"), QStringLiteral("0"),
                       QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
        // The first output the server writes must be its address line; if nothing arrives within
        // 30 s the start fails.
        if (!process.waitForReadyRead(30000)) {
            std::fprintf(stderr, "the server did not start: %s\n", process.readAllStandardError().constData());
            return false;
        }
        const QString address = QString::fromUtf8(process.readLine()).trimmed();
        target.Port = PortOf(address);
        path = PathOf(address);
        // Start counts as successful only when a positive port was parsed from that line.
        return target.Port > 0;
    }
    long rssKb() const
    {
        // Reads the child's resident set size from the Linux /proc status file, in kB; -1 if the
        // file can't be read or has no VmRSS line.
        QFile f(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!f.open(QIODevice::ReadOnly)) {
            return -1;
        }
        const QRegularExpression re(QStringLiteral("VmRSS:\\s+(\\d+)"));
        const auto m = re.match(QString::fromLatin1(f.readAll()));
        return m.hasMatch() ? m.captured(1).toLong() : -1;
    }
    void stop()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(20000);
    }
};

QString number(int i)
{
    // For example, 7 becomes "0007".
    return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}

QString source(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(2 + i % 250);
}

bool answeredOk(const THttpReply& r)
{
    // Counted as a success only when the status is 200 and the JSON body contains "ok":true.
    return r.Status == 200 && r.Body.contains("\"ok\":true");
}

QStringList storedNumbers(const QString& app)
{
    QString out;
    // If the CLI fails, out stays empty and the list comes back empty; otherwise the first
    // tab-separated field of each non-empty line is taken.
    runCli({QStringLiteral("signins"), app}, &out);
    QStringList numbers;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        numbers << line.section(u'\t', 0, 0);
    }
    return numbers;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    // Takes v by value, so sorting doesn't touch the caller's vector, and rounds to the nearest
    // rank. With 2000 samples, p = 0.99 gives 0.99 * 1999 + 0.5 = 1979.51, so index 1979; p = 1.0
    // gives the maximum. Empty input yields 0.
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// Each client signs in its share, one request every pace (with a random
// start), as phones in a queue at the door would.
struct THonest
{
    // These fields are written from every client thread, and only while the mutex is held.
    std::vector<double> latencies;
    std::vector<QString> ok;
    int failed = 0;
    std::mutex mutex;

    void run(const TServer& server, int clients, int perClient, int firstNumber, int paceMs,
             const std::atomic<bool>* stop = nullptr)
    {
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            // Captures by reference, except the client index c, which each thread keeps by value.
            threads.emplace_back([&, c]() {
                THttpTarget t = server.target;
                t.Source = source(c);
                // Seeded by the client index, so the start delays repeat from run to run. The
                // delay lies in [0, paceMs), and max(paceMs, 1) avoids taking a modulo by zero.
                std::mt19937 rng{unsigned(c)};
                std::this_thread::sleep_for(std::chrono::milliseconds(rng() % std::max(paceMs, 1)));
                // The stop flag is checked before each request, so a raised flag ends a client
                // after its current exchange.
                for (int k = 0; k < perClient && !(stop && stop->load()); ++k) {
                    // Each client owns its own consecutive block of numbers, so no two clients
                    // sign in the same one. For example, 50 clients x 40 from 1 cover 1..2000
                    // exactly once.
                    const QString n = number(firstNumber + c * perClient + k);
                    QElapsedTimer timer;
                    timer.start();
                    const THttpReply r = HttpExchange(t, HttpPostForm(server.path + "/signin", FormBody(n)), 15000);
                    const double ms = double(timer.nsecsElapsed()) / 1e6;
                    {
                        const std::lock_guard lock(mutex);
                        latencies.push_back(ms);
                        if (answeredOk(r)) {
                            ok.push_back(n);
                        } else {
                            ++failed;
                        }
                    }
                    // Sleeps out the rest of the pace. With a 1100 ms pace and a 30 ms answer it
                    // sleeps 1070 ms; an answer slower than the pace means no sleep.
                    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, paceMs - int(ms))));
                }
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
    }
};

// What every run starts from: a program folder of count numbers and the
// server on it, both gone when the run ends.
struct TRunSetup
{
    // Declaration order matters: app is computed from dir, so dir must come first, and server is
    // destroyed before dir is removed.
    QTemporaryDir dir;
    QString app = QDir(dir.path()).filePath(QStringLiteral("app"));
    TServer server;

    // The server is started only if the program folder was built.
    bool start(int count) { return makeFolder(app, count) && server.start(app); }
};

int runLoad()
{
    TRunSetup setup;
    if (!setup.start(2000)) {
        return 1;
    }
    const QString& app = setup.app;
    TServer& server = setup.server;
    THonest honest;
    QElapsedTimer total;
    total.start();
    // 50 clients x 40 sign-ins, one every 1.1 s (the per-address rate
    // limit allows a burst of 20, then one a second).
    honest.run(server, 50, 40, 1, 1100);
    const double seconds = double(total.elapsed()) / 1000.0;
    // Sampled while the server still runs; the stored sign-ins are read through the CLI only after
    // it stops.
    const long rss = server.rssKb();
    server.stop();
    const QStringList stored = storedNumbers(app);
    QStringList unique = stored;
    unique.removeDuplicates();
    std::printf("load: %zu requests in %.1f s; answered ok %zu, failed %d\n", honest.latencies.size(), seconds,
                honest.ok.size(), honest.failed);
    std::printf("load: answer time p50 %.1f ms, p99 %.1f ms, max %.1f ms; server RSS %ld kB\n",
                percentile(honest.latencies, 0.5), percentile(honest.latencies, 0.99),
                percentile(honest.latencies, 1.0), rss);
    std::printf("load: stored %lld sign-ins, %lld distinct\n", qlonglong(stored.size()), qlonglong(unique.size()));
    // PASS needs all 2000 answered ok, 2000 stored, all distinct, a p99 under 200 ms and a total
    // under 60 s.
    const bool good = honest.ok.size() == 2000 && stored.size() == 2000 && unique.size() == 2000
        && percentile(honest.latencies, 0.99) < 200 && seconds < 60;
    std::printf("load: %s\n", good ? "PASS" : "FAIL");
    return good ? 0 : 1;
}

// One hostile request of kind k.
QByteArray hostileRequest(int k, const QByteArray& path, std::mt19937& rng)
{
    // The kind is k modulo 9, so consecutive indexes cycle through all nine kinds.
    switch (k % 9) {
    case 0: // a huge body
        return HttpPostForm(path + "/signin", "name=" + QByteArray(100 * 1024, 'x'));
    case 1: { // bad UTF-8
        QByteArray bad = "name=";
        for (int i = 0; i < 30; ++i) {
            // rng() % 0x7F is in 0..126, so every escape is a byte from 0x80 to 0xFE, written as
            // uppercase hex.
            bad += "%" + QByteArray::number(0x80 + int(rng() % 0x7F), 16).toUpper();
        }
        return HttpPostForm(path + "/signin", bad);
    }
    case 2: { // a header flood
        QByteArray r = "GET " + path + " HTTP/1.1\r\nHost: x\r\n";
        for (int i = 0; i < 3000; ++i) {
            r += "X-H" + QByteArray::number(i) + ": " + QByteArray(30, 'h') + "\r\n";
        }
        return r + "\r\n";
    }
    case 3: // a wrong token
        // A random 32-hex-digit token in place of the server's own path.
        return HttpPostForm("/" + QByteArray::number(quint64(rng()), 16).rightJustified(32, '0') + "/signin",
                            "name=0001");
    case 4: // script in the name
        return HttpPostForm(path + "/signin", "name=%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    case 5: // not a form
        return "POST " + path
            + "/signin HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
              "application/json\r\nContent-Length: 16\r\n\r\n{\"name\":\"0001\"}";
    case 6: // garbage request line
        return QByteArray(2000, char('A' + rng() % 26)) + "\r\n\r\n";
    case 7: // a body longer than its length says, chunked junk
        return "POST " + path
            + "/signin HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
              "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nname=1\r\n0\r\n\r\n";
    default: // an admin-looking path
        return "GET " + path + "/../admin HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    }
}

int runHostile()
{
    TRunSetup setup;
    if (!setup.start(400)) {
        return 1;
    }
    const QString& app = setup.app;
    TServer& server = setup.server;
    const long rssStart = server.rssKb();
    std::atomic<int> sent{0};
    std::atomic<int> answered{0};
    std::atomic<bool> hostileDone{false};
    // Written by whichever hostile thread brings sent to exactly 5000; read only after all of them
    // are joined.
    long rssHalf = 0;
    // Hostile clients from their own addresses; a few slow ones hold
    // connections open with half a request for up to 3 s each.
    std::vector<std::thread> hostile;
    // Thread h takes i = h, h + 6, h + 12, …, so together the six threads send every index 0..9999
    // exactly once, each from its own address (client indexes 100..105).
    for (int h = 0; h < 6; ++h) {
        hostile.emplace_back([&, h]() {
            std::mt19937 rng{unsigned(1000 + h)};
            THttpTarget t = server.target;
            t.Source = source(100 + h);
            for (int i = h; i < 10000; i += 6) {
                const THttpReply r = HttpExchange(t, hostileRequest(i, server.path, rng), 5000);
                // A status of 0 means no HTTP answer came back within the 5 s timeout.
                answered += r.Status != 0 ? 1 : 0;
                if (++sent == 5000) {
                    rssHalf = server.rssKb();
                }
            }
        });
    }
    // Up to 40 half-finished requests, each held for up to 3 s, from client indexes 120..129; the
    // loop ends early once hostileDone is set.
    std::thread slow([&]() {
        for (int i = 0; i < 40 && !hostileDone; ++i) {
            THttpTarget t = server.target;
            t.Source = source(120 + i % 10);
            HttpExchange(t, "GET " + server.path + " HTTP/1.1\r\nHost: x\r\nX-Slow: ", 3000);
        }
    });
    // Honest guests in between: 20 clients, 10 sign-ins each.
    THonest honest;
    // Runs on this thread while the hostile and slow threads are active, signing in numbers 1..200
    // of the 400.
    honest.run(server, 20, 10, 1, 400);
    for (std::thread& t : hostile) {
        t.join();
    }
    // Set only after every hostile thread has finished, so the slow requests cover the whole
    // hostile phase or stop after 40 tries.
    hostileDone = true;
    slow.join();
    const long rssEnd = server.rssKb();
    // Checked before stop(), which would otherwise end the process anyway.
    const bool alive = server.process.state() == QProcess::Running;
    server.stop();
    const QStringList stored = storedNumbers(app);
    std::printf("hostile: %d hostile requests (%d got an HTTP answer); server alive %s\n", sent.load(), answered.load(),
                alive ? "yes" : "NO");
    std::printf("hostile: server RSS %ld kB at start, %ld kB after 5 000, %ld kB after 10 000\n", rssStart, rssHalf,
                rssEnd);
    std::printf("hostile: honest sign-ins %zu of 200 answered ok (p99 %.1f ms), %lld stored\n", honest.ok.size(),
                percentile(honest.latencies, 0.99), qlonglong(stored.size()));
    // Besides survival and all 200 honest sign-ins, memory may grow by less than 20 MB (20 * 1024
    // kB) over the run.
    const bool good = alive && honest.ok.size() == 200 && stored.size() == 200 && rssEnd < rssStart + 20 * 1024;
    std::printf("hostile: %s\n", good ? "PASS" : "FAIL");
    return good ? 0 : 1;
}

int runKill()
{
    TRunSetup setup;
    if (!setup.start(2000)) {
        return 1;
    }
    const QString& app = setup.app;
    TServer& server = setup.server;
    THonest honest;
    std::atomic<bool> stop{false};
    // After 2.5 s the server is killed outright, and then the flag stops the clients from starting
    // new requests.
    std::thread killer([&]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        ::kill(pid_t(server.process.processId()), SIGKILL);
        stop = true;
    });
    // At most 800 sign-ins (40 clients x 20), 50 ms apart per client, so many are in flight when
    // the kill lands.
    honest.run(server, 40, 20, 1, 50, &stop);
    killer.join();
    // Reaps the killed child before the store is read through the CLI.
    server.process.waitForFinished(10000);
    const QStringList stored = storedNumbers(app);
    int missing = 0;
    // Every number that was answered ok must be in the store; stored numbers without an answer are
    // not counted against the run.
    for (const QString& n : honest.ok) {
        if (!stored.contains(n)) {
            ++missing;
        }
    }
    QString verify;
    const bool verified = runCli({QStringLiteral("verify"), app}, &verify);
    std::printf("kill: %zu answered 签到成功 before SIGKILL, %lld stored after restart, %d answered but missing; "
                "verify %s\n",
                honest.ok.size(), qlonglong(stored.size()), missing, verified ? "OK" : "FAILED");
    // Also requires at least one ok answer, so a run in which nothing was answered before the kill
    // fails.
    const bool good = missing == 0 && verified && !honest.ok.empty();
    std::printf("kill: %s\n", good ? "PASS" : "FAIL");
    return good ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly two arguments after the program name: the CLI path and the mode.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: signin_load CORVALA_CLI load|hostile|kill\n");
        return 2;
    }
    g_cli = args.at(1);
    const QString mode = args.at(2);
    if (mode == u"load") {
        return runLoad();
    }
    if (mode == u"hostile") {
        return runHostile();
    }
    if (mode == u"kill") {
        return runKill();
    }
    std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
    return 2;
}
