/*
 * Moves a job's bud test results between BudRecsDet, which has one row for each item and site, and
 * a work table with one row for each item and a column for each node. BuildBudWork fills the work
 * table for the current client, LoadBudWork reads it, and SetBudResult changes one cell and saves
 * the job. Saving replaces the stored node results with what the work table holds, so the table
 * must have been built for that job first; otherwise the stored results are deleted and nothing
 * takes their place.
 */
#include "vek/labtests/BudRecords.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"

#include <memory>

namespace LabTests {

namespace {

// Read afresh at each call, so the statements follow the current client. The work rows carry this
// ID, which keeps one client's rows apart from another's.
QVariant Client()
{
    return AppContext::CurrentClientID;
}

QString Work()
{
    return dbUtil::CurrentWorkAlias;
}

// A column name cannot be a bound parameter, so the node number goes into the SQL text itself.
// Callers must keep it between 1 and BudNodes.
QString ResultColumn(int Node)
{
    return QStringLiteral("Result%1").arg(Node);
}

} // namespace

// Not a number, so a BudRecsDet row with this site is passed over when the work table is built and
// is left alone when the node results are replaced.
QString BudSite()
{
    return QStringLiteral("BUDRECS");
}

void BuildBudWork(int JobNo)
{
    // Clears the client's rows for all jobs, not just this one, so the work table holds one job
    // per client at a time. A job number of 0 or less leaves it empty.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM BudRecsDetWork WHERE ClientID = :c"), {{QStringLiteral("c"), Client()}},
                         Work());
    if (JobNo <= 0)
        return;
    // The picked items alone decide which rows the work table gets; stored results only fill cells
    // in them.
    auto items = dbUtil::OpenQuery(QStringLiteral("SELECT ID, UserPick FROM BudTest WHERE (UserPick > 0) ORDER BY UserPick"),
                                   dbUtil::ooReRaise);
    for (items->First(); !items->Eof(); items->Next())
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO BudRecsDetWork (ClientID, JobNo, ID, UserPick) VALUES (:c, :j, "
                                            ":i, :u)"),
                             {{QStringLiteral("c"), Client()},
                              {QStringLiteral("j"), JobNo},
                              {QStringLiteral("i"), items->Field(0)->AsInteger()},
                              {QStringLiteral("u"), items->Field(1)->AsInteger()}},
                             Work());
    auto stored = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ID, Result, Site FROM BudRecsDet WHERE JobNo = :j AND ClientID = :c ORDER BY Site, UserPick"),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), Client()}});
    for (stored->First(); !stored->Eof(); stored->Next()) {
        bool number = false;
        // Site is text and may hold something other than a node: " 3 " gives node 3, while
        // "BUDRECS" and "0" are skipped. The check also guards the column name built below.
        const int node = stored->Field(2)->AsString().trimmed().toInt(&number);
        if (!number || node < 1 || node > BudNodes)
            continue;
        TField *result = stored->Field(1);
        // An update, not an insertion: a stored result whose item is no longer picked matches no
        // work row and does not appear. A stored null is entered as 0, unlike a node with no
        // stored row, whose cell is not touched.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE BudRecsDetWork SET %1 = :r WHERE ID = :i AND JobNo = :j AND "
                                            "ClientID = :c")
                                 .arg(ResultColumn(node)),
                             {{QStringLiteral("r"), result->IsNull() ? 0.0 : result->AsFloat()},
                              {QStringLiteral("i"), stored->Field(0)->AsInteger()},
                              {QStringLiteral("j"), JobNo},
                              {QStringLiteral("c"), Client()}},
                             Work());
    }
}

std::vector<TBudRow> LoadBudWork(int JobNo)
{
    std::vector<TBudRow> rows;
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM BudRecsDetWork WHERE JobNo = :j AND ClientID = :c ORDER "
                                                   "BY UserPick"),
                                    {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), Client()}}, Work());
    for (q->First(); !q->Eof(); q->Next()) {
        TBudRow r;
        r.ID = q->FieldByName(QStringLiteral("ID"))->AsInteger();
        r.UserPick = q->FieldByName(QStringLiteral("UserPick"))->AsInteger();
        for (int n = 1; n <= BudNodes; ++n) {
            // Null stays an empty QVariant so that an unmeasured node differs from a result of 0;
            // saving relies on this. Nodes count from 1 and the array from 0, so Result1 goes to
            // Results[0].
            TField *f = q->FieldByName(ResultColumn(n));
            r.Results[size_t(n - 1)] = f->IsNull() ? QVariant() : QVariant(f->AsFloat());
        }
        rows.push_back(r);
    }
    // The items' names from the main database.
    for (TBudRow &r : rows) {
        // The names lie in another database than the work table, so they are fetched item by item
        // instead of by a join. An item missing from BudTest keeps its row with an empty name.
        auto name = dbUtil::OpenBoundQuery(QStringLiteral("SELECT LongName FROM BudTest WHERE ID = :i"),
                                           {{QStringLiteral("i"), r.ID}});
        r.LongName = name->Eof() ? QString() : name->Field(0)->AsString();
    }
    return rows;
}

void SetBudResult(int JobNo, int ID, int Node, const QVariant &Result)
{
    if (Node < 1 || Node > BudNodes)
        return;
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE BudRecsDetWork SET %1 = :r WHERE ID = :i AND JobNo = :j AND ClientID = :c").arg(ResultColumn(Node)),
        {{QStringLiteral("r"), Result.isNull() ? QVariant() : QVariant(Result.toDouble())},
         {QStringLiteral("i"), ID},
         {QStringLiteral("j"), JobNo},
         {QStringLiteral("c"), Client()}},
        Work());
    // Every change of a cell rewrites all node results of the job, so the stored rows match the
    // work table after each entry.
    SaveBudNodeResults(JobNo);
}

void SaveBudNodeResults(int JobNo)
{
    // The work table is read in full before the transaction starts, so a failure in reading it
    // leaves the stored results untouched.
    const std::vector<TBudRow> rows = LoadBudWork(JobNo);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // Only the numbered sites are removed, inside the same transaction as the insertions, so
        // that the old results are not given up without the new ones. Item 12 with 5.5 at node 1,
        // null at node 2 and 0 at node 3 comes back as two rows, for sites '1' and '3'.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM BudRecsDet WHERE JobNo = :j AND ClientID = :c AND Site IN ('1', "
                                            "'2', '3', '4', '5', '6', '7', '8')"),
                             {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), Client()}});
        for (const TBudRow &r : rows)
            for (int n = 1; n <= BudNodes; ++n)
                if (!r.Results[size_t(n - 1)].isNull())
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO BudRecsDet (ClientID, JobNo, Site, ID, UserPick, "
                                                        "Result) VALUES (:c, :j, :s, :i, :u, :r)"),
                                         {{QStringLiteral("c"), Client()},
                                          {QStringLiteral("j"), JobNo},
                                          {QStringLiteral("s"), QString::number(n)},
                                          {QStringLiteral("i"), r.ID},
                                          {QStringLiteral("u"), r.UserPick},
                                          {QStringLiteral("r"), r.Results[size_t(n - 1)].toDouble()}});
    });
}

void DeleteBudItem(int JobNo, int ID)
{
    // The log selects the rows it records, so it must run while they still exist.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(
        QStringLiteral("BudRecsDet"),
        QStringLiteral("SELECT * FROM BudRecsDet WHERE JobNo = %1 AND ID = %2").arg(JobNo).arg(ID));
    // There is no condition on Site, so the item's rows go for every site, numbered or not.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM BudRecsDet WHERE ClientID = :c AND JobNo = :j AND ID = :i"),
                         {{QStringLiteral("c"), Client()}, {QStringLiteral("j"), JobNo}, {QStringLiteral("i"), ID}});
    // The work row must go too, or the next save of the job would write the item's results back.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM BudRecsDetWork WHERE ClientID = :c AND JobNo = :j AND ID = :i"),
                         {{QStringLiteral("c"), Client()}, {QStringLiteral("j"), JobNo}, {QStringLiteral("i"), ID}},
                         Work());
}

QString BudSeason(TDateTime Date)
{
    // A date of 0 or less counts as not set and gives an empty season instead of one calculated
    // from a meaningless date.
    return Date > 0 ? QString::number(ClientDataServices::CalculateSeason(Date)) : QString();
}

} // namespace LabTests
