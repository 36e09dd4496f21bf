/*
 * Draws two kinds of season graph: gross margins as one bar for each paddock or cropped area, and
 * income, costs and yield as three bars for each cropped area. The constructors set up axes and
 * series once; GrabData, which overrides the base form's method, then titles the chart for the
 * season chosen in YearList, opens the season query and refills the series through FillFPYSeries.
 * The query is open just for the length of GrabData. The Show functions fill a form with its first
 * season and run it as a modal window, and RegisterGraphs offers them to the graph chooser by
 * name.
 */
#include "vek/reports/forms/MarginGraph.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/MarginGraphs.h"

#include <QComboBox>
#include <QScopeGuard>

namespace {

const QColor Teal(0, 128, 128);

// A field the query does not have reads as an empty text instead of raising an error.
QString Text(TDataSet &Row, const char *Name)
{
    TField *field = Row.FindField(QLatin1String(Name));
    return field ? field->AsString() : QString();
}

} // namespace

// ByPaddock is fixed for the form's life: it chooses the window title here, and later the SQL, the
// margin calculation and the bar labels, which must all agree.
TGrossMarginGraphForm::TGrossMarginGraphForm(bool ByPaddock, QWidget *Parent) : TSeasonAreasGraph(ByPaddock, Parent)
{
    setObjectName(QStringLiteral("GrossMarginGraphForm"));
    setWindowTitle(ByPaddock ? QStringLiteral("Gross Margin Comparisons Graph")
                             : QStringLiteral("Cropped Areas - Season Net Income Comparison Graph"));
    TChart &chart = Chart();
    chart.LegendVisible = false;
    chart.BottomAxis().LabelAngle = 90;
    chart.BottomAxis().Scale = asCategory;
    // The per-area format takes the currency sign, and the result goes into the axis title.
    chart.LeftAxis().Title = QStringLiteral("Gross Margins : %1")
                                 .arg(SysUtils::Format(Global::GetPerAreaFormat(),
                                                       SysUtils::FormatSettings().CurrencyString));
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Color = Teal;
    Series1->ShowInLegend = false;
}

void TGrossMarginGraphForm::GrabData()
{
    // Set before anything can fail, so on every way out, an exception included, the query is
    // closed and the chart redrawn.
    const auto done = qScopeGuard([this] {
        CloseSeasonQuery();
        Chart1->update();
    });
    const QString season = YearList->currentText();
    Chart().Title = {QStringLiteral("Gross Margins for %1").arg(AreaText() + QStringLiteral("  ") + season)};
    OpenSeasonQuery(MarginGraphs::GrossMarginSQL(ByPaddock, season));
    FillFPYSeries();
}

void TGrossMarginGraphForm::FillFPYSeries()
{
    // The form is refilled for each season, and without the clear the new bars would be added
    // after the old ones.
    Series1->Clear();
    for (Qry->First(); !Qry->Eof(); Qry->Next())
        Series1->AddY(MarginGraphs::GrossMargin(*Qry, ByPaddock),
                      ByPaddock ? Text(*Qry, "Pdk") : MarginGraphs::CropAreaLabel(*Qry));
}

// Passes false to the base because this graph is by cropped area and has no paddock variant.
TCropCostsGraphs::TCropCostsGraphs(QWidget *Parent) : TSeasonAreasGraph(false, Parent)
{
    setObjectName(QStringLiteral("CropCostsGraphs"));
    setWindowTitle(QStringLiteral("Cropped Areas - Season Costs and Income per Yield Graphs"));
    TChart &chart = Chart();
    chart.BottomAxis().LabelAngle = 315;
    chart.BottomAxis().Scale = asCategory;
    chart.LeftAxis().Title = QStringLiteral("Dollars Per Harvest Unit");
    chart.RightAxis().Title = QStringLiteral("Yield Per Unit Area");
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Income/Harvest Unit");
    Series1->Color = Teal;
    Series2 = chart.Add<TBarSeries>(QStringLiteral("Series2"));
    Series2->Title = QStringLiteral("Costs/Harvest Unit");
    Series3 = chart.Add<TBarSeries>(QStringLiteral("Series3"));
    Series3->Title = QStringLiteral("Harvest Units/Unit Area");
    Series3->Color = Qt::white;
    // Yield is measured in other units than money, so it has its own scale on the right axis;
    // sharing the left one would distort one or the other.
    Series3->VerticalAxis = apRight;
}

void TCropCostsGraphs::GrabData()
{
    const auto done = qScopeGuard([this] {
        CloseSeasonQuery();
        Chart1->update();
    });
    const QString season = YearList->currentText();
    Chart().Title = {QStringLiteral("Crop Costs and Income vs Yields for ") + AreaText() + QStringLiteral("  ") + season};
    OpenSeasonQuery(MarginGraphs::CropCostsSQL(season));
    FillFPYSeries();
}

// Needs the query open. It adds one bar to each of the three series for a row, under the same
// label, so the bars stay in step. Along the way it finds out whether all rows share one harvest
// unit, because the titles may name a unit only when they do.
void TCropCostsGraphs::FillFPYSeries()
{
    Series1->Clear();
    Series2->Clear();
    Series3->Clear();
    bool common = true, first = true;
    QString unit, unitPer;
    for (Qry->First(); !Qry->Eof(); Qry->Next()) {
        // The first row sets the unit and later rows are compared with it. With units t, T and
        // bales, the second row still matches because case is ignored, the third clears common,
        // and no later row can set it again.
        if (first) {
            unit = Text(*Qry, "HarvestUnit");
            unitPer = Text(*Qry, "HarvestUnitPer");
            first = false;
        } else if (common) {
            common = Text(*Qry, "HarvestUnit").compare(unit, Qt::CaseInsensitive) == 0 &&
                     Text(*Qry, "HarvestUnitPer").compare(unitPer, Qt::CaseInsensitive) == 0;
        }
        const QString label = MarginGraphs::CropAreaLabel(*Qry);
        const MarginGraphs::TCostBars bars = MarginGraphs::CropCosts(*Qry);
        Series1->AddY(bars.NetPerUnit, label);
        Series2->AddY(bars.CostsPerUnit, label);
        Series3->AddY(bars.YieldPerArea, label);
    }
    const MarginGraphs::TCostTitles titles =
        MarginGraphs::CostTitles(common, unit, unitPer, SysUtils::FormatSettings().CurrencyString);
    Series1->Title = titles.Net;
    Series2->Title = titles.Costs;
    Series3->Title = titles.Yield;
    // An empty title from CostTitles leaves the axis title that is already there.
    if (!titles.LeftAxis.isEmpty())
        Chart().LeftAxis().Title = titles.LeftAxis;
    if (!titles.RightAxis.isEmpty())
        Chart().RightAxis().Title = titles.RightAxis;
}

namespace MarginGraph {

namespace {

// The inner block ends the busy cursor once the first season is loaded, before the modal window
// takes over. The form is a local object, so it is destroyed when that window closes.
template <class TForm, class... TArgs> void ShowFirstSeason(TArgs... Args)
{
    TForm form(Args...);
    {
        Global::BeginBusyCursor();
        const auto lower = qScopeGuard([] { Global::EndBusyCursor(); });
        form.ShowFirstSeason();
    }
    KeyForms::ShowModal(&form);
}

} // namespace

void ShowCropGrossMarginGraph()
{
    ShowFirstSeason<TGrossMarginGraphForm>(false);
}

void ShowPaddockGrossMarginGraph()
{
    ShowFirstSeason<TGrossMarginGraphForm>(true);
}

void ShowCropCostsGraph()
{
    ShowFirstSeason<TCropCostsGraphs>();
}

// The names are the keys by which the chooser finds a graph, so changing one breaks its callers.
// The number the chooser passes is not used here.
void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowCropGrossMarginGraph"),
                                       [](int) { ShowCropGrossMarginGraph(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowPaddockGrossMarginGraph"),
                                       [](int) { ShowPaddockGrossMarginGraph(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowCropCostsGraph"), [](int) { ShowCropCostsGraph(); });
}

} // namespace MarginGraph
