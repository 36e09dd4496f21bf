#pragma once
// What every unit reads of the session (the open client, its databases, the user, the session number, the user's
// rights, the program's folders) and of the settings values (program options and the open client's options). The
// values live in one object, AppContext::Current; the units keep their own names for them as references into it,
// so a reader is unchanged and a test can put the whole session back with Reset(). The client register and the
// rights code (vek/clients) keep it current and answer the look-ups they own (MultiClient::RegisterContext, called
// at start-up); the settings screens and the client's load set the settings values.

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QString>

#include <functional>

class TovDatabase;

// A client ID without a register row.
class EClientNotFound : public Exception {
public:
    explicit EClientNotFound(int ID);
};

namespace AppContext {

// The current user's livestock permission (set by the user-rights code).
enum class TLivestockPermission { None, ReadOnly, Write };

// Where the program and the open client keep their files: set by Global::InitialiseGlobalPaths; paths use "/" and
// end with "/".
struct TPaths {
    QString AppPath;
    QString DatabasePath;
    QString TempPath;
    QString UserPath;
    // The private data folder when one is configured, else empty.
    QString PrivateDataPath;
    QString MappingUserDataPath;
    // Data in the program folder for all users (registry value "SharedData", on when missing).
    bool SharedData = false;
    // Private data folders per user (a private data path is configured).
    bool MultiClientMultiUser = false;
};

struct TSession {
    // The ID of the open client (1, the main client, until a client switch says otherwise).
    int CurrentClientID = 1;
    // The aliases of the open client's main database and of the work database.
    QString CurrentDataAlias = QStringLiteral("VekLocal");
    QString CurrentWorkAlias = QStringLiteral("VekWorkLocal");
    // Those databases, once the lists data module has opened them; the program's transactions run on the first.
    TovDatabase *MainDatabase = nullptr;
    TovDatabase *WorkDatabase = nullptr;
    // The user's numeric ID and the session number (below).
    int UserID = 0;
    int SessionUserID = 0;
    // The computer's name, as traced at start.
    QString ComputerName;
    // The logon name tests give (empty: the real one).
    QString UserNameOverride;
    // The user's rights over livestock, and the open client's log-out state (data merging) with what it allows.
    TLivestockPermission LivestockPermission = TLivestockPermission::Write;
    bool LoggedOut = false;
    bool AllowLSEdit = true;
    TPaths Paths;
};

// Program options and the open client's options, as their screens and the client's load set them.
struct TSettings {
    // Metric (true) or imperial; starts from the system locale, the country settings set it.
    bool UseMetricUnits = DefaultMetricUnits();
    // Published with the features.
    int AreaSelectionMode = 0;
    int PaddockCostsAllocationMode = 1;
    int PaddockYearViewListMode = 0;
    // The trace log is written.
    bool DebugMode = false;
    // The business keeps general-overhead paddocks (set when a client is opened); paddock codes follow names; the
    // options "Irrigation" and "GeneralOverheadsDefaultName".
    bool OverheadPaddocksInUse = false;
    bool ShowPdkNumbers = false;
    bool IrrigationInUse = false;
    QString GeneralOverheadsName;
    // The open client has cotton crops; the company's first stock advice number.
    bool CottonCrops = false;
    int LSSANStart = 1;
    // The open dataset is viticulture-only; the inventory feature and its storage locations; vine-row selection;
    // projects per client and job date.
    bool ViticultureOnlyDataset = false;
    bool InventoryInUse = false;
    bool InvLocationTracking = false;
    bool RowSelectionInUse = false;
    bool ClientProjectMode = true;
    // Switch "AutoQA"; settings "ShowCACode" and "BackupOnExit"; the acceptance switches of the About box.
    bool AutoQA = false;
    bool ShowCACode = false;
    bool BackupOnExit = true;
    bool ClientAcceptance = false;
    bool OlvenmarAcceptance = false;
    // Mapping data shared by the users; the user-interface language (empty: "EN") and its help file; projects in use.
    bool SharedMapMode = false;
    QString LanguageCode;
    QString HelpFile;
    bool UseProjects = false;

    static bool DefaultMetricUnits();
};

struct TContext {
    TSession Session;
    TSettings Settings;
};

// The one context of the process.
inline TContext Current;
// Everything back to its start value (tests; the look-up sources below stay).
void Reset();

// The ID of the open client; kept in the context.
inline int &CurrentClientID = Current.Session.CurrentClientID;

// The current user's numeric ID, and the number that tells concurrent program instances apart in per-user work
// tables.
int UserID();
void SetUserID(int ID);
int SessionUserID();
void SetSessionUserID(int ID);

// The open client's name from the client register; "(Unknown)" while no register answers.
QString CurrentClientName();
// The current user holds the administrator's rights; false while no rights code answers.
bool UserIsAdmin();

// The client register's database, which the database start-up opens first; nullptr while no register answers
// (the program ends).
TovDatabase *ClientRegister();

// The answers of the client register and the rights code, filled by MultiClient::RegisterContext(); an empty entry
// gives the plain answers above.
struct TClientNameSource : std::function<QString()> {
    using function::function;
    using function::operator=;
};
struct TUserIsAdminSource : std::function<bool()> {
    using function::function;
    using function::operator=;
};
struct TClientRegisterSource : std::function<TovDatabase *()> {
    using function::function;
    using function::operator=;
};

} // namespace AppContext
