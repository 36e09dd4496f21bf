// The irrigation page on a job of two wheat areas irrigated on 30 of 40 and on 10 of 10 units: the hours, volume,
// depth and cost of sources costed per hour and per output, depth pumps, metric and imperial clients, rows without a
// source, the save by worked area and the job editor's loading of the saved job.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/AreaWhere.h"
#include "vek/db/Version.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/entry/IrriCalc.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/forms/PadEditJob.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/entry/panels/IrriPanel.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/base/Registry.h"

#include <QAction>

#include <cmath>

namespace CF = CroppingFixture;

namespace {

const QString Work = QStringLiteral("VekWorkLocal");
constexpr int Bore = 71, River = 72, Depth = 73, Well = 74, Emitters = 75, Valve = 81;

class TProbeIrriPage : public TIrriPanelForm {
public:
    using TIrriPanelForm::PanelEntry;
    using TIrriPanelForm::PanelNew;
    using TIrriPanelForm::SaveRecords;
};

class IrriJobTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        m_Metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        for (const char *row :
             {"6, 'L', 'Litres', 'L', 1, True, False", "7, 'kL', 'KiloLitres', 'L', 1000, True, False",
              "8, 'ML', 'MegaLitres', 'L', 1000000, True, False", "24, 'gal', 'Gallons', 'L', 3.785411784, False, True",
              "31, 'mm', 'Millimetres', 'D', 1, True, False"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES "
                                "(%1)")
                     .arg(QLatin1String(row)));
        Units::RefreshUnitsList();
        // A bore of 40 kL an hour at 12.50 an hour, a river pump of 30 kL an hour at 0.40 a kL, a depth pump of 5 mm
        // an hour, a well of gallons at 0.001 a gallon.
        ExecValues(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump, UnitID, Output, Ho, Cost) VALUES "
                                  "(1, 71, 'Bore', 7, 40, 'H', 12.5), (1, 72, 'River', 7, 30, 'O', 0.4), "
                                  "(1, 73, 'Sprinkler', 31, 5, 'H', 10), (1, 74, 'Well', 24, 67885.71367, 'O', 0.001), "
                                  "(1, 75, 'Emitters', 6, 2, 'O', 0.5)"));
        // Emitters of 4 L an hour: 1000 on the first paddock, 500 of 2 L on the second.
        Exec(QStringLiteral("UPDATE PdkStats SET EmitterOutput = 4, TotalEmmitters = 1000 WHERE PdkID = %1")
                 .arg(CF::PdkTop));
        Exec(QStringLiteral("UPDATE PdkStats SET EmitterOutput = 2, TotalEmmitters = 500 WHERE PdkID = %1")
                 .arg(CF::PdkCreek));
        TWizardData &d = WizardData();
        d.TheDate = 45453;
        d.JobNo = Formulae::GetNextPrimaryID();
    }
    void TearDown() override
    {
        AreaInfo::IrrigationInUse = false;
        Version::Flags().Horticulture = false;
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_Metric;
        THarvestJobFixture::TearDown();
    }
    static void TwoAreas()
    {
        AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 30);
        AddArea(CF::PdkCreek, QStringLiteral("Creek"), 10, 10);
    }
    static double Value(TDataSet *Rows, const char *Name) { return Rows->FieldByName(QLatin1String(Name))->AsFloat(); }
    static void Enter(TIrriPanelForm &Page, int Pump, double Hours)
    {
        TovQuery *rows = Page.NewRecs.get();
        rows->Append();
        rows->FieldByName(QStringLiteral("PumpID"))->SetAsInteger(Pump);
        rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(Hours);
        rows->Post();
    }
    static QStringList Records()
    {
        return QueryRows(
            QStringLiteral("SELECT PdkID, Area, PumpID, Hours, UnitID, Output, TotOp, AppRate, TotCst FROM "
                           "IrriRecs WHERE JobNo = %1 ORDER BY PumpID, PdkID")
                .arg(WizardData().JobNo));
    }

private:
    bool m_Metric = true;
};

TEST_F(IrriJobTest, TheArithmeticOfDepthCostAndVolume)
{
    AddArea(CF::PdkTop, QStringLiteral("Top"), 10, 10);
    // 2 ML over 10 ha is 20 mm; 20 mm over 10 ha is 2 ML again.
    EXPECT_DOUBLE_EQ(IrriCalc::CalcAppliedDepth(Bore, IrriCalc::iuMegaLitre, 0, 2), 20);
    EXPECT_DOUBLE_EQ(IrriCalc::CalcOutputFromDepth(20, IrriCalc::iuMegaLitre), 2);
    EXPECT_DOUBLE_EQ(IrriCalc::CalcAppliedDepth(0, IrriCalc::iuMegaLitre, 0, 2), 0);
    // An area given is used in place of the job's.
    EXPECT_DOUBLE_EQ(IrriCalc::CalcAppliedDepth(Bore, IrriCalc::iuKiloLitre, 4, 600), 15);
    EXPECT_DOUBLE_EQ(IrriCalc::CalcPumpCost(QStringLiteral("h"), 4, 999, 12.5), 50);
    EXPECT_DOUBLE_EQ(IrriCalc::CalcPumpCost(QStringLiteral("O"), 4, 120, 0.4), 48);
    EXPECT_DOUBLE_EQ(IrriCalc::CalcPumpCost(QString(), 3, 10.005, 1), 10.01);
    Units::UseMetricUnits = false;
    // 271542.85468 gallons over 10 acres is one inch: 100 points.
    EXPECT_NEAR(IrriCalc::CalcAppliedDepth(Well, IrriCalc::iuGallon, 0, 271542.85468), 100, 1e-6);
    EXPECT_NEAR(IrriCalc::CalcOutputFromDepth(100, IrriCalc::iuGallon), 271542.85468, 1);
}

TEST_F(IrriJobTest, RowsKeepHoursVolumeDepthAndCostInStep)
{
    TwoAreas();
    TProbeIrriPage page;
    page.PanelNew();
    page.PanelEntry();
    TovQuery *rows = page.NewRecs.get();
    // Choosing the bore takes its unit, basis and output and starts at one hour; 4 hours give 160 kL, 50.00 and
    // 160 kL over the 40 units worked: 0.4 mm.
    Enter(page, Bore, 4);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Ho"))->AsString(), "H");
    EXPECT_EQ(rows->FieldByName(QStringLiteral("UnitID"))->AsInteger(), 7);
    EXPECT_DOUBLE_EQ(Value(rows, "Output"), 40);
    EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 160);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 50);
    EXPECT_DOUBLE_EQ(Value(rows, "AppRate"), 0.4);
    EXPECT_DOUBLE_EQ(Value(rows, "AppRatePerHour"), 0.1);
    EXPECT_DOUBLE_EQ(Value(rows, "CostHa"), 1.25);
    // A total typed gives the hours at the source's output; the cost follows the hours.
    rows->Edit();
    rows->FieldByName(QStringLiteral("TotOp"))->SetAsFloat(200);
    EXPECT_DOUBLE_EQ(Value(rows, "Hours"), 5);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 62.5);
    EXPECT_DOUBLE_EQ(Value(rows, "AppRate"), 0.5);
    // A depth typed gives the volume it needs over the job and the output per hour.
    rows->FieldByName(QStringLiteral("AppRate"))->SetAsFloat(1);
    EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 400);
    EXPECT_DOUBLE_EQ(Value(rows, "Output"), 80);
    EXPECT_DOUBLE_EQ(Value(rows, "AppRatePerHour"), 0.2);
    rows->Cancel();
    // Costed per output: 90 kL at 0.40.
    Enter(page, River, 3);
    EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 90);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 36);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("TotCst"))->DisplayText(), QStringLiteral("$36.00 (O)"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Output"))->DisplayText(), QStringLiteral("30 kL / Hr"));
    // A depth pump: 5 mm an hour for 3 hours is 15 mm, over the job's 40 units 6000 kL, costed per hour.
    rows->Append();
    rows->FieldByName(QStringLiteral("PumpID"))->SetAsInteger(Depth);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("UnitID"))->AsInteger(), 7);
    EXPECT_DOUBLE_EQ(Value(rows, "AppRatePerHour"), 5);
    rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(3);
    rows->FieldByName(QStringLiteral("AppRatePerHour"))->SetAsFloat(5);
    EXPECT_DOUBLE_EQ(Value(rows, "AppRate"), 15);
    EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 6000);
    EXPECT_DOUBLE_EQ(Value(rows, "Output"), 2000);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 30);
    rows->Cancel();
    // A row without a source, or with one not in the list, never posts.
    for (const QVariant &pump : {QVariant(), QVariant(999)}) {
        rows->Append();
        rows->FieldByName(QStringLiteral("PumpID"))->SetValue(pump);
        rows->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(5);
        EXPECT_THROW(rows->Post(), EAbort);
        EXPECT_FALSE(Global::IsEditOrInsert(rows));
    }
    EXPECT_EQ(rows->RecordCount(), 2);
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
        page.resize(980, 320);
        page.grab().save(dir + QStringLiteral("/irrigation-pumps.png"));
    }
}

// Each area gets its worked area's share of the job's output and cost (30 and 10 of 40 worked, though the first
// crop is 40), depth and output per hour copied; the job editor shows one row per source with the job's totals,
// and saving those rows again writes the same records.
TEST_F(IrriJobTest, SavedByWorkedAreaAndLoadedBackAsTheJobsTotals)
{
    TwoAreas();
    {
        TProbeIrriPage page;
        page.PanelNew();
        page.PanelEntry();
        Enter(page, Bore, 4);
        Enter(page, River, 3);
        page.SaveRecords();
    }
    const QStringList saved{"10|30|71|4|7|40|120|0.4|37.5", "11|10|71|4|7|40|40|0.4|12.5",
                            "10|30|72|3|7|30|67.5|0.225|27", "11|10|72|3|7|30|22.5|0.225|9"};
    EXPECT_EQ(Records(), saved);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM IrriRecsWork"), true), QStringList{"0"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT IrriRecs FROM PA_Diary WHERE TheDate = 45453")), QStringList{"True"});
    // The paddock-season summaries gain the areas' costs (the first paddock had 15 of irrigation before).
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Irrigation FROM fpystats WHERE [Year] = '2024' AND PdkID IN "
                                       "(10, 11) ORDER BY PdkID")),
              (QStringList{"10|79.5", "11|21.5"}));

    PadEditJob::TJobPage job;
    job.RecsID = PadEditJob::rcIrrigation;
    bool spray = false;
    PadWizGlobals::TYearPercents split{100, 0, 0, 0, 0};
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM IrriRecs WHERE JobNo = %1").arg(WizardData().JobNo), dbUtil::ooReRaise);
    std::unique_ptr<TovQuery> e = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM IrriRecsWork"), true);
    PadEditJob::LoadWorkTables(job, q.get(), e.get(), split, spray);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PumpID, Hours, UnitID, Output, TotOp, AppRatePerHour, TotCst FROM "
                                       "IrriRecsWork ORDER BY PumpID"),
                        true),
              (QStringList{"71|4|7|40|160|0.1|50", "72|3|7|30|90|0.075|36"}));
    Exec(QStringLiteral("DELETE FROM IrriRecs WHERE JobNo = %1").arg(WizardData().JobNo));
    e->Close();
    e->Open();
    ASSERT_TRUE(PanelPost::PostIrriRecsData(e.get(), {}));
    EXPECT_EQ(Records(), saved);
}

// "New/Edit Water Sources..." opens the water sources by name (kind 0; 2 in valve mode) and takes what was changed:
// a new rate of the bore prices its row again.
TEST_F(IrriJobTest, TheWaterSourcesScreenIsOpenedByName)
{
    TwoAreas();
    TProbeIrriPage page;
    page.PanelNew();
    page.PanelEntry();
    Enter(page, Bore, 4);
    QStringList opened;
    Registry::Entry<EntryPanels::TOpenScreen>() = [&](const QString &, const QString &Creator,
                                                      const QVariantList &Args) {
        opened << QStringLiteral("%1 %2").arg(Creator).arg(Args.value(0).toInt());
        Exec(QStringLiteral("UPDATE PumpList SET Cost = 20 WHERE PumpID = 71"));
        return QVariant(true);
    };
    page.NewConsumable->trigger();
    Registry::Entry<EntryPanels::TOpenScreen>() = nullptr;
    EXPECT_EQ(opened, QStringList{"ShowWaterSourcesAndStations 0"});
    EXPECT_DOUBLE_EQ(Value(page.NewRecs.get(), "TotCst"), 80);
    EXPECT_DOUBLE_EQ(Value(page.NewRecs.get(), "Hours"), 4);
}

// An imperial client: gallons and points; 271542.85468 gallons over 10 acres is 100 points.
TEST_F(IrriJobTest, AnImperialClientWorksInGallonsAndPoints)
{
    Units::UseMetricUnits = false;
    AddArea(CF::PdkTop, QStringLiteral("Top"), 10, 10);
    TProbeIrriPage page;
    page.PanelNew();
    page.PanelEntry();
    Enter(page, Well, 4);
    TovQuery *rows = page.NewRecs.get();
    EXPECT_NEAR(Value(rows, "TotOp"), 271542.85468, 1e-6);
    EXPECT_NEAR(Value(rows, "AppRate"), 100, 1e-6);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 271.54);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("AppRate"))->DisplayText(), QStringLiteral("100 Pts."));
    page.SaveRecords();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, UnitID, AppRate, TotCst FROM IrriRecs WHERE JobNo = %1")
                            .arg(WizardData().JobNo)),
              QStringList{"10|24|100|271.54"});
}

class IrriEmitterTest : public IrriJobTest {
protected:
    void SetUp() override
    {
        IrriJobTest::SetUp();
        AreaInfo::IrrigationInUse = true;
        Version::Flags().Horticulture = true;
        SettingsStoreFixture::Use();
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("UseEmitter"), true);
    }
    void TearDown() override
    {
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("UseEmitter"), false);
        SettingsStoreFixture::Release();
        IrriJobTest::TearDown();
    }
};

// One area: the "Emitters" row starts by itself with the area's 1000 emitters of 4 L an hour; 5 hours give 20 kL at
// 0.50 a kL. Several areas: each area's own emitters, the columns per area read "Various" and each record carries
// its area's output and its share of the cost by output.
TEST_F(IrriEmitterTest, EmittersOfOneAreaAndOfSeveral)
{
    AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 40);
    {
        TProbeIrriPage page;
        page.PanelNew();
        page.PanelEntry();
        TovQuery *rows = page.NewRecs.get();
        ASSERT_TRUE(Global::IsEditOrInsert(rows));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("PumpID"))->AsInteger(), Emitters);
        EXPECT_TRUE(rows->FieldByName(QStringLiteral("PumpID"))->ReadOnly());
        EXPECT_DOUBLE_EQ(Value(rows, "Output"), 4000);
        EXPECT_DOUBLE_EQ(page.TotalEmitters, 1000);
        rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(5);
        EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 20000);
        EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 10);
        EXPECT_DOUBLE_EQ(Value(rows, "AppRate"), 0.05);
        EXPECT_DOUBLE_EQ(Value(rows, "EmitterTotOp"), 20);
        rows->Post();
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
            page.resize(980, 260);
            page.grab().save(dir + QStringLiteral("/irrigation-emitters.png"));
        }
        // The paddock list edited from the page: twice the emitters give twice the output over the same hours.
        Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = [this](int) {
            Exec(QStringLiteral("UPDATE PdkStats SET TotalEmmitters = 2000 WHERE PdkID = %1").arg(CF::PdkTop));
            return true;
        };
        page.NewEditPaddocks1->trigger();
        Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = nullptr;
        EXPECT_DOUBLE_EQ(Value(rows, "Output"), 8000);
        EXPECT_DOUBLE_EQ(Value(rows, "Hours"), 5);
        EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 40000);
        EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 20);
        Exec(QStringLiteral("UPDATE PdkStats SET TotalEmmitters = 1000 WHERE PdkID = %1").arg(CF::PdkTop));
    }
    AddArea(CF::PdkCreek, QStringLiteral("Creek"), 10, 10);
    TProbeIrriPage page;
    page.PanelNew();
    page.PanelEntry();
    TovQuery *rows = page.NewRecs.get();
    EXPECT_TRUE(page.IsEmitterPerArea());
    rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(5);
    EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 25000);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 12.5);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("AppRate"))->DisplayText(), QStringLiteral("Various"));
    rows->Post();
    page.SaveRecords();
    // 20 kL over 40 units and 5 kL over 10: 0.05 mm each; the cost 4 to 1.
    EXPECT_EQ(Records(), (QStringList{"10|40|75|5|6|4|20000|0.05|10", "11|10|75|5|6|2|5000|0.05|2.5"}));
}

// Valve mode: a row per valve of the job's areas with the emitters of its paddocks (300 and 100 of 4 L an hour),
// held in MegaLitres and saved in Litres shared by emitters; a valve gone is noted once.
TEST_F(IrriJobTest, ValveRowsAreSharedByTheEmittersOfTheirPaddocks)
{
    ExecValues(QStringLiteral("INSERT INTO Valves (ClientID, ValveID, Valve, PumpID) VALUES (1, 81, 'V1', 71)"));
    ExecValues(QStringLiteral("INSERT INTO ValvePdks (ClientID, ValveID, PdkID, Emmiters) VALUES (1, 81, %1, 300), "
                              "(1, 81, %2, 100)")
                   .arg(CF::PdkTop)
                   .arg(CF::PdkCreek));
    Exec(QStringLiteral("UPDATE PdkStats SET EmitterOutput = 4"));
    TwoAreas();
    TWizardData &d = WizardData();
    for (int i = 0; i < 2; ++i)
        d.AreaList->Items(i)->ValveID = Valve;
    d.ValveIrrigation = true;
    TProbeIrriPage page;
    page.PanelNew();
    page.PanelEntry();
    page.PanelEntry();
    TovQuery *rows = page.NewRecs.get();
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT ValveID, PumpID, UnitID, Output, TotalValveEmmiters, TotalValveArea FROM "
                                 "IrriRecsWork"),
                  true),
        QStringList{"81|71|8|0.0016|400|40"});
    EXPECT_TRUE(Shell.Messages.isEmpty());
    rows->Edit();
    rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(10);
    EXPECT_DOUBLE_EQ(Value(rows, "TotOp"), 0.016);
    EXPECT_DOUBLE_EQ(Value(rows, "AppRate"), 0.04);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 125);
    EXPECT_DOUBLE_EQ(Value(rows, "CostHa"), 3.13);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Output"))->DisplayText(), QStringLiteral("1600 L / Hr"));
    rows->Post();
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
        page.resize(980, 260);
        page.grab().save(dir + QStringLiteral("/irrigation-valves.png"));
    }
    page.SaveRecords();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, ValveID, UnitID, Output, TotOp, TotCst FROM IrriRecs WHERE "
                                       "JobNo = %1 ORDER BY PdkID")
                            .arg(d.JobNo)),
              (QStringList{"10|81|6|1600|12000|93.75", "11|81|6|1600|4000|31.25"}));
    // A valve that no longer exists: its row goes and the note shows once.
    d.AreaList->Items(1)->ValveID = 99;
    page.PanelEntry();
    page.PanelEntry();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages.first().Text.startsWith(QLatin1String(
        "VEK has found that one or more Valves, previously recorded for this activity, no longer exist.")));
}

} // namespace
