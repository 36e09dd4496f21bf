#include "vek/pasture/PBClasses.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/pasture/PBGlobals.h"

#include <algorithm>

using namespace PB_Globals;

namespace PB_Classes {

struct TSaveContext {
    std::vector<TValueList *> Series;
    std::vector<TSupplementListObj *> Supplements;
};

namespace {

// Busy cursor for the length of a scope.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

TCurrency Days(TDateTime Date)
{
    return TCurrency::FromInt(DaysInPeriod(Date));
}

template <class T> T *ItemAt(const std::vector<std::unique_ptr<T>> &Items, int Index)
{
    return Index >= 0 && Index < static_cast<int>(Items.size()) ? Items[Index].get() : nullptr;
}

template <class T, class P> int IndexWhere(const std::vector<std::unique_ptr<T>> &Items, P &&Matches)
{
    const auto at = std::find_if(Items.begin(), Items.end(), [&](const auto &item) { return Matches(*item); });
    return at == Items.end() ? -1 : static_cast<int>(at - Items.begin());
}

TCurrency Field(TovQuery &Query, const char *Name)
{
    return TCurrency::FromDouble(Query.FieldByName(QLatin1String(Name))->AsFloat());
}

// Writes of one series: a failing delete or write is shown and ends the whole save (the transaction rolls back).
template <class F> void RemoveOldValues(F &&Work)
{
    try {
        Work();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        VekMessage::ShowMessageBox2(QStringLiteral("Pasture Budgeting"), QStringLiteral("Error"),
                                    QStringLiteral("An error occured while removing old values\n\n") + e.Message(), 2,
                                    1);
        Abort();
    }
}

template <class F> void SaveNewValues(F &&Work)
{
    try {
        Work();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        VekMessage::ShowMessageBox2(QStringLiteral("Pasture Budgeting"), QStringLiteral("Error"),
                                    QStringLiteral("An error occured while saving values\n\n") + e.Message(), 2, 1);
        Abort();
    }
}

// The series recomputation rule: the old flag, or raised when the values changed.
template <class F> void Recompute(TValueList &Series, F &&Work)
{
    TValueList copy;
    copy.Assign(Series);
    Work();
    Series.Modified = copy.Modified || Series.Differs(copy);
}

QSet<int> IDsOf(TovQuery &Query)
{
    QSet<int> ids;
    for (Query.First(); !Query.Eof(); Query.Next())
        ids.insert(Query.FieldByName(QStringLiteral("StockClassID"))->AsInteger());
    return ids;
}

} // namespace

// ---- TValueList

TValueObj *TValueList::GetItem(int Index) const
{
    return ItemAt(FItems, Index);
}

int TValueList::IndexOfDate(TDateTime Date) const
{
    return IndexWhere(FItems, [&](const TValueObj &v) { return v.TheDate == Date; });
}

std::vector<std::unique_ptr<TValueObj>>::const_iterator TValueList::FirstFrom(TDateTime Date) const
{
    return std::lower_bound(FItems.begin(), FItems.end(), Date,
                            [](const std::unique_ptr<TValueObj> &v, TDateTime d) { return v->TheDate < d; });
}

void TValueList::Clear()
{
    FItems.clear();
    Modified = true;
}

void TValueList::Add(std::unique_ptr<TValueObj> Item, bool ReplaceSameDate)
{
    if (ReplaceSameDate) {
        const int i = IndexOfDate(Item->TheDate);
        if (i >= 0)
            FItems.erase(FItems.begin() + i);
    }
    auto at = std::find_if(FItems.begin(), FItems.end(),
                           [&](const std::unique_ptr<TValueObj> &v) { return v->TheDate > Item->TheDate; });
    FItems.insert(at, std::move(Item));
}

void TValueList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

void TValueList::SetValue(bool Replace, bool DeleteIfZero, TDateTime Date, TCurrency Value)
{
    const int i = IndexOfDate(Date);
    if (i >= 0) {
        if (Value.IsZero() && Replace && DeleteIfZero) {
            Delete(i);
        } else if (Replace) {
            FItems[i]->Value = Value;
        } else {
            FItems[i]->Value += Value;
            if (DeleteIfZero && FItems[i]->Value.IsZero())
                Delete(i);
        }
    } else if (!Value.IsZero()) {
        Add(Date, Value, false);
    }
    Modified = true;
}

TCurrency TValueList::GetPeriodTotal(TDateTime Date) const
{
    TDateTime start = 0, end = 0;
    GetPeriodBounds(Date, start, end);
    TCurrency total;
    // The items are in date order: start at the period's first and stop at the first past its end.
    for (auto at = FirstFrom(start); at != FItems.end() && (*at)->TheDate <= end; ++at)
        total += (*at)->Value;
    return total;
}

void TValueList::Assign(const TValueList &Source)
{
    if (&Source == this)
        return;
    FItems.clear();
    FItems.reserve(Source.FItems.size());
    for (const auto &item : Source.FItems)
        FItems.push_back(item->Clone());
    Modified = Source.Modified;
}

bool TValueList::Differs(const TValueList &Other) const
{
    if (Count() != Other.Count())
        return true;
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->TheDate != Other.FItems[i]->TheDate || FItems[i]->Value != Other.FItems[i]->Value)
            return true;
    return false;
}

// ---- TPdkTallyList

void TPdkTallyList::AddTally(std::unique_ptr<TPdkTallyObj> Item)
{
    auto at = std::find_if(FItems.begin(), FItems.end(), [&](const std::unique_ptr<TValueObj> &v) {
        const auto *t = static_cast<const TPdkTallyObj *>(v.get());
        return t->TheDate > Item->TheDate || (t->TheDate == Item->TheDate && t->ColumnNum > Item->ColumnNum);
    });
    FItems.insert(at, std::move(Item));
}

int TPdkTallyList::IndexOfKey(int Kind, int Key, TDateTime Date) const
{
    if (Kind != 1 && Kind != 2)
        return -1;
    for (int i = 0; i < Count(); ++i) {
        const TPdkTallyObj *t = GetTally(i);
        if (t->TheDate == Date && (Kind == 1 ? t->StockClassID : t->ColumnNum) == Key)
            return i;
    }
    return -1;
}

void TPdkTallyList::SetTally(int StockClassID, int ColumnNum, TDateTime Date, TCurrency Value, bool Replace,
                             bool DeleteIfZero)
{
    const int i = IndexOfKey(2, ColumnNum, Date);
    if (i >= 0) {
        TPdkTallyObj *t = GetTally(i);
        if (Value.IsZero() && Replace && DeleteIfZero) {
            Delete(i);
        } else if (Replace) {
            t->Value = Value;
            t->StockClassID = StockClassID;
        } else {
            t->Value += Value;
            if (DeleteIfZero && t->Value.IsZero())
                Delete(i);
        }
    } else if (!Value.IsZero()) {
        AddTally(std::make_unique<TPdkTallyObj>(StockClassID, Date, ColumnNum, Value));
    }
    Modified = true;
}

TCurrency TPdkTallyList::GetPeriodTotal(int Kind, int Key, TDateTime Date) const
{
    TDateTime start = 0, end = 0;
    GetPeriodBounds(Date, start, end);
    TCurrency total;
    for (auto at = FirstFrom(start); at != FItems.end() && (*at)->TheDate <= end; ++at) {
        const auto *t = static_cast<const TPdkTallyObj *>(at->get());
        if (Kind == 0 || (Kind == 1 && t->StockClassID == Key) || (Kind == 2 && t->ColumnNum == Key))
            total += t->Value;
    }
    return total;
}

int TPdkTallyList::GetStockClassAt(int ColumnNum, TDateTime Date) const
{
    const int i = IndexOfKey(2, ColumnNum, Date);
    return i < 0 ? -1 : GetTally(i)->StockClassID;
}

int TPdkTallyList::CountAtDate(TDateTime Date) const
{
    return static_cast<int>(
        std::count_if(FItems.begin(), FItems.end(), [&](const auto &v) { return v->TheDate == Date; }));
}

void TPdkTallyList::RemoveMissingStockClasses(const QSet<int> &Kept)
{
    std::erase_if(FItems, [&](const std::unique_ptr<TValueObj> &v) {
        return !Kept.contains(static_cast<const TPdkTallyObj *>(v.get())->StockClassID);
    });
}

// ---- TBudgetObj

TBudgetObj::TBudgetObj(int BudgetID, int LivestockType, int StockClassID, const QString &TypeName,
                       const QString &StockClass, int Color)
    : BudgetID(BudgetID), LivestockType(LivestockType), StockClassID(StockClassID), TypeName(TypeName),
      StockClass(StockClass), Color(Color)
{
}

TCurrency TBudgetObj::GetValue(int TallyType, TDateTime Date) const
{
    switch (TallyType) {
    case 1:
        return Tallies.GetPeriodTotal(Date);
    case 2:
        return DSERatings.GetPeriodTotal(Date);
    case 3:
        return Intakes.GetPeriodTotal(Date);
    default:
        return TCurrency();
    }
}

void TBudgetObj::Assign(const TBudgetObj &Source)
{
    BudgetID = Source.BudgetID;
    LivestockType = Source.LivestockType;
    StockClassID = Source.StockClassID;
    TypeName = Source.TypeName;
    StockClass = Source.StockClass;
    Color = Source.Color;
    Tallies.Assign(Source.Tallies);
    DSERatings.Assign(Source.DSERatings);
    Intakes.Assign(Source.Intakes);
}

bool TBudgetObj::SaveValues(TValueList &Series, int TallyType, int AsBudgetID, TSaveContext &Context)
{
    if (AsBudgetID == 0 && !Series.Modified)
        return false;
    const int target = AsBudgetID != 0 ? AsBudgetID : BudgetID;
    RemoveOldValues([&] {
        Write(QStringLiteral("DELETE FROM PB_Stats WHERE (BudgetID=%1) AND (StockClassID=%2) AND (TallyType=%3)")
                  .arg(target)
                  .arg(StockClassID)
                  .arg(TallyType));
    });
    SaveNewValues([&] {
        for (int i = 0; i < Series.Count(); ++i) {
            const TValueObj *v = Series.GetItem(i);
            SavePBStats(target, StockClassID, TallyType, v->Value, v->TheDate);
        }
    });
    if (AsBudgetID == 0)
        Context.Series.push_back(&Series);
    return true;
}

void TBudgetObj::Save(int AsBudgetID, TSaveContext &Context)
{
    SaveValues(Tallies, 1, AsBudgetID, Context);
    SaveValues(DSERatings, 2, AsBudgetID, Context);
    SaveValues(Intakes, 3, AsBudgetID, Context);
}

TCurrency TBudgetObj::GetTotalDSE(TDateTime Date) const
{
    return GetValue(1, Date) * GetValue(2, Date);
}

TCurrency TBudgetObj::GetTotalIntake(TDateTime Date) const
{
    return GetValue(1, Date) * GetValue(3, Date);
}

void TBudgetObj::CalcIntake(TDateTime Date)
{
    Intakes.SetValue(true, true, Date, GetValue(2, Date) * GetMonthIntake(Date));
}

void TBudgetObj::RecalcIntake()
{
    Recompute(Intakes, [&] {
        Intakes.Clear();
        for (TDateTime d : PlanPeriods())
            CalcIntake(d);
    });
}

// ---- TBudgetListObj

TBudgetObj *TBudgetListObj::GetItem(int Index) const
{
    return ItemAt(FItems, Index);
}

int TBudgetListObj::IndexOfStockClass(int StockClassID) const
{
    return IndexWhere(FItems, [&](const auto &item) { return item.StockClassID == StockClassID; });
}

bool TBudgetListObj::AddSorted(std::unique_ptr<TBudgetObj> Item)
{
    auto at = FItems.begin();
    for (; at != FItems.end(); ++at) {
        const TBudgetObj &b = **at;
        if (b.LivestockType == Item->LivestockType && b.StockClass == Item->StockClass)
            return false;
        if (b.LivestockType > Item->LivestockType ||
            (b.LivestockType == Item->LivestockType && b.StockClass > Item->StockClass))
            break;
    }
    FItems.insert(at, std::move(Item));
    return true;
}

void TBudgetListObj::Assign(const TBudgetListObj &Source)
{
    BudgetID = Source.BudgetID;
    FItems.clear();
    for (const auto &item : Source.FItems) {
        auto copy = std::make_unique<TBudgetObj>(0, 0, 0, QString(), QString(), 0);
        copy->Assign(*item);
        FItems.push_back(std::move(copy));
    }
}

void TBudgetListObj::Load()
{
    TBusy busy;
    Clear();
    try {
        {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT * FROM PB_ViewSC WHERE (BudgetID = %1)").arg(BudgetID), dbUtil::ooReRaise);
            for (q->First(); !q->Eof(); q->Next())
                AddSorted(std::make_unique<TBudgetObj>(
                    BudgetID, q->FieldByName(QStringLiteral("LivestockType"))->AsInteger(),
                    q->FieldByName(QStringLiteral("StockClassID"))->AsInteger(),
                    q->FieldByName(QStringLiteral("TypeName"))->AsString(),
                    q->FieldByName(QStringLiteral("StockClass"))->AsString(),
                    q->FieldByName(QStringLiteral("Color"))->AsInteger()));
        }
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM PB_Stats WHERE (BudgetID = %1) ORDER BY TheDate").arg(BudgetID),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            TBudgetObj *b = GetItem(IndexOfStockClass(q->FieldByName(QStringLiteral("StockClassID"))->AsInteger()));
            if (!b)
                continue;
            const TDateTime date = q->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            const TCurrency tally = Field(*q, "Tally");
            switch (q->FieldByName(QStringLiteral("TallyType"))->AsInteger()) {
            case 1:
                b->Tallies.Add(date, tally, false);
                break;
            case 2:
                b->DSERatings.Add(date, tally, false);
                break;
            case 3:
                b->Intakes.Add(date, tally, false);
                break;
            default:
                break;
            }
        }
        RecalcIntake();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TBudgetListObj.Load"));
    }
}

void TBudgetListObj::Save(int AsBudgetID, TSaveContext &Context)
{
    for (const auto &item : FItems) {
        item->Save(AsBudgetID, Context);
        dbUtil::UpdateStatusBarProgress(2, 1);
    }
}

TCurrency TBudgetListObj::GetTotal(int TallyType, TDateTime Date) const
{
    TCurrency total;
    for (const auto &item : FItems)
        total += item->GetValue(TallyType, Date);
    return total;
}

void TBudgetListObj::RemoveMissing(const QSet<int> &Kept)
{
    std::erase_if(FItems, [&](const auto &b) { return !Kept.contains(b->StockClassID); });
}

bool TBudgetListObj::IsModified() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const auto &b) { return b->IsModified(); });
}

TCurrency TBudgetListObj::GetTotalDSE(TDateTime Date) const
{
    TCurrency total;
    for (const auto &item : FItems)
        total += item->GetTotalDSE(Date);
    return total;
}

TCurrency TBudgetListObj::GetTotalIntake(TDateTime Date) const
{
    TCurrency total;
    for (const auto &item : FItems)
        total += item->GetTotalIntake(Date);
    return total;
}

void TBudgetListObj::RecalcIntake()
{
    for (const auto &item : FItems)
        item->RecalcIntake();
}

void TBudgetListObj::UpdateIntake()
{
    TBusy busy;
    RecalcIntake();
}

// ---- TSupplementObj, TSupplementListObj

TSupplementObj::TSupplementObj(int BudgetID, int PdkID, TDateTime TheDate, int ConID, const QString &Consumable,
                               int Type, TCurrency ApplyPcnt, TCurrency FeedKgPerDay, TCurrency Percent,
                               TCurrency Rate, const QString &Unit)
    : BudgetID(BudgetID), TheDate(TheDate), PdkID(PdkID), ConID(ConID), Type(Type), Consumable(Consumable),
      Unit(Unit), ApplyPcnt(ApplyPcnt), FeedKgPerDay(FeedKgPerDay), Percent(Percent), Rate(Rate)
{
}

void TSupplementObj::Save(int AsBudgetID) const
{
    Write(QStringLiteral("INSERT INTO PB_Supplements\n(BudgetID,TheDate,PdkId,ConID,ApplyPcnt,Rate) \n"
                         "VALUES (%1,%2,%3,%4,%5,%6)")
              .arg(QString::number(AsBudgetID), dbUtil::DateToSQL(TheDate), QString::number(PdkID),
                   QString::number(ConID), ApplyPcnt.ToSQL(), Rate.ToSQL()));
}

TSupplementObj *TSupplementListObj::GetItem(int Index) const
{
    return ItemAt(FItems, Index);
}

int TSupplementListObj::IndexOf(int ConID, TDateTime Date) const
{
    return IndexWhere(FItems, [&](const TSupplementObj &s) { return s.ConID == ConID && s.TheDate == Date; });
}

bool TSupplementListObj::AddSorted(std::unique_ptr<TSupplementObj> Item)
{
    auto key = [](const TSupplementObj &s) { return std::tuple(s.TheDate, s.Type, s.Consumable); };
    auto at = FItems.begin();
    for (; at != FItems.end(); ++at) {
        if (key(**at) == key(*Item))
            return false;
        if (key(*Item) < key(**at))
            break;
    }
    FItems.insert(at, std::move(Item));
    return true;
}

void TSupplementListObj::Assign(const TSupplementListObj &Source)
{
    BudgetID = Source.BudgetID;
    PdkID = Source.PdkID;
    Modified = Source.Modified;
    FItems.clear();
    for (const auto &item : Source.FItems)
        FItems.push_back(std::make_unique<TSupplementObj>(*item));
}

void TSupplementListObj::Load()
{
    Clear();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM PB_ViewSupplements WHERE (BudgetID = %1) AND (PdkID = %2)")
            .arg(BudgetID)
            .arg(PdkID),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        AddSorted(std::make_unique<TSupplementObj>(
            BudgetID, PdkID, q->FieldByName(QStringLiteral("TheDate"))->AsDateTime(),
            q->FieldByName(QStringLiteral("ConID"))->AsInteger(),
            q->FieldByName(QStringLiteral("Consumable"))->AsString(),
            q->FieldByName(QStringLiteral("Type"))->AsInteger(), Field(*q, "ApplyPcnt"), Field(*q, "FeedKgPerDay"),
            Field(*q, "Percent"), Field(*q, "Rate"), q->FieldByName(QStringLiteral("Unit"))->AsString()));
}

void TSupplementListObj::RefreshConsumables()
{
    if (FItems.empty())
        return;
    QStringList ids;
    for (const auto &item : FItems)
        ids << QString::number(item->ConID);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM PB_Consumables WHERE (ConID IN (%1))").arg(ids.join(u',')),
        dbUtil::ooReRaise);
    std::erase_if(FItems, [&](const std::unique_ptr<TSupplementObj> &s) {
        if (!q->Locate(QStringLiteral("ConID"), s->ConID, {}))
            return true;
        s->Consumable = q->FieldByName(QStringLiteral("Consumable"))->AsString();
        s->Percent = Field(*q, "Percent");
        s->FeedKgPerDay = Field(*q, "FeedKgPerDay");
        s->Unit = q->FieldByName(QStringLiteral("Unit"))->AsString();
        return false;
    });
}

void TSupplementListObj::SetSupplement(int ConID, const QString &Consumable, TDateTime Date, int Type,
                                       TCurrency ApplyPcnt, TCurrency FeedKgPerDay, TCurrency Percent, TCurrency Rate,
                                       const QString &Unit)
{
    const int i = IndexOf(ConID, Date);
    if (i < 0) {
        AddSorted(std::make_unique<TSupplementObj>(BudgetID, PdkID, Date, ConID, Consumable, Type, ApplyPcnt,
                                                   FeedKgPerDay, Percent, Rate, Unit));
    } else {
        FItems[i]->Consumable = Consumable;
        FItems[i]->Rate = Rate;
    }
    Modified = true;
}

void TSupplementListObj::DeleteAtDate(TDateTime Date)
{
    if (std::erase_if(FItems, [&](const auto &s) { return s->TheDate == Date; }) > 0)
        Modified = true;
}

void TSupplementListObj::DeleteFeedAtDate(TDateTime Date)
{
    if (std::erase_if(FItems, [&](const auto &s) { return s->TheDate == Date && s->Type == 32; }) > 0)
        Modified = true;
}

int TSupplementListObj::CountAtDate(TDateTime Date) const
{
    return static_cast<int>(
        std::count_if(FItems.begin(), FItems.end(), [&](const auto &s) { return s->TheDate == Date; }));
}

void TSupplementListObj::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

void TSupplementListObj::Save(int AsBudgetID, TSaveContext &Context)
{
    const int target = AsBudgetID != 0 ? AsBudgetID : BudgetID;
    RemoveOldValues([&] {
        Write(QStringLiteral("DELETE FROM PB_Supplements WHERE (BudgetID = %1) AND (PdkID = %2)")
                  .arg(target)
                  .arg(PdkID));
    });
    SaveNewValues([&] {
        for (const auto &item : FItems)
            item->Save(target);
    });
    if (target == BudgetID)
        Context.Supplements.push_back(this);
}

TCurrency TSupplementListObj::GetNResponse(TDateTime Date, bool IncludeCurrent) const
{
    if (FItems.empty())
        return TCurrency();
    const TPBState &state = State();
    const int months = BudgetInfo().BudgetMode == 1 ? -state.NResponsePeriod : 1 - state.NResponsePeriod;
    const TDateTime windowStart = SysUtils::IncMonth(Date, months);
    const TDateTime windowEnd = IncludeCurrent ? Date : PrevPeriod(Date);
    TCurrency total;
    for (const auto &s : FItems)
        if (s->Type == 1 && s->TheDate >= windowStart && s->TheDate <= windowEnd)
            total += s->Rate * s->Percent / TCurrency::FromInt(100) * state.NResponse;
    return total;
}

TCurrency TSupplementListObj::GetFeedSupply(TCurrency Area, TDateTime Date) const
{
    TCurrency total;
    for (const auto &s : FItems)
        if (s->Type == 32 && s->TheDate == Date)
            total += GetMonthIntake(Date) * (s->Rate / Area) / s->FeedKgPerDay;
    return total;
}

// ---- TPaddockObj

TPaddockObj::TPaddockObj(int BudgetID, int FarmID, int PdkID, const QString &Farm, const QString &Pdk,
                         TCurrency Area, bool HasSavedPGR)
    : BudgetID(BudgetID), FarmID(FarmID), PdkID(PdkID), Farm(Farm), Pdk(Pdk), Area(Area),
      Supplements(BudgetID, PdkID)
{
    // The list recomputes the capacities once every series is read.
    FConstructing = true;
    LoadPGR(HasSavedPGR);
    Supplements.Load();
    FConstructing = false;
}

TPaddockObj::TPaddockObj(TNoLoad, const TPaddockObj &Source)
    : BudgetID(Source.BudgetID), FarmID(Source.FarmID), PdkID(Source.PdkID), Farm(Source.Farm), Pdk(Source.Pdk),
      Area(Source.Area), Supplements(Source.BudgetID, Source.PdkID)
{
}

std::unique_ptr<TPaddockObj> TPaddockObj::CopyOf(const TPaddockObj &Source)
{
    std::unique_ptr<TPaddockObj> copy(new TPaddockObj(TNoLoad{}, Source));
    copy->Assign(Source);
    return copy;
}

void TPaddockObj::Assign(const TPaddockObj &Source)
{
    BudgetID = Source.BudgetID;
    FarmID = Source.FarmID;
    PdkID = Source.PdkID;
    Farm = Source.Farm;
    Pdk = Source.Pdk;
    Area = Source.Area;
    Allocations.Assign(Source.Allocations);
    StockingRates.Assign(Source.StockingRates);
    Capacities.Assign(Source.Capacities);
    GrowthRates.Assign(Source.GrowthRates);
    Supplements.Assign(Source.Supplements);
}

TCurrency TPaddockObj::GetValue(int Kind, TDateTime Date) const
{
    switch (Kind) {
    case 1:
        return StockingRates.GetPeriodTotal(Date);
    case 2:
        return Capacities.GetPeriodTotal(Date);
    case 3:
        return Allocations.GetPeriodTotal(0, 0, Date);
    default:
        return TCurrency();
    }
}

bool TPaddockObj::IsModified() const
{
    return Allocations.Modified || StockingRates.Modified || Capacities.Modified || GrowthRates.Modified ||
           Supplements.Modified;
}

bool TPaddockObj::HasEntriesAt(TDateTime Date) const
{
    const TPBBudgetInfo &info = BudgetInfo();
    return Date >= info.StartDate && Date <= info.EndDate &&
           (Allocations.CountAtDate(Date) > 0 || Supplements.CountAtDate(Date) > 0);
}

void TPaddockObj::UpdateDefaults(bool UseSavedPGR)
{
    LoadPGR(UseSavedPGR);
    Supplements.RefreshConsumables();
}

bool TPaddockObj::SaveValues(TValueList &Series, int TallyType, int AsBudgetID, TSaveContext &Context)
{
    if (AsBudgetID == 0 && !Series.Modified)
        return false;
    const int target = AsBudgetID != 0 ? AsBudgetID : BudgetID;
    RemoveOldValues([&] {
        Write(QStringLiteral("DELETE FROM PB_PdkStats WHERE (BudgetID=%1) AND (PdkID=%2) AND (TallyType=%3)")
                  .arg(target)
                  .arg(PdkID)
                  .arg(TallyType));
    });
    SaveNewValues([&] {
        for (int i = 0; i < Series.Count(); ++i) {
            const TValueObj *v = Series.GetItem(i);
            const auto *t = TallyType == 3 ? static_cast<const TPdkTallyObj *>(v) : nullptr;
            SavePBPdkStats(target, PdkID, TallyType, v->Value, t ? t->StockClassID : 0, t ? t->ColumnNum : 0,
                           v->TheDate);
        }
    });
    if (AsBudgetID == 0)
        Context.Series.push_back(&Series);
    return true;
}

bool TPaddockObj::SaveAllocations(int AsBudgetID, TSaveContext &Context)
{
    return SaveValues(Allocations, 3, AsBudgetID, Context);
}

void TPaddockObj::SavePGR(int AsBudgetID, TSaveContext &Context)
{
    if (AsBudgetID == 0 && !GrowthRates.Modified)
        return;
    const int target = AsBudgetID != 0 ? AsBudgetID : BudgetID;
    RemoveOldValues([&] {
        Write(QStringLiteral("DELETE FROM PB_PdkPGR WHERE (BudgetID = %1) AND (PdkID = %2)").arg(target).arg(PdkID));
    });
    SaveNewValues([&] {
        for (int i = 0; i < GrowthRates.Count(); ++i) {
            const TValueObj *v = GrowthRates.GetItem(i);
            if (v->Value.IsZero())
                continue;
            Write(QStringLiteral("INSERT INTO PB_PdkPGR (BudgetID,PdkID,TheDate,PGR) VALUES (%1,%2,%3,%4)")
                      .arg(QString::number(target), QString::number(PdkID), dbUtil::DateToSQL(v->TheDate),
                           QString::number(v->Value.ToDouble(), 'f', 1)));
        }
    });
    // Cleared under either ID: the window opens the new plan after a "Save As".
    Context.Series.push_back(&GrowthRates);
}

void TPaddockObj::Save(int AsBudgetID, TSaveContext &Context)
{
    SaveAllocations(AsBudgetID, Context);
    SaveValues(StockingRates, 1, AsBudgetID, Context);
    SaveValues(Capacities, 2, AsBudgetID, Context);
    Supplements.Save(AsBudgetID, Context);
    SavePGR(AsBudgetID, Context);
}

// ---- Growth rates

void TPaddockObj::ClearPGR(bool PositiveOnly)
{
    for (int i = GrowthRates.Count() - 1; i >= 0; --i)
        if (!PositiveOnly || GrowthRates.GetItem(i)->Value > TCurrency())
            GrowthRates.Delete(i);
}

void TPaddockObj::LoadPGR(bool UseSaved)
{
    if (GrowthRates.Modified)
        return;
    GrowthRates.Empty();
    if (UseSaved) {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM PB_PdkPGR WHERE (BudgetID = %1) AND (PdkID = %2) ORDER BY TheDate")
                .arg(BudgetID)
                .arg(PdkID),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            GrowthRates.Add(q->FieldByName(QStringLiteral("TheDate"))->AsDateTime(), Field(*q, "PGR"), false);
        return;
    }
    if (!LoadPaddockDefaultPGR())
        LoadDefaultPGR();
}

bool TPaddockObj::LoadMonthlyPGR(const QString &SQL)
{
    GrowthRates.Modified = true;
    ClearPGR(true);
    std::array<TCurrency, 13> rates{};
    const bool any = LoadMonthlyValues(SQL, rates, QStringLiteral("PGR"));
    if (any) {
        for (TDateTime d : PlanPeriods()) {
            const TCurrency rate = rates[SysUtils::MonthOf(d)];
            if (!rate.IsZero())
                GrowthRates.Add(d, rate, true);
        }
        if (!FConstructing)
            RecalcCapacity();
    }
    return any;
}

bool TPaddockObj::LoadPaddockDefaultPGR()
{
    return LoadMonthlyPGR(
        QStringLiteral("SELECT * FROM PdkGrowthRates WHERE (PdkID = %1) AND (PGR <> 0) ORDER BY TheMonth").arg(PdkID));
}

bool TPaddockObj::LoadDefaultPGR()
{
    return LoadMonthlyPGR(QStringLiteral("SELECT * FROM PGRDefaults ORDER BY TheMonth"));
}

void TPaddockObj::CalcPGRFromHistory()
{
    GrowthRates.Modified = true;
    ClearPGR(true);
    if (BudgetInfo().BudgetMode != 1) {
        std::array<TCurrency, 13> averages{};
        if (!LoadMonthlyValues(QStringLiteral("SELECT Month([TheDate]) AS TheMonth, Avg(PGR) AS AvePGR FROM "
                                              "PastureRecs WHERE (PdkID = %1) GROUP BY Month([TheDate]) ORDER BY "
                                              "Month([TheDate])")
                                   .arg(PdkID),
                               averages, QStringLiteral("AvePGR")))
            return;
        for (TDateTime d : PlanPeriods()) {
            const TCurrency average = averages[SysUtils::MonthOf(d)];
            if (!average.IsZero())
                GrowthRates.Add(d, average, true);
        }
    } else {
        // "MMDD" compared as texts: records of any year on the week's calendar days; a week over 31 December
        // matches none.
        for (TDateTime d : PlanPeriods()) {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT Avg(PGR) AS AvePGR FROM PastureRecs WHERE (PdkID = %1) AND "
                               "(Format(TheDate,\"mmdd\") BETWEEN '%2' AND '%3')")
                    .arg(QString::number(PdkID), SysUtils::FormatDateTime(QStringLiteral("mmdd"), d),
                         SysUtils::FormatDateTime(QStringLiteral("mmdd"), d + 6)),
                dbUtil::ooReRaise);
            GrowthRates.Add(d, Field(*q, "AvePGR"), true);
        }
    }
    RecalcCapacity();
}

void TPaddockObj::RetrieveActualPGR()
{
    GrowthRates.Modified = true;
    GrowthRates.Empty();
    CalcPGRFromHistory();
    for (TDateTime d : PlanPeriods()) {
        TDateTime start = 0, end = 0;
        GetPeriodBounds(d, start, end);
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Avg(PGR) AS AvePGR FROM PastureRecs WHERE (PdkID = %1) AND (TheDate BETWEEN %2 "
                           "AND %3)")
                .arg(QString::number(PdkID), dbUtil::DateToSQL(start), dbUtil::DateToSQL(end)),
            dbUtil::ooReRaise);
        const TCurrency average = Field(*q, "AvePGR");
        if (!average.IsZero())
            GrowthRates.Add(d, average, true);
    }
    RecalcCapacity();
}

// ---- Feed budget

TCurrency TPaddockObj::GetDemand(TDateTime Date) const
{
    return StockingRates.GetPeriodTotal(Date) * GetMonthIntake(Date);
}

TCurrency TPaddockObj::GetSupply(TDateTime Date, bool IncludeCurrent, TCurrency *NResponse, TCurrency *Feed) const
{
    TCurrency n, feed;
    const TPBBudgetInfo &info = BudgetInfo();
    TCurrency result;
    if (Date >= info.StartDate && Date <= info.EndDate) {
        n = Supplements.GetNResponse(Date, IncludeCurrent);
        if (IncludeCurrent)
            feed = Supplements.GetFeedSupply(Area, Date);
        result = GrowthRates.GetPeriodTotal(Date) + n + feed;
    }
    if (NResponse)
        *NResponse = n;
    if (Feed)
        *Feed = feed;
    return result;
}

TCurrency TPaddockObj::GetSupplyTotal(TDateTime Date, TCurrency *AreaOut) const
{
    if (AreaOut)
        *AreaOut = Area;
    return GetSupply(Date, true) * Area;
}

TCurrency TPaddockObj::GetFeedOnOffer(TDateTime Date, bool IncludeCurrent, TCurrency *PGR, TCurrency *Opening,
                                      TCurrency *NResponse, TCurrency *Feed) const
{
    TCurrency opening, n, feed, pgr, result;
    if (!Area.IsZero()) {
        const TPBBudgetInfo &info = BudgetInfo();
        opening = info.ExistingCover / TCurrency::FromInt(SysUtils::DaysInMonth(PrevPeriod(info.StartDate)));
        for (TDateTime p = info.StartDate; p <= Date; p = NextPeriod(p)) {
            const TDateTime q = PrevPeriod(p);
            opening = Max(opening + GetSupply(q, true) - GetDemand(q), TCurrency());
        }
        const TCurrency s = GetSupply(Date, IncludeCurrent, &n, &feed);
        result = Max(opening + s, TCurrency());
        pgr = s - n - feed;
    }
    if (PGR)
        *PGR = pgr;
    if (Opening)
        *Opening = opening;
    if (NResponse)
        *NResponse = n;
    if (Feed)
        *Feed = feed;
    return result;
}

TCurrency TPaddockObj::GetSurplus(TDateTime Date, bool IncludeCurrent) const
{
    if (Area.IsZero())
        return TCurrency();
    return GetFeedOnOffer(Date, IncludeCurrent) - GetResidualPerDay(Date) - GetDemand(Date);
}

TCurrency TPaddockObj::CalcCapacity(TDateTime Date) const
{
    return Max((GetFeedOnOffer(Date, true) - GetResidualPerDay(Date)) / GetMonthIntake(Date), TCurrency());
}

void TPaddockObj::RecalcCapacity()
{
    Recompute(Capacities, [&] {
        Capacities.Clear();
        for (TDateTime d : PlanPeriods())
            Capacities.SetValue(true, true, d, CalcCapacity(d));
    });
}

TCurrency TPaddockObj::GetPastureCover(TDateTime Date) const
{
    const TPBBudgetInfo &info = BudgetInfo();
    TCurrency cover = info.ExistingCover;
    for (TDateTime p = info.StartDate; p < Date; p = NextPeriod(p))
        cover = Max(cover, TCurrency()) + Days(p) * (GetSupply(p, true) - GetDemand(p));
    return Max(cover, TCurrency());
}

TCurrency TPaddockObj::GetTotalDSE(TDateTime Date) const
{
    return StockingRates.GetPeriodTotal(Date) * Area;
}

TCurrency TPaddockObj::GetTotalCapacity(TDateTime Date) const
{
    return Capacities.GetPeriodTotal(Date) * Area;
}

// ---- TPaddockListObj

TPaddockListObj::TPaddockListObj(int BudgetID) : BudgetID(BudgetID)
{
    ReadHasSavedPGR();
}

void TPaddockListObj::ReadHasSavedPGR()
{
    HasSavedPGR = dbUtil::GetSQLIntegerDef(
                      QStringLiteral("SELECT Count (*) AS TheCount FROM PB_PdkPGR WHERE (BudgetID = %1)").arg(BudgetID),
                      0) > 0;
}

TPaddockObj *TPaddockListObj::GetItem(int Index) const
{
    return ItemAt(FItems, Index);
}

int TPaddockListObj::IndexOfPaddock(int PdkID) const
{
    return IndexWhere(FItems, [&](const auto &item) { return item.PdkID == PdkID; });
}

bool TPaddockListObj::AddSorted(std::unique_ptr<TPaddockObj> Item)
{
    auto at = FItems.begin();
    for (; at != FItems.end(); ++at) {
        const TPaddockObj &p = **at;
        if (p.Farm == Item->Farm && p.Pdk == Item->Pdk)
            return false;
        if (p.Farm > Item->Farm || (p.Farm == Item->Farm && p.Pdk > Item->Pdk))
            break;
    }
    FItems.insert(at, std::move(Item));
    return true;
}

void TPaddockListObj::Assign(const TPaddockListObj &Source)
{
    BudgetID = Source.BudgetID;
    FItems.clear();
    for (const auto &item : Source.FItems)
        FItems.push_back(TPaddockObj::CopyOf(*item));
}

QString TPaddockListObj::PaddockSQL(bool WithFarm) const
{
    QString sql = QStringLiteral("SELECT PaddockList.FarmID, PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk, "
                                 "PaddockList.DSEArea FROM PaddockList INNER JOIN PB_Paddocks ON PB_Paddocks.PdkID = "
                                 "PaddockList.PdkID WHERE (PB_Paddocks.BudgetID = %1) ORDER BY Pdk")
                      .arg(BudgetID);
    const int farm = BudgetInfo().FarmID;
    if (WithFarm && farm != 0 && farm != -1)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("FarmID = ") + QString::number(farm));
    return sql;
}

void TPaddockListObj::Load()
{
    TBusy busy;
    Clear();
    try {
        {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(PaddockSQL(true), dbUtil::ooReRaise);
            for (q->First(); !q->Eof(); q->Next())
                AddSorted(std::make_unique<TPaddockObj>(
                    BudgetID, q->FieldByName(QStringLiteral("FarmID"))->AsInteger(),
                    q->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                    q->FieldByName(QStringLiteral("Farm"))->AsString(),
                    q->FieldByName(QStringLiteral("Pdk"))->AsString(), Field(*q, "DSEArea"), HasSavedPGR));
        }
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM PB_PdkStats WHERE (BudgetID = %1) ORDER BY TheDate").arg(BudgetID),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            TPaddockObj *p = GetItem(IndexOfPaddock(q->FieldByName(QStringLiteral("PdkID"))->AsInteger()));
            if (!p)
                continue;
            const TDateTime date = q->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            const TCurrency tally = Field(*q, "Tally");
            switch (q->FieldByName(QStringLiteral("TallyType"))->AsInteger()) {
            case 1:
                p->StockingRates.Add(date, tally, false);
                break;
            case 2:
                p->Capacities.Add(date, tally, false);
                break;
            case 3:
                p->Allocations.AddTally(std::make_unique<TPdkTallyObj>(
                    q->FieldByName(QStringLiteral("StockClassID"))->AsInteger(), date,
                    q->FieldByName(QStringLiteral("ColumnNum"))->AsInteger(), tally));
                break;
            default:
                break;
            }
        }
        RecalcCapacity();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPaddockListObj.Load"));
    }
}

void TPaddockListObj::Save(int AsBudgetID, TSaveContext &Context)
{
    for (const auto &item : FItems) {
        item->Save(AsBudgetID, Context);
        dbUtil::UpdateStatusBarProgress(2, 1);
    }
}

void TPaddockListObj::SyncPaddocks()
{
    QSet<int> kept;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT PdkID FROM PB_Paddocks WHERE (BudgetID = %1)").arg(BudgetID), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            kept.insert(q->Fields().Field(0)->AsInteger());
    }
    std::erase_if(FItems, [&](const auto &p) { return !kept.contains(p->PdkID); });
    AddMissingPaddocks();
}

void TPaddockListObj::AddMissingPaddocks()
{
    TBusy busy;
    try {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(PaddockSQL(false), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            const int pdk = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            if (IndexOfPaddock(pdk) >= 0)
                continue;
            AddSorted(std::make_unique<TPaddockObj>(BudgetID, q->FieldByName(QStringLiteral("FarmID"))->AsInteger(),
                                                    pdk, q->FieldByName(QStringLiteral("Farm"))->AsString(),
                                                    q->FieldByName(QStringLiteral("Pdk"))->AsString(),
                                                    Field(*q, "DSEArea"), HasSavedPGR));
        }
        RecalcCapacity();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPaddockListObj.AddMissingPaddocks"));
    }
}

void TPaddockListObj::RemoveMissingStockClasses(const QSet<int> &Kept)
{
    for (const auto &p : FItems)
        p->Allocations.RemoveMissingStockClasses(Kept);
}

TCurrency TPaddockListObj::GetTotalArea() const
{
    TCurrency total;
    for (const auto &p : FItems)
        total += p->Area;
    return total;
}

TCurrency TPaddockListObj::GetAllocatedTally(int Kind, int Key, TDateTime Date) const
{
    TCurrency total;
    for (const auto &p : FItems)
        total += p->Allocations.GetPeriodTotal(Kind, Key, Date);
    return total;
}

TCurrency TPaddockListObj::GetTotalDSE(TDateTime Date) const
{
    TCurrency total;
    for (const auto &p : FItems)
        total += p->GetTotalDSE(Date);
    return total;
}

TCurrency TPaddockListObj::GetTotalCapacity(TDateTime Date) const
{
    TCurrency total;
    for (const auto &p : FItems)
        total += p->GetTotalCapacity(Date);
    return total;
}

bool TPaddockListObj::IsModified() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const auto &p) { return p->IsModified(); });
}

void TPaddockListObj::UpdateDefaults()
{
    for (const auto &p : FItems)
        p->UpdateDefaults(HasSavedPGR);
    RecalcCapacity();
}

TCurrency TPaddockListObj::GetAverageGrowth(bool AllPaddocks, TDateTime Date) const
{
    TCurrency sum, area;
    for (const auto &p : FItems) {
        if (!AllPaddocks && p->StockingRates.GetPeriodTotal(Date).IsZero())
            continue;
        sum += p->GetSupply(Date, true) * p->Area;
        area += p->Area;
    }
    return sum / area;
}

TCurrency TPaddockListObj::GetAverageSupply(TDateTime Date, bool IncludeCurrent, TCurrency *NResponse,
                                            TCurrency *Feed) const
{
    TCurrency sum, nSum, feedSum, area;
    for (const auto &p : FItems) {
        TCurrency n, feed;
        sum += p->GetSupply(Date, IncludeCurrent, &n, &feed) * p->Area;
        nSum += n * p->Area;
        feedSum += feed * p->Area;
        area += p->Area;
    }
    if (NResponse)
        *NResponse = nSum / area;
    if (Feed)
        *Feed = feedSum / area;
    return sum / area;
}

void TPaddockListObj::RestoreDefaultPGR()
{
    TBusy busy;
    for (const auto &p : FItems)
        p->LoadDefaultPGR();
}

void TPaddockListObj::RestorePaddockDefaultPGR()
{
    TBusy busy;
    for (const auto &p : FItems)
        p->LoadPaddockDefaultPGR();
}

void TPaddockListObj::CalcPGRFromHistory()
{
    TBusy busy;
    for (const auto &p : FItems)
        p->CalcPGRFromHistory();
}

void TPaddockListObj::RetrieveActualPGR()
{
    TBusy busy;
    for (const auto &p : FItems)
        p->RetrieveActualPGR();
}

void TPaddockListObj::CopyFirstPGRToAll()
{
    TBusy busy;
    if (FItems.empty())
        return;
    for (size_t i = 1; i < FItems.size(); ++i) {
        FItems[i]->GrowthRates.Assign(FItems[0]->GrowthRates);
        FItems[i]->GrowthRates.Modified = true;
        FItems[i]->RecalcCapacity();
    }
}

void TPaddockListObj::RecalcCapacity()
{
    for (const auto &p : FItems)
        p->RecalcCapacity();
}

// ---- TMasterObj

TMasterObj::TMasterObj(TNoLoad, int BudgetID) : BudgetID(BudgetID), Budgets(BudgetID), Paddocks(0)
{
    Paddocks.BudgetID = BudgetID;
}

TMasterObj::TMasterObj(int BudgetID) : BudgetID(BudgetID), Budgets(BudgetID), Paddocks(BudgetID)
{
    LoadBudgetInfo(BudgetID);
    BudgetName = BudgetInfo().BudgetName;
    Budgets.Load();
    Paddocks.Load();
    RefreshStockClasses();
    RecalcPaddockDSE();
}

std::unique_ptr<TMasterObj> TMasterObj::CopyOf(const TMasterObj &Source)
{
    std::unique_ptr<TMasterObj> copy(new TMasterObj(TNoLoad{}, Source.BudgetID));
    copy->Paddocks.HasSavedPGR = Source.Paddocks.HasSavedPGR;
    copy->Assign(Source);
    return copy;
}

void TMasterObj::Assign(const TMasterObj &Source)
{
    BudgetID = Source.BudgetID;
    BudgetName = Source.BudgetName;
    Budgets.Assign(Source.Budgets);
    Paddocks.Assign(Source.Paddocks);
}

bool TMasterObj::Save(int AsBudgetID)
{
    TBusy busy;
    dbUtil::UpdateStatusBarProgress(0, Budgets.Count() + Paddocks.Count());
    TSaveContext context;
    bool saved = false;
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            Budgets.Save(AsBudgetID, context);
            Paddocks.Save(AsBudgetID, context);
        });
        // Only a committed save clears the flags, so a failed one keeps every change for the next try.
        for (TValueList *series : context.Series)
            series->Modified = false;
        for (TSupplementListObj *list : context.Supplements)
            list->Modified = false;
        // Rates saved now are the plan's own from here on: refreshing the defaults keeps them.
        if (AsBudgetID == 0)
            Paddocks.ReadHasSavedPGR();
        saved = true;
    } catch (const EAbort &) {
        Global::ResetBusyCursor();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TMasterObj.Save"));
    }
    dbUtil::HideStatusBarProgress();
    return saved;
}

bool TMasterObj::SaveAs(int NewBudgetID, const QString &Name)
{
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            if (!CopyBudget(NewBudgetID, Name) || !Save(NewBudgetID))
                throw EAbort(QString());
        });
        return true;
    } catch (const EAbort &) {
        Global::ResetBusyCursor();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TMasterObj.SaveAs"));
    }
    return false;
}

void TMasterObj::Reload()
{
    Budgets.Load();
    Paddocks.Load();
    RecalcPaddockDSE();
}

void TMasterObj::RefreshStockClasses()
{
    TBusy busy;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral(
            "SELECT PB_UsedStockClasses.ClientID, PB_StockClasses.LivestockType, PB_StockClasses.StockClassID, "
            "PB_StockClasses.StockClass, PB_StockClasses.Color, PB_UsedStockClasses.BudgetID, LivestockTypes.TypeName "
            "FROM (PB_StockClasses INNER JOIN PB_UsedStockClasses ON PB_StockClasses.StockClassID = "
            "PB_UsedStockClasses.StockClassID) INNER JOIN LivestockTypes ON PB_StockClasses.LivestockType = "
            "LivestockTypes.TypeID WHERE (PB_UsedStockClasses.BudgetID = %1)")
            .arg(BudgetID),
        dbUtil::ooReRaise);
    const QSet<int> kept = IDsOf(*q);
    Budgets.RemoveMissing(kept);
    Paddocks.RemoveMissingStockClasses(kept);
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("StockClassID"))->AsInteger();
        const int color = q->FieldByName(QStringLiteral("Color"))->AsInteger();
        if (TBudgetObj *b = Budgets.GetItem(Budgets.IndexOfStockClass(id))) {
            b->Color = color;
            continue;
        }
        Budgets.AddSorted(std::make_unique<TBudgetObj>(
            BudgetID, q->FieldByName(QStringLiteral("LivestockType"))->AsInteger(), id,
            q->FieldByName(QStringLiteral("TypeName"))->AsString(),
            q->FieldByName(QStringLiteral("StockClass"))->AsString(), color));
    }
}

void TMasterObj::RefreshDefaults()
{
    LoadIntakeDefaults();
    LoadNResponseSettings();
    Budgets.UpdateIntake();
    Paddocks.UpdateDefaults();
}

void TMasterObj::SyncPaddocks()
{
    Paddocks.SyncPaddocks();
}

void TMasterObj::CalcPaddockDSE(TDateTime Date)
{
    for (int i = 0; i < Paddocks.Count(); ++i) {
        TPaddockObj *p = Paddocks.GetItem(i);
        Recompute(p->StockingRates, [&] {
            TCurrency total;
            for (int slot = 0; slot <= 1; ++slot) {
                const TPdkTallyObj *t = p->Allocations.GetTally(p->Allocations.IndexOfKey(2, slot, Date));
                if (!t)
                    continue;
                if (const TBudgetObj *b = Budgets.GetItem(Budgets.IndexOfStockClass(t->StockClassID)))
                    total += b->GetValue(2, Date) * t->Value;
            }
            p->StockingRates.SetValue(true, false, Date, total / p->Area);
        });
    }
}

void TMasterObj::RecalcPaddockDSE()
{
    for (TDateTime d : PlanPeriods())
        CalcPaddockDSE(d);
}

TCurrency TMasterObj::GetAllocatedDemand(TDateTime Date) const
{
    TCurrency sum, area;
    for (int i = 0; i < Paddocks.Count(); ++i) {
        const TPaddockObj *p = Paddocks.GetItem(i);
        sum += p->GetDemand(Date) * p->Area;
        area += p->Area;
    }
    return sum / area;
}

TCurrency TMasterObj::GetPastureCover(TDateTime Date) const
{
    TCurrency sum, area;
    for (int i = 0; i < Paddocks.Count(); ++i) {
        const TPaddockObj *p = Paddocks.GetItem(i);
        sum += p->GetPastureCover(Date) * p->Area;
        area += p->Area;
    }
    return Max(sum / area, TCurrency());
}

TCurrency TMasterObj::GetPaddockFeedOnOffer(TDateTime Date, TCurrency *PGR, TCurrency *Opening,
                                            TCurrency *NResponse, TCurrency *Feed) const
{
    TCurrency sum, pgrSum, openingSum, nSum, feedSum, area;
    for (int i = 0; i < Paddocks.Count(); ++i) {
        const TPaddockObj *p = Paddocks.GetItem(i);
        TCurrency pgr, opening, n, feed;
        sum += p->GetFeedOnOffer(Date, true, &pgr, &opening, &n, &feed) * p->Area;
        pgrSum += pgr * p->Area;
        openingSum += opening * p->Area;
        nSum += n * p->Area;
        feedSum += feed * p->Area;
        area += p->Area;
    }
    if (PGR)
        *PGR = pgrSum / area;
    if (Opening)
        *Opening = openingSum / area;
    if (NResponse)
        *NResponse = nSum / area;
    if (Feed)
        *Feed = feedSum / area;
    return sum / area;
}

TCurrency TMasterObj::GetFarmFeedOnOffer(TDateTime Date, bool IncludeCurrent, TCurrency *PGR, TCurrency *Opening,
                                         TCurrency *NResponse, TCurrency *Feed) const
{
    const TPBBudgetInfo &info = BudgetInfo();
    const TCurrency area = Paddocks.GetTotalArea();
    TCurrency opening = info.ExistingCover / TCurrency::FromInt(SysUtils::DaysInMonth(PrevPeriod(info.StartDate)));
    for (TDateTime p = info.StartDate; p <= Date; p = NextPeriod(p)) {
        const TDateTime q = PrevPeriod(p);
        opening = Max(opening + Paddocks.GetAverageGrowth(true, q) - Budgets.GetTotalIntake(q) / area, TCurrency());
    }
    TCurrency n, feed;
    const TCurrency s = Paddocks.GetAverageSupply(Date, IncludeCurrent, &n, &feed);
    if (PGR)
        *PGR = s - n - feed;
    if (Opening)
        *Opening = opening;
    if (NResponse)
        *NResponse = n;
    if (Feed)
        *Feed = feed;
    return Max(s + opening, TCurrency());
}

TCurrency TMasterObj::GetPeriodSurplus(TDateTime Date) const
{
    const TCurrency area = Paddocks.GetTotalArea();
    return Max(Days(Date) * (GetFarmFeedOnOffer(Date, true) - Budgets.GetTotalIntake(Date) / area), TCurrency());
}

// ---- TMasterListObj

TMasterListObj::TMasterListObj()
{
    LoadIntakeDefaults();
    LoadNResponseSettings();
}

TMasterObj *TMasterListObj::GetItem(int Index) const
{
    return ItemAt(FItems, Index);
}

int TMasterListObj::IndexOfBudget(int BudgetID) const
{
    return IndexWhere(FItems, [&](const auto &item) { return item.BudgetID == BudgetID; });
}

void TMasterListObj::Store(const TMasterObj &Master)
{
    Remove(Master.BudgetID);
    FItems.push_back(TMasterObj::CopyOf(Master));
}

bool TMasterListObj::Restore(int BudgetID, TMasterObj &Master)
{
    const TMasterObj *stored = GetItem(IndexOfBudget(BudgetID));
    if (!stored)
        return false;
    Master.Paddocks.HasSavedPGR = stored->Paddocks.HasSavedPGR;
    Master.Assign(*stored);
    LoadBudgetInfo(BudgetID);
    return true;
}

void TMasterListObj::Remove(int BudgetID)
{
    const int i = IndexOfBudget(BudgetID);
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
}

QList<std::pair<QString, int>> TMasterListObj::GetModifiedBudgets() const
{
    QList<std::pair<QString, int>> list;
    for (const auto &m : FItems)
        if (m->IsModified())
            list << std::pair(m->BudgetName, m->BudgetID);
    return list;
}

} // namespace PB_Classes
