// The paddock activities diary: docked at a date (the newest day on or before it, none before the first), the month
// and day tree from the diary table's flags (hidden kinds, contained labels), the Show options and their panels,
// the Sedrowick edition, the year spin, the first-use layout and the layout settings, and the command states.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/WriteFaults.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDelete.h"
#include "vek/db/AreaUnit.h"
#include "vek/farmmap/forms/FarmMapForms.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/forms/PadView.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/dbRecs.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/shell/MemoEdit.h"
#include "vek/base/Screens.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace CF = CroppingFixture;

namespace {

// Opens the real diary form over the cropping fixture's records, docked in a main window of its
// own. The form, the rights source, the last date and the version flags are shared by the process,
// so TearDown puts them all back.
class PadViewTest : public TVekDataFixture {
protected:
    // The steps build on each other: the units must be stored before the unit list is read, and
    // the records must be final before ValidatePAD derives the diary table from them. Tests that
    // change records later have to call ValidatePAD again if the day list is to follow.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        CF::Build();
        Units::UseMetricUnits = true;
        for (const char *row : {"(11, 'ha', 'Hectares', 'A', 1, True)", "(40, 'L', 'Litres', 'V', 1, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES ") +
                 QLatin1String(row));
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        // Gives the chemical litres as its application unit, from which the diary makes the rate
        // text "1.5 L" that the first test looks for.
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 40 WHERE ConID = %1").arg(CF::ConChem));
        ListRefresh::MarkAllListsChanged();
        PABR::ResetPABRContext();
        PadGlobals::ValidatePAD(CF::ClientID, 0, 0);
        // Kept so that TearDown can restore the whole set, whatever flags a test changes.
        m_version = Version::Flags();
        Main.setCentralWidget(new QWidget(&Main));
        Main.resize(1100, 600);
        Main.show();
        // Docking needs a main form, so the window is registered as such before the diary is
        // opened.
        Global::SetMainForm(&Main);
    }
    void TearDown() override
    {
        // The diary goes first, while the main window, the flags and the database it works with
        // are still in place.
        PadView::FreePadView();
        Registry::Entry<PadView::TCropRightsSource>() = nullptr;
        PadView::LastDiaryDate() = 0;
        Version::Flags() = m_version;
        Global::SetMainForm(nullptr);
        delete Recs;
        dbRecs::FreeGlobalAreaUnitObject();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Shows the docked diary at the date and returns the form. There is one form that is used
    // again: a second call moves the same object to the new date, so pointers held by a test stay
    // valid.
    TPadViewForm *Open(int Y, int M, int D)
    {
        PadView::ShowPadView(true, SysUtils::EncodeDate(Y, M, D));
        return PadView::PadViewForm();
    }
    // One line per node, with a dash for each level below the first: a month reads "May", a day
    // below it "-6-Mon ...". The outline numbers its items from 1.
    static QStringList Tree(TPadViewForm *Form)
    {
        QStringList lines;
        for (int i = 1; i <= Form->DateList->ItemCount(); ++i) {
            TOutlineNode *node = Form->DateList->Items(i);
            lines << QString(node->Level() - 1, QLatin1Char('-')) + node->Text;
        }
        return lines;
    }
    QMainWindow Main;
    Version::TVersionFlags m_version;
};

TEST_F(PadViewTest, DockedAtTheNewestDayOnOrBeforeTheDate)
{
    TPadViewForm *form = Open(2024, 12, 31);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Global::MainPanel(), form->ParentPanel);
    EXPECT_TRUE(form->btnSwitchToSeasonView->isVisibleTo(form->ParentPanel));
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2024"));
    // The fixture has nothing in 2024 after 6 May, so asking for 31 December lands on that day.
    EXPECT_EQ(form->SelectedDate(), SysUtils::EncodeDate(2024, 5, 6));
    const QStringList tree = Tree(form);
    // An assertion, because the two lines are indexed right after it. Months without a day of
    // their own get no node, so one day makes two lines.
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0], QStringLiteral("May"));
    EXPECT_TRUE(tree[1].startsWith(QStringLiteral("-6-Mon   (Straw,Chem,Pest,Fert,Fodd,Manu,Hay,Irri,Mach,Harv,Seed,Sund,")))
        << tree[1].toStdString();
    EXPECT_EQ(form->pnlDiaryTitle->text(), QStringLiteral("Paddock Activities Diary - Mon. 6 May 2024"));
    // The actual and plan rows of the day, oldest job first; the recommendation below, the budget nowhere.
    QList<int> jobs;
    // Row 0 is the heading. A row without a record has no row info, hence the check for null here
    // and in the similar loops below.
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r))
            jobs << info->JobNo;
    EXPECT_TRUE(std::is_sorted(jobs.begin(), jobs.end()));
    EXPECT_TRUE(jobs.contains(CF::JobChemAndMach) && jobs.contains(CF::JobPlan) && jobs.contains(CF::JobSundries));
    EXPECT_FALSE(jobs.contains(CF::JobBudget) || jobs.contains(CF::JobRecommendation));
    const TDiaryGridRowInfo *rec = PadGlobals::DiaryRowInfo(form->RecommendationsGrid, 1);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->JobNo, CF::JobRecommendation);
    // Rows of one job share a job group.
    int chem = -1, mach = -1;
    // The job has a spraying and a machinery record and so takes two rows; records id 3 tells the
    // spraying row from the other.
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->JobNo == CF::JobChemAndMach)
            (info->RecsID == 3 ? chem : mach) = r;
    ASSERT_GT(chem, 0);
    ASSERT_GT(mach, 0);
    EXPECT_EQ(PadGlobals::DiaryJobGroup(form->RecList, chem), PadGlobals::DiaryJobGroup(form->RecList, mach));
    EXPECT_EQ(form->RecList->Cells(5, chem), QStringLiteral("1.5 L"));

    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty()) {
        Main.show();
        form->RecList->SetRow(chem);
        QCoreApplication::processEvents();
        Main.grab().save(dir + QStringLiteral("/paddock_diary_docked.png"));
    }
    // Closing undocks and saves the layout.
    form->CloseUp->click();
    // The undocked diary leaves no main panel behind. The form itself still exists and is freed in
    // TearDown.
    EXPECT_EQ(Global::MainPanel(), nullptr);
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadWidthsSet"), false));
    // The default of 0 stands for a missing entry, so a positive value shows that a column width
    // was written.
    EXPECT_GT(ConfigFiler::GetConfigInteger(5, QStringLiteral("PdkCol1"), 0), 0);
}

TEST_F(PadViewTest, BeforeTheFirstDayNothingIsSelected)
{
    TPadViewForm *form = Open(2024, 1, 1);
    // A date of 0 means that no day is selected. The year 2024 is listed, but its first day comes
    // after 1 January, and the diary does not jump forward to it.
    EXPECT_EQ(form->SelectedDate(), 0);
    // Row 1 exists even in the empty grid but carries no record.
    EXPECT_EQ(PadGlobals::DiaryRowInfo(form->RecList, 1), nullptr);
    EXPECT_EQ(form->pnlDiaryTitle->text(), QStringLiteral("Paddock Activities Diary"));
    // The year without a listed day in the year list falls back to the newest.
    PadView::ShowPadView(true, SysUtils::EncodeDate(2030, 1, 1));
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2024"));
    // This differs from the case above: for a year that is not listed the newest year is taken,
    // and in it the newest day on or before the date.
    EXPECT_EQ(form->SelectedDate(), SysUtils::EncodeDate(2024, 5, 6));
}

TEST_F(PadViewTest, DayLabelsAndHiddenKinds)
{
    TPadViewForm *form = Open(2024, 5, 6);
    // The labels follow the order of the columns. Actual, plan and recommendation columns of one
    // kind share a label that is written once: three straw columns give just "Straw".
    const struct {
        QStringList columns;
        const char *labels;
    } cases[] = {
        {{"FertRecs", "FertRecsplan", "ChemRecsrmd", "CropRecs", "CObsRecs", "DiseaseAssessmentRecs"},
         "Fert,Chem,Seed,Obs,PDA"},
        {{"StrawRecs", "StrawRecsplan", "StrawRecsrmd"}, "Straw"},
        {{"HayRecs", "HarvRecs"}, "Hay,Harv"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(form->DayLabels(c.columns), QLatin1String(c.labels));

    // A month whose days hold only plans gets no node once plans are hidden.
    Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, ChemRecsplan) VALUES (1, #3/3/2024#, True)"));
    // The row was written straight into the diary table, so reading the tree again is enough and
    // no rebuild from the records is needed.
    form->FillDateList();
    EXPECT_TRUE(Tree(form).contains(QStringLiteral("March")));
    // Triggering the item flips the option, stores it and refills the tree in one go, as the
    // checks below show.
    form->Item(QStringLiteral("ShowPlans1"))->trigger();
    EXPECT_FALSE(form->Item(QStringLiteral("ShowPlans1"))->isChecked());
    EXPECT_FALSE(Tree(form).contains(QStringLiteral("March")));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ShowPlans"), true));
    // With plans hidden, a plan column adds no label, while an actual record of the same day still
    // does.
    EXPECT_EQ(form->DayLabels({QStringLiteral("ChemRecsplan"), QStringLiteral("FertRecs")}), QStringLiteral("Fert"));
    EXPECT_EQ(form->pnlActualsAndPlansTitle->text(), QStringLiteral("Actual Events"));
    // A kind hidden by the local activity filter is not listed.
    ListRefresh::SetActivityVisible(7, false);
    EXPECT_EQ(form->DayLabels({QStringLiteral("FertRecs"), QStringLiteral("ChemRecs")}), QStringLiteral("Chem"));
    // The activity filter is kept outside the form, so it has to be put back by hand.
    ListRefresh::SetActivityVisible(7, true);
}

// Every item of the Tools menu reads as typed: an "&" marks a shortcut letter only, a shown one is doubled.
TEST_F(PadViewTest, TheToolsMenuItemsReadAsTheySay)
{
    TPadViewForm *form = Open(2024, 5, 6);
    QStringList wrong;
    for (QAction *action : form->ToolsMenu->actions()) {
        // Doubled ampersands are taken out first, since they show as one sign and mark no
        // shortcut. Otherwise "Costs && Income" would be reported.
        const QString text = QString(action->text()).remove(QStringLiteral("&&"));
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // The test for the end of the text comes before the look at the next character, which
        // would otherwise reach past the end. An ampersand at the end or before a blank is what
        // gets reported.
        if (at >= 0 && (at + 1 >= text.size() || !text[at + 1].isLetterOrNumber()))
            wrong << action->text();
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'|').toStdString();
    EXPECT_EQ(form->Item(QStringLiteral("ShowFins1"))->text(), QStringLiteral("Show Costs && Income Information"));
}

// The dates panel shows each day's text whole, however narrow it was left.
TEST_F(PadViewTest, TheDatesPanelShowsEveryDayWhole)
{
    TPadViewForm *form = Open(2024, 5, 6);
    const QList<int> sizes = form->HSplit->sizes();
    // Squeezes the dates panel to 40 pixels and gives the rest to the other side, so that the
    // total width stays the same. Filling the date list then has to widen the panel again.
    form->HSplit->setSizes({40, sizes.value(0) + sizes.value(1) - 40});
    form->FillDateList();
    const QFontMetrics fm = form->DateList->fontMetrics();
    int widest = 0;
    for (int i = 1; i <= form->DateList->ItemCount(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(form->DateList->Items(i)->Text));
    // If the widest text fitted into 40 pixels, the checks below would pass without the panel
    // having grown.
    ASSERT_GT(widest, 40);
    EXPECT_GT(form->DatesPanel->width(), widest);
    // Not wider than the days need.
    EXPECT_LT(form->DatesPanel->width(), widest + 120);
}

TEST_F(PadViewTest, ShowOptionsDecideThePanels)
{
    TPadViewForm *form = Open(2024, 5, 6);
    const struct {
        bool actuals, plans, recommendations;
        // The last three columns are what should be visible. Actuals and plans share a panel, so
        // it stays while one of the two is on; with all three options off, a notice takes the
        // place of both panels.
        bool actualsPanel, recommendationsPanel, notice;
    } cases[] = {{true, true, true, true, true, false},
                 {false, false, true, false, true, false},
                 {false, false, false, false, false, true},
                 {false, true, false, true, false, false}};
    for (const auto &c : cases) {
        const std::pair<const char *, bool> items[] = {
            {"ShowActuals1", c.actuals}, {"ShowPlans1", c.plans}, {"ShowRecommendations1", c.recommendations}};
        // Triggering flips an item, so it is done only where the state differs from the wanted
        // one. The options carry over from case to case.
        for (const auto &[name, on] : items)
            if (form->Item(QLatin1String(name))->isChecked() != on)
                form->Item(QLatin1String(name))->trigger();
        // Visibility is asked relative to the parent panel, which leaves out whether the windows
        // above it are shown.
        EXPECT_EQ(form->pnlActualsPlansVerifyable->isVisibleTo(form->ParentPanel), c.actualsPanel);
        EXPECT_EQ(form->RecommendationsPanel->isVisibleTo(form->ParentPanel), c.recommendationsPanel);
        EXPECT_EQ(form->pnlNoRecordTypesSelected->isVisibleTo(form->ParentPanel), c.notice);
    }
    // Plans only: the plan rows, no actuals.
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r)) {
            // Relies on the last case of the table having left plans as the only option switched
            // on.
            EXPECT_EQ(info->PabrType, PABR::ptPlan);
        }
    EXPECT_EQ(form->pnlActualsAndPlansTitle->text(), QStringLiteral("Planned Events"));
}

TEST_F(PadViewTest, SedrowickShowsNoPlansOrRecommendations)
{
    // The flags have to be set before the form opens, as the edition decides which commands and
    // panels it shows.
    Version::Flags().UseCropOnly = true;
    Version::Flags().UseViticulture = false;
    // Stored explicitly, so that the rows checked below do not depend on a default.
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("ShowActuals"), true);
    TPadViewForm *form = Open(2024, 5, 6);
    for (const char *name : {"ShowActuals1", "ShowPlans1", "ShowRecommendations1", "ShowVerifiable1"})
        EXPECT_FALSE(form->Item(QLatin1String(name))->isVisible()) << name;
    EXPECT_FALSE(form->Item(QStringLiteral("ShowPlans1"))->isChecked());
    EXPECT_FALSE(form->btnConvert->isEnabled());
    EXPECT_FALSE(form->RecommendationsPanel->isVisibleTo(form->ParentPanel));
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r)) {
            EXPECT_EQ(info->PabrType, PABR::ptActual);
        }
    // The loop above would also pass on an empty grid, so this makes sure that there is at least
    // one actual record.
    EXPECT_NE(PadGlobals::DiaryRowInfo(form->RecList, 1), nullptr);
    // The onboard-device commands stay hidden here too.
    for (const char *name : {"CopyToOnboardDevice1", "ImportFromOnboardDevice1"})
        EXPECT_FALSE(form->Item(QLatin1String(name))->isVisible()) << name;
}

TEST_F(PadViewTest, YearSpinMovesBetweenListedYears)
{
    // Adds a year that does not directly follow the others: the spin has to go from 2023 to 2021
    // and not stop at 2022, which has no day.
    Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, FertRecs) VALUES (1, #7/9/2021#, True)"));
    TPadViewForm *form = Open(2024, 5, 6);
    ASSERT_EQ(form->YearList->count(), 3); // 2024, 2023, 2021
    // The list runs from the newest year down, so up moves towards newer years. At either end a
    // click leaves the year as it is.
    form->SeasonSpinUp->click();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2024"));
    form->SeasonSpinDown->click();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(Tree(form).first(), QStringLiteral("March"));
    form->SeasonSpinDown->click();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2021"));
    form->SeasonSpinDown->click();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2021"));
    form->SeasonSpinUp->click();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2023"));
}

TEST_F(PadViewTest, FirstUseLayoutAndStoredWidths)
{
    // A width without the marker that the new layout was set up counts as one from an older
    // layout, and the first opening throws it away.
    ConfigFiler::SetConfigInteger(5, QStringLiteral("PdkCol1"), 999);
    TPadViewForm *form = Open(2024, 5, 6);
    // 133 pixels, or what the longest day's text needs.
    EXPECT_EQ(form->HSplit->sizes().value(0), std::max(133, form->DatesWidthNeeded()));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("NewColWidthsPAD"), false));
    // The default of -1 comes back, so the entry has been removed and not merely overwritten with
    // another width.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("PdkCol1"), -1), -1); // stored widths discarded
    // Stored widths come back on the next opening.
    form->RecList->SetColWidths(2, 77);
    // Taking the panel away from the main window stores the widths just as closing the diary does.
    Global::SetMainPanel(nullptr);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("PdkCol2"), 0), 77);
    // Changed after the widths were stored, so that 77 can come back only by being read from the
    // settings.
    form->RecList->SetColWidths(2, 10);
    Open(2024, 5, 6);
    EXPECT_EQ(form->RecList->ColWidths(2), 77);
}

TEST_F(PadViewTest, OnAFullDiskTheDiaryOpensWithItsDaysAndTheMainWindowPaintsAgain)
{
    TPadViewForm *form = nullptr;
    {
        // The fault lasts as long as this object, which is why the opening and the closing are in
        // a block of their own. After it, writing works again.
        const WriteFaults::TDiskFull full;
        form = Open(2024, 12, 31);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Global::MainPanel(), form->ParentPanel);
        EXPECT_EQ(Tree(form).size(), 2);
        EXPECT_GT(form->RecList->RowCount(), 1);
        // Painting of the main window has to be on again after the opening, even though the
        // settings could not be written.
        EXPECT_TRUE(Main.updatesEnabled());
        // Closing writes the layout too.
        Global::SetMainPanel(nullptr);
    }
    // A layout that cannot be stored is no reason to disturb the user: neither an error nor a
    // message appears.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());
    // The first-use layout was not stored, so the next opening lays the columns out afresh.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("NewColWidthsPAD"), false));
    // The same form is used again, and this time the marker of the new layout can be written.
    EXPECT_EQ(Open(2024, 12, 31), form);
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("NewColWidthsPAD"), false));
}

TEST_F(PadViewTest, AfterAnErrorLayingOutTheDiaryTheMainWindowPaintsAgain)
{
    // Another view is docked, and putting it away fails: the error reaches the command's caller.
    QWidget other;
    // The panel is a child of the other widget and is deleted together with it.
    auto *panel = new QWidget(&other);
    Global::TDiaryView view;
    view.Form = &other;
    view.ParentPanel = panel;
    // Docking the diary first puts away the view that is there, so this error strikes in the
    // middle of the opening.
    view.OnHide = [](QWidget *) { throw Exception(QStringLiteral("The view cannot be put away")); };
    Global::RegisterDiaryView(view);
    // Declared after the widget and therefore run before it is destroyed, so the list of views
    // does not keep a pointer to a dead widget.
    const auto forget = qScopeGuard([&other] { Global::UnregisterDiaryView(&other); });
    Global::SetMainPanel(panel);
    EXPECT_ANY_THROW(Open(2024, 12, 31));
    // The error passes through to the caller, but the painting must not stay switched off, or the
    // main window would look frozen.
    EXPECT_TRUE(Main.updatesEnabled());
}

TEST_F(PadViewTest, CommandStatesFollowTheSelectedRow)
{
    TPadViewForm *form = Open(2024, 5, 6);
    // Finds the first row of a job, or gives -1, which the check for a row above 0 below catches
    // together with the heading row.
    auto rowOf = [form](int Job) {
        for (int r = 1; r < form->RecList->RowCount(); ++r)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->JobNo == Job)
                return r;
        return -1;
    };
    const struct {
        int job;
        bool edit, convert, planMap, mapJob;
    } cases[] = {{CF::JobChemAndMach, true, false, false, true}, {CF::JobPlan, true, true, true, false}};
    // An actual job can be mapped as a job but not converted; a plan can be converted and has the
    // plan map and the spray order. Both can be edited.
    for (const auto &c : cases) {
        const int row = rowOf(c.job);
        ASSERT_GT(row, 0) << c.job;
        form->RecList->SetRow(row);
        // Moving the row from code is followed by GridEnter, which makes this the grid that the
        // commands go by.
        form->GridEnter(form->RecList);
        EXPECT_EQ(form->EditRec->isEnabled(), c.edit) << c.job;
        EXPECT_EQ(form->btnConvert->isEnabled(), c.convert) << c.job;
        EXPECT_EQ(form->Item(QStringLiteral("MapReportPlan1"))->isEnabled(), c.planMap) << c.job;
        EXPECT_EQ(form->Item(QStringLiteral("SprayOrderForm1"))->isEnabled(), c.planMap) << c.job;
        EXPECT_EQ(form->Item(QStringLiteral("MapReportJob1"))->isEnabled(), c.mapJob) << c.job;
        EXPECT_TRUE(form->Item(QStringLiteral("CopyActivities1"))->isEnabled());
    }
    // The loop ended on the plan, so the button's hint speaks of a plan.
    EXPECT_EQ(form->btnConvert->toolTip(), QStringLiteral("Convert selected Plan to Actual"));
    EXPECT_TRUE(form->Item(QStringLiteral("ActivityPlanningReports1"))->isEnabled());
    // Verifiable records are not listed (their Show item is never shown).
    EXPECT_FALSE(form->Item(QStringLiteral("ShowVerifiable1"))->isVisible());
    // Without the write right nothing edits; read-only hides the writers.
    Registry::Entry<PadView::TCropRightsSource>() = [] { return PadView::TCropRights{false, false, true}; };
    // The rights are looked up through the registry entry, and a change there shows in the
    // commands after this call.
    form->UpdateCommands();
    EXPECT_FALSE(form->btnConvert->isEnabled());
    EXPECT_FALSE(form->Add->isEnabled());
    Registry::Entry<PadView::TCropRightsSource>() = [] { return PadView::TCropRights{false, true, true}; };
    form->UpdateCommands();
    EXPECT_FALSE(form->EditRec->isEnabled());
    EXPECT_FALSE(form->Add->isVisibleTo(form->ParentPanel));
    EXPECT_FALSE(form->Item(QStringLiteral("RebuildDiary1"))->isVisible());
    // Viewing is no write, so it stays available to a read-only user.
    EXPECT_TRUE(form->btView->isEnabled());
    // The recommendation reports need the recommendations grid focused on a recommendation.
    form->RecommendationsGrid->SetRow(1);
    form->GridEnter(form->RecommendationsGrid);
    EXPECT_TRUE(form->Item(QStringLiteral("RecommendationReports1"))->isEnabled());
    for (const char *name : {"CopyToOnboardDevice1", "ImportFromOnboardDevice1", "EnableAccountingExchange1"})
        EXPECT_FALSE(form->Item(QLatin1String(name))->isVisible()) << name;
}

TEST_F(PadViewTest, ModalDiaryRemembersItsDayAndGridClickSetsTheCurrentRecord)
{
    // The modal call below does not return until the diary is closed, so the steps are queued
    // beforehand and run inside its event loop.
    QTimer::singleShot(0, [] {
        TPadViewForm *form = PadView::PadViewForm();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->Embedded);
        EXPECT_FALSE(form->btnSwitchToSeasonView->isVisibleTo(form));
        // A modal diary takes no place in the main window, so the main panel is not its own.
        EXPECT_NE(Global::MainPanel(), form->ParentPanel);
        // A click on the plan row makes its paddock, crop, season and kind current.
        for (int r = 1; r < form->RecList->RowCount(); ++r)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->JobNo == CF::JobPlan)
                form->RecList->SetRow(r);
        // Moving the row alone does not set the current record; the click does, and the values are
        // checked once the window has closed.
        form->GridClick(form->RecList);
        // Closing ends the modal loop. Without it ShowPadView would not return.
        form->CloseUp->click();
    });
    PadView::ShowPadView(false, SysUtils::EncodeDate(2024, 6, 1));
    // What is remembered is the day that was selected, 6 May, and not the 1 June that was asked
    // for.
    EXPECT_EQ(PadView::LastDiaryDate(), SysUtils::EncodeDate(2024, 5, 6));
    EXPECT_TRUE(Main.isEnabled());
    const PadView::TCurrentRecord &current = PadView::CurrentRecord();
    EXPECT_EQ(current.FarmID, CF::FarmNorth);
    EXPECT_EQ(current.PdkID, CF::PdkTop);
    EXPECT_EQ(current.CropID, CF::CropWheat);
    EXPECT_EQ(current.Season, CF::SeasonNew);
    EXPECT_EQ(current.RecsID, 3);
    EXPECT_EQ(current.ActivityID, 3);
}

TEST_F(PadViewTest, RateStyleAndFinancialYearAreOnlyStored)
{
    TPadViewForm *form = Open(2024, 5, 6);
    EXPECT_TRUE(form->Item(QStringLiteral("RateStyle1"))->isChecked());
    // The rate text before the switch, to compare with the one after it.
    const QString rate = form->RecList->Cells(5, 1);
    form->Item(QStringLiteral("RateStyle2"))->trigger();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("PadRateStyle"), -1), 2);
    EXPECT_TRUE(form->Item(QStringLiteral("RateStyle2"))->isChecked());
    EXPECT_FALSE(form->Item(QStringLiteral("RateStyle1"))->isChecked());
    // The chosen style is stored and ticked, but the rates in the grid keep their text.
    EXPECT_EQ(form->RecList->Cells(5, 1), rate);
    form->Item(QStringLiteral("DisplayAsFinancialYear1"))->trigger();
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadDisplayFinancialYear"), false));
    // The financial year option is stored in the same way and leaves the year list and the
    // selected day alone.
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(form->SelectedDate(), SysUtils::EncodeDate(2024, 5, 6));
}

} // namespace

TEST_F(PadViewTest, DayReportsListTheSelectedDayOrAskForOne)
{
    QList<std::pair<int, TDateTime>> reports;
    // The hook writes to a local list by reference, so the guard below has to remove it before the
    // test ends.
    Registry::Entry<PadView::TDayReport>() = [&](int Which, TDateTime Day) { reports.append({Which, Day}); };
    const auto unhook = qScopeGuard([] {
        Registry::Entry<PadView::TDayReport>() = nullptr;
        ConfigFiler::SetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("Paddock"));
    });
    // The user's word for a paddock, as entered, names the diary in the note.
    ConfigFiler::SetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("block"));
    TPadViewForm *form = Open(2024, 1, 1);
    EXPECT_FALSE(form->Item(QStringLiteral("PaddockDiaryReport1"))->isEnabled());
    // Called directly, because the menu item is disabled while no day is selected. The method has
    // its own check and asks for a date instead of running the report.
    form->DayReport(0);
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Caption, QStringLiteral("block Activities Diary"));
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("Please select a Date before proceeding."));

    const TDateTime day = SysUtils::EncodeDate(2024, 5, 6);
    PadView::ShowPadView(true, day);
    // The three items arrive as report numbers 0, 1 and 2, with the day that is selected in the
    // diary.
    for (const char *item : {"PaddockDiaryReport1", "ChemRecsConcise1", "ConciseRecommendations1"})
        form->Item(QLatin1String(item))->trigger();
    EXPECT_EQ(reports, (QList<std::pair<int, TDateTime>>{{0, day}, {1, day}, {2, day}}));
    // The report table holds the day's actual records only: no plan, recommendation or budget lines.
    EXPECT_GT(Scalar(QStringLiteral("SELECT Count(*) FROM PaDiaryReport"), QStringLiteral("VekWorkLocal")).toInt(), 0);
    // Counts the lines that must not be there: those of the plan, the recommendation and the
    // budget, and those of another day. Date literals in this SQL put the month first, so
    // #5/6/2024# is 6 May.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PaDiaryReport WHERE JobNo IN (%1, %2, %3) OR TheDate <> #5/6/2024#")
                         .arg(int(CF::JobPlan))
                         .arg(int(CF::JobRecommendation))
                         .arg(int(CF::JobBudget)),
                     QStringLiteral("VekWorkLocal")),
              QStringLiteral("0"));
}

namespace {

// The diary's hand-over screens, recording what they are given.
struct TRecordedServices {
    QList<std::pair<int, int>> Edits; // job, conversion seen while the editor runs
    QList<int> Views;
    QList<int> Copied;               // entries handed to the copy dialog
    // The callbacks read these switches when they are called, so a test may change them after Make
    // has been registered.
    bool EditSaves = false, EditMovesDate = false, EditFails = false;
    // The callbacks keep a pointer to this object. It has to outlive the registry entry, which is
    // why the tests declare it before the guard that clears the entry.
    PadView::TDiaryServices Make()
    {
        PadView::TDiaryServices s;
        s.EditJob = [this](const TDiaryGridRowInfo &Row, bool &DateChanged) {
            // Recorded before the possible failure, so a run that throws is in the list too, with
            // the conversion that was set at the time.
            Edits.append({Row.JobNo, PABR::Context().PABRConversion});
            if (EditFails)
                throw std::runtime_error("editor failed");
            DateChanged = EditMovesDate;
            return EditSaves;
        };
        s.ViewJob = [this](int Job) { Views.append(Job); };
        s.CopyActivities = [this](TCopyInfoList &List) {
            Copied.append(int(List.size()));
            // False tells the diary that the dialog was left without copying.
            return false;
        };
        return s;
    }
};

} // namespace

TEST_F(PadViewTest, ConversionsSetTheCodeOnlyWhileTheEditorRuns)
{
    TRecordedServices services;
    Registry::Entry<PadView::TDiaryServices>() = services.Make();
    const auto unhook = qScopeGuard([] { Registry::Entry<PadView::TDiaryServices>() = {}; });
    TPadViewForm *form = Open(2024, 5, 6);
    // Selects a job in either grid and enters that grid, as the commands work on the grid entered
    // last. The result says whether the job was found.
    auto select = [form](TStringGrid *Grid, int Job) {
        for (int r = 1; r < Grid->RowCount(); ++r)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(Grid, r); info && info->JobNo == Job) {
                Grid->SetRow(r);
                form->GridEnter(Grid);
                return true;
            }
        return false;
    };
    // A plan row: the button converts plan to actual.
    ASSERT_TRUE(select(form->RecList, CF::JobPlan));
    form->ConvertClick();
    // An actual row: the button does nothing.
    ASSERT_TRUE(select(form->RecList, CF::JobChemAndMach));
    form->ConvertClick();
    // A recommendation through the menu: to plan, to actual, to verifiable.
    ASSERT_TRUE(select(form->RecommendationsGrid, CF::JobRecommendation));
    // For a recommendation the menu tags 0, 1 and 2 set the conversion codes 2, 3 and 10.
    for (int tag = 0; tag < 3; ++tag)
        form->ConvertMenuClick(tag);
    const int rec = CF::JobRecommendation;
    // Four entries for five commands: the click on the actual row opened no editor.
    EXPECT_EQ(services.Edits, (QList<std::pair<int, int>>{{CF::JobPlan, 1}, {rec, 2}, {rec, 3}, {rec, 10}}));
    EXPECT_EQ(PABR::Context().PABRConversion, 0);
    // A failing editor leaves no conversion behind and the panel usable.
    services.EditFails = true;
    ASSERT_TRUE(select(form->RecList, CF::JobPlan));
    // The editor's error reaches the caller, and on the way the conversion code is cleared and the
    // panel enabled again. A code left behind would turn the next plain edit into a conversion.
    EXPECT_THROW(form->ConvertClick(), std::runtime_error);
    EXPECT_EQ(PABR::Context().PABRConversion, 0);
    EXPECT_TRUE(form->ParentPanel->isEnabled());
    // Without the edit right the edit command shows the job instead.
    services.EditFails = false;
    Registry::Entry<PadView::TCropRightsSource>() = [] { return PadView::TCropRights{false, false, true}; };
    form->UpdateCommands();
    // The plan is still the selected row, so its number is the one handed to the viewer.
    form->EditClick(false);
    EXPECT_EQ(services.Views, QList<int>{CF::JobPlan});
    // A double click on a record edits it (here: shows it, the user may not edit).
    ASSERT_TRUE(select(form->RecList, CF::JobChemAndMach));
    // The cell's place is taken while the spraying row is selected, and then the selection moves
    // to the plan. The double click thus has to pick the row under the mouse and not the one
    // selected before.
    const QRect cell = form->RecList->CellRect(2, form->RecList->Row());
    ASSERT_FALSE(cell.isEmpty());
    ASSERT_TRUE(select(form->RecList, CF::JobPlan));
    QTest::mouseDClick(form->RecList->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(services.Views, (QList<int>{CF::JobPlan, CF::JobChemAndMach}));
    // Without a rights source the user may edit again, so the same double click now opens the
    // editor.
    Registry::Entry<PadView::TCropRightsSource>() = nullptr;
    form->UpdateCommands();
    QTest::mouseDClick(form->RecList->viewport(), Qt::LeftButton, {}, cell.center());
    // A plain edit runs with conversion code 0.
    EXPECT_EQ(services.Edits.last(), (std::pair<int, int>{CF::JobChemAndMach, 0}));
}

TEST_F(PadViewTest, CopyHandsOverTheDaysRecordsOrSaysThereAreNone)
{
    TRecordedServices services;
    Registry::Entry<PadView::TDiaryServices>() = services.Make();
    const auto unhook = qScopeGuard([] { Registry::Entry<PadView::TDiaryServices>() = {}; });
    TPadViewForm *form = Open(2024, 5, 6);
    // With no grid entered, the command still finds the day's records and hands them over.
    form->FocusedGrid = nullptr;
    form->CopyOrChangeDates(0);
    ASSERT_EQ(services.Copied.size(), 1);
    EXPECT_GT(services.Copied.first(), 0);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The recommendations grid holds only a fertiliser recommendation, which can be copied; a grid without
    // copyable records gets the notice with its line breaks.
    Exec(QStringLiteral("DELETE FROM FertRecs WHERE JobNo = %1").arg(int(CF::JobRecommendation)));
    // The diary table is rebuilt after the deletion and the diary shown again, so that the grid no
    // longer holds the deleted recommendation.
    PadGlobals::ValidatePAD(CF::ClientID, 0, 0);
    PadView::ShowPadView(true, SysUtils::EncodeDate(2024, 5, 6));
    form->RecommendationsGrid->setFocus();
    // From here on the command works on the recommendations grid alone. The other grid still has
    // records that could be copied, but they are not taken.
    form->GridEnter(form->RecommendationsGrid);
    form->CopyOrChangeDates(0);
    // Still one, from the first call: without records to copy, the dialog is not opened.
    EXPECT_EQ(services.Copied.size(), 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text,
              QStringLiteral("No Activities were found for copying.\n\nCopyable Activities include...\n\nPlanting, "
                             "Chemical Spraying Applications, Fertilising, Irrigation, Machinery and Manual Tasks, and "
                             "Sundry Items."));
}

// The date change: the notice when the day has nothing to move; after a move the day left behind is rebuilt and
// the diary opens at the day the dialog chose.
TEST_F(PadViewTest, ChangeDatesRebuildsTheDayLeftBehind)
{
    const TDateTime day = SysUtils::EncodeDate(2024, 5, 6), later = SysUtils::EncodeDate(2024, 5, 20);
    PadView::TDiaryServices services;
    int handed = 0;
    services.ChangeDates = [&](TCopyInfoList &List) {
        handed = int(List.size());
        // The dialog moves the day's sundries and says where it went.
        Exec(QStringLiteral("UPDATE SundRecs SET TheDate = %1 WHERE TheDate = %2")
                 .arg(dbUtil::DateToSQL(later), dbUtil::DateToSQL(day)));
        // Brings only the new day up to date. The day that the records left is not touched here,
        // so its correction has to come from the diary form.
        PadGlobals::ValidatePAD(CF::ClientID, 0, later);
        // The dialog passes the chosen day back through this shared date, and the diary then opens
        // there.
        PadView::SelectedDiaryDate() = later;
        return true;
    };
    Registry::Entry<PadView::TDiaryServices>() = services;
    const auto unhook = qScopeGuard([] { Registry::Entry<PadView::TDiaryServices>() = {}; });
    // Asks whether the diary table still marks the old day as having sundries. Yes/No columns hold
    // -1 for true, hence the comparison with 0.
    const QString sundries = QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate = %1 AND SundRecs <> 0")
                                 .arg(dbUtil::DateToSQL(day));
    ASSERT_EQ(Scalar(sundries), "1");
    TPadViewForm *form = Open(2024, 5, 6);
    form->FocusedGrid = nullptr;
    // The argument chooses the command: 1 changes dates, 0 copies.
    form->CopyOrChangeDates(1);
    EXPECT_GT(handed, 0);
    // The mark is gone although the dialog did not rebuild this day, so the form did it after the
    // move.
    EXPECT_EQ(Scalar(sundries), "0");
    EXPECT_DOUBLE_EQ(form->SelectedDate(), later);
    // A grid with nothing the dialog can move says so (the recommendations grid without its recommendation).
    Exec(QStringLiteral("DELETE FROM FertRecs WHERE JobNo = %1").arg(int(CF::JobRecommendation)));
    PadGlobals::ValidatePAD(CF::ClientID, 0, 0);
    PadView::ShowPadView(true, day);
    // Reset, so that a value above 0 could come only from a second call of the dialog.
    handed = 0;
    form->RecommendationsGrid->setFocus();
    form->GridEnter(form->RecommendationsGrid);
    form->CopyOrChangeDates(1);
    EXPECT_EQ(handed, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("No valid Activities were found for date edit."));
}

// After the editor saved: the grids of the day are refilled, or, when the job's date moved, the diary reloads at
// the day the job had; a plan reached through the conversion menu converts to an actual.
TEST_F(PadViewTest, EditorSavesReloadTheDiary)
{
    TRecordedServices services;
    services.EditSaves = true;
    Registry::Entry<PadView::TDiaryServices>() = services.Make();
    const auto unhook = qScopeGuard([] { Registry::Entry<PadView::TDiaryServices>() = {}; });
    TPadViewForm *form = Open(2024, 5, 6);
    const auto select = [form](int Job) {
        for (int r = 1; r < form->RecList->RowCount(); ++r)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->JobNo == Job) {
                form->RecList->SetRow(r);
                form->GridEnter(form->RecList);
                return true;
            }
        return false;
    };
    // The editor's save added a record to the day: the refill shows it.
    ASSERT_TRUE(select(CF::JobChemAndMach));
    // Taken before the insert. The recorded editor writes nothing itself, so the row inserted
    // below plays the part of what it saved.
    const int rows = form->RecList->RowCount();
    Exec(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, TheDate, ConID, "
                        "Quantity, TotCst) VALUES (1, 77, 10, '2024', 'A', 0, %1, %2, 1, 5)")
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 5, 6)))
             .arg(CF::ConSundry));
    form->EditClick(false);
    EXPECT_EQ(form->RecList->RowCount(), rows + 1);
    // The job moved (to a day of its own): the diary reloads, its day list with it, at the day the job had.
    Exec(QStringLiteral("UPDATE SundRecs SET TheDate = %1 WHERE JobNo = 77")
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 1))));
    // Rebuilds the diary table so that it knows 1 July, while the tree on screen still shows the
    // old days.
    PadGlobals::ValidatePAD(CF::ClientID, 0, 0);
    const int days = form->DateList->ItemCount();
    services.EditMovesDate = true;
    ASSERT_TRUE(select(CF::JobChemAndMach));
    form->EditClick(false);
    EXPECT_GT(form->DateList->ItemCount(), days);
    // The tree now has a newer day, 1 July, but the diary stays at the day on which the edited job
    // was found.
    EXPECT_DOUBLE_EQ(form->SelectedDate(), SysUtils::EncodeDate(2024, 5, 6));
    // A plan through the menu converts to an actual (1).
    ASSERT_TRUE(select(CF::JobPlan));
    // The same menu tag gives code 1 for a plan and code 3 for a recommendation, so the code
    // depends on the selected row as well as on the tag.
    form->ConvertMenuClick(1);
    EXPECT_EQ(services.Edits.last(), (std::pair<int, int>{CF::JobPlan, 1}));
}

TEST_F(PadViewTest, DeleteJobAsksWithTheCountAndDeletesTheJobsRowsOfThisGridLastFirst)
{
    QStringList deleted;
    QList<unsigned> options;
    bool linked = false;
    PadView::TDiaryServices services;
    // Notes what it is asked to delete and reports success, but leaves the records where they are.
    // The later rounds of this test therefore find the same two rows again.
    services.DeleteRecord = [&](TDataSet *Record, const QString &Table, unsigned Options) {
        deleted << Table + QLatin1Char(':') + Record->FieldByName(QStringLiteral("AutoRecID"))->AsString();
        options << Options;
        return true;
    };
    // Reads the local switch by reference, so the test can turn the link on between two calls.
    services.JobHasLinkedMainCropSowing = [&](int) { return linked; };
    services.ShowCropRecDelete = [](int Flags, bool &Keep, bool &DeletePerennial) {
        EXPECT_EQ(Flags, 13);
        Keep = true;
        DeletePerennial = false;
        return true;
    };
    Registry::Entry<PadView::TDiaryServices>() = services;
    const auto unhook = qScopeGuard([] { Registry::Entry<PadView::TDiaryServices>() = {}; });
    TPadViewForm *form = Open(2024, 5, 6);
    QStringList jobRows;
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r);
            info && info->JobNo == CF::JobChemAndMach) {
            // Put in front, so the list runs from the bottom row to the top one, the order in
            // which the deletions are expected. The row found first becomes the selected one.
            jobRows.prepend(info->TableName + QLatin1Char(':') + QString::number(info->AutoRecID));
            if (jobRows.size() == 1)
                form->RecList->SetRow(r);
        }
    ASSERT_EQ(jobRows.size(), 2); // its spraying and machinery records
    form->GridEnter(form->RecList);

    // The answer is set before the command runs, as the question is answered without a user.
    Shell.MessageAnswers = {VekMessage::mrNo};
    form->DeleteJob();
    EXPECT_TRUE(deleted.isEmpty());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text,
              QStringLiteral("Are you sure you want to delete 2 records for the selected Job?\n\nPlease Note: This "
                             "procedure cannot be undone!"));

    Shell.MessageAnswers = {VekMessage::mrYes};
    form->DeleteJob();
    EXPECT_EQ(deleted, jobRows);
    EXPECT_EQ(options, (QList<unsigned>{60, 60}));

    // A linked main-crop sowing: the sowing dialog's answers replace the question (keep: bit 1).
    deleted.clear();
    options.clear();
    linked = true;
    form->DeleteJob();
    // Still the two questions from before: with a linked sowing the dialog's answer stands in for
    // the question, and no third one is asked.
    EXPECT_EQ(Shell.Messages.size(), 2);
    // The options are the 60 of the plain deletion with bit 1, worth 2, added because the dialog
    // answered keep.
    EXPECT_EQ(options, (QList<unsigned>{62, 62}));

    // Without a season in the year list nothing happens.
    form->YearList->setCurrentIndex(-1);
    deleted.clear();
    // Both delete commands take the season from the year list, so with no entry chosen they end
    // before they reach the deletion.
    form->DeleteSelectedRecord();
    form->DeleteJob();
    EXPECT_TRUE(deleted.isEmpty());
}

namespace {

// A new seed line of the fixture's main-crop sowing (paddock Top, 2024, crop A, 10 of its 60 ha, cost 45) in the
// seed-crop firm's diary; the seed details dialog is played by the test.
class NewSeedLineTest : public PadViewTest {
protected:
    void SetUp() override
    {
        PadViewTest::SetUp();
        // The command for a new seed line belongs to this firm's diary, so the switch is on before
        // the form opens.
        CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
        Exec(QStringLiteral("UPDATE CropRecs SET VarietyId = %1, WorkedArea = 10 WHERE JobNo = %2")
                 .arg(CF::VarietyMace)
                 .arg(CF::JobSowing));
        // Plays the seed details dialog: notes the staged row and the arguments, then cancels if
        // Entered is negative, or else enters that area. It reads Entered when called, so a test
        // can change it after SetUp.
        Services.SeedDetailsForNewLine = [this](int PdkID, int CropID, double &Area) {
            Staged = QueryRows(QStringLiteral("SELECT ClientID, JobNo, [LineNo], Area, URI, CropId FROM SeedRecsWork"),
                               true);
            Asked << QStringLiteral("%1|%2|%3").arg(PdkID).arg(CropID).arg(Area);
            if (Entered < 0)
                return false;
            // The entered area goes both into the work table and back through the reference, so
            // the two agree when the line is created.
            Exec(QStringLiteral("UPDATE SeedRecsWork SET Area = %1").arg(Entered), QStringLiteral("VekWorkLocal"));
            Area = Entered;
            return true;
        };
        Registry::Entry<PadView::TDiaryServices>() = Services;
    }
    void TearDown() override
    {
        // The registered callbacks point at this test object, so they are cleared before anything
        // else is taken down.
        Registry::Entry<PadView::TDiaryServices>() = {};
        CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, false);
        PadViewTest::TearDown();
    }
    // The diary at the sowing's day with the sowing selected.
    TPadViewForm *AtSowing()
    {
        TPadViewForm *form = Open(2024, 5, 6);
        for (int r = 1; r < form->RecList->RowCount(); ++r)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r);
                info && info->JobNo == CF::JobSowing)
                form->RecList->SetRow(r);
        form->GridEnter(form->RecList);
        return form;
    }
    QStringList Sowings() const
    {
        // One line per crop of the paddock in 2024. The comparison with the sowing's job number
        // yields -1 for the original job and 0 for another, and a null shows as a dash.
        return QueryRows(QStringLiteral("SELECT CropCode, Area, WorkedArea, TotCst, BatchID, MapId, JobNo = %1 FROM "
                                        "CropRecs WHERE PdkID = %2 AND [Year] = '2024' ORDER BY CropCode")
                             .arg(CF::JobSowing)
                             .arg(CF::PdkTop));
    }
    PadView::TDiaryServices Services;
    QStringList Staged, Asked;
    double Entered = 4;
};

TEST_F(NewSeedLineTest, SplitsTheSowingsAreaAndCostIntoANewJobAndCrop)
{
    // Given to the old line so that it can be seen that the new one does not inherit them: it ends
    // up with no batch and map 0.
    Exec(QStringLiteral("UPDATE CropRecs SET BatchID = 8, MapId = 3 WHERE JobNo = %1").arg(CF::JobSowing));
    TPadViewForm *form = AtSowing();
    ASSERT_TRUE(form->Item(QStringLiteral("CreateNewLine1"))->isVisible());
    ASSERT_TRUE(form->Item(QStringLiteral("CreateNewLine1"))->isEnabled());
    const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = %1 AND [Year] = '2024'")
                                      .arg(CF::PdkTop));

    form->Item(QStringLiteral("CreateNewLine1"))->trigger();
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().value(0).toStdString();
    // The dialog got the staged line (the next line of the crop and variety) and the sowing's area as its limit.
    EXPECT_EQ(Staged, QStringList{"1|0|2|0|-|5"});
    // The limit is the worked area of 10 and not the larger area of the paddock.
    EXPECT_EQ(Asked, QStringList{QStringLiteral("%1|%2|10").arg(CF::PdkTop).arg(CF::CropWheat)});
    // Crop code C (A and B are taken) carries 4 ha and 4/10 of the cost; the old line keeps the rest.
    EXPECT_EQ(Sowings(), (QStringList{"A|6|6|27|8|3|-1", "C|4|4|18|-|0|0"}));
    // The crop code finds the new record, since its job number is given out by the program and not
    // known beforehand. The cost of 45 has been split as 4/10 = 18 for this line and 27 for the
    // old one.
    const int job = Scalar(QStringLiteral("SELECT JobNo FROM CropRecs WHERE CropCode = 'C' AND PdkID = %1").arg(CF::PdkTop))
                        .toInt();
    EXPECT_GT(job, CF::JobNoCrop);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo = %1, [LineNo], Area FROM SeedRecs WHERE JobNo IN (%1, %2) "
                                       "ORDER BY JobNo")
                            .arg(CF::JobSowing)
                            .arg(job)),
              (QStringList{"-1|1|6", "0|2|4"}));
    // The new crop has its summary with the line's area and cost, the old crop's area and cost follow; the day
    // lists both lines.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop)),
              QString::number(before.toInt() + 1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode, Area, CropID, VarietyID, SeedCost FROM CropStats WHERE PdkID = %1 "
                                       "AND [Year] = '2024' AND CropCode IN ('A', 'C') ORDER BY CropCode")
                            .arg(CF::PdkTop)),
              (QStringList{QStringLiteral("A|6|%1|%2|27").arg(CF::CropWheat).arg(CF::VarietyMace),
                           QStringLiteral("C|4|%1|%2|18").arg(CF::CropWheat).arg(CF::VarietyMace)}));
    // The digit is 1 for the original sowing and 0 for the new job. The lines are sorted because
    // the order in the grid is not what is checked here.
    QStringList lines;
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->RecsID == 9)
            lines << QStringLiteral("%1|%2").arg(info->JobNo == CF::JobSowing ? 1 : 0).arg(info->CropCode);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"0|C", "1|A"}));
}

TEST_F(NewSeedLineTest, RefusedCasesChangeNothing)
{
    const QStringList sowings = Sowings();
    // An entered area of 10 would leave nothing of the old line's 10, which the first message
    // reports as zero; 12.5 goes beyond it. A negative area stands for cancelling, which gives no
    // message.
    struct {
        const char *setup;
        double entered;
        const char *caption, *text;
    } cases[] = {
        {"", 10, "Create New Line", "Area cannot be Zero."},
        {"", 12.5, "Create New Line", "Area size cannot be greater or equal to 10"},
        {"", -1, "", ""}, // cancelled
        {"UPDATE CropRecs SET MainCrop = False WHERE JobNo = 3", 4, "Create New Line",
         "You can only create new Lines for a Seeding / Planting record marked as a \"Main Crop\"."},
        {"DELETE FROM SeedRecs WHERE JobNo = 3", 4, "Seed Details",
         "The Seed Details for this Planting and Seeding record must be filled in first before creating a new line."},
    };
    for (const auto &c : cases) {
        // The changes are not undone between the cases. The last case therefore runs with the
        // sowing still not a main crop, and the message about missing seed details comes first.
        if (*c.setup)
            Exec(QString::fromLatin1(c.setup));
        Entered = c.entered;
        Shell.Messages.clear();
        TPadViewForm *form = AtSowing();
        // The command is enabled only for a main-crop sowing; run it anyway.
        form->CreateNewLineClick();
        // A refused line must leave the area and cost of the old one as they were, so the whole
        // result is compared with the state before the first case.
        EXPECT_EQ(Sowings(), sowings) << c.text;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE CropCode = 'C' AND PdkID = %1").arg(CF::PdkTop)),
                  "0");
        if (*c.caption) {
            ASSERT_EQ(Shell.Messages.size(), 1) << c.text;
            EXPECT_EQ(Shell.Messages.first().Caption, QString::fromLatin1(c.caption));
            EXPECT_EQ(Shell.Messages.first().Text, QString::fromLatin1(c.text));
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
        }
    }
    // The last case deleted the seed lines, and the refused command must not have written new
    // ones.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SeedRecs")), "0");
}

} // namespace

namespace {

TEST_F(PadViewTest, ReportItemsOpenTheirScreensForTheSelectedJob)
{
    QStringList opened;
    for (const char *creator : {"ShowPlansWorkSheetOptions", "ShowSprayOrderDefaults", "PreviewSprayOrder",
                                "PreviewIrrigationWorkSheet", "ShowPlannedConsumablesReports", "PreviewPaddockPlans"})
        ScafoldCommands::RegisterScreen(QLatin1String(creator), [&opened, creator](const QVariantList &Args) {
            QStringList args;
            for (const QVariant &a : Args)
                args << a.toString();
            opened << QLatin1String(creator) + QLatin1Char('(') + args.join(u',') + QLatin1Char(')');
            // With this answer the spray order items go on from their defaults to the preview; the
            // pairs in the expected list show it.
            return QVariant(true);
        });
    // The map report is the farm map screens', reached through the registry as the program connects it.
    FarmMapForms::Register(ScafoldCommands::RegisterScreen);
    const auto unregister = qScopeGuard([] { ScafoldCommands::ResetScreens(); });
    TPadViewForm *form = Open(2024, 5, 6);
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->JobNo == CF::JobPlan)
            form->RecList->SetRow(r);
    form->GridEnter(form->RecList);
    // Kept to check that running the reports does not move the selected row.
    const int row = form->RecList->Row();

    // The plan's worksheet, both spray orders (after their defaults), consumables reports and the day's plans.
    for (const char *item : {"PlannedEventWorksheet1", "SprayOrderForm1", "SprayOrderFormBMP1", "PlanConsumables1",
                             "RecommendationConsumables2", "AllPaddockPlans1"})
        form->Item(QLatin1String(item))->trigger();
    // The day goes out as a plain day number. A whole date has no fraction, so its text is the
    // same in the arguments and here.
    const QString day = QString::number(SysUtils::EncodeDate(2024, 5, 6));
    // The two spray order items differ in the last argument alone, and the two consumables items
    // in both of theirs. The plan's worksheet gets job and day, the list of plans just the day.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("ShowPlansWorkSheetOptions(%1,%2)").arg(CF::JobPlan).arg(day),
                                   "ShowSprayOrderDefaults()",
                                   QStringLiteral("PreviewSprayOrder(%1,%2,false)").arg(CF::JobPlan).arg(CF::PdkTop),
                                   "ShowSprayOrderDefaults()",
                                   QStringLiteral("PreviewSprayOrder(%1,%2,true)").arg(CF::JobPlan).arg(CF::PdkTop),
                                   "ShowPlannedConsumablesReports(1,true)", "ShowPlannedConsumablesReports(2,false)",
                                   QStringLiteral("PreviewPaddockPlans(%1)").arg(day)}));
    EXPECT_EQ(form->RecList->Row(), row);

    // The plan's map report lists its areas under the plan's title.
    QString title;
    // A starting value that no dialog could give: if none opened, the checks below fail.
    int areas = -1;
    // The map report is a modal dialog that holds up the trigger below. Queued beforehand, this
    // runs inside its loop, reads what is shown and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            title = dialog->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
            areas = dialog->findChild<QTreeWidget *>(QStringLiteral("tvAreas"))->topLevelItemCount();
            dialog->close();
        }
    });
    form->Item(QStringLiteral("MapReportPlan1"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Areas for treatment: ") + SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 6)));
    EXPECT_EQ(areas, 1);

    // A report of a later version says so by its caption.
    ScafoldCommands::ResetScreens();
    Shell.Messages.clear();
    // Enabled by hand, because the selected row is not an irrigation plan. The method is then
    // called directly with the item's number.
    form->Item(QStringLiteral("IrrigationPlansWorksheet1"))->setEnabled(true);
    form->NotesAndReportsClick(11);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("\"Irrigation Plans Worksheet\" is not available in this "
                                                          "program."));
}

} // namespace

namespace {

// The diary's delete command with the deletion engine behind it, as the program runs it.
TEST_F(PadViewTest, DeleteSelectedRecordTakesTheRowWithItsDetailsAndTheSummariesAndDayFollow)
{
    // Hangs a target, a sprayer and a map link on the spraying record, through the keys 901, 902
    // and 4000. These are the details that have to go when the record is deleted.
    for (const char *sql :
         {"UPDATE ChemRecs SET ChemRecsKey = 901, SprayID = 902, MapId = 4000 WHERE JobNo = 1",
          "INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 901, 7)",
          "INSERT INTO ChemRecsSpray (ClientID, SprayID, SprayerMethodID) VALUES (1, 902, 2)",
          "INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES (1, 4000, 10, 'A', 77, "
          "'2024')"})
        Exec(QLatin1String(sql));
    PadView::TDiaryServices services;
    // The real deletion runs here, not a recording, so the effects on the tables can be checked.
    services.DeleteRecord = [](TDataSet *Record, const QString &Table, unsigned Options) {
        return RecDelete::DeleteJobOrRecord(Record, Table, Options);
    };
    Registry::Entry<PadView::TDiaryServices>() = services;
    // The deletion has the diary rebuilt through this entry, so it is connected to the real
    // rebuild.
    Registry::Entry<ClientDataServices::TValidatePAD>() = [](int Client, int Options, TDateTime Date) {
        PadGlobals::ValidatePAD(Client, Options, Date);
    };
    const auto unhook = qScopeGuard([] {
        Registry::Entry<PadView::TDiaryServices>() = {};
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
    });
    const auto chemCost = [this] {
        return Scalar(QStringLiteral("SELECT ChemCost FROM CropStats WHERE PdkID = 10 AND [Year] = '2024' AND "
                                     "CropCode = 'A'"))
            .toDouble();
    };
    const int chem = dbRecs::GetRecsIDForTableName(QStringLiteral("ChemRecs"));
    // Brings the crop's cost up to date first. The fixture's summary need not contain the cost of
    // this record, and without it the drop after the deletion would mean nothing.
    PadWizGlobals::UpdateCostsAndDiaryForRecord(dbRecs::GetActivityIDForRecsID(chem), CF::PdkTop, CF::SeasonNew, true,
                                                dbRecs::TRecsIDSet().set(size_t(chem)), 0, QStringLiteral("A"),
                                                SysUtils::EncodeDate(2024, 5, 6));
    const double before = chemCost();
    ASSERT_GT(before, 0);
    TPadViewForm *form = Open(2024, 5, 6);
    // Lists the tables behind the job's rows as the grid shows them at the moment of the call, so
    // it can be used before and after the deletion.
    const auto rows = [form] {
        QStringList tables;
        for (int r = 1; r < form->RecList->RowCount(); ++r)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r);
                info && info->JobNo == CF::JobChemAndMach)
                tables << info->TableName;
        tables.sort();
        return tables;
    };
    ASSERT_EQ(rows(), (QStringList{"ChemRecs", "MachRecs"}));
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r);
            info && info->TableName == QLatin1String("ChemRecs") && info->JobNo == CF::JobChemAndMach)
            form->RecList->SetRow(r);
    form->GridEnter(form->RecList);

    // No: nothing goes.
    Shell.MessageAnswers = {VekMessage::mrNo};
    form->Item(QStringLiteral("DeleteSelectedRecord1"))->trigger();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("\nAre you sure you want to delete the selected record?"));
    // A refused question leaves the record in its table, not just in the grid.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ChemRecs WHERE JobNo = 1"), "1");

    Shell.MessageAnswers = {VekMessage::mrYes};
    form->Item(QStringLiteral("DeleteSelectedRecord1"))->trigger();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().value(0).toStdString();
    for (const char *sql : {"SELECT COUNT(*) FROM ChemRecs WHERE JobNo = 1", "SELECT COUNT(*) FROM ChemRecsTgt",
                            "SELECT COUNT(*) FROM ChemRecsSpray", "SELECT COUNT(*) FROM MapLinks WHERE DataLinkID = 4000"})
        EXPECT_EQ(Scalar(QLatin1String(sql)), "0") << sql;
    // The crop's chemical cost drops by the record's 120; the day keeps the machinery record and the plan.
    EXPECT_NEAR(chemCost(), before - 120, 1e-6);
    EXPECT_EQ(rows(), QStringList{"MachRecs"});
    // The day's entry stays because other records keep it alive. Its chemical mark for actual
    // records is empty, while the mark for plans is untouched.
    EXPECT_EQ(QueryRows("SELECT MachRecs, ChemRecs, ChemRecsplan FROM PA_Diary WHERE TheDate = #2024-05-06#"),
              QStringList{"True|-|True"});
}

} // namespace

namespace {

// The job notes item edits the selected job's notes; the rows of that job in the grid follow what is stored.
TEST_F(PadViewTest, JobNotesMarkTheJobsRowsOnceWritten)
{
    // The modal runner is shared by the process, so it is removed even if an assertion ends the
    // test early.
    const auto unhook = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    TPadViewForm *form = Open(2024, 5, 6);
    const auto marks = [form] {
        QStringList rows;
        for (int r = 1; r < form->RecList->RowCount(); ++r)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->JobNo == CF::JobSundries)
                rows << (info->HasNotes ? QStringLiteral("notes") : QStringLiteral("none"));
        return rows;
    };
    ASSERT_EQ(marks(), QStringList{"none"});
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(form->RecList, r); info && info->JobNo == CF::JobSundries)
            form->RecList->SetRow(r);
    form->GridEnter(form->RecList);
    const int row = form->RecList->Row();
    // Takes the place of the dialog's event loop: types the note and returns 1, the value of
    // QDialog::Accepted. The cast holds because the job notes item opens the memo editor.
    KeyForms::SetModalRunner([](QDialog *d) {
        static_cast<TMemoEditForm *>(d)->Memo()->setPlainText(QStringLiteral("Check the boom"));
        return 1;
    });
    form->Item(QStringLiteral("JobNotes1"))->trigger();
    // Read from the table, so the note is known to be stored before the mark in the grid is
    // checked. Trimming allows for blanks or a line end around the text.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(int(CF::JobSundries))).trimmed(),
              QStringLiteral("Check the boom"));
    EXPECT_EQ(marks(), QStringList{"notes"});
    // Updating the marks must not cost the user the selected row.
    EXPECT_EQ(form->RecList->Row(), row);
}

} // namespace
