/*
 * Turns the records shown in a grid into copy entries and holds the rules on which records
 * qualify. BuildCopyInfoList sends a data-aware grid to a builder that walks the bound dataset,
 * and a diary string grid to one that looks each row up in the record queries. Both test the kind,
 * the record rules and the PABR type before SetCommonFieldDataValues fills an entry. Entries
 * borrow their dataset, so they must not outlive it, and its cursor moves on while the list is
 * built; RecNo, JobNo and AutoRecID tell which record was meant.
 */
#include "vek/records/forms/CopyInfo.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/Global.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <tuple>

namespace PadGlobals {

namespace {

// A missing column and a null both give an empty string, so callers may ask for columns that only
// some record datasets have.
QString Str(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

double Num(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

bool IsSedrowick()
{
    const Version::TVersionFlags &flags = Version::Flags();
    return flags.UseCropOnly && !flags.UseViticulture;
}

// Valve irrigation follows its valve's schedule, so it is never copied on its own.
bool ValveRecordsLeftOut()
{
    return AreaInfo::IrrigationInUse && Version::Flags().Horticulture && !IsSedrowick();
}

// The record rules on plain values: the diary builder passes them from its row objects,
// IsCopyableRecord reads them from a dataset. A key of 0 or less means no valve or no seed
// dressing, so irrigation with ValveID 0 passes even where valve irrigation is left out.
bool RecordAllowed(int RecsID, int ValveID, int SeedDressingsKey)
{
    if (RecsID == 4 && ValveID > 0 && ValveRecordsLeftOut())
        return false;
    return !(RecsID == 3 && SeedDressingsKey > 0);
}

// The texts of a record of a data-aware grid.
void SetDatasetTexts(TCopyInfo &Info, TDataSet *DataSet)
{
    const QString format = QStringLiteral("##########.###");
    QString units = Str(DataSet, QStringLiteral("ApplUnitsText"));
    // Without a per-unit column the rate counts per area unit. Kinds whose figure is a plain total
    // clear this part below.
    QString per = DataSet->FindField(QStringLiteral("ApplUnitsPerText"))
                      ? QLatin1Char('/') + Str(DataSet, QStringLiteral("ApplUnitsPerText"))
                      : QLatin1Char('/') + Global::GetAreaUnitShortName();
    switch (Info.RecsID) {
    case 4:
        if (DataSet->FindField(QStringLiteral("mm")))
            Info.RateText = SysUtils::FormatFloat(format, Num(DataSet, QStringLiteral("mm")));
        Info.ItemText = Str(DataSet, QStringLiteral("Pump"));
        units = Global::GetRainUnitShortNameDot();
        per.clear();
        break;
    case 6:
    case 10:
        // The second and third sections of the format hold only a space, so negative and zero
        // hours show no number; 2.5 becomes 2.50 and ends as "2.50 Hrs".
        Info.RateText = SysUtils::FormatFloat(QStringLiteral("#########0.00; ; "), Num(DataSet, QStringLiteral("Hours")));
        Info.ItemText = Str(DataSet, QStringLiteral("Task"));
        units = QStringLiteral("Hrs");
        per.clear();
        break;
    case 9:
        Info.RateText = SysUtils::FormatFloat(format, Num(DataSet, QStringLiteral("SowRate")));
        Info.ItemText = dBLists::GetFormattedDisplay_SeedingPlantingItem(DataSet);
        break;
    case 14:
        Info.RateText = SysUtils::FormatFloat(format, Num(DataSet, QStringLiteral("Quantity")));
        Info.ItemText = Str(DataSet, QStringLiteral("Sundry Item"));
        per.clear();
        break;
    default:
        Info.RateText = SysUtils::FormatFloat(format, Num(DataSet, QStringLiteral("Rate")));
        Info.ItemText = Str(DataSet, Info.RecsID == 3 ? QStringLiteral("Chemical") : QStringLiteral("Fertiliser"));
        break;
    }
    // The per part depends on the unit: 2.5 with unit L and per part /ha reads "2.5 L/ha", while
    // without a unit the bare number stands.
    if (!units.isEmpty()) {
        Info.RateText += QLatin1Char(' ') + units;
        if (!per.isEmpty())
            Info.RateText += per;
    }
}

// The columns of the item and rate texts of a diary grid kind.
std::pair<int, int> TextColumns(TDiaryGridKind Kind)
{
    switch (Kind) {
    case dgkRecommendations: return {7, 9};
    case dgkSeasonRecommendations: return {8, 10};
    case dgkBudget: return {5, 7};
    case dgkDefault: break;
    }
    return {3, 5};
}

bool IsCopyKind(int RecsID)
{
    return (RecsID >= 3 && RecsID <= 6) || RecsID == 9 || RecsID == 10 || RecsID == 14;
}

void BuildFromDataAwareGrid(TDBGrid *Grid, TCopyInfoList &List, const QSet<int> &Allowed, bool RestrictKinds,
                            bool DateEdit)
{
    TDataSet *data = Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    if (!data || !data->Active())
        return;
    // The kind is derived from the dataset's name, so renaming a record dataset changes what is
    // found here.
    const int recsID = dbRecs::GetRecsIDForTableName(data->Name());
    if (!IsCopyableRecsID(recsID, RestrictKinds, DateEdit))
        return;
    // Keeps bound controls from following each step of the walk; the guard enables them again on
    // an exception too. The walk leaves the dataset at its end.
    data->DisableControls();
    const auto enable = qScopeGuard([data] { data->EnableControls(); });
    for (data->First(); !data->Eof(); data->Next()) {
        if (!IsCopyableRecord(recsID, data))
            continue;
        // The PABR type is judged per record, so a grid can contribute only some of its rows.
        const int pabrID = PABR::GetRecordPABRID(data);
        if (!Allowed.contains(CopyPABRTypeForPABRID(pabrID)))
            continue;
        auto info = std::make_shared<TCopyInfo>();
        info->RecNo = data->RecNo();
        SetCommonFieldDataValues(*info, data, recsID, pabrID);
        info->OwnsDataSet = false;
        SetDatasetTexts(*info, data);
        List.append(info);
    }
}

void BuildFromDiaryGrid(TStringGrid *Grid, TCopyInfoList &List, const QSet<int> &Allowed, bool RestrictKinds,
                        bool DateEdit)
{
    const TDiaryGridKind kind = DiaryGridKind(Grid);
    const auto [itemCol, rateCol] = TextColumns(kind);
    TRecs *recs = dbRecs::GetRecs();
    QSet<int> reset;
    for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r) {
        const TDiaryGridRowInfo *row = DiaryRowInfo(Grid, r);
        if (!row || row->QueryName.isEmpty())
            continue;
        if (!IsCopyableRecsID(row->RecsID, RestrictKinds, DateEdit) ||
            !RecordAllowed(row->RecsID, row->ValveID, row->SeedDressingsKey) ||
            !Allowed.contains(CopyPABRTypeForPABRID(row->PABRID)))
            continue;
        // Rows with the same query name share one query, so their entries carry the same DataSet
        // pointer.
        TovQuery *query = recs->Query(row->QueryName);
        if (!query)
            continue;
        // The SQL is examined once per kind and call. Kinds that occur only in date edits skip
        // this and use their query as it stands.
        if (IsCopyKind(row->RecsID) && !reset.contains(row->RecsID)) {
            const QString design = recs->DesignSQL(row->QueryName);
            if (design.isEmpty())
                continue;
            reset.insert(row->RecsID);
            // A query still on its design SQL is left alone. Otherwise the design text is put
            // back, narrowed by the values of this row.
            if (query->SQLText().trimmed() != design.trimmed()) {
                const QString table = dbRecs::GetTableNameForRecsID(row->RecsID);
                QString sql = design;
                if (kind != dgkDefault)
                    dbUtil::InsertSQLWhere(sql, QStringLiteral("%1.PABRID = %2").arg(table).arg(row->PABRID));
                // Season recommendation and budget grids are narrowed by paddock, the other two
                // kinds by day.
                if (kind == dgkSeasonRecommendations || kind == dgkBudget)
                    dbUtil::InsertSQLWhere(sql, QStringLiteral("%1.PdkID = %2").arg(table).arg(row->PdkID));
                else
                    dbUtil::InsertSQLWhere(sql, QStringLiteral("%1.TheDate = %2").arg(table, dbUtil::DateToSQL(row->TheDate)));
                dbUtil::InsertSQLWhere(sql, QStringLiteral("%1.[Year] = %2").arg(table, dbUtil::QuoteSQLString(row->Year)));
                // The query is closed before its SQL changes; the Active test below opens it again
                // with the new text.
                dbUtil::SafeCloseDataset(query);
                query->SetSQL(sql);
            }
        }
        if (!query->Active())
            query->Open();
        // Positions the query on the row's record, which the calls below read from. A row whose
        // record is not in the result gives no entry.
        if (!query->Locate(QStringLiteral("Jobno;AutoRecID"), QVariantList{row->JobNo, row->AutoRecID}))
            continue;
        auto info = std::make_shared<TCopyInfo>();
        info->RecNo = query->RecNo();
        SetCommonFieldDataValues(*info, query, row->RecsID, row->PABRID);
        info->OwnsDataSet = false;
        // The sowing text is composed from the dataset's current row; other kinds reuse the text
        // the grid already shows.
        info->ItemText = row->RecsID == 9 ? dBLists::GetFormattedDisplay_SeedingPlantingItem(query) : Grid->Cells(itemCol, r);
        info->RateText = Grid->Cells(rateCol, r);
        List.append(info);
    }
}

} // namespace

// An ID outside the fixed values is not looked up; the current mode alone decides. The same ID 12
// is a budget in budget mode and a recommendation otherwise, so call this while the mode still
// fits the records.
int CopyPABRTypeForPABRID(int PABRID)
{
    switch (PABRID) {
    case 0:
    case PABR::NoPABRID:
        return PABR::ptActual;
    case -1:
        return PABR::ptPlan;
    case -2:
        return PABR::ptVerifiable;
    default:
        return PABR::InBudgetMode() || PABR::Context().CurrentPABRMode == PABR::ptBudget ? PABR::ptBudget
                                                                                       : PABR::ptRecommendation;
    }
}

// RestrictKinds has no effect when copying. Sowing (9) can be copied but not re-dated under
// RestrictKinds, and for pasture (20) it is the other way round.
bool IsCopyableRecsID(int RecsID, bool RestrictKinds, bool DateEdit)
{
    if (!DateEdit)
        return IsCopyKind(RecsID);
    if (RestrictKinds)
        return (RecsID >= 3 && RecsID <= 6) || RecsID == 10 || RecsID == 14 || RecsID == 20;
    return RecsID >= 3 && RecsID <= 22;
}

// Missing or null columns count as 0, so a dataset without valve or seed dressing columns passes.
bool IsCopyableRecord(int RecsID, TDataSet *DataSet)
{
    auto value = [DataSet](const char *Name) {
        TField *f = DataSet->FindField(QLatin1String(Name));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    return RecordAllowed(RecsID, value("ValveID"), value("SeedDressingsKey"));
}

void SetCommonFieldDataValues(TCopyInfo &Info, TDataSet *DataSet, int RecsID, int PABRID)
{
    try {
        Info.DataSet = DataSet;
        Info.PABRID = PABRID;
        Info.PabrType = quint8(CopyPABRTypeForPABRID(PABRID));
        Info.RecsID = quint8(RecsID);
        Info.TableName = dbRecs::GetTableNameForRecsID(RecsID);
        Info.ActivityName = dbRecs::GetDisplayNameForRecsID(RecsID);
        // The second name is tried only when the first column does not exist. A null in TheDate is
        // not replaced by Date; the member then keeps its earlier value.
        auto field = [DataSet](const char *Name, const char *Other = nullptr) {
            TField *f = DataSet->FindField(QLatin1String(Name));
            if (!f && Other)
                f = DataSet->FindField(QLatin1String(Other));
            return f && !f->IsNull() ? f : nullptr;
        };
        if (TField *f = field("JobNo"))
            Info.JobNo = f->AsInteger();
        if (TField *f = field("Area"))
            Info.Area = f->AsFloat();
        if (TField *f = field("TheDate", "Date"))
            Info.TheDate = f->AsDateTime();
        if (TField *f = field("Year", "Season"))
            Info.Year = f->AsString();
        if (TField *f = field("MainCrop"))
            Info.MainCrop = f->AsBoolean();
        if (TField *f = field("AutoRecID"))
            Info.AutoRecID = f->AsInteger();
        if (TField *f = field("URI"))
            Info.URI = f->AsString();
    } catch (...) {
        // The error is shown and not passed on, so the caller continues with whatever was filled
        // before it.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.SetCommonFieldDataValues()"));
    }
}

// Appends without clearing, so several grids can be gathered in one list. A null or an object of
// another class adds nothing, and the guard ends the busy cursor on every way out.
void BuildCopyInfoList(QObject *Grid, TCopyInfoList &List, const QSet<int> &AllowedPABRTypes, bool RestrictKinds,
                       bool DateEdit)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    if (auto *dbGrid = qobject_cast<TDBGrid *>(Grid))
        BuildFromDataAwareGrid(dbGrid, List, AllowedPABRTypes, RestrictKinds, DateEdit);
    else if (auto *grid = qobject_cast<TStringGrid *>(Grid))
        BuildFromDiaryGrid(grid, List, AllowedPABRTypes, RestrictKinds, DateEdit);
}

// Compares AutoRecID only within one job: 5/9 comes before 5/12, and both before 6/1.
bool CompareCopyInfo(const TCopyInfo &A, const TCopyInfo &B)
{
    return std::tie(A.JobNo, A.AutoRecID) < std::tie(B.JobNo, B.AutoRecID);
}

bool CompareCropCodeReAssignment(const TCopyInfo &A, const TCopyInfo &B)
{
    return std::tie(A.Year, A.TheDate, A.JobNo, A.AutoRecID) < std::tie(B.Year, B.TheDate, B.JobNo, B.AutoRecID);
}

// Entries with equal keys keep the order in which they were appended. The pointers are followed
// unchecked, so the list must hold no null entry.
void SortCopyInfoList(TCopyInfoList &List)
{
    std::stable_sort(List.begin(), List.end(),
                     [](const std::shared_ptr<TCopyInfo> &A, const std::shared_ptr<TCopyInfo> &B) {
                         return CompareCopyInfo(*A, *B);
                     });
}

// The results do not follow the order of the kinds, so they cannot be calculated from RecsID. The
// crop reassignment screen filters kinds 16 and 17 with them.
int GetMonitoringTypeForRecsID(int RecsID)
{
    switch (RecsID) {
    case 15: return 0;
    case 16: return 2;
    case 17: return 1;
    case 19: return 3;
    case 22: return 4;
    default: return -1;
    }
}

// One target for the whole program, created on the first call. Callers write through the
// reference, and the values last until they are overwritten.
TCopyTarget &LastCopyTarget()
{
    static TCopyTarget target;
    return target;
}

} // namespace PadGlobals
