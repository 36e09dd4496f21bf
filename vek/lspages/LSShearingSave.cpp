/*
 * Writes a shearing or crutching job as one row per mob line plus its labour rows, and reads such
 * a job back for editing. A save of an edited job replaces its rows instead of updating them, then
 * has the shearings it touches recalculated. Values belonging to the whole job are repeated on
 * each mob row, so the load takes them from the first row. Labour rows hang on a key stored in
 * those rows and are edited in a work table copy.
 */
#include "vek/lspages/LSShearingSave.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/records/WorkTables.h"

namespace LSShearingSave {

// 200 head at 0.15 with labour of 500 cost 30 + 500 = 530; labour is a job total and is not
// multiplied by the head.
double TotalCosts(int TotalTally, double MiscPerHead, double TotalLabour)
{
    return TotalTally * MiscPerHead + TotalLabour;
}

void SaveShearing(const TShearingJob &Job)
{
    const int client = AppContext::CurrentClientID;
    // The old rows go before the inserts below, which use the same job number; deleting afterwards
    // would take the new rows as well.
    if (Job.Editing && Job.CanWrite) {
        dbUtil::DeleteWhere(QStringLiteral("LS_MobRecs"),
                            QStringLiteral("(JobNo = %1) AND (ClientID = %2)").arg(Job.JobNo).arg(client));
        if (Job.LabourKey > 0)
            dbUtil::DeleteWhere(QStringLiteral("labrrecs"), QStringLiteral("(workrecskey = %1) AND (ClientID = %2)")
                                                                 .arg(Job.LabourKey)
                                                                 .arg(client));
    }
    // The activity is 14 for crutching and 9 for shearing, the pair LoadShearingJob filters on, so
    // a change here must be made there too. A mob of -999 is stored as -99, and the group is cut
    // to 20 characters.
    for (const TShearingLine &l : Job.Lines)
        LSBoundSQL::Insert(QStringLiteral("ls_MobRecs"),
                           {{QStringLiteral("ClientID"), client},
                            {QStringLiteral("JobNo"), Job.JobNo},
                            {QStringLiteral("Sequence"), Job.Sequence},
                            {QStringLiteral("MobID"), l.MobID == -999 ? -99 : l.MobID},
                            {QStringLiteral("PdkID"), l.PdkID},
                            {QStringLiteral("Group"), LSBoundSQL::TextOrNull(l.Group.left(20))},
                            {QStringLiteral("Tally"), l.Tally},
                            {QStringLiteral("CurrentMobTally"), l.CurrentMobTally},
                            {QStringLiteral("TheDate"), LSBoundSQL::DateOrNull(SysUtils::DateOf(Job.JobDate))},
                            {QStringLiteral("ConID"), -1},
                            {QStringLiteral("ActivityID"), Job.Crutching ? 14 : 9},
                            {QStringLiteral("MobRecsKey"), Job.LabourKey},
                            {QStringLiteral("MethodID"), -1},
                            {QStringLiteral("UnitID"), -1},
                            {QStringLiteral("BatchNo"), QVariant()},
                            {QStringLiteral("BatchID"), -1},
                            {QStringLiteral("RateHd"), Job.MiscPerHead},
                            {QStringLiteral("Labour"), Job.TotalLabour},
                            {QStringLiteral("Cost"), 0},
                            {QStringLiteral("TtlCst"), l.Tally * Job.MiscPerHead + Job.TotalLabour},
                            {QStringLiteral("ShearingID"), Job.ShearingID},
                            {QStringLiteral("SelectByIAR"), LSBoundSQL::YesNo(Job.SelectByIAR)},
                            {QStringLiteral("IsCrutching"), LSBoundSQL::YesNo(Job.Crutching)}});
    // Comes after the delete of the same key above; a job with no labour key has no labour rows to
    // write.
    if (Job.LabourKey > 0)
        PadGlobals::InsertLabrRecs(Job.LabourKey, Job.LabourKey, 1);
    // A job moved from shearing 4 to 7 has both updated, because 4 has lost its mobs; one that
    // stays on 7 is updated once, below. Both calls wait until the mob rows are in place.
    if (Job.Editing && Job.OriginalShearingID > 0 && Job.OriginalShearingID != Job.ShearingID)
        LSJobServices::UpdateContributingMobs(Job.OriginalShearingID, true);
    if (Job.ShearingID > 0)
        LSJobServices::UpdateContributingMobs(Job.ShearingID, true);
}

TLoadedShearing LoadShearingJob(int JobNo)
{
    TLoadedShearing s;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT ShearingID, MobRecsKey, Labour, RateHd, IsCrutching FROM ls_MobRecs WHERE (JobNo = :j) "
                       "AND (ClientID = :client) AND (ActivityID IN (9, 14)) ORDER BY AutoRecID"),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("client"), AppContext::CurrentClientID}});
    for (q->First(); !q->Eof(); q->Next()) {
        // A null shearing becomes -1 and the other nulls 0. A LineCount of 0 on return tells the
        // caller that no rows were found.
        if (s.LineCount == 0) {
            s.ShearingID = q->Field(0)->IsNull() ? -1 : q->Field(0)->AsInteger();
            s.LabourKey = q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
            s.TotalLabour = q->Field(2)->IsNull() ? 0 : q->Field(2)->AsFloat();
            s.MiscPerHead = q->Field(3)->IsNull() ? 0 : q->Field(3)->AsFloat();
        }
        // One crutching row is enough to make the whole job crutching.
        s.Crutching = s.Crutching || q->Field(4)->AsBoolean();
        ++s.LineCount;
    }
    if (s.LabourKey > 0) {
        // Clears the key's rows left from an earlier load, which would otherwise stand beside the
        // fresh copy.
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LabrRecsWork WHERE WorkRecsKey = %1").arg(s.LabourKey));
        PadGlobals::CopyRowsToWork(
            QStringLiteral("SELECT DISTINCT * FROM LabrRecs WHERE WorkRecsKey = %1").arg(s.LabourKey),
            QStringLiteral("LabrRecsWork"));
        // The rate is worked out again from the stored cost: 240 over 8 hours gives 30. Rows
        // without hours get 0 instead of a division by zero.
        dbUtil::ExecWorkSQL(QStringLiteral("UPDATE LabrRecsWork SET Rate = IIF(HoursWorked > 0, TotalCost / "
                                           "HoursWorked, 0) WHERE WorkRecsKey = %1")
                                .arg(s.LabourKey));
    }
    return s;
}

} // namespace LSShearingSave
