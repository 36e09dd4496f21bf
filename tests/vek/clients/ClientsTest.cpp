// The client register's module and the user as the data services see them.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"

using ClientRegister = TVekDataFixture;

TEST_F(ClientRegister, ModuleIsMadeOnceAndItsDatabaseReachesTheRegisterFile)
{
    EXPECT_EQ(MultiClient::CurrentClientID, 1);
    EXPECT_EQ(MultiClient::GetUserID(), 0);
    TdbMultiClient *module = MultiClient::GetMultiClient();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(MultiClient::GetMultiClient(), module);
    EXPECT_EQ(MultiClient::MultiClientIfExists(), module);
    TovDatabase *db = module->ClientsAndBudgets();
    EXPECT_EQ(db->DatabaseName(), QStringLiteral("VEKCBLocal"));
    EXPECT_EQ(db->AliasName(), QStringLiteral("VEKClientsAndBudgets"));
    EXPECT_FALSE(db->KeepConnection());
    // Queries by the register's database name go through the module's component.
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Home Farm')"),
         QStringLiteral("VEKCBLocal"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("ClientBudget WHERE ID = 1"));
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->FieldByName(QStringLiteral("ChildName"))->AsString(), QStringLiteral("Home Farm"));
    EXPECT_EQ(q->Database(), db);
}

TEST(UserCaps, ATestMayFixTheAdministratorFlagUntilTheFlagsAreReset)
{
    UserCaps::SetUserIsAdmin(false);
    EXPECT_FALSE(UserCaps::UserIsAdmin());
    UserCaps::SetUserIsAdmin(true);
    EXPECT_TRUE(UserCaps::UserIsAdmin());
    UserCaps::ResetUserFlags();
    // A desktop installation started normally: its user administers it.
    EXPECT_TRUE(UserCaps::UserIsAdmin());
}
