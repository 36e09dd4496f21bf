/*
 * Runs SQL and dataset edits against the fixture's database and checks what is stored, how it
 * reads back and what is refused. A test makes its tables with MakeTable, then writes either by
 * SQL through Exec or by Append, Edit and Post on an open table. Results are read through the
 * table itself, through a Query, or through TEngine's Scalar, where the statement names the schema
 * itself and can look at the stored form with typeof or hex.
 */
#include "DbFixture.h"

#include "platform/db/Engine.h"

using namespace SysUtils;

namespace {

class StorageTest : public DbFixture {
 protected:
  // Gives the first field of the first row. No rows gives an invalid QVariant, which toInt() turns
  // into 0; the COUNT(*) statements return a row even when nothing matches, so their 0 is a real
  // count.
  QVariant Scalar(const QString& sql) {
    auto q = Query(sql);
    q->Open();
    return q->IsEmpty() ? QVariant() : q->Field(0)->Value();
  }
};

TEST_F(StorageTest, TextComparesAndGroupsWithoutRegardToCase) {
  MakeTable("Config", {{"Domain", ftString, 50}, {"Value1", ftString, 50}});
  Exec("INSERT INTO Config VALUES ('FormLayout', '1')");
  Exec("INSERT INTO Config VALUES ('Abc', '2')");
  Exec("INSERT INTO Config VALUES ('ABC', '3')");
  EXPECT_EQ(Scalar("SELECT Value1 FROM Config WHERE [Domain] = 'formlayout'").toString(), "1");
  // Three rows make two groups: FormLayout alone, and Abc together with ABC.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM (SELECT [Domain] FROM Config GROUP BY [Domain])").toInt(), 2);
}

TEST_F(StorageTest, YesNoValuesAreStoredAsMinusOneAndZero) {
  MakeTable("Flags", {{"ID", ftInteger}, {"Disabled", ftBoolean}});
  Exec("INSERT INTO Flags VALUES (1, 1)");
  Exec("INSERT INTO Flags VALUES (2, 0)");
  Exec("INSERT INTO Flags VALUES (3, 0)");
  // Any nonzero number counts as yes, so the 5 is expected to be stored as -1.
  Exec("UPDATE Flags SET Disabled = 5 WHERE ID = 2");
  auto t = Table("Flags");
  t->SetIndexFieldNames("ID");
  t->Open();
  // With the ID index in force the last row is ID 3, the one row still holding 0 at this point.
  t->Last();
  t->Edit();
  t->FieldByName("Disabled")->SetAsBoolean(true);
  t->Post();
  EXPECT_TRUE(t->FieldByName("Disabled")->AsBoolean());
  EXPECT_EQ(t->FieldByName("Disabled")->AsInteger(), -1);
  // The three rows became -1 by three routes: an inserted 1, an update to 5, and
  // SetAsBoolean(true) on the open table.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Flags WHERE Disabled = -1").toInt(), 3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Flags WHERE Disabled <> 0").toInt(), 3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Flags WHERE Disabled").toInt(), 3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Flags WHERE Disabled = 1").toInt(), 0);  // as the desktop engine did
}

TEST_F(StorageTest, DatesAreDayNumbersSoArithmeticKeepsItsMeaning) {
  MakeTable("Recs", {{"TheDate", ftDateTime}, {"Sequence", ftInteger}, {"DateSequence", ftFloat}});
  auto t = Table("Recs");
  t->Open();
  t->Append();
  // 5 March 2004 is day 38051 and 0.75 is 18:00, so the stored value is 38051.75.
  t->FieldByName("TheDate")->SetAsDateTime(EncodeDate(2004, 3, 5) + 0.75);
  t->FieldByName("Sequence")->SetAsInteger(5);
  t->Post();
  // INT drops the time of day, and the division must keep its fraction: 5/100000000 gives
  // 0.00000005, where whole-number division would give 0.
  Exec("UPDATE Recs SET DateSequence = INT(TheDate) + (Sequence/100000000)");
  // 29 February 2004 is already past, so 365 days lead to the same day in 2005. DateSequence was
  // computed before this and keeps the 2004 day number.
  Exec("UPDATE Recs SET TheDate = TheDate + 365");
  // The updates went round the open table, so its current row has to be read again.
  t->Refresh();
  EXPECT_EQ(DateToStr(t->FieldByName("TheDate")->AsDateTime()), "5/03/2005");
  EXPECT_DOUBLE_EQ(t->FieldByName("DateSequence")->AsFloat(), 38051.00000005);
  EXPECT_EQ(TEngine::Instance().Scalar("SELECT typeof(TheDate) FROM " + Db->Schema() + ".Recs").toString(), "real");
}

TEST_F(StorageTest, SoleKeyCounterNumbersRowsAndFollowsExplicitValues) {
  // An index is written as name:fields:options, with p for a primary key and u for a unique one;
  // several fields are separated by semicolons.
  MakeTable("Animals", {{"AnimalID", ftAutoInc}, {"Tag", ftString, 10}}, {"PrimaryKey:AnimalID:p"});
  auto t = Table("Animals");
  t->Open();
  // The engine fills the counter, so a user can't edit it and Post must not demand a value for it.
  EXPECT_TRUE(t->FieldByName("AnimalID")->ReadOnly());
  EXPECT_FALSE(t->FieldByName("AnimalID")->Required());
  t->Append();
  t->FieldByName("Tag")->SetAsString("A");
  t->Post();
  EXPECT_EQ(t->FieldByName("AnimalID")->AsInteger(), 1);
  t->Append();
  t->FieldByName("AnimalID")->SetReadOnly(false);  // an import writes the counter too
  t->FieldByName("AnimalID")->SetAsInteger(100);
  t->FieldByName("Tag")->SetAsString("B");
  t->Post();
  t->Append();
  t->FieldByName("Tag")->SetAsString("C");
  t->Post();
  // Numbering goes on from the highest value, the explicit 100, and not from the 1 given out
  // before it.
  EXPECT_EQ(t->FieldByName("AnimalID")->AsInteger(), 101);
}

TEST_F(StorageTest, CounterInACompositeKeyIsFilledAndNeverReused) {
  MakeTable("PerennialCrops",
            {{"ClientID", ftInteger, 0, false, "0"}, {"PdkID", ftInteger}, {"AutoRecID", ftAutoInc}, {"CropID", ftInteger}},
            {"pk_PerennialCrops:ClientID;PdkID;AutoRecID;CropID:p"});
  auto t = Table("PerennialCrops");
  t->Open();
  for (int pdk : {7, 8}) {
    t->Append();
    t->FieldByName("PdkID")->SetAsInteger(pdk);
    t->FieldByName("CropID")->SetAsInteger(1);
    t->Post();
  }
  EXPECT_EQ(t->FieldByName("AutoRecID")->AsInteger(), 2);
  EXPECT_EQ(t->FieldByName("ClientID")->AsInteger(), 0);  // the column's default
  EXPECT_FALSE(t->FieldByName("ClientID")->IsNull());
  // The current row is the one just posted, with counter 2. The next row must get 3 although 2 is
  // free again.
  t->Delete();
  t->Append();
  t->FieldByName("PdkID")->SetAsInteger(9);
  t->Post();
  EXPECT_EQ(t->FieldByName("AutoRecID")->AsInteger(), 3);
}

TEST_F(StorageTest, MemoTextKeepsLeadingZeros) {
  MakeTable("Notes", {{"Note", ftMemo}, {"Code", ftString, 5}});
  // A column treated as numeric would turn '007' into 7, so both the memo and the sized text
  // column are checked.
  Exec("INSERT INTO Notes VALUES ('007', '007')");
  auto t = Table("Notes");
  t->Open();
  EXPECT_EQ(t->FieldByName("Note")->DataType(), ftMemo);
  EXPECT_EQ(t->FieldByName("Note")->AsString(), "007");
  EXPECT_EQ(t->FieldByName("Code")->AsString(), "007");
  EXPECT_EQ(t->FieldByName("Code")->Size(), 5);
}

// A text that begins with U+FEFF (pasted from a file that had a byte-order mark) is stored and read back with it,
// by a table, a row reader and a single-value question alike.
TEST_F(StorageTest, TextKeepsALeadingByteOrderMarkCharacter) {
  MakeTable("Names", {{"ID", ftInteger}, {"Name", ftString, 20}, {"Note", ftMemo}});
  const QString bom(QChar(0xFEFF));
  // The cases differ in what a decoder could lose: one leading mark, the first of two, a text that
  // is nothing but the mark, and a mark at the end.
  const QStringList texts = {bom + QStringLiteral("Łódź"), bom + bom + QStringLiteral("x"), bom,
                             QStringLiteral("Ω") + bom};
  auto t = Table("Names");
  t->Open();
  for (qsizetype i = 0; i < texts.size(); ++i) {
    t->Append();
    t->FieldByName("ID")->SetAsInteger(int(i));
    t->FieldByName("Name")->SetAsString(texts[i]);
    t->FieldByName("Note")->SetAsString(texts[i]);
    t->Post();
  }
  for (qsizetype i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    const QString id = QString::number(i);
    // The hex form shows the stored bytes, EF BB BF for each mark, so a loss while writing is told
    // apart from a loss while reading.
    EXPECT_EQ(TEngine::Instance().Scalar("SELECT hex(Name) FROM " + SqlName(Db->Schema()) + ".Names WHERE ID = " + id).toString(),
              QString::fromLatin1(texts[i].toUtf8().toHex().toUpper()));
    auto q = Query("SELECT Name, Note FROM Names WHERE ID = " + id);
    q->Open();
    EXPECT_EQ(q->FieldByName("Name")->AsString(), texts[i]);
    EXPECT_EQ(q->FieldByName("Note")->AsString(), texts[i]);
    // Through the program's own functions too: "&" joins texts as it finds them.
    auto joined = Query("SELECT Name & Note AS Both FROM Names WHERE ID = " + id);
    joined->Open();
    EXPECT_EQ(joined->FieldByName("Both")->AsString(), texts[i] + texts[i]);
    auto r = Query("SELECT Name FROM Names WHERE ID = " + id);
    TRowReader rows(*r);
    // Value(0) needs a current row, so the test stops here if there is none.
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Value(0).toString(), texts[i]);
    EXPECT_EQ(TEngine::Instance().Scalar("SELECT Name FROM " + SqlName(Db->Schema()) + ".Names WHERE ID = " + id).toString(),
              texts[i]);
  }
}

TEST_F(StorageTest, RequiredFieldsMustHaveAValue) {
  MakeTable("Req", {{"Name", ftString, 10, true}, {"Other", ftInteger}});
  auto t = Table("Req");
  t->Open();
  t->Append();
  t->FieldByName("Other")->SetAsInteger(1);
  try {
    t->Post();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Name' must have a value");
  }
  // A refused Post leaves the new record in insert state, so it can still be completed or, as
  // here, cancelled.
  EXPECT_EQ(t->State(), dsInsert);
  t->Cancel();
}

TEST_F(StorageTest, CatalogTablesAreHiddenUnlessAsked) {
  MakeTable("Farms", {{"FarmID", ftInteger}}, {"PrimaryKey:FarmID:p"});
  MakeTable("Paddocks", {{"PdkID", ftInteger}}, {"PrimaryKey:PdkID:p"});  // same index name, another table
  TStringList names;
  Db->GetTableNames(names);
  EXPECT_EQ(names.ToStringList(), QStringList({"Farms", "Paddocks"}));
  Db->GetTableNames(names, true);
  EXPECT_TRUE(names.ToStringList().contains("MSysIndexes"));
  auto t = Table("Paddocks");
  t->IndexDefs().Update();
  // Farms has an index of the same name, so a lookup by index name alone would mix the two tables.
  // The assertion also guards the [0] below.
  ASSERT_EQ(t->IndexDefs().Count(), 1);
  EXPECT_EQ(t->IndexDefs()[0].Name, "PrimaryKey");
  EXPECT_TRUE(t->IndexDefs()[0].Options.Contains(ixPrimary));
}

TEST_F(StorageTest, TableOperations) {
  MakeTable("Work", {{"A", ftInteger}, {"B", ftString, 8}}, {"ByA:A:u"});
  auto t = Table("Work");
  EXPECT_TRUE(t->Exists());
  t->FieldDefs().Update();
  ASSERT_EQ(t->FieldDefs().Count(), 2);
  EXPECT_EQ(t->FieldDefs()[1].DataType, ftString);
  EXPECT_EQ(t->FieldDefs()[1].Size, 8);
  Exec("INSERT INTO Work VALUES (1, 'x')");
  EXPECT_THROW(Exec("INSERT INTO Work VALUES (1, 'y')"), EDatabaseError);  // unique index
  // The table object follows the rename: EmptyTable and DeleteTable below act on Work2.
  t->RenameTable("Work2");
  EXPECT_THROW(Exec("INSERT INTO Work2 VALUES (1, 'y')"), EDatabaseError);  // the index moved with it
  t->EmptyTable();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Work2").toInt(), 0);
  t->DeleteTable();
  EXPECT_FALSE(t->Exists());
  EXPECT_THROW(t->Open(), EDatabaseError);
}

}  // namespace
