/*
 * Deletes cropping records with the rows that hang on them, and whole crops where a main-crop
 * sowing goes. DeleteJobOrRecord settles the scope and any question first, then runs
 * DeleteJobOrRecordWork inside Frame::Run. One record goes through DeleteRecAndChildRecs; a crop
 * is swept table by table with DeleteCropRecsFromTable, which hands each row to that same routine.
 * Sharing is judged by counts taken while the record still exists, so child rows go before it and
 * recalculations follow it. A failure already shown travels as EDeletionReported, and the
 * outermost frame turns it into a rollback and false.
 */
#include "vek/lists/RecDelete.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/BulkTables.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/lists/RecDeleteFrame.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/YearAlloc.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <functional>
#include <memory>

namespace RecDelete {

// ---------------------------------------------------------------------------------------------------------------
// Frame

namespace Frame {

// Leaves the deletion by exception without showing anything, so the failure must have been
// reported before this is called.
void Fail()
{
    throw EDeletionReported();
}

// Call this only from a catch block, because std::current_exception() is empty elsewhere. The
// original exception ends here and EDeletionReported takes its place, which tells Run that the
// user has already seen the error.
void ReportAndFail(const QString &Context)
{
    Errors::ShowErrorTrap(std::current_exception(), Context);
    Fail();
}

// True means that Work ended without an exception, not that a row was removed.
bool Run(const std::function<void()> &Work)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // A nested call neither commits nor rolls back. Its exceptions, EDeletionReported included,
    // pass straight to whoever opened the transaction, so partial work is never committed from
    // inside.
    if (db->InTransaction()) {
        Work();
        return true;
    }
    db->StartTransaction();
    try {
        Work();
        db->Commit();
        return true;
    } catch (const EDeletionReported &) {
        // A failing Commit can land here or below with the transaction already ended, so Rollback
        // is tried only while one is open.
        if (db->InTransaction())
            db->Rollback();
        return false;
    } catch (...) {
        if (db->InTransaction())
            db->Rollback();
        throw;
    }
}

bool UserHasFullDataRights()
{
    return UserCaps::UserAbilities().contains(3);
}

} // namespace Frame

namespace {

bool UseHorticulture()
{
    // Without a registered service the answer is false, and the job's row records are then left
    // alone.
    const auto &flag = Registry::Entry<RecDeleteServices::TServices>().UseHorticulture;
    return flag && flag();
}

const QString kChildContext = QStringLiteral("RecDelete.DoChildTableDelete()");

QString N(int Value)
{
    return QString::number(Value);
}

bool SameName(const QString &A, const char *B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

// The record's PABRID: 0 without the field or for NULL.
int RecordPABRID(TDataSet *DataSet)
{
    TField *field = DataSet->FindField(QStringLiteral("PABRID"));
    return field && !field->IsNull() ? field->AsInteger() : 0;
}

int CurrentPABRType()
{
    return PABR::Context().CurrentPABRMode;
}

// The value of a key field as the condition texts use it: empty for NULL.
QString KeyText(TDataSet *DataSet, const QString &FieldName)
{
    TField *field = DataSet->FindField(FieldName);
    return field && !field->IsNull() ? field->AsString() : QString();
}

// Value enters the SQL unquoted, so it must be a number or already valid SQL. Table ChemRecs with
// field BatchID and value 12 gives "[ChemRecs].[BatchID] = 12"; an empty value gives
// "[ChemRecs].[BatchID] IS NULL".
QString ValueCondition(const QString &Table, const QString &FieldName, const QString &Value)
{
    const QString field = QStringLiteral("[%1].[%2]").arg(Table, FieldName);
    if (Value.isEmpty())
        return field + QStringLiteral(" IS NULL");
    return field + QStringLiteral(" = ") + Value;
}

// Erases the map links of a record's data link with the sub-areas drawn for it (and what lies inside them).
void EraseRecordMapLinks(int DataLinkID)
{
    // The log entry selects the links by the same DataLinkID, so it has to be made before they are
    // erased.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(
        QStringLiteral("MapLinks"), QStringLiteral("SELECT * FROM MapLinks WHERE (DataLinkID = %1)").arg(DataLinkID));
    MapLinks::EraseMapDataLinks(DataLinkID, MapLinks::elSubAreasOnly);
}

// Deletes the child rows of a key when no other record of the table shares it.
void DeleteChildrenOfUnsharedKey(TDataSet *DataSet, const QString &Table, const QString &KeyField,
                                 const QStringList &ChildTables, const QString &ChildField)
{
    if (!DataSet->FindField(KeyField))
        return;
    const QString value = KeyText(DataSet, KeyField);
    // The record being deleted is still in its table and accounts for 1, so 2 or more means that
    // another row needs the children. An empty key counts the NULL rows instead; even when that
    // count is 1, DoChildTableDelete does nothing with the empty value.
    if (CountRecsWithValue(Table, KeyField, value) > 1)
        return;
    for (const QString &child : ChildTables)
        DoChildTableDelete(ChildField, value, child);
}

// The seed dressing of a sowing record: the chemical rows' targets and batches that no other row shares.
void DeleteSeedDressingRows(int JobNo, int SeedDressingsKey)
{
    const QString jobAndKey = QStringLiteral("(JobNo = %1) AND (SeedDressingsKey = %2)").arg(N(JobNo), N(SeedDressingsKey));
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE ") + jobAndKey, 0,
                                dbUtil::CurrentDataAlias) > 1)
        return;
    std::unique_ptr<TovQuery> rows =
        dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT BatchID, ChemRecsKey FROM ChemRecs WHERE ") + jobAndKey,
                          dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString chemKey = rows->FieldByName(QStringLiteral("ChemRecsKey"))->AsString();
        const QString batch = rows->FieldByName(QStringLiteral("BatchID"))->AsString();
        // The row just read is itself part of the count, so 1 means nobody else uses the key. The
        // same holds for the batch below.
        if (CountRecsWithValue(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecsKey"), chemKey) <= 1)
            DoChildTableDelete(QStringLiteral("ChemRecsKey"), chemKey, QStringLiteral("ChemRecsTgt"));
        if (CountRecsWithValue(QStringLiteral("ChemRecs"), QStringLiteral("BatchID"), batch) <= 1)
            DoChildTableDelete(QStringLiteral("BatchID"), batch, QStringLiteral("ChemRecsBatch"));
    }
}

void ValidateDiary(TDateTime Date)
{
    ClientDataServices::ValidatePAD(0, 0, Date);
}

void UpdateFPYCosts(int PdkID, const QString &Year)
{
    // Without a registered service the costs stay as they are.
    if (const auto &update = Registry::Entry<RecDeleteServices::TServices>().UpdateFPYCosts)
        update(PdkID, Year);
}

// The all-tables statement; a table that fails has been reported with the context.
void OperateOnAll(const QString &Prefix, const QString &Suffix, const QStringList &Fields, const QStringList &Excluded,
                  const QString &Context)
{
    // An empty exclusion list is passed as an invalid QVariant rather than as an empty list. A
    // false result becomes EDeletionReported, so tables that were already changed are rolled back
    // with the rest.
    if (!dbUtil::SQLOperateOnAll(Prefix, Suffix, Fields, Excluded.isEmpty() ? QVariant() : QVariant(Excluded), true,
                                 nullptr, Context, false, true))
        Frame::Fail();
}

// Runs inside the transaction once all questions are settled. Without a main-crop sowing or
// rdoWholeCrop only the one record goes; otherwise the whole crop is treated, and Keep decides
// whether its other records are recoded or deleted.
void DeleteJobOrRecordWork(TDataSet *DataSet, const QString &TableName, TRecDeleteOptions Options, bool MainCropSowing,
                           bool Keep, bool DeletePerennial, int PerennialID)
{
    // These are copied now because DataSet->Delete() leaves the record, while the crop condition,
    // the table sweeps and the cost update still need its values afterwards.
    const int pdkID = SafeFieldAsInteger(DataSet, QStringLiteral("PdkID"), -999);
    const QString year = SafeFieldAsString(DataSet, QStringLiteral("Year"), QString());
    const QString cropCode = SafeFieldAsString(DataSet, QStringLiteral("CropCode"), QString());
    const int pabrID = RecordPABRID(DataSet);
    const QString context = QStringLiteral("RecDelete.DeleteJobOrRecord()");

    if (!(MainCropSowing || Has(Options, rdoWholeCrop))) {
        const QString table = ResolveRecordTableName(TableName);
        // The CottRecs rows of a HarvRecs record go here without a sharing count, whereas
        // DeleteRecAndChildRecs would keep them if another row had the same key.
        if (SameName(table, "HarvRecs")) {
            const QString key = KeyText(DataSet, QStringLiteral("HarvRecsKey"));
            if (!key.isEmpty() && key.toInt() > 0)
                DoChildTableDelete(QStringLiteral("HarvRecsKey"), key, QStringLiteral("CottRecs"));
        }
        DeleteRecAndChildRecs(DataSet, TableName, Options);
        if (Has(Options, rdoListChanged))
            ListRefresh::MarkListChanged(static_cast<unsigned char>(dbRecs::GetRecsIDForTableName(TableName)));
        return;
    }

    // The crop condition.
    QString where;
    // The final true makes the clause begin with WHERE, so it can be put straight behind the
    // statements below and extended with AND. The two exclusion options narrow it only in this
    // branch; otherwise the condition is built for the record's own PABRID.
    if (pabrID == PABR::NoPABRID) {
        where = Global::GetPdkYearCropWhereClause(pdkID, year, cropCode, true);
        if (Has(Options, rdoExcludeActuals))
            where += QStringLiteral(" AND ") + PABR::BuildPABRIDNotWhere(0);
        if (Has(Options, rdoExcludeBudgets))
            where += QStringLiteral(" AND (PABRID IN (SELECT PABRID FROM PABR WHERE PABRType <> 3))");
    } else {
        where = PABR::BuildPABRIDPdkIDYearCropCodeWhere(pabrID, pdkID, year, cropCode, true);
    }

    // Read before the record is deleted. Unlike in DeleteRecAndChildRecs, no count of other rows
    // with the same MapID is made; the default of -999 keeps records without the field out.
    const int mapID = SafeFieldAsInteger(DataSet, QStringLiteral("MapID"), -999);
    if (mapID > 0)
        EraseRecordMapLinks(mapID);

    // With rdoWholeCrop the current row is not deleted on its own; it is left to the crop-wide
    // steps below, and only its perennial setup goes here.
    if (Has(Options, rdoWholeCrop)) {
        DeletePerennialSetup(SafeFieldAsInteger(DataSet, QStringLiteral("PerennialID"), -999));
    } else {
        DeleteRecAndChildRecs(DataSet, TableName, Options);
        if (DeletePerennial)
            DeletePerennialSetup(PerennialID);
    }

    const QStringList bothFields = {QStringLiteral("CropCode"), QStringLiteral("PABRID")};
    // Keeping the records still removes the crop's HarvRecs and HarvRecsOther rows, and its
    // CMonRecs rows except those with CMonType 2. What remains only loses its crop code.
    if (Keep) {
        DeleteCropRecsFromTable(QStringLiteral("HarvRecs"), pdkID, year, Options, pabrID, cropCode);
        DeleteCropRecsFromTable(QStringLiteral("HarvRecsOther"), pdkID, year, Options, pabrID, cropCode);
        DeleteCropRecsFromTable(QStringLiteral("CMonRecs"), pdkID, year, Options | Opt(rdoKeepPestMonitoring), pabrID,
                                cropCode);
        CropStatsCosts::DeleteCropStatsRec(pdkID, year, cropCode);
        // Asked after this crop's statistics row has gone, so the answer depends on what else the
        // paddock has in that year: "@" when statistics remain, "#" when none do. Asking earlier
        // would count the crop being removed.
        const QString newCode = PadGlobals::PaddockYearHasCropStats(pdkID, year) ? QStringLiteral("@") : QStringLiteral("#");
        // Both values go through one arg() call, so a percent sign with a digit inside the
        // condition is not taken for another placeholder.
        OperateOnAll(QStringLiteral("UPDATE"), QStringLiteral("SET CropCode = '%1' %2").arg(newCode, where), bothFields,
                     {}, context);
    } else {
        CropStatsCosts::DeleteCropStatsRec(pdkID, year, cropCode);
        // These tables are swept row by row because their records have child rows and
        // recalculations that a plain DELETE would miss. The statement after the loop then removes
        // what still matches elsewhere.
        for (const char *table : {"HarvRecs", "HarvRecsOther", "CMonRecs", "ChemRecs", "FertRecs", "MachRecs",
                                  "ManuRecs", "SundRecs"})
            DeleteCropRecsFromTable(QLatin1String(table), pdkID, year, Options, pabrID, cropCode);
        OperateOnAll(QStringLiteral("DELETE FROM"), where, bothFields, dbRecs::GetTestRecsTableList(), context);
        // The test tables were left out of the DELETE, so their rows survive; this takes the crop
        // code off them and off anything else that still matches.
        OperateOnAll(QStringLiteral("UPDATE"), QStringLiteral("SET CropCode = '#' ") + where, bothFields, {}, context);
    }

    // The paddock groups go only when actuals are part of the deletion, not for a plan or budget.
    // DeleteWhere takes a bare condition, hence false for the WHERE prefix.
    if (!Has(Options, rdoExcludeActuals) && (pabrID == PABR::NoPABRID || pabrID == 0))
        dbUtil::DeleteWhere(QStringLiteral("PdkGroups"), Global::GetPdkYearCropWhereClause(pdkID, year, cropCode, false));

    if (Has(Options, rdoUpdateCosts))
        UpdateFPYCosts(pdkID, year);
    if (Has(Options, rdoListChanged))
        ListRefresh::MarkAllListsChanged();
    if (Has(Options, rdoValidateDiary) && CurrentPABRType() != PABR::ptBudget)
        ValidateDiary(0);
}

// Raises the busy cursor for its lifetime.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    // Runs during unwinding too, so a failed deletion does not leave the busy cursor on.
    ~TBusy() { Global::EndBusyCursor(); }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Fields and counts

int SafeFieldAsInteger(TDataSet *DataSet, const QString &FieldName, int Default)
{
    try {
        TField *field = DataSet->FindField(FieldName);
        // Default stands in only for a missing field. A field that exists but is NULL gives
        // whatever AsInteger answers for it, so callers that must tell NULL apart test IsNull()
        // themselves, as RecordPABRID does.
        return field ? field->AsInteger() : Default;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RecDelete.SafeFieldAsInteger() - ") + FieldName);
        throw;
    }
}

double SafeFieldAsDouble(TDataSet *DataSet, const QString &FieldName, double Default)
{
    try {
        TField *field = DataSet->FindField(FieldName);
        return field ? field->AsFloat() : Default;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RecDelete.SafeFieldAsDouble() - ") + FieldName);
        throw;
    }
}

QString SafeFieldAsString(TDataSet *DataSet, const QString &FieldName, const QString &Default)
{
    try {
        TField *field = DataSet->FindField(FieldName);
        return field ? field->AsString() : Default;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RecDelete.SafeFieldAsString() - ") + FieldName);
        throw;
    }
}

int CountRecsWithValue(const QString &TableName, const QString &FieldName, const QString &Value)
{
    return PadGlobals::CountCroppingRecs(TableName, QStringLiteral("WHERE ") + ValueCondition(TableName, FieldName, Value),
                                         0);
}

int CountRecsWithTwoValues(const QString &TableName, const QString &Field1, const QString &Value1,
                           const QString &Field2, const QString &Value2)
{
    return PadGlobals::CountCroppingRecs(TableName,
                                         QStringLiteral("WHERE ") + ValueCondition(TableName, Field1, Value1) +
                                             QStringLiteral(" AND ") + ValueCondition(TableName, Field2, Value2),
                                         0);
}

QString ResolveRecordTableName(const QString &Name)
{
    // The laboratory test tables are accepted by name too: their records carry detail rows to remove.
    for (const QString &table : PadGlobals::CroppingRecordTables() + dbRecs::GetTestRecsTableList())
        if (Name.compare(table, Qt::CaseInsensitive) == 0)
            return table;
    // The catalogue answers 1, which has no table, for a name it does not know.
    return dbRecs::GetTableNameForRecsID(dbRecs::GetRecsIDForTableName(Name));
}

void DoChildTableDelete(const QString &FieldName, const QString &Value, const QString &TableName)
{
    // Ends before a statement such as "JobNo = " with nothing behind it could be built. This is
    // also what makes NULL keys harmless to callers that pass them as empty text.
    if (FieldName.trimmed().isEmpty() || Value.trimmed().isEmpty())
        return;
    try {
        // Value is not quoted: field JobNo with value 57 gives "JobNo = 57".
        dbUtil::DeleteWhere(TableName, FieldName + QStringLiteral(" = ") + Value);
    } catch (...) {
        Frame::ReportAndFail(kChildContext + QStringLiteral(" - ") + TableName);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Perennial crops

bool DeletePerennialSetup(int PerennialID)
{
    // PerennialCrops holds the ID as its own AutoRecID, while the two detail tables refer to it as
    // PerennialID.
    dbUtil::DeleteWhere(QStringLiteral("PerennialCrops"), QStringLiteral("(AutoRecID = %1)").arg(PerennialID));
    dbUtil::DeleteWhere(QStringLiteral("PerennialRowDetail"), QStringLiteral("(PerennialID = %1)").arg(PerennialID));
    dbUtil::DeleteWhere(QStringLiteral("PerennialRowSections"), QStringLiteral("(PerennialID = %1)").arg(PerennialID));
    return true;
}

int GetSinglePerennialID(int PdkID, const QString &Year, const QString &CropCode, int PABRID)
{
    QVariant value;
    // The crop statistics row supplies the candidate ID, with -999 when there is none. A value
    // that does not convert becomes 0 and is turned away by the same test as -999.
    PadGlobals::GetCropStatsValue(QStringLiteral("PerennialID"), PABRID,
                                  Global::GetPdkYearCropWhereClause(PdkID, Year, CropCode, false), value, -999);
    const int id = value.toInt();
    if (id <= 0)
        return -999;
    // The candidate counts only if the PerennialCrops row with that ID belongs to this paddock; a
    // reference to another paddock's row gives -999.
    const int rows = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT Count(*) FROM PerennialCrops WHERE (PdkID = %1) AND (AutoRecID = %2)").arg(PdkID).arg(id),
        0, dbUtil::CurrentDataAlias);
    return rows == 1 ? id : -999;
}

bool IsPerennialOfThisSeasonOnly(int PerennialID, int PdkID, const QString &Year)
{
    if (PerennialID <= 0 || PdkID <= 0)
        return false;
    const int rows = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT Count(*) FROM PerennialCrops WHERE (PdkID = %1) AND (AutoRecID = %2)")
            .arg(PdkID)
            .arg(PerennialID),
        0, dbUtil::CurrentDataAlias);
    if (rows != 1)
        return false;
    const int season = PadGlobals::CalculateSeason(dbUtil::GetCurrentDateTime());
    bool ok = false;
    // A Year that is not a plain number, such as "2023/24", becomes -999 and so cannot equal the
    // current season.
    int y = Year.trimmed().toInt(&ok);
    if (!ok)
        y = -999;
    int first = 0, last = 0;
    PadGlobals::GetMaxYearOfUseForPerennial(PerennialID, first, last, false);
    // A first or last year of 0 means that no use was found and gives false. In season 2024, Year
    // "2024" with use from 2024 to 2024 gives true; use from 2023 to 2024 gives false, because
    // deleting the setup would also take it from 2023.
    return first != 0 && last != 0 && y == season && first == season && last == season;
}

namespace {

// Outside a conversion: true when Test holds for one of the job's actual main-crop sowings (paddock, season, crop).
bool AnyActualMainCropSowing(int JobNo, const std::function<bool(int PdkID, const QString &Year, const QString &Crop)> &Test)
{
    if (PABR::Context().PABRConversion != 0)
        return false;
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT PdkID, [Year], CropCode FROM CropRecs WHERE (JobNo = %1) AND (MainCrop <> 0) AND "
                       "(PABRID = 0)")
            .arg(JobNo),
        dbUtil::ooReRaise);
    // The first sowing that passes ends the search, so Test may not be run for later rows.
    for (rows->First(); !rows->Eof(); rows->Next())
        if (Test(rows->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                 rows->FieldByName(QStringLiteral("Year"))->AsString(),
                 rows->FieldByName(QStringLiteral("CropCode"))->AsString()))
            return true;
    return false;
}

} // namespace

bool JobHasLinkedMainCropSowing(int JobNo)
{
    return AnyActualMainCropSowing(JobNo, [JobNo](int PdkID, const QString &Year, const QString &Crop) {
        // The clause starts with WHERE, which lets the job condition follow it with AND. Rows
        // whose JobNo is NULL do not satisfy "<>" in SQL and therefore do not count as another
        // job's.
        const QString where = Global::GetPdkYearCropWhereClause(PdkID, Year, Crop, true);
        for (const QString &table : PadGlobals::CroppingRecordTables())
            if (dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM [%1] %2 AND (JobNo <> %3)")
                                             .arg(table, where, QString::number(JobNo)),
                                         0) > 0)
                return true;
        return false;
    });
}

bool JobHasNewPerennialPlanting(int JobNo)
{
    return AnyActualMainCropSowing(JobNo, [](int PdkID, const QString &Year, const QString &Crop) {
        // The same two checks decide in DeleteJobOrRecord whether the perennial setup may be
        // deleted, so changing one place calls for changing the other.
        const int pid = GetSinglePerennialID(PdkID, Year, Crop, 0);
        return pid > 0 && IsPerennialOfThisSeasonOnly(pid, PdkID, Year);
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Records

void DeleteRecAndChildRecs(TDataSet *DataSet, const QString &TableName, TRecDeleteOptions Options)
{
    TAreaList areas;
    // Frees the list's items on every way out, exceptions included. It is declared after the list
    // and so is destroyed before it.
    struct TFree {
        TAreaList &List;
        ~TFree() { List.ClearAndFree(); }
    } freeAreas{areas};

    // All values needed after the deletion are read here, while the record is still current. The
    // default of -1 for PdkID later tells that the dataset has no such field.
    const int jobNo = SafeFieldAsInteger(DataSet, QStringLiteral("JobNo"), -1);
    const int pdkID = SafeFieldAsInteger(DataSet, QStringLiteral("PdkID"), -1);
    const QString cropCode = SafeFieldAsString(DataSet, QStringLiteral("CropCode"), QStringLiteral("~"));
    const QString year = SafeFieldAsString(DataSet, QStringLiteral("Year"), QStringLiteral("1899"));
    const double area = SafeFieldAsDouble(DataSet, QStringLiteral("Area"), 0);
    const TDateTime theDate = SafeFieldAsDouble(DataSet, QStringLiteral("TheDate"), 0);

    // Counted before anything is deleted, so 1 means that this is the job's last record and the
    // job-level rows may go with it.
    const int jobCount = PadGlobals::GetCroppingRecsCountForJob(jobNo, 0);
    const QString table = ResolveRecordTableName(TableName);

    DeleteChildrenOfUnsharedKey(DataSet, table, QStringLiteral("HarvRecsKey"),
                                {QStringLiteral("HarvRecsMon"), QStringLiteral("CottRecs")}, QStringLiteral("HarvRecsKey"));
    DeleteChildrenOfUnsharedKey(DataSet, table, QStringLiteral("WorkRecsKey"), {QStringLiteral("LabrRecs")},
                                QStringLiteral("WorkRecsKey"));
    // LabrRecs has no separate contract key here: the value comes from ContractRecsKey but is
    // matched against WorkRecsKey in the child table.
    DeleteChildrenOfUnsharedKey(DataSet, table, QStringLiteral("ContractRecsKey"), {QStringLiteral("LabrRecs")},
                                QStringLiteral("WorkRecsKey"));
    DeleteChildrenOfUnsharedKey(DataSet, table, QStringLiteral("ChemRecsKey"), {QStringLiteral("ChemRecsTgt")},
                                QStringLiteral("ChemRecsKey"));
    DeleteChildrenOfUnsharedKey(DataSet, table, QStringLiteral("SprayID"),
                                {QStringLiteral("ChemRecsSpray"), QStringLiteral("ChemRecsWeather")},
                                QStringLiteral("SprayID"));
    DeleteChildrenOfUnsharedKey(DataSet, table, QStringLiteral("BatchID"), {QStringLiteral("ChemRecsBatch")},
                                QStringLiteral("BatchID"));

    const bool actuals = CurrentPABRType() == PABR::ptActual;
    // The areas must be gathered before the YearAlloc rows and the record go, as the job's
    // allocations could not be selected afterwards. The recalculation at the end works from this
    // list.
    if (actuals)
        PadGlobals::FillAreaListFromSQL(
            QStringLiteral("SELECT DISTINCT ClientID, PdkID, [Year], JobYear FROM YearAllocByRec WHERE (JobNo = %1)")
                .arg(jobNo),
            &areas, true, true);

    DeleteChildrenOfUnsharedKey(DataSet, table, QStringLiteral("YearPCID"), {QStringLiteral("YearAlloc")},
                                QStringLiteral("YearPCID"));
    if (TField *mapField = DataSet->FindField(QStringLiteral("MapID")); mapField && !mapField->IsNull()) {
        const int mapID = mapField->AsInteger();
        // A count of 1 is this record itself; with 2 or more the drawing is still needed by
        // another row and stays.
        if (mapID > 0 && CountRecsWithValue(table, QStringLiteral("MapID"), N(mapID)) <= 1)
            EraseRecordMapLinks(mapID);
    }

    const PABR::TPABRContext &pabr = PABR::Context();
    if (jobCount == 1) {
        DoChildTableDelete(QStringLiteral("JobNo"), N(jobNo), QStringLiteral("ProjectJobs"));
        // In conversion modes 1 and 8 the PlannedJobs rows are left untouched. Otherwise the job's
        // own plan row goes, and a plan that was converted into this job loses its reference, so
        // it does not point to a job that no longer exists.
        if (pabr.PABRConversion != 1 && pabr.PABRConversion != 8) {
            DoChildTableDelete(QStringLiteral("JobNo"), N(jobNo), QStringLiteral("PlannedJobs"));
            dbUtil::ExecSQL(
                QStringLiteral("UPDATE PlannedJobs SET ConvertedToJobNo = NULL WHERE (ConvertedToJobNo = %1)").arg(jobNo));
        }
    }

    const int pabrID = RecordPABRID(DataSet);
    // Taken before the deletion for the same reason as jobCount: 1 later means that this was the
    // last record under its PABRID.
    const int pabrCount = PadGlobals::CountCroppingRecsForPABR(pabrID, 0);

    if (jobCount == 1) {
        DoChildTableDelete(QStringLiteral("JobNo"), N(jobNo), QStringLiteral("JobNotes"));
        if (UseHorticulture()) {
            DoChildTableDelete(QStringLiteral("JobNo"), N(jobNo), QStringLiteral("JobRowRecs"));
            DoChildTableDelete(QStringLiteral("JobNo"), N(jobNo), QStringLiteral("LabrRowRecs"));
        }
    }

    if (SameName(table, "MachRecs")) {
        const int methodID = SafeFieldAsInteger(DataSet, QStringLiteral("MethodID"), -999);
        if (methodID > 0) {
            // The job's spray is taken from its ChemRecs row with the lowest AutoRecID. The UPDATE
            // also tests SprayerMethodID, so a spray that names a different method keeps it.
            const int sprayID = dbUtil::GetSQLIntegerEx(
                QStringLiteral("SELECT SprayID FROM ChemRecs WHERE (JobNo = %1) ORDER BY AutoRecID").arg(jobNo), -999,
                dbUtil::CurrentDataAlias);
            if (sprayID > 0 &&
                !dbUtil::TryExecSQL(QStringLiteral("UPDATE ChemRecsSpray SET SprayerMethodID = NULL WHERE (SprayID = "
                                                   "%1) AND (SprayerMethodID = %2)")
                                        .arg(sprayID)
                                        .arg(methodID),
                                    QStringLiteral("DeleteRecAndChildRecs()")))
                Frame::Fail();
        }
    }

    if (CompanySettings::IsOrbanvale() && jobCount <= 1)
        DoChildTableDelete(QStringLiteral("JobNo"), N(jobNo), QStringLiteral("SeedRecs"));

    for (const char *tests : {"SoilRecs", "LeafRecs", "SapRecs", "NutrientRecs", "PastureRecs"})
        if (SameName(TableName, tests))
            DoChildTableDelete(QStringLiteral("JobNo"), N(jobNo), TableName + QStringLiteral("Det"));

    if (SameName(table, "CropRecs")) {
        const int seedDressing = SafeFieldAsInteger(DataSet, QStringLiteral("SeedDressingsKey"), 0);
        if (seedDressing > 0)
            DeleteSeedDressingRows(jobNo, seedDressing);
    }

    // Must come before Delete(), since it is handed the record that is about to disappear.
    EditOrDelete::GetEditOrDelete()->BeforeDelete(DataSet, table);
    DataSet->Delete();

    // These steps follow the deletion so that the recalculated figures no longer include the
    // record. Without a PdkID field there is no paddock to recalculate, and they are skipped.
    if (pdkID != -1) {
        if (Has(Options, rdoValidateDiary) && CurrentPABRType() != PABR::ptBudget)
            ValidateDiary(theDate);
        if (const auto &recalc = Registry::Entry<RecDeleteServices::TServices>().RecalcCropStatsCosts)
            recalc(pdkID, year, cropCode, area);
        if (Has(Options, rdoUpdateCosts))
            UpdateFPYCosts(pdkID, year);
    }

    // The recommendation's PABR row is shared by its records, so it goes only with the last of
    // them.
    if (PABR::GetPABRType(pabrID) == PABR::ptRecommendation && pabrCount == 1)
        dbUtil::DeleteWhere(QStringLiteral("PABR"), PABR::BuildPABRIDWhere(pabrID));

    if (actuals)
        if (const auto &recalc = Registry::Entry<RecDeleteServices::TServices>().RecalcYearAllocForAreaList)
            recalc(areas, Has(Options, rdoUpdateCosts));
}

void DeleteCropRecsFromTable(const QString &TableName, int PdkID, const QString &Year, TRecDeleteOptions Options,
                             int PABRID, const QString &CropCode)
{
    const QString t = QStringLiteral("[%1]").arg(TableName);
    QStringList parts;
    // A PdkID of 0 or less, an empty Year or CropCode, or NoPABRID leaves its condition out and
    // widens the selection. The client condition is always added, so even with no filters only the
    // current client's rows are deleted.
    if (PdkID > 0)
        parts << Global::GetPdkWhereClause(PdkID, false, TableName);
    if (!Year.isEmpty())
        parts << QStringLiteral("(%1.[Year] = %2)").arg(t, dbUtil::Quote(Year));
    if (!CropCode.isEmpty())
        parts << QStringLiteral("(%1.CropCode = %2)").arg(t, dbUtil::Quote(CropCode));
    if (Has(Options, rdoKeepPestMonitoring) && SameName(TableName, "CMonRecs"))
        parts << QStringLiteral("(%1.CMonType <> 2)").arg(t);
    parts << QStringLiteral("(%1.ClientID = %2)").arg(t).arg(MultiClient::CurrentClientID);
    if (PABRID != PABR::NoPABRID)
        parts << PABR::BuildPABRIDWhere(PABRID, false, TableName);
    if (Has(Options, rdoExcludeBudgets))
        parts << PABR::BuildExcludeBudgetsWhere();
    if (Has(Options, rdoExcludeActuals))
        parts << PABR::BuildPABRIDNotWhere(0, false, TableName);

    // PABR is joined on its ID alone: the shared rows of actuals, plans and verifiable records belong to no client.
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetName(TableName);
    // The LEFT JOIN keeps records that have no PABR row, and selecting only the record table's
    // columns keeps PABR's fields out of the dataset that is deleted from.
    query->SetSQL(QStringLiteral("SELECT %1.* FROM %1 LEFT JOIN PABR ON %1.PABRID = PABR.PABRID WHERE %2")
                      .arg(t, parts.join(QStringLiteral(" AND "))));
    // DeleteRecAndChildRecs calls Delete() on this very query, so the result has to be editable.
    query->SetRequestLive(true);
    query->Open();
    try {
        // There is no Next(): each pass deletes the current row, and Refresh() rereads what is
        // left, since one deletion can change other rows. A pass that deleted nothing would meet
        // the same row again.
        while (!query->Eof()) {
            DeleteRecAndChildRecs(query.get(), TableName, Options);
            query->Refresh();
        }
    } catch (...) {
        dbUtil::SafeCloseDataset(query.get());
        throw;
    }
    dbUtil::SafeCloseDataset(query.get());
}

bool DeleteJobOrRecord(TDataSet *DataSet, TRecDeleteOptions Options)
{
    return DeleteJobOrRecord(DataSet, DataSet->Name(), Options);
}

bool DeleteJobOrRecord(TDataSet *DataSet, const QString &TableName, TRecDeleteOptions Options)
{
    const int pdkID = SafeFieldAsInteger(DataSet, QStringLiteral("PdkID"), -999);
    const QString year = SafeFieldAsString(DataSet, QStringLiteral("Year"), QString());
    const QString cropCode = SafeFieldAsString(DataSet, QStringLiteral("CropCode"), QString());
    const int pabrID = RecordPABRID(DataSet);
    TField *mainCrop = DataSet->FindField(QStringLiteral("MainCrop"));
    // A dataset with a SowDepth field and MainCrop set is a main-crop sowing, but it takes the
    // whole crop only as an actual (PABRID 0) or in budget mode. With PABRID 12, for example, it
    // does so in budget mode and goes alone in any other.
    const bool mainCropSowing = DataSet->FindField(QStringLiteral("SowDepth")) && mainCrop && mainCrop->AsBoolean() &&
                                (pabrID == 0 || CurrentPABRType() == PABR::ptBudget);

    bool keep = Has(Options, rdoKeepCropRecords);
    bool deletePerennial = Has(Options, rdoDeletePerennial);
    int perennialID = -999;
    bool perennialDeletable = false;
    // The perennial setup is considered only for actuals outside a conversion; in other cases
    // perennialDeletable stays false and clears a requested rdoDeletePerennial below.
    if (mainCropSowing && pabrID == 0 && PABR::Context().PABRConversion == 0) {
        perennialID = GetSinglePerennialID(pdkID, year, cropCode, pabrID);
        if (perennialID > 0) {
            perennialDeletable = IsPerennialOfThisSeasonOnly(perennialID, pdkID, year);
            if (!perennialDeletable)
                deletePerennial = false;
        }
    }
    // A perennial crop used in other seasons is never offered for deletion.
    if (!perennialDeletable)
        deletePerennial = false;

    if (Has(Options, rdoConfirm) && !Has(Options, rdoWholeCrop)) {
        if (mainCropSowing) {
            const auto &ask = Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete;
            // A missing dialog service counts as declined, so a crop is not deleted unasked when
            // confirmation was requested. The first argument is 1, or 5 when the perennial setup
            // may be deleted too.
            if (!ask || !ask(1 | (perennialDeletable ? 4 : 0), keep, deletePerennial))
                return false;
            // The setup goes only where the dialog offered it.
            deletePerennial = deletePerennial && perennialDeletable;
        } else if (VekMessage::AskYesNoCancelNoDefault(
                       QStringLiteral("Delete..."), QStringLiteral("Confirmation"),
                       QStringLiteral("\nAre you sure you want to delete the selected record?"), 0,
                       0) != VekMessage::mrYes) {
            return false;
        }
    }

    Global::RefreshActiveForm(false);
    // Raised only after the questions, so that the dialogs do not appear under a busy cursor.
    TBusy busy;
    // Capturing by reference is sound because Run calls the work before it returns.
    return Frame::Run([&] {
        DeleteJobOrRecordWork(DataSet, TableName, Options, mainCropSowing, keep, deletePerennial, perennialID);
    });
}

} // namespace RecDelete
