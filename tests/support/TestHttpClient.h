// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A blocking HTTP/1.1 client on a plain socket, for tests and load runs
// against the sign-in service on loopback. It sends the request bytes as
// given (so malformed requests can be sent too), reads until the server
// closes and splits the status line from the body; nothing more.
struct THttpReply
{
    int Status = 0; // 0: no answer (refused, reset, timed out)
    QByteArray Head;
    QByteArray Body;
};

struct THttpTarget
{
    QString Host = QStringLiteral("127.0.0.1");
    int Port = 0;
    QString Source; // a loopback address to send from, so runs can act as many clients
};

THttpReply HttpExchange(const THttpTarget& target, const QByteArray& request, int timeoutMs = 10000);

// "GET path" and "POST path" with a form body, each with Connection: close.
QByteArray HttpGet(const QByteArray& path);
QByteArray HttpPostForm(const QByteArray& path, const QByteArray& body);
// name=…&code=… percent-encoded.
QByteArray FormBody(const QString& name, const QString& code = {}, const QString& remark = {});
// The path part of an address "http://host:port/path".
QByteArray PathOf(const QString& address);
int PortOf(const QString& address);
