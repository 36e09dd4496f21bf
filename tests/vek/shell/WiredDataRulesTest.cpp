// Data rules of the areas as the program wires them (StartupServices::Connect()), on databases made from schema/:
// the names a user may type reach the statements as they are, cuts to a column keep whole characters, a new mob
// is offered where the lists look for it, a staff member's deletion keeps the paddocks' observations, the batch
// picker knows every tracked kind, the daily weather rebuild writes its days, the SQL functions keep the
// program's clock, and the import pairs are saved all or none.

#include "tests/support/HostileNames.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/reports/ReportFavourites.h"
#include "vek/StartupServices.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/BulkTables.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/ImportMappings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/MixStore.h"
#include "vek/entry/PickBatchNos.h"
#include "vek/entry/panels/FertBlend.h"
#include "vek/inventory/InvStock.h"
#include "vek/livestock/LSCategoryEdit.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/machinery/Project.h"
#include "vek/machinery/WorkListRecords.h"
#include "vek/paddocks/PdkRegister.h"
#include "vek/paddocks/forms/AreaPanelPrivate.h"
#include "vek/shell/ProgramSettings.h"
#include "vek/shell/ScafoldCommands.h"

#include <QDate>

namespace CF = CroppingFixture;
namespace LF = LivestockFixture;

namespace {

// Fixture for tests that need the program's services wired on top of the test databases. The base
// fixture brings up the data and the scripted shell, SetUp() wires the services over it, and
// TearDown() clears the process-wide state a test may have changed. The static helpers run SQL
// with bound names, run a single client data step, and turn a mob list into codes that can be
// compared.
class WiredData : public TVekDataFixture {
protected:
    // The base comes first, then the wiring. The test clock goes into the registry after
    // Connect(), so it is the one in place when the test body runs.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        StartupServices::Connect();
        // Every call returns a slightly later time: noon on 1 August 2024 plus 1e-8 of a day, just
        // under a millisecond, per call. Two stamps taken in turn therefore differ, while the date
        // stays the same for some 50 million calls. The counter lives in the stored closure, so
        // each test starts again from zero.
        Registry::Entry<dbUtil::TClock>() = [tick = 0]() mutable {
            return SysUtils::QDateToDateTime(QDate(2024, 8, 1)) + 0.5 + 1e-8 * ++tick;
        };
        // The wizard data and the sequenced tables live outside the fixture object. They are
        // dropped here as well as in TearDown(), so a test starts without them whatever ran
        // earlier in the process.
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
    }
    // State of the single features goes first, while the databases and the wired services still
    // stand. The base then takes its part down, and the registry with the wiring and the test
    // clock is emptied only after that.
    void TearDown() override
    {
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        // Frees the rules that the batch picker test creates and does not free itself.
        BatchNoTracking::FreeInventoryBatchNoTracking();
        dbUtil::ClearTableListCaches();
        // Some tests switch UseMultiClient on and leave it on. Assigning a default value here
        // keeps that flag from reaching the next test.
        Version::Flags() = {};
        TVekDataFixture::TearDown();
        Registry::Reset();
        ScafoldCommands::ResetScreens();
    }
    // Names go in as bound parameters and not as SQL text, so a quote or another special character
    // in a name cannot change the statement. Without a third argument the statement runs on
    // VekLocal, the client's own data; the client register has to be named.
    static void Bound(const QString &SQL, const dbUtil::TBoundValues &Values,
                      const QString &Database = QStringLiteral("VekLocal"))
    {
        dbUtil::ExecBoundSQL(SQL, Values, Database);
    }
    // Runs the client data update step of that name, as the update runner lists it under the conditions.
    static void RunClientDataStep(const char *Name, const ClientData::TClientDataConditions &Conditions)
    {
        // The list depends on the conditions, so a step whose condition is off may be absent from
        // it. Only the step asked for is run, without the ones listed before it.
        const DataUpdates::TUpdateStepList steps = ClientData::BuildClientDataSteps({}, Conditions);
        const auto step = std::find_if(steps.begin(), steps.end(),
                                       [Name](const auto &s) { return s.Name == QLatin1String(Name); });
        // Stops before the end iterator is dereferenced. A fatal assertion leaves only this
        // helper: the test is marked failed, but its body goes on after the call.
        ASSERT_NE(step, steps.end()) << Name;
        step->Proc();
    }
    // The data made, the farm filter is read as the program reads it when a client opens.
    static void Built() { FarmFilterServices::RefreshFarmFilter(); }
    // Keeps the order of the list, so comparing two results also compares their order. Items that
    // carry no mob are skipped, as their pointer is null.
    static QStringList MobCodes(const LSStockingQueries::TMobPdkList &List)
    {
        QStringList codes;
        for (const auto &item : List.Items)
            if (item.Mob)
                codes << item.Mob->MobCode;
        return codes;
    }
};

// A clef: one character outside the basic plane, two UTF-16 units.
const QString kClef = QString::fromUtf8("\xF0\x9D\x84\x9E");

} // namespace

// Takes the mobs listed under the original farm and category names as the yardstick, then renames
// the same two rows again and again. Since only the names change, each new name must bring back
// exactly the same mobs.
TEST_F(WiredData, MobListsTakeFarmAndCategoryNamesOfAnyKind)
{
    LF::Build();
    Built();
    using namespace LSStockingQueries;
    // Both filters are passed by name, not by ID, which is why a name with special characters
    // matters here. Each call narrows by one filter and passes the "all" marker for the other.
    const auto listed = [](const QString &Farm, const QString &Category) {
        TMobPdkListOptions options;
        options.AtDate = SysUtils::QDateToDateTime(QDate(2024, 8, 1));
        options.Farm = Farm;
        options.Category = Category;
        return FillMobPdkList(mtStringList, options);
    };
    const QString sheep = Scalar(QStringLiteral("SELECT Category FROM LS_Categories WHERE CatID = %1").arg(LF::CatSheep));
    const QStringList byFarm = MobCodes(listed(LF::FarmRiverName, AllCategories));
    const QStringList byCategory = MobCodes(listed(AllFarmsMarker, sheep));
    // Without these two checks a filter that finds nothing would pass the whole loop, as an empty
    // list equals an empty list.
    ASSERT_FALSE(byFarm.isEmpty());
    ASSERT_FALSE(byCategory.isEmpty());
    for (const QString &name : TestSupport::HostileNames()) {
        SCOPED_TRACE(name.toStdString());
        Bound(QStringLiteral("UPDATE Farms SET Farm = :Name WHERE FarmID = %1").arg(LF::FarmRiver),
              {{QStringLiteral("Name"), name}});
        Bound(QStringLiteral("UPDATE LS_Categories SET Category = :Name WHERE CatID = %1").arg(LF::CatSheep),
              {{QStringLiteral("Name"), name}});
        // Cleared on every pass, so the check at its end speaks only of the two lists filled under
        // this name.
        Shell.Messages.clear();
        EXPECT_EQ(MobCodes(listed(name, AllCategories)), byFarm);
        EXPECT_EQ(MobCodes(listed(AllFarmsMarker, name)), byCategory);
        EXPECT_TRUE(Shell.Messages.isEmpty());
    }
}

// Checks the new row's Yes/No columns and their effect on the list together: the mob is offered
// while the flags hold False, disappears when they are NULL, and comes back once the data step has
// run.
TEST_F(WiredData, AMobJustAddedIsOfferedWhereAgistedMobsAreLeftOut)
{
    LF::Build();
    Built();
    LSMobConfig::TMobDetails mob;
    mob.MobCode = QStringLiteral("NEW1");
    mob.SexCode = QStringLiteral("F");
    mob.Year = QStringLiteral("2023");
    mob.CatID = LF::CatSheep;
    mob.SubCatID = QStringLiteral("A");
    mob.Nickname = TestSupport::HostileNames().first();
    mob.NumStart = 30;
    mob.Created = SysUtils::QDateToDateTime(QDate(2024, 8, 1));
    const int id = LSMobConfig::AddMob(mob);
    // The flags must be stored as False, not left NULL. The list below tells the two apart,
    // although both could be read as "not agisted".
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT OnAgistment, TransferedIN, InternalAgistment FROM LS_MobsList WHERE "
                                       "MobID = %1")
                            .arg(id)),
              QStringList{"False|False|False"});
    LSStockingQueries::TMobPdkListOptions options;
    options.AtDate = mob.Created;
    options.ExcludeAgisted = true;
    EXPECT_TRUE(MobCodes(LSStockingQueries::FillMobPdkList(LSStockingQueries::mtStringList, options)).contains("NEW1"));

    // Rows written before the Yes/No defaults hold NULL until the data update puts 0 in.
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = NULL, InvolveSA = NULL WHERE MobID = %1").arg(id));
    // In SQL a comparison with NULL is neither true nor false, so a mob without a value is not the
    // same as one with 0. Here it is missing from the list although nobody marked it as agisted.
    EXPECT_FALSE(MobCodes(LSStockingQueries::FillMobPdkList(LSStockingQueries::mtStringList, options)).contains("NEW1"));
    RunClientDataStep("SetMobYesNoDefaults1", ClientData::CurrentConditions());
    // Counts over the whole table, so the fixture's other mobs must be free of NULL too.
    // IncludeInPickLists is checked as well, although this test did not clear it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobsList WHERE (OnAgistment IS NULL) OR (InvolveSA IS "
                                    "NULL) OR (IncludeInPickLists IS NULL)")),
              QStringLiteral("0"));
    EXPECT_TRUE(MobCodes(LSStockingQueries::FillMobPdkList(LSStockingQueries::mtStringList, options)).contains("NEW1"));
}

TEST_F(WiredData, GroupNamesAreCutToTheColumnInWholeCharacters)
{
    LF::Build();
    Built();
    QStringList names = TestSupport::HostileNames();
    // These names sit on the edge of the 20-character column. Nineteen letters and a clef are 20
    // characters but 21 UTF-16 units, so a cut after 20 units would leave half a clef. The second
    // name adds "bc", which must go, and the third is plain text that is simply too long.
    names << QString(19, u'a') + kClef << QString(19, u'a') + kClef + QStringLiteral("bc") << QString(25, u'x');
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // Every pass renames the group of the same mob in the same paddock, and the result is read
        // from the row marked Current, so the name found must be the one just given.
        LSStockingEngine::LSGroupNameChange(LF::Yards, LF::MobRams, name, LF::StartDate() + 2, true, 0, 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT [Group] FROM LS_StkdPdks WHERE (MobID = %1) AND ([Current] <> 0) AND "
                                        "(PdkID = %2)")
                             .arg(LF::MobRams)
                             .arg(LF::Yards)),
                  SysUtils::LeftChars(name, 20));
    }
    // The loop takes its expected value from LeftChars() itself and would not notice a wrong cut
    // made the same way on both sides. This line pins the function to a written-out result: of 22
    // characters the 19 letters and the whole clef stay.
    EXPECT_EQ(SysUtils::LeftChars(QString(19, u'a') + kClef + QStringLiteral("bc"), 20), QString(19, u'a') + kClef);
}

TEST_F(WiredData, ClientNamesAreTheSameWhateverTheirLettersCaseOrSurroundingBlanks)
{
    Version::Flags().UseMultiClient = true;
    const QStringList names = TestSupport::HostileNames();
    // All names are stored before the first check, so each lookup has to find its name among the
    // others.
    for (int i = 0; i < names.size(); ++i)
        Bound(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType) VALUES (:ID, :Name, "
                             "'C.MDB', 'CLIENT')"),
              {{QStringLiteral("ID"), 100 + i}, {QStringLiteral("Name"), names[i]}}, QStringLiteral("VEKCBLocal"));
    for (const QString &name : names) {
        EXPECT_TRUE(MultiClient::ClientNameExists(name)) << name.toStdString();
        EXPECT_TRUE(MultiClient::ClientNameExists(QStringLiteral("  ") + name.toUpper() + QStringLiteral(" ")))
            << name.toStdString();
        EXPECT_TRUE(MultiClient::ClientNameExists(name.toLower())) << name.toStdString();
        // One letter more makes another name: a match on the beginning alone would fail here.
        EXPECT_FALSE(MultiClient::ClientNameExists(name + QStringLiteral("x"))) << name.toStdString();
    }
    // Letters beyond A to Z: é and É, ü and Ü have to count as equal, which a comparison that
    // folds only ASCII letters would miss.
    EXPECT_TRUE(MultiClient::ClientNameExists(QStringLiteral("éclat süd")));
    EXPECT_TRUE(MultiClient::ClientNameExists(QStringLiteral("ÉCLAT SÜD")));
}

// Deletes one staff member with consent and refuses the deletion of another. In the first case the
// observations stay and lose only their LabrID; in the second they keep it.
TEST_F(WiredData, DeletingAMemberOfStaffKeepsTheirCropObservations)
{
    CF::Build();
    Built();
    const QString name = TestSupport::HostileNames().first();
    Bound(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, ClientID) VALUES (77, :Name, 1)"),
          {{QStringLiteral("Name"), name}});
    Exec(QStringLiteral("UPDATE CMonRecs SET LabrID = 77 WHERE JobNo = %1").arg(CF::JobCropObs));
    // There must be observations to keep, or the comparisons after the deletion would hold with
    // nothing tested.
    ASSERT_NE(Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs WHERE LabrID = 77")), QStringLiteral("0"));
    const QString observations = Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs"));
    // The client's tables as the queries database lists them: the deletion reaches these only.
    for (const char *table : {"LabrList", "LabrRecs", "LabrRowRecs", "CMonRecs", "CMonVitiSpecificRecs"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(table)));
    // Drops any table list read before the rows above were added, so that the deletion sees the
    // five tables.
    dbUtil::ClearTableListCaches();
    TovTable staff;
    staff.SetDatabaseName(QStringLiteral("VekLocal"));
    staff.SetTableName(QStringLiteral("LabrList"));
    staff.Open();
    // The deletion gets the open table and no ID, so the cursor has to stand on the staff member's
    // row before the call.
    ASSERT_TRUE(staff.Locate(QStringLiteral("LabrID"), 77, {}));
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(WorkListRecords::DeleteStaffRecord(&staff));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LabrList WHERE LabrID = 77")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs")), observations);
    // All observations of the job were given to number 77, so the rows with an empty LabrID must
    // be as many as the job has rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs WHERE (JobNo = %1) AND (LabrID IS NULL)")
                         .arg(CF::JobCropObs)),
              Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs WHERE JobNo = %1").arg(CF::JobCropObs)));

    // Refused at the question: the observer stays.
    Bound(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, ClientID) VALUES (78, :Name, 1)"),
          {{QStringLiteral("Name"), name}});
    Exec(QStringLiteral("UPDATE CMonRecs SET LabrID = 78 WHERE JobNo = %1").arg(CF::JobCropObs));
    // The new staff row was written by a separate statement while this table was open. It has to
    // be read again before Locate() can be relied on to find the row.
    staff.Refresh();
    ASSERT_TRUE(staff.Locate(QStringLiteral("LabrID"), 78, {}));
    Shell.MessageAnswers = {VekMessage::mrNo};
    EXPECT_FALSE(WorkListRecords::DeleteStaffRecord(&staff));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs WHERE LabrID = 78")),
              Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs WHERE JobNo = %1").arg(CF::JobCropObs)));
    staff.Close();
}

TEST_F(WiredData, TheBatchPickerReadsLiquidFertiliserAndSeedBatches)
{
    CF::Build();
    Built();
    // The object is reached through a plain pointer and is not freed here, because TearDown() does
    // that. The Mandatory flag is set on the whole and on both kinds tested.
    TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
    rules->Mandatory = true;
    rules->Fertilisers.Mandatory = true;
    rules->CropSeeds.Mandatory = true;
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, 410, 'UAN', 9)"));
    // The two stock rows are keyed differently: L-7 by ConID with no variety, S-3 by VarietyID
    // with no consumable. The Item in the table of cases is therefore a ConID in the first case
    // and a VarietyID in the second.
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, VarietyID, TheDate, Quantity, BatchNo, "
                              "Purchase) VALUES (1, 410, NULL, 45443, 100, 'L-7', -1), (1, NULL, %1, 45443, 10, "
                              "'S-3', -1)")
                   .arg(CF::VarietyMace));
    const struct {
        int Item, Kind;
        const char *Batch;
    } cases[] = {{410, InvStock::ikLiquidFertiliser, "L-7"}, {CF::VarietyMace, InvStock::ikSeed, "S-3"}};
    for (const auto &c : cases) {
        EXPECT_TRUE(InvStock::IsBatchNoTrackingMandatory(c.Kind, QString())) << c.Kind;
        const QStringList rows = QueryRows(PickBatchNos::LookupSQL(c.Item, c.Kind, 45453, false, {true, false}));
        // Exactly one row shows that the other item's batch is not offered, and it makes the call
        // to first() below valid.
        ASSERT_EQ(rows.size(), 1) << c.Kind;
        // Columns are joined with a bar, so the batch number has to be the whole first column:
        // "L-7|" would not accept a batch L-70.
        EXPECT_TRUE(rows.first().startsWith(QLatin1String(c.Batch) + QLatin1Char('|'))) << rows.first().toStdString();
    }
}

TEST_F(WiredData, TheDailyWeatherRebuildWritesEveryDayOfTheMonthlyRows)
{
    // One monthly row with a column per day. February 2024 has 29 days, so the 7 under Day30
    // belongs to no date and must not turn up as one in March.
    Exec(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day1, Day2, Day3, Day30) VALUES "
                        "(1, 4, '2024', 2, 12.5, 0, 0, 7)"));
    // Day 2 holds a temperature as well: it keeps it without rain; day 3 held rain only and goes.
    ExecValues(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, TheDate, [Year], MonthNumber, "
                              "DayNumber, Rainfall, MinTemp) VALUES (1, 4, %1, 2024, 2, 2, 3, 8), (1, 4, %2, 2024, 2, "
                              "3, 4, NULL)")
                   .arg(SysUtils::EncodeDate(2024, 2, 2))
                   .arg(SysUtils::EncodeDate(2024, 2, 3)));
    ClientData::TClientDataConditions conditions = ClientData::CurrentConditions();
    // Switched on by hand, so that the step is asked for whatever the test database itself
    // reports.
    conditions.WeatherAndRainfall = true;
    RunClientDataStep("UpdateDailyWeatherRecords1", conditions);
    // Day 1 is new, with 12.5 of rain and no temperature, shown as "-". Day 2 loses its old rain
    // of 3 because the month says 0, but keeps its temperature of 8. Day 3 had nothing but its
    // rain of 4, so the row is gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Day(TheDate), DayNumber, [Year], MonthNumber, Rainfall, MinTemp FROM "
                                       "WeatherStationData WHERE GaugeID = 4 ORDER BY TheDate")),
              (QStringList{"1|1|2024|2|12.5|-", "2|2|2024|2|-|8"}))
        << "30 February is no day";
}

TEST_F(WiredData, TheSqlDateFunctionsKeepTheProgramsClock)
{
    // A quarter of a day past midnight is 06:00, which gives the Hour() check below its 6. This
    // fixed clock replaces the ticking one of SetUp().
    const TDateTime pinned = SysUtils::EncodeDate(2031, 2, 3) + 0.25;
    Registry::Entry<dbUtil::TClock>() = [pinned] { return pinned; };
    // Date() must drop the time of day, as the conversion to a whole number does on the other
    // side.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CLng(Date())")), QString::number(qint64(pinned)));
    // Puts the date into one number: 2031 * 10000 + 2 * 100 + 3 = 20310203.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year(Now()) * 10000 + Month(Now()) * 100 + Day(Now())")),
              QStringLiteral("20310203"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Hour(Time())")), QStringLiteral("6"));
    // With no clock registered the SQL functions must fall back on the system date.
    Registry::Entry<dbUtil::TClock>() = nullptr;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CLng(Date())")), QString::number(qint64(SysUtils::Date())));
}

TEST_F(WiredData, ImportPairsAreSavedWholeWithTheirNamesAsTheyAre)
{
    using namespace ImportMappings;
    QList<TMapping> pairs;
    const QStringList names = TestSupport::HostileNames();
    // Each name is paired with the next one, and the modulo pairs the last with the first. Every
    // incoming value and every master entry thus occurs once, and no pair pushes out another when
    // they are saved.
    for (int i = 0; i < names.size(); ++i)
        pairs.append({names[i], names[(i + 1) % names.size()] + QStringLiteral(" (Nor)")});
    SaveMappings(3, QStringLiteral("PDK"), pairs);
    QList<TMapping> loaded = LoadMappings(3, QStringLiteral("PDK"));
    // Must hold before the loop indexes both lists side by side; the pairs are expected back in
    // the order they were saved.
    ASSERT_EQ(loaded.size(), pairs.size());
    for (int i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(loaded[i].Incoming, pairs[i].Incoming);
        EXPECT_EQ(loaded[i].Mapped, pairs[i].Mapped);
    }
    // A new pair replaces both the old pair of its incoming value and the old pair of its master entry.
    SaveMappings(3, QStringLiteral("PDK"), {{names[0], names[2] + QStringLiteral(" (Nor)")}});
    loaded = LoadMappings(3, QStringLiteral("PDK"));
    // The new pair leads from name 0 to name 2. The old pair 0 goes for its incoming value and the
    // old pair 1, which led to name 2, for its master entry. Two out and one in leaves one fewer,
    // and the other pairs stay although they were not passed in again.
    EXPECT_EQ(loaded.size(), pairs.size() - 1);
    // A pair that cannot be stored undoes the whole save.
    EXPECT_ANY_THROW(SaveMappings(3, QStringLiteral("PDK"),
                                  {{QStringLiteral("Fresh"), QStringLiteral("Top (Nor)")}, {QString(300, u'x'), names[3]}}));
    // The pair "Fresh" comes first and could be stored by itself; the incoming value of 300
    // characters after it makes the save fail. Both the unchanged count and the missing "Fresh"
    // show that the first pair was taken back too.
    EXPECT_EQ(LoadMappings(3, QStringLiteral("PDK")).size(), loaded.size());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ImportInfo WHERE IncomingValue = 'Fresh'")),
              QStringLiteral("0"));
}

// The vineyard models' area page names the paddock's station by its rain gauge, the table the paddock's GaugeId
// points into; a gauge that is no station names none.
TEST_F(WiredData, TheAreaPagesWeatherStationIsThePaddocksRainGauge)
{
    const QStringList names = TestSupport::HostileNames();
    for (int i = 0; i < names.size(); ++i)
        Bound(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, :ID, :Name)"),
              {{QStringLiteral("ID"), 10 + i}, {QStringLiteral("Name"), names[i]}});
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(AreaPanelPrivate::WeatherStationName(10 + i), names[i]);
    // No gauge was added under these numbers; 9 lies just below the first one used. The answer is
    // an empty string, not an error.
    for (const int gauge : {0, -1, 9})
        EXPECT_EQ(AreaPanelPrivate::WeatherStationName(gauge), QString()) << gauge;
}

// The report favourites are rewritten in the client register that holds them, every row, with names of any kind
// kept; a like-named row of the client's own settings is none of them.
TEST_F(WiredData, ReportFavouritesTakeTheNewWordsInTheClientRegister)
{
    const QString cb = QStringLiteral("VEKCBLocal");
    const QStringList names = TestSupport::HostileNames();
    const QString insert = QStringLiteral("INSERT INTO Config (Domain, UserName, ClientID, Value1, Value2) "
                                          "VALUES (:Domain, 'tester', 1, :One, :Two)");
    for (int i = 0; i < names.size(); ++i)
        Bound(insert,
              {{QStringLiteral("Domain"), QStringLiteral("RepFav%1").arg(i + 1)},
               {QStringLiteral("One"), QStringLiteral("Paddock Summary")},
               {QStringLiteral("Two"), names[i]}},
              cb);
    // Same domain and same words as the first favourite, but stored in VekLocal, as no database is
    // named. It shows whether the update keeps to the register.
    Bound(insert,
          {{QStringLiteral("Domain"), QStringLiteral("RepFav1")},
           {QStringLiteral("One"), QStringLiteral("Paddock Summary")},
           {QStringLiteral("Two"), QStringLiteral("All Paddocks")}});
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"), QStringLiteral("Paddocks")});
    // The order matters: the old words have to be remembered before the new ones are set.
    // Remembered afterwards, the previous and the present words would be the same, and there would
    // be nothing to replace.
    Global::RememberTermsAsPrevious();
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Station"), QStringLiteral("Block"), QStringLiteral("Stations"), QStringLiteral("Blocks")});
    ReportFavourites::UpdateReportFavouritesSettings();
    for (int i = 0; i < names.size(); ++i) {
        const QString domain = QStringLiteral("'RepFav%1'").arg(i + 1);
        // "Paddock Summary" has to become "Block Summary" in every favourite, not just the first.
        // Only the beginning is compared, so text after it is allowed.
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT Value1 FROM Config WHERE Domain = ") + domain, cb)
                        .startsWith(QStringLiteral("Block Summary")))
            << domain.toStdString();
        // Names without the built-in words come back as they were.
        if (!names[i].contains(QLatin1String("paddock"), Qt::CaseInsensitive) &&
            !names[i].contains(QLatin1String("farm"), Qt::CaseInsensitive)) {
            EXPECT_EQ(Scalar(QStringLiteral("SELECT Value2 FROM Config WHERE Domain = ") + domain, cb), names[i]);
        }
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'RepFav1'")),
              QStringLiteral("Paddock Summary"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value2 FROM Config WHERE Domain = 'RepFav1'")),
              QStringLiteral("All Paddocks"));
}

// "Already exists" checks of names a user types compare them whatever the letters' case, in any script, and
// whatever blanks surround them: the new-dataset, farm, livestock category, reproductive season, project code, mix
// and fertiliser checks alike.
TEST_F(WiredData, AlreadyExistsChecksFoldCaseInEveryScriptAndIgnoreSurroundingBlanks)
{
    Version::Flags().UseMultiClient = true;
    // Blanks are ignored on both sides: the third case has them in the stored name, the second in
    // the typed one. Case is folded but accents are not, so "Eclat Sud" is free beside "Éclat
    // Süd".
    const struct {
        const char *Stored, *Typed;
        bool Taken;
    } cases[] = {
        {"Éclat Süd", "éclat süd", true},   {"Éclat Süd", "  ÉCLAT SÜD ", true}, {" Main Farm ", "MAIN FARM", true},
        {"Øster Δέλτα", "øSTER δέλτα", true}, {"Éclat Süd", "Eclat Sud", false}, {"Éclat Süd", "Éclat Süd 2", false},
    };
    int id = 500;
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf8(c.Stored), typed = QString::fromUtf8(c.Typed);
        SCOPED_TRACE(typed.toStdString());
        ++id;
        Bound(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType) VALUES (:ID, :Name, "
                             "'C.MDB', 'CLIENT')"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("Name"), stored}}, QStringLiteral("VEKCBLocal"));
        // The same name goes into seven tables under the same number, so each check below has one
        // row of this case to find.
        for (const char *insert :
             {"INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, :ID, :Name)",
              "INSERT INTO LS_Categories (CatID, Category) VALUES (:ID, :Name)",
              "INSERT INTO LS_SubCats (ClientID, CatID, SubCatID, SubCategory) VALUES (1, :ID, 'W', :Name)",
              "INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID) VALUES (:ID, 1, :Name, 2)",
              "INSERT INTO Projects (ProjectID, ClientID, ProjectName, Code, IsCurrent, StartDate) VALUES (:ID, 0, 'P', "
              ":Name, -1, 1)",
              "INSERT INTO ChemMixes (ClientID, MixID, MixName) VALUES (1, :ID, :Name)",
              "INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, :ID, :Name, 1)"})
            Bound(QLatin1String(insert), {{QStringLiteral("ID"), id}, {QStringLiteral("Name"), stored}});
        TovQuery clients;
        clients.SetDatabaseName(QStringLiteral("VEKCBLocal"));
        // No row has the ID -1, so the query opens empty yet can be edited. The record appended to
        // it holds the typed name, as a client being entered would.
        clients.SetSQL(QStringLiteral("SELECT * FROM ClientBudget WHERE ID = -1"));
        clients.SetRequestLive(true);
        clients.Open();
        clients.Append();
        clients.FieldByName(QStringLiteral("ChildName"))->SetAsString(typed);
        // A taken name is reported by an exception, not by a return value of false; a free one
        // returns true.
        if (c.Taken)
            EXPECT_THROW(MultiClient::ValidateClientName(&clients), Exception);
        else
            EXPECT_TRUE(MultiClient::ValidateClientName(&clients));
        // The typed record is dropped without being posted, so the lookup that follows can meet
        // only the stored client.
        clients.Cancel();
        EXPECT_EQ(MultiClient::ClientNameExists(typed), c.Taken);
        EXPECT_EQ(PdkRegister::FarmNameTaken(typed), c.Taken);
        EXPECT_EQ(LSCategoryEdit::CategoryNameExists(typed, QString()), c.Taken);
        EXPECT_EQ(LSCategoryEdit::SubCategoryNameExists(id, typed, QString()), c.Taken);
        // The code Z differs from the stored W, so only the name can cause the clash.
        EXPECT_EQ(LSCategoryEdit::SubCategoryClash(id, typed, QStringLiteral("Z"), QString()), c.Taken);
        // A sub-category code is the same whatever its case and blanks.
        EXPECT_TRUE(LSCategoryEdit::SubCategoryCodeExists(id, QStringLiteral(" w "), QString()));
        LSSetupLists::TMatingSeason season;
        season.Name = typed;
        // The same livestock type as the stored season has, which leaves the name to decide.
        season.LivestockTypeID = 2;
        EXPECT_EQ(LSSetupLists::MatingSeasonExists(season), c.Taken);
        EXPECT_EQ(TProjectDA::CodeInUse(typed, 0, 0, SysUtils::Date()), c.Taken);
        EXPECT_EQ(MixStore::MixExists(MixStore::MixTableForActivity(3), typed), c.Taken);
        EXPECT_EQ(FertBlend::FertiliserNameTaken(typed), c.Taken);
        // Several cases store the same name. A row left behind would let the second case pass on
        // the first one's "Éclat Süd", so every case removes its own rows.
        Exec(QStringLiteral("DELETE FROM ClientBudget WHERE ID = %1").arg(id), QStringLiteral("VEKCBLocal"));
        // Each entry holds the table and its key column, and the number is added behind: "DELETE
        // FROM Farms WHERE FarmID = 501" in the first case. Sub-categories go by their category's
        // number.
        for (const char *table : {"Farms WHERE FarmID", "LS_Categories WHERE CatID", "LS_SubCats WHERE CatID",
                                  "LS_MatingSeasons WHERE MatingID", "Projects WHERE ProjectID", "ChemMixes WHERE MixID",
                                  "Consumables WHERE ConID"})
            Exec(QStringLiteral("DELETE FROM %1 = %2").arg(QLatin1String(table)).arg(id));
    }
}
