#pragma once
// The program's one mail sender: the shell's Register() fills the entry with its SMTP sender, and the report
// preview, the backup and the livestock information system's exports send through it.

#include "vek/base/Registry.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace MailSender {

// (attachments, subject, use the bureau's or the livestock information system's address, silent, recipient in and
// out) -> sent.
struct TEmailSender : std::function<bool(const QStringList &Attachments, const QString &Subject, bool UseBureau,
                                         bool Silent, QString &Recipient)> {
    using function::function;
    using function::operator=;
};

// Through the entry; false (not sent) without one.
inline bool Send(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                 QString &Recipient)
{
    if (const auto &sender = Registry::Entry<TEmailSender>())
        return sender(Attachments, Subject, UseBureau, Silent, Recipient);
    return false;
}
inline bool Available()
{
    return bool(Registry::Entry<TEmailSender>());
}

} // namespace MailSender
