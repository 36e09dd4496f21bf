/*
 * Lets the user pick herbicide groups and paddocks, then shows the hits per group as stacked bars,
 * one series per season over a ten year window. The selector passes on just the SQL; the choices
 * themselves reach the graph through the shared ReportSelections, which the record filter and the
 * paddock list read. The graph must be prepared in the order OpenHits, FillYears, FillPaddock,
 * FillSeries, since each step needs what the earlier ones set. After that, a change of paddock or
 * first year runs FillSeries again.
 */
#include "vek/reports/forms/HerbResGraph.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/HerbResGraphs.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace {

const QString Caption = QStringLiteral("Herbicide Resistance Graph");

} // namespace

THerbiResRepForm1::THerbiResRepForm1(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("HerbiResRepForm1"));
    setWindowTitle(Caption);
    SelectorKind = 1;
    cbReportList->addItem(Caption);
    ReportTitle->setText(Caption);
    grpSelect_1->setTitle(QStringLiteral("Step &1 : Select Herbicide Groups"));
    grpSelect_2->setTitle(QStringLiteral("Step &2 Select Paddocks"));
    TheStory->setText(QStringLiteral(
        "This graph shows selected Herbicide Resistance Group \"Hits\" on your selected  paddocks for a ten year time "
        "span. Once you have displayed the graph, you can select individual paddocks and varying 10 year time "
        "spans."));
    btDoIt->setText(QStringLiteral("Generate Graph"));
}

void THerbiResRepForm1::PrepareSelections(bool Reload, bool Second)
{
    // The base class goes first; for the second preparation its list of available items is then
    // replaced by the herbicide groups.
    T_ReportSelector::PrepareSelections(Reload, Second);
    if (Second)
        FillHerbiGroups();
}

void THerbiResRepForm1::FillHerbiGroups()
{
    AvailableItems->clear();
    AvailableItems->addItems(HerbResGraphs::HerbicideGroupItems());
}

void THerbiResRepForm1::btDoItClick()
{
    // The base handling and GetSelections come before the graph is opened, because the graph reads
    // the selections while it loads.
    T_ReportSelector::btDoItClick();
    QString season;
    GetSelections(season);
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("HerbResGroups"));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    HerbResGraph::ShowHerbicideResistanceGraph(sql);
}

TgraHerbRes::TgraHerbRes(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("graHerbRes"));
    setWindowTitle(QStringLiteral("Herbicide Resistance Graphs"));
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    cbPaddock = new QComboBox(Panel2);
    cbPaddock->setObjectName(QStringLiteral("cbPaddock"));
    YearStart = new QComboBox(Panel2);
    YearStart->setObjectName(QStringLiteral("YearStart"));
    bar->insertWidget(0, cbPaddock);
    bar->insertWidget(1, new QLabel(QStringLiteral("10 Years starting :"), Panel2));
    bar->insertWidget(2, YearStart);
    bar->insertStretch(3);
    TChart &chart = Chart();
    // Stacking puts the seasons of one group on top of each other, so the full height of a bar is
    // the group's hits over the window.
    chart.MultiBar = mbStacked;
    chart.BottomAxis().Title = QStringLiteral("Herbicide Groups");
    chart.BottomAxis().Scale = asCategory;
    chart.LeftAxis().Title = QStringLiteral("Number of Hits");
    // One look per season, by position, so the table needs at least Seasons entries. The first
    // four colours are invalid, which means these series set no colour of their own and differ
    // here by pattern.
    struct TLook {
        Qt::BrushStyle Pattern;
        QColor Color;
    };
    const TLook looks[] = {{Qt::FDiagPattern, QColor()},         {Qt::BDiagPattern, QColor()},
                           {Qt::CrossPattern, QColor()},         {Qt::DiagCrossPattern, QColor()},
                           {Qt::HorPattern, Qt::white},          {Qt::HorPattern, QColor(0, 255, 0)},
                           {Qt::FDiagPattern, QColor(0, 64, 128)}, {Qt::BDiagPattern, QColor(0, 128, 128)},
                           {Qt::CrossPattern, QColor(0, 0, 128)},  {Qt::DiagCrossPattern, QColor(128, 0, 0)}};
    for (int i = 0; i < HerbResGraphs::Seasons; ++i) {
        Series[i] = chart.Add<TBarSeries>(QStringLiteral("Series%1").arg(i + 1));
        Series[i]->BrushStyle = looks[i].Pattern;
        Series[i]->Color = looks[i].Color;
    }
    // The form keeps a query of its own, which FillSeries closes and reopens for each drawing; the
    // year range is fetched separately through dbUtil.
    Qry = std::make_unique<TovQuery>();
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { QryFilterRecord(DataSet, Accept); };
    connect(cbPaddock, &QComboBox::currentIndexChanged, this, [this] {
        // FillYears and FillPaddock set Filling while they rebuild their boxes, so the graph is
        // not drawn from half-filled choices.
        if (!Filling)
            AppHooks::Guarded([this] { cbPaddockChange(); });
    });
    connect(YearStart, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling)
            AppHooks::Guarded([this] { YearStartChange(); });
    });
}

TgraHerbRes::~TgraHerbRes() = default;

// Opened without the filter, because the filter needs FirstSeason, which FillYears sets later. The
// result therefore tells whether the statement has rows at all, not whether the selections or the
// window leave some.
bool TgraHerbRes::OpenHits(const QString &SQL)
{
    Qry->Close();
    Qry->SetFiltered(false);
    Qry->SetSQL(HerbResGraphs::OrderedSQL(SQL));
    Qry->Open();
    return !Qry->IsEmpty();
}

void TgraHerbRes::FillYears(const QString &SQL)
{
    QString sql = SQL;
    // Sorted by year, the first and last rows give the range. The statement must return rows,
    // which OpenHits has checked before.
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Year"), QString());
    int first = 0, last = 0;
    {
        TovQuery *q = dbUtil::FetchSQL(sql);
        const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
        q->First();
        first = q->FieldByName(QStringLiteral("Year"))->AsInteger();
        q->Last();
        last = q->FieldByName(QStringLiteral("Year"))->AsInteger();
    }
    Filling = true;
    const auto done = qScopeGuard([this] { Filling = false; });
    YearStart->clear();
    // Newest year first, with years that have no records included.
    for (int y = last; y >= first; --y)
        YearStart->addItem(QString::number(y));
    // Picks the latest window that ends with the last year, or the oldest year if there are too
    // few. With ten seasons, 2005 to 2020 gives 16 rows and row 9, 2011, so the window is 2011 to
    // 2020; 2015 to 2020 gives 6 rows and row 5, 2015.
    YearStart->setCurrentIndex(YearStart->count() <= HerbResGraphs::Seasons ? YearStart->count() - 1
                                                                            : HerbResGraphs::Seasons - 1);
    FirstSeason = YearStart->currentText().toInt();
}

void TgraHerbRes::FillPaddock()
{
    Filling = true;
    const auto done = qScopeGuard([this] { Filling = false; });
    cbPaddock->clear();
    const TStringList &areas = ReportSelections::SelectedAreas();
    for (int i = 0; i < areas.Count(); ++i)
        cbPaddock->addItem(areas.Strings(i));
    // Comes after the items are added, as the width is fitted to them.
    Global::FitComboDropDownWidth(cbPaddock);
    if (cbPaddock->count() > 0)
        cbPaddock->setCurrentIndex(0);
}

// Both ends count: a first season of 2011 takes in 2011 to 2020.
bool TgraHerbRes::YearRange(int Year) const
{
    return Year >= FirstSeason && Year <= FirstSeason + HerbResGraphs::Seasons - 1;
}

// A row must match the user's selections and lie in the window. The paddock chosen in cbPaddock is
// not tested here; FillSeries hands it to CountHits instead.
void TgraHerbRes::QryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;Group")) &&
             YearRange(DataSet->FieldByName(QStringLiteral("Year"))->AsInteger());
}

void TgraHerbRes::FillSeries()
{
    Global::BeginBusyCursor();
    // Ends the busy cursor and repaints even if the query throws.
    const auto lower = qScopeGuard([this] {
        Global::EndBusyCursor();
        Chart1->update();
    });
    const HerbResGraphs::TArea area = HerbResGraphs::SplitArea(cbPaddock->currentText());
    // Must be set before the query is reopened, because QryFilterRecord reads it for each row.
    FirstSeason = YearStart->currentText().toInt();
    for (int i = 0; i < HerbResGraphs::Seasons; ++i) {
        Series[i]->Clear();
        Series[i]->Title = QString::number(FirstSeason + i);
    }
    // The window's seasons are part of the filter: the rows are read afresh.
    Qry->Close();
    Qry->SetFiltered(true);
    Qry->Open();
    // Each group adds one value to every series under the same label, which keeps the stacks
    // aligned. Hits of 1 in the first season and 2 in the third go to Series[0] and Series[2] and
    // make a bar 3 high.
    for (const HerbResGraphs::TGroupHits &g : HerbResGraphs::CountHits(*Qry, area.Farm, area.Pdk, FirstSeason))
        for (int i = 0; i < HerbResGraphs::Seasons; ++i)
            Series[i]->AddY(g.Hits[i], g.Group);
    Chart().Title = {HerbResGraphs::Title(area.Farm, area.Pdk, FirstSeason)};
}

void TgraHerbRes::cbPaddockChange()
{
    FillSeries();
}

void TgraHerbRes::YearStartChange()
{
    FillSeries();
}

namespace HerbResGraph {

void ShowHerbicideResistanceGraphOptions()
{
    auto form = T_ReportSelector::Create<THerbiResRepForm1>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowHerbicideResistanceGraph(const QString &SQL)
{
    TgraHerbRes form;
    {
        Global::BeginBusyCursor();
        // The block ends before ShowModal, so the busy cursor is gone by the time the graph takes
        // input.
        const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
        if (!form.OpenHits(SQL)) {
            // Reset here as well, since the guard would not run until the message box had been
            // closed.
            Global::ResetBusyCursor();
            VekMessage::ShowMessageBox(form.windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("There were no records found using your Graph Options.\n\n"
                                                      "Please adjust your Graph Options and try again."),
                                       VekMessage::mkNote, VekMessage::taCenter);
            return;
        }
        form.FillYears(SQL);
        form.FillPaddock();
        // Draws the first graph explicitly, as the two fills before it suppressed the boxes'
        // signals.
        form.FillSeries();
    }
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowHerbicideResistanceGraphOptions"),
                                       [](int) { ShowHerbicideResistanceGraphOptions(); });
}

} // namespace HerbResGraph
