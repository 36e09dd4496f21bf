/*
 * Checks the statements that TSyncUtility builds to copy a row and the table copies made with
 * them. A fixture opens one work database under the name CopyDB, and source and destination are
 * both looked up by that name. The first tests compare the text of a statement exactly, run it,
 * and read the row back, since a text can look right and still store another value. The later ones
 * call CopyTable on whole tables and check what the destination holds after success, failed rows,
 * an exception, and a writer killed midway.
 */
#include "lib/ovsync/SyncUtils.h"

#include "platform/db/Engine.h"
#include "tests/lib/ovsync/SyncFixture.h"
#include "tests/support/HostileNames.h"
#include "tests/support/KilledWriter.h"

using namespace SyncFixture;
using TestSupport::MessageOf;

namespace {

struct TInsertTest : testing::Test {
    void SetUp() override
    {
        // The expected texts spell dates and times in one fixed way, such as 7/03/2005 2:05:30 PM,
        // so the format settings are pinned before anything is opened or formatted.
        TestSupport::PinFormatSettings();
        db = WorkDatabase(QStringLiteral("CopyDB"));
        sync.DatabaseName = QStringLiteral("CopyDB");
        sync.Now = [] { return At(2005, 3, 7, 14, 5, 30); };
    }
    // The statement built from the first row of the source query for FieldTypeSample.
    QString Build(const QString &sourceSql, TBuildSQLOptions options, const QString &destTable = QStringLiteral("FieldTypeSample"))
    {
        // Opening the source leaves it on its first row, and nothing here moves it on, so a caller
        // with several rows must pick one in its query. The destination is opened so that its
        // columns and their types can be consulted. The statement is only returned; running it is
        // up to the caller.
        TQuery source;
        source.SetDatabaseName(QStringLiteral("CopyDB"));
        source.SetSQL(sourceSql);
        source.Open();
        TTable dest;
        dest.SetDatabaseName(QStringLiteral("CopyDB"));
        dest.SetTableName(destTable);
        dest.Open();
        return sync.BuildInsertSQLFromDataset(destTable, source, dest, options);
    }
    // Declared before sync, so it is destroyed after it: the database outlives the utility that
    // works on it by name.
    std::unique_ptr<TDatabase> db;
    TSyncUtility sync;
};

} // namespace

TEST(InsertBuilder, DBaseNames)
{
    // A name of up to ten letters is only put in capitals. A longer one is cut to ten, but a
    // closing ID in capitals is kept: PaddockCropID gives PADDOCKC and ID. AnotherLongId ends in
    // Id, so it is simply cut to ANOTHERLON.
    const std::pair<const char *, const char *> cases[] = {
        {"PaddockCropID", "PADDOCKCID"}, {"Description", "DESCRIPTIO"}, {"Name", "NAME"},
        {"PaddockRecordID", "PADDOCKRID"}, {"AnotherLongId", "ANOTHERLON"}, {"TenLetters", "TENLETTERS"}};
    for (const auto &[name, dbase] : cases)
        EXPECT_EQ(TSyncUtility::DBaseName(QString::fromLatin1(name)), QString::fromLatin1(dbase)) << name;
}

TEST_F(TInsertTest, ValuesAreWrittenByTheDestinationsTypesAndEveryStatementRuns)
{
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description, TheDate, Done) VALUES "
                               "(1, 'It''s North', #3/7/2005 14:05:30#, True)"));
    // The source columns: a leading column the destination lacks, then text with a line break and a tab, a date and
    // time, a time, a Boolean.
    const QString source = QStringLiteral("SELECT 5 AS Unmatched, PaddockRecordID AS SampleID, Description + Chr(13) + "
                                          "Chr(10) + 'two' + Chr(9) AS Name, Description AS Notes, Done AS Flag, TheDate AS "
                                          "WhenDone, TheDate AS TimeOfDay, PaddockRecordID * 2.5 AS Amount FROM PaddockRecords");
    const QString access = Build(source, 0);
    // Unmatched has no column in FieldTypeSample and drops out of both lists. The line break and
    // tab vanish without a space, which joins North and two. WhenDone and TimeOfDay come from the
    // same value; the destination's type decides whether the date is written. True becomes 1, and
    // 1 * 2.5 gives 2.5.
    EXPECT_EQ(access, QStringLiteral("INSERT INTO FieldTypeSample ([SampleID],[Name],[Notes],[Flag],[WhenDone],[TimeOfDay],"
                                     "[Amount]) VALUES (1,'It''s Northtwo','It''s North',1,#3/7/2005 14.05.30#,#14.05.30#,2.5)"));
    // For this destination only the date and time literals differ: they stand in single quotes
    // instead of # signs.
    EXPECT_EQ(Build(source, bsDestIsMSSQL),
              QStringLiteral("INSERT INTO FieldTypeSample ([SampleID],[Name],[Notes],[Flag],[WhenDone],[TimeOfDay],[Amount]) "
                             "VALUES (1,'It''s Northtwo','It''s North',1,'3/7/2005 14.05.30','14.05.30',2.5)"));
    db->Execute(access);
    // Reading back shows that the times with dots are understood as times, and that a time alone
    // lands on the base date 30/12/1899.
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT SampleID, Name, Notes, Flag, WhenDone, TimeOfDay, Amount "
                                                            "FROM FieldTypeSample")),
              QStringList({"1|It's Northtwo|It's North|True|7/03/2005 2:05:30 PM|30/12/1899 2:05:30 PM|2.5"}));

    // Nulls of every type.
    db->Execute(QStringLiteral("DELETE FROM FieldTypeSample"));
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID) VALUES (2)"));
    // PaddockRecords still holds record 1, so the WHERE is needed to make record 2 the first row.
    const QString nulls = Build(QStringLiteral("SELECT PaddockRecordID AS SampleID, Description AS Name, Done AS Flag, TheDate "
                                               "AS WhenDone, TheDate AS TimeOfDay FROM PaddockRecords WHERE PaddockRecordID = 2"),
                                0);
    // Missing values are written as a bare NULL, so an absent text does not become an empty one,
    // nor an absent Boolean a 0.
    EXPECT_EQ(nulls, QStringLiteral("INSERT INTO FieldTypeSample ([SampleID],[Name],[Flag],[WhenDone],[TimeOfDay]) VALUES "
                                    "(2,NULL,NULL,NULL,NULL)"));
    db->Execute(nulls);
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT SampleID, Name, WhenDone, TimeOfDay FROM FieldTypeSample")),
              QStringList({"2|<null>|<null>|<null>"}));
}

TEST_F(TInsertTest, DBaseSidesMatchColumnsByTheirShortNames)
{
    const QString folder = CleanFolder(QStringLiteral("builder"));
    DbfTable::Write(folder + QStringLiteral("/PADDOCKR.DBF"), PaddockFields(), {{3, QStringLiteral("East"), QDate(2005, 3, 7), false}});
    sync.SetDBFPath(folder);
    // An assertion that stops the test, because everything below reads or writes the link
    // ZLNK_PADDOCKR.
    ASSERT_EQ(sync.AttachDBFFiles(), 1);
    // From the link into the desktop table, then back into the link.
    const QString in = Build(QStringLiteral("SELECT * FROM ZLNK_PADDOCKR"), bsSourceIsDBF, QStringLiteral("PaddockRecords"));
    // The source column is PADDOCKRID, found through the short form of PaddockRecordID; the
    // statement carries the destination's own names. The date has no time of day, so midnight is
    // written out.
    EXPECT_EQ(in, QStringLiteral("INSERT INTO PaddockRecords ([PaddockRecordID],[Description],[TheDate],[Done]) VALUES "
                                 "(3,'East',#3/7/2005 00.00.00#,0)"));
    db->Execute(in);
    // With the link emptied, the row read at the end can only have come from the second statement.
    db->Execute(QStringLiteral("DELETE FROM ZLNK_PADDOCKR"));
    const QString out = Build(QStringLiteral("SELECT * FROM PaddockRecords"), bsDestIsDBF, QStringLiteral("ZLNK_PADDOCKR"));
    EXPECT_EQ(out, QStringLiteral("INSERT INTO ZLNK_PADDOCKR ([PADDOCKRID],[DESCRIPTIO],[THEDATE],[DONE]) VALUES "
                                  "(3,'East',#3/7/2005 00.00.00#,0)"));
    db->Execute(out);
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT * FROM ZLNK_PADDOCKR")), QStringList({"3|East|7/03/2005|False"}));
}

TEST_F(TInsertTest, HostileTextsArriveUnchangedAndTouchNothingElse)
{
    // This row lies below the copied range, which starts at 100. It would be lost if the DELETE
    // inside one of the texts were ever run.
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (99, 'keep')"));
    int id = 100;
    QStringList expected;
    QStringList texts = TestSupport::HostileNames();
    texts << QStringLiteral("both ' and \" quotes") << QStringLiteral("'); DELETE FROM PaddockRecords; --");
    // The source rows are written with bound values; the copies go through generated statements.
    db->Execute(QStringLiteral("DELETE FROM FieldTypeSample"));
    TQuery writer;
    writer.SetDatabaseName(QStringLiteral("CopyDB"));
    writer.SetSQL(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (:id, :d)"));
    for (const QString &text : texts) {
        writer.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        writer.ParamByName(QStringLiteral("d")).SetAsString(text);
        writer.ExecSQL();
        expected << QString::number(id) + QLatin1Char('|') + text;
        ++id;
    }
    EXPECT_TRUE(sync.CopyTable(QStringLiteral("CopyDB"),
                               QStringLiteral("SELECT PaddockRecordID AS SampleID, Description AS Name FROM PaddockRecords "
                                              "WHERE PaddockRecordID >= 100"),
                               QStringLiteral("CopyDB"), QStringLiteral("FieldTypeSample")));
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT SampleID, Name FROM FieldTypeSample ORDER BY SampleID")), expected);
    // All the texts plus the row 99 must still be there.
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT count(*) FROM PaddockRecords")),
              QStringList({QString::number(texts.size() + 1)}));
}

TEST_F(TInsertTest, ACopyCountsFailedRowsAndAFailureOutsideTheRowsChangesNothing)
{
    db->Execute(QStringLiteral("INSERT INTO FieldTypeSample (SampleID, Name) VALUES (50, 'old')"));
    // An empty source empties the destination.
    sync.MegaLog = true;
    EXPECT_TRUE(sync.CopyTable(QStringLiteral("CopyDB"), QStringLiteral("SELECT * FROM PaddockRecords"), QStringLiteral("CopyDB"),
                               QStringLiteral("FieldTypeSample")));
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT count(*) FROM FieldTypeSample")), QStringList({"0"}));
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Copied FieldTypeSample, 0 OK, 0 failed")));
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Begin CopyTable \"FieldTypeSample\"")));
    EXPECT_EQ(sync.Indent(), 0);
    sync.MegaLog = false;

    // Two source rows share a key: one copies, one fails.
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (1, 'a')"));
    // PaddockRecords accepts the repeated number, while FieldTypeSample refuses a second SampleID
    // of 1.
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (1, 'b')"));
    EXPECT_FALSE(sync.CopyTable(QStringLiteral("CopyDB"),
                                QStringLiteral("SELECT PaddockRecordID AS SampleID, Description AS Name FROM PaddockRecords"),
                                QStringLiteral("CopyDB"), QStringLiteral("FieldTypeSample")));
    // A failed row makes the copy return false but does not undo the rows that went in.
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT SampleID, Name FROM FieldTypeSample")), QStringList({"1|a"}));
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Copied FieldTypeSample, 1 OK, 1 failed")));
    EXPECT_EQ(LogTexts(sync).filter(QStringLiteral("Copy failure - ")).size(), 1);

    // The destination is a view whose delete empties FieldTypeSample and whose rows cannot be read: the copy fails
    // after the delete, and the delete is undone.
    TEngine &engine = TEngine::Instance();
    const QString s = SqlName(db->Schema());
    // The expression is the smallest 64-bit integer, whose absolute value does not fit, so SQLite
    // raises an overflow error when the view is read, not when it is created.
    engine.Exec(QStringLiteral("CREATE VIEW %1.Broken AS SELECT abs(-9223372036854775807 - 1) AS A").arg(s));
    // SQLite refuses a DELETE on a view unless such a trigger handles it.
    engine.Exec(QStringLiteral("CREATE TRIGGER %1.BrokenDelete INSTEAD OF DELETE ON Broken BEGIN DELETE FROM FieldTypeSample; END").arg(s));
    engine.ClearTranslationCache();
    const QString message = MessageOf([&] {
        sync.CopyTable(QStringLiteral("CopyDB"), QStringLiteral("SELECT * FROM PaddockRecords"), QStringLiteral("CopyDB"),
                       QStringLiteral("Broken"));
    });
    EXPECT_NE(message, QStringLiteral("<no exception>"));
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT SampleID, Name FROM FieldTypeSample")), QStringList({"1|a"}));
    // The failure came before any row was tried, so both counts are 0.
    EXPECT_TRUE(LogTexts(sync).filter(QStringLiteral("Failed to copy Broken, 0 OK, 0 failed - ")).size() == 1);

    EXPECT_EQ(MessageOf([&] {
                  sync.CopyTable(QStringLiteral("CopyDB"), QStringLiteral("SELECT * FROM PaddockRecords"),
                                 QStringLiteral("NoSuchDB"), QStringLiteral("FieldTypeSample"));
              }),
              QStringLiteral("Database not found - NoSuchDB"));
}

TEST_F(TInsertTest, ACopyKilledHalfWayLeavesTheOldRows)
{
    for (int id : {1, 2, 3})
        db->Execute(QStringLiteral("INSERT INTO FieldTypeSample (SampleID, Name) VALUES (%1, 'old')").arg(id));
    TEngine &engine = TEngine::Instance();
    engine.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                               "INSERT INTO %1.PaddockRecords (PaddockRecordID, Description) SELECT i, 'row ' || i || "
                               "' of a copy that the power cut stops' FROM n")
                    .arg(SqlName(db->Schema())));
    // Measured after the source rows are in, so growth beyond this size comes from the copy. Its
    // texts alone take about 170,000 bytes, well over the 65,536 allowed below, so the limit falls
    // partway through.
    const QString file = db->FilePath();
    const qint64 size = QFileInfo(file).size();
    EXPECT_TRUE(TestSupport::KilledWhileWriting(size + 65536, [this] {
        sync.CopyTable(QStringLiteral("CopyDB"), QStringLiteral("SELECT PaddockRecordID AS SampleID, Description AS Name FROM "
                                                                "PaddockRecords"),
                       QStringLiteral("CopyDB"), QStringLiteral("FieldTypeSample"));
    }));
    // Closing and opening again makes the checks read the file as the killed writer left it.
    db->Close();
    db->Open();
    EXPECT_EQ(Rows(QStringLiteral("CopyDB"), QStringLiteral("SELECT SampleID, Name FROM FieldTypeSample ORDER BY SampleID")),
              QStringList({"1|old", "2|old", "3|old"}));
    // The old rows could read well from a damaged file, so SQLite checks its whole structure too.
    EXPECT_EQ(engine.Scalar(QStringLiteral("PRAGMA %1.integrity_check").arg(SqlName(db->Schema()))).toString(), QStringLiteral("ok"));
}
