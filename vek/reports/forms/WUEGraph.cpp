#include "vek/reports/forms/WUEGraph.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/WUEGraphs.h"
#include "vek/reports/forms/PdkSelector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>

namespace {

QString Text(TDataSet &Row, const char *Name)
{
    TField *field = Row.FindField(QLatin1String(Name));
    return field ? field->AsString() : QString();
}

} // namespace

TWUEGraphForm::TWUEGraphForm(int Mode, QWidget *Parent)
    : TGraphForm(Parent), Areas(std::make_unique<TAreaList>()), Mode(Mode)
{
    setObjectName(QStringLiteral("WUEGraphForm"));
    setWindowTitle(WUEGraphs::ComparisonCaption(Mode));
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    YearList = new QComboBox(Panel2);
    YearList->setObjectName(QStringLiteral("YearList"));
    YearList->setToolTip(QStringLiteral("Select Season"));
    PdksList = new QPushButton(QStringLiteral("Select Paddocks"), Panel2);
    PdksList->setObjectName(QStringLiteral("PdksList"));
    Irrigation = new QCheckBox(QStringLiteral("Include Applied Irrigation Water?"), Panel2);
    Irrigation->setObjectName(QStringLiteral("Irrigation"));
    bar->insertWidget(0, YearList);
    bar->insertWidget(1, PdksList);
    bar->insertWidget(2, Irrigation);
    bar->insertStretch(3);
    TChart &chart = Chart();
    chart.LegendVisible = false;
    chart.BottomAxis().Title = QStringLiteral("Cropped Areas");
    chart.BottomAxis().LabelAngle = 90;
    chart.BottomAxis().Scale = asCategory;
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Color = QColor(0, 64, 128);
    Qry = std::make_unique<TovQuery>();
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { QryFilterRecord(DataSet, Accept); };
    const auto guarded = [this](void (TWUEGraphForm::*Handler)()) {
        return [this, Handler] {
            if (!Filling)
                AppHooks::Guarded([&] { (this->*Handler)(); });
        };
    };
    connect(YearList, &QComboBox::currentIndexChanged, this, guarded(&TWUEGraphForm::YearListChange));
    connect(PdksList, &QPushButton::clicked, this, guarded(&TWUEGraphForm::PdksListClick));
    connect(Irrigation, &QCheckBox::toggled, this, guarded(&TWUEGraphForm::GrabData));
}

TWUEGraphForm::~TWUEGraphForm()
{
    Areas->ClearAndFree();
}

void TWUEGraphForm::YearListChange()
{
    Areas->ClearAndFree();
    PdksList->setText(QStringLiteral("Select %1 Areas").arg(YearList->currentText()));
    GrabData();
}

void TWUEGraphForm::PdksListClick()
{
    Areas->ClearAndFree();
    QString season = YearList->currentText();
    PdkSelector::SelectAreas(season, false, *Areas, 0);
    GrabData();
}

void TWUEGraphForm::QryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    if (Areas->Count() > 0)
        Accept = AreaKeys.contains(Text(*DataSet, "CropCode") + Text(*DataSet, "Farm") + Text(*DataSet, "Pdk"));
}

void TWUEGraphForm::GrabData()
{
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([this] {
        Qry->Close();
        Qry->SetFiltered(false);
        Global::EndBusyCursor();
        Chart1->update();
    });
    const QString season = YearList->currentText();
    AreaKeys.clear();
    for (int i = 0; i < Areas->Count(); ++i)
        AreaKeys << Areas->Items(i)->CropCode + Areas->Items(i)->Farm + Areas->Items(i)->Pdk;
    const QString axis = WUEGraphs::ComparisonAxisTitle(Mode);
    TChart &chart = Chart();
    chart.LeftAxis().Title = axis;
    QString title = axis + QLatin1Char(' ') +
                    (Areas->Count() > 0 ? QStringLiteral("%1 Selected Areas").arg(Areas->Count())
                                        : QStringLiteral("ALL AREAS for the year : ")) +
                    QStringLiteral("  ") + season;
    if (Irrigation->isChecked())
        title += QStringLiteral("  (Incl. Applied Irrigation Water)");
    chart.Title = {title};
    if (Mode == 1)
        chart.Title << QStringLiteral(
            "(Please Note : Crop Insurance,Other Costs and Other Income values are not included in Net figure.)");
    Series1->Clear();
    Qry->Close();
    Qry->SetSQL(WUEGraphs::ComparisonSQL(season));
    Qry->SetFiltered(Areas->Count() > 0);
    Qry->Open();
    const WUEGraphs::TMeasures measures = WUEGraphs::Measures(Units::UseMetricUnits);
    for (Qry->First(); !Qry->Eof(); Qry->Next())
        Series1->AddY(WUEGraphs::ComparisonValue(*Qry, Mode, Irrigation->isChecked(), measures),
                      Text(*Qry, "Pdk") + QLatin1Char(':') + Text(*Qry, "Crop") + QLatin1Char('/') +
                          Text(*Qry, "Variety"));
}

namespace WUEGraph {

void ShowWUEComparisonGraph(int Mode)
{
    TWUEGraphForm form(Mode);
    form.Filling = true;
    Formulae::FillYears(form.YearList);
    if (form.YearList->count() > 0)
        form.YearList->setCurrentIndex(0);
    form.Filling = false;
    form.YearListChange();
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowWUEComparisonGraph"),
                                       [](int Mode) { ShowWUEComparisonGraph(Mode); });
}

} // namespace WUEGraph
