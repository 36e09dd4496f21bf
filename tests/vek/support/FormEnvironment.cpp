// Compiled into every test program of the program's forms (an interface source of vek_test_support), so that each
// starts with the program's own wiring of the base floor's forms: messages and traps not scripted by a test reach
// the real forms, and the database start-up makes the areas' data modules. Every scripted shell also stands behind
// the runtime libraries' shell hooks, and every data fixture puts the main window's and the start-up form's state
// back.
#include "tests/vek/support/FormSupport.h"
#include "vek/animals/sa_DataMod.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/BaseWidgets.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/entry/dbDirect.h"
#include "vek/livestock/LSData.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/NotesDataModule.h"
#include "vek/shell/ShellHooks.h"
#include "vek/shell/MemoEdit.h"
#include "vek/shell/RecordsWiring.h"
#include "vek/farmmap/MapLinks.h"

#include <gtest/gtest.h>

namespace {

class TFormEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        BaseWidgets::Register();
        // The data modules the database start-up makes, each area's own.
        dbDirect::Register();
        LSDataModule::Register();
        DbWidgets::Register();
        MapLinks::Register();
        MemoEdit::Register();
        RecordsWiring::Register();
        NotesData::Register();
        sa_DataMod::Register();
        TFormSupport support;
        support.ResetProgramState = [] {
            Scafold::SetScafoldForm(nullptr);
            Initialise::SetInitialiseForm(nullptr);
        };
        support.InstallShellHooks = [] {
            auto hooks = std::make_shared<TShellHooks>();
            AppHooks::SetHooks(hooks.get());
            return std::shared_ptr<void>(hooks.get(), [hooks](void *) { AppHooks::SetHooks(nullptr); });
        };
        FormSupport::Install(support);
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TFormEnvironment);

} // namespace
