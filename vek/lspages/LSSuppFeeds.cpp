/*
 * Feed lines go through the shared treatment code here, narrowed to consumables of type 32. While
 * a line is entered, these functions supply its pick list, units, cleared costs and mix members.
 * On saving, PostFeeds hands over to LSTreatments::PostTreatments, which takes the rows from the
 * work table itself, so edits to the lines must be posted before the call.
 */
#include "vek/lspages/LSSuppFeeds.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

namespace LSSuppFeeds {

LSLookups::TLookupItems FeedItems(int FeedingActivityID, bool Editing, bool MarkRetired)
{
    const QString name = MarkRetired ? QStringLiteral("Consumable + IIF(CurrentlyInUse = 0, \" <R>\", \"\")")
                                     : QStringLiteral("Consumable");
    // While a job is edited the retired feeds stay listed, so one it already uses can still be
    // shown.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT ") + name +
            QStringLiteral(" AS Consumable, ConID FROM Consumables WHERE (ActivityID = :a) AND (Type = 32)") +
            (Editing ? QString() : QStringLiteral(" AND (CurrentlyInUse <> 0)")) +
            QStringLiteral(" ORDER BY Consumables.Consumable"),
        {{QStringLiteral("a"), FeedingActivityID}});
    LSLookups::TLookupItems items;
    for (; !q->Eof(); q->Next())
        items.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    return items;
}

void LoadConsumableUnits(TDataSet &Line, bool KeepCost)
{
    // The first flag is ApplyRate: false leaves RateHd as it stands.
    LSTreatments::LoadConsumableDefaults(Line, false, KeepCost, kFeeds);
}

void ClearEntryCosts(TDataSet &Line)
{
    for (const char *name : {"ApplUnits", "PurchUnits"})
        Line.FieldByName(QLatin1String(name))->SetAsInteger(0);
    for (const char *name : {"Cost", "Labour", "CostPerHead", "TotUnits", "TtlCst"})
        Line.FieldByName(QLatin1String(name))->SetAsFloat(0);
}

QList<LSTreatments::TMixMember> FeedMixMembers(const QString &MixName)
{
    return LSTreatments::MixMembers(QStringLiteral("LS_SuppFeedMixes"), MixName);
}

void PostFeeds(const LSTreatments::TTreatmentJob &Job, bool Editing, TDataSet &Lines, const TKeyedList<TMobObj> &Mobs)
{
    // Deleting goes by JobNo, so it has to run before the new rows are written under the same
    // number.
    if (Editing)
        LSTreatments::DeleteJobTreatments(Job.JobNo, Lines);
    // Every feed row is written with the feed line activity, whatever a mix's members carried.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ") + LSTreatments::WorkTable +
                        QStringLiteral(" SET ActivityID = %1").arg(kFeedLineActivity));
    LSTreatments::TTreatmentJob job = Job;
    job.ConsumableKind = kFeeds;
    job.Feeding = true;
    LSTreatments::PostTreatments(job, Mobs);
}

} // namespace LSSuppFeeds
