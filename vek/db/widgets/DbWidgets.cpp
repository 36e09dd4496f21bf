#include "vek/db/widgets/DbWidgets.h"

#include "vek/base/DataModules.h"
#include "vek/db/widgets/Browse.h"

namespace DbWidgets {

void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(40, QStringLiteral("Browse"), Browse, "  Browse DataModule is NIL - Creating new"));
    DataModules::Register(
        DataModules::ModuleOf(50, QStringLiteral("LSBrowse"), LSBrowse, "  DataModule is NIL - Creating new"));
}

} // namespace DbWidgets
