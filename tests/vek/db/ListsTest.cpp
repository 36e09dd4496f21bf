// The lists data module and the database start-up over databases made from schema/.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/db/GlobalFixture.h"
#include "vek/animals/sa_DataMod.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/MapSQLs.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/livestock/LSData.h"
#include "vek/records/dbRecs.h"
#include "vek/shell/NotesDataModule.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Exercises the lists data module and the staged database start-up, and judges them by the global
// module pointers, the trace log and the messages the shell fixture catches. SetUp registers the
// aliases, points the settings at the local database and turns debug mode on before a test body
// runs, because several tests read the trace back. Trace drops the time stamps and Matching picks
// out the lines of interest, so that whole sequences can be compared. The modules, settings and
// handler are process-wide, so TearDown undoes them before the base fixture ends.
class ListsTest : public TGlobalFixture {
protected:
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        AddModuleAliases();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        dbUtil::DebugMode = true;
    }
    void TearDown() override
    {
        // The modules go first, while the aliases and the settings user they were made with are
        // still in place. The base TearDown comes last, mirroring SetUp.
        dBLists::FreeDataModules();
        // The first test stores a lambda that captures a local list by reference. Left registered,
        // it would write to a dead list as soon as a later test started the databases.
        Registry::Entry<dBLists::TCompanySettingsHandler>() = nullptr;
        RemoveModuleAliases();
        ConfigFiler::SetConfigUserName(QString(), false);
        TGlobalFixture::TearDown();
    }

    // The trace lines written so far, without their time stamps.
    static QStringList Trace()
    {
        QStringList lines;
        const QString text = QString::fromLatin1(TestSupport::FileBytes(dbUtil::DebugLogFileName()));
        for (const QString &line : text.split(QStringLiteral("\r\n"))) {
            // "d/m/yyyy hh:nn.ss " stamps first.
            const auto blank = line.indexOf(QLatin1Char(' '), line.indexOf(QLatin1Char(' ')) + 1);
            // The second blank ends the stamp, so "1/2/2024 10:15.30 Stage : Lists" becomes "Stage
            // : Lists". A line with fewer than two blanks, such as the empty piece after the last
            // line break, is kept whole.
            lines << (blank < 0 ? line : line.mid(blank + 1));
        }
        return lines;
    }
    // Keeps the matches in log order and trims them, so an indented trace line still equals its
    // plain text. The comparison is case-sensitive.
    static QStringList Matching(const QStringList &lines, const QString &part)
    {
        QStringList found;
        for (const QString &line : lines)
            if (line.contains(part))
                found << line.trimmed();
        return found;
    }
};

TEST_F(ListsTest, OpenDatabasesRunsTheStagesInOrderAndMakesEachModuleOnce)
{
    QList<int> companyOptions;
    Registry::Entry<dBLists::TCompanySettingsHandler>() = [&](int option) { companyOptions << option; };
    dBLists::OpenDatabases();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    const QStringList stages = {"Clients", "Lists", "Company Specific", "Recs", "Direct", "LSData", "Browse",
                                "LSBrowse", "Notes", "MapReps", "SingleAnimals"};
    QStringList expected;
    // Each stage is expected to trace its start and then its completion, with nothing of another
    // stage in between. Eleven stages give 22 lines, and comparing the full list catches a stage
    // that moved, ran twice or did not finish.
    for (const QString &stage : stages)
        expected << QStringLiteral("Stage : ") + stage << QStringLiteral("Stage : ") + stage + " - complete";
    EXPECT_EQ(Matching(Trace(), QStringLiteral("Stage : ")), expected);
    // Six creation lines are expected while nine modules are checked further down, so the number
    // of lines is not the number of modules. The pointer checks cover the ones that leave no such
    // line.
    EXPECT_EQ(Matching(Trace(), QStringLiteral("is NIL")),
              (QStringList{"DataModule is NIL - Creating new", "DataModule is NIL - Creating new",
                           "DataModule is NIL - Creating new", "LSData DataModule is NIL - Creating new",
                           "Browse DataModule is NIL - Creating new", "DataModule is NIL - Creating new"}));
    EXPECT_EQ(Matching(Trace(), QStringLiteral("Lists.OpenDatabases()")).size(), 2);
    EXPECT_EQ(companyOptions, QList<int>{2});
    ASSERT_NE(Lists, nullptr);
    // These are pointer comparisons: the two globals refer to the very databases the lists module
    // hands out, so their use is tied to that module's life.
    EXPECT_EQ(dBLists::MainDatabase, Lists->VekDatabase());
    EXPECT_EQ(dBLists::WorkDatabase, Lists->VekWorkDatabase());
    EXPECT_TRUE(MultiClient::GetMultiClient()->ClientsAndBudgets()->Connected());
    const QObject *modules[] = {Lists, Recs, Direct, LSData, Browse, LSBrowse, NotesDataModule, MapSQLs, dm};
    for (const QObject *module : modules) {
        ASSERT_NE(module, nullptr);
        // With the application object as parent, Qt would delete a module that is still alive when
        // the application object goes. Code that deletes one earlier has to clear its global
        // pointer as well.
        EXPECT_EQ(module->parent(), QCoreApplication::instance());
    }

    // A second call opens the register again and makes nothing new.
    QFile::remove(dbUtil::DebugLogFileName());
    // The log was just removed so that the counts below belong to the second call alone. Closing
    // the register by hand makes the later Connected check prove that the call opened it again.
    MultiClient::GetMultiClient()->ClientsAndBudgets()->Close();
    dBLists::OpenDatabases();
    EXPECT_TRUE(Matching(Trace(), QStringLiteral("is NIL")).isEmpty());
    EXPECT_EQ(Matching(Trace(), QStringLiteral("Stage : ")).size(), 22);
    // The globals are read afresh into a second array, because the first one holds copies of the
    // pointers and would not show a replaced module.
    const QObject *again[] = {Lists, Recs, Direct, LSData, Browse, LSBrowse, NotesDataModule, MapSQLs, dm};
    for (size_t i = 0; i < std::size(modules); ++i)
        EXPECT_EQ(again[i], modules[i]);
    EXPECT_TRUE(MultiClient::GetMultiClient()->ClientsAndBudgets()->Connected());
    EXPECT_FALSE(Global::ApplicationTerminated());
}

TEST_F(ListsTest, ARegisterThatCannotOpenStopsAtTheFirstStage)
{
    ovData::ovSession()->DeleteAlias(QStringLiteral("VEKClientsAndBudgets"));
    // Cleared beforehand so that the null check after the failed run shows that the first stage
    // did not assign it.
    dBLists::MainDatabase = nullptr;
    bool aborted = false;
    try {
        dBLists::OpenDatabases();
    } catch (const EAbort &) {
        aborted = true;
    }
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(Global::ApplicationTerminated());
    EXPECT_EQ(Lists, nullptr);
    EXPECT_EQ(dBLists::MainDatabase, nullptr);
    ASSERT_EQ(Shell.Messages.size(), 1);
    const VekMessage::TMessageRequest &m = Shell.Messages[0];
    EXPECT_EQ(m.Caption, QStringLiteral("Open Databases"));
    EXPECT_EQ(m.Heading, QStringLiteral("Error"));
    EXPECT_EQ(m.MsgKind, 0);
    EXPECT_EQ(m.Alignment, 2);
    // The fixed wording and the engine's closing words are checked separately, which leaves the
    // text between them free to vary.
    EXPECT_TRUE(m.Text.startsWith(QStringLiteral("Unable to open all the required databases!\n(At stage \"Clients\")"
                                                 "\n\nVEK cannot operate correctly until\nthis error is resolved.\n\n"
                                                 "Try a re-install of the application to ensure that everything is "
                                                 "configured properly.\n\nThe error was: \n\n")))
        << m.Text.toStdString();
    EXPECT_TRUE(m.Text.endsWith(QStringLiteral("'VEKClientsAndBudgets' not found"))) << m.Text.toStdString();
    const QStringList trace = Trace();
    // The trace shows how far the run got: the register's information line and the start of the
    // Clients stage, but no completion line and nothing about the main database.
    EXPECT_EQ(Matching(trace, QStringLiteral("CBDB Info : ")), QStringList{"CBDB Info : Mode=Microsoft JET"});
    EXPECT_TRUE(Matching(trace, QStringLiteral("VEKDB Info")).isEmpty());
    EXPECT_EQ(Matching(trace, QStringLiteral("Stage : ")), QStringList{"Stage : Clients"});
    EXPECT_EQ(Matching(trace, QStringLiteral("Lists.OpenDatabases()")).size(), 2);
}

TEST_F(ListsTest, MaxTransationAttemptsIsWrittenOnlyWhenAbsent)
{
    {
        // Constructing the module is what stores the default. A read with fallback -1 that returns
        // 10 proves the value was written, and the inner scope ends this module before a second
        // one meets a stored 3.
        TLists lists;
        EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("MaxTransationAttempts"), -1), 10);
        EXPECT_EQ(lists.InternalMachOps(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
    ConfigFiler::SetConfigInteger(4, QStringLiteral("MaxTransationAttempts"), 3);
    TLists lists;
    EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("MaxTransationAttempts"), -1), 3);
}

TEST_F(ListsTest, PostsThroughTheModuleDatabasesGetTheClientAndAURI)
{
    // The insert below uses a plain query and not this object, yet the module must be alive, as
    // the stamping of posted rows comes with its databases.
    TLists lists;
    MultiClient::CurrentClientID = 7;
    TovQuery query;
    query.SetDatabaseName(QStringLiteral("VekLocal"));
    query.SetSQL(QStringLiteral("SELECT * FROM Farms"));
    query.SetRequestLive(true);
    query.Open();
    query.Append();
    query.FieldByName(QStringLiteral("FarmID"))->SetAsInteger(1);
    query.FieldByName(QStringLiteral("Farm"))->SetAsString(QStringLiteral("Home"));
    // A deliberately wrong client: the stored row must show 7, the current client, so the value
    // given by the caller is overwritten on post.
    query.FieldByName(QStringLiteral("ClientID"))->SetAsInteger(99);
    query.Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ClientID FROM Farms WHERE FarmID = 1")), QStringLiteral("7"));
    EXPECT_NE(Scalar(QStringLiteral("SELECT URI FROM Farms WHERE FarmID = 1")), QStringLiteral("<null>"));

    // The module's own table, edited: ClientID follows the current client again.
    MultiClient::CurrentClientID = 8;
    lists.Farms()->Open();
    lists.Farms()->Edit();
    lists.Farms()->FieldByName(QStringLiteral("Farm"))->SetAsString(QStringLiteral("Hill"));
    lists.Farms()->Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ClientID & '/' & Farm FROM Farms WHERE FarmID = 1")),
              QStringLiteral("8/Hill"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ListsTest, SharedSettingsKeepTheirClientIDThroughTheModulePostHook)
{
    TLists lists;
    MultiClient::CurrentClientID = 7;
    // Both settings land in the same Config table. Number 6 stores under the shared ClientID -2
    // and number 3 under the current client 7, so the module's stamping on post must leave the -2
    // alone.
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    ConfigFiler::SetConfigInteger(6, QStringLiteral("SharedDone"), 1);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("ClientDone"), 1);
    ConfigFiler::CloseConfigDatabase(3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ClientID FROM Config WHERE [Domain] = 'SharedDone'")), QStringLiteral("-2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ClientID FROM Config WHERE [Domain] = 'ClientDone'")), QStringLiteral("7"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ListsTest, TheModuleDatasetsOpenAndCloseTogether)
{
    // Lists is still null at this point, so the call has to trace its early exit and return
    // without touching a dataset.
    dBLists::CloseAllListTables();
    EXPECT_EQ(Matching(Trace(), QStringLiteral("Lists")), QStringList{"Lists NOT initialised ... exiting"});
    // Stored in the global because CloseAllListTables takes no argument and works on Lists.
    // TearDown then frees it with the other modules.
    Lists = new TLists;
    for (TDBDataSet *dataSet : Lists->DataSets()) {
        // The cost repair queries are statements: nothing to open.
        if (dataSet->Name().startsWith(QLatin1String("Fix")) && dataSet->Name() != QLatin1String("FixLabrCosts"))
            continue;
        // FixLabrCosts is the exception among the names starting with "Fix": it can be opened and
        // must become active like the ordinary datasets.
        dataSet->Open();
        EXPECT_TRUE(dataSet->Active());
    }
    dBLists::CloseAllListTables();
    for (TDBDataSet *dataSet : Lists->DataSets())
        EXPECT_FALSE(dataSet->Active());
    EXPECT_EQ(Matching(Trace(), QStringLiteral("Lists.CloseAllListTables()")).size(), 2);
}

} // namespace
