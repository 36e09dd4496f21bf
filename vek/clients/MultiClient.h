#pragma once
// The client register: table ClientBudget of the register database ("VEKCBLocal"; the main database in
// enterprise mode), the naming and placement of client database files, creating and deleting client datasets,
// the look-ups every screen uses (name, path, ID of a client), the current client and the user ID.
//
// Client IDs: 1 the main client, 2 the demonstration dataset (the budget database), 3 and up other clients (1000
// and up in enterprise mode); the mapping database of client n is asked for as n - 100000.
// Every file name the register holds goes through ClientPaths::ResolveDatabaseFileName, so "VEK.MDB" in the
// register finds "Vek.mdb" on disk.

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/ClientList.h"
#include "vek/db/Context.h"
#include "vek/base/Registry.h"

#include <QStringList>

#include <functional>
#include <memory>

// The register's data module; one instance, made on first use by GetMultiClient.
class TdbMultiClient {
public:
    TdbMultiClient();
    ~TdbMultiClient();
    TdbMultiClient(const TdbMultiClient &) = delete;
    TdbMultiClient &operator=(const TdbMultiClient &) = delete;

    // Database name "VEKCBLocal" on alias "VEKClientsAndBudgets".
    TovDatabase *ClientsAndBudgets() const { return FClientsAndBudgets.get(); }
    // Database name "VekTempLocal" on alias "VEKCheck": a candidate client database being inspected.
    TovDatabase *VekTemp() const { return FVekTemp.get(); }
    // Closes the module's databases.
    void CloseDatabases();

private:
    std::unique_ptr<TovDatabase> FClientsAndBudgets;
    std::unique_ptr<TovDatabase> FVekTemp;
};

namespace MultiClient {

// The ID of the open client (1, the main client, until a client switch says otherwise); kept in the context.
inline int &CurrentClientID = AppContext::CurrentClientID;

// The data module, made on first use; nullptr once the application is terminating.
TdbMultiClient *GetMultiClient();
// The module if it has been made, without making it.
TdbMultiClient *MultiClientIfExists();

// The current user's numeric ID (0: nothing in the program assigns another).
int GetUserID();
void ResetUserID();
// The number that tells concurrent program instances apart in per-user work tables.
int SessionUserID();
void EnsureSessionUserID(bool KeepExisting);
// Makes the register and the rights code answer the context's look-ups (start-up).
void RegisterContext();

// ---- Installation modes
bool MultiClientMode();
bool PrivateDataMode();
bool EnterpriseMode();
// One mapping database for all clients (never in private data mode).
bool SharedMappingData();

// ---- Register access
std::unique_ptr<TovQuery> OpenClientsQuery(const QString &SQL, bool RequestLive);
int GetClientsInteger(const QString &SQL, int Default);
QString UserNameAndClause();
QString ClientIDWhereClause(int ID);
QString ClientWhereClause(int ID);

// ---- Look-ups
QString GetClientNameForID(int ID);
// -1 when there is no such client.
int GetClientIDForName(const QString &Name);
int GetClientIDForGUID(const QString &GUID);
int GetClientIDForChildMDB(const QString &ChildMDB);
QString GetCurrentClientName();
QString GetClientDBName(int ID);
QString GetDBPathForClientID(int ID);
QString GetDBPathForClientID(int ID, bool Mapping);
QString GetMappingDBPathForClientID(int ID);
bool ClientNameExists(const QString &Name);
bool ClientNameExistsForUser(const QString &Name);
bool HasMultipleClients();
bool CanCreateClients();
// "Mapping.mdb" for the main and budget databases, MAPn.MDB for CLIENTn.MDB; raises for other names.
QString GetMappingDBName(const QString &Name);

// ---- Lists
void GetClientNames(QStringList &List, QList<int> &IDs, bool IncludeMain);
bool GetClientList(TClientList &List, bool IncludeMain);
void FillClientInfo(TClientInfo &Info, TDataSet *Query);

// ---- Creating and deleting
void EnsureMainClientExists();
QString GetUniqueClientName(const QString &Base);
// Appends a register row for Info and returns its ID (Info.ClientID and a new GUID are stored into Info).
int CreateNewClient(TClientInfo &Info);
// Creates the database (and mapping database) of a registered client; DatabaseName is empty on failure.
void CreateNewClientDB(int ID, QString &DatabaseName);
void CreateMappingDBForClientID(int ID, bool Ask, QString &Path);
// The mapping chooser: 0 copies the main client's map, 1 installs a blank one. Tests install their own.
struct TMapTemplateChooser : std::function<int()> {
    using function::function;
    using function::operator=;
};
int ChooseMapTemplate();
// Deletes a client's files and its register row. Refuses (the row stays, the user is told, EAbort follows) while
// the database is in use, and never deletes a folder that is not a client folder of its own.
bool DeleteClientDataset(int ID);
bool ValidateClientName(TDataSet *Query);
int GetNextClientID();
int GetNextClientBudgetID();
QString CreateGUIDString();

// ---- Private data mode: the client folders and "ClientData.xml"
// The client list file, in the user's data folder.
QString ClientDataFileName();
QString GetDataRelativePath(const QString &Path);
bool IsAVekDBAndCanReadIt(const QString &Path, TClientInfo &Info);
void GetLiveDatabaseList(TClientList &List);
void PrepareListOfAvailableDatabases();

} // namespace MultiClient
