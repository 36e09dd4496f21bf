// The area page's Map tab over a map store made from schema/: without a stored view only the notice shows; a
// view chosen is stored, made with the client's colours (stored on first use) and given the clickable objects;
// "Config" and the legend change the colours for the client; a page without a map has no tab.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/ClientMapStore.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/paddocks/forms/AreaMapProbe.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmap/MapSketch.h"
#include "lib/ovcont/ovWizard.h"
#include "tests/vek/entry/WizardSteps.h"
#include "lib/ovutil/ovColors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/AreaMapTab.h"
#include "vek/paddocks/forms/AreaMapView.h"
#include "vek/paddocks/forms/MapAreaDialogs.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

class AreaMapTabTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        MakeClientMapStore(Dir());
        WizardData().MapAreaInfo = std::make_unique<TAreaList>();
        AreaMapTab::Register();
    }
    void TearDown() override
    {
        Registry::Entry<AreaPanel::TMapTabHook>() = nullptr;
        Registry::Entry<AreaPanel::TMapSelectionHook>() = nullptr;
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<TMapAreaConfigForm::TColourPicker>() = nullptr;
        PadGlobals::ReleaseDataEntryMap();
        WizardData().MapAreaInfo.reset();
        WizardData().MapObjects.reset();
        TMapManager::Instance()->Clear();
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
        TCroppingClientTest::TearDown();
    }
};

} // namespace

TEST_F(AreaMapTabTest, AChosenViewIsStoredAndShownWithTheClientsColours)
{
    TAreaPanelForm page(nullptr, 0);
    TAreaMapTab *tab = TAreaMapTab::Of(&page);
    ASSERT_NE(tab, nullptr);
    page.Loading = false;

    // No views: only the notice.
    tab->CreateMapView(true);
    EXPECT_FALSE(page.lblNoMapView->isHidden());
    EXPECT_EQ(tab->Host()->View(), nullptr);
    EXPECT_EQ(tab->cbMapViews()->count(), 0);

    // A saved view of the farm map, chosen: stored for the client and shown.
    ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (3, 0, 'Farm view')"),
               PadGlobals::MapStoreDatabase);
    ExecValues(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (3, 5)"), PadGlobals::MapStoreDatabase);
    PadGlobals::PrepareDataEntryMap();
    tab->cbMapViews()->clear();
    tab->CreateMapView(true);
    ASSERT_EQ(tab->cbMapViews()->count(), 1);
    tab->ViewChosen(0);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("WizMapView"), -1), 3);
    ASSERT_NE(tab->Host()->View(), nullptr);
    EXPECT_FALSE(tab->Host()->isHidden());
    EXPECT_TRUE(page.lblNoMapView->isHidden());
    EXPECT_EQ(tab->btZoomIn()->isEnabled(), tab->Host()->HasMap());
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("WizMapFirstUse"), true)) << "defaults stored";
    EXPECT_EQ(tab->Host()->SelectableColour(0), 8454143);
    EXPECT_EQ(tab->Legend()->Captions(), (QStringList{"Selected Paddocks", "Selected Crops", "Selectable Crops"}));

    // A click on the legend opens the colours; what is chosen is kept for the client and painted.
    Registry::Entry<TMapAreaConfigForm::TColourPicker>() = [](QColor &Colour) {
        Colour = QColor(0, 0, 255);
        return true;
    };
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = dynamic_cast<TMapAreaConfigForm *>(Dialog);
        form->btSelect(2)->click();
        return int(QDialog::Accepted);
    });
    tab->Legend()->OnClick();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("WizMapAbleCol"), 0), 0xFF0000);
    EXPECT_EQ(tab->Host()->SelectableColour(0), 0xFF0000);
    page.pgMethod->setCurrentWidget(page.tbsMap);
    page.resize(900, 600);
    SaveShot(&page, QStringLiteral("AreaPage-map.png"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // A page without a map has no tab.
    TAreaPanelForm noMap(nullptr, TAreaPanelForm::aoNoMap);
    EXPECT_EQ(TAreaMapTab::Of(&noMap), nullptr);
}

// A sub-area drawn on the sketch pad asks for its parent and becomes an area of the job with the object's area;
// Cancel rejects the object; the pad's delete asks, and Yes takes the sub-area and its row out of the job.
TEST_F(AreaMapTabTest, ADrawnSubAreaBecomesAnAreaOfTheJob)
{
    TOperation op;
    op.UsesPaddocks = true;
    op.MultipleAllowed = true;
    WizardData().Operation = &op;
    WizardData().Year = CroppingFixture::SeasonNew;
    const auto reset = qScopeGuard([] {
        WizardData().Operation = nullptr;
        WizardData().SubAreaMapObjects.reset();
        WizardData().SubAreaAreaInfo.reset();
    });
    TAreaPanelForm page(nullptr, 0);
    TAreaMapTab *tab = TAreaMapTab::Of(&page);
    ASSERT_NE(tab, nullptr);
    page.Loading = false;
    ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (3, 0, 'Farm view')"),
               PadGlobals::MapStoreDatabase);
    ExecValues(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (3, 5)"), PadGlobals::MapStoreDatabase);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapView"), 3);
    PadGlobals::PrepareDataEntryMap();
    tab->CreateMapView(true);
    TMapView *view = tab->Host()->View();
    ASSERT_NE(view, nullptr);
    const double scale = PadGlobals::AreaScale();
    TMapManager::Instance()->AddObject({701, 12.3456 * scale, 1, 0});
    TMapObject *drawn = TMapManager::Instance()->FindObjectID(701);
    ASSERT_NE(drawn, nullptr);
    QString picked;
    const auto pickParent = [&picked](bool OK) {
        KeyForms::SetModalRunner([&picked, OK](QDialog *Dialog) {
            auto *form = dynamic_cast<TPickAreaParentForm *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form || !OK)
                return int(QDialog::Rejected);
            EXPECT_TRUE(form->rbPaddocks()->isChecked()) << "a paddock job offers paddocks first";
            form->lbAreas()->setCurrentRow(0);
            picked = form->lbAreas()->currentItem()->text();
            form->btOK()->click();
            return form->result();
        });
    };

    // Cancel in the parent picker: the sketch pad drops the object, the job is unchanged.
    pickParent(false);
    bool remove = false;
    tab->MapViewNewObject(nullptr, drawn, remove);
    EXPECT_TRUE(remove);
    EXPECT_EQ(page.SelectedRowCount(), 0);
    EXPECT_TRUE(!WizardData().SubAreaAreaInfo || WizardData().SubAreaAreaInfo->Count() == 0);

    // OK: the picked paddock is the sub-area's area, with the object's area as its worked area.
    pickParent(true);
    remove = false;
    tab->MapViewNewObject(nullptr, drawn, remove);
    EXPECT_FALSE(remove);
    ASSERT_EQ(WizardData().SubAreaMapObjects->size(), 1);
    EXPECT_EQ(WizardData().SubAreaMapObjects->at(0), 701);
    ASSERT_EQ(WizardData().SubAreaAreaInfo->Count(), 1);
    const TAreaInfo *entry = WizardData().SubAreaAreaInfo->Items(0);
    EXPECT_TRUE(entry->FreshlyDrawn);
    EXPECT_EQ(entry->MapObjectID, 701);
    EXPECT_EQ(entry->Year, CroppingFixture::SeasonNew);
    EXPECT_GT(entry->DataLinkID, 0);
    EXPECT_NEAR(entry->WorkedArea, 12.346, 1e-9);
    ASSERT_EQ(page.SelectedRowCount(), 1);
    EXPECT_EQ(page.RowArea(1)->PdkID, entry->PdkID);
    EXPECT_NEAR(page.RowArea(1)->WorkedArea, 12.346, 1e-9);
    ASSERT_EQ(WizardData().MapAreaInfo->Count(), 1);
    EXPECT_EQ(WizardData().MapAreaInfo->Items(0)->MapObjectID, 701);
    EXPECT_FALSE(picked.isEmpty());
    // The view paints it as a selected whole paddock.
    EXPECT_EQ(AreaMapView::SelectedObjectIDs(view), QList<int>{701});
    EXPECT_FALSE(drawn->Flags() & ofSelectedColor_CroppedArea);

    // The pad's delete: No keeps it; Yes takes the sub-area, its selection and (its only object) its row.
    Shell.MessageAnswers = {VekMessage::mrNo};
    tab->MapViewDeleteObject(nullptr, drawn, remove);
    EXPECT_FALSE(remove);
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("Delete the currently selected object(s)?"));
    EXPECT_EQ(WizardData().SubAreaAreaInfo->Count(), 1);
    EXPECT_EQ(page.SelectedRowCount(), 1);
    Shell.MessageAnswers = {VekMessage::mrYes};
    tab->MapViewDeleteObject(nullptr, drawn, remove);
    EXPECT_TRUE(remove);
    EXPECT_EQ(WizardData().SubAreaAreaInfo->Count(), 0);
    EXPECT_TRUE(WizardData().SubAreaMapObjects->isEmpty());
    EXPECT_EQ(WizardData().MapAreaInfo->Count(), 0);
    EXPECT_EQ(page.SelectedRowCount(), 0);
    EXPECT_TRUE(AreaMapView::SelectedObjectIDs(view).isEmpty());

    // Drawn again and clicked off its row: the delete leaves the job without it rather than picking it again.
    pickParent(true);
    tab->MapViewNewObject(nullptr, drawn, remove);
    ASSERT_EQ(page.SelectedRowCount(), 1);
    page.MapViewObjectClick(701, 12.3456 * scale);
    ASSERT_EQ(page.SelectedRowCount(), 0);
    Shell.MessageAnswers = {VekMessage::mrYes};
    tab->MapViewDeleteObject(nullptr, drawn, remove);
    EXPECT_TRUE(remove);
    EXPECT_EQ(page.SelectedRowCount(), 0);
    EXPECT_EQ(WizardData().MapAreaInfo->Count(), 0);
    EXPECT_EQ(WizardData().SubAreaAreaInfo->Count(), 0);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Entering the page makes and loads the stored view, with the map's fast adding off again afterwards; a page of
// option 1 has no map to make.
TEST_F(AreaMapTabTest, EnteringThePageMakesTheStoredView)
{
    TOperation op;
    op.UsesPaddocks = true;
    WizardData().Operation = &op;
    WizardData().Year = CroppingFixture::SeasonNew;
    const auto reset = qScopeGuard([] { WizardData().Operation = nullptr; });
    ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (3, 0, 'Farm view')"),
               PadGlobals::MapStoreDatabase);
    ExecValues(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (3, 5)"), PadGlobals::MapStoreDatabase);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapView"), 3);
    PadGlobals::PrepareDataEntryMap();

    TAreaPanelForm page(nullptr, 0);
    TAreaMapTab *tab = TAreaMapTab::Of(&page);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Host()->View(), nullptr);
    page.PanelEntry();
    ASSERT_NE(tab->Host()->View(), nullptr) << "made on entry, before the Map tab is opened";
    EXPECT_NE(page.pgMethod->currentWidget(), page.tbsMap);
    EXPECT_EQ(tab->cbMapViews()->currentData().toInt(), 3);
    EXPECT_TRUE(page.btDrawArea->isEnabled());
    EXPECT_TRUE(tab->btZoomIn()->isEnabled()) << "the view shows its map";
    EXPECT_FALSE(TMapManager::Instance()->FastAdd());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    TAreaPanelForm noMap(nullptr, TAreaPanelForm::aoNoMap);
    EXPECT_FALSE(noMap.OnCreateMapView);
    noMap.PanelEntry();
}

namespace {

// A view of the farm map stored for the client, with the job's data-entry map ready.
void StoreFarmView()
{
    ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (3, 0, 'Farm view')"),
               PadGlobals::MapStoreDatabase);
    ExecValues(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (3, 5)"), PadGlobals::MapStoreDatabase);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapView"), 3);
    PadGlobals::PrepareDataEntryMap();
}

// A paddock job on the stored view, new object IDs given without the map store.
struct TPaddockJobOnTheMap {
    TPaddockJobOnTheMap()
    {
        Op.UsesPaddocks = true;
        Op.MultipleAllowed = true;
        WizardData().Operation = &Op;
        WizardData().Year = CroppingFixture::SeasonNew;
        StoreFarmView();
        TMapManager::Instance()->UseDatabase = false;
    }
    ~TPaddockJobOnTheMap()
    {
        WizardData().Operation = nullptr;
        TMapManager::Instance()->UseDatabase = UseDatabase;
    }
    TOperation Op;
    bool UseDatabase = TMapManager::Instance()->UseDatabase;
};

} // namespace

// Without write access to mapping (and not an administrator) the view is read-only: nothing on the map can be
// edited, yet clicking a paddock's boundary still picks the paddock for the job.
TEST_F(AreaMapTabTest, WithoutMappingWriteAccessTheViewIsReadOnlyAndStillPicksAreas)
{
    TPermission *mapping = UserCaps::Permissions()->Mapping;
    const bool wasAdmin = UserCaps::UserIsAdmin(), couldWrite = mapping->Write();
    const auto restore = qScopeGuard([&] {
        UserCaps::SetUserIsAdmin(wasAdmin);
        UserCaps::Permissions()->Mapping->SetWrite(couldWrite);
    });
    const struct {
        bool Admin, Write, ReadOnly;
    } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}};
    const TPaddockJobOnTheMap job;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "admin " << c.Admin << ", write " << c.Write);
        UserCaps::SetUserIsAdmin(c.Admin);
        mapping->SetWrite(c.Write);
        TMapObject *boundary = MapSquare(WizardData().DataEntryLayer, 10);
        ExecValues(QStringLiteral("DELETE FROM MapLinks WHERE DataLinkID = 5010"));
        ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                                  "SubArea) VALUES (1, 5010, %1, 10, '', '#', 0)")
                       .arg(boundary->GetID()));
        TAreaPanelForm page(nullptr, 0);
        TAreaMapTab *tab = TAreaMapTab::Of(&page);
        ASSERT_NE(tab, nullptr);
        page.PanelEntry();
        TMapView *view = tab->Host()->View();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(AreaMapProbe::ReadOnly(view), c.ReadOnly);
        EXPECT_EQ(AreaMapProbe::MapReadOnly(view), c.ReadOnly);

        page.pgMethod->setCurrentWidget(page.tbsMap);
        page.cbMapObjectSelectionMode->setChecked(false);
        tab->Host()->OnClick(boundary->GetID(), boundary->Area());
        ASSERT_EQ(page.SelectedRowCount(), 1);
        EXPECT_EQ(page.RowArea(1)->PdkID, CroppingFixture::PdkTop);
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    }
}

// Activating the page with the Map tab open shows the view and rebuilds its clickable objects on the reloaded
// view (a boundary linked meanwhile becomes clickable); with the lists open it does not. When the page goes, the
// user map's objects lose the selection colours the page gave them.
TEST_F(AreaMapTabTest, ActivationShowsTheMapAndThePageLeavesNoSelectionColours)
{
    const TPaddockJobOnTheMap job;
    TMapObject *boundary = MapSquare(WizardData().DataEntryLayer, 10);
    const int id = boundary->GetID();

    auto page = std::make_unique<TAreaPanelForm>(nullptr, 0);
    TAreaMapTab *tab = TAreaMapTab::Of(page.get());
    ASSERT_NE(tab, nullptr);
    page->PanelEntry();
    TMapView *view = tab->Host()->View();
    ASSERT_NE(view, nullptr);
    {
        const QSignalBlocker quiet(page->pgMethod);
        page->pgMethod->setCurrentWidget(page->tbsMap);
    }
    EXPECT_TRUE(AreaMapProbe::Selectable(view).isEmpty()) << "entry makes the view without its clickable objects";
    ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                              "SubArea) VALUES (1, 5010, %1, 10, '', '#', 0)")
                   .arg(id));
    tab->Host()->hide();
    page->PanelActivate();
    EXPECT_FALSE(tab->Host()->isHidden());
    EXPECT_EQ(AreaMapProbe::Selectable(view), QList<TMapObject *>{boundary});

    // With the lists open, activation leaves the view alone.
    AreaMapProbe::ClearSelectable(view);
    {
        const QSignalBlocker quiet(page->pgMethod);
        page->pgMethod->setCurrentWidget(page->tbsLists);
    }
    page->PanelActivate();
    EXPECT_TRUE(AreaMapProbe::Selectable(view).isEmpty());

    // Picked as a crop's object and hidden by the view: the page's end clears both.
    auto area = std::make_unique<TAreaInfo>();
    area->PdkID = CroppingFixture::PdkTop;
    area->CropID = CroppingFixture::CropWheat;
    area->MapObjectID = id;
    WizardData().MapAreaInfo->Add(std::move(area));
    tab->Host()->SyncSelection();
    ASSERT_TRUE(boundary->Flags() & ofSelectedColor_CroppedArea);
    boundary->SetFlags((boundary->Flags() | ofSelectableColor_PaddockOrUnCroppedArea) & ~ofVisible);
    page.reset();
    EXPECT_FALSE(boundary->Flags() & (ofSelectedColor_CroppedArea | ofSelectableColor_PaddockOrUnCroppedArea));
    EXPECT_TRUE(boundary->Flags() & ofVisible);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The whole Map tab as the user sees it, grabbed and checked by its pixels: Top's boundary clicked paints in the
// selected paddock colour, Creek's boundary keeps its own fill, and the legend's three swatches show the client's
// colours in slot order.
TEST_F(AreaMapTabTest, TheMapTabAsTheUserSeesIt)
{
    const TPaddockJobOnTheMap job;
    TMapLayer *paddocks =
        TMapLayer::Create(WizardData().DataEntryMap->FindLayerGroup(PadGlobals::DataEntryLayerGroupName));
    paddocks->SetDescription(QStringLiteral("Paddocks"));
    TMapObject *top = MapSquare(paddocks, 10), *creek = MapSquare(paddocks, 90);
    ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                              "SubArea) VALUES (1, 5010, %1, 10, '', '#', 0), (1, 5011, %2, 11, '', '#', 0)")
                   .arg(top->GetID())
                   .arg(creek->GetID()));

    TAreaPanelForm page(nullptr, 0);
    TAreaMapTab *tab = TAreaMapTab::Of(&page);
    ASSERT_NE(tab, nullptr);
    page.PanelEntry();
    page.resize(900, 600);
    page.show();
    page.pgMethod->setCurrentWidget(page.tbsMap);
    QApplication::processEvents();
    TMapView *view = tab->Host()->View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(AreaMapProbe::Selectable(view).size(), 2);
    AreaMapProbe::ShowPixelGrid(view);
    tab->Host()->OnClick(top->GetID(), top->Area());
    ASSERT_EQ(page.SelectedRowCount(), 1);
    EXPECT_EQ(page.RowArea(1)->PdkID, CroppingFixture::PdkTop);
    QApplication::processEvents();

    const QImage shot = page.tbsMap->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
        shot.save(dir + QStringLiteral("/AreaPage-map-tab.png"));
    const double ratio = shot.devicePixelRatio();
    const auto colourAt = [&](QWidget *Widget, QPoint At) {
        const QPoint p = Widget->mapTo(page.tbsMap, At) * ratio;
        return QColor(shot.pixel(p));
    };
    const auto centre = [view](int Left) { return AreaMapProbe::Device(view, 150 + (Left + 30) * 0.001, -30.05); };
    const TAreaMapColours &colours = tab->Host()->Colours();
    EXPECT_EQ(colourAt(AreaMapProbe::Widget(view), centre(10)), ovColors::ToQColor(colours.SelectedPaddock));
    EXPECT_EQ(colourAt(AreaMapProbe::Widget(view), centre(90)), QColor(Qt::white));
    TAreaMapLegend *legend = tab->Legend();
    const int slot = std::min(200, legend->width() / 3);
    const int swatch = std::min(20, int(legend->width() * 0.1));
    const TMapColor swatches[] = {colours.SelectedPaddock, colours.SelectedCrop, colours.SelectableCrop};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colourAt(legend, QPoint(i * slot + swatch / 2, legend->height() / 2)),
                  ovColors::ToQColor(swatches[i]))
            << "slot " << i;
    // The bar above the view: the view's choice and the zoom buttons usable on a shown map.
    EXPECT_EQ(tab->cbMapViews()->currentText(), QStringLiteral("Farm view"));
    EXPECT_TRUE(tab->btZoomIn()->isEnabled());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// A seeding job picks paddocks on the map though "Select Crops" may be ticked; its sub-areas are drawn in the crops,
// so drawing with no crops listed lists them (and makes their objects clickable) for the drawing only. An edited
// seeding job keeps its areas: no drawing, the Map tab opens on crops, and a click on an area's object leaves the
// area's row at 0 rather than dropping it.
TEST_F(AreaMapTabTest, ASeedingJobPicksPaddocksAndKeepsItsRowsWhenEdited)
{
    TOperation op;
    op.OperationID = 1144;
    op.UsesPaddocks = true;
    op.MultipleAllowed = true;
    WizardData().Operation = &op;
    WizardData().Year = CroppingFixture::SeasonNew;
    TWizardForm wizard;
    for (int id : {0, 15}) {
        auto activity = std::make_unique<TActivity>();
        activity->ActivityID = quint16(id);
        wizard.Activities.push_back(std::move(activity));
    }
    ovWizard::WizardForm = &wizard;
    const auto reset = qScopeGuard([] {
        WizardData().Operation = nullptr;
        WizardData().EditMode = false;
        ovWizard::WizardForm = nullptr;
        Registry::Entry<PadWizGlobals::TJobEditorHooks>().HasActivityPage = nullptr;
    });
    StoreFarmView();
    const double scale = PadGlobals::AreaScale();
    // Top's boundary, and a sub-area drawn earlier in Top's wheat.
    TMapManager::Instance()->AddObject({101, 100 * scale, 1, 0});
    TMapManager::Instance()->AddObject({103, 20 * scale, 1, 0});
    ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                              "SubArea) VALUES (1, 5010, 101, 10, '', '#', 0), (1, 8010, 103, 10, '2024', 'A', 0)"));
    {
        TAreaPanelForm page(nullptr, 0);
        TAreaMapTab *tab = TAreaMapTab::Of(&page);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(page.IsSeedingJob());
        page.PanelEntry();
        ASSERT_NE(tab->Host()->View(), nullptr);
        EXPECT_TRUE(page.btDrawArea->isEnabled());
        page.pgMethod->setCurrentWidget(page.tbsMap);
        EXPECT_FALSE(page.cbMapObjectSelectionMode->isChecked()) << "a seeding job picks paddocks";
        EXPECT_EQ(AreaMapProbe::Selectable(tab->Host()->View()).size(), 1);

        // Ticked, a click on the boundary still picks the paddock, not a crop.
        page.cbMapObjectSelectionMode->setChecked(true);
        tab->Host()->OnClick(101, 100 * scale);
        ASSERT_EQ(page.SelectedRowCount(), 1);
        EXPECT_EQ(page.RowArea(1)->PdkID, CroppingFixture::PdkTop);
        EXPECT_EQ(page.RowArea(1)->CropID, -1);
        EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();

        // Entry listed the crops though the job does not pick them (for the map's sub-areas). Drawing with none
        // listed lists them again, and their objects are clickable while the pad is open.
        TAreaList crops;
        page.GetActiveAreaInfoList(crops, true);
        EXPECT_EQ(crops.Count(), 4);
        crops.Clear();
        page.cbMapObjectSelectionMode->setChecked(false);
        dBLists::FreeAreaInfoObjects(page.moCroppedAreas);
        page.moCroppedAreas->Clear();
        QList<int> clickable;
        int cropsListed = 0;
        InNextModal<TMapSketchForm>([&](TMapSketchForm *Sketch) {
            for (TMapObject *o : AreaMapProbe::Selectable(tab->Host()->View()))
                clickable << o->GetID();
            TAreaList listed;
            page.GetActiveAreaInfoList(listed, true);
            cropsListed = listed.Count();
            listed.Clear();
            Sketch->btnCancel->click();
        });
        page.btDrawArea->click();
        std::sort(clickable.begin(), clickable.end());
        EXPECT_EQ(clickable, (QList<int>{101, 103}));
        EXPECT_GT(cropsListed, 0);
        EXPECT_FALSE(op.UsesCroppedAreas) << "switched on for the drawing only";
        EXPECT_FALSE(page.cbMapObjectSelectionMode->isChecked()) << "the box as it was";
    }

    // Edited: the job's area is Top; its object is selected as the page loads.
    WizardData().MapAreaInfo->ClearAndFree();
    WizardData().EditMode = true;
    WizardData().EditActivityID = 15;
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().HasActivityPage = [](int ID) { return ID == 15; };
    TAreaPanelForm page(nullptr, 0);
    TAreaMapTab *tab = TAreaMapTab::Of(&page);
    ASSERT_TRUE(page.IsEditingSeedingJob());
    page.Loading = false;
    tab->CreateMapView(true);
    EXPECT_FALSE(page.btDrawArea->isEnabled());
    page.pgMethod->setCurrentWidget(page.tbsMap);
    EXPECT_TRUE(page.cbMapObjectSelectionMode->isChecked()) << "an edited seeding job opens on crops";
    page.cbMapObjectSelectionMode->setChecked(false);
    tab->Host()->OnClick(101, 100 * scale);
    ASSERT_EQ(page.SelectedRowCount(), 1);
    EXPECT_NEAR(page.RowArea(1)->WorkedArea, 100, 1e-9);
    tab->Host()->OnClick(101, 100 * scale);
    ASSERT_EQ(page.SelectedRowCount(), 1) << "the edited job's row stays";
    EXPECT_EQ(page.RowArea(1)->PdkID, CroppingFixture::PdkTop);
    EXPECT_EQ(page.RowArea(1)->WorkedArea, 0);
    EXPECT_EQ(WizardData().MapAreaInfo->Count(), 0);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
