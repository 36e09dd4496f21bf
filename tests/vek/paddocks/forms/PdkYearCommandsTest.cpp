// The paddock/season view's commands: the enabling rules as a table, the conversion modes, the map report
// subtitles and the delete options; then the view's side of each command against recording screens: conversion
// modes set and reset, notes and reports by Tag, both deletions on the cropping client, the read-only hiding,
// the crop rotations browse and the budget menu.
#include "tests/vek/paddocks/forms/PdkYearViewFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/ScriptedShell.h"

#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/farmmap/JobMapAreas.h"
#include "vek/paddocks/forms/PdkYearCommands.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/forms/PadView.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include <map>
#include <set>

using namespace PdkYearViewFixture;
namespace PC = PdkYearCommands;

namespace {

// ---------------------------------------------------------------------------------------------------------------
// The pure rules

// Actuals, Top of 2024 selected with an actual chemical record, every right, panels shown.
PC::TViewState Base()
{
    // Bureau, Projects, Irrigation, ReadOnly and the rights are not set here, so they keep
    // TViewState's own defaults. The table leans on that: its cases only turn a right off or a
    // feature on, and a changed default would shift the expected result of many rows at once.
    PC::TViewState s;
    s.PdkID = 10;
    s.Season = QStringLiteral("2024");
    s.HasRecord = true;
    s.Kind = 3;
    // The rules read the kind of record from this number. In the cases 0 is an actual, -1 a plan
    // and -2 a verifiable record, while a positive number such as 500 or 600 is the ID of a
    // recommendation or a budget.
    s.PABRID = 0;
    s.CropCode = QStringLiteral("A");
    s.Shown = true;
    s.PaddockListEmpty = false;
    s.ShowPlans = s.ShowRecommendations = true;
    return s;
}

// Takes the state by value and returns the changed copy, so a case writes s = Budget(s) and makes
// its own change afterwards. The order matters: BudgetID = -999 set before the call would be
// overwritten with 600, and the case would then test a selected budget.
PC::TViewState Budget(PC::TViewState s)
{
    s.BudgetMode = true;
    s.BudgetID = 600;
    // In budget mode the two seasons part: Season holds the budget's caption and BudgetSeason the
    // real year. The cases clear them separately, since editing a budget record works without
    // Season but showing costs needs BudgetSeason.
    s.BudgetSeason = QStringLiteral("2024");
    s.Season = QStringLiteral("A Budget");
    // The same number as BudgetID, which makes the selected record one of this budget's own. Being
    // neither 0 nor -1, it also shows that a budget record can be converted although it is not a
    // plan.
    s.PABRID = 600;
    return s;
}

// Each row changes one fresh Base() state and checks a single command. Visible and Enabled are
// judged apart, because a hidden command may still count as enabled: cmView in budget mode expects
// false and true, whereas cmApportion on a plan expects false for both.
TEST(PdkYearCommandRules, EnablingRulesAsATable)
{
    using F = std::function<void(PC::TViewState &)>;
    const struct {
        const char *name;
        // Type-erased, because each lambda in the table has a type of its own and the rows must
        // share one array. A row that tests the base state passes a lambda that does nothing.
        F change;
        PC::TCommand command;
        bool visible, enabled;
    } cases[] = {
        {"add", [](auto &) {}, PC::cmAdd, true, true},
        {"add for a bureau client", [](auto &s) { s.Bureau = true; }, PC::cmAdd, true, false},
        {"add in budget mode without a budget", [](auto &s) { s = Budget(s); s.BudgetID = -999; }, PC::cmAdd, true, false},
        {"add in budget mode", [](auto &s) { s = Budget(s); }, PC::cmAdd, true, true},
        {"edit without a record", [](auto &s) { s.HasRecord = false; }, PC::cmEdit, true, false},
        {"edit without a season", [](auto &s) { s.Season.clear(); }, PC::cmEdit, true, false},
        {"edit in budget mode needs no season", [](auto &s) { s = Budget(s); s.Season.clear(); }, PC::cmEdit, true, true},
        {"view is for actuals", [](auto &s) { s = Budget(s); }, PC::cmView, false, true},
        {"convert an actual", [](auto &) {}, PC::cmConvert, true, false},
        {"convert a plan", [](auto &s) { s.PABRID = -1; }, PC::cmConvert, true, true},
        {"convert a verifiable record", [](auto &s) { s.PABRID = -2; }, PC::cmConvert, true, true},
        {"convert a verifiable record without right 1", [](auto &s) { s.PABRID = -2; s.Right1 = false; },
         PC::cmConvert, true, false},
        {"convert an area selection", [](auto &s) { s.PABRID = -1; s.Kind = 1; }, PC::cmConvert, true, false},
        {"convert hay", [](auto &s) { s.PABRID = -1; s.Kind = 12; }, PC::cmConvert, true, false},
        {"convert a budget record", [](auto &s) { s = Budget(s); }, PC::cmConvert, true, true},
        {"convert in the Sedrowick edition", [](auto &s) { s.PABRID = -1; s.CropOnlyEdition = true; }, PC::cmConvert,
         true, false},
        {"reports for a bureau client", [](auto &s) { s.Bureau = true; }, PC::cmReports, true, false},
        {"budgets button", [](auto &s) { s = Budget(s); }, PC::cmBudgets, true, true},
        {"budgets button in actuals", [](auto &) {}, PC::cmBudgets, false, true},
        {"budget items without a budget", [](auto &s) { s = Budget(s); s.BudgetID = -999; }, PC::cmBudgetSelected,
         true, false},
        {"delete an actual", [](auto &) {}, PC::cmDeleteRecord, true, true},
        {"delete an actual without right 3", [](auto &s) { s.Right3 = false; }, PC::cmDeleteRecord, true, false},
        {"delete a plan without right 3", [](auto &s) { s.Right3 = false; s.PABRID = -1; }, PC::cmDeleteRecord, true,
         true},
        {"delete a valve irrigation", [](auto &s) { s.Kind = 4; s.ValveID = 3; }, PC::cmDeleteRecord, true, false},
        {"delete the paddock season without a record", [](auto &s) { s.HasRecord = false; }, PC::cmDeleteFPY, true,
         true},
        {"delete the paddock season without a paddock", [](auto &s) { s.PdkID = -1; }, PC::cmDeleteFPY, true, false},
        {"copy", [](auto &) {}, PC::cmCopyActivities, true, true},
        {"copy with nothing shown", [](auto &s) { s.Shown = false; }, PC::cmCopyActivities, true, false},
        {"copy for a bureau client", [](auto &s) { s.Bureau = true; }, PC::cmCopyToBudget, true, false},
        {"copy a budget without its records", [](auto &s) { s = Budget(s); }, PC::cmCopyActivities, true, false},
        {"copy a budget", [](auto &s) { s = Budget(s); s.BudgetHasRecords = true; }, PC::cmCopyToBudget, true, true},
        {"date change in budget mode", [](auto &s) { s = Budget(s); }, PC::cmChangeDate, false, true},
        {"new paddock season in budget mode", [](auto &s) { s = Budget(s); }, PC::cmSetupNew, false, true},
        {"project without the feature", [](auto &) {}, PC::cmAssignProject, false, true},
        {"project", [](auto &s) { s.Projects = true; }, PC::cmAssignProject, true, true},
        {"costs without a season", [](auto &s) { s.Season.clear(); }, PC::cmShowCosts, true, false},
        {"budget costs without a budget season", [](auto &s) { s = Budget(s); s.BudgetSeason.clear(); },
         PC::cmShowCosts, true, false},
        {"apportion", [](auto &) {}, PC::cmApportion, true, true},
        {"apportion a plan", [](auto &s) { s.PABRID = -1; }, PC::cmApportion, false, false},
        {"apportion a sowing", [](auto &s) { s.Kind = 9; }, PC::cmApportion, false, false},
        {"prorata of a whole-paddock record", [](auto &s) { s.CropCode = QStringLiteral("#"); }, PC::cmApportionCrops,
         true, false},
        {"paddock-only of a pest count", [](auto &s) { s.Kind = 17; }, PC::cmApportionPaddock, false, false},
        {"job notes without a record", [](auto &s) { s.HasRecord = false; }, PC::cmJobNotes, true, false},
        {"map report of a plan", [](auto &s) { s.PABRID = -1; }, PC::cmMapReportJob, true, false},
        {"show kinds in budget mode", [](auto &s) { s = Budget(s); }, PC::cmShowKinds, false, true},
        {"show kinds in the Sedrowick edition", [](auto &s) { s.CropOnlyEdition = true; }, PC::cmShowKinds, false, true},
        {"planning reports without plans", [](auto &) {}, PC::cmPlanReports, true, false},
        {"planning reports", [](auto &s) { s.PlanRecords = true; }, PC::cmPlanReports, true, true},
        {"planning reports hidden with plans", [](auto &s) { s.ShowPlans = false; }, PC::cmPlanReports, false, false},
        {"plan map of an actual", [](auto &s) { s.PlanRecords = true; }, PC::cmMapReportPlan, true, false},
        {"plan map", [](auto &s) { s.PlanRecords = true; s.PABRID = -1; }, PC::cmMapReportPlan, true, true},
        {"worksheet without activity", [](auto &s) { s.PlanRecords = true; s.PABRID = -1; }, PC::cmWorksheet, true,
         false},
        {"worksheet", [](auto &s) { s.PlanRecords = true; s.PABRID = -1; s.JobHasReportActivity = true; },
         PC::cmWorksheet, true, true},
        {"spray order needs spraying",
         [](auto &s) { s.PlanRecords = true; s.PABRID = -1; s.JobHasReportActivity = true; }, PC::cmSprayOrder, true,
         false},
        {"irrigation worksheet without the module", [](auto &s) { s.Kind = 4; s.PABRID = -1; },
         PC::cmIrrigationWorksheet, false, true},
        {"irrigation worksheet", [](auto &s) { s.Kind = 4; s.PABRID = -1; s.Irrigation = true; },
         PC::cmIrrigationWorksheet, true, true},
        {"recommendation reports from a record grid", [](auto &s) { s.PABRID = 500; }, PC::cmRecReports, true, false},
        {"recommendation reports", [](auto &s) { s.PABRID = 500; s.RecGridActive = true; }, PC::cmRecReports, true,
         true},
        {"recommendation reports on a plan row", [](auto &s) { s.PABRID = -1; s.RecGridActive = true; },
         PC::cmRecReports, true, false},
        {"export in actuals", [](auto &) {}, PC::cmExportBudget, false, false},
        {"export", [](auto &s) { s = Budget(s); }, PC::cmExportBudget, true, true},
        {"export with an empty list", [](auto &s) { s = Budget(s); s.PaddockListEmpty = true; }, PC::cmExportBudget,
         true, false},
        {"budget reports without a budget", [](auto &s) { s = Budget(s); s.BudgetID = -999; }, PC::cmBudgetReports,
         true, false},
        {"budget paddock reports without a paddock", [](auto &s) { s = Budget(s); s.PdkID = -1; },
         PC::cmBudgetPaddockReports, true, false},
        {"irrigation comparison without the module", [](auto &s) { s = Budget(s); }, PC::cmIrrigationComparison,
         false, true},
        {"irrigation comparison", [](auto &s) { s = Budget(s); s.Irrigation = true; }, PC::cmIrrigationComparison,
         true, true},
        {"crop rotations in a viticulture-only dataset", [](auto &s) { s.VitOnly = true; }, PC::cmCropRotation, false,
         true},
        {"crop rotations without crops", [](auto &s) { s.CropsOrPerennials = false; }, PC::cmCropRotation, false, true},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message. Without it all rows would report the same two source
        // lines.
        SCOPED_TRACE(c.name);
        // Built anew for each row, so that a change made by one case cannot reach the next.
        PC::TViewState s = Base();
        c.change(s);
        // CommandStates works out every command from the one state, and the row picks its own by
        // the command's enum value. The entry is copied because the returned table is a temporary
        // that is gone after this statement.
        const PC::TCommandState got = PC::CommandStates(s)[c.command];
        EXPECT_EQ(got.Visible, c.visible);
        EXPECT_EQ(got.Enabled, c.enabled);
    }
}

// Compares the command table with and without ReadOnly, in both modes. It works in two directions:
// a command that disappears must be in the list, and a listed command that was visible must
// disappear.
TEST(PdkYearCommandRules, ReadOnlyHidesExactlyTheChangingCommands)
{
    // The reference list for read-only use. A new command that changes data has to be added both
    // here and to the rules; adding it in one place alone makes one of the checks below fail.
    const std::set<int> changing = {PC::cmAdd,           PC::cmEdit,          PC::cmConvert,      PC::cmBudgets,
                                    PC::cmDeleteRecord,  PC::cmDeleteFPY,     PC::cmCopyActivities, PC::cmCopyToBudget,
                                    PC::cmChangeDate,    PC::cmSetupNew,      PC::cmAssignProject, PC::cmApportion,
                                    PC::cmApportionCrops, PC::cmApportionPaddock, PC::cmExportBudget};
    // Neither mode shows the whole list: cmBudgets and cmExportBudget are visible with budgets
    // only, cmChangeDate and cmSetupNew with actuals only. Both passes together cover them.
    for (bool budget : {false, true}) {
        SCOPED_TRACE(budget ? "budget" : "actuals");
        PC::TViewState s = budget ? Budget(Base()) : Base();
        // With these features off, cmAssignProject and the irrigation commands would be invisible
        // in both states, and their comparison would pass without testing anything.
        s.Projects = s.Irrigation = true;
        // Copied after the features are switched on, so that ReadOnly is the one difference
        // between the two states.
        PC::TViewState ro = s;
        ro.ReadOnly = true;
        const PC::TCommandStates writable = PC::CommandStates(s), readOnly = PC::CommandStates(ro);
        std::set<int> hidden;
        for (int c = 0; c < PC::cmCount; ++c) {
            if (writable[c].Visible && !readOnly[c].Visible)
                hidden.insert(c);
            // Read-only may take commands away but must not bring one up that the writable view
            // hides.
            EXPECT_FALSE(!writable[c].Visible && readOnly[c].Visible) << c;
            // Visibility has to be equal for every command outside the list, which catches a
            // harmless command, such as a report, being hidden by mistake.
            EXPECT_TRUE(readOnly[c].Visible == writable[c].Visible || changing.count(c)) << c;
        }
        // Every changing command visible in the mode is hidden.
        for (int c : changing) {
            // A command the mode does not show anyway cannot be hidden by ReadOnly. In the budget
            // pass cmChangeDate is skipped here for that reason.
            if (writable[c].Visible) {
                EXPECT_TRUE(hidden.count(c)) << c;
            }
        }
        // Keeps the loop above from passing just because no listed command was visible in this
        // mode.
        EXPECT_FALSE(hidden.empty());
    }
}

TEST(PdkYearCommandRules, ConversionModesSubtitlesAndDeleteOptions)
{
    // The button converts directly only for a plan (-1, mode 1) and a verifiable record (-2, mode
    // 7). Mode 0 means there is no direct conversion; for a recommendation such as 500 the view
    // offers its convert menu instead.
    EXPECT_EQ(PC::ButtonConversion(-1), 1);
    EXPECT_EQ(PC::ButtonConversion(-2), 7);
    EXPECT_EQ(PC::ButtonConversion(0), 0);
    EXPECT_EQ(PC::ButtonConversion(500), 0);
    const struct {
        // The menu item's tag alone does not settle the mode. Tag 1 gives 1 for a plan, 3 for
        // recommendation 500 and 5 in budget mode; tag 2 gives 8, 10 and 9 for the same three. The
        // budget flag is needed because recommendations and budgets both have positive IDs.
        int tag;
        bool budget;
        int pabrid, mode;
    } menu[] = {{0, false, 500, 2}, {0, true, 600, 4},  {1, false, -1, 1}, {1, false, 500, 3},
                {1, true, 600, 5},  {2, false, -1, 8},  {2, false, 500, 10}, {2, true, 600, 9}};
    for (const auto &m : menu)
        EXPECT_EQ(PC::MenuConversion(m.tag, m.budget, m.pabrid), m.mode) << m.tag << m.budget << m.pabrid;

    // The format settings are global, so the test sets them itself and does not rely on the
    // machine's locale. With this pattern 6 May 2024 becomes 6/05/2024: the day without a leading
    // zero, the month with one.
    SysUtils::FormatSettings().ShortDateFormat = QStringLiteral("d/MM/yyyy");
    SysUtils::FormatSettings().DateSeparator = QLatin1Char('/');
    // Two different dates, so that a subtitle using the print date in place of the job date, or
    // the reverse, is noticed.
    const TDateTime job = SysUtils::EncodeDate(2024, 5, 6), today = SysUtils::EncodeDate(2024, 6, 1);
    // The first argument is the menu tag. Tag 8 gives the planned job's date and ignores the empty
    // name, tag 9 the recommendation's name with a print date on a second line, and tag 10 speaks
    // of areas already treated.
    EXPECT_EQ(FarmMap::JobMapReportSubtitle(8, job, QString(), today), QStringLiteral("Areas for treatment: 6/05/2024"));
    EXPECT_EQ(FarmMap::JobMapReportSubtitle(9, job, QStringLiteral("Rec 7"), today),
              QStringLiteral("Areas for treatment: Rec 7\nPrinted: 1/06/2024"));
    // An empty recommendation name must not leave the heading open-ended; the word Unknown takes
    // its place.
    EXPECT_EQ(FarmMap::JobMapReportSubtitle(9, job, QString(), today),
              QStringLiteral("Areas for treatment: Unknown\nPrinted: 1/06/2024"));
    EXPECT_EQ(FarmMap::JobMapReportSubtitle(10, job, QString(), today), QStringLiteral("Areas treated: 6/05/2024"));

    using namespace RecDelete;
    // The options are the defaults plus at most one exclusion in these cases. A false first
    // argument adds rdoExcludeBudgets and a false second one adds rdoExcludeActuals; with both
    // true the defaults stand alone.
    EXPECT_EQ(PC::RecordDeleteOptions(false, true), DefaultRecDeleteOptions | Opt(rdoExcludeBudgets));
    EXPECT_EQ(PC::RecordDeleteOptions(true, true), DefaultRecDeleteOptions);
    EXPECT_EQ(PC::RecordDeleteOptions(true, false), DefaultRecDeleteOptions | Opt(rdoExcludeActuals));
}

// ---------------------------------------------------------------------------------------------------------------
// The view's side

class PdkYearCommands_ : public TViewFixture {
protected:
    // The format settings, user flags, screen registrations and services are shared by all tests
    // in the process. They are set to a known state before each test, so that the order in which
    // tests run does not matter.
    void SetUp() override
    {
        TViewFixture::SetUp();
        SysUtils::FormatSettings().ShortDateFormat = QStringLiteral("d/MM/yyyy");
        SysUtils::FormatSettings().DateSeparator = QLatin1Char('/');
        UserCaps::ResetUserFlags();
        ScafoldCommands::ResetScreens();
        Registry::Entry<PC::TServices>() = Fakes();
    }
    // The fakes hold a pointer to this fixture and some tests register lambdas over their own
    // locals. All of them have to leave the registry before those objects go, or a later test
    // could call into a destroyed one.
    void TearDown() override
    {
        Registry::Entry<PC::TServices>() = m_saved;
        ScafoldCommands::ResetScreens();
        UserCaps::ResetUserFlags();
        // Cleared after every test, although only the ones that delete a crop or switch to
        // read-only set these entries. That way a test which stops early at an ASSERT leaves
        // nothing behind either.
        Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete = nullptr;
        Registry::Entry<PadView::TCropRightsSource>() = nullptr;
        BrowseView::SetModalRunner(nullptr);
        // The base fixture is taken down last, after everything this class added on top of it, in
        // the reverse order of SetUp.
        TViewFixture::TearDown();
    }

    // Recording screens: each call is one line "screen: arguments".
    PC::TServices Fakes()
    {
        PC::TServices s;
        // The editor is opened from two sources: a row of the recommendations or budget grid
        // arrives as Row, a record panel's current record as DataSet. Row wins when it is given;
        // without it DataSet must be there, because the job number is read from it.
        s.ShowPadEdit = [this](TDiaryGridRowInfo *Row, TDataSet *DataSet) {
            const int job = Row ? Row->JobNo : DataSet->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            // The conversion and mode are noted at the moment of the call. They are reset once the
            // command ends, so a test that looked afterwards would see 0 and could not tell
            // whether the editor had been given the right mode.
            Calls << QStringLiteral("edit: job %1 conversion %2 mode %3")
                         .arg(job)
                         .arg(PABR::Context().PABRConversion)
                         .arg(PABR::Context().CurrentPABRMode);
            // Thrown after the call is recorded, so a failing editor still leaves its line in
            // Calls.
            if (EditThrows)
                throw Exception(QStringLiteral("editor failed"));
            return EditResult;
        };
        // An argument the command leaves out shows as an empty place. The notes of job 1 read ||1,
        // those of a whole paddock 10||.
        s.ShowNotesEditor = [this](const QString &Pdk, const QString &Season, const QString &Job) {
            Calls << QStringLiteral("notes: %1|%2|%3 mode %4").arg(Pdk, Season, Job).arg(PABR::Context().CurrentPABRMode);
        };
        s.ShowJobMapReport = [this](const QString &Table, const QString &Subtitle, int Job, int Pdk) {
            Calls << QStringLiteral("map: %1|%2|%3|%4").arg(Table, Subtitle).arg(Job).arg(Pdk);
            return true;
        };
        s.ShowCopyActivities = [this](TCopyInfoList &Items, const QString &Season, int Flags, int Pdk) {
            // The records are reduced to their job numbers and sorted, so the tests do not depend
            // on the order in which the panels were read. The sort is by text, which puts 20
            // before 3.
            QStringList jobs;
            for (const auto &i : Items)
                jobs << QString::number(i->JobNo);
            jobs.sort();
            Calls << QStringLiteral("copy: %1|%2|%3|%4 conversion %5")
                         .arg(jobs.join(u','), Season)
                         .arg(Flags)
                         .arg(Pdk)
                         .arg(PABR::Context().PABRConversion);
            return false;
        };
        s.ShowPdkBudgetDialog = [this](int &ID) {
            // The ID is passed by reference and is both question and answer. A call without a
            // budget comes back with MonthlyBudgetID, as if the user had chosen one, while an
            // existing ID is returned unchanged.
            Calls << QStringLiteral("budget dialog: %1").arg(ID);
            if (ID == PABR::NoPABRID)
                ID = MonthlyBudgetID;
            return true;
        };
        // Always answers with MonthlyBudgetID, which differs from the ID sent in, so a test can
        // see whether the view moves on to the saved copy.
        s.SavePdkBudgetAs = [this](int &ID) {
            Calls << QStringLiteral("save as: %1").arg(ID);
            ID = MonthlyBudgetID;
            return true;
        };
        s.DeletePdkBudget = [this](int ID) {
            Calls << QStringLiteral("delete budget: %1").arg(ID);
            return true;
        };
        return s;
    }

    // Selects a row of a record panel as a click does.
    void SelectRecord(TPdkYearForm *Form, const char *DataSet, int JobNo)
    {
        // The ASSERTs here leave only this helper, not the test that called it; a missing panel or
        // record is reported and the test then runs on.
        TInfoPanel *panel = Form->PanelOf(QLatin1String(DataSet));
        ASSERT_TRUE(panel);
        TDataSet *ds = panel->PanelGrid->DataSource()->DataSet();
        // Moves the cursor of the data set behind the panel's grid. No click takes place, so the
        // active grid and the command states have to be updated by hand below.
        ASSERT_TRUE(ds->Locate(QStringLiteral("JobNo"), JobNo, {})) << DataSet << JobNo;
        Form->ActiveGrid = panel->PanelGrid;
        // Must follow the change of ActiveGrid, because the commands' states depend on the record
        // that is now selected.
        Form->Commands->UpdateCommandStates();
    }
    // Selects the recommendations (or budget) grid's row of a job.
    void SelectGridRow(TPdkYearForm *Form, int JobNo)
    {
        // Row 0 is skipped, and a row may have no record info, so the pointer is tested before its
        // job number is read. The first row of the job is taken.
        for (int r = 1; r < Form->RecommendationsGrid->RowCount(); ++r)
            if (Form->GridRowInfo(r) && Form->GridRowInfo(r)->JobNo == JobNo) {
                Form->RecommendationsGrid->SetRow(r);
                Form->ActiveGrid = Form->RecommendationsGrid;
                Form->Commands->UpdateCommandStates();
                return;
            }
        // Reached when no row matched. Without it the previous selection would stay active and the
        // test would go on with the wrong record.
        FAIL() << "no grid row of job " << JobNo;
    }
    // Puts a recorder in place of a named shell screen. The arguments are turned to text and
    // joined with a bar, as in ShowDiaryJobDetails: 20. The name is copied into the lambda, which
    // lives on in the registry after this function returns.
    void RegisterRecorder(const char *Creator)
    {
        const QString name = QLatin1String(Creator);
        ScafoldCommands::RegisterScreen(name, [this, name](const QVariantList &Args) {
            QStringList args;
            for (const QVariant &a : Args)
                args << a.toString();
            Calls << name + QStringLiteral(": ") + args.join(u'|');
            return QVariant(true);
        });
    }

    // One list for all the fake screens, so a comparison with it checks the order across screens
    // as well as the arguments, and that no further screen was opened.
    QStringList Calls;
    bool EditResult = false, EditThrows = false;
    TScriptedShell Shell;

private:
    // Filled when the fixture object is constructed, which is before SetUp installs the fakes.
    // TearDown can therefore put the earlier services back.
    PC::TServices m_saved = Registry::Entry<PC::TServices>();
};

// Follows PABRConversion through the three ways a conversion can end: the editor is cancelled,
// throws or saves. The mode has to be 0 after each, or the next plain edit would be taken for a
// conversion.
TEST_F(PdkYearCommands_, ConversionModesAreSetForTheEditorAndResetOnEveryPath)
{
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    TPdkYearCommands *c = form->Commands;
    // The Convert button on a plan opens the editor in mode 1.
    SelectRecord(form, "ChemRecs", CF::JobPlan);
    ASSERT_TRUE(form->btnConvert->isEnabled());
    c->btnConvertClick();
    // An editor that fails leaves no conversion behind.
    EditThrows = true;
    // The click lets the editor's exception through and does not swallow it, yet still has to
    // reset the mode on the way out.
    EXPECT_ANY_THROW(c->btnConvertClick());
    EditThrows = false;
    EXPECT_EQ(PABR::Context().PABRConversion, 0);
    // A recommendation pops the convert menu up instead (its Tag is 1); its items choose the mode.
    SelectGridRow(form, CF::JobRecommendation);
    // The button's own tag tells the two behaviours apart: 1 stands for opening the menu, as
    // ButtonConversion gives 0 for a recommendation's positive ID.
    EXPECT_EQ(form->btnConvert->property("tag").toInt(), 1);
    EXPECT_EQ(c->Item(QStringLiteral("ConvertXXToActual1"))->text(), QStringLiteral("Convert Recommendation to Actual..."));
    c->ConvertMenuClick(1);
    c->ConvertMenuClick(0);
    // A saved conversion rebuilds the view; the mode is back to 0 afterwards.
    EditResult = true;
    c->ConvertMenuClick(2);
    // Job 20 appears twice, for the cancelled and the failing editor. The three lines of job 21
    // are the menu tags 1, 0 and 2, which give modes 3, 2 and 10 for a recommendation.
    EXPECT_EQ(Calls, (QStringList{"edit: job 20 conversion 1 mode 0", "edit: job 20 conversion 1 mode 0",
                                  "edit: job 21 conversion 3 mode 0", "edit: job 21 conversion 2 mode 0",
                                  "edit: job 21 conversion 10 mode 0"}));
    EXPECT_EQ(PABR::Context().PABRConversion, 0);
    // The rebuild after a saved conversion must leave the view usable again.
    EXPECT_TRUE(form->ParentPanel->isEnabled());

    // Budget mode: the editor runs with the budget current, then actuals come back.
    Calls.clear();
    EditResult = false;
    // Budget mode opens on the budget stored under this setting, so it has to be written before
    // Open.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    form = Open(true, QString(), CF::PdkTop);
    SelectGridRow(form, CF::JobBudget);
    form->Commands->ConvertMenuClick(1);
    form->Commands->EditRecsClick();
    // Tag 1 gives conversion 5 in budget mode, and a plain edit gives 0. Both lines show mode 3,
    // so the budget was current while the editor ran; the checks below see it back at 0.
    EXPECT_EQ(Calls, (QStringList{"edit: job 22 conversion 5 mode 3", "edit: job 22 conversion 0 mode 3"}));
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
    EXPECT_EQ(PABR::Context().PABRConversion, 0);
}

// Runs PaddockSeasonNotesClick with one tag after another and compares the whole log at the end.
// The selection is changed between the groups, because a tag works on whichever record is current.
TEST_F(PdkYearCommands_, NotesWorksheetsAndMapReportsByTag)
{
    for (const char *screen : {"ShowPlansWorkSheetOptions", "ShowRecommendationReportOptions", "ShowDiaryJobDetails"})
        RegisterRecorder(screen);
    // Creek has no records: the job's notes cannot be found.
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkCreek);
    form->Commands->PaddockSeasonNotesClick(3);
    // The failure arrives as a trapped message and no screen opens. The log compared further down
    // confirms it, since it starts with the notes of paddock 10.
    EXPECT_EQ(Shell.TrapTexts().size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().value(0).contains(QStringLiteral("Unable to extract record information.")));
    form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    TPdkYearCommands *c = form->Commands;
    SelectRecord(form, "ChemRecs", CF::JobChemAndMach);
    // In order: notes of the paddock and season, notes of the paddock alone, notes of the job
    // alone, and the map of the treated areas.
    for (int tag : {1, 2, 3, 10})
        c->PaddockSeasonNotesClick(tag);
    c->btViewClick();
    SelectRecord(form, "ChemRecs", CF::JobPlan);
    for (int tag : {4, 8})
        c->PaddockSeasonNotesClick(tag);
    SelectGridRow(form, CF::JobRecommendation);
    for (int tag : {5, 9})
        c->PaddockSeasonNotesClick(tag);
    // Formatted with the settings from SetUp, the same way the subtitle prints its date.
    const QString today = SysUtils::DateToStr(SysUtils::Date());
    // The maps pass -1 as the paddock and name the table of the selected record: ChemRecs for jobs
    // 1 and 20, FertRecs for recommendation 21. The recommendation's subtitle carries the name
    // looked up in the database, so the test does not repeat it as a literal.
    EXPECT_EQ(Calls, (QStringList{
                         "notes: 10|2024| mode 0",
                         "notes: 10|| mode 0",
                         "notes: ||1 mode 0",
                         "map: ChemRecs|Areas treated: 6/05/2024|1|-1",
                         "ShowDiaryJobDetails: 1",
                         QStringLiteral("ShowPlansWorkSheetOptions: 20|%1").arg(SysUtils::EncodeDate(2024, 5, 6)),
                         "map: ChemRecs|Areas for treatment: 6/05/2024|20|-1",
                         "ShowRecommendationReportOptions: 21",
                         QStringLiteral("map: FertRecs|Areas for treatment: %1\nPrinted: %2|21|-1")
                             .arg(PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(CF::RecommendationID),
                                                     QString(), true)
                                      .toString(),
                                  today),
                     }));

    // A report that is not in this build says so.
    c->PaddockSeasonNotesClick(11);
    // Has to stop the test on an empty list, because last() may not be called on one.
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Messages.last().Text.contains(QStringLiteral("is not available")));
}

TEST_F(PdkYearCommands_, CopyAndCopyToBudgetHandOverTheRecordsAndResetTheMode)
{
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    SelectRecord(form, "ChemRecs", CF::JobChemAndMach);
    form->Commands->CopyActivitiesClick(0);
    form->Commands->CopyActivitiesToBudgetClick();
    ASSERT_EQ(Calls.size(), 2);
    // The record panels' copyable actuals, plans and verifiable records; to a budget the actuals only.
    EXPECT_TRUE(Calls[0].startsWith(QStringLiteral("copy: "))) << Calls[0].toStdString();
    // A plain copy names no paddock, hence -999, and leaves the conversion at 0. The copy to a
    // budget passes the paddock itself, 10, and runs under conversion 6.
    EXPECT_TRUE(Calls[0].endsWith(QStringLiteral("|2024|1|-999 conversion 0"))) << Calls[0].toStdString();
    EXPECT_TRUE(Calls[0].contains(QStringLiteral("20"))) << Calls[0].toStdString();
    EXPECT_TRUE(Calls[1].endsWith(QStringLiteral("|2024|1|10 conversion 6"))) << Calls[1].toStdString();
    // The comma is there because the line also contains the season 2024, which would match a bare
    // 20. Job 20 follows a comma whenever a job that sorts before it, such as 1, is in the list.
    EXPECT_FALSE(Calls[1].contains(QStringLiteral(",20"))) << Calls[1].toStdString();
    // The paddock of the copy is also remembered globally, outside the form.
    EXPECT_EQ(PadGlobals::LastCopyTarget().PdkID, CF::PdkTop);
    EXPECT_EQ(PABR::Context().PABRConversion, 0);
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
}

TEST_F(PdkYearCommands_, DeleteSelectedRecordCallsTheEngineWithTheModesOptions)
{
    const QString budget = QStringLiteral("SELECT JobNo FROM ChemRecs WHERE PABRID = %1").arg(CF::BudgetID);
    const QString sowing = QStringLiteral("SELECT JobNo FROM CropRecs WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop);
    // Checked first, so that the later checks for surviving and deleted rows cannot pass on a
    // database that never held them.
    ASSERT_EQ(QueryRows(budget), QStringList{"22"});
    ASSERT_FALSE(QueryRows(sowing).isEmpty());
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    // Declined: nothing changes.
    SelectRecord(form, "ChemRecs", CF::JobPlan);
    // Answers the confirmation in advance. The delete below must leave the row in place when the
    // answer is No.
    Shell.MessageAnswers = {VekMessage::mrNo};
    form->Commands->DeleteRecordClick();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE JobNo = %1").arg(CF::JobPlan)),
              QStringList{"1"});
    // Yes removes the one record.
    SelectRecord(form, "ChemRecs", CF::JobPlan);
    Shell.MessageAnswers = {VekMessage::mrYes};
    form->Commands->DeleteRecordClick();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE JobNo = %1").arg(CF::JobPlan)),
              QStringList{"0"});
    // A neighbouring record of the same table and paddock has to survive, which shows that the
    // delete goes by job and not by paddock or season.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE JobNo = %1").arg(CF::JobChemAndMach)),
              QStringList{"1"});
    // The main-crop sowing takes its whole crop in actuals mode, leaving the budget's records of that crop.
    Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete = [](int, bool &Keep, bool &) {
        // Stands in for the crop deletion dialog: Keep = false asks for the crop's records to go
        // as well, and the true result confirms the deletion.
        Keep = false;
        return true;
    };
    form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    SelectRecord(form, "CropRecs", CF::JobSowing);
    form->Commands->DeleteRecordClick();
    EXPECT_TRUE(QueryRows(sowing).isEmpty());
    // Budget job 22 stays because actuals mode deletes with rdoExcludeBudgets, while the chemical
    // job 1 goes together with its crop.
    EXPECT_EQ(QueryRows(budget), QStringList{"22"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE JobNo = %1").arg(CF::JobChemAndMach)),
              QStringList{"0"});
    EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // Budget mode: the budget grid's record.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    form = Open(true, QString(), CF::PdkTop);
    SelectGridRow(form, CF::JobBudget);
    Shell.MessageAnswers = {VekMessage::mrYes};
    form->Commands->DeleteRecordClick();
    EXPECT_TRUE(QueryRows(budget).isEmpty());
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
}

TEST_F(PdkYearCommands_, DeletePaddockSeasonInBothModes)
{
    // Returns the count as text, since QueryRows gives rows of strings; this is why the checks
    // compare with "0" and not with a number.
    auto count = [](const char *table, const QString &where) {
        return QueryRows(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2").arg(QLatin1String(table), where)).value(0);
    };
    const QString top24 = QStringLiteral("PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop);
    const QString top23 = QStringLiteral("PdkID = %1 AND [Year] = '2023'").arg(CF::PdkTop);
    const QString budget = QStringLiteral("PdkID = %1 AND PABRID = %2").arg(CF::PdkTop).arg(CF::BudgetID);
    // Both kinds of record must exist beforehand, or the checks that one is deleted and the other
    // kept would prove nothing.
    ASSERT_NE(count("ChemRecs", top24 + QStringLiteral(" AND PABRID = 0")), QStringLiteral("0"));
    ASSERT_EQ(count("ChemRecs", budget), QStringLiteral("1"));
    // The other season's count is taken now and compared at the very end, after both deletions.
    const QString old = count("CropStats", top23);

    // Budget mode: the question names the budget and the paddock; only the paddock's part of the budget goes.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    TPdkYearForm *form = Open(true, QString(), CF::PdkTop);
    Shell.MessageAnswers = {VekMessage::mrYes};
    form->Commands->DelFPYClick();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
    // Only the start and the end of the question are compared, which leaves out the budget's
    // caption between the quotes.
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("Are you sure you want to delete every item associated with the Paddock Budget / Paddock\n\n\"")));
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(
        QStringLiteral("\" / \"Top\"\n\nPlease Note: This procedure cannot be undone!")));
    EXPECT_EQ(count("ChemRecs", budget), QStringLiteral("0"));
    // The budget statistics use BudgetID where the record tables use PABRID, so the condition is
    // rebuilt. Cutting at the first " AND" keeps just the paddock part, for example PdkID = 10.
    EXPECT_EQ(count("FPYStats_Budget", budget.section(QLatin1String(" AND"), 0, 0) +
                                           QStringLiteral(" AND BudgetID = %1").arg(CF::BudgetID)),
              QStringLiteral("0"));
    // The same paddock's actual records of 2024 are not part of the budget and have to survive.
    EXPECT_NE(count("ChemRecs", top24 + QStringLiteral(" AND PABRID = 0")), QStringLiteral("0"));

    // Actuals: Cancel keeps everything; Yes removes the season's records and statistics, not the other season's.
    form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrCancel};
    form->Commands->DelFPYClick();
    EXPECT_NE(count("FPYStats", top24), QStringLiteral("0"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    form->Commands->DelFPYClick();
    // One question for the cancelled attempt and one for the confirmed attempt; the budget
    // question was cleared from the list above.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Text,
              QStringLiteral("Are you sure you want to delete every item associated with the Farm / Paddock / "
                             "Season\n\n\"North\" / \"Top\" - 2024\n\nPlease Note: This procedure cannot be undone!"));
    // The condition has no PABRID part, so a count of 0 means that plans and recommendations of
    // the season are gone too, not just the actuals.
    for (const char *table : {"ChemRecs", "FertRecs", "CropRecs", "FPYStats", "CropStats"})
        EXPECT_EQ(count(table, top24), QStringLiteral("0")) << table;
    EXPECT_EQ(count("CropStats", top23), old);
    EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
}

TEST_F(PdkYearCommands_, ReadOnlyCroppingHidesTheChangingCommandsOnTheView)
{
    // The source is asked for the user's cropping rights, so it is replaced before the view opens.
    // TearDown removes it again.
    Registry::Entry<PadView::TCropRightsSource>() = [] { return PadView::TCropRights{false, true, true}; };
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    // A plan is chosen on purpose: Convert would be enabled for it in a writable view, so a hidden
    // button here is due to the rights.
    SelectRecord(form, "ChemRecs", CF::JobPlan);
    // isHidden rather than isVisible, because a button in a window that has not been shown is
    // never visible, whether or not the view hid it.
    for (QPushButton *b : {form->btnAdd, form->btnEdit, form->btnConvert})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    for (const char *name : {"CopyActivities", "CopyActivitiesToBudget1", "ChangeActivityDateSeason", "SetupNew",
                             "DeleteRecord", "DelFPY", "AssignProjectforJob1", "AssociateCropCosts1"})
        EXPECT_FALSE(form->Commands->Item(QLatin1String(name))->isVisible()) << name;
    for (const char *name : {"PaddockSeasonNotes1", "Jobnotesforselectedrecord1", "ShowActuals1", "ShowCosts",
                             "ShowFinancialDataColumns"})
        EXPECT_TRUE(form->Commands->Item(QLatin1String(name))->isVisible()) << name;
    EXPECT_FALSE(form->btnReports->isHidden());
    EXPECT_TRUE(form->btnView->isEnabled());
    // A double click runs View instead of the hidden Edit.
    RegisterRecorder("ShowDiaryJobDetails");
    form->Commands->EditRecsClick();
    // The single line also shows that the editor was not opened, as that would have added an edit
    // line.
    EXPECT_EQ(Calls, QStringList{"ShowDiaryJobDetails: 20"});
}

TEST_F(PdkYearCommands_, CropRotationsBrowseShowsSeasonColumnsAndRestoresTheQuery)
{
    TBrowse browse;
    TBrowse *previous = Browse;
    Browse = &browse;
    // Puts the global pointer back however the test ends, a failed ASSERT included. The guard is
    // declared after browse and so runs before that object is destroyed.
    auto back = qScopeGuard([previous] { Browse = previous; });
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    TovQuery *q = Browse->Query(QStringLiteral("CropRotationsCondensed"));
    // Kept for the last check: the command changes this shared query while the browse is open and
    // must leave its SQL as it was.
    const QString saved = q->SQLText();
    QStringList columns, rows;
    // Runs in place of the modal browse window. Columns and rows have to be copied here, while the
    // window is open, because the query is restored once the command returns.
    BrowseView::SetModalRunner([&](TBrowseViewForm &Browser) {
        TDataSet *ds = Browser.Grid()->DataSource()->DataSet();
        for (int i = 0; i < ds->Fields().Count(); ++i)
            columns << ds->Field(i)->FieldName();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList row;
            for (int i = 0; i < ds->Fields().Count(); ++i)
                row << ds->Field(i)->AsString();
            rows << row.join(u'|');
        }
    });
    form->Commands->CropRotationsBrowseClick();
    EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The seasons are columns built at run time, one for each year found, after three fixed ones.
    EXPECT_EQ(columns, (QStringList{"Farm", "Paddock", "AArea", "2023", "2024"}));
    // Top grows two crops each season (marked), Hill only in the old one; arable areas from the paddock list.
    EXPECT_EQ(rows, (QStringList{"North|Creek|50|Whe|Whe", "North|Top|90|Bar *|Bar *", "South|Hill|30|Whe|",
                                 "South|Vines|18|Shi|Shi"}));
    EXPECT_EQ(q->SQLText(), saved);
}

// The budget commands hand the ID over by reference and take over what comes back. The log shows
// the ID each one sent, the checks in between the ID the form then holds.
TEST_F(PdkYearCommands_, BudgetMenuCommandsPassTheSelectedBudget)
{
    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    TPdkYearForm *form = Open(true, QString(), CF::PdkTop);
    TPdkYearCommands *c = form->Commands;
    EXPECT_FALSE(form->btnBudgets->isHidden());
    for (const char *name : {"EditExistingBudget1", "CopySelectedPaddockBudget1", "DeleteSelectedBudget1"})
        EXPECT_TRUE(c->Item(QLatin1String(name))->isEnabled()) << name;
    c->BudgetsMenuClick(1);
    // The dialog returns an existing ID unchanged, so editing keeps the form on the same budget.
    EXPECT_EQ(form->BudgetID, CF::BudgetID);
    c->BudgetsMenuClick(3);
    EXPECT_EQ(form->BudgetID, MonthlyBudgetID);
    c->BudgetsMenuClick(2);
    c->BudgetsMenuClick(0);
    // The order of the clicks shows in the IDs: after saving as a copy, the delete already names
    // MonthlyBudgetID. Creating a new budget starts from -999 even though the form had a budget
    // before.
    EXPECT_EQ(Calls, (QStringList{QStringLiteral("budget dialog: %1").arg(CF::BudgetID),
                                  QStringLiteral("save as: %1").arg(CF::BudgetID),
                                  QStringLiteral("delete budget: %1").arg(MonthlyBudgetID),
                                  QStringLiteral("budget dialog: -999")}));
    EXPECT_EQ(form->BudgetID, MonthlyBudgetID);
}

// The view's "Crop Rotation Reports..." asks with this year less five and the concise layout, and hands the
// dialog's start, span and layout on to the report only when it answered OK.
TEST_F(PdkYearCommands_, CropRotationReportsAskConciseAndPassTheAnswerOn)
{
    // Captured by reference, so the one registered dialog can first decline and then accept.
    bool ok = false;
    ScafoldCommands::RegisterScreen(QStringLiteral("AskCropRotationOptions"), [&](const QVariantList &Args) {
        Calls << QStringLiteral("ask: %1|%2").arg(Args.value(0).toInt()).arg(Args.value(1).toBool());
        // The answer is a list in a fixed order: confirmed or not, first season, number of
        // seasons, concise layout. The values differ from those asked with, so a report that used
        // the question's values would be noticed.
        return QVariant(QVariantList{ok, QStringLiteral("2019"), 2, false});
    });
    RegisterRecorder("PreviewCropRotationReport");
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    for (const bool answer : {false, true}) {
        ok = answer;
        form->Commands->Item(QStringLiteral("CropRotationReports1"))->trigger();
    }
    const int start = SysUtils::YearOf(SysUtils::Date()) - 5;
    // Two questions but one preview, because the first was declined. The flag reads 1 in the
    // question and false in the preview: the former is formatted as a number, the latter is a
    // QVariant turned to text.
    EXPECT_EQ(Calls, (QStringList{QStringLiteral("ask: %1|1").arg(start), QStringLiteral("ask: %1|1").arg(start),
                                  QStringLiteral("PreviewCropRotationReport: 2019|2|false")}));
}

// The budget menu's "Cropped Areas Summary Reports && Graphs..." hands on the budget ID, then its season.
TEST_F(PdkYearCommands_, CroppedAreasSummariesTakeTheBudgetAndItsSeason)
{
    RegisterRecorder("ShowCroppedAreasSummaries");
    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    TPdkYearForm *form = Open(true, QString(), CF::PdkTop);
    form->Commands->Item(QStringLiteral("CroppedAreasSummaryReport1"))->trigger();
    // Open was given an empty season, so the 2024 in this line comes from the budget itself.
    EXPECT_EQ(Calls, QStringList{QStringLiteral("ShowCroppedAreasSummaries: %1|2024").arg(CF::BudgetID)});
}

} // namespace

namespace {

// The budget report menus take a copy of each main window cropping report tagged 1: caption, name and help
// context kept, Tag 9000, enabled only with a budget and shown only while the main window's item is. Choosing a
// copy runs the main window's command with the copy as the item chosen.
TEST_F(PdkYearCommands_, TheBudgetReportMenusCopyTheMainWindowsBudgetReports)
{
    auto addMenu = [this](const char *Name) {
        auto *menu = new QMenu(&Main);
        menu->setObjectName(QLatin1String(Name));
        return menu;
    };
    auto addItem = [](QMenu *Menu, const char *Name, const char *Caption, int Tag, int Help = 0) {
        QAction *a = Menu->addAction(QLatin1String(Caption));
        a->setObjectName(QLatin1String(Name));
        a->setProperty("Tag", Tag);
        a->setProperty("HelpContext", Help);
        return a;
    };
    // The menus are filled before the view is opened, because the copies are already there when
    // Open returns.
    QMenu *paddocks = addMenu("PaddockYearreports1"), *crops = addMenu("CropYearreports1");
    addItem(paddocks, "NARep1", "&Nutrient Audit Report...", 0);
    addItem(paddocks, "Paddockgrossmarginreports1", "Paddock &Gross Margin Reports...", 1, 102);
    // A separator with the right tag: it must still not be copied, as the list of names below
    // shows.
    paddocks->addSeparator()->setProperty("Tag", 1);
    // Tagged 1 but invisible. It has to be copied all the same, since its visibility is followed
    // later and does not decide whether a copy is made.
    QAction *hidden = addItem(paddocks, "SundReps2", "S&undry Consumables Reports...", 1);
    hidden->setVisible(false);
    addItem(crops, "CropRep3", "&Crop Gross Margin Reports...", 1);
    QList<QPair<QAction *, QString>> runs;
    Registry::Entry<Scafold::TCopiedMenuCommand>().Run = [&runs](QAction *Copy, const QString &Name) {
        runs.append({Copy, Name});
    };
    // The registered command writes to the local list runs, so it has to be removed before that
    // list goes out of scope.
    const auto reset = qScopeGuard([] { Registry::Entry<Scafold::TCopiedMenuCommand>() = {}; });

    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    TPdkYearForm *form = Open(true, QString(), CF::PdkTop);
    TPdkYearCommands *c = form->Commands;
    auto namesIn = [form](const char *Menu) {
        QStringList names;
        for (QAction *a : form->findChild<QMenu *>(QLatin1String(Menu))->actions())
            names << a->objectName();
        return names;
    };
    // The untagged Nutrient Audit item and the separator are absent, and the copies follow the
    // menu's own first item in their original order.
    EXPECT_EQ(namesIn("PaddockReportsAndGraphsMenu"),
              (QStringList{QStringLiteral("FullBudgetSummaryReport1"), QStringLiteral("Paddockgrossmarginreports1"),
                           QStringLiteral("SundReps2")}));
    // Skips the four entries the menu has of its own and looks at the copies alone.
    EXPECT_EQ(namesIn("CroppedAreasBudgetReportsMenu").mid(4), QStringList{QStringLiteral("CropRep3")});
    QAction *copy = c->Item(QStringLiteral("Paddockgrossmarginreports1"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), QStringLiteral("Paddock &Gross Margin Reports..."));
    EXPECT_EQ(copy->property("Tag").toInt(), 9000);
    EXPECT_EQ(copy->property("HelpContext").toInt(), 102);

    c->UpdateCommandStates();
    EXPECT_TRUE(copy->isVisible() && copy->isEnabled());
    EXPECT_FALSE(c->Item(QStringLiteral("SundReps2"))->isVisible());
    // Changes the main window's item, not the copy. The copy follows at the next
    // UpdateCommandStates, not at once.
    hidden->setVisible(true);
    c->UpdateCommandStates();
    EXPECT_TRUE(c->Item(QStringLiteral("SundReps2"))->isVisible());

    copy->trigger();
    ASSERT_EQ(runs.size(), 1);
    // The command receives the copy itself as the chosen action, and the name it carries over
    // tells which main window command to run.
    EXPECT_EQ(runs.first().first, copy);
    EXPECT_EQ(runs.first().second, QStringLiteral("Paddockgrossmarginreports1"));

    // Without a budget the copies stay in the menu, disabled.
    form->BudgetID = -999;
    // BudgetID was set directly on the form, which updates nothing by itself, so the states must
    // be worked out again before they are checked.
    c->UpdateCommandStates();
    EXPECT_TRUE(copy->isVisible());
    EXPECT_FALSE(copy->isEnabled());
}

} // namespace
