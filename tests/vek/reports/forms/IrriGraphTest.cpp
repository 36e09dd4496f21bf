// The irrigation records graph on the cropping fixture: a cropped area's monthly actual irrigation with its title
// and total, no area to show, and the paddock/season view's budget against actual graph through its screen.
#include "vek/reports/forms/IrriGraph.h"

#include "platform/charts/Chart.h"
#include "tests/vek/reports/forms/GraphFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/forms/ReportsForms.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

// Checks the irrigation graph in its two forms: opened directly with a season and area to choose,
// and opened by the budget view's registered screen. The first test drives the form's boxes and
// reads the Actual series after each change. The second collects the registered screens by name,
// calls one with a budget and a paddock, and copies the results out of the dialog through a modal
// runner. Both expect the same actual figures, 20 in May and 5 in June, from the shared fixture
// data.
class IrriGraphTest : public TGraphFixture {};

TEST_F(IrriGraphTest, ACroppedAreasActualIrrigationByMonth)
{
    TIrriGraphsForm form(1);
    // The seasons are put in by hand, and the handler is then called directly to load the areas of
    // the first one.
    form.YearList->addItems({SeasonNew, QStringLiteral("1990")});
    form.YearListChange();
    // Stays at -1 when no entry matches, and the assertion then stops the test and lists the
    // entries that were there.
    int top = -1;
    QStringList entries;
    for (int i = 0; i < form.cbAreas->count(); ++i)
        entries << form.cbAreas->itemText(i);
    for (int i = 0; i < form.cbAreas->count(); ++i)
        if (form.cbAreas->itemText(i).contains(QStringLiteral("Top : North (A")))
            top = i;
    ASSERT_GE(top, 0) << entries.join(u'|').toStdString();
    form.cbAreas->setCurrentIndex(top);
    // The base record and the one of 20 May in May; the budget's July record is no actual.
    EXPECT_EQ(ChartPoints(*form.Actual), (QStringList{"May '24=20", "Jun '24=5"}));
    EXPECT_FALSE(form.Chart().LegendVisible);
    // Asserted because the three title lines are indexed below. The total of 25 is May's 20 plus
    // June's 5.
    ASSERT_EQ(form.Chart().Title.size(), 3);
    EXPECT_EQ(form.Chart().Title[0], QStringLiteral("Crop Irrigation Records for Season : 2024"));
    EXPECT_TRUE(form.Chart().Title[1].startsWith(QStringLiteral("Area : North : Top Mace (60"))) << form.Chart().Title[1].toStdString();
    EXPECT_TRUE(form.Chart().Title[2].startsWith(QStringLiteral("Total Application Rate for Season : 25 ")))
        << form.Chart().Title[2].toStdString();
    SaveShot(&form, QStringLiteral("irrigation-graph.png"));

    // A season without areas.
    form.YearList->setCurrentIndex(1);
    // The switch to 1990 must also clear the points of the previous area, not just replace the
    // title.
    EXPECT_EQ(form.Actual->Count(), 0);
    EXPECT_EQ(form.Chart().Title, (QStringList{"Irrigation Records Graph", "** No Area Selected**"}));
}

TEST_F(IrriGraphTest, TheBudgetAgainstTheActualRecordsFromTheViewsScreen)
{
    QMap<QString, std::function<QVariant(const QVariantList &)>> screens;
    ReportsForms::Register([&](const QString &Name, std::function<QVariant(const QVariantList &)> Screen) {
        screens[Name] = std::move(Screen);
    });
    // Asserted first because indexing a missing name would insert an empty function, and calling
    // that throws.
    ASSERT_TRUE(screens.contains(QStringLiteral("ShowBudgetIrrigationGraph")));
    QStringList title, actual, budget;
    KeyForms::SetModalRunner([&](QDialog *d) {
        // Other dialogs are passed over. If the graph never appears, the title stays empty and the
        // size assertion below fails.
        if (auto *form = qobject_cast<TIrriGraphsForm *>(d)) {
            title = form->Chart().Title;
            actual = ChartPoints(*form->Actual);
            budget = ChartPoints(*form->Budget);
            // isVisibleTo asks whether the list would show along with its form, which gives a
            // meaningful answer even when the form itself is not on screen.
            EXPECT_FALSE(form->YearList->isVisibleTo(form));
            EXPECT_TRUE(form->Chart().LegendVisible && form->Budget->ShowInLegend);
        }
        return int(QDialog::Rejected);
    });
    screens[QStringLiteral("ShowBudgetIrrigationGraph")]({BudgetID, PdkTop});
    // The chooser's two irrigation rows.
    IrriGraph::RegisterGraphs();
    GraphChooser::TConditions conditions;
    conditions.Flags.Irrigation = true;
    // Each matching title adds 1, summed over kinds 0 and 1.
    int rows = 0;
    for (int kind = 0; kind <= 1; ++kind)
        for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(kind, conditions))
            rows += GraphChooser::SplitEntry(e.Text).Title == QLatin1String("Irrigation Records");
    EXPECT_EQ(rows, 2);
    ASSERT_EQ(title.size(), 3);
    EXPECT_EQ(title[0], QStringLiteral("Irrigation Records for Budget : Budget 2024"));
    EXPECT_EQ(title[1], QStringLiteral("Area : North : Top"));
    // The budget's 30 is its July record alone, and the actual 25 is again 20 plus 5, so neither
    // total takes in the other's records.
    EXPECT_TRUE(title[2].contains(QStringLiteral("Budget 30 ")) && title[2].contains(QStringLiteral("/ Actual 25 ")))
        << title[2].toStdString();
    EXPECT_EQ(actual, (QStringList{"May '24=20", "Jun '24=5"}));
    EXPECT_EQ(budget, QStringList{"Jul '24=30"});
}

} // namespace
