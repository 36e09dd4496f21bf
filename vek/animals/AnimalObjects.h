#pragma once
// The objects through which the animal screens, the livestock wizard's pages and the animal imports pass
// individual animals: the animal and its owning list, its history rows, tag rows, grid rows and the CSV import's
// descriptors. Fields are reached directly; texts of a fixed capacity are cut where they are loaded.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/ImportEventLog.h"
#include "vek/animals/TraitObjects.h"
#include "vek/base/KeyedList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TDataSet;
class TField;
class TProgress;

// One mating of an animal: for a female the sire fields name her partner, for a male the dam fields.
struct TMatingsObj {
    int JobNo = 0;
    int SireAID = 0;
    QString SireVID;
    int DamAID = 0;
    QString DamVID;
    TDateTime TheDate = 0;
    QString MatingType; // the mating type's display text
    int NumNonSA = 0;
    TDateTime OutDate = 0;
    QString MatingSeason;
};

// Owns its matings.
using TMatingsList = std::vector<std::unique_ptr<TMatingsObj>>;

// The entry of an owning list at an index, or null outside the list.
template <class T> T *GetObjectListItemSafe(const std::vector<std::unique_ptr<T>> &List, int Index)
{
    return Index >= 0 && Index < int(List.size()) ? List[size_t(Index)].get() : nullptr;
}

// The position of the first mating whose dam or sire is the animal, or -1.
int FindMatingPartner(const TMatingsList &Matings, int AnimalID);

// The values of an animal; TAnimalObj adds what it owns.
struct TAnimalFields {
    TDateTime BirthDate = 0;
    int AnimalID = 0;
    QString ElectronicID, VisualID, OtherID, NLISID;
    QString NickName; // the column's 66 characters
    QString Tattoo;
    int SireAID = 0, DamAID = 0;
    double Age = 0;
    int AgeDays = 0;
    int MobID = 0;
    QString MobCode, Pdk;
    int PdkID = 0;
    QString SexCode;
    bool Selected = false;
    QString JobComment;
    QString SireNickname, DamNickname;
    int SAID = 0;
    QString SaleGroup;
    int SalesClassID = 0;
    double Weight = 0, Price = 0;
    quint8 SaleGroupNumber = 0;
    int ToPdkID = 0, ToMobID = 0;
    int Status = 0;
    int FromMobID = 0, FromPdkID = 0;
    QString StatusText;
    TDateTime StatusDate = 0;
    quint8 AdjustmentType = 0, AdjustmentSubType = 0;
    QString SireVID, SireEID, SireTattoo, DamVID, DamEID, DamTattoo;
    QString Comments;
    bool OffFarm = false;
    int QryNum = 0;
    QString VIDTag;
    int VIDYear = 0, VIDNumber = 0;
    QString FlockCode;
    int FateID = 0;
    QString FateName;
    int MatingGroup = 0, YearBorn = 0;
    QString IntroductionCode;
    TDateTime IntroductionDate = 0;
    int BirthRank = 0, WeanRank = 0;
    QString RearType;
    bool BLUP = false;
    int BirthSILFlockID = 0, CurrentSILFlockID = 0, Set = 0;
    QString LICID;
    int BreedID = 0;
    bool Flagged = false;
    QString EyePigment1, EyePigment2;
    TDateTime FateDate = 0;
    QString BredBy, SocietyName, BreedSocietyID, CalvingEaseScore, BreedCode, BornBy;
    double ParentalProbability = 0;
    QString MatchStatus, BreederCode, HerdCode, FlaggedComment, ShortComment;
    int RecipientDamAID = 0;
    QString RecipientDamVID, Draft;
    TDateTime RecordDate = 0;
    bool Edited = false;
    TDateTime AssignedDate = 0, DetachedDate = 0;
    int CatID = 0;
    QString SubCatID, Group;
    int Tally = 0, JobNo = 0;
    int EntryFlags = 0; // 1 a weight was entered on the page, 2 a price
    int Gestation = 0, JobCount = 0;
    TDateTime MatingDate = 0;
    QString SexText;
    // Work fields of the wizard's pages, kept by Clear.
    int UnidentifiedMates = 0;
    QString MatingType; // 18 characters
    bool DressedOrLive = false;
};

class TAnimalObj : public TAnimalFields {
public:
    TAnimalObj() { Clear(); }

    TMatingsList Matings;
    // The trait records of the data-entry task being worked on, keyed by trait or weight ID as decimal text.
    TKeyedList<TTraitRecObj> TraitRecs;

    // Every field to its start value but the work fields of a job; the matings and trait records go.
    void Clear();
    // From the current row of an open dataset by column name; "AnimalID not found in dataset" (after Clear)
    // without that column.
    void LoadFromDataset(TDataSet *DataSet);
    // The columns the loading reads, looked up once for the many rows of one open dataset.
    class TDatasetFields {
    public:
        explicit TDatasetFields(TDataSet *DataSet);

    private:
        friend class TAnimalObj;
        std::vector<const TField *> FFields; // in the loading's order; null for a column the dataset lacks
    };
    // As above from the current row, through the dataset's fields found once.
    void LoadFromDataset(const TDatasetFields &Fields);
    // The values of another animal, its matings and trait records excepted.
    void Assign(const TAnimalObj &Source);
    std::unique_ptr<TAnimalObj> Clone() const;
    // The visual ID, then nickname, other ID, tattoo, electronic ID and sex word as the display options say.
    QString GetDisplayName() const;
    // A one-letter text is a sex code and is stored as its word; any other text as given.
    void SetSexText(const QString &Text);
    // SexCode when held, else the code of SexText's word; empty for none.
    QString GetSexCode() const;
    QString GetAnimalIDText() const { return QString::number(AnimalID); }
    TDateTime GetBirthDate() const { return SysUtils::DateOf(BirthDate); }
};

// Owns its animals. With LookUpIDs an animal added without an AnimalID gets the one of its visual ID.
class TAnimalList {
public:
    explicit TAnimalList(bool LookUpIDs = false) : FLookUpIDs(LookUpIDs) {}

    int Count() const { return int(FItems.size()); }
    TAnimalObj *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    // Appends the animal (also when the look-up fails, whose error then propagates) and returns its position.
    int AddAnimal(std::unique_ptr<TAnimalObj> Animal);
    TAnimalObj *Add(std::unique_ptr<TAnimalObj> Animal) { return Items(AddAnimal(std::move(Animal))); }
    // Null outside the list.
    TAnimalObj *GetAnimal(int Position) const;
    void DeleteAnimal(int Position);
    void Clear() { FItems.clear(); }
    // Each animal's mob and paddock as of the date, up to the job (any job for 0 or less); an animal not stored
    // shows as new and unplaced. Progress, where given, counts the animals.
    void RefreshWhereabouts(int JobNo, TProgress *Progress, TDateTime Date);
    // Stores every animal without an AnimalID above 0 as a new animal (placed on its mob with PlaceNew) and
    // returns how many were stored; one that cannot be added keeps its AnimalID.
    int AddNewAnimals(bool PlaceNew, TDateTime Date);
    // Each stored animal's Weight as its one weighing of the date, in the job, after adding the new animals first
    // when asked; animals without an AnimalID above 0 are passed over. Values are bound; errors propagate.
    void SaveWeights(int JobNo, bool AddNewFirst, TProgress *Progress, bool PlaceNew, TDateTime Date);

private:
    bool FLookUpIDs = false;
    std::vector<std::unique_ptr<TAnimalObj>> FItems;
};

// A pregnancy test of a female.
struct TPregTestObj {
    int JobNo = 0, AnimalID = 0;
    QString VisualID;
    int PdkID = 0, MobID = 0;
    TDateTime TheDate = 0;
    bool Pregnant = false;
    int Embryo = 0;
    QString PredictedBirthGroup;
    TDateTime PredictedBirthDate = 0;
    QString MatingSeason;
    TDateTime MatingDate = 0;
    int Gestation = 0;
};

// A supplementary feeding of an animal (SA_SuppFeed).
struct TSuppFeedObj {
    int ClientID = 0, AnimalID = 0;
    QString Consumable, Method;
    TDateTime TheDate = 0;
    double RateHd = 0;
    QString Unit;
    double LabourCost = 0, FeedCost = 0, TotalCost = 0;
    int JobNo = 0, OperationID = 0;
};

// A treatment or husbandry task of an animal (SA_VetManuTask).
struct TVetManuTaskObj {
    int ClientID = 0, JobNo = 0, AnimalID = 0, OperationID = 0, ActivityID = 0;
    QString Activity, Consumable, Method;
    TDateTime TheDate = 0;
    double RateHd = 0;
    QString Unit;
    double LabourCost = 0, UnitCost = 0, TotalCost = 0;
    TDateTime SafeDate = 0;
};

// A movement of an animal (SA_Movements).
struct TMovementsObj {
    int ClientID = 0, AnimalID = 0;
    TDateTime TheDate = 0;
    QString FromMob, FromPdk, ToMob, ToPdk, MovementText, OtherParty;
    int JobNo = 0, OperationID = 0;
};

// A pre-issued tag (SA_VIDList).
struct TVIDListObj {
    QString VisualID;
    bool Assigned = false;
    QString ElectronicID, NLISID;
    bool Marked = false;
    QString VIDTag;
    int VIDYear = 0, VIDNumber = 0;

    void Assign(const TVIDListObj &Source) { *this = Source; }
};

// The visual ID, then ", " and the electronic ID when there is one.
QString GetVIDListDisplayText(const TVIDListObj &Tag);

// A row of the mob and paddock number grids; Animals and Details are references the row does not free.
struct TGridObj {
    QString Farm, MobCode;
    int MobID = 0;
    QString Pdk;
    int PdkID = 0;
    QString Group;
    QString RowLabel; // 6 characters
    qintptr Animals = 0;
    void *Details = nullptr;
    QString Caption;
    int CountA = 0, Tally = 0, UnidentifiedCount = 0, IdentifiedCount = 0, CountB = 0, CountC = 0, CountD = 0;
    quint8 AdjustmentType = 0, AdjustmentSubType = 0;
    QString AdjustmentText;
    int RowState = 0;
    int PartyID = 0;
    TDateTime LastStockDate = 0;
};

// A data-entry task: its columns own one trait or weight object each, keyed by its ID as decimal text.
struct TTaskObj {
    int TaskID = 0;
    QString TaskName, Comment;
    TKeyedList<TTraitObj> Columns;
};

// A token of a breed index formula as its editor shows it.
struct TFormulaObj {
    quint8 Kind = 0;
    int Value = -1;                // the breeding value's ID of a breeding-value token
    QString Text;                  // for a constant also its number
    int FirstPos = 0, LastPos = 0; // the token's characters in the shown formula
};

// A column of an animal CSV import layout; FieldName "NoField" is not imported.
struct TCSVObj {
    TCSVObj(const QString &ColumnType, int ColumnPosition, const QString &FieldName)
        : ColumnType(ColumnType), FieldName(FieldName), ColumnPosition(ColumnPosition)
    {
    }
    QString ColumnType, FieldName;
    int ColumnPosition = 0; // 1-based
};

// The weights of a CSV file imported into a livestock job: totals, the file's animals and its log.
class TCSVMobAttribObj {
public:
    // Inputs of Columns: 1 visual ID, 2 electronic ID, 3 computer ID, 4 weight, 5 weighing date.
    enum { ciVisualID = 1, ciElectronicID = 2, ciComputerID = 3, ciWeight = 4, ciWeighDate = 5 };

    TCSVMobAttribObj() { Reset(); }

    double TotalWeight = 0, MinWeight = 0, MaxWeight = 0;
    TDateTime WeighDate = 0;
    int WeightCount = 0;
    QString FileName;
    std::array<int, 6> Columns{};
    int HeaderLines = 0;
    TAnimalList Animals;
    TImportEventLog Log;
    bool WriteWeights = false, PlaceNewAnimals = false, CreateNewAnimals = false;

    void Reset();
    void ResetColumns() { Columns.fill(-1); }
    int GetColumnIndex(int Input) const { return Columns.at(size_t(Input)); }
    void SetColumnIndex(int Input, int Column) { Columns.at(size_t(Input)) = Column; }
    void SetFileName(const QString &Name);
    void ClearTotals();
    // A row's weight above 0 counts; the first row fixes the weighing date (its column's date in the user's
    // short format, else DefaultDate).
    void AddWeightRow(const QStringList &Row, TDateTime DefaultDate);
    // The animals' weights into the job (the new ones added first with CreateNewAnimals) and the imported file
    // recorded against it; nothing without a file.
    void SaveWeightsToJob(int JobNo, TProgress *Progress, TDateTime Date);
};
