/*
 * Recalculates the money columns of a paddock's summary row for one year from the record tables,
 * and builds two related cost and income lookups. UpdateFPYCosts finds or appends the row, has
 * UpdateOtherProRateCosts write the other and carried costs through separate SQL, rereads the row,
 * then replaces the columns of the requested kinds and derives Total and Net. The PABR context is
 * shared state: it decides whether the actual or the budget tables are used and which budget's
 * rows match, so it must be set before a call and stay the same during it. The unassigned-records
 * SQL and the date-range totals write nothing and take their own period and filter instead of a
 * summary row.
 */
#include "vek/records/FPYStatsCosts.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"

namespace FPYStatsCosts {

namespace {

// Calls the registered hook, if there is one, at two points of the append in UpdateFPYCosts: stage
// 1 after the row was found missing but before the append, stage 2 after a duplicate key was
// cancelled but before the query is reopened. Another writer's insert can thus be staged exactly
// in these gaps.
void Race(int Stage)
{
    if (const auto &race = Registry::Entry<TAppendRaceHook>())
        race(Stage);
}

QString N(int Value)
{
    return QString::number(Value);
}

double Sum(const QString &SQL)
{
    return dbUtil::GetSQLFloat(SQL, dbUtil::CurrentDataAlias, 0);
}

// " WHERE (PdkID = n) AND ([Year] = 'y') AND (PABRID = r)" over one record table.
QString RecordWhere(int PdkID, const QString &Year, const QString &Table)
{
    return Global::GetPdkYearWhereClause(PdkID, Year, true, Table) + QStringLiteral(" AND ") + RecordFilter(Table);
}

double TableSum(const QString &Expression, const QString &Table, int PdkID, const QString &Year)
{
    return Sum(QStringLiteral("SELECT SUM(%1) FROM %2").arg(Expression, Table) + RecordWhere(PdkID, Year, Table));
}

// The paddock-year condition of a summary table, with the budget's condition on the budget tables.
QString SummaryWhere(int PdkID, const QString &Year, bool Budget)
{
    // The clause already opens with WHERE, so further conditions are joined with AND. Budget
    // tables hold rows per budget, and without the extra condition one budget's update would also
    // reach the rows of the others.
    QString where = Global::GetPdkYearWhereClause(PdkID, Year, true);
    if (Budget)
        where += QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID);
    return where;
}

bool HasKind(const dbRecs::TRecsIDSet &Kinds, int Kind)
{
    // The bounds are tested before the bit, so a negative or too large kind simply counts as not
    // requested.
    return Kind >= 0 && Kind < int(Kinds.size()) && Kinds.test(Kind);
}

// Columns whose nulls UpdateFPYCosts turns into 0 before it calculates. A column added to the
// Total or Net sums belongs here too.
const char *const MoneyColumns[] = {"Seed",      "Fert",    "Chem",   "Irrigation", "Sundries",     "InsCst",
                                    "Machinery", "Fuel",    "Labour", "Contract",   "CarriedCosts", "Other1",
                                    "Other2",    "Freight", "Total",  "Income",     "OtherIncome",  "Net"};

} // namespace

// Both ends are included and the range is cut to the set's size: KindRange(-3, 2) sets 0, 1 and 2,
// and a First above Last gives an empty set. Callers that pass named kinds depend on the numeric
// order of those constants.
dbRecs::TRecsIDSet KindRange(int First, int Last)
{
    dbRecs::TRecsIDSet kinds;
    for (int k = std::max(First, 0); k <= Last && k < int(kinds.size()); ++k)
        kinds.set(k);
    return kinds;
}

bool BudgetTablesInUse()
{
    return PABR::InBudgetMode();
}

QString RecordFilter(const QString &TableName)
{
    // Outside budget mode the filter asks for id 0, which keeps budget records out of the sums for
    // the actual tables.
    return PABR::BuildPABRIDWhere(BudgetTablesInUse() ? PABR::Context().CurrentPABRID : 0, false, TableName);
}

// Columns of kinds not in the set keep their stored values, yet Total and Net are always
// recalculated from the whole row. A caller can therefore pass just the kinds it changed. Quiet
// suppresses the error display at the end of this function; the exception is not passed on in
// either case.
void UpdateFPYCosts(int PdkID, const QString &Year, const dbRecs::TRecsIDSet &Kinds, bool Quiet)
{
    const bool budget = BudgetTablesInUse();
    const int budgetID = PABR::Context().CurrentPABRID;
    const QString table = budget ? QStringLiteral("fpystats_Budget") : QStringLiteral("fpystats");
    const QString sql = QStringLiteral("SELECT * FROM ") + table + SummaryWhere(PdkID, Year, budget);
    std::unique_ptr<TovQuery> q;
    try {
        q = dbUtil::OpenQuery(sql, dbUtil::ooLive | dbUtil::ooReRaise);
        if (q->IsEmpty()) {
            Race(1);
            q->Append();
            q->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
            q->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(PdkID);
            q->FieldByName(QStringLiteral("Year"))->SetAsString(Year);
            // The paddock's farm, which the summaries' views and the overheads' totals read from the row.
            if (TField *farm = q->FindField(QStringLiteral("FarmID")))
                farm->SetAsInteger(dbUtil::GetSQLIntegerDef(
                    QStringLiteral("SELECT FarmID FROM PdkStats WHERE PdkID = %1").arg(PdkID), 0));
            if (budget)
                q->FieldByName(QStringLiteral("BudgetID"))->SetAsInteger(budgetID);
            try {
                q->Post();
            } catch (const std::exception &e) {
                // A duplicate key means that another writer added the same row since the query was
                // opened. That row is as good as ours, so the pending insert is dropped and the
                // query reopened to edit it. Any other error goes to the outer handler.
                if (!Errors::IsDuplicateKeyError(e))
                    throw;
                q->Cancel();
                Race(2);
                q->Close();
                q->Open();
                if (q->IsEmpty())
                    throw Exception(QStringLiteral("Append caused duplicate and relocate failed!?"));
            }
        }
        // Other costs are written by statements of their own; the refresh brings them in before the edit.
        UpdateOtherProRateCosts(PdkID, Year);
        q->Refresh();
        // The row can have been deleted by someone else in the meantime; then there is nothing
        // left to update.
        if (q->IsEmpty())
            return;
        q->Edit();
        for (const char *column : MoneyColumns) {
            // A listed column that the table in use lacks is skipped.
            TField *f = q->FindField(QLatin1String(column));
            if (f && f->IsNull())
                f->SetAsFloat(0);
        }
        auto set = [&](const char *Column, double Value) { q->FieldByName(QLatin1String(Column))->SetAsFloat(Value); };
        auto get = [&](const char *Column) { return q->FieldByName(QLatin1String(Column))->AsFloat(); };
        if (HasKind(Kinds, rkChem))
            set("Chem", TableSum(QStringLiteral("TotCst"), QStringLiteral("ChemRecs"), PdkID, Year));
        if (HasKind(Kinds, rkFert))
            set("Fert", TableSum(QStringLiteral("TotCst"), QStringLiteral("FertRecs"), PdkID, Year));
        if (HasKind(Kinds, rkIrri))
            set("Irrigation", TableSum(QStringLiteral("TotCst"), QStringLiteral("IrriRecs"), PdkID, Year));
        if (HasKind(Kinds, rkSundries))
            set("Sundries", TableSum(QStringLiteral("TotCst"), QStringLiteral("SundRecs"), PdkID, Year));
        if (HasKind(Kinds, rkSowing)) {
            set("Seed", TableSum(QStringLiteral("TotCst"), QStringLiteral("CropRecs"), PdkID, Year));
            // Insurance comes from the crop summary rows, not from the sowing records, so it needs
            // the summary condition and the table that matches the mode.
            const QString crops = budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
            set("InsCst", Sum(QStringLiteral("SELECT SUM(InsCost) FROM ") + crops + SummaryWhere(PdkID, Year, budget)));
        }
        // Either kind refreshes all four columns, because Labour and Contract each add up both
        // tables; summing just the changed one would lose the other's part.
        if (HasKind(Kinds, rkMach) || HasKind(Kinds, rkManu)) {
            // A record whose yrpercent is 0 or NULL belongs to other seasons only.
            auto share = [&](const char *Rate, const QString &Table) {
                // The rate is per area unit and yrpercent is the part that falls in this year: a
                // rate of 12 on an area of 50 at 40 percent gives 12 * 50 * 40 * 0.01 = 240.
                return TableSum(QStringLiteral("%1 * Area * yrpercent * 0.01").arg(QLatin1String(Rate)), Table, PdkID,
                                Year);
            };
            const QString mach = QStringLiteral("MachRecs"), manu = QStringLiteral("ManuRecs");
            set("Fuel", share("Fuel", mach));
            set("Machinery", share("OHeads", mach));
            set("Labour", share("Labour", mach) + share("Labour", manu));
            set("Contract", share("Contract", mach) + share("Contract", manu));
        }
        if (HasKind(Kinds, rkHarv) || HasKind(Kinds, rkHarvOther) || HasKind(Kinds, rkFodder) ||
            HasKind(Kinds, rkHay) || HasKind(Kinds, rkStraw)) {
            // Income is one column for all harvest kinds, so a change in any of them sums both
            // tables again. UNION ALL keeps equal amounts apart: two records of 500 give 1000,
            // where a plain UNION would merge them into 500.
            const QString part = QStringLiteral("SELECT TotUnits * UnitPrice AS Amount FROM %1");
            set("Income", Sum(QStringLiteral("SELECT SUM(Amount) FROM (") + part.arg(QStringLiteral("HarvRecs")) +
                              RecordWhere(PdkID, Year, QStringLiteral("HarvRecs")) + QStringLiteral(" UNION ALL ") +
                              part.arg(QStringLiteral("HarvRecsOther")) +
                              RecordWhere(PdkID, Year, QStringLiteral("HarvRecsOther")) + QStringLiteral(")")));
        }
        // Other2 and Freight are not part of the sum; UpdateOtherProRateCosts writes both as 0.
        const double total = get("Seed") + get("Fert") + get("Chem") + get("Fuel") + get("Other1") + get("Machinery") +
                             get("Contract") + get("Sundries") + get("Labour") + get("InsCst") + get("Irrigation") +
                             get("CarriedCosts");
        set("Total", total);
        set("Net", get("Income") + get("OtherIncome") - total);
        q->Post();
    } catch (...) {
        // The query is still null when opening it failed, hence the test before State. Cancelling
        // leaves the stored row as it was before the edit, but the statements run by
        // UpdateOtherProRateCosts are not undone by it.
        std::exception_ptr e = std::current_exception();
        if (q && (q->State() == dsEdit || q->State() == dsInsert))
            q->Cancel();
        if (!Quiet)
            Errors::ShowErrorTrapDataSet(e, q.get(), QStringLiteral("UpdateFPYCosts()"));
    }
}

// The summary row must exist beforehand, since an UPDATE without a matching row changes nothing;
// UpdateFPYCosts therefore appends it first. Database errors are shown and end here, so the caller
// carries on with the values stored so far, while other exceptions reach it.
void UpdateOtherProRateCosts(int PdkID, const QString &Year)
{
    try {
        const bool budget = BudgetTablesInUse();
        const QString table = budget ? QStringLiteral("fpystats_Budget") : QStringLiteral("fpystats");
        const QString pdkYear = Global::GetPdkYearWhereClause(PdkID, Year, true);
        double carried = 0;
        // In budget mode carried stays 0, and so does the share of it written to the crop rows
        // below.
        if (PABR::Context().CurrentPABRMode != PABR::ptBudget) {
            carried = Sum(QStringLiteral("SELECT CarriedCosts FROM YearAllocByPdkYear") + pdkYear);
            dbUtil::ExecSQL(QStringLiteral("UPDATE fpystats SET CarriedCosts = ") + dbUtil::FloatToSQL(carried) +
                            pdkYear);
        }
        const QString others = QStringLiteral(" FROM OtherCostRecsBrowse") + pdkYear + QStringLiteral(" AND ") +
                               RecordFilter(QStringLiteral("OtherCostRecsBrowse"));
        // The type splits one table into two sums: amounts of 100 and 25 with type 0 and 40 with
        // type 1 give costs of 125 and income of 40.
        const double costs = Sum(QStringLiteral("SELECT SUM(IIf(OtherCostType <> 0, 0, TotalAmount))") + others);
        const double income = Sum(QStringLiteral("SELECT SUM(IIf(OtherCostType <> 0, TotalAmount, 0))") + others);
        dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET Other1 = %2, Other2 = 0, Freight = 0, OtherIncome = %3")
                            .arg(table, dbUtil::FloatToSQL(costs), dbUtil::FloatToSQL(income)) +
                        SummaryWhere(PdkID, Year, budget));
        // Only allocation mode 1 also spreads the amounts over the crop rows; otherwise they stay
        // on the paddock row alone.
        if (Version::PaddockCostsAllocationMode != 1)
            return;
        const QString crops = (budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats")) +
                              SummaryWhere(PdkID, Year, budget);
        const double cropped = Sum(QStringLiteral("SELECT SUM(Nz(Area, 0)) FROM ") + crops);
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ") + crops, dbUtil::ooLive | dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            // Each crop takes its part of the cropped area, not of the paddock's: 30 out of 120 is
            // 0.25, so costs of 1000 put 250 in Other1. With no cropped area every share is 0,
            // which avoids a division by zero.
            const double share = cropped != 0 ? q->FieldByName(QStringLiteral("Area"))->AsFloat() / cropped : 0.0;
            q->Edit();
            q->FieldByName(QStringLiteral("CarriedCosts"))->SetAsFloat(share * carried);
            q->FieldByName(QStringLiteral("Freight"))->SetAsFloat(0);
            q->FieldByName(QStringLiteral("Other1"))->SetAsFloat(share * costs);
            q->FieldByName(QStringLiteral("Other2"))->SetAsFloat(0);
            q->FieldByName(QStringLiteral("OtherIncome"))->SetAsFloat(share * income);
            q->Post();
        }
    } catch (const EDatabaseError &) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("UpdateOtherProRateCosts"));
    }
}

// Builds one grouped SELECT per record table, with the amount in TotExp or, for the two harvest
// tables, in TotInc. A paddock can return several rows, for example 300 and 0 from one table and 0
// and 900 from another, so the reader has to add them up. SQL is empty after an error.
void BuildFPYCostsAndIncome_LookupSQL_UnAssignedRecs(int ClientID, const QString &Year, int PABRID, QString &SQL)
{
    Q_UNUSED(ClientID);
    SQL.clear();
    try {
        QStringList parts;
        for (const QString &table : dbRecs::GetTableNameListForRecsSet(KindRange(rkChem, rkSundries))) {
            const bool harvest = table.compare(QLatin1String("HarvRecs"), Qt::CaseInsensitive) == 0 ||
                                 table.compare(QLatin1String("HarvRecsOther"), Qt::CaseInsensitive) == 0;
            QString part = harvest ? QStringLiteral("SELECT DISTINCT %s.ClientID, %s.PdkID, 0.0 AS TotExp, "
                                                    "SUM(%s.UnitPrice * %s.TotUnits) AS TotInc FROM %s")
                                   : QStringLiteral("SELECT DISTINCT %s.ClientID, %s.PdkID, SUM(%s.TotCst) AS TotExp, "
                                                    "0.0 AS TotInc FROM %s");
            part += QStringLiteral(" WHERE (%s.[Year] = ") + dbUtil::Quote(Year) +
                    QStringLiteral(") AND (%s.PABRID = ") + N(PABRID) + QStringLiteral(") AND (%s.CropCode IN (") +
                    dbUtil::Quote(QStringLiteral("@")) + QStringLiteral(", ") + dbUtil::Quote(QStringLiteral("#")) +
                    QStringLiteral("))") + QStringLiteral(" GROUP BY %s.ClientID, %s.PdkID ");
            // Each %s in the part stands for the same table name, so a single replace fills them
            // all.
            parts << QString(part).replace(QLatin1String("%s"), table);
        }
        // The ORDER BY follows the last SELECT and sorts the whole union.
        SQL = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ClientID, PdkID ");
    } catch (...) {
        SQL.clear();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("FPYStatsCosts.BuildFPYCostsAndIncome_LookupSQL_UnAssignedRecs()"));
    }
}

// Returns income less costs, so a loss is negative: costs of 300 and income of 900 give 600. Both
// dates are included. The id passed is a fixed 0, the one RecordFilter uses outside budget mode,
// so the current mode has no influence. Errors are not caught here.
double GetPdkCostsAndIncomeForDates(int PdkID, double &Costs, double &Income, TDateTime FromDate, TDateTime ToDate)
{
    Costs = 0;
    Income = 0;
    for (const QString &table : dbRecs::GetTableNameListForRecsSet(KindRange(rkChem, rkSundries))) {
        const bool harvest = table.compare(QLatin1String("HarvRecs"), Qt::CaseInsensitive) == 0 ||
                             table.compare(QLatin1String("HarvRecsOther"), Qt::CaseInsensitive) == 0;
        const QString where = QStringLiteral(" WHERE ") + PABR::BuildPABRIDPdkIDWhere(0, PdkID, false, table) +
                              QStringLiteral(" AND ([%1].TheDate >= %2) AND ([%1].TheDate <= %3)")
                                  .arg(table, dbUtil::DateToSQL(FromDate), dbUtil::DateToSQL(ToDate));
        // Declared inside the loop so that no table's sum carries over to the next; a value left
        // empty or null adds 0.
        QVariant value;
        PadGlobals::GetValueFromCroppingRecs(table, 0,
                                             harvest ? QStringLiteral("SUM([%1].UnitPrice * [%1].TotUnits)").arg(table)
                                                     : QStringLiteral("SUM([%1].TotCst)").arg(table),
                                             where, 0, 0, value);
        (harvest ? Income : Costs) += value.toDouble();
    }
    return Income - Costs;
}

} // namespace FPYStatsCosts
