// A job's stock advice notice as the mob engine keeps it, and the legacy stocking fix.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/records/CalcProgress.h"
#include "vek/shell/CompanySettings.h"
#include "vek/db/Settings.h"
#include "vek/base/Registry.h"

using namespace LivestockFixture;
using namespace LSJobServices;

// Fixture for the notice routines. A test writes statistics rows and notices straight into the
// tables, calls a routine and reads the tables back. The two sides are tied twice, by JobNo and by
// the SANID kept in LS_MobStats, so most tests check both. Each test starts with the
// cattle-station flag on and the csQuvo switch off, and changes them through Modes.
class SANLinks : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        Modes(true, false);
    }
    void TearDown() override
    {
        // The modes go back while the settings store is still in use, the reverse of the order in
        // SetUp.
        Modes(false, false);
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    static void Modes(bool CattleStation, bool Quvo)
    {
        ProgramOptions::Flags().CattleStation = CattleStation;
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, Quvo);
    }
    // A statistics row of the job for the mob, pointing at a supplier paddock.
    void JobRow(int JobNo, int MobID, int SupplierID = 0)
    {
        // SANID 0 means the job has no notice yet. Notice or the routine under test fills it in
        // later.
        Exec(
            QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, SupplierID, SANID) VALUES "
                           "(1, %1, %2, 10, %3, %4, 0)")
                .arg(JobNo)
                .arg(MobID)
                .arg(double(Day(3)))
                .arg(SupplierID));
    }
    // A notice of the job with one row in each dependent table.
    void Notice(int SANID, int JobNo)
    {
        // %1 fills both SANID and DisplaySANID, and %3 both dates. EmailDate therefore starts
        // non-null, so a routine that clears it shows up in Notices.
        Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, SANType, DisplaySANID, Status, Cancelled, "
                            "TheDate, EmailDate) VALUES (%1, 1, %2, 3, %1, 'O', 0, %3, %3)")
                 .arg(SANID)
                 .arg(JobNo)
                 .arg(double(Day(3))));
        // This updates rows that already exist, so JobRow must have run for the job first. A
        // second notice for the same job takes over the link: after Notice(2, 500) the job's rows
        // point at 2, though notice 1 stays in QV_san.
        Exec(QStringLiteral("UPDATE LS_MobStats SET SANID = %1 WHERE JobNo = %2").arg(SANID).arg(JobNo));
        // The URI carries the notice's number, 'u2' for notice 2, so a copied or replaced row can
        // be told from the one written here.
        for (const char *t : {"QV_SANOtherCharges", "QV_Transport", "QV_ManagerDecl"})
            Exec(QStringLiteral("INSERT INTO %1 (ClientID, SANID, URI) VALUES (1, %2, 'u%2')")
                     .arg(QLatin1String(t))
                     .arg(SANID));
    }
    // Snapshot of the notices in SANID order, then one line per dependent table. The table lines
    // appear even when nothing is left, so an empty result is still three entries such as
    // "QV_Transport:". Tests index into it: with notices 1 and 2 present, [1] is notice 2.
    QStringList Notices()
    {
        QStringList rows = QueryRows(QStringLiteral("SELECT SANID, JobNo, Status, Cancelled, EmailDate IS NULL, "
                                                    "CLng(TheDate) FROM QV_san ORDER BY SANID"));
        for (const char *t : {"QV_SANOtherCharges", "QV_Transport", "QV_ManagerDecl"})
            rows << QLatin1String(t) + QLatin1Char(':') +
                        QueryRows(QStringLiteral("SELECT SANID FROM %1 ORDER BY SANID").arg(QLatin1String(t)))
                            .join(u',');
        return rows;
    }
};

TEST_F(SANLinks, ANoticeIsMadeOnceAndSkippedForAccountLinkedStockAtHome)
{
    JobRow(500, MobEwes);   // sheep: linked to the accounts
    JobRow(600, MobSteers); // cattle: not linked
    // Starts at a value no notice has, so the later comparison with first proves that the call
    // filled it in.
    int display = -1;
    // Type 11 for the sheep job is the skipped case: the result is 0 and no row is written. The
    // same job with type 3 gets a notice below.
    EXPECT_EQ(CreateSANForJob(500, 11, QStringLiteral("LS_MobStats"), Day(3), display, QString(), 0), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM QV_san")), QStringLiteral("0"));
    // Other types, the cattle, and sheep on agistment get their notice.
    const int first = CreateSANForJob(500, 3, QStringLiteral("LS_MobStats"), Day(3), display, QStringLiteral("D'1"), 0);
    EXPECT_GT(first, 0);
    EXPECT_EQ(display, first);
    const int cattle = CreateSANForJob(600, 11, QStringLiteral("LS_MobStats"), Day(4), display, QString(), 0);
    EXPECT_GT(cattle, first);
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = -1 WHERE MobID = %1").arg(MobEwes));
    // Job 500 already has its type 3 notice, so asking for type 11 hands that one back. The
    // listing below still shows type 3, D'1 and the first date for it.
    EXPECT_EQ(CreateSANForJob(500, 11, QStringLiteral("LS_MobStats"), Day(3), display, QString(), 0), first);
    EXPECT_EQ(display, first);
    // Dates are read as days after Day(1), so Day(3) gives 2 and Day(4) gives 3. The reference D'1
    // must come back with its quote intact, and the one passed as QString() reads as a dash.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID, JobNo, SANType, DisplaySANID, Status, DocumentRef, AddedByHO, "
                                       "CLng(TheDate) - %1 FROM QV_san ORDER BY SANID")
                            .arg(double(Day(1)))),
              (QStringList{QStringLiteral("%1|500|3|%1|O|D'1|True|2").arg(first),
                           QStringLiteral("%1|600|11|%1|O|-|True|3").arg(cattle)}));
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT JobNo, SANID FROM LS_MobStats WHERE JobNo IN (500, 600) ORDER BY JobNo")),
        (QStringList{QStringLiteral("500|%1").arg(first), QStringLiteral("600|%1").arg(cattle)}));
    // Its failure reaches the caller's transaction.
    EXPECT_THROW(dbUtil::RunInTransaction(
                     dbUtil::MainDatabaseObject(),
                     [&] { CreateSANForJob(700, 3, QStringLiteral("NoSuchTable"), Day(3), display, QString(), 0); }),
                 std::exception);
    // The exception alone is not enough: no notice may remain for a job whose statistics could not
    // be reached.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM QV_san WHERE JobNo = 700")), QStringLiteral("0"));
}

TEST_F(SANLinks, NoticesGoWithTheirDependantsByFieldMobAndAgistmentPaddock)
{
    // Paddock 900 is the one job 600's row names as its supplier, which ties notice 2 to the
    // agistment-paddock deletion.
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, -10, 900, 'Station A')"));
    JobRow(500, MobEwes);
    JobRow(600, MobRams, 900);
    JobRow(700, MobWethers);
    Notice(1, 500);
    Notice(2, 600);
    Notice(3, 700);
    const QStringList all = Notices();

    // Without the cattle-station mode, and while a job is edited (unless forced), nothing goes.
    Modes(false, false);
    // The first argument forces the deletion past edit mode, but not past a cattle-station mode
    // that is off, so even this forced call leaves everything.
    DeleteSANViaField(true, QStringLiteral("JobNo"), 500);
    Modes(true, false);
    LSWizardData().IsEdit = true;
    DeleteSANViaField(false, QStringLiteral("JobNo"), 500);
    EXPECT_EQ(Notices(), all);
    // Same edit state as the call before, now forced: notice 1 goes. Notices 2 and 3 are left for
    // the agistment and mob calls.
    DeleteSANViaField(true, QStringLiteral("JobNo"), 500);
    LSWizardData().IsEdit = false;
    DeleteSANsForAgistmentPaddocks(QString());
    DeleteSANsForMob(QString::number(MobWethers));
    EXPECT_EQ(Notices(), (QStringList{"QV_SANOtherCharges:", "QV_Transport:", "QV_ManagerDecl:"}));
    // Job 600's row began with SupplierID 900, so its 0 shows the supplier link is cleared along
    // with the notice. The query has no ORDER BY, which works because the three rows are expected
    // to be equal.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID, SupplierID FROM LS_MobStats WHERE JobNo IN (500, 600, 700)")),
              (QStringList{"0|0", "0|0", "0|0"}));
    // A column the notices lack is reported, not put into the statement.
    DeleteSANViaField(true, QStringLiteral("JobNo = 1 OR 1"), 1);
    // The call returns normally and leaves one message in the shell's trap instead of throwing.
    EXPECT_EQ(Shell.TrapTexts().size(), 1);
}

TEST_F(SANLinks, DateCancelReopenReuseCopyAndFields)
{
    JobRow(500, MobEwes);
    JobRow(600, MobRams);
    Notice(1, 500);
    Notice(2, 600);
    // The quarter is six in the morning. Notices reads the date through CLng, which rounds to the
    // nearest whole number, so it still shows as day 9; from noon on it could show as day 10.
    SetSANDateToJobDate(500, Day(9) + 0.25);
    // Cancelling is for the client-company mode on a station.
    CancelSANForJob(600);
    // With csQuvo off the cancel changes nothing. The same call after Modes(true, true) sets
    // status B, the cancelled flag and a null EmailDate.
    EXPECT_EQ(Notices()[1], QStringLiteral("2|600|O|False|0|%1").arg(int(Day(3))));
    Modes(true, true);
    CancelSANForJob(600);
    EXPECT_EQ(Notices()[0], QStringLiteral("1|500|O|False|0|%1").arg(int(Day(9))));
    EXPECT_EQ(Notices()[1], QStringLiteral("2|600|B|True|-1|%1").arg(int(Day(3))));
    // The close date is set by hand so that there is something for the reopening to clear.
    Exec(QStringLiteral("UPDATE QV_san SET CloseDate = %1 WHERE SANID = 2").arg(double(Day(5))));
    ReOpenSANForJob(600);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Status, CloseDate FROM QV_san WHERE SANID = 2")), QStringList{"R|-"});

    // The cancelled notice 2, chosen in the wizard, takes the place of notice 1 made for job 500.
    LSWizardData().SANID = 2;
    // The routine takes just the receiving job. Which notice to reuse travels in the shared wizard
    // data, so SANID must be set there before the call.
    ReuseCancelledSANForJob(500);
    // The query has no filter, so the single row also proves that notice 1 is gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID, JobNo, Cancelled FROM QV_san")), QStringList{"2|500|False"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SANID FROM LS_MobStats WHERE JobNo = 500")), QStringLiteral("2"));

    // A copy replaces the target's notice and its dependants.
    Notice(5, 600);
    CopySANDetails(2, 5);
    // The target keeps its own SANID 5 but takes job and status from notice 2, so both notices now
    // carry job 500 and none carries 600.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID, JobNo, Status, URI FROM QV_san ORDER BY SANID")),
              (QStringList{"2|500|R|-", "5|500|R|-"}));
    // Notice 5's row had URI u5. It is replaced by a copy without a URI, not by one that repeats
    // u2.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID, URI FROM QV_Transport ORDER BY SANID")),
              (QStringList{"2|u2", "5|-"}));

    // Starts non-empty to show that a lookup that finds nothing empties the caller's value instead
    // of leaving it as it was.
    QString value = QStringLiteral("x");
    GetSANFieldForJob(0, QStringLiteral(" San No "), 600, value);
    EXPECT_EQ(value, QString());
    GetSANFieldForJob(0, QStringLiteral("NoSuchColumn"), 500, value);
    EXPECT_EQ(value, QString());
    // Starts true so that the check sees the call set it to false. The text holds both kinds of
    // quote, which must be stored unchanged.
    bool cleared = true;
    SetSANFieldViaField(QStringLiteral("SANID"), 5, QStringLiteral("DocumentRef"), QStringLiteral("It's \"5\""),
                        cleared);
    EXPECT_FALSE(cleared);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocumentRef FROM QV_san WHERE SANID = 5")), QStringLiteral("It's \"5\""));
    int type = 0;
    EXPECT_TRUE(DoesSANExistForJobNo(500, type, 0));
    EXPECT_EQ(type, 3);
    for (int job : {0, -1, -999})
        EXPECT_FALSE(DoesSANExistForJobNo(job, type, 0)) << job;
    // The notices of job 500 are still in the table, but with both modes off they count as absent
    // and do not hold back editing or deleting the job.
    Modes(false, false);
    EXPECT_FALSE(DoesSANExistForJobNo(500, type, 0));
    EXPECT_TRUE(CanEditLivestockJob(500, 24, Day(3)) && CanDeleteLivestockJob(500) && CanEditJobSAN(500));
    EXPECT_FALSE(AllowViewOnlySANChange(LSWizardData()));
}

TEST_F(SANLinks, TheRoutinesThatReportAndTheOnesThatRaise)
{
    JobRow(500, MobEwes);
    Notice(1, 500);
    // Both modes must be on, or CancelSANForJob would do nothing and one of the three expected
    // reports would be missing.
    Modes(true, true);
    // The trigger makes each update of a QV_san row fail, while inserts still work. That is why
    // Notice can add notice 2 further down: its own update goes to LS_MobStats.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON QV_san BEGIN SELECT RAISE(ABORT, 'injected "
                       "fault'); END"));
    CancelSANForJob(500);
    ReOpenSANForJob(500);
    SetSANDateToJobDate(500, Day(8));
    EXPECT_EQ(Shell.TrapTexts().size(), 3);
    LSWizardData().SANID = 1;
    Notice(2, 500);
    // Unlike the three calls above, which trap their failure, this one lets it out to the caller.
    EXPECT_THROW(ReuseCancelledSANForJob(500), std::exception);
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
}

// Fixture for the stocking fix, starting from an empty LS_StkdPdks. It changes two things shared
// beyond the test, the livestock write permission and the progress handlers, and TearDown restores
// the one and clears the other.
class LegacyFix : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        Exec(QStringLiteral("DELETE FROM LS_StkdPdks"));
        // Kept so that TearDown can put the permission back, since the test switches it off and
        // on.
        FWrite = UserCaps::Permissions()->Livestock->WriteAllowed();
    }
    void TearDown() override
    {
        UserCaps::Permissions()->Livestock->SetWrite(FWrite);
        // The test's handler holds a reference to a local list that is gone by now, so it must be
        // removed before anything calls it again.
        Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {};
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    void Row(int JobNo, int MobID, int PdkID, int Tally, bool Current)
    {
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, MobID, PdkID, Tally, [Current], TheDate) VALUES "
                            "(1, %1, %2, %3, %4, %5, %6)")
                 .arg(JobNo)
                 .arg(MobID)
                 .arg(PdkID)
                 .arg(Tally)
                 .arg(Current ? -1 : 0)
                 .arg(double(Day(5))));
    }
    bool FWrite = true;
    QStringList Rows()
    {
        // The yards are paddock -1 and so sort before the Top, paddock 10, within a job.
        return QueryRows(QStringLiteral(
            "SELECT JobNo, MobID, PdkID, Tally, [Current] FROM LS_StkdPdks ORDER BY JobNo, PdkID, Tally"));
    }
};

TEST_F(LegacyFix, OnlyStaleRowsBesideTheJobsCurrentRowGoOncePerUser)
{
    // Job 50 moved 20 of the ewes to the Top: its current Top row, its remainder in the yards (closed by job 60),
    // and a stale Top row of its own. A row without a job goes too.
    Row(50, MobEwes, PdkTop, 20, true);
    // Not current either, but job 50 has no current row in the yards, so this one stays. Job 60's
    // current row there does not make it stale.
    Row(50, MobEwes, Yards, 30, false);
    // Same job, mob and paddock as the current row of 20 head: this is the pattern the fix
    // removes.
    Row(50, MobEwes, PdkTop, 15, false);
    Row(60, MobEwes, Yards, 30, true);
    Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, Tally) VALUES (1, 102, 10, 1)"));
    QStringList shown;
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {
        [&](const QString &Caption, const QString &Heading, const QString &, const QString &, const QString &, int Max,
            bool Close) {
            shown << (Close ? QStringLiteral("close") : Caption + u'|' + Heading + u'|' + QString::number(Max));
        },
        [](int, const QString &, const QString &, const QString &) {}};

    // A read-only user deletes nothing but the rows without a job, and the fix is marked done all the same.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    FixLegacyStkdPdks1();
    // Five rows less the one without a job. The stale row of 15 is still there because writing is
    // not allowed.
    EXPECT_EQ(Rows().size(), 4);
    EXPECT_TRUE(ConfigFiler::GetPrivateConfigBoolean(QStringLiteral("FixLegacyStkdPdks1"), false));
    // The read-only run has set the user's done mark, which would stop the next run, so it is
    // taken back by hand.
    ConfigFiler::SetPrivateConfigBoolean(QStringLiteral("FixLegacyStkdPdks1"), false);
    UserCaps::Permissions()->Livestock->SetWrite(true);
    FixLegacyStkdPdks1();
    EXPECT_EQ(Rows(), (QStringList{"50|102|-1|30|False", "50|102|10|20|True", "60|102|-1|30|True"}));
    EXPECT_TRUE(shown.isEmpty()); // 20 entries or fewer: no window

    // Once done, not again; a dataset this program made is marked fixed already.
    Row(50, MobEwes, PdkTop, 15, false);
    FixLegacyStkdPdks1();
    // The new stale row survives, which shows the run was skipped: three rows were left and one
    // was added.
    EXPECT_EQ(Rows().size(), 4);
    ConfigFiler::SetPrivateConfigBoolean(QStringLiteral("FixLegacyStkdPdks1"), false);
    MarkLegacyStkdPdksFixed();
    FixLegacyStkdPdks1();
    // The user's mark was off this time, so it is the dataset's own mark that keeps the stale row
    // in place. The fix still sets the user's mark, as the next check shows.
    EXPECT_EQ(Rows().size(), 4);
    EXPECT_TRUE(ConfigFiler::GetPrivateConfigBoolean(QStringLiteral("FixLegacyStkdPdks1"), false));

    // More than 20 entries show the progress window.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("LegacyStkdPdksFixed"), false);
    // Both marks have to be off, because either one alone stops the fix.
    ConfigFiler::SetPrivateConfigBoolean(QStringLiteral("FixLegacyStkdPdks1"), false);
    for (int j = 100; j < 120; ++j)
        Row(j, MobRams, PdkFlat, 1, true);
    FixLegacyStkdPdks1();
    // The table held 24 rows, yet the maximum is 22: jobs 50 and 60 plus the 20 new ones, each
    // with one current row. The list also proves that the window opened once and was closed.
    EXPECT_EQ(shown, (QStringList{"Updating Records ...|Removing unused Stocked Paddock records|22", "close"}));
}
