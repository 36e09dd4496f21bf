/*
 * Turns a choice of laboratory report or graph into a query, a title and a listing screen, and
 * runs the dialog in which the choice is made. Show constructs the form for a mode, calls
 * FormCreate to fill it and then opens it modally. Changing the report runs cbReportListChange,
 * which updates ReportModeFlags and reloads the test items; FMode keeps the mode the form was
 * opened with. The two generate buttons go through BuildRun or BuildGraphRun, which see plain
 * values and no controls, then pack the result with the selections and open the screen. Reports
 * are known by their index in the list, so the order of the captions in FormCreate and the
 * position tests in the builders and in cbReportListChange must change together.
 */
#include "vek/labtests/forms/SoilLeafReports.h"
#include "vek/labtests/forms/SoilTestGraphs.h"
#include "vek/labtests/forms/TestResultsReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/base/Screens.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

using namespace SoilLeafReports;

namespace {

// Copies entry by entry, so order and duplicates survive; an empty list gives an empty result.
QStringList SelectionTexts(const TStringList &List)
{
    QStringList texts;
    for (int i = 0; i < List.Count(); ++i)
        texts << List[i];
    return texts;
}

} // namespace

namespace SoilLeafReports {

namespace {

// The text starts with a space because it is appended straight to a title: "Salt Test Results"
// with "Paddocks" becomes "Salt Test Results Listed by Paddocks".
QString ListedBy(const QString &What)
{
    return SysUtils::Format(QStringLiteral(" Listed by %s"), {What});
}

} // namespace

// The order of the tests is a precedence: virus, bud, salt and water bits are examined before the
// position is read as a soil, leaf or sap report. Virus, bud and the combined listing return early
// with their own screen, so the sort at the end is not applied to them. The other branches fill in
// sort and may leave Screen empty for the fallback.
TReportRun BuildRun(const TRunInput &In)
{
    TReportRun r;
    QString sort;
    const QString pdks = Global::FarmPaddockTermsCapitalised().PaddockPlural;
    // This replaces r.SQL as a whole, so it has to run before a filter or sort order is put into
    // the text.
    auto base = [&r](const char *Name) { r.SQL = BrowseQueries::BrowseSQL(QLatin1String(Name)); };
    if (In.Mode & rmVirus) {
        base("VirusRecs");
        // With no type chosen the filter is left out and the query is not narrowed by type; an
        // empty IN () would not be valid SQL. Types 3 and 7 give "VirusRecs.VirusTestTypeID IN
        // (3,7)".
        if (!In.VirusTypes.isEmpty()) {
            QStringList ids;
            for (int id : In.VirusTypes)
                ids << QString::number(id);
            dbUtil::InsertSQLWhere(r.SQL, QStringLiteral("VirusRecs.VirusTestTypeID IN (") + ids.join(QLatin1Char(',')) +
                                              QStringLiteral(")"));
        }
        r.ReportType = 6;
        r.Title = QStringLiteral("Virus Test Results");
        r.Screen = ScafoldCommands::Screen<"ShowSoilTestsReport">();
        return r;
    }
    if (In.Mode & rmBud) {
        base("BudRecsReport");
        r.ReportType = 11;
        r.Title = QStringLiteral("Bud Dissection Results");
        r.Screen = ScafoldCommands::Screen<"ShowSoilTestsReport">();
        return r;
    }
    // A position means different things by mode. The salt and water lists have two entries, so 1
    // is the details report; the soil and leaf lists put their details at 2 and 3. Sap details sit
    // at 5 and are not covered here, which is why that branch works out its own flag.
    const bool details = (In.Mode & (rmSalt | rmWater)) ? In.Position == 1 : In.Position == 2 || In.Position == 3;
    if (In.Mode & rmSalt) {
        base(details ? "SaltRecsLong" : "SaltRecs");
        // The details query has several rows to a record, so UserPick is added as the last key to
        // order the items within one date.
        sort = details ? QStringLiteral("Farm;Pdk;saltrecs.TheDate;saltrecsdet.UserPick") : QStringLiteral("Farm;Pdk;saltrecs.TheDate");
        r.ReportType = 5;
        r.RecordTable = QStringLiteral("saltrecs");
        r.Title = QStringLiteral("Salt Test Results") + ListedBy(pdks);
    } else if (In.Mode & rmWater) {
        base(details ? "WaterRecsLong" : "WaterTests");
        sort = details ? QStringLiteral("Pump;waterrecs.TheDate;waterrecsdet.UserPick") : QStringLiteral("Pump;waterrecs.TheDate");
        r.ReportType = 3;
        r.RecordTable = QStringLiteral("waterrecs");
        r.Title = QStringLiteral("Water Test Results");
    } else if (In.Position == 4 && !In.ByCrops) {
        // The combined listing carries two queries, the grouping in SQL and the values in DataSQL.
        // It returns before the shared sort, so both keep the order of their stored text.
        r.SQL = BrowseQueries::BrowseSQL(QStringLiteral("SoilAndLeafGrouping"));
        r.DataSQL = BrowseQueries::BrowseSQL(QStringLiteral("SoilAndLeafData"));
        r.RecordTable = QStringLiteral("soilrecs");
        r.ReportType = 1;
        r.Title = QStringLiteral("Soil and Leaf/Tissue Test Results") + ListedBy(pdks);
        r.Screen = ScafoldCommands::Screen<"ShowSoilLeafCombinedReport">();
        return r;
    } else if (In.Position >= 4) {
        // Position 4 is the short sap report and 5 the detailed one. The screen is chosen here
        // because the shared fallback looks at details, which is false for both positions.
        const bool sapDetails = In.Position == 5;
        base(sapDetails ? "SapRecsLong" : "SapRecsShort");
        sort = sapDetails ? QStringLiteral("CropName;Variety;saprecs.TheDate;saprecsdet.UserPick")
                          : QStringLiteral("CropName;Variety;saprecs.Year;saprecs.TheDate");
        r.ReportType = 4;
        r.RecordTable = QStringLiteral("saprecs");
        r.Title = QStringLiteral("Sap Test Results") + ListedBy(QStringLiteral("Crops"));
        r.Screen = sapDetails ? ScafoldCommands::Screen<"ShowCropSoilDetails">() : ScafoldCommands::Screen<"ShowCropSoilTestsReport">();
    } else {
        // Soil and leaf alternate in the list: 0 and 2 are soil, 1 and 3 are leaf. Position 3
        // therefore gives the tables leafrecs and leafrecsdet and, through details, the long
        // query.
        const bool soil = In.Position == 0 || In.Position == 2;
        const QString t = soil ? QStringLiteral("soilrecs") : QStringLiteral("leafrecs");
        const QString d = t + QStringLiteral("det");
        if (!details) {
            base(soil ? "SoilRecsShort" : "LeafrecsShort");
            dbUtil::SetSQLTextSortOrder(r.SQL, QString(), QString());
        } else
            base(soil ? "SoilrecsLong" : "LeafRecsLong");
        r.ReportType = soil ? 1 : 2;
        r.RecordTable = t;
        r.Title = soil ? QStringLiteral("Soil Test Results") : QStringLiteral("Leaf Test Results");
        if (In.ByCrops) {
            // The names are filled in by number, so %1 may occur twice. Soil details by crops
            // become "CropName;Variety;soilrecs.TheDate;soilrecsdet.UserPick".
            sort = details ? QStringLiteral("CropName;Variety;%1.TheDate;%2.UserPick").arg(t, d)
                           : QStringLiteral("CropName;Variety;%1.Year;%1.TheDate").arg(t);
            r.Title += ListedBy(QStringLiteral("Crops"));
            r.Screen = details ? ScafoldCommands::Screen<"ShowCropSoilDetails">() : ScafoldCommands::Screen<"ShowCropSoilTestsReport">();
        } else if (details) {
            sort = QStringLiteral("Farm;Pdk;%1.TheDate;%2.UserPick").arg(t, d);
            r.Title += ListedBy(pdks);
        } else if (In.ByManagementGroup) {
            // Reached just for the short listings by paddock, since crops and details are tested
            // first; for those the management group flag has no effect on the sort or title.
            sort = QStringLiteral("GroupName;Farm;Pdk;%1.Year;%1.TheDate").arg(t);
            r.Title += ListedBy(QStringLiteral("Management Groups"));
        } else {
            sort = QStringLiteral("Farm;Pdk;%1.Year;%1.TheDate").arg(t);
            r.Title += ListedBy(pdks);
        }
    }
    // Salt, water and the soil and leaf listings by paddock arrive here without a screen. The crop
    // listings have set theirs, and it must not be overwritten.
    if (r.Screen.isEmpty())
        r.Screen = details ? ScafoldCommands::Screen<"ShowSoilTestDetails">() : ScafoldCommands::Screen<"ShowSoilTestsReport">();
    dbUtil::SetSQLTextSortOrder(r.SQL, sort, QString());
    return r;
}

// Positions follow the graph list, not the report list: 0 and 1 are soil, 2 to 4 are leaf.
// ReportType carries a graph kind here, so its numbers must not be compared with those from
// BuildRun.
TReportRun BuildGraphRun(int Position, bool Zones)
{
    TReportRun r;
    const bool soil = Position <= 1;
    const QString t = soil ? QStringLiteral("SoilRecs") : QStringLiteral("LeafRecs");
    r.SQL = BrowseQueries::BrowseSQL(soil ? (Zones ? QStringLiteral("SoilRecsShort_Zones") : QStringLiteral("SoilRecsShort"))
                                          : (Zones ? QStringLiteral("LeafRecsShort_Zones") : QStringLiteral("LeafrecsShort")));
    dbUtil::SetSQLTextSortOrder(r.SQL, QString(), QString());
    // The graphs over years sort by season first, so the paddocks of one season stand together;
    // the others sort by paddock first, so the seasons of one paddock do. Position 0 gives
    // "SoilRecs.Year;Farm;Pdk;SoilRecs.TheDate".
    const bool overYears = Position == 0 || Position == 3;
    dbUtil::SetSQLTextSortOrder(r.SQL, overYears ? QStringLiteral("%1.Year;Farm;Pdk;%1.TheDate").arg(t)
                                                 : QStringLiteral("Farm;Pdk;%1.Year;%1.TheDate").arg(t),
                                QString());
    const QString pdk = Global::FarmPaddockTermsCapitalised().Paddock;
    const QString titles[] = {QStringLiteral("Average Soil Test Results Over Years"),
                              pdk + QStringLiteral(" Soil Test Results Comparison (1 Yr)"),
                              QStringLiteral("Leaf Test Results Between Dates"),
                              QStringLiteral("Average Leaf Test Results Over Years"),
                              pdk + QStringLiteral(" Leaf Test Results Comparison (1 Yr)")};
    const int kinds[] = {1, 2, 0, 1, 2};
    // Keeps the lookup inside the two five-entry tables, which must stay the same length and in
    // the same order. Position 3 reads the average leaf title and kind 1, the same kind as the
    // average soil graph at 0.
    const int p = std::clamp(Position, 0, 4);
    r.Title = titles[p];
    r.ReportType = kinds[p];
    r.Screen = ScafoldCommands::Screen<"ShowSoilTestGraph">();
    return r;
}

} // namespace SoilLeafReports

// Adds this selector's own controls to those of the base form. The report list, captions and
// mode-dependent visibility are left to FormCreate, which must run before the form is shown. The
// new widgets have Qt parents, which delete them.
TSoilLeafRepForm::TSoilLeafRepForm(int Mode, bool ByCrops_, QWidget *Parent)
    : T_ReportSelector(Parent), ByCrops(ByCrops_), FMode(Mode)
{
    setObjectName(QStringLiteral("SoilLeafRepForm"));
    GraphsBtn = new QPushButton(QStringLiteral("&Generate Graph"), this);
    GraphsBtn->setObjectName(QStringLiteral("GraphsBtn"));
    GraphsBtn->setToolTip(QStringLiteral("Generate the selected graph"));
    // Below the report style, above the buttons.
    paIndicatorPaddocks = new QWidget(this);
    paIndicatorPaddocks->setObjectName(QStringLiteral("paIndicatorPaddocks"));
    auto *box = new QVBoxLayout(paIndicatorPaddocks);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The panel is a child of the form, while FullorSummary is measured inside pnlBack, so the
    // offset of pnlBack is added to both coordinates. A bottom edge of 299 in a pnlBack at y 10
    // puts the panel at 313, leaving a small gap.
    paIndicatorPaddocks->setGeometry(FullorSummary->x() + pnlBack->x(), FullorSummary->geometry().bottom() + pnlBack->y() + 4,
                                     FullorSummary->width(), 48);
    auto check = [this, box](const char *Name, const char *Caption) {
        auto *c = new QCheckBox(QLatin1String(Caption), paIndicatorPaddocks);
        c->setObjectName(QLatin1String(Name));
        box->addWidget(c);
        return c;
    };
    cbListIndicatorPaddocks = check("cbListIndicatorPaddocks", "List Paddocks within an Indicator Paddock Group");
    cbGroupByZone = check("cbGroupByZone", "Group By Soil Type Zone");
    cbGroupByManagementGroup = check("cbGroupByManagementGroup", "Group By Management Group");
    lblAllItems = new QLabel(QStringLiteral("All Items Included"), grpSelect_1);
    lblAllItems->setObjectName(QStringLiteral("lblAllItems"));
    lblAllItems->setGeometry(10, 24, 300, 20);
    lblAllItems->hide();
    lblNoPickList = new QLabel(grpReport);
    lblNoPickList->setObjectName(QStringLiteral("lblNoPickList"));
    // The label takes the place of the report list, which FormCreate hides in bud mode; the virus
    // type list below does the same for virus mode.
    lblNoPickList->setGeometry(cbReportList->geometry());
    lblNoPickList->hide();
    lbVirusTypes = new QListWidget(grpReport);
    lbVirusTypes->setObjectName(QStringLiteral("lbVirusTypes"));
    // In this mode a click toggles one row and leaves the others, so several virus types can be
    // picked without a modifier key.
    lbVirusTypes->setSelectionMode(QAbstractItemView::MultiSelection);
    lbVirusTypes->setGeometry(cbReportList->x(), cbReportList->y() - 4, grpReport->width() - 2 * cbReportList->x(), 30);
    lbVirusTypes->setFlow(QListView::LeftToRight);
    lbVirusTypes->hide();
    // If the group has a layout, the layout takes over the placing and the geometry set above no
    // longer counts; without one, that geometry stands.
    if (grpReport->layout()) {
        grpReport->layout()->addWidget(lbVirusTypes);
        grpReport->layout()->addWidget(lblNoPickList);
    }
    if (btDoIt->parentWidget() && btDoIt->parentWidget()->layout())
        btDoIt->parentWidget()->layout()->addWidget(GraphsBtn);
    else // beside the report's button, not over the title at the form's corner
        GraphsBtn->setGeometry(btDoIt->x() - 135, btDoIt->y(), 130, btDoIt->height());
    connect(CurrentPdk, &QCheckBox::toggled, this, [this] { cbListIndicatorPaddocks->setEnabled(cbIndicatorPdks->isChecked()); });
    connect(GraphsBtn, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { GraphsBtnClick(); }); });
    connect(cbIndicatorPdks, &QCheckBox::toggled, this, [this](bool On) { cbListIndicatorPaddocks->setEnabled(On); });
}

// Asks the database at each call instead of keeping the answer, so a change of current client is
// picked up. The result decides between the plain and the _Zones query of a graph.
bool TSoilLeafRepForm::ClientHasPaddockZones() const
{
    return dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM PaddockZones WHERE ClientID = %1 ")
                                     .arg(AppContext::CurrentClientID)) > 0;
}

// The choices are collected by GetSelections before the ReportSelections lists are read; keep that
// order. The zone answer goes both to BuildGraphRun and into the input, so the query and the graph
// agree on whether zones are present.
void TSoilLeafRepForm::GraphsBtnClick()
{
    Global::BeginBusyCursor();
    // Restores the cursor if a query or a selection step throws. On the normal path the cursor is
    // reset before the screen opens, and this guard resets it once more on leaving, so the reset
    // has to tolerate a second call.
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    const bool zones = ClientHasPaddockZones();
    const TReportRun run = BuildGraphRun(cbReportList->currentIndex(), zones);
    QString season;
    GetSelections(season);
    SoilTestGraphs::TGraphInput in;
    in.Kind = run.ReportType;
    // Must use the same split as BuildGraphRun, or the graph would treat leaf records as soil.
    in.Soil = cbReportList->currentIndex() <= 1;
    in.SQL = run.SQL;
    in.Zones = zones;
    in.FromDate = DatePanel1->FromDate();
    in.ToDate = DatePanel1->ToDate();
    in.Seasons = SelectionTexts(ReportSelections::SelectedYears());
    in.Items = SelectionTexts(ReportSelections::SelectedItems());
    in.Areas = SelectionTexts(ReportSelections::SelectedAreas());
    in.Title = run.Title;
    Global::ResetBusyCursor();
    ScafoldCommands::OpenScreenFor(run.Title, ScafoldCommands::Screen<"ShowSoilTestGraph">(), in.Args(),
                                   QStringLiteral("TSoilLeafRepForm.GraphsBtnClick"));
}

// Sets the mode state and the report list before the base form is created, then sets the selector
// kind and the list again so that nothing the base did to them remains. The visibility rules come
// next, and the selections are loaded last, when the mode is settled.
void TSoilLeafRepForm::FormCreate()
{
    ReportModeFlags = FMode;
    // 4 selects water sources, 0 crops and 1 paddocks; the title of step 3 below follows the same
    // numbers. Water is tested first, so it wins over ByCrops.
    SelectorKind = (FMode & rmWater) ? 4 : ByCrops ? 0 : 1;
    // The kinds are bits: 1 leaf, 2 soil, 4 sap, 16 water, 32 bud, 64 virus and 128 salt. Soil and
    // leaf together are 1 + 2 = 3, the value used for the combined listing.
    TestItemKinds = (FMode & rmWater) ? 16 : (FMode & rmVirus) ? 64 : (FMode & rmSalt) ? 128 : (FMode & rmBud) ? 32 : 2;
    QStringList reports;
    QString caption = QStringLiteral("Soil & Leaf Tests Reports");
    if (FMode & rmWater) {
        caption = QStringLiteral("Water Test Reports");
        reports = {QStringLiteral("Water Test Results : Basic"), QStringLiteral("Water Test Results : Details")};
    } else if (FMode & rmSalt) {
        caption = QStringLiteral("Salt Test Results");
        reports = {QStringLiteral("Salt Test Results : Basic"), QStringLiteral("Salt Test Results : Details")};
    } else if (FMode & rmVirus) {
        caption = QStringLiteral("Virus Test Results");
    } else if (FMode & rmBud) {
        caption = QStringLiteral("Bud Dissection Results");
    } else if (FMode & rmGraph) {
        caption = QStringLiteral("Soil & Leaf Test Graphs");
        reports = {QStringLiteral("Average Soil Results Over Years"), QStringLiteral("Soil Results Comparisons (1 Yr)"),
                   QStringLiteral("Leaf Results Between Dates"), QStringLiteral("Average Leaf Test Results Over Years"),
                   QStringLiteral("Leaf Results Comparisons (1 Yr)")};
    } else if (ByCrops) {
        caption = QStringLiteral("Soil, Sap, and Leaf Tests Reports");
        reports = {QStringLiteral("Soil Test Results : Grouped by Crops"), QStringLiteral("Leaf Test Results : Grouped by Crops"),
                   QStringLiteral("Soil Test Details : Grouped by Crops"), QStringLiteral("Leaf Test Details : Grouped by Crops"),
                   QStringLiteral("Sap Test Results : Grouped by Crops"), QStringLiteral("Sap Test Details : Grouped by Crops")};
    } else
        reports = {QStringLiteral("Soil Test Results : by Paddocks"), QStringLiteral("Leaf Test Results : by Paddocks"),
                   QStringLiteral("Soil Test Details : by Paddocks"), QStringLiteral("Leaf Test Details : by Paddocks"),
                   QStringLiteral("Soil and Leaf/Tissue Test Details : by Paddocks")};
    setWindowTitle(caption);
    {
        // Clearing and refilling a combo box emits index changes. They are held back so that the
        // change handler does not run on a half-prepared form; it is called once by hand at the
        // end.
        const QSignalBlocker block(cbReportList);
        cbReportList->clear();
        cbReportList->addItems(reports.isEmpty() ? QStringList{caption} : reports);
        cbReportList->setCurrentIndex(0);
    }
    T_ReportSelector::FormCreate();
    SelectorKind = (FMode & rmWater) ? 4 : ByCrops ? 0 : 1;
    {
        const QSignalBlocker block(cbReportList);
        cbReportList->clear();
        // Virus and bud modes have no list of reports, so the caption becomes the single entry and
        // the current index is still 0.
        cbReportList->addItems(reports.isEmpty() ? QStringList{caption} : reports);
        cbReportList->setCurrentIndex(0);
    }
    cbIndicatorPdks->setVisible(ProgramOptions::Flags().IndicatorPaddocks);
    cbListIndicatorPaddocks->setChecked(false);
    // Set by hand because the toggled signal comes with a change of the box and not with its
    // starting state.
    cbListIndicatorPaddocks->setEnabled(cbIndicatorPdks->isChecked());
    grpSelect_2->setTitle(SelectorKind == 0 ? QStringLiteral("Step &3 : Crop Selection ")
                          : SelectorKind == 4 ? QStringLiteral("Step &3 : Source Selection ")
                                              : QStringLiteral("Step &3 : Paddock Selection "));
    // One of the two generate buttons is shown, never both: GraphsBtn for graphs, btDoIt for
    // reports.
    const bool graph = FMode & rmGraph;
    GraphsBtn->setVisible(graph);
    GraphsBtn->setEnabled(graph);
    btDoIt->setVisible(!graph);
    btDoIt->setEnabled(!graph);
    if (graph) {
        grpReport->setTitle(QStringLiteral("Step &1 : Select Graph "));
        grpDateSelection->setTitle(QStringLiteral("Step &4 : Graph Date Selection "));
        // The user cannot choose the date type for a graph, because cbReportListChange sets it
        // from the graph's position.
        GrpReportDateType->setEnabled(false);
        FullorSummary->setEnabled(false);
    }
    if (ByCrops || (FMode & rmWater))
        CurrentPdk->hide();
    if (FMode & rmWater) {
        ListOrMO->hide();
        // Water reports are fixed to a date range (index 1); bud reports further down are fixed to
        // seasons (index 0).
        GrpReportDateType->SetItemIndex(1);
        GrpReportDateType->setEnabled(false);
    }
    if (FMode & (rmVirus | rmSalt | rmBud))
        paIndicatorPaddocks->hide();
    if (FMode & rmVirus) {
        grpReport->setTitle(QStringLiteral("Step &1 : Select Virus Test Type "));
        cbReportList->hide();
        lbVirusTypes->show();
        // Each row carries its type ID beside the text; CurrentRun reads those IDs back to build
        // the filter.
        dBLists::FillObjectFromSQLEx(lbVirusTypes, QStringLiteral("SELECT VirusTestType, VirusTestTypeID FROM VirusTestTypes"),
                                     QStringLiteral("VirusTestType"), QStringLiteral("VirusTestTypeID"), 0);
    }
    if (FMode & rmSalt) {
        // Salt reports offer no choice of items, so the list and its buttons give way to the "All
        // Items Included" label. The casts give the braced list one element type, which the loop
        // needs.
        for (QWidget *w : {static_cast<QWidget *>(AvailableItems), static_cast<QWidget *>(SelectAll),
                           static_cast<QWidget *>(DeSelectAll), static_cast<QWidget *>(Invert)})
            w->hide();
        lblAllItems->show();
    }
    if (FMode & rmBud) {
        lblNoPickList->setText(caption);
        lblNoPickList->show();
        cbReportList->hide();
        GrpReportDateType->SetItemIndex(0);
        GrpReportDateType->setEnabled(false);
    }
    // Items are loaded first, then the report handler runs. Virus, bud, salt and water return
    // early from that handler, so the items loaded here are the ones they keep.
    PrepareSelections(true, false);
    cbReportListChange();
}

QString TSoilLeafRepForm::AreaWord() const
{
    return SelectorKind == 0 ? QStringLiteral("crop") : Global::FarmPaddockTermsLower().PaddockPlural;
}

// Index 0 means seasons; index 1 is the date range, which btDoItClick passes on as DatesMode.
bool TSoilLeafRepForm::IsSeasonDateSelection() const
{
    return GrpReportDateType->ItemIndex() == 0;
}

bool TSoilLeafRepForm::CanGroupByZone() const
{
    return CompanySettings::IsPemberlo() && ProgramOptions::Flags().SoilLeafZone && (ReportModeFlags & rmSoil) &&
           !(ReportModeFlags & rmGraph);
}

// Looks at all the listed seasons, selected or not, with one query for each until one has a group.
// An empty season list gives false.
bool TSoilLeafRepForm::SeasonsHaveManagementGroups() const
{
    for (int i = 0; i < YearList->count(); ++i)
        if (dbUtil::GetSQLInteger(QStringLiteral("SELECT Count(*) FROM PdkGroups WHERE [Year] = %1")
                                      .arg(SysUtils::QuotedStr(YearList->item(i)->text()))) > 0)
            return true;
    return false;
}

// The test that queries the database stands last, so it is skipped when a cheaper one has already
// failed. Positions 0 and 1 are the short listings, as the details have no sort by management
// group.
bool TSoilLeafRepForm::CanGroupByManagementGroup() const
{
    return CompanySettings::IsPemberlo() && IsSeasonDateSelection() && cbReportList->currentIndex() <= 1 &&
           SeasonsHaveManagementGroups();
}

// TestItemKinds keeps the plain kind without the added 256, so that later comparisons with 1 or 2
// still work. LoadItems(2) stores 2 and asks for 258. The list is cleared first, so what was in it
// is lost.
void TSoilLeafRepForm::LoadItems(int Kinds)
{
    TestItemKinds = Kinds;
    AvailableItems->clear();
    dBLists::FillTestItems(AvailableItems, Kinds + 256);
}

// Without Reload the item list is left alone and just the base part runs. The combined flag is
// tested before TestItemKinds, because that listing needs soil and leaf items together whatever
// was loaded last.
void TSoilLeafRepForm::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    if (!Reload)
        return;
    if (ReportModeFlags & rmWater)
        LoadItems(16);
    else if (ReportModeFlags & rmCombined)
        LoadItems(3);
    else if (TestItemKinds == 0)
        AvailableItems->clear();
    else if (ReportModeFlags & rmBud) {
        // Bud items are requested with a different flag from the one LoadItems adds, so that
        // helper is bypassed; TestItemKinds stays at 32 from FormCreate.
        AvailableItems->clear();
        dBLists::FillTestItems(AvailableItems, 32 + 1024);
    } else
        LoadItems(TestItemKinds);
}

// The water sources go in after the base has filled its list, and replace whatever it left in
// AvailableAreas.
void TSoilLeafRepForm::FillCustomList()
{
    T_ReportSelector::FillCustomList();
    FillWaterSourceAreas();
}

// Clearing first makes a repeated call harmless, as the sources would otherwise be listed twice.
// The pump ID is stored with each name.
void TSoilLeafRepForm::FillWaterSourceAreas()
{
    AvailableAreas->clear();
    dBLists::FillObjectFromSQLEx(AvailableAreas,
                                 QStringLiteral("SELECT DISTINCT PumpList.Pump, PumpList.PumpID FROM PumpList ORDER BY PumpList.Pump"),
                                 QStringLiteral("Pump"), QStringLiteral("PumpID"), 0);
}

void TSoilLeafRepForm::cbReportListChange()
{
    // The base handler runs on leaving, whichever return is taken, and so sees the flags, items
    // and story text already updated.
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    const int mode = ReportModeFlags;
    const int pos = cbReportList->currentIndex();
    // Graph 2 covers leaf results between dates, so it switches to the date range; the other
    // graphs work by season.
    if (mode & rmGraph)
        GrpReportDateType->SetItemIndex(pos == 2 ? 1 : 0);
    if (mode & (rmVirus | rmBud)) {
        TheStory->setText(windowTitle());
        ReportTitle->setText(windowTitle());
        return;
    }
    if (mode & rmSalt) {
        TheStory->setText(pos == 0 ? QStringLiteral("This report lists salt test results for the selected paddocks. The report groups records by paddocks.")
                                   : QStringLiteral("This report lists  salt test results (with comments and notes) for the selected paddocks. The report groups records by paddocks."));
        return;
    }
    if (mode & rmWater) {
        TheStory->setText(pos == 0 ? QStringLiteral("This report lists water test results for the selected water sources. The report groups records by water sources.")
                                   : QStringLiteral("This report lists water test results (with comments and notes) for the selected water sources. The report groups records by water sources."));
        return;
    }
    const QString w = AreaWord();
    // Removed on each change and set again just for the combined listing at position 4; left
    // standing, it would make PrepareSelections load both kinds for a plain soil report.
    ReportModeFlags &= ~rmCombined;
    cbGroupByZone->setVisible(CanGroupByZone());
    cbGroupByManagementGroup->setVisible(CanGroupByManagementGroup());
    const bool graph = mode & rmGraph;
    // Items are reloaded when the list holds another kind. Going from soil results (0) to soil
    // details (2) therefore keeps the list as it is, while passing through a leaf report rebuilds
    // it.
    auto soil = [this] {
        const bool reload = TestItemKinds == 1 || TestItemKinds != 2;
        ReportModeFlags |= rmSoil;
        if (reload)
            LoadItems(2);
    };
    auto leaf = [this] {
        const bool reload = TestItemKinds != 1;
        ReportModeFlags &= ~rmSoil;
        if (reload)
            LoadItems(1);
    };
    const QString results = QStringLiteral("This report lists %1 test results for the selected %2. The report groups records by %2 and seasons.");
    const QString details = QStringLiteral("This report lists %1 test details (with comments and notes) for the selected %2. The report groups records by %2 and seasons.");
    QString story;
    switch (pos) {
    case 0:
        soil();
        story = graph ? QStringLiteral("This graph shows soil test results for the selected %1. over selected seasons.").arg(w)
                      : results.arg(QStringLiteral("soil"), w);
        break;
    case 1:
        // The same position differs between the lists: 1 is leaf in the reports but soil in the
        // graphs, and 2 is the reverse.
        graph ? soil() : leaf();
        story = graph ? QStringLiteral("This graph shows soil test results for the selected %1. plotted against each other a single year.").arg(w)
                      : results.arg(QStringLiteral("soil"), w);
        break;
    case 2:
        graph ? leaf() : soil();
        story = graph ? QStringLiteral("This graph shows leaf test details for the selected %1. for a selected period.").arg(w)
                      : details.arg(QStringLiteral("soil"), w);
        break;
    case 3:
        leaf();
        story = graph ? QStringLiteral("This graph shows leaf test results for the selected %1. over the selected seasons.").arg(w)
                      : details.arg(QStringLiteral("soil"), w);
        break;
    case 4:
        if (graph) {
            leaf();
            story = QStringLiteral("This graph compares leaf test results for the selected %1. for the selected seasons.").arg(w);
        } else if (cbReportList->currentText() == QLatin1String("Sap Test Results : Grouped by Crops")) {
            ReportModeFlags &= ~rmSoil;
            LoadItems(4);
            story = QStringLiteral("This report lists sap test results for the selected crops. The report groups records by crops, varieties and seasons.");
        } else {
            ReportModeFlags |= rmCombined;
            LoadItems(3);
            story = QStringLiteral("This report lists soil and leaf/tissue test details for the selected %1. The report groups records by %1 and seasons.").arg(w);
        }
        break;
    case 5:
        ReportModeFlags &= ~rmSoil;
        LoadItems(4);
        story = QStringLiteral("This report lists sap test details (with comments and notes) for the selected crops. The report groups records by crops, varieties and seasons.");
        break;
    // An index of -1, when no report is current, ends here and leaves the story empty.
    default:
        break;
    }
    TheStory->setText(story);
}

// Uses ReportModeFlags rather than FMode, so the run reflects the report now chosen. Reading the
// controls changes nothing, and no selected virus type means no type filter.
TReportRun TSoilLeafRepForm::CurrentRun() const
{
    TRunInput in;
    in.Mode = ReportModeFlags;
    in.ByCrops = ByCrops;
    in.Position = cbReportList->currentIndex();
    // isVisible also looks at the parents, so the tick counts just while the form is on screen and
    // the panel is shown; before the form is shown this is false.
    in.ByManagementGroup = cbGroupByManagementGroup->isVisible() && cbGroupByManagementGroup->isChecked();
    for (QListWidgetItem *item : lbVirusTypes->selectedItems())
        in.VirusTypes << Global::SlotID(Global::ItemObject(item));
    return BuildRun(in);
}

// The base handler runs first, then the run is built and the selections are collected. The title,
// screen and query come from CurrentRun; dates, items and check boxes are read from the form here
// and travel as the arguments of the opened screen.
void TSoilLeafRepForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    const TReportRun run = CurrentRun();
    GetSelections(season);
    TestResultsReports::TTableInput in;
    in.Kind = run.ReportType;
    in.SQL = run.SQL;
    in.DataSQL = run.DataSQL;
    in.RecordTable = run.RecordTable;
    in.Season = season;
    in.FromDate = DatePanel1->FromDate();
    in.ToDate = DatePanel1->ToDate();
    in.DatesMode = GrpReportDateType->ItemIndex() == 1;
    in.Items = SelectionTexts(ReportSelections::SelectedItems());
    if (ReportModeFlags & rmBud) {
        // The bud items keep the list's order (node by node), not the selection's name order.
        QStringList listed;
        // Items are matched by their text. If the list shows A, B, C and the selection came as C,
        // A, the result is A, C.
        for (int i = 0; i < AvailableItems->count(); ++i)
            if (in.Items.contains(AvailableItems->item(i)->text()))
                listed << AvailableItems->item(i)->text();
        in.Items = listed;
    }
    in.Full = FullorSummary->ItemIndex() == 0;
    in.Title = run.Title;
    // Soil and leaf listings follow the check boxes; the others group by zone and list no indicator paddocks.
    const bool soilOrLeaf = !(ReportModeFlags & (rmWater | rmVirus | rmSalt | rmBud));
    // isHidden reports that a box itself is hidden, whereas isVisible in CurrentRun also depends
    // on its parents.
    in.ByManagementGroup = soilOrLeaf && !cbGroupByManagementGroup->isHidden() && cbGroupByManagementGroup->isChecked();
    in.ByZone = !soilOrLeaf || (!cbGroupByZone->isHidden() && cbGroupByZone->isChecked());
    // A box can be disabled and still hold its tick after cbIndicatorPdks is cleared; testing
    // isEnabled keeps that old tick from counting.
    in.ListIndicators = soilOrLeaf && cbListIndicatorPaddocks->isEnabled() && cbListIndicatorPaddocks->isChecked();
    Global::ResetBusyCursor();
    ScafoldCommands::OpenScreenFor(run.Title, run.Screen, in.Args(), QStringLiteral("TSoilLeafRepForm.btDoItClick"));
}

namespace SoilLeafReports {

namespace {
// The form is owned here and destroyed on return, although the active window is its Qt parent;
// deleting a child removes it from the parent, so it is not deleted twice. FormCreate has to come
// before ShowModal, as the constructor leaves the report list unfilled.
void Show(int Mode, bool ByCrops)
{
    Global::BeginBusyCursor();
    auto form = std::make_unique<TSoilLeafRepForm>(Mode, ByCrops, QApplication::activeWindow());
    form->FormCreate();
    Global::ResetBusyCursor();
    KeyForms::ShowModal(form.get());
}
} // namespace

void ShowSoilLeafTestReports(bool ByCrops) { Show(rmSoil, ByCrops); }
// The graph bit picks the list of graphs, and the soil bit gives the starting kind, which the leaf
// graphs clear when chosen.
void ShowSoilLeafTestGraphs() { Show(rmGraph | rmSoil, false); }
void ShowWaterTestReports() { Show(rmWater, false); }
void ShowVirusTestReports() { Show(rmVirus, false); }
void ShowSaltTestReports() { Show(rmSalt, false); }
void ShowBudDissectionReports() { Show(rmBud, false); }

} // namespace SoilLeafReports
