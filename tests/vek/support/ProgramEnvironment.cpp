// Compiled into every test program of the program's folders (an interface source of vek_test_support), so that
// each starts with the program's own wiring of the lower floors: messages and traps not scripted by a test reach
// the real forms, the session the data services read comes from the client register and the rights code, and the
// database start-up makes the areas' data modules.
#include "vek/animals/sa_DataMod.h"
#include "vek/base/DataModules.h"
#include "vek/base/widgets/BaseWidgets.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/entry/dbDirect.h"
#include "vek/livestock/LSData.h"
#include "vek/records/dbRecs.h"
#include "vek/shell/NotesDataModule.h"

#include <gtest/gtest.h>

namespace {

class TProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        BaseWidgets::Register();
        MultiClient::RegisterContext();
        dbRecs::Register();
        dbDirect::Register();
        DataModules::Register(
            DataModules::ModuleOf(30, QStringLiteral("LSData"), LSData, "  LSData DataModule is NIL - Creating new"));
        DbWidgets::Register();
        NotesData::Register();
        sa_DataMod::Register();
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TProgramEnvironment);

} // namespace
