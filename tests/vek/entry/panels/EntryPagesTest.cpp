// The fertiliser, sundries, machinery and manual task pages on their own, over a job of 20 area units: a row's
// values kept consistent in every direction, a special blend's name, a once-off blend leaving the fertilisers in
// use, the sundries' menu for a read-only user, the machine's worked area snapping back and a typed manual total;
// the labour picker those pages open: a row's costs derived from the field typed, the opening additional costs and
// the amount returned per area unit, OK and Cancel.
#include "tests/vek/entry/WizardSteps.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"
#include "vek/entry/panels/FertPanel.h"
#include "vek/entry/panels/PickLabour.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/entry/panels/WorkPanel.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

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

// The picker as ShowPickLabour prepares it, short of showing it: the key's rows, the people, the columns and the
// opening total.
std::unique_ptr<TPickLabourForm> PreparedLabourPicker(const char *CostType, double TotalCost, unsigned char Options)
{
    auto form = std::make_unique<TPickLabourForm>(QLatin1String(CostType), 50, 2, 0, Options);
    const QString where = QStringLiteral("WorkRecsKey = 50");
    form->TakeSnapShot(QStringLiteral("LabrRecsWork"), where);
    form->SetPickFilter(where);
    form->FillLabourCombo(false);
    form->WireFields();
    form->SetOpeningTotal(TotalCost);
    form->UpdateTotals();
    return form;
}

void AddStaff()
{
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, HourlyRate) VALUES "
                              "(5, 'Ann', -1, -1, 1, 30), (6, 'Bob', -1, -1, 1, 0)"));
}

TEST_F(EntryPagesTest, ALabourRowDerivesItsCostsFromTheFieldTyped)
{
    AddStaff();
    std::unique_ptr<TPickLabourForm> form = PreparedLabourPicker("I", 0, plo_PerArea | plo_Staff);
    TovTable *rows = form->tbPickRecs();
    const auto state = [rows] {
        QStringList values;
        for (const char *name : {"HoursWorked", "NumItems", "RatePerItem", "Rate", "TotalCost", "CostHa"})
            values << rows->FieldByName(QLatin1String(name))->AsString();
        return values.join(QLatin1Char(' '));
    };
    rows->Append();
    // A new row: the default hours, one item at no rate, nothing to pay yet.
    QStringList seen{QStringLiteral("new: ") + state()};
    const struct {
        const char *Field;
        double Value;
        const char *Expected; // hours, items, per item, per hour, total, total per area unit (20 units)
    } steps[] = {
        {"LabrId", 5, "2 1 60 30 60 3"}, // Ann's hourly rate, the total from the hours
        {"HoursWorked", 4, "4 1 120 30 120 6"},
        {"Rate", 25, "4 1 100 25 100 5"},         // the rate leads: the piece rate follows
        {"NumItems", 10, "4 10 100 250 1000 50"}, // the items lead: the hourly rate follows
        {"RatePerItem", 5, "4 10 5 12.5 50 2.5"},
        {"TotalCost", 80, "4 10 8 20 80 4"}, // a typed total: both rates follow
        {"HoursWorked", 0, "0 10 0 0 0 0"},  // no hours: nothing to pay, rates 0
    };
    for (const auto &s : steps) {
        if (QLatin1String(s.Field) == QLatin1String("LabrId"))
            rows->FieldByName(QStringLiteral("LabrId"))->SetAsInteger(int(s.Value));
        else
            rows->FieldByName(QLatin1String(s.Field))->SetAsFloat(s.Value);
        seen << QLatin1String(s.Field) + QStringLiteral(": ") + state();
        EXPECT_EQ(seen.last(), QLatin1String(s.Field) + QStringLiteral(": ") + QLatin1String(s.Expected));
    }
    // The hourly rate and the total per area unit stay blank until a person is chosen.
    EXPECT_EQ(seen.first(), QStringLiteral("new: 2 1 0  0 "));
    rows->Cancel();
    // Per hour the item columns are not offered.
    std::unique_ptr<TPickLabourForm> hourly = PreparedLabourPicker("T", 0, plo_Staff);
    EXPECT_FALSE(hourly->tbPickRecs()->FieldByName(QStringLiteral("NumItems"))->Visible());
    EXPECT_FALSE(hourly->tbPickRecs()->FieldByName(QStringLiteral("CostHa"))->Visible());
}

TEST_F(EntryPagesTest, TheLabourPickerReturnsRowsAndAdditionalCostsPerAreaUnit)
{
    AddStaff();
    ExecValues(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrID, HoursWorked, Rate, TotalCost) "
                              "VALUES (1, 50, 5, 5, 30, 150), (1, 50, 6, 3, 50, 150), (1, 51, 5, 1, 30, 30)"),
               QStringLiteral("VekWorkLocal"));
    const struct {
        double Opening;
        unsigned char Options;
        double Additional, Result;
        const char *Total, *PerArea;
    } cases[] = {
        {500, plo_PerArea | plo_Staff, 200, 25, "$500.00 ", "$25.00 "}, // 500 over the job's 20 area units
        {200, plo_PerArea | plo_Staff, 0, 15, "$300.00 ", "$15.00 "},   // less than the rows: no additional costs
        {500, plo_Staff, 200, 500, "$500.00 ", ""},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TPickLabourForm> form = PreparedLabourPicker("A", c.Opening, c.Options);
        EXPECT_DOUBLE_EQ(form->edtAdditional->value(), c.Additional) << c.Opening;
        EXPECT_DOUBLE_EQ(form->Result(), c.Result) << c.Opening;
        EXPECT_EQ(form->stTotal->text(), QLatin1String(c.Total)) << c.Opening;
        EXPECT_EQ(form->stTotalPerX->text(), QLatin1String(c.PerArea)) << c.Opening;
        EXPECT_EQ(form->lblPerX->isVisibleTo(form.get()), bool(c.Options & plo_PerArea));
    }
    // Additional costs typed per area unit count for the whole job.
    std::unique_ptr<TPickLabourForm> form = PreparedLabourPicker("A", 300, plo_PerArea | plo_Staff);
    form->edtAdditionalPerX->setValue(2.5);
    EXPECT_DOUBLE_EQ(form->edtAdditional->value(), 50);
    EXPECT_DOUBLE_EQ(form->Result(), 17.5);
    // No job area: 0 per area unit.
    WizardData().AreaList->ClearAndFree();
    PadWizGlobals::CalcJobAreaTotals();
    EXPECT_DOUBLE_EQ(PreparedLabourPicker("A", 300, plo_PerArea | plo_Staff)->Result(), 0);
}

TEST_F(EntryPagesTest, TheLabourPickerKeepsTheRowsOnOkAndPutsThemBackOnCancel)
{
    AddStaff();
    const QString work = QStringLiteral("VekWorkLocal");
    ExecValues(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrID, HoursWorked, Rate, TotalCost) "
                              "VALUES (1, 50, 5, 5, 30, 150), (1, 51, 6, 1, 30, 30)"),
               work);
    const auto lines = [] {
        return QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID, HoursWorked, TotalCost FROM LabrRecsWork ORDER "
                                        "BY WorkRecsKey, LabrID, HoursWorked"),
                         true);
    };
    const QStringList before = lines();
    const auto picker = [] { return qobject_cast<TPickLabourForm *>(QApplication::activeModalWidget()); };
    const auto addBob = [picker] {
        TovTable *rows = picker()->tbPickRecs();
        rows->Append();
        rows->FieldByName(QStringLiteral("LabrId"))->SetAsInteger(6);
        rows->FieldByName(QStringLiteral("TotalCost"))->SetAsFloat(50);
        rows->Post();
    };
    for (bool ok : {false, true}) {
        double total = 150;
        const bool accepted = RunModalSteps(
            {addBob, [picker, ok] { (ok ? picker()->OK() : picker()->btCancel())->click(); }},
            [&total] {
                return PickLabour::ShowPickLabour(QStringLiteral("T"), 50, total, 2, 0, plo_PerArea | plo_Staff);
            },
            [picker] { return picker() != nullptr; },
            [picker] {
                if (picker())
                    picker()->btCancel()->click();
            });
        EXPECT_EQ(accepted, ok);
        if (!ok) {
            // Cancel: the key's rows as they were, the amount unchanged.
            EXPECT_EQ(lines(), before);
            EXPECT_DOUBLE_EQ(total, 150);
        } else {
            EXPECT_EQ(lines(), (QStringList{"50|5|5|150", "50|6|2|50", "51|6|1|30"}));
            EXPECT_DOUBLE_EQ(total, 10); // 200 over 20 area units
        }
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The three pages as users see them, each with a row: the grid's column titles. Pictures go to VEK_SHOT_DIR when it
// is set.
TEST_F(EntryPagesTest, ThePagesAsUsersSeeThem)
{
    ExecValues(QStringLiteral(
        "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
        "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES "
        "(1, 61, 'Tractor', 5, 0, -1, 'T', 60, 'O', 5, 'A', 3, 'A', 0, 10), "
        "(1, 62, 'Pruning', 0, -1, -1, NULL, 0, NULL, 0, 'T', 30, 'A', 5, 0)"));
    // Hectares, so that the cost titles read per hectare as they do in the program.
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES (11, "
                        "'Ha', 'Hectares', 'A', 10000, True, False)"));
    Units::RefreshUnitsList();
    dbRecs::CreateGlobalAreaUnitObject();
    auto free = qScopeGuard([] { dbRecs::FreeGlobalAreaUnitObject(); });
    const auto look = [](TMultiPanelForm &Page, const char *Name) {
        Page.resize(760, 420);
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
            Page.grab().save(dir + QStringLiteral("/page-%1.png").arg(QLatin1String(Name)));
        QStringList titles;
        for (int i = 0; i < Page.Selections->Model()->columnCount(); ++i)
            if (TField *f = Page.Selections->ColumnField(i); f && !Page.Selections->isColumnHidden(i))
                titles << TDBGrid::TitleText(f->DisplayLabel()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return titles.join(QStringLiteral(" | "));
    };
    TFertPanelForm fert;
    fert.NewRecs->Append();
    fert.NewRecs->FieldByName(QStringLiteral("ConID"))->SetAsInteger(401);
    fert.NewRecs->Post();
    const QString fertTitles = look(fert, "fertiliser");
    TMachPanelForm mach;
    mach.NewRecs->Append();
    mach.NewRecs->FieldByName(QStringLiteral("MethodId"))->SetAsInteger(61);
    mach.NewRecs->Post();
    const QString machTitles = look(mach, "machinery");
    TManuPanelForm manual;
    manual.NewRecs->Append();
    manual.NewRecs->FieldByName(QStringLiteral("MethodId"))->SetAsInteger(62);
    manual.NewRecs->FieldByName(QStringLiteral("Hours"))->SetAsFloat(4);
    manual.NewRecs->Post();
    const QString manualTitles = look(manual, "manual");
    EXPECT_EQ(fertTitles, QStringLiteral("Fertiliser | Units per Ha | Total Units | Batch # and Location | Cost  per "
                                         "Unit | Total Cost | Cost per Ha"));
    EXPECT_EQ(machTitles,
              QStringLiteral("Machine or Operation | Worked Area | Hours | Machinery ($ / Ha) | Fuel ($ / Ha) "
                             "| Contract ($ / Ha) | Labour ($ / Ha) | Cost ($ / Ha) | Costing Units | Total "
                             "Cost"));
    EXPECT_EQ(manualTitles, QStringLiteral("Manual Task | Hours | Costing Units | Contract Labour ($ / Ha) | Staff "
                                           "Labour ($ / Ha) | Total Cost | Cost/Ha"));
}

} // namespace
