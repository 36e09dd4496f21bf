// Deleting livestock records and jobs over a livestock fixture: every path of the questions as a table with the
// remaining rows compared, the stock-number rebuild on every path, the missing job number, the animals' clean-up
// per kind, and a failure in that clean-up leaving every table as it was.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/lists/LSRecDelete.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/db/BrowseSupport.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/Scafold.h"
#include "vek/db/Settings.h"
#include "vek/base/Registry.h"

#include <QMap>

using ListsTestSupport::RowsOf;
using namespace LSRecDelete;

namespace {

// What each table holds: the columns compared row by row.
const QMap<QString, QString> kTables = {
    {"ls_MobRecs", "SELECT JobNo, MobID FROM ls_MobRecs"},
    {"LS_MobStats", "SELECT JobNo, MobID FROM LS_MobStats"},
    {"LS_Attributes", "SELECT JobNo, MobID FROM LS_Attributes"},
    {"LS_StkdPdks", "SELECT JobNo, MobID FROM LS_StkdPdks"},
    {"LS_StockNumbers", "SELECT JobNo, MobID FROM LS_StockNumbers"},
    {"LS_MateSires", "SELECT JobNo, MobID FROM LS_MateSires"},
    {"LS_Harvest", "SELECT JobNo, MobID FROM LS_Harvest"},
    {"QV_san", "SELECT JobNo, Cancelled FROM QV_san"},
    {"JobNotes", "SELECT JobNo FROM JobNotes"},
    {"LabrRecs", "SELECT WorkRecsKey FROM LabrRecs"},
    {"ChemRecsBatch", "SELECT BatchID FROM ChemRecsBatch"},
    {"SA_Jobs", "SELECT JobNo, AnimalID FROM SA_Jobs"},
    {"SA_StkdPdks", "SELECT JobNo, AnimalID FROM SA_StkdPdks"},
    {"SA_WeightRecs", "SELECT JobNo, AnimalID FROM SA_WeightRecs"},
    {"SA_AllAnimals", "SELECT AnimalID, MobID, PdkID, Status, FateID FROM SA_AllAnimals"},
    {"SA_Matings", "SELECT JobNo, SireAID, DamAID, PregTestJobNo FROM SA_Matings"},
    {"SA_PregTests", "SELECT JobNo, AnimalID FROM SA_PregTests"},
};

// Fixture for the deletion tests. A test usually takes a Snapshot, sets the answers to the coming
// questions, passes a Record to LSDeleteJobOrRecord and compares a new Snapshot with the old one
// less the rows named as gone. That way a row deleted by mistake in any compared table fails the
// test too. The switches, hooks and services it sets are program-wide, so TearDown has to put them
// back.
class LSRecDeleteTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        Registry::Entry<RecDeleteServices::TServices>().UseIAR = [] { return true; };
        // The program keeps a pointer to this member object, so it must be taken back before the
        // fixture is destroyed.
        Scafold::SetScafoldForm(&Window);
        ProgramOptions::Flags().CattleStation = true;
        // Seed is virtual, and calling it from SetUp and not from a constructor lets a derived
        // fixture's version run.
        Seed();
    }
    // Job 100: a treatment of three mobs; job 300: a treatment of one mob; job 900 stays untouched.
    virtual void Seed()
    {
        // Mob 2 of job 100 gets paddock 12 and key 1002. Giving each mob its own key shows in
        // LabrRecs and ChemRecsBatch exactly whose rows have gone.
        for (int mob = 1; mob <= 3; ++mob)
            MobRecord(100, mob, 10 + mob, 1000 + mob);
        MobRecord(300, 4, 14, 3004);
        // Job 900 is the control: its rows appear in the snapshots, and no test lists them as
        // gone.
        MobRecord(900, 9, 19, 9009);
        for (int job : {100, 300, 900}) {
            // The stock row belongs to mob 0, not to one of the job's mobs, so it shows as "100|0"
            // in the expected results.
            Exec(QStringLiteral("INSERT INTO LS_StockNumbers (ClientID, JobNo, MobID, PdkID, Number) VALUES (1, %1, "
                                "0, 0, 50)")
                     .arg(job));
            // The one argument fills both places of %1, so the SANID equals the job number.
            Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, Cancelled) VALUES (%1, 1, %1, False)")
                     .arg(job));
            Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, %1, 'note')").arg(job));
        }
    }
    // Every table of the comparison emptied and seeded again, the switches and answers of a case cleared.
    void Reseed()
    {
        // SetUp has already seeded once, so without this emptying each row would be there twice.
        // It covers the tables of kTables; a table that Seed starts to fill has to be added there
        // as well.
        for (const QString &table : kTables.keys())
            Exec(QStringLiteral("DELETE FROM ") + table);
        Shell.Messages.clear();
        Window.Rebuilds.clear();
        // The Quvo switch goes back to off here, so a case that needs it has to turn it on after
        // this call.
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        Seed();
    }
    void TearDown() override
    {
        // The window goes first, since it is a member of this fixture and the program must not
        // keep its address.
        Scafold::SetScafoldForm(nullptr);
        ProgramOptions::Flags().CattleStation = false;
        // A hook left behind would throw in the middle of the deletions of the next test.
        Registry::Entry<LSRecDelete::TStepHook>() = nullptr;
        RecDeleteServices::ResetServices();
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Adds one mob's part of a job: a row in the given table and one each in the statistics,
    // attributes, stocking, labour and batch tables. Key serves as both WorkRecsKey and BatchID,
    // so MobRecord(100, 2, 12, 1002) ties its labour row and its batch row to the same number.
    void MobRecord(int Job, int Mob, int Pdk, int Key, const QString &Table = "ls_MobRecs")
    {
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, MobID, PdkID, TheDate, WorkRecsKey, BatchID) VALUES "
                            "(1, %2, %3, %4, #3/15/2026#, %5, %5)")
                 .arg(Table)
                 .arg(Job)
                 .arg(Mob)
                 .arg(Pdk)
                 .arg(Key));
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate) VALUES (1, %1, %2, %3, "
                            "#3/15/2026#)")
                 .arg(Job)
                 .arg(Mob)
                 .arg(Pdk));
        Exec(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID) VALUES (1, %1, %2, %3)")
                 .arg(Job)
                 .arg(Mob)
                 .arg(Pdk));
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, MobID, PdkID) VALUES (1, %1, %2, %3)")
                 .arg(Job)
                 .arg(Mob)
                 .arg(Pdk));
        // LabrRecs is filled without a job or mob number; its row can be found only through
        // WorkRecsKey, which is why the tests name it by the key.
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID) VALUES (1, %1, 1)").arg(Key));
        Exec(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID) VALUES (1, %1, %2)")
                 .arg(Job)
                 .arg(Key));
    }
    // Compares whole tables as lists of texts, "job|mob" for most of them. The lists are compared
    // in order, so a row added to an expected list by hand means sorting it again.
    QMap<QString, QStringList> Snapshot()
    {
        QMap<QString, QStringList> rows;
        for (auto it = kTables.cbegin(); it != kTables.cend(); ++it)
            rows.insert(it.key(), RowsOf(it.value()));
        return rows;
    }
    // The record of the job and mob, as the diary's dataset of the kind (Table) holds it.
    std::unique_ptr<TovQuery> Record(const QString &Kind, int Job, int Mob, const QString &Table = "ls_MobRecs")
    {
        std::unique_ptr<TovQuery> q = std::make_unique<TovQuery>();
        q->SetDatabaseName("VekLocal");
        // The kind travels as the name of the dataset. It is the one place where Kind is used, so
        // the deletion has to choose its path by that name.
        q->SetName(Kind);
        // The kinds that have no ls_MobRecs row, such as movements, are read from LS_MobStats by
        // passing Table. The query asks for both job and mob, so the record is one mob's part even
        // where the whole job is deleted.
        q->SetSQL(QStringLiteral("SELECT JobNo AS Jobno, TheDate AS thedate, PdkID AS pdkid, MobID AS mobid FROM %1 "
                                 "WHERE JobNo = %2 AND MobID = %3")
                      .arg(Table)
                      .arg(Job)
                      .arg(Mob));
        q->Open();
        return q;
    }
    // Removes the rows Where picks from one table of a snapshot.
    static void Drop(QMap<QString, QStringList> &Rows, const QString &Table, const QStringList &Gone)
    {
        // removeOne takes out a single equal row and reports whether it found one. A row that the
        // seed never held therefore fails here, and a wrong table name fails the same way because
        // its list is empty.
        for (const QString &row : Gone)
            EXPECT_TRUE(Rows[Table].removeOne(row)) << Table.toStdString() << " " << row.toStdString();
    }
    QStringList Questions() const
    {
        QStringList texts;
        // Each message is cut down to its heading and first line. The trim comes first because
        // some texts begin with a line break, which would leave an empty first line.
        for (const auto &m : Shell.Messages)
            texts << m.Heading + ": " + m.Text.trimmed().section(QLatin1Char('\n'), 0, 0);
        return texts;
    }

    // The main window's status bar: each stock-numbers rebuild starts its three preparation steps there.
    struct TWindow : TMainWindowHooks {
        // The status bar is reported as showing so that progress calls have somewhere to go; they
        // are how the tests notice a rebuild.
        bool StatusBarShowing() const override { return true; }
        void ShowStatusBarProgress(int Mode, int Value) override
        {
            // Only the call that announces three steps is recorded, so a rebuild adds one entry
            // however many progress steps follow.
            if (Mode == 0 && Value == 3)
                Rebuilds << QStringLiteral("rebuild");
        }
        void HideStatusBarProgress() override {}
        QString Caption() const override { return QString(); }
        void SetCaption(const QString &) override {}
        QStringList Rebuilds;
    } Window;
    // A short name for the window's own list. It has to be declared after Window, since members
    // are initialised in the order of their declaration.
    QStringList &Rebuilds = Window.Rebuilds;
};

TEST_F(LSRecDeleteTest, EveryPathOfAMobRecordKind)
{
    // The 3 is the number of mob records that Seed gives job 100.
    const QString size = "Confirmation: This record is part of a Job of 3 record(s).";
    const QString plain = "Confirmation: Are you sure you want to delete the selected record?";
    const QString notes = "Job Notes: The Livestock Activity you are currently removing has associated Job Notes.";
    // One mob's rows of job 100, and what goes besides them. Its attribute row is deleted and supplied again by the
    // stock-numbers rebuild, as the mob's stocking row of the job stays.
    const QMap<QString, QStringList> oneMob = {{"ls_MobRecs", {"100|2"}},
                                               {"LS_MobStats", {"100|2"}},
                                               {"LabrRecs", {"1002"}},
                                               {"ChemRecsBatch", {"1002"}},
                                               {"LS_StockNumbers", {"100|0"}}};
    // Takes a copy of the base rows, so oneMob stays unchanged for the next case. A table present
    // in both maps ends with the rows of More; they are not joined.
    const auto With = [](QMap<QString, QStringList> Rows, const QMap<QString, QStringList> &More) {
        Rows.insert(More);
        return Rows;
    };
    // One path through the questions: the answers given, the questions expected in that order, and
    // the effect on the tables. Empty gone and changed maps mean that nothing may differ.
    struct TCase {
        const char *name;
        bool quvo;
        // The answers are the usual dialog results: 6 is Yes, 7 is No and 2 is Cancel. {7, 6, 7}
        // declines the whole job, confirms the one record and keeps the notes.
        QList<int> answers;
        bool result;
        QStringList questions;
        // The rows gone, by table.
        QMap<QString, QStringList> gone;
        // Used for a row that is updated and not deleted: the cancelled advice turns from
        // "100|False" into "100|True".
        QMap<QString, QStringList> changed; // replaced rows: table -> {old, new}
    } cases[] = {
        {"one mob, notes kept",
         false,
         {7, 6, 7},
         true,
         {size, plain, notes},
         With(oneMob, {{"QV_san", {"100|False"}}}),
         {}},
        {"one mob in the Quvo mode: the advice is cancelled",
         true,
         {7, 6, 6},
         true,
         {size, plain, notes},
         With(oneMob, {{"JobNotes", {"100"}}}),
         {{"QV_san", {"100|False", "100|True"}}}},
        {"the whole job with its notes",
         false,
         {6, 6},
         true,
         {size, notes},
         {{"ls_MobRecs", {"100|1", "100|2", "100|3"}},
          {"LabrRecs", {"1001", "1002", "1003"}},
          {"ChemRecsBatch", {"1001", "1002", "1003"}},
          {"JobNotes", {"100"}}},
         {}},
        {"cancelled at the job size", false, {2}, false, {size}, {}, {}},
        {"No, then not confirmed", false, {7, 7}, false, {size, plain}, {}, {}},
    };
    for (const TCase &c : cases) {
        Reseed();
        // Set after Reseed, which has just turned the switch off.
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, c.quvo);
        // Taken after seeding and before the call, so the expected state is the real one less the
        // listed differences.
        QMap<QString, QStringList> expected = Snapshot();
        for (auto it = c.gone.cbegin(); it != c.gone.cend(); ++it)
            Drop(expected, it.key(), it.value());
        // The old row is removed and the new one added at the end; the sort then puts it where the
        // query result will have it.
        for (auto it = c.changed.cbegin(); it != c.changed.cend(); ++it) {
            Drop(expected, it.key(), {it.value()[0]});
            expected[it.key()] << it.value()[1];
            expected[it.key()].sort();
        }
        Shell.MessageAnswers = c.answers;
        std::unique_ptr<TovQuery> record = Record("vetrecs", 100, 2);
        // True means that the deletion was carried out. Cancelling and refusing both give false,
        // with the tables unchanged.
        EXPECT_EQ(LSDeleteJobOrRecord(record.get()), c.result) << c.name;
        EXPECT_EQ(Questions(), c.questions) << c.name;
        EXPECT_EQ(Snapshot(), expected) << c.name;
        // Every path ends with the stock-numbers rebuild.
        EXPECT_EQ(Rebuilds, QStringList{QStringLiteral("rebuild")}) << c.name;
    }
}

TEST_F(LSRecDeleteTest, ASingleRecordJobAsksOnlyThePlainQuestion)
{
    // Yes to the deletion, No to removing the notes, so the row in JobNotes stays.
    Shell.MessageAnswers = {6, 7};
    std::unique_ptr<TovQuery> record = Record("vetrecs", 300, 4);
    QMap<QString, QStringList> expected = Snapshot();
    EXPECT_TRUE(LSDeleteJobOrRecord(record.get()));
    // Two messages and not three: with one record there is no choice between the job and the
    // record, so the question about the job size is left out. ASSERT is used because the next
    // lines index the list.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, "Are you sure you want to delete the selected record?");
    EXPECT_EQ(Shell.Messages[0].Caption, "Delete Livestock Activity...");
    // The attribute row comes back from the stocking row that stays (the rebuild supplies missing attribute rows).
    for (const char *table : {"ls_MobRecs", "LS_MobStats"})
        Drop(expected, table, {"300|4"});
    Drop(expected, "LabrRecs", {"3004"});
    Drop(expected, "ChemRecsBatch", {"3004"});
    // With its last mob gone, the job's stock row and its advice go too, as they do for one mob of
    // a larger job.
    Drop(expected, "LS_StockNumbers", {"300|0"});
    Drop(expected, "QV_san", {"300|False"});
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(LSRecDeleteTest, ARebuildThatFailsAfterTheDeletionIsReportedOnce)
{
    // A view in the way of the rebuild's work table makes the rebuild fail; the deletion stands and the program
    // goes on.
    Exec(QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS x").arg(LSJobServices::GetRebuildWorkTableName()));
    // Yes to the deletion and No for the notes; any third message must then come from the failing
    // rebuild.
    Shell.MessageAnswers = {6, 7};
    EXPECT_TRUE(LSDeleteJobOrRecord(Record("vetrecs", 300, 4).get()));
    ASSERT_EQ(Shell.Messages.size(), 3);
    EXPECT_EQ(Shell.Messages[0].Text, "Are you sure you want to delete the selected record?");
    // The report has to contain the name of the work table, which ties the message to the blocked
    // rebuild and not to some other error.
    EXPECT_TRUE(Shell.Messages[2].Text.contains(LSJobServices::GetRebuildWorkTableName(), Qt::CaseInsensitive))
        << Shell.Messages[2].Text.toStdString();
    // The rebuild had announced its steps before it failed, so it is still recorded once.
    EXPECT_EQ(Rebuilds, QStringList{QStringLiteral("rebuild")});
    // The record is gone although the rebuild failed: its failure does not undo the deletion, and
    // the call still returned true.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ls_MobRecs WHERE JobNo = 300")), QStringLiteral("0"));
    // Frees the name again, since a rebuild needs it for its own table.
    Exec(QStringLiteral("DROP VIEW %1").arg(LSJobServices::GetRebuildWorkTableName()));
}

TEST_F(LSRecDeleteTest, MatingsOfSeveralMobsGoTogetherOrNotAtAll)
{
    // Job 400 gets two mobs, each with a sire row, so that deleting the record of mob 5 can show
    // what happens to mob 6.
    MobRecord(400, 5, 15, 4005);
    MobRecord(400, 6, 16, 4006);
    Exec("INSERT INTO LS_MateSires (ClientID, JobNo, MobID, PdkID, SireMobID) VALUES (1, 400, 5, 15, 8)");
    Exec("INSERT INTO LS_MateSires (ClientID, JobNo, MobID, PdkID, SireMobID) VALUES (1, 400, 6, 16, 8)");
    const QMap<QString, QStringList> before = Snapshot();
    // No to the one question asked. There is no choice of a single record for this kind, so
    // refusing ends the call.
    Shell.MessageAnswers = {7};
    EXPECT_FALSE(LSDeleteJobOrRecord(Record("matrecs", 400, 5).get()));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith("\nAll mating records associated with this job will have to be "
                                                  "removed."));
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith("\n\nDo you wish to proceed?"));
    // A refusal must leave the rows of both mobs in place.
    EXPECT_EQ(Snapshot(), before);

    Shell.MessageAnswers = {6};
    // The same record as before, now confirmed. It names mob 5, yet the rows of mob 6 are expected
    // to go with it.
    EXPECT_TRUE(LSDeleteJobOrRecord(Record("matrecs", 400, 5).get()));
    // The earlier snapshot can still be used because the refused call changed nothing.
    QMap<QString, QStringList> expected = before;
    Drop(expected, "ls_MobRecs", {"400|5", "400|6"});
    Drop(expected, "LS_MateSires", {"400|5", "400|6"});
    Drop(expected, "LabrRecs", {"4005", "4006"});
    Drop(expected, "ChemRecsBatch", {"4005", "4006"});
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(LSRecDeleteTest, ProductionCountsItsHarvestRows)
{
    // Two mobs with one harvest row each give the job size of 2 that the first question must
    // state.
    MobRecord(450, 5, 15, 4505);
    MobRecord(450, 6, 16, 4506);
    Exec("INSERT INTO LS_Harvest (ClientID, JobNo, MobID, PdkID) VALUES (1, 450, 5, 15)");
    Exec("INSERT INTO LS_Harvest (ClientID, JobNo, MobID, PdkID) VALUES (1, 450, 6, 16)");
    QMap<QString, QStringList> expected = Snapshot();
    // One mob's record: its mob record, statistics, attributes and harvest rows.
    Shell.MessageAnswers = {7, 6};
    // No to the whole job and Yes to the one record. Job 450 has no notes, so there is no third
    // question to answer.
    EXPECT_TRUE(LSDeleteJobOrRecord(Record("harrecs", 450, 5).get()));
    EXPECT_EQ(Shell.Messages[0].Text.trimmed().section('\n', 0, 0), "This record is part of a Job of 2 record(s).");
    // The mob's stocking row stays (a single record, not the job), so the stock-numbers rebuild supplies its
    // attribute row again.
    for (const char *table : {"ls_MobRecs", "LS_MobStats", "LS_Harvest"})
        Drop(expected, table, {"450|5"});
    // Key 4505 belongs to mob 5; the rows under 4506 must remain.
    Drop(expected, "LabrRecs", {"4505"});
    Drop(expected, "ChemRecsBatch", {"4505"});
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(LSRecDeleteTest, ACountThatFailsIsReportedAndCountsNothing)
{
    // Counts the three mobs of job 100. The query is valid, so it must leave no entry among the
    // traps.
    EXPECT_EQ(GetRecordCountForDS("SELECT * FROM ls_MobRecs WHERE JobNo = 100", 0), 3);
    // A query that cannot run gives 0 and no exception, so a caller sees the same number as for an
    // empty result; the trap is what tells them apart.
    EXPECT_EQ(GetRecordCountForDS("SELECT * FROM NoSuchTable", 0), 0);
    // Exactly one trap for the two calls shows that the successful count reported nothing.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, "RecDelete.LSDeleteJobOrRecord.GetRecordCountForDS()");
}

TEST_F(LSRecDeleteTest, WholeJobKindsAndLinkedJobs)
{
    // A movement (whole-job kind): the job's stocking, statistics and attributes go through the job deletion.
    Exec("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate) VALUES (1, 500, 7, 17, #4/1/2026#)");
    // The movement has no ls_MobRecs row. Its job consists of statistics, stocking and
    // stock-number rows, which is why the record below is read from LS_MobStats.
    Exec("INSERT INTO LS_StkdPdks (ClientID, JobNo, MobID, PdkID) VALUES (1, 500, 7, 17)");
    Exec("INSERT INTO LS_StockNumbers (ClientID, JobNo, MobID, PdkID) VALUES (1, 500, 7, 17)");
    QMap<QString, QStringList> expected = Snapshot();
    std::unique_ptr<TovQuery> move = Record("movrecs", 500, 7, "LS_MobStats");
    // One Yes is enough: this kind works on the whole job, so it offers no choice between job and
    // record, and job 500 has no notes.
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(LSDeleteJobOrRecord(move.get()));
    EXPECT_EQ(Shell.Messages[0].Text, "Are you sure you want to DELETE associated records for the selected job?");
    Drop(expected, "LS_MobStats", {"500|7"});
    Drop(expected, "LS_StkdPdks", {"500|7"});
    Drop(expected, "LS_StockNumbers", {"500|7"});
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_EQ(Rebuilds, QStringList{QStringLiteral("rebuild")});

    // An agistment linked to a job of client 2 in the Pemberlo mode: both jobs go, with the linked job's notes and
    // stock numbers.
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    // The two rows point at each other: job 600 of client 1 names job 601 of client 2, and the
    // second insert names job 600 in return.
    Exec("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, LinkTo_JobNo, LinkTo_ClientID) VALUES (1, "
         "600, 7, 17, #5/1/2026#, 601, 2)");
    Exec("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, LinkTo_JobNo, LinkTo_ClientID) VALUES (2, "
         "601, 8, 18, #5/1/2026#, 600, 1)");
    Exec("INSERT INTO LS_StockNumbers (ClientID, JobNo, MobID, PdkID) VALUES (2, 601, 8, 18)");
    Exec("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 600, 'a')");
    Exec("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (2, 601, 'b')");
    // A new snapshot is needed, since job 500 has gone and the linked jobs have been added.
    expected = Snapshot();
    // Forgets the movement's messages so that the list starts empty for the agistment.
    Shell.Messages.clear();
    Shell.MessageAnswers = {6, 6};
    // Only job 600 is handed over. Job 601 has another client, mob and paddock, so the link is
    // what leads to it.
    EXPECT_TRUE(LSDeleteJobOrRecord(Record("agtrecs", 600, 7, "LS_MobStats").get()));
    Drop(expected, "LS_MobStats", {"600|7", "601|8"});
    Drop(expected, "LS_StockNumbers", {"601|8"});
    // Both notes go on the same answers; no separate answer is supplied for the linked job.
    Drop(expected, "JobNotes", {"600", "601"});
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(LSRecDeleteTest, AMissingJobNumberStopsBeforeAnything)
{
    // The record exists and lacks only its job number, so the failure comes from the missing
    // number and not from an empty dataset.
    Exec("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID) VALUES (1, NULL, 9, 19)");
    const QMap<QString, QStringList> before = Snapshot();
    // Built by hand because Record compares JobNo with a number, and a NULL never equals one.
    std::unique_ptr<TovQuery> record = std::make_unique<TovQuery>();
    record->SetDatabaseName("VekLocal");
    record->SetName("vetrecs");
    record->SetSQL("SELECT JobNo AS Jobno, TheDate AS thedate FROM ls_MobRecs WHERE JobNo IS NULL");
    record->Open();
    // The exception is caught here so that its whole text can be compared; reaching ADD_FAILURE
    // means that the call returned normally.
    try {
        LSDeleteJobOrRecord(record.get());
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "RecDelete.LSDeleteJobOrRecord()\n\nLivestock Activity has no associated Job Number."
                               "\n\nProcess Terminated.");
    }
    // The check comes before the first question. No message, no rebuild and equal tables together
    // show that the call stopped at once.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Rebuilds.isEmpty());
    EXPECT_EQ(Snapshot(), before);
}

// Adds individual animals to the livestock fixture. Animal 1 has an earlier placement and animal 2
// has none, so one job shows both outcomes when it is deleted: going back to the previous place,
// and having no place left.
class LSAnimalsTest : public LSRecDeleteTest {
protected:
    void Seed() override
    {
        // The base rows are kept, so the clean-up of the animals also runs beside jobs that it
        // must not touch.
        LSRecDeleteTest::Seed();
        // Animals 1 and 2 in job 700; animal 1 was placed before by job 650.
        for (int animal : {1, 2})
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID, Status) VALUES (1, %1, "
                                "5, 50, 2)")
                     .arg(animal));
        // This is where animal 1 must end up once job 700 has gone: mob 3 and paddock 30 in place
        // of mob 5 and paddock 50.
        Exec("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, ToMobID, ToPdkID) VALUES (1, 1, 650, "
             "#1/1/2026#, 3, 30)");
        for (int animal : {1, 2}) {
            Exec(QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, ToMobID, ToPdkID) VALUES "
                                "(1, %1, 700, #6/1/2026#, 5, 50)")
                     .arg(animal));
            Exec(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, JobNo) VALUES (1, %1, 700)")
                     .arg(animal));
        }
        // The job needs a row here because most of the tests read its record from LS_MobStats.
        Exec("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate) VALUES (1, 700, 5, 50, #6/1/2026#)");
    }
    // Links both animals to job 700. It stands apart from Seed because the comments differ by
    // case: for number changes they hold the code that decides what happens to the animal. Reseed
    // empties SA_Jobs, so this has to be called after it.
    void Animals(const QString &CommentOf1, const QString &CommentOf2)
    {
        Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Comment) VALUES (1, 1, 700, '%1')")
                 .arg(CommentOf1));
        Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Comment) VALUES (1, 2, 700, '%1')")
                 .arg(CommentOf2));
    }
};

TEST_F(LSAnimalsTest, TheAnimalsOfAJobByKind)
{
    struct TCase {
        const char *kind;
        const char *comment1, *comment2;
        // An animals row reads animal, mob, paddock, status, fate. For sales, animal 1 changes
        // from "1|5|50|2|7" to "1|3|30|0|7" through its placement by job 650, while animal 2 has
        // no placement left and gets -99 for both. The two other lists name what remains, not what
        // goes.
        QStringList animals, placements, weights;
    } cases[] = {
        // Sales: placements and weights go; status 0; the whereabouts follow what is left.
        {"salrecs", "", "", {"1|3|30|0|7", "2|-99|-99|0|<null>"}, {"650|1"}, {}},
        // Purchases: the animals have no mob and no paddock.
        {"pchrecs", "", "", {"1|3|30|0|7", "2|-99|-99|0|<null>"}, {"650|1"}, {"700|1", "700|2"}},
        // Agistments returned: status 1.
        {"agtreturnrecs", "", "", {"1|3|30|1|7", "2|-99|-99|1|<null>"}, {"650|1"}, {"700|1", "700|2"}},
        // Number changes: code 2 clears the fate (status 0), code 3 dates the fate, status 3, location kept.
        {"numrecs", "2", "3", {"1|3|30|0|<null>", "2|-9|-9|3|0"}, {"650|1"}, {"700|1", "700|2"}},
    };
    for (const TCase &c : cases) {
        Reseed();
        Animals(c.comment1, c.comment2);
        // Gives animal 1 a fate to lose. The 7 must survive the kinds that leave the fate alone
        // and become null for code 2 of a number change; without it that clearing could not be
        // seen.
        Exec("UPDATE SA_AllAnimals SET FateID = 7 WHERE AnimalID = 1");
        Shell.MessageAnswers = {6};
        // One answer is enough for each of these kinds, as job 700 has no notes.
        EXPECT_TRUE(LSDeleteJobOrRecord(Record(c.kind, 700, 5, "LS_MobStats").get())) << c.kind;
        EXPECT_EQ(RowsOf(kTables["SA_AllAnimals"]), c.animals) << c.kind;
        EXPECT_EQ(RowsOf(kTables["SA_StkdPdks"]), c.placements) << c.kind;
        EXPECT_EQ(RowsOf(kTables["SA_WeightRecs"]), c.weights) << c.kind;
        // The links between the animals and the job go for all four kinds, including those that
        // keep the weights.
        EXPECT_TRUE(RowsOf(kTables["SA_Jobs"]).isEmpty()) << c.kind;
    }
}

TEST_F(LSAnimalsTest, MatingsAndPregnancyTests)
{
    Animals("", "");
    // The mating record is read from ls_MobRecs, where the seed holds no row for job 700.
    MobRecord(700, 5, 50, 7005);
    // Mating 1 untested (goes); mating 2 tested by job 800 (stays, detached).
    Exec("INSERT INTO SA_Matings (ClientID, JobNo, SireAID, DamAID, PregTestJobNo) VALUES (1, 700, 9, 1, 0)");
    Exec("INSERT INTO SA_Matings (ClientID, JobNo, SireAID, DamAID, PregTestJobNo) VALUES (1, 700, 9, 2, 800)");
    Exec("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID) VALUES (1, 800, 2)");
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(LSDeleteJobOrRecord(Record("matrecs", 700, 5).get()));
    // Mating 1 has gone. Mating 2 keeps its dam and its test job 800, while its own job and its
    // sire are set to -1; this marks it as detached for the second half of the test.
    EXPECT_EQ(RowsOf(kTables["SA_Matings"]), QStringList{"-1|-1|2|800"});

    // Deleting the pregnancy test: its test rows go; a mating of a job that still exists stays without the link,
    // the detached one (its mating job is gone) goes with the test.
    Exec("INSERT INTO SA_Matings (ClientID, JobNo, SireAID, DamAID, PregTestJobNo, Pregnant) VALUES (1, 710, 9, 3, "
         "800, 1)");
    Exec("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate) VALUES (1, 800, 5, 50, #7/1/2026#)");
    // Job 800 existed only in the test rows until now; the record to be deleted is read from this
    // table.
    Exec("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate) VALUES (1, 800, 5, 50, #7/1/2026#)");
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(LSDeleteJobOrRecord(Record("prgrecs", 800, 5).get()));
    // Of the two matings tested by job 800, the detached one is gone and the one of job 710 stays
    // with its test number set to 0.
    EXPECT_EQ(RowsOf(kTables["SA_Matings"]), QStringList{"710|9|3|0"});
    // The result of the test is taken back along with the link: Pregnant was inserted as 1 and
    // must now be null.
    EXPECT_EQ(Scalar("SELECT Pregnant FROM SA_Matings"), "<null>");
    EXPECT_TRUE(RowsOf(kTables["SA_PregTests"]).isEmpty());
}

TEST_F(LSAnimalsTest, AFailureInTheAnimalCleanUpLeavesEveryTableAsItWas)
{
    Animals("", "");
    // One snapshot serves all the steps, since each failed attempt has to bring the tables back to
    // this state.
    const QMap<QString, QStringList> before = Snapshot();
    // The names under which the deletion calls its hook. Failing at each in turn stops the
    // clean-up at a different depth, from the first changes to those where several tables have
    // already been altered.
    for (const char *step : {"Placements", "Weights", "Status", "Jobs", "Whereabouts"}) {
        // The hook throws at the chosen step and lets the others pass. If a step were renamed in
        // the deletion, nothing would be thrown and the check below would fail.
        Registry::Entry<LSRecDelete::TStepHook>() = [step](const QString &Name) {
            if (Name == QLatin1String(step))
                throw Exception(QStringLiteral("injected"));
        };
        Shell.MessageAnswers = {6};
        Rebuilds.clear();
        // The exception reaches the caller, unlike a failing rebuild, which is only reported. The
        // difference matters: here the deletion is undone, there it stands.
        EXPECT_THROW(LSDeleteJobOrRecord(Record("salrecs", 700, 5, "LS_MobStats").get()), Exception) << step;
        // The earlier steps had already changed their tables, so equal snapshots mean that all of
        // it was rolled back together. It also lets the next step start without seeding again.
        EXPECT_EQ(Snapshot(), before) << step;
        // A failed deletion rebuilds nothing.
        EXPECT_TRUE(Rebuilds.isEmpty()) << step;
    }
}

} // namespace
