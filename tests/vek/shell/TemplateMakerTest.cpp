// The program folder made from schema/ and the seed data: what a fresh installation starts from.

#include "lib/ovdata/DBAlias.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/MadeProgramFolder.h"
#include "tests/vek/support/QtPrint.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/shell/TemplateMaker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Made by this process, once: making the files costs many synchronous writes.
const QString &MadeHere()
{
    static QTemporaryDir dir(TestSupport::SandboxDir() + QStringLiteral("/program-XXXXXX"));
    static const QString folder = [] {
        TemplateMaker::MakeTemplates(TestSupport::SourcePath(QStringLiteral("schema")),
                                     TestSupport::SourcePath(QStringLiteral("resources/templates")), dir.path());
        return QString(dir.path() + QLatin1Char('/'));
    }();
    return folder;
}

// What the maker made, read by the tests of its contents: a copy of the folder the build made with the same code
// (each test runs in a process of its own). The files, the machine settings (which name the folder they were made
// in) and the made folder's spellings are checked on MadeHere().
const QString &Program()
{
    static QTemporaryDir dir(TestSupport::SandboxDir() + QStringLiteral("/program-XXXXXX"));
    static const QString folder = [] {
        CopyMadeProgramFolder(dir.path());
        return QString(dir.path() + QLatin1Char('/'));
    }();
    return folder;
}

QStringList Column(const QString &File, const QString &SQL)
{
    const QString alias = QStringLiteral("TemplateCheck");
    ovData::Initialise();
    ovData::ovSession()->AddStandardAlias(alias, File);
    QStringList values;
    {
        TovQuery query;
        query.SetDatabaseName(alias);
        query.SetSQL(SQL);
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            QStringList row;
            for (int i = 0; i < query.FieldCount(); ++i)
                row << query.Field(i)->AsString();
            values << row.join(QLatin1Char('|'));
        }
    }
    ovData::ovSession()->Close();
    ovData::ovSession()->DeleteAlias(alias);
    return values;
}

TEST(TemplateMaker, MakesEveryDatabaseAndTheSchemaFilesBesideTheProgram)
{
    for (const TemplateMaker::TTemplateFile &file : TemplateMaker::TemplateFiles())
        EXPECT_TRUE(QFileInfo(MadeHere() + file.FileName).size() > 0) << file.FileName.toStdString();
    for (const char *name : {"dbSchema.xml", "dbMapSchema.xml", "KestrabasedbSchema.xml"})
        EXPECT_EQ(TestSupport::FileBytes(MadeHere() + QString::fromLatin1(name)),
                  TestSupport::FileBytes(TestSupport::SourcePath(QStringLiteral("schema/") + QString::fromLatin1(name))));
    // The data folder's copy finds the files under the spellings the program uses.
    for (const char *name : {"VEK.mdb", "ClientsAndBudgets.mdb", "Mapping.mdb", "Budgets/Budget1.mdb"})
        EXPECT_TRUE(QFileInfo::exists(Global::ResolveDatabaseFileName(MadeHere() + QStringLiteral("Template/"),
                                                                      QString::fromLatin1(name))))
            << name;
    EXPECT_TRUE(QFileInfo::exists(Global::ResolveDatabaseFileName(MadeHere(), QStringLiteral("VekWork.mdb"))));
}

TEST(TemplateMaker, EveryClientsMapStoreStartsWithOneUserMapAndItsDefaultView)
{
    const QString userMaps = QStringLiteral(
        "SELECT Maps.Description, Views.Description, (SELECT Count(*) FROM Layers) FROM (Maps INNER JOIN ViewsMaps ON "
        "Maps.MapID = ViewsMaps.MapID) INNER JOIN Views ON Views.ViewID = ViewsMaps.ViewID WHERE Maps.MapType = 0");
    for (const char *store : {"Template/Mapping.mdb", "MappingTemplate.mdb"})
        EXPECT_EQ(Column(Program() + QString::fromLatin1(store), userMaps),
                  QStringList{QStringLiteral("User Map 1|Default View|16")})
            << store;
    EXPECT_EQ(Column(Program() + QStringLiteral("MappingDDF.mdb"), QStringLiteral("SELECT Count(*) FROM Maps")),
              QStringList{QStringLiteral("0")})
        << "the map definitions are no client's store";
}

TEST(TemplateMaker, RegisterHoldsTheMainAndTheDemonstrationDataset)
{
    EXPECT_EQ(Column(Program() + QStringLiteral("Template/ClientsAndBudgets.mdb"),
                     QStringLiteral("SELECT ID, ChildName, ChildMDB, ParentMDB, ChildType FROM ClientBudget ORDER BY ID")),
              QStringList({QStringLiteral("1|Main Dataset|VEK.MDB|VEK.MDB|CLIENT"),
                           QStringLiteral("2|Demonstration Data|BUDGET1.MDB|VEK.MDB|BUDGET")}));
    // The main dataset starts without farms; the demonstration data has two, with their paddocks.
    EXPECT_EQ(Column(Program() + QStringLiteral("Template/VEK.mdb"), QStringLiteral("SELECT Count(*) FROM Farms")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Column(Program() + QStringLiteral("Template/Budgets/Budget1.mdb"),
                     QStringLiteral("SELECT Farms.Farm, Count(*) FROM Farms INNER JOIN PdkStats ON "
                                    "PdkStats.FarmID = Farms.FarmID GROUP BY Farms.Farm ORDER BY Farms.Farm")),
              QStringList({QStringLiteral("Hilltop|3"), QStringLiteral("Riverside|3")}));
    EXPECT_EQ(Column(Program() + QStringLiteral("VEKQueries.mdb"),
                     QStringLiteral("SELECT Name FROM Countries WHERE CountryID = 3")),
              QStringList{QStringLiteral("United States")});
}

TEST(TemplateMaker, ClientDatabasesStartWithTheStandardUnitsOfTheMasterList)
{
    const QString sql = QStringLiteral("SELECT UnitID, Unit, [Type], Scale, IsMetric, IsImperial FROM Units WHERE UnitID IN "
                                       "(2, 11, 25, 41) ORDER BY UnitID");
    const QStringList master = Column(Program() + QStringLiteral("VEKQueries.mdb"), sql);
    EXPECT_EQ(master, (QStringList{"2|kg|M|1|True|False", "11|ha|A|10000|True|False", "25|ac|A|1|False|True",
                                   "41|Fed|A|4200|True|False"}));
    for (const char *client : {"Template/VEK.mdb", "Template/Budgets/Budget1.mdb"}) {
        EXPECT_EQ(Column(Program() + QLatin1String(client), sql), master) << client;
        EXPECT_EQ(Column(Program() + QLatin1String(client), QStringLiteral("SELECT Count(*) FROM Units")),
                  Column(Program() + QStringLiteral("VEKQueries.mdb"), QStringLiteral("SELECT Count(*) FROM Units")))
            << client;
    }
}

TEST(TemplateMaker, ClientDatabasesStartWithTheLivestockOperationsAndLivestockSwitchedOn)
{
    const QString sql = QStringLiteral("SELECT OperationID, PrimaryActivityID, Operation FROM Operations WHERE GroupID = 1 "
                                       "ORDER BY OperationID");
    const QStringList master = Column(Program() + QStringLiteral("VEKQueries.mdb"), sql);
    // Every operation the livestock wizard plans pages for, its record kind's activity number as its activity.
    EXPECT_EQ(master.size(), 23);
    for (const char *row : {"1153|1153|Livestock Movements", "1154|1154|Alter Mob Numbers", "1167|1167|Open Gates",
                            "1175|1175|Estimated Deaths", "1176|1176|Split and Join Mobs",
                            "1181|1181|Alter Mob Attributes", "1183|1183|Agistment"})
        EXPECT_TRUE(master.contains(QLatin1String(row))) << row;
    for (const char *client : {"Template/VEK.mdb", "Template/Budgets/Budget1.mdb"})
        EXPECT_EQ(Column(Program() + QLatin1String(client), sql), master) << client;
    // The edition has the livestock module; a new installation starts with its features on (Customise turns them
    // off).
    EXPECT_EQ(Column(Program() + QStringLiteral("Template/ClientsAndBudgets.mdb"),
                     QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'Livestock' AND ClientID = 0")),
              QStringList{QStringLiteral("1")});
}

// The system data steps that write the standard livestock types run once per installation, on the main dataset:
// the demonstration data brings its own, so that its categories' types exist and a new category can be given one.
TEST(TemplateMaker, DemonstrationDataHoldsTheLivestockTypesOfItsCategories)
{
    const QString demo = Program() + QStringLiteral("Template/Budgets/Budget1.mdb");
    EXPECT_EQ(Column(demo, QStringLiteral("SELECT TypeID, TypeName FROM LivestockTypes ORDER BY TypeID")),
              (QStringList{"0|Beef Cattle", "1|Sheep", "2|Horses", "3|Goats", "4|Pigs", "5|Dairy Cattle", "6|Deer",
                           "99|Other"}));
    EXPECT_EQ(Column(demo, QStringLiteral("SELECT C.Category, T.TypeName FROM LS_Categories AS C LEFT JOIN "
                                          "LivestockTypes AS T ON T.TypeID = C.LivestockType ORDER BY C.CatID")),
              (QStringList{"Sheep|Sheep", "Cattle|Beef Cattle"}));
}

TEST(TemplateMaker, ClientTemplateHoldsTheViewsTheStartUpReads)
{
    for (const char *view : {"ReminderSystems", "MachineryMostRecentService", "PaddockList"})
        EXPECT_EQ(Column(Program() + QStringLiteral("Template/VEK.mdb"),
                         QStringLiteral("SELECT Count(*) FROM ") + QString::fromLatin1(view)),
                  QStringList{QStringLiteral("0")})
            << view;
}

TEST(TemplateMaker, MachineSettingsKeepDataPerUserAndNameTheQueriesDatabase)
{
    TRegistryStore store(MadeHere() + QStringLiteral("registry-machine.db"));
    ASSERT_TRUE(store.IsOpen());
    EXPECT_EQ(store.ReadValue(QStringLiteral("Software\\Olvenmar\\VEK"), QStringLiteral("SharedData")),
              TRegValue::FromDWord(0));
    const auto queries = store.ReadValue(
        QStringLiteral("Software\\Vazi\\DirectAccess\\Configuration\\Aliases\\VEKQueries"), QStringLiteral("Path"));
    ASSERT_TRUE(queries.has_value());
    EXPECT_EQ(queries->ToString(), QDir(MadeHere()).absoluteFilePath(QStringLiteral("VEKQueries.mdb")));
    // Written again (a rebuild) it keeps what the program wrote meanwhile.
    ASSERT_TRUE(store.WriteValue(QStringLiteral("Software\\Olvenmar\\VEK"), QStringLiteral("FeatureMapping"),
                                 TRegValue::FromDWord(1)));
    TemplateMaker::WriteMachineSettings(MadeHere() + QStringLiteral("registry-machine.db"), MadeHere());
    EXPECT_EQ(store.ReadValue(QStringLiteral("Software\\Olvenmar\\VEK"), QStringLiteral("FeatureMapping")),
              TRegValue::FromDWord(1));
}

// Every module that runs beside livestock and several clients; none of the editions that leave livestock out or
// need a server.
TEST(TemplateMaker, ConfigurationFileHasEveryModuleThatRunsBesideLivestockAndSeveralClients)
{
    Global::SetProgramFolder(Program());
    Version::Flags() = Version::TVersionFlags();
    Version::ExtractVersionInfo();
    const Version::TVersionFlags flags = Version::Flags();
    Version::Flags() = Version::TVersionFlags();
    Global::SetProgramFolder(QString());
    EXPECT_TRUE(flags.UseMultiClient);
    EXPECT_TRUE(flags.UsePrecisionMaps);
    EXPECT_TRUE(flags.UseLivestock);
    for (const bool on : {flags.UseSA, flags.UseHarvestTests, flags.UseMacadamia, flags.UseDataMerging,
                          flags.UseCapitalPaddocks, flags.LivestockWithAnimals})
        EXPECT_TRUE(on);
    for (const bool off : {flags.UseViticulture, flags.UseCropOnly, flags.UseTalmerend, flags.EnterpriseOrMidTier,
                           flags.UseNet, flags.UseCentral, flags.UseConsumableInterfacing})
        EXPECT_FALSE(off);
    EXPECT_EQ(flags.ExeTarget, 0);
}

TEST(TemplateMaker, MissingSeedFileOrBrokenSchemaIsReported)
{
    QTemporaryDir seeds, out, schemas;
    const QString message = TestSupport::MessageOf([&] {
        TemplateMaker::MakeTemplates(TestSupport::SourcePath(QStringLiteral("schema")), seeds.path(), out.path());
    });
    EXPECT_TRUE(message.contains(QStringLiteral("VEKQueries.xml"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("missing"))) << message.toStdString();
    const QString noSchema = TestSupport::MessageOf([&] {
        TemplateMaker::MakeTemplates(schemas.path(), TestSupport::SourcePath(QStringLiteral("resources/templates")),
                                     out.path());
    });
    EXPECT_NE(noSchema, QStringLiteral("<no exception>"));
}

} // namespace

TEST(TemplateMaker, EverySeedFileOfADatabaseAddsItsRows)
{
    // Several seed files fill the standard reports: each later one keeps the earlier ones' rows.
    EXPECT_EQ(Column(Program() + QStringLiteral("VEKQueries.mdb"),
                     QStringLiteral("SELECT Report FROM StandardReports WHERE Report IN ('qrep_MC_CroppedAreas', "
                                    "'qrep_BatchUsageByChem', 'qrep_gsr') ORDER BY Report")),
              (QStringList{QStringLiteral("qrep_BatchUsageByChem"), QStringLiteral("qrep_gsr"),
                           QStringLiteral("qrep_MC_CroppedAreas")}));
}
