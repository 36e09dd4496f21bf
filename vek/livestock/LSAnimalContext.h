#pragma once
// The animal-job context of a wizard run: the state the animal selection page shares with the pages that set its
// mode and with the saves that read its choices. One process-wide object; reset() at the start and end of a run.
// The rows of the page are the TGridObj entries of LSJobAnimals' MobPdkList, read through the named accessors
// below so every page and save agrees which field holds which count.

#include "vek/animals/AnimalObjects.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace LSAnimalContext {

// One sale line of a sales job as the sales details page holds it; the animal page's class and details steps read
// and change its lines.
struct TSalesDetailsObj {
    QString SaleGroup, SubCat, ClassName;
    int SalesClassID = -1, SAID = 0, Tally = 0;
    double CostPerHead = 0, AveWeight = 0, PriceKg = 0, TotVal = 0, TotWeight = 0;
    // The line's average weight as loaded: the unidentified head's.
    double DefaultWeight = 0;
    bool DressedorLiveWeight = false;
    // 0 none, 1 a kilogram, 2 a head.
    int PriceSoldMethod = 0;
    int IdentifiedCount = 0, UnidentifiedCount = 0;
};

// The modes of the animal selection page; 4 is not used, above 21 every handler does nothing.
enum TSelectAnimalMode : quint8 {
    samMobMove = 0,
    samAdjustment = 1,
    samMatingAnimals = 2,
    samMatingPairs = 3,
    samPregTests = 5,
    samTreatments = 6,
    samSuppFeed = 7,
    samSales = 8,
    samSaleClass = 9,
    samSaleDetails = 10,
    samAgistAway = 11,
    samAgistReturn = 12,
    samTransferOut = 13,
    samTransferOutLS = 14,
    samSplitJoin = 15,
    samTransferIn = 16,
    samEstDeaths = 17,
    samAssignID = 18,
    samUnassignID = 19,
    samBirthDams = 20,
    samShearing = 21,
    samLastMode = 21
};

struct TAnimalJobContext {
    quint8 SelectAnimalMode = samMobMove;
    // The page before may not write livestock: nothing may be chosen and Finish is refused.
    bool SelectAnimalViewOnly = false;
    // Adjustments: the unidentified animals of the adjusted mob and paddock.
    int MobUnidentifiedCount = 0;
    // Movements: the unidentified head of each source mob and paddock, under MoveUnidentifiedKey.
    QMap<QString, int> MoveUnidentifiedCounts;
    // Mating pairs: the chosen identified females (AnimalID texts).
    QStringList MatingFemales;
    // Births: the dams' mob and paddock row; split and join: the source mob's row.
    std::unique_ptr<TGridObj> BirthDamRow, SplitSourceRow;
    // The sale details have been shown once in this job.
    bool SaleDetailsShown = false;
    // The sales job's lines, owned by the sales details page (null outside a sale).
    QList<TSalesDetailsObj *> *SaleDetailsList = nullptr;

    // Every field back to its start; the shared animal lists emptied with it.
    void reset();
};
TAnimalJobContext &AnimalJobContext();

// "MobID PdkID" as decimal texts.
QString MoveUnidentifiedKey(int MobID, int PdkID);

// ---- The fields of a page row
// Head of the row taking part; unidentified head the mob has there; identified animals chosen for the row; the
// row's number less those; the destination or target paddock; the transfer line; the adjustment kind, its pool
// and caption; the mob type and the other party.
inline int &RowNumber(TGridObj &Row) { return Row.Tally; }
inline int &RowUnidentifiedAvailable(TGridObj &Row) { return Row.UnidentifiedCount; }
inline int &RowIdentifiedSelected(TGridObj &Row) { return Row.CountB; }
inline int &RowUnidentifiedSelected(TGridObj &Row) { return Row.CountC; }
inline int &RowTransferSAID(TGridObj &Row) { return Row.CountD; }
inline int RowDestPdkID(const TGridObj &Row) { return int(Row.Animals); }
inline quint8 &RowAdjustType(TGridObj &Row) { return Row.AdjustmentType; }
inline quint8 &RowAdjustPool(TGridObj &Row) { return Row.AdjustmentSubType; }
inline QString &RowAdjustName(TGridObj &Row) { return Row.AdjustmentText; }
inline QString &RowMobType(TGridObj &Row) { return Row.RowLabel; }
inline QString &RowPartyName(TGridObj &Row) { return Row.Caption; }
// The identity dialogs: the row is ticked on the identity screen (RowState 1); its identified head.
inline bool RowChosen(const TGridObj &Row) { return Row.RowState != 0; }

// ---- The work fields of an animal
// The destination paddock (0 none in a move, -1 none in a split) and target mob (-1 none); the adjustment kind
// (8 none) and the animal's pool (2 dead, 4 rationed, 6 lost, 8 living); the transfer line (0 none).
constexpr quint8 NoAdjustment = 8;
constexpr quint8 LivingPool = 8;
constexpr int NoMob = -99;
inline int &AnimalDestPdkID(TAnimalObj &A) { return A.ToPdkID; }
inline int &AnimalDestMobID(TAnimalObj &A) { return A.ToMobID; }
inline quint8 &AnimalAdjustType(TAnimalObj &A) { return A.AdjustmentType; }
inline quint8 &AnimalAdjustPool(TAnimalObj &A) { return A.AdjustmentSubType; }
inline int &AnimalSaleSAID(TAnimalObj &A) { return A.SAID; }
inline double &AnimalSaleWeight(TAnimalObj &A) { return A.Weight; }
inline double &AnimalSalePrice(TAnimalObj &A) { return A.Price; }

// ---- Mating pairs
// The animal of WizardAnimals with that AnimalID: the list is keyed by AnimalID, or by Visual ID where the animal
// selection frame filled it. Null when none.
TAnimalObj *FindWizardAnimal(const QString &AnimalIDText);
// Adds (MaleID above 0) or removes (the male's AnimalID negated) the mating of the female (key of WizardAnimals)
// with the male, on both animals' matings; the type is the pair's mating type code.
void SetMatingPair(const QString &FemaleKey, const QString &MatingType, int MaleID);
// The unidentified females of each male row after row Row (0-based) was typed: capped at what is left, the next row
// takes the rest, the rows after it none.
QList<int> SpreadUnidentifiedFemales(QList<int> Cells, int Row, int Total);

// ---- Sale classes and details
// The chosen animals of the line: those sold with its group and class.
QList<TAnimalObj *> LineAnimals(const TSalesDetailsObj &Line);
// Leaving the class step forwards: animals without a weight or price take the line's average weight and price a
// head.
void SetDefaultSaleValues();
// The line's totals from its animals and its unidentified head (their default weight and price a head).
void UpdateSaleTotals(TSalesDetailsObj &Line);
// The selling method chosen (-1 none, 0 a kilogram, 1 a head): the line keeps it and its animals' prices follow.
void ApplySellingMethod(TSalesDetailsObj &Line, int Index);

// The rows of the page in order (empty without a list).
QList<TGridObj *> PageRows();

// The display options of animal names (1 nickname, 2 other ID, 3 tattoo, 4 electronic ID, 5 sex), as the
// animal codes store them.
bool AnimalDisplayOption(int Option);
void SetAnimalDisplayOption(int Option, bool Flag);
// The text of a mating type code ("N" "Natural" ...), "-" for an unknown one.
QString MatingTypeText(const QString &Code);

// Movements: for every source mob of the job, the unidentified head its rows move stays within the count the
// context holds for that mob and paddock.
bool MoveUnidentifiedWithinCounts();
// Movements: whether the rows of every mob of the job add up to the mob's tally (the whole mob moves).
bool AreWholeMobsMoved();
// Movements of whole mobs: each row with head takes up to its number of its mob's animals not chosen yet, in list
// order, sending them to the row's destination.
void AssignWholeMobAnimals();

} // namespace LSAnimalContext
