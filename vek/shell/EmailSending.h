#pragma once
// Sending one message with file attachments through an SMTP server. The connection is upgraded with STARTTLS
// whenever the server offers it (servers that do not offer it are still served in plain text, so that sending
// keeps working with them), and the login is used for AUTH whenever one is set. Attachment files that do not exist
// are skipped; each existing one goes as a Base64 MIME part and its name heads the message text.

#include <QString>
#include <QStringList>

#include <functional>

namespace EmailSending {

struct TSmtpServer {
    QString Host;
    int Port = 25;
    QString Login;
    QString Password;
    // Seconds to wait for the connection.
    int ConnectTimeout = 30;
};

struct TEmailMessage {
    QString From;
    // Addresses separated by ";" or ",".
    QString To;
    QString Subject;
    QString Text;
    QStringList Attachments;
};

enum class TSendStatus { Sent, ConnectFailed, SendFailed };

struct TSendResult {
    TSendStatus Status = TSendStatus::SendFailed;
    // The server's or the connection's last word, for the user.
    QString Reply;
    // The bytes of the attachments that went, plus 4 (the progress total).
    qint64 Total = 0;
    QStringList AttachedFiles;
};

// The message text as sent: each attached file's name (without folder) put in turn before the text (so the last
// file's name comes first), and one empty line appended per attachment.
QString MessageText(const QString &Text, const QStringList &AttachedFiles);

// Sends the message; Progress (may be empty) gets the whole percentage of the bytes sent so far.
TSendResult SendMessage(const TSmtpServer &Server, const TEmailMessage &Message,
                        const std::function<void(int Percent)> &Progress = {});

} // namespace EmailSending
