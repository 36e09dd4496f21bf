/*
 * Keeps the list of client databases: it finds clients by ID, name or GUID, turns an ID into a
 * file path, and creates and deletes clients. In private data mode the folders on disk decide:
 * PrepareListOfAvailableDatabases has them scanned, each database is probed for its GUID, the
 * client list file gives each GUID a lasting ID, and the register is rewritten from the result. A
 * new client takes two calls in this order: CreateNewClient adds the row, then CreateNewClientDB
 * makes the files and stores their name in that row.
 */
#include "vek/clients/MultiClient.h"
#include "platform/rtl/SysUtils.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovutil/ovFileUtils.h"
#include "lib/ovutil/ovStrings.h"
#include "platform/db/Engine.h"
#include "vek/clients/ClientPaths.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamReader>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTime>
#include <QUuid>

using dbUtil::Quote;

namespace MultiClient {
namespace {

// Returns the holder itself and not the module, so GetMultiClient can fill it on first use and
// MultiClientIfExists can look without creating anything.
std::unique_ptr<TdbMultiClient> &Module()
{
    static std::unique_ptr<TdbMultiClient> module;
    return module;
}

const QString kRoutineList = QStringLiteral("MultiClient.PrepareListOfAvailableDatabases()");

QString RegisterAlias()
{
    return dbUtil::ClientsAndBudgetsAlias;
}

// The database of ClientBudget rows: the register, or the main database in enterprise mode.
QString RowsAlias()
{
    return EnterpriseMode() ? dbUtil::CurrentDataAlias : RegisterAlias();
}

// The caller owns the opened query. The statement is used as it is given, so values in it must
// already be quoted; for free text there are the bound variants further down.
std::unique_ptr<TovQuery> OpenOn(const QString &alias, const QString &SQL, bool live = false)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(alias);
    q->SetSQL(SQL);
    q->SetRequestLive(live);
    q->Open();
    return q;
}

void ExecOnRegister(const QString &SQL)
{
    dbUtil::ExecClientsAndBudgetsSQL(SQL);
}

// Reads the register in every mode and raises when the row is missing. An empty ChildMDB is
// returned as an empty string, which DeleteClientDataset relies on. Backslashes become slashes
// because GetDBPathForClientID splits the name at the last slash.
QString ChildMDBOf(int n)
{
    std::unique_ptr<TovQuery> q =
        OpenOn(RegisterAlias(), QStringLiteral("SELECT ChildMDB FROM ClientBudget") + ClientIDWhereClause(n));
    if (q->IsEmpty())
        throw EClientNotFound(n);
    QString mdb = q->Field(0)->AsString();
    mdb.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return mdb;
}

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(Routine, Text);
}

int NextNameInSequence()
{
    const QDir clients(ClientPaths::ResolveDatabaseFileName(ClientPaths::DataFolder() + QStringLiteral("Clients")));
    int highest = 0;
    // Hidden and system files are listed too, since their names are just as much taken.
    for (const QString &name : clients.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString upper = name.toUpper();
        if (!upper.startsWith(QLatin1String("CLIENT")) || !upper.endsWith(QLatin1String(".MDB")))
            continue;
        bool ok = false;
        // Cuts off the 6 characters of CLIENT and the 4 of .MDB: CLIENT12.MDB has 12 characters,
        // so 2 are read from position 6, giving 12. CLIENT.MDB leaves an empty text, which is no
        // number and is passed over.
        const int n = upper.mid(6, upper.size() - 10).toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return highest + 1;
}

// The client folder's place: a folder of its own directly inside the private data folder.
bool IsDirectClientFolder(const QString &folder)
{
    // Both sides are compared as canonical paths, so dots, links and different spellings of one
    // folder cannot mislead the test. DeleteClientDataset removes the whole folder on the strength
    // of this answer.
    const QString root = QFileInfo(ClientPaths::DataFolder()).canonicalFilePath();
    const QFileInfo info(folder);
    // A canonical path is empty when the place does not exist. A link is refused because its
    // target may lie elsewhere.
    if (root.isEmpty() || !info.isDir() || info.isSymLink())
        return false;
    const QString canonical = info.canonicalFilePath();
    // absolutePath() of the canonical path is its parent. A folder "Farm A" directly in the data
    // folder passes; "Farm A/Old" and the data folder itself do not.
    return !canonical.isEmpty() && canonical != root && QFileInfo(canonical).absolutePath() == root;
}

void ShowInUseMessage()
{
    if (EnterpriseMode())
        VekMessage::ShowMessageBox(QStringLiteral("Delete Business Unit"), QStringLiteral("Problem"),
                                   QStringLiteral("The Business Unit could not be deleted because it is currently "
                                                  "being accessed by you or someone else."),
                                   VekMessage::mkWarning, VekMessage::taCenter);
    else
        VekMessage::ShowMessageBox(QStringLiteral("Delete Client"), QStringLiteral("Problem"),
                                   QStringLiteral("The Database could not be deleted because it is currently being "
                                                  "accessed by you or someone else."),
                                   VekMessage::mkWarning, VekMessage::taCenter);
}

// One Client element of the list file. The ID stays text here and is converted where it is
// compared.
struct TClientDataEntry {
    QString ID, ChildMDB, ChildName, GUID;
};

// Reads the client list file; false when it does not exist.
bool LoadClientData(QList<TClientDataEntry> &entries)
{
    // Only a missing file gives false. A file that cannot be read or parsed raises instead,
    // because GetLiveDatabaseList answers false by numbering all clients afresh and overwriting
    // the list.
    QFile f(ClientDataFileName());
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Unable to read \"%1\"").arg(f.fileName()));
    QXmlStreamReader xml(&f);
    if (!xml.readNextStartElement())
        throw Exception(QStringLiteral("\"%1\" is not a valid client list").arg(f.fileName()));
    while (xml.readNextStartElement()) {
        TClientDataEntry e;
        while (xml.readNextStartElement()) {
            // The text is read before the name is tested: afterwards the reader stands on the end
            // tag, which carries the same name, and unknown elements are stepped over in the same
            // way.
            const QString text = xml.readElementText();
            if (xml.name() == QLatin1String("ID"))
                e.ID = text;
            else if (xml.name() == QLatin1String("ChildMDB"))
                e.ChildMDB = text;
            else if (xml.name() == QLatin1String("ChildName"))
                e.ChildName = text;
            else if (xml.name() == QLatin1String("GUID"))
                e.GUID = text;
        }
        entries << e;
    }
    // A parse error also ends the loops above, looking just like the end of the list, so it has to
    // be asked for here. Otherwise a damaged file would pass for a shorter list.
    if (xml.hasError())
        throw Exception(QStringLiteral("\"%1\" is not a valid client list: %2").arg(f.fileName(), xml.errorString()));
    return true;
}

void SaveText(const QString &fileName, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the former file whole.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        throw EInOutError(QStringLiteral("Unable to write \"%1\"").arg(fileName));
}

QString XmlText(const QString &s)
{
    // The HTML escapes for the angle brackets, the ampersand and the double quote are valid in XML
    // too, so LoadClientData reads the same value back.
    return s.toHtmlEscaped();
}

// The file as text lines, values as escaped character data, no XML declaration.
QByteArray ClientDataText(const QList<TClientDataEntry> &entries)
{
    QString text = QStringLiteral("<VEKClients>\r\n");
    for (const TClientDataEntry &e : entries)
        text += QStringLiteral("<Client><ID>%1</ID><ChildMDB>%2</ChildMDB><ChildName>%3</ChildName><GUID>%4</GUID>"
                               "</Client>\r\n")
                    .arg(XmlText(e.ID), XmlText(e.ChildMDB), XmlText(e.ChildName), XmlText(e.GUID));
    text += QStringLiteral("</VEKClients>\r\n");
    return text.toUtf8();
}

} // namespace

// Creates the module on the first call. While the application is closing down no new one is made,
// so the result can be null; a module that already exists is still returned.
TdbMultiClient *GetMultiClient()
{
    if (!Module() && !QCoreApplication::closingDown())
        Module() = std::make_unique<TdbMultiClient>();
    return Module().get();
}

TdbMultiClient *MultiClientIfExists()
{
    return Module().get();
}

int GetUserID()
{
    return AppContext::UserID();
}

void ResetUserID()
{
    AppContext::SetUserID(0);
}

int SessionUserID()
{
    return AppContext::SessionUserID();
}

// With KeepExisting a session ID of 1 or more is left alone. Otherwise the logged-in user's ID is
// taken, and without a log-in a number is made from the clock.
void EnsureSessionUserID(bool KeepExisting)
{
    if (KeepExisting && AppContext::SessionUserID() >= 1)
        return;
    int id = GetUserID();
    if (id < 1) {
        bool ok = false;
        // Seconds and milliseconds are read as one number: 42.137 seconds gives 42137, and the
        // highest possible value is 59999.
        const int n = QTime::currentTime().toString(QStringLiteral("sszzz")).toInt(&ok);
        id = ok ? n : int(SysUtils::Now());
    }
    AppContext::SetSessionUserID(id);
}

// Puts this unit's functions into the registry entries that AppContext defines. Code asking
// through those entries has to run after this call.
void RegisterContext()
{
    Registry::Entry<AppContext::TClientNameSource>() = GetCurrentClientName;
    Registry::Entry<AppContext::TUserIsAdminSource>() = UserCaps::UserIsAdmin;
    // The module is looked up at each request and not captured here, so registering does not
    // create it, and a request during shutdown gets null.
    Registry::Entry<AppContext::TClientRegisterSource>() = []() -> TovDatabase * {
        TdbMultiClient *multiClient = GetMultiClient();
        return multiClient ? multiClient->ClientsAndBudgets() : nullptr;
    };
}

bool MultiClientMode()
{
    return Version::Flags().UseMultiClient;
}

bool PrivateDataMode()
{
    return ClientPaths::PrivateDataMode();
}

// Either flag counts as enterprise here. GetNextClientID tests UseEnterprise alone, so the two
// conditions are not interchangeable.
bool EnterpriseMode()
{
    return Version::Flags().UseEnterprise || Version::Flags().UseKZQ;
}

bool SharedMappingData()
{
    return !PrivateDataMode() && Global::SharedMapMode();
}

std::unique_ptr<TovQuery> OpenClientsQuery(const QString &SQL, bool RequestLive)
{
    QString text = SQL;
    // Accepts a whole SELECT or just what follows FROM: "ClientBudget WHERE ID = 3" becomes
    // "SELECT * FROM ClientBudget WHERE ID = 3". Leading blanks do not matter to the test. The
    // query goes to the register in every mode.
    if (!text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        text = QStringLiteral("SELECT * FROM ") + text;
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(RegisterAlias());
    q->SetSQL(text);
    q->SetRequestLive(RequestLive);
    dbUtil::SafeOpenDataset(q.get());
    return q;
}

int GetClientsInteger(const QString &SQL, int Default)
{
    QString alias = RegisterAlias();
    // In enterprise mode the client rows are in the main database, but statements that mention
    // currentusers still go to the register. The check ignores case.
    if (EnterpriseMode() && !SQL.toLower().contains(QLatin1String("currentusers")))
        alias = dbUtil::CurrentDataAlias;
    return dbUtil::GetSQLIntegerEx(SQL, Default, alias);
}

namespace {

// GetClientsInteger with names and GUIDs bound: a folder renamed in the file manager may hold any character.
int GetClientsIntegerBound(const QString &SQL, const dbUtil::TBoundValues &Values, int Default)
{
    const QString alias = EnterpriseMode() ? dbUtil::CurrentDataAlias : RegisterAlias();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, Values, alias);
    // Min() over no rows still returns one row holding null, so the null test is needed beside
    // IsEmpty() for Default to come through.
    return q->IsEmpty() || q->Field(0)->IsNull() ? Default : q->Field(0)->AsInteger();
}

// Writes to the register in every mode, unlike GetClientsIntegerBound, which reads the main
// database in enterprise mode.
void ExecOnRegisterBound(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    TovQuery q;
    q.SetDatabaseName(RegisterAlias());
    q.SetSQL(SQL);
    dbUtil::BindValues(q, Values);
    q.ExecSQL();
}

} // namespace

// The text begins with AND, so it can only be appended to a statement that already has a WHERE
// condition. Outside enterprise mode it is empty and the rows are not separated by user.
QString UserNameAndClause()
{
    if (!EnterpriseMode())
        return QString();
    return QStringLiteral(" AND (UserName = ") + dbUtil::QuoteSQLString(Global::GetWindowsUserName()) +
           QStringLiteral(") ");
}

QString ClientIDWhereClause(int ID)
{
    QString clause = QStringLiteral(" WHERE (ID = %1)").arg(ID);
    // Row 1 belongs to all users and is found without the user condition. In enterprise mode ID 5
    // gives the ID condition plus the user name, ID 1 the ID condition alone.
    if (ID != 1)
        clause += UserNameAndClause();
    return clause;
}

QString ClientWhereClause(int ID)
{
    return ClientIDWhereClause(ID);
}

// A missing client raises here, whereas GetClientIDForName answers -1 and GetCurrentClientName a
// fixed text. Callers have to handle each in its own way.
QString GetClientNameForID(int ID)
{
    std::unique_ptr<TovQuery> q =
        OpenOn(RowsAlias(), QStringLiteral("SELECT ChildName FROM ClientBudget") + ClientIDWhereClause(ID));
    if (q->IsEmpty())
        throw EClientNotFound(ID);
    return q->Field(0)->AsString();
}

int GetClientIDForName(const QString &Name)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ID FROM ClientBudget WHERE ChildName = :Name") + UserNameAndClause(),
        {{QStringLiteral("Name"), Name}}, RowsAlias());
    return q->IsEmpty() ? -1 : q->Field(0)->AsInteger();
}

int GetClientIDForGUID(const QString &GUID)
{
    // Only the length is checked. The bare 32 hexadecimal digits are refused; with hyphens the
    // text has 36 characters, with braces 38, and both pass.
    if (GUID.size() <= 32)
        throw Exception(QStringLiteral("MultiClient.GetClientIDForGUID() - Invalid GUID \"") + GUID + QLatin1Char('"'));
    const int id =
        GetClientsIntegerBound(QStringLiteral("SELECT ID FROM ClientBudget WHERE GUID = :GUID") + UserNameAndClause(),
                               {{QStringLiteral("GUID"), GUID}}, 0);
    if (id == 0)
        throw Exception(QStringLiteral("MultiClient.GetClientIDForGUID() - The requested client was not found."));
    return id;
}

// When several rows name the same file the lowest ID wins; 0 means that no row does. The argument
// has to be written as ChildMDB is stored, as a path relative to the data folder in private data
// mode.
int GetClientIDForChildMDB(const QString &ChildMDB)
{
    return GetClientsIntegerBound(QStringLiteral("SELECT Min(ID) FROM ClientBudget WHERE (ChildMDB = :MDB)") +
                                      UserNameAndClause(),
                                  {{QStringLiteral("MDB"), ChildMDB}}, 0);
}

QString GetCurrentClientName()
{
    std::unique_ptr<TovQuery> q = OpenOn(RowsAlias(), QStringLiteral("SELECT ChildName FROM ClientBudget") +
                                                          ClientIDWhereClause(CurrentClientID));
    return q->IsEmpty() ? QStringLiteral("(Unknown)") : q->Field(0)->AsString();
}

QString GetClientDBName(int ID)
{
    if (EnterpriseMode()) {
        // In enterprise mode the ID plays no part: the name follows the /db parameter on the
        // command line. The loop stops one short of the end, so a /db without a value after it
        // falls back to the default name.
        const QStringList params = Global::ParamList();
        for (int i = 0; i + 1 < params.size(); ++i)
            if (params[i].compare(QLatin1String("/db"), Qt::CaseInsensitive) == 0)
                return params[i + 1];
        return QStringLiteral("Vek_Data");
    }
    // 0 stands for the client that is open now. Only IDs above 1 are looked up; the main client
    // has a fixed name and needs no row.
    if (ID == 0)
        ID = CurrentClientID;
    if (ID > 1)
        return ChildMDBOf(ID);
    return QStringLiteral("VEK_Data");
}

// Derives the map's file name from the data file's name, so that the pair can be told by its
// number: CLIENT12.MDB gives MAP12.MDB and Budget3.mdb gives MAP3.mdb. The main names have no
// number and give Mapping.mdb.
QString GetMappingDBName(const QString &Name)
{
    const QString upper = Name.toUpper();
    if (upper == QLatin1String("VEK.MDB") || upper == QLatin1String("BUDGET1.MDB"))
        return QStringLiteral("Mapping.mdb");
    QString result = Name;
    bool replaced = false;
    for (const char *word : {"CLIENT", "BUDGET"}) {
        const int at = result.indexOf(QLatin1String(word), 0, Qt::CaseInsensitive);
        if (at >= 0) {
            result.replace(at, int(qstrlen(word)), QStringLiteral("MAP"));
            replaced = true;
        }
    }
    // Raising is better than returning the name unchanged, which would make the data file pass for
    // its own map.
    if (!replaced)
        throw Exception(Name +
                        QStringLiteral(" is not a valid VEK Database Name - unable to assign mapping database."));
    return result;
}

QString GetDBPathForClientID(int ID)
{
    // A negative ID asks for the map of client ID + 100000. For client 5
    // GetMappingDBPathForClientID passes -99995 and the overload with the Mapping flag passes
    // -100005; the absolute value of the sum is 5 for both.
    const int n = ID < 0 ? qAbs(ID + 100000) : ID;
    // Looked up before any path is built, so an unknown client raises in each mode and for data
    // and map alike.
    const QString mdb = ChildMDBOf(n);
    const QString data = ClientPaths::DataFolder();
    QString path;
    if (PrivateDataMode()) {
        if (ID == 0)
            throw Exception(QStringLiteral("No ID supplied to GetDBPathForClientID()"));
        if (ID > 0) {
            path = data + mdb;
        } else {
            // The map lies beside the data file: "Farm A/VEK.MDB" has its slash at 6, so the first
            // 7 characters are kept and the result is "Farm A/Mapping.mdb". Without a slash the
            // position is -1, the folder part is empty and the whole name is used.
            const int slash = mdb.lastIndexOf(QLatin1Char('/'));
            path = data + mdb.left(slash + 1) + GetMappingDBName(mdb.mid(slash + 1));
        }
    } else {
        // Outside private data mode the folder follows from the ID: the main client in the data
        // folder itself, ID 2 in Budgets, all others in Clients.
        const QString sub = n == 1 ? QString() : n == 2 ? QStringLiteral("Budgets/") : QStringLiteral("Clients/");
        // Clients 1 and 2 use the one Mapping.mdb in the data folder, and with shared mapping so
        // does everyone. Otherwise client 5 with CLIENT3.MDB gets Clients/CLIENT3.MDB for its data
        // and Clients/MAP3.MDB for its map.
        if (ID >= 0)
            path = data + sub + mdb;
        else if (n == 1 || n == 2 || SharedMappingData())
            path = data + QStringLiteral("Mapping.mdb");
        else
            path = data + sub + GetMappingDBName(mdb);
    }
    return ClientPaths::ResolveDatabaseFileName(path);
}

QString GetDBPathForClientID(int ID, bool Mapping)
{
    return GetDBPathForClientID(Mapping ? -qAbs(ID + 100000) : ID);
}

QString GetMappingDBPathForClientID(int ID)
{
    // Gives a negative number, and with it the map, only for IDs below 100000.
    return GetDBPathForClientID(ID - 100000);
}

bool ClientNameExistsForUser(const QString &Name)
{
    return GetClientsIntegerBound(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ") +
                                      dbUtil::SameNameCondition(QStringLiteral("ChildName"), QStringLiteral("Name")) +
                                      UserNameAndClause(),
                                  {{QStringLiteral("Name"), Name}}, 0) > 0;
}

// In enterprise mode this looks at the rows of all users, while ClientNameExistsForUser keeps to
// the current one. Without multi-client mode nothing is looked up and each name counts as free.
bool ClientNameExists(const QString &Name)
{
    if (EnterpriseMode())
        return GetClientsIntegerBound(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ") +
                                          dbUtil::SameNameCondition(QStringLiteral("ChildName"), QStringLiteral("Name")),
                                      {{QStringLiteral("Name"), Name}}, 0) > 0;
    if (MultiClientMode())
        return ClientNameExistsForUser(Name);
    return false;
}

bool HasMultipleClients()
{
    if (!MultiClientMode())
        return false;
    // Outside private data mode multi-client mode alone decides and no rows are counted. In
    // private data mode at least two clients besides the main row are needed.
    if (!PrivateDataMode())
        return true;
    QStringList names;
    QList<int> ids;
    GetClientNames(names, ids, false);
    return names.size() > 1;
}

bool CanCreateClients()
{
    if (!MultiClientMode())
        return false;
    // A machine-wide setting can forbid new clients. When the value is missing the default 1
    // applies, which allows them.
    if (Global::GetRegistryInteger(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\VEK\\"),
                                   QStringLiteral("CanCreateClients"), 1) != 1)
        return false;
    if (PrivateDataMode()) {
        // Making a file is the direct test for write access to the data folder. The X characters
        // are replaced to form an unused name, and the file is removed when probe goes out of
        // scope.
        QTemporaryFile probe(ClientPaths::DataFolder() + QStringLiteral("probeXXXXXX.tmp"));
        if (!probe.open())
            return false;
    }
    return true;
}

// List and IDs run in parallel: the same index names the same client in both. Both are emptied
// first, so earlier contents are lost.
void GetClientNames(QStringList &List, QList<int> &IDs, bool IncludeMain)
{
    List.clear();
    IDs.clear();
    std::unique_ptr<TovQuery> q = OpenOn(RowsAlias(), QStringLiteral("SELECT ID, ChildName FROM ClientBudget WHERE "
                                                                     "(ChildType = 'CLIENT')") +
                                                          UserNameAndClause() + QStringLiteral(" ORDER BY ChildName"));
    const bool withMain = IncludeMain && !PrivateDataMode();
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->Field(0)->AsInteger();
        if (id == 1 && !withMain)
            continue;
        List << q->Field(1)->AsString();
        IDs << id;
    }
}

void FillClientInfo(TClientInfo &Info, TDataSet *Query)
{
    // FindField gives null for a column that is not there, so a table without some of these
    // columns can still be read, with empty text in their place. The ID is fetched by FieldByName
    // instead, because no client can do without it.
    auto text = [Query](const char *name) {
        TField *f = Query->FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    Info.Name = text("ChildName");
    Info.MDBName = text("ChildMDB");
    Info.ClientID = Query->FieldByName(QStringLiteral("ID"))->AsInteger();
    Info.IsMain = Info.ClientID == 1;
    Info.GUID = text("GUID");
    Info.ContactFirstName = text("ContactFirstName");
    Info.ContactLastName = text("ContactLastName");
    Info.Address1 = text("Address1");
    Info.Address2 = text("Address2");
    Info.PostCode = text("PostCode");
    Info.State = text("State");
    Info.CustomerNum = text("CustomerNum");
    // Tested before IsMain, so that row 1 is called a Business Unit too in enterprise mode.
    if (EnterpriseMode()) {
        Info.DatasetCaption = QStringLiteral("Business Unit");
        Info.MappingDatasetCaption = QStringLiteral("Mapping Data");
    } else if (Info.IsMain) {
        Info.DatasetCaption = QStringLiteral("Main Dataset");
        Info.MappingDatasetCaption = QStringLiteral("Main Mapping Dataset");
    } else {
        Info.DatasetCaption = QStringLiteral("Client Dataset");
        Info.MappingDatasetCaption = QStringLiteral("Client Mapping Dataset");
    }
}

bool GetClientList(TClientList &List, bool IncludeMain)
{
    List.Clear();
    std::unique_ptr<TovQuery> q;
    const bool withMain = IncludeMain && !PrivateDataMode();
    if (EnterpriseMode()) {
        // This branch takes no notice of IncludeMain or the current user: it returns all the
        // clients that have a GUID.
        q = OpenOn(
            dbUtil::CurrentDataAlias,
            QStringLiteral("SELECT * FROM ClientBudget WHERE (ClientBudget.GUID IS NOT NULL) AND "
                           "(ClientBudget.GUID<>'') AND (ClientBudget.ChildType = 'CLIENT') ORDER BY ChildName"));
    } else {
        // The whole condition is in brackets so that the OR added for row 1 stands beside it. The
        // main client is thus listed even when it has no GUID.
        QString sql = QStringLiteral("SELECT * FROM ClientBudget WHERE ((GUID IS NOT NULL AND GUID <> \"\") AND "
                                     "(ChildType = 'CLIENT')") +
                      UserNameAndClause() + QStringLiteral(") ");
        if (withMain)
            sql += QStringLiteral(" OR ([ID] = 1) ");
        sql += QStringLiteral("ORDER BY ChildName");
        q = OpenOn(RegisterAlias(), sql);
    }
    for (q->First(); !q->Eof(); q->Next()) {
        auto info = std::make_unique<TClientInfo>();
        FillClientInfo(*info, q.get());
        // The statement alone does not keep these rows out: rows 1 and 2 pass it whenever they
        // have a GUID and the type CLIENT.
        if (!EnterpriseMode() && (info->ClientID == 2 || (info->ClientID == 1 && !withMain)))
            continue;
        info->Listed = true;
        List.Add(std::move(info));
    }
    return true;
}

QString GetUniqueClientName(const QString &Base)
{
    QString name = Base;
    // Tries the bare name first and then counts up: with "Farm" and "Farm 1" taken the result is
    // "Farm 2".
    for (int i = 1; ClientNameExists(name); ++i)
        name = Base + QLatin1Char(' ') + QString::number(i);
    return name;
}

void EnsureMainClientExists()
{
    try {
        if (GetClientsInteger(QStringLiteral("SELECT Count(*) FROM ClientBudget") + ClientIDWhereClause(1), 0) > 0)
            return;
        // The name goes through GetUniqueClientName because a client may already be called Main
        // Dataset; in multi-client mode the row then becomes "Main Dataset 1".
        ExecOnRegister(QStringLiteral("INSERT INTO ClientBudget (ID, ParentMDB, ChildMDB, ChildType, ChildName) "
                                      "VALUES (1, 'VEK.MDB', 'VEK.MDB', 'CLIENT', ") +
                       Quote(GetUniqueClientName(QStringLiteral("Main Dataset"))) + QStringLiteral(")"));
    } catch (const Exception &e) {
        // Any failure here, in the count or in the insert, is reported as a broken register with
        // the original message in brackets.
        throw Exception(QStringLiteral("Your Clients database is missing or broken!\r\n(") + e.Message() +
                        QStringLiteral(")"));
    }
}

QString CreateGUIDString()
{
    return Global::CreateGUIDString();
}

// Adds the row only; the files come from CreateNewClientDB. Info is changed as well: the name is
// trimmed, and ClientID and a missing GUID are filled in.
int CreateNewClient(TClientInfo &Info)
{
    Info.Name = Info.Name.trimmed();
    if (ClientNameExistsForUser(Info.Name))
        throw Exception(QStringLiteral("A client named \"") + Info.Name +
                        QStringLiteral("\" already exists - unable to create a new one!"));
    // An ID brought along is kept. PrepareListOfAvailableDatabases depends on this to give clients
    // the IDs from the list file; 0 asks for the next free one.
    const int id = Info.ClientID != 0 ? Info.ClientID : GetNextClientBudgetID();
    // The one row fetched is of no interest: the query only supplies an editable record set with
    // the table's columns for Append. Errors on opening are passed on instead of leaving an
    // unusable query.
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("SELECT TOP 1 * FROM ClientBudget"), true, dbUtil::ooReRaise);
    q->Append();
    try {
        auto set = [&q](const char *name, const QVariant &v) {
            q->FieldByName(QString::fromLatin1(name))->SetValue(v);
        };
        set("UserName", Global::GetWindowsUserName());
        set("ID", id);
        set("ParentMDB", QStringLiteral("VEK.MDB"));
        set("ChildType", QStringLiteral("CLIENT"));
        set("ChildName", Info.Name);
        set("ChildMDB", Info.MDBName);
        set("ContactFirstName", Info.ContactFirstName);
        set("ContactLastName", Info.ContactLastName);
        set("Address1", Info.Address1);
        set("Address2", Info.Address2);
        set("State", Info.State);
        set("PostCode", Info.PostCode);
        if (Info.GUID.isEmpty())
            Info.GUID = CreateGUIDString();
        set("GUID", Info.GUID);
        Info.ClientID = id;
        q->Post();
    } catch (...) {
        // Drops the half-filled new record before the exception goes on to the caller.
        q->Cancel();
        throw;
    }
    return id;
}

int ChooseMapTemplate()
{
    // A registered chooser replaces the message box below. Its answer is passed on unchecked;
    // CreateMappingDBForClientID raises for anything but 0 and 1.
    if (Registry::Entry<TMapTemplateChooser>())
        return Registry::Entry<TMapTemplateChooser>()();
    // Copying the main map asks the user; without a way to ask a blank map is installed.
    const int answer = VekMessage::ShowMessageBoxCustom(
        QStringLiteral("Mapping Database Not Found"), QStringLiteral("No Map for Client"),
        QStringLiteral("The client you selected does not have a map defined.\n\nWould you like to copy the map from "
                       "your main dataset to this client, or install a blank map?"),
        QStringLiteral("Copy Main Map"), QStringLiteral("Install Blank Map"), VekMessage::mkQuestion,
        VekMessage::taCenter);
    // 0 makes the caller copy the main client's map, 1 the empty template. Any answer other than
    // mrYes installs the empty one.
    return answer == VekMessage::mrYes ? 0 : 1;
}

void CreateMappingDBForClientID(int ID, bool Ask, QString &Path)
{
    // Path is set before the test, so the caller learns where the map is even when it already
    // exists. An existing map is never overwritten.
    Path = GetMappingDBPathForClientID(ID);
    if (QFileInfo::exists(Path))
        return;
    // In private data mode there is no main dataset to copy a map from, so the question is left
    // out and the empty template is used whatever Ask says.
    const int choice = Ask && !PrivateDataMode() ? ChooseMapTemplate() : 1;
    QString source;
    if (choice == 0)
        source = QFileInfo(GetDBPathForClientID(1)).absolutePath() + QStringLiteral("/Mapping.mdb");
    else if (choice == 1)
        source = Global::GetAppPath() + QStringLiteral("MappingTemplate.mdb");
    else
        throw EUnsupportedResult(QStringLiteral("ChooseMapTemplate"));
    QDir().mkpath(QFileInfo(Path).absolutePath());
    ovFileUtils::SafeFileCopy(ClientPaths::ResolveDatabaseFileName(source), Path, false);
}

QString GetDataRelativePath(const QString &Path)
{
    const QString root = ClientPaths::DataFolder();
    QString path = Path;
    // Only the given path is converted, because the data folder is already written with slashes.
    // With the root "C:/Data/" the path "C:\Data\Farm A\VEK.MDB" gives "Farm A/VEK.MDB". Case is
    // ignored in the comparison, and a path outside the root raises instead of being stored whole.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(root, Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Unable to determine data location from path \"") + Path +
                        QStringLiteral("\".Expected it to be prefixed with \"") + root + QLatin1Char('"'));
    return SysUtils::LeftChars(path.mid(root.size()), 255);
}

// The client's row must exist already: its name is read and its ChildMDB updated here. Failures
// are not raised but traced, and an empty DatabaseName is the only sign of them, so callers have
// to test it.
void CreateNewClientDB(int ID, QString &DatabaseName)
{
    const QString routine = QStringLiteral("MutliClient.CreateNewClientDB()");
    DatabaseName.clear();
    QString name;
    Trace(routine, QStringLiteral("Start"));
    try {
        if (PrivateDataMode()) {
            // In private data mode the folder carries the client's name, cleaned for use as a file
            // name. IsAVekDBAndCanReadIt later takes the name back from the folder.
            const QString folder =
                ClientPaths::DataFolder() + ovStrings::ValidateFileName(GetClientNameForID(ID)) + QLatin1Char('/');
            // Two names may give the same folder after cleaning, or one may be left from before.
            // Stopping here keeps the existing data from being mixed with the new client's.
            if (QFileInfo::exists(folder))
                throw Exception(QStringLiteral("Data already exists for this client?\nPath: ") + folder);
            QDir().mkpath(folder);
            if (!QFileInfo::exists(folder))
                throw Exception(QStringLiteral("Unable to create new folder for this client?\nPath: ") + folder);
            Trace(routine, QStringLiteral("PrepareDirectoryFromTemplate()"));
            const QString file = folder + QStringLiteral("VEK.MDB");
            if (!ClientPaths::CreateBlankMDB(file, false))
                throw EAbort();
            QString map;
            Trace(routine, QStringLiteral("Updating ClientBudget Record"));
            // Has to come before the map is made: CreateMappingDBForClientID reads ChildMDB from
            // the row to find the folder. The value is bound because it contains the client's
            // name.
            ExecOnRegisterBound(QStringLiteral("UPDATE ClientBudget SET ChildMDB = :MDB") + ClientIDWhereClause(ID),
                                {{QStringLiteral("MDB"), GetDataRelativePath(file)}});
            CreateMappingDBForClientID(ID, false, map);
            name = file;
        } else {
            // The number comes from the files present and not from the ID, so client 9 may well
            // have CLIENT4.MDB. The row is the only link between the two.
            const QString file = QStringLiteral("CLIENT%1.MDB").arg(NextNameInSequence());
            const QString path = ClientPaths::DataFolder() + QStringLiteral("Clients/") + file;
            Trace(routine, QStringLiteral("CreateBlankMDB()"));
            if (!ClientPaths::CreateBlankMDB(path, false)) {
                Trace(routine, QStringLiteral("CreateBlankMDB() returned FALSE, Aborting"));
                throw EAbort();
            }
            Trace(routine, QStringLiteral("New Database created : \"%1\"").arg(path));
            Trace(routine, QStringLiteral("Updating ClientBudget Record"));
            // The map's name is derived from the stored one, so CLIENT7.MDB must be in the row
            // before MAP7.MDB can be made.
            ExecOnRegister(QStringLiteral("UPDATE ClientBudget SET ChildMDB = ") + Quote(file) +
                           ClientIDWhereClause(ID));
            Trace(routine, QStringLiteral("CreateMappingDBForClientID()"));
            QString map;
            CreateMappingDBForClientID(ID, false, map);
            Trace(routine, QStringLiteral("New Database created : \"%1\"").arg(map));
            name = file;
        }
    } catch (const std::exception &e) {
        // The name is cleared so that DatabaseName comes back empty on each path that failed,
        // including the EAbort thrown above.
        name.clear();
        Trace(routine, QString::fromUtf8(e.what()));
    }
    Trace(routine, QStringLiteral("Result returned for ID %1 is : \"%2\"").arg(ID).arg(name));
    Trace(routine, QStringLiteral("End"));
    DatabaseName = name;
}

// False means that deleting is not permitted here, and True that the row is gone. When the files
// are in use or the folder does not qualify, the user gets a message and EAbort follows. The row
// goes last, so a deletion that stops early leaves the client registered.
bool DeleteClientDataset(int ID)
{
    if (!CanCreateClients())
        return false;
    const QString childMDB = ChildMDBOf(ID);
    // A row whose database was never made names no file: only the row goes. (Without this check the folder of
    // "its database" would be the private data folder itself, holding every client.)
    if (!childMDB.trimmed().isEmpty()) {
        const QString path = GetDBPathForClientID(ID);
        const bool privateMode = PrivateDataMode();
        const QString folder = QFileInfo(path).absolutePath();
        // Checked before anything is removed, because DeleteDir further down takes the folder with
        // all its contents.
        if (privateMode && !IsDirectClientFolder(folder)) {
            VekMessage::ShowMessageBox(
                QStringLiteral("Delete Client"), QStringLiteral("Problem"),
                QStringLiteral("The client's data folder \"%1\" is not a folder of its own in your data folder, so "
                               "nothing was deleted.")
                    .arg(folder),
                VekMessage::mkError, VekMessage::taCenter);
            throw EAbort();
        }
        // A shared map serves the other clients as well. The empty name keeps it out of both the
        // in-use test and the deletion.
        const QString mapping = SharedMappingData() ? QString() : GetMappingDBPathForClientID(ID);
        // The system lets an open file be deleted: the lock of the data layer tells a database in use.
        if (TEngine::IsDatabaseFileInUse(path) || (!mapping.isEmpty() && TEngine::IsDatabaseFileInUse(mapping))) {
            ShowInUseMessage();
            throw EAbort();
        }
        // The data file goes first; the map is touched only when that worked, so a refusal leaves
        // the pair complete. A map that cannot be removed does not stop the deletion.
        bool ok = QFile::remove(path);
        if (ok && !mapping.isEmpty())
            QFile::remove(mapping);
        // The order of the operands matters: DeleteDir is not called when the data file could not
        // be removed.
        if (privateMode)
            ok = ok && ovFileUtils::DeleteDir(folder, {});
        // Only a data file that is still there counts as a failure. If it was missing from the
        // start, remove() fails too, yet the row can go; leftovers in the folder do not hold it
        // back either.
        if (!ok && QFileInfo::exists(path)) {
            ShowInUseMessage();
            throw EAbort();
        }
    }
    ExecOnRegister(QStringLiteral("DELETE FROM ClientBudget ") + ClientIDWhereClause(ID));
    return true;
}

// Never returns False: an empty or a taken name raises with a text meant for the user. The name is
// compared trimmed, while the field itself is not changed.
bool ValidateClientName(TDataSet *Query)
{
    const QString name = Query->FieldByName(QStringLiteral("ChildName"))->AsString().trimmed();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Please name this new Dataset."));
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE ") +
                  dbUtil::SameNameCondition(QStringLiteral("ChildName"), QStringLiteral("Name")) + UserNameAndClause();
    // An edited row would find itself under its own name, so its ID is left out of the count. A
    // row being inserted is not in the table yet and needs no exception.
    if (Query->State() != dsInsert)
        sql += QStringLiteral(" AND (ID<>%1) ").arg(Query->FieldByName(QStringLiteral("ID"))->AsInteger());
    if (GetClientsIntegerBound(sql, {{QStringLiteral("Name"), name}}, 0) < 1)
        return true;
    throw Exception(QStringLiteral("Dataset name \"") + name + QStringLiteral("\" already exists\n\n") +
                    QStringLiteral("Please specify another %1 before proceeding.").arg(QStringLiteral("Dataset name")));
}

int GetNextClientBudgetID()
{
    const QString sql = QStringLiteral("SELECT MAX(ID) + 1 FROM ClientBudget WHERE ([ID] <> 2)");
    const int minimum = EnterpriseMode() ? 1000 : 3;
    const int value =
        dbUtil::GetSQLIntegerEx(sql, minimum, EnterpriseMode() ? dbUtil::CurrentDataAlias : RegisterAlias());
    // Row 2 is left out of the maximum, and the minimum keeps new clients off it: with only the
    // main client present MAX + 1 is 2, which is raised to 3. With the IDs 1, 3 and 7 the result
    // is 8. Enterprise IDs start at 1000.
    return qMax(value, minimum);
}

int GetNextClientID()
{
    if (!Version::Flags().UseEnterprise)
        return GetNextClientBudgetID();
    const QString main = dbUtil::CurrentDataAlias;
    // Farms and PdkStats may hold a ClientID above that of any registered client. Taking the
    // highest of the three keeps a new client from coming into such data: 1004, 1010 and 1007 give
    // 1011.
    const int a =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT MAX([ID]) FROM ClientBudget WHERE ([ID] <> 2)"), 1000, main);
    const int b =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT MAX(ClientID) FROM Farms WHERE (ClientID <> 2)"), 1000, main);
    const int c =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT MAX(ClientID) FROM PdkStats WHERE (ClientID <> 2)"), 1000, main);
    return qMax(a, qMax(b, c)) + 1;
}

QString ClientDataFileName()
{
    return ClientPaths::UserDataFolder() + QStringLiteral("ClientData.xml");
}

// Tests a file by opening it through the module's second connection and fills Info from it. This
// is more than a read: a database without a Formulae row gets one, and one without a GUID is given
// one. Any failure is traced and gives false, so one bad folder does not stop the scan.
bool IsAVekDBAndCanReadIt(const QString &Path, TClientInfo &Info)
{
    const QString routine = QStringLiteral("MultiClient.IsAVekDBAndCanReadIt()");
    TdbMultiClient *module = GetMultiClient();
    try {
        const QString path = ClientPaths::ResolveDatabaseFileName(Path);
        if (!QFileInfo::exists(path))
            throw Exception(QStringLiteral("No database at \"%1\"").arg(path));
        // The alias is pointed at the new file before the connection is closed and opened again.
        // Without the reopening the connection could still be on the database tested before.
        DBAlias::SetDatabaseAlias(false, QStringLiteral("VEKCheck"), path);
        module->VekTemp()->Close();
        module->VekTemp()->Open();
        QString guid;
        try {
            std::unique_ptr<TovQuery> q =
                OpenOn(QStringLiteral("VekTempLocal"), QStringLiteral("SELECT [GUID] FROM Formulae"), true);
            // The query is closed while the default row is added and opened again afterwards to
            // see it.
            if (q->IsEmpty()) {
                q->Close();
                Formulae::CreateDefaultFormulaeRecordOn(QStringLiteral("VekTempLocal"));
                q->Open();
            }
            if (q->IsEmpty())
                throw Exception(QStringLiteral("Formulae has no row"));
            guid = q->Field(0)->AsString();
            // The GUID is written into the database itself, so the client is recognised by it
            // after its folder has been renamed, and keeps its ID from the list file.
            if (guid.isEmpty()) {
                guid = CreateGUIDString();
                q->Edit();
                q->Field(0)->SetAsString(guid);
                q->Post();
            }
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("error with GUID field - ") + e.Message());
        }
        module->VekTemp()->Close();
        // The client is named after the folder holding the file: "Farm A/Vek.mdb" gives "Farm A".
        // ClientID stays 0 until GetLiveDatabaseList assigns one.
        Info.Name = QFileInfo(QFileInfo(path).absolutePath()).fileName();
        Info.GUID = guid;
        Info.ClientID = 0;
        Info.MDBName = GetDataRelativePath(path);
        Trace(routine, QStringLiteral("Added \"%1\", GUID : %2").arg(Info.Name, guid));
        return true;
    } catch (const std::exception &e) {
        module->VekTemp()->Close();
        Trace(routine, QStringLiteral("**** Error : Rejected"));
        Trace(routine, QString::fromUtf8(e.what()));
        return false;
    }
}

void GetLiveDatabaseList(TClientList &List)
{
    const QString routine = QStringLiteral("MultiClient.GetLiveDatabaseList()");
    List.Clear();
    if (!PrivateDataMode()) {
        std::unique_ptr<TovQuery> q =
            OpenOn(RegisterAlias(), QStringLiteral("SELECT * FROM ClientBudget WHERE "
                                                   "(ChildType = 'CLIENT')") +
                                        UserNameAndClause() + QStringLiteral(" ORDER BY ChildName"));
        // Asked for here because FillClientInfo would silently leave the GUID empty when the
        // column is missing.
        if (!q->FindField(QStringLiteral("GUID")))
            throw Exception(QStringLiteral("Your VEK needs an upgrade to support the new Client Identifier."));
        for (q->First(); !q->Eof(); q->Next()) {
            auto info = std::make_unique<TClientInfo>();
            FillClientInfo(*info, q.get());
            List.Add(std::move(info));
        }
        return;
    }
    // In private data mode the folders are the source and the register is not read. They come
    // sorted by name, which fixes the order in which new clients get their IDs.
    const QDir root(ClientPaths::DataFolder());
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        Trace(routine, QStringLiteral("Found Folder \"%1\"").arg(folder));
        auto info = std::make_unique<TClientInfo>();
        if (IsAVekDBAndCanReadIt(root.filePath(folder) + QStringLiteral("/Vek.mdb"), *info))
            List.Add(std::move(info));
    }
    QList<TClientDataEntry> entries;
    if (LoadClientData(entries)) {
        for (int i = 0; i < List.Count(); ++i) {
            TClientInfo *info = List.GetItem(i);
            int highest = 0;
            bool found = false;
            // Matching goes by GUID alone; the names and paths in the file do not count. The
            // highest ID is complete only when the loop ran to its end without a match, and that
            // is the only case in which it is used.
            for (const TClientDataEntry &e : entries) {
                highest = qMax(highest, e.ID.toInt());
                if (e.GUID == info->GUID) {
                    info->ClientID = e.ID.toInt();
                    found = true;
                    break;
                }
            }
            if (found)
                continue;
            info->ClientID = highest + 1;
            // The new entry joins the list at once so that the next unknown database counts it:
            // with 3 and 7 in the file two new ones get 8 and 9. Entries whose database was not
            // found are kept, and such a client regains its ID when it returns.
            entries << TClientDataEntry{QString::number(info->ClientID), info->MDBName, info->Name, info->GUID};
        }
        SaveText(ClientDataFileName(), ClientDataText(entries));
    } else {
        for (int i = 0; i < List.Count(); ++i) {
            TClientInfo *info = List.GetItem(i);
            // Without a list file numbering starts at 3, because 1 is the main client and 2 is
            // left out of the client lists. Three databases get 3, 4 and 5.
            info->ClientID = i + 3;
            entries << TClientDataEntry{QString::number(info->ClientID), info->MDBName, info->Name, info->GUID};
        }
        SaveText(ClientDataFileName(), ClientDataText(entries));
    }
}

// In private data mode this makes the register match the folders. A failure is shown in the error
// trap and then raised again, so the caller must expect an exception after the user has seen it.
void PrepareListOfAvailableDatabases()
{
    Trace(kRoutineList, QStringLiteral("Start"));
    if (PrivateDataMode()) {
        try {
            Trace(kRoutineList, QStringLiteral("EnsureMainClientExists()"));
            // The main row does not outlast the rewriting below. What the call achieves here is
            // that an unusable register raises before any client database is opened.
            EnsureMainClientExists();
            Trace(kRoutineList, QStringLiteral("GetLiveDatabaseList()"));
            TClientList list;
            // Done before the transaction starts, because the scan opens the databases, may write
            // to them and saves the list file. If it fails the register has not been touched.
            GetLiveDatabaseList(list);
            for (int i = 0; i < list.Count(); ++i) {
                const TClientInfo *c = list.GetItem(i);
                Trace(kRoutineList, QStringLiteral("Found : %1.%2 - %3").arg(c->MDBName, c->Name, c->GUID));
            }
            // The register is rewritten as a whole or not at all: a failure on one client leaves every row as it
            // was, never a register short of the clients after it.
            ovData::Initialise();
            dbUtil::RunInTransaction(ovData::ovSession()->OpenDatabase(RegisterAlias()), [&] {
                ExecOnRegister(QStringLiteral("DELETE FROM ClientBudget WHERE (GUID IS NULL) ") + UserNameAndClause());
                Trace(kRoutineList, QStringLiteral("Pass 1 - Checking for removed clients"));
                // All rows go, and the clients found are added again. Their IDs survive because
                // they come from the list file and not from the register.
                ExecOnRegister(QStringLiteral("DELETE FROM ClientBudget"));
                Trace(kRoutineList, QStringLiteral("Pass 2 - Checking for new Clients (via GUID)"));
                for (int i = 0; i < list.Count(); ++i) {
                    TClientInfo *c = list.GetItem(i);
                    // As the table was just emptied, a hit means that two folders hold the same
                    // GUID, as a copied database does. The first one in folder order is kept.
                    if (GetClientsIntegerBound(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE GUID = :GUID ") +
                                                   UserNameAndClause(),
                                               {{QStringLiteral("GUID"), c->GUID}}, 0) > 0)
                        continue;
                    Trace(kRoutineList, QStringLiteral("New - %1.%2.'%3'").arg(c->MDBName, c->Name, c->GUID));
                    // CreateNewClient raises for a name that is taken, so a row with this name has
                    // to go first.
                    ExecOnRegisterBound(QStringLiteral("DELETE FROM ClientBudget WHERE ChildName = :Name ") +
                                            UserNameAndClause(),
                                        {{QStringLiteral("Name"), c->Name}});
                    Trace(kRoutineList, QStringLiteral("Start CreateNewClient()"));
                    try {
                        CreateNewClient(*c);
                    } catch (...) {
                        Trace(kRoutineList, QStringLiteral("End CreateNewClient()"));
                        // Passed on so that the transaction is undone; swallowing it here would
                        // commit a register without this client.
                        throw;
                    }
                    Trace(kRoutineList, QStringLiteral("End CreateNewClient()"));
                }
            });
        } catch (const std::exception &e) {
            Trace(kRoutineList, QString::fromUtf8(e.what()));
            Errors::ShowErrorTrap(std::current_exception(), kRoutineList);
            Trace(kRoutineList, QStringLiteral("End"));
            throw;
        }
    } else if (MultiClientMode()) {
        QDir().mkpath(ClientPaths::DataFolder() + QStringLiteral("Clients"));
        // Giving the databases a GUID switches to each client in turn: it runs with the client switch.
    }
    Trace(kRoutineList, QStringLiteral("End"));
}

} // namespace MultiClient

TdbMultiClient::TdbMultiClient()
    : FClientsAndBudgets(std::make_unique<TovDatabase>(ovData::ovSession())),
      FVekTemp(std::make_unique<TovDatabase>(ovData::ovSession()))
{
    ovData::Initialise();
    FClientsAndBudgets->SetName(QStringLiteral("ClientsAndBudgets"));
    // Queries reach the connection by its database name, while the alias tells which file lies
    // behind it. The same split holds for the second connection.
    FClientsAndBudgets->SetDatabaseName(QStringLiteral("VEKCBLocal"));
    FClientsAndBudgets->SetAliasName(QStringLiteral("VEKClientsAndBudgets"));
    FClientsAndBudgets->SetLoginPrompt(false);
    FClientsAndBudgets->SetKeepConnection(false);
    FVekTemp->SetName(QStringLiteral("VekTemp"));
    FVekTemp->SetDatabaseName(QStringLiteral("VekTempLocal"));
    // IsAVekDBAndCanReadIt points this alias at one candidate file after another, so this
    // connection must not be used for anything that has to last.
    FVekTemp->SetAliasName(QStringLiteral("VEKCheck"));
    FVekTemp->SetLoginPrompt(false);
    FVekTemp->SetKeepConnection(false);
    // dbUtil gets a plain pointer and the module stays the owner, which is why the destructor has
    // to take the pointer back.
    dbUtil::SetClientRegisterDatabase(FClientsAndBudgets.get());
}

TdbMultiClient::~TdbMultiClient()
{
    // The destructor's body runs before the members are destroyed, so dbUtil has let go of the
    // connection by the time it ceases to exist.
    dbUtil::SetClientRegisterDatabase(nullptr);
}

// Closes the connections but keeps both objects, so the pointer held by dbUtil remains valid.
void TdbMultiClient::CloseDatabases()
{
    FClientsAndBudgets->Close();
    FVekTemp->Close();
}
