/*
 * Moves chosen activity records to another date, and in season mode to another season, together
 * with the rows that hang on their jobs. ShowPadDateChange sorts the caller's list and runs
 * TPadDateEditForm, whose FillGrid turns accepted records into grid rows and whose clicks collect
 * them in Marked. ApplyChangeClick packs the controls into a TDateMove and passes the marked
 * records to ApplyDateMove, which writes the record tables inside one transaction. The TCopyInfo
 * objects are updated in place, so another round in the same dialog starts from the new values.
 */
#include "vek/entry/forms/PadDateEdit.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Settings.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/records/VineRows.h"
#include "vek/records/WorkTables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace PadDateEdit {

namespace {

const QString Caption = QStringLiteral("Date Change");

// Season mode takes seven listed kinds, a date-only change the whole range 3 to 22. Kind 9, for
// example, can get a new date but not a new season.
bool AcceptedKind(int RecsID, bool SeasonMode)
{
    if (SeasonMode)
        return QList<int>{3, 4, 5, 6, 10, 14, 20}.contains(RecsID);
    return RecsID >= 3 && RecsID <= 22;
}

// A missing field and a null field both read as Default. RecordTable::TextOf differs: it has no
// default to pass and does not test for null.
QString Text(TDataSet *D, const char *Name, const QString &Default)
{
    TField *f = D->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsString() : Default;
}

int Int(TDataSet *D, const char *Name, int Default)
{
    TField *f = D->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsInteger() : Default;
}

// Copies one work key's labour (or contract) lines of the old job under a new key; the record takes the key.
void CopyLabourKey(const QString &Table, const QString &KeyField, int MethodID, int OldJob, int NewJob,
                   TDataSet *Record)
{
    // KeyField is WorkRecsKey or ContractRecsKey, both fields of the record table. The lowest key
    // among the old job's rows with this method is the one copied; without a key above 0 there is
    // nothing to copy and the record keeps its value.
    const int oldKey =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT MIN(%1) FROM [%2] WHERE (MethodID = %3) AND (JobNo = %4)")
                                    .arg(KeyField, Table)
                                    .arg(MethodID)
                                    .arg(OldJob),
                                0, dbUtil::CurrentDataAlias);
    if (oldKey <= 0)
        return;
    // Lines left in the work table under this key would otherwise be mixed with the ones inserted
    // below.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LabrRecsWork WHERE WorkRecsKey = %1").arg(oldKey));
    std::unique_ptr<TovQuery> lines = dbUtil::OpenQuery(
        QStringLiteral("SELECT ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, NumItems, RatePerItem, URI FROM "
                       "LabrRecs WHERE WorkRecsKey = %1")
            .arg(oldKey),
        dbUtil::ooReRaise);
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const double hours = lines->FieldByName(QStringLiteral("HoursWorked"))->AsFloat();
        const double total = lines->FieldByName(QStringLiteral("TotalCost"))->AsFloat();
        // LabrRecsWork wants a rate, which is worked out here from the stored total: 120 over 8
        // hours gives 15. Lines without hours, such as those paid per item, get 0 instead of a
        // division by zero.
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrID, Rate, HoursWorked, "
                           "TotalCost, NumItems, RatePerItem, URI) VALUES (:c, :k, :l, :r, :h, :t, :n, "
                           ":p, :u)"),
            {{QStringLiteral("c"), lines->FieldByName(QStringLiteral("ClientID"))->Value()},
             {QStringLiteral("k"), oldKey},
             {QStringLiteral("l"), lines->FieldByName(QStringLiteral("LabrID"))->Value()},
             {QStringLiteral("r"), hours > 0 ? total / hours : 0.0},
             {QStringLiteral("h"), lines->FieldByName(QStringLiteral("HoursWorked"))->Value()},
             {QStringLiteral("t"), lines->FieldByName(QStringLiteral("TotalCost"))->Value()},
             {QStringLiteral("n"), lines->FieldByName(QStringLiteral("NumItems"))->Value()},
             {QStringLiteral("p"), lines->FieldByName(QStringLiteral("RatePerItem"))->Value()},
             {QStringLiteral("u"), lines->FieldByName(QStringLiteral("URI"))->Value()}},
            dbUtil::CurrentWorkAlias);
    }
    // The lines are stored again under a key of their own, so that editing the moved record's
    // labour does not touch the lines of the job it left. The work rows are removed again once
    // InsertLabrRecs has run.
    const int newKey = Formulae::GetNextPrimaryID();
    PadGlobals::InsertLabrRecs(oldKey, newKey, 1);
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LabrRecsWork WHERE WorkRecsKey = %1").arg(oldKey));
    // The record must already be in edit state here; the caller posts it.
    Record->FieldByName(KeyField)->SetAsInteger(newKey);
    if (PadGlobals::RowTrackingOn()) {
        // Row assignments are tied to both the job and the labour key, so the copies need the new
        // value of each, and a URI of their own.
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LabrRowRecs WHERE (JobNo = %1) AND (WorkRecsKey = %2)")
                                  .arg(OldJob)
                                  .arg(oldKey),
                              dbUtil::ooReRaise);
        for (rows->First(); !rows->Eof(); rows->Next())
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO LabrRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, "
                               "RowID, WorkRecsKey, LabrID, URI) VALUES (:c, :j, :p, :e, :s, :r, :k, :l, "
                               ":u)"),
                {{QStringLiteral("c"), AppContext::CurrentClientID},
                 {QStringLiteral("j"), NewJob},
                 {QStringLiteral("p"), rows->FieldByName(QStringLiteral("PdkID"))->Value()},
                 {QStringLiteral("e"), rows->FieldByName(QStringLiteral("PerennialID"))->Value()},
                 {QStringLiteral("s"), rows->FieldByName(QStringLiteral("SectionID"))->Value()},
                 {QStringLiteral("r"), rows->FieldByName(QStringLiteral("RowID"))->Value()},
                 {QStringLiteral("k"), newKey},
                 {QStringLiteral("l"), rows->FieldByName(QStringLiteral("LabrID"))->Value()},
                 {QStringLiteral("u"), URI::GenerateURI()}});
    }
}

// The crop code of the paddock's season that carries the planting; else its first crop; else "#".
QString PlantingCropCode(int PdkID, const QString &Season, int PerennialID)
{
    // The season is quoted because [Year] is compared as text; both lookups share this condition.
    const QString where = QStringLiteral("(PdkID = %1) AND ([Year] = %2)").arg(PdkID).arg(dbUtil::Quote(Season));
    QString code =
        dbUtil::GetSQLString(QStringLiteral("SELECT First(CropCode) FROM CropStats WHERE %1 AND (PerennialID = %2)")
                                 .arg(where)
                                 .arg(PerennialID),
                             QString(), dbUtil::CurrentDataAlias);
    if (code.isEmpty())
        code = dbUtil::GetSQLString(QStringLiteral("SELECT First(CropCode) FROM CropStats WHERE %1").arg(where),
                                    QString(), dbUtil::CurrentDataAlias);
    return code.isEmpty() ? QStringLiteral("#") : code;
}

// Brings the costs and diary of one paddock and season up to date for a single kind of record,
// then validates for the given date. ApplyDateMove calls it once for the place a record left and
// once for the place it went to.
void UpdatePlace(int ActivityID, int RecsID, int PdkID, const QString &Season, double Area, const QString &Crop,
                 TDateTime Date, bool YearAlloc)
{
    dbRecs::TRecsIDSet kinds;
    kinds.set(size_t(RecsID));
    PadWizGlobals::UpdateCostsAndDiaryForRecord(ActivityID, PdkID, Season, true, kinds, Area, Crop, Date);
    // A record with a year allocation also touches the four seasons that follow: for season 2024
    // these are 2025 to 2028.
    if (YearAlloc)
        for (int i = 1; i <= 4; ++i)
            PadWizGlobals::UpdateCostsAndDiaryForRecord(ActivityID, PdkID, QString::number(Season.toInt() + i), true,
                                                        kinds, Area, Crop, Date);
    PadGlobals::ValidatePAD(AppContext::CurrentClientID, PadGlobals::vpReportErrors, Date);
}

} // namespace

// Compares the number of marked records per job with the number the job has: 2 marked of 3 gives
// true, 3 of 3 false. ApplyDateMove splits jobs on the same comparison, so the two have to stay in
// step, or the form's question would not match what is done.
bool MovesPartOfAJob(const QList<TCopyInfo *> &Records)
{
    std::map<int, int> marked;
    for (const TCopyInfo *r : Records)
        ++marked[r->JobNo];
    for (const auto &[job, count] : marked)
        if (PadGlobals::GetCroppingRecsCountForJob(job, 0) != count)
            return true;
    return false;
}

// Returns true after the commit and false when a season is refused or an error occurs, in both
// cases after rolling back. Records must hold no null pointers and no record twice, since a
// repeated record would raise its job's marked count.
bool ApplyDateMove(const QList<TCopyInfo *> &Records, const TDateMove &Move)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // marked counts the chosen records per job; newJobs maps an old job to the one new number its
    // split-off records share.
    std::map<int, int> marked, newJobs;
    for (const TCopyInfo *r : Records)
        ++marked[r->JobNo];
    std::map<int, int> jobCounts;
    // The loop runs per record, but some steps belong to a job and must happen once. seedsCopied,
    // rowsCopied and planAdded hold new job numbers, plansMoved holds old ones.
    QSet<int> plansMoved, seedsCopied, labourCopied, rowsCopied, planAdded;
    QList<QPair<TCopyInfo *, int>> renumbered;
    TEditOrDelete *log = EditOrDelete::GetEditOrDelete();
    try {
        if (!db->Connected())
            db->Open();
        db->StartTransaction();
        for (TCopyInfo *info : Records) {
            const int recs = info->RecsID;
            const QString table = dbRecs::GetTableNameForRecsID(recs);
            std::unique_ptr<TovQuery> rec = dbUtil::OpenQuery(
                QStringLiteral("SELECT * FROM [%1] WHERE AutoRecID = %2").arg(table).arg(info->AutoRecID),
                dbUtil::ooLive | dbUtil::ooReRaise);
            // A record that is no longer in its table is passed over and the rest of the batch
            // goes on.
            if (rec->IsEmpty())
                continue;
            ListRefresh::MarkListChanged(quint8(recs));
            const int pdk = Int(rec.get(), "PdkID", 0);
            const QString crop = Text(rec.get(), "CropCode", QStringLiteral("#"));
            const double area =
                rec->FindField(QStringLiteral("Area")) ? rec->FieldByName(QStringLiteral("Area"))->AsFloat() : 0;
            // The old season, date, crop and job are read before the edit starts, because the old
            // place still has to be updated after the row has been overwritten.
            const QString oldSeason = Text(rec.get(), "Year", info->Year);
            const TDateTime oldDate = rec->FieldByName(QStringLiteral("TheDate"))->AsFloat();
            const int oldJob = rec->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            const int pabr = Int(rec.get(), "PABRID", 0);
            // -999 stands for no planting. Zero, negative and null results are brought to the same
            // value, so the later test for a planting above 0 is enough.
            int planting = -999;
            if (crop != QLatin1String("#") && pdk > 0) {
                QVariant v;
                PadGlobals::GetCropStatsValue(QStringLiteral("PerennialID"), pabr,
                                              Global::GetPdkYearCropWhereClause(pdk, oldSeason, crop, true), v, -999);
                planting = v.isNull() ? -999 : v.toInt();
                if (planting <= 0)
                    planting = -999;
            }
            // The count is taken once, before any record of the job is renumbered. With 2 of 3
            // records marked, a fresh count after the first had moved would give 2, equal to the
            // marked number, and the second record would wrongly stay in the old job.
            if (!jobCounts.count(oldJob))
                jobCounts[oldJob] = PadGlobals::GetCroppingRecsCountForJob(oldJob, 0);
            TDateTime newDate = Move.NewDate;
            QString newSeason = Move.NewSeason;
            // Only the year is replaced; day, month and time of day stay. With season 2025, 14
            // March 2023 10:30 becomes 14 March 2025 10:30.
            if (Move.SeasonMode && Move.DateOption == doChangeYear) {
                bool ok = false;
                int year = newSeason.toInt(&ok);
                if (!ok)
                    year = 1900;
                int y = 0, m = 0, d = 0;
                SysUtils::DecodeDate(oldDate, y, m, d);
                newDate = SysUtils::EncodeDate(year, m, d) + (oldDate - std::floor(oldDate));
            } else if (Move.SeasonMode && Move.DateOption == doRetain) {
                newDate = oldDate;
            }
            // Without season mode each record keeps its own season, so seasonChanged is false and
            // the season and crop steps below do not run.
            if (!Move.SeasonMode)
                newSeason = oldSeason;
            // Whole days are compared, so a difference in the time of day alone does not count as
            // a move.
            const bool dateChanged = std::floor(oldDate) != std::floor(newDate);
            const bool seasonChanged = oldSeason != newSeason;
            // A job is split only when some of its records stay behind and this one really
            // changes. A job that moves as a whole keeps its number.
            const bool split = jobCounts[oldJob] != marked[info->JobNo] && (dateChanged || seasonChanged);
            if (split && !newJobs.count(oldJob))
                newJobs[oldJob] = Formulae::GetNextPrimaryID();
            // The log needs the row's old keys, so this call has to come before the edit changes
            // any field.
            if (log)
                log->BeforeEdit(rec.get(), table);
            rec->Edit();
            const int yearPCID = Int(rec.get(), "YearPCID", 0);
            // The allocation rows follow the record to its new season; this is also why yearPCID
            // is handed on to UpdatePlace below.
            if (seasonChanged && yearPCID > 0)
                dbUtil::ExecSQL(QStringLiteral("UPDATE YearAlloc SET [Year] = %1 WHERE YearPCID = %2")
                                    .arg(dbUtil::Quote(newSeason))
                                    .arg(yearPCID));
            if (split) {
                const int newJob = newJobs[oldJob];
                // Seed lines belong to the job and are copied once for each new job; the old job
                // keeps its own for the records that stay.
                if (recs == 9 && pabr == 0 && pdk > 0 && CompanySettings::IsOrbanvale() &&
                    !seedsCopied.contains(newJob)) {
                    seedsCopied.insert(newJob);
                    dbDirect::CopySeedRecs(dbUtil::CurrentDataAlias, dbUtil::CurrentDataAlias, oldJob, pdk, newJob);
                }
                // A split-off record whose PABRID is -1 needs a plan record under its new job
                // number. If no number above 0 is found, no plan is added.
                if (pabr == -1 && !planAdded.contains(newJob)) {
                    planAdded.insert(newJob);
                    int number = 0;
                    QString name;
                    PABR::GetNextPlanNumberDisplay(newSeason, number, name);
                    if (number > 0)
                        PABR::AddPlanRecord(newJob, number, name, newSeason);
                }
                if ((recs == 6 || recs == 10)) {
                    const int method = Int(rec.get(), "MethodID", 0);
                    // Labour and contract lines hang on separate keys of the same record, so each
                    // key is copied by itself.
                    CopyLabourKey(table, QStringLiteral("WorkRecsKey"), method, oldJob, newJob, rec.get());
                    CopyLabourKey(table, QStringLiteral("ContractRecsKey"), method, oldJob, newJob, rec.get());
                }
                // All row assignments of the old job are copied, including those of paddocks that
                // do not move. This is why the form asks the user to check the rows after a split.
                if (PadGlobals::RowTrackingOn() && !rowsCopied.contains(newJob)) {
                    rowsCopied.insert(newJob);
                    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
                        QStringLiteral("SELECT * FROM JobRowRecs WHERE JobNo = %1").arg(oldJob), dbUtil::ooReRaise);
                    for (rows->First(); !rows->Eof(); rows->Next())
                        dbUtil::ExecBoundSQL(
                            QStringLiteral(
                                "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID, "
                                "URI) VALUES (:c, :j, :p, :e, :s, :r, :u)"),
                            {{QStringLiteral("c"), AppContext::CurrentClientID},
                             {QStringLiteral("j"), newJob},
                             {QStringLiteral("p"), rows->FieldByName(QStringLiteral("PdkID"))->Value()},
                             {QStringLiteral("e"), rows->FieldByName(QStringLiteral("PerennialID"))->Value()},
                             {QStringLiteral("s"), rows->FieldByName(QStringLiteral("SectionID"))->Value()},
                             {QStringLiteral("r"), rows->FieldByName(QStringLiteral("RowID"))->Value()},
                             {QStringLiteral("u"), URI::GenerateURI()}});
                }
                rec->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(newJob);
                // The list entry keeps its old job number for now; the new one is set after the
                // loop.
                renumbered.append({info, newJob});
            } else if (seasonChanged && pabr == -1 && !plansMoved.contains(oldJob)) {
                // The whole job moves here, so its plan changes season in place instead of being
                // copied. This is done at the job's first record; the later ones find the job in
                // plansMoved.
                plansMoved.insert(oldJob);
                const QString where =
                    QStringLiteral(" WHERE (JobNo = %1) AND (Season = %2)").arg(oldJob).arg(dbUtil::Quote(oldSeason));
                // Logging has to come before the update: the query looks for the old season and
                // would find no rows afterwards.
                if (log)
                    log->LogKeyChangesForSQL(QStringLiteral("PlannedJobs"),
                                             QStringLiteral("SELECT * FROM PlannedJobs") + where, newSeason,
                                             QStringLiteral("Season"));
                dbUtil::ExecSQL(QStringLiteral("UPDATE PlannedJobs SET Season = %1").arg(dbUtil::Quote(newSeason)) +
                                where);
            }
            // Retained dates are not written at all, so the stored value, time included, stays
            // exactly as it was.
            if (!(Move.SeasonMode && Move.DateOption == doRetain))
                rec->FieldByName(QStringLiteral("TheDate"))->SetAsFloat(newDate);
            rec->FieldByName(QStringLiteral("Year"))->SetAsString(newSeason);
            QString newCrop = crop;
            if (seasonChanged && rec->FindField(QStringLiteral("CropCode"))) {
                // A crop code belongs to a season, so the old one cannot simply be carried over.
                // Records without a planting end up with "#", as do those for which the new season
                // has no crop.
                newCrop = QStringLiteral("#");
                if (planting > 0) {
                    // One refused season gives up the whole batch, including records already
                    // posted in this loop.
                    if (!PadGlobals::ValidateSeasonForPerennialCrop(planting, newSeason, true)) {
                        rec->Cancel();
                        rec->Close();
                        db->Rollback();
                        return false;
                    }
                    // The paddock's crop rows for the new season must exist before
                    // PlantingCropCode looks for the planting among them.
                    PadGlobals::CreatePerennialCropStatsForPaddockSeason(pdk, newSeason);
                    newCrop = PlantingCropCode(pdk, newSeason, planting);
                }
                rec->FieldByName(QStringLiteral("CropCode"))->SetAsString(newCrop);
            }
            if (log)
                log->BeforePost(rec.get(), table);
            rec->Post();
            if (pdk > 0) {
                const int activity = dbRecs::GetActivityIDForRecsID(recs);
                // Each record with a paddock overwrites the copy target, so after the loop it
                // holds the paddock, farm and season of the last one.
                if (Move.Relocate) {
                    PadGlobals::TCopyTarget &target = PadGlobals::LastCopyTarget();
                    target.PdkID = pdk;
                    target.FarmID =
                        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT FarmID FROM PdkStats WHERE PdkID = %1").arg(pdk),
                                                -1, dbUtil::CurrentDataAlias);
                    target.Season = newSeason;
                }
                // Both calls come after the post, so that the costs and diary are worked out from
                // the moved record. The old place is given the old crop and date, the new place
                // the new ones.
                UpdatePlace(activity, recs, pdk, oldSeason, area, crop, oldDate, yearPCID > 0);
                UpdatePlace(activity, recs, pdk, newSeason, area, newCrop, newDate, yearPCID > 0);
            }
            info->Year = newSeason;
            info->TheDate = Move.SeasonMode && Move.DateOption == doRetain ? oldDate : newDate;
        }
        // Job numbers are put into the list only once every record has been posted, so leaving the
        // loop early does not show numbers that were rolled back.
        for (const auto &[info, job] : renumbered)
            info->JobNo = job;
        db->Commit();
        return true;
    } catch (...) {
        // An error while connecting or starting the transaction also arrives here, when there is
        // nothing to roll back yet.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Pad Date Edit Save"));
        return false;
    }
}

bool ShowPadDateChange(TCopyInfoList &List, bool SeasonColumns, const QString &Season, TDataSet *DataSet,
                       bool SeasonMode)
{
    // -1 marks that no position was saved, because there is no dataset or it is closed.
    const TBookmark mark = DataSet && DataSet->Active() ? DataSet->GetBookmark() : TBookmark(-1);
    // Covers the early returns and exceptions while the list is sorted and the grid filled, so the
    // caller's dataset does not stay on another row.
    auto back = qScopeGuard([&] {
        if (DataSet && DataSet->Active() && mark >= 0 && DataSet->BookmarkValid(mark))
            DataSet->GotoBookmark(mark);
    });
    const auto none = [] {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"),
                                   QStringLiteral("No items found to adjust dates for!"), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    };
    if (List.isEmpty())
        return none();
    // Null entries are taken out before the sort, so SortCopyInfoList does not meet them.
    List.erase(std::remove(List.begin(), List.end(), nullptr), List.end());
    PadGlobals::SortCopyInfoList(List);
    TPadDateEditForm form(List, SeasonColumns, Season, SeasonMode);
    // The constructor leaves the grid empty, so it is filled here. A list that has entries but
    // none of an accepted kind gets the same note as an empty one.
    if (form.FillGrid() == 0)
        return none();
    // The position is restored before the dialog opens. The guard is dismissed because a record
    // may have been moved by the time the dialog closes, and this jump back would then come too
    // late.
    back.dismiss();
    if (DataSet && DataSet->Active() && mark >= 0 && DataSet->BookmarkValid(mark))
        DataSet->GotoBookmark(mark);
    form.exec();
    // The result of exec is not used: once a batch has been applied the answer is true, however
    // the dialog is closed.
    return form.Changed;
}

} // namespace PadDateEdit

// Builds the controls for both modes and hides those the mode does not use, so the other methods
// can read any of them without testing for null.
TPadDateEditForm::TPadDateEditForm(TCopyInfoList &List, bool SeasonColumns, const QString &Season, bool SeasonMode,
                                   QWidget *Parent)
    : QDialog(Parent), m_List(List), m_SeasonColumns(SeasonColumns), m_SeasonMode(SeasonMode), m_Season(Season)
{
    setObjectName(QStringLiteral("PadDateEditForm"));
    setWindowTitle(QStringLiteral("Date Change"));
    resize(620, 480);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Step &1 : Select Activities to move to another date"), this));
    ActivityGrid = new QTableWidget(this);
    ActivityGrid->setObjectName(QStringLiteral("ActivityGrid"));
    ActivityGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ActivityGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ActivityGrid->verticalHeader()->setVisible(false);
    ActivityGrid->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(ActivityGrid, 1);
    auto *marks = new QHBoxLayout;
    SelectAll = new QPushButton(QStringLiteral("S&elect All"), this);
    btnInvert = new QPushButton(QStringLiteral("&Invert"), this);
    marks->addWidget(SelectAll);
    marks->addWidget(btnInvert);
    marks->addStretch(1);
    outer->addLayout(marks);
    outer->addWidget(new QLabel(SeasonMode ? QStringLiteral("Step &2 : Specify a new Date/Season")
                                           : QStringLiteral("Step &2 : Specify a new Activity Date"),
                                this));
    auto *dates = new QGridLayout;
    cbxdateop1 = new QRadioButton(QStringLiteral("Re&tain existing Activity Dates"), this);
    cbxdateop3 = new QRadioButton(QStringLiteral("Set a &new Activity Date"), this);
    cbxdateop2 = new QRadioButton(QStringLiteral("&Change Year of Activity Dates"), this);
    // Checked before the toggled handlers are connected; the call to UpdateDateState further down
    // sets the matching state of the date box.
    cbxdateop1->setChecked(true);
    edTheDate = new TovDBDateEdit(this);
    edTheDate->setObjectName(QStringLiteral("edTheDate"));
    edTheDate->setToolTip(QStringLiteral("Data of activity (Double click for calender)"));
    auto *seasonLabel = new QLabel(QStringLiteral("&Season :"), this);
    edSeason = new TwwDBSpinEdit(this);
    edSeason->setObjectName(QStringLiteral("edSeason"));
    edSeason->SetIncrement(1);
    seasonLabel->setBuddy(edSeason);
    dates->addWidget(cbxdateop1, 0, 0);
    dates->addWidget(cbxdateop3, 1, 0);
    dates->addWidget(cbxdateop2, 2, 0);
    dates->addWidget(edTheDate, 1, 1);
    dates->addWidget(seasonLabel, 0, 2);
    dates->addWidget(edSeason, 0, 3);
    outer->addLayout(dates);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxdateop1, cbxdateop3, cbxdateop2, seasonLabel, edSeason})
        w->setVisible(SeasonMode);
    PleaseNote =
        new QLabel(QStringLiteral("nb. To Change the Dates AND Season of entries go to the Paddock Season View "
                                  "and choose Tools/Change Dates && Season."),
                   this);
    PleaseNote->setWordWrap(true);
    PleaseNote->setVisible(!SeasonMode);
    outer->addWidget(PleaseNote);
    cbRelocate = new QCheckBox(QStringLiteral("&Relocate view after applying changes?"), this);
    cbRelocate->setChecked(ConfigFiler::GetConfigBoolean(QStringLiteral("PadDateEditRelocate"), true));
    cbRelocate->setVisible(SeasonMode);
    outer->addWidget(cbRelocate);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Step &3 : Click \"Apply\" to update"), this));
    Button1 = new QPushButton(QStringLiteral("&Apply Date Changes"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    bottom->addWidget(Button1);
    bottom->addStretch(1);
    Cancel = new QPushButton(QStringLiteral("&Finished"), this);
    bottom->addWidget(Cancel);
    outer->addLayout(bottom);
    outer->addWidget(
        new QLabel(QStringLiteral("Step 4 : Repeat process, or click the Finished button when done."), this));

    // The change handler is not set yet, so the first season is worked out explicitly on the next
    // lines.
    edTheDate->SetValue(std::floor(SysUtils::Now()));
    if (SeasonMode)
        edSeason->SetValue(PadGlobals::CalculateSeason(edTheDate->Value()));
    // A new date sets the season that goes with it, but not the reverse: the user can still change
    // the season afterwards. An empty date leaves the season alone.
    edTheDate->OnChange = [this] {
        if (m_SeasonMode && edTheDate->Value() > 0)
            AppHooks::Guarded([this] { edSeason->SetValue(PadGlobals::CalculateSeason(edTheDate->Value())); });
    };
    UpdateDateState();
    for (QRadioButton *r : {cbxdateop1, cbxdateop3, cbxdateop2})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateDateState(); });
    connect(SelectAll, &QPushButton::clicked, this, [this] { SelectAllClick(); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { InvertClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ApplyChangeClick(); }); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::accept);
    // A click toggles the record's mark. The marks are kept apart from the table's own selection,
    // which is not read when the changes are applied.
    connect(ActivityGrid, &QTableWidget::cellClicked, this, [this](int Row, int) { ToggleRow(Row); });
    ActivityGrid->installEventFilter(this);
}

TPadDateEditForm::~TPadDateEditForm()
{
    // The box is hidden without season mode, so the stored choice is changed only where the user
    // could see it. The child widgets still exist here, as they are freed later by the base class.
    if (m_SeasonMode)
        ConfigFiler::SetConfigBoolean(QStringLiteral("PadDateEditRelocate"), cbRelocate->isChecked());
}

void TPadDateEditForm::UpdateDateState()
{
    // In season mode a date can be typed only for "Set a new Activity Date"; the other two options
    // take each record's own date. Without season mode the date is the one thing to enter and
    // stays enabled.
    edTheDate->setEnabled(!m_SeasonMode || cbxdateop3->isChecked());
}

// Rebuilds the grid and Rows from the list and returns the number of records shown, which
// ShowPadDateChange uses to tell whether there is anything to move. It runs again after each
// applied change, since dates and order may differ.
int TPadDateEditForm::FillGrid()
{
    Rows.clear();
    const QStringList headers =
        m_SeasonColumns ? QStringList{QStringLiteral("Activity"), QStringLiteral("Item"), QStringLiteral("Date"),
                                      QStringLiteral("Season")}
                        : QStringList{QStringLiteral("Activity"), QStringLiteral("Item"), QStringLiteral("Paddock")};
    ActivityGrid->clear();
    ActivityGrid->setColumnCount(headers.size());
    ActivityGrid->setHorizontalHeaderLabels(headers);
    ActivityGrid->setRowCount(0);
    for (const auto &entry : m_List) {
        TCopyInfo *info = entry.get();
        if (!info || !PadDateEdit::AcceptedKind(info->RecsID, m_SeasonMode))
            continue;
        try {
            const int row = ActivityGrid->rowCount();
            ActivityGrid->insertRow(row);
            QStringList texts{info->ActivityName, info->ItemText};
            if (m_SeasonColumns) {
                // A record without a season of its own shows the season the dialog was opened
                // with.
                texts << SysUtils::FormatDateTime(QStringLiteral("d/mm/yyyy"), info->TheDate)
                      << (info->Year.isEmpty() ? m_Season : info->Year);
            } else {
                int pdk = 0;
                if (info->DataSet && info->DataSet->Active())
                    if (TField *f = info->DataSet->FindField(QStringLiteral("PdkID")))
                        pdk = f->AsInteger();
                const QString name =
                    pdk > 0 ? dbUtil::GetSQLString(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(pdk),
                                                   QStringLiteral("???"), dbUtil::CurrentDataAlias)
                            : QStringLiteral("???");
                texts << name;
            }
            for (int c = 0; c < texts.size(); ++c)
                ActivityGrid->setItem(row, c, new QTableWidgetItem(texts.at(c)));
            // Clicks and marks find their record by using the grid row number as an index into
            // Rows.
            Rows.append(info);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Pad Date Edit"));
        }
    }
    UpdateMarks();
    return int(Rows.size());
}

void TPadDateEditForm::UpdateMarks()
{
    // Repaints every cell from Marked. An empty brush gives an unmarked row its normal look back.
    for (int r = 0; r < Rows.size(); ++r)
        for (int c = 0; c < ActivityGrid->columnCount(); ++c)
            if (QTableWidgetItem *item = ActivityGrid->item(r, c)) {
                const bool on = Marked.contains(Rows.at(r));
                item->setBackground(on ? QBrush(QColor(0, 0, 128)) : QBrush());
                item->setForeground(on ? QBrush(Qt::white) : QBrush());
            }
}

void TPadDateEditForm::ToggleRow(int Row)
{
    // Also ignores the -1 that stands for no row.
    if (Row < 0 || Row >= Rows.size())
        return;
    // Marks are held by record, not by row number, so they do not depend on the order of the grid.
    TCopyInfo *info = Rows.at(Row);
    if (Marked.contains(info))
        Marked.remove(info);
    else
        Marked.insert(info);
    UpdateMarks();
}

void TPadDateEditForm::SelectAllClick()
{
    // The button follows its caption, not the marks: after "Select All" the next click clears
    // everything, even if rows were toggled by hand in between.
    if (m_SelectAllNext)
        for (TCopyInfo *r : Rows)
            Marked.insert(r);
    else
        Marked.clear();
    m_SelectAllNext = !m_SelectAllNext;
    SelectAll->setText(m_SelectAllNext ? QStringLiteral("S&elect All") : QStringLiteral("S&elect None"));
    UpdateMarks();
}

void TPadDateEditForm::InvertClick()
{
    // Goes through the shown rows only, so 2 marked rows of 5 become the 3 others.
    for (TCopyInfo *r : Rows)
        if (Marked.contains(r))
            Marked.remove(r);
        else
            Marked.insert(r);
    UpdateMarks();
}

void TPadDateEditForm::ApplyChangeClick()
{
    using namespace PadDateEdit;
    TDateMove move;
    move.SeasonMode = m_SeasonMode;
    // Only the day counts, so a new date is written without a time.
    move.NewDate = std::floor(edTheDate->Value());
    // An empty or zero season is filled in from the date, so that NewSeason is a usable number in
    // season mode.
    if (m_SeasonMode && !(edSeason->Value() > 0))
        edSeason->SetValue(PadGlobals::CalculateSeason(move.NewDate));
    move.NewSeason = m_SeasonMode ? QString::number(int(edSeason->Value())) : QString();
    // The option buttons are hidden without season mode and the first stays checked, so DateOption
    // is then doRetain. ApplyDateMove therefore tests SeasonMode before it looks at this value.
    move.DateOption = cbxdateop1->isChecked() ? doRetain : cbxdateop2->isChecked() ? doChangeYear : doNewDate;
    move.Relocate = cbRelocate->isChecked();
    QList<TCopyInfo *> records;
    // Going through Rows instead of Marked keeps the records in grid order, which makes the order
    // of the updates predictable.
    for (TCopyInfo *r : Rows)
        if (Marked.contains(r))
            records.append(r);
    if (records.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please select some activities before continuing."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const QString longDate = SysUtils::FormatDateTime(QStringLiteral("dddddd"), move.NewDate);
    QString text = QStringLiteral("Do you wish to relocate %1 activities to...\n\n").arg(records.size());
    // The question names a date only when all records get the same one. For retained dates or a
    // changed year each record has its own, so only the season is given.
    if (!m_SeasonMode)
        text += longDate + QLatin1Char('?');
    else if (move.DateOption == doNewDate)
        text += longDate + QStringLiteral("\nSeason ") + move.NewSeason + QStringLiteral(" ?");
    else
        text += QStringLiteral("Season ") + move.NewSeason + QStringLiteral(" ?");
    // Cancel counts as No: anything but Yes leaves the records and marks untouched.
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                            VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Asked only when rows are tracked, because a split job gets a full copy of the old job's row
    // assignments that someone has to sort out.
    if (PadGlobals::RowTrackingOn() && MovesPartOfAJob(records) &&
        VekMessage::AskYesNoCancelNoDefault(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("You have selected only some records for an entire Job to be updated.\n\nVEK will separate "
                           "these records into a separate Job for you.\n\nIf you wish to proceed, then when finished, "
                           "please edit these records and check the Row assignments.\n\nDo you wish to proceed?"),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // After a failure the marks stay, so the user can choose another date or season and apply
    // again.
    if (ApplyDateMove(records, move)) {
        Changed = true;
        // The marks are cleared and the list sorted before the grid is filled, because FillGrid
        // takes its order from the list and paints the marks as its last step.
        Marked.clear();
        PadGlobals::SortCopyInfoList(m_List);
        FillGrid();
    }
}
