#include "vek/entry/dbDirect.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/DataModules.h"
#include "vek/db/BulkTables.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <memory>

TDirect *Direct = nullptr;

TDirect::TDirect(QObject *Owner) : QObject(Owner)
{
    for (const char *table : {"ChemRecs", "IrriRecs", "FertRecs", "ManuRecs", "HarvRecs", "HarvRecsOther", "CropRecs",
                              "MachRecs", "SundRecs", "CMonRecs", "CottRecs", "PastureRecs", "DiseaseAssessmentRecs"}) {
        auto dataSet = std::make_unique<TovTable>();
        dataSet->SetName(QString::fromLatin1(table));
        dataSet->SetDatabaseName(QStringLiteral("VekLocal"));
        dataSet->SetTableName(QString::fromLatin1(table));
        FTables.push_back(std::move(dataSet));
    }
}

TDirect::~TDirect()
{
    if (Direct == this)
        Direct = nullptr;
}

TDataSet *TDirect::FindDataset(const QString &Name) const
{
    for (const auto &table : FTables)
        if (table->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return table.get();
    return nullptr;
}

void TDirect::CloseDirectDatasets()
{
    for (const auto &table : FTables)
        table->Close();
}

namespace dbDirect {

namespace {

// The job's seed rows: SeedRecsWork on the work alias, SeedRecs on the data alias (or none).
std::unique_ptr<TovQuery> OpenSeedRows(const QString &Alias, int JobNo, int Options)
{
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
        const bool toWork = dbUtil::IsWorkAlias(TargetAlias);
        std::unique_ptr<TovQuery> target = OpenSeedRows(TargetAlias, TargetJobNo, dbUtil::ooLive);
        // A job's seed lines are copied once: a job that has some already keeps them.
        if (!target->IsEmpty())
            return;
        for (source->First(); !source->Eof(); source->Next()) {
            target->Append();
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

void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(20, QStringLiteral("Direct"), Direct, "  DataModule is NIL - Creating new"));
}

} // namespace dbDirect
