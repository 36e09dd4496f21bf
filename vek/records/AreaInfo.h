#pragma once
// Areas of the paddock activity records: one paddock or cropped area (TAreaInfo) as the pick lists, the activity
// wizard and the map carry it, the list that owns them, loading them in bulk from a dataset, their standard texts,
// and the client, budget and plan-record conditions of the record SQL.

#include "vek/db/ListControls.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TDataSet;

// One area. Attached to list items it is freed by the list helpers' ClearObjects.
class TAreaInfo : public TListObject {
public:
    TAreaInfo() = default;

    QString FarmName;
    QString PdkName;
    int FarmID = -1;
    int PdkID = -1;
    QString Year;
    // "#" when the paddock is not cropped.
    QString CropCode = QStringLiteral("#");
    int CropID = -1;
    int VarietyID = -1;
    double Area = 0;
    double ArableArea = 0;
    double CroppedArea = 0;
    double UnCroppedArea = 0;
    QString PdkCode;
    bool IsOverhead = false;
    int PerennialID = 0;
    int DataLinkID = -999;
    int MapObjectID = -999;

    // Fills the area from the current row through the fields bound by AreaInfo::BeginAreaInfoBulkLoad.
    void LoadFromBoundFields(TDataSet *DataSet);
    // The paddock (with its code in brackets while codes are shown) and the farm, as "%s : %s".
    QString GetPdkFarmText() const;

private:
    friend QString AreaInfoCachedName(const TAreaInfo &, bool);
    mutable QHash<int, QString> FNames; // crop (key 0) and variety (key 1) names, looked up once
};

// A list that owns its areas.
class TAreaList {
public:
    TAreaList() = default;
    ~TAreaList();
    TAreaList(const TAreaList &) = delete;
    TAreaList &operator=(const TAreaList &) = delete;

    // Appends and returns the index.
    int Add(std::unique_ptr<TAreaInfo> Area);
    int Count() const { return int(FItems.size()); }
    TAreaInfo *Items(int Index) const { return FItems.at(size_t(Index)); }
    int IndexOf(const TAreaInfo *Area) const;
    // Empties the list without freeing the areas: they belong to whoever else holds them (list controls whose
    // items carry them free them with ClearObjects).
    void Clear();
    // Frees every area and empties the list.
    void ClearAndFree();

private:
    std::vector<TAreaInfo *> FItems;
};

namespace AreaInfo {

// Farm name of the general-overhead paddocks (FarmID -20).
inline const QString OverheadsFarmName = QStringLiteral("General Overheads");

// Whether the business keeps general-overhead paddocks (FarmID -20); set when a client is opened.
extern bool OverheadPaddocksInUse;
// Whether paddock codes follow paddock names; the program option of the settings screen.
extern bool ShowPdkNumbers;

// Binds the area fields of DataSet and caches one area per row of PaddockList for LoadFromBoundFields. Year is
// used for rows without a Year field.
void BeginAreaInfoBulkLoad(TDataSet *DataSet, const QString &Year);
void EndAreaInfoBulkLoad();
// A new area from the current row of DataSet (the bound fields when a bulk load is running on it).
std::unique_ptr<TAreaInfo> CreateAreaInfoFromDataset(TDataSet *DataSet);
std::unique_ptr<TAreaInfo> CloneAreaInfo(const TAreaInfo &Area);

QString GetAreaInfoCropName(const TAreaInfo &Area);
QString GetAreaInfoVarietyName(const TAreaInfo &Area);
// "%s %s" of the crop and the variety.
QString GetAreaInfoCropVarietyText(const TAreaInfo &Area);
// "%s : %s" of the farm and the paddock, then " [code]" while paddock codes are shown.
QString GetAreaInfoFarmPdkText(const TAreaInfo &Area);

// "(Hay)", "(Fodder)" or "(Straw)" for the HarvType H, F or S of the current row; else empty.
QString GetHarvTypeCaption(TDataSet *DataSet);

// ---- Conditions of the record SQL; a client ID of 0 or less means the current client.
// The table's rows of the client, and the overhead paddocks (FarmID -20) while they are in use.
QString BuildClientOrOverheadsWhere(int ClientID, const QString &TableName);
// The farm table's rows of the client, or, while overheads are in use, the statistics rows of the client on
// the overheads' farm.
QString BuildFarmStatsClientWhere(int ClientID, const QString &FarmTable, const QString &StatsTable);
// " (BudgetID = n) ", the field as [Prefix].BudgetID with a prefix, " WHERE" in front with AddWhere.
QString BuildBudgetIDWhere(int BudgetID, bool AddWhere, const QString &Prefix = QString());
// " (PABRID = n) ", the field as [Table].PABRID with a table, " WHERE" in front with AddWhere.
QString BuildPABRIDWhere(int ID, bool AddWhere, const QString &TableName = QString());

} // namespace AreaInfo
