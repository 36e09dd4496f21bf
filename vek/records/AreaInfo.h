#pragma once
// Areas of the paddock activity records: one paddock of a farm in a season, as a whole (crop code "#") or one crop
// of it (TAreaInfo), as the pick lists, the activity wizard and the map carry it; the list of them, loading them in
// bulk from a dataset, writing one into a record row, their standard texts, the client conditions of the record
// SQL, and the check of a paddock's recorded area against its map objects.

#include "platform/rtl/SysUtils.h"
#include "vek/db/AreaWhere.h"
#include "vek/db/ListObject.h"

#include <QString>

#include <memory>
#include <vector>
#include <functional>

class TDataSet;

// One area. Attached to list items it is freed by the list helpers' ClearObjects. Areas are in the client's area
// unit; map areas are in square metres.
class TAreaInfo : public TListObject {
public:
    TAreaInfo();

    QString CropName;    // filled on demand from CropID
    QString VarietyText; // the variety, possibly followed by the harvest-type caption; on demand from VarietyID
    bool IsOverheads = false;
    QString Farm;
    QString Pdk;
    int FarmID = -1;
    int PdkID = -1;
    QString Year;
    QString CropCode = QStringLiteral("#"); // "#": the paddock as a whole
    int CropID = -1;
    int VarietyID = -1;
    double Size = 0;
    double AArea = 0;
    double CropArea = 0;
    double SeedArea = 0;
    double IrrigatedArea = 0;
    double WorkedArea = 0; // what is written to a record's Area
    double TotalCroppedArea = 0;
    double TotalPerennialArea = 0;
    double UnCroppedArea = 0;
    QString PdkCode; // loaded only while paddock numbers are shown
    QString OriginalCropCode = QStringLiteral("#");
    // The code the area was chosen with, before a sowing gave it a new crop; empty while none was given.
    QString PriorCropCode;
    int PerennialID = -1;
    QString FarmCode;
    QString Paddock;
    // Viticulture-only datasets only; zero otherwise.
    int GrowthID = 0;
    TDateTime GrowthIDLastUpdated = 0;
    int GaugeID = 0;
    int DataLinkID = -999;
    int PdkMapID = -999;
    int ArableMapID = -999;
    int MapObjectID = -999;
    bool FreshlyDrawn = false;
    bool FromMap = false;
    int ExtraID = -999;
    QString ExtraText;
    int OldMapObjectID = -999;
    QString Valve;
    int ValveID = -1;
    int PumpID = -1;
    int Emitters = 0;
    int ExtraValue = 0;
    bool IsActive = false;
    bool IsCotton = false;

    // Fills the area from the named columns of the current row; a missing column leaves its member.
    void LoadFromDataset(TDataSet *DataSet);
    // Fills the area from the current row through the fields bound by AreaInfo::BeginAreaInfoBulkLoad.
    void LoadFromBoundFields(TDataSet *DataSet);
    // The whole paddock ("#"), its worked area the paddock's size.
    void LoadForPaddock(int PdkID);
    // Copies the members an edit of the area carries (not the names looked up on demand, farm code, long paddock
    // name or ExtraValue).
    void Assign(const TAreaInfo &Source);
    // "%s : %s" of the paddock (with its code in brackets while codes are shown) and the farm.
    QString GetPdkFarmText() const;
    // The sums of the active non-perennial and perennial crops of the paddock-season, and the arable area left.
    void GetTotalCroppedAndUnCroppedAreaValues(const QString &Year);
};

// Two areas are the same area when farm, paddock, season, crop code, crop and variety are equal.
bool IsSameArea(const TAreaInfo &A, const TAreaInfo &B);

// A list of areas. Areas handed to someone else are taken out with Clear first: what the list still holds when it
// goes is freed with it.
class TAreaList {
public:
    TAreaList() = default;
    ~TAreaList();
    TAreaList(const TAreaList &) = delete;
    TAreaList &operator=(const TAreaList &) = delete;

    // Appends and returns the index.
    int Add(std::unique_ptr<TAreaInfo> Area);
    // Appends a copy (Assign) of every item of Other, in order.
    void AddCopiesFrom(const TAreaList &Other);
    int Count() const { return int(FItems.size()); }
    TAreaInfo *Items(int Index) const { return FItems.at(size_t(Index)); }
    int IndexOf(const TAreaInfo *Area) const;
    int IndexOfSameArea(const TAreaInfo &Area) const;
    // Frees the area and removes its entry when it is in the list.
    void Remove(TAreaInfo *Area);
    // -1 for an empty list or mixed crops; else the crop of every item.
    int GetCommonCropID() const;
    // Empties the list without freeing the areas.
    void Clear();
    // Frees every area and empties the list.
    void ClearAndFree();

private:
    std::vector<TAreaInfo *> FItems;
};

namespace AreaInfo {

// Binds the area fields of DataSet and caches one area per paddock of the paddock list for LoadFromBoundFields.
// Year is the season of the cached paddocks' totals.
void BeginAreaInfoBulkLoad(TDataSet *DataSet, const QString &Year);
void EndAreaInfoBulkLoad();
// A new area from the current row of DataSet.
std::unique_ptr<TAreaInfo> CreateAreaInfoFromDataset(TDataSet *DataSet);
std::unique_ptr<TAreaInfo> CloneAreaInfo(const TAreaInfo &Area);
// Writes the area into the columns of a record row that it has; "@" for "#" with AllowUnallocated while paddock
// costs are not shared out over the crops.
void WriteAreaInfoToRecord(const TAreaInfo &Area, TDataSet *Record, bool AllowUnallocated);

QString GetAreaInfoCropName(TAreaInfo &Area);
QString GetAreaInfoVarietyName(TAreaInfo &Area);
// "%s %s" of the crop and the variety, and the other way round.
QString GetAreaInfoCropVarietyText(TAreaInfo &Area);
QString GetAreaInfoVarietyCropText(TAreaInfo &Area);
// "%s : %s" of the farm and the paddock, then " [code]" while paddock codes are shown.
QString GetAreaInfoFarmPdkText(const TAreaInfo &Area);
QString GetAreaInfoDebugText(const TAreaInfo &Area);

// Compares the paddock's recorded area (arable with UseArable, else its size) with the area of the map objects of
// the link group and offers to update the register when they differ by more than 2 % (20 % with horticulture).
void CheckPdkIDArea(int DataLinkID, int PdkID, bool UseArable);
// The propagation of an arable-area change to the paddock's records, installed by the paddocks module: paddock,
// planting (-1 none), ask, old area, new area.
// Registry::Entry<TAreaChangeHook>().
struct TAreaChangeHook : std::function<void(int PdkID, int PerennialID, bool Ask, double OldArea, double NewArea)> {
    using std::function<void(int PdkID, int PerennialID, bool Ask, double OldArea, double NewArea)>::function;
};

} // namespace AreaInfo
