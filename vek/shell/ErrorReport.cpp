/*
 * Builds the text of the support report for a trapped error and opens it in a preview.
 * ErrorReportLines joins the support contact, the main client's details, the version data and the
 * error into one flat list of lines, and ShowErrorReport puts that list into a report under a
 * title. Register links the two in a callback handed to the trap, so the trap has this report only
 * once Register has run. The support contact is the one shared state here: a contact set in the
 * process takes precedence over the machine registry.
 */
#include "vek/shell/ErrorReport.h"

#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/qrep_ErrorLog.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace Errors {
namespace {

const QString kFaxTo = QStringLiteral("PLEASE FAX THIS ERROR LOG TO :");
const QString kSaveLog = QStringLiteral("You may also save this log to a text file and then attach it to an email:");
const QString kRemember = QStringLiteral("If you can remember what you were doing at the time of this error...");
const QString kAppreciate = QStringLiteral("We would appreciate it if you could list the area of the program you ");
const QString kSteps = QStringLiteral("were working in at the time and the steps you took to get the error");
const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\");

// Stays empty until SetSupportContact is called, which tells a contact set with blank fields apart
// from none set at all.
std::optional<TSupportContact> &Contact()
{
    static std::optional<TSupportContact> contact;
    return contact;
}

QString Dashes()
{
    return QString(64, QLatin1Char('-'));
}

} // namespace

// A contact that was set is returned whole, so a blank FaxLine in it stays blank and is not filled
// from the registry. Otherwise both values are asked for again on each call and not kept here.
TSupportContact SupportContact()
{
    if (Contact())
        return *Contact();
    TSupportContact c;
    c.FaxLine = Global::GetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("SupportFax"), QString());
    c.EMail = Global::GetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("SupportEMail"), QString());
    return c;
}

void SetSupportContact(const TSupportContact &Contact_)
{
    Contact() = Contact_;
}

QStringList ErrorReportLines(const TErrorTrapRequest &Request)
{
    const TSupportContact contact = SupportContact();
    QStringList lines{kFaxTo, contact.FaxLine, kSaveLog, contact.EMail, Dashes()};
    // The details of the main client, when the register has them.
    try {
        std::unique_ptr<TovQuery> q = dbUtil::OpenClientsAndBudgetsQuery(
            QStringLiteral("SELECT * FROM ClientBudget  WHERE (ID = 1)"), false, dbUtil::ooSilent);
        // Without an open query and a row the whole client block is left out, and the report goes
        // on with the version lines.
        if (q && q->Active() && !q->IsEmpty()) {
            auto f = [&q](const char *name) { return q->FieldByName(QString::fromLatin1(name))->AsString(); };
            lines << QStringLiteral("User Details: ") << f("ChildName")
                  << f("ContactFirstName") + QLatin1Char(' ') + f("ContactLastName")
                  << f("Address1") + QStringLiteral("  ") + f("Address2") + QStringLiteral("  ") + f("State") +
                         QStringLiteral("  ") + f("PostCode")
                  << QStringLiteral("Phone: ") + f("Phone") << QStringLiteral("Fax: ") + f("Fax")
                  << QStringLiteral("Email: ") + f("EMail");
        }
    } catch (const std::exception &) {
        // A report for support must come out even without a register.
    }
    // With no edition name the application name stands on both sides of " Version: ", so the line
    // is not left unfinished.
    const QString edition = Global::GetClientEditionName();
    lines << Dashes()
          << QCoreApplication::applicationName() + QStringLiteral(" Version: ") +
                 (edition.isEmpty() ? QCoreApplication::applicationName() : edition)
          << QStringLiteral("Build Date: ") + Version::VersionDate
          << QStringLiteral("Release: ") + Version::ProgramVersion
          << QStringLiteral("User Login Name: ") + Global::GetWindowsUserName()
          << QStringLiteral("Error Date: ") + SysUtils::DateToStr(SysUtils::Date())
          << QStringLiteral("Function Being Executed: ") + Request.Routine
          << QStringLiteral("Class of Error: ") + Request.ClassText() << Dashes()
          << QStringLiteral("Error Message: ") + Request.Message;
    // The pointer is only tested for null. The text was taken when the request was made, so the
    // dataset itself is not touched here.
    if (Request.DataSet)
        lines << Dashes() << QStringLiteral("DataBase Error: ") + Request.DataSetText;
    else
        lines << QStringLiteral("*** No Dataset Involved ***");
    lines << Dashes() << QStringLiteral("***end of report***") << QString() << kRemember << kAppreciate << kSteps
          << QString() << QString();
    return lines;
}

void ShowErrorReport(const QStringList &Lines)
{
    TVEKErrorLog report;
    const QString edition = Global::GetClientEditionName();
    report.SetReportTitle((edition.isEmpty() ? QCoreApplication::applicationName() : edition) +
                          QStringLiteral(" - Unexpected Error Report"));
    report.SetLines(Lines);
    // Until the program registers its preview, the plain preview window shows the report.
    if (!QRPreview::RegisteredPreviewHandler())
        report.SetPreviewHandler(std::make_shared<TQRWindowPreviewHandler>());
    report.Preview();
    Global::ResetBusyCursor();
}

} // namespace Errors

namespace ErrorReport {

// The callback collects the lines when it is called, not at start-up, so the contact, user name
// and date are those of the moment of the report.
void Register()
{
    Errors::SetSupportReport(
        [](const Errors::TErrorTrapRequest &request) { Errors::ShowErrorReport(Errors::ErrorReportLines(request)); });
}

} // namespace ErrorReport
