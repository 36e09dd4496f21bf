// The gross margin and the costs-and-income comparison graphs on the cropping fixture: one bar per paddock or
// cropped area of the season valued from its money, yield and area, the areas chosen with the paddock selector,
// the costs graph's titles naming a harvest unit only when every area shares it, and the chooser's three rows.
#include "vek/reports/forms/MarginGraph.h"

#include "platform/charts/Chart.h"
#include "tests/vek/reports/forms/GraphFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/MarginGraphs.h"
#include "vek/reports/forms/PdkSelector.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

using TMarginGraphTest = TGraphFixture;

QStringList Bars(const TChartSeries &S)
{
    return ChartPoints(S, 5);
}

// Chooses, in the paddock selector the next step opens, the entries whose text holds Text.
void ChooseInSelector(const QString &Text)
{
    QTimer::singleShot(0, [Text] {
        auto *d = qobject_cast<TPdkSelector *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->cbDisplayAsList->setChecked(true);
        for (int i = 0; i < d->AvailablePdks->count(); ++i)
            d->AvailablePdks->item(i)->setSelected(d->AvailablePdks->item(i)->text().contains(Text));
        d->btnOK->click();
    });
}

TEST_F(TMarginGraphTest, GrossMarginsOfTheSeasonsPaddocksAndCroppedAreas)
{
    // Paddocks: Top (5000 + 300 - 2300) over 90 arable; Creek -280 over 50; Vines nothing over 18; Office has no
    // arable area. Crops: Top's wheat (4000 + 100 - 1680 of costs) over 60, its barley (1000 - 200) over 30,
    // Creek's wheat -210 over 40.
    TGrossMarginGraphForm paddocks(true);
    paddocks.YearList->addItems({SeasonNew, SeasonOld});
    paddocks.YearListChange();
    EXPECT_EQ(paddocks.windowTitle(), QStringLiteral("Gross Margin Comparisons Graph"));
    EXPECT_EQ(Bars(*paddocks.Series1),
              (QStringList{"Creek=-5.6", "Top=33.333", "Office=0", "Vines=0"}));
    EXPECT_EQ(paddocks.Chart().Title, QStringList{"Gross Margins for ALL AREAS for the year :   2024"});
    EXPECT_TRUE(paddocks.Chart().LeftAxis().Title.startsWith(QStringLiteral("Gross Margins : ")));
    EXPECT_EQ(paddocks.PdksList->text(), QStringLiteral("Select 2024 Areas"));
    SaveShot(&paddocks, QStringLiteral("gross-margins-paddocks.png"));

    ChooseInSelector(QStringLiteral("Top"));
    paddocks.PdksListClick();
    EXPECT_EQ(Bars(*paddocks.Series1), QStringList{"Top=33.333"});
    EXPECT_EQ(paddocks.Chart().Title, QStringList{"Gross Margins for 1 Selected Areas  2024"});
    // A new season forgets the chosen areas.
    paddocks.YearList->setCurrentIndex(1);
    EXPECT_EQ(paddocks.Chart().Title.value(0), QStringLiteral("Gross Margins for ALL AREAS for the year :   2023"));

    TGrossMarginGraphForm crops(false);
    crops.YearList->addItem(SeasonNew);
    crops.YearListChange();
    EXPECT_EQ(crops.windowTitle(), QStringLiteral("Cropped Areas - Season Net Income Comparison Graph"));
    EXPECT_EQ(Bars(*crops.Series1),
              (QStringList{"Creek:Wheat/Mace=-5.25", "Top:Wheat/Mace=40.333", "Top:Barley/=26.667",
                           "Vines:Shiraz/Clone 1654=0"}));
    ChooseInSelector(QStringLiteral("Top"));
    crops.PdksListClick();
    EXPECT_EQ(Bars(*crops.Series1), (QStringList{"Top:Wheat/Mace=40.333", "Top:Barley/=26.667"}));
}

TEST_F(TMarginGraphTest, CostsAndIncomePerHarvestUnitNameTheUnitOnlyWhenShared)
{
    const auto exec = [](const QString &SQL) { dbUtil::ExecBoundSQL(SQL, {}); };
    exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (40, 'ha', "
                        "'Hectares', 'A', 1, -1)"));
    exec(QStringLiteral("UPDATE Units SET LongUnit = 'Tonnes' WHERE UnitID = 3"));
    exec(QStringLiteral("UPDATE CropNames SET HarvestUnitPer = 40"));
    // Top's wheat: 120 t on 60 ha, net 2420 and costs 1680; its barley has no yield; Creek's wheat 40 t on 40 ha,
    // costs 210 and no income. The barley has no harvest unit: the titles stay general.
    TCropCostsGraphs form;
    form.YearList->addItem(SeasonNew);
    form.YearListChange();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cropped Areas - Season Costs and Income per Yield Graphs"));
    EXPECT_EQ(Bars(*form.Series1), (QStringList{"Creek:Wheat/Mace=-5.25", "Top:Wheat/Mace=20.167", "Top:Barley/=0",
                                              "Vines:Shiraz/Clone 1654=0"}));
    EXPECT_EQ(Bars(*form.Series2), (QStringList{"Creek:Wheat/Mace=5.25", "Top:Wheat/Mace=14", "Top:Barley/=0",
                                              "Vines:Shiraz/Clone 1654=0"}));
    EXPECT_EQ(Bars(*form.Series3), (QStringList{"Creek:Wheat/Mace=1", "Top:Wheat/Mace=2", "Top:Barley/=0",
                                              "Vines:Shiraz/Clone 1654=0"}));
    EXPECT_EQ(form.Series1->Title, QStringLiteral("Income Per Harvest Unit"));
    EXPECT_EQ(form.Series2->Title, QStringLiteral("Costs Per  Harvest Unit"));
    EXPECT_EQ(form.Chart().LeftAxis().Title, QStringLiteral("Dollars Per Harvest Unit"));
    EXPECT_EQ(form.Chart().RightAxis().Title, QStringLiteral("Yield Per Unit Area"));
    EXPECT_EQ(form.Chart().Title,
              QStringList{"Crop Costs and Income vs Yields for ALL AREAS for the year :   2024"});

    exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = 3"));
    form.GrabData();
    EXPECT_EQ(form.Series1->Title, QStringLiteral("Net Income Per Tonne"));
    EXPECT_EQ(form.Series2->Title, QStringLiteral("Costs Per Tonne"));
    EXPECT_EQ(form.Series3->Title, QStringLiteral("Tonnes Per ha"));
    EXPECT_EQ(form.Chart().LeftAxis().Title, QStringLiteral("$ Per Tonne"));
    EXPECT_EQ(form.Chart().RightAxis().Title, QStringLiteral("Tonnes Per ha"));
    SaveShot(&form, QStringLiteral("crop-costs.png"));
    const QString printed = PrintedText(form);
    for (const char *text : {"Crop Costs and Income vs Yields for ALL AREAS for the year : 2024", "Net Income Per Tonne",
                             "Tonnes Per ha", "$ Per Tonne"})
        EXPECT_TRUE(printed.contains(QLatin1String(text))) << text << " in " << printed.toStdString();

    // The titles' rule on its own: no rows at all keeps the named form with empty units.
    EXPECT_EQ(MarginGraphs::CostTitles(true, QString(), QString(), QStringLiteral("$")).Net,
              QStringLiteral("Net Income Per "));
}

TEST_F(TMarginGraphTest, TheChoosersRowsOpenTheRegisteredGraphs)
{
    MarginGraph::RegisterGraphs();
    QStringList opened;
    KeyForms::SetModalRunner([&opened](QDialog *Dialog) {
        opened << Dialog->windowTitle();
        return 0;
    });
    GraphChooser::TConditions conditions;
    for (const auto &[kind, image, caption] :
         {std::tuple<int, int, const char *>{0, 1, "Gross Margin Comparisons Graph"},
          {1, 2, "Cropped Areas - Season Net Income Comparison Graph"},
          {1, 8, "Cropped Areas - Season Costs and Income per Yield Graphs"}}) {
        SCOPED_TRACE(caption);
        bool found = false;
        for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(kind, conditions))
            if (GraphChooser::SplitEntry(e.Text).Image == image) {
                found = true;
                e.Creator();
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(opened.value(opened.size() - 1), QString::fromLatin1(caption));
    }
}

} // namespace
