// Carrying an arable area change into the records: the question and its answers, each table's rule, records
// worked on part of the paddock left alone, areas of nothing, a planting's seasons and budgets, a crop's and a
// user's area, budget mode touching only the current budget, the caller's transaction committed and restarted, and
// a failing record pass rolled back as a whole.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QScopeGuard>

namespace CF = CroppingFixture;
using namespace PdkSetup;

namespace {

constexpr int Pdk = CF::PdkCreek; // arable 50
const QString Season = QStringLiteral("2025");

// Each test stores diary records through Rec, runs the area change and reads the rows back through
// Of. Shell.Messages holds what the user was shown, Shell.MessageAnswers supplies the replies and
// Shell.Traps collects trapped errors. Expected values are strings, so numbers are compared in the
// form the query's AsString gives them. Tests that need unit conversion call LoadUnits first; the
// others run without a units list, and the consumables, pump and sowing rows set up there depend
// on its absence.
class AreaChange : public TVekDataFixture {
protected:
    // The base fixture comes first because the inserts need its database. The rows added here are
    // the lookups that the records of several tests point to by number.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3, 6});
        // Applied and purchased in the same unit, so a rate times a price needs no conversion and
        // the cost can be worked out without a units list.
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, ApplUnits, PurchUnits) VALUES "
                            "(1, 401, 'Same units', 3, 3)"));
        // The counterpart of 401: its two units differ and neither is ever inserted into Units, so
        // no factor between them exists and a record using it must stay as it is.
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, ApplUnits, PurchUnits) VALUES "
                            "(1, 402, 'Units never loaded', 901, 902)"));
        Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID, UnitID) VALUES (31, 'Bore', 1, 0)"));
        // Two labour totals for telling the source of a machinery record's labour rate. At 3 per
        // hectare over 50 ha the labour comes to 150, which agrees with key 72 but not with the
        // 100 of key 71.
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, TotalCost) VALUES (1, 71, 100)"));
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, TotalCost) VALUES (1, 72, 150)"));
        // A band of 50 means half the area is sprayed, which halves a chemical's cost. ConfigPc is
        // left out here; sprays 82 and 83 of a later test set it.
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc) VALUES (1, 81, 50)"));
    }
    // Undoes the process-wide state a test may have set, and runs even when an assertion ended the
    // test early. The base teardown comes last, after everything built on its data has been
    // released.
    void TearDown() override
    {
        // Only tests that called LoadUnits have these objects. They are released in the reverse of
        // the order in which they were built, and the metric setting goes back to the value saved
        // before it was overwritten.
        if (m_unitsLoaded) {
            dbRecs::FreeGlobalAreaUnitObject();
            Units::DestroyUnitsList();
            Units::UseMetricUnits = m_metric;
        }
        // The hook lives in a global registry entry, so one that throws would otherwise still be
        // in place for the next test.
        Registry::Entry<PdkSetup::TRecordPassHook>() = nullptr;
        // Budget mode is left only if it is on, which is the case when a test switched it on and
        // the call under test restored it, as that call must.
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // A record (by default of the paddock's 2025 season, crop A): its table, area and own columns.
    int Rec(const QString &Table, double Area, const QString &Columns = QString(), const QString &Values = QString(),
            int PABRID = 0, int PdkID = Pdk, const QString &Year = Season,
            const QString &CropCode = QStringLiteral("A"))
    {
        // Columns and Values extend the two lists of the INSERT, so they must name and fill the
        // same columns in the same order, with text values bringing their own quotes: "HarvType"
        // and "'H'" become "TheDate, HarvType" and "45700, 'H'". The arg calls fill the lowest
        // free placeholders, so their order has to follow %1 to %9.
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TheDate%2) "
                            "VALUES (1, %3, %4, '%5', '%6', %7, %8, 45700%9)")
                 .arg(Table, Columns.isEmpty() ? QString() : QStringLiteral(", ") + Columns)
                 .arg(++m_job + 8000)
                 .arg(PdkID)
                 .arg(Year, CropCode)
                 .arg(Area)
                 .arg(PABRID)
                 .arg(Values.isEmpty() ? QString() : QStringLiteral(", ") + Values));
        // The counter was already raised while the statement was being built, so this is the
        // number just stored: 8001 for a test's first record, 8002 for the next.
        return m_job + 8000;
    }
    // Metric units with hectares as the area unit; wheat is sown in kg/ha and Mace priced per tonne, seedlings
    // priced per plant, barley sown per acre.
    void LoadUnits()
    {
        // Scale is the size of a unit in the base unit of its Type, so a tonne's 1000 against a
        // kilogram's 1 turns a price per tonne into a price per kilogram. Plants have a Type of
        // their own and convert to neither weight nor volume.
        for (const char *row :
             {"(2, 'kg', 'Kilograms', 'M', 1, True, False)", "(3, 't', 'Tonnes', 'M', 1000, True, False)",
              "(7, 'kL', 'Kilolitres', 'L', 1000, True, False)", "(8, 'ML', 'Megalitres', 'L', 1000000, True, False)",
              "(11, 'ha', 'Hectares', 'A', 10000, True, False)", "(25, 'ac', 'Acres', 'A', 4046.8564224, False, True)",
              "(60, 'Plts', 'Plants', 'O', 1, True, False)"})
            Exec(QStringLiteral(
                     "INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES ") +
                 QLatin1String(row));
        // Saved before the next line overwrites it, for TearDown to put back.
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        Units::RefreshUnitsList();
        ASSERT_TRUE(dbRecs::CreateGlobalAreaUnitObject());
        // Set only after both the units list and the area unit object exist, since TearDown
        // releases the two on the strength of this flag.
        m_unitsLoaded = true;
        Exec(QStringLiteral("UPDATE CropNames SET PlantUnits = 2, PlantUnitsPer = 11 WHERE CropID = %1")
                 .arg(CF::CropWheat));
        // Acres differ from the hectares used as the area unit, which is what makes a barley
        // sowing one that must not be recalculated.
        Exec(QStringLiteral("UPDATE CropNames SET PlantUnits = 2, PlantUnitsPer = 25 WHERE CropID = %1")
                 .arg(CF::CropBarley));
        Exec(QStringLiteral("UPDATE CropVarieties SET SeedCostUnit = 3 WHERE VarietyID = %1").arg(CF::VarietyMace));
        // Sown in kilograms like any wheat but priced by the plant, so no price per kilogram can
        // be derived for it.
        Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, SeedCostUnit) VALUES (52, %1, "
                            "'Seedlings', 60)")
                 .arg(CF::CropWheat));
        Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, SeedCostUnit) VALUES (61, %1, "
                            "'Rosalind', 3)")
                 .arg(CF::CropBarley));
    }
    // Reads the named columns of one record, joined by slashes in the order asked for: "Area,
    // TotCst" gives "60/360". A null column comes back as an empty piece, so a record of 50 ha
    // without a total reads "50/".
    QString Of(const QString &Table, int JobNo, const QString &Columns)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT %1 FROM %2 WHERE JobNo = %3").arg(Columns, Table).arg(JobNo), dbUtil::ooReRaise);
        QStringList values;
        for (int i = 0; i < q->FieldCount(); ++i)
            values << q->Field(i)->AsString();
        return values.join(QLatin1Char('/'));
    }
    int m_job = 0;
    // Tells TearDown whether LoadUnits got through and m_metric holds a saved setting.
    bool m_unitsLoaded = false;
    bool m_metric = true;
};

} // namespace

// The result tells the caller what to do next: 6 after Yes, 7 after No, 2 after Cancel. It is 1
// both when the area did not really change and when the records were updated without asking, so 1
// alone does not say whether records were touched.
TEST_F(AreaChange, TheQuestionAndItsAnswers)
{
    const int sund = Rec(QStringLiteral("SundRecs"), 50);
    struct Case {
        const char *what;
        bool ask;
        double to;
        QList<int> answers;
        int result;
        const char *area; // the record's area afterwards
    };
    // The cases build on each other: the first three must leave the record at 50, Yes takes it to
    // 60, and the last starts from that 60 and goes on to 70.
    const Case cases[] = {
        {"no change within 0.000001", true, 50.0000001, {}, 1, "50"},
        {"No: the caller saves, records stay", true, 60, {VekMessage::mrNo}, 7, "50"},
        {"Cancel", true, 60, {VekMessage::mrCancel}, 2, "50"},
        {"Yes", true, 60, {VekMessage::mrYes}, 6, "60"},
        {"not asked", false, 70, {}, 1, "70"},
    };
    double from = 50;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shell.Messages.clear();
        // The first and last cases supply no answer because no question may appear in them.
        Shell.MessageAnswers = c.answers;
        EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, c.ask, from, c.to), c.result);
        EXPECT_EQ(Of(QStringLiteral("SundRecs"), sund, QStringLiteral("Area")), QLatin1String(c.area));
        // The starting area moves on only when the records did. After No or Cancel the record is
        // still at 50, and the next case must start from there to find it.
        if (QLatin1String(c.area) != QLatin1String("50") || c.result == 6)
            from = c.to;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // The question and the closing note as the user reads them.
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrYes};
    // Starts from 70, where the last case left the record, and goes down, so the wording is
    // checked with a decreasing area and with a fraction.
    ASSERT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, true, 70, 65.5), 6);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Paddock arable area update..."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("You have modified the arable area for paddock...\n\nCreek\n\nFrom 70 to 65.5\n\nThis "
                             "procedure will update all records, for all years, for this paddock. Only records with the "
                             "same worked area or seeded area will be updated. The area worked or seeded and the total "
                             "cost for these records will be updated.\n\nThe Maximum Workable Area and the Grazable "
                             "Area for this paddock will also be updated to the new area if the new area is greater "
                             "than the old area.\n\nPlease select \"Yes\" to update, \"No\" to save changes without "
                             "updating records, or \"Cancel\" to abort."));
    // The preselected button is the one that leaves the records alone, so confirming by reflex
    // does not rewrite all the paddock's years.
    EXPECT_EQ(Shell.Messages[0].DefaultResult, int(VekMessage::mrNo));
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Process Complete"));
    // Ours and the fixture's machinery record of the old season, carried along since its area was 60.
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("2 diary records updated."));

    // A planting is named by the user's word for it.
    ProgramOptions::Flags().PerennialCropWord = QStringLiteral("Tree/Vine Crop Layout");
    // The flags are shared by the whole program. The guard clears the word even if the ASSERT
    // below leaves the test early.
    const auto plainWord = qScopeGuard([] { ProgramOptions::Flags().PerennialCropWord.clear(); });
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrCancel};
    // A planting's ID in place of -1 switches the caption and text to the planting's wording,
    // where no paddock name is given. Cancel keeps the data out of this part.
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, 1, true, 15, 16), 2);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Tree/Vine Crop Layout area update..."));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("You have modified the area for this Tree/Vine Crop Layout...\n\nFrom 15 to 16")))
        << Shell.Messages[0].Text.toStdString();
}

TEST_F(AreaChange, EachTablesRuleOnRecordsOfTheOldArea)
{
    // The read columns and the expected text go through Of, so their order must agree: "Area,
    // Labour, TotCst" is matched by "60/3/360".
    struct Row {
        const char *what, *table, *columns, *values, *read, *expected;
    };
    // Costs follow the new 60 ha. Labour by hand stays 3: (1 + 2 + 3) x 60 = 360, a year share of
    // 0 counting as the whole. Labour from lines is spread again, 150 / 60 = 2.5, so (1 + 2 + 2.5)
    // x 60 x 50% = 165, and the manual task costs (2.5 + 1) x 60 = 210. The chemical costs 2 x 5 x
    // 60 x 50% = 300. Where a cost cannot be worked out, as for the fertiliser and the sowing, the
    // area stays at 50 too, so area and cost never disagree.
    const Row rows[] = {
        {"sundries", "SundRecs", "", "", "Area", "60"},
        {"worked on part of the paddock", "SundRecs", "", "", "Area", "20"},
        {"machinery, labour entered by hand", "MachRecs", "Fuel, OHeads, Labour, Contract, WorkRecsKey, YRPercent",
         "1, 2, 3, 0, 71, 0", "Area, Labour, TotCst", "60/3/360"},
        {"machinery, labour from its lines", "MachRecs", "Fuel, OHeads, Labour, Contract, WorkRecsKey, YRPercent",
         "1, 2, 3, 0, 72, 50", "Area, Labour, TotCst", "60/2.5/165"},
        {"manual task", "ManuRecs", "Labour, Contract, WorkRecsKey, YRPercent", "3, 1, 72, 100",
         "Area, Labour, TotCst", "60/2.5/210"},
        {"chemical with a band", "ChemRecs", "ConID, Rate, Cost, SprayID, YrPercent", "401, 2, 5, 81, 100",
         "Area, TotCst", "60/300"},
        {"fertiliser whose units do not convert", "FertRecs", "ConID, Rate, Cost, TotCst", "402, 2, 5, 500",
         "Area, TotCst", "50/500"},
        {"irrigation of a pump without a unit", "IrriRecs", "PumpID, AppRate, TotOp", "31, 25, 9", "Area, TotOp",
         "60/9"},
        {"hay", "HarvRecsOther", "HarvType", "'H'", "Area", "60"},
        {"fodder is not carried", "HarvRecsOther", "HarvType", "'F'", "Area", "50"},
        {"sowing without plant units", "CropRecs", "CropId, WorkedArea, TotCst", "5, 50, 80",
         "Area, WorkedArea, TotCst", "50/50/80"},
    };
    // The crop's summary row for the season, which the recalculated chemical cost must reach; it
    // is read back at the end.
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area) VALUES (1, %1, '2025', "
                        "'A', 5, 50)")
             .arg(Pdk));
    QList<int> jobs;
    // The record worked on part of the paddock is picked out by its description, so rewording that
    // row would store it at 50 ha and make it follow the change.
    for (const Row &r : rows)
        jobs << Rec(QLatin1String(r.table), QLatin1String(r.what) == QLatin1String("worked on part of the paddock") ? 20 : 50,
                    QLatin1String(r.columns), QLatin1String(r.values));
    // Nothing is asked here, so the closing note is the only message expected below.
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    for (int i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(Of(QLatin1String(rows[i].table), jobs[i], QLatin1String(rows[i].read)), QLatin1String(rows[i].expected));
    }
    ASSERT_EQ(Shell.Messages.size(), 1);
    // Seven of the eleven: the part-paddock sundries, the fertiliser, the fodder and the sowing
    // are left out of the count as well as out of the update.
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("7 diary records updated."));
    // The crop's and the paddock season's summaries follow the new costs.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)), "300");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemCost FROM CropStats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "300");
}

TEST_F(AreaChange, BudgetModeTouchesOnlyTheCurrentBudget)
{
    // Three records alike except for the budget they belong to, so the PABRID alone decides which
    // one follows. An actual record carries 0.
    const int ours = Rec(QStringLiteral("SundRecs"), 50, QString(), QString(), CF::BudgetID);
    const int other = Rec(QStringLiteral("SundRecs"), 50, QString(), QString(), CF::BudgetID + 1);
    const int actual = Rec(QStringLiteral("SundRecs"), 50);
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    const QString budgetRows = QStringLiteral("SELECT COUNT(*) FROM FPYStats_Budget");
    // Counted after budget mode is on and just before the call, so a difference can only come from
    // the call.
    const QString before = Scalar(budgetRows);
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 1);
    // The actual seasons' summaries are rebuilt as actuals: the budget gets no rows for them.
    EXPECT_EQ(Scalar(budgetRows), before);
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), ours, QStringLiteral("Area")), "60");
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), other, QStringLiteral("Area")), "50");
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), actual, QStringLiteral("Area")), "50");
    // The context comes back as it was.
    EXPECT_TRUE(PABR::InBudgetMode());
    EXPECT_EQ(PABR::Context().CurrentPABRID, CF::BudgetID);
}

// The call commits what the caller had open, runs the record passes in a transaction of its own,
// and opens a new one for the caller whether the passes succeed or fail.
TEST_F(AreaChange, TheCallersTransactionIsRestartedAndAFailedPassLeavesNoRecordChanged)
{
    // TotCst is not given and stays null, so the record reads "50/" until a pass works out its
    // cost.
    const int mach = Rec(QStringLiteral("MachRecs"), 50, QStringLiteral("Fuel, YRPercent"), QStringLiteral("1, 100"));
    const int sund = Rec(QStringLiteral("SundRecs"), 50);
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    Exec(QStringLiteral("UPDATE PdkStats SET AArea = 60 WHERE PdkID = %1").arg(Pdk)); // the caller's own change
    // Machinery runs before chemicals: its change must not survive the chemicals' failure.
    Registry::Entry<PdkSetup::TRecordPassHook>() = [](const QString &Table) {
        if (Table == QLatin1String("ChemRecs"))
            throw EDatabaseError(QStringLiteral("disk I/O error"));
    };
    // A failed pass gives the same result as Cancel. The error is trapped and shown under the
    // update's title, and does not reach the caller as an exception.
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 2);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join('\n').contains(QStringLiteral("Paddock arable area update\n\ndisk I/O error")))
        << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(db->InTransaction());
    db->Rollback(); // the caller abandons what follows; what it did before was committed
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AArea FROM PdkStats WHERE PdkID = %1").arg(Pdk)), "60");
    EXPECT_EQ(Of(QStringLiteral("MachRecs"), mach, QStringLiteral("Area, TotCst")), "50/");
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), sund, QStringLiteral("Area")), "50");

    // Without the failure the same call goes through and the caller's transaction is open again.
    Registry::Entry<PdkSetup::TRecordPassHook>() = nullptr;
    // The rollback above closed the caller's transaction, so a new one is opened to start from the
    // same state as the first call.
    db->StartTransaction();
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 1);
    EXPECT_TRUE(db->InTransaction());
    db->Commit();
    // The same 50 to 60 now finds the record, since the failed run left it at 50. Its cost is 1 x
    // 60 x 100% = 60.
    EXPECT_EQ(Of(QStringLiteral("MachRecs"), mach, QStringLiteral("Area, TotCst")), "60/60");
}

TEST_F(AreaChange, SowingsByTheirUnitsPumpsByTheirMeterAndSpraysByTheirShares)
{
    LoadUnits();
    Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID, UnitID) VALUES (32, 'Meter kL', 1, 7)"));
    Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID, UnitID) VALUES (33, 'Meter ML', 1, 8)"));
    Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID, UnitID) VALUES (34, 'Counter', 1, 60)"));
    // Band and configuration multiply: 2 x 5 x 60 = 600, times 50% and 80% gives 240. The next
    // spray has a band of 0, which counts as no band, so 80% alone gives 480.
    Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc, ConfigPc) VALUES (1, 82, 50, 80)"));
    Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc, ConfigPc) VALUES (1, 83, 0, 80)"));
    struct Row {
        const char *what, *table, *columns, *values, *read, *expected;
    };
    // 50 ha become 60. A sowing costs its price per kg (a tonne's price / 1000) x kg/ha x ha x year share; an
    // irrigation's depth is (kL / 10) / ha rounded to 2 decimals (1234 kL over 50 ha: 2.47 mm) and its meter reading
    // 60 ha x 2.47 mm x 10 kL in the pump's unit.
    const Row rows[] = {
        {"sowing on the old area", "CropRecs", "CropId, VarietyId, Cost, SowRate, WorkedArea, TotCst",
         "5, 51, 400, 80, 50, 1600", "Area, WorkedArea, TotCst", "60/60/1920"},
        {"sowing with a year share", "CropRecs", "CropId, VarietyId, Cost, SowRate, WorkedArea, YrPercent, TotCst",
         "5, 51, 333, 77, 50, 33, 423.08", "Area, WorkedArea, TotCst", "60/60/507.69"},
        {"sowing worked on part of the old area", "CropRecs", "CropId, VarietyId, Cost, SowRate, WorkedArea, TotCst",
         "5, 51, 400, 80, 30, 960", "Area, WorkedArea, TotCst", "60/30/960"},
        {"seed priced per plant, sown by weight", "CropRecs", "CropId, VarietyId, Cost, SowRate, WorkedArea, TotCst",
         "5, 52, 400, 80, 50, 1600", "Area, WorkedArea, TotCst", "50/50/1600"},
        {"sown per acre in a hectare business", "CropRecs", "CropId, VarietyId, Cost, SowRate, WorkedArea, TotCst",
         "6, 61, 400, 80, 50, 1600", "Area, WorkedArea, TotCst", "50/50/1600"},
        {"irrigation metered in kilolitres", "IrriRecs", "PumpID, AppRate, TotOp", "32, 0, 1234", "Area, TotOp",
         "60/1482"},
        {"irrigation metered in megalitres", "IrriRecs", "PumpID, AppRate, TotOp", "33, 0, 1.234", "Area, TotOp",
         "60/1.48"},
        {"irrigation of a pump counting no volume", "IrriRecs", "PumpID, AppRate, TotOp", "34, 25, 9", "Area, TotOp",
         "50/9"},
        {"chemical with band and configuration", "ChemRecs", "ConID, Rate, Cost, SprayID, YrPercent",
         "401, 2, 5, 82, 100", "Area, TotCst", "60/240"},
        {"chemical with a configuration alone", "ChemRecs", "ConID, Rate, Cost, SprayID, YrPercent",
         "401, 2, 5, 83, 100", "Area, TotCst", "60/480"},
    };
    Exec(
        QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area) VALUES (1, %1, '2025', "
                       "'A', 5, 50)")
            .arg(Pdk));
    QList<int> jobs;
    for (const Row &r : rows)
        jobs << Rec(QLatin1String(r.table), 50, QLatin1String(r.columns), QLatin1String(r.values));
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    for (int i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(Of(QLatin1String(rows[i].table), jobs[i], QLatin1String(rows[i].read)),
                  QLatin1String(rows[i].expected));
    }
    ASSERT_EQ(Shell.Messages.size(), 1);
    // The seed priced per plant, the barley sown per acre and the pump counting no volume are the
    // three not counted.
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("7 diary records updated."));
    // The two chemical costs together, 240 + 480.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)), "720");
}

// A record with no area must not be taken for one of the old area when the old area is 0, and a
// whole record must not be emptied when the new one is 0. Both records serve every case, since
// none may change them.
TEST_F(AreaChange, AnOldOrNewAreaOfNothingUpdatesNothing)
{
    const int nothing = Rec(QStringLiteral("SundRecs"), 0);
    const int whole = Rec(QStringLiteral("SundRecs"), 50);
    struct Case {
        const char *what;
        double from, to;
    };
    // Areas are compared at 3 decimals.
    const Case cases[] = {
        {"from nothing", 0, 60},
        {"to nothing", 50, 0},
        {"to less than a thousandth", 50, 0.0004},
        {"by less than a thousandth", 50, 50.0004},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shell.Messages.clear();
        EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, c.from, c.to), 1);
        EXPECT_EQ(Of(QStringLiteral("SundRecs"), nothing, QStringLiteral("Area")), "0");
        EXPECT_EQ(Of(QStringLiteral("SundRecs"), whole, QStringLiteral("Area")), "50");
        // With nothing to update not even the closing note appears, and the result is still 1.
        EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(AreaChange, APlantingsAreaFollowsItIntoEverySeasonAndEveryBudget)
{
    const int planting = CF::PerennialBlock; // 15 ha on Vines, crop A of 2023 and 2024
    const int vines = CF::PdkVines;
    // Budget 600 comes with the fixture; these two are added beside it, so that one more budget
    // holds the planting and one does not.
    for (int budget : {601, 602})
        PABR::InsertPABRRecord(1, budget, QStringLiteral("Budget %1").arg(budget), 3, SysUtils::EncodeDate(2026, 1, 1),
                               SysUtils::EncodeDate(2026, 12, 31), 0, 1, 2026, true);
    // The planting's budget rows: budgets 600 and 601 of 2026; budget 602 has none.
    for (int budget : {CF::BudgetID, 601})
        Exec(QStringLiteral("INSERT INTO CropStats_Budget (ClientID, PdkID, [Year], CropCode, CropID, Area, BudgetID, "
                            "PABRID, PerennialID) VALUES (1, %1, '2026', 'A', %2, 15, %3, %3, %4)")
                 .arg(vines)
                 .arg(CF::CropShiraz)
                 .arg(budget)
                 .arg(planting));
    // Year and crop code in one string, split after four characters: "2024A" is 2024 and A. The
    // planting has 2024 A, and 2026 A through its budgets; crop B and season 2025 are not its own,
    // so those two groups must keep 15.
    for (const char *group : {"2024A", "2026A", "2024B", "2025A"})
        Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, GroupName, PdkID, Area, [Year], CropCode) VALUES "
                            "(1, 'Block', %1, 15, '%2', '%3')")
                 .arg(vines)
                 .arg(QLatin1String(group).left(4), QLatin1String(group).mid(4)));
    struct Record {
        const char *what;
        double area;
        int pabr;
        const char *year, *code;
        const char *expected;
    };
    // A record follows when its year, crop code and budget match a row of the planting and its
    // area is the old 15. The last one fails on the budget alone: 602 has no row for the planting,
    // though year, crop and area agree.
    const Record records[] = {
        {"old season", 15, 0, "2023", "A", "16"},
        {"new season", 15, 0, "2024", "A", "16"},
        {"part of the block", 14, 0, "2024", "A", "14"},
        {"another crop of the paddock", 15, 0, "2024", "B", "15"},
        {"a budget with the planting", 15, CF::BudgetID, "2026", "A", "16"},
        {"another budget with the planting", 15, 601, "2026", "A", "16"},
        {"a budget without the planting", 15, 602, "2026", "A", "15"},
    };
    QList<int> jobs;
    for (const Record &r : records)
        jobs << Rec(QStringLiteral("SundRecs"), r.area, QString(), QString(), r.pabr, vines, QLatin1String(r.year),
                    QLatin1String(r.code));

    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(vines, planting, true, 15, 16), 6);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    for (int i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(records[i].what);
        EXPECT_EQ(Of(QStringLiteral("SundRecs"), jobs[i], QStringLiteral("Area")), QLatin1String(records[i].expected));
    }
    ASSERT_EQ(Shell.Messages.size(), 2);
    // The two actual seasons and budgets 600 and 601, one record each.
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("4 diary records updated."));
    // The groups of the planting's seasons, its summary rows and budget rows follow it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Year], CropCode, Area FROM PdkGroups WHERE PdkID = %1 ORDER BY [Year], "
                                       "CropCode")
                            .arg(vines)),
              (QStringList{QStringLiteral("2024|A|16"), QStringLiteral("2024|B|15"), QStringLiteral("2025|A|15"),
                           QStringLiteral("2026|A|16")}));
    EXPECT_EQ(
        QueryRows(
            QStringLiteral("SELECT [Year], Area FROM CropStats WHERE PerennialID = %1 ORDER BY [Year]").arg(planting)),
        (QStringList{QStringLiteral("2023|16"), QStringLiteral("2024|16")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetID, Area FROM CropStats_Budget WHERE PerennialID = %1 ORDER BY "
                                       "BudgetID")
                            .arg(planting)),
              (QStringList{QStringLiteral("600|16"), QStringLiteral("601|16")}));
    // Records of two budgets were updated although the call began outside budget mode, and it must
    // end outside it too.
    EXPECT_FALSE(PABR::InBudgetMode());
}

// Mode 2 carries a change of the user's area and mode 0 one of the crop's area. Crop code and
// season must match as well, so the records of crop B and of 2024 stay at 50 throughout.
TEST_F(AreaChange, AUserAreaChangeLeavesSowingsOutACropAreaChangeTakesThem)
{
    LoadUnits();
    const int sowing = Rec(QStringLiteral("CropRecs"), 50,
                           QStringLiteral("CropId, VarietyId, Cost, SowRate, WorkedArea, TotCst"),
                           QStringLiteral("5, 51, 400, 80, 50, 1600"));
    const int sund = Rec(QStringLiteral("SundRecs"), 50);
    const int cropArea = Rec(QStringLiteral("SundRecs"), 40);
    const int otherCrop =
        Rec(QStringLiteral("SundRecs"), 50, QString(), QString(), 0, Pdk, Season, QStringLiteral("B"));
    const int otherSeason = Rec(QStringLiteral("SundRecs"), 50, QString(), QString(), 0, Pdk, QStringLiteral("2024"));
    // A new item is built for every list, since each list takes over the one it is given.
    const auto item = [](double CropArea, double UserArea) {
        auto a = std::make_unique<TAreaInfo>();
        a->FarmID = CF::FarmNorth;
        a->PdkID = Pdk;
        a->Year = Season;
        a->CropCode = QStringLiteral("A");
        a->CropID = CF::CropWheat;
        a->VarietyID = CF::VarietyMace;
        a->CropArea = CropArea;
        a->WorkedArea = UserArea;
        return a;
    };
    struct Step {
        const char *what;
        int mode;
        double oldCrop, newCrop, oldUser, newUser;
        int count;        // after the call; 5 before the first
        const char *rows; // sowing (Area/WorkedArea/TotCst), the sundries records' areas
    };
    // The order matters. The first step takes the sundries record to 60 and leaves the sowing at
    // 50, where the second step then finds it. The sowing's cost becomes 0.4 x 80 x 60 = 1920.
    const Step steps[] = {
        {"user area 50 to 60 (the crop is 40)", 2, 40, 40, 50, 60, 6, "50/50/1600 60 40 50 50"},
        {"crop area 50 to 60", 0, 50, 60, 0, 0, 7, "60/60/1920 60 40 50 50"},
    };
    // Starts at 5 and not 0 to show that the call adds to the caller's count: one record per step
    // gives 6, then 7.
    int count = 5;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        TAreaList olds, news;
        olds.Add(item(s.oldCrop, s.oldUser));
        news.Add(item(s.newCrop, s.newUser));
        UpdateRecordsForAreaChange(olds, news, s.mode, QString(), count);
        EXPECT_EQ(count, s.count);
        QStringList rows{Of(QStringLiteral("CropRecs"), sowing, QStringLiteral("Area, WorkedArea, TotCst"))};
        // The order of this list is the order of the last four numbers in the expected text.
        for (int job : {sund, cropArea, otherCrop, otherSeason})
            rows << Of(QStringLiteral("SundRecs"), job, QStringLiteral("Area"));
        EXPECT_EQ(rows.join(u' '), QLatin1String(s.rows));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
