#include "vek/db/widgets/DbWidgets.h"

#include "vek/base/DataModules.h"
#include "vek/base/Registry.h"
#include "vek/db/DiaryDatasetHooks.h"
#include "vek/db/MapSQLs.h"
#include "vek/db/dBLists.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSLookups.h"

namespace DbWidgets {

void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(40, QStringLiteral("Browse"), Browse, "  Browse DataModule is NIL - Creating new"));
    DataModules::Register(
        DataModules::ModuleOf(50, QStringLiteral("LSBrowse"), LSBrowse, "  DataModule is NIL - Creating new"));
    // The lists' and map reports' datasets close with the diaries' before bulk work.
    auto &closers = Registry::Entry<Global::TDiaryDatasetHooks>();
    closers.CloseAllListTables = &dBLists::CloseAllListTables;
    closers.CloseAllMapRepTables = &dbMapReps::CloseAllMapSQLs;
    // The livestock look-ups leave out the farms the farm filter hides.
    Registry::Entry<LSLookups::TFarmFilter>() = ListFillServices::IsFarmIncluded;
}

} // namespace DbWidgets
