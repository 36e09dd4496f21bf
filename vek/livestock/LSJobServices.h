#pragma once
// The mob engine, stock advice and individual-animal services that deleting a livestock job needs, in their least
// form until their own subsystems are built: valid record IDs, the job's mobs and paddocks, the livestock wizard's
// job number and date, deleting a job's livestock rows, cancelling or deleting its stock advice, the animals of a
// job and their status and whereabouts. Rebuilding stock numbers and re-deriving a shearing's contributing mobs are
// seams that record their requests until the mob engine and the wool book exist.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <functional>

namespace LSJobServices {

// Positive, or below -999 (the numbers of jobs not yet saved).
bool IsValidRecordID(int ID);
TDateTime GetTodaysDate();

struct TMobPdk {
    int ClientID = 0, JobNo = 0, MobID = 0, PdkID = 0;
    bool operator==(const TMobPdk &O) const
    {
        return ClientID == O.ClientID && JobNo == O.JobNo && MobID == O.MobID && PdkID == O.PdkID;
    }
};
using TMobPdkList = QList<TMobPdk>;
// One entry per distinct client, job, mob and paddock of the job's stocking rows; raises without a list.
void GetMobPdkListForJob(TMobPdkList *List, int JobNo, int ClientID);

// The livestock wizard's shared job number and date (the date part only).
class TLSWizardData {
public:
    int JobNo = 0;
    void SetJobDate(TDateTime Date) { FJobDate = SysUtils::DateOf(Date); }
    TDateTime GetJobDate() const { return FJobDate; }

private:
    TDateTime FJobDate = 0;
};
TLSWizardData &LSWizardData();

// The job's stocking, moves, mob statistics, splits, stock numbers, attributes, mob records and mate sires of the
// client (0: the current client), in one transaction (the caller's when one is open); false after a reported
// failure.
bool DeleteLSJob(int JobNo, int ClientID);
// The job's stock advice marked cancelled.
void CancelSANForJob(int JobNo);
// The stock advice rows whose Field holds Value.
void DeleteSANViaField(const QString &Field, int Value);

// Seams: what the mob engine and the wool book will do, recorded (or replaced by tests) until they exist.
using TStockNumbersRebuild = std::function<void(TDateTime FromDate, const TMobPdkList &List)>;
void SetStockNumbersRebuild(TStockNumbersRebuild Rebuild);
void RebuildStockNumbersFromDate(TDateTime FromDate, const TMobPdkList &List);
using TContributingMobsUpdate = std::function<void(int ShearingID)>;
void SetContributingMobsUpdate(TContributingMobsUpdate Update);
void UpdateContributingMobs(int ShearingID);

// ---- Individual animals
struct TJobAnimal {
    int AnimalID = 0;
    QString Comment;
};
// The distinct animals of the job's SA_Jobs rows, by animal ID, with the comment of their first row.
QList<TJobAnimal> AddJobAnimalsToList(int JobNo);
// Status and its date (none for 0) of the animal; mob and paddock above 0 place it; the whereabouts follow unless
// both are -9.
void UpdateAnimalStatus(int AnimalID, int MobID, int PdkID, TDateTime StatusDate, int Status);
// Mob and paddock from the animal's latest placement (-9 for status 3, 4 or 5; -99 without a placement).
void RecalcAnimalWhereabouts(int AnimalID);

} // namespace LSJobServices
