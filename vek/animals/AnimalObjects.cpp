/*
 * Loads, copies and resets animal objects, keeps them in an owning list and writes their weights
 * to the database. Four tables pair dataset columns with animal fields; the same walk over them
 * first finds the dataset's fields and later reads them, so one order governs both steps. A new
 * animal starts from Clear, whose negative IDs mean that nothing is known yet, and the list
 * methods branch on such values when they look up an ID, show a place or save. For a CSV import
 * AddWeightRow gathers the totals, while SaveWeightsToJob hands the animals to the list's
 * SaveWeights and then records the file in the log.
 */
#include "vek/animals/AnimalObjects.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Columns read by name, each into its field, texts cut to their capacity (0: none).
struct TTextColumn {
    const char *Name;
    // A pointer to member, applied to the object being loaded as this->*c.Field, so that one
    // constant table serves every animal.
    QString TAnimalFields::*Field;
    int Capacity;
};
struct TIntColumn {
    const char *Name;
    int TAnimalFields::*Field;
};
struct TDateColumn {
    const char *Name;
    TDateTime TAnimalFields::*Field;
};
struct TFlagColumn {
    const char *Name;
    bool TAnimalFields::*Field;
};

using A = TAnimalFields;
// A VisualID of 25 characters is held as its first 20. A new text column needs only its field and
// a row here, since both the field look-up and the loading walk this table.
const TTextColumn kTexts[] = {
    {"ElectronicID", &A::ElectronicID, 20},
    {"VisualID", &A::VisualID, 20},
    {"OtherID", &A::OtherID, 20},
    {"NLISID", &A::NLISID, 20},
    {"NickName", &A::NickName, 66},
    {"Tattoo", &A::Tattoo, 20},
    {"MobCode", &A::MobCode, 0},
    {"Pdk", &A::Pdk, 0},
    {"SireVID", &A::SireVID, 20},
    {"SireEID", &A::SireEID, 20},
    {"SireTattoo", &A::SireTattoo, 20},
    {"SireNickname", &A::SireNickname, 66},
    {"DamNickname", &A::DamNickname, 66},
    {"DamVID", &A::DamVID, 20},
    {"DamEID", &A::DamEID, 20},
    {"DamTattoo", &A::DamTattoo, 20},
    {"Comments", &A::Comments, 0},
    {"VIDTag", &A::VIDTag, 0},
    {"FlockCode", &A::FlockCode, 0},
    {"FateName", &A::FateName, 0},
    {"IntroductionCode", &A::IntroductionCode, 1},
    {"RearType", &A::RearType, 1},
    {"LICID", &A::LICID, 20},
    {"EyePigment1", &A::EyePigment1, 2},
    {"EyePigment2", &A::EyePigment2, 2},
    {"BredBy", &A::BredBy, 7},
    {"SocietyName", &A::SocietyName, 20},
    {"BreedSocietyID", &A::BreedSocietyID, 21},
    {"CalvingEaseScore", &A::CalvingEaseScore, 1},
    {"BreedCode", &A::BreedCode, 8},
    {"BornBy", &A::BornBy, 2},
    {"MatchStatus", &A::MatchStatus, 1},
    {"BreederCode", &A::BreederCode, 7},
    {"HerdCode", &A::HerdCode, 20},
    {"FlaggedComment", &A::FlaggedComment, 0},
    {"ShortComment", &A::ShortComment, 20},
    {"RecipientDamVID", &A::RecipientDamVID, 20},
    {"Draft", &A::Draft, 20},
    {"SubCatID", &A::SubCatID, 1},
    {"Group", &A::Group, 20},
};
// A column the dataset lacks leaves what Clear gave, so MobID stays -99 and SireAID stays -1 after
// loading from a narrow query.
const TIntColumn kInts[] = {
    {"SireAID", &A::SireAID},
    {"DamAID", &A::DamAID},
    {"AgeDays", &A::AgeDays},
    {"MobID", &A::MobID},
    {"PdkID", &A::PdkID},
    {"FromMobID", &A::FromMobID},
    {"FromPdkID", &A::FromPdkID},
    {"VIDYear", &A::VIDYear},
    {"VIDNumber", &A::VIDNumber},
    {"FateID", &A::FateID},
    {"MatingGroup", &A::MatingGroup},
    {"BirthSILFlockID", &A::BirthSILFlockID},
    {"CurrentSILFlockID", &A::CurrentSILFlockID},
    {"YearBorn", &A::YearBorn},
    {"Set", &A::Set},
    {"BreedID", &A::BreedID},
    {"RecipientDamAID", &A::RecipientDamAID},
    {"CatID", &A::CatID},
    {"Tally", &A::Tally},
    {"JobNo", &A::JobNo},
    {"Gestation", &A::Gestation},
};
// BirthDate is loaded with any time of day it carries; GetBirthDate and Assign reduce it to the
// date.
const TDateColumn kDates[] = {
    {"BirthDate", &A::BirthDate},   {"StatusDate", &A::StatusDate},     {"IntroductionDate", &A::IntroductionDate},
    {"FateDate", &A::FateDate},     {"AssignedDate", &A::AssignedDate}, {"DetachedDate", &A::DetachedDate},
    {"MatingDate", &A::MatingDate},
};
// Without its column OffFarm is false after a load, but BLUP and Flagged hold their earlier values
// because Clear carries them over.
const TFlagColumn kFlags[] = {{"OffFarm", &A::OffFarm}, {"BLUP", &A::BLUP}, {"Flagged", &A::Flagged}};

} // namespace

// Both sides are compared, so the same call serves the matings of a female and of a male.
int FindMatingPartner(const TMatingsList &Matings, int AnimalID)
{
    for (size_t i = 0; i < Matings.size(); ++i)
        if (Matings[i]->DamAID == AnimalID || Matings[i]->SireAID == AnimalID)
            return int(i);
    return -1;
}

// Starts from a fresh set of fields and copies the kept ones into it. A field added to
// TAnimalFields is therefore reset unless it also gets a line here.
void TAnimalObj::Clear()
{
    TAnimalFields cleared;
    // What a job's pages set for the animal outlives Clear.
    cleared.JobComment = JobComment;
    cleared.SAID = SAID;
    cleared.Weight = Weight;
    cleared.Price = Price;
    cleared.SaleGroupNumber = SaleGroupNumber;
    cleared.ToPdkID = ToPdkID;
    cleared.ToMobID = ToMobID;
    cleared.AdjustmentType = AdjustmentType;
    cleared.AdjustmentSubType = AdjustmentSubType;
    cleared.QryNum = QryNum;
    cleared.FlockCode = FlockCode;
    cleared.FateID = FateID;
    cleared.FateName = FateName;
    cleared.MatingGroup = MatingGroup;
    cleared.YearBorn = YearBorn;
    cleared.IntroductionCode = IntroductionCode;
    cleared.IntroductionDate = IntroductionDate;
    cleared.BirthRank = BirthRank;
    cleared.WeanRank = WeanRank;
    cleared.RearType = RearType;
    cleared.BLUP = BLUP;
    cleared.BirthSILFlockID = BirthSILFlockID;
    cleared.CurrentSILFlockID = CurrentSILFlockID;
    cleared.Set = Set;
    cleared.LICID = LICID;
    cleared.BreedID = BreedID;
    cleared.Flagged = Flagged;
    cleared.EyePigment1 = EyePigment1;
    cleared.EyePigment2 = EyePigment2;
    cleared.FateDate = FateDate;
    cleared.BredBy = BredBy;
    cleared.SocietyName = SocietyName;
    cleared.BreedSocietyID = BreedSocietyID;
    cleared.CalvingEaseScore = CalvingEaseScore;
    cleared.BreedCode = BreedCode;
    cleared.BornBy = BornBy;
    cleared.BreederCode = BreederCode;
    cleared.HerdCode = HerdCode;
    cleared.FlaggedComment = FlaggedComment;
    cleared.RecordDate = RecordDate;
    cleared.Edited = Edited;
    cleared.UnidentifiedMates = UnidentifiedMates;
    cleared.MatingType = MatingType;
    cleared.DressedOrLive = DressedOrLive;
    // 0 is not used as the start value here: RefreshWhereabouts treats an AnimalID of 0 as an
    // animal that is not stored, and -1 as one to look up.
    cleared.AnimalID = cleared.SireAID = cleared.DamAID = cleared.SalesClassID = cleared.RecipientDamAID = -1;
    // -99 is the value for no mob or paddock that RefreshWhereabouts and the register's filters
    // test for.
    cleared.MobID = cleared.PdkID = cleared.FromMobID = cleared.FromPdkID = -99;
    cleared.VIDYear = cleared.VIDNumber = -1;
    cleared.ParentalProbability = -1;
    // Only the base part is assigned, so the matings and trait records have to be emptied
    // separately below.
    static_cast<TAnimalFields &>(*this) = cleared;
    Matings.clear();
    TraitRecs.Clear();
}

namespace {

// The columns LoadFromDataset reads after AnimalID and the column tables.
const char *const kLoadedExtras[] = {"Age", "Sex", "Status", "BirthRank", "WeanRank", "ParentalProbability"};

} // namespace

// The order of the calls here is the order in which LoadFromDataset steps through the fields;
// change both together. The pointers lead into the dataset, so use the object only while that
// dataset stays open.
TAnimalObj::TDatasetFields::TDatasetFields(TDataSet *DataSet)
{
    // A missing column is stored as a null entry, not skipped, because skipping it would shift
    // every later column onto the wrong field.
    const auto add = [&](const char *Name) { FFields.push_back(DataSet->FindField(QLatin1String(Name))); };
    add("AnimalID");
    for (const TTextColumn &c : kTexts)
        add(c.Name);
    for (const TIntColumn &c : kInts)
        add(c.Name);
    for (const TDateColumn &c : kDates)
        add(c.Name);
    for (const TFlagColumn &c : kFlags)
        add(c.Name);
    for (const char *name : kLoadedExtras)
        add(name);
}

void TAnimalObj::LoadFromDataset(TDataSet *DataSet)
{
    LoadFromDataset(TDatasetFields(DataSet));
}

// Takes one entry of the field list per expected column, present or not. Clear comes first, so
// nothing but the kept fields survives from the previous row when one object is reused.
void TAnimalObj::LoadFromDataset(const TDatasetFields &Fields)
{
    Clear();
    auto next = Fields.FFields.begin();
    const TField *id = *next++;
    if (!id)
        throw EDatabaseError(QStringLiteral("AnimalID not found in dataset"));
    AnimalID = id->AsInteger();
    for (const TTextColumn &c : kTexts)
        if (const TField *f = *next++)
            this->*c.Field = c.Capacity > 0 ? SysUtils::LeftChars(f->AsString(), c.Capacity) : f->AsString();
    for (const TIntColumn &c : kInts)
        if (const TField *f = *next++)
            this->*c.Field = f->AsInteger();
    for (const TDateColumn &c : kDates)
        if (const TField *f = *next++)
            this->*c.Field = f->AsDateTime();
    for (const TFlagColumn &c : kFlags)
        if (const TField *f = *next++)
            this->*c.Field = f->AsBoolean();
    // Initialisers in one declaration run from left to right, so these names have to follow the
    // order of kLoadedExtras.
    const TField *age = *next++, *sex = *next++, *status = *next++, *birthRank = *next++, *weanRank = *next++,
                 *probability = *next++;
    if (age)
        Age = age->AsFloat();
    // The column holds the one-letter code; the object keeps the word.
    if (sex)
        SetSexText(AnimalCodes::SexCodeToText(sex->AsString()));
    if (status) {
        // The text is derived from the number at the same moment, so the two agree after a load.
        Status = status->AsInteger();
        StatusText = AnimalCodes::AnimalStatusText(Status);
    }
    // A null leaves what Clear gave.
    if (birthRank && !birthRank->IsNull())
        BirthRank = birthRank->AsInteger();
    // Clear keeps BirthRank and WeanRank, so in a reused object a null leaves the earlier rank,
    // while ParentalProbability falls back to -1.
    if (weanRank && !weanRank->IsNull())
        WeanRank = weanRank->AsInteger();
    if (probability && !probability->IsNull())
        ParentalProbability = probability->AsFloat();
}

// The target's own Matings and TraitRecs stay as they were; only the plain values are replaced.
void TAnimalObj::Assign(const TAnimalObj &Source)
{
    static_cast<TAnimalFields &>(*this) = Source;
    BirthDate = Source.GetBirthDate();
    // The base assignment has already copied the text; this pass turns a one-letter code that was
    // written straight into the source's SexText into its word.
    SetSexText(Source.SexText);
    // The source's code is settled here, so a copy made from an object that held only the sex word
    // carries the code as well.
    SexCode = Source.GetSexCode();
}

std::unique_ptr<TAnimalObj> TAnimalObj::Clone() const
{
    auto copy = std::make_unique<TAnimalObj>();
    copy->Assign(*this);
    return copy;
}

// With nickname and tattoo switched on, VisualID A12, nickname Rosie and an empty tattoo give
// "A12, Rosie": an empty value adds no separator.
QString TAnimalObj::GetDisplayName() const
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    QString name = VisualID;
    // The pairs hold the addresses of the fields, so no text is copied for an option that is off.
    for (const auto &[on, value] : {std::pair{f.SA_ShowNickname, &NickName}, std::pair{f.SA_ShowOtherID, &OtherID},
                                    std::pair{f.SA_ShowTattoo, &Tattoo}, std::pair{f.SA_ShowEID, &ElectronicID},
                                    std::pair{f.SA_ShowSex, &SexText}})
        if (on && !value->isEmpty())
            name += QStringLiteral(", ") + *value;
    return name;
}

void TAnimalObj::SetSexText(const QString &Text)
{
    SexText = Text.size() == 1 ? AnimalCodes::SexCodeToText(Text) : Text;
}

// A held SexCode wins even when SexText has since been changed through SetSexText, which does not
// touch the code.
QString TAnimalObj::GetSexCode() const
{
    if (!SexCode.isEmpty())
        return SexCode;
    return AnimalCodes::SexTextToCode(SexText);
}

int TAnimalList::AddAnimal(std::unique_ptr<TAnimalObj> Animal)
{
    TAnimalObj *animal = Animal.get();
    FItems.push_back(std::move(Animal));
    // The test is below 1, not equal to 0, because a newly constructed animal has -1. An ID
    // already given is never replaced.
    if (FLookUpIDs && animal->AnimalID < 1 && !animal->VisualID.isEmpty()) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = :VisualID ORDER BY AnimalID"),
            {{QStringLiteral("VisualID"), animal->VisualID}});
        // Where several animals share the visual ID, the ORDER BY makes the lowest AnimalID win.
        // No match gives 0, which marks the animal as not stored.
        animal->AnimalID = q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
    }
    return Count() - 1;
}

TAnimalObj *TAnimalList::GetAnimal(int Position) const
{
    return Position >= 0 && Position < Count() ? FItems[size_t(Position)].get() : nullptr;
}

// Frees the animal and moves the later ones down by one, so pointers to it and stored positions
// behind it no longer hold. A position outside the list is ignored.
void TAnimalList::DeleteAnimal(int Position)
{
    if (Position >= 0 && Position < Count())
        FItems.erase(FItems.begin() + Position);
}

namespace {
// Both helpers accept a null Progress, which lets callers run without a display.
void StartProgress(TProgress *Progress, int Count)
{
    if (Progress)
        Progress->setMaximum(Count);
}
void StepProgress(TProgress *Progress)
{
    if (Progress)
        Progress->step();
}
} // namespace

void TAnimalList::RefreshWhereabouts(int JobNo, TProgress *Progress, TDateTime Date)
{
    StartProgress(Progress, Count());
    for (const std::unique_ptr<TAnimalObj> &a : FItems) {
        if (a->AnimalID != 0) {
            a->MobCode.clear();
            a->Pdk.clear();
            // 99999999 stands in as an upper limit when no job is given, so that job numbers do
            // not narrow the search.
            Whereabouts::GetAnimalPositionAt(a->AnimalID, JobNo <= 0 ? 99999999 : JobNo, a->MobID, Date, a->PdkID,
                                             a->MobCode, a->Pdk);
        } else {
            // -999 keeps an animal that is not stored apart from one with -99, though both get the
            // same mob text below.
            a->MobID = -999;
            a->PdkID = -99;
        }
        if (a->PdkID == -99)
            a->Pdk = QStringLiteral("N/A");
        if (a->MobID == -99 || a->MobID == -999)
            a->MobCode = QStringLiteral("* Individuals");
        StepProgress(Progress);
    }
}

// Animals with an AnimalID above 0 are passed over, so a second call tries only those that were
// refused before.
int TAnimalList::AddNewAnimals(bool PlaceNew, TDateTime Date)
{
    int added = 0;
    for (const std::unique_ptr<TAnimalObj> &a : FItems) {
        if (a->AnimalID > 0)
            continue;
        QString message;
        // AddNewAnimal works on the object itself and may change its ID. Restoring it keeps
        // SaveWeights from writing a weight for an animal that was refused.
        const int before = a->AnimalID;
        if (AnimalLifeCycle::AddNewAnimal(*a, PlaceNew, message, Date))
            ++added;
        else
            a->AnimalID = before; // a refused animal is still not stored
    }
    return added;
}

// New animals have to be added before the loop, since it skips those without an ID above 0.
void TAnimalList::SaveWeights(int JobNo, bool AddNewFirst, TProgress *Progress, bool PlaceNew, TDateTime Date)
{
    if (FItems.empty())
        return;
    if (AddNewFirst)
        AddNewAnimals(PlaceNew, Date);
    // Weighings are stored by whole day, 45000.75 as 45000. The DELETE compares for equality, so
    // it finds an earlier weighing only because both statements use this value.
    const double day = std::trunc(Date);
    StartProgress(Progress, Count());
    for (const std::unique_ptr<TAnimalObj> &a : FItems) {
        // Stepping before the skip lets the display reach its maximum even when some animals are
        // passed over.
        StepProgress(Progress);
        if (a->AnimalID <= 0)
            continue;
        // A weighing of the date replaces any earlier one of that animal and date, whatever its job.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_WeightRecs WHERE (AnimalID = :AnimalID) AND (TheDate = "
                                            ":TheDate)"),
                             {{QStringLiteral("AnimalID"), a->AnimalID}, {QStringLiteral("TheDate"), day}});
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, Weight, JobNo, IsValidWeight) "
                           "VALUES (:ClientID, :AnimalID, :TheDate, :Weight, :JobNo, True)"),
            {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
             {QStringLiteral("AnimalID"), a->AnimalID},
             {QStringLiteral("TheDate"), day},
             {QStringLiteral("Weight"), a->Weight},
             {QStringLiteral("JobNo"), JobNo}});
    }
}

QString GetVIDListDisplayText(const TVIDListObj &Tag)
{
    return Tag.ElectronicID.isEmpty() ? Tag.VisualID : Tag.VisualID + QStringLiteral(", ") + Tag.ElectronicID;
}

// The constructor runs this too. WriteWeights, PlaceNewAnimals and CreateNewAnimals are left
// alone, so these options carry over to the next file.
void TCSVMobAttribObj::Reset()
{
    ClearTotals();
    FileName.clear();
    HeaderLines = 0;
    Animals.Clear();
    Log.Clear();
    ResetColumns();
}

// Sets the name in two places: SaveWeightsToJob checks FileName, while the log holds its own copy.
// Assigning FileName directly would leave the log behind.
void TCSVMobAttribObj::SetFileName(const QString &Name)
{
    FileName = Name;
    Log.ImportedFileName = Name;
}

void TCSVMobAttribObj::ClearTotals()
{
    TotalWeight = MinWeight = MaxWeight = 0;
    WeighDate = 0;
    WeightCount = 0;
}

void TCSVMobAttribObj::AddWeightRow(const QStringList &Row, TDateTime DefaultDate)
{
    const int weightColumn = Columns[ciWeight];
    // An unmapped column (-1), a row too short for it and unreadable text all give 0, which the
    // test below leaves out of the totals.
    const double weight =
        SysUtils::StrToFloatDef(weightColumn >= 0 && weightColumn < Row.size() ? Row[weightColumn] : QString(), 0);
    if (weight > 0) {
        TotalWeight += weight;
        ++WeightCount;
        // 0 means no minimum yet, which works because only weights above 0 get here: 250 and then
        // 240 give a minimum of 240 and a maximum of 250.
        if (MinWeight == 0 || MinWeight > weight)
            MinWeight = weight;
        MaxWeight = std::max(MaxWeight, weight);
    }
    // This stands outside the weight test, so a first row without a usable weight still fixes the
    // date. 0 means not yet set.
    if (WeighDate == 0) {
        const int dateColumn = Columns[ciWeighDate];
        WeighDate = dateColumn == -1 || dateColumn >= Row.size() ? DefaultDate
                                                                 : SysUtils::StrToDateDef(Row[dateColumn], DefaultDate);
    }
}

void TCSVMobAttribObj::SaveWeightsToJob(int JobNo, TProgress *Progress, TDateTime Date)
{
    if (FileName.isEmpty())
        return;
    Global::BeginBusyCursor();
    // The guard restores the cursor also when saving throws.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    Animals.SaveWeights(JobNo, CreateNewAnimals, Progress, PlaceNewAnimals, Date);
    Log.ImportKind = 6;
    // Runs after the weights are saved, so an import that fails with an exception is not recorded
    // against the job.
    Log.RecordImportedFile(JobNo);
}
