/*
 * Moves production lines between LS_Harvest, which holds a row per line and mob, and a work table
 * that holds the totals for the whole job. LoadProductionJob adds the mob rows up into lines, and
 * PostProduction splits the lines again by head. Loading only inserts, so ClearWork has to run
 * first or earlier lines stay and are saved as well. Posting takes its lines from the work table
 * alone and replaces the stored rows of an edited job.
 */
#include "vek/lspages/LSProduction.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/lspages/LSTreatments.h"

#include <algorithm>

namespace LSProduction {

QList<TProduceType> ProduceItems()
{
    QList<TProduceType> items;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_HarvestTypes"), dbUtil::ooReRaise);
    for (; !q->Eof(); q->Next())
        items.append({q->FieldByName(QStringLiteral("HarvestID"))->AsInteger(),
                      q->FieldByName(QStringLiteral("UnitID"))->AsInteger(),
                      float(q->FieldByName(QStringLiteral("Price"))->AsFloat()),
                      q->FieldByName(QStringLiteral("Item"))->AsString().trimmed()});
    // Sorted here and not in the query, so that the order follows the trimmed names and ignores
    // case. Items with equal names come in no fixed order.
    std::sort(items.begin(), items.end(), [](const TProduceType &A, const TProduceType &B) {
        return A.Item.compare(B.Item, Qt::CaseInsensitive) < 0;
    });
    return items;
}

void ClearWork()
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + WorkTable);
}

// Rows of 30 and 70 for the same item, price and unit become one line of 100. The same item at two
// prices stays two lines, because the price is part of the grouping.
void LoadProductionJob(int JobNo)
{
    // Read from the main database and written to the work one: each item, price and unit once.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT HarvestID, Sum(TotalYield), UnitPrice, UnitID, Sum(TotVal) FROM LS_Harvest WHERE "
                       "JobNo = :j GROUP BY HarvestID, UnitPrice, UnitID ORDER BY HarvestID, UnitPrice, UnitID"),
        {{QStringLiteral("j"), JobNo}});
    // The fields are read by position, so the order of the SELECT list above and the column list
    // of this INSERT must be changed together.
    for (; !q->Eof(); q->Next())
        dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSHarvestWork (HarvestID, TotalYield, UnitPrice, UnitID, "
                                           "TotVal) VALUES (%1, %2, %3, %4, %5)")
                                .arg(q->Fields()[0]->AsInteger())
                                .arg(dbUtil::FloatToSQL(q->Fields()[1]->AsFloat()))
                                .arg(dbUtil::FloatToSQL(q->Fields()[2]->AsFloat()))
                                .arg(q->Fields()[3]->AsInteger())
                                .arg(dbUtil::FloatToSQL(q->Fields()[4]->AsFloat())));
}

void PostProduction(const TProductionJob &Job, const TKeyedList<TMobObj> &Mobs)
{
    struct TLine {
        int HarvestID, UnitID;
        double TotalYield, UnitPrice;
    };
    // All lines are copied into memory and the query is closed at the end of the block, before the
    // first write. They are needed again for every mob.
    QList<TLine> lines;
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral("SELECT HarvestID, UnitID, TotalYield, "
                                                                           "UnitPrice FROM LSHarvestWork ORDER BY "
                                                                           "AutoID"));
        for (; !q->Eof(); q->Next())
            lines.append({q->Fields()[0]->AsInteger(), q->Fields()[1]->AsInteger(), q->Fields()[2]->AsFloat(),
                          q->Fields()[3]->AsFloat()});
    }
    // Removes the rows of the whole job, so Mobs must hold all its mobs; one left out loses its
    // production.
    if (Job.Editing)
        dbUtil::DeleteWhere(QStringLiteral("ls_harvest"), QStringLiteral("jobno = %1").arg(Job.JobNo));
    // The mob ID and both tallies are passed separately from Mob because a group entry writes rows
    // for several mobs while paddock and group still come from the one entry.
    const auto write = [&Job](const TLine &L, const TMobObj &Mob, int MobID, int Tally, int CurrentMobTally) {
        // A line of 1000 with 50 of 200 head gives this row 250, and at a price of 2 a value of
        // 500. The rows add up to the line only if TotalTally is the sum of the tallies written.
        const double yield = L.TotalYield * Global::SafeDivide(Tally, Job.TotalTally);
        LSBoundSQL::Insert(QStringLiteral("LS_Harvest"),
                           {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                            {QStringLiteral("HarvestID"), L.HarvestID},
                            {QStringLiteral("JobNo"), Job.JobNo},
                            {QStringLiteral("Sequence"), Job.Sequence},
                            {QStringLiteral("MobID"), MobID},
                            {QStringLiteral("PdkID"), Mob.PdkID},
                            {QStringLiteral("TheDate"), LSBoundSQL::DateOrNull(Job.JobDate)},
                            {QStringLiteral("Tally"), Tally},
                            {QStringLiteral("CurrentMobTally"), CurrentMobTally},
                            {QStringLiteral("TotalYield"), yield},
                            {QStringLiteral("UnitPrice"), L.UnitPrice},
                            {QStringLiteral("UnitID"), L.UnitID},
                            {QStringLiteral("TotVal"), yield * L.UnitPrice},
                            {QStringLiteral("Group"), LSBoundSQL::TextOrNull(Mob.Group)},
                            {QStringLiteral("SelectByIAR"), LSBoundSQL::YesNo(Job.SelectByIAR)}});
    };
    for (int i = 0; i < Mobs.Count(); ++i) {
        const TMobObj *mob = Mobs.Objects(i);
        if (!mob || mob->HeadStanding() <= 0)
            continue;
        // An entry with a mob code is a single mob and takes its own head; one without stands for
        // a group and is spread over the group's mobs below.
        if (!mob->MobCode.isEmpty()) {
            for (const TLine &l : lines)
                write(l, *mob, mob->MobID, mob->HeadInJob(), mob->HeadStanding());
            continue;
        }
        TMobsGroupObj group;
        LSJobRecords::FillMobsGroupAtDate(Job.Sequence, mob->PdkID, mob->Group, Job.JobDate, group);
        QList<int> ids, tallies;
        // Each line is tab-separated, with the mob ID first and its head second. A part that is
        // not a number becomes 0.
        for (const QString &line : group.Lines) {
            ids << line.section(QLatin1Char('\t'), 0, 0).toInt();
            tallies << line.section(QLatin1Char('\t'), 1, 1).toInt();
        }
        // The shares are matched to ids and tallies by index, so the three lists must keep the
        // same order and length.
        const QList<int> shares = LSTreatments::GroupShares(tallies, mob->HeadStanding(), mob->HeadInJob());
        // Two lines over a group of three mobs write six rows; a group with no mobs at that date
        // writes none.
        for (const TLine &l : lines)
            for (int m = 0; m < ids.size(); ++m)
                write(l, *mob, ids[m], shares[m], tallies[m]);
    }
}

} // namespace LSProduction
