// The planned spraying work sheet read back from its prepared pages, on a planned job of the cropping fixture on
// two areas with a herbicide, an insecticide and a seed dressing: the quantities and water of the Part's formulas
// as a table the test computes, page per area, band and configuration adjustment, the spot sprayer of the
// horticultural layout, a job without a water rate, and the sheet's arithmetic on its own.
#include "vek/reports/forms/ChemSprayWorkSheet.h"
#include "vek/reports/forms/JobPlans.h"
#include "vek/reports/forms/PlannedEventWorkSheet.h"
#include "vek/reports/forms/PlansWorkSheet.h"
#include "vek/reports/forms/ReportsForms.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/clients/ClientData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "tests/support/TestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/NameLookups.h"
#include "vek/farmmap/JobMapAreas.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/SprayWorkSheet.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace CroppingFixture;

namespace {

// The spraying rows below share this job number. The derived fixture adds jobs 61 and 62 on top of
// this data, so the three numbers must stay distinct.
constexpr int Job = 60;
const int ConSeed = ConChemTypes + 0; // "S", a seed dressing

// Fixture with one planned spraying job and a recorder in place of the print preview. A test
// changes single columns by SQL, opens a preview and then reads back the printed texts by the name
// of the report component that produced them.
class ChemSprayWorkSheetTest : public TVekDataFixture {
protected:
    // The base class must run first, because the inserts below add to its tables and the updates
    // need its rows. The recorder is hooked in last, once the job is complete.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        BuildWithSettingsIn({2, 3, 4});
        AddReportData();
        // The unit flag is global and outlives the test, so its value is kept before it is
        // overwritten and TearDown puts it back. The flag is set before the unit lists are created
        // and refreshed, so nothing they take from it can be stale.
        FMetric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        Units::CreateUnitsList();
        Units::RefreshUnitsList();
        // A planned job on Top (30) and Creek (20): three products on each area, one spray record.
        int id = 7000;
        // The counter is raised before use, so Top gets keys 7001 to 7003 and Creek 7004 to 7006,
        // each in the order herbicide, insecticide, seed dressing. The targets inserted further
        // down rely on 7001 being Top's herbicide, so reordering these lists moves them to another
        // product.
        for (const auto &[pdk, area] : {std::pair{PdkTop, 30.0}, std::pair{PdkCreek, 20.0}})
            for (const auto &[con, rate] : {std::pair{ConChem, 2.0}, std::pair{ConInsect, 0.5}, std::pair{ConSeed, 1.0}})
                Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, "
                                    "PABRID, Applied, ConID, Rate, ChemRecsKey, SprayID, ConcentrationFactor) VALUES (1, "
                                    "%1, %2, '2024', 'A', %3, %4, 'u%5', -1, 0, %6, %7, %5, 700, 0)")
                         .arg(Job)
                         .arg(pdk)
                         .arg(area)
                         .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 2)))
                         .arg(++id)
                         .arg(con)
                         .arg(rate));
        // Spray record 700 is the one the six product rows point to. Its stored TotalWater of 500
        // differs on purpose from rate times area, 100 x 50 = 5000, so a printed total shows which
        // of the two sources was used.
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, TankVolume, BandPc, ConfigPc, "
                            "SprayerMethodID, TotalWater) VALUES (1, 700, 100, 2000, 0, 0, 2, 500)"));
        Exec(QStringLiteral("INSERT INTO ChemRecsWeather (ClientID, SprayID, Temp, WindDir) VALUES (1, 700, 18, 'NW')"));
        // Both targets hang on Top's herbicide row and on no other, yet the sheet of the whole job
        // must list them.
        for (int target : {TargetRyegrass, TargetOats})
            Exec(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 7001, %1)").arg(target));
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, %1, 'Check the nozzles')").arg(Job));
        // The plan number is 7 but the sheet prints the name, P-0007. Job 61 gets no such row,
        // which is how the event sheet test comes to expect an empty plan label.
        Exec(QStringLiteral("INSERT INTO PlannedJobs (ClientID, JobNo, PlanNo, PABRName, Season) VALUES (1, %1, 7, "
                            "'P-0007', '2024')")
                 .arg(Job));
        // Sprayer type 2 gives the ordinary water calculation. The horticultural test switches the
        // same machine to type 4 for a spot sprayer and then to type 1.
        Exec(QStringLiteral("UPDATE WorkList SET SprayerID = 'SP1', SprayerTypeID = 2 WHERE MethodID = 2"));
        // One machine works on both areas, so the job's sheet shows 1.5 + 1.0 = 2.5 hours, while a
        // page per area shows the hours of that area. The row's Area is 1, not 30 or 20, so it
        // cannot be mistaken for the source of the sprayed area.
        for (const auto &[pdk, hours, key] : {std::tuple{PdkTop, 1.5, 8001}, std::tuple{PdkCreek, 1.0, 8002}})
            Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, "
                                "PABRID, MethodID, Hours, WorkRecsKey) VALUES (1, %1, %2, '2024', 'A', 1, %3, 'm%4', -1, "
                                "2, %5, %4)")
                     .arg(Job)
                     .arg(pdk)
                     .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 2)))
                     .arg(key)
                     .arg(hours));
        // The doubled apostrophe is SQL's escape, so the stored name has a single one, as the
        // expected operator line does. The labour row below ties this supplier to machine record
        // 8001.
        Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier) VALUES (900, 1, 'Pat O''Hara')"));
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID) VALUES (1, 8001, 900)"));
        // Three checks of machine 2: action 1 on 1 and 20 May, action 2 on 25 May. The last
        // calibration must come out as 20 May, so neither the first match nor the newest row of
        // whatever action will do. The job numbers 9001, 9020 and 9025 are not the planned job's;
        // the machine is what links these rows to the sheet.
        for (const auto &[day, action] : {std::pair{1, 1}, std::pair{20, 1}, std::pair{25, 2}})
            Exec(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, Gear, Speed, RPM, "
                                "Pressure, Notes) VALUES (%3, 1, %1, 2, %2, '3rd', '8', '1800', '3', 'Checked jets')")
                     .arg(action)
                     .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 5, day)))
                     .arg(9000 + day));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    // The preview hook and the unit flag are global, so both are reset before the base class takes
    // its data down. Otherwise the next test would print into this test's recorder or start with
    // changed units.
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        Units::UseMetricUnits = FMetric;
        TVekDataFixture::TearDown();
    }
    // A name that was not printed gives an empty list, which is how the tests check that something
    // is hidden. With several pages the list has one entry per printing, in page order. After a
    // second preview it holds that preview's texts, not those of both.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    // Formats up to three decimals without trailing zeros, so 12.5 gives "12.5 L/ha" and 40 gives
    // "40 L/ha". Pass {} as the unit for products without an application unit.
    static QString Qty(double v, const QString &Unit = QStringLiteral(" L/ha"))
    {
        return SysUtils::FormatFloat(QStringLiteral("#########0.###"), v) + Unit;
    }
    bool FMetric = true;
    // Shared because the preview handler holds it as well as the fixture. GoogleTest builds a new
    // fixture object for each test, so Calls starts afresh every time.
    std::shared_ptr<TPageRecorder> Recorder = std::make_shared<TPageRecorder>();
};

TEST_F(ChemSprayWorkSheetTest, TheStandardSheetOfTwoAreas)
{
    Recorder->Shot = QStringLiteral("ChemSprayWorkSheet.png");
    // After the job come page per area, hidden crop names, the notes template (-999 for none) and
    // management groups in place of areas.
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(Job, false, false, -999, false);
    ASSERT_EQ(Recorder->Calls, 1);
    ASSERT_EQ(Recorder->Pages.size(), 1);
    // Water 100 on 50: 5000 L in tanks of 2000, 2.5 tanks; each product once though it has a row per area.
    const double area = 50, water = 100, tank = 2000, tanks = 2.5;
    // Only the herbicide has an application unit.
    const struct {
        double Rate;
        const char *Unit;
    } products[] = {{2.0, " L/ha"}, {0.5, ""}, {1.0, ""}};
    QStringList rate, per100, full, part, total;
    // Worked through for the herbicide at rate 2: 2 per 100 L, 2 x 2000 / 100 = 40 in a full tank,
    // 20 in the part tank and 2 x 50 = 100 for the job. The insecticide at 0.5 gives 0.5, 10, 5
    // and 25.
    for (const auto &p : products) {
        const QString unit = QLatin1String(p.Unit);
        rate << Qty(p.Rate, unit);
        per100 << Qty(p.Rate * 100 / water, unit);
        full << Qty(p.Rate * tank / water, unit);
        // The 0.5 is the fraction left over from 2.5 tanks, not a band or configuration factor.
        part << Qty(p.Rate * tank / water * 0.5, unit);
        total << Qty(p.Rate * area, unit);
    }
    // Rows in the query's order: Top's Glyphosate, the insecticide, the seed dressing by AutoRecID.
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellRate")), rate);
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellPer100")), per100);
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellFull")), full);
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellPart")), part);
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellTotal")), total);
    // The page text separates printed items by bars, so this also requires the two parts of the
    // heading to follow each other directly. The 0.5 in the heading is the same part tank as in
    // the column below it.
    EXPECT_TRUE(Recorder->Pages[0].contains(QStringLiteral("|QTY IN 0.5|TANK|"))) << Recorder->Pages[0].toStdString();
    EXPECT_TRUE(Named(QStringLiteral("txtCF")).isEmpty()); // no CF column in the standard layout
    // Section labels: the herbicide and insecticide are chemicals, the label printed once.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblSection")),
              (QStringList{QStringLiteral("CHEMICALS :"), QString(), QString()}));
    EXPECT_EQ(Named(QStringLiteral("lblTotalWater")), QStringList{QStringLiteral("5000")});
    EXPECT_EQ(Named(QStringLiteral("lblTanks")), QStringList{QStringLiteral("2.5")});
    EXPECT_EQ(Named(QStringLiteral("lblWaterVolume")), QStringList{QStringLiteral("100")});
    // A full tank covers 2000 / 100 = 20. That this equals Creek's area is a coincidence of the
    // data.
    EXPECT_EQ(Named(QStringLiteral("lblJobArea")).value(0),
              QStringLiteral("FOR JOB (50 ") + Global::GetAreaUnitShortNameDot() + QStringLiteral(")  20 ") +
                  Global::GetAreaUnitShortNameDot() + QStringLiteral(" PER FULL TANK"));
    EXPECT_EQ(tanks, 2.5);
    // Type boxes: herbicide, insecticide, and the seed dressing under OTHER.
    EXPECT_EQ(Named(QStringLiteral("boxHERBICIDE")), QStringList{QStringLiteral("X")});
    EXPECT_EQ(Named(QStringLiteral("boxINSECTICIDE")), QStringList{QStringLiteral("X")});
    EXPECT_EQ(Named(QStringLiteral("boxOTHER")), QStringList{QStringLiteral("X")});
    EXPECT_TRUE(Named(QStringLiteral("boxFUNGICIDE")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("lblOtherText")),
              QStringList{dBLists::GetConsumableTypeDescriptionForChemType(QStringLiteral("S"))});
    // Areas farm by farm with the total, the targets without the last comma, the operator, the machine with its
    // hours and last calibration (the later of two calibrations, not the other check), the job's own notes.
    const QString areas = Named(QStringLiteral("memAreas")).join(QLatin1Char('\n'));
    EXPECT_TRUE(areas.contains(QStringLiteral("Top")) && areas.contains(QStringLiteral("Creek"))) << areas.toStdString();
    // Checking the start of the text pins the order as well: Creek comes first although Top's rows
    // were inserted first. The underscores are a line to write on between two areas.
    EXPECT_TRUE(areas.startsWith(QStringLiteral("North : Creek Wheat Mace (20)  ______  Top"))) << areas.toStdString();
    EXPECT_TRUE(Recorder->Pages[0].contains(QStringLiteral("|Total : 50|")));
    EXPECT_EQ(Named(QStringLiteral("memTargets")).join(QString()), QStringLiteral("Ryegrass,Wild oats"));
    EXPECT_EQ(Named(QStringLiteral("memOperators")), QStringList{QStringLiteral("Pat O'Hara")});
    EXPECT_EQ(Named(QStringLiteral("memMachines")).value(0),
              QStringLiteral("Boom spray (SP1) (2.5 Hours) - last calibrated ") +
                  SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 20)));
    EXPECT_EQ(Named(QStringLiteral("memJobNotes")), QStringList{QStringLiteral("Check the nozzles")});
    EXPECT_EQ(Named(QStringLiteral("lblPlan")), QStringList{QStringLiteral("Plan # : P-0007")});
    // The standard layout leaves a line to fill in by hand here, although the calibration rows
    // hold a speed.
    EXPECT_EQ(Named(QStringLiteral("valGROUNDSPEED")), QStringList{QStringLiteral("_______")});
    EXPECT_EQ(Named(QStringLiteral("valTemp")), QStringList{QStringLiteral("18")});
    // A band and a configuration of 0 mean no adjustment, so neither the note nor the asterisk
    // legend may appear.
    EXPECT_TRUE(Named(QStringLiteral("lblBandNote")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblAdjusted")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("lblStartDate")),
              QStringList{SysUtils::FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"), SysUtils::EncodeDate(2024, 7, 2))});
    // A second preparation prints the same, but for the moment of printing, which may have moved on a second.
    const auto timeless = [](QStringList Pages) {
        // The pattern needs a date followed by a time, so the start date and the calibration date
        // are still compared. The lambda takes the pages by value, which leaves the recorder's own
        // lists unchanged.
        static const QRegularExpression printed(QStringLiteral("\\d+/\\d+/\\d{4} \\d+:\\d\\d:\\d\\d [AP]M"));
        for (QString &page : Pages)
            page.replace(printed, QStringLiteral("<printed>"));
        return Pages;
    };
    EXPECT_EQ(timeless(Recorder->Again), timeless(Recorder->Pages));
}

TEST_F(ChemSprayWorkSheetTest, PagePerAreaGivesEachAreaItsTotals)
{
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(Job, true, true, -999, false);
    ASSERT_EQ(Recorder->Pages.size(), 2);
    // Creek (20) sorts before Top (30): water 2000 and 3000, one and 1.5 tanks.
    EXPECT_EQ(Named(QStringLiteral("lblTotalWater")), (QStringList{QStringLiteral("2000"), QStringLiteral("3000")}));
    EXPECT_EQ(Named(QStringLiteral("lblTanks")), (QStringList{QStringLiteral("1"), QStringLiteral("1.5")}));
    // The column runs on across the pages: Creek's 2, 0.5 and 1 times 20 give 40, 10 and 20, then
    // Top's times 30 give 60, 15 and 30.
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellTotal")),
              (QStringList{Qty(40), Qty(10, {}), Qty(20, {}), Qty(60), Qty(15, {}), Qty(30, {})}));
    // Cutting at the first " - " drops the calibration date, leaving the hours. The second page is
    // Top's, so it must show 1.5 and not the job's 2.5.
    EXPECT_EQ(Named(QStringLiteral("memMachines")).value(1).section(QStringLiteral(" - "), 0, 0),
              QStringLiteral("Boom spray (SP1) (1.5 Hours)"));
    const QStringList areas = Named(QStringLiteral("memAreas"));
    ASSERT_EQ(areas.size(), 2);
    // Without the crop the area follows the name at once, "Creek (20" instead of "Creek Wheat Mace
    // (20".
    EXPECT_TRUE(areas[0].startsWith(QStringLiteral("South : Creek (20")) || areas[0].contains(QStringLiteral("Creek (20")))
        << areas[0].toStdString();
    EXPECT_TRUE(areas[1].endsWith(QStringLiteral("  ______  "))) << areas[1].toStdString();
    EXPECT_FALSE(areas.join(QString()).contains(QStringLiteral("Wheat"))); // crop names hidden
}

TEST_F(ChemSprayWorkSheetTest, BandAndConfigurationAdjustTheWater)
{
    // Only the band is reduced. The configuration of 0 must count as a factor of 1, because taken
    // literally it would bring the water down to nothing.
    Exec(QStringLiteral("UPDATE ChemRecsSpray SET BandPc = 50, ConfigPc = 0 WHERE SprayID = 700"));
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(Job, false, false, -999, false);
    // Band factor 0.5: water 2500, 1.25 tanks, each job total halved.
    EXPECT_EQ(Named(QStringLiteral("lblTotalWater")), QStringList{QStringLiteral("2500")});
    EXPECT_EQ(Named(QStringLiteral("lblTanks")), QStringList{QStringLiteral("1.25")});
    // The unadjusted totals are 100, 25 and 50, so half of them is 50, 12.5 and 25.
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellTotal")), (QStringList{Qty(50), Qty(12.5, {}), Qty(25, {})}));
    // The entered rate stays visible, with the adjusted one, 100 x 0.5 = 50, in brackets.
    EXPECT_EQ(Named(QStringLiteral("lblWaterVolume")), QStringList{QStringLiteral("100 (50 *)")});
    EXPECT_EQ(Named(QStringLiteral("lblAdjusted")), QStringList{QStringLiteral("(*Adjusted)")});
    EXPECT_EQ(Named(QStringLiteral("lblBandNote")).value(0), QStringLiteral("* BAND AT 50% and CONFIGURATION AT 0%"));
}

TEST_F(ChemSprayWorkSheetTest, TheHorticulturalSpotSprayer)
{
    // Type 4 is the spot sprayer: its water is the 500 stored in the spray record, not rate times
    // area. With the tank set to 200 on the next line that makes 500 / 200 = 2.5 tanks.
    Exec(QStringLiteral("UPDATE WorkList SET SprayerTypeID = 4 WHERE MethodID = 2"));
    Exec(QStringLiteral("UPDATE ChemRecsSpray SET TankVolume = 200 WHERE SprayID = 700"));
    Recorder->Shot = QStringLiteral("ChemSprayWorkSheetHort.png");
    ChemSprayWorkSheet::PreviewHortChemSprayWorkSheet(Job, false, false, -999, false);
    ASSERT_EQ(Recorder->Pages.size(), 1);
    EXPECT_EQ(Named(QStringLiteral("lblTotalWater")), QStringList{QStringLiteral("500")});
    EXPECT_EQ(Named(QStringLiteral("lblTanks")), QStringList{QStringLiteral("2.5")});
    EXPECT_EQ(Named(QStringLiteral("lblJobArea")), QStringList{QStringLiteral("FOR JOB")});
    EXPECT_EQ(Named(QStringLiteral("lblTotalWaterCaption")), QStringList{QStringLiteral("Total Amount of Water for Job")});
    // The per-area columns, the water rate and the tractor box are hidden.
    for (const char *hidden : {"cellRate", "cellTotal", "txtCF", "lblWaterVolumeCaption", "valTRACTORGEAR"})
        EXPECT_TRUE(Named(QLatin1String(hidden)).isEmpty()) << hidden;
    // The three check rows carry the same note, which must be printed once.
    EXPECT_EQ(Named(QStringLiteral("memMachineNotes")), QStringList{QStringLiteral("Checked jets")});
    EXPECT_EQ(Named(QStringLiteral("lblRegHead")), QStringList{QStringLiteral("BATCH NUMBERS")});
    // The quantity per 100 L depends on rate and water alone, so it still makes sense where no
    // area is sprayed evenly.
    EXPECT_FALSE(Named(QStringLiteral("cellPer100")).isEmpty());
    // Another sprayer: the columns are back and the last calibration's settings fill the tractor box.
    Exec(QStringLiteral("UPDATE WorkList SET SprayerTypeID = 1 WHERE MethodID = 2"));
    // Just the sprayer type has changed since the first preview. The tank is still 200 and the
    // stored total still 500, so a total taken from the wrong source would show up as 2.5 tanks
    // again.
    ChemSprayWorkSheet::PreviewHortChemSprayWorkSheet(Job, false, false, -999, false);
    EXPECT_EQ(Named(QStringLiteral("valTRACTORGEAR")), QStringList{QStringLiteral("3rd")});
    // One concentration factor per product row. The standard layout has no such column, so tests
    // use this field to tell the two layouts apart.
    EXPECT_EQ(Named(QStringLiteral("txtCF")).size(), 3);
    EXPECT_EQ(Named(QStringLiteral("lblTanks")), QStringList{QStringLiteral("25")}); // 5000 L in tanks of 200
    EXPECT_EQ(Named(QStringLiteral("lblTotalWaterCaption")), QStringList{QStringLiteral("TOTAL WATER :")});
}

TEST_F(ChemSprayWorkSheetTest, WithoutWaterRateTheWaterFieldsStayBlankAndNoJobShowsNothing)
{
    // NULL means no rate was entered, which leaves the water fields empty. The product quantities
    // are printed as zeros with their units, since a division by the missing rate has to be
    // avoided.
    Exec(QStringLiteral("UPDATE ChemRecsSpray SET WaterRate = NULL WHERE SprayID = 700"));
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(Job, false, false, -999, false);
    for (const char *blank : {"lblTotalWater", "lblTanks", "lblJobArea", "lblWaterVolume"})
        EXPECT_TRUE(Named(QLatin1String(blank)).isEmpty()) << blank;
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellFull")), (QStringList{Qty(0), Qty(0, {}), Qty(0, {})}));
    // Job 0 returns without opening a preview, so the count stays at the one call made above.
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(0, false, false, -999, false);
    EXPECT_EQ(Recorder->Calls, 1);
}

TEST_F(ChemSprayWorkSheetTest, OnlyTheManagementGroupsOfExactlyTheJobsAreasAreListed)
{
    // "Spray block" holds the job's two areas, "Big block" one more, the fixture's "Home block" only Top.
    for (const auto &[group, pdk] : {std::pair{"Spray block", PdkTop}, std::pair{"Spray block", PdkCreek},
                                     std::pair{"Big block", PdkTop}, std::pair{"Big block", PdkCreek},
                                     std::pair{"Big block", PdkVines}})
        Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode) VALUES (1, '2024', "
                            "'%1', %2, 'A')")
                 .arg(QLatin1String(group))
                 .arg(pdk));
    // A group name stands in for the list of areas, so it may appear only if it covers the same
    // set. "Home block" fails because it lacks Creek, "Big block" because it would send the
    // operator to the vines as well.
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(Job, false, false, -999, true);
    EXPECT_EQ(Named(QStringLiteral("lblAreas")), QStringList{QStringLiteral("MNGT GROUPS :")});
    EXPECT_EQ(Named(QStringLiteral("memAreas")), QStringList{QStringLiteral("Spray block  ______  ")});
    // Page per area ignores the groups.
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(Job, true, false, -999, true);
    EXPECT_EQ(Named(QStringLiteral("lblAreas")).value(0), QStringLiteral("AREA(S) :"));
}

TEST_F(ChemSprayWorkSheetTest, ATemplatesNotesReplaceTheJobsOnTheirOwnPage)
{
    // The job keeps its own note, "Check the nozzles", so the test shows that the template wins
    // over it and is not merely added.
    Exec(QStringLiteral("INSERT INTO RecommendationNotesTemplates (TemplateID, TemplateName, Notes, ClientID) VALUES "
                        "(5, 'Safety', 'Wear a mask', 1)"));
    ChemSprayWorkSheet::PreviewChemSprayWorkSheet(Job, false, false, 5, false);
    EXPECT_EQ(Named(QStringLiteral("memJobNotes")), QStringList{QStringLiteral("Wear a mask")});
    // The same job without a template fits on one page, so the second page is the one for the
    // notes.
    EXPECT_EQ(Recorder->Pages.size(), 2);
}

// Planned fertilising (61: the same fertiliser twice on Top, once on Creek, a sowing of Top), a machinery-only
// plan (62), and two notes templates, one of another client.
class PlansWorkSheetTest : public ChemSprayWorkSheetTest {
protected:
    static constexpr int JobFert = 61, JobMach = 62;
    // Runs the base set-up first, so job 60 remains available as the job with chemical records
    // next to the ones added here.
    void SetUp() override
    {
        ChemSprayWorkSheetTest::SetUp();
        const QString date = dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 9));
        int id = 7100;
        // Top's row is repeated on purpose, to show that neither the item nor the area is counted
        // twice. The identifiers run from f7101 to f7103.
        for (const auto &[pdk, area] : {std::pair{PdkTop, 30.0}, std::pair{PdkTop, 30.0}, std::pair{PdkCreek, 20.0}})
            Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, "
                                "PABRID, Applied, ConID, Rate) VALUES (1, %1, %2, '2024', 'A', %3, %4, 'f%5', -1, 0, %6, 100)")
                     .arg(JobFert)
                     .arg(pdk)
                     .arg(area)
                     .arg(date)
                     .arg(++id)
                     .arg(ConFert));
        Exec(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, PABRID, "
                            "Applied, CropId, SowRate) VALUES (1, %1, %2, '2024', 'A', 30, %3, 'c1', -1, 0, %4, 80)")
                 .arg(JobFert)
                 .arg(PdkTop)
                 .arg(date)
                 .arg(CropWheat));
        // Dated 9 July like job 61, so a list picked by day alone would mix the two jobs.
        Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, PABRID, "
                            "MethodID, Hours, WorkRecsKey) VALUES (1, %1, %2, '2024', 'A', 30, %3, 'm9', -1, 2, 3, 8009)")
                 .arg(JobMach)
                 .arg(PdkTop)
                 .arg(date));
        // Client 0 marks a template shared by all clients, and client 2's must stay out of client
        // 1's list. The marker %1 occurs twice and is filled in both places, so template 6 has the
        // text "Notes 6".
        for (const auto &[tid, name, client] : {std::tuple{5, "Safety", 1}, std::tuple{6, "Drift", 0},
                                                std::tuple{7, "Other client", 2}})
            Exec(QStringLiteral("INSERT INTO RecommendationNotesTemplates (TemplateID, TemplateName, Notes, ClientID) "
                                "VALUES (%1, '%2', 'Notes %1', %3)")
                     .arg(tid)
                     .arg(QLatin1String(name))
                     .arg(client));
    }
    // Registered screens and the horticulture flag outlive the test. The map screen's lambda
    // refers to a local variable of its test, so it must not remain registered once that test has
    // returned.
    void TearDown() override
    {
        ScafoldCommands::ResetScreens();
        Registry::Entry<ClientData::THorticultureFlag>() = nullptr;
        ChemSprayWorkSheetTest::TearDown();
    }
};

TEST_F(PlansWorkSheetTest, TheOptionsKeepTheirSettingsAndCouple)
{
    // The settings have to be stored before Prepare, which reads them into the form.
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("RepChemWorkSheetMgntGroups"), true);
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("RepEventWorkSheetAddTemplate"), true);
    ConfigFiler::SetConfigInteger(2, QStringLiteral("RepEventWorkSheetTemplateID"), 6);
    Trep_PlansWorkSheetForm form;
    form.Prepare(Job, SysUtils::EncodeDate(2024, 7, 2));
    // The form is never shown, so isVisible would be false for each of its children. isVisibleTo
    // asks whether the panel would appear if the form did.
    EXPECT_TRUE(form.pnlTemplates->isVisibleTo(&form));
    EXPECT_TRUE(form.btnMap->isVisibleTo(&form));
    // The client's and the shared templates by name, the stored one chosen.
    QStringList names;
    for (int i = 0; i < form.cbTemplates1->count(); ++i)
        names << form.cbTemplates1->itemText(i);
    // Sorted by name, not by id: "Drift" has id 6 and still precedes "Safety" with id 5.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Drift"), QStringLiteral("Safety")}));
    EXPECT_EQ(form.cbTemplates1->currentText(), QStringLiteral("Drift"));
    EXPECT_EQ(form.TemplateID, 6);
    EXPECT_TRUE(form.cbxManagementGroups->isChecked());
    // Page per area unchecks and disables the groups; unchecking it enables them again, unchecked.
    form.cbxPagePerArea->click();
    EXPECT_FALSE(form.cbxManagementGroups->isEnabled());
    EXPECT_FALSE(form.cbxManagementGroups->isChecked());
    // The default passed is the opposite of the expected value, so a setting that was never
    // written makes the check fail instead of passing by chance. The same holds for the other
    // settings read back in this test.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("RepChemWorkSheetPerArea"), false));
    form.cbxPagePerArea->click();
    EXPECT_TRUE(form.cbxManagementGroups->isEnabled());
    EXPECT_FALSE(form.cbxManagementGroups->isChecked());
    form.cbxHideCropNames->click();
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("RepChemWorkSheetHideCropNames"), false));
    // Unchecking the template stores -999 at once and disables the list.
    form.cbxUseTemplateNotes->click();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("RepEventWorkSheetTemplateID"), 0), -999);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("RepEventWorkSheetAddTemplate"), true));
    EXPECT_FALSE(form.cbTemplates1->isEnabled());
    // Opened again: no template, the stored -999 kept.
    Trep_PlansWorkSheetForm again;
    // The first form is still open, so what the second one shows can only have come from the
    // stored settings.
    again.Prepare(Job, SysUtils::EncodeDate(2024, 7, 2));
    EXPECT_EQ(again.cbTemplates1->currentIndex(), -1);
    EXPECT_EQ(again.TemplateID, -999);
    // A job without chemical records has no templates panel.
    Trep_PlansWorkSheetForm fert;
    fert.Prepare(JobFert, SysUtils::EncodeDate(2024, 7, 9));
    EXPECT_FALSE(fert.pnlTemplates->isVisibleTo(&fert));
}

TEST_F(PlansWorkSheetTest, GenerateOpensTheSheetOfTheJobsRecords)
{
    Trep_PlansWorkSheetForm form;
    form.Prepare(Job, SysUtils::EncodeDate(2024, 7, 2));
    // The handler is called directly. Which sheet opens follows from the kind of records the job
    // has: chemical, fertiliser or crop, or machinery alone.
    form.btDoItClick();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Planned Spraying Worksheet"));
    EXPECT_TRUE(Named(QStringLiteral("txtCF")).isEmpty()); // the standard layout
    // The same prepared form now prints the other layout, so the flag is asked at the click and
    // not kept from Prepare.
    Registry::Entry<ClientData::THorticultureFlag>() = [] { return true; };
    form.btDoItClick();
    EXPECT_EQ(Named(QStringLiteral("txtCF")).size(), 3); // the horticultural layout
    Trep_PlansWorkSheetForm fert;
    fert.Prepare(JobFert, SysUtils::EncodeDate(2024, 7, 9));
    fert.btDoItClick();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Planned Event Worksheet"));
    Trep_PlansWorkSheetForm mach;
    mach.Prepare(JobMach, SysUtils::EncodeDate(2024, 7, 9));
    mach.btDoItClick();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Plans "));
    // Only the machinery job of that day: job 61 of the same date stays out.
    EXPECT_EQ(Recorder->Rows.size(), 1);
    EXPECT_TRUE(Recorder->Pages.join(QString()).contains(QStringLiteral("Paddock Plans  : ") +
                                                          SysUtils::DateToStr(SysUtils::EncodeDate(2024, 7, 9))));
    // The map of the job: its table, the plan's subtitle, the job, every paddock.
    QVariantList mapArgs;
    // Stands in for the map screen and keeps the arguments it is opened with. The true it returns
    // is the screen's result.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowJobMapReport"), [&](const QVariantList &Args) {
        mapArgs = Args;
        return QVariant(true);
    });
    fert.btnMapClick();
    // Must be an ASSERT, since the lines below index into the list and would read past its end if
    // the screen had not been opened.
    ASSERT_EQ(mapArgs.size(), 4);
    EXPECT_EQ(mapArgs[0].toString(), QStringLiteral("FertRecs"));
    EXPECT_EQ(mapArgs[1].toString(),
              FarmMap::JobMapReportSubtitle(8, SysUtils::EncodeDate(2024, 7, 9), QString(), SysUtils::Date()));
    EXPECT_EQ(mapArgs[2].toInt(), JobFert);
    EXPECT_EQ(mapArgs[3].toInt(), -1);
}

TEST_F(PlansWorkSheetTest, TheEventSheetPrintsAnItemOncePerHeading)
{
    Recorder->Shot = QStringLiteral("PlannedEventWorkSheet.png");
    ChemSprayWorkSheet::PreviewPlannedEventWorkSheet(JobFert, false, false, false);
    // Clearing the name leaves the page-per-area preview further down without a picture of its
    // own.
    Recorder->Shot.clear();
    ASSERT_EQ(Recorder->Pages.size(), 1);
    // Creek's fertiliser first (its rows sort first), printed once for the job's 50 (100 x 50), then Top's sowing
    // (80 x 50); Top's two fertiliser rows add nothing.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtItem")).size(), 2);
    QStringList totals;
    // Keeps the number before the first blank and drops the unit, so the check does not depend on
    // unit names.
    for (const QString &t : Recorder->Column(QStringLiteral("cellTotal")))
        totals << t.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(totals, (QStringList{QStringLiteral("5000"), QStringLiteral("4000")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblSection")),
              (QStringList{QStringLiteral("FERTILISER :"), QStringLiteral("CROP :")}));
    // Each area counts once. Adding up the three fertiliser rows would give 30 + 30 + 20 = 80.
    EXPECT_TRUE(Recorder->Pages[0].contains(QStringLiteral("|Total : 50|"))) << Recorder->Pages[0].toStdString();
    EXPECT_TRUE(Named(QStringLiteral("lblPlan")).isEmpty()); // the job has no plan name
    // Page per area: Creek's and Top's pages, each item with its area's amount.
    ChemSprayWorkSheet::PreviewPlannedEventWorkSheet(JobFert, true, false, false);
    ASSERT_EQ(Recorder->Pages.size(), 2);
    // Creek has the fertiliser, Top the fertiliser and the sowing, which makes three lines. The
    // repeated row on Top is merged here too.
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellTotal")).size(), 3);
    // Creek's own amount, 100 x 20 = 2000, in place of the job's 5000.
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellTotal")).value(0).section(QLatin1Char(' '), 0, 0),
              QStringLiteral("2000"));
    ChemSprayWorkSheet::PreviewPlannedEventWorkSheet(0, false, false, false);
    EXPECT_EQ(Recorder->Calls, 2);
}

TEST_F(PlansWorkSheetTest, ThePaddockPlansByJobByPaddockAndSeasonAndAll)
{
    // A paddock name with an apostrophe, double quotes, a semicolon and a %2 marker. It would
    // break the statement if pasted into the SQL text, and be altered if passed through
    // QString::arg, so it matches only if bound as a parameter.
    const QString quoted = QStringLiteral("O'Neil \"North\"; %2");
    // A null paddock stands for the quoted name above. Job 71 has that paddock on two days, 3 and
    // 5 July, which gives the grouping by date something to group.
    const struct {
        int Job;
        const char *Pdk;
        int Day;
    } rows[] = {{70, "Top", 3}, {71, nullptr, 3}, {71, nullptr, 5}, {72, "Creek", 5}};
    for (const auto &r : rows)
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PaDiaryReport (Farm, Pdk, TheDate, JobNo, Activity, Item, Rate, "
                                            "Area, Season, Notes) VALUES ('North', :Pdk, :D, :J, 'Spray', 'Glyphosate', "
                                            "'2.5', '30', '2024', 'n')"),
                             {{QStringLiteral("Pdk"), r.Pdk ? QString::fromLatin1(r.Pdk) : quoted},
                              {QStringLiteral("D"), SysUtils::EncodeDate(2024, 7, r.Day)},
                              {QStringLiteral("J"), r.Job}},
                             dbUtil::CurrentWorkAlias);
    // A job number selects by job alone, so the empty paddock and season do not restrict the rows.
    JobPlans::PreviewPaddockPlans(QStringLiteral("x"), QString(), QString(), 70);
    EXPECT_EQ(Recorder->Rows.size(), 1);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRate")), QStringList{QStringLiteral("2.5")});
    // By paddock and season (the name bound), grouped by date: two date headings, no farm.
    Recorder->Shot = QStringLiteral("PaddockPlans.png");
    // With job 0 the paddock and the season select the rows instead, here the two of job 71.
    JobPlans::PreviewPaddockPlans(QStringLiteral("2024 North : ") + quoted, quoted, QStringLiteral("2024"), 0);
    Recorder->Shot.clear();
    EXPECT_EQ(Recorder->Rows.size(), 2);
    // In this grouping the heading field appears once per date and its label changes to "Date :".
    EXPECT_EQ(Named(QStringLiteral("txtPdk")).size(), 2);
    EXPECT_EQ(Named(QStringLiteral("lblPaddock")).value(0), QStringLiteral("Date :"));
    EXPECT_TRUE(Named(QStringLiteral("txtFarm")).isEmpty());
    // All rows, from the registered screen as the diary calls it with its day.
    ScafoldCommands::ResetScreens();
    ReportsForms::Register(ScafoldCommands::RegisterScreen);
    // The day travels as a plain number in the argument list. It appears in the printed text but
    // does not filter: the two rows of 5 July are among the four expected.
    ScafoldCommands::OpenScreenFor(QStringLiteral("All Paddock Plans"), QStringLiteral("PreviewPaddockPlans"),
                                   {double(SysUtils::EncodeDate(2024, 7, 3))}, QString());
    EXPECT_EQ(Recorder->Rows.size(), 4);
    EXPECT_TRUE(Recorder->Pages.join(QString()).contains(SysUtils::DateToStr(SysUtils::EncodeDate(2024, 7, 3))));
}

// A plain TEST without the fixture: these functions get their figures as arguments, so no job has
// to be set up.
TEST(SprayWorkSheetArithmetic, FactorsWaterAndCells)
{
    using namespace SprayWorkSheet;
    EXPECT_EQ(Factor(50), 0.5);
    // Zero and negative percentages mean not entered and leave the quantity unchanged.
    EXPECT_EQ(Factor(0), 1.0);
    EXPECT_EQ(Factor(-5), 1.0);
    TWaterInput in;
    in.HasWaterRate = true;
    in.WaterRate = 100;
    // The total still follows from 100 x 10 = 1000. Only the division by the tank has to be
    // skipped.
    in.TankVolume = 0; // no tank: no tanks, no error
    in.TotalArea = 10;
    TWaterTotals t = WaterTotals(in);
    EXPECT_EQ(t.TotalWater, 1000);
    EXPECT_EQ(t.Tanks, 0);
    // Rate and area are still set from above, so the 500 shows that a spot sprayer ignores them.
    // For the same reason there is no area per tank to print.
    in.SpotSprayer = true;
    in.SpotTotalWater = 500;
    in.TankVolume = 200;
    t = WaterTotals(in);
    EXPECT_EQ(t.TotalWater, 500);
    EXPECT_EQ(t.Tanks, 2.5);
    EXPECT_TRUE(t.HaPerTank.isEmpty());
    in = TWaterInput();
    EXPECT_EQ(WaterTotals(in).TotalWater, 0);
    // Tanks 3.4: the part tank is 0.4 of the full one; CF 0 counts as 1, CF 2 halves the rate per 100.
    const TProductCells c = ProductCells(2, 0, 100, 1000, 3.4, 10, 1, 1);
    EXPECT_EQ(c.FullTank, 20);
    // Compared with a tolerance because 3.4 - 3 is not exactly 0.4 in binary floating point; 20 x
    // 0.4 gives the 8.
    EXPECT_NEAR(c.PartTank, 8, 1e-9);
    EXPECT_EQ(c.Per100, 2);
    EXPECT_EQ(ProductCells(2, 2, 100, 1000, 1, 10, 1, 1).Per100, 1);
    // A water rate of 0 must give an empty tank figure and not a division by zero. The job total
    // needs no water: 2 x 10 x 0.5 = 10, with the band factor applied.
    EXPECT_EQ(ProductCells(2, 1, 0, 1000, 1, 10, 0.5, 1).FullTank, 0);
    EXPECT_EQ(ProductCells(2, 1, 0, 1000, 1, 10, 0.5, 1).JobTotal, 10);
    // Lower and upper case count alike. W and a tick none of the three named boxes and add nothing
    // to the text under OTHER, which joins S and R in the order given.
    const TTypeBoxes b = TypeBoxes({QStringLiteral("h"), QStringLiteral("W"), QStringLiteral("a"), QStringLiteral("S"),
                                    QStringLiteral("R")});
    EXPECT_TRUE(b.Herbicide && b.Other && !b.Fungicide && !b.Insecticide);
    EXPECT_EQ(b.OtherText, dBLists::GetConsumableTypeDescriptionForChemType(QStringLiteral("S")) + QStringLiteral(", ") +
                               dBLists::GetConsumableTypeDescriptionForChemType(QStringLiteral("R")));
    EXPECT_EQ(SectionLabel(QStringLiteral("a")), QStringLiteral("WETTER :"));
    EXPECT_EQ(SectionLabel(QStringLiteral("Z")), QStringLiteral("FERTILISERS :"));
    EXPECT_EQ(SectionLabel(QStringLiteral("H")), QStringLiteral("CHEMICALS :"));
}

} // namespace
