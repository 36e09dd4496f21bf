/*
 * Keeps the quantities and costs of treatment lines in step while a job is entered, and moves
 * those lines between the work tables and the job's stored records. The rules write into the
 * current row and finish by working TtlCst out again, except TtlCstRule, which goes backwards from
 * it. PostTreatments splits each line's totals over the mobs by head, and LoadTreatmentJob adds
 * the labour shares together again and derives the rest through the same rules. For an edited job
 * DeleteJobTreatments must run before PostTreatments, inside the caller's transaction.
 */
#include "vek/lspages/LSTreatments.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/InvStock.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSMovements.h"
#include "vek/records/WorkTables.h"

#include <QSet>

#include <algorithm>

namespace LSTreatments {

namespace {

double F(TDataSet &Line, const char *Name)
{
    return Line.FieldByName(QLatin1String(Name))->AsFloat();
}
int I(TDataSet &Line, const char *Name)
{
    return Line.FieldByName(QLatin1String(Name))->AsInteger();
}
// Nothing is posted here, so the row must already be in edit or insert state and the caller posts
// it.
void Set(TDataSet &Line, const char *Name, double Value)
{
    Line.FieldByName(QLatin1String(Name))->SetAsFloat(Value);
}

// A line without a product has no units: its quantity stays as typed.
double Convert(int From, int To, double Value)
{
    if (From <= 0 || To <= 0)
        return Value;
    return Units::UnitConvert(From, To, Value);
}

// With Cost 2, TotUnits 10 and Labour 100 the line comes to 120. TotUnits counts purchase units,
// so Cost must be per purchase unit too.
void TreatmentCost(TDataSet &Line)
{
    Set(Line, "TtlCst", F(Line, "Cost") * F(Line, "TotUnits") + F(Line, "Labour"));
}

} // namespace

// The rate is converted to the purchase unit before it is multiplied by the head. Without units on
// the line, a rate of 2.5 for 200 head gives 500. TotUnits must be set before CostRule and the
// batch call, as both read it.
void RateRule(TDataSet &Line, int TotalTally)
{
    Set(Line, "TotUnits", Convert(I(Line, "ApplUnits"), I(Line, "PurchUnits"), F(Line, "RateHd")) * TotalTally);
    CostRule(Line);
    PadGlobals::ApplyBatchPercentagesToQuantity(I(Line, "BatchID"), F(Line, "TotUnits"));
}

// Works the rate back and then runs RateRule, which writes TotUnits again from that rate and
// brings TtlCst up to date. Without units, 500 over 200 head gives 2.5 and then 500 again; with a
// TotalTally of 0 the quantity ends as 0.
void TotUnitsRule(TDataSet &Line, int TotalTally)
{
    Set(Line, "RateHd",
        Global::SafeDivide(Convert(I(Line, "PurchUnits"), I(Line, "ApplUnits"), F(Line, "TotUnits")), TotalTally));
    PadGlobals::ApplyBatchPercentagesToQuantity(I(Line, "BatchID"), F(Line, "TotUnits"));
    RateRule(Line, TotalTally);
}

void CostRule(TDataSet &Line)
{
    TreatmentCost(Line);
}

// At 0.5 per head, 200 head give a Labour of 100. Labour is what the cost formula reads, so it is
// set first.
void CostPerHeadRule(TDataSet &Line, int TotalTally)
{
    Set(Line, "Labour", F(Line, "CostPerHead") * TotalTally);
    TreatmentCost(Line);
}

void LabourRule(TDataSet &Line, int TotalTally)
{
    Set(Line, "CostPerHead", Global::SafeDivide(F(Line, "Labour"), TotalTally));
    TreatmentCost(Line);
}

// A total of 120 with Labour 100 and TotUnits 10 leaves 20 for products, so Cost becomes 2. A
// total of 80 does not cover that labour, so Cost and Labour both go to 0. TtlCst stays as typed
// in either case.
void TtlCstRule(TDataSet &Line)
{
    const double products = F(Line, "TtlCst") - F(Line, "Labour");
    if (products > 0) {
        Set(Line, "Cost", Global::SafeDivide(products, F(Line, "TotUnits")));
    } else {
        Set(Line, "Cost", 0);
        Set(Line, "Labour", 0);
    }
}

// The three tables are emptied together because labour and batch rows belong to lines through
// MobRecsKey and BatchID; rows left behind would have no line.
void ClearWork()
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + WorkTable);
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LabrRecsWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ChemRecsBatchWork"));
}

void ClearEntryRow(TDataSet &Line)
{
    Line.FieldByName(QStringLiteral("Consumable"))->SetAsString(QString());
    Line.FieldByName(QStringLiteral("Method"))->SetAsString(QString());
    // -1 stands for no product or method, the same value MixMembers gives for a null one.
    Line.FieldByName(QStringLiteral("ConID"))->SetAsInteger(-1);
    Line.FieldByName(QStringLiteral("MethodID"))->SetAsInteger(-1);
    // Units of 0 make Convert pass quantities through unchanged until a product brings its own.
    // RateHd and ActivityID are not reset here.
    for (const char *name : {"ApplUnits", "PurchUnits"})
        Line.FieldByName(QLatin1String(name))->SetAsInteger(0);
    for (const char *name : {"Cost", "Labour", "CostPerHead", "TotUnits", "TtlCst"})
        Set(Line, name, 0);
}

// Only copies the product's values: TotUnits and TtlCst are not worked out again, so a caller that
// needs them in step runs the rules afterwards, as LoadTreatmentJob does.
void LoadConsumableDefaults(TDataSet &Line, bool ApplyRate, bool KeepCost, int Kind)
{
    std::unique_ptr<TovQuery> product =
        LSBoundSQL::Open(QStringLiteral("SELECT DefaultRate, ApplUnits, PurchUnits, Cost FROM Consumables WHERE "
                                        "(ConID = :c) AND (Type = :k)"),
                         {{QStringLiteral("c"), I(Line, "ConID")}, {QStringLiteral("k"), Kind}});
    // With no product of this kind under the line's ConID, the line keeps its values and is not
    // put into edit.
    if (product->Eof())
        return;
    // A row just appended is in insert state and must stay so; Edit is called only when the row is
    // in neither state.
    if (Line.State() != dsEdit && Line.State() != dsInsert)
        Line.Edit();
    if (ApplyRate) {
        const double rate = product->Fields()[0]->AsFloat();
        Set(Line, "RateHd", rate > 0 ? Global::RoundToDecimals(2, rate) : 1);
    }
    Line.FieldByName(QStringLiteral("ApplUnits"))->SetAsInteger(product->Fields()[1]->AsInteger());
    Line.FieldByName(QStringLiteral("PurchUnits"))->SetAsInteger(product->Fields()[2]->AsInteger());
    if (!KeepCost)
        Set(Line, "Cost", product->Fields()[3]->AsFloat());
}

// Type 16 is the value of kVetProducts. Retired products are left out for a new job but kept for
// an edited one, whose lines may still refer to them.
LSLookups::TLookupItems ConsumableItems(int ActivityID, bool Editing)
{
    LSLookups::TLookupItems items;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (ActivityID = :a) AND (Type = 16)") +
            (Editing ? QString() : QStringLiteral(" AND (CurrentlyInUse <> 0)")) +
            QStringLiteral(" ORDER BY Consumable"),
        {{QStringLiteral("a"), ActivityID}});
    for (; !q->Eof(); q->Next())
        items.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    return items;
}

LSLookups::TLookupItems MethodItems(int ActivityID)
{
    LSLookups::TLookupItems items;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT LS_Method.Method, LS_Method.MethodID FROM LS_ActMethod INNER JOIN LS_Method ON "
                       "LS_ActMethod.MethodID = LS_Method.MethodID WHERE LS_ActMethod.ActivityID = :a ORDER BY "
                       "LS_Method.Method"),
        {{QStringLiteral("a"), ActivityID}});
    for (; !q->Eof(); q->Next())
        items.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    return items;
}

// Mobs of 25, 25 and 50 out of 100 head with 50 treated get 12, 12 and 26: each 12.5 rounds to the
// even 12 and the last mob takes what is left. The shares therefore add up to Treated whenever
// there is at least one mob; an empty list gives no shares.
QList<int> GroupShares(const QList<int> &MobTallies, int Head, int Treated)
{
    QList<int> shares;
    int remaining = Treated;
    for (int i = 0; i < MobTallies.size(); ++i) {
        int share = remaining;
        if (i < MobTallies.size() - 1) {
            // With a Head of 0 there is nothing to divide by, so the earlier mobs get 0 and the
            // last takes all of Treated.
            share = Head == 0 ? 0 : LSMovements::RoundHalfEven(double(MobTallies[i]) / Head * Treated);
            // Rounding up can use the head too early: six mobs of 1 with 4 of 6 treated get 1, 1,
            // 1, 1, 0, 0, the fifth cut from 1 to 0. The inner max keeps the upper bound from
            // falling below 0, which std::clamp does not allow.
            share = std::clamp(share, 0, std::max(remaining, 0));
        }
        shares << share;
        remaining -= share;
    }
    return shares;
}

namespace {

// A line as held in memory during the save. PostTreatments fills it by position, so the order of
// the fields here must match the order of the values there.
struct TLineRow {
    int ActivityID, ConID, MethodID, ApplUnits, BatchID, MobRecsKey;
    QString BatchNo;
    double RateHd, TotUnits, Cost, Labour, TtlCst;
};

// RateHd and Cost are stored unchanged on every mob's row, while Labour and TtlCst are scaled by
// head: a labour of 100 for 200 head puts 25 on a row of 50 head. TotUnits is not stored, so
// loading has to derive it again.
void WriteRow(const TTreatmentJob &Job, const TLineRow &L, int MobID, int PdkID, const QString &Group, int Tally,
              int CurrentMobTally, double Share)
{
    LSBoundSQL::Insert(QStringLiteral("ls_MobRecs"),
                       {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                        {QStringLiteral("JobNo"), Job.JobNo},
                        {QStringLiteral("Sequence"), Job.Sequence},
                        {QStringLiteral("MobID"), MobID},
                        {QStringLiteral("PdkID"), PdkID},
                        {QStringLiteral("Group"), LSBoundSQL::TextOrNull(Group)},
                        {QStringLiteral("Tally"), Tally},
                        {QStringLiteral("CurrentMobTally"), CurrentMobTally},
                        {QStringLiteral("TheDate"), LSBoundSQL::DateOrNull(Job.JobDate)},
                        {QStringLiteral("ConID"), L.ConID},
                        {QStringLiteral("ActivityID"), L.ActivityID},
                        {QStringLiteral("MobRecsKey"), L.MobRecsKey},
                        {QStringLiteral("MethodID"), L.MethodID},
                        {QStringLiteral("UnitID"), L.ApplUnits},
                        {QStringLiteral("BatchNo"), LSBoundSQL::TextOrNull(L.BatchNo)},
                        {QStringLiteral("BatchID"), L.BatchID},
                        {QStringLiteral("RateHd"), L.RateHd},
                        {QStringLiteral("Cost"), L.Cost},
                        {QStringLiteral("Labour"), Global::SafeDivide(L.Labour, Job.TotalTally) * Share},
                        {QStringLiteral("TtlCst"), Global::SafeDivide(L.TtlCst, Job.TotalTally) * Share},
                        {QStringLiteral("SelectByIAR"), LSBoundSQL::YesNo(Job.SelectByIAR)}});
}

// Works on a whole line rather than a mob's share, so it must run once per line. A key of 0 or
// less means the line has no rows of that sort.
void CopyLabourAndBatches(const TLineRow &L, int Kind, int JobNo)
{
    if (L.MobRecsKey > 0)
        PadGlobals::InsertLabrRecs(L.MobRecsKey, L.MobRecsKey, 1);
    if (L.BatchID > 0) {
        // Rows stored under this batch by an earlier save go first, so that saving again replaces
        // them. DeleteJobTreatments does not remove batch rows.
        LSBoundSQL::Exec(QStringLiteral("DELETE FROM ChemRecsBatch WHERE BatchID = :b"),
                         {{QStringLiteral("b"), L.BatchID}});
        // Where this kind needs no batch number typed, a work row for the line's full quantity is
        // made here, ahead of the copy into the stored batch rows.
        if (!InvStock::IsBatchNoEntryRequired(Kind, QString()))
            PadGlobals::InsertBatchWorkRec(L.BatchID, L.BatchNo, L.TotUnits);
        // The batch lines carry the job they were used in, as the crop jobs' lines do.
        PadGlobals::InsertBatchRecs(L.BatchID, L.BatchID, JobNo);
    }
}

} // namespace

// Reads all lines first, then goes through the mobs, settling who is written and with how many
// head before any row goes out. Mobs with no head standing, and groups that turn out to hold no
// mobs, write nothing.
void PostTreatments(const TTreatmentJob &Job, const TKeyedList<TMobObj> &Mobs)
{
    QList<TLineRow> lines;
    {
        // The inner block ends the query before the inserts start. Ordering by AutoID stores the
        // lines in the order they were added.
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + WorkTable +
                                                            QStringLiteral(" ORDER BY AutoID"));
        for (; !q->Eof(); q->Next()) {
            TDataSet &r = *q;
            if (I(r, "ActivityID") <= 0)
                continue;
            lines.append({I(r, "ActivityID"), I(r, "ConID"), I(r, "MethodID"), I(r, "ApplUnits"), I(r, "BatchID"),
                          I(r, "MobRecsKey"), r.FieldByName(QStringLiteral("BatchNo"))->AsString(), F(r, "RateHd"),
                          F(r, "TotUnits"), F(r, "Cost"), F(r, "Labour"), F(r, "TtlCst")});
        }
    }
    // Holds the indexes of lines whose labour and batch rows are done. An index is added only
    // after a mob has written rows, so a skipped first mob does not lose them.
    QSet<int> copied;
    for (int i = 0; i < Mobs.Count(); ++i) {
        const TMobObj *mob = Mobs.Objects(i);
        if (!mob)
            continue;
        // Only feeding by animals falls back on the head in the job; in other jobs a standing of 0
        // skips the mob just below.
        const int standing =
            Job.Feeding && Job.SelectByIAR && mob->HeadStanding() == 0 ? mob->HeadInJob() : mob->HeadStanding();
        if (standing <= 0)
            continue;
        const int mobID = (Job.AnimalMode && !Job.Feeding && mob->MobID == -999) ? -99 : mob->MobID;
        // The mobs a line is written for, with the head each treated.
        QList<std::pair<int, int>> written;
        // An entry without a mob code stands for a group and is spread over its mobs; one with a
        // code is written as a single mob.
        if (!mob->MobCode.isEmpty()) {
            written.append({mobID, mob->HeadInJob()});
        } else {
            TMobsGroupObj group;
            LSJobRecords::FillMobsGroupAtDate(Job.Sequence, mob->PdkID, mob->Group, Job.JobDate, group);
            QList<int> ids, tallies;
            for (const QString &line : group.Lines) {
                // Each group line holds the mob's ID and its tally, parted by a tab.
                ids << line.section(QLatin1Char('\t'), 0, 0).toInt();
                tallies << line.section(QLatin1Char('\t'), 1, 1).toInt();
            }
            // The group's standing head is the divisor, and the head in the job is what gets
            // shared out. A mob whose share is 0 still gets a row, with no labour or cost on it.
            const QList<int> shares = GroupShares(tallies, standing, mob->HeadInJob());
            for (int m = 0; m < ids.size(); ++m)
                written.append({ids[m], shares[m]});
        }
        if (written.isEmpty())
            continue;
        for (int l = 0; l < lines.size(); ++l) {
            for (const auto &[id, tally] : written)
                WriteRow(Job, lines[l], id, mob->PdkID, mob->Group, tally, standing, tally);
            if (!copied.contains(l)) {
                copied.insert(l);
                CopyLabourAndBatches(lines[l], Job.ConsumableKind, Job.JobNo);
            }
        }
    }
}

// The left joins keep members that have no product or method, with -1 for the missing ID. The
// inner join drops a member whose activity is not in LS_Activity.
QList<TMixMember> MixMembers(const QString &MixTable, const QString &MixName)
{
    // MixTable is one of the program's own mix tables, never a user's text.
    QString sql = QStringLiteral(
        "SELECT M.ActivityID, M.ConID, M.MethodID, M.RateHD, Consumables.Consumable, LS_Method.Method FROM (((%1 AS M "
        "INNER JOIN LS_Activity ON M.ActivityID = LS_Activity.ActivityId) LEFT JOIN Consumables ON M.ConID = "
        "Consumables.ConID) LEFT JOIN LS_Method ON M.MethodID = LS_Method.MethodId) WHERE (M.MixName = :n) AND "
        "(M.ClientID = :c) ORDER BY M.MixID");
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        sql.arg(MixTable), {{QStringLiteral("n"), MixName}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    QList<TMixMember> members;
    for (; !q->Eof(); q->Next())
        members.append({q->Fields()[0]->AsInteger(), q->Fields()[1]->IsNull() ? -1 : q->Fields()[1]->AsInteger(),
                        q->Fields()[2]->IsNull() ? -1 : q->Fields()[2]->AsInteger(), q->Fields()[3]->AsFloat(),
                        q->Fields()[4]->AsString(), q->Fields()[5]->AsString()});
    return members;
}

QList<TMixMember> VetMixMembers(const QString &MixName)
{
    return MixMembers(QStringLiteral("LS_VetMixes"), MixName);
}

void LoadTreatmentJob(int JobNo, TDataSet &Lines, int TotalTally, int Kind)
{
    std::unique_ptr<TovQuery> rows = LSBoundSQL::Open(
        QStringLiteral("SELECT * FROM ls_MobRecs WHERE (JobNo = :j) AND (ClientID = :c) ORDER BY AutoRecID"),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    const char *const keyIDs[] = {"ActivityID", "ConID", "MethodID"};
    const char *const keyValues[] = {"RateHd", "Cost"};
    // TotUnits is absent because the stored rows do not carry it. The Labour and TtlCst copied
    // here are one mob's share until the rules and later rows complete them.
    const char *const copied[] = {"ActivityID", "ConID", "MethodID", "RateHd", "Cost", "Labour", "TtlCst",
                                  "BatchID", "BatchNo", "MobRecsKey", "URI"};
    for (; !rows->Eof(); rows->Next()) {
        TDataSet &r = *rows;
        // Another mob's share of a line read already: compared with the values the line holds as read back.
        bool merged = false;
        // Lines is searched from the top for every stored row, and a match ends the search after
        // its labour has been added.
        for (Lines.First(); !Lines.Eof() && !merged; Lines.Next()) {
            merged = std::all_of(std::begin(keyIDs), std::end(keyIDs),
                                 [&](const char *Name) { return I(Lines, Name) == I(r, Name); }) &&
                     std::all_of(std::begin(keyValues), std::end(keyValues),
                                 [&](const char *Name) { return F(Lines, Name) == F(r, Name); });
            if (merged) {
                Lines.Edit();
                Set(Lines, "Labour", F(Lines, "Labour") + F(r, "Labour"));
                // LabourRule spreads the new labour over all head; RateRule then sets TotUnits and
                // works TtlCst out from it, so it has to come second.
                LabourRule(Lines, TotalTally);
                RateRule(Lines, TotalTally);
                Lines.Post();
            }
        }
        if (merged)
            continue;
        Lines.Append();
        for (const char *name : copied)
            Lines.FieldByName(QLatin1String(name))->SetValue(r.FieldByName(QLatin1String(name))->Value());
        Lines.FieldByName(QStringLiteral("ExportStatusCode"))
            ->SetValue(r.FieldByName(QStringLiteral("ExportStatusCode"))->AsString().left(1));
        // The units must be on the line before RateRule converts with them. The flags keep the
        // stored rate and cost instead of the product's present ones.
        LoadConsumableDefaults(Lines, false, true, Kind);
        LabourRule(Lines, TotalTally);
        RateRule(Lines, TotalTally);
        Lines.Post();
        // Reached only for a row that opened a new line, so merged rows do not bring the labour in
        // again.
        if (const int labour = I(r, "MobRecsKey"); labour > 0)
            PadGlobals::CopyRowsToWork(
                QStringLiteral("SELECT DISTINCT * FROM LabrRecs WHERE WorkRecsKey = %1").arg(labour),
                QStringLiteral("LabrRecsWork"));
    }
    // Every mob's row repeats its line's BatchID; DISTINCT has each batch copied once, where a
    // second copy would double its rows.
    std::unique_ptr<TovQuery> batches = LSBoundSQL::Open(
        QStringLiteral("SELECT DISTINCT BatchID FROM ls_MobRecs WHERE (JobNo = :j) AND (BatchID > 0)"),
        {{QStringLiteral("j"), JobNo}});
    for (; !batches->Eof(); batches->Next())
        PadGlobals::CopyRowsToWork(
            QStringLiteral("SELECT * FROM ChemRecsBatch WHERE BatchID = %1").arg(batches->Fields()[0]->AsInteger()),
            QStringLiteral("ChemRecsBatchWork"));
}

// Lines must hold the job's rows with their MobRecsKey when this runs, as the labour to delete is
// found through them. The cursor is left at the end of Lines.
void DeleteJobTreatments(int JobNo, TDataSet &Lines)
{
    for (Lines.First(); !Lines.Eof(); Lines.Next())
        dbUtil::DeleteWhere(QStringLiteral("labrrecs"),
                            QStringLiteral("(workrecskey = %1) AND (ClientID = %2)")
                                .arg(I(Lines, "MobRecsKey"))
                                .arg(AppContext::CurrentClientID));
    dbUtil::DeleteWhere(QStringLiteral("LS_MobRecs"), QStringLiteral("JobNo = %1").arg(JobNo));
}

} // namespace LSTreatments
