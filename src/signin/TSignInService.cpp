// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/TSignInService.h"

#include "core/db/TLotteryDatabase.h"
#include "signin/SignInPage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <microhttpd.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

using TClock = std::chrono::steady_clock;

// One sign-in waiting for the database thread.
struct TJob
{
    QString Name;
    QString Code;
    QString Remark;
    // The database thread sets this once. The job is held by shared_ptr, so it outlives a submit
    // call that gave up waiting, and the later set_value still has a target.
    std::promise<TSignInAttempt> Result;
};

// What a connection's request turned out to be, kept across the handler's
// calls while its body arrives.
struct TRequest
{
    // The handler only ever sets rkSignIn. Page and refused requests are answered on the first
    // call without creating any state.
    enum class TKind {
        rkPage,
        rkSignIn,
    };
    TKind Kind = TKind::rkPage;
    // Owned by this request and freed in the destructor. MHD feeds it the body chunks, and it
    // calls TImpl::field for each part of a field.
    MHD_PostProcessor* Post = nullptr;
    QByteArray Name;
    QByteArray Code;
    QByteArray Remark;
    // Counts raw body bytes over all handler calls. This covers bodies that send no Content-Length
    // header or send more than they declared.
    std::size_t Received = 0;
    // TooLarge means the body passed MaxBody. TooLong means a field went over its byte limit or
    // the form could not be parsed.
    bool TooLarge = false;
    bool TooLong = false;

    // Runs when the completion callback deletes the request, after the response has been sent or
    // the connection has failed.
    ~TRequest()
    {
        if (Post) {
            MHD_destroy_post_processor(Post);
        }
    }
};

// A token bucket per client address.
class TRateLimiter
{
public:
    // burst is the size of the bucket, and perSecond is how many tokens flow back each second.
    void setup(int burst, double perSecond)
    {
        m_burst = burst;
        m_perSecond = perSecond;
    }

    // Connection threads call this at the same time, so the map is locked. Worked example with
    // burst 20 and 1 per second: a new address starts with 20 tokens and its first request leaves
    // 19. A burst of 20 passes and the 21st is refused. After 3 idle seconds, 3 more requests
    // pass.
    bool allow(const std::string& client)
    {
        const std::lock_guard lock(m_mutex);
        const auto now = TClock::now();
        // Old buckets are pruned only once more than 4096 addresses are held. If every bucket is
        // still refilling, the map can stay above that size.
        if (m_buckets.size() > kMaxClients) {
            prune(now);
        }
        auto [it, added] = m_buckets.try_emplace(client, TBucket{double(m_burst), now});
        TBucket& b = it->second;
        if (!added) {
            const double seconds = std::chrono::duration<double>(now - b.Last).count();
            // Refill is capped at burst, so a long idle time gives no more than one full bucket.
            b.Tokens = std::min(double(m_burst), b.Tokens + seconds * m_perSecond);
            b.Last = now;
        }
        if (b.Tokens < 1.0) {
            return false;
        }
        b.Tokens -= 1.0;
        return true;
    }

private:
    struct TBucket
    {
        double Tokens = 0;
        TClock::time_point Last;
    };
    static constexpr std::size_t kMaxClients = 4096;

    // Clients whose bucket has filled up again are like new ones.
    void prune(TClock::time_point now)
    {
        // A bucket refills in burst / perSecond seconds; with 20 and 1 that is 20 s. After that it
        // is full again, so erasing it gives the same result as keeping it. A rate of zero or less
        // would never refill, so one hour is used instead.
        const double refill = m_perSecond > 0 ? m_burst / m_perSecond : 3600.0;
        for (auto it = m_buckets.begin(); it != m_buckets.end();) {
            if (std::chrono::duration<double>(now - it->second.Last).count() >= refill) {
                it = m_buckets.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, TBucket> m_buckets;
    int m_burst = 20;
    double m_perSecond = 1.0;
};

// Gives the numeric IPv4 or IPv6 text of the peer. It returns an empty string when MHD has no
// address or the family is neither. All such clients then share one rate-limit bucket.
std::string clientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) {
        return {};
    }
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* sa = info->client_addr;
    if (sa->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof text);
    } else if (sa->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, text, sizeof text);
    }
    return text;
}

// MHD_RESPMEM_MUST_COPY makes MHD copy the body, so the caller's QByteArray may go away at once.
// The response is released right after queueing because MHD holds its own reference until it is
// sent. The CSP lets through only the page's inline script and style and fetches to its own
// origin.
MHD_Result respond(MHD_Connection* connection, unsigned status, const QByteArray& body, const char* type)
{
    MHD_Response* response = MHD_create_response_from_buffer(
        std::size_t(body.size()), const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY);
    if (!response) {
        return MHD_NO;
    }
    MHD_add_response_header(response, "Content-Type", type);
    MHD_add_response_header(response, "Cache-Control", "no-store");
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(response, "X-Frame-Options", "DENY");
    MHD_add_response_header(response, "Content-Security-Policy",
                            "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                            "connect-src 'self'; img-src data:; form-action 'self'; frame-ancestors 'none'");
    const MHD_Result result = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return result;
}

// ok is true only for a sign-in just stored; present also for one stored
// before, so the page can show both as done.
MHD_Result respondJson(MHD_Connection* connection, unsigned status, bool ok, const QString& message,
                       bool present = false)
{
    // "present" is written only when true. The page treats ok or present as done and hides the
    // form.
    QJsonObject o{{QStringLiteral("ok"), ok}, {QStringLiteral("message"), message}};
    if (ok || present) {
        o.insert(QStringLiteral("present"), true);
    }
    return respond(connection, status, QJsonDocument(o).toJson(QJsonDocument::Compact),
                   "application/json; charset=utf-8");
}

MHD_Result respondNotFound(MHD_Connection* connection)
{
    return respond(connection, MHD_HTTP_NOT_FOUND, QByteArrayLiteral("Not Found"), "text/plain; charset=utf-8");
}

// The storage is cleared so the port and any other fields start at zero; start fills in the port
// later. IPv4 text is tried before IPv6. inet_pton accepts only numeric addresses, so a host name
// fails here.
bool parseAddress(const QString& text, sockaddr_storage* out, socklen_t* size)
{
    std::memset(out, 0, sizeof *out);
    const QByteArray latin = text.toLatin1();
    auto* v4 = reinterpret_cast<sockaddr_in*>(out);
    if (inet_pton(AF_INET, latin.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        *size = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(out);
    if (inet_pton(AF_INET6, latin.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        *size = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

} // namespace

// One TImpl belongs to each run: start replaces the whole object. A new run therefore begins with
// an empty queue, fresh counters and a new token path.
struct TSignInService::TImpl
{
    TSignInServiceOptions Options;
    QByteArray Page;
    QByteArray TokenPath; // "/<token>"
    QString Host; // as shown in the address
    int BoundPort = 0;
    MHD_Daemon* Daemon = nullptr;
    TRateLimiter Limiter;

    // Only the worker thread opens and uses the database. Connection threads hand it jobs through
    // Queue and wait on each job's future.
    std::thread Worker;
    std::mutex QueueMutex;
    std::condition_variable QueueReady;
    std::deque<std::shared_ptr<TJob>> Queue;
    // Guarded by QueueMutex. Once set, submit adds nothing more, and the worker ends as soon as
    // the queue is empty.
    bool Stopping = false;

    std::mutex ListenerMutex;
    TListener Listener;

    // Atomic because every connection thread updates them without a lock.
    std::atomic<qint64> Requests{0};
    std::atomic<qint64> SignIns{0};
    std::atomic<qint64> Refused{0};

    void runWorker(std::promise<QString> opened);
    TSignInAttempt submit(const QString& name, const QString& code, const QString& remark);
    MHD_Result handle(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
                      std::size_t* uploadSize, void** state);
    // Which of our paths the url is: 0 none, 1 the page, 2 the sign-in.
    int route(const char* url) const;

    // cls is the TImpl passed to MHD_start_daemon, so each call reaches the handler of the current
    // run.
    static MHD_Result access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* version, const char* uploadData, std::size_t* uploadSize, void** state)
    {
        (void)version;
        return static_cast<TImpl*>(cls)->handle(connection, url, method, uploadData, uploadSize, state);
    }
    // MHD calls this once per finished request, whatever the outcome. For page and refused
    // requests the state is still null, and deleting null does nothing.
    static void completed(void* cls, MHD_Connection* connection, void** state, MHD_RequestTerminationCode code)
    {
        (void)cls;
        (void)connection;
        (void)code;
        delete static_cast<TRequest*>(*state);
        *state = nullptr;
    }
    // The post processor calls this for each piece of each field. A piece that would push a field
    // past its byte limit is dropped and marks TooLong. The function still returns MHD_YES, so the
    // rest of the body is read and the phone gets an answer. Unknown keys are ignored. The name
    // limit, for example, is 4 * 40 = 160 bytes.
    static MHD_Result field(void* cls, MHD_ValueKind kind, const char* key, const char* filename,
                            const char* contentType, const char* transferEncoding, const char* data, uint64_t offset,
                            std::size_t size)
    {
        (void)kind;
        (void)filename;
        (void)contentType;
        (void)transferEncoding;
        (void)offset;
        auto* request = static_cast<TRequest*>(cls);
        QByteArray* target = nullptr;
        std::size_t limit = 0;
        // UTF-8 takes at most four bytes a character.
        if (std::strcmp(key, "name") == 0) {
            target = &request->Name;
            limit = 4 * SignInRules::kMaxName;
        } else if (std::strcmp(key, "code") == 0) {
            target = &request->Code;
            limit = 4 * SignInRules::kMaxCode;
        } else if (std::strcmp(key, "remark") == 0) {
            target = &request->Remark;
            limit = 4 * SignInRules::kMaxRemark;
        } else {
            return MHD_YES;
        }
        if (std::size_t(target->size()) + size > limit) {
            request->TooLong = true;
            return MHD_YES;
        }
        target->append(data, qsizetype(size));
        return MHD_YES;
    }
};

// The length is checked before the token comparison, so sodium_memcmp never reads past the url.
// sodium_memcmp takes the same time wherever the bytes differ. With a token path "/tok", the urls
// "/tok" and "/tok/" give 1, "/tok/signin" gives 2, and "/tokX" or "/tok/x" give 0.
int TSignInService::TImpl::route(const char* url) const
{
    const std::size_t length = std::strlen(url);
    const std::size_t tokenLength = std::size_t(TokenPath.size());
    if (length < tokenLength || sodium_memcmp(url, TokenPath.constData(), tokenLength) != 0) {
        return 0;
    }
    const char* rest = url + tokenLength;
    if (*rest == '\0' || std::strcmp(rest, "/") == 0) {
        return 1;
    }
    if (std::strcmp(rest, "/signin") == 0) {
        return 2;
    }
    return 0;
}

// MHD calls this several times for each request: first with null state, then once per body chunk,
// then with a zero upload size. The first call routes the request, applies the rate limit and
// checks the method. GET and HEAD get the page at once. A sign-in POST stores a TRequest and
// returns without a response, so MHD goes on to read the body.
MHD_Result TSignInService::TImpl::handle(MHD_Connection* connection, const char* url, const char* method,
                                         const char* uploadData, std::size_t* uploadSize, void** state)
{
    auto* request = static_cast<TRequest*>(*state);
    if (!request) {
        ++Requests;
        const int path = route(url);
        if (path == 0) {
            ++Refused;
            return respondNotFound(connection);
        }
        // The limit covers every request that names the token, the page included, so reloading the
        // page also uses up tokens.
        if (!Limiter.allow(clientAddress(connection))) {
            ++Refused;
            return respondJson(connection, MHD_HTTP_TOO_MANY_REQUESTS, false,
                               SignInRules::Message(TSignInOutcome::soTooMany));
        }
        const bool get =
            std::strcmp(method, MHD_HTTP_METHOD_GET) == 0 || std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
        const bool post = std::strcmp(method, MHD_HTTP_METHOD_POST) == 0;
        if (path == 1 && get) {
            return respond(connection, MHD_HTTP_OK, Page, "text/html; charset=utf-8");
        }
        if (path != 2 || !post) {
            ++Refused;
            return respond(connection, MHD_HTTP_METHOD_NOT_ALLOWED, QByteArrayLiteral("Method Not Allowed"),
                           "text/plain; charset=utf-8");
        }
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        // A declared length over MaxBody is refused before any byte is read. Bodies without this
        // header are checked by the Received count on the later calls.
        if (length && std::strtoull(length, nullptr, 10) > std::size_t(Options.MaxBody)) {
            ++Refused;
            return respondJson(connection, MHD_HTTP_CONTENT_TOO_LARGE, false,
                               SignInRules::Message(TSignInOutcome::soTooLong));
        }
        auto fresh = std::make_unique<TRequest>();
        fresh->Kind = TRequest::TKind::rkSignIn;
        // A post processor with a 512-byte buffer. Fields reach TImpl::field, which fills the
        // TRequest passed as its cls.
        fresh->Post = MHD_create_post_processor(connection, 512, &TImpl::field, fresh.get());
        if (!fresh->Post) {
            // Not a form: MHD only parses the encodings it knows.
            ++Refused;
            return respondJson(connection, MHD_HTTP_UNSUPPORTED_MEDIA_TYPE, false,
                               SignInRules::Message(TSignInOutcome::soNoName));
        }
        *state = fresh.release();
        return MHD_YES;
    }

    // Setting *uploadSize to 0 tells MHD the chunk was consumed. Once TooLarge is set, further
    // chunks are only counted, not parsed.
    if (*uploadSize != 0) {
        request->Received += *uploadSize;
        if (request->Received > std::size_t(Options.MaxBody)) {
            request->TooLarge = true;
        } else if (!request->TooLarge && MHD_post_process(request->Post, uploadData, *uploadSize) != MHD_YES) {
            request->TooLong = true;
        }
        *uploadSize = 0;
        return MHD_YES;
    }

    if (request->TooLarge) {
        ++Refused;
        return respondJson(connection, MHD_HTTP_CONTENT_TOO_LARGE, false,
                           SignInRules::Message(TSignInOutcome::soTooLong));
    }
    // An over-long field gets status 200 with the soTooLong message. The page shows the message
    // and enables the button again.
    if (request->TooLong) {
        return respondJson(connection, MHD_HTTP_OK, false, SignInRules::Message(TSignInOutcome::soTooLong));
    }
    // The connection thread blocks here until the database thread answers or submit gives up.
    const TSignInAttempt attempt =
        submit(QString::fromUtf8(request->Name), QString::fromUtf8(request->Code), QString::fromUtf8(request->Remark));
    // ok is true only for a sign-in just stored. soAlready sets present, so the page shows both as
    // done.
    return respondJson(connection, MHD_HTTP_OK, SignInRules::IsSuccess(attempt.Outcome),
                       SignInRules::Message(attempt.Outcome), attempt.Outcome == TSignInOutcome::soAlready);
}

// The Stopping check and the push happen under the same lock as the worker's exit test. A job can
// therefore not be queued after the worker has decided to end. On stop or timeout, a default
// TSignInAttempt is returned.
TSignInAttempt TSignInService::TImpl::submit(const QString& name, const QString& code, const QString& remark)
{
    auto job = std::make_shared<TJob>();
    job->Name = name;
    job->Code = code;
    job->Remark = remark;
    std::future<TSignInAttempt> result = job->Result.get_future();
    {
        const std::lock_guard lock(QueueMutex);
        if (Stopping) {
            return {};
        }
        Queue.push_back(job);
    }
    QueueReady.notify_one();
    // The database waits up to five seconds for another writer; past this
    // the phone is told to try again (a late commit then answers "您已签到").
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        return {};
    }
    return result.get();
}

// The database is opened on this thread under a connection name made from this TImpl's address.
// The opened promise carries an error text, or an empty string for success, and start waits for
// it. The loop leaves only when the queue is empty, so jobs still queued at stop are answered
// first. The listener runs on this thread under ListenerMutex, and only for a new sign-in.
void TSignInService::TImpl::runWorker(std::promise<QString> opened)
{
    const QString connectionName = QStringLiteral("signin-%1").arg(quintptr(this), 0, 16);
    {
        // The block scope ends store's and db's lifetimes in reverse order of creation before the
        // thread returns.
        TLotteryDatabase db(connectionName);
        QString error;
        if (!db.open(Options.DatabaseFile, &error)) {
            opened.set_value(error.isEmpty() ? QStringLiteral("无法打开抽奖数据库") : error);
            return;
        }
        opened.set_value({});
        TSignInStore store(db);
        for (;;) {
            std::shared_ptr<TJob> job;
            {
                std::unique_lock lock(QueueMutex);
                QueueReady.wait(lock, [this] { return Stopping || !Queue.empty(); });
                if (Queue.empty()) {
                    break;
                }
                job = Queue.front();
                Queue.pop_front();
            }
            TSignInAttempt attempt = store.signIn(Options.Group_ID, Options.Mode, job->Name, job->Code, job->Remark);
            if (attempt.Outcome == TSignInOutcome::soSignedIn) {
                ++SignIns;
                const std::lock_guard lock(ListenerMutex);
                if (Listener) {
                    Listener(attempt.Record);
                }
            }
            job->Result.set_value(attempt);
        }
    }
}

// An empty TImpl exists from the start, so setListener can be called before start.
TSignInService::TSignInService()
    : d(std::make_unique<TImpl>())
{
}

TSignInService::~TSignInService()
{
    stop();
}

void TSignInService::setListener(TListener listener)
{
    const std::lock_guard lock(d->ListenerMutex);
    d->Listener = std::move(listener);
}

// Any earlier run is stopped, and only the listener carries over into the fresh TImpl. fail also
// calls stop, which joins the worker if it was already started. A Port of 0 lets the system choose
// one, and BoundPort then reads the port actually used.
bool TSignInService::start(const TSignInServiceOptions& options, QString* error)
{
    stop();
    TListener listener;
    {
        const std::lock_guard lock(d->ListenerMutex);
        listener = d->Listener;
    }
    const auto fail = [&](const QString& text) {
        if (error) {
            *error = text;
        }
        stop();
        return false;
    };
    // The old TImpl is destroyed only after stop has joined its worker, so no thread still points
    // into it.
    d = std::make_unique<TImpl>();
    d->Listener = std::move(listener);
    d->Options = options;
    // A token shorter than 32 characters is refused. Its text becomes the path prefix that route
    // compares.
    if (options.Token.size() < 32) {
        return fail(QStringLiteral("签到地址的口令无效"));
    }
    if (options.Port < 0 || options.Port > 65535) {
        return fail(QStringLiteral("端口 %1 无效").arg(options.Port));
    }
    QString bind = options.Bind.trimmed();
    if (bind.isEmpty()) {
        const QStringList lan = LanAddresses();
        bind = lan.isEmpty() ? QStringLiteral("127.0.0.1") : lan.first();
    }
    sockaddr_storage address;
    socklen_t addressSize = 0;
    if (!parseAddress(bind, &address, &addressSize)) {
        return fail(QStringLiteral("“%1”不是有效的网络地址").arg(bind));
    }
    const bool v6 = address.ss_family == AF_INET6;
    if (v6) {
        reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(quint16(options.Port));
    } else {
        reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(quint16(options.Port));
    }
    // For a wildcard bind, the shown host is the first LAN address. Other IPv6 literals are put in
    // brackets so they form a valid URL host.
    if (bind == u"0.0.0.0" || bind == u"::") {
        // Every interface: the address shown is the first LAN one.
        const QStringList lan = LanAddresses();
        d->Host = lan.isEmpty() ? QStringLiteral("127.0.0.1") : lan.first();
    } else {
        d->Host = v6 ? u'[' + bind + u']' : bind;
    }
    d->TokenPath = "/" + options.Token.toLatin1();
    d->Page = SignInPage::Html(options.Title, options.Mode);
    d->Limiter.setup(options.RateBurst, options.RatePerSecond);

    std::promise<QString> opened;
    std::future<QString> openResult = opened.get_future();
    d->Worker = std::thread(&TImpl::runWorker, d.get(), std::move(opened));
    // start waits here until the database is open. The daemon starts only afterwards, so no
    // request arrives before the worker can serve it.
    const QString openError = openResult.get();
    if (!openError.isEmpty()) {
        return fail(openError);
    }

    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_THREAD_PER_CONNECTION;
    if (v6) {
        flags |= MHD_USE_IPv6;
    }
    // No SO_REUSEPORT: a port another program (or a second copy) holds must
    // fail here rather than share the guests' requests with it.
    d->Daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &TImpl::access, d.get(), MHD_OPTION_SOCK_ADDR, &address,
                                 MHD_OPTION_CONNECTION_LIMIT, unsigned(options.MaxConnections),
                                 MHD_OPTION_PER_IP_CONNECTION_LIMIT, unsigned(options.PerAddressConnections),
                                 MHD_OPTION_CONNECTION_TIMEOUT, unsigned(options.TimeoutSeconds),
                                 MHD_OPTION_CONNECTION_MEMORY_LIMIT, std::size_t(16 * 1024),
                                 MHD_OPTION_NOTIFY_COMPLETED, &TImpl::completed, nullptr, MHD_OPTION_END);
    if (!d->Daemon) {
        return fail(
            QStringLiteral("无法在 %1:%2 上启动签到服务（端口已被占用或地址不属于本机）").arg(bind).arg(options.Port));
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(d->Daemon, MHD_DAEMON_INFO_BIND_PORT);
    // If MHD cannot report the bound port, the requested one is kept.
    d->BoundPort = info ? info->port : options.Port;
    return true;
}

// stop can be called again safely, because the first call clears Daemon and joins the worker. A
// TImpl left by a failed start stays until the next start replaces it.
void TSignInService::stop()
{
    if (!d) {
        return;
    }
    // The server first, so no new sign-in arrives; the database thread then
    // answers what is queued and ends.
    if (d->Daemon) {
        MHD_stop_daemon(d->Daemon);
        d->Daemon = nullptr;
    }
    if (d->Worker.joinable()) {
        {
            const std::lock_guard lock(d->QueueMutex);
            d->Stopping = true;
        }
        d->QueueReady.notify_all();
        d->Worker.join();
    }
}

// True only while a daemon is running. After a failed start the TImpl exists but Daemon is null.
bool TSignInService::isRunning() const
{
    return d && d->Daemon;
}

QString TSignInService::address() const
{
    if (!isRunning()) {
        return {};
    }
    return QStringLiteral("http://%1:%2/%3").arg(d->Host).arg(d->BoundPort).arg(d->Options.Token);
}

QString TSignInService::hostPort() const
{
    return isRunning() ? QStringLiteral("%1:%2").arg(d->Host).arg(d->BoundPort) : QString();
}

int TSignInService::port() const
{
    return isRunning() ? d->BoundPort : 0;
}

// The counters belong to the current TImpl, so each start resets them to zero.
TSignInServiceStats TSignInService::stats() const
{
    return {d->Requests.load(), d->SignIns.load(), d->Refused.load()};
}

// Lists IPv4 addresses of interfaces that are up and not loopback, in the order getifaddrs returns
// them, with repeats dropped. If getifaddrs fails, the list is empty and callers fall back to
// 127.0.0.1.
QStringList TSignInService::LanAddresses()
{
    QStringList out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return out;
    }
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)
            || (a->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        const QString s = QString::fromLatin1(text);
        if (!out.contains(s)) {
            out << s;
        }
    }
    freeifaddrs(list);
    return out;
}
