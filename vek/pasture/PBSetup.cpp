/*
 * Reads the rows the pasture plan set-up works on from the database, checks an edited plan and
 * writes it back. The query functions turn result sets into plain row lists held in TPlanSetup;
 * ValidatePlan tests that structure, and SavePlan or RetrieveTallies replaces the plan's rows from
 * it inside a transaction. The writers delete a plan's rows and insert them again, so the lists
 * handed in must be complete. The loaded plan record behind BudgetInfo() is shared state:
 * PlanPeriods takes no plan argument, so the right plan has to be loaded before periods are
 * walked.
 */
#include "vek/pasture/PBSetup.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <algorithm>
#include <memory>

using namespace PB_Globals;

namespace PB_Config {

namespace {

// Appended to both mob queries, so each of them must join LS_Categories, LS_SubCats and
// LS_MobsList under exactly these names.
const QString kMobOrder = QStringLiteral(
    "ORDER BY LS_Categories.LivestockType, LS_Categories.Category, LS_SubCats.SubCategory, LS_MobsList.MobCode");

// Linked says whether the result set has a StockClassID column. The query for a new plan selects
// none, so its rows keep the default 0, which the writers below take as not linked.
QList<TMobRow> ReadMobs(TovQuery &Query, bool Linked)
{
    QList<TMobRow> rows;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        TMobRow r;
        r.LivestockType = Query.FieldByName(QStringLiteral("LivestockType"))->AsInteger();
        r.Category = Query.FieldByName(QStringLiteral("Category"))->AsString();
        r.SubCategory = Query.FieldByName(QStringLiteral("SubCategory"))->AsString();
        r.MobCode = Query.FieldByName(QStringLiteral("MobCode"))->AsString();
        r.MobID = Query.FieldByName(QStringLiteral("MobID"))->AsInteger();
        if (Linked)
            r.StockClassID = Query.FieldByName(QStringLiteral("StockClassID"))->AsInteger();
        rows << r;
    }
    return rows;
}

// Both class sources must deliver the same four column names, since this one reader serves them
// both. An empty result gives an empty list.
QList<TStockClassRow> ReadClasses(TovQuery &Query)
{
    QList<TStockClassRow> rows;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        TStockClassRow r;
        r.LivestockType = Query.FieldByName(QStringLiteral("LivestockType"))->AsInteger();
        r.StockClassID = Query.FieldByName(QStringLiteral("StockClassID"))->AsInteger();
        r.StockClass = Query.FieldByName(QStringLiteral("StockClass"))->AsString();
        // -1/0 from the new-plan source, 0/1 from the plan's.
        r.Checked = Query.FieldByName(QStringLiteral("Checked"))->AsInteger() != 0;
        rows << r;
    }
    return rows;
}

void InTransaction(const std::function<void()> &Work)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), Work);
}

// Replaces the plan's mob links. The old links go in either case; with Always false and LinkMobs
// off the function stops there and the plan is left without links. RetrieveTallies passes true, so
// there the links are written whatever LinkMobs says. Mobs with class 0 get no row.
void SaveMobLinks(const TPlanSetup &Setup, int BudgetID, bool Always)
{
    Write(QStringLiteral("DELETE FROM PB_MobSCLinks WHERE (BudgetID = %1)").arg(BudgetID));
    if (!Always && !Setup.LinkMobs)
        return;
    for (const TMobRow &m : Setup.Mobs)
        if (m.StockClassID > 0)
            Write(QStringLiteral("INSERT INTO PB_MobSCLinks (BudgetID,MobID,StockClassID) VALUES (%1,%2,%3)")
                      .arg(BudgetID)
                      .arg(m.MobID)
                      .arg(m.StockClassID));
}

// Inserts a zero tally for each combination of class, period and the tally types 1 and 2. With 3
// classes and 12 periods that is 3 * 12 * 2 = 72 rows. It deletes nothing first, so it belongs to
// a newly inserted plan that has no PB_Stats rows yet.
void SeedStockClassRows(int BudgetID)
{
    // The class IDs are collected in a scope of their own, so the query object is gone before the
    // inserts start.
    QList<int> classes;
    {
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PB_ViewMobSC"), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            classes << q->FieldByName(QStringLiteral("StockClassID"))->AsInteger();
    }
    const QList<TDateTime> periods = PlanPeriods();
    for (int sc : classes)
        for (TDateTime d : periods)
            for (int type : {1, 2})
                Write(QStringLiteral("INSERT INTO PB_Stats (BudgetID,TheDate,StockClassID,TallyType,Tally)\n"
                                     "VALUES (%1,%2,%3,%4,0)")
                          .arg(QString::number(BudgetID), dbUtil::DateToSQL(d), QString::number(sc),
                               QString::number(type)));
}

// Ticked classes are recorded as used; for unticked ones DeleteBudgetStockClass is called with the
// plan's ID, even if the plan never used them. A class absent from the list loses its used row
// through the first DELETE but gets no such call, so pass the whole class list and not just the
// ticked part.
void SaveUsedStockClasses(const TPlanSetup &Setup, int BudgetID)
{
    Write(QStringLiteral("DELETE FROM PB_UsedStockClasses WHERE (BudgetID = %1)").arg(BudgetID));
    for (const TStockClassRow &c : Setup.StockClasses) {
        if (c.Checked)
            Write(QStringLiteral("INSERT INTO PB_UsedStockClasses (ClientID, BudgetID, StockClassID) VALUES "
                                 "(%1,%2,%3)")
                      .arg(AppContext::CurrentClientID)
                      .arg(BudgetID)
                      .arg(c.StockClassID));
        else
            DeleteBudgetStockClass(BudgetID, c.StockClassID);
    }
}

// Works like SaveUsedStockClasses, with DeleteBudgetPaddock for the unticked rows. The list should
// therefore hold all of the farm's paddocks as FarmPaddocks returns them.
void SavePlanPaddocks(const TPlanSetup &Setup, int BudgetID)
{
    Write(QStringLiteral("DELETE FROM PB_Paddocks WHERE (BudgetID = %1)").arg(BudgetID));
    for (const TPaddockRow &p : Setup.Paddocks) {
        if (p.Checked)
            Write(QStringLiteral("INSERT INTO PB_Paddocks (BudgetID,PdkID) VALUES (%1,%2)").arg(BudgetID).arg(p.PdkID));
        else
            DeleteBudgetPaddock(BudgetID, p.PdkID);
    }
}

} // namespace

// The format keeps one decimal even for whole areas: 12 is shown as "12.0".
QString TPaddockRow::Caption() const
{
    return Pdk + QStringLiteral(" (") + SysUtils::FormatFloat(QStringLiteral("0.0"), Area) + QLatin1Char(')');
}

// Offers current mobs of livestock types 0, 1 and 3. The inner joins drop a mob whose category or
// subcategory row is missing.
QList<TMobRow> NewPlanMobs()
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT LS_Categories.Category, LS_SubCats.SubCategory, LS_MobsList.MobID, LS_MobsList.MobCode, "
                       "LS_Categories.LivestockType\nFROM (LS_MobsList INNER JOIN LS_Categories ON LS_MobsList.CatID = "
                       "LS_Categories.CatID) INNER JOIN LS_SubCats ON (LS_Categories.CatID = LS_SubCats.CatID) AND "
                       "(LS_MobsList.SubCatId = LS_SubCats.SubCatID)\nWHERE (LS_MobsList.Current <> 0) AND "
                       "(LS_Categories.LivestockType IN (0,1,3))\n") +
            kMobOrder,
        dbUtil::ooReRaise);
    return ReadMobs(*q, false);
}

// The WHERE on PB_MobSCLinks makes its LEFT JOIN act as an inner one: mobs without a link row for
// this plan do not appear. There is no test on Current, so a linked mob stays listed after it
// stops being current. LivestockType is taken from the linked stock class here, while NewPlanMobs
// takes it from the mob's category.
QList<TMobRow> PlanMobs(int BudgetID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PB_MobSCLinks.BudgetID, LS_MobsList.MobCode, PB_StockClasses.LivestockType, "
                       "LS_Categories.Category, LS_SubCats.SubCategory, PB_MobSCLinks.StockClassID, LS_MobsList.MobID\n"
                       "FROM (((LS_MobsList LEFT JOIN PB_MobSCLinks ON LS_MobsList.MobID = PB_MobSCLinks.MobID) LEFT "
                       "JOIN PB_StockClasses ON PB_MobSCLinks.StockClassID = PB_StockClasses.StockClassID) INNER JOIN "
                       "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) INNER JOIN LS_SubCats ON "
                       "(LS_MobsList.SubCatId = LS_SubCats.SubCatID) AND (LS_Categories.CatID = LS_SubCats.CatID)\n"
                       "WHERE (PB_MobSCLinks.BudgetID = :ABudgetID)\n") +
            kMobOrder,
        {{QStringLiteral("ABudgetID"), BudgetID}});
    return ReadMobs(*q, true);
}

// Lists all stock classes, ticking those that PB_ViewMobSC also holds for the same client.
QList<TStockClassRow> NewPlanStockClasses()
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT PB_StockClasses.*, IIF(PB_ViewMobSC.StockClassID IS NULL, False, True) AS Checked\n"
                       "FROM PB_StockClasses LEFT JOIN PB_ViewMobSC ON PB_StockClasses.ClientID = PB_ViewMobSC.ClientID "
                       "AND PB_StockClasses.StockClassID = PB_ViewMobSC.StockClassID\n"
                       "ORDER BY PB_StockClasses.LivestockType, PB_StockClasses.StockClass;"),
        dbUtil::ooReRaise);
    return ReadClasses(*q);
}

// The plan filter sits inside the subquery on purpose. Placed in an outer WHERE it would remove
// the classes the plan does not use, which must come back with Checked 0 so that they can be
// ticked.
QList<TStockClassRow> PlanStockClasses(int BudgetID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PB_StockClasses.LivestockType, PB_StockClasses.StockClassID, PB_StockClasses.StockClass, "
                       "IIF(PB_Used.StockClassID Is Null,0,1) AS Checked\nFROM PB_StockClasses LEFT JOIN (SELECT * FROM "
                       "PB_UsedStockClasses WHERE (BudgetID=:ABudgetID)) PB_Used ON PB_Used.StockClassID = "
                       "PB_StockClasses.StockClassID\nORDER BY PB_StockClasses.LivestockType, PB_StockClasses.StockClass"),
        {{QStringLiteral("ABudgetID"), BudgetID}});
    return ReadClasses(*q);
}

QList<TPaddockRow> FarmPaddocks(int FarmID, int BudgetID)
{
    QList<TPaddockRow> rows;
    // With no farm chosen there is nothing to list, and no query is run.
    if (FarmID == 0)
        return rows;
    // The plan's paddock IDs are read first, so that the tick can be set while the farm's list is
    // walked. A covered paddock that belongs to another farm is simply not listed.
    QList<int> covered;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT PdkID FROM PB_Paddocks WHERE (BudgetID = %1)").arg(BudgetID), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            covered << q->Fields().Field(0)->AsInteger();
    }
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Pdk, PdkID, DSEArea FROM lsPaddockList WHERE (FarmID = %1) AND (PdkID <> -1) ORDER BY Pdk")
            .arg(FarmID),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        TPaddockRow r;
        r.PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        r.Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        r.Area = q->FieldByName(QStringLiteral("DSEArea"))->AsFloat();
        r.Checked = covered.contains(r.PdkID);
        rows << r;
    }
    return rows;
}

// The sort is stable, so classes of one livestock type whose names differ only in case keep their
// previous order.
void SortStockClasses(QList<TStockClassRow> &Rows)
{
    std::stable_sort(Rows.begin(), Rows.end(), [](const TStockClassRow &a, const TStockClassRow &b) {
        if (a.LivestockType != b.LivestockType)
            return a.LivestockType < b.LivestockType;
        return a.StockClass.compare(b.StockClass, Qt::CaseInsensitive) < 0;
    });
}

// Existing rows keep the user's tick and take over just name and livestock type; the tick in
// Source is ignored. Example: Rows holds class 1 unticked and class 2 ticked, Source holds 1 and
// 3. Class 2 is removed, 1 stays unticked and 3 is added ticked.
void MergeStockClasses(QList<TStockClassRow> &Rows, const QList<TStockClassRow> &Source)
{
    Rows.removeIf([&](const TStockClassRow &r) {
        return std::none_of(Source.begin(), Source.end(),
                            [&](const TStockClassRow &s) { return s.StockClassID == r.StockClassID; });
    });
    for (const TStockClassRow &s : Source) {
        auto at = std::find_if(Rows.begin(), Rows.end(),
                               [&](const TStockClassRow &r) { return r.StockClassID == s.StockClassID; });
        if (at == Rows.end()) {
            TStockClassRow added = s;
            added.Checked = true;
            Rows << added;
        } else {
            at->StockClass = s.StockClass;
            at->LivestockType = s.LivestockType;
        }
    }
    // Renamed and appended rows may now be out of place, so the order is restored last.
    SortStockClasses(Rows);
}

// Copies the plan's own fields; Mode and the three row lists are left as they are and have to be
// set separately.
void FillFromBudgetInfo(TPlanSetup &Setup)
{
    const TPBBudgetInfo &info = BudgetInfo();
    Setup.BudgetID = info.BudgetID;
    Setup.Name = info.BudgetName;
    // Year and month are all that is kept of the start date. SavePlan builds a new plan's start
    // from them as the first of the month.
    Setup.Year = SysUtils::YearOf(info.StartDate);
    Setup.Month = SysUtils::MonthOf(info.StartDate);
    Setup.Periods = info.Periods;
    Setup.BudgetMode = info.BudgetMode;
    Setup.BudgetType = info.BudgetType ? 1 : 0;
    Setup.FarmID = info.FarmID;
    Setup.LinkMobs = info.LinkedMobs;
    Setup.ExistingCover = info.ExistingCover;
    Setup.ResidualCover = info.ResidualCover;
}

// The checks run in a fixed order and stop at the first failure. Focus is set in advance to the
// name control because the first two checks share it.
QString ValidatePlan(const TPlanSetup &Setup, TFocus &Focus)
{
    const bool anyPaddock =
        std::any_of(Setup.Paddocks.begin(), Setup.Paddocks.end(), [](const TPaddockRow &p) { return p.Checked; });
    Focus = fcName;
    if (Setup.Name.trimmed().isEmpty())
        return QStringLiteral("Please enter a Pasture Plan Name");
    // The name is compared trimmed, just as SavePlan stores it. A new plan has no ID yet and
    // passes -1; otherwise the plan's own ID goes along.
    if (BudgetNameExists(Setup.Name.trimmed(), Setup.Mode == smNew ? -1 : Setup.BudgetID))
        return QStringLiteral("Pasture Plan Name already exists");
    // Tested before the paddocks: without a farm FarmPaddocks returns an empty list, so asking for
    // paddocks first would send the user to a list with nothing to tick.
    if (Setup.Mode == smNew && Setup.FarmID == 0) {
        Focus = fcFarm;
        return QStringLiteral("Please select a farm before proceeding");
    }
    if (!anyPaddock) {
        Focus = fcPaddocks;
        return QStringLiteral("Please select paddocks before continuing");
    }
    Focus = fcNone;
    return QString();
}

// Codes are lowered here, so whatever is looked up against these links must be lowered as well.
PB_Globals::TMobLinks GetMobLinkList(const QList<TMobRow> &Mobs)
{
    PB_Globals::TMobLinks links;
    for (const TMobRow &m : Mobs)
        if (m.StockClassID > 0)
            links << std::pair(m.MobCode.toLower(), m.StockClassID);
    return links;
}

void SavePlan(TPlanSetup &Setup)
{
    // A copy, not a reference: LoadBudgetInfo works on the shared record, and a database rollback
    // does not reach memory. The catch block puts this copy back.
    const TPBBudgetInfo kept = BudgetInfo();
    // The new ID is held in a local and handed to Setup after the transaction has returned, so a
    // failed save leaves Setup.BudgetID untouched.
    int budgetID = Setup.BudgetID;
    try {
        InTransaction([&] {
            if (Setup.Mode == smNew) {
                budgetID = Formulae::GetNextPrimaryID();
                InsertBudget(budgetID, Setup.Name.trimmed(), Setup.Periods,
                             SysUtils::EncodeDate(Setup.Year, Setup.Month, 1), Setup.LinkMobs, Setup.ExistingCover,
                             Setup.ResidualCover, Setup.BudgetMode, Setup.BudgetType, Setup.FarmID);
                // Must follow the insert and precede the seeding and the tallies, because both
                // call PlanPeriods, which has to see the new plan.
                LoadBudgetInfo(budgetID);
                if (Setup.LinkMobs)
                    SaveMobLinks(Setup, budgetID, false);
                SeedStockClassRows(budgetID);
                if (Setup.LinkMobs) {
                    const TMobLinks links = GetMobLinkList(Setup.Mobs);
                    for (TDateTime d : PlanPeriods())
                        RetrieveMobTallies(budgetID, links, d);
                }
            } else {
                Write(QStringLiteral("UPDATE PB_Budgets SET ExistingCover = %1, ResidualCover = %2 WHERE (BudgetID = "
                                     "%3)")
                          .arg(Setup.ExistingCover.ToSQL(), Setup.ResidualCover.ToSQL(), QString::number(budgetID)));
            }
            // Runs for new and existing plans alike, after the plan row is there and, for a new
            // plan, after its tallies were filled, so the clean-up for unticked classes comes
            // last.
            SaveUsedStockClasses(Setup, budgetID);
            SavePlanPaddocks(Setup, budgetID);
        });
    } catch (...) {
        BudgetInfo() = kept;
        throw;
    }
    Setup.BudgetID = budgetID;
}

// Example with periods starting 1 January, 1 February and 1 March and UpTo 1 February: the January
// and February rows are deleted and retrieved again, March keeps its tallies. The delete covers
// all classes and tally types of those dates. The plan in Setup must be the loaded one, since
// PlanPeriods supplies the dates.
void RetrieveTallies(const TPlanSetup &Setup, TDateTime UpTo)
{
    InTransaction([&] {
        SaveMobLinks(Setup, Setup.BudgetID, true);
        Write(QStringLiteral("DELETE FROM PB_Stats WHERE (BudgetID = %1) AND (TheDate <= %2)")
                  .arg(QString::number(Setup.BudgetID), dbUtil::DateToSQL(UpTo)));
        const TMobLinks links = GetMobLinkList(Setup.Mobs);
        for (TDateTime d : PlanPeriods())
            if (d <= UpTo)
                RetrieveMobTallies(Setup.BudgetID, links, d);
    });
}

} // namespace PB_Config
