#include "lib/ovmap/MapPrint.h"

#include <functional>

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapCoords.h"
#include "lib/ovmap/MapLayerManager.h"
#include "lib/ovmap/MapOpenDialogs.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmap/MapPrintInfo.h"
#include "lib/ovmap/MapPrintTitle.h"
#include "lib/ovmap/MapViewOptions.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapLegend.h"
#include "lib/ovmapbase/MapSettings.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovdata/ovData.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

TMapPrintForm *gDesigner = nullptr;

constexpr TMapColor Silver = 0xC0C0C0;
constexpr TMapColor Grey = 0x808080;
constexpr TMapColor White = 0xFFFFFF;
constexpr TMapColor ClNone = 0x1FFFFFFF;

const QString PrintAreasName = QStringLiteral("Print Areas");
const QString SelectSection = QStringLiteral("This button will only work when you have selected a Map View object...");

void Assertion(bool Condition, const char *What)
{
    if (!Condition)
        throw EMapError(QStringLiteral("Assertion failed: %1 (MapPrint)").arg(QLatin1String(What)));
}

TMapObjectStyle SolidStyle(TMapColor Line, TMapColor Fill)
{
    TMapObjectStyle style;
    InitStyle(style);
    style.stLineColor = Line;
    style.stLineWidth = 1;
    style.stLineStyle = 0;
    style.stFillColor = Fill;
    style.stFillStyle = 0;
    return style;
}

TMapObject *Polygon(TMapLayer *Layer, double X1, double Y1, double X2, double Y2, const TMapObjectStyle &Style)
{
    auto *object = new TMapObject(Layer, 1);
    object->SetStyle(Style);
    for (const TLogPoint &p : {TLogPoint{X1, Y1}, TLogPoint{X2, Y1}, TLogPoint{X2, Y2}, TLogPoint{X1, Y2}})
        TMapPoint::Create(object, p.X, p.Y, 0);
    object->SetFlags(object->Flags() | ofNotPrinted | ofNotSaved | ofNotSelectable);
    object->UpdateBounds();
    return object;
}

// The ground width and height across the rectangle's middle, in metres.
void GroundSize(TMapCoordSystem System, const TMapRect &R, double &W, double &H)
{
    const double midY = (R.North + R.South) / 2, midX = (R.West + R.East) / 2;
    W = MapCoords::LogPtDistance(System, {R.West, midY}, {R.East, midY});
    H = MapCoords::LogPtDistance(System, {midX, R.North}, {midX, R.South});
}

QString Settings(const char *Key)
{
    return QLatin1String(Key);
}

bool ConfigBool(const QString &Key, bool Default)
{
    try {
        return ConfigFiler::GetConfigBoolean(2, Key, Default);
    } catch (const std::exception &) {
        return Default;
    }
}

void StoreConfigBool(const QString &Key, bool Value)
{
    try {
        ConfigFiler::SetConfigBoolean(2, Key, Value);
    } catch (const std::exception &) {
        // The value is forgotten.
    }
}

// The application's question; only Yes counts.
bool AskYesNo(const QString &Text)
{
    return AppHooks::AskYesNoCancel(Text) == TAppAnswer::Yes;
}

// A section's scale bar sits centred under its lower edge, 2 mm below its frame, wherever the section stands.
constexpr double ScaleBarGap = 20;
void PlaceScaleBarUnder(TMapObject *Section, TMapObject *Scale)
{
    if (!Section || !Scale || Scale->PointCount() < 1)
        return;
    const TMapRect b = Section->BoundRect();
    const double dx = (b.West + b.East) / 2 - 330 - Scale->Point(0)->GetX();
    const double dy = std::min(b.North, b.South) - ScaleBarGap - Scale->Point(0)->GetY();
    for (TMapPoint *p : Scale->Points()) {
        p->SetX(p->GetX() + dx);
        p->SetY(p->GetY() + dy);
    }
    Scale->UpdateBounds();
}

} // namespace

// ---- The view's page information ------------------------------------------------------------------------------

void TMapView::UpdatePrintInfo(QPrinter *Printer)
{
    const QSizeF mm = Printer->pageLayout().paintRect(QPageLayout::Millimeter).size();
    PrintInfo.Printer = Printer->printerName();
    PrintInfo.Orientation = Printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    PrintInfo.PageWidth = int(std::floor(mm.width() + 1e-6)) * 10 - 10;
    PrintInfo.PageHeight = int(std::floor(mm.height() + 1e-6)) * 10 - 10;
    PrintInfo.MarginX = 5;
    PrintInfo.MarginY = 5;
    PrintInfo.DrawWidth = PrintInfo.PageWidth - 5;
    PrintInfo.DrawHeight = PrintInfo.PageHeight - 5;
}

// ---- Seams -----------------------------------------------------------------------------------------------------

TMapPrintForm::TSeams &TMapPrintForm::Seams()
{
    static TSeams seams{
        [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); },
        [] { return QPrinterInfo::availablePrinterNames(); },
        [](QPrinter *Printer) {
            QPrintDialog dialog(Printer);
            return dialog.exec() == QDialog::Accepted;
        },
        [](QPrinter *Printer) {
            QPageSetupDialog dialog(Printer);
            return dialog.exec() == QDialog::Accepted;
        },
        [](QPaintDevice *Device) { return MapPrintInfo::ShowPrintInfoDlg(Device); },
        [] { return QCoreApplication::applicationDirPath(); },
    };
    return seams;
}

std::function<void(TMapPrintForm *Form)> &TMapPrintForm::PrecisionLegendsHook()
{
    static std::function<void(TMapPrintForm *)> hook;
    return hook;
}

TMapPrintForm *TMapPrintForm::Instance()
{
    return gDesigner;
}

// ---- Creation --------------------------------------------------------------------------------------------------

TMapPrintForm::TMapPrintForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapPrintForm"));
    setWindowTitle(QStringLiteral("Print Map"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    gDesigner = this;
    gPrinting = true;
    Printer = Seams().CurrentPrinter();
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    BuildMenus();
    main->setMenuBar(MenuBar);
    BuildToolbars();
    // The toolbars and the view sit in a frame that lays toolbars out as a main window does: there the arrow of a
    // toolbar too wide for the window shows the buttons it hides, where a dialog's toolbar offers them in a menu
    // that cannot hold buttons, and so would leave "Close" and its neighbours out of reach.
    auto *frame = new QMainWindow(this);
    frame->setObjectName(QStringLiteral("ToolbarFrame"));
    frame->setWindowFlags(Qt::Widget);
    frame->setContextMenuPolicy(Qt::NoContextMenu);
    frame->setAnimated(false);
    // The check box sits beside the drawing toolbar, out of the reach of the view's button states.
    auto *stretchBar = new QToolBar(QStringLiteral("StretchBar"), frame);
    stretchBar->setObjectName(QStringLiteral("StretchBar"));
    stretchBar->addWidget(cbStretchEnabled);
    for (QToolBar *bar : {MapDrawToolBar, stretchBar, MapObjectsToolbar}) {
        bar->setMovable(false);
        bar->setFloatable(false);
        if (bar == MapObjectsToolbar)
            frame->addToolBarBreak();
        frame->addToolBar(bar);
    }
    main->addWidget(frame, 1);
    LayoutView = new TMapView(frame);
    LayoutView->setObjectName(QStringLiteral("LayoutView"));
    LayoutView->ViewType = vtPrintView;
    LayoutView->SetDatabaseName(gMapDatabaseName);
    LayoutView->OnStatistics = [this](TMapViewBase *View, TStatisticID ID, void *Data) {
        PrintMapViewStatistics(View, ID, Data);
    };
    LayoutView->SetProjection(std::make_unique<TMapMetric>());
    LayoutView->AddEditToolbar(MapDrawToolBar);
    LayoutView->SetObjectsToolbar(MapObjectsToolbar);
    frame->setCentralWidget(LayoutView);
    StatusBar = new QStatusBar(this);
    StatusPanels[0] = new QLabel(this);
    StatusPanels[0]->setFixedWidth(200);
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    StatusPanels[1] = new QLabel(this);
    StatusPanels[1]->setMinimumWidth(50);
    StatusBar->addWidget(StatusPanels[0]);
    StatusBar->addWidget(StatusPanels[1], 1);
    main->addWidget(StatusBar);
    resize(900, 700);
    // Checked opposite to the stored setting: the click on showing brings it back and applies it.
    miShadowVisible->setChecked(!ConfigBool(Settings("Shadow_Visible"), true));
    cbStretchEnabled->setChecked(ConfigBool(Settings("PrintStretchEnabled"), true));
    UpdatePrintInfo();
    NewPrintLayout();
    LayoutView->SetMapViewPort(0, 0, LayoutView->width(), LayoutView->height());
    const auto &pi = LayoutView->PrintInfo;
    LayoutView->SetMapWindow(std::trunc(-0.1 * pi.DrawWidth), std::trunc(1.1 * pi.DrawHeight),
                             std::trunc(1.1 * pi.DrawWidth), std::trunc(-0.1 * pi.DrawHeight));
    AddNorthArrow();
}

TMapPrintForm::~TMapPrintForm()
{
    gPrinting = false;
    if (gDesigner == this)
        gDesigner = nullptr;
    for (const TLegendCopy &copy : std::as_const(LegendCopies))
        TMapManager::Instance()->DeleteLegendID(copy.CopyID);
    LegendCopies.clear();
    // The embedded views are children of the form and go with it; the layout map is the form's too.
    if (LayoutMap) {
        LayoutView->RemoveMap(LayoutMap);
        delete LayoutMap;
        LayoutMap = nullptr;
    }
}

void TMapPrintForm::Guard(const std::function<void()> &Step)
{
    AppHooks::Guarded(Step);
}

// ---- Menus and toolbars ----------------------------------------------------------------------------------------

void TMapPrintForm::BuildMenus()
{
    MenuBar = new QMenuBar(this);
    const auto item = [this](QMenu *Menu, const QString &Caption, void (TMapPrintForm::*Slot)(), bool Checkable = false) {
        QAction *a = Menu->addAction(Caption);
        a->setCheckable(Checkable);
        if (Slot)
            connect(a, &QAction::triggered, this, [this, Slot] { Guard([this, Slot] { (this->*Slot)(); }); });
        return a;
    };
    FileMenu = MenuBar->addMenu(QStringLiteral("&File"));
    connect(FileMenu, &QMenu::aboutToShow, this, [this] { Guard([this] { FileMenuShow(); }); });
    miNewLayout = item(FileMenu, QStringLiteral("&New Layout"), &TMapPrintForm::NewLayoutClick);
    miOpenLayout = item(FileMenu, QStringLiteral("&Open Layout..."), &TMapPrintForm::OpenLayoutClick);
    miSaveLayout = item(FileMenu, QStringLiteral("&Save Layout"), &TMapPrintForm::SaveLayout);
    miSaveLayoutAs = item(FileMenu, QStringLiteral("Save Layout &As..."), &TMapPrintForm::SaveLayoutAs);
    miFileSep1 = FileMenu->addSeparator();
    miPrint = item(FileMenu, QStringLiteral("&Print..."), &TMapPrintForm::PrintClick);
    miPrinterSetup = item(FileMenu, QStringLiteral("Printer Set&up..."), &TMapPrintForm::PrinterSetupClick);
    FileMenu->addSeparator();
    miClose = item(FileMenu, QStringLiteral("&Close"), nullptr);
    connect(miClose, &QAction::triggered, this, &QDialog::reject);

    ToolsMenu = MenuBar->addMenu(QStringLiteral("&Tools"));
    miNorthArrow = item(ToolsMenu, QStringLiteral("Insert North Arrow"), &TMapPrintForm::AddNorthArrow);
    miAddScaleBars = item(ToolsMenu, QStringLiteral("Add Scale Bars to Embedded Maps"), &TMapPrintForm::AddScaleBarsClick);
    miAddImages = item(ToolsMenu, QStringLiteral("Add Map Image(s) from Main Map"), nullptr);
    connect(miAddImages, &QAction::triggered, this, [this] {
        Guard([this] {
            CopyMapViewObjects();
            LayoutView->InvalidateMap();
        });
    });
    miAddPrecision = item(ToolsMenu, QStringLiteral("Add Precision Data From Main Map"), nullptr);
    miMapOptions = item(ToolsMenu, QStringLiteral("Set Map Options..."), &TMapPrintForm::SetMapOptionsClick);
    miTitleBlock = item(ToolsMenu, QStringLiteral("Edit Title Block..."), &TMapPrintForm::EditTitleBlock);
    miTitleBlock->setShortcut(Qt::Key_F2);
    ToolsMenu->addSeparator();
    miWholePage = item(ToolsMenu, QStringLiteral("Show Whole Page"), &TMapPrintForm::ResetZoom);
    miZoomTitle = item(ToolsMenu, QStringLiteral("&Zoom to Title Block"), &TMapPrintForm::ZoomTitleBoxClick);
    for (QAction *hidden : {miNorthArrow, miAddScaleBars, miAddPrecision})
        hidden->setVisible(false);

    OptionsMenu = MenuBar->addMenu(QStringLiteral("&Options"));
    miScalesStick = item(OptionsMenu, QStringLiteral("Scales stick to Maps"), nullptr, true);
    connect(miScalesStick, &QAction::triggered, this, [this](bool On) { UpdateScalesToMap(On); });
    miScalesStick->setChecked(true);
    miGridVisible = item(OptionsMenu, QStringLiteral("Grid Visible"), &TMapPrintForm::GridVisibleClick, true);
    miDrawBorder = item(OptionsMenu, QStringLiteral("Draw Border around Map"), &TMapPrintForm::DrawBorderClick, true);
    miBorderVisible =
        item(OptionsMenu, QStringLiteral("Border and Title Block Visible"), &TMapPrintForm::BorderVisibleClick, true);
    miShadowVisible = item(OptionsMenu, QStringLiteral("Page Shadow Visible"), &TMapPrintForm::ShadowVisibleClick, true);
    miShadowVisible->setChecked(true);
    miSnapToGrid = item(OptionsMenu, QStringLiteral("S&nap to Grid"), &TMapPrintForm::SnapToGridClick, true);

    HelpMenu = MenuBar->addMenu(QStringLiteral("Help"));
    miHelpDesigner = HelpMenu->addAction(QStringLiteral("Print Designer"));
    connect(miHelpDesigner, &QAction::triggered, this,
            [this] { Guard([] { MapGlobal::MappingHelpContext(34201); }); });
    miHelpSep = HelpMenu->addSeparator();
    miPrinterInfo = item(HelpMenu, QStringLiteral("Printer Info..."), &TMapPrintForm::PrinterInfoClick);
    miScreenInfo = item(HelpMenu, QStringLiteral("Screen Info..."), &TMapPrintForm::ScreenInfoClick);
    for (QAction *hidden : {miHelpSep, miPrinterInfo, miScreenInfo})
        hidden->setVisible(false);
    const std::pair<QAction *, const char *> names[] = {
        {miNewLayout, "miNewLayout"},       {miOpenLayout, "miOpenLayout"},     {miSaveLayout, "miSaveLayout"},
        {miSaveLayoutAs, "miSaveLayoutAs"}, {miPrint, "miPrint"},               {miPrinterSetup, "miPrinterSetup"},
        {miClose, "miClose"},               {miNorthArrow, "miNorthArrow"},     {miAddScaleBars, "miAddScaleBars"},
        {miAddImages, "miAddImages"},       {miAddPrecision, "miAddPrecision"}, {miMapOptions, "miMapOptions"},
        {miTitleBlock, "miTitleBlock"},     {miWholePage, "miWholePage"},       {miZoomTitle, "miZoomTitle"},
        {miScalesStick, "miScalesStick"},   {miGridVisible, "miGridVisible"},   {miDrawBorder, "miDrawBorder"},
        {miBorderVisible, "miBorderVisible"}, {miShadowVisible, "miShadowVisible"}, {miSnapToGrid, "miSnapToGrid"},
        {miHelpDesigner, "miHelpDesigner"}, {miPrinterInfo, "miPrinterInfo"},   {miScreenInfo, "miScreenInfo"}};
    for (const auto &[action, name] : names)
        action->setObjectName(QLatin1String(name));
}

void TMapPrintForm::BuildToolbars()
{
    MapDrawToolBar = new QToolBar(QStringLiteral("MapDrawToolBar"), this);
    MapDrawToolBar->setObjectName(QStringLiteral("MapDrawToolBar"));
    const auto button = [this](QToolBar *Bar, const QString &Name, const QString &Hint, int Tag,
                               const std::function<void()> &Step) {
        auto *b = new QToolButton(Bar);
        b->setObjectName(Name);
        b->setText(Hint);
        b->setToolTip(Hint);
        if (Tag)
            b->setProperty("Tag", Tag);
        Bar->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, Step] { Guard(Step); });
        return b;
    };
    const auto mode = [this](TMapEditMode Mode) {
        return [this, Mode] { LayoutView->Edit()->SetEditMode(Mode); };
    };
    // The edit-mode buttons carry the view's tags, so they show the mode the view is in.
    const auto modeButton = [&](const QString &Name, const QString &Hint, int Tag, TMapEditMode Mode) {
        QToolButton *b = button(MapDrawToolBar, Name, Hint, Tag, mode(Mode));
        b->setCheckable(true);
        return b;
    };
    button(MapDrawToolBar, QStringLiteral("btPrint"), QStringLiteral("Print"), 0, [this] { PrintClick(); });
    button(MapDrawToolBar, QStringLiteral("btZoomIn"), QStringLiteral("Zoom In"), 0, [this] { LayoutView->ZoomIn(); });
    button(MapDrawToolBar, QStringLiteral("btZoomOut"), QStringLiteral("Zoom Out"), 0, [this] { LayoutView->ZoomOut(); });
    button(MapDrawToolBar, QStringLiteral("btZoomAll"), QStringLiteral("Show Whole Page"), 0, [this] { ResetZoom(); });
    button(MapDrawToolBar, QStringLiteral("btZoomTitleBox"), QStringLiteral("Show Title Box"), 0,
           [this] { ZoomTitleBoxClick(); });
    button(MapDrawToolBar, QStringLiteral("btZoomSelected"), QStringLiteral("Zoom to Selected"), 0, [this] {
        LayoutView->ZoomToObject(LayoutView->Edit()->ActiveObject());
        LayoutView->InvalidateMap();
    });
    modeButton(QStringLiteral("DragView"), QStringLiteral("Drag View"), 5, emDragMap);
    modeButton(QStringLiteral("btSelectObject"), QStringLiteral("Selector"), 99, emSelectObject);
    modeButton(QStringLiteral("btInsertPoint"), QStringLiteral("Insert Points"), 100, emInsertPoint);
    modeButton(QStringLiteral("btDeletePoint"), QStringLiteral("Delete Points"), 101, emDeletePoint);
    modeButton(QStringLiteral("btMovePoint"), QStringLiteral("Move Points"), 102, emMovePoint);
    button(MapDrawToolBar, QStringLiteral("btCreateObject"), QStringLiteral("Create new object"), 103,
           [this] { CreateObjectClick(); })
        ->setCheckable(true);
    button(MapDrawToolBar, QStringLiteral("btDeleteObject"), QStringLiteral("Delete Object"), 0,
           [this] { DeleteObjectClick(); });
    button(MapDrawToolBar, QStringLiteral("btToFront"), QStringLiteral("Move selected object on top of others"), 0,
           [this] { ToFrontClick(true); });
    button(MapDrawToolBar, QStringLiteral("btToBack"), QStringLiteral("Move selected object behind others"), 0,
           [this] { ToFrontClick(false); });
    button(MapDrawToolBar, QStringLiteral("btClose"), QStringLiteral("Close"), 0, [this] { accept(); });
    cbStretchEnabled = new QCheckBox(QStringLiteral("Stretch without Limitations"), this);
    cbStretchEnabled->setObjectName(QStringLiteral("cbStretchEnabled"));
    connect(cbStretchEnabled, &QCheckBox::clicked, this, [this] { Guard([this] { StretchClick(); }); });

    MapObjectsToolbar = new QToolBar(QStringLiteral("MapObjectsToolbar"), this);
    MapObjectsToolbar->setObjectName(QStringLiteral("MapObjectsToolbar"));
    const struct {
        const char *Caption;
        int Tag;
    } types[] = {{"Polygon", 2001}, {"Circle", 2004}, {"Rectangle", 2011}, {"PolyLine", 2002}, {"Label", 2006},
                 {"Symbol", 2005}};
    for (const auto &t : types) {
        QToolButton *b = button(MapObjectsToolbar, QLatin1String(t.Caption), QLatin1String(t.Caption), t.Tag,
                                [this, tag = t.Tag] { ObjectTypeClick(tag); });
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    button(MapObjectsToolbar, QStringLiteral("btFill"), QStringLiteral("Modify current drawing style"), 0, [this] {
        TMapEdit *edit = LayoutView->Edit();
        if (TMapObject *active = edit->ActiveObject()) {
            const int result = MapPickStyle::EditObjectStyle(active, LayoutView->CoordSystem(), {});
            if (result == 1)
                LayoutView->InvalidateMapAtObject(active);
            else if (result > 1)
                LayoutView->InvalidateMap();
            if (result > 0) {
                edit->Style = active->Style();
                if (active->Layer())
                    active->Layer()->DefaultStyle = active->Style();
            }
        } else if (MapPickStyle::EditStyle(edit->Style, edit->ObjectType(), LayoutView->CoordSystem(), {}) > 0 &&
                   edit->ActiveLayer()) {
            edit->ActiveLayer()->DefaultStyle = edit->Style;
        }
    });
    btLayerMan = button(MapObjectsToolbar, QStringLiteral("btLayerMan"), QStringLiteral("Layer Manager for Embedded Maps"),
                        0, [this] { LayersClick(); });
    btLayerMan->setText(QStringLiteral("Layers"));
    btScale = button(MapObjectsToolbar, QStringLiteral("btScale"), QStringLiteral("Change Scale for Selected Map"), 0,
                     [this] { ScaleClick(); });
    btScale->setText(QStringLiteral("Scale"));
    btLayerMan->setEnabled(false);
    btScale->setEnabled(false);
}

// ---- The layout ------------------------------------------------------------------------------------------------

void TMapPrintForm::UpdatePrintInfo()
{
    Assertion(LayoutView, "LayoutView");
    LayoutView->UpdatePrintInfo(Printer.get());
    LayoutView->ShadeRestricted = !cbStretchEnabled->isChecked();
}

void TMapPrintForm::NewPrintLayout()
{
    try {
        if (LayoutMap) {
            LayoutView->RemoveMap(LayoutMap);
            delete LayoutMap;
            LayoutMap = nullptr;
            LayoutGroup = nullptr;
            UserLayer = TrimmingsLayer = GridLayer = nullptr;
            PageObject = ShadowObject = BorderObject = nullptr;
        }
        LayoutMap = new TMap();
        LayoutMap->MapType = mtPrintMap;
        LayoutMap->Description = QStringLiteral("Print Layout %1").arg(LayoutMap->GetID());
        LayoutMap->CoordSystem = mcLoMetric;
        LayoutView->AddMap(LayoutMap);
        UpdateTrimmingsLayer();
        FetchLayersFromMap(LayoutMap);
        LayoutMap->ForceUpdateBounds();
        ResetZoom();
    } catch (...) {
        try {
            TMapManager::HandleException(std::current_exception(), QStringLiteral("New Print Layout"));
        } catch (const EAbort &) {
        }
    }
}

void TMapPrintForm::FreePrintLayout()
{
    LayoutView->ResetEdit();
    if (LayoutMap) {
        LayoutView->RemoveMap(LayoutMap);
        delete LayoutMap;
    }
    LayoutMap = nullptr;
    LayoutGroup = nullptr;
    UserLayer = TrimmingsLayer = GridLayer = nullptr;
    PageObject = ShadowObject = BorderObject = nullptr;
}

TMapObject *TMapPrintForm::AddTrimmingsLine(const std::vector<TLogPoint> &Points)
{
    auto *line = new TMapObject(TrimmingsLayer, 2);
    line->SetStyle(TrimmingsLayer->DefaultStyle);
    for (const TLogPoint &p : Points)
        TMapPoint::Create(line, p.X, p.Y, 0);
    line->UpdateBounds();
    return line;
}

void TMapPrintForm::UpdateTrimmingsLayer()
{
    TMapManager *m = TMapManager::Instance();
    try {
        Assertion(LayoutMap, "LayoutMap");
        LayoutGroup = LayoutMap->FindLayerGroup(QStringLiteral("Layout"));
        if (!LayoutGroup)
            LayoutGroup = LayoutMap->CreateLayerGroup(QStringLiteral("Layout"));
        UserLayer = LayoutGroup->FindLayer(QStringLiteral("User"));
        if (!UserLayer)
            UserLayer = LayoutMap->CreateLayer(LayoutGroup, QStringLiteral("User"));
        UserLayer->LastObjectType = 6;
        TMapObjectStyle user = SolidStyle(0, White);
        user.stFontID = m->GetFontID(QStringLiteral("Arial"));
        user.stFontHeight = 5;
        user.stFontUnits = fuFontMillimetres;
        user.stFontColor = 0;
        user.stFontStyle = 0;
        UserLayer->DefaultStyle = user;
        UserLayer->SetVisible(true);
        TMapEdit *edit = LayoutView->Edit();
        edit->SetActiveLayer(UserLayer);
        edit->SetActiveObject(nullptr);
        edit->SetEditMode(emSelectObject);
        edit->Style = user;

        TrimmingsLayer = LayoutGroup->FindLayer(QStringLiteral("Trimmings"));
        if (!TrimmingsLayer)
            TrimmingsLayer = LayoutMap->CreateLayer(LayoutGroup, QStringLiteral("Trimmings"));
        TrimmingsLayer->SetFlags(TrimmingsLayer->Flags() & ~lfEditable);
        TrimmingsLayer->SetVisible(true);
        LayoutGroup->Layers().Move(LayoutGroup->Layers().IndexOf(TrimmingsLayer), 0);
        while (TrimmingsLayer->Objects().Count() > 0)
            delete TrimmingsLayer->Objects().GetObject(TrimmingsLayer->Objects().Count() - 1);
        PageObject = ShadowObject = BorderObject = nullptr;
        TrimmingsLayer->SetVisible(true);
        TMapObjectStyle trim = SolidStyle(0, White);
        trim.stFontID = m->GetFontID(QStringLiteral("Arial"));
        trim.stFontUnits = fuFontFixed;
        trim.stFontHeight = 12;
        TrimmingsLayer->DefaultStyle = trim;
        m->SetFastAdd(true);
    } catch (...) {
        m->SetFastAddNoUpdate(false);
        try {
            TMapManager::HandleException(std::current_exception(), QStringLiteral("Update Trimmings Layer"));
        } catch (const EAbort &) {
        }
        return;
    }
    try {
        const auto &pi = LayoutView->PrintInfo;
        Polygon(TrimmingsLayer, -150000, -150000, 150000, 150000, SolidStyle(Silver, Silver));
        const int dx = (pi.PageWidth - pi.MarginX - pi.DrawWidth) / 2;
        const int dy = (pi.PageHeight - pi.MarginY - pi.DrawHeight) / 2;
        ShadowObject = Polygon(TrimmingsLayer, 50 - dx, -50 - dy, pi.PageWidth - dx + 50, pi.PageHeight - dy - 50,
                               SolidStyle(Grey, Grey));
        ShadowObject->SetFlags(miShadowVisible->isChecked() ? ShadowObject->Flags() | ofVisible
                                                            : ShadowObject->Flags() & ~ofVisible);
        TMapObjectStyle page = SolidStyle(TrimmingsLayer->DefaultStyle.stLineColor, White);
        page.stLineWidth = TrimmingsLayer->DefaultStyle.stLineWidth;
        PageObject = Polygon(TrimmingsLayer, -dx, -dy, pi.PageWidth - dx, pi.PageHeight - dy, page);
        if (miBorderVisible->isChecked()) {
            const double l = pi.MarginX, b = pi.MarginY, r = pi.MarginX + pi.DrawWidth, t = pi.MarginY + pi.DrawHeight;
            BorderObject = AddTrimmingsLine({{l, b}, {r, b}, {r, t}, {l, t}, {l, b}});
            TMapObjectStyle border = BorderObject->Style();
            border.stFillColor = ClNone;
            BorderObject->SetStyle(border);
            const TMapRect tb = GetTitleBlockRect();
            const double mid = (tb.West + tb.East) / 2;
            AddTrimmingsLine({{tb.West, tb.South}, {tb.West, tb.North}, {tb.East, tb.North}, {tb.East, tb.South}});
            AddTrimmingsLine({{tb.West, HeadingStrip.South}, {tb.East, HeadingStrip.South}});
            AddTrimmingsLine({{tb.West, DateStrip.North}, {mid, DateStrip.North}});
            AddTrimmingsLine({{mid, tb.South}, {mid, DateStrip.North}});
            AddTrimmingsLine({{mid, WhoStrip.North}, {tb.East, WhoStrip.North}});
        }
        if (LoadedWithLogos) {
            AddSavedLogoObjects();
        } else if (!DefaultLogosAdded) {
            AddLogoObjects(pi.MarginX, pi.MarginY);
        }
    } catch (...) {
        m->SetFastAddNoUpdate(false);
        try {
            TMapManager::HandleException(std::current_exception(), QStringLiteral("Update Trimmings Layer"));
        } catch (const EAbort &) {
        }
        return;
    }
    m->SetFastAddNoUpdate(false);
}

TMapRect TMapPrintForm::GetTitleBlockRect()
{
    const auto &pi = LayoutView->PrintInfo;
    TMapRect r;
    r.East = pi.MarginX + pi.DrawWidth;
    r.West = r.East - 800;
    r.South = pi.MarginY;
    r.North = r.South + 300;
    const double mid = (r.West + r.East) / 2;
    HeadingStrip = {r.West, r.North, r.East, r.North - 50};
    DateStrip = {r.West, r.South + 50, mid, r.South};
    WhoStrip = {mid, r.South + 50, r.East, r.South};
    return r;
}

void TMapPrintForm::AddNorthArrow()
{
    Assertion(UserLayer, "UserLayer");
    const TMapRect tb = GetTitleBlockRect();
    auto *arrow = new TMapObject(UserLayer, 12);
    TMapPoint::Create(arrow, tb.East - 500, tb.North + 250, 0);
    TMapPoint::Create(arrow, tb.East - 350, tb.North + 100, 0);
    arrow->UpdateBounds();
    LayoutView->InvalidateMapAtObject(arrow);
}

void TMapPrintForm::UpdateGridLayer()
{
    Assertion(LayoutMap, "LayoutMap");
    Assertion(LayoutGroup, "LayoutGroup");
    if (GridLayer) {
        LayoutView->DelVisibleLayer(GridLayer);
        LayoutGroup->Layers().Remove(GridLayer);
        delete GridLayer;
    }
    GridLayer = LayoutMap->CreateLayer(LayoutGroup, QStringLiteral("Grid"));
    LayoutGroup->Layers().Move(LayoutGroup->Layers().IndexOf(GridLayer), LayoutGroup->Layers().IndexOf(UserLayer));
    const auto &pi = LayoutView->PrintInfo;
    const auto line = [this](double X1, double Y1, double X2, double Y2) {
        auto *l = new TMapObject(GridLayer, 2);
        l->SetStyle(SolidStyle(Silver, Silver));
        TMapPoint::Create(l, X1, Y1, 0);
        TMapPoint::Create(l, X2, Y2, 0);
        l->SetFlags(l->Flags() | ofNotPrinted | ofNotSaved | ofNotSelectable);
        l->UpdateBounds();
    };
    {
        TFastAdd fast;
        for (int y = 50; y < pi.DrawHeight; y += 50)
            line(1, y, pi.DrawWidth - 1, y);
        for (int x = 50; x < pi.DrawWidth; x += 50)
            line(x, 1, x, pi.DrawHeight - 1);
    }
    FetchLayersFromMap(LayoutMap);
}

void TMapPrintForm::AddLogoObject(int LogoNo, double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                                  int ObjectID)
{
    Assertion(UserLayer, "UserLayer");
    TMapObject *logo = ObjectID != -1 ? UserLayer->FindObjectID(ObjectID) : nullptr;
    if (!logo)
        logo = new TMapObject(UserLayer, 15);
    const QString base = Seams().LogoFolder() + QStringLiteral("/company") +
                         (LogoNo > 1 ? QString::number(LogoNo) : QString());
    // Metafiles cannot be played here: the bitmap of the same number stands in when there is one.
    const bool hasBmp = QFileInfo::exists(base + QStringLiteral(".bmp"));
    const bool hasWmf = QFileInfo::exists(base + QStringLiteral(".wmf"));
    if (!hasBmp && !hasWmf)
        return;
    if (ObjectID != -1)
        logo->SetObjectID(ObjectID);
    QImage picture;
    double ratio = 1;
    if (hasBmp) {
        picture = QImage(base + QStringLiteral(".bmp"));
        if (picture.isNull() || picture.height() == 0)
            return;
        ratio = double(picture.width()) / picture.height();
    }
    double w = std::abs(X2 - X1) + 1;
    double h = std::round(w / ratio);
    const double boxH = std::abs(Y2 - Y1) + 1;
    if (boxH < h) {
        h = boxH;
        w = std::round(boxH * ratio);
    }
    logo->ExtraID = LogoNo;
    logo->SetFlags(logo->Flags() | ofNotSelectable);
    // The placeholder of a metafile logo is drawn from an empty picture.
    logo->Picture = hasBmp ? picture.scaled(int(w), int(h)) : QImage();
    while (logo->PointCount() > 0)
        logo->Delete(logo->Point(logo->PointCount() - 1));
    TMapPoint::Create(logo, X1, Y1, Z1);
    TMapPoint::Create(logo, X1 + w - 1, Y1 + h - 1, Z2);
    logo->UpdateBounds();
}

void TMapPrintForm::AddLogoObjects(double X, double Y)
{
    if (DefaultLogosAdded)
        return;
    DefaultLogosAdded = true;
    AddLogoObject(2, X + 200, Y + 10, 0, X + 340, Y + 95, 0, -1);
    AddLogoObject(3, X + 320, Y + 10, 0, X + 520, Y + 95, 0, -1);
    AddLogoObject(4, X + 380, Y + 10, 0, X + 545, Y + 290, 0, -1);
    AddLogoObject(1, X + 20, Y + 10, 0, X + 160, Y + 95, 0, -1);
}

void TMapPrintForm::AddSavedLogoObjects()
{
    const std::unique_ptr<TovQuery> q = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT ObjectID, ExtraID, North, South, East, West, ObjectType FROM ViewsLayers INNER JOIN "
                       "Objects      ON ViewsLayers.LayerID = Objects.LayerID WHERE ViewsLayers.ViewID = %1 AND "
                       "Objects.ObjectType = 15")
            .arg(LayoutView->GetViewID()));
    struct TRow {
        int ID, Extra;
        double N, S, E, W;
    };
    std::vector<TRow> rows;
    for (q->First(); !q->Eof(); q->Next())
        rows.push_back({q->FieldByName(QStringLiteral("ObjectID"))->AsInteger(),
                        q->FieldByName(QStringLiteral("ExtraID"))->AsInteger(),
                        q->FieldByName(QStringLiteral("North"))->AsFloat(),
                        q->FieldByName(QStringLiteral("South"))->AsFloat(),
                        q->FieldByName(QStringLiteral("East"))->AsFloat(),
                        q->FieldByName(QStringLiteral("West"))->AsFloat()});
    for (const TRow &r : rows)
        AddLogoObject(r.Extra, r.W, r.S, 0, r.E, r.N, 0, r.ID);
}

// ---- Map sections ----------------------------------------------------------------------------------------------

void TMapPrintForm::NormaliseSize(TMapCoordSystem CoordSystem, const TMapRect &MapRect, double &Width,
                                  double &Height) const
{
    GroundSize(CoordSystem, MapRect, Width, Height);
    const auto &pi = LayoutView->PrintInfo;
    if (pi.DrawHeight > pi.DrawWidth) {
        Height = Width != 0 ? Height * pi.DrawWidth / Width : 0;
        Width = pi.DrawWidth;
    } else {
        Width = Height != 0 ? Width * pi.DrawHeight / Height : 0;
        Height = pi.DrawHeight;
    }
}

void TMapPrintForm::CopyMapViewObjects()
{
    Assertion(LayoutGroup, "LayoutGroup");
    Assertion(UserLayer, "UserLayer");
    const auto &pi = LayoutView->PrintInfo;
    double top = 0.95 * pi.DrawHeight;
    const auto wholeWindow = [&] {
        double w = 0, h = 0;
        NormaliseSize(SourceView->CoordSystem(), SourceView->MapWindow(), w, h);
        AddEmbeddedMap(SourceView, pi.DrawWidth / 2.0 - w / 2, pi.DrawHeight / 2.0 + h / 2, pi.DrawWidth / 2.0 + w / 2,
                       pi.DrawHeight / 2.0 - h / 2, SourceView->MapWindow());
    };
    TMapLayer *areas = nullptr;
    if (ViaPrintRects)
        for (TMap *map : SourceView->Maps())
            if ((areas = map->FindLayer(PrintAreasName)))
                break;
    if (!areas) {
        wholeWindow();
    } else {
        areas->ForceLoad();
        const TMapRect window = SourceView->MapWindow();
        const auto meets = [&](const TMapRect &b) {
            return MapRectValid(b) && b.West <= window.East && b.East >= window.West &&
                   std::min(b.North, b.South) <= std::max(window.North, window.South) &&
                   std::max(b.North, b.South) >= std::min(window.North, window.South);
        };
        QList<TMapObject *> rects;
        double sum = 0;
        for (TMapObject *o : areas->Objects())
            if (o->ObjectType == 11 && meets(o->BoundRect())) {
                double w = 0, h = 0;
                NormaliseSize(SourceView->CoordSystem(), o->BoundRect(), w, h);
                sum += h;
                rects << o;
            }
        if (rects.isEmpty()) {
            wholeWindow();
        } else {
            if (sum == 0)
                throw EMapPrintError(QStringLiteral("Total Height of Maps = 0?"));
            const double adjustor = std::min(1.0, 0.85 * pi.DrawHeight / sum);
            if (adjustor == 0)
                throw EMapPrintError(QStringLiteral("Adjustor=0?"));
            for (TMapObject *o : rects) {
                o->ForceLoad();
                double w = 0, h = 0;
                NormaliseSize(SourceView->CoordSystem(), o->BoundRect(), w, h);
                w *= adjustor;
                h *= adjustor;
                const TMapRect area = o->BoundRect();
                TMapObject *kept = nullptr;
                for (TMapObject *s : UserLayer->Objects())
                    if (s->ObjectType == 10 && s->ExtraID == SourceView->GetViewID())
                        kept = s;
                if (kept) {
                    Assertion(kept->PointCount() == 2, "pts.cnt!=2");
                    TMapView *embedded = kept->EmbeddedView;
                    const TMapRect home = embedded ? embedded->HomeWindow : area;
                    const double tx = std::abs(area.East - home.West) / 10, ty = std::abs(area.South - home.North) / 10;
                    const bool moved = std::abs(area.West - home.West) > tx || std::abs(area.East - home.East) > tx ||
                                       std::abs(area.North - home.North) > ty ||
                                       std::abs(area.South - home.South) > ty;
                    if (moved && AskYesNo(QStringLiteral("Your print area definition has moved!\r\n\r\nWould you "
                                                         "like to update the Map view on this print out?"))) {
                        kept->Point(0)->SetX(pi.DrawWidth / 2.0 - w / 2);
                        kept->Point(0)->SetY(pi.DrawHeight / 2.0 + h / 2);
                        kept->Point(1)->SetX(pi.DrawWidth / 2.0 + w / 2);
                        kept->Point(1)->SetY(pi.DrawHeight / 2.0 - h / 2);
                        kept->UpdateBounds();
                        if (embedded) {
                            embedded->SetMapWindow(area.West, area.North, area.East, area.South);
                            embedded->HomeWindow = area;
                        }
                    }
                } else {
                    AddEmbeddedMap(SourceView, pi.DrawWidth / 2.0 - w / 2, top, pi.DrawWidth / 2.0 + w / 2, top - h,
                                   area);
                    top -= h;
                }
            }
        }
    }
    LayoutGroup->SetBoundRect({ClearedBound, -ClearedBound, -ClearedBound, ClearedBound});
    LayoutGroup->UpdateBounds();
}

TMapObject *TMapPrintForm::AddEmbeddedMap(TMapView *Source, double X1, double Y1, double X2, double Y2,
                                          const TMapRect &Window)
{
    const double dx = (X2 - X1) * 0.05, dy = (Y2 - Y1) * 0.05;
    X1 += dx;
    X2 -= dx;
    Y1 += dy;
    Y2 -= dy;
    auto *section = new TMapObject(UserLayer, 10);
    section->SetFlags(section->Flags() | ofHasScale);
    TMapPoint::Create(section, X1, Y1, 0);
    TMapPoint::Create(section, X2, Y2, 0);
    section->UpdateBounds();

    auto *view = new TMapView(this);
    view->hide();
    view->SetDatabaseName(gMapDatabaseName);
    view->SetDoubleBuffer(false);
    view->ViewOptions |= voDrawBorderOnPrint;
    view->TextZoom = Source->TextZoom;
    for (TMap *map : Source->Maps())
        if (!(map->Flags() & mfSystemWork))
            view->AddMap(map);
    TRect r;
    LayoutView->MapLPtoDPRect({X1, Y1, X2, Y2}, r);
    view->SetMapViewPort(r.Left, r.Top, r.Right, r.Bottom);
    view->SetMapWindow(Window.West, Window.North, Window.East, Window.South);
    view->ParentView = LayoutView;
    view->HomeWindow = view->MapWindow();
    view->ViewType = vtEmbeddedView;
    view->Background.Assign(Source->Background);
    view->ShowGrid = Source->ShowGrid;
    view->GridCoordSystem = Source->GridCoordSystem;
    view->GridType = Source->GridType;
    view->ClearVisibleLayers();
    for (int i = 0; i < Source->VisibleLayerCount(); ++i) {
        const TVisibleLayer *v = Source->GetVisibleLayer(i);
        view->AddVisibleLayer(v->Layer, v->Shown && v->Layer->Description() != PrintAreasName);
    }
    section->EmbeddedView = view;
    section->ExtraID = view->GetViewID();
    ScaleMapViewObject(section, RoundScale(GetMapViewObjectScale(section, view)));
    view->HomeWindow = view->MapWindow();
    TMapObject *scale = LayoutView->CreateScaleObject(UserLayer, (X1 + X2) / 2, Y2, 0, section->GetID());
    view->OwnerObject = scale;
    // The scaling moved the section's lower edge: the bar goes under the section as it now stands.
    PlaceScaleBarUnder(section, scale);
    return scale;
}


void TMapPrintForm::ScaleMapViewObject(TMapObject *MapSection, double Scale)
{
    TMapView *embedded = MapSection->EmbeddedView;
    Assertion(embedded, "EmbeddedView");
    Assertion(MapSection->PointCount() >= 2, "Points");
    Assertion(embedded->CoordSystem() != mcNone, "CoordSystem");
    if (Scale <= 0)
        Scale = 1;
    const TMapRect w = embedded->MapWindow();
    const double midY = (w.North + w.South) / 2;
    const double ground = MapCoords::LogPtDistance(embedded->CoordSystem(), {w.West, midY}, {w.East, midY});
    const double d = ground * 1000 / Scale * 10;
    TMapPoint *p1 = MapSection->Point(0), *p2 = MapSection->Point(1);
    const double a = p2->GetX() == p1->GetX() ? 1 : std::abs((p2->GetY() - p1->GetY()) / (p2->GetX() - p1->GetX()));
    p2->SetX(p1->GetX() + d);
    p2->SetY(p1->GetY() - d * a);
    MapSection->UpdateBounds();
    MapSection->SectionScale = Scale;
}

void TMapPrintForm::UpdateLegendObjects()
{
    Assertion(UserLayer, "UserLayer");
    if (const auto &precision = PrecisionLegendsHook())
        precision(this);
    TMapManager *m = TMapManager::Instance();
    std::vector<TMapLegend *> legends;
    for (const auto &legend : m->Legends)
        legends.push_back(legend.get());
    const auto &pi = LayoutView->PrintInfo;
    double x = 5, y = 5;
    const auto isCopy = [this](const TMapLegend *L) {
        for (const TLegendCopy &c : std::as_const(LegendCopies))
            if (c.CopyID == L->LegendID || c.Source == L)
                return true;
        return false;
    };
    for (TMapLegend *legend : legends) {
        if (isCopy(legend) || legend->GetTitle().isEmpty())
            continue;
        TMapLegend *copy = TMapLegend::Create();
        copy->Assign(*legend);
        LegendCopies << TLegendCopy{copy->LegendID, legend};
        auto *object = new TMapObject(UserLayer, 13);
        object->ExtraID = copy->LegendID;
        if (y + 300 > pi.DrawHeight) {
            y = 0;
            x += 210;
        }
        TMapPoint::Create(object, x, y, 0);
        TMapPoint::Create(object, x + 200, y + 300, 0);
        object->UpdateBounds();
        y += 300;
    }
}

void TMapPrintForm::UpdateViewRestriction()
{
    const auto &pi = LayoutView->PrintInfo;
    const bool stretch = cbStretchEnabled->isChecked();
    const double a = (stretch ? 1.1 : 0.1) * pi.PageWidth, b = (stretch ? 0.5 : 0.1) * pi.PageHeight;
    LayoutView->SetRestrictedMapRect({-a, pi.PageHeight + b, pi.PageWidth + a, -b});
    LayoutView->SetRestrictedView(true);
}

void TMapPrintForm::FetchLayersFromMap(TMap *Map)
{
    LayoutView->FetchVisibleLayersFromMap(Map);
    for (int i = 0; i < LayoutView->VisibleLayerCount(); ++i)
        if (TVisibleLayer *v = LayoutView->GetVisibleLayer(i); v->Layer->Description() == PrintAreasName)
            v->Shown = false;
}

void TMapPrintForm::ResetZoom()
{
    UpdateViewRestriction();
    if (PageObject)
        LayoutView->ZoomToObject(PageObject);
    LayoutView->InvalidateMap();
}

void TMapPrintForm::PrintMapViewStatistics(TMapViewBase *, TStatisticID ID, void *Data)
{
    const auto &pi = LayoutView->PrintInfo;
    switch (ID) {
    case siCoordsChanged:
        if (Data) {
            const auto *p = static_cast<const TLogPoint *>(Data);
            StatusPanels[1]->setText(
                QString::asprintf("X: %.1fmm  Y: %.1fmm", p->X / 10, (pi.PageHeight - p->Y) / 10));
        }
        break;
    case siObjectChanged: {
        auto *object = static_cast<TMapObject *>(Data);
        for (const char *name : {"btToFront", "btToBack", "btDeleteObject"})
            if (auto *b = MapDrawToolBar->findChild<QToolButton *>(QLatin1String(name)))
                b->setEnabled(object != nullptr);
        btScale->setEnabled(object != nullptr);
        const bool section = object && object->ObjectType == 10;
        btLayerMan->setEnabled(section);
        miDrawBorder->setChecked(section && object->EmbeddedView &&
                                 (object->EmbeddedView->ViewOptions & voDrawBorderOnPrint));
        break;
    }
    case siObjectMoved:
    case siObjectResized: {
        TMapObject *section = LayoutView->Edit()->ActiveObject();
        if (!ScalesToMap || !section || section->ObjectType != 10 || !section->EmbeddedView)
            break;
        TMapObject *scale = section->EmbeddedView->OwnerObject;
        if (!scale || scale->PointCount() < 1)
            break;
        if (ID == siObjectResized)
            section->SectionScale = GetMapViewObjectScale(section, section->EmbeddedView);
        LayoutView->InvalidateMapAtObject(scale);
        PlaceScaleBarUnder(section, scale);
        LayoutView->InvalidateMapAtObject(scale);
        break;
    }
    case siLayerChanged:
        MapObjectsToolbar->update();
        break;
    default:
        break;
    }
}

bool TMapPrintForm::GetEmbeddedMapView(TMapObject *&MapSection, TMapView *&EmbeddedView)
{
    TMapObject *object = LayoutView->Edit()->ActiveObject();
    if (!object) {
        AppHooks::ShowMessage(SelectSection);
        return false;
    }
    if (object->ObjectType == 9)
        object = TMapManager::Instance()->FindObjectID(object->ExtraID);
    if (object && object->ObjectType == 10) {
        if (!object->EmbeddedView)
            throw EMapPrintError(QStringLiteral("MapView is Nil!"));
        MapSection = object;
        EmbeddedView = object->EmbeddedView;
        return true;
    }
    AppHooks::ShowMessage(SelectSection);
    return false;
}

// ---- Storing layouts -------------------------------------------------------------------------------------------

int TMapPrintForm::GetPrintMapIDforViewID(int ViewID)
{
    try {
        const std::unique_ptr<TovQuery> q = dbMapUtil::MapCreateQuery(
            QStringLiteral("SELECT ViewsMaps.MapID FROM Views LEFT JOIN (Maps RIGHT JOIN ViewsMaps  ON Maps.MapID = "
                           "ViewsMaps.MapID) ON Views.ViewID = ViewsMaps.ViewID  WHERE (Maps.MapType=1) and "
                           "(Views.ViewID = %1)")
                .arg(ViewID));
        q->First();
        return q->Eof() ? -9999 : q->Field(0)->AsInteger();
    } catch (...) {
        try {
            TMapManager::HandleException(std::current_exception(), QStringLiteral("GetPrintMapIDforViewID"));
        } catch (const EAbort &) {
        }
        return -9999;
    }
}

void TMapPrintForm::LoadPrintLayout(int ViewID)
{
    QString v2, v3, v4, v5;
    try {
        ConfigFiler::GetConfigStringMultiple(2, QStringLiteral("PrintLayout%1").arg(ViewID), QString(), v2, v3, v4, v5);
    } catch (const std::exception &) {
    }
    miBorderVisible->setChecked(v3 == QLatin1String("Yes"));
}

void TMapPrintForm::SavePrintLayout(int ViewID)
{
    try {
        ConfigFiler::SetConfigStringMultiple(2, QStringLiteral("PrintLayout%1").arg(ViewID),
                                             QStringLiteral("PrintingViewSettings"), QString(),
                                             miBorderVisible->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"),
                                             QStringLiteral("ShowBorder"), QString::number(ViewID));
    } catch (const std::exception &) {
        // A store that cannot be written forgets the setting; the layout itself is saved.
    }
    // Settings of views that are gone; nothing writes rows of this kind, so this finds only what is in the store.
    const std::unique_ptr<TovQuery> q = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT Config.Domain AS Dead FROM Config LEFT JOIN Views ON ' ' & Config.Value2 = "
                       "STR(Views.ViewID) WHERE Views.ViewID IS NULL AND Config.Value1 = 'PrintViewSettings'"),
        {spMapNoClientID});
    q->First();
    if (!q->Eof())
        ConfigFiler::ClearConfigDomain(2, q->FieldByName(QStringLiteral("Dead"))->AsString());
}

void TMapPrintForm::SaveWithTrimmingsAside(const std::function<void()> &Save)
{
    Assertion(TrimmingsLayer && UserLayer && LayoutMap, "Layout");
    // The trimmings are the designer's own work layer: never stored with the layout.
    TrimmingsLayer->SetFlags(TrimmingsLayer->Flags() | lfSystemWork);
    const auto finish = [this] {
        if (TrimmingsLayer)
            TrimmingsLayer->SetFlags(TrimmingsLayer->Flags() & ~lfSystemWork);
        SavePrintLayout(LayoutView->GetViewID());
    };
    try {
        Save();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TMapPrintForm::SaveLayout()
{
    SaveWithTrimmingsAside([this] {
        TMap *map = LayoutView->GetDefaultMap();
        for (TMapLayerGroup *group : map->Groups())
            for (TMapLayer *layer : group->Layers()) {
                layer->ForceLoad();
                layer->SetFlags(layer->Flags() | lfModified);
                for (TMapObject *o : layer->Objects()) {
                    o->ForceLoad();
                    o->SetFlags(o->Flags() | ofModified);
                }
            }
        if (LayoutView->SaveViewToFile()) {
            for (TMapObject *o : UserLayer->Objects())
                o->SetFlags(o->Flags() | ofModified);
            LayoutMap->SaveToFile();
            for (TMapObject *o : UserObjects(10))
                if (TMapView *embedded = o->EmbeddedView)
                    embedded->SaveViewToFile();
        }
    });
}

void TMapPrintForm::SaveLayoutAs()
{
    SaveWithTrimmingsAside([this] {
        // The sections' views not stored before this save: the copy under their old IDs is nobody's afterwards.
        QList<int> unstored;
        for (TMapObject *section : UserObjects(10))
            if (TMapView *embedded = section->EmbeddedView)
                if (dbMapUtil::MapSQLScalar(
                        QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID=%1").arg(embedded->GetViewID())) == 0)
                    unstored << embedded->GetViewID();
        if (LayoutView->SaveAsViewToFile(false)) {
            for (TMapObject *section : UserObjects(10))
                if (TMapView *embedded = section->EmbeddedView) {
                    const int old = embedded->GetViewID();
                    const int id = embedded->AssignNewViewID();
                    if (section->ExtraID == old)
                        section->ExtraID = id;
                    section->SetFlags(section->Flags() | ofModified);
                    embedded->SaveViewToFile();
                    if (unstored.contains(old))
                        MapViewDelete(old);
                }
            LayoutMap->SaveToFile();
        }
    });
}

void TMapPrintForm::OpenLayout(int ViewID)
{
    LoadPrintLayout(ViewID);
    TMapManager *m = TMapManager::Instance();
    LayoutView->BeginUpdate();
    const auto end = qScopeGuard([this] { LayoutView->EndUpdate(); });
    FreePrintLayout();
    LoadedWithLogos = true;
    NewPrintLayout();
    AddNorthArrow();
    const int mapID = GetPrintMapIDforViewID(ViewID);
    if (mapID == -9999)
        throw EMapPrintError(QStringLiteral("Print Design ID not found for that map!?"));
    // The new (empty) layout map gives way to the stored one of that ID.
    LayoutView->RemoveMap(LayoutMap);
    delete LayoutMap;
    LayoutMap = nullptr;
    if (TMap *loaded = m->FindMapID(mapID))
        delete loaded;
    LayoutGroup = nullptr;
    UserLayer = TrimmingsLayer = GridLayer = nullptr;
    LayoutView->SetViewID(ViewID);
    LayoutMap = m->FindMapID(mapID);
    if (!LayoutMap)
        throw EMapPrintError(QStringLiteral("Print Design not found for that map!?"));
    LayoutMap->MapType = mtPrintMap;
    LayoutMap->Description = QStringLiteral("Print Layout %1").arg(mapID);
    const QString stored = LayoutView->PrintInfo.Printer;
    if (stored != Printer->printerName()) {
        if (Seams().PrinterNames().contains(stored))
            Printer->setPrinterName(stored);
        else
            AppHooks::ShowMessage(QStringLiteral("Please Note:  The printer that this layout was designed on (") +
                                  stored +
                                  QStringLiteral(") was not found on your system.  The current default printer "
                                                 "shall be used."));
    }
    Printer->setPageOrientation(LayoutView->PrintInfo.Orientation == 1 ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    for (TMapLayerGroup *group : LayoutMap->Groups())
        for (TMapLayer *layer : group->Layers())
            layer->ForceLoad();
    UpdateTrimmingsLayer();
    FetchLayersFromMap(LayoutMap);
    LayoutMap->ForceUpdateBounds();
    ResetZoom();
    LayoutView->InvalidateMap();
}

QList<TMapObject *> TMapPrintForm::UserObjects(int Type) const
{
    QList<TMapObject *> list;
    if (UserLayer)
        for (TMapObject *o : UserLayer->Objects())
            if (o->ObjectType == Type)
                list << o;
    return list;
}

QList<TMapObject *> TMapPrintForm::GetTitleBlockLabels()
{
    const TMapRect tb = GetTitleBlockRect();
    QList<TMapObject *> labels;
    for (TMapObject *o : UserObjects(6)) {
        Assertion(o->PointCount() >= 1, "Label points");
        const TMapPoint *p = o->Point(0);
        if (p->GetX() >= tb.West && p->GetX() <= tb.East && p->GetY() >= tb.South && p->GetY() <= tb.North)
            labels << o;
    }
    return labels;
}

void TMapPrintForm::UpdateScalesToMap(bool Value)
{
    ScalesToMap = Value;
    miScalesStick->setChecked(Value);
}

// ---- Commands --------------------------------------------------------------------------------------------------

void TMapPrintForm::EditTitleBlock()
{
    GetTitleBlockRect();
    QList<TMapObject *> labels = GetTitleBlockLabels();
    TMapObject *title = nullptr, *date = nullptr, *who = nullptr;
    const auto inside = [](const TMapObject *O, const TMapRect &R) {
        const TMapPoint *p = O->Point(0);
        return p->GetX() >= R.West && p->GetX() <= R.East && p->GetY() >= R.South && p->GetY() <= R.North;
    };
    for (TMapObject *o : std::as_const(labels)) {
        if (inside(o, HeadingStrip))
            title = o;
        else if (inside(o, DateStrip))
            date = o;
        else if (inside(o, WhoStrip))
            who = o;
    }
    labels.removeAll(title);
    labels.removeAll(date);
    labels.removeAll(who);
    TMapRect r = GetTitleBlockRect();
    r.West += 40;
    if (MapPrintTitle::ShowMapPrintTitleDlg(UserLayer, labels, r, title, date, who))
        LayoutView->InvalidateMap();
}

void TMapPrintForm::ScaleClick()
{
    TMapObject *section = nullptr;
    TMapView *embedded = nullptr;
    if (!GetEmbeddedMapView(section, embedded))
        return;
    double scale = RoundScale(GetMapViewObjectScale(section, embedded));
    const double width = MapCoords::LogPtMaxLatitudeDistance(embedded->CoordSystem(), embedded->HomeWindow) * 1000;
    if (!MapPrintTitle::ShowPickScaleDlg(width, 1, LayoutView->PrintInfo.DrawWidth / 100.0, scale))
        return;
    LayoutView->InvalidateMapAtObject(section);
    ScaleMapViewObject(section, scale);
    LayoutView->InvalidateMapAtObject(section);
    TMapObject *active = LayoutView->Edit()->ActiveObject();
    if (active != section)
        LayoutView->Edit()->SetActiveObject(section);
    PrintMapViewStatistics(LayoutView, siObjectMoved, section);
}

void TMapPrintForm::PrintClick()
{
    if (Seams().PrintDialog(Printer.get()))
        LayoutView->Print(Printer.get());
}

void TMapPrintForm::PrinterSetupClick()
{
    if (!Seams().PageSetupDialog(Printer.get()))
        return;
    UpdatePrintInfo();
    FreePrintLayout();
    DefaultLogosAdded = false;
    NewPrintLayout();
    CopyMapViewObjects();
    AddNorthArrow();
    UpdateTrimmingsLayer();
    LayoutMap->ForceUpdateBounds();
    ResetZoom();
    if (miGridVisible->isChecked())
        UpdateGridLayer();
    for (const TLegendCopy &copy : std::as_const(LegendCopies))
        TMapManager::Instance()->DeleteLegendID(copy.CopyID);
    LegendCopies.clear();
    UpdateLegendObjects();
}

void TMapPrintForm::AddScaleBarsClick()
{
    for (TMapObject *section : UserObjects(10))
        if (TMapView *embedded = section->EmbeddedView; embedded && !embedded->OwnerObject) {
            TMapObject *scale = LayoutView->CreateScaleObject(UserLayer, section->Point(0)->GetX(),
                                                              section->Point(1)->GetY(), 0, section->GetID());
            embedded->OwnerObject = scale;
            LayoutView->InvalidateMapAtObject(scale);
        }
}

void TMapPrintForm::GridVisibleClick()
{
    if (miGridVisible->isChecked()) {
        UpdateGridLayer();
    } else if (GridLayer) {
        LayoutView->DelVisibleLayer(GridLayer);
        LayoutGroup->Layers().Remove(GridLayer);
        delete GridLayer;
        GridLayer = nullptr;
    }
    LayoutView->InvalidateMap();
}

void TMapPrintForm::BorderVisibleClick()
{
    StoreConfigBool(Settings("PrintShowBorder"), miBorderVisible->isChecked());
    UpdateTrimmingsLayer();
    FetchLayersFromMap(LayoutMap);
    LayoutMap->ForceUpdateBounds();
    ResetZoom();
    LayoutView->InvalidateMap();
}

void TMapPrintForm::ShadowVisibleClick()
{
    StoreConfigBool(Settings("Shadow_Visible"), miShadowVisible->isChecked());
    if (ShadowObject)
        ShadowObject->SetFlags(miShadowVisible->isChecked() ? ShadowObject->Flags() | ofVisible
                                                            : ShadowObject->Flags() & ~ofVisible);
    LayoutView->InvalidateMap();
}

void TMapPrintForm::ApplySnap()
{
    if (miSnapToGrid->isChecked()) {
        LayoutView->SnapStyle = ssSnapToLogCoords;
        LayoutView->SnapToleranceX = 50.0;
        LayoutView->SnapToleranceY = 50.0;
    } else {
        LayoutView->SnapStyle = ssNone;
    }
}

void TMapPrintForm::SnapToGridClick()
{
    ApplySnap();
}

void TMapPrintForm::StretchClick()
{
    UpdateViewRestriction();
    LayoutView->InvalidateMap();
    StoreConfigBool(Settings("PrintStretchEnabled"), cbStretchEnabled->isChecked());
}

void TMapPrintForm::ZoomTitleBoxClick()
{
    const TMapRect r = GetTitleBlockRect();
    LayoutView->SetMapWindow(r.West, r.North, r.East, r.South);
    LayoutView->Zoom(10);
    LayoutView->InvalidateMap();
}

void TMapPrintForm::ObjectTypeClick(int Tag)
{
    int type = 0;
    switch (Tag) {
    case 2001: type = 1; break;
    case 2002: type = 2; break;
    case 2004: type = 4; break;
    case 2005: type = 5; break;
    case 2006: type = 6; break;
    case 2011: type = 11; break;
    default: throw EMapPrintError(QStringLiteral("Unknown object type selected."));
    }
    TMapEdit *edit = LayoutView->Edit();
    edit->SetObjectType(type);
    if (TMapLayer *layer = edit->ActiveLayer())
        layer->LastObjectType = type;
    else if (edit->ActiveObject() && edit->ActiveObject()->Layer())
        edit->ActiveObject()->Layer()->LastObjectType = type;
    MapObjectsToolbar->update();
}

void TMapPrintForm::CreateObjectClick()
{
    if (UserLayer && UserLayer->LastObjectType == 10) {
        if (auto *b = MapObjectsToolbar->findChild<QToolButton *>(QStringLiteral("Polygon")))
            b->setChecked(true);
        UserLayer->LastObjectType = 1;
    }
    TMapEdit *edit = LayoutView->Edit();
    edit->SetEditMode(emCreateObject);
    edit->SetObjectType(UserLayer ? UserLayer->LastObjectType : 1);
}

void TMapPrintForm::DeleteObjectClick()
{
    if (LayoutView->Edit()->ActiveObject())
        LayoutView->Edit()->DeleteActiveObject(false);
    else
        AppHooks::ShowMessage(QStringLiteral("Please choose an object to delete first..."));
}

void TMapPrintForm::ToFrontClick(bool Front)
{
    TMapObject *active = LayoutView->Edit()->ActiveObject();
    if (!active || !active->Layer()) {
        AppHooks::ShowMessage(QStringLiteral("Please choose an object first..."));
        return;
    }
    TMapObjects &list = active->Layer()->Objects();
    list.Move(list.IndexOf(active), Front ? list.Count() - 1 : 0);
    LayoutView->InvalidateMap();
}

void TMapPrintForm::DrawBorderClick()
{
    TMapObject *active = LayoutView->Edit()->ActiveObject();
    if (!active || active->ObjectType != 10 || !active->EmbeddedView)
        return;
    active->EmbeddedView->ViewOptions ^= voDrawBorderOnPrint;
    LayoutView->InvalidateMapAtObject(active);
}

void TMapPrintForm::SetMapOptionsClick()
{
    TMapObject *section = nullptr;
    TMapView *embedded = nullptr;
    if (GetEmbeddedMapView(section, embedded) && MapViewOptions::ShowMapViewOptionsDlg(embedded))
        LayoutView->InvalidateMap();
}

void TMapPrintForm::LayersClick()
{
    TMapObject *section = nullptr;
    TMapView *embedded = nullptr;
    if (!GetEmbeddedMapView(section, embedded))
        return;
    TMapLayer *layer = nullptr;
    if (const auto &choose = MapViewDialogs().ChooseLayer)
        choose(embedded, embedded->GetDefaultMap(), 0, layer);
    LayoutView->InvalidateMap();
    UpdateLegendObjects();
}

void TMapPrintForm::NewLayoutClick()
{
    FreePrintLayout();
    NewPrintLayout();
    AddNorthArrow();
}

void TMapPrintForm::OpenLayoutClick()
{
    int id = 0;
    if (MapOpenDialogs::MapViewOpenDlg(id, vtPrintView))
        OpenLayout(id);
}

void TMapPrintForm::FileMenuShow()
{
    miSaveLayout->setEnabled(!LayoutView->ActiveView.isEmpty());
    miSaveLayoutAs->setEnabled(LayoutView != nullptr);
}

void TMapPrintForm::PrinterInfoClick()
{
    QPainter job;
    if (!job.begin(Printer.get()))
        throw EMapPrintError(QStringLiteral("The printer could not be started"));
    Seams().DeviceInfo(Printer.get());
    job.end();
    Printer->abort();
}

void TMapPrintForm::ScreenInfoClick()
{
    Seams().DeviceInfo(this);
}

void TMapPrintForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (FShown)
        return;
    FShown = true;
    Guard([this] {
        setWindowState(windowState() | Qt::WindowMaximized);
        miShadowVisible->setChecked(!miShadowVisible->isChecked());
        ShadowVisibleClick();
        UpdateViewRestriction();
        if (ConfigBool(Settings("PrintShowBorder"), false)) {
            miBorderVisible->setChecked(!miBorderVisible->isChecked());
            BorderVisibleClick();
        }
    });
}

void TMapPrintForm::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_F12 && (Event->modifiers() & Qt::ControlModifier)) {
        Guard([] { TMapManager::Instance()->ShowHeirarchy(); });
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TMapPrintForm::keyReleaseEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Delete)
        Guard([this] { DeleteObjectClick(); });
    else if (Event->key() == Qt::Key_F1)
        Guard([] { MapGlobal::MappingHelpContext(34201); });
    else
        QDialog::keyReleaseEvent(Event);
}

// ---- The designer for a view -----------------------------------------------------------------------------------

namespace MapPrint {

void ShowMapPrintDlg(TMapView *MapView, int Options)
{
    if (TMapPrintForm::Instance())
        return;
    MapGlobal::PushCursorWait();
    bool waiting = true;
    const auto release = [&] {
        if (waiting)
            MapGlobal::PopCursorWait();
        waiting = false;
    };
    std::unique_ptr<TMapPrintForm> form;
    try {
        form = std::make_unique<TMapPrintForm>();
        form->ViaPrintRects = Options & TMapView::pdViaPrintRects;
        if (Options & TMapView::pdReportMode)
            for (QAction *a : {form->miNewLayout, form->miOpenLayout, form->miSaveLayout, form->miSaveLayoutAs,
                               form->miAddImages, form->miFileSep1})
                a->setVisible(false);
        form->SourceView = MapView;
        form->CopyMapViewObjects();
        form->UpdateLegendObjects();
        release();
        form->ObjectTypeClick(2001);
        if (auto *b = form->MapObjectsToolbar->findChild<QToolButton *>(QStringLiteral("Polygon")))
            b->setChecked(true);
        form->exec();
        form->FreePrintLayout();
    } catch (...) {
        release();
        throw;
    }
    release();
}

} // namespace MapPrint
