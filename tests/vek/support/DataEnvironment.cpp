// Compiled into every test program of the program's folders (an interface source of vek_test_data), so that each
// starts with the program's own wiring of the session: the context the data services read comes from the client
// register and the rights code, and the database start-up makes the records' and the direct-access data modules.
#include "vek/clients/MultiClient.h"
#include "vek/entry/dbDirect.h"
#include "vek/records/dbRecs.h"

#include <gtest/gtest.h>

namespace {

class TDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        MultiClient::RegisterContext();
        dbRecs::Register();
        dbDirect::Register();
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TDataEnvironment);

} // namespace
