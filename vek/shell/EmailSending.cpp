/*
 * Sends one e-mail over SMTP with libcurl, and runs the form through which the user fills it in.
 * SendEmailWithAttachments fills the form and either starts the sending at once or shows it first;
 * btSendClick then gathers the message and the stored server settings and passes both to
 * SendMessage. SendMessage knows nothing of the form: it reports back through a status, a reply
 * text and the progress callback. The status steers what follows, since a failed connection leads
 * to the connection settings and another round, while a refused message only leads to a question.
 * Callers learn the outcome from the dialog result, which starts as Rejected and becomes Accepted
 * only once the message went.
 */
#include "vek/shell/EmailSending.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/shell/ContactsSearch.h"
#include "vek/shell/EmailSettings.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "platform/http/CurlApi.h"
#include "platform/http/Http.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

namespace EmailSending {

namespace {

using CurlApi::Curl;

// One deleter for the three kinds of libcurl handle, chosen by pointer type. CURL is plain void in
// libcurl, so without the other two overloads a curl_mime or curl_slist pointer would convert
// silently and be freed as an easy handle.
struct TCurlDeleter {
    void operator()(CURL *Handle) const { Curl().curl_easy_cleanup(Handle); }
    void operator()(curl_mime *Mime) const { Curl().curl_mime_free(Mime); }
    void operator()(curl_slist *List) const { Curl().curl_slist_free_all(List); }
};

// Adds a line to a list that may still be empty; libcurl copies the string, so Line may be a
// temporary.
void Append(std::unique_ptr<curl_slist, TCurlDeleter> &List, const QByteArray &Line)
{
    // For a list that has entries libcurl returns the same head again. The pointer is therefore
    // released before reset, which would otherwise free the very list it has just been given.
    curl_slist *list = Curl().curl_slist_append(List.get(), Line.constData());
    (void)List.release();
    List.reset(list);
}

// A header value: line breaks would start a header of their own.
QByteArray HeaderText(const QString &Value)
{
    // Each break character becomes one space, so a CR LF pair leaves two spaces and the value
    // stays on one header line.
    QString text = Value;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.toUtf8();
}

// What OnProgress needs, handed to libcurl as a bare pointer. It must live until curl_easy_perform
// returns, and so must the function it points to.
struct TProgressState {
    const std::function<void(int)> *Progress;
    qint64 Total;
};

// Called by libcurl again and again during the transfer, also while nothing has been uploaded yet.
int OnProgress(void *Data, curl_off_t, curl_off_t, curl_off_t, curl_off_t UploadNow)
{
    auto *state = static_cast<TProgressState *>(Data);
    // Total counts the files' raw bytes, but Base64 sends about a third more, hence the cap: a
    // 3000 byte file gives a total of 3004, and some 4000 bytes uploaded would come to 133
    // percent.
    if (*state->Progress && state->Total > 0)
        (*state->Progress)(int(qMin<qint64>(100, UploadNow * 100 / state->Total)));
    // Any other value than zero would make libcurl abort the transfer.
    return 0;
}

// Tells failures to reach the server from refusals by it. The codes listed here make btSendClick
// offer the connection settings; a malformed address counts too, since it comes from the host
// setting.
bool IsConnectFailure(CURLcode Code)
{
    return Code == CURLE_COULDNT_CONNECT || Code == CURLE_COULDNT_RESOLVE_HOST || Code == CURLE_OPERATION_TIMEDOUT ||
           Code == CURLE_URL_MALFORMAT || Code == CURLE_COULDNT_RESOLVE_PROXY;
}

} // namespace

QString MessageText(const QString &Text, const QStringList &AttachedFiles)
{
    QString text = Text;
    // With the text "Hi" and the files a.pdf and b.pdf the result is b.pdf, a.pdf and Hi on lines
    // of their own, the first two ended by CR LF, then two more CR LF after Hi.
    for (const QString &file : AttachedFiles) {
        text.prepend(QFileInfo(file).fileName() + QStringLiteral("\r\n"));
        text.append(QStringLiteral("\r\n"));
    }
    return text;
}

TSendResult SendMessage(const TSmtpServer &Server, const TEmailMessage &Message,
                        const std::function<void(int Percent)> &Progress)
{
    // libcurl is started once for the whole process, by the HTTP layer.
    const bool initialised = Http::GlobalInit();
    TSendResult result;
    if (!initialised) {
        result.Status = TSendStatus::ConnectFailed;
        result.Reply = QStringLiteral("The mail library could not be started.");
        return result;
    }
    // Only the files found here are listed in the text and attached below, so the two agree.
    // Folders are passed over as well, because isFile is asked and not merely exists.
    for (const QString &file : Message.Attachments)
        if (QFileInfo(file).isFile()) {
            result.AttachedFiles << file;
            result.Total += QFileInfo(file).size();
        }
    // Total is above zero from here on, even without attachments, so OnProgress always has
    // something to divide by.
    result.Total += 4;

    std::unique_ptr<CURL, TCurlDeleter> curl(Curl().curl_easy_init());
    // Cleared first, so that an empty buffer after a failure means libcurl left no text of its
    // own.
    char error[CURL_ERROR_SIZE] = {};
    // Port 465 speaks TLS from the first byte; the others start plain and may switch with STARTTLS.
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(Server.Port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    Server.Host.trimmed(), QString::number(Server.Port))
                               .toUtf8();
    Curl().curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    Curl().curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    Curl().curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, long(Server.ConnectTimeout));
    // STARTTLS when the server offers it; plain only with servers that offer nothing better, and never with a
    // login: a password is sent over TLS or not at all.
    Curl().curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, long(Server.Login.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    const QByteArray login = Server.Login.toUtf8(), password = Server.Password.toUtf8();
    if (!Server.Login.isEmpty()) {
        Curl().curl_easy_setopt(curl.get(), CURLOPT_USERNAME, login.constData());
        Curl().curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, password.constData());
        // Sends the first part of the login together with the AUTH command, which saves a round
        // trip where the method allows it.
        Curl().curl_easy_setopt(curl.get(), CURLOPT_SASL_IR, 1L);
    }
    const QByteArray from = QByteArray("<") + HeaderText(Message.From.trimmed()) + '>';
    Curl().curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.constData());
    // libcurl keeps only the pointers to these lists and to the MIME tree below, so all of them
    // have to outlive curl_easy_perform.
    std::unique_ptr<curl_slist, TCurlDeleter> recipients, headers;
    QStringList to;
    // The recipients are collected twice: in angle brackets for the SMTP envelope, which decides
    // who gets the message, and joined by commas for the To header, which is only shown. "a; b,,c"
    // gives three recipients.
    for (const QString &address : Message.To.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!address.trimmed().isEmpty()) {
            to << address.trimmed();
            Append(recipients, QByteArray("<") + HeaderText(address.trimmed()) + '>');
        }
    Curl().curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
    Append(headers, "From: " + HeaderText(Message.From.trimmed()));
    Append(headers, "To: " + HeaderText(to.join(QStringLiteral(", "))));
    Append(headers, "Subject: " + HeaderText(Message.Subject));
    Curl().curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, TCurlDeleter> mime(Curl().curl_mime_init(curl.get()));
    const QByteArray text = MessageText(Message.Text, result.AttachedFiles).toUtf8();
    // The text is added before the files, so it is the first part of the message.
    curl_mimepart *body = Curl().curl_mime_addpart(mime.get());
    Curl().curl_mime_data(body, text.constData(), size_t(text.size()));
    Curl().curl_mime_type(body, "text/plain; charset=utf-8");
    QList<QByteArray> names;
    for (const QString &file : result.AttachedFiles) {
        curl_mimepart *part = Curl().curl_mime_addpart(mime.get());
        names << QFile::encodeName(file);
        // The file is read during the transfer, not here, so it must still be there then. This
        // call also gives the part its file name, taken from the path without the folder.
        Curl().curl_mime_filedata(part, names.last().constData());
        Curl().curl_mime_encoder(part, "base64");
        Curl().curl_mime_type(part, "application/octet-stream");
    }
    Curl().curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());

    TProgressState state{&Progress, result.Total};
    Curl().curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, OnProgress);
    Curl().curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &state);
    // libcurl reports no progress by default; without this line OnProgress would not be called.
    Curl().curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = Curl().curl_easy_perform(curl.get());
    if (code == CURLE_OK) {
        result.Status = TSendStatus::Sent;
        return result;
    }
    result.Status = IsConnectFailure(code) ? TSendStatus::ConnectFailed : TSendStatus::SendFailed;
    // The error buffer usually says more than the general text for the code, so it goes first.
    result.Reply = QString::fromUtf8(error[0] ? error : Curl().curl_easy_strerror(code));
    long reply = 0;
    Curl().curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply);
    // Puts the server's reply code in front unless the text has it already: 535 with "Login
    // denied" becomes "535 Login denied", while a text containing 535 stays as it is. Zero means
    // no reply code was received.
    if (reply > 0 && !result.Reply.contains(QString::number(reply)))
        result.Reply = QString::number(reply) + QLatin1Char(' ') + result.Reply;
    return result;
}

namespace {
// Serves both as the note shown for a missing address and as the text btSendClick refuses when it
// stands in the address field.
const QString kPlaceholder = QStringLiteral("Please specify the Email address");
} // namespace

// Recipient is both input and output: it is changed only when the message went, so after False the
// caller still has what it passed in.
bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureauAddress,
                              bool Silent, QString &Recipient)
{
    // The default addresses and the server settings are read from the configuration, so values
    // still held in the old table have to be moved there first.
    EmailSettings::MigrateEmailSettings();
    TfrmSendEmail dialog(Attachments, Silent);
    Global::ResetBusyCursor();
    Global::RefreshActiveForm(false);
    dialog.edTo->setText(!Recipient.isEmpty() ? Recipient
                         : UseBureauAddress ? ConfigFiler::GetConfigString(4, QStringLiteral("BureauEmail"), QString())
                                            : ConfigFiler::GetConfigString(4, QStringLiteral("KVSEmail"), QString()));
    dialog.edAttached->setText(Attachments.size() == 1  ? QFileInfo(Attachments.first()).fileName()
                               : Attachments.size() > 1 ? QStringLiteral("[Multiple Attachments]")
                                                        : QString());
    dialog.edSubject->setText(Subject);
    // Silent skips the form but not the questions: btSendClick still shows its note for a missing
    // address and asks when sending fails.
    if (Silent)
        dialog.btSendClick();
    else if (Registry::Entry<TSendEmailAnswer>())
        Registry::Entry<TSendEmailAnswer>()(&dialog);
    else
        dialog.exec();
    Global::ResetBusyCursor();
    if (dialog.result() != QDialog::Accepted)
        return false;
    // Read back from the field, as the user may have changed the address before sending.
    Recipient = dialog.edTo->text();
    return true;
}

} // namespace EmailSending

void TfrmSendEmail::laEmailToClick()
{
    QString address;
    const auto &picker = Registry::Entry<EmailSending::TContactPicker>();
    // Leaves the recipients as they are when the search is cancelled or the contact has no
    // address.
    if (!(picker ? picker(address) : TContactsSearchForm::SelectEmailContact(address)) || address.isEmpty())
        return;
    edTo->setText(ContactsSearch::AddRecipient(edTo->text(), address));
}

TfrmSendEmail::TfrmSendEmail(const QStringList &Attachments, bool Silent, QWidget *Parent)
    : QDialog(Parent), FAttachments(Attachments), FSilent(Silent)
{
    setWindowTitle(QStringLiteral("Send Email"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edTo = new QLineEdit(this);
    edAttached = new QLineEdit(this);
    // For display only: what is sent comes from FAttachments, and this field may just say that
    // there are several files.
    edAttached->setReadOnly(true);
    edSubject = new QLineEdit(this);
    meMessage = new QPlainTextEdit(this);
    // The text is a link so that the label emits linkActivated when clicked; the link target
    // itself is not used.
    laEmailTo = new QLabel(QStringLiteral("<a href=\"contacts\">E-mail To:</a>"), this);
    laEmailTo->setObjectName(QStringLiteral("laEmailTo"));
    laEmailTo->setCursor(Qt::PointingHandCursor);
    connect(laEmailTo, &QLabel::linkActivated, this, [this] { laEmailToClick(); });
    form->addRow(laEmailTo, edTo);
    form->addRow(QStringLiteral("Attached File:"), edAttached);
    form->addRow(QStringLiteral("Subject:"), edSubject);
    form->addRow(QStringLiteral("Message:"), meMessage);
    pbProgress = new QProgressBar(this);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    laStatus = new QLabel(this);
    layout->addWidget(pbProgress);
    layout->addWidget(laStatus);
    auto *buttons = new QHBoxLayout;
    btSettings = new QPushButton(QStringLiteral("Settings..."), this);
    btSend = new QPushButton(QStringLiteral("Send"), this);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(btSettings);
    buttons->addStretch();
    buttons->addWidget(btSend);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btSend, &QPushButton::clicked, this, [this] { btSendClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btSettings, &QPushButton::clicked, this, [] { EmailSettings::ShowConnectionSettings(); });
    setResult(QDialog::Rejected);
}

void TfrmSendEmail::Status(const QString &Text)
{
    laStatus->setText(Text.isEmpty() ? QString() : QStringLiteral(" ") + Text + QStringLiteral(" ..."));
}

void TfrmSendEmail::btSendClick()
{
    using namespace EmailSending;
    const QString to = edTo->text();
    if (to.trimmed().isEmpty() || to.contains(kPlaceholder)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), kPlaceholder, VekMessage::mkNote,
                                   VekMessage::taCenter);
        // In a silent sending the form is not on screen, so there is nothing to focus.
        if (edTo->isVisible())
            edTo->setFocus();
        return;
    }
    pbProgress->setValue(0);
    // The progress callback lets events run during the transfer; with the button enabled a second
    // click could start another sending inside the first.
    btSend->setEnabled(false);
    for (QWidget *w :
         {static_cast<QWidget *>(edTo), static_cast<QWidget *>(edSubject), static_cast<QWidget *>(meMessage)})
        w->setEnabled(false);
    Status(QStringLiteral("Sending Message"));
    // Puts the form back in its idle state on every way out, including an exception, which
    // GetProtectedSetting throws when the stored password cannot be read.
    struct TIdle {
        TfrmSendEmail *Form;
        ~TIdle()
        {
            Form->pbProgress->setValue(0);
            Form->btSend->setEnabled(true);
            for (QWidget *w : {static_cast<QWidget *>(Form->edTo), static_cast<QWidget *>(Form->edSubject),
                               static_cast<QWidget *>(Form->meMessage)})
                w->setEnabled(true);
            Form->Status(QString());
        }
    } idle{this};

    const TEmailMessage message{ConfigFiler::GetConfigString(2, QStringLiteral("Email"), QString()), to,
                                edSubject->text(), meMessage->toPlainText(), FAttachments};
    for (;;) {
        // Read anew in each round, so that settings saved after a failed connection are used by
        // the next try.
        const TSmtpServer server{ConfigFiler::GetConfigString(4, QStringLiteral("SMTPHost"), QString()),
                                 ConfigFiler::GetConfigInteger(4, QStringLiteral("SMTPPort"), 25),
                                 ConfigFiler::GetConfigString(4, QStringLiteral("SMTPLogin"), QString()),
                                 EmailSettings::GetProtectedSetting(4, QStringLiteral("SMTPPassword"))};
        const TSendResult result = SendMessage(server, message, [this](int Percent) {
            // curl_easy_perform blocks this thread, so the window is repainted only because events
            // are handled here.
            QApplication::processEvents();
            pbProgress->setValue(Percent);
        });
        if (result.Status == TSendStatus::Sent) {
            pbProgress->setValue(0);
            Status(QString());
            if (!FSilent)
                VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                           QStringLiteral("Message sent successfully."), VekMessage::mkNote,
                                           VekMessage::taCenter);
            done(QDialog::Accepted);
            return;
        }
        if (result.Status == TSendStatus::ConnectFailed) {
            const int answer = VekMessage::AskYesNoCancel(
                windowTitle(), QStringLiteral("Error"),
                QStringLiteral(
                    "Unable to connect to Host Mail Server.\n\n\"%1\"\n\nThe Mail Server Host details may be "
                    "incomplete or invalid.\n\nPlease check your settings and try again.")
                        .arg(server.Host) +
                    QStringLiteral("\n\n") + QStringLiteral("Do you wish to continue?"),
                VekMessage::mkQuestion, VekMessage::taCenter);
            // Any answer but Yes goes back to the form with its contents kept. Yes opens the
            // settings: saving them starts another round, cancelling them closes the form as not
            // sent.
            if (answer != VekMessage::mrYes)
                return;
            if (!EmailSettings::ShowConnectionSettings()) {
                done(QDialog::Rejected);
                return;
            }
            continue;
        }
        const int answer = VekMessage::AskYesNoYesDefault(
            windowTitle(), QStringLiteral("Error"),
            QStringLiteral("Unable to send Message!") + QStringLiteral("\n\n") + result.Reply + QStringLiteral("\n\n") +
                QStringLiteral("Do you wish to try again?"),
            VekMessage::mkQuestion, VekMessage::taCenter);
        // Only No closes the form; otherwise it stays open with its contents, and the user can
        // press Send again.
        if (answer == VekMessage::mrNo)
            done(QDialog::Rejected);
        return;
    }
}
