/*
 * Carries a changed paddock, planting or crop area into the job records entered against the old
 * one, then rebuilds the summaries that depend on them. The installed hook leads to
 * ConfirmAndUpdateAreaForAllRecords, which asks, commits the caller's open transaction and passes
 * pairs of old and new area items to UpdateRecordsForAreaChange. That function walks the tables in
 * Passes, lets ApplyRule recompute each matching row, commits, and only then calls
 * RebuildSummaries. The steps share the global PABR context, which is switched between actual and
 * budget mode on the way, so both update functions save it first and put it back on success and on
 * failure.
 */
#include "vek/paddocks/PdkSetupAreaChange.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/UnitInfo.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CalcProgress.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/YearAlloc.h"
#include "vek/base/Errors.h"
#include "vek/db/Settings.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <cmath>

namespace PdkSetup {

namespace {

// Areas closer than this count as equal. The SQL condition in UpdateRecordsForAreaChange repeats
// the number as literal text, so the two have to change together.
constexpr double Tolerance = 0.000001;
// Unit ID of the volume that irrigation is worked out in. One millimetre of water over one hectare
// is 10 kilolitres, which is where the divisions and multiplications by 10 further down come from.
constexpr int KilolitreUnit = 7;

double Round2(double X)
{
    return Global::RoundToDecimals(2, X);
}

// A missing field or a stored 0 counts as 100, so a record without a share carries its full cost;
// 50 halves it. A record therefore cannot be given a share of nothing through this field.
double Percent(TDataSet *Row, const char *Field)
{
    TField *f = Row->FindField(QLatin1String(Field));
    const double p = f ? f->AsFloat() : 0;
    return p == 0 ? 100 : p;
}

// A column the table lacks reads as 0, so it adds nothing to a cost sum instead of raising an
// error.
double Value(TDataSet *Row, const char *Field)
{
    TField *f = Row->FindField(QLatin1String(Field));
    return f ? f->AsFloat() : 0;
}

// The labour or contract total of a work key, as the job's detail lines hold it.
double LabourTotal(int WorkRecsKey)
{
    // The default of 0 covers a key without a row, and Respread takes it as "no total to spread".
    return dbUtil::GetSQLFloat(QStringLiteral("SELECT TotalCost FROM LabrRecs WHERE WorkRecsKey = %1 AND ClientID = %2")
                                   .arg(WorkRecsKey)
                                   .arg(MultiClient::CurrentClientID),
                               QString(), 0);
}

// Labour or Contract re-spread over the new area, only when it was the work key's total over the old one.
void Respread(TDataSet *Row, const char *Field, const char *KeyField, double Old, double New)
{
    // The field holds a cost per unit of area. With a work key total of 100 and an old area of 50
    // the share is 2.00; if the field also rounds to 2.00 it came from that total, and a new area
    // of 40 makes it 2.50. A field holding 3.00 was not derived that way and stays.
    TField *key = Row->FindField(QLatin1String(KeyField));
    if (!key)
        return;
    // The division by the areas relies on the caller having skipped old and new values of
    // practically zero.
    const double total = LabourTotal(key->AsInteger());
    if (total > 0 && Round2(total / Old) == Round2(Value(Row, Field)))
        Row->FieldByName(QLatin1String(Field))->SetAsFloat(total / New);
}

// Applies the table's rule to the row; false when the row keeps its old area (its rate or depth is unknown).
bool ApplyRule(int Kind, TDataSet *Row, double Old, double New)
{
    // Writes into the row's edit buffer, so the caller must have called Edit first and must Post
    // or Cancel afterwards. Each refusal below returns before the first write, which means a
    // refused row has no half-made changes.
    const auto set = [Row](const char *Field, double V) { Row->FieldByName(QLatin1String(Field))->SetAsFloat(V); };
    switch (Kind) {
    case 9: { // sowing
        int costUnit = 0, plantUnits = 0, plantUnitsPer = 0;
        const int crop = Row->FieldByName(QStringLiteral("CropId"))->AsInteger();
        const int variety = Row->FieldByName(QStringLiteral("VarietyId"))->AsInteger();
        const TUnitInfo *area = dbRecs::GlobalAreaUnit();
        // All the units have to be known and compatible before anything is converted; otherwise
        // the sowing row keeps its old area and its old total.
        if (!GetPlantAndSeedCostUnits(crop, variety, costUnit, true, plantUnits, plantUnitsPer) || !area ||
            !Units::UnitsCompatible(plantUnitsPer, area->UnitID))
            return false;
        // The price is per cost unit, so converting from plant unit to cost unit turns it into a
        // price per plant unit: 500 per tonne with seed sown in kilograms becomes 0.5 per
        // kilogram.
        const double cost = Units::UnitConvert(plantUnits, costUnit, Value(Row, "Cost"));
        const double rate = Units::UnitConvert(plantUnitsPer, area->UnitID, Value(Row, "SowRate"));
        set("Area", New);
        // A sowing row holds its seeded area and its worked area separately. If 100 was seeded but
        // only 60 worked, the seeded area changes while the worked area and the total, which
        // follows the worked area, stay as entered.
        if (std::abs(Value(Row, "WorkedArea") - Old) < Tolerance) {
            set("WorkedArea", New);
            set("TotCst", Round2(cost * rate * New * Percent(Row, "YrPercent") / 100));
        }
        return true;
    }
    // Labour and Contract are re-spread first because the total below reads them back from the
    // row. Fuel 5, overheads 3, labour 2 and no contract over a new area of 40 at 100 percent give
    // 400.
    case 10: // machinery
        Respread(Row, "Labour", "WorkRecsKey", Old, New);
        Respread(Row, "Contract", "ContractRecsKey", Old, New);
        set("Area", New);
        set("TotCst", Round2((Value(Row, "Fuel") + Value(Row, "OHeads") + Value(Row, "Labour") + Value(Row, "Contract")) *
                             New * Percent(Row, "YRPercent") / 100));
        return true;
    // Costed like machinery but without fuel and overheads, and with the same need to re-spread
    // before the total is summed.
    case 6: // manual tasks
        Respread(Row, "Labour", "WorkRecsKey", Old, New);
        Respread(Row, "Contract", "ContractRecsKey", Old, New);
        set("Area", New);
        set("TotCst", Round2((Value(Row, "Labour") + Value(Row, "Contract")) * New * Percent(Row, "YRPercent") / 100));
        return true;
    case 3:   // chemicals
    case 5: { // fertilisers
        const double rate = GetConsumableRateInPurchaseUnits(Row->FieldByName(QStringLiteral("ConID"))->AsInteger(),
                                                             Value(Row, "Rate"));
        // A negative rate is the lookup's sign for a missing consumable or units that do not
        // convert, so a rate of 0 still goes through and gives a total of 0.
        if (rate < 0)
            return false;
        double factor = 1;
        if (Kind == 3) {
            // The spray's band and configuration shares (the edited rows are the chemical records alone).
            std::unique_ptr<TovQuery> spray = dbUtil::OpenQuery(
                QStringLiteral("SELECT BandPc, ConfigPc FROM ChemRecsSpray WHERE (SprayID = %1) AND (ClientID = %2)")
                    .arg(Row->FieldByName(QStringLiteral("SprayID"))->AsInteger())
                    .arg(Row->FieldByName(QStringLiteral("ClientID"))->AsInteger()),
                dbUtil::ooReRaise);
            const double band = spray->IsEmpty() ? 0 : spray->Field(0)->AsFloat();
            const double config = spray->IsEmpty() ? 0 : spray->Field(1)->AsFloat();
            // A share of 0, or no spray row at all, means the whole area was treated. A
            // configuration of 50 with a band of 40 gives 0.5 * 0.4 = 0.2 of the full cost;
            // fertilisers keep the factor of 1.
            factor = (config > 0 ? config / 100 : 1) * (band > 0 ? band / 100 : 1);
        }
        set("Area", New);
        set("TotCst", Round2(Value(Row, "Cost") * rate * factor * New * Percent(Row, "YrPercent") / 100));
        return true;
    }
    case 4: { // irrigation
        int unit = 0;
        // The depth has to be worked out before the area is overwritten, since it comes from the
        // old volume over the old area. The call also fills in the pump's unit for the conversion
        // back.
        const double depth = GetIrriRecAppRate(Row->FieldByName(QStringLiteral("PumpID"))->AsInteger(), unit,
                                               Value(Row, "AppRate"), Value(Row, "TotOp"), Value(Row, "Area"));
        // Catches the -1 of a failed lookup as well as a depth of 0, for which no new volume can
        // be derived.
        if (depth <= 0)
            return false;
        set("Area", New);
        // The depth is held constant and the volume follows the area: 500 kilolitres over 10
        // hectares is 5 mm, so 12 hectares need 12 * 5 * 10 = 600. A pump without a unit has no
        // volume to convert to, and its TotOp stays.
        if (Units::UseMetricUnits && unit > 0)
            set("TotOp", Round2(Units::UnitConvert(KilolitreUnit, unit, New * depth * 10)));
        return true;
    }
    // Only the area changes here. A kind added to Passes without a case of its own would also land
    // here and keep its old total.
    default: // sundries, hay and straw
        set("Area", New);
        return true;
    }
}

// The record kinds whose rows hold a worked area, in the order they are rescaled; hay and straw share their
// table with fodder, which keeps its area.
struct TTablePass {
    // Selects the table, the case in ApplyRule and the bit in the set of changed kinds, so one
    // number has to agree in all three places.
    int Kind;
    // Null when the whole table qualifies. The text names its table itself because it is appended
    // to the query unchanged.
    const char *Extra; // ANDed to the condition
};

const TTablePass Passes[] = {
    {9, nullptr}, {10, nullptr}, {6, nullptr},  {3, nullptr},
    {5, nullptr}, {4, nullptr},  {14, nullptr}, {12, "(HarvRecsOther.HarvType IN ('H', 'S'))"},
};

// The saved context back, with budget mode to match.
void RestoreContext(const PABR::TPABRContext &Saved)
{
    // The context is assigned before and after the mode switch: the first gives SetBudgetMode the
    // saved state to work from, the second makes the saved values final whatever the switch
    // altered in them.
    PABR::Context() = Saved;
    if (Saved.CurrentPABRMode == PABR::ptBudget)
        PadGlobals::SetBudgetMode(true, Saved.CurrentPABRID);
    else
        PadGlobals::SetBudgetMode(false, Saved.CurrentPABRID);
    PABR::Context() = Saved;
}

// The summaries of one paddock (all seasons and crops with AllSeasons) rebuilt, actual rows then every budget's.
void RebuildSummaries(int PdkID, const QString &Year, const QString &CropCode, bool AllSeasons, double NewArea,
                      const dbRecs::TRecsIDSet &Kinds)
{
    // Both kinds of summary are rebuilt whichever mode the user was in. The function ends with
    // budget mode off, so the caller has to restore its own context.
    for (const bool budget : {false, true}) {
        // The actual rows are worked out as actuals, also when a budget is current (else the budget's tables
        // would get rows for the actual seasons).
        if (!budget)
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        // BudgetID is selected only for the budget table, as the third column; the loop reads it
        // as Field(2) and must not do so for actual rows.
        QString sql = QStringLiteral("SELECT [Year], CropCode%1 FROM %2 WHERE (PdkID = %3)")
                          .arg(budget ? QStringLiteral(", BudgetID") : QString(),
                               budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats"))
                          .arg(PdkID);
        if (!AllSeasons)
            sql += QStringLiteral(" AND ([Year] = %1) AND (CropCode = %2)").arg(dbUtil::Quote(Year), dbUtil::Quote(CropCode));
        std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        // The progress window is limited to rebuilds over all seasons with more than five rows; a
        // single crop's rebuild stays silent.
        const bool progress = AllSeasons && rows->RecordCount() > 5;
        if (progress) {
            // The fallback also guarantees a first character for the capitalising below.
            QString term = Global::FarmPaddockTerms().Paddock;
            if (term.isEmpty())
                term = QStringLiteral("Paddock");
            term[0] = term[0].toUpper();
            PadGlobals::ShowCalcProgress(QStringLiteral("Recalculating %1 and Crop Financials").arg(term),
                                              QStringLiteral("..."), QStringLiteral("Please wait :"), QString(),
                                              QString(), rows->RecordCount(), false);
        }
        int n = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // Each budget row may belong to a different budget, so the mode is switched before the
            // two recalculations, which are given no budget ID of their own.
            if (budget)
                PadGlobals::SetBudgetMode(true, rows->Field(2)->AsInteger());
            const QString season = rows->Field(0)->AsString();
            CropStatsCosts::RecalcCropStatsCosts(PdkID, season, rows->Field(1)->AsString(), NewArea, Kinds, true);
            FPYStatsCosts::UpdateFPYCosts(PdkID, season, Kinds, true);
            if (progress)
                PadGlobals::UpdateCalcProgress(++n, season, QString(), QString());
        }
        if (progress)
            PadGlobals::ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
        if (!AllSeasons && !budget)
            FPYStatsCosts::UpdateFPYCosts(PdkID, Year, Kinds, true); // also without a crop row
        if (budget)
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    }
}

} // namespace

// The output values are left alone when the variety or crop is missing, but are already filled in
// when the units turn out incompatible. Without Check the last comparison is skipped and found
// rows are enough for true.
bool GetPlantAndSeedCostUnits(int CropID, int VarietyID, int &CostUnit, bool Check, int &PlantUnits, int &PlantUnitsPer)
{
    try {
        std::unique_ptr<TovQuery> variety = dbUtil::OpenQuery(
            QStringLiteral("SELECT SeedCostUnit FROM CropVarieties WHERE VarietyID = %1").arg(VarietyID),
            dbUtil::ooReRaise);
        std::unique_ptr<TovQuery> crop = dbUtil::OpenQuery(
            QStringLiteral("SELECT PlantUnits, PlantUnitsPer FROM CropNames WHERE CropID = %1").arg(CropID),
            dbUtil::ooReRaise);
        if (variety->IsEmpty() || crop->IsEmpty())
            return false;
        CostUnit = variety->Field(0)->AsInteger();
        PlantUnits = crop->Field(0)->AsInteger();
        PlantUnitsPer = crop->Field(1)->AsInteger();
        return !Check || Units::UnitsCompatible(PlantUnits, CostUnit);
    } catch (...) {
        // The error is shown and turned into false, so inside a record pass it costs only the one
        // row, which is cancelled, and the pass is not rolled back. The two lookups below treat
        // their errors the same way, with -1.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PdkSetup.GetPlantAndSeedCostUnits()"));
        return false;
    }
}

double GetConsumableRateInPurchaseUnits(int ConID, double Rate)
{
    try {
        std::unique_ptr<TovQuery> con = dbUtil::OpenQuery(
            QStringLiteral("SELECT ApplUnits, PurchUnits FROM Consumables WHERE ConID = %1").arg(ConID),
            dbUtil::ooReRaise);
        // No real rate is negative, so -1 can stand for "unknown" without a separate flag.
        if (con->IsEmpty())
            return -1;
        const int appl = con->Field(0)->AsInteger(), purch = con->Field(1)->AsInteger();
        // Conversion is needed only when both units are set and differ. An application unit of
        // grams with a purchase unit of kilograms turns 500 into 0.5; if either unit is unset the
        // rate is taken to be in purchase units already.
        if (appl > 0 && purch > 0 && appl != purch)
            return Units::UnitsCompatible(appl, purch) ? Units::UnitConvert(appl, purch, Rate) : -1;
        return Rate;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PdkSetup.GetConsumableRateInPurchaseUnits()"));
        return -1;
    }
}

double GetIrriRecAppRate(int PumpID, int &UnitID, double AppRate, double TotOp, double Area)
{
    try {
        std::unique_ptr<TovQuery> pump = dbUtil::OpenQuery(
            QStringLiteral("SELECT UnitID FROM PumpList WHERE PumpID = %1").arg(PumpID), dbUtil::ooReRaise);
        if (pump->IsEmpty())
            return -1;
        // Handed back even when the unit proves not to be a volume, so callers should test the
        // result before they use it.
        UnitID = pump->Field(0)->AsInteger();
        if (UnitID <= 0)
            return AppRate;
        if (!Units::UnitsCompatible(UnitID, KilolitreUnit))
            return -1;
        // 500 kilolitres over an area of 10 gives 500 / 10 / 10 = 5. A zero area gives 0 instead
        // of dividing, and ApplyRule refuses that just as it refuses -1.
        return Area == 0 ? 0 : Round2((Units::UnitConvert(UnitID, KilolitreUnit, TotOp) / 10) / Area);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PdkSetup.GetIrriRecAppRate()"));
        return -1;
    }
}

// The area items are only read here, so the caller keeps them and may reuse the same pair for
// another season, as the planting branch below does.
void UpdateRecordsForAreaChange(TAreaList &OldAreas, TAreaList &NewAreas, int Mode, const QString &Caption,
                                int &Count)
{
    const PABR::TPABRContext saved = PABR::Context();
    Global::BeginBusyCursor();
    TAreaList allocations;
    bool progress = false;
    // Shared by the normal and the error exit. An exception in the middle of a table leaves the
    // progress window open, and the flag tells this step to close it.
    const auto finish = [&] {
        if (progress)
            PadGlobals::ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
        RestoreContext(saved);
        allocations.ClearAndFree();
        Global::EndBusyCursor();
    };
    try {
        // Read once before the loop because RebuildSummaries leaves budget mode off; asking again
        // for the second area would lose the budget filter.
        const bool budget = PABR::InBudgetMode();
        const int budgetID = PABR::Context().CurrentPABRID;
        for (int i = 0; i < OldAreas.Count(); ++i) {
            const TAreaInfo *old = OldAreas.Items(i);
            const int partner = NewAreas.IndexOfSameArea(*old);
            if (partner < 0)
                continue;
            const TAreaInfo *now = NewAreas.Items(partner);
            const auto valueOf = [Mode](const TAreaInfo *A) {
                return Mode == 1 ? A->AArea : Mode == 2 ? A->WorkedArea : A->CropArea;
            };
            // Rounding comes before every comparison, so a change from 25 to 25.0004 ends as 25
            // against 25 and is skipped. Rows are matched against the rounded old value too.
            const double oldValue = Global::RoundToDecimals(3, valueOf(old));
            const double newValue = Global::RoundToDecimals(3, valueOf(now));
            // Areas of zero are skipped because the re-spreading divides by both values, and an
            // old value of zero would match records that never had an area.
            if (oldValue < Tolerance || newValue < Tolerance || std::abs(oldValue - newValue) < Tolerance)
                continue;
            // Appended straight after the table name, so the clause helpers have to supply the
            // WHERE. The arable mode filters on the area here; the other modes select the crop's
            // rows for the season and leave the area test to the loop.
            const auto condition = [&](const QString &Table) {
                QString c = Mode == 1 ? Global::GetPdkWhereClause(old->PdkID, true, Table) +
                                            QStringLiteral(" AND (Abs(%1.Area - %2) < 0.000001)")
                                                .arg(Table, dbUtil::FloatToSQL(oldValue))
                                      : Global::GetPdkYearCropWhereClause(old->PdkID, old->Year, old->CropCode, true,
                                                                          Table);
                if (budget)
                    c += QStringLiteral(" AND (%1.PABRID = %2)").arg(Table).arg(budgetID);
                return c;
            };
            // The affected seasons are collected before the records change and recalculated after
            // the commit. Budgets have no part in this, and outside the arable mode only the one
            // job year is collected.
            if (!budget)
                PadGlobals::FillAreaListFromSQL(
                    QStringLiteral("SELECT ClientID, PdkID, Year, JobYear FROM YearAllocByRec ") +
                        Global::GetPdkWhereClause(old->PdkID, true) +
                        (Mode == 1 ? QString() : QStringLiteral(" AND (JobYear = %1)").arg(dbUtil::Quote(old->Year))) +
                        QStringLiteral(" GROUP BY ClientID, PdkID, Year, JobYear"),
                    &allocations, false, true);

            // The record pass of this area in one transaction: all of it or nothing.
            dbRecs::TRecsIDSet changed;
            TovDatabase pass;
            pass.SetDatabaseName(QStringLiteral("AreaChangePass"));
            pass.SetAliasName(dbUtil::CurrentDataAliasName());
            pass.StartTransaction();
            try {
                for (const TTablePass &p : Passes) {
                    const QString table = dbRecs::GetTableNameForRecsID(p.Kind);
                    if (Mode == 2 && p.Kind == 9)
                        continue;
                    // Called inside the try block, so an exception from the hook takes the same
                    // rollback path as a failing record.
                    if (const auto &hook = Registry::Entry<TRecordPassHook>())
                        hook(table);
                    QString sql = QStringLiteral("SELECT %1.* FROM %1").arg(table) + condition(table);
                    if (p.Extra)
                        sql += QStringLiteral(" AND ") + QLatin1String(p.Extra);
                    // The result set is live because the rows are edited in place below.
                    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(sql, dbUtil::ooLive | dbUtil::ooReRaise);
                    if (rows->IsEmpty())
                        continue;
                    ListRefresh::MarkListChanged(static_cast<unsigned char>(p.Kind));
                    // Set as soon as the query returns rows, before their areas are compared. In
                    // the crop and user modes the summaries may therefore be rebuilt although no
                    // record was updated.
                    changed.set(std::size_t(p.Kind));
                    // Kind 13 is flagged along with 12, so the summary rebuild covers both.
                    if (p.Kind == 12)
                        changed.set(13);
                    const int total = rows->RecordCount();
                    if (total > 50) {
                        progress = true;
                        PadGlobals::ShowCalcProgress(QStringLiteral("Update Records with adjusted Area"),
                                                          Caption.isEmpty() ? QStringLiteral("Area Update") : Caption,
                                                          QStringLiteral("Activity :"), QStringLiteral("Job Date :"),
                                                          QStringLiteral("Season :"), total, false);
                    }
                    int n = 0;
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        if (progress)
                            PadGlobals::UpdateCalcProgress(
                                ++n, dbRecs::GetDisplayNameForRecsID(p.Kind),
                                SysUtils::DateToStr(rows->FieldByName(QStringLiteral("TheDate"))->AsDateTime()),
                                rows->FieldByName(QStringLiteral("Year"))->AsString());
                        // For the crop and user modes this is the only area test. It comes before
                        // Edit, so rows with another area are never put into edit state.
                        if (std::abs(rows->FieldByName(QStringLiteral("Area"))->AsFloat() - oldValue) >= Tolerance)
                            continue;
                        rows->Edit();
                        if (ApplyRule(p.Kind, rows.get(), oldValue, newValue)) {
                            rows->Post();
                            ++Count;
                        } else {
                            // Takes the refused row out of edit state; it is not counted.
                            rows->Cancel();
                        }
                    }
                    // Closed after each table, so that a following table of 50 rows or fewer does
                    // not report into this table's window.
                    if (progress) {
                        PadGlobals::ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
                        progress = false;
                    }
                }
                pass.Commit();
            } catch (...) {
                // The check is needed because Commit can itself be what failed. The rethrow
                // reaches the outer handler, which restores the context; passes already committed
                // for earlier areas stay.
                if (pass.InTransaction())
                    pass.Rollback();
                throw;
            }
            // The records are committed by now, so a failure in the recalculations below leaves
            // them updated.
            if (changed.none())
                continue;
            if (!budget)
                PadGlobals::RecalcYearAllocForAreaList(&allocations, true);
            // An arable change touches every season of the paddock, so all its summaries are
            // rebuilt; the other modes need only the one season and crop.
            RebuildSummaries(old->PdkID, old->Year, old->CropCode, Mode == 1, newValue, changed);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

int ConfirmAndUpdateAreaForAllRecords(int PdkID, int PerennialID, bool Ask, double OldArea, double NewArea)
{
    // Returns before the question, the commit and the cursor change, so an unchanged area has no
    // side effects.
    if (std::abs(NewArea - OldArea) < Tolerance)
        return 1;
    const bool planting = PerennialID > 0;
    const QString perennialTerm = ProgramOptions::PerennialTerm();
    QString paddockWord = Global::FarmPaddockTerms().Paddock;
    if (paddockWord.isEmpty())
        paddockWord = QStringLiteral("Paddock");
    QString capitalised = paddockWord;
    capitalised[0] = capitalised[0].toUpper();
    const QString title = planting ? QStringLiteral("%1 area update").arg(perennialTerm)
                                   : QStringLiteral("%1 arable area update").arg(capitalised);
    // Shows up to three decimals without trailing zeros, so 12.50 appears as 12.5 and 25 as 25.
    const auto area = [](double A) { return SysUtils::FormatFloat(QStringLiteral("########0.###"), A); };
    if (Ask) {
        QStringList parts;
        if (planting) {
            parts << QStringLiteral("You have modified the area for this %1...").arg(perennialTerm)
                  << QStringLiteral("From %1 to %2").arg(area(OldArea), area(NewArea))
                  << QStringLiteral("Click \"Yes\" to update the area and costs for all records for all years for this "
                                    "%1 where the area worked was %2.")
                         .arg(perennialTerm, area(OldArea))
                  << QStringLiteral("Click \"No\" to save your changes but not update old records.");
        } else {
            const QString name =
                dbUtil::GetSQLString(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(PdkID), QString(),
                                     QString());
            parts << QStringLiteral("You have modified the arable area for %1...").arg(paddockWord.toLower()) << name
                  << QStringLiteral("From %1 to %2").arg(area(OldArea), area(NewArea))
                  << QStringLiteral("This procedure will update all records, for all years, for this %1. Only records "
                                    "with the same worked area or seeded area will be updated. The area worked or "
                                    "seeded and the total cost for these records will be updated.")
                         .arg(paddockWord.toLower())
                  << QStringLiteral("The Maximum Workable Area and the Grazable Area for this %1 will also be updated "
                                    "to the new area if the new area is greater than the old area.")
                         .arg(paddockWord.toLower())
                  << QStringLiteral("Please select \"Yes\" to update, \"No\" to save changes without updating "
                                    "records, or \"Cancel\" to abort.");
        }
        const int answer = VekMessage::AskYesNoCancelNoDefault(title + QStringLiteral("..."),
                                                               QStringLiteral("Confirmation"),
                                                               parts.join(QStringLiteral("\n\n")),
                                                               VekMessage::mkQuestion, VekMessage::taCenter);
        // No and Cancel both leave here, before the commit below, so the caller's transaction is
        // still open and untouched.
        if (answer != VekMessage::mrYes)
            return answer;
    }

    const PABR::TPABRContext saved = PABR::Context();
    Global::BeginBusyCursor();
    TDatabase *db = dbUtil::MainDatabaseObject();
    // The caller's changes so far are kept; it gets a new transaction for what follows.
    const bool restart = db->InTransaction();
    // The flag outlives the commit so that each exit from here on, including the rethrow, gives
    // the caller an open transaction again.
    if (restart)
        db->Commit();
    int count = 0;
    int result = Ask ? VekMessage::mrYes : 1;
    const QString oldSQL = dbUtil::FloatToSQL(OldArea), newSQL = dbUtil::FloatToSQL(NewArea);
    try {
        if (planting) {
            for (const bool budget : {false, true}) {
                std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
                    QStringLiteral("SELECT %1.* FROM %1 WHERE PerennialID = %2 ORDER BY Year")
                        .arg(budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats"))
                        .arg(PerennialID),
                    dbUtil::ooReRaise);
                if (rows->IsEmpty())
                    continue;
                TAreaList olds, news;
                // One pair of items serves all seasons. The lists take ownership, and the raw
                // pointers kept alongside stay valid for as long as the lists hold the items.
                auto item = std::make_unique<TAreaInfo>();
                item->LoadFromDataset(rows.get());
                // Both areas come from the parameters, whatever the row holds, because the old
                // value decides which records match.
                item->CropArea = OldArea;
                auto copy = AreaInfo::CloneAreaInfo(*item);
                copy->CropArea = NewArea;
                TAreaInfo *o = item.get(), *n = copy.get();
                olds.Add(std::move(item));
                news.Add(std::move(copy));
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    // Both items must move to the next season together, or the new one would no
                    // longer be found as the old one's partner.
                    o->Year = n->Year = rows->FieldByName(QStringLiteral("Year"))->AsString();
                    // With the row's budget current, the record update limits itself to that
                    // budget's records; it also restores this context when it returns, ready for
                    // the next row.
                    if (budget)
                        PadGlobals::SetBudgetMode(true, rows->FieldByName(QStringLiteral("BudgetID"))->AsInteger());
                    UpdateRecordsForAreaChange(olds, news, 0, title, count);
                    dbUtil::ExecSQL(QStringLiteral("UPDATE PdkGroups SET Area = %1 WHERE (PdkID = %2) AND ([Year] = %3) "
                                                   "AND (CropCode = %4)")
                                        .arg(newSQL)
                                        .arg(o->PdkID)
                                        .arg(dbUtil::Quote(o->Year), dbUtil::Quote(o->CropCode)));
                }
                if (budget)
                    PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
            }
            for (const char *table : {"CropStats", "CropStats_Budget"})
                dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET Area = %2 WHERE (PdkID = %3) AND (PerennialID = %4)")
                                    .arg(QLatin1String(table), newSQL)
                                    .arg(PdkID)
                                    .arg(PerennialID));
        } else {
            TAreaList olds, news;
            auto item = std::make_unique<TAreaInfo>();
            item->LoadForPaddock(PdkID);
            item->AArea = OldArea;
            auto copy = AreaInfo::CloneAreaInfo(*item);
            copy->AArea = NewArea;
            olds.Add(std::move(item));
            news.Add(std::move(copy));
            UpdateRecordsForAreaChange(olds, news, 1, title, count);
            // Has to run before the final updates, which overwrite PerennialCrops.Area; after them
            // no planting would be found by its old area.
            std::unique_ptr<TovQuery> plantings = dbUtil::OpenQuery(
                QStringLiteral("SELECT AutoRecID FROM PerennialCrops WHERE (PdkID = %1) AND (Area = %2)")
                    .arg(PdkID)
                    .arg(oldSQL),
                dbUtil::ooReRaise);
            for (plantings->First(); !plantings->Eof(); plantings->Next())
                for (const char *table : {"CropStats", "CropStats_Budget"}) {
                    dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET Area = %2 WHERE (PdkID = %3) AND (Area = %4) AND "
                                                   "(PerennialID = %5)")
                                        .arg(QLatin1String(table), newSQL)
                                        .arg(PdkID)
                                        .arg(oldSQL)
                                        .arg(plantings->Field(0)->AsInteger()));
                    ++count;
                }
            for (const char *table : {"PerennialCrops", "PdkGroups"})
                dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET Area = %2 WHERE (PdkID = %3) AND (Area = %4)")
                                    .arg(QLatin1String(table), newSQL)
                                    .arg(PdkID)
                                    .arg(oldSQL));
        }
    } catch (const EDatabaseError &e) {
        // Rollback is attempted only when a transaction is open, since an error can arrive without
        // one.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::make_exception_ptr(Exception(title + QStringLiteral("\n\n") + e.Message())), title);
        // The error has been shown, so control goes on to the shared clean-up below. The cancel
        // value suppresses the completion message; record passes committed before the error are
        // not undone by it.
        result = VekMessage::mrCancel;
    } catch (...) {
        // Any other failure goes to the caller, with the context, its transaction and the cursor as they were.
        if (db->InTransaction())
            db->Rollback();
        RestoreContext(saved);
        if (restart)
            db->StartTransaction();
        Global::EndBusyCursor();
        throw;
    }
    RestoreContext(saved);
    if (restart)
        db->StartTransaction();
    Global::EndBusyCursor();
    // Stays silent when nothing matched, though the returned answer is still Yes, or 1 without a
    // question.
    if (result != VekMessage::mrCancel && count > 0)
        VekMessage::ShowMessageBox(title, QStringLiteral("Process Complete"),
                                   QStringLiteral("%1 diary records updated.").arg(count), VekMessage::mkNote,
                                   VekMessage::taCenter);
    return result;
}

void InstallAreaChangePropagation()
{
    // Going through the registry lets the area code trigger this update without depending on the
    // paddock code. Installing twice merely assigns the same handler again.
    Registry::Entry<AreaInfo::TAreaChangeHook>() = [](int PdkID, int PerennialID, bool Ask, double OldArea,
                                                      double NewArea) {
        ConfirmAndUpdateAreaForAllRecords(PdkID, PerennialID, Ask, OldArea, NewArea);
    };
}

} // namespace PdkSetup
