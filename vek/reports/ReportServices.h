#pragma once
// What the report framework keeps of its own for the program: the report or notes form in use, and the mail
// sender, which lives with the shell above the reports (its Register() fills the entry).

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace ReportServices {

// The report or notes form in use (selectors set it while they live).
extern QObject *ActiveReportForm;

// The mail sender (Registry::Entry<TEmailSender>()): (attachments, subject, use bureau address, silent, recipient
// in and out) -> sent. Without one, a note that mail is not set up; not sent.
struct TEmailSender : std::function<bool(const QStringList &Attachments, const QString &Subject, bool UseBureau,
                                         bool Silent, QString &Recipient)> {
    using std::function<bool(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                             QString &Recipient)>::function;
};
bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                              QString &Recipient);

} // namespace ReportServices
