/*
 * Runs a tabbed screen for editing water sources, weather or rainfall stations and irrigation
 * valves. Each tab is a TPage that joins a name list, an edit panel and a live query, plus a child
 * query and grid where the page has them. A change in a bound control goes through EditField()
 * into the query's current row and waits there until PostPendingEdits(), while ShowRecord()
 * carries the row back to the controls. Picking a name runs molSelect(), which posts, finds the
 * row by name, reloads the child rows and shows the record. FUpdating and FFillingGrid mark
 * filling by code, so that it is not taken for the user's typing. Many methods work on Current(),
 * the visible tab, so the tab must be right before they are called.
 */
#include "vek/rainfall/forms/WaterListsForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/rainfall/RainStations.h"
#include "vek/rainfall/forms/RainfallFormHelpers.h"
#include "vek/rainfall/forms/WaterPickers.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace WaterLists;
using RainfallFormHelpers::Guarded;

// The parts of one tab. The widgets belong to their Qt parents and the queries to this struct.
// Grid stays null on the water page, Backdate is null on the other two, and ChildData is null
// where the page's context has no child SQL.
struct TfrmEnvironConfigLists::TPage {
    TWaterPage Page = wpWater;
    const TPageContext *Context = nullptr;
    QWidget *Tab = nullptr;
    QListWidget *List = nullptr;
    QLabel *Header = nullptr;
    QWidget *EditPanel = nullptr;
    QFormLayout *Form = nullptr;
    QWidget *FirstEdit = nullptr;
    // Data is opened for live editing and takes the pending edits. ChildData is read for display,
    // and its changes are written by separate UPDATE statements in ChildCellChanged().
    std::unique_ptr<TovQuery> Data, ChildData;
    QTableWidget *Grid = nullptr;
    QMenu *Menu = nullptr;
    QAction *Delete = nullptr, *Rename = nullptr, *Backdate = nullptr;
    QPushButton *Tools = nullptr, *Browse = nullptr, *Add = nullptr, *Notes = nullptr, *Post = nullptr,
                *Cancel = nullptr;
    // Field -> control.
    QList<QPair<QString, QWidget *>> Bindings;
};

namespace {

// QComboBox::addItem(text, value) stores its value under Qt::UserRole, so boxes filled that way
// and boxes treated by SlotsToData() are read alike through this role.
constexpr int IDRole = Qt::UserRole;

QString Doubled(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// An invalid QVariant stands for no selection. EditField() turns it into a cleared field, and the
// unit and cost tests below treat it as nothing chosen.
QVariant ComboValue(const QComboBox *Combo)
{
    return Combo->currentIndex() >= 0 ? Combo->currentData(IDRole) : QVariant();
}

// A null value, or one that is not in the list, ends as index -1 and a blank box.
// setCurrentIndex() does not emit activated, so showing a value here writes nothing back to the
// row.
void SelectComboValue(QComboBox *Combo, const QVariant &Value)
{
    const int at = Value.isNull() ? -1 : Combo->findData(Value, IDRole);
    Combo->setCurrentIndex(at);
}

// The slot IDs that the fill routines attach, kept as the items' data.
void SlotsToData(QComboBox *Combo)
{
    // ComboValue() and SelectComboValue() look at the item data alone, so a box filled with slots
    // has to pass through here before either of them is used on it.
    for (int i = 0; i < Combo->count(); ++i)
        Combo->setItemData(i, Global::SlotID(Global::ItemObject(Combo, i)), IDRole);
}

QString UnitLongName(int UnitID)
{
    return Units::GetUnitName(UnitID, Units::unLong);
}

// Null and zero stay distinct on screen: a null field gives an empty text, a stored 0 gives "0".
QString NumberText(TField *F)
{
    return F->IsNull() ? QString() : SysUtils::FloatToStr(F->AsFloat());
}

} // namespace

// FLayout is worked out once from the inputs and then decides which tabs, buttons and menu items
// appear. The tab signal is connected last, so the tab changes made while building do not run
// pcChange().
TfrmEnvironConfigLists::TfrmEnvironConfigLists(const TWindowInputs &Inputs, QWidget *Parent)
    : T_KeyForm(Parent), FInputs(Inputs), FLayout(Layout(Inputs))
{
    setObjectName(QStringLiteral("frmEnvironConfigLists"));
    resize(820, 560);
    auto *main = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    main->addWidget(pc, 1);
    // The tabs must be added in the order of TWaterPage, since Page() casts the tab index straight
    // to that enum.
    BuildPage(wpWater, QStringLiteral("Water Sources"));
    BuildPage(wpStations, QStringLiteral("Weather / Rainfall Stations"));
    BuildPage(wpValves, QStringLiteral("Irrigation Valves"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btClose = RainfallFormHelpers::Button(this, "btClose", QStringLiteral("&Close"));
    btnHelp = RainfallFormHelpers::Button(this, "btnHelp", QStringLiteral("&Help"));
    bar->addWidget(btClose);
    bar->addWidget(btnHelp);
    main->addLayout(bar);
    connect(btClose, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("btCloseClick()"), [this] { btCloseClick(); }); });

    // The units captions of the system in use.
    const bool metric = Units::UseMetricUnits;
    // The labels set here are created inside BuildPage(), so the captions have to wait until the
    // three pages are built.
    laKilolitres->setText(QLatin1Char('(') + UnitLongName(metric ? KiloLitreUnit : GallonUnit) + QLatin1Char(')'));
    lblEmitterUnits->setText(QStringLiteral("%1 / Hour").arg(UnitLongName(metric ? LitreUnit : GallonUnit)));

    setWindowTitle(FLayout.Caption);
    // Unwanted tabs are hidden and not removed, which keeps the later tabs' indexes equal to their
    // TWaterPage values.
    for (int p = 0; p < WaterPageCount; ++p)
        pc->setTabVisible(p, FLayout.PageShown[p]);
    pc->setCurrentIndex(FLayout.Active);
    btnHelp->setVisible(FLayout.HelpShown);
    SetHelpContext(FLayout.HelpContext);
    // The stations' own controls.
    btnInsertRain->setVisible(FLayout.Calculate);
    for (QWidget *w : std::initializer_list<QWidget *>{lblLastModelUpdate, stLastModelUpdate, stLocation,
                                                        btnLocationTemps})
        w->setVisible(FLayout.StationVitOnly);
    lblLBAM->setToolTip(edtLBAM->toolTip());
    lblAvgRain->setToolTip(edtAvgRain->toolTip());
    lblTotRain->setToolTip(edtTotalRain->toolTip());
    lblTemps->setToolTip(Grid(wpStations)->toolTip());
    const QString rainUnit = Global::GetRainUnitShortNameDot();
    lblRainUnit1->setText(rainUnit);
    lblRainUnit2->setText(rainUnit);
    // Set before pcChange(), whose molSelect() replaces the location and coordinates with those of
    // the selected station. With no stations the starting values remain, and -1 reads as no
    // location.
    if (FLayout.StationVitOnly) {
        FLocationID = -1;
        FLatitude = FLongitude = FTimeZone = 0;
    }
    // Called by hand because currentChanged is not connected yet. It fills the first visible
    // page's boxes and list.
    pcChange();
    Parts(wpWater).Delete->setVisible(FLayout.DeleteWater);
    Parts(wpStations).Delete->setVisible(FLayout.DeleteStation);
    Parts(wpValves).Delete->setVisible(FLayout.DeleteValve);
    Parts(wpWater).Backdate->setVisible(FLayout.BackdateItem);
    stUltraInfo->setVisible(FLayout.EmitterNote);
    // From here on the handlers accept the user's changes. Until now FUpdating was left as it
    // stood, because pcChange() puts back the value it found.
    FUpdating = false;
    connect(pc, &QTabWidget::currentChanged, this, [this] { Guarded(QStringLiteral("pcChange()"), [this] { pcChange(); }); });
}

// Defined here and not inline in the class because destroying the pages needs the full definition
// of TPage, which exists in this file.
TfrmEnvironConfigLists::~TfrmEnvironConfigLists() = default;

// ---- Building

void TfrmEnvironConfigLists::BuildPage(TWaterPage Page, const QString &Caption)
{
    auto parts = std::make_unique<TPage>();
    TPage &p = *parts;
    // Stored before anything else is built, so that Parts(Page) resolves from then on. The
    // reference p stays good, as the move hands over the pointer and not the object.
    FPages[size_t(Page)] = std::move(parts);
    p.Page = Page;
    p.Context = &PageContext(Page);
    // These name tables are indexed by TWaterPage: water, stations, valves. A new page needs an
    // entry in each table at the same position.
    static const char *tabs[] = {"tbsWater", "tbsWeatherStations", "tsValves"};
    static const char *lists[] = {"molWater", "molWeatherStations", "molValves"};
    static const char *panels[] = {"pnlPumpControls", "pnlWeatherStationControls", "pnlValves"};
    static const char *headers[] = {"pnlPump", "pnlWeatherStation", "pnlValveNames"};
    static const char *menus[] = {"mnuPumps", "mnuWeatherStations", "mnuValves"};
    static const char *notes[] = {"btnNotesWater", "btnNotesWeatherStation", "btnValveNotes"};
    p.Tab = new QWidget;
    p.Tab->setObjectName(QLatin1String(tabs[Page]));
    pc->addTab(p.Tab, Caption);
    auto *layout = new QHBoxLayout(p.Tab);
    auto *left = new QVBoxLayout;
    p.List = new QListWidget(p.Tab);
    p.List->setObjectName(QLatin1String(lists[Page]));
    p.List->setMinimumWidth(220);
    left->addWidget(p.List, 1);
    auto *tools = new QHBoxLayout;
    // Each page's buttons by names of their own (btnAddWater, btnAddWeatherStation, btnAddValve), as scripted runs
    // name them.
    static const char *suffixes[] = {"Water", "WeatherStation", "Valve"};
    const QByteArray suffix(suffixes[Page]);
    p.Tools = RainfallFormHelpers::Button(p.Tab, QByteArray(QByteArray("btnTools") + suffix).constData(), QStringLiteral("&Tools"));
    p.Browse = RainfallFormHelpers::Button(p.Tab, QByteArray(QByteArray("btnBrowse") + suffix).constData(), QStringLiteral("&Browse"));
    p.Add = RainfallFormHelpers::Button(p.Tab, QByteArray(QByteArray("btnAdd") + suffix).constData(), QStringLiteral("&Add..."));
    p.Notes = RainfallFormHelpers::Button(p.Tab, notes[Page], QStringLiteral("&Notes"));
    for (QPushButton *b : {p.Tools, p.Browse, p.Add, p.Notes})
        tools->addWidget(b);
    left->addLayout(tools);
    layout->addLayout(left);
    auto *right = new QVBoxLayout;
    p.Header = new QLabel(p.Tab);
    p.Header->setObjectName(QLatin1String(headers[Page]));
    p.Header->setTextFormat(Qt::PlainText);
    QFont bold = p.Header->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    p.Header->setFont(bold);
    right->addWidget(p.Header);
    p.EditPanel = new QWidget(p.Tab);
    p.EditPanel->setObjectName(QLatin1String(panels[Page]));
    p.Form = new QFormLayout(p.EditPanel);
    right->addWidget(p.EditPanel, 1);
    auto *nav = new QHBoxLayout;
    nav->addStretch();
    p.Post = RainfallFormHelpers::Button(p.Tab, QByteArray(QByteArray("btnPost") + suffix).constData(), QStringLiteral("Post"));
    p.Cancel = RainfallFormHelpers::Button(p.Tab, QByteArray(QByteArray("btnCancel") + suffix).constData(), QStringLiteral("Cancel"));
    nav->addWidget(p.Post);
    nav->addWidget(p.Cancel);
    right->addLayout(nav);
    layout->addLayout(right, 1);

    p.Menu = new QMenu(p.Tab);
    p.Menu->setObjectName(QLatin1String(menus[Page]));
    p.Delete = p.Menu->addAction(p.Context->DeleteItem);
    p.Rename = p.Menu->addAction(p.Context->RenameItem);
    connect(p.Delete, &QAction::triggered, this, [this] { Guarded(QStringLiteral("btnDeleteClick()"), [this] { btnDeleteClick(); }); });
    connect(p.Rename, &QAction::triggered, this, [this] { Guarded(QStringLiteral("mniRenameClick()"), [this] { mniRenameClick(); }); });
    // The other pages leave Backdate null, so code that touches it must ask for the water page.
    if (Page == wpWater) {
        p.Backdate = p.Menu->addAction(QStringLiteral("Backdate Costs..."));
        connect(p.Backdate, &QAction::triggered, this, [this] {
            Guarded(QStringLiteral("mniBackDateWaterSourceClick()"), [this] { mniBackDateWaterSourceClick(); });
        });
    }
    connect(p.Tools, &QPushButton::clicked, this, [this, Page] { Global::PopupMenuBelowControl(Parts(Page).Menu, Parts(Page).Tools); });
    connect(p.Browse, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("btnBrowseClick()"), [this] { btnBrowseClick(); }); });
    connect(p.Add, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("btnAddClick()"), [this] { btnAddClick(); }); });
    connect(p.Notes, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("btnNotesClick()"), [this] { btnNotesClick(); }); });
    connect(p.Post, &QPushButton::clicked, this, [this] { PostPendingEdits(); });
    // Cancel throws away the pending edit or insert, then ShowRecord() puts the stored values back
    // in the controls, which still show what was typed.
    connect(p.Cancel, &QPushButton::clicked, this, [this] {
        TovQuery *q = Current().Data.get();
        if (q->State() == dsEdit || q->State() == dsInsert)
            q->Cancel();
        ShowRecord();
    });
    // RefreshList() changes the current row while it rebuilds the list. The flag keeps those
    // changes from running molSelect() halfway through the rebuild.
    connect(p.List, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FUpdating)
            Guarded(QStringLiteral("molSelect()"), [this] { molSelect(); });
    });
    connect(p.List, &QListWidget::itemDoubleClicked, this, [this] { Guarded(QStringLiteral("mniRenameClick()"), [this] { mniRenameClick(); }); });

    // The query is set up here but opened in RefreshList(), the first time the page is shown.
    p.Data = std::make_unique<TovQuery>();
    p.Data->SetDatabaseName(dbUtil::CurrentDataAlias);
    p.Data->SetSQL(p.Context->SQL);
    p.Data->SetRequestLive(true);
    // These hooks run inside the query: the defaults when btnAddClick() appends a row, and the
    // key, client and cost rules before a row is posted, whichever method caused the post.
    p.Data->OnNewRecord = [this, Page](TDataSet *) { DatasetNewRecord(Page); };
    p.Data->BeforePost = [this, Page](TDataSet *) { DatasetBeforePost(Page); };
    // The child SQL takes the selected parent's ID as its first parameter. molSelect() sets it and
    // opens the query.
    if (!p.Context->ChildSQL.isEmpty()) {
        p.ChildData = std::make_unique<TovQuery>();
        p.ChildData->SetDatabaseName(dbUtil::CurrentDataAlias);
        p.ChildData->SetSQL(p.Context->ChildSQL);
    }
    switch (Page) {
    case wpWater:
        BuildWaterControls(p);
        break;
    case wpStations:
        BuildStationControls(p);
        break;
    case wpValves:
        BuildValveControls(p);
        break;
    }
    // Must follow the page's own builder, which creates the grid. The water page has none.
    if (p.Grid) {
        p.Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        p.Grid->verticalHeader()->setVisible(false);
        p.Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // cellChanged also fires for cells set by code. Without the FFillingGrid test, filling the
        // grid would send each loaded value back to the database as an edit.
        connect(p.Grid, &QTableWidget::cellChanged, this, [this](int Row, int Column) {
            if (!FFillingGrid)
                Guarded(QStringLiteral("TfrmEnvironConfigLists.grdChild1()"), [&] { ChildCellChanged(Row, Column); });
        });
    }
}

namespace {

// A MaxLength of 0 leaves Qt's own default limit in place.
QLineEdit *LineEdit(QWidget *Parent, const char *Name, int MaxLength = 0)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    return e;
}

QComboBox *Combo(QWidget *Parent, const char *Name)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    return c;
}

} // namespace

// Builds the water source panel. Controls named in P.Bindings are filled by ShowRecord(), and each
// writes its changes back through EditField(). The two cost boxes share one field and one row of
// the form.
void TfrmEnvironConfigLists::BuildWaterControls(TPage &P)
{
    QWidget *panel = P.EditPanel;
    // Registers the box for display and connects its typing to the field. The inner handler copies
    // E and Field, because it outlives this method and its local references.
    auto bindEdit = [&](QLineEdit *E, const QString &Field) {
        P.Bindings.append({Field, E});
        connect(E, &QLineEdit::textEdited, this, [this, E, Field] {
            // Runs on each keystroke. Make and Type are stored as typed. An empty date becomes
            // today and one that does not parse becomes 0. For a number, an empty box clears the
            // field, "12.5" stores 12.5 and "abc" stores 0.
            if (Field == QLatin1String("Make") || Field == QLatin1String("Type"))
                EditField(Field, E->text());
            else if (Field == QLatin1String("Dop"))
                EditField(Field, E->text().trimmed().isEmpty() ? QVariant(double(SysUtils::Date()))
                                                               : QVariant(SysUtils::StrToDateDef(E->text(), 0)));
            else
                EditField(Field, E->text().trimmed().isEmpty() ? QVariant()
                                                               : QVariant(SysUtils::StrToFloatDef(E->text(), 0)));
        });
    };
    // Returns the label so that it can be kept beside its control and enabled or disabled with it.
    auto row = [&](const QString &Caption, QWidget *W) {
        auto *l = new QLabel(Caption, panel);
        l->setBuddy(W);
        P.Form->addRow(l, W);
        return l;
    };
    edtMake = LineEdit(panel, "edtMake", 10);
    edtType = LineEdit(panel, "edtType", 10);
    edtDate = LineEdit(panel, "edtDate");
    edtPressure = LineEdit(panel, "edtPressure");
    cbxWaterUnits = Combo(panel, "cbxWaterUnits");
    cbxReportUnits = Combo(panel, "cbxReportUnits");
    cbCostType = Combo(panel, "cbCostType");
    // The item data are the codes stored in the Ho field. IsCostedPerUnit() takes any chosen code
    // other than "H" as a cost per unit.
    cbCostType->addItem(QStringLiteral("per Hour"), QStringLiteral("H"));
    cbCostType->addItem(QStringLiteral("per Unit"), QStringLiteral("O"));
    edtCost = LineEdit(panel, "edtCost");
    edtCostPerKL = LineEdit(panel, "edtCostPerKL");
    edtCostPerKL->setValidator(new QDoubleValidator(0, 1e9, 2, edtCostPerKL));
    // The costs read as money.
    NumberBoxes::ShowMoney(edtCost);
    NumberBoxes::ShowMoney(edtCostPerKL);
    laKilolitres = new QLabel(panel);
    laKilolitres->setObjectName(QStringLiteral("laKilolitres"));
    edtOutput = LineEdit(panel, "edtOutput");
    lblOutputUnits = new QLabel(panel);
    lblOutputUnits->setObjectName(QStringLiteral("lblOutputUnits"));
    // Labels and controls that EnableEditPanel() switches off when the layout does not allow the
    // water details. The report unit, costing and output rows are left out, so they stay usable in
    // that case.
    WaterDetails << row(QStringLiteral("Make"), edtMake) << edtMake << row(QStringLiteral("Type"), edtType) << edtType
                 << row(QStringLiteral("Purchase Date"), edtDate) << edtDate
                 << row(QStringLiteral("Pressure"), edtPressure) << edtPressure
                 << row(QStringLiteral("Units of Measure"), cbxWaterUnits) << cbxWaterUnits;
    row(QStringLiteral("Report Units"), cbxReportUnits);
    row(QStringLiteral("Costed"), cbCostType);
    // Both cost boxes sit in one row and ShowCostPerVolume() shows one at a time, with the volume
    // caption beside the second. That is why lblCost and lblCostPerKL are the same label.
    auto *costs = new QWidget(panel);
    auto *costLayout = new QHBoxLayout(costs);
    costLayout->setContentsMargins(0, 0, 0, 0);
    costLayout->addWidget(edtCost);
    costLayout->addWidget(edtCostPerKL);
    costLayout->addWidget(laKilolitres);
    lblCost = row(QStringLiteral("Cost"), costs);
    lblCostPerKL = lblCost;
    auto *output = new QWidget(panel);
    auto *outputLayout = new QHBoxLayout(output);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->addWidget(edtOutput);
    outputLayout->addWidget(lblOutputUnits);
    row(QStringLiteral("Default Output"), output);
    stUltraInfo = new QLabel(QStringLiteral("Please Note : You may also configure Emitter information on a per Paddock "
                                            "basis via the configuration screen for Farms and Paddocks."),
                             panel);
    stUltraInfo->setObjectName(QStringLiteral("stUltraInfo"));
    stUltraInfo->setWordWrap(true);
    P.Form->addRow(stUltraInfo);
    // edtCostPerKL is missing from these bindings on purpose of use: it shows the same Cost field
    // as edtCost, and is filled by ShowRecord() and ShowCostPerVolume() directly.
    bindEdit(edtMake, QStringLiteral("Make"));
    bindEdit(edtType, QStringLiteral("Type"));
    bindEdit(edtDate, QStringLiteral("Dop"));
    bindEdit(edtPressure, QStringLiteral("Pressure"));
    bindEdit(edtCost, QStringLiteral("Cost"));
    bindEdit(edtOutput, QStringLiteral("Output"));
    P.Bindings.append({QStringLiteral("UnitID"), cbxWaterUnits});
    P.Bindings.append({QStringLiteral("ReportUnitID"), cbxReportUnits});
    P.Bindings.append({QStringLiteral("Ho"), cbCostType});
    // The field is written first because that puts the query into edit state. SetReportUnit() at
    // the end does nothing unless the row is being edited or inserted, so in the other order the
    // report unit would not follow the new water unit.
    connect(cbxWaterUnits, &QComboBox::activated, this, [this] {
        if (FUpdating)
            return;
        EditField(QStringLiteral("UnitID"), ComboValue(cbxWaterUnits));
        ShowOutputUnits();
        ShowCostPerVolume();
        SetReportUnit();
    });
    connect(cbxReportUnits, &QComboBox::activated, this, [this] {
        if (FUpdating)
            return;
        // SetReportUnit() may replace the unit just stored, since it writes whatever
        // ReportUnitFor() returns for the pair of chosen units.
        EditField(QStringLiteral("ReportUnitID"), ComboValue(cbxReportUnits));
        SetReportUnit();
    });
    connect(cbCostType, &QComboBox::activated, this, [this] {
        if (FUpdating)
            return;
        // The costing decides which cost box applies, so the boxes are switched at once. The row
        // is already in edit state by then, and ShowCostPerVolume() leaves the typed figure alone.
        EditField(QStringLiteral("Ho"), ComboValue(cbCostType));
        ShowCostPerVolume();
    });
    // Writes the same Cost field as edtCost. NumberBoxes::Number() takes the figure out of a box
    // that displays money, and text that does not parse is stored as 0.
    connect(edtCostPerKL, &QLineEdit::textEdited, this, [this] {
        if (!FUpdating && Current().Data->RecordCount() > 0)
            EditField(QStringLiteral("Cost"), SysUtils::StrToFloatDef(NumberBoxes::Number(edtCostPerKL), 0));
    });
    // btnAddClick() moves the focus here after a new entry is added, if the control is enabled and
    // visible.
    P.FirstEdit = edtMake;
}

// Builds the station panel, with the monthly temperatures in the child grid. Several of these
// controls are hidden by the constructor, depending on the layout.
void TfrmEnvironConfigLists::BuildStationControls(TPage &P)
{
    QWidget *panel = P.EditPanel;
    auto label = [&](const QString &Caption, QWidget *W) {
        auto *l = new QLabel(Caption, panel);
        l->setBuddy(W);
        return l;
    };
    cbStationType = Combo(panel, "cbStationType");
    P.Form->addRow(label(QStringLiteral("Station Type"), cbStationType), cbStationType);
    edtSamplingInterval = new QSpinBox(panel);
    edtSamplingInterval->setObjectName(QStringLiteral("edtSamplingInterval"));
    // The lower bound of 0 matters for display: ShowRecord() shows a null interval as 0.
    edtSamplingInterval->setRange(0, 32767);
    edtSamplingInterval->setSuffix(QStringLiteral(" minutes"));
    P.Form->addRow(label(QStringLiteral("Sampling Interval"), edtSamplingInterval), edtSamplingInterval);
    edtLBAM = LineEdit(panel, "edtLBAM");
    edtLBAM->setToolTip(QStringLiteral("Start of the Lightbrown Apple Moth day degree model"));
    lblLBAM = label(QStringLiteral("LBAM Date"), edtLBAM);
    lblLBAM->setObjectName(QStringLiteral("lblLBAM"));
    P.Form->addRow(lblLBAM, edtLBAM);
    // The edit, label and unit are taken as references to pointers, so one call creates the
    // controls and fills three members of the form. The members are null or unset before their
    // call.
    auto rain = [&](QLineEdit *&Edit, const char *Name, QLabel *&Label, const char *LabelName, const QString &Caption,
                    const QString &Hint, QLabel *&Unit, const char *UnitName) {
        Edit = LineEdit(panel, Name, 9);
        Edit->setToolTip(Hint);
        Label = label(Caption, Edit);
        Label->setObjectName(QLatin1String(LabelName));
        Unit = new QLabel(panel);
        Unit->setObjectName(QLatin1String(UnitName));
        auto *w = new QWidget(panel);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(Edit);
        h->addWidget(Unit);
        P.Form->addRow(Label, w);
    };
    rain(edtAvgRain, "edtAvgRain", lblAvgRain, "lblAvgRain", QStringLiteral("Average Rain"),
         QStringLiteral("Average September and October rainfall"), lblRainUnit1, "lblRainUnit1");
    rain(edtTotalRain, "edtTotalRain", lblTotRain, "lblTotRain", QStringLiteral("Total Rain"),
         QStringLiteral("Last year's September and October rainfall"), lblRainUnit2, "lblRainUnit2");
    btnInsertRain = RainfallFormHelpers::Button(panel, "btnInsertRain", QStringLiteral("Calculate"));
    P.Form->addRow(QString(), btnInsertRain);
    stLastModelUpdate = new QLabel(panel);
    stLastModelUpdate->setObjectName(QStringLiteral("stLastModelUpdate"));
    lblLastModelUpdate = new QLabel(QStringLiteral("Last Model Update"), panel);
    lblLastModelUpdate->setObjectName(QStringLiteral("lblLastModelUpdate"));
    P.Form->addRow(lblLastModelUpdate, stLastModelUpdate);
    stLocation = new QLabel(panel);
    stLocation->setObjectName(QStringLiteral("stLocation"));
    stLocation->setTextFormat(Qt::PlainText);
    btnLocationTemps = RainfallFormHelpers::Button(panel, "btnLocationTemps", QStringLiteral("&Location..."));
    auto *loc = new QWidget(panel);
    auto *h = new QHBoxLayout(loc);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(btnLocationTemps);
    h->addWidget(stLocation, 1);
    P.Form->addRow(QString(), loc);
    // The column numbers are part of the contract with FillChildGrid() and ChildCellChanged(): 0
    // is the month and read-only, 1 the minimum, 2 the maximum.
    P.Grid = new QTableWidget(0, 3, panel);
    P.Grid->setObjectName(QStringLiteral("grdTemps"));
    P.Grid->setToolTip(QStringLiteral("Average daily minimum and maximum temperatures of each month"));
    P.Grid->setHorizontalHeaderLabels({QStringLiteral("Month"), QStringLiteral("Min"), QStringLiteral("Max")});
    lblTemps = label(QStringLiteral("Temperatures"), P.Grid);
    lblTemps->setObjectName(QStringLiteral("lblTemps"));
    P.Form->addRow(lblTemps, P.Grid);
    // The names must match the query's fields. ShowRecord() leaves a control empty when
    // FindField() finds no field of that name.
    P.Bindings.append({QStringLiteral("WeatherStationTypeID"), cbStationType});
    P.Bindings.append({QStringLiteral("SamplingInterval"), edtSamplingInterval});
    P.Bindings.append({QStringLiteral("LBAM"), edtLBAM});
    P.Bindings.append({QStringLiteral("AvgRain"), edtAvgRain});
    P.Bindings.append({QStringLiteral("TotalRain"), edtTotalRain});
    connect(cbStationType, &QComboBox::activated, this,
            [this] { EditField(QStringLiteral("WeatherStationTypeID"), ComboValue(cbStationType)); });
    // valueChanged fires for setValue() as well as for the user, unlike activated and textEdited.
    // The test stops ShowRecord() from opening an edit just by showing a station.
    connect(edtSamplingInterval, &QSpinBox::valueChanged, this, [this](int V) {
        if (!FUpdating)
            EditField(QStringLiteral("SamplingInterval"), V);
    });
    // Follows the purchase date's rule on the water page: an empty box stores today, and text that
    // is not a date stores 0.
    connect(edtLBAM, &QLineEdit::textEdited, this, [this] {
        EditField(QStringLiteral("LBAM"), edtLBAM->text().trimmed().isEmpty()
                                              ? QVariant(double(SysUtils::Date()))
                                              : QVariant(SysUtils::StrToDateDef(edtLBAM->text(), 0)));
    });
    // Has to come after the rain() calls that create the two boxes. The handlers copy the pointer
    // and the field name, so they do not depend on the loop variables.
    for (auto [edit, field] : {std::pair{edtAvgRain, "AvgRain"}, std::pair{edtTotalRain, "TotalRain"}})
        connect(edit, &QLineEdit::textEdited, this, [this, edit, field] {
            EditField(QLatin1String(field), edit->text().trimmed().isEmpty()
                                                ? QVariant()
                                                : QVariant(SysUtils::StrToFloatDef(edit->text(), 0)));
        });
    connect(btnInsertRain, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("btnInsertRainClick()"), [this] { btnInsertRainClick(); }); });
    connect(btnLocationTemps, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("btnLocationTempsClick()"), [this] { btnLocationTempsClick(); }); });
    P.FirstEdit = cbStationType;
}

// Builds the valve panel, with the paddocks served by the valve in the child grid. The water
// source box is filled later by FillPumps().
void TfrmEnvironConfigLists::BuildValveControls(TPage &P)
{
    QWidget *panel = P.EditPanel;
    cbPumps = Combo(panel, "cbPumps");
    P.Form->addRow(QStringLiteral("Water Source"), cbPumps);
    edtEmitterOutput = LineEdit(panel, "edtEmitterOutput");
    lblEmitterUnits = new QLabel(panel);
    lblEmitterUnits->setObjectName(QStringLiteral("lblEmitterUnits"));
    auto *w = new QWidget(panel);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edtEmitterOutput);
    h->addWidget(lblEmitterUnits);
    P.Form->addRow(QStringLiteral("Emitter Output"), w);
    cbEmitterType = Combo(panel, "cbEmitterType");
    // The item data are the integers kept in the Emmitertype field. New valves start at 0, which
    // is Drippers.
    cbEmitterType->addItem(QStringLiteral("Drippers"), 0);
    cbEmitterType->addItem(QStringLiteral("Overhead Sprinklers"), 1);
    P.Form->addRow(QStringLiteral("Emitter Type"), cbEmitterType);
    btnAddRemovePdks = RainfallFormHelpers::Button(panel, "btnAddRemovePdks", QStringLiteral("&Add/Remove Paddocks..."));
    P.Form->addRow(QString(), btnAddRemovePdks);
    P.Grid = new QTableWidget(0, 5, panel);
    P.Grid->setObjectName(QStringLiteral("grdPdks"));
    // ChildCellChanged() relies on this order: columns 0 to 2 are read-only, 3 is the area
    // serviced and 4 the emitters.
    P.Grid->setHorizontalHeaderLabels({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Total Area"),
                                       QStringLiteral("Area Serviced"), QStringLiteral("Emitters")});
    P.Form->addRow(P.Grid);
    P.Bindings.append({QStringLiteral("PumpID"), cbPumps});
    // The field names keep the spelling that the queries use. Tidying one here alone would leave
    // the box empty and make its edits fail to find the field.
    P.Bindings.append({QStringLiteral("EmmiterOutput"), edtEmitterOutput});
    P.Bindings.append({QStringLiteral("Emmitertype"), cbEmitterType});
    connect(cbPumps, &QComboBox::activated, this, [this] { EditField(QStringLiteral("PumpID"), ComboValue(cbPumps)); });
    connect(cbEmitterType, &QComboBox::activated, this,
            [this] { EditField(QStringLiteral("Emmitertype"), ComboValue(cbEmitterType)); });
    connect(edtEmitterOutput, &QLineEdit::textEdited, this, [this] {
        EditField(QStringLiteral("EmmiterOutput"), edtEmitterOutput->text().trimmed().isEmpty()
                                                       ? QVariant()
                                                       : QVariant(SysUtils::StrToFloatDef(edtEmitterOutput->text(), 0)));
    });
    connect(btnAddRemovePdks, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("btnAddRemovePdksClick()"), [this] { btnAddRemovePdksClick(); }); });
    P.FirstEdit = cbPumps;
}

// ---- Accessors

TfrmEnvironConfigLists::TPage &TfrmEnvironConfigLists::Parts(TWaterPage Page) const
{
    // The page must have been built, as the pointer is followed without a test. The constructor
    // builds all three before anything else calls this.
    return *FPages[size_t(Page)];
}

TfrmEnvironConfigLists::TPage &TfrmEnvironConfigLists::Current() const
{
    return Parts(Page());
}

TWaterPage TfrmEnvironConfigLists::Page() const
{
    // A tab widget without tabs reports index -1. The clamp turns that into the first page, so the
    // cast cannot leave the enum's range.
    return TWaterPage(std::clamp(pc->currentIndex(), 0, WaterPageCount - 1));
}

QListWidget *TfrmEnvironConfigLists::List(TWaterPage Page) const { return Parts(Page).List; }
// The form keeps ownership of the queries handed out here and below, and they go when the form
// does.
TovQuery *TfrmEnvironConfigLists::Dataset(TWaterPage Page) const { return Parts(Page).Data.get(); }
// Null for a page without child SQL.
TovQuery *TfrmEnvironConfigLists::Child(TWaterPage Page) const { return Parts(Page).ChildData.get(); }
// Null on the water page.
QTableWidget *TfrmEnvironConfigLists::Grid(TWaterPage Page) const { return Parts(Page).Grid; }
QMenu *TfrmEnvironConfigLists::Popup(TWaterPage Page) const { return Parts(Page).Menu; }
QPushButton *TfrmEnvironConfigLists::AddButton(TWaterPage Page) const { return Parts(Page).Add; }
QPushButton *TfrmEnvironConfigLists::ToolsButton(TWaterPage Page) const { return Parts(Page).Tools; }
QPushButton *TfrmEnvironConfigLists::BrowseButton(TWaterPage Page) const { return Parts(Page).Browse; }
QPushButton *TfrmEnvironConfigLists::NotesButton(TWaterPage Page) const { return Parts(Page).Notes; }
QWidget *TfrmEnvironConfigLists::EditPanel(TWaterPage Page) const { return Parts(Page).EditPanel; }
QLabel *TfrmEnvironConfigLists::HeaderPanel(TWaterPage Page) const { return Parts(Page).Header; }

// Matches the caption exactly, including any ampersand, and returns null when there is no such
// item.
QAction *TfrmEnvironConfigLists::PopupItem(TWaterPage Page, const QString &Caption) const
{
    for (QAction *a : Parts(Page).Menu->actions())
        if (a->text() == Caption)
            return a;
    return nullptr;
}

QStringList TfrmEnvironConfigLists::Names(TWaterPage Page) const
{
    QStringList names;
    for (int i = 0; i < List(Page)->count(); ++i)
        names << List(Page)->item(i)->text();
    return names;
}

// Searches the visible page for an exact, case-sensitive match. Changing the row fires the list's
// selection signal, so molSelect() follows unless FUpdating is set.
bool TfrmEnvironConfigLists::SelectName(const QString &Name)
{
    QListWidget *list = Current().List;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == Name) {
            list->setCurrentRow(i);
            list->item(i)->setSelected(true);
            return true;
        }
    return false;
}

// 0 means that the query is closed or empty. The value comes from the query's current row and not
// from the list, so the two must be in step.
int TfrmEnvironConfigLists::CurrentID() const
{
    TovQuery *q = Current().Data.get();
    return q->Active() && q->RecordCount() > 0 ? q->FieldByName(Current().Context->IDField)->AsInteger() : 0;
}

// ---- Pages and lists

void TfrmEnvironConfigLists::pcChange()
{
    // The earlier value is kept and not assumed to be false, because the constructor calls this
    // while the flag is still in its starting state. The guard restores it if a fill throws.
    const bool was = FUpdating;
    FUpdating = true;
    const auto restore = qScopeGuard([this, was] { FUpdating = was; });
    // Goes through the queries of all pages, so an edit left on the tab just departed is posted
    // even though Current() is already the new tab.
    PostPendingEdits();
    // The boxes are filled before the list is loaded. ShowRecord() selects values by searching the
    // box items, and would leave the boxes blank if they were not there yet.
    switch (Page()) {
    case wpWater:
        FillWaterUnits();
        break;
    case wpStations:
        FillStationTypes();
        break;
    case wpValves:
        FillPumps();
        break;
    }
    RefreshList(true);
    // Cleared again before molSelect(), so that the page ends in the state that the user's own
    // selection would give. The guard's second assignment then changes nothing.
    FUpdating = was;
    // The constructor also comes through here before the window is shown, when there is nothing to
    // focus.
    if (isVisible() && isEnabled())
        Current().List->setFocus();
    molSelect();
}

// Reopens the visible page's query and rebuilds the list from it. With KeepSelection the same name
// is selected again, or the first one if it is gone. Without it nothing is selected and the caller
// must choose a row.
void TfrmEnvironConfigLists::RefreshList(bool KeepSelection)
{
    TPage &p = Current();
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    QString name;
    if (KeepSelection) {
        // The name is read from the row before the list item. After a rename the row already holds
        // the new name while the list still shows the old one, and the new one is needed to find
        // the entry again.
        if (p.Data->Active() && p.Data->RecordCount() > 0)
            name = p.Data->FieldByName(p.Context->NameField)->AsString();
        else if (p.List->currentItem())
            name = p.List->currentItem()->text();
    }
    p.Data->Close();
    if (p.ChildData)
        p.ChildData->Close();
    // When the screen is opened for emitters, the list is cut down to the source named "Emitters".
    // In other cases the filter is removed explicitly, and both must happen before the query is
    // opened.
    if (p.Page == wpWater && FInputs.UseEmitter) {
        p.Data->SetFilter(QStringLiteral("Pump = ") + dbUtil::Quote(QStringLiteral("Emitters")));
        p.Data->SetFiltered(true);
    } else {
        p.Data->SetFiltered(false);
        p.Data->SetFilter(QString());
    }
    p.Data->Open();
    if (p.Page == wpValves)
        btnAddRemovePdks->setEnabled(!name.isEmpty());
    const bool was = FUpdating;
    // Clearing and filling the list, and setting its row below, would otherwise run molSelect() on
    // a half-built list.
    FUpdating = true;
    p.List->clear();
    for (p.Data->First(); !p.Data->Eof(); p.Data->Next()) {
        auto *item = new QListWidgetItem(p.Data->FieldByName(p.Context->NameField)->AsString(), p.List);
        item->setData(IDRole, p.Data->FieldByName(p.Context->IDField)->AsInteger());
    }
    p.Data->First();
    // With no entries the panel is disabled and ShowRecord() blanks the controls, so that the
    // values of a deleted last entry do not linger.
    if (p.List->count() == 0) {
        name.clear();
        FUpdating = was;
        EnableEditPanel(false);
        ShowRecord();
    } else if (KeepSelection) {
        int at = -1;
        for (int i = 0; i < p.List->count() && at < 0; ++i)
            if (p.List->item(i)->text() == name)
                at = i;
        if (at < 0) {
            at = 0;
            name.clear();
        }
        // The row is set while FUpdating may still be on, so the selection handler stays quiet.
        // molSelect() is then called once by hand to bring the query and panel to that row.
        p.List->setCurrentRow(at);
        FUpdating = was;
        molSelect();
        EnableEditPanel(true);
    } else {
        FUpdating = was;
    }
    FUpdating = was;
    // Decided again now that the list is final, since the earlier setting went by the remembered
    // name and not by a selected valve.
    if (p.Page == wpValves)
        btnAddRemovePdks->setEnabled(p.List->currentItem() != nullptr);
    p.Header->setText(Doubled(p.List->currentItem() ? p.List->currentItem()->text() : name));
}

// Off is used for an empty list. The loop reaches the panel's direct children, and widgets nested
// in them follow their parents.
void TfrmEnvironConfigLists::EnableEditPanel(bool On)
{
    TPage &p = Current();
    // Runs on leaving the method, so the panel itself is switched after its children, whichever
    // way the method ends.
    const auto last = qScopeGuard([&p, On] { p.EditPanel->setEnabled(On); });
    for (QObject *o : p.EditPanel->children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(On);
    // The Add button is not in this list, so the first entry can still be added to an empty page.
    for (QWidget *w : {static_cast<QWidget *>(p.Notes), static_cast<QWidget *>(p.Tools),
                       static_cast<QWidget *>(p.Browse)})
        w->setEnabled(On);
    for (QAction *a : p.Menu->actions())
        a->setEnabled(On);
    // Must come after the general loops, because it narrows what they have just enabled. With On
    // true but WaterDetails false, the make, type, date, pressure and unit rows end up disabled.
    if (p.Page == wpWater) {
        for (QWidget *w : WaterDetails)
            w->setEnabled(On && FLayout.WaterDetails);
        // Depends on the layout alone and not on On, so an empty water list can be added to when
        // the layout allows it.
        p.Add->setEnabled(FLayout.WaterAddToolsBrowse);
        p.Tools->setEnabled(On && FLayout.WaterAddToolsBrowse);
        p.Browse->setEnabled(On && FLayout.WaterAddToolsBrowse);
        if (!FLayout.WaterAddToolsBrowse)
            p.List->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

// Brings everything on the visible page into line with the selected name. The order matters: post,
// move the query, take the ID, reload the child rows, then show the record.
void TfrmEnvironConfigLists::molSelect()
{
    TPage &p = Current();
    // Done while the query is still on the row that was edited, before Locate() moves it.
    PostPendingEdits();
    if (QListWidgetItem *item = p.List->currentItem()) {
        // Rows are found by name, which works because btnAddClick() and mniRenameClick() refuse a
        // name already taken. If the row can't be found, the list is out of date and is reloaded.
        if (p.Data->Locate(p.Context->NameField, item->text()))
            p.Header->setText(Doubled(item->text()));
        else
            RefreshList(true);
    }
    // FID is the parent key for the child query here and for the UPDATE statements in
    // ChildCellChanged(). It is 0 when there is no row.
    FID = CurrentID();
    if (p.ChildData) {
        // The query is closed and opened again around the parameter change, so that it fetches the
        // rows of the new parent.
        p.ChildData->Close();
        p.ChildData->Params().Items(0).SetAsInteger(FID);
        p.ChildData->Open();
        FillChildGrid();
    }
    if (p.Page == wpWater) {
        ShowCostPerVolume();
        ShowOutputUnits();
    }
    if (p.Page == wpStations && FLayout.StationVitOnly && p.Data->RecordCount() > 0) {
        // Remembers the stored date so that DatasetBeforePost() can see whether it was changed. A
        // null date is kept as 0, which turns that comparison off.
        TField *lbam = p.Data->FieldByName(QStringLiteral("LBAM"));
        FLBAM = lbam->IsNull() ? 0 : lbam->AsFloat();
        const TDateTime end = MeradoWeatherAndModels::GetWeatherConvertEndTime(FID);
        stLastModelUpdate->setText(end > 0 ? SysUtils::FormatDateTime(QStringLiteral("ddd. d mmm yyyy"), end)
                                           : QString());
        FLocationID = p.Data->FieldByName(QStringLiteral("MeradoLocationID"))->AsInteger();
        FLatitude = p.Data->FieldByName(QStringLiteral("Latitude"))->AsFloat();
        FLongitude = p.Data->FieldByName(QStringLiteral("Longitude"))->AsFloat();
        ShowStationLocation(FID, FLocationID);
    }
    ShowRecord();
}

// Copies the query's current row into the bound controls, choosing the conversion by the type of
// control. Without a row, or for a null field, text boxes go empty, combo boxes blank and the spin
// box to 0.
void TfrmEnvironConfigLists::ShowRecord()
{
    TPage &p = Current();
    const bool was = FUpdating;
    // Setting the spin box emits valueChanged, and without this flag showing a record would put it
    // into edit state.
    FUpdating = true;
    const auto restore = qScopeGuard([this, was] { FUpdating = was; });
    const bool row = p.Data->Active() && p.Data->RecordCount() > 0;
    for (const auto &[field, control] : p.Bindings) {
        TField *f = row ? p.Data->FindField(field) : nullptr;
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            QString text;
            // Dop and LBAM hold dates as numbers and need date formatting. Text and memo fields
            // are shown as they are, and other fields as numbers.
            if (f && !f->IsNull())
                text = field == QLatin1String("Dop") || field == QLatin1String("LBAM")
                           ? SysUtils::DateToStr(f->AsFloat())
                           : (f->DataType() == ftString || f->DataType() == ftMemo ? f->AsString() : NumberText(f));
            NumberBoxes::SetNumber(edit, text);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // The value must have the same kind as the item data: Ho is matched as text such as
            // "H", the other boxes by integer ID.
            SelectComboValue(combo, f && !f->IsNull()
                                        ? (field == QLatin1String("Ho") ? QVariant(f->AsString()) : QVariant(f->AsInteger()))
                                        : QVariant());
        } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
            spin->setValue(f && !f->IsNull() ? f->AsInteger() : 0);
        }
    }
    // Comes after the loop because which cost box to show depends on the unit and costing boxes,
    // and the loop has only just set them.
    if (p.Page == wpWater && row) {
        NumberBoxes::SetNumber(edtCostPerKL, NumberText(p.Data->FieldByName(QStringLiteral("Cost"))));
        ShowCostPerVolume();
        ShowOutputUnits();
    }
}

// The single way from a control to the query. It changes the row in memory, and the value reaches
// the database when the row is posted.
void TfrmEnvironConfigLists::EditField(const QString &Field, const QVariant &Value)
{
    if (FUpdating)
        return;
    TovQuery *q = Current().Data.get();
    if (!q->Active() || q->RecordCount() == 0)
        return;
    // The first change opens the edit, and later ones join it. A row being inserted is left in
    // insert state.
    if (q->State() == dsBrowse)
        q->Edit();
    TField *f = q->FieldByName(Field);
    // An empty control is stored as null and not as 0 or an empty text.
    if (Value.isNull() || !Value.isValid())
        f->Clear();
    else
        f->SetAsVariant(Value);
}

// Posts the open edits of all pages, not just the visible one. An abort returns false without a
// message, other failures are shown first, and either one ends the loop. btCloseClick() uses the
// result to decide whether the window may close.
bool TfrmEnvironConfigLists::PostPendingEdits()
{
    try {
        for (const auto &p : FPages)
            if (p && p->Data && (p->Data->State() == dsEdit || p->Data->State() == dsInsert))
                p->Data->Post();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmEnvironConfigLists.PostPendingEdits()"));
        return false;
    }
}

// ---- Lists of the boxes

void TfrmEnvironConfigLists::FillWaterUnits()
{
    dBLists::FillUnitsList(cbxWaterUnits, QStringLiteral("LV"), FUnitsLoaded ? 0x23 : 3);
    dBLists::FillUnitsList(cbxReportUnits, QStringLiteral("L"), 0x23);
    FUnitsLoaded = true;
    // Needed after each fill and not just the first, because pcChange() fills the boxes again
    // whenever the water tab is entered.
    SlotsToData(cbxWaterUnits);
    SlotsToData(cbxReportUnits);
}

void TfrmEnvironConfigLists::FillStationTypes()
{
    // The box is emptied first, since it is filled again on each visit to the tab. That leaves it
    // without a selection until ShowRecord() sets one.
    cbStationType->clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WeatherStationTypes.* FROM WeatherStationTypes ORDER BY WeatherStationType"), {});
    for (q->First(); !q->Eof(); q->Next())
        cbStationType->addItem(q->FieldByName(QStringLiteral("WeatherStationType"))->AsString(),
                               q->FieldByName(QStringLiteral("WeatherStationTypeID"))->AsInteger());
}

void TfrmEnvironConfigLists::FillPumps()
{
    // Also called by btnAddClick() after a new water source, so the valves can choose it. Field 0
    // is the ID and field 1 the name, by the order of the SELECT.
    cbPumps->clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT PumpID, Pump FROM PumpList ORDER BY Pump"), {});
    for (q->First(); !q->Eof(); q->Next())
        cbPumps->addItem(q->Field(1)->AsString(), q->Field(0)->AsInteger());
}

// ---- Units and costs

void TfrmEnvironConfigLists::GetSelectedUnits(int &WaterUnit, int &ReportUnit) const
{
    const QVariant water = ComboValue(cbxWaterUnits), report = ComboValue(cbxReportUnits);
    // Without a choice the water unit falls back to the default of the measuring system in use,
    // while the report unit becomes -999 for none. Both are then passed to ReportUnitFor().
    WaterUnit = water.isValid() && !water.isNull() ? water.toInt() : DefaultWaterUnit(Units::UseMetricUnits);
    ReportUnit = report.isValid() && !report.isNull() ? report.toInt() : -999;
}

// Works on the water query whatever tab is visible. It leaves a row that is not being edited
// alone, so that showing a record does not start an edit.
void TfrmEnvironConfigLists::SetReportUnit()
{
    TovQuery *q = Dataset(wpWater);
    if (FUpdating || !(q->State() == dsEdit || q->State() == dsInsert))
        return;
    int water = 0, report = 0;
    GetSelectedUnits(water, report);
    const int unit = ReportUnitFor(report, water, Units::UseMetricUnits,
                                   [](int Unit) { return Units::GetUnitTypeCode(Unit); });
    q->FieldByName(QStringLiteral("ReportUnitID"))->SetAsInteger(unit);
}

bool TfrmEnvironConfigLists::IsDepthWaterUnit() const
{
    // With no unit chosen the answer is false.
    const QVariant v = ComboValue(cbxWaterUnits);
    return v.isValid() && WaterLists::IsDepthWaterUnit(v.toInt());
}

// Nothing chosen counts as not costed per unit, so the ordinary cost box is shown.
bool TfrmEnvironConfigLists::IsCostedPerUnit() const
{
    const QVariant v = ComboValue(cbCostType);
    return v.isValid() && v.toString() != QLatin1String("H");
}

// True for a cost per unit when the unit is a depth, or the screen was opened for emitters or
// valves. "per Hour" gives false in all of these cases.
bool TfrmEnvironConfigLists::UsesCostPerVolume() const
{
    return IsCostedPerUnit() && (IsDepthWaterUnit() || FInputs.UseEmitter || FInputs.UseValves);
}

void TfrmEnvironConfigLists::ShowCostPerVolume()
{
    const bool shown = UsesCostPerVolume();
    edtCostPerKL->setVisible(shown);
    laKilolitres->setVisible(shown);
    edtCost->setVisible(!shown);
    // The box is refilled only while the row is at rest. During an edit it may hold a figure that
    // the user is typing, and overwriting it would lose that figure.
    if (shown && Dataset(wpWater)->Active() && Dataset(wpWater)->RecordCount() > 0 &&
        Dataset(wpWater)->State() == dsBrowse)
        NumberBoxes::SetNumber(edtCostPerKL, NumberText(Dataset(wpWater)->FieldByName(QStringLiteral("Cost"))));
}

void TfrmEnvironConfigLists::ShowOutputUnits()
{
    // A question mark stands in while no unit is chosen, so the label reads "? / Hour".
    const QString unit = cbxWaterUnits->currentIndex() >= 0 ? cbxWaterUnits->currentText() : QStringLiteral("?");
    lblOutputUnits->setText(QStringLiteral("%1 / Hour").arg(unit));
}

// ---- New rows and posting

void TfrmEnvironConfigLists::DatasetNewRecord(TWaterPage Page)
{
    // Fills the defaults of a row that has just been appended. btnAddClick() sets the name and ID
    // afterwards.
    TovQuery *q = Dataset(Page);
    switch (Page) {
    case wpWater: {
        // The new source takes over the units still showing in the boxes, which are those of the
        // entry selected before. With nothing chosen, GetSelectedUnits() supplies the defaults.
        int water = 0, report = 0;
        GetSelectedUnits(water, report);
        q->FieldByName(QStringLiteral("UnitID"))->SetAsInteger(water);
        q->FieldByName(QStringLiteral("ReportUnitID"))
            ->SetAsInteger(ReportUnitFor(report, water, Units::UseMetricUnits,
                                         [](int Unit) { return Units::GetUnitTypeCode(Unit); }));
        q->FieldByName(QStringLiteral("Dop"))->SetAsFloat(SysUtils::Date());
        q->FieldByName(QStringLiteral("Ho"))->SetAsString(QStringLiteral("H"));
        q->FieldByName(QStringLiteral("IsEmitterPump"))->SetAsBoolean(false);
        break;
    }
    case wpStations: {
        // Takes the station type still showing from the entry selected before, or 4 if none is
        // chosen. The sampling interval below is in minutes.
        const QVariant type = ComboValue(cbStationType);
        q->FieldByName(QStringLiteral("WeatherStationTypeID"))->SetAsInteger(type.isValid() ? type.toInt() : 4);
        q->FieldByName(QStringLiteral("SamplingInterval"))->SetAsInteger(10);
        q->FieldByName(QStringLiteral("LBAM"))->SetAsFloat(SysUtils::Date());
        q->FieldByName(QStringLiteral("AvgRain"))->SetAsFloat(0);
        q->FieldByName(QStringLiteral("TotalRain"))->SetAsFloat(0);
        break;
    }
    case wpValves:
        q->FieldByName(QStringLiteral("Emmitertype"))->SetAsInteger(0);
        q->FieldByName(QStringLiteral("PumpID"))->SetAsInteger(FirstPumpID());
        break;
    }
}

// Runs before any post on the page. It fills in what the row lacks and applies the page's rules,
// so the methods that post need not repeat them.
void TfrmEnvironConfigLists::DatasetBeforePost(TWaterPage Page)
{
    TovQuery *q = Dataset(Page);
    TField *id = q->FieldByName(PageContext(Page).IDField);
    // A row that already has a positive key keeps it, including the one btnAddClick() assigned.
    if (id->IsNull() || id->AsInteger() <= 0)
        id->SetAsInteger(Formulae::GetNextPrimaryID());
    // Not every page's query need have this field, and a client already recorded is left as it is.
    if (TField *client = q->FindField(QStringLiteral("ClientID")); client && client->IsNull())
        client->SetAsInteger(MultiClient::CurrentClientID);
    if (Page == wpWater) {
        SetReportUnit();
        // Limited to edits of existing rows. During an insert the box still shows the cost of the
        // entry selected before, and the new source would inherit it.
        if (q->State() == dsEdit && UsesCostPerVolume())
            q->FieldByName(QStringLiteral("Cost"))
                ->SetAsFloat(SysUtils::StrToFloatDef(NumberBoxes::Number(edtCostPerKL), 0));
    }
    if (Page == wpStations && FLayout.StationVitOnly) {
        TField *lbam = q->FieldByName(QStringLiteral("LBAM"));
        // Speaks up when a known date was changed to another one. Nothing is said when the old
        // date was null or the station is new, as FLBAM is 0 then. The note does not stop the
        // post.
        if (FLBAM > 0 && !lbam->IsNull() && lbam->AsFloat() != FLBAM)
            ShowPleaseNote(QStringLiteral(
                "The start of the Lightbrown Apple Moth has changed.\n\nIf you change this date, then you should rerun "
                "the Weather Station model.\n\nYou can do this via the \"Update\" button in the \"Area Selection\" form "
                "when generating Lightbrown Apple Moth recommendations."));
    }
}

void TfrmEnvironConfigLists::ShowPleaseNote(const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

void TfrmEnvironConfigLists::NoteExists(const QString &Name)
{
    ShowPleaseNote(QStringLiteral("%1 \"%2\" already exists").arg(Current().Context->KindName, Name) +
                   QStringLiteral("\n\nPlease try again."));
}

// ---- Commands

void TfrmEnvironConfigLists::btnAddClick()
{
    TPage &p = Current();
    // Saves the current entry before the query leaves it for the new row.
    PostPendingEdits();
    QString name;
    // A cancelled dialog and a name made only of spaces both end here, before the query is
    // touched.
    if (!Inputs::AskForItemName(false, p.Context->KindName, name, 50, QString(), p.Context->KindName) ||
        name.trimmed().isEmpty())
        return;
    // The last argument is 0 because the new entry has no ID yet. mniRenameClick() passes the
    // entry's own ID at this place.
    if (NameTaken(p.Page, name, 0)) {
        NoteExists(name);
        return;
    }
    try {
        EnableEditPanel(true);
        p.Data->Append();
        p.Data->FieldByName(p.Context->NameField)->SetAsString(name);
        // The ID is taken here and not left to DatasetBeforePost(), because the temperature
        // records below need it once the row is stored.
        const int id = Formulae::GetNextPrimaryID();
        p.Data->FieldByName(p.Context->IDField)->SetAsInteger(id);
        // Forgets the date of the station selected before, so that posting the new one does not
        // raise the note about a changed date.
        if (p.Page == wpStations && FLayout.StationVitOnly)
            FLBAM = 0;
        p.Data->Post();
        if (p.Page == wpStations && FLayout.StationVitOnly)
            AddDefaultTemperatureRecordsForWeatherStation(id, QStringLiteral("GaugeID"), QString());
    } catch (...) {
        // An error after the post finds the query no longer inserting, and then there is nothing
        // to cancel.
        if (p.Data->State() == dsInsert)
            p.Data->Cancel();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btnAddClick()"));
        return;
    }
    // The valves' source box is filled from the stored sources, so it needs the new one.
    if (p.Page == wpWater)
        FillPumps();
    // The new name is not the selected one yet, so the list is rebuilt without a selection and the
    // entry is looked up by name. If that fails, the first row is used.
    RefreshList(false);
    if (p.List->count() > 0) {
        if (!SelectName(name))
            p.List->setCurrentRow(0);
        molSelect();
        EnableEditPanel(true);
        // The first control can be disabled by the layout, as edtMake is when the water details
        // are locked.
        if (p.FirstEdit && p.FirstEdit->isEnabled() && p.FirstEdit->isVisible())
            p.FirstEdit->setFocus();
    }
}

void TfrmEnvironConfigLists::mniRenameClick()
{
    TPage &p = Current();
    // Double-clicking the list also lands here, so the layout's permission is tested in this
    // method and not left to the menu item.
    if (!p.List->currentItem() || !FLayout.Rename || p.Data->RecordCount() == 0)
        return;
    PostPendingEdits();
    const QString old = p.Data->FieldByName(p.Context->NameField)->AsString();
    QString name = old;
    // A name that differs only in letter case counts as unchanged: turning "bore 1" into "Bore 1"
    // ends here without saving.
    if (!Inputs::AskForItemName(true, p.Context->KindName, name, 50, QString(), p.Context->KindName) ||
        name.trimmed().isEmpty() || name.compare(old, Qt::CaseInsensitive) == 0)
        return;
    // The entry's own ID goes along, to tell it apart from other entries.
    if (NameTaken(p.Page, name, CurrentID())) {
        NoteExists(name);
        return;
    }
    p.Data->Edit();
    p.Data->FieldByName(p.Context->NameField)->SetAsString(name);
    p.Data->Post();
    FNameChanged = true;
    // RefreshList() reads the name from the posted row, so the entry stays selected under its new
    // name. FNameChanged is read by ShowWaterSourcesAndStations() after the screen closes.
    RefreshList(true);
    ListRefresh::MarkListChanged(4);
}

void TfrmEnvironConfigLists::btnDeleteClick()
{
    TPage &p = Current();
    PostPendingEdits();
    if (!p.List->currentItem() || p.Data->RecordCount() == 0)
        return;
    QString folder;
    const int id = CurrentID();
    // The folder is looked up while the station still exists, since its ID is the key to it.
    if (p.Page == wpStations && FLayout.StationVitOnly)
        folder = MeradoWeatherAndModels::GetWeatherStationFolder(id);
    // Stations and the two water lists have separate delete routines. A false result leaves the
    // list and the flags as they were.
    const bool deleted = p.Page == wpStations ? RainStations::DeleteRainGauge(p.Data.get())
                                              : DeleteWaterListEntry(p.Page, p.Data.get());
    if (!deleted)
        return;
    ListRefresh::MarkListChanged(4);
    FDeleted = true;
    RefreshList(true);
    // The offer is made just for an existing folder other than the Merado folder itself, because
    // the call below takes "*" and would otherwise work on everything at that level.
    if (p.Page == wpStations && FLayout.StationVitOnly && !folder.isEmpty() && QDir(folder).exists() &&
        QDir(folder).absolutePath() != QDir(MeradoWeatherAndModels::MeradoFolder()).absolutePath()) {
        QString shown = folder;
        // Strips all closing slashes, so "Data/Station1//" is shown and passed on as
        // "Data/Station1".
        while (shown.endsWith(QLatin1Char('/')))
            shown.chop(1);
        // The default button is No, and any answer but Yes keeps the files. The station itself is
        // already deleted at this point.
        if (VekMessage::AskYesNoNoDefault(
                windowTitle(), QStringLiteral("Confirmation"),
                QStringLiteral("Do you wish to also delete the Weather Station folder..\n\n%1\n\nPlease note that this "
                               "folder may contain files which you may not wish removed!")
                    .arg(shown),
                VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
            GlobalFileIO::DeleteFilesOffDrive(shown, QStringLiteral("*"), true, true, true, false);
    }
}

void TfrmEnvironConfigLists::btnBrowseClick()
{
    TPage &p = Current();
    PostPendingEdits();
    // Browsing uses a query of its own, so the editing query stays on its row while the user moves
    // about.
    auto browse = std::make_unique<TovQuery>();
    browse->SetDatabaseName(dbUtil::CurrentDataAlias);
    browse->SetSQL(p.Page == wpValves ? ValveBrowseSQL : BrowseQueries::BrowseSQL(p.Context->BrowseQuery));
    // The valve query is opened early because its fields must exist before they can be given
    // display labels. A field that is not found is passed over.
    if (p.Page == wpValves) {
        browse->Open();
        for (const auto &[field, label] : {std::pair{"Valve", "Valve"}, std::pair{"Water Source", "Water Source"},
                                           std::pair{"EmmiterOutPut", "Emitter Output"},
                                           std::pair{"Emmiter Type", "Emitter Type"}})
            if (TField *f = browse->FindField(QLatin1String(field)))
                f->SetDisplayLabel(QLatin1String(label));
    }
    BrowseView::BrowseDataset(p.Context->KindName, browse.get(), {0, 4, 5});
    molSelect();
}

void TfrmEnvironConfigLists::btnNotesClick()
{
    TPage &p = Current();
    if (p.Data->RecordCount() == 0)
        return;
    // The row is held in edit state while the notes editor is up. With these buttons off, it can't
    // be posted or cancelled in the meantime, and the guard enables them again on any way out.
    p.Post->setEnabled(false);
    p.Cancel->setEnabled(false);
    const auto enable = qScopeGuard([&p] {
        p.Post->setEnabled(true);
        p.Cancel->setEnabled(true);
    });
    if (p.Data->State() == dsBrowse)
        p.Data->Edit();
    TStringList lines;
    lines.SetText(p.Data->FieldByName(QStringLiteral("Notes"))->AsString());
    // A text control that is never shown on its own. It carries the linked documents to the editor
    // and back in the form that PadGlobals reads and writes.
    QTextEdit rich;
    TField *docs = p.Data->FieldByName(QStringLiteral("LinkedDocuments"));
    PadGlobals::ShowLinkedDocuments(&rich, docs->AsString());
    // If the editor is cancelled, both fields keep their values. Notes or links that come back
    // blank are stored as null.
    if (NotesEditor::ShowNotesEditor(lines, 44, &rich, QString())) {
        const QString text = lines.Text();
        if (text.trimmed().isEmpty())
            p.Data->FieldByName(QStringLiteral("Notes"))->Clear();
        else
            p.Data->FieldByName(QStringLiteral("Notes"))->SetAsString(text);
        if (rich.toPlainText().trimmed().isEmpty())
            docs->Clear();
        else
            docs->SetAsString(PadGlobals::LinkedDocumentsToStore(&rich));
    }
    // Ends the edit opened above, also when the editor was cancelled, along with any changes that
    // were pending from the panel.
    PostPendingEdits();
}

void TfrmEnvironConfigLists::mniBackDateWaterSourceClick()
{
    // The other screen works from the database, so pending edits have to be stored before it
    // opens.
    PostPendingEdits();
    ScafoldCommands::OpenScreenFor(QStringLiteral("Backdate Costs"), ScafoldCommands::Screen<"ShowBackDater">(),
                                   {10, -1}, QStringLiteral("TfrmEnvironConfigLists.mniBackDateWaterSourceClick()"));
}

void TfrmEnvironConfigLists::btnInsertRainClick()
{
    // Takes the rainfall averages from a gauge that the user picks, which need not be the selected
    // station, and stores them in the selected one.
    int gauge = 0;
    if (!WaterPickers::PickRainGauge(gauge, false) || gauge <= 0)
        return;
    TPage &p = Current();
    if (p.Data->RecordCount() == 0)
        return;
    const TStationRainfall rain =
        StationRainfall(gauge, FLocationID, FLayout.StationVitOnly, SysUtils::YearOf(SysUtils::Date()));
    p.Post->setEnabled(false);
    // An edit already in progress is joined, so what the user typed before is posted together with
    // the two figures.
    if (p.Data->State() == dsBrowse)
        p.Data->Edit();
    p.Data->FieldByName(QStringLiteral("AvgRain"))->SetAsFloat(rain.AvgRain);
    p.Data->FieldByName(QStringLiteral("TotalRain"))->SetAsFloat(rain.TotalRain);
    PostPendingEdits();
    p.Post->setEnabled(true);
    // The figures went into the fields directly and not through the boxes, so the boxes must be
    // read again.
    ShowRecord();
}

void TfrmEnvironConfigLists::ShowStationLocation(int, int LocationID)
{
    // Cleared first, so a station with no location, or one that is not found, shows nothing
    // instead of the last station's place.
    stLocation->clear();
    if (LocationID <= 0)
        return;
    // First() is an aggregate and gives a row even when no location matches, with a null in it.
    // That is why the null is tested as well as the end of the query.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT First(Location) FROM MeradoLocations WHERE LocationID = :ID"),
        {{QStringLiteral("ID"), LocationID}}, dbUtil::ClientsAndBudgetsAlias);
    if (!q->Eof() && !q->Field(0)->IsNull())
        stLocation->setText(QLatin1Char(' ') + q->Field(0)->AsString());
}

void TfrmEnvironConfigLists::btnLocationTempsClick()
{
    TPage &p = Current();
    if (!FLayout.StationVitOnly || p.Data->RecordCount() == 0)
        return;
    // The picker works on copies, so cancelling it leaves the form's location and coordinates as
    // they were.
    int location = FLocationID;
    QString name;
    double latitude = FLatitude, longitude = FLongitude, zone = FTimeZone;
    if (!WaterPickers::PickMeradoLocation(location, name, latitude, longitude, zone) || location <= 0)
        return;
    const int station = CurrentID();
    try {
        if (p.Data->State() == dsBrowse)
            p.Data->Edit();
        p.Data->FieldByName(QStringLiteral("MeradoLocationID"))->SetAsInteger(location);
        p.Data->FieldByName(QStringLiteral("Latitude"))->SetAsFloat(latitude);
        // The longitude is kept without its sign, here, in FLongitude and in the paddock update
        // below: -138.6 is stored as 138.6.
        p.Data->FieldByName(QStringLiteral("Longitude"))->SetAsFloat(std::fabs(longitude));
        p.Data->Post();
    } catch (...) {
        if (p.Data->State() == dsEdit)
            p.Data->Cancel();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmEnvironConfigLists.btnLocationTempsClick()"));
    }
    FLocationID = location;
    FLatitude = latitude;
    FLongitude = std::fabs(longitude);
    FTimeZone = zone;
    ShowStationLocation(station, location);
    update();
    // The station binding is shared by both paddock updates, and each adds its own values to it.
    const dbUtil::TBoundValues id{{QStringLiteral("Station"), station}};
    // The paddocks of this station get the new location without a question. Their coordinates are
    // changed further down, and only if the user agrees.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET MeradoLocationID = :Location WHERE GaugeID = :Station"),
                         id + dbUtil::TBoundValues{{QStringLiteral("Location"), location}});
    AddDefaultTemperatureRecordsForWeatherStation(station, QStringLiteral("GaugeID"), name);
    // The grid still shows the rows from before AddDefaultTemperatureRecordsForWeatherStation(),
    // so they are fetched again.
    p.ChildData->Close();
    p.ChildData->Params().Items(0).SetAsInteger(station);
    p.ChildData->Open();
    FillChildGrid();
    QString paddocks = Global::FarmPaddockTerms().PaddockPlural;
    // The test guards the access to the first character, which an empty term does not have.
    if (!paddocks.isEmpty())
        paddocks[0] = paddocks[0].toUpper();
    if (VekMessage::AskYesNoCancel(
            windowTitle(), QStringLiteral("Confirmation"),
            QStringLiteral("Do you wish to update the Latitude and Longitude settings for all %1 with this Weather / "
                           "Rainfall Station?")
                .arg(paddocks),
            VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes) {
        update();
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE PdkStats SET Latitude = :Lat, Longitude = :Lon WHERE GaugeID = :Station"),
            id + dbUtil::TBoundValues{{QStringLiteral("Lat"), latitude}, {QStringLiteral("Lon"), std::fabs(longitude)}});
    }
}

void TfrmEnvironConfigLists::btnAddRemovePdksClick()
{
    TPage &p = Current();
    PostPendingEdits();
    if (p.Page != wpValves || p.Data->RecordCount() == 0)
        return;
    WaterPickers::ShowValvePaddocks(p.Data->FieldByName(QStringLiteral("Valve"))->AsString(), CurrentID());
    // The paddock dialog may have changed the valve's rows, so they are read again before the grid
    // is refilled.
    p.ChildData->Close();
    p.ChildData->Params().Items(0).SetAsInteger(CurrentID());
    p.ChildData->Open();
    FillChildGrid();
}

void TfrmEnvironConfigLists::btCloseClick()
{
    // If posting fails, the window stays open and the user can put the entry right. The error has
    // been shown by then, unless it was an abort.
    if (PostPendingEdits())
        done(1);
}

// ---- The child grids

void TfrmEnvironConfigLists::FillChildGrid()
{
    TPage &p = Current();
    if (!p.Grid)
        return;
    // Inserting rows and items fires cellChanged, and the guard clears the flag again on each way
    // out.
    FFillingGrid = true;
    const auto done = qScopeGuard([this] { FFillingGrid = false; });
    // The grid is emptied before the child query is tested, so a closed query leaves an empty grid
    // and not old rows.
    p.Grid->setRowCount(0);
    if (!p.ChildData || !p.ChildData->Active())
        return;
    auto cell = [&](int Row, int Column, const QString &Text, bool ReadOnly) {
        auto *item = new QTableWidgetItem(Text);
        if (ReadOnly)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        p.Grid->setItem(Row, Column, item);
    };
    int row = 0;
    // Grid row n is the nth record of the child query. ChildCellChanged() finds its record by that
    // position, so rows must not be sorted or skipped here.
    for (p.ChildData->First(); !p.ChildData->Eof(); p.ChildData->Next(), ++row) {
        p.Grid->insertRow(row);
        TovQuery &c = *p.ChildData;
        if (p.Page == wpStations) {
            const int month = c.FieldByName(QStringLiteral("MonthNumber"))->AsInteger();
            // A month number outside 1 to 12 gives a blank name instead of reading past the name
            // table.
            cell(row, 0, month >= 1 && month <= 12 ? SysUtils::FormatSettings().LongMonthNames[month - 1] : QString(),
                 true);
            cell(row, 1, NumberText(c.FieldByName(QStringLiteral("MinReading"))), false);
            cell(row, 2, NumberText(c.FieldByName(QStringLiteral("MaxReading"))), false);
        } else {
            cell(row, 0, c.FieldByName(QStringLiteral("Farm"))->AsString(), true);
            cell(row, 1, c.FieldByName(QStringLiteral("Pdk"))->AsString(), true);
            cell(row, 2, NumberText(c.FieldByName(QStringLiteral("AArea"))), true);
            cell(row, 3, NumberText(c.FieldByName(QStringLiteral("Area"))), false);
            cell(row, 4, NumberText(c.FieldByName(QStringLiteral("Emmiters"))), false);
        }
    }
}

// Setting the text fires cellChanged, so the value goes through the same checks and saving as a
// typed one. The page must be the visible one, because ChildCellChanged() works on Current().
void TfrmEnvironConfigLists::EditCell(TWaterPage Page, int Row, int Column, const QString &Text)
{
    if (QTableWidgetItem *item = Parts(Page).Grid->item(Row, Column))
        item->setText(Text);
}

// Saves one edited grid cell at once, with an UPDATE of its own outside the pending edits. A
// refused value is replaced by refilling the grid from the stored rows.
void TfrmEnvironConfigLists::ChildCellChanged(int Row, int Column)
{
    TPage &p = Current();
    if (!p.ChildData || Row < 0 || Row >= p.ChildData->RecordCount())
        return;
    // Turns the grid row into a query record by counting from the first one, as FillChildGrid()
    // laid them out.
    p.ChildData->First();
    p.ChildData->MoveBy(Row);
    TovQuery &c = *p.ChildData;
    const QString text = p.Grid->item(Row, Column)->text().trimmed();
    double value = 0;
    const bool number = SysUtils::TryStrToFloat(text, value);
    if (p.Page == wpStations) {
        // Temperatures may be empty or lie between -9999.999 and 9999.999. An empty cell is stored
        // as null, while "abc" or 10000 brings back the stored value.
        if (Column < 1 || (!text.isEmpty() && (!number || std::fabs(value) > 9999.999))) {
            FillChildGrid();
            return;
        }
        const int month = c.FieldByName(QStringLiteral("MonthNumber"))->AsInteger();
        // The column name comes from one of two fixed texts, since a field name can't be a bound
        // parameter. The values are bound.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Temperatures SET %1 = :Value WHERE GaugeID = :Station AND "
                                            "MonthNumber = :Month")
                                 .arg(Column == 1 ? QStringLiteral("MinReading") : QStringLiteral("MaxReading")),
                             {{QStringLiteral("Value"), text.isEmpty() ? QVariant() : QVariant(value)},
                              {QStringLiteral("Station"), FID},
                              {QStringLiteral("Month"), month}});
    } else {
        if (Column < 3 || (!number && !text.isEmpty())) {
            FillChildGrid();
            return;
        }
        const int pdk = c.FieldByName(QStringLiteral("PdkID"))->AsInteger();
        const int client = c.FieldByName(QStringLiteral("ClientID"))->AsInteger();
        const double total = c.FieldByName(QStringLiteral("AArea"))->AsFloat();
        double area = c.FieldByName(QStringLiteral("Area"))->AsFloat();
        TField *emitterField = c.FieldByName(QStringLiteral("Emmiters"));
        // -1 means that no emitter count is given and one has to be calculated below.
        int emitters = emitterField->IsNull() ? -1 : emitterField->AsInteger();
        if (Column == 3) {
            // An area is capped at 9999.999 before it is compared with the paddock's total. With a
            // total of 12, typing 15 is refused and typing 8 goes on to the emitter calculation.
            area = std::min(value, 9999.999);
            if (area > total) {
                // Refused: the cell shows the paddock's total area and nothing is stored.
                ShowPleaseNote(QLatin1String(AreaTooLargeNote));
                // Set by hand around this one change, because setText() would otherwise call this
                // method again with the new text.
                FFillingGrid = true;
                p.Grid->item(Row, 3)->setText(NumberText(c.FieldByName(QStringLiteral("AArea"))));
                FFillingGrid = false;
                return;
            }
            // The call gets a copy, so the area saved below is the one entered, whatever the
            // calculation does to its argument.
            double a = area;
            emitters = CalcValveEmitters(client, pdk, a);
        } else {
            // Decimals are cut off and not rounded: 120.9 gives 120. An emptied cell gives -1,
            // which asks for a calculated count.
            emitters = text.isEmpty() ? -1 : int(value);
        }
        // Reached with an emptied cell or a negative entry: typing -5 stores the count calculated
        // from the area and not -5.
        if (emitters < 0) {
            double a = area;
            emitters = CalcValveEmitters(client, pdk, a);
        }
        // Area and emitters are written together, whichever was edited, since a new area also
        // brings a new count. The valve, paddock and client together pick out the row.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ValvePdks SET Area = :Area, Emmiters = :Emitters WHERE ValveID = "
                                            ":Valve AND PdkID = :Pdk AND ClientID = :Client"),
                             {{QStringLiteral("Area"), area},
                              {QStringLiteral("Emitters"), emitters},
                              {QStringLiteral("Valve"), FID},
                              {QStringLiteral("Pdk"), pdk},
                              {QStringLiteral("Client"), client}});
    }
    // Read again from the database so that the grid shows the calculated count beside the edited
    // cell.
    c.Close();
    c.Open();
    FillChildGrid();
}

namespace WaterListsForm {

void ShowWaterSourcesAndStations(int Kind, bool BackDating)
{
    // The results are copied out of the form, which is destroyed at the end of the inner block
    // together with its queries. The follow-up work runs after that.
    bool deleted = false, renamed = false;
    {
        Global::BeginBusyCursor();
        // The guard covers an exception while the form is being built. Once it is built, the guard
        // is dismissed and the cursor ended by hand, so that it is ended once and before the modal
        // screen starts.
        auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        TfrmEnvironConfigLists form(CurrentInputs(Kind, BackDating));
        busy.dismiss();
        Global::EndBusyCursor();
        KeyForms::ShowModal(&form);
        // Catches edits still open when the window was closed by some way other than the Close
        // button, which posts them itself.
        form.PostPendingEdits();
        deleted = form.Deleted();
        renamed = form.NameChanged();
    }
    if (deleted)
        ClientDataServices::ValidatePAD(MultiClient::CurrentClientID, 3, 0);
    if (renamed)
        Global::RefreshMainPanelView(0);
}

} // namespace WaterListsForm
