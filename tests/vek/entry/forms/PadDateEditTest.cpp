// The activity date change on the cropping fixture: whole jobs keep their number, part of a job becomes a job of
// its own with copies of its labour lines, plans move with their season, and a day the new year lacks rolls the
// whole apply back. The dialog's notes for nothing listed or nothing marked.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/RowTrackingOn.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "lib/ovcont/ovDBDate.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/forms/PadDateEdit.h"
#include "vek/records/PABR.h"
#include "vek/records/VineRows.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/base/VekMessage.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

namespace CF = CroppingFixture;
using namespace PadDateEdit;

namespace {

// Fixture for the tests below. It adds one mixed job and one plan to the cropping data, and Info
// turns a seeded row into the TCopyInfo that ApplyDateMove and the dialog work on. Dates are day
// serials: 45453 is 10/06/2024, so 45460 is 17/06/2024, 45470 is 27/06/2024 and 45480 is
// 07/07/2024.
class DateChange : public TVekDataFixture {
protected:
    // The base fixture and the settings store are set up before the cropping data, and the extra
    // rows go in last, on top of that data.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        CF::Build();
        // Job 900: two spray records and a machinery record on 10/06/2024; the machinery row has a staff line.
        ExecValues(QStringLiteral(
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, TotCst, PABRID) "
            "VALUES "
            "(1, 900, 10, '2024', 'A', 45453, 60, 199, 30, 0), (1, 900, 11, '2024', 'A', 45453, 40, 199, 20, 0)"));
        // WorkRecsKey 71 ties this machinery row to its staff line in LabrRecs. A split has to
        // give the moved row a new key, or both jobs would share the line.
        ExecValues(QStringLiteral(
            "INSERT INTO MachRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, MethodID, Hours, "
            "WorkRecsKey, TotCst, PABRID) VALUES (1, 900, 10, '2024', 'A', 45453, 60, 3, 2, 71, 80, 0)"));
        // Four hours at a total of 100 gives a rate of 25 an hour. URI L1 marks the original line,
        // so a copy can be told from it later.
        ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, URI) "
                                  "VALUES (1, 71, 5, 4, 100, 'L1')"));
        // Plan 950 of 2024 on 29/02/2024.
        ExecValues(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, "
                                  "PABRID) VALUES (1, 950, 10, '2024', '#', 45351, 60, 102, -1)"));
        // The register entry shares job number 950 and season 2024 with the SundRecs row above. A
        // move to another season has to change both, or the plan and its entry disagree.
        ExecValues(
            QStringLiteral("INSERT INTO PlannedJobs (ClientID, JobNo, PlanNo, PABRName, Season) VALUES (1, 950, 1, "
                           "'Plan 1', '2024')"));
    }
    // Undoes the set-up in reverse: the PABR context and the settings store are dropped before the
    // base fixture is torn down.
    void TearDown() override
    {
        PABR::ResetPABRContext();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Reads the first matching row by field position, so the order of the SELECT list must stay in
    // step with the Field calls below. The result is not checked for being empty: the paddock
    // should have a row of job 900 or 950 in that table. RecsID is taken as given and must suit
    // the table; the tests pair 3 with ChemRecs, 9 with CropRecs, 10 with MachRecs and 14 with
    // SundRecs.
    std::shared_ptr<TCopyInfo> Info(const QString &Table, int RecsID, int PdkID)
    {
        auto info = std::make_shared<TCopyInfo>();
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral(
                "SELECT AutoRecID, JobNo, TheDate, Year, PABRID FROM %1 WHERE PdkID = %2 AND JobNo IN (900, 950)")
                .arg(Table)
                .arg(PdkID),
            dbUtil::ooReRaise);
        info->TableName = Table;
        info->RecsID = quint8(RecsID);
        info->AutoRecID = q->Field(0)->AsInteger();
        info->JobNo = q->Field(1)->AsInteger();
        info->TheDate = q->Field(2)->AsFloat();
        info->Year = q->Field(3)->AsString();
        info->PABRID = q->Field(4)->AsInteger();
        info->ActivityName = Table;
        return info;
    }
};

TEST_F(DateChange, AWholeJobKeepsItsNumberAndPartOfAJobBecomesItsOwn)
{
    // These three records are all of job 900, across two tables. Passing them together is what
    // makes the move a whole-job move; leaving one out would split the job.
    auto top = Info(QStringLiteral("ChemRecs"), 3, 10), creek = Info(QStringLiteral("ChemRecs"), 3, 11),
         mach = Info(QStringLiteral("MachRecs"), 10, 10);
    TDateMove move;
    move.NewDate = 45460;
    ASSERT_TRUE(ApplyDateMove({top.get(), creek.get(), mach.get()}, move));
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT PdkID, CDbl(TheDate), JobNo FROM ChemRecs WHERE ConID = 199 ORDER BY PdkID")),
        (QStringList{"10|45460|900", "11|45460|900"}));
    // ApplyDateMove writes the new date back into the TCopyInfo it was given, which is why mach
    // can be passed again below without being read afresh.
    EXPECT_EQ(top->JobNo, 900);
    EXPECT_EQ(top->TheDate, 45460);
    // The diary day of the new date must also be flagged as having spray records, not just the
    // records themselves moved.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemRecs FROM PA_Diary WHERE TheDate = 45460")), "True");

    // The machinery record alone moves on: a new job with its own copy of the staff line, rate as total / hours.
    move.NewDate = 45470;
    // The two spray records stay behind in job 900, so the machinery record is now only part of
    // its job.
    EXPECT_TRUE(MovesPartOfAJob({mach.get()}));
    ASSERT_TRUE(ApplyDateMove({mach.get()}, move));
    // The new job number is read back from the TCopyInfo, as the test cannot know it beforehand.
    // The database rows are then compared with it.
    const int job = mach->JobNo;
    EXPECT_NE(job, 900);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, CDbl(TheDate) FROM MachRecs WHERE MethodID = 3")),
              QStringList{QString::number(job) + "|45470"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE JobNo = 900")), "2");
    const QString key = Scalar(QStringLiteral("SELECT WorkRecsKey FROM MachRecs WHERE MethodID = 3"));
    EXPECT_NE(key, "71");
    // The staff line is copied, not moved: key 71 keeps its line and the new key has one with the
    // same hours and total. The last column is a comparison, 0 for false and -1 for true, so -1
    // shows that the copy has a URI other than L1.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID, HoursWorked, TotalCost, URI <> 'L1' FROM LabrRecs "
                                       "WHERE LabrID = 5 ORDER BY WorkRecsKey")),
              (QStringList{"71|5|4|100|0", key + "|5|4|100|-1"}));
}

TEST_F(DateChange, SeasonModeMovesAPlanAndTheTwentyNinthOfFebruaryRollsBack)
{
    auto plan = Info(QStringLiteral("SundRecs"), 14, 10);
    auto top = Info(QStringLiteral("ChemRecs"), 3, 10), creek = Info(QStringLiteral("ChemRecs"), 3, 11);
    TDateMove move;
    move.SeasonMode = true;
    move.DateOption = doChangeYear;
    move.NewSeason = QStringLiteral("2025");
    // 10/06 moves to 2025; 29/02 has no day in 2025: nothing at all changes.
    EXPECT_FALSE(ApplyDateMove({top.get(), creek.get(), plan.get()}, move));
    // The spray records stand ahead of the plan in the list and could have moved by themselves, so
    // their old date and year show that one failing record undoes the entire call.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CDbl(TheDate), Year FROM ChemRecs WHERE JobNo = 900")),
              (QStringList{"45453|2024", "45453|2024"}));
    // The failed apply is reported through one trap, besides returning false.
    EXPECT_EQ(Shell.Traps.size(), 1);
    // Dates kept, the plan moves to the new season with its register entry.
    move.DateOption = doRetain;
    ASSERT_TRUE(ApplyDateMove({plan.get()}, move));
    // With doRetain the date stays 45351, 29/02/2024, while Year becomes 2025, so the missing day
    // does not matter here. The plan has just this one record, so it moves whole and keeps job
    // number 950.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CDbl(TheDate), Year, CropCode, JobNo FROM SundRecs WHERE JobNo = 950")),
              QStringList{"45351|2025|#|950"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, Season FROM PlannedJobs WHERE JobNo = 950")),
              QStringList{"950|2025"});
}

TEST_F(DateChange, TheDialogsNotesForNothingListedAndNothingMarked)
{
    TCopyInfoList empty;
    // An empty list gives the message and a false result, so a caller can treat it like a dialog
    // that changed nothing.
    EXPECT_FALSE(ShowPadDateChange(empty, false, QString(), nullptr, false));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("No items found to adjust dates for!"));

    TCopyInfoList list{Info(QStringLiteral("ChemRecs"), 3, 10), Info(QStringLiteral("ChemRecs"), 3, 11)};
    TPadDateEditForm form(list, true, CF::SeasonNew, false);
    EXPECT_EQ(form.FillGrid(), 2);
    // The form is never shown, so isVisible would be false for its children whatever their state.
    // isVisibleTo tells whether a control would appear if the form did.
    EXPECT_FALSE(form.cbxdateop1->isVisibleTo(&form));
    form.ApplyChangeClick();
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Please select some activities before continuing."));
    // With nothing marked, this click marks both rows and turns the caption into its opposite.
    // Inverting a full selection then leaves none.
    form.SelectAllClick();
    EXPECT_EQ(form.Marked.size(), 2);
    EXPECT_EQ(form.SelectAll->text(), QStringLiteral("S&elect None"));
    form.InvertClick();
    EXPECT_TRUE(form.Marked.isEmpty());
    // Row 1 holds the spray record of paddock 11, as the query further down shows.
    form.ToggleRow(1);
    form.edTheDate->SetValue(45460);
    // The answer has to be queued before the click, because the confirmation is asked for while
    // ApplyChangeClick runs.
    Shell.MessageAnswers = {6};
    form.ApplyChangeClick();
    EXPECT_TRUE(form.Changed);
    EXPECT_TRUE(Shell.Messages.last().Text.startsWith(QStringLiteral("Do you wish to relocate 1 activities to...")));
    // Marking one of the job's records splits it off: paddock 11 gets the new date and another job
    // number (-1 for true), and paddock 10 keeps its date and job 900.
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT PdkID, CDbl(TheDate), JobNo <> 900 FROM ChemRecs WHERE ConID = 199 ORDER BY PdkID")),
              (QStringList{"10|45453|0", "11|45460|-1"}));
    // The grid shows the new date, 45460 as 17/06/2024, with no further call to FillGrid from the
    // test.
    EXPECT_EQ(form.ActivityGrid->item(1, 2)->text(), QStringLiteral("17/06/2024"));
    EXPECT_TRUE(form.PleaseNote->isVisibleTo(&form));

    // Season mode: the three date choices and the season, no note; the date only for a new date.
    TPadDateEditForm season(list, true, CF::SeasonNew, true);
    season.FillGrid();
    EXPECT_TRUE(season.cbxdateop2->isVisibleTo(&season));
    EXPECT_FALSE(season.PleaseNote->isVisibleTo(&season));
    // The date box stays disabled until the third choice is checked, as the other choices take no
    // date from it.
    EXPECT_FALSE(season.edTheDate->isEnabled());
    season.cbxdateop3->setChecked(true);
    EXPECT_TRUE(season.edTheDate->isEnabled());
    // Pictures of both forms are saved only if VEK_SHOT_DIR is set. The result of save is not
    // tested, so a failed save does not fail the test.
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
        form.grab().save(dir + QStringLiteral("/date-change-dates.png"));
        season.grab().save(dir + QStringLiteral("/date-change-seasons.png"));
    }
}

// Row tracking on (horticulture with the row-selection option): the dialog asks before part of a job is split off;
// No leaves everything. The split machinery record takes copies of its contractor's line, of the job's chosen rows
// and of its staff line's rows, each row with a URI of its own.
TEST_F(DateChange, PartOfAJobIsAskedForWithRowsAndMovesWithItsContractAndRowCopies)
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the dialog is used.
    const TRowTrackingOn rows;
    // The machinery record now carries two keys into LabrRecs, 71 for its staff line and 72 for
    // its contractor's line. A split must renew both.
    ExecValues(QStringLiteral("UPDATE MachRecs SET ContractRecsKey = 72 WHERE JobNo = 900"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, URI) "
                              "VALUES (1, 72, 8, 2, 50, 'L2')"));
    // The row number fills both markers, giving rows 1 and 2 with URIs J1 and J2.
    for (int row : {1, 2})
        ExecValues(QStringLiteral("INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID, URI) "
                                  "VALUES (1, 900, 10, 1, 3, %1, 'J%1')")
                       .arg(row));
    // This ties the staff line of key 71 to row 2 alone, while the job as a whole has rows 1 and
    // 2. The two sets of copies can so be told apart.
    ExecValues(QStringLiteral("INSERT INTO LabrRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID, "
                              "WorkRecsKey, LabrID, URI) VALUES (1, 900, 10, 1, 3, 2, 71, 5, 'R1')"));
    TCopyInfoList list{Info(QStringLiteral("ChemRecs"), 3, 10), Info(QStringLiteral("MachRecs"), 10, 10)};
    TPadDateEditForm form(list, true, CF::SeasonNew, false);
    ASSERT_EQ(form.FillGrid(), 2);
    // The grid row is looked up by its record, so the test does not depend on the order in which
    // FillGrid lists the records.
    const int machRow = form.Rows.indexOf(list.at(1).get());
    form.ToggleRow(machRow);
    form.edTheDate->SetValue(45470);
    // Answers are used in order: Yes to the general confirmation, then No to the question about
    // splitting the job.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrNo};
    form.ApplyChangeClick();
    EXPECT_FALSE(form.Changed);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("You have selected only some records for an entire Job to be updated.\n\nVEK will "
                             "separate these records into a separate Job for you.\n\nIf you wish to proceed, then when "
                             "finished, please edit these records and check the Row assignments.\n\nDo you wish to "
                             "proceed?"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachRecs WHERE JobNo = 900 AND TheDate = 45453")), "1");

    // The mark and the date survive the refusal, so the same form can apply again without being
    // filled in anew.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    form.ApplyChangeClick();
    ASSERT_TRUE(form.Changed);
    const QString job = Scalar(QStringLiteral("SELECT JobNo FROM MachRecs WHERE MethodID = 3"));
    EXPECT_NE(job, "900");
    const QString work = Scalar(QStringLiteral("SELECT WorkRecsKey FROM MachRecs WHERE MethodID = 3"));
    const QString contract = Scalar(QStringLiteral("SELECT ContractRecsKey FROM MachRecs WHERE MethodID = 3"));
    EXPECT_NE(contract, "72");
    // Staff and contractor lines share one table, so equal keys would mix the two sets of lines.
    EXPECT_NE(contract, work);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID, HoursWorked, TotalCost FROM LabrRecs WHERE LabrID "
                                       "= 8 ORDER BY WorkRecsKey")),
              (QStringList{"72|8|2|50", contract + "|8|2|50"}));
    // Both rows of the job are copied to the new number and job 900 keeps its own, since the spray
    // records still need them.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, RowID FROM JobRowRecs ORDER BY JobNo, RowID")),
              (QStringList{"900|1", "900|2", job + "|1", job + "|2"}));
    // The copied row line must carry the new work key as well as the new job number; with key 71
    // it would still point at the old staff line.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, WorkRecsKey, LabrID, RowID FROM LabrRowRecs ORDER BY JobNo")),
              (QStringList{"900|71|5|2", job + "|" + work + "|5|2"}));
    // Two originals and two copies make four different URIs here, and one of each makes two for
    // the labour rows below. A lower count would mean that a copy kept its original's URI.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT URI FROM JobRowRecs)")), "4");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT URI FROM LabrRowRecs)")), "2");
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Without the row-selection option the split goes ahead on the confirmation alone.
    PadGlobals::RowSelectionInUse = false;
    // Clearing the earlier messages lets the count below prove that one confirmation was asked and
    // no question about the split.
    Shell.Messages.clear();
    form.ToggleRow(form.Rows.indexOf(list.at(0).get()));
    form.edTheDate->SetValue(45480);
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.ApplyChangeClick();
    EXPECT_EQ(Shell.Messages.size(), 1);
    // Job 900 was down to its two spray records, so moving one is still a split: paddock 10 goes
    // to 07/07/2024 under a new number and paddock 11 stays.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CDbl(TheDate), JobNo <> 900 FROM ChemRecs WHERE ConID = 199 ORDER BY "
                                       "PdkID")),
              (QStringList{"45480|-1", "45453|0"}));
}

// Split off from its job, a seed company's sowing record takes the job's seed lines of its paddock, and a plan
// record becomes a plan of its own with the season's next plan number.
TEST_F(DateChange, ASplitSowingTakesItsSeedLinesAndASplitPlanItsOwnPlanNumber)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
    // The guard also runs when a failing ASSERT leaves the test early, so the switch does not stay
    // on for later tests.
    const auto restore = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, false); });
    // Two paddocks under job 960 make a move of paddock 10 a split. The one argument fills both
    // crop markers.
    ExecValues(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, CropID, "
                              "PABRID) VALUES (1, 960, 10, '2024', 'A', 45453, 60, %1, 0), (1, 960, 11, '2024', 'A', "
                              "45453, 40, %1, 0)")
                   .arg(CF::CropWheat));
    ExecValues(QStringLiteral("INSERT INTO SeedRecs (ClientID, JobNo, LineNo, PdkID, Area, SowRate, URI) VALUES (1, "
                              "960, 1, 10, 60, 80, 'S1')"));
    // A second paddock turns plan 950 into a plan of two records; with one, the move would be of a
    // whole plan and no new plan number would be needed.
    ExecValues(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, "
                              "PABRID) VALUES (1, 950, 11, '2024', '#', 45351, 40, 102, -1)"));
    // Info looks only at jobs 900 and 950, so the record's own key and job number are set here
    // from the job asked for.
    const auto record = [this](const QString &Table, int RecsID, int Job) {
        std::shared_ptr<TCopyInfo> info = Info(Table, RecsID, CF::PdkTop);
        info->AutoRecID = Scalar(QStringLiteral("SELECT AutoRecID FROM %1 WHERE JobNo = %2 AND PdkID = %3")
                                     .arg(Table)
                                     .arg(Job)
                                     .arg(CF::PdkTop))
                              .toInt();
        info->JobNo = Job;
        return info;
    };
    auto sowing = record(QStringLiteral("CropRecs"), 9, 960);
    auto plan = record(QStringLiteral("SundRecs"), 14, 950);
    TDateMove move;
    move.NewDate = 45460;
    // A sowing and a plan go through in one call, each split off from a different job.
    ASSERT_TRUE(ApplyDateMove({sowing.get(), plan.get()}, move));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    ASSERT_NE(sowing->JobNo, 960);
    ASSERT_NE(plan->JobNo, 950);
    // The seed line is copied for paddock 10 with its rate of 80 and a URI of its own, and job 960
    // keeps the original for S1.
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT JobNo, PdkID, SowRate, URI <> 'S1' FROM SeedRecs WHERE JobNo >= 960 ORDER BY JobNo")),
              (QStringList{"960|10|80|0", QStringLiteral("%1|10|80|-1").arg(sowing->JobNo)}));
    // Plan 1 stays registered for job 950 and the split part gets number 2. The season remains
    // 2024, as the move changes dates and not seasons.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT JobNo, PlanNo, Season FROM PlannedJobs WHERE JobNo >= 950 ORDER BY PlanNo")),
        (QStringList{"950|1|2024", QStringLiteral("%1|2|2024").arg(plan->JobNo)}));
}

} // namespace
