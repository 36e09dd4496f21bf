/*
 * Keeps one shared record of the job being entered or edited, and offers the helpers that read it,
 * convert its areas and write what belongs to it. Wizard and job editor are reached through
 * callbacks in the registry, and EditMode decides which of the two is asked; a callback that is
 * not set gives a neutral answer. The job's area totals are stored figures, so they have to be
 * calculated again after the area list changes. Machinery, labour and harvest monitoring entries
 * are prepared in work tables. Several of the saving and clearing helpers report their errors
 * themselves, so their callers do not learn of a failure through an exception.
 */
#include "vek/records/PadWizGlobals.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Registry.h"
#include "vek/records/CroppedAreas.h"
#include "vek/records/MapLinkServices.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"

#include <QScopeGuard>

#include <cmath>

// Defined here, where the includes supply the complete types that the owning pointers have to
// delete.
TWizardData::TWizardData() = default;
TWizardData::~TWizardData() = default;

// Brings the job state back to its start values. A new member of TWizardData that belongs to one
// job needs a line here, or its value carries over into the next job.
void TWizardData::Reset()
{
    // The area list and the notes are created once and only emptied afterwards, so a pointer to
    // either survives a later reset.
    if (!AreaList)
        AreaList = std::make_unique<TAreaList>();
    AreaList->ClearAndFree();
    if (!JobNotes)
        JobNotes = std::make_unique<TStringList>();
    JobNotes->Clear();
    Operation = nullptr;
    JobNo = 0;
    JobNos.clear();
    TheDate = 0;
    TheTime = 0;
    Year.clear();
    TotalWorkedArea = 0;
    TotalCropArea = 0;
    EditMode = false;
    EditPanelsReady = false;
    EditActivityID = 0;
    EntryRowCount = 0;
    CostUnit = 0;
    CostUnitID = 0;
    CostPackID = 0;
    ProjectID = 0;
    HasRecheckDate = false;
    ValveIrrigation = false;
    SeedingOnCroppedArea = false;
    AreaChanged = false;
    AreaChangeHandled.clear();
    WeatherDataEndTime = 0;
    SelectedModels.clear();
    RowsJobNo = 0;
    SelectedRows = 0;
    SelectedPlants = 0;
    EditedArea.reset();
    SprayMixID = 0;
    WaterRate = 0;
    TotalWater = 0;
    TankVolume = 0;
    // The two percentages start at 100, not at 0 like the figures around them.
    BandPc = ConfigPc = 100;
    SprayerTankVolume = 0;
    AppliedTonnes = 0;
    HarvestUnits = 0;
    CostUnitsChanged.clear();
    MachOpID = 0;
    LastObservedBy = 0;
    LastInspection = 0;
    LastGrowthID = 0;
}

// One instance for the whole program, made on first use. A change through the returned reference
// is seen by all the helpers below.
TWizardData &WizardData()
{
    static TWizardData data;
    return data;
}

namespace PadWizGlobals {

namespace {

// Pairs the begin and end calls of the busy cursor, so that an early return or an exception cannot
// leave it switched on.
class TBusy {
public:
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

// True only while a job is edited and the editor says that its entries do not apply to all
// records. Without the callback the answer is false, which means the whole job is meant.
bool EditorApplyOff()
{
    const TJobEditorHooks &hooks = Registry::Entry<TJobEditorHooks>();
    return WizardData().EditMode && hooks.ApplyToAll && !hooks.ApplyToAll();
}

// "#" and "@" mark areas that carry no crop; any other code, even an empty one, counts as a crop
// here.
bool IsCrop(const TAreaInfo &Area)
{
    return Area.CropCode != QLatin1String("#") && Area.CropCode != QLatin1String("@");
}

} // namespace

// The editor stores its activity in the shared data, while the wizard is asked for its current
// page. The answer is -1 when the wizard has not set the callback.
int GetCurrentActivityID()
{
    const TWizardData &data = WizardData();
    if (data.EditMode)
        return data.EditActivityID;
    const auto &current = Registry::Entry<TActivityWizard>().CurrentActivityID;
    return current ? current() : -1;
}

int IndexOfActivityInWizard(int ActivityID)
{
    const auto &index = Registry::Entry<TActivityWizard>().IndexOfActivity;
    // The wizard's page order means nothing during an edit, so -1 is returned there even for an
    // activity the job has. IsActivityInCurrentJob asks the editor in that case.
    if (WizardData().EditMode || !index)
        return -1;
    return index(ActivityID);
}

bool IsActivityInCurrentJob(int ActivityID)
{
    if (WizardData().EditMode)
        return Registry::Entry<TJobEditorHooks>().HasActivityPage &&
               Registry::Entry<TJobEditorHooks>().HasActivityPage(ActivityID);
    return IndexOfActivityInWizard(ActivityID) != -1;
}

// Finds the page of an activity and the entry table on it. Both results are cleared first, and a
// false answer may still come with a Form: the page exists but offers no entry table.
bool GetActivityEntryDataset(int ActivityID, QWidget *&Form, TDataSet *&DataSet)
{
    Form = nullptr;
    DataSet = nullptr;
    const TWizardData &data = WizardData();
    if (data.EditMode) {
        // Before the editor's panels are ready no page is requested, and the call ends with both
        // results null.
        if (data.EditPanelsReady && Registry::Entry<TJobEditorHooks>().ActivityPage)
            Form = Registry::Entry<TJobEditorHooks>().ActivityPage(ActivityID);
    } else if (const auto &page = Registry::Entry<TActivityWizard>().ActivityPage) {
        Form = page(ActivityID);
    }
    // Wizard pages and editor pages are both turned into a data source by this one callback, so it
    // must be set for edits as well.
    const auto &sourceOf = Registry::Entry<TActivityWizard>().EntrySource;
    if (const TEntryDatasetSource *source = Form && sourceOf ? sourceOf(Form) : nullptr)
        DataSet = source->FindEntryDataset(QStringLiteral("NewRecs"));
    return Form && DataSet;
}

// Adds up from zero, so repeated calls do no harm. Call it after areas are added, removed or
// resized, because GetJobTotalArea returns the stored total without checking it. Without a list
// both totals are 0.
void CalcJobAreaTotals()
{
    TWizardData &data = WizardData();
    data.TotalWorkedArea = 0;
    data.TotalCropArea = 0;
    if (!data.AreaList)
        return;
    for (int i = 0; i < data.AreaList->Count(); ++i) {
        data.TotalWorkedArea += data.AreaList->Items(i)->WorkedArea;
        data.TotalCropArea += data.AreaList->Items(i)->CropArea;
    }
}

// When the editor changes one record alone, that record's area stands for the job; otherwise the
// total from CalcJobAreaTotals does.
double GetJobTotalArea()
{
    if (EditorApplyOff() && Registry::Entry<TJobEditorHooks>().EditedRecordArea)
        return Registry::Entry<TJobEditorHooks>().EditedRecordArea();
    return WizardData().TotalWorkedArea;
}

// Gives the fraction of a job's quantity that falls on one area: 30 of 120 gives 0.25, and four
// areas without a usable total get 0.25 each. An edit of a single record gives 1, as nothing is
// shared out.
double GetAreaShareOfJob(double Part, double Total, int Areas)
{
    if (EditorApplyOff())
        return 1;
    // Without a total to share by the areas share equally; an area of no (or a negative) size beside areas with a
    // size carries none of it, never the whole.
    if (!(Total > 0) || !std::isfinite(Total))
        return Areas > 1 ? 1.0 / Areas : 1;
    // Written as a negated comparison so that a value that is not a number is caught as well.
    if (!(Part > 0) || !std::isfinite(Part))
        return 0;
    return Global::SafeDivide(Part, Total);
}

// Mode 0 turns crops into whole paddocks; modes 1 and 2 turn whole paddocks into their crops, with
// mode 2 taking perennial crops alone. Without a Target the job's own list is replaced. A Target
// must be a different list from the job's, because it is emptied before the job's areas are read.
void ConvertJobAreasForMode(int Mode, TAreaList *Target, bool UseArable)
{
    if (Mode < 0 || Mode > 2)
        return;
    TWizardData &data = WizardData();
    TBusy busy;
    if (Target)
        Target->ClearAndFree();
    // The result grows in a list of its own, since the job's list is still being read, and it also
    // serves to find duplicates.
    TAreaList built;
    if (data.AreaList) {
        for (int i = 0; i < data.AreaList->Count(); ++i) {
            const TAreaInfo &area = *data.AreaList->Items(i);
            if (Mode == 0) {
                // The first area of a paddock stands for the rest: crops A and B on paddock 5 and
                // one crop on paddock 7 give two entries.
                bool seen = false;
                for (int j = 0; j < built.Count() && !seen; ++j)
                    seen = built.Items(j)->PdkID == area.PdkID;
                if (seen)
                    continue;
                std::unique_ptr<TAreaInfo> copy = AreaInfo::CloneAreaInfo(area);
                // The copy must lose every trace of its crop, including the original code and the
                // perennial link, or it would still pass for a cropped area.
                if (IsCrop(area)) {
                    copy->CropCode = QStringLiteral("#");
                    copy->CropID = -1;
                    copy->VarietyID = -1;
                    copy->CropName.clear();
                    copy->VarietyText.clear();
                    copy->OriginalCropCode = QStringLiteral("#");
                    copy->PerennialID = -1;
                    // Replaces the crop's worked area with the largest arable area stored for the
                    // paddock in any season, or 0 when none is found. Without UseArable the copy
                    // keeps the worked area of the crop it came from.
                    if (UseArable)
                        copy->WorkedArea = dbUtil::GetSQLFloat(
                            QStringLiteral("SELECT MAX(AArea) FROM PdkStats WHERE PdkID = %1").arg(area.PdkID),
                            dbUtil::CurrentDataAlias, 0);
                } else {
                    copy->CropCode = QStringLiteral("#");
                }
                built.Add(std::move(copy));
                continue;
            }
            if (IsCrop(area)) {
                if (built.IndexOfSameArea(area) < 0)
                    built.Add(AreaInfo::CloneAreaInfo(area));
                continue;
            }
            // A whole paddock becomes the crops it carries in the job's season.
            const int operation = data.Operation ? data.Operation->OperationID : 0;
            // The options are bits and add up: mode 2 with operation 1142 gives 4 + 8 = 12. Bit 4
            // is also checked again on the rows that come back.
            int options = 0;
            if (Mode == 2 || (operation == 1179 && ViticultureOnlyDataset))
                options |= 4;
            if (operation == 1142)
                options |= 8;
            if (operation == 1140)
                options |= 64;
            const bool restrict = data.Operation && data.Operation->UniqueCrops && built.Count() == 0;
            // As the area lists read them; a failed read is reported and leaves the paddock without crops.
            std::vector<CroppedAreas::TCroppedArea> crops;
            try {
                Global::BeginBusyCursor();
                const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
                // The job's season comes first; an area's own year is used only while the job has
                // none.
                crops = CroppedAreas::ReadCroppedAreas(options, data.Year.isEmpty() ? area.Year : data.Year, QString(),
                                                       0, area.PdkID, {});
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillAreasEx()"));
            }
            int firstCropID = -1;
            for (const CroppedAreas::TCroppedArea &row : crops) {
                const TAreaInfo &crop = *row.Area;
                if (crop.PdkID != area.PdkID)
                    continue;
                // With bit 4 set, a crop without a perennial record is left out even if the read
                // returned it.
                if ((options & 4) && crop.PerennialID <= 0)
                    continue;
                if (restrict && firstCropID >= 0 && crop.CropID != firstCropID)
                    continue;
                // A crop may already be in the result, because the job listed it by itself beside
                // the whole paddock.
                if (built.IndexOfSameArea(crop) >= 0)
                    continue;
                if (firstCropID < 0)
                    firstCropID = crop.CropID;
                built.Add(AreaInfo::CloneAreaInfo(crop));
            }
        }
    }
    // With a Target the job's list and totals stay untouched. Otherwise the list is replaced and
    // the stored totals are brought into line at once.
    if (Target) {
        Target->AddCopiesFrom(built);
    } else if (data.AreaList) {
        data.AreaList->ClearAndFree();
        data.AreaList->AddCopiesFrom(built);
        CalcJobAreaTotals();
    }
    built.ClearAndFree();
}

// Suggests a crop code not yet used on the paddock in that season. If the alphabet began ABCD and
// A and C were taken, "d" would give D, while "c" or an empty wish would give B. The code is only
// read out, not reserved: a second call before the crop is saved returns the same one.
QString GetNextFreeCropCode(int PdkID, const QString &Year, const QString &Wanted)
{
    TBusy busy;
    QString sql = QStringLiteral("SELECT DISTINCT CropCode FROM ") +
                  (PABR::InBudgetMode() ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats")) +
                  Global::GetPdkYearWhereClause(PdkID, Year, true) + QStringLiteral(" AND (CropCode <> ") +
                  dbUtil::Quote(QStringLiteral("#")) + QStringLiteral(") AND (CropCode <> ") +
                  dbUtil::Quote(QStringLiteral("@")) + QStringLiteral(")");
    // In budget mode the codes of the current budget alone count as used, so another budget's
    // crops do not block a code.
    if (PABR::InBudgetMode())
        sql += QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID);
    QString candidates = CropCodeAlphabet;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString used = q->Field(0)->AsString().toUpper();
        // Candidates are single characters, so a stored code of another length cannot clash with
        // one. The upper case conversion above makes "a" block A.
        if (used.size() == 1)
            candidates.remove(used);
    }
    const QString wanted = Wanted.left(1).toUpper();
    if (!wanted.isEmpty() && candidates.contains(wanted))
        return wanted;
    if (candidates.isEmpty())
        throw Exception(QStringLiteral("You have reached the maximum number of allowed Crop Codes! (42)"));
    return candidates.left(1);
}

// Brings the stored costs and then the diary up to date after a record has changed. No exception
// is caught here, so one raised by a cost step leaves the diary entry unrefreshed.
void UpdateCostsAndDiaryForRecord(int ActivityID, int PdkID, const QString &Year, bool Quiet,
                                  const dbRecs::TRecsIDSet &Kinds, double WorkedArea, const QString &CropCode,
                                  TDateTime Date)
{
    TBusy busy;
    CropStatsCosts::RecalcCropStatsCosts(PdkID, Year, CropCode, WorkedArea, Kinds, Quiet);
    FPYStatsCosts::UpdateFPYCosts(PdkID, Year, Kinds, Quiet);
    PadGlobals::UpdatePADiary(0, ActivityID, Date);
}

// Draws a new key only if at least one of the four following years has a share. The 0 otherwise
// matches SaveYearPercent, which writes no rows under the same conditions.
int GetYearAllocIDForPercents(const TYearPercents &Percents)
{
    if (PABR::Context().CurrentPABRMode != PABR::ptActual)
        return 0;
    for (int i = 1; i <= 4; ++i)
        if (Percents[size_t(i)] > 0)
            return Formulae::GetNextPrimaryID();
    return 0;
}

// Writes one YearAlloc row for each of the next four years that has a share of the cost, all under
// the same YearPCID. Outside actual records it does nothing, not even the check of Source.
void SaveYearPercent(const TYearPercents &Percents, int YearPCID, const QString &Source, double TotalCost)
{
    if (PABR::Context().CurrentPABRMode != PABR::ptActual)
        return;
    // The first letter alone is checked, and it must be a capital; up to four characters of the
    // name are stored.
    if (Source.isEmpty() || !QStringLiteral("FCWMS").contains(Source.left(1), Qt::CaseSensitive))
        throw Exception(QStringLiteral("Unknown Source Table in Save Year Percent"));
    TovQuery *q = dbRecs::GetRecs()->Query(QStringLiteral("YearAlloc"));
    // The query is borrowed from the shared records object. Its SQL is put back on success and on
    // failure, because the next user would otherwise run this statement. It is left closed.
    const QString saved = q->SQLText();
    auto restore = [&] {
        q->Close();
        q->SetSQL(saved);
    };
    try {
        q->Close();
        // The rows read do not matter; opening the table supplies the fields that Append needs,
        // and TOP 1 keeps the read small.
        q->SetSQL(QStringLiteral("SELECT TOP 1 * FROM YearAlloc"));
        q->Open();
        const int season = WizardData().Year.trimmed().toInt();
        for (int i = 1; i <= 4; ++i) {
            const double percent = Percents[size_t(i)];
            if (percent <= 0)
                continue;
            q->Append();
            q->FieldByName(QStringLiteral("YearPCID"))->SetAsInteger(YearPCID);
            // Index 1 is the year after the job's season: with season 2023, a share at index 2 is
            // stored for 2025.
            q->FieldByName(QStringLiteral("Year"))->SetAsString(QString::number(season + i));
            q->FieldByName(QStringLiteral("Percent"))->SetAsFloat(percent);
            // Rounded to two decimals: 12.5 percent of 333.33 is 41.66625 and is stored as 41.67.
            q->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(std::round(percent / 100 * TotalCost * 100) / 100);
            q->FieldByName(QStringLiteral("SrcTable"))->SetAsString(Source.left(4));
            q->Post();
        }
    } catch (...) {
        // Drops the half-filled row before the query is closed. Rows posted earlier in the loop
        // are not undone here.
        if (q->State() == dsInsert)
            q->Cancel();
        restore();
        throw;
    }
    restore();
}

// With Count above 0 the notes are stored with their linked documents; otherwise the list is
// emptied and saved without links, so that the job ends up with no notes. Both ways may empty the
// caller's list.
void SaveWizardJobNotes(int JobNo, int Count, bool Clear, const QString &LinkedDocuments, TStringList *Notes)
{
    if (!Notes)
        return;
    try {
        if (Count > 0) {
            PadGlobals::SaveJobNotes(JobNo, Notes, LinkedDocuments, 0);
            // Comes after the save, so a failed save leaves the user's text in the list.
            if (Clear)
                Notes->Clear();
        } else {
            Notes->Clear();
            PadGlobals::SaveJobNotes(JobNo, Notes, QString(), 0);
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadWizGlobals.SaveWizardJobNotes()"));
    }
}

// Returns 0 when the map link service is absent or declines the area, and then no key is drawn.
int GetDataLinkIDForArea(int RecsID, const TAreaInfo &Area)
{
    const auto &canSave = Registry::Entry<AreaInfo::TMapLinkServices>().CanSaveDataLink;
    return canSave && canSave(RecsID, Area) ? Formulae::GetNextPrimaryID() : 0;
}

void SaveAreaMapDataLinks(int RecsID, int DataLinkID, const TAreaInfo &Area)
{
    if (const auto &save = Registry::Entry<AreaInfo::TMapLinkServices>().SaveMapDataLinks)
        save(RecsID, DataLinkID, Area);
}

// Fills the work table with one row, valued 0, for each monitoring item selected for the crop.
// Earlier rows of the same harvest key are deleted first, so a repeated call does not double them
// but does discard values already entered.
void MakeNewHarvMonItems(TDataSet *WorkTable, int HarvRecsKey, int CropID)
{
    try {
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM HarvRecsMonWork WHERE HarvRecsKey = %1").arg(HarvRecsKey));
        std::unique_ptr<TovQuery> own;
        TDataSet *table = WorkTable;
        // Without a table from the caller a query of its own is opened and closed again on return.
        // A caller's table is opened if necessary and left open.
        if (!table) {
            own = dbUtil::OpenWorkQuery(
                QStringLiteral("SELECT * FROM HarvRecsMonWork WHERE HarvRecsKey = %1").arg(HarvRecsKey), true);
            table = own.get();
        } else if (!table->Active()) {
            table->Open();
        }
        std::unique_ptr<TovQuery> items = dbUtil::OpenQuery(
            QStringLiteral("SELECT HarvMonSel.HarvMonId, HarvMonMaster.Item,HarvMonSel.URI FROM HarvMonMaster INNER "
                           "JOIN HarvMonSel ON HarvMonMaster.HarvMonId = HarvMonSel.HarvMonId WHERE HarvMonSel.CropID "
                           "= %1 ORDER BY Item")
                .arg(CropID),
            dbUtil::ooReRaise);
        for (items->First(); !items->Eof(); items->Next()) {
            table->Append();
            table->FieldByName(QStringLiteral("HarvRecsKey"))->SetAsInteger(HarvRecsKey);
            // Items are read by position, 0 for HarvMonId and 2 for URI, so the order of the
            // SELECT list must stay as it is.
            table->FieldByName(QStringLiteral("HarvMonId"))->SetAsInteger(items->Field(0)->AsInteger());
            table->FieldByName(QStringLiteral("MonItemValue"))->SetAsFloat(0);
            table->FieldByName(QStringLiteral("URI"))->SetAsString(items->Field(2)->AsString());
            table->Post();
        }
        // Appending leaves the table on the last new row; the caller gets it back on the first.
        table->First();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadWizGlobals.MakeNewHarvMonItems()"));
    }
}

// A key of 0 or below answers false without a query.
void CheckLabourWorkRowsExist(int WorkRecsKey1, int WorkRecsKey2, bool &Exists1, bool &Exists2)
{
    auto exists = [](int Key) {
        return Key > 0 && dbUtil::GetSQLIntegerEx(
                              QStringLiteral("SELECT COUNT(*) FROM LabrRecsWork WHERE WorkRecsKey = %1").arg(Key), 0,
                              dbUtil::CurrentWorkAlias) > 0;
    };
    Exists1 = exists(WorkRecsKey1);
    Exists2 = exists(WorkRecsKey2);
}

namespace {

// Runs a statement that returns no rows against the work database. Errors are left to the caller,
// and those below catch them.
void ExecWork(const QString &SQL)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentWorkAlias);
    query.SetSQL(SQL);
    query.ExecSQL();
}

} // namespace

// Empties the work tables for all methods at once; the next function does the same for one method.
// The row table is touched only while row tracking is on.
void ClearAllAssociatedMachineryWorkTables()
{
    try {
        ExecWork(QStringLiteral("DELETE FROM WorkRecsWork"));
        ExecWork(QStringLiteral("DELETE FROM LabrRecsWork"));
        if (PadGlobals::RowTrackingOn())
            ExecWork(QStringLiteral("DELETE FROM LabrRowRecs"));
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("PadWizGlobals.ClearAllAssociatedMachineryWorkTables()"));
    }
}

// Labour entries do not carry the method, so they are found through the keys of its work records.
// They must therefore go first: once the work records are deleted, nothing leads to them any more.
void ClearAssociatedMachineryWorkTablesForMethodID(int MethodID)
{
    try {
        const bool rows = PadGlobals::RowTrackingOn();
        std::unique_ptr<TovQuery> keys = dbUtil::OpenWorkQueryEx(
            QStringLiteral("SELECT ContractRecsKey, WorkRecsKey FROM WorkRecsWork WHERE (MethodID = %1) ")
                .arg(MethodID),
            dbUtil::ooReRaise);
        for (keys->First(); !keys->Eof(); keys->Next()) {
            const int contractKey = keys->Field(0)->AsInteger(), workKey = keys->Field(1)->AsInteger();
            // Labour may be filed under the contract key or the work key, both in the WorkRecsKey
            // column, so both are cleared.
            ExecWork(QStringLiteral("DELETE FROM LabrRecsWork WHERE (WorkRecsKey = %1)").arg(contractKey));
            ExecWork(QStringLiteral("DELETE FROM LabrRecsWork WHERE (WorkRecsKey = %1)").arg(workKey));
            if (rows)
                ExecWork(QStringLiteral("DELETE FROM LabrRowRecs WHERE (WorkRecsKey = %1)").arg(workKey));
        }
        // Releases the query before the rows it was reading are deleted.
        keys.reset();
        ExecWork(QStringLiteral("DELETE FROM WorkRecsWork WHERE (MethodID = %1)").arg(MethodID));
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("PadWizGlobals.ClearAssociatedMachineryWorkTablesForMethodID()"));
    }
}

// Makes sure a method has a work record to begin with. True means a record was inserted; false
// covers an invalid method, an existing record and a reported error alike.
bool InsertDefaultMachineryWorkTablesRecordForMethodID(int MethodID, double Hours)
{
    if (MethodID <= 0)
        return false;
    try {
        QVariant count;
        dbUtil::GetValueFromTableList(Global::TVekAlias::VEKWork, QVariant(QStringList{QStringLiteral("WorkRecsWork")}),
                                      dbUtil::taSum, QStringLiteral("COUNT(MethodID)"),
                                      QStringLiteral("WHERE MethodID = %1").arg(MethodID), false, 0, false, count);
        // An existing record is left untouched, so hours already entered are not replaced by the
        // default.
        if (count.toInt() > 0)
            return false;
        const TWizardData &data = WizardData();
        // Two separate keys, so that contract labour and own labour of the same record can be told
        // apart in the labour table.
        const int contractKey = Formulae::GetNextPrimaryID(), workKey = Formulae::GetNextPrimaryID();
        ExecWork(
            QStringLiteral("INSERT INTO WorkRecsWork (ClientID, MethodID, [Hours], CostUnit, CostUnitID, CostPackID, "
                           "PABRID,ContractRecsKey, WorkRecsKey) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                .arg(MultiClient::CurrentClientID)
                .arg(MethodID)
                .arg(QString::number(Hours, 'g', 17), QString::number(data.CostUnit, 'g', 17))
                .arg(data.CostUnitID)
                .arg(data.CostPackID)
                .arg(PABR::Context().CurrentPABRID)
                .arg(contractKey)
                .arg(workKey));
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("PadWizGlobals.InsertDefaultMachineryWorkTablesRecordForMethodID()"));
        return false;
    }
}

// All the conditions must hold, beginning with a job whose operation is 1144. The setting counts
// as off when it is not stored.
bool IsSowingSoilMoistureEnabled()
{
    return WizardData().Operation && WizardData().Operation->OperationID == 1144 &&
           ConfigFiler::GetConfigBoolean(3, QStringLiteral("SoilMoisture"), false) && !ViticultureOnlyDataset &&
           !Version::CompanyFlag("pemberlo");
}

// In metric units, entry gives units 6 and 8 and the opposite direction gives 8 and 6, each with
// its own scale. Otherwise both units are 24 and the factors 1, so converting changes nothing.
void GetIrrigationUnitConversion(bool Entry, int &Unit1, double &Factor1, double &Factor2, int &Unit2)
{
    if (Units::UseMetricUnits) {
        Unit1 = Entry ? 6 : 8;
        Unit2 = Entry ? 8 : 6;
        Factor1 = Units::GetUnitScale(Unit1);
        Factor2 = Units::GetUnitScale(Unit2);
    } else {
        Unit1 = Unit2 = 24;
        Factor1 = Factor2 = 1;
    }
}

// Lists the areas whose paddock or crop is no longer in the database, by farm and paddock name. An
// empty list means that everything chosen is still there.
QStringList VanishedAreas(const TAreaList &Areas)
{
    QStringList gone;
    const bool budget = PABR::InBudgetMode();
    for (int i = 0; i < Areas.Count(); ++i) {
        const TAreaInfo *a = Areas.Items(i);
        const QString name = QString(a->Farm + QLatin1Char(' ') + a->Pdk).trimmed();
        // The paddock is checked first and without regard to season. If it is gone the crop is not
        // looked up, so the area is named once.
        if (!dbUtil::RecordExists(QStringLiteral("PdkStats"), {QStringLiteral("PdkID")}, {a->PdkID})) {
            gone << name;
            continue;
        }
        // A sown area's new crop is made by the save: the crop it was chosen with must still be there.
        const QString code = a->PriorCropCode.isEmpty() ? a->CropCode : a->PriorCropCode;
        // A whole paddock has no crop record to look for.
        if (code == QLatin1String("#") || code == QLatin1String("@"))
            continue;
        QStringList fields = {QStringLiteral("PdkID"), QStringLiteral("Year"), QStringLiteral("CropCode")};
        QVariantList values = {a->PdkID, a->Year, code};
        // In budget mode the crop must exist in the current budget; the same crop among the actual
        // records does not count. Field names and values are matched by position, so both lists
        // grow together.
        if (budget) {
            fields << QStringLiteral("BudgetID");
            values << PABR::Context().CurrentPABRID;
        }
        if (!dbUtil::RecordExists(budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats"), fields,
                                  values))
            gone << name + QStringLiteral(" (crop ") + code + QLatin1Char(')');
    }
    return gone;
}

} // namespace PadWizGlobals
