#pragma once
// HTTP and HTTPS over libcurl: POST and GET to memory or to a stream, on the caller's thread. Only http and https
// addresses are followed, also after redirects; TLS peers and host names are always verified against the system's
// certificate store (or a CA file the caller names). A proxy login is only ever sent inside TLS: with a user name
// the proxy is reached as an https proxy, and an explicit plain-http proxy with a login is refused before anything
// is sent. No address, query string, password or body is written to a log or into a message.

#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace Http {

enum class TErrorKind {
    // Connecting, resolving, sending or receiving failed; Code is the operating system's error number.
    Socket,
    // The server answered with a status outside 200-299 (redirects included when not followed); Code is it.
    Protocol,
    // Anything else (TLS refusals among them); the message is libcurl's or ours.
    General,
};

class EHttpError : public Exception {
public:
    EHttpError(TErrorKind kind, int code, const QString &message) : Exception(message), Kind(kind), Code(code) {}
    TErrorKind Kind;
    int Code;
};

enum class TWorkMode { Read, Write };

struct TProxySettings {
    // Empty: no proxy. "host", "host:port" or with a scheme; a bare host with a user name becomes https.
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
};

// Starts libcurl for the whole process, once; every user of libcurl calls it first. False when it failed.
bool GlobalInit();

// Time-outs: a connection must stand within ConnectTimeoutSeconds, and a transfer is abandoned when under one byte
// a second arrives for StallSeconds; there is no limit on the whole.
constexpr long ConnectTimeoutSeconds = 30;
constexpr long StallSeconds = 60;

class THttpClient {
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    // Request content type of POST bodies (empty: libcurl's form default).
    QString ContentType;
    TProxySettings Proxy;
    bool FollowRedirects = false;
    // Only https addresses, also after redirects (an http one is refused before anything is sent).
    bool HttpsOnly = false;
    // A CA bundle to trust instead of the system's store (verification stays on).
    QString TrustedCAFile;

    // Work events: begin with the expected size (Content-Length of a download, the body size of an upload; 0 when
    // unknown), progress with the count so far, end.
    std::function<void(TWorkMode Mode, qint64 Expected)> OnWorkBegin;
    std::function<void(TWorkMode Mode, qint64 Count)> OnWork;
    std::function<void(TWorkMode Mode)> OnWorkEnd;

    // The answer's body; EHttpError for every failure.
    QByteArray Post(const QString &Url, const QByteArray &Body);
    void Post(const QString &Url, const QByteArray &Body, QIODevice &Response);
    QByteArray Get(const QString &Url);
    void Get(const QString &Url, QIODevice &Response);

    // The last answer's status code (0 before any).
    int ResponseCode() const { return FResponseCode; }
    // Forgets the cookies this client object has been given.
    void ClearCookies();

private:
    void Perform(const QString &Url, const QByteArray *Body, QIODevice &Response);

    struct TState;
    std::unique_ptr<TState> FState;
    int FResponseCode = 0;
};

} // namespace Http
