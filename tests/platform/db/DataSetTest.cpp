/*
 * Drives tables, queries, in-memory tables, parameters, fields and the grid model through their
 * public calls and checks what they show and what reaches the database. Tests on the fixture start
 * from the four Jobs rows written in SetUp and often read the result back through a second query,
 * which has to be closed and opened again to see a later change. Values go into a row only after
 * Append or Edit, and reach the table with Post or when the row is left. Column walks a whole
 * dataset and leaves it at its end, so a test that needs a certain current row moves there
 * afterwards.
 */
#include "DbFixture.h"

#include "platform/db/DataSetModel.h"
#include "platform/db/Engine.h"
#include "platform/db/MemTable.h"

#include <functional>
#include <limits>
#include <set>

using namespace SysUtils;

namespace {

// The rows get JobID 1 to 4 in the order Cherry, apple, Banana, date. Their values carry the edge
// cases: JobNo 1 occurs twice, names mix capitals and small letters, Ann and ann differ only in
// case, and date has neither UserName nor Domain. Many tests expect exact counts and orders, so a
// changed row here breaks them far away.
class DataSetTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // An index is written as name, fields and options parted by colons, with several fields
        // parted by semicolons. ByName is the one a later test selects by its name.
        MakeTable("Jobs",
                  {{"JobID", ftAutoInc},
                   {"JobNo", ftInteger},
                   {"RowNumber", ftInteger},
                   {"Name", ftString, 20},
                   {"UserName", ftString, 20},
                   {"Domain", ftString, 30}},
                  {"PrimaryKey:JobID:p", "ByName:Name:"});
        Exec(
            "INSERT INTO Jobs (JobNo, RowNumber, Name, UserName, Domain) VALUES (3, 1, 'Cherry', 'Ann', 'FormLayout')");
        Exec("INSERT INTO Jobs (JobNo, RowNumber, Name, UserName, Domain) VALUES (1, 2, 'apple', 'Bob', 'Backup')");
        Exec("INSERT INTO Jobs (JobNo, RowNumber, Name, UserName, Domain) VALUES (2, 1, 'Banana', 'ann', 'Backup')");
        Exec("INSERT INTO Jobs (JobNo, RowNumber, Name, UserName, Domain) VALUES (1, 1, 'date', NULL, NULL)");
    }
};

// Eof is set by trying to move past the last row, not by arriving on it. After the full walk RecNo
// is therefore still 4 while Eof is true.
TEST_F(DataSetTest, NavigatesTheBufferBothWays)
{
    auto q = Query("SELECT * FROM Jobs ORDER BY JobID");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_TRUE(q->Bof());
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(Column(*q, "Name"), QStringList({"Cherry", "apple", "Banana", "date"}));
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecNo(), 4);

    QStringList backwards;
    q->Last();
    // Prior on the first row stays there and sets Bof, so the loop takes Cherry once and then
    // stops.
    while (!q->Bof()) {
        backwards << q->FieldByName("Name")->AsString();
        q->Prior();
    }
    EXPECT_EQ(backwards, QStringList({"date", "Banana", "apple", "Cherry"}));
    q->First();
    // Only three rows follow the first, so a move by 10 stops at the last one, returns the 3 steps
    // really made and sets Eof.
    EXPECT_EQ(q->MoveBy(10), 3);
    EXPECT_TRUE(q->Eof());
    q->SetRecNo(2);
    EXPECT_EQ(q->FieldByName("Name")->AsString(), "apple");
}

// FindField suits a name that may be absent, since it answers null; FieldByName suits one that
// must be there, since it raises. The lookup ignores case: "name" gives the very object at
// position 1, not a copy.
TEST_F(DataSetTest, FieldLookupByNameRaisesForMissingAndFindFieldGivesNull)
{
    auto q = Query("SELECT JobNo, Name FROM Jobs");
    q->Open();
    EXPECT_EQ(q->FieldCount(), 2);
    EXPECT_EQ(q->FindField("nosuch"), nullptr);
    EXPECT_THROW(q->FieldByName("nosuch"), EDatabaseError);
    EXPECT_EQ(q->FieldByName("name"), q->Field(1));
    EXPECT_EQ(q->FieldByName("JobNo")->DataType(), ftInteger);
}

TEST_F(DataSetTest, SetIndexMovesAFieldAndValuesStayWithTheirColumns)
{
    auto q = Query("SELECT JobNo, Name, UserName, Domain FROM Jobs ORDER BY JobID");
    q->Open();
    // Reads the field order afresh on each call, so every SetIndex below can be checked against
    // the full list.
    const auto names = [&] {
        QStringList n;
        for (TField *f : q->Fields())
            n << f->FieldName();
        return n;
    };
    q->FieldByName("Domain")->SetIndex(0);
    EXPECT_EQ(names(), QStringList({"Domain", "JobNo", "Name", "UserName"}));
    EXPECT_EQ(q->FieldByName("Domain")->Index(), 0);
    // Out of range is clamped; the moved field keeps reading its own column on every row.
    q->FieldByName("JobNo")->SetIndex(99);
    EXPECT_EQ(names(), QStringList({"Domain", "Name", "UserName", "JobNo"}));
    // Position and column now differ. Field(0) must give Cherry's Domain, which the statement
    // selects last, and Field(3) its JobNo, which is selected first; a field that read by its
    // position would swap the two.
    EXPECT_EQ(q->Field(0)->AsString(), "FormLayout");
    EXPECT_EQ(q->Field(3)->AsInteger(), 3);
    q->Next();
    EXPECT_EQ(q->Field(0)->AsString(), "Backup");
    EXPECT_EQ(q->Field(1)->AsString(), "apple");
    q->FieldByName("Name")->SetIndex(-5);
    EXPECT_EQ(names(), QStringList({"Name", "Domain", "UserName", "JobNo"}));
    // A fresh open gives the result's order again.
    q->Close();
    q->Open();
    EXPECT_EQ(names(), QStringList({"JobNo", "Name", "UserName", "Domain"}));
}

// A query opened again on the same columns may take the last opening's field objects again: whatever a caller
// set on a field then must not be found on the field of the next opening, which is as a new one would be.
TEST_F(DataSetTest, AFieldOfAnOpeningAgainIsAsNewWhateverWasSetOnTheLastOne)
{
    MakeTable("Marks",
              {{"ID", ftAutoInc}, {"JobNo", ftInteger}, {"Name", ftString, 20}, {"Amount", ftFloat},
               {"One", ftBoolean}, {"Domain", ftString, 10}});
    Exec("INSERT INTO Marks (JobNo, Name, Amount, One, Domain) VALUES (3, 'Cherry', 4.5, -1, 'Form')");
    Exec("INSERT INTO Marks (JobNo, Name, Amount, One, Domain) VALUES (1, 'apple', 1.5, 0, 'Backup')");
    Exec("INSERT INTO Marks (JobNo, Name, Amount, One, Domain) VALUES (2, 'date', 3, 0, 'Backup')");
    // Amount * 1 is an expression, so Half belongs to no column that could be written: it opens
    // read-only even though the query is live. That gives the "writable" change below something to
    // alter.
    auto q = Query("SELECT JobNo, Name, Amount * 1 AS Half, One, Domain FROM Marks WHERE ID = :ID", true);
    // Each entry changes one setting on an open dataset. The name beside it goes into the failure
    // message, which tells which setting lasted into the next opening.
    const std::vector<std::pair<const char *, std::function<void(TDataSet &)>>> changes = {
        {"display label", [](TDataSet &d) { d.FieldByName("Name")->SetDisplayLabel("Fruit"); }},
        {"display format", [](TDataSet &d) { d.FieldByName("JobNo")->SetDisplayFormat("000"); }},
        {"edit format", [](TDataSet &d) { d.FieldByName("JobNo")->SetEditFormat("0"); }},
        {"display width", [](TDataSet &d) { d.FieldByName("Name")->SetDisplayWidth(3); }},
        {"hidden", [](TDataSet &d) { d.FieldByName("Name")->SetVisible(false); }},
        {"tag", [](TDataSet &d) { d.FieldByName("Name")->SetTag(7); }},
        {"size", [](TDataSet &d) { d.FieldByName("Name")->SetSize(2); }},
        {"read-only", [](TDataSet &d) { d.FieldByName("Name")->SetReadOnly(true); }},
        {"writable", [](TDataSet &d) { d.FieldByName("Half")->SetReadOnly(false); }},
        {"required", [](TDataSet &d) { d.FieldByName("Domain")->SetRequired(true); }},
        {"input range", [](TDataSet &d) { d.FieldByName("JobNo")->SetInputRange(TInputRange{1, 2, true}); }},
        {"text event", [](TDataSet &d) {
             d.FieldByName("Name")->OnGetText = [](TField *, QString &text, bool) { text = "changed"; };
         }},
        {"change event", [](TDataSet &d) { d.FieldByName("Name")->OnChange = [](TField *) {}; }},
        {"precision", [](TDataSet &d) { static_cast<TFloatField *>(d.FieldByName("Half"))->SetPrecision(2); }},
        {"money", [](TDataSet &d) { static_cast<TFloatField *>(d.FieldByName("Half"))->SetCurrency(true); }},
        {"range", [](TDataSet &d) { static_cast<TFloatField *>(d.FieldByName("Half"))->SetMaxValue(1); }},
        {"yes/no words", [](TDataSet &d) { static_cast<TBooleanField *>(d.FieldByName("One"))->SetDisplayValues("Ja;Nein"); }},
        {"name", [](TDataSet &d) { d.FieldByName("Domain")->SetFieldName("Place"); }},
    };
    // What a field of this statement shows when new, taken from a first opening of the row with JobID 2.
    const auto shown = [](TDataSet &d) {
        QStringList out;
        for (TField *f : d.Fields())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(f->FieldName(), f->DisplayLabel(), f->DisplayText(), f->Text())
                       .arg(f->DisplayWidth())
                       .arg(f->Visible())
                       .arg(f->Tag())
                       .arg(f->Size())
                       .arg(QStringLiteral("%1%2%3%4").arg(f->ReadOnly()).arg(f->Required()).arg(bool(f->OnChange))
                                .arg(f->OwnInputRange().has_value()));
        return out;
    };
    // The reference comes from the row with ID 2 before any setting has been changed, and the loop
    // below compares every later opening of that row with it.
    q->ParamByName("ID").SetAsInteger(2);
    q->Open();
    const QStringList fresh = shown(*q);
    // These checks make sure the later casts to TFloatField and TBooleanField fit the fields' real
    // classes, and that the read-only changes start from the opposite state.
    ASSERT_EQ(fresh.size(), 5);
    ASSERT_EQ(q->FieldByName("One")->DataType(), ftBoolean);
    ASSERT_EQ(q->FieldByName("Half")->DataType(), ftFloat);
    EXPECT_TRUE(q->FieldByName("Half")->ReadOnly());
    EXPECT_FALSE(q->FieldByName("Name")->ReadOnly());
    q->Close();
    // The change is made while row 3 is open, and the comparison is made on row 2 after a close
    // and a new opening. Using two rows shows as well that a field taken up again gives the new
    // row's values and not those it held before.
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        q->ParamByName("ID").SetAsInteger(3);
        q->Open();
        change(*q);
        q->Close();
        q->ParamByName("ID").SetAsInteger(2);
        q->Open();
        EXPECT_EQ(shown(*q), fresh);
        q->Close();
    }
    // Fields nothing was set on read the new opening's row, and write it.
    q->ParamByName("ID").SetAsInteger(3);
    q->Open();
    EXPECT_EQ(q->FieldByName("Name")->AsString(), "date");
    EXPECT_EQ(q->FieldByName("Half")->AsFloat(), 3.0);
    // Half is computed and cannot be written, so the post has only Name to save. The second
    // opening shows that the value reached the table.
    q->Edit();
    q->FieldByName("Name")->SetAsString("fig");
    q->Post();
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("Name")->AsString(), "fig");
    q->Close();
    // Other columns under the same names make fields of their own kinds.
    q->SQL().SetText("SELECT Name AS JobNo, JobNo AS Name FROM Marks WHERE ID = 1");
    // The names are the same as before but their columns are swapped. A field taken up again by
    // name alone would be an integer field for the text Cherry; the kind of the column has to
    // match too.
    q->Open();
    EXPECT_EQ(q->FieldByName("JobNo")->DataType(), ftString);
    EXPECT_EQ(q->FieldByName("JobNo")->AsString(), "Cherry");
    EXPECT_EQ(q->FieldByName("Name")->DataType(), ftInteger);
    EXPECT_EQ(q->FieldByName("Name")->AsInteger(), 3);
}

// A query reads through the statement kept from its last opening while the engine keeps it; once the engine has
// dropped it (finalized, pushed out by other reads, the table made again) the next opening reads afresh.
TEST_F(DataSetTest, AQueryOpenedAgainAfterItsKeptStatementWentReadsTheTableAsItIs)
{
    // The one query object is used for all the reads, with its parameter set before each opening.
    // This is what lets a statement kept from one opening serve the next.
    auto q = Query("SELECT Name FROM Jobs WHERE JobNo = :No ORDER BY JobID");
    const auto read = [&](int no) {
        q->ParamByName("No").SetAsInteger(no);
        q->Open();
        QStringList names = Column(*q, "Name");
        q->Close();
        return names;
    };
    EXPECT_EQ(read(1), QStringList({"apple", "date"}));
    EXPECT_EQ(read(3), QStringList({"Cherry"}));
    // With the kept statements dropped, the next opening has to prepare its own. It must show the
    // row inserted in between: JobNo 3 gives Cherry and now elder.
    TEngine::Instance().FinalizeReads();
    Exec("INSERT INTO Jobs (JobNo, RowNumber, Name) VALUES (3, 5, 'elder')");
    EXPECT_EQ(read(3), QStringList({"Cherry", "elder"}));
    // The texts differ in their number, SELECT 0 to SELECT 59, so none can share a statement with
    // another or with q. These sixty reads compete with q's statement for the places the engine
    // keeps.
    for (int i = 0; i < 60; ++i) {
        auto other = Query(QStringLiteral("SELECT %1 AS N FROM Jobs").arg(i));
        other->Open();
        EXPECT_EQ(other->Fields()[0]->AsInteger(), i);
    }
    EXPECT_EQ(read(2), QStringList({"Banana"}));
    // Two queries of one text open at once, each with its own rows.
    q->ParamByName("No").SetAsInteger(1);
    q->Open();
    // Both queries have the same text but different parameters, 1 and 2. If they shared one
    // statement while open, the second binding would change the first one's rows; q is read last
    // to show that it still has its own.
    auto same = Query("SELECT Name FROM Jobs WHERE JobNo = :No ORDER BY JobID");
    same->ParamByName("No").SetAsInteger(2);
    same->Open();
    EXPECT_EQ(Column(*same, "Name"), QStringList({"Banana"}));
    EXPECT_EQ(Column(*q, "Name"), QStringList({"apple", "date"}));
    q->Close();
    Exec("DROP TABLE Jobs");
    // The new table has its columns in another order and a single row. A reading that relied on
    // the old column positions would not give fig for JobNo 1.
    MakeTable("Jobs", {{"Name", ftString, 10}, {"JobNo", ftInteger}, {"JobID", ftAutoInc}});
    Exec("INSERT INTO Jobs (Name, JobNo) VALUES ('fig', 1)");
    EXPECT_EQ(read(1), QStringList({"fig"}));
}

// The handlers are set before the table opens, and each adds its event's name to one log.
// OnNewRecord comes between BeforeInsert and AfterInsert, so defaults given there are already in
// the row when AfterInsert runs. The new row stays current after Post, so the edit, the cancel and
// the delete all act on it.
TEST_F(DataSetTest, EventsFireInTheEngineOrder)
{
    auto t = Table("Jobs");
    QStringList log;
    // Pairs a pointer to each event member with its name, so that one loop can set all the
    // handlers. The name is captured by value because the loop variable is gone by the time the
    // event fires.
    for (auto [ev, name] : std::initializer_list<std::pair<TDataSetNotifyEvent TDataSet::*, const char *>>{
             {&TDataSet::BeforeInsert, "BeforeInsert"},
             {&TDataSet::AfterInsert, "AfterInsert"},
             {&TDataSet::OnNewRecord, "OnNewRecord"},
             {&TDataSet::BeforePost, "BeforePost"},
             {&TDataSet::AfterPost, "AfterPost"},
             {&TDataSet::BeforeEdit, "BeforeEdit"},
             {&TDataSet::AfterEdit, "AfterEdit"},
             {&TDataSet::BeforeCancel, "BeforeCancel"},
             {&TDataSet::AfterCancel, "AfterCancel"},
             {&TDataSet::BeforeDelete, "BeforeDelete"},
             {&TDataSet::AfterDelete, "AfterDelete"}})
        (t.get()->*ev) = [&log, name](TDataSet *) { log << name; };
    t->Open();
    t->Append();
    t->FieldByName("Name")->SetAsString("Fig");
    t->Post();
    t->Edit();
    t->Cancel();
    t->Delete();
    EXPECT_EQ(log, QStringList({"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost", "BeforeEdit",
                                "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete"}));
}

// A value set inside OnNewRecord does not count as a change, so Modified stays false and leaving
// the row drops it without a post. Once the caller sets JobNo the row counts as changed: First
// then posts it, with the default name still in it.
TEST_F(DataSetTest, ANewRowWithOnlyItsDefaultsIsGivenUpWhenLeftAndPostedOnceChanged)
{
    auto t = Table("Jobs");
    t->OnNewRecord = [](TDataSet *ds) { ds->FieldByName("Name")->SetAsString("New job"); };
    t->Open();
    const int rows = t->RecordCount();
    t->Append();
    EXPECT_FALSE(t->Modified());
    EXPECT_EQ(t->FieldByName("Name")->AsString(), "New job");
    t->First();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), rows);
    t->Append();
    t->FieldByName("JobNo")->SetAsInteger(31);
    EXPECT_TRUE(t->Modified());
    t->First();
    EXPECT_EQ(t->RecordCount(), rows + 1);
    EXPECT_TRUE(t->Locate("JobNo", 31));
    EXPECT_EQ(t->FieldByName("Name")->AsString(), "New job");
}

// Post reads the row back from the table, which is how the counter's value gets into JobID without
// a new opening. It must be above 4, since the four rows of SetUp have used the numbers before it.
TEST_F(DataSetTest, PostWritesAndReReadsTheRow)
{
    auto t = Table("Jobs");
    t->Open();
    t->Append();
    t->FieldByName("Name")->SetAsString("Fig");
    t->FieldByName("JobNo")->SetAsInteger(9);
    t->Post();
    EXPECT_GT(t->FieldByName("JobID")->AsInteger(), 4); // the counter became visible
    auto check = Query("SELECT Name FROM Jobs WHERE JobNo = 9");
    check->Open();
    EXPECT_EQ(check->FieldByName("Name")->AsString(), "Fig");

    t->Locate("Name", "Fig");
    t->Edit();
    t->FieldByName("Name")->SetAsString("Fig2");
    t->Post();
    // The query holds the result of its last opening. Without the close and open it would go on
    // showing Fig.
    check->Close();
    check->Open();
    EXPECT_EQ(check->FieldByName("Name")->AsString(), "Fig2");
}

// A live join has to know which table each column comes from. One post changes GroupName in
// PdkGroups and Pdk in Paddocks, each in the row that was joined.
TEST_F(DataSetTest, LiveJoinEditsEachColumnsOwnTable)
{
    MakeTable("PdkGroups", {{"GroupID", ftInteger}, {"PdkID", ftInteger}, {"GroupName", ftString, 20}});
    MakeTable("Paddocks", {{"PdkID", ftInteger}, {"Pdk", ftString, 20}});
    Exec("INSERT INTO PdkGroups VALUES (1, 10, 'North')");
    // No paddock has the number 99, so the left join gives this group a row with a null Pdk. It
    // makes the live query's count 2, while the inner join used for checking finds only the North
    // row.
    Exec("INSERT INTO PdkGroups VALUES (2, 99, 'Lost')");
    Exec("INSERT INTO Paddocks VALUES (10, 'Top')");
    auto q = Query("SELECT PdkGroups.GroupID, PdkGroups.GroupName, Paddocks.Pdk FROM PdkGroups LEFT JOIN Paddocks ON "
                   "PdkGroups.PdkID = Paddocks.PdkID ORDER BY GroupID",
                   true);
    q->Open();
    ASSERT_TRUE(q->CanModify());
    q->Edit();
    q->FieldByName("GroupName")->SetAsString("North2");
    q->FieldByName("Pdk")->SetAsString("Top2");
    q->Post();
    auto check = Query("SELECT GroupName, Pdk FROM PdkGroups, Paddocks WHERE PdkGroups.PdkID = Paddocks.PdkID");
    check->Open();
    EXPECT_EQ(check->FieldByName("GroupName")->AsString(), "North2");
    EXPECT_EQ(check->FieldByName("Pdk")->AsString(), "Top2");
    EXPECT_EQ(q->RecordCount(), 2);
    // A condition in brackets, as the desktop engine writes joins on two columns, names no table.
    auto bracketed = Query("SELECT PdkGroups.GroupName, Paddocks.Pdk FROM PdkGroups LEFT JOIN Paddocks ON "
                           "(PdkGroups.PdkID = Paddocks.PdkID) AND (PdkGroups.GroupID > 0) WHERE "
                           "(((PdkGroups.GroupID)<>2)) ORDER BY Paddocks.Pdk",
                           true);
    // The condition leaves out group 2, so the current row is group 1 and the edit turns North2
    // into North3.
    bracketed->Open();
    ASSERT_TRUE(bracketed->CanModify());
    bracketed->Edit();
    bracketed->FieldByName("GroupName")->SetAsString("North3");
    bracketed->Post();
    check->Close();
    check->Open();
    EXPECT_EQ(check->FieldByName("GroupName")->AsString(), "North3");
}

// A grouped, distinct or united row stands for no single table row, so there is nothing an edit
// could be written to. Asking for a live result is then no error: the query opens, CanModify is
// false and the refusal comes at Edit.
TEST_F(DataSetTest, ResultsThatCannotBeLiveOpenReadOnly)
{
    for (const char *sql : {"SELECT JobNo, COUNT(*) AS N FROM Jobs GROUP BY JobNo", "SELECT DISTINCT JobNo FROM Jobs",
                            "SELECT Name FROM Jobs UNION SELECT Domain FROM Jobs"}) {
        SCOPED_TRACE(sql);
        auto q = Query(sql, true);
        q->Open();
        EXPECT_FALSE(q->CanModify());
        try {
            q->Edit();
            ADD_FAILURE() << "Edit did not raise";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.Message(), "Cannot modify a read-only dataset");
        }
    }
    // This result could be edited, but the second argument of Query was left out and so no live
    // result was asked for. Edit is refused here too.
    auto notLive = Query("SELECT * FROM Jobs");
    notLive->Open();
    EXPECT_THROW(notLive->Edit(), EDatabaseError);
}

// Both tables have a ClientID, so the bare name would be ambiguous and finds nothing; each of the
// two columns gets its table's name in front. Y occurs once and keeps its bare name.
TEST_F(DataSetTest, JoinedDuplicateColumnsAreNamedByTable)
{
    MakeTable("A", {{"ClientID", ftInteger}, {"X", ftInteger}});
    MakeTable("B", {{"ClientID", ftInteger}, {"Y", ftInteger}});
    Exec("INSERT INTO A VALUES (1, 2)");
    Exec("INSERT INTO B VALUES (1, 3)");
    auto q = Query("SELECT * FROM A INNER JOIN B ON A.ClientID = B.ClientID");
    q->Open();
    EXPECT_EQ(q->FindField("ClientID"), nullptr) << q->FieldNames().join(",").toStdString();
    ASSERT_NE(q->FindField("A.ClientID"), nullptr);
    ASSERT_NE(q->FindField("B.ClientID"), nullptr);
    EXPECT_EQ(q->FieldByName("Y")->AsInteger(), 3);
}

// Two rules meet here. A table's name is put in front only when columns of different tables share
// a name, and a repeat of the same column gets a number. So A.Code, B.Code, A.Code gives A.Code,
// B.Code, A.Code_1, while A.Code twice beside B.ClientID gives plain Code and Code_1.
TEST_F(DataSetTest, OneColumnSelectedTwiceKeepsItsBareNameFirstAndNumbersTheRepeat)
{
    MakeTable("A", {{"ClientID", ftInteger}, {"Code", ftString}});
    MakeTable("B", {{"ClientID", ftInteger}, {"Code", ftString}});
    Exec("INSERT INTO A VALUES (1, 'a')");
    Exec("INSERT INTO B VALUES (1, 'b')");
    const struct {
        const char *Sql, *Names;
    } cases[] = {
        {"SELECT DISTINCT Code, ClientID, Code FROM A", "Code,ClientID,Code_1"},
        {"SELECT A.Code, B.Code, A.Code FROM A INNER JOIN B ON A.ClientID = B.ClientID", "A.Code,B.Code,A.Code_1"},
        {"SELECT A.Code, A.Code, B.ClientID FROM A INNER JOIN B ON A.ClientID = B.ClientID", "Code,Code_1,ClientID"},
    };
    for (const auto &c : cases) {
        auto q = Query(c.Sql);
        q->Open();
        EXPECT_EQ(q->FieldNames().join(","), QString::fromLatin1(c.Names)) << c.Sql;
    }
    auto q = Query("SELECT Code, Code FROM A");
    q->Open();
    EXPECT_EQ(q->FieldByName("Code")->AsString(), "a");
    EXPECT_EQ(q->FieldByName("Code_1")->AsString(), "a");
}

// Text given for a number field is converted before it is compared, so "1" and "2" find apple,
// while "abc" fits no number and is simply not found. A null value matches a null field, which is
// how date is reached through UserName. An unknown field name is a caller's mistake and raises.
TEST_F(DataSetTest, LocateMatchesCaseAndPartialKeysAndKeepsPositionWhenMissing)
{
    auto t = Table("Jobs");
    t->SetIndexFieldNames("JobID");
    t->Open();
    struct TCase {
        const char *Fields;
        QVariantList Values;
        TLocateOptions Options;
        const char *Expect; // Name of the row found, nullptr for not found
    } cases[] = {
        {"UserName;Domain", {"ANN", "formlayout"}, {loCaseInsensitive}, "Cherry"},
        {"UserName;Domain", {"ANN", "formlayout"}, {}, nullptr},
        {"UserName;Domain", {"ann", "Backup"}, {}, "Banana"},
        {"Name", {"ban"}, {loCaseInsensitive, loPartialKey}, "Banana"},
        {"JobNo;RowNumber", {1, 1}, {}, "date"},
        {"JobNo;RowNumber", {"1", "2"}, {}, "apple"},
        {"UserName", {QVariant()}, {}, "date"},
        {"JobNo", {"abc"}, {}, nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Fields);
        // Each case starts on the last row, date. A failed Locate has to leave the table there,
        // and since two cases really do find date, the returned flag is checked as well.
        t->Last();
        const bool found = t->Locate(c.Fields, c.Values, c.Options);
        EXPECT_EQ(found, c.Expect != nullptr);
        EXPECT_EQ(t->FieldByName("Name")->AsString(),
                  c.Expect ? QString::fromLatin1(c.Expect) : QStringLiteral("date"));
    }
    EXPECT_THROW(t->Locate("NoSuchField", 1), EDatabaseError);
}

// A null matches only the test for null. The row date, without UserName and Domain, is found by
// UserName = null, but neither by [Domain] <> 'Backup' nor by UserName like '*'. With = a star at
// the end stands for any rest, unless foNoPartialCompare makes it an ordinary character: 'B*' then
// finds nothing.
TEST_F(DataSetTest, FilterTextSelectsRows)
{
    struct TCase {
        const char *Filter;
        TFilterOptions Options;
        QStringList Names;
    } cases[] = {
        {"(JobNo = 1) and (RowNumber = 2)", {}, {"apple"}},
        {" JobNo = 1 AND RowNumber = 1 AND Name = 'date'", {}, {"date"}},
        {"Name = 'B*'", {}, {"Banana"}},
        {"Name = 'b*'", {foCaseInsensitive}, {"Banana"}},
        {"Name = 'B*'", {foNoPartialCompare}, {}},
        {"UserName = null or JobNo = 3", {}, {"Cherry", "date"}},
        {"not (JobNo = 1)", {}, {"Cherry", "Banana"}},
        {"[Domain] <> 'Backup'", {}, {"Cherry"}},
        // "like" takes the whole text; "*" is any run, and a number is matched by its text.
        {"Name like '*an*'", {}, {"Banana"}},
        {"Name like '*AN*'", {foCaseInsensitive}, {"Banana"}},
        {"Name like 'an'", {}, {}},
        {"Name like '*e'", {}, {"apple", "date"}},
        {"Name like '*.*'", {}, {}},
        {"JobNo like '3'", {}, {"Cherry"}},
        {"UserName like '*'", {}, {"Cherry", "apple", "Banana"}},
        {"JobNo >= 2", {}, {"Cherry", "Banana"}},
    };
    auto t = Table("Jobs");
    t->SetIndexFieldNames("JobID");
    t->Open();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Filter);
        // Filtering is off while the options and the text change, so a new option is not applied
        // to the text of the case before.
        t->SetFiltered(false);
        t->SetFilterOptions(c.Options);
        t->SetFilter(c.Filter);
        t->SetFiltered(true);
        EXPECT_EQ(Column(*t, "Name"), c.Names);
        EXPECT_EQ(t->RecordCount(), c.Names.size());
    }
    // The text is parsed and its field names are looked up in SetFilter itself, so a mistake shows
    // at once and not at the next move. The table is still filtered by the last good text at this
    // point.
    EXPECT_THROW(t->SetFilter("JobNo = "), EDatabaseError);
    EXPECT_THROW(t->SetFilter("NoSuchField = 1"), EDatabaseError);
    EXPECT_THROW(t->SetFilter("Name like JobNo"), EDatabaseError);
    EXPECT_EQ(t->Filter(), "JobNo >= 2"); // a refused filter leaves the old one in force
    EXPECT_EQ(t->RecordCount(), 2);
}

// The handler sees each row as the current one and decides through the accept argument.
// RecordCount counts accepted rows only, here JobNo 3 and 2. Turning Filtered off brings all four
// back without a new opening.
TEST_F(DataSetTest, OnFilterRecordSkipsRejectedRows)
{
    auto t = Table("Jobs");
    t->SetIndexFieldNames("JobID");
    t->OnFilterRecord = [](TDataSet *ds, bool &accept) { accept = ds->FieldByName("JobNo")->AsInteger() != 1; };
    t->SetFiltered(true);
    t->Open();
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(Column(*t, "Name"), QStringList({"Cherry", "Banana"}));
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 4);
}

// A bookmark stands for a row, not for a position. Deleting Banana, the third row, leaves apple's
// bookmark valid, while Banana's own raises instead of landing on the row that moved into its
// place.
TEST_F(DataSetTest, BookmarksReturnToTheRowAndDieWithIt)
{
    auto t = Table("Jobs");
    t->SetIndexFieldNames("JobID");
    t->Open();
    t->SetRecNo(2);
    const TBookmark kept = t->GetBookmark();
    t->SetRecNo(3);
    const TBookmark doomed = t->GetBookmark();
    t->Last();
    t->GotoBookmark(kept);
    EXPECT_EQ(t->FieldByName("Name")->AsString(), "apple");
    t->GotoBookmark(doomed);
    t->Delete();
    EXPECT_FALSE(t->BookmarkValid(doomed));
    EXPECT_TRUE(t->BookmarkValid(kept));
    EXPECT_THROW(t->GotoBookmark(doomed), EDatabaseError);
}

// A row keeps 32 bits of its bookmark: a round of ids that runs out numbers the rows kept again in a new one, and
// a round used by half begins anew when the rows are read again. Bookmarks stay distinct and find their rows;
// those of an earlier round find none.
TEST_F(DataSetTest, BookmarksStayDistinctWhenARoundOfRowIdsRunsOut)
{
    // Derives from the table only to reach its row counter, so that the end of a round can be
    // tested without adding some four thousand million rows.
    struct TProbe : TMemTable {
        void SetLastRowId(quint32 v) { FNextRowId = v; }
    };
    TProbe m;
    m.FieldDefs().Add("N", ftInteger);
    m.CreateTable();
    const auto append = [&](int n) {
        m.Append();
        m.FieldByName("N")->SetAsInteger(n);
        m.Post();
    };
    // Walks the table from its first row, so the bookmark at place n - 1 belongs to the row with N
    // = n as long as the rows stand in the order they were added.
    const auto bookmarks = [&] {
        std::vector<TBookmark> all;
        for (m.First(); !m.Eof(); m.Next())
            all.push_back(m.GetBookmark());
        return all;
    };
    for (int n = 1; n <= 3; ++n)
        append(n);
    m.First();
    const TBookmark before = m.GetBookmark();
    m.SetLastRowId(std::numeric_limits<quint32>::max() - 1);
    append(4); // the round's last id
    append(5); // none left: every row numbered again
    const std::vector<TBookmark> renumbered = bookmarks();
    ASSERT_EQ(renumbered.size(), 5u);
    // A set drops equal values, so a size of 5 proves that no two rows share a bookmark.
    EXPECT_EQ(std::set<TBookmark>(renumbered.begin(), renumbered.end()).size(), 5u);
    EXPECT_FALSE(m.BookmarkValid(before));
    // Going backwards from 5 to 1 makes each GotoBookmark really move; a call that did nothing
    // would be noticed at the next number.
    for (int n = 5; n >= 1; --n) {
        m.GotoBookmark(renumbered[size_t(n - 1)]);
        EXPECT_EQ(m.FieldByName("N")->AsInteger(), n);
    }

    // 2^31 is half of the 32-bit range. Closing and opening reads the rows again, which starts a
    // new round at this point, so the five bookmarks taken before it must no longer find a row.
    m.SetLastRowId(quint32(1) << 31);
    m.Close();
    m.Open();
    const std::vector<TBookmark> reread = bookmarks();
    ASSERT_EQ(reread.size(), 5u);
    for (TBookmark b : renumbered)
        EXPECT_FALSE(m.BookmarkValid(b));
    m.GotoBookmark(reread[2]);
    EXPECT_EQ(m.FieldByName("N")->AsInteger(), 3);
}

// The detail shows the rows whose first ByTask field equals the master's TaskID: a and c for task
// 1, b for task 2. Moving the master is enough to change them. The objects are declared in the
// order master, data source, detail, so the detail is destroyed before what it refers to.
TEST_F(DataSetTest, DetailTableFollowsItsMaster)
{
    MakeTable("TaskList", {{"TaskID", ftInteger}, {"Task", ftString, 10}});
    MakeTable("TaskRecs", {{"RecID", ftAutoInc}, {"TaskID", ftInteger}, {"Note", ftString, 10}},
              {"PrimaryKey:RecID:p", "ByTask:TaskID;RecID:"});
    Exec("INSERT INTO TaskList VALUES (1, 'Spray')");
    Exec("INSERT INTO TaskList VALUES (2, 'Sow')");
    Exec("INSERT INTO TaskRecs (TaskID, Note) VALUES (1, 'a')");
    Exec("INSERT INTO TaskRecs (TaskID, Note) VALUES (2, 'b')");
    Exec("INSERT INTO TaskRecs (TaskID, Note) VALUES (1, 'c')");
    auto master = Table("TaskList");
    master->SetIndexFieldNames("TaskID");
    TDataSource ds(master.get());
    auto detail = Table("TaskRecs");
    detail->SetIndexName("ByTask");
    detail->SetMasterSource(&ds);
    detail->SetMasterFields("TaskID");
    master->Open();
    detail->Open();
    EXPECT_EQ(Column(*detail, "Note"), QStringList({"a", "c"}));
    master->Next();
    EXPECT_EQ(Column(*detail, "Note"), QStringList({"b"}));
    // TaskID is not set here. The detail takes 2 from the master's current row, so the new note
    // belongs to Sow and the count for Spray is still 2 afterwards.
    detail->Append();
    detail->FieldByName("Note")->SetAsString("d");
    detail->Post();
    EXPECT_EQ(detail->FieldByName("TaskID")->AsInteger(), 2); // the master's key is filled in
    master->First();
    EXPECT_EQ(detail->RecordCount(), 2);
}

// No parameter is set by hand: :JobNo has the name of a master field and takes that field's value.
// The master lists 1, 2, 3, so the detail opens with apple and date, and Last runs it again with 3
// for Cherry.
TEST_F(DataSetTest, DetailQueryTakesParametersFromMaster)
{
    auto master = Query("SELECT DISTINCT JobNo FROM Jobs ORDER BY JobNo");
    TDataSource ds(master.get());
    auto detail = Query("SELECT Name FROM Jobs WHERE JobNo = :JobNo ORDER BY Name");
    detail->SetDataSource(&ds);
    master->Open();
    detail->Open();
    EXPECT_EQ(Column(*detail, "Name"), QStringList({"apple", "date"}));
    master->Last();
    EXPECT_EQ(Column(*detail, "Name"), QStringList({"Cherry"}));
}

// By JobNo and RowNumber the rows are (1,1) date, (1,2) apple, (2,1) Banana, (3,1) Cherry. A new
// order takes effect while the table is open, and SetIndexName replaces the field list set before
// it. On a closed table an unknown index name is accepted and raises only at Open.
TEST_F(DataSetTest, IndexFieldNamesOrderTheRowsAndSwitchingReorders)
{
    auto t = Table("Jobs");
    t->SetIndexFieldNames("JobNo;RowNumber");
    t->Open();
    EXPECT_EQ(Column(*t, "Name"), QStringList({"date", "apple", "Banana", "Cherry"}));
    t->SetIndexFieldNames("RowNumber;Name");
    EXPECT_EQ(Column(*t, "Name"), QStringList({"Banana", "Cherry", "date", "apple"}));
    t->SetIndexName("ByName"); // text sorts without regard to case
    EXPECT_EQ(Column(*t, "Name"), QStringList({"apple", "Banana", "Cherry", "date"}));
    t->Close();
    t->SetIndexName("NoSuchIndex");
    EXPECT_THROW(t->Open(), EDatabaseError);
}

// A table with a column named RowID (vine rows) shares values across rows: edits, deletes, a live query's edit and
// a rollback must still reach only the row they were made on.
TEST_F(DataSetTest, AColumnNamedRowIdDoesNotStandForTheRowsIdentity)
{
    // In SQLite a column called RowID hides the built-in row number of that name. A condition on
    // RowID = 1 would then match both the row 5, 1 and the row 6, 1, so writes must find their row
    // by some other means.
    MakeTable("Rows", {{"LabrID", ftInteger}, {"RowID", ftInteger}, {"IsSelected", ftBoolean}}, {});
    for (const char *row : {"5, 1, -1", "6, 1, -1", "6, 2, -1"})
        Exec(QStringLiteral("INSERT INTO Rows (LabrID, RowID, IsSelected) VALUES (%1)").arg(QLatin1String(row)));
    // Shows the whole table as text, so each step below also proves that the other rows were left
    // alone.
    const auto rows = [this] {
        auto q = Query("SELECT LabrID, RowID, IsSelected FROM Rows ORDER BY LabrID, RowID");
        q->Open();
        QStringList out;
        for (; !q->Eof(); q->Next())
            out << q->FieldByName("LabrID")->AsString() + "|" + q->FieldByName("RowID")->AsString() + "|" +
                       (q->FieldByName("IsSelected")->AsBoolean() ? "1" : "0");
        return out;
    };
    auto t = Table("Rows");
    t->SetFilter("LabrID = 6");
    t->SetFiltered(true);
    t->Open();
    ASSERT_TRUE(t->Locate("RowID", 1));
    t->Edit();
    t->FieldByName("IsSelected")->SetAsBoolean(false);
    t->Post();
    EXPECT_EQ(rows(), QStringList({"5|1|1", "6|1|0", "6|2|1"}));
    auto live = Query("SELECT * FROM Rows WHERE LabrID = 6 AND RowID = 2");
    live->SetRequestLive(true);
    live->Open();
    live->Edit();
    live->FieldByName("IsSelected")->SetAsBoolean(false);
    live->Post();
    EXPECT_EQ(rows(), QStringList({"5|1|1", "6|1|0", "6|2|0"}));
    Db->StartTransaction();
    // The filter keeps LabrID 6, so the first row is 6, 1. The row 5, 1 has the same RowID value
    // and must survive the delete.
    t->First();
    t->Delete();
    EXPECT_EQ(rows(), QStringList({"5|1|1", "6|2|0"}));
    Db->Rollback();
    EXPECT_EQ(rows(), QStringList({"5|1|1", "6|1|0", "6|2|0"}));
}

// One database refuses a second StartTransaction, but another database may begin inside the first
// one's transaction. The inner Commit then only hands its work to the outer transaction, whose end
// decides about both.
TEST_F(DataSetTest, TransactionsNestPerDatabaseAndRollBack)
{
    EXPECT_FALSE(Db->InTransaction());
    Db->StartTransaction();
    EXPECT_THROW(Db->StartTransaction(), EDatabaseError);
    Exec("DELETE FROM Jobs WHERE JobNo = 1");
    Db->Rollback();
    EXPECT_FALSE(Db->InTransaction());
    auto count = Query("SELECT COUNT(*) AS N FROM Jobs");
    count->Open();
    EXPECT_EQ(count->FieldByName("N")->AsInteger(), 4);

    // A second database on another file nests inside the first one's transaction.
    const QString otherPath = Path + QStringLiteral(".work");
    TDatabase work;
    work.SetDatabaseName(Alias + QStringLiteral("Work"));
    work.Params().Add(QStringLiteral("PATH=") + otherPath);
    work.Open();
    work.Execute("CREATE TABLE W (X INTEGER)");
    Db->StartTransaction();
    work.StartTransaction();
    EXPECT_TRUE(work.InTransaction());
    work.Execute("INSERT INTO W VALUES (1)");
    work.Commit();
    Exec("DELETE FROM Jobs");
    Db->Rollback(); // undoes the inner work too
    auto w = std::make_unique<TQuery>();
    w->SetDatabaseName(work.DatabaseName());
    w->SetSQL("SELECT COUNT(*) AS N FROM W");
    w->Open();
    // The insert was committed on the inner database, yet none of it is left. The table W itself
    // was made before the outer transaction began and so is still there to be counted.
    EXPECT_EQ(w->FieldByName("N")->AsInteger(), 0);
    count->Close();
    count->Open();
    EXPECT_EQ(count->FieldByName("N")->AsInteger(), 4);

    Db->StartTransaction();
    Exec("DELETE FROM Jobs WHERE JobNo = 1");
    Db->Commit();
    count->Close();
    count->Open();
    EXPECT_EQ(count->FieldByName("N")->AsInteger(), 2);
}

// Parameters are numbered by their first place in the text: Row is 0, JobNo 1, Name 2. The update
// reaches apple and date through JobNo 1 and Cherry through "cherry", since text compares without
// regard to case, which makes three rows.
TEST_F(DataSetTest, ExecSqlReportsRowsAffectedAndBindsParameters)
{
    auto q = Query("UPDATE Jobs SET RowNumber = :Row WHERE JobNo = :JobNo OR Name = :Name");
    ASSERT_EQ(q->Params().Count(), 3);
    q->ParamByName("Row").SetAsInteger(7);
    q->Params()[1].SetAsInteger(1);
    q->ParamByName("Name").SetAsString("cherry");
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 3);
    EXPECT_THROW(q->ParamByName("Nope").Clear(), EDatabaseError);
}


// A name is found as written before one that differs only in case, whatever form the caller gives it in.
TEST(ParamsTest, ANameIsFoundAsWrittenFirstThenWithoutCase)
{
    // Two names differ only in case on purpose. "ID" and "id" must each find their own entry,
    // while "Id" matches neither as written and gets the first that fits without case, number 0.
    TParams params;
    params.CreateParam(ftInteger, "id");
    params.CreateParam(ftInteger, "ID");
    params.CreateParam(ftString, QString::fromUtf8("Größe"));
    params.CreateParam(ftString, "Paddock_2");
    // The names are asked for as UTF-8, UTF-16 and Latin-1 text and must give the same answers.
    // Case is compared letter by letter: GRÖßE finds Größe, but SS does not stand for ß. A name
    // that is only the beginning of another, such as Paddock_, finds nothing.
    const struct {
        QAnyStringView Asked;
        int Found;  // -1: none
    } cases[] = {
        {"ID", 1},
        {"id", 0},
        {u"ID", 1},
        {QLatin1StringView("Id"), 0},
        {"paddock_2", 3},
        {"PADDOCK_2", 3},
        {"Paddock_", -1},
        {"Paddock_22", -1},
        {"Paddock\x7f" "2", -1},  // DEL differs from '_' only by the bit that tells a letter's case
        {"Größe", 2},
        {u"GRÖSSE", -1},
        {u"gröSSe", -1},
        {"GRÖßE", 2},
        {QString::fromUtf8("größe"), 2},
        {"", -1},
    };
    for (const auto& c : cases) {
        TParam* p = params.FindParam(c.Asked);
        const QString asked = c.Asked.toString();
        if (c.Found < 0) {
            EXPECT_EQ(p, nullptr) << asked.toStdString();
            EXPECT_THROW(params.ParamByName(c.Asked), EDatabaseError) << asked.toStdString();
        } else {
            // Compares addresses: the caller gets the stored parameter itself and can set its
            // value through the pointer.
            EXPECT_EQ(p, &params[c.Found]) << asked.toStdString();
        }
    }
}
TEST_F(DataSetTest, FieldValuesThatDoNotFitRaise)
{
    MakeTable(
        "Typed",
        {{"I", ftInteger}, {"S", ftSmallint}, {"T", ftString, 4}, {"F", ftFloat}, {"B", ftBoolean}, {"D", ftDateTime}});
    auto t = Table("Typed");
    t->Open();
    t->Append();
    // The numbers are just too large for their fields: 3000000000 is above the 32-bit limit of
    // 2147483647, and 40000 is above the 16-bit limit of 32767. A refused value must leave the
    // field null, with nothing half stored, so one appended row serves for all the cases.
    struct TCase {
        const char *Field;
        QVariant Value;
    } bad[] = {{"I", "abc"}, {"I", 3000000000.0}, {"S", 40000}, {"F", "x1"}, {"B", "maybe"}, {"D", "31/02/2004"}};
    for (const TCase &c : bad) {
        SCOPED_TRACE(c.Field);
        EXPECT_THROW(t->FieldByName(c.Field)->SetValue(c.Value), Exception);
        EXPECT_TRUE(t->FieldByName(c.Field)->IsNull());
    }
    // Blanks around a number are dropped before it is read.
    t->FieldByName("I")->SetAsString(" 42 ");
    t->FieldByName("T")->SetAsString("12345"); // text is cut to the field's size, as on the platform
    EXPECT_EQ(t->FieldByName("T")->AsString(), "1234");
    t->FieldByName("F")->SetAsString("2.5");
    t->FieldByName("B")->SetAsBoolean(true);
    t->FieldByName("D")->SetAsString("5/03/2004");
    t->Post();
    EXPECT_EQ(t->FieldByName("I")->AsInteger(), 42);
    EXPECT_DOUBLE_EQ(t->FieldByName("F")->AsFloat(), 2.5);
    // Dates are stored as days counted from 30 December 1899, and the text is read with the day
    // first. 5/03/2004 is thus 5 March, day 38051; read as 3 May it would be 38110.
    EXPECT_DOUBLE_EQ(t->FieldByName("D")->AsDateTime(), 38051.0);
    EXPECT_EQ(t->FieldByName("D")->AsString(), "5/03/2004");
    EXPECT_TRUE(t->FieldByName("B")->AsBoolean());
}

// A refused value's message names the field as its column is headed, the title's line breaks as blanks.
TEST_F(DataSetTest, ARefusedValueNamesTheColumnAPersonSees)
{
    MakeTable("Typed", {{"Tally", ftInteger}, {"S", ftSmallint}, {"L", ftLargeint}, {"Rate", ftFloat},
                        {"B", ftBoolean}, {"D", ftDateTime}, {"Plain", ftFloat}});
    auto t = Table("Typed");
    t->Open();
    t->Append();
    // The message quotes a refused text but gives a number bare, and for a small integer it adds
    // the allowed range. A label's ~ marks a line break in the column title and becomes a blank.
    // With an empty label the field's own name is used, as for Plain.
    struct TCase {
        const char *Field, *Label;
        QVariant Value;
        const char *Message;
    } cases[] = {
        {"Tally", "Number", "abc", "'abc' is not a valid integer value for field 'Number'"},
        {"Tally", "Number", 3000000000.0, "3e+09 is not a valid value for field 'Number'"},
        {"S", "Head~Sold", 40000, "40000 is not a valid value for field 'Head Sold'. The allowed range is -32768 to 32767"},
        {"L", "Tag~Number", "x", "'x' is not a valid integer value for field 'Tag Number'"},
        {"Rate", "Units per ha", "abc", "'abc' is not a valid floating point value for field 'Units per ha'"},
        {"B", "Applied", "maybe", "'maybe' is not a valid boolean value for field 'Applied'"},
        {"D", "Date~Sown", "31/02/2004", "'31/02/2004' is not a valid date and time for field 'Date Sown'"},
        {"Plain", "", "x1", "'x1' is not a valid floating point value for field 'Plain'"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        TField *f = t->FieldByName(c.Field);
        f->SetDisplayLabel(QString::fromUtf8(c.Label));
        try {
            f->SetValue(c.Value);
            ADD_FAILURE() << "accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message().toStdString(), c.Message);
        }
    }
}

// The typed setters store what the value's variant would: the same value of the same type, and the same refusals.
TEST_F(DataSetTest, TypedSettersStoreWhatTheirVariantsWould)
{
    MakeTable("Typed", {{"I", ftInteger}, {"S", ftSmallint}, {"L", ftLargeint}, {"T", ftString, 4}, {"F", ftFloat},
                        {"C", ftCurrency}, {"B", ftBoolean}, {"D", ftDateTime}});
    auto t = Table("Typed");
    t->Open();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case gives a value twice: once as a variant and once through the typed setter that
    // should do the same. Some are meant to be refused or changed on the way, such as 40000 for
    // the small integer and "12345" for a text of four characters.
    struct TCase {
        const char *Field;
        QVariant Value;
        std::function<void(TField *)> Set;
    } cases[] = {
        {"I", 7, [](TField *f) { f->SetAsInteger(7); }},
        {"S", 40000, [](TField *f) { f->SetAsInteger(40000); }},
        {"L", 5, [](TField *f) { f->SetAsInteger(5); }},
        {"F", 3, [](TField *f) { f->SetAsInteger(3); }},
        {"F", 2.5, [](TField *f) { f->SetAsFloat(2.5); }},
        {"C", 1.23456, [](TField *f) { f->SetAsCurrency(1.23456); }},
        {"D", 38051.5, [](TField *f) { f->SetAsDateTime(38051.5); }},
        {"D", 38051.0, [](TField *f) { f->SetAsFloat(38051.0); }},
        {"D", nan, [&](TField *f) { f->SetAsFloat(nan); }},
        {"D", 12, [](TField *f) { f->SetAsInteger(12); }},
        {"B", false, [](TField *f) { f->SetAsBoolean(false); }},
        {"T", "12345", [](TField *f) { f->SetAsString("12345"); }},
        {"T", QString(), [](TField *f) { f->SetAsString(QString()); }},
        {"I", "x", [](TField *f) { f->SetAsString("x"); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Value.toString().toStdString());
        TField *f = t->FieldByName(c.Field);
        t->Append();
        bool refused = false;
        try {
            f->SetValue(c.Value);
        } catch (const Exception &) {
            refused = true;
        }
        const QVariant want = f->Value();
        // The row is thrown away and a new one begun before the typed setter runs. Otherwise a
        // setter that did nothing would still show the value left by SetValue.
        t->Cancel();
        t->Append();
        if (refused)
            EXPECT_THROW(c.Set(f), Exception);
        else
            c.Set(f);
        const QVariant got = f->Value();
        // Variants holding different number types can compare as equal, 3 and 3.0 for example, so
        // the type and the null state are checked apart from the value.
        EXPECT_EQ(got.typeId(), want.typeId());
        EXPECT_EQ(got.isNull(), want.isNull());
        EXPECT_EQ(got, want);
        t->Cancel();
    }
}

// The filter is in force before the table opens, so there is no current row from the start. Edit
// and Delete both have to raise here, since they need a row to work on.
TEST_F(DataSetTest, NoCurrentRecordOnAnEmptyResult)
{
    auto t = Table("Jobs");
    t->SetFilter("JobNo = 99");
    t->SetFiltered(true);
    t->Open();
    ASSERT_TRUE(t->IsEmpty());
    for (auto op : {&TDataSet::Edit, &TDataSet::Delete}) {
        try {
            (t.get()->*op)();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message().contains("No current record")) << e.Message().toStdString();
        }
    }
}

TEST_F(DataSetTest, CalculatedAndLookupFieldsAreFilledPerRow)
{
    MakeTable("Units", {{"UnitID", ftInteger}, {"Unit", ftString, 10}});
    MakeTable("Items", {{"Item", ftString, 10}, {"PurchUnits", ftInteger}, {"Qty", ftFloat}});
    Exec("INSERT INTO Units VALUES (1, 'kg')");
    Exec("INSERT INTO Units VALUES (2, 'L')");
    Exec("INSERT INTO Items VALUES ('Urea', 1, 2)");
    Exec("INSERT INTO Items VALUES ('Oil', 2, 3)");
    Exec("INSERT INTO Items VALUES ('Odd', 9, 4)");
    auto units = Table("Units");
    units->Open();
    auto items = Table("Items");
    // The dataset takes the field over, and the returned pointer is only for setting it up. Each
    // item's PurchUnits is looked for among the UnitID values of the units table, and that row's
    // Unit is shown. Both added fields are attached before items opens.
    auto *unit = static_cast<TStringField *>(TField::Attach(std::make_unique<TStringField>("Unit", 10), items.get()));
    unit->SetFieldKind(fkLookup);
    unit->SetLookupDataSet(units.get());
    unit->SetLookupKeyFields("UnitID");
    unit->SetLookupResultField("Unit");
    unit->SetKeyFields("PurchUnits");
    auto *doubled = TField::Attach(std::make_unique<TFloatField>("Double"), items.get());
    doubled->SetFieldKind(fkCalculated);
    int calls = 0;
    items->OnCalcFields = [&](TDataSet *ds) {
        ++calls;
        ds->FieldByName("Double")->SetAsFloat(ds->FieldByName("Qty")->AsFloat() * 2);
    };
    items->Open();
    // Opening calculates each of the three rows once.
    EXPECT_EQ(calls, 3);
    // Odd has the unit number 9, which the units table does not hold: the lookup then gives an
    // empty text and no error.
    EXPECT_EQ(Column(*items, "Unit"), QStringList({"kg", "L", ""}));
    EXPECT_EQ(Column(*items, "Double"), QStringList({"4", "6", "8"}));
    items->First();
    items->Edit();
    items->FieldByName("Qty")->SetAsFloat(10);
    // Setting Qty calculates the row again at once, before any Post, so Double already shows 20
    // while the row is in edit.
    EXPECT_EQ(items->FieldByName("Double")->AsFloat(), 20);
    items->Cancel();
}

// The handler is set before the rows are loaded, so the loading is counted as well.
TEST_F(DataSetTest, MemTableCopiesStructureAndRowsAndSeesEverySave)
{
    auto q = Query("SELECT JobNo, Name FROM Jobs ORDER BY JobID");
    q->Open();
    q->SetRecNo(3);
    TMemTable m;
    int saves = 0;
    m.OnSaveRecord = [&](TDataSet *) { ++saves; };
    m.LoadFromDataSet(q.get());
    EXPECT_EQ(q->RecNo(), 3); // the source keeps its position
    EXPECT_EQ(m.RecordCount(), 4);
    EXPECT_EQ(m.FieldByName("Name")->DataType(), ftString);
    EXPECT_EQ(Column(m, "Name"), QStringList({"Cherry", "apple", "Banana", "date"}));
    m.Append();
    m.FieldByName("Name")->SetAsString("Fig");
    m.Post();
    m.First();
    m.Delete();
    // Four saves come from the loaded rows and one from the post of Fig. The delete of Cherry adds
    // none.
    EXPECT_EQ(saves, 5);
    EXPECT_EQ(Column(m, "Name"), QStringList({"apple", "Banana", "date", "Fig"}));
    m.Close();
    m.Open(); // rows survive closing
    EXPECT_EQ(m.RecordCount(), 4);
    m.EmptyTable();
    EXPECT_TRUE(m.IsEmpty());

    // A table built from field definitions can be used straight after CreateTable, with no Open in
    // between, and its counter starts at 1.
    TMemTable fresh;
    fresh.FieldDefs().Add("ID", ftAutoInc);
    fresh.FieldDefs().Add("Cause", ftString, 10);
    fresh.CreateTable();
    fresh.Append();
    fresh.FieldByName("Cause")->SetAsString("Fox");
    fresh.Post();
    EXPECT_EQ(fresh.FieldByName("ID")->AsInteger(), 1);
}

// The second argument of SetIndexFieldNames asks for sorting without regard to case. Left out,
// capitals sort before small letters, so Steers stands before bulls and Ewes before Lambs before
// ewes.
TEST_F(DataSetTest, MemTableSortsBySeveralFieldsWithOrWithoutCase)
{
    TMemTable m;
    m.FieldDefs().Add("Kind", ftInteger);
    m.FieldDefs().Add("Name", ftString, 20);
    m.CreateTable();
    const std::pair<int, const char *> rows[] = {{1, "ewes"}, {0, "Steers"}, {1, "Lambs"}, {1, "Ewes"}, {0, "bulls"}};
    for (const auto &[kind, name] : rows) {
        m.Append();
        m.FieldByName("Kind")->SetAsInteger(kind);
        m.FieldByName("Name")->SetAsString(name);
        m.Post();
    }
    m.Locate("Name", QStringLiteral("Lambs"));
    m.SetIndexFieldNames("Kind;Name", true);
    // Without case "ewes" and "Ewes" tie and keep their order of arrival; the current row stays current.
    EXPECT_EQ(Column(m, "Name"), QStringList({"bulls", "Steers", "ewes", "Ewes", "Lambs"}));
    m.Locate("Name", QStringLiteral("Lambs"));
    EXPECT_EQ(m.RecNo(), 5);
    m.SetIndexFieldNames("Kind;Name");
    EXPECT_EQ(Column(m, "Name"), QStringList({"Steers", "bulls", "Ewes", "Lambs", "ewes"}));
    // A post does not move the row; sorting again puts it in place.
    m.First();
    // The first row is Steers with Kind 0. Given Kind 3 it stays in its place and stays current
    // after Post, until SortByIndex applies the last chosen fields again and puts it at the end.
    m.Edit();
    m.FieldByName("Kind")->SetAsInteger(3);
    m.Post();
    EXPECT_EQ(m.FieldByName("Name")->AsString(), QStringLiteral("Steers"));
    m.SortByIndex();
    EXPECT_EQ(Column(m, "Name"), QStringList({"bulls", "Ewes", "Lambs", "ewes", "Steers"}));
    EXPECT_THROW(m.SetIndexFieldNames("Kind;Colour"), EDatabaseError);
}

// The calls are counted: two DisableControls need two EnableControls. The two moves made in
// between are not passed on one by one; the last enable sends a single notice for them.
TEST_F(DataSetTest, DisableControlsHoldsNotificationsUntilTheLastEnable)
{
    auto t = Table("Jobs");
    t->Open();
    TDataSource ds(t.get());
    TFuncDataLink link;
    int changes = 0;
    // Both callbacks raise the same counter, so a notice is counted whichever kind is sent.
    link.OnDataSetChanged = [&] { ++changes; };
    link.OnScrolled = [&](int) { ++changes; };
    link.SetDataSource(&ds);
    t->DisableControls();
    t->DisableControls();
    t->Next();
    t->Next();
    t->EnableControls();
    EXPECT_TRUE(t->ControlsDisabled());
    EXPECT_EQ(changes, 0);
    t->EnableControls();
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_EQ(changes, 1);
    t->Next();
    EXPECT_EQ(changes, 2);
}

// The handler is in place before Open, so the change to browse is the first entry. Cancel leads
// back from edit to browse, and Close ends in the inactive state.
TEST_F(DataSetTest, DataSourceReportsStateChanges)
{
    auto t = Table("Jobs");
    TDataSource ds(t.get());
    QList<TDataSetState> states;
    ds.OnStateChange = [&](TDataSource *s) { states << s->State(); };
    t->Open();
    t->Edit();
    t->Cancel();
    t->Close();
    EXPECT_EQ(states, QList<TDataSetState>({dsBrowse, dsEdit, dsBrowse, dsInactive}));
}

// The model leaves out hidden fields: without UserName five of the six columns remain, and Name is
// still column 3. A ~ in a label becomes a line break in the header.
TEST_F(DataSetTest, GridModelShowsRowsAndRefusesBadEdits)
{
    auto t = Table("Jobs");
    t->SetIndexFieldNames("JobID");
    t->Open();
    t->FieldByName("UserName")->SetVisible(false);
    t->FieldByName("Name")->SetDisplayLabel("Crop~Name");
    TDataSource ds(t.get());
    TDataSetTableModel model;
    model.SetDataSource(&ds);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 5);
    const int nameCol = 3;
    EXPECT_EQ(model.headerData(nameCol, Qt::Horizontal).toString(), "Crop\nName");
    EXPECT_EQ(model.data(model.index(1, nameCol)).toString(), "apple");
    EXPECT_TRUE(model.setData(model.index(2, nameCol), "Bananas"));
    // The model counts rows from 0 and the dataset from 1, so editing model row 2 moves the table
    // to record 3.
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(t->FieldByName("Name")->AsString(), "Bananas");
    // The row stays in edit, with what was typed, until it is left.
    EXPECT_FALSE(model.setData(model.index(2, 1), "x")); // JobNo is an integer
    EXPECT_EQ(t->State(), dsEdit);
    EXPECT_EQ(t->FieldByName("Name")->AsString(), "Bananas");
    EXPECT_FALSE(model.LastError().isEmpty());
    // Leaving the row posts it. The query below reads the table itself and finds Bananas there, so
    // the refused JobNo did not cost the row its good value.
    EXPECT_TRUE(model.SetCurrentRow(0));
    EXPECT_EQ(t->State(), dsBrowse);
    auto check = Query("SELECT Count(*) FROM Jobs WHERE Name = 'Bananas'");
    check->Open();
    EXPECT_EQ(check->Fields()[0]->AsInteger(), 1);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable); // the counter
}

// Running a stored procedure raises at ExecProc, and the message must name the procedure, so that
// a person can tell which call was refused.
TEST_F(DataSetTest, StoredProceduresAreRefusedClearly)
{
    TStoredProc p;
    p.SetDatabaseName(Alias);
    p.SetStoredProcName("sp_Totals");
    try {
        p.ExecProc();
        ADD_FAILURE();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains("sp_Totals"));
        EXPECT_TRUE(e.Message().contains("not available"));
    }
}

} // namespace
