// The food quality assurance report on the cropping client: the sections' rows for a crop area (a spray job with two
// machinery methods, the paddock's own monitoring under every crop, the record filter on text values), the weekly
// rain written to DailyRain (weeks from the window's start, a partial last week, 30 February skipped), the rainfall
// window and the crop header's facts, and the report itself: one page per area in list order, the operation caption
// once per run of sections, the method-only line, the charts' series, the signature line. No report writes client
// data and DailyRain is empty afterwards.

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "platform/report/QRChart.h"
#include "vek/cropreports/FoodQA.h"
#include "vek/cropreports/forms/FoodQAReport.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"
#include "vek/reports/ReportSelections.h"

#include <QChart>
#include <QDir>

using namespace CroppingFixture;
using namespace FoodQA;

namespace {

// The rain test's expected rows spell this gauge as a literal "5|", so a new value here must be
// changed there as well.
constexpr int Gauge = 5;
// Boomspray and Drone are both stored below with machinery operation 5, which lets a single spray
// job carry two methods. Disc plough and Header have operations 1 and 2 and turn up under Land
// Preparation and Harvest Operations.
constexpr int MethodBoom = 801, MethodDrone = 802, MethodDisc = 803, MethodHeader = 804;
constexpr int ConHerbi = 811, ConWetter = 812, UnitLitre = 6;

// Fixture for all the tests here. SetUp adds a small set of 2024 records and then snapshots the
// tables the report reads; TearDown compares them again, so a test that makes the report code
// alter client data fails even if its own checks pass. A test that inserts into one of the
// snapshot tables itself must take that table's snapshot again.
class FoodQAReportTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the inserts below need its client database and
        // paddocks.
        TCroppingClientTest::SetUp();
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (11, 'ha', "
                            "'Hectares', 'A', 1, True)"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (%1, 'L', 'Litres', "
                            "'L', 1, True)").arg(UnitLitre));
        // The units list is refreshed only after both inserts, and the area unit object is created
        // after that, so both can see hectares and litres. The yield check repeats the refresh
        // after adding tonnes for the same reason.
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        for (const auto &[id, name, op] : {std::tuple{MethodBoom, "Boomspray", 5}, {MethodDrone, "Drone", 5},
                                           {MethodDisc, "Disc plough", 1}, {MethodHeader, "Header", 2}})
            Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID) VALUES (1, %1, '%2', %3)")
                     .arg(id).arg(QLatin1String(name)).arg(op));
        for (const auto &[id, name, type] : {std::tuple{ConHerbi, "Herbi X", "H"}, {ConWetter, "Wet Y", "W"}})
            Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, ApplUnits) VALUES "
                                "(1, %1, '%2', 1, '%3', %4)").arg(id).arg(QLatin1String(name), QLatin1String(type)).arg(UnitLitre));
        // Brome has the higher ID and is also linked to the spray second, yet it comes first by
        // name. The expected "Brome" in the herbicide rows therefore tells ordering by name from
        // ordering by ID or by insertion.
        for (const auto &[id, name] : {std::pair{851, "Wild oats"}, {852, "Brome"}})
            Exec(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES (1, %1, '%2', 1)")
                     .arg(id).arg(QLatin1String(name)));
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (861, 'Plant count')"));
        // The herbicide on Top's wheat, 1 June 2024, sprayed with two machines; a wetter at no rate the next day.
        Chem(700, 7001, ConHerbi, 1.5, SysUtils::EncodeDate(2024, 6, 1));
        for (const int target : {851, 852})
            Exec(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 7001, %1)").arg(target));
        // Both machine records share job 700 with the herbicide, and that shared job turns one
        // chemical record into two section rows. Job 701, the wetter, has no machine record and
        // must still be listed once.
        Mach(700, PdkTop, MethodBoom, SysUtils::EncodeDate(2024, 6, 1));
        Mach(700, PdkTop, MethodDrone, SysUtils::EncodeDate(2024, 6, 1));
        Chem(701, 7002, ConWetter, 0, SysUtils::EncodeDate(2024, 6, 2));
        Mach(702, PdkTop, MethodDisc, SysUtils::EncodeDate(2024, 3, 1));
        Mach(703, PdkCreek, MethodHeader, SysUtils::EncodeDate(2024, 12, 1));
        // A plant count on Top as a whole.
        Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, "
                            "ProblemID, Reading) VALUES (1, 704, %1, '2024', '#', %2, 0, 0, 861, 42)")
                 .arg(PdkTop).arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 1))));
        // From here on a preview goes to the recorder, whose call count and PDF the tests read.
        // TearDown unregisters it so that it does not outlive the test.
        QRPreview::RegisterPreviewHandler(Recorder);
        // The snapshot has to come after the last insert above, or the fixture's own records would
        // look like changes made by the report.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        // The comparison runs before the base class's TearDown, while the client tables still hold
        // the test's data.
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        // DailyRain is in the local work database, not among the client's tables, so it is counted
        // through that alias. The report test never empties it and so relies on the report to do
        // so; the weekly rain test calls the fill directly and must delete the rows itself.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DailyRain"), QStringLiteral("VekWorkLocal")), QStringLiteral("0"));
        QRPreview::RegisterPreviewHandler(nullptr);
        dbRecs::FreeGlobalAreaUnitObject();
        ReportSelections::ResetSelections();
        TCroppingClientTest::TearDown();
    }
    // Adds a chemical record for Top's 2024 crop 'A'. Key is what ChemRecsTgt rows refer to, so it
    // must be different for each record; Job is what ties the record to machine records added by
    // Mach.
    void Chem(int Job, int Key, int Con, double Rate, TDateTime Date)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, "
                                            "PABRID, ConID, Rate, ChemRecsKey) VALUES (1, :J, :P, '2024', 'A', :D, 0, :C, "
                                            ":R, :K)"),
                             {{QStringLiteral("J"), Job}, {QStringLiteral("P"), PdkTop}, {QStringLiteral("D"), Date},
                              {QStringLiteral("C"), Con}, {QStringLiteral("R"), Rate}, {QStringLiteral("K"), Key}});
    }
    // Takes the paddock as a parameter, unlike Chem, because the harvest record belongs to Creek.
    // Season 2024 and crop 'A' are fixed in both helpers, so their records fall under TopWheat or
    // CreekWheat and never under TopBarley.
    void Mach(int Job, int Pdk, int Method, TDateTime Date)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, "
                                            "PABRID, MethodID) VALUES (1, :J, :P, '2024', 'A', :D, 0, :M)"),
                             {{QStringLiteral("J"), Job}, {QStringLiteral("P"), Pdk}, {QStringLiteral("D"), Date},
                              {QStringLiteral("M"), Method}});
    }
    // The section's rows for the area as the report reads them: "date|item|rate|target|method".
    QStringList SectionRows(const QString &Title, const TArea &Area, const TOptions &Options = {true, true})
    {
        // The sections are built afresh from the options on each call, and the first one with the
        // wanted title is read. An optional section can be found only if Options switches it on.
        for (const TSqlData &s : BuildSections(Options)) {
            if (s.Title != Title)
                continue;
            TovQuery q;
            q.SetDatabaseName(dbUtil::CurrentDataAlias);
            q.SetSQL(SectionSQL(s, Area));
            // The filter asks for the area's own crop code. The plant count is stored under crop
            // '#', so it would be dropped by that filter; the section with operation 1148 is read
            // by its SQL alone.
            if (s.OperationID != 1148) {
                q.SetFilter(SectionFilter(Area));
                q.SetFiltered(true);
            }
            q.Open();
            QStringList rows;
            for (q.First(); !q.Eof(); q.Next()) {
                QStringList f;
                // The sections' queries need not share the same columns. One that is absent
                // becomes "-", so a row always has five parts and the expected strings keep their
                // positions.
                for (const char *n : {"TheDate", "Item", "Rate", "Target", "Method"}) {
                    TField *field = q.FindField(QLatin1String(n));
                    f << (field ? field->AsString() : QStringLiteral("-"));
                }
                rows << f.join('|');
            }
            return rows;
        }
        // An unknown title gives one telling row instead of an empty list, so a direct isEmpty()
        // check cannot succeed merely because a title was misspelt or its section switched off.
        return {QStringLiteral("no section ") + Title};
    }
    // The tables compared before and after each test. PdkStats, IrriRecs, fpystats and CropNames
    // are not in the list, so tests may update those without a new snapshot.
    const QStringList ReadTables = {QStringLiteral("ChemRecs"), QStringLiteral("MachRecs"), QStringLiteral("CMonRecs"),
                                    QStringLiteral("CropStats"), QStringLiteral("DayTotal")};
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // recorder and its calls are not added to another test's.
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
    // The members are farm, paddock, season and crop code. TopWheat and TopBarley differ only in
    // the crop code, so a record that shows under one and not the other proves that the crop is
    // respected.
    const TArea TopWheat{FarmNorth, PdkTop, QStringLiteral("2024"), QStringLiteral("A")};
    const TArea TopBarley{FarmNorth, PdkTop, QStringLiteral("2024"), QStringLiteral("B")};
    const TArea CreekWheat{FarmNorth, PdkCreek, QStringLiteral("2024"), QStringLiteral("A")};
    const TArea VinesShiraz{FarmSouth, PdkVines, QStringLiteral("2024"), QStringLiteral("A")};
};

} // namespace

TEST_F(FoodQAReportTest, TheSectionsListTheAreasRecords)
{
    // The two machines of one spray give two rows of the herbicide with its first target by name.
    EXPECT_EQ(SectionRows(QStringLiteral("Herbicides"), TopWheat),
              (QStringList{QStringLiteral("1/06/2024|Herbi X|1.5|Brome|Boomspray"),
                           QStringLiteral("1/06/2024|Herbi X|1.5|Brome|Drone")}));
    EXPECT_EQ(SectionRows(QStringLiteral("Wetters and Oils"), TopWheat).size(), 1);
    EXPECT_TRUE(SectionRows(QStringLiteral("Herbicides"), TopBarley).isEmpty());
    // Only rows holding the given text are counted, so other records the base fixture may have in
    // the section do not disturb the check.
    EXPECT_EQ(SectionRows(QStringLiteral("Land Preparation"), TopWheat).filter(QStringLiteral("Disc plough")).size(), 1);
    EXPECT_EQ(SectionRows(QStringLiteral("Harvest Operations"), CreekWheat).filter(QStringLiteral("Header")).size(), 1);
    EXPECT_TRUE(SectionRows(QStringLiteral("Harvest Operations"), TopWheat).filter(QStringLiteral("Header")).isEmpty());
    // The plant count on Top as a whole is listed under both of its crops, not under Creek's.
    for (const TArea &a : {TopWheat, TopBarley})
        EXPECT_EQ(SectionRows(QStringLiteral("Crop Monitoring and Observations"), a).filter(QStringLiteral("Plant count|42")).size(), 1);
    EXPECT_TRUE(SectionRows(QStringLiteral("Crop Monitoring and Observations"), CreekWheat).filter(QStringLiteral("Plant count")).isEmpty());
    // The options decide the optional sections; the fertiliser and manual tasks take their operations' names.
    const struct {
        TOptions Options;
        // Eleven sections are there without any option. The second and the fifth option each add
        // one, giving 12, and the last case switches on the second, fifth and sixth together: 11 +
        // 3 = 14.
        int Count;
    } cases[] = {{{}, 11}, {{false, true}, 12}, {{false, false, false, false, true}, 12}, {{false, true, false, false, true, true}, 14}};
    for (const auto &c : cases)
        EXPECT_EQ(int(BuildSections(c.Options).size()), c.Count);
    const std::vector<TSqlData> all = BuildSections({false, true, false, false, true, true});
    EXPECT_EQ(all[2].Title, PadOperations::GetOperationName(1145));
    EXPECT_EQ(all.back().Title, PadOperations::GetOperationName(1138));
    // Each value is quoted as text, even the paddock's number 10.
    EXPECT_EQ(SectionFilter(TopWheat), QStringLiteral("CropCode = 'A' and Year = '2024' and PdkID = '10'"));
}

TEST_F(FoodQAReportTest, WeeklyRainIsBucketedFromTheWindowsStart)
{
    // February 2024 (a leap year) and March: the 30th of February is no day; the 11th of March is past the window.
    Exec(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day1, Day9, Day29, Day30) VALUES (1, "
                        "%1, '2024', 2, 1, 0.5, 2, 99)").arg(Gauge));
    Exec(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day7, Day10, Day11) VALUES (1, %1, "
                        "'2024', 3, 3, 4, 50)").arg(Gauge));
    // Another gauge's rain on the window's first day. If the gauge were ignored, the first week
    // would show 71 instead of 1.
    Exec(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day1) VALUES (1, 99, '2024', 2, 70)"));
    // The snapshot from SetUp lacks the rows just inserted, so TearDown would report them as a
    // change without this.
    Before[QStringLiteral("DayTotal")] = QueryRows(QStringLiteral("SELECT * FROM DayTotal"));
    // The window has 29 + 10 = 39 days: five full weeks from 1, 8, 15, 22 and 29 February and four
    // days from 7 March.
    FillWeeklyRainfall(Gauge, SysUtils::EncodeDate(2024, 2, 1), SysUtils::EncodeDate(2024, 3, 10));
    const QStringList rows = QueryRows(QStringLiteral("SELECT Gauge, TheDate, Rainfall FROM DailyRain ORDER BY TheDate"), true);
    const auto row = [](int Month, int Day, const char *Rain) {
        return QStringLiteral("5|%1|%2").arg(SysUtils::DateToStr(SysUtils::EncodeDate(2024, Month, Day)), QLatin1String(Rain));
    };
    // Dry weeks keep a row with 0. The week of 29 February crosses into March and holds only 2;
    // had 30 February rolled over to 1 March it would hold 101. The last week adds 3 and 4 to 7
    // and leaves out the 50 of 11 March.
    EXPECT_EQ(rows, (QStringList{row(2, 1, "1"), row(2, 8, "0.5"), row(2, 15, "0"), row(2, 22, "0"), row(2, 29, "2"),
                                 row(3, 7, "7")}));
    dbUtil::RunWorkSQL(QStringLiteral("DELETE FROM DailyRain"));
}

TEST_F(FoodQAReportTest, TheRainfallWindowAndTheCropHeadersFacts)
{
    const struct {
        TArea Area;
        QDate Start, End;
        bool Harvest;
    } cases[] = {
        // No harvest, no sowing: to 31 December, from the first of the month a year before (2024 is a leap year).
        {TopBarley, QDate(2024, 1, 1), QDate(2024, 12, 31), false},
        {{FarmNorth, PdkCreek, QStringLiteral("2023"), QStringLiteral("A")}, QDate(2022, 12, 1), QDate(2023, 12, 31), false},
        // The fixture's harvest and sowing of Top's wheat, both 6 May 2024.
        {TopWheat, QDate(2024, 5, 6), QDate(2024, 5, 6), true},
    };
    for (const auto &c : cases) {
        TDateTime start = 0, end = 0;
        bool harvest = false;
        RainfallWindow(c.Area, start, end, harvest);
        EXPECT_EQ(SysUtils::DateTimeToQDate(start), c.Start) << c.Area.PdkID << c.Area.Season.toStdString();
        EXPECT_EQ(SysUtils::DateTimeToQDate(end), c.End);
        EXPECT_EQ(harvest, c.Harvest);
    }
    // Only Creek is given a gauge here; Top stays without one and so covers the -1 case further
    // down.
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = %1 WHERE PdkID = %2").arg(Gauge).arg(PdkCreek));
    const TCropHeader creek = CropHeader(CreekWheat);
    EXPECT_TRUE(creek.CropFound);
    EXPECT_EQ(creek.Crop, QStringLiteral("Wheat"));
    EXPECT_EQ(creek.PreviousCrop, QStringLiteral("Wheat"));
    EXPECT_EQ(creek.CropBeforeThat, QStringLiteral("N/A"));
    EXPECT_EQ(creek.YearsSinceSameCrop, QStringLiteral("1"));
    EXPECT_EQ(creek.HarvestDate, QStringLiteral("N/A"));
    EXPECT_EQ(creek.PlantDate, QStringLiteral("N/A"));
    EXPECT_EQ(creek.SoilTest, QStringLiteral("No test performed"));
    EXPECT_EQ(creek.GaugeID, Gauge);
    EXPECT_EQ(creek.CropArea, QStringLiteral("40 ha"));
    EXPECT_EQ(creek.PaddockArea, QStringLiteral("50 ha"));
    const TCropHeader top = CropHeader(TopWheat);
    EXPECT_EQ(top.HarvestDate, SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 6)));
    EXPECT_EQ(top.PlantDate, SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 6)));
    EXPECT_EQ(top.GaugeID, -1); // no gauge
    // 120 t over 60 ha: the harvest unit named twice, the area unit once.
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (3, 't', 'tonnes', 'W', "
                        "1000, True)"));
    Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = 3 WHERE CropID = %1").arg(CropWheat));
    Units::RefreshUnitsList();
    // 120 / 60 gives the 2 per hectare. On the next line an area of 0 must give a yield of 0 and
    // not a division by zero, and barley, with no harvest unit set here, leaves the unit's place
    // blank between the spaces.
    EXPECT_EQ(TotalYieldText(120, 60, CropWheat), QStringLiteral("120 t (2 t / ha)"));
    EXPECT_EQ(TotalYieldText(120, 0, CropBarley), QStringLiteral("120  (0  / ha)"));
    // No crop has code 'Z' on Top, so the header must come back marked as not found and with an
    // empty crop name.
    const TCropHeader none = CropHeader({FarmNorth, PdkTop, QStringLiteral("2024"), QStringLiteral("Z")});
    EXPECT_FALSE(none.CropFound);
    EXPECT_TRUE(none.Crop.isEmpty());
}

TEST_F(FoodQAReportTest, EachAreaPrintsOnItsOwnPageWithItsSectionsAndCharts)
{
    // Top's gauge rained on the day of its sowing and harvest (its whole window) and the day before; Top is
    // irrigated from the river.
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = %1 WHERE PdkID = %2").arg(Gauge).arg(PdkTop));
    // The 4 on 5 May lies one day before the window and the 10 on 6 May inside it, so the rainfall
    // series checked below must show 10 and not 14.
    Exec(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day5, Day6) VALUES (1, %1, '2024', 5, "
                        "4, 10)").arg(Gauge));
    Exec(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump) VALUES (1, 61, 'River Pump')"));
    // All of Top's irrigations go to one pump, so the irrigation chart has exactly one series,
    // titled with the pump's name.
    Exec(QStringLiteral("UPDATE IrriRecs SET PumpID = 61 WHERE PdkID = %1").arg(PdkTop));
    Exec(QStringLiteral("UPDATE fpystats SET Notes = 'Wet winter' WHERE PdkID = %1 AND [Year] = '2024'").arg(PdkTop));
    Before[QStringLiteral("DayTotal")] = QueryRows(QStringLiteral("SELECT * FROM DayTotal"));
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("foodqa.pdf"));
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        Recorder->PdfFile = QDir(shots).filePath(QStringLiteral("foodqa.pdf"));
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep1>();
    // The options are set before ApplyOptions, and the sections are built from the same options,
    // so the form's layout and its section list agree.
    form->Options = {true, true, false, true, false, false};
    form->ApplyOptions();
    // Creek shares Top's farm but is put after Vines, which is on the other one. Pages in this
    // order show that the list is followed and not regrouped by farm.
    form->Areas = {TopWheat, VinesShiraz, CreekWheat};
    form->Sections = BuildSections(form->Options);
    form->QR.Preview();
    ASSERT_EQ(Recorder->Calls, 1);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    // An ASSERT, because the three pages are indexed straight after it.
    ASSERT_EQ(pages.size(), 3u) << Recorder->Texts.join('|').toStdString();
    const QString top = pages[0].join('\n'), vines = pages[1].join('\n'), creek = pages[2].join('\n');
    EXPECT_TRUE(top.contains(QLatin1String("Top")) && vines.contains(QLatin1String("Vines")) && creek.contains(QLatin1String("Creek")));
    // The chemical operation's caption once above the herbicides and the wetters; the second machine's line shows
    // its method only.
    const QString chemicals = PadOperations::GetOperationName(1143);
    EXPECT_EQ(top.count(chemicals), 1) << top.toStdString();
    EXPECT_EQ(top.count(QLatin1String("Herbi X")), 1);
    for (const char *text : {"Herbicides", "Wetters and Oils", "Boomspray", "Drone", "Brome", "1.5", "Land Preparation",
                             "Disc plough", "Plant count", "Reading or Count", "Season Notes:", "Wet winter"})
        EXPECT_TRUE(top.contains(QLatin1String(text))) << text << "\n" << top.toStdString();
    EXPECT_FALSE(top.contains(QLatin1String("Header")));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("food-qa-crop-page.png"), 0.01));
    EXPECT_TRUE(creek.contains(QLatin1String("Harvest Operations")) && creek.contains(QLatin1String("Header")));
    EXPECT_FALSE(creek.contains(QLatin1String("Herbicides")));
    for (const QString &page : {top, vines, creek})
        EXPECT_TRUE(page.contains(QLatin1String("Report Prepared By")) && page.contains(QLatin1String("Trading Name:")))
            << page.toStdString();
    // The last area's charts: Creek has no gauge rain and no irrigation.
    EXPECT_FALSE(form->IrrigationChart->Enabled());
    EXPECT_EQ(form->RainfallChart->Width(), 718);
    EXPECT_TRUE(form->RainfallChart->Chart()->Title.first().startsWith(QLatin1String("Weekly Rainfall Totals for 12 Months to ")));
    // Top alone: the one week of its window and its irrigations from the river.
    Recorder->PdfFile.clear();
    form->Areas = {TopWheat};
    form->QR.Preview();
    // The recorder's count runs on from the first preview, hence 2.
    ASSERT_EQ(Recorder->Calls, 2);
    TChartSeries *rain = form->RainfallChart->Chart()->FindSeries(QStringLiteral("Rainfall"));
    ASSERT_TRUE(rain);
    EXPECT_EQ(rain->Count(), 1);
    EXPECT_EQ(rain->Point(0).Y, 10);
    EXPECT_TRUE(form->IrrigationChart->Enabled());
    // With both charts shown, the irrigation chart starts at 363, which leaves 718 - 363 = 355,
    // the width passed to Build below.
    EXPECT_EQ(form->IrrigationChart->Left(), 363);
    ASSERT_EQ(form->IrrigationChart->Chart()->SeriesCount(), 1);
    EXPECT_EQ(form->IrrigationChart->Chart()->Series(0)->Title, QStringLiteral("River Pump"));
    // The expected number of points is read from the table, not written as a constant, so it
    // follows the base fixture's irrigation records.
    EXPECT_EQ(form->IrrigationChart->Chart()->Series(0)->Count(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM IrriRecs WHERE PdkID = %1 AND PABRID = 0 AND [Year] = '2024'").arg(PdkTop)).toInt());
    EXPECT_EQ(form->IrrigationChart->Chart()->Build(QSizeF(355, 140))->series().size(), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(FoodQAReportTest, NoAreasGiveTheNoteAndNoPreview)
{
    TStringList areas;
    // This test goes through the report's public entry instead of the form. An empty area list
    // must end in one message, and the preview handler must not be called at all.
    FoodQAReport::ShowFoodQualityAssuranceReport(areas, {});
    EXPECT_EQ(Recorder->Calls, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("Sorry, there was no data found for your reports selection criteria"));
    EXPECT_EQ(Shell.Messages.first().Heading, QStringLiteral("Please Note"));
}
