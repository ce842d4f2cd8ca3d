// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestHttpClient.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

// Any failure before a well-formed head arrives leaves Status at 0 and Head and Body empty. That
// covers a socket, bind or connect failure, and data that lacks the "HTTP/1." prefix or the blank
// line ending the head.
THttpReply HttpExchange(const THttpTarget& target, const QByteArray& request, int timeoutMs)
{
    THttpReply reply;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return reply;
    }
    // One deadline covers the whole read loop, so timeoutMs bounds the total wait rather than each
    // poll. Once it has passed, left() clamps to 0 and poll returns at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto left = [&] {
        return int(std::max<long long>(
            0,
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count()));
    };
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Binding to Source first fixes the sending address. The port is still 0 at this point, so the
    // kernel picks a free one; sin_port is set only afterwards, for connect.
    if (!target.Source.isEmpty()) {
        inet_pton(AF_INET, target.Source.toLatin1().constData(), &addr.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            return reply;
        }
    }
    addr.sin_port = htons(quint16(target.Port));
    inet_pton(AF_INET, target.Host.toLatin1().constData(), &addr.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return reply;
    }
    qsizetype sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL makes a send to a peer that has already closed return an error instead of
        // raising SIGPIPE and ending the test process.
        const ssize_t n = send(fd, request.constData() + sent, std::size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            break; // the server may answer early (a body too large) and close
        }
        sent += n;
    }
    QByteArray data;
    char buffer[16384];
    // Stops on the peer's close (recv returns 0), an error or the deadline. The builders below
    // send Connection: close, so the server's close marks the end of the reply.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left()) <= 0) {
            break;
        }
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        data.append(buffer, n);
    }
    close(fd);
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (!data.startsWith("HTTP/1.") || headEnd < 0) {
        return reply;
    }
    reply.Head = data.left(headEnd);
    // Skipping 4 drops the "\r\n\r\n" separator. The body is kept exactly as received, with no
    // chunked or Content-Length decoding.
    reply.Body = data.mid(headEnd + 4);
    const qsizetype space = reply.Head.indexOf(' ');
    // Takes the three characters after the first space, e.g. "HTTP/1.1 404 Not Found" gives 404.
    reply.Status = reply.Head.mid(space + 1, 3).toInt();
    return reply;
}

QByteArray HttpGet(const QByteArray& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";
}

QByteArray HttpPostForm(const QByteArray& path, const QByteArray& body)
{
    return "POST " + path
        + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n"
          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray FormBody(const QString& name, const QString& code, const QString& remark)
{
    // The name field is always sent, even when empty; code and remark are left out entirely when
    // empty.
    QByteArray body = "name=" + QUrl::toPercentEncoding(name);
    if (!code.isEmpty()) {
        body += "&code=" + QUrl::toPercentEncoding(code);
    }
    if (!remark.isEmpty()) {
        body += "&remark=" + QUrl::toPercentEncoding(remark);
    }
    return body;
}

QByteArray PathOf(const QString& address)
{
    return QUrl(address).path().toLatin1();
}

int PortOf(const QString& address)
{
    // QUrl::port() yields -1 when the address names no explicit port.
    return QUrl(address).port();
}
