#pragma once
// The mob engine, stock advice and individual-animal services that deleting a livestock job needs, in their least
// form until their own subsystems are built: valid record IDs, the job's mobs and paddocks, the livestock wizard's
// job number and date, deleting a job's livestock rows, cancelling or deleting its stock advice, the animals of a
// job and their status and whereabouts. Rebuilding stock numbers and re-deriving a shearing's contributing mobs are
// seams that record their requests until the mob engine and the wool book exist.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/base/Registry.h"

#include <QMap>
#include <QStringList>
#include <memory>

#include <QList>
#include <QString>

#include <functional>

class TDataSet;
class TProgress;

namespace LSJobServices {

// Positive, or below -999 (the numbers of jobs not yet saved).
bool IsValidRecordID(int ID);
// Today without time, from the program's clock.
TDateTime GetTodaysDate();

// One mob and paddock of a job (the stock-number replay's TRebuildMobObj).
struct TMobPdk {
    int ClientID = 0, JobNo = 0, MobID = 0, PdkID = 0;
    bool operator==(const TMobPdk &O) const
    {
        return ClientID == O.ClientID && JobNo == O.JobNo && MobID == O.MobID && PdkID == O.PdkID;
    }
};
using TMobPdkList = QList<TMobPdk>;
using TRebuildMobObj = TMobPdk;
// One entry per distinct client, job, mob and paddock of the job's stocking rows (a ClientID above 0 limits them
// to that client); raises without a list.
void GetMobPdkListForJob(TMobPdkList *List, int JobNo, int ClientID);

// The one shared state of the livestock wizard: the job in hand, its mobs and modes. The wizard shell fills and
// resets it, the pages read and extend it, the engine draws the job's number and sequence into it.
class TLSWizardData {
public:
    TLSWizardData();
    ~TLSWizardData();
    TLSWizardData(const TLSWizardData &) = delete;
    TLSWizardData &operator=(const TLSWizardData &) = delete;

    int Sequence() const { return FSequence; }
    // Non-positive resets both; positive values keep the lowest since.
    void SetSequence(int Value);
    int GetLowestSequence() const { return FLowestSequence; }
    void SetJobDate(TDateTime Date) { FJobDate = SysUtils::DateOf(Date); }
    TDateTime GetJobDate() const { return FJobDate; }
    void SetOriginalJobDate(TDateTime Date) { FOriginalJobDate = SysUtils::DateOf(Date); }
    TDateTime GetOriginalJobDate() const { return FOriginalJobDate; }
    void SetJobTime(TDateTime Time) { FJobTime = SysUtils::TimeOf(Time); }
    TDateTime GetJobTime() const { return FJobTime; }

    // Insert mode: the (JobNo, Sequence) pairs of the job date at or after the job's sequence, then their new,
    // larger sequences in the old order.
    void LoadLaterJobs();
    void RenumberLaterJobs();
    // The job's number and its sequence, drawn from the ID counter while they are not valid record IDs.
    int DrawJobNo();
    int DrawSequence();
    void AllocateJobNumbers()
    {
        DrawJobNo();
        DrawSequence();
    }
    // The mob/paddock pairs of the non-current objects of Mobs.
    TMobPdkList GetRebuildMobList() const;

    // Everything back to the program-start state (tests, and the wizard's start).
    void reset();

    // Key: a later job's old Sequence padded to 10 with "0"; value: its JobNo.
    QMap<QString, int> LaterJobs;
    int OperationID = 0;
    QString OperationName;
    int JobNo = 0;
    int OriginalSequence = 0;
    QString Comments;
    int TotalTally = 0;
    TKeyedList<TMobObj> Mobs, SireMobs;
    TKeyedList<LSGrazingCalcs::TPdkID> DestPaddocks;
    int LoadState = 0;
    bool IsEdit = false;
    std::unique_ptr<QStringList> JobNotes;
    bool JobChanged = false;
    int EntryRowCount = 0;
    int SupplierID = 0;
    bool CanWrite = false;
    int SANID = -1;
    bool IsInsert = false, SelectByIAR = false, IsInternalAgistment = false, ImportFromCSV = false;
    TAnimalList Animals;
    TMobPdkList RebuildMobs;
    bool FromMap = false;
    QString NationalLivestockNumber;
    // The number pasture covers entered before a new movement is saved are kept under, drawn once per wizard pass
    // (0: none yet); the movement's save re-keys them to its JobNo.
    int PastureMoveNo = 0;

private:
    int FSequence = 0, FLowestSequence = 0;
    TDateTime FJobDate = 0, FOriginalJobDate = 0, FJobTime = 0;
};
TLSWizardData &LSWizardData();
// The date and time of day of the livestock job in hand.
extern TDateTime LSEditJobDate, LSEditJobTime;

// The select statement of the later jobs of the wizard's date (one per sequenced table, joined by UNION).
QString BuildLaterJobsSQL();

// Before a livestock record is opened for editing: its record kind, whether the user may change it (CanWrite of
// the wizard state) and, for a number change once part of a movement, a note. False when the kind is not
// editable here or there is no dataset.
bool PrepareLSRecordEdit(TDataSet *DataSet, int &RecsID, bool WarnOfMoves);

// Every row of the job of the client (0: the current client) in the stocking, moves, mob statistics, splits, stock
// numbers, reclassification and attribute tables, the attribute rows of other jobs linked to it with their details
// and stocking attributes, and its mate sires, mob records and internal agistments. Runs in the caller's
// transaction when one is open (its failure then left to the caller's rollback), else in its own. False after a
// reported failure.
bool DeleteLSJob(int JobNo, int ClientID);
// Once per user and client (the private setting "FixLegacyStkdPdks1"): removes stocking rows without a mob, paddock
// or job, and stale non-current rows that older versions left beside a job's current row. A client dataset that
// this program created or upgraded is marked fixed already (MarkLegacyStkdPdksFixed).
void FixLegacyStkdPdks1();
// The non-current rows of the job and mob in the paddock of the job's current row of the mob; nothing for a user
// whose livestock rights are read-only.
void DeleteStaleJobRows(int JobNo, int MobID);
// Run (through the client dataset hooks of LSDataModule::Register) when this program has made a client dataset, or
// upgrades one it made: the legacy fix has nothing to do there. Datasets of older versions stay unmarked.
void MarkLegacyStkdPdksFixed();
bool LegacyStkdPdksFixed();

// ---- Stock advice notices of jobs (only with the cattle-station mode; several only in the client-company mode)
// Routines that report their errors themselves, unless noted; CreateSANForJob and ReuseCancelledSANForJob let them
// reach the caller's transaction.
// The job's notice (SANID 0: the one it has, or a new one) with its ID written into TableName's rows of the job;
// 0 and nothing made for a type-11 notice of a job whose mob is not on agistment and whose category is linked to
// the accounts.
int CreateSANForJob(int JobNo, int SanType, const QString &TableName, TDateTime TheDate, int &DisplaySANID,
                    const QString &DocumentRef, int SANID);
// The job's notice marked cancelled (status "B").
void CancelSANForJob(int JobNo);
// Status "R", no close date.
void ReOpenSANForJob(int JobNo);
// The notices whose Field holds Value, with their dependent rows; the job rows pointing at them unlinked. Not while
// a job is being edited, unless ForceAll.
void DeleteSANViaField(bool ForceAll, const QString &Field, int Value);
// The same without the mode checks, raising its errors (for a caller that keeps it inside its transaction).
void DeleteSANViaFieldOrRaise(const QString &Field, int Value);
// The notices of the jobs whose statistics rows name a paddock of the agistment farm (that paddock alone when
// given), or the given mob.
void DeleteSANsForAgistmentPaddocks(const QString &SupplierID);
void DeleteSANsForMob(const QString &MobID);
// The notice FromSANID with its transport, charges and declaration rows copied over ToSANID's (cattle stations of
// the client-company mode); False when not copied (a failure is reported).
bool CopySANDetails(int FromSANID, int ToSANID);
// The copy alone, raising its errors, for a caller that keeps it in its transaction.
void CopySANDetailsOrRaise(int FromSANID, int ToSANID);
void SetSANDateToJobDate(int JobNo, TDateTime TheDate);
// The cancelled notice chosen in the wizard (its SANID) takes the place of the one made for the job.
void ReuseCancelledSANForJob(int JobNo);
bool DoesSANExistForJobNo(int JobNo, int &SanType, int OpenOptions);
// One column of the job's notice row, as text; empty without the row or the column.
void GetSANFieldForJob(int ClientID, const QString &FieldName, int JobNo, QString &Value);
// FieldName of the first notice whose KeyField holds KeyValue set to Value; Cleared is only cleared.
void SetSANFieldViaField(const QString &KeyField, int KeyValue, const QString &FieldName, const QString &Value,
                         bool &Cleared);
bool IsJobMobOnAgistment(int JobNo);
bool IsJobCategoryLinkedToAccounts(int JobNo);
// The rights of a livestock job and its notice: every job and notice may be changed.
bool CanEditLivestockJob(int JobNo, int RecsID, TDateTime JobDate);
bool CanDeleteLivestockJob(int JobNo);
bool CanEditJobSAN(int JobNo);
bool AllowViewOnlySANChange(const TLSWizardData &WizardData);

// ---- Stock numbers rebuild
// "z" + the user's ID + "_RebuildStkdPdks": one work table per user of a shared database.
QString GetRebuildWorkTableName();
// Mode 0 starts (maximum Value, Text), 1 sets the position, 2 steps, 3 ends: on the given progress, else on the
// main window's status bar when it shows.
void ShowRebuildProgress(TProgress *Progress, int Mode, int Value, const QString &Text = QString());
// Replays every stocking event from sequence 0 of FromDate through the stocking engine, after deleting the stocking
// rows from there on and reopening those still running then. MobList given and empty: nothing to rebuild (only the
// diary, when asked). UseMinRebuildDate applies the lower bound of "VEK6DB" and "MinLSRebuildDate". RebuildDiary
// rebuilds the activities diary from FromDate on afterwards (RefreshDiary passed on). StartSequence is accepted and
// not used. Inside the caller's transaction every step joins it and a failure reaches the caller; otherwise the
// routine owns one transaction for the whole of it, reports any failure and never raises. True when the replay was
// applied (committed, or left in the caller's transaction).
bool RebuildStockNumbersFromDate(int StartSequence, const TMobPdkList *MobList, TProgress *Progress, TDateTime FromDate,
                                 bool RebuildDiary, bool UseMinRebuildDate, bool RefreshDiary);

// ---- Shearings and their contributing mobs (bodies in LSWoolContributions.cpp)
// The latest of the current client's shearings starting on or before the date; -1 when none does.
int FindShearingForDate(TDateTime Date);
// Every shearing or crutching record without a shearing takes, with the rest of its job, the shearing of its date.
void AssignShearingsToMobRecs();
// Derives the shearing's contributing mobs (LS_WoolRecs) again from its shearing and crutching records: a
// contribution whose mob, paddock and date remain keeps its WoolKey (and so its bales and lot shares); one of a mob
// without records in the shearing goes with its bales. The whole runs in one transaction, or a savepoint of the
// caller's: a failure undoes it and is reported, and inside a caller's transaction it is raised again so that the
// caller's work rolls back as a whole. False when the shearing has no such records (with a note unless Silent) or
// the derivation failed.
bool UpdateContributingMobs(int ShearingID, bool Silent = false);

// ---- Individual animals
struct TJobAnimal {
    int AnimalID = 0;
    QString Comment;
};
// The distinct animals of the job's SA_Jobs rows, by animal ID, with the comment of their first row.
QList<TJobAnimal> AddJobAnimalsToList(int JobNo);
// The number of the job's SA_Jobs rows of the animal selection SAID.
int CountJobSelectionAnimals(int JobNo, int SAID);

} // namespace LSJobServices
