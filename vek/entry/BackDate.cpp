/*
 * Recomputes the costs stored in past or budgeted records from the current price of the chosen
 * items. Run opens the transaction and hands each item to PriceItem, which picks the pricing
 * function for the run's kind. That function finds one price or rate, selects the affected
 * records, mostly through Records, writes new costs by AutoRecID or a work key and lets Refresh
 * bring the dependent costs and diary up to date. TRunState carries the period or budget, the
 * price options and the running count through all of it. Where year allocations apply, their
 * groups are collected before the records change and recalculated after the last one.
 */
#include "vek/entry/BackDate.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/YearAlloc.h"

#include <cmath>
#include <memory>

namespace BackDate {

namespace {

// Name goes into the SQL text, while the two numbers are handed to UpdateCostsAndDiaryForRecord.
// They are separate numberings and must not be swapped: SundRecs is activity 16 but record kind
// 14.
struct TTable {
    const char *Name;
    int ActivityID, RecsID;
};
const TTable Chem{"ChemRecs", 3, 3}, Fert{"FertRecs", 7, 5}, Sund{"SundRecs", 16, 14}, Irri{"IrriRecs", 11, 4},
    Harv{"HarvRecs", 14, 7}, Crop{"CropRecs", 15, 9}, Manu{"ManuRecs", 9, 6}, Mach{"MachRecs", 12, 10};

double Round3(double Value)
{
    return Global::RoundToDecimals(3, Value);
}

double Float(TDataSet *Row, const char *Name)
{
    return Row->FieldByName(QLatin1String(Name))->AsFloat();
}

int Int(TDataSet *Row, const char *Name)
{
    return Row->FieldByName(QLatin1String(Name))->AsInteger();
}

// A year share of 0 is a record of the whole cost, as the entry pages read it.
double YearShare(TDataSet *Row)
{
    // A YrPercent of 25 gives 0.25, and 0 gives 1.
    const double percent = Float(Row, "YrPercent");
    return (percent == 0 ? 100 : percent) * 0.01;
}

// The records of a table for the open client and the run's data type: the actual records, plans, recommendations
// and verifiable jobs of the period (never a budget), or the budget's. The rows of PABRID 0 and below are shared by
// every client, so they join by PABRID alone.
std::unique_ptr<TovQuery> Records(TRunState &State, const QString &Columns, const QString &From,
                                  const QString &Condition, dbUtil::TBoundValues Values = {})
{
    // From must name its record table R, because the join, the filters and the sort order all
    // refer to that alias. Names bound in Condition must come with Values; client and the period
    // or budget are added here.
    QString sql = QStringLiteral("SELECT %1 FROM (%2 LEFT JOIN PABR ON (PABR.PABRID = R.PABRID) AND ((R.PABRID <= 0) "
                                 "OR (PABR.ClientID = R.ClientID))) WHERE (R.ClientID = :client) AND %3")
                      .arg(Columns, From, Condition);
    Values.append({QStringLiteral("client"), AppContext::CurrentClientID});
    if (State.Budget) {
        sql += QStringLiteral(" AND (R.PABRID = :budget)");
        Values.append({QStringLiteral("budget"), State.BudgetPABRID});
    } else {
        // The upper bound is the start of the day after To, so records with a time of day on the
        // last day still count: a To of 45000.75 becomes TheDate < 45001. A row without a matching
        // PABR has a null PABRType, which fails the <> 3 test and drops out.
        sql += QStringLiteral(" AND (R.TheDate >= :from) AND (R.TheDate < :to) AND (PABR.PABRType <> 3)");
        Values.append({QStringLiteral("from"), std::floor(State.From)});
        Values.append({QStringLiteral("to"), std::floor(State.To) + 1});
    }
    sql += QStringLiteral(" ORDER BY R.AutoRecID");
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, Values);
    // Counts the rows selected, not the rows changed, so a record that a pricing function later
    // skips is included.
    State.Count += q->RecordCount();
    return q;
}

void Update(const TTable &Table, const QString &Sets, int AutoRecID, dbUtil::TBoundValues Values)
{
    Values.append({QStringLiteral("id"), AutoRecID});
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET %2 WHERE AutoRecID = :id").arg(QLatin1String(Table.Name), Sets),
                         Values);
}

void Refresh(const TTable &Table, TDataSet *Row)
{
    // The row was read before the update, so only fields that the pricing leaves alone are passed
    // on from it. The set holds the single record kind of this table.
    dbRecs::TRecsIDSet kinds;
    kinds.set(size_t(Table.RecsID));
    PadWizGlobals::UpdateCostsAndDiaryForRecord(
        Table.ActivityID, Int(Row, "PdkID"), Row->FieldByName(QStringLiteral("Year"))->AsString(), true, kinds,
        Float(Row, "Area"), Row->FieldByName(QStringLiteral("CropCode"))->AsString(), Float(Row, "TheDate"));
}

// The year-allocation groups of the period's seasons, recomputed once the item's records are done.
class TYearAllocs {
public:
    // Build this before updating any record, as the list of groups is read here and not again. A
    // budget run leaves the list empty, which makes Recalc do nothing.
    TYearAllocs(const TRunState &State)
        : FOn(!State.Budget && State.Kind != bkVarieties && State.Kind != bkHarvestClasses)
    {
        if (!FOn)
            return;
        PadGlobals::FillAreaListFromSQL(
            QStringLiteral("SELECT DISTINCT ClientID, PdkID, [Year], JobYear FROM YearAllocByRec WHERE (ClientID = %1) "
                           "AND (JobYear >= '%2') AND (JobYear <= '%3')")
                .arg(AppContext::CurrentClientID)
                .arg(SysUtils::YearOf(State.From))
                .arg(SysUtils::YearOf(State.To)),
            &FAreas, true, true);
    }
    // Has to be called explicitly after the last update. It is not done in a destructor, so an
    // exception on the way skips the recalculation.
    void Recalc()
    {
        if (FOn && FAreas.Count() > 0)
            PadGlobals::RecalcYearAllocForAreaList(&FAreas, true);
    }

private:
    bool FOn;
    TAreaList FAreas;
};

// The average purchase (or sale) price of the period when asked for and there are any, else Listed.
double AveragePrice(const TRunState &State, const QString &Where, double Listed, const char *Price,
                    const char *Quantity, const QString &Table, const dbUtil::TBoundValues &Values)
{
    // Budget runs use the listed price even when averaging is switched on.
    if (!State.UseAverageInventory || State.Budget)
        return Listed;
    dbUtil::TBoundValues values = Values;
    values.append({QStringLiteral("from"), std::floor(State.From)});
    values.append({QStringLiteral("to"), std::floor(State.To) + 1});
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Count(*) AS N, SUM([%1] * [%2]) AS V, SUM([%2]) AS Q FROM %3 WHERE %4 AND (TheDate >= "
                       ":from) AND (TheDate < :to)")
            .arg(QLatin1String(Price), QLatin1String(Quantity), Table, Where),
        values);
    // An aggregate query returns a row even when nothing matches, so the count is what tells
    // whether the period had any purchases or sales.
    if (q->Eof() || q->FieldByName(QStringLiteral("N"))->AsInteger() <= 0)
        return Listed;
    // The average is weighted by quantity: 10 units at 2 and 30 units at 4 give V = 140 and Q =
    // 40, so 3.5 and not 3.
    return Global::SafeDivide(Float(q.get(), "V"), Float(q.get(), "Q"));
}

double WithPlusMinus(const TRunState &State, double Price)
{
    // PlusMinus is a percentage on top of the price: 100 doubles it and -100 brings it to 0.
    // Actual records are priced without it.
    return State.Budget && State.UsePlusMinus ? Price * (State.PlusMinus / 100 + 1) : Price;
}

// Reports a mismatch through OnNote, if one is set, and returns false instead of raising. The
// callers then leave the item out, and the run goes on with the next one.
bool UnitsFit(const TRunState &State, int From, int To)
{
    if (Units::UnitsCompatible(From, To))
        return true;
    if (State.OnNote)
        State.OnNote(QStringLiteral("Unit Types \"%1\" and \"%2\" are not compatible.")
                         .arg(Units::GetUnitName(From, Units::unLong), Units::GetUnitName(To, Units::unLong)));
    return false;
}

// Finds one price for the item in its purchase unit and applies it to every selected record.
// Chemicals, fertilisers and sundries go through Records; the other kinds that reach this function
// are priced from livestock records.
void PriceConsumable(TRunState &State, int ConID)
{
    const dbUtil::TBoundValues item{{QStringLiteral("item"), ConID}};
    const double listed =
        dbUtil::GetSQLFloat(QStringLiteral("SELECT Cost FROM Consumables WHERE (ConID = %1)").arg(ConID), QString(), 0);
    const double price =
        WithPlusMinus(State, AveragePrice(State, QStringLiteral("(ConID = :item) AND (Purchase <> 0)"), listed, "Cost",
                                          "Quantity", QStringLiteral("Inventory"), item));
    std::unique_ptr<TovQuery> units = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT [Type], ApplUnits, PurchUnits, SundUnitID FROM Consumables WHERE ConID = :item"), item);
    // A missing item or an empty Type counts as type 2, which selects ApplUnits and PurchUnits
    // below. Type 4 reads SundUnitID for both sides, so its factor comes out as 1.
    const int type = units->Eof() || units->Fields()[0]->IsNull() ? 2 : units->Fields()[0]->AsInteger();
    const int appl = units->Eof() ? 0 : Int(units.get(), type == 4 ? "SundUnitID" : "ApplUnits");
    const int purch = units->Eof() ? 0 : Int(units.get(), type == 4 ? "SundUnitID" : "PurchUnits");
    // Leaving here happens before any record is selected, so the item adds nothing to the count
    // and its records keep their costs.
    if (!UnitsFit(State, purch, appl))
        return;
    // The number of application units in one purchase unit. Scales of 1000 and 1 give 1000, so an
    // amount priced as if per application unit is divided by 1000 later.
    double factor = Global::SafeDivide(Units::GetUnitScale(purch), Units::GetUnitScale(appl));
    // Written as a negated comparison so that NaN is caught along with zero, negative and tiny
    // ratios; the factor is a divisor below.
    if (!(factor > 0.000001))
        factor = 1;

    TYearAllocs allocs(State);
    switch (State.Kind) {
    case bkChemicals:
    case bkFertilisers: {
        const bool chem = State.Kind == bkChemicals;
        const TTable &table = chem ? Chem : Fert;
        // Only chemicals join the spray row, which supplies BandPc and ConfigPc. Fertiliser rows
        // lack those columns, so they must not be read outside the chem branch.
        std::unique_ptr<TovQuery> rows =
            chem ? Records(State, QStringLiteral("R.*, S.BandPc, S.ConfigPc"),
                           QStringLiteral("(ChemRecs AS R LEFT JOIN ChemRecsSpray AS S ON (S.SprayID = R.SprayID) AND "
                                          "(S.ClientID = R.ClientID))"),
                           QStringLiteral("(R.ConID = :item)"), item)
                 : Records(State, QStringLiteral("R.*"), QStringLiteral("FertRecs AS R"),
                           QStringLiteral("(R.ConID = :item)"), item);
        for (; !rows->Eof(); rows->Next()) {
            // Both are shares of the area actually treated, given in percent. A value of 0 or less
            // leaves the share at 1, so a record without the setting is charged in full.
            double band = 1, config = 1;
            if (chem) {
                if (Float(rows.get(), "BandPc") > 0)
                    band = Float(rows.get(), "BandPc") / 100;
                if (Float(rows.get(), "ConfigPc") > 0)
                    config = Float(rows.get(), "ConfigPc") / 100;
            }
            // Still in application units times the purchase price; the division by factor follows.
            // Area 10, rate 200 and price 5 make 10000, halved to 5000 by a BandPc of 50.
            const double amount = Float(rows.get(), "Area") * price * Float(rows.get(), "Rate") * band * config;
            // With that 5000, a factor of 1000 and a year share of 1 the total is 5. Rounding
            // comes last, so the intermediate steps lose nothing.
            const double total = price == 0 ? 0 : Round3(YearShare(rows.get()) * amount / factor);
            // Cost keeps the price per purchase unit, not the converted one.
            Update(table, QStringLiteral("Cost = :c, TotCst = :t"), Int(rows.get(), "AutoRecID"),
                   {{QStringLiteral("c"), price}, {QStringLiteral("t"), total}});
            Refresh(table, rows.get());
        }
        break;
    }
    case bkSundries: {
        std::unique_ptr<TovQuery> rows = Records(State, QStringLiteral("R.*"), QStringLiteral("SundRecs AS R"),
                                                 QStringLiteral("(R.ConID = :item)"), item);
        for (; !rows->Eof(); rows->Next()) {
            // Quantity is multiplied by the price directly, with neither a unit factor nor a year
            // share. A price of zero or below gives a total of 0.
            const double total = price > 0 ? Round3(price * Float(rows.get(), "Quantity")) : 0;
            Update(Sund, QStringLiteral("Cost = :c, TotCst = :t"), Int(rows.get(), "AutoRecID"),
                   {{QStringLiteral("c"), price}, {QStringLiteral("t"), total}});
            Refresh(Sund, rows.get());
        }
        break;
    }
    default: {
        // Feeds and treatments: the livestock records of the period, whichever data type is chosen.
        std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT AutoRecID, RateHd, Tally FROM ls_MobRecs WHERE (ClientID = :c) AND (ConID = :item) "
                           "AND (TheDate >= :from) AND (TheDate < :to) ORDER BY AutoRecID"),
            {{QStringLiteral("c"), AppContext::CurrentClientID},
             {QStringLiteral("item"), ConID},
             {QStringLiteral("from"), std::floor(State.From)},
             {QStringLiteral("to"), std::floor(State.To) + 1}});
        // Records is bypassed here, so the rows are added to the count by hand.
        State.Count += rows->RecordCount();
        for (; !rows->Eof(); rows->Next()) {
            // The rate per head is turned into purchase units to match the price. With 1000
            // application units to a purchase unit, a rate of 50 becomes 0.05; for a tally of 200
            // at a price of 4 the total is 40.
            const double rate = Units::UnitConvert(appl, purch, Float(rows.get(), "RateHd"));
            const double total = price == 0 ? 0 : Round3(Float(rows.get(), "Tally") * rate * price);
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ls_MobRecs SET Cost = :p, TtlCst = :t WHERE AutoRecID = :id"),
                                 {{QStringLiteral("p"), price},
                                  {QStringLiteral("t"), total},
                                  {QStringLiteral("id"), Int(rows.get(), "AutoRecID")}});
        }
        break;
    }
    }
    allocs.Recalc();
}

// Writes new totals for the irrigation records of one pump. An unknown pump changes nothing, while
// a pump whose cost is 0 sets the totals of its records to 0.
void PricePump(TRunState &State, int PumpID)
{
    std::unique_ptr<TovQuery> pump = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Ho, Cost FROM PumpList WHERE PumpID = :p"), {{QStringLiteral("p"), PumpID}});
    if (pump->Eof())
        return;
    // An H in Ho, in either case and with blanks around it, charges by Hours; any other value
    // charges by TotOp.
    const bool perHour = pump->Fields()[0]->AsString().trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
    const double cost = pump->Fields()[1]->AsFloat();
    TYearAllocs allocs(State);
    std::unique_ptr<TovQuery> rows = Records(State, QStringLiteral("R.*"), QStringLiteral("IrriRecs AS R"),
                                             QStringLiteral("(R.PumpID = :item)"), {{QStringLiteral("item"), PumpID}});
    for (; !rows->Eof(); rows->Next()) {
        double total = 0;
        // TotOp is rounded to a whole number before the multiplication, but Hours is not. At a
        // cost of 12, 2.5 hours give 30, while a TotOp of 2.5 rounds to 2 and gives 24.
        if (cost != 0)
            total = Round3((perHour ? Float(rows.get(), "Hours") : RoundHalfEven(Float(rows.get(), "TotOp"))) * cost);
        Update(Irri, QStringLiteral("TotCst = :t"), Int(rows.get(), "AutoRecID"), {{QStringLiteral("t"), total}});
        Refresh(Irri, rows.get());
    }
    allocs.Recalc();
}

// Whether a key has staff or contract lines.
bool HasLabourRows(int Key)
{
    // Staff and contract lines share LabrRecs and its WorkRecsKey column, so a record's
    // WorkRecsKey and its ContractRecsKey can both be tested here. A key of 0 or less means no
    // lines and saves the query.
    return Key > 0 && dbUtil::GetSQLIntegerEx(
                          QStringLiteral("SELECT Count(*) FROM LabrRecs WHERE (LabrRecs.WorkRecsKey = %1) ").arg(Key),
                          0, dbUtil::CurrentDataAlias) > 0;
}

// Applies the rates of one work method to its records. Each cost part is stored per unit of area,
// and the total is built from the parts.
void PriceWorkMethod(TRunState &State, int MethodID)
{
    std::unique_ptr<TovQuery> method =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM WorkList WHERE (MethodID = :m) AND (ClientID = :c)"),
                               {{QStringLiteral("m"), MethodID}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    if (method->Eof())
        return;
    const bool manual = method->FieldByName(QStringLiteral("Manual"))->AsBoolean();
    // The method's own Manual flag picks the table, not the kind of the run.
    const TTable &table = manual ? Manu : Mach;
    TYearAllocs allocs(State);
    std::unique_ptr<TovQuery> rows =
        Records(State, QStringLiteral("R.*"), QStringLiteral("%1 AS R").arg(QLatin1String(table.Name)),
                QStringLiteral("(R.MethodID = :item)"), {{QStringLiteral("item"), MethodID}});
    // Only the first letter of a cost type counts, so blanks, case and any further letters make no
    // difference.
    const auto type = [&](const char *Field) {
        return method->FieldByName(QLatin1String(Field))->AsString().trimmed().left(1).toUpper();
    };
    for (; !rows->Eof(); rows->Next()) {
        TDataSet *r = rows.get();
        const double area = Float(r, "Area"), hours = Float(r, "Hours");
        // Type A takes the rate as it is, already per area. Type T spreads time over the area: 3
        // hours at 40 on an area of 20 give 6. With any other type the record keeps its current
        // figure.
        const auto perArea = [&](const char *Type, const char *Rate, double Current) {
            const QString t = type(Type);
            const double rate = method->FieldByName(QLatin1String(Rate))->AsFloat();
            if (t == QLatin1String("A"))
                return Round3(rate);
            if (t == QLatin1String("T"))
                return Round3(Global::SafeDivide(hours * rate, area));
            return Current;
        };
        // Manual tasks keep both at 0, so the shared sum below works for either table; their
        // update does not write these two columns.
        double overheads = 0, fuel = 0;
        if (!manual) {
            overheads = perArea("WorkCostType", "WorkCost", Float(r, "OHeads"));
            fuel = perArea("FuelCostType", "Fuel", Float(r, "Fuel"));
        }
        // When staff lines exist, the labour figure stems from them and is kept, since the
        // method's general rate would overwrite it. PriceLabour is what reprices those lines.
        // Contract follows the same rule with its own key.
        const double labour = HasLabourRows(Int(r, "WorkRecsKey"))
                                  ? Float(r, "Labour")
                                  : perArea("LabourCostType", "Labour", Float(r, "Labour"));
        const double contract = HasLabourRows(Int(r, "ContractRecsKey"))
                                    ? Float(r, "Contract")
                                    : perArea("ContractCostType", "Contract", Float(r, "Contract"));
        // A percentage of 0 becomes 100 and is written back with the costs, so the stored
        // YrPercent agrees with the total.
        const double percent = Float(r, "YrPercent") == 0 ? 100 : Float(r, "YrPercent");
        // The parts are per area, so the area is multiplied in once here: 50 percent of an area of
        // 20 at 6 + 4 gives 100.
        const double total = Round3(percent * 0.01 * area * (overheads + labour + fuel + contract));
        if (manual)
            Update(table, QStringLiteral("Labour = :l, Contract = :k, YrPercent = :y, TotCst = :t"),
                   Int(r, "AutoRecID"),
                   {{QStringLiteral("l"), labour},
                    {QStringLiteral("k"), contract},
                    {QStringLiteral("y"), percent},
                    {QStringLiteral("t"), total}});
        else
            Update(table,
                   QStringLiteral("OHeads = :o, Fuel = :f, Labour = :l, Contract = :k, YrPercent = :y, TotCst = :t"),
                   Int(r, "AutoRecID"),
                   {{QStringLiteral("o"), overheads},
                    {QStringLiteral("f"), fuel},
                    {QStringLiteral("l"), labour},
                    {QStringLiteral("k"), contract},
                    {QStringLiteral("y"), percent},
                    {QStringLiteral("t"), total}});
        Refresh(table, r);
    }
    allocs.Recalc();
}

// Reprices the lines of one person, then carries the changed sum into the machinery or manual
// record that owns them. The record is adjusted by the difference, so its other cost parts need
// not be known.
void PriceLabour(TRunState &State, int LabrID)
{
    const double rate = dbUtil::GetSQLFloat(
        QStringLiteral("SELECT HourlyRate FROM LabrListUnique WHERE LabrID = %1").arg(LabrID), QString(), 0);
    // Without a positive hourly rate nothing is touched, so existing labour costs are not wiped to
    // 0.
    if (!(rate > 0))
        return;
    TYearAllocs allocs(State);
    // Names the table, the cost field to update and the column holding the key of its lines. Field
    // and Key must belong together: Labour with WorkRecsKey, Contract with ContractRecsKey.
    struct TPass {
        const TTable &Table;
        const char *Field, *Key;
    };
    for (const TPass &pass : {TPass{Mach, "Labour", "WorkRecsKey"}, TPass{Mach, "Contract", "ContractRecsKey"},
                              TPass{Manu, "Labour", "WorkRecsKey"}, TPass{Manu, "Contract", "ContractRecsKey"}}) {
        // The inner join limits the pass to records on which this person has hours. In all four
        // passes the lines are matched through L.WorkRecsKey, even when the record's key is
        // ContractRecsKey.
        std::unique_ptr<TovQuery> rows =
            Records(State, QStringLiteral("R.*, L.HoursWorked AS LabrHours"),
                    QStringLiteral("%1 AS R INNER JOIN LabrRecs AS L ON (L.WorkRecsKey = R.%2) AND (L.ClientID = "
                                   "R.ClientID)")
                        .arg(QLatin1String(pass.Table.Name), QLatin1String(pass.Key)),
                    QStringLiteral("(L.LabrID = :item) AND (L.HoursWorked > 0)"), {{QStringLiteral("item"), LabrID}});
        for (; !rows->Eof(); rows->Next()) {
            TDataSet *r = rows.get();
            const double area = Float(r, "Area");
            // A record of no area has no rate per area to carry its staff: it and its lines stay as they are.
            if (area == 0)
                continue;
            const int key = Int(r, pass.Key);
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE LabrRecs SET TotalCost = :t WHERE (WorkRecsKey = :k) AND (LabrID = :l)"),
                {{QStringLiteral("t"), Round3(Float(r, "LabrHours") * rate)},
                 {QStringLiteral("k"), key},
                 {QStringLiteral("l"), LabrID}});
            // Sums the lines of everyone on the key, not just this person's, because the record's
            // field holds the cost of all of them. It has to run after the line update to see the
            // new amount.
            const double money = dbUtil::GetSQLFloat(
                QStringLiteral("SELECT SUM(TotalCost) FROM LabrRecs  WHERE (WorkRecsKey=%1)").arg(key), QString(), 0);
            // The record stores money per area, so it is multiplied out before comparing. A new
            // sum of 120 against 5 per area on an area of 20 is a change of 20.
            const double change = money - area * Float(r, pass.Field);
            // A smaller difference is rounding noise from the stored three decimals; the line is
            // already updated, and the record needs no write or refresh.
            if (std::fabs(change) < 0.001)
                continue;
            // Zero stands for the whole cost and must become 100 here, as the total below divides
            // by it.
            const double percent = Float(r, "YrPercent") == 0 ? 100 : Float(r, "YrPercent");
            // TotCst holds only the year's share, so it is scaled up to the full cost, the change
            // is added and the share is taken again. At 50 percent, a total of 100 and a change of
            // 20 give 0.5 * (20 + 200) = 110.
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE %1 SET TotCst = :t, %2 = :v WHERE (ClientID = :c) AND (%3 = :k)")
                    .arg(QLatin1String(pass.Table.Name), QLatin1String(pass.Field), QLatin1String(pass.Key)),
                {{QStringLiteral("t"), Round3(percent * 0.01 * (change + 100 / percent * Float(r, "TotCst")))},
                 {QStringLiteral("v"), Round3(money / area)},
                 {QStringLiteral("c"), AppContext::CurrentClientID},
                 {QStringLiteral("k"), key}});
            Refresh(pass.Table, r);
        }
    }
    allocs.Recalc();
}

// Prices the sowing records of one variety. The price is per seed cost unit, while the sowing rate
// counts the crop's planting units, so the price is converted before the two are multiplied.
void PriceVariety(TRunState &State, int VarietyID)
{
    const dbUtil::TBoundValues item{{QStringLiteral("item"), VarietyID}};
    const double listed = dbUtil::GetSQLFloat(
        QStringLiteral("SELECT SeedCost FROM CropVarieties WHERE (VarietyID = %1)").arg(VarietyID), QString(), 0);
    const double price =
        WithPlusMinus(State, AveragePrice(State, QStringLiteral("(VarietyID = :item) AND (Purchase <> 0)"), listed,
                                          "Cost", "Quantity", QStringLiteral("Inventory"), item));
    std::unique_ptr<TovQuery> units = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT V.SeedCostUnit, C.PlantUnits, C.PlantUnitsPer FROM CropVarieties AS V LEFT JOIN "
                       "CropNames AS C ON C.CropID = V.CropID WHERE V.VarietyID = :item"),
        item);
    const int seedUnit = units->Eof() ? 0 : units->Fields()[0]->AsInteger();
    const int plantUnit = units->Eof() ? 0 : units->Fields()[1]->AsInteger();
    const int plantPer = units->Eof() ? 0 : units->Fields()[2]->AsInteger();
    // A mismatch ends the item before its records are selected, as for consumables.
    if (!UnitsFit(State, plantUnit, seedUnit))
        return;
    const TUnitInfo *areaUnit = dbRecs::GlobalAreaUnit();
    std::unique_ptr<TovQuery> rows = Records(State, QStringLiteral("R.*"), QStringLiteral("CropRecs AS R"),
                                             QStringLiteral("(R.VarietyID = :item)"), item);
    for (; !rows->Eof(); rows->Next()) {
        TDataSet *r = rows.get();
        // The cost of one planting unit. If a seed cost unit priced at 500 holds 1000 planting
        // units, this is 0.5.
        const double perPlantUnit = Units::UnitConvert(plantUnit, seedUnit, price);
        double sowRate = Float(r, "SowRate");
        if (areaUnit && plantPer > 0 && Units::UnitsCompatible(plantPer, areaUnit->UnitID))
            sowRate = Units::UnitConvert(plantPer, areaUnit->UnitID, sowRate);
        // The full amount is rounded to two decimals before the year share is taken, so the order
        // affects the last digits. Area 10 at 0.5 and a rate of 80 make 400, of which a 25 percent
        // share is 100.
        const double amount = Global::RoundToDecimals(2, Float(r, "Area") * perPlantUnit * sowRate);
        Update(Crop, QStringLiteral("Cost = :c, TotCst = :t"), Int(r, "AutoRecID"),
               {{QStringLiteral("c"), price}, {QStringLiteral("t"), Round3(YearShare(r) * amount)}});
        // Every selected record gets its new cost, but the dependent costs and diary are refreshed
        // only for main crops.
        if (r->FieldByName(QStringLiteral("MainCrop"))->AsBoolean())
            Refresh(Crop, r);
    }
}

// Sets the unit price of the harvest records of one class within one crop. A class without a row
// in HarvestClasses has a base price of 0.
void PriceHarvestClass(TRunState &State, const QString &Class, int CropID)
{
    const std::unique_ptr<TovQuery> price = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT BasePrice FROM HarvestClasses WHERE (CropID = :Crop) AND (Class = :Class)"),
        {{QStringLiteral("Crop"), CropID}, {QStringLiteral("Class"), Class}});
    const double base = price->Eof() ? 0 : price->Fields()[0]->AsFloat();
    std::unique_ptr<TovQuery> rows = Records(State, QStringLiteral("R.*"), QStringLiteral("HarvRecs AS R"),
                                             QStringLiteral("(R.CropID = :crop) AND (R.[Class] = :class)"),
                                             {{QStringLiteral("crop"), CropID}, {QStringLiteral("class"), Class}});
    for (; !rows->Eof(); rows->Next()) {
        TDataSet *r = rows.get();
        // Looked up again for each record because the average depends on its destination; two
        // records of the same class can get different prices. Destinations without sales in the
        // period fall back to the base price.
        const double price =
            AveragePrice(State, QStringLiteral("([Class] = :class) AND (HarvDestID = :dest)"), base, "UnitPrice",
                         "TotUnits", QStringLiteral("HarvInvSales"),
                         {{QStringLiteral("class"), Class}, {QStringLiteral("dest"), Int(r, "HarvDestID")}});
        // Discounts and premiums are amounts per unit, not percentages: 200 with a discount of 10
        // and a premium of 5 gives 195.
        Update(Harv, QStringLiteral("UnitPrice = :p"), Int(r, "AutoRecID"),
               {{QStringLiteral("p"), Round3(price - Float(r, "Discounts") + Float(r, "Premiums"))}});
        Refresh(Harv, r);
    }
}

} // namespace

// Follows the current floating-point rounding mode, which by default sends halves to the even
// neighbour: 2.5 becomes 2 and 3.5 becomes 4.
double RoundHalfEven(double Value)
{
    return std::nearbyint(Value);
}

// Harvest classes are identified by Class and CropID, all other kinds by ID. A kind not listed
// does nothing. There is no transaction or budget mode here; Run sets up both around the calls.
void PriceItem(TRunState &State, const TItem &Item)
{
    switch (State.Kind) {
    case bkChemicals:
    case bkFertilisers:
    case bkSundries:
    case bkFeeds:
    case bkTreatments:
        PriceConsumable(State, Item.ID);
        break;
    case bkPumps:
        PricePump(State, Item.ID);
        break;
    case bkMachinery:
    case bkManualTasks:
        PriceWorkMethod(State, Item.ID);
        break;
    case bkLabour:
        PriceLabour(State, Item.ID);
        break;
    case bkVarieties:
        PriceVariety(State, Item.ID);
        break;
    case bkHarvestClasses:
        PriceHarvestClass(State, Item.Class, Item.CropID);
        break;
    default:
        break;
    }
}

// Prices all items as one unit and returns the number of records selected. Any exception is passed
// on after the clean-up.
int Run(TRunState &State, const QList<TItem> &Items)
{
    State.Count = 0;
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (!db->Connected())
        db->Open();
    // Inside a caller's transaction Run neither commits nor rolls back. After an exception the
    // caller then has to undo the updates already made.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    // The mode is set once for all items and must be reset on both ways out, or later work would
    // still run against this budget.
    if (State.Budget)
        PadGlobals::SetBudgetMode(true, State.BudgetPABRID);
    try {
        for (const TItem &item : Items)
            PriceItem(State, item);
        if (State.Budget)
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        if (own)
            db->Commit();
    } catch (...) {
        if (State.Budget)
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        // Asked again because the failure may have come from Commit itself, after which a
        // transaction may no longer be open.
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
    return State.Count;
}

} // namespace BackDate
