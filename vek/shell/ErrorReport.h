#pragma once
// The error trap's "Unexpected Error Report" for technical support: the support desk's contact, the main client's
// details from the client register, the program's version and the error. The program installs it as the trap's
// "Print Fax" (Register).

#include "vek/base/Errors.h"

#include <QString>
#include <QStringList>

namespace Errors {

// The support desk's contact lines of the error report: installation data, kept in the machine registry under
// "\Software\Olvenmar\VEK\" as "SupportFax" and "SupportEMail"; tests and the installer may set them here.
struct TSupportContact {
    QString FaxLine;
    QString EMail;
};
TSupportContact SupportContact();
void SetSupportContact(const TSupportContact &Contact);

// The lines of the "Unexpected Error Report" for what the trap shows (the "Print Fax" button).
QStringList ErrorReportLines(const TErrorTrapRequest &Request);
// Previews the report of the lines (all but the last two, which are the two blank lines the trap ends with).
void ShowErrorReport(const QStringList &Lines);

} // namespace Errors

namespace ErrorReport {

// Installs the report as the trap's support report (start-up).
void Register();

} // namespace ErrorReport
