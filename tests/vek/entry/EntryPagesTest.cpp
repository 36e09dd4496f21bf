// The fertiliser, sundries, machinery and manual task pages on their own, over a job of 20 area units: a row's
// values kept consistent in every direction, a special blend's name, a once-off blend leaving the fertilisers in
// use, the sundries' menu for a read-only user, the machine's worked area snapping back and a typed manual total.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/Units.h"
#include "vek/entry/panels/FertPanel.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/entry/panels/WorkPanel.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

#include <QAction>

namespace {

class EntryPagesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        for (const char *row :
             {"2, 'kg', 'Kilograms', 'M', 1, True, False", "3, 't', 'Tonnes', 'M', 1000, True, False"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
        Units::RefreshUnitsList();
        ExecValues(QStringLiteral(
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, CurrentlyInUse, ApplUnits, "
            "PurchUnits, Cost, DefaultRate) VALUES (1, 401, 'Urea', 1, 1, -1, 2, 3, 500, 100.0004), "
            "(1, 405, 'Special Blend #12', 1, 2, -1, 2, 3, 600, 50), (1, 406, 'Special Blend #15', 1, 1, -1, 2, 3, "
            "650, 50), (1, 404, 'Gloves', 4, 0, -1, NULL, NULL, 2.5, 0)"));
        TWizardData &d = WizardData();
        d.Reset();
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = 10;
        area->CropArea = 20;
        area->WorkedArea = 20;
        d.AreaList->Add(std::move(area));
        PadWizGlobals::CalcJobAreaTotals();
    }
    void TearDown() override
    {
        WizardData().Reset();
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    static double Value(TDataSet *Rows, const char *Name) { return Rows->FieldByName(QLatin1String(Name))->AsFloat(); }
    static void Set(TDataSet *Rows, const char *Name, double V)
    {
        Rows->FieldByName(QLatin1String(Name))->SetAsFloat(V);
    }
};

TEST_F(EntryPagesTest, AFertiliserRowKeepsRateTotalAndCostsConsistent)
{
    TFertPanelForm page;
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    rows->FieldByName(QStringLiteral("ConID"))->SetAsInteger(401);
    // The fertiliser's units, price and rate to 3 decimals; 100 kg over 20 units is 2 t.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ApplUnits"))->AsInteger(), 2);
    EXPECT_DOUBLE_EQ(Value(rows, "Rate"), 100);
    EXPECT_DOUBLE_EQ(Value(rows, "TotUnits"), 2);
    EXPECT_DOUBLE_EQ(Value(rows, "Cost"), 500);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 1000);
    EXPECT_DOUBLE_EQ(Value(rows, "CostHa"), 50);
    const struct {
        const char *Field;
        double Typed;
        double Rate, TotUnits, Cost, TotCst;
    } steps[] = {
        {"TotUnits", 3, 150, 3, 500, 1500},  // a typed total gives the rate over the job's area
        {"Cost", 400, 150, 3, 400, 1200},    // the cost follows the quantity
        {"TotCst", 1500, 150, 3, 500, 1500}, // a typed total cost gives the unit cost
        {"TotUnits", 0, 0, 0, 500, 0},       {"TotCst", 90, 0, 0, 0, 90}, // no quantity: a unit cost of 0
    };
    for (const auto &s : steps) {
        Set(rows, s.Field, s.Typed);
        EXPECT_DOUBLE_EQ(Value(rows, "Rate"), s.Rate) << s.Field << " " << s.Typed;
        EXPECT_DOUBLE_EQ(Value(rows, "TotUnits"), s.TotUnits) << s.Field << " " << s.Typed;
        EXPECT_DOUBLE_EQ(Value(rows, "Cost"), s.Cost) << s.Field << " " << s.Typed;
        EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), s.TotCst) << s.Field << " " << s.Typed;
    }
    rows->Post();
    // Without a job area the quantity is 0 and so is the cost per area.
    WizardData().AreaList->ClearAndFree();
    PadWizGlobals::CalcJobAreaTotals();
    rows->Edit();
    Set(rows, "Rate", 80);
    EXPECT_DOUBLE_EQ(Value(rows, "TotUnits"), 0);
    EXPECT_DOUBLE_EQ(Value(rows, "CostHa"), 0);
    rows->Cancel();
}

TEST_F(EntryPagesTest, SpecialBlendsAreNamedByTheBlendsListedAndAOnceOffBlendLeavesTheListInUse)
{
    TFertPanelForm page;
    // Both blends are listed: a third would be "Special Blend #2".
    EXPECT_EQ(page.DisplayNameFor(QStringLiteral("Special Blend #77")), QStringLiteral("Special Blend #2"));
    EXPECT_EQ(page.DisplayNameFor(QStringLiteral("Urea")), QStringLiteral("Urea"));
    page.AddFertiliserRow(405);
    ASSERT_TRUE(page.NewRecs->State() == dsInsert);
    EXPECT_EQ(page.NewRecs->FieldByName(QStringLiteral("ConID"))->AsInteger(), 405);
    page.NewRecs->Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CurrentlyInUse FROM Consumables WHERE ConID = 405")), "False");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CurrentlyInUse FROM Consumables WHERE ConID = 406")), "True");
    // A fertiliser no longer listed adds nothing.
    page.AddFertiliserRow(404);
    EXPECT_EQ(page.NewRecs->RecordCount(), 1);
}

TEST_F(EntryPagesTest, ASundryRowMultipliesAndDividesWithoutRounding)
{
    TSundPanelForm page;
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    rows->FieldByName(QStringLiteral("ConId"))->SetAsInteger(404);
    EXPECT_DOUBLE_EQ(Value(rows, "Cost"), 2.5);
    Set(rows, "Quantity", 12);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 30);
    EXPECT_DOUBLE_EQ(Value(rows, "CostHa"), 1.5);
    Set(rows, "TotCst", 45);
    EXPECT_DOUBLE_EQ(Value(rows, "Cost"), 3.75);
    Set(rows, "TotCst", 10);
    EXPECT_DOUBLE_EQ(Value(rows, "Cost"), 10.0 / 12);
    rows->Post();
    EXPECT_FALSE(page.AllocateCosts1->isVisible());
}

TEST_F(EntryPagesTest, AMachinesWorkedAreaSnapsBackAndATypedManualTotalRaisesStaffLabour)
{
    ExecValues(QStringLiteral(
        "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
        "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES "
        "(1, 61, 'Tractor', 5, 0, -1, 'T', 60, 'O', 5, 'A', 3, 'A', 0, 10), "
        "(1, 62, 'Pruning', 0, -1, -1, NULL, 0, NULL, 0, 'T', 30, 'A', 5, 0)"));
    {
        TMachPanelForm page;
        TovQuery *rows = page.NewRecs.get();
        rows->Append();
        rows->FieldByName(QStringLiteral("MethodId"))->SetAsInteger(61);
        // 20 units at 10 an hour: 2 hours; machinery 60 an hour is 6 per unit, fuel "other" 0, labour as listed.
        EXPECT_DOUBLE_EQ(Value(rows, "Hours"), 2);
        EXPECT_DOUBLE_EQ(Value(rows, "OHeads"), 6);
        EXPECT_DOUBLE_EQ(Value(rows, "Fuel"), 0);
        EXPECT_DOUBLE_EQ(Value(rows, "Labour"), 3);
        EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 180);
        for (double typed : {0.0, 25.0}) {
            Set(rows, "Area", typed);
            EXPECT_DOUBLE_EQ(Value(rows, "Area"), 20) << typed;
        }
        Set(rows, "Area", 10);
        EXPECT_DOUBLE_EQ(Value(rows, "OHeads"), 12); // 2 hours over the 10 units worked
        EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 150);
        // Setting hours to 0 zeroes the hourly component; a typed cost units value leaves it.
        Set(rows, "Hours", 0);
        EXPECT_DOUBLE_EQ(Value(rows, "OHeads"), 0);
        Set(rows, "Hours", 4);
        Set(rows, "CostUnit", 9);
        EXPECT_DOUBLE_EQ(Value(rows, "OHeads"), 24);
        rows->Post();
    }
    TManuPanelForm page;
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    rows->FieldByName(QStringLiteral("MethodId"))->SetAsInteger(62);
    Set(rows, "Hours", 4);
    EXPECT_DOUBLE_EQ(Value(rows, "Labour"), 6); // 30 x 4 / 20
    EXPECT_DOUBLE_EQ(Value(rows, "Contract"), 5);
    EXPECT_DOUBLE_EQ(Value(rows, "TotCst"), 220);
    Set(rows, "TotCst", 300); // 15 per unit: labour rises by 4
    EXPECT_DOUBLE_EQ(Value(rows, "Labour"), 10);
    Set(rows, "TotCst", 100); // lower: nothing changes
    EXPECT_DOUBLE_EQ(Value(rows, "Labour"), 10);
    rows->Post();
}

} // namespace
