/*
 * Writes the chemical lines of a job as permanent records, one for each line and area.
 * PostChemRecsData walks the areas and, within each, the lines: it settles the job number, draws
 * keys, posts the record and then writes what hangs on it, such as season percentages, map links,
 * targets and batches. Keys are drawn before the record is posted so that it and its dependent
 * rows carry the same number. Spray and weather rows are shared through a spray ID and written
 * once for it. Costs and diary are refreshed after an area's last line. The option bits decide
 * which parts are written.
 */
#include "vek/entry/ChemPost.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/dbDirect.h"
#include "vek/inventory/InvStock.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/WorkTables.h"
#include "vek/base/Registry.h"

#include <memory>

namespace ChemPanel {

using namespace RecordTable;

namespace {

// Equal numbers with separate uses: this one is the activity passed to the cost and diary refresh,
// while ChemRecsID marks the record kind there and in the map links.
constexpr int ChemicalActivity = 3;
constexpr int ChemRecsID = 3;
// Stands for a key that was not drawn. Writing a key depends on the same options as drawing it, so
// this value does not reach a record.
constexpr int NoKey = -999;

// Work rows are copied to every area, except in the job editor with "Apply changes" off: then only to the edited
// record's own area.
bool CopiesWorkRows(const TAreaInfo &Area)
{
    if (!WizardData().EditMode)
        return true;
    const PadWizGlobals::TJobEditorHooks &hooks = Registry::Entry<PadWizGlobals::TJobEditorHooks>();
    // With no hook set, the rows go to every area, as if the option were on.
    if (!hooks.ApplyToAll || hooks.ApplyToAll())
        return true;
    return IsEditedArea(Area);
}

// Copies the job's rows of a work table (spray conditions or weather) into the record table under SprayID, each
// with the client's ID and a new URI, then logs them as new rows.
void InsertSprayRows(const QString &WorkTable, const QString &Table, const QStringList &Columns, int SprayID)
{
    std::unique_ptr<TovQuery> rows =
        dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM %1").arg(WorkTable), dbUtil::ooReRaise);
    // One list yields both the columns and the parameters, which keeps them in the same order; a
    // name added here also needs its value bound in the loop below.
    QStringList names{QStringLiteral("ClientID"), QStringLiteral("SprayID")}, params;
    names << Columns << QStringLiteral("URI");
    if (Table == QLatin1String("ChemRecsSpray"))
        names << QStringLiteral("MixID");
    for (const QString &name : names)
        params << QLatin1Char(':') + name;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TovQuery insert;
        insert.SetDatabaseName(dbUtil::CurrentDataAlias);
        insert.SetSQL(sql);
        insert.ParamByName(QStringLiteral("ClientID")).SetAsInteger(AppContext::CurrentClientID);
        insert.ParamByName(QStringLiteral("SprayID")).SetAsInteger(SprayID);
        for (const QString &column : Columns) {
            TField *field = rows->FindField(column);
            insert.ParamByName(column).SetValue(field ? field->Value() : QVariant());
        }
        insert.ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
        if (names.contains(QStringLiteral("MixID"))) {
            const int mix = WizardData().SprayMixID;
            // A mix ID of 0 or less counts as no mix and is stored as null.
            insert.ParamByName(QStringLiteral("MixID")).SetValue(mix > 0 ? QVariant(mix) : QVariant());
        }
        insert.ExecSQL();
    }
    // Runs after the loop because it finds the new rows by their SprayID in the record table;
    // without a log object nothing is logged.
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->LogEditsForSQL(Table, QStringLiteral("SELECT * FROM %1 WHERE SprayID = %2").arg(Table).arg(SprayID));
}

void InsertSprayConditions(int SprayID)
{
    // Each name serves twice, as a field of the work table and as a column of the record table, so
    // both must spell it alike. A name the work table lacks is stored as null.
    InsertSprayRows(QStringLiteral("ChemRecsSprayWork"), QStringLiteral("ChemRecsSpray"),
                    {QStringLiteral("Vigour"), QStringLiteral("WaterRate"), QStringLiteral("GroundSpd"),
                     QStringLiteral("GrowthId"), QStringLiteral("BandPc"), QStringLiteral("ConfigPc"),
                     QStringLiteral("TankVolume"), QStringLiteral("NozzleID"), QStringLiteral("Pressure"),
                     QStringLiteral("TotalWater"), QStringLiteral("SprayerMethodID")},
                    SprayID);
}

void InsertWeather(int SprayID)
{
    InsertSprayRows(QStringLiteral("ChemRecsWeatherWork"), QStringLiteral("ChemRecsWeather"),
                    {QStringLiteral("StartTime"), QStringLiteral("StopTime"), QStringLiteral("Temp"),
                     QStringLiteral("CloudCoverPC"), QStringLiteral("Humidity"), QStringLiteral("WindDir"),
                     QStringLiteral("WindStr"), QStringLiteral("DeltaT")},
                    SprayID);
}

} // namespace

// Returns true when all areas were written, and false once an error inside the try block has been
// shown, so callers must test the result and not wait for an exception. With no areas it succeeds
// and writes nothing.
bool PostChemRecsData(TDataSet *Lines, const PadWizGlobals::TYearPercents &CostAllocation, int Options,
                      const TAreaInfo *Area, int JobNo, const TJobNoForArea &JobNoForArea)
{
    TRecordTable records(QStringLiteral("ChemRecs"));
    TWizardData &d = WizardData();
    const bool sprayRows = Options & (cpSprayRow | cpWeatherRows);
    // The lines are stepped through again for each area, and bound controls would follow every
    // move; both exits below switch them on again.
    Lines->DisableControls();
    try {
        int sprayID = sprayRows ? Formulae::GetNextPrimaryID() : NoKey;
        // Stays set until the first line under this spray ID is posted, so a job without lines
        // writes no spray rows.
        bool sprayRowsPending = sprayRows;
        // Both argument checks come before the first record, so a bad call leaves no records
        // behind.
        if ((Options & cpGivenJobNo) && JobNo < 1)
            throw Exception(QStringLiteral("ChemPanel.PostChemRecsData() - invalid JobNo param!?"));
        if ((Options & cpOneArea) && !Area)
            throw Exception(QStringLiteral("ChemPanel.PostChemRecsData() - invalid AreaInfo param!?"));
        QList<const TAreaInfo *> areas;
        if (Options & cpOneArea)
            areas << Area;
        else if (d.AreaList)
            for (int i = 0; i < d.AreaList->Count(); ++i)
                areas << d.AreaList->Items(i);
        dbRecs::TRecsIDSet kinds;
        kinds.set(ChemRecsID);
        int lastJobNo = 0;
        for (int index = 0; index < areas.size(); ++index) {
            const TAreaInfo &area = *areas.at(index);
            // A given number wins, then the callback's number for this area's index, then the
            // wizard's own. With cpOneArea the callback is not asked.
            int job = d.JobNo;
            if (Options & cpGivenJobNo)
                job = JobNo;
            else if (!(Options & cpOneArea) && JobNoForArea)
                job = JobNoForArea(index);
            // An area written under a number of its own is a job of its own, with its own spray rows. Nothing is
            // drawn after the last area.
            if (index > 0 && job != lastJobNo && sprayRows) {
                // The comparison is with the preceding area only: job numbers 12, 12, 13 use two
                // spray IDs, while 12, 13, 12 use three.
                sprayID = Formulae::GetNextPrimaryID();
                sprayRowsPending = true;
            }
            lastJobNo = job;
            const double share = PadWizGlobals::GetAreaShareOfJob(area.WorkedArea, d.TotalWorkedArea,
                                                                   d.AreaList ? d.AreaList->Count() : 1);
            const bool copyWorkRows = CopiesWorkRows(area);
            TDataSet *rec = records.DataSet;
            for (Lines->First(); !Lines->Eof(); Lines->Next()) {
                const QString chemType = TextOf(Lines, "ChemType");
                const bool batchRequired = InvStock::IsBatchNoEntryRequired(InvStock::ikChemical, chemType);
                // Drawn for each line in each area before its target is looked at, so some numbers
                // go unused and gaps are normal.
                const int targetKey = (Options & cpTargets) ? Formulae::GetNextPrimaryID() : NoKey;
                const int batchID = ((Options & cpBatches) && batchRequired) ? Formulae::GetNextPrimaryID() : NoKey;
                const int yearPCID = PadWizGlobals::GetYearAllocIDForPercents(CostAllocation);
                const int linkID = PadWizGlobals::GetDataLinkIDForArea(ChemRecsID, area);
                // The area's cost of the line over all seasons; the record keeps the entry season's part.
                const double areaCost = FloatOf(Lines, "TotCst") * share;

                rec->Append();
                AreaInfo::WriteAreaInfoToRecord(area, rec, true);
                rec->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
                rec->FieldByName(QStringLiteral("Year"))->SetAsString(d.Year);
                rec->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
                rec->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(d.TheDate);
                rec->FieldByName(QStringLiteral("ConID"))->SetAsInteger(IntOf(Lines, "ConID"));
                // Rate, water percentage and unit cost hold for each area alike and are copied
                // without scaling; the stock deduction and total cost belong to the whole job and
                // are multiplied by the area's share.
                rec->FieldByName(QStringLiteral("Rate"))->SetAsFloat(FloatOf(Lines, "Rate"));
                rec->FieldByName(QStringLiteral("AmountToDeductFromInventory"))
                    ->SetAsFloat(FloatOf(Lines, "AmountToDeductFromInventory") * share);
                rec->FieldByName(QStringLiteral("ConcentrationFactor"))
                    ->SetAsFloat(Global::RoundToDecimals(1, FloatOf(Lines, "ConcentrationFactor")));
                rec->FieldByName(QStringLiteral("PcWater"))->SetAsFloat(FloatOf(Lines, "PcWater"));
                rec->FieldByName(QStringLiteral("Cost"))->SetAsFloat(FloatOf(Lines, "Cost"));
                // With a share of 0.25, a line cost of 400 gives an areaCost of 100. If the entry
                // season takes 60 percent, the record stores 60, while SaveYearPercent below still
                // receives the full 100.
                rec->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(areaCost * CostAllocation[0] / 100);
                rec->FieldByName(QStringLiteral("YrPercent"))->SetAsFloat(CostAllocation[0]);
                if (yearPCID > 0)
                    rec->FieldByName(QStringLiteral("YearPCID"))->SetAsInteger(yearPCID);
                rec->FieldByName(QStringLiteral("Applied"))
                    ->SetAsBoolean(Lines->FieldByName(QStringLiteral("Applied"))->AsBoolean());
                if (sprayRows)
                    rec->FieldByName(QStringLiteral("SprayID"))->SetAsInteger(sprayID);

                const QString target = TextOf(Lines, "Target");
                const bool realTarget = (Options & cpTargets) && !IsSpaceOrEmpty(target);
                if (Options & cpTargets) {
                    rec->FieldByName(QStringLiteral("Target"))->SetAsString(target);
                    if (realTarget)
                        rec->FieldByName(QStringLiteral("ChemRecsKey"))->SetAsInteger(targetKey);
                }
                const QString batchNo = TextOf(Lines, "BatchNo");
                const bool realBatch = (Options & cpBatches) && !IsSpaceOrEmpty(batchNo);
                if (Options & cpBatches) {
                    rec->FieldByName(QStringLiteral("BatchNo"))->SetAsString(batchNo);
                    // A number on a type that requires no batch entry is stored as text alone,
                    // without a BatchID. A blank number instead removes the batch rows held under
                    // the line's own BatchID.
                    if (realBatch && batchRequired)
                        rec->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(batchID);
                    else if (batchNo.trimmed().isEmpty())
                        PadGlobals::DeleteBatchRecs(IntOf(Lines, "BatchID"));
                }
                rec->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
                PABR::SetRecordPABRID(rec, PABR::NoPABRID);
                if (linkID > 0)
                    rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
                // The field is optional: a set of lines without it, or with a null in it, leaves
                // the record's key unset.
                if (TField *key = Lines->FindField(QStringLiteral("SeedDressingsKey")); key && !key->IsNull())
                    rec->FieldByName(QStringLiteral("SeedDressingsKey"))->SetAsInteger(key->AsInteger());
                rec->Post();

                PadWizGlobals::SaveYearPercent(CostAllocation, yearPCID, QStringLiteral("C"), areaCost);
                PadWizGlobals::SaveAreaMapDataLinks(ChemRecsID, linkID, area);

                if ((realTarget || realBatch) && copyWorkRows) {
                    // Copies from the line's key to the one drawn for this record, so each area's
                    // record refers to target rows of its own.
                    if (realTarget)
                        PadGlobals::InsertChemTargetsRecs(IntOf(Lines, "ChemRecsKey"), targetKey);
                    if (realBatch && batchRequired)
                        PadGlobals::InsertBatchRecs(IntOf(Lines, "BatchID"), batchID, rec->FieldByName(QStringLiteral("JobNo"))->AsInteger());
                }
                // Written with the first record that refers to this spray ID; further lines, and
                // following areas under the same job number, reuse the rows.
                if (sprayRows && sprayRowsPending) {
                    sprayRowsPending = false;
                    if (Options & cpSprayRow)
                        InsertSprayConditions(sprayID);
                    if (Options & cpWeatherRows)
                        InsertWeather(sprayID);
                }
            }
            // Placed outside the line loop so that it runs once for each area, when all of that
            // area's records are posted.
            PadWizGlobals::UpdateCostsAndDiaryForRecord(ChemicalActivity, area.PdkID, d.Year, true, kinds,
                                                        area.WorkedArea, area.CropCode, d.TheDate);
        }
        Lines->EnableControls();
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Lines->EnableControls();
        // A record still open for insert or edit is dropped before the error is shown; records
        // posted earlier are not touched here.
        if (records.DataSet && (records.DataSet->State() == dsInsert || records.DataSet->State() == dsEdit))
            records.DataSet->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), records.DataSet,
                                     QStringLiteral("ChemPanel.PostChemRecsData"));
        return false;
    }
}

} // namespace ChemPanel
