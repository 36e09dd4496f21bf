#include "vek/records/AreaInfo.h"

#include "platform/db/DB.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"

#include <algorithm>
#include <map>

namespace {

// The fields of the dataset being loaded, and one area per paddock of PaddockList.
struct TBulkLoad {
    TDataSet *DataSet = nullptr;
    QString Year;
    QHash<QString, TField *> Fields;
    std::map<int, TAreaInfo> Paddocks;
};

TBulkLoad &Bulk()
{
    static TBulkLoad bulk;
    return bulk;
}

const char *const kBoundFields[] = {"Farm",          "Pdk",       "FarmID",      "PdkID", "Year",       "CropCode",
                                    "CropID",        "VarietyID", "Area",        "AArea", "ArableArea", "CroppedArea",
                                    "UnCroppedArea", "IsCode",    "PerennialID", "MapID", "DataLinkID"};

TField *Bound(const QString &Name)
{
    return Bulk().Fields.value(Name.toLower(), nullptr);
}

bool Has(TField *Field)
{
    return Field && !Field->IsNull();
}

// The paddock's own details: names, farm, areas, code and the overheads' farm.
void LoadPaddock(TAreaInfo &Area, const TAreaInfo &Paddock)
{
    Area.FarmName = Paddock.FarmName;
    Area.PdkName = Paddock.PdkName;
    Area.FarmID = Paddock.FarmID;
    Area.Area = Paddock.Area;
    Area.ArableArea = Paddock.ArableArea;
    Area.MapObjectID = Paddock.MapObjectID;
    Area.PdkCode = Paddock.PdkCode;
    Area.IsOverhead = Paddock.IsOverhead;
}

// Every value the fields give; Field(name) finds a field or nullptr.
template <typename TFind> void LoadFields(TAreaInfo &Area, TFind Field, const QString &DefaultYear)
{
    if (TField *f = Field(QStringLiteral("PdkID")); Has(f)) {
        Area.PdkID = f->AsInteger();
        const auto cached = Bulk().Paddocks.find(Area.PdkID);
        if (cached != Bulk().Paddocks.end())
            LoadPaddock(Area, cached->second);
    }
    if (TField *f = Field(QStringLiteral("Farm")); Has(f))
        Area.FarmName = f->AsString();
    if (TField *f = Field(QStringLiteral("Pdk")); Has(f))
        Area.PdkName = f->AsString();
    if (TField *f = Field(QStringLiteral("FarmID")); Has(f))
        Area.FarmID = f->AsInteger();
    Area.Year = DefaultYear;
    if (TField *f = Field(QStringLiteral("Year")); Has(f))
        Area.Year = f->AsString();
    if (TField *f = Field(QStringLiteral("CropCode")); Has(f) && !f->AsString().isEmpty())
        Area.CropCode = f->AsString();
    if (TField *f = Field(QStringLiteral("CropID")); Has(f))
        Area.CropID = f->AsInteger();
    if (TField *f = Field(QStringLiteral("VarietyID")); Has(f))
        Area.VarietyID = f->AsInteger();
    if (TField *f = Field(QStringLiteral("Area")); Has(f))
        Area.Area = f->AsFloat();
    for (const char *name : {"AArea", "ArableArea"})
        if (TField *f = Field(QLatin1String(name)); Has(f))
            Area.ArableArea = f->AsFloat();
    if (TField *f = Field(QStringLiteral("CroppedArea")); Has(f))
        Area.CroppedArea = f->AsFloat();
    if (TField *f = Field(QStringLiteral("UnCroppedArea")); Has(f))
        Area.UnCroppedArea = f->AsFloat();
    if (TField *f = Field(QStringLiteral("PerennialID")); Has(f))
        Area.PerennialID = f->AsInteger();
    if (TField *f = Field(QStringLiteral("MapID")); Has(f))
        Area.MapObjectID = f->AsInteger();
    if (TField *f = Field(QStringLiteral("DataLinkID")); Has(f))
        Area.DataLinkID = f->AsInteger();
    if (AreaInfo::ShowPdkNumbers)
        if (TField *f = Field(QStringLiteral("IsCode")); Has(f))
            Area.PdkCode = f->AsString();
    if (Area.FarmID == -20) {
        Area.IsOverhead = true;
        Area.FarmName = AreaInfo::OverheadsFarmName;
    }
}

QString WithCode(const TAreaInfo &Area)
{
    return AreaInfo::ShowPdkNumbers && !Area.PdkCode.isEmpty()
               ? Area.PdkName + QStringLiteral(" [") + Area.PdkCode + QLatin1Char(']')
               : Area.PdkName;
}

} // namespace

QString AreaInfoCachedName(const TAreaInfo &Area, bool Variety)
{
    const int key = Variety ? 1 : 0;
    const auto found = Area.FNames.constFind(key);
    if (found != Area.FNames.constEnd())
        return *found;
    const QString name = Variety ? dBLists::GetCropVariety(Area.VarietyID) : dBLists::GetCropName(Area.CropID);
    Area.FNames.insert(key, name);
    return name;
}

void TAreaInfo::LoadFromBoundFields(TDataSet *DataSet)
{
    if (DataSet != Bulk().DataSet)
        throw Exception(QStringLiteral("AreaInfo.LoadFromBoundFields() - the dataset is not bound"));
    FNames.clear();
    LoadFields(*this, Bound, Bulk().Year);
}

QString TAreaInfo::GetPdkFarmText() const
{
    return QStringLiteral("%1 : %2").arg(WithCode(*this), FarmName);
}

TAreaList::~TAreaList()
{
    ClearAndFree();
}

int TAreaList::Add(std::unique_ptr<TAreaInfo> Area)
{
    FItems.push_back(Area.release());
    return int(FItems.size()) - 1;
}

int TAreaList::IndexOf(const TAreaInfo *Area) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Area);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TAreaList::Clear()
{
    FItems.clear();
}

void TAreaList::ClearAndFree()
{
    // Emptied first, so that nothing can reach an area while it is being freed.
    std::vector<TAreaInfo *> items;
    items.swap(FItems);
    for (TAreaInfo *area : items)
        if (TListObject::IsLive(area))
            delete area;
}

namespace AreaInfo {

bool OverheadPaddocksInUse = false;
bool ShowPdkNumbers = false;

void BeginAreaInfoBulkLoad(TDataSet *DataSet, const QString &Year)
{
    EndAreaInfoBulkLoad();
    TBulkLoad &b = Bulk();
    b.DataSet = DataSet;
    b.Year = Year;
    for (const char *name : kBoundFields)
        if (TField *f = DataSet->FindField(QLatin1String(name)))
            b.Fields.insert(QString::fromLatin1(name).toLower(), f);
    std::unique_ptr<TovQuery> paddocks = dbUtil::OpenQuery(
        QStringLiteral("SELECT PaddockList.PdkID, PaddockList.FarmID, PaddockList.Farm, PaddockList.Pdk, "
                       "PaddockList.[Size], PaddockList.AArea, PaddockList.IsCode, PaddockList.PdkMapID "
                       "FROM PaddockList"),
        dbUtil::ooReRaise);
    for (paddocks->First(); !paddocks->Eof(); paddocks->Next()) {
        TAreaInfo &p = b.Paddocks[paddocks->Fields()[0]->AsInteger()];
        p.PdkID = paddocks->Fields()[0]->AsInteger();
        p.FarmID = paddocks->Fields()[1]->AsInteger();
        p.IsOverhead = p.FarmID == -20;
        p.FarmName = p.IsOverhead ? OverheadsFarmName : paddocks->Fields()[2]->AsString();
        p.PdkName = paddocks->Fields()[3]->AsString();
        p.Area = paddocks->Fields()[4]->AsFloat();
        p.ArableArea = paddocks->Fields()[5]->AsFloat();
        if (ShowPdkNumbers && !paddocks->Fields()[6]->IsNull())
            p.PdkCode = paddocks->Fields()[6]->AsString();
        if (!paddocks->Fields()[7]->IsNull())
            p.MapObjectID = paddocks->Fields()[7]->AsInteger();
    }
}

void EndAreaInfoBulkLoad()
{
    Bulk() = TBulkLoad();
}

std::unique_ptr<TAreaInfo> CreateAreaInfoFromDataset(TDataSet *DataSet)
{
    auto area = std::make_unique<TAreaInfo>();
    if (DataSet == Bulk().DataSet)
        area->LoadFromBoundFields(DataSet);
    else
        LoadFields(
            *area, [DataSet](const QString &Name) { return DataSet->FindField(Name); }, QString());
    return area;
}

std::unique_ptr<TAreaInfo> CloneAreaInfo(const TAreaInfo &Area)
{
    auto copy = std::make_unique<TAreaInfo>();
    copy->FarmName = Area.FarmName;
    copy->PdkName = Area.PdkName;
    copy->FarmID = Area.FarmID;
    copy->PdkID = Area.PdkID;
    copy->Year = Area.Year;
    copy->CropCode = Area.CropCode;
    copy->CropID = Area.CropID;
    copy->VarietyID = Area.VarietyID;
    copy->Area = Area.Area;
    copy->ArableArea = Area.ArableArea;
    copy->CroppedArea = Area.CroppedArea;
    copy->UnCroppedArea = Area.UnCroppedArea;
    copy->PdkCode = Area.PdkCode;
    copy->IsOverhead = Area.IsOverhead;
    copy->PerennialID = Area.PerennialID;
    copy->DataLinkID = Area.DataLinkID;
    copy->MapObjectID = Area.MapObjectID;
    return copy;
}

QString GetAreaInfoCropName(const TAreaInfo &Area)
{
    return AreaInfoCachedName(Area, false);
}

QString GetAreaInfoVarietyName(const TAreaInfo &Area)
{
    return AreaInfoCachedName(Area, true);
}

QString GetAreaInfoCropVarietyText(const TAreaInfo &Area)
{
    return QStringLiteral("%1 %2").arg(GetAreaInfoCropName(Area), GetAreaInfoVarietyName(Area));
}

QString GetAreaInfoFarmPdkText(const TAreaInfo &Area)
{
    return QStringLiteral("%1 : %2").arg(Area.FarmName, WithCode(Area));
}

QString GetHarvTypeCaption(TDataSet *DataSet)
{
    TField *f = DataSet ? DataSet->FindField(QStringLiteral("HarvType")) : nullptr;
    const QString type = f ? f->AsString().trimmed().toUpper() : QString();
    if (type == QLatin1String("H"))
        return QStringLiteral("(Hay)");
    if (type == QLatin1String("F"))
        return QStringLiteral("(Fodder)");
    if (type == QLatin1String("S"))
        return QStringLiteral("(Straw)");
    return QString();
}

namespace {
int ClientOrCurrent(int ClientID)
{
    return ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
}
} // namespace

QString BuildClientOrOverheadsWhere(int ClientID, const QString &TableName)
{
    const QString client = TableName + QStringLiteral(".ClientID = ") + QString::number(ClientOrCurrent(ClientID));
    if (OverheadPaddocksInUse)
        return QStringLiteral(" ((") + client + QStringLiteral(") OR (") + TableName +
               QStringLiteral(".FarmID = -20)) ");
    return QStringLiteral(" (") + client + QStringLiteral(") ");
}

QString BuildFarmStatsClientWhere(int ClientID, const QString &FarmTable, const QString &StatsTable)
{
    const QString id = QString::number(ClientOrCurrent(ClientID));
    if (OverheadPaddocksInUse)
        return QStringLiteral(" ((%1.ClientID = %2) OR ((%3.ClientID = %2) AND (%1.FarmID = -20))) ")
            .arg(FarmTable, id, StatsTable);
    return QStringLiteral(" (%1.ClientID = %2) ").arg(FarmTable, id);
}

QString BuildBudgetIDWhere(int BudgetID, bool AddWhere, const QString &Prefix)
{
    const QString field =
        Prefix.isEmpty() ? QStringLiteral("BudgetID") : QLatin1Char('[') + Prefix + QStringLiteral("].BudgetID");
    const QString text = QStringLiteral(" (%1 = %2) ").arg(field).arg(BudgetID);
    return AddWhere ? QStringLiteral(" WHERE") + text : text;
}

QString BuildPABRIDWhere(int ID, bool AddWhere, const QString &TableName)
{
    const QString field =
        TableName.isEmpty() ? QStringLiteral("PABRID") : QLatin1Char('[') + TableName + QStringLiteral("].PABRID");
    const QString text = QStringLiteral(" (%1 = %2) ").arg(field).arg(ID);
    return AddWhere ? QStringLiteral(" WHERE") + text : text;
}

} // namespace AreaInfo
