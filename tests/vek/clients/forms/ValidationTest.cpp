// Validation of the open client: the schema applied to a blank database file with the routines around it,
// the static-data import by time stamp, the scope options, the administrator rule, and every client in turn.
#include "tests/vek/clients/SwitchFixture.h"
#include "tests/vek/support/DamagedFile.h"
#include "vek/clients/Validation.h"
#include "lib/ovcont/ovProgress.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/db/GlobalPaths.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace MultiClient;

namespace {

class Validation : public TSwitchFixture {
protected:
    // Three master units in the queries database.
    void MasterUnits()
    {
        for (const char *row : {"(101, 'kg', 'Kilograms', 'M', 1)", "(102, 't', 'Tonnes', 'M', 1000)",
                                "(103, 'L', 'Litres', 'L', 1)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, [Type], Scale) VALUES ") +
                     QString::fromLatin1(row),
                 QStringLiteral("VEKQueriesLocal"));
    }
    // Clients 1, 3 and 4 ("Jones", open) in the register with their GUIDs: validated in the order Jones, Main
    // Dataset, Smith Pastoral.
    void ThreeClientsWithJonesOpen()
    {
        Register(4, QStringLiteral("Jones"), QStringLiteral("CLIENT4.MDB"));
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT4.MDB")));
        for (int id : {1, 3, 4})
            Exec(
                QStringLiteral("UPDATE ClientBudget SET GUID = '{00000000-0000-0000-0000-00000000000%1}' WHERE ID = %1")
                    .arg(id),
                QStringLiteral("VEKCBLocal"));
        ASSERT_TRUE(SwitchToDB(4, {soFastSwitch}, {}, nullptr));
    }
    void MappingXml(const char *Stamp, const char *Name)
    {
        QFile f(Prog + QStringLiteral("Mapping.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("<?xml version=\"1.0\"?>\r\n<root>\r\n  <parameters>\r\n    <TimeStamp>") + Stamp +
                "</TimeStamp>\r\n  </parameters>\r\n<tables>\r\n  <Maps>\r\n    <record>\r\n      <MapID>7</MapID>\r\n"
                "      <MapName>" +
                Name + "</MapName>\r\n    </record>\r\n  </Maps>\r\n</tables>\r\n</root>\r\n");
    }
    QString Mapping(const QString &SQL) { return Scalar(SQL, QStringLiteral("MappingLocal")); }
    // Client 3's file made blank and validated, the main dataset open again; its path.
    QString ValidatedClient3()
    {
        const QString file = Data + QStringLiteral("Clients/CLIENT3.MDB");
        [&] {
            ASSERT_TRUE(Global::CreateBlankMDB(file, true));
            ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr));
            ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
        }();
        return file;
    }
};

} // namespace

TEST_F(Validation, ABlankDatabaseFileGainsTheWholeSchemaAndTheDefaultRows)
{
    MasterUnits();
    ASSERT_TRUE(Global::CreateBlankMDB(Data + QStringLiteral("Clients/CLIENT3.MDB"), true));
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr)) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Tables of the main schema exist and the new database is marked as validated.
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM Farms")), QStringLiteral("0"));
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM PdkYearViewLayout")), QStringLiteral("0"));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false));
    // A new database has no old columns: the drops wait for a later application; the after-routine added the
    // units, each with a URI of its own.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("DropSAAllAnimalFields"), false));
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM Units WHERE ClientID = 0 AND UnitID IN (101, 102, 103)")),
              QStringLiteral("3"));
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(DISTINCT URI) FROM Units WHERE UnitID IN (101, 102, 103)")),
              QStringLiteral("3"));
    const QString trace = Trace();
    for (const char *line : {"begin Before VEK DDF", "end Before VEK DDF", "begin After VEK DDF", "end After VEK DDF",
                             "Closing local Config Table", "Preparing Default System Data"})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line;

    // The schema is current now: a second switch runs neither routine.
    ASSERT_TRUE(SwitchToDB(1, {}, {}, nullptr));
    QFile::remove(dbUtil::DebugLogFileName());
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr));
    EXPECT_FALSE(Trace().contains(QLatin1String("Before VEK DDF")));
    EXPECT_FALSE(Trace().contains(QLatin1String("After VEK DDF")));
    EXPECT_TRUE(Trace().contains(QLatin1String("Start Applying VEK Database Schema")));

    // Forced, both run: the drops once each, recorded in the client database.
    ValidateDatabases({vdForceDDF, vdVEKData}, nullptr);
    for (const char *step : {"DropSAAllAnimalFields", "DropSAAllAnimalCurrentFarm", "DropInvStockTakeObservedSOHGColumn",
                             "DropOverheadsSpreadMethodColumn"})
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QString::fromLatin1(step), false)) << step;
    EXPECT_TRUE(Trace().contains(QLatin1String("end After VEK DDF")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(Validation, ADamagedFileIsNamedWithItsTableAndLeftAsItIs)
{
    const QString file = ValidatedClient3();
    ASSERT_FALSE(HasFatalFailure());
    ZeroTablePage(file, QStringLiteral("ClientMachOps"));
    const QByteArray before = FileHash(file);
    Shell.TakeMessageTexts();
    ASSERT_TRUE(SwitchToDB(3, {soFastSwitch}, {}, nullptr));
    ValidateDatabases({vdForceDDF, vdVEKData}, nullptr);
    const QStringList shown = Shell.TakeMessageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The data file %1 is damaged, in its table ClientMachOps.")
                                        .arg(QDir::toNativeSeparators(file))))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("Restore Data Files")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(FileHash(file), before) << "nothing is written into the damaged file";
    // A sound file passes without a word.
    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    ValidateDatabases({vdForceDDF, vdVEKData}, nullptr);
    EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());
}

// Unforced, the open reads a file's header only; a file whose structure is older than the program's is checked
// whole as its structure is about to be written, and a damaged one is named and left as it is.
TEST_F(Validation, ADamagedFileWhoseStructureIsDueIsFoundBeforeItIsWritten)
{
    const QString file = ValidatedClient3();
    ASSERT_FALSE(HasFatalFailure());
    RawSQL(file, QStringLiteral("UPDATE ZDDFInfo SET VersionDate = 1"));
    ZeroTablePage(file, QStringLiteral("ClientMachOps"));
    const QByteArray before = FileHash(file);
    Shell.TakeMessageTexts();
    ASSERT_TRUE(SwitchToDB(3, {soFastSwitch}, {}, nullptr));
    QFile::remove(dbUtil::DebugLogFileName());
    ValidateDatabases({vdVEKData}, nullptr);
    const QStringList shown = Shell.TakeMessageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The data file %1 is damaged, in its table ClientMachOps.")
                                        .arg(QDir::toNativeSeparators(file))))
        << shown[0].toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(FileHash(file), before) << "nothing is written into the damaged file";
    EXPECT_FALSE(Trace().contains(QLatin1String("Before VEK DDF"))) << "the structure's own routines do not run";
}

TEST_F(Validation, StaticDataIsImportedOnceUntilTheFileIsNewer)
{
    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    MappingXml("20250101T10:00:00", "First");
    const QString file = Prog + QStringLiteral("Mapping.xml");
    ImportStaticData(file, QStringLiteral("MappingLocal"), QStringLiteral("Mapping"));
    EXPECT_EQ(Mapping(QStringLiteral("SELECT MapName FROM Maps WHERE MapID = 7")), QStringLiteral("First"));
    const QString stamp = Mapping(QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'MappingStaticData'"));
    EXPECT_NE(stamp, QStringLiteral("<none>"));

    // The same file again: nothing is imported.
    Exec(QStringLiteral("UPDATE Maps SET MapName = 'Changed'"), QStringLiteral("MappingLocal"));
    QFile::remove(dbUtil::DebugLogFileName());
    ImportStaticData(file, QStringLiteral("MappingLocal"), QStringLiteral("Mapping"));
    EXPECT_TRUE(Trace().contains(QLatin1String("Timestamp is up to date.")));
    EXPECT_EQ(Mapping(QStringLiteral("SELECT MapName FROM Maps WHERE MapID = 7")), QStringLiteral("Changed"));

    // A file stamped after the last import replaces the rows and updates the one stamp record.
    MappingXml("20990101T10:00:00", "Second");
    ImportStaticData(file, QStringLiteral("MappingLocal"), QStringLiteral("Mapping"));
    EXPECT_EQ(Mapping(QStringLiteral("SELECT MapName FROM Maps WHERE MapID = 7")), QStringLiteral("Second"));
    EXPECT_EQ(Mapping(QStringLiteral("SELECT COUNT(*) FROM Config WHERE Domain = 'MappingStaticData'")),
              QStringLiteral("1"));

    // A missing file is only traced; a user who is not an administrator imports nothing.
    QFile::remove(dbUtil::DebugLogFileName());
    ImportStaticData(Prog + QStringLiteral("None.xml"), QStringLiteral("MappingLocal"), QStringLiteral("None"));
    EXPECT_TRUE(Trace().contains(QLatin1String("Schema ") + Prog + QLatin1String("None.xml not found!")));
    UserCaps::SetUserIsAdmin(false);
    MappingXml("21000101T10:00:00", "Third");
    ImportStaticData(file, QStringLiteral("MappingLocal"), QStringLiteral("Mapping"));
    EXPECT_EQ(Mapping(QStringLiteral("SELECT MapName FROM Maps WHERE MapID = 7")), QStringLiteral("Second"));
}

TEST_F(Validation, ScopeOptionsAndTheAdministratorRule)
{
    ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    struct Case {
        const char *what;
        TValidateOptions options;
        bool admin, client, mapping, system;
    };
    const Case cases[] = {
        {"everything", {}, true, true, true, true},
        {"client only", {vdVEKData}, true, true, false, true},
        {"mapping only", {vdMappingData}, true, false, true, true},
        {"no schema, system data still", {vdBypassDDF}, true, false, false, true},
        {"no system data", {vdBypassSystemDataUpdates}, true, true, true, false},
        {"not an administrator", {}, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UserCaps::SetUserIsAdmin(c.admin);
        QFile::remove(dbUtil::DebugLogFileName());
        ValidateDatabases(c.options, nullptr);
        const QString trace = QFile::exists(dbUtil::DebugLogFileName()) ? Trace() : QString();
        EXPECT_EQ(trace.contains(QLatin1String("Start Applying VEK Database Schema")), c.client);
        EXPECT_EQ(trace.contains(QLatin1String("Start Applying Mapping Database Schema")), c.mapping);
        EXPECT_EQ(trace.contains(QLatin1String("SystemData.InitialiseSystemData()")), c.system);
    }
    bool all = false, vek = false, map = false;
    ValidateScope({vdVEKData, vdMappingData}, all, vek, map);
    EXPECT_FALSE(all);
    EXPECT_TRUE(vek && map);

    // A user who is not an administrator changes nothing in the global databases either.
    UserCaps::SetUserIsAdmin(false);
    QFile::remove(dbUtil::DebugLogFileName());
    ValidateGlobalDatabases({vdForceDDF});
    EXPECT_FALSE(QFile::exists(dbUtil::DebugLogFileName()) &&
                 Trace().contains(QLatin1String("MultiClient.ValidateGlobalDatabases()")));
}

TEST_F(Validation, AllClientsAreValidatedQuietlyThenThePreviousClientReturns)
{
    Register(4, QStringLiteral("Jones"), QStringLiteral("CLIENT4.MDB"));
    Register(5, QStringLiteral("Brown"), QStringLiteral("CLIENT5.MDB"));
    ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT4.MDB")));
    // Client 5's file is missing: it is traced and skipped.
    for (int id : {1, 3, 4, 5})
        Exec(QStringLiteral("UPDATE ClientBudget SET GUID = '{00000000-0000-0000-0000-00000000000%1}' WHERE ID = %1")
                 .arg(id),
             QStringLiteral("VEKCBLocal"));
    ASSERT_TRUE(SwitchToDB(4, {soFastSwitch}, {}, nullptr));
    QFile::remove(dbUtil::DebugLogFileName());
    ValidateAllClientDatabases({vdNoDDFProgressDisplay});
    EXPECT_EQ(CurrentClientID, 4);
    const QString trace = Trace();
    EXPECT_TRUE(trace.contains(QLatin1String("Processing 4 databases")));
    for (const char *line : {"Validating \"1 of 4 : Brown\"", "Validating \"2 of 4 : Jones\"",
                             "Validating \"3 of 4 : Main Dataset\"", "Validating \"4 of 4 : Smith Pastoral\""})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(trace.contains(QLatin1String("The database of client 5 was not found")));
    EXPECT_FALSE(Global::ApplicationTerminated());
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // With the progress window the same run happens inside it, and the window is closed afterwards.
    ASSERT_TRUE(SwitchToDB(3, {soFastSwitch}, {}, nullptr));
    QFile::remove(dbUtil::DebugLogFileName());
    ValidateAllClientDatabases({});
    EXPECT_EQ(CurrentClientID, 3);
    EXPECT_TRUE(Trace().contains(QLatin1String("Validating \"4 of 4 : Smith Pastoral\"")));
    EXPECT_FALSE(ovProgress::IsProgressVisible());
}

TEST_F(Validation, AProgressWindowsCancelLeavesTheClientsNotYetValidated)
{
    ASSERT_NO_FATAL_FAILURE(ThreeClientsWithJonesOpen());
    // A window that the user cancels once the first client is under way.
    QStringList shown;
    Registry::Entry<TValidationScreens>().ShowProgress = [&](const QString &Caption, const QString &Text,
                                                             TProgress &Progress, std::function<void()> Work) {
        shown << Caption << Text;
        QObject::connect(&Progress, &TProgress::textChanged, [&Progress](const QString &Now) {
            if (Now.startsWith(QLatin1String("1 of ")))
                Progress.cancel();
        });
        Work();
    };
    QFile::remove(dbUtil::DebugLogFileName());
    ValidateAllClientDatabases({});
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Validating Databases"), QStringLiteral("Retrieving Client List...")}));
    const QString trace = Trace();
    EXPECT_TRUE(trace.contains(QLatin1String("Validating \"1 of 3 : Jones\""))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QLatin1String("2 of 3")));
    EXPECT_EQ(CurrentClientID, 4);

    // Without a window the run is not shown, and nothing cancels it.
    Registry::Entry<TValidationScreens>().ShowProgress = nullptr;
    shown.clear();
    QFile::remove(dbUtil::DebugLogFileName());
    ValidateAllClientDatabases({});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(Trace().contains(QLatin1String("Validating \"3 of 3 : Smith Pastoral\"")));
    EXPECT_EQ(CurrentClientID, 4);
}

TEST_F(Validation, AbortInTheProgressWindowStopsBeforeTheNextClientAndEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(ThreeClientsWithJonesOpen());
    // The user presses Abort while the first client's data is being updated.
    int updated = 0;
    Registry::Entry<MultiClient::TSwitchServices>().InitialiseClientData = [&](TValidateOptions, TProgress *) {
        if (++updated == 1 && ovProgress::ProgressForm())
            ovProgress::ProgressForm()->btAbort->click();
    };
    QFile::remove(dbUtil::DebugLogFileName());
    EXPECT_THROW(ValidateAllClientDatabases({}), EAbort);
    const QString trace = Trace();
    EXPECT_TRUE(trace.contains(QLatin1String("Validating \"1 of 3 : Jones\""))) << trace.toStdString();
    EXPECT_EQ(updated, 2) << "the first client, then the switch back";
    // Neither the main dataset nor client 3 is opened after the abort.
    for (const char *line : {"Requested ID 1", "Requested ID 3", "Validating \"3 of 3"})
        EXPECT_FALSE(trace.contains(QLatin1String(line))) << line;
    EXPECT_EQ(CurrentClientID, 4);
    EXPECT_FALSE(ovProgress::IsProgressVisible());
}

TEST_F(Validation, GlobalDatabasesGetTheirSchemasAndStaticData)
{
    ASSERT_TRUE(QFile::copy(SchemaFixture::SchemaFile(QStringLiteral("Kestrabase")),
                            Prog + QStringLiteral("KestrabasedbSchema.xml")));
    const QString chemicals = Dir() + QStringLiteral("/kestrabase.db");
    ASSERT_TRUE(Global::CreateBlankMDB(chemicals, true));
    DBAlias::SetUserDatabaseAlias(QStringLiteral("KRNKestrabase"), chemicals);
    QFile f(Prog + QStringLiteral("VekQueries.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\r\n<root>\r\n  <parameters>\r\n    <TimeStamp>20250101T10:00:00</TimeStamp>\r\n"
            "  </parameters>\r\n<tables>\r\n  <Updates>\r\n    <record>\r\n      <UpdateName>Units1</UpdateName>\r\n"
            "      <Data1>kg</Data1>\r\n    </record>\r\n  </Updates>\r\n</tables>\r\n</root>\r\n");
    f.close();

    ValidateGlobalDatabases({vdBypassDDF});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Updates"), QStringLiteral("VEKQueriesLocal")),
              QStringLiteral("0"));

    ValidateGlobalDatabases({});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // The blank chemical database has its schema; the queries database its static rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ZDDFInfo"), QStringLiteral("KRNKestrabase")),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Data1 FROM Updates WHERE UpdateName = 'Units1'"),
                     QStringLiteral("VEKQueriesLocal")),
              QStringLiteral("kg"));
    const QString trace = Trace();
    for (const char *line : {"Start VEK ClientsAndBudgets Schema", "VEK Work Schema", "End VEK Queries Schema",
                             "End Kestrabase Schema"})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());

    // A damaged chemical database is named and left as it is; the others are validated.
    ZeroTablePage(chemicals, QStringLiteral("ZDDFInfo"));
    const QByteArray damaged = FileHash(chemicals);
    ValidateGlobalDatabases({vdForceDDF});
    const QStringList shown = Shell.TakeMessageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The data file %1 is damaged, in its table ZDDFInfo.")
                                        .arg(QDir::toNativeSeparators(chemicals))))
        << shown[0].toStdString();
    EXPECT_EQ(FileHash(chemicals), damaged);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
