// The irrigation reports on the cropping client: the common report unit of the chosen water sources or valves, the
// volumes each entry's query gives in it (entry 1 in each source's own unit), the budget and date conditions, the
// valve report's records, the column headings the selector adjusts (with the Marrick volume per area), the
// irrigation plus rainfall listing's effective rainfall, and the selector in both modes. No report writes client
// data.

#include "lib/ovcont/DatePanel.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/IrrigationReports.h"
#include "vek/cropreports/forms/IrrigationReportForms.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace CroppingFixture;
using namespace IrrigationReports;

namespace {

// Ids of the three water sources, the one valve and the rain gauge. The pumps and the valve are
// rows of SetUp; the gauge is used only by the rainfall test, which adds its monthly totals
// itself.
constexpr int PumpDam = 61, PumpRiver = 62, PumpBore = 63, ValveA = 71, Gauge = 5;
constexpr int UnitML = 5000, UnitL = 5001, UnitKL = 5002, UnitMegaL = 5003;

// Holds a small set of irrigation records whose volumes are easy to convert by hand: job 90 from
// the dam, job 91 from the river through the valve, and job 92 belonging to a budget. The tests
// find the records by these job numbers, next to a record that comes with the seed or the base
// fixture.
class IrrigationReportsTest : public TCroppingClientTest {
protected:
    // Units come before the pumps that refer to them, pumps before the valve, and all of these
    // before the irrigation records. The table snapshot is taken at the very end.
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        LoadSeed(QStringLiteral("StandardReportsIrrigation.xml"));
        // The liquid units, smallest first; the fixture's own have none.
        Exec(QStringLiteral("DELETE FROM Units WHERE Type = 'L'"));
        // Scale is in litres, so a volume converts as quantity x scale of its unit / scale of the
        // report unit: 300 kL is 300 x 1000 / 1000000 = 0.3 ML. The names end in x, and the tests
        // expect them in that spelling in headings such as "Total Units MLx".
        for (const auto &[id, name, scale] : {std::tuple{UnitML, "mLx", 0.001}, {UnitL, "Lx", 1.0},
                                              {UnitKL, "kLx", 1000.0}, {UnitMegaL, "MLx", 1e6}})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (%1, '%2', "
                                "'%2', 'L', %3, True)")
                     .arg(id).arg(QLatin1String(name)).arg(scale));
        Units::RefreshUnitsList();
        // The dam pumps litres reported in kilolitres, the river kilolitres reported in megalitres, the bore has no
        // report unit. Valve A is on the river.
        for (const auto &[id, name, unit, report] : {std::tuple{PumpDam, "Dam Pump", UnitL, UnitKL},
                                                     {PumpRiver, "River Pump", UnitKL, UnitMegaL},
                                                     {PumpBore, "Bore", UnitL, 0}})
            Exec(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump, UnitID, ReportUnitID, IsEmitterPump) "
                                "VALUES (1, %1, '%2', %3, %4, False)")
                     .arg(id).arg(QLatin1String(name)).arg(unit).arg(report));
        // Ties the valve to the river pump, which is how a choice of valves leads to a water
        // source and from there to a report unit.
        Exec(QStringLiteral("INSERT INTO Valves (ClientID, ValveID, Valve, PumpID) VALUES (1, %1, 'Valve A', %2)")
                 .arg(ValveA).arg(PumpRiver));
        // 5000 L from the dam on 20 ha of Top's wheat; 300 kL from the river through valve A on 50 ha of Top as a
        // whole; a budget's 9999 kL that only the budget reports.
        Irri(90, QStringLiteral("A"), SysUtils::EncodeDate(2024, 3, 10), PumpDam, 5000, 0, 20, 10, 200, 0, 0);
        // Unlike job 90, which carries unit 0 and is taken in the pump's own litres, this record
        // names its unit. Code '#' instead of a crop code makes it a record of the whole paddock.
        Irri(91, QStringLiteral("#"), SysUtils::EncodeDate(2024, 5, 20), PumpRiver, 300, UnitKL, 50, 5, 500, ValveA, 0);
        // 9999 kL would dwarf the other volumes, and its PABRID is the only thing that sets it
        // apart as the budget's: paddock, year and crop code are the same as those of job 90.
        Irri(92, QStringLiteral("A"), SysUtils::EncodeDate(2024, 6, 1), PumpRiver, 9999, UnitKL, 20, 7, 100, 0, BudgetID);
        QRPreview::RegisterPreviewHandler(Recorder);
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (11, 'ha', "
                            "'Hectares', 'A', 1, True)"));
        // A second reload is needed because the hectare row was added after the first one. The
        // area unit object is created afterwards, when the units list already has hectares in it.
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    // Undoes the global settings that single tests make, such as the company flag, even if a test
    // stopped halfway at an ASSERT. The data comparison goes first, while the tables can still be
    // read.
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        // Counterpart of the object created in SetUp; each creation there needs this release.
        dbRecs::FreeGlobalAreaUnitObject();
        KeyForms::SetModalRunner(nullptr);
        ReportSelections::ResetSelections();
        Version::SetCompanyFlag("marrick", false);
        Scafold::ReportBudgetID = 0;
        TCroppingClientTest::TearDown();
    }
    // Adds an irrigation record on the top paddock for 2024. TotOp is the quantity in Unit, Depth
    // goes to AppRate and Cost to TotCst. Unit 0 leaves the pump's unit to apply, Valve 0 means no
    // valve, and PABRID 0 an actual record.
    void Irri(int Job, const QString &Code, TDateTime Date, int Pump, double TotOp, int Unit, double Area,
              double Depth, double Cost, int Valve, int PABRID)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, "
                                            "PumpID, TotOp, UnitID, Area, AppRate, TotCst, ValveID, PABRID, Hours) "
                                            "VALUES (1, :J, :P, '2024', :C, :D, :Pu, :T, :U, :A, :R, :Co, :V, :B, 4)"),
                             {{QStringLiteral("J"), Job}, {QStringLiteral("P"), PdkTop}, {QStringLiteral("C"), Code},
                              {QStringLiteral("D"), Date}, {QStringLiteral("Pu"), Pump}, {QStringLiteral("T"), TotOp},
                              {QStringLiteral("U"), Unit}, {QStringLiteral("A"), Area}, {QStringLiteral("R"), Depth},
                              {QStringLiteral("Co"), Cost}, {QStringLiteral("V"), Valve}, {QStringLiteral("B"), PABRID}});
    }
    // Job number to volume of the rows of a query.
    QMap<QString, QStringList> Volumes(const QString &SQL, const QString &Field)
    {
        // Each job maps to a list because a query can return it in several rows, so comparing with
        // a list of one value also proves that the job was not doubled.
        QMap<QString, QStringList> out;
        auto q = dbUtil::OpenBoundQuery(SQL, {});
        // Up to six decimals without trailing zeros, so 5000 L in megalitres reads "0.005" and the
        // comparison is not troubled by floating-point noise.
        for (q->First(); !q->Eof(); q->Next())
            out[q->FieldByName(QStringLiteral("JobNo"))->AsString()]
                << SysUtils::FormatFloat(QStringLiteral("0.######"), q->FieldByName(Field)->AsFloat());
        return out;
    }
    // The tables that must be unchanged when a test ends. The rainfall test updates CropStats on
    // purpose and renews that entry of Before.
    const QStringList ReadTables = {QStringLiteral("IrriRecs"), QStringLiteral("CropStats"), QStringLiteral("PumpList"),
                                    QStringLiteral("Valves")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

} // namespace

// Checks the choice of unit, the way from valves to sources, and the replacement of the unit
// placeholders, without running a report.
TEST_F(IrrigationReportsTest, TheCommonUnitIsTheLargestReportUnitOfTheChosenSources)
{
    // The dam alone gives kilolitres; adding the river raises it to megalitres, as 1000000 is
    // larger than 1000. The same pair in both orders shows that the sequence of the chosen sources
    // has no influence.
    const struct {
        QList<int> Pumps;
        bool Marrick;
        int Unit;
    } cases[] = {
        {{PumpDam}, false, UnitKL},
        {{PumpDam, PumpRiver}, false, UnitMegaL},
        {{PumpRiver, PumpDam}, false, UnitMegaL},
        {{PumpBore}, false, UnitML}, // no report unit: the smallest liquid unit stays
        {{}, false, UnitML},
        {{PumpRiver}, true, 8}, // the Marrick client's megalitres, whatever the sources
    };
    for (const auto &c : cases) {
        const TReportUnit unit = CommonReportUnit(c.Pumps, c.Marrick);
        EXPECT_EQ(unit.UnitID, c.Unit) << c.Pumps.size() << c.Marrick;
        // The scale is compared only without the Marrick flag, because SetUp adds no Units row
        // with id 8 from which an expected value could be read.
        if (!c.Marrick) {
            EXPECT_EQ(unit.Scale, Units::GetUnitScale(c.Unit));
        }
    }
    // Valve 999 does not exist. It is passed over, and the river is still returned for the valve
    // that does.
    EXPECT_EQ(ValveWaterSources({ValveA, 999}), QList<int>{PumpRiver});
    // The placeholders survive the white space being collapsed and are replaced; nothing else changes.
    QString sql = QStringLiteral("SELECT a\n  / [ReportUnitsScale] AS QtyInReportUnits, b /  [ReportUnitsScale] AS "
                                 "WaterVolumeInReportUnits, [ReportUnitsScale] AS Other FROM t");
    ApplyReportUnits(sql, {UnitKL, 1000});
    // A placeholder is replaced only where one of the two known column names follows it, so the
    // one before "Other" stays. The line break and the double space shrink to single spaces on the
    // way.
    EXPECT_EQ(sql, QStringLiteral("SELECT a / 1000 AS QtyInReportUnits, b / 1000 AS WaterVolumeInReportUnits, "
                                  "[ReportUnitsScale] AS Other FROM t"));
}

// Follows the same two actual records through three kinds of query, and expects volumes that
// differ only where the unit or the split by crops differs.
TEST_F(IrrigationReportsTest, EveryVolumeIsInTheCommonUnitButBySourceEachInItsOwn)
{
    TGenerateInput in;
    in.Items = {PumpDam, PumpRiver, PumpBore}; // none chosen gives the whole list
    // By paddocks: 5000 L and 300 kL in megalitres; the budget's record is left out.
    TGenerated run = BuildRun(in);
    // The dam reports in kilolitres, the river in megalitres and the bore has no report unit, so
    // megalitres is the largest of the three.
    EXPECT_EQ(run.Unit.UnitID, UnitMegaL);
    // 5000 L / 1000000 = 0.005, and 300 kL, which is 300000 L, / 1000000 = 0.3.
    QMap<QString, QStringList> v = Volumes(run.SQL, QStringLiteral("WaterVolumeInReportUnits"));
    EXPECT_EQ(v.value(QStringLiteral("90")), QStringList{QStringLiteral("0.005")});
    EXPECT_EQ(v.value(QStringLiteral("91")), QStringList{QStringLiteral("0.3")});
    EXPECT_FALSE(v.contains(QStringLiteral("92")));
    // By water source: the dam's in kilolitres, the river's in megalitres.
    in.Entry = eBySource;
    run = BuildRun(in);
    // No common unit is put into this query; each row is divided by the scale of its own source's
    // report unit. The dam's figure therefore becomes 5000 / 1000 = 5, while the river's stays at
    // 0.3.
    EXPECT_FALSE(run.UnitsApplied);
    v = Volumes(run.SQL, QStringLiteral("WaterVolumeInReportUnits"));
    EXPECT_EQ(v.value(QStringLiteral("90")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(v.value(QStringLiteral("91")), QStringList{QStringLiteral("0.3")});
    // By crops: the whole-paddock record counts for both of Top's crops over the smaller area each.
    in.Entry = eHistories;
    in.ByCrops = true;
    run = BuildRun(in);
    // Rows are read directly here instead of through Volumes, because job 91 appears once for each
    // crop and the crop and area are needed to tell the rows apart.
    auto q = dbUtil::OpenBoundQuery(run.SQL, {});
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(q->FieldByName(QStringLiteral("JobNo"))->AsString(), q->FieldByName(QStringLiteral("CropName"))->AsString(),
                         q->FieldByName(QStringLiteral("AreaTreated"))->AsString(),
                         SysUtils::FormatFloat(QStringLiteral("0.######"), q->FieldByName(QStringLiteral("QtyInReportUnits"))->AsFloat()));
    EXPECT_TRUE(rows.contains(QStringLiteral("90|Wheat|20|0.005"))) << rows.join('\n').toStdString();
    // The 50 ha record stays at 50 for the wheat and is cut to 30 for the barley. The volume is
    // not divided between them: both rows carry the full 0.3.
    EXPECT_TRUE(rows.contains(QStringLiteral("91|Wheat|50|0.3"))) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("91|Barley|30|0.3"))) << rows.join('\n').toStdString();
    EXPECT_EQ(rows.filter(QStringLiteral("92|")).size(), 0);
}

// Changes one condition of the input at a time and looks at which job numbers remain, then checks
// the report name, filter fields and sort of all six combinations of entry and mode.
TEST_F(IrrigationReportsTest, BudgetDatesAndTheValveReportNarrowTheQuery)
{
    TGenerateInput in;
    in.ByCrops = true;
    // With a budget given, its records take the place of the actual ones instead of joining them:
    // job 92 is the only one expected, and jobs 90 and 91 disappear.
    in.BudgetID = BudgetID;
    in.BudgetName = QStringLiteral("Plan A");
    TGenerated run = BuildRun(in);
    EXPECT_EQ(run.Suffix, QStringLiteral(" - Budget: Plan A"));
    // Besides the crop code, the budget id has to match in the join; the crop code alone would
    // pair the budget's sowing with actual records that also have code 'A'.
    EXPECT_TRUE(run.SQL.contains(QLatin1String("(IrriRecs.CropCode = CropStats_Budget.CropCode) AND "
                                               "(IrriRecs.PABRID = CropStats_Budget.BudgetID)")))
        << run.SQL.toStdString();
    EXPECT_EQ(Volumes(run.SQL, QStringLiteral("QtyInReportUnits")).keys(), QStringList{QStringLiteral("92")});
    // Two dates: only May's record; the rainfall report ignores them.
    in = {};
    // The dates count only with TwoDates set. Job 90 of 10 March lies before the range, so it must
    // be gone from the result.
    in.TwoDates = true;
    in.FromDate = SysUtils::EncodeDate(2024, 5, 1);
    in.ToDate = SysUtils::EncodeDate(2024, 5, 31);
    run = BuildRun(in);
    EXPECT_EQ(run.Suffix, QStringLiteral("Between 1/05/2024 and 31/05/2024"));
    // The fixture's own record of 6 May and the river's of 20 May.
    EXPECT_EQ(Volumes(run.SQL, QStringLiteral("WaterVolumeInReportUnits")).keys(),
              (QStringList{QStringLiteral("4"), QStringLiteral("91")}));
    // The same entry value means the rainfall report by crops and the valve report by paddocks.
    // The input still holds the two May dates here, which is why the absence of a date condition
    // in the SQL says something.
    in.ByCrops = true;
    in.Entry = eThird;
    run = BuildRun(in);
    EXPECT_EQ(run.Suffix, QStringLiteral("9999"));
    EXPECT_FALSE(run.SQL.contains(QLatin1String("TheDate >=")));
    // The valve report: records with a valve only, in the unit of the valves' sources.
    in = {};
    // For this entry Items holds valve ids and not pump ids. The unit is found through the valve's
    // pump: valve A leads to the river and so to megalitres.
    in.Entry = eThird;
    in.Items = {ValveA};
    run = BuildRun(in);
    EXPECT_EQ(run.Unit.UnitID, UnitMegaL);
    EXPECT_EQ(Volumes(run.SQL, QStringLiteral("WaterVolumeInReportUnits")).value(QStringLiteral("91")),
              QStringList{QStringLiteral("0.3")});
    // One job in all: the records without a valve are left out, whatever their source.
    EXPECT_EQ(Volumes(run.SQL, QStringLiteral("WaterVolumeInReportUnits")).size(), 1);
    // The rainfall listing has no report name or filter fields, because it is not one of the
    // standard reports; it is previewed by a function of its own. The sort is written in lower
    // case since the query is lowered before the search.
    const struct {
        int Entry;
        bool ByCrops;
        const char *Report, *Filter, *Order;
    } cases[] = {
        {eHistories, false, "qrep_IrriByPdks", "Farm;Pdk;Year;Pump", "order by [paddocklist].[farm],[paddocklist].[pdk],irrirecs.[year],[irrirecs].[thedate]"},
        {eHistories, true, "qrep_IrrionCrops", "Variety;CropName;Year;Pump", "order by [cropnames].[cropname],[cropvarieties].[variety],[paddocklist].[farm]"},
        {eBySource, false, "qrep_IrriByIrri", "Farm;Pdk;Year;Pump", "order by [pumplist].[pump],[paddocklist].[farm]"},
        {eBySource, true, "qrep_CIrriByIrri", "Variety;CropName;Year;Pump", "order by [pumplist].[pump],[cropnames].[cropname]"},
        {eThird, false, "qrep_IrriByValves", "Farm;Pdk;Year;Valve", "order by [valves].[valve],irrirecs.[year]"},
        {eThird, true, "", "", "order by [cropnames].[cropname],[cropvarieties].[variety],irrirecs.[year]"},
    };
    for (const auto &c : cases) {
        TGenerateInput i;
        i.Entry = c.Entry;
        i.ByCrops = c.ByCrops;
        const TGenerated g = BuildRun(i);
        EXPECT_EQ(g.ReportName, QLatin1String(c.Report));
        EXPECT_EQ(g.FilterFields, QLatin1String(c.Filter));
        EXPECT_TRUE(g.SQL.toLower().contains(QLatin1String(c.Order))) << g.SQL.toStdString();
        // Also opens each query, so a combination whose text looks right but does not run, or
        // finds nothing, fails here. With no items given the whole list counts.
        EXPECT_FALSE(QueryRows(g.SQL).isEmpty()) << c.Report;
    }
}

// Runs one selector four times while the settings around it change, and reads the headings of each
// preview. The steps build on one another: the company flag and unit 8 added midway stay in force
// to the end.
TEST_F(IrrigationReportsTest, TheHeadingsNameTheUnitAndMarrickShowsVolumePerArea)
{
    const QString farm = QueryRows(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")).value(0);
    // The argument chooses the mode of the form: false for the reports by paddocks, true for those
    // by crops.
    auto form = T_ReportSelector::Create<TIrriRepsForm>(false);
    form->FormShow();
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("irrigation.pdf"));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    // A comparison with the stored picture covers the layout of the first page; the text checks
    // after it cover the wording.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("irrigation-histories-by-paddock.png"), 0.01));
    Recorder->PdfFile.clear();
    EXPECT_TRUE(Recorder->Title.startsWith(QLatin1String("Irrigation Histories : Grouped by Paddocks")))
        << Recorder->Title.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Total Units MLx"))) << Recorder->Texts.join('|').toStdString();
    // Exactly one heading beginning with "Cost/" is wanted, so neither dropping it nor printing it
    // twice goes unnoticed.
    EXPECT_EQ(Recorder->Texts.filter(QRegularExpression(QStringLiteral("^Cost/"))).size(), 1);
    // 200 over 20 ha and 500 over 50 ha as cost per area.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("10.00")));
    // By water source each row keeps its own unit: the heading names the first row's.
    form->cbReportList->setCurrentIndex(eBySource);
    // The change handler is called directly after the index is set, so the form has followed the
    // new entry before the report is run.
    form->cbReportListChange();
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    // Either unit is accepted, because it depends on which source's row comes first: the dam's
    // would give kLx and the river's MLx.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Total Units kLx")) ||
                Recorder->Texts.contains(QStringLiteral("Total Units MLx")))
        << Recorder->Texts.join('|').toStdString();

    // The Marrick client: megalitres (unit 8) and the volume per area in every total.
    Version::SetCompanyFlag("marrick", true);
    // Unit 8 has the same scale as MLx but another name, so the heading shows which of the two
    // rows was used. It is inserted only now, and the list must be reloaded before the next run.
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (8, 'MLm', 'MLm', 'L', "
                        "1000000, True)"));
    Units::RefreshUnitsList();
    form->cbReportList->setCurrentIndex(eHistories);
    form->cbReportListChange();
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 3);
    const QString text = Recorder->Texts.join('|');
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Total Units MLm"))) << text.toStdString();
    EXPECT_TRUE(Recorder->Texts.filter(QRegularExpression(QStringLiteral("^Cost/"))).isEmpty()) << text.toStdString();
    // In this mode the volume per area takes the place of the cost per area, whose heading must
    // have gone.
    EXPECT_TRUE(text.contains(QLatin1String("MLm /"))) << text.toStdString();
    // 0.3 ML over 50 ha, 0.005 ML over 20 ha; the paddock's total of both per area.
    const auto f4 = [](double v) { return SysUtils::FormatFloat(QStringLiteral("########0.0000; ; "), v); };
    // The figures are 0.3 / 50 = 0.006, 0.005 / 20 = 0.00025 and their sum 0.00625. The total adds
    // up the rows' rates; it is not 0.305 over 70 ha, which would be about 0.0044. The mask prints
    // a blank for zero and negative values.
    for (const QString &figure : {f4(0.3 / 50), f4(0.005 / 20), f4(0.3 / 50 + 0.005 / 20)})
        EXPECT_TRUE(Recorder->Texts.contains(figure)) << figure.toStdString() << " " << text.toStdString();
    // A second preparation adds no second set of totals.
    EXPECT_EQ(Recorder->Texts.count(f4(0.3 / 50 + 0.005 / 20)), 3) << text.toStdString(); // paddock, farm, report

    // A definition without the labels and expressions is left as it is.
    Exec(QStringLiteral("UPDATE StandardReports SET ColHead = 'B,,,,,,0,20' & Chr(13) & Chr(10) & 'L,Season,0,45', "
                        "Details = 'B,,,,,,0,18' & Chr(13) & Chr(10) & 'D,Year,0,45' WHERE Report = 'qrep_IrriByPdks'"),
         QStringLiteral("VEKQueriesLocal"));
    // The same form picks up the changed definition, so it is read again for each run. With
    // neither the unit label nor the volume expressions in it, there is nothing to adjust, and the
    // report must still preview.
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 4);
    EXPECT_FALSE(Recorder->Texts.join('|').contains(QLatin1String("MLm"))) << Recorder->Texts.join('|').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    Q_UNUSED(farm);
}

// Calls the rainfall preview directly, without the selector, on a season whose effective rain can
// be added up by hand.
TEST_F(IrrigationReportsTest, IrrigationPlusRainfallAddsTheCropSeasonsEffectiveRain)
{
    // Top's gauge: 10 mm every month of 2024; the wheat uses all of it, ends in December and starts with 50 mm.
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = %1 WHERE PdkID = %2").arg(Gauge).arg(PdkTop));
    Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, FebTot, MarTot, AprTot, MayTot, JunTot, "
                        "JulTot, AugTot, SepTot, OctTot, NovTot, DecTot) VALUES (1, %1, '2024', 10, 10, 10, 10, 10, 10, "
                        "10, 10, 10, 10, 10, 10)").arg(Gauge));
    QString percents;
    // Builds the twelve column names PercRain01 to PercRain12; the month is padded to two digits,
    // so 3 becomes 03. At 100 percent and with no loss to runoff each month counts with its full
    // 10 mm.
    for (int m = 1; m <= 12; ++m)
        percents += QStringLiteral(", PercRain%1 = 100").arg(m, 2, 10, QLatin1Char('0'));
    Exec(QStringLiteral("UPDATE CropNames SET CropEndMonth = 12, LossToRunoff = 0") + percents +
         QStringLiteral(" WHERE CropID = %1").arg(CropWheat));
    Exec(QStringLiteral("UPDATE CropStats SET SoilMoisture = 50 WHERE PdkID = %1 AND CropCode = 'A'").arg(PdkTop));
    // The test has just changed CropStats itself, so the snapshot is renewed; otherwise TearDown
    // would take the new soil moisture for something a report had written.
    Before[QStringLiteral("CropStats")] = QueryRows(QStringLiteral("SELECT * FROM CropStats"));
    // With no selector open, the year has to be entered in the shared selections by hand. TearDown
    // clears them again.
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("irri-rain.pdf"));
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        Recorder->PdfFile = QDir(shots).filePath(QStringLiteral("irri-rain.pdf"));
    TGenerateInput in;
    in.ByCrops = true;
    in.Entry = eThird;
    const TGenerated run = BuildRun(in);
    IrrigationReportForms::PreviewCropIrrigationPlusRainfallReport(QStringLiteral("2024"), run.SQL, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Crop Irrigation Plus Effective Rainfall Report : Listed by Crops 2024"));
    // Two water sources on the wheat: the same rainfall, each source's own total.
    const double rain = 50 + 12 * 10;
    // Picks the wheat rows of the top paddock out of the recorded rows by control name and joins
    // source, irrigation, rainfall and total, so that one comparison covers all four.
    QStringList wheat;
    for (const auto &row : Recorder->Rows)
        if (row.value(QStringLiteral("txtCropName")) == QLatin1String("Wheat") && row.value(QStringLiteral("txtPdk")) == QLatin1String("Top"))
            wheat << row.value(QStringLiteral("txtPump")) + QLatin1Char('|') + row.value(QStringLiteral("txtSumOfAppRate")) +
                         QLatin1Char('|') + row.value(QStringLiteral("lblRainfallValue")) + QLatin1Char('|') +
                         row.value(QStringLiteral("lblTotalValue"));
    // Sorting makes the check independent of the printing order; the row with an empty source
    // comes last because the bar sorts after the letters. Rain is 50 + 120 = 170 mm, so the totals
    // are 180 for the dam, 175 for the river and 182 for the row without a source.
    wheat.sort();
    // The fixture's own record of 12 mm has no water source.
    EXPECT_EQ(wheat, (QStringList{QStringLiteral("Dam Pump|10|%1|%2").arg(rain).arg(rain + 10),
                                  QStringLiteral("River Pump|5|%1|%2").arg(rain).arg(rain + 5),
                                  QStringLiteral("|12|%1|%2").arg(rain).arg(rain + 12)}))
        << Recorder->Texts.join('|').toStdString();
    // Looks for 180 and 175 on the page as well, so the totals must have been drawn and not only
    // set on the labels.
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_FALSE(pages.empty());
    const QString page = pages.front().join(' ');
    for (const QString &figure : {QStringLiteral("Application"), QStringLiteral("Rainfall"), QString::number(rain + 10),
                                  QString::number(rain + 5)})
        EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Goes through the form with valves switched off, with valves switched on, and in crop mode,
// running the valve report and all three crop entries.
TEST_F(IrrigationReportsTest, TheSelectorInBothModesRunsItsEntries)
{
    for (const bool valves : {false, true}) {
        // The flag is set before the form is created, and a new form is made for each setting, so
        // the entries are built with the right value in place.
        ProgramOptions::Flags().UseValves = valves;
        auto form = T_ReportSelector::Create<TIrriRepsForm>(false);
        form->FormShow();
        // Without valves only the first two entries are offered; the valve report is the third.
        // The list opens with the water sources in both cases.
        EXPECT_EQ(form->cbReportList->count(), valves ? 3 : 2);
        EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("River Pump"), Qt::MatchExactly).isEmpty());
        if (!valves)
            continue;
        form->cbReportList->setCurrentIndex(eThird);
        form->cbReportListChange();
        EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Valve A"), Qt::MatchExactly).isEmpty());
        EXPECT_TRUE(form->TheStory->text().contains(QLatin1String("groups records by"))) << form->TheStory->text().toStdString();
        form->btDoItClick();
        // The pass without valves ends before any report is run, so this is the first preview of
        // the test.
        ASSERT_EQ(Recorder->Calls, 1);
        EXPECT_TRUE(Recorder->Title.startsWith(QLatin1String("Irrigation Records : Grouped by Valve")))
            << Recorder->Title.toStdString() << form->cbReportList->currentIndex();
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Valve A")));
        // The dam's only record has no valve, so its name must not be printed in this report.
        EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Dam Pump")));
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Total Units MLx")));
        SaveShot(form.get(), QStringLiteral("irri-selector-paddocks.png"));
    }
    // Switched off again before the crop mode, which is to show three entries all the same: there
    // the third is the rainfall report and does not depend on valves.
    ProgramOptions::Flags().UseValves = false;
    auto form = T_ReportSelector::Create<TIrriRepsForm>(true);
    form->FormShow();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Irrigation Reports"));
    ASSERT_EQ(form->cbReportList->count(), 3);
    EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 : Crop Selection "));
    const char *const titles[] = {"Crop Irrigation Histories : Grouped by Crops",
                                  "Crop Irrigation Records : Grouped by Water Source",
                                  "Crop Irrigation Plus Effective Rainfall Report : Listed by Crops"};
    for (int entry = 0; entry < 3; ++entry) {
        // Sets the choice by dates before each change of entry, so that the rainfall entry has
        // something to undo: it must put the choice back to 0 and disable the group, while the
        // other two leave it enabled.
        form->GrpReportDateType->SetItemIndex(1);
        form->cbReportList->setCurrentIndex(entry);
        form->cbReportListChange();
        // The rainfall report is by seasons only.
        EXPECT_EQ(form->GrpReportDateType->isEnabled(), entry != eThird);
        if (entry == eThird) {
            EXPECT_EQ(form->GrpReportDateType->ItemIndex(), 0);
        }
        EXPECT_TRUE(form->TheStory->text().contains(QLatin1String("crop"))) << form->TheStory->text().toStdString();
        // Returns to the choice by seasons, so the two entries that allow dates also run without a
        // date range.
        form->GrpReportDateType->SetItemIndex(0);
        const int before = Recorder->Calls;
        form->btDoItClick();
        ASSERT_EQ(Recorder->Calls, before + 1) << entry;
        EXPECT_TRUE(Recorder->Title.startsWith(QLatin1String(titles[entry]))) << Recorder->Title.toStdString();
        // An empty report would still count as a call and carry the right title, so the recorded
        // rows are checked separately.
        EXPECT_FALSE(Recorder->Rows.empty()) << Recorder->Title.toStdString();
    }
    SaveShot(form.get(), QStringLiteral("irri-selector-crops.png"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(Shell.Messages.isEmpty());
}
