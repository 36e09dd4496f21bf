// The area page: its controls, the selected-areas grid, the rules for adding and removing areas, the worked-area
// defaults, the totals, the one-job box, the single-area panel and the buttons.
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/AreaPanelPrivate.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovutil/ovColors.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/Terminology.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace AreaPanelPrivate;

// ---------------------------------------------------------------------------------------------------------
// The grid

TAreaStringGrid::TAreaStringGrid(QWidget *Parent) : TStringGrid(Parent)
{
    SetFixedCols(0);
}

// Key goes to the handler by reference, so a change the handler makes reaches the caller. The base
// class method is not called here, so without a handler the key press ends in this method.
void TAreaStringGrid::KeyPress(QChar &Key)
{
    if (OnKeyPress)
        OnKeyPress(Key);
}

// Gives code the same route as typing: SetEditText runs the base class and then the page's
// handler. The single-area panel uses it, so its fields follow the grid's own editing rules.
void TAreaStringGrid::ApplyEdit(int Col, int Row, const QString &Text)
{
    SetEditText(Col, Row, Text);
}

// The base class handles the press first, so the handler can still move the current cell
// afterwards, as the page's handler does. A press outside the cells makes no callback.
void TAreaStringGrid::GridMouseDown(QMouseEvent *E)
{
    TStringGrid::GridMouseDown(E);
    int col = -1, row = -1;
    if (OnMouseDown && MouseToCell(E->position().toPoint(), col, row))
        OnMouseDown(col, row, E->button());
}

// The handler takes the place of the base class's double click when a cell is hit. The base class
// still gets the event when no handler is set or the click misses the cells.
void TAreaStringGrid::GridDblClick(QMouseEvent *E)
{
    int col = -1, row = -1;
    if (OnDblClick && MouseToCell(E->position().toPoint(), col, row)) {
        OnDblClick(col, row);
        return;
    }
    TStringGrid::GridDblClick(E);
}

void TAreaStringGrid::SetEditText(int Col, int Row, const QString &Text)
{
    // The base class comes first because the page's handler ends by summing the grid's cells; the
    // new text has to be in its cell by then or the total would lag one edit behind.
    TStringGrid::SetEditText(Col, Row, Text);
    if (OnSetEditText)
        OnSetEditText(Col, Row, Text);
}

// ---------------------------------------------------------------------------------------------------------
// Shared helpers

namespace AreaPanelPrivate {

TAreaPanelForm *g_Page = nullptr;
// Does nothing until a page exists and a repaint hook is registered, so code may change the map
// selection at any stage of start-up or shutdown. Whoever changes MapAreaInfo must call this
// afterwards, or the map keeps its former colours.
void MapSelectionChanged()
{
    if (const auto &repaint = Registry::Entry<AreaPanel::TMapSelectionHook>(); repaint && g_Page)
        repaint(g_Page);
}

// Makes the two area lists on first use, so callers can use AreaList and MapAreaInfo without a
// null check. Code that goes to WizardData() directly has no such promise and should read just the
// plain flags and the operation there.
TWizardData &Data()
{
    TWizardData &data = WizardData();
    if (!data.AreaList)
        data.AreaList = std::make_unique<TAreaList>();
    if (!data.MapAreaInfo)
        data.MapAreaInfo = std::make_unique<TAreaList>();
    return data;
}

// Gives 0 when no operation is chosen yet, so the job-kind tests below simply answer false instead
// of reading a null pointer.
int OperationID()
{
    return WizardData().Operation ? WizardData().Operation->OperationID : 0;
}

bool Sedrowick()
{
    const Version::TVersionFlags &flags = Version::Flags();
    return flags.UseCropOnly && !flags.UseViticulture;
}

bool VitOnly()
{
    return PadWizGlobals::ViticultureOnlyDataset;
}

bool ConversionRunning()
{
    return PABR::Context().PABRConversion != 0;
}

QString AreaUnit()
{
    const QString unit = Global::GetAreaUnitShortName();
    return unit.isEmpty() ? ListFillAreaRows::AreaUnitShortName() : unit;
}

QString Num(double Value)
{
    return SysUtils::FloatToStr(Value);
}

// Blank or half-typed text counts as 0, so totals can be taken while the user is still typing: "
// 12.5 " gives 12.5, an empty cell gives 0.
double CellNum(const TStringGrid *Grid, int Col, int Row)
{
    return SysUtils::StrToFloatDef(Grid->Cells(Col, Row).trimmed(), 0);
}

// Rounds to three decimals, which keeps figures shown in cells and figures kept in rows alike:
// 12.3456 becomes 12.346.
double R3(double Value)
{
    return Global::RoundToDecimals(3, Value);
}

QString Amp(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(QStringLiteral("AreaPanel.") + Routine + QStringLiteral("()"), Text);
}

// Decides what counts as one row. Paddock 7 with the same crop code on valves 3 and 4 makes two
// rows when Valves is true and a single row when it is false.
bool SameRowArea(const TAreaInfo &A, const TAreaInfo &B, bool Valves)
{
    return A.PdkID == B.PdkID && A.CropCode == B.CropCode && (!Valves || A.ValveID == B.ValveID);
}

int IndexOfMapObject(int MapObjectID)
{
    TAreaList *list = Data().MapAreaInfo.get();
    for (int i = 0; i < list->Count(); ++i)
        if (list->Items(i)->MapObjectID == MapObjectID)
            return i;
    return -1;
}

bool MapObjectSelected(const TAreaInfo &Area)
{
    // An area without a map object counts as not selected, even if the list should hold an entry
    // whose ID is also 0.
    return Area.MapObjectID > 0 && IndexOfMapObject(Area.MapObjectID) >= 0;
}

// Selecting twice or deselecting twice changes nothing in the list, so callers need not check
// first. Areas without a map object are left out altogether.
void SelectMapObject(const TAreaInfo &Area, bool Select)
{
    if (Area.MapObjectID <= 0)
        return;
    const int index = IndexOfMapObject(Area.MapObjectID);
    if (Select && index < 0) {
        // The list gets a copy of its own, because the area handed in may belong to a grid row
        // that is deleted later.
        auto copy = AreaInfo::CloneAreaInfo(Area);
        Data().MapAreaInfo->Add(std::move(copy));
    } else if (!Select && index >= 0) {
        Data().MapAreaInfo->Remove(Data().MapAreaInfo->Items(index));
    }
    MapSelectionChanged();
}

// Matches by paddock and crop rather than by map object, since several zones may have been added
// into one row and all of them must leave the selection with it.
void DeselectRowMapObjects(const TAreaInfo &Row)
{
    TAreaList *list = Data().MapAreaInfo.get();
    // Walks backwards so that removing an entry does not shift the ones still to be looked at.
    for (int i = list->Count() - 1; i >= 0; --i)
        if (list->Items(i)->PdkID == Row.PdkID && list->Items(i)->CropCode == Row.CropCode)
            list->Remove(list->Items(i));
    MapSelectionChanged();
}

TStyle HighlightStyle()
{
    TStyle style;
    style.Color = clHighlight;
    style.FontColor = clHighlightText;
    // The program's own grid title style replaces the whole default style, but ovGlobal may not
    // exist yet, so the system highlight colours are the fallback.
    if (ovGlobal)
        style = ovGlobal->StringGridStyle.Title;
    return style;
}

} // namespace AreaPanelPrivate

namespace AreaPanel {

// Holds the state of the one-job check box outside the page, so it can still be read after the
// page is gone. RefreshOneJobBox and a click on the box both write it.
bool LinkAllAreasAsOneJob = true;
// True while the one-job box is offered to the user. Read it together with LinkAllAreasAsOneJob,
// which keeps its value even when the box is hidden.
bool OneJobChoiceOffered = false;

TAreaPanelForm *AreaPanelForm()
{
    return g_Page;
}

QWidget *CreateAreaPage(QWidget *Owner)
{
    return new TAreaPanelForm(Owner);
}

} // namespace AreaPanel

// ---------------------------------------------------------------------------------------------------------
// Construction

TAreaPanelForm::TAreaPanelForm(QWidget *Parent, int Opts) : QDialog(Parent), Options(Opts), DialogOptions(Opts)
{
    setObjectName(QStringLiteral("AreaPanelForm"));
    setWindowTitle(QStringLiteral("Areas"));
    // Called for its side effect: both area lists exist before a control or an event can ask for
    // them.
    Data();
    BuildControls();
    // While this is set, WizardData_CalcSelectedArea returns at once, so no totals are written
    // from a page that is not filled yet.
    Loading = true;
    pgSourceAreas->setCurrentWidget(tbsCroppedAreas);
    pgSingleArea->setCurrentIndex(0);
    // Set after the controls are built, so a map repaint asked for during construction finds no
    // page and is skipped.
    g_Page = this;
    // Connected this late on purpose: QTabWidget emits currentChanged when its first tab is added,
    // and ShowListsOrMap would then run on a half-built page.
    connect(pgMethod, &QTabWidget::currentChanged, this, [this] { ShowListsOrMap(); });
    // The map hook comes last and so receives a page whose controls and handlers are in place.
    // With aoNoMap, or when no hook is registered, the page keeps the plain map tab built here.
    if (const auto &mapTab = Registry::Entry<AreaPanel::TMapTabHook>(); !(Opts & aoNoMap) && mapTab)
        mapTab(this);
}

TAreaPanelForm::~TAreaPanelForm()
{
    // The grid holds bare pointers to areas that AddSelection released into it, so the page has to
    // delete them. Each pointer is cleared after the delete so that nothing finds it while the
    // widgets are torn down.
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row) {
        delete RowArea(row);
        Global::SetGridObject(grdSelectedAreas, colPdk, row, nullptr);
    }
    for (QObject *list : std::initializer_list<QObject *>{moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups,
                                                          moZones, grdCroppedAreas, grdUnCroppedAreas, grdPaddocks})
        dBLists::FreeAreaInfoObjects(list);
    // Another page may have registered itself since this one was made; its entry must stay.
    if (g_Page == this)
        g_Page = nullptr;
}

namespace {

QCheckBox *Check(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *box = new QCheckBox(Caption, Parent);
    box->setObjectName(Name);
    return box;
}

QPushButton *Button(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    return button;
}

} // namespace

// The steps depend on each other: the grid comes before FitGridColumns, and the single-area panel
// before the connections, which use its second Clear and Row Details buttons. The handlers are
// attached last.
void TAreaPanelForm::BuildControls()
{
    ovGlobalForm1 = new TovGlobalForm(this);
    ovGlobalForm1->setObjectName(QStringLiteral("ovGlobalForm1"));
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    formLayout->addWidget(ovWizardPanel1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOK = Button(QStringLiteral("btOK"), QStringLiteral("OK"), this);
    btCancel = Button(QStringLiteral("btCancel"), QStringLiteral("Cancel"), this);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    formLayout->addLayout(buttons);
    // Both buttons start hidden, because the page also runs as a wizard panel, where they are not
    // wanted.
    btOK->setVisible(false);
    btCancel->setVisible(false);

    auto *panelLayout = new QVBoxLayout(ovWizardPanel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    paTitle = new TovPanel(ovWizardPanel1);
    paTitle->setObjectName(QStringLiteral("paTitle"));
    paTitle->SetCaption(QStringLiteral("Area Selection"));
    paTitle->setFixedHeight(28);
    panelLayout->addWidget(paTitle);

    pgMethod = new QTabWidget(ovWizardPanel1);
    pgMethod->setObjectName(QStringLiteral("pgMethod"));
    tbsLists = new QWidget;
    tbsLists->setObjectName(QStringLiteral("tbsLists"));
    tbsMap = new QWidget;
    tbsMap->setObjectName(QStringLiteral("tbsMap"));
    pgMethod->addTab(tbsLists, QStringLiteral("Lists"));
    pgMethod->addTab(tbsMap, QStringLiteral("Map"));
    panelLayout->addWidget(pgMethod, 1);

    // The map side: without a stored map view only its notice shows.
    auto *mapLayout = new QVBoxLayout(tbsMap);
    cbMapObjectSelectionMode =
        Check(QStringLiteral("cbMapObjectSelectionMode"), QStringLiteral("Select Crops"), tbsMap);
    btDrawArea = Button(QStringLiteral("btDrawArea"), QStringLiteral("Draw Sub Areas..."), tbsMap);
    btDrawArea->setEnabled(false);
    auto *mapTop = new QHBoxLayout;
    mapTop->addWidget(cbMapObjectSelectionMode);
    mapTop->addWidget(btDrawArea);
    mapTop->addStretch(1);
    mapLayout->addLayout(mapTop);
    lblNoMapView = new QLabel(QStringLiteral("Please select a Map View for Data Entry ...."), tbsMap);
    lblNoMapView->setObjectName(QStringLiteral("lblNoMapView"));
    lblNoMapView->setAlignment(Qt::AlignCenter);
    mapLayout->addWidget(lblNoMapView, 1);

    auto *listsLayout = new QVBoxLayout(tbsLists);
    listsLayout->setContentsMargins(2, 2, 2, 2);
    auto *splitter = new QSplitter(Qt::Vertical, tbsLists);
    splitter->setObjectName(QStringLiteral("splSelectedAreas"));
    listsLayout->addWidget(splitter, 1);

    // Selected areas: the grid page and the single-area page.
    pgSelectedAreas = new QStackedWidget(splitter);
    pgSelectedAreas->setObjectName(QStringLiteral("pgSelectedAreas"));
    tbsSelectedAreas = new QWidget;
    tbsSelectedAreas->setObjectName(QStringLiteral("tbsSelectedAreas"));
    auto *gridLayout = new QVBoxLayout(tbsSelectedAreas);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    grdSelectedAreas = new TAreaStringGrid(tbsSelectedAreas);
    grdSelectedAreas->setObjectName(QStringLiteral("grdSelectedAreas"));
    grdSelectedAreas->SetColCount(6);
    // An empty grid is the header plus one blank row. RowArea returns null for that blank row, and
    // AddSelection fills it before it adds further rows.
    grdSelectedAreas->SetRowCount(2);
    grdSelectedAreas->SetFixedRows(1);
    // Brings the grid's resize events to eventFilter, which fits the column widths again.
    grdSelectedAreas->installEventFilter(this);
    FitGridColumns();
    gridLayout->addWidget(grdSelectedAreas, 1);
    auto *gridButtons = new QHBoxLayout;
    btnClearSelectedAreas = Button(QStringLiteral("btnClearSelectedAreas"), QStringLiteral("Clear"), tbsSelectedAreas);
    btnMaintainMgmntGroups =
        Button(QStringLiteral("btnMaintainMgmntGroups"), QStringLiteral("Management Groups..."), tbsSelectedAreas);
    btnRowDetails = Button(QStringLiteral("btnRowDetails"), QStringLiteral("Row Details..."), tbsSelectedAreas);
    cbOneJobNo = Check(QStringLiteral("cbOneJobNo"), QStringLiteral("Link all areas as one Job"), tbsSelectedAreas);
    cbOneJobNo->setChecked(true);
    TotalAreaLabel = new QLabel(tbsSelectedAreas);
    TotalAreaLabel->setObjectName(QStringLiteral("TotalAreaLabel"));
    gridButtons->addWidget(btnClearSelectedAreas);
    gridButtons->addWidget(btnMaintainMgmntGroups);
    gridButtons->addSpacing(4);
    gridButtons->addWidget(btnRowDetails);
    gridButtons->addSpacing(8);
    gridButtons->addWidget(cbOneJobNo);
    gridButtons->addStretch(1);
    gridButtons->addWidget(TotalAreaLabel);
    gridLayout->addLayout(gridButtons);
    pgSelectedAreas->addWidget(tbsSelectedAreas);
    BuildSingleAreaPanel();

    // Seeding being edited: the notice takes the place of the source lists.
    auto *lower = new QStackedWidget(splitter);
    lower->setObjectName(QStringLiteral("pgLower"));
    pgSourceAreas = new QTabWidget;
    pgSourceAreas->setObjectName(QStringLiteral("pgSourceAreas"));
    lower->addWidget(pgSourceAreas);
    pnlEditingSeeding = new QWidget;
    pnlEditingSeeding->setObjectName(QStringLiteral("pnlEditingSeeding"));
    auto *seedLayout = new QVBoxLayout(pnlEditingSeeding);
    lblEditingSeeding = new QLabel(pnlEditingSeeding);
    lblEditingSeeding->setObjectName(QStringLiteral("lblEditingSeeding"));
    lblEditingSeeding->setWordWrap(true);
    seedLayout->addWidget(lblEditingSeeding, 1);
    lower->addWidget(pnlEditingSeeding);
    BuildSourceTabs();
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);

    paInfo = new QLabel(ovWizardPanel1);
    paInfo->setObjectName(QStringLiteral("paInfo"));
    panelLayout->addWidget(paInfo);

    // Events.
    grdSelectedAreas->OnSelectCell = [this](int c, int r, bool &can) { GridSelectCell(c, r, can); };
    grdSelectedAreas->OnSetEditText = [this](int c, int r, const QString &t) {
        Guard(QStringLiteral("grdSelectedAreas"), [&] { GridSetEditText(c, r, t); });
    };
    grdSelectedAreas->OnDrawCell = [this](int c, int r, QPainter &p, const QRect &rect, TGridDrawState s) {
        DrawSelectedCell(c, r, p, rect, s);
    };
    // When the worked area is the one column open for editing, a click anywhere in a row moves to
    // that row's worked cell. With the cropped column shown as well, the click stays where it was
    // made, since either column may be meant.
    grdSelectedAreas->OnMouseDown = [this](int c, int r, Qt::MouseButton) {
        if (r >= 1 && (ShowCropAreaColumn || ShowWorkedAreaColumn) && !IsValveOperation() && !ShowCropAreaColumn &&
            c != colWorked)
            grdSelectedAreas->MoveCurrent(colWorked, r, true);
    };
    grdSelectedAreas->OnDblClick = [this](int, int r) {
        Guard(QStringLiteral("grdSelectedAreasDblClick"), [&] {
            // Row 0 and the blank row have no area and are ignored. Valve jobs and a seeding job
            // being edited do not lose rows by a double click.
            if (IsValveOperation() || IsEditingSeedingJob() || !RowArea(r))
                return;
            RemoveSelectedRow(r);
        });
    };
    connect(btnClearSelectedAreas, &QPushButton::clicked, this, [this] {
        Guard(QStringLiteral("btnClearSelectedAreasClick"), [&] {
            ClearSelectedAreas();
            // Must follow ClearSelectedAreas, whose new total is written to the same label and
            // would overwrite this text.
            paInfo->setText(QStringLiteral("  All areas deselected"));
        });
    });
    // The second button clicks the first, so both share one handler. QPushButton::click does
    // nothing on a disabled button, so the enabled states of the two have to be kept equal.
    connect(btnClearSelectedAreas2, &QPushButton::clicked, btnClearSelectedAreas, &QPushButton::click);
    connect(btnMaintainMgmntGroups, &QPushButton::clicked, this, [this] {
        Guard(QStringLiteral("btnMaintainMgmntGroupsClick"), [&] {
            if (Sedrowick())
                throw Exception(QStringLiteral("Sorry, no management groups in VEK Lite"));
            // The dialog works on AreaList and not on the grid, so the list is brought up to date
            // first.
            WizardData_UpdateAreaList();
            if (PaddockServices::ShowManagementGroups(Data().AreaList.get(), Data().Year))
                Refresh_VisibleTabsAndControls();
        });
    });
    // The hook changes worked areas in AreaList, which holds copies, so the results are written
    // back to the grid by looking up each area's row. SetRowWorkedArea must not rebuild AreaList,
    // because this loop is still walking it.
    auto rowDetails = [this] {
        Guard(QStringLiteral("btnRowDetailsClick"), [&] {
            WizardData_UpdateAreaList();
            const auto &pickRows = Registry::Entry<AreaPanel::TPickRowsHook>();
            if (!pickRows || !pickRows(Data().AreaList.get()))
                return;
            TAreaList *list = Data().AreaList.get();
            for (int i = 0; i < list->Count(); ++i) {
                const int row = FindAreaRow(*list->Items(i));
                if (row > 0)
                    SetRowWorkedArea(row, list->Items(i)->WorkedArea);
            }
        });
    };
    connect(btnRowDetails, &QPushButton::clicked, this, rowDetails);
    connect(btnRowDetails2, &QPushButton::clicked, this, rowDetails);
    // Uses clicked rather than toggled, so that setting the box from code does not run this
    // handler.
    connect(cbOneJobNo, &QCheckBox::clicked, this,
            [this] { AreaPanel::LinkAllAreasAsOneJob = cbOneJobNo->isChecked(); });
    // Anything PanelExit throws keeps the dialog open, since accept is then not reached. EAbort
    // does so silently; other errors are shown to the user.
    connect(btOK, &QPushButton::clicked, this, [this] {
        try {
            PanelExit(true);
            accept();
        } catch (const EAbort &) {
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AreaPanel.btOKClick()"));
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    ovWizardPanel1->OnCreate = [this](QObject *) { PanelCreate(); };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnActivate = [this](QObject *) { PanelActivate(); };
    ovWizardPanel1->OnExit = [this](QObject *) {
        // Without a wizard form there is no direction to ask for, so leaving the panel counts as
        // moving forwards.
        PanelExit(ovWizard::WizardForm ? ovWizard::WizardForm->MovingForwards : true);
    };
    ovWizardPanel1->OnDestroy = [this](QObject *) { PanelDestroy(); };
    ovWizardPanel1->OnCanFinish = [](QObject *, bool &canFinish) { canFinish = false; };
    resize(820, 620);
}

// Builds a stack of two pages, the area's details at index 0 and the phenology and weather page at
// index 1. Both show grid row 1, and the two edit fields write through to that row instead of
// keeping figures of their own.
void TAreaPanelForm::BuildSingleAreaPanel()
{
    SingleAreaTab = new QWidget;
    SingleAreaTab->setObjectName(QStringLiteral("SingleAreaTab"));
    auto *outer = new QVBoxLayout(SingleAreaTab);
    outer->setContentsMargins(0, 0, 0, 0);
    pgSingleArea = new QStackedWidget(SingleAreaTab);
    pgSingleArea->setObjectName(QStringLiteral("pgSingleArea"));
    outer->addWidget(pgSingleArea, 1);

    auto *info = new QWidget;
    auto *grid = new QGridLayout(info);
    auto value = [&](const QString &name) {
        auto *label = new QLabel(info);
        label->setObjectName(name);
        label->setAutoFillBackground(true);
        return label;
    };
    lblSAFarm = value(QStringLiteral("lblSAFarm"));
    lblSAPdk = value(QStringLiteral("lblSAPdk"));
    lblSAYear = value(QStringLiteral("lblSAYear"));
    lblSACrop = value(QStringLiteral("lblSACrop"));
    lblSAArable = value(QStringLiteral("lblSAArable"));
    lblSACropCaption = new QLabel(QStringLiteral("Crop :"), info);
    lblSAArableCaption = new QLabel(QStringLiteral("Arable Area :"), info);
    lblSACropAreaCaption = new QLabel(QStringLiteral("Cropped Area :"), info);
    lblSAWorkedAreaCaption = new QLabel(QStringLiteral("Worked Area :"), info);
    edSACropArea = new QLineEdit(info);
    edSACropArea->setObjectName(QStringLiteral("edSACropArea"));
    edSAWorkedArea = new QLineEdit(info);
    edSAWorkedArea->setObjectName(QStringLiteral("edSAWorkedArea"));
    grid->addWidget(new QLabel(QStringLiteral("Farm :"), info), 0, 0);
    grid->addWidget(lblSAFarm, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Paddock :"), info), 1, 0);
    grid->addWidget(lblSAPdk, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Season :"), info), 2, 0);
    grid->addWidget(lblSAYear, 2, 1);
    grid->addWidget(lblSACropCaption, 3, 0);
    grid->addWidget(lblSACrop, 3, 1);
    grid->addWidget(lblSAArableCaption, 0, 2);
    grid->addWidget(lblSAArable, 0, 3);
    grid->addWidget(lblSACropAreaCaption, 1, 2);
    grid->addWidget(edSACropArea, 1, 3);
    grid->addWidget(lblSAWorkedAreaCaption, 2, 2);
    grid->addWidget(edSAWorkedArea, 2, 3);
    btnClearSelectedAreas2 = Button(QStringLiteral("btnClearSelectedAreas2"), QStringLiteral("Clear"), info);
    btnRowDetails2 = Button(QStringLiteral("btnRowDetails2"), QStringLiteral("Row Details..."), info);
    grid->addWidget(btnClearSelectedAreas2, 4, 0);
    grid->addWidget(btnRowDetails2, 4, 1);
    grid->setRowStretch(5, 1);
    pgSingleArea->addWidget(info);

    auto *phenology = new QWidget;
    auto *pgrid = new QGridLayout(phenology);
    cbPhenology = new QComboBox(phenology);
    cbPhenology->setObjectName(QStringLiteral("cbPhenology"));
    lblPhenologyUpdated = new QLabel(phenology);
    lblPhenologyUpdated->setObjectName(QStringLiteral("lblPhenologyUpdated"));
    lblWeatherStation = new QLabel(phenology);
    lblWeatherStation->setObjectName(QStringLiteral("lblWeatherStation"));
    lblWeatherEnd = new QLabel(phenology);
    lblWeatherEnd->setObjectName(QStringLiteral("lblWeatherEnd"));
    btnUpdateWeather = Button(QStringLiteral("btnUpdateWeather"), QStringLiteral("Update"), phenology);
    pgrid->addWidget(new QLabel(QStringLiteral("Phenology :"), phenology), 0, 0);
    pgrid->addWidget(cbPhenology, 0, 1);
    pgrid->addWidget(new QLabel(QStringLiteral("Last Updated :"), phenology), 1, 0);
    pgrid->addWidget(lblPhenologyUpdated, 1, 1);
    pgrid->addWidget(new QLabel(QStringLiteral("Weather Station :"), phenology), 2, 0);
    pgrid->addWidget(lblWeatherStation, 2, 1);
    pgrid->addWidget(new QLabel(QStringLiteral("Weather Data To :"), phenology), 3, 0);
    pgrid->addWidget(lblWeatherEnd, 3, 1);
    pgrid->addWidget(btnUpdateWeather, 3, 2);
    pgrid->setRowStretch(4, 1);
    pgSingleArea->addWidget(phenology);
    pgSelectedAreas->addWidget(SingleAreaTab);

    // textEdited fires for typing and not for setText, so RefreshSingleAreaPanel can fill the
    // fields without sending the same figures back into the grid.
    connect(edSACropArea, &QLineEdit::textEdited, this, [this](const QString &t) { SingleAreaEdited(true, t); });
    connect(edSAWorkedArea, &QLineEdit::textEdited, this, [this](const QString &t) { SingleAreaEdited(false, t); });
    connect(btnUpdateWeather, &QPushButton::clicked, this, [this] {
        Guard(QStringLiteral("btnUpdateWeatherClick"), [&] {
            TAreaInfo *area = RowArea(1);
            if (!area)
                return;
            // The weather settings are stored just when the conversion reports success. The panel
            // is refreshed either way, so the end date shown is read again.
            if (MeradoWeatherAndModels::RunWeatherConversion(area->GaugeID, area->PdkID, area->PerennialID, area->Pdk,
                                                             Data().Year, area->CropCode, true))
                MeradoWeatherAndModels::SaveWeatherSettings(area->GaugeID, area->PdkID, area->PerennialID,
                                                            Data().Year, area->CropCode);
            RefreshSingleAreaPanel();
        });
    });
}

// ---------------------------------------------------------------------------------------------------------
// Job kinds

bool TAreaPanelForm::IsSeedingJob() const
{
    return OperationID() == 1144 && PadWizGlobals::IsActivityInCurrentJob(15);
}

bool TAreaPanelForm::IsIrrigationJob() const
{
    return OperationID() == 1147 && PadWizGlobals::IsActivityInCurrentJob(11);
}

bool TAreaPanelForm::IsDiseaseMonitoringJob() const
{
    return OperationID() == 1150 && PadWizGlobals::IsActivityInCurrentJob(6);
}

bool TAreaPanelForm::IsHarvestDeliveryJob() const
{
    // An edited job is known by the activity being edited, a new one by the chosen operation, so
    // the operation is not consulted in edit mode.
    return WizardData().EditMode ? WizardData().EditActivityID == 14 : OperationID() == 1151;
}

// Stands behind the lock on the area list: AddSelection and RemoveSelection refuse changes while
// this holds and the panels are ready. A running conversion lifts the lock.
bool TAreaPanelForm::IsEditingSeedingJob() const
{
    return IsSeedingJob() && WizardData().EditMode && !ConversionRunning();
}

bool TAreaPanelForm::ZonesInUse() const
{
    return CompanySettings::IsWendmoor() || (ProgramOptions::Flags().PdkZones && IsDiseaseMonitoringJob());
}

bool TAreaPanelForm::IsValveOperation() const
{
    return WizardData().ValveIrrigation;
}

bool TAreaPanelForm::MultipleAllowed() const
{
    return WizardData().Operation && WizardData().Operation->MultipleAllowed;
}

// ---------------------------------------------------------------------------------------------------------
// The grid's rows

TAreaInfo *TAreaPanelForm::RowArea(int Row) const
{
    if (Row < 1 || Row >= grdSelectedAreas->RowCount())
        return nullptr;
    return ListFillAreaRows::AreaOf(Global::GridObject(grdSelectedAreas, colPdk, Row));
}

int TAreaPanelForm::SelectedRowCount() const
{
    int count = 0;
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row)
        if (RowArea(row))
            ++count;
    return count;
}

// Valves take part in the comparison just for valve jobs. Rows with areas start at 1, so callers
// may test for a result above 0 or below 0.
int TAreaPanelForm::FindAreaRow(const TAreaInfo &Area) const
{
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row)
        if (TAreaInfo *a = RowArea(row); a && SameRowArea(*a, Area, IsValveOperation()))
            return row;
    return -1;
}

bool TAreaPanelForm::IsAreaSelected(const TAreaInfo &Area) const
{
    return FindAreaRow(Area) > 0;
}

bool TAreaPanelForm::IsValveSelected(int ValveID) const
{
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row)
        if (TAreaInfo *a = RowArea(row); a && a->ValveID == ValveID)
            return true;
    return false;
}

// The headers depend on the kind of job, so they are written again whenever the grid is cleared:
// the second column has a title in valve jobs alone, and the last one says Irrigated or Worked.
void TAreaPanelForm::SetGridHeaders()
{
    TStringGrid *g = grdSelectedAreas;
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTerms();
    const QString unit = AreaUnit();
    g->SetCells(colPdk, 0,
                QStringLiteral(" ") + SysUtils::Format(QStringLiteral("%s / %s"), terms.Paddock, terms.Farm));
    g->SetCells(colCrop, 0, IsValveOperation() ? QStringLiteral(" Valve") : QString());
    g->SetCells(colSize, 0, QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Total %s"), unit));
    g->SetCells(colArable, 0, QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Arable %s"), unit));
    g->SetCells(colCropped, 0, QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Cropped %s"), unit));
    g->SetCells(
        colWorked, 0,
        QStringLiteral(" ") +
            SysUtils::Format(IsIrrigationJob() ? QStringLiteral("Irrigated %s") : QStringLiteral("Worked %s"), unit));
}

// Writes the area's figures into the cells and leaves the area itself unchanged. AddSelection
// reads the cropped cell back afterwards, so what is written there also decides the row's
// CropArea.
void TAreaPanelForm::FillRow(int Row, TAreaInfo *Area)
{
    TStringGrid *g = grdSelectedAreas;
    g->SetCells(colPdk, Row, Amp(Area->Pdk + QStringLiteral(" (") + Area->Farm + QStringLiteral(")")));
    // A CropID of -1 marks an area without a crop. Its second column is then free for the valve's
    // name, and its cropped cell repeats the worked area if that column is shown or stays blank if
    // not.
    if (Area->CropID == -1) {
        QString valve;
        if (IsValveOperation())
            valve = Area->ValveID <= 0 || Area->Valve.isEmpty() ? QStringLiteral("<Unknown Valve - Please Fix>")
                                                                : Area->Valve;
        g->SetCells(colCrop, Row, valve);
        g->SetCells(colCropped, Row, ShowCropAreaColumn ? Num(R3(Area->WorkedArea)) : QString());
    } else {
        g->SetCells(colCrop, Row, Amp(AreaInfo::GetAreaInfoCropVarietyText(*Area)));
        g->SetCells(colCropped, Row, Num(Area->CropArea));
    }
    g->SetCells(colSize, Row, Num(Area->Size));
    g->SetCells(colArable, Row, Num(Area->AArea));
    g->SetCells(colWorked, Row, Num(R3(Area->WorkedArea)));
}

// Deletes each row's area and brings the grid back to its empty state. Pointers taken from RowArea
// before this call must not be used after it.
void TAreaPanelForm::ClearSelectedAreas()
{
    Trace(QStringLiteral("ClearSelectedAreas"), QStringLiteral("Start"));
    TWizardData &data = Data();
    // While an edited job is still loading, its map selection is kept, because the rows are about
    // to be filled for the same objects.
    if (!(data.EditMode && !data.EditPanelsReady))
        data.MapAreaInfo->ClearAndFree();
    MapSelectionChanged();
    FRefreshingMarks = true;
    for (TMultiOutline *o : {moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups, moZones, moValves}) {
        o->ClearSelected();
        o->viewport()->update();
    }
    FRefreshingMarks = false;
    const bool rows = PadGlobals::RowTrackingOn();
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row) {
        if (TAreaInfo *area = RowArea(row)) {
            // The pointer leaves the grid before the area is deleted, so a repaint in between
            // cannot reach freed memory. The job's row records go while the area that identifies
            // them still exists.
            Global::SetGridObject(grdSelectedAreas, colPdk, row, nullptr);
            if (rows)
                PadGlobals::DeleteJobRowRecsForArea(*area);
            delete area;
        }
    }
    // The blank row stays in place of an area, so its cells are emptied one by one; otherwise the
    // first row's old text would remain.
    grdSelectedAreas->SetRowCount(2);
    for (int c = 0; c < grdSelectedAreas->ColCount(); ++c)
        grdSelectedAreas->SetCells(c, 1, QString());
    SetGridHeaders();
    grdSelectedAreas->MoveCurrent(colWorked, 1, false);
    for (TStringGrid *g : {grdCroppedAreas, grdUnCroppedAreas, grdPaddocks, grdValves})
        g->viewport()->update();
    RefreshSingleAreaPanel();
    RefreshOneJobBox();
    // With no areas left this writes totals of 0 to the wizard data and the labels, unless the
    // page is loading.
    WizardData_CalcSelectedArea();
    SetMultiAreaSelectionControlsDisplayAndLayout();
    Trace(QStringLiteral("ClearSelectedAreas"), QStringLiteral("End"));
}

// Adds an area or, if its row exists, treats the pick as a zone to add or a selection to take
// back. The row gets a clone and Area stays the caller's, though its WorkedArea may be changed
// here. Area must not be a row's own object, because ClearSelectedAreas may delete it on the way.
// AreaAdded tells the caller the outcome.
void TAreaPanelForm::AddSelection(TAreaInfo *Area)
{
    Trace(QStringLiteral("AddSelection"), QStringLiteral("Start"));
    TWizardData &data = Data();
    TOperation *op = data.Operation;
    AreaAdded = false;
    // The edited job's own areas load; only the user's changes meet the notice.
    if (IsEditingSeedingJob() && data.EditPanelsReady)
        throw Exception(SeedingNoticeText(true));
    const bool oneCrop = op && op->UniqueCrops && op->UsesCroppedAreas && !op->UsesPaddocks;
    // The first row sets the crop for the rest; an empty grid accepts whatever comes first.
    auto sameCropRefuses = [&] {
        TAreaInfo *first = RowArea(1);
        return first && first->CropID != Area->CropID;
    };
    bool refused = false;
    if (IsHarvestDeliveryJob() && oneCrop) {
        TAreaInfo *first = RowArea(1);
        if (data.EditMode) {
            if (first && first->IsCotton && !Area->IsCotton)
                refused = true;
        } else {
            // Several areas stay allowed while neither the new area nor the first row is cotton.
            // If the operation allowed several at first, a cotton area picked into an empty grid
            // makes this false, and the outlines are switched to single selection before the area
            // is added.
            const bool wanted = OriginalMultipleAllowed && !Area->IsCotton && !(first && first->IsCotton);
            if (wanted != op->MultipleAllowed) {
                op->MultipleAllowed = wanted;
                SuppressOutlineSelect = true;
                // Loading holds back the totals while the lists are set up again for the new
                // selection mode.
                Loading = true;
                SetOutlineMultiSelect();
                Refresh_VisibleTabsAndControls();
                Loading = false;
            }
        }
        refused = refused || sameCropRefuses();
    } else if (oneCrop) {
        refused = sameCropRefuses();
    }
    if (refused) {
        // The refusal is just recorded here; ShowCropTypeClash gives the message later and clears
        // the flag. Leaving at this point keeps the rows as they were.
        CropTypeClash = true;
        Trace(QStringLiteral("AddSelection"), QStringLiteral("End"));
        return;
    }
    if (ProgramOptions::Flags().GeneralOverheads && op && op->UsesPaddocks) {
        TAreaInfo *first = RowArea(1);
        // Overheads stand alone in the same way: if either the new area or the first row is an
        // overhead, the operation drops to a single area, and it returns to its original setting
        // once neither is.
        const bool wanted = OriginalMultipleAllowed && !Area->IsOverheads && !(first && first->IsOverheads);
        if (wanted != op->MultipleAllowed) {
            // The refresh below sets up the tabs anew, so the current one is remembered and put
            // back to keep the user where the pick was made.
            QWidget *active = pgSourceAreas->currentWidget();
            op->MultipleAllowed = wanted;
            SuppressOutlineSelect = true;
            Loading = true;
            SetOutlineMultiSelect();
            Refresh_VisibleTabsAndControls();
            Loading = false;
            pgSourceAreas->setCurrentWidget(active);
        }
    }
    // With a single area allowed, the new pick replaces the old one. Clearing comes before the row
    // lookup, so picking the same area again finds no row and is added afresh.
    if (op && !op->MultipleAllowed)
        ClearSelectedAreas();

    int row = FindAreaRow(*Area);
    bool mapObjectFound = false;
    if (row < 0) {
        // The blank row of an empty grid is used first; a row is added just when the last one
        // already holds an area.
        row = RowArea(grdSelectedAreas->RowCount() - 1) ? Global::AddStringGridRow(grdSelectedAreas)
                                                        : grdSelectedAreas->RowCount() - 1;
        // Moving the current cell can open the grid's editor and take the focus, so it is given
        // back to the list the user is picking from.
        QWidget *focus = QApplication::focusWidget();
        grdSelectedAreas->MoveCurrent(colWorked, row, false);
        if (focus)
            focus->setFocus();
        // Defaults are for the user's own picks. An edited job that is still loading keeps the
        // worked areas it was stored with.
        if (!(data.EditMode && !data.EditPanelsReady)) {
            const bool irrigating = IsIrrigationJob() && !IsValveOperation();
            // Without a crop the worked area falls back to the arable area: a worked area of 0
            // with 40 arable gives 40. An irrigation job starts from the irrigated area instead
            // and falls back in the same way.
            if (Area->CropID == -1) {
                if (irrigating)
                    Area->WorkedArea = Area->IrrigatedArea;
                if (Area->WorkedArea <= 0)
                    Area->WorkedArea = Area->AArea;
            } else {
                if (irrigating) {
                    Area->WorkedArea = Area->IrrigatedArea;
                    if (Area->WorkedArea <= 0)
                        Area->WorkedArea = Area->AArea;
                }
                // The crop's area caps the worked area: 40 worked on a crop of 25 becomes 25. A
                // crop area of 0 sets no cap. When the worked area is still 0 or less, the crop's
                // area is taken, so 0 worked on 25 also gives 25.
                if (Area->CropArea > 0 && Area->CropArea < Area->WorkedArea)
                    Area->WorkedArea = Area->CropArea;
                if (Area->WorkedArea <= 0)
                    Area->WorkedArea = Area->CropArea;
            }
        }
        auto copy = AreaInfo::CloneAreaInfo(*Area);
        // Ownership passes from the smart pointer to the grid row; from here RemoveSelectedRow,
        // ClearSelectedAreas or the destructor deletes it.
        TAreaInfo *rowArea = copy.release();
        Global::SetGridObject(grdSelectedAreas, colPdk, row, rowArea);
        FillRow(row, rowArea);
        grdSelectedAreas->horizontalScrollBar()->setValue(0);
        const QString cropped = grdSelectedAreas->Cells(colCropped, row);
        // Takes the crop area from the cell FillRow has just written. A blank cell means an area
        // without a crop and a hidden column, and the rounded worked area stands in: 12.3456 gives
        // 12.346.
        rowArea->CropArea = cropped.isEmpty() ? R3(rowArea->WorkedArea) : SysUtils::StrToFloatDef(cropped, 0);
        AreaAdded = true;
    } else if (SelectingFromZones) {
        // The paddock has its row already, so a further zone adds to that row: a row of 10 and a
        // zone of 2.5 give 12.5. A zone whose map object is already selected is not counted twice.
        mapObjectFound = MapObjectSelected(*Area);
        if (!mapObjectFound) {
            AdjustRowWorkedArea(Area, true, row);
            AreaAdded = true;
        }
    }

    if (AreaAdded) {
        UpdateAllCtrls(Area, true);
    } else {
        // The pick added nothing, so it is taken as a wish to undo. Depending on the zone settings
        // the selection is removed, and the area's map object is deselected in either case.
        if (CompanySettings::IsWendmoor() ||
            (ProgramOptions::Flags().PdkZones && IsDiseaseMonitoringJob() && !mapObjectFound))
            RemoveSelection(Area);
        SelectMapObject(*Area, false);
    }
    RefreshOneJobBox();
    RefreshSingleAreaPanel();
    WizardData_CalcSelectedArea();
    SetMultiAreaSelectionControlsDisplayAndLayout();
    Trace(QStringLiteral("AddSelection"), QStringLiteral("End"));
}

void TAreaPanelForm::RemoveSelection(TAreaInfo *Area)
{
    if (IsEditingSeedingJob() && WizardData().EditPanelsReady)
        throw Exception(SeedingNoticeText(true));
    const int row = FindAreaRow(*Area);
    if (row < 0) {
        // Even without a row the lists and the map may still show the area as selected, so their
        // marks are cleared.
        UpdateAllCtrls(Area, false);
        return;
    }
    if (ProgramOptions::Flags().PdkZones && MapObjectSelected(*Area)) {
        // Taking one zone away leaves the row while worked area remains: 12.5 less 2.5 keeps a row
        // of 10, but 2.5 less 2.5 gives 0 and the whole row goes. The comparison with 0 works
        // because the result is rounded, which removes tiny floating-point remainders.
        if (AdjustRowWorkedArea(Area, false, row) != 0) {
            UpdateAllCtrls(Area, false);
            WizardData_CalcSelectedArea();
            return;
        }
    }
    RemoveSelectedRow(row);
}

// Removes the whole row with all its zones, without the subtraction RemoveSelection does. Marks,
// map objects and row records are dealt with first because they need the area; then the pointer is
// cleared, the area deleted and the grid row taken out.
void TAreaPanelForm::RemoveSelectedRow(int Row)
{
    TAreaInfo *area = RowArea(Row);
    if (!area)
        return;
    UpdateAllCtrls(area, false);
    DeselectRowMapObjects(*area);
    if (PadGlobals::RowTrackingOn())
        PadGlobals::DeleteJobRowRecsForArea(*area);
    Global::SetGridObject(grdSelectedAreas, colPdk, Row, nullptr);
    delete area;
    Global::DeleteStringGridRow(grdSelectedAreas, Row);
    RefreshOneJobBox();
    WizardData_CalcSelectedArea();
    RefreshSingleAreaPanel();
    // UpdateAllCtrls refreshed the marks while the row was still there, so they are refreshed once
    // more now that it is gone.
    RefreshAllMarks();
    SetMultiAreaSelectionControlsDisplayAndLayout();
}

double TAreaPanelForm::AdjustRowWorkedArea(TAreaInfo *Area, bool Add, int Row)
{
    // The crop area no longer matches a row made up of zones, so its cell is blanked.
    grdSelectedAreas->SetCells(colCropped, Row, QString());
    const double old = CellNum(grdSelectedAreas, colWorked, Row);
    const double value = R3(Add ? old + Area->WorkedArea : old - Area->WorkedArea);
    // Cell and row object are changed together. The next total copies the cell back into the
    // object, so a figure set in the object alone would be lost.
    grdSelectedAreas->SetCells(colWorked, Row, Num(value));
    if (TAreaInfo *rowArea = RowArea(Row))
        rowArea->WorkedArea = value;
    return value;
}

void TAreaPanelForm::SetRowWorkedArea(int Row, double Value)
{
    const QString text = Num(R3(Value));
    grdSelectedAreas->SetCells(colWorked, Row, text);
    // Writing a cell from code does not run the edit handler, so it is called by hand to carry the
    // figure into the row's area.
    GridSetEditText(colWorked, Row, text);
    if (ShowCropAreaColumn) {
        grdSelectedAreas->SetCells(colCropped, Row, text);
        GridSetEditText(colCropped, Row, text);
    }
    RefreshOneJobBox();
    WizardData_CalcSelectedArea();
    RefreshSingleAreaPanel();
}

void TAreaPanelForm::GridSetEditText(int Col, int Row, const QString &Text)
{
    TAreaInfo *area = RowArea(Row);
    if (!area)
        return;
    // Text that is not a number counts as 0, so while a field is empty during typing the row's
    // area is 0 too.
    const double value = SysUtils::StrToFloatDef(Text.trimmed(), 0);
    if (Col == colCropped) {
        area->CropArea = value;
        // For a new job the worked area follows the cropped one: typing 12 as cropped sets 12
        // worked. In an edited job the stored worked area is left alone, except for the one
        // operation named here.
        if (!WizardData().EditMode || OperationID() == 32767) {
            grdSelectedAreas->SetCells(colWorked, Row, Num(R3(value)));
            area->WorkedArea = R3(value);
        }
    } else if (Col == colWorked) {
        area->WorkedArea = value;
    } else {
        return;
    }
    WizardData_CalcSelectedArea();
}

void TAreaPanelForm::GridSelectCell(int Col, int Row, bool &CanSelect)
{
    // Leaves CanSelect as the caller set it for the header and for valve jobs. In the other rows
    // the current cell can rest just on a column that may be edited.
    if (Row < 1 || IsValveOperation())
        return;
    CanSelect = Col == colWorked || (Col == colCropped && ShowCropAreaColumn);
}

void TAreaPanelForm::ApplyGridEditMode()
{
    const bool editable = (ShowCropAreaColumn || ShowWorkedAreaColumn) && !IsValveOperation();
    TGridOptions options = goVertLine | goHorzLine;
    if (editable)
        options |= goEditing | goAlwaysShowEditor;
    grdSelectedAreas->SetOptions(options);
    // Dropping the options governs later edits; an editor that is already open has to be put away
    // as well.
    if (!editable)
        grdSelectedAreas->HideEditor();
}

// Rebuilds AreaList as copies of the rows, so later changes to the list do not reach the grid by
// themselves. Pointers to earlier list entries are invalid after this call.
void TAreaPanelForm::WizardData_UpdateAreaList()
{
    TWizardData &data = Data();
    data.AreaList->ClearAndFree();
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row)
        if (TAreaInfo *area = RowArea(row))
            data.AreaList->Add(AreaInfo::CloneAreaInfo(*area));
    WizardData_CalcSelectedArea();
}

// The cells are the source of the figures: they are summed, and each worked cell is copied into
// its row's area. Rows of 12.5 and 7.25 show a total of 19.750; the blank row adds 0.
void TAreaPanelForm::WizardData_CalcSelectedArea()
{
    if (Loading)
        return;
    TWizardData &data = Data();
    double worked = 0, cropped = 0;
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row) {
        const double w = CellNum(grdSelectedAreas, colWorked, row);
        worked += w;
        cropped += CellNum(grdSelectedAreas, colCropped, row);
        if (TAreaInfo *area = RowArea(row))
            area->WorkedArea = w;
    }
    data.TotalWorkedArea = worked;
    // The crop total is written just for operations on cropped areas; for others the former value
    // stays.
    if (data.Operation && data.Operation->UsesCroppedAreas)
        data.TotalCropArea = cropped;
    const QString text = SysUtils::Format(QStringLiteral("Total Area Selected : %.3f"), worked) + QStringLiteral(" ") +
                         AreaUnit() + QStringLiteral(" ");
    TotalAreaLabel->setText(text);
    paInfo->setText(QStringLiteral("  ") + text);
}

void TAreaPanelForm::UpdateAllCtrls(TAreaInfo *Area, bool Selected)
{
    MarkLists(Area, Selected);
    TWizardData &data = Data();
    // While an edited job loads, its map selection is already in place and must not be altered by
    // the rows being filled.
    if (!(data.EditMode && !data.EditPanelsReady))
        SelectMapObject(*Area, Selected);
    RefreshAllMarks();
}

void TAreaPanelForm::RefreshOneJobBox()
{
    static const QList<int> JobOperations = {1138, 1139, 1143, 1144, 1145, 1147, 1152};
    // The choice is copied before the box is shown or hidden, so a hidden box still passes on its
    // last state.
    AreaPanel::LinkAllAreasAsOneJob = cbOneJobNo->isChecked();
    // Linking makes sense from two areas upwards, so a single row hides the box even for the
    // listed operations. A running conversion hides it as well.
    AreaPanel::OneJobChoiceOffered =
        JobOperations.contains(OperationID()) && SelectedRowCount() > 1 && !ConversionRunning();
    cbOneJobNo->setVisible(AreaPanel::OneJobChoiceOffered);
}

void TAreaPanelForm::RefreshSingleAreaPanel()
{
    TAreaInfo *area = RowArea(1);
    const bool wendmoor = CompanySettings::IsWendmoor();
    lblSACrop->setVisible(!wendmoor);
    lblSACropCaption->setVisible(!wendmoor);
    // Without a first row everything is emptied, so no details of a removed area stay on view.
    if (!area) {
        for (QLabel *l : {lblSAFarm, lblSAPdk, lblSAYear, lblSACrop, lblSAArable, lblPhenologyUpdated,
                          lblWeatherStation, lblWeatherEnd})
            l->clear();
        edSACropArea->clear();
        edSAWorkedArea->clear();
        cbPhenology->setCurrentIndex(-1);
        btnUpdateWeather->setEnabled(false);
        return;
    }
    lblSAFarm->setText(area->Farm);
    lblSAPdk->setText(area->Pdk);
    lblSAYear->setText(area->Year);
    lblSACrop->setText(area->CropID == -1 ? QString() : AreaInfo::GetAreaInfoCropVarietyText(*area));
    lblSAArable->setText(grdSelectedAreas->Cells(colArable, 1));
    // A field with the focus is left alone, since replacing its text would disturb the user's
    // typing, for instance by turning "12." into "12".
    if (ShowCropAreaColumn && !edSACropArea->hasFocus())
        edSACropArea->setText(grdSelectedAreas->Cells(colCropped, 1));
    if (!edSAWorkedArea->hasFocus())
        edSAWorkedArea->setText(grdSelectedAreas->Cells(colWorked, 1));
    if (OperationID() == 1179 && VitOnly()) {
        cbPhenology->setCurrentIndex(Global::FindID(cbPhenology, area->GrowthID));
        lblPhenologyUpdated->setText(area->GrowthIDLastUpdated > 0
                                         ? SysUtils::FormatDateTime(QStringLiteral("dddddd"), area->GrowthIDLastUpdated)
                                         : QString());
        lblWeatherStation->setText(WeatherStationName(area->GaugeID));
        btnUpdateWeather->setEnabled(area->GaugeID > 0);
        lblWeatherEnd->clear();
        if (area->GaugeID > 0) {
            Data().WeatherDataEndTime = MeradoWeatherAndModels::GetWeatherConvertEndTime(area->GaugeID);
            // A time of 0 means no end date to show, and the label stays blank as cleared above.
            if (Data().WeatherDataEndTime > 0)
                lblWeatherEnd->setText(
                    SysUtils::FormatDateTime(QStringLiteral("ddd. d mmm yyyy"), Data().WeatherDataEndTime));
        }
    }
}

void TAreaPanelForm::SingleAreaEdited(bool CropArea, const QString &Text)
{
    if (!RowArea(1))
        return;
    Guard(QStringLiteral("SingleAreaEdited"), [&] {
        if (CropArea) {
            // Goes through the grid's edit path, which updates the row's area and the totals. An
            // edit of the cropped area may also change the worked cell, so the worked field is
            // read back afterwards.
            grdSelectedAreas->ApplyEdit(colCropped, 1, Text);
            edSAWorkedArea->setText(grdSelectedAreas->Cells(colWorked, 1));
        } else {
            grdSelectedAreas->ApplyEdit(colWorked, 1, Text);
        }
    });
}

// Has to run after each change to the rows, because the buttons depend on whether an area is
// selected. Row details are hidden when row tracking is off, for valve jobs, when the options rule
// them out, or when neither the cropped nor the un-cropped tab is visible.
void TAreaPanelForm::SetMultiAreaSelectionControlsDisplayAndLayout()
{
    const auto shown = [this](QWidget *tab) { return pgSourceAreas->isTabVisible(pgSourceAreas->indexOf(tab)); };
    bool rowDetails = true;
    if (Sedrowick()) {
        rowDetails = false;
        btnRowDetails->setEnabled(false);
        btnRowDetails2->setEnabled(false);
    } else if (!PadGlobals::RowTrackingOn() || IsValveOperation() || (Options & aoNoRowDetails) ||
               (!shown(tbsUnCroppedAreas) && !shown(tbsCroppedAreas))) {
        rowDetails = false;
    }
    btnRowDetails->setVisible(rowDetails);
    btnRowDetails2->setVisible(rowDetails);
    const bool any = SelectedRowCount() > 0;
    const bool editingSeeding = IsEditingSeedingJob();
    btnClearSelectedAreas->setEnabled(any && !editingSeeding);
    btnClearSelectedAreas2->setEnabled(any && !editingSeeding);
    if (!Sedrowick()) {
        btnRowDetails->setEnabled(any && !editingSeeding);
        btnRowDetails2->setEnabled(any && !editingSeeding);
    }
    // Unlike the other buttons this one stays usable while a seeding job is edited, as long as an
    // area is selected.
    btnMaintainMgmntGroups->setEnabled(any);
}

void TAreaPanelForm::ShowCropTypeClash()
{
    if (!CropTypeClash)
        return;
    // Cleared before the message box opens, because the box runs its own event loop and a second
    // call during it would show the message again.
    CropTypeClash = false;
    TAreaInfo *first = RowArea(1);
    const QString crop = first ? AreaInfo::GetAreaInfoCropName(*first) : QString();
    const QString operation = WizardData().Operation ? WizardData().Operation->Operation : QString();
    VekMessage::ShowMessageBox(
        QStringLiteral("Area Selection"), QStringLiteral("Please Note"),
        SysUtils::Format(QStringLiteral("You have already selected an Area with a Crop type of \"%s\".\n\nThis %s "
                                        "operation requires you to only select areas with the same Crop type."),
                         crop, operation),
        VekMessage::mkNote, VekMessage::taCenter);
    // The refused area may still look selected in its list, so the marks are drawn again from the
    // rows that really exist.
    RefreshAllMarks();
}

void TAreaPanelForm::DrawSelectedCell(int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State)
{
    QColor back = palette().color(QPalette::Base), fore = palette().color(QPalette::Text);
    if (Row == 0) {
        back = palette().color(QPalette::Button);
        fore = palette().color(QPalette::ButtonText);
    } else if (RowArea(Row)) {
        // Yellow marks the cells that can be typed into, and the current row shows them in the
        // highlight colours instead. The other cells keep the plain background even in the current
        // row.
        const bool editable = (Col == colWorked && ShowWorkedAreaColumn) || (Col == colCropped && ShowCropAreaColumn);
        if (editable && !IsValveOperation()) {
            back = Qt::yellow;
            fore = Qt::black;
            if (Row == grdSelectedAreas->Row()) {
                back = palette().color(QPalette::Highlight);
                fore = palette().color(QPalette::HighlightedText);
            }
        }
    }
    Q_UNUSED(State);
    P.fillRect(Rect, back);
    P.setPen(fore);
    P.save();
    // Text longer than its column would run into the next cell, so drawing is clipped to this one.
    P.setClipRect(Rect);
    P.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, grdSelectedAreas->Cells(Col, Row));
    P.restore();
}

void TAreaPanelForm::FitGridColumns()
{
    // One share for each of the six columns, adding up to 1.
    static const double Shares[] = {0.28, 0.24, 0.12, 0.12, 0.12, 0.12};
    const int scrollBar = grdSelectedAreas->verticalScrollBar()->sizeHint().width();
    // Below 480 pixels the columns stop shrinking and the grid scrolls instead. At that width the
    // first column gets 134 pixels and the last four 57 each; fractions are cut off, so the
    // columns do not exceed the width.
    const int width = std::max(480, grdSelectedAreas->width() - scrollBar - 12);
    for (int c = 0; c < 6; ++c)
        grdSelectedAreas->SetColWidths(c, int(width * Shares[c]));
    grdSelectedAreas->horizontalScrollBar()->setValue(0);
}

bool TAreaPanelForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdSelectedAreas && Event->type() == QEvent::Resize)
        FitGridColumns();
    // The event is passed on, so the grid still handles its own resize after the columns are
    // fitted.
    return QDialog::eventFilter(Watched, Event);
}

void TAreaPanelForm::closeEvent(QCloseEvent *Event)
{
    QDialog::closeEvent(Event);
}
