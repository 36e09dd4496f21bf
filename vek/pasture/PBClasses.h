#pragma once
// A pasture plan in memory: its stock classes with their tally, DSE and intake series, its paddocks with their
// allocations, stocking rates, capacities, growth rates and supplements, the plan object that loads, saves,
// copies and compares them, and the working copies the planner keeps of every plan it opened. The feed budget
// arithmetic (intake, stocking rates, growth-rate sources, supply, demand, feed on offer, capacity, cover and the
// whole-farm figures) works on the same classes.
//
// Every amount is a TCurrency, rounded at each step. The model is valid only while its plan's record
// (PB_Globals::BudgetInfo) is loaded: every period loop reads the plan's start, end and mode from there.
// Containers own their items; GetItem of a bad index answers nullptr and Delete of one does nothing.

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace PB_Classes {

// The series rows of one save; their Modified flags are cleared once the save is committed.
struct TSaveContext;

class TValueObj {
public:
    TValueObj(TDateTime TheDate, TCurrency Value) : TheDate(TheDate), Value(Value) {}
    virtual ~TValueObj() = default;
    virtual std::unique_ptr<TValueObj> Clone() const { return std::make_unique<TValueObj>(*this); }

    TDateTime TheDate = 0;
    TCurrency Value;
};

class TValueList {
public:
    TValueList() = default;
    virtual ~TValueList() = default;
    TValueList(const TValueList &) = delete;
    TValueList &operator=(const TValueList &) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TValueObj *GetItem(int Index) const;
    int IndexOfDate(TDateTime Date) const;
    // Frees the items; sets Modified.
    void Clear();
    // Frees the items without touching Modified.
    void Empty() { FItems.clear(); }
    // With ReplaceSameDate the item of that date leaves first; the new one goes before the first item dated later.
    void Add(std::unique_ptr<TValueObj> Item, bool ReplaceSameDate);
    void Add(TDateTime Date, TCurrency Value, bool ReplaceSameDate)
    {
        Add(std::make_unique<TValueObj>(Date, Value), ReplaceSameDate);
    }
    void Delete(int Index);
    void SetValue(bool Replace, bool DeleteIfZero, TDateTime Date, TCurrency Value);
    TCurrency GetPeriodTotal(TDateTime Date) const;
    void Assign(const TValueList &Source);
    bool Differs(const TValueList &Other) const;

    bool Modified = false;

protected:
    // The first item dated on or after Date.
    std::vector<std::unique_ptr<TValueObj>>::const_iterator FirstFrom(TDateTime Date) const;
    std::vector<std::unique_ptr<TValueObj>> FItems;
};

class TPdkTallyObj : public TValueObj {
public:
    TPdkTallyObj(int StockClassID, TDateTime TheDate, int ColumnNum, TCurrency Tally)
        : TValueObj(TheDate, Tally), StockClassID(StockClassID), ColumnNum(ColumnNum)
    {
    }
    std::unique_ptr<TValueObj> Clone() const override { return std::make_unique<TPdkTallyObj>(*this); }

    int StockClassID = 0;
    int ColumnNum = 0;
};

// Keys: kind 1 StockClassID, kind 2 ColumnNum.
class TPdkTallyList : public TValueList {
public:
    void AddTally(std::unique_ptr<TPdkTallyObj> Item);
    TPdkTallyObj *GetTally(int Index) const { return static_cast<TPdkTallyObj *>(GetItem(Index)); }
    int IndexOfKey(int Kind, int Key, TDateTime Date) const;
    void SetTally(int StockClassID, int ColumnNum, TDateTime Date, TCurrency Value, bool Replace, bool DeleteIfZero);
    TCurrency GetPeriodTotal(int Kind, int Key, TDateTime Date) const;
    int GetStockClassAt(int ColumnNum, TDateTime Date) const;
    int CountAtDate(TDateTime Date) const;
    // Frees the items whose StockClassID is not in Kept.
    void RemoveMissingStockClasses(const QSet<int> &Kept);
};

class TBudgetObj {
public:
    TBudgetObj(int BudgetID, int LivestockType, int StockClassID, const QString &TypeName, const QString &StockClass,
               int Color);

    TCurrency GetValue(int TallyType, TDateTime Date) const;
    bool IsModified() const { return Tallies.Modified || DSERatings.Modified || Intakes.Modified; }
    void Assign(const TBudgetObj &Source);
    void Save(int AsBudgetID, TSaveContext &Context);
    bool SaveValues(TValueList &Series, int TallyType, int AsBudgetID, TSaveContext &Context);

    TCurrency GetTotalDSE(TDateTime Date) const;
    TCurrency GetTotalIntake(TDateTime Date) const;
    void CalcIntake(TDateTime Date);
    void RecalcIntake();

    int BudgetID = 0, LivestockType = 0, StockClassID = 0;
    QString TypeName, StockClass;
    int Color = 0;
    TValueList Tallies, DSERatings, Intakes;
};

class TBudgetListObj {
public:
    // Empty; Load fills it.
    explicit TBudgetListObj(int BudgetID) : BudgetID(BudgetID) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    TBudgetObj *GetItem(int Index) const;
    int IndexOfStockClass(int StockClassID) const;
    void Clear() { FItems.clear(); }
    // False when the item is rejected (same type and name as one in the list); it is then freed.
    bool AddSorted(std::unique_ptr<TBudgetObj> Item);
    void Assign(const TBudgetListObj &Source);
    void Load();
    void Save(int AsBudgetID, TSaveContext &Context);
    TCurrency GetTotal(int TallyType, TDateTime Date) const;
    void RemoveMissing(const QSet<int> &Kept);
    bool IsModified() const;

    TCurrency GetTotalDSE(TDateTime Date) const;
    TCurrency GetTotalIntake(TDateTime Date) const;
    void RecalcIntake();
    void UpdateIntake();

    int BudgetID = 0;

private:
    std::vector<std::unique_ptr<TBudgetObj>> FItems;
};

class TSupplementObj {
public:
    TSupplementObj(int BudgetID, int PdkID, TDateTime TheDate, int ConID, const QString &Consumable, int Type,
                   TCurrency ApplyPcnt, TCurrency FeedKgPerDay, TCurrency Percent, TCurrency Rate,
                   const QString &Unit);
    QString GetUnitText() const { return Type == 32 ? QStringLiteral("Kg") : Unit; }
    void Save(int AsBudgetID) const;

    int BudgetID = 0;
    TDateTime TheDate = 0;
    int PdkID = 0, ConID = 0, Type = 0;
    QString Consumable, Unit;
    TCurrency ApplyPcnt, FeedKgPerDay, Percent, Rate;
};

class TSupplementListObj {
public:
    TSupplementListObj(int BudgetID, int PdkID) : BudgetID(BudgetID), PdkID(PdkID) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    TSupplementObj *GetItem(int Index) const;
    int IndexOf(int ConID, TDateTime Date) const;
    void Clear() { FItems.clear(); }
    bool AddSorted(std::unique_ptr<TSupplementObj> Item);
    void Assign(const TSupplementListObj &Source);
    void Load();
    void RefreshConsumables();
    void SetSupplement(int ConID, const QString &Consumable, TDateTime Date, int Type, TCurrency ApplyPcnt,
                       TCurrency FeedKgPerDay, TCurrency Percent, TCurrency Rate, const QString &Unit);
    void DeleteAtDate(TDateTime Date);
    void DeleteFeedAtDate(TDateTime Date);
    int CountAtDate(TDateTime Date) const;
    void Delete(int Index);
    void Save(int AsBudgetID, TSaveContext &Context);

    TCurrency GetNResponse(TDateTime Date, bool IncludeCurrent) const;
    TCurrency GetFeedSupply(TCurrency Area, TDateTime Date) const;

    int BudgetID = 0, PdkID = 0;
    bool Modified = false;

private:
    std::vector<std::unique_ptr<TSupplementObj>> FItems;
};

class TPaddockObj {
public:
    // Fills the growth rates (saved ones when the plan has any) and loads the supplements.
    TPaddockObj(int BudgetID, int FarmID, int PdkID, const QString &Farm, const QString &Pdk, TCurrency Area,
                bool HasSavedPGR);
    // An empty paddock of the same identity, for copies.
    static std::unique_ptr<TPaddockObj> CopyOf(const TPaddockObj &Source);

    TCurrency GetValue(int Kind, TDateTime Date) const;
    bool IsModified() const;
    bool HasEntriesAt(TDateTime Date) const;
    void UpdateDefaults(bool UseSavedPGR);
    void Assign(const TPaddockObj &Source);

    void Save(int AsBudgetID, TSaveContext &Context);
    bool SaveValues(TValueList &Series, int TallyType, int AsBudgetID, TSaveContext &Context);
    bool SaveAllocations(int AsBudgetID, TSaveContext &Context);
    void SavePGR(int AsBudgetID, TSaveContext &Context);

    // Growth rates.
    void LoadPGR(bool UseSaved);
    bool LoadPaddockDefaultPGR();
    bool LoadDefaultPGR();
    void CalcPGRFromHistory();
    void RetrieveActualPGR();
    void ClearPGR(bool PositiveOnly);

    TCurrency GetDemand(TDateTime Date) const;
    TCurrency GetSupply(TDateTime Date, bool IncludeCurrent, TCurrency *NResponse = nullptr,
                        TCurrency *Feed = nullptr) const;
    TCurrency GetSupplyTotal(TDateTime Date, TCurrency *Area = nullptr) const;
    TCurrency GetFeedOnOffer(TDateTime Date, bool IncludeCurrent, TCurrency *PGR = nullptr,
                             TCurrency *Opening = nullptr, TCurrency *NResponse = nullptr,
                             TCurrency *Feed = nullptr) const;
    TCurrency GetSurplus(TDateTime Date, bool IncludeCurrent) const;
    TCurrency CalcCapacity(TDateTime Date) const;
    void RecalcCapacity();
    TCurrency GetPastureCover(TDateTime Date) const;
    TCurrency GetTotalDSE(TDateTime Date) const;
    TCurrency GetTotalCapacity(TDateTime Date) const;

    int BudgetID = 0, FarmID = 0, PdkID = 0;
    QString Farm, Pdk;
    TCurrency Area;
    TPdkTallyList Allocations;
    TValueList StockingRates, Capacities, GrowthRates;
    TSupplementListObj Supplements;

private:
    struct TNoLoad {};
    TPaddockObj(TNoLoad, const TPaddockObj &Source);
    bool LoadMonthlyPGR(const QString &SQL);
    bool FConstructing = false;
};

class TPaddockListObj {
public:
    // HasSavedPGR from the plan's rows; empty until Load.
    explicit TPaddockListObj(int BudgetID);

    int Count() const { return static_cast<int>(FItems.size()); }
    TPaddockObj *GetItem(int Index) const;
    int IndexOfPaddock(int PdkID) const;
    void Clear() { FItems.clear(); }
    bool AddSorted(std::unique_ptr<TPaddockObj> Item);
    // Deep copy; the list keeps its own HasSavedPGR.
    void Assign(const TPaddockListObj &Source);
    void Load();
    void Save(int AsBudgetID, TSaveContext &Context);
    void SyncPaddocks();
    void AddMissingPaddocks();
    void RemoveMissingStockClasses(const QSet<int> &Kept);
    TCurrency GetTotalArea() const;
    TCurrency GetAllocatedTally(int Kind, int Key, TDateTime Date) const;
    TCurrency GetTotalDSE(TDateTime Date) const;
    TCurrency GetTotalCapacity(TDateTime Date) const;
    bool IsModified() const;
    void UpdateDefaults();
    // Whether the plan has growth-rate rows stored, read again (after a save).
    void ReadHasSavedPGR();

    TCurrency GetAverageGrowth(bool AllPaddocks, TDateTime Date) const;
    TCurrency GetAverageSupply(TDateTime Date, bool IncludeCurrent, TCurrency *NResponse = nullptr,
                               TCurrency *Feed = nullptr) const;
    void RestoreDefaultPGR();
    void RestorePaddockDefaultPGR();
    void CalcPGRFromHistory();
    void RetrieveActualPGR();
    void CopyFirstPGRToAll();
    void RecalcCapacity();

    int BudgetID = 0;
    bool HasSavedPGR = false;

private:
    QString PaddockSQL(bool WithFarm) const;
    std::vector<std::unique_ptr<TPaddockObj>> FItems;
};

class TMasterObj {
public:
    // Loads the plan's record, classes and paddocks, then the computed series.
    explicit TMasterObj(int BudgetID);
    // A copy of Source (no reading).
    static std::unique_ptr<TMasterObj> CopyOf(const TMasterObj &Source);

    // AsBudgetID 0 saves into the plan's own rows (only modified series); another ID writes the whole plan there.
    // One transaction: on a failure nothing is written, every Modified flag stays, and the answer is false.
    bool Save(int AsBudgetID);
    // "Save As": the plan's record and links copied to NewBudgetID under Name (PB_Globals::CopyBudget) and the
    // working copy's series written there, in one transaction; false, with nothing written, when any part fails.
    bool SaveAs(int NewBudgetID, const QString &Name);
    void Reload();
    void RefreshStockClasses();
    void RefreshDefaults();
    void SyncPaddocks();
    bool IsModified() const { return Budgets.IsModified() || Paddocks.IsModified(); }
    void Assign(const TMasterObj &Source);

    void CalcPaddockDSE(TDateTime Date);
    void RecalcPaddockDSE();
    TCurrency GetAllocatedDemand(TDateTime Date) const;
    TCurrency GetPastureCover(TDateTime Date) const;
    TCurrency GetPaddockFeedOnOffer(TDateTime Date, TCurrency *PGR = nullptr, TCurrency *Opening = nullptr,
                                    TCurrency *NResponse = nullptr, TCurrency *Feed = nullptr) const;
    TCurrency GetFarmFeedOnOffer(TDateTime Date, bool IncludeCurrent, TCurrency *PGR = nullptr,
                                 TCurrency *Opening = nullptr, TCurrency *NResponse = nullptr,
                                 TCurrency *Feed = nullptr) const;
    TCurrency GetPeriodSurplus(TDateTime Date) const;

    int BudgetID = 0;
    QString BudgetName;
    TBudgetListObj Budgets;
    TPaddockListObj Paddocks;

private:
    struct TNoLoad {};
    TMasterObj(TNoLoad, int BudgetID);
};

// The working copies of the plans the planner opened.
class TMasterListObj {
public:
    // Loads the monthly intake and the nitrogen settings.
    TMasterListObj();

    int Count() const { return static_cast<int>(FItems.size()); }
    TMasterObj *GetItem(int Index) const;
    int IndexOfBudget(int BudgetID) const;
    void Clear() { FItems.clear(); }
    void Store(const TMasterObj &Master);
    // False when no copy is stored; otherwise Master takes a copy and the plan's record is loaded.
    bool Restore(int BudgetID, TMasterObj &Master);
    void Remove(int BudgetID);
    // The names of the modified copies, each with its BudgetID.
    QList<std::pair<QString, int>> GetModifiedBudgets() const;

private:
    std::vector<std::unique_ptr<TMasterObj>> FItems;
};

} // namespace PB_Classes
