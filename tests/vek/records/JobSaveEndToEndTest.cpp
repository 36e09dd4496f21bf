// One job saved as an entry panel saves it, without the GUI: two areas in the job context, labour and batch lines
// staged in the work tables, then in one transaction the record rows (areas and kind written from the context),
// the detail lines copied under new keys, the year allocation of a later season and the summaries and diary
// after the save. Every money column of the paddock-year and crop summaries is compared with sums worked out here
// by the summaries' rules, and the diary row column by column; in budget mode the budget tables; a rolled-back
// save leaves nothing.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/WorkTables.h"
#include "vek/records/YearAlloc.h"

#include <QMap>
#include <QSet>

using namespace PadWizGlobals;
namespace CF = CroppingFixture;

namespace {

constexpr int Pdk = CF::PdkCreek;
const QString Year = QStringLiteral("2025");
// The 0.4 is a time of day, 0.4 x 24 hours = 09:36. The diary is looked up by int(JobDate), so the
// save has to put its row on the whole day although the job carries a time.
const TDateTime JobDate = SysUtils::EncodeDate(2025, 4, 2) + 0.4;

// The job: a spray with machinery on two crops of one paddock, and a fertiliser whose cost is spread 60/40
// over this season and the next.
struct TArea {
    const char *Code;
    double Area;
};
// Together 50, so the shares of the job are 30 / 50 = 0.6 and 20 / 50 = 0.4. Because the areas
// differ, a swapped share shows up in the sums.
const TArea Areas[] = {{"A", 30}, {"B", 20}};
// The spray cost is per unit of area (375 and 250, together 625). The fertiliser cost is for the
// whole job: 60 % of 300 is 180 for this season, and 120 goes to the next.
constexpr double ChemPerArea = 12.5, FertCost = 300, FertOwnPercent = 60;
// Rates per unit of area. The MachRecs rows hold them as they are; multiplying by the area is left
// to the summaries.
constexpr double OHeads = 4, Fuel = 1.5, Labour = 2, Contract = 3;
// Both go into the staged labour line and from there to LabrRecs. The Labour column of the
// summaries is expected from the machinery rate, not from this cost.
constexpr double LabourHours = 10, LabourCost = 250;

// The areas sit in the shared WizardData context and Save reads them from there; the tests pass it
// just the keys of the staged lines. A test stages the lines, saves, then checks through Money,
// Count and DiaryFlags. The job context, the allocation mode and the budget mode are globals, so
// TearDown has to put them back or a later test would inherit them.
class JobSave : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
        Version::PaddockCostsAllocationMode = 1;
        // The context is cleared before it is filled, as areas left in its list would be saved
        // with this job.
        WizardData().Reset();
        WizardData().Year = Year;
        WizardData().TheDate = JobDate;
        for (const TArea &a : Areas) {
            auto area = std::make_unique<TAreaInfo>();
            area->FarmID = CF::FarmNorth;
            area->PdkID = Pdk;
            area->Year = Year;
            area->CropCode = QLatin1String(a.Code);
            area->OriginalCropCode = area->CropCode;
            area->CropID = CF::CropWheat;
            area->WorkedArea = a.Area;
            area->CropArea = a.Area;
            // The list takes over ownership and the local pointer is empty afterwards, so the
            // fields have to be set before this line.
            WizardData().AreaList->Add(std::move(area));
        }
        // Runs once both areas are in the list. Save divides by GetJobTotalArea, which has to be
        // 50 for shares of 0.6 and 0.4.
        CalcJobAreaTotals();
    }
    void TearDown() override
    {
        // The test leaves budget mode itself at the end of its budget pass. This covers a pass
        // that ended early, and it runs while the base fixture is still up.
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        WizardData().Reset();
        Version::PaddockCostsAllocationMode = 0;
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    // What the entry screens stage before the save.
    void StageWorkLines(int WorkKey, int WorkBatchID)
    {
        // The doubled quote in the SQL is stored as one, so the receipt number reads R'1" and
        // holds both quote characters. The copy into LabrRecs has to carry it over unchanged.
        Exec(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, HoursWorked, TotalCost, "
                            "ReceiptNumber) VALUES (1, %1, 3, %2, %3, 'R''1\"')")
                 .arg(WorkKey)
                 .arg(LabourHours)
                 .arg(LabourCost),
             QStringLiteral("VekWorkLocal"));
        Exec(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, Quantity) VALUES "
                            "(1, %1, 'B-7', 100, 40)")
                 .arg(WorkBatchID),
             QStringLiteral("VekWorkLocal"));
    }

    // The save of the job's pages: one row per area and kind, detail lines, year percentages, then summaries.
    int Save(int WorkKey, int WorkBatchID)
    {
        const int job = Formulae::GetNextPrimaryID();
        WizardData().JobNo = job;
        for (int i = 0; i < WizardData().AreaList->Count(); ++i) {
            const TAreaInfo &area = *WizardData().AreaList->Items(i);
            // The crop area handed over here, 30 or 20, is also what the test expects in the Area
            // column of the crop summary.
            CropStatsCosts::MakeCropStatsRec(area.PdkID, area.Year, area.CropCode, area.CropID, area.VarietyID,
                                             area.CropArea, 0, true);
        }
        // Taken once before the loop, so both areas are divided by the same 50.
        const double total = GetJobTotalArea();
        for (int i = 0; i < WizardData().AreaList->Count(); ++i) {
            const TAreaInfo &area = *WizardData().AreaList->Items(i);
            const double share = GetAreaShareOfJob(area.WorkedArea, total);
            // Appends one row to the given table for the current area. It captures by reference
            // and is called only within the same pass of the loop, while area and job are alive.
            auto row = [&](const QString &Table, const QMap<QString, QVariant> &Values) {
                // The condition 1 = 0 matches no row, so the query brings the table's columns
                // without loading records and serves only for appending.
                std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                    QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Table), dbUtil::ooLive | dbUtil::ooReRaise);
                q->Append();
                AreaInfo::WriteAreaInfoToRecord(area, q.get(), false);
                // NoPABRID means that the ID is taken from the PABR context. In the budget pass
                // the row therefore gets the budget's ID, which the test checks on FertRecs.
                PABR::SetRecordPABRID(q.get(), PABR::NoPABRID);
                q->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(1);
                q->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
                q->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(WizardData().TheDate);
                // The values of the kind are set after the common columns, so they win if both
                // name the same column.
                for (auto it = Values.begin(); it != Values.end(); ++it)
                    q->FieldByName(it.key())->SetValue(it.value());
                q->Post();
            };
            // A new key for each area, so the one staged batch line is copied twice, once under
            // the ChemRecs row of either crop.
            const int batchID = Formulae::GetNextPrimaryID();
            row(QStringLiteral("ChemRecs"), {{"TotCst", ChemPerArea * area.WorkedArea}, {"BatchID", batchID}});
            // The staged line has to remain in the work table after the copy, because the second
            // area copies it again.
            PadGlobals::InsertBatchRecs(WorkBatchID, batchID);
            const int workKey = Formulae::GetNextPrimaryID();
            row(QStringLiteral("MachRecs"), {{"OHeads", OHeads},
                                             {"Fuel", Fuel},
                                             {"Labour", Labour},
                                             {"Contract", Contract},
                                             {"YRPercent", 100.0},
                                             {"WorkRecsKey", workKey}});
            // Hands over the area's share, so the staged cost of 250 is split into 250 x 0.6 = 150
            // and 250 x 0.4 = 100.
            PadGlobals::InsertLabrRecs(WorkKey, workKey, share);
            // The first entry is the job's own season, the second the season after it. The five
            // add up to 100.
            const TYearPercents percents = {FertOwnPercent, 100 - FertOwnPercent, 0, 0, 0};
            const int pcid = GetYearAllocIDForPercents(percents);
            const double fert = FertCost * share;
            // The record keeps just the own season's part: 180 x 60 / 100 = 108 for crop A and 120
            // x 60 / 100 = 72 for crop B, together 180.
            row(QStringLiteral("FertRecs"),
                {{"TotCst", fert * FertOwnPercent / 100}, {"YrPercent", FertOwnPercent}, {"YearPCID", pcid}});
            // Gets the area's full cost, 180 or 120, and not the reduced TotCst, because the
            // percentages are applied to it here. The 40 % comes to 72 + 48 = 120 for the next
            // season; passing TotCst would take the percentage twice.
            SaveYearPercent(percents, pcid, QStringLiteral("F"), fert);
        }
        dbRecs::TRecsIDSet kinds;
        kinds.set(FPYStatsCosts::rkChem).set(FPYStatsCosts::rkMach).set(FPYStatsCosts::rkFert);
        // A loop of its own, after the rows of both areas are posted. Both share one paddock-year,
        // so a summary made inside the loop above would see half of the job. The paddock-year is
        // updated six times here, two areas by three activities, yet the test expects its sums
        // once: the update has to recompute, not add.
        for (int i = 0; i < WizardData().AreaList->Count(); ++i) {
            const TAreaInfo &area = *WizardData().AreaList->Items(i);
            for (int activity : {3, 12, 7})
                UpdateCostsAndDiaryForRecord(activity, area.PdkID, area.Year, false, kinds, area.WorkedArea,
                                             area.CropCode, WizardData().TheDate);
        }
        PadGlobals::RecalcYearAllocForJob(QString::number(job));
        return job;
    }

    double Money(const QString &Table, const QString &Column, const QString &Where)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(Column, Table, Where)).toDouble();
    }
    // The number comes back as text, which is why the checks compare it with "2" or "0". The work
    // tables need their own database name as the third argument.
    QString Count(const QString &Table, const QString &Where, const QString &Database = QStringLiteral("VekLocal"))
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Table, Where), Database);
    }
    QSet<QString> DiaryFlags()
    {
        // The time of day is cut off with int, so the row is found by its whole day.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM PA_Diary WHERE ClientID = 1 AND TheDate = %1").arg(int(JobDate)),
            dbUtil::ooReRaise);
        QSet<QString> set;
        // Goes through whatever boolean columns the table has instead of a fixed list, so a flag
        // set by mistake for another kind also lands in the set and makes the comparison fail.
        for (int i = 0; i < q->FieldCount(); ++i)
            if (q->Field(i)->DataType() == ftBoolean && q->Field(i)->AsBoolean())
                set.insert(q->Field(i)->FieldName());
        return set;
    }
};

TEST_F(JobSave, SummariesAndDiaryFollowTheSavedJob)
{
    // Both passes run on the same database and the records of the first stay there. The checks of
    // the second therefore select by its own job number and, in the summaries, by the budget.
    for (const bool budget : {false, true}) {
        SCOPED_TRACE(budget ? "budget" : "actuals");
        // Has to come before the save, as the mode decides both the ID written into the records
        // and the summary tables that are filled.
        if (budget)
            PadGlobals::SetBudgetMode(true, CF::BudgetID);
        StageWorkLines(71, 72);
        const int job = Save(71, 72);
        // Some routines report an error to the trap instead of throwing it, so a save that went
        // wrong could otherwise look as if it had passed.
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        const QString fpy = budget ? QStringLiteral("fpystats_Budget") : QStringLiteral("fpystats");
        const QString crops = budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
        const QString where = QStringLiteral("PdkID = %1 AND [Year] = '%2'").arg(Pdk).arg(Year) +
                              (budget ? QStringLiteral(" AND BudgetID = %1").arg(CF::BudgetID) : QString());

        // The paddock-year by its rules: sums of the records, machinery rates x area x year share.
        double area = 0;
        for (const TArea &a : Areas)
            area += a.Area;
        const double chem = ChemPerArea * area, fert = FertCost * FertOwnPercent / 100;
        // With the area of 50 these are Chem 625, Fert 180, Machinery 200, Fuel 75, Labour 100 and
        // Contract 150. The zeroes are checked as well, so a cost booked to the wrong column is
        // noticed.
        const QMap<QString, double> expected = {
            {"Chem", chem},
            {"Fert", fert},
            {"Seed", 0},
            {"Irrigation", 0},
            {"Sundries", 0},
            {"InsCst", 0},
            {"Machinery", OHeads * area},
            {"Fuel", Fuel * area},
            {"Labour", Labour * area},
            {"Contract", Contract * area},
            {"CarriedCosts", 0},
            {"Other1", 0},
            {"Other2", 0},
            {"Freight", 0},
            {"Income", 0},
            {"OtherIncome", 0},
        };
        // Adds up the cost columns, leaving out both incomes, Other2 and Freight: 625 + 180 + 200
        // + 75 + 100 + 150 = 1330.
        double total = 0;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            EXPECT_NEAR(Money(fpy, it.key(), where), it.value(), 1e-9) << it.key().toStdString();
            if (it.key() != "Income" && it.key() != "OtherIncome" && it.key() != "Other2" && it.key() != "Freight")
                total += it.value();
        }
        EXPECT_NEAR(Money(fpy, QStringLiteral("Total"), where), total, 1e-9);
        // The job has no income, so the net is the whole cost with its sign turned, -1330.
        EXPECT_NEAR(Money(fpy, QStringLiteral("Net"), where), -total, 1e-9);

        // Each crop: its own records in full, machinery rates x its area.
        for (const TArea &a : Areas) {
            const QString crop = where + QStringLiteral(" AND CropCode = '%1'").arg(QLatin1String(a.Code));
            // The column names differ from the paddock-year's, for example WorkCosts for
            // Machinery. The fertiliser is this season's 180 by area, 180 x 30 / 50 = 108 and 72,
            // which matches the TotCst of the crop's own record.
            const QMap<QString, double> cropExpected = {
                {"ChemCost", ChemPerArea * a.Area},
                {"FertCost", fert * a.Area / area},
                {"WorkCosts", OHeads * a.Area},
                {"FuelCosts", Fuel * a.Area},
                {"LabrCosts", Labour * a.Area},
                {"ContractCosts", Contract * a.Area},
                {"SeedCost", 0},
                {"IrriCost", 0},
                {"SundCost", 0},
                {"TotInc", 0},
                {"Other1", 0},
                {"CarriedCosts", 0},
                {"OtherIncome", 0},
                {"Area", a.Area},
            };
            for (auto it = cropExpected.begin(); it != cropExpected.end(); ++it)
                EXPECT_NEAR(Money(crops, it.key(), crop), it.value(), 1e-9) << a.Code << " " << it.key().toStdString();
        }

        // Detail lines under the new keys, labour by each area's share of the job.
        EXPECT_EQ(Count(QStringLiteral("ChemRecsBatch"), QStringLiteral("BatchNo = 'B-7' AND BatchID IN (SELECT "
                                                                        "BatchID FROM ChemRecs WHERE JobNo = %1)")
                                                             .arg(job)),
                  "2");
        // The parts 150 and 100 have to add up to the staged 250 again, so no labour is lost or
        // doubled by the split.
        EXPECT_NEAR(Scalar(QStringLiteral("SELECT SUM(TotalCost) FROM LabrRecs WHERE WorkRecsKey IN (SELECT "
                                          "WorkRecsKey FROM MachRecs WHERE JobNo = %1)")
                               .arg(job))
                        .toDouble(),
                    LabourCost, 1e-9);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ReceiptNumber FROM LabrRecs WHERE WorkRecsKey IN (SELECT WorkRecsKey "
                                        "FROM MachRecs WHERE JobNo = %1)")
                             .arg(job)),
                  "R'1\"");

        if (!budget) {
            // 40 % of the fertiliser's full cost carried into the next season; the diary's day flags the three kinds.
            const QString next = QStringLiteral("PdkID = %1 AND [Year] = '2026'").arg(Pdk);
            EXPECT_NEAR(Money(QStringLiteral("fpystats"), QStringLiteral("CarriedCosts"), next),
                        FertCost * (100 - FertOwnPercent) / 100, 1e-9);
            // Nothing else is booked in the next season, so its total equals the carried 120.
            EXPECT_NEAR(Money(QStringLiteral("fpystats"), QStringLiteral("Total"), next),
                        FertCost * (100 - FertOwnPercent) / 100, 1e-9);
            EXPECT_EQ(DiaryFlags(), (QSet<QString>{"ChemRecs", "MachRecs", "FertRecs"}));
        } else {
            // Save hands over the same 60/40 split in both modes, but a budget job must leave no
            // allocation row for the next season.
            EXPECT_EQ(Count(QStringLiteral("YearAlloc"), QStringLiteral("YearPCID > 0 AND [Year] = '2026' AND "
                                                                        "YearPCID IN (SELECT YearPCID FROM FertRecs "
                                                                        "WHERE JobNo = %1)")
                                                             .arg(job)),
                      "0");
            EXPECT_EQ(Count(QStringLiteral("FertRecs"),
                            QStringLiteral("JobNo = %1 AND PABRID = %2").arg(job).arg(CF::BudgetID)),
                      "2");
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        }
        // The next pass stages its lines under the same keys 71 and 72. Lines left from this pass
        // would be found together with the new ones.
        Exec(QStringLiteral("DELETE FROM LabrRecsWork"), QStringLiteral("VekWorkLocal"));
        Exec(QStringLiteral("DELETE FROM ChemRecsBatchWork"), QStringLiteral("VekWorkLocal"));
    }
}

TEST_F(JobSave, RolledBackSaveLeavesNothing)
{
    const QStringList tables = {"ChemRecs",  "MachRecs", "FertRecs",  "LabrRecs", "ChemRecsBatch",
                                "YearAlloc", "fpystats", "CropStats", "PA_Diary"};
    // The fixture may have put rows into these tables, so the counts after the rollback are
    // compared with those from before and not with zero.
    QMap<QString, QString> before;
    for (const QString &t : tables)
        before[t] = Count(t, QStringLiteral("1 = 1"));
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("JobSave"));
    db.SetAliasName(QStringLiteral("VekLocal"));
    // Started before the lines are staged, so they belong to the transaction as well. Save goes
    // through other query objects, and its rows are undone only because these use the same
    // connection.
    db.StartTransaction();
    StageWorkLines(81, 82);
    Save(81, 82);
    // Looked at before the rollback, so that the equal counts below cannot come from a save that
    // wrote nothing.
    EXPECT_NE(Count(QStringLiteral("fpystats"), QStringLiteral("[Year] = '2025'")), "0");
    db.Rollback();
    for (const QString &t : tables)
        EXPECT_EQ(Count(t, QStringLiteral("1 = 1")), before[t]) << t.toStdString();
    // The work database is attached to the one connection: its staged lines went with the transaction too.
    EXPECT_EQ(Count(QStringLiteral("LabrRecsWork"), QStringLiteral("1 = 1"), QStringLiteral("VekWorkLocal")), "0");
    EXPECT_EQ(Count(QStringLiteral("PA_Diary"), QStringLiteral("TheDate = %1").arg(int(JobDate))), "0");
}

} // namespace
