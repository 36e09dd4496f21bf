#include "vek/livestock/LSData.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/DataModules.h"

TLSData *LSData = nullptr;

TLSData::TLSData(QObject *Owner) : QObject(Owner), FMobrecs(std::make_unique<TovTable>())
{
    FMobrecs->SetName(QStringLiteral("Mobrecs"));
    FMobrecs->SetDatabaseName(QStringLiteral("VekLocal"));
    FMobrecs->SetTableName(QStringLiteral("LS_MobRecs"));
}

TLSData::~TLSData()
{
    if (LSData == this)
        LSData = nullptr;
}

void TLSData::CloseLSDataSets()
{
    FMobrecs->Close();
}

namespace LSDataModule {

void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(30, QStringLiteral("LSData"), LSData, "  LSData DataModule is NIL - Creating new"));
}

void CloseLSDataSets()
{
    if (LSData)
        LSData->CloseLSDataSets();
}

} // namespace LSDataModule
