/*
 * Moves the program from one client's databases to another's. SwitchToDB looks the client up in
 * the register, may replace the ID, and calls SetVekClient, which remembers the open client,
 * closes its databases and runs SwitchSteps; an exception there brings the remembered client back
 * and gives False. The aliases in Global and CurrentClientID are the shared state, so they are set
 * before the databases are opened and anything is refreshed from them. Screens and data services
 * are reached through the registry entries TSwitchScreens and TSwitchServices, whose hooks may be
 * empty. The other functions fill the farm filter, copy the register row and supply GUIDs.
 */
#include "vek/clients/ClientSwitch.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/db/AttachmentHold.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/clients/UserData.h"
#include "vek/clients/Validation.h"
#include "vek/db/DataChanges.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/base/Registry.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"

#include <QFileInfo>

using dbUtil::Quote;

namespace MultiClient {
namespace {

const QString kSetVekClient = QStringLiteral("MultiClient.SetVekClient()");
const QString kSwitchToDB = QStringLiteral("MultiClient.SwitchToDB()");

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(Routine, Text);
}

QString MessageOf(std::exception_ptr E)
{
    return MessageHooks::ExceptionMessage(E);
}

void RefuseEnterpriseMode()
{
    if (EnterpriseMode())
        throw EUnsupported(QStringLiteral("The enterprise and mid-tier editions are not available in this program: "
                                          "they need a database server and a user log-in."));
}

// The register's file for the fatal message; never raises (it is shown while another error is handled).
QString RegisterPath()
{
    try {
        return ovData::ovSession()->AliasPath(QStringLiteral("VEKClientsAndBudgets"));
    } catch (const std::exception &) {
        return QString();
    }
}

// In a multi-client installation without shared map data each client has a map store of its own.
bool ClientHasOwnMap()
{
    return MultiClientMode() && !SharedMappingData();
}

int MapClientID()
{
    const auto &id = Registry::Entry<TSwitchScreens>().MapClientID;
    // 0 stands for no map client when no screen has filled the hook; RestoreOpenClient later hands
    // the same value back.
    return id ? id() : 0;
}

void SetMapClientID(int ClientID)
{
    if (const auto &set = Registry::Entry<TSwitchScreens>().SetMapClientID)
        set(ClientID);
}

void SetCompanySettings()
{
    if (const auto &set = Registry::Entry<TSwitchScreens>().SetCompanySettings)
        set();
}

// Where the aliases pointed before a switch, to put the client back when the switch fails.
struct TOpenClient {
    int ClientID = 0;
    QString VekPath;
    QString MappingPath;
    int MapClientID = 0;
};

// Has to run before SwitchSteps, which overwrites the aliases, CurrentClientID and the map's
// client ID read here.
TOpenClient RememberOpenClient()
{
    TOpenClient c;
    c.ClientID = CurrentClientID;
    c.VekPath = Global::GetAliasPath(Global::TVekAlias::VEK);
    c.MappingPath = Global::GetAliasPath(Global::TVekAlias::Mapping);
    c.MapClientID = MapClientID();
    return c;
}

// Puts the previous client back after a failed switch; a failure here is only traced (the switch has already
// been reported as failed).
void RestoreOpenClient(const TOpenClient &Previous)
{
    Trace(kSetVekClient, QStringLiteral("Restoring the client open before (ID %1)").arg(Previous.ClientID));
    try {
        // The failed switch may have stopped with some of the new client's databases open, so they
        // are closed before the aliases are pointed back.
        dbUtil::CloseDatabase(QStringLiteral("Mapping"));
        dbUtil::CloseDatabase(QStringLiteral("MappingData"));
        dbUtil::CloseDatabase(QStringLiteral("VEK"));
        if (!Previous.VekPath.isEmpty())
            Global::SetVekDBPath(Global::TVekAlias::VEK, Previous.VekPath);
        if (!Previous.MappingPath.isEmpty())
            Global::SetVekDBPath(Global::TVekAlias::Mapping, Previous.MappingPath);
        // The same order as in SwitchSteps: aliases, client ID and map ID first, then the
        // databases are opened, then the settings and rights that depend on them are refreshed.
        CurrentClientID = Previous.ClientID;
        SetMapClientID(Previous.MapClientID);
        dBLists::OpenDatabases();
        SetCompanySettings();
        UserCaps::UpdateUserIsAdmin();
    } catch (const std::exception &) {
        Trace(kSetVekClient, QStringLiteral("Restoring failed: ") + MessageOf(std::current_exception()));
    }
}

// Does the switch itself and reports failure only by raising. It undoes nothing: SetVekClient has
// closed the old databases beforehand and restores the old client when an exception leaves here,
// so a new step that can fail should raise too.
void SwitchSteps(int ClientID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions, TProgress *Progress)
{
    // Attaching a file that is missing would make an empty database of that name.
    const QString path = GetDBPathForClientID(ClientID);
    if (!QFileInfo::exists(path))
        throw Exception(QStringLiteral("The database of client %1 was not found: \"%2\"").arg(ClientID).arg(path));
    // A refused path becomes an EAbort, so that it takes the same way back to the previous client
    // as any other failure.
    if (!Global::SetVekDBPath(Global::TVekAlias::VEK, path))
        throw EAbort();
    // Set once the VEK alias points to the new file and before anything is opened, so that the ID
    // and the alias name the same client for the steps below.
    CurrentClientID = ClientID;

    // With the bypass option the Mapping alias and the map's client ID both keep their old values;
    // they are changed together or not at all.
    if (!SwitchOptions.Contains(soBypassMappingDataLoad)) {
        QString mapping;
        CreateMappingDBForClientID(ClientID, true, mapping);
        if (!Global::SetVekDBPath(Global::TVekAlias::Mapping, mapping))
            throw EAbort();
        SetMapClientID(ClientID);
        Trace(kSetVekClient, QStringLiteral("MapManager ClientID set to : %1").arg(ClientID));
    }

    // Both aliases must be in place by now, since this opens the databases they point to.
    dBLists::OpenDatabases();
    SetCompanySettings();

    // A fast or closing switch leaves out everything in this block but still points the aliases,
    // opens the databases and loads the company settings. EnsureDatabasesHaveGUID uses the fast
    // form to visit one client after another.
    if (!SwitchOptions.Contains(soFastSwitch) && !SwitchOptions.Contains(soAppIsClosing)) {
        const TSwitchServices &services = Registry::Entry<MultiClient::TSwitchServices>();
        if (!SwitchOptions.Contains(soBypassValidate)) {
            // A switch a person makes, with the main window shown, checks every page of the client's files; the
            // start's own switch reads their headers only, to keep the start quick.
            TValidateOptions options = ValidateOptions;
            // The flag goes into a copy, so InitialiseUserData and InitialiseClientData below
            // still get the caller's own options.
            if (Scafold::ScafoldForm() && Scafold::ScafoldForm()->WindowShown())
                options.Include(vdCheckEveryPage);
            ValidateDatabases(options, Progress);
            // A damaged file of this client, named to the user and left as it is: the switch stops here and the
            // client open before comes back, so that nothing is shown or written as this client's.
            if (ValidationFoundDamage())
                throw EDamagedDataFile();
        }
        if (!SwitchOptions.Contains(soBypassSetMainFormCaption) && Scafold::ScafoldForm())
            Scafold::ScafoldForm()->SetCaption(Global::GetMainFormCaption(true, true));
        if (!SwitchOptions.Contains(soBypassRefreshUnits))
            Units::RefreshUnitsList();
        if (!SwitchOptions.Contains(soBypassWriteFeatures))
            Version::WriteVersionInfoToConfig();
        if (!SwitchOptions.Contains(soBypassRefreshFarmFilter)) {
            // A service nobody has installed is traced and skipped, and the switch still succeeds.
            if (services.RefreshFarmFilter)
                services.RefreshFarmFilter();
            else
                Trace(kSetVekClient, QStringLiteral("RefreshFarmFilter() is not part of this build"));
        }
        if (!SwitchOptions.Contains(soBypassRefreshActiveActivities)) {
            if (services.RefreshActiveActivities)
                services.RefreshActiveActivities();
            else
                Trace(kSetVekClient, QStringLiteral("RefreshActiveActivities() is not part of this build"));
        }
        // The update steps for user and client data come after validation, so a file found damaged
        // stops the switch before they can write to it.
        if (!SwitchOptions.Contains(soBypassInitUserData))
            UserData::InitialiseUserData(ValidateOptions, Progress);
        if (!SwitchOptions.Contains(soBypassInitClientData)) {
            // ClientData::InstallSwitchService fills this hook; the function it installs returns
            // at once for a user who is not an administrator.
            if (services.InitialiseClientData)
                services.InitialiseClientData(ValidateOptions, Progress);
            else
                Trace(kSetVekClient, QStringLiteral("InitialiseClientData() is not part of this build"));
        }
    }

    const TSwitchScreens &screens = Registry::Entry<TSwitchScreens>();
    // This stands outside the block above, so a fast switch prepares the map too. It is left out
    // when clients share their map data, because the map then does not change with the client.
    if (!SwitchOptions.Contains(soBypassMappingDataLoad) && !SwitchOptions.Contains(soAppIsClosing) &&
        ClientHasOwnMap() && screens.PrepareVEKMapping)
        screens.PrepareVEKMapping();

    if (!SwitchOptions.Contains(soAppIsClosing)) {
        UserCaps::UpdateUserIsAdmin();
        if (TGlobalPermission::IsAdmin())
            UserCaps::Permissions()->AssignAdmin();
    }
}

} // namespace

// The names carry no bit numbers, so their order alone ties them to the options; a new option
// needs its name at the matching position.
QString SwitchOptionsToText(TSwitchOptions Options)
{
    return OptionSetText(Options.Bits(),
                         {"soBypassValidate", "soFastSwitch", "soAppIsClosing", "soBypassWriteFeatures",
                          "soBypassRefreshFarmFilter", "soBypassRefreshActiveActivities", "soBypassSetMainFormCaption",
                          "soBypassMappingDataLoad", "soBypassRefreshUnits", "soBypassInitUserData",
                          "soBypassInitClientData", "soQuiet", "soBypassSetMainPanelNil"});
}

// Gives True once the new client is open. When a switch step fails, the error is shown, the
// previous client is put back and the result is False. An exception from the screen hooks, before
// anything is closed, goes on to the caller.
bool SetVekClient(int ClientID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions, TProgress *Progress)
{
    Trace(kSetVekClient, QStringLiteral("Start"));
    bool result = false;
    try {
        if (EnterpriseMode()) {
            // Raised and caught on the spot, so that the refusal is shown like other errors and
            // the caller gets False.
            try {
                RefuseEnterpriseMode();
            } catch (const EUnsupported &) {
                Errors::ShowErrorTrap(std::current_exception(), kSetVekClient);
            }
            Trace(kSetVekClient, QStringLiteral("End"));
            return false;
        }
        Trace(kSetVekClient, QStringLiteral("Switch Options : ") + SwitchOptionsToText(SwitchOptions));
        Trace(kSetVekClient, QStringLiteral("Validate Options : ") + ValidateOptionsToText(ValidateOptions));
        Trace(kSetVekClient, QStringLiteral("Requested ID %1").arg(ClientID));
        const TSwitchScreens &screens = Registry::Entry<TSwitchScreens>();
        // soBypassSetMainPanelNil keeps the main panel and also decides the argument given to
        // CloseFarmMapView below.
        if (!SwitchOptions.Contains(soBypassSetMainPanelNil) && screens.ClearMainPanel)
            screens.ClearMainPanel();
        Trace(kSetVekClient, QStringLiteral("Unloading Mapping Data"));
        // Runs while the old client's databases are still open and outside the inner try. If the
        // user cancels a map save here, the exception leaves with the old client untouched and
        // nothing to restore.
        if (ClientHasOwnMap() && screens.CloseFarmMapView)
            screens.CloseFarmMapView(!SwitchOptions.Contains(soBypassSetMainPanelNil));

        const TOpenClient previous = RememberOpenClient();
        dbUtil::CloseDatabase(QStringLiteral("Mapping"));
        dbUtil::CloseDatabase(QStringLiteral("MappingData"));
        dbUtil::CloseDatabase(QStringLiteral("VEK"));

        Global::BeginBusyCursor();
        try {
            SwitchSteps(ClientID, SwitchOptions, ValidateOptions, Progress);
            result = true;
        } catch (const std::exception &) {
            // Kept because RestoreOpenClient handles exceptions of its own; the first error is the
            // one to report afterwards.
            const std::exception_ptr e = std::current_exception();
            Trace(kSetVekClient, MessageOf(e));
            Global::EndBusyCursor();
            // Restoring comes before the message, so the previous client is open again while the
            // user reads it. The End and Begin calls around it cancel out, which leaves one
            // EndBusyCursor after the block for success and failure alike.
            RestoreOpenClient(previous);
            Global::BeginBusyCursor();
            try {
                Errors::ShowErrorTrap(e, kSetVekClient);
            } catch (const EAbort &) {
                // The result already says the switch failed.
            }
        }
        Global::EndBusyCursor();
        // Listeners are told only after a complete switch; after a failure the old client is back
        // and nothing has changed for them.
        if (result)
            DataChanges::ClientSwitched(ClientID);
    } catch (...) {
        // Exists to close the trace with its End line; the exception itself goes on unchanged.
        Trace(kSetVekClient, QStringLiteral("End"));
        throw;
    }
    Trace(kSetVekClient, QStringLiteral("End"));
    return result;
}

// Gives True when the client is open, and False when SetVekClient has already reported a failure
// or the client is not registered while the program closes. A cancel leaves as EAbort. Any other
// error is raised again with soQuiet, and otherwise shown as fatal, after which the program ends.
bool SwitchToDB(int ClientID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions, TProgress *Progress)
{
    Trace(kSwitchToDB, QStringLiteral("Start"));
    Trace(kSwitchToDB, QStringLiteral("Requested ID %1").arg(ClientID));
    Trace(kSwitchToDB, QStringLiteral("Switch Options : ") + SwitchOptionsToText(SwitchOptions));
    Trace(kSwitchToDB, QStringLiteral("Validate Options : ") + ValidateOptionsToText(ValidateOptions));
    // A switch closes and opens the same files several times (the old client's and the new one's, the shared
    // databases, the validation's checks): they stay attached until it ends.
    const TAttachmentHold hold;
    Global::BeginBusyCursor();
    bool result = false;
    try {
        RefuseEnterpriseMode();
        if (GetClientsInteger(QStringLiteral("SELECT COUNT(*) FROM ClientBudget ") + ClientIDWhereClause(ClientID), 0) <
            1) {
            if (SwitchOptions.Contains(soAppIsClosing)) {
                Trace(kSwitchToDB, QStringLiteral("Application is closing ... exiting"));
                Global::EndBusyCursor();
                Trace(kSwitchToDB, QStringLiteral("End"));
                return false;
            }
            // A client missing from the register is replaced where possible. In private data mode,
            // 0 or 1 becomes the user's lowest assigned client. Otherwise a multi-client
            // installation falls back to the main client, so a request for 7 opens 1, while a
            // single-client one raises for 7 and creates the main client for 1.
            if (PrivateDataMode() && (ClientID == 1 || ClientID == 0)) {
                Trace(kSwitchToDB, QStringLiteral("CreateMainDatasetRecordForUser()"));
                CreateMainDatasetRecordForUser(ClientID);
            } else if (MultiClientMode() || ClientID == 1) {
                ClientID = 1;
                EnsureMainClientExists();
            } else {
                throw Exception(QStringLiteral("Unable to select your VEK Database?! (ID %1)").arg(ClientID));
            }
        }
        Trace(kSwitchToDB, QStringLiteral("SetVekClient(%1)").arg(ClientID));
        result = SetVekClient(ClientID, SwitchOptions, ValidateOptions, Progress);
        // The copy reads CurrentClientID and writes to the database now open, so it may run only
        // after a successful switch. A False result is no fatal error here, as SetVekClient has
        // dealt with it.
        if (result) {
            Trace(kSwitchToDB, QStringLiteral("CopyClientInfoToLocalDB()"));
            CopyClientInfoToLocalDB();
        }
    } catch (const EAbort &) {
        // A cancel (a map save the user did not want) is no fault of the database.
        Global::EndBusyCursor();
        Trace(kSwitchToDB, QStringLiteral("End"));
        // Passed on as it is: the general handler below would show the fatal message and end the
        // program.
        throw;
    } catch (const std::exception &) {
        const std::exception_ptr e = std::current_exception();
        const QString message = MessageOf(e);
        Trace(kSwitchToDB, QStringLiteral("*** ERROR Unable to select database!"));
        Trace(kSwitchToDB, message);
        Global::EndBusyCursor();
        Trace(kSwitchToDB, QStringLiteral("End"));
        // Quiet callers get the original exception and decide for themselves;
        // EnsureDatabasesHaveGUID wraps it in its own message.
        if (SwitchOptions.Contains(soQuiet))
            std::rethrow_exception(e);
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(QStringLiteral("Fatal Error!"), QStringLiteral("Problem"),
                                   QStringLiteral("Unable to select database - ") + message +
                                       QStringLiteral("\r\n\r\nPath : ") +
                                       RegisterPath() +
                                       QStringLiteral("\r\n\r\nVEK will now exit."),
                                   VekMessage::mkError, VekMessage::taCenter);
        Global::TerminateApplication();
        // Raises EAbort, so that no caller goes on working without a database while the program
        // shuts down.
        Abort();
    }
    Global::EndBusyCursor();
    Trace(kSwitchToDB, QStringLiteral("End"));
    return result;
}

bool SwitchToClient(int ClientID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions, TProgress *Progress)
{
    // Checked here as well, outside SwitchToDB's try block, so that the refusal reaches the caller
    // as an exception and does not end the program with the fatal message.
    RefuseEnterpriseMode();
    return SwitchToDB(ClientID, SwitchOptions, ValidateOptions, Progress);
}

bool SwitchToClientByGUID(const QString &GUID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions,
                          TProgress *Progress)
{
    return SwitchToClient(GetClientIDForGUID(GUID), SwitchOptions, ValidateOptions, Progress);
}

int GetUserDefaultClient(int Default)
{
    const QString value = dbUtil::GetSQLString(
        QStringLiteral("SELECT Value1 FROM Config WHERE (UserName = %1) AND (Domain = %2)")
            .arg(Quote(QString()), Quote(QStringLiteral("DefUserClient"))),
        QString(), dbUtil::CurrentDataAlias);
    // Text that is not a whole number, including a missing or empty setting, gives Default: "12 "
    // gives 12 and "abc" gives Default.
    bool ok = false;
    const int id = value.trimmed().toInt(&ok);
    return ok ? id : Default;
}

void FillFarmFilterForUser()
{
    const int user = GetUserID();
    // The old rows go first, otherwise each call would add the user's farms again.
    dbUtil::RunSQL(QStringLiteral("DELETE FROM rptFarmFilter WHERE (UserID = %1)").arg(user));
    // A farm is listed only if its client is both in the register and assigned to the user. User 4
    // with client 2 (farms 10 and 11) gets the rows (2, 4, 10) and (2, 4, 11).
    dbUtil::RunSQL(QStringLiteral("INSERT INTO rptFarmFilter (ClientID,UserID,Filter) SELECT DISTINCT Farms.ClientID, "
                                  "%1, Farms.FarmID FROM ClientBudget INNER JOIN UserClients ON ClientBudget.ID = "
                                  "UserClients.ClientID INNER JOIN Farms ON UserClients.ClientID = Farms.ClientID "
                                  "WHERE UserClients.UserID = %1 ")
                       .arg(user));
}

// ClientID is also the output: SwitchToDB goes on with the value set here. Despite the name no
// record is added; an existing one is chosen.
void CreateMainDatasetRecordForUser(int &ClientID)
{
    if (!PrivateDataMode())
        throw Exception(QStringLiteral("Unable to select your VEK Database?! (ID %1)").arg(ClientID));
    // Takes the user's lowest ID from 3 upwards, so registered clients 5 and 9 give 5. No match
    // gives 0, which cannot be a found ID and leads to the message below.
    ClientID = GetClientsInteger(QStringLiteral("SELECT Min(ID) FROM ClientBudget WHERE (ID >= 3)") +
                                     UserNameAndClause(),
                                 0);
    if (ClientID == 0)
        throw Exception(
            QStringLiteral("You have not been assigned any datasets - please contact your system administrator."));
    if (GetClientsInteger(QStringLiteral("SELECT Count(*) FROM ClientBudget ") + ClientIDWhereClause(ClientID), 0) <= 0)
        throw Exception(QStringLiteral("Unable to assign you a main dataset."));
}

void CopyClientInfoToLocalDB()
{
    if (EnterpriseMode())
        return;
    std::unique_ptr<TovQuery> source;
    std::unique_ptr<TovQuery> target;
    try {
        source = dbUtil::OpenClientsAndBudgetsQuery(
            QStringLiteral("SELECT * FROM ClientBudget WHERE [ID] = %1").arg(CurrentClientID), false,
            dbUtil::ooReRaise);
        target = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ClientBudget"), dbUtil::ooLive | dbUtil::ooReRaise);
        // The row is copied only into an empty ClientBudget table, so a row already in the
        // client's database is never overwritten.
        if (source->IsEmpty() || !target->IsEmpty())
            return;
        target->Append();
        dbUtil::CopyRecordFields(source.get(), target.get(), QString());
        target->Post();
    } catch (const std::exception &) {
        // Drops the appended row if copying or posting failed, before the error is shown.
        if (target && target->Active())
            target->Cancel();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MultiClient.CopyClientInfoToLocalDB()"));
    }
}

void EnsureDatabasesHaveGUID()
{
    if (!TGlobalPermission::IsAdmin())
        return;
    QString step;
    try {
        step = QStringLiteral("Reading the client register");
        std::unique_ptr<TovQuery> clients = OpenClientsQuery(
            QStringLiteral("SELECT * FROM ClientBudget WHERE (ChildType<>'BUDGET') AND (([GUID] IS NULL) OR "
                           "([GUID]=''))") +
                UserNameAndClause(),
            true);
        // The IDs are collected and the query closed before the loop, because each pass closes and
        // re-points databases and may update the very rows the query selected.
        QList<int> ids;
        for (clients->First(); !clients->Eof(); clients->Next())
            ids << clients->FieldByName(QStringLiteral("ID"))->AsInteger();
        clients->Close();
        for (int id : ids) {
            // Fast, because only the Formulae table is needed, and quiet, so that an error comes
            // back as an exception and does not end the program.
            SwitchToDB(id, {soFastSwitch, soQuiet}, {}, nullptr);
            QString guid;
            try {
                std::unique_ptr<TovQuery> formulae =
                    dbUtil::OpenQuery(QStringLiteral("SELECT [GUID] FROM Formulae"), dbUtil::ooLive | dbUtil::ooReRaise);
                // An empty table gets its default record first, and the query is opened again to
                // see it; Field(0) below needs a row to read and edit.
                if (formulae->IsEmpty()) {
                    formulae->Close();
                    Formulae::CreateDefaultFormulaeRecordOn(dbUtil::CurrentDataAlias);
                    formulae->Open();
                }
                guid = formulae->Field(0)->AsString();
                // A GUID already in the client's database wins and is copied to the register. A
                // new one is made only when both places are empty, so the database keeps its
                // identity.
                if (guid.isEmpty()) {
                    guid = CreateGUIDString();
                    formulae->Edit();
                    formulae->Field(0)->SetAsString(guid);
                    formulae->Post();
                }
            } catch (const std::exception &) {
                // Access SQL takes an unknown column name for a parameter and reports too few of
                // them. A database whose Formulae table has no GUID column is therefore skipped,
                // and the remaining clients are still handled.
                if (MessageOf(std::current_exception()).contains(QLatin1String("Too few param")))
                    continue;
                throw;
            }
            if (GetClientsInteger(QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE (ID = %1) AND ([GUID] = %2)")
                                      .arg(id)
                                      .arg(Quote(guid)),
                                  0) == 0)
                dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("UPDATE ClientBudget SET [GUID] = %1 WHERE (ID = %2)")
                                                     .arg(Quote(guid), QString::number(id)));
        }
    } catch (const std::exception &) {
        // Any other error ends the loop at that client; GUIDs written for earlier ones stay, and
        // the next run lists only those still without one.
        throw Exception(QStringLiteral("Error \"") + MessageOf(std::current_exception()) +
                        QStringLiteral("\" whilst ensuring all clients have a GUID"));
    }
}

} // namespace MultiClient
