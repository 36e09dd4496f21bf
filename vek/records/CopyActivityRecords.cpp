/*
 * Duplicates job records by pulling each requested row and its linked rows into scratch tables,
 * rewriting keys there, and then appending the result to the real tables. CopyActivityRecords
 * drives a TCopier through fill, append and drop inside one transaction, then runs or defers the
 * summary recalculations. A request's index in the list tags its scratch rows, which is how the
 * later bulk updates find them. The shared object remembers sprays and jobs already handled, so
 * linked rows are copied once even when several requests or calls touch the same job.
 */
#include "vek/records/CopyActivityRecords.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"

#include <QSet>

#include <cmath>
#include <exception>
#include <memory>
#include "vek/base/Registry.h"

namespace PadGlobals {

namespace {

// Start of each scratch table name: for user 7 the copy of ChemRecs is ZTempCA_ChemRecs_7.
const QString Prefix = QStringLiteral("ZTempCA_");
// Which request a scratch row was made for, so that each request's destination is written into its own rows.
const QString RequestColumn = QStringLiteral("CopyRequestNo");
// Passed to both field copies, into scratch and out of it. The source row's URI must not reach the
// copy, which gets its own from AssignURI just before posting.
const QString Excluded = QStringLiteral("URI,AutoRecID");

// The record kinds a copy handles, in ascending RecsID, and the detail tables after them.
const int KindRecsIDs[] = {3, 4, 5, 6, 10, 14};

// The order here is also the order in which detail rows are appended, after the main kinds. A
// table left out has no scratch table, so links to it are skipped without error.
QStringList DetailTables()
{
    QStringList tables = {QStringLiteral("ChemRecsBatch"),  QStringLiteral("ChemRecsSpray"),
                          QStringLiteral("ChemRecsTgt"),    QStringLiteral("HarvRecsMon"),
                          QStringLiteral("LabrRecs"),       QStringLiteral("YearAlloc"),
                          QStringLiteral("ChemRecsWeather")};
    // Rows chosen for a job only exist with the horticulture features.
    if (Version::Flags().Horticulture)
        tables << QStringLiteral("LabrRowRecs") << QStringLiteral("JobRowRecs");
    tables << QStringLiteral("PlannedJobs") << QStringLiteral("JobNotes");
    return tables;
}

bool Is(const QString &Table, const char *Name)
{
    return Table.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

// A missing column, a null and a stored 0 all read as 0, so callers test for a key greater than 0
// before following it.
int IntOf(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Lets one run of assignments serve tables with different columns: a column the table lacks is
// passed over silently.
void SetIfPresent(TDataSet *DataSet, const QString &Name, const QVariant &Value)
{
    if (TField *f = DataSet->FindField(Name))
        f->SetValue(Value);
}

// Falls back to the session's ID when the user ID is zero or negative, so that the scratch table
// names still get a distinguishing number.
int ScratchUser()
{
    const int user = MultiClient::GetUserID();
    return user > 0 ? user : MultiClient::SessionUserID();
}

// The request's progress: 0..100 through each phase, the phase in its text.
class TCopyProgress {
public:
    // Request may be null, and so may its Progress; in both cases the methods of this class do
    // nothing.
    explicit TCopyProgress(const TCopyActivityRecordsObj *Request) : FProgress(Request ? Request->Progress : nullptr)
    {
        if (FProgress)
            FProgress->setMaximum(100);
    }
    void Phase(const QString &Text)
    {
        if (FProgress)
            FProgress->setText(QStringLiteral("Progress : ") + Text + QStringLiteral(" ... Please wait"));
        Position(0);
        Refresh();
    }
    void Step(int Done, int Total)
    {
        // Redraws only when the whole percentage changes: with 400 rows, rows 1 to 3 give 0 and
        // row 4 gives 1, the first redraw. Testing Total first keeps an empty phase from dividing
        // by zero.
        if (FProgress && Total > 0 && Done * 100 / Total != FProgress->progress()) {
            FProgress->setProgress(Done * 100 / Total);
            Refresh();
        }
    }
    void Finish()
    {
        if (FProgress)
            FProgress->setText(QString());
        Position(0);
        Refresh();
    }

private:
    void Position(int Value)
    {
        if (FProgress)
            FProgress->setProgress(Value);
    }
    void Refresh()
    {
        if (FProgress)
            Global::RefreshActiveForm(true);
    }
    TProgress *FProgress;
};

// One scratch table: the real table it copies, and while it is being filled, its rows open for appending.
struct TWorkTable {
    QString Name;
    QString Table;
    QSet<QString> Columns; // lower case
    // Open only while PopulateWorkTables gathers rows; AppendScratchRow uses it without a null
    // check.
    std::unique_ptr<TovQuery> Rows;
    bool Has(const char *Column) const { return Columns.contains(QString::fromLatin1(Column).toLower()); }
};

// Holds the scratch tables and the row count of one copy run. PopulateWorkTables must come before
// AppendToRealTables, and the list, shared state and progress objects must outlive it because only
// references are kept.
class TCopier {
public:
    TCopier(const TCopyActivityRecordsObjList &Requests, TCopyActivityRecordsShared &Shared, TCopyProgress &Progress)
        : FRequests(Requests), FShared(Shared), FProgress(Progress), FUser(ScratchUser())
    {
    }
    // Covers the exception path. After a normal run the tables are already dropped and the list is
    // empty, so this does nothing.
    ~TCopier() { DropWorkTables(); }

    int RowCount() const { return FRowCount; }

    void PopulateWorkTables()
    {
        // Needed before the first AddWorkTable, which builds its select-into from this schema
        // name.
        FClientSchema = ovData::ovSession()->OpenDatabase(dbUtil::CurrentDataAlias)->Schema();
        for (int recsID : KindRecsIDs) {
            TWorkTable &t = AddWorkTable(dbRecs::GetTableNameForRecsID(recsID));
            // Keeps the source's key beside the new one, so ApplyIDUpdate can recognise seed
            // dressing rows after renumbering.
            if (Is(t.Table, "ChemRecs"))
                AddFieldToWorkTable(t, QStringLiteral("Old_SeedDressingsKey"), QStringLiteral("INT"));
        }
        for (const QString &table : DetailTables())
            AddWorkTable(table);
        // The datasets are opened only once all tables exist and have their extra columns, so that
        // RequestColumn and Old_SeedDressingsKey are among their fields.
        for (TWorkTable &t : FTables)
            t.Rows =
                dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM ") + t.Name, dbUtil::ooLive | dbUtil::ooReRaise);

        FProgress.Phase(QStringLiteral("Preparing records for Copy"));
        for (size_t r = 0; r < FRequests.size(); ++r) {
            FProgress.Step(int(r), int(FRequests.size()));
            // A request whose SourceRecsID is not one of the handled kinds matches nothing here
            // and adds no rows.
            for (int recsID : KindRecsIDs)
                if (recsID == FRequests[r]->SourceRecsID)
                    CopySourceRows(recsID, int(r));
        }
        // Closes the fill datasets before ApplyIDUpdate changes the same tables through separate
        // SQL statements.
        for (TWorkTable &t : FTables)
            t.Rows.reset();
        if (FRowCount > 0)
            for (TWorkTable &t : FTables)
                ApplyIDUpdate(t);
    }

    // Moves the prepared rows table by table in FTables order, main kinds first. Keys and
    // destinations are final by now; the only value assigned here is the URI.
    void AppendToRealTables()
    {
        FProgress.Phase(QStringLiteral("Copying Records"));
        int done = 0;
        for (TWorkTable &t : FTables) {
            // Runs before the scratch table is read, so it is called for tables with no rows to
            // append as well. An exception from it ends the copy.
            if (const auto &hook = Registry::Entry<TCopyActivityRecordsHook>())
                hook(t.Table);
            std::unique_ptr<TovQuery> rows =
                dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM ") + t.Name, dbUtil::ooReRaise);
            if (rows->IsEmpty())
                continue;
            // The single row fetched is never edited; the query only supplies a live dataset with
            // the real table's fields to append to.
            std::unique_ptr<TovQuery> target = dbUtil::OpenQuery(
                QStringLiteral("SELECT TOP 1 %1.* FROM %1").arg(t.Table), dbUtil::ooLive | dbUtil::ooReRaise);
            for (rows->First(); !rows->Eof(); rows->Next()) {
                target->Append();
                dbUtil::CopyRecordFields(rows.get(), target.get(), Excluded);
                URI::AssignURI(target.get(), 1);
                try {
                    target->Post();
                } catch (const std::exception &e) {
                    // A row whose key already exists is dropped and the loop goes on, while other
                    // errors leave the method and undo the whole copy. A dropped row still counts
                    // in FRowCount.
                    if (!Errors::IsDuplicateKeyError(e))
                        throw;
                    target->Cancel();
                }
                // The counter runs on across tables, so the bar fills once for the phase rather
                // than once per table.
                FProgress.Step(++done, FRowCount);
            }
        }
    }

    void DropWorkTables()
    {
        // Errors are ignored because the table may not exist. Clearing the list afterwards makes a
        // second call harmless.
        for (const TWorkTable &t : FTables)
            dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE ") + t.Name);
        FTables.clear();
    }

private:
    // Creates an empty scratch table with the real table's columns; the condition 1 = 0 selects no
    // rows. The returned reference points into FTables and is valid only until the next call,
    // which may reallocate the vector.
    TWorkTable &AddWorkTable(const QString &Table)
    {
        TWorkTable t;
        t.Table = Table;
        t.Name = Prefix + Table + QLatin1Char('_') + QString::number(FUser);
        // A table left by an earlier run that ended abruptly would stop the select-into.
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE ") + t.Name);
        // The client table is reached through its attached schema on the one connection.
        dbUtil::ExecWorkSQL(
            QStringLiteral("SELECT * INTO %1 FROM [%2].%3 WHERE 1 = 0").arg(t.Name, FClientSchema, Table));
        FTables.push_back(std::move(t));
        TWorkTable &added = FTables.back();
        AddFieldToWorkTable(added, RequestColumn, QStringLiteral("INT"));
        return added;
    }

    void AddFieldToWorkTable(TWorkTable &Table, const QString &Field, const QString &Type)
    {
        dbUtil::ExecWorkSQL(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(Table.Name, Field, Type));
        // Reads the columns back after the change, so that Has also knows the added field.
        std::unique_ptr<TovQuery> shape =
            dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM ") + Table.Name, dbUtil::ooReRaise);
        Table.Columns.clear();
        for (int i = 0; i < shape->FieldCount(); ++i)
            Table.Columns.insert(shape->Field(i)->FieldName().toLower());
    }

    // Returns null for a table with no scratch copy, such as JobRowRecs without the horticulture
    // features.
    TWorkTable *Work(const QString &Table)
    {
        for (TWorkTable &t : FTables)
            if (t.Table.compare(Table, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    }

    // Appends the current row of Source to the table's scratch rows, left in insert state for the caller.
    TovQuery *AppendScratchRow(TWorkTable &Table, TDataSet *Source, int Request)
    {
        TovQuery *rows = Table.Rows.get();
        rows->Append();
        dbUtil::CopyRecordFields(Source, rows, Excluded);
        rows->FieldByName(RequestColumn)->SetAsInteger(Request);
        return rows;
    }

    // The rows of Table that Condition selects, copied with Field1 (and Field2) set to the new keys.
    void CopyLinkedTableRecords(const QString &Table, const QString &Condition, int Request, const QString &Field1,
                                int Value1, const QString &Field2 = QString(), int Value2 = 0)
    {
        // This is where links to tables left out of DetailTables end, with no query run.
        TWorkTable *t = Work(Table);
        if (!t)
            return;
        QString condition = Condition;
        // Rows are restricted to the source client here; the copies keep that client until
        // ApplyIDUpdate writes the destination.
        if (t->Has("ClientID"))
            condition += QStringLiteral(" AND (ClientID = %1)").arg(FRequests[size_t(Request)]->SourceClientID);
        std::unique_ptr<TovQuery> source =
            dbUtil::OpenQuery(QStringLiteral("SELECT %1.* FROM %1 WHERE %2").arg(Table, condition), dbUtil::ooReRaise);
        FRowCount += source->RecordCount();
        for (source->First(); !source->Eof(); source->Next()) {
            TovQuery *row = AppendScratchRow(*t, source.get(), Request);
            // Runs after the field copy, so the new key replaces the one carried over from the
            // source.
            SetIfPresent(row, Field1, Value1);
            if (!Field2.isEmpty())
                SetIfPresent(row, Field2, Value2);
            row->Post();
        }
    }

    // Gathers the source rows of one request, gives each new keys and pulls in its linked rows as
    // it goes. Work cannot return null here, because a scratch table was added for each kind in
    // KindRecsIDs.
    void CopySourceRows(int RecsID, int Request)
    {
        const TCopyActivityRecordsObj &r = *FRequests[size_t(Request)];
        const QString table = dbRecs::GetTableNameForRecsID(RecsID);
        TWorkTable &work = *Work(table);
        // All eight values must match. SQL equality does not match nulls, so a source row with,
        // say, a null CropCode is not found. The single arg call later replaces every %1 with the
        // table name.
        QString sql =
            QStringLiteral("SELECT %1.* FROM %1 WHERE (%1.ClientID = :ClientID) AND (%1.PABRID = :PABRID) "
                           "AND (%1.[Year] = :Year) AND (%1.PdkID = :PdkID) AND (%1.AutoRecID = :AutoRecID) "
                           "AND (%1.JobNo = :JobNo) AND (%1.TheDate = :TheDate) AND (%1.CropCode = :CropCode)");
        // Irrigation through a valve belongs to the valve's own area: never copied elsewhere.
        if (RecsID == 4 &&
            (r.SourceClientID != r.DestClientID || r.SourcePdkID != r.DestPdkID || r.SourceCropCode != r.DestCropCode))
            sql += QStringLiteral(" AND ((%1.ValveID <= 0) OR (%1.ValveID IS NULL))");
        sql += QStringLiteral(" ORDER BY %1.ClientID, %1.[Year], %1.TheDate, %1.JobNo, %1.AutoRecID");
        TovQuery source;
        source.SetDatabaseName(dbUtil::CurrentDataAlias);
        source.SetSQL(sql.arg(table));
        source.ParamByName(QStringLiteral("ClientID")).SetAsInteger(r.SourceClientID);
        source.ParamByName(QStringLiteral("PABRID")).SetAsInteger(r.SourcePABRID);
        source.ParamByName(QStringLiteral("Year")).SetAsString(r.SourceYear);
        source.ParamByName(QStringLiteral("PdkID")).SetAsInteger(r.SourcePdkID);
        source.ParamByName(QStringLiteral("AutoRecID")).SetAsInteger(r.SourceAutoRecID);
        source.ParamByName(QStringLiteral("JobNo")).SetAsInteger(r.SourceJobNo);
        source.ParamByName(QStringLiteral("TheDate")).SetAsDateTime(r.SourceDate);
        source.ParamByName(QStringLiteral("CropCode")).SetAsString(r.SourceCropCode);
        source.Open();
        FRowCount += source.RecordCount();

        const bool chem = RecsID == 3;
        const bool work_ = RecsID == 6 || RecsID == 10;
        for (source.First(); !source.Eof(); source.Next()) {
            TovQuery *row = AppendScratchRow(work, &source, Request);
            const int oldJob = IntOf(&source, QStringLiteral("JobNo"));
            // Built from the source client and old job, so job 340 of client 12 gives 12;340
            // whatever the destination is.
            const QString jobKey = QStringLiteral("%1;%2").arg(r.SourceClientID).arg(oldJob);
            row->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(r.NewJobNo);

            // One new spray per job and old spray, its spray and weather rows copied once.
            int newSpray = 0;
            bool sprayIsNew = false;
            // Rows with no spray share the key ending in ;0 and so receive one new SprayID
            // together; the test on oldSpray further down keeps them from looking for spray
            // details.
            const int oldSpray = chem ? IntOf(&source, QStringLiteral("SprayID")) : 0;
            if (chem) {
                const QString sprayKey = jobKey + QLatin1Char(';') + QString::number(oldSpray);
                auto it = FShared.SprayIDs.find(sprayKey);
                sprayIsNew = it == FShared.SprayIDs.end();
                // Two chemical rows of spray 55 in that job share the key 12;340;55. The first
                // draws an ID, say 9001, and copies the details; the second finds 9001 and leaves
                // the details alone.
                if (sprayIsNew)
                    it = FShared.SprayIDs.emplace(sprayKey, Formulae::GetNextPrimaryID()).first;
                newSpray = it->second;
                row->FieldByName(QStringLiteral("SprayID"))->SetAsInteger(newSpray);
            }

            // The job's own rows go with the first row of the job met in any table, once.
            if (oldJob > 0 && FShared.CopiedJobs.insert(jobKey).second) {
                const QString jobCondition = QStringLiteral("(JobNo = %1)").arg(oldJob);
                CopyLinkedTableRecords(QStringLiteral("JobRowRecs"), jobCondition, Request, QStringLiteral("JobNo"),
                                       r.NewJobNo);
                // Plan rows follow only when the source row's PABRID is -1 and no PABR conversion
                // is set in the context.
                if (IntOf(&source, QStringLiteral("PABRID")) == -1 && PABR::Context().PABRConversion == 0)
                    CopyLinkedTableRecords(QStringLiteral("PlannedJobs"), jobCondition, Request,
                                           QStringLiteral("JobNo"), r.NewJobNo);
                CopyLinkedTableRecords(QStringLiteral("JobNotes"), jobCondition, Request, QStringLiteral("JobNo"),
                                       r.NewJobNo);
            }
            if (chem && oldSpray > 0 && sprayIsNew) {
                const QString sprayCondition = QStringLiteral("(SprayID = %1)").arg(oldSpray);
                CopyLinkedTableRecords(QStringLiteral("ChemRecsSpray"), sprayCondition, Request,
                                       QStringLiteral("SprayID"), newSpray);
                CopyLinkedTableRecords(QStringLiteral("ChemRecsWeather"), sprayCondition, Request,
                                       QStringLiteral("SprayID"), newSpray);
            }

            // Every other key is drawn afresh per row, so two copies never share a batch, target, work, contract
            // or year-allocation key.
            auto rekey = [&](const char *Field, const QString &Detail, const char *DetailField) {
                // Gives the row a fresh key and copies the detail rows under it. With BatchID 70
                // and a fresh 9002, the row gets 9002 and the ChemRecsBatch rows holding 70 are
                // copied with 9002. An old key of 0 or less stays as it was copied.
                const int old = IntOf(&source, QLatin1String(Field));
                if (old <= 0)
                    return;
                const int fresh = Formulae::GetNextPrimaryID();
                row->FieldByName(QLatin1String(Field))->SetAsInteger(fresh);
                CopyLinkedTableRecords(Detail, QStringLiteral("(%1 = %2)").arg(QLatin1String(DetailField)).arg(old),
                                       Request, QLatin1String(DetailField), fresh);
                // Chosen rows are tied to both the job and the labour key, so both columns are
                // rewritten together; changing one alone would detach them.
                if (work_ && Detail == QLatin1String("LabrRecs"))
                    CopyLinkedTableRecords(QStringLiteral("LabrRowRecs"),
                                           QStringLiteral("(JobNo = %1) AND (WorkRecsKey = %2)").arg(oldJob).arg(old),
                                           Request, QStringLiteral("JobNo"), r.NewJobNo, QStringLiteral("WorkRecsKey"),
                                           fresh);
            };
            if (chem || RecsID == 5 || RecsID == 14)
                rekey("BatchID", QStringLiteral("ChemRecsBatch"), "BatchID");
            if (chem) {
                rekey("ChemRecsKey", QStringLiteral("ChemRecsTgt"), "ChemRecsKey");
                const int oldDressing = IntOf(&source, QStringLiteral("SeedDressingsKey"));
                // No detail table is followed for this key; the row just gets a new number and
                // remembers the old one.
                if (oldDressing > 0) {
                    row->FieldByName(QStringLiteral("Old_SeedDressingsKey"))->SetAsInteger(oldDressing);
                    row->FieldByName(QStringLiteral("SeedDressingsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
                }
            }
            if (work_) {
                rekey("WorkRecsKey", QStringLiteral("LabrRecs"), "WorkRecsKey");
                // Contract labour lines hang off the contract key through their WorkRecsKey.
                const int oldContract = IntOf(&source, QStringLiteral("ContractRecsKey"));
                // A row may carry both keys. With WorkRecsKey 80 and ContractRecsKey 81, the
                // labour lines of 80 and of 81 are copied as two sets, each under its own new key.
                if (oldContract > 0) {
                    const int fresh = Formulae::GetNextPrimaryID();
                    row->FieldByName(QStringLiteral("ContractRecsKey"))->SetAsInteger(fresh);
                    CopyLinkedTableRecords(QStringLiteral("LabrRecs"),
                                           QStringLiteral("(WorkRecsKey = %1)").arg(oldContract), Request,
                                           QStringLiteral("WorkRecsKey"), fresh);
                    CopyLinkedTableRecords(
                        QStringLiteral("LabrRowRecs"),
                        QStringLiteral("(JobNo = %1) AND (WorkRecsKey = %2)").arg(oldJob).arg(oldContract), Request,
                        QStringLiteral("JobNo"), r.NewJobNo, QStringLiteral("WorkRecsKey"), fresh);
                }
            }
            if (chem || RecsID == 5 || work_)
                rekey("YearPCID", QStringLiteral("YearAlloc"), "YearPCID");

            // From here the request's figures overwrite what the field copy brought in. They are
            // taken as given, not worked out from the source.
            SetIfPresent(row, QStringLiteral("CropCode"), r.DestCropCode);
            SetIfPresent(row, QStringLiteral("Area"), r.NewArea);
            SetIfPresent(row, QStringLiteral("TotCst"), r.NewTotCst);
            if (RecsID == 14)
                SetIfPresent(row, QStringLiteral("Quantity"), r.NewQuantity);
            SetIfPresent(row, QStringLiteral("AmountToDeductFromInventory"), r.NewAmountToDeduct);
            if (work_) {
                // Hours scale with the area: 6 hours on an area of 20 become 1.5 when NewArea is
                // 5. The area is read from the source because the row's own has just been
                // replaced. A source area of 0 gives 0 hours instead of a division by zero.
                const double area = source.FieldByName(QStringLiteral("Area"))->AsFloat();
                const double hours = source.FieldByName(QStringLiteral("Hours"))->AsFloat();
                row->FieldByName(QStringLiteral("Hours"))->SetAsFloat(area != 0 ? hours * r.NewArea / area : 0);
            }

            // The summaries of the source's crop code and, when it differs, of the copy's.
            TRecalcSummaryCostsObj recalc;
            recalc.RecsID = RecsID;
            recalc.ActivityID = dbRecs::GetActivityIDForRecsID(RecsID);
            recalc.ClientID = r.DestClientID;
            recalc.PdkID = IntOf(&source, QStringLiteral("PdkID"));
            recalc.Year = source.FieldByName(QStringLiteral("Year"))->AsString();
            recalc.TheDate = source.FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            TField *code = source.FindField(QStringLiteral("CropCode"));
            // A table without a CropCode column stands in the summaries under the code #.
            recalc.CropCode = code ? code->AsString() : QStringLiteral("#");
            // The same object is queued twice with different crop codes. When both codes are equal
            // the second has the same key and AddRecalc drops it.
            AddRecalc(recalc);
            recalc.CropCode = r.DestCropCode;
            AddRecalc(recalc);

            // The main row stays in insert state while its details are gathered. This works
            // because the details go to other scratch tables, each with a dataset of its own.
            row->Post();
        }
    }

    void AddRecalc(const TRecalcSummaryCostsObj &Recalc)
    {
        // The set filters duplicates while the vector keeps the order of first arrival, so many
        // copied rows of one paddock, crop and day lead to one recalculation.
        if (FShared.RecalcKeys.insert(Recalc.Key()).second)
            FShared.Recalcs.push_back(Recalc);
    }

    // The destination of each request into its own rows; map, zone and prescription links are not copied, and a
    // seed dressing's chemical row belongs to no spray. Year-allocation rows keep the seasons they share costs to.
    void ApplyIDUpdate(const TWorkTable &Table)
    {
        // Runs one statement on the work database with a new query, so no parameters linger from
        // the one before.
        auto run = [&](const QString &SQL, std::initializer_list<std::pair<const char *, QVariant>> Params) {
            TovQuery q;
            q.SetDatabaseName(dbUtil::CurrentWorkAlias);
            q.SetSQL(SQL);
            for (const auto &p : Params)
                q.ParamByName(QLatin1String(p.first)).SetValue(p.second);
            q.ExecSQL();
        };
        if (Is(Table.Table, "ChemRecs"))
            run(QStringLiteral(
                    "UPDATE %1 SET SprayID = NULL WHERE (SeedDressingsKey > 0) OR (Old_SeedDressingsKey > 0)")
                    .arg(Table.Name),
                {});
        // The index is the number AppendScratchRow stored in RequestColumn, which lets two
        // requests with different destinations share a scratch table.
        for (size_t i = 0; i < FRequests.size(); ++i) {
            const TCopyActivityRecordsObj &r = *FRequests[i];
            if (Table.Has("ClientID"))
                run(QStringLiteral("UPDATE %1 SET ClientID = :Value WHERE %2 = :Request")
                        .arg(Table.Name, RequestColumn),
                    {{"Value", r.DestClientID}, {"Request", int(i)}});
            if (Table.Has("Year") && !Is(Table.Table, "YearAlloc"))
                run(QStringLiteral("UPDATE %1 SET [Year] = :Value WHERE %2 = :Request").arg(Table.Name, RequestColumn),
                    {{"Value", r.DestYear}, {"Request", int(i)}});
        }
        // Applies to all rows whatever their request, so it stands outside the loop above.
        for (const char *link : {"MapID", "ZoneMapID", "VRTProjectID"})
            if (Table.Has(link))
                run(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(Table.Name, QLatin1String(link)), {});
    }

    // Positions in this list serve as request numbers, so it must not be reordered or shortened
    // during a run.
    const TCopyActivityRecordsObjList &FRequests;
    TCopyActivityRecordsShared &FShared;
    TCopyProgress &FProgress;
    int FUser;
    QString FClientSchema;
    // Main kinds first, then details; this order carries through to the append.
    std::vector<TWorkTable> FTables;
    // Main and detail rows selected so far. It decides whether there is something to append, sets
    // the progress total and becomes the result of the copy.
    int FRowCount = 0;
};

} // namespace

// Times are cut to the day: 45123.25 and 45123.75 both yield 45123, so two records of one day
// share a recalculation if the other parts agree.
QString TRecalcSummaryCostsObj::Key() const
{
    return QStringList{QString::number(ClientID),
                       QString::number(PdkID),
                       Year,
                       CropCode,
                       QString::number(RecsID),
                       QString::number(ActivityID),
                       QString::number(qint64(std::floor(TheDate)))}
        .join(QLatin1Char(';'));
}

void RunRecalcSummaryCosts(const std::vector<TRecalcSummaryCostsObj> &Recalcs)
{
    // ClientID is not passed on; it only helps to tell entries apart in Key.
    for (const TRecalcSummaryCostsObj &r : Recalcs) {
        dbRecs::TRecsIDSet kind;
        kind.set(size_t(r.RecsID));
        PadWizGlobals::UpdateCostsAndDiaryForRecord(r.ActivityID, r.PdkID, r.Year, false, kind, 0, r.CropCode,
                                                    r.TheDate);
    }
}

int CopyActivityRecords(const TCopyActivityRecordsObj *Request, const TCopyActivityRecordsObjList *List,
                        TCopyActivityRecordsShared *Shared)
{
    TCopyActivityRecordsShared own;
    TCopyActivityRecordsShared &shared = Shared ? *Shared : own;
    // Snapshot for the failure path. Without it a retry would find the rolled-back sprays and jobs
    // marked as copied and would leave out their detail rows.
    const TCopyActivityRecordsShared before = shared;
    TCopyProgress progress(Request);
    Global::BeginBusyCursor();
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("CopyActivityRecords"));
    db.SetAliasName(dbUtil::CurrentDataAliasName());
    int result = 0;
    try {
        progress.Phase(QStringLiteral("Retrieving records to copy"));
        // Thrown inside the try, so a null list ends in the handler below and the caller sees 0
        // rather than an exception.
        if (!List)
            throw Exception(QStringLiteral("CopyActivityRecords.PopulateCAROList() - ACustomCAROList not assigned?"));
        TCopyActivityRecordsObjList requests;
        for (size_t i = 0; i < List->size(); ++i) {
            if (!(*List)[i])
                throw Exception(QStringLiteral("Copy List has nil object!?"));
            requests.push_back((*List)[i]);
            progress.Step(int(i + 1), int(List->size()));
        }
        // Stands unless rows are found, which lets the caller tell nothing to copy from a failure.
        result = -1;
        if (!requests.empty()) {
            std::vector<TRecalcSummaryCostsObj> recalcs;
            {
                // The inner scope ends the copier before the recalculations start.
                TCopier copier(requests, shared, progress);
                db.StartTransaction();
                try {
                    copier.PopulateWorkTables();
                } catch (...) {
                    // Reports the failure under the name of its phase. EAbort then takes control
                    // to the outer handler, which rolls back and restores the shared state.
                    Errors::ShowErrorTrap(std::current_exception(),
                                          QStringLiteral("PadGlobals.CopyActivityRecords.PopulateWorkTables()"));
                    throw EAbort();
                }
                if (copier.RowCount() > 0) {
                    copier.AppendToRealTables();
                    result = copier.RowCount();
                }
                // Dropped before the commit while the transaction is open; the destructor then has
                // nothing left to do.
                copier.DropWorkTables();
                db.Commit();
            }
            // Recalculations wait for the commit so that they work from the stored copies. When
            // deferred, the list and its keys stay in shared for the caller.
            if (!shared.DeferRecalcs) {
                recalcs.swap(shared.Recalcs);
                // Cleared together with the list; a leftover key would keep a later call from
                // queuing the same summary again.
                shared.RecalcKeys.clear();
                progress.Phase(QStringLiteral("Recalculating Summary Costs and Income tables"));
                for (size_t i = 0; i < recalcs.size(); ++i) {
                    // Passed one at a time so that the progress can move between them.
                    RunRecalcSummaryCosts({recalcs[i]});
                    progress.Step(int(i + 1), int(recalcs.size()));
                }
            }
        }
    } catch (...) {
        // The failure may have come before StartTransaction, as with a null list, or after the
        // commit.
        if (db.InTransaction())
            db.Rollback();
        shared = before;
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.CopyActivityRecords()"));
        progress.Finish();
        return 0;
    }
    progress.Finish();
    Global::EndBusyCursor();
    return result;
}

} // namespace PadGlobals
