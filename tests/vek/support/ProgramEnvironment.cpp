// Compiled into every test program of the program's folders (an interface source of vek_test_support), so that
// each starts with the program's own wiring of the lower floors: messages and traps not scripted by a test reach
// the real forms, and the session the data services read comes from the client register and the rights code.
#include "vek/base/widgets/BaseWidgets.h"
#include "vek/clients/MultiClient.h"

#include <gtest/gtest.h>

namespace {

class TProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        BaseWidgets::Register();
        MultiClient::RegisterContext();
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TProgramEnvironment);

} // namespace
