/*
 * Writes the rows entered on a wizard or job editor page as stored records, by running through the
 * job's areas and, within each area, through the page's rows. A shared runner supplies each area's
 * share of the job, brings the costs and diary up to date after the area's records are posted, and
 * turns an error into a false result. The posting functions fill in their own fields, and after
 * each post copy what hangs on the record: year percentages, map links, batch, labour and
 * monitoring rows. Those copies hang on keys drawn before the record is posted.
 */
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
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/ChemPost.h"
#include "vek/entry/HarvPanelCalc.h"
#include "vek/entry/IrriCalc.h"
#include "vek/db/EditOrDelete.h"
#include "vek/entry/PickHarvQtyPerArea.h"
#include "vek/entry/RecordTable.h"
#include "vek/inventory/InvStock.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PABR.h"
#include "vek/records/dbRecs.h"
#include "vek/records/PADiary.h"
#include "vek/db/Version.h"
#include "vek/db/ListRefresh.h"
#include "vek/records/PadOperations.h"
#include "vek/records/VineRows.h"
#include "vek/records/WorkTables.h"
#include "vek/base/Registry.h"

#include <cmath>
#include <memory>

namespace PanelPost {

using namespace RecordTable;

namespace {

// Stands for no key of its own: it fills the batch and dressing keys when none is drawn, and is
// the row key under which HarvestShareOfArea looks up quantities.
constexpr int NoKey = -999;
// The operation for which PostWorkRecsData may split costs by harvested quantity in place of area.
constexpr int HarvestDeliveryOperation = 1151;

// Describes one kind of record for the runner. RecsID chooses the summaries to refresh and the
// kind of map link, Source is the letter handed to SaveYearPercent by the kinds that spread cost
// over seasons, and Routine names the place in the error trap.
struct TKind {
    int ActivityID, RecsID;
    const char *Table, *Source, *Routine;
};
const TKind Fert{7, 5, "FertRecs", "F", "FertPanelPost"};
const TKind Sund{16, 14, "SundRecs", "", "Sundry Panel Post"};
const TKind Mach{12, 10, "MachRecs", "W", "TMachPanelForm.ovWizardPanel1Post()"};
const TKind Manu{9, 6, "ManuRecs", "M", "Manual Task Panel Post"};
const TKind Irri{11, 4, "IrriRecs", "", "TIrriPanelForm.ovWizardPanel1Post()"};
const TKind Pasture{27, 20, "PastureRecsDet", "", "PastureMonitoringForm.Post"};
const TKind Crop{CropPost::SowingActivity, CropPost::SowingRecsID, "CropRecs", "S",
                 "TCropPanelForm.ovWizardPanel1Post()"};

bool ApplyToAll()
{
    // With no hook registered the changes go to every area.
    const PadWizGlobals::TJobEditorHooks &hooks = Registry::Entry<PadWizGlobals::TJobEditorHooks>();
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

// For fields that not every target table has; a missing one is passed over without an error.
void Put(TDataSet *Record, const char *Name, const QVariant &Value)
{
    if (TField *field = Record->FindField(QLatin1String(Name)))
        field->SetValue(Value);
}

// What every record of the pattern starts with.
void StartRecord(TDataSet *Record, const TAreaInfo &Area, int JobNo)
{
    const TWizardData &d = WizardData();
    // Leaves the record in insert state: the caller fills the rest and posts it, and the runner
    // cancels it if an error comes first.
    Record->Append();
    // Comes before the other fields, so the client, season, job and date set below stand whatever
    // the area information wrote.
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
    // The number is stored as typed in all three cases; what differs is the key. DeleteBatchRecs
    // gets the row's own BatchID, the key of the entry, and not NewBatchID. With Required false
    // the caller passes NoKey, which is not stored.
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
    // Without an area list the result is empty; the runner then writes nothing and still reports
    // success.
    QList<const TAreaInfo *> areas;
    const TWizardData &d = WizardData();
    if (d.AreaList)
        for (int i = 0; i < d.AreaList->Count(); ++i)
            areas << d.AreaList->Items(i);
    return areas;
}

int JobNoOf(const TJobNoForArea &JobNoForArea, int Index)
{
    // The caller may give each area its own job number by its index in the area list; without such
    // a function the areas share the wizard's number.
    return JobNoForArea ? JobNoForArea(Index) : WizardData().JobNo;
}

// Runs the per-area pattern: Write for each area (with its index and share), then the area's summaries and diary.
// An error cancels the pending record and goes to the error trap.
// The same, where Write gives the crop code the area's records went under (empty: the area's own).
bool RunPerAreaCode(const TKind &Kind, TDataSet *Rows, TRecordTable &Records,
                    const std::function<QString(int Index, const TAreaInfo &Area, double Share)> &Write)
{
    TWizardData &d = WizardData();
    // Stops bound controls from following the cursor while the rows are read once per area; both
    // ways out switch them on again.
    Rows->DisableControls();
    try {
        dbRecs::TRecsIDSet kinds;
        // One bit is set, so the refresh after each area covers this kind of record. A writer that
        // also changes other kinds must refresh those itself, as SplitSownCropForHay does.
        kinds.set(size_t(Kind.RecsID));
        const QList<const TAreaInfo *> areas = JobAreas();
        for (int index = 0; index < areas.size(); ++index) {
            const TAreaInfo &area = *areas.at(index);
            // The share is taken from the area's worked area within the job's total worked area,
            // with the number of areas passed along; a missing list counts as one.
            const double share = PadWizGlobals::GetAreaShareOfJob(area.WorkedArea, d.TotalWorkedArea,
                                                                   d.AreaList ? d.AreaList->Count() : 1);
            // Write posts the area's records before the summaries are worked out, as those are
            // built from what is stored.
            const QString code = Write(index, area, share);
            PadWizGlobals::UpdateCostsAndDiaryForRecord(Kind.ActivityID, area.PdkID, d.Year, true, kinds,
                                                        area.WorkedArea, code.isEmpty() ? area.CropCode : code,
                                                        d.TheDate);
        }
        Rows->EnableControls();
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Rows->EnableControls();
        // A record still being inserted or edited would stay pending in the table, so it is
        // cancelled here. Records posted before the error are left as they are, and false tells
        // the caller that the run stopped part way.
        TDataSet *rec = Records.DataSet;
        if (rec && (rec->State() == dsInsert || rec->State() == dsEdit))
            rec->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), rec, QLatin1String(Kind.Routine));
        return false;
    }
}

bool RunPerArea(const TKind &Kind, TDataSet *Rows, TRecordTable &Records,
                const std::function<void(int Index, const TAreaInfo &Area, double Share)> &Write)
{
    // Adapts a writer that has no crop code to report: the empty string makes the runner use the
    // area's own code.
    return RunPerAreaCode(Kind, Rows, Records, [&](int Index, const TAreaInfo &Area, double Share) {
        Write(Index, Area, Share);
        return QString();
    });
}

// Whether the work monitoring rows hold readings under a harvest row's key.
bool HasReadings(int RowKey)
{
    // Keys below 1 mean the row has no readings, and the work table is not queried for them.
    return RowKey >= 1 && dbUtil::GetSQLIntegerEx(
                              QStringLiteral("SELECT COUNT(*) FROM HarvRecsMonWork WHERE HarvRecsKey = %1").arg(RowKey),
                              0, dbUtil::CurrentWorkAlias) > 0;
}

// A harvest record's monitoring key and map link, each cleared when not above 0.
void PutKeys(TDataSet *Record, int HarvRecsKey, int LinkID)
{
    const std::pair<const char *, int> keys[] = {{"HarvRecsKey", HarvRecsKey}, {"MapId", LinkID}};
    for (const auto &[name, value] : keys)
        if (value >= 1)
            Record->FieldByName(QLatin1String(name))->SetAsInteger(value);
        else
            Record->FieldByName(QLatin1String(name))->Clear();
}

bool HasLetter(TDataSet *Rows, TWorkKind Kind, QChar Letter)
{
    // Machinery rows have four cost types, manual rows two; asking for the machinery fields on a
    // manual row is avoided here. One match is enough.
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
    // Splitting a mix needs both the company setting and a function that lists the constituents;
    // otherwise the mix is stored as one record under its MixID.
    const bool byConstituent = CompanySettings::IsPemberlo() && Constituents;
    return RunPerArea(Fert, Rows, records, [&](int Index, const TAreaInfo &Area, double Share) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            // Drawn once per row and shared by the row's constituent records, as are the batch key
            // and the map link below.
            const int yearPCID = PadWizGlobals::GetYearAllocIDForPercents(CostAllocation);
            const bool required = InvStock::IsBatchNoEntryRequired(InvStock::ikFertiliser, QString());
            // A key is drawn even when no batch number was typed; PutBatch then leaves it out of
            // the record.
            const int batchID = required ? Formulae::GetNextPrimaryID() : NoKey;
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(Fert.RecsID, Area);
            const int mixID = IntOf(Rows, "MixID");
            // One record of the row's own values, or one per constituent of its mix.
            QList<TMixConstituent> parts;
            if (byConstituent && mixID > 0)
                parts = Constituents(mixID);
            // An empty list also comes back for a mix without constituents; the row is then
            // written whole. The single part of 100 per cent lets the loop below serve both cases.
            const bool whole = parts.isEmpty();
            if (whole)
                parts.append({IntOf(Rows, "ConID"), 100, IntOf(Rows, "ApplUnits")});
            for (const TMixConstituent &part : parts) {
                // A row of 200 units per area with a 40 per cent constituent gives 200 x 0.4 = 80
                // for that part, after the rate is converted from the row's unit to the
                // constituent's.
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
                // With a row total of 1000, a share of 0.25 and an undivided row, areaCost is 250;
                // at 60 per cent for the entry season the record keeps 150.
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
                // Takes the area's cost before the season split, 250 in the example above, since
                // the percentages are applied to the full cost.
                PadWizGlobals::SaveYearPercent(CostAllocation, yearPCID, QLatin1String(Fert.Source), areaCost);
            }
            // Saved once per row after its records, which carry the same link.
            PadWizGlobals::SaveAreaMapDataLinks(Fert.RecsID, linkID, Area);
            // The records of the row share one batch key, so the batch rows are copied once,
            // outside the constituent loop. The job number is read back from the record just
            // posted, where the dataset still stands.
            if (required && CopiesBatchRows(Area, !IsSpaceOrEmpty(TextOf(Rows, "BatchNo"))))
                PadGlobals::InsertBatchRecs(IntOf(Rows, "BatchID"), batchID, rec->FieldByName(QStringLiteral("JobNo"))->AsInteger());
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
            // The quantity is a total for the job, so it is divided by share before a rate can be
            // found: 100 units at a share of 0.25 are 25, and over a worked area of 5 the rate is
            // 5.
            const double quantity = FloatOf(Rows, "Quantity") * Share;
            StartRecord(rec, Area, job);
            rec->FieldByName(QStringLiteral("ConID"))->SetAsInteger(IntOf(Rows, "ConId"));
            // Cost is the price and is copied whole, while the total cost is multiplied by the
            // share.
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
                PadGlobals::InsertBatchRecs(IntOf(Rows, "BatchID"), batchID, rec->FieldByName(QStringLiteral("JobNo"))->AsInteger());
        }
    });
}

bool PostIrriRecsData(TDataSet *Rows, const TIrriPostState &State, const TJobNoForArea &JobNoForArea)
{
    TRecordTable records(QLatin1String(Irri.Table));
    const TWizardData &d = WizardData();
    // Reads Hours and UnitID from the row the cursor is on at the time of the call, so it must be
    // called inside the row loop. Null asks for the sum over the job's areas.
    const auto emitters = [&](const TAreaInfo *Only) {
        return IrriCalc::SumEmitterOutput(*d.AreaList, Only, FloatOf(Rows, "Hours"), IntOf(Rows, "UnitID"),
                                          State.PumpOutput);
    };
    return RunPerArea(Irri, Rows, records, [&](int Index, const TAreaInfo &Area, double Share) {
        // In valve mode an area without a valve gets no record; the runner still refreshes its
        // summaries.
        if (State.ValveMode && Area.ValveID < 1)
            return;
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            // A row without a pump is an unfinished line and is left out.
            if (IntOf(Rows, "PumpID") <= 0)
                continue;
            double f = Share;
            if (State.ValveMode) {
                if (IntOf(Rows, "ValveID") != Area.ValveID)
                    continue;
                // In valve mode the split follows emitters and not area: 200 of a valve's 800
                // emitters give 0.25, so a total output of 40 becomes 10. A quotient of 0 counts
                // as the whole, so that output and cost are not lost.
                f = Global::SafeDivide(Area.Emitters, FloatOf(Rows, "TotalValveEmmiters"));
                if (f == 0)
                    f = 1;
            }
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(Irri.RecsID, Area);
            StartRecord(rec, Area, job);
            const int unit = IntOf(Rows, "UnitID");
            double output = FloatOf(Rows, "Output"), total = FloatOf(Rows, "TotOp") * f;
            double depth = FloatOf(Rows, "AppRate"), cost = FloatOf(Rows, "TotCst") * f;
            // The area's own emitters replace the split worked out above, for output, total, depth
            // and cost alike.
            if (State.EmitterPerArea) {
                const IrriCalc::TEmitterOutput own = emitters(&Area);
                const IrriCalc::TEmitterOutput all = emitters(nullptr);
                output = own.PerEmitter;
                total = own.Total;
                // The depth is worked out again from the area's own volume and worked area, as the
                // row's depth holds for the whole job.
                depth = IrriCalc::CalcAppliedDepth(IntOf(Rows, "PumpID"), unit, Area.WorkedArea, own.Total);
                double g = 1;
                // The cost follows the emitter output: 300 of a job's 1200 give 0.25, so a cost of
                // 80 becomes 20. The test below turns zero and not-a-number into 1, the full cost.
                if (all.Total > 0)
                    g = own.Total / all.Total;
                if (!(g > 0))
                    g = 1;
                cost = FloatOf(Rows, "TotCst") > 0 ? FloatOf(Rows, "TotCst") * g : 0;
            }
            int storedUnit = unit;
            if (State.ValveMode) {
                int entry = 0, display = 0;
                double entryScale = 1, displayScale = 1;
                // The two unit IDs come back through the reference arguments. Output and total are
                // converted from the entry unit to the display unit, and storedUnit has to follow
                // them or the record would name the wrong unit. The depth is no volume and stays
                // as it is.
                PadWizGlobals::GetIrrigationUnitConversion(false, entry, entryScale, displayScale, display);
                output = Units::UnitConvert(entry, display, output);
                total = Units::UnitConvert(entry, display, total);
                storedUnit = display;
                rec->FieldByName(QStringLiteral("ValveID"))->SetAsInteger(IntOf(Rows, "ValveID"));
            }
            rec->FieldByName(QStringLiteral("PumpID"))->SetAsInteger(IntOf(Rows, "PumpID"));
            rec->FieldByName(QStringLiteral("Hours"))->SetAsFloat(FloatOf(Rows, "Hours"));
            rec->FieldByName(QStringLiteral("UnitID"))->SetAsInteger(storedUnit);
            rec->FieldByName(QStringLiteral("Output"))->SetAsFloat(output);
            rec->FieldByName(QStringLiteral("TotOp"))->SetAsFloat(total);
            rec->FieldByName(QStringLiteral("AppRate"))->SetAsFloat(depth);
            rec->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(cost);
            rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(IntOf(Rows, "Applied") != 0);
            if (linkID > 0)
                rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
            rec->Post();
            PadWizGlobals::SaveAreaMapDataLinks(Irri.RecsID, linkID, Area);
        }
    });
}

bool PostPastureRecsData(TDataSet *Quality, TDataSet *Species, const TJobNoForArea &JobNoForArea)
{
    Quality->First();
    // Without a quality row there is nothing to hang the species on, so nothing is written and the
    // post counts as done.
    if (Quality->IsEmpty())
        return true;
    TRecordTable records(QStringLiteral("PastureRecs"));
    TRecordTable details(QLatin1String(Pasture.Table));
    // The runner walks the species rows and watches the detail table; the quality record is the
    // parent, written once per area from the one current row.
    return RunPerArea(Pasture, Species, details, [&](int Index, const TAreaInfo &Area, double) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        rec->Append();
        // Copies the readings by field name, leaving out AutoRecID so that the new record does not
        // take the work row's key. The assignments that follow replace the copied client, job,
        // paddock, date and season.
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
        // The detail rows carry the client and job number and no paddock, so JobNo is what ties
        // them to the quality record above.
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

namespace {

// The condition of an area's crop: its paddock, season and code, under the budget in budget mode.
QString AreaCropWhere(const TAreaInfo &Area, const QString &Table)
{
    // The clause opens with its own WHERE, so callers append it straight after the SET or table
    // name and add further conditions with AND.
    QString where = Global::GetPdkYearCropWhereClause(Area.PdkID, Area.Year, Area.CropCode, true);
    // The budget table holds rows of several budgets, so its statements must also be limited to
    // the current one. An empty table name, as MoveMainCrop passes for the record tables, skips
    // this.
    if (Table.endsWith(QLatin1String("_Budget"), Qt::CaseInsensitive))
        where += QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID);
    return where;
}

QString CropStatsTable()
{
    return PABR::InBudgetMode() ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
}

// Used for both the sowing record and the crop summary. The numeric fields go through Put and may
// be absent from a table; the two flags must exist in both.
void PutSeedDetails(TDataSet *Record, const CropPost::TSeedDetails &Seed)
{
    Put(Record, "SeedEstablishmentRate", Seed.EstRate);
    Put(Record, "SeedWeight", Seed.SeedWeight);
    Put(Record, "SeedWeightScale", Seed.WeightScale);
    Put(Record, "Germination", Seed.Germination);
    Put(Record, "SeedFieldLossPerc", Seed.FieldLossPerc);
    Put(Record, "SoilMoisture", Seed.SoilMoisture);
    Record->FieldByName(QStringLiteral("SeedGraded"))->SetAsBoolean(Seed.Graded);
    Record->FieldByName(QStringLiteral("SeedInoculation"))->SetAsBoolean(Seed.Inoculated);
}

// The job editor changed the main crop's variety: the summary and, when asked, the old crop's monitoring and
// harvest records of the area follow.
void MoveMainCrop(const TAreaInfo &Area, int CropID, int VarietyID, const TCropPostState &State)
{
    // CropID and VarietyID are set together, and the old pair is added to the condition, so rows
    // of another crop or variety under the same paddock, season and code are not touched.
    const QString set = QStringLiteral(" SET CropID = %1, VarietyID = %2 ").arg(CropID).arg(VarietyID);
    const QString old = QStringLiteral(" AND (CropID = %1) AND (VarietyID = %2) ")
                            .arg(State.OrigMainCropID)
                            .arg(State.OrigMainVarietyID);
    const QString table = CropStatsTable();
    dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE ") + table + set + AreaCropWhere(Area, table) + old,
                           dbUtil::CurrentDataAlias);
    // The summary has moved by now; the records of the old crop follow only when the user of the
    // state asked for it.
    if (!State.OldCropHasRecords)
        return;
    // An error here is shown and goes no further, so the posting of the sowing records continues.
    try {
        for (const char *records : {"HarvRecs", "HarvRecsOther", "CMonRecs"})
            dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE ") + QLatin1String(records) + set +
                                       AreaCropWhere(Area, QString()) + old,
                                   dbUtil::CurrentDataAlias);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TCropPanelForm.ovWizardPanel1Post() : Unable "
                                                                       "to update change of Crop Variety"));
    }
}

// A perennial crop without a current planting of its variety on the paddock gets one, of the paddock's arable area.
void EnsurePlanting(TAreaInfo &Area, int CropID, int VarietyID, TCropPostState &State)
{
    // A planting counts as current while RetiredYear is null. One that was retired does not match,
    // and the paddock then gets a new planting.
    const int found = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT AutoRecID FROM PerennialCrops WHERE (PdkID = %1) "
                                                             "AND (CropID = %2) AND (VarietyID = %3) AND (RetiredYear "
                                                             "IS NULL) ")
                                                  .arg(Area.PdkID)
                                                  .arg(CropID)
                                                  .arg(VarietyID),
                                              0, dbUtil::CurrentDataAlias);
    if (found > 0) {
        Area.PerennialID = found;
        return;
    }
    // The key goes into the area first and into the insert from there, so WriteMainCropStats can
    // later store the same key in the summary.
    Area.PerennialID = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PerennialCrops (ClientID, AutoRecID, PdkID, CropID, VarietyID, "
                                        "Area, CropYear) VALUES (:ClientID, :AutoRecID, :PdkID, :CropID, :VarietyID, "
                                        ":Area, :CropYear)"),
                         {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                          {QStringLiteral("AutoRecID"), Area.PerennialID},
                          {QStringLiteral("PdkID"), Area.PdkID},
                          {QStringLiteral("CropID"), CropID},
                          {QStringLiteral("VarietyID"), VarietyID},
                          {QStringLiteral("Area"), Area.AArea},
                          {QStringLiteral("CropYear"), WizardData().Year}});
    // A new planting must also replace the crop and the planting named in the summary;
    // WriteMainCropStats reads both flags.
    State.ReplaceCropVariety = true;
    State.ReplacePerennial = true;
}

// The main crop's summary row, made when missing, with the seed details and the replaced crop or planting.
void WriteMainCropStats(const TAreaInfo &Area, TDataSet *Rows, int DataLinkID, const TCropPostState &State)
{
    // Called after EnsurePlanting for the same row, since it reads the planting key and the
    // replace flags left there.
    const int cropID = IntOf(Rows, "CropId"), varietyID = IntOf(Rows, "VarietyId");
    if (!CropStatsCosts::MakeCropStatsRec(Area.PdkID, WizardData().Year, Area.CropCode, cropID, varietyID,
                                          Area.CropArea, -1, true))
        throw Exception(QStringLiteral("TCropPanelForm.ovWizardPanel1Post() - Unable to make CropStats record!"));
    const QString table = CropStatsTable();
    // The summary is opened again with AreaCropWhere, so in budget mode the row edited is the one
    // of the current budget.
    std::unique_ptr<TovQuery> stats = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM ") + table + AreaCropWhere(Area, table), dbUtil::ooLive | dbUtil::ooReRaise);
    if (stats->IsEmpty())
        throw Exception(QStringLiteral("TCropPanelForm.ovWizardPanel1Post() - Unable to read CropStats record!"));
    stats->Edit();
    if (State.ReplaceCropVariety) {
        stats->FieldByName(QStringLiteral("CropID"))->SetAsInteger(cropID);
        stats->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(varietyID);
        if (State.ReplacePerennial) {
            // The value -1 means that the area has no planting, so the link is cleared and not
            // stored.
            if (Area.PerennialID == -1)
                stats->FieldByName(QStringLiteral("PerennialID"))->Clear();
            else
                stats->FieldByName(QStringLiteral("PerennialID"))->SetAsInteger(Area.PerennialID);
        }
    }
    PutSeedDetails(stats.get(), State.Seed);
    if (DataLinkID > 0)
        stats->FieldByName(QStringLiteral("MapID"))->SetAsInteger(DataLinkID);
    stats->Post();
}

// The seed lines typed for the job (Orbanvale) become the job's SeedRecs.
void SaveSeedLines(int JobNo, double Area)
{
    // The statement has no condition: the work table holds the lines of this job alone, and each
    // of them takes its client, number and area.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE SeedRecsWork SET ClientID = %1, JobNo = %2, Area = %3")
                            .arg(AppContext::CurrentClientID)
                            .arg(JobNo)
                            .arg(dbUtil::FloatToSQL(Area)));
    // When a job is edited its earlier lines are still stored under the same number; they go
    // first, or the copy would double them.
    if (WizardData().EditMode)
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM SeedRecs WHERE SeedRecs.JobNo = %1").arg(JobNo),
                               dbUtil::CurrentDataAlias);
    dbUtil::CopyRecords(dbUtil::CurrentWorkAlias, QStringLiteral("SELECT SeedRecsWork.* FROM SeedRecsWork"), 0,
                        dbUtil::CurrentDataAlias,
                        QStringLiteral("SELECT SeedRecs.* FROM SeedRecs WHERE SeedRecs.JobNo = %1").arg(JobNo), 0,
                        QString());
}

// The data-entry map's areas of the paddock take the code the sowing gave it.
void UpdateMapAreaCodes(const TAreaInfo &Area)
{
    dbUtil::DebugLog(QStringLiteral("TCropPanelForm.ovWizardPanel1Post()"),
                     QStringLiteral("Updating matching MapAreaInfo CropCodes to \"%1\"").arg(Area.CropCode));
    // Both lists are optional. A paddock may be in a list more than once, and each of its entries
    // takes the code, so the search does not stop at the first match.
    TWizardData &d = WizardData();
    for (TAreaList *list : {d.MapAreaInfo.get(), d.SubAreaAreaInfo.get()})
        if (list)
            for (int i = 0; i < list->Count(); ++i)
                if (list->Items(i)->PdkID == Area.PdkID)
                    list->Items(i)->CropCode = Area.CropCode;
}

} // namespace

bool PostCropRecsData(TDataSet *Rows, const PadWizGlobals::TYearPercents &CostAllocation, TCropPostState &State,
                      const TJobNoForArea &JobNoForArea)
{
    TRecordTable records(QLatin1String(Crop.Table));
    TWizardData &d = WizardData();
    const PABR::TPABRContext &pabr = PABR::Context();
    const bool budget = pabr.CurrentPABRMode == 3;
    if (State.SeedDetailsEnabled)
        dbUtil::ExecWorkSQL(QStringLiteral("UPDATE CropRecsSeedDressings SET RateConverted = NULL"));
    // The typed seed lines belong to the job and not to an area, so the first main crop row saves
    // them and later areas pass them by.
    bool seedLinesSaved = false;
    return RunPerArea(Crop, Rows, records, [&](int Index, const TAreaInfo &ConstArea, double) {
        // The existing-crop test left its codes and plantings on the job's own areas.
        TAreaInfo &area = const_cast<TAreaInfo &>(ConstArea);
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            const bool main = IntOf(Rows, "MainCrop") != 0;
            const int cropID = IntOf(Rows, "CropId"), varietyID = IntOf(Rows, "VarietyId");
            // Runs when the job editor changed the crop or variety of the main row, outside a
            // budget conversion, on actual records or in budget mode. It comes before the new
            // record and summary are written, as it finds the old rows by the original crop and
            // variety.
            if (main && d.EditMode && pabr.PABRConversion == 0 && (pabr.CurrentPABRID == 0 || budget) &&
                (cropID != State.OrigMainCropID || varietyID != State.OrigMainVarietyID))
                MoveMainCrop(area, cropID, varietyID, State);

            const int yearPCID = PadWizGlobals::GetYearAllocIDForPercents(CostAllocation);
            const bool required = InvStock::IsBatchNoEntryRequired(InvStock::ikSeed, QString());
            const int batchID = required ? Formulae::GetNextPrimaryID() : NoKey;
            // Links the new sowing record to its dressings: the record stores it as
            // SeedDressingsKey, and the work rows are renumbered to it further down.
            const int dressingKey = State.SeedDetailsEnabled ? Formulae::GetNextPrimaryID() : NoKey;
            // The record's own map link; the area's link stays, as the objects to link are found through it.
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(Crop.RecsID, area);

            const int plantUnits = IntOf(Rows, "PlantUnits");
            // The price is per SeedCostUnit, so converting it in the direction from plant unit to
            // cost unit gives the price per plant unit: 500 a tonne with seed measured in
            // kilograms is 0.5 a kilogram.
            const double price = Units::UnitConvert(plantUnits, IntOf(Rows, "SeedCostUnit"), FloatOf(Rows, "Cost"));
            const double rate = CropPost::SowRatePerAreaUnit(FloatOf(Rows, "SowRate"), IntOf(Rows, "PlantUnitsPer"));
            // At 0.5 a kilogram, 80 kilograms per area unit and 20 area units worked the total is
            // 800; if the entry season carries 75 per cent, TotCst below is 600.
            const double total = Global::RoundToDecimals(2, price * rate * area.WorkedArea);

            // Must come before the record is filled, as it may give the area a new planting key,
            // which the summary then stores.
            if (PadGlobals::IsPerennialCropID(cropID))
                EnsurePlanting(area, cropID, varietyID, State);

            rec->Append();
            // Brings over the page's fields in one go. The assignments after it are needed to put
            // the area, client, season, job and shares of this record in place of the copied
            // values.
            dbUtil::CopyRecordFields(Rows, rec, QString());
            AreaInfo::WriteAreaInfoToRecord(area, rec, true);
            rec->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
            rec->FieldByName(QStringLiteral("Year"))->SetAsString(d.Year);
            rec->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
            rec->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(d.TheDate);
            rec->FieldByName(QStringLiteral("CropId"))->SetAsInteger(cropID);
            rec->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(varietyID);
            rec->FieldByName(QStringLiteral("Area"))->SetAsFloat(area.CropArea);
            rec->FieldByName(QStringLiteral("WorkedArea"))->SetAsFloat(area.WorkedArea);
            rec->FieldByName(QStringLiteral("Cost"))->SetAsFloat(FloatOf(Rows, "Cost"));
            rec->FieldByName(QStringLiteral("TotCst"))
                ->SetAsFloat(Global::RoundToDecimals(2, CostAllocation[0] / 100 * total));
            rec->FieldByName(QStringLiteral("YrPercent"))->SetAsFloat(CostAllocation[0]);
            if (yearPCID > 0)
                rec->FieldByName(QStringLiteral("YearPCID"))->SetAsInteger(yearPCID);
            rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(IntOf(Rows, "Applied") != 0);
            PutSeedDetails(rec, State.Seed);
            PutBatch(rec, Rows, required, batchID);
            if (State.SeedDetailsEnabled)
                rec->FieldByName(QStringLiteral("SeedDressingsKey"))->SetAsInteger(dressingKey);
            rec->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
            PABR::SetRecordPABRID(rec, PABR::NoPABRID);
            if (linkID >= 1)
                rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
            else
                rec->FieldByName(QStringLiteral("MapId"))->Clear();
            // What follows needs the record in place: the batch rows read its job number back, and
            // the map links and year percentages refer to keys it now holds.
            rec->Post();

            if (required && CopiesBatchRows(area, !IsSpaceOrEmpty(TextOf(Rows, "BatchNo"))))
                PadGlobals::InsertBatchRecs(IntOf(Rows, "BatchID"), batchID, rec->FieldByName(QStringLiteral("JobNo"))->AsInteger());

            if (main) {
                // The summary is written for actual records, or in budget mode for the two
                // conversion values named here; other modes leave the summaries alone.
                if (pabr.CurrentPABRID == 0 || (budget && (pabr.PABRConversion == 0 || pabr.PABRConversion == 5)))
                    WriteMainCropStats(area, Rows, linkID, State);
                if (CompanySettings::IsOrbanvale() && !seedLinesSaved) {
                    seedLinesSaved = true;
                    SaveSeedLines(job, area.CropArea);
                }
                // The area typed in the job editor also goes to the paddock's group rows, for
                // actual records outside a conversion.
                if (d.EditMode && pabr.PABRConversion == 0 && pabr.CurrentPABRID == 0)
                    dbUtil::ExecSQLOnAlias(
                        QStringLiteral("UPDATE PdkGroups SET Area = %1").arg(dbUtil::FloatToSQL(area.CropArea)) +
                            Global::GetPdkYearCropWhereClause(area.PdkID, area.Year, area.CropCode, true),
                        dbUtil::CurrentDataAlias);
            }
            // Gets the cost of all seasons, the 800 of the example above, while the record holds
            // the entry season's part.
            PadWizGlobals::SaveYearPercent(CostAllocation, yearPCID, QLatin1String(Crop.Source), total);
            PadWizGlobals::SaveAreaMapDataLinks(Crop.RecsID, linkID, area);
            UpdateMapAreaCodes(area);

            if (State.SeedDetailsEnabled) {
                // The work dressings keep the row's SeedDressingsKey in their JobNo field, which
                // is why the query below selects by JobNo with this key.
                const int workKey = IntOf(Rows, "SeedDressingsKey");
                // Brings the dressing amounts in line with the sowing rate before they are read.
                // False abandons the whole post through the runner's error path.
                if (!CropPost::UpdateSeedDressingsWorkRecs(workKey, dressingKey, plantUnits, rate,
                                                           PadWizGlobals::GetJobTotalArea()))
                    throw EAbort();
                std::unique_ptr<TovQuery> dressings = dbUtil::OpenWorkQueryEx(
                    QStringLiteral("SELECT CropRecsSeedDressings.* FROM CropRecsSeedDressings WHERE JobNo = %1")
                        .arg(workKey),
                    dbUtil::ooReRaise);
                // The dressings are stored as chemical records for this one area and under the
                // same job, with the same split over the seasons. An empty set is no error: the
                // seed then has no dressing.
                if (!dressings->IsEmpty() &&
                    !ChemPanel::PostChemRecsData(dressings.get(), CostAllocation, ChemPanel::SeedDressingPostOptions,
                                                 &area, job))
                    throw EAbort();
            }
        }
    });
}

double HarvestShareOfArea(TWorkKind Kind, const QString &AreaKey, double CostUnit, double HarvestUnits)
{
    // The quantities are those entered for the job and stored under NoKey, not under the key of a
    // harvest row.
    double quantity = PickHarvQtyPerArea::GetAllocatedQty(NoKey, AreaKey);
    // A manual row may cover another quantity than the job harvested, so the area's part is
    // brought to the row's scale: with 200 harvested, 50 of it from this area and a row for 100,
    // the part becomes 50 x 100 / 200 = 25. The tolerance leaves equal figures unscaled.
    if (Kind == wkManual && std::fabs(CostUnit - HarvestUnits) > 1e-6)
        quantity *= Global::SafeDivide(CostUnit, HarvestUnits);
    // The same helper that shares by area is used with quantities: 25 out of 100 in the example
    // above.
    return PadWizGlobals::GetAreaShareOfJob(quantity, CostUnit);
}

bool PostWorkRecsData(TWorkKind Kind, TDataSet *Rows, const PadWizGlobals::TYearPercents &CostAllocation, int MachOpID,
                      const TJobNoForArea &JobNoForArea)
{
    // Two names that differ in one capital: Kind is the sort of work, kind the description of its
    // table.
    const TKind &kind = Kind == wkMachinery ? Mach : Manu;
    TRecordTable records(QLatin1String(kind.Table));
    const TWizardData &d = WizardData();
    const bool harvestDelivery = d.Operation && d.Operation->OperationID == HarvestDeliveryOperation;
    return RunPerArea(kind, Rows, records, [&](int Index, const TAreaInfo &Area, double Share) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        // The key under which the area's harvested quantity was allocated; paddock, season and
        // crop code must be the same as when it was entered.
        const QString areaKey = PickHarvQtyPerArea::AreaKey(Area.PdkID, d.Year, Area.CropCode);
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            // Two new keys per record, one for its own labour and one for contract labour. The
            // record stores them, and the labour rows copied after the post are given the same
            // ones.
            const int workKey = Formulae::GetNextPrimaryID();
            const int contractKey = Formulae::GetNextPrimaryID();
            const int yearPCID = PadWizGlobals::GetYearAllocIDForPercents(CostAllocation);
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(kind.RecsID, Area);
            const double costUnit = FloatOf(Rows, "CostUnit");
            // Three things are needed for the harvest split: the delivery operation, a quantity
            // above 0 to divide by, and at least one cost of type H. Otherwise costs go by area.
            const bool byHarvest = harvestDelivery && costUnit > 0 && HasLetter(Rows, Kind, u'H');
            const double harvestShare = byHarvest ? HarvestShareOfArea(Kind, areaKey, costUnit, d.HarvestUnits) : 0;
            // The row's cost per area unit. On a manual row OHeads and Fuel take part in the sum
            // as well, though the record stores only Labour and Contract for it.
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
            // Components are scaled one by one: in a harvest split, those of type H take the
            // harvest share and the others are stored as entered. Labour of 10 at a share of 0.3
            // is stored as 3.
            for (const TComponent &c : components) {
                double value = FloatOf(Rows, c.Field);
                if (byHarvest &&
                    TextOf(Rows, c.Letter).trimmed().compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0)
                    value *= harvestShare;
                rec->FieldByName(QLatin1String(c.Field))->SetAsFloat(value);
            }
            // By area, a cost of 20 over 12 area units is 240; by harvest, 20 over a job of 100
            // units at a share of 0.3 is 600. The record keeps the entry season's percentage of
            // that.
            rec->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(areaCost * CostAllocation[0] / 100);
            rec->FieldByName(QStringLiteral("WorkRecsKey"))->SetAsInteger(workKey);
            rec->FieldByName(QStringLiteral("ContractRecsKey"))->SetAsInteger(contractKey);
            rec->FieldByName(QStringLiteral("YRPercent"))->SetAsFloat(CostAllocation[0]);
            if (yearPCID > 0)
                rec->FieldByName(QStringLiteral("YearPCID"))->SetAsInteger(yearPCID);
            Put(rec, "CostUnit", costUnit);
            if (Kind == wkMachinery) {
                // A machinery job has one cost unit and pack, taken from the wizard data, while
                // manual rows carry their own.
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
            // The labour rows are scaled by the same share as the cost, so the hours or amounts
            // copied for the areas follow the split chosen for the row.
            const double factor = byHarvest ? harvestShare : Share;
            // Copies from the keys of the work row to those of the posted record; the row details
            // go after the labour rows, for both pairs of keys.
            PadGlobals::InsertLabrRecs(IntOf(Rows, "WorkRecsKey"), workKey, factor);
            PadGlobals::InsertLabrRecs(IntOf(Rows, "ContractRecsKey"), contractKey, factor);
            PadGlobals::InsertLabrRowDetails(IntOf(Rows, "WorkRecsKey"), workKey);
            PadGlobals::InsertLabrRowDetails(IntOf(Rows, "ContractRecsKey"), contractKey);
        }
    });
}

bool PostHarvRecsData(TDataSet *Rows, THarvPostState &State, const TJobNoForArea &JobNoForArea)
{
    static const TKind Harv{14, 7, "HarvRecs", "H", "THarvPanelForm.ovWizardPanel1Post()"};
    TRecordTable records(QLatin1String(Harv.Table));
    const TWizardData &d = WizardData();
    // Read once before the run, so each area is treated by the same answer.
    const bool applyToAll = ApplyToAll();
    const bool ok = RunPerArea(Harv, Rows, records, [&](int Index, const TAreaInfo &Area, double) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        const QString areaKey = PickHarvQtyPerArea::AreaKey(Area.PdkID, d.Year, Area.CropCode);
        // Numbers the loads of one area from 1. It counts every row, with or without a receipt, so
        // a row's default number is its position: with a receipt typed on the first row alone, the
        // second becomes 2.
        int load = 1;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            const int key = Formulae::GetNextPrimaryID();
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(Harv.RecsID, Area);
            StartRecord(rec, Area, job);
            // Set after StartRecord, so 0 stands whatever the area information wrote there.
            rec->FieldByName(QStringLiteral("Area"))->SetAsFloat(0);
            const double rowTime = FloatOf(Rows, "TheTime");
            // A row without a time of its own takes the job's time.
            rec->FieldByName(QStringLiteral("TheTime"))->SetAsDateTime(rowTime > 0 ? rowTime : d.TheTime);
            rec->FieldByName(QStringLiteral("Class"))->SetAsString(TextOf(Rows, "Class"));
            QString receipt = TextOf(Rows, "Receipt");
            // Null and empty differ here: a receipt that was not entered gets the load number, one
            // left as empty text stays empty, except for cotton, which stores a marker in its
            // place.
            if (Rows->FieldByName(QStringLiteral("Receipt"))->IsNull())
                receipt = QString::number(load);
            ++load;
            if (State.Cotton && receipt.isEmpty())
                receipt = QStringLiteral("<none>");
            rec->FieldByName(QStringLiteral("Receipt"))->SetAsString(receipt);

            // When the harvest is split, the area's part comes from the allocation kept under this
            // row's key; without a split the row's quantity is used as it stands.
            const double quantity = State.SplitByArea
                                        ? PickHarvQtyPerArea::GetAllocatedQty(IntOf(Rows, "HarvQtyPerAreaKey"), areaKey)
                                        : FloatOf(Rows, "TotUnits");
            const int packID = IntOf(Rows, "PackID");
            // The multiplier stays 0 when special units are off or the row has no pack;
            // RecordFigures is given the flag along with it.
            double multiplier = 0;
            if (State.SpecialHarvestUnits && packID >= 1)
                multiplier = Units::GetPackageMultiples(packID);
            HarvPanelCalc::TRecordFigures row;
            row.TotCottonUnits = FloatOf(Rows, "TotCottonUnits");
            row.UnitPrice = FloatOf(Rows, "UnitPrice");
            row.UnitPriceLint = FloatOf(Rows, "UnitPriceLint");
            row.Discounts = FloatOf(Rows, "Discounts");
            row.Premiums = FloatOf(Rows, "Premiums");
            // The row's prices and cotton units go in as typed and the stored figures come out, so
            // the fields below must be taken from f and not from the row.
            const HarvPanelCalc::TRecordFigures f =
                HarvPanelCalc::RecordFigures(row, quantity, State.SpecialHarvestUnits, multiplier);
            rec->FieldByName(QStringLiteral("PackID"))->SetAsInteger(State.SpecialHarvestUnits ? packID : 0);
            rec->FieldByName(QStringLiteral("UnitPrice"))->SetAsFloat(f.UnitPrice);
            rec->FieldByName(QStringLiteral("UnitPriceLint"))->SetAsFloat(f.UnitPriceLint);
            rec->FieldByName(QStringLiteral("Discounts"))->SetAsFloat(f.Discounts);
            rec->FieldByName(QStringLiteral("Premiums"))->SetAsFloat(f.Premiums);
            rec->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(f.TotUnits);
            rec->FieldByName(QStringLiteral("TotCottonUnits"))->SetAsFloat(f.TotCottonUnits);
            // An empty value clears the destination when none was chosen, in place of storing 0 as
            // if it were a key.
            Put(rec, "HarvDestID", IntOf(Rows, "HarvDestID") > 0 ? QVariant(IntOf(Rows, "HarvDestID")) : QVariant());

            const int rowKey = IntOf(Rows, "HarvRecsKey");
            const bool monitored = HasReadings(rowKey);
            // The key is stored where something hangs on it: monitoring readings or, for cotton,
            // ginning rows. Otherwise PutKeys gets 0 and clears the field.
            PutKeys(rec, monitored || State.Cotton ? key : 0, linkID);
            if (State.Cotton) {
                for (const char *name :
                     {"SeedKg", "SeedPricePerKg", "TrashPricePerKg", "MoteKg", "MotePricePerKg", "GinningCostPerBale"})
                    rec->FieldByName(QLatin1String(name))->SetAsFloat(FloatOf(Rows, name));
                // A new delivery's trash starts as its whole load until the ginning results come in.
                rec->FieldByName(QStringLiteral("TrashKg"))
                    ->SetAsFloat(d.EditMode ? FloatOf(Rows, "TrashKg") : f.TotUnits);
                // Worked out from the stored figures, so it agrees with the quantities in the same
                // record.
                rec->FieldByName(QStringLiteral("TurnOut"))
                    ->SetAsFloat(HarvPanelCalc::TurnOut(f.TotCottonUnits, f.TotUnits));
                const QString oldKey = QString::number(rowKey);
                // The ginning rows of an edited load are moved to its new key. Taking the old key
                // off the list has two effects: the next area does not move them again, and the
                // clean-up after the run does not delete them.
                if (rowKey > 0 && State.LoadedHarvKeys.contains(oldKey)) {
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CottRecs SET HarvRecsKey = :New WHERE (ClientID = "
                                                        ":Client) AND (HarvRecsKey = :Old)"),
                                         {{QStringLiteral("New"), key},
                                          {QStringLiteral("Client"), AppContext::CurrentClientID},
                                          {QStringLiteral("Old"), rowKey}});
                    State.LoadedHarvKeys.removeAll(oldKey);
                }
            }
            rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(IntOf(Rows, "Applied") != 0);
            rec->Post();
            PadWizGlobals::SaveAreaMapDataLinks(Harv.RecsID, linkID, Area);
            // A new job copies the readings of rows that have them; in the job editor they go to
            // the areas the change applies to.
            const bool copyMonitoring = !d.EditMode ? monitored : applyToAll || IsEditedArea(Area);
            if (copyMonitoring)
                PadGlobals::InsertHarvMonRecs(rowKey, key);
        }
    });
    // Only after a complete run: after an error some rows were not reached, and their keys would
    // still be on the list as if their loads had been removed.
    if (ok && State.Cotton) {
        // Ginning rows of loads no longer in the job go with them.
        try {
            for (const QString &key : std::as_const(State.LoadedHarvKeys)) {
                const QString where = QStringLiteral(" WHERE (HarvRecsKey = %1)").arg(key.toInt());
                // The rows are logged before they are deleted, as the log reads them from the
                // table.
                EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(QStringLiteral("CottRecs"),
                                                                  QStringLiteral("SELECT * FROM CottRecs") + where);
                dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM CottRecs") + where, dbUtil::CurrentDataAlias);
            }
        } catch (...) {
        }
        // The handled keys are dropped, so a second post with the same state does not go through
        // them again.
        State.LoadedHarvKeys.clear();
    }
    return ok;
}

int HarvOtherRecsID(int ActivityID)
{
    // Gives the record kind of the three activities that share the HarvRecsOther table, and raises
    // for another activity before anything is written.
    switch (ActivityID) {
    case 1:
        return 13;
    case 8:
        return 11;
    case 10:
        return 12;
    default:
        throw Exception(QStringLiteral("Unknown activity #") + QString::number(ActivityID));
    }
}

QString HarvOtherType(int ActivityID)
{
    static const char *letters[] = {"S", "F", "H"};
    // Goes by way of the record kind, so an unknown activity raises here too: activity 1 gives 13
    // and "S", activity 8 gives 11 and "F", activity 10 gives 12 and "H".
    const int id = HarvOtherRecsID(ActivityID);
    return QLatin1String(letters[id == 13 ? 0 : id == 11 ? 1 : 2]);
}

namespace {

constexpr int HayActivity = 10, HayRecsID = 12, SowingRecsID = 9, SowingActivity = 15;

// A hay cut on part of a sown crop: the sowing record keeps the uncut part of the area and cost, a copy under a
// new crop code the cut part, each with its summary; the new code, or empty when nothing is split (a perennial
// crop, or the whole crop cut).
QString SplitSownCropForHay(const TAreaInfo &Area, int CropID, int VarietyID)
{
    const TWizardData &d = WizardData();
    // This is the shared CropStats query, which other code uses as well. Its SQL text is kept now,
    // and restore puts it back on the early return, at the end and on an error.
    TovQuery *stats = dbRecs::GetRecs()->Query(QStringLiteral("CropStats"));
    const QString savedSQL = stats->SQLText();
    const auto restore = [&] {
        if (stats->State() == dsInsert || stats->State() == dsEdit)
            stats->Cancel();
        stats->Close();
        stats->SetSQL(savedSQL);
    };
    try {
        bool perennial = false;
        double statsArea = 0;
        // Without a summary the crop counts as not perennial and its area is taken from the sowing
        // record.
        if (CropStatsCosts::OpenCropStatsRec(Area.PdkID, Area.Year, Area.CropCode, false)) {
            perennial = IntOf(stats, "PerennialID") > 0;
            statsArea = FloatOf(stats, "Area");
        }
        const PABR::TPABRContext &context = PABR::Context();
        // Outside budget mode the number is 0, so the sowing records are looked for among the
        // actual ones.
        const int pabrID = context.CurrentPABRMode == PABR::ptBudget ? context.CurrentPABRID : 0;
        QString sql = QStringLiteral("SELECT CropRecs.* FROM CropRecs ") +
                      Global::GetPdkYearCropWhereClause(Area.PdkID, Area.Year, Area.CropCode, true);
        dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(pabrID));
        // Opened live because the same query edits the old sowing and appends the new one. The
        // order by AutoRecID makes the earliest record the one that is split when there are
        // several.
        std::unique_ptr<TovQuery> sown =
            dbUtil::OpenQuery(sql + QStringLiteral(" ORDER BY AutoRecID"), dbUtil::ooReRaise | dbUtil::ooLive);
        // A perennial crop may have no sowing record; for any other crop there would be nothing to
        // split, so the post stops.
        if (!perennial && sown->IsEmpty())
            throw Exception(QStringLiteral("Seeding record for crop not found?!"));
        const double cropArea = perennial ? statsArea : FloatOf(sown.get(), "Area");
        const double cut = Area.WorkedArea;
        // The cut part of the crop: 30 worked out of 100 sown gives 0.3. From 1 upwards the whole
        // crop is cut and no second crop is needed; next to nothing is not split either.
        const double share = Global::SafeDivide(cut, cropArea);
        if (perennial || !(share > 1e-6 && share < 1)) {
            restore();
            return QString();
        }
        // The sowing's values are copied before the edit, because the edit changes the record and
        // the append leaves it. The new record is built from these values.
        QList<QPair<QString, QVariant>> kept;
        for (int i = 0; i < sown->Fields().Count(); ++i)
            kept.append({sown->Fields()[i]->FieldName(), sown->Fields()[i]->Value()});
        const auto keptValue = [&kept](const char *Name) {
            for (const auto &[name, value] : kept)
                if (name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
                    return value;
            return QVariant();
        };
        // Taken before either record changes; it becomes the code of the cut part and the result
        // of this function.
        const QString code = PadWizGlobals::GetNextFreeCropCode(Area.PdkID, d.Year, QStringLiteral("A"));
        const double rest = cropArea - cut;
        const TDateTime sownOn = keptValue("TheDate").toDouble();
        const double worked = keptValue("WorkedArea").toDouble(), cost = keptValue("TotCst").toDouble();

        // The old record becomes the uncut part: with 30 of 100 cut and a cost of 1000, area and
        // worked area become 70 and the cost 700.
        sown->Edit();
        sown->FieldByName(QStringLiteral("Area"))->SetAsFloat(rest);
        sown->FieldByName(QStringLiteral("WorkedArea"))->SetAsFloat(worked - cut);
        sown->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(Global::RoundToDecimals(2, cost * (1 - share)));
        sown->Post();
        // The area is set again after the call, so the summary shows the uncut part whether the
        // call made it or found it.
        if (CropStatsCosts::MakeCropStatsRec(Area.PdkID, d.Year, Area.CropCode, CropID, VarietyID, rest, 0, false)) {
            stats->Edit();
            stats->FieldByName(QStringLiteral("Area"))->SetAsFloat(rest);
            stats->Post();
        }

        sown->Append();
        try {
            // AutoRecID is left out so that the copy gets a key of its own; the fields that must
            // differ are set after the loop.
            for (const auto &[name, value] : kept)
                if (name.compare(QLatin1String("AutoRecID"), Qt::CaseInsensitive) != 0)
                    sown->FieldByName(name)->SetValue(value);
            // The new record holds the cut part: in the example above area 30, worked area 100 x
            // 0.3 = 30 and cost 300, so the two costs still add up to 1000.
            sown->FieldByName(QStringLiteral("Area"))->SetAsFloat(cut);
            // The copy gets a job number of its own, so it is a separate sowing job and editing
            // one of the two does not take in the other.
            sown->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
            sown->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(sownOn);
            sown->FieldByName(QStringLiteral("WorkedArea"))->SetAsFloat(Global::RoundToDecimals(2, worked * share));
            sown->FieldByName(QStringLiteral("CropCode"))->SetAsString(code);
            sown->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(Global::RoundToDecimals(2, cost * share));
            sown->FieldByName(QStringLiteral("MapID"))->SetAsInteger(0);
            sown->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
            PABR::SetRecordPABRID(sown.get(), PABR::NoPABRID);
            sown->Post();
        } catch (...) {
            // The pending copy is cancelled here, since the runner watches the HarvRecsOther table
            // and does not know this query.
            if (sown->State() == dsInsert)
                sown->Cancel();
            throw;
        }
        // The diary entry is for the day of sowing, as the copied record is a sowing job of that
        // date and not of the day of the cut.
        PadGlobals::UpdatePADiary(AppContext::CurrentClientID, SowingActivity, sownOn);
        ListRefresh::MarkListChanged(9);
        if (CropStatsCosts::MakeCropStatsRec(Area.PdkID, d.Year, code, CropID, VarietyID, cut, 0, false)) {
            stats->Edit();
            // Marks the summary of the new code with the letter HarvOtherType gives for hay.
            stats->FieldByName(QStringLiteral("HarvType"))->SetAsString(QStringLiteral("H"));
            stats->Post();
        }
        restore();
        // The hay's summaries, and the sowing's costs as the two crops now share them.
        dbRecs::TRecsIDSet kinds;
        // Both kinds are needed: the split has changed the sowing costs under two codes, and the
        // runner's own refresh covers one kind and the one code it is given back.
        kinds.set(size_t(SowingRecsID));
        kinds.set(size_t(HayRecsID));
        PadWizGlobals::UpdateCostsAndDiaryForRecord(HayActivity, Area.PdkID, d.Year, true, kinds, rest, Area.CropCode,
                                                    d.TheDate);
        PadWizGlobals::UpdateCostsAndDiaryForRecord(HayActivity, Area.PdkID, d.Year, true, kinds, cut, code, d.TheDate);
        return code;
    } catch (...) {
        // Puts the shared query back before the error goes on to the runner, which reports it.
        restore();
        throw;
    }
}

} // namespace

bool PostHarvRecsOtherData(TDataSet *Rows, int ActivityID, const TJobNoForArea &JobNoForArea)
{
    // Both calls come before the run, so an unknown activity raises to the caller and does not go
    // through the runner's error trap.
    const int recsID = HarvOtherRecsID(ActivityID);
    const QString harvType = HarvOtherType(ActivityID);
    const TKind kind{ActivityID, recsID, "HarvRecsOther", "", "HarvOtherPanel.ovWizardPanel1Post()"};
    TRecordTable records(QLatin1String(kind.Table));
    const TWizardData &d = WizardData();
    const PABR::TPABRContext &context = PABR::Context();
    // Activity 1 has no monitoring readings: it draws no key, and its records have HarvRecsKey
    // cleared.
    const bool monitored = ActivityID != 1;
    // A crop is split for a new hay job on actual or budget records. An edited job is left out, as
    // its split was made when it was first posted.
    const bool split = ActivityID == HayActivity && !d.EditMode && context.PABRConversion == 0 &&
                       (context.CurrentPABRID == 0 || context.CurrentPABRMode == PABR::ptBudget);
    const bool applyToAll = ApplyToAll();
    return RunPerAreaCode(kind, Rows, records, [&](int Index, const TAreaInfo &Area, double) {
        const int job = JobNoOf(JobNoForArea, Index);
        TDataSet *rec = records.DataSet;
        Rows->First();
        QString code = Area.CropCode;
        // The split is made once per area, with the crop and variety of the first row, and before
        // the area's records are written, since they go under the code it returns.
        if (split && !Rows->Eof())
            if (const QString cut = SplitSownCropForHay(Area, IntOf(Rows, "CropId"), IntOf(Rows, "VarietyId"));
                !cut.isEmpty())
                code = cut;
        // In allocation mode 0 the records of a "#" area are stored under "@". The runner is still
        // given the unchanged code at the end, so only the record differs.
        const QString recordCode =
            code == QLatin1String("#") && Version::PaddockCostsAllocationMode == 0 ? QStringLiteral("@") : code;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(recsID, Area);
            const int key = monitored ? Formulae::GetNextPrimaryID() : -1;
            StartRecord(rec, Area, job);
            // The values are copied as typed; quantity and price are written again below when the
            // row has a pack.
            for (const char *name :
                 {"VarietyId", "PackID", "UnitPrice", "TotUnits", "LockedUp", "DSEHa", "HarvDestID", "CropId"})
                rec->FieldByName(QLatin1String(name))->SetValue(Rows->FieldByName(QLatin1String(name))->Value());
            // Quantity and price are turned from packs into single units and the value stays the
            // same: 10 packs of 500 at 150 become 5000 units at 0.30, both 1500. A multiple of 0
            // or less counts as 1, which also keeps the division possible.
            if (const int pack = IntOf(Rows, "PackID"); pack > 0) {
                double multiplier = Units::GetPackageMultiples(pack);
                if (multiplier <= 0)
                    multiplier = 1;
                rec->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(FloatOf(Rows, "TotUnits") * multiplier);
                rec->FieldByName(QStringLiteral("UnitPrice"))->SetAsFloat(FloatOf(Rows, "UnitPrice") / multiplier);
            }
            // Replaces the code StartRecord wrote from the area, which is still the uncut crop's
            // after a split.
            rec->FieldByName(QStringLiteral("CropCode"))->SetAsString(recordCode);
            rec->FieldByName(QStringLiteral("HarvType"))->SetAsString(harvType);
            const int rowKey = IntOf(Rows, "HarvRecsKey");
            // The new key is stored only if there are readings to copy to it, so a record does not
            // point to an empty set.
            const bool readings = monitored && HasReadings(rowKey);
            PutKeys(rec, readings ? key : 0, linkID);
            rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(IntOf(Rows, "Applied") != 0);
            rec->Post();
            PadWizGlobals::SaveAreaMapDataLinks(recsID, linkID, Area);
            // The readings are copied after the post, under the key the record now holds; in the
            // job editor only for the areas the change applies to.
            if (readings && (!d.EditMode || applyToAll || IsEditedArea(Area)))
                PadGlobals::InsertHarvMonRecs(rowKey, key);
        }
        // Makes the runner refresh the summaries of the code the hay went under. For a split crop
        // the uncut part was refreshed in SplitSownCropForHay.
        return code;
    });
}

} // namespace PanelPost
