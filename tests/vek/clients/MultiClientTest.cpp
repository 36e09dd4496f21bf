// The client register over a register made from schema/: look-ups, IDs, paths and file names, creating and
// deleting client databases on disk, and the client folders of private data mode.
#include "lib/ovdata/ovData.h"
#include "platform/db/Engine.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/ClientPaths.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/dbUtilLike.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace MultiClient;
using TestSupport::MessageOf;

namespace {

// Both GUIDs have the registered form of 38 characters, braces included; the look-up rejects one
// of 32 characters.
const QString kGuid7 = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC96407}");
const QString kGuid8 = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC96408}");

// Gives each test a folder tree of its own below Dir(): data for the databases, user for the
// client list file and prog for the mapping template. Folders, modes and flags are process-wide
// settings, so TearDown puts back what SetUp or a test changed.
class Register : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The trailing slash matters, because the tests build paths by adding the file or folder
        // name straight to Data.
        Data = Dir() + QStringLiteral("/data/");
        QDir().mkpath(Data);
        ClientPaths::SetDataFolder(Data);
        ClientPaths::SetUserDataFolder(Dir() + QStringLiteral("/user"));
        ClientPaths::SetPrivateDataMode(false);
        // DeleteClientDataset returns false without this flag, so the deletion tests depend on it.
        Version::Flags().UseMultiClient = true;
        Global::SetProgramFolder(Dir() + QStringLiteral("/prog"));
        QDir().mkpath(Dir() + QStringLiteral("/prog"));
    }
    void TearDown() override
    {
        // A test may leave a chooser here that refers to its own local variables, so it must not
        // outlive the test.
        Registry::Entry<MultiClient::TMapTemplateChooser>() = nullptr;
        ClientPaths::SetPrivateDataMode(false);
        ClientPaths::SetDataFolder(QString());
        ClientPaths::SetUserDataFolder(QString());
        Global::SetProgramFolder(QString());
        Global::SetSharedMappingData(false);
        Version::Flags() = {};
        TVekDataFixture::TearDown();
    }
    // Writes a register row directly, without the checks of CreateNewClient, so tests can also set
    // up rows it would not make. A missing GUID is stored as NULL, and such a row stays out of
    // GetClientList.
    void Row(int id, const QString &name, const QString &mdb, const QString &type = QStringLiteral("CLIENT"),
             const QString &guid = QString())
    {
        // The four texts are filled in by a single arg() call, which replaces them in one pass.
        // With one call per text, a name holding "%3" would be taken for a placeholder.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType, GUID, ParentMDB) VALUES "
                            "(%1, %2, %3, %4, %5, 'VEK.MDB')")
                 .arg(id)
                 .arg(dbUtil::QuoteSQLString(name), dbUtil::QuoteSQLString(mdb), dbUtil::QuoteSQLString(type),
                      guid.isEmpty() ? QStringLiteral("NULL") : dbUtil::QuoteSQLString(guid)),
             QStringLiteral("VEKCBLocal"));
    }
    void Touch(const QString &path)
    {
        // The folder has to exist before the file can be opened for writing. The file stays empty,
        // which is enough where only its name and existence count.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The rows are picked for their edge cases: an apostrophe in 7, a per cent sign in 8 with a
    // near twin in 9, a lower-case file name in 8, no GUID in 2 and 9, and a type other than
    // CLIENT in 2.
    void StandardRows()
    {
        Row(1, QStringLiteral("Main Dataset"), QStringLiteral("VEK.MDB"), QStringLiteral("CLIENT"),
            QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
        Row(2, QStringLiteral("Demonstration"), QStringLiteral("BUDGET1.MDB"), QStringLiteral("BUDGET"));
        Row(7, QStringLiteral("Smith's Block"), QStringLiteral("CLIENT7.MDB"), QStringLiteral("CLIENT"), kGuid7);
        Row(8, QStringLiteral("50% Share"), QStringLiteral("client8.mdb"), QStringLiteral("CLIENT"), kGuid8);
        Row(9, QStringLiteral("50 Share"), QStringLiteral("CLIENT9.MDB"), QStringLiteral("CLIENT"));
    }
    // Must run before a test creates a client's databases, since new maps are made from this
    // template in the program folder.
    void MakeMappingTemplate()
    {
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Dir() + "/prog/MappingTemplate.mdb");
    }

    QString Data;
};

} // namespace

TEST_F(Register, LookUpsByIDNameGUIDAndFile)
{
    StandardRows();
    EXPECT_EQ(ClientIDWhereClause(1), QStringLiteral(" WHERE (ID = 1)"));
    EXPECT_EQ(ClientIDWhereClause(7), QStringLiteral(" WHERE (ID = 7)"));
    EXPECT_EQ(UserNameAndClause(), QString());

    // Each call is turned into text so that names, numbers, booleans and exception messages fit
    // one table. The failures differ by look-up: an unknown ID or GUID raises, an unknown name
    // gives -1 and an unknown file gives 0. CLIENT70.MDB also shows that a file name is matched
    // whole, not by its beginning.
    const struct {
        const char *what;
        std::function<QString()> call;
        QString expected;
    } cases[] = {
        {"name of 7", [] { return GetClientNameForID(7); }, QStringLiteral("Smith's Block")},
        {"name of 99", [] { return MessageOf([] { GetClientNameForID(99); }); },
         QStringLiteral("I was unable to locate the details for Client ID #99")},
        {"ID of a name holding '", [] { return QString::number(GetClientIDForName(QStringLiteral("Smith's Block"))); },
         QStringLiteral("7")},
        {"ID of a name in another case",
         [] { return QString::number(GetClientIDForName(QStringLiteral("SMITH'S BLOCK"))); }, QStringLiteral("7")},
        {"ID of a name holding %", [] { return QString::number(GetClientIDForName(QStringLiteral("50% Share"))); },
         QStringLiteral("8")},
        {"ID of no such name", [] { return QString::number(GetClientIDForName(QStringLiteral("Nobody"))); },
         QStringLiteral("-1")},
        {"ID of a GUID", [] { return QString::number(GetClientIDForGUID(kGuid8)); }, QStringLiteral("8")},
        {"GUID of 32 characters", [] { return MessageOf([] { GetClientIDForGUID(QString(32, 'A')); }); },
         QStringLiteral("MultiClient.GetClientIDForGUID() - Invalid GUID \"") + QString(32, 'A') + QLatin1Char('"')},
        {"GUID not registered",
         [] { return MessageOf([] { GetClientIDForGUID(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC96499}")); }); },
         QStringLiteral("MultiClient.GetClientIDForGUID() - The requested client was not found.")},
        {"ID of a file", [] { return QString::number(GetClientIDForChildMDB(QStringLiteral("CLIENT7.MDB"))); },
         QStringLiteral("7")},
        {"ID of no file", [] { return QString::number(GetClientIDForChildMDB(QStringLiteral("CLIENT70.MDB"))); },
         QStringLiteral("0")},
        {"database name of 7", [] { return GetClientDBName(7); }, QStringLiteral("CLIENT7.MDB")},
        {"database name of 1", [] { return GetClientDBName(1); }, QStringLiteral("VEK_Data")},
        {"database name of 98", [] { return MessageOf([] { GetClientDBName(98); }); },
         QStringLiteral("I was unable to locate the details for Client ID #98")},
        {"current client", [] { return GetCurrentClientName(); }, QStringLiteral("Main Dataset")},
        {"name exists", [] { return QString::number(ClientNameExists(QStringLiteral("50 share"))); },
         QStringLiteral("1")},
        {"name free", [] { return QString::number(ClientNameExists(QStringLiteral("5 Share"))); }, QStringLiteral("0")},
        {"unique name", [] { return GetUniqueClientName(QStringLiteral("Main Dataset")); },
         QStringLiteral("Main Dataset 1")},
        {"next ID", [] { return QString::number(GetNextClientID()); }, QStringLiteral("10")},
        {"multiple clients", [] { return QString::number(HasMultipleClients()); }, QStringLiteral("1")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;

    // An unregistered current client gives a placeholder name, where GetClientNameForID raises for
    // an unknown ID.
    CurrentClientID = 42;
    EXPECT_EQ(GetCurrentClientName(), QStringLiteral("(Unknown)"));
    // The current client is shared by the whole process, and other tests expect it to be 1.
    CurrentClientID = 1;

    QStringList names;
    QList<int> ids;
    GetClientNames(names, ids, true);
    // Names come sorted, and each ID stands at the same index as its name. Row 9 is included
    // although it has no GUID; row 2 is left out.
    EXPECT_EQ(names, (QStringList{"50 Share", "50% Share", "Main Dataset", "Smith's Block"}));
    EXPECT_EQ(ids, (QList<int>{9, 8, 1, 7}));
    GetClientNames(names, ids, false);
    // Without the main dataset ID 1 drops out. The lists are refilled and not appended to, or the
    // four earlier IDs would still be there.
    EXPECT_EQ(ids, (QList<int>{9, 8, 7}));

    // The client list: rows with a GUID only, never the demonstration dataset, the main one on request.
    TClientList list;
    // Of the five rows, 9 has no GUID and 2 is the demonstration dataset, which leaves 8, 1 and 7
    // in name order.
    ASSERT_TRUE(GetClientList(list, true));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem(0)->Name, QStringLiteral("50% Share"));
    EXPECT_EQ(list.GetItem(1)->Name, QStringLiteral("Main Dataset"));
    EXPECT_TRUE(list.GetItem(1)->IsMain);
    EXPECT_EQ(list.GetItem(1)->DatasetCaption, QStringLiteral("Main Dataset"));
    EXPECT_EQ(list.GetItem(2)->MappingDatasetCaption, QStringLiteral("Client Mapping Dataset"));
    EXPECT_TRUE(list.GetItem(2)->Listed);
    GetClientList(list, false);
    // Two entries and not five: the second call replaces the contents of the list.
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(Register, TheContextAnswersFromTheRegisterAndTheRights)
{
    StandardRows();
    const int before = CurrentClientID;
    CurrentClientID = 7;
    // The value was assigned through MultiClient and is read back through AppContext, so both must
    // show the same current client.
    EXPECT_EQ(AppContext::CurrentClientID, 7);
    EXPECT_EQ(AppContext::CurrentClientName(), QStringLiteral("Smith's Block"));
    // Both values are tried, so that a fixed answer could not pass.
    for (const bool admin : {false, true}) {
        UserCaps::SetUserIsAdmin(admin);
        EXPECT_EQ(AppContext::UserIsAdmin(), admin);
    }
    UserCaps::ResetUserFlags();
    // The session user is ensured before its ID is read; the checks then want a positive number
    // that is the same through both routes.
    EnsureSessionUserID(false);
    EXPECT_GE(AppContext::SessionUserID(), 1);
    EXPECT_EQ(AppContext::SessionUserID(), SessionUserID());

    // Without the register's and the rights code's answers the context knows no name and no rights.
    Registry::Entry<AppContext::TClientNameSource>() = nullptr;
    Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr;
    EXPECT_EQ(AppContext::CurrentClientName(), QStringLiteral("(Unknown)"));
    EXPECT_FALSE(AppContext::UserIsAdmin());
    // Registering again brings the answers back, and leaves the context complete for the tests
    // that follow in the same process.
    RegisterContext();
    EXPECT_EQ(AppContext::CurrentClientName(), QStringLiteral("Smith's Block"));
    CurrentClientID = before;
}

TEST_F(Register, NewIDsSkipTheDemonstrationDataset)
{
    // IDs 1 and 2 are never handed out, so an empty register starts at 3. Above that the next ID
    // is the highest plus one and gaps are not filled: 1, 2 and 1200 give 1201.
    const struct {
        QList<int> rows;
        int next;
    } cases[] = {{{}, 3}, {{1}, 3}, {{1, 2}, 3}, {{2}, 3}, {{1, 2, 3}, 4}, {{1, 2, 1200}, 1201}};
    for (const auto &c : cases) {
        Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
        for (int id : c.rows)
            Row(id, QStringLiteral("C%1").arg(id), QStringLiteral("CLIENT%1.MDB").arg(id));
        EXPECT_EQ(GetNextClientBudgetID(), c.next);
    }
}

TEST_F(Register, PathsAndFileNamesWhateverTheirCaseInTheRegister)
{
    StandardRows();
    // On disk the files have other cases than the register's names: the one resolver finds them.
    Touch(Data + QStringLiteral("Vek.mdb"));
    // The register holds CLIENT7.MDB for this client, so the path can only be right if the name is
    // looked up on disk without regard to case.
    Touch(Data + QStringLiteral("Clients/Client7.mdb"));
    Touch(Data + QStringLiteral("Clients/map8.MDB"));
    // A negative ID asks for a mapping database, with the client ID added to -100000: -99993 is
    // the map of client 7, -99999 that of client 1. Clients 1 and 2 use the main map, and with
    // shared mapping data client 7 does too. Client 9 has no file on disk, so its path is built
    // from the register with a lower-case extension.
    const struct {
        int id;
        bool shared;
        QString path;
    } cases[] = {
        {1, false, Data + QStringLiteral("Vek.mdb")},
        {2, false, Data + QStringLiteral("Budgets/Budget1.mdb")},
        {7, false, Data + QStringLiteral("Clients/Client7.mdb")},
        {-99993, false, Data + QStringLiteral("Clients/MAP7.mdb")},
        {-99993, true, Data + QStringLiteral("Mapping.mdb")},
        {-99999, false, Data + QStringLiteral("Mapping.mdb")},
        {-99998, false, Data + QStringLiteral("Mapping.mdb")},
        {9, false, Data + QStringLiteral("Clients/CLIENT9.mdb")},
    };
    for (const auto &c : cases) {
        Global::SetSharedMappingData(c.shared);
        EXPECT_EQ(GetDBPathForClientID(c.id), c.path) << c.id << (c.shared ? " shared" : "");
    }
    // The flag is process-wide and the last case need not decide what follows; the next checks
    // expect client 7's own map.
    Global::SetSharedMappingData(false);
    // The second argument asks for the map under the plain client ID, and must give the same path
    // as GetMappingDBPathForClientID.
    EXPECT_EQ(GetDBPathForClientID(7, true), Data + QStringLiteral("Clients/MAP7.mdb"));
    EXPECT_EQ(GetMappingDBPathForClientID(7), Data + QStringLiteral("Clients/MAP7.mdb"));
    EXPECT_EQ(GetMappingDBPathForClientID(8), Data + QStringLiteral("Clients/map8.MDB"));
    // -99950 stands for client 50, which is not registered; the message names the client ID and
    // not the negative number.
    EXPECT_EQ(MessageOf([] { GetDBPathForClientID(-99950); }),
              QStringLiteral("I was unable to locate the details for Client ID #50"));

    // The number of the client file is carried over to the map, and the extension keeps its case:
    // client12.mdb gives MAP12.mdb and BUDGET3.MDB gives MAP3.MDB. The main and the demonstration
    // database share Mapping.mdb, whatever the case of their names.
    const struct {
        const char *name, *mapping;
    } names[] = {{"VEK.MDB", "Mapping.mdb"},  {"vek.mdb", "Mapping.mdb"},    {"Budget1.mdb", "Mapping.mdb"},
                 {"CLIENT7.MDB", "MAP7.MDB"}, {"client12.mdb", "MAP12.mdb"}, {"BUDGET3.MDB", "MAP3.MDB"}};
    for (const auto &n : names)
        EXPECT_EQ(GetMappingDBName(QString::fromLatin1(n.name)), QString::fromLatin1(n.mapping)) << n.name;
    // A name that fits none of these patterns raises instead of falling back on the main map.
    EXPECT_EQ(MessageOf([] { GetMappingDBName(QStringLiteral("Farm.mdb")); }),
              QStringLiteral("Farm.mdb is not a valid VEK Database Name - unable to assign mapping database."));

    // Private data mode: the register holds the folder and file relative to the private data folder.
    ClientPaths::SetPrivateDataMode(true);
    // The C++ escape puts one backslash into the register, so the look-up has to turn it into a
    // folder separator as well as match the file's case on disk.
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildMDB = 'North Farm\\VEK.MDB' WHERE ID = 7"),
         QStringLiteral("VEKCBLocal"));
    Touch(Data + QStringLiteral("North Farm/Vek.mdb"));
    EXPECT_EQ(GetDBPathForClientID(7), Data + QStringLiteral("North Farm/Vek.mdb"));
    // In this mode the map lies beside the client's database under the plain name Mapping.mdb,
    // with no Clients folder and no number.
    EXPECT_EQ(GetDBPathForClientID(-99993), Data + QStringLiteral("North Farm/Mapping.mdb"));
}

TEST_F(Register, MainClientIsAddedOnceUnderAFreeName)
{
    // Another client already holds the main dataset's usual name, so the row for ID 1 has to take
    // a numbered one.
    Row(5, QStringLiteral("Main Dataset"), QStringLiteral("CLIENT5.MDB"));
    EnsureMainClientExists();
    // The second call must find ID 1 present and add nothing, which the count of two rows
    // confirms.
    EnsureMainClientExists();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = 1"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("Main Dataset 1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientBudget"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChildType & '/' & ChildMDB FROM ClientBudget WHERE ID = 1"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("CLIENT/VEK.MDB"));
}

TEST_F(Register, CreatingAClientMakesItsDatabaseAndMapAfterTheHighestFileNumber)
{
    MakeMappingTemplate();
    StandardRows();
    // The highest number is 9, from a name in lower case, so the next file is number 10.
    // CLIENTX.MDB has no number and must not upset the count.
    for (const char *name : {"CLIENT1.MDB", "client9.mdb", "CLIENTX.MDB"})
        Touch(Data + QStringLiteral("Clients/") + QString::fromLatin1(name));
    TClientInfo info;
    // The outer blanks are there to be trimmed before the name is stored, and the apostrophe has
    // to survive the quoting in SQL.
    info.Name = QStringLiteral("  O'Neill Downs ");
    info.ContactFirstName = QStringLiteral("Pat");
    // The new ID is returned and also written back to info, together with a newly made GUID.
    const int id = CreateNewClient(info);
    EXPECT_EQ(id, 10);
    EXPECT_EQ(info.ClientID, 10);
    // 32 hexadecimal digits, four hyphens and two braces make 38 characters; the pattern below
    // also requires upper-case digits.
    EXPECT_EQ(info.GUID.size(), 38);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
            .match(info.GUID)
            .hasMatch());
    EXPECT_EQ(GetClientNameForID(10), QStringLiteral("O'Neill Downs"));
    // The duplicate check ignores case, like the look-up by name, so this spelling collides with
    // the client just made.
    EXPECT_EQ(MessageOf([] {
                  TClientInfo again;
                  again.Name = QStringLiteral("o'neill downs");
                  CreateNewClient(again);
              }),
              QStringLiteral("A client named \"o'neill downs\" already exists - unable to create a new one!"));

    QString name;
    // Works on the row that CreateNewClient added: it makes the client's database and its map and
    // hands back the name stored in the register. That name ends in .MDB while the files on disk
    // end in .mdb.
    CreateNewClientDB(10, name);
    EXPECT_EQ(name, QStringLiteral("CLIENT10.MDB"));
    EXPECT_TRUE(QFileInfo::exists(Data + QStringLiteral("Clients/CLIENT10.mdb")));
    EXPECT_TRUE(QFileInfo::exists(Data + QStringLiteral("Clients/MAP10.mdb")));
    EXPECT_EQ(GetDBPathForClientID(10), Data + QStringLiteral("Clients/CLIENT10.mdb"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserName & '|' & ParentMDB & '|' & ContactFirstName FROM ClientBudget "
                                    "WHERE ID = 10"),
                     QStringLiteral("VEKCBLocal")),
              Global::GetWindowsUserName() + QStringLiteral("|VEK.MDB|Pat"));

    // A failure leaves the name empty and the register as it was.
    ClientPaths::SetDataFolder(Dir() + QStringLiteral("/vek.db/not-a-folder"));
    // The name still holds CLIENT10.MDB from the call above, so an empty result shows that a
    // failure clears it. Client 9 already has a file name in its row, which must survive the
    // failed attempt.
    CreateNewClientDB(9, name);
    EXPECT_EQ(name, QString());
    // Data is put back at once; it is the folder the fixture's other paths are built on.
    ClientPaths::SetDataFolder(Data);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChildMDB FROM ClientBudget WHERE ID = 9"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("CLIENT9.MDB"));
}

TEST_F(Register, MappingDatabaseFromTheMainMapOrTheTemplateAsChosen)
{
    MakeMappingTemplate();
    StandardRows();
    // The main map must exist as a real database, since one of the choices may copy it.
    QFile::copy(Dir() + QStringLiteral("/prog/MappingTemplate.mdb"), Data + QStringLiteral("Mapping.mdb"));
    const struct {
        int choice;
        bool main;
    } cases[] = {{0, true}, {1, false}};
    for (const auto &c : cases) {
        // The map is removed before each case, so finding it afterwards shows that this call made
        // it.
        QFile::remove(Data + QStringLiteral("Clients/MAP7.mdb"));
        // The chooser refers to the loop's case and is valid only during this pass; the next pass
        // replaces it.
        Registry::Entry<MultiClient::TMapTemplateChooser>() = [&c] { return c.choice; };
        QString path;
        CreateMappingDBForClientID(7, true, path);
        EXPECT_EQ(path, Data + QStringLiteral("Clients/MAP7.mdb"));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    QFile::remove(Data + QStringLiteral("Clients/MAP7.mdb"));
    // 4 is neither of the known choices, and the call must raise instead of picking a source by
    // itself.
    Registry::Entry<MultiClient::TMapTemplateChooser>() = [] { return 4; };
    QString path;
    EXPECT_EQ(MessageOf([&path] { CreateMappingDBForClientID(7, true, path); }), QStringLiteral("ChooseMapTemplate"));
    // Without asking the template is taken.
    CreateMappingDBForClientID(7, false, path);
    // The chooser still answers 4, which raised a moment ago, so getting a file here shows that it
    // was not asked.
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(Register, DeletingAClientRemovesItsFilesAndRow)
{
    StandardRows();
    // The case differs from the register's CLIENT7.MDB, so deletion must resolve the name on disk
    // as the path look-ups do.
    Touch(Data + QStringLiteral("Clients/Client7.mdb"));
    Touch(Data + QStringLiteral("Clients/MAP7.MDB"));
    // Belongs to another client and must still be there after client 7 is deleted.
    Touch(Data + QStringLiteral("Clients/CLIENT9.MDB"));
    EXPECT_TRUE(DeleteClientDataset(7));
    EXPECT_FALSE(QFileInfo::exists(Data + QStringLiteral("Clients/Client7.mdb")));
    EXPECT_FALSE(QFileInfo::exists(Data + QStringLiteral("Clients/MAP7.MDB")));
    EXPECT_TRUE(QFileInfo::exists(Data + QStringLiteral("Clients/CLIENT9.MDB")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ID = 7"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("0"));
    // Files already gone are no reason to keep the row.
    EXPECT_TRUE(DeleteClientDataset(8));
    // Without the right to create clients nothing is deleted.
    Version::Flags().UseMultiClient = false;
    // A missing right is reported by a plain false, unlike a database in use, which shows a
    // message and aborts.
    EXPECT_FALSE(DeleteClientDataset(9));
    EXPECT_TRUE(QFileInfo::exists(Data + QStringLiteral("Clients/CLIENT9.MDB")));
}

TEST_F(Register, DeletionIsRefusedWhileTheDatabaseIsInUse)
{
    StandardRows();
    const QString file = Data + QStringLiteral("Clients/CLIENT9.MDB");
    QDir().mkpath(Data + QStringLiteral("Clients"));
    // A real database is needed here, because it is opened and queried; the empty files of Touch
    // would not do.
    SchemaFixture::CreateDatabase(QStringLiteral("VEK"), file);
    // Shows that creating the database left no hold on it, so the later answers come from the
    // opens made here.
    ASSERT_FALSE(TEngine::IsDatabaseFileInUse(file));
    const QString expected = QStringLiteral(
        "The Database could not be deleted because it is currently being accessed by you or someone else.");

    // Open here, through the data layer.
    {
        // The alias ties a name to the file, and the component reaches the file through that
        // alias, so it has to exist before Open.
        ovData::ovSession()->AddStandardAlias(QStringLiteral("Client9"), file);
        TovDatabase db;
        db.SetDatabaseName(QStringLiteral("Client9Local"));
        db.SetAliasName(QStringLiteral("Client9"));
        db.Open();
        // Reads a table through the component's database name, so the file has been used and not
        // only named.
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM Farms"), 0, QStringLiteral("Client9Local"));
        EXPECT_TRUE(TEngine::IsDatabaseFileInUse(file));
        EXPECT_THROW(DeleteClientDataset(9), EAbort);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Delete Client"));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
        EXPECT_EQ(Shell.Messages[0].Text, expected);
        EXPECT_TRUE(QFileInfo::exists(file));
        // The component is closed before the engine lets go of the file and the alias is dropped.
        // Attach is called for its result, which is what Detach takes.
        db.Close();
        TEngine::Instance().Detach(TEngine::Instance().Attach(file));
        ovData::ovSession()->DeleteAlias(QStringLiteral("Client9"));
    }
    // The first hold must be gone here, or the refusal below could not be put down to the other
    // process.
    EXPECT_FALSE(TEngine::IsDatabaseFileInUse(file));

    // Open in another process, which holds the lock the data layer takes.
    QProcess holder;
    // With --close the shell does not inherit the lock, so only the flock process holds it and
    // killing that process frees it. The echo runs after the lock is taken, so its output tells
    // the test that the file is now held.
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("--shared"), QStringLiteral("--close"), TEngine::LockFileName(file),
                  QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo locked; sleep 30")});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << "flock did not start";
    EXPECT_TRUE(TEngine::IsDatabaseFileInUse(file));
    EXPECT_THROW(DeleteClientDataset(9), EAbort);
    // The messages were not cleared after the first refusal, so this one brings the count to two.
    EXPECT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(file));
    // A refusal leaves the row as well as the file, so the client stays usable.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ID = 9"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("1"));
    holder.kill();
    // Waiting for the end of the process makes sure that the lock is released before the deletion
    // is tried again.
    holder.waitForFinished();

    EXPECT_TRUE(DeleteClientDataset(9));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Register, PrivateDataModeNeverDeletesOtherClientsFolders)
{
    // Here a client's files fill a folder, and deleting the client removes that folder. The rows
    // below therefore cover the paths where the folder would be the wrong one.
    ClientPaths::SetPrivateDataMode(true);
    Row(1, QStringLiteral("Main Dataset"), QStringLiteral("VEK.MDB"));
    Touch(Data + QStringLiteral("North/VEK.MDB"));
    Touch(Data + QStringLiteral("South/VEK.MDB"));
    Touch(Data + QStringLiteral("South/Deep/VEK.MDB"));
    Touch(Dir() + QStringLiteral("/outside/VEK.MDB"));
    Row(3, QStringLiteral("North"), QStringLiteral("North\\VEK.MDB"));
    // With no file name there is no folder to derive. Taken as a path below the data folder, the
    // empty text would mean the data folder itself.
    Row(4, QStringLiteral("Half made"), QString());
    Row(5, QStringLiteral("Deep"), QStringLiteral("South\\Deep\\VEK.MDB"));
    Row(6, QStringLiteral("Outside"), QStringLiteral("..\\outside\\VEK.MDB"));
    Row(7, QStringLiteral("Root"), QStringLiteral("VEK.MDB"));

    // A row whose database was never made (the add path failed): only the row goes, every folder stays.
    EXPECT_TRUE(DeleteClientDataset(4));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ID = 4"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("0"));
    for (const char *kept : {"North/VEK.MDB", "South/VEK.MDB", "South/Deep/VEK.MDB"})
        EXPECT_TRUE(QFileInfo::exists(Data + QString::fromLatin1(kept))) << kept;

    // Not a folder of its own directly in the private data folder: refused, row and files kept.
    for (int id : {5, 6, 7}) {
        SCOPED_TRACE(id);
        // Messages pile up over the loop, so each pass checks that exactly one was added.
        const int before = int(Shell.Messages.size());
        EXPECT_THROW(DeleteClientDataset(id), EAbort);
        EXPECT_EQ(int(Shell.Messages.size()), before + 1);
        EXPECT_EQ(Shell.Messages.last().Heading, QStringLiteral("Problem"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ID = %1").arg(id),
                         QStringLiteral("VEKCBLocal")),
                  QStringLiteral("1"));
    }
    EXPECT_TRUE(QFileInfo::exists(Data + QStringLiteral("South/Deep/VEK.MDB")));
    EXPECT_TRUE(QFileInfo::exists(Dir() + QStringLiteral("/outside/VEK.MDB")));

    // Its own folder goes with its files.
    EXPECT_TRUE(DeleteClientDataset(3));
    // The whole folder has to go and not just the database in it, while the neighbouring client's
    // folder stays.
    EXPECT_FALSE(QFileInfo::exists(Data + QStringLiteral("North")));
    EXPECT_TRUE(QFileInfo::exists(Data + QStringLiteral("South/VEK.MDB")));
}

TEST_F(Register, ClientFoldersKeepTheirIDsThroughTheClientListFile)
{
    ClientPaths::SetPrivateDataMode(true);
    // Three client folders, one with an ampersand in its name; the scan order is the folders' name order.
    for (const char *folder : {"Alpha & Sons", "Bravo", "Charlie"}) {
        QDir().mkpath(Data + QString::fromLatin1(folder));
        // All three databases are copies of one file, so nothing inside them tells the clients
        // apart before the first scan.
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QString::fromLatin1(folder) + QStringLiteral("/Vek.mdb")));
    }
    // Scans the data folder, fills the register and writes the client list file. New IDs start at
    // 3, so in name order the folders get 3, 4 and 5.
    PrepareListOfAvailableDatabases();
    const QString listFile = Dir() + QStringLiteral("/user/ClientData.xml");
    ASSERT_EQ(ClientDataFileName(), listFile);
    ASSERT_TRUE(QFileInfo::exists(listFile));
    // The list belongs in the user's data folder and must not be written beside the program.
    EXPECT_FALSE(QFileInfo::exists(Global::GetAppPath() + QStringLiteral("ClientData.xml")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM ClientBudget WHERE ChildName = 'Alpha & Sons'"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("3"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT ID FROM ClientBudget WHERE ChildName = 'Charlie'"), QStringLiteral("VEKCBLocal")),
        QStringLiteral("5"));
    // A scanned folder is stored with a forward slash, whereas rows with a backslash are accepted
    // as well, as the path and deletion tests show.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChildMDB FROM ClientBudget WHERE ID = 4"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("Bravo/Vek.mdb"));
    QFile f(listFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    // The ampersand must be escaped for the file to be readable as XML on the next scan. The
    // comparison ends at the opening brace because the GUID is new on every run.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<VEKClients>\r\n<Client><ID>3</ID><ChildMDB>Alpha &amp; Sons/Vek.mdb"
                                               "</ChildMDB><ChildName>Alpha &amp; Sons</ChildName><GUID>{")))
        << text.toStdString();

    // Each folder's database got a GUID of its own, which identifies it from now on.
    const QString guidBravo =
        Scalar(QStringLiteral("SELECT GUID FROM ClientBudget WHERE ID = 4"), QStringLiteral("VEKCBLocal"));
    // A full GUID with its braces; that it differs from client 3's shows the copies no longer
    // share an identity.
    EXPECT_EQ(guidBravo.size(), 38);
    EXPECT_NE(guidBravo,
              Scalar(QStringLiteral("SELECT GUID FROM ClientBudget WHERE ID = 3"), QStringLiteral("VEKCBLocal")));

    // A renamed folder keeps its ID; a new folder gets the highest ID + 1; the file loads again (with the "&").
    ASSERT_TRUE(QDir(Data).rename(QStringLiteral("Bravo"), QStringLiteral("Bravo Renamed")));
    QDir().mkpath(Data + QStringLiteral("Delta"));
    ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Delta/Vek.mdb")));
    // The second scan has to match the renamed folder by the GUID in its database, since its name
    // and path are new. Charlie still holds 5, the highest ID, so Delta gets 6.
    PrepareListOfAvailableDatabases();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM ClientBudget WHERE ChildName = 'Bravo Renamed'"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("4"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT ID FROM ClientBudget WHERE ChildName = 'Delta'"), QStringLiteral("VEKCBLocal")),
        QStringLiteral("6"));
    // Four folders give four rows, so the old name Bravo has not stayed behind as a client of its
    // own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientBudget"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("4"));
}

// A folder renamed in the file manager may hold any character; its client is registered under that name. A scan
// that fails part way leaves the register exactly as it was, never short of the clients after the failure.
TEST_F(Register, HostileFolderNamesAreRegisteredAndAFailedScanLeavesTheRegisterWhole)
{
    ClientPaths::SetPrivateDataMode(true);
    QStringList names = TestSupport::HostileNames();
    names.removeIf([](const QString &name) { return name.contains(u'/'); }); // no folder name holds one
    for (const QString &name : names) {
        QDir().mkpath(Data + name);
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + name + QStringLiteral("/Vek.mdb"))) << name.toStdString();
    }
    PrepareListOfAvailableDatabases();
    // The name is bound as a parameter, so the count does not depend on the quoting that these
    // names put to the test.
    const auto count = [](const QString &name) {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ChildName = :Name"),
                                   {{QStringLiteral("Name"), name}}, QStringLiteral("VEKCBLocal"));
        return q->Field(0)->AsInteger();
    };
    for (const QString &name : names) {
        EXPECT_EQ(count(name), 1) << name.toStdString();
        // The look-ups by name and by file must find the same row. They would not agree by both
        // failing either, since an unknown name gives -1 and an unknown file 0.
        EXPECT_EQ(GetClientIDForName(name), GetClientIDForChildMDB(name + QStringLiteral("/Vek.mdb")))
            << name.toStdString();
    }
    // The main dataset's row is made again ahead of every scan, outside it.
    const QString rows = QStringLiteral("SELECT ID, ChildName, GUID FROM ClientBudget WHERE ID <> 1 ORDER BY ID");
    // Takes the ID, name and GUID of each client as text, ordered by ID, so that two states of the
    // register can be compared as a whole.
    const auto registered = [&rows] {
        std::unique_ptr<TovQuery> q = dbUtil::OpenClientsAndBudgetsQuery(rows, false, dbUtil::ooReRaise);
        QStringList out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->Field(0)->AsString() + u'|' + q->Field(1)->AsString() + u'|' + q->Field(2)->AsString();
        return out;
    };
    const QStringList before = registered();
    // Makes sure that the comparison at the end is not between two empty or incomplete lists.
    ASSERT_EQ(before.size(), names.size());

    // A copy whose folder differs by a trailing blank names a client that exists already: that client fails.
    const QString copy = QStringLiteral("Back paddock ");
    QDir().mkpath(Data + copy);
    ASSERT_TRUE(QFile::copy(ClientFile(), Data + copy + QStringLiteral("/Vek.mdb")));
    EXPECT_ANY_THROW(PrepareListOfAvailableDatabases());
    // IDs, names and GUIDs must all be as before, so a failed scan may not leave rows removed,
    // renumbered or half added.
    EXPECT_EQ(registered(), before);
}

TEST_F(Register, QuotedLiteralsReachTheEngineAsTextAndTypedWildcardsStayLiteral)
{
    StandardRows();
    // This name and the next differ only where one has an underscore. Taken as a wildcard the
    // underscore would match both, so finding 10 alone shows that it was taken literally.
    Row(10, QStringLiteral("A_B"), QStringLiteral("CLIENT10.MDB"));
    Row(11, QStringLiteral("AxB"), QStringLiteral("CLIENT11.MDB"));
    // The client is named like the column. If the quoted text were read as a column name, the
    // condition would compare the column with itself and match every named row instead of only 12.
    Row(12, QStringLiteral("ChildName"), QStringLiteral("CLIENT12.MDB"));
    Row(13, QStringLiteral("Say \"hi\""), QStringLiteral("CLIENT13.MDB"));
    // Returns the matching IDs as one text in ascending order, so a case can state its whole
    // expected result, with an empty text for no match.
    const auto ids = [this](const QString &where) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenClientsAndBudgetsQuery(
            QStringLiteral("SELECT ID FROM ClientBudget WHERE ") + where + QStringLiteral(" ORDER BY ID"), false,
            dbUtil::ooReRaise);
        QStringList out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->Field(0)->AsString();
        return out.join(',');
    };
    using dbUtil::LikeLiteral;
    using dbUtil::Quote;
    // The bare pattern "50%" matches both 50% Share and 50 Share, giving 8,9. Passed through
    // LikeLiteral and followed by "*", the per cent sign must be present in the name, which leaves
    // 8. LikeLiteral is applied to the typed part only and comes before Quote; the program's own
    // "*" is added outside it, or it would lose its meaning too.
    const struct {
        QString where;
        QString ids;
    } cases[] = {
        // A text holding ' is written in double quotes: a string, never a column name.
        {QStringLiteral("ChildName = ") + Quote(QStringLiteral("Smith's Block")), QStringLiteral("7")},
        {QStringLiteral("ChildName = ") + Quote(QStringLiteral("ChildName")), QStringLiteral("12")},
        {QStringLiteral("ChildName = ") + Quote(QStringLiteral("Say \"hi\"")), QStringLiteral("13")},
        {QStringLiteral("ChildName LIKE ") + Quote(QStringLiteral("*'s*")), QStringLiteral("7")},
        // The program's own patterns keep their wildcards; a typed "%" or "_" matches only itself.
        {QStringLiteral("ChildName LIKE ") + Quote(QStringLiteral("50%")), QStringLiteral("8,9")},
        {QStringLiteral("ChildName LIKE ") + Quote(LikeLiteral(QStringLiteral("50%")) + QStringLiteral("*")),
         QStringLiteral("8")},
        {QStringLiteral("ChildName LIKE ") +
             Quote(QStringLiteral("*") + LikeLiteral(QStringLiteral("% Sh")) + QStringLiteral("*")),
         QStringLiteral("8")},
        {QStringLiteral("ChildName LIKE ") + Quote(LikeLiteral(QStringLiteral("A_B"))), QStringLiteral("10")},
        {QStringLiteral("ChildName LIKE ") + Quote(LikeLiteral(QStringLiteral("Smith's [*?#]"))), QString()},
        {QStringLiteral("ChildName LIKE ") + Quote(LikeLiteral(QStringLiteral("Smith's")) + QStringLiteral("*")),
         QStringLiteral("7")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ids(c.where), c.ids) << c.where.toStdString();
}
