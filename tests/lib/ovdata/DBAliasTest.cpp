/*
 * Checks how a database alias is turned into a path in two modes: from keys under the current-user
 * and machine registry roots, or from memory, with the path held in the database components'
 * Params. Registry tests plant keys directly or through the DBAlias setters, then compare the
 * general lookup, which tries the user root first, with the Vazi calls, which look in one given
 * root. The mode outlasts a single test, so teardown puts registry mode back before it deletes the
 * aliases.
 */
#include "lib/ovdata/DBAlias.h"
#include "lib/ovutil/NTReg.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

const QString Key = QStringLiteral("\\Software\\Vazi\\DirectAccess\\Configuration\\Aliases\\");

// A null path creates the alias key but gives it no Path value, which the lookup treats
// differently from a missing key.
void WriteKey(HKEY root, const QString& alias, const QString* path) {
  TNTRegistry reg;
  reg.SetRootKey(root);
  ASSERT_TRUE(reg.OpenKey(Key + alias, true));
  if (path) reg.WriteString("Path", *path);
}

class DBAliasTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Must come before the deletes: the component test leaves dmComponent set, and the keys to
    // remove are in the registry.
    DBAlias::SetDatabaseAliasMode(dmRegistry);
    for (const char* a : {"Both", "NoPath", "MachineOnly", "UserOnly", "Comp", "Live"}) DBAlias::DeleteDatabaseAlias(a, false);
  }
};

TEST_F(DBAliasTest, CurrentUserComesBeforeMachine) {
  const QString user = "/u/both.db", machine = "/m/both.db";
  WriteKey(HKEY_CURRENT_USER, "Both", &user);
  WriteKey(HKEY_LOCAL_MACHINE, "Both", &machine);
  EXPECT_EQ(DBAlias::GetDatabaseAlias("Both"), user);
  EXPECT_EQ(DBAlias::VaziGetAliasPath("Both", HKEY_LOCAL_MACHINE), machine);
  TStringList list;
  DBAlias::GetVaziAliases(list);
  // The alias exists under both roots, yet the merged list names it once.
  EXPECT_EQ(list.ToStringList().count("Both"), 1);
}

TEST_F(DBAliasTest, UserKeyWithoutPathFallsBackToMachine) {
  const QString machine = "/m/nopath.db";
  WriteKey(HKEY_CURRENT_USER, "NoPath", nullptr);
  WriteKey(HKEY_LOCAL_MACHINE, "NoPath", &machine);
  EXPECT_EQ(DBAlias::GetDatabaseAlias("NoPath"), machine);
  EXPECT_TRUE(DBAlias::AliasExistsInRegistry("NoPath"));
  EXPECT_EQ(DBAlias::VaziGetAliasPath("NoPath", HKEY_CURRENT_USER), "");  // from the key that opened
  EXPECT_FALSE(DBAlias::VaziAliasExistsInRegistry("NoPath", HKEY_CURRENT_USER));
}

TEST_F(DBAliasTest, MissingAliasesRaiseTheRegistryMessage) {
  const QString user = "/u/useronly.db";
  WriteKey(HKEY_CURRENT_USER, "UserOnly", &user);
  try {
    DBAlias::VaziGetAliasPath("UserOnly", HKEY_LOCAL_MACHINE);  // no fall-back from the machine root
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Alias UserOnly not found (registry mode)");
  }
  EXPECT_EQ(DBAlias::VaziGetAliasPath("UserOnly", HKEY_CURRENT_USER), user);
  EXPECT_THROW(DBAlias::GetDatabaseAlias("Nowhere"), Exception);
  EXPECT_FALSE(DBAlias::AliasExistsInRegistry("Nowhere"));
  EXPECT_FALSE(DBAlias::VaziAliasExistsInRegistry("Nowhere", HKEY_CURRENT_USER));
}

TEST_F(DBAliasTest, WritingAndDeletingPerRoot) {
  DBAlias::SetMachineDatabaseAlias("MachineOnly", "/m/x.db");
  DBAlias::SetUserDatabaseAlias("MachineOnly", "/u/x.db");
  EXPECT_EQ(DBAlias::VaziGetAliasPath("MachineOnly", HKEY_LOCAL_MACHINE), "/m/x.db");
  // Passing true removes only the user's key, so the machine path "/m/x.db", hidden by "/u/x.db"
  // until now, shows through.
  DBAlias::DeleteDatabaseAlias("MachineOnly", true);
  EXPECT_EQ(DBAlias::GetDatabaseAlias("MachineOnly"), "/m/x.db");
  DBAlias::DeleteDatabaseAlias("MachineOnly", false);
  EXPECT_FALSE(DBAlias::AliasExistsInRegistry("MachineOnly"));
  EXPECT_TRUE(DBAlias::SetAccessAliasPath("UserOnly", "/u/a.db", HKEY_CURRENT_USER));
  EXPECT_EQ(DBAlias::GetDatabaseAlias("UserOnly"), "/u/a.db");
}

TEST_F(DBAliasTest, RegistryAliasesOpenDatabases) {
  const QString path = QDir(TestSupport::SandboxDir()).filePath("live-alias.db");
  DBAlias::SetUserDatabaseAlias("Live", path);
  TovDatabase db;
  db.SetDatabaseName("LiveDb");
  db.SetAliasName("Live");
  // The file has to exist before the comparison below, because canonicalFilePath gives an empty
  // string for a missing file.
  db.Execute("CREATE TABLE T (X INTEGER)");
  EXPECT_EQ(QFileInfo(db.FilePath()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
}

TEST_F(DBAliasTest, ComponentModeKeepsAliasesInMemoryAndPathsInTheDatabases) {
  DBAlias::SetDatabaseAliasMode(dmComponent);
  TovDatabase db;
  db.SetDatabaseName("CompDb");
  DBAlias::SetDatabaseAlias(false, "Comp", "/c/one.db");
  db.SetAliasName("comp");  // the hook gives it its path
  EXPECT_EQ(db.Params().Values("Path"), "/c/one.db");
  // Setting a known alias again, in any letter case, replaces its path and passes the new one to a
  // database already using it.
  DBAlias::SetDatabaseAlias(true, "COMP", "/c/two.db");
  EXPECT_EQ(db.Params().Values("Path"), "/c/two.db");
  EXPECT_EQ(DBAlias::GetDatabaseAlias("Comp"), "/c/two.db");
  EXPECT_FALSE(DBAlias::AliasExistsInRegistry("Comp"));  // nothing written to the registry
  EXPECT_TRUE(DBAlias::GetAliasesDebugText().contains("comp - CompDb - /c/two.db\r\n"));

  // An empty path makes the alias count as not found, and also clears the Path of the database
  // that uses it.
  DBAlias::SetDatabaseAlias(false, "Comp", "");
  try {
    DBAlias::GetDatabaseAlias("Comp");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Alias Comp not found (component mode)");
  }
  EXPECT_EQ(db.Params().Values("Path"), "");
}

}  // namespace
