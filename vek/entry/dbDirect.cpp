#include "vek/entry/dbDirect.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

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

void CopySeedRecs(const QString &DatabaseName, int SourceJobNo, int TargetPdkID, int TargetJobNo)
{
    const bool main = DatabaseName.isEmpty() || DatabaseName.compare(dbUtil::CurrentDataAlias, Qt::CaseInsensitive) == 0;
    const bool work = !main && DatabaseName.compare(dbUtil::CurrentWorkAlias, Qt::CaseInsensitive) == 0;
    if (!main && !work)
        throw Exception(QStringLiteral("Unsupported Database Name \"%1\"").arg(DatabaseName));
    const QString table = main ? QStringLiteral("SeedRecs") : QStringLiteral("SeedRecsWork");
    auto open = [&](const QString &SQL, int Options) {
        return main ? dbUtil::OpenQuery(SQL, Options) : dbUtil::OpenWorkQueryEx(SQL, Options);
    };
    std::unique_ptr<TovQuery> source =
        open(QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2 ORDER BY AutoRecID").arg(table).arg(SourceJobNo),
             dbUtil::ooReRaise);
    if (source->IsEmpty())
        return;
    std::unique_ptr<TovQuery> target =
        open(QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2").arg(table).arg(TargetJobNo),
             dbUtil::ooLive | dbUtil::ooReRaise);
    for (source->First(); !source->Eof(); source->Next()) {
        target->Append();
        dbUtil::CopyRecordFields(source.get(), target.get(), QString());
        target->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(TargetJobNo);
        if (TField *pdk = target->FindField(QStringLiteral("PdkID")))
            pdk->SetAsInteger(TargetPdkID);
        if (TField *uri = target->FindField(QStringLiteral("URI")))
            uri->SetAsString(URI::GenerateURI());
        target->Post();
    }
}

} // namespace dbDirect
