// The mob engine's side of a job's stock advice notice: making it, keeping its date with the job, cancelling,
// re-opening and re-using it, copying its details, and deleting notices with their dependants.

#include "vek/livestock/LSJobServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/NameLookups.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSettings.h"

namespace LSJobServices {

namespace {

using LSBoundSQL::TBinds;

// Tables whose rows belong to a notice by SANID, replaced one by one in CopySANDetailsOrRaise.
// DeleteSANViaFieldOrRaise lists the same three in a string of its own, so a further dependant
// table has to be added in both places.
const QStringList kDependants = {QStringLiteral("QV_Transport"), QStringLiteral("QV_SANOtherCharges"),
                                 QStringLiteral("QV_ManagerDecl")};

// The column names of a table or view, as the database has them.
QStringList ColumnsOf(const QString &Table)
{
    // The condition is never true, so no row is read, yet the open query still describes its
    // columns. The result is not cached: each call costs a query.
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Table), dbUtil::ooReRaise);
    QStringList names;
    for (int i = 0; i < q->Fields().Count(); ++i)
        names << q->Field(i)->FieldName();
    return names;
}

// The name as the table spells it, or empty when it has no such column: names from callers never reach SQL
// unchecked.
QString ColumnOf(const QString &Table, const QString &Name)
{
    // Compared without case or outer blanks: " sanid " finds a column SANID and returns the
    // table's own spelling, which callers then put in brackets into their SQL.
    for (const QString &c : ColumnsOf(Table))
        if (c.compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

// Table's rows of FromSANID appended again for ToSANID (new row IDs, no URI).
void CopyRows(const QString &Table, int FromSANID, int ToSANID)
{
    // The two lists grow in step, one source expression for each target column; a column skipped
    // in one must be skipped in the other.
    QStringList target, source;
    for (const QString &c : ColumnsOf(Table)) {
        // Left out of the insert so that the database numbers the new row itself.
        if (c.compare(QLatin1String("AutoRecID"), Qt::CaseInsensitive) == 0)
            continue;
        target << QStringLiteral("[%1]").arg(c);
        if (c.compare(QLatin1String("SANID"), Qt::CaseInsensitive) == 0)
            source << QString::number(ToSANID);
        else if (c.compare(QLatin1String("URI"), Qt::CaseInsensitive) == 0)
            source << QStringLiteral("NULL");
        else
            source << QStringLiteral("[%1]").arg(c);
    }
    // For columns AutoRecID, SANID, URI and Notes, copying 5 to 9 inserts ([SANID], [URI],
    // [Notes]) from SELECT 9, NULL, [Notes] WHERE SANID = 5. Everything else is carried over as it
    // stands, so a copied QV_san row keeps the JobNo and DisplaySANID of its source.
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE SANID = %4")
                        .arg(Table, target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")))
                        .arg(FromSANID));
}

// The first statistics row of the job with its mob and category.
std::unique_ptr<TovQuery> JobMob(int JobNo)
{
    // A job with several mobs is judged by its lowest AutoID alone. The left join keeps the mob
    // when its category is missing; LinkToAccounts is then null, which
    // IsJobCategoryLinkedToAccounts checks for.
    return LSBoundSQL::Open(QStringLiteral("SELECT TOP 1 M.OnAgistment, C.LinkToAccounts FROM (LS_MobStats AS S INNER "
                                           "JOIN LS_MobsList AS M ON S.MobID = M.MobID AND S.ClientID = M.ClientID) "
                                           "LEFT JOIN LS_Categories AS C ON M.CatID = C.CatID WHERE S.JobNo = :job "
                                           "ORDER BY S.AutoID"),
                            {{QStringLiteral("job"), JobNo}});
}

// Each job listed by SQL (its first column) loses its notices; a failing row is reported and passed over.
void DeleteSANsOfJobs(const QString &SQL, const QString &Context)
{
    // The inner handler lets the loop go on to the next job; the outer one catches a query that
    // cannot be opened or moved. ForceAll is passed as false, so no notice is deleted while the
    // wizard is editing a job.
    try {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            try {
                DeleteSANViaField(false, QStringLiteral("jobno"), q->Field(0)->AsInteger());
            } catch (...) {
                Errors::ShowErrorTrapDataSet(std::current_exception(), q.get(), Context);
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Context);
    }
}

} // namespace

// Returns the job's notice ID after writing it to the job's rows in TableName, or 0 when the job
// gets no notice. SANID 0 means look for the job's notice and number a new one if there is none;
// any other SANID is inserted without a lookup, so it must not be in QV_san yet. Errors go to the
// caller.
int CreateSANForJob(int JobNo, int SanType, const QString &TableName, TDateTime TheDate, int &DisplaySANID,
                    const QString &DocumentRef, int SANID)
{
    DisplaySANID = 0;
    bool exists = false;
    if (SANID == 0) {
        std::unique_ptr<TovQuery> q =
            LSBoundSQL::Open(QStringLiteral("SELECT SANID, DisplaySANID FROM QV_san WHERE JobNo = :job"),
                             {{QStringLiteral("job"), JobNo}});
        if (!q->IsEmpty() && q->Field(0)->AsInteger() != 0) {
            SANID = q->Field(0)->AsInteger();
            DisplaySANID = q->Field(1)->AsInteger();
            exists = true;
        } else {
            SANID = dBLists::GetNextSANID();
        }
    }
    // Tested before the insert, so a refused job gets no new QV_san row. Both checks read the
    // job's statistics rows, which must be written by then: without them the category counts as
    // not linked and the notice is made.
    if (SanType == 11 && TableName.compare(QLatin1String("LS_MobStats"), Qt::CaseInsensitive) == 0 &&
        !IsJobMobOnAgistment(JobNo) && IsJobCategoryLinkedToAccounts(JobNo))
        return 0;
    if (!exists) {
        DisplaySANID = SANID;
        // The display number starts out equal to the ID. The date is stored as a whole day:
        // 45000.75 goes in as 45000.
        LSBoundSQL::Insert(QStringLiteral("QV_san"),
                           {{QStringLiteral("SANID"), SANID},
                            {QStringLiteral("SANType"), SanType},
                            {QStringLiteral("JobNo"), JobNo},
                            {QStringLiteral("CompanyID"), dBLists::GetCompanyIDForClient()},
                            {QStringLiteral("DisplaySANID"), SANID},
                            {QStringLiteral("Status"), QStringLiteral("O")},
                            {QStringLiteral("TheDate"), double(SysUtils::DateOf(TheDate))},
                            {QStringLiteral("StationID"), MultiClient::CurrentClientID},
                            {QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                            {QStringLiteral("DocumentRef"), LSBoundSQL::TextOrNull(DocumentRef)},
                            {QStringLiteral("PreparedBy"), QString::number(MultiClient::GetUserID())},
                            {QStringLiteral("AddedByHO"), LSBoundSQL::YesNo(true)}});
    }
    if (!TableName.isEmpty()) {
        const QString table = TableName.trimmed();
        // The table name becomes part of the UPDATE text, so it first has to prove that it can be
        // opened and has a SANID column.
        if (ColumnOf(table, QStringLiteral("SANID")).isEmpty())
            throw Exception(QStringLiteral("%1 has no notice column").arg(table));
        LSBoundSQL::Exec(QStringLiteral("UPDATE [%1] SET SANID = :san WHERE JobNo = :job").arg(table),
                         {{QStringLiteral("san"), SANID}, {QStringLiteral("job"), JobNo}});
    }
    return SANID;
}

// Does nothing unless both settings hold. A failure is shown to the user and not passed on, so the
// caller cannot tell it from success.
void CancelSANForJob(int JobNo)
{
    if (!LSSettings::IsCattleStation() || !LSSettings::IsQuvoClient())
        return;
    try {
        // Keeps the row and its JobNo; ReuseCancelledSANForJob later sets Cancelled back to 0.
        LSBoundSQL::Exec(QStringLiteral("UPDATE QV_san SET Cancelled = -1, EmailDate = NULL, Status = 'B' WHERE JobNo "
                                        "= :job"),
                         {{QStringLiteral("job"), JobNo}});
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.CancelSANForJob():%1").arg(JobNo));
    }
}

// Changes only the status and closing date. Cancelled stays as it is, since taking up a cancelled
// notice again is the work of ReuseCancelledSANForJob.
void ReOpenSANForJob(int JobNo)
{
    try {
        LSBoundSQL::Exec(QStringLiteral("UPDATE QV_san SET Status = 'R', CloseDate = NULL WHERE JobNo = :job"),
                         {{QStringLiteral("job"), JobNo}});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Re-Open SAN"));
    }
}

// Deletes the notices whose Field equals Value, working from the dependants up to the notice
// itself. The same condition also runs on LS_MobStats, so Field must be a column of both tables,
// as JobNo and SANID are.
void DeleteSANViaFieldOrRaise(const QString &Field, int Value)
{
    const QString field = ColumnOf(QStringLiteral("QV_san"), Field);
    if (field.isEmpty())
        throw Exception(QStringLiteral("QV_san has no column %1").arg(Field));
    const QString where = QStringLiteral("[%1] = %2").arg(field).arg(Value);
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT SANID FROM QV_san WHERE ") + where, dbUtil::ooReRaise);
    // Without a matching notice the statistics rows keep their SupplierID too.
    if (q->IsEmpty())
        return;
    // Dependants are keyed by SANID, not by Field, so the IDs must be collected while the notices
    // still exist.
    for (q->First(); !q->Eof(); q->Next())
        unDBDelete::DBDelAll(QStringLiteral("QV_SANOtherCharges;QV_Transport;QV_ManagerDecl"), QStringLiteral("sanid"),
                             QString::number(q->Field(0)->AsInteger()), false, false, false, true);
    dbUtil::ExecSQL(QStringLiteral("UPDATE LS_MobStats SET SupplierID = 0, SanID = 0 WHERE ") + where);
    // Last on purpose: if an earlier step raises, the notice is still there and a repeated call
    // finds it again.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM QV_san WHERE ") + where);
}

// ForceAll overrides only the wizard's edit mode, not the cattle station setting. Errors are shown
// here; callers that must know of them use DeleteSANViaFieldOrRaise.
void DeleteSANViaField(bool ForceAll, const QString &Field, int Value)
{
    if (!LSSettings::IsCattleStation() || (!ForceAll && LSWizardData().IsEdit))
        return;
    try {
        DeleteSANViaFieldOrRaise(Field, Value);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Delete") + LSSettings::ShortSANWord() + QStringLiteral("ViaField()"));
    }
}

// A blank SupplierID covers all the paddocks the query selects. Text that is not a number becomes
// 0 and so filters on supplier 0, not on everything.
void DeleteSANsForAgistmentPaddocks(const QString &SupplierID)
{
    QString sql = QStringLiteral("SELECT S.JobNo, S.SupplierID FROM LS_MobStats AS S INNER JOIN PdkStats AS P ON "
                                 "S.SupplierID = P.PdkID WHERE P.FarmID = -10 AND S.JobNo IN (SELECT Q.JobNo FROM "
                                 "QV_san AS Q)");
    if (!SupplierID.trimmed().isEmpty())
        sql += QStringLiteral(" AND S.SupplierID = %1").arg(SupplierID.trimmed().toInt());
    // JobNo must stay the first column, as DeleteSANsOfJobs reads that one. A job with two
    // suppliers is listed twice; its second pass finds no notice and returns.
    DeleteSANsOfJobs(sql + QStringLiteral(" GROUP BY S.JobNo, S.SupplierID"),
                     QStringLiteral("Delete \"%1\" For Livestock Paddocks").arg(LSSettings::ShortSANWord()));
}

// The notice belongs to the job, so a job that also holds other mobs loses it for them as well.
void DeleteSANsForMob(const QString &MobID)
{
    DeleteSANsOfJobs(QStringLiteral("SELECT S.JobNo, S.MobID FROM LS_MobStats AS S WHERE S.MobID = %1 AND S.JobNo IN "
                                    "(SELECT Q.JobNo FROM QV_san AS Q) GROUP BY S.JobNo, S.MobID")
                         .arg(MobID.trimmed().toInt()),
                     QStringLiteral("Delete \"%1\" For Mob Id").arg(LSSettings::ShortSANWord()));
}

// Replaces notice ToSANID and its dependants with copies of FromSANID's. The two IDs must differ,
// because the target is deleted before the source is read.
void CopySANDetailsOrRaise(int FromSANID, int ToSANID)
{
    const bool found =
        dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM QV_san WHERE SANID = %1").arg(FromSANID), 0) > 0;
    dbUtil::DeleteWhere(QStringLiteral("QV_san"), QStringLiteral("SANID = %1").arg(ToSANID));
    if (!found)
        return;
    CopyRows(QStringLiteral("QV_san"), FromSANID, ToSANID);
    for (const QString &table : kDependants) {
        dbUtil::DeleteWhere(table, QStringLiteral("SANID = %1").arg(ToSANID));
        CopyRows(table, FromSANID, ToSANID);
    }
}

// True means that nothing was raised, which includes a FromSANID that has no notice to copy.
bool CopySANDetails(int FromSANID, int ToSANID)
{
    if (!LSSettings::IsCattleStation() || !LSSettings::IsQuvoClient())
        return false;
    try {
        CopySANDetailsOrRaise(FromSANID, ToSANID);
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Copy") + LSSettings::ShortSANWord() + QStringLiteral("Details()"));
        return false;
    }
}

// Limited to the current client's notices; a job without one matches no row and nothing happens.
void SetSANDateToJobDate(int JobNo, TDateTime TheDate)
{
    try {
        LSBoundSQL::Exec(QStringLiteral("UPDATE QV_san SET TheDate = :d WHERE ClientID = :cl AND JobNo = :job"),
                         {{QStringLiteral("d"), double(SysUtils::DateOf(TheDate))},
                          {QStringLiteral("cl"), MultiClient::CurrentClientID},
                          {QStringLiteral("job"), JobNo}});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.SetSANDateToJobDate()"));
    }
}

// Swaps the notice just made for the job for the cancelled one picked in the wizard. With 40
// picked and 57 made, the statistics rows go from 57 to 40, notice 40 takes over the job, and 57
// is deleted. The made ID is looked up first, while the picked notice has not yet been given this
// JobNo.
void ReuseCancelledSANForJob(int JobNo)
{
    const int reused = LSWizardData().SANID;
    if (reused <= 0)
        return;
    QString made;
    GetSANFieldForJob(0, QStringLiteral("San No"), JobNo, made);
    bool ok = false;
    const int madeID = made.toInt(&ok);
    if (!ok || madeID <= 0)
        return;
    // Must precede the deletion, which sets SupplierID and SANID to 0 on all statistics rows still
    // carrying the made ID.
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_MobStats SET SANID = :reused WHERE SANID = :made"),
                     {{QStringLiteral("reused"), reused}, {QStringLiteral("made"), madeID}});
    LSBoundSQL::Exec(QStringLiteral("UPDATE QV_san SET Cancelled = 0, EmailDate = NULL, JobNo = :job WHERE SANID = "
                                    ":reused"),
                     {{QStringLiteral("job"), JobNo}, {QStringLiteral("reused"), reused}});
    // Deleted by SANID because both notices now carry the same JobNo, and forced because the
    // wizard may be in edit mode.
    DeleteSANViaField(true, QStringLiteral("SANID"), madeID);
}

// SanType is set only when the result is true. False also covers an invalid job number, another
// kind of station and a failed query.
bool DoesSANExistForJobNo(int JobNo, int &SanType, int OpenOptions)
{
    if (!IsValidRecordID(JobNo) || !LSSettings::IsCattleStation())
        return false;
    try {
        // The re-raise option is added to the caller's options so that a failure reaches the
        // handler below.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT SANType FROM QV_san WHERE JobNo = %1").arg(JobNo), OpenOptions | dbUtil::ooReRaise);
        if (q->IsEmpty())
            return false;
        SanType = q->Field(0)->AsInteger();
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.DoesSANExistForJobNo()"));
        return false;
    }
}

// Value comes back empty for a blank field name, a job without a notice or an unknown field.
// ClientID plays no part, and errors go to the caller.
void GetSANFieldForJob(int ClientID, const QString &FieldName, int JobNo, QString &Value)
{
    Q_UNUSED(ClientID);
    Value.clear();
    if (FieldName.trimmed().isEmpty())
        return;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT * FROM QV_AllSANS WHERE JobNo = :job"),
                                                   {{QStringLiteral("job"), JobNo}});
    if (q->IsEmpty())
        return;
    if (TField *f = q->FindField(FieldName.trimmed()))
        Value = f->AsString();
}

// Writes one notice only: of several that match the key, the one with the lowest SANID. An unknown
// key column is reported as an error, an unknown target column is passed over silently.
void SetSANFieldViaField(const QString &KeyField, int KeyValue, const QString &FieldName, const QString &Value,
                         bool &Cleared)
{
    Cleared = false;
    try {
        const QString key = ColumnOf(QStringLiteral("QV_san"), KeyField);
        const QString field = ColumnOf(QStringLiteral("QV_san"), FieldName);
        if (key.isEmpty())
            throw Exception(QStringLiteral("QV_san has no column %1").arg(KeyField));
        if (field.isEmpty())
            return;
        const int san = dbUtil::GetSQLIntegerDef(
            QStringLiteral("SELECT TOP 1 SANID FROM QV_san WHERE [%1] = %2 ORDER BY SANID").arg(key).arg(KeyValue), 0);
        if (san == 0)
            return;
        // Only the column name, as spelled by the table, enters the SQL text; the value is bound.
        LSBoundSQL::Exec(QStringLiteral("UPDATE QV_san SET [%1] = :v WHERE SANID = :san").arg(field),
                         {{QStringLiteral("v"), Value}, {QStringLiteral("san"), san}});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SetSANFieldViaField() - ") + FieldName);
    }
}

// False as well when the job has no statistics row with a known mob.
bool IsJobMobOnAgistment(int JobNo)
{
    std::unique_ptr<TovQuery> q = JobMob(JobNo);
    return !q->IsEmpty() && q->Field(0)->AsInteger() != 0;
}

bool IsJobCategoryLinkedToAccounts(int JobNo)
{
    std::unique_ptr<TovQuery> q = JobMob(JobNo);
    return !q->IsEmpty() && !q->Field(1)->IsNull() && q->Field(1)->AsInteger() != 0;
}

bool CanEditLivestockJob(int, int, TDateTime)
{
    return true;
}

bool CanDeleteLivestockJob(int)
{
    return true;
}

bool CanEditJobSAN(int)
{
    return true;
}

bool AllowViewOnlySANChange(const TLSWizardData &)
{
    return false;
}

} // namespace LSJobServices
