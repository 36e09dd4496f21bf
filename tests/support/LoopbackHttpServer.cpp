/*
 * Answers HTTP/1.1 requests on a loopback port: the public object builds a worker, moves it to a
 * thread of its own and calls into it blockingly to listen and, at the end, to close. For a
 * connection the worker gathers bytes until a whole request is there, records it, asks the handler
 * for the reply, writes that and disconnects. The records and counters are read from the test's
 * thread while the worker changes them, so both sides take one mutex. The handler runs on the
 * server's thread, so data it shares with the test needs its own guard.
 */
#include "tests/support/LoopbackHttpServer.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

namespace TestSupport {

QByteArray THttpRequest::Header(const QByteArray &Name) const
{
    for (const auto &h : Headers)
        if (h.first.compare(Name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

namespace {

QByteArray Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A whole request in the buffer: its length, or 0 while more is needed.
qsizetype RequestLength(const QByteArray &buffer, THttpRequest &request)
{
    // The blank line ends the headers. Until it has arrived the caller keeps its bytes and tries
    // again on the next read.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return 0;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // value() gives an empty array for a missing word, so a short request line leaves Method or
    // Target empty instead of indexing out of range.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request = THttpRequest();
    request.Method = first.value(0);
    request.Target = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        request.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // With 60 bytes before the blank line and a Content-Length of 5, the request is 60 + 4 + 5 =
    // 69 bytes long. Without that header the length stays 0 and the request ends at the blank
    // line.
    const qsizetype total = end + 4 + length;
    // Method, Target and Headers are already filled here, so the caller may use the request only
    // when the result is not 0.
    if (buffer.size() < total)
        return 0;
    request.Body = buffer.mid(end + 4, length);
    return total;
}

} // namespace

class TLoopbackHttpServer::TWorker : public QTcpServer {
public:
    TWorker(THttpHandler handler, const TTls &tls, int maxRequests)
        : FHandler(std::move(handler)), FMaxRequests(maxRequests)
    {
        if (!tls.CertificateFile.isEmpty()) {
            QFile cert(tls.CertificateFile), key(tls.KeyFile);
            cert.open(QIODevice::ReadOnly);
            key.open(QIODevice::ReadOnly);
            FTls = QSslConfiguration::defaultConfiguration();
            FTls.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
            // The key must be RSA in PEM form; one of another kind would load as a null key.
            FTls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
            FTls.setPeerVerifyMode(QSslSocket::VerifyNone);
            FUseTls = true;
        }
    }

    quint16 Start()
    {
        // Port 0 lets the system pick a free one, so test programs running side by side do not
        // collide; serverPort() then tells which it was.
        listen(QHostAddress::LocalHost, 0);
        // A test that hangs must not leave the server running for ever.
        QTimer::singleShot(120000, this, [this] { close(); });
        return serverPort();
    }

    QList<THttpRequest> Requests() const
    {
        // The list is copied under the lock, so the test can walk its copy while further requests
        // come in.
        QMutexLocker lock(&FMutex);
        return FRequests;
    }
    int Connections() const
    {
        QMutexLocker lock(&FMutex);
        return FConnections;
    }
    qint64 Bytes() const
    {
        QMutexLocker lock(&FMutex);
        return FBytes;
    }

protected:
    // Takes the raw descriptor itself, so that the socket can be a TLS or a plain one; the
    // server's own queue of pending connections is not used.
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (FUseTls) {
            auto *ssl = new QSslSocket(this);
            ssl->setSslConfiguration(FTls);
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
        }
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        {
            // Counted before the TLS handshake, so a client that rejects the certificate still
            // shows up as a connection.
            QMutexLocker lock(&FMutex);
            ++FConnections;
        }
        // A request may come in several reads. The lambda holds the buffer, which therefore lasts
        // as long as the socket's connection to it.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            const QByteArray got = socket->readAll();
            {
                QMutexLocker lock(&FMutex);
                FBytes += got.size();
            }
            buffer->append(got);
            THttpRequest request;
            const qsizetype length = RequestLength(*buffer, request);
            if (length == 0)
                return;
            buffer->remove(0, length);
            request.OverTls = FUseTls;
            THttpResponse response;
            bool serve = false;
            {
                // The limit is tested and the request recorded under one lock. With a limit of 2,
                // the third request gets status 500, is not recorded and never reaches the
                // handler.
                QMutexLocker lock(&FMutex);
                serve = FRequests.size() < FMaxRequests;
                if (serve)
                    FRequests << request;
            }
            // Called with the mutex released: the handler may ask the server for its Requests(),
            // which would deadlock under this non-recursive lock.
            if (serve)
                response = FHandler(request);
            else
                response.Status = 500;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' + Reason(response.Status) + "\r\n";
            for (const auto &h : response.Headers)
                head += h.first + ": " + h.second + "\r\n";
            // Added to every reply, so a handler should not set these two headers itself.
            head += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\nConnection: close\r\n\r\n";
            socket->write(head);
            socket->write(response.Body);
            // Closes only after the pending bytes are written; the disconnected signal then
            // deletes the socket.
            socket->disconnectFromHost();
        });
        if (FUseTls)
            static_cast<QSslSocket *>(socket)->startServerEncryption();
    }

private:
    THttpHandler FHandler;
    int FMaxRequests;
    bool FUseTls = false;
    QSslConfiguration FTls;
    // Guards FRequests, FConnections and FBytes. The other fields are set before the thread starts
    // and only read afterwards.
    mutable QMutex FMutex;
    QList<THttpRequest> FRequests;
    int FConnections = 0;
    qint64 FBytes = 0;
};

TLoopbackHttpServer::TLoopbackHttpServer(THttpHandler Handler, const TTls &Tls, int MaxRequests)
    : FThread(std::make_unique<QThread>()), FTls(!Tls.CertificateFile.isEmpty())
{
    // Made without a parent, because Qt refuses to move an object that has one to another thread.
    FWorker = new TWorker(std::move(Handler), Tls, MaxRequests);
    FWorker->moveToThread(FThread.get());
    QObject::connect(FThread.get(), &QThread::finished, FWorker, &QObject::deleteLater);
    FThread->start();
    // Blocks until the worker listens, so FPort is set before the constructor returns.
    QMetaObject::invokeMethod(FWorker, [this] { FPort = FWorker->Start(); }, Qt::BlockingQueuedConnection);
}

TLoopbackHttpServer::~TLoopbackHttpServer()
{
    // The listening socket is closed on the thread that owns it. The wait below is needed because
    // destroying a running QThread aborts the program; the worker is deleted as the thread
    // finishes.
    QMetaObject::invokeMethod(FWorker, [this] { FWorker->close(); }, Qt::BlockingQueuedConnection);
    FThread->quit();
    FThread->wait();
}

quint16 TLoopbackHttpServer::Port() const { return FPort; }

QString TLoopbackHttpServer::Url(const QString &Path) const
{
    return (FTls ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) + QString::number(FPort) +
           Path;
}

QList<THttpRequest> TLoopbackHttpServer::Requests() const { return FWorker->Requests(); }
int TLoopbackHttpServer::Connections() const { return FWorker->Connections(); }
qint64 TLoopbackHttpServer::BytesReceived() const { return FWorker->Bytes(); }

QString TLoopbackHttpServer::TestCAFile() { return FixturePath(QStringLiteral("http/ca.pem")); }

TLoopbackHttpServer::TTls TLoopbackHttpServer::TestServerTls()
{
    return {FixturePath(QStringLiteral("http/server.pem")), FixturePath(QStringLiteral("http/server.key"))};
}

TLoopbackHttpServer::TTls TLoopbackHttpServer::SelfSignedTls()
{
    return {FixturePath(QStringLiteral("http/selfsigned.pem")), FixturePath(QStringLiteral("http/selfsigned.key"))};
}

} // namespace TestSupport
