#include "vek/records/CropCodeReAssignment.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CopyActivityRecords.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"

#include <algorithm>
#include <exception>
#include <map>
#include <tuple>
#include "vek/base/Registry.h"

namespace CropCodeReAssignment {

namespace {

void Stage(int N)
{
    if (const auto &hook = Registry::Entry<TProcessStageHook>())
        hook(N);
}

} // namespace

int GetCMonTypeForRecsID(int RecsID)
{
    switch (RecsID) {
    case 15:
        return 0;
    case 16:
        return 1;
    case 17:
        return 2;
    case 19:
        return 3;
    case 22:
        return 4;
    default:
        return -1;
    }
}

} // namespace CropCodeReAssignment

namespace {

// The kinds whose rows CopyActivityRecords copies.
bool Copyable(int RecsID)
{
    return RecsID == 3 || RecsID == 4 || RecsID == 5 || RecsID == 6 || RecsID == 10 || RecsID == 14;
}

void SetIfPresent(TDataSet *DataSet, const char *FieldName, const QVariant &Value)
{
    if (TField *f = DataSet->FindField(QLatin1String(FieldName)))
        f->SetValue(Value);
}

struct TRun {
    PadGlobals::TCopyActivityRecordsShared Copies;
    std::map<int, int> NewJobNos; // old job number -> the job of its remainders
};

// The record of the entry positioned for editing: the screen's dataset at the bookmark, or, without one, a query
// of its own. Null when the record is no longer there.
TDataSet *LocateRecord(const TCropCodeReAssignmentObj &Entry, std::unique_ptr<TovQuery> &Own)
{
    if (Entry.DataSet) {
        if (!Entry.DataSet->Active())
            Entry.DataSet->Open();
        if (!Entry.DataSet->BookmarkValid(Entry.Bookmark))
            return nullptr;
        Entry.DataSet->GotoBookmark(Entry.Bookmark);
        return Entry.DataSet;
    }
    Own = std::make_unique<TovQuery>();
    Own->SetDatabaseName(dbUtil::CurrentDataAlias);
    Own->SetSQL(QStringLiteral("SELECT * FROM [%1] WHERE AutoRecID = :AutoRecID").arg(Entry.TableName));
    Own->SetRequestLive(true);
    Own->ParamByName(QStringLiteral("AutoRecID")).SetAsInteger(Entry.AutoRecID);
    Own->Open();
    return Own->IsEmpty() ? nullptr : Own.get();
}

// The remainder copy of a split entry; false when the record's remainder could not be copied.
bool CopyRemainder(const TCropCodeReAssignmentObj &Entry, TRun &Run)
{
    PadGlobals::TCopyActivityRecordsObj request;
    request.Flags = 72;
    request.SourceRecsID = Entry.RecsID;
    request.SourceClientID = request.DestClientID = Entry.ClientID;
    request.SourcePABRID = request.DestPABRID = Entry.PABRID;
    request.SourceYear = request.DestYear = Entry.Year;
    request.SourcePdkID = request.DestPdkID = Entry.PdkID;
    request.SourceCropCode = Entry.OldCropCode;
    request.SourceDate = request.DestDate = Entry.TheDate;
    request.SourceJobNo = Entry.JobNo;
    request.SourceAutoRecID = Entry.AutoRecID;
    request.DestCropCode = Version::PaddockCostsAllocationMode == 1 ? QStringLiteral("#") : QStringLiteral("@");
    auto job = Run.NewJobNos.find(Entry.JobNo);
    if (job == Run.NewJobNos.end())
        job = Run.NewJobNos.emplace(Entry.JobNo, Formulae::GetNextPrimaryID()).first;
    request.NewJobNo = job->second;
    request.NewArea = Entry.RemainderArea;
    request.NewTotCst = Entry.RemainderTotCst;
    request.NewQuantity = Entry.RemainderQuantity;
    request.NewAmountToDeduct = Entry.RemainderAmountToDeduct;
    const PadGlobals::TCopyActivityRecordsObjList requests = {&request};
    const int copied = PadGlobals::CopyActivityRecords(&request, &requests, &Run.Copies);
    if (copied == 0)
        throw EAbort(); // reported by the copy
    // Kinds the copy does not handle have no amounts to share: they move whole. For the others, nothing selected
    // means the remainder would be lost (a vanished record, or irrigation tied to a valve).
    return copied > 0 || !Copyable(Entry.RecsID);
}

void ProcessOne(TCropCodeReAssignmentObj &Entry, TRun &Run)
{
    const TRun before = Run;
    std::unique_ptr<TovQuery> own;
    TDataSet *record = nullptr;
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("CropCodeReAssignment"));
    db.SetAliasName(dbUtil::CurrentDataAliasName());
    db.StartTransaction();
    try {
        if (Entry.Split && !CopyRemainder(Entry, Run)) {
            db.Rollback();
            Run = before;
            return;
        }
        CropCodeReAssignment::Stage(1);
        record = LocateRecord(Entry, own);
        if (!record) {
            db.Rollback();
            Run = before;
            return;
        }
        record->Edit();
        record->FieldByName(QStringLiteral("CropCode"))->SetAsString(Entry.NewCropCode);
        if (Entry.NewCropID != -999)
            SetIfPresent(record, "CropID", Entry.NewCropID);
        if (Entry.NewVarietyID != -999)
            SetIfPresent(record, "VarietyID", Entry.NewVarietyID);
        if (Entry.Split) {
            SetIfPresent(record, "Area", Entry.NewArea);
            SetIfPresent(record, "TotCst", Entry.NewTotCst);
            if (Entry.RecsID == 14)
                SetIfPresent(record, "Quantity", Entry.NewQuantity);
            SetIfPresent(record, "AmountToDeductFromInventory", Entry.NewAmountToDeduct);
            // Work hours follow the area, as they do on the remainder copy, so the two add up to the record's.
            if ((Entry.RecsID == 6 || Entry.RecsID == 10) && Entry.OriginalArea != 0)
                if (TField *hours = record->FindField(QStringLiteral("Hours")))
                    hours->SetAsFloat(hours->AsFloat() * Entry.NewArea / Entry.OriginalArea);
        }
        record->Post();
        CropCodeReAssignment::Stage(2);
        CropStatsCosts::UpdateMapLinksCropCode(Entry.PdkID, Entry.Year, Entry.OldCropCode, Entry.DataLinkID,
                                               Entry.NewCropCode);
        db.Commit();
    } catch (...) {
        if (record && record->State() != dsBrowse && record->Active())
            record->Cancel();
        if (db.InTransaction())
            db.Rollback();
        Run = before;
        // The screen's rows show what the database holds again.
        if (Entry.DataSet && Entry.DataSet->Active()) {
            try {
                Entry.DataSet->Refresh();
            } catch (...) {
            }
        }
        throw;
    }

    // The summaries once the entry is in: the copy's, then the old and the new crop's for the record's kind.
    std::vector<PadGlobals::TRecalcSummaryCostsObj> recalcs;
    recalcs.swap(Run.Copies.Recalcs);
    Run.Copies.RecalcKeys.clear();
    PadGlobals::RunRecalcSummaryCosts(recalcs);
    dbRecs::TRecsIDSet kind;
    kind.set(size_t(Entry.RecsID));
    CropStatsCosts::RecalcCropStatsCosts(Entry.PdkID, Entry.Year, Entry.OldCropCode, Entry.OriginalArea, kind, false);
    CropStatsCosts::RecalcCropStatsCosts(Entry.PdkID, Entry.Year, Entry.NewCropCode, Entry.NewArea, kind, false);
}

} // namespace

int TCropCodeReAssignmentObjList::Add(std::unique_ptr<TCropCodeReAssignmentObj> Entry)
{
    FItems.push_back(std::move(Entry));
    return Count() - 1;
}

int TCropCodeReAssignmentObjList::SelectedCount() const
{
    return int(std::count_if(FItems.begin(), FItems.end(), [](const auto &e) { return e->Selected; }));
}

void TCropCodeReAssignmentObjList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto &A, const auto &B) {
        return std::tie(A->Year, A->TheDate, A->JobNo, A->AutoRecID) <
               std::tie(B->Year, B->TheDate, B->JobNo, B->AutoRecID);
    });
}

void TCropCodeReAssignmentObjList::SetBands()
{
    int job = -1;
    bool band = false;
    for (const auto &e : FItems) {
        if (e->JobNo != job) {
            band = !band;
            job = e->JobNo;
        }
        e->Band = band;
    }
}

bool TCropCodeReAssignmentObjList::ProcessList()
{
    Global::BeginBusyCursor();
    if (Progress)
        Progress->setMaximum(100);
    bool ok = true;
    if (Count() > 0 && SelectedCount() > 0) {
        TRun run;
        // The copies' summaries wait for each entry's commit.
        run.Copies.DeferRecalcs = true;
        try {
            for (int i = 0; i < Count(); ++i) {
                if (Progress)
                    Progress->setProgress(int(double(i + 1) / Count() * 100));
                if (Items(i)->Selected)
                    ProcessOne(*Items(i), run);
            }
            ListRefresh::MarkAllListsChanged();
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TCropCodeReAssignmentObjList.ProcessList"));
            ok = false;
        }
    }
    if (ok)
        Global::EndBusyCursor();
    if (Progress)
        Progress->setProgress(0);
    return ok;
}
