// Viticulture-only datasets: the editions' rules, the flags of another client's dataset, the fixed monitoring
// items and the copies of the master crop's configuration, all or nothing.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/ClientPaths.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Version.h"
#include "vek/vineyard/ViticultureConfigCopy.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using namespace ViticultureOnly;

namespace {

// Keeps a copy of the edition flags and the data folder, because both are program-wide and the
// tests overwrite them. A test may therefore set any edition or point the data folder at its own
// directory without a later test noticing. Tables and Boxes turn the stored rows and the shown
// messages into plain string lists, so that a whole state is compared with one expectation.
class VitOnly : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        m_version = Version::Flags();
        m_dataFolder = ClientPaths::DataFolder();
    }
    void TearDown() override
    {
        // Both values go back before the base fixture tears down, so nothing after this point runs
        // under a test's edition or folder.
        Version::Flags() = m_version;
        ClientPaths::SetDataFolder(m_dataFolder);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Every row of each table, for comparing before and after.
    QStringList Tables(const QStringList &Names)
    {
        // Each row becomes one string led by its table name, so equal rows of two tables stay
        // apart. A null is written as "<null>", which keeps it different from an empty string.
        QStringList rows;
        for (const QString &table : Names) {
            std::unique_ptr<TovQuery> q =
                dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1]").arg(table), dbUtil::ooReRaise);
            for (q->First(); !q->Eof(); q->Next()) {
                QStringList fields;
                for (int i = 0; i < q->FieldCount(); ++i)
                    fields << (q->Field(i)->IsNull() ? QStringLiteral("<null>") : q->Field(i)->AsString());
                rows << table + QLatin1Char(':') + fields.join(QLatin1Char('|'));
            }
        }
        // The SELECT has no ORDER BY, so the rows are sorted here; otherwise a mere change of
        // storage order would look like a change of data.
        rows.sort();
        return rows;
    }
    // Heading and text of each message shown so far, in the order shown. An empty list proves that
    // a routine refused or finished silently.
    QStringList Boxes() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Heading + QStringLiteral(" | ") + m.Text;
        return texts;
    }

private:
    Version::TVersionFlags m_version;
    QString m_dataFolder;
};

} // namespace

TEST_F(VitOnly, TheEditionsDecideBeforeTheDatasetsFlag)
{
    // Client 4 has a dataset file of its own with its own flag.
    ClientPaths::SetDataFolder(Dir() + QStringLiteral("/"));
    QDir().mkpath(Dir() + QStringLiteral("/Clients"));
    const QString other = Dir() + QStringLiteral("/Clients/C4.mdb");
    // The copy gives client 4 the same tables as the open dataset, Config included, so that a flag
    // can be written there.
    ASSERT_TRUE(QFile::copy(ClientFile(), other));
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType) "
                                                    "VALUES (4, 'Other', 'C4.mdb', 'CLIENT')"));
    // The register row holds only the bare file name. This asserts that it resolves into the
    // Clients folder under the new data folder, on which every use of ID 4 below depends.
    ASSERT_EQ(MultiClient::GetDBPathForClientID(4), other);

    // ownFlag is stored in the open dataset and otherFlag in client 4's, current is the open
    // client and asked is the ID passed to the question. The two flags mostly differ where a flag
    // decides, so an answer taken from the wrong dataset fails. In the last case client 3 is open
    // with its flag on, client 4's is off, and asking for 4 still gives True: the open dataset's
    // flag answers.
    struct Case {
        const char *edition;
        bool cropOnly, viticulture, enterprise;
        int current;
        bool ownFlag, otherFlag;
        int asked;
        bool expected;
    } cases[] = {
        {"crop diary", true, false, false, 1, true, true, 1, false},
        {"crop diary, enterprise", true, false, true, 3, true, true, 3, false},
        {"enterprise with viticulture", false, true, true, 3, false, false, 3, true},
        {"enterprise: the flag", false, false, true, 3, true, false, 3, true},
        {"enterprise: the flag off", false, false, true, 3, false, true, 3, false},
        {"standard without viticulture", false, false, false, 1, true, true, 1, false},
        {"viticulture: the default client", false, true, false, 1, false, false, 1, true},
        {"viticulture: the open dataset's flag", false, true, false, 3, true, false, 3, true},
        {"viticulture: the open dataset's flag off", false, true, false, 3, false, true, 3, false},
        {"viticulture: the open dataset for another", false, true, false, 3, true, false, 4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edition);
        // The flags are written in the standard edition, whose register names client 4's file.
        Version::Flags() = Version::TVersionFlags();
        MultiClient::CurrentClientID = c.current;
        ASSERT_TRUE(VitiSetConfigFlag(QStringLiteral("VitOnly"), c.ownFlag));
        ASSERT_TRUE(VitiSetConfigFlag(QStringLiteral("VitOnly"), c.otherFlag, 4)) << Boxes().join("; ").toStdString();
        // Read back before the edition changes: ID 4 must give the other dataset's value and ID 0
        // the open one's, or the cases would prove nothing about which flag was used.
        EXPECT_EQ(VitiGetConfigFlag(QStringLiteral("VitOnly"), 4), c.otherFlag);
        EXPECT_EQ(VitiGetConfigFlag(QStringLiteral("VitOnly"), 0), c.ownFlag);
        // Only now is the edition of the case set. Had it been set before the writes, the flags
        // would have been stored under differing rules from case to case.
        Version::Flags().UseCropOnly = c.cropOnly;
        Version::Flags().UseViticulture = c.viticulture;
        Version::Flags().UseEnterprise = c.enterprise;
        EXPECT_EQ(IsVitOnlyDataset(c.asked), c.expected);
    }
    // The checks below name client 4 again, so they run under the same default flags as the
    // writes.
    Version::Flags() = Version::TVersionFlags();
    // The other client's row as the flag routines keep it, and the open dataset's own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Min(Value1) & '|' & Min(ClientID) & '|' & "
                                    "IIf(Max(UserName) IS NULL, 'null', 'name') FROM Config IN '%1' WHERE Domain = "
                                    "'VitOnly'")
                         .arg(other)),
              QStringLiteral("1|0|-2|null"));
    // Ten cases wrote each flag, yet each dataset holds a single row, so a write replaces the
    // earlier value. The last case left client 4 at 0 and the open dataset at 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Min(Value1) FROM Config WHERE Domain = 'VitOnly'")),
              QStringLiteral("1|1"));
    // A flag that was never written reads as False and shows no message.
    EXPECT_FALSE(VitiGetConfigFlag(QStringLiteral("VitOnlyPromoted"), 4));
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // "VitOnly" set switches the program-wide "Viticulture" off; other flags leave it.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("Viticulture"), true);
    VitiSetConfigFlag(QStringLiteral("VitOnlyPromoted"), true);
    // The default passed here is False, so True can only come from the stored value. The check
    // after the next write passes True for the same reason, so there False must be stored.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(4, QStringLiteral("Viticulture"), false));
    // The name is given in lower case on purpose: the switching must not depend on the case of the
    // domain.
    VitiSetConfigFlag(QStringLiteral("vitonly"), true);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(4, QStringLiteral("Viticulture"), true));

    // A client whose dataset file is missing: the box with the routine and the domain, False.
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType) "
                                                    "VALUES (5, 'Gone', 'C5.mdb', 'CLIENT')"));
    // The register knows client 5, but no file C5.mdb was made. The read must answer False instead
    // of letting the error out.
    EXPECT_FALSE(VitiGetConfigFlag(QStringLiteral("VitOnly"), 5));
    // Exactly one message, and an ASSERT because the next check indexes the list.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("ViticultureOnly.VitiGetConfigFlag()\n\n\"VitOnly\"\n\n")))
        << Shell.Messages[0].Text.toStdString();
}

namespace {

// Adds a viticulture-only dataset with old-style monitoring items, each referred to from several
// tables, as the starting point for the renaming, re-keying and copying tests. The edition object
// is created after the base has saved the flags and is destroyed before the base restores them;
// that order has to stay.
class FixedItems : public VitOnly {
protected:
    void SetUp() override
    {
        VitOnly::SetUp();
        m_edition = std::make_unique<TVitOnlyByFlag>();
        // The flag is stored during set-up, so it is already part of Config in any snapshot a test
        // takes.
        ASSERT_TRUE(VitiSetConfigFlag(QStringLiteral("VitOnly"), true));
        // The routine that adds the fixed items returns False for a user who is not an
        // administrator.
        UserCaps::SetUserIsAdmin(true);
        // Items 57 and 58 carry names that the routine recognises although their case differs,
        // while 60 is an ordinary item that must keep its ID. The second monitoring record pairs
        // ItemID 60 with ProblemID 58, so the two columns have to be re-keyed independently of
        // each other.
        for (const char *sql : {
                 "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (-999, 'Grapes', True)",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (7, 'Shiraz', True)",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (8, 'Wheat', False)",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (57, 'target bud count', 'TBC')",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (58, 'BUNCH WEIGHT', 'bw')",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (60, 'Leaf Roll', 'LR')",
                 "INSERT INTO CMonItems (ItemID, CropID) VALUES (57, 7)",
                 "INSERT INTO CMonItems (ItemID, CropID) VALUES (60, 7)",
                 "INSERT INTO CMonRecs (AutoRecID, ItemID, ProblemID) VALUES (1, 57, 57)",
                 "INSERT INTO CMonRecs (AutoRecID, ItemID, ProblemID) VALUES (2, 60, 58)",
                 "INSERT INTO CMonVitiSpecificRecs (ProblemID) VALUES (57)",
                 // The paddock-year details of a dataset from the older program.
                 "CREATE TABLE PdkYearRecDet (ConID INTEGER, Amount REAL)",
                 "INSERT INTO PdkYearRecDet (ConID, Amount) VALUES (57, 1)",
                 // Another list's row with the same number is no monitoring item.
                 "INSERT INTO TargetsList (ItemID, ItemName) VALUES (57, 'Botrytis')",
             })
            Exec(QLatin1String(sql));
        // These rows tell the re-keying which columns hold an item's ID. CMonRecs appears twice,
        // once for each such column. TargetsList refers to itself, so its 57 must survive.
        // PdkYearRecDet has no row here, yet its ConID is expected to follow.
        for (const char *sql : {
                 "INSERT INTO FieldList (TableName, FieldName, ForeignKeyTable, ForeignKeyField) VALUES ('CMonItems', "
                 "'ItemID', 'CMonItemsMaster', 'ItemID')",
                 "INSERT INTO FieldList (TableName, FieldName, ForeignKeyTable, ForeignKeyField) VALUES ('CMonRecs', "
                 "'ItemID', 'CMonItemsMaster', 'ItemID')",
                 "INSERT INTO FieldList (TableName, FieldName, ForeignKeyTable, ForeignKeyField) VALUES ('CMonRecs', "
                 "'ProblemID', 'CMonItemsMaster', 'ItemID')",
                 "INSERT INTO FieldList (TableName, FieldName, ForeignKeyTable, ForeignKeyField) VALUES "
                 "('CMonVitiSpecificRecs', 'ProblemID', 'CMonItemsMaster', 'ItemID')",
                 "INSERT INTO FieldList (TableName, FieldName, ForeignKeyTable, ForeignKeyField) VALUES ('TargetsList', "
                 "'ItemID', 'TargetsList', 'ItemID')",
             })
            dbUtil::ExecQueriesSQL(QLatin1String(sql));
    }
    void TearDown() override
    {
        // Must come before the base tear-down, which puts the saved edition flags back.
        m_edition.reset();
        VitOnly::TearDown();
    }
    // The tables a run may touch. Config is among them because the flag that marks the run as done
    // is stored there and has to be kept or undone together with the rows.
    const QStringList Watched = {"CMonItemsMaster", "CMonItems", "CMonRecs", "CMonVitiSpecificRecs",
                                 "PdkYearRecDet",   "TargetsList", "Config"};

private:
    std::unique_ptr<TVitOnlyByFlag> m_edition;
};

} // namespace

TEST_F(FixedItems, AreRenamedOnceAndGetTheirIDsEverywhereTheyAreReferred)
{
    ASSERT_TRUE(VitiAddHardwiredCMonItems());
    // Unlike Tables, this keeps the order of the query, so the expectations below can list rows in
    // the order their ORDER BY gives.
    const auto rows = [this](const char *sql) {
        QStringList out;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QString::fromLatin1(sql), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList f;
            for (int i = 0; i < q->FieldCount(); ++i)
                f << q->Field(i)->AsString();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    };
    // 57 becomes -102 and takes the new name and short name. 58 becomes -101 but keeps its stored
    // spelling, as its name already matches apart from case. -100 and -103 had no predecessor and
    // are added, and 60 is untouched.
    EXPECT_EQ(rows("SELECT ItemID, Item, ShortName FROM CMonItemsMaster ORDER BY ItemID"),
              (QStringList{"-103|Actual Bud Number|ABN", "-102|Target Bud Number|TBN", "-101|BUNCH WEIGHT|bw",
                           "-100|Bunch Number per Vine|BNV", "60|Leaf Roll|LR"}));
    // Record 1 goes from 57 and 57 to -102 and -102. Record 2 keeps ItemID 60 while its ProblemID
    // goes from 58 to -101.
    EXPECT_EQ(rows("SELECT AutoRecID, ItemID, ProblemID FROM CMonRecs ORDER BY AutoRecID"),
              (QStringList{"1|-102|-102", "2|60|-101"}));
    EXPECT_EQ(rows("SELECT ProblemID FROM CMonVitiSpecificRecs"), QStringList{"-102"});
    EXPECT_EQ(rows("SELECT ConID FROM PdkYearRecDet"), QStringList{"-102"});
    EXPECT_EQ(rows("SELECT ItemID, ItemName FROM TargetsList"), QStringList{"57|Botrytis"});
    // The master crop lists the four; the grape crop keeps its rows, re-keyed (the dataset is not promoted).
    EXPECT_EQ(rows("SELECT CropID, ItemID FROM CMonItems ORDER BY CropID, ItemID"),
              (QStringList{"-999|-103", "-999|-102", "-999|-101", "-999|-100", "7|-102", "7|60"}));
    // This flag records that the renaming has been done; the second run below depends on it.
    EXPECT_TRUE(VitiGetConfigFlag(QStringLiteral("VitiOnlyCmonFix1")));

    // A second run changes nothing; an old name coming back is not renamed again.
    Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (61, 'Actual Bud Count', 'x')"));
    // Taken after the old name was inserted, so the new row is in both lists and only the second
    // run itself could make them differ.
    const QStringList before = Tables(Watched);
    // With nothing left to do the answer is still True; False is kept for refusal and failure.
    ASSERT_TRUE(VitiAddHardwiredCMonItems());
    EXPECT_EQ(Tables(Watched), before);
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // Promoted, the master crop's items replace the grape crop's.
    VitiSetConfigFlag(QStringLiteral("VitOnlyPromoted"), true);
    // With one row of the master crop removed, the next run has to restore it there before the
    // copy, or the grape crop would get only three items.
    Exec(QStringLiteral("DELETE FROM CMonItems WHERE (CropID = -999) AND (ItemID = -100)"));
    ASSERT_TRUE(VitiAddHardwiredCMonItems());
    // Crop 7 now holds the four fixed items and has lost its own item 60, so the copy replaces
    // rather than merges. Crop 8 is no grape crop and gets nothing.
    EXPECT_EQ(rows("SELECT CropID, ItemID FROM CMonItems WHERE CropID <> -999 ORDER BY CropID, ItemID"),
              (QStringList{"7|-103", "7|-102", "7|-101", "7|-100"}));
}

TEST_F(FixedItems, NothingChangesOutsideAViticultureDatasetOrForOtherUsers)
{
    const QStringList before = Tables(Watched);
    UserCaps::SetUserIsAdmin(false);
    EXPECT_FALSE(VitiAddHardwiredCMonItems());
    UserCaps::SetUserIsAdmin(true);
    VitiSetConfigFlag(QStringLiteral("VitOnly"), false);
    // A new snapshot is needed because clearing the flag changes a row of Config, which is among
    // the watched tables.
    const QStringList off = Tables(Watched);
    EXPECT_FALSE(VitiAddHardwiredCMonItems());
    EXPECT_EQ(Tables(Watched), off);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Also shows that the comparison notices a change as small as one flag; without that, the
    // equality above would say little.
    EXPECT_NE(before, off); // only the flag
}

TEST_F(FixedItems, AFailureHalfWayLeavesEveryTableAsItWas)
{
    // The re-keying fails at a column of the field list after the monitoring records' ProblemID was done.
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, ForeignKeyTable, "
                                          "ForeignKeyField) VALUES ('NoSuchTable', 'ProblemID', 'CMonItemsMaster', "
                                          "'ItemID')"));
    // Taken after the faulty field list row is in place, so the run is the only thing that could
    // make a difference.
    const QStringList before = Tables(Watched);
    EXPECT_FALSE(VitiAddHardwiredCMonItems());
    // The columns re-keyed before the failure, the renamed items and the added ones must all be
    // back, so the whole run has to share one transaction.
    EXPECT_EQ(Tables(Watched), before);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Error"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("ViticultureOnly.VitiAddHardwiredCMonItems()\n\n")))
        << Shell.Messages[0].Text.toStdString();
    // Had the flag stayed behind, a later run would take the work as done and leave the old IDs in
    // place.
    EXPECT_FALSE(VitiGetConfigFlag(QStringLiteral("VitiOnlyCmonFix1")));
}

TEST_F(FixedItems, TheConfigurationCopyIsAllOrNothing)
{
    // The master crop has two stages, at 0 and 30 days. Crop 7 has a stage of its own that a copy
    // must replace, 9 and 10 have none, and crop 8 is wheat and must keep its single row.
    for (const char *sql : {
             "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (9, 'Merlot', True)",
             "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (10, 'Riesling', True)",
             "INSERT INTO GrowthStages (CropID, GrowthID, DaysFromOrigin) VALUES (-999, 1, 0)",
             "INSERT INTO GrowthStages (CropID, GrowthID, DaysFromOrigin) VALUES (-999, 2, 30)",
             "INSERT INTO GrowthStages (CropID, GrowthID, DaysFromOrigin) VALUES (7, 5, 3)",
             "INSERT INTO GrowthStages (CropID, GrowthID, DaysFromOrigin) VALUES (8, 6, 4)",
         })
        Exec(QLatin1String(sql));
    const QStringList tables = {"GrowthStages", "CMonItems"};
    const QStringList before = Tables(tables);
    // Not promoted: nothing to do, no failure; forced, the copy runs.
    EXPECT_TRUE(VitiUpdateCropConfigurationItems({QStringLiteral("GrowthStages")}));
    EXPECT_EQ(Tables(tables), before);
    EXPECT_TRUE(Boxes().isEmpty());

    // The third grape crop's copy fails: every table as it was, the box names the routine.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER StopAtRiesling BEFORE INSERT ON GrowthStages WHEN "
                                        "NEW.CropID = 10 BEGIN SELECT RAISE(ABORT, 'no Riesling'); END"));
    // CMonItems is named first and crops 7 and 9 come before 10, so work is already done when the
    // trigger aborts. All of it has to be undone, in both tables.
    EXPECT_FALSE(VitiUpdateCropConfigurationItems({QStringLiteral("CMonItems"), QStringLiteral("GrowthStages")},
                                                  ccRunUnpromoted));
    EXPECT_EQ(Tables(tables), before);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("ViticultureOnly.VitiUpdateCropConfigurationItems()\n\n")))
        << Shell.Messages[0].Text.toStdString();

    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER StopAtRiesling"));
    EXPECT_TRUE(VitiUpdateCropConfigurationItems({QStringLiteral("GrowthStages")}, ccRunUnpromoted));
    // Three grape crops with two stages each make 6 rows, and 3 times 0 + 30 makes 90 days. If
    // crop 7's old stage of 3 days had survived, the result would be 7 rows and 93.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Sum(DaysFromOrigin) FROM GrowthStages WHERE CropID IN "
                                    "(7, 9, 10)")),
              QStringLiteral("6|90"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID = 8")), QStringLiteral("1"));
    // The copied rows must come without a URI.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE (CropID = 7) AND (URI IS NOT NULL)")),
              QStringLiteral("0"));
}

// The re-keying killed anywhere leaves every table old or every table new.
TEST_F(FixedItems, KilledAnywhereTheItemsAreAllOldOrAllNew)
{
    // Enough monitoring records that the run takes a while.
    Exec(QStringLiteral("INSERT INTO CMonRecs (AutoRecID, ItemID, ProblemID) SELECT 10 + A.AutoRecID * 1000 + "
                        "B.AutoRecID, 57, 57 FROM CMonRecs AS A, CMonRecs AS B"));
    // The record from set-up and the four from the cross join make 5 rows with ItemID 57. Doubling
    // them seven times gives 5 * 128 = 640.
    for (int i = 0; i < 7; ++i)
        Exec(QStringLiteral("INSERT INTO CMonRecs (ItemID, ProblemID) SELECT ItemID, ProblemID FROM CMonRecs WHERE "
                            "ItemID = 57"));
    // Packs three counts into one number that can be compared at once: fixed items, re-keyed
    // records and the done flag. The old state is 0 and the new one 4 * 1000000 + 640 * 10 + 1 =
    // 4006401, so a half-done run gives some other number.
    const char *state = "SELECT (SELECT Count(*) FROM CMonItemsMaster WHERE ItemID < 0) * 1000000 + (SELECT Count(*) "
                        "FROM CMonRecs WHERE ProblemID = -102) * 10 + (SELECT Count(*) FROM Config WHERE Domain = "
                        "'VitiOnlyCmonFix1')";
    // Takes a finished run back so that the next one has the full work again. The master crop's
    // rows go before -102 turns back into 57, or they would be re-keyed too. The old name must
    // return because items are found by name, and the Config row must go or the next run would
    // skip the renaming. On an unchanged dataset it alters nothing.
    const char *undo =
        "UPDATE CMonRecs SET ProblemID = 57 WHERE ProblemID = -102; UPDATE CMonRecs SET ItemID = 57 WHERE ItemID = "
        "-102; UPDATE CMonRecs SET ProblemID = 58 WHERE ProblemID = -101; UPDATE CMonVitiSpecificRecs SET ProblemID = "
        "57; UPDATE PdkYearRecDet SET ConID = 57; DELETE FROM CMonItems WHERE CropID = -999; UPDATE CMonItems SET "
        "ItemID = 57 WHERE ItemID = -102; DELETE FROM CMonItemsMaster WHERE ItemID IN (-100, -103); UPDATE "
        "CMonItemsMaster SET ItemID = 57, Item = 'target bud count', ShortName = 'TBC' WHERE ItemID = -102; UPDATE "
        "CMonItemsMaster SET ItemID = 58 WHERE ItemID = -101; DELETE FROM Config WHERE Domain = 'VitiOnlyCmonFix1'";
    const long long before = KilledChild::Read(ClientFile(), state);
    QElapsedTimer clock;
    clock.start();
    // This first run is allowed to finish, to learn the new state and the time it takes. The
    // lambda throws on False, so a refused run cannot be measured as a complete one.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [] {
        if (!VitiAddHardwiredCMonItems())
            throw std::runtime_error("not done");
    }));
    // Microseconds, the scale for the delays in the loop below.
    const long span = long(clock.nsecsElapsed() / 1000);
    // The state is read first and the undo applied afterwards: this value is the new state, while
    // the read two lines on must find the old one again.
    const long long after = KilledChild::Read(ClientFile(), state, undo);
    ASSERT_NE(after, before);
    ASSERT_EQ(KilledChild::Read(ClientFile(), state), before);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        // The delays divide the measured time evenly and stop short of its end: with a span of
        // 90000 the kills come at 10000, 20000 and so on up to 80000. The result of the call is
        // ignored because the state found in the file decides.
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), [] { VitiAddHardwiredCMonItems(); });
        killed += finished ? 0 : 1;
        // The undo is applied after each run whether it finished or not, so each starts from the
        // old state.
        const long long found = KilledChild::Read(ClientFile(), state, undo);
        EXPECT_TRUE(found == before || found == after) << "run " << run << ": " << found;
        if (finished) {
            // A run that finished may not leave the old state, which the check above would accept.
            EXPECT_EQ(found, after) << run;
        }
    }
    // If every run finished before its kill, the loop would have shown nothing about interruption.
    EXPECT_GT(killed, 0) << "no run was cut short";
}
