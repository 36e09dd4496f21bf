/*
 * Hands report mail to the registered sender and returns its answer; without a sender it shows a
 * note and returns false.
 */
#include "vek/reports/ReportServices.h"

#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>

namespace ReportServices {

// Null until a form is set, so readers must allow for no form in use.
QObject *ActiveReportForm = nullptr;

bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                              QString &Recipient)
{
    if (const auto &sender = Registry::Entry<TEmailSender>())
        return sender(Attachments, Subject, UseBureau, Silent, Recipient);
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("E-mail is not set up on this system; the report was not sent."),
                               VekMessage::mkNote, VekMessage::taCenter);
    return false;
}

} // namespace ReportServices
