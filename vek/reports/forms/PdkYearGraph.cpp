/*
 * A pie chart shows the income and spending of a season's paddocks or cropped areas, or how a
 * season's area was used. A new season or a new choice of areas leads to LoadAndDraw, which sets
 * the keys of the wanted areas, opens the query under a record filter and passes the records to
 * DrawMoneyChart; area usage skips the query and takes its slices ready made. Areas owns the
 * chosen areas while cbPdkList keeps plain pointers to them, so the two must be emptied together.
 * FQuiet silences the controls while code changes them. The functions at the end set the form up
 * and show it modally.
 */
#include "vek/reports/forms/PdkYearGraph.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/PdkYearGraphs.h"
#include "vek/reports/forms/PdkSelector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>

// Extends the base form's toolbar and chart, and prepares a query that each draw opens and closes.
// Signals are connected last, so building the controls triggers no drawing.
TPdkYearGraphForm::TPdkYearGraphForm(QWidget *Parent) : TGraphForm(Parent), Areas(std::make_unique<TAreaList>())
{
    setObjectName(QStringLiteral("PdkYearGraphForm"));
    setWindowTitle(QStringLiteral("Paddock-Season Graph"));
    // The cast is unchecked and relies on Panel2 being laid out by a QHBoxLayout. Inserting at
    // positions 0 to 3 puts the new controls and the stretch ahead of what the base form placed
    // there.
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    YearList = new QComboBox(Panel2);
    YearList->setObjectName(QStringLiteral("YearList"));
    YearList->setToolTip(QStringLiteral("Select Season"));
    PdksList = new QPushButton(QStringLiteral("Select Paddocks"), Panel2);
    PdksList->setObjectName(QStringLiteral("PdksList"));
    cbPdkList = new QComboBox(Panel2);
    cbPdkList->setObjectName(QStringLiteral("cbPdkList"));
    cbPdkList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbPdkList->hide();
    bar->insertWidget(0, YearList);
    bar->insertWidget(1, PdksList);
    bar->insertWidget(2, cbPdkList);
    bar->insertStretch(3);
    Rotater->show();

    Series1 = Chart().Add<TPieSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Income");
    Series1->MarkStyle = msLabelPercent;
    Series1->LegendValues = true;
    Series1->StartAngle = 25;
    Chart().LegendAlign = laRight;
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    // The currency text is captured by value when the form is built. With "$" and the usual
    // separators, 1234.5 is shown as "$1,234.50".
    Series1->ValueText = [currency](double V) -> QString { return currency + SysUtils::FormatFloat(QStringLiteral("#,##0.00"), V); };

    Qry = std::make_unique<TovQuery>();
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { QryFilterRecord(DataSet, Accept); };

    // FQuiet is tested when the signal arrives, not when it is connected, so one flag mutes these
    // three handlers for as long as code needs. Exceptions are kept inside AppHooks::Guarded
    // instead of passing through Qt.
    auto guarded = [this](void (TPdkYearGraphForm::*Handler)()) {
        return [this, Handler] {
            if (!FQuiet)
                AppHooks::Guarded([&] { (this->*Handler)(); });
        };
    };
    connect(YearList, &QComboBox::currentIndexChanged, this, guarded(&TPdkYearGraphForm::YearListChange));
    connect(cbPdkList, &QComboBox::currentIndexChanged, this, guarded(&TPdkYearGraphForm::cbPdkListChange));
    connect(PdksList, &QPushButton::clicked, this, guarded(&TPdkYearGraphForm::PdksListClick));
}

// The areas are freed explicitly, as they are wherever this form empties the list.
TPdkYearGraphForm::~TPdkYearGraphForm()
{
    Areas->ClearAndFree();
}

// Chooses the first entry, or no entry in an empty combo, without starting the change handler; the
// caller draws afterwards. FQuiet ends up false whatever it was before, so this must not be called
// inside a longer quiet stretch.
void TPdkYearGraphForm::SelectFirstQuietly(QComboBox *Combo)
{
    FQuiet = true;
    const auto restore = qScopeGuard([this] { FQuiet = false; });
    Combo->setCurrentIndex(Combo->count() > 0 ? 0 : -1);
}

void TPdkYearGraphForm::RotaterChange()
{
    TGraphForm::RotaterChange();
    Chart().Rotation = Rotater->value();
    Chart1->update();
}

// Chosen areas belong to one season, so a new season drops them and starts again with the whole
// season. For area usage the method ends early, as that graph has no choice of areas.
void TPdkYearGraphForm::YearListChange()
{
    const QString season = YearList->currentText();
    if (IsAreaUsage) {
        Chart().Title = {QStringLiteral("Area Usage for Season") + QStringLiteral(": ") + season};
        DrawAreaUsage(season);
        return;
    }
    Areas->ClearAndFree();
    // Clearing the combo signals an index change, which would start an extra draw. It also removes
    // the pointers to the areas just freed.
    FQuiet = true;
    cbPdkList->clear();
    FQuiet = false;
    cbPdkList->hide();
    SingleAreaPicked = false;
    PdksList->setText(QStringLiteral("Select %1 Areas").arg(season));
    LoadAndDraw();
}

// Replaces the choice of areas through the paddock selector. The list is emptied beforehand, so a
// cancelled dialog leaves no areas and the graph falls back to the whole season. The season goes
// in as a copy, and a fixed one, so the drop-down is not affected.
void TPdkYearGraphForm::PdksListClick()
{
    Areas->ClearAndFree();
    AreaKeys.clear();
    QString season = YearList->currentText();
    PdkSelector::SelectAreas(season, ByPaddock, *Areas, 0);
    FQuiet = true;
    cbPdkList->clear();
    FQuiet = false;
    if (Areas->Count() == 0) {
        cbPdkList->addItem(QStringLiteral("All Areas for %1 season").arg(YearList->currentText()));
        cbPdkList->hide();
    } else {
        // Row 0 stands for all chosen areas together, and row i + 1 for Areas item i. LoadAndDraw
        // depends on this order.
        cbPdkList->addItem(QStringLiteral("All Selected Areas for %1 season.").arg(YearList->currentText()));
        for (int i = 0; i < Areas->Count(); ++i) {
            TAreaInfo *area = Areas->Items(i);
            QString text = area->Pdk + QStringLiteral(": ") + area->Farm;
            if (!ByPaddock)
                text += QLatin1Char(' ') + AreaInfo::GetAreaInfoCropName(*area) + QLatin1Char('/') +
                        AreaInfo::GetAreaInfoVarietyName(*area);
            // The row carries a pointer to the area without owning it, valid until Areas is next
            // emptied.
            cbPdkList->addItem(text, QVariant::fromValue<void *>(area));
        }
        cbPdkList->show();
    }
    SelectFirstQuietly(cbPdkList);
    LoadAndDraw();
}

void TPdkYearGraphForm::cbPdkListChange()
{
    LoadAndDraw();
}

// Runs for the records the query reads. With no chosen areas Accept is left as it came; otherwise
// a record passes if its key is among AreaKeys. The key must be built from the same parts as in
// LoadAndDraw or nothing would match. A field absent from the result counts as empty text.
void TPdkYearGraphForm::QryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    if (Areas->Count() == 0)
        return;
    auto text = [DataSet](const char *Name) {
        TField *field = DataSet->FindField(QLatin1String(Name));
        return field ? field->AsString() : QString();
    };
    Accept = AreaKeys.contains(PdkYearGraphs::AreaKey(ByPaddock, text("CropCode"), text("Farm"), text("Pdk")));
}

// Turns the state of the controls into one drawing. With three chosen areas, row 0 gives three
// keys and the title "3 Selected Areas (2024)", while row 2 gives one key and that row's text as
// title. An empty combo has index -1 and is treated like row 0.
void TPdkYearGraphForm::LoadAndDraw()
{
    const QString season = YearList->currentText();
    const QString sql = PdkYearGraphs::SeasonSQL(ByPaddock, IsBudget, season);
    const int picked = cbPdkList->currentIndex();
    SingleAreaPicked = picked > 0;
    AreaKeys.clear();
    auto key = [this](const TAreaInfo &A) { return PdkYearGraphs::AreaKey(ByPaddock, A.CropCode, A.Farm, A.Pdk); };
    if (SingleAreaPicked) {
        if (auto *area = static_cast<TAreaInfo *>(cbPdkList->itemData(picked).value<void *>()))
            AreaKeys << key(*area);
    } else {
        for (int i = 0; i < Areas->Count(); ++i)
            AreaKeys << key(*Areas->Items(i));
    }
    // The keys have to be complete before Open, because the filter reads them as records are
    // fetched. The query is closed first so that the new statement replaces the old one.
    Qry->Close();
    Qry->SetFiltered(true);
    Qry->SetSQL(sql);
    Qry->Open();
    QString title;
    if (SingleAreaPicked)
        title = cbPdkList->currentText();
    else if (Areas->Count() > 0)
        title = QStringLiteral("%1 Selected Areas").arg(Areas->Count());
    else
        title = QStringLiteral("All Areas");
    DrawMoneyChart(title + QStringLiteral(" (") + season + QLatin1Char(')'));
    Qry->Close();
}

// Needs Qry open and positions it at the first record itself. Records are added up before any
// slice is made, since slices and title come from the totals. For a single picked area the first
// accepted record is enough and the loop stops there.
void TPdkYearGraphForm::DrawMoneyChart(const QString &Title)
{
    Series1->Clear();
    PdkYearGraphs::TMoneyTotals totals;
    for (Qry->First(); !Qry->Eof(); Qry->Next()) {
        totals.Add(*Qry, ByPaddock);
        if (SingleAreaPicked)
            break;
    }
    for (const PdkYearGraphs::TSlice &slice : PdkYearGraphs::MoneySlices(totals, ByPaddock))
        Series1->AddY(slice.Value, slice.Label);
    Chart().Title = PdkYearGraphs::MoneyTitle(totals, Title);
    Chart1->update();
}

// Clears the old slices even when there is no season, so the chart is then left empty instead of
// showing earlier figures.
void TPdkYearGraphForm::DrawAreaUsage(const QString &Season)
{
    Series1->Clear();
    if (YearList->count() > 0)
        for (const PdkYearGraphs::TSlice &slice : PdkYearGraphs::AreaUsage(Season))
            Series1->AddY(slice.Value, slice.Label);
    Chart1->update();
}

namespace PdkYearGraph {

namespace {

// ByPaddock must be set before the first draw, as the statement, the area keys and the slices
// depend on it. The first year is chosen quietly and YearListChange called directly, so a draw
// takes place even if that year was already current.
void ShowIncomeGraph(bool ByPaddock)
{
    BrowseSupport::OpenDatabases();
    TPdkYearGraphForm form;
    form.ByPaddock = ByPaddock;
    if (!ByPaddock)
        form.setWindowTitle(QStringLiteral("Cropped Area - Season Income and Expenditure Graph"));
    Formulae::FillYears(form.YearList);
    form.SelectFirstQuietly(form.YearList);
    form.YearListChange();
    KeyForms::ShowModal(&form);
}

// One paddock's records of the statement with the values bound, drawn under Title.
void ShowOnePaddock(TPdkYearGraphForm &Form, const QString &SQL, const dbUtil::TBoundValues &Values,
                    const QString &Title)
{
    // The season and paddock controls are hidden because the statement is fixed to one paddock.
    Form.YearList->hide();
    Form.PdksList->hide();
    Form.Qry->Close();
    Form.Qry->SetSQL(SQL);
    // Values can be bound only once the statement with their names is in place, and must be bound
    // before Open.
    dbUtil::BindValues(*Form.Qry, Values);
    Form.Qry->Open();
    Form.DrawMoneyChart(Title);
    // The slices are already copied into the series, so the query need not stay open while the
    // window is shown.
    Form.Qry->Close();
    KeyForms::ShowModal(&Form);
}

} // namespace

void ShowPaddockIncomeGraph()
{
    ShowIncomeGraph(true);
}

void ShowCropIncomeGraph()
{
    ShowIncomeGraph(false);
}

// IsAreaUsage is set before the first YearListChange, which would otherwise take the money path.
// The inner block lowers the busy cursor before the modal window opens, so the user does not work
// under it.
void ShowAreaUsageGraph()
{
    Global::BeginBusyCursor();
    TPdkYearGraphForm form;
    {
        const auto lower = qScopeGuard([] { Global::EndBusyCursor(); });
        form.IsAreaUsage = true;
        form.setWindowTitle(QStringLiteral("Area Usage Graph"));
        form.Series1->Title = QStringLiteral("Area Usage Graph");
        form.PdksList->hide();
        form.cbPdkList->hide();
        Formulae::FillYears(form.YearList);
        if (form.YearList->count() > 0) {
            form.SelectFirstQuietly(form.YearList);
            form.YearListChange();
        }
        const QString unit = Global::GetAreaUnitShortName();
        // Replaces the currency format set by the constructor. With the unit "ha", 12.5 is shown
        // as "12.50ha".
        form.Series1->ValueText = [unit](double V) -> QString { return SysUtils::FormatFloat(QStringLiteral("#,##0.00"), V) + unit; };
    }
    KeyForms::ShowModal(&form);
}

// Opens the databases before the form is built and its query used. The title reads like "Home/Hill
// : 2024".
void ShowPaddockSeasonGraph(const QString &Farm, const QString &Pdk, const QString &Year)
{
    BrowseSupport::OpenDatabases();
    TPdkYearGraphForm form;
    ShowOnePaddock(form, PdkYearGraphs::PaddockSeasonSQL(),
                   {{QStringLiteral("Farm"), Farm}, {QStringLiteral("Pdk"), Pdk}, {QStringLiteral("Year"), Year}},
                   Farm + QLatin1Char('/') + Pdk + QStringLiteral(" : ") + Year);
}

void ShowPaddockBudgetGraph(const QString &Farm, const QString &Pdk, const QString &BudgetID)
{
    BrowseSupport::OpenDatabases();
    TPdkYearGraphForm form;
    form.IsBudget = true;
    // The number serves both the name lookup and the bound value, so title and figures refer to
    // the same budget. Text that is not a number becomes 0.
    const int budget = BudgetID.toInt();
    const QString name =
        PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(budget), QString(), true).toString();
    ShowOnePaddock(form, PdkYearGraphs::PaddockBudgetSQL(),
                   {{QStringLiteral("Farm"), Farm}, {QStringLiteral("Pdk"), Pdk}, {QStringLiteral("BudgetID"), budget}},
                   Farm + QLatin1Char('/') + Pdk + QStringLiteral(" : ") + name);
}

// The names are the keys under which the chooser finds these graphs, so they must match its
// callers. The lambdas adapt functions without parameters to a creator that receives an int, which
// is not used here.
void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowPaddockIncomeGraph"), [](int) { ShowPaddockIncomeGraph(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowCropIncomeGraph"), [](int) { ShowCropIncomeGraph(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowAreaUsageGraph"), [](int) { ShowAreaUsageGraph(); });
}

} // namespace PdkYearGraph
