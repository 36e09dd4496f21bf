#include "vek/entry/PanelPost.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/PickHarvQtyPerArea.h"
#include "vek/entry/RecordTable.h"
#include "vek/inventory/InvStock.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/records/VineRows.h"
#include "vek/records/WorkTables.h"

#include <cmath>
#include <memory>

namespace PanelPost {

using namespace RecordTable;

namespace {

constexpr int NoKey = -999;
constexpr int HarvestDeliveryOperation = 1151;

struct TKind {
    int ActivityID, RecsID;
    const char *Table, *Source, *Routine;
};
const TKind Fert{7, 5, "FertRecs", "F", "FertPanelPost"};
const TKind Sund{16, 14, "SundRecs", "", "Sundry Panel Post"};
const TKind Mach{12, 10, "MachRecs", "W", "TMachPanelForm.ovWizardPanel1Post()"};
const TKind Manu{9, 6, "ManuRecs", "M", "Manual Task Panel Post"};
const TKind Pasture{27, 20, "PastureRecsDet", "", "PastureMonitoringForm.Post"};

bool ApplyToAll()
{
    const PadWizGlobals::TJobEditorHooks &hooks = PadWizGlobals::JobEditorHooks();
    return !hooks.ApplyToAll || hooks.ApplyToAll();
}

// Batch rows are copied for a row with a batch in the wizard; in the job editor to every area with "Apply changes"
// ticked, else only to the edited record's own area.
bool CopiesBatchRows(const TAreaInfo &Area, bool HasBatch)
{
    if (!WizardData().EditMode)
        return HasBatch;
    return ApplyToAll() || IsEditedArea(Area);
}

void Put(TDataSet *Record, const char *Name, const QVariant &Value)
{
    if (TField *field = Record->FindField(QLatin1String(Name)))
        field->SetValue(Value);
}

// What every record of the pattern starts with.
void StartRecord(TDataSet *Record, const TAreaInfo &Area, int JobNo)
{
    const TWizardData &d = WizardData();
    Record->Append();
    AreaInfo::WriteAreaInfoToRecord(Area, Record, true);
    Record->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    Record->FieldByName(QStringLiteral("Year"))->SetAsString(d.Year);
    Record->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(JobNo);
    Record->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(d.TheDate);
    Record->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
    PABR::SetRecordPABRID(Record, PABR::NoPABRID);
}

// The batch decision of a record: no batch, the work batch rows of the stored record go; a batch that must be
// entered gets the record's new batch key; any other batch none.
void PutBatch(TDataSet *Record, TDataSet *Rows, bool Required, int NewBatchID)
{
    const QString batchNo = TextOf(Rows, "BatchNo");
    Record->FieldByName(QStringLiteral("BatchNo"))->SetAsString(batchNo);
    if (IsSpaceOrEmpty(batchNo)) {
        Record->FieldByName(QStringLiteral("BatchID"))->Clear();
        PadGlobals::DeleteBatchRecs(IntOf(Rows, "BatchID"));
    } else if (Required) {
        Record->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(NewBatchID);
    } else {
        Record->FieldByName(QStringLiteral("BatchID"))->Clear();
    }
}

QList<const TAreaInfo *> JobAreas()
{
    QList<const TAreaInfo *> areas;
    const TWizardData &d = WizardData();
    if (d.AreaList)
        for (int i = 0; i < d.AreaList->Count(); ++i)
            areas << d.AreaList->Items(i);
    return areas;
}

int JobNoOf(const TJobNoForArea &JobNoForArea, int Index)
{
    return JobNoForArea ? JobNoForArea(Index) : WizardData().JobNo;
}

// Runs the per-area pattern: Write for each area (with its index and share), then the area's summaries and diary.
// An error cancels the pending record and goes to the error trap.
bool RunPerArea(const TKind &Kind, TDataSet *Rows, TRecordTable &Records,
                const std::function<void(int Index, const TAreaInfo &Area, double Share)> &Write)
{
    TWizardData &d = WizardData();
    Rows->DisableControls();
    try {
        dbRecs::TRecsIDSet kinds;
        kinds.set(size_t(Kind.RecsID));
        const QList<const TAreaInfo *> areas = JobAreas();
        for (int index = 0; index < areas.size(); ++index) {
            const TAreaInfo &area = *areas.at(index);
            const double share = PadWizGlobals::GetAreaShareOfJob(area.WorkedArea, d.TotalWorkedArea);
            Write(index, area, share);
            PadWizGlobals::UpdateCostsAndDiaryForRecord(Kind.ActivityID, area.PdkID, d.Year, true, kinds,
                                                        area.WorkedArea, area.CropCode, d.TheDate);
        }
        Rows->EnableControls();
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Rows->EnableControls();
        TDataSet *rec = Records.DataSet;
        if (rec && (rec->State() == dsInsert || rec->State() == dsEdit))
            rec->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), rec, QLatin1String(Kind.Routine));
        return false;
    }
}

bool HasLetter(TDataSet *Rows, TWorkKind Kind, QChar Letter)
{
    QList<const char *> fields{"LabourCostType", "ContractCostType"};
    if (Kind == wkMachinery)
        fields << "WorkCostType"
               << "FuelCostType";
    for (const char *name : fields)
        if (TextOf(Rows, name).trimmed().compare(QString(Letter), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool PostFertRecsData(TDataSet *Rows, const PadWizGlobals::TYearPercents &CostAllocation,
                      const TJobNoForArea &JobNoForArea, const TMixConstituents &Constituents)
{
    TRecordTable records(QLatin1String(Fert.Table));
    const bool byConstituent = CompanySettings::IsPemberlo() && Constituents;
    return RunPerArea(Fert, Rows, records, [&](int Index, const TAreaInfo &Area, double Share) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            const int yearPCID = PadWizGlobals::GetYearAllocIDForPercents(CostAllocation);
            const bool required = InvStock::IsBatchNoEntryRequired(InvStock::ikFertiliser, QString());
            const int batchID = required ? Formulae::GetNextPrimaryID() : NoKey;
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(Fert.RecsID, Area);
            const int mixID = IntOf(Rows, "MixID");
            // One record of the row's own values, or one per constituent of its mix.
            QList<TMixConstituent> parts;
            if (byConstituent && mixID > 0)
                parts = Constituents(mixID);
            const bool whole = parts.isEmpty();
            if (whole)
                parts.append({IntOf(Rows, "ConID"), 100, IntOf(Rows, "ApplUnits")});
            for (const TMixConstituent &part : parts) {
                const double pc = part.Percentage / 100;
                double rate = FloatOf(Rows, "Rate");
                if (!whole)
                    rate = Units::UnitConvert(IntOf(Rows, "ApplUnits"), part.ApplUnits, rate) * pc;
                // The area's cost of the row over all seasons; the record keeps the entry season's part.
                const double areaCost = FloatOf(Rows, "TotCst") * Share * pc;
                StartRecord(rec, Area, job);
                rec->FieldByName(QStringLiteral("ConID"))->SetAsInteger(part.ConID);
                rec->FieldByName(QStringLiteral("Rate"))->SetAsFloat(rate);
                rec->FieldByName(QStringLiteral("Cost"))->SetAsFloat(FloatOf(Rows, "Cost") * pc);
                rec->FieldByName(QStringLiteral("TotCst"))
                    ->SetAsFloat(Global::RoundToDecimals(2, areaCost * CostAllocation[0] / 100));
                rec->FieldByName(QStringLiteral("YrPercent"))->SetAsFloat(CostAllocation[0]);
                if (yearPCID > 0)
                    rec->FieldByName(QStringLiteral("YearPCID"))->SetAsInteger(yearPCID);
                if (mixID > 0)
                    rec->FieldByName(QStringLiteral("MixID"))->SetAsInteger(mixID);
                PutBatch(rec, Rows, required, batchID);
                if (linkID > 0)
                    rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
                rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(IntOf(Rows, "Applied") != 0);
                rec->Post();
                PadWizGlobals::SaveYearPercent(CostAllocation, yearPCID, QLatin1String(Fert.Source), areaCost);
            }
            PadWizGlobals::SaveAreaMapDataLinks(Fert.RecsID, linkID, Area);
            if (required && CopiesBatchRows(Area, !IsSpaceOrEmpty(TextOf(Rows, "BatchNo"))))
                PadGlobals::InsertBatchRecs(IntOf(Rows, "BatchID"), batchID);
        }
    });
}

bool PostSundRecsData(TDataSet *Rows, const TJobNoForArea &JobNoForArea)
{
    TRecordTable records(QLatin1String(Sund.Table));
    return RunPerArea(Sund, Rows, records, [&](int Index, const TAreaInfo &Area, double Share) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            const bool required = InvStock::IsBatchNoEntryRequired(InvStock::ikSundry, QString());
            const int batchID = required ? Formulae::GetNextPrimaryID() : NoKey;
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(Sund.RecsID, Area);
            const double quantity = FloatOf(Rows, "Quantity") * Share;
            StartRecord(rec, Area, job);
            rec->FieldByName(QStringLiteral("ConID"))->SetAsInteger(IntOf(Rows, "ConId"));
            rec->FieldByName(QStringLiteral("Cost"))->SetAsFloat(FloatOf(Rows, "Cost"));
            rec->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(quantity);
            rec->FieldByName(QStringLiteral("Rate"))->SetAsFloat(Global::SafeDivide(quantity, Area.WorkedArea));
            rec->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(FloatOf(Rows, "TotCst") * Share);
            PutBatch(rec, Rows, required, batchID);
            if (linkID > 0)
                rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
            rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(IntOf(Rows, "Applied") != 0);
            rec->Post();
            PadWizGlobals::SaveAreaMapDataLinks(Sund.RecsID, linkID, Area);
            if (required && CopiesBatchRows(Area, !IsSpaceOrEmpty(TextOf(Rows, "BatchNo"))))
                PadGlobals::InsertBatchRecs(IntOf(Rows, "BatchID"), batchID);
        }
    });
}

bool PostPastureRecsData(TDataSet *Quality, TDataSet *Species, const TJobNoForArea &JobNoForArea)
{
    Quality->First();
    if (Quality->IsEmpty())
        return true;
    TRecordTable records(QStringLiteral("PastureRecs"));
    TRecordTable details(QLatin1String(Pasture.Table));
    return RunPerArea(Pasture, Species, details, [&](int Index, const TAreaInfo &Area, double) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        rec->Append();
        dbUtil::CopyRecordFields(Quality, rec, QStringLiteral("AutoRecID"));
        const TWizardData &d = WizardData();
        rec->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
        rec->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
        rec->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(Area.PdkID);
        rec->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(d.TheDate);
        rec->FieldByName(QStringLiteral("Year"))->SetAsString(d.Year);
        rec->FieldByName(QStringLiteral("Area"))->SetAsFloat(Area.Size);
        rec->FieldByName(QStringLiteral("CropCode"))->SetAsString(Area.CropCode);
        rec->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
        PABR::SetRecordPABRID(rec, PABR::NoPABRID);
        rec->Post();
        TDataSet *det = details.DataSet;
        for (Species->First(); !Species->Eof(); Species->Next()) {
            det->Append();
            det->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
            det->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
            det->FieldByName(QStringLiteral("SpeciesID"))
                ->SetValue(Species->FieldByName(QStringLiteral("SpeciesID"))->Value());
            det->FieldByName(QStringLiteral("Result"))
                ->SetValue(Species->FieldByName(QStringLiteral("Result"))->Value());
            det->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
            det->Post();
        }
    });
}

double HarvestShareOfArea(TWorkKind Kind, const QString &AreaKey, double CostUnit, double HarvestUnits)
{
    double quantity = PickHarvQtyPerArea::GetAllocatedQty(NoKey, AreaKey);
    if (Kind == wkManual && std::fabs(CostUnit - HarvestUnits) > 1e-6)
        quantity *= Global::SafeDivide(CostUnit, HarvestUnits);
    return PadWizGlobals::GetAreaShareOfJob(quantity, CostUnit);
}

bool PostWorkRecsData(TWorkKind Kind, TDataSet *Rows, const PadWizGlobals::TYearPercents &CostAllocation, int MachOpID,
                      const TJobNoForArea &JobNoForArea)
{
    const TKind &kind = Kind == wkMachinery ? Mach : Manu;
    TRecordTable records(QLatin1String(kind.Table));
    const TWizardData &d = WizardData();
    const bool harvestDelivery = d.Operation && d.Operation->OperationID == HarvestDeliveryOperation;
    return RunPerArea(kind, Rows, records, [&](int Index, const TAreaInfo &Area, double Share) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        const QString areaKey = PickHarvQtyPerArea::AreaKey(Area.PdkID, d.Year, Area.CropCode);
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            const int workKey = Formulae::GetNextPrimaryID();
            const int contractKey = Formulae::GetNextPrimaryID();
            const int yearPCID = PadWizGlobals::GetYearAllocIDForPercents(CostAllocation);
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(kind.RecsID, Area);
            const double costUnit = FloatOf(Rows, "CostUnit");
            const bool byHarvest = harvestDelivery && costUnit > 0 && HasLetter(Rows, Kind, u'H');
            const double harvestShare = byHarvest ? HarvestShareOfArea(Kind, areaKey, costUnit, d.HarvestUnits) : 0;
            const double costHa =
                FloatOf(Rows, "OHeads") + FloatOf(Rows, "Fuel") + FloatOf(Rows, "Contract") + FloatOf(Rows, "Labour");

            StartRecord(rec, Area, job);
            // The record's area: the machine's worked area by the area's share, or the area's own worked area.
            const double recordArea = Kind == wkMachinery ? FloatOf(Rows, "Area") * Share : Area.WorkedArea;
            rec->FieldByName(QStringLiteral("Area"))->SetAsFloat(recordArea);
            rec->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(IntOf(Rows, "MethodId"));
            rec->FieldByName(QStringLiteral("Hours"))->SetAsFloat(FloatOf(Rows, "Hours") * Share);
            // The area's cost over all seasons: per area unit by the record's area, or for a harvest delivery the
            // area's part of the harvested quantity of the whole job.
            const double areaCost =
                byHarvest ? costHa * PadWizGlobals::GetJobTotalArea() * harvestShare : costHa * recordArea;
            struct TComponent {
                const char *Field, *Letter;
            };
            QList<TComponent> components{{"Labour", "LabourCostType"}, {"Contract", "ContractCostType"}};
            if (Kind == wkMachinery)
                components << TComponent{"OHeads", "WorkCostType"} << TComponent{"Fuel", "FuelCostType"};
            for (const TComponent &c : components) {
                double value = FloatOf(Rows, c.Field);
                if (byHarvest &&
                    TextOf(Rows, c.Letter).trimmed().compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0)
                    value *= harvestShare;
                rec->FieldByName(QLatin1String(c.Field))->SetAsFloat(value);
            }
            rec->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(areaCost * CostAllocation[0] / 100);
            rec->FieldByName(QStringLiteral("WorkRecsKey"))->SetAsInteger(workKey);
            rec->FieldByName(QStringLiteral("ContractRecsKey"))->SetAsInteger(contractKey);
            rec->FieldByName(QStringLiteral("YRPercent"))->SetAsFloat(CostAllocation[0]);
            if (yearPCID > 0)
                rec->FieldByName(QStringLiteral("YearPCID"))->SetAsInteger(yearPCID);
            Put(rec, "CostUnit", costUnit);
            if (Kind == wkMachinery) {
                rec->FieldByName(QStringLiteral("MachOpID"))->SetAsInteger(MachOpID);
                Put(rec, "CostUnitID", d.CostUnitID);
                Put(rec, "CostPackID", d.CostPackID);
            } else {
                Put(rec, "CostUnitID", IntOf(Rows, "CostUnitID"));
                Put(rec, "CostPackID", IntOf(Rows, "CostPackID"));
            }
            if (linkID > 0)
                rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
            rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(IntOf(Rows, "Applied") != 0);
            rec->Post();
            PadWizGlobals::SaveYearPercent(CostAllocation, yearPCID, QLatin1String(kind.Source), areaCost);
            PadWizGlobals::SaveAreaMapDataLinks(kind.RecsID, linkID, Area);
            const double factor = byHarvest ? harvestShare : Share;
            PadGlobals::InsertLabrRecs(IntOf(Rows, "WorkRecsKey"), workKey, factor);
            PadGlobals::InsertLabrRecs(IntOf(Rows, "ContractRecsKey"), contractKey, factor);
            PadGlobals::InsertLabrRowDetails(IntOf(Rows, "WorkRecsKey"), workKey);
            PadGlobals::InsertLabrRowDetails(IntOf(Rows, "ContractRecsKey"), contractKey);
        }
    });
}

} // namespace PanelPost
