// The crop monitoring graphs on the cropping fixture's readings: lines over dates of every season of the chosen
// area, the guide path by growth stage with a gap, bars comparing areas with a gap, the legend of many items, the
// selector's lists, refusals and its way to the graph, and the chooser's rows.
#include "vek/reports/forms/CmonGraph.h"

#include "platform/charts/Chart.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/reports/forms/GraphFixture.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/GraphChooser.h"
#include "tests/vek/support/PinnedClock.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

class CmonGraphTest : public TGraphFixture {
protected:
    // Top's and Creek's wheat of the new season.
    static void AddArea(TAreaList &Areas, QStringList &Texts, int Pdk, const QString &Farm, const QString &Name)
    {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = Pdk;
        area->Pdk = Name;
        area->Farm = Farm;
        area->Year = SeasonNew;
        area->CropCode = QStringLiteral("A");
        area->CropID = CropWheat;
        area->VarietyID = VarietyMace;
        Areas.Add(std::move(area));
        Texts << QStringLiteral("Wheat Mace - ") + Farm + QStringLiteral(": ") + Name;
    }
    // Opens the graph and returns what its chart held when shown.
    struct TShown {
        QStringList Title;
        QList<QStringList> Series;
        QString BottomTitle;
        TLegendAlign Legend = laTop;
        bool AreasShown = false;
        QString Printed;
    };
    TShown Show(const QStringList &Items, int DateAxis, int Kind, bool BothAreas = true, int Category = 0,
                bool Print = false)
    {
        TAreaList areas;
        QStringList texts;
        AddArea(areas, texts, PdkTop, QStringLiteral("North"), QStringLiteral("Top"));
        if (BothAreas)
            AddArea(areas, texts, PdkCreek, QStringLiteral("North"), QStringLiteral("Creek"));
        TShown shown;
        KeyForms::SetModalRunner([&](QDialog *d) {
            if (auto *form = qobject_cast<TCmonGraph *>(d)) {
                shown.Title = form->Chart().Title;
                shown.BottomTitle = form->Chart().BottomAxis().Title;
                shown.Legend = form->Chart().LegendAlign;
                shown.AreasShown = form->Areas->isVisibleTo(form);
                for (int s = 0; s < form->Chart().SeriesCount(); ++s) {
                    const TChartSeries &series = *form->Chart().Series(s);
                    QStringList points{series.Title};
                    for (int i = 0; i < series.Count(); ++i) {
                        const TChartPoint &p = series.Point(i);
                        const QString x = series.Kind() == skLine && p.Label.isEmpty()
                                              ? SysUtils::FormatDateTime(QStringLiteral("d/mm/yyyy"), p.X)
                                              : p.Label;
                        points << x + QLatin1Char('=') + (p.Null ? QStringLiteral("gap") : QString::number(p.Y, 'g', 4));
                    }
                    shown.Series << points;
                }
                SaveShot(form, QStringLiteral("cmon-graph-%1-%2-%3.png").arg(Category).arg(Kind).arg(Items.size()));
                if (Print)
                    shown.Printed = PrintedText(*form);
            }
            return int(QDialog::Rejected);
        });
        CmonGraph::ShowMonitoringGraph(SeasonNew, Items, areas, texts, DateAxis, Kind, Category);
        areas.ClearAndFree();
        return shown;
    }
};

TEST_F(CmonGraphTest, LinesOverDatesTakeEverySeasonOfTheArea)
{
    const TShown shown = Show({QStringLiteral("Plant count"), QStringLiteral("Tillers")}, 0, 1);
    EXPECT_EQ(shown.Title, (QStringList{"Crop Observation Items Graph : 2024", "Wheat Mace - North: Top"}));
    // Top's wheat only (the first area); the old season's reading of the same paddock and crop code too.
    ASSERT_EQ(shown.Series.size(), 2);
    EXPECT_EQ(shown.Series[0], (QStringList{"Plant count", "10/05/2023=70", "6/05/2024=3", "10/05/2024=65",
                                            "1/08/2024=45"}));
    EXPECT_EQ(shown.Series[1], (QStringList{"Tillers", "15/06/2024=4"}));
    EXPECT_EQ(shown.BottomTitle, QStringLiteral("Dates"));
    EXPECT_TRUE(shown.AreasShown);
}

TEST_F(CmonGraphTest, OneItemWithGuidesIsDrawnByGrowthStageEvenOnDates)
{
    const TShown shown = Show({QStringLiteral("Plant count")}, 0, 1);
    EXPECT_EQ(shown.Title[1], QStringLiteral("Wheat Mace - North: Top : Plant count"));
    ASSERT_EQ(shown.Series.size(), 3);
    // The stages by days from origin; no plant count at tillering: a gap.
    EXPECT_EQ(shown.Series[0], (QStringList{"Plant count", "Emergence=65", "Tillering=gap", "Flowering=45"}));
    EXPECT_EQ(shown.Series[1], (QStringList{"Low Guide Values", "Emergence=50", "Tillering=40", "Flowering=30"}));
    EXPECT_EQ(shown.Series[2], (QStringList{"High Guide Values", "Emergence=80", "Tillering=70", "Flowering=60"}));
    EXPECT_EQ(shown.BottomTitle, QStringLiteral("Growth Stage"));
}

TEST_F(CmonGraphTest, BarsCompareTheAreasAverageReadingsWithGaps)
{
    const TShown shown = Show({QStringLiteral("Plant count"), QStringLiteral("Tillers")}, 0, 2);
    EXPECT_EQ(shown.Title, (QStringList{"Crop Observation Items Graph : 2024", "Paddock Comparisons"}));
    ASSERT_EQ(shown.Series.size(), 2);
    // The season's readings only: Top's average of 3, 65 and 45.
    EXPECT_EQ(shown.Series[0], (QStringList{"Plant count", "Creek=55", "Top=37.67"}));
    EXPECT_EQ(shown.Series[1], (QStringList{"Tillers", "Creek=gap", "Top=4"}));
    EXPECT_EQ(shown.BottomTitle, QStringLiteral("Paddocks"));
    EXPECT_FALSE(shown.AreasShown);
    EXPECT_EQ(shown.Legend, laTop);

    // Seven items put the legend on the right; an area without readings leaves the sorry line.
    QStringList seven{QStringLiteral("Plant count")};
    for (int i = 1; i < 7; ++i)
        seven << QStringLiteral("Item %1").arg(i);
    EXPECT_EQ(Show(seven, 0, 2).Legend, laRight);
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM CMonRecs WHERE CmonType = 0"), {});
    EXPECT_EQ(Show({QStringLiteral("Plant count")}, 0, 1).Title[1],
              QStringLiteral(" Sorry... No data in your selected areas - season range "));
    EXPECT_THROW(Show({}, 0, 1), Exception);
}

TEST_F(CmonGraphTest, TheSelectorOffersItemsAndAreasAndOpensTheGraph)
{
    // The selector offers the seasons up to the current one: the fixture's are of the day it was written on.
    const TPinnedClock pinned(SysUtils::EncodeDate(2026, 12, 31) + 0.5);
    QStringList messages, items, areas, title;
    QList<QStringList> series;
    VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &r) {
        messages << r.Caption + QStringLiteral(" | ") + r.Text;
        return 1;
    });
    KeyForms::SetModalRunner([&](QDialog *d) {
        if (auto *selector = qobject_cast<TPdkSelector1 *>(d)) {
            EXPECT_EQ(selector->pnlTitle->text(), QStringLiteral("Crop Monitoring : Line Graphs"));
            selector->SeasonCombo->setCurrentText(SeasonNew);
            for (int i = 0; i < selector->AvailableItems->count(); ++i)
                items << selector->AvailableItems->item(i)->text();
            for (int i = 0; i < selector->AvailablePdks->count(); ++i)
                areas << selector->AvailablePdks->item(i)->text().trimmed();
            // Weed densities: no items, refused.
            selector->ReportGroup->button(2)->click();
            selector->GraphsBtn->click();
            selector->ReportGroup->button(0)->click();
            // Creek's wheat chosen, every item.
            for (int i = 0; i < selector->AvailablePdks->count(); ++i)
                selector->AvailablePdks->item(i)->setSelected(
                    selector->AvailablePdks->item(i)->text().contains(QStringLiteral("Creek")));
            selector->GraphsBtn->click();
        } else if (auto *graph = qobject_cast<TCmonGraph *>(d)) {
            title = graph->Chart().Title;
            for (int s = 0; s < graph->Chart().SeriesCount(); ++s)
                series << QStringList{graph->Chart().Series(s)->Title,
                                      QString::number(graph->Chart().Series(s)->Count())};
        }
        return int(QDialog::Rejected);
    });
    CmonGraph::ShowCropMonitoringGraphSelector(1);
    EXPECT_EQ(items, (QStringList{"Plant count", "Tillers"}));
    ASSERT_EQ(areas.size(), 2) << areas.join(u'|').toStdString();
    EXPECT_EQ(messages, QStringList{"Crop Monitoring Graphs  | Please select a Test Item before proceeding."});
    EXPECT_EQ(title, (QStringList{"Crop Observation Items Graph : 2024", "Wheat Mace - North: Creek"}));
    EXPECT_EQ(series, (QList<QStringList>{{"Plant count", "1"}, {"Tillers", "0"}}));

    // The chooser's two monitoring rows open the selector of their kind.
    CmonGraph::RegisterGraphs();
    GraphChooser::TConditions conditions;
    conditions.Flags.Cmon = true;
    QStringList rows;
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(1, conditions))
        rows << GraphChooser::SplitEntry(e.Text).Title;
    EXPECT_TRUE(rows.contains(QStringLiteral("Crop Monitoring Bar Graphs")));
}

TEST_F(CmonGraphTest, LeafAndSapResultsByGrowthStageOrOverDates)
{
    // One leaf item with guides: by growth stage, the first test of each stage, a gap at flowering; printed.
    TShown shown = Show({QStringLiteral("Nitrogen")}, 0, 1, true, 101, true);
    EXPECT_EQ(shown.Title, (QStringList{"Leaf Test Graph : 2024", "Wheat Mace - North: Top : Nitrogen"}));
    ASSERT_EQ(shown.Series.size(), 3);
    EXPECT_EQ(shown.Series[0], (QStringList{"Nitrogen", "Emergence=4.5", "Tillering=3.8", "Flowering=gap"}));
    EXPECT_EQ(shown.Series[1], (QStringList{"Low Guide Values", "Emergence=4", "Tillering=3.5", "Flowering=3"}));
    EXPECT_EQ(shown.Series[2], (QStringList{"High Guide Values", "Emergence=5", "Tillering=4.5", "Flowering=4"}));
    EXPECT_EQ(shown.BottomTitle, QStringLiteral("Growth Stage"));
    // The guide lines stay out of the legend.
    for (const char *text : {"Leaf Test Graph : 2024", "Nitrogen", "Growth Stage", "Emergence", "Flowering"})
        EXPECT_TRUE(shown.Printed.contains(QLatin1String(text))) << text << " in " << shown.Printed.toStdString();

    // Two items: lines over the test dates of the area's results above 0, the potassium only where tested.
    shown = Show({QStringLiteral("Nitrogen"), QStringLiteral("Potassium")}, 0, 1, true, 101);
    ASSERT_EQ(shown.Series.size(), 2);
    EXPECT_EQ(shown.Series[0], (QStringList{"Nitrogen", "12/05/2024=4.5", "20/06/2024=3.8"}));
    EXPECT_EQ(shown.Series[1], (QStringList{"Potassium", "12/05/2024=2"}));
    EXPECT_EQ(shown.BottomTitle, QStringLiteral("Dates"));

    // Sap: no guides for nitrate, so its line over dates; the planned test is no result.
    shown = Show({QStringLiteral("Nitrate")}, 0, 1, true, 102);
    EXPECT_EQ(shown.Title, (QStringList{"Sap Analysis Graph : 2024", "Wheat Mace - North: Top"}));
    ASSERT_EQ(shown.Series.size(), 1);
    EXPECT_EQ(shown.Series[0], (QStringList{"Nitrate", "1/06/2024=800"}));
}

TEST_F(CmonGraphTest, TheAnalysisSelectorOffersTheTestsAndOpensTheLeafGraph)
{
    // The selector offers the seasons up to the current one: the fixture's are of the day it was written on.
    const TPinnedClock pinned(SysUtils::EncodeDate(2026, 12, 31) + 0.5);
    QStringList heads, items, areas, captions, title;
    KeyForms::SetModalRunner([&](QDialog *d) {
        if (auto *selector = qobject_cast<TPdkSelector2 *>(d)) {
            heads << selector->windowTitle() + QStringLiteral(" | ") + selector->pnlTitle->text();
            selector->SeasonCombo->setCurrentText(SeasonNew);
            captions << selector->AreasCaption->text() << selector->btnInvert->text();
            items.clear();
            for (int i = 0; i < selector->AvailableItems->count(); ++i)
                items << selector->AvailableItems->item(i)->text();
            areas.clear();
            for (int i = 0; i < selector->AvailablePdks->count(); ++i)
                areas << selector->AvailablePdks->item(i)->text().trimmed();
            // Creek's wheat and every item.
            for (int i = 0; i < selector->AvailablePdks->count(); ++i)
                selector->AvailablePdks->item(i)->setSelected(
                    selector->AvailablePdks->item(i)->text().contains(QStringLiteral("Creek")));
            selector->GraphsBtn->click();
        } else if (auto *graph = qobject_cast<TCmonGraph *>(d)) {
            title = graph->Chart().Title;
            SaveShot(graph, QStringLiteral("leaf-graph.png"));
        }
        return int(QDialog::Rejected);
    });
    CmonGraph::ShowLeafSapGraphSelector(1);
    EXPECT_EQ(heads, QStringList{"Analysis Graphs  | Leaf Test Results"});
    EXPECT_EQ(captions, (QStringList{"Step 3 : Select Cropped Areas in 2024 ", "Invert "}));
    EXPECT_EQ(items, (QStringList{"Nitrogen", "Potassium"}));
    EXPECT_EQ(areas.size(), 2) << areas.join(u'|').toStdString();
    // Both items: lines over dates of Creek's wheat.
    EXPECT_EQ(title, (QStringList{"Leaf Test Graph : 2024", "Wheat Mace - North: Creek"}));

    // Sap: only Top's wheat has an actual test.
    heads.clear();
    CmonGraph::ShowLeafSapGraphSelector(2);
    EXPECT_EQ(heads, QStringList{"Analysis Graphs  | Sap Analysis Results"});
    EXPECT_EQ(items, QStringList{"Nitrate"});
    EXPECT_EQ(areas.size(), 1) << areas.join(u'|').toStdString();
    EXPECT_EQ(title, (QStringList{"Sap Analysis Graph : 2024", "Wheat Mace - North: Top"}));

    // The chooser's leaf and sap rows, shown by their features, open these selectors.
    CmonGraph::RegisterGraphs();
    GraphChooser::TConditions conditions;
    conditions.Flags.LeafTests = true;
    conditions.Flags.Sap = true;
    QStringList rows;
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(1, conditions))
        rows << GraphChooser::SplitEntry(e.Text).Title;
    EXPECT_TRUE(rows.contains(QStringLiteral("Leaf Test Results")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Sap Test Results")));
}

// Each series: its title and axis, then its points as "x=y".
QList<QStringList> SeriesPoints(TChart &Chart)
{
    QList<QStringList> all;
    for (int i = 0; i < Chart.SeriesCount(); ++i) {
        const TChartSeries &s = *Chart.Series(i);
        QStringList points{s.Title + (s.VerticalAxis == apRight ? QStringLiteral(" (right)") : QStringLiteral(" (left)"))};
        for (int p = 0; p < s.Count(); ++p)
            points << QString::number(s.Point(p).X) + QLatin1Char('=') + QString::number(s.Point(p).Y);
        all << points;
    }
    return all;
}

TEST_F(CmonGraphTest, PestCountsOfTheChosenAreaAgainstItsInsecticideApplications)
{
    const auto exec = [](const QString &SQL, const dbUtil::TBoundValues &Values) { dbUtil::ExecBoundSQL(SQL, Values); };
    exec(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES (1, 801, 'Heliothis', 1)"),
         {});
    exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType) VALUES (1, 905, "
                        "'Bug Spray', 1, 'I')"),
         {});
    struct TCount {
        int Job, Pdk;
        QDate Date;
        double Reading;
    };
    // Top: two counts in the season and one of 0 (not drawn); Creek: one.
    for (const TCount &c : {TCount{60, PdkTop, QDate(2024, 6, 1), 5}, TCount{61, PdkTop, QDate(2024, 6, 15), 0},
                            TCount{62, PdkTop, QDate(2024, 7, 1), 8}, TCount{63, PdkCreek, QDate(2024, 6, 2), 3}})
        exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, "
                            "ProblemID, Reading) VALUES (1, :J, :P, '2024', 'A', :D, 0, 1, 801, :R)"),
             {{QStringLiteral("J"), c.Job},
              {QStringLiteral("P"), c.Pdk},
              {QStringLiteral("D"), SysUtils::EncodeDate(c.Date.year(), c.Date.month(), c.Date.day())},
              {QStringLiteral("R"), c.Reading}});
    // Top's insecticide sprays: 1.5 in June, a rate of 0 (not drawn), and one of the old season (left out).
    for (const auto &[job, year, date, rate] :
         {std::tuple<int, const char *, QDate, double>{70, "2024", QDate(2024, 6, 10), 1.5},
          {71, "2024", QDate(2024, 6, 20), 0},
          {72, "2023", QDate(2023, 6, 10), 4}})
        exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, "
                            "Rate) VALUES (1, :J, :P, :Y, 'A', :D, 0, :C, :R)"),
             {{QStringLiteral("J"), job},
              {QStringLiteral("P"), PdkTop},
              {QStringLiteral("Y"), QString::fromLatin1(year)},
              {QStringLiteral("D"), SysUtils::EncodeDate(date.year(), date.month(), date.day())},
              {QStringLiteral("C"), 905},
              {QStringLiteral("R"), rate}});
    TAreaList areas;
    QStringList texts;
    AddArea(areas, texts, PdkTop, QStringLiteral("North"), QStringLiteral("Top"));
    AddArea(areas, texts, PdkCreek, QStringLiteral("North"), QStringLiteral("Creek"));
    const auto day = [](int M, int D) { return SysUtils::EncodeDate(2024, M, D); };
    QList<QStringList> shown;
    QStringList title;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto &form = *static_cast<TPestGraphForm *>(Dialog);
        const auto read = [&] {
            shown = SeriesPoints(form.Chart());
            title = form.Chart().Title;
        };
        read();
        SaveShot(&form, QStringLiteral("pest-insecticide.png"));
        form.Areas->setCurrentIndex(1);
        read();
        return 0;
    });
    // Creek: its count, no insecticide of its own in the season.
    CmonGraph::ShowPestInsecticideGraph(SeasonNew, {QStringLiteral("Heliothis")}, areas, texts);
    EXPECT_EQ(title, (QStringList{"Pest Counts and Insecticide Applications Graph : 2024", texts[1]}));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), (QStringList{"Heliothis (right)", QString::number(day(6, 2)) + "=3"}));

    // Top first: the spray as a bar on the left axis, the counts as a line on the right.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto &form = *static_cast<TPestGraphForm *>(Dialog);
        shown = SeriesPoints(form.Chart());
        return 0;
    });
    CmonGraph::ShowPestInsecticideGraph(SeasonNew, {QStringLiteral("Heliothis")}, areas, texts);
    EXPECT_EQ(shown, (QList<QStringList>{{"Bug Spray (left)", QString::number(day(6, 10)) + "=1.5"},
                                         {"Heliothis (right)", QString::number(day(6, 1)) + "=5",
                                          QString::number(day(7, 1)) + "=8"}}));

    // An area without counts keeps the sorry line and draws nothing.
    TAreaList none;
    QStringList noneText;
    AddArea(none, noneText, PdkVines, QStringLiteral("South"), QStringLiteral("Vines"));
    CmonGraph::ShowPestInsecticideGraph(SeasonNew, {QStringLiteral("Heliothis")}, none, noneText);
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
