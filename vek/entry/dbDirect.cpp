/*
 * Owns the direct table datasets and wires each one's events, so that a posted row gets the open
 * client's ID and, for logged tables, an entry in the edit log. TDirect builds the datasets from
 * the DirectTables list; other code reaches them by name through FindDataset, or through the
 * lookups that Register hands to the records. The functions in dbDirect stand apart from the
 * module: they run their own queries to copy and number seed lines, fill pick lists and test
 * codes. Register has to run before the database start-up can make the module.
 */
#include "vek/entry/dbDirect.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/DataModules.h"
#include "vek/base/Registry.h"
#include "vek/db/DiaryDatasetHooks.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/records/RecsDatasets.h"

#include <memory>

TDirect *Direct = nullptr;

namespace {

// None leaves out the log handlers only; rows of such a table are still stamped with the client.
enum class TLogging { None, Logged, EditOnly };

// Component is the dataset's name and Table the database table behind it. They differ for some
// entries, such as "VetMixes" on "LS_VetMixes", and FindDataset accepts either. An empty
// IndexFieldNames leaves the dataset's index setting alone.
struct TDirectTable {
    const char *Component;
    const char *Table;
    TLogging Logging;
    bool NewRecordKey; // a new row draws its MergeJobNo at once
    const char *IndexFieldNames;
};

// CottRecs has no logging: it is read through the record catalogue only.
constexpr TDirectTable DirectTables[] = {
    {"ChemRecs", "ChemRecs", TLogging::Logged, false, ""},
    {"ChemMixes", "ChemMixes", TLogging::Logged, false, ""},
    {"FertMixes", "FertMixes", TLogging::Logged, false, ""},
    {"CropRecs", "CropRecs", TLogging::Logged, false, ""},
    {"CmonRecs", "CMonRecs", TLogging::Logged, false, ""},
    {"HarvRecs", "HarvRecs", TLogging::Logged, false, ""},
    {"HarvRecsMon", "HarvRecsMon", TLogging::Logged, false, ""},
    {"SundRecs", "SundRecs", TLogging::EditOnly, false, ""},
    {"FertRecs", "FertRecs", TLogging::Logged, false, ""},
    {"HarvRecsOther", "HarvRecsOther", TLogging::Logged, false, ""},
    {"IrriRecs", "IrriRecs", TLogging::Logged, false, ""},
    {"MachMixes", "MachMixes", TLogging::Logged, false, ""},
    {"MachRecs", "MachRecs", TLogging::Logged, false, ""},
    {"ManuRecs", "ManuRecs", TLogging::Logged, false, ""},
    {"VetMixes", "LS_VetMixes", TLogging::Logged, true, ""},
    {"SuppFeedMixes", "LS_SuppFeedMixes", TLogging::Logged, true, ""},
    {"PerennialCrops", "PerennialCrops", TLogging::Logged, true, "PdkID"},
    // Ordered by the table's own key.
    {"FPYStats", "FPYStats", TLogging::Logged, false, "ClientID;PdkID;Year"},
    {"CropMixes", "CropMixes", TLogging::Logged, false, ""},
    {"CmonMixes", "CmonMixes", TLogging::Logged, false, ""},
    {"PastureRecsDet", "PastureRecsDet", TLogging::None, false, ""},
    {"PastureRecs", "PastureRecs", TLogging::None, false, ""},
    {"QV_SANOtherChargesMixes", "QV_SANOtherChargesMixes", TLogging::Logged, false, ""},
    {"QV_TransportMixes", "QV_TransportMixes", TLogging::Logged, false, ""},
    {"LS_BirthsMixes", "LS_BirthsMixes", TLogging::Logged, false, ""},
    {"DiseaseAssessmentRecs", "DiseaseAssessmentRecs", TLogging::Logged, false, ""},
    {"CottRecs", "CottRecs", TLogging::None, false, ""},
};

// Rows written through the module belong to the open client.
void StampClient(TDataSet *DataSet)
{
    // A table without a ClientID field is posted as it is.
    if (TField *field = DataSet->FindField(QStringLiteral("ClientID")))
        field->SetAsInteger(AppContext::CurrentClientID);
}

} // namespace

TDirect::TDirect(QObject *Owner) : QObject(Owner)
{
    for (const TDirectTable &entry : DirectTables) {
        auto dataSet = std::make_unique<TovTable>();
        dataSet->SetName(QString::fromLatin1(entry.Component));
        dataSet->SetDatabaseName(QStringLiteral("VekLocal"));
        dataSet->SetTableName(QString::fromLatin1(entry.Table));
        dataSet->SetFilterByID(true);
        if (*entry.IndexFieldNames)
            dataSet->SetIndexFieldNames(QString::fromLatin1(entry.IndexFieldNames));
        // Both logged kinds run the same handler before an edit and after an insert; EditOnly runs
        // it once more after the edit has begun.
        switch (entry.Logging) {
        case TLogging::Logged:
            dataSet->AfterInsert = &TDirect::DataSetBeforeEdit;
            dataSet->BeforeEdit = &TDirect::DataSetBeforeEdit;
            break;
        case TLogging::EditOnly:
            dataSet->BeforeEdit = &TDirect::DataSetBeforeEdit;
            dataSet->AfterEdit = &TDirect::DataSetBeforeEdit;
            // A new row starts its own log entry too: otherwise its post would be logged as a key change of the
            // row edited before it.
            dataSet->AfterInsert = &TDirect::DataSetBeforeEdit;
            break;
        case TLogging::None:
            break;
        }
        const bool logged = entry.Logging != TLogging::None;
        // This handler is set for every table, logged or not. The client is stamped first, so the
        // log handler sees the row with its final ClientID.
        dataSet->BeforePost = [logged](TDataSet *DataSet) {
            StampClient(DataSet);
            if (logged)
                TDirect::DataSetBeforePost(DataSet);
        };
        // The key is drawn when the row is started, not when it is posted, so code filling in the
        // row can already read MergeJobNo.
        if (entry.NewRecordKey)
            dataSet->OnNewRecord = [](TDataSet *DataSet) {
                DataSet->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
            };
        FTables.push_back(std::move(dataSet));
    }
}

TDirect::~TDirect()
{
    // Only the instance that Direct points at clears it; freeing another TDirect leaves the global
    // pointer as it is.
    if (Direct == this)
        Direct = nullptr;
}

TDataSet *TDirect::FindDataset(const QString &Name) const
{
    // The list is searched in full by component name before any table name is tried, so a
    // component match further down wins over a table match higher up.
    for (const auto &table : FTables)
        if (table->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return table.get();
    for (const auto &table : FTables)
        if (table->TableName().compare(Name, Qt::CaseInsensitive) == 0)
            return table.get();
    return nullptr;
}

void TDirect::CloseDirectDatasets()
{
    for (const auto &table : FTables)
        dbUtil::SafeCloseDataset(table.get());
}

void TDirect::DataSetBeforeEdit(TDataSet *DataSet)
{
    EditOrDelete::GetEditOrDelete()->BeforeEdit(DataSet, QString());
}

void TDirect::DataSetBeforePost(TDataSet *DataSet)
{
    // A post from any other state has no row being written and adds nothing to the log.
    const TDataSetState state = DataSet->State();
    if (state == dsEdit || state == dsInsert || state == dsSetKey)
        EditOrDelete::GetEditOrDelete()->BeforePost(DataSet, QString());
}

void CloseDirectDatasets()
{
    if (Direct)
        Direct->CloseDirectDatasets();
}

namespace dbDirect {

namespace {

// The job's seed rows: SeedRecsWork on the work alias, SeedRecs on the data alias (or none).
std::unique_ptr<TovQuery> OpenSeedRows(const QString &Alias, int JobNo, int Options)
{
    // The two tables are read with the same statement, so both must have a JobNo field. ooReRaise
    // is added to whatever the caller asks for, which lets CopySeedRecs handle the failures in one
    // place.
    const QString table = dbUtil::IsWorkAlias(Alias) ? QStringLiteral("SeedRecsWork") : QStringLiteral("SeedRecs");
    return dbUtil::OpenQueryOnAlias(Alias, QStringLiteral("SELECT * FROM %1 WHERE (JobNo = %2) ").arg(table).arg(JobNo),
                                    Options | dbUtil::ooReRaise);
}

} // namespace

void CopySeedRecs(const QString &SourceAlias, const QString &TargetAlias, int SourceJobNo, int PdkID, int TargetJobNo)
{
    if (SourceJobNo <= 0 || TargetJobNo <= 0)
        return;
    try {
        std::unique_ptr<TovQuery> source = OpenSeedRows(SourceAlias, SourceJobNo, 0);
        if (source->IsEmpty())
            return;
        // Remembered for the loop, where only lines stored in SeedRecs are given a new URI.
        const bool toWork = dbUtil::IsWorkAlias(TargetAlias);
        // If source and target are the same job on the same alias, the target has the lines just
        // found in the source, so the check below ends the copy before a line is doubled.
        std::unique_ptr<TovQuery> target = OpenSeedRows(TargetAlias, TargetJobNo, dbUtil::ooLive);
        // A job's seed lines are copied once: a job that has some already keeps them.
        if (!target->IsEmpty())
            return;
        for (source->First(); !source->Eof(); source->Next()) {
            target->Append();
            // The whole line is copied first and the job, paddock and URI are overwritten
            // afterwards; the other way round the copy would put the source's values back. With
            // PdkID 0 the line keeps its source paddock.
            dbUtil::CopyRecordFields(source.get(), target.get(), QString());
            target->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(TargetJobNo);
            if (PdkID > 0)
                target->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(PdkID);
            // A stored line is a record of its own.
            if (!toWork)
                target->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
            target->Post();
        }
    } catch (...) {
        // The error stops here, so a caller is not told by an exception that lines are missing.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CopySeedRecs()"));
    }
}

QString GetNextSeedLineNo(int PdkID, const QString &Year, int CropID, int VarietyID)
{
    const int highest = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT SeedRecs.[LineNo] FROM CropRecs INNER JOIN SeedRecs ON CropRecs.JobNo = SeedRecs.JobNo "
                       "WHERE (CropRecs.PdkID = %1) AND (CropRecs.[Year] = %2) AND (CropRecs.CropID = %3) AND "
                       "(CropRecs.VarietyId = %4) ORDER BY SeedRecs.[LineNo] DESC")
            .arg(QString::number(PdkID), dbUtil::Quote(Year), QString::number(CropID), QString::number(VarietyID)),
        0, dbUtil::CurrentDataAlias);
    return QString::number(highest + 1);
}

bool MatchesCodePattern(const QString &Text, const QString &Pattern)
{
    // This check also keeps Text[i] below within the text. An empty pattern fits any text.
    if (Text.size() < Pattern.size())
        return false;
    for (qsizetype i = 0; i < Pattern.size(); ++i) {
        const QChar c = Text[i];
        const bool letter =
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // For the pattern "A00", "B12" and "B12x" fit, while "12B" and "B1" do not. Only a capital
        // "A" in the pattern asks for a letter; a small "a" asks for a digit like any other
        // character.
        if (Pattern[i] == QLatin1Char('A') ? !letter : !digit)
            return false;
    }
    return true;
}

namespace {

// The old items go before the query runs, so a failed query does not leave an outdated list
// behind. Display and ID must be fields of the query's result.
void FillFromSQL(QList<TListItem> &Items, const QString &SQL, const char *Display, const char *ID)
{
    Items.clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        Items.append(
            {q->FieldByName(QLatin1String(Display))->AsString(), q->FieldByName(QLatin1String(ID))->AsInteger()});
}

} // namespace

void FillPaymentTypes(QList<TListItem> &Items)
{
    FillFromSQL(Items, QStringLiteral("SELECT * FROM PaymentTypes WHERE (IsCurrent <> 0) ORDER BY PaymentType"),
                "PaymentType", "PaymentTypeID");
}

void FillBasePaymentTypes(QList<TListItem> &Items)
{
    FillFromSQL(Items,
                QStringLiteral("SELECT * FROM CropBasePaymentTypes WHERE (IsCurrent <> 0) ORDER BY BasePaymentType"),
                "BasePaymentType", "BasePaymentTypeID");
}

void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(20, QStringLiteral("Direct"), Direct, "  DataModule is NIL - Creating new"));
    // Both functions read Direct when they are called, so they can be registered before the module
    // exists. The second uses the pointer unchecked: callers have to ask the first one before it.
    Registry::Entry<dbRecs::TDirectDatasets>() = {[] { return Direct != nullptr; },
                                                  [](const QString &Name) { return Direct->FindDataset(Name); }};
    // Closing the diary datasets closes the direct tables too.
    Registry::Entry<Global::TDiaryDatasetHooks>().CloseDirectDatasets = &::CloseDirectDatasets;
}

} // namespace dbDirect
