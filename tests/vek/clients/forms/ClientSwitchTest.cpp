// Switching between clients on files made from schema/: the aliases, the open file, the caption and company
// settings, failed switches that put the previous client back, the register checks and the option sets.
#include "tests/vek/clients/SwitchFixture.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/db/GlobalPaths.h"
#include "vek/base/Scafold.h"
#include "vek/db/Settings.h"

#include <QFileInfo>

using namespace MultiClient;

namespace {

class TFakeMainWindow : public TMainWindowHooks {
public:
    QString Title;
    bool StatusBarShowing() const override { return false; }
    void ShowStatusBarProgress(int, int) override {}
    void HideStatusBarProgress() override {}
    QString Caption() const override { return Title; }
    void SetCaption(const QString &c) override { Title = c; }
};

class Switching : public TSwitchFixture {
protected:
    // Marks a client's own database so that a test can tell which file is open.
    void Mark(const QString &File, const QString &Name)
    {
        const QString alias = QStringLiteral("MarkTarget");
        ovData::ovSession()->AddStandardAlias(alias, File);
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 0, %1)").arg(dbUtil::QuoteSQLString(Name)),
             alias);
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(alias);
    }
    QString OpenFarm() { return Open(QStringLiteral("SELECT Farm FROM Farms")); }
};

} // namespace

TEST_F(Switching, OneToThreeAndBackRepointsTheAliasesAndAppliesTheClientState)
{
    Mark(Data + QStringLiteral("VEK.mdb"), QStringLiteral("Home"));
    Mark(Data + QStringLiteral("Clients/CLIENT3.MDB"), QStringLiteral("Smith"));
    TFakeMainWindow window;
    Scafold::SetScafoldForm(&window);
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = 'Quvo Station Holdings' WHERE ID = 1"),
         QStringLiteral("VEKCBLocal"));
    Version::Flags().UseLivestock = true;

    struct Step {
        int id;
        QString vek, mapping, farm, caption;
    };
    const Step steps[] = {
        {1, Data + "VEK.mdb", Data + "Mapping.mdb", "Home", "Quvo Station Holdings"},
        {3, Data + "Clients/CLIENT3.MDB", Data + "Clients/MAP3.MDB", "Smith", "Smith Pastoral"},
        {1, Data + "VEK.mdb", Data + "Mapping.mdb", "Home", "Quvo Station Holdings"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.id);
        ASSERT_TRUE(SwitchToDB(s.id, {}, {}, nullptr)) << Shell.TrapTexts().join('\n').toStdString();
        EXPECT_EQ(CurrentClientID, s.id);
        EXPECT_EQ(AliasFile("VEK"), s.vek);
        EXPECT_EQ(AliasFile("Mapping"), s.mapping);
        EXPECT_EQ(TMapManager::ClientID(), s.id);
        EXPECT_EQ(OpenFarm(), s.farm);
        EXPECT_TRUE(window.Title.contains(s.caption)) << window.Title.toStdString();
        // The company is client 1's business, whichever client is open.
        EXPECT_TRUE(CompanySettings::IsQuvo());
        EXPECT_TRUE(ProgramOptions::Flags().CattleStation);
        // The register row is copied into the client's own database.
        EXPECT_EQ(Open(QStringLiteral("SELECT ChildName FROM ClientBudget")),
                  s.id == 1 ? QStringLiteral("Quvo Station Holdings") : QStringLiteral("Smith Pastoral"));
        // Validation ran: the client database is marked as brought up to the main schema.
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false));
    }
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    const QString trace = Trace();
    EXPECT_TRUE(trace.contains(QLatin1String("MapManager ClientID set to : 3")));
    EXPECT_TRUE(trace.contains(QLatin1String("Switch Options : None")));
}

TEST_F(Switching, AFailedSwitchReturnsFalseAndLeavesThePreviousClientOpen)
{
    Mark(Data + QStringLiteral("VEK.mdb"), QStringLiteral("Home"));
    ASSERT_TRUE(SwitchToDB(1, {}, {}, nullptr));
    struct Case {
        const char *what;
        std::function<void()> arrange;
        bool shown; // the failure is shown in the error trap (a silent abort is not)
    };
    const Case cases[] = {
        {"database file missing", [this] { QFile::remove(Data + QStringLiteral("Clients/CLIENT3.MDB")); }, true},
        {"client data updates abort",
         [this] {
             ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT3.MDB")));
             Registry::Entry<MultiClient::TSwitchServices>().InitialiseClientData = [](TValidateOptions, TProgress *) {
                 Abort();
             };
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shell.Traps.clear();
        c.arrange();
        EXPECT_FALSE(SwitchToDB(3, {}, {}, nullptr));
        EXPECT_EQ(Shell.TrapTexts(),
                  c.shown ? QStringList{QStringLiteral("MultiClient.SetVekClient(): The database of client 3 was not "
                                                       "found: \"%1\"")
                                            .arg(GetDBPathForClientID(3))}
                          : QStringList());
        // The previous client is open and usable.
        EXPECT_EQ(CurrentClientID, 1);
        EXPECT_EQ(AliasFile("VEK"), Data + QStringLiteral("VEK.mdb"));
        EXPECT_EQ(AliasFile("Mapping"), Data + QStringLiteral("Mapping.mdb"));
        EXPECT_EQ(TMapManager::ClientID(), 1);
        EXPECT_EQ(OpenFarm(), QStringLiteral("Home"));
        dbUtil::ExecSQL(QStringLiteral("UPDATE Farms SET NearestTown = %1 WHERE FarmID = 1").arg(dbUtil::Quote(c.what)));
        EXPECT_EQ(Open(QStringLiteral("SELECT NearestTown FROM Farms")), QString::fromLatin1(c.what));
        EXPECT_FALSE(Global::ApplicationTerminated());
    }
    // A missing file is never made by the switch.
    Registry::Entry<MultiClient::TSwitchServices>() = {};
    QFile::remove(Data + QStringLiteral("Clients/CLIENT3.MDB"));
    EXPECT_FALSE(SwitchToDB(3, {}, {}, nullptr));
    EXPECT_FALSE(QFileInfo::exists(Data + QStringLiteral("Clients/CLIENT3.MDB")));
}

TEST_F(Switching, RegisterChecksCreateTheMainRowOrEndTheProgram)
{
    // A register without row 1: the main client's row is made with the main database's file name.
    Exec(QStringLiteral("DELETE FROM ClientBudget WHERE ID = 1"), QStringLiteral("VEKCBLocal"));
    ASSERT_TRUE(SwitchToDB(1, {}, {}, nullptr));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChildMDB & '|' & ChildName FROM ClientBudget WHERE ID = 1"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("VEK.MDB|Main Dataset"));
    EXPECT_EQ(GetDBPathForClientID(1), Data + QStringLiteral("VEK.mdb"));
    EXPECT_EQ(AliasFile("VEK"), Data + QStringLiteral("VEK.mdb"));

    // Multi-client: an unknown ID opens the main client.
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr));
    ASSERT_TRUE(SwitchToDB(42, {soFastSwitch}, {}, nullptr));
    EXPECT_EQ(CurrentClientID, 1);

    // Closing: a missing row switches nothing.
    ASSERT_TRUE(SwitchToDB(3, {soFastSwitch}, {}, nullptr));
    EXPECT_FALSE(SwitchToDB(42, {soAppIsClosing}, {}, nullptr));
    EXPECT_EQ(CurrentClientID, 3);
    EXPECT_TRUE(Trace().contains(QLatin1String("Application is closing ... exiting")));

    // A single-client installation: ID 7 has no row. Quietly the caller gets the exception ...
    Version::Flags().UseMultiClient = false;
    const QString expected = QStringLiteral("Unable to select your VEK Database?! (ID 7)");
    EXPECT_EQ(TestSupport::MessageOf([] { SwitchToDB(7, {soQuiet}, {}, nullptr); }), expected);
    EXPECT_FALSE(Global::ApplicationTerminated());
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // ... otherwise the program ends after the fatal message.
    EXPECT_THROW(SwitchToDB(7, {}, {}, nullptr), EAbort);
    EXPECT_TRUE(Global::ApplicationTerminated());
    ASSERT_EQ(Shell.Messages.size(), 1);
    const VekMessage::TMessageRequest &m = Shell.Messages[0];
    EXPECT_EQ(m.Caption, QStringLiteral("Fatal Error!"));
    EXPECT_EQ(m.Heading, QStringLiteral("Problem"));
    EXPECT_EQ(m.MsgKind, VekMessage::mkError);
    EXPECT_EQ(m.Text, QStringLiteral("Unable to select database - ") + expected + QStringLiteral("\r\n\r\nPath : ") +
                          RegisterFile() + QStringLiteral("\r\n\r\nVEK will now exit."));
    EXPECT_EQ(Global::BusyCount(), 0);
}

TEST_F(Switching, FastAndClosingSwitchesLeaveOutTheirSteps)
{
    TFakeMainWindow window;
    Scafold::SetScafoldForm(&window);
    int clientData = 0;
    Registry::Entry<MultiClient::TSwitchServices>().InitialiseClientData = [&](TValidateOptions, TProgress *) {
        ++clientData;
    };
    struct Case {
        const char *what;
        TSwitchOptions options;
        bool validated, caption, clientData, map;
    };
    const Case cases[] = {
        {"full", {}, true, true, true, true},
        {"fast", {soFastSwitch}, false, false, false, true},
        {"closing", {soAppIsClosing}, false, false, false, false},
        {"no validation", {soBypassValidate}, false, true, true, true},
        {"no caption, no client data", {soBypassSetMainFormCaption, soBypassInitClientData}, true, false, false, true},
        {"no mapping", {soBypassMappingDataLoad}, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
        QFile::remove(dbUtil::DebugLogFileName());
        window.Title.clear();
        clientData = 0;
        TMapManager::SetClientID(0);
        ASSERT_TRUE(SwitchToDB(3, c.options, {}, nullptr));
        EXPECT_EQ(CurrentClientID, 3);
        EXPECT_EQ(AliasFile("VEK"), Data + QStringLiteral("Clients/CLIENT3.MDB"));
        const QString trace = Trace();
        EXPECT_EQ(trace.contains(QLatin1String("MultiClient.ValidateDatabases()")), c.validated);
        EXPECT_EQ(!window.Title.isEmpty(), c.caption);
        EXPECT_EQ(clientData, c.clientData ? 1 : 0);
        EXPECT_EQ(trace.contains(QLatin1String("FarmMap.PrepareVEKMapping()")), c.map);
        EXPECT_EQ(TMapManager::ClientID(), c.options.Contains(soBypassMappingDataLoad) ? 0 : 3);
    }
}

TEST_F(Switching, WithoutTheMapAndTheShellRegisteredASwitchLeavesOutTheirSteps)
{
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = 'Quvo Station Holdings' WHERE ID = 1"),
         QStringLiteral("VEKCBLocal"));
    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    CompanySettings::ClearCompanySwitches();
    TMapManager::SetClientID(0);
    Registry::Entry<TSwitchScreens>() = {};
    Registry::Entry<dBLists::TCompanySettingsHandler>() = nullptr;
    QFile::remove(dbUtil::DebugLogFileName());
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr)) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(CurrentClientID, 3);
    EXPECT_EQ(AliasFile("VEK"), Data + QStringLiteral("Clients/CLIENT3.MDB"));
    EXPECT_FALSE(Trace().contains(QLatin1String("FarmMap.PrepareVEKMapping()")));
    EXPECT_EQ(TMapManager::ClientID(), 0);
    EXPECT_FALSE(CompanySettings::IsQuvo());

    // Registered as at start-up, the same switch reaches them.
    FarmMap::Register();
    CompanySettings::RegisterCompanySettingsHandler();
    QFile::remove(dbUtil::DebugLogFileName());
    ASSERT_TRUE(SwitchToDB(1, {}, {}, nullptr));
    EXPECT_TRUE(Trace().contains(QLatin1String("FarmMap.PrepareVEKMapping()")));
    EXPECT_EQ(TMapManager::ClientID(), 1);
    EXPECT_TRUE(CompanySettings::IsQuvo());
}

TEST_F(Switching, OptionTextsAndTheUserHelpers)
{
    EXPECT_EQ(SwitchOptionsToText({}), QStringLiteral("None"));
    EXPECT_EQ(SwitchOptionsToText({soFastSwitch, soQuiet}), QStringLiteral("soFastSwitch, soQuiet"));
    EXPECT_EQ(SwitchOptionsToText(TSwitchOptions::FromBits(0x1FFF | 0x8000)),
              QStringLiteral("soBypassValidate, soFastSwitch, soAppIsClosing, soBypassWriteFeatures, "
                             "soBypassRefreshFarmFilter, soBypassRefreshActiveActivities, soBypassSetMainFormCaption, "
                             "soBypassMappingDataLoad, soBypassRefreshUnits, soBypassInitUserData, "
                             "soBypassInitClientData, soQuiet, soBypassSetMainPanelNil, Unknown Option (15)"));
    EXPECT_EQ(ValidateOptionsToText({}), QStringLiteral("None"));
    EXPECT_EQ(ValidateOptionsToText(TValidateOptions::FromBits(0x7FF | 0x800)),
              QStringLiteral("vdVEKData, vdMappingData, vdForceDDF, vdForceDataUpdates, vdBypassDDF, "
                             "vdBypassSystemDataUpdates, vdNoDDFProgressDisplay, vdDoDBUpgrade, "
                             "vdBypassPreDDFRoutines, vdBypassPostDDFRoutines, vdCheckEveryPage, Unknown Option (11)"));

    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    struct Case {
        const char *value;
        int expected;
    };
    for (const Case &c : {Case{nullptr, 9}, Case{"15", 15}, Case{"x", 9}}) {
        Exec(QStringLiteral("DELETE FROM Config WHERE Domain = 'DefUserClient'"), QStringLiteral("VekLocal"));
        if (c.value)
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO Config (Domain, UserName, Value1) VALUES ('DefUserClient', '', "
                                           "'%1')")
                                .arg(QLatin1String(c.value)));
        EXPECT_EQ(GetUserDefaultClient(9), c.expected) << (c.value ? c.value : "none");
    }

    // The report farm filter of user 0: the farms of the clients assigned to the user, and nobody else's rows
    // touched.
    for (const char *sql : {"INSERT INTO ClientBudget (ID, ChildName) VALUES (12, 'Twelve')",
                            "INSERT INTO ClientBudget (ID, ChildName) VALUES (15, 'Fifteen')",
                            "INSERT INTO UserClients (UserID, ClientID) VALUES (0, 12)",
                            "INSERT INTO UserClients (UserID, ClientID) VALUES (5, 15)",
                            "INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (40, 12, 'North')",
                            "INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (41, 12, 'South')",
                            "INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (50, 15, 'East')",
                            "INSERT INTO rptFarmFilter (ClientID, UserID, Filter) VALUES (1, 0, 99)",
                            "INSERT INTO rptFarmFilter (ClientID, UserID, Filter) VALUES (15, 5, 50)"})
        dbUtil::ExecSQL(QString::fromLatin1(sql));
    FillFarmFilterForUser();
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM rptFarmFilter WHERE UserID = 0 AND ClientID = 12 AND Filter IN "
                                  "(40, 41)")),
              QStringLiteral("2"));
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM rptFarmFilter")), QStringLiteral("3"));
}

TEST_F(Switching, EnterpriseModeIsRefused)
{
    Version::Flags().UseEnterprise = true;
    EXPECT_EQ(TestSupport::MessageOf([] { SwitchToClient(1, {soQuiet}, {}, nullptr); }),
              QStringLiteral("The enterprise and mid-tier editions are not available in this program: they need a "
                             "database server and a user log-in."));
    EXPECT_FALSE(SetVekClient(1, {}, {}, nullptr));
}

TEST_F(Switching, DatabasesWithoutAGUIDGetOneAndTheRegisterKeepsIt)
{
    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    EnsureDatabasesHaveGUID();
    const QString guid = Scalar(QStringLiteral("SELECT GUID FROM ClientBudget WHERE ID = 3"), QStringLiteral("VEKCBLocal"));
    EXPECT_EQ(guid.size(), 38) << guid.toStdString();
    EXPECT_EQ(CurrentClientID, 3);
    EXPECT_EQ(Open(QStringLiteral("SELECT GUID FROM Formulae")), guid);
    // A second run finds nothing to do.
    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    EnsureDatabasesHaveGUID();
    EXPECT_EQ(CurrentClientID, 1);
}

TEST_F(Switching, PrivateDataOpensTheUsersLowestClientForTheMainOne)
{
    ClientPaths::SetPrivateDataMode(true);
    Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
    Register(5, QStringLiteral("Later"), QStringLiteral("Later/VEK.MDB"));
    Register(4, QStringLiteral("Smith"), QStringLiteral("Smith/VEK.MDB"));
    QDir().mkpath(Data + QStringLiteral("Smith"));
    ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Smith/VEK.MDB")));
    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr)) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(CurrentClientID, 4);
    EXPECT_EQ(AliasFile("VEK"), Data + QStringLiteral("Smith/VEK.MDB"));
    EXPECT_TRUE(QFileInfo::exists(Data + QStringLiteral("Smith/Mapping.mdb")));

    Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
    EXPECT_EQ(TestSupport::MessageOf([] { SwitchToDB(0, {soQuiet}, {}, nullptr); }),
              QStringLiteral("You have not been assigned any datasets - please contact your system administrator."));
    ClientPaths::SetPrivateDataMode(false);
    int id = 1;
    EXPECT_EQ(TestSupport::MessageOf([&] { CreateMainDatasetRecordForUser(id); }),
              QStringLiteral("Unable to select your VEK Database?! (ID 1)"));
}
