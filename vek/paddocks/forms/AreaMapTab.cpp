// The page's side of the area map, kept apart from AreaMapView.cpp: the page's grid header and the map view's
// header declare clashing names.
#include "vek/paddocks/forms/AreaMapTab.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapManager.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Version.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/AreaMapView.h"
#include "vek/paddocks/forms/MapAreaDialogs.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace AreaMapView {

TSelectableInputs InputsOf(TAreaPanelForm *Page, TAreaList &Crops)
{
    TSelectableInputs in;
    in.SelectCrops = Page->cbMapObjectSelectionMode->isChecked();
    in.CroppedColumn = Page->ShowCropAreaColumn;
    in.SeedingJob = Page->IsSeedingJob();
    in.EditingSeeding = Page->IsEditingSeedingJob();
    in.EditMode = WizardData().EditMode;
    Page->GetActiveAreaInfoList(Crops, true);
    // The inputs hold a pointer to the caller's list, not a copy, so Crops must outlive the
    // returned value.
    in.Crops = &Crops;
    return in;
}

} // namespace AreaMapView

// The tab object is a child of the page: Qt deletes it with the page, and Of finds it by the
// object name set here. The widgets are built on tbsMap instead. No map view is made yet; that
// waits for CreateMapView, and until then the host stays hidden.
TAreaMapTab::TAreaMapTab(TAreaPanelForm *Page) : QObject(Page), FPage(Page)
{
    setObjectName(QStringLiteral("AreaMapTab"));
    QWidget *tab = Page->tbsMap;
    auto *layout = qobject_cast<QBoxLayout *>(tab->layout());
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("View:"), tab));
    FViews = new QComboBox(tab);
    FViews->setObjectName(QStringLiteral("cbMapViews"));
    FViews->setToolTip(QStringLiteral("Default view to display"));
    bar->addWidget(FViews, 1);
    const auto button = [tab, bar](const char *Name, const QString &Text) {
        auto *b = new QPushButton(Text, tab);
        b->setObjectName(QLatin1String(Name));
        // Buttons start disabled. CreateMapView enables the three zoom buttons once a view with a
        // default map has loaded, while Config is enabled below because changing colours needs no
        // map.
        b->setEnabled(false);
        bar->addWidget(b);
        return b;
    };
    FZoomIn = button("btZoomIn", QStringLiteral("Zoom In"));
    FZoomOut = button("btZoomOut", QStringLiteral("Zoom Out"));
    FZoomAll = button("btZoomAll", QStringLiteral("Reset View"));
    FConfig = button("btConfig", QStringLiteral("Config"));
    FConfig->setEnabled(true);
    FHost = new TAreaMapHost(tab);
    FHost->hide();
    Page->OnCreateMapView = [this](bool UpdateSelectable) { CreateMapView(UpdateSelectable); };
    Page->OnShowMapView = [this](bool On) { SetMapViewVisibleAndUpdateSelectableMapObjects(On); };
    FHost->OnClick = [Page](int ObjectID, double ObjectArea) { Page->MapViewObjectClick(ObjectID, ObjectArea); };
    auto *legend = new QHBoxLayout;
    auto *legendLabel = new QLabel(QStringLiteral("Legend :"), tab);
    legendLabel->setObjectName(QStringLiteral("lblLegend"));
    legend->addWidget(legendLabel);
    // The legend gets the address of the host's colours, not a copy, so a plain update() shows a
    // changed colour.
    FLegend = new TAreaMapLegend(&FHost->Colours(), tab);
    FLegend->OnClick = [this] { ConfigClick(); };
    legend->addWidget(FLegend, 1);
    if (layout) {
        // Position 1 puts the bar below the first item the tab's layout already has. The host's
        // stretch of 1 gives it the height left over.
        layout->insertLayout(1, bar);
        layout->addWidget(FHost, 1);
        layout->addLayout(legend);
    }
    connect(FViews, &QComboBox::activated, this, [this](int Index) { ViewChosen(Index); });
    connect(FZoomIn, &QPushButton::clicked, this, [this] { FHost->Zoom(-25); });
    connect(FZoomOut, &QPushButton::clicked, this, [this] { FHost->Zoom(25); });
    connect(FZoomAll, &QPushButton::clicked, this, [this] {
        FHost->ZoomReset();
        UpdateSelectableMapObjects(false);
    });
    connect(FConfig, &QPushButton::clicked, this, [this] { ConfigClick(); });
    // Qt does not carry exceptions through a signal and its slot, so whatever DrawAreaClick throws
    // has to be caught and shown here.
    connect(Page->btDrawArea, &QPushButton::clicked, this, [this] {
        try {
            DrawAreaClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AreaPanel.btDrawAreaClick()"));
        }
    });
    // The signal comes for a change to whichever tab, so the map is loaded only when the Map tab
    // is the one now showing.
    connect(Page->pgMethod, &QTabWidget::currentChanged, this, [this] {
        if (FPage->pgMethod->currentWidget() == FPage->tbsMap)
            CreateMapView(true);
    });
    // Connected to clicked, which setChecked does not emit. DrawAreaClick changes the tick from
    // code and so does not start a rebuild through this handler; it calls
    // UpdateSelectableMapObjects itself.
    connect(Page->cbMapObjectSelectionMode, &QCheckBox::clicked, this, [this] {
        if (FHost->View())
            UpdateSelectableMapObjects(false);
    });
}

TAreaMapTab *TAreaMapTab::Of(TAreaPanelForm *Page)
{
    return Page ? Page->findChild<TAreaMapTab *>(QStringLiteral("AreaMapTab"), Qt::FindDirectChildrenOnly) : nullptr;
}

void TAreaMapTab::CreateMapView(bool UpdateSelectable)
{
    // Set before the Loading test, so the button is right even when the rest is put off. Sub-areas
    // can't be drawn while a sowing job is being edited.
    FPage->btDrawArea->setEnabled(!FPage->IsEditingSeedingJob());
    if (FPage->Loading)
        return;
    const int viewID = ConfigFiler::GetConfigInteger(3, QStringLiteral("WizMapView"), -1);
    try {
        if (FViews->count() == 0)
            AreaMapView::FillMapViews(FViews, viewID);
        // findData gives -1 for a view the list lacks, which max turns into index 0.
        // setCurrentIndex does not emit activated, so ViewChosen is not called again from here.
        FViews->setCurrentIndex(std::max(0, FViews->findData(viewID)));
        FPage->lblNoMapView->setVisible(FViews->count() == 0 || viewID <= 0);
        if (viewID <= 0)
            return;
        Global::BeginBusyCursor();
        // Loading the view adds its objects without the map's bounds updated after each.
        TMapManager::Instance()->SetFastAddNoUpdate(true);
        // Covers the early return without a map and a throw as well as the normal end, so neither
        // the busy cursor nor fast adding stays on.
        const auto busy = qScopeGuard([] {
            TMapManager::Instance()->SetFastAdd(false);
            Global::EndBusyCursor();
        });
        // LoadView uses the read-only flag only when it first makes the view; later calls change
        // the view shown but not this right.
        const bool mapping = UserCaps::UserIsAdmin() || UserCaps::Permissions()->Mapping->Write();
        const bool hasMap = FHost->LoadView(viewID, !mapping);
        // The first LoadView reads the client's stored colours, so the legend has to be painted
        // again after it.
        FLegend->update();
        FHost->show();
        for (QPushButton *b : {FZoomIn, FZoomOut, FZoomAll})
            b->setEnabled(hasMap);
        if (!hasMap)
            return;
        PadGlobals::CheckDataEntryMap();
        if (UpdateSelectable)
            UpdateSelectableMapObjects(false);
        else
            FHost->SyncSelection();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AreaPanel.CreateMapView()"));
    }
}

void TAreaMapTab::UpdateSelectableMapObjects(bool ReloadView)
{
    if (FPage->Loading || !FHost->View())
        return;
    TAreaList crops;
    // Declared after the list, so Clear runs before the list's own destructor, on a throw too. The
    // inputs point to this list and must not be kept beyond the call.
    const auto borrowed = qScopeGuard([&crops] { crops.Clear(); });
    AreaMapView::UpdateSelectableMapObjects(FHost->View(), AreaMapView::InputsOf(FPage, crops), ReloadView);
    FHost->SyncSelection();
}

void TAreaMapTab::SetMapViewVisibleAndUpdateSelectableMapObjects(bool On)
{
    // The conditions are tried in order and only the first that fails is traced: a loading page
    // called with On false logs "Loading", not the On status.
    const auto trace = [](const QString &Text) {
        dbUtil::DebugLog(QStringLiteral("AreaPanel.SetMapViewVisibleAndUpdateSelectableMapObjects()"), Text);
    };
    QString failed;
    if (FPage->Loading)
        failed = QStringLiteral("Loading");
    else if (!FHost->View())
        failed = QStringLiteral("MapView NIL");
    else if (!WizardData().DataEntryLayer)
        failed = QStringLiteral("Wizard Data Layer NIL");
    else if (!On)
        failed = QStringLiteral("On Status FALSE");
    if (!failed.isEmpty()) {
        trace(failed);
        trace(QStringLiteral("Exiting"));
        return;
    }
    try {
        FPage->update();
        FHost->show();
        UpdateSelectableMapObjects(true);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("AreaPanel.SetMapViewVisibleAndUpdateSelectableMapObjects()"));
    }
}

void TAreaMapTab::ViewChosen(int Index)
{
    const int viewID = FViews->itemData(Index).toInt();
    if (viewID <= 0)
        return;
    // Stored first because CreateMapView takes no view ID: it reads this setting back to know what
    // to load.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapView"), viewID);
    CreateMapView(true);
}

void TAreaMapTab::ConfigClick()
{
    // The dialog works on the host's own colours. Once accepted, those same values are saved,
    // copied to the view and repainted in the legend.
    if (!MapAreaDialogs::ShowMapAreaConfigDialog(FHost->Colours()))
        return;
    AreaMapColours::SaveAreaMapColours(FHost->Colours());
    FHost->ApplyColours();
    FLegend->update();
}

namespace {

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(QStringLiteral("AreaPanel.") + Routine + QStringLiteral("()"), Text);
}

// True with UseCropOnly set and UseViticulture not set; DrawAreaClick then returns before doing
// anything.
bool Sedrowick()
{
    const Version::TVersionFlags &flags = Version::Flags();
    return flags.UseCropOnly && !flags.UseViticulture;
}

// An object's area in the job's area units.
double AreaUnits(double SquareMetres)
{
    // With an area scale of 10000, for example, 25000 square metres become 2.5.
    return Global::RoundToDecimals(3, SquareMetres / PadGlobals::AreaScale());
}

// Looks the ID up in the job's selected areas. A list not made yet counts as nothing selected.
bool ObjectSelected(int ObjectID)
{
    const TAreaList *selected = WizardData().MapAreaInfo.get();
    for (int i = 0; selected && i < selected->Count(); ++i)
        if (selected->Items(i)->MapObjectID == ObjectID)
            return true;
    return false;
}

} // namespace

// Runs in three stages: a sowing job without crop areas first gets crops to draw in, then the
// sketch runs with the two event methods below, and last the selected sub-areas are compared with
// their areas on the map and the clickable objects rebuilt.
void TAreaMapTab::DrawAreaClick()
{
    if (Sedrowick())
        return;
    TWizardData &data = WizardData();
    if (FPage->IsSeedingJob() && data.Operation) {
        // Sub-areas of a sowing are drawn in the crops: show them for the drawing though the job picks paddocks.
        TAreaList crops;
        const auto borrowed = qScopeGuard([&crops] { crops.Clear(); });
        FPage->GetActiveAreaInfoList(crops, true);
        if (crops.Count() == 0) {
            const bool ticked = FPage->cbMapObjectSelectionMode->isChecked();
            data.Operation->UsesCroppedAreas = true;
            // Ends with this block, before the sketch opens. The flag goes to false and the tick
            // to its earlier state, but nothing here rebuilds the clickable objects, so those set
            // up for the crops serve the sketch.
            const auto restore = qScopeGuard([&] {
                data.Operation->UsesCroppedAreas = false;
                FPage->cbMapObjectSelectionMode->setChecked(ticked);
            });
            FPage->Refresh_CroppedAreas();
            FPage->cbMapObjectSelectionMode->setChecked(true);
            UpdateSelectableMapObjects(false);
        }
    }
    TMapView *view = FHost->View();
    if (!view) {
        Trace(QStringLiteral("btDrawAreaClick"),
              QStringLiteral("**** No Map View available (MapView = NIL) exiting ****"));
        return;
    }
    // Both lists must exist before the sketch, since the loop after it reads them without a null
    // check.
    if (!data.SubAreaMapObjects)
        data.SubAreaMapObjects = std::make_unique<QList<int>>();
    if (!data.SubAreaAreaInfo)
        data.SubAreaAreaInfo = std::make_unique<TAreaList>();
    AreaMapView::ShowSubAreaSketch(
        view, [this, view](TMapObject *Object, bool &Delete) { MapViewNewObject(view, Object, Delete); },
        [this, view](TMapObject *Object, bool &Delete) { MapViewDeleteObject(view, Object, Delete); });

    Trace(QStringLiteral("btDrawAreaClick"), QStringLiteral("Looking for changed areas"));
    // The two lists run in parallel: the object ID at an index belongs to the area entry at the
    // same index. The loop stops at the shorter one.
    for (int i = 0; i < data.SubAreaMapObjects->size() && i < data.SubAreaAreaInfo->Count(); ++i) {
        const int id = data.SubAreaMapObjects->at(i);
        const double stored = AreaMapView::ObjectArea(id);
        TAreaInfo *entry = data.SubAreaAreaInfo->Items(i);
        // A negative area means the map no longer has the object. A sub-area not selected for the
        // job keeps its old figure.
        if (stored < 0 || !ObjectSelected(id))
            continue;
        const double drawn = AreaUnits(stored);
        // Only a change of more than 5 percent counts, so rounding or a worked area adjusted
        // slightly is left alone. With a worked area of 10, a drawn 10.4 is ignored and a drawn
        // 10.6 replaces it.
        if (std::abs(drawn - entry->WorkedArea) > 0.05 * entry->WorkedArea) {
            entry->WorkedArea = drawn;
            entry->MapObjectID = id;
            Trace(QStringLiteral("btDrawAreaClick"),
                  QStringLiteral("Changed : ") + AreaInfo::GetAreaInfoDebugText(*entry));
            FPage->UpdateMapAreaSelections(entry, true);
        }
    }
    UpdateSelectableMapObjects(false);
}

void TAreaMapTab::MapViewNewObject(TMapView *, TMapObject *Object, bool &Delete)
{
    TWizardData &data = WizardData();
    // The parent offered first is the crop or paddock the sub-area was drawn in, among the page's clickable objects.
    const int parent = AreaMapView::ParentObjectID(FHost->View(), Object);
    // With no parent found these stay 0 and the crop code empty, and the dialog is asked without a
    // suggestion. Both lookups run for a parent, as its object may be linked to a crop, a paddock
    // or both.
    int cropPdkID = 0, pdkID = 0, link = 0, kind = 0;
    QString cropCode;
    if (parent > 0) {
        MapLinks::FindCropAreaForMapObject(parent, data.Year, cropPdkID, cropCode, link);
        MapLinks::FindPaddockForMapObjectID(parent, pdkID, link, kind);
    }
    // The options are bits combined from the job and the page: which kinds of parent to offer,
    // whether to keep to the job's own areas, and whether to open on crops.
    int options = 0;
    if (data.Operation && data.Operation->UsesCroppedAreas)
        options |= TPickAreaParentForm::poCrops;
    if (data.Operation && data.Operation->UsesPaddocks)
        options |= TPickAreaParentForm::poPaddocks;
    if (FPage->IsEditingSeedingJob())
        options |= TPickAreaParentForm::poJobAreasOnly;
    if (!FPage->ShowCropAreaColumn && FPage->cbMapObjectSelectionMode->isChecked())
        options |= TPickAreaParentForm::poOpenOnCrops;
    std::unique_ptr<TAreaInfo> area;
    // Setting Delete makes the sketch drop the new object. Returning here also keeps it out of
    // both sub-area lists.
    if (!MapAreaDialogs::PickAreaParent(Object, data.Year, cropPdkID, area, options, cropCode, pdkID)) {
        Delete = true;
        return;
    }
    const int id = AreaMapView::ObjectIDOf(Object);
    // The area comes from the stored map object, in job units, and replaces whatever worked area
    // the picked parent brought with it.
    area->WorkedArea = AreaUnits(AreaMapView::ObjectArea(id));
    area->Year = data.Year;
    area->MapObjectID = id;
    area->FreshlyDrawn = true;
    if (!data.SubAreaMapObjects)
        data.SubAreaMapObjects = std::make_unique<QList<int>>();
    if (!data.SubAreaAreaInfo)
        data.SubAreaAreaInfo = std::make_unique<TAreaList>();
    // The ID and the entry are appended together to keep the lists parallel. The plain pointer is
    // taken before the move because area is empty afterwards; the list then owns the entry.
    data.SubAreaMapObjects->append(id);
    TAreaInfo *entry = area.get();
    data.SubAreaAreaInfo->Add(std::move(area));
    FPage->UpdateMapAreaSelections(entry, true);
}

void TAreaMapTab::MapViewDeleteObject(TMapView *, TMapObject *Object, bool &Delete)
{
    Delete = VekMessage::AskYesNoCancel(QStringLiteral("Map Object"), QStringLiteral("Confirmation"),
                                        QStringLiteral("Delete the currently selected object(s)?"),
                                        VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
    TWizardData &data = WizardData();
    const int id = AreaMapView::ObjectIDOf(Object);
    // Stays -1 when the user declined or the object is no drawn sub-area. Delete already carries
    // the answer to the sketch, so returning below still lets an ordinary object be deleted.
    const int index = Delete && data.SubAreaMapObjects ? int(data.SubAreaMapObjects->indexOf(id)) : -1;
    if (index < 0 || !data.SubAreaAreaInfo || index >= data.SubAreaAreaInfo->Count())
        return;
    TAreaInfo *entry = data.SubAreaAreaInfo->Items(index);
    // Only a selected sub-area is clicked off its row: a click on one picked off already would pick it again.
    if (ObjectSelected(id))
        FPage->UpdateMapAreaSelections(entry, false);
    // Both lists lose the same position, or later IDs would pair with the wrong entries. This
    // comes after the page was told, because the page is handed the entry while the list still
    // holds it.
    data.SubAreaMapObjects->removeAt(index);
    data.SubAreaAreaInfo->Remove(entry);
}

namespace AreaMapTab {

void Register()
{
    // The new tab is not kept here: its constructor makes it a child of the page, which deletes
    // it.
    Registry::Entry<AreaPanel::TMapTabHook>() = [](TAreaPanelForm *Page) { new TAreaMapTab(Page); };
    Registry::Entry<AreaPanel::TMapSelectionHook>() = [](TAreaPanelForm *Page) {
        if (TAreaMapTab *tab = TAreaMapTab::Of(Page))
            tab->Host()->SyncSelection();
    };
    Registry::Entry<PadWizard::TAreaPageHooks>().RefreshMap = AreaMapView::RedrawOpenMaps;
}

} // namespace AreaMapTab
