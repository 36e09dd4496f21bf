// Compiled into every test program of the program's folders (an interface source of vek_test_support), so that
// messages and traps not scripted by a test reach the real forms, as they do in the program.
#include "vek/base/widgets/BaseWidgets.h"

#include <gtest/gtest.h>

namespace {

class TBaseWidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { BaseWidgets::Register(); }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TBaseWidgetsEnvironment);

} // namespace
