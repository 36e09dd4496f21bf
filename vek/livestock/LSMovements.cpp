/*
 * Prepares, checks and writes a mob movement. BuildMoveBands makes one editable band per mob, the
 * allocation functions split its moving head over the destinations, and the TModObj functions keep
 * old tally, corrections, moving and leaving head in agreement. SaveMovement then writes the
 * corrections, the moves, the animals in animal mode and the pasture covers, in that order.
 * SaveStandAloneMovement wraps this in its own transaction and replays the stock numbers. Job
 * number, sequence and edit state are shared through LSWizardData, so a step that changes them
 * affects those after it.
 */
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSNumberChanges.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/records/PADiary.h"
#include "vek/records/RecsDatasets.h"

#include <cmath>

namespace LSMovements {

using LSJobServices::LSEditJobDate;
using LSJobServices::LSEditJobTime;
using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

TMoveBands BuildMoveBands(const TKeyedList<TMobObj> &Mobs, int DestinationCount, bool IsEdit, int JobNo,
                          const TKeyedList<LSGrazingCalcs::TPdkID> *Destinations)
{
    TMoveBands bands;
    // At least one row per mob, so that FirstRow still differs between bands when there is no
    // destination yet.
    const int n = std::max(DestinationCount, 1);
    for (int i = 0; i < Mobs.Count(); ++i) {
        const TMobObj *mob = Mobs.Objects(i);
        if (!mob)
            continue;
        TMoveBand band;
        band.Mob = LSMobObjects::CopyMobObject(*mob);
        // With three destinations the bands start at rows 1, 4 and 7. A null mob is skipped but
        // its rows stay reserved, as i still advances. WriteCorrections uses the negated FirstRow
        // as the key of the staged death causes, so the numbering must stay in step with them.
        band.FirstRow = 1 + i * n;
        band.Group = mob->Group;
        band.CS = QString::asprintf("%.1f", mob->CSin);
        band.LU = QString::asprintf("%.2f", mob->DSE);
        band.BW = QString::asprintf("%.1f", mob->BodyWgt);
        band.DaysIn = QString::number(mob->DaysIn, 'f', 1);
        // A new job proposes the whole tally. An edited job takes the head it moved out of this
        // paddock before, if it has such rows.
        int moving = mob->Tally;
        if (IsEdit) {
            std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
                QStringLiteral("SELECT Sum(Tally) FROM LS_Moves WHERE JobNo = :j AND MobID = :m AND FromPdkID = :p"),
                {{QStringLiteral("j"), JobNo}, {QStringLiteral("m"), mob->MobID}, {QStringLiteral("p"), mob->PdkID}});
            // Sum without matching rows still returns one row, holding NULL, so the row count
            // alone does not show that nothing was found.
            if (!q->IsEmpty() && !q->Field(0)->IsNull())
                moving = q->Field(0)->AsInteger();
        }
        band.Mod.Moving = moving;
        for (int j = 0; j < DestinationCount; ++j) {
            QString alloc = QStringLiteral("0");
            if (IsEdit && Destinations && j < Destinations->Count() && Destinations->Objects(j)) {
                std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
                    QStringLiteral("SELECT Sum(Tally) FROM LS_Moves WHERE JobNo = :j AND MobID = :m AND FromPdkID = :p "
                                   "AND ToPdkID = :t"),
                    {{QStringLiteral("j"), JobNo},
                     {QStringLiteral("m"), mob->MobID},
                     {QStringLiteral("p"), mob->PdkID},
                     {QStringLiteral("t"), Destinations->Objects(j)->PdkID}});
                alloc = !q->IsEmpty() && !q->Field(0)->IsNull()
                            ? QString::number(q->Field(0)->AsInteger())
                            : (j == 0 ? QString::number(moving) : QStringLiteral("0"));
            }
            band.Allocations << alloc;
        }
        bands.push_back(std::move(band));
    }
    return bands;
}

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double Value)
{
    return int(std::nearbyint(Value));
}

// Shares the moving head by paddock area. For 10 head over three equal areas, the first two get 3
// each (3.33 rounded) and the last gets the remaining 4, so rounding neither loses nor adds head.
QList<int> AutoAllocation(int Moving, const QList<double> &Areas)
{
    double total = 0;
    for (double a : Areas)
        total += a;
    QList<int> result;
    // Without any usable area there is nothing to divide by; the empty result tells the caller
    // that no allocation was made.
    if (total < 0.00001)
        return result;
    const int n = int(Areas.size());
    int sum = 0;
    for (int j = 0; j < n; ++j) {
        const int share = (n > 1 && j == n - 1) ? Moving - sum : RoundHalfEven(Moving * Areas[j] / total);
        sum += share;
        result << share;
    }
    return result;
}

namespace {

// Reads a number as text and cuts the fraction: 12.9 gives 12. Unreadable text counts as 0, which
// WriteMoves treats as nothing to move.
int IntOf(const QString &Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? int(std::trunc(v)) : 0;
}

double FloatOf(const QString &Text, double Default)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? v : Default;
}

} // namespace

// Carries the unallocated head to the row below the one just edited. With 100 moving and 60 typed
// in the first of three rows, the second becomes 40 and the third 0; changing the second to 30
// then puts 10 in the third. Current must be a valid row index.
bool ManualAllocation(const QString &MovingText, QStringList &Allocations, int Current, int Moving)
{
    const int n = int(Allocations.size());
    if (n == 0)
        return true;
    // When the first row takes the whole moving figure, the other rows are simply zeroed. The
    // comparison is on text, not on number.
    if (Allocations[0] != MovingText) {
        int sum = 0;
        for (int r = 0; r <= Current && r < n; ++r)
            sum += IntOf(Allocations[r]);
        const int rest = Moving - sum;
        // The rows up to the edited one exceed the moving head, so the edited entry is cleared and
        // false reports the refusal.
        if (rest < 0) {
            Allocations[Current] = QStringLiteral("0");
            return false;
        }
        // The last row has no row below it, so a remainder there is left unallocated and the
        // result is still true.
        if (Current + 1 < n) {
            Allocations[Current + 1] = QString::number(rest);
            for (int r = Current + 2; r < n; ++r)
                Allocations[r] = QStringLiteral("0");
        }
    } else {
        for (int r = 1; r < n; ++r)
            Allocations[r] = QStringLiteral("0");
    }
    return true;
}

// Each loss is reduced by its own reversal. From 100 head with 5 added, 2 removed, 3 deaths of
// which 1 reinstated, 4 rations, 2 losses, 1 found and 6 strays in: 100 + 5 - 2 - 2 - 4 - 1 + 6 =
// 102.
int NewTally(const TModObj &M, int OriginalTally)
{
    return OriginalTally + M.Add - M.Remove - (M.Deaths - M.ReinstDeaths) - (M.Rations - M.ReinstRations) -
           (M.Losses - M.Found) + (M.StraysIn - M.StraysRemoved);
}

// Leaving is held and Moving takes up the difference: a new tally of 102 with 20 leaving makes 82
// moving. The result may be negative; StockRemainRefusal then refuses it, because the tally is
// below Leaving.
void ApplyCorrection(TModObj &M, int OriginalTally)
{
    M.Moving = NewTally(M, OriginalTally) - M.Leaving;
}

// Returns the first objection, or an empty string when the figures can be accepted. The lowest
// allowed tally is 0 for a Quvo client and 1 otherwise.
QString StockRemainRefusal(const TModObj &M, int OriginalTally, bool QuvoClient)
{
    const int newTally = NewTally(M, OriginalTally);
    const QString alter = QStringLiteral("Please adjust your \"Alter by\" value ...\n\n");
    if (QuvoClient && newTally < 0)
        return alter + QStringLiteral("Your Mob tally must be greater than or equal to Zero(0).");
    if (!QuvoClient && newTally < 1)
        return alter + QStringLiteral("Your Mob tally must be greater than or equal to One(1).");
    if (newTally < M.Moving)
        return QStringLiteral("You are trying to move too many animals, please modify your Moving total.");
    if (newTally < M.Leaving)
        return QStringLiteral("You are trying to Leave behind too many animals, please modify your Leaving total.");
    // Catches figures that fit singly but not together: of 100 head, 60 moving and 50 leaving both
    // pass the checks above, yet add up to 110.
    if (newTally != M.Moving + M.Leaving)
        return QStringLiteral("Please make sure that both figures in the total line match.");
    return QString();
}

// Proposes the figure that closes the gap between the standing tally and the head moved. With 100
// standing and 70 moved, 30 are leaving; with 120 moved, the extra 20 become Found on a cattle
// station and Add elsewhere. A Leaving figure already entered is kept.
void PrefillStockRemain(TModObj &M, int Tally, int Moved, bool CattleStation)
{
    // This is NewTally equal to Leaving plus Moved, with the losses and strays brought to the
    // other side.
    const bool balanced = Tally + M.Add - M.Remove == M.Leaving + Moved + M.Deaths - M.ReinstDeaths + M.Rations -
                                                          M.ReinstRations + M.Losses - M.Found - M.StraysIn +
                                                          M.StraysRemoved;
    if (!balanced && M.Leaving == 0) {
        if (Tally + M.Add > Moved)
            M.Leaving = Tally + M.Add - Moved;
        else if (Tally + M.Add < Moved) {
            if (CattleStation)
                M.Found = Moved - Tally;
            else
                M.Add = Moved - Tally;
        }
    }
    M.Moving = Moved;
}

// Pasture covers can be entered before the job has its number. The first call draws a temporary
// one, later calls return the same, and RekeyPastureCovers swaps it for the real JobNo. Zero means
// that none was drawn.
int PastureMoveNo()
{
    TLSWizardData &w = LSWizardData();
    if (w.PastureMoveNo == 0)
        w.PastureMoveNo = Formulae::GetNextPrimaryID();
    return w.PastureMoveNo;
}

// LineNo must be the key the causes were staged under, which is the band's negated FirstRow. An
// exception goes to the error trap here, so a failure does not reach WriteCorrections unless the
// trap itself raises.
void SaveDeathDetails(int JobNo, int LineNo)
{
    try {
        // The staged rows live in the work database: read there, written into the client's table with bound values.
        std::unique_ptr<TovQuery> staged = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT ClientID, MobID, PdkId, FateID, NumberOfDeaths FROM LSDeathCausesWork "
                           "WHERE LineNo = :l"),
            {{QStringLiteral("l"), LineNo}}, dbUtil::CurrentWorkAlias);
        for (staged->First(); !staged->Eof(); staged->Next())
            LSBoundSQL::Insert(QStringLiteral("LS_DeathCauses"),
                               {{QStringLiteral("ClientID"), staged->Field(0)->AsInteger()},
                                {QStringLiteral("JobNo"), JobNo},
                                {QStringLiteral("MobID"), staged->Field(1)->AsInteger()},
                                {QStringLiteral("PdkID"), staged->Field(2)->AsInteger()},
                                {QStringLiteral("FateID"), staged->Field(3)->AsInteger()},
                                {QStringLiteral("NumberOfDeaths"), staged->Field(4)->AsInteger()}});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TMoveMobFrm.SaveDeathDetails()"));
    }
}

namespace {

// NumbersWritten is only ever set to true here, so the caller has to start it at false.
// WriteMovement uses it to decide whether the move needs numbers of its own.
void WriteCorrections(const TMoveBands &Bands, bool &NumbersWritten)
{
    TLSWizardData &w = LSWizardData();
    const TDateTime date = LSEditJobDate;
    for (const TMoveBand &band : Bands) {
        if (!band.Mob)
            continue;
        const TMobObj &mob = *band.Mob;
        const TModObj &m = band.Mod;
        const int change = m.NetChange();
        // The stocking changes only by the net figure, whereas the statistics row below depends on
        // any correction and keeps the separate counts.
        if (change != 0) {
            // At the start of the day and with no days in, as the replay re-stocks a number change.
            LSStockingEngine::MoveTheseIn(mob.PdkID, mob.PdkID, mob.MobID, date, 0, change, mob.Group, mob.DSE,
                                          mob.BodyWgt, mob.CSin, 0, QStringLiteral("N"), mob.X, mob.Y, mob.Z, 0, 0,
                                          true, 0);
            NumbersWritten = true;
        }
        if (m.AnyCorrection()) {
            // Written in every client mode: the replay finds the correction only through this row.
            LSNumberChanges::TNumberCounts c;
            c.Add = m.Add, c.Remove = m.Remove, c.Deaths = m.Deaths, c.ReinstDeaths = m.ReinstDeaths;
            c.Rations = m.Rations, c.ReinstRations = m.ReinstRations, c.Losses = m.Losses, c.Found = m.Found;
            c.StraysIn = m.StraysIn, c.StraysRemoved = m.StraysRemoved;
            const LSJobRecords::TMobStatValues v = LSNumberChanges::StatValues(mob, c, m.Note);
            // JobNo and Sequence are read just after this call, so it has to come before the row
            // is written.
            w.AllocateJobNumbers();
            LSJobRecords::UpdateMobStatistics(w.JobNo, w.Sequence(), 1154, date, mob.MobID, mob.PdkID, v);
            NumbersWritten = true;
        }
        if (m.Deaths != 0)
            SaveDeathDetails(w.JobNo, -band.FirstRow);
    }
}

void WriteMoves(const TMoveBands &Bands, const TKeyedList<LSGrazingCalcs::TPdkID> &Destinations)
{
    TLSWizardData &w = LSWizardData();
    const bool quvo = LSSettings::IsQuvoClient();
    for (const TMoveBand &band : Bands) {
        // For a Quvo client, bands whose paddock ID is -999 write no moves.
        if (!band.Mob || (quvo && band.Mob->PdkID == -999))
            continue;
        const TMobObj &mob = *band.Mob;
        const QString group = band.Group.trimmed();
        // Stops at the shorter of the two lists; destination j belongs to allocation j.
        for (int j = 0; j < Destinations.Count() && j < band.Allocations.size(); ++j) {
            const int toPdk = Destinations.Objects(j) ? Destinations.Objects(j)->PdkID : 0;
            const int moving = IntOf(band.Allocations[j]);
            // Zero, negative and unreadable allocations write nothing, so a destination left at 0
            // gets no move record.
            if (moving <= 0)
                continue;
            w.AllocateJobNumbers();
            LSStockingEngine::AddMoveRecord(true, mob.MobID, group, w.SelectByIAR, moving, toPdk, mob.PdkID,
                                            w.Sequence(), w.JobNo, LSEditJobTime, LSEditJobDate);
            // Days in 0 as the replay passes them: the engine measures the time in the paddock itself.
            LSStockingEngine::MoveTheseOutForWizardJob(mob.PdkID, toPdk, mob.MobID, LSEditJobDate, LSEditJobTime, group,
                                                       moving, 0, false, true, w.SelectByIAR);
            w.AllocateJobNumbers();
            // The band's figures are text, so unreadable input needs a default: 1 for LU, 0 for
            // weight and condition score.
            double lu = FloatOf(band.LU, 1);
            const double weight = FloatOf(band.BW, 0), cs = FloatOf(band.CS, 0);
            // With automatic updating on, a different weight replaces the band's LU by one
            // calculated from that weight.
            if (weight != mob.BodyWgt && LSSettings::AutoUpdateLU())
                lu = LSGrazingCalcs::CalcDSEFromWeight(weight);
            // Figures that differ from the mob's are stocked in with code B, together with an
            // attributes row under the same job. Otherwise the mob's own values go in with code #
            // and no attributes row is written.
            if (lu != mob.DSE || cs != mob.CSin || weight != mob.BodyWgt) {
                LSStockingEngine::MoveTheseIn(mob.PdkID, toPdk, mob.MobID, LSEditJobDate, LSEditJobTime, moving, group,
                                              lu, weight, cs, 0, QStringLiteral("B"), mob.X, mob.Y, mob.Z, w.JobNo,
                                              w.Sequence(), true, 0);
                LSJobRecords::TAttributeValues a;
                a.DSE = lu;
                a.CS = cs;
                a.BW = weight;
                a.TallyWeighed = moving;
                // The mob's map position, as the stocking row keeps it: the replay reads this row.
                a.X = mob.X;
                a.Y = mob.Y;
                a.Z = mob.Z;
                a.Display = true;
                LSJobRecords::UpdateAttributes(w.JobNo, w.Sequence(), mob.MobID, LSEditJobDate, toPdk, mob.Group,
                                               QStringLiteral("B"), a, MultiClient::CurrentClientID);
            } else {
                LSStockingEngine::MoveTheseIn(mob.PdkID, toPdk, mob.MobID, LSEditJobDate, LSEditJobTime, moving, group,
                                              mob.DSE, mob.BodyWgt, mob.CSin, 0, QStringLiteral("#"), mob.X, mob.Y,
                                              mob.Z, w.JobNo, w.Sequence(), true, 0);
            }
        }
    }
}

// For a new job the covers move from the temporary number to JobNo, so this must run after
// WriteMovement has settled that number. Without a temporary number there is nothing to move. For
// an edit, only the date of the rows under JobNo is set.
void RekeyPastureCovers()
{
    if (!BrowseSupport::ModuleSwitches().Pasture)
        return;
    TLSWizardData &w = LSWizardData();
    const TDateTime date = SysUtils::DateOf(LSEditJobDate);
    if (w.IsEdit) {
        LSBoundSQL::Exec(QStringLiteral("UPDATE PastureRecs SET TheDate = :d WHERE MoveJobNo = :j"),
                         {{QStringLiteral("d"), date}, {QStringLiteral("j"), w.JobNo}});
        // A changed date touches two days, so both the new and the original one are validated.
        if (w.GetJobDate() != w.GetOriginalJobDate()) {
            PadGlobals::ValidatePAD(-1, PadGlobals::vpReportErrors, w.GetJobDate());
            PadGlobals::ValidatePAD(-1, PadGlobals::vpReportErrors, w.GetOriginalJobDate());
        }
    } else if (w.PastureMoveNo != 0) {
        LSBoundSQL::Exec(
            QStringLiteral("UPDATE PastureRecs SET MoveJobNo = :j, TheDate = :d WHERE MoveJobNo = :t"),
            {{QStringLiteral("j"), w.JobNo}, {QStringLiteral("d"), date}, {QStringLiteral("t"), w.PastureMoveNo}});
    }
}

void WriteMovement(const TMoveBands &Bands, const TKeyedList<LSGrazingCalcs::TPdkID> &Destinations, bool ViewOnly)
{
    TLSWizardData &w = LSWizardData();
    // Leaves before anything is deleted or written, and clears JobChanged.
    if (ViewOnly) {
        w.JobChanged = false;
        return;
    }
    Global::BeginBusyCursor();
    // The destructor resets the cursor on every way out, exceptions included.
    struct TEnd {
        ~TEnd() { Global::ResetBusyCursor(); }
    } end;
    // An edit is written as a new set of rows, so the old job must be gone first. If it cannot be
    // deleted, the abort stops the save before anything is added.
    if (w.IsEdit && !LSJobServices::DeleteLSJob(w.JobNo, MultiClient::CurrentClientID))
        throw EAbort();
    bool numbers = false;
    if (!LSPageSupport::IsAnimalMode())
        WriteCorrections(Bands, numbers);
    // Corrections have used the current numbers, so the move gets a fresh job number and sequence
    // and stays a separate job.
    if (numbers) {
        w.JobNo = Formulae::GetNextPrimaryID();
        w.SetSequence(Formulae::GetNextPrimaryID());
    }
    WriteMoves(Bands, Destinations);
    if (LSPageSupport::IsAnimalMode()) {
        // The paddock of the last destination row, or 0 when there is none; SaveMoveAnimals sends
        // hand-picked animals there.
        const int last = Destinations.Count() > 0 && Destinations.Objects(Destinations.Count() - 1)
                             ? Destinations.Objects(Destinations.Count() - 1)->PdkID
                             : 0;
        SaveMoveAnimals(last);
    }
    w.EntryRowCount = 1;
    w.JobChanged = true;
    RekeyPastureCovers();
}

} // namespace

// Brings the animal records in line with the move just written. It reads JobNo, Sequence and
// OperationID from the wizard data, so those must already be final. Only selected animals with a
// record of their own get rows.
void SaveMoveAnimals(int LastDestPdkID)
{
    using namespace LSAnimalContext;
    TLSWizardData &w = LSWizardData();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    const int client = MultiClient::CurrentClientID;
    if (w.SelectByIAR) {
        // Hand-picked animals all go where the last destination row took their mob.
        for (int i = 0; i < animals.Count(); ++i)
            if (auto *a = animals.ObjectAs<TAnimalObj>(i)) {
                AnimalDestPdkID(*a) = LastDestPdkID;
                // A tag without a record cannot be moved: it has no animal to move.
                if (a->AnimalID < 1)
                    a->Selected = false;
            }
    }
    // Looks an animal up by its key in the list and, failing that, by a non-empty VisualID, so
    // that a stored animal is still recognised when its key differs.
    auto find = [&animals](const QString &Key, const QString &VisualID) -> TAnimalObj * {
        int at = animals.IndexOf(Key);
        if (at < 0 && !VisualID.isEmpty())
            for (int i = 0; i < animals.Count() && at < 0; ++i)
                if (const auto *a = animals.ObjectAs<TAnimalObj>(i); a && a->VisualID == VisualID)
                    at = i;
        return at >= 0 ? animals.ObjectAs<TAnimalObj>(at) : nullptr;
    };
    if (w.IsEdit) {
        // The animals the job moved before lose its rows; those no longer moved stand again where their other
        // movements leave them.
        TStringList &stored = LSJobAnimals::JobAnimals();
        for (int i = 0; i < stored.Count(); ++i) {
            const auto *old = stored.ObjectAs<TAnimalObj>(i);
            const TAnimalObj *a = find(stored.Strings(i), old ? old->VisualID : QString());
            // The last argument is true for an animal that is gone from the list or no longer
            // selected. Deleting has to come before the inserts below, since both work under
            // w.JobNo.
            LSJobAnimals::DeleteAnimalJobRecords(stored.Strings(i).toInt(), w.JobNo, true, !a || !a->Selected);
        }
    }
    for (int i = 0; i < animals.Count(); ++i) {
        const auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || !a->Selected || a->AnimalID < 1)
            continue;
        // The same MobID is passed for both ends of the move: the animal changes paddock, not mob.
        Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, w.GetJobDate(), a->MobID,
                                     a->PdkID, a->MobID, a->ToPdkID, client);
        AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), w.GetJobDate(), w.OperationID, a->SAID,
                                QString::number(a->Price), 0, 0, 0, client);
    }
}

// The two callers differ in who handles a failure. For a stand-alone save the exception passes
// through to SaveStandAloneMovement, which rolls back; otherwise it is reported here and turned
// into an abort.
void SaveMovement(const TMoveBands &Bands, const TKeyedList<LSGrazingCalcs::TPdkID> &Destinations, bool ViewOnly,
                  bool StandAlone)
{
    if (StandAlone) {
        // The dialog reports under its own name and rolls back.
        WriteMovement(Bands, Destinations, ViewOnly);
        return;
    }
    try {
        WriteMovement(Bands, Destinations, ViewOnly);
    } catch (...) {
        Global::ResetBusyCursor();
        // The trap may itself raise the abort; either way the save must not go on to commit half a job.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - ovWizardPanelPost"));
        throw EAbort();
    }
}

// Any one condition is enough. A full replay passes no mob list to RebuildStockNumbersFromDate;
// otherwise the replay is given the list of affected mobs and paddocks.
bool NeedsFullReplay(bool IsEdit, bool IsInsert, bool BeforeLastStocking, bool MobsEmpty)
{
    return IsEdit || IsInsert || BeforeLastStocking || MobsEmpty;
}

// Numbers, move rows and the replay share one transaction, so a failure in any of them undoes the
// database work of all. True means the transaction was finished, which includes a view-only call
// that wrote no movement.
bool SaveStandAloneMovement(const TMoveBands &Bands, const TKeyedList<LSGrazingCalcs::TPdkID> &Destinations,
                            bool ViewOnly)
{
    TLSWizardData &w = LSWizardData();
    TDatabase *db = dbUtil::MainDatabaseObject();
    try {
        if (!db->Connected())
            db->Open();
        db->StartTransaction();
        w.JobNo = Formulae::GetNextPrimaryID();
        w.SetSequence(Formulae::GetNextPrimaryID());
        TDateTime last = 0;
        // Asked before SaveMovement, so that the stocking rows this save writes cannot influence
        // the answer.
        const bool before = LSStockingQueries::IsBeforeLastStocking(w.Sequence(), last, LSEditJobDate);
        const bool full = NeedsFullReplay(w.IsEdit, w.IsInsert, before, w.Mobs.Count() == 0);
        SaveMovement(Bands, Destinations, ViewOnly, true);
        if (!ViewOnly) {
            // Collected after the save and inside the transaction, so the replay sees the new rows
            // and is rolled back with them.
            const LSJobServices::TMobPdkList list = w.GetRebuildMobList();
            LSJobServices::RebuildStockNumbersFromDate(w.GetLowestSequence(), full ? nullptr : &list, nullptr,
                                                       LSEditJobDate, true, false, false);
        }
        if (db->InTransaction())
            db->Commit();
        // The records dataset is closed and its list marked only after the commit, so a save that
        // fails earlier leaves them alone.
        dbRecs::CloseRecsDatasetForActivityID(w.OperationID);
        ListRefresh::MarkListChanged(static_cast<unsigned char>(dbRecs::GetRecsIDForActivityID(w.OperationID, true)));
        return true;
    } catch (...) {
        // The failure may have come before the transaction started, for instance while opening the
        // database, so there may be nothing to roll back.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Via Map Save"));
        return false;
    }
}

} // namespace LSMovements
