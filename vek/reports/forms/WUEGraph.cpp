/*
 * Draws one bar per record of the chosen season's query. The constructor adds an irrigation box
 * and a bar series to the base form's panel and chart; GrabData then rebuilds titles and bars
 * whenever the box is toggled or the base asks for it. Mode is fixed at construction and picks the
 * caption, axis title and bar value.
 */
#include "vek/reports/forms/WUEGraph.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Units.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/WUEGraphs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScopeGuard>

namespace {

// A column missing from the row gives empty text instead of an error.
QString Text(TDataSet &Row, const char *Name)
{
    TField *field = Row.FindField(QLatin1String(Name));
    return field ? field->AsString() : QString();
}

} // namespace

TWUEGraphForm::TWUEGraphForm(int Mode, QWidget *Parent) : TSeasonAreasGraph(false, Parent), Mode(Mode)
{
    setObjectName(QStringLiteral("WUEGraphForm"));
    setWindowTitle(WUEGraphs::ComparisonCaption(Mode));
    Irrigation = new QCheckBox(QStringLiteral("Include Applied Irrigation Water?"), Panel2);
    Irrigation->setObjectName(QStringLiteral("Irrigation"));
    // The cast relies on Panel2 having a horizontal box layout; index 2 places the box after the
    // first two entries.
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(2, Irrigation);
    TChart &chart = Chart();
    chart.LegendVisible = false;
    chart.BottomAxis().Title = QStringLiteral("Cropped Areas");
    chart.BottomAxis().LabelAngle = 90;
    chart.BottomAxis().Scale = asCategory;
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Color = QColor(0, 64, 128);
    connect(Irrigation, &QCheckBox::toggled, this, Guarded([this] { GrabData(); }));
}

void TWUEGraphForm::GrabData()
{
    Global::BeginBusyCursor();
    // Runs on exceptions too, so the season query is closed and the cursor restored even if a
    // value fails.
    const auto lower = qScopeGuard([this] {
        CloseSeasonQuery();
        Global::EndBusyCursor();
        Chart1->update();
    });
    const QString season = YearList->currentText();
    const QString axis = WUEGraphs::ComparisonAxisTitle(Mode);
    TChart &chart = Chart();
    chart.LeftAxis().Title = axis;
    QString title = axis + QLatin1Char(' ') + AreaText() + QStringLiteral("  ") + season;
    if (Irrigation->isChecked())
        title += QStringLiteral("  (Incl. Applied Irrigation Water)");
    chart.Title = {title};
    if (Mode == 1)
        chart.Title << QStringLiteral(
            "(Please Note : Crop Insurance,Other Costs and Other Income values are not included in Net figure.)");
    Series1->Clear();
    OpenSeasonQuery(WUEGraphs::ComparisonSQL(season));
    const WUEGraphs::TMeasures measures = WUEGraphs::Measures(Units::UseMetricUnits);
    // Each bar's label joins three fields, for example North:Wheat/Early, on the category axis.
    for (Qry->First(); !Qry->Eof(); Qry->Next())
        Series1->AddY(WUEGraphs::ComparisonValue(*Qry, Mode, Irrigation->isChecked(), measures),
                      Text(*Qry, "Pdk") + QLatin1Char(':') + Text(*Qry, "Crop") + QLatin1Char('/') +
                          Text(*Qry, "Variety"));
}

namespace WUEGraph {

void ShowWUEComparisonGraph(int Mode)
{
    TWUEGraphForm form(Mode);
    // A season is shown before the window opens, so the user does not start with an empty chart.
    form.ShowFirstSeason();
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowWUEComparisonGraph"),
                                       [](int Mode) { ShowWUEComparisonGraph(Mode); });
}

} // namespace WUEGraph
