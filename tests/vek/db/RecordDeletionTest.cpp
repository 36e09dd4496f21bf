// Deleting, counting and detaching a record's rows over every registered table, and the deletion dialogue.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/BulkTables.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"

#include <QCoreApplication>

namespace {

// Runs the deleting, counting and detaching calls of unDBDelete against a small set of rows whose
// totals are known, and checks both the returned numbers and what is left in the tables. SetUp
// registers the tables and fills them, and the two counting helpers then read the database
// directly, so a result is never checked only against the call that produced it. Questions and
// reported errors land in the fixture's Shell, where a test queues its answers before a call and
// reads the messages or traps after it. Nearly every expected number comes from the six rows that
// carry PdkID 7.
class RecordDeletion : public TVekDataFixture {
protected:
    // The base SetUp comes first because the inserts below need its database. The table list
    // caches are cleared before TableList is filled, so no list kept from earlier hides the six
    // names.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        dbUtil::ClearTableListCaches();
        for (const char *name : {"Farms", "PdkStats", "ChemRecs", "CMonRecs", "fpystats", "fpystats_Budget"})
            dbUtil::ExecQueriesSQL(
                QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(name)));
        // Paddock 7 of farm 3 is referred to by two chemical rows, one monitoring row and a season row of each
        // kind; paddock 8 by one chemical row; paddock 9 by nothing.
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (3, 1, 'Home')"));
        // PdkStats holds one row per paddock, so a paddock's own row is part of every total:
        // paddock 9, which nothing refers to, still counts as 1.
        for (int pdk : {7, 8, 9})
            Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (%1, 3, 'P%1')").arg(pdk));
        // 7 is listed twice on purpose: one table with two matching rows lets a test tell rows
        // counted from tables counted.
        for (int pdk : {7, 7, 8})
            Exec(QStringLiteral("INSERT INTO ChemRecs (PdkID, JobNo, TheDate) VALUES (%1, 1, #3/4/2024#)").arg(pdk));
        Exec(QStringLiteral("INSERT INTO CMonRecs (PdkID, JobNo) VALUES (7, 1)"));
        for (const char *table : {"fpystats", "fpystats_Budget"})
            Exec(QStringLiteral("INSERT INTO %1 (PdkID, FarmID, [Year]) VALUES (7, 3, '2024')")
                     .arg(QLatin1String(table)));
    }
    // The registry entry outlives a test, while the function put there by the last test captures a
    // local variable of that test, so it is dropped here. The caches go too, before the base class
    // takes its part down.
    void TearDown() override
    {
        Registry::Entry<unDBDelete::TMapTablesModule>() = nullptr;
        dbUtil::ClearTableListCaches();
        TVekDataFixture::TearDown();
    }

    // The condition is pasted into the SQL as it stands, so callers pass complete SQL text. The
    // default 1=1 keeps the WHERE valid and counts the whole table.
    int Count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where).toInt();
    }
    // Rows of paddock 7 over the tables that refer to it.
    int Paddock7Rows()
    {
        int rows = 0;
        // Farms is left out because it has no PdkID column to filter on. The full sum is 1 + 2 + 1
        // + 1 + 1 = 6.
        for (const char *table : {"PdkStats", "ChemRecs", "CMonRecs", "fpystats", "fpystats_Budget"})
            rows += Count(QLatin1String(table), QStringLiteral("PdkID = 7"));
        return rows;
    }
};

} // namespace

// The fourth argument of DBDelAll is true throughout, which makes it count without deleting, so
// all cases can share the same rows and their order doesn't matter.
TEST_F(RecordDeletion, CountsFollowTheMaskKeysAndLists)
{
    // The doubled apostrophe is SQL escaping: the stored name is O'Brien "50%", with one
    // apostrophe, two double quotes and a percent sign. Two cases below look for it, once as a
    // list item that is already quoted and escaped, once as plain text.
    Exec(QStringLiteral("UPDATE PdkStats SET Pdk = 'O''Brien \"50%\"' WHERE PdkID = 9"));
    struct Case {
        const char *name;
        const char *mask;
        const char *fields;
        const char *values;
        bool inLists;
        bool stop;
        int expected;
    };
    // For paddocks 7 and 8 the total is 6 + 2 = 8, since paddock 8 has its own row and one
    // chemical row. With PdkID;FarmID and 7;3 only PdkStats and the two season tables contribute,
    // giving 3. The date key 4/3/2024 must find the three rows written with #3/4/2024#, so the key
    // is day first while the SQL literal is month first.
    const Case cases[] = {
        {"all tables", "*", "PdkID", "7", false, false, 6},
        {"tables by name start", "fpystats*", "PdkID", "7", false, false, 2},
        {"an explicit list; a table without the field is no target", "ChemRecs;Farms", "PdkID", "7", false, false, 2},
        {"IN lists", "*", "PdkID", "7, 8", true, false, 8},
        {"quoted texts in IN lists", "*", "Pdk", "'P7','O''Brien \"50%\"'", true, false, 2},
        {"nothing else refers to paddock 9", "*", "PdkID", "9", false, true, 1},
        {"the early stop ends at the first table passing 1", "*", "PdkID", "7", false, true, 2},
        {"every key field must be present", "*", "PdkID;FarmID", "7;3", false, false, 3},
        {"a text key holding both quote characters", "*", "Pdk", "O'Brien \"50%\"", false, false, 1},
        {"a date key", "ChemRecs", "TheDate", "4/3/2024", false, false, 3},
        {"NULL matches nothing", "*", "PdkID", "null", false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unDBDelete::DBDelAll(QLatin1String(c.mask), QLatin1String(c.fields), QString::fromUtf8(c.values),
                                       true, c.inLists, c.stop),
                  c.expected);
    }
    EXPECT_EQ(Paddock7Rows(), 6) << "counting deletes nothing";
    // A total could also come out right by chance after a table had failed, so the test insists
    // that no error was reported.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The calls build on each other. The first removes the two season rows of paddock 7 and leaves 4;
// the second removes those 4 and the PdkStats row of paddock 9, giving 5. Paddock 8 is in neither
// call and must keep both its rows.
TEST_F(RecordDeletion, DeletesTheMatchingRowsOfTheSelectedTables)
{
    EXPECT_EQ(unDBDelete::DBDelAll(QStringLiteral("fpystats*"), QStringLiteral("PdkID"), QStringLiteral("7"), false,
                                   false, false),
              2);
    EXPECT_EQ(Paddock7Rows(), 4);
    EXPECT_EQ(
        unDBDelete::DBDelAll(QStringLiteral("*"), QStringLiteral("PdkID"), QStringLiteral("7,9"), false, true, false),
        5);
    EXPECT_EQ(Paddock7Rows(), 0);
    EXPECT_EQ(Count(QStringLiteral("PdkStats")), 1);
    EXPECT_EQ(Count(QStringLiteral("ChemRecs"), QStringLiteral("PdkID = 8")), 1);
}

TEST_F(RecordDeletion, WrongUseAndUnsafeValuesAreRefusedBeforeAnythingChanges)
{
    struct Case {
        const char *mask;
        const char *fields;
        const char *values;
        bool inLists;
        const char *message; // empty: refused as not a number or list
    };
    // The cases cover empty parameters, a field that no table has, two fields with a single value,
    // and values that are not purely a number or a well-formed list. A trailing comma or an
    // unclosed quote is enough for refusal.
    const Case cases[] = {
        {"", "PdkID", "7", false, "All procedure parameters must have a value"},
        {"*", "", "7", false, "All procedure parameters must have a value"},
        {"*", "PdkID", "", false, "All procedure parameters must have a value"},
        {"*", "NoSuchField", "7", false, "No tables to delete from."},
        {"*", "PdkID;FarmID", "7", false, "Number of Fields don't match the number of Parameters"},
        {"*", "PdkID", "7 OR 1=1", false, ""},
        {"*", "PdkID", "1); DROP TABLE PdkStats; --", false, ""},
        {"*", "PdkID", "7) OR (1=1", true, ""},
        {"*", "PdkID", "7,", true, ""},
        {"*", "Pdk", "'P7' ; DELETE", true, ""},
        {"*", "Pdk", "'P7", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values);
        try {
            unDBDelete::DBDelAll(QLatin1String(c.mask), QLatin1String(c.fields), QLatin1String(c.values), false,
                                 c.inLists, false);
            // This records a failure without leaving the loop, so the row counts below are still
            // checked for the same case.
            ADD_FAILURE() << "not refused";
        } catch (const EDBDeleteError &e) {
            // Cases with an empty message only require the exception type; their wording is not
            // fixed here.
            if (*c.message) {
                EXPECT_EQ(e.Message(), QLatin1String(c.message));
            }
        }
        // Checked after every case, because a delete that ran before the refusal would also spoil
        // the starting rows of the cases that follow.
        EXPECT_EQ(Paddock7Rows(), 6);
        EXPECT_EQ(Count(QStringLiteral("PdkStats")), 3);
    }
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

// The last argument again selects counting. The first call returns 2 for the ChemRecs rows alone,
// as the master lies outside the mask Ch*. The second really changes data: 1 master row deleted,
// plus 2 chemical and 1 monitoring row whose PdkID becomes NULL, makes 4.
TEST_F(RecordDeletion, NullAllDeletesTheMasterAndDetachesTheRest)
{
    EXPECT_EQ(unDBDelete::DBNullAll(QStringLiteral("pdkstats"), QStringLiteral("Ch*"), QStringLiteral("PdkID"),
                                    QStringLiteral("7"), true),
              2);
    EXPECT_EQ(unDBDelete::DBNullAll(QStringLiteral("PdkStats"), QStringLiteral("PdkStats;ChemRecs;CMonRecs"),
                                    QStringLiteral("PdkID"), QStringLiteral("7"), false),
              4);
    EXPECT_EQ(Count(QStringLiteral("PdkStats"), QStringLiteral("PdkID = 7")), 0);
    EXPECT_EQ(Count(QStringLiteral("ChemRecs"), QStringLiteral("PdkID IS NULL")), 2);
    EXPECT_EQ(Count(QStringLiteral("CMonRecs"), QStringLiteral("PdkID IS NULL")), 1);
    EXPECT_EQ(Count(QStringLiteral("ChemRecs"), QStringLiteral("PdkID = 8")), 1);
}

// The returned 5 is 2 deleted ChemRecs rows plus one detached row each in CMonRecs, fpystats and
// fpystats_Budget. The PdkStats row that could not be changed is not counted and stays, and the
// work done in the other tables is kept.
TEST_F(RecordDeletion, ADatabaseErrorInOneTableIsReportedAndTheOthersGoOn)
{
    // Detaching from ChemRecs leaves PdkStats, whose key cannot become NULL.
    EXPECT_EQ(unDBDelete::DBNullAll(QStringLiteral("ChemRecs"), QStringLiteral("*"), QStringLiteral("PdkID"),
                                    QStringLiteral("7"), false),
              5);
    // An assertion that ends the test, since the next line reads the first trap.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("unDBDelete.DBNullAll.ExecuteDelete()"));
    EXPECT_EQ(Count(QStringLiteral("PdkStats"), QStringLiteral("PdkID = 7")), 1);
    EXPECT_EQ(Count(QStringLiteral("ChemRecs"), QStringLiteral("PdkID = 7")), 0);
    EXPECT_EQ(Count(QStringLiteral("fpystats"), QStringLiteral("PdkID IS NULL")), 1);
}

TEST_F(RecordDeletion, DeleteRecordWithAssociatedDataAsksTwiceAndUndoesOnNo)
{
    // The expected texts name the program as VEK, so the application name has to be set before the
    // first question is built.
    QCoreApplication::setApplicationName(QStringLiteral("VEK"));
    const QString question = QStringLiteral("Delete the Paddock \"North\" and all its associated data?\n\nThis will "
                                            "remove the Paddock from all areas of \nVEK.\n\nDo you wish to proceed?");
    const QString count = QStringLiteral("The number of records that will be removed from \nVEK is \n\n6\n\nDo you "
                                         "wish to proceed?");
    struct Case {
        const char *name;
        QList<int> answers;
        bool result;
        int questions;
        int rowsLeft;
    };
    // The order matters: the first three cases must leave all 6 rows for the next one, and only
    // the last removes them. Cancel counts as No.
    const Case cases[] = {
        {"No to the first question", {VekMessage::mrNo}, false, 1, 6},
        {"Cancel to the first question", {VekMessage::mrCancel}, false, 1, 6},
        {"No to the count puts every row back", {VekMessage::mrYes, VekMessage::mrNo}, false, 2, 6},
        {"Yes to both", {VekMessage::mrYes, VekMessage::mrYes}, true, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        EXPECT_EQ(unDBDelete::DeleteRecordWithAssociatedData(nullptr, QStringLiteral("Paddocks"),
                                                             QStringLiteral("Paddock"), QStringLiteral("North"),
                                                             QStringLiteral("PdkID"), QStringLiteral("7"), false, true),
                  c.result);
        // Ends the test on a wrong number of questions, before the messages are read by index.
        ASSERT_EQ(Shell.Messages.size(), c.questions);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Paddocks"));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
        EXPECT_EQ(Shell.Messages[0].Text, question);
        EXPECT_EQ(Shell.Messages[0].MsgKind, 4);
        EXPECT_EQ(Shell.Messages[0].Alignment, VekMessage::taCenter);
        EXPECT_EQ(Shell.Messages[0].Buttons, VekMessage::TMsgButtons::YesNoCancel);
        if (c.questions > 1) {
            EXPECT_EQ(Shell.Messages[1].Text, count);
        }
        EXPECT_EQ(Paddock7Rows(), c.rowsLeft);
        // Whichever way the dialogue ends, the transaction must be closed, or the next case would
        // start inside it.
        EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    }
    // Nothing left to remove: no count question, and still true. Without Ask nothing is asked at all.
    Shell.Messages.clear();
    // A single answer is queued because the rows went in the last case above: with a count of zero
    // only the first question is put.
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(unDBDelete::DeleteRecordWithAssociatedData(nullptr, QStringLiteral("Paddocks"),
                                                           QStringLiteral("Paddock"), QStringLiteral("North"),
                                                           QStringLiteral("PdkID"), QStringLiteral("7"), false, true));
    EXPECT_EQ(Shell.Messages.size(), 1);
    Shell.Messages.clear();
    EXPECT_TRUE(unDBDelete::DeleteRecordWithAssociatedData(nullptr, QString(), QStringLiteral("Paddock"),
                                                           QStringLiteral("South"), QStringLiteral("PdkID"),
                                                           QStringLiteral("8"), false, false));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("ChemRecs"), QStringLiteral("PdkID = 8")), 0);
}

// Both states of a dataset with unsaved data are tried. The call must return false after one
// message with only an OK button, without reaching the delete question.
TEST_F(RecordDeletion, ARecordBeingEditedIsNotDeleted)
{
    // The query is opened live so that it can be edited, and it holds the one row of paddock 7.
    std::unique_ptr<TovQuery> paddocks =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PdkStats WHERE PdkID = 7"), dbUtil::ooLive);
    for (bool inserting : {false, true}) {
        SCOPED_TRACE(inserting);
        Shell.Messages.clear();
        inserting ? paddocks->Append() : paddocks->Edit();
        EXPECT_FALSE(unDBDelete::DeleteRecordWithAssociatedData(
            paddocks.get(), QStringLiteral("Paddocks"), QStringLiteral("Paddock"), QStringLiteral("North"),
            QStringLiteral("PdkID"), QStringLiteral("7"), false, true));
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral(" "));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirm"));
        EXPECT_EQ(Shell.Messages[0].Text,
                  QStringLiteral("The record you are about to remove is currently being edited.\n\nBefore attempting "
                                 "to remove this record please ensure you're not editing or inserting data."));
        EXPECT_EQ(Shell.Messages[0].MsgKind, 4);
        EXPECT_EQ(Shell.Messages[0].Buttons, VekMessage::TMsgButtons::OK);
        // Drops the pending edit or new row and ends the editing state, which the next pass, the
        // CheckNotEditing call and the final count of 6 all rely on.
        paddocks->Cancel();
    }
    EXPECT_TRUE(unDBDelete::CheckNotEditing(paddocks.get()));
    EXPECT_EQ(Paddock7Rows(), 6);
}

// With no module registered the call does nothing, so the first query stays open. Once registered,
// the module's function supplies the datasets to close; the second query is not among them and
// must stay open.
TEST_F(RecordDeletion, CloseAllMapTablesClosesTheModulesDatasetsWhenThereIsOne)
{
    std::unique_ptr<TovQuery> a = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Farms"));
    std::unique_ptr<TovQuery> b = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PdkStats"));
    unDBDelete::CloseAllMapTables();
    EXPECT_TRUE(a->Active());
    Registry::Entry<unDBDelete::TMapTablesModule>() = [&] { return std::vector<TDataSet *>{a.get()}; };
    unDBDelete::CloseAllMapTables();
    EXPECT_FALSE(a->Active());
    EXPECT_TRUE(b->Active());
}
