/*
 * Draws irrigation as monthly bars with the summed application in the chart title, in one of two
 * modes. In area mode the season combo fills the area combo, and a change in either redraws the
 * Actual series. In budget mode, which a PABRID above 0 selects, the combos are hidden and a
 * Budget series stands beside Actual. FillSeries serves both: it builds a condition, lets
 * AddMonths run the monthly query into a series and writes the totals. Filling is the shared flag
 * that holds back the combo signals while a list is loaded by code, and the budget fields must be
 * set before FillSeries runs.
 */
#include "vek/reports/forms/IrriGraph.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/reports/GraphChooser.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>

namespace {

// The monthly sums of the irrigation records of the condition.
QString MonthlySQL(const QString &Where)
{
    const QString y = dbUtil::Quote(QStringLiteral("yyyy")), m = dbUtil::Quote(QStringLiteral("m"));
    // Where is spliced straight after the table name, so it has to bring its own WHERE keyword.
    // Grouping by year as well as month keeps January of two years apart when a season crosses the
    // new year, and the ordering puts the bars in calendar order.
    return QStringLiteral("SELECT DatePart(") + y + QStringLiteral(", TheDate) AS JobYear,") + QStringLiteral("DatePart(") +
           m + QStringLiteral(", TheDate) AS MonthNum, Sum(AppRate) AS SumAppRate ") + QStringLiteral("FROM IrriRecs ") +
           Where + QStringLiteral(" GROUP BY DatePart(") + y + QStringLiteral(", TheDate), DatePart(") + m +
           QStringLiteral(", TheDate) ") + QStringLiteral(" ORDER BY DatePart(") + y + QStringLiteral(", TheDate), DatePart(") +
           m + QStringLiteral(", TheDate)");
}

// Bars of the monthly sums, labelled "Mmm 'yy"; the total returned.
double AddMonths(TBarSeries *Series, const QString &SQL)
{
    double total = 0;
    // A month without records yields no row and so no bar: the categories can go from Mar '24
    // straight to Jul '24.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int year = q->FieldByName(QStringLiteral("JobYear"))->AsInteger();
        const int month = q->FieldByName(QStringLiteral("MonthNum"))->AsInteger();
        const double sum = q->FieldByName(QStringLiteral("SumAppRate"))->AsFloat();
        // Month names are English whatever the user's locale. The year is cut to two digits and
        // padded, so March 2005 reads Mar '05 and not Mar '5.
        Series->AddY(sum, QLocale(QLocale::English).monthName(month, QLocale::ShortFormat) + QStringLiteral(" '") +
                              QString::number(year % 100).rightJustified(2, QLatin1Char('0')));
        total += sum;
    }
    return total;
}

QString Amount(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.###"), Value);
}

} // namespace

// Builds the combos, axes and series but loads no data; the Show functions below fill the season
// list or set the budget fields and then draw.
TIrriGraphsForm::TIrriGraphsForm(int Kind, QWidget *Parent) : TGraphForm(Parent), Kind(Kind)
{
    setObjectName(QStringLiteral("IrriGraphsForm"));
    setWindowTitle(QStringLiteral("Irrigation Records Graph"));
    // The cast is unchecked, so Panel2 must already have a QHBoxLayout when the base constructor
    // returns.
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    YearList = new QComboBox(Panel2);
    YearList->setObjectName(QStringLiteral("YearList"));
    cbAreas = new QComboBox(Panel2);
    cbAreas->setObjectName(QStringLiteral("cbAreas"));
    cbAreas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Positions 0 to 2 put the combos and the stretch ahead of whatever the panel already holds.
    bar->insertWidget(0, YearList);
    bar->insertWidget(1, cbAreas);
    bar->insertStretch(2);
    TChart &chart = Chart();
    chart.LeftAxis().Title = QStringLiteral("Total Application Rate (%1)").arg(Global::GetRainUnitShortNameDot());
    chart.BottomAxis().Scale = asCategory;
    Budget = chart.Add<TBarSeries>(QStringLiteral("Budget"));
    Budget->Title = QStringLiteral("Budget");
    Actual = chart.Add<TBarSeries>(QStringLiteral("Actual"));
    Actual->Title = QStringLiteral("Actual");
    // Only the budget graph compares two series: it shows the legend and its budget.
    chart.LegendVisible = false;
    Budget->ShowInLegend = false;
    // Filling is read when the signal arrives, not when the connection is made, so one connection
    // serves the whole life of the form.
    const auto guarded = [this](void (TIrriGraphsForm::*Handler)()) {
        return [this, Handler] {
            if (!Filling)
                AppHooks::Guarded([&] { (this->*Handler)(); });
        };
    };
    connect(YearList, &QComboBox::currentIndexChanged, this, guarded(&TIrriGraphsForm::YearListChange));
    connect(cbAreas, &QComboBox::currentIndexChanged, this, guarded(&TIrriGraphsForm::FillSeries));
}

// Frees the objects behind the area entries while the combo still exists; as a child widget it is
// destroyed later, by the base class.
TIrriGraphsForm::~TIrriGraphsForm()
{
    dBLists::FreeAreaInfoObjects(cbAreas);
}

// Null when nothing is chosen, when the entry's object is no longer live or when it is not a
// TAreaInfo.
TAreaInfo *TIrriGraphsForm::SelectedArea() const
{
    if (cbAreas->currentIndex() < 0)
        return nullptr;
    auto *object = static_cast<TListObject *>(Global::ItemObject(cbAreas, cbAreas->currentIndex()));
    // IsLive has to come first: dynamic_cast reads the object itself, which must not happen once
    // it has been freed.
    return TListObject::IsLive(object) ? dynamic_cast<TAreaInfo *>(object) : nullptr;
}

void TIrriGraphsForm::YearListChange()
{
    if (YearList->currentIndex() < 0)
        return;
    // Loading the areas and selecting the first one both change the combo's index, and each change
    // would redraw. The flag suppresses that, the scope guard lowers it even when a fill throws,
    // and the single redraw follows the block.
    Filling = true;
    {
        const auto restore = qScopeGuard([this] { Filling = false; });
        if (Kind == 1)
            // Entries name the paddock and farm: the crop and variety alone do not tell the areas apart.
            dBLists::FillAreasEx(cbAreas, dBLists::faPdkFarmTexts, YearList->currentText(), QString(), 0, -999);
        else
            dBLists::FillPdkYear(cbAreas, YearList->currentText());
        cbAreas->setCurrentIndex(cbAreas->count() > 0 ? 0 : -1);
    }
    FillSeries();
}

void TIrriGraphsForm::FillSeries()
{
    Global::BeginBusyCursor();
    TChart &chart = Chart();
    Actual->Clear();
    const bool budget = PABRID > 0;
    if (budget)
        Budget->Clear();
    chart.Title = {windowTitle()};
    // In budget mode area stays null and must not be read.
    const TAreaInfo *area = budget ? nullptr : SelectedArea();
    if (!budget && !area) {
        chart.Title << QStringLiteral("** ") + QStringLiteral("No Area Selected") + QStringLiteral("**");
        Global::ResetBusyCursor();
        Chart1->update();
        return;
    }
    // Drops the last character of the axis unit, so "mm." becomes "mm" beside the totals.
    const QString unit = Global::GetRainUnitShortNameDot().chopped(1);
    double actual = 0, budgeted = 0;
    // Runs on leaving the function, when both sums are known, and also when a query throws, so the
    // cursor is reset either way. It is set up after the early return above, which does its own
    // clean-up.
    const auto last = qScopeGuard([&] {
        chart.Title << (budget ? QStringLiteral("Total Application Rate for Season : %1 %2").arg(
                                     QStringLiteral("Budget ") + Amount(budgeted) + QLatin1Char(' ') + unit,
                                     QStringLiteral(" / Actual ") + Amount(actual) + QLatin1Char(' ') + unit)
                               : QStringLiteral("Total Application Rate for Season : %1 %2")
                                     .arg(Amount(actual) + QLatin1Char(' ') + unit, QString()));
        Global::ResetBusyCursor();
        Chart1->update();
    });
    QString where;
    if (budget) {
        QString pdk, farm;
        int farmID = 0;
        dBLists::GetPdkFarmDetails(PdkID, pdk, farm, farmID);
        chart.Title[0] = QStringLiteral("Irrigation Records for Budget : %1").arg(BudgetName);
        chart.Title << QStringLiteral("Area : %1 : %2").arg(farm, pdk);
        where = Global::GetPdkYearWhereClause(PdkID, BudgetSeason, true);
    } else {
        const QString word = Kind == 1 ? QStringLiteral("Crop") : Global::FarmPaddockTerms().Paddock;
        chart.Title[0] = QStringLiteral("%1 Irrigation Records for Season : %2").arg(word, YearList->currentText());
        QString size;
        if (Kind == 1)
            size = AreaInfo::GetAreaInfoVarietyName(*const_cast<TAreaInfo *>(area)).trimmed() + QStringLiteral(" (") +
                   SysUtils::FormatFloat(QStringLiteral("########0.###"), area->CropArea) +
                   Global::GetAreaUnitShortName() + QLatin1Char(')');
        else
            size = QStringLiteral("(") + Amount(area->AArea) + Global::GetAreaUnitShortName() + QLatin1Char(')');
        chart.Title << QStringLiteral("Area : %1 : %2").arg(area->Farm, area->Pdk) + QLatin1Char(' ') + size;
        where = Global::GetPdkYearCropWhereClause(area->PdkID, YearList->currentText(), area->CropCode, true);
    }
    // The extra condition is bracketed so that an OR inside it cannot loosen the paddock and
    // season terms it is joined to.
    actual = AddMonths(Actual, MonthlySQL(where + QStringLiteral(" AND (") +
                                          PABR::BuildPABRIDWhere(0, false, QStringLiteral("IrriRecs")) +
                                          QStringLiteral(") ")));
    if (budget)
        budgeted = AddMonths(Budget, MonthlySQL(PABR::BuildPABRIDPdkIDYearWhere(PABRID, PdkID, BudgetSeason, true)));
}

namespace IrriGraph {

void ShowIrrigationGraph(int Kind)
{
    Global::BeginBusyCursor();
    TIrriGraphsForm form(Kind);
    bool any = false;
    {
        // The inner block ends before the dialog opens, so this busy cursor is lowered before the
        // user works with the graph.
        const auto lower = qScopeGuard([] { Global::EndBusyCursor(); });
        // Filling stays raised while the seasons are loaded and the first is selected;
        // YearListChange is then called once by hand. Without any season the dialog is not shown.
        form.Filling = true;
        Formulae::FillYears(form.YearList);
        any = form.YearList->count() > 0;
        if (any)
            form.YearList->setCurrentIndex(0);
        form.Filling = false;
        if (any)
            form.YearListChange();
    }
    if (any)
        KeyForms::ShowModal(&form);
}

void ShowBudgetIrrigationGraph(int PABRID, int PdkID)
{
    // The Kind of 0 has no effect on the drawing, since FillSeries reads Kind only outside budget
    // mode.
    TIrriGraphsForm form(0);
    form.PABRID = PABRID;
    form.PdkID = PdkID;
    const QString where = PABR::BuildPABRIDWhere(PABRID);
    form.BudgetName = PABR::GetPABRValue(QStringLiteral("PABRName"), where, QStringLiteral("Unknown"), true).toString();
    form.BudgetSeason = PABR::GetPABRValue(QStringLiteral("Season"), where, QStringLiteral("Unknown"), true).toString();
    form.YearList->hide();
    form.cbAreas->hide();
    form.Chart().LegendVisible = true;
    form.Budget->ShowInLegend = true;
    form.FillSeries();
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowIrrigationGraph"), [](int Kind) { ShowIrrigationGraph(Kind); });
}

} // namespace IrriGraph
