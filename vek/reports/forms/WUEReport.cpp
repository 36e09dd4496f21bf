/*
 * Offers crop water use efficiency as a ranked listing or as a graph over seasons.
 * TREP_WUEvsYieldForm is the option window for both; GraphMode decides which boxes show and which
 * output its button starts. For the listing, ShowWUEvsYieldReport first fills a work table from
 * the current data, then TWueVSYieldRepForm reads it back in ranked order, so the fill must finish
 * before the form's query opens. For the graph, TWUEvsYield computes season points directly and
 * plots three series. Both outputs keep only rows that pass CropChosen.
 */
#include "vek/reports/forms/WUEReport.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/WUEGraphs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Both modes share this setting, so a choice made in the graph window is also what the report
// window starts with.
const QString KeyIrrigation = QStringLiteral("Rep_WUEvYield_IncludeIrri");
const QString KeyRain = QStringLiteral("Rep_WUEvYield_IncludeRain");
const QString KeySoil = QStringLiteral("Rep_WUEvYield_IncludeSoilMoisture");
const QString StoryStart = QStringLiteral(
    "This report lists crop yields and potential yields and water use efficiency calculations and ranks the listing "
    "by ");

} // namespace

TREP_WUEvsYieldForm::TREP_WUEvsYieldForm(bool GraphMode, QWidget *Parent) : T_ReportSelector(Parent), GraphMode(GraphMode)
{
    setObjectName(QStringLiteral("REP_WUEvsYieldForm"));
    setWindowTitle(QStringLiteral("Crop Water Use Efficiency vs Yield"));
    SelectorKind = 0;
    const auto box = [this](const char *Name, const char *Caption) {
        auto *b = new QCheckBox(QString::fromLatin1(Caption), pnlBack);
        b->setObjectName(QString::fromLatin1(Name));
        b->resize(300, 20);
        return b;
    };
    // Irrigation has two boxes, one for each mode, and just one of them is shown. The other boxes
    // belong to the report alone.
    Irrigation = box("Irrigation", "Include irrigation water in calculations ?");
    Rain = box("Rain", "Include rainfall in calculations ?");
    SoilMoisture = box("SoilMoisture", "Include stored soil moisture in calculations ?");
    Irrigation2 = box("Irrigation2", "Include irrigation water in calculations ?");
    for (QCheckBox *b : {Irrigation, Rain, SoilMoisture})
        b->setVisible(!GraphMode);
    Irrigation2->setVisible(GraphMode);
    // The order matters: the index of the chosen entry is passed on as the ranking and also
    // selects the story text.
    cbReportList->addItems({QStringLiteral("Crop Water Use Efficiency - Ranked by WUE"),
                            QStringLiteral("Crop Water Use Efficiency - % of Potential Yield"),
                            QStringLiteral("Crop Water Use Efficiency - Ranked by $ /Ha /mm.")});
    if (GraphMode) {
        grpReport->hide();
        btDoIt->setText(QStringLiteral("Generate Graph"));
        TheStory->setText(
            QStringLiteral("This graph shows crop yields and water use efficiency calculations over years for selected crops"));
    }
    // Comes last because it ticks boxes that must already exist.
    ReadSettings();
}

TREP_WUEvsYieldForm::~TREP_WUEvsYieldForm()
{
    // The boxes are remembered when the window closes; a failing store must not stop that.
    try {
        WriteSettings();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TREP_WUEvsYieldForm.FormClose"));
    }
}

void TREP_WUEvsYieldForm::ReadSettings()
{
    Irrigation->setChecked(ConfigFiler::GetConfigBoolean(2, KeyIrrigation, false));
    Irrigation2->setChecked(Irrigation->isChecked());
    Rain->setChecked(ConfigFiler::GetConfigBoolean(2, KeyRain, false));
    SoilMoisture->setChecked(ConfigFiler::GetConfigBoolean(2, KeySoil, false));
}

// Irrigation is saved from the box the user could see. Rain and soil moisture are hidden in graph
// mode, so their stored values are left untouched there.
void TREP_WUEvsYieldForm::WriteSettings()
{
    ConfigFiler::SetConfigBoolean(2, KeyIrrigation, GraphMode ? Irrigation2->isChecked() : Irrigation->isChecked());
    if (!GraphMode) {
        ConfigFiler::SetConfigBoolean(2, KeyRain, Rain->isChecked());
        ConfigFiler::SetConfigBoolean(2, KeySoil, SoilMoisture->isChecked());
    }
}

void TREP_WUEvsYieldForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base's set-up starts every selector on paddocks: this one chooses crops and varieties.
    SelectorKind = 0;
}

void TREP_WUEvsYieldForm::FormShow()
{
    T_ReportSelector::FormShow();
    // Sets the story for the entry already selected, as no change event need occur before the
    // window is first shown.
    cbReportListChange();
}

void TREP_WUEvsYieldForm::cbReportListChange()
{
    // In graph mode the text set by the constructor stays. In report mode the default branch
    // covers the money ranking, index 2, and also the case of no selection.
    if (!GraphMode) {
        switch (cbReportList->currentIndex()) {
        case 0: TheStory->setText(StoryStart + QStringLiteral("the Water Use Efficiency calculation")); break;
        case 1: TheStory->setText(StoryStart + QStringLiteral("the % of Potential Yield calculation")); break;
        default:
            TheStory->setText(StoryStart + QStringLiteral("%1 of Water").arg(WUEReport::MoneyPerAreaPerRain()));
        }
    }
    T_ReportSelector::cbReportListChange();
}

void TREP_WUEvsYieldForm::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    // Irrigation2 is the last box made, so once it is set the other three exist as well.
    if (!Irrigation2)
        return; // the base's design is still being made
    // The boxes sit under the report choice (graph mode: in its place).
    const QRect below = grpReport->geometry();
    // bottom() is y + height - 1 in Qt. A group at y 100 and 60 high ends at 159, so the report's
    // three boxes go to 163, 183 and 203, while in graph mode the single box goes to 100.
    int top = GraphMode ? below.y() : below.bottom() + 4;
    // isHidden() reflects the explicit choice made in the constructor. isVisible() would be false
    // for every box until the window itself is on screen.
    for (QCheckBox *b : {Irrigation, Rain, SoilMoisture, Irrigation2})
        if (!b->isHidden()) {
            b->move(below.x() + 4, top);
            b->raise();
            top += 20;
        }
}

// The base's handling and GetSelections run before either output is started. The guard restores
// the cursor however the report or graph ends.
void TREP_WUEvsYieldForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    if (GraphMode)
        WUEReport::ShowWUEvsYieldGraph(Irrigation2->isChecked());
    else
        WUEReport::ShowWUEvsYieldReport(Irrigation->isChecked(), Rain->isChecked(), SoilMoisture->isChecked(),
                                        cbReportList->currentIndex());
}

// Builds the whole layout in the constructor, so it is complete when Create runs FormCreate. The
// query points at the work database, where the filled table is read.
TWueVSYieldRepForm::TWueVSYieldRepForm() : T_StdListingForm(QStringLiteral("Water Use Efficiency vs Yield Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    QR.SetOrientation(poLandscape);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Footer, Summary, PdkFooter, QRGroup2, PdkGroup,
                                                                      ProjectHeader, ProjectFooter})
        band->SetEnabled(false);
    // Two empty strings have a meaning here: no Caption takes the money per area per rain unit as
    // heading, and no Field marks the yield column, which is worked out as the band prints.
    struct TColumn {
        const char *Name, *Caption, *Field, *Mask;
        int Width;
    };
    const TColumn columns[] = {{"Crop", "Crop", "CropName", "", 90},
                               {"Variety", "Variety", "Variety", "", 90},
                               {"Farm", "Farm", "Farm", "", 90},
                               {"Paddock", "Paddock", "Pdk", "", 90},
                               {"Year", "Year", "Year", "", 40},
                               {"Yield", "Yield", "", "#########.##", 60},
                               {"Water", "Available Water mm.", "AvailableWater", "", 70},
                               {"WUE", "Kg/Ha/mm.", "WUE", "", 60},
                               {"PY", "Potential  Yld", "PotentialYield", "", 70},
                               {"PerMM", "", "DollarsPermm", "", 70},
                               {"PCofPY", "% of Potential Yld", "PCOfPY", "", 70}};
    // Leaves room for headings that start 3 down and are 30 high, ending at 33.
    ColHead->SetHeight(36);
    // The title names the water counted and the ranking: it may take two lines.
    QRTitle->SetAutoSize(false);
    QRTitle->SetWordWrap(true);
    QRTitle->SetAutoStretch(true);
    // Columns are laid side by side with gaps of 4: the first at 4 and 90 wide puts the second at
    // 98, and the last starts at 774 and ends at 844. A width change moves everything to its
    // right.
    int left = 4;
    for (const TColumn &c : columns) {
        const QString name = QString::fromLatin1(c.Name);
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + name,
                                  *c.Caption ? QString::fromLatin1(c.Caption) : WUEReport::MoneyPerAreaPerRain(), left, 3,
                                  c.Width);
        head->SetWordWrap(true);
        head->SetAutoSize(false);
        head->SetHeight(30);
        if (*c.Field) {
            TQRDBText *text = AddDBText(Details, QStringLiteral("db") + name, QString::fromLatin1(c.Field), left, 1, c.Width);
            text->SetMask(QString::fromLatin1(c.Mask));
        } else {
            // The yield per area: the total yield over the area.
            TQRLabel *yield = AddLabel(Details, QStringLiteral("lbl") + name + QStringLiteral("Value"), QString(), left, 1,
                                       c.Width);
            // A band has one BeforePrint handler, so this pattern serves a single computed column;
            // a second would replace it. The handler reads the current record: TotYield 100 over
            // Area 40 gives 2.5. The mask is captured as its own string because the column table
            // is local to the constructor.
            Details->BeforePrint = [this, yield, mask = QString::fromLatin1(c.Mask)](TQRCustomBand *, bool &) {
                yield->SetCaption(SysUtils::FormatFloat(
                    mask, Global::SafeDivide(Qry->FieldByName(QStringLiteral("TotYield"))->AsFloat(),
                                             Qry->FieldByName(QStringLiteral("Area"))->AsFloat())));
            };
        }
        left += c.Width + 4;
    }
}

TWUEvsYield::TWUEvsYield(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("WUEvsYield"));
    setWindowTitle(QStringLiteral("Crop Water Use Efficiency vs Yield Graph"));
    TChart &chart = Chart();
    chart.Title = {QStringLiteral("Water Use Efficiency ( Kg/Ha/mm) vs Actual and Potential Yield")};
    chart.BottomAxis().Title = QStringLiteral("Years");
    chart.BottomAxis().Scale = asCategory;
    chart.LeftAxis().Title = QStringLiteral("Kg / Ha / mm. Available Water");
    chart.RightAxis().Title = QStringLiteral("Yield/Ha");
    // The axis is chosen per series because efficiency and yield differ in unit: efficiency uses
    // the left axis and both yields the right one.
    const auto line = [&chart](const char *Name, const char *Title, TAxisPlace Axis) {
        auto *s = chart.Add<TLineSeries>(QString::fromLatin1(Name));
        s->Title = QString::fromLatin1(Title);
        s->PointersVisible = true;
        s->VerticalAxis = Axis;
        return s;
    };
    Series1 = line("Series1", "Kg/Ha/Available Water ", apLeft);
    Series2 = line("Series2", "Yield in Harvest Units/Ha", apRight);
    Series3 = line("Series3", "Potential Yield /Ha", apRight);
    Series3->Color = Qt::blue;
}

void TWUEvsYield::FillSeries(bool IncludeIrrigation)
{
    Global::BeginBusyCursor();
    // The fetched query is not deleted here; ClearSQL ends its use on every way out, after the
    // points have been copied from it.
    const auto lower = qScopeGuard([this] {
        dbUtil::ClearSQL();
        Global::ResetBusyCursor();
        Chart1->update();
    });
    // Clearing first lets the form be filled again without doubling the points.
    for (TLineSeries *s : {Series1, Series2, Series3})
        s->Clear();
    TovQuery *q = dbUtil::FetchSQL(WUEGraphs::SeasonsSQL());
    const std::vector<WUEGraphs::TSeasonPoint> points =
        WUEGraphs::SeasonPoints(*q, IncludeIrrigation, WUEGraphs::Measures(Units::UseMetricUnits), [](TDataSet &Row) { return WUEGraphs::CropChosen(Row); });
    // The index serves as X in all three series, so a season's points line up and its name labels
    // the category.
    for (size_t i = 0; i < points.size(); ++i) {
        const WUEGraphs::TSeasonPoint &p = points[i];
        Series1->AddXY(double(i), p.Efficiency, p.Season);
        Series2->AddXY(double(i), p.YieldPerArea, p.Season);
        if (p.HasPotential)
            Series3->AddXY(double(i), p.PotentialPerArea, p.Season);
        else
            Series3->AddNullXY(double(i), p.Season);
    }
}

namespace WUEReport {

void ShowWUEvsYieldGraphOptions()
{
    // Goes through Create, as the selector's FormCreate must run after construction and sets the
    // selector kind again.
    auto form = T_ReportSelector::Create<TREP_WUEvsYieldForm>(true, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowWUEvsYieldGraph(bool IncludeIrrigation)
{
    TWUEvsYield form;
    // Filled before it is shown, so the chart is complete when the window opens.
    form.FillSeries(IncludeIrrigation);
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowWUEvsYieldGraphOptions"),
                                       [](int) { ShowWUEvsYieldGraphOptions(); });
}

QString MoneyPerAreaPerRain()
{
    // The format's "%s" is replaced by the user's currency sign: if the format were "%s/Ha/mm" and
    // the sign "$", the result would be "$/Ha/mm".
    return Global::GetPerAreaPerRainFormat().replace(QStringLiteral("%s"), SysUtils::FormatSettings().CurrencyString);
}

void ShowWUEvsYieldReportOptions()
{
    auto form = T_ReportSelector::Create<TREP_WUEvsYieldForm>(false, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowWUEvsYieldReport(bool IncludeIrrigation, bool IncludeRain, bool IncludeSoilMoisture, int Ranking)
{
    auto form = T_StdListingForm::Create<TWueVSYieldRepForm>();
    // The title is extended from the form's caption with the water counted and the ranking, while
    // the caption itself stays unchanged.
    form->QRTitle->SetCaption(WUEGraphs::ReportTitle(form->Caption(), IncludeIrrigation, IncludeRain,
                                                     IncludeSoilMoisture, Ranking, MoneyPerAreaPerRain()));
    TovQuery source;
    source.SetDatabaseName(dbUtil::CurrentDataAlias);
    source.SetSQL(WUEGraphs::ReportSourceSQL());
    // Filling the table is trapped on its own: if it fails, the cursor is restored before the
    // error is shown and the function returns, so no preview appears with a partly filled table.
    try {
        source.Open();
        WUEGraphs::FillReportTable(source, IncludeIrrigation, IncludeRain, IncludeSoilMoisture,
                                   WUEGraphs::Measures(Units::UseMetricUnits), [](TDataSet &Row) { return WUEGraphs::CropChosen(Row); });
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), &source,
                                     QStringLiteral("WUEvsYldRep() - Populating Temp report table"));
        form->Qry->Close();
        return;
    }
    // Ranking affects just the SQL that reads the table back and the title; the rows were filled
    // the same way for each ranking.
    form->Qry->SetSQL(WUEGraphs::ReportSQL(Ranking));
    form->Qry->Open();
    // Declared after the form, so the query closes when Preview returns or throws, before the form
    // is destroyed.
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    form->QR.Preview();
}

} // namespace WUEReport
