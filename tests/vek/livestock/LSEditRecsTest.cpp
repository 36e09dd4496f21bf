// Editing a saved livestock job: the entry point's fallbacks, refusals and rights, the kind a mob-attributes entry
// is edited as, and the read-back of fixture jobs for the wizard's pages (outline, combos, figures, the trading
// kinds' selection rows, a job moved later, and a replay that fails half-way).

#include "tests/vek/livestock/LSDataTest.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/clients/UserCaps.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/livestock/LSEditRecs.h"

#include <QScopeGuard>

using namespace LivestockFixture;
using namespace LSEditRecs;

class TLSEditRecsTest : public TLSDataTest {
protected:
    void SetUp() override
    {
        TLSDataTest::SetUp();
        UserCaps::Permissions()->Livestock->SetWrite(true);
    }
    void TearDown() override
    {
        Registry::Entry<LSEditRecs::TShowLSWizard>() = nullptr;
        Registry::Entry<LSEditRecs::TSelectedDiaryDate>() = nullptr;
        ClearLSLivestockWrite();
        UserCaps::Permissions()->Livestock->SetWrite(true);
        TLSDataTest::TearDown();
    }
    // The query Name of the module positioned on the row of the job.
    TDataSet *EntryOf(const QString &Name, int JobNo)
    {
        TDataSet *ds = LSData->FindDataset(Name);
        ds->Close();
        ds->Open();
        EXPECT_TRUE(ds->Locate(QStringLiteral("JobNo"), JobNo)) << Name.toStdString();
        return ds;
    }
    // The wizard seen from inside: what it was asked and the state it found.
    struct TSeen {
        int Calls = 0;
        TLSWizardRequest Request;
        bool IsEdit = false, CanWrite = false, Write = false;
        int JobNo = 0, Sequence = 0;
        TDateTime JobDate = 0, JobTime = 0;
    };
    TSeen InstallWizard(bool Saves)
    {
        Seen = TSeen();
        Registry::Entry<LSEditRecs::TShowLSWizard>() = [this, Saves](const TLSWizardRequest &R) {
            LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            ++Seen.Calls;
            Seen.Request = R;
            Seen.IsEdit = w.IsEdit, Seen.CanWrite = w.CanWrite, Seen.Write = LSLivestockWrite();
            Seen.JobNo = w.JobNo, Seen.Sequence = w.Sequence(), Seen.JobDate = w.GetJobDate();
            Seen.JobTime = w.GetJobTime();
            w.JobChanged = Saves;
            return Saves;
        };
        return Seen;
    }
    QStringList Stocking() const
    {
        return QueryRows(
            QStringLiteral("SELECT JobNo, MobID, PdkID, TheDate, Tally, [Current], OutDate FROM LS_StkdPdks "
                           "ORDER BY StkdID"));
    }
    // The wizard state of an edit of the job (its sequence the job number unless given) moved from From to To.
    static void EditState(int JobNo, TDateTime From, TDateTime To, int Sequence = 0)
    {
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.reset();
        w.JobNo = JobNo, w.SetSequence(Sequence ? Sequence : JobNo), w.SetOriginalJobDate(From), w.SetJobDate(To);
        w.IsEdit = true;
    }
    static TLSEditRequest Request(int RecsID, TEditListKind ListKind)
    {
        TLSEditRequest r;
        r.RecsID = RecsID;
        r.ListKind = ListKind;
        return r;
    }
    TSeen Seen;
};

TEST_F(TLSEditRecsTest, TheEntryPutsTheWizardInEditModeAndRestoresTheRights)
{
    InstallWizard(true);
    // A movement with its date and time.
    EXPECT_TRUE(EditLSDiaryEntry(EntryOf(QStringLiteral("MovRecs"), MoveJob.JobNo), 24));
    EXPECT_EQ(Seen.Calls, 1);
    EXPECT_TRUE(Seen.IsEdit);
    EXPECT_TRUE(Seen.CanWrite);
    EXPECT_EQ(Seen.JobNo, MoveJob.JobNo);
    EXPECT_EQ(Seen.JobDate, Day(5));
    EXPECT_EQ(Seen.Request.Date, Day(5));
    EXPECT_EQ(Seen.Request.RecordKind, 24);
    EXPECT_FALSE(LSJobServices::LSWizardData().IsEdit);
    EXPECT_FALSE(LSJobServices::LSWizardData().JobChanged);

    // No time column: noon; no date column: the diary's selected date; sequence 0: the job number.
    Registry::Entry<LSEditRecs::TSelectedDiaryDate>() = [this](TDateTime &Date) {
        Date = Day(9);
        return true;
    };
    std::unique_ptr<TovQuery> bare = dbUtil::OpenQuery(QStringLiteral("SELECT 906 AS JobNo, 0 AS Sequence"));
    EXPECT_TRUE(EditLSDiaryEntry(bare.get(), 26));
    EXPECT_EQ(Seen.JobTime, 0.5);
    EXPECT_EQ(Seen.JobDate, Day(9));
    EXPECT_EQ(Seen.Sequence, 906);

    // A user without the write right views the job; the right is back afterwards.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    InstallWizard(false);
    EXPECT_FALSE(EditLSDiaryEntry(EntryOf(QStringLiteral("PchRecs"), 906), 26));
    EXPECT_FALSE(Seen.CanWrite);
    EXPECT_FALSE(Seen.Write);
    SetLSLivestockWrite(true);
    EXPECT_FALSE(EditLSDiaryEntry(EntryOf(QStringLiteral("PchRecs"), 906), 26));
    EXPECT_TRUE(LSLivestockWrite()) << "the switched value before the edit comes back";
}

TEST_F(TLSEditRecsTest, EntriesThatCannotBeEditedAreRefusedWithTheirTexts)
{
    InstallWizard(true);
    TScriptedShell shell;
    const QString notice =
        QStringLiteral("\n\nThis Livestock Activity Item cannot be edited.\n\nPlease ADD another "
                       "Livestock activity for the same date.\nThis will adjust the figures for your "
                       "selected Mob(s).");
    const auto raised = [](const std::function<void()> &F) {
        try {
            F();
        } catch (const Exception &E) {
            return E.Message();
        }
        return QStringLiteral("<no exception>");
    };
    std::unique_ptr<TovQuery> noJob = dbUtil::OpenQuery(QStringLiteral("SELECT 1 AS Sequence"));
    EXPECT_EQ(raised([&] { EditLSDiaryEntry(noJob.get(), 24); }),
              QStringLiteral("Error: Job Number does not exist ... Process Terminated.") + notice);
    std::unique_ptr<TovQuery> noSequence = dbUtil::OpenQuery(QStringLiteral("SELECT 906 AS JobNo"));
    EXPECT_EQ(raised([&] { EditLSDiaryEntry(noSequence.get(), 24); }),
              QStringLiteral("Error: Sequence does not exist ... Process Terminated.") + notice);
    TQuery plain;
    plain.SetName(QStringLiteral("Plain"));
    EXPECT_EQ(raised([&] { EditLSDiaryEntry(&plain, 24); }),
              QStringLiteral("Error: Unknown data class ... Process Terminated.Plain") + notice);
    // An invalid job number and a missing date go to the error trap; the edit is abandoned.
    std::unique_ptr<TovQuery> badJob = dbUtil::OpenQuery(QStringLiteral("SELECT 0 AS JobNo, 1 AS Sequence"));
    EXPECT_FALSE(EditLSDiaryEntry(badJob.get(), 24));
    std::unique_ptr<TovQuery> noDate = dbUtil::OpenQuery(QStringLiteral("SELECT 906 AS JobNo, 1 AS Sequence"));
    EXPECT_FALSE(EditLSDiaryEntry(noDate.get(), 24));
    ASSERT_EQ(shell.Traps.size(), 2);
    EXPECT_EQ(shell.Traps[0].Message, QStringLiteral("Error: Invalid Job Number ... Process Terminated.") + notice);
    EXPECT_EQ(shell.Traps[1].Message,
              QStringLiteral("Error: Unable to Retrieve Job Date from Diary Entry ... Process Terminated.") + notice);
    EXPECT_TRUE(shell.Traps[1].Routine.startsWith(QStringLiteral("Error Setting default Editing Data")));
    EXPECT_EQ(Seen.Calls, 0);
    EXPECT_FALSE(LSJobServices::LSWizardData().IsEdit);
}

TEST_F(TLSEditRecsTest, AMobAttributesEntryIsEditedAsItsJob)
{
    EXPECT_EQ(ResolveLSJobRecsID(44, 901), 40); // a split
    EXPECT_EQ(ResolveLSJobRecsID(44, 902), 33); // a number change (operation 1154)
    EXPECT_EQ(ResolveLSJobRecsID(44, MoveJob.JobNo), 24);
    EXPECT_EQ(ResolveLSJobRecsID(44, 914), 44); // nothing but attributes
    EXPECT_EQ(ResolveLSJobRecsID(26, 901), 26);
}

TEST_F(TLSEditRecsTest, AMovementReadsBackIntoTheOutlineWithItsMobSelected)
{
    EditState(MoveJob.JobNo, Day(5), Day(5), MoveJob.Sequence);
    TLSEditRequest r = Request(24, elOutline);
    r.HasFarmCombo = r.HasCategoryCombo = true;
    r.FarmItems = {FarmHillName, FarmRiverName};
    r.CategoryItems = {QStringLiteral("Cattle"), QStringLiteral("Sheep")};
    const TLSEditResult res = SetupLSEdit(r);
    ASSERT_TRUE(res.OK);
    // The job starts in the yards (no farm): the first farm; the rams are sheep.
    EXPECT_EQ(res.FarmIndex, 0);
    EXPECT_EQ(res.CategoryIndex, 1);
    EXPECT_EQ(res.TotalTally, 20);
    QStringList selected;
    for (const TLSEditNode &n : res.Nodes)
        if (n.Selected)
            selected << n.Text + QStringLiteral(" / ") + QString::number(n.Mob->OriginalTally);
    EXPECT_EQ(selected, QStringList{QStringLiteral("M-22-001-01A - Rams [50] / 20")});
}

TEST_F(TLSEditRecsTest, NumberChangeAttributesAndSplitGiveTheirFigures)
{
    const auto setup = [](int RecsID, int JobNo, TDateTime Date) {
        EditState(JobNo, Date, Date);
        return SetupLSEdit(Request(RecsID, elOutline));
    };
    TLSEditResult numbers = setup(33, 902, Day(7));
    ASSERT_TRUE(numbers.OK);
    EXPECT_EQ(numbers.Value[1], 2); // DeathsSA
    EXPECT_EQ(numbers.Value[5], 3); // LossesSA
    EXPECT_EQ(numbers.TotalTally, 2);

    TLSEditResult attributes = setup(44, 914, Day(12));
    ASSERT_TRUE(attributes.OK);
    EXPECT_EQ(attributes.Value[1], 55);
    EXPECT_EQ(attributes.Value[2], 3);
    EXPECT_EQ(attributes.Value[3], 1.2);
    EXPECT_EQ(attributes.Value[4], 1);
    EXPECT_EQ(attributes.Value[7], 12);

    TLSEditResult split = setup(40, 901, Day(6));
    ASSERT_TRUE(split.OK);
    EXPECT_EQ(split.TotalTally, 15);
    QList<int> selected;
    for (const TLSEditNode &n : split.Nodes)
        if (n.Selected)
            selected << n.Mob->MobID;
    EXPECT_EQ(selected, QList<int>{MobRams});

    TScriptedShell shell;
    try {
        setup(39, 902, Day(7));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Cannot edit unknown livestock dataset... process terminated."));
    }
}

TEST_F(TLSEditRecsTest, TradingJobsAreCopiedIntoTheSelectionRowsWithTheirCostPerHead)
{
    // A second purchase row, and an agistment with no days.
    InsertRows(
        QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, [Group], "
                       "ActivityID, Purchases, CostPerHead, MiscCosts, TotVal, Agistments, MiscIncome, TotalDays, "
                       "SaleGroup)"),
        {QStringLiteral("1, 906, 906, %1, 104, 13, 'Second', 1150, 5, 40, 30, 200, 0, 0, 0, ''").arg(Day(9)),
         QStringLiteral("1, 930, 930, %1, 105, 13, '', 1168, 0, 10, 0, 0, -4, 8, 0, ''").arg(Day(14))});
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    const auto setup = [](int RecsID, int JobNo, TDateTime Date) {
        EditState(JobNo, Date, Date);
        return SetupLSEdit(Request(RecsID, elNone));
    };
    const QString rows = QStringLiteral("SELECT AutoID, MobID, Paddock, Tally, CostPerHead, IncomePerHead FROM "
                                        "lsMobSelections ORDER BY AutoID");
    TScriptedShell shell;
    TLSEditResult purchase = setup(26, 906, Day(9));
    ASSERT_TRUE(purchase.OK) << shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(rows, true), (QStringList{"1|105|Ridge|10|48|0", "2|104|Gully|5|34|0"}));
    EXPECT_EQ(purchase.Value[1], 50); // the two rows' other costs
    ASSERT_EQ(w.Mobs.Count(), 2);
    EXPECT_EQ(w.Mobs.Strings(0), QStringLiteral("U-22-005-02A"));
    EXPECT_EQ(w.Mobs.Objects(1)->CSin, 34);

    // Agistment out (negative) with no days: the division by 0 gives 0; agistment away costs nothing per head.
    ASSERT_TRUE(setup(28, 930, Day(14)).OK);
    EXPECT_EQ(QueryRows(rows, true), QStringList{"1|105|Gully|4|0|0"});
    ASSERT_TRUE(setup(37, 909, Day(10)).OK);
    EXPECT_EQ(QueryRows(rows, true), QStringList{"1|105|Gully|2|0|0"});
    ASSERT_TRUE(setup(32, 908, Day(10)).OK);
    EXPECT_EQ(QueryRows(rows, true), QStringList{"1|105|Gully|6|30|0"});
}

TEST_F(TLSEditRecsTest, AJobMovedLaterIsListedWithoutItselfAndNothingIsStored)
{
    // The fixture's split takes rams out of the moved job's paddock: not part of this story.
    Exec(QStringLiteral("DELETE FROM LS_Splits WHERE JobNo = 901"));
    Exec(QStringLiteral("DELETE FROM LS_Moves WHERE JobNo = 901"));
    const QStringList before = Stocking();
    EditState(MoveJob.JobNo, Day(5), Day(8), MoveJob.Sequence);
    const TLSEditRequest r = Request(24, elOutline);
    const TLSEditResult res = SetupLSEdit(r);
    ASSERT_TRUE(res.OK);
    // On the new date without the job every ram is still in the yards.
    QStringList rams;
    for (const TLSEditNode &n : res.Nodes)
        if (n.Mob && n.Mob->MobID == MobRams)
            rams << QString::number(n.Mob->PdkID) + u':' + QString::number(n.Mob->Tally);
    EXPECT_EQ(rams, QStringList{"-1:50"});
    EXPECT_EQ(Stocking(), before);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_Moves WHERE JobNo = %1").arg(MoveJob.JobNo)),
              QStringList{"1"});

    // The replay failing half-way: the page reports it and every table is as it was.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks BEGIN SELECT RAISE(ABORT, "
                       "'injected fault'); END"));
    TScriptedShell shell;
    EXPECT_FALSE(SetupLSEdit(r).OK);
    EXPECT_FALSE(shell.Traps.isEmpty());
    EXPECT_EQ(Stocking(), before);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_Moves WHERE JobNo = %1").arg(MoveJob.JobNo)),
              QStringList{"1"});
}

TEST_F(TLSEditRecsTest, AnEstimatedDeathsJobListsTheCategorysMobsInTheGridWithItsOwnRowFilledIn)
{
    // Job 903 estimated one death among the wethers in the yards on the 7th.
    EditState(903, Day(7), Day(7));
    TLSEditRequest request = Request(33, elGrid);
    request.HasCategoryCombo = true;
    request.CategoryItems = {QStringLiteral("Cattle"), QStringLiteral("Sheep")};
    const TLSEditResult result = SetupLSEdit(request);
    ASSERT_TRUE(result.OK);
    EXPECT_EQ(result.CategoryIndex, 1);
    QStringList rows;
    for (const TLSEditGridRow &r : result.GridRows)
        rows << r.Cells.join(u'|') +
                    QStringLiteral("|%1/%2 days %3").arg(r.Mob->MobID).arg(r.Mob->PdkID).arg(r.Mob->DaysIn);
    // The sheep as they stood then, by sex: the moved rams in two paddocks; the job's own row (its paddock named by
    // the record query) with its deaths.
    EXPECT_EQ(rows, (QStringList{"F-22-002-01A|F-22-002-01A mob|*Yards*|50|0.000||102/-1 days 0",
                                 "M-22-001-01A|M-22-001-01A mob|*Yards*|30|0.000||101/-1 days 0",
                                 "M-22-001-01A|M-22-001-01A mob|Top|20|0.000||101/10 days 0",
                                 "N-22-003-01B|N-22-003-01B mob|Yards|50|2.000|1|103/-1 days -1",
                                 "X-MX-004-01B|X-MX-004-01B mob|*Yards*|50|0.000||104/-1 days 0"}));
    EXPECT_EQ(result.TotalTally, 1);

    // A number change that is not an estimate has no grid of the category.
    EditState(902, Day(7), Day(7));
    const TLSEditResult other = SetupLSEdit(request);
    ASSERT_TRUE(other.OK);
    ASSERT_EQ(other.GridRows.size(), 1u);
    EXPECT_EQ(other.GridRows[0].Mob->MobID, MobWethers);
}

TEST_F(TLSEditRecsTest, PurchasesAndTransfersInCountTheAnimalsOfTheirSelection)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
    ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
    const auto cleanUp = qScopeGuard([] {
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseIAR"), false);
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
    });
    // Three animals of selection 5 bought in job 906, one of another selection; two of selection 6 in job 908.
    Exec(QStringLiteral("UPDATE LS_MobStats SET SAID = 5 WHERE JobNo = 906"));
    Exec(QStringLiteral("UPDATE LS_MobStats SET SAID = 6 WHERE JobNo = 908"));
    for (const auto &[animal, job, said] : QList<std::tuple<int, int, int>>{
             {1, 906, 5}, {2, 906, 5}, {3, 906, 5}, {4, 906, 7}, {5, 908, 6}, {6, 908, 6}, {7, 907, 6}})
        Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, SAID) VALUES (1, %1, %2, %3)")
                 .arg(animal)
                 .arg(job)
                 .arg(said));
    EXPECT_EQ(LSJobServices::CountJobSelectionAnimals(906, 5), 3);
    EXPECT_EQ(LSJobServices::CountJobSelectionAnimals(906, 6), 0);
    const QString rows = QStringLiteral("SELECT MobID, IARTally FROM lsMobSelections ORDER BY AutoID");
    const auto setup = [](int RecsID, int JobNo, TDateTime Date) {
        EditState(JobNo, Date, Date);
        return SetupLSEdit(Request(RecsID, elNone)).OK;
    };
    // Without individual animals in use the count is not taken.
    ASSERT_TRUE(setup(26, 906, Day(9)));
    EXPECT_EQ(QueryRows(rows, true), QStringList{"105|-"});
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseIAR"), true);
    ASSERT_TRUE(setup(26, 906, Day(9)));
    EXPECT_EQ(QueryRows(rows, true), QStringList{"105|3"});
    ASSERT_TRUE(setup(32, 908, Day(10)));
    EXPECT_EQ(QueryRows(rows, true), QStringList{"105|2"});
    // Other trading kinds leave it.
    ASSERT_TRUE(setup(37, 909, Day(10)));
    EXPECT_EQ(QueryRows(rows, true), QStringList{"105|-"});
}
