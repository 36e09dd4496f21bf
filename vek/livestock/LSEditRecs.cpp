/*
 * Opens a saved livestock job for editing and loads its rows back into the wizard's pages.
 * EditLSDiaryEntry checks the diary row, resolves the record kind, copies job number, date, time
 * and sequence into the shared wizard data and runs the registered wizard. SetupLSEdit then reads
 * that shared data, so it depends on those values being set first: it queries the job's saved
 * rows, lists the mobs available at the job's moment and merges the saved rows into that list as
 * the selected ones. The write permission in force during an edit is an override that is put back
 * when the edit ends.
 */
#include "vek/livestock/LSEditRecs.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/base/Registry.h"

#include <cassert>
#include <cmath>
#include <optional>

namespace LSEditRecs {

using LSJobServices::TLSWizardData;

namespace {

QString StringOf(const QString &SQL, const QString &Default)
{
    return dbUtil::GetSQLString(SQL, Default, QString());
}

// Holds the write override shared by the functions below. An empty optional means the user's
// permission decides. It is returned by reference so that the setter, the clearing function and
// the restore step in EditLSDiaryEntry all write to the same object.
std::optional<bool> &SwitchedWrite()
{
    static std::optional<bool> value;
    return value;
}



const QString CannotEditNotice = QStringLiteral(
    "This Livestock Activity Item cannot be edited.\n\nPlease ADD another Livestock activity for the same "
    "date.\nThis will adjust the figures for your selected Mob(s).");

// Does not return, so code after a call can rely on the checked condition. Inside SetLSEditingData
// the exception is caught and displayed by EditLSDiaryEntry; the checks at the top of
// EditLSDiaryEntry throw to its caller.
[[noreturn]] void Refuse(const QString &Text)
{
    throw Exception(Text + QStringLiteral("\n\n") + CannotEditNotice);
}

// A null at either step of the permission chain counts as no write access.
bool PermissionWrite()
{
    TVekPermission *rights = UserCaps::Permissions();
    return rights && rights->Livestock && rights->Livestock->Write();
}

// Maps a stored activity number to the record kind the wizard edits. Two activities can share a
// kind (1156 and 1168 both give 28), and a number not listed here gives 30, so a new activity
// needs its own case unless 30 is right for it.
int ActivityToRecsID(int Activity)
{
    switch (Activity) {
    case 1153:
        return 24;
    case 1154:
        return 33;
    case 1156:
    case 1168:
        return 28;
    case 1160:
        return 25;
    case 1161:
        return 26;
    case 1165:
        return 32;
    case 1172:
        return 37;
    case 1173:
        return 36;
    case 1174:
        return 38;
    case 1176:
        return 40;
    case 1186:
        return 48;
    case -2:
        return 29;
    case -1:
        return 27;
    default:
        return 30;
    }
}

} // namespace

// The override wins whenever it holds a value, even when that value is false; otherwise the
// permission is looked up afresh on each call.
bool LSLivestockWrite()
{
    return SwitchedWrite() ? *SwitchedWrite() : PermissionWrite();
}

// The override stays in force until it is cleared or replaced, so a caller that sets it for a
// while has to put the earlier state back.
void SetLSLivestockWrite(bool Value)
{
    SwitchedWrite() = Value;
}

// Returns to the permission lookup, which is different from setting false: false would refuse
// writing to a user who has the right.
void ClearLSLivestockWrite()
{
    SwitchedWrite().reset();
}


// Goes through a registry entry, so this unit needs no direct link to the wizard's form. With
// nothing registered the result is false, the same as a wizard that was not saved.
bool ShowLSWizard(const TLSWizardRequest &Request)
{
    return Registry::Entry<TShowLSWizard>() ? Registry::Entry<TShowLSWizard>()(Request) : false;
}

// Tests for the registered function without calling it, which lets a caller tell a missing wizard
// from a cancelled one.
bool LSWizardAvailable()
{
    return static_cast<bool>(Registry::Entry<TShowLSWizard>());
}


// Leaves Date untouched and returns false when no selection function is registered, so Date may be
// used only after a true result.
bool GetSelectedDiaryDate(TDateTime &Date)
{
    return Registry::Entry<TSelectedDiaryDate>() && Registry::Entry<TSelectedDiaryDate>()(Date);
}

// Finds the real kind behind an entry of kind 44, which can stand for attributes saved along with
// another activity. The other kinds pass through unchanged. The five candidates are numbered by
// Ord and the lowest one that is not null wins: a job with rows in LS_Moves but none in LS_Splits
// or LS_MobStats, and no activity on its LS_MobRecs rows, yields 1153 and so kind 24.
int ResolveLSJobRecsID(int RecsID, int JobNo)
{
    if (RecsID != 44)
        return RecsID;
    const QString client = QString::number(AppContext::CurrentClientID), job = QString::number(JobNo);
    const QString where = QStringLiteral("ClientID = %1 AND JobNo = %2").arg(client, job);
    // The first of: a statistics row's activity, an activity record's, a split, a plain movement, a weaning.
    const QString sql =
        QStringLiteral(
            "SELECT Activity FROM (SELECT 1 AS Ord, (SELECT First(ActivityID) FROM LS_MobStats WHERE %1 AND ActivityID "
            "IS "
            "NOT NULL) AS Activity UNION ALL SELECT 2, (SELECT First(ActivityID) FROM LS_MobRecs WHERE %1 AND "
            "ActivityID IS NOT NULL) UNION ALL SELECT 3, IIf(EXISTS (SELECT JobNo FROM LS_Splits WHERE %1), 1176, "
            "NULL) "
            "UNION ALL SELECT 4, IIf(EXISTS (SELECT JobNo FROM LS_Moves WHERE %1) AND NOT EXISTS (SELECT JobNo FROM "
            "LS_Splits WHERE %1) AND NOT EXISTS (SELECT JobNo FROM LS_MobStats WHERE %1), 1153, NULL) UNION ALL "
            "SELECT 5, IIf(EXISTS (SELECT JobNo FROM LS_Weanings WHERE %1), 1186, NULL)) AS A WHERE Activity IS NOT "
            "NULL ORDER BY Ord")
            .arg(where);
    // Opened so that a database error is raised again to the caller instead of looking like a job
    // without activity.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    // No row means that none of the candidates applied, and the entry stays kind 44.
    return q->Eof() ? RecsID : ActivityToRecsID(q->Field(0)->AsInteger());
}

// Several rows of a job may carry a number; the order by AutoID makes the choice stable, with the
// earliest row first.
QString GetJobNationalLivestockNumber(int JobNo)
{
    return StringOf(QStringLiteral("SELECT NationalLivestockNumber FROM LS_MobStats WHERE JobNo = %1 "
                                   "AND NationalLivestockNumber IS NOT NULL ORDER BY AutoID")
                        .arg(JobNo),
                    QString());
}

// Takes the greatest DamTally per dam mob and paddock before summing, because the same dams can be
// repeated on several rows. Rows of 100 and 100 for one mob and paddock and 50 for another give
// 150, not 250.
int GetJobDamTally(int JobNo)
{
    return dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Sum(M) FROM (SELECT Max(DamTally) AS M FROM LS_MobStats "
                                                   "WHERE JobNo = %1 GROUP BY DamMobID, PdkID) AS G")
                                        .arg(JobNo),
                                    0);
}

// Fills the shared wizard data from the diary row. Entry must have the JobNo and Sequence columns,
// which EditLSDiaryEntry checks beforehand; TheTime, TheDate and SelectByIAR may be missing. An
// invalid job number is refused before any shared value is changed.
void SetLSEditingData(TDataSet *Entry, int RecsID)
{
    TLSWizardData &w = LSJobServices::LSWizardData();
    const int jobNo = Entry->FieldByName(QStringLiteral("JobNo"))->AsInteger();
    if (!LSJobServices::IsValidRecordID(jobNo))
        Refuse(QStringLiteral("Error: Invalid Job Number ... Process Terminated."));
    // A row without a valid sequence takes the job number as its place in the day's order, and the
    // same value becomes the original sequence below.
    int sequence = Entry->FieldByName(QStringLiteral("Sequence"))->AsInteger();
    if (!LSJobServices::IsValidRecordID(sequence))
        sequence = jobNo;
    // A dataset without a time column gets 0.5, which is midday as a fraction of a day.
    TField *time = Entry->FindField(QStringLiteral("TheTime"));
    LSJobServices::LSEditJobTime = time ? time->AsFloat() : 0.5;
    // The row's own date is preferred; the date selected in the diary is the substitute when the
    // dataset has no such column, and without either the edit is refused.
    if (TField *date = Entry->FindField(QStringLiteral("TheDate"))) {
        LSJobServices::LSEditJobDate = date->AsFloat();
    } else {
        TDateTime selected = 0;
        if (!GetSelectedDiaryDate(selected))
            Refuse(QStringLiteral("Error: Unable to Retrieve Job Date from Diary Entry ... Process Terminated."));
        LSJobServices::LSEditJobDate = selected;
    }
    w.SetJobDate(LSJobServices::LSEditJobDate);
    // The original date starts equal to the job date. SetupLSEdit compares the two to see whether
    // the job was moved later, so both must be set here or a stale date from an earlier job would
    // count as a move.
    w.SetOriginalJobDate(LSJobServices::LSEditJobDate);
    w.SetJobTime(LSJobServices::LSEditJobTime);
    w.JobNo = jobNo;
    w.SetSequence(sequence);
    w.OriginalSequence = sequence;
    w.IsEdit = true;
    w.LoadState = 0;
    w.ImportFromCSV = false;
    // Looked up for kind 26 on a cattle station and emptied otherwise, so that a number from the
    // job edited before does not linger.
    w.NationalLivestockNumber =
        RecsID == 26 && LSSettings::IsCattleStation() ? GetJobNationalLivestockNumber(jobNo) : QString();
    TField *iar = Entry->FindField(QStringLiteral("SelectByIAR"));
    w.SelectByIAR = iar && iar->AsBoolean();
}

// Returns true when the wizard was saved and the job changed. An unsuitable dataset throws, while
// a failure in reading the job's values is displayed and returns false.
bool EditLSDiaryEntry(TDataSet *Entry, int RecsID)
{
    TLSWizardData &w = LSJobServices::LSWizardData();
    // Cleared before the checks, so that a refused entry does not leave the result of an earlier
    // edit behind.
    w.JobChanged = false;
    w.EntryRowCount = 0;
    w.IsInsert = false;
    assert(Entry);
    if (!dynamic_cast<TovTable *>(Entry) && !dynamic_cast<TovQuery *>(Entry))
        Refuse(QStringLiteral("Error: Unknown data class ... Process Terminated.") + Entry->Name());
    // Both columns are tested here because SetLSEditingData and the line that resolves the kind
    // read them without a test. The dataset is closed before the refusal is thrown.
    if (!Entry->FindField(QStringLiteral("JobNo"))) {
        Entry->Close();
        Refuse(QStringLiteral("Error: Job Number does not exist ... Process Terminated."));
    }
    if (!Entry->FindField(QStringLiteral("Sequence"))) {
        Entry->Close();
        Refuse(QStringLiteral("Error: Sequence does not exist ... Process Terminated."));
    }
    // The kind is settled before the shared data is filled, since the national livestock number
    // depends on it, as do the write check, the wizard request and the list refresh further down.
    RecsID = ResolveLSJobRecsID(RecsID, Entry->FieldByName(QStringLiteral("JobNo"))->AsInteger());
    try {
        SetLSEditingData(Entry, RecsID);
    } catch (...) {
        // The failure may have come after IsEdit was set, so the flag is taken back before the
        // error is displayed.
        w.IsEdit = false;
        w.JobChanged = false;
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error Setting default Editing Data ... Process Terminated.\n\n") +
                                  CannotEditNotice);
        return false;
    }

    // The earlier override is kept, empty or not, so that an edit started while another override
    // is active gives that one back.
    const std::optional<bool> before = SwitchedWrite();
    const bool write = PermissionWrite();
    // The kinds that may be saved from the wizard: 23 to 42, 44 to 46 and 48. Kind 43 or 47
    // therefore opens without write access even for a user who has the permission.
    const bool kindWritable = (RecsID >= 23 && RecsID <= 42) || (RecsID >= 44 && RecsID <= 46) || RecsID == 48;
    SetLSLivestockWrite(write);
    w.CanWrite = write && kindWritable;
    // Puts the shared state back when the function is left, also when the wizard throws. It holds
    // the resolved kind, so an entry that came in as 44 but turned out to be a movement marks list
    // 24 as changed.
    struct TRestore {
        std::optional<bool> Before;
        int RecsID;
        ~TRestore()
        {
            SwitchedWrite() = Before;
            Global::RefreshActiveForm(false);
            ListRefresh::MarkListChanged(static_cast<unsigned char>(RecsID));
            TLSWizardData &w = LSJobServices::LSWizardData();
            w.IsEdit = false;
            w.JobChanged = false;
        }
    } restore{before, RecsID};
    // Date and time come from the values SetLSEditingData has just stored, not from the dataset
    // again.
    TLSWizardRequest request;
    request.Date = LSJobServices::LSEditJobDate;
    request.RecordKind = RecsID;
    request.Time = LSJobServices::LSEditJobTime;
    const bool saved = ShowLSWizard(request);
    // The result is worked out before the destructor of restore clears JobChanged, so the flag is
    // still the wizard's here.
    return saved && w.JobChanged;
}

// ---------------------------------------------------------------------------------------------------------------
// SetupLSEdit

namespace {

// Gives the row table the alias T, paddocks P and mobs M, which the queries below rely on. The
// left joins keep a saved row whose paddock or mob is not found. Paddocks are matched on client as
// well as on ID.
QString MobPdkJoins(const QString &Table, const QString &PdkColumn)
{
    return QStringLiteral("(%1 AS T LEFT JOIN LSPaddockList AS P ON (T.%2 = P.PdkID AND T.ClientID = P.ClientID)) "
                          "LEFT JOIN LS_MobsList AS M ON T.MobID = M.MobID")
        .arg(Table, PdkColumn);
}

// The saved rows of the job for the kind (main database).
QString SavedRowsSQL(int RecsID, int JobNo)
{
    const QString job = QString::number(JobNo);
    // A row saved without a group, null or empty, shows the mob's nickname in its place.
    const QString group = QStringLiteral("IIf(Nz(T.[Group], '') = '', M.Nickname, T.[Group])");
    switch (RecsID) {
    case 23:
    case 35:
    case 45: {
        // Kind 45 adds its shearing columns as maxima, which need no grouping. The other two kinds
        // add M.CatID as a plain column, so it has to be added to the GROUP BY list too, through
        // the last argument.
        const QString extra = RecsID == 45
                                  ? QStringLiteral(", Max(T.ShearingID) AS ShearingID, Max(T.Labour) AS "
                                                   "LabourCosts, Max(T.RateHd) AS RateHd, Max(T.MobRecsKey) AS "
                                                   "MobRecsKey")
                                  : QStringLiteral(", M.CatID");
        return QStringLiteral("SELECT T.JobNo, T.TheDate, T.MobID, T.PdkID, M.MobCode, %1 AS [Group], P.Farm, P.Pdk, "
                              "Max(T.Tally) AS Tally, Max(T.CurrentMobTally) AS CurrentMobTally%2 FROM %3 WHERE "
                              "T.JobNo = %4 GROUP BY T.JobNo, T.TheDate, T.MobID, T.PdkID, M.MobCode, %1, P.Farm, "
                              "P.Pdk%5 ORDER BY T.PdkID")
            .arg(group, extra, MobPdkJoins(QStringLiteral("LS_MobRecs"), QStringLiteral("PdkID")), job,
                 RecsID == 45 ? QString() : QStringLiteral(", M.CatID"));
    }
    // One row per mob and paddock left: the heads moved to different paddocks are summed, so 60
    // and 40 sent from one paddock to two come back as 100. The attributes are read for the
    // destination paddock with the highest ID. FromPdkID is renamed PdkID so that the row loop can
    // treat it like the other kinds.
    case 24:
        return QStringLiteral(
                   "SELECT T.ClientID, T.TheDate, T.TheTime, T.MobID, T.[Group], T.JobNo, T.Display, T.Sequence, "
                   "T.FromPdkID AS PdkID, P.Pdk, P.Farm, P.DseArea, M.MobCode, M.CatID, Sum(T.Tally) AS Tally, "
                   "(SELECT Max(A.CS) FROM LS_Attributes AS A WHERE A.JobNo = T.JobNo AND A.MobID = T.MobID AND "
                   "A.PdkID = Max(T.ToPdkID)) AS CSin, (SELECT Max(A.DSE) FROM LS_Attributes AS A WHERE A.JobNo = "
                   "T.JobNo AND A.MobID = T.MobID AND A.PdkID = Max(T.ToPdkID)) AS DSE, (SELECT Max(A.BW) FROM "
                   "LS_Attributes AS A WHERE A.JobNo = T.JobNo AND A.MobID = T.MobID AND A.PdkID = Max(T.ToPdkID)) "
                   "AS BodyWgt FROM %1 WHERE T.JobNo = %2 GROUP BY T.ClientID, T.TheDate, T.TheTime, T.MobID, "
                   "T.[Group], T.JobNo, T.Display, T.Sequence, T.FromPdkID, P.Pdk, P.Farm, P.DseArea, M.MobCode, "
                   "M.CatID ORDER BY P.Pdk, M.MobCode")
            .arg(MobPdkJoins(QStringLiteral("LS_Moves"), QStringLiteral("FromPdkID")), job);
    // The embryo counts live in LS_Attributes, matched on job, mob and paddock. The left join
    // keeps a row that has no attributes.
    case 27:
    case 29:
        return QStringLiteral(
                   "SELECT T.*, P.Farm, P.Pdk, P.DseArea, M.MobCode, M.CatID, A.OneEmbryo, A.TwoEmbryos, "
                   "A.ThreeEmbryos, A.FourEmbryos FROM (%1) LEFT JOIN LS_Attributes AS A ON (A.JobNo = "
                   "T.JobNo AND A.MobID = T.MobID AND A.PdkID = T.PdkID) WHERE T.JobNo = %2 ORDER BY T.PdkID")
            .arg(MobPdkJoins(QStringLiteral("LS_MobRecs"), QStringLiteral("PdkID")), job);
    // Births and stillborns are summed per dam mob, SAID and paddock, while DamTally takes the
    // maximum because it repeats on the rows. The dam mob is returned as MobID, so the dams are
    // what gets selected. Rows with paddock -99 are left out.
    case 30:
        return QStringLiteral("SELECT T.JobNo, T.DamMobID AS MobID, T.SAID, T.PdkID, D.CatID, Max(P.Pdk) AS Pdk, "
                              "Max(P.Farm) AS Farm, Max(T.DamTally) AS DamTally, Max(T.Comments) AS MaxOfComments, "
                              "Max(D.MobCode) AS MobCode, Max(T.CurrentMobTally) AS CurrentMobTally, Max(D.Nickname) "
                              "AS [Group], Max(T.MatingID) AS MatingID, Max(T.BirthPdkID) AS BirthPdkID, Sum(T.Births) "
                              "AS Births, Sum(T.StillBorns) AS StillBorns FROM (LS_MobStats AS T LEFT JOIN "
                              "LSPaddockList AS P ON (T.PdkID = P.PdkID AND T.ClientID = P.ClientID)) LEFT JOIN "
                              "LS_MobsList AS D ON T.DamMobID = D.MobID WHERE T.JobNo = %1 AND T.PdkID <> -99 GROUP BY "
                              "T.JobNo, T.DamMobID, T.SAID, T.PdkID, D.CatID ORDER BY T.SAID, T.PdkID")
            .arg(job);
    // The joins are inner ones here: a harvest row whose paddock or mob is not found is left out,
    // unlike in the record queries above.
    case 31:
        // The head and group of each mob as saved, for the mob selection page.
        return QStringLiteral("SELECT T.JobNo, T.TheDate, T.MobID, T.PdkID, M.MobCode, %1 AS [Group], P.Farm, P.Pdk, "
                              "Max(T.Tally) AS Tally, Max(T.CurrentMobTally) AS CurrentMobTally FROM (LS_Harvest AS T "
                              "INNER JOIN LSPaddockList AS P ON (T.PdkID = P.PdkID AND T.ClientID = P.ClientID)) INNER "
                              "JOIN LS_MobsList AS M ON T.MobID = M.MobID WHERE T.JobNo = %2 GROUP BY T.JobNo, "
                              "T.TheDate, T.MobID, T.PdkID, M.MobCode, %1, P.Farm, P.Pdk ORDER BY T.PdkID")
            .arg(group, job);
    case 34:
    case 44:
        return LSDataModule::GetLSData()->JobSQL(QStringLiteral("AttRecsFull"), JobNo);
    // DISTINCT folds split rows that agree in the selected columns, so that a source mob is not
    // listed once for each part. Rows with paddock -99 are left out.
    case 40:
        return QStringLiteral("SELECT DISTINCT T.ClientID, T.TheDate, T.PdkId, P.DseArea, T.Tally, T.JobNo, "
                              "T.Sequence, P.Pdk, P.Farm, M.MobCode, T.MobId, %1 AS [Group], M.CatID, "
                              "M.QMZDescription, M.QMZItemCode, M.SubCatID, M.YearBorn, M.Sex FROM (LS_Splits AS T "
                              "INNER JOIN LS_MobsList AS M ON T.MobId = M.MobID) INNER JOIN LSPaddockList AS P ON "
                              "(T.PdkId = P.PdkID AND T.ClientID = P.ClientID) WHERE T.JobNo = %2 AND T.PdkId <> -99")
            .arg(group, job);
    // A weaning row has no head or group of its own here; both come from LS_StkdPdks for the same
    // job, mob and paddock. A weaning without such a row is not returned.
    case 48:
        return QStringLiteral("SELECT T.PdkID, T.MobID, T.MatingID, M.MobCode, M.CatID, S.[Group], S.Tally, P.Pdk, "
                              "P.Farm FROM ((LS_Weanings AS T INNER JOIN LS_StkdPdks AS S ON (S.JobNo = T.JobNo AND "
                              "S.MobID = T.MobID AND S.PdkID = T.PdkID)) LEFT JOIN LS_MobsList AS M ON T.MobID = "
                              "M.MobID) INNER JOIN LSPaddockList AS P ON (T.PdkID = P.PdkID AND P.ClientID = "
                              "T.ClientID) WHERE T.JobNo = %1")
            .arg(job);
    default:
        break;
    }
    // The remaining kinds use the named job queries of the data module. Kind 33 is among them
    // although IsTradingKind does not count it.
    static const QMap<int, QString> trading = {
        {25, QStringLiteral("SalRecs")},     {26, QStringLiteral("PchRecs")},
        {28, QStringLiteral("Agtrecs")},     {32, QStringLiteral("TrnRecs")},
        {33, QStringLiteral("AlterRecs")},   {36, QStringLiteral("AgtReturnRecs")},
        {37, QStringLiteral("AgtAwayRecs")}, {38, QStringLiteral("QuvoGrpSalesRecs")}};
    if (trading.contains(RecsID))
        return LSDataModule::GetLSData()->JobSQL(trading.value(RecsID), JobNo, QStringLiteral("T.PdkID"));
    // SetupLSEdit builds the query outside its try block, so this reaches its caller instead of
    // being displayed there.
    throw Exception(QStringLiteral("Cannot edit unknown livestock dataset... process terminated."));
}

// Decides whether a job's rows go through the selection work table and whether head is taken
// without its sign. Kind 33 is left out: its saved rows hold several separate tallies.
bool IsTradingKind(int RecsID)
{
    return RecsID == 25 || RecsID == 26 || RecsID == 28 || RecsID == 32 || RecsID == 36 || RecsID == 37 || RecsID == 38;
}

// A missing column reads as 0, so callers can ask for columns that only some kinds have. Where a
// missing column must be told from a zero, HasField is used.
double Num(TDataSet *DS, const QString &Name)
{
    TField *f = DS->FindField(Name);
    return f ? f->AsFloat() : 0;
}

bool HasField(TDataSet *DS, const char *Name)
{
    return DS->FindField(QLatin1String(Name)) != nullptr;
}

// The saved rows of a trading job copied into the pages' selection work table.
void CopyToSelections(int RecsID, TDataSet *Saved)
{
    // Rows of a job loaded earlier must go first, because the pages find a row by a line number
    // that starts at 1 for this job.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM lsMobSelections"));
    TovTable work;
    work.SetDatabaseName(dbUtil::CurrentWorkAlias);
    work.SetTableName(QStringLiteral("lsMobSelections"));
    work.Open();
    int line = 1;
    for (Saved->First(); !Saved->Eof(); Saved->Next(), ++line) {
        try {
            work.Append();
            // Copies by name: a work column is filled when the saved row has a column of the same
            // name. The special cases below then overwrite some of these values, so they must stay
            // after this loop.
            for (int i = 0; i < work.Fields().Count(); ++i) {
                TField *target = work.Field(i);
                // The table assigns AutoID itself; it is brought into line after the row has been
                // posted.
                if (target->FieldName().compare(QLatin1String("AutoID"), Qt::CaseInsensitive) == 0)
                    continue;
                if (TField *source = Saved->FindField(target->FieldName()))
                    target->SetValue(source->Value());
            }
            work.FieldByName(QStringLiteral("LineNo"))->SetValue(Saved->RecNo());
            // The paddock name is called Pdk in the query and Paddock in the work table, so the
            // copy by name misses it.
            if (HasField(Saved, "Pdk"))
                work.FieldByName(QStringLiteral("Paddock"))
                    ->SetValue(Saved->FieldByName(QStringLiteral("Pdk"))->Value());
            // Counts the animals selected individually for this job and SAID, for the two kinds
            // that use it and only with that setting on.
            if ((RecsID == 26 || RecsID == 32) && LSSettings::UseLivestockAndSA())
                work.FieldByName(QStringLiteral("IARTally"))
                    ->SetValue(LSJobServices::CountJobSelectionAnimals(
                        Saved->FieldByName(QStringLiteral("JobNo"))->AsInteger(),
                        static_cast<int>(Num(Saved, QStringLiteral("SAID")))));
            const double tally = Num(Saved, QStringLiteral("Tally"));
            const double misc = Num(Saved, QStringLiteral("MiscCosts"));
            TField *cost = work.FieldByName(QStringLiteral("CostPerHead"));
            const double savedCost = Num(Saved, QStringLiteral("CostPerHead"));
            // The sign of the tally gives the direction: above zero the stock arrived, otherwise
            // it left. The saved cost per head includes a share of the miscellaneous costs, which
            // is taken off again so the page shows the price as entered. With a cost of 55, costs
            // of 100 and 20 head, the result is 55 - 5 = 50.
            if (tally > 0) {
                if (RecsID == 26)
                    cost->SetValue(Num(Saved, QStringLiteral("Cost")) - Global::SafeDivide(misc, tally));
                else if (RecsID == 32)
                    cost->SetValue(savedCost - Global::SafeDivide(misc, tally));
                else if (RecsID == 36) {
                    // Returned stock is shown under the mob it came from, so the two mob IDs
                    // change places. The old ID is kept before it is overwritten, and the code is
                    // looked up after the exchange so that it belongs to the new MobID.
                    const QVariant mob = work.FieldByName(QStringLiteral("MobID"))->Value();
                    work.FieldByName(QStringLiteral("MobID"))
                        ->SetValue(Saved->FieldByName(QStringLiteral("NewMobId"))->Value());
                    work.FieldByName(QStringLiteral("NewMobID"))->SetValue(mob);
                    work.FieldByName(QStringLiteral("MobCode"))
                        ->SetValue(StringOf(QStringLiteral("SELECT MobCode FROM LS_MobsList WHERE MobID = %1")
                                                .arg(work.FieldByName(QStringLiteral("MobID"))->AsInteger()),
                                            QString()));
                    // Turns the cost of the whole stay into a weekly rate. A cost of 22 with costs
                    // of 40 on 20 head over 28 days gives (22 - 2) / 28 * 7 = 5.
                    cost->SetValue(Global::SafeDivide(savedCost - Global::SafeDivide(misc, tally),
                                                      Num(Saved, QStringLiteral("TotalDays"))) *
                                   7);
                }
            } else {
                // The page works with a positive head count, so the sign of a departure is dropped
                // in the work table.
                work.FieldByName(QStringLiteral("Tally"))->SetValue(std::abs(tally));
                const double head = std::abs(tally);
                // Kind 28 takes off the share of miscellaneous income and turns the rest into a
                // weekly rate, kind 37 starts from zero and kind 32 takes off the share of costs.
                // The other kinds keep what the copy by name gave them.
                if (RecsID == 28)
                    cost->SetValue(Global::SafeDivide(
                                       savedCost - Global::SafeDivide(Num(Saved, QStringLiteral("MiscIncome")), head),
                                       Num(Saved, QStringLiteral("TotalDays"))) *
                                   7);
                else if (RecsID == 37)
                    cost->SetValue(0);
                else if (RecsID == 32)
                    cost->SetValue(savedCost - Global::SafeDivide(misc, head));
            }
            // Overwrites whatever the copy by name may have put here.
            work.FieldByName(QStringLiteral("IncomePerHead"))->SetValue(0);
            work.Post();
            // The pages find a row by its line number: the table was emptied, so number it from 1.
            const int assigned = work.FieldByName(QStringLiteral("AutoID"))->AsInteger();
            // If the table gives the first row the number 57, it becomes 1. This can only follow
            // the Post, as the assigned number is read from the posted row.
            if (assigned != line)
                dbUtil::ExecWorkSQL(
                    QStringLiteral("UPDATE lsMobSelections SET AutoID = %1 WHERE AutoID = %2").arg(line).arg(assigned));
        } catch (...) {
            Errors::ShowErrorTrapDataSet(std::current_exception(), &work,
                                         QStringLiteral("Error loading Livestock Information into work table..."));
            // The error has been displayed with its dataset, so it is replaced by the silent
            // exception, which SetupLSEdit turns into a failed result without a second message.
            throw EAbort();
        }
    }
}

// Returns paddock and mob by position, field 0 and field 1, because the paddock column's name
// differs: kind 24 uses the paddock the stock left. Kinds not listed are looked up in ls_mobstats.
QString FarmOfJobSQL(int RecsID, int JobNo)
{
    QString table = QStringLiteral("ls_mobstats"), column = QStringLiteral("PdkID");
    switch (RecsID) {
    case 23:
    case 27:
    case 29:
    case 35:
    case 45:
        table = QStringLiteral("ls_mobrecs");
        break;
    case 24:
        table = QStringLiteral("ls_moves"), column = QStringLiteral("FromPdkID");
        break;
    case 31:
        table = QStringLiteral("ls_Harvest");
        break;
    case 34:
    case 44:
        table = QStringLiteral("ls_stkdpdks");
        break;
    case 40:
        table = QStringLiteral("ls_splits");
        break;
    case 48:
        table = QStringLiteral("ls_Weanings");
        break;
    default:
        break;
    }
    return QStringLiteral("SELECT %1, MobID FROM %2 WHERE JobNo = %3").arg(column, table).arg(JobNo);
}

// Ignores case. A text that is not found gives the first item, and -1 is returned only for an
// empty list, so an index of 0 or more can be used on the list directly.
int IndexOf(const QStringList &Items, const QString &Text)
{
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i].compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return Items.isEmpty() ? -1 : 0;
}

// Builds the list of mobs the user can choose from at the job's date and sequence. ValueShown
// matters for kinds 34 and 44 only, WeaningMatingID for kind 48 only, and Saved is read for kind
// 33 only.
LSStockingQueries::TMobPdkList FillList(int RecsID, const QString &Farm, const QString &Category, int ValueShown,
                                        int WeaningMatingID, TDataSet *Saved)
{
    using namespace LSStockingQueries;
    TLSWizardData &w = LSJobServices::LSWizardData();
    const TDateTime date = w.GetJobDate(), time = w.GetJobTime();
    const int seq = w.Sequence();
    const bool quvo = LSSettings::IsQuvoClient();
    switch (RecsID) {
    case 23:
    case 35:
    case 45:
    case 31:
        return FillMobPdkListAtDate(mtOutline, Farm, Category, true, date, time, seq, 0, false, false, false, false, 0,
                                    0);
    case 24:
    case 36:
        return FillMobPdkListAtDate(mtOutline, Farm, Category, false, date, time, seq, 0, false, false, false, false, 0,
                                    0);
    case 25:
    case 32:
    case 38:
    case 40:
        return FillMobPdkListAtDate(mtOutline, Farm, Category, false, date, time, seq, 0, true, true, false, false, 0,
                                    0);
    case 37:
        return FillMobPdkListAtDate(mtOutline, Farm, Category, false, date, time, seq, 0, false, true, false, false, 0,
                                    0);
    case 28:
        return FillAgistedMobPdkList(mtOutline, Farm, Category, false, date, seq, 0, false);
    case 27:
    case 29:
    case 30:
        return FillBreederMobPdkList(mtOutline, Farm, Category, false, date, seq, 0, true, quvo);
    case 33:
        if (Saved->FindField(QStringLiteral("ActivityID")) &&
            Saved->FieldByName(QStringLiteral("ActivityID"))->AsInteger() == 1175)
            return {}; // the estimated-deaths grid lists the job's own rows
        return FillMobPdkListAtDate(mtOutline, Farm, Category, false, date, time, seq, 0, true, true, false, false, 0,
                                    0);
    case 34:
    case 44:
        return FillMobPdkListAtDate(mtOutline, Farm, Category, false, date, time, seq, ValueShown, false, false, false,
                                    false, 0, 0);
    case 48:
        return FillFemaleMobPdkList(mtOutline, Farm, Category, false, date, seq, 0, false, quvo, WeaningMatingID);
    // Kind 26 ends here: its outline has no listed mobs and is made from the saved rows alone.
    default:
        return {};
    }
}

} // namespace

// Loads a job into the page's list: saved rows, farm and category choice, the available mobs, then
// the saved rows laid over them. The request tells which combo boxes and which kind of list the
// page has. The shared wizard data must already hold date, time and sequence. Result lists may be
// partly filled when OK is false.
TLSEditResult SetupLSEdit(const TLSEditRequest &Request)
{
    TLSEditResult result;
    TLSWizardData &w = LSJobServices::LSWizardData();
    const int recsID = Request.RecsID;
    // A job number of 0 in the request means the job the wizard is editing.
    const int jobNo = Request.JobNo ? Request.JobNo : w.JobNo;
    Global::BeginBusyCursor();
    TDatabase *db = dbUtil::MainDatabaseObject();
    bool ownTransaction = false;
    // Runs on every way out, including the exception for an unknown kind. Own is a reference, so
    // the destructor sees a transaction started later. It is rolled back and not committed,
    // because the job is removed only to work out the stock without it.
    struct TEnd {
        TDatabase *DB;
        bool &Own;
        ~TEnd()
        {
            if (Own && DB->InTransaction())
                DB->Rollback();
            Global::EndBusyCursor();
        }
    } end{db, ownTransaction};

    const QString sql = SavedRowsSQL(recsID, jobNo); // an unknown kind raises to the caller
    try {
        // Opened before the job's rows may be deleted below; a query run after that would not find
        // them. The same dataset serves the work table, the estimated-deaths test and the row
        // loop.
        std::unique_ptr<TovQuery> saved = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        if (IsTradingKind(recsID)) {
            // For kind 36 the supplier also stands in for the paddock when the mob's tally is
            // looked up in the row loop.
            w.SupplierID = dbUtil::GetSQLIntegerDef(
                QStringLiteral("SELECT Max(SupplierID) FROM ls_mobstats WHERE JobNo = %1 AND ClientID = %2")
                    .arg(jobNo)
                    .arg(AppContext::CurrentClientID),
                0);
            CopyToSelections(recsID, saved.get());
        }

        // The farm of the job's first paddock that is not the yards, and the category of its first mob.
        std::unique_ptr<TovQuery> first = dbUtil::OpenQuery(FarmOfJobSQL(recsID, jobNo), dbUtil::ooReRaise);
        QString farm, category;
        for (first->First(); !first->Eof(); first->Next()) {
            // The search goes on to the next mob while the category is still empty, so a first mob
            // without one does not decide the matter.
            if (category.isEmpty())
                category = StringOf(QStringLiteral("SELECT C.Category FROM LS_MobsList AS M INNER JOIN LS_Categories "
                                                   "AS C ON M.CatID = C.CatID WHERE M.MobID = %1")
                                        .arg(first->Field(1)->AsInteger()),
                                    QString());
            if (farm.isEmpty() && first->Field(0)->AsInteger() != -1)
                farm = StringOf(
                    QStringLiteral("SELECT Farm FROM LSPaddockList WHERE PdkID = %1").arg(first->Field(0)->AsInteger()),
                    QString());
        }
        // An index is set only for a combo box the page has. A farm or category that is not among
        // the items selects the first one.
        if (Request.HasFarmCombo)
            result.FarmIndex = IndexOf(Request.FarmItems, farm);
        if (Request.HasCategoryCombo)
            result.CategoryIndex = IndexOf(Request.CategoryItems, category);
        // The season of the weaning's mating selects the item. The test for an empty list keeps
        // the index at its initial value instead of -1.
        if (Request.HasMatingCombo && recsID == 48 && !Request.MatingItems.isEmpty()) {
            const QString season = StringOf(
                QStringLiteral("SELECT S.MatingSeason FROM LS_Weanings AS W INNER JOIN LS_MatingSeasons AS S ON "
                               "W.MatingID = S.MatingID WHERE W.JobNo = %1")
                    .arg(jobNo),
                QString());
            result.MatingIndex = IndexOf(Request.MatingItems, season);
        }
        // From here on the combo boxes decide what is listed, not the job: a job whose category is
        // not among the items is listed under the first item. Without a usable farm index, all
        // farms are listed.
        const QString farmText =
            result.FarmIndex >= 0 ? Request.FarmItems.at(result.FarmIndex) : LSStockingQueries::AllFarmsMarker;
        category = result.CategoryIndex >= 0 ? Request.CategoryItems.at(result.CategoryIndex) : QString();
        // For these kinds a blank category item means all categories. The others pass the item's
        // text on as it stands.
        static const QSet<int> trimmedCategory = {23, 24, 25, 28, 32, 35, 36, 37, 38, 45};
        if (trimmedCategory.contains(recsID)) {
            category = category.trimmed();
            if (category.isEmpty())
                category = LSStockingQueries::AllCategories;
        }

        // A job moved later lists the mobs as they will be then without it.
        static const QSet<int> stockKinds = {24, 25, 26, 28, 30, 32, 33, 36, 37, 38, 40};
        // Applies to the kinds that change stock numbers, and only when the new date is after the
        // original one. A job moved from 1 May to 10 May would otherwise still count in the
        // numbers between those days.
        if (w.IsEdit && w.GetOriginalJobDate() < w.GetJobDate() && stockKinds.contains(recsID)) {
            LSJobServices::TMobPdkList mobs;
            // Collected before the deletes, which remove the rows that tie these mobs and paddocks
            // to the job.
            LSJobServices::GetMobPdkListForJob(&mobs, jobNo, AppContext::CurrentClientID);
            // Joins a transaction that is already running; ownTransaction then stays false and the
            // deletes are left for that transaction's owner to settle.
            if (!db->InTransaction()) {
                db->StartTransaction();
                ownTransaction = true;
            }
            for (const char *table : {"LS_MobStats", "LS_Splits", "LS_Moves"})
                dbUtil::ExecSQL(QStringLiteral("DELETE FROM %1 WHERE JobNo = %2").arg(QLatin1String(table)).arg(jobNo));
            if (!LSJobServices::RebuildStockNumbersFromDate(0, &mobs, nullptr, w.GetOriginalJobDate(), false, false,
                                                            false))
                throw EAbort(); // the rebuild has reported its failure
        }

        // The estimated-deaths grid lists the category's mobs at the moment; the job's rows then take theirs.
        if (Request.ListKind == elGrid && recsID == 33) {
            // The test reads the current row, so the dataset is put on its first row.
            saved->First();
            if (LSPageSupport::IsEstDeathsEntry(saved.get()))
                result.GridRows =
                    LSPageSupport::FillEstDeathsGrid(w.Sequence(), LSLookups::GetCategoryID(category), w.GetJobDate());
        }
        if (Request.ListKind == elOutline) {
            LSStockingQueries::TMobPdkList list =
                FillList(recsID, farmText, category, Request.ValueShown, Request.WeaningMatingID, saved.get());
            // Listed mobs start unselected and pass their mob object on to the node. The row loop
            // below selects those that belong to the job.
            for (LSStockingQueries::TMobPdkItem &item : list.Items)
                result.Nodes.push_back({item.Text, item.Level, std::move(item.Mob), false});
        }

        // Remembers the paddock heading added last, so that consecutive rows of one paddock that
        // were not listed share a heading.
        QString lastHeading;
        int rows = 0;
        // Each saved row becomes a mob object, adds to the out-values and is then handed to the
        // grid, the outline or the wizard's mobs. The object is moved at the end, so it must be
        // read before that.
        for (saved->First(); !saved->Eof(); saved->Next()) {
            ++rows;
            auto mob = std::make_unique<TMobObj>();
            LSMobObjects::FillMobObjFromDataset(*mob, *saved, w.GetJobDate(), w.GetJobTime());
            // The wizard has one comment for the job; with several rows the last row's text stays.
            if (HasField(saved.get(), "Comments"))
                w.Comments = saved->FieldByName(QStringLiteral("Comments"))->AsString();
            // The head this job accounts for comes from a different column by kind: births for 30,
            // DeathsSA for 33, otherwise the tally, without its sign for trading kinds.
            const double tally = Num(saved.get(), QStringLiteral("Tally"));
            if (IsTradingKind(recsID))
                mob->OriginalTally = static_cast<int>(std::abs(tally));
            else if (recsID == 30)
                mob->OriginalTally = static_cast<int>(Num(saved.get(), QStringLiteral("Births")));
            else if (recsID == 33)
                mob->OriginalTally = static_cast<int>(Num(saved.get(), QStringLiteral("DeathsSA")));
            else
                mob->OriginalTally = static_cast<int>(tally);
            const int tallyPdk = recsID == 36 ? w.SupplierID : mob->PdkID;
            mob->Tally = LSStockingQueries::GetMobTallyBefore(w.Sequence(), tallyPdk, mob->MobID, w.GetJobDate());
            if (IsTradingKind(recsID)) {
                const double head = std::abs(tally);
                // For trading kinds some fields carry other values than their names say: DaysIn
                // holds the head and, for arrivals, BodyWgt the row number. That number matches
                // the line given by CopyToSelections, since both count the same rows from 1.
                mob->DaysIn = head;
                if (recsID == 26 || ((recsID == 28 || recsID == 32 || recsID == 36 || recsID == 37) && tally > 0))
                    mob->BodyWgt = rows;
                const double misc = Num(saved.get(), QStringLiteral("MiscCosts"));
                const double cost = Num(saved.get(), QStringLiteral("CostPerHead"));
                // CSin carries the price per head with the added costs taken off, by much the same
                // rules as the work table. Kind 26 reads it from Cost, the others from
                // CostPerHead.
                if (recsID == 26 && HasField(saved.get(), "Cost"))
                    mob->CSin = Num(saved.get(), QStringLiteral("Cost")) - Global::SafeDivide(misc, head);
                else if (HasField(saved.get(), "CostPerHead")) {
                    // Arrivals of kind 28 keep the saved cost, and departures lose their share of
                    // miscellaneous income. Arrivals of kind 36 are turned into a weekly rate.
                    if (recsID == 28)
                        mob->CSin =
                            tally > 0 ? cost
                                      : cost - Global::SafeDivide(Num(saved.get(), QStringLiteral("MiscIncome")), head);
                    else if (recsID == 36 && tally > 0)
                        mob->CSin = Global::SafeDivide(cost - Global::SafeDivide(misc, head),
                                                       Num(saved.get(), QStringLiteral("TotalDays"))) *
                                    7;
                    else if (recsID == 32 || recsID == 37 || recsID == 36)
                        mob->CSin = cost - Global::SafeDivide(misc, head);
                }
                // The saved row has an average weight, the page needs the total: 450 for 12 head
                // gives 5400.
                if (recsID == 25 || recsID == 38) {
                    mob->TotalWeight = Num(saved.get(), QStringLiteral("AvgWeight")) * head;
                    mob->TotalCost = Num(saved.get(), QStringLiteral("TotCost"));
                }
                // Here the DSE value carries the days of the stay, for arrivals only.
                if (tally > 0 && HasField(saved.get(), "TotalDays"))
                    mob->SetDSE(Num(saved.get(), QStringLiteral("TotalDays")));
            }
            // The tally shown is the one before this job. Code A12, group Wethers and 250 head
            // give "A12 - Wethers [250]"; without a group the dash is dropped too.
            const QString caption = mob->MobCode +
                                    (mob->Group.isEmpty() ? QString() : QStringLiteral(" - ") + mob->Group) +
                                    QStringLiteral(" [") + QString::number(mob->Tally) + u']';
            // Added before the out-values are worked out, because kinds 27 and 29 multiply by the
            // running total and need this row in it.
            result.TotalTally += mob->OriginalTally;

            // Out-values of the kind, taken only where the query has the column.
            auto &v = result.Value;
            const auto col = [&](const char *Name) { return Num(saved.get(), QLatin1String(Name)); };
            switch (recsID) {
            case 23:
            case 25:
            case 35:
            case 38:
                // Overwritten on each pass, so the number of rows remains at the end.
                v[1] = rows;
                break;
            case 26:
                v[1] += col("MiscCosts");
                break;
            case 27:
                // Worked out again for each row from the total so far, so the last row leaves the
                // figure for the whole job. With a cost of 2 and tallies of 30 and 20, v[1] is
                // first 60 and then 100.
                v[1] = col("Cost") * result.TotalTally, v[2] = col("RateHd") * result.TotalTally / 100;
                v[3] = col("MatingID"), v[4] = col("MatingGroup");
                break;
            case 28:
            case 32:
            case 36:
            case 37: {
                // Arrivals add their costs; departures count the rows and add theirs.
                const double money = recsID == 28 ? col("MiscIncome") : col("MiscCosts");
                // Slot 1 has two meanings: money for arrivals, the row count for departures.
                // Whoever reads it has to know the direction of the job.
                if (tally > 0)
                    v[1] += money;
                else
                    v[1] = rows, v[2] += money;
                break;
            }
            case 29:
                v[1] = col("Cost") * result.TotalTally, v[4] = col("DueDate");
                // The four counts are summed over the rows first, as the totals after them depend
                // on them.
                v[5] += col("OneEmbryo"), v[6] += col("TwoEmbryos"), v[7] += col("ThreeEmbryos"),
                    v[8] += col("FourEmbryos");
                // v[3] is the sum for more than one embryo and must come before v[2], which adds
                // the single ones. Counts of 40, 25, 5 and 0 give v[3] = 30 and v[2] = 70.
                v[3] = v[6] + v[7] + v[8], v[2] = v[5] + v[3], v[9] = col("MatingID");
                break;
            case 30:
                // The dam tally is a figure for the whole job, so it is fetched once and not added
                // per row; it is asked for again only while it is zero.
                if (v[1] == 0)
                    v[1] = GetJobDamTally(jobNo);
                v[2] += col("StillBorns"), v[3] = col("MatingID");
                break;
            case 31:
                v[1] = col("HarvestID"), v[2] = col("TotalYield"), v[3] = col("UnitPrice");
                break;
            case 33: {
                // The order of the names fixes the slots, DeathsSA in v[1] to Remove in v[10]. A
                // new name in the middle would shift those after it.
                const char *names[] = {"DeathsSA", "DeathsReinst", "RationsSA", "RationsReinst", "LossesSA",
                                       "Found",    "StraysIn",     "StraysOut", "Add",           "Remove"};
                for (int i = 0; i < 10; ++i)
                    v[i + 1] = col(names[i]);
                break;
            }
            case 34:
            case 44:
                v[1] = col("BodyWgt"), v[2] = col("CsIn"), v[3] = col("DSE"), v[4] = rows;
                // Only kind 44 has these further measurements and flags; kind 34 leaves their
                // slots alone.
                if (recsID == 44) {
                    v[5] = col("MinBW"), v[6] = col("MaxBW"), v[7] = col("TallyWeighed"), v[8] = col("WeightNameID");
                    v[11] = col("WOSB"), result.Flag1 = col("IsActual") != 0, result.Flag3 = col("Wet") != 0;
                }
                break;
            case 45:
                v[1] = col("ShearingID"), v[2] = col("LabourCosts"), v[3] = col("MobRecsKey"), v[4] = col("RateHd");
                break;
            case 48:
                v[1] = col("MatingID");
                break;
            default:
                break;
            }
            // Purchases and other arrivals also go to the wizard's own mob list. The condition is
            // the one that put the row number into BodyWgt above.
            const bool toMobs =
                recsID == 26 || ((recsID == 28 || recsID == 32 || recsID == 36 || recsID == 37) && tally > 0);

            if (Request.ListKind == elGrid) {
                mob->DaysIn = -1;
                // A mob already in the grid for the same paddock has its row replaced; otherwise
                // an empty row is appended and filled. The row's address is taken after the
                // append, which may move the rows in memory.
                const int at = LSPickLists::FindMobIDPdkIDInObject(&result.GridRows, mob->MobID, mob->PdkID, 0, 0);
                if (at < 0)
                    result.GridRows.push_back({});
                TLSEditGridRow *row = at < 0 ? &result.GridRows.back() : &result.GridRows[at];
                // The fifth cell is the job's head as a percentage of the mob before it: 5 of 200
                // is shown as "2.500". The cells are filled before the mob object is moved into
                // the row.
                row->Cells = {mob->MobCode,
                              mob->Group,
                              mob->Pdk,
                              QString::number(mob->Tally),
                              QString::asprintf("%.3f", Global::SafeDivide(mob->OriginalTally, mob->Tally) * 100),
                              QString::number(mob->OriginalTally)};
                row->Mob = std::move(mob);
            } else if (Request.ListKind == elOutline) {
                // The search result is used as a position counted from 1, hence the subtraction; a
                // negative result means the mob is not in the list.
                const int item = LSPickLists::FindMobIDPdkIDInObject(&result.Nodes, mob->MobID, mob->PdkID);
                auto node = item < 0 ? result.Nodes.end() : result.Nodes.begin() + (item - 1);
                if (node == result.Nodes.end()) {
                    // A saved mob that was not listed is still shown: it is appended at the end
                    // under a heading for its paddock, so the job's rows do not disappear from the
                    // page.
                    if (mob->Pdk != lastHeading) {
                        lastHeading = mob->Pdk;
                        result.Nodes.push_back({mob->Pdk, 0, nullptr, false});
                    }
                    result.Nodes.push_back({caption, 1, nullptr, true});
                    // Taken again because appending may invalidate the earlier iterator.
                    node = result.Nodes.end() - 1;
                } else {
                    node->Text = caption;
                    // For movements the listed mob's DaysIn is carried over before the saved mob
                    // takes its place.
                    if (recsID == 24 && node->Mob)
                        mob->DaysIn = node->Mob->DaysIn;
                    node->Selected = true;
                }
                // The outline keeps the object itself, so the wizard's list gets a copy, made
                // before the move below.
                if (toMobs)
                    w.Mobs.Add(mob->MobCode, LSMobObjects::CopyMobObject(*mob));
                node->Mob = std::move(mob);
            } else if (toMobs) {
                // The code is copied first, because the object is handed over in the same call
                // that needs it.
                const QString code = mob->MobCode;
                w.Mobs.Add(code, std::move(mob));
            }
        }
        // Reached only when all rows were loaded without an exception.
        result.OK = true;
    } catch (const EAbort &) {
        // Whoever raised this has already reported the failure, so nothing more is displayed.
        result.OK = false;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error loading Livestock Activity Information ..."));
        result.OK = false;
    }
    return result;
}

} // namespace LSEditRecs
