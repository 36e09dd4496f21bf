// A job's stock advice notice: its making and numbering, the save that writes the job's mob statistics in one
// transaction, Cancel through snapshots, deleting notices, and the pick lists.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "vek/advices/SANList.h"
#include "vek/advices/SANRecs.h"
#include "vek/advices/SANReuse.h"
#include "vek/advices/SupplierLists.h"
#include "vek/db/Settings.h"
#include "vek/shell/CompanySettings.h"

using namespace LivestockFixture;

// Runs the notice code against a test database and compares table contents, read back as text
// rows, with what each call should leave. Tests seed mob statistics through JobRows or notices by
// SQL, then call SANRecs, SANList, SANReuse or SupplierLists; Stats and NoticeRows dump the state
// before and after. Faults are injected with triggers that raise an abort, so a test can demand
// that everything written before the fault is undone. The statistics lie in a main and a work
// database, and a save has to change both or neither.
class Notices : public TLivestockTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the station row inserted below needs its database.
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        ProgramOptions::Flags().CattleStation = true;
        Exec(QStringLiteral("INSERT INTO QV_Stations (StationID, ClientID, Station, CurrentStation, IsCurrent) VALUES "
                            "(900, 1, 'Home Station', -1, -1)"));
    }
    // Undoes SetUp in reverse order, with the base last. The cattle station flag outlives the
    // fixture object, so leaving it on would change how later tests in the same program run.
    void TearDown() override
    {
        ProgramOptions::Flags().CattleStation = false;
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    // Gives the job two statistics rows, one for each mob, with supplier and notice number 0, and
    // one row in the work database. NationalLivestockNumber is left out, so a row that no save has
    // touched reads 0|0|- where a test selects supplier, number and PIC.
    void JobRows(int JobNo)
    {
        for (int mob : {MobEwes, MobWethers})
            Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, SupplierID, SANID, "
                                "ActivityID, Sales) VALUES (1, %1, %2, 10, %3, 0, 0, 1160, 5)")
                     .arg(JobNo)
                     .arg(mob)
                     .arg(double(Day(3))));
        // The second argument sends the statement to the work database; without it Exec uses the
        // main one.
        Exec(QStringLiteral("INSERT INTO LSMobStatsWork (MobID, SANID) VALUES (%1, 0)").arg(MobEwes),
             QStringLiteral("VekWorkLocal"));
    }
    // The main rows come first, in a fixed order, and the work row, read by passing true, is
    // appended. Two dumps can therefore be compared as plain lists, and one comparison covers both
    // databases.
    QStringList Stats()
    {
        return QueryRows(QStringLiteral("SELECT JobNo, MobID, SupplierID, SANID, NationalLivestockNumber FROM "
                                        "LS_MobStats ORDER BY JobNo, MobID")) +
               QueryRows(QStringLiteral("SELECT MobID, SANID FROM LSMobStatsWork"), true);
    }
    // Puts the notices, their transport rows and their other charges into one list. Child rows are
    // sorted by AutoRecID, so a restore that put them back in another order would show up as a
    // difference.
    QStringList NoticeRows()
    {
        QStringList rows = QueryRows(QStringLiteral("SELECT SANID, JobNo, SANType, StationID, Status, Waybill FROM "
                                                    "QV_san ORDER BY SANID"));
        rows << QueryRows(QStringLiteral("SELECT SANID, TransportModeID, Decks FROM QV_Transport ORDER BY AutoRecID"));
        rows << QueryRows(
            QStringLiteral("SELECT SANID, OtherChargeID, OCSupplier, OCCost FROM QV_SANOtherCharges ORDER "
                           "BY AutoRecID"));
        return rows;
    }
};

TEST_F(Notices, ANewNoticeIsNumberedOnceAndAnUnknownStationIsCleared)
{
    bool created = false;
    // The result is the notice number, and the last argument reports whether a row had to be made.
    // A job that already has a notice gets the same number back with the flag false, so the flag
    // is what tells the caller whether Cancel must delete or restore.
    const int first = SANRecs::OpenOrCreateNotice(500, 0, Day(3), 900, created);
    EXPECT_TRUE(created);
    EXPECT_GT(first, 0);
    EXPECT_EQ(SANRecs::OpenOrCreateNotice(500, 0, Day(3), 900, created), first);
    EXPECT_FALSE(created);
    // Another job takes the next number, one above the first.
    EXPECT_EQ(SANRecs::OpenOrCreateNotice(501, 1, Day(4), 900, created), first + 1);
    // The first number and the first date are subtracted in the query, so the expected rows do not
    // depend on where the numbering starts. The second notice reads 1|1 for its numbers and 1 for
    // its date, as Day(4) is one day after Day(3).
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID - %1, DisplaySANID - %1, JobNo, SANType, Status, StationID, "
                                       "CLng(TheDate) - %2, Cancelled, TravelledWell FROM QV_san ORDER BY SANID")
                            .arg(first)
                            .arg(int(Day(3)))),
              (QStringList{QStringLiteral("0|0|500|0|O|900|0|False|False"),
                           QStringLiteral("1|1|501|1|O|900|1|False|False")}));
    // The station since removed: the notice keeps no station, so that the check makes the user pick one.
    Exec(QStringLiteral("DELETE FROM QV_Stations WHERE StationID = 900"));
    // Job 500 already has a notice that stores station 900. Opening it again checks that station
    // against QV_Stations, finds no row and writes 0.
    SANRecs::OpenOrCreateNotice(500, 0, Day(3), 0, created);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT StationID FROM QV_san WHERE JobNo = 500")), QStringLiteral("0"));
    EXPECT_EQ(SANRecs::StationCheck(0, false), QStringLiteral("Please specify the Station before proceeding."));
    // The flag adds the hint about setting a default station; the first sentence is the same
    // either way. An empty string, as for station 900 below, means that the check is passed.
    EXPECT_EQ(SANRecs::StationCheck(0, true), QStringLiteral("Please specify the Station before proceeding.\n\nPlease "
                                                             "specify a default Station via the KVS Configuration "
                                                             "menu."));
    EXPECT_EQ(SANRecs::StationCheck(900, true), QString());
}

TEST_F(Notices, TypesAndTheirConsigneesAndTravelledWell)
{
    // One row for each notice type: the caption of the consignee field, the column behind it, and
    // the column that supplies SupplierID. The last is empty for types 6, 7, 11 and 12, which have
    // a consignee but no supplier.
    struct TCase {
        int Type;
        const char *Caption, *Column, *Supplier;
    };
    const TCase cases[] = {{0, "Consigned To :", "ConsignedToID", "ConsignedToID"},
                           {1, "Consigned From :", "ConsigneeID", "ConsigneeID"},
                           {2, "Consigned From :", "ConsigneeID", "ConsigneeID"},
                           {3, "Consigned To :", "ConsignedToID", "ConsignedToID"},
                           {5, "Consigned To :", "ConsignedToID", "ConsignedToID"},
                           {6, "Consigned To Herd :", "ConsigneeID", ""},
                           {7, "Consigned To Herd :", "ConsignedToID", ""},
                           {11, "Consigned To :", "ConsignedToID", ""},
                           {12, "Memo Form :", "ConsigneeID", ""}};
    for (const TCase &c : cases) {
        // The second argument is the caption for type 12 and has no effect on the other types
        // listed.
        EXPECT_EQ(SANRecs::ConsigneeCaption(c.Type, QStringLiteral("Memo Form")), QLatin1String(c.Caption)) << c.Type;
        EXPECT_EQ(SANRecs::ConsigneeColumn(c.Type), QLatin1String(c.Column)) << c.Type;
        EXPECT_EQ(SANRecs::SupplierColumn(c.Type), QLatin1String(c.Supplier)) << c.Type;
    }
    // Numbers are padded with zeros to five digits.
    EXPECT_EQ(SANRecs::NumberText(42), QStringLiteral("00042"));
    EXPECT_FALSE(SANRecs::StationPaysByDefault(0));
    EXPECT_FALSE(SANRecs::StationPaysByDefault(2));
    EXPECT_TRUE(SANRecs::StationPaysByDefault(3));
    // For type 2 a text of blanks counts as none and is refused. Either a real text or a true last
    // argument satisfies the check. Type 1 passes with the same empty values, so the question is
    // not put to it.
    EXPECT_FALSE(SANRecs::TravelledWellCheck(2, false, QStringLiteral("  "), false).isEmpty());
    EXPECT_TRUE(SANRecs::TravelledWellCheck(2, false, QStringLiteral("lame heifer"), false).isEmpty());
    EXPECT_TRUE(SANRecs::TravelledWellCheck(2, false, QString(), true).isEmpty());
    EXPECT_TRUE(SANRecs::TravelledWellCheck(1, false, QString(), false).isEmpty());
}

TEST_F(Notices, TheSaveWritesSupplierNumberAndPICByType)
{
    // Stats is the row expected after the save, as supplier, notice number and PIC. Type 0 takes
    // the consigned-to 32, types 1 and 4 the consignee 31. Types 6 and 7 leave the row as JobRows
    // made it, and type 11 writes the number and the PIC but no supplier.
    struct TCase {
        int Type;
        const char *Stats;
    };
    // Consignee 31, consigned-to 32; the PIC holds a quote, bound as given.
    const TCase cases[] = {{0, "32|77|O'NEIL"}, {1, "31|77|O'NEIL"}, {4, "31|77|O'NEIL"},
                           {6, "0|0|-"},        {7, "0|0|-"},        {11, "0|77|O'NEIL"}};
    for (const TCase &c : cases) {
        // Both tables are emptied for each case, as values saved for the type before would
        // otherwise pass for this one's.
        Exec(QStringLiteral("DELETE FROM LS_MobStats"));
        Exec(QStringLiteral("DELETE FROM LSMobStatsWork"), QStringLiteral("VekWorkLocal"));
        JobRows(500);
        SANRecs::TMobStatsUpdate u;
        u.SANType = c.Type;
        u.SANID = 77;
        u.JobNo = 500;
        u.ConsigneeID = 31;
        u.ConsignedToID = 32;
        // The blanks around the PIC are trimmed by the save, since the expected rows hold O'NEIL
        // without them.
        u.NationalLivestockNumber = QStringLiteral(" O'NEIL ");
        // The empty first argument means that there are no notice edits to write along with the
        // statistics. The result is the supplier that was written, or -1 for the types that write
        // none.
        const int supplier = SANRecs::SaveNotice({}, u);
        EXPECT_EQ(supplier, c.Type <= 5 ? (c.Type == 0 ? 32 : 31) : -1) << c.Type;
        // DISTINCT folds the two mobs into one row only when both were written alike; a mob that
        // was passed over would appear as a second row.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT SupplierID, SANID, NationalLivestockNumber FROM "
                                           "LS_MobStats")),
                  QStringList{QLatin1String(c.Stats)})
            << c.Type;
        // The work statistics always take the number.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID FROM LSMobStatsWork"), true),
                  QStringList{QStringLiteral("77")});
    }
}

TEST_F(Notices, AFailureInTheThirdStatementUndoesTheWholeSave)
{
    JobRows(500);
    bool created = false;
    const int san = SANRecs::OpenOrCreateNotice(500, 0, Day(3), 900, created);
    const QStringList before = Stats() + NoticeRows();
    // The trigger sits in the work file, while the notice and LS_MobStats are in the main one. By
    // the time it fires, the notice edit and the main statistics have been written, so undoing the
    // save has to reach across both files.
    RawSQL(WorkFile(), QStringLiteral("CREATE TRIGGER fail_work BEFORE UPDATE ON LSMobStatsWork BEGIN SELECT "
                                      "RAISE(ABORT, 'injected'); END"));
    SANRecs::TMobStatsUpdate u;
    u.SANType = 0;
    u.SANID = san;
    u.JobNo = 500;
    u.ConsignedToID = 32;
    // The callback stands in for posting the user's edits to the notice. It runs inside the save's
    // transaction, so its waybill has to disappear with the rest.
    EXPECT_THROW(SANRecs::SaveNotice(
                     [san] {
                         dbUtil::ExecBoundSQL(QStringLiteral("UPDATE QV_san SET Waybill = 'W1' WHERE SANID = :s"),
                                              {{QStringLiteral("s"), san}});
                     },
                     u),
                 std::exception);
    EXPECT_EQ(Stats() + NoticeRows(), before);
}

TEST_F(Notices, CancelPutsAnEditedNoticeBackAndDeletesANewOne)
{
    JobRows(500);
    bool created = false;
    const int san = SANRecs::OpenOrCreateNotice(500, 0, Day(3), 900, created);
    Exec(QStringLiteral("INSERT INTO QV_Transport (ClientID, SANID, TransportModeID, Decks) VALUES (1, %1, 5, 2.5)")
             .arg(san));
    Exec(QStringLiteral("INSERT INTO QV_SANOtherCharges (ClientID, SANID, OtherChargeID, OCSupplier, OCCost) VALUES "
                        "(1, %1, 8, 'Rail Co', 120)")
             .arg(san));
    const QStringList before = NoticeRows();
    // The snapshots have to be taken before the first edit, because RestoreSnapshots puts back
    // exactly what they hold.
    const SANRecs::TNoticeSnapshots snap = SANRecs::TakeSnapshots(san);
    // The edits cover each way a notice can differ: a changed head, a deleted child row, a changed
    // child row and an added one. The restore has to put back the deleted row and also remove the
    // added charge 9.
    Exec(QStringLiteral("UPDATE QV_san SET Waybill = 'changed'"));
    Exec(QStringLiteral("DELETE FROM QV_Transport"));
    Exec(QStringLiteral("UPDATE QV_SANOtherCharges SET OCCost = 1"));
    Exec(QStringLiteral("INSERT INTO QV_SANOtherCharges (ClientID, SANID, OtherChargeID) VALUES (1, %1, 9)").arg(san));
    SANRecs::RestoreSnapshots(snap, san);
    EXPECT_EQ(NoticeRows(), before);

    SANRecs::TMobStatsUpdate u;
    u.SANID = san;
    u.JobNo = 500;
    u.ConsignedToID = 32;
    // JobRows already leaves supplier and number at 0, so without a save beforehand the 0|0
    // expected below would hold whatever DeleteNewNotice did.
    SANRecs::SaveNotice({}, u);
    // The notice is found by its job number, not by its own. Its transport and charge rows go with
    // it, as NoticeRows must come back empty.
    SANRecs::DeleteNewNotice(500);
    EXPECT_EQ(NoticeRows(), QStringList());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT SupplierID, SANID FROM LS_MobStats WHERE JobNo = 500")),
              QStringList{QStringLiteral("0|0")});
}

TEST_F(Notices, DeletingANoticeIsAllOrNothing)
{
    JobRows(500);
    bool created = false;
    const int san = SANRecs::OpenOrCreateNotice(500, 0, Day(3), 900, created);
    Exec(QStringLiteral("INSERT INTO QV_Transport (ClientID, SANID, TransportModeID) VALUES (1, %1, 5)").arg(san));
    Exec(QStringLiteral("UPDATE LS_MobStats SET SupplierID = 32, SANID = %1").arg(san));
    const QStringList before = Stats() + NoticeRows();
    // Only the deletion of the notice row itself is blocked. Whatever DeleteSAN did before that,
    // to the transport row or to the links in the statistics, has to be rolled back.
    Raw(QStringLiteral("CREATE TRIGGER fail_del BEFORE DELETE ON QV_san BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_THROW(SANList::DeleteSAN(san, 500), std::exception);
    EXPECT_EQ(Stats() + NoticeRows(), before);
    Raw(QStringLiteral("DROP TRIGGER fail_del"));
    // With the trigger gone the same call succeeds: the notice and its transport row are deleted,
    // while the job's statistics stay and only lose their supplier and number.
    SANList::DeleteSAN(san, 500);
    EXPECT_EQ(NoticeRows(), QStringList());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT SupplierID, SANID FROM LS_MobStats WHERE JobNo = 500")),
              QStringList{QStringLiteral("0|0")});
}

TEST_F(Notices, TheStockOfANoticeByType)
{
    JobRows(500);
    Exec(QStringLiteral("UPDATE LS_MobStats SET SANID = 77"));
    // Both mobs carry notice number 77, so a type that lists stock returns two rows. That is so
    // for types 0 and 11; the others tried here return none, though the number matches.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 11}) {
        const QStringList rows = QueryRows(SANList::StockDetailsSQL(type, 77, 1, false));
        EXPECT_EQ(rows.size(), type == 0 || type == 11 ? 2 : 0) << type;
    }
    // The first column is the 5 that JobRows put in Sales.
    EXPECT_EQ(QueryRows(SANList::StockDetailsSQL(0, 77, 1, false)).value(0).section(u'|', 0, 0), QStringLiteral("5"));
}

// Takes over the set-up and helpers of Notices under a suite name of its own; the tests of Notices
// are not run again for it.
class PickLists : public Notices {};

TEST_F(PickLists, NamesAreCheckedExactlyAndKeysGiven)
{
    // An ID of 0 with the flag true adds a row, and the result is its new key.
    const int mode = SupplierLists::SaveItem(3, 0, QStringLiteral("Road Train"), true);
    EXPECT_GT(mode, 0);
    EXPECT_EQ(SupplierLists::PostCheck(3, QStringLiteral("Road Train"), true, 0),
              QStringLiteral("Transport Mode \"Road Train\" already exists"));
    // The comparison is case-sensitive, so this spelling counts as another name.
    EXPECT_EQ(SupplierLists::PostCheck(3, QStringLiteral("road train"), true, 0), QString());
    // When an existing row is edited, its own key is passed so that the row does not clash with
    // itself.
    EXPECT_EQ(SupplierLists::PostCheck(3, QStringLiteral("Road Train"), false, mode), QString());
    EXPECT_EQ(SupplierLists::PostCheck(4, QString(), true, 0),
              QStringLiteral("Please specify the Yard before proceeding."));
    // SaveItem refuses the duplicate by itself, so a caller that skips PostCheck still cannot
    // store one.
    EXPECT_THROW(SupplierLists::SaveItem(3, 0, QStringLiteral("Road Train"), true), Exception);
    SupplierLists::SaveItem(3, 0, QStringLiteral("road train"), true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Mode, IsCurrent, ClientID FROM QV_TransportModes ORDER BY ModeID")),
              (QStringList{QStringLiteral("Road Train|True|1"), QStringLiteral("road train|True|1")}));
    struct TPage {
        int Asked, StationsShown, Opened;
    };
    // Page 1 opens only while the stations are shown, otherwise page 3 does. Page 2 opens as
    // asked, and numbers such as 5 or 9 fall back to 3.
    for (const TPage p : {TPage{1, 1, 1}, TPage{1, 0, 3}, TPage{2, 1, 2}, TPage{5, 1, 3}, TPage{9, 1, 3}})
        EXPECT_EQ(SupplierLists::PageToOpen(p.Asked, p.StationsShown), p.Opened) << p.Asked;
    // Page 1 is hidden once the last argument is true, even with the middle one set. With the
    // arguments false and true, page 2 is shown and page 3 is not.
    EXPECT_TRUE(SupplierLists::PageShown(1, true, false));
    EXPECT_FALSE(SupplierLists::PageShown(1, true, true));
    EXPECT_TRUE(SupplierLists::PageShown(2, false, true));
    EXPECT_FALSE(SupplierLists::PageShown(3, false, true));
}

TEST_F(PickLists, AUsedYardIsRetiredAndAnUnusedOneDeleted)
{
    LoadSeed(QStringLiteral("VEKQueries.xml"));
    const int used = SupplierLists::SaveItem(4, 0, QStringLiteral("Roma"), true);
    const int unused = SupplierLists::SaveItem(4, 0, QStringLiteral("Dalby"), true);
    // This transport row is the reference that makes Roma a used yard; Dalby has none.
    Exec(QStringLiteral("INSERT INTO QV_Transport (ClientID, SANID, DestinationYardID) VALUES (1, 77, %1)").arg(used));
    EXPECT_EQ(SupplierLists::CountReferences(4, used), 1);
    EXPECT_EQ(SupplierLists::CountReferences(4, unused), 0);
    // True means that the row is gone from the table.
    EXPECT_TRUE(SupplierLists::DeleteOrRetire(4, unused, true));
    // With the last argument false a used yard is left alone and stays current. With true, further
    // down, it is marked as not current but the row is kept, so the result is false both times.
    EXPECT_FALSE(SupplierLists::DeleteOrRetire(4, used, false));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Yard, IsCurrent FROM QV_Yards")),
              QStringList{QStringLiteral("Roma|True")});
    EXPECT_FALSE(SupplierLists::DeleteOrRetire(4, used, true));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Yard, IsCurrent FROM QV_Yards")),
              QStringList{QStringLiteral("Roma|False")});
    // Retiring keeps the key in place, so the transport row still points at an existing yard.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DestinationYardID FROM QV_Transport")),
              QStringList{QString::number(used)});
    // A failure half-way leaves the list as it was.
    Raw(QStringLiteral("CREATE TRIGGER fail_yard BEFORE UPDATE ON QV_Yards BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    // Roma is retired already, yet retiring it again still runs the UPDATE, which is what sets off
    // the trigger.
    EXPECT_THROW(SupplierLists::DeleteOrRetire(4, used, true), std::exception);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Yard, IsCurrent FROM QV_Yards")),
              QStringList{QStringLiteral("Roma|False")});
}

TEST_F(Notices, TheDescriptionsQueryWritesTheStockingRowsGroup)
{
    // The description editor's rows: the stocking rows joined to their mobs on two columns, edited live.
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    // Has to be set before Open, as it asks for a result whose rows can be edited.
    q.SetRequestLive(true);
    q.SetSQL(QStringLiteral(
        "SELECT ls_stkdpdks.ClientID, ls_stkdpdks.Group, ls_stkdpdks.PdkID, ls_stkdpdks.JobNo, ls_stkdpdks.MobID, "
        "ls_stkdpdks.Current, ls_mobslist.MobCode FROM ls_stkdpdks LEFT JOIN ls_mobslist ON (ls_stkdpdks.MobID = "
        "ls_mobslist.MobID) AND (ls_stkdpdks.ClientID = ls_mobslist.ClientID) WHERE (((ls_stkdpdks.Current)<>0)) ORDER "
        "BY ls_mobslist.MobCode"));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    q.Edit();
    // The value is set through the field and needs no doubled quote; only the literal in the count
    // below does.
    q.FieldByName(QStringLiteral("Group"))->SetAsString(QStringLiteral("Weaner O'Neil"));
    q.Post();
    // Exactly one row may change. The join must lead the post back to the single stocking row
    // shown, not to others of the same mob.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_StkdPdks WHERE [Group] = 'Weaner O''Neil'")),
              QStringLiteral("1"));
}

TEST_F(Notices, ACancelledNumberIsReusedWhollyOrNotAtAll)
{
    // Adds a notice whose waybill is W followed by its number, so that copied data shows where it
    // came from. A placeholder used twice, as %1 and %5 are, is filled in both places by one arg
    // call.
    auto notice = [this](int SANID, int JobNo, int Type, int Cancelled, TDateTime Date) {
        Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, DisplaySANID, JobNo, SANType, Status, Cancelled, "
                            "TheDate, Waybill, EmailDate) VALUES (%1, 1, %1, %2, %3, 'B', %4, %5, 'W%1', %5)")
                 .arg(SANID)
                 .arg(JobNo)
                 .arg(Type)
                 .arg(Cancelled)
                 .arg(double(Date)));
    };
    notice(10, 400, 3, -1, Day(3)); // the one to re-use
    notice(11, 401, 3, -1, Day(4)); // another date
    notice(12, 402, 0, -1, Day(3)); // another type
    notice(13, 403, 3, 0, Day(3));  // not cancelled
    notice(20, 500, 3, -1, Day(3)); // the open notice itself, also cancelled
    // Only notice 10 has a transport row, so one found under 20 afterwards can only be a copy of
    // it.
    Exec(QStringLiteral("INSERT INTO QV_Transport (ClientID, SANID, TransportModeID) VALUES (1, 10, 5)"));
    // The arguments are the open notice, its type and its date. Each of 11, 12, 13 and 20 fails a
    // single condition, which leaves 10 as the only number offered.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [SAN No] FROM (") + SANReuse::CancelledSANsSQL(20, 3, Day(3)) +
                        QStringLiteral(")")),
              QStringList{QStringLiteral("10")});
    const QStringList before = NoticeRows();
    // A failure half-way (the re-opening statement) leaves both notices as they were.
    Raw(QStringLiteral("CREATE TRIGGER fail_reopen BEFORE UPDATE OF Cancelled ON QV_san BEGIN SELECT RAISE(ABORT, "
                       "'injected'); END"));
    // The trigger watches the Cancelled column alone, so statements that do not set it run first
    // and have to be undone.
    EXPECT_THROW(SANReuse::ReuseCancelledSAN(10, 20, 500), std::exception);
    EXPECT_EQ(NoticeRows(), before);
    Raw(QStringLiteral("DROP TRIGGER fail_reopen"));
    SANReuse::ReuseCancelledSAN(10, 20, 500);
    // The open notice keeps its number 20 and job 500 but takes the waybill W10. It is no longer
    // cancelled and its EmailDate is cleared, -1 being true.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID, JobNo, Cancelled, Waybill, EmailDate IS NULL FROM QV_san WHERE "
                                       "SANID = 20")),
              QStringList{QStringLiteral("20|500|False|W10|-1")});
    // The transport row was copied, not moved: notice 10 still has its own.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID, TransportModeID FROM QV_Transport ORDER BY SANID")),
              (QStringList{QStringLiteral("10|5"), QStringLiteral("20|5")}));
}
