// Copying a paddock budget into another (records, job rows, child rows under renewed keys, areas and dates) and
// moving a budget to another season.
#include "vek/paddocks/PdkBudgetCopy.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/VineRows.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"

#include <QHash>

#include <map>
#include <memory>

namespace PdkBudgetsMaint {

namespace {

const QString BudgetRoutine = QStringLiteral("TPdkBudgetsForm.DoCopyBudgetRecs()");
// The budget dialog's OK reports a failed season move under its name.
const QString MoveRoutine = QStringLiteral("PdkBudgetsMaint.OKClick()");

// Raised after a failed post has been reported, so that the copy ends without a second report.
class EReportedCopyFailure : public EAbort {
public:
    using EAbort::EAbort;
};

// The budget record tables: RecsIDs 3 to 17 and 19 to 22 (cotton records are not budgeted).
QStringList BudgetRecordTables()
{
    dbRecs::TRecsIDSet ids = FPYStatsCosts::KindRange(3, 22);
    ids.reset(18);
    return dbRecs::GetTableNameListForRecsSet(ids);
}

// Tables differ in their columns, so a field the table lacks is skipped without an error. A null
// Value clears the field rather than storing 0 or an empty text.
void SetIfPresent(TDataSet *DataSet, const char *Field, const QVariant &Value)
{
    if (TField *f = DataSet->FindField(QLatin1String(Field))) {
        if (Value.isNull())
            f->Clear();
        else
            f->SetValue(Value);
    }
}

// Missing and empty dates are left as they are; a distance of 0 writes nothing.
void ShiftDateField(TDataSet *DataSet, const char *Field, int Years)
{
    TField *f = DataSet->FindField(QLatin1String(Field));
    if (f && !f->IsNull() && Years != 0)
        f->SetAsDateTime(ShiftDateByYears(f->AsDateTime(), Years));
}

// The key fields of a record and the child tables under them, in the order they are renewed. Keys that share one
// child key space (a record's WorkRecsKey and, for contract work, its ContractRecsKey) share one key map.
struct TChildKey {
    const char *Field;
    // Names the key map to use. Two fields with the same Space translate an old key to the same
    // new key.
    const char *Space;
    QList<std::pair<const char *, const char *>> Children; // table, field holding the key in it
};

// The two Labour entries list the same child tables on purpose. If a record has 50 in both
// WorkRecsKey and ContractRecsKey, the first entry copies the children and maps 50 to, say, 910;
// the second finds 910 in the map and copies nothing. With separate maps the labour rows would be
// copied twice.
const QList<TChildKey> &ChildKeys()
{
    static const QList<TChildKey> keys = {
        {"BatchID", "BatchID", {{"ChemRecsBatch", "BatchID"}}},
        {"HarvRecsKey", "HarvRecsKey", {{"HarvRecsMon", "HarvRecsKey"}}},
        {"ChemRecsKey", "ChemRecsKey", {{"ChemRecsTgt", "ChemRecsKey"}}},
        {"SprayID", "SprayID", {{"ChemRecsSpray", "SprayID"}, {"ChemRecsWeather", "SprayID"}}},
        {"WorkRecsKey", "Labour", {{"LabrRecs", "WorkRecsKey"}, {"LabrRowRecs", "WorkRecsKey"}}},
        {"ContractRecsKey", "Labour", {{"LabrRecs", "WorkRecsKey"}, {"LabrRowRecs", "WorkRecsKey"}}},
    };
    return keys;
}

// Holds the state of one copy run: the old-to-new job and key maps and the open target queries.
// One object must serve all record tables, because a job or key met in one table has to get the
// same new number in the next. It neither starts nor ends a transaction; that is left to
// DoCopyBudgetRecs.
class TBudgetCopier {
public:
    TBudgetCopier(int TargetID, const QString &NewSeason, int YearShift)
        : FTargetID(TargetID), FNewSeason(NewSeason), FYearShift(YearShift)
    {
    }

    // Appends a copy of each source record, then replaces in it whatever ties it to the source
    // budget: job number, child keys, budget, season and dates. The child rows are posted before
    // the record they belong to, so a failure halfway leaves a partial copy that only a rollback
    // removes.
    void CopyRecordTable(const QString &Table, int SourceID)
    {
        std::unique_ptr<TovQuery> source = OpenBound(
            QStringLiteral("SELECT * FROM [%1] WHERE PABRID = :PABRID ORDER BY JobNo").arg(Table), "PABRID", SourceID);
        TovQuery *target = Target(Table);
        const bool seedRows = CompanySettings::IsOrbanvale();
        const bool rowRows = PadGlobals::RowSelectionInUse;
        for (source->First(); !source->Eof(); source->Next()) {
            target->Append();
            dbUtil::CopyRecordFields(source.get(), target, QStringLiteral("AutoRecID"));
            const int oldJob = source->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            // If job 120 has rows in two record tables, the first one draws a new number, say 900,
            // and copies the job's notes; the second reuses 900 without copying them again.
            auto mapped = FJobMap.find(oldJob);
            int newJob = 0;
            if (mapped != FJobMap.end()) {
                newJob = mapped->second;
            } else {
                // A job not seen before, in this table or an earlier one: its job rows go once.
                newJob = Formulae::GetNextPrimaryID();
                // For job rows the job number is itself the key, so the new job is passed both as
                // the new key and as the job.
                CopyChildRows(QStringLiteral("JobNotes"), QStringLiteral("JobNo"), oldJob, newJob, newJob);
                if (seedRows)
                    CopyChildRows(QStringLiteral("SeedRecs"), QStringLiteral("JobNo"), oldJob, newJob, newJob);
                if (rowRows)
                    CopyChildRows(QStringLiteral("JobRowRecs"), QStringLiteral("JobNo"), oldJob, newJob, newJob);
                FJobMap.emplace(oldJob, newJob);
            }
            target->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(newJob);
            for (const TChildKey &key : ChildKeys()) {
                // The appended row still holds the source's keys here, so the old key is read from
                // the target field before it is overwritten.
                TField *field = target->FindField(QLatin1String(key.Field));
                // Tables without this key field, and rows with an empty, zero or negative key,
                // have no child rows to bring along.
                if (!field || field->IsNull() || field->AsInteger() <= 0)
                    continue;
                std::map<int, int> &space = FKeyMaps[QLatin1String(key.Space)];
                const int oldKey = field->AsInteger();
                auto known = space.find(oldKey);
                if (known != space.end()) {
                    // Rows of a job that share a key keep sharing its (already copied) child rows.
                    field->SetAsInteger(known->second);
                    continue;
                }
                const int newKey = Formulae::GetNextPrimaryID();
                // Entered in the map before the children are copied, so later records with this
                // key find it.
                space.emplace(oldKey, newKey);
                field->SetAsInteger(newKey);
                // The record is still being appended while its children are posted, which works
                // because each table has its own target query.
                for (const auto &[child, childField] : key.Children)
                    CopyChildRows(QLatin1String(child), QLatin1String(childField), oldKey, newKey, newJob);
            }
            // Cleared, not copied: the new record does not take over the source record's map
            // object or export status.
            SetIfPresent(target, "MapID", QVariant());
            SetIfPresent(target, "ExportStatusCode", QVariant());
            target->FieldByName(QStringLiteral("PABRID"))->SetAsInteger(FTargetID);
            target->FieldByName(QStringLiteral("Year"))->SetAsString(FNewSeason);
            ShiftDateField(target, "TheDate", FYearShift);
            SetIfPresent(target, "URI", QVariant());
            Post(target, Table);
            Global::RefreshActiveForm(true);
        }
    }

    // The target's area rows of one table are replaced by the source's rows of the old season.
    void CopyAreas(const QString &Table, int SourceID, const QString &OldSeason)
    {
        // Removes the target's rows of every season, although only rows of OldSeason are copied
        // back in. SourceID must not be the target itself, since the delete runs before the source
        // is read.
        TovQuery del;
        del.SetDatabaseName(dbUtil::CurrentDataAlias);
        del.SetSQL(QStringLiteral("DELETE FROM [%1] WHERE BudgetID = :BudgetID").arg(Table));
        del.ParamByName(QStringLiteral("BudgetID")).SetAsInteger(FTargetID);
        del.ExecSQL();
        std::unique_ptr<TovQuery> source =
            OpenBound(QStringLiteral("SELECT * FROM [%1] WHERE BudgetID = :BudgetID").arg(Table), "BudgetID", SourceID);
        TovQuery *target = Target(Table);
        for (source->First(); !source->Eof(); source->Next()) {
            // The season is compared as exact text, so a row whose Year differs even by a space is
            // not copied.
            if (source->FieldByName(QStringLiteral("Year"))->AsString() != OldSeason)
                continue;
            target->Append();
            dbUtil::CopyRecordFields(source.get(), target, QStringLiteral("AutoRecID"));
            SetIfPresent(target, "MapID", QVariant());
            target->FieldByName(QStringLiteral("BudgetID"))->SetAsInteger(FTargetID);
            // The area rows also carry the budget as their PABRID: left at the source, deleting the source budget
            // would take the copy's areas with it.
            if (TField *pabr = target->FindField(QStringLiteral("PABRID")); pabr && !pabr->IsNull())
                pabr->SetAsInteger(FTargetID);
            target->FieldByName(QStringLiteral("Year"))->SetAsString(FNewSeason);
            SetIfPresent(target, "URI", QVariant());
            Post(target, Table);
            Global::RefreshActiveForm(true);
        }
    }

private:
    static std::unique_ptr<TovQuery> OpenBound(const QString &SQL, const char *Param, int Value)
    {
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
        q->SetSQL(SQL);
        q->ParamByName(QLatin1String(Param)).SetAsInteger(Value);
        q->Open();
        return q;
    }

    // One live, empty query per table receives its copies.
    TovQuery *Target(const QString &Table)
    {
        // The lower-case key lets spellings of one table name share a query. The map owns the
        // query, so the returned pointer stays valid for the copier's lifetime, even as other
        // tables are added.
        std::unique_ptr<TovQuery> &q = FTargets[Table.toLower()];
        if (!q) {
            q = std::make_unique<TovQuery>();
            q->SetDatabaseName(dbUtil::CurrentDataAlias);
            q->SetRequestLive(true);
            // The condition matches no row: the query supplies the table's columns for appending
            // without loading its data.
            q->SetSQL(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table));
            q->Open();
        }
        return q.get();
    }

    // Reports a failed post here, where the data set and table are still known, and then throws
    // EReportedCopyFailure so that DoCopyBudgetRecs rolls back without reporting it again. An
    // EAbort passes through unchanged.
    void Post(TovQuery *Target, const QString &Table)
    {
        try {
            Target->Post();
        } catch (const EAbort &) {
            throw;
        } catch (...) {
            Errors::ShowErrorTrapDataSet(std::current_exception(), Target,
                                         QStringLiteral("CopyBudgetRecs() - ") + Table);
            throw EReportedCopyFailure(QStringLiteral("CopyBudgetRecs() - ") + Table);
        }
    }

    // The child rows under the old key, copied under the new one (a key just drawn: nothing stands under it yet).
    void CopyChildRows(const QString &Table, const QString &KeyField, int OldKey, int NewKey, int NewJob)
    {
        std::unique_ptr<TovQuery> rows =
            OpenBound(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = :OldKey").arg(Table, KeyField), "OldKey", OldKey);
        // Returning here also avoids opening a target query for a table that has nothing to copy.
        if (rows->IsEmpty())
            return;
        TovQuery *target = Target(Table);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            target->Append();
            dbUtil::CopyRecordFields(rows.get(), target, QStringLiteral("AutoRecID"));
            target->FieldByName(KeyField)->SetAsInteger(NewKey);
            // Child rows carry the job, budget and season besides their key in some tables, so
            // these are renewed wherever the column exists. When KeyField is JobNo, this writes
            // the same number again.
            SetIfPresent(target, "JobNo", NewJob);
            SetIfPresent(target, "PABRID", FTargetID);
            SetIfPresent(target, "Year", FNewSeason);
            // Drawn anew for each row, so a copied row never shares this ID with its source.
            if (target->FindField(QStringLiteral("ProjectJobID")))
                target->FieldByName(QStringLiteral("ProjectJobID"))->SetAsInteger(Formulae::GetNextPrimaryID());
            ShiftDateField(target, "TheDate", FYearShift);
            SetIfPresent(target, "URI", QVariant());
            Post(target, Table);
        }
    }

    int FTargetID;
    QString FNewSeason;
    int FYearShift;
    // Old job number to new one, across all record tables.
    std::map<int, int> FJobMap;
    // One old-to-new key map for each Space of ChildKeys.
    QHash<QString, std::map<int, int>> FKeyMaps;
    // Target queries by lower-case table name, kept open until the copier is destroyed.
    std::map<QString, std::unique_ptr<TovQuery>> FTargets;
};

// The years between two seasons; none when either is not a year ("Winter"), so a copy keeps its dates.
int SeasonDistance(const QString &NewSeason, const QString &OldSeason)
{
    // From 2023 to 2025 the distance is 2, and moving back gives -2. A season such as 2024/25 does
    // not parse as a number and gives 0.
    bool newIsYear = false;
    bool oldIsYear = false;
    const int newYear = NewSeason.trimmed().toInt(&newIsYear);
    const int oldYear = OldSeason.trimmed().toInt(&oldIsYear);
    return newIsYear && oldIsYear ? newYear - oldYear : 0;
}

} // namespace

TDateTime ShiftDateByYears(TDateTime Date, int Years)
{
    if (Years == 0)
        return Date;
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    // The time of day is the part left over after the whole date. It is set aside here and added
    // back at the end, so 14:30 stays 14:30 on the new date.
    const double time = Date - SysUtils::EncodeDate(y, m, d);
    TDateTime moved = 0;
    // Adding 1 year to 29 February 2024 fails, as 2025 has no such day, and gives 28 February
    // 2025. Adding 4 years succeeds and keeps the 29th.
    if (!SysUtils::TryEncodeDate(y + Years, m, d, moved)) {
        // Only 29 February can miss its year.
        moved = SysUtils::EncodeDate(y + Years, m, 28);
        dbUtil::DebugLog(QStringLiteral("PdkBudgetsMaint.ShiftDateByYears()"),
                         QStringLiteral("%1-%2-%3 moved %4 years becomes %5-%2-28").arg(y).arg(m).arg(d).arg(Years).arg(
                             y + Years));
    }
    return moved + time;
}

// Copies the records first, then the area rows, then adjusts the target's own PABR row. That row
// is not created here; if it is absent, its step is skipped. Returns false after a failure, which
// has been reported by then.
bool DoCopyBudgetRecs(int SourceID, int TargetID, const QString &NewSeason, const QString &OldSeason)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Inside a caller's transaction nothing is committed or rolled back here, so on false the
    // caller must undo the partial copy itself.
    const bool ownTransaction = !db->InTransaction();
    const int yearShift = SeasonDistance(NewSeason, OldSeason);
    Global::BeginBusyCursor();
    if (ownTransaction)
        db->StartTransaction();
    try {
        // Declared inside the try block, so after an exception its queries are already destroyed
        // when the rollback runs.
        TBudgetCopier copier(TargetID, NewSeason, yearShift);
        for (const QString &table : BudgetRecordTables())
            copier.CopyRecordTable(table, SourceID);
        copier.CopyAreas(QStringLiteral("CropStats_Budget"), SourceID, OldSeason);
        copier.CopyAreas(QStringLiteral("FPYStats_Budget"), SourceID, OldSeason);

        std::unique_ptr<TovQuery> pabr = std::make_unique<TovQuery>();
        pabr->SetDatabaseName(dbUtil::CurrentDataAlias);
        pabr->SetRequestLive(true);
        pabr->SetSQL(QStringLiteral("SELECT * FROM PABR WHERE PABRID = :PABRID"));
        pabr->ParamByName(QStringLiteral("PABRID")).SetAsInteger(TargetID);
        pabr->Open();
        if (!pabr->IsEmpty()) {
            pabr->Edit();
            // The budget's own dates move by the same number of years as its records, so they keep
            // their position relative to each other.
            ShiftDateField(pabr.get(), "StartOrRecheckedDate", yearShift);
            ShiftDateField(pabr.get(), "EndDate", yearShift);
            pabr->FieldByName(QStringLiteral("Season"))->SetAsString(NewSeason);
            pabr->Post();
        }
        PadGlobals::ClearPerennialsConfigDomains(NewSeason, TargetID, false);
        if (ownTransaction)
            db->Commit();
        Global::ResetBusyCursor();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (ownTransaction && db->InTransaction())
            db->Rollback();
        // The cursor is restored before the error trap is shown.
        Global::ResetBusyCursor();
        try {
            // Rethrown only to sort it by type: a failure that Post has reported ends silently,
            // and anything else goes to the error trap.
            std::rethrow_exception(error);
        } catch (const EReportedCopyFailure &) {
        } catch (...) {
            Errors::ShowErrorTrap(error, BudgetRoutine);
        }
        return false;
    }
}

// Changes the season in place: keys, job numbers and dates stay as they are, unlike in a copy.
// NewSeason must differ from OldSeason, because the area rows still found under OldSeason after
// the update are deleted.
bool MoveBudgetSeason(TDataSet *Budget, int BudgetID, const QString &OldSeason, const QString &NewSeason)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    const bool ownTransaction = !db->InTransaction();
    Global::BeginBusyCursor();
    if (ownTransaction)
        db->StartTransaction();
    try {
        // Posted inside the try block and after the transaction has started, so a failed post
        // takes the same rollback and report path as a failed update.
        Budget->Post();
        // One set of named values serves the run over the record tables and both area updates.
        TParams params;
        params.CreateParam(ftString, QStringLiteral("NewSeason")).SetAsString(NewSeason);
        params.CreateParam(ftInteger, QStringLiteral("BudgetID")).SetAsInteger(BudgetID);
        params.CreateParam(ftString, QStringLiteral("OldSeason")).SetAsString(OldSeason);
        if (!dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"),
                                     QStringLiteral("SET [Year] = :NewSeason WHERE  (PABRID = :BudgetID) and "
                                                    "([Year] = :OldSeason) "),
                                     QStringList{QStringLiteral("PABRID"), QStringLiteral("Year")}, QVariant(), true, db,
                                     MoveRoutine, false, false, &params))
            throw EAbort(QStringLiteral("reported"));
        // The area tables hold the budget as BudgetID, where the statement above matches PABRID,
        // so they get their own update.
        for (const char *table : {"CropStats_Budget", "FPYStats_Budget"}) {
            TovQuery q;
            q.SetDatabaseName(dbUtil::CurrentDataAlias);
            q.SetSQL(QStringLiteral("UPDATE %1 SET [Year] = :NewSeason WHERE  (BudgetID = :BudgetID) and "
                                    "([Year] = :OldSeason) ")
                         .arg(QLatin1String(table)));
            // Assigned after SetSQL, as the query's parameters come from its statement.
            q.Params().AssignValues(params);
            q.ExecSQL();
        }
        // Must follow the updates: run before them, it would delete the areas that are to be
        // moved.
        for (const char *table : {"CropStats_Budget", "FPYStats_Budget"}) {
            TovQuery q;
            q.SetDatabaseName(dbUtil::CurrentDataAlias);
            q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE (BudgetID = :BudgetID) and ([Year] = :OldSeason)")
                         .arg(QLatin1String(table)));
            q.ParamByName(QStringLiteral("BudgetID")).SetAsInteger(BudgetID);
            q.ParamByName(QStringLiteral("OldSeason")).SetAsString(OldSeason);
            q.ExecSQL();
        }
        // Both seasons are cleared, since the move changes what each of them holds for this
        // budget. A copy leaves its source alone and clears only the new season of the target.
        PadGlobals::ClearPerennialsConfigDomains(OldSeason, BudgetID, false);
        PadGlobals::ClearPerennialsConfigDomains(NewSeason, BudgetID, false);
        if (ownTransaction)
            db->Commit();
        Global::EndBusyCursor();
        return true;
    } catch (...) {
        // Kept so that the rollback and cursor reset can run before the failure is examined and
        // shown.
        const std::exception_ptr error = std::current_exception();
        if (ownTransaction && db->InTransaction())
            db->Rollback();
        Global::EndBusyCursor();
        try {
            std::rethrow_exception(error);
        } catch (const EAbort &) {
            // Already reported by the all-tables run.
        } catch (...) {
            Errors::ShowErrorTrap(error, MoveRoutine);
        }
        return false;
    }
}

} // namespace PdkBudgetsMaint
