// Statements over all registered tables, obsolete tables, table and record copies, values over tables and
// snapshots.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/db/Savepoints.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

namespace {

// Exercises the dbUtil functions that delete, update, copy, aggregate and restore rows, using a
// small set of farms that the fixture inserts before each test. SetUp registers table names in
// TableList and gives farms 5 and 6 a row each in Farms, PdkStats and fpystats; the tests run a
// function and read the tables back through Count and Scalar. Some functions report an error in
// Shell.Traps and others throw, so the tests check whichever way applies. The lists of registered
// tables are cached outside the fixture, which is why they are cleared around each test.
class BulkTables : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // A list cached by an earlier test in the same process would hide the names inserted
        // below.
        dbUtil::ClearTableListCaches();
        // Registered: two tables with FarmID, three record tables, and a "z" table that is never used.
        for (const char *name : {"Farms", "PdkStats", "ChemRecs", "CMonRecs", "FertRecs", "ZDDFInfo"})
            dbUtil::ExecQueriesSQL(
                QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(name)));
        // Farm 5 is named 'F5' and owns paddock 50; farm 6 is 'F6' with paddock 60. Later tests
        // rely on these numbers, for example on PdkID 50 as the existing PdkStats row of farm 5.
        for (int farm : {5, 6}) {
            Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (%1, 1, 'F%1')").arg(farm));
            Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (%1, %2, 'P%1')")
                     .arg(farm * 10)
                     .arg(farm));
            // fpystats has FarmID too but is not registered.
            Exec(QStringLiteral("INSERT INTO fpystats (PdkID, FarmID, [Year]) VALUES (%1, %2, '2024')")
                     .arg(farm * 10)
                     .arg(farm));
        }
    }
    void TearDown() override
    {
        // The names registered here must not stay cached for the next test.
        dbUtil::ClearTableListCaches();
        TVekDataFixture::TearDown();
    }

    // Runs an INSERT whose :ID and :URI are bound (a URI of any content).
    void InsertWithURI(const QString &sql, int id, const QString &uri)
    {
        TovQuery query;
        query.SetDatabaseName(QStringLiteral("VekLocal"));
        query.SetSQL(sql);
        // Both parameters are set unconditionally, so the statement passed in has to name :ID and
        // :URI.
        query.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        query.ParamByName(QStringLiteral("URI")).SetAsString(uri);
        query.ExecSQL();
    }
    // :ID stands twice in the statement, as the key and in the name, so farm 101 is called 'F101'.
    void InsertFarm(int id, const QString &uri)
    {
        InsertWithURI(
            QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm, URI) VALUES (:ID, 1, 'F' & :ID, :URI)"), id,
            uri);
    }
    // The id goes into JobNo; ChemRecs numbers its own key, AutoRecID.
    void InsertRecord(int jobNo, const QString &uri)
    {
        InsertWithURI(QStringLiteral("INSERT INTO ChemRecs (JobNo, URI) VALUES (:ID, :URI)"), jobNo, uri);
    }

    // Table and condition are pasted into the statement as text, so callers pass literal SQL.
    // Without a condition the whole table is counted.
    int Count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where).toInt();
    }
};

} // namespace

TEST_F(BulkTables, DeleteFromAllTablesTouchesOnlyRegisteredTablesWithTheField)
{
    EXPECT_TRUE(dbUtil::DeleteFromAllTables(QStringLiteral("FarmID"), 5, QString(), QVariant()));
    EXPECT_EQ(Count(QStringLiteral("Farms")), 1);
    // A count of 1 alone would also hold if the wrong farm had been deleted, so the survivor is
    // checked by its number.
    EXPECT_EQ(Count(QStringLiteral("Farms"), QStringLiteral("FarmID = 6")), 1);
    EXPECT_EQ(Count(QStringLiteral("PdkStats")), 1);
    EXPECT_EQ(Count(QStringLiteral("PdkStats"), QStringLiteral("FarmID = 6")), 1);
    EXPECT_EQ(Count(QStringLiteral("fpystats")), 2) << "an unregistered table is never touched";

    // An excluded table is skipped (names compare without regard to case).
    EXPECT_TRUE(
        dbUtil::DeleteFromAllTables(QStringLiteral("farmid"), 6, QString(), QVariantList{QStringLiteral("PDKSTATS")}));
    // Farm 6 was the last row of Farms, so that table is now empty, while PdkStats keeps its row
    // for farm 6 because the exclusion list names it in capitals.
    EXPECT_EQ(Count(QStringLiteral("Farms")), 0);
    EXPECT_EQ(Count(QStringLiteral("PdkStats")), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(BulkTables, TablesStartingWithZAreNeverRegisteredNorTouched)
{
    Exec(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (40000)"));
    // The rows are counted after the insert instead of being taken as 1, so the comparison below
    // holds whatever else the table contains.
    const int rows = Count(QStringLiteral("ZDDFInfo"));
    // SetUp did put ZDDFInfo into TableList, so it is RegisteredTables that filters the name out.
    // The check for Farms after it shows that the list is not simply empty.
    EXPECT_FALSE(dbUtil::RegisteredTables(false).contains(QStringLiteral("ZDDFInfo"), Qt::CaseInsensitive));
    EXPECT_TRUE(dbUtil::RegisteredTables(false).contains(QStringLiteral("Farms")));
    EXPECT_TRUE(dbUtil::DeleteFromAllTables(QStringLiteral("VersionDate"), 40000.0, QString(), QVariant()));
    EXPECT_EQ(Count(QStringLiteral("ZDDFInfo")), rows);
}

TEST_F(BulkTables, KeyValuesAreBoundNeverPasted)
{
    // Text keys of every awkward kind match only their own row, and nothing else of the statement changes.
    const QStringList keys = {QStringLiteral("1); DROP TABLE PdkStats; --"), QStringLiteral("'50%'"),
                              QStringLiteral("50%"), QStringLiteral("O'Brien \"North\""), QStringLiteral("%s :p")};
    // The keys get JobNo 100 to 104, one row each, so the number of rows left tells how many keys
    // have matched.
    for (int i = 0; i < keys.size(); ++i)
        InsertRecord(100 + i, keys[i]);
    for (int i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_TRUE(dbUtil::DeleteFromAllTables(QStringLiteral("URI"), keys[i], QString(), QVariant()));
        // With five keys the counts run 4, 3, 2, 1, 0. A key that matched nothing would leave one
        // row too many, and a key read as a pattern or as SQL could take several at once.
        EXPECT_EQ(Count(QStringLiteral("ChemRecs")), keys.size() - i - 1);
    }
    // The first key contains the text of a DROP TABLE for PdkStats. Had it been run as SQL, this
    // count would fail.
    EXPECT_EQ(Count(QStringLiteral("PdkStats")), 2);
    // A text where a number is expected matches nothing instead of widening the condition.
    EXPECT_TRUE(
        dbUtil::DeleteFromAllTables(QStringLiteral("FarmID"), QStringLiteral("5 OR 1=1"), QString(), QVariant()));
    // Pasted into the statement, the text would read FarmID = 5 OR 1=1 and empty the table; bound
    // as one value it equals no farm number.
    EXPECT_EQ(Count(QStringLiteral("Farms")), 2);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(BulkTables, PatternsTakeTheTableNameAndKeepPercentSignsAsTheyStand)
{
    // Farm 100 is the row to be changed. Farm 101 is the control: its URI would match '50%' as
    // well if the percent sign were read as a wildcard.
    InsertFarm(100, QStringLiteral("50%"));
    InsertFarm(101, QStringLiteral("50x"));
    // "%s" is the table name; a '%' inside a quoted value is no format directive.
    EXPECT_TRUE(dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"),
                                        QStringLiteral("SET Farm = '%s 10%' WHERE URI = '50%'"),
                                        QVariantList{QStringLiteral("URI"), QStringLiteral("Farm")}, QVariant(), true,
                                        nullptr, QString(), false, false));
    // In Farms the pattern '%s 10%' becomes 'Farms 10%': the table name replaces %s and the last
    // percent sign stays.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 100")), QStringLiteral("Farms 10%"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 101")), QStringLiteral("F101"));
    // A list of field names qualifies only tables having every one of them.
    EXPECT_TRUE(dbUtil::SQLOperateOnAll(QStringLiteral("DELETE FROM"), QStringLiteral("WHERE FarmID = 6"),
                                        QVariantList{QStringLiteral("FarmID"), QStringLiteral("Farm")}, QVariant(),
                                        true, nullptr, QString(), false, false));
    // Farms has both FarmID and Farm and loses its row. PdkStats has FarmID but no Farm, so it
    // does not qualify and the next check still finds its row.
    EXPECT_EQ(Count(QStringLiteral("Farms"), QStringLiteral("FarmID = 6")), 0);
    EXPECT_EQ(Count(QStringLiteral("PdkStats"), QStringLiteral("FarmID = 6")), 1);
    // A wildcard pattern narrows the tables by name.
    EXPECT_TRUE(dbUtil::SQLOperateOnAllWildCard(QStringLiteral("DELETE FROM"), QStringLiteral("WHERE FarmID = 5"),
                                                QStringLiteral("Pdk*"), QStringLiteral("FarmID"), QVariant(), true,
                                                nullptr, QString(), false, false));
    // Both tables have FarmID, so it is the pattern Pdk* alone that separates them: PdkStats
    // matches and Farms keeps farm 5.
    EXPECT_EQ(Count(QStringLiteral("PdkStats"), QStringLiteral("FarmID = 5")), 0);
    EXPECT_EQ(Count(QStringLiteral("Farms"), QStringLiteral("FarmID = 5")), 1);
}

TEST_F(BulkTables, AnErrorInTheThirdTableUndoesTheFirstTwoAndNamesTableAndSQL)
{
    // ChemRecs, CMonRecs and PdkStats carry PdkID in that order; PdkStats' key cannot become NULL.
    for (const char *table : {"ChemRecs", "CMonRecs"})
        Exec(QStringLiteral("INSERT INTO %1 (PdkID, JobNo) VALUES (50, 1)").arg(QLatin1String(table)));
    // PdkID 50 exists in PdkStats from SetUp and in the two tables filled above. Their updates can
    // succeed, which gives the rollback something to undo when PdkStats refuses the NULL.
    const QString suffix = QStringLiteral("SET PdkID = NULL WHERE PdkID = 50");
    // The two passes differ in how the error is labelled. With no context the function names
    // itself as the routine; with one, the context becomes the routine and the function's own name
    // moves to the first line of the message. The second pass can use the same rows because the
    // first was rolled back.
    for (const QString &context : {QString(), QStringLiteral("Paddocks.Delete()")}) {
        SCOPED_TRACE(context.toStdString());
        // Traps accumulate, and the check below expects exactly one for this pass.
        Shell.Traps.clear();
        EXPECT_FALSE(dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"), suffix, QStringLiteral("PdkID"), QVariant(),
                                             true, nullptr, context, false, false));
        // The rows would no longer be found under 50 if their update to NULL had been kept.
        EXPECT_EQ(Count(QStringLiteral("ChemRecs"), QStringLiteral("PdkID = 50")), 1);
        EXPECT_EQ(Count(QStringLiteral("CMonRecs"), QStringLiteral("PdkID = 50")), 1);
        // An ASSERT, because the lines after it index the first trap.
        ASSERT_EQ(Shell.Traps.size(), 1);
        // The expected header repeats the failing table and both halves of the statement, with CR
        // LF line ends and a blank line before the engine's text.
        const QString details = QStringLiteral("\r\nTable : \"PdkStats\"\r\nBefore Table SQL : \"UPDATE\"\r\n"
                                               "After Table SQL : \"") +
                                suffix + QStringLiteral("\"\r\n\r\n");
        if (context.isEmpty()) {
            EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.SQLOperateOnAllWildCard()"));
            EXPECT_TRUE(Shell.Traps[0].Message.startsWith(details)) << Shell.Traps[0].Message.toStdString();
        } else {
            EXPECT_EQ(Shell.Traps[0].Routine, context);
            EXPECT_TRUE(Shell.Traps[0].Message.startsWith(
                QStringLiteral("dbUtil.SQLOperateOnAllWildCard() details ...\r\n") + details))
                << Shell.Traps[0].Message.toStdString();
        }
        // The engine's wording is not compared, just its presence: the message has to be more than
        // ten characters longer than the header.
        EXPECT_GT(Shell.Traps[0].Message.size(), details.size() + 10) << "the engine's own message follows";
    }
    // A transaction left open after the failure would take in the work of later statements.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(BulkTables, DeletesOverAllTablesGoToTheEditDeleteLog)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    // Marks FarmID as the key field of Farms, which is the value expected under OldKeyValues
    // below.
    dbUtil::ExecQueriesSQL(
        QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES ('Farms', 'FarmID', 0, -1)"));
    // Recording has to be on before the delete runs, or there would be no log rows to read.
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    EXPECT_TRUE(dbUtil::DeleteFromAllTables(QStringLiteral("FarmID"), 5, QString(), QVariant()));
    // The entry for farm 5 reads 'Farms|5|D': the table, the key value of the deleted row, and D
    // for a delete.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TableName & '|' & OldKeyValues & '|' & EditOrDelete FROM EditDelete "
                                    "WHERE TableName = 'Farms'")),
              QStringLiteral("Farms|5|D"));
    // PdkStats held one row for farm 5, so it adds one entry of its own.
    EXPECT_EQ(Count(QStringLiteral("EditDelete"), QStringLiteral("TableName = 'PdkStats'")), 1);
    // The log object and the configuration outlive the test, so both are released here. The checks
    // above are EXPECTs, which lets a mismatch still reach this cleanup.
    EditOrDelete::FreeEditOrDelete();
    ConfigFiler::FinaliseConfigFiler();
}

TEST_F(BulkTables, RemoveUnlistedTablesKeepsRegisteredNamesAndDropsObsoleteTables)
{
    // The number pins the list: whoever adds or removes an obsolete name has to change it here
    // too.
    ASSERT_EQ(dbUtil::ObsoleteTables().size(), 28);
    // Obsolete tables as an old version left them: one made by copying, one schema-processor table.
    for (const char *name : {"Machines", "ZDDFQueryInfo"}) {
        // The copy takes over both farms, so each of the two tables starts with two rows.
        std::unique_ptr<TovQuery> source = dbUtil::OpenQuery(QStringLiteral("SELECT FarmID, Farm FROM Farms"));
        dbUtil::CopyTable(source.get(), QLatin1String(name), Global::TVekAlias::VEK);
    }
    // Without this check the later test for a missing Machines table would pass even if the copy
    // had never been made.
    ASSERT_EQ(Count(QStringLiteral("Machines")), 2);
    {
        std::unique_ptr<TovQuery> source = dbUtil::OpenQuery(QStringLiteral("SELECT FarmID, Farm FROM Farms"));
        dbUtil::CopyTable(source.get(), QStringLiteral("WeatherStations"), Global::TVekAlias::VEK);
    }
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('WeatherStations')"));
    // TableList has just changed, so a list cached before the insert would not know
    // WeatherStations.
    dbUtil::ClearTableListCaches();
    QStringList names = {QStringLiteral("farms"), QStringLiteral("Machines"), QStringLiteral("fpystats"),
                         QStringLiteral("PDKSTATS"), QStringLiteral("ZDDFInfo")};
    // Of the five names farms and PDKSTATS remain, in the caller's spelling and order. Machines
    // and fpystats are not registered, and ZDDFInfo falls to the rule about names starting with Z.
    dbUtil::RemoveUnlistedTables(names, false);
    EXPECT_EQ(names, (QStringList{QStringLiteral("farms"), QStringLiteral("PDKSTATS")}));
    // Machines is gone from the database as well as from the list. fpystats, by contrast, loses
    // just its place in the list.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Machines'")),
              QStringLiteral("0"));
    // The copied Z table stays in the database with both its rows, unlike Machines.
    EXPECT_EQ(Count(QStringLiteral("ZDDFQueryInfo")), 2);
    // A table of an obsolete name that the table list registers stays.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'WeatherStations'")),
              QStringLiteral("1"));
    // The mapping list is its own.
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO MappingTableList (TableName) VALUES ('fpystats')"));
    // With the flag true the names are compared with MappingTableList, so farms now drops out
    // although TableList has it, and fpystats stays.
    names = QStringList{QStringLiteral("farms"), QStringLiteral("fpystats")};
    dbUtil::RemoveUnlistedTables(names, true);
    EXPECT_EQ(names, QStringList{QStringLiteral("fpystats")});
}

TEST_F(BulkTables, SQLOperateOnTableCommitsOrRaisesAfterRollingBack)
{
    // For a single named table success means the change is committed; farm 6 is the one row left.
    EXPECT_TRUE(dbUtil::SQLOperateOnTable(QStringLiteral("DELETE FROM"), QStringLiteral("WHERE FarmID = 5"),
                                          QStringLiteral("Farms")));
    EXPECT_EQ(Count(QStringLiteral("Farms")), 1);
    // An error is thrown to the caller here, where SQLOperateOnAll returns false and records a
    // trap.
    EXPECT_THROW(dbUtil::SQLOperateOnTable(QStringLiteral("DELETE FROM"), QStringLiteral("WHERE NoSuchField = 5"),
                                           QStringLiteral("Farms")),
                 Exception);
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    EXPECT_EQ(Count(QStringLiteral("Farms")), 1);
}

TEST_F(BulkTables, CopyTableRecreatesTheTableWithEveryFieldType)
{
    // The date literal is read month first, so #3/4/2024# is 4 March. A time of 0.25 is a quarter
    // of a day, or 06:00, and True is stored as -1. The doubled quote gives the name A'b.
    Exec(QStringLiteral("INSERT INTO FieldTypeSample (Name, Notes, SmallNumber, LongNumber, Amount, Flag, WhenDone, "
                        "TimeOfDay) VALUES ('A''b', 'long text', 7, 123456, 2.5, True, #3/4/2024#, 0.25)"),
         QStringLiteral("VekWorkLocal"));
    std::unique_ptr<TovQuery> source = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM FieldTypeSample"));
    // Closed on purpose: CopyTable must cope with an inactive source and leave it inactive
    // afterwards.
    source->Close();
    dbUtil::CopyTable(source.get(), QStringLiteral("SampleCopy"), Global::TVekAlias::VEKWork);
    EXPECT_FALSE(source->Active()) << "the source keeps its state";
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Every value by its type, the counter's number too.
    const QString values = QStringLiteral("SELECT SampleID & '|' & Name & '|' & Notes & '|' & SmallNumber & '|' & "
                                          "LongNumber & '|' & Amount & '|' & Flag & '|' & Format(WhenDone, "
                                          "'d/m/yyyy') & '|' & Format(TimeOfDay, 'hh:nn') FROM ");
    // The same expression is run over both tables, so one comparison covers each of the joined
    // fields, including the number in SampleID.
    const QString copied = Scalar(values + QStringLiteral("SampleCopy"), QStringLiteral("VekWorkLocal"));
    EXPECT_EQ(copied, Scalar(values + QStringLiteral("FieldTypeSample"), QStringLiteral("VekWorkLocal")));
    // Comparing copy and source would miss a value that both read wrongly, so the text is also
    // checked against fixed values. SampleID comes first and is left out by looking at the end
    // alone.
    EXPECT_TRUE(copied.endsWith(QStringLiteral("|A'b|long text|7|123456|2.5|-1|4/3/2024|06:00")))
        << copied.toStdString();
    // Copying again replaces the table; a failure goes to the error trap.
    dbUtil::CopyTable(source.get(), QStringLiteral("SampleCopy"), Global::TVekAlias::VEKWork);
    // Appending to the earlier copy would give 2 rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SampleCopy"), QStringLiteral("VekWorkLocal")),
              QStringLiteral("1"));
    // The query names a table that does not exist, so the failure arises from reading the source;
    // the call returns normally and the error appears as a trap.
    std::unique_ptr<TovQuery> broken = std::make_unique<TovQuery>();
    broken->SetDatabaseName(QStringLiteral("VekLocal"));
    broken->SetSQL(QStringLiteral("SELECT * FROM NoSuchTable"));
    dbUtil::CopyTable(broken.get(), QStringLiteral("SampleCopy2"), Global::TVekAlias::VEK);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.CopyTable() Failed"));
}

TEST_F(BulkTables, CopyRecordsGivesNewGUIDsAndNumbersAndSkipsExcludedFields)
{
    // Recognisable markers in the source row show afterwards whether a field was copied or given a
    // new value.
    Exec(QStringLiteral("UPDATE Farms SET GUID = '{OLD}', RemoteGUID = '{R}', ServerGUID = '{S}', NearestTown = "
                        "'Town' WHERE FarmID = 5"));
    // The first two fields are put into the Version flags; the last two tell whether RemoteGUID
    // and ServerGUID must differ from the source row.
    struct Case {
        bool remoteActive;
        int remoteMode;
        bool newRemote;
        bool newServer;
    };
    // RemoteGUID is renewed in mode 1 and ServerGUID in mode 2, both with remote active. With
    // remote inactive, or in mode 0, the two are copied as they stand.
    const Case cases[] = {
        {false, 1, false, false}, {true, 1, true, false}, {true, 2, false, true}, {true, 0, false, false}};
    // Each pass selects farm 5 under a new number, giving farms 200 to 203 without a clash of
    // keys.
    int id = 200;
    for (const Case &c : cases) {
        SCOPED_TRACE(id);
        Version::Flags().RemoteActive = c.remoteActive;
        Version::Flags().RemoteMode = c.remoteMode;
        // The target condition matches no farm, so the copy is an added row. The exclusion list
        // shows that spaces and case are ignored and that a name outside the selected fields does
        // no harm.
        dbUtil::CopyRecords(QString(),
                            QStringLiteral("SELECT %1 AS FarmID, ClientID, Farm, NearestTown, GUID, RemoteGUID, "
                                           "ServerGUID FROM Farms WHERE FarmID = 5")
                                .arg(id),
                            0, QStringLiteral("VekLocal"), QStringLiteral("SELECT * FROM Farms WHERE FarmID = -1"), 0,
                            QStringLiteral(" nearesttown , Pellmarsh"));
        const QString where = QStringLiteral("FarmID = %1").arg(id);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE ") + where), QStringLiteral("F5"));
        // Scalar shows a NULL as the text <null>; the source had 'Town' here, so the field was
        // skipped.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT NearestTown FROM Farms WHERE ") + where), QStringLiteral("<null>"));
        const QString guid = Scalar(QStringLiteral("SELECT GUID FROM Farms WHERE ") + where);
        EXPECT_NE(guid, QStringLiteral("{OLD}"));
        // 36 characters of a hyphenated GUID plus the two braces make 38.
        EXPECT_EQ(guid.size(), 38);
        // The inequality gives a bool that is compared with the expected one, so a wrongly renewed
        // value fails just as a wrongly kept one does.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT RemoteGUID FROM Farms WHERE ") + where) != QStringLiteral("{R}"),
                  c.newRemote);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ServerGUID FROM Farms WHERE ") + where) != QStringLiteral("{S}"),
                  c.newServer);
        ++id;
    }
    // The flags are global and outlast the test, so they are switched off again here.
    Version::Flags().RemoteActive = false;
    Version::Flags().RemoteMode = 0;

    // An auto-increment key is never copied: the copy gets its own number.
    Exec(QStringLiteral("INSERT INTO ChemRecs (JobNo, PdkID, Area) VALUES (77, 3, 1.5)"));
    const QString first = Scalar(QStringLiteral("SELECT AutoRecID FROM ChemRecs WHERE JobNo = 77"));
    dbUtil::CopyRecords(QString(), QStringLiteral("SELECT * FROM ChemRecs WHERE JobNo = 77"), 0, QString(),
                        QStringLiteral("SELECT * FROM ChemRecs WHERE JobNo = -1"), 0, QString());
    // Source and copy both carry Area 1.5, and the check below finds the source's number once, so
    // the copy has another.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE JobNo = 77 AND Area = 1.5")),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE AutoRecID = ") + first), QStringLiteral("1"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // An unknown database name is reported through the trap and not thrown.
    dbUtil::CopyRecords(QStringLiteral("Elsewhere"), QStringLiteral("SELECT * FROM Farms"), 0, QString(),
                        QStringLiteral("SELECT * FROM Farms"), 0, QString());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.CopyRecords()"));
    EXPECT_EQ(Shell.Traps[0].Message, QStringLiteral("Unsupported Database Name \"Elsewhere\""));
}

TEST_F(BulkTables, GetValueFromTableListAggregates)
{
    // Sums of Area for paddock 1: ChemRecs 1, CropRecs NULL (no rows), FertRecs 2.
    Exec(QStringLiteral("INSERT INTO ChemRecs (PdkID, Area) VALUES (1, 1)"));
    Exec(QStringLiteral("INSERT INTO FertRecs (PdkID, Area) VALUES (1, 2)"));
    // CropRecs stands in the middle so that a sum meets its NULL after a value has already been
    // added.
    const QVariantList sums = {QStringLiteral("ChemRecs"), QStringLiteral("CropRecs"), QStringLiteral("FertRecs")};
    struct Case {
        const char *name;
        int kind;
        const char *expression;
        bool skipNulls;
        QVariant expected;
    };
    // Default is 10 throughout. Kind 0 gives 10 + 1 + 2 = 13 when the NULL is skipped, and falls
    // back to 10 when it is not. Minimum and maximum look at 1 and 2 alone, otherwise the maximum
    // would be 10.
    const Case cases[] = {
        {"a sum meeting a NULL is NULL, so Default", 0, "Sum(Area)", false, 10},
        {"a sum without the NULL starts from Default", 0, "Sum(Area)", true, 13.0},
        {"kind 3 sums too", 3, "Sum(Area)", true, 13.0},
        {"minimum ignores Default", 1, "Sum(Area)", true, 1.0},
        {"maximum", 2, "Sum(Area)", true, 2.0},
        {"first value", 4, "Sum(Area)", true, 1.0},
        {"an unknown kind keeps Default", 7, "Sum(Area)", true, 10},
        {"no rows at all: Default", 1, "Area", false, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariant result;
        // Sum over no rows still returns one row holding NULL, while a plain field returns no row.
        // The last case needs the latter, so it asks for paddock 99, which has no records.
        const QString condition = QString::fromLatin1(c.expression) == u"Area" ? QStringLiteral("WHERE PdkID = 99")
                                                                               : QStringLiteral("WHERE PdkID = 1");
        dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, sums, c.kind, QString::fromLatin1(c.expression),
                                      condition, c.skipNulls, 10, true, result);
        // Compared as numbers, because the expected values mix integer and floating-point
        // variants.
        EXPECT_EQ(result.toDouble(), c.expected.toDouble());
    }
    // The first value may be NULL: then Default stands, unless NULLs are skipped.
    const QVariantList nullFirst = {QStringLiteral("CropRecs"), QStringLiteral("ChemRecs")};
    // CropRecs now comes first: its NULL ends in Default 10, or, when skipped, the search goes on
    // to ChemRecs and finds 1.
    for (bool skip : {false, true}) {
        QVariant first;
        dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, nullFirst, 4, QStringLiteral("Sum(Area)"),
                                      QStringLiteral("WHERE PdkID = 1"), skip, 10, true, first);
        EXPECT_EQ(first.toDouble(), skip ? 1.0 : 10.0);
    }
    QVariant result;
    // A single name in place of a list is an error, and the result is then 0, not the Default of
    // 10.
    dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, QStringLiteral("ChemRecs"), 0, QStringLiteral("Area"),
                                  QString(), false, 10, true, result);
    EXPECT_EQ(result, QVariant(0));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Message,
              QStringLiteral("dbUtil.GetValueFromTableList() - ATableList not a variant array"));
    // The argument before the result is false here and true in the calls above; this error is
    // thrown and leaves the earlier result of 0 untouched.
    EXPECT_THROW(dbUtil::GetValueFromTableList(Global::TVekAlias::VEKMaster, sums, 0, QStringLiteral("Area"), QString(),
                                               false, 10, false, result),
                 Exception);
    EXPECT_EQ(result, QVariant(0));
}

TEST_F(BulkTables, GetValueFromDBReadsAnyDatabaseAndKeepsTheDefaultOnErrors)
{
    Exec(QStringLiteral("INSERT INTO FieldTypeSample (Name) VALUES ('Work row')"), QStringLiteral("VekWorkLocal"));
    QVariant result;
    // With an empty expression the named field itself is read.
    dbUtil::GetValueFromDB(QStringLiteral("VEKWork"), QStringLiteral("FieldTypeSample"), QString(),
                           QStringLiteral("Name"), QString(), QStringLiteral("none"), result);
    EXPECT_EQ(result.toString(), QStringLiteral("Work row"));
    // The highest FarmID is 6, so the expression gives 12 under the name Twice. An empty database
    // name reads the main database.
    dbUtil::GetValueFromDB(QString(), QStringLiteral("Farms"), QStringLiteral("Max(FarmID) * 2"),
                           QStringLiteral("Twice"), QStringLiteral("ClientID = 1"), -1, result);
    EXPECT_EQ(result.toInt(), 12);
    dbUtil::GetValueFromDB(QString(), QStringLiteral("Farms"), QString(), QStringLiteral("NearestTown"),
                           QStringLiteral("FarmID = 5"), QStringLiteral("none"), result);
    EXPECT_EQ(result.toString(), QStringLiteral("none")) << "a NULL keeps the default";
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // The result still holds 'none' from the call before, so the 3 shows that Default is assigned
    // on an error too.
    dbUtil::GetValueFromDB(QString(), QStringLiteral("NoSuchTable"), QString(), QStringLiteral("X"), QString(), 3,
                           result);
    EXPECT_EQ(result.toInt(), 3);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.GetValueFromDB()"));
}

TEST_F(BulkTables, SnapshotsPutRowsBack)
{
    // The same steps run against both databases, each with two rows that the condition selects.
    for (Global::TVekAlias alias : {Global::TVekAlias::VEK, Global::TVekAlias::VEKWork}) {
        SCOPED_TRACE(int(alias));
        const QString db =
            alias == Global::TVekAlias::VEK ? QStringLiteral("VekLocal") : QStringLiteral("VekWorkLocal");
        const QString table =
            alias == Global::TVekAlias::VEK ? QStringLiteral("Farms") : QStringLiteral("FieldTypeSample");
        const QString where =
            alias == Global::TVekAlias::VEK ? QStringLiteral("ClientID = 1") : QStringLiteral("SmallNumber = 1");
        // Farms already has its two rows from SetUp; the work table needs two of its own.
        if (alias == Global::TVekAlias::VEKWork)
            for (const char *name : {"one", "two"})
                Exec(QStringLiteral("INSERT INTO FieldTypeSample (Name, SmallNumber, WhenDone) VALUES ('%1', 1, "
                                    "#1/2/2020#)")
                         .arg(QLatin1String(name)),
                     db);
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where;
        dbUtil::TDatasetSnapshot snapshot;
        dbUtil::TakeDatasetSnapshot(snapshot, alias, table, where);
        // The snapshot is a list with one element per row.
        ASSERT_EQ(snapshot.toList().size(), 2);
        // The whole table is emptied, so the rows counted next can come from the snapshot alone.
        Exec(QStringLiteral("DELETE FROM ") + table, db);
        dbUtil::RestoreDatasetSnapshot(snapshot, alias, table, where);
        EXPECT_EQ(Scalar(rows, db), QStringLiteral("2"));

        // A snapshot of nothing clears what the condition selects.
        dbUtil::TakeDatasetSnapshot(snapshot, alias, table, QStringLiteral("1 = 0"));
        // Empty and null differ: an empty list records that there were no rows, and restoring it
        // deletes the current ones, while a null value is ignored.
        ASSERT_FALSE(snapshot.isNull());
        EXPECT_TRUE(snapshot.toList().isEmpty());
        dbUtil::RestoreDatasetSnapshot(snapshot, alias, table, where);
        EXPECT_EQ(Scalar(rows, db), QStringLiteral("0"));
        // A null snapshot does nothing.
        dbUtil::RestoreDatasetSnapshot(QVariant(), alias, table, QStringLiteral("1 = 1"));
    }
    EXPECT_EQ(Count(QStringLiteral("Farms")), 0);
    dbUtil::TDatasetSnapshot snapshot;
    EXPECT_THROW(dbUtil::TakeDatasetSnapshot(snapshot, Global::TVekAlias::VEKClientsAndBudgets,
                                             QStringLiteral("Config"), QStringLiteral("1 = 1")),
                 EDatabaseError);
    // The list passed is empty but not null, since a null snapshot would not show that the alias
    // is refused.
    EXPECT_THROW(dbUtil::RestoreDatasetSnapshot(QVariantList{}, Global::TVekAlias::VEKMaster, QStringLiteral("Config"),
                                                QStringLiteral("1 = 1")),
                 EDatabaseError);
}

TEST_F(BulkTables, ASnapshotRestoreThatFailsHalfWayLeavesTheRowsAsTheyWere)
{
    dbUtil::TDatasetSnapshot snapshot;
    dbUtil::TakeDatasetSnapshot(snapshot, Global::TVekAlias::VEK, QStringLiteral("Farms"),
                                QStringLiteral("ClientID = 1"));
    ASSERT_EQ(snapshot.toList().size(), 2);
    // Farm 5 moves to another client: putting the snapshot back would give two farms 5.
    Exec(QStringLiteral("UPDATE Farms SET ClientID = 2, Farm = 'moved' WHERE FarmID = 5"));
    // A marker for the rollback: restoring has to remove farm 6 before putting rows back, and a
    // half-finished restore would leave it missing or named 'F6' again.
    Exec(QStringLiteral("UPDATE Farms SET Farm = 'edited' WHERE FarmID = 6"));
    EXPECT_THROW(dbUtil::RestoreDatasetSnapshot(snapshot, Global::TVekAlias::VEK, QStringLiteral("Farms"),
                                                QStringLiteral("ClientID = 1")),
                 Exception);
    // Still 'edited', so the removal was undone together with the failed insert of farm 5.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 6")), QStringLiteral("edited"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 5")), QStringLiteral("moved"));
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

namespace {

// A savepoint undoes its own work alone: the caller's rows before and after it stay, nested ones unwind innermost
// first, and without a caller's transaction the work has one of its own.
TEST_F(BulkTables, SavepointsUndoOnlyTheirOwnWork)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Numbers from 101 up stay clear of farms 5 and 6, which lets the final count select them by
    // FarmID > 100.
    const auto farm = [this](int ID) {
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (%1, 1, 'S%1')").arg(ID));
    };
    // Thrown after an insert in each use, so there is work to undo.
    const auto fail = [] { throw EDatabaseError(QStringLiteral("injected")); };

    // No transaction is open here, so RunInSavepoint has to begin one and, on the exception, roll
    // it back and close it before passing the exception on.
    EXPECT_THROW(dbUtil::RunInSavepoint(db, [&] {
                     farm(101);
                     fail();
                 }),
                 EDatabaseError);
    EXPECT_FALSE(db->InTransaction());
    dbUtil::RunInSavepoint(db, [&] { farm(102); });
    EXPECT_FALSE(db->InTransaction());

    db->StartTransaction();
    farm(103);
    // The inner savepoint with farm 105 completes, yet its work belongs to the outer one and goes
    // with it; farm 103, inserted before, stays.
    EXPECT_THROW(dbUtil::RunInSavepoint(db, [&] {
                     farm(104);
                     dbUtil::RunInSavepoint(db, [&] { farm(105); });
                     fail();
                 }),
                 EDatabaseError);
    // Here the inner failure is caught inside the outer savepoint: 107 is undone, 106 stays, and
    // the outer one completes normally.
    dbUtil::RunInSavepoint(db, [&] {
        farm(106);
        try {
            dbUtil::RunInSavepoint(db, [&] {
                farm(107);
                fail();
            });
        } catch (const EDatabaseError &) {
        }
    });
    // The caller's transaction must have survived both savepoints, since the Commit below depends
    // on it.
    ASSERT_TRUE(db->InTransaction());
    farm(108);
    db->Commit();
    // The total shows that 101, 104, 105 and 107 are gone; the next check names the four that
    // remain.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms WHERE FarmID > 100")), QStringLiteral("4"));
    EXPECT_EQ(Count(QStringLiteral("Farms"), QStringLiteral("FarmID IN (102, 103, 106, 108)")), 4);

    // A rollback of the whole transaction takes its savepoints' work too.
    db->StartTransaction();
    dbUtil::RunInSavepoint(db, [&] { farm(109); });
    db->Rollback();
    EXPECT_EQ(Count(QStringLiteral("Farms"), QStringLiteral("FarmID = 109")), 0);
    // Unlike RunInSavepoint, Start does not open a transaction itself, and the Rollback above has
    // left none.
    EXPECT_THROW(DBSavepoints::Start(db), EDatabaseError);
}

} // namespace
