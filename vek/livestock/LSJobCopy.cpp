/*
 * Repeats the ls_mobrecs rows of one job for each day of a range: a read query is rewound for
 * every day, and each row is appended through a second query on the same table. A row that refers
 * to a batch or to labour gets fresh keys, and the rows under the old keys are duplicated in the
 * database by INSERT with SELECT. The two helpers open no transaction themselves and rely on the
 * one CopyLivestockJob starts.
 */
#include "vek/livestock/LSJobCopy.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

namespace LSJobCopy {

namespace {

// A BatchID without rows for the current client inserts nothing here, yet the mob record still
// takes the new number.
void CopyBatch(int OldBatch, int NewBatch, int NewJob)
{
    LSBoundSQL::Exec(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC, LocID, "
                                    "Quantity, URI) SELECT ClientID, :NewJob, :NewBatch, BatchNo, BatchPC, LocID, "
                                    "Quantity, :URI FROM ChemRecsBatch WHERE ClientID = :Client AND BatchID = :Old"),
                     {{QStringLiteral("NewJob"), NewJob},
                      {QStringLiteral("NewBatch"), NewBatch},
                      {QStringLiteral("URI"), URI::GenerateURI()},
                      {QStringLiteral("Client"), MultiClient::CurrentClientID},
                      {QStringLiteral("Old"), OldBatch}});
}

// Labour rows carry no job number: WorkRecsKey, matched with the mob record's MobRecsKey, is their
// only link to the job.
void CopyLabour(int OldKey, int NewKey)
{
    LSBoundSQL::Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, "
                                    "URI) SELECT ClientID, :NewKey, LabrID, HoursWorked, TotalCost, :URI FROM LabrRecs "
                                    "WHERE ClientID = :Client AND WorkRecsKey = :Old"),
                     {{QStringLiteral("NewKey"), NewKey},
                      {QStringLiteral("URI"), URI::GenerateURI()},
                      {QStringLiteral("Client"), MultiClient::CurrentClientID},
                      {QStringLiteral("Old"), OldKey}});
}

} // namespace

// Both dates are cut to the day, so 3 March 14:00 to 5 March 09:00 gives three jobs, in day order;
// an End on a day before Start gives an empty list.
QList<int> CopyLivestockJob(int JobNo, TDateTime Start, TDateTime End)
{
    QList<int> jobs;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const std::unique_ptr<TovQuery> source =
            LSBoundSQL::Open(QStringLiteral("SELECT * FROM ls_mobrecs WHERE JobNo = :Job ORDER BY AutoRecID"),
                             {{QStringLiteral("Job"), JobNo}});
        // Opened only to append through; the condition keeps existing rows out of it.
        const std::unique_ptr<TovQuery> target = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM ls_mobrecs WHERE JobNo = -999"), dbUtil::ooLive | dbUtil::ooReRaise);
        for (TDateTime day = SysUtils::DateOf(Start); day <= SysUtils::DateOf(End); day += 1) {
            // Drawn once per day, outside the row loop, so that all rows of a day share one job.
            const int job = Formulae::GetNextPrimaryID();
            jobs << job;
            for (source->First(); !source->Eof(); source->Next()) {
                target->Append();
                // The fields named here must not come across: each is set or cleared below, except
                // AutoRecID, which is left alone.
                dbUtil::CopyRecordFields(source.get(), target.get(),
                                         QStringLiteral("AutoRecID,JobNo,TheDate,URI,ExportStatusCode,Sequence"));
                target->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
                target->FieldByName(QStringLiteral("Sequence"))->SetAsInteger(job);
                target->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(day);
                target->FieldByName(QStringLiteral("URI"))->Clear();
                // FindField gives null where the column does not exist, so a table without it is
                // copied too.
                if (TField *status = target->FindField(QStringLiteral("ExportStatusCode")))
                    status->Clear();
                // The copied row still holds the original's BatchID at this point; left so, both
                // jobs would share one batch. Zero or NULL means no batch and stays.
                const int batch = source->FieldByName(QStringLiteral("BatchID"))->AsInteger();
                if (batch > 0) {
                    const int newBatch = Formulae::GetNextPrimaryID();
                    target->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(newBatch);
                    CopyBatch(batch, newBatch, job);
                }
                const int key = source->FieldByName(QStringLiteral("MobRecsKey"))->AsInteger();
                if (key > 0) {
                    const int newKey = Formulae::GetNextPrimaryID();
                    target->FieldByName(QStringLiteral("MobRecsKey"))->SetAsInteger(newKey);
                    CopyLabour(key, newKey);
                }
                // Posted last, since the new keys have to be in the row first.
                target->Post();
            }
        }
    });
    return jobs;
}

} // namespace LSJobCopy
