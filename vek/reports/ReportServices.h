#pragma once
// What the report framework keeps of its own for the program: the report or notes form in use, and the mail
// sender, which lives with the shell above the reports (its Register() fills the entry).

#include "vek/base/MailSender.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace ReportServices {

// The report or notes form in use (selectors set it while they live).
extern QObject *ActiveReportForm;

// The program's one mail sender; without one, a note that mail is not set up, and nothing is sent.
using TEmailSender = MailSender::TEmailSender;
bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                              QString &Recipient);

} // namespace ReportServices
