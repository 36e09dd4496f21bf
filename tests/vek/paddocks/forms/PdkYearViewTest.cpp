// The paddock/season view's screen: the outline per mode and option, the season selector and spinner, the summary
// header, the two modes on one form, and the settings it reads and writes.
#include "tests/vek/paddocks/forms/PdkYearViewFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Screens.h"
#include "vek/db/Formulae.h"
#include "vek/db/Terminology.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/forms/LocalActivityFilter.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSplitter>
#include <QToolButton>
#include <QtTest/QTest>

using namespace PdkYearViewFixture;

namespace {

// Pins the currency and decimal settings on top of the docked-view fixture, so the money texts
// compared below come out the same whatever the machine's locale. The tests drive the form through
// its public controls and handlers and then read back its labels, outline and stored settings.
class PdkYearView_ : public TViewFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because it builds the database and resets the option flags.
        // The tests then change flags and settings before they call Open, since the form takes
        // them up when it is shown.
        TViewFixture::SetUp();
        SysUtils::FormatSettings().CurrencyString = QStringLiteral("$");
        // Format 0 puts the symbol directly before the amount, so 10 reads "$10.00". SummaryHeader
        // checks that literal once.
        SysUtils::FormatSettings().CurrencyFormat = 0;
        SysUtils::FormatSettings().CurrencyDecimals = 2;
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
    }
};

// Walks one form through four combinations of mode, overheads option and season, comparing the
// complete outline, so an extra or misplaced line fails as much as a lost one. Bare and Zed have
// statistics for 2024 but none for 2023, which is why the older season lacks them and the whole
// farm "north".
TEST_F(PdkYearView_, OutlinePerModeAndOption)
{
    const QStringList north = {"North", "  Bare", "  Creek", "  Top", "north", "  Zed"};
    const struct {
        const char *name;
        bool budget;
        bool overheads;
        QString season;
        QStringList expected;
    } cases[] = {
        // The excluded farm is never listed; "North" and "north" stay apart.
        {"actuals without overheads", false, false, "2024", north + QStringList{"South", "  Vines"}},
        // The overheads farm goes last, whatever its name's place.
        {"actuals with overheads", false, true, "2024", north + QStringList{"South", "  Vines", "Overheads", "  Office"}},
        {"older season", false, false, "2023", {"North", "  Creek", "  Top", "South", "  Hill", "  Vines"}},
        {"weekly budget", true, true, "", {"North", "  Top"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set together and before Open: one is the program option, the other
        // says that overhead paddocks are in use. With both on, the 2024 actuals gain "Overheads"
        // and "Office" after "South".
        ProgramOptions::Flags().GeneralOverheads = c.overheads;
        AreaInfo::OverheadPaddocksInUse = c.overheads;
        // A budget is picked through the stored last-used budget, not through an argument of Open.
        // The season passed in is empty here, and BudgetSeason still becomes "2024".
        if (c.budget)
            ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
        TPdkYearForm *form = Open(c.budget, c.season);
        EXPECT_EQ(Outline(form), c.expected);
        if (c.budget) {
            EXPECT_EQ(form->BudgetID, CF::BudgetID);
            EXPECT_FALSE(form->MonthlyBudget);
            EXPECT_EQ(form->BudgetSeason, QStringLiteral("2024"));
        }
    }
}

// The fixture's monthly budget is inserted with type 3, so this delete takes it away too and the
// selector has nothing to offer. The form must then hold the "no budget" ID and an empty outline.
TEST_F(PdkYearView_, BudgetModeWithoutBudgetsListsNothing)
{
    Exec(QStringLiteral("DELETE FROM PABR WHERE PABRType = 3"));
    TPdkYearForm *form = Open(true);
    EXPECT_EQ(form->YearList->count(), 0);
    EXPECT_EQ(form->BudgetID, PABR::NoPABRID);
    EXPECT_TRUE(Outline(form).isEmpty());
}

// The season and budget boxes show their entries whole in their own fonts: "2026", "2026 Paddock Budget".
TEST_F(PdkYearView_, TheSeasonAndBudgetBoxesShowTheirEntriesWhole)
{
    // The long name makes sure that a fixed design width cannot pass by luck: the box has to be
    // sized from its entries.
    Exec(QStringLiteral("UPDATE PABR SET PABRName = '2026 Paddock Budget for the Whole Farm' WHERE PABRType = 3"));
    for (bool budget : {false, true}) {
        TPdkYearForm *form = Open(budget);
        // Without entries the widest text would be 0 and the width check below would pass without
        // proving a thing.
        ASSERT_GT(form->YearList->count(), 0) << budget;
        const QFontMetrics fm(form->YearList->font());
        int widest = 0;
        for (int i = 0; i < form->YearList->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(form->YearList->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(form->YearList);
        // Measures the part of the combo box that holds the text. The widget's full width would
        // also count the frame and the drop-down arrow and could hide a clipped entry.
        const QRect text = form->YearList->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                   QStyle::SC_ComboBoxEditField, form->YearList);
        EXPECT_GE(text.width(), widest) << budget;
        // Clears the main panel before the next pass shows the view in the other mode.
        Global::SetMainPanel(nullptr);
    }
}

// A season change rebuilds the outline, so the selection has to be found again by farm and paddock
// name. Top is worked in both seasons and stays selected; Zed is missing from 2023, and PdkID
// falls to -1, the value for no selection.
TEST_F(PdkYearView_, SeasonChangeKeepsThePaddockByItsPath)
{
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    ASSERT_EQ(form->PdkID, CF::PdkTop);
    EXPECT_EQ(form->SelPdkName, QStringLiteral("Top"));

    form->YearList->setCurrentIndex(form->YearList->findText(QStringLiteral("2023")));
    form->YearListClick();
    EXPECT_EQ(form->Season, QStringLiteral("2023"));
    EXPECT_EQ(form->PdkID, CF::PdkTop);

    // Zed is not worked in 2023: nothing stays selected.
    form->YearList->setCurrentIndex(form->YearList->findText(QStringLiteral("2024")));
    form->YearListClick();
    // Since paths compare without case, "north\Zed" also fits the farm "North", which is listed
    // first and has no Zed. Getting Zed's ID shows that the search does not end at the first farm
    // with a matching name.
    Select(form, QStringLiteral("north\\Zed"));
    EXPECT_EQ(form->PdkID, PdkZed);
    form->YearList->setCurrentIndex(form->YearList->findText(QStringLiteral("2023")));
    form->YearListClick();
    EXPECT_EQ(form->PdkID, -1);

    // Paths compare without case.
    EXPECT_TRUE(form->SelectPaddockByPath(QStringLiteral("NORTH\\top")));
    // The form still shows 2023, where "North" is the one farm that "NORTH" can match, so the
    // expected paddock is unambiguous.
    EXPECT_EQ(form->PdkID, CF::PdkTop);
    EXPECT_FALSE(form->SelectPaddockByPath(QStringLiteral("North\\Nowhere")));
}

// Up goes to the newer season and down to the older one. With 2024 and 2023 listed, a step past
// either end leaves the selection alone and does not wrap round.
TEST_F(PdkYearView_, SpinnerStepsBetweenListedSeasonsAndStopsAtTheEnds)
{
    TPdkYearForm *form = Open(false, QStringLiteral("2024"));
    form->SeasonSpinUpClick(); // newest already
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2024"));
    form->SeasonSpinDownClick();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(form->Season, QStringLiteral("2023"));
    form->SeasonSpinDownClick(); // oldest
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2023"));
    form->SeasonSpinUpClick();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2024"));
    // Nothing while the creator runs.
    form->Busy = true;
    // Busy is set by hand to stand for a running creator. The down step would otherwise move to
    // 2023, so the unchanged text proves that the guard works.
    form->SeasonSpinDownClick();
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2024"));
    form->Busy = false;
}

// Typed text reaches the handler without being a list entry. "20x4" is no number, so one message
// is shown and the outline is emptied, so that paddocks of the previous season do not stay under a
// bad season text.
TEST_F(PdkYearView_, AnInvalidSeasonIsReportedAndListsNothing)
{
    TPdkYearForm *form = Open(false);
    // Messages gathered while the form opened are dropped, so the count of one belongs to the bad
    // season alone.
    Shell.Messages.clear();
    form->YearList->setEditText(QStringLiteral("20x4"));
    form->YearListClick();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Invalid Season has been entered"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[0].Caption, TPdkYearForm::MessageCaption());
    EXPECT_TRUE(Outline(form).isEmpty());
}

// The header shows cost, income and net per unit of arable area, with a share of the office's
// costs added to the paddock's own. Later steps change the tables behind the open form and select
// again, which shows that the header reads the database at selection while the outline keeps its
// old entries.
TEST_F(PdkYearView_, SummaryHeader)
{
    ProgramOptions::Flags().GeneralOverheads = true;
    AreaInfo::OverheadPaddocksInUse = true;
    // Current paddocks outside the overheads farm: Top 90, Creek 50, Vines 18, Zed 40, Gone 20, Bare 0.
    const double arable = 90 + 50 + 18 + 40 + 20;
    // Top's share is 316 * 90 / 218 = 130.4587, rounded to four decimals. Its cost is then (900 +
    // 130.4587) / 90, shown as $11.45, and its net (900 - 130.4587) / 90, shown as $8.55. Gone's
    // 20 stays in the divisor of 218 although the farm filter keeps its farm out of the outline.
    const double share = std::round(316.0 * 90 / arable * 1e4) / 1e4;
    auto money = [](double v) -> QString {
        return SysUtils::Format(QStringLiteral("%m"), {v}) + QStringLiteral(" / ") + Global::GetAreaUnitShortName();
    };
    // Income adds both income columns: Top's 1700 + 100 over 90 gives $20.00. Red marks a negative
    // net per area, as with Creek. Bare has a net of -100 too, but an area of 0 yields the text in
    // place of a division, and that text is not red.
    const struct {
        const char *path;
        QString exp, inc, net;
        bool red;
    } cases[] = {
        {"North\\Top", money((900 + share) / 90), money(1800.0 / 90), money((900 - share) / 90), false},
        {"North\\Creek", money((1000 + 316.0 * 50 / arable) / 50), money(10), money((-500 - 316.0 * 50 / arable) / 50),
         true},
        {"North\\Bare", "(Area = 0!)", "(Area = 0!)", "(Area = 0!)", false},
        // The overheads' own paddock carries no share.
        {"Overheads\\Office", "(Area = 0!)", "(Area = 0!)", "(Area = 0!)", false},
    };
    TPdkYearForm *form = Open(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        Select(form, QString::fromLatin1(c.path));
        EXPECT_EQ(form->Exp->text(), c.exp);
        EXPECT_EQ(form->Inc->text(), c.inc);
        EXPECT_EQ(form->Net->text(), c.net);
        EXPECT_EQ(form->Net->styleSheet().contains(QStringLiteral("red")), c.red);
    }
    EXPECT_TRUE(money(10).startsWith(QStringLiteral("$10.00 / ")));
    // The title follows the last selection of the loop and ends in a non-breaking space, which has
    // to be part of the comparison.
    EXPECT_EQ(form->pnlDiaryTitle->text(), QStringLiteral("2024  Overheads : Office") + QChar(0xA0));

    // A paddock not current carries no share: Top made not current.
    Exec(QStringLiteral("UPDATE PdkStats SET IsCurrent = False WHERE PdkID = %1").arg(CF::PdkTop));
    // With the share gone, Top's cost is its own 900 / 90 = 10.
    Select(form, QStringLiteral("North\\Top"));
    EXPECT_EQ(form->Exp->text(), money(10));

    // No statistics row for the paddock and season: "Unavailable".
    Exec(QStringLiteral("DELETE FROM FPYStats WHERE PdkID = %1").arg(CF::PdkCreek));
    // Creek can still be selected because the outline was built before its row was deleted.
    Select(form, QStringLiteral("North\\Creek"));
    EXPECT_EQ(form->Exp->text(), QStringLiteral("(Unavailable)"));

    // A paddock gone from the paddock list since the list was built.
    Exec(QStringLiteral("DELETE FROM PdkStats WHERE PdkID = %1").arg(PdkZed));
    Shell.Messages.clear();
    Select(form, QStringLiteral("north\\Zed"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("north / Zed not found in Paddock List Table?!"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_EQ(form->Net->text(), QStringLiteral("(Unavailable)"));
}

// An unlisted season is treated differently by its source: passed to Open it gives way to the
// newest listed one, but typed into the box it is kept and leads to an empty view. The title and
// the grid must then drop the earlier paddock.
TEST_F(PdkYearView_, ASeasonWithoutStatisticsSelectsNothing)
{
    TPdkYearForm *form = Open(false, QStringLiteral("1999"));
    // Only seasons with statistics are listed: the newest is taken.
    EXPECT_EQ(form->Season, QStringLiteral("2024"));
    form->YearList->setEditText(QStringLiteral("1999"));
    form->YearListClick();
    EXPECT_TRUE(Outline(form).isEmpty());
    EXPECT_EQ(form->PdkID, -1);
    EXPECT_EQ(form->GridRowCount(), 0);
    const QString word = Global::FarmPaddockTermsCapitalised().Paddock;
    EXPECT_EQ(form->pnlDiaryTitle->text(), QStringLiteral("1999  (No %1 selected)").arg(word) + QChar(0xA0));
}

// The two modes share one form object, so whatever one mode sets, the other has to set back. The
// test goes from actuals to budget and back and compares the last state with the first.
TEST_F(PdkYearView_, ReusingTheFormSwitchesCaptionButtonsAndMenus)
{
    struct TState {
        QString caption, label, deleteText, costsText;
        bool spinner, view, budgets;
        int help, menuHelp;
    };
    // isHidden reports whether the button itself was hidden, so the result does not depend on
    // whether its parents are on screen.
    auto state = [](TPdkYearForm *f) {
        return TState{f->windowTitle(),          f->lblSeason->text(),
                      f->DeleteFarmPaddockSeason->text(), f->SeasonCostsAndIncome->text(),
                      !f->SeasonSpinUp->isHidden(), !f->btnView->isHidden(), !f->btnBudgets->isHidden(),
                      f->property("HelpContext").toInt(), f->Menu->property("HelpContext").toInt()};
    };
    TPdkYearForm *form = Open(false);
    TState a = state(form);
    EXPECT_EQ(a.caption, QStringLiteral("Paddock/Season View"));
    EXPECT_EQ(a.label, QStringLiteral("&Season :"));
    EXPECT_TRUE(a.spinner && a.view && !a.budgets);
    // At least its design width, wider where its seasons need it (TheSeasonAndBudgetBoxesShowTheirEntriesWhole).
    EXPECT_GE(form->YearList->width(), 57);
    const int seasonWidth = form->YearList->width();
    EXPECT_EQ(form->PanelMode, 3);
    EXPECT_EQ(a.help, 9500);
    EXPECT_EQ(a.menuHelp, 9500);
    // The diary hand-over stays hidden while there is no diary to hand over to.
    EXPECT_TRUE(form->btnSwitchToPaddockDiary->isHidden());

    TPdkYearForm *again = Open(true);
    EXPECT_EQ(again, form);
    TState b = state(form);
    EXPECT_EQ(b.caption, QStringLiteral("Paddock Budget View"));
    EXPECT_EQ(b.label, QStringLiteral("Bud&get :"));
    EXPECT_EQ(b.deleteText, QStringLiteral("Delete Budget Paddock record..."));
    EXPECT_EQ(b.costsText, QStringLiteral("Budget Costs and Income..."));
    EXPECT_TRUE(!b.spinner && !b.view && b.budgets);
    EXPECT_EQ(b.help, 17004);
    EXPECT_EQ(b.menuHelp, 17004);
    EXPECT_GE(form->YearList->width(), 120);
    EXPECT_GT(form->YearList->width(), seasonWidth);
    EXPECT_EQ(form->PanelMode, 2);
    EXPECT_EQ(form->StatusBarLegendFlags(), 0);
    // Buttons left to right, 5 pixels apart, in the mode's order.
    QList<QWidget *> order = {form->YearList, form->btnBudgets, form->btnAdd, form->btnEdit, form->btnConvert,
                              form->btnFilter, form->btnTools, form->btnReports, form->btClose};
    // Checks positions as laid out after the switch: a button starts 5 pixels past the right edge
    // of the one before it. A hidden button of the other mode that still took up room would break
    // the chain.
    for (int i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i]->x(), order[i - 1]->x() + order[i - 1]->width() + 5) << i;

    TState c = state(Open(false));
    EXPECT_EQ(c.caption, a.caption);
    EXPECT_EQ(c.deleteText, a.deleteText);
    EXPECT_EQ(c.costsText, a.costsText);
    EXPECT_TRUE(c.spinner && c.view && !c.budgets);
    EXPECT_EQ(c.help, 9500);
}

// The flags are built from a base of 3: ticked actuals add 4, plans 8 and recommendations 16.
// Plans alone give 11, and the three together give 31. They are worked out from the check boxes at
// the call, so no reload is needed between cases.
TEST_F(PdkYearView_, LegendFlagsFollowTheShownKinds)
{
    TPdkYearForm *form = Open(false);
    const struct {
        bool actuals, plans, recs;
        int flags;
    } cases[] = {{true, true, true, 7 | 8 | 16}, {false, true, false, 3 | 8}, {true, false, false, 7}, {false, false, true, 3 | 16}};
    for (const auto &c : cases) {
        form->ShowActuals1->setChecked(c.actuals);
        form->ShowPlans1->setChecked(c.plans);
        form->ShowRecommendations1->setChecked(c.recs);
        EXPECT_EQ(form->StatusBarLegendFlags(), c.flags);
    }
}

// Covers both directions: values stored beforehand shape the form on opening, and closing writes
// the splitter width and the chosen budget back.
TEST_F(PdkYearView_, SettingsAreReadWithTheirFallbackAndWrittenOnClose)
{
    // Location 5 reads the user's value and falls back to the global one (written by an administrator).
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("ShowFins"), false);
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("ShowActuals"), false);
    // The user name has to be set before the user's own value is written. ShowActuals then has a
    // user value of true that beats the global false, while ShowFins has just the global false to
    // fall back on.
    ConfigFiler::SetConfigUserName(QStringLiteral("tester"), false);
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("ShowActuals"), true);
    ConfigFiler::SetConfigInteger(5, QStringLiteral("PaddockYearSize"), 2);
    TPdkYearForm *form = Open(false);
    EXPECT_FALSE(form->ShowFins);
    EXPECT_TRUE(form->ShowActuals1->isChecked());
    EXPECT_TRUE(form->ShowPlanNo);
    // The display size is always small, and written so.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("PaddockYearSize"), -1), 0);
    EXPECT_TRUE(form->SizeSmall->isChecked());
    EXPECT_FALSE(form->AdjustDisplaySize->isVisible());

    form->HSplit->setSizes({201, 700});
    form->btClose->click();
    // The splitter may adjust the requested 201 to fit, so the stored width is compared with the
    // size it really took. The default of -1 tells a missing entry from a stored one.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("PaddockYearWidth"), -1), form->HSplit->sizes().at(0));
    EXPECT_NE(ConfigFiler::GetConfigInteger(5, QStringLiteral("PaddockYearWidth"), -1), -1);
    EXPECT_EQ(Global::MainPanel(), nullptr);

    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), MonthlyBudgetID);
    form = Open(true);
    EXPECT_EQ(form->BudgetID, MonthlyBudgetID);
    EXPECT_TRUE(form->MonthlyBudget);
    // Changes to the weekly budget before closing, so the value read back can't be the monthly ID
    // stored above.
    form->YearList->setCurrentIndex(form->YearList->findText(QStringLiteral("Budget 2024")));
    form->YearListClick();
    form->btClose->click();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("PABRLastBudget"), -1), CF::BudgetID);
}

} // namespace

namespace {

// A refresh through the main window reloads the seasons, here from two to three, without losing
// the user's place. With Busy set the deleted 2022 stays listed, because the refresh is skipped.
TEST_F(PdkYearView_, TheMainWindowsRefreshKeepsSeasonAndPaddock)
{
    TPdkYearForm *form = Open(false, QStringLiteral("2023"), CF::PdkCreek);
    ASSERT_EQ(form->PdkID, CF::PdkCreek);
    // A record added elsewhere shows after the refresh; the selector is refilled keeping its place.
    Exec(QStringLiteral("INSERT INTO FPYStats (ClientID, FarmID, PdkID, [Year]) VALUES (1, 1, %1, '2022')").arg(CF::PdkCreek));
    Global::RefreshMainPanelView(1);
    EXPECT_EQ(form->YearList->count(), 3);
    EXPECT_EQ(form->YearList->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(form->PdkID, CF::PdkCreek);
    // While the creator runs nothing is refreshed.
    form->Busy = true;
    Exec(QStringLiteral("DELETE FROM FPYStats WHERE [Year] = '2022'"));
    Global::RefreshMainPanelView(1);
    EXPECT_EQ(form->YearList->count(), 3);
    form->Busy = false;
}

} // namespace

namespace {

// A budget's summary carries the overheads booked in the same budget and season, pro-rated by arable area.
TEST_F(PdkYearView_, BudgetSummaryTakesTheBudgetsOverheads)
{
    ProgramOptions::Flags().GeneralOverheads = true;
    AreaInfo::OverheadPaddocksInUse = true;
    Exec(QStringLiteral("UPDATE FPYStats_Budget SET Total = 500, Income = 0, OtherIncome = 0, Net = -500 WHERE PdkID "
                        "= %1")
             .arg(CF::PdkCreek));
    // The office's share of this budget's season counts; another season of the budget does not.
    for (const auto &[year, total] : {std::pair{"2024", 200}, std::pair{"2025", 9999}})
        Exec(QStringLiteral("INSERT INTO FPYStats_Budget (ClientID, FarmID, PdkID, [Year], BudgetID, Total) VALUES (1, "
                            "-20, %1, '%2', %3, %4)")
                 .arg(CF::PdkOffice)
                 .arg(QLatin1String(year))
                 .arg(MonthlyBudgetID)
                 .arg(total));
    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), MonthlyBudgetID);
    TPdkYearForm *form = Open(true);
    Select(form, QStringLiteral("North\\Creek"));
    const double arable = 90 + 50 + 18 + 40 + 20;
    const double share = std::round(200.0 * 50 / arable * 1e4) / 1e4;
    // The 9999 booked for 2025 must not enter the total. Creek's share is 200 * 50 / 218 =
    // 45.8716, and (500 + 45.8716) / 50 is shown as $10.92.
    EXPECT_DOUBLE_EQ(form->OverheadsTotal, 200);
    EXPECT_DOUBLE_EQ(form->TotalArableArea, arable);
    EXPECT_EQ(form->Exp->text(),
              SysUtils::Format(QStringLiteral("%m"), {(500 + share) / 50}) + QStringLiteral(" / ") +
                  Global::GetAreaUnitShortName());
}

// The Filter button opens the local activity filter; OK hides the unticked kinds' panels and marks the button,
// Cancel changes nothing.
TEST_F(PdkYearView_, FilterButtonAppliesTheLocalActivityFilter)
{
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    const int chem = dbRecs::GetActivityIDForTableName(QStringLiteral("ChemRecs"));
    TInfoPanel *panel = form->PanelOf(QStringLiteral("ChemRecs"));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->ShowPanel);
    // Drives the modal dialog once it is up: unticks chemicals (or ticks all) and closes it.
    auto answer = [](int Activity, bool Ok) {
        // The click on the Filter button blocks until the dialog closes, so the answer is queued
        // beforehand and runs inside the dialog's own event loop. The arguments are captured by
        // value because the timer fires after this lambda has returned.
        QTimer::singleShot(0, [Activity, Ok] {
            auto *dialog = dynamic_cast<TLocalActivityFilterForm *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no filter dialog";
                // Closes whatever modal window is up, since the click would otherwise wait forever
                // and hang the test run.
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            for (int i = 0; i < dialog->CheckList->count(); ++i)
                if (dialog->CheckList->item(i)->data(Qt::UserRole).toInt() == Activity)
                    dialog->CheckList->item(i)->setCheckState(Ok ? Qt::Unchecked : Qt::Checked);
            (Ok ? dialog->btOK : dialog->btCancel)->click();
        });
    };
    answer(chem, true);
    form->btnFilter->click();
    EXPECT_FALSE(ListRefresh::IsActivityEnabled(chem));
    EXPECT_FALSE(panel->ShowPanel);
    EXPECT_TRUE(panel->PanelGrid->isHidden());
    // The button marks the active filter.
    EXPECT_TRUE(form->btnFilter->font().italic());

    // Ticks chemicals again and then cancels. If Cancel applied the ticks, the activity would be
    // enabled and its panel shown again.
    answer(chem, false);
    form->btnFilter->click();
    EXPECT_FALSE(ListRefresh::IsActivityEnabled(chem));
    EXPECT_FALSE(panel->ShowPanel);
}

} // namespace

namespace {

// The box finds its figures by the paddock's gauge and the season. Only Top is given gauge 901
// here, so it shows that station's 2024 row, while Creek ends with "(Unavailable)".
TEST_F(PdkYearView_, TheRainBoxShowsTheStationYearsRainAndGrowingSeasonRain)
{
    ProgramOptions::Flags().Rainfall = true;
    Formulae::SetFormulaeValue(QStringLiteral("gsrStart"), 2, QStringLiteral("VekLocal"));
    Exec(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 901, 'Hill')"));
    Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, Rain, Gsr) VALUES (1, 901, '2024', "
                        "5, 412.5, 230.25)"));
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeID = 901 WHERE PdkID = %1").arg(CF::PdkTop));
    TPdkYearForm *form = Open(false);
    Select(form, QStringLiteral("North\\Top"));
    const QString unit = QLatin1Char(' ') + Global::GetRainUnitShortNameDot();
    EXPECT_EQ(form->RainfallTitle->text(), QStringLiteral("Rainfall : \"Hill\""));
    EXPECT_EQ(form->TotalRain->text(), QStringLiteral("412.5") + unit);
    EXPECT_EQ(form->GSR->text(), QStringLiteral("230.25") + unit);
    EXPECT_EQ(form->lGSR->text(), QStringLiteral("2024 G.S.R. :"));
    // A click on the box opens the station's rainfall of the season.
    QVariantList opened;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowRainfallRecording"), [&opened](const QVariantList &Args) {
        opened = Args;
        return QVariant();
    });
    QTest::mouseClick(form->TotalRain, Qt::LeftButton);
    EXPECT_EQ(opened, (QVariantList{901, 2024, 0}));
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowRainfallRecording"), nullptr);
    // Another paddock's station has no such year.
    Select(form, QStringLiteral("North\\Creek"));
    EXPECT_EQ(form->TotalRain->text(), QStringLiteral("(Unavailable)"));
    ProgramOptions::Flags().Rainfall = false;
}

} // namespace
