/*
 * Records changes to a mob's tally that are not moves: alterations of one mob, estimated deaths
 * over a category, lines of the quick entry, and stock found again for mobs that stand nowhere.
 * They share one path: a job number and sequence are drawn, a statistics row is written, and the
 * mob is re-stocked by the net change. Causes of death, rations and chosen animals are staged by
 * line number in work tables and read back at the save. The job numbers, the date and the animal
 * lists are shared state of the wizard, so they must be set before a save routine runs. The two
 * wizard posts turn failures into a silent abort, found stock runs its own transaction, and the
 * quick entry post leaves both to its caller.
 */
#include "vek/livestock/LSNumberChanges.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/RecsDatasets.h"

#include <cmath>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace LSNumberChanges {

namespace {

// The fallback for a wizard without an operation (OperationID 0). SaveFoundStock uses it in every
// case and writes it into the wizard data as well.
constexpr int kAlterNumbers = 1154;

int Client()
{
    return MultiClient::CurrentClientID;
}

// Runs on the work alias, where the staging tables are. The job tables go through LSBoundSQL
// instead, so the choice of helper decides which database a statement reaches.
void WorkExec(const QString &SQL, const dbUtil::TBoundValues &Values = {})
{
    dbUtil::ExecBoundSQL(SQL, Values, dbUtil::CurrentWorkAlias);
}

std::unique_ptr<TovQuery> WorkOpen(const QString &SQL, const dbUtil::TBoundValues &Values = {})
{
    return dbUtil::OpenBoundQuery(SQL, Values, dbUtil::CurrentWorkAlias);
}

// A null column counts as 0. The value is read as a float and cut toward zero, so the column may
// be of another numeric type than integer.
int IntOf(TovQuery &Q, const char *Name)
{
    TField *f = Q.FieldByName(QLatin1String(Name));
    return f->IsNull() ? 0 : int(f->AsFloat());
}

// Both sides of the notes comparison in IsAlterJobUnchanged pass through here. Trimming keeps
// blank lines at either end from counting as a change, and notes of nothing but blanks come out
// empty, which PostQuickEntryLines tests for.
QString NotesText(const QStringList &Lines)
{
    return Lines.join(QStringLiteral("\r\n")).trimmed();
}

QString StoredNotesText(int JobNo)
{
    TStringList lines;
    PadGlobals::LoadJobNotesText(JobNo, &lines);
    QStringList out;
    for (int i = 0; i < lines.Count(); ++i)
        out << lines.Strings(i);
    return NotesText(out);
}

// The re-stock of a number change: on the mob's own paddock, at the start of the day and with days in 0, as the
// replay re-stocks it, so that a rebuild leaves the row as the save left it.
void Restock(const TMobObj &Mob, int Change, const QString &Group)
{
    // The mob's paddock is given both as the source and as the destination. Change is signed:
    // three estimated deaths arrive as -3, three found animals as 3.
    LSStockingEngine::MoveTheseIn(Mob.PdkID, Mob.PdkID, Mob.MobID, LSWizardData().GetJobDate(), 0, Change, Group,
                                  Mob.DSE, Mob.BodyWgt, Mob.CSin, 0, QStringLiteral("N"), Mob.X, Mob.Y, Mob.Z, 0, 0,
                                  true, 0);
}

// Reports the failure under the routine's name and aborts silently: the wizard then rolls the job back.
template <class F> void InWizardSave(const QString &Routine, F Body)
{
    Global::BeginBusyCursor();
    try {
        // Body may return early, as the posts do for an unchanged job. That return leaves only the
        // lambda, so the busy cursor is still ended below.
        Body();
    } catch (const EAbort &) {
        // An EAbort passes on without a message, since whoever raised it has reported the failure
        // already or wants it silent. Other exceptions are reported once here and then become an
        // EAbort, so that callers see one kind of failure.
        Global::ResetBusyCursor();
        throw;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
        throw EAbort();
    }
    Global::EndBusyCursor();
}

} // namespace

// Fills both the net figures and the separate ones they come from. With 5 deaths and 2 reinstated,
// Deaths is 3, DeathsSA 5 and DeathsReinst 2. The signs differ: rations, deaths and losses are
// positive when the mob shrinks, corrections and strays when it grows. The tally goes in as the
// mob holds it, without the change applied.
LSJobRecords::TMobStatValues StatValues(const TMobObj &Mob, const TNumberCounts &C, const QString &Comments)
{
    LSJobRecords::TMobStatValues v;
    v.Group = Mob.Group;
    v.Comments = Comments;
    v.CurrentMobTally = Mob.Tally;
    v.Corrections = C.Add - C.Remove;
    v.Rations = C.Rations - C.ReinstRations;
    v.Deaths = C.Deaths - C.ReinstDeaths;
    v.Losses = C.Losses - C.Found;
    v.Strays = C.StraysIn - C.StraysRemoved;
    v.Add = C.Add;
    v.Remove = C.Remove;
    v.DeathsSA = C.Deaths;
    v.DeathsReinst = C.ReinstDeaths;
    v.RationsSA = C.Rations;
    v.RationsReinst = C.ReinstRations;
    v.LossesSA = C.Losses;
    v.Found = C.Found;
    v.StraysIn = C.StraysIn;
    v.StraysOut = C.StraysRemoved;
    return v;
}

// ---------------------------------------------------------------------------------------------------------------
// Staging

void ClearStagedDetails()
{
    // Clears the staged details of all lines at once. The animals chosen for quick entry lines are
    // in another table and stay; ClearQuickWorkTables removes those too.
    for (const char *t : {"LSDeathCausesWork", "LSRationDetailsWork", "LSReinstRationDetailsWork"})
        WorkExec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// Empties the whole table, not just LineNo, so after this call the causes of one line only are
// staged. Where several lines must keep their causes side by side, StoreLineCauses is the one to
// call.
void StoreStagedCauses(int LineNo, int JobNo, int MobID, int PdkID, const TStagedCauses &Causes)
{
    WorkExec(QStringLiteral("DELETE FROM LSDeathCausesWork"));
    for (const TStagedCause &c : Causes)
        WorkExec(QStringLiteral("INSERT INTO LSDeathCausesWork (LineNo, ClientID, JobNo, MobID, PdkId, FateID, "
                                "NumberOfDeaths) VALUES (:l, :c, :j, :m, :p, :f, :n)"),
                 {{QStringLiteral("l"), LineNo},
                  {QStringLiteral("c"), Client()},
                  {QStringLiteral("j"), JobNo},
                  {QStringLiteral("m"), MobID},
                  {QStringLiteral("p"), PdkID},
                  {QStringLiteral("f"), c.FateID},
                  {QStringLiteral("n"), c.NumberOfDeaths}});
}

// The order matters to the callers: SaveAnimalAlterations and SaveLineAnimals give dead animals
// the first cause of this list, which is therefore the one with the lowest FateID.
TStagedCauses StagedCauses(int LineNo)
{
    TStagedCauses out;
    std::unique_ptr<TovQuery> q =
        WorkOpen(QStringLiteral("SELECT FateID, NumberOfDeaths FROM LSDeathCausesWork WHERE LineNo = :l ORDER BY "
                                "FateID"),
                 {{QStringLiteral("l"), LineNo}});
    for (q->First(); !q->Eof(); q->Next())
        out << TStagedCause{q->Field(0)->AsInteger(), q->Field(1)->AsInteger()};
    return out;
}

// Reads the stored causes of one mob in one paddock, in the order they were written. The result
// has the same form as the staged causes, so it can be handed straight to StoreStagedCauses when a
// job is edited.
TStagedCauses LoadJobDeathCauses(int JobNo, int MobID, int PdkID)
{
    TStagedCauses out;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT FateID, NumberOfDeaths FROM LS_DeathCauses WHERE ClientID = :c AND JobNo = :j AND "
                       "MobID = :m AND PdkID = :p ORDER BY AutoRecID"),
        {{QStringLiteral("c"), Client()},
         {QStringLiteral("j"), JobNo},
         {QStringLiteral("m"), MobID},
         {QStringLiteral("p"), PdkID}});
    for (q->First(); !q->Eof(); q->Next())
        out << TStagedCause{q->Field(0)->AsInteger(), q->Field(1)->AsInteger()};
    return out;
}

bool JobHasDeathCauses(int JobNo)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT Count(*) FROM LS_DeathCauses WHERE ClientID = :c AND JobNo = :j"),
                         {{QStringLiteral("c"), Client()}, {QStringLiteral("j"), JobNo}});
    // Count(*) gives one row even when nothing matches, so the field can be read without a test
    // for an empty result.
    return q->Field(0)->AsInteger() > 0;
}

int StageJobRationDetails(int JobNo, int MobID, int PdkID, bool Reinstated)
{
    const QString table = Reinstated ? QStringLiteral("LS_ReinstRationDetails") : QStringLiteral("LS_RationDetails");
    const QString work =
        Reinstated ? QStringLiteral("LSReinstRationDetailsWork") : QStringLiteral("LSRationDetailsWork");
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Purpose, EmployeeID, NumberOfDeaths FROM %1 WHERE ClientID = :c AND JobNo = :j AND "
                       "MobID = :m AND PdkID = :p ORDER BY AutoRecID")
            .arg(table),
        {{QStringLiteral("c"), Client()},
         {QStringLiteral("j"), JobNo},
         {QStringLiteral("m"), MobID},
         {QStringLiteral("p"), PdkID}});
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next(), ++rows)
        WorkExec(QStringLiteral("INSERT INTO %1 (LineNo, ClientID, JobNo, MobID, PdkId, Purpose, EmployeeID, "
                                "NumberOfDeaths) VALUES (0, :c, :j, :m, :p, :u, :e, :n)")
                     .arg(work),
                 {{QStringLiteral("c"), Client()},
                  {QStringLiteral("j"), JobNo},
                  {QStringLiteral("m"), MobID},
                  {QStringLiteral("p"), PdkID},
                  {QStringLiteral("u"), q->Field(0)->AsString()},
                  {QStringLiteral("e"), q->Field(1)->AsInteger()},
                  {QStringLiteral("n"), q->Field(2)->AsInteger()}});
    return rows;
}

int GetJobDetailTotal(TDetailTable Table, int JobNo)
{
    // A job not yet saved has no number and so no details.
    if (JobNo < 1)
        return 0;
    // Indexed by TDetailTable, so the order of the names must follow the order of that
    // enumeration.
    static const char *const names[] = {"LS_DeathCauses", "LS_RationDetails", "LS_ReinstRationDetails"};
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Sum(NumberOfDeaths) FROM %1 WHERE JobNo = :j").arg(QLatin1String(names[Table])),
        {{QStringLiteral("j"), JobNo}});
    // Sum over no rows is null and not 0, hence the test.
    return q->Field(0)->IsNull() ? 0 : int(q->Field(0)->AsFloat());
}

// Replaces the causes of the job by those staged under LineNo, so a repeated call leaves the same
// rows. The delete goes by the job number alone: causes written for the job from another line go
// too. With no deaths left it stops after the delete, and causes still staged from an earlier
// figure are not stored.
void SaveJobDeathCauses(int JobNo, int LineNo, int Deaths)
{
    LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_DeathCauses WHERE JobNo = :j"), {{QStringLiteral("j"), JobNo}});
    if (Deaths <= 0)
        return;
    std::unique_ptr<TovQuery> staged =
        WorkOpen(QStringLiteral("SELECT MobID, PdkId, FateID, NumberOfDeaths FROM LSDeathCausesWork WHERE LineNo = :l"),
                 {{QStringLiteral("l"), LineNo}});
    // The mob and paddock are taken from the staged rows, so they must have been staged with the
    // right ones; the caller's mob is not consulted here.
    for (staged->First(); !staged->Eof(); staged->Next())
        LSBoundSQL::Insert(QStringLiteral("LS_DeathCauses"),
                           {{QStringLiteral("ClientID"), Client()},
                            {QStringLiteral("JobNo"), JobNo},
                            {QStringLiteral("MobID"), staged->Field(0)->AsInteger()},
                            {QStringLiteral("PdkID"), staged->Field(1)->AsInteger()},
                            {QStringLiteral("FateID"), staged->Field(2)->AsInteger()},
                            {QStringLiteral("NumberOfDeaths"), staged->Field(3)->AsInteger()}});
}

// ---------------------------------------------------------------------------------------------------------------
// Alter mob numbers

bool IsAlterJobUnchanged(int JobNo, const TMobObj &Mob, const TNumberCounts &C, const QString &CauseText,
                         const QStringList &Notes)
{
    const TLSWizardData &w = LSWizardData();
    // A new date moves the stocking rows even when all figures are equal, so the job has to be
    // written again.
    if (w.GetJobDate() != w.GetOriginalJobDate())
        return false;
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT * FROM LS_MobStats WHERE ClientID = :c AND JobNo = :j ORDER BY AutoID"),
                         {{QStringLiteral("c"), Client()}, {QStringLiteral("j"), JobNo}});
    // Without a statistics row there is nothing to compare with, and the job counts as changed.
    // When there are several, the first one written is compared.
    if (q->IsEmpty())
        return false;
    // Compares the separate figures, not the net ones: 5 deaths with 2 reinstated and 3 plain
    // deaths both give a net 3, yet they are different entries.
    TNumberCounts stored;
    stored.Add = IntOf(*q, "Add");
    stored.Remove = IntOf(*q, "Remove");
    stored.Deaths = IntOf(*q, "DeathsSA");
    stored.ReinstDeaths = IntOf(*q, "DeathsReinst");
    stored.Rations = IntOf(*q, "RationsSA");
    stored.ReinstRations = IntOf(*q, "RationsReinst");
    stored.Losses = IntOf(*q, "LossesSA");
    stored.Found = IntOf(*q, "Found");
    stored.StraysIn = IntOf(*q, "StraysIn");
    stored.StraysRemoved = IntOf(*q, "StraysOut");
    return IntOf(*q, "MobID") == Mob.MobID && IntOf(*q, "PdkID") == Mob.PdkID && stored == C &&
           q->FieldByName(QStringLiteral("Comments"))->AsString() == CauseText &&
           StoredNotesText(JobNo) == NotesText(Notes);
}

// Saves the alteration of one mob: first the animals, then for an edited job either the early way
// out or the deletion of the old job, then the statistics row, the re-stock and the causes. An
// exception at any step reaches the caller as EAbort.
void PostAlterNumbers(const TMobObj &Mob, const TNumberCounts &C, const QString &CauseText, const QStringList &Notes)
{
    TLSWizardData &w = LSWizardData();
    InWizardSave(QStringLiteral("Error occurred in Alter Mob Numbers PanelPost, please report"), [&] {
        // The animals are saved ahead of the comparison because the choice of animals may change
        // while the numbers stay the same. Their rows carry the job number and sequence, so these
        // have to be there first.
        if (LSPageSupport::IsAnimalMode()) {
            w.AllocateJobNumbers();
            SaveAnimalAlterations();
        }
        if (w.IsEdit) {
            if (IsAlterJobUnchanged(w.JobNo, Mob, C, CauseText, Notes)) {
                w.EntryRowCount = 1;
                // The comparison sees the text of the causes but not the staged rows behind it, so
                // these are written again even for an unchanged job. The statistics row and the
                // stocking are left alone.
                SaveJobDeathCauses(w.JobNo, 0, C.Deaths);
                return;
            }
            // The shell's own report names the failure; the job is rolled back whole.
            if (!LSJobServices::DeleteLSJob(w.JobNo, Client()))
                throw EAbort();
        }
        // Needed here too, because the call above runs only with individual animals.
        w.AllocateJobNumbers();
        LSJobRecords::UpdateMobStatistics(w.JobNo, w.Sequence(), w.OperationID ? w.OperationID : kAlterNumbers,
                                          w.GetJobDate(), Mob.MobID, Mob.PdkID, StatValues(Mob, C, CauseText));
        Restock(Mob, C.Change(), Mob.Group);
        w.EntryRowCount = 1;
        w.JobChanged = true;
        SaveJobDeathCauses(w.JobNo, 0, C.Deaths);
    });
}

// Writes the individual side of an alteration. The kinds are 0 added, 1 removed, 2 death, 3
// reinstated death, 4 ration, 5 reinstated ration, 6 lost and 7 found; a higher value means the
// animal is not adjusted. An adjusted animal gets a job row, a new status and a whereabouts row.
// One the edited job had adjusted, but which no longer is, gets its former status back.
void SaveAnimalAlterations()
{
    TLSWizardData &w = LSWizardData();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    TStringList &stored = LSJobAnimals::JobAnimals();
    const TDateTime date = w.GetJobDate();
    const bool edit = w.IsEdit;
    const TStagedCauses causes = StagedCauses(0);
    // All animals that die in this job share one fate, the first staged cause, or 0 when no cause
    // is staged.
    const int fate = causes.isEmpty() ? 0 : causes.first().FateID;
    for (int i = 0; i < animals.Count(); ++i) {
        auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || a->AnimalID < 1)
            continue;
        const QString key = a->GetAnimalIDText();
        // Stays -1 for a new job, so that neither the deletion of old rows nor the return of a
        // former status can apply to it.
        const int storedAt = edit ? stored.IndexOf(key) : -1;
        const int kind = a->AdjustmentType;
        // The job's earlier rows of this animal go before new ones are written; otherwise an edit
        // would leave it with two sets under one job.
        if (storedAt >= 0)
            LSJobAnimals::DeleteAnimalJobRecords(a->AnimalID, w.JobNo, true, false);
        if (kind <= 7) {
            AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), date, w.OperationID, a->SAID,
                                    QString::number(kind), kind, 0, 0, Client());
            a->FromMobID = a->FromPdkID = 0;
            // The defaults describe an animal leaving: from its own mob and paddock to -9, the
            // place of animals that are dead, eaten or lost. The even-handed opposite is a joining
            // animal (0, 3, 5, 7), which comes from 0 and goes to its ToMobID and ToPdkID with
            // status 0. A removed animal (1) goes to -99 and keeps status 0.
            int fromMob = a->MobID, fromPdk = a->PdkID, toMob = -9, toPdk = -9, status = 0;
            switch (kind) {
            case 0:
            case 3:
            case 5:
            case 7:
                fromMob = fromPdk = 0;
                toMob = a->ToMobID;
                toPdk = a->ToPdkID;
                break;
            case 1:
                toMob = toPdk = -99;
                break;
            case 2:
                status = 3;
                break;
            case 4:
                status = 4;
                break;
            // What is left here is kind 6, lost. Status 3 is dead, 4 ration and 5 lost;
            // PrepareLineAnimals looks for animals by the same values.
            default:
                status = 5;
            }
            Whereabouts::UpdateAnimalStatus(a->AnimalID, toMob, toPdk, status, date, QString(), Client());
            // Only a death sets a fate here, and its date is stored as a whole day without the
            // time.
            if (kind == 2)
                LSBoundSQL::Exec(QStringLiteral("UPDATE SA_AllAnimals SET FateID = :f, FateDate = :d WHERE ClientID "
                                                "= :c AND AnimalID = :a"),
                                 {{QStringLiteral("f"), fate},
                                  {QStringLiteral("d"), double(SysUtils::DateOf(date))},
                                  {QStringLiteral("c"), Client()},
                                  {QStringLiteral("a"), a->AnimalID}});
            Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, date, fromMob, fromPdk,
                                         toMob, toPdk, Client());
        } else if (storedAt >= 0) {
            // No longer adjusted: the status the job took away comes back where the animal stood before it.
            const auto *old = stored.ObjectAs<TAnimalObj>(storedAt);
            // The stored animal's Comments hold the kind the edited job gave it, as text. A
            // missing object or a text that is no number reads as 0, and so is treated as an
            // animal the job had added.
            const int was = old ? old->Comments.trimmed().toInt() : 0;
            TDateTime at = date;
            int mob = 0, pdk = 0;
            Whereabouts::GetAnimalPositionBefore(a->AnimalID, w.Sequence(), at, date, mob, pdk);
            // An animal the job had added belonged to no mob before, so it goes back to -99
            // without a date.
            if (was == 0)
                Whereabouts::UpdateAnimalStatus(a->AnimalID, -99, -99, 0, QVariant(), QString(), Client());
            else
                Whereabouts::UpdateAnimalStatus(a->AnimalID, mob, pdk,
                                                was == 3 ? 3 : was == 5 ? 4 : was == 7 ? 5 : 0, double(at), QString(),
                                                Client());
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Estimated deaths

int EstimatedDeaths(double Percentage, int Tally)
{
    // A hair above the product, so that 2.5 % of 200 is 5 and not 4.999...
    return int(std::trunc(Percentage / 100.0 * Tally + 1e-9));
}

// Compares only the numbers of the mobs in the grid. Changed animals don't show here, which is why
// PostEstimatedDeaths saves them before asking. A change already marked on the wizard, or a new
// date, settles the answer without a query.
bool AreEstDeathsUnchanged(int JobNo, const QList<TEstDeathRow> &Rows)
{
    const TLSWizardData &w = LSWizardData();
    if (w.JobChanged || w.GetJobDate() != w.GetOriginalJobDate())
        return false;
    for (const TEstDeathRow &r : Rows) {
        if (!r.Mob)
            continue;
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT Deaths FROM LS_MobStats WHERE ClientID = :c AND JobNo = :j AND MobID = :m AND "
                           "PdkID = :p"),
            {{QStringLiteral("c"), Client()},
             {QStringLiteral("j"), JobNo},
             {QStringLiteral("m"), r.Mob->MobID},
             {QStringLiteral("p"), r.Mob->PdkID}});
        // The grid lists the whole category: a mob the job did not touch is unchanged while it has no deaths.
        if (q->IsEmpty() ? r.Deaths != 0 : q->Field(0)->AsInteger() != r.Deaths)
            return false;
    }
    return true;
}

// Writes one statistics row and one re-stock for each mob with deaths. An edited job with other
// numbers is deleted as a whole first, so a mob whose deaths were set back to 0 simply gets no new
// row.
void PostEstimatedDeaths(const QList<TEstDeathRow> &Rows)
{
    TLSWizardData &w = LSWizardData();
    InWizardSave(QStringLiteral("Error occurred in Est. Deaths PanelPost event, please report"), [&] {
        // The animals first: an edit whose numbers stay may still change which animals died.
        if (LSPageSupport::IsAnimalMode()) {
            w.AllocateJobNumbers();
            SaveEstimatedDeathAnimals();
        }
        if (w.IsEdit) {
            if (AreEstDeathsUnchanged(w.JobNo, Rows)) {
                w.EntryRowCount = 1;
                return;
            }
            // Nothing new may be written beside an old job that is still there, so a failed
            // deletion ends the save and the caller rolls back.
            if (!LSJobServices::DeleteLSJob(w.JobNo, Client()))
                throw EAbort();
        }
        for (const TEstDeathRow &r : Rows) {
            if (!r.Mob || r.Deaths <= 0)
                continue;
            LSJobRecords::TMobStatValues v;
            v.Group = r.Mob->Group;
            v.CurrentMobTally = r.Mob->Tally;
            // This page has no reinstated deaths, so the net and the separate figure are the same.
            v.Deaths = r.Deaths;
            v.DeathsSA = r.Deaths;
            // Asked for inside the loop, so a grid without any deaths draws no numbers at this
            // point.
            w.AllocateJobNumbers();
            LSJobRecords::UpdateMobStatistics(w.JobNo, w.Sequence(), w.OperationID, w.GetJobDate(), r.Mob->MobID,
                                              r.Mob->PdkID, v);
            Restock(*r.Mob, -r.Deaths, r.Mob->Group);
        }
        // Set to 1 however many mobs were written, and also when none had deaths.
        w.EntryRowCount = 1;
        w.JobChanged = true;
    });
}

// Works in two passes: newly chosen animals become dead under this job, then, for an edited job,
// the animals no longer chosen are brought back. It needs the job number and sequence, and
// JobAnimals must still hold the animals the job had before the edit.
void SaveEstimatedDeathAnimals()
{
    TLSWizardData &w = LSWizardData();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    TStringList &stored = LSJobAnimals::JobAnimals();
    const bool edit = w.IsEdit;
    for (int i = 0; i < animals.Count(); ++i) {
        const auto *a = animals.ObjectAs<TAnimalObj>(i);
        // An animal the edited job already holds keeps its rows and is not written a second time.
        if (!a || !a->Selected || (edit && stored.IndexOf(a->GetAnimalIDText()) >= 0))
            continue;
        AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), w.GetJobDate(), w.OperationID, 0,
                                QStringLiteral("2"), 2, 0, 0, Client());
        Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, w.GetJobDate(), a->MobID,
                                     a->PdkID, -9, -9, Client());
        Whereabouts::UpdateAnimalStatus(a->AnimalID, -9, -9, 3, w.GetJobDate(), QString(), Client());
    }
    if (!edit)
        return;
    // The edited job's dead animals no longer chosen leave it and stand where they stood before it.
    for (int i = 0; i < stored.Count(); ++i) {
        const int id = stored.Strings(i).toInt();
        // An animal that is missing from the wizard's list altogether counts as no longer chosen,
        // just like one that is there but not selected.
        const int at = animals.IndexOf(stored.Strings(i));
        const auto *a = at >= 0 ? animals.ObjectAs<TAnimalObj>(at) : nullptr;
        if (a && a->Selected)
            continue;
        // Has to come before the query below. While the job's own row is there, the latest
        // whereabouts would be the death itself (-9) and not the place the animal stood before.
        LSJobAnimals::DeleteAnimalJobRecords(id, w.JobNo, true, false);
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT TOP 1 ToMobID, ToPdkID, TheDate FROM SA_StkdPdks WHERE AnimalID = :AnimalID ORDER "
                           "BY TheDate DESC, Sequence DESC, AutoRecID DESC"),
            {{QStringLiteral("AnimalID"), id}});
        // With no whereabouts row left the animal has no known place: it gets -99 and no date.
        // Otherwise the latest row gives the mob, the paddock and the date, with equal dates
        // decided by the sequence and then by the record number.
        const bool placed = !q->IsEmpty();
        Whereabouts::UpdateAnimalStatus(id, placed ? q->Field(0)->AsInteger() : -99,
                                        placed ? q->Field(1)->AsInteger() : -99, 0,
                                        placed ? QVariant(q->Field(2)->AsFloat()) : QVariant(),                                            QString(), Client());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Quick entry

int LineNewTally(int MobTally, int Add, int Remove, int RDeaths, int RRations, int Found, int Deaths, int KFD, int KFH,
                 int Lost)
{
    // Reinstated and found animals add, while deaths, both kinds of rations (KFD, KFH) and lost
    // animals take away. A tally of 100 with 5 added, 2 deaths and 1 KFD gives 102. The result may
    // be negative; QuickLineProblem refuses such a line.
    return MobTally + Add - Remove + RDeaths + RRations + Found - Deaths - KFD - KFH - Lost;
}

int NextQuickLineNo()
{
    std::unique_ptr<TovQuery> q = WorkOpen(QStringLiteral("SELECT Max([LineNo]) FROM LS_QuickAdd"));
    return (q->Field(0)->IsNull() ? 0 : q->Field(0)->AsInteger()) + 1;
}

// Also empties the staged details through ClearStagedDetails, and that covers all lines, including
// causes staged by other pages.
void ClearQuickWorkTables()
{
    for (const char *t : {"LS_QuickAdd", "SADeathsQuickADD", "SADeathsQuickAddTot"})
        WorkExec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    ClearStagedDetails();
}

// Removes what hangs on one line: rations, causes and chosen animals. The line itself in
// LS_QuickAdd stays.
void ClearLineDetails(int LineNo)
{
    for (const char *t : {"LSRationDetailsWork", "LSReinstRationDetailsWork", "LSDeathCausesWork", "SADeathsQuickADD"})
        WorkExec(QStringLiteral("DELETE FROM %1 WHERE [LineNo] = :l").arg(QLatin1String(t)),
                 {{QStringLiteral("l"), LineNo}});
}

// Replaces the causes of this line and leaves those of the others. No job number is stored, since
// a line gets its job only in PostQuickEntryLines. An empty list just clears the line.
void StoreLineCauses(int LineNo, int MobID, int PdkID, const TStagedCauses &Causes)
{
    WorkExec(QStringLiteral("DELETE FROM LSDeathCausesWork WHERE [LineNo] = :l"), {{QStringLiteral("l"), LineNo}});
    for (const TStagedCause &c : Causes)
        WorkExec(QStringLiteral("INSERT INTO LSDeathCausesWork (ClientID, [LineNo], MobID, PdkID, FateID, "
                                "NumberOfDeaths) VALUES (:c, :l, :m, :p, :f, :n)"),
                 {{QStringLiteral("c"), Client()},
                  {QStringLiteral("l"), LineNo},
                  {QStringLiteral("m"), MobID},
                  {QStringLiteral("p"), PdkID},
                  {QStringLiteral("f"), c.FateID},
                  {QStringLiteral("n"), c.NumberOfDeaths}});
}

// Returns the first reason to refuse the line, or an empty text when it can be kept. Negative
// figures are refused before the total is looked at; otherwise an addition of -3 could pass as a
// removal.
QString QuickLineProblem(const TQuickLine &L)
{
    if (L.MobID < 1)
        return QStringLiteral("Please select a Mob Code.");
    for (int v : {L.Deaths, L.RDeaths, L.KFD, L.KFH, L.RRations, L.Lost, L.Found, L.Add, L.Remove})
        if (v < 0)
            return QStringLiteral("The numbers cannot be negative.");
    bool any = false;
    for (int v : {L.Add, L.Remove, L.Deaths, L.RDeaths, L.KFD, L.KFH, L.RRations, L.Lost, L.Found})
        any = any || v > 0;
    if (!any)
        return QStringLiteral("Please enter the number of alterations.");
    // A mob may be emptied: a new tally of exactly 0 passes, and only a figure below it is
    // refused.
    if (L.NewTally() < 0)
        return NegativeTallyText;
    return QString();
}

// Turns each staged line into a job of its own, in line order. It opens no transaction and reports
// nothing, so a failure on the third line leaves the first two written unless the caller rolls
// back.
void PostQuickEntryLines(const QStringList &Notes)
{
    TLSWizardData &w = LSWizardData();
    const bool quvo = LSSettings::IsQuvoClient();
    std::unique_ptr<TovQuery> lines = WorkOpen(QStringLiteral("SELECT * FROM LS_QuickAdd ORDER BY [LineNo]"));
    for (lines->First(); !lines->Eof(); lines->Next()) {
        TovQuery &l = *lines;
        // The mob is put together from the staged line and not read again, so the tally and the
        // figures are those the line was entered with. Fields not set here, such as X, Y and Z,
        // keep their starting values.
        TMobObj mob;
        mob.MobID = IntOf(l, "MobID");
        mob.PdkID = IntOf(l, "PdkID");
        mob.Group = l.FieldByName(QStringLiteral("Group"))->AsString();
        mob.Tally = IntOf(l, "MobTally");
        mob.DSE = l.FieldByName(QStringLiteral("DSE"))->AsFloat();
        mob.CSin = l.FieldByName(QStringLiteral("CS"))->AsFloat();
        mob.BodyWgt = l.FieldByName(QStringLiteral("BW"))->AsFloat();
        const int line = IntOf(l, "LineNo");
        // In this table the column Tally holds the deaths; the mob's own tally is in MobTally. KFD
        // and KFH are two entries on the line but one figure, rations, in the job.
        const int add = IntOf(l, "Add"), remove = IntOf(l, "Remove"), deaths = IntOf(l, "Tally"),
                  rdeaths = IntOf(l, "RDeaths"), rations = IntOf(l, "KFD") + IntOf(l, "KFH"),
                  rrations = IntOf(l, "RRations"), lost = IntOf(l, "Lost"), found = IntOf(l, "Found");
        // Drawn directly for each line, so that no two lines share a job or a sequence. After the
        // loop the wizard data hold the numbers of the last line.
        w.JobNo = Formulae::GetNextPrimaryID();
        w.SetSequence(Formulae::GetNextPrimaryID());
        // A quick entry line has no strays, so those two counts are left as they start.
        TNumberCounts c;
        c.Add = add;
        c.Remove = remove;
        c.Deaths = deaths;
        c.ReinstDeaths = rdeaths;
        c.Rations = rations;
        c.ReinstRations = rrations;
        c.Losses = lost;
        c.Found = found;
        // Written in the client-company mode too: the replay finds the change only through this row.
        LSJobRecords::UpdateMobStatistics(w.JobNo, w.Sequence(), w.OperationID ? w.OperationID : kAlterNumbers,
                                          w.GetJobDate(), mob.MobID, mob.PdkID, StatValues(mob, c, QString()));
        // In the client-company mode the job gets neither a notice nor causes of death, and
        // further down no animal rows either.
        if (!quvo) {
            int display = 0;
            LSJobServices::CreateSANForJob(w.JobNo, 11, QStringLiteral("LS_MobStats"), w.GetJobDate(), display,
                                           QString(), 0);
            std::unique_ptr<TovQuery> causes = WorkOpen(
                QStringLiteral("SELECT MobID, FateID, NumberOfDeaths FROM LSDeathCausesWork WHERE [LineNo] = :l"),
                {{QStringLiteral("l"), line}});
            // Causes entered with a count of 0 are not stored. The paddock is the line's own, not
            // the one staged with the cause.
            for (causes->First(); !causes->Eof(); causes->Next())
                if (causes->Field(2)->AsInteger() > 0)
                    LSBoundSQL::Insert(QStringLiteral("LS_DeathCauses"),
                                       {{QStringLiteral("ClientID"), Client()},
                                        {QStringLiteral("JobNo"), w.JobNo},
                                        {QStringLiteral("MobID"), causes->Field(0)->AsInteger()},
                                        {QStringLiteral("PdkID"), mob.PdkID},
                                        {QStringLiteral("FateID"), causes->Field(1)->AsInteger()},
                                        {QStringLiteral("NumberOfDeaths"), causes->Field(2)->AsInteger()}});
        }
        w.EntryRowCount = 1;
        // The same notes are saved with each job of the batch; blank ones are not written at all.
        if (!NotesText(Notes).isEmpty()) {
            TStringList notes;
            notes.AddStrings(Notes);
            PadGlobals::SaveJobNotesText(w.JobNo, &notes, Client());
        }
        Restock(mob, c.Change(), mob.Group);
        if (LSPageSupport::IsAnimalMode() && !quvo)
            SaveLineAnimals(w.JobNo, w.Sequence(), line);
    }
}

// Prepares the choice of animals for one line: a page row for each kind of change with a number,
// and the list of animals that could be meant. Returns the number of rows. 0 means that the line
// does not exist or has no figures, and then the animal list stays empty.
int PrepareLineAnimals(int LineNo)
{
    using namespace LSAnimalContext;
    TLSWizardData &w = LSWizardData();
    TAnimalJobContext &ctx = AnimalJobContext();
    ctx.SelectAnimalMode = samAdjustment;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    animals.Clear();
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    std::unique_ptr<TovQuery> l =
        WorkOpen(QStringLiteral("SELECT * FROM LS_QuickAdd WHERE [LineNo] = :l"), {{QStringLiteral("l"), LineNo}});
    if (l->IsEmpty())
        return 0;
    const int mobID = IntOf(*l, "MobID"), pdkID = IntOf(*l, "PdkID");
    const int add = IntOf(*l, "Add"), rdeaths = IntOf(*l, "RDeaths"), found = IntOf(*l, "Found"),
              rations = IntOf(*l, "KFH") + IntOf(*l, "KFD");
    const QString mobCode = RegisterUtils::GetMobCode(mobID), pdk = RegisterUtils::GetPaddockName(pdkID);
    struct TKind {
        int Count;
        const char *Name;
        quint8 Type, Pool;
    };
    // Type is the kind later stored with the animal. Pool names the group it is picked from, and a
    // reinstatement shares the pool of what it undoes: reinstated deaths (3) pick from the dead
    // (2), reinstated rations (5) from rations (4), found (7) from lost (6).
    const TKind kinds[] = {{add, "Added to Original Number", 0, 0},
                           {IntOf(*l, "Remove"), "Removed from Original Number", 1, 1},
                           {IntOf(*l, "Tally"), "Deaths", 2, 2},
                           {rdeaths, "Reinstated Deaths", 3, 2},
                           {rations, "Rations", 4, 4},
                           {IntOf(*l, "RRations"), "Reinstated Rations", 5, 4},
                           {IntOf(*l, "Lost"), "Lost", 6, 6},
                           {found, "Found", 7, 6}};
    int rows = 0;
    for (const TKind &k : kinds) {
        if (k.Count <= 0)
            continue;
        LSJobAnimals::AddToMobPdkList(mobCode, pdk, QString(), QString(), mobID, pdkID, 0, nullptr, k.Count, 0, 0,
                                      k.Count, 0, 0);
        // The row just added must be the last one of the page, because the kind, the pool and the
        // name are attached to it afterwards.
        TGridObj &row = *PageRows().last();
        RowAdjustType(row) = k.Type;
        RowAdjustPool(row) = k.Pool;
        RowAdjustName(row) = QLatin1String(k.Name);
        ++rows;
    }
    if (rows == 0)
        return 0;
    // With FromThisMob the search is narrowed to animals that came from the line's mob and
    // paddock. Dead animals and rations of all mobs are together at -9, so the place alone would
    // not tell them apart.
    auto load = [&](int Mob, int Pdk, int Status, bool FromThisMob) {
        MobPdkAnimals::TMobPdkQuery query;
        query.MobID = Mob;
        query.PdkID = Pdk;
        query.Sequence = w.Sequence();
        query.Date = w.GetJobDate();
        query.StatusFilter = Status;
        if (FromThisMob) {
            query.SourceMobID = mobID;
            query.SourcePdkID = pdkID;
        }
        MobPdkAnimals::LoadAnimalsInMobPdkEx(query, &animals, true);
    };
    // First the animals standing in the mob, then its dead (3) and its rations (4). These status
    // values are the ones SaveLineAnimals writes.
    load(mobID, pdkID, 0, false);
    load(-9, -9, 3, true);
    load(-9, -9, 4, true);
    // Every lost animal, from whichever mob it went missing.
    std::unique_ptr<TovQuery> lost = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT AnimalID, VisualID, ElectronicID, Sex FROM SA_AllAnimals WHERE ClientID = :c AND "
                       "Status = 5"),
        {{QStringLiteral("c"), Client()}});
    for (lost->First(); !lost->Eof(); lost->Next()) {
        const QString key = QString::number(lost->Field(0)->AsInteger());
        // The list is keyed by the animal number as text; an animal one of the loads has already
        // brought is not entered twice.
        if (animals.IndexOf(key) >= 0)
            continue;
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = lost->Field(0)->AsInteger();
        a->VisualID = lost->Field(1)->AsString();
        a->ElectronicID = lost->Field(2)->AsString();
        a->SetSexText(lost->Field(3)->AsString());
        a->MobID = a->PdkID = -9;
        // The animal is only on offer: it has no adjustment yet and sits in the pool that Lost and
        // Found share.
        AnimalAdjustType(*a) = NoAdjustment;
        AnimalAdjustPool(*a) = 6;
        animals.AddObject(key, a.release());
    }
    // Animals that belong to no mob can only join, so they are loaded only when the line adds,
    // reinstates deaths or finds.
    if (add >= 1 || rdeaths >= 1 || found >= 1)
        load(NoMob, NoMob, MobPdkAnimals::AnyStatus, false);
    animals.SetSorted(false);
    // The line's own choices come back; an animal chosen on another line is not offered.
    std::unique_ptr<TovQuery> chosen = WorkOpen(QStringLiteral("SELECT [LineNo], AnimalID, AdjustmentType FROM "
                                                               "SADeathsQuickADD"));
    for (chosen->First(); !chosen->Eof(); chosen->Next()) {
        // Looked up afresh for each stored choice, because a deletion in this loop shifts the
        // positions behind it.
        const int at = animals.IndexOf(QString::number(chosen->Field(1)->AsInteger()));
        if (at < 0)
            continue;
        // One animal cannot be changed by two lines of the same batch.
        if (chosen->Field(0)->AsInteger() != LineNo) {
            animals.Delete(at);
            continue;
        }
        auto *a = animals.ObjectAs<TAnimalObj>(at);
        AnimalAdjustType(*a) = quint8(chosen->Field(2)->AsInteger());
        // The choice is put under the line's mob even if the animal was loaded from -9.
        // StoreLineAnimals writes this mob, and SaveLineAnimals takes it as the one the animal
        // joins or leaves.
        a->MobID = mobID;
        a->PdkID = pdkID;
        a->Selected = true;
    }
    return rows;
}

// Replaces the stored choices of the line. What counts is the adjustment type and not Selected, so
// an animal without an adjustment is dropped. MobID and PdkID must be those of the line's mob by
// now, since the save relies on them.
void StoreLineAnimals(int LineNo)
{
    WorkExec(QStringLiteral("DELETE FROM SADeathsQuickADD WHERE [LineNo] = :l"), {{QStringLiteral("l"), LineNo}});
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < animals.Count(); ++i) {
        const auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || a->AdjustmentType == LSAnimalContext::NoAdjustment)
            continue;
        WorkExec(QStringLiteral("INSERT INTO SADeathsQuickADD ([LineNo], MobID, PdkID, AnimalID, AdjustmentType) "
                                "VALUES (:l, :m, :p, :a, :t)"),
                 {{QStringLiteral("l"), LineNo},
                  {QStringLiteral("m"), a->MobID},
                  {QStringLiteral("p"), a->PdkID},
                  {QStringLiteral("a"), a->AnimalID},
                  {QStringLiteral("t"), int(a->AdjustmentType)}});
    }
}

// Checks the chosen animals against the line's numbers. Choosing fewer than the number is allowed,
// choosing more of any kind is not. Without individual animals there is nothing to check.
bool CheckLineAnimals(const TQuickLine &Line, int LineNo, int IARTally)
{
    if (!LSPageSupport::IsAnimalMode())
        return true;
    // Counts by kind, indexed 0 to 7; a kind with no chosen animals has no row in the query and
    // stays 0.
    int kinds[8] = {};
    std::unique_ptr<TovQuery> q = WorkOpen(QStringLiteral("SELECT AdjustmentType, COUNT(AnimalID) FROM "
                                                          "SADeathsQuickADD WHERE [LineNo] = :l GROUP BY "
                                                          "AdjustmentType"),
                                           {{QStringLiteral("l"), LineNo}});
    for (q->First(); !q->Eof(); q->Next())
        if (const int t = q->Field(0)->AsInteger(); t >= 0 && t < 8)
            kinds[t] = q->Field(1)->AsInteger();
    const int rations = Line.KFD + Line.KFH;
    // The last condition concerns leavers not chosen one by one, which must fit into the tally
    // less IARTally. With a tally of 100 and an IARTally of 95 there is room for 5: 10 deaths with
    // 6 animals chosen leave 4 open and pass, with 4 chosen they leave 6 and fail.
    return Line.Add >= kinds[0] && Line.RDeaths >= kinds[3] && Line.RRations >= kinds[5] && Line.Found >= kinds[7] &&
           Line.Remove >= kinds[1] && Line.Deaths >= kinds[2] && rations >= kinds[4] && Line.Lost >= kinds[6] &&
           Line.MobTally - IARTally >=
               (Line.Remove + Line.Deaths + rations + Line.Lost) - (kinds[1] + kinds[2] + kinds[4] + kinds[6]);
}

// The quick entry counterpart of SaveAnimalAlterations: the same kinds and statuses, but read from
// the stored choices of one line and written under that line's own job. A quick entry job is new
// each time, so there are no earlier rows to remove.
void SaveLineAnimals(int JobNo, int Sequence, int LineNo)
{
    const TLSWizardData &w = LSWizardData();
    const TDateTime date = w.GetJobDate();
    std::unique_ptr<TovQuery> q = WorkOpen(
        QStringLiteral("SELECT MobID, PdkID, AnimalID, AdjustmentType FROM SADeathsQuickADD WHERE [LineNo] = :l"),
        {{QStringLiteral("l"), LineNo}});
    const TStagedCauses causes = StagedCauses(LineNo);
    const int fate = causes.isEmpty() ? 0 : causes.first().FateID;
    for (q->First(); !q->Eof(); q->Next()) {
        const int mob = q->Field(0)->AsInteger(), pdk = q->Field(1)->AsInteger(), id = q->Field(2)->AsInteger(),
                  kind = q->Field(3)->AsInteger();
        AnimalJobs::InsertSAJob(id, JobNo, Sequence, date, w.OperationID, -1, QString::number(kind), kind, 0, 0,
                                Client());
        // The stored mob is read in two ways: as the source for an animal that leaves, and as the
        // destination for one that joins, whose source is then 0.
        int fromMob = mob, fromPdk = pdk, toMob = -9, toPdk = -9, status = 0;
        const bool joins = kind == 0 || kind == 3 || kind == 5 || kind == 7;
        if (joins) {
            fromMob = fromPdk = 0;
            toMob = mob;
            toPdk = pdk;
        } else if (kind == 1) {
            toMob = toPdk = -99;
        } else {
            status = kind == 2 ? 3 : kind == 4 ? 4 : 5;
        }
        Whereabouts::UpdateAnimalStatus(id, toMob, toPdk, status, date, QString(), Client());
        // A death takes the line's first cause as its fate; an animal joining the mob has none.
        if (kind == 2 || joins)
            LSBoundSQL::Exec(QStringLiteral("UPDATE SA_AllAnimals SET FateID = :f, FateDate = :d WHERE ClientID = :c "
                                            "AND AnimalID = :a"),
                             {{QStringLiteral("f"), kind == 2 ? QVariant(fate) : QVariant()},
                              {QStringLiteral("d"), kind == 2 ? QVariant(double(SysUtils::DateOf(date))) : QVariant()},
                              {QStringLiteral("c"), Client()},
                              {QStringLiteral("a"), id}});
        Whereabouts::InsertSAStkdPdk(id, JobNo, Sequence, w.OperationID, date, fromMob, fromPdk, toMob, toPdk,
                                     Client());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Found stock

std::vector<TFoundStockMob> MobsWithoutStocking(int CatID, TDateTime Date)
{
    // Lists mobs with no current stocking row that were first stocked on or before Date. A mob
    // that was never stocked stays out, since its earliest date is null and the comparison does
    // not hold. The categories are joined from the left, so a mob without one is still listed.
    QString sql = QStringLiteral(
        "SELECT DISTINCT M.MobCode, M.Sex, M.YearBorn, M.Tag, M.Nickname, C.Category, S.SubCategory, C.Males, "
        "C.Females, C.Neuter, C.Gestation, M.[Current], M.OnAgistment, M.CatID, M.SubCatID, M.MobID, M.InvolveSA, "
        "M.[Group] FROM (LS_MobsList AS M LEFT JOIN LS_Categories AS C ON M.CatID = C.CatID) LEFT JOIN LS_SubCats "
        "AS S ON (M.CatID = S.CatID AND M.SubCatID = S.SubCatID) WHERE M.ClientID = :c AND NOT EXISTS (SELECT "
        "K.StkdID FROM LS_StkdPdks AS K WHERE K.ClientID = M.ClientID AND K.MobID = M.MobID AND K.[Current] <> 0) "
        "AND (SELECT Min(F.TheDate) FROM LS_StkdPdks AS F WHERE F.ClientID = M.ClientID AND F.MobID = M.MobID) <= "
        ":d");
    // The time is cut off, so the limit is compared as a whole day.
    dbUtil::TBoundValues binds{{QStringLiteral("c"), Client()}, {QStringLiteral("d"), double(SysUtils::DateOf(Date))}};
    // CatID 0 stands for all categories.
    if (CatID != 0) {
        sql += QStringLiteral(" AND M.CatID = :cat");
        binds.append({QStringLiteral("cat"), CatID});
    }
    sql += QStringLiteral(" ORDER BY C.Category, M.MobCode");
    std::vector<TFoundStockMob> mobs;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, binds);
    for (q->First(); !q->Eof(); q->Next()) {
        auto mob = std::make_unique<TMobObj>();
        LSMobObjects::FillMobObjFromDataset(*mob, *q, LSJobServices::GetTodaysDate(), 0);
        // These mobs stand in no paddock, so they are given -1, the yards, where SaveFoundStock
        // re-stocks them.
        mob->PdkID = -1;
        mobs.push_back({std::move(mob), q->FieldByName(QStringLiteral("Nickname"))->AsString()});
    }
    return mobs;
}

// Brings found, recovered or reinstated animals back into a mob without stocking, in the yards,
// and rebuilds the stock numbers from Date on. It commits its own work; on a failure it rolls back
// and passes the exception on unreported.
void SaveFoundStock(const TMobObj &Mob, int Mode, int Number, TDateTime Date, const QString &Title)
{
    TLSWizardData &w = LSWizardData();
    TDatabase *db = dbUtil::MainDatabaseObject();
    Global::BeginBusyCursor();
    // Resets the busy cursor on every way out, including the rethrow at the end.
    struct TEnd {
        ~TEnd() { Global::ResetBusyCursor(); }
    } end;
    try {
        LSJobRecords::TMobStatValues v;
        // Sets the separate figure and the net one, whose sign follows StatValues. For 7 found
        // animals Found is 7 and Losses -7, and the re-stock below subtracts Losses, which gives a
        // change of +7. An unknown mode is refused before any transaction is started here.
        switch (Mode) {
        case fmFound:
            v.Found = Number, v.Losses = -Number;
            break;
        case fmRecoveries:
            v.Add = Number, v.Corrections = Number;
            break;
        case fmReinstDeaths:
            v.DeathsReinst = Number, v.Deaths = -Number;
            break;
        case fmReinstRations:
            v.RationsReinst = Number, v.Rations = -Number;
            break;
        default:
            throw Exception(Title + QStringLiteral(" - Unknown Job type"));
        }
        if (!db->Connected())
            db->Open();
        // A transaction that is already open is joined, not nested, so the commit or rollback
        // below then ends the caller's transaction as well.
        if (!db->InTransaction())
            db->StartTransaction();
        w.JobNo = Formulae::GetNextPrimaryID();
        w.SetSequence(Formulae::GetNextPrimaryID());
        w.SetJobDate(Date);
        w.OperationID = kAlterNumbers;
        v.Group = Mob.Group;
        v.CurrentMobTally = Mob.Tally;
        LSJobRecords::UpdateMobStatistics(w.JobNo, w.Sequence(), kAlterNumbers, Date, Mob.MobID, -1, v);
        // The mob is marked as current again before the rebuild runs.
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_MobsList SET [Current] = -1 WHERE ClientID = :c AND MobID = :m"),
                         {{QStringLiteral("c"), Client()}, {QStringLiteral("m"), Mob.MobID}});
        // Re-stocked in the yards as a number change is, so that the job has its attribute row ("N") and every
        // later rebuild replays it the same way.
        TMobObj yards;
        // A fresh object with just the number, the paddock and the DSE: body weight and condition
        // are not carried over from Mob.
        yards.MobID = Mob.MobID;
        yards.PdkID = -1;
        yards.DSE = Mob.DSE;
        Restock(yards, v.Corrections + v.Strays - v.Deaths - v.Rations - v.Losses, Mob.Group);
        if (!LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, Date, true, false, false))
            throw EAbort(); // reported by the rebuild
        if (db->InTransaction())
            db->Commit();
        // Done after the commit, so that lists loaded again from here on read the saved rows.
        for (unsigned char kind : {39, 33}) {
            dbRecs::CloseRecsDatasetForRecsID(kind);
            ListRefresh::MarkListChanged(kind);
        }
        w.EntryRowCount = 1;
    } catch (...) {
        // Tells the wizard that no entry came about; the success path sets it to 1 as its last
        // step.
        w.EntryRowCount = 0;
        if (db->InTransaction())
            db->Rollback();
        throw;
    }
}

} // namespace LSNumberChanges
