// The web-service client against a loopback stand-in of the service: the posted command, answers with and without
// parameters, every failure mapped to its message, progress above the threshold, the proxy login inside TLS only,
// TLS verification and addresses other than https refused.
#include "lib/ovinet/ovWebIntf.h"

#include "lib/ovinet/Mime64.h"
#include "lib/ovinet/ovCypher.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Win1252.h"
#include "tests/lib/ovinet/WebTestKeys.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QUrl>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace ovWebXML;
using TestSupport::MessageOf;
using TestSupport::THttpRequest;
using TestSupport::THttpResponse;
using TestSupport::TLoopbackHttpServer;

namespace {

const QString kHandler = QStringLiteral("/services/handler.asp");

// Copies the list into a Qt list, so that one comparison checks the items, their number and their
// order.
QStringList Items(const TStringList &list)
{
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << list.Strings(i);
    return items;
}

TStringList List(const QStringList &items)
{
    TStringList list;
    for (const QString &i : items)
        list.Add(i);
    return list;
}

// The command a request carried.
QString CommandOf(const THttpRequest &r)
{
    // Takes off the two outer layers in the reverse of the order they were put on: first Base64,
    // then Windows-1252. Encrypted parameters inside the command stay encrypted.
    return Win1252::Decode(Mime64::DecodeString(r.Body));
}

// padTo counts the bytes of the Base64 body, not of the answer inside it. A body of 300 bytes with
// padTo 1000 gets 700 blanks; with the default of 0, or a body already longer, nothing is added.
THttpResponse Encoded(const QString &answer, int padTo = 0)
{
    THttpResponse r;
    r.Body = Mime64::EncodeString(Win1252::Encode(answer));
    // Bytes outside the alphabet are skipped by the decoder: they pad an answer to an exact size.
    if (padTo > r.Body.size())
        r.Body += QByteArray(padTo - r.Body.size(), ' ');
    return r;
}

// The body is an HTML page and no encoded answer, so a test using it depends on how the client
// treats the status and not the content.
THttpResponse Status(int status, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    THttpResponse r;
    r.Status = status;
    r.Body = "<html><body>status</body></html>";
    r.Headers = std::move(headers);
    return r;
}

// The service: answers by the function's name.
THttpResponse Service(const THttpRequest &r)
{
    // The name is read from the decoded command, so a request whose encoding or function name went
    // wrong falls through to the 400 at the end and shows up as a failed call.
    const QString command = CommandOf(r);
    const QString fn = GetXMLAttribute(command, QStringLiteral("Function"), QStringLiteral("Name"));
    // Sends the received parameters back with one more, which proves both that the service could
    // read them and that the caller's list was refilled from the answer.
    if (fn == QLatin1String("Echo")) {
        TStringList params;
        GetXMLAttributes(command, QStringLiteral("Params"), params);
        params.Add(QStringLiteral("Answered=yes"));
        return Encoded(BuildResponseXML(fn, 42, &params, nullptr, 0));
    }
    if (fn == QLatin1String("NoParams"))
        return Encoded(BuildResponseXML(fn, 7, nullptr, nullptr, 0));
    if (fn == QLatin1String("Html")) {
        THttpResponse page;
        page.Body = "<html><body>Service Unavailable</body></html>";
        return page;
    }
    if (fn == QLatin1String("Fails"))
        return Encoded(BuildErrorResponseXML(fn, QStringLiteral("Licence \"expired\" & <gone>")));
    if (fn == QLatin1String("Missing"))
        return Status(404);
    if (fn == QLatin1String("Broken"))
        return Status(500);
    if (fn == QLatin1String("Moved"))
        return Status(302, {{"Location", "/elsewhere"}});
    if (fn == QLatin1String("ToFile"))
        return Status(302, {{"Location", "file:///etc/passwd"}});
    // The caller sets the size of the answer's body through the Bytes parameter, which lets a test
    // land exactly on the progress threshold or one byte past it.
    if (fn == QLatin1String("Size")) {
        TStringList params;
        GetXMLAttributes(command, QStringLiteral("Params"), params);
        return Encoded(BuildResponseXML(fn, 1, nullptr, nullptr, 0), params.Values(QStringLiteral("Bytes")).toInt());
    }
    if (fn == QLatin1String("Upload")) {
        // The data block's bytes, and whether it came zipped, go back as parameters.
        const QString block = GetXMLValue(command, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"));
        const QString zipped = GetXMLAttribute(command, QStringLiteral("Data"), QStringLiteral("Compressed"));
        QByteArray bytes = Mime64::DecodeString(block.toLatin1());
        // A zipped block is unpacked to a file and read back, so the count and the hex text
        // returned are those of the original data either way. The read must come before the
        // temporary folder goes out of scope and is deleted.
        if (zipped == QLatin1String("1")) {
            QTemporaryDir dir;
            UnMime64AndDecompressToFile(block, dir.filePath(QStringLiteral("data")));
            bytes = TestSupport::FileBytes(dir.filePath(QStringLiteral("data")));
        }
        // A missing Compressed attribute reads as empty and is reported as "0".
        const TStringList params = List({QStringLiteral("Bytes=") + QString::fromLatin1(bytes.toHex()),
                                         QStringLiteral("Zipped=") + (zipped.isEmpty() ? QStringLiteral("0") : zipped)});
        return Encoded(BuildResponseXML(fn, int(bytes.size()), &params, nullptr, 0));
    }
    // The number in EncryptionKey counts from 1 and the key table from 0, so key 4 is at(3). The
    // two must be changed together, or the client decrypts with another key and gets other text.
    if (fn == QLatin1String("Secret")) {
        // Parameters that come back encrypted with key 4.
        return Encoded(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<Results TimeStamp=\"1\">\r\n"
                                      "  <Result Function=\"Secret\" Success=\"1\" Value=\"3\"></Result>\r\n"
                                      "<Params EncryptionKey=\"4\">") +
                       ovCypher::EncryptString(QStringLiteral("Token=abc\r\nUser=farmer\r\n"), KeyTable().at(3)) +
                       QStringLiteral("</Params>\r\n</Results>\r\n"));
    }
    return Status(400);
}

// Port 0 lets the system choose a free port. Once the probe is closed nothing listens there, so a
// connection to it is refused at once instead of running into a timeout.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The members are built from top to bottom and destroyed in reverse. The key table is thus set
// before the server and the client exist and is emptied only after both are gone, so keep Keys
// first. The fixed seed makes the random generator start from the same point in each test.
class ovWebIntfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server picks its port when it is built, so the address is known only here. The test
        // CA is what makes the client accept the server's certificate. The product name and
        // version must match those in the command the first test expects.
        Client.HostURL = Server.Url(kHandler);
        Client.HttpClient().TrustedCAFile = TLoopbackHttpServer::TestCAFile();
        Client.ProductName = QStringLiteral("VEK");
        Client.ProductVersion = QStringLiteral("7.0");
    }
    TWebTestKeys Keys;
    Random::TSeedKeeper Seed{2026};
    TLoopbackHttpServer Server{Service, TLoopbackHttpServer::TestServerTls()};
    TovWebInterface Client;
};

} // namespace

// The parameter text holds quotes, an ampersand and angle brackets, so the round trip also checks
// that markup characters are escaped on the way out and restored on the way back.
TEST_F(ovWebIntfTest, OnePostCarriesTheEncodedCommandAndTheAnswerRefillsTheList)
{
    TStringList params = List({QStringLiteral("Paddock=North \"A\" & <B>"), QStringLiteral("Id=5")});
    EXPECT_EQ(Client.Invoke(QStringLiteral("Echo"), params, 0), QStringLiteral("42"));
    EXPECT_EQ(Items(params), QStringList({QStringLiteral("Paddock=North \"A\" & <B>"), QStringLiteral("Id=5"),
                                          QStringLiteral("Answered=yes")}));
    EXPECT_TRUE(Client.LastResponse().startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(Client.LastError().isEmpty());

    const QList<THttpRequest> requests = Server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Target, kHandler.toLatin1());
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/plain");
    // The list passed to Invoke now holds the answer, including Answered=yes, so the expected
    // command is built from a fresh copy of what was sent.
    const TStringList sent = List({QStringLiteral("Paddock=North \"A\" & <B>"), QStringLiteral("Id=5")});
    const QString expected = BuildCommandXML(QStringLiteral("VEK"), QStringLiteral("7.0"), QStringLiteral("Echo"), &sent,
                                             nullptr, 0);
    // The bodies can be compared byte for byte because flags 0 leaves the parameters unencrypted.
    // The cipher's random fill would make two builds of the same command differ.
    EXPECT_EQ(requests[0].Body, Mime64::EncodeString(Win1252::Encode(expected)));

    // An answer without parameters leaves the list empty.
    EXPECT_EQ(Client.Invoke(QStringLiteral("NoParams"), params, 0), QStringLiteral("7"));
    EXPECT_EQ(params.Count(), 0);

    // Parameters the service encrypted are read back in clear; the request's own went encrypted.
    TStringList secret = List({QStringLiteral("Password=hunter2")});
    EXPECT_EQ(Client.Invoke(QStringLiteral("Secret"), secret, xfEncryptParams), QStringLiteral("3"));
    EXPECT_EQ(Items(secret), QStringList({QStringLiteral("Token=abc"), QStringLiteral("User=farmer")}));
    // The command is looked at after decoding but without decrypting, so a password sent in clear
    // would be found here.
    EXPECT_FALSE(CommandOf(Server.Requests().last()).contains(QStringLiteral("hunter2")));
}

// The same client is used for all the calls, which also shows that one failure leaves nothing
// behind that changes the next result.
TEST_F(ovWebIntfTest, EveryFailureReachesTheCallerAsOneOfThreeErrors)
{
    const QString reported = QStringLiteral("Licence \"expired\" & <gone>");
    const struct {
        const char *Function;
        QString Message;
    } cases[] = {
        {"Html", QStringLiteral("The web service is temporarily unavailable - please try again soon...")},
        {"Fails", QStringLiteral("Communicated successfully, but the server was unable to finish the job at the present "
                                 "time.\r\nApologies for the inconvenience .. please try again later, or contact "
                                 "support services.\r\n\r\nReported Error: ") +
                      reported},
        {"Missing", QStringLiteral("The Web Service was not found at the configured address.")},
        {"Broken", QStringLiteral("The Web Service failed - error code 500")},
        // Redirects are not followed: a file address behind one is never reached either.
        {"Moved", QStringLiteral("The Web Service failed - error code 302")},
        {"ToFile", QStringLiteral("The Web Service failed - error code 302")},
    };
    for (const auto &c : cases) {
        TStringList params = List({QStringLiteral("Kept=1")});
        EXPECT_EQ(MessageOf([&] { Client.Invoke(QString::fromLatin1(c.Function), params, 0); }), c.Message)
            << c.Function;
        // The caller's list keeps its items when the call fails.
        EXPECT_EQ(Items(params), QStringList({QStringLiteral("Kept=1")})) << c.Function;
        // Only an error reported by the service itself is kept in LastError. "Missing" comes right
        // after "Fails" in the table, so its empty value shows that the earlier text was cleared.
        EXPECT_EQ(Client.LastError(), QString::fromLatin1(c.Function) == QLatin1String("Fails") ? reported : QString())
            << c.Function;
    }
    TStringList params;
    // The type tells the caller what went wrong: a reply that is no answer gives EovServerError, a
    // failure reported by the service gives EovWebFunctionError, and an HTTP error status gives
    // EovInternetError.
    EXPECT_THROW(Client.Invoke(QStringLiteral("Html"), params, 0), EovServerError);
    EXPECT_THROW(Client.Invoke(QStringLiteral("Fails"), params, 0), EovWebFunctionError);
    EXPECT_THROW(Client.Invoke(QStringLiteral("Broken"), params, 0), EovInternetError);
    // The next call starts afresh.
    EXPECT_EQ(Client.Invoke(QStringLiteral("NoParams"), params, 0), QStringLiteral("7"));
    EXPECT_TRUE(Client.LastError().isEmpty());

    // The address is https so that it passes the scheme check, and the failure comes from the
    // refused connection itself. The system's error number goes into the message.
    Client.HostURL = QStringLiteral("https://127.0.0.1:%1/x").arg(ClosedPort());
    EXPECT_EQ(MessageOf([&] { Client.Invoke(QStringLiteral("Echo"), params, 0); }),
              QStringLiteral("The Web Service did not respond (Socket Error #%1)").arg(ECONNREFUSED));
    // The command carries the login and keys: a plain http service is refused before anything is sent.
    TLoopbackHttpServer plain(Service);
    Client.HostURL = plain.Url(kHandler);
    EXPECT_EQ(MessageOf([&] { Client.Invoke(QStringLiteral("Echo"), params, 0); }),
              QStringLiteral("Communications error - \"Only an https address is allowed here.\" (EHttpError)"));
    // Counting connections is stricter than counting requests: it shows that the client did not
    // even open a socket.
    EXPECT_EQ(plain.Connections(), 0);
    for (const char *address : {"file:///etc/passwd", "ftp://127.0.0.1/handler"}) {
        Client.HostURL = QString::fromLatin1(address);
        // The wording between the fixed start and end is left open; what matters is that the
        // refused address is not repeated in the message.
        const QString message = MessageOf([&] { Client.Invoke(QStringLiteral("Echo"), params, 0); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Communications error - \""))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("\" (EHttpError)"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QString::fromLatin1(address))) << message.toStdString();
    }
    // The requests made: none went anywhere but the stand-in.
    EXPECT_EQ(Server.Requests().size(), 10);

    // Parameters too long to encrypt fail before anything is sent, in the general form.
    Client.HostURL = Server.Url(kHandler);
    // "Notes=" and 4100 letters make 4106 characters, above the 4096 that EncryptString accepts.
    TStringList tooLong = List({QStringLiteral("Notes=") + QString(4100, QLatin1Char('x'))});
    EXPECT_EQ(MessageOf([&] { Client.Invoke(QStringLiteral("Echo"), tooLong, xfEncryptParams); }),
              QStringLiteral("Communications error - \"Data to large to encrypt\" (Exception)"));
    EXPECT_EQ(tooLong.Count(), 1);
    EXPECT_EQ(Server.Requests().size(), 10);
}

TEST_F(ovWebIntfTest, ProgressIsReportedOnlyForAnswersAboveTheThreshold)
{
    QList<int> percents;
    // The callback holds a reference to the local list, so it may only fire while this test is
    // running.
    Client.OnProgress = [&](TovWebInterface *sender, int percent) {
        EXPECT_EQ(sender, &Client);
        percents << percent;
    };
    // The threshold itself still counts as small: an answer of exactly that size reports nothing,
    // and one byte more starts the reports.
    for (qint64 size : {TovWebInterface::ProgressThreshold, TovWebInterface::ProgressThreshold + 1}) {
        percents.clear();
        TStringList params = List({QStringLiteral("Bytes=%1").arg(size)});
        EXPECT_EQ(Client.Invoke(QStringLiteral("Size"), params, 0), QStringLiteral("1"));
        if (size == TovWebInterface::ProgressThreshold) {
            EXPECT_TRUE(percents.isEmpty());
            continue;
        }
        // A large answer must report 0 first, 100 last and never go backwards. The ends are then
        // cut off, and at least one value from 1 to 99 must remain, so a bare jump from 0 to 100
        // does not pass.
        ASSERT_GE(percents.size(), 4);
        EXPECT_EQ(percents.first(), 0);
        EXPECT_EQ(percents.last(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        const QList<int> between = percents.mid(1, percents.size() - 2);
        EXPECT_TRUE(std::any_of(between.begin(), between.end(), [](int p) { return p > 0 && p < 100; }));
    }
    // A small answer after a large one reports nothing.
    percents.clear();
    TStringList params;
    Client.Invoke(QStringLiteral("NoParams"), params, 0);
    EXPECT_TRUE(percents.isEmpty());
}

TEST_F(ovWebIntfTest, SendFileTravelsAsAPlainDataBlock)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("paddocks.dat"));
    // The explicit length of 13 keeps the data past the zero byte; without it the array would end
    // after "binary". The \xff also checks that bytes outside ASCII survive the trip.
    QByteArray bytes("binary\0data\xff\x01", 13);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Closing writes out what is still buffered, so SendFile finds all 13 bytes on disk.
    out.close();
    TStringList params;
    EXPECT_EQ(Client.SendFile(QStringLiteral("Upload"), params, file), QStringLiteral("13"));
    EXPECT_EQ(Items(params), QStringList({QStringLiteral("Bytes=") + QString::fromLatin1(bytes.toHex()),
                                          QStringLiteral("Zipped=0")}));
    // The bracket directly after the ID shows that the block has no further attribute such as
    // Compressed.
    EXPECT_TRUE(CommandOf(Server.Requests().last()).contains(QStringLiteral("  <Data ID=1>")));

    // Zipped data through Invoke.
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The list still holds the first answer, with Zipped=0, and goes out as this call's
    // parameters. The value 1 read afterwards can therefore only come from the new answer. The
    // result stays 13 because the service counts the unpacked bytes.
    EXPECT_EQ(Client.Invoke(QStringLiteral("Upload"), params, &in, xfCompressData), QStringLiteral("13"));
    EXPECT_EQ(params.Values(QStringLiteral("Zipped")), QStringLiteral("1"));

    // A file that cannot be opened fails before anything is sent.
    const int before = Server.Requests().size();
    // The failure to open the file reaches the caller under its own type, EFOpenError.
    EXPECT_THROW(Client.SendFile(QStringLiteral("Upload"), params, dir.filePath(QStringLiteral("none"))), EFOpenError);
    EXPECT_EQ(Server.Requests().size(), before);
}

TEST_F(ovWebIntfTest, TheProxyLoginTravelsOnlyInsideTls)
{
    // The service is https, so the proxy is asked for a tunnel; this stand-in opens none once it has the login.
    TLoopbackHttpServer proxy(
        [](const THttpRequest &r) {
            // The first request without a login gets a Basic challenge, and one that has it is
            // refused with 403. The call must therefore fail, but the proxy has recorded the login
            // as it arrived.
            if (r.Header("Proxy-Authorization").isEmpty())
                return Status(407, {{"Proxy-Authenticate", "Basic realm=\"farm\""}});
            return Status(403);
        },
        TLoopbackHttpServer::TestServerTls());
    Client.HttpClient().TrustedCAFile = TLoopbackHttpServer::TestCAFile();
    Client.ProxyServer = QStringLiteral("127.0.0.1");
    Client.ProxyPort = proxy.Port();
    // The characters are chosen for the encoding: Basic joins name and password with a colon, so
    // only the name must be free of one, and the ö takes two bytes in UTF-8 but one in
    // Windows-1252.
    Client.Username = QStringLiteral("farm\"er");
    Client.Password = QStringLiteral("pa:ss wörd");
    TStringList params = List({QStringLiteral("A=1")});
    EXPECT_THROW(Client.Invoke(QStringLiteral("Echo"), params, 0), EovInternetError);
    ASSERT_FALSE(proxy.Requests().isEmpty());
    const THttpRequest last = proxy.Requests().last();
    // The proxy's address was given without a scheme, and the link to it was TLS all the same, so
    // the login was encrypted before it left the client.
    EXPECT_TRUE(last.OverTls);
    EXPECT_EQ(last.Method, "CONNECT");
    // A CONNECT request names only the host and port of the service, not the path, which is why
    // the authority is compared.
    EXPECT_EQ(last.Target, QUrl(Client.HostURL).authority().toLatin1());
    EXPECT_EQ(last.Header("Proxy-Authorization"), "Basic " + QStringLiteral("farm\"er:pa:ss wörd").toUtf8().toBase64());
    EXPECT_TRUE(Server.Requests().isEmpty());

    // A plain-http proxy is never given the login: nothing reaches it.
    TLoopbackHttpServer plainProxy(Service);
    Client.ProxyServer = QStringLiteral("http://127.0.0.1");
    Client.ProxyPort = plainProxy.Port();
    const QString message = MessageOf([&] { Client.Invoke(QStringLiteral("Echo"), params, 0); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Communications error - \"A proxy login is only sent to a proxy "
                                                  "reached over https")))
        << message.toStdString();
    // The message may end up on screen or in a log, so the password must not be part of it.
    EXPECT_FALSE(message.contains(QStringLiteral("wörd")));
    EXPECT_EQ(plainProxy.Connections(), 0);
    EXPECT_EQ(plainProxy.BytesReceived(), 0);
}

TEST_F(ovWebIntfTest, TlsServicesAreVerified)
{
    // Both servers speak TLS and run the same service. They differ only in the certificate: one is
    // accepted through the test CA, the other is signed by itself and has no such backing.
    TLoopbackHttpServer trusted(Service, TLoopbackHttpServer::TestServerTls());
    TLoopbackHttpServer selfSigned(Service, TLoopbackHttpServer::SelfSignedTls());
    Client.HttpClient().TrustedCAFile = TLoopbackHttpServer::TestCAFile();
    TStringList params;
    Client.HostURL = trusted.Url(kHandler);
    EXPECT_EQ(Client.Invoke(QStringLiteral("NoParams"), params, 0), QStringLiteral("7"));
    // value(0) gives a default request if the list is empty, where an index would be out of range.
    EXPECT_TRUE(trusted.Requests().value(0).OverTls);
    Client.HostURL = selfSigned.Url(kHandler);
    const QString message = MessageOf([&] { Client.Invoke(QStringLiteral("NoParams"), params, 0); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Communications error - \""))) << message.toStdString();
    // The handshake fails before the POST, so the command with its login data never gets to a
    // server that could not prove who it is.
    EXPECT_TRUE(selfSigned.Requests().isEmpty());
}
