// A spray job through the activity wizard with its areas picked on the area page's map: Top's boundary clicked
// and then its arable area (only the arable area stays), a sub-area drawn on the sketch pad, given Creek as its
// parent and reshaped before the pad closed; the saved records carry the map links of the objects picked, the
// drawn one marked as a sub-area.
#include "tests/vek/entry/SprayJobFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapSketch.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/paddocks/forms/AreaMapTab.h"
#include "vek/paddocks/forms/AreaMapView.h"
#include "vek/paddocks/forms/MapAreaDialogs.h"
#include "vek/records/VineRows.h"
#include "vek/base/Registry.h"

#include <QTabWidget>

namespace CF = CroppingFixture;
using ovWizard::WizardForm;

namespace {

class AreaMapJob : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        AreaMapTab::Register();
        ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (3, 0, 'Farm view')"),
                   PadGlobals::MapStoreDatabase);
        ExecValues(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (3, 5)"), PadGlobals::MapStoreDatabase);
        ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapView"), 3);
        // Top's boundary (100 units) and arable area (90 units).
        const double scale = PadGlobals::AreaScale();
        TMapManager::Instance()->AddObject({101, 100 * scale, 1, 0});
        TMapManager::Instance()->AddObject({102, 90 * scale, 1, 0});
        ExecValues(
            QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) "
                           "VALUES (1, 5010, 101, 10, '', '#', 0), (1, 6010, 102, 10, '', '#', 0)"));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<AreaPanel::TMapTabHook>() = nullptr;
        Registry::Entry<AreaPanel::TMapSelectionHook>() = nullptr;
        TSprayJobFixture::TearDown();
    }
};

} // namespace

TEST_F(AreaMapJob, AreasPickedAndDrawnOnTheMapAreSavedWithTheirMapLinks)
{
    const double scale = PadGlobals::AreaScale();
    QStringList rows, selected;
    QString info;
    const auto pickOnMap = [&] {
        auto *page = Page<TAreaPanelForm>();
        ASSERT_TRUE(page);
        TAreaMapTab *tab = TAreaMapTab::Of(page);
        ASSERT_TRUE(tab);
        ASSERT_TRUE(tab->Host()->View()) << "made on entry";
        page->pgMethod->setCurrentWidget(page->tbsMap);
        page->cbMapObjectSelectionMode->setChecked(false);
        // Clicks on the map: the boundary, then the arable area of the same paddock.
        tab->Host()->OnClick(101, 100 * scale);
        tab->Host()->OnClick(102, 90 * scale);
        info = page->paInfo->text();

        // "Draw Sub Areas...": a 12.5 unit sub-area drawn on the data-entry layer, given Creek as its parent.
        ASSERT_TRUE(WizardData().DataEntryLayer);
        TMapManager::Instance()->AddObject({702, 12.5 * scale, 1, 0}, WizardData().DataEntryLayer);
        KeyForms::SetModalRunner([](QDialog *Dialog) {
            auto *form = dynamic_cast<TPickAreaParentForm *>(Dialog);
            if (!form)
                return int(QDialog::Rejected);
            if (form->rbPaddocks()->isVisible() && !form->rbPaddocks()->isChecked())
                form->rbPaddocks()->click();
            for (int row = 0; row < form->lbAreas()->count(); ++row) {
                form->lbAreas()->setCurrentRow(row);
                if (form->PickedArea()->PdkID == CF::PdkCreek)
                    break;
            }
            form->btOK()->click();
            return form->result();
        });
        InNextModal<TMapSketchForm>([&, page](TMapSketchForm *Sketch) {
            EXPECT_EQ(Sketch->laTitle->text(), QStringLiteral("Sub Area Drawing..."));
            EXPECT_EQ(Sketch->MapView, MapSketch::SketchView());
            bool remove = false;
            Sketch->OnNewObject(Sketch->MapView, TMapManager::Instance()->FindObjectID(702), remove);
            EXPECT_FALSE(remove);
            // Reshaped before OK, 8% larger: the row takes the new area once the pad closes.
            EXPECT_EQ(page->RowArea(2)->WorkedArea, 12.5);
            TMapManager::Instance()->FindObjectID(702)->SetKnownArea(13.5 * scale);
            Sketch->btnOK->click();
        });
        page->btDrawArea->click();
        KeyForms::SetModalRunner(nullptr);
        for (int row = 1; row <= page->SelectedRowCount(); ++row)
            rows << QStringLiteral("%1=%2").arg(page->RowArea(row)->PdkID).arg(page->RowArea(row)->WorkedArea);
        for (int i = 0; i < WizardData().MapAreaInfo->Count(); ++i)
            selected << QString::number(WizardData().MapAreaInfo->Items(i)->MapObjectID);
        EXPECT_EQ(AreaMapView::SelectedObjectIDs(tab->Host()->View()), (QList<int>{102, 702}));
        WizardForm->resize(900, 650);
        // Grabbed in place: hiding the wizard would end it.
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
            WizardForm->grab().save(dir + QStringLiteral("/AreaPage-map-picks.png"));
    };
    // The sketch pad's loop must not run the wizard's next steps: they wait until the wizard is on top again.
    const bool saved = RunModalSteps(
        {Choose(false), Next(), pickOnMap, Next(), EnterSpray(), Finish()},
        [] {
            TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
            return PadWizard::ShowPadWizard(date, CF::SeasonNew, -999);
        },
        [] { return WizardForm && QApplication::activeModalWidget() == WizardForm; },
        [] {
            if (WizardForm)
                WizardForm->Cancel->click();
        });
    ASSERT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(rows, (QStringList{"10=90", "11=13.5"}));
    EXPECT_EQ(selected, (QStringList{"102", "702"}));
    EXPECT_TRUE(info.contains(QStringLiteral("(Area selected) Total Area : 90.000"))) << info.toStdString();

    // Each record's map link holds the object picked for its area; the drawn one is a sub-area of Creek.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT c.PdkID, c.Area, l.ObjectID, l.PdkID, l.SubArea FROM ChemRecs c "
                                       "INNER JOIN MapLinks l ON l.DataLinkID = c.MapId WHERE c.TheDate = %1 AND "
                                       "c.ConID = %2 ORDER BY c.PdkID")
                            .arg(SprayJob::Day)
                            .arg(SprayJob::ConHerbicide)),
              (QStringList{"10|90|102|10|False", "11|13.5|702|11|True"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE TheDate = %1 AND (MapId IS NULL OR MapId "
                                    "<= 0)")
                         .arg(SprayJob::Day)),
              QStringLiteral("0"));
}
