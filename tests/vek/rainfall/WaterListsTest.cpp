// The water lists on databases made from schema/: the window's shape per kind and switch, the units and cost
// rules, removing a water source or valve with everything that hangs on it (and nothing when a step fails), the
// valve paddocks with their emitter counts and the literal quick search, the station's default temperatures and
// rain figures, the station folders of the vineyard models.
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/VekMessage.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Context.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/WaterLists.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace WaterLists;

// Each row feeds one set of inputs to Layout() and lists the results it must give. The inputs are
// filled by position, so a member added in the middle of TWindowInputs would shift the values of
// every row. In the rows here kind 0 opens on the water page, kind 1 on the stations and kind 2 on
// the valves.
TEST(WaterListsLayout, KindsAndSwitchesDecideThePagesAndCommands)
{
    struct TCase {
        TWindowInputs In;
        bool Water, Stations, Valves;
        TWaterPage Active;
        const char *Caption;
        bool Help, Calculate, VitOnly, Note, WaterCommands;
    } cases[] = {
        {{0, false, false, false, false, false, false, true}, true, false, false, wpWater, "Water Sources", true, false,
         false, false, true},
        {{0, true, true, false, false, false, false, true}, true, false, true, wpWater, "Water Sources", true, false,
         false, false, true},
        {{1, false, false, false, true, true, false, true}, false, true, false, wpStations,
         "Weather and Rainfall Stations", false, true, true, false, true},
        {{1, false, false, false, false, false, false, true}, false, true, false, wpStations,
         "Weather and Rainfall Stations", false, false, false, false, true},
        {{2, false, false, false, false, false, false, true}, true, false, true, wpValves, "Irrigation Valves", true,
         false, false, false, true},
        // Emitters: the water list is locked; horticulture outside viticulture-only datasets shows the note.
        {{0, false, false, true, false, false, true, true}, true, false, false, wpWater, "Water Sources", true, false,
         false, true, false},
        {{0, false, false, true, false, true, true, true}, true, false, false, wpWater, "Water Sources", true, false,
         false, false, false},
        {{1, false, false, true, false, false, true, true}, false, true, false, wpStations,
         "Weather and Rainfall Stations", false, false, false, false, false},
    };
    // Two results have no column of their own because they follow from the inputs: the help
    // context is 1011 for kind 1 and 0 for the others, and renaming is allowed exactly when
    // emitters are not in use.
    for (const TCase &c : cases) {
        // Several rows share a caption, so the emitter switch is added to narrow down which row
        // failed.
        SCOPED_TRACE(std::string(c.Caption) + " emitter " + std::to_string(c.In.UseEmitter));
        const TWindowLayout l = Layout(c.In);
        EXPECT_EQ(l.PageShown[wpWater], c.Water);
        EXPECT_EQ(l.PageShown[wpStations], c.Stations);
        EXPECT_EQ(l.PageShown[wpValves], c.Valves);
        EXPECT_EQ(l.Active, c.Active);
        EXPECT_EQ(l.Caption, QLatin1String(c.Caption));
        EXPECT_EQ(l.HelpShown, c.Help);
        EXPECT_EQ(l.HelpContext, c.In.Kind == 1 ? 1011 : 0);
        EXPECT_EQ(l.Calculate, c.Calculate);
        EXPECT_EQ(l.StationVitOnly, c.VitOnly);
        EXPECT_EQ(l.EmitterNote, c.Note);
        EXPECT_EQ(l.WaterAddToolsBrowse, c.WaterCommands);
        EXPECT_EQ(l.Rename, !c.In.UseEmitter);
    }
    // The delete right shows the water and station deletions; valves are always deletable.
    TWindowInputs reporter;
    // Just these two switches are set; the other inputs keep the defaults of TWindowInputs, so the
    // checks below also rest on those defaults.
    reporter.CanDelete = false;
    reporter.BackDating = true;
    const TWindowLayout l = Layout(reporter);
    EXPECT_FALSE(l.DeleteWater);
    EXPECT_FALSE(l.DeleteStation);
    EXPECT_TRUE(l.DeleteValve);
    EXPECT_TRUE(l.BackdateItem);
}

// These rules take plain values and a lookup passed in by the caller, so the test needs neither
// the fixture nor a units table.
TEST(WaterListsUnits, ReportUnitsAndCostPerVolume)
{
    // Unit 6 litres and 7 kilolitres are liquid units, 31 millimetres a depth, 11 hectares no liquid.
    const auto typeOf = [](int Unit) {
        // Stands in for the units table: 6, 7 and 24 answer as liquids, and any other number, the
        // depth unit 31 included, answers "A".
        return Unit == 6 || Unit == 7 || Unit == 24 ? QStringLiteral("l") : QStringLiteral("A");
    };
    // A liquid report unit wins over the water unit (7 with 6 gives 7). With -999 as the report
    // unit a liquid water unit is kept (6 gives 6), while one that is not liquid falls back to 7
    // for metric and 24 otherwise. A report unit that is not liquid goes straight to that
    // fallback: 11 with water unit 6 gives 7, not 6.
    const struct {
        int Report, Water;
        bool Metric;
        int Expected;
    } units[] = {{7, 6, true, 7}, {-999, 6, true, 6}, {-999, 31, true, 7}, {11, 6, true, 7},
                 {-999, 11, false, 24}, {24, 6, false, 24}};
    for (const auto &u : units)
        EXPECT_EQ(ReportUnitFor(u.Report, u.Water, u.Metric, typeOf), u.Expected) << u.Report << " " << u.Water;
    // The metric default for new water is 6, unlike the metric fallback 7 of the report unit
    // above; without metric units both are 24.
    EXPECT_EQ(DefaultWaterUnit(true), 6);
    EXPECT_EQ(DefaultWaterUnit(false), 24);
    // Cost "H" is refused even with a depth unit, emitters and valves all present. Cost "O" is
    // accepted for units 31 and 32 by themselves, but for unit 6 it needs emitters or valves,
    // either one being enough.
    const struct {
        const char *Cost;
        int Unit;
        bool Emitter, Valves, Expected;
    } costs[] = {{"H", 31, true, true, false}, {"O", 31, false, false, true}, {"O", 32, false, false, true},
                 {"O", 6, false, false, false}, {"O", 6, true, false, true}, {"O", 6, false, true, true}};
    for (const auto &c : costs)
        EXPECT_EQ(UsesCostPerVolume(QLatin1String(c.Cost), c.Unit, c.Emitter, c.Valves), c.Expected)
            << c.Cost << c.Unit << c.Emitter << c.Valves;
}

// Seeds two water sources with parallel chains, so that a test can remove one chain and see that
// the other is untouched: source 3 has valve 21, paddock 11 and water record 31; source 4 has
// valve 22, paddock 12 and water record 32. Paddocks 13 and 14 hang on no valve.
class WaterListsData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home'), (1, 2, 'Creek')"));
        // The names serve the quick search: as an SQL pattern "A_B" would also match "AxB", and
        // "%" would match every paddock.
        ExecValues(QStringLiteral(
            "INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk, AArea, TotalEmmitters, GaugeID) VALUES "
            "(1, 11, 1, 'Top', 10, 400, 5), (1, 12, 1, '50% Block', 8, 300, 5), (1, 13, 2, 'A_B', 4, 100, 0), "
            "(1, 14, 2, 'AxB', 6, 50, 0)"));
        ExecValues(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump) VALUES (1, 3, 'Bore'), (1, 4, 'Dam')"));
        ExecValues(QStringLiteral("INSERT INTO Valves (ClientID, ValveID, Valve, PumpID) VALUES (1, 21, 'V1', 3), "
                                  "(1, 22, 'V2', 4)"));
        // Valve 21 holds 5 and 200 for paddock 11 where the paddock itself has 10 and 400, so a
        // valve's own figures can be told from the paddock's.
        ExecValues(QStringLiteral("INSERT INTO ValvePdks (ClientID, ValveID, PdkID, Area, Emmiters) VALUES "
                                  "(1, 21, 11, 5, 200), (1, 22, 12, 8, 300)"));
        ExecValues(QStringLiteral("INSERT INTO WaterRecs (ClientID, JobNo, PumpID) VALUES (1, 31, 3), (1, 32, 4)"));
        ExecValues(QStringLiteral("INSERT INTO WaterRecsDet (ClientID, JobNo, Result) VALUES (1, 31, 1.5), "
                                  "(1, 32, 2.5)"));
    }
    void TearDown() override
    {
        // The settings are shared by the whole process. Resetting the switch here rather than at
        // the end of a test also covers a test that stops early at a failed ASSERT; left on, it
        // would change the results of later tests.
        AppContext::Current.Settings.ViticultureOnlyDataset = false;
        TVekDataFixture::TearDown();
    }
    // The client's tables as the queries database lists them: the deletion reaches these.
    static void ListTables()
    {
        for (const char *table : {"PumpList", "Valves", "ValvePdks", "WaterRecs", "WaterRecsDet", "PdkStats", "IrriRecs"})
            dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(table)));
        // Comes after the inserts, so that a table list cached before them is not used for the
        // deletion.
        dbUtil::ClearTableListCaches();
    }
    // Flattens six tables into one list for comparison before and after a step. Each query is
    // ordered, so equal contents give equal lists. Fields are joined with "|", as in "4|Dam". A
    // change in a column that is not selected, such as a valve's name, does not show.
    static QStringList Everything()
    {
        QStringList rows;
        for (const char *sql : {"SELECT PumpID, Pump FROM PumpList ORDER BY PumpID",
                                "SELECT ValveID, PumpID FROM Valves ORDER BY ValveID",
                                "SELECT ValveID, PdkID, Area, Emmiters FROM ValvePdks ORDER BY ValveID, PdkID",
                                "SELECT JobNo, PumpID FROM WaterRecs ORDER BY JobNo",
                                "SELECT JobNo, Result FROM WaterRecsDet ORDER BY JobNo",
                                "SELECT PdkID, GaugeID FROM PdkStats ORDER BY PdkID"})
            rows += QueryRows(QLatin1String(sql));
        return rows;
    }
    // The caller owns the query and must place it on a row with Locate() first, since the deletion
    // is given no other hint of which source to remove.
    static std::unique_ptr<TovQuery> Sources()
    {
        return dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PumpList ORDER BY Pump"), dbUtil::ooLive);
    }
};

// Goes through refusal, failure and success on the same data; the first two must leave everything
// as it was, or the last comparison would start from the wrong rows. Paddocks outlive the source:
// their rows in PdkStats stay, gauge included.
TEST_F(WaterListsData, RemovingASourceTakesItsValvesPaddocksAndTestDetailsOrNothing)
{
    ListTables();
    const QStringList before = Everything();
    // Declined at the first and at the second question: nothing changes.
    for (const QList<int> &answers : {QList<int>{VekMessage::mrNo}, QList<int>{VekMessage::mrYes, VekMessage::mrNo}}) {
        std::unique_ptr<TovQuery> q = Sources();
        ASSERT_TRUE(q->Locate(QStringLiteral("Pump"), QStringLiteral("Bore")));
        // One answer is used per question, so {No} stops at the first and {Yes, No} at the second.
        Shell.MessageAnswers = answers;
        EXPECT_FALSE(DeleteWaterListEntry(wpWater, q.get()));
        EXPECT_EQ(Everything(), before);
    }
    // A failure half-way, as the header rows go, reported and aborted in the trap: every table as it was.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON WaterRecs BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    {
        std::unique_ptr<TovQuery> q = Sources();
        ASSERT_TRUE(q->Locate(QStringLiteral("Pump"), QStringLiteral("Bore")));
        Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
        Shell.TrapAnswers = {3};
        EXPECT_FALSE(DeleteWaterListEntry(wpWater, q.get()));
        // An ASSERT, since the next line indexes the first text and must not run on an empty list.
        ASSERT_EQ(Shell.TrapTexts().size(), 1);
        EXPECT_TRUE(Shell.TrapTexts()[0].startsWith(QStringLiteral("unDBDelete.DBDelAll.ExecuteDelete(): injected fault")));
        EXPECT_EQ(Everything(), before);
    }
    // The trigger is stored in the client file and outlives the connection that made it, so it has
    // to go before a deletion can succeed.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    std::unique_ptr<TovQuery> q = Sources();
    ASSERT_TRUE(q->Locate(QStringLiteral("Pump"), QStringLiteral("Bore")));
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    // The earlier rounds left their messages here; without the clearing, the first entry below
    // would belong to one of them and not to this deletion.
    Shell.Messages.clear();
    EXPECT_TRUE(DeleteWaterListEntry(wpWater, q.get()));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a Water Source"));
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("Water Source \"Bore\""))) << Shell.Messages[0].Text.toStdString();
    // No orphans: the valve's paddocks and the test's details went with their headers; the other source's stay.
    EXPECT_EQ(Everything(), (QStringList{"4|Dam", "22|4", "22|12|8|300", "32|4", "32|2.5", "11|5", "12|5", "13|0",
                                          "14|0"}));
}

// The same entry point as for a water source, with the page telling it which kind of row the query
// stands on. Valve 21 and its paddock must stay.
TEST_F(WaterListsData, RemovingAValveTakesItsPaddocks)
{
    ListTables();
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Valves ORDER BY Valve"), dbUtil::ooLive);
    ASSERT_TRUE(q->Locate(QStringLiteral("Valve"), QStringLiteral("V2")));
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(DeleteWaterListEntry(wpValves, q.get()));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ValveID, PdkID FROM ValvePdks")), QStringList{"21|11"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ValveID FROM Valves")), QStringList{"21"});
}

// The last argument of NameTaken() is the ID to leave out of the comparison: "bore" is free for
// source 3 because that is its own name, while 0 leaves out no one.
TEST_F(WaterListsData, NamesAreTakenWithoutRegardToCaseInEveryScript)
{
    // SQLite's built-in case folding covers ASCII letters alone, so a name with umlauts shows
    // whether the comparison goes beyond it.
    Exec(QStringLiteral("INSERT INTO Valves (ClientID, ValveID, Valve, PumpID) VALUES (1, 23, 'Ärger Öst', 3)"));
    EXPECT_TRUE(NameTaken(wpWater, QStringLiteral("BORE"), 0));
    EXPECT_FALSE(NameTaken(wpWater, QStringLiteral("bore"), 3));
    EXPECT_TRUE(NameTaken(wpValves, QStringLiteral("ärger öst"), 0));
    // The whole name has to match; the beginning of a taken name is still free.
    EXPECT_FALSE(NameTaken(wpValves, QStringLiteral("ärger"), 0));
    EXPECT_EQ(FirstPumpID(), 3);
    // With no water source left, the first ID is 0.
    Exec(QStringLiteral("DELETE FROM PumpList"));
    EXPECT_EQ(FirstPumpID(), 0);
}

TEST_F(WaterListsData, ValvePaddocksAreSavedInOneStepKeepingThoseThatStay)
{
    // Turns each item into "caption=paddock ID", so that texts, IDs and order are checked in one
    // comparison.
    auto captions = [](const QList<TListItem> &Items) {
        QStringList c;
        for (const TListItem &i : Items)
            c << i.Caption + QLatin1Char('=') + QString::number(i.Value);
        return c;
    };
    EXPECT_EQ(captions(ValvePaddocks(1, 21)), QStringList{"Home / Top=11"});
    // Unallocated is meant for this valve alone: paddock 12 is offered although valve 22 already
    // serves it.
    EXPECT_EQ(captions(UnallocatedPaddocks(1, 21)),
              (QStringList{"Creek / A_B=13", "Creek / AxB=14", "Home / 50% Block=12"}));
    // The typed characters match themselves: "%" and "_" are no wildcards, quotes break nothing.
    const struct {
        // Case is ignored and the farm counts as well as the paddock: "CREEK" finds both paddocks
        // of that farm, while "a_b" finds A_B but not AxB.
        const char *Search;
        QStringList Expected;
    } searches[] = {{"%", {"Home / 50% Block=12"}},
                    {"_", {"Creek / A_B=13"}},
                    {"a_b", {"Creek / A_B=13"}},
                    {"*", {}},
                    {"O'Neil \"Jo\"", {}},
                    {"CREEK", {"Creek / A_B=13", "Creek / AxB=14"}}};
    for (const auto &s : searches)
        EXPECT_EQ(captions(UnallocatedPaddocks(1, 21, QString::fromUtf8(s.Search))), s.Expected) << s.Search;

    // Top stays with its area and emitters; A_B comes with its paddock's emitters and area.
    Exec(QStringLiteral("UPDATE ValvePdks SET Area = 3, Emmiters = 7 WHERE PdkID = 11"));
    SaveValvePaddocks(1, 21, {13, 11});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, Emmiters FROM ValvePdks WHERE ValveID = 21 ORDER BY PdkID")),
              (QStringList{"11|3|7", "13|4|100"}));
    // A failure after the inserts stores none of them.
    const QStringList before = Everything();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON ValvePdks BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    // Saving {14} has to add 14 and remove 11 and 13. The removal sets off the trigger, so the row
    // already added for 14 must be undone too.
    EXPECT_ANY_THROW(SaveValvePaddocks(1, 21, {14}));
    EXPECT_EQ(Everything(), before);
    // Saving an empty list also deletes rows, so the trigger would stop the next step.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    // Nothing chosen: the valve serves no paddock; the other valve keeps its own.
    SaveValvePaddocks(1, 21, {});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ValveID, PdkID FROM ValvePdks")), QStringList{"22|12"});
}

// The area is passed in and out: -1 is replaced by the paddock's 10, while 2.5 is kept. Without
// the viticulture switch the count is the paddock's total, 400, whatever the area.
TEST_F(WaterListsData, EmitterCountsByPaddockOrByPerennialBlocks)
{
    double area = -1;
    EXPECT_EQ(CalcValveEmitters(1, 11, area), 400);
    EXPECT_EQ(area, 10);
    area = 2.5;
    EXPECT_EQ(CalcValveEmitters(1, 11, area), 400);
    EXPECT_EQ(area, 2.5);
    // A paddock without a row gets its total area and no emitters.
    area = 0;
    EXPECT_EQ(CalcValveEmitters(1, 99, area), 0);
    EXPECT_EQ(area, 0);

    // Viticulture-only: one count per perennial block on the same area, in square metres of the hectare unit,
    // halves to even.
    AppContext::Current.Settings.ViticultureOnlyDataset = true;
    Units::UseMetricUnits = true;
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES "
                        "(11, 'ha', 'Hectares', 'A', 10000, True)"));
    // The order matters: the list is reloaded after the hectare row is stored, and the area unit
    // object is made from the reloaded list, which gives the factor 10000 used below.
    Units::RefreshUnitsList();
    ASSERT_TRUE(dbRecs::CreateGlobalAreaUnitObject());
    // Each block takes another route to its count. For 0.5 hectares, 5000 square metres, the first
    // gives 5000 / 2 / 1000 = 2.5, the second, without emitter spacing, 5000 / 4 / 2000 = 0.625,
    // and the third, without any spacing, its 77 plants. The areas of 9 must not enter the result;
    // they would show if each block used its own.
    ExecValues(QStringLiteral(
        "INSERT INTO PerennialCrops (ClientID, PdkID, AutoRecID, TotalPlants, Area, EmmitterSpacing, RowSpacing, "
        "PlantsPerMetre) VALUES (1, 11, 1, 0, 2, 1000, 2, 0), (1, 11, 2, 0, 9, 0, 4, 2000), (1, 11, 3, 77, 9, 0, 0, "
        "0)"));
    const struct {
        double Area;
        int Emitters;
        double AreaAfter;
    } blocks[] = {
        {0.5, 2 + 1 + 77, 0.5},  // 2.5 -> 2, 0.625 -> 1, the plants
        {1.5, 8 + 2 + 77, 1.5},  // 7.5 -> 8, 1.875 -> 2
        {-1, 10 + 2 + 77, 2},    // the first block's area serves all three: 10, 2.5 -> 2
    };
    for (const auto &b : blocks) {
        // Set anew in each round because the call may write to it, as it does for -1.
        area = b.Area;
        EXPECT_EQ(CalcValveEmitters(1, 11, area), b.Emitters) << b.Area;
        EXPECT_EQ(area, b.AreaAfter);
    }
    // Releases the global object made above, so that it does not outlast this test.
    dbRecs::FreeGlobalAreaUnitObject();
}

TEST_F(WaterListsData, DefaultTemperaturesFillEveryMonth)
{
    // The defaults live in the VEKCBLocal database, not in the client's. The location holds both
    // kinds of quotes to test how the name gets into the query, and the row for 'Other' must not
    // turn up in February.
    ExecValues(QStringLiteral("INSERT INTO MeradoDefaultTemps (Location, MonthNumber, AvgMin, AvgMax) VALUES "
                              "('O''Neil \"Jo\"', 1, 12.5, 30), ('O''Neil \"Jo\"', 7, 2, 14), ('Other', 2, 1, 2)"),
               QStringLiteral("VEKCBLocal"));
    const QString rows =
        QStringLiteral("SELECT GaugeID, MonthNumber, MinReading, MaxReading FROM Temperatures ORDER BY MonthNumber");
    AddDefaultTemperatureRecordsForWeatherStation(5, QStringLiteral("GaugeID"), QString());
    EXPECT_TRUE(QueryRows(rows).isEmpty()) << "only for viticulture-only datasets";
    AppContext::Current.Settings.ViticultureOnlyDataset = true;
    // A March row that exists beforehand shows whether the months are replaced or merely filled
    // up.
    Exec(QStringLiteral("INSERT INTO Temperatures (ClientID, GaugeID, MonthNumber, MinReading) VALUES (1, 5, 3, 9)"));
    AddDefaultTemperatureRecordsForWeatherStation(5, QStringLiteral("GaugeID"), QStringLiteral("O'Neil \"Jo\""));
    const QStringList got = QueryRows(rows);
    ASSERT_EQ(got.size(), 12);
    EXPECT_EQ(got[0], QStringLiteral("5|1|12.5|30"));
    // Months start at 1 and the list at 0, so this is March. The old reading 9 is gone and both
    // values are null, shown as "-", because the location has no defaults for that month.
    EXPECT_EQ(got[2], QStringLiteral("5|3|-|-"));
    EXPECT_EQ(got[6], QStringLiteral("5|7|2|14"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM Temperatures WHERE ClientID = 1")), QStringList{"12"});
    // Again without a location: twelve empty months.
    AddDefaultTemperatureRecordsForWeatherStation(5, QStringLiteral("GaugeID"), QString());
    // January and July had values from the call before; twelve empty rows mean that these were
    // replaced as well.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM Temperatures WHERE MinReading IS NULL")),
              QStringList{"12"});
}

// The total is that of September and October in the year before the one passed: for 2026 it is 30
// + 12.5 = 42.5 from the 2025 row. The 99s of 2026 and the 7s of gauge 6 are there to spoil the
// sum if the year or gauge were ignored.
TEST_F(WaterListsData, StationRainfallFromTheGaugeOrTheLocation)
{
    ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, SepTot, OctTot) VALUES "
                              "(1, 5, '2025', 30, 12.5), (1, 5, '2026', 99, 99), (1, 6, '2025', 7, 7)"));
    ExecValues(QStringLiteral("INSERT INTO MeradoLocations (LocationID, Location, AvgRain) VALUES (8, 'Hill', 81.5)"),
               QStringLiteral("VEKCBLocal"));
    TStationRainfall r = StationRainfall(5, 8, true, 2026);
    EXPECT_DOUBLE_EQ(r.AvgRain, 81.5);
    EXPECT_DOUBLE_EQ(r.TotalRain, 42.5);
    // With the third argument false the location's average is not used, and with no averages for
    // the gauge either the result is 0.
    r = StationRainfall(5, 8, false, 2026);
    EXPECT_DOUBLE_EQ(r.AvgRain, 0);
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, Sep, Oct) VALUES (1, 5, 40, 45)"));
    r = StationRainfall(5, 8, true, 2026);
    // The gauge's own averages go before the location's: 40 + 45 = 85 instead of 81.5.
    EXPECT_DOUBLE_EQ(r.AvgRain, 85);
    // The year 2030 looks for a 2029 row; there is none, which gives 0 and no error.
    EXPECT_DOUBLE_EQ(StationRainfall(5, 0, true, 2030).TotalRain, 0);
}

} // namespace
