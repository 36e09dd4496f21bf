// The staff and contractor reports on the cropping client: step 2 lists the staff or the activities (each filled
// once until the other kind is shown, the livestock activities only with livestock), the labour of the chosen
// seasons (the view's text years compared with the unquoted list) never holding a line without staff or a plan's,
// and with projects the Projects page, its year combos and the reports grouped by project, work outside projects
// first. No report writes client data.

#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/clients/MultiClient.h"
#include "vek/cropreports/StaffReports.h"
#include "vek/cropreports/forms/StaffReportForms.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>

using namespace CroppingFixture;

namespace {

// Key of the operation that SetUp adds and hangs on the seeded machine records of method 2. Their
// labour is then listed under the activity "Spraying", which the tests look for by name.
constexpr int StaffOpSpraying = 40;

// Fixture that adds three awkward labour lines to the seeded client and records the reports in
// place of a preview. It compares the work tables before and after each test. The livestock flag,
// the projects setting, the selections and the preview handler are global, so whatever a test
// changes there must be put back in TearDown.
class StaffReportsTest : public TCroppingClientTest {
protected:
    // The order matters: the seed comes first because later statements update its rows, and the
    // table snapshot comes last so that the fixture's own inserts don't count as changes made by a
    // report.
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        LoadSeed(QStringLiteral("StandardReportsHarvestAndStaff.xml"));
        // The flag is kept and then forced off, so that the tests start without livestock whatever
        // the previous setting was; TearDown restores the kept value.
        FLivestock = ClientFeatures::ClientFlags().Livestock;
        ClientFeatures::ClientFlags().Livestock = false;
        Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description) VALUES (%1, 'Spraying')").arg(StaffOpSpraying));
        // This touches only the machine records already seeded. The planned record 9103 is
        // inserted further down and so doesn't get this operation.
        Exec(QStringLiteral("UPDATE MachRecs SET MachOpID = %1 WHERE MethodID = 2").arg(StaffOpSpraying));
        // The livestock activity is in the table from the start, so its absence from a list shows
        // the effect of the flag and not a lack of data.
        Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity) VALUES (7, 'Drafting')"));
        // Jo's hand weeding of the old season; a line without staff; Sam's planned 50 hours.
        Work(QStringLiteral("ManuRecs"), 9101, PdkCreek, SeasonOld, SysUtils::EncodeDate(2023, 9, 1), 0, LabrJo, 4, 60);
        // LabrID 0 makes this a line without staff. Its cost of 99 occurs nowhere else in the
        // added lines, so a "99.00" in a report would mean that the line had slipped in.
        Work(QStringLiteral("ManuRecs"), 9102, PdkTop, SeasonNew, SysUtils::EncodeDate(2024, 7, 1), 0, 0, 2, 99);
        // A PABRID other than 0 marks the record as a plan's. It shares paddock and season with
        // actual work, so only the plan rule can keep its 50 hours and 500 out.
        Work(QStringLiteral("MachRecs"), 9103, PdkTop, SeasonNew, SysUtils::EncodeDate(2024, 7, 2), BudgetID, LabrSam, 50, 500);
        QRPreview::RegisterPreviewHandler(Recorder);
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    // The tables are compared before the base class tears the client down. EXPECT is used and not
    // ASSERT, because an early return would skip the resets below and leave changed globals to the
    // next test.
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        ClientFeatures::ClientFlags().Livestock = FLivestock;
        // Set to false outright and not to a remembered value: the tests rely on projects being
        // off unless they turn them on themselves.
        CompanySettings::SetUseProjects(false);
        TCroppingClientTest::TearDown();
    }
    // Adds one job and its single labour line. Key serves as both JobNo and WorkRecsKey, and the
    // latter joins the two rows, so it must be unique across the work tables. The method follows
    // from the table: hand weeding for ManuRecs, otherwise method 2. PABRID 0 means actual work.
    void Work(const QString &Table, int Key, int Pdk, const QString &Year, TDateTime Date, int PABRID, int Labr,
              double Hours, double Cost)
    {
        // The table name is put in with arg() because SQL can't bind an identifier; the values are
        // bound. K appears twice in the statement but is supplied once.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, "
                                            "MethodID, WorkRecsKey) VALUES (1, :K, :P, :Y, 'A', :D, :B, :M, :K)")
                                 .arg(Table),
                             {{QStringLiteral("K"), Key}, {QStringLiteral("P"), Pdk}, {QStringLiteral("Y"), Year},
                              {QStringLiteral("D"), Date}, {QStringLiteral("B"), PABRID},
                              {QStringLiteral("M"), Table == QLatin1String("ManuRecs") ? MethodHandWeed : 2}});
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) "
                                            "VALUES (1, :K, :L, :H, :C)"),
                             {{QStringLiteral("K"), Key}, {QStringLiteral("L"), Labr}, {QStringLiteral("H"), Hours},
                              {QStringLiteral("C"), Cost}});
    }
    // Keeps the order of the list, so comparing with an expected list checks the sorting as well
    // as the contents.
    static QStringList Entries(const QListWidget *List)
    {
        QStringList entries;
        for (int i = 0; i < List->count(); ++i)
            entries << List->item(i)->text();
        return entries;
    }
    // Sets every item one way or the other, so an earlier choice never lingers and an empty Texts
    // clears the selection. Texts must match in full; one that isn't in the list is passed over
    // silently.
    static void Choose(QListWidget *List, const QStringList &Texts)
    {
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(Texts.contains(List->item(i)->text()));
    }
    // Each call builds a new form, so flags, settings and table rows that the form should start
    // with must be in place before it. The caller owns the form.
    std::unique_ptr<TLabourReports> Selector()
    {
        auto form = T_ReportSelector::Create<TLabourReports>();
        form->show();
        return form;
    }
    // Flattens each row to "name year hours", with the hours to two decimals, for instance "Jo
    // 2023 4.00" for a member named Jo. Rows keep the order of the query, so the tests check its
    // sorting too.
    QStringList Lines(const QString &SQL)
    {
        QStringList rows;
        auto q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("LabrName"))->AsString() + u' ' +
                        q->FieldByName(QStringLiteral("Year"))->AsString() + u' ' +
                        SysUtils::FormatFloat(QStringLiteral("0.00"), q->FieldByName(QStringLiteral("HoursWorked"))->AsFloat());
        return rows;
    }
    // Joins the recorded texts so that positions can be compared and parts of a text found.
    // Recorder->Texts.contains() is stricter: it needs one recorded text to match in full, so
    // "4.00" isn't found inside "14.00".
    QString Text() const { return Recorder->Texts.join(u'|'); }
    const QStringList ReadTables = {QStringLiteral("LabrRecs"), QStringLiteral("MachRecs"), QStringLiteral("ManuRecs")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    // Rows of each table in ReadTables as they stood at the end of SetUp, keyed by table name.
    QMap<QString, QStringList> Before;
    bool FLivestock = false;
};

} // namespace

TEST_F(StaffReportsTest, StepTwoListsTheStaffOrTheActivitiesEachLoadedOncePerKind)
{
    auto form = Selector();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Staff & Contractor Reports"));
    // The kind depends on the livestock flag: 1 here with it off, 3 for the second selector below
    // with it on.
    EXPECT_EQ(form->SelectorKind, 1);
    EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2 Select Staff/Contractor(s)"));
    EXPECT_EQ(form->TheStory->text(), QStringLiteral("This report lists selected activities on selected paddock and show "
                                                     "the labour involved. The report groups records by staff or "
                                                     "contractor names."));
    EXPECT_EQ(Entries(form->AvailableItems), (QStringList{JoName, SamName}));
    // Either form of absence will do: the whole tab control hidden, or the Projects page not among
    // its tabs, for which indexOf returns -1.
    EXPECT_TRUE(form->pcPaddocks->isHidden() || form->pcPaddocks->indexOf(form->tbsProjects) < 0);
    // Saves a picture only when the environment variable names a directory; the checks don't
    // depend on it.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(QDir(shots).filePath(QStringLiteral("staff-selector.png")));

    // A new staff member shows only once the list is stale: not from one staff entry to another.
    Exec(QStringLiteral("INSERT INTO LabrList (ClientID, LabrID, LabrName, IsCurrent) VALUES (1, 9, 'Ann', -1)"));
    // Entry 2 lists staff just as entry 0 does, so the list isn't filled again and Ann, added a
    // moment ago, is still missing.
    form->cbReportList->setCurrentIndex(2);
    EXPECT_EQ(form->TheStory->text(), QStringLiteral("This report lists selected activities on selected paddock and show "
                                                     "the labour involved. The report groups records by paddock."));
    EXPECT_EQ(Entries(form->AvailableItems), (QStringList{JoName, SamName}));
    // Moving to an activity entry refills the list with the other kind. That is what makes the
    // staff list stale, so entry 3 below reads it anew and shows Ann.
    form->cbReportList->setCurrentIndex(1);
    EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2 Select Activity"));
    const QStringList activities = Entries(form->AvailableItems);
    for (const QString &a : {QStringLiteral("Spraying"), QStringLiteral("Hand weeding"), QuotedMethodName})
        EXPECT_TRUE(activities.contains(a)) << a.toStdString() << " " << activities.join('|').toStdString();
    EXPECT_FALSE(activities.contains(QStringLiteral("Drafting")));
    form->cbReportList->setCurrentIndex(3);
    EXPECT_EQ(Entries(form->AvailableItems), (QStringList{QStringLiteral("Ann"), JoName, SamName}));

    // With livestock: every paddock with the yards, and the livestock activities.
    ClientFeatures::ClientFlags().Livestock = true;
    // A second selector is built because the flag was changed after the first one had been
    // created.
    auto stock = Selector();
    EXPECT_EQ(stock->SelectorKind, 3);
    EXPECT_TRUE(Entries(stock->AvailableAreas).contains(QStringLiteral("*Yards*")));
    stock->cbReportList->setCurrentIndex(4);
    EXPECT_TRUE(Entries(stock->AvailableItems).contains(QStringLiteral("Drafting")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(StaffReportsTest, TheChosenSeasonsLabourNeverHoldsLinesWithoutStaffOrPlans)
{
    // The view's text years against the unquoted list, one season and two.
    StaffReports::TChoice choice;
    choice.Seasons = {SeasonOld};
    EXPECT_EQ(Lines(StaffReports::ReportSQL(0, choice)), QStringList{JoName + QStringLiteral(" 2023 4.00")});
    // With both seasons Jo's 4 hours are joined by the three lines of 2024. The 2 hours without
    // staff and the 50 planned hours belong to 2024 as well, yet must not appear.
    choice.Seasons = {SeasonOld, SeasonNew};
    EXPECT_EQ(Lines(StaffReports::ReportSQL(0, choice)),
              (QStringList{JoName + QStringLiteral(" 2023 4.00"), JoName + QStringLiteral(" 2024 1.00"),
                           SamName + QStringLiteral(" 2024 3.00"), SamName + QStringLiteral(" 2024 1.00")}));
    // The dates narrow the seasons, which stay set. Jo's line of September 2023 and Sam's 3 hours
    // drop out. Records 9102 and 9103 are dated July 2024, inside the range, so it is still the
    // staff and plan rules that exclude them.
    choice.Dates = true;
    choice.From = SysUtils::EncodeDate(2024, 6, 1);
    choice.To = SysUtils::EncodeDate(2024, 12, 31);
    EXPECT_EQ(Lines(StaffReports::ReportSQL(1, choice)),
              (QStringList{JoName + QStringLiteral(" 2024 1.00"), SamName + QStringLiteral(" 2024 1.00")}));

    // The listing by staff of 2024: Sam 3 + 1 hours at 40, Jo 1 hour at 10; no plan, no line without staff.
    auto form = Selector();
    Choose(form->YearList, {SeasonNew});
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Who Did What : Listed by Staff/Contractors 2024"))) << Text().toStdString();
    // The amounts are Sam's 4 hours and 40, Jo's 1 hour and 10, and the totals of 4 + 1 = 5 hours
    // and 40 + 10 = 50.
    for (const char *t : {"4.00", "40.00", "1.00", "10.00", "5.00", "50.00", "Spraying"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(t))) << t << "\n" << Text().toStdString();
    // Each cost stands for one excluded line: 500 for the plan, 99 for the line without staff and
    // 60 for Jo's weeding in the season that wasn't chosen.
    for (const char *t : {"500.00", "99.00", "60.00"})
        EXPECT_FALSE(Recorder->Texts.contains(QLatin1String(t))) << t;
    EXPECT_LT(Text().indexOf(JoName), Text().indexOf(SamName));

    // By activity, only Spraying chosen, every season: the manual task is left out.
    form->cbReportList->setCurrentIndex(1);
    Choose(form->AvailableItems, {QStringLiteral("Spraying")});
    // With the seasons cleared, Jo's weeding of the old season is no longer ruled out by its year,
    // so a missing "60.00" proves that the activity was applied.
    Choose(form->YearList, {});
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("60.00")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("50.00"))) << Text().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(StaffReportsTest, WithProjectsTheProjectsPageLimitsTheProjectsAndTheReportsGroupByProject)
{
    // Must precede the creation of the selector, which sets up its Projects page from this
    // setting.
    CompanySettings::SetUseProjects(true);
    // No projects yet: both years are this year.
    auto none = Selector();
    const QString thisYear = QString::number(SysUtils::YearOf(dbUtil::GetCurrentDateTime()));
    for (QComboBox *c : {none->cbProjectStartYear, none->cbProjectEndYear}) {
        ASSERT_EQ(c->count(), 1);
        EXPECT_EQ(c->currentText(), thisYear);
    }
    // The combos of this form were filled without projects; it is dropped and a new one is created
    // once the projects exist.
    none.reset();

    AddProjectData();
    // Dam gets a start in 2022 and no end here, while Trial below runs from 2023 to 2025. The two
    // differ so that each year combo can be seen to drop a project.
    Exec(QStringLiteral("UPDATE Projects SET Code = 'D1', StartDate = %1 WHERE ProjectID = %2")
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2022, 3, 1))).arg(ProjectDam));
    Exec(QStringLiteral("UPDATE Projects SET Code = 'T1', StartDate = %1, EndDate = %2 WHERE ProjectID = %3")
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2023, 7, 1)), dbUtil::DateToSQL(SysUtils::EncodeDate(2025, 6, 30)))
             .arg(ProjectTrial));
    Exec(QStringLiteral("INSERT INTO rptFarmFilter (UserID, ClientID, Filter) VALUES (%1, 1, 0)").arg(MultiClient::GetUserID()));
    // Ties Jo's hand weeding to Trial, which gives the project a job whose cost of 60 is easy to
    // recognise.
    Exec(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 950, %1, 9101)")
             .arg(ProjectTrial));
    auto form = Selector();
    // ASSERT, because the next check uses the index and needs the page to be there.
    ASSERT_GE(form->pcPaddocks->indexOf(form->tbsProjects), 0);
    EXPECT_TRUE(form->pcPaddocks->isTabVisible(form->pcPaddocks->indexOf(form->tbsProjects)));
    EXPECT_FALSE(form->pcPaddocks->isTabVisible(form->pcPaddocks->indexOf(form->tbsManagementGroups)));
    QStringList years;
    for (int i = 0; i < form->cbProjectStartYear->count(); ++i)
        years << form->cbProjectStartYear->itemText(i);
    // Newest first, from the year Trial ends down to the year Dam starts, with the years between
    // filled in.
    EXPECT_EQ(years, (QStringList{QStringLiteral("2025"), QStringLiteral("2024"), QStringLiteral("2023"),
                                  QStringLiteral("2022")}));
    EXPECT_EQ(Entries(form->lbProjects), QStringList());
    // Index 3 is 2022, early enough for both projects. End year index 1 is then 2024: Trial ends
    // in 2025 and drops out, while Dam has no end date and stays.
    form->cbProjectStartYear->setCurrentIndex(3);
    EXPECT_EQ(Entries(form->lbProjects), (QStringList{QStringLiteral("Dam [D1]"), QStringLiteral("Trial [T1]")}));
    form->cbProjectEndYear->setCurrentIndex(1);
    EXPECT_EQ(Entries(form->lbProjects), QStringList{QStringLiteral("Dam [D1]")});
    // Back to 2025, so that Trial is listed again; the selection of item 1 further down relies on
    // it.
    form->cbProjectEndYear->setCurrentIndex(0);
    form->pcPaddocks->setCurrentWidget(form->tbsProjects);
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(QDir(shots).filePath(QStringLiteral("staff-projects.png")));
    form->pcPaddocks->setCurrentWidget(form->tbsPaddocks);

    // No project chosen: every job, work outside projects first.
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    const QString all = Text();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Who Did What : Listed by Staff/Contractors : Grouped by Project")))
        << all.toStdString();
    // The two leading spaces belong to the expected group name. The group must exist before
    // positions are compared, since indexOf gives -1 for a missing text and would pass as first.
    ASSERT_TRUE(all.contains(QStringLiteral("  Non-Project Work"))) << all.toStdString();
    EXPECT_LT(all.indexOf(QStringLiteral("  Non-Project Work")), all.indexOf(QStringLiteral("Trial - T1")));
    // Trial chosen: Jo's 4 hours of hand weeding alone.
    form->lbProjects->item(1)->setSelected(true);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    // The previous report did contain this group, so the check also relies on the recorder holding
    // only the texts of the latest report.
    EXPECT_FALSE(Text().contains(QStringLiteral("Non-Project Work")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("60.00"))) << Text().toStdString();
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("40.00")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(StaffReportsTest, EveryEntryRunsItsPlainAndItsProjectReport)
{
    AddProjectData();
    for (const bool projects : {false, true}) {
        // The setting is changed before each selector is created, so one pass runs the plain
        // reports and the other the project ones, over the same data.
        CompanySettings::SetUseProjects(projects);
        auto form = Selector();
        for (int entry = 0; entry < StaffReports::EntryCount; ++entry) {
            form->cbReportList->setCurrentIndex(entry);
            // Counting from the value before the click shows that each entry produces exactly one
            // report, whatever ran earlier in the loops.
            const int before = Recorder->Calls;
            form->btDoItClick();
            ASSERT_EQ(Recorder->Calls, before + 1) << entry << " " << projects;
            // Nothing is chosen in the form, so the caption ends here without a season such as the
            // "2024" in the earlier test.
            const QString caption = QLatin1String(StaffReports::Entry(entry).Caption) +
                                    (projects ? QStringLiteral(" : Grouped by Project") : QString());
            EXPECT_TRUE(Recorder->Texts.contains(caption)) << caption.toStdString() << "\n" << Text().toStdString();
            // Every labour line of both seasons: 4 + 1 + 3 + 1 hours.
            EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("9.00"))) << caption.toStdString() << "\n" << Text().toStdString();
            // Comparing with the flag checks both directions: the group must appear with projects
            // and must not appear without them.
            EXPECT_EQ(Text().contains(QStringLiteral("Non-Project Work")), projects) << caption.toStdString();
        }
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(StaffReportsTest, TheStaffKindBoxesSitAboveTheStaffListAndOnlyReloadIt)
{
    Version::SetCompanyFlag("brackenwold", true);
    // The guard clears the flag even when an ASSERT leaves the test early; TearDown doesn't do it.
    // Being declared before the form, it runs after the form is destroyed.
    const auto reset = qScopeGuard([] { Version::SetCompanyFlag("brackenwold", false); });
    auto form = Selector();
    ASSERT_FALSE(form->pnlStaffKinds->isHidden());
    // The list and the select-all control must start at or below the bottom edge of the panel, its
    // y plus its height, so that nothing overlaps.
    EXPECT_GE(form->AvailableItems->y(), form->pnlStaffKinds->y() + form->pnlStaffKinds->height());
    EXPECT_GE(form->SelectAll->y(), form->pnlStaffKinds->y() + form->pnlStaffKinds->height());
    // A box click reloads the staff list (a new member shows) and restricts nothing.
    Exec(QStringLiteral("INSERT INTO LabrList (ClientID, LabrID, LabrName, IsCurrent, Staff) VALUES (1, 9, 'Ann', -1, -1)"));
    // Ann is stored with Staff set, yet a click on the contractors box still lists her along with
    // the others. Unlike a move between two staff entries, the click does read the table again.
    form->cbContractors->click();
    EXPECT_EQ(Entries(form->AvailableItems), (QStringList{QStringLiteral("Ann"), JoName, SamName}));
    // The boxes only concern staff, so the panel goes away when activities are listed.
    form->cbReportList->setCurrentIndex(1);
    EXPECT_TRUE(form->pnlStaffKinds->isHidden());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
