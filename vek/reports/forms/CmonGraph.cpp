/*
 * Lets the user choose a season, cropped areas and items, then plots them on a modal chart. A
 * selector fills its area lists from the SQL its subclass supplies, Choose turns the marked rows
 * into cloned areas, caption texts and item names, and the Show functions load these into a graph
 * form. The form's queries are narrowed row by row against the area in its combo box, so picking
 * another area redraws the chart from the start. Busy holds those redraws back while the form is
 * being loaded, and the first drawing is then called directly. RegisterGraphs enters the two
 * selectors with the graph chooser.
 */
#include "vek/reports/forms/CmonGraph.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/MonitoringGraphs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A column the result lacks reads as an empty text instead of raising, as FieldByName would, so
// results with different columns can go through the same code.
QString FieldText(TDataSet &Data, const char *Name)
{
    TField *field = Data.FindField(QLatin1String(Name));
    return field ? field->AsString() : QString();
}

// An absent column counts as 0, and that 0 then goes into the area key built in
// TCmonGraph::qryFilterRecord.
int FieldInt(TDataSet &Data, const char *Name)
{
    TField *field = Data.FindField(QLatin1String(Name));
    return field ? field->AsInteger() : 0;
}

// Passes the same four values in the same order as TCmonGraph::qryFilterRecord does for a row. The
// two calls must stay in step, or no row would match a chosen area.
QString KeyOf(const TAreaInfo &A)
{
    return MonitoringGraphs::AreaKey(A.CropID, A.VarietyID, A.PdkID, A.CropCode);
}

} // namespace

// ---- The selector

TCropGraphSelector::TCropGraphSelector(int Kind, const QString &ItemsCaption, QWidget *Parent)
    : TPdkSelector(Parent), Kind(Kind)
{
    ByPaddock = false;
    pnlOptions->hide();
    btnOK->hide();
    btnHelp->show();
    btnCancel->setText(QStringLiteral("&Close"));
    GraphsBtn = new QPushButton(QStringLiteral("&Generate Graph"), this);
    GraphsBtn->setObjectName(QStringLiteral("GraphsBtn"));
    GraphsBtn->setToolTip(QStringLiteral("Generate the selected graph"));
    // The cast is unchecked: the base dialog has to have a vertical layout at its top level, with
    // the button row as its last item.
    auto *v = static_cast<QVBoxLayout *>(layout());
    // Puts the button directly before Close. If the last item is not a horizontal layout the cast
    // gives null and the button is placed in no row.
    if (auto *bottom = qobject_cast<QHBoxLayout *>(v->itemAt(v->count() - 1)->layout()))
        bottom->insertWidget(bottom->indexOf(btnCancel), GraphsBtn);
    // The items box and the areas' caption are only created here. The subclasses place them, since
    // their steps come in a different order.
    ItemsBox = new QGroupBox(ItemsCaption, this);
    auto *items = new QVBoxLayout(ItemsBox);
    AvailableItems = new QListWidget(ItemsBox);
    AvailableItems->setObjectName(QStringLiteral("AvailableItems"));
    AvailableItems->setSelectionMode(QAbstractItemView::MultiSelection);
    items->addWidget(AvailableItems);
    AreasCaption = new QLabel(this);
    AreasCaption->setObjectName(QStringLiteral("AreasCaption"));
    connect(GraphsBtn, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { GraphsBtnClick(); }); });
}

// Called as the last step of the subclass constructors and not from this class's own: FillViews
// needs AreasSQL, and a virtual call made during the base constructor would not reach the
// subclass.
void TCropGraphSelector::Start()
{
    OfferSeasons(QString());
    // FillViews switches this button on again, which is why ReportGroupClick checks for a season
    // before it calls FillViews.
    GraphsBtn->setEnabled(SeasonCombo->count() > 0);
}

void TCropGraphSelector::FillViews(bool)
{
    // The earlier value is put back, not plain false, so a call made while Busy is already set
    // does not clear it for the outer code. The guard does this also when a fill throws.
    const bool saved = Busy;
    Busy = true;
    const auto restore = qScopeGuard([&] { Busy = saved; });
    FreeItemObjects();
    const QString sql = AreasSQL();
    // The season is in the text already: the fill adds no condition of its own on it.
    dBLists::FillAreasEx(PdksMO, 0, QString(), sql, 0, -999);
    dBLists::FillAreasEx(AvailablePdks, 0, QString(), sql, 0, -999);
    PdksMO->FullExpand();
    GraphsBtn->setEnabled(true);
}

// The heading is taken before the base handler runs and written back after it, so the selector
// keeps its own title whatever the handler puts there. Areas are step 3 in both selectors, so one
// caption serves both.
void TCropGraphSelector::SeasonComboChange()
{
    const QString heading = pnlTitle->text();
    TPdkSelector::SeasonComboChange();
    pnlTitle->setText(heading);
    AreasCaption->setText(QStringLiteral("Step 3 : Select Cropped Areas in ") + Season + QLatin1Char(' '));
}

TPdkSelector1::TPdkSelector1(int Kind, QWidget *Parent)
    : TCropGraphSelector(Kind, QStringLiteral("Step 4: Select Items "), Parent)
{
    setObjectName(QStringLiteral("PdkSelector1"));
    setWindowTitle(QStringLiteral("Crop Monitoring Graphs "));
    pnlTitle->setText(QStringLiteral("Crop Monitoring") + QStringLiteral(" : ") +
                      (Kind == 2 ? QStringLiteral("Bar Graphs") : QStringLiteral("Line Graphs")));
    ReportGroupBox = new QGroupBox(QStringLiteral("Step 1 : Select Monitoring Category "), this);
    auto *groups = new QVBoxLayout(ReportGroupBox);
    ReportGroup = new QButtonGroup(this);
    // The bar graphs have no pest counts against insecticide applications.
    const char *categories[] = {"Observations ", "Pests && Diseases", "Weed Densities", "Pests && Insecticide Applications"};
    // The button id is used as the category number by Category, so the order of the texts is part
    // of the meaning. With Kind 2 the loop stops after ids 0 to 2.
    for (int i = 0; i < (Kind == 2 ? 3 : 4); ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(categories[i]).replace(QStringLiteral("&&"), QStringLiteral("&")),
                                       ReportGroupBox);
        radio->setObjectName(QStringLiteral("ReportGroup%1").arg(i));
        ReportGroup->addButton(radio, i);
        groups->addWidget(radio);
    }
    ReportGroup->button(0)->setChecked(true);
    XAxisBox = new QGroupBox(QStringLiteral("Step 2 : Select \"X\" Axis Data"), this);
    auto *axis = new QHBoxLayout(XAxisBox);
    XAxis = new QButtonGroup(this);
    // Id 0 means dates: the checked id goes to ShowMonitoringGraph, which compares it with 0.
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(i ? QStringLiteral("Growth stages") : QStringLiteral("Dates"), XAxisBox);
        radio->setObjectName(QStringLiteral("XAxis%1").arg(i));
        XAxis->addButton(radio, i);
        axis->addWidget(radio);
    }
    XAxis->button(0)->setChecked(true);
    auto *v = static_cast<QVBoxLayout *>(layout());
    v->insertWidget(1, ReportGroupBox);
    v->insertWidget(2, XAxisBox);
    v->insertWidget(3, AreasCaption);
    // The position is looked up after the three insertions above, which move pnlOptions down.
    // Though hidden, that panel still marks the place for the items.
    v->insertWidget(v->indexOf(pnlOptions), ItemsBox);
    resize(440, 720);

    connect(ReportGroup, &QButtonGroup::idClicked, this, [this] { AppHooks::Guarded([this] { ReportGroupClick(); }); });
    // idClicked answers a user's click and not the setChecked above, so the first item list is
    // filled by hand. The buttons must exist by now because Category reads the checked one.
    dBLists::FillObjectFromSQLEx(AvailableItems, MonitoringGraphs::ItemsSQL(Category()), QStringLiteral("ItemName"),
                                 QStringLiteral("ItemID"), 0);
    Start();
}

int TPdkSelector1::Category() const
{
    return ReportGroup->checkedId();
}

// The text depends on the category as well as the season, so a change of either has to refill the
// area lists.
QString TPdkSelector1::AreasSQL() const
{
    return MonitoringGraphs::AreasSQL(Category(), Season);
}

void TPdkSelector1::ReportGroupClick()
{
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::EndBusyCursor(); });
    dBLists::FillObjectFromSQLEx(AvailableItems, MonitoringGraphs::ItemsSQL(Category()), QStringLiteral("ItemName"),
                                 QStringLiteral("ItemID"), 0);
    // The pest and insecticide graph is drawn against dates only and is given no axis choice, so
    // the box has no effect for it.
    XAxisBox->setEnabled(Category() != MonitoringGraphs::mcPestsAndInsecticides);
    if (SeasonCombo->count() > 0)
        FillViews(false);
}

namespace {

// What a selector's "Generate Graph" takes: the chosen areas (all when none is chosen) with their texts and the
// chosen items (likewise); false after the note of what is missing.
struct TChoice {
    // Areas and Texts run in parallel: entry i of one belongs to entry i of the other, and the
    // graph forms pair them by index.
    TAreaList Areas;
    QStringList Texts, Items;
};

// Only an empty list is refused; a list with nothing marked is accepted. Items are tested before
// areas, so one note appears at a time, and Out is not touched until both tests have passed.
bool Choose(TPdkSelector &Selector, QListWidget *Items, TChoice &Out)
{
    const auto refuse = [&Selector](const QString &What) {
        VekMessage::ShowMessageBox(Selector.windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please select a %1 before proceeding.").arg(What),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    };
    if (Items->count() == 0)
        return refuse(QStringLiteral("Test Item"));
    if (Selector.AvailablePdks->count() == 0)
        return refuse(QStringLiteral("Area"));
    for (const int row : Selector.ChosenEntries()) {
        // A row can come without an area. Skipping it before either list grows keeps Areas and
        // Texts aligned.
        TAreaInfo *area = Selector.EntryArea(row);
        if (!area)
            continue;
        // Crop Wheat, variety Hartog, farm Home and paddock Creek give "Wheat Hartog - Home:
        // Creek". This becomes the entry in the graph's area box.
        Out.Texts << AreaInfo::GetAreaInfoCropName(*area) + QLatin1Char(' ') + AreaInfo::GetAreaInfoVarietyName(*area) +
                         QStringLiteral(" - ") + area->Farm + QStringLiteral(": ") + area->Pdk;
        Out.Areas.Add(AreaInfo::CloneAreaInfo(*area));
    }
    for (int i = 0; i < Items->count(); ++i)
        if (Items->item(i)->isSelected())
            Out.Items << Items->item(i)->text();
    // With 12 items listed and none marked, all 12 are taken. As an empty list was refused above,
    // Items ends up non-empty, which ShowMonitoringGraph insists on.
    if (Out.Items.isEmpty())
        for (int i = 0; i < Items->count(); ++i)
            Out.Items << Items->item(i)->text();
    return true;
}

} // namespace

void TPdkSelector1::GraphsBtnClick()
{
    TChoice choice;
    if (!Choose(*this, AvailableItems, choice))
        return;
    const TAreaList &areas = choice.Areas;
    const QStringList &texts = choice.Texts, &items = choice.Items;
    // This category has a form of its own, which mixes bars and lines, so neither Kind nor the
    // axis choice is passed to it.
    if (Category() == MonitoringGraphs::mcPestsAndInsecticides)
        CmonGraph::ShowPestInsecticideGraph(Season, items, areas, texts);
    else
        CmonGraph::ShowMonitoringGraph(Season, items, areas, texts, XAxis->checkedId(), Kind, Category());
}

// ---- The test graphs' selector

TPdkSelector2::TPdkSelector2(int Kind, QWidget *Parent)
    : TCropGraphSelector(Kind, QStringLiteral("Step 2 : Select Items "), Parent)
{
    setObjectName(QStringLiteral("PdkSelector2"));
    setWindowTitle(QStringLiteral("Analysis Graphs "));
    pnlTitle->setText(Kind == 2 ? QStringLiteral("Sap Analysis Results") : QStringLiteral("Leaf Test Results"));
    lblSeason->setText(QStringLiteral("Step 1 : Select Season  "));
    btnInvert->setText(QStringLiteral("Invert "));
    AreasCaption->setText(QStringLiteral("Step 3 : Select Areas"));
    // The season row heads the inner panel; the items and the areas' caption follow it.
    auto *inner = static_cast<QVBoxLayout *>(pnlInner->layout());
    inner->insertWidget(1, ItemsBox);
    inner->insertWidget(2, AreasCaption);
    resize(440, 680);
    // The items depend on Kind alone, so one fill is enough; only the areas follow the season.
    dBLists::FillTestItems(AvailableItems, Kind == 2 ? 260 : 257);
    Start();
}

QString TPdkSelector2::AreasSQL() const
{
    return MonitoringGraphs::TestedAreasSQL(Kind, Season);
}

void TPdkSelector2::GraphsBtnClick()
{
    TChoice choice;
    // Axis 0 and kind 1 are fixed, so test results are drawn as lines over dates unless guide
    // values apply. Adding 100 sets test categories apart from the monitoring ones: Kind 2 becomes
    // category 102.
    if (Choose(*this, AvailableItems, choice))
        CmonGraph::ShowMonitoringGraph(Season, choice.Items, choice.Areas, choice.Texts, 0, 1, 100 + Kind);
}

// ---- The graph

TCmonGraph::TCmonGraph(QWidget *Parent) : TGraphForm(Parent), AreaObjects(std::make_unique<TAreaList>())
{
    setObjectName(QStringLiteral("CmonGraph"));
    setWindowTitle(QStringLiteral("Crop Monitoring Graphs"));
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    AreasLabel = new QLabel(QStringLiteral("Areas :"), Panel2);
    Areas = new QComboBox(Panel2);
    Areas->setObjectName(QStringLiteral("Areas"));
    Areas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bar->insertWidget(0, AreasLabel);
    bar->insertWidget(1, Areas);
    bar->insertStretch(2);
    TChart &chart = Chart();
    chart.BottomAxis().DateFormat = QStringLiteral("d/MM/yyyy");
    chart.BottomAxis().LabelAngle = 90;
    // The first line holds the graph's title; the second is rewritten by every drawing.
    chart.Title = {QString(), QString()};
    qry = std::make_unique<TovQuery>();
    Guides = std::make_unique<TovQuery>();
    for (TovQuery *q : {qry.get(), Guides.get()})
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
    // The handler is attached once but takes effect only while DrawMonitoringGraph has filtering
    // switched on.
    qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { qryFilterRecord(DataSet, Accept); };
    connect(Areas, &QComboBox::currentIndexChanged, this, [this] { AppHooks::Guarded([this] { AreasChange(); }); });
}

// The combo box entries are bare pointers to these clones, so the clones have to last as long as
// the form.
TCmonGraph::~TCmonGraph()
{
    AreaObjects->ClearAndFree();
}

// With no current entry the item data is invalid and converts to a null pointer, so callers must
// test the result.
TAreaInfo *TCmonGraph::SelectedArea() const
{
    return static_cast<TAreaInfo *>(Areas->currentData().value<void *>());
}

// Bars compare all chosen areas, so a row passes when its key is among AreaKeys. Lines show one
// area, so the key must also equal that of the combo box entry. The outcome depends on the
// selection at the time the rows are read.
void TCmonGraph::qryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    const QString key = MonitoringGraphs::AreaKey(FieldInt(*DataSet, "CropID"), FieldInt(*DataSet, "VarietyID"),
                                                  FieldInt(*DataSet, "PdkID"), FieldText(*DataSet, "CropCode"));
    Accept = AreaKeys.contains(key);
    if (Accept && !Bar) {
        const TAreaInfo *area = SelectedArea();
        Accept = area && KeyOf(*area) == key;
    }
}

void TCmonGraph::AreasChange()
{
    // The signal also fires while ShowMonitoringGraph is adding entries, before the form is
    // completely loaded.
    if (!Busy)
        DrawMonitoringGraph();
}

// Draws in one of two forms. A line graph of a single item whose variety has guide values runs by
// growth stage, with the reading between a low and a high line. Anything else gets one series per
// item. Both queries are reopened on each call because their rows depend on the selected area.
void TCmonGraph::DrawMonitoringGraph()
{
    TChart &chart = Chart();
    chart.RemoveAllSeries();
    // The second line is assigned by index below, so it has to exist first.
    while (chart.Title.size() < 2)
        chart.Title << QString();
    // Set before the data is looked at, so it stays on the chart when the query turns out empty.
    chart.Title[1] = QStringLiteral(" Sorry... No data in your selected areas - season range ");
    const TAreaInfo *area = SelectedArea();
    const bool tests = MonitoringGraphs::IsTestCategory(Category);
    bool guidePath = false;
    if (!Bar && Items.size() == 1 && area) {
        Guides->Close();
        Guides->SetSQL(MonitoringGraphs::GuideSQL(area->VarietyID, Category));
        dbUtil::BindValues(*Guides, {{QStringLiteral("Item"), Items.first()}});
        Guides->Open();
        Guides->First();
        guidePath = !Guides->Eof();
    }
    qry->Close();
    // Filtering is on before the query opens, so reaching Eof at once means no row for the chosen
    // areas, not merely an empty season.
    qry->SetFiltered(true);
    qry->SetSQL(MonitoringGraphs::ReadingsSQL(Bar, Category, Season));
    qry->Open();
    // From here on this covers both early returns as well as exceptions. The repaint is needed
    // even without data, since the title has changed.
    const auto done = qScopeGuard([this] {
        qry->Close();
        qry->SetFiltered(false);
        Guides->Close();
        Chart1->update();
    });
    qry->First();
    if (qry->Eof())
        return;

    if (guidePath) {
        const QString item = Items.first();
        chart.Title[1] = Areas->currentText();
        auto *reading = chart.Add<TLineSeries>(QStringLiteral("Item"));
        reading->Title = item;
        reading->PointersVisible = true;
        auto *low = chart.Add<TLineSeries>(QStringLiteral("Low"));
        low->Title = QStringLiteral("Low Guide Values");
        low->ShowInLegend = false;
        auto *high = chart.Add<TLineSeries>(QStringLiteral("High"));
        high->Title = QStringLiteral("High Guide Values");
        high->ShowInLegend = false;
        for (Guides->First(); !Guides->Eof(); Guides->Next()) {
            const QString stage = FieldText(*Guides, "Stage");
            // The count before adding is the stage's position: 0, 1, 2 and so on. All three series
            // use it, so their points line up by stage.
            const int x = low->Count();
            low->AddXY(x, Guides->FieldByName(QStringLiteral("LowValue"))->AsFloat(), stage);
            high->AddXY(x, Guides->FieldByName(QStringLiteral("HighValue"))->AsFloat(), stage);
            bool found = false;
            // Test results have a column for each item, while field readings have a row for each,
            // with Item and Reading columns. Hence the two ways of searching.
            if (tests) {
                // The first test at that stage, its result of the item when it has one.
                for (qry->First(); !qry->Eof() && FieldText(*qry, "Stage") != stage; qry->Next()) {
                }
                // The search stops at the first row of the stage. If that row has no value for the
                // item, later rows of the same stage are not tried.
                TField *value = qry->Eof() ? nullptr : qry->FindField(item);
                if (value && !value->IsNull()) {
                    reading->AddXY(x, value->AsFloat(), stage);
                    found = true;
                }
            } else {
                // The item's own reading at that stage: the readings of the other items of the category are not it.
                for (qry->First(); !qry->Eof() && !found; qry->Next())
                    if (FieldText(*qry, "Stage") == stage && FieldText(*qry, "Item") == item) {
                        reading->AddXY(x, qry->FieldByName(QStringLiteral("Reading"))->AsFloat(), stage);
                        found = true;
                    }
            }
            // Stages without a reading get an empty point to hold their place. With readings for
            // the first and third of three stages, the points are 0, an empty 1, and 2.
            if (!found)
                reading->AddNullXY(x, stage);
        }
        chart.Title[1] += QStringLiteral(" : ") + item;
        chart.BottomAxis().Title = QStringLiteral("Growth Stage");
        // Title, angle and scale are set anew in both forms, because choosing another area can
        // switch the same chart from one form to the other.
        chart.BottomAxis().LabelAngle = 0;
        chart.BottomAxis().Scale = asCategory;
        return;
    }

    chart.LegendAlign = Items.size() >= 6 ? laRight : laTop;
    chart.Title[1] = Bar ? QStringLiteral("%1 Comparisons").arg(Global::FarmPaddockTermsCapitalised().Paddock)
                         : Areas->currentText();
    chart.LegendVisible = true;
    for (const QString &item : Items) {
        TChartSeries *series = nullptr;
        if (Bar) {
            series = chart.Add<TBarSeries>();
        } else {
            auto *line = chart.Add<TLineSeries>();
            line->PointersVisible = true;
            series = line;
        }
        series->Title = item;
        for (qry->First(); !qry->Eof(); qry->Next()) {
            if (Bar) {
                const QString pdk = FieldText(*qry, "Pdk");
                TField *value = qry->FindField(item);
                // Zero and missing values become empty points under the paddock's name, so all
                // items keep the same paddock positions. Values 4, 0 and 7 give a bar at 0, a gap
                // at 1 and a bar at 2.
                if (value && value->AsFloat() != 0)
                    series->AddY(value->AsFloat(), pdk);
                else
                    series->AddNullXY(series->Count(), pdk);
            } else if (tests) {
                TField *value = qry->FindField(item);
                // Points are placed by date here, so a missing, zero or negative result can simply
                // be left out. Rounding down drops the time of day: 45000.75 becomes 45000, and
                // tests of one day share a position.
                if (value && value->AsFloat() > 0)
                    series->AddXY(std::floor(qry->FieldByName(QStringLiteral("TheDate"))->AsFloat()), value->AsFloat());
            } else if (FieldText(*qry, "Item") == item) {
                // A reading of 0 is plotted here, unlike a test result of 0.
                series->AddXY(std::floor(qry->FieldByName(QStringLiteral("TheDate"))->AsFloat()),
                              qry->FieldByName(QStringLiteral("Reading"))->AsFloat());
            }
        }
    }
    TChartAxis &bottom = chart.BottomAxis();
    if (Bar) {
        bottom.Title = Global::FarmPaddockTermsCapitalised().PaddockPlural;
        bottom.LabelAngle = 90;
        bottom.Scale = asCategory;
    } else if (DateAxis) {
        bottom.Title = QStringLiteral("Dates");
        bottom.Scale = asDateTime;
        bottom.LabelAngle = 90;
    } else {
        bottom.Title = QStringLiteral("Growth Stage");
        bottom.Scale = asDateTime;
        bottom.LabelAngle = 0;
    }
}

// ---- The pest and insecticide graph

TPestGraphForm::TPestGraphForm(QWidget *Parent) : TGraphForm(Parent), AreaObjects(std::make_unique<TAreaList>())
{
    setObjectName(QStringLiteral("PestGraphForm"));
    setWindowTitle(QStringLiteral("Crop Monitoring Graphs"));
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    Areas = new QComboBox(Panel2);
    Areas->setObjectName(QStringLiteral("Areas"));
    Areas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bar->insertWidget(0, new QLabel(QStringLiteral("Areas :"), Panel2));
    bar->insertWidget(1, Areas);
    bar->insertStretch(2);
    TChart &chart = Chart();
    chart.BottomAxis().Title = QStringLiteral("Dates");
    chart.BottomAxis().Scale = asDateTime;
    chart.BottomAxis().DateFormat = QStringLiteral("d/MM/yy");
    chart.BottomAxis().LabelAngle = 270;
    // Spray rates and pest counts have unrelated scales, so bars are measured on the left axis and
    // lines on the right.
    chart.LeftAxis().Title = QStringLiteral("Spray Rate");
    chart.RightAxis().Title = QStringLiteral("Pest Population");
    qry = std::make_unique<TovQuery>();
    qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { qryFilterRecord(DataSet, Accept); };
    Insecticides = std::make_unique<TovQuery>();
    Insecticides->SetDatabaseName(dbUtil::CurrentDataAlias);
    // This text needs no season, so it is set once and the filter checks the year. The pest
    // query's text contains the season, which is assigned only after construction, so DrawGraph
    // sets it.
    Insecticides->SetSQL(MonitoringGraphs::InsecticidesSQL());
    Insecticides->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { InsecticidesFilterRecord(DataSet, Accept); };
    connect(Areas, &QComboBox::currentIndexChanged, this, [this] {
        // Busy is tested here because AreasChange itself draws unconditionally.
        if (!Busy)
            AppHooks::Guarded([this] { AreasChange(); });
    });
}

TPestGraphForm::~TPestGraphForm()
{
    AreaObjects->ClearAndFree();
}

TAreaInfo *TPestGraphForm::SelectedArea() const
{
    return Areas->currentIndex() < 0 ? nullptr : static_cast<TAreaInfo *>(Areas->currentData().value<void *>());
}

// The season is already in the SQL, leaving paddock and crop code to compare. Without a selected
// area every row is refused.
void TPestGraphForm::qryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    const TAreaInfo *area = SelectedArea();
    Accept = area && DataSet->FieldByName(QStringLiteral("PdkID"))->AsInteger() == area->PdkID &&
             DataSet->FieldByName(QStringLiteral("CropCode"))->AsString() == area->CropCode;
}

// Spray records are matched by the farm and paddock names, not by PdkID, and by year and crop
// code. The texts must be equal exactly, including upper and lower case.
void TPestGraphForm::InsecticidesFilterRecord(TDataSet *DataSet, bool &Accept)
{
    const TAreaInfo *area = SelectedArea();
    const auto text = [DataSet](const char *Name) { return DataSet->FieldByName(QLatin1String(Name))->AsString(); };
    Accept = area && text("Farm") == area->Farm && text("Pdk") == area->Pdk && text("Year") == Season &&
             text("CropCode") == area->CropCode;
}

void TPestGraphForm::AreasChange()
{
    DrawGraph();
}

void TPestGraphForm::DrawGraph()
{
    Global::BeginBusyCursor();
    // Set up directly after the busy cursor is raised, so an early return or a failing query still
    // lowers it and repaints the chart.
    const auto lower = qScopeGuard([this] {
        qry->Close();
        Insecticides->Close();
        Global::EndBusyCursor();
        Chart1->update();
    });
    TChart &chart = Chart();
    chart.RemoveAllSeries();
    // Keeps the first title line, or an empty one if there is none, and makes sure a second exists
    // for the assignments below.
    chart.Title = {chart.Title.value(0), QStringLiteral("****** SORRY... NO DATA IN SELECTED RANGE ******")};
    chart.BottomAxis().Title = QStringLiteral("Dates");
    chart.BottomAxis().DateFormat = SysUtils::FormatSettings().ShortDateFormat;
    chart.BottomAxis().LabelAngle = 90;
    qry->SetSQL(MonitoringGraphs::PestReadingsSQL(Season));
    qry->SetFiltered(true);
    qry->Open();
    // Pest readings decide whether anything is drawn: an area with sprays but no readings shows
    // only the note.
    if (qry->IsEmpty())
        return;
    chart.Title[1] = QString();
    chart.LegendAlign = Items.size() > 5 ? laRight : laTop;
    Insecticides->SetFiltered(true);
    Insecticides->Open();
    TBarSeries *bars = nullptr;
    QString consumable;
    for (Insecticides->First(); !Insecticides->Eof(); Insecticides->Next()) {
        const QString name = Insecticides->FieldByName(QStringLiteral("Consumable"))->AsString();
        // A new series starts when the product differs from the row before, so one series per
        // product relies on rows grouped by product. Rows A, A, B give two series; A, B, A would
        // give three. Testing bars makes the first row start one whatever its name.
        if (!bars || name != consumable) {
            consumable = name;
            bars = chart.Add<TBarSeries>();
            bars->Title = name;
            bars->BarStyle = bsGradientRect;
            bars->VerticalAxis = apLeft;
        }
        const double rate = Insecticides->FieldByName(QStringLiteral("Rate"))->AsFloat();
        // A product whose rates are all 0 still has its series and title, but no bars.
        if (rate != 0)
            bars->AddXY(Insecticides->FieldByName(QStringLiteral("TheDate"))->AsDateTime(), rate);
    }
    for (const QString &item : Items) {
        chart.Title[1] = Areas->currentText();
        auto *line = chart.Add<TLineSeries>();
        line->Title = item;
        line->PointersVisible = true;
        line->VerticalAxis = apRight;
        for (qry->First(); !qry->Eof(); qry->Next()) {
            const double reading = qry->FieldByName(QStringLiteral("Reading"))->AsFloat();
            // Zero readings are left out: 3, 0, 5 plots two points.
            if (qry->FieldByName(QStringLiteral("item"))->AsString() == item && reading != 0)
                line->AddXY(qry->FieldByName(QStringLiteral("thedate"))->AsDateTime(), reading);
        }
    }
}

namespace CmonGraph {

void ShowPestInsecticideGraph(const QString &Season, const QStringList &Items, const TAreaList &Areas,
                              const QStringList &Texts)
{
    TPestGraphForm form;
    form.Season = Season;
    form.Items = Items;
    // Adding the first entry to an empty combo box makes it current and fires the change signal,
    // which would draw before the remaining areas are in.
    form.Busy = true;
    for (int i = 0; i < Areas.Count(); ++i) {
        // The form works on clones of its own, which its destructor frees, so the caller's list is
        // left alone.
        TAreaInfo *copy = form.AreaObjects->Items(form.AreaObjects->Add(AreaInfo::CloneAreaInfo(*Areas.Items(i))));
        form.Areas->addItem(Texts.value(i), QVariant::fromValue<void *>(copy));
    }
    form.Chart().Title = {QStringLiteral("Pest Counts and Insecticide Applications Graph : ") + Season};
    form.Areas->setCurrentIndex(form.Areas->count() > 0 ? 0 : -1);
    form.Busy = false;
    // Entry 0 is normally current already, so setting the index fires no signal; and while Busy is
    // set a signal would be ignored anyway.
    form.DrawGraph();
    KeyForms::ShowModal(&form);
}

// The selector stays open beneath the graphs it shows, so several can be generated in turn until
// it is closed.
void ShowCropMonitoringGraphSelector(int Kind)
{
    TPdkSelector1 selector(Kind);
    KeyForms::ShowModal(&selector);
}

void ShowLeafSapGraphSelector(int Kind)
{
    TPdkSelector2 selector(Kind);
    KeyForms::ShowModal(&selector);
}

void ShowMonitoringGraph(const QString &Season, const QStringList &Items, const TAreaList &Areas,
                         const QStringList &Texts, int DateAxis, int Kind, int Category)
{
    // Refused before a form is built. The selectors in this file do not get here with an empty
    // list, because Choose falls back to all items.
    if (Items.isEmpty())
        throw Exception(QStringLiteral("Please select an item before proceeding."));
    TCmonGraph form;
    form.Season = Season;
    form.Items = Items;
    form.Category = Category;
    form.DateAxis = DateAxis == 0;
    form.Bar = Kind == 2;
    form.Busy = true;
    for (int i = 0; i < Areas.Count(); ++i) {
        TAreaInfo *copy = form.AreaObjects->Items(form.AreaObjects->Add(AreaInfo::CloneAreaInfo(*Areas.Items(i))));
        form.Areas->addItem(Texts.value(i), QVariant::fromValue<void *>(copy));
        // The keys cover all chosen areas and are what the row filter checks first, for bars and
        // lines alike.
        form.AreaKeys << KeyOf(*copy);
    }
    form.Chart().Title = {MonitoringGraphs::Title(Category, Season), QString()};
    form.Areas->setCurrentIndex(form.Areas->count() > 0 ? 0 : -1);
    form.Busy = false;
    // Bars show all chosen areas side by side, so there is no single area to pick.
    if (form.Bar) {
        form.Areas->hide();
        form.AreasLabel->hide();
    }
    form.DrawMonitoringGraph();
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    // The text is the name the creator is registered under, and the Kind it is called with goes
    // straight to the selector.
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowCropMonitoringGraphSelector"),
                                       [](int Kind) { ShowCropMonitoringGraphSelector(Kind); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowLeafSapGraphSelector"),
                                       [](int Kind) { ShowLeafSapGraphSelector(Kind); });
}

} // namespace CmonGraph
