#pragma once
// The attribute lines the wizard pages collect in the work table LSAttributes before a job is saved, and their
// copy into the job.

#include <QString>

namespace LSWorkLines {

// The job's weighed attribute row (code "B") of the mob and paddock into the work line (JobNo 0: FallbackJobNo);
// an empty SRYearBorn matches rows without one too.
void CopyJobAttributesToWork(int LineNo, int JobNo, int MobID, int PdkID, int FallbackJobNo, const QString &SRYearBorn);
// Adds the job's weighed tally of the mob and paddock to every row of the line.
void AddWeighedTallyToWorkLine(int LineNo, int JobNo, int MobID, int PdkID);

struct TWorkLineAttributes {
    int Tally = 0;
    double AveWeight = 0, MinWeight = 0, MaxWeight = 0, DSE = 0, CS = 0, WOSB = 0;
    bool IsActual = false, Wet = false;
    int WeightNameID = 0;
};
// The line's first row; all 0 and false without one.
TWorkLineAttributes ReadWorkLineAttributes(int LineNo);
// The line's summed tally lies in 0..Max; true for a line without rows.
bool IsAttributeTallyWithin(int LineNo, int Max);
// Writes the line into the wizard's job for the mob and paddock (unless the job has its row already), the tallies
// scaled from OldTotal to NewTotal head; a row without head ends the line. DSE and CS of the last row used come
// back.
void ApplyWorkLineAttributesEx(int LineNo, int MobID, int PdkID, int OldTotal, int NewTotal, double &DSE, double &CS,
                               bool Display, bool WithAttributeChanges);
void ApplyWorkLineAttributes(int LineNo, int MobID, int PdkID, int OldTotal, int NewTotal, bool Display,
                             bool WithAttributeChanges);

} // namespace LSWorkLines
