/*
 * Fills and handles TAreaInfo, the record of one paddock, season and crop with its areas and map
 * links. One template, Load, serves two ways in: by column name on a single dataset, or in bulk,
 * where BeginAreaInfoBulkLoad first binds the columns and caches the paddocks in one shared state
 * that lives until EndAreaInfoBulkLoad. Bulk loads must therefore run one at a time, on the
 * dataset that was bound. The rest copies areas, keeps lists of them, writes them to records,
 * makes display texts, and compares a map area with the stored paddock area, updating it if the
 * user agrees.
 */
#include "vek/records/AreaInfo.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Units.h"
#include "vek/base/Registry.h"
#include "lib/ovmapbase/MapCoords.h"
#include "vek/records/MapLinkServices.h"
#include "vek/db/AreaUnit.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/db/GlobalPaths.h"
#include "vek/base/Errors.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <unordered_map>
#include "vek/base/Registry.h"

namespace {

// A paddock of the paddock list, as loading an area needs it.
struct TPaddock {
    // IDs start at -1 and map links at -999; the loader takes a paddock's link as set only when it
    // is above zero.
    int PdkID = -1;
    int FarmID = -1;
    QString Farm, Pdk, FarmCode, Paddock, PdkCode;
    double Size = 0, AArea = 0, IrrigatedArea = 0;
    int PdkMapID = -999, ArableMapID = -999;
    bool IsOverheads = false;
    double TotalCroppedArea = 0, TotalPerennialArea = 0, UnCroppedArea = 0;
};

QString OverheadsName()
{
    return AreaInfo::GeneralOverheadsName.isEmpty() ? AreaInfo::OverheadsFarmName : AreaInfo::GeneralOverheadsName;
}

bool Sedrowick()
{
    const Version::TVersionFlags &f = Version::Flags();
    return f.UseCropOnly && !f.UseViticulture;
}

// Covers a missing column (null pointer) and a NULL value alike, whereas TextOr uses its default
// only for a missing column.
int IntOr(TField *Field, int Default)
{
    return Field && !Field->IsNull() ? Field->AsInteger() : Default;
}

QString TextOr(TField *Field, const QString &Default)
{
    return Field ? Field->AsString() : Default;
}

// ReadPaddock reads these by position, 0 for PdkID to 11 for Farmcode, so a column may be added
// only at the end, or with the indexes there changed as well.
const char *const kPaddockColumns = "PaddockList.PdkID, PaddockList.FarmID, PaddockList.Farm, PaddockList.Pdk, "
                                    "PaddockList.[Size], PaddockList.AArea, PaddockList.IrrigatedArea, "
                                    "PaddockList.IsCode, PaddockList.PdkMapID, PaddockList.ArableMapID, "
                                    "PaddockList.Paddock, Farms.Farmcode";

// The paddock list of the client (and the overheads' paddocks while they are in use), with the farm codes.
QString PaddockListSQL(const QString &Condition)
{
    // An empty Condition gives the whole list, which the bulk load caches; FindPaddock narrows it
    // to one ID. The left join keeps paddocks whose farm has no row in Farms.
    QString sql = QStringLiteral("SELECT %1 FROM PaddockList LEFT JOIN Farms ON PaddockList.FarmID = Farms.FarmID "
                                 "WHERE")
                      .arg(QLatin1String(kPaddockColumns)) +
                  AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("PaddockList"));
    if (!Condition.isEmpty())
        sql += QStringLiteral("AND ") + Condition;
    return sql;
}

TPaddock ReadPaddock(TDataSet *Q, const QString &Year)
{
    TPaddock p;
    const auto &f = Q->Fields();
    p.PdkID = f[0]->AsInteger();
    p.FarmID = IntOr(f[1], -1);
    p.Farm = f[2]->AsString();
    p.Pdk = f[3]->AsString();
    p.Size = f[4]->AsFloat();
    p.AArea = f[5]->AsFloat();
    p.IrrigatedArea = f[6]->AsFloat();
    if (AreaInfo::ShowPdkNumbers)
        p.PdkCode = f[7]->AsString();
    p.PdkMapID = IntOr(f[8], -999);
    p.ArableMapID = IntOr(f[9], -999);
    p.Paddock = f[10]->AsString();
    p.FarmCode = f[11]->AsString();
    if (AreaInfo::OverheadPaddocksInUse) {
        // FarmID -20 marks a paddock of the overheads, whose farm then shows under the overheads'
        // name. Without the setting the flag stays false, even for that ID.
        p.IsOverheads = p.FarmID == -20;
        if (p.IsOverheads)
            p.Farm = OverheadsName();
    }
    // A temporary area does the sums, which need just the paddock ID and the arable area besides
    // the year. This costs further queries, which a bulk load spends once per paddock and not once
    // per row.
    if (Version::AreaSelectionMode == 1) {
        TAreaInfo totals;
        totals.PdkID = p.PdkID;
        totals.AArea = p.AArea;
        totals.GetTotalCroppedAndUnCroppedAreaValues(Year);
        p.TotalCroppedArea = totals.TotalCroppedArea;
        p.TotalPerennialArea = totals.TotalPerennialArea;
        p.UnCroppedArea = totals.UnCroppedArea;
    }
    return p;
}

bool FindPaddock(int PdkID, const QString &Year, TPaddock &Paddock)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(PaddockListSQL(QStringLiteral("(PaddockList.PdkID = %1)").arg(PdkID)), dbUtil::ooReRaise);
    if (q->IsEmpty())
        return false;
    Paddock = ReadPaddock(q.get(), Year);
    return true;
}

// The fields of the dataset being loaded in bulk, and the paddocks of the paddock list.
struct TBulkLoad {
    TDataSet *DataSet = nullptr;
    QString Year;
    bool VitOnly = false;
    // Column pointers of the bound dataset, not owned here: they must remain valid until
    // EndAreaInfoBulkLoad drops them.
    std::unordered_map<std::string, TField *> Fields;
    std::unordered_map<int, TPaddock> Paddocks;
    // Sowing areas by paddock, season and crop code, read in one query the first time a row needs one.
    bool SownLoaded = false;
    std::unordered_map<QString, double> Sown;
    // Rows come grouped by crop: the last answer is asked again far more often than not.
    struct TLastSown {
        // Misses are remembered too: Valid says that an answer is stored, Found whether there was
        // a sowing row.
        bool Valid = false;
        int PdkID = 0;
        QString Year, CropCode;
        bool Found = false;
        double Area = 0;
    } LastSown;
    // Farm names looked up for rows without a farm column, once per farm.
    std::unordered_map<int, QString> FarmNames;
    // The loader asks by literal: each literal is looked up by name once, then by its address in a small
    // open-addressed table (a row asks some forty times, so this lookup is the loader's inner loop).
    struct TLiteralSlot {
        const char *Name = nullptr;
        TField *Field = nullptr;
    };
    std::array<TLiteralSlot, 128> ByLiteral{};
    // Hashes the address of Name, not its text, with linear probing. Address 0x1000 gives 512 %
    // 128 = slot 0; 0x1400 gives 640 % 128, also 0, and moves on to slot 1. Name must therefore be
    // a string literal or live as long as the load, and since a new address needs a free slot to
    // end the probing, at most 128 distinct addresses may be asked for.
    TField *FieldFor(const char *Name)
    {
        size_t i = (reinterpret_cast<uintptr_t>(Name) >> 3) % ByLiteral.size();
        for (;; i = (i + 1) % ByLiteral.size()) {
            TLiteralSlot &slot = ByLiteral[i];
            if (slot.Name == Name)
                return slot.Field;
            // First request for this address: an absent column is stored as nullptr too, so it is
            // not searched by name again.
            if (!slot.Name) {
                slot.Name = Name;
                const auto found = Fields.find(Name);
                slot.Field = found == Fields.end() ? nullptr : found->second;
                return slot.Field;
            }
        }
    }
};

// The separator keeps the parts distinct: without it paddock 1 with year 22024 and paddock 12 with
// year 2024 would both begin with 122024.
QString SownKey(int PdkID, const QString &Year, const QString &CropCode)
{
    // Text columns compare without case in the client database.
    return QString::number(PdkID) + QChar(0x1f) + Year.toUpper() + QChar(0x1f) + CropCode.toUpper();
}

TBulkLoad &Bulk()
{
    static TBulkLoad bulk;
    return bulk;
}

// Each column that Load asks for in bulk mode has to stand here. FieldFor finds only what
// BeginAreaInfoBulkLoad bound from this list, and a name left out reads like a column the dataset
// lacks.
const char *const kBoundFields[] = {"ClientID",
                                    "FarmID",
                                    "PdkID",
                                    "AArea",
                                    "Farm",
                                    "IsCode",
                                    "Pdk",
                                    "Size",
                                    "CropID",
                                    "VarietyID",
                                    "Area",
                                    "CroppedArea",
                                    "CropCode",
                                    "CropName",
                                    "SeedArea",
                                    "IrrigatedArea",
                                    "UserArea",
                                    "Variety",
                                    "WorkedArea",
                                    "Year",
                                    "PerennialID",
                                    "GrowthID",
                                    "GrowthIDLastUpdated",
                                    "GaugeID",
                                    "ArableMapID",
                                    "PdkMapID",
                                    "MapID",
                                    "ObjectID",
                                    "CropType",
                                    "HarvType"};

// The crop's area from its (first) sowing row, found by paddock, season and crop code. A bulk load reads every
// sowing row once instead of one query per area.
bool CropRecsArea(int PdkID, const QString &Year, const QString &CropCode, double &Area, bool BulkMode)
{
    if (BulkMode) {
        TBulkLoad &b = Bulk();
        if (!b.SownLoaded) {
            b.SownLoaded = true;
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT PdkID, [Year], CropCode, Area FROM CropRecs ORDER BY AutoRecID"),
                dbUtil::ooReRaise);
            // emplace keeps the first value for a key; with the rows in AutoRecID order that is
            // the same first sowing row the single query below returns.
            for (q->First(); !q->Eof(); q->Next())
                b.Sown.emplace(SownKey(q->Field(0)->AsInteger(), q->Field(1)->AsString(), q->Field(2)->AsString()),
                               q->Field(3)->AsFloat());
        }
        TBulkLoad::TLastSown &last = b.LastSown;
        if (!last.Valid || last.PdkID != PdkID || last.Year.compare(Year, Qt::CaseInsensitive) != 0 ||
            last.CropCode.compare(CropCode, Qt::CaseInsensitive) != 0) {
            const auto found = b.Sown.find(SownKey(PdkID, Year, CropCode));
            last = {true, PdkID, Year, CropCode, found != b.Sown.end(), found != b.Sown.end() ? found->second : 0.0};
        }
        // Area is written only on success, so the caller's value survives a miss.
        if (last.Found)
            Area = last.Area;
        return last.Found;
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Area FROM CropRecs WHERE (PdkID = %1) AND ([Year] = %2) AND (CropCode = %3) ORDER BY "
                       "AutoRecID")
            .arg(PdkID)
            .arg(dbUtil::Quote(Year), dbUtil::Quote(CropCode)),
        dbUtil::ooReRaise);
    if (q->IsEmpty())
        return false;
    Area = q->Field(0)->AsFloat();
    return true;
}

// One loader for both ways in: Field finds a column by name, or nullptr.
template <typename TFind> void Load(TAreaInfo &A, TFind Field, bool BulkMode)
{
    A.Farm = TextOr(Field("Farm"), QString());
    A.Pdk = TextOr(Field("Pdk"), QString());
    // A bulk dataset without a Year column takes the season given to BeginAreaInfoBulkLoad.
    A.Year = TextOr(Field("Year"), BulkMode ? Bulk().Year : QString());
    // Reset first, so loading into a used area does not keep the IDs of an earlier paddock when
    // the columns are absent.
    A.FarmID = -1;
    A.PdkID = -1;
    A.PdkCode.clear();
    TPaddock own;
    const TPaddock *cached = nullptr;
    bool havePaddock = false;
    if (TField *f = Field("PdkID"))
        A.PdkID = IntOr(f, -1);
    if (BulkMode) {
        // The row's own paddock columns, kept when the paddock is not in the cache.
        A.FarmID = IntOr(Field("FarmID"), -1);
        if (TField *f = Field("Size"))
            A.Size = f->AsFloat();
        if (AreaInfo::ShowPdkNumbers)
            A.PdkCode = TextOr(Field("IsCode"), QString());
    }
    if (A.PdkID != -1) {
        if (BulkMode) {
            const auto found = Bulk().Paddocks.find(A.PdkID);
            if (found != Bulk().Paddocks.end()) {
                cached = &found->second;
                havePaddock = true;
            }
        } else {
            havePaddock = FindPaddock(A.PdkID, A.Year, own);
        }
        const TPaddock &paddock = cached ? *cached : own;
        if (havePaddock) {
            // The paddock list's values replace the name, size and farm ID taken from the row
            // above. The row's own AArea and IrrigatedArea columns, read further down, in turn
            // replace the list's.
            A.Pdk = paddock.Pdk;
            A.Size = paddock.Size;
            A.AArea = paddock.AArea;
            A.FarmID = paddock.FarmID;
            A.PdkCode = paddock.PdkCode;
            if (!BulkMode)
                A.IrrigatedArea = paddock.IrrigatedArea;
            if (BulkMode) {
                A.FarmCode = paddock.FarmCode;
                A.Paddock = paddock.Paddock;
                A.PdkMapID = paddock.PdkMapID;
                A.ArableMapID = paddock.ArableMapID;
            }
            if (AreaInfo::OverheadPaddocksInUse) {
                A.IsOverheads = paddock.IsOverheads;
                if (A.IsOverheads)
                    A.Farm = OverheadsName();
            }
            if (BulkMode) {
                A.TotalCroppedArea = paddock.TotalCroppedArea;
                A.TotalPerennialArea = paddock.TotalPerennialArea;
                A.UnCroppedArea = paddock.UnCroppedArea;
            } else {
                A.TotalCroppedArea = A.TotalPerennialArea = A.UnCroppedArea = 0;
                if (Version::AreaSelectionMode == 1)
                    A.GetTotalCroppedAndUnCroppedAreaValues(A.Year);
            }
        }
        if (A.Farm.isEmpty() && A.FarmID != -1) {
            if (BulkMode) {
                // try_emplace tells whether the farm is new, so a farm's name is looked up once
                // per bulk load, even if the answer is empty.
                auto [found, added] = Bulk().FarmNames.try_emplace(A.FarmID);
                if (added)
                    found->second = dBLists::GetFarmName(A.FarmID);
                A.Farm = found->second;
            } else {
                A.Farm = dBLists::GetFarmName(A.FarmID);
            }
        }
    }

    if (TField *f = Field("CropCode"))
        A.CropCode = f->AsString();
    if (A.CropCode.isEmpty())
        A.CropCode = QStringLiteral("#");
    // Which column holds the crop's area depends on the columns present. With a crop and a
    // WorkedArea column, Area is the crop's; a CroppedArea column gives both; otherwise Area is
    // the worked part and the crop's area comes from CropRecs. For an arable area of 50, Area 20
    // and a sowing row of 40 the last case gives CropArea 40 and WorkedArea 20. Without a sowing
    // row CropArea stays at 50.
    A.CropArea = A.AArea;
    A.WorkedArea = A.CropArea;
    TField *area = Field("Area");
    if (A.CropCode != QLatin1String("#")) {
        if (TField *worked = Field("WorkedArea")) {
            if (area)
                A.CropArea = area->AsFloat();
            A.WorkedArea = worked->AsFloat();
        } else if (TField *cropped = Field("CroppedArea")) {
            A.CropArea = cropped->AsFloat();
            A.WorkedArea = A.CropArea;
        } else {
            if (area)
                A.WorkedArea = area->AsFloat();
            double sown = 0;
            if (CropRecsArea(A.PdkID, A.Year, A.CropCode, sown, BulkMode))
                A.CropArea = sown;
        }
    } else if (area) {
        A.WorkedArea = area->AsFloat();
    }

    // A missing or NULL ID becomes 0 in bulk. A single load keeps the present ID when the column
    // is missing and takes -1 for NULL. The name getters treat both 0 and -1 as nothing to look
    // up.
    if (BulkMode) {
        A.CropID = IntOr(Field("CropID"), 0);
        A.VarietyID = IntOr(Field("VarietyID"), 0);
    } else {
        if (TField *f = Field("CropID"))
            A.CropID = IntOr(f, -1);
        if (TField *f = Field("VarietyID"))
            A.VarietyID = IntOr(f, -1);
    }
    A.CropName = TextOr(Field("CropName"), QString());
    if (TField *f = Field("Variety")) {
        QString caption;
        if (TField *h = Field("HarvType")) {
            // Trimmed and upper-cased, so "h " counts as H and a variety Early becomes "Early
            // (Hay)". Other codes add no caption.
            const QString type = h->AsString().trimmed().toUpper();
            caption = type == QLatin1String("H")   ? QStringLiteral("(Hay)")
                      : type == QLatin1String("F") ? QStringLiteral("(Fodder)")
                      : type == QLatin1String("S") ? QStringLiteral("(Straw)")
                                                   : QString();
        }
        // The blank only before a caption: without one it would stand doubled in every list text.
        A.VarietyText = caption.isEmpty() ? f->AsString() : f->AsString() + QLatin1Char(' ') + caption;
    }

    // Read after the crop areas were worked out, so this column changes AArea but no longer
    // CropArea.
    if (TField *f = Field("AArea"))
        A.AArea = f->AsFloat();
    if (TField *f = Field("SeedArea"))
        A.SeedArea = f->AsFloat();
    if (TField *f = Field("IrrigatedArea"))
        A.IrrigatedArea = f->AsFloat();
    // Comes last of the worked areas: a UserArea column overrides what Area, WorkedArea or
    // CroppedArea gave.
    if (TField *f = Field("UserArea"))
        A.WorkedArea = f->AsFloat();
    if (TField *f = Field("PerennialID"))
        A.PerennialID = IntOr(f, -1);
    if (TField *f = Field("CropType"))
        A.IsCotton = dBLists::IsCottonCropName(f->AsString());
    if (!BulkMode) {
        // A NULL IsActive reads as true.
        if (TField *f = Field("IsActive"))
            A.IsActive = f->IsNull() || f->AsBoolean();
        if (AreaInfo::IrrigationInUse && Version::Flags().Horticulture && !Sedrowick()) {
            A.Valve = TextOr(Field("Valve"), A.Valve);
            A.ValveID = IntOr(Field("ValveID"), A.ValveID);
            A.PumpID = IntOr(Field("PumpID"), A.PumpID);
            A.Emitters = IntOr(Field("Emmiters"), A.Emitters);
        }
    }
    const bool vitOnly = BulkMode ? Bulk().VitOnly : ViticultureOnly::IsVitOnlyDataset(0);
    if (vitOnly) {
        A.GrowthID = IntOr(Field("GrowthID"), A.GrowthID);
        if (TField *f = Field("GrowthIDLastUpdated"))
            A.GrowthIDLastUpdated = f->IsNull() ? 0 : f->AsDateTime();
        A.GaugeID = IntOr(Field("GaugeID"), A.GaugeID);
    }

    // Map links, MapID before ArableMapID before PdkMapID.
    if (TField *f = Field("PdkMapID")) {
        // Later links override this one when above zero: PdkMapID 12, ArableMapID 15 and MapID 0
        // give DataLinkID 15. A NULL PdkMapID leaves -999, which the fallback below sees as no
        // link.
        A.PdkMapID = IntOr(f, -999);
        A.DataLinkID = A.PdkMapID;
    }
    if (const int arable = IntOr(Field("ArableMapID"), 0); arable > 0) {
        A.ArableMapID = arable;
        A.DataLinkID = arable;
    }
    if (const int link = IntOr(Field("MapID"), 0); link > 0)
        A.DataLinkID = link;
    if (BulkMode)
        if (const int object = IntOr(Field("ObjectID"), 0); object > 0)
            A.MapObjectID = object;
    if (A.DataLinkID < 1 && A.PdkID != -1) {
        if (!BulkMode && !havePaddock)
            havePaddock = FindPaddock(A.PdkID, A.Year, own);
        const TPaddock &paddock = cached ? *cached : own;
        if (havePaddock) {
            // An area larger than the arable area is drawn by the paddock boundary, any other by the arable one.
            if (paddock.AArea >= A.WorkedArea) {
                // With 40 arable, a worked area of 35 takes the arable link first and one of 45
                // the paddock link; each falls back to the other when its own is not set.
                if (paddock.ArableMapID > 0)
                    A.DataLinkID = paddock.ArableMapID;
                else if (paddock.PdkMapID > 0)
                    A.DataLinkID = paddock.PdkMapID;
            } else {
                if (paddock.PdkMapID > 0)
                    A.DataLinkID = paddock.PdkMapID;
                else if (paddock.ArableMapID > 0)
                    A.DataLinkID = paddock.ArableMapID;
            }
        }
    }
}

QString WithCode(const TAreaInfo &Area)
{
    return AreaInfo::ShowPdkNumbers && !Area.PdkCode.isEmpty()
               ? Area.Pdk + QStringLiteral(" [") + Area.PdkCode + QLatin1Char(']')
               : Area.Pdk;
}

} // namespace

TAreaInfo::TAreaInfo() = default;

void TAreaInfo::LoadFromDataset(TDataSet *DataSet)
{
    Load(
        *this, [DataSet](const char *Name) { return DataSet->FindField(QLatin1String(Name)); }, false);
}

void TAreaInfo::LoadFromBoundFields(TDataSet *DataSet)
{
    TBulkLoad &b = Bulk();
    // The bound column pointers belong to one dataset; with another, the area would be filled from
    // the wrong dataset's row.
    if (DataSet != b.DataSet)
        throw Exception(QStringLiteral("AreaInfo.LoadFromBoundFields() - the dataset is not bound"));
    Load(
        *this, [&b](const char *Name) { return b.FieldFor(Name); }, true);
}

// Runs a one-paddock query through the single loader. Size is selected as both Area and UserArea,
// and there is no crop column, so an area without a crop code comes out as #, with WorkedArea
// equal to the paddock's size and CropArea to its arable area. When no paddock matches, the area
// is left as it was.
void TAreaInfo::LoadForPaddock(int PdkID)
{
    TovQuery *q = dbUtil::FetchSQL(
        QStringLiteral("SELECT PdkStats.ClientID, PdkStats.PdkID, Farms.FarmID, Farms.Farm, PdkStats.Pdk,"
                       "PdkStats.IsCode, PdkStats.AArea, PdkStats.[Size] AS Area, PdkStats.SeedArea, "
                       "PdkStats.IrrigatedArea, PdkStats.[Size] AS UserArea, PdkStats.ArableMapID, PdkStats.PdkMapID "
                       "FROM Farms INNER JOIN PdkStats ON (Farms.ClientID = PdkStats.ClientID) AND (Farms.FarmID = "
                       "PdkStats.FarmID) WHERE (PdkID = %1) ")
                .arg(PdkID) +
            QStringLiteral(" AND ") + AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats")),
        dbUtil::ooReRaise);
    try {
        if (q && !q->IsEmpty())
            LoadFromDataset(q);
    } catch (...) {
        dbUtil::ClearSQL();
        throw;
    }
    dbUtil::ClearSQL();
}

// Copies field by field into an existing area. FarmCode, Paddock, CropName, VarietyText and
// ExtraValue are not among them and keep the target's values. A field added to TAreaInfo has to be
// added here by hand if it should be copied, and likewise in CloneAreaInfo.
void TAreaInfo::Assign(const TAreaInfo &S)
{
    Farm = S.Farm;
    Pdk = S.Pdk;
    FarmID = S.FarmID;
    PdkID = S.PdkID;
    Year = S.Year;
    CropCode = S.CropCode;
    OriginalCropCode = S.OriginalCropCode;
    PriorCropCode = S.PriorCropCode;
    CropID = S.CropID;
    VarietyID = S.VarietyID;
    Size = S.Size;
    AArea = S.AArea;
    CropArea = S.CropArea;
    SeedArea = S.SeedArea;
    IrrigatedArea = S.IrrigatedArea;
    WorkedArea = S.WorkedArea;
    TotalCroppedArea = S.TotalCroppedArea;
    TotalPerennialArea = S.TotalPerennialArea;
    UnCroppedArea = S.UnCroppedArea;
    PdkCode = S.PdkCode;
    PerennialID = S.PerennialID;
    GrowthID = S.GrowthID;
    GrowthIDLastUpdated = S.GrowthIDLastUpdated;
    GaugeID = S.GaugeID;
    DataLinkID = S.DataLinkID;
    MapObjectID = S.MapObjectID;
    OldMapObjectID = S.OldMapObjectID;
    PdkMapID = S.PdkMapID;
    ArableMapID = S.ArableMapID;
    FreshlyDrawn = S.FreshlyDrawn;
    FromMap = S.FromMap;
    ExtraID = S.ExtraID;
    ExtraText = S.ExtraText;
    if (AreaInfo::OverheadPaddocksInUse)
        IsOverheads = S.IsOverheads;
    Valve = S.Valve;
    ValveID = S.ValveID;
    PumpID = S.PumpID;
    Emitters = S.Emitters;
    IsActive = S.IsActive;
    IsCotton = S.IsCotton;
}

QString TAreaInfo::GetPdkFarmText() const
{
    // Both texts are filled in by one arg call, so a %2 inside a paddock name is not replaced. The
    // result reads "Top [T1] : Home".
    return QStringLiteral("%1 : %2").arg(WithCode(*this), Farm);
}

void TAreaInfo::GetTotalCroppedAndUnCroppedAreaValues(const QString &Year)
{
    TotalCroppedArea = TotalPerennialArea = UnCroppedArea = 0;
    bool ok = false;
    // A year that is not a plain number above 1, such as 2024/25, ends here with the three totals
    // at zero.
    if (Year.trimmed().toInt(&ok) <= 1 || !ok)
        return;
    try {
        const bool budget = PABR::InBudgetMode();
        const QString table = budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
        // A NULL IsActive counts as active, as in Load. The same head serves both sums, which
        // differ only in whether PerennialID is above zero.
        QString head = QStringLiteral("SELECT SUM(Area) AS TotArea FROM %1 ").arg(table) +
                       Global::GetPdkYearWhereClause(PdkID, Year, true) +
                       QStringLiteral("AND ((%1.IsActive <> 0) OR (%1.IsActive IS NULL)) ").arg(table);
        if (budget)
            head += QStringLiteral("AND") + PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID);
        const double cropped = dbUtil::GetSQLFloat(
            head + QStringLiteral("AND ((PerennialID <= 0) OR (PerennialID IS NULL))"), dbUtil::CurrentDataAlias, 0);
        const double perennial = dbUtil::GetSQLFloat(
            head + QStringLiteral("AND (PerennialID > 0) AND (PerennialID IS NOT NULL)"), dbUtil::CurrentDataAlias, 0);
        // Stored only after both queries have succeeded, so after a failure, which is shown and
        // not passed on, the totals remain zero.
        TotalCroppedArea = cropped;
        TotalPerennialArea = perennial;
        // Arable 50 with 30 cropped and 15 perennial leaves 5. With 60 cropped the remainder is
        // negative and becomes 0, as does a rounding rest below 1e-6.
        double left = AArea;
        if (TotalCroppedArea > 1e-6)
            left -= TotalCroppedArea;
        if (TotalPerennialArea > 1e-6)
            left -= TotalPerennialArea;
        UnCroppedArea = left < 1e-6 ? 0 : left;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Areas.GetTotalCroppedAndUnCroppedAreaValues()"));
    }
}

// Identity is farm, paddock, season, crop code, crop and variety. Sizes and map links do not
// count, and the text comparison is case-sensitive.
bool IsSameArea(const TAreaInfo &A, const TAreaInfo &B)
{
    return A.FarmID == B.FarmID && A.PdkID == B.PdkID && A.Year == B.Year && A.CropCode == B.CropCode &&
           A.CropID == B.CropID && A.VarietyID == B.VarietyID;
}

TAreaList::~TAreaList()
{
    ClearAndFree();
}

// Takes ownership: the raw pointer is kept, and freed by Remove, ClearAndFree or the destructor.
int TAreaList::Add(std::unique_ptr<TAreaInfo> Area)
{
    FItems.push_back(Area.release());
    return int(FItems.size()) - 1;
}

void TAreaList::AddCopiesFrom(const TAreaList &Other)
{
    // Other has to be a different list, since Add would change the vector being walked. The copies
    // carry what Assign copies.
    for (const TAreaInfo *item : Other.FItems) {
        auto copy = std::make_unique<TAreaInfo>();
        copy->Assign(*item);
        Add(std::move(copy));
    }
}

int TAreaList::IndexOf(const TAreaInfo *Area) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Area);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int TAreaList::IndexOfSameArea(const TAreaInfo &Area) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (IsSameArea(*FItems[i], Area))
            return int(i);
    return -1;
}

void TAreaList::Remove(TAreaInfo *Area)
{
    const int index = IndexOf(Area);
    if (index < 0)
        return;
    FItems.erase(FItems.begin() + index);
    delete Area;
}

// CropIDs 5, 5 give 5, while 5, 7 give -1, as does an empty list. Areas that all hold -1 give the
// same answer.
int TAreaList::GetCommonCropID() const
{
    if (FItems.empty())
        return -1;
    const int crop = FItems.front()->CropID;
    for (const TAreaInfo *item : FItems)
        if (item->CropID != crop)
            return -1;
    return crop;
}

// Forgets the areas without freeing them, so their ownership has to lie elsewhere by then;
// ClearAndFree is the one that deletes.
void TAreaList::Clear()
{
    FItems.clear();
}

void TAreaList::ClearAndFree()
{
    // Emptied first, so that nothing can reach an area while it is being freed.
    std::vector<TAreaInfo *> items;
    items.swap(FItems);
    // Only areas that TListObject still reports as live are deleted, so a pointer freed elsewhere
    // is not freed twice.
    for (TAreaInfo *area : items)
        if (TListObject::IsLive(area))
            delete area;
}

namespace AreaInfo {

void BeginAreaInfoBulkLoad(TDataSet *DataSet, const QString &Year)
{
    // Drops the state of an earlier load with its column pointers and literal slots, which would
    // still point into the former dataset.
    EndAreaInfoBulkLoad();
    TBulkLoad &b = Bulk();
    b.DataSet = DataSet;
    b.Year = Year;
    b.VitOnly = ViticultureOnly::IsVitOnlyDataset(0);
    for (const char *name : kBoundFields)
        if (TField *f = DataSet->FindField(QLatin1String(name)))
            b.Fields.emplace(name, f);
    if (!b.VitOnly)
        for (const char *name : {"GrowthID", "GrowthIDLastUpdated", "GaugeID"})
            b.Fields.erase(name);
    std::unique_ptr<TovQuery> paddocks = dbUtil::OpenQuery(PaddockListSQL(QString()), dbUtil::ooReRaise);
    const bool pemberlo = Version::CompanyFlag("pemberlo");
    QString customer;
    if (pemberlo)
        Global::ReadCurrentClientInfo(13, customer);
    for (paddocks->First(); !paddocks->Eof(); paddocks->Next()) {
        TPaddock p = ReadPaddock(paddocks.get(), Year);
        // Under this flag the cached paddocks carry the one text read from the client's info in
        // place of their farm's code.
        if (pemberlo)
            p.FarmCode = customer;
        b.Paddocks.emplace(p.PdkID, std::move(p));
    }
}

void EndAreaInfoBulkLoad()
{
    Bulk() = TBulkLoad();
}

std::unique_ptr<TAreaInfo> CreateAreaInfoFromDataset(TDataSet *DataSet)
{
    auto area = std::make_unique<TAreaInfo>();
    area->LoadFromDataset(DataSet);
    return area;
}

// Unlike Assign, a clone takes FarmCode, Paddock, ExtraValue and the names, but not
// OldMapObjectID, PdkMapID or ArableMapID, which keep their defaults.
std::unique_ptr<TAreaInfo> CloneAreaInfo(const TAreaInfo &Area)
{
    auto c = std::make_unique<TAreaInfo>();
    c->Farm = Area.Farm;
    c->FarmID = Area.FarmID;
    c->Pdk = Area.Pdk;
    c->PdkID = Area.PdkID;
    c->Year = Area.Year;
    c->CropCode = Area.CropCode;
    c->OriginalCropCode = Area.OriginalCropCode;
    c->PriorCropCode = Area.PriorCropCode;
    c->CropID = Area.CropID;
    c->VarietyID = Area.VarietyID;
    c->Size = Area.Size;
    c->AArea = Area.AArea;
    c->CropArea = Area.CropArea;
    c->SeedArea = Area.SeedArea;
    c->IrrigatedArea = Area.IrrigatedArea;
    c->WorkedArea = Area.WorkedArea;
    c->TotalCroppedArea = Area.TotalCroppedArea;
    c->TotalPerennialArea = Area.TotalPerennialArea;
    c->UnCroppedArea = Area.UnCroppedArea;
    // The names through their on-demand getters.
    TAreaInfo &source = const_cast<TAreaInfo &>(Area);
    // The getters store a name they had to look up, so cloning can also fill in CropName and
    // VarietyText of the source.
    c->CropName = GetAreaInfoCropName(source);
    c->VarietyText = GetAreaInfoVarietyName(source);
    c->PdkCode = Area.PdkCode;
    c->PerennialID = Area.PerennialID;
    c->FarmCode = Area.FarmCode;
    c->Paddock = Area.Paddock;
    if (ViticultureOnly::IsVitOnlyDataset(0)) {
        c->GrowthID = Area.GrowthID;
        c->GrowthIDLastUpdated = Area.GrowthIDLastUpdated;
        c->GaugeID = Area.GaugeID;
    }
    c->DataLinkID = Area.DataLinkID;
    c->MapObjectID = Area.MapObjectID;
    c->FreshlyDrawn = Area.FreshlyDrawn;
    c->FromMap = Area.FromMap;
    c->ExtraID = Area.ExtraID;
    c->ExtraText = Area.ExtraText;
    c->IsOverheads = Area.IsOverheads;
    c->Valve = Area.Valve;
    c->ValveID = Area.ValveID;
    c->PumpID = Area.PumpID;
    c->Emitters = Area.Emitters;
    c->ExtraValue = Area.ExtraValue;
    c->IsActive = Area.IsActive;
    c->IsCotton = Area.IsCotton;
    return c;
}

void WriteAreaInfoToRecord(const TAreaInfo &Area, TDataSet *Record, bool AllowUnallocated)
{
    // The code # is written as @ only if the caller allows it and the allocation mode is 0;
    // otherwise the code goes out unchanged.
    const QString code =
        AllowUnallocated && Version::PaddockCostsAllocationMode == 0 && Area.CropCode == QLatin1String("#")
            ? QStringLiteral("@")
            : Area.CropCode;
    // The record's Area receives WorkedArea, not CropArea or Size. The values are passed as text,
    // and columns the record lacks are skipped.
    const std::pair<const char *, QString> values[] = {
        {"Farm", Area.Farm},
        {"FarmID", QString::number(Area.FarmID)},
        {"Pdk", Area.Pdk},
        {"PdkID", QString::number(Area.PdkID)},
        {"Year", Area.Year},
        {"CropCode", code},
        {"Area", SysUtils::FloatToStr(Area.WorkedArea)},
        {"CropID", QString::number(Area.CropID)},
        {"VarietyID", QString::number(Area.VarietyID)},
    };
    for (const auto &[name, value] : values)
        if (TField *f = Record->FindField(QLatin1String(name)))
            f->SetAsString(value);
}

QString GetAreaInfoCropName(TAreaInfo &Area)
{
    // IDs of 0 and below name no crop: nothing to look up.
    if (Area.CropName.isEmpty() && Area.CropID > 0)
        Area.CropName = dBLists::GetCropName(Area.CropID);
    return Area.CropName;
}

QString GetAreaInfoVarietyName(TAreaInfo &Area)
{
    if (Area.VarietyText.isEmpty() && Area.VarietyID > 0)
        Area.VarietyText = dBLists::GetCropVariety(Area.VarietyID);
    return Area.VarietyText;
}

QString GetAreaInfoCropVarietyText(TAreaInfo &Area)
{
    return QStringLiteral("%1 %2").arg(GetAreaInfoCropName(Area), GetAreaInfoVarietyName(Area));
}

QString GetAreaInfoVarietyCropText(TAreaInfo &Area)
{
    return QStringLiteral("%1 %2").arg(GetAreaInfoVarietyName(Area), GetAreaInfoCropName(Area));
}

QString GetAreaInfoFarmPdkText(const TAreaInfo &Area)
{
    // Farm first, the reverse of GetPdkFarmText: "Home : Top [T1]".
    QString text = QStringLiteral("%1 : %2").arg(Area.Farm, Area.Pdk);
    if (ShowPdkNumbers && !Area.PdkCode.isEmpty())
        text += QStringLiteral(" [") + Area.PdkCode + QLatin1Char(']');
    return text;
}

QString GetAreaInfoDebugText(const TAreaInfo &Area)
{
    // The figure after "Area:" is Size, not the worked or the crop area.
    return SysUtils::Format(QStringLiteral("AreaInfo for Farm %s (%d), Pdk %s (%d), Year %s, CropCode %s Area: %f"),
                            {Area.Farm, Area.FarmID, Area.Pdk, Area.PdkID, Area.Year, Area.CropCode, Area.Size}) +
           SysUtils::Format(QStringLiteral("  DataLinkID %d MapObjectID %d (old=%d), FreshlyDrawn=%d"),
                            {Area.DataLinkID, Area.MapObjectID, Area.OldMapObjectID, Area.FreshlyDrawn ? 1 : 0});
}

void CheckPdkIDArea(int DataLinkID, int PdkID, bool UseArable)
{
    const TMapLinkServices &map = Registry::Entry<TMapLinkServices>();
    const double mapArea = map.DataLinkObjectsArea ? map.DataLinkObjectsArea(DataLinkID) : 0;
    if (mapArea <= 0)
        return;
    std::unique_ptr<TovQuery> pdk =
        dbUtil::OpenQuery(QStringLiteral("SELECT PdkStats.* FROM PdkStats WHERE (PdkID = %1) AND ").arg(PdkID) +
                              BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats")),
                          dbUtil::ooReRaise);
    if (pdk->IsEmpty())
        return;
    const double size = pdk->FieldByName(QStringLiteral("Size"))->AsFloat();
    const double arable = pdk->FieldByName(QStringLiteral("AArea"))->AsFloat();
    const double irrigated = pdk->FieldByName(QStringLiteral("IrrigatedArea"))->AsFloat();
    const double recorded = UseArable ? arable : size;
    const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
    const double scale = unit && unit->ConvertToScale > 0 ? unit->ConvertToScale : 10000.0;
    // The map area in the units of the records: 123456 at a scale of 10000 gives 12.346.
    const double mapUnits = Global::RoundToDecimals(3, mapArea / scale);
    // The DSE share of the paddock's size, taken before the update so that DSEArea can be scaled
    // along: 30 of 40 is 0.75, and a new area of 44 gives 33. A size of 0 gives 0, which skips
    // that update.
    const double dseRatio = size != 0 ? pdk->FieldByName(QStringLiteral("DSEArea"))->AsFloat() / size : 0;
    const double tolerance = Version::Flags().Horticulture ? 0.2 : 0.02;
    // A difference of up to 2 percent of the recorded area, or 20 percent with the horticulture
    // flag, passes without a question: at 100 a map area of 101.5 is accepted. A recorded area of
    // 0 has no tolerance, so a map area that rounds above zero asks.
    if (std::abs(recorded - mapUnits) <= recorded * tolerance)
        return;
    const QString text =
        QStringLiteral("Your paddock records have an area of %1, but the objects represent an area of %2.\n\nWould you "
                       "like to update paddock records with the new value?")
            .arg(MapCoords::BestTextArea(recorded * scale), MapCoords::BestTextArea(mapArea));
    if (VekMessage::AskYesNoCancel(QStringLiteral("Different Area"), QStringLiteral("Confirmation"), text,
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        // Three decimals, as the register keeps areas.
        QString set;
        // The %0: form refers back to the first argument, so mapUnits fills all the areas and
        // PdkID stays the second. A size above the arable area leaves AArea alone; a paddock of 50
        // with 50 arable gets all three set.
        if (UseArable)
            set = QStringLiteral("AArea = %.3f, SprayArea = %0:.3f");
        else if (size > arable)
            set = QStringLiteral("Size = %.3f, SprayArea = %0:.3f");
        else
            set = QStringLiteral("Size = %.3f, AArea = %0:.3f, SprayArea = %0:.3f");
        // An irrigated area that covered the whole size follows the new value.
        if (IrrigationInUse && size <= irrigated)
            set += QStringLiteral(", IrrigatedArea = %0:.3f");
        const QString client = BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats"));
        dbUtil::ExecSQLFmtDot(QStringLiteral("UPDATE PdkStats SET ") + set +
                                  QStringLiteral(" WHERE (PdkID = %d) AND ") + client,
                              {mapUnits, PdkID});
        if (dseRatio > 0)
            dbUtil::ExecSQLFmtDot(QStringLiteral("UPDATE PdkStats SET DSEArea = %.3f WHERE (PdkID = %d) AND ") + client,
                                  {Global::RoundToDecimals(3, mapUnits * dseRatio), PdkID});
        // The hook hears of arable changes only, with the old and the new area, after the record
        // has been updated.
        if (const auto &areaChange = Registry::Entry<TAreaChangeHook>(); UseArable && areaChange)
            areaChange(PdkID, -1, true, recorded, mapUnits);
    } catch (const EDatabaseError &) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Areas.CheckPdkIDArea"));
    }
}

} // namespace AreaInfo
