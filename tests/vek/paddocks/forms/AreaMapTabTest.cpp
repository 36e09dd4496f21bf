// The area page's Map tab over a map store made from schema/: without a stored view only the notice shows; a
// view chosen is stored, made with the client's colours (stored on first use) and given the clickable objects;
// "Config" and the legend change the colours for the client; a page without a map has no tab.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapManager.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/paddocks/AreaPanel.h"
#include "vek/paddocks/forms/AreaMapTab.h"
#include "vek/paddocks/forms/AreaMapView.h"
#include "vek/paddocks/forms/MapAreaDialogs.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/DataEntryMap.h"
#include "vek/records/PadWizGlobals.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

class AreaMapTabTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        const QString store = Dir() + QStringLiteral("/map.db");
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), store);
        ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, store);
        TMapManager::SetDatabaseName(PadGlobals::MapStoreDatabase);
        ExecValues(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (5, 'Farm', 0)"),
                   PadGlobals::MapStoreDatabase);
        TMapManager::Instance()->Clear();
        WizardData().MapAreaInfo = std::make_unique<TAreaList>();
        AreaMapTab::Register();
    }
    void TearDown() override
    {
        AreaPanel::SetMapTabHook(nullptr);
        KeyForms::SetModalRunner(nullptr);
        TMapAreaConfigForm::SetColourPicker(nullptr);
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
    TMapAreaConfigForm::SetColourPicker([](QColor &Colour) {
        Colour = QColor(0, 0, 255);
        return true;
    });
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
