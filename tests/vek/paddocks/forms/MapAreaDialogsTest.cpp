// The area map's colours (first use, the un-cropped colour's one-time default, the dialog keeping the hidden row
// and changing nothing on Cancel) and the parent picker of a drawn sub-area (its options, the job's areas only,
// the link ID of a sub-area already drawn or a new one).
#include "tests/vek/support/CroppingClientTest.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmap/MapView.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/paddocks/forms/MapAreaDialogs.h"
#include "vek/base/Registry.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace CF = CroppingFixture;

namespace {

class MapAreaDialogsTest : public TCroppingClientTest {
protected:
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<TMapAreaConfigForm::TColourPicker>() = nullptr;
        WizardData().AreaList.reset();
        WizardData().SubAreaAreaInfo.reset();
        TMapManager::Instance()->Clear();
        TMapManager::Instance()->UseDatabase = true;
        TCroppingClientTest::TearDown();
    }
    static std::unique_ptr<TAreaInfo> Area(int PdkID, const QString &CropCode, int CropID, int DataLinkID = -999)
    {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = PdkID;
        area->CropCode = CropCode;
        area->CropID = CropID;
        area->DataLinkID = DataLinkID;
        return area;
    }
    static QList<std::pair<int, QString>> Items(TPickAreaParentForm &Form)
    {
        QList<std::pair<int, QString>> items;
        for (int row = 0; row < Form.lbAreas()->count(); ++row) {
            Form.lbAreas()->setCurrentRow(row);
            items << std::pair(Form.PickedArea()->PdkID, Form.PickedArea()->CropCode);
        }
        return items;
    }
};

} // namespace

TEST_F(MapAreaDialogsTest, ColoursStartAtTheirDefaultsAndTheDialogKeepsTheHiddenRow)
{
    const TAreaMapColours first = AreaMapColours::LoadAreaMapColours();
    EXPECT_EQ(first.SelectedPaddock, 16512);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("WizMapAbleCol"), 0), 8454143) << "stored at once";
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("WizMapFirstUse"), true));

    // A client that stored colours before the un-cropped one existed gets its default once.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("WizMapColourSet"), false);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapAbleCol2"), 0);
    EXPECT_EQ(AreaMapColours::LoadAreaMapColours().SelectableUnCropped, 8454016);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapAbleCol2"), 4242);
    EXPECT_EQ(AreaMapColours::LoadAreaMapColours().SelectableUnCropped, 4242) << "later changes stay";

    // The dialog: a row's "Select" takes the chosen colour; the hidden un-cropped row keeps its value.
    Registry::Entry<TMapAreaConfigForm::TColourPicker>() = [](QColor &Colour) {
        Colour = QColor(255, 0, 0);
        return true;
    };
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = dynamic_cast<TMapAreaConfigForm *>(Dialog);
        EXPECT_FALSE(form->Shape(3)->isVisibleTo(form));
        form->btSelect(1)->click();
        form->SelectColour(nullptr); // no row: nothing
        form->btOK()->click();
        return form->result();
    });
    TAreaMapColours colours = AreaMapColours::LoadAreaMapColours();
    ASSERT_TRUE(MapAreaDialogs::ShowMapAreaConfigDialog(colours));
    EXPECT_EQ(colours.SelectedCrop, 0x0000FF) << "a Windows colour value, low byte red";
    EXPECT_EQ(colours.SelectedPaddock, 16512);
    EXPECT_EQ(colours.SelectableUnCropped, 4242);
    AreaMapColours::SaveAreaMapColours(colours);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("WizMapSelCol2"), 0), 0x0000FF);

    // Cancel changes nothing, whatever was picked.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = dynamic_cast<TMapAreaConfigForm *>(Dialog);
        form->btSelect(0)->click();
        return int(QDialog::Rejected);
    });
    const TAreaMapColours before = colours;
    EXPECT_FALSE(MapAreaDialogs::ShowMapAreaConfigDialog(colours));
    EXPECT_EQ(colours.SelectedPaddock, before.SelectedPaddock);

    // The view paints its selectable objects in the two selectable colours.
    TMapView view;
    AreaMapColours::ApplyAreaMapColours(colours, &view);
    EXPECT_EQ(view.SelectableColours[0], colours.SelectableCrop);
    EXPECT_EQ(view.SelectableColours[1], 4242);
}

TEST_F(MapAreaDialogsTest, TheParentPickerOffersTheJobsAreasAndReusesADrawnSubAreasLink)
{
    // Cropped areas only: they take the first place and the crop of the call is selected.
    {
        TPickAreaParentForm form(CF::SeasonNew, CF::PdkTop, QStringLiteral("B"), CF::PdkTop,
                                 TPickAreaParentForm::poCrops);
        EXPECT_TRUE(form.rbPaddocks()->isHidden());
        EXPECT_TRUE(form.rbCrops()->isChecked());
        ASSERT_NE(form.PickedArea(), nullptr);
        EXPECT_EQ(form.PickedArea()->PdkID, CF::PdkTop);
        EXPECT_EQ(form.PickedArea()->CropCode, QStringLiteral("B"));
        EXPECT_EQ(form.lbAreas()->count(), 4) << "the season's four crops";
    }

    // A job of Top as a whole paddock: with option 4 the paddocks list holds Top only, the crops list nothing.
    WizardData().AreaList = std::make_unique<TAreaList>();
    WizardData().AreaList->Add(Area(CF::PdkTop, QStringLiteral("#"), -1));
    {
        TPickAreaParentForm form(CF::SeasonNew, 0, QString(), CF::PdkTop,
                                 TPickAreaParentForm::poPaddocks | TPickAreaParentForm::poCrops |
                                     TPickAreaParentForm::poJobAreasOnly);
        EXPECT_TRUE(form.rbPaddocks()->isChecked());
        EXPECT_EQ(Items(form), (QList<std::pair<int, QString>>{{CF::PdkTop, QStringLiteral("#")}}));
        form.rbCrops()->click();
        EXPECT_EQ(form.lbAreas()->count(), 0);
        // OK with nothing picked keeps the dialog open.
        Shell.Messages.clear();
        form.OKClick();
        EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("Please select an item before proceeding."));
        EXPECT_EQ(form.result(), 0);
    }

    // A sub-area drawn for Top in this job lends its link; Creek gets a new map ID.
    WizardData().AreaList.reset();
    WizardData().SubAreaAreaInfo = std::make_unique<TAreaList>();
    WizardData().SubAreaAreaInfo->Add(Area(CF::PdkTop, QStringLiteral("#"), -1, 9100));
    TMapManager::Instance()->AddObject({701, 1234.56789, 1, 0});
    TMapManager::Instance()->UseDatabase = false; // new map IDs from the settings store
    const auto pick = [&](int PdkID, int &Link, double &Worked) {
        KeyForms::SetModalRunner([](QDialog *Dialog) {
            auto *form = dynamic_cast<TPickAreaParentForm *>(Dialog);
            form->btOK()->click();
            return form->result();
        });
        std::unique_ptr<TAreaInfo> area;
        const bool ok = MapAreaDialogs::PickAreaParent(TMapManager::Instance()->FindObjectID(701), CF::SeasonNew, 0,
                                                       area, TPickAreaParentForm::poPaddocks, QString(), PdkID);
        Link = area ? area->DataLinkID : 0;
        Worked = area ? area->WorkedArea : 0;
        return ok && area && area->PdkID == PdkID;
    };
    int link = 0;
    double worked = 0;
    ASSERT_TRUE(pick(CF::PdkTop, link, worked));
    EXPECT_EQ(link, 9100);
    EXPECT_DOUBLE_EQ(worked, 1234.568) << "square metres, 3 decimals";
    ASSERT_TRUE(pick(CF::PdkCreek, link, worked));
    EXPECT_GT(link, 0);
    EXPECT_NE(link, 9100);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
