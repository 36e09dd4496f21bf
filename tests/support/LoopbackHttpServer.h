#pragma once
// An HTTP or HTTPS server on 127.0.0.1 for tests, on its own thread: every request is answered by the test's
// handler and recorded. It also serves as a proxy stand-in: a request naming a whole address ("POST http://...")
// is answered the same way, its Proxy-Authorization header recorded. It takes a bounded number of requests and
// closes every connection after one answer.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace TestSupport {

struct THttpRequest {
    QByteArray Method;
    // As sent: a path, or a whole address when the client took the server for a proxy.
    QByteArray Target;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    bool OverTls = false;
    // The first header of that name (without regard to case); empty when none.
    QByteArray Header(const QByteArray &Name) const;
};

struct THttpResponse {
    int Status = 200;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
};

using THttpHandler = std::function<THttpResponse(const THttpRequest &Request)>;

class TLoopbackHttpServer {
public:
    // Certificate and key files for HTTPS; empty for plain HTTP.
    struct TTls {
        QString CertificateFile;
        QString KeyFile;
    };

    explicit TLoopbackHttpServer(THttpHandler Handler, const TTls &Tls = {}, int MaxRequests = 200);
    ~TLoopbackHttpServer();
    TLoopbackHttpServer(const TLoopbackHttpServer &) = delete;
    TLoopbackHttpServer &operator=(const TLoopbackHttpServer &) = delete;

    quint16 Port() const;
    // "http://127.0.0.1:port" + Path (https with TLS).
    QString Url(const QString &Path = QStringLiteral("/")) const;

    QList<THttpRequest> Requests() const;
    int Connections() const;
    // Request bytes that reached the server (after decryption over TLS).
    qint64 BytesReceived() const;

    // The fixtures' certificates: the test CA that clients trust, the server's pair it signed, a self-signed pair.
    static QString TestCAFile();
    static TTls TestServerTls();
    static TTls SelfSignedTls();

private:
    class TWorker;
    std::unique_ptr<class QThread> FThread;
    TWorker *FWorker = nullptr;
    quint16 FPort = 0;
    bool FTls = false;
};

} // namespace TestSupport
