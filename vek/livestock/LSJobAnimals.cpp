/*
 * Carries animals between the database and the lists a job wizard shares, and stores single
 * animals, group edits, fate changes and births. The job loaders fill lists keyed by AnimalID as
 * text, and keep an original list beside the working one so that the births save can tell which
 * animals the job already had. Fate changes from the single and the group edit go through
 * ApplyFateChange, which records the mob adjustment and returns the new status. Its callers then
 * write the animal row and recalculate the whereabouts, in that order and within one transaction.
 */
#include "vek/livestock/LSJobAnimals.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/livestock/LSStockingQueries.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"

#include <QScopeGuard>
#include <QSet>

namespace LSJobAnimals {

namespace {

// The livestock operation of a change in mob numbers by death or fate.
constexpr int kFateOperation = 1154;

// Clearing a field in the dialog thus stores null in the column and not an empty string.
QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

// A date of 0 or below means none and becomes null. The time of day is cut off, so 45000.75 is
// stored as 45000.
QVariant DateOrNull(TDateTime Date)
{
    return Date > 0 ? QVariant(double(SysUtils::DateOf(Date))) : QVariant();
}

// The columns both saves write from the dialog.
dbUtil::TBoundValues DetailValues(const TSingleAnimal &Animal)
{
    // Fate, status and recipient dam are left out because the two saves treat them differently and
    // append their own. AnimalID is bound for the WHERE clause the callers add, not for a column
    // to be set.
    return {{QStringLiteral("AnimalID"), Animal.AnimalID},
            {QStringLiteral("VisualID"), Animal.VisualID},
            {QStringLiteral("NLISID"), TextOrNull(Animal.NLISID)},
            {QStringLiteral("ElectronicID"), TextOrNull(Animal.ElectronicID)},
            {QStringLiteral("OtherID"), TextOrNull(Animal.OtherID)},
            {QStringLiteral("NickName"), TextOrNull(Animal.Nickname)},
            {QStringLiteral("Tattoo"), TextOrNull(Animal.Tattoo)},
            {QStringLiteral("BirthDate"), DateOrNull(Animal.BirthDate)},
            {QStringLiteral("Sex"), Animal.SexCode},
            {QStringLiteral("BornBy"), Animal.BornBy},
            {QStringLiteral("SireAID"), Animal.SireAID},
            {QStringLiteral("DamAID"), Animal.DamAID},
            {QStringLiteral("Comments"), TextOrNull(Animal.Comments)},
            {QStringLiteral("OffFarm"), Animal.OffFarm ? 1 : 0}};
}

// Every parameter named here needs its value in DetailValues, so a column added to one must be
// added to the other.
const QString kDetailColumns = QStringLiteral(
    "VisualID = :VisualID, NLISID = :NLISID, ElectronicID = :ElectronicID, OtherID = :OtherID, NickName = :NickName, "
    "Tattoo = :Tattoo, BirthDate = :BirthDate, Sex = :Sex, BornBy = :BornBy, SireAID = :SireAID, DamAID = :DamAID, "
    "Comments = :Comments, OffFarm = :OffFarm");

// The current tag takes the animal's NLIS and electronic IDs.
void UpdateTagIDs(const TSingleAnimal &Animal)
{
    // Both calls go by the visual ID, so the animal must already carry its final one. The
    // new-animal save copies the stored ID back first, and the edit save first makes sure the
    // register has a row for the new tag.
    AnimalLifeCycle::SetVIDListNLISID(Animal.NLISID, Animal.VisualID);
    AnimalLifeCycle::SetVIDListEID(Animal.ElectronicID, Animal.VisualID);
}

} // namespace

// Lists the mobs of one sex that still have unidentified head today. Each mob's tally is set
// against the identified animals of the same mob and paddock: 50 head with 42 identified is
// offered as "[8 Unidentified]", while 50 with 50 is left out.
std::vector<TPaddockMobEntry> PaddockMobEntries(const QString &SexCode, TDateTime Today)
{
    LSStockingQueries::TMobPdkListOptions options;
    options.AtDate = SysUtils::DateOf(Today);
    // Any code other than "M" or "F", an empty one included, is looked up as neuters.
    options.Sex = SexCode == QLatin1String("M") ? sexMales : SexCode == QLatin1String("F") ? sexFemales : sexNeuters;
    options.IncludeMixedSex = false;
    const LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkList(LSStockingQueries::mtListBox, options);
    std::vector<TPaddockMobEntry> entries;
    // The identified animals of every mob, counted at once.
    const QHash<QPair<int, int>, int> identified =
        MobPdkAnimals::CountAnimalsInMobPdks(-1, options.AtDate, false, false);
    for (const auto &item : list.Items) {
        if (!item.Mob)
            continue;
        const TMobObj &mob = *item.Mob;
        // A mob and paddock pair absent from the counts has no identified animals, so its whole
        // tally is unidentified.
        const int unidentified = mob.Tally - identified.value({mob.MobID, mob.PdkID}, 0);
        if (unidentified <= 0)
            continue;
        entries.push_back({mob.MobID, mob.PdkID, mob.Pdk + QStringLiteral(" : ") + mob.MobCode,
                           QStringLiteral("%1 : %2 [%3 Unidentified]").arg(mob.Pdk, mob.MobCode).arg(unidentified)});
    }
    return entries;
}

// Returns the new AnimalID, or -1 when AddNewAnimal declines the animal, in which case nothing
// further is written. Animal is changed on the way: it receives the AnimalID and the visual ID
// that were actually stored, and no place when it is off the farm.
int SaveNewSingleAnimal(TSingleAnimal &Animal, QString &Message)
{
    Message.clear();
    // An animal off the farm stands in no mob. The -99 also makes the MobID > 0 argument of
    // AddNewAnimal false further down.
    if (Animal.OffFarm) {
        Animal.MobID = -99;
        Animal.PdkID = -99;
    }
    // Set as the last step of the transaction's body, so an early return leaves it false and the
    // function answers -1.
    bool added = false;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        TAnimalObj animal;
        animal.VisualID = Animal.VisualID;
        animal.SexCode = Animal.SexCode;
        animal.MobID = Animal.MobID;
        animal.PdkID = Animal.PdkID;
        // The animal row with its client, the tag assigned to it, the placement and the performance row.
        if (!AnimalLifeCycle::AddNewAnimal(animal, Animal.MobID > 0, Message, Animal.BirthDate))
            return;
        // Both IDs must be taken over before DetailValues runs, because it copies the values at
        // that moment and the UPDATE finds its row by this AnimalID.
        Animal.AnimalID = animal.AnimalID;
        Animal.VisualID = animal.VisualID;
        dbUtil::TBoundValues values = DetailValues(Animal);
        // Here a fate of 0 or below counts as none and is stored as null; the edit saves store
        // null only for a negative one.
        values.append({QStringLiteral("FateID"), Animal.FateID > 0 ? QVariant(Animal.FateID) : QVariant()});
        values.append({QStringLiteral("FateDate"), DateOrNull(Animal.FateDate)});
        values.append({QStringLiteral("RecipientDamAID"),
                       Animal.RecipientDamAID > 0 ? QVariant(Animal.RecipientDamAID) : QVariant()});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET ") + kDetailColumns +
                                 QStringLiteral(", Status = 0, FateID = :FateID, FateDate = :FateDate, "
                                                "RecipientDamAID = :RecipientDamAID WHERE AnimalID = :AnimalID"),
                             values);
        UpdateTagIDs(Animal);
        added = true;
    });
    return added ? Animal.AnimalID : -1;
}

// Compares the dialog's values with those it was loaded with, and records a transfer for a changed
// visual or electronic ID. Tag register, animal row, fate adjustment and whereabouts are written
// in one transaction; the stock numbers are rebuilt after it.
void SaveEditedSingleAnimal(const TSingleAnimal &Animal, const QString &LoadedVisualID,
                            const QString &LoadedElectronicID, bool SexChanged, bool FateEditable, int StoredFateID)
{
    const dbUtil::TBoundValues animal = {{QStringLiteral("AnimalID"), Animal.AnimalID}};
    // These two outlive the transaction: ApplyFateChange fills them inside it, and the rebuild at
    // the end reads them.
    bool fateMoved = false;
    TDateTime fateDate = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The order matters: the transfer is recorded under the old ID, the new tag gets a
        // register row if it has none, and then the new tag is assigned to the animal and the old
        // one released.
        if (Animal.VisualID != LoadedVisualID) {
            AnimalLifeCycle::RecordVIDTransfer(Animal.AnimalID, LoadedVisualID, QString(), QString(), QString());
            // A tag already in the register keeps its row. Only an unknown one is inserted, with
            // its ID split into tag, year and number.
            if (dbUtil::OpenBoundQuery(QStringLiteral("SELECT VisualID FROM SA_VIDList WHERE VisualID = :VisualID"),
                                       {{QStringLiteral("VisualID"), Animal.VisualID}})
                    ->IsEmpty()) {
                QString tag;
                int year = 0, number = 0;
                VisualIDFormat::SplitVisualID(Animal.VisualID, tag, year, number);
                // The new row starts with AssignedTo 0; the assignment call that follows links it
                // to the animal.
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, VIDTag, VIDYear, VIDNumber, Assigned, "
                                   "AssignedTo, ElectronicID, NLISID) VALUES (:ClientID, :VisualID, :VIDTag, "
                                   ":VIDYear, :VIDNumber, -1, 0, :ElectronicID, :NLISID)"),
                    {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                     {QStringLiteral("VisualID"), Animal.VisualID},
                     {QStringLiteral("VIDTag"), TextOrNull(tag)},
                     {QStringLiteral("VIDYear"), year},
                     {QStringLiteral("VIDNumber"), number},
                     {QStringLiteral("ElectronicID"), TextOrNull(Animal.ElectronicID)},
                     {QStringLiteral("NLISID"), TextOrNull(Animal.NLISID)}});
            }
            AnimalLifeCycle::SetVIDListAssignment(Animal.VisualID, true, Animal.AnimalID);
            AnimalLifeCycle::SetVIDListAssignment(LoadedVisualID, false, 0);
        }
        // Runs for every edit, not just for a new visual ID, so changed NLIS and electronic IDs
        // reach the current tag as well.
        UpdateTagIDs(Animal);
        // An animal that had no electronic ID before is simply given one: there is no old ID to
        // record a transfer for.
        if (Animal.ElectronicID != LoadedElectronicID && !LoadedElectronicID.isEmpty())
            AnimalLifeCycle::InsertEIDTransferRow(Animal.AnimalID, LoadedElectronicID, -1);

        dbUtil::TBoundValues values = DetailValues(Animal);
        QString sql = QStringLiteral("UPDATE SA_AllAnimals SET ") + kDetailColumns;
        // An animal whose sex changes leaves its mob and paddock, and the updates after the main
        // one take it out of the parentage of others.
        if (SexChanged)
            sql += QStringLiteral(", MobID = -99, PdkID = -99");
        // Three cases: 0 clears the stored recipient dam, a value above 0 replaces it, and a
        // negative one leaves the column out of the statement and so unchanged.
        if (Animal.RecipientDamAID == 0)
            sql += QStringLiteral(", RecipientDamAID = NULL");
        else if (Animal.RecipientDamAID > 0) {
            sql += QStringLiteral(", RecipientDamAID = :RecipientDamAID");
            values.append({QStringLiteral("RecipientDamAID"), Animal.RecipientDamAID});
        }
        // FateID, FateDate and Status join the statement only when the dialog allowed fate editing
        // and the fate differs from the stored one.
        const bool fateChanged = FateEditable && StoredFateID != Animal.FateID;
        if (fateChanged) {
            // The date goes over as text because ApplyFateChange takes an empty text to mean an
            // undated change.
            const int status =
                ApplyFateChange(Animal.AnimalID, StoredFateID, Animal.FateID, 0,
                                Animal.FateDate > 0 ? SysUtils::DateToStr(Animal.FateDate) : QString(), fateMoved,
                                fateDate);
            sql += QStringLiteral(", FateID = :FateID, FateDate = :FateDate, Status = :Status");
            values.append({QStringLiteral("FateID"), Animal.FateID >= 0 ? QVariant(Animal.FateID) : QVariant()});
            values.append({QStringLiteral("FateDate"), DateOrNull(Animal.FateDate)});
            values.append({QStringLiteral("Status"), std::max(status, 0)});
        }
        dbUtil::ExecBoundSQL(sql + QStringLiteral(" WHERE AnimalID = :AnimalID"), values);
        // Other animals that name this one as sire or dam get 0 there, since the recorded parent
        // no longer has the sex of that role.
        if (SexChanged) {
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET SireAID = 0 WHERE SireAID = :AnimalID"),
                                 animal);
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET DamAID = 0 WHERE DamAID = :AnimalID"),
                                 animal);
        }
        // The stored row follows the adjustment's movement rows, not the mob it held before.
        if (fateMoved)
            Whereabouts::RecalculateWhereabouts(Animal.AnimalID);
    });
    // Waits until the transaction is over and starts at the date ApplyFateChange used. Without a
    // mob adjustment no stock numbers have moved, so nothing is rebuilt.
    if (fateMoved)
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, fateDate, true, false, true);
}

// Books one head out of a mob, or back into it, as a job of its own: the mob's statistics, the
// animal's job row and its movement row share one new job number and sequence. FateID is used only
// when the animal is taken out, for the death cause.
void RecordFateMobAdjustment(int AnimalID, int MobID, int PdkID, TDateTime Date, int FateID, bool TakenOut)
{
    const int job = Formulae::GetNextPrimaryID();
    const int sequence = Formulae::GetNextPrimaryID();
    LSJobRecords::TMobStatValues values;
    // A removal counts the head in both Deaths and DeathsSA; a reinstatement counts it in
    // DeathsReinst alone, so earlier deaths are not reduced.
    if (TakenOut)
        values.Deaths = 1, values.DeathsSA = 1;
    else
        values.DeathsReinst = 1;
    LSJobRecords::UpdateMobStatistics(job, sequence, kFateOperation, Date, MobID, PdkID, values);
    if (TakenOut) {
        // ApplyFateChange later looks for this row by job, mob, paddock and fate when one fate
        // replaces another, so the values must agree with the movement row written below.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LS_DeathCauses (ClientID, JobNo, MobID, PdkID, FateID, "
                                            "NumberOfDeaths) VALUES (:ClientID, :JobNo, :MobID, :PdkID, :FateID, 1)"),
                             {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                              {QStringLiteral("JobNo"), job},
                              {QStringLiteral("MobID"), MobID},
                              {QStringLiteral("PdkID"), PdkID},
                              {QStringLiteral("FateID"), FateID}});
        AnimalJobs::InsertSAJob(AnimalID, job, sequence, Date, kFateOperation, -1, QStringLiteral("2"), 2, 0, 0, 0);
        // The movement leads from the mob to 0, 0, and the reinstatement below writes the reverse.
        // Reading an animal's place from its movements depends on this direction.
        Whereabouts::InsertSAStkdPdk(AnimalID, job, sequence, kFateOperation, Date, MobID, PdkID, 0, 0, 0);
    } else {
        AnimalJobs::InsertSAJob(AnimalID, job, sequence, Date, kFateOperation, -1, QStringLiteral("3"), 3, 0, 0, 0);
        Whereabouts::InsertSAStkdPdk(AnimalID, job, sequence, kFateOperation, Date, 0, 0, MobID, PdkID, 0);
    }
}

void RecordFateRemoval(int AnimalID, int MobID, int PdkID, TDateTime Date, int FateID)
{
    RecordFateMobAdjustment(AnimalID, MobID, PdkID, Date, FateID, true);
}

void RecordFateReinstatement(int AnimalID, int MobID, int PdkID, TDateTime Date, int FateID)
{
    RecordFateMobAdjustment(AnimalID, MobID, PdkID, Date, FateID, false);
}

// Records what a change of fate does to the animal's mob and returns the status the animal should
// get. The fate -1 stands for none. The animal row itself is left to the caller, and both callers
// run this inside their transaction so that the adjustment and the row are kept or rolled back
// together. Changed tells whether an adjustment was written and Date where it was placed.
int ApplyFateChange(int AnimalID, int OldFateID, int NewFateID, int, const QString &FateDateText, bool &Changed,
                    TDateTime &Date)
{
    Changed = false;
    const bool oldSet = OldFateID != -1, newSet = NewFateID != -1;
    // Only fates in the pick list take a head out of a mob here; the others can change the status
    // but not the mob's numbers.
    const bool newPick = newSet && AnimalJobs::FateInPickList(NewFateID);
    const bool oldPick = oldSet && AnimalJobs::FateInPickList(OldFateID);
    const bool dated = !FateDateText.isEmpty();
    // With a date, a move is needed when the change enters or leaves the pick list: none to a
    // listed fate removes the animal, and a listed fate to none or to an unlisted one brings it
    // back. Listed to listed is no move. Without a date only clearing a listed fate moves the
    // animal.
    const bool moves = dated ? (!oldSet && newPick) || (oldSet && newSet && !oldPick && newPick) || (oldPick && !newPick)
                             : !newSet && oldPick;
    // An undated change is placed at the current date and time.
    Date = dated ? SysUtils::StrToDate(FateDateText) : dbUtil::GetCurrentDateTime();
    if (moves) {
        TDateTime found = 0;
        int mob = 0, pdk = 0;
        Whereabouts::GetAnimalPositionBefore(AnimalID, 99999999, found, Date, mob, pdk);
        // The IDs -9, -99 and 0 are no real place. Unless both mob and paddock are real, no
        // adjustment is written and Changed stays false, though the status is still worked out
        // below.
        const auto placed = [](int ID) { return ID != -9 && ID != -99 && ID != 0; };
        if (placed(mob) && placed(pdk)) {
            // In a move exactly one of the two fates is in the pick list. A listed new fate means
            // removal under that fate; otherwise the old one is listed and the animal is
            // reinstated under it.
            if (newPick)
                RecordFateRemoval(AnimalID, mob, pdk, Date, NewFateID);
            else if (oldPick)
                RecordFateReinstatement(AnimalID, mob, pdk, Date, OldFateID);
            Changed = newPick || oldPick;
        }
    }
    if (newPick && oldPick) {
        // The death cause of the animal's latest job that counted it under the old fate, in the mob and paddock it
        // left by that job, takes the new fate.
        const dbUtil::TBoundValues animal = {{QStringLiteral("AnimalID"), AnimalID}};
        const std::unique_ptr<TovQuery> latest = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT MAX(JobNo) FROM SA_Jobs WHERE AnimalID = :AnimalID"), animal);
        // MAX without grouping gives one row even for an animal without jobs, so the test is for
        // null and not for an empty result.
        if (!latest->Field(0)->IsNull()) {
            const int job = latest->Field(0)->AsInteger();
            const std::unique_ptr<TovQuery> cause = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT TOP 1 D.AutoRecID FROM LS_DeathCauses AS D INNER JOIN SA_StkdPdks AS S ON "
                               "(S.JobNo = D.JobNo AND S.FromMobID = D.MobID AND S.FromPdkID = D.PdkID) WHERE "
                               "D.JobNo = :JobNo AND D.FateID = :FateID AND S.AnimalID = :AnimalID ORDER BY "
                               "D.AutoRecID"),
                {{QStringLiteral("JobNo"), job}, {QStringLiteral("FateID"), OldFateID}, {QStringLiteral("AnimalID"), AnimalID}});
            if (!cause->IsEmpty())
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LS_DeathCauses SET FateID = :FateID WHERE AutoRecID = :ID"),
                                     {{QStringLiteral("FateID"), NewFateID},
                                      {QStringLiteral("ID"), cause->Field(0)->AsInteger()}});
        }
    }
    // Status 0 is an active animal. An inactive one gets 3 for a fate from the pick list and 8 for
    // any other.
    if (!AnimalJobs::FateMakesAnimalInactive(NewFateID))
        return 0;
    return newPick ? 3 : 8;
}

// ---- The wizard's shared lists

namespace {

// The list deletes its animals when they are removed or cleared, so an object may be in one such
// list only. Sorting is by key text, which puts "10" before "9": it serves the lookup and gives no
// numeric order.
std::unique_ptr<TStringList> OwningSortedList()
{
    auto list = std::make_unique<TStringList>();
    list->SetOwnsObjects(true);
    list->SetSorted(true);
    return list;
}

QString Key(int AnimalID)
{
    return QString::number(AnimalID);
}

TAnimalObj *Listed(const TStringList &List, const QString &Key)
{
    const int at = List.IndexOf(Key);
    return at < 0 ? nullptr : static_cast<TAnimalObj *>(List.Objects(at));
}

// The animal of that AnimalID, however the list is keyed (the animal selection frame keys it by Visual ID).
TAnimalObj *ListedAnimal(const TStringList &List, int AnimalID)
{
    // The AnimalID is checked again because a list keyed by visual ID may hold "1234" as the tag
    // of a different animal. A missing or false hit leads to the walk through the whole list.
    if (TAnimalObj *a = Listed(List, Key(AnimalID)); a && a->AnimalID == AnimalID)
        return a;
    for (int i = 0; i < List.Count(); ++i)
        if (auto *a = static_cast<TAnimalObj *>(List.Objects(i)); a && a->AnimalID == AnimalID)
            return a;
    return nullptr;
}

} // namespace

TJobAnimalLists::TJobAnimalLists() = default;
TJobAnimalLists::~TJobAnimalLists() = default;

// Made at the first call, as are the two lists below. The reference stays valid across reset,
// which empties the list but keeps the object.
TStringList &TJobAnimalLists::JobAnimalList()
{
    if (!FJobAnimals)
        FJobAnimals = OwningSortedList();
    return *FJobAnimals;
}

TStringList &TJobAnimalLists::OriginalJobAnimalList()
{
    if (!FOriginalAnimals)
        FOriginalAnimals = OwningSortedList();
    return *FOriginalAnimals;
}

TStringList &TJobAnimalLists::PageAnimalList()
{
    if (!FPageAnimals)
        FPageAnimals = OwningSortedList();
    return *FPageAnimals;
}

// Clearing deletes the animals, so pointers to them are dead afterwards, while references to the
// three lists still hold. The mob and paddock rows are different: that list itself is destroyed,
// and a pointer to it must be fetched again.
void TJobAnimalLists::reset()
{
    if (FJobAnimals)
        FJobAnimals->Clear();
    if (FOriginalAnimals)
        FOriginalAnimals->Clear();
    if (FPageAnimals)
        FPageAnimals->Clear();
    FMobPdkRows.reset();
    FByVisualID = false;
}

// Leaves an empty row list, whether or not there was one; rows already there are deleted with it.
// The list is not sorted, so rows keep the order in which they were added.
void TJobAnimalLists::InitMobPdkList()
{
    dbUtil::DebugLogLine(QStringLiteral("InitMobPdkList Entry"));
    if (FMobPdkRows)
        FMobPdkRows->Clear();
    else {
        FMobPdkRows = std::make_unique<TStringList>();
        FMobPdkRows->SetOwnsObjects(true);
    }
    dbUtil::DebugLogLine(QStringLiteral("InitMobPdkList Exit"));
}

// One set of lists for the whole program, made at the first call, so what one page puts in is what
// the next page and the save find.
TJobAnimalLists &SharedJobLists()
{
    static TJobAnimalLists lists;
    return lists;
}

// Fills the working list and the original list with the animals of a stored job. The pages change
// the first, and the second stays as loaded for the save to compare with.
void LoadJobAnimalsForEdit(int JobNo)
{
    Global::BeginBusyCursor();
    // The guard ends the busy cursor on every way out, an error in the query included.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TStringList &job = SharedJobLists().JobAnimalList();
    TStringList &original = SharedJobLists().OriginalJobAnimalList();
    // The references taken above survive this, since reset only empties those lists.
    SharedJobLists().reset();
    // The left joins keep an animal that has no movement or weighing in the job, with 0 in those
    // columns. The price is the sale price for operation 1160 and the purchase price for the rest.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT A.AnimalID, A.ElectronicID, A.VisualID, A.OtherID, A.NLISID, A.NickName, "
                       "A.Tattoo, A.Sex, A.OffFarm, Nz(A.SireAID, -1) AS Sire, Nz(A.DamAID, -1) AS Dam, "
                       "Nz(A.BirthDate, 0) AS Born, J.SAID, J.Comment, IIf(J.OperationID = 1160, J.SalePrice, "
                       "J.PurchasePrice) AS Price, Nz(S.ToMobID, 0) AS ToMob, Nz(S.ToPdkID, 0) AS ToPdk, "
                       "Nz(S.FromMobID, 0) AS FromMob, Nz(S.FromPdkID, 0) AS FromPdk, Nz(W.Weight, 0) AS JobWeight "
                       "FROM ((SA_Jobs AS J INNER JOIN SA_AllAnimals AS A ON A.AnimalID = J.AnimalID) LEFT JOIN "
                       "SA_StkdPdks AS S ON (S.JobNo = J.JobNo AND S.AnimalID = J.AnimalID)) LEFT JOIN SA_WeightRecs "
                       "AS W ON (W.AnimalID = J.AnimalID AND W.JobNo = J.JobNo) WHERE J.JobNo = :JobNo ORDER BY "
                       "A.VisualID"),
        {{QStringLiteral("JobNo"), JobNo}});
    const auto text = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    const auto number = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsInteger(); };
    for (q->First(); !q->Eof(); q->Next()) {
        const QString key = Key(number("AnimalID"));
        // A second movement row of the animal in the job lists it once.
        if (job.IndexOf(key) >= 0)
            continue;
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = number("AnimalID");
        a->ElectronicID = text("ElectronicID");
        a->VisualID = text("VisualID");
        a->OtherID = text("OtherID");
        a->NLISID = text("NLISID");
        a->NickName = text("NickName");
        a->Tattoo = text("Tattoo");
        a->SetSexText(text("Sex"));
        a->SexCode = text("Sex");
        a->SAID = number("SAID");
        // A births job's young are saved again with their parents and birth date.
        a->SireAID = number("Sire");
        a->DamAID = number("Dam");
        a->BirthDate = q->FieldByName(QStringLiteral("Born"))->AsFloat();
        // The destination counts only when mob and paddock are both set. A movement from 12/5 to
        // 0/0 therefore gives mob 12 and paddock 5, where the animal came from.
        const bool arrived = number("ToMob") != 0 && number("ToPdk") != 0;
        a->MobID = arrived ? number("ToMob") : number("FromMob");
        a->PdkID = arrived ? number("ToPdk") : number("FromPdk");
        a->Weight = q->FieldByName(QStringLiteral("JobWeight"))->AsFloat();
        a->Price = q->FieldByName(QStringLiteral("Price"))->AsFloat();
        a->OffFarm = number("OffFarm") != 0;
        a->JobComment = text("Comment");
        a->Selected = true;
        // Both lists own and delete their animals, so each needs an object of its own; one object
        // in both would be deleted twice.
        auto copy = std::make_unique<TAnimalObj>();
        copy->Assign(*a);
        job.AddObject(key, a.release());
        original.AddObject(key, copy.release());
    }
}

// Needs the job's animals loaded first, because it only attaches pairs to animals already in the
// list and returns without a query when there are none.
void LoadJobMatings(int JobNo)
{
    if (!SharedJobLists().HasJobAnimalList() || SharedJobLists().JobAnimalList().Count() == 0)
        return;
    const TStringList &job = SharedJobLists().JobAnimalList();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DamAID, SireAID, MatingType FROM SA_MatingPairs WHERE JobNo = :JobNo"),
        {{QStringLiteral("JobNo"), JobNo}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int dam = q->FieldByName(QStringLiteral("DamAID"))->AsInteger();
        const int sire = q->FieldByName(QStringLiteral("SireAID"))->AsInteger();
        // The pair's stored mating type.
        const QString type = q->FieldByName(QStringLiteral("MatingType"))->AsString();
        // Each stored pair is noted twice, on the dam with the sire's ID and on the sire with the
        // dam's. A partner not in the list is passed over, so a pair may end up on one side only.
        if (TAnimalObj *female = ListedAnimal(job, dam)) {
            auto m = std::make_unique<TMatingsObj>();
            m->SireAID = sire;
            m->MatingType = type;
            female->Matings.push_back(std::move(m));
            // The animal is mated as its pairs were, until the page changes it.
            if (female->MatingType.isEmpty())
                female->MatingType = type;
        }
        if (TAnimalObj *male = ListedAnimal(job, sire)) {
            auto m = std::make_unique<TMatingsObj>();
            m->DamAID = dam;
            m->MatingType = type;
            male->Matings.push_back(std::move(m));
            if (male->MatingType.isEmpty())
                male->MatingType = type;
        }
    }
}

bool WizardHasIndividualMobs()
{
    const TKeyedList<TMobObj> &mobs = LSJobServices::LSWizardData().Mobs;
    for (int i = 0; i < mobs.Count(); ++i)
        if (AnimalJobs::IsIndividualAnimalMob(mobs.Objects(i)->MobID))
            return true;
    return false;
}

// Mode 1 and a wizard without mobs count as matching. Otherwise the first mob whose standing head
// differs from its head in the job decides the answer.
bool WizardMobTalliesMatch(int Mode)
{
    const TKeyedList<TMobObj> &mobs = LSJobServices::LSWizardData().Mobs;
    if (Mode == 1 || mobs.Count() == 0)
        return true;
    for (int i = 0; i < mobs.Count(); ++i)
        if (mobs.Objects(i)->HeadStanding() != mobs.Objects(i)->HeadInJob())
            return false;
    return true;
}

// Adds the animals of a job to the original list without emptying it; one already there keeps its
// data. The left join keeps a job row whose animal has no register row, with an empty visual ID.
void AddJobAnimalsToList(int JobNo)
{
    TStringList &original = SharedJobLists().OriginalJobAnimalList();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT J.AnimalID, A.VisualID, J.SAID, J.Comment FROM SA_Jobs AS J LEFT JOIN SA_AllAnimals AS "
                       "A ON A.AnimalID = J.AnimalID WHERE J.JobNo = :JobNo"),
        {{QStringLiteral("JobNo"), JobNo}});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString key = Key(q->FieldByName(QStringLiteral("AnimalID"))->AsInteger());
        if (original.IndexOf(key) >= 0)
            continue;
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        a->VisualID = q->FieldByName(QStringLiteral("VisualID"))->AsString();
        a->SAID = q->FieldByName(QStringLiteral("SAID"))->AsInteger();
        a->Comments = q->FieldByName(QStringLiteral("Comment"))->AsString();
        original.AddObject(key, a.release());
    }
}

// Adds only what a sale needs to compare: SAID, sale price and job weight, which is 0 when the
// animal was not weighed in the job. Animals already in the original list are not refreshed.
void LoadSaleJobAnimals(int JobNo)
{
    TStringList &original = SharedJobLists().OriginalJobAnimalList();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT J.AnimalID, J.SAID, J.SalePrice, Nz(W.Weight, 0) AS JobWeight FROM SA_Jobs AS J LEFT "
                       "JOIN SA_WeightRecs AS W ON (W.AnimalID = J.AnimalID AND W.JobNo = J.JobNo) WHERE J.JobNo = "
                       ":JobNo"),
        {{QStringLiteral("JobNo"), JobNo}});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString key = Key(q->FieldByName(QStringLiteral("AnimalID"))->AsInteger());
        if (Listed(original, key))
            continue;
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        a->SAID = q->FieldByName(QStringLiteral("SAID"))->AsInteger();
        a->Price = q->FieldByName(QStringLiteral("SalePrice"))->AsFloat();
        a->Weight = q->FieldByName(QStringLiteral("JobWeight"))->AsFloat();
        original.AddObject(key, a.release());
    }
}

// Deletes one animal's rows of one job from each table of the job table list. It opens no
// transaction, so callers with more to write wrap it in theirs. Without Recalculate the caller
// must set the animal's place itself if movement rows went.
void DeleteAnimalJobRecords(int AnimalID, int JobNo, bool WithMovements, bool Recalculate)
{
    for (const QString &table : LSSequencedTables::GetSAJobTables()) {
        // The comparison is case-sensitive, so the table list must give this name in lower case
        // for the movement rows to be spared.
        if (!WithMovements && table == QLatin1String("sa_stkdpdks"))
            continue;
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM [%1] WHERE AnimalID = :AnimalID AND JobNo = :JobNo").arg(table),
                             {{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("JobNo"), JobNo}});
    }
    if (Recalculate)
        Whereabouts::RecalculateWhereabouts(AnimalID);
}

// Deletion and recalculation share the transaction, so a failure leaves the animal with its old
// rows and its old place.
void RemoveAnimalFromJob(int AnimalID, int JobNo)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(),
                             [&] { DeleteAnimalJobRecords(AnimalID, JobNo, true, true); });
}

int CountJobLineAnimals(int JobNo, int SAID)
{
    return LSJobServices::CountJobSelectionAnimals(JobNo, SAID);
}

// Appends one row to the shared mob and paddock list, making the list if there is none. Rows are
// keyed "1", "2" and so on in the order added, the label is cut to six characters, and the list
// owns the new row.
void AddToMobPdkList(const QString &MobCode, const QString &Pdk, const QString &RowLabel, const QString &Caption,
                     int MobID, int PdkID, qintptr Animals, void *Details, int Tally, int UnidentifiedCount,
                     int CountB, int CountC, int CountD, int CountA)
{
    if (!SharedJobLists().MobPdkList())
        SharedJobLists().InitMobPdkList();
    TStringList &rows = *SharedJobLists().MobPdkList();
    auto row = std::make_unique<TGridObj>();
    row->MobCode = MobCode;
    row->Pdk = Pdk;
    row->RowLabel = RowLabel.left(6);
    row->Caption = Caption;
    row->MobID = MobID;
    row->PdkID = PdkID;
    row->Animals = Animals;
    row->Details = Details;
    row->Tally = Tally;
    row->UnidentifiedCount = UnidentifiedCount;
    row->CountB = CountB;
    row->CountC = CountC;
    row->CountD = CountD;
    row->CountA = CountA;
    rows.AddObject(QString::number(rows.Count() + 1), row.release());
}

// Restricts destinations only for operation 1153 and only when a row list exists; in other cases
// each place is accepted. With a list that is empty the answer is false, and an error while
// reading the rows counts as acceptance.
bool IsMobPdkInMoveList(int MobID, int PdkID)
{
    const TStringList *rows = SharedJobLists().MobPdkList();
    if (LSJobServices::LSWizardData().OperationID != 1153 || !rows)
        return true;
    try {
        for (int i = 0; i < rows->Count(); ++i) {
            const auto *row = rows->ObjectAs<TGridObj>(i);
            // The moves page keeps a row's destination paddock in its Animals field.
            if (row && row->MobID == MobID && row->Animals == PdkID)
                return true;
        }
        return false;
    } catch (...) {
        return true;
    }
}

// Joins three parts, told apart by QryNum: animals the job moved out of the mob (1), active
// animals with a movement into it up to the job's date and sequence (2), and all animals of the
// job (3). CanDelete is -1 for part 2 alone, whose animals may have moved on since and need a
// check.
std::unique_ptr<TovQuery> OpenMobPdkAnimalsForJob(int JobNo, int Sequence, int MobID, TDateTime Date, int PdkID)
{
    // Seven columns, on whose number the rest depends: ORDER BY 8, 3 means QryNum and then
    // VisualID, and LoadMobPdkAnimalsForJob reads the fields by position.
    const QString columns = QStringLiteral("A.AnimalID, A.ElectronicID, A.VisualID, A.OtherID, A.NickName, A.Tattoo, "
                                           "A.Sex");
    return dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1, 1 AS QryNum, 0 AS CanDelete, S.ToMobID, S.ToPdkID FROM SA_StkdPdks AS S INNER "
                       "JOIN SA_AllAnimals AS A ON A.AnimalID = S.AnimalID WHERE S.JobNo = :JobNo AND S.FromMobID = "
                       ":MobID AND S.FromPdkID = :PdkID "
                       "UNION ALL SELECT %1, 2 AS QryNum, -1 AS CanDelete, S.ToMobID, S.ToPdkID FROM SA_StkdPdks AS S "
                       "INNER JOIN SA_AllAnimals AS A ON A.AnimalID = S.AnimalID WHERE (A.Status IS NULL OR A.Status = "
                       "0) AND S.ToMobID = :MobID AND S.ToPdkID = :PdkID AND (S.TheDate < :Date OR (S.TheDate = :Date "
                       "AND S.Sequence <= :Sequence)) "
                       "UNION ALL SELECT %1, 3 AS QryNum, 0 AS CanDelete, 0 AS ToMobID, 0 AS ToPdkID FROM SA_Jobs AS J "
                       "INNER JOIN SA_AllAnimals AS A ON A.AnimalID = J.AnimalID WHERE J.JobNo = :JobNo "
                       "ORDER BY 8, 3")
            .arg(columns),
        {{QStringLiteral("JobNo"), JobNo},
         {QStringLiteral("MobID"), MobID},
         {QStringLiteral("PdkID"), PdkID},
         {QStringLiteral("Date"), double(SysUtils::DateOf(Date))},
         {QStringLiteral("Sequence"), Sequence}});
}

// Lists the animals that stood in the mob just before the job. Every candidate of the query is
// added first; those that only once moved in are then checked against their position before the
// job and removed if they stood elsewhere. Animals already in Target stay and are not counted.
void LoadMobPdkAnimalsForJob(int JobNo, int Sequence, int MobID, TDateTime Date, int PdkID, TStringList &Target,
                             int &Count)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    const QString mobCode = RegisterUtils::GetMobCode(MobID);
    const QString pdk = RegisterUtils::GetPaddockName(PdkID);
    Target.SetOwnsObjects(true);
    Target.SetSorted(true);
    QSet<int> seen, keep, drop;
    const std::unique_ptr<TovQuery> q = OpenMobPdkAnimalsForJob(JobNo, Sequence, MobID, Date, PdkID);
    // The statement's columns in order: AnimalID, ElectronicID, VisualID, OtherID, NickName, Tattoo, Sex, QryNum,
    // CanDelete, ToMobID, ToPdkID.
    std::vector<TField *> f;
    // The fields are fetched once and then read by position, which spares a name lookup for each
    // value of each row.
    for (int i = 0; i < 11; ++i)
        f.push_back(q->Field(i));
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = f[0]->AsInteger();
        const int part = f[7]->AsInteger();
        // A row of part 1 or 3 proves the animal belongs to the job, so it is exempt from the
        // check. Part 3 comes last in the result, so this set is complete only after the loop.
        if (f[8]->AsInteger() == 0)
            keep.insert(id);
        const QString key = Key(id);
        // Part 3 serves the keep set alone and lists nobody. An animal in both other parts is
        // listed from part 1, which comes first and carries the job's own destination.
        if (part == 3 || Target.IndexOf(key) >= 0)
            continue;
        auto a = std::make_unique<TAnimalObj>();
        a->QryNum = part;
        a->AnimalID = id;
        a->ElectronicID = f[1]->AsString();
        a->VisualID = f[2]->AsString();
        a->OtherID = f[3]->AsString();
        a->NickName = f[4]->AsString();
        a->Tattoo = f[5]->AsString();
        a->SexCode = f[6]->AsString();
        a->SetSexText(a->SexCode);
        a->MobID = MobID;
        a->MobCode = mobCode;
        a->PdkID = PdkID;
        a->Pdk = pdk;
        a->AdjustmentType = 8;
        a->AdjustmentSubType = 8;
        const int toMob = f[9]->AsInteger(), toPdk = f[10]->AsInteger();
        // On the moves page a destination without a row there is not taken over, and the animal's
        // destination stays unset.
        if (IsMobPdkInMoveList(toMob, toPdk)) {
            a->ToMobID = toMob;
            a->ToPdkID = toPdk;
        }
        Target.AddObject(key, a.release());
        seen.insert(id);
    }
    if (Target.Count() > 0) {
        // Where each animal not kept stood just before the job, read for all of them at once.
        QList<int> asked;
        for (const int id : std::as_const(seen))
            if (!keep.contains(id))
                asked.append(id);
        const QHash<int, QPair<int, int>> before = Whereabouts::GetAnimalPositionsBefore(asked, Sequence, Date);
        for (const int id : std::as_const(asked)) {
            // For mob 7 and paddock 3, an animal that stood in 7/3 stays, one in 7/4 or 8/3 is
            // dropped, and one in 7 with paddock 0 stays. An animal without a known position reads
            // as 0/0.
            const QPair<int, int> at = before.value(id, {0, 0});
            const int mob = at.first, paddock = at.second;
            if (mob != MobID || (paddock != PdkID && mob != 0 && paddock != 0))
                drop.insert(id);
        }
    }
    // Deleting from Target also deletes the animal object, which is why the sets above hold IDs
    // and not pointers.
    for (const int id : std::as_const(drop)) {
        const int at = Target.IndexOf(Key(id));
        if (at >= 0)
            Target.Delete(at);
    }
    // Only animals added by this call are in the first set, and the dropped ones are among them:
    // 40 added and 5 dropped give 35.
    Count = int(seen.size() - drop.size());
    // Sorting was needed for the key lookups above. From here on, entries the caller adds go to
    // the end.
    Target.SetSorted(false);
}

// Counts by loading the animals in full into a list that is thrown away, so the number follows the
// same rules as the list a page shows.
int CountMobPdkAnimalsForJob(int JobNo, int Sequence, int MobID, TDateTime Date, int PdkID)
{
    TStringList list;
    int count = 0;
    LoadMobPdkAnimalsForJob(JobNo, Sequence, MobID, Date, PdkID, list, count);
    return count;
}

// Fills two lists from one query: the original list with what the job held, and Target with the
// animals as the page shows them. The movement join is an inner one, so an animal without a
// movement row in the job does not appear.
void LoadAdjustmentJobAnimals(int JobNo, int Sequence, TStringList &Target, TDateTime Date)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TStringList &original = SharedJobLists().OriginalJobAnimalList();
    original.SetSorted(true);
    Target.SetOwnsObjects(true);
    Target.SetSorted(true);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT A.AnimalID, A.ElectronicID, A.VisualID, A.OtherID, A.NickName, A.Tattoo, A.Sex, "
                       "S.FromMobID, S.FromPdkID, S.ToMobID, S.ToPdkID, J.Comment, J.AlterType FROM (SA_Jobs AS J "
                       "INNER JOIN SA_AllAnimals AS A ON A.AnimalID = J.AnimalID) INNER JOIN SA_StkdPdks AS S ON "
                       "(S.JobNo = J.JobNo AND S.AnimalID = J.AnimalID) WHERE J.JobNo = :JobNo ORDER BY A.VisualID"),
        {{QStringLiteral("JobNo"), JobNo}});
    const auto number = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsInteger(); };
    const auto text = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = number("AnimalID");
        // Tested apart from Target, so an animal the page already lists still gets its entry in
        // the original list.
        if (original.IndexOf(Key(id)) < 0) {
            auto a = std::make_unique<TAnimalObj>();
            a->AnimalID = id;
            a->Comments = text("Comment");
            original.AddObject(Key(id), a.release());
        }
        if (Target.IndexOf(Key(id)) >= 0)
            continue;
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = id;
        a->ElectronicID = text("ElectronicID");
        a->VisualID = text("VisualID");
        a->OtherID = text("OtherID");
        a->NickName = text("NickName");
        a->Tattoo = text("Tattoo");
        a->SetSexText(text("Sex"));
        a->SexCode = text("Sex");
        const int alter = number("AlterType");
        if (alter == 1) {
            // A found animal came from nowhere: the mob it stood in just before the job.
            TDateTime found = 0;
            int mob = 0, pdk = 0;
            Whereabouts::GetAnimalPositionBefore(id, Sequence, found, Date, mob, pdk);
            a->MobID = mob;
            a->PdkID = pdk;
        } else {
            a->MobID = number("FromMobID");
            a->PdkID = number("FromPdkID");
            a->MobCode = RegisterUtils::GetMobCode(a->MobID);
            a->Pdk = RegisterUtils::GetPaddockName(a->PdkID);
            a->ToMobID = number("ToMobID");
            a->ToPdkID = number("ToPdkID");
        }
        a->AdjustmentType = quint8(alter);
        a->Selected = alter == 0;
        // The types 3, 5 and 7 give the even number below them, so 5 becomes 4. Every other type
        // gives 8.
        a->AdjustmentSubType = alter == 3 ? 2 : alter == 5 ? 4 : alter == 7 ? 6 : 8;
        Target.AddObject(Key(id), a.release());
    }
}

// Finds the animal's mob in the list, or builds and inserts it, adds the animal's share to its
// totals and returns the entry, which the list owns. The animal is changed too: missing IDs become
// -99, and an empty mob code or paddock name may be filled in.
TMobObj *AddAnimalToMobList(TAnimalObj &Animal, TKeyedList<TMobObj> &Mobs)
{
    // Both 0 and -99 mean no place. Bringing them to one value lets such animals meet in the same
    // entry below.
    if (Animal.MobID == 0)
        Animal.MobID = -99;
    if (Animal.PdkID == 0)
        Animal.PdkID = -99;
    TMobObj *mob = nullptr;
    for (int i = 0; i < Mobs.Count() && !mob; ++i) {
        TMobObj *m = Mobs.Objects(i);
        if (m->OffFarm == Animal.OffFarm && m->MobID == Animal.MobID && m->PdkID == Animal.PdkID)
            mob = m;
    }
    if (mob) {
        if (mob->MobCode.isEmpty())
            mob->MobCode = Animal.MobCode;
        if (mob->Pdk.isEmpty())
            mob->Pdk = Animal.Pdk;
    } else {
        auto made = std::make_unique<TMobObj>();
        made->MobID = Animal.MobID;
        made->PdkID = Animal.PdkID;
        made->OffFarm = Animal.OffFarm;
        const auto name = [&made](const char *Group, const char *Code) {
            made->Group = QLatin1String(Group);
            made->MobCode = QLatin1String(Code);
            made->Pdk = QStringLiteral("N/A");
        };
        const auto real = [](int ID) { return ID != -99 && ID != 0; };
        // The order decides: an animal off the farm goes to that group whatever its mob ID, then
        // -999 marks a new animal, then one real ID is enough for a real mob. The rest are
        // individuals.
        if (Animal.OffFarm)
            name("Off Farm Animals", "* Off Farm");
        else if (Animal.MobID == -999)
            name("New Animals", "* Individuals");
        else if (real(Animal.MobID) || real(Animal.PdkID)) {
            const LSJobServices::TLSWizardData &wizard = LSJobServices::LSWizardData();
            // An animal that carries a job number brings the mob's tally with it; otherwise the
            // tally is the head the mob had before the wizard's job.
            made->Tally = Animal.JobNo > 0 ? Animal.Tally
                                           : LSStockingQueries::GetMobTallyBefore(wizard.Sequence(), Animal.PdkID,
                                                                                  Animal.MobID, wizard.GetJobDate());
            // The mob's code and common name, from the register where the animal's list came without them.
            made->Group = Animal.Group;
            if (Animal.MobCode.isEmpty() || made->Group.isEmpty()) {
                QString nickname, code;
                RegisterUtils::GetMobCodeAndNickName(Animal.MobID, nickname, code);
                if (Animal.MobCode.isEmpty())
                    Animal.MobCode = code;
                if (made->Group.isEmpty())
                    made->Group = nickname;
            }
            made->MobCode = Animal.MobCode;
            made->CatID = Animal.CatID;
            made->SubCatID = Animal.SubCatID;
            if (Animal.Pdk.isEmpty())
                Animal.Pdk = RegisterUtils::GetPaddockName(Animal.PdkID);
            made->Pdk = Animal.Pdk;
        } else {
            made->MobID = -99;
            made->PdkID = -99;
            name("Individual Animals", "* Individuals");
        }
        // In order of mob code, then paddock, by character code; a mob of a listed mob's code and paddock goes
        // next to the first such mob (before it when it heads the list).
        int at = Mobs.Count();
        // A first match at position 0 gives 0, and one at position 2 gives 3.
        for (int i = 0; i < Mobs.Count(); ++i) {
            const TMobObj *m = Mobs.Objects(i);
            if (m->MobCode == made->MobCode && m->Pdk == made->Pdk) {
                at = i == 0 ? 0 : i + 1;
                break;
            }
        }
        // Reached when no entry has the same code and paddock. The first entry that sorts after
        // the new one gives the place; if there is none, the mob goes to the end.
        if (at == Mobs.Count())
            for (int i = 0; i < Mobs.Count(); ++i) {
                const TMobObj *m = Mobs.Objects(i);
                const int byCode = QString::compare(m->MobCode, made->MobCode, Qt::CaseSensitive);
                if (byCode > 0 || (byCode == 0 && QString::compare(m->Pdk, made->Pdk, Qt::CaseSensitive) > 0)) {
                    at = i;
                    break;
                }
            }
        // Copied before the call, because the mob is moved into it and the order in which
        // arguments are evaluated is not fixed.
        const QString key = made->MobCode;
        mob = Mobs.Insert(at, key, std::move(made));
    }
    // Groups without a real mob have no stock tally to start from, so they are counted up animal
    // by animal. A real mob already has its full tally, and counting here would add its head
    // twice.
    if (Animal.MobID == -999 || (Animal.MobID == -99 && Animal.PdkID == -99))
        ++mob->Tally;
    // EntryFlags is a set of bits: 1 adds the weight, 2 adds the price and 3 adds both.
    if (Animal.EntryFlags & 1)
        mob->TotalWeight += Animal.Weight;
    if (Animal.EntryFlags & 2)
        mob->TotalCost += Animal.Price;
    return mob;
}

// An edited job has already moved its animals, so the mob is rebuilt as it stood before that job.
// A new job can ask for the animals directly, by its date and sequence. Both ways return the
// number found.
int LoadWizardMobAnimals(int MobID, int PdkID, TStringList &Target)
{
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    int found = 0;
    if (w.IsEdit) {
        LoadMobPdkAnimalsForJob(w.JobNo, w.Sequence(), MobID, w.GetJobDate(), PdkID, Target, found);
        return found;
    }
    MobPdkAnimals::TMobPdkQuery query;
    query.MobID = MobID;
    query.PdkID = PdkID;
    query.Sequence = w.Sequence();
    query.Date = w.GetJobDate();
    return MobPdkAnimals::LoadAnimalsInMobPdkEx(query, &Target, true);
}

// Maps each visual ID to the animal's position in the job list, kept in the object slot as a
// number. Position 0 therefore looks like a null pointer, so test the index returned by the lookup
// and not the object. The positions hold only until the job list is changed or reordered.
std::unique_ptr<TStringList> BuildJobAnimalVIDIndex()
{
    auto index = std::make_unique<TStringList>();
    index->SetSorted(true);
    if (!SharedJobLists().HasJobAnimalList())
        return index;
    const TStringList &job = SharedJobLists().JobAnimalList();
    for (int i = 0; i < job.Count(); ++i)
        index->AddObject(job.ObjectAs<TAnimalObj>(i)->VisualID, reinterpret_cast<void *>(qintptr(i)));
    return index;
}

// Rows with SAID 999 are written afresh by the births save, so those of the earlier save must go
// first or they would be there twice. A new job has none stored yet.
void DeleteNewAnimalJobRows()
{
    const LSJobServices::TLSWizardData &wizard = LSJobServices::LSWizardData();
    if (wizard.IsEdit)
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_Jobs WHERE JobNo = :JobNo AND SAID = 999"),
                             {{QStringLiteral("JobNo"), wizard.JobNo}});
}

// Takes the page's choices over into the job list, looking for each animal by AnimalID and then by
// visual ID. A listed animal is overwritten in place; a new one is added as a clone, because the
// page list keeps owning its own object.
void MergePageAnimalsIntoJob()
{
    TStringList &page = SharedJobLists().PageAnimalList();
    TStringList &job = SharedJobLists().JobAnimalList();
    for (int i = 0; i < page.Count(); ++i) {
        auto *animal = page.ObjectAs<TAnimalObj>(i);
        // Marked before the copy is made, so that the job list's animal carries the mark as well.
        animal->SAID = 999;
        TAnimalObj *found = Listed(job, Key(animal->AnimalID));
        if (!found)
            found = Listed(job, animal->VisualID);
        if (found)
            found->Assign(*animal);
        else
            job.AddObject(Key(animal->AnimalID), animal->Clone().release());
    }
}

// Stores a births job in fixed steps: page choices are merged, old rows with SAID 999 deleted, new
// calves given an AnimalID, and then each chosen animal written. It opens no transaction of its
// own, so the rollback after an error is the caller's.
void SaveBirthJobAnimals(int PdkID)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    const LSJobServices::TLSWizardData &wizard = LSJobServices::LSWizardData();
    const bool individual = wizard.SelectByIAR;
    const TDateTime jobDate = wizard.GetJobDate();
    TStringList &job = SharedJobLists().JobAnimalList();
    const TStringList &original = SharedJobLists().OriginalJobAnimalList();
    // With SelectByIAR set, the page list is not consulted and the job list is used as it stands.
    if (!individual)
        MergePageAnimalsIntoJob();
    DeleteNewAnimalJobRows();
    // The calves stored below as new animals, with their keys before: when the save fails they are new again, so
    // that the wizard can save them once more after the rollback.
    QList<std::pair<TAnimalObj *, QString>> added;
    // Runs on any exit before the dismiss at the end. The calf is found by its pointer, since its
    // key has been replaced by the new AnimalID in the meantime.
    auto renew = qScopeGuard([&added, &job] {
        for (const auto &[calf, key] : added) {
            calf->AnimalID = -1;
            for (int i = 0; i < job.Count(); ++i)
                if (job.ObjectAs<TAnimalObj>(i) == calf)
                    job.SetStrings(i, key);
        }
    });
    // However the dams were chosen, a newborn wearing a tag not yet worn is a new animal.
    {
        // The loop replaces keys by position, which would break the order of a sorted list and
        // could shift animals under the index.
        job.SetSorted(false);
        for (int i = 0; i < job.Count(); ++i) {
            auto *calf = job.ObjectAs<TAnimalObj>(i);
            // Passes over animals that already have an ID, those not chosen, and dams, which carry
            // SAID 999.
            if (calf->AnimalID != -1 || !calf->Selected || calf->SAID == 999)
                continue;
            QString message;
            const QString key = job.Strings(i);
            // Each calf in a savepoint of its own: a refused one leaves the rest of the job to be saved.
            if (AnimalLifeCycle::AddNewAnimal(*calf, false, message, calf->BirthDate)) {
                // Noted before the key is replaced, so the guard can undo the calf even if a later
                // step fails.
                added.append({calf, key});
                job.SetStrings(i, Key(calf->AnimalID));
            } else {
                // The ID the refused add drew is no animal's: the calf stays new.
                calf->AnimalID = -1;
                // No longer selected, the calf is passed over by the loop below and gets no rows
                // in the job.
                calf->Selected = false;
            }
        }
    }
    // The edit load reads a missing parent as -1, so an unchanged missing parent goes back as
    // null.
    const auto nullable = [](int ID) { return ID > 0 ? QVariant(ID) : QVariant(); };
    for (int i = 0; i < job.Count(); ++i) {
        auto *a = job.ObjectAs<TAnimalObj>(i);
        const dbUtil::TBoundValues animal = {{QStringLiteral("AnimalID"), a->AnimalID}};
        // Only an edited job can have held the animal before. The test relies on the original list
        // being keyed by AnimalID.
        const bool wasInJob = wizard.IsEdit && original.IndexOf(Key(a->AnimalID)) >= 0;
        // A young animal the job held but that is no longer chosen loses its parents, its place
        // and its job rows; its register row remains. An unchosen animal that was never in the job
        // needs nothing.
        if (!a->Selected) {
            // A dam no longer chosen only loses her job row, which went above.
            if (wasInJob && a->SAID != 999) {
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET SireAID = NULL, DamAID = NULL WHERE "
                                                    "AnimalID = :AnimalID"),
                                     animal);
                Whereabouts::UpdateAnimalStatus(a->AnimalID, -99, -99, 0, QVariant(), QString(), 0);
                DeleteAnimalJobRecords(a->AnimalID, wizard.JobNo, true, true);
            }
            continue;
        }
        // An animal with a SAID of 0 or below belongs to no line of the job, so neither its
        // details nor a job row is written.
        if (a->SAID <= 0)
            continue;
        // A dam is marked by her job row alone: her details, place and performance stay as they are.
        if (a->SAID != 999) {
            // The paddock comes from the parameter and not from the animal, so all young of the
            // job are stored in the same one.
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE SA_AllAnimals SET SireAID = :SireAID, DamAID = :DamAID, BirthDate = "
                               ":BirthDate, NickName = :NickName, Tattoo = :Tattoo, OtherID = :OtherID, MobID = "
                               ":MobID, PdkID = :PdkID, Status = 0, StatusDate = :StatusDate, BirthWeight = :Weight "
                               "WHERE AnimalID = :AnimalID"),
                {{QStringLiteral("SireAID"), nullable(a->SireAID)},
                 {QStringLiteral("DamAID"), nullable(a->DamAID)},
                 {QStringLiteral("BirthDate"), DateOrNull(a->BirthDate)},
                 {QStringLiteral("NickName"), TextOrNull(a->NickName)},
                 {QStringLiteral("Tattoo"), TextOrNull(a->Tattoo)},
                 {QStringLiteral("OtherID"), TextOrNull(a->OtherID)},
                 {QStringLiteral("MobID"), a->MobID},
                 {QStringLiteral("PdkID"), PdkID},
                 {QStringLiteral("StatusDate"), double(jobDate)},
                 {QStringLiteral("Weight"), a->Weight},
                 {QStringLiteral("AnimalID"), a->AnimalID}});
            // Deleting before the insert keeps one row per animal and date however often the job
            // is saved. When the job moves from 3 to 5 May, the rows of both days go and one for 5
            // May is written.
            const auto dropPerformance = [&](TDateTime Start) {
                dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_PerformanceInfo WHERE AnimalID = :AnimalID AND "
                                                    "StartDate = :StartDate"),
                                     {{QStringLiteral("AnimalID"), a->AnimalID},
                                      {QStringLiteral("StartDate"), double(Start)}});
            };
            dropPerformance(jobDate);
            if (wizard.IsEdit && wizard.GetOriginalJobDate() != jobDate)
                dropPerformance(wizard.GetOriginalJobDate());
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, "
                                                "PerformanceGroup) VALUES (:ClientID, :AnimalID, :StartDate, 1)"),
                                 {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                                  {QStringLiteral("AnimalID"), a->AnimalID},
                                  {QStringLiteral("StartDate"), double(jobDate)}});
            // Must come before the weight, movement and job rows below, or it would delete them
            // too. No recalculation is needed because the UPDATE above has already set the place.
            if (wasInJob)
                DeleteAnimalJobRecords(a->AnimalID, wizard.JobNo, true, false);
            // The weight is dated by the birth and not by the job, and a weight of 0 writes no
            // record.
            if (a->Weight > 0)
                AnimalJobs::SetAnimalJobWeight(a->AnimalID, wizard.JobNo, a->BirthDate, a->Weight);
            // A birth is a movement from 0, 0 into the mob, which makes it the start of the
            // animal's movements.
            Whereabouts::InsertSAStkdPdk(a->AnimalID, wizard.JobNo, wizard.Sequence(), wizard.OperationID, jobDate, 0,
                                         0, a->MobID, PdkID, 0);
        }
        // Written for dams and young alike; for a dam it is the only row this loop writes.
        AnimalJobs::InsertSAJob(a->AnimalID, wizard.JobNo, wizard.Sequence(), jobDate, wizard.OperationID, a->SAID,
                                QString(), 0, 0, 0, 0);
    }
    // Reached only when everything has been written; from here the calves keep their new IDs.
    renew.dismiss();
}

// Writes one animal's changed columns, and its fate when that changes, in a transaction of its
// own. Returns false, with nothing written, when the animal no longer exists. Moved and Date
// report a mob adjustment to the caller, who needs them for the stock numbers.
bool SaveGroupEditRow(const TGroupEditRow &Row, bool &Moved, TDateTime &Date)
{
    Moved = false;
    Date = 0;
    bool written = false;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT FateID, Status FROM SA_AllAnimals WHERE AnimalID = :AnimalID"),
            {{QStringLiteral("AnimalID"), Row.AnimalID}});
        if (q->IsEmpty())
            return;
        // A null fate becomes -1, the value ApplyFateChange takes as no fate.
        const int oldFate = q->Field(0)->IsNull() ? -1 : q->Field(0)->AsInteger();
        const int status = q->Field(1)->AsInteger();
        QStringList sets;
        dbUtil::TBoundValues values{{QStringLiteral("AnimalID"), Row.AnimalID}};
        int n = 0;
        // Column names become part of the statement and must be real ones of the table, while the
        // values are bound as V0, V1 and so on. Two columns A and B give "A = :V0, B = :V1".
        for (const auto &[column, value] : Row.Columns) {
            const QString param = QStringLiteral("V%1").arg(n++);
            sets << column + QStringLiteral(" = :") + param;
            values.append({param, value});
        }
        if (Row.FateChange) {
            // An empty or unreadable date becomes 0, is stored as null and is handed on as an
            // empty text. ApplyFateChange then treats the change as undated and never has to
            // convert a text that is no date.
            const TDateTime date = Row.FateDateText.trimmed().isEmpty()
                                       ? 0
                                       : SysUtils::StrToDateDef(Row.FateDateText.trimmed(), 0);
            const QVariant fateDate = date > 0 ? QVariant(date) : QVariant();
            const int newStatus = ApplyFateChange(Row.AnimalID, oldFate, Row.NewFateID, status,
                                                  fateDate.isValid() ? Row.FateDateText.trimmed() : QString(), Moved,
                                                  Date);
            sets << QStringLiteral("FateID = :FateID") << QStringLiteral("FateDate = :FateDate")
                 << QStringLiteral("Status = :Status");
            values.append({QStringLiteral("FateID"), Row.NewFateID >= 0 ? QVariant(Row.NewFateID) : QVariant()});
            values.append({QStringLiteral("FateDate"), fateDate});
            values.append({QStringLiteral("Status"), std::max(newStatus, 0)});
        }
        // A row without changed columns or fate writes nothing but still counts as saved.
        if (!sets.isEmpty())
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET ") + sets.join(QStringLiteral(", ")) +
                                     QStringLiteral(" WHERE AnimalID = :AnimalID"),
                                 values);
        // The row follows the adjustment's movement rows, not the mob it held before.
        if (Moved)
            Whereabouts::RecalculateWhereabouts(Row.AnimalID);
        written = true;
    });
    return written;
}

// Saves each row in its own transaction, so an error at the fifth row leaves the first four
// stored. Returns the number of animals found and saved. EarliestMove is the first date of any mob
// adjustment and keeps the value 999999 when there was none, so check for that before using it.
int SaveGroupEditRows(const std::vector<TGroupEditRow> &Rows, TDateTime &EarliestMove,
                      const std::function<void(int Done, int Total)> &OnRow)
{
    EarliestMove = 999999;
    int written = 0;
    for (const TGroupEditRow &row : Rows) {
        bool moved = false;
        TDateTime date = 0;
        if (SaveGroupEditRow(row, moved, date))
            ++written;
        if (moved && date < EarliestMove)
            EarliestMove = date;
        // The position comes from the row's address within the vector, so the loop must go on
        // using references. It is called for rows that were not written as well, and the first
        // call reports 1.
        if (OnRow)
            OnRow(int(&row - Rows.data()) + 1, int(Rows.size()));
    }
    return written;
}

} // namespace LSJobAnimals
