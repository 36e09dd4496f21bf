// The paddock-season pies on the cropping fixture's money: the season's paddocks or cropped areas, all or chosen
// with the paddock selector and one picked from the drop-down; the area usage pie; one paddock's season and budget
// from the paddock/season view's screens, with names holding both quote kinds; the chooser's rows; printing.
#include "vek/reports/forms/PdkYearGraph.h"

#include "platform/charts/Chart.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/reports/forms/GraphFixture.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Formulae.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/PdkYearGraphs.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/forms/PdkSelector.h"
#include "vek/reports/forms/ReportsForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

class PdkYearGraphTest : public TGraphFixture {
protected:
    // The paddock selector, when it shows, gets the list entries that hold these texts selected and OK.
    static void ChooseInSelector(QStringList Starts)
    {
        QTimer::singleShot(0, [Starts] {
            auto *d = qobject_cast<TPdkSelector *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->cbDisplayAsList->setChecked(true);
            QStringList entries;
            for (int row = 0; row < d->AvailablePdks->count(); ++row) {
                QListWidgetItem *item = d->AvailablePdks->item(row);
                entries << item->text();
                for (const QString &start : Starts)
                    if (item->text().contains(start))
                        item->setSelected(true);
            }
            EXPECT_EQ(d->AvailablePdks->selectedItems().size(), Starts.size()) << entries.join(u'|').toStdString();
            d->btnOK->click();
        });
    }
};

TEST_F(PdkYearGraphTest, TheSeasonsPaddocksAllChosenAndOnePicked)
{
    TPdkYearGraphForm form;
    form.YearList->addItems({SeasonNew, SeasonOld});
    form.SelectFirstQuietly(form.YearList);
    form.YearListChange();
    // Every paddock-season of 2024 (Top, Creek, Vines and the overheads' Office): incomes above 0, costs not 0, in
    // their order; Creek's and Vines' chemical credits taken off.
    EXPECT_EQ(ChartPoints(*form.Series1),
              (QStringList{"Production Income=5000", "Other Income=300", "Seeding and Planting=500", "Fertilisers=840",
                           "Chemicals=190", "Insurance=90", "Machinery=300", "Contract=110", "Labour=150", "Fuel=120",
                           "Irrigation=80", "Sundries=30", "Other Costs=50", "Carried Costs=20"}));
    EXPECT_EQ(form.Chart().Title,
              (QStringList{"Income and Expenses for All Areas (2024)",
                           "(Total Income : $5,300.00  Total Costs : $2,580.00  Net : $2,720.00)"}));
    EXPECT_EQ(form.PdksList->text(), QStringLiteral("Select 2024 Areas"));
    EXPECT_FALSE(form.cbPdkList->isVisibleTo(&form));
    // The legend's values in money, the slices' percentages by the base window.
    EXPECT_EQ(form.Series1->FormatValue(5000), QStringLiteral("$5,000.00"));
    SaveShot(&form, QStringLiteral("pdkyear-income-all.png"));

    // Creek and Vines chosen: no income; the credit is a slice of its signed amount.
    ChooseInSelector({QStringLiteral("Creek"), QStringLiteral("Vines")});
    form.PdksListClick();
    ASSERT_EQ(form.Areas->Count(), 2);
    ASSERT_EQ(form.cbPdkList->count(), 3);
    EXPECT_EQ(form.cbPdkList->itemText(0), QStringLiteral("All Selected Areas for 2024 season."));
    EXPECT_EQ(form.cbPdkList->itemText(2), QStringLiteral("Vines: South"));
    EXPECT_TRUE(form.cbPdkList->isVisibleTo(&form));
    EXPECT_EQ(ChartPoints(*form.Series1), (QStringList{"Seeding and Planting=100", "Fertilisers=240", "Chemicals=-60"}));
    EXPECT_EQ(form.Chart().Title,
              (QStringList{"Expenses for 2 Selected Areas (2024)", "(Total Costs : $280.00)"}));
    SaveShot(&form, QStringLiteral("pdkyear-income-areas.png"));

    // One area picked: its own record only; a zero total still titles the chart.
    form.cbPdkList->setCurrentIndex(2);
    EXPECT_TRUE(form.SingleAreaPicked);
    EXPECT_EQ(ChartPoints(*form.Series1), (QStringList{"Fertilisers=40", "Chemicals=-40"}));
    EXPECT_EQ(form.Chart().Title, (QStringList{"Expenses for Vines: South (2024)", "(Total Costs : $0.00)"}));

    // Another season forgets the areas.
    form.YearList->setCurrentIndex(1);
    EXPECT_EQ(form.Areas->Count(), 0);
    EXPECT_FALSE(form.SingleAreaPicked);
    EXPECT_EQ(form.Series1->Count(), 0);
    EXPECT_EQ(form.Chart().Title, (QStringList{"Expenses for All Areas (2023)", "(Total Costs : $0.00)"}));

    // The rotation bar turns the pie.
    form.Rotater->setValue(90);
    EXPECT_EQ(form.Chart().Rotation, 90);
}

TEST_F(PdkYearGraphTest, CroppedAreasWithTheirCropsAndTheSelector)
{
    TPdkYearGraphForm form;
    form.ByPaddock = false;
    form.YearList->addItem(SeasonNew);
    form.SelectFirstQuietly(form.YearList);
    form.YearListChange();
    // Top's wheat and barley, Creek's wheat and Vines' shiraz; the costs total counts freight, carried and other
    // costs with the whole seed cost.
    EXPECT_EQ(ChartPoints(*form.Series1),
              (QStringList{"Production Income=5000", "Other Income=100", "Seeding and Planting=300", "Seeding - Non Main=50",
                           "Fertilisers=750", "Chemicals=260", "Machinery=500", "Labour=100", "Fuel=80",
                           "Sundries=20", "Other Costs=30"}));
    EXPECT_EQ(form.Chart().Title[1],
              QStringLiteral("(Total Income : $5,100.00  Total Costs : $2,090.00  Net : $3,010.00)"));

    // Top's two crops chosen, then the barley alone.
    ChooseInSelector({QStringLiteral("Top : North (A"), QStringLiteral("Top : North (B")});
    form.PdksListClick();
    ASSERT_EQ(form.cbPdkList->count(), 3);
    // In the selector's order; a crop without a variety keeps its "/".
    EXPECT_EQ(form.cbPdkList->itemText(1), QStringLiteral("Top: North Barley/"));
    EXPECT_EQ(form.cbPdkList->itemText(2), QStringLiteral("Top: North Wheat/Mace"));
    EXPECT_EQ(form.Chart().Title[0], QStringLiteral("Income and Expenses for 2 Selected Areas (2024)"));
    EXPECT_EQ(form.Chart().Title[1],
              QStringLiteral("(Total Income : $5,100.00  Total Costs : $1,880.00  Net : $3,220.00)"));
    form.cbPdkList->setCurrentIndex(1);
    EXPECT_EQ(ChartPoints(*form.Series1), (QStringList{"Production Income=1000", "Fertilisers=200"}));
}

TEST_F(PdkYearGraphTest, TheAreaUsagePieCountsUncroppedPaddocksThatStoodInTheSeason)
{
    struct TCase {
        const char *Season;
        QStringList Slices;
    };
    // 2024: Hill, no longer current, ended after the season; Fallow current; Sold current but ended: not counted.
    // 2023: Hill cropped.
    const TCase cases[] = {
        {"2024", {"Barley=30", "Wheat=100", "Shiraz=15", "Out Of Crop=55"}},
        {"2023", {"Barley=30", "Wheat=140", "Shiraz=15", "Out Of Crop=25"}},
        {"0", {}},
        {"", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Season);
        QStringList slices;
        for (const PdkYearGraphs::TSlice &s : PdkYearGraphs::AreaUsage(QString::fromLatin1(c.Season)))
            slices << s.Label + QLatin1Char('=') + QString::number(s.Value);
        EXPECT_EQ(slices, c.Slices);
    }

    QStringList title, shown, caption;
    QString value;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *form = qobject_cast<TPdkYearGraphForm *>(d);
        if (!form)
            return int(QDialog::Rejected);
        caption << form->windowTitle() << form->Series1->Title;
        title = form->Chart().Title;
        shown = ChartPoints(*form->Series1);
        value = form->Series1->FormatValue(1234.5);
        EXPECT_FALSE(form->PdksList->isVisibleTo(form));
        SaveShot(form, QStringLiteral("pdkyear-area-usage.png"));
        return int(QDialog::Rejected);
    });
    PdkYearGraph::ShowAreaUsageGraph();
    EXPECT_EQ(caption, (QStringList{"Area Usage Graph", "Area Usage Graph"}));
    // The years run newest first.
    int start = 0, end = 0;
    Formulae::SetStartEndYears(start, end);
    EXPECT_EQ(title.value(0), QStringLiteral("Area Usage for Season: ") + QString::number(end));
    EXPECT_TRUE(value.startsWith(QStringLiteral("1,234.50"))) << value.toStdString();
    EXPECT_EQ(Global::BusyCount(), 0);
}

// The view's farm and paddock are bound: names with both quote kinds, ";" and "%2" open their own season and
// budget.
TEST_F(PdkYearGraphTest, OnePaddocksSeasonAndBudgetFromTheViewsScreens)
{
    const QString farm = QStringLiteral("O'Neil \"North\"; %2"), pdk = QStringLiteral("Top's \"Hill\" %2;");
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Farms SET Farm = :N WHERE FarmID = :F"),
                         {{QStringLiteral("N"), farm}, {QStringLiteral("F"), FarmNorth}});
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET Pdk = :N WHERE PdkID = :P"),
                         {{QStringLiteral("N"), pdk}, {QStringLiteral("P"), CroppingFixture::PdkTop}});
    QMap<QString, std::function<QVariant(const QVariantList &)>> screens;
    ReportsForms::Register([&](const QString &Name, std::function<QVariant(const QVariantList &)> Screen) {
        screens[Name] = std::move(Screen);
    });
    ASSERT_TRUE(screens.contains(QStringLiteral("ShowPdkYearGraph")));
    ASSERT_TRUE(screens.contains(QStringLiteral("ShowBudgetExpensesGraph")));
    QList<QStringList> titles, slices;
    KeyForms::SetModalRunner([&](QDialog *d) {
        if (auto *form = qobject_cast<TPdkYearGraphForm *>(d)) {
            titles << form->Chart().Title;
            slices << ChartPoints(*form->Series1);
            EXPECT_FALSE(form->YearList->isVisibleTo(form));
            EXPECT_FALSE(form->PdksList->isVisibleTo(form));
        }
        return int(QDialog::Rejected);
    });
    screens[QStringLiteral("ShowPdkYearGraph")]({farm, pdk, SeasonNew});
    screens[QStringLiteral("ShowBudgetExpensesGraph")]({BudgetID, farm, pdk});
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], (QStringList{"Income and Expenses for " + farm + "/" + pdk + " : 2024",
                                      "(Total Income : $5,300.00  Total Costs : $2,300.00  Net : $3,000.00)"}));
    EXPECT_EQ(slices[0].size(), 14);
    EXPECT_EQ(titles[1], (QStringList{"Income and Expenses for " + farm + "/" + pdk + " : Budget 2024",
                                      "(Total Income : $4,500.00  Total Costs : $700.00  Net : $3,800.00)"}));
    EXPECT_EQ(slices[1], (QStringList{"Production Income=4500", "Fertilisers=700"}));
}

TEST_F(PdkYearGraphTest, TheChooserOffersTheThreePiesAndTheGraphPrints)
{
    PdkYearGraph::RegisterGraphs();
    GraphChooser::TConditions conditions;
    auto titles = [&](int Kind) {
        QStringList t;
        for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(Kind, conditions))
            t << GraphChooser::SplitEntry(e.Text).Title;
        return t;
    };
    EXPECT_TRUE(titles(0).contains(QStringLiteral("Income and Expenses")));
    const QStringList crops = titles(1);
    EXPECT_TRUE(crops.contains(QStringLiteral("Income and Expenses")));
    EXPECT_TRUE(crops.contains(QStringLiteral("Cropped Areas Graph")));

    // Printed through the window's button: the title, the season and the slices' names are on the page.
    TPdkYearGraphForm form;
    form.YearList->addItem(SeasonNew);
    form.SelectFirstQuietly(form.YearList);
    form.YearListChange();
    const QString text = PrintedText(form);
    EXPECT_TRUE(text.contains(QStringLiteral("Income and Expenses for All Areas (2024)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fertilisers"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$840.00"))) << text.toStdString();
}

} // namespace
