// Sending mail through a loopback SMTP server of the test's own (it cannot speak TLS): STARTTLS asked for when the
// server offers it, a login never sent without TLS (and nothing sent with one), attachments intact and missing ones
// skipped, and the failures told apart.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/shell/EmailSending.h"
#include "vek/shell/EmailSettings.h"
#include "vek/base/VekMessage.h"

#include "lib/ovdata/ConfigFiler.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using namespace EmailSending;

namespace {

// A port on 127.0.0.1 where nothing listens any more.
int ClosedPort();

// One SMTP session on 127.0.0.1: offers STARTTLS (refusing the upgrade itself, which a client that only tries
// TLS accepts) and AUTH PLAIN as told, records the commands and the message.
class TLoopbackSmtp {
public:
    // The socket is already listening when the constructor returns, so a client may connect at
    // once: the connection waits in the queue until the thread accepts it.
    TLoopbackSmtp(bool OfferStartTls, bool OfferAuth, bool RejectData = false)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back after the bind.
        // Tests therefore need no agreed number and do not collide with other listeners.
        address.sin_port = 0;
        bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        listen(m_listen, 1);
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        Port = ntohs(address.sin_port);
        // The flags are captured by value because the thread outlives the constructor's
        // parameters. Port is set before the thread starts.
        m_thread = std::thread([=, this] { Serve(OfferStartTls, OfferAuth, RejectData); });
    }
    ~TLoopbackSmtp()
    {
        // The shutdown wakes an accept that is still waiting, so the join ends even if no client
        // ever came. A session already under way is not cut off here: the join waits until the
        // client quits or closes its connection.
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        if (m_thread.joinable())
            m_thread.join();
    }
    int Port = 0;
    // Commands holds one client command per line, in the order received. Data holds the message
    // with each CRLF turned into a single line feed and without the closing dot, so searches in it
    // must use "\n".
    std::string Commands, Data;

private:
    void Serve(bool OfferStartTls, bool OfferAuth, bool RejectData)
    {
        // There is a single accept, so one server object serves one connection, and a test that
        // connects again needs a new object.
        const int client = accept(m_listen, nullptr, nullptr);
        if (client < 0)
            return;
        // MSG_NOSIGNAL turns a write to a connection the client has closed into a plain error;
        // without it SIGPIPE could end the whole test process.
        const auto send = [client](const std::string &Text) { ::send(client, Text.data(), Text.size(), MSG_NOSIGNAL); };
        std::string buffer;
        // TCP keeps no line boundaries, so whatever follows a line stays in buffer for the next
        // call. If "MAIL FROM:<a>\r\nRCPT" arrives, the first call returns the MAIL line and
        // "RCPT" waits for its remainder. False means that the client closed or the read failed.
        const auto line = [&](std::string &Out) {
            for (;;) {
                const size_t end = buffer.find("\r\n");
                if (end != std::string::npos) {
                    Out = buffer.substr(0, end);
                    buffer.erase(0, end + 2);
                    return true;
                }
                char chunk[4096];
                const ssize_t got = recv(client, chunk, sizeof chunk, 0);
                if (got <= 0)
                    return false;
                buffer.append(chunk, size_t(got));
            }
        };
        send("220 loopback ESMTP\r\n");
        std::string command;
        while (line(command)) {
            Commands += command + "\n";
            // Four characters are enough to tell the commands apart, which is why STARTTLS is
            // matched as "STAR" below. MAIL and RCPT have no branch of their own and get the plain
            // 250 at the end.
            const std::string verb = command.substr(0, 4);
            if (verb == "EHLO") {
                // In a reply of several lines, a hyphen after the code means that more follows,
                // and a space marks the last line. The 8BITMIME line therefore has to stay last,
                // whichever offers precede it.
                send(std::string("250-loopback\r\n") + (OfferStartTls ? "250-STARTTLS\r\n" : "") +
                     (OfferAuth ? "250-AUTH PLAIN\r\n" : "") + "250 8BITMIME\r\n");
            } else if (verb == "STAR") {
                // The refusal leaves the connection open and unencrypted, so it is up to the
                // client whether it goes on, and the commands recorded afterwards show what it
                // chose.
                send("454 TLS not available here\r\n");
            } else if (verb == "AUTH") {
                // The credentials come with the command or on the next line.
                std::string credentials;
                // A command of no more than the 10 characters of "AUTH PLAIN" carries no
                // credentials, so the empty 334 challenge asks for them. A longer one already has
                // them and is accepted directly.
                if (command.size() <= std::string("AUTH PLAIN").size()) {
                    send("334 \r\n");
                    if (!line(credentials))
                        break;
                    Commands.pop_back(); // the command's line break: its credentials join it
                    Commands += " " + credentials + "\n";
                }
                send("235 accepted\r\n");
            } else if (verb == "DATA") {
                send("354 go ahead\r\n");
                std::string data;
                // A line holding a single dot ends the message. It is consumed here and not
                // recorded.
                while (line(data) && data != ".")
                    Data += data + "\n";
                // The rejection comes after the whole message has been taken, so it tests a
                // failure in sending and not one in connecting.
                send(RejectData ? "554 rejected by policy\r\n" : "250 queued\r\n");
            } else if (verb == "QUIT") {
                send("221 bye\r\n");
                break;
            } else {
                send("250 ok\r\n");
            }
        }
        close(client);
    }
    int m_listen = -1;
    std::thread m_thread;
};

// The decoded content of the Base64 part whose headers name File.
QByteArray Attachment(const std::string &Data, const QString &File)
{
    const QString all = QString::fromStdString(Data);
    const qsizetype at = all.indexOf(QStringLiteral("filename=\"%1\"").arg(File));
    // The marker text keeps a missing part distinct from an attachment that is present but empty.
    if (at < 0)
        return "<no part>";
    const qsizetype start = all.indexOf(QStringLiteral("\n\n"), at) + 2;
    // The content runs from the first blank line after the part's headers to the next boundary.
    // Base64 contains no hyphen, so "\n--" cannot occur inside the content itself.
    const qsizetype end = all.indexOf(QStringLiteral("\n--"), start);
    return QByteArray::fromBase64(all.mid(start, end - start).remove(QLatin1Char('\n')).toLatin1());
}

TEST(EmailSending, StartTlsWhenOfferedNoLoginWithoutTlsAndAttachmentsIntact)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    QByteArray bytes;
    // As 7 and 256 share no factor, the pattern runs through all 256 byte values before it
    // repeats, zero, carriage return and line feed included. A text conversion anywhere on the way
    // would therefore show up as a difference.
    for (int i = 0; i < 5000; ++i)
        bytes.append(char(i * 7 % 256));
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // The loopback server cannot speak TLS: a login is never sent over it, so nothing goes with one.
    const struct {
        // What decides the outcome is the login: the rows without one are sent, with or without
        // STARTTLS on offer, and the rows with one are not. The third row also shows that an offer
        // of AUTH is not taken up when the login is empty.
        bool OfferStartTls, OfferAuth;
        const char *Login;
        bool ExpectSent, ExpectStartTls;
    } cases[] = {
        {true, true, "farmer", false, true},
        {true, false, "", true, true},
        {false, true, "", true, false},
        {false, true, "farmer", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "STARTTLS " << c.OfferStartTls << " login " << c.Login);
        TLoopbackSmtp server(c.OfferStartTls, c.OfferAuth);
        TSmtpServer smtp{QStringLiteral("127.0.0.1"), server.Port, QString::fromLatin1(c.Login),
                         QStringLiteral("s3cret"), 10};
        int lastPercent = -1;
        const TSendResult result = SendMessage(smtp,
                                               {QStringLiteral("me@farm.example"),
                                                QStringLiteral("a@example.org; b@example.org"),
                                                QStringLiteral("Backup"),
                                                QStringLiteral("See attached."),
                                                {report, dir.filePath(QStringLiteral("gone.zip"))}},
                                               [&](int Percent) { lastPercent = Percent; });
        // These two checks stand before the branch, so they hold for the rows that send as well as
        // for those that do not.
        EXPECT_EQ(server.Commands.find("AUTH"), std::string::npos) << server.Commands;
        EXPECT_EQ(server.Commands.find("s3cret"), std::string::npos) << server.Commands;
        if (!c.ExpectSent) {
            EXPECT_NE(result.Status, TSendStatus::Sent) << server.Commands;
            // Not even the sender may have been announced, so the attempt has to stop before the
            // envelope begins.
            EXPECT_EQ(server.Commands.find("MAIL FROM"), std::string::npos) << server.Commands;
            continue;
        }
        ASSERT_EQ(result.Status, TSendStatus::Sent) << result.Reply.toStdString() << server.Commands;
        // Here the total is 5000 + 4 = 5004. The test below, with another text and no attachment,
        // gets 4, so neither the text's length nor the missing file counts.
        EXPECT_EQ(result.Total, bytes.size() + 4);
        EXPECT_EQ(result.AttachedFiles, QStringList{report});
        // The variable starts at -1, so any value from 0 up proves that progress was reported at
        // least once.
        EXPECT_GE(lastPercent, 0);
        EXPECT_EQ(server.Commands.find("STARTTLS") != std::string::npos, c.ExpectStartTls) << server.Commands;
        EXPECT_NE(server.Commands.find("MAIL FROM:<me@farm.example>"), std::string::npos);
        // The single string of addresses, parted by a semicolon and a space, must become one RCPT
        // command for each address.
        EXPECT_NE(server.Commands.find("RCPT TO:<a@example.org>"), std::string::npos);
        EXPECT_NE(server.Commands.find("RCPT TO:<b@example.org>"), std::string::npos);
        EXPECT_NE(server.Data.find("Subject: Backup"), std::string::npos);
        // One attachment, intact; the text starts with its name.
        EXPECT_EQ(Attachment(server.Data, QStringLiteral("report.pdf")), bytes);
        EXPECT_EQ(Attachment(server.Data, QStringLiteral("gone.zip")), QByteArray("<no part>"));
        EXPECT_NE(server.Data.find("report.pdf\nSee attached."), std::string::npos) << server.Data;
    }
}

TEST(EmailSending, ConnectionAndSendingFailuresAreToldApart)
{
    // The port was listening a moment ago and has been closed, so the connection is refused
    // promptly and the test need not wait for a timeout.
    const int closedPort = ClosedPort();
    const TEmailMessage message{QStringLiteral("me@farm.example"),
                                QStringLiteral("a@example.org"),
                                QStringLiteral("S"),
                                QStringLiteral("T"),
                                {}};
    const TSendResult refused = SendMessage({QStringLiteral("127.0.0.1"), closedPort, {}, {}, 5}, message);
    EXPECT_EQ(refused.Status, TSendStatus::ConnectFailed) << refused.Reply.toStdString();

    // This server offers neither STARTTLS nor AUTH and answers the finished message with 554, and
    // that code must reach the caller in Reply.
    TLoopbackSmtp server(false, false, true);
    const TSendResult rejected = SendMessage({QStringLiteral("127.0.0.1"), server.Port, {}, {}, 5}, message);
    EXPECT_EQ(rejected.Status, TSendStatus::SendFailed);
    EXPECT_TRUE(rejected.Reply.contains(QStringLiteral("554"))) << rejected.Reply.toStdString();
    EXPECT_EQ(rejected.Total, 4);
}

TEST(EmailSending, MessageTextPutsEachFileNameFirstAndAnEmptyLineAfter)
{
    // Each file name is put in front of what is already there, so the last file ends up first:
    // one.csv goes on, then two.zip above it. Only the name is used, without its folder.
    EXPECT_EQ(MessageText(QStringLiteral("Hello"), {QStringLiteral("/a/one.csv"), QStringLiteral("/b/two.zip")}),
              QStringLiteral("two.zip\r\none.csv\r\nHello\r\n\r\n"));
    // Without files the text comes back unchanged, and the trailing empty line is left out too.
    EXPECT_EQ(MessageText(QStringLiteral("Hello"), {}), QStringLiteral("Hello"));
}

// The port is borrowed from a server that lives only in the inner block. Its destructor closes the
// listening socket, so by the time the number is returned nothing accepts connections there.
int ClosedPort()
{
    int port = 0;
    {
        TLoopbackSmtp probe(false, false);
        port = probe.Port;
        // Connecting and closing at once lets the probe's accept return and its read end, so its
        // thread finishes and the destructor's join does not wait.
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
        close(s);
    }
    return port;
}

class SendEmailDialog : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        EmailSettings::SetKeyFileName(Dir() + QStringLiteral("/MailKey.bin"));
        ConfigFiler::SetConfigString(2, QStringLiteral("Email"), QStringLiteral("me@farm.example"));
        ConfigFiler::SetConfigString(4, QStringLiteral("SMTPHost"), QStringLiteral("127.0.0.1"));
        ConfigFiler::SetConfigString(4, QStringLiteral("BureauEmail"), QStringLiteral("bureau@example.org"));
        ConfigFiler::SetConfigString(4, QStringLiteral("KVSEmail"), QStringLiteral("kvs@example.org"));
        // Message boxes go to this function and not to the screen. It notes the heading and the
        // first line of the text, so the tests compare no further lines, and it answers with
        // Answer as it stands at that moment.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Asked << R.Heading + QStringLiteral(": ") + R.Text.section(QLatin1Char('\n'), 0, 0);
            return Answer;
        });
    }
    void TearDown() override
    {
        // The presenter captured this fixture, so it has to be removed before the object goes
        // away.
        VekMessage::SetPresenter(nullptr);
        Registry::Entry<EmailSending::TSendEmailAnswer>() = nullptr;
        EmailSettings::SetKeyFileName(QString());
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // One entry for each message box, in order. The tests compare the whole list, so an extra or
    // repeated box fails them too.
    QStringList Asked;
    // The default of No declines whatever a box offers, so a failed attempt ends after its first
    // question.
    int Answer = VekMessage::mrNo;
};

TEST_F(SendEmailDialog, SilentSendingTakesTheStoredLoginAndNeverSendsItWithoutTls)
{
    TLoopbackSmtp server(true, true);
    // The port is known only once the server exists, so each test sets it for itself and not in
    // SetUp.
    ConfigFiler::SetConfigInteger(4, QStringLiteral("SMTPPort"), server.Port);
    ConfigFiler::SetConfigString(4, QStringLiteral("SMTPLogin"), QStringLiteral("farmer"));
    // The login is an ordinary setting, but the password is written through the protected store,
    // so this run also covers reading it back from there.
    EmailSettings::SetProtectedSetting(4, QStringLiteral("SMTPPassword"), QStringLiteral("s3cret"));
    QString recipient;
    EXPECT_FALSE(SendEmailWithAttachments({}, QStringLiteral("Backup"), true, true, recipient));
    // TLS was asked for and refused: neither the login nor the message went.
    EXPECT_NE(server.Commands.find("STARTTLS"), std::string::npos) << server.Commands;
    EXPECT_EQ(server.Commands.find("AUTH"), std::string::npos) << server.Commands;
    EXPECT_EQ(server.Commands.find("s3cret"), std::string::npos) << server.Commands;
    EXPECT_EQ(server.Commands.find("RCPT TO"), std::string::npos) << server.Commands;
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Error: Unable to send Message!")}) << Asked.join(u'|').toStdString();
}

TEST_F(SendEmailDialog, ShownDialogSendsOnSendAndSaysSo)
{
    TLoopbackSmtp server(false, false);
    ConfigFiler::SetConfigInteger(4, QStringLiteral("SMTPPort"), server.Port);
    // This handler plays the user: it checks what the dialog was filled with and then presses
    // Send. The checks belong here because the dialog is at hand only during this call.
    Registry::Entry<EmailSending::TSendEmailAnswer>() = [](TfrmSendEmail *d) {
        EXPECT_EQ(d->edTo->text(), QStringLiteral("kvs@example.org"));
        // With more than one file the field shows this fixed text in place of the paths.
        EXPECT_EQ(d->edAttached->text(), QStringLiteral("[Multiple Attachments]"));
        d->btSend->click();
    };
    QString recipient;
    EXPECT_TRUE(SendEmailWithAttachments({QStringLiteral("/a/one.csv"), QStringLiteral("/a/two.csv")},
                                         QStringLiteral("Mobs"), false, false, recipient));
    // The recipient went in empty and comes back holding the address the dialog proposed, so the
    // caller learns where the message went.
    EXPECT_EQ(recipient, QStringLiteral("kvs@example.org"));
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Please Note: Message sent successfully.")});
}

TEST_F(SendEmailDialog, PlaceholderAddressIsAskedForAndNothingIsSent)
{
    // The prompt text itself is passed in as the address. It must be treated as no address at all,
    // and it comes back unchanged.
    QString recipient = QStringLiteral("Please specify the Email address");
    EXPECT_FALSE(SendEmailWithAttachments({}, QStringLiteral("Report"), true, true, recipient));
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Please Note: Please specify the Email address")});
    EXPECT_EQ(recipient, QStringLiteral("Please specify the Email address"));
}

TEST_F(SendEmailDialog, SilentSendingToAnUnreachableHostStillAsksAndNoEndsIt)
{
    // Even in silent mode a failed connection brings up a box. The answer No ends the attempt, so
    // exactly one entry is expected and the call returns false.
    ConfigFiler::SetConfigInteger(4, QStringLiteral("SMTPPort"), ClosedPort());
    QString recipient = QStringLiteral("a@example.org");
    EXPECT_FALSE(SendEmailWithAttachments({}, QStringLiteral("Report"), false, true, recipient));
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Error: Unable to connect to Host Mail Server.")});
}

} // namespace
