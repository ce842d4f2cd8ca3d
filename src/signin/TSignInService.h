// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signin/SignInRules.h"
#include "signin/TSignInStore.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

struct TSignInServiceOptions
{
    QString DatabaseFile;
    int Group_ID = 1;
    TSignInMode Mode = TSignInMode::smName;
    QString Bind; // an IPv4 or IPv6 address; empty: the first LAN address
    int Port = 8848; // 0: any free port (tests)
    QString Token;
    QString Title; // the event's title on the phone page

    // Requests a client address may make: a burst, then so many a second.
    int RateBurst = 20;
    double RatePerSecond = 1.0;
    int MaxConnections = 256;
    int PerAddressConnections = 16;
    int TimeoutSeconds = 10;
    // Largest request body accepted (a form of three short fields).
    int MaxBody = 1024;
};

// Counters for the status line and the load runs.
struct TSignInServiceStats
{
    qint64 Requests = 0;
    qint64 SignIns = 0;
    qint64 Refused = 0; // 4xx answers: wrong token, too large, too many
};

// The guest sign-in service: an HTTP server (libmicrohttpd, a thread per
// connection in its own threads) in front of one database thread that stores
// the sign-ins in order. Nothing here runs on the caller's thread after
// start(), so the stage never waits for a phone.
//
// GET <address> answers the phone page; POST <address>/signin with
// name=…[&code=…][&remark=…] answers {"ok":…,"message":…} after the
// sign-in's transaction committed. Every other path gets 404.
class TSignInService
{
public:
    // Called on the database thread after each committed sign-in.
    using TListener = std::function<void(const TSignInRecord&)>;

    TSignInService();
    ~TSignInService();
    TSignInService(const TSignInService&) = delete;
    TSignInService& operator=(const TSignInService&) = delete;

    bool start(const TSignInServiceOptions& options, QString* error);
    void stop();
    bool isRunning() const;
    void setListener(TListener listener);

    // "http://192.168.1.20:8848/<token>", what the QR code holds.
    QString address() const;
    // "192.168.1.20:8848", for the status line (no token).
    QString hostPort() const;
    int port() const;
    TSignInServiceStats stats() const;

    // IPv4 addresses of the interfaces that are up, loopback excluded.
    static QStringList LanAddresses();

    struct TImpl;

private:
    std::unique_ptr<TImpl> d;
};
