/*
 * Shows stored pictures in a map view, ties their pixels to coordinates and lets a caller import
 * one. The window gives the view a private map whose coordinates are the picture's pixels, so
 * while a picture is shown FImage->BoundRect is its pixel frame and FRealExtent keeps its true
 * extent. SetCurrentImage is the one way to change the shown picture: it loads by ID, swaps the
 * extents and rebuilds the work layer. Digitising collects control points in FPoints, fits FGrid
 * to them and stores both. While it runs, handlers that would disturb it stop in
 * AbortIfDigitising.
 */
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmap/MapGetCoords.h"
#include "lib/ovmap/MapPhotoForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapPickSymbol2.h"
#include "lib/ovmap/MapPickTrans.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapFile.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapProj.h"
#include "lib/ovmapbase/MapUtil.h"
#include "lib/ovutil/AppRequests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

MapPhoto::TFileChooser &FileChooser()
{
    static MapPhoto::TFileChooser chooser;
    return chooser;
}

std::function<bool(TColor &)> &ColourPicker()
{
    static std::function<bool(TColor &)> picker;
    return picker;
}

const QString SelectFirstText = QStringLiteral("Select an image first...");
constexpr int DefaultBarWidth = 163;

// The folder beside the user's program data that transient pictures are copied into.
QString ImagesFolder()
{
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Images"));
    // mkpath also succeeds when the folder exists already, so this can run on each call.
    QDir().mkpath(folder);
    return folder;
}

// A file through the tests' chooser, else through a file dialog of that name; Jpeg tells whether a save
// dialog's JPEG filter was chosen.
bool ChooseFile(QWidget *Parent, const QString &Kind, const QString &Title, const QString &Name,
                const QString &Filter, const QString &Start, QString &File, bool &Jpeg)
{
    if (FileChooser())
        return FileChooser()(Kind, File, Jpeg);
    if (Kind == QLatin1String("folder")) {
        File = QFileDialog::getExistingDirectory(Parent, Title, QDir(Start).exists() ? Start : QString());
        return !File.isEmpty();
    }
    QFileDialog dialog(Parent, Title);
    dialog.setObjectName(Name);
    if (Kind == QLatin1String("save"))
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(MapUtil::QtNameFilters(Filter));
    if (!Start.isEmpty() && QDir(Start).exists())
        dialog.setDirectory(Start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    File = dialog.selectedFiles().constFirst();
    // Goes by the beginning of the filter's label: "Jpeg Image (*.jpg)" gives true and "Windows
    // Bitmap (*.bmp)" gives false. Rewording the label in ExportClick would change the extension
    // added there.
    Jpeg = dialog.selectedNameFilter().startsWith(QStringLiteral("Jpeg"));
    return true;
}

} // namespace

// Builds the widgets, connects them, and then brings the window into its empty state. That last
// part needs the order it has: the private map must be in the view before the work layer is
// prepared, and the page, the buttons and the status panels must exist before SetCurrentImage
// touches them.
TMapPhotoForm::TMapPhotoForm(QWidget *Parent)
    : QDialog(Parent), FImage(std::make_shared<TMapImage>()), FMap(std::make_unique<TMap>())
{
    setObjectName(QStringLiteral("MapPhotoForm"));
    setWindowTitle(QStringLiteral("Bitmap Digitiser / Viewer"));
    setProperty("HelpContext", 34601);
    ClearBoundRect(FRealExtent);

    Splitter = new QSplitter(Qt::Horizontal, this);
    LeftPanel = new QWidget(Splitter);
    auto *left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    btnMenu = new QToolButton(LeftPanel);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setText(QStringLiteral("   Known Images"));
    btnMenu->setProperty("HelpContext", 34602);
    btnMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnMenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ListView1 = new QTreeWidget(LeftPanel);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Path"), QStringLiteral("Coords"),
                                QStringLiteral("West"), QStringLiteral("North"), QStringLiteral("East"),
                                QStringLiteral("South")});
    ListView1->setRootIsDecorated(false);
    ListView1->setToolTip(QStringLiteral("Double Click to View image"));
    // Editing starts by key or through RenameClick, because a double click on a row is taken for
    // showing the picture.
    ListView1->setEditTriggers(QAbstractItemView::EditKeyPressed);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    cbPrecision = new QCheckBox(QStringLiteral("Precision Images Only"), LeftPanel);
    cbPrecision->setObjectName(QStringLiteral("cbPrecision"));
    cbPrecision->hide();
    left->addWidget(btnMenu);
    left->addWidget(ListView1, 1);
    left->addWidget(cbPrecision);

    auto *main = new QWidget(Splitter);
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    MapView = new TMapView(main);
    MapView->setMinimumSize(300, 200);
    MapView->SetProjection(std::make_unique<TMapMetric>());
    mainLayout->addWidget(MapView, 1);
    Pages = new QTabWidget(main);
    auto *info = new QWidget;
    auto *infoLayout = new QHBoxLayout(info);
    auto *bounds = new QFormLayout;
    const auto edit = [info](const char *Name, const char *Hint) {
        auto *e = new QLineEdit(info);
        e->setObjectName(QLatin1String(Name));
        e->setToolTip(QLatin1String(Hint));
        e->setReadOnly(true);
        return e;
    };
    edWest = edit("edWest", "Left longitude");
    edEast = edit("edEast", "right longitude");
    edNorth = edit("edNorth", "top latitude");
    edSouth = edit("edSouth", "bottom latitude");
    bounds->addRow(QStringLiteral("Westmost:"), edWest);
    bounds->addRow(QStringLiteral("Eastmost:"), edEast);
    bounds->addRow(QStringLiteral("Northmost:"), edNorth);
    bounds->addRow(QStringLiteral("Southmost:"), edSouth);
    infoLayout->addLayout(bounds);
    auto *infoButtons = new QVBoxLayout;
    const auto button = [](QWidget *Owner, const QString &Text, const char *Name) {
        auto *b = new QPushButton(Text, Owner);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    btnDigitise = button(info, QStringLiteral("&Digitise Points"), "btnDigitise");
    btnDigitise->setProperty("HelpContext", 34604);
    btnSelect = button(info, QStringLiteral("&Select Image ..."), "btnSelect");
    btnExport = button(info, QStringLiteral("&Export Image ..."), "btnExport");
    btnZoomIn = button(info, QStringLiteral("Zoom In"), "btnZoomIn");
    btnZoomOut = button(info, QStringLiteral("Zoom Out"), "btnZoomOut");
    btnZoomReset = button(info, QStringLiteral("Reset Zoom"), "btnZoomReset");
    for (QPushButton *b : {btnDigitise, btnSelect, btnExport})
        infoButtons->addWidget(b);
    auto *zooms = new QHBoxLayout;
    for (QPushButton *b : {btnZoomIn, btnZoomOut, btnZoomReset})
        zooms->addWidget(b);
    infoButtons->addLayout(zooms);
    infoLayout->addLayout(infoButtons);
    infoLayout->addStretch();
    Pages->addTab(info, QStringLiteral("Image Information"));
    DigitisePage = new QWidget;
    auto *digiLayout = new QHBoxLayout(DigitisePage);
    // Row 0 is the heading, so control point i stands in row i + 1. ShowDigiPoints, the selection
    // and the double click handler all count this way.
    DigiGrid = new QTableWidget(1, 2, DigitisePage);
    DigiGrid->setObjectName(QStringLiteral("DigiGrid"));
    DigiGrid->horizontalHeader()->hide();
    DigiGrid->verticalHeader()->hide();
    DigiGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DigiGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    digiLayout->addWidget(DigiGrid, 1);
    auto *digiButtons = new QVBoxLayout;
    btnDigiSave = button(DigitisePage, QStringLiteral("Save"), "btnDigiSave");
    btnDigiCancel = button(DigitisePage, QStringLiteral("Cancel"), "btnDigiCancel");
    btnDigiStartAgain = button(DigitisePage, QStringLiteral("Start Again"), "btnDigiStartAgain");
    for (QPushButton *b : {btnDigiSave, btnDigiCancel, btnDigiStartAgain})
        digiButtons->addWidget(b);
    auto *digiZooms = new QHBoxLayout;
    for (const char *name : {"btnDigiZoomIn", "btnDigiZoomOut"}) {
        QPushButton *b = button(DigitisePage,
                                qstrcmp(name, "btnDigiZoomIn") == 0 ? QStringLiteral("Zoom In") : QStringLiteral("Zoom Out"),
                                name);
        const bool in = qstrcmp(name, "btnDigiZoomIn") == 0;
        connect(b, &QPushButton::clicked, this, [this, in] {
            AppHooks::Guarded([this, in] { in ? MapView->ZoomIn() : MapView->ZoomOut(); });
        });
        digiZooms->addWidget(b);
    }
    digiButtons->addLayout(digiZooms);
    digiButtons->addStretch();
    digiLayout->addLayout(digiButtons);
    Pages->addTab(DigitisePage, QStringLiteral("Digitise Image"));
    mainLayout->addWidget(Pages);

    auto *bar = new QHBoxLayout;
    cbGrid = new QComboBox(main);
    cbGrid->setObjectName(QStringLiteral("cbGrid"));
    cbGrid->addItems({QStringLiteral("No Grid"), QStringLiteral("Lat/Long"), QStringLiteral("East/North")});
    // It has no action.
    cbGrid->setEnabled(false);
    btnImport = button(main, QStringLiteral("Import Image to Layer"), "btnImport");
    btnClose = button(main, QStringLiteral("&Close"), "btnClose");
    btnBackground = button(main, QStringLiteral("Background..."), "btnBackground");
    btnBackground->setProperty("HelpContext", 34605);
    btnShowGrid = button(main, QStringLiteral("Show Grid"), "btnShowGrid");
    btnShowGrid->setCheckable(true);
    btnTransparency = button(main, QStringLiteral("Transparency..."), "btnTransparency");
    btnTransparency->setProperty("HelpContext", 34606);
    bar->addWidget(cbGrid);
    for (QPushButton *b : {btnImport, btnClose, btnBackground, btnShowGrid, btnTransparency})
        bar->addWidget(b);
    bar->addStretch();
    mainLayout->addLayout(bar);
    auto *hints = new QLabel(
        QStringLiteral("Zooming: Drag out a rectangle using the right mouse button to zoom to any part of an image\n"
                       "Panning: Hold down the control key and click with the left mouse button to re-centre an "
                       "image on the clicked point"),
        main);
    hints->setWordWrap(true);
    mainLayout->addWidget(hints);
    Splitter->addWidget(LeftPanel);
    Splitter->addWidget(main);
    Splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Splitter, 1);
    auto *status = new QHBoxLayout;
    // The last two panels get twice the width, as they hold the picture's path and its size.
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        status->addWidget(StatusPanels[i], i >= 2 ? 2 : 1);
    }
    layout->addLayout(status);

    PopupMenu = new QMenu(this);
    PopupMenu->setProperty("HelpContext", 34603);
    acView = PopupMenu->addAction(QStringLiteral("View"));
    acDelete = PopupMenu->addAction(QStringLiteral("Delete"));
    acRename = PopupMenu->addAction(QStringLiteral("Rename Image Description"));
    acRename->setShortcut(Qt::Key_F2);
    acEditPath = PopupMenu->addAction(QStringLiteral("Edit Image File Path"));
    // It has no action.
    acEditPath->setEnabled(false);
    acExport = PopupMenu->addAction(QStringLiteral("Export..."));
    acReadVDM = PopupMenu->addAction(QStringLiteral("Read VDM "));
    QMenu *styles = PopupMenu->addMenu(QStringLiteral("View"));
    acLarge = styles->addAction(QStringLiteral("Large"));
    acSmall = styles->addAction(QStringLiteral("Descriptions Only"));
    acList = styles->addAction(QStringLiteral("List"));
    acDetails = styles->addAction(QStringLiteral("Details"));
    PopupMenu->addSeparator();
    PopupMenu->addAction(QStringLiteral("Cancel"));

    // Turns a step into a slot that runs under AppHooks::Guarded. The slot takes no arguments, so
    // it fits signals with any parameters, and the form is handed to the step so that the steps
    // need no captures.
    const auto guarded = [this](auto Step) {
        return [this, Step] { AppHooks::Guarded([this, Step] { Step(this); }); };
    };
    connect(acView, &QAction::triggered, this, guarded([](TMapPhotoForm *F) { F->ViewClick(); }));
    connect(acDelete, &QAction::triggered, this, guarded([](TMapPhotoForm *F) { F->DeleteClick(); }));
    connect(acRename, &QAction::triggered, this, guarded([](TMapPhotoForm *F) { F->RenameClick(); }));
    connect(acExport, &QAction::triggered, this, guarded([](TMapPhotoForm *F) { F->ExportClick(); }));
    connect(acReadVDM, &QAction::triggered, this, guarded([](TMapPhotoForm *F) { F->ReadVDMClick(); }));
    // The position in this array is the style number given to SetViewStyle, 0 for Large up to 3
    // for Details, and it is also the number kept in the settings. Reordering the array would
    // change what a stored number means.
    const QAction *order[] = {acLarge, acSmall, acList, acDetails};
    for (int i = 0; i < 4; ++i)
        connect(order[i], &QAction::triggered, this, [this, i] { AppHooks::Guarded([this, i] { SetViewStyle(i); }); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, guarded([](TMapPhotoForm *F) { F->ViewClick(); }));
    connect(ListView1, &QTreeWidget::itemActivated, this, guarded([](TMapPhotoForm *F) { F->ViewClick(); }));
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item, int Column) {
        AppHooks::Guarded([this, Item, Column] { ItemRenamed(Item, Column); });
    });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { PopupMenu->popup(ListView1->viewport()->mapToGlobal(At)); });
    connect(btnMenu, &QToolButton::clicked, this,
            [this] { PopupMenu->popup(btnMenu->mapToGlobal(QPoint(btnMenu->width(), btnMenu->height()))); });
    connect(cbPrecision, &QCheckBox::toggled, this,
            guarded([](TMapPhotoForm *F) { F->FillList(F->FImageShown ? F->FImage->ImageID : -1); }));
    connect(btnSelect, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->SelectImageClick(); }));
    connect(btnExport, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->ExportClick(); }));
    connect(btnZoomIn, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->MapView->ZoomIn(); }));
    connect(btnZoomOut, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->MapView->ZoomOut(); }));
    connect(btnZoomReset, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->ResetZoom(); }));
    connect(btnImport, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->ImportToLayerClick(); }));
    // While digitising, AbortIfDigitising does not return, so reject() is not reached and the
    // points are kept.
    connect(btnClose, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) {
                F->AbortIfDigitising();
                F->reject();
            }));
    connect(btnBackground, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->BackgroundClick(); }));
    connect(btnShowGrid, &QPushButton::toggled, this, guarded([](TMapPhotoForm *F) {
                F->MapView->ShowGrid = F->btnShowGrid->isChecked();
                F->MapView->InvalidateMap();
            }));
    connect(btnTransparency, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->TransparencyClick(); }));
    // The view's new size: the map's bounds again, the same window corners, the edits and a redraw.
    connect(Splitter, &QSplitter::splitterMoved, this, guarded([](TMapPhotoForm *F) {
                F->FMap->UpdateBounds();
                const TMapRect window = F->MapView->MapWindow();
                F->MapView->SetMapWindow(window.West, window.North, window.East, window.South);
                F->FillBoundsEdits();
                F->MapView->InvalidateMap();
            }));
    // Shift with the left button picks a transparent colour, the left button alone places or edits
    // a control point, and other buttons are ignored here. X and Y are window positions that both
    // handlers turn into map coordinates themselves.
    MapView->OnMouseDown = [this](TMapView *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
        if (Button != Qt::LeftButton)
            return;
        if (MapView->KeyState().Shift)
            AppHooks::Guarded([this, X, Y] { PickTransparentAt(X, Y); });
        else
            AppHooks::Guarded([this, X, Y] { DigitiseClickAt(X, Y); });
    };
    // Without a picture the button does nothing, where SetDigitiseMode would throw.
    connect(btnDigitise, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) {
                if (F->ImageShown())
                    F->SetDigitiseMode(true, true);
            }));
    connect(btnDigiStartAgain, &QPushButton::clicked, this,
            guarded([](TMapPhotoForm *F) { F->SetDigitiseMode(true, false); }));
    connect(btnDigiCancel, &QPushButton::clicked, this,
            guarded([](TMapPhotoForm *F) { F->SetDigitiseMode(false, false); }));
    connect(btnDigiSave, &QPushButton::clicked, this, guarded([](TMapPhotoForm *F) { F->SaveDigitiseClick(); }));
    // Grid row 3 is control point 2; row 0 is the heading and is not editable.
    connect(DigiGrid, &QTableWidget::cellDoubleClicked, this, [this](int Row, int) {
        AppHooks::Guarded([this, Row] {
            if (Row >= 1)
                EditDigiPoint(Row - 1);
        });
    });

    // Runs before the first FillList, so the list is read from the rows as this call leaves them.
    TMapImage::AdoptUnownedImages(TMapManager::ClientID());

    // One map unit is one pixel: PrepareWorkLayer places the picture from 0,0 to its width and
    // height, and clicks come back in the same units.
    FMap->CoordSystem = mcOneToOne;
    FMap->Description = QStringLiteral("PhotoMap");
    MapView->AddMap(FMap.get());
    MapView->Background.BrushColour =
        ovColors::ToQColor(TColor(ConfigFiler::GetConfigInteger(QStringLiteral("MP_BGColor"), int(clWhite))));
    PrepareWorkLayer();
    Pages->setCurrentIndex(0);
    FillList(-1);
    SetViewStyle(ConfigFiler::GetConfigInteger(QStringLiteral("MP_ViewStyle"), 3));
    int width = ConfigFiler::GetConfigInteger(QStringLiteral("MP_BarWidth"), DefaultBarWidth);
    // A stored width outside 50 to 600 is replaced by the default, not moved to the nearest limit:
    // both 40 and 601 give 163.
    if (width < 50 || width > 600)
        width = DefaultBarWidth;
    Splitter->setSizes({width, 800});
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        const int column = ConfigFiler::GetConfigInteger(QStringLiteral("MP_BarWidth.") + QString::number(i), -1);
        // Qt reports 0 as the width of a hidden column, and SaveSettings stores that for the
        // styles that hide columns. Such a 0, like the -1 for a missing setting, leaves the column
        // at its normal width.
        if (column > 0)
            ListView1->setColumnWidth(i, column);
    }
    SetCurrentImage(-1);
}

// Settings are read from live widgets, so they are saved first, and an exception is caught because
// it must not leave a destructor. The map is taken out of the view here because FMap, a member, is
// freed before the base class deletes its child widgets; the view would otherwise be left holding
// a dead map.
TMapPhotoForm::~TMapPhotoForm()
{
    try {
        SaveSettings();
    } catch (...) {
        AppHooks::HandleException(std::current_exception());
    }
    if (FImageObject)
        FImageObject->SetLinkedImage(nullptr);
    MapView->RemoveMap(FMap.get());
}

void TMapPhotoForm::SaveSettings()
{
    ConfigFiler::SetConfigInteger(QStringLiteral("MP_BGColor"), int(ovColors::FromQColor(MapView->Background.BrushColour)));
    ConfigFiler::SetConfigInteger(QStringLiteral("MP_ViewStyle"), FViewStyle);
    ConfigFiler::SetConfigInteger(QStringLiteral("MP_BarWidth"), LeftPanel->width());
    for (int i = 0; i < ListView1->columnCount(); ++i)
        ConfigFiler::SetConfigInteger(QStringLiteral("MP_BarWidth.") + QString::number(i), ListView1->columnWidth(i));
}

// In an import the form's empty image carries just the ID set by MapImportImage, and the picture
// is loaded here, once the window is on its way to the screen. After a successful load FImageShown
// is true, so showing the window again repeats neither the load nor the hint.
void TMapPhotoForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    setWindowState(windowState() | Qt::WindowMaximized);
    if (ImportMode && !FImageShown && FImage->ImageID > 0) {
        SetCurrentImage(FImage->ImageID);
        AppHooks::ShowMessage(QStringLiteral("To begin geo-locating this image, select the \"") +
                              btnDigitise->text() + QStringLiteral("\" button"));
    }
}

void TMapPhotoForm::FillList(int SelectedID)
{
    // Filling the rows and changing their flags can raise itemChanged, which ItemRenamed would
    // take for a new description and write to the store. The guard clears the flag even when the
    // fill throws; otherwise later renames would be ignored.
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    MapStore::FillImages(ListView1, SelectedID, cbPrecision->isChecked(), -1, -1, -1);
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setFlags(ListView1->topLevelItem(i)->flags() | Qt::ItemIsEditable);
}

int TMapPhotoForm::SelectedImageID() const
{
    const QTreeWidgetItem *item = ListView1->currentItem();
    // Every row keeps its image ID under ObjectRole in column 0. With no current row the result is
    // -1, which callers treat as nothing selected.
    return item ? item->data(0, MapStoreFill::ObjectRole).toInt() : -1;
}

void TMapPhotoForm::SetViewStyle(int Style)
{
    // Numbers outside 0 to 3, such as a damaged setting, fall back to 3, the details.
    FViewStyle = Style < 0 || Style > 3 ? 3 : Style;
    // Without icons the styles differ in what they list: the details show every column, the others the
    // description alone, the large style with taller rows.
    for (int i = 1; i < ListView1->columnCount(); ++i)
        ListView1->setColumnHidden(i, FViewStyle != 3);
    ListView1->setHeaderHidden(FViewStyle != 3);
    ListView1->setIconSize(FViewStyle == 0 ? QSize(32, 32) : QSize(16, 16));
}

// Empties the work layer and, when a picture is shown, puts it back as the first object. Control
// point marks live on the same layer, so calling this is also how they are removed.
// SetCurrentImage, the digitise mode and ShowDigiPoints all rely on that.
void TMapPhotoForm::PrepareWorkLayer()
{
    TMapLayer *work = MapView->GetWorkLayer();
    // The picture's object is unlinked and deleted before the loop below, so that FImageObject
    // does not keep pointing at an object the loop has freed.
    if (FImageObject) {
        FImageObject->SetLinkedImage(nullptr);
        delete FImageObject;
        FImageObject = nullptr;
    }
    // Always deletes item 0 and counts again, which relies on an object leaving the layer's list
    // when it is deleted.
    while (work->Objects().Count() > 0)
        delete work->Objects().Item(0);
    work->DefaultStyle.stLineColor = clRed;
    work->DefaultStyle.stLineWidth = 2;
    work->DefaultStyle.stLineStyle = 0;
    work->DefaultStyle.stFillStyle = mfClear;
    if (FImageShown) {
        // Type 8 is the type SetCurrentImageTransColor looks for, and ExtraID is how it matches
        // the object to its image.
        FImageObject = new TMapObject(work, 8);
        FImageObject->SetLinkedImage(FImage);
        FImageObject->ExtraID = FImage->ImageID;
        // The two corners span the picture from its bottom left at 0,0 to its top right, because y
        // grows northward.
        TMapPoint::Create(FImageObject, 0, 0, 0);
        TMapPoint::Create(FImageObject, FImage->GetWidth(), FImage->GetHeight(), 0);
        // Limits the view to the picture and a margin of 50 pixels: a picture of 800 by 600 allows
        // -50 to 850 across and -50 to 650 upward.
        TMapRect restrict;
        restrict.West = -50;
        restrict.South = -50;
        restrict.East = FImage->GetWidth() + 50;
        restrict.North = FImage->GetHeight() + 50;
        MapView->SetRestrictedMapRect(restrict);
        MapView->SetRestrictedView(true);
    } else {
        MapView->SetRestrictedView(false);
    }
}

void TMapPhotoForm::ResetZoom()
{
    // The branch depends on what PrepareWorkLayer last set, so SetCurrentImage calls it after that
    // method, never before.
    if (MapView->GetRestrictedView())
        MapView->Zoom(50000);
    else
        MapView->ZoomToObject(MapView->GetWorkLayer());
    MapView->InvalidateMap();
}

void TMapPhotoForm::FillBoundsEdits()
{
    // Reads FRealExtent, because BoundRect holds pixels while a picture is shown. Without a
    // picture, or with a north at or below the limit, which marks an extent not filled in, the
    // four edits are blank rather than showing meaningless figures.
    const bool has = FImageShown && FRealExtent.North > -9999999999.0;
    edWest->setText(has ? QString::number(FRealExtent.West, 'f', 6) : QString());
    edEast->setText(has ? QString::number(FRealExtent.East, 'f', 6) : QString());
    edNorth->setText(has ? QString::number(FRealExtent.North, 'f', 6) : QString());
    edSouth->setText(has ? QString::number(FRealExtent.South, 'f', 6) : QString());
}

// Clears the old picture's state first, then loads the new one if ID is above 0, so a failed load
// cannot leave buttons or texts of the last picture behind. An ID of -1 empties the window. It
// stops while digitising, so code that ends a digitising session has to leave that mode before
// calling it.
void TMapPhotoForm::SetCurrentImage(int ID)
{
    AbortIfDigitising();
    FImageShown = false;
    FHaveGrid = false;
    for (QPushButton *b : {btnDigitise, btnZoomIn, btnZoomOut, btnZoomReset})
        b->setEnabled(false);
    for (QLabel *panel : StatusPanels)
        panel->clear();
    ClearBoundRect(FRealExtent);
    // A new image each time: image objects of the maps may still hold the last one.
    if (FImageObject)
        FImageObject->SetLinkedImage(nullptr);
    FImage = std::make_shared<TMapImage>();
    if (ID > 0) {
        FImage->SetImageID(ID);
        if (FImage->Loaded && !FImage->GetEmpty()) {
            // The true extent is set aside before the bounds are overwritten with the pixel frame.
            // For 800 by 600 the frame runs from 0 to 799 east and 0 to 599 north. Whoever saves
            // or exports this object must put the true extent back or work on another copy.
            FRealExtent = FImage->BoundRect;
            FImage->BoundRect.West = 0;
            FImage->BoundRect.North = FImage->GetHeight() - 1;
            FImage->BoundRect.East = FImage->GetWidth() - 1;
            FImage->BoundRect.South = 0;
            FImageShown = true;
            const QImage &bitmap = FImage->GetBitmap();
            StatusPanels[2]->setText(FImage->ImagePath);
            // The size is that of the decoded picture in memory, not of its file: 800 by 600 at 4
            // bytes a pixel is 3200 bytes a line, so 3200 * 600 / 1024 gives 1875. The 64-bit
            // product keeps large pictures from overflowing.
            StatusPanels[3]->setText(QStringLiteral("Image Info: Pixels: %1W x %2H, %3Kb")
                                         .arg(FImage->GetWidth())
                                         .arg(FImage->GetHeight())
                                         .arg(qint64(bitmap.bytesPerLine()) * bitmap.height() / 1024));
            for (QPushButton *b : {btnDigitise, btnZoomIn, btnZoomOut, btnZoomReset})
                b->setEnabled(true);
        } else {
            // FImageShown is still false here, so this removes the old picture from the layer and
            // lifts the view's limits before the message appears.
            PrepareWorkLayer();
            FillBoundsEdits();
            AppHooks::ShowMessage(
                QStringLiteral("The image is no longer available?! - Perhaps it has been moved or deleted?"));
            return;
        }
    }
    PrepareWorkLayer();
    ResetZoom();
    FillBoundsEdits();
}

bool TMapPhotoForm::ShowOpenDialog(QString &FileName)
{
    const QString start = ConfigFiler::GetConfigString(QStringLiteral("MPF_Dir"), QString());
    QString file;
    bool jpeg = false;
    if (!ChooseFile(this, QStringLiteral("open"), QStringLiteral("Select an Aerial Photo..."),
                    QStringLiteral("LoadImageDialog"),
                    QStringLiteral("Image Files (*.bmp, *.jpg, *.tif, *.ecw)|*.bmp;*.jpg;*.tiff;*.tif;*.ecw"), start,
                    file, jpeg))
        return false;
    const QFileInfo info(file);
    // The folder is remembered before the file is tested, so the next dialog starts there even
    // when the name proves not to exist.
    ConfigFiler::SetConfigString(QStringLiteral("MPF_Dir"), info.absolutePath());
    if (!info.exists())
        return false;
    QString kind, copy;
    // A file in a transient place is used through its copy in the Images folder, since the stored
    // path must still work later. If the copy fails, the original path is used. FileName is
    // written at the very end, so a false result leaves it unchanged.
    if (MapFile::IsFileTransient(file, kind) &&
        MapFile::CopyTransientFile(file, QDir(ImagesFolder()).filePath(info.fileName()), copy)) {
        const QFileInfo copied(copy);
        // Brings along the files that describe the picture's position: for "farm.jpg" these are
        // "farm.vdm", "farm.ers" and "farm.jpw", as far as they exist. They take the copy's base
        // name, which may differ from the original's.
        for (const char *suffix : {".vdm", ".ers", ".jpw"}) {
            const QString companion = info.dir().filePath(info.completeBaseName() + QLatin1String(suffix));
            const QString target = copied.dir().filePath(copied.completeBaseName() + QLatin1String(suffix));
            if (QFileInfo::exists(companion)) {
                // QFile::copy does not overwrite, so an older companion has to go first or it
                // would describe the new picture.
                QFile::remove(target);
                QFile::copy(companion, target);
            }
        }
        file = copy;
    }
    FileName = file;
    return true;
}

void TMapPhotoForm::SelectImageClick()
{
    AbortIfDigitising();
    QString file;
    if (!ShowOpenDialog(file))
        return;
    // The old entry for this path is forgotten after a Yes and before the load; any other answer
    // leaves the store and the shown picture as they are.
    if (TMapImage::IsFileNameKnown(file)) {
        if (AppHooks::AskYesNoCancel(QStringLiteral("An image from this location (%1) has already been digitised!  "
                                                    "\r\rReplace existing image with this one?")
                                         .arg(file)) != TAppAnswer::Yes)
            return;
        TMapImage::ForgetFileName(file);
    }
    if (FImageObject)
        FImageObject->SetLinkedImage(nullptr);
    FImage = std::make_shared<TMapImage>();
    // Loaded here to be stored and to get its ID. SetCurrentImage then loads it again from its
    // row, which gives the window its pixel frame. The list is filled in between, so that the new
    // row exists and is selected.
    FImage->LoadFromFile(file);
    FImage->SaveImageInfo();
    const int id = FImage->ImageID;
    FillList(id);
    SetCurrentImage(id);
}

void TMapPhotoForm::ViewClick()
{
    const int id = SelectedImageID();
    if (id > 0)
        SetCurrentImage(id);
}

void TMapPhotoForm::RenameClick()
{
    AbortIfDigitising();
    // Opens the description for editing and returns at once; the new text is stored later, when
    // itemChanged reaches ItemRenamed.
    if (QTreeWidgetItem *item = ListView1->currentItem())
        ListView1->editItem(item, 0);
}

void TMapPhotoForm::ItemRenamed(QTreeWidgetItem *Item, int Column)
{
    // Skips changes made by FillList and changes to other columns; what remains is a description
    // typed by the user.
    if (FFilling || Column != 0 || !Item)
        return;
    TMapImage::SaveDescription(Item->data(0, MapStoreFill::ObjectRole).toInt(), Item->text(0));
}

void TMapPhotoForm::DeleteClick()
{
    AbortIfDigitising();
    const QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    // The ID is read now because the row's item does not outlive the refill at the end.
    const int id = item->data(0, MapStoreFill::ObjectRole).toInt();
    if (TMapImage::IsWriteProtected(id)) {
        AppHooks::ShowMessage(QStringLiteral("This image cannot be deleted as it is being used in a VRT Project"));
        return;
    }
    if (AppHooks::AskYesNoCancel(QStringLiteral("Delete all references to the image ") + item->text(0) +
                                 QStringLiteral("\"?\r\r(All objects in the mapping system that use this image will "
                                                "be removed, but the image will not be deleted from disk)")) ==
        TAppAnswer::No)
        return;
    // Nothing shown first: the deletion frees every object of the image, the window's own among them.
    SetCurrentImage(-1);
    TMapManager::Instance()->DeleteImageID(id, false);
    FillList(-1);
}

void TMapPhotoForm::ExportClick()
{
    AbortIfDigitising();
    if (!FImageShown)
        throw Exception(SelectFirstText);
    QString file;
    bool jpeg = false;
    if (!ChooseFile(this, QStringLiteral("save"), QStringLiteral("Export Image..."),
                    QStringLiteral("PhotoExportDialog"),
                    QStringLiteral("Windows Bitmap (*.bmp)|*.bmp|Jpeg Image (*.jpg)|*.jpg"), QString(), file, jpeg))
        return;
    // Adds an extension when none was typed, by the filter chosen: "farm" becomes "farm.jpg" under
    // the JPEG filter and "farm.bmp" otherwise. A typed extension is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    // The export writes where the picture really lies, not its pixel frame.
    const TMapRect frame = FImage->BoundRect;
    FImage->BoundRect = FRealExtent;
    // Puts the pixel frame back when the method ends, also when the export throws, since the
    // window goes on showing this image.
    const auto restore = qScopeGuard([this, frame] { FImage->BoundRect = frame; });
    if (FImage->ExportToFile(file))
        AppHooks::ShowMessage(QStringLiteral("Successfully exported to %1.\r\rIf copying to another destination don't "
                                             "forget the .vdm file which describes the image digitising (coordinate) "
                                             "information")
                                  .arg(file));
}

// Gives the shown picture the coordinates of a file chosen by the user. The file is read into
// FImage, stored, and the picture shown again from its row, which moves the new extent into
// FRealExtent and resets the pixel frame. If reading reports false, nothing is stored.
void TMapPhotoForm::ReadVDMClick()
{
    AbortIfDigitising();
    if (!FImageShown)
        throw Exception(SelectFirstText);
    QString file;
    bool jpeg = false;
    if (!ChooseFile(this, QStringLiteral("coords"), QStringLiteral("Read VDM"), QStringLiteral("ReadVDMDialog"),
                    QStringLiteral("Coord Files (*.vdm,*.ers)|*.vdm;*.ers|All Files|*.*"), QString(), file, jpeg))
        return;
    if (!FImage->ReadCoordinateFile(file))
        return;
    // What was read is stored, so that the image shown again from its row has it.
    FImage->SaveImageInfo();
    const int id = FImage->ImageID;
    FillList(id);
    SetCurrentImage(id);
}

void TMapPhotoForm::TransparencyClick()
{
    if (!FImageShown) {
        AppHooks::ShowMessage(QStringLiteral("No image loaded"));
        return;
    }
    if (FImage->Transparent) {
        AppHooks::ShowMessage(QStringLiteral("A default transparent colour has already been selected.  To choose "
                                             "another one, or to remove the transparent option, shift click on your "
                                             "image"));
        return;
    }
    // Pixel 0,0 of a QImage is its top left one. A picture that already has a transparent colour
    // does not get this far, so a colour picked with shift is not overwritten.
    SetCurrentImageTransColor(true, ovColors::FromQColor(FImage->GetBitmap().pixelColor(0, 0)));
    AppHooks::ShowMessage(QStringLiteral("The top left pixel of the image has been used as the transparent colour.  "
                                         "If this is not correct, then hold down shift and click on the desired "
                                         "colour in the image...\r(You can also turn transparency off this way)"));
}

void TMapPhotoForm::PickTransparentAt(int X, int Y)
{
    if (!FImageShown)
        return;
    TLogPoint at;
    MapView->MapDPtoLP(X, Y, at);
    // The picture's rows run from its top; the map's y grows north from its bottom edge.
    const int px = int(at.X), py = FImage->GetHeight() - 1 - int(at.Y);
    const QImage &bitmap = FImage->GetBitmap();
    if (px < 0 || py < 0 || px >= bitmap.width() || py >= bitmap.height())
        return;
    // Both values are the dialog's starting state and come back changed, so the same dialog can
    // choose another colour or switch transparency off.
    TColor colour = ovColors::FromQColor(bitmap.pixelColor(px, py));
    bool transparent = FImage->Transparent;
    if (MapPickTrans::ShowTransparencyDlg(colour, transparent))
        SetCurrentImageTransColor(transparent, colour);
}

// Changes the setting in three places: the picture in this window, its stored row, and the images
// already loaded by objects on the maps. The last have TMapImage instances of their own, so
// storing the row would not alter what they draw until they were loaded again. Redrawing comes
// last, when all of them agree.
void TMapPhotoForm::SetCurrentImageTransColor(bool Transparent, TColor Colour)
{
    FImage->Transparent = Transparent;
    FImage->TransparentColour = Colour;
    MapView->InvalidateMap();
    TMapImage::SaveTransparency(FImage->ImageID, Transparent, Colour);
    const int id = FImage->ImageID;
    TMapManager::Instance()->EnumAllObjects(
        [id, Transparent, Colour](TMapObject *Object, void *, bool &) {
            // An object of this image may have no picture loaded yet, in which case there is
            // nothing to update.
            if (Object->ObjectType == 8 && Object->ExtraID == id)
                if (TMapImage *shown = Object->LinkedImage()) {
                    shown->Transparent = Transparent;
                    shown->TransparentColour = Colour;
                }
        },
        nullptr);
    InvalidateAllMapViews();
}

void TMapPhotoForm::ImportToLayerClick()
{
    AbortIfDigitising();
    // With no picture shown but a row selected, that row is shown first. If it cannot be loaded,
    // SetCurrentImage has already told the user, and the window stays open.
    if (!FImageShown && ListView1->currentItem()) {
        ViewClick();
        if (!FImageShown)
            return;
    }
    if (!FImageShown)
        return;
    // Checks the true extent in the image's own coordinate system, as BoundRect would offer pixel
    // numbers.
    MapCoords::ValidateBoundRectCoords(FImage->CoordSystem, FRealExtent, FImage->Zone);
    if (FImage->GetWidth() > 0)
        accept();
}

void TMapPhotoForm::BackgroundClick()
{
    TColor colour = ovColors::FromQColor(MapView->Background.BrushColour);
    const bool chosen = ColourPicker() ? ColourPicker()(colour) : MapPickSymbol2::ChooseColour(colour, this);
    if (!chosen)
        return;
    // Applies to the view at once and reaches the settings when the destructor saves them.
    MapView->Background.BrushColour = ovColors::ToQColor(colour);
    MapView->InvalidateMap();
}

namespace MapPhoto {

void SetFileChooser(TFileChooser Chooser)
{
    FileChooser() = std::move(Chooser);
}

void SetColourPicker(std::function<bool(TColor &)> Picker)
{
    ColourPicker() = std::move(Picker);
}

// The coordinate system argument is not used. An accepted window without a stored image has the ID
// -1 and counts as no result.
bool DigitiseImage(TMapCoordSystem, int &ImageID)
{
    TMapPhotoForm form;
    if (form.exec() != QDialog::Accepted)
        return false;
    ImageID = form.Image()->ImageID;
    return ImageID != -1;
}

// Opens the digitiser window only when it is needed: a picture whose coordinates are known after
// loading is returned at once. The row is stored before that decision, so it remains in the list
// of known images even if the user then cancels.
bool MapImportImage(TMapCoordSystem, int &ImageID)
{
    TMapPhotoForm form;
    QString file;
    if (!form.ShowOpenDialog(file))
        return false;
    auto image = std::make_unique<TMapImage>();
    // A file already stored as an image takes its row again.
    image->LoadFromFile(file);
    image->SaveImageInfo();
    if (image->GetHasCoords()) {
        ImageID = image->ImageID;
        return true;
    }
    form.FillList(image->ImageID);
    form.ImportMode = true;
    // Gives the form's empty image the ID without loading it. showEvent finds ImportMode with an
    // ID and nothing shown, and loads the picture then.
    form.Image()->OverrideImageID(image->ImageID);
    if (form.exec() != QDialog::Accepted)
        return false;
    ImageID = form.Image()->ImageID;
    return ImageID != -1;
}

// Puts each picture of a folder on the "Images" layer of the "Image Mosaic" group. Group and layer
// are looked up before they are made, so a second import adds to the same layer. The result is
// null after a cancel or without a default map, otherwise the group, even when no file could be
// loaded.
TMapLayerGroup *ImportMultipleImages(TMapView *View)
{
    const QString last = ConfigFiler::GetConfigString(QStringLiteral("MPF_Dir"), QString());
    QString folder;
    bool jpeg = false;
    if (!ChooseFile(View, QStringLiteral("folder"), QStringLiteral("Select a folder of images..."),
                    QStringLiteral("MosaicFolderDialog"), QString(), QFileInfo(last).isDir() ? last : QFileInfo(last).path(),
                    folder, jpeg))
        return nullptr;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ConfigFiler::SetConfigString(QStringLiteral("MPF_Dir"), folder);
    TMap *map = View->GetDefaultMap();
    if (!map)
        return nullptr;
    TMapLayerGroup *group = map->FindLayerGroup(QStringLiteral("Image Mosaic"));
    if (!group)
        group = map->CreateLayerGroup(QStringLiteral("Image Mosaic"));
    TMapLayer *layer = group->FindLayer(QStringLiteral("Images"));
    if (!layer)
        layer = group->CreateLayer(QStringLiteral("Images"));
    if (!View->LayerVisible(layer))
        View->AddVisibleLayer(layer, true);
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        // A file that does not load (a companion such as ".vdm" or ".tfw") is passed over without a word.
        try {
            auto image = std::make_shared<TMapImage>();
            image->LoadFromFile(file.absoluteFilePath());
            image->Description = file.absoluteFilePath();
            image->SaveImageInfo();
            // Made after loading and storing have succeeded, so a file that fails there leaves no
            // empty object on the layer.
            auto *object = new TMapObject(layer, 8);
            // The corners come from the image's true bounds, north-west and then south-east; this
            // image never goes through SetCurrentImage and so has no pixel frame.
            TMapPoint::Create(object, image->BoundRect.West, image->BoundRect.North, 0);
            TMapPoint::Create(object, image->BoundRect.East, image->BoundRect.South, 0);
            object->ExtraID = image->ImageID;
            object->SetLinkedImage(image);
        } catch (...) {
        }
    }
    View->InvalidateMap();
    return group;
}

} // namespace MapPhoto

// ---- The digitiser ----------------------------------------------------------------------------------------------

bool TMapPhotoForm::Digitising() const
{
    // The current page is the mode itself; no separate flag exists that would have to be kept in
    // step with it.
    return Pages->currentWidget() == DigitisePage;
}

// Callers put this before their first change, because Abort leaves them by an exception. The
// guarded slots catch it, and the user has already been told why nothing happened.
void TMapPhotoForm::AbortIfDigitising()
{
    if (!Digitising())
        return;
    AppHooks::ShowMessage(
        QStringLiteral("Please finish digitising your image via the Save or Cancel buttons before proceeding..."));
    Abort();
}

// Entering tests the picture before it changes anything, so a refusal leaves the information page
// up. Leaving drops the points and rebuilds the work layer, which removes their marks from the
// picture.
void TMapPhotoForm::SetDigitiseMode(bool On, bool KeepPoints)
{
    if (!On) {
        FPoints.clear();
        Pages->setCurrentWidget(Pages->widget(0));
        PrepareWorkLayer();
        MapView->InvalidateMap();
        return;
    }
    if (!FImageShown)
        throw Exception(QStringLiteral("Please choose an image first..."));
    if (FImage->ImageType == itWavelet)
        throw Exception(QStringLiteral("This image cannot/does not need to be digitised."));
    FPoints.clear();
    // Stays disabled until RecalculateMesh has made a grid.
    btnDigiSave->setEnabled(false);
    Pages->setCurrentWidget(DigitisePage);
    DigiGrid->setRowCount(1);
    DigiGrid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Lat")));
    DigiGrid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Long")));
    if (KeepPoints && FHaveGrid)
        RecalculateMesh(false);
    PrepareWorkLayer();
    MapView->InvalidateMap();
}

void TMapPhotoForm::AddDigiCoord(bool ShowWarnings, int PixelX, int PixelY, double X, double Y, double Zone)
{
    FPoints.append(MapDigitise::TControlPoint());
    // A blank point is appended and then filled by the update, so new and edited points share the
    // same redraw and calculation.
    UpdateDigiCoord(ShowWarnings, int(FPoints.size()) - 1, PixelX, PixelY, X, Y, Zone);
}

void TMapPhotoForm::UpdateDigiCoord(bool ShowWarnings, int Index, int PixelX, int PixelY, double X, double Y,
                                    double Zone)
{
    if (Index < 0 || Index >= FPoints.size())
        throw Exception(QStringLiteral("attempt to update non-existant point"));
    // X is the longitude and Y the latitude, while PixelY counts from the bottom edge of the
    // picture, as the map does. The dialogs count rows from the top, so callers convert before
    // they come here.
    FPoints[Index] = {PixelX, PixelY, X, Y, Zone};
    ShowDigiPoints();
    RecalculateMesh(ShowWarnings);
}

void TMapPhotoForm::ShowDigiPoints()
{
    // Clears the old marks and puts the picture back, so the marks made below come after it on the
    // layer. Grid and marks are both rebuilt from FPoints, so they cannot drift apart: three
    // points give four rows and three marks.
    PrepareWorkLayer();
    DigiGrid->setRowCount(1 + int(FPoints.size()));
    TMapLayer *work = MapView->GetWorkLayer();
    for (int i = 0; i < FPoints.size(); ++i) {
        const MapDigitise::TControlPoint &p = FPoints[i];
        DigiGrid->setItem(i + 1, 0, new QTableWidgetItem(MapCoords::DegreesToText2(p.Y, false, cdDegreesMinutesSeconds)));
        DigiGrid->setItem(i + 1, 1, new QTableWidgetItem(MapCoords::DegreesToText2(p.X, true, cdDegreesMinutesSeconds)));
        auto *mark = new TMapObject(work, 1);
        TMapPoint::Create(mark, p.PixelX, p.PixelY, 0);
    }
    DigiGrid->resizeColumnsToContents();
    MapView->InvalidateMap();
}

// Fits FGrid to the current points over the picture's size. Success is what allows saving. With
// ShowWarnings the third status panel, which otherwise shows the file's path, gives the scale and
// the angle of the fit.
bool TMapPhotoForm::RecalculateMesh(bool ShowWarnings)
{
    const bool made =
        MapDigitise::RecalculateMeshEx(FPoints, ShowWarnings, FImage->GetWidth(), FImage->GetHeight(), nullptr, FGrid);
    if (made) {
        FHaveGrid = true;
        btnDigiSave->setEnabled(true);
        if (ShowWarnings)
            StatusPanels[2]->setText(
                QStringLiteral("%1 MppV, %2 MppH  Angle: %3").arg(FGrid.MppV, 0, 'f', 6).arg(FGrid.MppH, 0, 'f', 6).arg(FGrid.Angle, 0, 'f', 6));
    }
    return made;
}

// Handles a plain left click on the picture: near an existing point it edits that one, elsewhere
// it asks for coordinates and adds a point. Outside digitise mode it throws a message that
// explains both uses of the click.
void TMapPhotoForm::DigitiseClickAt(int X, int Y)
{
    if (!FImageShown || FImage->ImageType == itWavelet)
        return;
    if (!Digitising())
        throw Exception(QStringLiteral("Press the \"Digitise Points\" button if you would like to digitise this image, or "
                                       "hold down shift and click again to set a transparent colour"));
    if (FPoints.size() >= MapDigitise::MaxControlPoints) {
        AppHooks::ShowMessage(QStringLiteral("Maximum number of coordinate pairs entered."));
        return;
    }
    TLogPoint at;
    MapView->MapDPtoLP(X, Y, at);
    // Near means within 5 picture pixels on both axes: with a point at 100,200 a click at 104,196
    // edits it, and one at 106,200 adds another. The distance is in the picture's pixels, so on
    // screen it shrinks as the view zooms out.
    for (int i = 0; i < FPoints.size(); ++i)
        if (std::abs(FPoints[i].PixelX - at.X) <= 5 && std::abs(FPoints[i].PixelY - at.Y) <= 5) {
            DigiGrid->selectRow(i + 1);
            EditDigiPoint(i);
            return;
        }
    const int height = FImage->GetHeight();
    // Turns the height above the bottom edge into a row from the top: at a height of 600, y 100
    // gives row 499. Storing the point reverses it, 600 - 499 - 1 = 100.
    int column = int(std::lround(at.X)), row = height - int(std::lround(at.Y)) - 1;
    double lng = 0, lat = 0, z = 0;
    if (!MapGetCoords::ShowMapGetPixelCoordsDlg(mcWGS84, column, row, FImage->GetWidth() + 100, height + 100, lng, lat,
                                                z))
        return;
    double zone = 0, east = 0, north = 0;
    // The conversion is made for the zone it returns; the easting and northing are not used
    // further.
    CoordConverter::TranslateCoords(mcWGS84, lng, lat, 0, mcMGA94, east, north, zone);
    AddDigiCoord(true, column, height - row - 1, lng, lat, zone);
}

void TMapPhotoForm::EditDigiPoint(int Index)
{
    if (Index < 0 || Index >= FPoints.size())
        return;
    // Starts the dialog from a copy of the stored point, so a cancel leaves the point, its mark
    // and the grid unchanged.
    const MapDigitise::TControlPoint p = FPoints[Index];
    const int height = FImage->GetHeight();
    int column = p.PixelX, row = height - p.PixelY - 1;
    double lng = p.X, lat = p.Y, z = 0;
    if (!MapGetCoords::ShowMapGetPixelCoordsDlg(mcWGS84, column, row, FImage->GetWidth(), height, lng, lat, z))
        return;
    double zone = 0, east = 0, north = 0;
    CoordConverter::TranslateCoords(mcWGS84, lng, lat, 0, mcMGA94, east, north, zone);
    UpdateDigiCoord(true, Index, column, height - row - 1, lng, lat, zone);
}

void TMapPhotoForm::SaveDigitiseClick()
{
    if (!FHaveGrid)
        return;
    // The image's own extent is its pixel frame while shown: the row is saved from a copy with the real one.
    TMapImage image;
    image.SetImageID(FImage->ImageID);
    // Works on the separate copy loaded by ID, and the extent it ends up with is the picture's new
    // true one.
    MapDigitise::SaveDigitised(image, FPoints, FGrid);
    FRealExtent = image.BoundRect;
    const int id = FImage->ImageID;
    // Digitise mode has to end before SetCurrentImage, which would otherwise stop with the request
    // to save or cancel. The picture is then shown again from its row, with the new extent in the
    // edits.
    SetDigitiseMode(false, false);
    FillList(id);
    SetCurrentImage(id);
}
