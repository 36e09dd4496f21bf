/*
 * Checks the session, database, table and query classes against a small database file made anew
 * for each test. The fixture registers a numbered alias for the file, opens a TovDatabase under
 * the same name and creates a Stock table with one row, so tables and queries reach the file by
 * naming the alias. The tests then post rows with and without the database's BeforePost hook,
 * compare field types, and check what the session and the database give back.
 */
#include "lib/ovdata/ovData.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class ovDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    // The counter is static and goes on over the tests of one run, so the first test gets
    // OvDataTest1 and the next OvDataTest2; neither meets the other's alias or file.
    Alias = QStringLiteral("OvDataTest%1").arg(++serial);
    Path = QDir(TestSupport::SandboxDir()).filePath(Alias + QStringLiteral(".db"));
    QFile::remove(Path);
    ovData::ovSession()->AddStandardAlias(Alias, Path);
    Db = std::make_unique<TovDatabase>();
    Db->SetDatabaseName(Alias);
    Db->SetAliasName(Alias);
    TTable make;
    make.SetDatabaseName(Alias);
    make.SetTableName("Stock");
    make.FieldDefs().Add("ID", ftAutoInc);
    make.FieldDefs().Add("ClientID", ftInteger);
    make.FieldDefs().Add("Name", ftString, 20);
    make.FieldDefs().Add("Big", ftLargeint);
    make.CreateTable();
    // Big is 5000000000, above the 32-bit limit of 2147483647, so reading it back shows whether a
    // field carries 64 bits. The ClientID of 0 lets a later stamp be told apart from the inserted
    // value.
    Db->Execute("INSERT INTO Stock (ClientID, Name, Big) VALUES (0, 'Ewes', 5000000000)");
  }
  void TearDown() override {
    // The database goes before its alias, which it still names.
    Db.reset();
    ovData::ovSession()->DeleteAlias(Alias);
  }

  QString Alias;
  QString Path;
  std::unique_ptr<TovDatabase> Db;
};

TEST_F(ovDataTest, DefaultSessionIsTheLibrarysSessionNamedDefault) {
  TovSession* s = ovData::ovSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SessionName(), "Default");
  EXPECT_EQ(&Session(), s);
  EXPECT_NE(dynamic_cast<TovSessionList*>(&Sessions()), nullptr);
  ovData::Initialise();  // a second start-up changes nothing
  EXPECT_EQ(ovData::ovSession(), s);
}

TEST_F(ovDataTest, DatabaseHookRunsAfterTheDataSetsBeforePostAndStampsTheClient) {
  QStringList log;
  Db->SetFilterID(42);
  Db->BeforePost = [&](TDataSet* ds) {
    log << "database";
    ds->FieldByName("ClientID")->SetAsInteger(Db->FilterID());
  };
  TovQuery q;
  q.SetDatabaseName(Alias);
  q.SetSQL("SELECT ID, ClientID, Name FROM Stock");
  q.SetRequestLive(true);
  q.BeforePost = [&](TDataSet*) { log << "dataset"; };
  q.Open();
  q.Edit();
  q.FieldByName("ClientID")->SetAsInteger(7);  // whatever the screen put there
  q.Post();
  EXPECT_EQ(log, QStringList({"dataset", "database"}));
  TQuery check;
  check.SetDatabaseName(Alias);
  check.SetSQL("SELECT ClientID FROM Stock");
  check.Open();
  // The query set 7 and the database's hook ran last, so the 42 from SetFilterID is what reached
  // the table.
  EXPECT_EQ(check.FieldByName("ClientID")->AsInteger(), 42);

  // A raising hook aborts the post.
  Db->BeforePost = [](TDataSet*) { throw EAbort(); };
  TovTable t;
  t.SetDatabaseName(Alias);
  t.SetTableName("Stock");
  t.Open();
  t.Append();
  t.FieldByName("Name")->SetAsString("Rams");
  EXPECT_THROW(t.Post(), EAbort);
  // The exception leaves the row in insert state, so the Cancel below is needed before the count;
  // the 1 is the row from SetUp.
  EXPECT_EQ(t.State(), dsInsert);
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(ovDataTest, PlainDatabasePostsWithoutTheHook) {
  const QString plainName = Alias + QStringLiteral("Plain");
  TDatabase plain;
  plain.SetDatabaseName(plainName);
  // A plain TDatabase reaches the same file by its path. The hook belongs to Db, so a post through
  // this database must not raise the counter.
  plain.Params().Add(QStringLiteral("PATH=") + Path);
  int calls = 0;
  Db->BeforePost = [&](TDataSet*) { ++calls; };
  TovQuery q;
  q.SetDatabaseName(plainName);
  q.SetSQL("SELECT * FROM Stock");
  q.SetRequestLive(true);
  q.Open();
  q.Edit();
  q.FieldByName("Name")->SetAsString("Wethers");
  q.Post();
  EXPECT_EQ(calls, 0);
  q.Close();
  q.SetDatabaseName(Alias);
  q.Open();
  EXPECT_EQ(q.FieldByName("Name")->AsString(), "Wethers");
}

TEST_F(ovDataTest, LargeIntegerColumnsOfTablesAreIntegerFields) {
  TovTable t;
  t.SetDatabaseName(Alias);
  t.SetTableName("Stock");
  t.Open();
  EXPECT_NE(dynamic_cast<TIntegerField*>(t.FieldByName("Big")), nullptr);
  EXPECT_EQ(t.FieldByName("Big")->DataType(), ftInteger);
  TTable plain;
  plain.SetDatabaseName(Alias);
  plain.SetTableName("Stock");
  plain.Open();
  EXPECT_EQ(plain.FieldByName("Big")->DataType(), ftLargeint);
  EXPECT_EQ(plain.FieldByName("Big")->AsLargeInt(), 5000000000LL);
}

TEST_F(ovDataTest, AboutIsOneOwnedLine) {
  TStringList& first = Db->About();
  TStringList other;
  other.Add("Mode=Something else");
  Db->SetAbout(other);
  TStringList& second = Db->About();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.ToStringList(), QStringList({"Mode=Microsoft JET"}));
  EXPECT_EQ(Db->DBEngine(), deAccess);
}

TEST_F(ovDataTest, SettingTheAliasTellsTheDefaultSession) {
  TovDatabase db;
  db.SetAliasName("First");  // no handler: only sets the alias
  EXPECT_EQ(db.AliasName(), "First");
  QList<TovDatabase*> seen;
  ovData::ovSession()->OnDatabaseAliasChange = [&](TovDatabase* d) { seen << d; };
  db.SetAliasName("Second");
  // The handler holds a reference to the local list, and the session outlives this test, so it is
  // cleared before the list goes.
  ovData::ovSession()->OnDatabaseAliasChange = nullptr;
  EXPECT_EQ(seen, QList<TovDatabase*>({&db}));
  EXPECT_EQ(db.AliasName(), "Second");
}

TEST_F(ovDataTest, GetTableNamesListsTablesThroughTheSession) {
  TStringList names;
  Db->GetTableNames(names, false);
  EXPECT_EQ(names.ToStringList(), QStringList({"Stock"}));
  Db->GetTableNames(names, true);
  EXPECT_GT(names.Count(), 1);
}

TEST(ovDataOptions, NewOptionsAreFalseAndAssignCopies) {
  TMSDataSetOptions o;
  EXPECT_EQ(o, TMSDataSetOptions());
  EXPECT_FALSE(o.CursorUpdate);
  EXPECT_TRUE(TMSDataSetOptions::PublishedDefaults().CursorUpdate);
  TovTable t;
  TMSDataSetOptions changed;
  changed.QuoteNames = true;
  changed.DetailDelay = 5;
  t.SetOptions(changed);
  changed.QuoteNames = false;
  EXPECT_TRUE(t.Options().QuoteNames);
  EXPECT_EQ(t.Options().DetailDelay, 5);
  TStringList lines{"a", "b"};
  t.SetControlType(lines);
  lines.Clear();
  EXPECT_EQ(t.ControlType().Count(), 2);
}

}  // namespace
