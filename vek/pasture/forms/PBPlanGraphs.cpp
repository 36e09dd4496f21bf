/*
 * Draws two modal charts from the plan in memory. TfmPBPlanGraph supplies the paddock and demand
 * choices, and each derived form creates its series in its constructor and fills them in
 * RefreshGraph. A change of choice calls RefreshGraph again, which clears the series and reads the
 * model anew for each plan period. The constructors do not draw, so the Show functions call
 * RefreshGraph once before the form opens.
 */
#include "vek/pasture/forms/PBPlanGraphs.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/charts/Chart.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Terminology.h"
#include "vek/pasture/PBGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace PB_Classes;

namespace {

// Rounds to one decimal, halves away from zero: 12.34 becomes 123.4, then 123, then 12.3, while
// -0.25 becomes -0.3. It serves the plotted points only; sums are taken from unrounded values.
double OneDecimal(TCurrency Value)
{
    return std::round(Value.ToDouble() * 10) / 10;
}

QString PeriodLabel(TDateTime Date)
{
    return SysUtils::FormatDateTime(QStringLiteral("mmmm yyyy"), Date);
}

} // namespace

// ---- TfmPBPlanGraph

TfmPBPlanGraph::TfmPBPlanGraph(TMasterObj *Master, QWidget *Parent) : TGraphForm(Parent), Master(Master)
{
    HelpButton->hide();
    // The cast is unchecked, so Panel2 must already have a horizontal box layout when this
    // constructor runs.
    auto *layout = static_cast<QHBoxLayout *>(Panel2->layout());
    auto *label = new QLabel(QStringLiteral("Paddock"), Panel2);
    cbxPaddock = new QComboBox(Panel2);
    cbxPaddock->setObjectName(QStringLiteral("cbxPaddock"));
    label->setBuddy(cbxPaddock);
    QString plural = Global::FarmPaddockTermsCapitalised().PaddockPlural;
    if (plural.isEmpty())
        plural = QStringLiteral("Paddocks");
    // The entry for all paddocks has to stay first, as both ChosenPaddock and the visibility of
    // rgDemand recognise it by index 0. The entries after it carry their PdkID as data.
    cbxPaddock->addItem(QStringLiteral("All %1").arg(plural), 0);
    for (int i = 0; i < Master->Paddocks.Count(); ++i) {
        const TPaddockObj *p = Master->Paddocks.GetItem(i);
        cbxPaddock->addItem(QStringLiteral("%1 : %2").arg(p->Farm, p->Pdk), p->PdkID);
    }
    rgDemand = new QGroupBox(QStringLiteral("Feed Demand Graph"), Panel2);
    rgDemand->setObjectName(QStringLiteral("rgDemand"));
    auto *radios = new QHBoxLayout(rgDemand);
    rbTotalDemand = new QRadioButton(QStringLiteral("Total Demand"), rgDemand);
    rbTotalDemand->setObjectName(QStringLiteral("rbTotalDemand"));
    rbAllocatedDemand = new QRadioButton(QStringLiteral("Allocated Demand Only"), rgDemand);
    rbAllocatedDemand->setObjectName(QStringLiteral("rbAllocatedDemand"));
    rbTotalDemand->setChecked(true);
    radios->addWidget(rbTotalDemand);
    radios->addWidget(rbAllocatedDemand);
    layout->insertWidget(0, label);
    layout->insertWidget(1, cbxPaddock);
    layout->insertWidget(2, rgDemand);
    // Connected only after the list is filled, because adding the first entry changes the current
    // index and would call RefreshGraph here, where it is still pure virtual and no series exist.
    connect(cbxPaddock, &QComboBox::currentIndexChanged, this, [this](int Index) {
        AppHooks::Guarded([&] {
            // The demand choice matters only for all paddocks, since both RefreshGraph methods
            // test for a chosen paddock first. It is hidden, not reset, so it applies again on
            // return to the first entry.
            rgDemand->setVisible(Index == 0);
            RefreshGraph();
        });
    });
    // The two radio buttons share a group box and exclude each other, so one button's signal
    // covers both directions and redraws once per change.
    connect(rbAllocatedDemand, &QRadioButton::toggled, this, [this] { AppHooks::Guarded([&] { RefreshGraph(); }); });
    Chart().View3D = false;
}

// Looks the paddock up by its ID on each call instead of keeping a pointer, so a paddock that has
// left the model is not reached through a stale address. Index 0 and an empty selection (-1) both
// give nullptr.
TPaddockObj *TfmPBPlanGraph::ChosenPaddock() const
{
    if (cbxPaddock->currentIndex() <= 0)
        return nullptr;
    return Master->Paddocks.GetItem(Master->Paddocks.IndexOfPaddock(cbxPaddock->currentData().toInt()));
}

bool TfmPBPlanGraph::AllocatedOnly() const
{
    return rbAllocatedDemand->isChecked();
}

void TfmPBPlanGraph::SetTitles(const QString &Name)
{
    Chart().Title = QStringList{Name, PB_Globals::BudgetInfo().BudgetName, cbxPaddock->currentText()};
}

// ---- TfmSupplyDemandGraph

TfmSupplyDemandGraph::TfmSupplyDemandGraph(TMasterObj *Master, QWidget *Parent) : TfmPBPlanGraph(Master, Parent)
{
    setObjectName(QStringLiteral("fmSupplyDemandGraph"));
    setWindowTitle(QStringLiteral("Feed Supply vs Demand"));
    TChart &chart = Chart();
    chart.MultiBar = mbStacked;
    chart.BottomAxis().Scale = asCategory;
    chart.LeftAxis().Title =
        QStringLiteral("kg Dry Matter / ") + Global::GetAreaUnitShortName() + QStringLiteral(" / Day");
    chart.RightAxis().Title = QStringLiteral("% Utilisation");
    // The right axis is held at 0 to 100 for percentages and does not follow the data, unlike the
    // left axis, which carries the quantities.
    chart.RightAxis().AutomaticMinimum = false;
    chart.RightAxis().AutomaticMaximum = false;
    chart.RightAxis().Minimum = 0;
    chart.RightAxis().Maximum = 100;
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Growth");
    Series4 = chart.Add<TBarSeries>(QStringLiteral("Series4"));
    Series4->Title = QStringLiteral("Fertiliser");
    Series4->Color = Qt::yellow;
    Series5 = chart.Add<TBarSeries>(QStringLiteral("Series5"));
    Series5->Title = QStringLiteral("Feed");
    Series5->Color = Qt::blue;
    Series3 = chart.Add<TBarSeries>(QStringLiteral("Series3"));
    Series3->Title = QStringLiteral("Residual");
    Series3->Color = Qt::red;
    Series3->BrushStyle = Qt::DiagCrossPattern;
    // This series receives no points in RefreshGraph. It stands for the utilisation in the legend,
    // where its title carries the average.
    Series6 = chart.Add<TBarSeries>(QStringLiteral("Series6"));
    Series6->Title = QStringLiteral("% Utilisation");
    Series6->Color = Qt::green;
    Series6->VerticalAxis = apRight;
    Series2 = chart.Add<TLineSeries>(QStringLiteral("Series2"));
    Series2->Title = QStringLiteral("Demand");
    Series2->PenWidth = 3;
    Series2->PointersVisible = true;
    cbUtilisation = new QCheckBox(QStringLiteral("Show Utilisation"), Panel2);
    cbUtilisation->setObjectName(QStringLiteral("cbUtilisation"));
    cbUtilisation->setChecked(true);
    // Position 3 follows the label, the paddock list and the demand box, which the base
    // constructor put at 0 to 2.
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(3, cbUtilisation);
    // Connected after setChecked, so ticking the box at the start does not trigger a redraw.
    connect(cbUtilisation, &QCheckBox::toggled, this, [this] { AppHooks::Guarded([&] { RefreshGraph(); }); });
}

// Demand 30 against supply 80 gives 37.5. When supply is zero, equal to demand or below it, the
// text is a fixed 100%, which also keeps the division away from a zero divisor.
QString TfmSupplyDemandGraph::UtilisationTitle(double TotalDemand, double TotalSupply)
{
    if (TotalSupply > 0 && TotalSupply > TotalDemand)
        return QStringLiteral("%Utilisation (Average = ") + QString::asprintf("%2.1f", TotalDemand / TotalSupply * 100) +
               QStringLiteral("%)");
    return QStringLiteral("%Utilisation (Average = 100%)");
}

void TfmSupplyDemandGraph::RefreshGraph()
{
    SetTitles(QStringLiteral("Feed Supply vs Demand"));
    for (TChartSeries *s : std::initializer_list<TChartSeries *>{Series1, Series2, Series3, Series4, Series5, Series6})
        s->Clear();
    Series6->ShowInLegend = cbUtilisation->isChecked();
    double totalDemand = 0, totalSupply = 0;
    // The three cases below differ in where supply and demand come from: one paddock, the
    // allocated demand over the paddocks, or the intake of the whole plan. Each of them sets
    // available, demand and the four parts that become bars.
    const TPaddockObj *paddock = ChosenPaddock();
    const TCurrency area = Master->Paddocks.GetTotalArea();
    for (TDateTime p : PB_Globals::PlanPeriods()) {
        TCurrency pgr, opening, nresponse, feed, available, demand;
        if (paddock) {
            available = paddock->GetFeedOnOffer(p, true, &pgr, &opening, &nresponse, &feed);
            demand = paddock->GetDemand(p);
        } else if (AllocatedOnly()) {
            demand = Master->GetAllocatedDemand(p);
            available = Master->GetPaddockFeedOnOffer(p, &pgr, &opening, &nresponse, &feed);
        } else {
            // Total intake is spread over the whole area to match the per-area axis. A plan
            // without area shows zero demand instead of dividing by zero.
            demand = area.IsZero() ? TCurrency() : Master->Budgets.GetTotalIntake(p) / area;
            available = Master->GetFarmFeedOnOffer(p, true, &pgr, &opening, &nresponse, &feed);
        }
        // Negative growth eats into what was carried over.
        if (pgr.Units() < 0) {
            // An opening of 20 with growth -5 is drawn as residual 15 and growth 0; an opening of
            // 3 ends at 0, not -2. Only the bars change, as available was fetched before this
            // step.
            opening = std::max(opening + pgr, TCurrency());
            pgr = TCurrency();
        }
        const QString label = PeriodLabel(p);
        Series1->AddY(OneDecimal(pgr), label);
        Series4->AddY(OneDecimal(nresponse), label);
        Series5->AddY(OneDecimal(feed), label);
        Series3->AddY(OneDecimal(opening), label);
        Series2->AddY(OneDecimal(demand), label);
        // The average is the ratio of the sums, not the mean of the periods' ratios: demand 10 of
        // 20 and 30 of 80 gives 40 of 100, so 40%, where the mean would be 43.75%.
        totalDemand += demand.ToDouble();
        totalSupply += available.ToDouble();
    }
    // The title can keep an old figure while the box is clear, because the series is then out of
    // the legend. Ticking the box runs this method again and renews it.
    if (cbUtilisation->isChecked())
        Series6->Title = UtilisationTitle(totalDemand, totalSupply);
    Chart1->update();
}

// ---- TfmPastureCoverGraph

TfmPastureCoverGraph::TfmPastureCoverGraph(TMasterObj *Master, QWidget *Parent) : TfmPBPlanGraph(Master, Parent)
{
    setObjectName(QStringLiteral("fmPastureCoverGraph"));
    setWindowTitle(QStringLiteral("Budgeted Feed on Offer"));
    setMinimumSize(761, 478);
    TChart &chart = Chart();
    chart.BottomAxis().Scale = asCategory;
    Series1 = chart.Add<TLineSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Feed on Offer");
    Series1->PenWidth = 3;
    Series1->PointersVisible = true;
    Series2 = chart.Add<TLineSeries>(QStringLiteral("Series2"));
    Series2->Title = QStringLiteral("Monthly Residual");
    Series2->PenWidth = 3;
    chkMarks = new QCheckBox(QStringLiteral("Show Exact &Values"), Panel2);
    chkMarks->setObjectName(QStringLiteral("chkMarks"));
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(3, chkMarks);
    // Touches Series1 and Chart1, so both series must exist before the stored setting is applied:
    // setChecked can call this handler while the constructor is still running.
    connect(chkMarks, &QCheckBox::toggled, this, [this](bool On) {
        Series1->MarksVisible = On;
        Chart1->update();
    });
    chkMarks->setChecked(ConfigFiler::GetConfigBoolean(1, QStringLiteral("PB_GraphPC_Marks"), false));
    // Set directly as well, because the box emits no signal when the stored value is false and so
    // equal to its initial state.
    Series1->MarksVisible = chkMarks->isChecked();
}

// The box is a child widget and is deleted later, by the QWidget base, so it can still be read
// here. The setting is stored however the form was closed.
TfmPastureCoverGraph::~TfmPastureCoverGraph()
{
    ConfigFiler::SetConfigBoolean(1, QStringLiteral("PB_GraphPC_Marks"), chkMarks->isChecked());
}

void TfmPastureCoverGraph::RefreshGraph()
{
    SetTitles(QStringLiteral("Budgeted Feed on Offer"));
    Series1->Clear();
    Series2->Clear();
    const TPaddockObj *paddock = ChosenPaddock();
    // The plan has a single residual value, repeated for each period, so the second line runs
    // level across the chart as a mark to compare the cover with.
    const TCurrency residual = PB_Globals::BudgetInfo().ResidualCover;
    for (TDateTime p : PB_Globals::PlanPeriods()) {
        // A chosen paddock takes precedence over the demand choice. For all paddocks, the
        // allocated choice takes the pasture cover and the total choice the period surplus.
        const TCurrency cover = paddock         ? paddock->GetPastureCover(p)
                                : AllocatedOnly() ? Master->GetPastureCover(p)
                                                  : Master->GetPeriodSurplus(p);
        Series1->AddY(OneDecimal(cover), PeriodLabel(p));
        Series2->AddY(OneDecimal(residual), PeriodLabel(p));
    }
    Chart1->update();
}

namespace PB_PlanGraphs {

void ShowSupplyDemandGraph(TMasterObj *Master)
{
    // The form lives on the stack for the length of the modal call, so Master has to outlive only
    // this function.
    TfmSupplyDemandGraph form(Master, QApplication::activeWindow());
    form.RefreshGraph();
    KeyForms::ShowModal(&form);
}

void ShowPastureCoverGraph(TMasterObj *Master)
{
    TfmPastureCoverGraph form(Master, QApplication::activeWindow());
    form.RefreshGraph();
    KeyForms::ShowModal(&form);
}

} // namespace PB_PlanGraphs
