#pragma once
// What the report framework needs of the shell, the client register, the lists and the paddock records that those
// subsystems do not offer yet, in the least form the reports need. Each routine keeps the name its owner will give
// it, so moving a caller onto the owner's routine is a change of namespace. Program-wide flags are plain values
// that the shell sets when it loads the program options (tests set them directly).

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class TovQuery;

namespace ReportServices {

// The program options and company flags the reports read.
struct TProgramOptions {
    QString ApplicationTitle = QStringLiteral("VEK");
    QString ReportPaperSize = QStringLiteral("A4");
    bool ReportLogo = false;
    bool GeneralOverheads = false;
    QString GeneralOverheadsDefaultName = QStringLiteral("General Overheads");
    // A crop-only installation has no livestock.
    bool CropOnly = false;
    bool SedrowickEdition = false;
    bool PemberloClient = false;
    bool Irrigation = false;
    bool UseEmitter = false;
    // Several client datasets are kept; several users share central client data.
    bool MultiClientMode = false;
    bool EnterpriseMode = false;
    // The user's farm filter: empty for all farms, else the included farm names (lower case, trimmed).
    std::optional<QStringList> IncludedFarms;
};
TProgramOptions &Options();
void ResetOptions();

// The current plan or budget: 0 actual records, a budget's PABRID, -1 plan and recommendation consumables.
extern int CurrentBudgetID;
// The report or notes form in use (selectors set it while they live).
extern QObject *ActiveReportForm;

// ---- Client register
// ChildName of the client's ClientBudget row; raises "I was unable to locate the details for Client ID #%d".
QString GetClientNameForID(int ClientID);
// The current client's name, "(Unknown)" when missing.
QString GetCurrentClientName();
// The main window's caption without details: the name of the current client dataset.
QString GetMainFormCaption();
// The name of client dataset 1; empty when missing or on error.
QString GetDefaultClientName();

// ---- Shell
// True when the farm filter includes all farms, else when the trimmed lower-case name is among the included.
bool IsFarmIncluded(const QString &FarmName);
// The user's data folder, ending with "/".
QString GetUserPath();
void SetUserPath(const QString &Path);

// The mail sender (Registry::Entry<TEmailSender>()): (attachments, subject, use bureau address, silent, recipient
// in and out) -> sent. An empty one puts the least form back (a note that mail is not set up; not sent).
struct TEmailSender : std::function<bool(const QStringList &Attachments, const QString &Subject, bool UseBureau,
                                         bool Silent, QString &Recipient)> {
    using std::function<bool(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                             QString &Recipient)>::function;
};
bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                              QString &Recipient);

// ---- Terminology and look-ups
// Replaces the built-in words by the user's; true when the text changed. No user terms are loaded yet, so the
// text stays as it is.
bool ApplyTerminology(const QString &Context, QString &Text);
// The short name and the ID of a long name in a look-up table (see the column table in the .cpp); "na" and ""
// without a row. The query is reused.
void LookupShortNameAndID(const QString &LongName, const QString &Table, TovQuery *Query, QString &ShortName,
                          QString &ID);
QString GetConsumableTypeDescriptionForChemType(const QString &ChemType);

// ---- Paddocks and records
// The farm of a paddock from PaddockList; Default (the callers pass -999) when absent.
int GetFarmIDForPdkID(int PdkID, int Default);
// 0 actual, 1 recommendation, 2 plan, 3 budget, 4 verifiable; 0 when missing.
int GetPABRType(int PABRID);

} // namespace ReportServices
