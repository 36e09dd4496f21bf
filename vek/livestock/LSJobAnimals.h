#pragma once
// Individual animals in livestock work: the single animal editor's two saves, each one transaction over the
// animal row, its tag-list rows, its histories and (for a new animal placed in a mob) its placement rows; the fate
// adjustments; the wizard's shared lists of a job's animals with their loaders and the per-animal delete of a
// job's rows.

#include "platform/rtl/SysUtils.h"
#include "vek/base/KeyedList.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TAnimalObj;
class TMobObj;
class TovQuery;
class TStringList;

namespace LSJobAnimals {

// ---- The wizard's shared lists of a job's animals

// The one owner of the lists a wizard run shares: the job's animals and the copies the edited job had when
// loaded, each owning its TAnimalObj entries, created on first use. The job's animals are keyed by AnimalID text
// as loaded; the animal selection frame re-keys them by Visual ID, which it says with SetKeyedByVisualID.
class TJobAnimalLists {
public:
    TJobAnimalLists();
    ~TJobAnimalLists();
    TStringList &JobAnimalList();
    TStringList &OriginalJobAnimalList();
    bool HasJobAnimalList() const { return FJobAnimals != nullptr; }
    // The number pages' mob and paddock rows, each owning its TGridObj, keyed by its 1-based position; null until
    // InitMobPdkList makes it.
    TStringList *MobPdkList() const { return FMobPdkRows.get(); }
    void InitMobPdkList();
    // The animals picked on the wizard's animal selection page (the births page's dams), owning, by AnimalID text.
    TStringList &PageAnimalList();
    bool KeyedByVisualID() const { return FByVisualID; }
    void SetKeyedByVisualID(bool Value) { FByVisualID = Value; }
    // Both lists emptied, their animals freed, the keying back to AnimalID text.
    void reset();

private:
    std::unique_ptr<TStringList> FJobAnimals, FOriginalAnimals, FMobPdkRows, FPageAnimals;
    bool FByVisualID = false;
};
TJobAnimalLists &SharedJobLists();
// The names the livestock pages give the lists.
inline TStringList &WizardAnimals() { return SharedJobLists().JobAnimalList(); }
inline TStringList &JobAnimals() { return SharedJobLists().OriginalJobAnimalList(); }
inline TStringList &BirthDams() { return SharedJobLists().PageAnimalList(); }

// The animals of the job for editing, by Visual ID: each with its identities, sex, parents, birth date, the row's
// SAID and comment, the
// price (the sale price of a sale, else the purchase price), the mob and paddock its movement row of the job took
// it to (from, when that is 0), the weight the job recorded; selected, in the job's list and as a copy in the
// originals, both under AnimalID text.
void LoadJobAnimalsForEdit(int JobNo);
// Each mating pair of the job gives the dam, when the job's list holds her (found by AnimalID however the list is
// keyed), a mating with the sire, and the sire, when held, one with the dam, each with the pair's mating type, which
// an animal without one takes as its own. Nothing without animals in the list.
void LoadJobMatings(int JobNo);
// Whether the wizard's mob list holds a mob (every mob's animals are recorded one by one).
bool WizardHasIndividualMobs();
// Mode 1, or no mob in the wizard's list: True. Otherwise whether every mob's head standing equals the head the
// job takes from it.
bool WizardMobTalliesMatch(int Mode);
// Adds every animal of the job's rows the originals do not hold yet (AnimalID, Visual ID, SAID, the row's comment).
void AddJobAnimalsToList(int JobNo);
// Adds to the originals one animal per row of a sale: its SAID, sale price and the weight that job recorded.
void LoadSaleJobAnimals(int JobNo);
// Deletes the animal's rows of the job from every animal job table, the movement table only WithMovements; then,
// when asked, recalculates its whereabouts. Errors propagate.
void DeleteAnimalJobRecords(int AnimalID, int JobNo, bool WithMovements, bool Recalculate);
// Takes the animal out of the job: its rows of every animal job table, movements included, then its whereabouts
// again, all in one transaction; an error rolls everything back and propagates.
void RemoveAnimalFromJob(int AnimalID, int JobNo);
// The number of the job's SA_Jobs rows of the SAID.
int CountJobLineAnimals(int JobNo, int SAID);

// Appends a row to the number pages' mob and paddock list (made when missing), the row label cut to 6 characters.
void AddToMobPdkList(const QString &MobCode, const QString &Pdk, const QString &RowLabel, const QString &Caption,
                     int MobID, int PdkID, qintptr Animals, void *Details, int Tally, int UnidentifiedCount,
                     int CountB, int CountC, int CountD, int CountA);
// True unless the wizard's job is a move with a mob and paddock list; then only when a row of that mob holds the
// paddock as its destination (in Animals). A list that cannot be read gives True.
bool IsMobPdkInMoveList(int MobID, int PdkID);
// The animals of the mob and paddock for a job: those the job takes out of it, those that came into it up to and
// including the job's sequence on its date (current ones only), and the job's own animals kept; an animal that only
// passed through before the job is dropped by its position just before the job. Target is made sorted while it is
// filled and left unsorted; an animal it holds already is not added again. Count: the animals found less those
// dropped.
// The one statement LoadMobPdkAnimalsForJob reads, opened: its three parts (QryNum 1 to 3) in turn, each by Visual ID.
std::unique_ptr<TovQuery> OpenMobPdkAnimalsForJob(int JobNo, int Sequence, int MobID, TDateTime Date, int PdkID);
void LoadMobPdkAnimalsForJob(int JobNo, int Sequence, int MobID, TDateTime Date, int PdkID, TStringList &Target,
                             int &Count);
int CountMobPdkAnimalsForJob(int JobNo, int Sequence, int MobID, TDateTime Date, int PdkID);
// The animals of the mob and paddock for the wizard's job into Target: an edited job's as LoadMobPdkAnimalsForJob
// reads them, else those standing there at the job's date and sequence. Returns the animals found.
int LoadWizardMobAnimals(int MobID, int PdkID, TStringList &Target);

// An alter-mob-numbers job's animals for editing: each added to the originals with its adjustment type as comment,
// and to Target with its identities, the mob it left and went to (for a found animal the mob it stood in just
// before the job), its adjustment type and the adjustment it reverses; ticked when it was not adjusted.
void LoadAdjustmentJobAnimals(int JobNo, int Sequence, TStringList &Target, TDateTime Date);
// The name the livestock pages give it.
inline void LoadJobAlterAnimals(int JobNo, int Sequence, TStringList &Target, TDateTime Date)
{
    LoadAdjustmentJobAnimals(JobNo, Sequence, Target, Date);
}

// A new sorted list (the caller's) of the job's animals' Visual IDs, each with its position in the job's list as
// its object; empty without a job list.
std::unique_ptr<TStringList> BuildJobAnimalVIDIndex();
// When the wizard edits a job, deletes that job's rows of the animals a births job created (SAID 999).
void DeleteNewAnimalJobRows();
// The selection page's animals into the job's list, each marked as created by the births job (SAID 999): copied
// into the job's entry of that AnimalID (or Visual ID), else added as a copy under its AnimalID.
void MergePageAnimalsIntoJob();
// Stores the animals of a births job from the job's list with the wizard's job data, inside the wizard's
// transaction: each new ticked calf is added first (a refused one is unticked and left out); an unticked calf of
// the edited job is taken out of it (an unticked dam only loses her job row); the ticked calves get their details,
// status, performance row, weight and movement row into their mob and PdkID, then their job row; a ticked dam
// (SAID 999) gets her job row alone. Texts are bound.
void SaveBirthJobAnimals(int PdkID);

// Counts the animal into the mob object of its mob, paddock and off-farm state, made, named and put in order of
// mob code and paddock when the list has none; an animal's mob or paddock of 0 becomes -99. Entered weights and
// prices add to the mob's totals. Returns the mob object.
TMobObj *AddAnimalToMobList(TAnimalObj &Animal, TKeyedList<TMobObj> &Mobs);

// What the single animal editor holds of one animal.
struct TSingleAnimal {
    int AnimalID = -1;
    QString VisualID, NLISID, ElectronicID, OtherID, Nickname, Tattoo, Comments;
    // "N", "AI", "ET", "EA" or empty.
    QString BornBy;
    // "M", "F", "N", "U" or empty.
    QString SexCode;
    TDateTime BirthDate = 0;
    // 0 none.
    int SireAID = 0, DamAID = 0;
    // -1 none chosen, 0 cleared.
    int RecipientDamAID = -1;
    bool OffFarm = false;
    // -99 none; a new animal only.
    int MobID = -99, PdkID = -99;
    // -1 none.
    int FateID = -1;
    TDateTime FateDate = 0;
};

// One mob and paddock a new animal may join: the box text "paddock : mob code" and the picker's entry with the
// number of head not yet identified.
struct TPaddockMobEntry {
    int MobID = 0, PdkID = 0;
    QString BoxText, EntryText;
};
// Today's stocked mobs of every farm of the sex ("M", "F" or "N"), each with its head not identified at the end of
// the day; a mob whose animals are all identified is left out.
std::vector<TPaddockMobEntry> PaddockMobEntries(const QString &SexCode, TDateTime Today);

// Stores a new animal of the current client with a new AnimalID: the animal row, its tag assigned to it with the
// NLIS and electronic IDs (each then on that tag alone), its placement rows from no mob into its mob and paddock
// when it has one (an external animal has none), and with a birth date its first performance row. All or nothing.
// A refused Visual ID stores nothing and answers -1 with the reason in Message; errors propagate after the
// rollback. Returns the new AnimalID.
int SaveNewSingleAnimal(TSingleAnimal &Animal, QString &Message);

// Stores the edited animal: a changed Visual ID goes to the history with the new tag assigned (inserted as an
// assigned tag when the list lacks it) and the old one freed; the current tag takes the NLIS and electronic IDs; a
// replaced electronic ID goes to its history; then the animal row, and with SexChanged the animal leaves its mob
// and paddock and its offspring lose it as parent. With FateEditable and a fate other than StoredFateID, the fate,
// its date and the status it gives are written with the fate adjustment, and when that changed mob numbers the
// animal's whereabouts are recalculated. All or nothing; errors propagate after the rollback. After the commit a
// fate change that moved the animal rebuilds the stock numbers from its date with the diary.
void SaveEditedSingleAnimal(const TSingleAnimal &Animal, const QString &LoadedVisualID,
                            const QString &LoadedElectronicID, bool SexChanged, bool FateEditable = false,
                            int StoredFateID = -1);

// ---- Fate changes (joining the caller's transaction)

// The animal leaves (TakenOut) or comes back to the mob and paddock on the date by its fate: a job of its own
// with its mob statistics row (a death, or a reinstatement), when taken out the death cause, then the job row and
// the movement row to or from 0, 0.
void RecordFateMobAdjustment(int AnimalID, int MobID, int PdkID, TDateTime Date, int FateID, bool TakenOut);
void RecordFateRemoval(int AnimalID, int MobID, int PdkID, TDateTime Date, int FateID);
void RecordFateReinstatement(int AnimalID, int MobID, int PdkID, TDateTime Date, int FateID);

// The mob adjustment of a fate changed from OldFateID to NewFateID (-1 none): a change into a pick-list fate takes
// the animal out of the mob it stood in on the date (the date text, else now), a change out of one reinstates it
// (without a date only a cleared pick-list fate does); both in the pick list move the death cause of its latest
// job to the new fate. Changed tells whether mob numbers changed and Date the date used. Returns the status the
// new fate gives: 0 unless it makes an animal inactive, then 3 for a pick-list fate, else 8. Status has no effect.
int ApplyFateChange(int AnimalID, int OldFateID, int NewFateID, int Status, const QString &FateDateText, bool &Changed,
                    TDateTime &Date);

// ---- Group edit's save

// One changed row of group edit: the SA_AllAnimals columns it writes with their values (bound), and for a fate
// change the new fate (-1 none) and the date cell's text.
struct TGroupEditRow {
    int AnimalID = 0;
    QList<std::pair<QString, QVariant>> Columns;
    bool FateChange = false;
    int NewFateID = -1;
    QString FateDateText;
};
// Writes the row in one transaction: its columns, and for a fate change the fate, its date (NULL when the text is
// no date), the status the fate adjustment gives and, when that changed mob numbers, the animal's whereabouts
// recalculated after the row. False, writing nothing, when the animal is gone. Moved and Date tell of a change of
// mob numbers. A failure undoes this row alone and propagates.
bool SaveGroupEditRow(const TGroupEditRow &Row, bool &Moved, TDateTime &Date);
// The rows in turn, each its own transaction; the number written and the earliest date of a fate change that
// moved mob numbers (999999 for none). An error propagates with the rows before it written. OnRow, when given,
// hears of each row done (1-based) out of the rows.
int SaveGroupEditRows(const std::vector<TGroupEditRow> &Rows, TDateTime &EarliestMove,
                      const std::function<void(int Done, int Total)> &OnRow = {});

} // namespace LSJobAnimals
