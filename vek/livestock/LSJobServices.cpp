/*
 * Keeps the one wizard state that the livestock pages share, and reads or deletes the database
 * rows of a job. A job takes its number and sequence from the ID counter through the wizard state,
 * which keeps them until it is reset. For an insert, the later jobs of the same date are loaded
 * first and then renumbered from that counter. Deleting a job works on the tables directly and
 * does not touch the wizard state. The list and count queries let their errors reach the caller,
 * while the deletion reports its own and returns false.
 */
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSJobAnimals.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QSet>

#include <algorithm>

namespace LSJobServices {

namespace {


} // namespace

bool IsValidRecordID(int ID)
{
    // The range -999 to 0 is kept for "none" markers: 0, -1 and -999 are not valid, 1 and -1000
    // are.
    return ID > 0 || ID < -999;
}

TDateTime GetTodaysDate()
{
    return SysUtils::DateOf(dbUtil::GetCurrentDateTime());
}

void GetMobPdkListForJob(TMobPdkList *List, int JobNo, int ClientID)
{
    if (!List)
        throw EBadParam(QStringLiteral("GetMobPdkListForJob: List must be created"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT ClientID, JobNo, MobID, PdkID FROM LS_StkdPdks WHERE JobNo = %1%2")
            .arg(JobNo)
            .arg(ClientID > 0 ? QStringLiteral(" AND ClientID = %1").arg(ClientID) : QString()),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const TMobPdk entry{q->Field(0)->AsInteger(), q->Field(1)->AsInteger(), q->Field(2)->AsInteger(),
                            q->Field(3)->AsInteger()};
        // The list is not emptied first, so a caller can gather several jobs in it; this check
        // keeps out entries that an earlier call added, which DISTINCT cannot see.
        if (!List->contains(entry))
            List->append(entry);
    }
}

TDateTime LSEditJobDate = 0, LSEditJobTime = 0;

TLSWizardData::TLSWizardData() = default;

TLSWizardData::~TLSWizardData() = default;

void TLSWizardData::SetSequence(int Value)
{
    FSequence = Value;
    // Setting 50, 40 and then 60 leaves the sequence at 60 and the lowest at 40. A following 0
    // sets both to 0, and the next positive value starts the lowest afresh.
    if (FLowestSequence <= 0 || Value <= 0)
        FLowestSequence = Value;
    else
        FLowestSequence = std::min(FLowestSequence, Value);
}

// Reads the client, date and sequence at the moment of the call, so the job date and sequence must
// be set before it. UNION drops the repeats of a job that has rows in several tables, and the
// final ORDER BY sorts the combined result.
QString BuildLaterJobsSQL()
{
    const TLSWizardData &w = LSWizardData();
    QStringList selects;
    for (const QString &table : LSSequencedTables::GetLSSequencedTables())
        selects << QStringLiteral("SELECT DISTINCT JobNo, Sequence FROM [%1] WHERE ClientID = %2 AND TheDate = %3 AND "
                                  "Sequence >= %4")
                       .arg(table)
                       .arg(MultiClient::CurrentClientID)
                       .arg(dbUtil::DateToSQL(w.GetJobDate()))
                       .arg(w.Sequence());
    return selects.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY Sequence");
}

void TLSWizardData::LoadLaterJobs()
{
    LaterJobs.clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(BuildLaterJobsSQL(), dbUtil::ooReRaise);
    // The map sorts its keys as text, so the zeros keep numeric order: "0000000009" comes before
    // "0000000010", whereas "10" would come before "9".
    for (q->First(); !q->Eof(); q->Next())
        LaterJobs.insert(
            QStringLiteral("%1").arg(q->FieldByName(QStringLiteral("Sequence"))->AsInteger(), 10, 10, QLatin1Char('0')),
            q->FieldByName(QStringLiteral("JobNo"))->AsInteger());
}

void TLSWizardData::RenumberLaterJobs()
{
    // Walks the map from the lowest old sequence up, so the jobs keep their order as long as the
    // counter rises. The key turns back into the old number, "0000000120" into 120.
    for (auto it = LaterJobs.cbegin(); it != LaterJobs.cend(); ++it)
        LSSequencedTables::FixLSSequences(false, it.value(), Formulae::GetNextPrimaryID(), it.key().toInt());
    // A second call without a new load then renumbers nothing.
    LaterJobs.clear();
}

int TLSWizardData::DrawJobNo()
{
    if (!IsValidRecordID(JobNo))
        JobNo = Formulae::GetNextPrimaryID();
    return JobNo;
}

int TLSWizardData::DrawSequence()
{
    // Goes through SetSequence so that the lowest sequence follows the new number; a valid
    // sequence is returned unchanged, so repeated calls are harmless.
    if (!IsValidRecordID(FSequence))
        SetSequence(Formulae::GetNextPrimaryID());
    return FSequence;
}

TMobPdkList TLSWizardData::GetRebuildMobList() const
{
    TMobPdkList list;
    for (int i = 0; i < Mobs.Count(); ++i)
        if (!Mobs.Objects(i)->Current) {
            // ClientID and JobNo stay 0, so these pairs never compare equal to entries that carry
            // a client or job number.
            TMobPdk pair;
            pair.MobID = Mobs.Objects(i)->MobID;
            pair.PdkID = Mobs.Objects(i)->PdkID;
            list.append(pair);
        }
    return list;
}

// Also clears state held outside the object: the shared animal lists and the two edit date
// variables. JobNo and the sequence return to 0, which is not a valid record ID, so the next draw
// takes new numbers.
void TLSWizardData::reset()
{
    LSJobAnimals::SharedJobLists().reset();
    LaterJobs.clear();
    OperationID = 0;
    OperationName.clear();
    JobNo = 0;
    OriginalSequence = 0;
    Comments.clear();
    TotalTally = 0;
    Mobs.Clear();
    SireMobs.Clear();
    DestPaddocks.Clear();
    LoadState = 0;
    IsEdit = false;
    JobNotes.reset();
    JobChanged = false;
    EntryRowCount = 0;
    SupplierID = 0;
    CanWrite = false;
    SANID = -1;
    IsInsert = SelectByIAR = IsInternalAgistment = ImportFromCSV = false;
    Animals.Clear();
    RebuildMobs.clear();
    FromMap = false;
    NationalLivestockNumber.clear();
    PastureMoveNo = 0;
    FSequence = FLowestSequence = 0;
    FJobDate = FOriginalJobDate = FJobTime = 0;
    LSEditJobDate = LSEditJobTime = 0;
}

TLSWizardData &LSWizardData()
{
    static TLSWizardData data;
    return data;
}

bool PrepareLSRecordEdit(TDataSet *DataSet, int &RecsID, bool WarnOfMoves)
{
    TLSWizardData &w = LSWizardData();
    RecsID = 1;
    // Cleared before the early returns, so a refused record does not inherit the write permission
    // of the one before.
    w.CanWrite = false;
    if (!DataSet)
        return false;
    RecsID = dbRecs::GetRecsIDForTableName(DataSet->Name());
    if (RecsID == 39 || RecsID == 43)
        return false;
    static const QSet<int> editable = {24, 25, 26, 28, 30, 32, 33, 34, 36, 37, 38, 40, 41, 42, 44, 48};
    // The listed kinds are writable without asking for the livestock right; others need it, and
    // stay read-only when no permissions are loaded. The function still returns true then, so
    // callers must look at CanWrite as well.
    w.CanWrite = editable.contains(RecsID) || (UserCaps::Permissions() && UserCaps::Permissions()->Livestock->Write());
    if (RecsID == 33 && WarnOfMoves) {
        TField *job = DataSet->FindField(QStringLiteral("JobNo"));
        const int jobNo = job ? job->AsInteger() : -999;
        if (dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM LS_Moves WHERE JobNo = %1").arg(jobNo), 0) >
            0)
            VekMessage::ShowMessageBox(
                QStringLiteral("Edit a %1").arg(QStringLiteral("Livestock Activity")), QStringLiteral("Please Note"),
                QStringLiteral("This Alter Mob numbers activity was originally part of a Mob movement activity.\n\n"
                               "If you save changes to this job the associated Livestock Movement records will be "
                               "undone/removed prior to saving."),
                VekMessage::mkNote, VekMessage::taCenter);
    }
    return true;
}

bool DeleteLSJob(int JobNo, int ClientID)
{
    const int client = ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
    const QString job = QStringLiteral("JobNo = %1 AND ClientID = %2").arg(JobNo).arg(client);
    const QString linked = QStringLiteral("ClientID = %1 AND LinkTo_JobNo = %2").arg(client).arg(JobNo);
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (const char *table : {"LS_StkdPdks", "LS_Moves", "LS_MobStats", "LS_Splits", "LS_StockNumbers",
                                      "LS_SRReclass", "LS_StkdPdksAttributes"})
                dbUtil::DeleteWhere(QLatin1String(table), job);
            // Finds the linked jobs through LS_Attributes, so it must run before those rows go. If
            // job 9 has an attribute row linked to job 7, deleting job 7 removes all stocking
            // attributes of job 9.
            dbUtil::DeleteWhere(QStringLiteral("LS_StkdPdksAttributes"),
                                QStringLiteral("ClientID = %1 AND JobNo IN (SELECT DISTINCT A.JobNo FROM LS_Attributes "
                                               "AS A WHERE A.%2)")
                                    .arg(client)
                                    .arg(linked));
            // Detail rows carry no job number in this lookup and are reached by AttributeID, once
            // for the job's own attribute rows and once for the linked ones. Both passes must
            // precede the two LS_Attributes deletes below.
            for (const QString &attributes :
                 {QStringLiteral("JobNo = %1").arg(JobNo), QStringLiteral("LinkTo_JobNo = %1").arg(JobNo)})
                dbUtil::DeleteWhere(QStringLiteral("LS_AttributesDetail"),
                                    QStringLiteral("ClientID = %1 AND AttributeID IN (SELECT A.AttributeID FROM "
                                                   "LS_Attributes AS A WHERE A.ClientID = %1 AND A.%2)")
                                        .arg(client)
                                        .arg(attributes));
            dbUtil::DeleteWhere(QStringLiteral("LS_Attributes"), linked);
            dbUtil::DeleteWhere(QStringLiteral("LS_Attributes"), job);
            for (const char *table : {"LS_MateSires", "ls_MobRecs", "LS_InternalAgistments"})
                dbUtil::DeleteWhere(QLatin1String(table), job);
        });
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.DeleteLSJob()"));
        return false;
    }
}


QList<TJobAnimal> AddJobAnimalsToList(int JobNo)
{
    QList<TJobAnimal> animals;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT AnimalID, Comment FROM SA_Jobs WHERE JobNo = %1 ORDER BY AnimalID, AutoRecID")
            .arg(JobNo),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->Field(0)->AsInteger();
        // The sort puts an animal's rows side by side, so comparing with the last entry is enough.
        // Rows (5, "a"), (5, "b"), (8, "c") give 5 with "a" and 8 with "c".
        if (animals.isEmpty() || animals.last().AnimalID != id)
            animals.append({id, q->Field(1)->AsString()});
    }
    return animals;
}

// Counts rows, not distinct animals: an animal entered twice under the selection counts as two.
int CountJobSelectionAnimals(int JobNo, int SAID)
{
    return dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT Count(*) FROM SA_Jobs WHERE JobNo = %1 AND SAID = %2").arg(JobNo).arg(SAID), 0);
}

} // namespace LSJobServices
