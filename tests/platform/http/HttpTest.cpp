// The HTTP layer against the loopback server: bodies both ways, status codes, refused connections, TLS with and
// without a trusted certificate, the proxy login only inside TLS, schemes other than http and https refused, work
// events and the cookie engine.
#include "platform/http/Http.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Http;
using TestSupport::THttpRequest;
using TestSupport::THttpResponse;
using TestSupport::TLoopbackHttpServer;

namespace {

// Builds the reply that a test's server handler returns. The default body serves replies of which
// only the status is checked.
THttpResponse Answer(int status, const QByteArray &body = "answer", QList<QPair<QByteArray, QByteArray>> headers = {})
{
    THttpResponse r;
    r.Status = status;
    r.Body = body;
    r.Headers = std::move(headers);
    return r;
}

// A port on 127.0.0.1 that nothing listens on.
quint16 ClosedPort()
{
    // Port 0 lets the system pick a free port. Closing the probe gives it up again, so the number
    // is good only until something else takes it and is fetched right before use.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Turns a thrown EHttpError into a value, so that a test can check its kind and code together. If
// nothing is thrown, the result is also of kind General but has the code -1, by which a test can
// tell the two apart. Exceptions of other types pass through.
EHttpError ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EHttpError &e) {
        return e;
    }
    return EHttpError(TErrorKind::General, -1, QStringLiteral("<no error>"));
}

} // namespace

TEST(Http, PostsTheBodyWithItsContentTypeAndGetsToAStream)
{
    TLoopbackHttpServer server([](const THttpRequest &r) { return Answer(200, "got " + r.Body); });
    THttpClient client;
    client.ContentType = QStringLiteral("text/plain");
    EXPECT_EQ(client.Post(server.Url(QStringLiteral("/svc/handler.asp")), "a body"), QByteArray("got a body"));
    EXPECT_EQ(client.ResponseCode(), 200);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("download.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    client.Get(server.Url(QStringLiteral("/file.zip")), file);
    // Closing writes out what the file still buffers, which has to happen before its bytes are
    // read back by name.
    file.close();
    // A GET sends no body, so the handler's echo is its prefix alone.
    EXPECT_EQ(TestSupport::FileBytes(file.fileName()), QByteArray("got "));

    const QList<THttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Target, "/svc/handler.asp");
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/plain");
    EXPECT_EQ(requests[0].Body, "a body");
    EXPECT_EQ(requests[1].Method, "GET");
    EXPECT_FALSE(requests[0].OverTls);
}

TEST(Http, StatusOutsideSuccessIsAProtocolErrorAndRedirectsFollowOnlyWhenAsked)
{
    TLoopbackHttpServer server([](const THttpRequest &r) {
        if (r.Target == "/missing")
            return Answer(404);
        if (r.Target == "/broken")
            return Answer(500);
        if (r.Target == "/moved")
            return Answer(302, "", {{"Location", "/there"}});
        if (r.Target == "/to-file")
            return Answer(302, "", {{"Location", "file:///etc/passwd"}});
        return Answer(200, "there");
    });
    THttpClient client;
    // Redirects aren't followed unless asked for, so the 302 is reported as an error just like the
    // 404 and the 500.
    const struct {
        const char *Path;
        int Code;
    } cases[] = {{"/missing", 404}, {"/broken", 500}, {"/moved", 302}};
    for (const auto &c : cases) {
        const EHttpError e = ErrorOf([&] { client.Get(server.Url(QString::fromLatin1(c.Path))); });
        EXPECT_EQ(e.Kind, TErrorKind::Protocol) << c.Path;
        EXPECT_EQ(e.Code, c.Code) << c.Path;
    }
    // This stays on for the rest of the test, so the loop that expects a 302 from the same path
    // has to run first.
    client.FollowRedirects = true;
    EXPECT_EQ(client.Get(server.Url(QStringLiteral("/moved"))), QByteArray("there"));
    // A redirect may not lead out of http and https.
    const EHttpError toFile = ErrorOf([&] { client.Get(server.Url(QStringLiteral("/to-file"))); });
    EXPECT_EQ(toFile.Kind, TErrorKind::General);
    // Kind General alone would also fit a call that threw nothing; a code other than -1 shows that
    // the redirect was really refused.
    EXPECT_NE(toFile.Code, -1);
}

TEST(Http, OnlyHttpAndHttpsAddressesAreTried)
{
    THttpClient client;
    // The last entry has no scheme at all and is refused like the foreign ones.
    for (const char *url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "smb://127.0.0.1/share", "gopher://127.0.0.1/",
                            "/no/scheme"}) {
        const EHttpError e = ErrorOf([&] { client.Get(QString::fromLatin1(url)); });
        EXPECT_EQ(e.Kind, TErrorKind::General) << url;
        EXPECT_NE(e.Code, -1) << url;
        // The message never repeats the address.
        EXPECT_FALSE(e.Message().contains(QString::fromLatin1(url))) << e.Message().toStdString();
    }
}

TEST(Http, RefusedConnectionGivesTheSystemsErrorNumber)
{
    THttpClient client;
    const EHttpError e = ErrorOf([&] { client.Post(QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedPort()), "b"); });
    EXPECT_EQ(e.Kind, TErrorKind::Socket);
    // For a Socket error the code is the system's errno value; for a Protocol error the same field
    // holds the HTTP status.
    EXPECT_EQ(e.Code, ECONNREFUSED);
}

TEST(Http, TlsPeersAreVerifiedAgainstTheTrustedCertificates)
{
    const auto handler = [](const THttpRequest &r) { return Answer(200, r.OverTls ? "secure" : "plain"); };
    TLoopbackHttpServer trusted(handler, TLoopbackHttpServer::TestServerTls());
    TLoopbackHttpServer selfSigned(handler, TLoopbackHttpServer::SelfSignedTls());
    THttpClient client;
    client.TrustedCAFile = TLoopbackHttpServer::TestCAFile();
    EXPECT_EQ(client.Post(trusted.Url(QStringLiteral("/svc")), "x"), QByteArray("secure"));
    const EHttpError refused = ErrorOf([&] { client.Post(selfSigned.Url(QStringLiteral("/svc")), "x"); });
    EXPECT_EQ(refused.Kind, TErrorKind::General);
    // The server recorded no request, so the client gave up on the certificate before the body
    // went out.
    EXPECT_TRUE(selfSigned.Requests().isEmpty());
    // Without the test CA the system's store knows neither.
    THttpClient plainStore;
    EXPECT_EQ(ErrorOf([&] { plainStore.Post(trusted.Url(QStringLiteral("/svc")), "x"); }).Kind, TErrorKind::General);
    // The one request is the first client's; the attempt without the test CA added none.
    EXPECT_TRUE(trusted.Requests().size() == 1);
}

TEST(Http, AProxyLoginTravelsOnlyInsideTls)
{
    // Like a real proxy, it asks for the login before it forwards anything.
    TLoopbackHttpServer proxy(
        [](const THttpRequest &r) {
            // A request without the login gets the 407 challenge, so the body "via proxy" can
            // reach the client only once the login has been sent.
            if (r.Header("Proxy-Authorization").isEmpty())
                return Answer(407, "", {{"Proxy-Authenticate", "Basic realm=\"farm\""}});
            return Answer(200, "via proxy");
        },
        TLoopbackHttpServer::TestServerTls());
    THttpClient client;
    client.TrustedCAFile = TLoopbackHttpServer::TestCAFile();
    // The host names no scheme, and together with a login that makes the client speak TLS to the
    // proxy itself, even for a plain http target. That is why the test CA is set.
    client.Proxy = TProxySettings{QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("farmer"),
                                  QStringLiteral("p@ss:word")};
    // Nothing has to listen at the target address, since the proxy answers in its place.
    EXPECT_EQ(client.Post(QStringLiteral("http://127.0.0.1:9/svc/handler"), "body"), QByteArray("via proxy"));
    const QList<THttpRequest> requests = proxy.Requests();
    ASSERT_FALSE(requests.isEmpty());
    // Attempts without the login may come first and be challenged, so the checks look at the last
    // request.
    const THttpRequest &last = requests.last();
    EXPECT_TRUE(last.OverTls);
    EXPECT_EQ(last.Target, "http://127.0.0.1:9/svc/handler");
    // The password holds "@" and ":" so that any escaping or splitting on the way would show in
    // the encoded value.
    EXPECT_EQ(last.Header("Proxy-Authorization"), "Basic " + QByteArray("farmer:p@ss:word").toBase64());

    // An explicit plain-http proxy with a login is refused before a byte is sent.
    TLoopbackHttpServer plainProxy([](const THttpRequest &) { return Answer(200, "leaked"); });
    client.Proxy = TProxySettings{QStringLiteral("http://127.0.0.1"), plainProxy.Port(), QStringLiteral("farmer"),
                                  QStringLiteral("secret")};
    const EHttpError e = ErrorOf([&] { client.Post(QStringLiteral("http://127.0.0.1:9/svc"), "body"); });
    EXPECT_EQ(e.Kind, TErrorKind::General);
    EXPECT_FALSE(e.Message().contains(QStringLiteral("secret")));
    // No connection at all, rather than no request, shows that the refusal comes before the proxy
    // is even dialled.
    EXPECT_EQ(plainProxy.Connections(), 0);
    EXPECT_EQ(plainProxy.BytesReceived(), 0);
    // Without a login a plain proxy is used as it is.
    client.Proxy = TProxySettings{QStringLiteral("127.0.0.1"), plainProxy.Port(), {}, {}};
    // The host again names no scheme, but without a login the client talks to it over plain http.
    // The body is simply what this server answers to everything.
    EXPECT_EQ(client.Post(QStringLiteral("http://127.0.0.1:9/svc"), "body"), QByteArray("leaked"));
    EXPECT_TRUE(plainProxy.Requests().value(0).Header("Proxy-Authorization").isEmpty());
}

TEST(Http, WorkEventsTellTheExpectedSizeAndRisingCounts)
{
    const QByteArray big(200000, 'x');
    // The handler holds big by reference, so big is declared before the server and outlives it.
    TLoopbackHttpServer server([&](const THttpRequest &) { return Answer(200, big); });
    THttpClient client;
    QStringList events;
    QList<qint64> counts;
    client.OnWorkBegin = [&](TWorkMode m, qint64 expected) {
        events << (m == TWorkMode::Read ? QStringLiteral("read %1").arg(expected) : QStringLiteral("write %1").arg(expected));
    };
    // Counts of both directions go into one list, in the order they arrive.
    client.OnWork = [&](TWorkMode, qint64 count) { counts << count; };
    client.OnWorkEnd = [&](TWorkMode m) { events << (m == TWorkMode::Read ? QStringLiteral("read end") : QStringLiteral("write end")); };
    EXPECT_EQ(client.Post(server.Url(), "12345").size(), big.size());
    // The request's 5 bytes are reported as begun and ended before reading starts, and the
    // expected size of the reply is known when its reading begins.
    EXPECT_EQ(events, QStringList({QStringLiteral("write 5"), QStringLiteral("write end"), QStringLiteral("read 200000"),
                                   QStringLiteral("read end")}));
    ASSERT_GT(counts.size(), 1);
    // Repeated counts pass this check, falling ones don't. As the list is shared, the read counts
    // may not start below the last write count either.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.last(), big.size());
}

TEST(Http, CookiesLastForTheClientObjectUntilCleared)
{
    TLoopbackHttpServer server([](const THttpRequest &r) {
        // The reply's body is the Cookie header that came in, so each answer shows what the client
        // sent. Every reply also sets the cookie anew.
        return Answer(200, r.Header("Cookie"), {{"Set-Cookie", "session=abc; Path=/"}});
    });
    THttpClient client;
    EXPECT_EQ(client.Get(server.Url()), QByteArray());
    EXPECT_EQ(client.Get(server.Url()), QByteArray("session=abc"));
    // The next request goes out without a cookie, but its reply sets one again.
    client.ClearCookies();
    EXPECT_EQ(client.Get(server.Url()), QByteArray());
    // At this point the first client holds the cookie once more, so an empty answer here shows
    // that client objects don't share cookies.
    THttpClient other;
    EXPECT_EQ(other.Get(server.Url()), QByteArray());
}
