// Back-dating on the cropping fixture with records of every kind in June 2024: actual records, a plan, the budget
// and another client's records. Each kind's rule against values worked out here; the data types, the average
// inventory price, the budget percentage, and a run that fails part-way leaving nothing re-priced.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/BackDate.h"
#include "vek/entry/panels/BackDater.h"
#include "vek/lists/forms/ListsSetupCommands.h"
#include "vek/machinery/forms/ListsSetup2.h"
#include "tests/vek/entry/WizardSteps.h"
#include "lib/ovcont/DatePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"

#include <gtest/gtest.h>

namespace CF = CroppingFixture;

namespace {

constexpr int Chem = 300, Fert = 301, Sundry = 302, Feed = 303, Misfit = 304;
// 1 and 30 June 2024; 10 June, and a day in July.
constexpr double June1 = 45444, June30 = 45473, Day = 45453, July = 45500;

class BackDateTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        CF::Build();
        for (const char *row :
             {"2, 'kg', 'Kilograms', 'M', 1", "3, 't', 'Tonnes', 'M', 1000", "5, 'mL', 'MilliLitres', 'L', 0.001",
              "6, 'L', 'Litres', 'L', 1", "16, 'ea', 'Each', 'E', 1"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (%1)")
                     .arg(QLatin1String(row)));
        Units::RefreshUnitsList();
        // A herbicide of 12 a litre applied in mL, a fertiliser of 500 a tonne applied in kg, gloves at 2.50 each,
        // a feed of 400 a tonne fed in kg, and an item whose units do not fit.
        ExecValues(QStringLiteral(
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, Cost, ApplUnits, PurchUnits, SundUnitID) "
            "VALUES "
            "(1, 300, 'Glyphosate', 2, 12, 5, 6, NULL), (1, 301, 'Urea', 1, 500, 2, 3, NULL), (1, 302, 'Gloves', 4, "
            "2.5, NULL, NULL, 16), (1, 303, 'Lupins', 6, 400, 2, 3, NULL), (1, 304, 'Odd', 2, 1, 2, 6, NULL)"));
        // Shared rows of the actuals and plans: one for every client.
        for (const auto &[id, type] : {std::pair{0, 0}, {-1, 2}})
            if (Scalar(QStringLiteral("SELECT COUNT(*) FROM PABR WHERE PABRID = %1").arg(id)) == "0")
                Exec(QStringLiteral("INSERT INTO PABR (PABRID, ClientID, PABRType) VALUES (%1, 1, %2)")
                         .arg(id)
                         .arg(type));
        // A second client's budget, under the same budget number.
        PABR::InsertPABRRecord(2, 601, QStringLiteral("Other"), 3, June1, June30, 0, 1, 2024, true);
        ExecValues(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc, ConfigPc) VALUES (1, 900, 50, "
                                  "0)"));
    }
    void TearDown() override
    {
        Units::DestroyUnitsList();
        PABR::ResetPABRContext();
        EXPECT_TRUE(Shell.Traps.isEmpty() || ExpectTraps) << Shell.TrapTexts().join('\n').toStdString();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    bool ExpectTraps = false;
    static BackDate::TRunState Actuals(int Kind)
    {
        BackDate::TRunState s;
        s.Kind = Kind;
        s.From = June1;
        s.To = June30;
        return s;
    }
    void Record(const QString &Table, int Client, int Job, int PABRID, double Date, const QString &Fields,
                const QString &Values)
    {
        ExecValues(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, Year, CropCode, TheDate, PABRID, %2) VALUES "
                                  "(%3, %4, %5, '2024', 'A', %6, %7, %8)")
                       .arg(Table, Fields)
                       .arg(Client)
                       .arg(Job)
                       .arg(CF::PdkTop)
                       .arg(Date)
                       .arg(PABRID)
                       .arg(Values));
    }
    QStringList Rows(const QString &Table, const QString &Columns, int FirstJob)
    {
        return QueryRows(QStringLiteral("SELECT JobNo, %1 FROM %2 WHERE JobNo >= %3 ORDER BY JobNo")
                             .arg(Columns, Table)
                             .arg(FirstJob));
    }
    void Chemicals()
    {
        const QString f = QStringLiteral("Area, ConID, Rate, Cost, TotCst, SprayID, YrPercent");
        Record("ChemRecs", 1, 801, 0, Day, f, "10, 300, 500, 10, 50, 900, 100");   // band 50 %, no configuration
        Record("ChemRecs", 1, 802, 0, Day, f, "4, 300, 1000, 10, 0, NULL, 70");    // no total stored, 70 % this season
        Record("ChemRecs", 1, 803, 0, July, f, "4, 300, 1000, 10, 40, NULL, 100"); // after the period
        Record("ChemRecs", 1, 804, -1, Day, f, "1, 300, 1000, 10, 10, NULL, 100"); // a plan
        Record("ChemRecs", 1, 805, CF::BudgetID, Day, f, "2, 300, 1000, 10, 20, NULL, 100");
        Record("ChemRecs", 2, 806, 0, Day, f, "10, 300, 1000, 10, 100, NULL, 100"); // another client
        Record("ChemRecs", 2, 807, 601, Day, f, "10, 300, 1000, 10, 100, NULL, 100");
    }
};

// Chemicals in mL at 12 a litre: 10 x 12 x 500 x 50 % / 1000 = 30; 4 x 12 x 1000 / 1000 x 70 % = 33.6 (the year
// share once, the unit factor for a record of no stored total); the plan is re-priced; the budget, the later record
// and the other client's are not.
TEST_F(BackDateTest, ChemicalsOfThePeriodForTheOpenClient)
{
    Chemicals();
    BackDate::TRunState s = Actuals(BackDate::bkChemicals);
    const auto chemCost = [this] {
        return Scalar(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop))
            .toDouble();
    };
    dbRecs::TRecsIDSet kinds;
    kinds.set(3);
    PadWizGlobals::UpdateCostsAndDiaryForRecord(3, CF::PdkTop, CF::SeasonNew, true, kinds, 10, QStringLiteral("A"),
                                                Day);
    const double before = chemCost();
    EXPECT_EQ(BackDate::Run(s, {{Chem}}), 3);
    EXPECT_EQ(Rows("ChemRecs", "Cost, TotCst", 801), (QStringList{"801|12|30", "802|12|33.6", "803|10|40", "804|12|12",
                                                                  "805|10|20", "806|10|100", "807|10|100"}));
    // The paddock-season's chemical costs follow the actual records: 50 became 30 and 0 became 33.6.
    EXPECT_NEAR(chemCost() - before, 13.6, 1e-9);
}

// The budget with its price 10 % up: 2 x 13.2 = 26.4; the other client's budget and the actuals stay, and the
// budget mode is off after the run.
TEST_F(BackDateTest, ABudgetRunRepricesOnlyTheBudgetWithItsPercentage)
{
    Chemicals();
    BackDate::TRunState s = Actuals(BackDate::bkChemicals);
    s.Budget = true;
    s.BudgetPABRID = CF::BudgetID;
    s.UsePlusMinus = true;
    s.PlusMinus = 10;
    EXPECT_EQ(BackDate::Run(s, {{Chem}}), 1);
    EXPECT_EQ(Rows("ChemRecs", "TotCst", 801),
              (QStringList{"801|50", "802|0", "803|40", "804|10", "805|26.4", "806|100", "807|100"}));
    EXPECT_FALSE(PABR::InBudgetMode());
}

// The average purchase price of the period: 10 L at 11 and 30 L at 15 is 14 a litre; without purchases the listed.
TEST_F(BackDateTest, TheAverageInventoryPurchasePrice)
{
    Chemicals();
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, Cost, Purchase) VALUES (1, "
                              "300, 45450, 10, 11, -1), (1, 300, 45460, 30, 15, -1), (1, 300, 45460, 50, 99, 0), (1, "
                              "300, 45500, 50, 99, -1)"));
    BackDate::TRunState s = Actuals(BackDate::bkChemicals);
    s.UseAverageInventory = true;
    BackDate::Run(s, {{Chem}});
    EXPECT_EQ(Rows("ChemRecs", "Cost, TotCst", 801).mid(0, 2), (QStringList{"801|14|35", "802|14|39.2"}));
}

// Each kind's rule on one record or two of the period.
TEST_F(BackDateTest, EachKindsRule)
{
    Record("FertRecs", 1, 811, 0, Day, "Area, ConID, Rate, Cost, TotCst, YrPercent", "10, 301, 200, 1, 1, 0");
    Record("SundRecs", 1, 812, 0, Day, "Area, ConID, Quantity, Cost, TotCst", "10, 302, 7, 1, 7");
    ExecValues(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, ConID, TheDate, RateHd, Tally, Cost, TtlCst) "
                              "VALUES (1, 813, 303, %1, 500, 100, 1, 1), (1, 814, 303, %2, 500, 100, 1, 1)")
                   .arg(Day)
                   .arg(July));
    ExecValues(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump, Ho, Cost) VALUES (1, 71, 'Bore', 'h', "
                              "12.5), (1, 72, 'River', 'O', 0.4)"));
    const QString irri = QStringLiteral("Area, PumpID, Hours, TotOp, TotCst");
    Record("IrriRecs", 1, 815, 0, Day, irri, "10, 71, 4, 999, 1");
    Record("IrriRecs", 1, 816, 0, Day, irri, "10, 72, 4, 120.5, 1");
    Record("IrriRecs", 1, 817, 0, Day, irri, "10, 72, 4, 121.5, 1");
    // A tractor at 60 an hour with fuel "other", labour 3 per area unit; a record with staff lines keeps its labour.
    ExecValues(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, Manual, WorkCostType, WorkCost, "
                              "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract) VALUES (1, 61, "
                              "'Tractor', 0, 'T', 60, 'O', 5, 'A', 3, 'a', 0)"));
    const QString mach =
        QStringLiteral("Area, MethodID, Hours, OHeads, Fuel, Labour, Contract, WorkRecsKey, YrPercent, "
                       "TotCst");
    Record("MachRecs", 1, 818, 0, Day, mach, "10, 61, 5, 1, 2, 1, 1, NULL, 0, 1");
    Record("MachRecs", 1, 819, 0, Day, mach, "5, 61, 1, 1, 2, 7, 1, 77, 50, 1");
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES "
                              "(1, 77, 9, 1, 35)"));
    // Mace seed at 0.80 a kg sown at 80 kg.
    Exec(QStringLiteral("UPDATE CropVarieties SET SeedCost = 0.8, SeedCostUnit = 2 WHERE VarietyID = %1")
             .arg(CF::VarietyMace));
    Exec(
        QStringLiteral("UPDATE CropNames SET PlantUnits = 2, PlantUnitsPer = 11 WHERE CropID = %1").arg(CF::CropWheat));
    Record("CropRecs", 1, 820, 0, Day, "Area, VarietyId, SowRate, Cost, TotCst, MainCrop, YrPercent",
           QStringLiteral("10, %1, 80, 1, 1, -1, 100").arg(CF::VarietyMace));
    // APW wheat at 300 base, delivered with a discount of 5 and a premium of 2; sales from the silo at 295 on average.
    ExecValues(QStringLiteral("INSERT INTO HarvestClasses (ClientID, CropID, Class, BasePrice) VALUES (1, 5, 'APW', "
                              "300)"));
    ExecValues(QStringLiteral("INSERT INTO HarvInvSales (ClientID, HarvDestID, Class, TheDate, UnitPrice, TotUnits) "
                              "VALUES (1, 3, 'APW', %1, 310, 10), (1, 3, 'APW', %1, 290, 30)")
                   .arg(Day));
    const QString harv = QStringLiteral("Area, CropID, Class, HarvDestID, UnitPrice, Discounts, Premiums");
    Record("HarvRecs", 1, 821, 0, Day, harv, "10, 5, 'APW', 3, 1, 5, 2");
    Record("HarvRecs", 1, 822, 0, Day, harv, "10, 5, 'APW', 4, 1, 5, 2");

    struct TCase {
        int Kind;
        BackDate::TItem Item;
        bool Average;
        const char *Table, *Columns;
        int FirstJob;
        QStringList Expected;
    };
    const TCase cases[] = {
        // 10 x 500 x 200 kg / 1000 kg a tonne; a share of 0 counts as the whole.
        {BackDate::bkFertilisers, {Fert}, false, "FertRecs", "Cost, TotCst", 811, {"811|500|1000"}},
        {BackDate::bkSundries, {Sundry}, false, "SundRecs", "Cost, TotCst", 812, {"812|2.5|17.5"}},
        // 500 kg a head is 0.5 t, for 100 head at 400; the July record stays.
        {BackDate::bkFeeds, {Feed}, false, "ls_MobRecs", "Cost, TtlCst", 813, {"813|400|20000", "814|1|1"}},
        // Per hour 4 x 12.50; per output the whole kilolitres, halves to even: 120 and 122 at 0.40.
        {BackDate::bkPumps, {71}, false, "IrriRecs", "TotCst", 815, {"815|50", "816|1", "817|1"}},
        {BackDate::bkPumps, {72}, false, "IrriRecs", "TotCst", 815, {"815|50", "816|48", "817|48.8"}},
        // 5 h x 60 / 10 = 30, fuel kept at 2, labour 3, contract 0: 350 at 100 %; the second keeps its staff's 7:
        // (12 + 2 + 7) x 5 x 50 % = 52.5.
        {BackDate::bkMachinery,
         {61},
         false,
         "MachRecs",
         "OHeads, Fuel, Labour, Contract, YRPercent, TotCst",
         818,
         {"818|30|2|3|0|100|350", "819|12|2|7|0|50|52.5"}},
        {BackDate::bkVarieties, {CF::VarietyMace}, false, "CropRecs", "Cost, TotCst", 820, {"820|0.8|640"}},
        {BackDate::bkHarvestClasses,
         BackDate::TItem(QStringLiteral("APW"), 5),
         false,
         "HarvRecs",
         "UnitPrice",
         821,
         {"821|297", "822|297"}},
        // The silo's sales give 295 there; the other point has none and takes the base price.
        {BackDate::bkHarvestClasses,
         BackDate::TItem(QStringLiteral("APW"), 5),
         true,
         "HarvRecs",
         "UnitPrice",
         821,
         {"821|292", "822|297"}},
    };
    for (const TCase &c : cases) {
        BackDate::TRunState s = Actuals(c.Kind);
        s.UseAverageInventory = c.Average;
        BackDate::Run(s, {c.Item});
        EXPECT_EQ(Rows(QLatin1String(c.Table), QLatin1String(c.Columns), c.FirstJob), c.Expected) << c.Table;
    }
}

// A fertiliser record with 40 % of its cost in the next season: its allocation follows the new full cost (10 x 600
// x 200 kg / 1000 = 1200: 720 this season, 480 the next).
TEST_F(BackDateTest, YearAllocationsFollowTheNewCost)
{
    Exec(QStringLiteral("UPDATE Consumables SET Cost = 600 WHERE ConID = 301"));
    Record("FertRecs", 1, 841, 0, Day, "Area, ConID, Rate, Cost, TotCst, YrPercent, YearPCID",
           "10, 301, 200, 500, 600, 60, 7001");
    ExecValues(QStringLiteral("INSERT INTO YearAlloc (ClientID, YearPCID, Year, Percent, TotCst, SrcTable) VALUES (1, "
                              "7001, '2025', 40, 400, 'F')"));
    BackDate::TRunState s = Actuals(BackDate::bkFertilisers);
    BackDate::Run(s, {{Fert}});
    EXPECT_EQ(Rows("FertRecs", "TotCst", 841), QStringList{"841|720"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Year, TotCst FROM YearAlloc WHERE YearPCID = 7001")),
              QStringList{"2025|480"});
}

// Staff at 40 an hour: the person's 3 hours become 120, the key's lines 140, 60 more than the record's 10 x 8: its
// total 100 + 60 and its labour 14 a unit. A contractor's lines change the contract the same way.
TEST_F(BackDateTest, StaffRatesThroughTheirLines)
{
    Exec(QStringLiteral("INSERT INTO labrlistunique (labrid, labrname, HourlyRate) VALUES (5, 'Sam', 40)"));
    const QString mach = QStringLiteral("Area, MethodID, Hours, Labour, Contract, WorkRecsKey, ContractRecsKey, "
                                        "YRPercent, TotCst");
    Record("MachRecs", 1, 831, 0, Day, mach, "10, 61, 5, 8, 2, 88, 89, 100, 100");
    Record("ManuRecs", 1, 832, 0, Day, "Area, MethodID, Hours, Labour, Contract, WorkRecsKey, YrPercent, TotCst",
           "4, 62, 2, 0, 0, 90, 100, 0");
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES "
                              "(1, 88, 5, 3, 60), (1, 88, 6, 1, 20), (1, 89, 5, 1, 20), (1, 90, 5, 2, 0)"));
    BackDate::TRunState s = Actuals(BackDate::bkLabour);
    BackDate::Run(s, {{5}});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID, TotalCost FROM LabrRecs WHERE WorkRecsKey >= 88 "
                                       "ORDER BY WorkRecsKey, LabrID")),
              (QStringList{"88|5|120", "88|6|20", "89|5|40", "90|5|80"}));
    // Labour: 140 - 80 = 60 more; contract: 40 - 20 = 20 more.
    EXPECT_EQ(Rows("MachRecs", "Labour, Contract, TotCst", 831), QStringList{"831|14|4|180"});
    EXPECT_EQ(Rows("ManuRecs", "Labour, TotCst", 832), QStringList{"832|20|80"});
}

// Units that do not fit: the note, the item skipped, the next item re-priced. A failure part-way undoes the run.
TEST_F(BackDateTest, MisfitUnitsAreSkippedAndAFailureUndoesTheRun)
{
    Chemicals();
    Record("ChemRecs", 1, 808, 0, Day, "Area, ConID, Rate, Cost, TotCst, YrPercent", "1, 304, 1, 1, 1, 100");
    QStringList notes;
    BackDate::TRunState s = Actuals(BackDate::bkChemicals);
    s.OnNote = [&notes](const QString &Note) { notes << Note; };
    BackDate::Run(s, {{Misfit}, {Chem}});
    EXPECT_EQ(notes, QStringList{"Unit Types \"Litres\" and \"Kilograms\" are not compatible."});
    EXPECT_EQ(Rows("ChemRecs", "TotCst", 801).first(), "801|30");
    EXPECT_EQ(Rows("ChemRecs", "TotCst", 808), QStringList{"808|1"});

    Exec(QStringLiteral("UPDATE Consumables SET Cost = 24 WHERE ConID = 300"));
    BackDate::TRunState failing = Actuals(BackDate::bkChemicals);
    failing.OnNote = [](const QString &) { throw Exception(QStringLiteral("injected")); };
    EXPECT_THROW(BackDate::Run(failing, {{Chem}, {Misfit}}), Exception);
    EXPECT_EQ(Rows("ChemRecs", "Cost, TotCst", 801).first(), "801|12|30");
}

} // namespace

namespace {

class BackDaterFormTest : public BackDateTest {
protected:
    static void Select(TfrmBackDater &Form, const QStringList &Names)
    {
        for (int i = 0; i < Form.lbx->count(); ++i)
            Form.lbx->item(i)->setSelected(Names.contains(Form.lbx->item(i)->text()));
    }
    static void June(TfrmBackDater &Form)
    {
        Form.DatePanel1->cbDate->setCurrentIndex(Form.DatePanel1->FindID(DatePanel::drCustom));
        Form.DatePanel1->SetFromDate(June1);
        Form.DatePanel1->SetToDate(June30);
    }
};

// The chemicals listed, OK only with a selection; a run of the period tells its count; the data type chosen is the
// dialog's only: closing puts the job state back.
TEST_F(BackDaterFormTest, ARunOfThePeriodAndTheDataTypePutBack)
{
    Chemicals();
    TfrmBackDater form(BackDate::bkChemicals, -1);
    QStringList listed;
    for (int i = 0; i < form.lbx->count(); ++i)
        listed << form.lbx->item(i)->text();
    EXPECT_TRUE(listed.contains(QStringLiteral("Glyphosate")));
    EXPECT_FALSE(form.btnOk->isEnabled());
    EXPECT_FALSE(form.rbBudget->isHidden());
    form.rbBudget->setChecked(true);
    EXPECT_EQ(PABR::Context().CurrentPABRMode, PABR::ptBudget);
    EXPECT_EQ(PABR::Context().CurrentPABRID, CF::BudgetID);
    EXPECT_TRUE(form.DatePanel1->isHidden());
    EXPECT_FALSE(form.cbxUseAvInv->isEnabled());
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
        form.show();
        form.grab().save(dir + QStringLiteral("/backdate-budget.png"));
    }
    form.rbActuals->setChecked(true);
    Select(form, {QStringLiteral("Glyphosate")});
    EXPECT_TRUE(form.btnOk->isEnabled());
    June(form);
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
        form.grab().save(dir + QStringLiteral("/backdate-actuals.png"));
    form.btnOk->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("3 Record(s) updated.\n\nProcess Complete"));
    EXPECT_EQ(Shell.Messages.first().Caption, QStringLiteral("Backdate costs for the selected items"));
    EXPECT_EQ(Rows("ChemRecs", "TotCst", 801).first(), "801|30");
    // A budget chosen and the dialog closed without a run: the diary and the wizard stay on actuals.
    form.rbBudget->setChecked(true);
    form.btnClose->click();
    EXPECT_EQ(PABR::Context().CurrentPABRMode, PABR::ptActual);
    EXPECT_EQ(PABR::Context().CurrentPABRID, 0);
}

// A failure part-way: the error is reported, not the completion message, and nothing of the run stays.
TEST_F(BackDaterFormTest, AFailedRunLeavesNothingRepriced)
{
    Chemicals();
    Exec(QStringLiteral("UPDATE Consumables SET Type = 2, ChemType = 'H' WHERE ConID = 304"));
    Exec(QStringLiteral("UPDATE Consumables SET Cost = 24 WHERE ConID = 300"));
    TfrmBackDater form(BackDate::bkChemicals, -1);
    form.ShowNote = [](const QString &) { throw Exception(QStringLiteral("The note could not be shown")); };
    Select(form, {QStringLiteral("Glyphosate"), QStringLiteral("Odd")});
    June(form);
    ExpectTraps = true;
    form.btnOk->click();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Rows("ChemRecs", "Cost, TotCst", 801).first(), "801|10|50");
    EXPECT_TRUE(form.btnOk->isEnabled());
}

// Feeds and treatments keep the period shown under the Budget data type: their livestock records are of the period.
TEST_F(BackDaterFormTest, FeedsKeepTheirPeriodUnderABudget)
{
    TfrmBackDater form(BackDate::bkFeeds, -1);
    form.rbBudget->setChecked(true);
    EXPECT_FALSE(form.DatePanel1->isHidden());
    EXPECT_FALSE(form.BudgetPanel->isHidden());
    TfrmBackDater chemicals(BackDate::bkChemicals, -1);
    chemicals.rbBudget->setChecked(true);
    EXPECT_TRUE(chemicals.DatePanel1->isHidden());
}

TEST_F(BackDaterFormTest, AClientWithoutBudgetsHasOnlyActuals)
{
    Exec(QStringLiteral("DELETE FROM PABR WHERE (PABRType = 3) AND (ClientID = 1)"));
    TfrmBackDater form(BackDate::bkPumps, -1);
    EXPECT_TRUE(form.rbBudget->isHidden());
    EXPECT_TRUE(form.rbActuals->isChecked());
    EXPECT_FALSE(form.cbxUseAvInv->isEnabled());
}

} // namespace

namespace {

// Installed, the consumables list and the work lists offer "&Backdate Costs..."; the dialog opens on their kind.
TEST_F(BackDaterFormTest, InstalledForTheListScreens)
{
    EXPECT_FALSE(ListsSetup::BackDaterAvailable());
    BackDater::Install();
    EXPECT_TRUE(ListsSetup::BackDaterAvailable());
    EXPECT_TRUE(ListsSetup2::CurrentInputs().BackDaterAvailable);
    int opened = -1;
    InNextModal<TfrmBackDater>([&opened](TfrmBackDater *Form) {
        opened = Form->Kind;
        Form->btnClose->click();
    });
    ListsSetup::ShowBackDater(BackDate::bkPumps, -1);
    EXPECT_EQ(opened, BackDate::bkPumps);
    ListsSetup::SetBackDater({});
    ListsSetup2::SetBackDater({});
    EXPECT_FALSE(ListsSetup2::CurrentInputs().BackDaterAvailable);
}

} // namespace
