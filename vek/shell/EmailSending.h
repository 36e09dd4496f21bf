#pragma once

#include "vek/base/Registry.h"
// Sending one message with file attachments through an SMTP server. The connection is upgraded with STARTTLS
// whenever the server offers it (servers that do not offer it are still served in plain text, so that sending
// keeps working with them), and the login is used for AUTH whenever one is set. Attachment files that do not exist
// are skipped; each existing one goes as a Base64 MIME part and its name heads the message text.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Send Email": one message with the caller's attachments, sent through the stored SMTP settings.
class TfrmSendEmail : public QDialog {
public:
    TfrmSendEmail(const QStringList &Attachments, bool Silent, QWidget *Parent = nullptr);
    // The Send button: checks the address, sends, and asks what to do when the server cannot be reached or
    // refuses the message; closes with OK once the message went.
    void btSendClick();
    // The "E-mail To:" label: picks a contact's address and adds it to the recipients.
    void laEmailToClick();
    QLabel *laEmailTo;
    QLineEdit *edTo, *edAttached, *edSubject;
    QPlainTextEdit *meMessage;
    QProgressBar *pbProgress;
    QLabel *laStatus;
    QPushButton *btSend, *btCancel, *btSettings;

private:
    void Status(const QString &Text);
    QStringList FAttachments;
    bool FSilent;
};

namespace EmailSending {

// How the contact's address is picked (the contacts search by default); tests answer in its place.
struct TContactPicker : std::function<bool(QString &Address)> {
    using function::function;
    using function::operator=;
};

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

// Sends the files with Subject to Recipient (empty: the bureau's or the livestock information system's address);
// Silent sends at once without showing the dialog. True when the message went; Recipient then holds the address
// text it went to.
bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureauAddress,
                              bool Silent, QString &Recipient);
// Tests answer in the user's place: the dialog once filled (instead of its modal loop).
struct TSendEmailAnswer : std::function<void(TfrmSendEmail *)> {
    using function::function;
    using function::operator=;
};

} // namespace EmailSending
