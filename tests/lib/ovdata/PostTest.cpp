// Posting never reports success for nothing stored; string fields cut text to their size as the platform's did.
#include "tests/platform/db/dialect/DialectFixture.h"

namespace {

const QString ChangedByAnother = QStringLiteral("Couldn't perform the edit because another user changed the record.");

// The schema-made database of the dialect tests, with a few rows; queries here are live.
class PostTest : public DialectFixture {
 protected:
  // The base SetUp has to run first, as it provides the Db used here. Package 10 has a matching
  // unit and package 11 has none, which the outer join test relies on.
  void SetUp() override {
    DialectFixture::SetUp();
    Db->Execute("INSERT INTO Units (UnitID, Unit) VALUES (1, 'kg')");
    Db->Execute("INSERT INTO Packages (PackID, PackName, UnitID) VALUES (10, 'Bag', 1)");
    Db->Execute("INSERT INTO Packages (PackID, PackName, UnitID) VALUES (11, 'Drum', 7)");  // no such unit
    Db->Execute("INSERT INTO Config (Domain, Value1) VALUES ('Shown', 'old')");
  }

  // Hides the base method of the same name to ask for an editable result. The query comes back
  // unopened, and the tests open it themselves.
  std::unique_ptr<TovQuery> Query(const QString& sql) {
    auto q = DialectFixture::Query(sql);
    q->SetRequestLive(true);
    return q;
  }

  QString Scalar(const QString& sql) { return DialectFixture::Open(sql)->Field(0)->AsString(); }
};

TEST_F(PostTest, EditOfARowDeletedMeanwhileRaisesAndKeepsTheEdit) {
  auto q = Query("SELECT Domain, Value1 FROM Config");
  TovTable t;
  t.SetDatabaseName(Alias);
  t.SetTableName("Config");
  // Both dataset kinds go through the same steps by way of their common base. The row is put back
  // on each pass, because the pass before ends with the table empty.
  for (TDBDataSet* ds : {static_cast<TDBDataSet*>(q.get()), static_cast<TDBDataSet*>(&t)}) {
    SCOPED_TRACE(ds == &t ? "table" : "query");
    Db->Execute("DELETE FROM Config");
    Db->Execute("INSERT INTO Config (Domain, Value1) VALUES ('Shown', 'old')");
    ds->Open();
    Db->Execute("DELETE FROM Config WHERE Domain = 'Shown'");  // another statement deletes the row
    ds->Edit();
    ds->FieldByName("Value1")->SetAsString("new");
    EXPECT_EQ(TestSupport::MessageOf([&] { ds->Post(); }), ChangedByAnother);
    // The failed Post leaves the dataset in edit state with the typed value, so the user can still
    // copy it or cancel.
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_EQ(ds->FieldByName("Value1")->AsString(), "new");
    ds->Cancel();
    // Still no row after Cancel: the failed Post did not insert the edited record as a new one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Config"), "0");
    ds->Close();
  }
}

TEST_F(PostTest, ColumnsOfAMissingOuterJoinRowAreReadOnly) {
  // The order puts package 10 first, so one Next reaches package 11, whose unit columns come from
  // no row.
  auto q = Query("SELECT Packages.PackID, Packages.PackName, Units.Unit FROM Packages LEFT JOIN Units ON "
                 "Packages.UnitID = Units.UnitID ORDER BY Packages.PackID");
  q->Open();
  ASSERT_TRUE(q->CanModify());
  // A row with its unit: both tables' columns change.
  q->Edit();
  q->FieldByName("Unit")->SetAsString("kilogram");
  q->FieldByName("PackName")->SetAsString("Sack");
  // One Post writes to both joined tables, as the two separate reads below confirm.
  q->Post();
  EXPECT_EQ(Scalar("SELECT Unit FROM Units WHERE UnitID = 1"), "kilogram");
  EXPECT_EQ(Scalar("SELECT PackName FROM Packages WHERE PackID = 10"), "Sack");
  // A row without: the unit's column cannot be set, the package's still can.
  q->Next();
  q->Edit();
  // The refusal comes at the assignment, not at Post, and the edit stays open for the other
  // fields.
  EXPECT_EQ(TestSupport::MessageOf([&] { q->FieldByName("Unit")->SetAsString("litre"); }),
            "Field 'Unit' cannot be modified");
  q->FieldByName("PackName")->SetAsString("Barrel");
  q->Post();
  EXPECT_EQ(Scalar("SELECT PackName FROM Packages WHERE PackID = 11"), "Barrel");
  // Posting package 11 must not add a unit row to fill the gap in the join.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Units"), "1");
  EXPECT_TRUE(q->FieldByName("Unit")->IsNull());
}

TEST_F(PostTest, StringFieldsCutTextToTheirSizeButSqlStillRefusesIt) {
  const QString longName = QStringLiteral("A package name that is longer than fifty characters, by far");
  ASSERT_GT(longName.size(), 50);
  TovTable t;
  t.SetDatabaseName(Alias);
  t.SetTableName("Packages");
  t.Open();
  t.Append();
  t.FieldByName("PackID")->SetAsInteger(12);
  t.FieldByName("PackName")->SetAsString(longName);
  // The text is already cut when assigned, before Post, so the field shows what will be stored.
  EXPECT_EQ(t.FieldByName("PackName")->AsString(), longName.left(50));
  // This text has 21 characters and the field holds 20, so just the final "s" is lost.
  t.FieldByName("ShortName")->SetAsString("twenty-one characters");
  EXPECT_EQ(t.FieldByName("ShortName")->AsString(), "twenty-one character");
  t.Post();
  EXPECT_EQ(Scalar("SELECT PackName FROM Packages WHERE PackID = 12"), longName.left(50));
  // The same text through SQL is refused, as the engine did.
  for (const QString& sql : {QStringLiteral("INSERT INTO Packages (PackID, PackName) VALUES (13, :N)"),
                             QStringLiteral("UPDATE Packages SET PackName = :N WHERE PackID = 12")}) {
    SCOPED_TRACE(sql.toStdString());
    TovQuery q;
    q.SetDatabaseName(Alias);
    q.SetSQL(sql);
    // The parameter carries the full text to the engine, with no string field in between to cut
    // it.
    q.ParamByName("N").SetAsString(longName);
    EXPECT_NE(TestSupport::MessageOf([&] { q.ExecSQL(); }), "<no exception>");
  }
  // The refused UPDATE leaves the name from the earlier Post in place, and the refused INSERT
  // leaves no row 13.
  EXPECT_EQ(Scalar("SELECT PackName FROM Packages WHERE PackID = 12"), longName.left(50));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Packages WHERE PackID = 13"), "0");
}

}  // namespace
