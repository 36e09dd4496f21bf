#pragma once
// The shearing and crutching job (record kind 45) of the mob selection page: one LS_MobRecs row per chosen mob
// with the job's shearing, its costs per head and labour, the labour rows under the page's key, and the shearing's
// contributing mobs derived again; and an edited job's shearing, costs and labour read back for the page.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace LSShearingSave {

struct TShearingLine {
    int MobID = 0, PdkID = 0;
    QString Group;
    int Tally = 0, CurrentMobTally = 0;
};

struct TShearingJob {
    int JobNo = 0, Sequence = 0;
    TDateTime JobDate = 0;
    int ShearingID = -1;
    // The shearing the edited job had (-1 for a new job).
    int OriginalShearingID = -1;
    int LabourKey = 0;
    double MiscPerHead = 0, TotalLabour = 0;
    bool Crutching = false, SelectByIAR = false;
    // Editing a job that may be changed: its rows are replaced.
    bool Editing = false, CanWrite = true;
    QList<TShearingLine> Lines;
};

// "Total Costs": the head shorn at the costs per head plus the labour.
double TotalCosts(int TotalTally, double MiscPerHead, double TotalLabour);
// Writes the job inside the caller's transaction: an edited job's mob records and labour rows replaced, a row per
// line (a line of no mob, -999, written with -99), the labour work rows copied under the key, and the contributing
// mobs of the chosen shearing derived again (and of the shearing an edited job left). Errors propagate.
void SaveShearing(const TShearingJob &Job);

struct TLoadedShearing {
    int ShearingID = -1, LabourKey = 0;
    double MiscPerHead = 0, TotalLabour = 0;
    bool Crutching = false;
    int LineCount = 0;
};
// An edited job's shearing, labour key and costs, its labour rows put into the labour work table (the rate worked
// out from the cost and hours).
TLoadedShearing LoadShearingJob(int JobNo);

} // namespace LSShearingSave
