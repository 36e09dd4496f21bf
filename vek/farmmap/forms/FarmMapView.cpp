/*
 * Builds the farm map window and keeps its panes in step with the map view. User commands act on
 * MapView, and the view reports back through OnStatistics, which leads to the area label and the
 * layer list being refreshed. The layer list is rebuilt from the view rather than patched, with
 * FFilling holding back the signals that the rebuild itself causes. Mob rows carry the IDs that a
 * later move reads. A single window is held through TheForm, made by MakeFarmMapView and released
 * by FreeFarmMapView together with the loaded maps.
 */
#include "vek/farmmap/forms/FarmMapView.h"
#include "vek/farmmap/forms/FarmMapExchange.h"

#include "lib/ovmap/MapDrawBar.h"
#include "lib/ovmap/MapRemoveExcess.h"
#include "lib/ovmap/MapUtil.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmap/MapViewOptions.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovutil/AppRequests.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/base/Screens.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/farmmap/MapMobMoves.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the form is deleted, so MakeFarmMapView can tell that a
// new one is needed.
QPointer<TFarmMapViewForm> &TheForm()
{
    static QPointer<TFarmMapViewForm> form;
    return form;
}

} // namespace

// The order matters here: the menu comes first and may name MapView only inside handlers that run
// later, while the lists and labels must exist before OnStatistics is set and SetViewID is called,
// because the reports write to them.
TFarmMapViewForm::TFarmMapViewForm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FarmMapViewForm"));
    setWindowTitle(QStringLiteral("Farm Map"));
    // The panel starts as a child of the form and holds all the visible content, so it can be
    // docked elsewhere without the form.
    ParentPanel = new QWidget(this);
    ParentPanel->setObjectName(QStringLiteral("FarmMapPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ParentPanel);
    auto *layout = new QVBoxLayout(ParentPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QMenuBar(ParentPanel);
    ToolsMenu = bar->addMenu(QStringLiteral("&Tools"));
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    // Slot is copied into the connection, so it outlives this constructor. An empty key sequence
    // leaves the command without a shortcut, and the returned action lets a caller set more on it,
    // as the image manager item does.
    const auto add = [this](const char *Name, const QString &Caption, const QKeySequence &Keys, auto Slot) {
        QAction *action = ToolsMenu->addAction(Caption);
        action->setObjectName(QLatin1String(Name));
        action->setShortcut(Keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The panel, not the form, is what is docked: the shortcuts work wherever the focus is in it.
        ParentPanel->addAction(action);
        connect(action, &QAction::triggered, this, [Slot] { AppHooks::Guarded(Slot); });
        return action;
    };
    add("DrawingTools", QStringLiteral("&Drawing Tools"), QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] { MapDrawBar::ShowDrawBar(MapView, true); });
    add("LayerManager", QStringLiteral("&Layer Manager..."), QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        MapView->ShowLayerManager();
        RefreshLayerList();
    });
    add("ViewOptions", QStringLiteral("View &Options..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        MapViewOptions::ShowMapViewOptionsDlg(MapView);
        MapView->InvalidateMap();
    });
    add("ZoomIn", QStringLiteral("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { MapView->ZoomIn(); });
    add("ZoomOut", QStringLiteral("Zoom O&ut"), QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { MapView->ZoomOut(); });
    // With nothing selected this command does nothing and shows no message.
    add("ZoomToSelected", QStringLiteral("&Zoom to Selected"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        if (TMapObject *object = MapView->Edit()->ActiveObject()) {
            MapView->ZoomToObject(object);
            MapView->InvalidateMap();
        }
    });
    // Triggering a checkable action flips its tick first; ShowImageManager then sets the tick from
    // the pane's state, so the two agree. The object name given here is what that method searches
    // for.
    add("ShowImageManager", QStringLiteral("&Image Manager"), QKeySequence(Qt::CTRL | Qt::Key_I),
        [this] { ShowImageManagerClick(); })
        ->setCheckable(true);
    add("LoadImage", QStringLiteral("Load Ima&ge..."), QKeySequence(), [this] { LoadImageClick(); });
    add("ExportImage", QStringLiteral("E&xport Image..."), QKeySequence(), [this] { ExportImageClick(); });
    add("OpenMap", QStringLiteral("Ope&n Map..."), QKeySequence(), [this] { OpenMapClick(); });
    add("SaveMapAs", QStringLiteral("Sa&ve Map As..."), QKeySequence(), [this] { SaveMapAsClick(); });
    add("OpenView", QStringLiteral("Open Vie&w..."), QKeySequence(), [this] { OpenViewClick(); });
    // The print designer for the map as it is shown.
    add("PrintMap", QStringLiteral("&Print Map..."), QKeySequence(), [this] { MapView->PrintDesignDlg(0); });
    // The paddock register's map links: the selected object becomes a paddock's boundary or arable area.
    add("AssignToPaddock", QStringLiteral("&Assign to Paddock..."), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        if (TMapObject *object = MapView->Edit()->ActiveObject())
            ScafoldCommands::OpenScreenFor(QStringLiteral("Assign to Paddock"),
                                           QStringLiteral("PickPaddockForMapObject"), {object->GetID()},
                                           QStringLiteral("TFarmMapViewForm.AssignToPaddock"));
        else
            AppHooks::ShowMessage(QStringLiteral("Please select the map object to assign to a Paddock first."));
    });
    ToolsMenu->addSeparator();
    add("MoveMob", QStringLiteral("&Move Mob to Selected Paddock..."), QKeySequence(Qt::CTRL | Qt::Key_M),
        [this] { MoveMobClick(); });
    // Delete is a bare key, so the shortcut context set in add matters: it acts only while the
    // focus is within the panel or the menu.
    add("DeleteObject", QStringLiteral("D&elete Object"), QKeySequence(Qt::Key_Delete),
        [this] { DeleteButtonClick(); });
    add("SaveMap", QStringLiteral("&Save Map"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveClick(); });
    ToolsMenu->addSeparator();
    // Editing whole objects: thinning their points, moving and turning them, and the map's checkpoints.
    add("RemoveExcessPoints", QStringLiteral("Remove Excess Poin&ts..."), QKeySequence(),
        [this] { MapView->ShowMapRemoveExcessDlg(); });
    add("SubSample", QStringLiteral("Su&b Sample..."), QKeySequence(), [this] {
        // Without a layer to edit the dialog does not open: its reason is a hint to the user, not a failure.
        const TMapLayer *layer = MapView->Edit()->ActiveLayer();
        if (!layer || !(layer->Flags() & lfEditable)) {
            try {
                MapRemoveExcess::ShowSubSampleDlg(MapView);
            } catch (const Exception &E) {
                AppHooks::ShowMessage(E.Message());
            }
            return;
        }
        // With an editable layer an exception is not turned into a hint here but passes on to the
        // Guarded call in add. Thinning points can alter the outline, so the area is worked out
        // again afterwards.
        MapRemoveExcess::ShowSubSampleDlg(MapView);
        ShowSelectedArea();
    });
    add("RelocateObjects", QStringLiteral("&Relocate Objects..."), QKeySequence(),
        [this] { MapView->ShowMapRelocateDlg(); });
    add("Checkpoints", QStringLiteral("C&heckpoints..."), QKeySequence(), [this] { MapView->ShowCheckpointToolbar(); });
    // MapView is still null at this point; these commands read it from the form when they are
    // triggered.
    FarmMapExchange::AddCommands(this, bar);
    layout->addWidget(bar);

    auto *split = new QSplitter(ParentPanel);
    auto *side = new QWidget(split);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    LayerList = new QTreeWidget(side);
    LayerList->setObjectName(QStringLiteral("LayerList"));
    LayerList->setHeaderLabels({QStringLiteral("Layers")});
    LayerList->setRootIsDecorated(false);
    // The stretch values share the height among the panes that are shown: with the layers and the
    // images visible the split is 3 to 2, and a hidden pane takes no room.
    sideLayout->addWidget(LayerList, 3);
    Images = new QTreeWidget(side);
    Images->setObjectName(QStringLiteral("Images"));
    Images->setHeaderLabels({QStringLiteral("Images")});
    Images->setVisible(false);
    sideLayout->addWidget(Images, 2);
    Mobs = new QTreeWidget(side);
    Mobs->setObjectName(QStringLiteral("Mobs"));
    Mobs->setHeaderLabels({QStringLiteral("Paddock / Mob"), QStringLiteral("Head")});
    Mobs->setVisible(false);
    sideLayout->addWidget(Mobs, 2);
    AreaLabel = new QLabel(side);
    AreaLabel->setObjectName(QStringLiteral("AreaLabel"));
    sideLayout->addWidget(AreaLabel);

    MapView = new TMapView(split);
    MapView->setObjectName(QStringLiteral("MapView"));
    MapView->SetDatabaseName(PadGlobals::MapStoreDatabase);
    // The map's farm and paddock names (of images, for one) come from the client's data.
    TMapManager::SetDataDatabaseName(QStringLiteral("MappingDataLocal"));
    // Adding the side pane first fixes the order: index 0 is the lists and index 1 the map. Only
    // index 1 has a stretch factor, so a wider window gives its extra width to the map.
    split->addWidget(side);
    split->addWidget(MapView);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});
    layout->addWidget(split, 1);
    layout->addLayout(MapUtil::StatusPanels(ParentPanel, StatusPanel1, 320, StatusPanel2, 440));
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));

    // This is set before SetViewID below, so reports sent while the view loads already reach the
    // panels and lists.
    MapView->OnStatistics = [this](TMapViewBase *, TStatisticID ID, void *Data) { OnStatistic(int(ID), Data); };
    // A layer ticked or unticked shows or hides it; the selected one takes the edits.
    connect(LayerList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item) {
        // itemChanged also fires when code sets a tick, a font or data, so without this test
        // filling the list would switch layers in the view.
        if (FFilling)
            return;
        AppHooks::Guarded([&] {
            // The item holds a bare pointer that it does not own; RefreshLayerList has to rebuild
            // the list when layers change, or an item could point to a layer that is gone.
            auto *layer = static_cast<TMapLayer *>(Item->data(0, Qt::UserRole).value<void *>());
            MapView->AddVisibleLayer(layer, Item->checkState(0) == Qt::Checked);
            MapView->InvalidateMap();
        });
    });
    const auto choose = [this](QTreeWidgetItem *Item) {
        if (FFilling || !Item)
            return;
        auto *layer = static_cast<TMapLayer *>(Item->data(0, Qt::UserRole).value<void *>());
        // One click can arrive both as a change of current item and as a click. The second finds
        // the layer already active and stops here.
        if (layer == MapView->Edit()->ActiveLayer())
            return;
        AppHooks::Guarded([&] {
            // The layer was read from the item beforehand, because RefreshLayerList clears the
            // list and deletes Item.
            MapView->Edit()->SetActiveLayer(layer);
            RefreshLayerList();
        });
    };
    // A layer is chosen by a click or by the arrow keys; the first item the list makes current by itself when it
    // takes the focus with none current (the focus back from a menu) chooses nothing.
    connect(LayerList, &QTreeWidget::currentItemChanged, this,
            [choose](QTreeWidgetItem *Item, QTreeWidgetItem *Previous) {
                if (Previous)
                    choose(Item);
            });
    // This covers the click that makes an item current when none was before, which the handler
    // above ignores.
    connect(LayerList, &QTreeWidget::itemClicked, this, [choose](QTreeWidgetItem *Item) { choose(Item); });
    MapView->SetViewID(-1);
    // The layer the farm's paddocks are drawn on takes the edits until the user picks another.
    if (TMap *map = MapView->GetDefaultMap())
        if (TMapLayer *paddocks = map->FindLayer(QStringLiteral("Paddocks"))) {
            // The layer is made visible before it becomes the active one, so edits do not start on
            // a hidden layer. A map without a layer of this name keeps the active layer it has.
            MapView->AddVisibleLayer(paddocks, true);
            MapView->Edit()->SetActiveLayer(paddocks);
        }
    RefreshLayerList();
}

TFarmMapViewForm::~TFarmMapViewForm()
{
    // The drawing bar is opened on this form's view, so it is closed along with the form.
    MapDrawBar::CloseDrawBar();
}

void TFarmMapViewForm::DeleteButtonClick()
{
    if (!MapView->Edit()->ActiveObject()) {
        AppHooks::ShowMessage(QStringLiteral("Please select the map object to delete first."));
        return;
    }
    // The argument is the reverse of the field: with AskBeforeDelete at its default of true, false
    // is passed.
    MapView->Edit()->DeleteActiveObject(!AskBeforeDelete);
    ShowSelectedArea();
}

// Rebuilds the list in the view's own order. A layer that is in the view but not shown stays
// listed with an empty box, so it can be ticked again.
void TFarmMapViewForm::RefreshLayerList()
{
    // Every path to the end must reset this flag, since the list ignores ticks and choices while
    // it is set; do not add an early return in between.
    FFilling = true;
    LayerList->clear();
    const TMapLayer *active = MapView->Edit()->ActiveLayer();
    QTreeWidgetItem *current = nullptr;
    for (int i = 0; i < MapView->VisibleLayerCount(); ++i) {
        const TVisibleLayer *entry = MapView->GetVisibleLayer(i);
        // The view's own work layers (measuring, legends) are no layers of the map.
        if (entry->Layer->Flags() & lfSystemWork)
            continue;
        auto *item = new QTreeWidgetItem(LayerList, {entry->Layer->Description()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, entry->Shown ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, QVariant::fromValue<void *>(entry->Layer));
        if (entry->Layer == active) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            current = item;
        }
    }
    // This happens while FFilling is still true, so choose does not take it for a user's choice.
    // Having a current item also gives the next arrow key a Previous item, which the handler
    // requires.
    if (current)
        LayerList->setCurrentItem(current);
    FFilling = false;
}

void TFarmMapViewForm::ShowImageManagerClick()
{
    // isHidden reports the pane's own state. isVisible would also be false while a parent is off
    // screen, and the toggle would then show the pane instead of hiding it.
    ShowImageManager(Images->isHidden());
}

void TFarmMapViewForm::ShowImageManager(bool Show)
{
    const bool wasShown = !Images->isHidden();
    Images->setVisible(Show);
    // setChecked does not emit triggered, so this cannot call ShowImageManagerClick again. The
    // action is found as a child of the menu by its object name.
    if (QAction *item = ToolsMenu->findChild<QAction *>(QStringLiteral("ShowImageManager")))
        item->setChecked(Show);
    if (Show) {
        MapStore::FillImages(Images, -1, false, -1, -1, -1);
        // The hint appears only when the pane goes from hidden to shown; asking again for an open,
        // empty pane fills it without a message.
        if (!wasShown && Images->topLevelItemCount() == 0)
            AppHooks::ShowMessage(QStringLiteral("There are no images on this map yet: \"Load Image...\" adds one."));
    }
}

void TFarmMapViewForm::SaveClick()
{
    if (!TMapManager::Instance()->GetModified())
        AppHooks::ShowMessage(QStringLiteral("There are no changes to the map to save."));
    TMapManager::Instance()->SaveMapsToFile();
    // The view is stored on each save, whether or not a map was modified.
    MapView->SaveViewToFile();
    ShowSelectedArea();
}

void TFarmMapViewForm::ReloadView()
{
    // Nothing is selected on the maps read again: no measure of an object that went is left showing.
    StatusPanel1->clear();
    ShowSelectedArea();
    RefreshLayerList();
}

// Each report goes to the status panels first. Selection and shape reports then renew the area
// from the active object, and layer reports rebuild the list.
void TFarmMapViewForm::OnStatistic(int ID, void *Data)
{
    MapUtil::ShowOnStatusPanels(MapView, ID, Data, StatusPanel1, StatusPanel2);
    switch (ID) {
    case siObjectSelected:
    case siObjectDeselected:
    case siObjectChanged:
    case siObjectArea:
        ShowSelectedArea();
        break;
    case siLayersChanged:
    case siLayerChanged:
        RefreshLayerList();
        break;
    default:
        break;
    }
}

void TFarmMapViewForm::RefreshMobDisplay(bool Livestock)
{
    Mobs->setVisible(Livestock);
    // Clearing comes before the early return, so no old rows remain when the display is switched
    // off.
    Mobs->clear();
    if (!Livestock)
        return;
    QTreeWidgetItem *paddock = nullptr;
    int pdkID = 0;
    for (const MapMobMoves::TStandingMob &mob : MapMobMoves::StandingMobs()) {
        // The test on paddock starts the first heading whatever its ID, even 0, the starting value
        // of pdkID. Rows with PdkID 4, 4, 7 give two headings, the first holding two mobs.
        if (!paddock || mob.PdkID != pdkID) {
            paddock = new QTreeWidgetItem(Mobs, {mob.Paddock + QStringLiteral(" : ") + mob.Farm});
            pdkID = mob.PdkID;
        }
        auto *item = new QTreeWidgetItem(
            paddock, {mob.MobCode + QStringLiteral(" (") + mob.Category + QLatin1Char(')'), QString::number(mob.Head)});
        // MoveMobClick reads these two values back: the mob's ID from column 0 and its present
        // paddock from column 1.
        item->setData(0, Qt::UserRole, mob.MobID);
        item->setData(1, Qt::UserRole, mob.PdkID);
    }
    Mobs->expandAll();
    Mobs->resizeColumnToContents(0);
}

void TFarmMapViewForm::MoveMobClick()
{
    const QTreeWidgetItem *mob = Mobs->isVisible() ? Mobs->currentItem() : nullptr;
    // Only mob rows have a parent, so a selected paddock heading is turned away here along with an
    // empty selection or a hidden list.
    if (!mob || !mob->parent()) {
        AppHooks::ShowMessage(QStringLiteral("Please select a Mob in the list of Mobs first."));
        return;
    }
    TMapObject *object = MapView->Edit()->ActiveObject();
    int toPdkID = 0, dataLinkID = 0, kind = 0;
    // The tests run left to right: the object is checked before its ID is read, and toPdkID is
    // looked at only once the lookup has succeeded.
    if (!object || !MapLinks::FindPaddockForMapObjectID(object->GetID(), toPdkID, dataLinkID, kind) || toPdkID <= 0) {
        AppHooks::ShowMessage(QStringLiteral("Please select the Paddock the Mob is to move to on the map."));
        return;
    }
    const int fromPdkID = mob->data(1, Qt::UserRole).toInt();
    if (toPdkID == fromPdkID) {
        AppHooks::ShowMessage(QStringLiteral("The Mob is already in that Paddock."));
        return;
    }
    // The IDs are taken from the row before the refresh deletes it. The display is read again only
    // after a saved move; a cancelled dialog leaves the list and its selection alone.
    if (MapMobMoves::MoveMobByMap(mob->data(0, Qt::UserRole).toInt(), fromPdkID, toPdkID, SysUtils::Date(),
                                  SysUtils::Time()))
        RefreshMobDisplay(true);
}

void TFarmMapViewForm::ShowSelectedArea()
{
    const TMapObject *object = MapView->Edit()->ActiveObject();
    // The area is divided by 10000 to give hectares with two decimals, so 125000 shows as "Area:
    // 12.50 ha". With no object, or an area of 0 such as a point has, the label is blank.
    AreaLabel->setText(object && object->Area() > 0
                           ? QStringLiteral("Area: %1 ha").arg(object->Area() / 10000, 0, 'f', 2)
                           : QString());
}

namespace FarmMapView {

TFarmMapViewForm *FarmMapViewForm()
{
    return TheForm().data();
}

TFarmMapViewForm *MakeFarmMapView()
{
    if (!TheForm()) {
        try {
            // If the constructor throws, the assignment does not happen and TheForm stays null, so
            // the next call tries again from the start. The form has no parent, so FreeFarmMapView
            // has to delete it.
            TheForm() = new TFarmMapViewForm();
        } catch (...) {
            AppHooks::ShowMessage(QStringLiteral("The map cannot be opened: ") +
                                  AppHooks::ExceptionMessage(std::current_exception()));
            return nullptr;
        }
    }
    return TheForm().data();
}

void FreeFarmMapView()
{
    if (TFarmMapViewForm *form = TheForm()) {
        // Docked, the panel lives in the main window.
        delete form->ParentPanel;
        delete form;
    }
    // The next client's store is read afresh.
    TMapManager::Instance()->Clear();
}

} // namespace FarmMapView
