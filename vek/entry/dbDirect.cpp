#include "vek/entry/dbDirect.h"

#include "lib/ovdata/ovData.h"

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
